/*
 * Checks the arithmetic of field events without a scene: launch angle to power, launch to a table
 * of flight entries, table to a distance in centimetres, and distance to the digits shown. The
 * example tests follow that chain in order, with playedPoints from fieldRig.h standing in for the
 * camera's travel. Lengths come both in points and in metres, at 48 points to the metre, and y
 * grows downwards, so a body below the ground line has the larger y. The remaining tests cover the
 * room reserved for a table and the aiming point at a given moment of flight.
 */
#include "disciplines/flightTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "disciplines/javelin.h"
#include "disciplines/longjump.h"
#include "disciplines/scoreText.h"
#include "fieldRig.h"

namespace {

using disciplines::Flight;
using disciplines::Launch;
using field_rig::playedPoints;

struct PowerCase {
    const char* what;
    double angle;
    double power;
};

TEST(AnglePower, FollowsEachDisciplinesCurve) {
    const auto& jump = disciplines::longJumpValues().power;
    for (const PowerCase& c : {PowerCase{"best", 23, 1.15}, PowerCase{"first tick", 17, 0.88913},
                               PowerCase{"highest", 38, 0.49783}, PowerCase{"before the first tick", 15, 0.80217}}) {
        EXPECT_NEAR(disciplines::anglePower(c.angle, jump), c.power, 5e-6) << "long jump " << c.what;
    }
    const auto& javelin = disciplines::javelinValues().power;
    for (const PowerCase& c : {PowerCase{"best", 33, 3.5}, PowerCase{"first tick", 23, 2.43939},
                               PowerCase{"highest", 50, 1.69697}, PowerCase{"before the first tick", 20, 2.12121}}) {
        EXPECT_NEAR(disciplines::anglePower(c.angle, javelin), c.power, 5e-6) << "javelin " << c.what;
    }
    // So far from 33 degrees the straight fall would give about -2.55; power stops at 0.2 instead
    // and never turns negative here.
    EXPECT_EQ(disciplines::anglePower(90, javelin), 0.2);
}

struct JumpCase {
    const char* what;
    double speed, angle;
    double scroll;  // at the take-off; the board is 2388
    std::size_t entries;
    double cm;
    const char* shown;
};

class JumpFlight : public ::testing::TestWithParam<JumpCase> {};

// The jumper starts at y 130, which is also the ground line, so the flight ends when the body
// comes back to its starting height.
TEST_P(JumpFlight, GivesTheDistanceOfTheWrittenRules) {
    const JumpCase& c = GetParam();
    const double power = disciplines::anglePower(c.angle, disciplines::longJumpValues().power);
    const Flight flight = disciplines::jumpFlight(Launch{c.speed, c.angle, power, 130}, 130);
    // Must pass before the lines below index back from the end, as they need at least three
    // entries.
    ASSERT_EQ(flight.entries.size(), c.entries);
    // The table runs one entry past the first one below the ground: of 22 entries, the 20th is
    // still at or above the line, the 21st is below it and the 22nd closes the table.
    EXPECT_GT(flight.entries[flight.entries.size() - 2].y, 130);
    EXPECT_LE(flight.entries[flight.entries.size() - 3].y, 130);
    // Metres from the board, negative when taking off early: 2340 gives -48 / 48 = -1. The played
    // distance below stays in points, and jumpResult takes the two mixed.
    const double offset = (c.scroll - 2388) / 48;
    const double played = playedPoints(flight);
    const double cm = disciplines::jumpResult(offset, offset + played, c.scroll + played);
    EXPECT_NEAR(cm, c.cm, 5e-5);
    // The score is in metres, rounded to two decimals and padded with zeros to five characters:
    // 618.6966 cm becomes "06.19".
    EXPECT_EQ(disciplines::scoreText(cm / 100, 5), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, JumpFlight,
    ::testing::Values(JumpCase{"AtTheBoard", 10, 23, 2388, 22, 618.6966, "06.19"},
                      JumpCase{"OneMetreEarly", 10, 23, 2340, 22, 516.6133, "05.17"},
                      JumpCase{"Faster", 12, 23, 2388, 26, 922.6151, "09.23"},
                      JumpCase{"ElevenMetresASecond", 11, 23, 2388, 24, 763.6692, "07.64"},
                      JumpCase{"FirstTick", 10, 17, 2388, 14, 260.1811, "02.60"},
                      JumpCase{"Highest", 10, 38, 2388, 16, 112.2662, "01.12"},
                      JumpCase{"BeforeTheFirstTick", 10, 15, 2388, 11, 154.8428, "01.55"},
                      JumpCase{"ShortOfTheBoard", 8, 23, 2000, 18, 0, "00.00"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(JumpResult, CountsTheOffsetInMixedUnitsAndNothingShortOfTheBoard) {
    // One metre behind the board costs 100 + 100 / 48 cm.
    EXPECT_NEAR(disciplines::jumpResult(0, 300, 2688) - disciplines::jumpResult(-1, 299, 2688), 100 + 100.0 / 48, 1e-9);
    // The landing point decides this: a hundredth of a point short of 2388 gives 0, whatever the
    // other two arguments say.
    EXPECT_EQ(disciplines::jumpResult(-8, 200, 2387.99), 0);
    EXPECT_EQ(disciplines::jumpResult(0, 20, 2408), 0);  // the landing deduction takes all
}

struct ThrowCase {
    const char* what;
    double speed, angle;
    double scroll;  // at the release; the line is 2320
    std::size_t entries;
    // Degrees at the end of the flight; 0 means the case does not check it.
    double lastRotation;
    double cm;
    const char* shown;
};

class ThrowFlight : public ::testing::TestWithParam<ThrowCase> {};

// Unlike the jump, the throw starts above its ground line, at 100 against 188, and the 75 is the
// reach of the tip from the javelin's position.
TEST_P(ThrowFlight, GivesTheDistanceOfTheWrittenRules) {
    const ThrowCase& c = GetParam();
    const double power = disciplines::anglePower(c.angle, disciplines::javelinValues().power);
    const Flight flight = disciplines::throwFlight(Launch{c.speed, c.angle, power, 100}, 188, 75);
    ASSERT_EQ(flight.entries.size(), c.entries);
    const auto& last = flight.entries.back();
    if (c.lastRotation > 0) {
        EXPECT_NEAR(last.rotation, c.lastRotation, 5e-5);
    }
    // The javelin comes to rest where its tip, turned as in the entry before last, touches the ground.
    const auto& before = flight.entries[flight.entries.size() - 2];
    // The tip touches first, so the position rests above the ground by the tip's share of the
    // height: at 30 degrees that is 75 * 0.5 = 37.5, which gives a landingY of 150.5.
    EXPECT_NEAR(flight.landingY + 75 * std::sin(before.rotation * std::numbers::pi / 180), 188, 1e-9);
    // The tip's horizontal reach is added to the landing point, so the final rotation changes the
    // score. Releasing 100 points earlier costs 100 / 48 * 100 = 208.33 cm, the gap between the
    // first two examples.
    const double cm = disciplines::throwResult(c.scroll + playedPoints(flight), last.rotation);
    EXPECT_NEAR(cm, c.cm, 5e-5);
    EXPECT_EQ(disciplines::scoreText(cm / 100, 6), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ThrowFlight,
    ::testing::Values(ThrowCase{"FromTheLine", 10, 33, 2320, 93, 24.0173, 8909.1361, "089.09"},
                      ThrowCase{"AHundredPointsBefore", 10, 33, 2220, 93, 24.0173, 8700.8027, "087.01"},
                      ThrowCase{"ElevenMetresASecond", 11, 33, 2320, 101, 0, 10638.7374, "106.39"},
                      ThrowCase{"EightAtThirty", 8, 30, 2320, 65, 0, 4690.2778, "046.90"},
                      ThrowCase{"FirstTick", 10, 23, 2320, 52, 0, 3815.3665, "038.15"},
                      ThrowCase{"Highest", 10, 50, 2320, 65, 0, 2368.8524, "023.69"},
                      ThrowCase{"BeforeTheFirstTick", 10, 20, 2320, 43, 0, 2811.7168, "028.12"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ThrowResult, IsSignedSoThatAJavelinBehindTheLineScoresNothing) {
    // Landed 200 points behind the line: as far beyond it would score 4166.67 cm less the tip.
    EXPECT_EQ(disciplines::throwResult(2120, 24), 0);
    // Behind the line with the tip beyond it: only what lies beyond counts.
    EXPECT_NEAR(disciplines::throwResult(2270, 0), (75 - 50) / 48.0 * 100, 1e-9);
    // Landing right on the line still scores the tip: 75 * cos 60 = 37.5 points, or 78.125 cm.
    EXPECT_NEAR(disciplines::throwResult(2320, 60), 37.5 / 48 * 100, 1e-9);
}

// The longest flights an event can launch: at its top speed, at every angle its bar reaches, from where its
// flying object starts and from the top of the screen.
struct RoomCase {
    const char* what;
    const disciplines::FieldValues& values;
    double startY;
    bool throws;
};

TEST(FlightRoom, HoldsEveryFlightOfTheEventWithoutTheTableGrowing) {
    for (const RoomCase& c : {RoomCase{"long jump", disciplines::longJumpValues(), 130, false},
                              RoomCase{"javelin", disciplines::javelinValues(), 100, true}}) {
        const auto& v = c.values;
        const std::size_t room = disciplines::flightRoom(v.topSpeed, v.maxAngle, v.power, v.groundLine);
        Flight table;
        table.entries.reserve(room);
        // The address of the reserved storage. A vector that outgrows its capacity moves its
        // entries elsewhere, so an unchanged address at the end means it never had to.
        const auto* kept = table.entries.data();
        std::size_t longest = 0;
        for (double angle = v.startAngle; angle <= v.maxAngle; angle += v.angleStep) {
            // A start at the top of the screen has further to fall than the normal start, so it
            // gives the longer table.
            for (double y : {c.startY, 0.0}) {
                const Launch launch{v.topSpeed, angle, disciplines::anglePower(angle, v.power), y};
                const Flight fresh = c.throws ? disciplines::throwFlight(launch, v.groundLine, 75)
                                              : disciplines::jumpFlight(launch, v.groundLine);
                if (c.throws) {
                    // This overload writes into the table passed in, which is reused for all
                    // angles and both heights; the fresh flight above is the reference for it.
                    disciplines::throwFlight(launch, v.groundLine, 75, table);
                } else {
                    disciplines::jumpFlight(launch, v.groundLine, table);
                }
                // Written over the flight before, the table holds this flight alone.
                ASSERT_EQ(table.entries.size(), fresh.entries.size()) << c.what << " at " << angle;
                EXPECT_EQ(table.entries.back().y, fresh.entries.back().y) << c.what << " at " << angle;
                EXPECT_EQ(table.landingX, fresh.landingX) << c.what << " at " << angle;
                longest = std::max(longest, fresh.entries.size());
            }
        }
        // Needed next to the address check, because reserve may provide more capacity than asked
        // for and so hide a room that is too small.
        EXPECT_LE(longest, room) << c.what;
        EXPECT_EQ(table.entries.data(), kept) << c.what << ": the table grew";
    }
}

TEST(FlightTarget, AimsByElapsedTimeAtMidpointsAndLandsAtTheLastEntry) {
    const Flight flight = disciplines::jumpFlight(Launch{10, 23, 1.15, 130}, 130);
    const auto& e = flight.entries;
    // The first tick finds 66 ms and aims between entries 3 and 4 (counted from 1).
    auto first = disciplines::flightTarget(flight, 66);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->entry, 3u);
    EXPECT_DOUBLE_EQ(first->x, (e[2].x + e[3].x) / 2);
    EXPECT_DOUBLE_EQ(first->y, (e[2].y + e[3].y) / 2);
    // A late tick skips entries instead of slowing the flight.
    EXPECT_EQ(disciplines::flightTarget(flight, 66 + 3 * 33 + 10)->entry, 6u);
    // The tick whose next entry is the last one lands, and so does any later one.
    ASSERT_FALSE(e.empty());
    const double lastTime = e.back().time;
    EXPECT_TRUE(disciplines::flightTarget(flight, lastTime - 34));
    // The limit is exact: with 34 ms to go there is still a point to aim at, with 33 ms the result
    // is empty, and this empty result is how a caller learns of the landing.
    EXPECT_FALSE(disciplines::flightTarget(flight, lastTime - 33));
    EXPECT_FALSE(disciplines::flightTarget(flight, lastTime + 1000));
}

}  // namespace
