/*
 * Carries an object's centred box through its transform and compares the upright box around the
 * result with the reachable area; whatever has no known box counts as not outside.
 */
#include "platform/sdl/culling.h"

#include <algorithm>

namespace pf {

bool boxOutside(double minX, double minY, double maxX, double maxY, const SDL_Rect& reach) {
    // With a reach from 0 to 480 across, a box starting at 481 is still kept and one starting at
    // 481.5 is outside.
    return maxX < reach.x - 1.0 || minX > reach.x + reach.w + 1.0 || maxY < reach.y - 1.0 ||
           minY > reach.y + reach.h + 1.0;
}

bool liesOutside(const DisplayObject& object, const Affine& m, const SDL_Rect& reach) {
    double halfW = 0;
    double halfH = 0;
    switch (object.kind()) {
        case DisplayKind::Image:
            halfW = object.width() / 2;
            halfH = object.height() / 2;
            break;
        case DisplayKind::Sprite: {
            const Frame* frame = static_cast<const Sprite&>(object).currentFrame();
            if (!frame) return false;
            halfW = frame->spriteSourceSize.width / 2.0;
            halfH = frame->spriteSourceSize.height / 2.0;
            break;
        }
        case DisplayKind::Rect: {
            const auto& rect = static_cast<const Rect&>(object);
            // The full stroke width is added on every side, and a negative one counts as none, so
            // it cannot shrink the box.
            const double stroke = std::max(0.0, rect.strokeWidth);
            halfW = rect.width() / 2 + stroke;
            halfH = rect.height() / 2 + stroke;
            break;
        }
        case DisplayKind::Group:
        case DisplayKind::Text:
            return false;
    }
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    // Rotation or a negative scale can make any corner the outermost, so all four are tried. The
    // first seeds the bounds; starting from 0 would stretch the box to the target's origin.
    for (double x : {-halfW, halfW}) {
        for (double y : {-halfH, halfH}) {
            double px = 0, py = 0;
            m.apply(x, y, px, py);
            minX = first ? px : std::min(minX, px);
            maxX = first ? px : std::max(maxX, px);
            minY = first ? py : std::min(minY, py);
            maxY = first ? py : std::max(maxY, py);
            first = false;
        }
    }
    return boxOutside(minX, minY, maxX, maxY, reach);
}

}  // namespace pf
