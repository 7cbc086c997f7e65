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
    // One touch listener of an object that hears the touch being dispatched.
    struct Hearing {
        DisplayPtr object;
        ListenerList<DisplayObject::TouchListener>::EntryPtr listener;
    };
    // Hit-tests one touch and hands it to the objects under it, their parents and the runtime listeners.
    void dispatch(Group& stage, TouchEvent& touch);

    ListenerList<DisplayObject::TouchListener> runtimeTouch_;
    std::vector<TouchEvent> queued_;
    std::vector<TouchStart> touchStarts_;  // of the fingers down now
    // Kept from frame to frame, so that a frame needs no new memory.
    std::vector<TouchEvent> inputScratch_;
    TouchRoute touchRoute_;
    std::vector<Hearing> hearingScratch_;
    std::vector<ListenerList<DisplayObject::TouchListener>::EntryPtr> runtimeScratch_;
};

}  // namespace pf
