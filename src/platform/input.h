#pragma once
// Touch input: the touches queued for the next frame and their dispatch through the display list.

#include <vector>

#include "platform/displayObject.h"
#include "platform/group.h"
#include "platform/listeners.h"
#include "platform/touchRoute.h"
#include "platform/types.h"

namespace pf {

// Touches queued by the backend, delivered in arrival order at the start of a frame. Dispatch hit-tests
// visible objects top-down; objects without a listener let the touch through; a listener that returns
// true stops the touch; a group's listener hears touches that hit any of its children, after them; the
// runtime touch listeners come last.
class Input {
public:
    // Keeps room for the touches and fingers of a frame, so that a frame needs no new memory.
    Input();
    // Queues a touch (content coordinates, its own time stamp) for the next frame.
    void queue(const TouchEvent& touch);
    // The frame's input phase: every touch queued before it, in arrival order, through the tree of stage.
    void deliverQueued(Group& stage);
    // Adds a listener of touches that no object took.
    ListenerId addRuntimeListener(DisplayObject::TouchListener listener);
    // Takes every runtime touch listener out.
    void clearRuntimeListeners();

private:
    struct TouchStart {
        int id = 0;
        double x = 0;
        double y = 0;
    };
    using TouchListeners = ListenerList<DisplayObject::TouchListener>;
    // One touch listener of an object that hears the touch being dispatched; the object's list is held
    // while the touch is dispatched, so the listener stays where it is.
    struct Hearing {
        DisplayPtr object;
        TouchListeners::Entry* listener = nullptr;
    };
    // Holds the lists of the hearers and the runtime listeners while a touch is dispatched, and lets go of
    // them and of the hearers when it ends, even if a listener throws.
    class HearingScope {
    public:
        // Starts a dispatch over the (empty) scratch lists of an input.
        explicit HearingScope(Input& input) : input_(input) {}
        // Releases the lists held and empties the scratch lists.
        ~HearingScope();
        HearingScope(const HearingScope&) = delete;
        HearingScope& operator=(const HearingScope&) = delete;

    private:
        Input& input_;
    };
    // Hit-tests one touch and hands it to the objects under it, their parents and the runtime listeners.
    void dispatch(Group& stage, TouchEvent& touch);

    TouchListeners runtimeTouch_;
    std::vector<TouchEvent> queued_;
    std::vector<TouchStart> touchStarts_;  // of the fingers down now
    // Kept from frame to frame, so that a frame needs no new memory.
    std::vector<TouchEvent> inputScratch_;
    TouchRoute touchRoute_;
    std::vector<Hearing> hearingScratch_;
    std::vector<TouchListeners::Entry*> runtimeScratch_;
    bool runtimeHeld_ = false;  // the runtime listeners are held by the dispatch running
};

}  // namespace pf
