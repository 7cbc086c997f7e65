#pragma once
// The flights of the long jump and the javelin: computed whole at the take-off or release, one entry per
// 33 ms step, and played back by elapsed time. Pure functions of the launch.

#include <cstddef>
#include <optional>
#include <vector>

namespace disciplines {

// One step of a flight.
struct FlightEntry {
    double time = 0;      // ms from the start of the flight
    double x = 0;         // metres from the start point
    double y = 0;         // screen points, growing downwards
    double vy = 0;        // points per step, negative upwards
    double rotation = 0;  // degrees: the slope of the path into this entry (0 for the first)
};

// What a flight starts from.
struct Launch {
    double speed = 0;  // the run-up's speed in m/s
    double angle = 0;  // degrees
    double power = 0;  // the factor the angle gives
    double y = 0;      // the screen y it starts at
};

// How the factor of a launch follows its angle: `peak` at `bestAngle`, `perDegree` less for every degree
// away from it, and never below 0.2.
struct PowerCurve {
    double peak = 1;
    double bestAngle = 0;
    double perDegree = 0;
};

// A flight table, and where the flying object comes to rest at its end.
struct Flight {
    std::vector<FlightEntry> entries;
    double landingX = 0;  // metres
    double landingY = 0;  // screen points
};

// Where one playback tick aims: a point of the path and the entry it leads to.
struct FlightTarget {
    double x = 0;
    double y = 0;
    std::size_t entry = 0;
};

constexpr double kFlightStepMs = 33;
// 9.81 m/s² in points per step per step, 48 points to the metre.
constexpr double kFlightGravity = 9.81 * 48 / kFlightStepMs / kFlightStepMs;

// The factor of a launch at an angle.
double anglePower(double angle, const PowerCurve& curve);

// The most entries a flight takes that starts on screen (at y 0 or below) at up to topSpeed m/s, at an
// angle of up to maxAngle degrees with the factor of the curve, and comes down to the ground line: the
// room a flight table is made with, so that writing the flight into it takes nothing from the heap.
std::size_t flightRoom(double topSpeed, double maxAngle, const PowerCurve& curve, double groundLine);

// A jump that starts on the ground line: it ends with the first entry below the line and one more, and
// comes to rest on its last entry.
Flight jumpFlight(const Launch& launch, double groundLine);
// The same jump written into a flight table, whose entries keep their room.
void jumpFlight(const Launch& launch, double groundLine, Flight& flight);

// A throw of an object `halfLength` points from centre to tip that turns with its path: it ends one entry
// after the first whose tip is at or below the ground line, and comes to rest where the tip, turned as
// in the entry before last, touches the line.
Flight throwFlight(const Launch& launch, double groundLine, double halfLength);
// The same throw written into a flight table, whose entries keep their room.
void throwFlight(const Launch& launch, double groundLine, double halfLength, Flight& flight);

// The point a playback tick aims at `elapsed` ms into the flight: the midpoint between the first entry
// later than that and the one before it; none when that is the last entry or there is none (the landing).
std::optional<FlightTarget> flightTarget(const Flight& flight, double elapsed);

}  // namespace disciplines
