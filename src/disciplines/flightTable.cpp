/*
 * Steps a launch through its whole flight as a list of 33 ms entries, then picks from that list
 * the point a playback tick aims at. Jump and throw share one stepping loop and differ in the test
 * that ends it and in how the resting place is found. No state is kept between calls: the caller
 * owns the table and can reserve its room beforehand from the size estimate.
 */
#include "disciplines/flightTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace disciplines {

namespace {

constexpr double kPointsPerMetre = 48;
constexpr double kLeastPower = 0.2;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// Writes the entries from the launch on, one per step, until the pass after the one whose newest entry
// `down` says has reached the ground; the list keeps its room.
template <class Down>
void entriesUntil(const Launch& launch, Down down, std::vector<FlightEntry>& entries) {
    const double xspeed = launch.speed * std::cos(radians(launch.angle)) * launch.power;
    const double yspeed = -(launch.speed * std::sin(radians(launch.angle)) * launch.power);
    entries.clear();
    entries.push_back(FlightEntry{0, 0, launch.y, yspeed, 0});
    bool landed = false;
    while (!landed) {
        const FlightEntry last = entries.back();
        // Tested before the next entry is added, so the table ends one entry past the landing one
        // and has at least two.
        landed = down(last);
        FlightEntry next;
        next.time = last.time + kFlightStepMs;
        next.x = last.x + xspeed * kFlightStepMs / 1000;
        // Gravity is added before the move, so after n steps y has changed by g n (n + 1) / 2 - up
        // n, the sum flightRoom builds on.
        next.vy = last.vy + kFlightGravity;
        next.y = last.y + next.vy;
        // x is scaled from metres to points so that both sides of the slope share a unit; a
        // positive angle points down.
        next.rotation = degrees(std::atan((next.y - last.y) / ((next.x - last.x) * kPointsPerMetre)));
        entries.push_back(next);
    }
}

}  // namespace

// With a peak of 1 at 45 degrees and 0.02 per degree, 35 degrees give 0.8; 0 degrees would give
// 0.1 and are raised to 0.2.
double anglePower(double angle, const PowerCurve& curve) {
    return std::max(kLeastPower, curve.peak - curve.perDegree * std::abs(angle - curve.bestAngle));
}

// Dropping the n / 2 part of the fall makes the root err on the long side. With up = 5 and the
// line at 250 it is about 47.5, so 48 + 3 = 51 entries.
std::size_t flightRoom(double topSpeed, double maxAngle, const PowerCurve& curve, double groundLine) {
    const double up = topSpeed * std::sin(radians(maxAngle)) * std::max(kLeastPower, curve.peak);
    // The steps n until a path that starts at y 0 is back at the ground line: g n (n + 1) / 2 - up n >= line.
    const double steps = (up + std::sqrt(up * up + 2 * kFlightGravity * groundLine)) / kFlightGravity;
    // Besides, the start entry, the one after the ground is reached and the rounding.
    return static_cast<std::size_t>(std::max(0.0, std::ceil(steps))) + 3;
}

void jumpFlight(const Launch& launch, double groundLine, Flight& flight) {
    // The test is strict because a jump starts on the line itself; with >= the start entry would
    // already count as landed.
    entriesUntil(launch, [groundLine](const FlightEntry& e) { return e.y > groundLine; }, flight.entries);
    flight.landingX = flight.entries.back().x;
    flight.landingY = flight.entries.back().y;
}

Flight jumpFlight(const Launch& launch, double groundLine) {
    Flight flight;
    jumpFlight(launch, groundLine, flight);
    return flight;
}

void throwFlight(const Launch& launch, double groundLine, double halfLength, Flight& flight) {
    auto tip = [halfLength](const FlightEntry& e) { return halfLength * std::sin(radians(e.rotation)); };
    entriesUntil(launch, [&](const FlightEntry& e) { return e.y + tip(e) >= groundLine; }, flight.entries);
    const FlightEntry& p = flight.entries[flight.entries.size() - 2];
    const FlightEntry& q = flight.entries.back();
    // p is the entry whose tip already reached the line, so f is zero or negative and steps back
    // from p. With the line at 250, p.y 240, its tip 20 lower and q.y 260, f is -0.5 and the
    // object rests at y 230.
    const double f = (groundLine - p.y - tip(p)) / (q.y - p.y);
    flight.landingX = p.x + f * (q.x - p.x);
    flight.landingY = p.y + f * (q.y - p.y);
}

Flight throwFlight(const Launch& launch, double groundLine, double halfLength) {
    Flight flight;
    throwFlight(launch, groundLine, halfLength, flight);
    return flight;
}

std::optional<FlightTarget> flightTarget(const Flight& flight, double elapsed) {
    const auto& entries = flight.entries;
    // Starting at the second entry guarantees one before the match, but the table must not be
    // empty. At 40 ms the match is the entry at 66, and the target lies halfway from the one at
    // 33.
    const auto later = std::find_if(entries.begin() + 1, entries.end(),
                                    [elapsed](const FlightEntry& e) { return e.time > elapsed; });
    if (later == entries.end() || later == entries.end() - 1) return std::nullopt;
    const FlightEntry& before = *(later - 1);
    return FlightTarget{(before.x + later->x) / 2, (before.y + later->y) / 2,
                        static_cast<std::size_t>(later - entries.begin())};
}

}  // namespace disciplines
