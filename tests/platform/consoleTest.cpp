// The console's kept trace lines: the newest ones, in order, whole, however many came before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"

namespace {

// The kept lines as a list.
std::vector<std::string> keptLines(const pf::Console& console) {
    return std::vector<std::string>(console.lines().begin(), console.lines().end());
}

// The nth line the test writes: every seventh is longer than the room a kept line starts with.
std::string written(int n) {
    return (n % 7 == 3 ? std::string(300, 'x') : std::string("line ")) + std::to_string(n);
}

// The console keeps its newest thousand lines, oldest first, through many turns of its ring; long lines
// and empty ones are kept whole.
TEST(Console, KeepsTheNewestThousandLinesInOrder) {
    pf::Console console;
    console.echo = false;
    EXPECT_TRUE(console.lines().empty());
    console.line("first");
    console.line("");
    ASSERT_EQ(keptLines(console), (std::vector<std::string>{"first", ""}));
    EXPECT_EQ(console.lines().back(), "");

    struct Case {
        int count;           // lines written after the two above, written(0) on
        std::string oldest;  // the oldest kept line then
    };
    const Case cases[] = {{998, "first"}, {999, ""}, {1000, written(0)}, {2500, written(1500)}, {3999, written(2999)}};
    int n = 0;
    for (const Case& c : cases) {
        for (; n < c.count; ++n) console.line(written(n));
        const std::vector<std::string> lines = keptLines(console);
        ASSERT_EQ(lines.size(), 1000u) << c.count;
        EXPECT_EQ(console.lines().size(), 1000u);
        EXPECT_EQ(lines.front(), c.oldest) << c.count;
        EXPECT_EQ(console.lines().back(), written(c.count - 1));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int k = c.count - static_cast<int>(lines.size() - i);
            if (k >= 0) {
                ASSERT_EQ(lines[i], written(k)) << c.count << " at " << i;
            }
        }
    }
}

}  // namespace
