// The display list: transforms, groups, images, rectangles, text, sprites and their listeners.

#include "platform/display.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

namespace pf {

namespace {

// Slack for comparing frame times, which are computed in doubles.
constexpr double kTimeEpsilon = 1e-6;
// One display frame in ms, the frame length of a sequence without a time.
constexpr double kDisplayFrameMs = 1000.0 / 30.0;

// Number of characters (not bytes) of UTF-8 text.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Number of lines a paragraph takes when wrapped to maxChars characters per line, and the longest line.
std::size_t wrappedLines(const std::string& paragraph, double maxChars, std::size_t& longest) {
    std::istringstream words(paragraph);
    std::string word;
    std::size_t lines = 1;
    std::size_t current = 0;
    while (words >> word) {
        const std::size_t length = characterCount(word);
        if (current == 0) {
            current = length;
        } else if (static_cast<double>(current + 1 + length) <= maxChars) {
            current += 1 + length;
        } else {
            longest = std::max(longest, current);
            ++lines;
            current = length;
        }
    }
    longest = std::max(longest, current);
    return lines;
}

}  // namespace

// The product: rhs is applied first, then this.
Affine Affine::operator*(const Affine& rhs) const {
    Affine out;
    out.a = a * rhs.a + c * rhs.b;
    out.b = b * rhs.a + d * rhs.b;
    out.c = a * rhs.c + c * rhs.d;
    out.d = b * rhs.c + d * rhs.d;
    out.tx = a * rhs.tx + c * rhs.ty + tx;
    out.ty = b * rhs.tx + d * rhs.ty + ty;
    return out;
}

// Maps a point through the transform.
void Affine::apply(double x, double y, double& outX, double& outY) const {
    outX = a * x + c * y + tx;
    outY = b * x + d * y + ty;
}

// The transform that undoes this one; a flat (zero-scale) transform has none and gives all zeros.
Affine Affine::inverse() const {
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return Affine{0, 0, 0, 0, 0, 0};
    Affine out;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return out;
}

DisplayObject::~DisplayObject() = default;

// Puts the reference point on the top-left corner of the object's box.
void DisplayObject::setReferenceTopLeft() {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    localBounds(minX, minY, maxX, maxY);
    xReference = minX;
    yReference = minY;
}

// Takes the object out of the display for good, with everything inside it.
void DisplayObject::removeSelf() {
    const auto keepAlive = weak_from_this().lock();
    if (removed_) return;
    markRemoved();
    if (parent_) parent_->detach(this);
}

// Adds a touch listener; a removed object takes none.
ListenerId DisplayObject::addTouchListener(TouchListener listener) {
    if (removed_ || !listener) return 0;
    const bool first = touchListeners_.empty();
    const ListenerId id = touchListeners_.add(std::move(listener));
    if (first) countListening(1);
    return id;
}

// Removes a touch listener by id.
void DisplayObject::removeTouchListener(ListenerId id) {
    if (touchListeners_.remove(id) && touchListeners_.empty()) countListening(-1);
}

// Whether any touch listener is attached.
bool DisplayObject::hasTouchListener() const { return !touchListeners_.empty(); }

// Calls this object's touch listeners until one takes the touch.
bool DisplayObject::dispatchTouch(TouchEvent& event) {
    if (removed_) return false;
    return touchListeners_.dispatch([this, &event](TouchListener& listener) {
        if (removed_) return false;
        event.target = this;
        return listener(event);
    });
}

// Keeps the counts of listening objects right from this object up to the root, and each parent's list
// of listening children.
void DisplayObject::countListening(int delta) {
    for (DisplayObject* object = this; object && delta != 0; object = object->parent_) {
        const bool before = object->listening_ > 0;
        object->listening_ += delta;
        const bool after = object->listening_ > 0;
        if (!object->parent_ || before == after) continue;
        if (after) {
            object->parent_->keepListening(object);
        } else {
            object->parent_->forgetListening(object);
        }
    }
}

// Translation, rotation and scale of the object about its reference point, in its parent's units.
Affine DisplayObject::localTransform() const {
    const double radians = rotation * std::numbers::pi / 180.0;
    // Unturned objects are the rule: cos 0 is 1 and sin ±0 is ±0, with no need to compute them.
    const double cs = rotation == 0 ? 1.0 : std::cos(radians);
    const double sn = rotation == 0 ? radians : std::sin(radians);
    Affine m;
    m.a = cs * xScale;
    m.b = sn * xScale;
    m.c = -sn * yScale;
    m.d = cs * yScale;
    m.tx = x - (m.a * xReference + m.c * yReference);
    m.ty = y - (m.b * xReference + m.d * yReference);
    return m;
}

// The transform from this object's units to content points.
Affine DisplayObject::contentTransform() const {
    if (parent_) return parent_->contentTransform() * localTransform();
    return localTransform();
}

// A leaf's box, centred on its origin.
void DisplayObject::localBounds(double& minX, double& minY, double& maxX, double& maxY) const {
    const double w = width();
    const double h = height();
    minX = -w / 2;
    maxX = w / 2;
    minY = -h / 2;
    maxY = h / 2;
}

// Whether a content point falls inside the object's box.
bool DisplayObject::containsContentPoint(double cx, double cy) const {
    if (kind() == DisplayKind::Group) return false;
    const Affine m = contentTransform();
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det)) return false;
    double lx = 0, ly = 0;
    m.inverse().apply(cx, cy, lx, ly);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    localBounds(minX, minY, maxX, maxY);
    return lx >= minX && lx <= maxX && ly >= minY && ly <= maxY;
}

// Whether the object and all its parents are visible, not transparent and not removed.
bool DisplayObject::isShown() const {
    for (const DisplayObject* p = this; p; p = p->parent_) {
        if (p->removed_ || !p->isVisible || p->alpha <= 0) return false;
    }
    return true;
}

// Marks the object removed and drops its listeners.
void DisplayObject::markRemoved() {
    removed_ = true;
    dropListeners();
}

// Drops every touch listener.
void DisplayObject::dropListeners() {
    if (touchListeners_.empty()) return;
    touchListeners_.clear();
    countListening(-1);
}

// Makes an empty group.
GroupPtr Group::create() { return GroupPtr(new Group()); }

// Lets children outlive their group without a dangling parent.
Group::~Group() {
    for (auto& child : children_) {
        if (child) child->parent_ = nullptr;
    }
}

// The extent of the children in the group's units.
void Group::localBounds(double& minX, double& minY, double& maxX, double& maxY) const {
    bool any = false;
    minX = minY = maxX = maxY = 0;
    for (const auto& child : children()) {
        double cMinX = 0, cMinY = 0, cMaxX = 0, cMaxY = 0;
        child->localBounds(cMinX, cMinY, cMaxX, cMaxY);
        const Affine m = child->localTransform();
        const double xs[2] = {cMinX, cMaxX};
        const double ys[2] = {cMinY, cMaxY};
        for (double px : xs) {
            for (double py : ys) {
                double gx = 0, gy = 0;
                m.apply(px, py, gx, gy);
                if (!any) {
                    minX = maxX = gx;
                    minY = maxY = gy;
                    any = true;
                } else {
                    minX = std::min(minX, gx);
                    maxX = std::max(maxX, gx);
                    minY = std::min(minY, gy);
                    maxY = std::max(maxY, gy);
                }
            }
        }
    }
}

// Width of the children's extent.
double Group::width() const {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    localBounds(minX, minY, maxX, maxY);
    return maxX - minX;
}

// Height of the children's extent.
double Group::height() const {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    localBounds(minX, minY, maxX, maxY);
    return maxY - minY;
}

// Inserts a child on top.
void Group::insert(const DisplayPtr& child) { insert(std::numeric_limits<int>::max(), child); }

// Inserts a child at a drawing position; refuses removed objects and anything that would make a loop.
void Group::insert(int index, const DisplayPtr& child) {
    if (!child || child.get() == this || isRemoved() || child->isRemoved()) return;
    for (const Group* p = parent(); p; p = p->parent()) {
        if (p == child.get()) return;
    }
    if (child->parent_) child->parent_->detach(child.get());
    const int size = numChildren();
    const int drawingIndex = std::clamp(index, 0, size);
    if (drawingIndex < size) closeHoles();
    const std::size_t at = drawingIndex < size ? static_cast<std::size_t>(drawingIndex) : children_.size();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), child);
    child->parent_ = this;
    renumber(at);
    if (child->listening_ > 0) {
        keepListening(child.get());
        countListening(child->listening_);
    }
}

// Takes a child out of the group without removing it. Each child knows its place, so nothing is searched,
// and its place becomes a hole, so nothing is shifted: the holes are closed once they are as many as the
// children, or when the children are read.
void Group::detach(DisplayObject* child) {
    if (!child || child->parent_ != this) return;
    const std::size_t at = child->index_;
    if (at >= children_.size() || children_[at].get() != child) return;
    const DisplayPtr keepAlive = std::move(children_[at]);
    if (child->listening_ > 0) {
        forgetListening(child);
        countListening(-child->listening_);
    }
    if (at + 1 == children_.size()) {
        children_.pop_back();
        for (; !children_.empty() && !children_.back(); --holes_) children_.pop_back();
        leadingHoles_ = std::min(leadingHoles_, children_.size());
    } else {
        ++holes_;
        if (at == leadingHoles_) {
            while (leadingHoles_ < children_.size() && !children_[leadingHoles_]) ++leadingHoles_;
        }
        if (holes_ * 2 > children_.size()) closeHoles();
    }
    keepAlive->parent_ = nullptr;
}

// Gives the children from a position on their new positions.
void Group::renumber(std::size_t from) const {
    for (std::size_t i = from; i < children_.size(); ++i) children_[i]->index_ = i;
}

// Moves the children down over the holes and gives them their drawing indices.
void Group::closeHoles() const {
    if (holes_ == 0) return;
    const auto end = std::remove(children_.begin(), children_.end(), nullptr);
    children_.erase(end, children_.end());
    holes_ = 0;
    leadingHoles_ = 0;
    renumber(0);
}

// The children bottom to top, without holes.
const std::vector<DisplayPtr>& Group::children() const {
    closeHoles();
    return children_;
}

// Adds a child to the listening children, in drawing order.
void Group::keepListening(DisplayObject* child) {
    const auto at = std::lower_bound(listeningChildren_.begin(), listeningChildren_.end(), child->index_,
                                     [](const DisplayObject* c, std::size_t index) { return c->index_ < index; });
    listeningChildren_.insert(at, child);
}

// Takes a child out of the listening children.
void Group::forgetListening(DisplayObject* child) {
    const auto it = std::find(listeningChildren_.begin(), listeningChildren_.end(), child);
    if (it != listeningChildren_.end()) listeningChildren_.erase(it);
}

// The child at a drawing position, or none.
DisplayPtr Group::child(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    // With holes only below the bottom child (children taken from the bottom up), they need no closing.
    if (holes_ != leadingHoles_) closeHoles();
    return children_[leadingHoles_ + static_cast<std::size_t>(index)];
}

// Marks the group and everything inside it removed.
void Group::markRemoved() {
    removed_ = true;
    DisplayObject::dropListeners();
    const auto children = this->children();
    for (const auto& child : children) child->markRemoved();
}

// Drops the listeners of the group and of everything inside it.
void Group::dropListeners() {
    DisplayObject::dropListeners();
    const auto children = this->children();
    for (const auto& child : children) child->dropListeners();
}

// Makes an image of a file shown at a logical size.
std::shared_ptr<Image> Image::create(std::string file, double width, double height) {
    return std::shared_ptr<Image>(new Image(std::move(file), width, height));
}

Image::Image(std::string file, double width, double height)
    : file_(std::move(file)), width_(width), height_(height) {}

// Makes a filled rectangle.
std::shared_ptr<Rect> Rect::create(double width, double height) {
    return std::shared_ptr<Rect>(new Rect(width, height));
}

Rect::Rect(double width, double height) : width_(width), height_(height) {}

// The estimating measure of texts without a font.
TextMeasure estimatingTextMeasure() {
    return [](const std::string& text, const std::string&, double size, double wrapWidth, double& outWidth,
              double& outHeight) {
        const double charWidth = 0.6 * size;
        std::size_t lines = 0;
        std::size_t longest = 0;
        std::istringstream paragraphs(text);
        std::string paragraph;
        while (std::getline(paragraphs, paragraph)) {
            if (wrapWidth > 0 && charWidth > 0) {
                lines += wrappedLines(paragraph, wrapWidth / charWidth, longest);
            } else {
                ++lines;
                longest = std::max(longest, characterCount(paragraph));
            }
        }
        lines = std::max<std::size_t>(lines, 1);
        outWidth = wrapWidth > 0 ? wrapWidth : static_cast<double>(longest) * charWidth;
        outHeight = static_cast<double>(lines) * 1.2 * size;
    };
}

// Makes a text measured by the backend's measure.
std::shared_ptr<Text> Text::create(std::string text, std::string font, double size, double wrapWidth,
                                   TextMeasure measure) {
    return std::shared_ptr<Text>(new Text(std::move(text), std::move(font), size, wrapWidth, std::move(measure)));
}

Text::Text(std::string text, std::string font, double size, double wrapWidth, TextMeasure measure)
    : text_(std::move(text)), font_(std::move(font)), size_(size), wrapWidth_(wrapWidth), measure_(std::move(measure)) {
    remeasure();
}

// Changes the text and its box.
void Text::setText(std::string text) {
    text_ = std::move(text);
    remeasure();
}

// Measures the box of the current text.
void Text::remeasure() {
    if (!measure_) measure_ = estimatingTextMeasure();
    measure_(text_, font_, size_, wrapWidth_, width_, height_);
}

// Makes a sprite showing the first frame of its sequence, not playing.
std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<const ImageSheet> sheet, Sequence sequence) {
    return std::shared_ptr<Sprite>(new Sprite(std::move(sheet), std::move(sequence)));
}

// Keeps the sequence within the frames the sheet holds.
Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, Sequence sequence)
    : sheet_(sheet ? std::move(sheet) : std::make_shared<const ImageSheet>()), sequence_(std::move(sequence)) {
    const int available = static_cast<int>(sheet_->frames.size());
    sequence_.start = std::clamp(sequence_.start, 1, std::max(available, 1));
    sequence_.count = std::clamp(sequence_.count, 1, std::max(available - sequence_.start + 1, 1));
    sequence_.loopCount = std::max(sequence_.loopCount, 0);
}

// Length of one frame: the pass time shared out over the frames, or one display frame without a time.
double Sprite::frameLength() const {
    if (sequence_.time && *sequence_.time > 0) return *sequence_.time / sequence_.count;
    return kDisplayFrameMs;
}

// The current frame's box width.
double Sprite::width() const {
    const Frame* f = currentFrame();
    return f ? f->spriteSourceSize.width : 0;
}

// The current frame's box height.
double Sprite::height() const {
    const Frame* f = currentFrame();
    return f ? f->spriteSourceSize.height : 0;
}

// Starts the sequence (again from frame 1 after it ended) or resumes it after pause or setFrame.
void Sprite::play() {
    if (playing_) return;
    playing_ = true;
    beganPending_ = true;
}

// Stops the animation on the frame it shows.
void Sprite::pause() {
    playing_ = false;
    beganPending_ = false;
}

// Shows frame n of the sequence and stops; a later play() goes on from there.
void Sprite::setFrame(int n) {
    frame_ = std::clamp(n, 1, sequence_.count);
    framesShown_ = frame_ - 1;
    playing_ = false;
    beganPending_ = false;
    ended_ = false;
}

// The sheet frame shown now.
const Frame* Sprite::currentFrame() const {
    const std::size_t index = static_cast<std::size_t>(sequence_.start - 1 + frame_ - 1);
    if (index >= sheet_->frames.size()) return nullptr;
    return &sheet_->frames[index];
}

// Adds a "sprite" listener; a removed sprite takes none.
ListenerId Sprite::addSpriteListener(SpriteListener listener) {
    if (isRemoved() || !listener) return 0;
    return spriteListeners_.add(std::move(listener));
}

// Removes a "sprite" listener by id.
void Sprite::removeSpriteListener(ListenerId id) { spriteListeners_.remove(id); }

// Advances the animation to `now`: "began" on the first step after play(), one "next" per frame
// boundary passed, "ended" in the step that reaches the end of the last pass.
void Sprite::step(double now, std::vector<SpriteEvent>& out) {
    if (!playing_ || isRemoved()) return;
    const double d = frameLength();
    const int count = sequence_.count;
    if (beganPending_) {
        beganPending_ = false;
        if (ended_) {
            ended_ = false;
            framesShown_ = 0;
        }
        frame_ = framesShown_ % count + 1;
        startTime_ = now - framesShown_ * d;
        out.push_back(SpriteEvent{SpritePhase::Began, frame_, this});
        return;
    }
    const auto reached = static_cast<long long>(std::floor((now - startTime_ + kTimeEpsilon) / d));
    const long long total = static_cast<long long>(sequence_.loopCount) * count;
    const bool ends = sequence_.loopCount > 0 && reached >= total;
    const long long last = ends ? total - 1 : reached;
    for (long long i = framesShown_ + 1; i <= last; ++i) {
        frame_ = static_cast<int>(i % count) + 1;
        out.push_back(SpriteEvent{SpritePhase::Next, frame_, this});
    }
    framesShown_ = static_cast<int>(std::max<long long>(framesShown_, last));
    if (ends) {
        playing_ = false;
        ended_ = true;
        frame_ = count;
        out.push_back(SpriteEvent{SpritePhase::Ended, frame_, this});
    }
}

// Calls the "sprite" listeners with one event.
void Sprite::dispatchSprite(const SpriteEvent& event) {
    if (isRemoved()) return;
    spriteListeners_.dispatch([&event](SpriteListener& listener) {
        listener(event);
        return false;
    });
}

// Drops the touch and "sprite" listeners.
void Sprite::dropListeners() {
    DisplayObject::dropListeners();
    spriteListeners_.clear();
}

// Visits a tree in drawing order, parents before children; the visitor must not change the tree.
void forEachInTree(const DisplayPtr& root, const std::function<void(const DisplayPtr&)>& visit) {
    if (!root) return;
    visit(root);
    if (root->kind() != DisplayKind::Group) return;
    const auto& group = static_cast<const Group&>(*root);
    for (const auto& child : group.children()) forEachInTree(child, visit);
}

// Finds the hearers of a touch: the root and its parents as seen from the content area, then its tree.
void TouchRoute::find(Group& root, double x, double y) {
    x_ = x;
    y_ = y;
    hearers_.clear();
    path_.clear();
    heardDown_ = 0;
    if (root.listening_ == 0) return;
    path_.push_back(Level{&root, root.contentTransform(), root.isShown(), root.hasTouchListener() ? 1 : 0});
    visit();
    path_.clear();
}

// Walks the deepest level's children top-down: all of them while a group on the way down waits for a
// hit, then only those whose trees hold listeners.
void TouchRoute::visit() {
    Group& group = *path_.back().group;
    const auto& children = group.children_;
    std::size_t i = children.size();
    for (; i > 0; --i) {
        heardDown_ = std::min(heardDown_, path_.size());
        if (waiting() == 0) break;
        if (children[i - 1]) consider(*children[i - 1]);
    }
    const auto& listening = group.listeningChildren_;
    auto below = std::lower_bound(listening.begin(), listening.end(), i,
                                  [](const DisplayObject* c, std::size_t index) { return c->index_ < index; });
    for (auto it = std::make_reverse_iterator(below); it != listening.rend(); ++it) {
        heardDown_ = std::min(heardDown_, path_.size());
        consider(**it);
    }
}

// Tests one child of the deepest level: its whole tree when it holds no listener, else the child itself.
void TouchRoute::consider(DisplayObject& child) {
    if (child.removed_) return;
    const Level& level = path_.back();
    if (child.listening_ == 0) {
        if (anyHit(child, level.transform, level.shown)) heard(nullptr);
        return;
    }
    if (child.kind() != DisplayKind::Group) {
        if (hits(child, level.transform, level.shown)) heard(&child);
        return;
    }
    auto& group = static_cast<Group&>(child);
    path_.push_back(Level{&group, level.transform * group.localTransform(),
                          level.shown && group.isVisible && group.alpha > 0,
                          level.listeningDown + (group.hasTouchListener() ? 1 : 0)});
    visit();
    path_.pop_back();
}

// Whether a leaf of the object's tree, in any order, lies under the point.
bool TouchRoute::anyHit(const DisplayObject& object, const Affine& parent, bool parentShown) const {
    if (object.kind() != DisplayKind::Group) return hits(object, parent, parentShown);
    const Affine transform = parent * object.localTransform();
    const bool shown = parentShown && object.isVisible && object.alpha > 0;
    for (const auto& child : static_cast<const Group&>(object).children_) {
        if (child && !child->removed_ && anyHit(*child, transform, shown)) return true;
    }
    return false;
}

// Whether a leaf is shown (or hit-testable) and the point lies in its box.
bool TouchRoute::hits(const DisplayObject& leaf, const Affine& parent, bool parentShown) const {
    const bool shown = parentShown && leaf.isVisible && leaf.alpha > 0;
    if (leaf.removed_ || !(leaf.isHitTestable || shown)) return false;
    const Affine m = parent * leaf.localTransform();
    const double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det)) return false;
    double lx = 0, ly = 0;
    m.inverse().apply(x_, y_, lx, ly);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    leaf.localBounds(minX, minY, maxX, maxY);
    return lx >= minX && lx <= maxX && ly >= minY && ly <= maxY;
}

// The hit leaf hears first when it listens, then each level above it that has not heard yet, upwards.
void TouchRoute::heard(DisplayObject* leaf) {
    if (leaf && leaf->hasTouchListener()) hearers_.push_back(leaf);
    for (std::size_t i = path_.size(); i > heardDown_; --i) {
        Group* group = path_[i - 1].group;
        if (group->hasTouchListener()) hearers_.push_back(group);
    }
    heardDown_ = path_.size();
}

// Groups with listeners between the first level that has not heard and the deepest one.
int TouchRoute::waiting() const {
    const int above = heardDown_ > 0 ? path_[heardDown_ - 1].listeningDown : 0;
    return path_.back().listeningDown - above;
}

}  // namespace pf
