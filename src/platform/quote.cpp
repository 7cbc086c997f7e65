// Quoting outside input in messages.

#include "platform/quote.h"

namespace pf {

std::string quote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    // The limit counts input bytes before escaping, so 80 bytes can grow to 320 characters between
    // the quotes.
    const std::string_view shown = text.substr(0, kQuotedBytes);
    for (const char c : shown) {
        // Where char is signed, a byte such as 0xe9 would be negative and index kHex out of
        // bounds; as unsigned it gives \xe9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte >= 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
    if (shown.size() < text.size()) out += "...";
    return out;
}

}  // namespace pf
