#pragma once
// The display list: groups, images, rectangles, text and sprites, with the listeners that touches reach.
//
// Objects are shared: a group owns its children, callers keep handles. A removed object stays a valid,
// inert handle: its fields can still be read and written, but it is drawn nowhere, hears nothing and
// cannot be inserted again, so a late tween or listener never touches freed memory.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/listeners.h"
#include "platform/types.h"

namespace pf {

class Group;
class Platform;

using ListenerId = std::uint64_t;

// A 2x3 affine transform: content = [a c tx; b d ty] * local.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine operator*(const Affine& rhs) const;
    void apply(double x, double y, double& outX, double& outY) const;
    Affine inverse() const;
};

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
    using TouchListener = std::function<bool(TouchEvent&)>;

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

    virtual DisplayKind kind() const = 0;
    // Size of the object's own box in its own units; a group's is the extent of its children.
    virtual double width() const = 0;
    virtual double height() const = 0;

    // Places the reference point on the top-left corner of the box (buttons laid out by their corner).
    void setReferenceTopLeft();

    Group* parent() const { return parent_; }
    bool isRemoved() const { return removed_; }
    // Detaches from the parent and drops every listener, of this object and of everything inside it.
    void removeSelf();

    ListenerId addTouchListener(TouchListener listener);
    void removeTouchListener(ListenerId id);
    bool hasTouchListener() const;
    // Calls the listeners in the order they were added; true as soon as one returns true.
    bool dispatchTouch(TouchEvent& event);

    // Transform from this object's own units to content points (through all its parents).
    Affine contentTransform() const;
    // Whether the content point lies in the object's own box (groups: never; their children are tested).
    virtual bool containsContentPoint(double cx, double cy) const;
    // Visible on screen: itself and every parent visible with alpha above 0, and not removed.
    bool isShown() const;

    void setMask(const std::string& file) { mask = Mask{file}; }

protected:
    DisplayObject() = default;
    // Marks this object (and a group's children) removed and drops listeners; no detaching.
    virtual void markRemoved();
    virtual void dropListeners();
    // The box in the object's own units (a leaf's is centred on 0, 0; a group's holds its children).
    virtual void localBounds(double& minX, double& minY, double& maxX, double& maxY) const;
    // Transform from this object's own units to its parent's.
    Affine localTransform() const;

private:
    friend class Group;
    friend class Platform;
    friend class TouchRoute;
    // Adds delta to the count of objects with touch listeners in this object's tree and its parents'.
    void countListening(int delta);
    Group* parent_ = nullptr;
    std::size_t index_ = 0;  // position among the parent's children
    int listening_ = 0;      // objects with touch listeners in this object's tree, itself included
    bool removed_ = false;
    ListenerList<TouchListener> touchListeners_;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
public:
    static std::shared_ptr<Group> create();

    DisplayKind kind() const override { return DisplayKind::Group; }
    double width() const override;
    double height() const override;

    // Inserts on top; an object that already has a parent moves here. Removed objects, and a group
    // that holds this one (a loop), are refused.
    void insert(const DisplayPtr& child);
    // Inserts at a 0-based index (clamped), drawing order bottom to top.
    void insert(int index, const DisplayPtr& child);
    // Takes a child out without removing it (it can be inserted elsewhere); the caller keeps it alive.
    void detach(DisplayObject* child);
    int numChildren() const { return static_cast<int>(children_.size() - holes_); }
    DisplayPtr child(int index) const;
    const std::vector<DisplayPtr>& children() const;

    ~Group() override;

protected:
    Group() = default;
    void markRemoved() override;
    void dropListeners() override;
    void localBounds(double& minX, double& minY, double& maxX, double& maxY) const override;

private:
    friend class DisplayObject;
    friend class TouchRoute;
    // Gives the children from position `from` on their positions again.
    void renumber(std::size_t from) const;
    // Closes the holes that detached children left, so that positions are drawing indices again.
    void closeHoles() const;
    // Notes that a child's tree holds touch listeners now, or no longer.
    void keepListening(DisplayObject* child);
    void forgetListening(DisplayObject* child);
    // Bottom to top. A detached child leaves a hole (null) until the holes are closed, which happens when
    // they are many or the children are read, so taking children out one by one costs no shifting.
    mutable std::vector<DisplayPtr> children_;
    mutable std::size_t holes_ = 0;
    mutable std::size_t leadingHoles_ = 0;  // holes before the bottom child
    std::vector<DisplayObject*> listeningChildren_;  // the children whose trees hold touch listeners, bottom to top
};

using GroupPtr = std::shared_ptr<Group>;

// Who hears a touch: the objects with touch listeners, in the order they hear it. A touch goes to every
// leaf under the point, top-most first, and from each leaf up through its parents; every object hears it
// once, at its first turn. Only trees that hold listeners are visited, and inside a listening group that
// has not heard the touch yet its other children are tested until one is hit. A route is kept between
// touches so that finding one needs no new memory.
class TouchRoute {
public:
    // Finds the hearers of a touch at content point (x, y) in the tree of root.
    void find(Group& root, double x, double y);
    const std::vector<DisplayObject*>& hearers() const { return hearers_; }

private:
    // A group on the way down from the root, with its transform to content points.
    struct Level {
        Group* group;
        Affine transform;
        bool shown;
        int listeningDown;  // groups with listeners from the root down to this one
    };
    // Walks the children of the deepest level.
    void visit();
    // Tests one child of the deepest level, and walks it when it is a group.
    void consider(DisplayObject& child);
    // Whether any leaf of an object's tree lies under the point.
    bool anyHit(const DisplayObject& object, const Affine& parent, bool parentShown) const;
    // Whether a leaf can take a touch and lies under the point.
    bool hits(const DisplayObject& leaf, const Affine& parent, bool parentShown) const;
    // A leaf under the deepest level was hit: it and the levels that have not heard yet hear it.
    void heard(DisplayObject* leaf);
    // Groups with listeners on the way down that have not heard the touch yet.
    int waiting() const;

    double x_ = 0;
    double y_ = 0;
    std::vector<Level> path_;
    std::size_t heardDown_ = 0;  // path_[0, heardDown_) lies over an earlier hit
    std::vector<DisplayObject*> hearers_;
};

// A picture file shown at a logical size; its " (960x640)" twin is used on dense screens.
class Image : public DisplayObject {
public:
    static std::shared_ptr<Image> create(std::string file, double width, double height);

    DisplayKind kind() const override { return DisplayKind::Image; }
    double width() const override { return width_; }
    double height() const override { return height_; }
    const std::string& file() const { return file_; }

protected:
    Image(std::string file, double width, double height);

private:
    std::string file_;
    double width_;
    double height_;
};

class Rect : public DisplayObject {
public:
    static std::shared_ptr<Rect> create(double width, double height);

    DisplayKind kind() const override { return DisplayKind::Rect; }
    double width() const override { return width_; }
    double height() const override { return height_; }
    void setSize(double w, double h) { width_ = w; height_ = h; }

    Color fill{255, 255, 255, 1.0};
    Color stroke{0, 0, 0, 0.0};
    double strokeWidth = 0;

protected:
    Rect(double width, double height);

private:
    double width_;
    double height_;
};

// Measures a text's box; the backend provides it (the headless one estimates from the font size).
using TextMeasure = std::function<void(const std::string& text, const std::string& font, double size,
                                       double wrapWidth, double& outWidth, double& outHeight)>;

// The estimate used without a font: 0.6 x size per character, wrapped to the wrap width when one is
// given, 1.2 x size per line.
TextMeasure estimatingTextMeasure();

class Text : public DisplayObject {
public:
    static std::shared_ptr<Text> create(std::string text, std::string font, double size, double wrapWidth,
                                        TextMeasure measure);

    DisplayKind kind() const override { return DisplayKind::Text; }
    double width() const override { return width_; }
    double height() const override { return height_; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& font() const { return font_; }
    double size() const { return size_; }
    double wrapWidth() const { return wrapWidth_; }

    Color color{255, 255, 255, 1.0};

protected:
    Text(std::string text, std::string font, double size, double wrapWidth, TextMeasure measure);

private:
    void remeasure();
    std::string text_;
    std::string font_;
    double size_;
    double wrapWidth_;
    TextMeasure measure_;
    double width_ = 0;
    double height_ = 0;
};

// One image cut into frames.
struct ImageSheet {
    std::string file{};  // the sheet image, as asked for (no automatic twin: sheets pick their own file)
    std::vector<Frame> frames{};
};

// How a sprite walks through its sheet's frames.
struct Sequence {
    std::string name{};
    int start = 1;                // 1-based first frame within the sheet's frames
    int count = 1;                // frames in the sequence (never more than the sheet holds from start)
    std::optional<double> time{};  // ms for one pass; absent: one frame per display frame
    int loopCount = 1;            // passes; 0 endless
};

// An animated picture cut from an image sheet. Its box is the source size of its current frame,
// centred on the reference point unless that is moved.
class Sprite : public DisplayObject {
public:
    using SpriteListener = std::function<void(const SpriteEvent&)>;

    static std::shared_ptr<Sprite> create(std::shared_ptr<const ImageSheet> sheet, Sequence sequence);

    DisplayKind kind() const override { return DisplayKind::Sprite; }
    double width() const override;
    double height() const override;

    // Starts the sequence, or resumes it on the frame shown after pause() or setFrame(); either way
    // "began" comes with the next sprite step. After the last pass it starts again from frame 1.
    // Calling it while playing changes nothing.
    void play();
    void pause();
    // Shows frame n (1-based within the sequence) and stops the animation where it is.
    void setFrame(int n);
    int frame() const { return frame_; }
    bool isPlaying() const { return playing_; }
    const Sequence& sequence() const { return sequence_; }
    const ImageSheet& sheet() const { return *sheet_; }
    // The sheet frame shown now.
    const Frame* currentFrame() const;

    ListenerId addSpriteListener(SpriteListener listener);
    void removeSpriteListener(ListenerId id);

    // Advances to the frame time `now` and reports the events of this step, in order (platform use).
    void step(double now, std::vector<SpriteEvent>& out);
    void dispatchSprite(const SpriteEvent& event);

protected:
    Sprite(std::shared_ptr<const ImageSheet> sheet, Sequence sequence);
    void dropListeners() override;

private:
    std::shared_ptr<const ImageSheet> sheet_;
    Sequence sequence_;
    int frame_ = 1;
    bool playing_ = false;
    bool beganPending_ = false;
    double startTime_ = 0;   // time of the sequence's first frame in the current run
    int framesShown_ = 0;    // frames shown since startTime_
    bool ended_ = false;     // the last pass is over; play() starts again from frame 1
    // Length of one frame of the sequence in ms.
    double frameLength() const;
    ListenerList<SpriteListener> spriteListeners_;
};

using SpritePtr = std::shared_ptr<Sprite>;

// Every object of a tree, parents before children, bottom to top (drawing order).
void forEachInTree(const DisplayPtr& root, const std::function<void(const DisplayPtr&)>& visit);

}  // namespace pf
