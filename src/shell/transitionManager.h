#pragma once
// The timer and transition registry: every timer and tween a scene starts goes through it, so each can be
// cancelled on its own and all of them at once. A timer is listed while it is live: one that has finished
// or been cancelled leaves the list at once, so taps that re-arm timers do not fill it over a session.
// Re-arming a timer takes nothing from the heap once a few have come and gone: handles come from recycled
// memory, callbacks are kept inside them and names are kept once by the registry.

#include <any>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/blockRecycler.h"
#include "platform/platform.h"
#include "platform/slotList.h"
#include "platform/inlineFunction.h"

namespace shell {

class TransitionManager;

// The tick event of a registry timer: the platform's tick with the timer's name and user data, both the
// handle's own (valid while the callback runs).
struct TimerEvent : pf::TimerEvent {
    const std::string& name;
    const std::any& userData;
};

// What a registry timer calls with every tick; room for a guarded callback that captures a few values.
using TimerCallback = pf::InlineFunction<void(const TimerEvent&), 64>;

// The names of a registry's timers, each kept once.
using TimerNames = std::set<std::string, std::less<>>;

// A timer made by newTimer.
struct TimerHandle : std::enable_shared_from_this<TimerHandle> {
    double duration = 0;
    TimerCallback callback;  // cleared by cancel (once a running tick returns)
    int count = 1;       // ticks; 0 endless
    int counter = 0;     // ticks delivered so far
    bool isInfinite = false;
    std::string_view name;  // kept by the registry's names for as long as the handle lives
    std::any userData;  // handed to the callback with every tick
    bool shouldRemove = false;
    pf::ListenerId t = 0;  // the platform timer

    // Stops the platform timer, marks the handle removed and clears its callback; safe to repeat.
    void cancel();

private:
    friend class TransitionManager;
    // Delivers one tick of the platform timer to the callback and ends the handle after its last tick.
    void tick(const pf::TimerEvent& event);

    pf::Platform* platform_ = nullptr;
    TransitionManager* registry_ = nullptr;  // while listed
    std::shared_ptr<const TimerNames> names_;  // where `name` is kept
    const std::string* nameText_ = nullptr;
    bool ticking_ = false;  // the callback runs now
    std::uint64_t key_ = 0;                   // its place on the registry's list
};

// What a transition calls when it completes; room for a guarded callback that captures a few values.
using TransitionCallback = pf::InlineFunction<void(), 64>;

// Target properties of a transition: time and any of alpha, x and y, with an optional completion.
struct TransitionParams {
    double time = 0;
    std::optional<double> alpha;
    std::optional<double> x;
    std::optional<double> y;
    TransitionCallback onComplete;
};

// A tween made by newTransition.
struct TransitionHandle {
    TransitionParams params;  // the caller's properties
    pf::ListenerId t = 0;     // the platform tween
    bool shouldRemove = false;
    std::string_view name;  // as given to newTransition, kept by the handle itself

    TransitionHandle() = default;
    TransitionHandle(const TransitionHandle&) = delete;
    TransitionHandle& operator=(const TransitionHandle&) = delete;

    // Stops the tween where it is (the caller's onComplete never runs) and marks the handle removed.
    void cancel();

private:
    friend class TransitionManager;
    // Keeps a name: inside the handle when it is short, as transitions made while a scene plays have.
    void setName(std::string_view name);

    pf::Platform* platform_ = nullptr;
    std::array<char, 32> shortName_{};
    std::string longName_;  // a name longer than shortName_ holds
};

using TimerPtr = std::shared_ptr<TimerHandle>;
using TransitionPtr = std::shared_ptr<TransitionHandle>;

// How many ended transitions the list keeps at least, beside the live ones.
inline constexpr std::size_t kKeptEndedTransitions = 64;

class TransitionManager {
public:
    // Keeps memory and room on its lists for the timers and transitions of a scene.
    explicit TransitionManager(pf::Platform& platform);
    // Handles that outlive the registry no longer report to it, and their timers tick no more.
    ~TransitionManager();
    TransitionManager(const TransitionManager&) = delete;
    TransitionManager& operator=(const TransitionManager&) = delete;

    // Ticks every duration ms, count times (0 endlessly), calling callback with the tick event, which
    // carries the timer's name and user data.
    TimerPtr newTimer(double duration, TimerCallback callback, int count = 1, std::string_view name = "",
                      std::any userData = {});
    // Tweens target linearly from its current values towards params.
    TransitionPtr newTransition(const pf::DisplayPtr& target, TransitionParams params, std::string_view name = "");
    // Keeps a timer name from now on, so that timers of that name made later (while a scene plays) need no
    // heap for it.
    void keepName(std::string_view name);
    // Cancels every listed handle, newest first, and empties the list.
    void cancelAllTimers();
    void cancelAllTransitions();

    const std::vector<TimerPtr>& timers() const { return timers_.items(); }
    const std::vector<TransitionPtr>& transitions() const { return transitions_; }

private:
    friend struct TimerHandle;
    // Takes a finished or cancelled timer off the timer list, in constant time.
    void unlist(const TimerHandle* handle);
    // Once twice kKeptEndedTransitions ended transitions are listed, drops the oldest ended ones down to
    // kKeptEndedTransitions; the live ones all stay, in order.
    void dropOldEndedTransitions();

    pf::Platform& platform_;
    std::shared_ptr<TimerNames> names_;
    std::shared_ptr<pf::BlockRecycler> handleBlocks_;  // memory of the timer handles
    std::shared_ptr<pf::BlockRecycler> transitionBlocks_;  // memory of the transition handles
    pf::SlotList<TimerHandle> timers_;  // under their keys, oldest first
    std::uint64_t lastTimerKey_ = 0;
    std::vector<TransitionPtr> transitions_;
    // The room the lists go on in after a cancel-all, so that one in the middle of play needs no heap.
    std::vector<TimerPtr> spareTimers_;
    std::vector<TransitionPtr> spareTransitions_;
};

}  // namespace shell
