/*
 * Turns font names into files, files into open fonts, and these into text sizes and surfaces.
 * Measuring and rendering both go through font(), which asks fileFor() for the path and caches
 * what it opens. Three maps hold the results for the object's lifetime, failures included, so a
 * font file that appears later is not noticed for a name already looked up.
 */
#include "platform/sdl/fonts.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace pf {

namespace {

// System fonts tried in order when the game's font is not among the assets.
const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};

// Whether a regular file exists at the path.
bool isFile(const std::filesystem::path& path) {
    // The error code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

SdlFonts::SdlFonts(AssetResolver assets) : assets_(std::move(assets)) {
    ttfReady_ = TTF_Init() == 0;
}

SdlFonts::~SdlFonts() {
    // Fonts must be closed before TTF_Quit. Only this map is walked, as byName_ holds the same
    // pointers and would close them twice; null entries are opens that failed.
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    if (ttfReady_) TTF_Quit();
}

bool SdlFonts::available() {
    return ttfReady_ && !fileFor("").empty();
}

bool SdlFonts::opens(const std::filesystem::path& file) const {
    if (!ttfReady_) return true;
    // The size is arbitrary here, since the probe only tells whether the file loads and is closed
    // at once.
    TTF_Font* probe = TTF_OpenFont(file.string().c_str(), 12);
    if (!probe) return false;
    TTF_CloseFont(probe);
    return true;
}

const std::filesystem::path& SdlFonts::fileFor(const std::string& name) {
    auto known = files_.find(name);
    if (known != files_.end()) return known->second;
    std::filesystem::path found;
    if (!name.empty() && assets_) {
        for (const char* ext : {".ttf", ".otf"}) {
            auto candidate = assets_(name + ext);
            if (isFile(candidate) && opens(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    if (found.empty()) {
        for (const char* path : kSystemFonts) {
            if (isFile(path)) {
                found = path;
                break;
            }
        }
    }
    // An empty path is stored too, so a fruitless search runs once per name. The returned
    // reference stays valid as more names are added, because map insertions don't move entries.
    return files_[name] = found;
}

TTF_Font* SdlFonts::font(const std::string& name, int pixelSize) {
    if (!ttfReady_) return nullptr;
    pixelSize = std::max(1, pixelSize);
    auto named = byName_.find(name);
    if (named != byName_.end()) {
        auto sized = named->second.find(pixelSize);
        if (sized != named->second.end()) return sized->second;
    }
    const std::filesystem::path& file = fileFor(name);
    if (file.empty()) return nullptr;
    // Keyed by file rather than name: two names that fall back to the same system font share one
    // open font at each size.
    auto key = std::make_pair(file.string(), pixelSize);
    auto known = fonts_.find(key);
    TTF_Font* opened = known != fonts_.end() ? known->second : (fonts_[key] = TTF_OpenFont(key.first.c_str(), pixelSize));
    byName_[name][pixelSize] = opened;
    return opened;
}

void SdlFonts::measure(const std::string& text, const std::string& fontName, double size, double wrapWidth,
                       double& outWidth, double& outHeight) {
    int pixelSize = static_cast<int>(std::lround(size));
    TTF_Font* f = font(fontName, pixelSize);
    if (!f) {
        estimatingTextMeasure()(text, fontName, size, wrapWidth, outWidth, outHeight);
        return;
    }
    double scale = size / std::max(1, pixelSize);
    bool multiLine = wrapWidth > 0 || text.find('\n') != std::string::npos;
    int w = 0;
    int h = TTF_FontHeight(f);
    if (multiLine) {
        // Line breaks are known only after layout, so the text is really rendered and its surface
        // measured. When nothing is rendered, as for an empty text, the height of one line stays.
        if (SDL_Surface* s = render(text, fontName, pixelSize, static_cast<int>(std::lround(wrapWidth)))) {
            w = s->w;
            h = s->h;
            SDL_FreeSurface(s);
        }
    } else if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
        w = 0;
        h = TTF_FontHeight(f);
    }
    outWidth = wrapWidth > 0 ? wrapWidth : w * scale;
    outHeight = h * scale;
}

TextMeasure SdlFonts::measureOf(const std::shared_ptr<SdlFonts>& fonts) {
    // Wraps measure() for the platform, keeping the fonts alive as long as it is used.
    return [fonts](const std::string& text, const std::string& font, double size, double wrapWidth,
                   double& outWidth, double& outHeight) {
        fonts->measure(text, font, size, wrapWidth, outWidth, outHeight);
    };
}

// The caller owns the surface and must free it.
SDL_Surface* SdlFonts::render(const std::string& text, const std::string& fontName, int pixelSize,
                              int wrapPixels, bool centred) {
    if (text.empty()) return nullptr;
    TTF_Font* f = font(fontName, pixelSize);
    if (!f) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    if (wrapPixels > 0 || text.find('\n') != std::string::npos) {
        // The alignment is a setting of the shared font, so it is set before every wrapped
        // rendering; otherwise the previous caller's choice would carry over.
        TTF_SetFontWrappedAlign(f, centred ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_LEFT);
        // A width of 0 breaks lines only at line feeds; a negative one would become a huge number
        // in the unsigned cast.
        return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapPixels)));
    }
    return TTF_RenderUTF8_Blended(f, text.c_str(), white);
}

}  // namespace pf
