// The tournament object: its events in order, "end" once they are used up, and the running score.

#include "frontend/tournament.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    int size;
    std::vector<std::string> handedOut;  // six calls of getNextDiscipline
    // currentIndex after those six calls. It counts the events handed out and stands still on
    // "end": size 4 gives two events, so four further calls leave it at 2.
    int lastIndex;
};

TEST(TournamentTest, HandsOutItsEventsThenEndOnEveryFurtherCall) {
    // Sizes 5 and 0 bring no events at all, so the very first call gives "end" and the index stays
    // at 0.
    const std::vector<SizeCase> cases = {
        {4, {"hundredMeters", "hurdles", "end", "end", "end", "end"}, 2},
        {8, {"hundredMeters", "hurdles", "javelin", "end", "end", "end"}, 3},
        {5, {"end", "end", "end", "end", "end", "end"}, 0},
        {0, {"end", "end", "end", "end", "end", "end"}, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        frontend::Tournament tournament(c.size);
        EXPECT_EQ(tournament.currentIndex, 0);
        std::vector<std::string> handedOut;
        for (int k = 0; k < 6; ++k) handedOut.push_back(tournament.getNextDiscipline());
        EXPECT_EQ(handedOut, c.handedOut);
        EXPECT_EQ(tournament.currentIndex, c.lastIndex);
    }
}

TEST(TournamentTest, ScoreIsARunningSumFromZero) {
    frontend::Tournament tournament(4);
    EXPECT_EQ(tournament.getScore(), 0);
    tournament.addScore(120);
    tournament.addScore(2.5);
    tournament.addScore(-20);
    // 120 + 2.5 - 20 = 102.5: fractions are kept and negative points are subtracted.
    EXPECT_DOUBLE_EQ(tournament.getScore(), 102.5);
    EXPECT_DOUBLE_EQ(tournament.score, 102.5);
    // Moving on to an event must not touch the score.
    tournament.getNextDiscipline();
    EXPECT_DOUBLE_EQ(tournament.getScore(), 102.5);
}

}  // namespace
