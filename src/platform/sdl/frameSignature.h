#pragma once
// What a drawing of the stage depends on, written down as bytes: the target's size and, in drawing order,
// every object that can show with its place on the target, its alpha and what it shows, masks with what
// they cover. Two drawings with equal signatures give the same pixels, so a frame whose signature equals
// that of the picture shown need not be drawn or shown again.

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <SDL.h>

#include "platform/display.h"
#include "platform/sdl/textureCache.h"

namespace pf {

class FrameSignature {
public:
    // Keeps room for the signature of a busy stage, so that writing one down needs no heap call in play.
    FrameSignature() { bytes_.reserve(kRoom); }

    // Writes down the drawing of root under view (content points to pixels) on a target of width by height
    // pixels, in place of what was written before. The textures tell which mask files are missing (the
    // object's own box then stands for the mask).
    void take(const DisplayObject& root, const Affine& view, int width, int height, TextureCache& textures);
    // Forgets what was written, so that the signature equals no drawing.
    void clear() { bytes_.clear(); }
    // Whether two drawings give the same pixels.
    bool operator==(const FrameSignature& other) const { return bytes_ == other.bytes_; }

private:
    // Bytes a signature has room for from the start (a race's stage writes some thousands).
    static constexpr std::size_t kRoom = 64 * 1024;

    // Writes down an object that is shown, with its mask when it has one; inside a mask nothing is left out
    // for lying off the screen, as the mask's layer is the target there.
    void object(const DisplayObject& object, double parentAlpha, bool masked);
    // Writes down what an object shows, ignoring its mask.
    void content(const DisplayObject& object, double alpha, bool masked);
    // Appends the bytes of a plain value.
    template <class T>
    void put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        bytes_.insert(bytes_.end(), bytes, bytes + sizeof value);
    }
    // Appends a text with its length.
    void put(const std::string& text);
    // Appends the six numbers of a transform.
    void put(const Affine& m);
    // Appends a colour.
    void put(const Color& color);

    std::vector<unsigned char> bytes_;
    Affine view_;
    SDL_Rect target_{};
    TextureCache* textures_ = nullptr;
};

}  // namespace pf
