#include "platform/scheduler.h"

#include <algorithm>

namespace pf {

namespace {

// Slack for comparing frame times, which are computed in doubles.
constexpr double kTimeEpsilon = 1e-6;

// Takes a timer or tween out of its list; it is let go once the list is consistent again, or with the
// running phase's list when one is given.
template <class T>
void erase(SlotList<T>& list, ListenerId id, std::vector<std::shared_ptr<T>>* letGo) {
    std::shared_ptr<T> keepAlive = list.take(id);
    if (!keepAlive) return;
    keepAlive->active = false;
    if (letGo) letGo->push_back(std::move(keepAlive));
}

// Runs a phase: its list of what is taken out is set while it runs and emptied, letting all that go, at
// its end, even if a callback throws.
template <class T>
class PhaseScope {
public:
    // Sets the phase's list of what is taken out.
    PhaseScope(std::vector<std::shared_ptr<T>>*& letGo, std::vector<std::shared_ptr<T>>& scratch)
        : letGo_(letGo), scratch_(scratch) {
        letGo_ = &scratch_;
    }
    // Unsets the list, then lets go of what it holds.
    ~PhaseScope() {
        letGo_ = nullptr;
        scratch_.clear();
    }
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;

private:
    std::vector<std::shared_ptr<T>>*& letGo_;
    std::vector<std::shared_ptr<T>>& scratch_;
};

// Whether a timer or tween is in its list and running.
template <class T>
bool isActive(const SlotList<T>& list, ListenerId id) {
    const auto* entry = list.find(id);
    return entry && (*entry)->active;
}

}  // namespace

struct Scheduler::Timer {
    ListenerId id = 0;
    double delay = 0;
    double createdAt = 0;
    int iterations = 1;
    int ticks = 0;
    TimerListener onTick;
    bool active = true;
    std::uint64_t createdIn = 0;  // serial of the frame that made it; 0 outside frames
};

struct Scheduler::Tween {
    ListenerId id = 0;
    DisplayPtr target;
    TweenTarget to;
    TweenCompletion onComplete;
    double start = 0;
    double fromX = 0, fromY = 0, fromAlpha = 0, fromXScale = 0, fromYScale = 0, fromRotation = 0;
    bool active = true;
    std::uint64_t createdIn = 0;
};

namespace {

// Timers and tweens that a scheduler keeps memory and slots for from the start.
constexpr std::size_t kTimersKept = 32;
constexpr std::size_t kTweensKept = 64;

}  // namespace

Scheduler::Scheduler() {
    warmUp<Timer>(timerBlocks_, kTimersKept);
    warmUp<Tween>(tweenBlocks_, kTweensKept);
    timers_.reserve(2 * kTimersKept);
    tweens_.reserve(2 * kTweensKept);
    timerScratch_.reserve(kTimersKept);
    tweenScratch_.reserve(kTweensKept);
}
Scheduler::~Scheduler() = default;

ListenerId Scheduler::addTimer(double delayMs, TimerListener onTick, int iterations,
                               double now, std::uint64_t createdIn) {
    auto timer = std::allocate_shared<Timer>(RecyclingAllocator<Timer>(timerBlocks_));
    timer->id = ++lastId_;
    timer->delay = std::max(delayMs, 0.0);
    timer->createdAt = now;
    timer->iterations = std::max(iterations, 0);
    timer->onTick = std::move(onTick);
    timer->createdIn = createdIn;
    timers_.add(timer->id, timer);
    return timer->id;
}

void Scheduler::cancelTimer(ListenerId id) { erase(timers_, id, timersLetGo_); }

bool Scheduler::timerActive(ListenerId id) const { return isActive(timers_, id); }

ListenerId Scheduler::addTween(const DisplayPtr& target, const TweenTarget& to, TweenCompletion onComplete,
                               double now, std::uint64_t createdIn) {
    auto tween = std::allocate_shared<Tween>(RecyclingAllocator<Tween>(tweenBlocks_));
    tween->id = ++lastId_;
    tween->target = target;
    tween->to = to;
    tween->onComplete = std::move(onComplete);
    tween->start = now;
    tween->createdIn = createdIn;
    if (target) {
        tween->fromX = target->x;
        tween->fromY = target->y;
        tween->fromAlpha = target->alpha;
        tween->fromXScale = target->xScale;
        tween->fromYScale = target->yScale;
        tween->fromRotation = target->rotation;
    }
    tweens_.add(tween->id, tween);
    return tween->id;
}

void Scheduler::cancelTween(ListenerId id) { erase(tweens_, id, tweensLetGo_); }

bool Scheduler::tweenActive(ListenerId id) const { return isActive(tweens_, id); }

void Scheduler::runTimers(double now, std::uint64_t frame) {
    // What is added while the timers run lies past the slots counted now.
    const PhaseScope<Timer> phase(timersLetGo_, timerScratch_);
    const SlotList<Timer>::Hold hold(timers_);
    const std::size_t slots = timers_.slots();
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const std::shared_ptr<Timer> timer = timers_.at(slot);
        if (!timer || !timer->active || timer->createdIn == frame) continue;
        const double due = timer->createdAt + (timer->ticks + 1) * timer->delay;
        if (now + kTimeEpsilon < due) continue;
        ++timer->ticks;
        if (timer->iterations > 0 && timer->ticks >= timer->iterations) erase(timers_, timer->id, timersLetGo_);
        if (timer->onTick) timer->onTick(TimerEvent{timer->ticks, now});
    }
}

void Scheduler::runTweens(double now, std::uint64_t frame) {
    const PhaseScope<Tween> phase(tweensLetGo_, tweenScratch_);
    const SlotList<Tween>::Hold hold(tweens_);
    const std::size_t slots = tweens_.slots();
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const std::shared_ptr<Tween> tween = tweens_.at(slot);
        if (!tween || !tween->active || tween->createdIn == frame) continue;
        const TweenTarget& to = tween->to;
        const bool done = to.time <= 0 || now + kTimeEpsilon >= tween->start + to.time;
        const double p = done ? 1.0 : std::clamp((now - tween->start) / to.time, 0.0, 1.0);
        if (DisplayObject* t = tween->target.get()) {
            const auto lerp = [p, done](double from, double target) { return done ? target : from + (target - from) * p; };
            if (to.x) t->x = lerp(tween->fromX, *to.x);
            if (to.y) t->y = lerp(tween->fromY, *to.y);
            if (to.alpha) t->alpha = lerp(tween->fromAlpha, *to.alpha);
            if (to.xScale) t->xScale = lerp(tween->fromXScale, *to.xScale);
            if (to.yScale) t->yScale = lerp(tween->fromYScale, *to.yScale);
            if (to.rotation) t->rotation = lerp(tween->fromRotation, *to.rotation);
        }
        if (done) {
            erase(tweens_, tween->id, tweensLetGo_);
            if (tween->onComplete) tween->onComplete();
        }
    }
}

Scheduler::Released Scheduler::release() {
    Released released;
    released.timers = timers_.takeAll();
    released.tweens = tweens_.takeAll();
    return released;
}

}  // namespace pf
