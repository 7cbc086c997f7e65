#pragma once
// Draws a platform's display list with an SDL renderer: the 480 by 320 content area stretched over the
// whole output, each axis on its own. Pictures that are not there are drawn as visible placeholders, so
// the game can be played without its artwork.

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
    // Draws one display tree over what the output holds, stretched like the stage.
    void drawTree(const DisplayObject& root);

    // The colour a sprite of a missing sheet image is drawn in: from the sheet image's name and the first
    // picture cut from it, so an animation keeps one colour through its frames while the still pieces of
    // one sheet (a meter's back, bar and front) tell apart.
    static SDL_Color placeholderColor(const ImageSheet& sheet);

private:
    struct MaskImage {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage;  // 0 hides, 255 shows
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool used = false;
    };

    void drawObject(const DisplayObject& object, double parentAlpha);
    void drawContent(const DisplayObject& object, double alpha);
    void drawMasked(const DisplayObject& object, double alpha);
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
    const MaskImage* maskImage(const std::string& file);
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
    std::map<std::string, SDL_Texture*> textures_;  // by file name; null: the file is missing
    std::map<std::string, std::optional<MaskImage>> masks_;
    std::unordered_map<std::string, TextTexture> texts_;
};

// Writes what the renderer's output holds now as a PNG file; false (with a log line) when that fails.
bool saveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, Log& log);
// Draws the platform's stage into a software surface of width by height pixels and writes it as a PNG.
bool writeStagePng(Platform& platform, int width, int height, const std::filesystem::path& file);

}  // namespace pf
