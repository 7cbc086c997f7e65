// The window backend's input and clock: SDL events become touches, keys and system events of the platform;
// frames follow absolute deadlines.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdlBackend.h"

namespace {

namespace fs = std::filesystem;

TEST(FramePacerTest, DeadlinesAreCountedFromTheStartNeverAccumulated) {
    EXPECT_EQ(pf::FramePacer::deadline(0), 0u);
    EXPECT_EQ(pf::FramePacer::deadline(1), 33u);
    EXPECT_EQ(pf::FramePacer::deadline(2), 66u);
    EXPECT_EQ(pf::FramePacer::deadline(3), 100u);
    EXPECT_EQ(pf::FramePacer::deadline(30), 1000u);
    EXPECT_EQ(pf::FramePacer::deadline(30 * 3600), 3600000u);
}

TEST(FramePacerTest, ALateLoopCatchesUpAndAFarBehindOneSkipsToThePresent) {
    struct Case {
        std::int64_t k;
        std::uint64_t now;
        std::int64_t next;
    };
    const Case cases[] = {
        {0, 0, 1},        // early: the next frame waits for its deadline
        {0, 40, 1},       // a little late: run the next one at once
        {10, 430, 11},    // three frames behind: still caught up frame by frame
        {10, 1000, 30},   // far behind (a blocking alert, a slow load): on to the present frame
        {100, 100000, 3000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pf::FramePacer::next(c.k, c.now), c.next) << c.k << " at " << c.now;
    }
}

class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        docs = fs::temp_directory_path() / ("quorvella-sdl-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(docs);
        pf::SdlOptions options;
        options.documents = docs;
        std::string error;
        backend = pf::SdlBackend::create(options, error);
        if (!backend) GTEST_SKIP() << "no video: " << error;
        backend->platform().addRuntimeTouchListener([this](pf::TouchEvent& touch) {
            touches.push_back(touch);
            return true;
        });
        backend->platform().addKeyListener([this](const pf::KeyEvent& key) {
            keys.push_back(key.phase + " " + key.keyName);
            return true;
        });
        backend->platform().addSystemListener([this](const pf::SystemEvent& event) { system.push_back(event.type); });
    }
    void TearDown() override {
        backend.reset();
        std::error_code ec;
        fs::remove_all(docs, ec);
    }

    // Pushes a mouse button event at window coordinates.
    static void mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void key(Uint32 type, SDL_Keycode sym, int repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = static_cast<Uint8>(repeat);
        SDL_PushEvent(&e);
    }

    fs::path docs;
    std::unique_ptr<pf::SdlBackend> backend;
    std::vector<pf::TouchEvent> touches;
    std::vector<std::string> keys;
    std::vector<std::string> system;
};

TEST_F(SdlBackendTest, ScreenMetricsComeFromTheWindowsPixels) {
    const auto& screen = backend->platform().screen();
    EXPECT_EQ(screen.pixelWidth, 960);
    EXPECT_EQ(screen.pixelHeight, 640);
    EXPECT_DOUBLE_EQ(screen.xContentScale, 0.5);
    EXPECT_DOUBLE_EQ(screen.yContentScale, 0.5);
    EXPECT_EQ(backend->platform().device().platformName(), "Linux");
}

TEST_F(SdlBackendTest, MouseIsTouchZeroInContentPointsOneEventPerPress) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 320);
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 320);  // no second press without a release
    mouseMotion(600, 400);
    mouseButton(SDL_MOUSEBUTTONUP, 600, 400);
    mouseMotion(10, 10);                          // moving without a press is no touch
    backend->frame(0);
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, pf::TouchPhase::Began);
    EXPECT_DOUBLE_EQ(touches[0].x, 240);
    EXPECT_DOUBLE_EQ(touches[0].y, 160);
    EXPECT_EQ(touches[1].phase, pf::TouchPhase::Moved);
    EXPECT_DOUBLE_EQ(touches[1].x, 300);
    EXPECT_DOUBLE_EQ(touches[1].y, 200);
    EXPECT_EQ(touches[2].phase, pf::TouchPhase::Ended);
    for (const auto& t : touches) {
        EXPECT_EQ(t.id, 0);
        EXPECT_LE(t.time, 0.0);
    }
}

TEST_F(SdlBackendTest, MouseEventsMadeFromFingersAreIgnored) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
    mouseMotion(120, 100, SDL_TOUCH_MOUSEID);
    mouseButton(SDL_MOUSEBUTTONUP, 120, 100, SDL_TOUCH_MOUSEID);
    backend->frame(0);
    EXPECT_TRUE(touches.empty());
}

TEST_F(SdlBackendTest, FingersGetIdsOfTheirOwnFromOne) {
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 99, 0.75f, 0.5f);
    finger(SDL_FINGERMOTION, 99, 0.5f, 0.25f);
    finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 55, 0.1f, 0.1f);  // takes the freed id 1
    finger(SDL_FINGERUP, 12, 0.1f, 0.1f);    // never went down: nothing
    backend->frame(0);
    ASSERT_EQ(touches.size(), 5u);
    EXPECT_EQ(touches[0].id, 1);
    EXPECT_DOUBLE_EQ(touches[0].x, 120);
    EXPECT_DOUBLE_EQ(touches[0].y, 160);
    EXPECT_EQ(touches[1].id, 2);
    EXPECT_EQ(touches[2].id, 2);
    EXPECT_EQ(touches[2].phase, pf::TouchPhase::Moved);
    EXPECT_DOUBLE_EQ(touches[2].y, 80);
    EXPECT_EQ(touches[3].id, 1);
    EXPECT_EQ(touches[3].phase, pf::TouchPhase::Ended);
    EXPECT_EQ(touches[4].id, 1);
    EXPECT_EQ(touches[4].phase, pf::TouchPhase::Began);
}

TEST_F(SdlBackendTest, EscapeAndTheBackKeyAreTheKeyBack) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, 1);  // held: no repeats
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_AC_BACK);
    key(SDL_KEYUP, SDLK_AC_BACK);
    key(SDL_KEYDOWN, SDLK_a);
    backend->frame(0);
    EXPECT_EQ(keys, (std::vector<std::string>{"down back", "up back", "down back", "up back"}));
}

TEST_F(SdlBackendTest, RestoringTheWindowResumesAndClosingItEndsTheRun) {
    SDL_Event restore{};
    restore.type = SDL_WINDOWEVENT;
    restore.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&restore);
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&foreground);
    backend->frame(0);
    EXPECT_EQ(system, (std::vector<std::string>{"applicationResume", "applicationResume"}));
    EXPECT_FALSE(backend->closed());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    backend->frame(1);
    EXPECT_TRUE(backend->closed());
}

TEST_F(SdlBackendTest, ScriptedTouchesArriveInTheFirstFrameAtOrAfterTheirTime) {
    backend->scriptTouches({{100, pf::TouchPhase::Ended, 20, 30, 4}, {0, pf::TouchPhase::Began, 10, 20, 4},
                            {34, pf::TouchPhase::Moved, 15, 25, 4}});
    backend->frame(0);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, pf::TouchPhase::Began);
    backend->frame(1);  // 33.3 ms: the touch at 34 ms is not due yet
    EXPECT_EQ(touches.size(), 1u);
    backend->frame(2);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[1].phase, pf::TouchPhase::Moved);
    EXPECT_DOUBLE_EQ(touches[1].time, 34);
    backend->frame(3);  // 100 ms
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[2].phase, pf::TouchPhase::Ended);
    EXPECT_DOUBLE_EQ(touches[2].x, 20);
    EXPECT_EQ(touches[2].id, 4);
    EXPECT_DOUBLE_EQ(backend->platform().now(), 100);
}

TEST_F(SdlBackendTest, ScreenshotIsTheWindowsPixels) {
    auto rect = backend->platform().newRect(480, 320);
    rect->x = 240;
    rect->y = 160;
    rect->fill = {0, 128, 255, 1.0};
    backend->platform().stage().insert(rect);
    backend->frame(0);
    fs::path shot = docs / "shot.png";
    std::string error;
    ASSERT_TRUE(backend->saveScreenshot(shot, &error)) << error;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 960);
    EXPECT_EQ(image->h, 640);
    Uint32 middle = static_cast<const Uint32*>(image->pixels)[320 * image->pitch / 4 + 480];
    EXPECT_EQ(middle & 0xffffff, 0x0080ffu);
    SDL_FreeSurface(image);
}

}  // namespace

namespace {

// The colour of a pixel of a PNG file, without its alpha; the size of the image in width and height.
Uint32 pngPixel(const fs::path& png, int x, int y, int& width, int& height) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0xdeadbeef;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!image) return 0xdeadbeef;
    width = image->w;
    height = image->h;
    Uint32 pixel = static_cast<const Uint32*>(image->pixels)[y * image->pitch / 4 + x] & 0xffffff;
    SDL_FreeSurface(image);
    return pixel;
}

// A window made larger and flatter than its first size (3:2) shows what the game laid out for that size at
// one scale on both axes, centred, with bars beside it; its clicks land on the content points drawn
// under them. (Drawn by the software renderer: the offscreen driver's GL surface keeps the window's first
// size.)
TEST_F(SdlBackendTest, AResizedWindowFitsTheContentIntoItsNewSizeAndItsTouchesFollow) {
    backend.reset();
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    pf::SdlOptions options;
    options.documents = docs;
    std::string error;
    backend = pf::SdlBackend::create(options, error);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (!backend) GTEST_SKIP() << "no video: " << error;
    backend->platform().addRuntimeTouchListener([this](pf::TouchEvent& touch) {
        touches.push_back(touch);
        return true;
    });
    // The content's right half is blue: after the resize, at 1.5625 pixels per point from pixel 225, it runs
    // from the window's middle to pixel 975.
    auto rect = backend->platform().newRect(240, 320);
    rect->x = 360;
    rect->y = 160;
    rect->fill = {0, 128, 255, 1.0};
    backend->platform().stage().insert(rect);
    SDL_SetWindowSize(backend->window(), 1200, 500);
    backend->frame(0);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(backend->window(), &w, &h);
    if (w != 1200 || h != 500) GTEST_SKIP() << "the video driver keeps the window at " << w << "x" << h;
    fs::path shot = docs / "resized.png";
    ASSERT_TRUE(backend->saveScreenshot(shot, &error)) << error;
    struct Case {
        int x;
        int y;
        Uint32 colour;
    };
    const Case cases[] = {
        {598, 250, 0x000000},   // just left of the middle
        {602, 250, 0x0080ff},   // just right of it
        {972, 0, 0x0080ff},     // the content's right corners reach the window's top and bottom
        {972, 499, 0x0080ff},
        {979, 250, 0x000000},   // the bar beside the content
        {1199, 0, 0x000000},
        {0, 499, 0x000000},
    };
    for (const auto& c : cases) {
        int width = 0;
        int height = 0;
        EXPECT_EQ(pngPixel(shot, c.x, c.y, width, height), c.colour) << c.x << "," << c.y;
        EXPECT_EQ(width, 1200);
        EXPECT_EQ(height, 500);
    }
    mouseButton(SDL_MOUSEBUTTONDOWN, 600, 125);
    mouseButton(SDL_MOUSEBUTTONUP, 975, 500);
    backend->frame(1);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_DOUBLE_EQ(touches[0].x, 240);
    EXPECT_DOUBLE_EQ(touches[0].y, 80);
    EXPECT_DOUBLE_EQ(touches[1].x, 480);
    EXPECT_DOUBLE_EQ(touches[1].y, 320);
}

}  // namespace
