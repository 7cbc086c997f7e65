#pragma once
// Draws a platform's display list with an SDL renderer: the 480 by 320 content area laid over the output
// as the platform's screen shows it (one scale for both axes, the margins of a screen that is not 3:2
// beside or above it). Pictures that are not there are drawn as visible placeholders, so the game can be
// played without its artwork. What lies wholly outside the output is not drawn; a scene's pictures are
// loaded before its first drawing, and the last scene's released before that.

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/platform.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/frameSignature.h"
#include "platform/sdl/maskCompositor.h"
#include "platform/sdl/textureCache.h"

namespace pf {

class SdlRenderer {
public:
    // Draws into an SDL renderer (which the caller keeps) with the fonts given.
    SdlRenderer(SDL_Renderer* renderer, Platform& platform, std::shared_ptr<SdlFonts> fonts);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the output to black, draws the platform's stage over it and frees texts no longer shown.
    void drawStage();
    // Draws the stage as drawStage() does and gives true, unless the drawing would be the picture last
    // drawn by this call (nothing on the screen changed since): then gives false and draws nothing, so the
    // picture shown need not be shown again.
    bool drawStageIfChanged();
    // Makes the next drawStageIfChanged() draw whatever it finds (the window shows nothing it can trust:
    // it was uncovered or resized).
    void redrawNext() { shown_.clear(); }
    // Draws one display tree over what the output holds, laid out like the stage.
    void drawTree(const DisplayObject& root);

    // The colour a sprite of a missing sheet image is drawn in: from the sheet image's name and the first
    // picture cut from it, so an animation keeps one colour through its frames while the still pieces of
    // one sheet (a meter's back, bar and front) tell apart.
    static SDL_Color placeholderColor(const ImageSheet& sheet);

private:
    friend class MaskCompositor;

    // Where a label goes: centred on (cx, cy), shrunk to fit maxWidth by maxHeight (each when above 0).
    struct LabelBox {
        double cx = 0;
        double cy = 0;
        double maxWidth = 0;
        double maxHeight = 0;
        bool centredLines = false;
    };

    // Draws an object that is shown, with its mask when it has one.
    void drawObject(const DisplayObject& object, double parentAlpha);
    // Draws what an object shows, ignoring its mask; nothing when it lies wholly outside what drawing reaches.
    void drawContent(const DisplayObject& object, double alpha);
    // After a scene was built: holds the pictures of the stage and no others, and draws the next frame anew.
    void followScene();
    // Loads the pictures and masks, and renders the texts, of what lies on the stage unseen (hidden, or faded
    // out to nothing, with all inside it), so that an object laid unseen to be faded in (a results screen)
    // has them before it is first drawn; shown objects have theirs made when drawn. `unseen`: the object's
    // parent is unseen.
    void loadUnseen(const DisplayObject& object, bool unseen);
    // The output's size and where content points fall on it.
    void measureOutput();
    // The pixels of the current target that drawing reaches: all of them, or those of its clip rectangle.
    SDL_Rect reach() const;
    // An image from its file (the dense screen's twin where that applies), or its placeholder.
    void drawImage(const Image& image, const Affine& m, double alpha);
    // A filled rectangle with its stroke centred on its edge.
    void drawRect(const Rect& rect, const Affine& m, double alpha);
    // A text in its colour, centred in its box.
    void drawText(const Text& text, const Affine& m, double alpha);
    // The sprite's current frame inside its box; without the sheet image, the frame's coloured rectangle
    // with its number, so every animation can be seen to play.
    void drawSprite(const Sprite& sprite, const Affine& m, double alpha);
    // The stand-in of a missing picture: a dim box, outlined, with the file's name in small text wrapped to it.
    void drawPlaceholder(const Affine& m, const SDL_FRect& box, const std::string& label, double alpha);

    // Draws a rectangle of an object's own units: a picture from `source` of `texture`, or a colour fill.
    void quad(const Affine& m, const SDL_FRect& local, SDL_Texture* texture, const SDL_Rect* source,
              SDL_Color color);
    // Draws the edge of a rectangle of an object's own units, `thickness` units wide, inside it.
    void outline(const Affine& m, const SDL_FRect& local, double thickness, SDL_Color color);
    // The texture of a text of `size` units under m, rendered at the output's pixel size, and the units a
    // pixel of it spans; null when it cannot be drawn.
    TextTexture* renderedText(const Affine& m, const std::string& text, const std::string& font, double size,
                              double wrapWidth, bool centredLines, double& unitsPerPixel);
    // Draws a text of `size` units in its box, rendered at the output's pixel size.
    void label(const Affine& m, const std::string& text, const std::string& font, double size,
               double wrapWidth, const LabelBox& box, SDL_Color color);

    SDL_Renderer* renderer_;
    Platform& platform_;
    Affine view_;  // content points to pixels of the current target
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    TextureCache textures_;
    MaskCompositor masks_;
    std::uint64_t scenesSeen_ = 0;  // the platform's scenes built when the pictures were last held
    FrameSignature drawing_;        // what this frame would draw
    FrameSignature shown_;          // what drawStageIfChanged() drew last
};

}  // namespace pf
