#pragma once
// Drawing through masks: each pixel of an object's drawing faded by the mask's coverage there.

#include <vector>

#include <SDL.h>

#include "platform/display.h"
#include "platform/sdl/sdlHandles.h"
#include "platform/sdl/textureCache.h"

namespace pf {

class SdlRenderer;

// Draws the masked objects of one renderer. An unturned object is drawn once per piece of the mask,
// clipped to it; otherwise it is drawn into a layer of the area the mask covers, multiplied on the GPU
// where the renderer blends as it is told, else (the software renderer) read back and multiplied here, and
// laid over the output.
class MaskCompositor {
public:
    // Composites for the renderer, drawing the objects' content through it.
    explicit MaskCompositor(SdlRenderer& renderer);

    // Draws an object through its mask, each pixel's alpha multiplied by the mask's coverage there.
    void draw(const DisplayObject& object, double alpha);

private:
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
        TexturePtr content;
        TexturePtr coverage;
        int width = 0;
        int height = 0;
    };

    // The masked drawing without a layer, where that gives the same pixels: an unturned object drawn once
    // per piece of the mask, clipped to the piece and faded by its coverage. A mask with pieces that show
    // only in part fades the object's parts one by one, so it is drawn so only over an object drawn as one
    // picture. False, with nothing drawn, where that does not hold.
    bool drawByClipping(const DisplayObject& object, double alpha, const MaskImage* image, const MaskArea& area);
    // Whether an object is drawn as one picture, so that fading it fades all its pixels alike: a picture or
    // a sheet frame whose file is there, a text, a rectangle without a stroke.
    bool drawnAsOnePicture(const DisplayObject& object);
    // The masked drawing on the GPU: the object into one layer, the mask into another, the first multiplied
    // by the second's alpha and laid over the output as colours already multiplied by their alpha. False,
    // with nothing drawn, when the renderer cannot blend so.
    bool drawOnGpu(const DisplayObject& object, double alpha, MaskImage* image, const MaskArea& area);
    // The masked drawing read back: the layer's pixels multiplied by the mask's coverage here, then drawn.
    void drawByReadBack(const DisplayObject& object, double alpha, const MaskImage* image, const MaskArea& area);
    // Makes a region of the current target transparent black, clipping what is drawn next to it.
    void clearLayer(const SDL_Rect& region);
    // The two layers of the current depth of masks inside masks, at least w by h pixels, kept from frame to
    // frame; null when the renderer cannot make them or cannot blend them as the GPU masks need.
    const MaskLayers* layers(int w, int h);
    // A mask image as a white texture whose alpha is its coverage, made once; null when it cannot be made.
    SDL_Texture* imageMaskTexture(MaskImage& image);

    SdlRenderer& renderer_;
    SDL_Renderer* sdl_;
    bool failureLogged_ = false;
    bool gpuMasks_ = true;  // until the renderer shows it cannot blend as the GPU masks need
    int depth_ = 0;
    std::vector<MaskLayers> layers_;
};

}  // namespace pf
