#pragma once
// What lies wholly outside the part of the target that drawing can reach is not drawn.

#include <SDL.h>

#include "platform/display.h"

namespace pf {

// Whether a box of the target's pixels from (minX, minY) to (maxX, maxY) lies wholly beside `reach`, by
// more than the pixel that rounding the box's edges may add.
bool boxOutside(double minX, double minY, double maxX, double maxY, const SDL_Rect& reach);
// Whether nothing that a picture, a sprite frame or a rectangle draws under m (its own units to the target's
// pixels) can fall inside `reach`: its box, with a rectangle's stroke, lies wholly beside it. Groups and
// texts are never said to lie outside: what they cover is known only as they are drawn.
bool liesOutside(const DisplayObject& object, const Affine& m, const SDL_Rect& reach);

}  // namespace pf
