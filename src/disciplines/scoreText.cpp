#include "disciplines/scoreText.h"

#include <algorithm>
#include <cstdio>

namespace disciplines {

// A value with two decimals, 0 for a negative one, padded or cut from the left to `width` characters.
std::string scoreText(double value, std::size_t width) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::max(0.0, value));
    std::string text = buffer;
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    if (text.size() > width) text = text.substr(text.size() - width);
    return text;
}

}  // namespace disciplines
