#pragma once
// The renderer's textures: pictures by file, mask coverages by file, and rendered texts while they are drawn.
// The pictures and masks held are the current scene's: when a scene is built, those that nothing on the
// stage uses are released before the new ones are loaded.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/platform.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/sdlHandles.h"

namespace pf {

// A rectangle of a mask's pixels that all have one coverage above 0.
struct MaskPiece {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int coverage = 255;
};

// A mask file's coverage (its brightness times its alpha), cut into pieces of one coverage.
struct MaskImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // 0 hides, 255 shows
    std::vector<MaskPiece> pieces;        // every pixel that shows, in rectangles of one coverage
    bool hard = true;                     // every piece shows fully
    TexturePtr texture;                   // white, its alpha the coverage; made when the GPU masks
};

// A rendered text, white, and how many drawings have gone by since it was last used.
struct TextTexture {
    TexturePtr texture;
    int width = 0;
    int height = 0;
    int idleDrawings = 0;
};

class TextureCache {
public:
    // Loads into an SDL renderer the files the platform finds, with the fonts given.
    TextureCache(SDL_Renderer* renderer, Platform& platform, std::shared_ptr<SdlFonts> fonts);

    // The file an image of this name is drawn from on the platform's screen (its dense screen's twin where
    // that applies), worked out once per name.
    const std::string& imageFile(const std::string& file);
    // The texture of an image file, found and loaded once; null (remembered) when no folder has a file that
    // loads.
    SDL_Texture* texture(const std::string& file);
    // Whether a texture of an image file has no pixel that lets what lies under it show through, so that
    // drawing it unfaded needs no blending.
    static bool opaque(SDL_Texture* texture);
    // A mask file's coverage, loaded once; null when it is missing.
    MaskImage* maskImage(const std::string& file);
    // A white text texture for a text at a pixel size, made once while it keeps being drawn; null without a
    // font.
    TextTexture* textTexture(const std::string& text, const std::string& font, int pixelSize, int wrapPixels,
                             bool centredLines);
    // Frees the text textures that no drawing of the last second used; a text that keeps changing (a
    // running figure) finds its earlier textures again instead of rendering them anew.
    void dropUnusedTexts();
    // Holds the pictures and masks of a scene just built and no others: those its display tree uses (hidden
    // objects count, as they may be shown later), those of what the platform noted while the scene was
    // built (objects made for it that it puts on the stage only in play, sheets it announced for a later
    // move) and those the scene of that name used the last time it was shown (what it made while it was
    // shown: a results screen). First releases every other one and hands the memory freed back to the
    // system, then loads those not loaded yet, so that two scenes' images are never held at once.
    void holdOnly(const DisplayObject& root, const std::string& scene);

private:
    // Adds the picture files and mask files that an object and everything inside it use.
    void collectFiles(const DisplayObject& object, std::set<std::string>& pictures, std::set<std::string>& masks);

    SDL_Renderer* renderer_;
    Platform& platform_;
    std::shared_ptr<SdlFonts> fonts_;
    std::map<std::string, std::string> imageFiles_;  // the file drawn, by the image's file name
    std::map<std::string, TexturePtr> textures_;     // by file name; null: the file is missing
    std::map<std::string, std::optional<MaskImage>> masks_;
    std::unordered_map<std::string, TextTexture> texts_;
    std::string textKey_;  // the key of the text looked up last, its room kept from drawing to drawing
    std::string scene_;    // the scene whose pictures are held
    // By scene name: the picture and mask files held when that scene was last left.
    std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> used_;
};

}  // namespace pf
