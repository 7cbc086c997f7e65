#pragma once
// The long jump (`longjump`, Discipline number 5): a field event whose take-off must come before the
// board; the athlete's flight lands in the pit and is measured from the board.

#include <memory>

#include "disciplines/fieldEvent.h"

namespace disciplines {

// The values of the discipline.
const FieldValues& longJumpValues();

// The distance in cm of a jump that took off `offset` metres behind the board (0 or less) and landed
// with the track scrolled to `scroll`, `distance` being the flight counter: the offset in metres plus
// the points the flight scrolled. 0 for a landing short of the board and for a negative result.
double jumpResult(double offset, double distance, double scroll);

class LongJump : public FieldEvent {
public:
    LongJump(shell::Game& game, std::shared_ptr<Context> context);

    // The take-off's offset behind the board in metres (0 or less).
    double offset() const { return offset_; }

protected:
    // The athlete of the field event, with the jump's animations announced for loading with the scene.
    void initPlayers() override;
    // The take-off: a foul beyond the board, else the flight.
    void takeOff() override;
    // The landing in the pit; the athlete stays where the last tick put it.
    std::optional<FlightTarget> land() override;
    // The athlete flies.
    pf::DisplayObject* flyer() override;

private:
    double offset_ = 0;
};

// A fresh long-jump attempt; making it configures the shared speed model.
std::shared_ptr<shell::Scene> makeLongJump(shell::Game& game, std::shared_ptr<Context> context);

}  // namespace disciplines
