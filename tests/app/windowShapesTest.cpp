// The game in windows of many shapes: every control stays on screen and under its touch, as on a device
// of that shape, because the window draws the content area where the game's screen correction expects it.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "windowGame.h"

namespace {

namespace fs = std::filesystem;

struct WindowShape {
    const char* name;
    int width;
    int height;
};

// Shown by its name in test output.
void PrintTo(const WindowShape& shape, std::ostream* out) { *out << shape.name; }

class WindowShapes : public window_game::WindowGame<::testing::TestWithParam<WindowShape>> {
protected:
    // Where the window shows a content point.
    void windowPoint(double x, double y, double& px, double& py) const {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(backend->window(), &w, &h);
        backend->platform().screen().toWindow(w, h).apply(x, y, px, py);
    }
    // A left click at a window pixel.
    static void click(double px, double py) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(px);
            e.button.y = static_cast<Sint32>(py);
            SDL_PushEvent(&e);
        }
    }
    // The centre, in content points, of the first image of a file in a tree; false when there is none.
    static bool centreOf(const pf::DisplayPtr& root, const std::string& file, double& x, double& y) {
        if (auto image = std::dynamic_pointer_cast<pf::Image>(root); image && image->file() == file) {
            image->contentTransform().apply(0, 0, x, y);
            return true;
        }
        if (auto group = std::dynamic_pointer_cast<pf::Group>(root)) {
            for (const auto& child : group->children()) {
                if (centreOf(child, file, x, y)) return true;
            }
        }
        return false;
    }
    // The colour of a window pixel in a screenshot, without its alpha.
    Uint32 shownColour(double px, double py) {
        const fs::path shot = docs / "shot.png";
        if (!backend->saveScreenshot(shot)) return 0xdeadbeef;
        SDL_Surface* loaded = IMG_Load(shot.c_str());
        SDL_Surface* image = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        if (!image) return 0xdeadbeef;
        const int x = static_cast<int>(px);
        const int y = static_cast<int>(py);
        const Uint32 colour = static_cast<const Uint32*>(image->pixels)[y * image->pitch / 4 + x] & 0xffffff;
        SDL_FreeSurface(image);
        return colour;
    }
};

// In a race, the centres of Back and Retry lie inside the window, a mark laid at Back's centre is drawn at
// the window pixel computed for it, and a click on that pixel takes Back: the selection screen follows.
TEST_P(WindowShapes, BackAndRetryStayInsideTheWindowAndBackTakesAClickOnItsCentre) {
    const WindowShape& shape = GetParam();
    pf::SdlOptions options;
    options.width = shape.width;
    options.height = shape.height;
    std::string error;
    if (!openWindow(options, "hundredMeters", error)) GTEST_SKIP() << "no video: " << error;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(backend->window(), &w, &h);
    if (w != shape.width || h != shape.height) GTEST_SKIP() << "the video driver made the window " << w << "x" << h;

    frames(3);
    ASSERT_EQ(game->sceneManager.scene(), "hundredMeters");
    double px = 0;
    double py = 0;
    windowPoint(240, 160, px, py);
    click(px, py);  // away with the how-to overlay
    frames(20);

    const pf::DisplayPtr stage = backend->platform().stagePtr();
    for (const char* button : {"GUI - Button - Retry.png", "GUI - Button - Back.png"}) {
        double x = 0;
        double y = 0;
        ASSERT_TRUE(centreOf(stage, button, x, y)) << button;
        windowPoint(x, y, px, py);
        EXPECT_GE(px, 0) << button;
        EXPECT_LT(px, w) << button;
        EXPECT_GE(py, 0) << button;
        EXPECT_LT(py, h) << button;
    }
    double backX = 0;
    double backY = 0;
    ASSERT_TRUE(centreOf(stage, "GUI - Button - Back.png", backX, backY));
    windowPoint(backX, backY, px, py);

    auto mark = backend->platform().newRect(6, 6);
    mark->fill = {255, 0, 255, 1.0};
    mark->x = backX;
    mark->y = backY;
    backend->platform().stage().insert(mark);
    EXPECT_EQ(shownColour(px, py), 0xff00ffu);
    mark->removeSelf();

    click(px, py);
    frames(5);
    EXPECT_EQ(game->sceneManager.scene(), "levelmenuSinglePlayer");
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShapes,
                         ::testing::Values(WindowShape{"960x640", 960, 640}, WindowShape{"960x400", 960, 400},
                                           WindowShape{"1200x400", 1200, 400}, WindowShape{"1136x640", 1136, 640},
                                           WindowShape{"640x640", 640, 640}, WindowShape{"600x800", 600, 800},
                                           WindowShape{"400x900", 400, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
