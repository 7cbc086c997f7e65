/*
 * Keeps a group's children in drawing order while making it cheap to take them out. detach leaves
 * a null slot instead of shifting the rest, and closeHoles packs the slots once there are many
 * holes or a caller needs plain positions. Each child's index_ is its slot in children_, holes
 * included, so whatever moves children must renumber them. Groups made over a GroupMemory take
 * their vector of children from it and hand it back when they end.
 */
#include "platform/group.h"

#include <algorithm>
#include <limits>

namespace pf {

// Uses new because the constructor is protected, out of reach of std::make_shared.
GroupPtr Group::create() { return GroupPtr(new Group()); }

GroupPtr Group::create(const std::shared_ptr<BlockRecycler>& memory) {
    // Made here, where the constructor is within reach.
    struct Made final : Group {};
    return std::allocate_shared<Made>(RecyclingAllocator<Made>(memory));
}

GroupPtr Group::create(const std::shared_ptr<GroupMemory>& memory) {
    struct Made final : Group {};
    auto group = std::allocate_shared<Made>(RecyclingAllocator<Made>(memory->blocks));
    // A spare vector is empty but has kept its capacity, so the new group can take children
    // without allocating until that is used up.
    if (!memory->spareChildren.empty()) {
        group->children_ = std::move(memory->spareChildren.back());
        memory->spareChildren.pop_back();
    }
    group->memory_ = memory;
    return group;
}

void Group::warmUp(const std::shared_ptr<GroupMemory>& memory, std::size_t groups, std::size_t children) {
    // The destructor returns a vector only while spareChildren has unused capacity, so this
    // reserve decides how many can come back. With 3 spares there and 5 groups asked for, there is
    // room for at least 8.
    memory->spareChildren.reserve(memory->spareChildren.size() + groups);
    // Holds all the groups at once. Letting each go before making the next would use the same
    // memory again and warm up only one.
    std::vector<GroupPtr> made;
    made.reserve(groups);
    for (std::size_t i = 0; i < groups; ++i) {
        made.push_back(create(memory));
        made.back()->reserve(children);
    }
}

template <class F>
void Group::forEachChild(F f) const {
    // Works by index and reads the size anew at each step, so f may change children_ without
    // leaving a dead iterator. The null check passes over holes that f makes.
    closeHoles();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (const DisplayPtr child = children_[i]) f(*child);
    }
}

Group::~Group() {
    for (auto& child : children_) {
        if (child) child->parent_ = nullptr;
    }
    // The room goes back only where room was kept for it, so that going needs no heap.
    if (!memory_ || children_.capacity() == 0) return;
    auto& spare = memory_->spareChildren;
    if (spare.size() == spare.capacity()) return;
    children_.clear();
    spare.push_back(std::move(children_));
}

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
                // The first corner starts the box, so the origin is not drawn in: a lone child
                // spanning 50 to 60 gives minX 50, not 0. All four corners are needed because of
                // rotation: a 10 by 4 child turned by 90 degrees covers 4 by 10. A group without
                // children gives zeros.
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

double Group::width() const {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    localBounds(minX, minY, maxX, maxY);
    return maxX - minX;
}

double Group::height() const {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    localBounds(minX, minY, maxX, maxY);
    return maxY - minY;
}

void Group::insert(const DisplayPtr& child) { insert(std::numeric_limits<int>::max(), child); }

void Group::insert(int index, const DisplayPtr& child) {
    // Inserts a child at a drawing position; refuses removed objects and anything that would make a loop.
    if (!child || child.get() == this || isRemoved() || child->isRemoved()) return;
    // Walks up the ancestors: taking one of them in as a child would close a loop of parents.
    for (const Group* p = parent(); p; p = p->parent()) {
        if (p == child.get()) return;
    }
    // Detaching comes before counting, which matters for a move within the same group. With A, B,
    // C, insert(3, A) first leaves two children, so the index is clamped to 2 and A lands on top.
    if (child->parent_) child->parent_->detach(child.get());
    const int size = numChildren();
    const int drawingIndex = std::clamp(index, 0, size);
    // Holes are closed rather than the room grown, so that a group whose children come and go keeps its room.
    if (drawingIndex < size || (holes_ > 0 && children_.size() == children_.capacity())) closeHoles();
    const std::size_t at = drawingIndex < size ? static_cast<std::size_t>(drawingIndex) : children_.size();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), child);
    child->parent_ = this;
    // Must come before keepListening, which finds the child's place by its index_.
    renumber(at);
    if (child->listening_ > 0) {
        keepListening(child.get());
        countListening(child->listening_);
    }
}

void Group::detach(DisplayObject* child) {
    if (!child || child->parent_ != this) return;
    const std::size_t at = child->index_;
    if (at >= children_.size() || children_[at].get() != child) return;
    // Moving the pointer out makes the slot null, which is the hole, and keeps the child alive
    // until its parent_ is cleared at the end.
    const DisplayPtr keepAlive = std::move(children_[at]);
    if (child->listening_ > 0) {
        forgetListening(child);
        countListening(-child->listening_);
    }
    if (at + 1 == children_.size()) {
        children_.pop_back();
        // Holes under the old top go too, so the last slot is never a hole. From A, hole, C,
        // taking C out leaves just A, and holes_ falls from 1 to 0.
        for (; !children_.empty() && !children_.back(); --holes_) children_.pop_back();
        leadingHoles_ = std::min(leadingHoles_, children_.size());
    } else {
        ++holes_;
        if (at == leadingHoles_) {
            while (leadingHoles_ < children_.size() && !children_[leadingHoles_]) ++leadingHoles_;
        }
        // Closing waits until more than half the slots are holes: of 5 slots, the third hole
        // triggers it (6 > 5). The shifting is thus spread over many detaches.
        if (holes_ * 2 > children_.size()) closeHoles();
    }
    keepAlive->parent_ = nullptr;
}

void Group::renumber(std::size_t from) const {
    // Every slot from `from` on must hold a child, as none is checked for null.
    for (std::size_t i = from; i < children_.size(); ++i) children_[i]->index_ = i;
}

void Group::closeHoles() const {
    if (holes_ == 0) return;
    // std::remove keeps the order of the remaining children, so listeningChildren_ stays sorted
    // although the index_ values change.
    const auto end = std::remove(children_.begin(), children_.end(), nullptr);
    children_.erase(end, children_.end());
    holes_ = 0;
    leadingHoles_ = 0;
    renumber(0);
}

const std::vector<DisplayPtr>& Group::children() const {
    closeHoles();
    return children_;
}

void Group::keepListening(DisplayObject* child) {
    const auto at = std::lower_bound(listeningChildren_.begin(), listeningChildren_.end(), child->index_,
                                     [](const DisplayObject* c, std::size_t index) { return c->index_ < index; });
    listeningChildren_.insert(at, child);
}

void Group::forgetListening(DisplayObject* child) {
    const auto it = std::find(listeningChildren_.begin(), listeningChildren_.end(), child);
    if (it != listeningChildren_.end()) listeningChildren_.erase(it);
}

DisplayPtr Group::child(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    // With holes only below the bottom child (children taken from the bottom up), they need no closing.
    if (holes_ != leadingHoles_) closeHoles();
    // With the slots hole, hole, C, D, child(0) reads slot 2 and gives C.
    return children_[leadingHoles_ + static_cast<std::size_t>(index)];
}

void Group::markRemoved() {
    removed_ = true;
    // Calls the base version on purpose: the virtual one would walk the whole subtree here, and
    // again at each level below, while each child's markRemoved sees to its own part.
    DisplayObject::dropListeners();
    forEachChild([](DisplayObject& child) { child.markRemoved(); });
}

void Group::dropListeners() {
    DisplayObject::dropListeners();
    forEachChild([](DisplayObject& child) { child.dropListeners(); });
}

void forEachInTree(const DisplayPtr& root, const std::function<void(const DisplayPtr&)>& visit) {
    if (!root) return;
    visit(root);
    if (root->kind() != DisplayKind::Group) return;
    // The cast relies on kind() answering Group for nothing but Group and classes derived from it.
    const auto& group = static_cast<const Group&>(*root);
    for (const auto& child : group.children()) forEachInTree(child, visit);
}

}  // namespace pf
