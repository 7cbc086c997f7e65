/*
 * Compares scoreText's two-decimal, fixed-width output with a table of expected strings, covering
 * padding, cutting and negative values.
 */
#include "disciplines/scoreText.h"

#include <gtest/gtest.h>

namespace {

TEST(ScoreText, PadsAndCutsToItsWidthAndShowsNothingBelowZero) {
    struct Case {
        double value;
        std::size_t width;
        const char* text;
    };
    // 1234.567 rounds to 1234.57 and keeps its last six characters, 234.57, so the leading digit
    // is lost.
    for (const Case& c : {Case{6.186966, 5, "06.19"}, Case{0, 5, "00.00"}, Case{12.3, 5, "12.30"},
                          Case{89.091361, 6, "089.09"}, Case{106.387374, 6, "106.39"}, Case{0, 6, "000.00"},
                          Case{-3.5, 6, "000.00"}, Case{1234.567, 6, "234.57"}, Case{123.45, 5, "23.45"}}) {
        EXPECT_EQ(disciplines::scoreText(c.value, c.width), c.text) << c.value << " in " << c.width;
    }
}

}  // namespace
