#pragma once
// Tap input of the running scenes: how each hand's taps become a Hand speed, the Tap history of recent
// samples with the idle ticks of a resting hand, and the Tap power the speed model runs on. The pieces
// stand on their own so that every tap-driven scene, the two-player race included, can use them.

#include <algorithm>
#include <array>
#include <cstddef>
#include <ranges>
#include <vector>

#include "platform/lifetime.h"
#include "shell/transitionManager.h"

namespace disciplines {

// Tap interval limits in ms: full Hand speed up to minInterval, 0.35 at midInterval, 0 from maxInterval.
struct TapBands {
    double minInterval = 100;
    double midInterval = 200;
    double maxInterval = 400;
};

// The Hand speed (0 to 0.5) of a tap that comes `interval` ms after that hand's previous tap.
double handSpeed(double interval, const TapBands& bands);

enum class Hand { Right, Left };

// The hand a tap belongs to: right when its x exceeds half the content width.
Hand handOf(double x, double contentWidth = 480);

// Up to ten samples in a fixed array, oldest first: read like a standard container, compared with any range of
// samples.
class TapSamples {
public:
    static constexpr std::size_t kCapacity = 10;
    using value_type = double;
    using iterator = const double*;
    using const_iterator = const double*;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const double* begin() const { return values_.data(); }
    const double* end() const { return values_.data() + size_; }
    const double& front() const { return values_[0]; }
    const double& back() const { return values_[size_ - 1]; }
    const double& operator[](std::size_t i) const { return values_[i]; }

    // Appends a sample; when all ten places are taken, the oldest goes first.
    void push(double sample);
    // Drops the oldest sample, if any.
    void dropOldest();

    // Equal when the same samples stand in the same order.
    friend bool operator==(const TapSamples& a, const TapSamples& b) { return std::ranges::equal(a, b); }
    // Equal to any range of the same samples in the same order.
    template <std::ranges::input_range R>
        requires(!std::same_as<std::remove_cvref_t<R>, TapSamples>)
    friend bool operator==(const TapSamples& a, const R& b) {
        return std::ranges::equal(a, b);
    }

private:
    std::array<double, kCapacity> values_{};
    std::size_t size_ = 0;
};

// The recent power samples, oldest first, at most ten.
class TapHistory {
public:
    static constexpr std::size_t kLength = TapSamples::kCapacity;

    TapHistory() = default;
    explicit TapHistory(const std::vector<double>& start);

    // A tap's sample: replaces the oldest entry (if any), so a tap never changes the length.
    void addTap(double sample);
    // An idle tick's sample: drops the oldest only when the list is full, so it can lengthen the list.
    void addIdle(double sample);
    // The recency-weighted mean (newest weight 1, each older one half the next); 0 when empty.
    double power() const;

    const TapSamples& entries() const { return entries_; }

private:
    TapSamples entries_;
};

// The rules one scene applies to its taps.
struct TapRules {
    TapBands bands;
    double idleSample = 0;
    // Whether an idle tick sets the resting hand's speed to 0 (the two-player race keeps it).
    bool idleClearsHand = true;
};

// The taps of both hands of one runner: last-tap times, Hand speeds (kept in the runner's fields),
// the Tap history and each hand's idle timer ("zeroIntervalTimerRight", "zeroIntervalTimerLeft").
class TapInput {
public:
    // Timer callbacks are guarded by `lifetime`, the owning scene's.
    TapInput(shell::TransitionManager& timers, const pf::Lifetime& lifetime, TapRules rules,
             const std::vector<double>& startHistory, double lastTapTime = 0);
    TapInput(const TapInput&) = delete;
    TapInput& operator=(const TapInput&) = delete;
    ~TapInput();

    // Binds the runner's Hand speed fields, which taps and idle ticks write.
    void bindHands(double& rspeed, double& lspeed);

    // The start tap: both hands' last-tap times become its time stamp.
    void startTap(double time);
    // A tap of one hand: re-arms its idle timer, sets its Hand speed and records both hands' sum.
    void tap(Hand hand, double time);
    // The idle tick of a resting hand: records the idle sample and arms the hand's idle timer again.
    void setNextInterval(Hand hand);
    // Arms a hand's idle timer for maxInterval ms, replacing the one pending.
    void armIdleTimer(Hand hand);
    void armIdleTimers();
    // Cancels both idle timers.
    void stopIdleTimers();

    double power() const { return history_.power(); }
    TapHistory& history() { return history_; }
    const TapHistory& history() const { return history_; }
    const TapRules& rules() const { return rules_; }
    double lastTapTime(Hand hand) const { return lastTap_[index(hand)]; }
    bool idleTimerPending(Hand hand) const;

private:
    static int index(Hand hand) { return hand == Hand::Right ? 0 : 1; }
    double& speedOf(Hand hand) { return hand == Hand::Right ? *rspeed_ : *lspeed_; }

    shell::TransitionManager& timers_;
    const pf::Lifetime& lifetime_;
    TapRules rules_;
    TapHistory history_;
    double lastTap_[2];
    shell::TimerPtr idle_[2];
    double ownRight_ = 0;
    double ownLeft_ = 0;
    double* rspeed_ = &ownRight_;
    double* lspeed_ = &ownLeft_;
};

}  // namespace disciplines
