#pragma once
// Timers and tweens: what the frame runs after input, each counted from the frame time it was made in.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/blockRecycler.h"
#include "platform/displayObject.h"
#include "platform/inlineFunction.h"
#include "platform/listeners.h"
#include "platform/slotList.h"
#include "platform/types.h"

namespace pf {

// Properties a tween moves, linearly from their values at its start.
struct TweenTarget {
    double time = 0;  // ms
    std::optional<double> x{}, y{}, alpha{}, xScale{}, yScale{}, rotation{};
};

// What a timer calls with every tick, and a tween when it completes; room for a guarded callback that
// captures a few values.
using TimerListener = InlineFunction<void(const TimerEvent&), 48>;
using TweenCompletion = InlineFunction<void(), 48>;

// The timers and tweens of one platform. Ids count up over both, from 1. Something made in the frame being
// processed (its serial given as `createdIn`) is first considered in the next frame. Cancelling, finishing
// or completing takes one out in constant time (its slot becomes a hole), so N of them in one frame cost N.
class Scheduler {
    struct Timer;
    struct Tween;

public:
    // What release() took out: let go when the holder goes, timers last.
    struct Released {
        std::vector<std::shared_ptr<Timer>> timers;
        std::vector<std::shared_ptr<Tween>> tweens;
    };

    // Keeps memory and slots for a scene's timers and tweens, so that they come and go without the heap.
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a timer counted from `now` that ticks every delay ms, `iterations` times (0 endlessly).
    ListenerId addTimer(double delayMs, TimerListener onTick, int iterations, double now,
                        std::uint64_t createdIn);
    // Stops a timer; a tick not yet delivered never comes.
    void cancelTimer(ListenerId id);
    // Whether a timer will still tick.
    bool timerActive(ListenerId id) const;

    // Starts a linear tween from the target's values now, timed from `now`.
    ListenerId addTween(const DisplayPtr& target, const TweenTarget& to, TweenCompletion onComplete, double now,
                        std::uint64_t createdIn);
    // Stops a tween where it is; its completion never runs.
    void cancelTween(ListenerId id);
    // Whether a tween is still running.
    bool tweenActive(ListenerId id) const;

    // The frame's timer phase: due timers in creation order, at most one tick each; the next due time is
    // counted from the previous one, so nothing drifts.
    void runTimers(double now, std::uint64_t frame);
    // The frame's tween phase: every tween steps, and those that reach their end complete.
    void runTweens(double now, std::uint64_t frame);

    // Takes every timer and tween out, so that the caller chooses when their callbacks are let go.
    Released release();

private:
    std::shared_ptr<BlockRecycler> timerBlocks_ = std::make_shared<BlockRecycler>();  // memory of the timers
    std::shared_ptr<BlockRecycler> tweenBlocks_ = std::make_shared<BlockRecycler>();  // memory of the tweens
    SlotList<Timer> timers_;  // under their ids, in creation order
    SlotList<Tween> tweens_;
    ListenerId lastId_ = 0;
    // What a phase takes out is let go when the phase ends; kept from frame to frame, so that a frame
    // needs no new memory. Null while no phase of its kind runs.
    std::vector<std::shared_ptr<Timer>> timerScratch_;
    std::vector<std::shared_ptr<Tween>> tweenScratch_;
    std::vector<std::shared_ptr<Timer>>* timersLetGo_ = nullptr;
    std::vector<std::shared_ptr<Tween>>* tweensLetGo_ = nullptr;
};

}  // namespace pf
