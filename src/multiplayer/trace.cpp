// Escaping remote text for the console.

#include "multiplayer/trace.h"

#include <cstdio>

namespace multiplayer {

std::string traceText(const std::string& remote) {
    std::string out;
    // The limit counts input bytes, not output: 200 bytes that all need hex escapes give 800
    // characters, plus the dots.
    const std::size_t shown = remote.size() < kTraceTextLimit ? remote.size() : kTraceTextLimit;
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, so that bytes from 0x80 up compare as 128 to 255 even where char is signed.
        const auto c = static_cast<unsigned char>(remote[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (remote.size() > shown) out += "...";
    return out;
}

}  // namespace multiplayer
