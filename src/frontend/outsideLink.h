#pragma once
// Addresses of outside pages built from their parts, each part encoded for where it stands, so that no
// text (a file name with blanks, a configured number) can change what the address says.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell {
struct Settings;
}

namespace frontend {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// The text with every byte outside letters, digits and "-._~" written as %XX.
std::string percentEncode(const std::string& text);

// "https://host/segment/.../segment?key=value&..." with every segment, key and value percent-encoded;
// none for a host that is not a plain host name (letters, digits, "-" and ".", an optional ":port").
std::optional<std::string> outsideAddress(const std::string& host, const std::vector<std::string>& segments,
                                          const QueryPairs& query = {});

// A game's page in Apple's App Store: "/country/app/slug/id<number>?mt=8" on the configured store host,
// the number configured under "appStore.numbers.<slug>"; none when either is not configured.
std::optional<std::string> appStorePage(const shell::Settings& settings, const std::string& country,
                                        const std::string& slug);

}  // namespace frontend
