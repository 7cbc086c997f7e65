/*
 * Builds https addresses from separate parts, so that configured or variable text cannot change an
 * address's structure. outsideAddress checks the host and joins the path segments and query pairs,
 * each passed through percentEncode. appStorePage reads the store's host and the app's number from
 * the settings and hands the parts to it. Either yields nullopt when a needed part is missing or
 * malformed.
 */
#include "frontend/outsideLink.h"

#include <cstdint>

#include "platform/json.h"
#include "shell/settings.h"

namespace frontend {

namespace {

constexpr const char* kScheme = "https://";
constexpr const char* kStoreHostKey = "appStore.host";
constexpr const char* kStoreNumbersKey = "appStore.numbers.";
constexpr const char* kStoreQueryKey = "mt";
constexpr const char* kStoreQueryValue = "8";

// Letters and digits of ASCII.
bool isAlphanumeric(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A host name, optionally followed by ":" and a port number.
bool isPlainHost(const std::string& host) {
    const std::size_t colon = host.find(':');
    // Without a colon this takes the whole text, since substr accepts npos as its length.
    const std::string name = host.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-') return false;
    for (const unsigned char c : name) {
        if (!isAlphanumeric(c) && c != '-' && c != '.') return false;
    }
    if (colon == std::string::npos) return true;
    const std::string port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    // Digits only, so a second colon is refused here: "host:80:1" has the port text "80:1".
    for (const unsigned char c : port) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string percentEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte: a space becomes %20, and a two-byte UTF-8 "é" becomes %C3%A9. The
    // unsigned type keeps c >> 4 within 0 to 15 for bytes above 127.
    for (const unsigned char c : text) {
        if (isAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> outsideAddress(const std::string& host, const std::vector<std::string>& segments,
                                          const QueryPairs& query) {
    if (!isPlainHost(host)) return std::nullopt;
    std::string address = kScheme + host;
    // A slash inside a segment becomes %2F and so adds no path level.
    for (const std::string& segment : segments) address += "/" + percentEncode(segment);
    // With no segments the path is still a single slash, so that a query never follows the host
    // directly.
    if (segments.empty()) address += "/";
    // The first pair follows "?", the later ones "&"; without pairs neither is written.
    char separator = '?';
    for (const auto& [key, value] : query) {
        address += separator + percentEncode(key) + "=" + percentEncode(value);
        separator = '&';
    }
    return address;
}

std::optional<std::string> appStorePage(const shell::Settings& settings, const std::string& country,
                                        const std::string& slug) {
    const auto number = settings.get<std::int64_t>(kStoreNumbersKey + slug, 0);
    // Zero is the default for a slug with no number configured.
    if (number <= 0) return std::nullopt;
    // An unset host arrives as "" and is refused by isPlainHost. For country "ch", slug "x" and
    // number 42 the part after the host is "/ch/app/x/id42?mt=8".
    return outsideAddress(settings.get<std::string>(kStoreHostKey, ""),
                          {country, "app", slug, "id" + std::to_string(number)},
                          {{kStoreQueryKey, kStoreQueryValue}});
}

}  // namespace frontend
