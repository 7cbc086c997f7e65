#pragma once
// The javelin (`javelin`, Discipline number 6): a field event whose press must come before the throwing
// line; the lift starts the throw while the athlete runs on, and the javelin flies only when the throw
// has ended at or before the line. The distance is measured from the line to the javelin's tip.

#include <memory>

#include "disciplines/fieldEvent.h"

namespace disciplines {

// The values of the discipline.
const FieldValues& javelinValues();

// The distance in cm of a throw whose javelin landed with the track scrolled to `scroll`, turned by
// `rotation` degrees: from the line to the tip, 0 for a javelin that lands behind the line.
double throwResult(double scroll, double rotation);

class Javelin : public FieldEvent {
public:
    Javelin(shell::Game& game, std::shared_ptr<Context> context);

    const pf::SpritePtr& javelin() const { return javelin_; }

protected:
    // The distance signs of the throwing field, between the track tiles and the countdown signs.
    void addTrackItems() override;
    // The athlete at its start, and the javelin it throws, not yet shown.
    void initPlayers() override;
    // The lift: the throw plays while the athlete runs on; its end at or before the line releases the javelin.
    void takeOff() override;
    // The javelin's tip meets the ground: the throw's result; the javelin comes to rest there.
    std::optional<FlightTarget> land() override;
    // The javelin flies.
    pf::DisplayObject* flyer() override;

private:
    void precalculateThrow();

    pf::SpritePtr made_;     // the javelin, made with the scene
    pf::SpritePtr javelin_;  // the javelin once thrown
};

// A fresh javelin attempt; making it configures the shared speed model.
std::shared_ptr<shell::Scene> makeJavelin(shell::Game& game, std::shared_ptr<Context> context);

}  // namespace disciplines
