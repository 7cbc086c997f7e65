#pragma once
// Draws a platform's display list with an SDL renderer: the 480 by 320 content area laid over the output
// as the platform's screen shows it (one scale for both axes, the margins of a screen that is not 3:2
// beside or above it). Pictures that are not there are drawn as visible placeholders, so the game can be
// played without its artwork.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/platform.h"
#include "platform/sdl/fonts.h"

namespace pf {

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, Platform& platform, std::shared_ptr<SdlFonts> fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the output to black and draws the platform's stage over it.
    void drawStage();
    // Draws one display tree over what the output holds, laid out like the stage.
    void drawTree(const DisplayObject& root);

    // The colour a sprite of a missing sheet image is drawn in: from the sheet image's name and the first
    // picture cut from it, so an animation keeps one colour through its frames while the still pieces of
    // one sheet (a meter's back, bar and front) tell apart.
    static SDL_Color placeholderColor(const ImageSheet& sheet);

    // A rectangle of a mask's pixels that all have one coverage above 0.
    struct MaskPiece {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        int coverage = 255;
    };

private:
    struct MaskImage {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage;  // 0 hides, 255 shows
        std::vector<MaskPiece> pieces;        // every pixel that shows, in rectangles of one coverage
        bool hard = true;                     // every piece shows fully
        SDL_Texture* texture = nullptr;       // white, its alpha the coverage; made when the GPU masks
    };
    // Where a masked object is drawn: the mask's rectangle in the object's units, the transform from them
    // to the target's pixels, and the target's pixels the rectangle covers.
    struct MaskArea {
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
        Affine m;
        int x0 = 0;
        int y0 = 0;
        int w = 0;
        int h = 0;
    };
    // The scratch targets of one depth of masks inside masks: the object drawn, and the mask's coverage.
    struct MaskLayers {
        SDL_Texture* content = nullptr;
        SDL_Texture* coverage = nullptr;
        int width = 0;
        int height = 0;
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int idleDrawings = 0;  // drawings since it was last used
    };

    void drawObject(const DisplayObject& object, double parentAlpha);
    void drawContent(const DisplayObject& object, double alpha);
    void drawMasked(const DisplayObject& object, double alpha);
    bool drawMaskedByClipping(const DisplayObject& object, double alpha, const MaskImage* image, const MaskArea& area);
    bool drawnAsOnePicture(const DisplayObject& object);
    bool drawMaskedOnGpu(const DisplayObject& object, double alpha, MaskImage* image, const MaskArea& area);
    void drawMaskedByReadBack(const DisplayObject& object, double alpha, const MaskImage* image, const MaskArea& area);
    void clearLayer(const SDL_Rect& region);
    const MaskLayers* maskLayers(int w, int h);
    void destroyLayers(MaskLayers& layers);
    SDL_Texture* imageMaskTexture(MaskImage& image);
    void drawImage(const Image& image, const Affine& m, double alpha);
    void drawRect(const Rect& rect, const Affine& m, double alpha);
    void drawText(const Text& text, const Affine& m, double alpha);
    void drawSprite(const Sprite& sprite, const Affine& m, double alpha);
    void drawPlaceholder(const Affine& m, const SDL_FRect& box, const std::string& label, double alpha);

    void quad(const Affine& m, const SDL_FRect& local, SDL_Texture* texture, const SDL_Rect* source,
              SDL_Color color);
    void outline(const Affine& m, const SDL_FRect& local, double thickness, SDL_Color color);
    // Where a label goes: centred on (cx, cy), shrunk to fit maxWidth by maxHeight (each when above 0).
    struct LabelBox {
        double cx = 0;
        double cy = 0;
        double maxWidth = 0;
        double maxHeight = 0;
        bool centredLines = false;
    };
    void label(const Affine& m, const std::string& text, const std::string& font, double size,
               double wrapWidth, const LabelBox& box, SDL_Color color);

    SDL_Texture* texture(const std::string& file);
    MaskImage* maskImage(const std::string& file);
    TextTexture* textTexture(const std::string& text, const std::string& font, int pixelSize, int wrapPixels,
                             bool centredLines);
    void dropUnusedTexts();

    SDL_Renderer* renderer_;
    Platform& platform_;
    std::shared_ptr<SdlFonts> fonts_;
    Affine view_;  // content points to pixels of the current target
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    bool maskFailureLogged_ = false;
    bool gpuMasks_ = true;  // until the renderer shows it cannot blend as the GPU masks need
    int maskDepth_ = 0;
    std::vector<MaskLayers> maskLayers_;
    std::map<std::string, SDL_Texture*> textures_;  // by file name; null: the file is missing
    std::map<std::string, std::optional<MaskImage>> masks_;
    std::unordered_map<std::string, TextTexture> texts_;
};

// Writes what the renderer's output holds now as a PNG file, whole or not at all; false (with a log line and,
// when asked, why) when that fails.
bool saveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, Log& log,
                     std::string* error = nullptr);
// Draws the platform's stage into a software surface of width by height pixels and writes it as a PNG file,
// whole or not at all; false (and, when asked, why) when that fails.
bool writeStagePng(Platform& platform, int width, int height, const std::filesystem::path& file,
                   std::string* error = nullptr);

}  // namespace pf
