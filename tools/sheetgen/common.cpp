/*
 * Stateless helpers that build file names, pad numbers and draw repeatable numbers from text.
 */
#include "sheetgen.h"

#include <cstdint>

namespace sheetgen {

std::string highName(const std::string& pngName) {
    return pngName.substr(0, pngName.size() - 4) + kHighSuffix + ".png";
}

std::string two(int n) {
    std::string digits = std::to_string(n);
    return n < 10 ? "0" + digits : digits;
}

// Hashing the key gives the same number on every run, from lo to hi inclusive; hi must not be
// below lo.
int pick(const std::string& key, int lo, int hi) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : key) {
        h ^= c;
        h *= 16777619u;
    }
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return lo + static_cast<int>(h % static_cast<std::uint32_t>(hi - lo + 1));
}

}  // namespace sheetgen
