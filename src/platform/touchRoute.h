#pragma once
// The route a touch takes through the display list.

#include <cstddef>
#include <vector>

#include "platform/affine.h"
#include "platform/displayObject.h"
#include "platform/group.h"

namespace pf {

// Who hears a touch: the objects with touch listeners, in the order they hear it. A touch goes to every
// leaf under the point, top-most first, and from each leaf up through its parents; every object hears it
// once, at its first turn. Only trees that hold listeners are visited, and inside a listening group that
// has not heard the touch yet its other children are tested until one is hit. A route is kept between
// touches so that finding one needs no new memory.
class TouchRoute {
public:
    // An empty route with room for the levels and hearers of a deep tree, so that even the first touch
    // needs no new memory.
    TouchRoute();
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

    static constexpr std::size_t kRoom = 32;  // levels and hearers a route has room for from the start

    double x_ = 0;
    double y_ = 0;
    std::vector<Level> path_;
    std::size_t heardDown_ = 0;  // path_[0, heardDown_) lies over an earlier hit
    std::vector<DisplayObject*> hearers_;
};

}  // namespace pf
