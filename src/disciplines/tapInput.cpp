#include "disciplines/tapInput.h"

namespace disciplines {

// The Hand speed (0 to 0.5) of a tap that comes `interval` ms after that hand's previous tap.
double handSpeed(double interval, const TapBands& bands) {
    if (interval < bands.minInterval) interval = bands.minInterval;
    if (interval < bands.midInterval) {
        return 0.35 + 0.15 * (bands.midInterval - interval) / (bands.midInterval - bands.minInterval);
    }
    if (interval < bands.maxInterval) {
        return 0.35 * (bands.maxInterval - interval) / (bands.maxInterval - bands.midInterval);
    }
    return 0;
}

// The hand a tap belongs to: right when its x exceeds half the content width.
Hand handOf(double x, double contentWidth) { return x > contentWidth / 2 ? Hand::Right : Hand::Left; }

// Appends a sample, the oldest going first when all places are taken.
void TapSamples::push(double sample) {
    if (size_ == kCapacity) dropOldest();
    values_[size_++] = sample;
}

// Drops the oldest sample: the others move one place towards the front.
void TapSamples::dropOldest() {
    if (size_ == 0) return;
    std::copy(values_.begin() + 1, values_.begin() + static_cast<std::ptrdiff_t>(size_), values_.begin());
    --size_;
}

// A history starting with the given entries (the last ten of them).
TapHistory::TapHistory(const std::vector<double>& start) {
    for (double sample : start) addIdle(sample);
}

// A tap's sample replaces the oldest entry.
void TapHistory::addTap(double sample) {
    entries_.dropOldest();
    entries_.push(sample);
}

// An idle sample lengthens a short list and replaces the oldest entry of a full one.
void TapHistory::addIdle(double sample) {
    entries_.push(sample);
}

// The recency-weighted mean of the entries; 0 when there are none.
double TapHistory::power() const {
    double sum = 0;
    double weights = 0;
    double weight = 1;
    const auto oldest = std::make_reverse_iterator(entries_.begin());
    for (auto it = std::make_reverse_iterator(entries_.end()); it != oldest; ++it) {
        sum += *it * weight;
        weights += weight;
        weight /= 2;
    }
    return weights > 0 ? sum / weights : 0;
}

// Starts with both hands at rest on the given history and last-tap time.
TapInput::TapInput(shell::TransitionManager& timers, const pf::Lifetime& lifetime, TapRules rules,
                   const std::vector<double>& startHistory, double lastTapTime)
    : timers_(timers), lifetime_(lifetime), rules_(rules), history_(startHistory),
      lastTap_{lastTapTime, lastTapTime} {}

// No idle tick outlives the input it feeds.
TapInput::~TapInput() { stopIdleTimers(); }

// Binds the runner's Hand speed fields, which taps and idle ticks write.
void TapInput::bindHands(double& rspeed, double& lspeed) {
    rspeed_ = &rspeed;
    lspeed_ = &lspeed;
}

// The start tap: both hands count their next tap from it.
void TapInput::startTap(double time) {
    lastTap_[0] = time;
    lastTap_[1] = time;
}

// A tap of one hand: its idle timer starts again, its Hand speed follows the interval, the sum is recorded.
void TapInput::tap(Hand hand, double time) {
    armIdleTimer(hand);
    const double interval = time - lastTap_[index(hand)];
    lastTap_[index(hand)] = time;
    speedOf(hand) = handSpeed(interval, rules_.bands);
    history_.addTap(*rspeed_ + *lspeed_);
}

// The idle tick of a resting hand.
void TapInput::setNextInterval(Hand hand) {
    history_.addIdle(rules_.idleSample);
    if (rules_.idleClearsHand) speedOf(hand) = 0;
    armIdleTimer(hand);
}

// Arms a hand's idle timer, replacing the pending one.
void TapInput::armIdleTimer(Hand hand) {
    auto& slot = idle_[index(hand)];
    if (slot) slot->cancel();
    // The expiring handle is forgotten, not cancelled, so its callback is never cleared while it runs.
    auto expire = [this, hand](const pf::TimerEvent&) {
        idle_[index(hand)].reset();
        setNextInterval(hand);
    };
    slot = timers_.newTimer(rules_.bands.maxInterval, lifetime_.guard(expire), 1,
                            hand == Hand::Right ? "zeroIntervalTimerRight" : "zeroIntervalTimerLeft");
}

// Arms both idle timers.
void TapInput::armIdleTimers() {
    armIdleTimer(Hand::Right);
    armIdleTimer(Hand::Left);
}

// Cancels both idle timers.
void TapInput::stopIdleTimers() {
    for (auto& slot : idle_) {
        if (slot) slot->cancel();
        slot.reset();
    }
}

// Whether a hand's idle timer is armed and has not yet ticked.
bool TapInput::idleTimerPending(Hand hand) const {
    const auto& slot = idle_[index(hand)];
    return slot && !slot->shouldRemove;
}

}  // namespace disciplines
