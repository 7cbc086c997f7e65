/*
 * Turns file names and texts into SDL textures and mask coverages, each made on first request and
 * then found again by its key. A picture or mask file that cannot be loaded is remembered as null,
 * while a text that fails is tried again at its next request. When the scene changes, holdOnly
 * notes what the old scene held, works out what the new one needs, releases the rest and only then
 * loads what is new. Rendered texts stay out of that and age by drawings instead. The pointers
 * handed out belong to the cache's maps and last only until their entry is erased.
 */
#include "platform/sdl/textureCache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pf {

namespace {

// Drawings (a second's worth) for which a text texture that is not drawn is kept.
constexpr int kTextKeptDrawings = 30;
// What an opaque picture's texture holds as its user data.
char opaqueMark;

// Whether every pixel of a loaded picture is fully opaque: a format without alpha and without a colour key,
// or alpha 255 everywhere (read in place from pixels of four bytes with alpha, as pictures load).
bool allOpaque(SDL_Surface* surface) {
    // An indexed format has no alpha channel but may have transparent palette entries, so it goes
    // on to the conversion, which turns them into alpha.
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        return !SDL_HasColorKey(surface);
    }
    SurfacePtr converted;
    SDL_Surface* pixels = surface;
    if (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        // False is the answer that cannot spoil a picture: it is merely drawn with blending.
        if (!converted) return false;
        pixels = converted.get();
    }
    const Uint32 alpha = pixels->format->Amask;
    bool opaque = true;
    SDL_LockSurface(pixels);
    for (int y = 0; y < pixels->h && opaque; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond its width.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w && opaque; ++x) opaque = (row[x] & alpha) == alpha;
    }
    SDL_UnlockSurface(pixels);
    return opaque;
}

// Cuts a mask's coverage into rectangles of one coverage: runs of a row, merged with the same run of the
// row above.
std::vector<MaskPiece> maskPieces(const std::vector<std::uint8_t>& coverage, int width, int height) {
    // Example for a width of 4: the rows 0 255 255 0 and 0 255 255 0 give one piece at x 1, y 0 of
    // 2 by 2. Were the second row 0 255 255 255, its run would be 3 wide, so it would start a
    // piece of its own at y 1.
    std::vector<MaskPiece> pieces;
    // Holds indices into pieces, not pointers, because pieces may move its elements as it grows.
    // These are the pieces that reach down to the row above, ordered by x.
    std::vector<std::size_t> above;
    std::vector<std::size_t> row;
    for (int y = 0; y < height; ++y) {
        row.clear();
        // Both rows run from left to right, so the candidate only moves forward and each row is
        // matched in one pass.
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
                    pieces.push_back(MaskPiece{x, y, end - x, 1, c});
                    row.push_back(pieces.size() - 1);
                }
            }
            x = end;
        }
        // A run of coverage 0 was not added to the row, so a gap ends the piece above it.
        above.swap(row);
    }
    return pieces;
}

}  // namespace

// The renderer and the platform are not owned and must outlive the cache. The fonts may be null,
// and then textTexture gives null.
TextureCache::TextureCache(SDL_Renderer* renderer, Platform& platform, std::shared_ptr<SdlFonts> fonts)
    : renderer_(renderer), platform_(platform), fonts_(std::move(fonts)) {}

const std::string& TextureCache::imageFile(const std::string& file) {
    auto known = imageFiles_.find(file);
    if (known != imageFiles_.end()) return known->second;
    // The reference returned stays valid as more names are added, since a map does not move its
    // entries.
    return imageFiles_.emplace(file, platform_.imageFileFor(file)).first->second;
}

SDL_Texture* TextureCache::texture(const std::string& file) {
    auto known = textures_.find(file);
    if (known != textures_.end()) return known->second.get();
    TexturePtr tex;
    const std::filesystem::path path = platform_.assetPath(file);
    std::error_code ec;
    // A missing file gives null without a log line; only a file that is there but fails to load is
    // logged.
    if (std::filesystem::is_regular_file(path, ec)) {
        const SurfacePtr surface(IMG_Load(path.string().c_str()));
        if (surface) tex.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        if (!tex) platform_.log().line("sdl: cannot load " + path.string() + ": " + IMG_GetError());
        // The mark is the address of opaqueMark, which opaque() compares; the character's value
        // plays no part.
        if (tex && allOpaque(surface.get())) SDL_SetTextureUserData(tex.get(), &opaqueMark);
    }
    return (textures_[file] = std::move(tex)).get();
}

bool TextureCache::opaque(SDL_Texture* texture) { return SDL_GetTextureUserData(texture) == &opaqueMark; }

MaskImage* TextureCache::maskImage(const std::string& file) {
    auto known = masks_.find(file);
    if (known != masks_.end()) return known->second ? &*known->second : nullptr;
    std::optional<MaskImage> loaded;
    auto path = platform_.assetPath(file).string();
    std::error_code ec;
    const SurfacePtr raw(std::filesystem::is_regular_file(path, ec) ? IMG_Load(path.c_str()) : nullptr);
    // The fixed ARGB layout is what the shifts below rely on: alpha in the top byte, then red,
    // green and blue.
    const SurfacePtr surface(raw ? SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
    if (surface && surface->w > 0 && surface->h > 0) {
        MaskImage image;
        image.width = surface->w;
        image.height = surface->h;
        image.coverage.resize(static_cast<std::size_t>(surface->w) * surface->h);
        SDL_LockSurface(surface.get());
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                Uint32 p = row[x];
                // The weights add up to 1, so the result stays within 0 to 255. White at alpha 128
                // gives 255 * 128 / 255 = 128, and opaque pure red gives 76.
                double lum = 0.299 * ((p >> 16) & 0xff) + 0.587 * ((p >> 8) & 0xff) + 0.114 * (p & 0xff);
                image.coverage[static_cast<std::size_t>(y) * surface->w + x] =
                    static_cast<std::uint8_t>(std::lround(lum * (p >> 24) / 255.0));
            }
        }
        SDL_UnlockSurface(surface.get());
        image.pieces = maskPieces(image.coverage, image.width, image.height);
        // Pixels of coverage 0 are in no piece and so do not count against hardness; a mask that
        // hides everything has no pieces and is hard too.
        image.hard = std::all_of(image.pieces.begin(), image.pieces.end(),
                                 [](const MaskPiece& piece) { return piece.coverage == 255; });
        loaded = std::move(image);
    }
    auto& slot = masks_[file];
    slot = std::move(loaded);
    return slot ? &*slot : nullptr;
}

TextTexture* TextureCache::textTexture(const std::string& text, const std::string& font, int pixelSize,
                                       int wrapPixels, bool centredLines) {
    if (!fonts_) return nullptr;
    char number[16];
    // The key joins everything that changes the rendering. The separators keep neighbouring values
    // apart, and the text comes last, so whatever it contains cannot run into another field.
    textKey_.assign(font);
    textKey_ += '\x1f';
    textKey_.append(number, std::to_chars(number, number + sizeof number, pixelSize).ptr);
    textKey_ += '\x1f';
    textKey_.append(number, std::to_chars(number, number + sizeof number, wrapPixels).ptr);
    textKey_ += centredLines ? 'c' : 'l';
    textKey_ += '\x1f';
    textKey_ += text;
    auto known = texts_.find(textKey_);
    if (known != texts_.end()) {
        known->second.idleDrawings = 0;
        return &known->second;
    }
    const SurfacePtr surface(fonts_->render(text, font, pixelSize, wrapPixels, centredLines));
    if (!surface) return nullptr;
    TextTexture made;
    made.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    made.width = surface->w;
    made.height = surface->h;
    if (!made.texture) return nullptr;
    // Adding other texts leaves this pointer valid, even when the table rehashes; it lasts until
    // dropUnusedTexts erases the entry.
    return &texts_.emplace(textKey_, std::move(made)).first->second;
}

void TextureCache::dropUnusedTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // textTexture sets the count back to 0, so a text goes at the 31st call in a row without a
        // use. The limit counts drawings only if this is called once for each.
        if (++it->second.idleDrawings > kTextKeptDrawings) {
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::holdOnly(const DisplayObject& root, const std::string& scene) {
    // The old scene's files are noted before anything is erased, including those loaded while it
    // was shown. When the same scene is built again, the lookup below finds this fresh note.
    auto& [leftPictures, leftMasks] = used_[scene_];
    leftPictures.clear();
    leftMasks.clear();
    for (const auto& entry : textures_) leftPictures.insert(entry.first);
    for (const auto& entry : masks_) leftMasks.insert(entry.first);
    // A copy, so that adding the new scene's files does not alter the note itself.
    std::pair<std::set<std::string>, std::set<std::string>> held = used_[scene];
    std::set<std::string>& pictures = held.first;
    std::set<std::string>& masks = held.second;
    collectFiles(root, pictures, masks);
    const SceneHold& built = platform_.sceneHold();
    for (const auto& made : built.objects()) {
        // An object that is already gone locks to null and is skipped.
        if (const auto object = made.lock()) collectFiles(*object, pictures, masks);
    }
    pictures.insert(built.pictures().begin(), built.pictures().end());
    scene_ = scene;
    // Remembered failures are erased here as well, so a missing file is looked for again if a
    // later scene needs it.
    std::erase_if(textures_, [&pictures](const auto& entry) { return pictures.count(entry.first) == 0; });
    std::erase_if(masks_, [&masks](const auto& entry) { return masks.count(entry.first) == 0; });
#ifdef __GLIBC__
    // Must stand between releasing and loading: glibc may otherwise keep the freed memory in its
    // heap.
    malloc_trim(0);
#endif
    // Files still held are found at once, so only new ones are read from disk.
    for (const std::string& file : pictures) texture(file);
    for (const std::string& file : masks) maskImage(file);
}

void TextureCache::collectFiles(const DisplayObject& object, std::set<std::string>& pictures,
                                std::set<std::string>& masks) {
    // Looked at before the kind, since any object can carry a mask, groups included.
    if (object.mask) masks.insert(object.mask->file);
    switch (object.kind()) {
        case DisplayKind::Group:
            for (const auto& child : static_cast<const Group&>(object).children()) collectFiles(*child, pictures, masks);
            break;
        case DisplayKind::Image:
            // The image's name is mapped to the file drawn, so that the set holds the names
            // textures_ is keyed by; a sprite's sheet file is taken as it stands.
            pictures.insert(imageFile(static_cast<const Image&>(object).file()));
            break;
        case DisplayKind::Sprite:
            pictures.insert(static_cast<const Sprite&>(object).sheet().file);
            break;
        case DisplayKind::Rect:
        case DisplayKind::Text:
            break;
    }
}

}  // namespace pf
