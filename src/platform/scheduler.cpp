#include "platform/scheduler.h"

#include <algorithm>

namespace pf {

namespace {

// Slack for comparing frame times, which are computed in doubles.
constexpr double kTimeEpsilon = 1e-6;

// Takes a timer or tween out of its list; it is let go once the list is consistent again.
template <class T>
void erase(std::vector<std::shared_ptr<T>>& list, ListenerId id) {
    const auto it = std::find_if(list.begin(), list.end(), [id](const auto& t) { return t->id == id; });
    if (it == list.end()) return;
    const std::shared_ptr<T> keepAlive = *it;
    keepAlive->active = false;
    list.erase(it);
}

}  // namespace

struct Scheduler::Timer {
    ListenerId id = 0;
    double delay = 0;
    double createdAt = 0;
    int iterations = 1;
    int ticks = 0;
    std::function<void(const TimerEvent&)> onTick;
    bool active = true;
    std::uint64_t createdIn = 0;  // serial of the frame that made it; 0 outside frames
};

struct Scheduler::Tween {
    ListenerId id = 0;
    DisplayPtr target;
    TweenTarget to;
    std::function<void()> onComplete;
    double start = 0;
    double fromX = 0, fromY = 0, fromAlpha = 0, fromXScale = 0, fromYScale = 0, fromRotation = 0;
    bool active = true;
    std::uint64_t createdIn = 0;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

ListenerId Scheduler::addTimer(double delayMs, std::function<void(const TimerEvent&)> onTick, int iterations,
                               double now, std::uint64_t createdIn) {
    auto timer = std::allocate_shared<Timer>(RecyclingAllocator<Timer>(timerBlocks_));
    timer->id = ++lastId_;
    timer->delay = std::max(delayMs, 0.0);
    timer->createdAt = now;
    timer->iterations = std::max(iterations, 0);
    timer->onTick = std::move(onTick);
    timer->createdIn = createdIn;
    timers_.push_back(timer);
    return timer->id;
}

void Scheduler::cancelTimer(ListenerId id) { erase(timers_, id); }

bool Scheduler::timerActive(ListenerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](const auto& t) { return t->id == id && t->active; });
}

ListenerId Scheduler::addTween(const DisplayPtr& target, const TweenTarget& to, std::function<void()> onComplete,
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
    tweens_.push_back(tween);
    return tween->id;
}

void Scheduler::cancelTween(ListenerId id) { erase(tweens_, id); }

bool Scheduler::tweenActive(ListenerId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const auto& t) { return t->id == id && t->active; });
}

void Scheduler::runTimers(double now, std::uint64_t frame) {
    timerScratch_ = timers_;
    for (const auto& timer : timerScratch_) {
        if (!timer->active || timer->createdIn == frame) continue;
        const double due = timer->createdAt + (timer->ticks + 1) * timer->delay;
        if (now + kTimeEpsilon < due) continue;
        ++timer->ticks;
        if (timer->iterations > 0 && timer->ticks >= timer->iterations) erase(timers_, timer->id);
        if (timer->onTick) timer->onTick(TimerEvent{timer->ticks, now});
    }
    timerScratch_.clear();
}

void Scheduler::runTweens(double now, std::uint64_t frame) {
    tweenScratch_ = tweens_;
    for (const auto& tween : tweenScratch_) {
        if (!tween->active || tween->createdIn == frame) continue;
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
            erase(tweens_, tween->id);
            if (tween->onComplete) tween->onComplete();
        }
    }
    tweenScratch_.clear();
}

Scheduler::Released Scheduler::release() {
    Released released;
    released.timers.swap(timers_);
    released.tweens.swap(tweens_);
    return released;
}

}  // namespace pf
