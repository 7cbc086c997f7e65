/*
 * Turns the time between a hand's taps into a speed and keeps recent sums of both hands, whose
 * weighted mean is the tap power. Each tap re-arms its hand's idle timer; when that runs out, an
 * idle sample goes into the same history and the timer is armed again. A steady tapper thus holds
 * the power up, while a resting hand pulls it towards the idle sample.
 */
#include "disciplines/tapInput.h"

namespace disciplines {

double handSpeed(double interval, const TapBands& bands) {
    // Faster taps gain nothing: 60 ms counts as 100 and gives 0.5. With the default bands 150 ms
    // gives 0.35 + 0.15 * 50 / 100 = 0.425, 300 ms gives 0.35 * 100 / 200 = 0.175, and both slopes
    // meet at 0.35.
    if (interval < bands.minInterval) interval = bands.minInterval;
    if (interval < bands.midInterval) {
        return 0.35 + 0.15 * (bands.midInterval - interval) / (bands.midInterval - bands.minInterval);
    }
    if (interval < bands.maxInterval) {
        return 0.35 * (bands.maxInterval - interval) / (bands.maxInterval - bands.midInterval);
    }
    return 0;
}

namespace {

// The name of a hand's idle timer.
std::string_view idleTimerName(Hand hand) {
    return hand == Hand::Right ? "zeroIntervalTimerRight" : "zeroIntervalTimerLeft";
}

}  // namespace

// A tap exactly on the middle, x 240 of 480, counts as left.
Hand handOf(double x, double contentWidth) { return x > contentWidth / 2 ? Hand::Right : Hand::Left; }

void TapSamples::push(double sample) {
    if (size_ == kCapacity) dropOldest();
    values_[size_++] = sample;
}

void TapSamples::dropOldest() {
    if (size_ == 0) return;
    std::copy(values_.begin() + 1, values_.begin() + static_cast<std::ptrdiff_t>(size_), values_.begin());
    --size_;
}

// A history starting with the given entries (the last ten of them).
TapHistory::TapHistory(const std::vector<double>& start) {
    // addIdle lets the list grow; addTap would replace the entry before it and leave a single
    // sample.
    for (double sample : start) addIdle(sample);
}

void TapHistory::addTap(double sample) {
    entries_.dropOldest();
    entries_.push(sample);
}

void TapHistory::addIdle(double sample) {
    entries_.push(sample);
}

// Dividing by the weights used keeps short lists comparable with full ones. For 0.4, 0.8, 1.0,
// oldest first, it is (1.0 + 0.4 + 0.1) / 1.75, about 0.86.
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

TapInput::TapInput(shell::TransitionManager& timers, const pf::Lifetime& lifetime, TapRules rules,
                   const std::vector<double>& startHistory, double lastTapTime)
    : timers_(timers), lifetime_(lifetime), rules_(rules), history_(startHistory),
      lastTap_{lastTapTime, lastTapTime} {
    for (const Hand hand : {Hand::Right, Hand::Left}) timers_.keepName(idleTimerName(hand));
}

// No idle tick outlives the input it feeds.
TapInput::~TapInput() { stopIdleTimers(); }

// The addresses are kept, so both fields must outlive this input or be bound anew.
void TapInput::bindHands(double& rspeed, double& lspeed) {
    rspeed_ = &rspeed;
    lspeed_ = &lspeed;
}

// The first race tap is measured from here: a start at 5000 and a tap at 5150 give an interval of
// 150 ms.
void TapInput::startTap(double time) {
    lastTap_[0] = time;
    lastTap_[1] = time;
}

void TapInput::tap(Hand hand, double time) {
    armIdleTimer(hand);
    const double interval = time - lastTap_[index(hand)];
    lastTap_[index(hand)] = time;
    speedOf(hand) = handSpeed(interval, rules_.bands);
    // The sample adds the other hand's latest speed, so two hands at 0.5 record 1.0.
    history_.addTap(*rspeed_ + *lspeed_);
}

void TapInput::setNextInterval(Hand hand) {
    history_.addIdle(rules_.idleSample);
    if (rules_.idleClearsHand) speedOf(hand) = 0;
    armIdleTimer(hand);
}

void TapInput::armIdleTimer(Hand hand) {
    auto& slot = idle_[index(hand)];
    if (slot) slot->cancel();
    // The expiring handle is forgotten, not cancelled, so its callback is never cleared while it runs.
    auto expire = [this, hand](const pf::TimerEvent&) {
        idle_[index(hand)].reset();
        setNextInterval(hand);
    };
    // The timer fires once; the repetition comes from setNextInterval arming the next one.
    slot = timers_.newTimer(rules_.bands.maxInterval, lifetime_.guard(expire), 1, idleTimerName(hand));
}

// Arms both idle timers.
void TapInput::armIdleTimers() {
    armIdleTimer(Hand::Right);
    armIdleTimer(Hand::Left);
}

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
