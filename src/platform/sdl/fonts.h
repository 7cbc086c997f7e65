#pragma once
// Fonts for text through SDL_ttf: the game's font from the assets folder when it is there, else a system
// font. Shared by the renderer and the text measure, so both see the same glyphs.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/display.h"

namespace pf {

class SdlFonts {
public:
    using AssetResolver = std::function<std::filesystem::path(const std::string& file)>;

    // `assets` finds a file of the assets folder by name.
    explicit SdlFonts(AssetResolver assets);
    // Closes every font opened and lets SDL_ttf go.
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Whether any font can be opened at all (no font: nothing is drawn, texts are estimated).
    bool available();
    // The font file for a font name: "<name>.ttf" or "<name>.otf" among the assets when SDL_ttf can open
    // it, else a system font; found once per name.
    const std::filesystem::path& fileFor(const std::string& name);
    // The font of a name at a pixel size, opened once and found again without copying the name; null when
    // there is no font.
    TTF_Font* font(const std::string& name, int pixelSize);

    // The box of a text in content points: its width (the wrap width when wrapping) and height.
    void measure(const std::string& text, const std::string& fontName, double size, double wrapWidth,
                 double& outWidth, double& outHeight);
    // A text measure for the platform backed by these fonts.
    static TextMeasure measureOf(const std::shared_ptr<SdlFonts>& fonts);

    // White text at a pixel size, wrapped at wrapPixels when above 0 and at line breaks, its lines to the
    // left or centred; null without a font.
    SDL_Surface* render(const std::string& text, const std::string& fontName, int pixelSize, int wrapPixels,
                        bool centred = false);

private:
    // Whether SDL_ttf can open a font file (always true while SDL_ttf is not running, as nothing is drawn).
    bool opens(const std::filesystem::path& file) const;

    AssetResolver assets_;
    bool ttfReady_ = false;
    std::map<std::string, std::filesystem::path> files_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;     // by file and pixel size; owns the fonts
    std::map<std::string, std::map<int, TTF_Font*>> byName_;     // by font name, then pixel size
};

}  // namespace pf
