// The result generator: opponent ranges, when opponents are drawn again, ranking and ties.

#include "frontend/resultGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fixtures/frontendGame.h"
#include "frontend/gameParts.h"

using frontend::RankedList;
using frontend::ResultsRow;
using frontend_test::FrontendGame;

namespace {

// Tests fix the opponents by scripting the random draws and then read two views of the outcome:
// generator().results, the seven opponents in drawing order, and the returned ranked list, which
// also holds the player as "You". In the disciplines scripted here a higher draw means a weaker
// opponent: in the 100 m, draw 51 gives opponent 1 the time 9.600 + 0.051 = 9.651 s, and in the
// long jump, draw 100 gives 8.750 - 0.100 = 8.65 m.
class ResultGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { g.start(); }

    frontend::ResultGenerator& generator() { return *frontend::resultGenerator(*g.game); }
    // Script as many draws as the call under test uses; with a different count the values no
    // longer line up with the opponents they are meant for.
    void script(std::vector<double> draws) { g.platform().random().script(std::move(draws)); }
    // The same draw for every opponent value of a call (seven, or 21 for three attempts each).
    void scriptAll(double draw, int count) { script(std::vector<double>(static_cast<std::size_t>(count), draw)); }

    // The 1-based place of the row named so.
    static int placeOf(const RankedList& ranked, const std::string& name) {
        for (std::size_t p = 0; p < ranked.size(); ++p) {
            if (ranked[p].name == name) return static_cast<int>(p) + 1;
        }
        // Zero means there is no such row, which no real place can equal. Callers that turn the
        // place into an index by subtracting 1 need the row to exist.
        return 0;
    }
    static std::vector<std::string> namesOf(const RankedList& ranked) {
        std::vector<std::string> names;
        for (const auto& row : ranked) names.push_back(row.name);
        return names;
    }

    FrontendGame g;
};

// What a discipline's opponents can reach: the values of opponent 1 and opponent 7.
struct RangeCase {
    int discipline;
    shell::ResultList list;
    // Both ends are inclusive. Opponent 1 is the strongest, so in races the first range lies below
    // the last one, and in throws and jumps above it.
    double firstLow, firstHigh, lastLow, lastHigh;
};

TEST_F(ResultGeneratorTest, OpponentValuesSpanExactlyTheirRanges) {
    // Each range is a band of equal steps: 200 steps of 0.001 for races and long jump (9.601 to
    // 9.800), 500 of 0.01 for the javelin, 80 of 0.001 for the high jump. From opponent 1 to
    // opponent 7 the band moves by six equal shifts, for instance 6 x 0.2 = 1.2 s in the 100 m and
    // 6 x 4 = 24 m in the javelin.
    const std::vector<RangeCase> cases = {
        {1, shell::RaceTimeList{10000}, 9.601, 9.800, 10.801, 11.000},
        {2, shell::RaceTimeList{20000}, 19.381, 19.580, 20.581, 20.780},
        {3, shell::RaceTimeList{44000}, 43.551, 43.750, 45.051, 45.250},
        {4, shell::RaceTimeList{13000}, 12.851, 13.050, 14.351, 14.550},
        {5, shell::AttemptList{{800}}, 8.550, 8.749, 7.050, 7.249},
        {6, shell::AttemptList{{8000}}, 96.00, 100.99, 72.00, 76.99},
        {7, shell::HighJumpRecord{200, 201, {{200, false}}}, 2.340, 2.419, 1.860, 1.939},
        {8, shell::RaceTimeList{22000}, 21.801, 22.000, 24.201, 24.400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("discipline " + std::to_string(c.discipline));
        double firstMin = 1e9, firstMax = -1e9, lastMin = 1e9, lastMax = -1e9;
        // The ends must really be drawn for the exact comparison below. With 200 equally likely
        // values, 1500 calls miss a given end with a chance of (199/200)^1500, about 0.05 percent;
        // a much smaller count would make the test unreliable.
        for (int call = 0; call < 1500; ++call) {
            // Attempt and jump lists have a single entry on purpose: that counts as a new
            // competition and draws a new field, whereas longer lists keep the old one.
            generator().getResults(c.discipline, c.list);
            const auto& rows = generator().results;
            ASSERT_EQ(rows.size(), 7u);
            // Attempt disciplines draw three values per opponent, each from the same range. The
            // entries after those are running bests and are left out.
            const std::size_t values = frontend::isAttemptDiscipline(c.discipline) ? 3 : 1;
            for (std::size_t a = 0; a < values; ++a) {
                firstMin = std::min(firstMin, rows[0].values[a]);
                firstMax = std::max(firstMax, rows[0].values[a]);
                lastMin = std::min(lastMin, rows[6].values[a]);
                lastMax = std::max(lastMax, rows[6].values[a]);
            }
        }
        EXPECT_DOUBLE_EQ(firstMin, c.firstLow);
        EXPECT_DOUBLE_EQ(firstMax, c.firstHigh);
        EXPECT_DOUBLE_EQ(lastMin, c.lastLow);
        EXPECT_DOUBLE_EQ(lastMax, c.lastHigh);
    }
}

TEST_F(ResultGeneratorTest, NameListsHoldSevenTwoWordNamesSharedAsDesigned) {
    const auto& players = generator().players;
    // The lists are indexed by discipline number, starting at 1.
    for (int n = 1; n <= 8; ++n) {
        ASSERT_EQ(players[n].size(), 7u) << n;
        for (const auto& name : players[n]) {
            EXPECT_GE(name.size(), 8u) << name;
            EXPECT_LE(name.size(), 16u) << name;
            EXPECT_EQ(std::count(name.begin(), name.end(), ' '), 1) << name;
        }
    }
    auto shared = [&](int a, int b) {
        int count = 0;
        // Comparing with zero counts a name once, however often the other list holds it.
        for (const auto& name : players[a]) count += std::count(players[b].begin(), players[b].end(), name) > 0;
        return count;
    };
    EXPECT_EQ(shared(1, 2), 2);
    EXPECT_EQ(shared(2, 3), 1);
    std::set<std::string> all;
    for (int n = 1; n <= 8; ++n) all.insert(players[n].begin(), players[n].end());
    // Eight lists of seven make 56 entries. The three shared ones found above explain the whole
    // gap to 53, so no further repeat fits.
    EXPECT_EQ(all.size(), 56u - 3u);
    EXPECT_EQ(generator().skills, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// A 100 m race against a field whose first opponent draws `draw` and the others their slowest.
struct TieCase {
    const char* what;
    // Opponent 1 runs 9.600 s plus this many thousandths.
    double draw;
    // May hold a fraction of a millisecond, which the ranking must not round away.
    double playerMs;
    int place;
};

TEST_F(ResultGeneratorTest, TimedTiesUseTheUnroundedValuesAndGoToThePlayer) {
    // In the second row both times read 9.601, yet the doubles behind them differ slightly, so the
    // player comes second. This depends on how the opponent's value is calculated: a rearranged
    // formula can flip that row even if it is mathematically equal. In the last row 11.001 s loses
    // to opponent 7 at 11.000 s.
    const std::vector<TieCase> cases = {
        {"equal time ranks above the opponent", 51, 9651, 1},
        {"same text 9.601, the opponent's value is lower", 1, 9601, 2},
        {"same text 9.651, the player is slower by 0.2 ms", 51, 9651.2, 2},
        {"faster than everybody", 200, 9500, 1},
        {"slower than everybody", 200, 11001, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script({c.draw, 200, 200, 200, 200, 200, 200});
        const auto out = generator().getResults(1, shell::RaceTimeList{c.playerMs});
        ASSERT_EQ(out.ranked.size(), 8u);
        EXPECT_EQ(placeOf(out.ranked, "You"), c.place);
        // Entries count from 1 with the name first, so entry(2) is the first value. It is held in
        // seconds and unrounded: 9651.2 ms must appear as 9.6512.
        EXPECT_DOUBLE_EQ(out.ranked[static_cast<std::size_t>(c.place - 1)].entry(2), c.playerMs / 1000);
    }
}

TEST_F(ResultGeneratorTest, NothingMeasuredRanksEighth) {
    // These draws give the weakest possible fields. Even so, the last opponent reaches 7.05 m in
    // the long jump and 1.86 m in the high jump, so a result of 0 must rank last.
    scriptAll(200, 21);
    EXPECT_EQ(placeOf(generator().getResults(5, shell::AttemptList{{0}}).ranked, "You"), 8);
    scriptAll(80, 7);
    EXPECT_EQ(placeOf(generator().getResults(7, shell::HighJumpRecord{0, 190, {{0, false}}}).ranked, "You"), 8);
}

TEST_F(ResultGeneratorTest, JavelinRanksEveryRowByItsLongestThrow) {
    // Opponent 1 throws 96.00 m three times, opponent 2 96.99 m: their ranges overlap.
    std::vector<double> draws = {500, 500, 500, 1, 1, 1};
    // Draws are used opponent by opponent, three each. The filler 250 puts opponent 3 at 93.00 -
    // 2.50 = 90.50 m and those after him lower still, out of the way of the top three.
    draws.resize(21, 250);
    script(draws);
    // 9650 is in centimetres: 96.50 m falls between opponent 2 with 96.99 and opponent 1 with
    // 96.00, so the ranking has to reverse the drawing order.
    const auto out = generator().getResults(6, shell::AttemptList{{9650}});
    const auto& field = generator().results;
    EXPECT_EQ(namesOf(out.ranked)[0], field[1].name);
    EXPECT_EQ(namesOf(out.ranked)[1], "You");
    EXPECT_EQ(namesOf(out.ranked)[2], field[0].name);
    for (std::size_t p = 1; p < out.ranked.size(); ++p) {
        // entry(5) is the best throw after the first attempt: three attempts come after the name,
        // then three running bests.
        EXPECT_GE(out.ranked[p - 1].entry(5), out.ranked[p].entry(5)) << p;
    }
}

TEST_F(ResultGeneratorTest, JavelinEqualThrowsKeepThePlayerFirstAndOpponentsInTheirOrder) {
    // Opponents 1 and 2 both throw 96.50 m.
    std::vector<double> draws = {450, 450, 450, 50, 50, 50};
    draws.resize(21, 250);
    script(draws);
    auto out = generator().getResults(6, shell::AttemptList{{9650}});
    // A copy, because the calls below go through the generator again and the names must still be
    // those of the first field.
    const auto field = generator().results;
    EXPECT_EQ(namesOf(out.ranked)[0], "You");
    EXPECT_EQ(namesOf(out.ranked)[1], field[0].name);
    EXPECT_EQ(namesOf(out.ranked)[2], field[1].name);

    // A second attempt continues the competition without new draws. The best stays at 96.50 m, so
    // the tie still goes to the player; with 96.40 m throughout he drops behind both opponents.
    out = generator().getResults(6, shell::AttemptList{{9650, 9640}});
    EXPECT_EQ(namesOf(out.ranked)[0], "You");
    out = generator().getResults(6, shell::AttemptList{{9640, 9640, 9640}});
    EXPECT_EQ(namesOf(out.ranked)[0], field[0].name);
    EXPECT_EQ(namesOf(out.ranked)[1], field[1].name);
    EXPECT_EQ(namesOf(out.ranked)[2], "You");
}

TEST_F(ResultGeneratorTest, SortFunctionsMatchTheInsertionRuleOutsideTheJavelin) {
    const std::vector<ResultsRow> opponents = {{"A", {9.7}}, {"B", {9.9}}, {"C", {10.1}}, {"D", {10.3}},
                                               {"E", {10.5}}, {"F", {10.7}}, {"G", {10.9}}};
    // The player is inserted ahead of the first opponent he equals: his 9.9 goes before B's 9.9.
    const auto ranked = frontend::ResultGenerator::sortSingleResult(frontend::SortOrder::asc, opponents,
                                                                    ResultsRow{"You", {9.9}});
    EXPECT_EQ(namesOf(ranked), (std::vector<std::string>{"A", "You", "B", "C", "D", "E", "F", "G"}));

    const std::vector<ResultsRow> jumpers = {{"A", {8.6, 8.7, 8.5, 8.6, 8.7, 8.7}},
                                             {"B", {8.3, 8.2, 8.4, 8.3, 8.3, 8.4}}};
    // Three attempts, then the best after each. The third pair of columns is still 0 because this
    // row is only ranked for attempts 1 and 2, where his best of 8.4 beats B's 8.3.
    const ResultsRow you{"You", {8.4, 8.2, 0, 8.4, 8.4, 0}};
    EXPECT_EQ(namesOf(frontend::ResultGenerator::sortResults(frontend::SortOrder::desc, jumpers, you, 1)),
              (std::vector<std::string>{"A", "You", "B"}));
    EXPECT_EQ(namesOf(frontend::ResultGenerator::sortResults(frontend::SortOrder::desc, jumpers, you, 2)),
              (std::vector<std::string>{"A", "You", "B"}));
    // After the third attempt B has drawn level at 8.4, and the tie again goes to the player.
    // Passing 4 as the attempt must give the same order as 3.
    const ResultsRow later{"You", {8.4, 8.2, 8.3, 8.4, 8.4, 8.4}};
    EXPECT_EQ(namesOf(frontend::ResultGenerator::sortResults(frontend::SortOrder::desc, jumpers, later, 3)),
              (std::vector<std::string>{"A", "You", "B"}));
    EXPECT_EQ(namesOf(frontend::ResultGenerator::sortResults(frontend::SortOrder::desc, jumpers, later, 4)),
              (std::vector<std::string>{"A", "You", "B"}));
}

TEST_F(ResultGeneratorTest, TimedRacesMeetANewFieldEveryTime) {
    scriptAll(1, 7);
    generator().getResults(1, shell::RaceTimeList{10000});
    // Copied, since the next race replaces the results. Draw 1 and draw 200 put opponent 1 at
    // 9.601 and 9.800 s.
    const auto first = generator().results;
    scriptAll(200, 7);
    generator().getResults(1, shell::RaceTimeList{10000});
    EXPECT_NE(generator().results[0].values, first[0].values);
}

TEST_F(ResultGeneratorTest, LongJumpCompetitionKeepsItsOpponentsOverThreeAttempts) {
    // Opponent i jumps 8.90 - 0.25 i every time: 8.65, 8.40, 8.15, 7.90, ...
    scriptAll(100, 21);
    // 7.00 m is below opponent 7's 8.90 - 1.75 = 7.15 m, hence place 8. It is still a personal
    // best, being the first result of this game.
    auto out = generator().getResults(5, shell::AttemptList{{700}});
    const auto field = generator().results;
    EXPECT_DOUBLE_EQ(field[0].entry(2), 8.65);
    EXPECT_DOUBLE_EQ(field[6].entry(7), 7.15);
    EXPECT_EQ(placeOf(out.ranked, "You"), 8);
    EXPECT_TRUE(out.newPersonalBest);

    out = generator().getResults(5, shell::AttemptList{{700, 800}});
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(generator().results[i].values, field[i].values);
    // 8.00 m fits between opponent 3 with 8.15 and opponent 4 with 7.90, so the player is fourth
    // and sits at index 3.
    EXPECT_EQ(placeOf(out.ranked, "You"), 4);
    const ResultsRow& you = out.ranked[3];
    EXPECT_DOUBLE_EQ(you.entry(2), 7.0);
    EXPECT_DOUBLE_EQ(you.entry(3), 8.0);
    // Entries 5 to 7 are the running bests: 7.0 after the first jump, 8.0 after the second.
    EXPECT_DOUBLE_EQ(you.entry(5), 7.0);
    EXPECT_DOUBLE_EQ(you.entry(6), 8.0);
    EXPECT_TRUE(out.newPersonalBest);
    EXPECT_EQ(g.game->highscore(5), 800);

    // A third attempt of 0 changes neither the place nor the running best, and reports no new
    // personal best.
    out = generator().getResults(5, shell::AttemptList{{700, 800, 0}});
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(generator().results[i].values, field[i].values);
    EXPECT_EQ(placeOf(out.ranked, "You"), 4);
    EXPECT_DOUBLE_EQ(out.ranked[3].entry(7), 8.0);
    EXPECT_FALSE(out.newPersonalBest);
    EXPECT_EQ(g.game->highscore(5), 800);

    // A retry starts a new competition with a new field.
    scriptAll(1, 21);
    // A list with one attempt marks the start of a competition, so the field is drawn again: draw
    // 1 gives 8.750 - 0.001 = 8.749.
    generator().getResults(5, shell::AttemptList{{750}});
    EXPECT_DOUBLE_EQ(generator().results[0].entry(2), 8.749);
}

TEST_F(ResultGeneratorTest, HighJumpKeepsItsOpponentsAfterTheFirstJump) {
    scriptAll(40, 7);
    auto out = generator().getResults(7, shell::HighJumpRecord{0, 190, {{0, false}}});
    const auto field = generator().results;
    EXPECT_DOUBLE_EQ(field[0].entry(2), 2.38);
    // The second jump is scripted with no draws because the field must be kept. Draw 40 put
    // opponent 1 at 2.420 - 0.040 = 2.38 m.
    out = generator().getResults(7, shell::HighJumpRecord{195, 196, {{0, false}, {195, false}}});
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(generator().results[i].values, field[i].values);
    // The record's first number is the height cleared in centimetres, so 195 shows as 1.95 m. The
    // failed first jump stored nothing, which makes this a personal best.
    EXPECT_DOUBLE_EQ(out.ranked[static_cast<std::size_t>(placeOf(out.ranked, "You") - 1)].entry(2), 1.95);
    EXPECT_TRUE(out.newPersonalBest);
    EXPECT_EQ(g.game->highscore(7), 195);
}

TEST_F(ResultGeneratorTest, AttemptsAfterAnotherDisciplineDrawTheirOwnField) {
    generator().getResults(1, shell::RaceTimeList{10000});
    // Two attempts would normally keep the existing field, but that one belongs to the 100 m with
    // one value per opponent. The change of discipline must force a new draw, with six values
    // each: three attempts and three running bests.
    const auto out = generator().getResults(5, shell::AttemptList{{700, 800}});
    ASSERT_EQ(generator().results.size(), 7u);
    EXPECT_EQ(generator().results[0].name, generator().players[5][0]);
    EXPECT_EQ(generator().results[0].values.size(), 6u);
    EXPECT_EQ(out.ranked.size(), 8u);
}

// Bests are stored and sent to the leaderboard as measured, in milliseconds or centimetres, not in
// the seconds or metres of the ranked rows.
TEST_F(ResultGeneratorTest, PersonalBestsAreOfferedInStoredUnits) {
    generator().getResults(1, shell::RaceTimeList{9876});
    EXPECT_EQ(g.game->highscore(1), 9876);
    generator().getResults(6, shell::AttemptList{{8123}});
    EXPECT_EQ(g.game->highscore(6), 8123);
    // The best is still 8123 after this second attempt, so it is not sent a second time.
    generator().getResults(6, shell::AttemptList{{8123, 0}});
    EXPECT_EQ(g.game->highscore(6), 8123);
    generator().getResults(7, shell::HighJumpRecord{0, 190, {{0, false}}});
    EXPECT_EQ(g.game->highscore(7), 0);
    const auto& scores = g.platform().gameServices().scores();
    // Four calls, two scores: the repeated javelin best and the high jump without a cleared height
    // send nothing.
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0], std::make_pair(g.game->settings.leaderboards[0], 9876.0));
    // Leaderboards are indexed from 0, so the javelin, discipline 6, is at index 5.
    EXPECT_EQ(scores[1], std::make_pair(g.game->settings.leaderboards[5], 8123.0));
}

}  // namespace
