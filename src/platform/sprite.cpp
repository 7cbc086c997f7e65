/*
 * Plays a sequence of sheet frames by the clock and reports what happened as events. The
 * constructors first fit the sequence to the sheet, so the stepping code can divide by its count
 * and index frames without further checks. play(), pause() and setFrame() only change state;
 * step() does the advancing, working out from the elapsed time how many frame boundaries have
 * passed. It collects events in a list instead of calling listeners, and dispatchSprite() delivers
 * them one by one.
 */
#include "platform/sprite.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

// Slack for comparing frame times, which are computed in doubles.
constexpr double kTimeEpsilon = 1e-6;
// One display frame in ms, the frame length of a sequence without a time.
constexpr double kDisplayFrameMs = 1000.0 / 30.0;

}  // namespace

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<const ImageSheet> sheet, Sequence sequence) {
    // Uses plain new because the constructor is protected, out of reach of std::make_shared.
    return std::shared_ptr<Sprite>(new Sprite(std::move(sheet), std::move(sequence)));
}

namespace {

// A sprite in recycled memory, made here, where the constructor is within reach.
struct RecycledSprite final : Sprite {
    RecycledSprite(std::shared_ptr<const ImageSheet> sheet, std::shared_ptr<const Sequence> sequence)
        : Sprite(std::move(sheet), std::move(sequence)) {}
};

}  // namespace

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<const ImageSheet> sheet,
                                       std::shared_ptr<const Sequence> sequence,
                                       const std::shared_ptr<BlockRecycler>& memory) {
    return std::allocate_shared<RecycledSprite>(RecyclingAllocator<RecycledSprite>(memory), std::move(sheet),
                                                std::move(sequence));
}

void Sprite::warmUp(const std::shared_ptr<BlockRecycler>& memory, std::size_t count) {
    const auto sheet = std::make_shared<const ImageSheet>();
    // All the sprites are kept alive together until the end, so each one needs a block of its own;
    // made and dropped in turn, they could share a single block.
    std::vector<SpritePtr> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i) made.push_back(create(sheet, nullptr, memory));
}

Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, Sequence sequence)
    : sheet_(sheet ? std::move(sheet) : std::make_shared<const ImageSheet>()), ownSequence_(std::move(sequence)) {
    keepWithinSheet(ownSequence_.start, ownSequence_.count, ownSequence_.loopCount);
}

Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, std::shared_ptr<const Sequence> sequence)
    : sheet_(sheet ? std::move(sheet) : std::make_shared<const ImageSheet>()) {
    if (!sequence) {
        keepWithinSheet(ownSequence_.start, ownSequence_.count, ownSequence_.loopCount);
        return;
    }
    // Works on copies, because the shared sequence is const and other sprites may be playing it.
    int start = sequence->start, count = sequence->count, loopCount = sequence->loopCount;
    keepWithinSheet(start, count, loopCount);
    if (start == sequence->start && count == sequence->count && loopCount == sequence->loopCount) {
        sharedSequence_ = std::move(sequence);
        // The raw pointer stays valid because sharedSequence_ keeps the sequence alive as long as
        // the sprite.
        sequence_ = sharedSequence_.get();
        return;
    }
    ownSequence_ = *sequence;
    ownSequence_.start = start;
    ownSequence_.count = count;
    ownSequence_.loopCount = loopCount;
}

void Sprite::keepWithinSheet(int& start, int& count, int& loopCount) const {
    const int available = static_cast<int>(sheet_->frames.size());
    // With 10 frames, start 8 and count 5 become start 8 and count 3. An empty sheet still gives
    // start 1 and count 1, so count is never zero, and currentFrame() returns null.
    start = std::clamp(start, 1, std::max(available, 1));
    count = std::clamp(count, 1, std::max(available - start + 1, 1));
    loopCount = std::max(loopCount, 0);
}

double Sprite::frameLength() const {
    if (sequence_->time && *sequence_->time > 0) return *sequence_->time / sequence_->count;
    return kDisplayFrameMs;
}

double Sprite::width() const {
    const Frame* f = currentFrame();
    return f ? f->spriteSourceSize.width : 0;
}

double Sprite::height() const {
    const Frame* f = currentFrame();
    return f ? f->spriteSourceSize.height : 0;
}

void Sprite::play() {
    if (playing_) return;
    playing_ = true;
    beganPending_ = true;
}

void Sprite::pause() {
    playing_ = false;
    beganPending_ = false;
}

void Sprite::setFrame(int n) {
    frame_ = std::clamp(n, 1, sequence_->count);
    // Frames shown count from zero: setFrame(3) leaves 2, from which the next play() works out
    // frame 3 again. Passes already played are forgotten, so a looping sequence gets its full
    // number of passes counted from here.
    framesShown_ = frame_ - 1;
    playing_ = false;
    beganPending_ = false;
    ended_ = false;
}

const Frame* Sprite::currentFrame() const {
    // Both numbers are 1-based: start 4 and frame 2 give index 4, the sheet's fifth frame.
    const std::size_t index = static_cast<std::size_t>(sequence_->start - 1 + frame_ - 1);
    if (index >= sheet_->frames.size()) return nullptr;
    return &sheet_->frames[index];
}

ListenerId Sprite::addSpriteListener(SpriteListener listener) {
    if (isRemoved() || !listener) return 0;
    return spriteListeners_.add(std::move(listener));
}

void Sprite::step(double now, std::vector<SpriteEvent>& out) {
    if (!playing_ || isRemoved()) return;
    const double d = frameLength();
    const int count = sequence_->count;
    if (beganPending_) {
        beganPending_ = false;
        if (ended_) {
            ended_ = false;
            framesShown_ = 0;
        }
        frame_ = framesShown_ % count + 1;
        // Dates the start back by the frames already shown, so a resumed run goes on as if never
        // stopped. With 5 frames shown and a count of 4, it resumes on frame 2 and the start lies
        // 5 frame lengths ago.
        startTime_ = now - framesShown_ * d;
        out.push_back(SpriteEvent{SpritePhase::Began, frame_, this});
        return;
    }
    // The slack keeps a boundary hit exactly from being rounded down to the frame before.
    const auto reached = static_cast<long long>(std::floor((now - startTime_ + kTimeEpsilon) / d));
    const long long total = static_cast<long long>(sequence_->loopCount) * count;
    const bool ends = sequence_->loopCount > 0 && reached >= total;
    // With 4 frames and 2 passes the total is 8. If 9 boundaries have passed, the loop stops at 7,
    // the last frame of the second pass, and "ended" follows.
    const long long last = ends ? total - 1 : reached;
    for (long long i = framesShown_ + 1; i <= last; ++i) {
        frame_ = static_cast<int>(i % count) + 1;
        out.push_back(SpriteEvent{SpritePhase::Next, frame_, this});
    }
    // Never goes back, even if the given time is earlier than in the last step.
    framesShown_ = static_cast<int>(std::max<long long>(framesShown_, last));
    if (ends) {
        playing_ = false;
        ended_ = true;
        frame_ = count;
        out.push_back(SpriteEvent{SpritePhase::Ended, frame_, this});
    }
}

void Sprite::dispatchSprite(const SpriteEvent& event) {
    // Events are gathered before they are delivered, so a listener of an earlier one may have
    // removed the sprite by now.
    if (isRemoved()) return;
    spriteListeners_.dispatch([&event](SpriteListener& listener) {
        listener(event);
        return false;
    });
}

void Sprite::dropListeners() {
    DisplayObject::dropListeners();
    spriteListeners_.clear();
}

}  // namespace pf
