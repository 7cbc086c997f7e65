/*
 * Draws the platform's tree of display objects through an SDL renderer. A frame measures the
 * output to set the view and target size, then walks the tree from drawObject, multiplying alpha
 * downwards; a masked object takes a detour through masks_, which calls back into drawContent.
 * Pictures, rectangles, sprite frames, labels and placeholders all end in quad, which does the
 * actual SDL drawing. drawStageIfChanged first takes a description of the frame and skips the
 * drawing when it equals the one last shown. The view, the target size and SDL's clip are shared
 * state that the mask code changes while it works, so they are read afresh for each object.
 */
#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/sdl/culling.h"

namespace pf {

namespace {

// How opaque a sprite frame without its sheet image is filled: pieces laid over each other (a meter's
// back, bar and front) still show through.
constexpr double kSpriteFillAlpha = 0.6;
// Screen pixels per unit of an object drawn under m (the mean of both axes).
double pixelsPerUnit(const Affine& m) {
    // The square root of the area scale: axes scaled by 2 and 8 give 4. The absolute value lets a
    // mirrored object count like any other.
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

// An SDL colour from a game colour, its alpha multiplied by the object's.
SDL_Color toSdl(const Color& c, double alpha) {
    auto channel = [](int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); };
    // The game colour's alpha is a fraction while its channels run to 255: 0.5 under an object at
    // 0.5 gives 0.25, stored as 64.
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

}  // namespace

// masks_ receives this object while it is still being built and copies renderer_ from it at once.
// Members are initialised in the order they are declared, so renderer_ has to come before masks_
// in the class.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Platform& platform, std::shared_ptr<SdlFonts> fonts)
    : renderer_(renderer), platform_(platform), textures_(renderer, platform, std::move(fonts)), masks_(*this) {}

// The colour depends only on the file name and the first frame's name, so a sheet keeps its colour
// from run to run.
SDL_Color SdlRenderer::placeholderColor(const ImageSheet& sheet) {
    // The line break keeps the two names apart, so that moving a letter from one to the other
    // changes the hash.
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
    // The hue in sixths of the colour circle, from 0 to just under 6; saturation and brightness
    // are fixed so that only the hue tells sheets apart. A remainder of 90 gives 1.5, so c is
    // 0.54, x is 0.27 and the colour comes to about (161, 230, 92).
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
    // Added to each channel, this lifts the strongest one to the full brightness v.
    double m = v - c;
    auto channel = [m](double value) { return static_cast<Uint8>(std::lround((value + m) * 255)); };
    return SDL_Color{channel(r), channel(g), channel(b), 255};
}

void SdlRenderer::drawStage() {
    followScene();
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The whole output goes black first, so places the stage does not cover keep nothing from an
    // earlier frame.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawTree(platform_.stage());
    // Comes after the walk, once the tree has asked for the texts it draws.
    textures_.dropUnusedTexts();
}

// Returns whether a frame was drawn. The order matters: the size and view must be measured before
// loadUnseen and the description use them.
bool SdlRenderer::drawStageIfChanged() {
    followScene();
    // SDL reports the size of a target texture while one is set, so the window has to be the
    // target before measuring.
    SDL_SetRenderTarget(renderer_, nullptr);
    measureOutput();
    loadUnseen(platform_.stage(), false);
    drawing_.take(platform_.stage(), view_, targetWidth_, targetHeight_, textures_);
    if (drawing_ == shown_) return false;
    drawStage();
    // The description just drawn becomes the one shown, and the older one is left for the next
    // call to fill.
    std::swap(drawing_, shown_);
    return true;
}

void SdlRenderer::followScene() {
    // Acts once per scene built. drawStageIfChanged calls this and then drawStage does so again;
    // the second call stops here.
    if (platform_.scenesBuilt() == scenesSeen_) return;
    scenesSeen_ = platform_.scenesBuilt();
    textures_.holdOnly(platform_.stage(), platform_.sceneName());
    redrawNext();
}

// Asks the cache for the textures of hidden objects, so that they are requested before the objects
// first appear. Visible objects are passed over here, since drawing them asks for their own.
void SdlRenderer::loadUnseen(const DisplayObject& object, bool unseen) {
    if (object.isRemoved()) return;
    // Passed down the tree, so a visible child of a hidden group counts as unseen too.
    unseen = unseen || !object.isVisible || object.alpha <= 0;
    if (unseen && object.mask) textures_.maskImage(object.mask->file);
    switch (object.kind()) {
        case DisplayKind::Group:
            for (const auto& child : static_cast<const Group&>(object).children()) loadUnseen(*child, unseen);
            break;
        case DisplayKind::Image:
            if (unseen) textures_.texture(textures_.imageFile(static_cast<const Image&>(object).file()));
            break;
        case DisplayKind::Sprite:
            if (unseen) textures_.texture(static_cast<const Sprite&>(object).sheet().file);
            break;
        case DisplayKind::Text: {
            const auto& text = static_cast<const Text&>(object);
            double unitsPerPixel = 0;
            if (unseen && !text.text().empty()) {
                // The texture is not used here; the call only makes the cache render it. The
                // arguments have to match those drawText leads to, or the cache would be asked for
                // a different texture.
                renderedText(view_ * object.contentTransform(), text.text(), text.font(), text.size(), text.wrapWidth(),
                             false, unitsPerPixel);
            }
            break;
        }
        case DisplayKind::Rect:
            break;
    }
}

void SdlRenderer::measureOutput() {
    // Starting from 0 leaves an empty target if SDL cannot tell the size.
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    targetWidth_ = w;
    targetHeight_ = h;
    view_ = platform_.screen().toWindow(w, h);
}

// The part of the target that drawing can still change. Because it follows the clip, an object
// drawn once per piece of a mask is skipped for the pieces it does not touch.
SDL_Rect SdlRenderer::reach() const {
    SDL_Rect whole{0, 0, targetWidth_, targetHeight_};
    if (!SDL_RenderIsClipEnabled(renderer_)) return whole;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_Rect reached{};
    return SDL_IntersectRect(&whole, &clip, &reached) ? reached : SDL_Rect{0, 0, 0, 0};
}

void SdlRenderer::drawTree(const DisplayObject& root) {
    measureOutput();
    drawObject(root, 1.0);
}

void SdlRenderer::drawObject(const DisplayObject& object, double parentAlpha) {
    if (object.isRemoved() || !object.isVisible || object.alpha <= 0) return;
    // The cap keeps an object's alpha above 1 from undoing its parent's fade: 0.5 times an alpha
    // of 2 stays 0.5.
    double alpha = parentAlpha * std::min(1.0, object.alpha);
    if (object.mask) {
        // The alpha passed on already includes the object's own, so the compositor calls
        // drawContent and not this method.
        masks_.draw(object, alpha);
    } else {
        drawContent(object, alpha);
    }
}

void SdlRenderer::drawContent(const DisplayObject& object, double alpha) {
    // The walk hands down only alpha, so contentTransform has to carry the parents' transforms
    // itself. Taking view_ here lets the mask code redirect drawing into a layer.
    Affine m = view_ * object.contentTransform();
    if (liesOutside(object, m, reach())) return;
    switch (object.kind()) {
        case DisplayKind::Group:
            // Children are drawn in order, later ones over earlier ones. The group's alpha fades
            // each child by itself, so overlapping children of a faded group show through each
            // other.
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

void SdlRenderer::drawImage(const Image& image, const Affine& m, double alpha) {
    const std::string& file = textures_.imageFile(image.file());
    // The box comes from the object's size, not the texture's, so the picture is stretched to it
    // and a placeholder takes up the same room.
    SDL_FRect box = centredBox(image.width(), image.height());
    if (SDL_Texture* tex = textures_.texture(file)) {
        quad(m, box, tex, nullptr, withAlpha(SDL_Color{255, 255, 255, 255}, alpha));
    } else {
        drawPlaceholder(m, box, file, alpha);
    }
}

void SdlRenderer::drawRect(const Rect& rect, const Affine& m, double alpha) {
    SDL_FRect box = centredBox(rect.width(), rect.height());
    SDL_Color fill = toSdl(rect.fill, alpha);
    if (fill.a > 0) quad(m, box, nullptr, nullptr, fill);
    SDL_Color stroke = toSdl(rect.stroke, alpha);
    if (rect.strokeWidth > 0 && stroke.a > 0) {
        float half = static_cast<float>(rect.strokeWidth / 2);
        // The stroke is centred on the rectangle's edge: 100 by 50 with a stroke of 4 gives an
        // outer box of 104 by 54, whose bands reach 2 units inside.
        SDL_FRect outer{box.x - half, box.y - half, box.w + 2 * half, box.h + 2 * half};
        outline(m, outer, rect.strokeWidth, stroke);
    }
}

void SdlRenderer::drawText(const Text& text, const Affine& m, double alpha) {
    SDL_Color color = toSdl(text.color, alpha);
    // Leaves before any texture is rendered for a text that would not show.
    if (color.a == 0 || text.text().empty()) return;
    label(m, text.text(), text.font(), text.size(), text.wrapWidth(), LabelBox{}, color);
}

void SdlRenderer::drawSprite(const Sprite& sprite, const Affine& m, double alpha) {
    const Frame* frame = sprite.currentFrame();
    if (!frame) return;
    SDL_FRect box = centredBox(frame->spriteSourceSize.width, frame->spriteSourceSize.height);
    const IntRect& cr = frame->spriteColorRect;
    // The frame's pixels fill only part of its full size: a 100 by 100 frame with a colour
    // rectangle of 60 by 50 at (10, 20) is drawn at (-40, -30), so trimmed frames stay in
    // register.
    SDL_FRect colorRect{box.x + cr.x, box.y + cr.y, static_cast<float>(cr.width), static_cast<float>(cr.height)};
    if (cr.width <= 0 || cr.height <= 0) return;
    const std::string& file = sprite.sheet().file;
    if (SDL_Texture* tex = textures_.texture(file)) {
        const IntRect& tr = frame->textureRect;
        SDL_Rect source{tr.x, tr.y, tr.width, tr.height};
        quad(m, colorRect, tex, &source, withAlpha(SDL_Color{255, 255, 255, 255}, alpha));
        return;
    }
    SDL_Color color = placeholderColor(sprite.sheet());
    quad(m, colorRect, nullptr, nullptr, withAlpha(color, alpha * kSpriteFillAlpha));
    double ppu = pixelsPerUnit(m);
    // Guards the division below, as a flattened transform has no pixels per unit.
    if (ppu <= 0) return;
    SDL_Color edge{static_cast<Uint8>(color.r / 2), static_cast<Uint8>(color.g / 2), static_cast<Uint8>(color.b / 2), 255};
    // One pixel expressed in the object's units, so the line keeps its thickness at any scale.
    outline(m, colorRect, 1.0 / ppu, withAlpha(edge, alpha));
    // Half the shorter side, within limits: a 30 by 60 frame gets a label of size 15.
    double size = std::clamp(std::min(cr.width, cr.height) * 0.5, 4.0, 24.0);
    LabelBox where{colorRect.x + colorRect.w / 2.0, colorRect.y + colorRect.h / 2.0, colorRect.w, colorRect.h, true};
    label(m, std::to_string(sprite.frame()), "", size, 0, where, withAlpha(SDL_Color{20, 20, 20, 255}, alpha));
}

void SdlRenderer::drawPlaceholder(const Affine& m, const SDL_FRect& box, const std::string& name, double alpha) {
    double ppu = pixelsPerUnit(m);
    if (ppu <= 0) return;
    quad(m, box, nullptr, nullptr, withAlpha(SDL_Color{40, 40, 48, 255}, alpha * 0.5));
    outline(m, box, 2.0 / ppu, withAlpha(SDL_Color{210, 210, 210, 255}, alpha));
    // Four pixels in the object's units, two for each side: at 2 pixels per unit the margin is 2
    // units.
    double margin = 4.0 / ppu;
    LabelBox where{box.x + box.w / 2.0, box.y + box.h / 2.0, box.w - margin, box.h - margin, true};
    // The name wraps at the box's inner width, and label shrinks it further if it is still too
    // large.
    label(m, name, "", 8, box.w - margin, where, withAlpha(SDL_Color{230, 230, 230, 255}, alpha));
}

void SdlRenderer::quad(const Affine& m, const SDL_FRect& local, SDL_Texture* texture, const SDL_Rect* source,
                       SDL_Color color) {
    if (color.a == 0) return;
    // An opaque picture drawn unfaded covers what lies under it whether blended or not.
    const SDL_BlendMode blend = texture && color.a == 255 && color.r == 255 && color.g == 255 && color.b == 255 &&
                                        TextureCache::opaque(texture)
                                    ? SDL_BLENDMODE_NONE
                                    : SDL_BLENDMODE_BLEND;
    // Only an unturned, unmirrored box can go as a plain rectangle copy.
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
        // Edges snapped to whole pixels, so neighbouring boxes neither overlap nor leave a gap.
        int left = static_cast<int>(std::lround(m.a * local.x + m.tx));
        int top = static_cast<int>(std::lround(m.d * local.y + m.ty));
        // Rounds the far edge from its own position instead of adding a rounded width: two boxes
        // 10.4 wide from 0 get edges 0, 10 and 21, so they are 10 and 11 pixels wide and still
        // meet.
        int right = static_cast<int>(std::lround(m.a * (local.x + local.w) + m.tx));
        int bottom = static_cast<int>(std::lround(m.d * (local.y + local.h) + m.ty));
        // A box thinner than a pixel can round to nothing and is then not drawn.
        if (right <= left || bottom <= top) return;
        SDL_Rect dst{left, top, right - left, bottom - top};
        const SDL_Rect reached = reach();
        if (!SDL_HasIntersection(&dst, &reached)) return;
        if (texture) {
            // Blend mode and tint stay on a texture after use and the same texture serves many
            // objects, so they are set again for each drawing.
            SDL_SetTextureBlendMode(texture, blend);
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
    const double xs[4] = {local.x, local.x + local.w, local.x + local.w, local.x};
    const double ys[4] = {local.y, local.y, local.y + local.h, local.y + local.h};
    double px[4];
    double py[4];
    for (int i = 0; i < 4; ++i) m.apply(xs[i], ys[i], px[i], py[i]);
    // Tests the box around the turned corners, so a shape near the edge may pass though none of it
    // shows.
    if (boxOutside(*std::min_element(px, px + 4), *std::min_element(py, py + 4), *std::max_element(px, px + 4),
                   *std::max_element(py, py + 4), reach())) {
        return;
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture) {
        SDL_SetTextureBlendMode(texture, blend);
        // The tint travels in the vertices on this path, so the texture's own is set to neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        if (source && tw > 0 && th > 0) {
            // Vertices take fractions of the texture, not pixels: a source at x 64, 32 wide, in a
            // texture 256 wide runs from 0.25 to 0.375.
            u0 = static_cast<float>(source->x) / tw;
            v0 = static_cast<float>(source->y) / th;
            u1 = static_cast<float>(source->x + source->w) / tw;
            v1 = static_cast<float>(source->y + source->h) / th;
        }
    } else {
        // Without a texture, SDL_RenderGeometry takes the renderer's draw blend mode.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = SDL_FPoint{static_cast<float>(px[i]), static_cast<float>(py[i])};
        vertices[i].color = color;
        vertices[i].tex_coord = SDL_FPoint{us[i], vs[i]};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

void SdlRenderer::outline(const Affine& m, const SDL_FRect& r, double thickness, SDL_Color color) {
    // Half the shorter side at most, so that opposite bands meet but do not cross.
    float t = static_cast<float>(std::min<double>(thickness, std::min(r.w, r.h) / 2.0));
    if (t <= 0) return;
    quad(m, SDL_FRect{r.x, r.y, r.w, t}, nullptr, nullptr, color);
    quad(m, SDL_FRect{r.x, r.y + r.h - t, r.w, t}, nullptr, nullptr, color);
    // The side bands run only between the top and bottom ones, so a translucent colour is not
    // blended twice at the corners: a 100 by 50 box with thickness 4 gets sides 42 high.
    quad(m, SDL_FRect{r.x, r.y + t, t, r.h - 2 * t}, nullptr, nullptr, color);
    quad(m, SDL_FRect{r.x + r.w - t, r.y + t, t, r.h - 2 * t}, nullptr, nullptr, color);
}

// Gets a text's texture at the pixel size it will have on the target, so that it is drawn close to
// one to one. On null, unitsPerPixel is left as it was.
TextTexture* SdlRenderer::renderedText(const Affine& m, const std::string& text, const std::string& font,
                                       double size, double wrapWidth, bool centredLines, double& unitsPerPixel) {
    double ppu = pixelsPerUnit(m);
    if (ppu <= 0 || size <= 0) return nullptr;
    int pixelSize = std::max(1, static_cast<int>(std::lround(size * ppu)));
    // Taken from the rounded size, so the text keeps its size in units: 12 at 1.3 pixels per unit
    // renders at 16 pixels, each 0.75 units, and a wrap width of 90 becomes 120 pixels.
    unitsPerPixel = size / pixelSize;
    int wrapPixels = wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth / unitsPerPixel))) : 0;
    return textures_.textTexture(text, font, pixelSize, wrapPixels, centredLines);
}

void SdlRenderer::label(const Affine& m, const std::string& text, const std::string& font, double size,
                        double wrapWidth, const LabelBox& where, SDL_Color color) {
    double unitsPerPixel = 0;
    TextTexture* rendered = renderedText(m, text, font, size, wrapWidth, where.centredLines, unitsPerPixel);
    if (!rendered) return;
    double w = rendered->width * unitsPerPixel;
    double h = rendered->height * unitsPerPixel;
    double shrink = 1;
    // One factor for both axes keeps the letters' proportions: 80 by 20 in a box of 40 by 15
    // shrinks by 0.5 to 40 by 10. A limit of zero or less is not applied.
    if (where.maxWidth > 0 && w > where.maxWidth) shrink = std::min(shrink, where.maxWidth / w);
    if (where.maxHeight > 0 && h > where.maxHeight) shrink = std::min(shrink, where.maxHeight / h);
    w *= shrink;
    h *= shrink;
    SDL_FRect box{static_cast<float>(where.cx - w / 2), static_cast<float>(where.cy - h / 2), static_cast<float>(w),
                  static_cast<float>(h)};
    // The colour is applied only here and is not part of the request to the cache, so one rendered
    // text serves any colour or fade.
    quad(m, box, rendered->texture.get(), nullptr, color);
}

}  // namespace pf
