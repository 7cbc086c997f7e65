/*
 * Draws a masked object by first working out the mask's rectangle on the current target, then
 * trying three ways in turn: one clip rectangle per piece of the mask, two scratch layers
 * multiplied on the GPU, and a layer read back and multiplied in memory. The first two return
 * false before anything is drawn, so the next can start from a clean state. Each way calls the
 * renderer's drawContent, which can come back here for masks inside masks. The layered ways
 * therefore swap the renderer's view, target size and SDL target for the layer's and put them
 * back, with the clip rectangle last, before laying the result over the output.
 */
#include "platform/sdl/maskCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include "platform/sdl/renderer.h"

namespace pf {

namespace {

// A mask cut into more pieces of one coverage than this is drawn through a layer instead.
constexpr std::size_t kMaxMaskPieces = 256;

// A translation by (dx, dy) in pixels.
Affine translation(double dx, double dy) {
    // Sets only the offsets, so it relies on a default Affine being the identity.
    Affine t;
    t.tx = dx;
    t.ty = dy;
    return t;
}

// The renderer's clip rectangle as it was when kept, set again when the keeper goes: a change of target
// drops it.
class KeptClip {
public:
    explicit KeptClip(SDL_Renderer* renderer)
        : renderer_(renderer), clipped_(SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        // The flag is kept beside the rectangle because only a null rectangle turns clipping off
        // again; setting an empty one would not.
        if (clipped_) SDL_RenderGetClipRect(renderer, &rect_);
    }
    // Sets the clip on whatever target is current at that moment, so the earlier target must be
    // back before the keeper goes.
    ~KeptClip() { restore(); }
    KeptClip(const KeptClip&) = delete;
    KeptClip& operator=(const KeptClip&) = delete;

    // Sets the kept clip rectangle again.
    void restore() const { SDL_RenderSetClipRect(renderer_, clipped_ ? &rect_ : nullptr); }
    bool clipped() const { return clipped_; }
    const SDL_Rect& rect() const { return rect_; }

private:
    SDL_Renderer* renderer_;
    bool clipped_;
    SDL_Rect rect_{};
};

// A whole number of pixels, kept far from the limits of int.
int wholePixels(double value) { return static_cast<int>(std::clamp(value, -1e9, 1e9)); }

// The output pixels whose centres fall in a piece of a mask, under an unturned transform; the piece is
// in pixels of a mask whose pixel is unitW by unitH of the object's units.
SDL_Rect piecePixels(const Affine& m, double left, double top, const MaskPiece& piece, double unitW,
                     double unitH) {
    // Uses only the scales and offsets of the transform, so b and c must be zero; drawByClipping
    // checks that first.
    const double x0 = m.a * (left + piece.x * unitW) + m.tx;
    const double x1 = m.a * (left + (piece.x + piece.w) * unitW) + m.tx;
    const double y0 = m.d * (top + piece.y * unitH) + m.ty;
    const double y1 = m.d * (top + (piece.y + piece.h) * unitH) + m.ty;
    // Rounds so that a pixel belongs to the piece its centre falls in: edges 10.3 and 12.5 give 10
    // and 12, pixels 10 and 11, and pixel 12 goes to the next piece. Pieces sharing an edge thus
    // neither overlap nor leave a gap. The min and max put the edges in order when the object is
    // mirrored.
    const int l = wholePixels(std::ceil(std::min(x0, x1) - 0.5));
    const int r = wholePixels(std::ceil(std::max(x0, x1) - 0.5));
    const int t = wholePixels(std::ceil(std::min(y0, y1) - 0.5));
    const int b = wholePixels(std::ceil(std::max(y0, y1) - 0.5));
    // The clamp to 1e9 keeps these differences within 2e9, which fits an int. A piece that holds
    // no pixel centre gets a zero width or height and is skipped by the caller.
    return SDL_Rect{l, t, r - l, b - t};
}

}  // namespace

MaskCompositor::MaskCompositor(SdlRenderer& renderer) : renderer_(renderer), sdl_(renderer.renderer_) {}

// The object must have a mask, as drawObject checks. Alpha already includes the object's own and
// its parents'.
void MaskCompositor::draw(const DisplayObject& object, double alpha) {
    const Mask& mask = *object.mask;
    MaskImage* image = renderer_.textures_.maskImage(mask.file);
    MaskArea area;
    // Without a mask image the mask is a solid rectangle of the object's own size, and the mask's
    // scales are not applied.
    area.width = image ? image->width * mask.xScale : object.width();
    area.height = image ? image->height * mask.yScale : object.height();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!(area.width > 0) || !(area.height > 0)) return;
    // The mask's position is its centre: x 0 with a width of 100 puts the left edge at -50.
    area.left = mask.x - area.width / 2;
    area.top = mask.y - area.height / 2;

    area.m = renderer_.view_ * object.contentTransform();
    double det = area.m.a * area.m.d - area.m.b * area.m.c;
    // A zero determinant flattens the object to a line or a point, which has no area to show and
    // no inverse for drawByReadBack.
    if (det == 0 || !std::isfinite(det)) return;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    // All four corners are needed, as a turned rectangle can have its extremes at any of them.
    for (double cx : {area.left, area.left + area.width}) {
        for (double cy : {area.top, area.top + area.height}) {
            double px = 0, py = 0;
            area.m.apply(cx, cy, px, py);
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
    }
    // Rounds outwards to take in partly covered pixels, then cuts to the target: from -3.2 to 50.4
    // on a target 40 wide gives 0 to 40.
    area.x0 = std::max(0, static_cast<int>(std::floor(minX)));
    area.y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int x1 = std::min(renderer_.targetWidth_, static_cast<int>(std::ceil(maxX)));
    int y1 = std::min(renderer_.targetHeight_, static_cast<int>(std::ceil(maxY)));
    if (x1 <= area.x0 || y1 <= area.y0) return;
    area.w = x1 - area.x0;
    area.h = y1 - area.y0;
    if (drawByClipping(object, alpha, image, area)) return;
    if (gpuMasks_ && drawOnGpu(object, alpha, image, area)) return;
    drawByReadBack(object, alpha, image, area);
}

bool MaskCompositor::drawByClipping(const DisplayObject& object, double alpha, const MaskImage* image,
                                       const MaskArea& area) {
    // A clip rectangle cannot be turned or sheared. A mirrored object still passes, its scales
    // being merely negative.
    if (area.m.b != 0 || area.m.c != 0) return false;
    // Stands for the mask without an image: one piece, one unit square, fully covered, with the
    // unit set below to the whole area.
    const MaskPiece whole[1] = {MaskPiece{0, 0, 1, 1, 255}};
    const std::span<const MaskPiece> pieces = image ? std::span<const MaskPiece>(image->pieces) : std::span(whole);
    if (pieces.size() > kMaxMaskPieces) return false;
    // Two overlapping opaque children under coverage 128 would each be drawn at about half alpha,
    // the lower showing through the upper, so a soft mask over such an object goes to a layer.
    if (image && !image->hard && !drawnAsOnePicture(object)) return false;
    // The object's units per mask pixel: an image 32 pixels wide over an area of 64 units gives 2.
    const double unitW = image ? area.width / image->width : area.width;
    const double unitH = image ? area.height / image->height : area.height;
    SDL_Rect bounds{0, 0, renderer_.targetWidth_, renderer_.targetHeight_};
    const KeptClip kept(sdl_);
    // Starting from the clip already set keeps a mask inside another within the outer one. With
    // nothing left in common the work counts as done, so true.
    if (kept.clipped() && !SDL_IntersectRect(&bounds, &kept.rect(), &bounds)) return true;
    for (const MaskPiece& piece : pieces) {
        SDL_Rect clip = piecePixels(area.m, area.left, area.top, piece, unitW, unitH);
        if (!SDL_IntersectRect(&clip, &bounds, &clip)) continue;
        SDL_RenderSetClipRect(sdl_, &clip);
        // Calls drawContent, not drawObject, which would find the mask again and recurse without
        // end.
        renderer_.drawContent(object, alpha * piece.coverage / 255.0);
    }
    return true;
}

bool MaskCompositor::drawnAsOnePicture(const DisplayObject& object) {
    switch (object.kind()) {
        case DisplayKind::Image:
            // A missing file is drawn as a placeholder of fill, outline and label, which overlap
            // each other.
            return renderer_.textures_.texture(renderer_.textures_.imageFile(static_cast<const Image&>(object).file())) != nullptr;
        case DisplayKind::Sprite:
            return renderer_.textures_.texture(static_cast<const Sprite&>(object).sheet().file) != nullptr;
        case DisplayKind::Text:
            return true;
        case DisplayKind::Rect: {
            const auto& rect = static_cast<const Rect&>(object);
            // The stroke's inner half lies over the fill, so a visible stroke makes two
            // overlapping drawings.
            return rect.strokeWidth <= 0 || rect.stroke.a <= 0;
        }
        case DisplayKind::Group:
            return false;
    }
    return false;
}

bool MaskCompositor::drawOnGpu(const DisplayObject& object, double alpha, MaskImage* image, const MaskArea& area) {
    const MaskLayers* scratch = layers(area.w, area.h);
    SDL_Texture* maskTexture = image ? imageMaskTexture(*image) : nullptr;
    // Giving up lasts for the compositor's lifetime, so later masks go straight to the read back.
    // An outer mask already under way on the GPU still finishes there.
    if (!scratch || (image && !maskTexture)) {
        gpuMasks_ = false;
        return false;
    }
    // The raw textures are taken out now because a mask inside this one may grow layers_ and move
    // its elements, leaving scratch dangling.
    SDL_Texture* content = scratch->content.get();
    SDL_Texture* coverage = scratch->coverage.get();
    const KeptClip kept(sdl_);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    const Affine previousView = renderer_.view_;
    const int previousWidth = renderer_.targetWidth_;
    const int previousHeight = renderer_.targetHeight_;
    // The layers may be larger than the area, so only this corner of them is cleared, used and
    // copied.
    const SDL_Rect region{0, 0, area.w, area.h};
    const Affine toLayer = translation(-area.x0, -area.y0);

    SDL_SetRenderTarget(sdl_, content);
    clearLayer(region);
    renderer_.view_ = toLayer * previousView;
    renderer_.targetWidth_ = area.w;
    renderer_.targetHeight_ = area.h;
    // Raised around the content so that a mask inside it gets layers of its own instead of
    // overwriting these.
    ++depth_;
    renderer_.drawContent(object, alpha);
    --depth_;

    SDL_SetRenderTarget(sdl_, coverage);
    clearLayer(region);
    const SDL_FRect window{static_cast<float>(area.left), static_cast<float>(area.top), static_cast<float>(area.width),
                           static_cast<float>(area.height)};
    // Drawn over transparent black, so the layer's alpha becomes the mask's coverage and stays 0
    // outside the mask's rectangle.
    renderer_.quad(toLayer * area.m, window, maskTexture, nullptr, SDL_Color{255, 255, 255, 255});
    SDL_SetRenderTarget(sdl_, content);
    // The coverage layer's blend mode scales colours and alpha alike: coverage 128 leaves 128/255
    // of both.
    SDL_RenderCopy(sdl_, coverage, &region, &region);

    SDL_SetRenderTarget(sdl_, previous);
    renderer_.view_ = previousView;
    renderer_.targetWidth_ = previousWidth;
    renderer_.targetHeight_ = previousHeight;
    // Must follow the change of target and come before the copy, or the result could spill past an
    // outer clip.
    kept.restore();
    const SDL_Rect onOutput{area.x0, area.y0, area.w, area.h};
    SDL_RenderCopy(sdl_, content, &region, &onOutput);
    return true;
}

// Fills a rectangle instead of calling SDL_RenderClear, which ignores the clip and would wipe the
// whole layer.
void MaskCompositor::clearLayer(const SDL_Rect& region) {
    SDL_RenderSetClipRect(sdl_, &region);
    // Blending transparent black would change nothing; without blending it replaces what the last
    // use left.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderFillRect(sdl_, &region);
}

void MaskCompositor::drawByReadBack(const DisplayObject& object, double alpha, const MaskImage* image,
                                       const MaskArea& area) {
    const int x0 = area.x0;
    const int y0 = area.y0;
    const int w = area.w;
    const int h = area.h;
    TexturePtr layer(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!layer) {
        if (!failureLogged_) renderer_.platform_.log().line(std::string("sdl: no texture for a mask: ") + SDL_GetError());
        failureLogged_ = true;
        return;
    }
    const KeptClip kept(sdl_);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    Affine previousView = renderer_.view_;
    int previousWidth = renderer_.targetWidth_;
    int previousHeight = renderer_.targetHeight_;
    SDL_SetRenderTarget(sdl_, layer.get());
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    renderer_.view_ = translation(-x0, -y0) * previousView;
    renderer_.targetWidth_ = w;
    renderer_.targetHeight_ = h;
    renderer_.drawContent(object, alpha);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
    // Has to happen while the layer is still the render target, since SDL reads from the current
    // one.
    bool read = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(sdl_, previous);
    layer.reset();
    renderer_.view_ = previousView;
    renderer_.targetWidth_ = previousWidth;
    renderer_.targetHeight_ = previousHeight;
    kept.restore();
    // Checked only after the renderer's state is back, so a failed read loses this object and
    // nothing else.
    if (!read) return;

    Affine toLocal = area.m.inverse();
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            Uint32& p = pixels[static_cast<std::size_t>(py) * w + px];
            Uint32 a = p >> 24;
            // Also keeps the division by a in straight away from zero.
            if (a == 0) continue;
            double lx = 0, ly = 0;
            // Samples at the pixel's centre, the same rule piecePixels follows.
            toLocal.apply(x0 + px + 0.5, y0 + py + 0.5, lx, ly);
            double u = (lx - area.left) / area.width;
            double v = (ly - area.top) / area.height;
            Uint32 cover = 0;
            if (u >= 0 && u < 1 && v >= 0 && v < 1) {
                if (image) {
                    // The min guards against rounding up to the width when u is just below 1.
                    int ix = std::min(image->width - 1, static_cast<int>(u * image->width));
                    int iy = std::min(image->height - 1, static_cast<int>(v * image->height));
                    cover = image->coverage[static_cast<std::size_t>(iy) * image->width + ix];
                } else {
                    cover = 255;
                }
            }
            // The layer holds colours multiplied by their alpha; the output blend wants them straight.
            auto straight = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            Uint32 r = straight((p >> 16) & 0xff);
            Uint32 g = straight((p >> 8) & 0xff);
            Uint32 b = straight(p & 0xff);
            // Rounds to the nearest: alpha 200 under coverage 128 gives 25727 / 255 = 100.
            Uint32 na = (a * cover + 127) / 255;
            p = (na << 24) | (r << 16) | (g << 8) | b;
        }
    }
    const TexturePtr masked(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!masked) return;
    SDL_UpdateTexture(masked.get(), nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(masked.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect dst{x0, y0, w, h};
    SDL_RenderCopy(sdl_, masked.get(), nullptr, &dst);
}

// The pointer holds only until layers_ next grows, which a deeper mask can cause.
const MaskCompositor::MaskLayers* MaskCompositor::layers(int w, int h) {
    if (layers_.size() <= static_cast<std::size_t>(depth_)) layers_.resize(depth_ + 1);
    MaskLayers& layers = layers_[static_cast<std::size_t>(depth_)];
    if (layers.content && layers.width >= w && layers.height >= h) return &layers;
    // Keeps the larger of each side, so a 200 by 50 mask followed by a 50 by 200 one ends at 200
    // by 200 and neither causes another rebuild.
    const int width = std::max(w, layers.width);
    const int height = std::max(h, layers.height);
    layers = MaskLayers{};
    layers.content.reset(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    layers.coverage.reset(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    // Ordinary blending onto a clear layer leaves colours multiplied by alpha: red 200 at alpha
    // 128 is stored as 100. A source factor of one keeps it from being multiplied a second time.
    const SDL_BlendMode premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    const SDL_BlendMode multiplyByAlpha =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Setting a custom blend mode fails on a renderer that does not support it, which is how the
    // GPU way is found to be unusable.
    if (!layers.content || !layers.coverage || SDL_SetTextureBlendMode(layers.content.get(), premultiplied) != 0 ||
        SDL_SetTextureBlendMode(layers.coverage.get(), multiplyByAlpha) != 0) {
        // Dropping both, with the sizes back at 0, keeps a half-made pair from being reused.
        layers = MaskLayers{};
        return nullptr;
    }
    SDL_SetTextureScaleMode(layers.content.get(), SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(layers.coverage.get(), SDL_ScaleModeNearest);
    layers.width = width;
    layers.height = height;
    return &layers;
}

SDL_Texture* MaskCompositor::imageMaskTexture(MaskImage& image) {
    if (image.texture) return image.texture.get();
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    SDL_LockSurface(surface.get());
    for (int y = 0; y < image.height; ++y) {
        // Steps by the pitch, as SDL may pad a surface's rows.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < image.width; ++x) {
            // Coverage 128 becomes 0x80ffffff.
            row[x] = (Uint32{image.coverage[static_cast<std::size_t>(y) * image.width + x]} << 24) | 0x00ffffffu;
        }
    }
    SDL_UnlockSurface(surface.get());
    image.texture.reset(SDL_CreateTextureFromSurface(sdl_, surface.get()));
    // Nearest sampling picks single mask pixels, as the read back does, instead of blending
    // neighbours at the edges.
    if (image.texture) SDL_SetTextureScaleMode(image.texture.get(), SDL_ScaleModeNearest);
    return image.texture.get();
}

}  // namespace pf
