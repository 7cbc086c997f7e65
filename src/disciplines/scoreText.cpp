/*
 * Prints a value with two decimals and fits the text to a fixed width at its left end.
 */
#include "disciplines/scoreText.h"

#include <algorithm>
#include <cstdio>

namespace disciplines {

std::string scoreText(double value, std::size_t width) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::max(0.0, value));
    std::string text = buffer;
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    // Keeps the decimals: 123.45 at width 5 becomes 23.45.
    if (text.size() > width) text = text.substr(text.size() - width);
    return text;
}

}  // namespace disciplines
