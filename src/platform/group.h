#pragma once
// Groups of the display list: ordered children, bottom to top, that move, fade and hide together.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/blockRecycler.h"
#include "platform/displayObject.h"

namespace pf {

// Memory for groups made again and again (the marks of a rhythm bar): their blocks, and the room for
// children that groups gone before leave behind, handed to the next group made over it.
struct GroupMemory {
    std::shared_ptr<BlockRecycler> blocks = std::make_shared<BlockRecycler>();
    std::vector<std::vector<std::shared_ptr<DisplayObject>>> spareChildren;
};

class Group : public DisplayObject {
public:
    // Makes an empty group.
    static std::shared_ptr<Group> create();
    // The same in memory handed out by `memory`, so that groups made again and again need the heap only while
    // their number grows.
    static std::shared_ptr<Group> create(const std::shared_ptr<BlockRecycler>& memory);
    // The same in memory of `memory`, with the room for children that a group gone before left there; the
    // group leaves its own there when it goes.
    static std::shared_ptr<Group> create(const std::shared_ptr<GroupMemory>& memory);
    // Makes `groups` groups over `memory` with room for `children` children each and lets them go, so that as
    // many can live at once later without the heap.
    static void warmUp(const std::shared_ptr<GroupMemory>& memory, std::size_t groups, std::size_t children);

    DisplayKind kind() const override { return DisplayKind::Group; }
    // Width of the children's extent.
    double width() const override;
    // Height of the children's extent.
    double height() const override;

    // Inserts on top; an object that already has a parent moves here. Removed objects, and a group
    // that holds this one (a loop), are refused.
    void insert(const DisplayPtr& child);
    // Inserts at a 0-based index (clamped), drawing order bottom to top.
    void insert(int index, const DisplayPtr& child);
    // Takes a child out without removing it (it can be inserted elsewhere); the caller keeps it alive. Each
    // child knows its place, so nothing is searched, and its place becomes a hole, so nothing is shifted.
    void detach(DisplayObject* child);
    int numChildren() const { return static_cast<int>(children_.size() - holes_); }
    // Makes room for `count` children at once, so that inserting that many takes the heap once.
    void reserve(std::size_t count) { children_.reserve(count); }
    // The child at a drawing position, or none.
    DisplayPtr child(int index) const;
    // The children bottom to top, without holes.
    const std::vector<DisplayPtr>& children() const;

    // Lets children outlive their group without a dangling parent.
    ~Group() override;

protected:
    Group() = default;
    // Marks the group and everything inside it removed.
    void markRemoved() override;
    // Drops the listeners of the group and of everything inside it.
    void dropListeners() override;
    // The extent of the children in the group's units.
    void localBounds(double& minX, double& minY, double& maxX, double& maxY) const override;

private:
    friend class DisplayObject;
    friend class TouchRoute;
    // Gives the children from position `from` on their positions again.
    void renumber(std::size_t from) const;
    // Closes the holes that detached children left, so that positions are drawing indices again.
    void closeHoles() const;
    // Calls f on every child there is, bottom to top, each kept alive while f runs.
    template <class F>
    void forEachChild(F f) const;
    // Notes that a child's tree holds touch listeners now (kept in drawing order), or no longer.
    void keepListening(DisplayObject* child);
    // Takes a child out of the listening children.
    void forgetListening(DisplayObject* child);
    // Bottom to top. A detached child leaves a hole (null) until the holes are closed, which happens when
    // they are many or the children are read, so taking children out one by one costs no shifting.
    mutable std::vector<DisplayPtr> children_;
    mutable std::size_t holes_ = 0;
    mutable std::size_t leadingHoles_ = 0;  // holes before the bottom child
    std::vector<DisplayObject*> listeningChildren_;  // the children whose trees hold touch listeners, bottom to top
    std::shared_ptr<GroupMemory> memory_;  // where the room for children goes back to, if anywhere
};

using GroupPtr = std::shared_ptr<Group>;

// Every object of a tree, parents before children, bottom to top (drawing order); the visitor must not
// change the tree.
void forEachInTree(const DisplayPtr& root, const std::function<void(const DisplayPtr&)>& visit);

}  // namespace pf
