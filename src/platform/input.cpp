/*
 * Gathers touches as they arrive and, when a frame asks for them, sends each through the display
 * tree and then to the runtime listeners until one returns true. Dispatch first notes where the
 * finger went down, then collects and holds every listener before calling the first, so listeners
 * may change the tree or the lists meanwhile.
 */
#include "platform/input.h"

#include <algorithm>
#include <utility>

namespace pf {

namespace {

// Touches of one frame and fingers down at once that the input keeps room for from the start.
constexpr std::size_t kTouchesKept = 64;
constexpr std::size_t kFingersKept = 16;
// Listeners that hear one touch that the input keeps room for from the start.
constexpr std::size_t kHearingsKept = 32;

}  // namespace

Input::Input() {
    queued_.reserve(kTouchesKept);
    inputScratch_.reserve(kTouchesKept);
    touchStarts_.reserve(kFingersKept);
    hearingScratch_.reserve(kHearingsKept);
    runtimeScratch_.reserve(kHearingsKept);
}

Input::HearingScope::~HearingScope() {
    // An object with three listeners was held three times, so it is released three times, before
    // clearing drops what may be its last owner.
    for (const Hearing& hearing : input_.hearingScratch_) hearing.object->touchListeners_.release();
    input_.hearingScratch_.clear();
    input_.runtimeScratch_.clear();
    if (std::exchange(input_.runtimeHeld_, false)) input_.runtimeTouch_.release();
}

void Input::queue(const TouchEvent& touch) { queued_.push_back(touch); }

void Input::deliverQueued(Group& stage) {
    inputScratch_.clear();
    // Swapping first means a touch queued by a listener waits for the next delivery instead of
    // growing the vector being walked.
    inputScratch_.swap(queued_);
    for (auto& touch : inputScratch_) dispatch(stage, touch);
    inputScratch_.clear();
}

ListenerId Input::addRuntimeListener(DisplayObject::TouchListener listener) {
    return runtimeTouch_.add(std::move(listener));
}

void Input::clearRuntimeListeners() { runtimeTouch_.clear(); }

void Input::dispatch(Group& stage, TouchEvent& touch) {
    auto start = std::find_if(touchStarts_.begin(), touchStarts_.end(),
                              [&touch](const TouchStart& s) { return s.id == touch.id; });
    if (touch.phase == TouchPhase::Began) {
        // A second Began for an id already down reuses its entry.
        if (start == touchStarts_.end()) start = touchStarts_.insert(start, TouchStart{touch.id});
        start->x = touch.x;
        start->y = touch.y;
    }
    const bool known = start != touchStarts_.end();
    // Down at x 10, moved to 50: xStart stays 10. Without a Began, the touch's own position
    // serves.
    touch.xStart = known ? start->x : touch.x;
    touch.yStart = known ? start->y : touch.y;
    if (known && (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled)) {
        // Forgotten before listeners run, since one may end the dispatch early.
        touchStarts_.erase(start);
    }

    // Everyone who hears this touch, in order, with the listeners they have now.
    const HearingScope scope(*this);
    touchRoute_.find(stage, touch.x, touch.y);
    for (DisplayObject* hearer : touchRoute_.hearers()) {
        const DisplayPtr object = hearer->shared_from_this();
        hearer->touchListeners_.forEachActive([this, &object](TouchListeners::Entry& listener) {
            hearingScratch_.push_back(Hearing{object, &listener});
            object->touchListeners_.hold();
        });
    }
    runtimeTouch_.hold();
    runtimeHeld_ = true;
    runtimeTouch_.forEachActive([this](TouchListeners::Entry& listener) { runtimeScratch_.push_back(&listener); });

    for (const auto& [object, listener] : hearingScratch_) {
        // An earlier listener may have deactivated this one or removed its object.
        if (!listener->active || object->isRemoved()) continue;
        touch.target = object.get();
        if (listener->fn(touch)) return;
    }
    touch.target = nullptr;
    for (TouchListeners::Entry* listener : runtimeScratch_) {
        if (listener->active && listener->fn(touch)) return;
    }
}

}  // namespace pf
