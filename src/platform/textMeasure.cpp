/*
 * Estimates a text's box without any font by counting characters. The returned function splits the
 * text at line breaks, wraps each paragraph greedily at spaces when a wrap width is given, and
 * turns the line count and longest line into a height and width.
 */
#include "platform/textMeasure.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

namespace pf {

namespace {

// Number of characters (not bytes) of UTF-8 text.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (two bytes)
        // counts once.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Number of lines a paragraph takes when wrapped to maxChars characters per line, and the longest line.
std::size_t wrappedLines(const std::string& paragraph, double maxChars, std::size_t& longest) {
    std::istringstream words(paragraph);
    std::string word;
    std::size_t lines = 1;
    std::size_t current = 0;
    while (words >> word) {
        const std::size_t length = characterCount(word);
        // The first word of a line is taken unchecked, so a word longer than maxChars gets a line
        // of its own and is never split.
        if (current == 0) {
            current = length;
        } else if (static_cast<double>(current + 1 + length) <= maxChars) {
            current += 1 + length;
        } else {
            longest = std::max(longest, current);
            ++lines;
            current = length;
        }
    }
    longest = std::max(longest, current);
    return lines;
}

}  // namespace

TextMeasure estimatingTextMeasure() {
    return [](const std::string& text, const std::string&, double size, double wrapWidth, double& outWidth,
              double& outHeight) {
        const double charWidth = 0.6 * size;
        std::size_t lines = 0;
        std::size_t longest = 0;
        std::istringstream paragraphs(text);
        std::string paragraph;
        while (std::getline(paragraphs, paragraph)) {
            // With size 10 and wrap width 60, ten characters fit: "hello big world" breaks after
            // "big" (9, then 15), giving two lines and a height of 24.
            if (wrapWidth > 0 && charWidth > 0) {
                lines += wrappedLines(paragraph, wrapWidth / charWidth, longest);
            } else {
                ++lines;
                longest = std::max(longest, characterCount(paragraph));
            }
        }
        // Empty text yields no paragraph, yet still measures one line high.
        lines = std::max<std::size_t>(lines, 1);
        outWidth = wrapWidth > 0 ? wrapWidth : static_cast<double>(longest) * charWidth;
        outHeight = static_cast<double>(lines) * 1.2 * size;
    };
}

}  // namespace pf
