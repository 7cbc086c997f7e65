#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include <SDL_image.h>

#include "platform/quote.h"

namespace pf {

namespace {

// How opaque a sprite frame without its sheet image is filled: pieces laid over each other (a meter's
// back, bar and front) still show through.
constexpr double kSpriteFillAlpha = 0.6;
// Drawings (a second's worth) for which a text texture that is not drawn is kept.
constexpr int kTextKeptDrawings = 30;
// A mask cut into more pieces of one coverage than this is drawn through a layer instead.
constexpr std::size_t kMaxMaskPieces = 256;

// Screen pixels per unit of an object drawn under m (the mean of both axes).
double pixelsPerUnit(const Affine& m) {
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

// An SDL colour from a game colour, its alpha multiplied by the object's.
SDL_Color toSdl(const Color& c, double alpha) {
    auto channel = [](int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); };
    double a = std::clamp(c.a * alpha, 0.0, 1.0);
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), static_cast<Uint8>(std::lround(a * 255))};
}

// The same colour at an object's alpha.
SDL_Color withAlpha(SDL_Color c, double alpha) {
    c.a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * c.a));
    return c;
}

// The rectangle of an object's own box, centred on its origin.
SDL_FRect centredBox(double width, double height) {
    return SDL_FRect{static_cast<float>(-width / 2), static_cast<float>(-height / 2), static_cast<float>(width),
                     static_cast<float>(height)};
}

// A translation by (dx, dy) in pixels.
Affine translation(double dx, double dy) {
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
        if (clipped_) SDL_RenderGetClipRect(renderer, &rect_);
    }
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

// Cuts a mask's coverage into rectangles of one coverage: runs of a row, merged with the same run of the
// row above.
std::vector<SdlRenderer::MaskPiece> maskPieces(const std::vector<std::uint8_t>& coverage, int width, int height) {
    std::vector<SdlRenderer::MaskPiece> pieces;
    std::vector<std::size_t> above;
    std::vector<std::size_t> row;
    for (int y = 0; y < height; ++y) {
        row.clear();
        std::size_t candidate = 0;
        for (int x = 0; x < width;) {
            const std::uint8_t c = coverage[static_cast<std::size_t>(y) * width + x];
            int end = x + 1;
            while (end < width && coverage[static_cast<std::size_t>(y) * width + end] == c) ++end;
            if (c > 0) {
                while (candidate < above.size() && pieces[above[candidate]].x < x) ++candidate;
                const bool continues = candidate < above.size() && pieces[above[candidate]].x == x &&
                                       pieces[above[candidate]].w == end - x && pieces[above[candidate]].coverage == c;
                if (continues) {
                    ++pieces[above[candidate]].h;
                    row.push_back(above[candidate]);
                } else {
                    pieces.push_back(SdlRenderer::MaskPiece{x, y, end - x, 1, c});
                    row.push_back(pieces.size() - 1);
                }
            }
            x = end;
        }
        above.swap(row);
    }
    return pieces;
}

// The output pixels whose centres fall in a piece of a mask, under an unturned transform; the piece is
// in pixels of a mask whose pixel is unitW by unitH of the object's units.
SDL_Rect piecePixels(const Affine& m, double left, double top, const SdlRenderer::MaskPiece& piece, double unitW,
                     double unitH) {
    const double x0 = m.a * (left + piece.x * unitW) + m.tx;
    const double x1 = m.a * (left + (piece.x + piece.w) * unitW) + m.tx;
    const double y0 = m.d * (top + piece.y * unitH) + m.ty;
    const double y1 = m.d * (top + (piece.y + piece.h) * unitH) + m.ty;
    const int l = wholePixels(std::ceil(std::min(x0, x1) - 0.5));
    const int r = wholePixels(std::ceil(std::max(x0, x1) - 0.5));
    const int t = wholePixels(std::ceil(std::min(y0, y1) - 0.5));
    const int b = wholePixels(std::ceil(std::max(y0, y1) - 0.5));
    return SDL_Rect{l, t, r - l, b - t};
}

}  // namespace

// Draws into an SDL renderer with the fonts given.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Platform& platform, std::shared_ptr<SdlFonts> fonts)
    : renderer_(renderer), platform_(platform), fonts_(std::move(fonts)) {}

// Frees every texture made.
SdlRenderer::~SdlRenderer() {
    for (auto& [path, tex] : textures_) {
        if (tex) SDL_DestroyTexture(tex);
    }
    for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
    for (auto& [file, image] : masks_) {
        if (image && image->texture) SDL_DestroyTexture(image->texture);
    }
    for (auto& layers : maskLayers_) destroyLayers(layers);
}

// A bright colour from a hash of the sheet image's name and its first frame's name.
SDL_Color SdlRenderer::placeholderColor(const ImageSheet& sheet) {
    std::string name = sheet.file + '\n' + (sheet.frames.empty() ? std::string() : sheet.frames.front().name);
    std::uint32_t hash = 2166136261u;
    for (unsigned char ch : name) {
        hash ^= ch;
        hash *= 16777619u;
    }
    // Mixes every bit into the low ones, so names that differ only at their end get apart.
    hash ^= hash >> 16;
    hash *= 0x85ebca6bu;
    hash ^= hash >> 13;
    hash *= 0xc2b2ae35u;
    hash ^= hash >> 16;
    double hue = (hash % 360) / 60.0;
    double s = 0.6;
    double v = 0.9;
    double c = v * s;
    double x = c * (1 - std::abs(std::fmod(hue, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    double m = v - c;
    auto channel = [m](double value) { return static_cast<Uint8>(std::lround((value + m) * 255)); };
    return SDL_Color{channel(r), channel(g), channel(b), 255};
}

// Clears the whole output, draws the stage and frees texts no longer shown.
void SdlRenderer::drawStage() {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawTree(platform_.stage());
    dropUnusedTexts();
}

// Draws a tree with the content area laid over the output as the screen shows it.
void SdlRenderer::drawTree(const DisplayObject& root) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    targetWidth_ = w;
    targetHeight_ = h;
    view_ = platform_.screen().toWindow(w, h);
    drawObject(root, 1.0);
}

// Draws an object that is shown, with its mask when it has one.
void SdlRenderer::drawObject(const DisplayObject& object, double parentAlpha) {
    if (object.isRemoved() || !object.isVisible || object.alpha <= 0) return;
    double alpha = parentAlpha * std::min(1.0, object.alpha);
    if (object.mask) {
        drawMasked(object, alpha);
    } else {
        drawContent(object, alpha);
    }
}

// Draws what an object shows, ignoring its mask.
void SdlRenderer::drawContent(const DisplayObject& object, double alpha) {
    Affine m = view_ * object.contentTransform();
    switch (object.kind()) {
        case DisplayKind::Group:
            for (const auto& child : static_cast<const Group&>(object).children()) drawObject(*child, alpha);
            break;
        case DisplayKind::Image:
            drawImage(static_cast<const Image&>(object), m, alpha);
            break;
        case DisplayKind::Rect:
            drawRect(static_cast<const Rect&>(object), m, alpha);
            break;
        case DisplayKind::Text:
            drawText(static_cast<const Text&>(object), m, alpha);
            break;
        case DisplayKind::Sprite:
            drawSprite(static_cast<const Sprite&>(object), m, alpha);
            break;
    }
}

// Draws an object through its mask, each pixel's alpha multiplied by the mask's coverage there. An unturned
// object is drawn once per piece of the mask, clipped to it; otherwise it is drawn into a layer of the area
// the mask covers, multiplied on the GPU where the renderer blends as it is told, else (the software
// renderer) read back and multiplied here, and laid over the output.
void SdlRenderer::drawMasked(const DisplayObject& object, double alpha) {
    const Mask& mask = *object.mask;
    MaskImage* image = maskImage(mask.file);
    MaskArea area;
    area.width = image ? image->width * mask.xScale : object.width();
    area.height = image ? image->height * mask.yScale : object.height();
    if (!(area.width > 0) || !(area.height > 0)) return;
    area.left = mask.x - area.width / 2;
    area.top = mask.y - area.height / 2;

    area.m = view_ * object.contentTransform();
    double det = area.m.a * area.m.d - area.m.b * area.m.c;
    if (det == 0 || !std::isfinite(det)) return;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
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
    area.x0 = std::max(0, static_cast<int>(std::floor(minX)));
    area.y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int x1 = std::min(targetWidth_, static_cast<int>(std::ceil(maxX)));
    int y1 = std::min(targetHeight_, static_cast<int>(std::ceil(maxY)));
    if (x1 <= area.x0 || y1 <= area.y0) return;
    area.w = x1 - area.x0;
    area.h = y1 - area.y0;
    if (drawMaskedByClipping(object, alpha, image, area)) return;
    if (gpuMasks_ && drawMaskedOnGpu(object, alpha, image, area)) return;
    drawMaskedByReadBack(object, alpha, image, area);
}

// The masked drawing without a layer, where that gives the same pixels: an unturned object drawn once per
// piece of the mask, clipped to the piece and faded by its coverage. A mask with pieces that show only in
// part fades the object's parts one by one, so it is drawn so only over an object drawn as one picture.
// False, with nothing drawn, where that does not hold.
bool SdlRenderer::drawMaskedByClipping(const DisplayObject& object, double alpha, const MaskImage* image,
                                       const MaskArea& area) {
    if (area.m.b != 0 || area.m.c != 0) return false;
    const MaskPiece whole[1] = {MaskPiece{0, 0, 1, 1, 255}};
    const std::span<const MaskPiece> pieces = image ? std::span<const MaskPiece>(image->pieces) : std::span(whole);
    if (pieces.size() > kMaxMaskPieces) return false;
    if (image && !image->hard && !drawnAsOnePicture(object)) return false;
    const double unitW = image ? area.width / image->width : area.width;
    const double unitH = image ? area.height / image->height : area.height;
    SDL_Rect bounds{0, 0, targetWidth_, targetHeight_};
    const KeptClip kept(renderer_);
    if (kept.clipped() && !SDL_IntersectRect(&bounds, &kept.rect(), &bounds)) return true;
    for (const MaskPiece& piece : pieces) {
        SDL_Rect clip = piecePixels(area.m, area.left, area.top, piece, unitW, unitH);
        if (!SDL_IntersectRect(&clip, &bounds, &clip)) continue;
        SDL_RenderSetClipRect(renderer_, &clip);
        drawContent(object, alpha * piece.coverage / 255.0);
    }
    return true;
}

// Whether an object is drawn as one picture, so that fading it fades all its pixels alike: a picture or
// a sheet frame whose file is there, a text, a rectangle without a stroke.
bool SdlRenderer::drawnAsOnePicture(const DisplayObject& object) {
    switch (object.kind()) {
        case DisplayKind::Image:
            return texture(platform_.imageFileFor(static_cast<const Image&>(object).file())) != nullptr;
        case DisplayKind::Sprite:
            return texture(static_cast<const Sprite&>(object).sheet().file) != nullptr;
        case DisplayKind::Text:
            return true;
        case DisplayKind::Rect: {
            const auto& rect = static_cast<const Rect&>(object);
            return rect.strokeWidth <= 0 || rect.stroke.a <= 0;
        }
        case DisplayKind::Group:
            return false;
    }
    return false;
}

// The masked drawing on the GPU: the object into one layer, the mask into another, the first multiplied
// by the second's alpha and laid over the output as colours already multiplied by their alpha. False,
// with nothing drawn, when the renderer cannot blend so.
bool SdlRenderer::drawMaskedOnGpu(const DisplayObject& object, double alpha, MaskImage* image, const MaskArea& area) {
    const MaskLayers* layers = maskLayers(area.w, area.h);
    SDL_Texture* maskTexture = image ? imageMaskTexture(*image) : nullptr;
    if (!layers || (image && !maskTexture)) {
        gpuMasks_ = false;
        return false;
    }
    SDL_Texture* content = layers->content;
    SDL_Texture* coverage = layers->coverage;
    const KeptClip kept(renderer_);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    const Affine previousView = view_;
    const int previousWidth = targetWidth_;
    const int previousHeight = targetHeight_;
    const SDL_Rect region{0, 0, area.w, area.h};
    const Affine toLayer = translation(-area.x0, -area.y0);

    SDL_SetRenderTarget(renderer_, content);
    clearLayer(region);
    view_ = toLayer * previousView;
    targetWidth_ = area.w;
    targetHeight_ = area.h;
    ++maskDepth_;
    drawContent(object, alpha);
    --maskDepth_;

    SDL_SetRenderTarget(renderer_, coverage);
    clearLayer(region);
    const SDL_FRect window{static_cast<float>(area.left), static_cast<float>(area.top), static_cast<float>(area.width),
                           static_cast<float>(area.height)};
    quad(toLayer * area.m, window, maskTexture, nullptr, SDL_Color{255, 255, 255, 255});
    SDL_SetRenderTarget(renderer_, content);
    SDL_RenderCopy(renderer_, coverage, &region, &region);

    SDL_SetRenderTarget(renderer_, previous);
    view_ = previousView;
    targetWidth_ = previousWidth;
    targetHeight_ = previousHeight;
    kept.restore();
    const SDL_Rect onOutput{area.x0, area.y0, area.w, area.h};
    SDL_RenderCopy(renderer_, content, &region, &onOutput);
    return true;
}

// Makes a region of the current target transparent black, clipping what is drawn next to it.
void SdlRenderer::clearLayer(const SDL_Rect& region) {
    SDL_RenderSetClipRect(renderer_, &region);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &region);
}

// The masked drawing read back: the layer's pixels multiplied by the mask's coverage here, then drawn.
void SdlRenderer::drawMaskedByReadBack(const DisplayObject& object, double alpha, const MaskImage* image,
                                       const MaskArea& area) {
    const int x0 = area.x0;
    const int y0 = area.y0;
    const int w = area.w;
    const int h = area.h;
    SDL_Texture* layer = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!layer) {
        if (!maskFailureLogged_) platform_.log().line(std::string("sdl: no texture for a mask: ") + SDL_GetError());
        maskFailureLogged_ = true;
        return;
    }
    const KeptClip kept(renderer_);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    Affine previousView = view_;
    int previousWidth = targetWidth_;
    int previousHeight = targetHeight_;
    SDL_SetRenderTarget(renderer_, layer);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    view_ = translation(-x0, -y0) * previousView;
    targetWidth_ = w;
    targetHeight_ = h;
    drawContent(object, alpha);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
    bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    SDL_DestroyTexture(layer);
    view_ = previousView;
    targetWidth_ = previousWidth;
    targetHeight_ = previousHeight;
    kept.restore();
    if (!read) return;

    Affine toLocal = area.m.inverse();
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            Uint32& p = pixels[static_cast<std::size_t>(py) * w + px];
            Uint32 a = p >> 24;
            if (a == 0) continue;
            double lx = 0, ly = 0;
            toLocal.apply(x0 + px + 0.5, y0 + py + 0.5, lx, ly);
            double u = (lx - area.left) / area.width;
            double v = (ly - area.top) / area.height;
            Uint32 cover = 0;
            if (u >= 0 && u < 1 && v >= 0 && v < 1) {
                if (image) {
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
            Uint32 na = (a * cover + 127) / 255;
            p = (na << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_Texture* masked = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!masked) return;
    SDL_UpdateTexture(masked, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(masked, SDL_BLENDMODE_BLEND);
    SDL_Rect dst{x0, y0, w, h};
    SDL_RenderCopy(renderer_, masked, nullptr, &dst);
    SDL_DestroyTexture(masked);
}

// The two layers of the current depth of masks inside masks, at least w by h pixels, kept from frame to
// frame; null when the renderer cannot make them or cannot blend them as the GPU masks need.
const SdlRenderer::MaskLayers* SdlRenderer::maskLayers(int w, int h) {
    if (maskLayers_.size() <= static_cast<std::size_t>(maskDepth_)) maskLayers_.resize(maskDepth_ + 1);
    MaskLayers& layers = maskLayers_[static_cast<std::size_t>(maskDepth_)];
    if (layers.content && layers.width >= w && layers.height >= h) return &layers;
    const int width = std::max(w, layers.width);
    const int height = std::max(h, layers.height);
    destroyLayers(layers);
    layers.content = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    layers.coverage = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    const SDL_BlendMode premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    const SDL_BlendMode multiplyByAlpha =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (!layers.content || !layers.coverage || SDL_SetTextureBlendMode(layers.content, premultiplied) != 0 ||
        SDL_SetTextureBlendMode(layers.coverage, multiplyByAlpha) != 0) {
        destroyLayers(layers);
        return nullptr;
    }
    SDL_SetTextureScaleMode(layers.content, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(layers.coverage, SDL_ScaleModeNearest);
    layers.width = width;
    layers.height = height;
    return &layers;
}

// Frees a depth's layers.
void SdlRenderer::destroyLayers(MaskLayers& layers) {
    if (layers.content) SDL_DestroyTexture(layers.content);
    if (layers.coverage) SDL_DestroyTexture(layers.coverage);
    layers = MaskLayers{};
}

// A mask image as a white texture whose alpha is its coverage, made once; null when it cannot be made.
SDL_Texture* SdlRenderer::imageMaskTexture(MaskImage& image) {
    if (image.texture) return image.texture;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    SDL_LockSurface(surface);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < image.width; ++x) {
            row[x] = (Uint32{image.coverage[static_cast<std::size_t>(y) * image.width + x]} << 24) | 0x00ffffffu;
        }
    }
    SDL_UnlockSurface(surface);
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (image.texture) SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeNearest);
    return image.texture;
}

// An image from its file (the dense screen's twin where that applies), or its placeholder.
void SdlRenderer::drawImage(const Image& image, const Affine& m, double alpha) {
    std::string file = platform_.imageFileFor(image.file());
    SDL_FRect box = centredBox(image.width(), image.height());
    if (SDL_Texture* tex = texture(file)) {
        quad(m, box, tex, nullptr, withAlpha(SDL_Color{255, 255, 255, 255}, alpha));
    } else {
        drawPlaceholder(m, box, file, alpha);
    }
}

// A filled rectangle with its stroke centred on its edge.
void SdlRenderer::drawRect(const Rect& rect, const Affine& m, double alpha) {
    SDL_FRect box = centredBox(rect.width(), rect.height());
    SDL_Color fill = toSdl(rect.fill, alpha);
    if (fill.a > 0) quad(m, box, nullptr, nullptr, fill);
    SDL_Color stroke = toSdl(rect.stroke, alpha);
    if (rect.strokeWidth > 0 && stroke.a > 0) {
        float half = static_cast<float>(rect.strokeWidth / 2);
        SDL_FRect outer{box.x - half, box.y - half, box.w + 2 * half, box.h + 2 * half};
        outline(m, outer, rect.strokeWidth, stroke);
    }
}

// A text in its colour, centred in its box.
void SdlRenderer::drawText(const Text& text, const Affine& m, double alpha) {
    SDL_Color color = toSdl(text.color, alpha);
    if (color.a == 0 || text.text().empty()) return;
    label(m, text.text(), text.font(), text.size(), text.wrapWidth(), LabelBox{}, color);
}

// The sprite's current frame inside its box; without the sheet image, the frame's coloured rectangle
// with its number, so every animation can be seen to play.
void SdlRenderer::drawSprite(const Sprite& sprite, const Affine& m, double alpha) {
    const Frame* frame = sprite.currentFrame();
    if (!frame) return;
    SDL_FRect box = centredBox(frame->spriteSourceSize.width, frame->spriteSourceSize.height);
    const IntRect& cr = frame->spriteColorRect;
    SDL_FRect colorRect{box.x + cr.x, box.y + cr.y, static_cast<float>(cr.width), static_cast<float>(cr.height)};
    if (cr.width <= 0 || cr.height <= 0) return;
    const std::string& file = sprite.sheet().file;
    if (SDL_Texture* tex = texture(file)) {
        const IntRect& tr = frame->textureRect;
        SDL_Rect source{tr.x, tr.y, tr.width, tr.height};
        quad(m, colorRect, tex, &source, withAlpha(SDL_Color{255, 255, 255, 255}, alpha));
        return;
    }
    SDL_Color color = placeholderColor(sprite.sheet());
    quad(m, colorRect, nullptr, nullptr, withAlpha(color, alpha * kSpriteFillAlpha));
    double ppu = pixelsPerUnit(m);
    if (ppu <= 0) return;
    SDL_Color edge{static_cast<Uint8>(color.r / 2), static_cast<Uint8>(color.g / 2), static_cast<Uint8>(color.b / 2), 255};
    outline(m, colorRect, 1.0 / ppu, withAlpha(edge, alpha));
    double size = std::clamp(std::min(cr.width, cr.height) * 0.5, 4.0, 24.0);
    LabelBox where{colorRect.x + colorRect.w / 2.0, colorRect.y + colorRect.h / 2.0, colorRect.w, colorRect.h, true};
    label(m, std::to_string(sprite.frame()), "", size, 0, where, withAlpha(SDL_Color{20, 20, 20, 255}, alpha));
}

// The stand-in of a missing picture: a dim box, outlined, with the file's name in small text wrapped to it.
void SdlRenderer::drawPlaceholder(const Affine& m, const SDL_FRect& box, const std::string& name, double alpha) {
    double ppu = pixelsPerUnit(m);
    if (ppu <= 0) return;
    quad(m, box, nullptr, nullptr, withAlpha(SDL_Color{40, 40, 48, 255}, alpha * 0.5));
    outline(m, box, 2.0 / ppu, withAlpha(SDL_Color{210, 210, 210, 255}, alpha));
    double margin = 4.0 / ppu;
    LabelBox where{box.x + box.w / 2.0, box.y + box.h / 2.0, box.w - margin, box.h - margin, true};
    label(m, name, "", 8, box.w - margin, where, withAlpha(SDL_Color{230, 230, 230, 255}, alpha));
}

// Draws a rectangle of an object's own units: a picture from `source` of `texture`, or a colour fill.
void SdlRenderer::quad(const Affine& m, const SDL_FRect& local, SDL_Texture* texture, const SDL_Rect* source,
                       SDL_Color color) {
    if (color.a == 0) return;
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
        // Edges snapped to whole pixels, so neighbouring boxes neither overlap nor leave a gap.
        int left = static_cast<int>(std::lround(m.a * local.x + m.tx));
        int top = static_cast<int>(std::lround(m.d * local.y + m.ty));
        int right = static_cast<int>(std::lround(m.a * (local.x + local.w) + m.tx));
        int bottom = static_cast<int>(std::lround(m.d * (local.y + local.h) + m.ty));
        if (right <= left || bottom <= top) return;
        SDL_Rect dst{left, top, right - left, bottom - top};
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            SDL_RenderCopy(renderer_, texture, source, &dst);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(renderer_, &dst);
        }
        return;
    }
    // Turned, mirrored or sheared: two triangles carry the whole transform.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        if (source && tw > 0 && th > 0) {
            u0 = static_cast<float>(source->x) / tw;
            v0 = static_cast<float>(source->y) / th;
            u1 = static_cast<float>(source->x + source->w) / tw;
            v1 = static_cast<float>(source->y + source->h) / th;
        }
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    const double xs[4] = {local.x, local.x + local.w, local.x + local.w, local.x};
    const double ys[4] = {local.y, local.y, local.y + local.h, local.y + local.h};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        double px = 0, py = 0;
        m.apply(xs[i], ys[i], px, py);
        vertices[i].position = SDL_FPoint{static_cast<float>(px), static_cast<float>(py)};
        vertices[i].color = color;
        vertices[i].tex_coord = SDL_FPoint{us[i], vs[i]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

// Draws the edge of a rectangle of an object's own units, `thickness` units wide, inside it.
void SdlRenderer::outline(const Affine& m, const SDL_FRect& r, double thickness, SDL_Color color) {
    float t = static_cast<float>(std::min<double>(thickness, std::min(r.w, r.h) / 2.0));
    if (t <= 0) return;
    quad(m, SDL_FRect{r.x, r.y, r.w, t}, nullptr, nullptr, color);
    quad(m, SDL_FRect{r.x, r.y + r.h - t, r.w, t}, nullptr, nullptr, color);
    quad(m, SDL_FRect{r.x, r.y + t, t, r.h - 2 * t}, nullptr, nullptr, color);
    quad(m, SDL_FRect{r.x + r.w - t, r.y + t, t, r.h - 2 * t}, nullptr, nullptr, color);
}

// Draws a text of `size` units in its box, rendered at the output's pixel size.
void SdlRenderer::label(const Affine& m, const std::string& text, const std::string& font, double size,
                        double wrapWidth, const LabelBox& where, SDL_Color color) {
    double ppu = pixelsPerUnit(m);
    if (ppu <= 0 || size <= 0) return;
    int pixelSize = std::max(1, static_cast<int>(std::lround(size * ppu)));
    double unitsPerPixel = size / pixelSize;
    int wrapPixels = wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth / unitsPerPixel))) : 0;
    TextTexture* rendered = textTexture(text, font, pixelSize, wrapPixels, where.centredLines);
    if (!rendered) return;
    double w = rendered->width * unitsPerPixel;
    double h = rendered->height * unitsPerPixel;
    double shrink = 1;
    if (where.maxWidth > 0 && w > where.maxWidth) shrink = std::min(shrink, where.maxWidth / w);
    if (where.maxHeight > 0 && h > where.maxHeight) shrink = std::min(shrink, where.maxHeight / h);
    w *= shrink;
    h *= shrink;
    SDL_FRect box{static_cast<float>(where.cx - w / 2), static_cast<float>(where.cy - h / 2), static_cast<float>(w),
                  static_cast<float>(h)};
    quad(m, box, rendered->texture, nullptr, color);
}

// The texture of an image file, found and loaded once; null (remembered) when no folder has a file that
// loads.
SDL_Texture* SdlRenderer::texture(const std::string& file) {
    auto known = textures_.find(file);
    if (known != textures_.end()) return known->second;
    SDL_Texture* tex = nullptr;
    const std::filesystem::path path = platform_.assetPath(file);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        tex = IMG_LoadTexture(renderer_, path.string().c_str());
        if (!tex) platform_.log().line("sdl: cannot load " + path.string() + ": " + IMG_GetError());
    }
    textures_[file] = tex;
    return tex;
}

// A mask file's coverage (its brightness times its alpha), loaded once; null when it is missing.
SdlRenderer::MaskImage* SdlRenderer::maskImage(const std::string& file) {
    auto known = masks_.find(file);
    if (known != masks_.end()) return known->second ? &*known->second : nullptr;
    std::optional<MaskImage> loaded;
    auto path = platform_.assetPath(file).string();
    std::error_code ec;
    SDL_Surface* raw = std::filesystem::is_regular_file(path, ec) ? IMG_Load(path.c_str()) : nullptr;
    SDL_Surface* surface = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (surface && surface->w > 0 && surface->h > 0) {
        MaskImage image;
        image.width = surface->w;
        image.height = surface->h;
        image.coverage.resize(static_cast<std::size_t>(surface->w) * surface->h);
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                Uint32 p = row[x];
                double lum = 0.299 * ((p >> 16) & 0xff) + 0.587 * ((p >> 8) & 0xff) + 0.114 * (p & 0xff);
                image.coverage[static_cast<std::size_t>(y) * surface->w + x] =
                    static_cast<std::uint8_t>(std::lround(lum * (p >> 24) / 255.0));
            }
        }
        SDL_UnlockSurface(surface);
        image.pieces = maskPieces(image.coverage, image.width, image.height);
        image.hard = std::all_of(image.pieces.begin(), image.pieces.end(),
                                 [](const MaskPiece& piece) { return piece.coverage == 255; });
        loaded = std::move(image);
    }
    if (surface) SDL_FreeSurface(surface);
    auto& slot = masks_[file];
    slot = std::move(loaded);
    return slot ? &*slot : nullptr;
}

// A white text texture for a text at a pixel size, made once while it keeps being drawn.
SdlRenderer::TextTexture* SdlRenderer::textTexture(const std::string& text, const std::string& font, int pixelSize,
                                                   int wrapPixels, bool centredLines) {
    if (!fonts_) return nullptr;
    std::string key = font + '\x1f' + std::to_string(pixelSize) + '\x1f' + std::to_string(wrapPixels) +
                      (centredLines ? "c" : "l") + '\x1f' + text;
    auto known = texts_.find(key);
    if (known != texts_.end()) {
        known->second.idleDrawings = 0;
        return &known->second;
    }
    SDL_Surface* surface = fonts_->render(text, font, pixelSize, wrapPixels, centredLines);
    if (!surface) return nullptr;
    TextTexture made;
    made.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    made.width = surface->w;
    made.height = surface->h;
    SDL_FreeSurface(surface);
    if (!made.texture) return nullptr;
    return &texts_.emplace(std::move(key), made).first->second;
}

// Frees the text textures that no drawing of the last second used; a text that keeps changing (a
// running figure) finds its earlier textures again instead of rendering them anew.
void SdlRenderer::dropUnusedTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (++it->second.idleDrawings > kTextKeptDrawings) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// Appends what SDL writes to the string the stream holds.
size_t appendToString(SDL_RWops* stream, const void* bytes, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(bytes), size * count);
    return count;
}

// A surface encoded as PNG bytes; false with the reason when it cannot be encoded.
bool encodePng(SDL_Surface* surface, std::string& png, std::string& error) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        error = SDL_GetError();
        return false;
    }
    stream->write = appendToString;
    stream->hidden.unknown.data1 = &png;
    const bool ok = IMG_SavePNG_RW(surface, stream, 0) == 0;
    SDL_FreeRW(stream);
    if (!ok) error = std::string("cannot encode the image: ") + IMG_GetError();
    return ok;
}

}  // namespace

// Reads the renderer's output into a surface and writes it as a PNG file.
bool saveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, Log& log, std::string* error) {
    int w = 0;
    int h = 0;
    std::string png;
    std::string why;
    SDL_Surface* shot = nullptr;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        why = std::string("no output to save: ") + SDL_GetError();
    } else if (!(shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888))) {
        why = std::string("no surface for a screenshot: ") + SDL_GetError();
    } else if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        why = std::string("cannot read the output: ") + SDL_GetError();
    } else if (encodePng(shot, png, why)) {
        replaceFile(file, png, why);
    }
    SDL_FreeSurface(shot);
    if (why.empty()) return true;
    log.line("sdl: cannot write the screenshot " + quote(file.string()) + ": " + why);
    if (error) *error = why;
    return false;
}

// Draws the stage with a software renderer into a surface and writes it as a PNG file.
bool writeStagePng(Platform& platform, int width, int height, const std::filesystem::path& file, std::string* error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    bool ok = false;
    if (software) {
        auto fonts = std::make_shared<SdlFonts>([&platform](const std::string& f) { return platform.assetPath(f); });
        {
            SdlRenderer renderer(software, platform, fonts);
            renderer.drawStage();
            ok = saveRendererPng(software, file, platform.log(), error);
        }
        SDL_DestroyRenderer(software);
    } else {
        const std::string why = std::string("no software renderer for a screenshot: ") + SDL_GetError();
        platform.log().line("sdl: " + why);
        if (error) *error = why;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace pf
