/*
 * Holds the placement, touch listeners and removal that display objects share. Adding an object's
 * first listener or dropping its last sends a change of one up the parent chain, so a parent knows
 * which children have listeners in their trees. Transforms and visibility are worked out from that
 * chain at each call, with nothing cached.
 */
#include "platform/displayObject.h"

#include <cmath>
#include <numbers>

#include "platform/group.h"

namespace pf {

DisplayObject::~DisplayObject() = default;

void DisplayObject::setReferenceTopLeft() {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    localBounds(minX, minY, maxX, maxY);
    xReference = minX;
    yReference = minY;
}

void DisplayObject::removeSelf() {
    // The parent may hold the last owning pointer, so this one keeps the object alive until detach
    // returns.
    const auto keepAlive = weak_from_this().lock();
    if (removed_) return;
    // Runs while parent_ is still set, because dropping listeners lowers the ancestors' counts
    // through it.
    markRemoved();
    if (parent_) parent_->detach(this);
}

ListenerId DisplayObject::addTouchListener(TouchListener listener) {
    if (removed_ || !listener) return 0;
    const bool first = touchListeners_.empty();
    const ListenerId id = touchListeners_.add(std::move(listener));
    if (first) countListening(1);
    return id;
}

void DisplayObject::removeTouchListener(ListenerId id) {
    if (touchListeners_.remove(id) && touchListeners_.empty()) countListening(-1);
}

bool DisplayObject::hasTouchListener() const { return !touchListeners_.empty(); }

bool DisplayObject::dispatchTouch(TouchEvent& event) {
    if (removed_) return false;
    return touchListeners_.dispatch([this, &event](TouchListener& listener) {
        // An earlier listener may have removed the object, and then the later ones are not called.
        if (removed_) return false;
        event.target = this;
        return listener(event);
    });
}

void DisplayObject::countListening(int delta) {
    for (DisplayObject* object = this; object && delta != 0; object = object->parent_) {
        const bool before = object->listening_ > 0;
        object->listening_ += delta;
        const bool after = object->listening_ > 0;
        // A parent's list changes only when a count crosses zero: going from 2 to 1 leaves it
        // alone, from 1 to 0 takes the child out.
        if (!object->parent_ || before == after) continue;
        if (after) {
            object->parent_->keepListening(object);
        } else {
            object->parent_->forgetListening(object);
        }
    }
}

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
    // Puts the reference point at (x, y): unturned, with x 100, xScale 2 and xReference -20, tx is
    // 140, and -20 maps to 2 * -20 + 140 = 100.
    m.tx = x - (m.a * xReference + m.c * yReference);
    m.ty = y - (m.b * xReference + m.d * yReference);
    return m;
}

Affine DisplayObject::contentTransform() const {
    if (parent_) return parent_->contentTransform() * localTransform();
    return localTransform();
}

void DisplayObject::localBounds(double& minX, double& minY, double& maxX, double& maxY) const {
    const double w = width();
    const double h = height();
    minX = -w / 2;
    maxX = w / 2;
    minY = -h / 2;
    maxY = h / 2;
}

bool DisplayObject::isShown() const {
    for (const DisplayObject* p = this; p; p = p->parent_) {
        if (p->removed_ || !p->isVisible || p->alpha <= 0) return false;
    }
    return true;
}

void DisplayObject::markRemoved() {
    removed_ = true;
    dropListeners();
}

void DisplayObject::dropListeners() {
    if (touchListeners_.empty()) return;
    touchListeners_.clear();
    countListening(-1);
}

}  // namespace pf
