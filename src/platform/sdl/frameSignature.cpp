/*
 * Walks the display tree in drawing order and appends to one byte buffer what affects the picture.
 * The walk alternates between object(), which handles visibility, alpha and masks, and content(),
 * which descends into groups or writes a single leaf. Both rely on the view, target and textures
 * that take() sets first. Whatever is skipped leaves no bytes, so changes to hidden or off-screen
 * objects keep the signature equal.
 */
#include "platform/sdl/frameSignature.h"

#include <algorithm>

#include "platform/sdl/culling.h"

namespace pf {

namespace {

// What a piece of the signature stands for.
enum class Mark : unsigned char { MaskBegin, MaskEnd, Image, Rect, Text, Sprite };
// The first picture's name of a sheet without pictures.
const std::string kNoName;

}  // namespace

void FrameSignature::take(const DisplayObject& root, const Affine& view, int width, int height,
                          TextureCache& textures) {
    bytes_.clear();
    view_ = view;
    target_ = SDL_Rect{0, 0, width, height};
    textures_ = &textures;
    put(width);
    put(height);
    // The root starts with full alpha and outside any mask, so culling applies until a mask is
    // met.
    object(root, 1.0, false);
}

void FrameSignature::object(const DisplayObject& object, double parentAlpha, bool masked) {
    if (object.isRemoved() || !object.isVisible || object.alpha <= 0) return;
    // Alpha above 1 counts as 1 before it is multiplied down the tree: 1.5 under a parent of 0.5
    // gives 0.5.
    const double alpha = parentAlpha * std::min(1.0, object.alpha);
    if (!object.mask) {
        content(object, alpha, masked);
        return;
    }
    const Mask& mask = *object.mask;
    put(Mark::MaskBegin);
    put(mask.file);
    put(mask.x);
    put(mask.y);
    put(mask.xScale);
    put(mask.yScale);
    put(view_ * object.contentTransform());
    put(alpha);
    // The object's size matters only when its own box replaces a missing mask picture, so it is
    // written just then.
    if (!textures_->maskImage(mask.file)) {
        put(object.width());
        put(object.height());
    }
    content(object, alpha, true);
    // The closing mark shows where the mask's cover ends; without it, a sibling after the masked
    // object would read the same as a child inside it.
    put(Mark::MaskEnd);
}

void FrameSignature::content(const DisplayObject& object, double alpha, bool masked) {
    if (object.kind() == DisplayKind::Group) {
        // A group writes nothing of its own: its alpha is passed down, and each child is placed by
        // its own content transform.
        for (const auto& child : static_cast<const Group&>(object).children()) this->object(*child, alpha, masked);
        return;
    }
    const Affine m = view_ * object.contentTransform();
    if (!masked && liesOutside(object, m, target_)) return;
    switch (object.kind()) {
        case DisplayKind::Image: {
            const auto& image = static_cast<const Image&>(object);
            put(Mark::Image);
            put(image.file());
            put(image.width());
            put(image.height());
            break;
        }
        case DisplayKind::Rect: {
            const auto& rect = static_cast<const Rect&>(object);
            put(Mark::Rect);
            put(rect.width());
            put(rect.height());
            put(rect.fill);
            put(rect.stroke);
            put(rect.strokeWidth);
            break;
        }
        case DisplayKind::Text: {
            const auto& text = static_cast<const Text&>(object);
            put(Mark::Text);
            put(text.text());
            put(text.font());
            put(text.size());
            put(text.wrapWidth());
            put(text.color);
            break;
        }
        case DisplayKind::Sprite: {
            const auto& sprite = static_cast<const Sprite&>(object);
            const Frame* frame = sprite.currentFrame();
            // Leaves before the mark is written, so a sprite without a frame adds nothing at all.
            if (!frame) return;
            const ImageSheet& sheet = sprite.sheet();
            put(Mark::Sprite);
            put(sheet.file);
            put(sheet.frames.empty() ? kNoName : sheet.frames.front().name);
            put(frame->spriteSourceSize);
            put(frame->spriteColorRect);
            put(frame->textureRect);
            put(sprite.frame());
            break;
        }
        case DisplayKind::Group:
            break;
    }
    // Shared by all leaf kinds, so a new kind has to break out of the switch to get its place and
    // alpha recorded.
    put(m);
    put(alpha);
}

void FrameSignature::put(const std::string& text) {
    // The length keeps neighbouring texts apart: without it "ab" then "c" would give the same
    // bytes as "a" then "bc".
    put(text.size());
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void FrameSignature::put(const Affine& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) put(v);
}

void FrameSignature::put(const Color& color) {
    put(color.r);
    put(color.g);
    put(color.b);
    put(color.a);
}

}  // namespace pf
