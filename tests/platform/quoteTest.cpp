// Quoting outside input in messages: short, escaped, and the same text every time.

#include "platform/quote.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Quote, EscapesAndShortens) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"savegame.dat", "\"savegame.dat\""},
        {"", "\"\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {"\x1b[31mred\x7f", "\"\\x1b[31mred\\x7f\""},
        {std::string("nul\0byte", 8), "\"nul\\x00byte\""},
        {"caf\xc3\xa9", "\"caf\\xc3\\xa9\""},
        {std::string(pf::kQuotedBytes, 'x'), "\"" + std::string(pf::kQuotedBytes, 'x') + "\""},
        {std::string(pf::kQuotedBytes + 1, 'x'), "\"" + std::string(pf::kQuotedBytes, 'x') + "\"..."},
    };
    for (const Case& c : cases) EXPECT_EQ(pf::quote(c.text), c.quoted) << c.text;
}

// A line of megabytes, all of it to be escaped, still makes a message of a few hundred bytes.
TEST(Quote, AHugeTextStaysShort) {
    const std::string huge(5 << 20, '\x01');
    const std::string quoted = pf::quote(huge);
    EXPECT_LE(quoted.size(), 4 * pf::kQuotedBytes + 5);
    EXPECT_EQ(quoted.substr(0, 5), "\"\\x01");
}

}  // namespace
