#pragma once
// The moves of a field-event player on the race rig: run up on both hands, press and hold, lift; and
// placing the athlete at an exact point of the run-up for the touch that comes next.

#include <gtest/gtest.h>

#include <string>

#include "disciplines/fieldEvent.h"
#include "raceRig.h"

namespace field_rig {

// Where the player holds a finger in the angle phase.
constexpr double kHoldX = 240;
constexpr double kHoldY = 200;
constexpr int kHoldFinger = 9;

struct FieldRig : race_rig::RaceRig {
    using RaceRig::RaceRig;

    disciplines::FieldEvent& field() { return sceneAs<disciplines::FieldEvent>(); }
    // The points the track has scrolled left.
    double scroll() { return -scene().trackLayer()->x; }

    // Enters the field event and lifts a finger on its how-to overlay.
    void start(const std::string& name) {
        enter(name);
        dismissHowTo();
    }

    // Starts the field event and runs up to its lock point; whether the lock came.
    bool startLocked(const std::string& name) {
        start(name);
        return runToLock();
    }

    // Starts the field event, runs up, holds for `ticks` angle ticks and lifts with the track at `scroll`.
    disciplines::FieldEvent& attemptAt(const std::string& name, double atScroll, int ticks) {
        EXPECT_TRUE(startLocked(name));
        holdForTicks(ticks);
        liftAt(atScroll);
        return field();
    }

    // Both hands tap every `intervalMs` while frames run, until the lock point or `limitMs`; whether the
    // lock came.
    bool runToLock(double intervalMs = 100, double limitMs = 30000) {
        const double until = now() + limitMs;
        double next = now() + intervalMs;
        while (!field().locked() && now() < until) {
            // Only the taps of the coming frame, so none lands after the lock.
            while (next <= now() + 1000.0 / 30) {
                tapBoth(next);
                next += intervalMs;
            }
            backend().frames(1);
        }
        return field().locked();
    }

    // Presses now and holds until the angle phase has opened and `ticks` angle ticks have come.
    void holdForTicks(int ticks) {
        backend().touch(now() + 1, pf::TouchPhase::Began, kHoldX, kHoldY, kHoldFinger);
        while (!field().anglePhase() && now() < 100000) backend().frames(1);
        backend().frames(ticks);
    }

    // Lifts the held finger in the next frame, with the track standing at `scroll` for it.
    void liftAt(double atScroll) {
        scene().trackLayer()->x = -atScroll;
        lift();
    }

    // Lifts the held finger in the next frame.
    void lift() {
        backend().touch(now() + 1, pf::TouchPhase::Ended, kHoldX, kHoldY, kHoldFinger);
        backend().frames(1);
    }

    // Runs frames until the Attempt list has grown to `count` entries; whether it did.
    bool runUntilRecorded(std::size_t count, double limitMs = 20000) {
        const double until = now() + limitMs;
        while (field().attempts().size() < count && now() < until) backend().frames(1);
        return field().attempts().size() >= count;
    }
};

// The text a field event's score shows.
inline std::string shownScore(disciplines::FieldEvent& scene) { return race_rig::shownDigits(scene.scoreGroup()); }

// The points a flight carries the camera when its ticks come exactly 33 ms apart, the first 66 ms into
// the flight: the last point aimed at before the landing tick.
inline double playedPoints(const disciplines::Flight& flight) {
    double last = 0;
    for (double elapsed = 66; auto target = disciplines::flightTarget(flight, elapsed); elapsed += 33) last = target->x;
    return last * 48;
}

}  // namespace field_rig
