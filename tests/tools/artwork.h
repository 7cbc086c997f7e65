#pragma once
// Where the game's artwork and sounds are found, and how a test reads a picture's pixels.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "disciplines/install.h"
#include "frontend/install.h"
#include "platform/headless/headless.h"
#include "shell/game.h"
#include "shell/startup.h"

namespace artwork_test {

namespace fs = std::filesystem;

inline const char* const kThemes[3] = {"(01-Day)", "(02-Evening)", "(03-Night)"};
inline const std::string kTwinSuffix = " (960x640)";

// The real assets folder and the generated set the build made.
inline fs::path assetsDir() { return fs::path(QUORVELLA_SOURCE_DIR) / "assets"; }
inline fs::path artworkDir() { return fs::path(QUORVELLA_ARTWORK_DIR); }

// Where the game finds a file: assets/ first, then the generated set; empty when neither holds it.
inline fs::path providedAt(const std::string& file) {
    std::error_code ec;
    for (const fs::path& folder : {assetsDir(), artworkDir()}) {
        if (fs::is_regular_file(folder / file, ec)) return folder / file;
    }
    return {};
}

// The twin's name of a picture: " (960x640)" before ".png".
inline std::string twinOf(const std::string& png) { return png.substr(0, png.size() - 4) + kTwinSuffix + ".png"; }

// The standard name of a twin: " (960x640)" taken out before ".png".
inline std::string lowOf(const std::string& png) {
    const std::string twin = kTwinSuffix + ".png";
    return png.ends_with(twin) ? png.substr(0, png.size() - twin.size()) + ".png" : png;
}

// The name in every Theme, when it carries one; else the name alone.
inline std::vector<std::string> everyTheme(const std::string& name) {
    for (const char* theme : kThemes) {
        auto at = name.find(theme);
        if (at == std::string::npos) continue;
        std::vector<std::string> out;
        for (const char* other : kThemes) out.push_back(std::string(name).replace(at, std::string(theme).size(), other));
        return out;
    }
    return {name};
}

// A game started headless on the game's own data with every layer installed.
struct StartedGame {
    explicit StartedGame(pf::HeadlessOptions options = {}) : backend(withData(options)), game(backend.platform()) {
        frontend::install(game);
        disciplines::install(game);
        shell::startUp(game);
    }
    static pf::HeadlessOptions withData(pf::HeadlessOptions options) {
        options.dataDirs = {QUORVELLA_SOURCE_DIR};
        return options;
    }

    pf::HeadlessBackend backend;
    shell::Game game;
};

// A picture's pixels as ARGB8888, or an empty one when it does not load.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
    static int alpha(std::uint32_t p) { return static_cast<int>(p >> 24); }
};

inline Pixels loadPixels(const fs::path& file) {
    Pixels out;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return out;
    out.width = argb->w;
    out.height = argb->h;
    out.argb.resize(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + argb->w, out.argb.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
    }
    SDL_FreeSurface(argb);
    return out;
}

// A rectangle of a sheet data file.
struct Rect {
    int x, y, w, h;
};

// The frames' names, colour and texture rectangles and boxes of a sheet data file.
struct SheetData {
    std::vector<std::string> names;
    std::vector<Rect> colours;
    std::vector<Rect> textures;
    std::vector<Rect> boxes;  // x, y unused
};

// The frames of a sheet data file, in its order.
inline SheetData readSheet(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    SheetData out;
    const nlohmann::json data = nlohmann::json::parse(in);
    for (const auto& f : data["frames"]) {
        const auto& c = f["spriteColorRect"];
        const auto& t = f["textureRect"];
        const auto& box = f["spriteSourceSize"];
        out.names.push_back(f["name"].get<std::string>());
        out.colours.push_back({c["x"].get<int>(), c["y"].get<int>(), c["width"].get<int>(), c["height"].get<int>()});
        out.textures.push_back({t["x"].get<int>(), t["y"].get<int>(), t["width"].get<int>(), t["height"].get<int>()});
        out.boxes.push_back({0, 0, box["width"].get<int>(), box["height"].get<int>()});
    }
    return out;
}

}  // namespace artwork_test
