#pragma once
// The timer and transition registry: every timer and tween a scene starts goes through it, so each can be
// cancelled on its own and all of them at once. A timer is listed while it is live: one that has finished
// or been cancelled leaves the list at once, so taps that re-arm timers do not fill it over a session.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/slotList.h"

namespace shell {

class TransitionManager;

// The tick event of a registry timer: the platform's tick with the timer's name and user data.
struct TimerEvent : pf::TimerEvent {
    std::string name;
    std::any userData;
};

// A timer made by newTimer.
struct TimerHandle {
    double duration = 0;
    std::function<void(const TimerEvent&)> callback;  // cleared by cancel
    int count = 1;       // ticks; 0 endless
    int counter = 0;     // ticks delivered so far
    bool isInfinite = false;
    std::string name;
    std::any userData;  // handed to the callback with every tick
    bool shouldRemove = false;
    pf::ListenerId t = 0;  // the platform timer

    // Stops the platform timer, marks the handle removed and clears its callback; safe to repeat.
    void cancel();

private:
    friend class TransitionManager;
    pf::Platform* platform_ = nullptr;
    TransitionManager* registry_ = nullptr;  // while listed
    std::uint64_t key_ = 0;                   // its place on the registry's list
};

// Target properties of a transition: time and any of alpha, x and y, with an optional completion.
struct TransitionParams {
    double time = 0;
    std::optional<double> alpha;
    std::optional<double> x;
    std::optional<double> y;
    std::function<void()> onComplete;
};

// A tween made by newTransition.
struct TransitionHandle {
    TransitionParams params;  // a copy of the caller's properties
    pf::ListenerId t = 0;     // the platform tween
    bool shouldRemove = false;
    std::string name;

    // Stops the tween where it is (the caller's onComplete never runs) and marks the handle removed.
    void cancel();

private:
    friend class TransitionManager;
    pf::Platform* platform_ = nullptr;
};

using TimerPtr = std::shared_ptr<TimerHandle>;
using TransitionPtr = std::shared_ptr<TransitionHandle>;

class TransitionManager {
public:
    explicit TransitionManager(pf::Platform& platform) : platform_(platform) {}
    // Handles that outlive the registry no longer report to it.
    ~TransitionManager();
    TransitionManager(const TransitionManager&) = delete;
    TransitionManager& operator=(const TransitionManager&) = delete;

    // Ticks every duration ms, count times (0 endlessly), calling callback with the tick event, which
    // carries the timer's name and user data.
    TimerPtr newTimer(double duration, std::function<void(const TimerEvent&)> callback, int count = 1,
                      const std::string& name = "", std::any userData = {});
    // Tweens target linearly from its current values towards params.
    TransitionPtr newTransition(const pf::DisplayPtr& target, const TransitionParams& params,
                                const std::string& name = "");
    // Cancels every listed handle, newest first, and empties the list.
    void cancelAllTimers();
    void cancelAllTransitions();

    const std::vector<TimerPtr>& timers() const { return timers_.items(); }
    const std::vector<TransitionPtr>& transitions() const { return transitions_; }

private:
    friend struct TimerHandle;
    // Takes a finished or cancelled timer off the timer list, in constant time.
    void unlist(const TimerHandle* handle);

    pf::Platform& platform_;
    pf::SlotList<TimerHandle> timers_;  // under their keys, oldest first
    std::uint64_t lastTimerKey_ = 0;
    std::vector<TransitionPtr> transitions_;
};

}  // namespace shell
