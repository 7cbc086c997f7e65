#pragma once
// The base of everything on the display list: position, scale, turn, alpha, visibility, a mask, and the
// touch listeners that touches reach.
//
// Objects are shared: a group owns its children, callers keep handles. A removed object stays a valid,
// inert handle: its fields can still be read and written, but it is drawn nowhere, hears nothing and
// cannot be inserted again, so a late tween or listener never touches freed memory.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/affine.h"
#include "platform/inlineFunction.h"
#include "platform/listeners.h"
#include "platform/types.h"

namespace pf {

class Group;

// An image mask laid over an object: white shows, black hides; position and scale in the object's units.
struct Mask {
    std::string file{};
    double x = 0;
    double y = 0;
    double xScale = 1;
    double yScale = 1;
};

enum class DisplayKind { Group, Image, Rect, Text, Sprite };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    using TouchListener = InlineFunction<bool(TouchEvent&), 64>;

    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Position of the reference point in the parent's units.
    double x = 0;
    double y = 0;
    double alpha = 1;
    double xScale = 1;
    double yScale = 1;
    double rotation = 0;  // degrees, clockwise
    bool isVisible = true;
    bool isHitTestable = false;  // hit even while invisible or at alpha 0
    // Reference point in the object's own unscaled units, measured from the centre of its box
    // (for a group, from its origin). (0, 0) for every new object.
    double xReference = 0;
    double yReference = 0;
    std::optional<Mask> mask;

    // What kind of object this is.
    virtual DisplayKind kind() const = 0;
    // Width of the object's own box in its own units; a group's is the extent of its children.
    virtual double width() const = 0;
    // Height of the object's own box, as width().
    virtual double height() const = 0;

    // Places the reference point on the top-left corner of the box (buttons laid out by their corner).
    void setReferenceTopLeft();

    Group* parent() const { return parent_; }
    bool isRemoved() const { return removed_; }
    // Takes the object out of the display for good: detaches it from the parent and drops every listener,
    // of this object and of everything inside it.
    void removeSelf();

    // Adds a touch listener; a removed object takes none.
    ListenerId addTouchListener(TouchListener listener);
    // Removes a touch listener by id.
    void removeTouchListener(ListenerId id);
    // Whether any touch listener is attached.
    bool hasTouchListener() const;
    // Calls the listeners in the order they were added; true as soon as one returns true.
    bool dispatchTouch(TouchEvent& event);

    // Transform from this object's own units to content points (through all its parents).
    Affine contentTransform() const;
    // Visible on screen: itself and every parent visible with alpha above 0, and not removed.
    bool isShown() const;

    // Lays an image mask over the object, at its centre and unscaled.
    void setMask(const std::string& file) { mask = Mask{file}; }

protected:
    DisplayObject() = default;
    // Marks this object (and a group's children) removed and drops listeners; no detaching.
    virtual void markRemoved();
    // Drops every listener (a group's: of everything inside it too).
    virtual void dropListeners();
    // The box in the object's own units (a leaf's is centred on 0, 0; a group's holds its children).
    virtual void localBounds(double& minX, double& minY, double& maxX, double& maxY) const;
    // Translation, rotation and scale of the object about its reference point, in its parent's units.
    Affine localTransform() const;

private:
    friend class Group;
    friend class Input;
    friend class TouchRoute;
    // Adds delta to the count of objects with touch listeners in this object's tree and its parents', and
    // keeps each parent's list of listening children right.
    void countListening(int delta);
    Group* parent_ = nullptr;
    std::size_t index_ = 0;  // position among the parent's children
    int listening_ = 0;      // objects with touch listeners in this object's tree, itself included
    bool removed_ = false;
    ListenerList<TouchListener> touchListeners_;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;

}  // namespace pf
