#include "platform/sdl/screenshot.h"

#include <memory>

#include <SDL_image.h>

#include "platform/platform.h"
#include "platform/quote.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdlHandles.h"

namespace pf {

namespace {

// Appends what SDL writes to the string the stream holds. It is called from the PNG encoder's C code, so
// nothing may be thrown out of it: a string that cannot grow counts as a failed write, which fails the
// encoding.
size_t appendToString(SDL_RWops* stream, const void* bytes, size_t size, size_t count) {
    try {
        static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(bytes), size * count);
    } catch (...) {
        SDL_SetError("out of memory for the encoded image");
        return 0;
    }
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

bool saveRendererPng(SDL_Renderer* renderer, const std::filesystem::path& file, Log& log, std::string* error) {
    int w = 0;
    int h = 0;
    std::string png;
    std::string why;
    SurfacePtr shot;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        why = std::string("no output to save: ") + SDL_GetError();
    } else if (!(shot = SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)))) {
        why = std::string("no surface for a screenshot: ") + SDL_GetError();
    } else if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        why = std::string("cannot read the output: ") + SDL_GetError();
    } else if (encodePng(shot.get(), png, why)) {
        replaceFile(file, png, why);
    }
    shot.reset();
    if (why.empty()) return true;
    log.line("sdl: cannot write the screenshot " + quote(file.string()) + ": " + why);
    if (error) *error = why;
    return false;
}

bool writeStagePng(Platform& platform, int width, int height, const std::filesystem::path& file, std::string* error) {
    const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    const RendererPtr software(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
    if (!software) {
        const std::string why = std::string("no software renderer for a screenshot: ") + SDL_GetError();
        platform.log().line("sdl: " + why);
        if (error) *error = why;
        return false;
    }
    auto fonts = std::make_shared<SdlFonts>([&platform](const std::string& f) { return platform.assetPath(f); });
    SdlRenderer renderer(software.get(), platform, fonts);
    renderer.drawStage();
    return saveRendererPng(software.get(), file, platform.log(), error);
}

}  // namespace pf
