#include "platform/touchRoute.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace pf {

TouchRoute::TouchRoute() {
    path_.reserve(kRoom);
    hearers_.reserve(kRoom);
}

void TouchRoute::find(Group& root, double x, double y) {
    // Finds the hearers of a touch: the root and its parents as seen from the content area, then its tree.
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

void TouchRoute::visit() {
    // Walks the deepest level's children top-down: all of them while a group on the way down waits for a
    // hit, then only those whose trees hold listeners.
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

void TouchRoute::consider(DisplayObject& child) {
    // Tests one child of the deepest level: its whole tree when it holds no listener, else the child itself.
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

bool TouchRoute::anyHit(const DisplayObject& object, const Affine& parent, bool parentShown) const {
    if (object.kind() != DisplayKind::Group) return hits(object, parent, parentShown);
    const Affine transform = parent * object.localTransform();
    const bool shown = parentShown && object.isVisible && object.alpha > 0;
    for (const auto& child : static_cast<const Group&>(object).children_) {
        if (child && !child->removed_ && anyHit(*child, transform, shown)) return true;
    }
    return false;
}

bool TouchRoute::hits(const DisplayObject& leaf, const Affine& parent, bool parentShown) const {
    // Whether a leaf is shown (or hit-testable) and the point lies in its box.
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

void TouchRoute::heard(DisplayObject* leaf) {
    if (leaf && leaf->hasTouchListener()) hearers_.push_back(leaf);
    for (std::size_t i = path_.size(); i > heardDown_; --i) {
        Group* group = path_[i - 1].group;
        if (group->hasTouchListener()) hearers_.push_back(group);
    }
    heardDown_ = path_.size();
}

int TouchRoute::waiting() const {
    const int above = heardDown_ > 0 ? path_[heardDown_ - 1].listeningDown : 0;
    return path_.back().listeningDown - above;
}

}  // namespace pf
