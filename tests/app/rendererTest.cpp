// The window backend's drawing: a small display list drawn into a software renderer, checked pixel by pixel.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/renderer.h"

namespace {

namespace fs = std::filesystem;

// A software canvas, by default 960 by 640: 2 pixels per point on both axes over a 3:2 screen.
struct Canvas {
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 640;

    explicit Canvas(int width = kWidth, int height = kHeight) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~Canvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // The colour at a pixel after everything drawn so far.
    SDL_Color at(int x, int y) const {
        Uint32 p = 0;
        SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return SDL_Color{static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// A data folder of its own for pictures the test makes, removed afterwards.
struct DataFolder {
    DataFolder() {
        root = fs::temp_directory_path() / ("quorvella-renderer-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "assets");
        fs::create_directories(root / "artwork");
    }
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Writes a picture of w by h pixels into assets/ (or another folder of the data), each pixel's colour
    // from paint(x, y).
    template <class Paint>
    void picture(const std::string& name, int w, int h, Paint paint, const std::string& folder = "assets") {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) {
                SDL_Color c = paint(x, y);
                row[x] = (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, (root / folder / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }

    fs::path root;
};

// Expects a pixel's colour within a small tolerance.
void expectColor(const Canvas& canvas, int x, int y, int r, int g, int b, int tolerance = 6) {
    SDL_Color c = canvas.at(x, y);
    EXPECT_NEAR(c.r, r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(c.g, g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(c.b, b, tolerance) << "at " << x << "," << y;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
        pf::HeadlessOptions options;
        options.dataDirs = {data.root};
        options.artworkDirs = {data.root / "artwork"};
        backend = std::make_unique<pf::HeadlessBackend>(options);
    }

    pf::Platform& platform() { return backend->platform(); }

    // Draws the platform's stage into the canvas.
    void draw() {
        auto fonts = std::make_shared<pf::SdlFonts>([this](const std::string& f) { return platform().assetPath(f); });
        pf::SdlRenderer renderer(canvas.renderer, platform(), fonts);
        renderer.drawStage();
    }

    // A sprite of one frame: a box of 24 by 24 whose 16 by 16 colour rectangle sits at (4, 4).
    pf::SpritePtr oneFrameSprite(const std::string& sheetFile) {
        pf::Frame frame;
        frame.name = "frame.png";
        frame.spriteColorRect = {4, 4, 16, 16};
        frame.textureRect = {32, 32, 16, 16};
        frame.spriteSourceSize = {24, 24};
        frame.spriteTrimmed = true;
        auto sheet = platform().newImageSheet(sheetFile, {frame});
        pf::Sequence sequence;
        sequence.name = "still";
        return platform().newSprite(sheet, sequence);
    }

    // Writes "band_mask.png": 60 by 20 pixels, white, grey (128) and black, a third each from the left.
    void bandMask() {
        data.picture("band_mask.png", 60, 20, [](int x, int) {
            const Uint8 v = x < 20 ? 255 : x < 40 ? 128 : 0;
            return SDL_Color{v, v, v, 255};
        });
    }

    // A rectangle of one colour over the whole content area.
    void backdrop(pf::Color color) {
        auto back = platform().newRect(480, 320);
        back->x = 240;
        back->y = 160;
        back->fill = color;
        platform().stage().insert(back);
    }

    Canvas canvas;
    DataFolder data;
    std::unique_ptr<pf::HeadlessBackend> backend;
};

TEST_F(RendererTest, RectIsFilledWhereItStands) {
    auto rect = platform().newRect(100, 50);
    rect->fill = {255, 0, 0, 1.0};
    rect->x = 100;
    rect->y = 100;
    platform().stage().insert(rect);
    draw();
    // Content box 50..150 by 75..125 is pixels 100..300 by 150..250.
    expectColor(canvas, 200, 200, 255, 0, 0);
    expectColor(canvas, 102, 153, 255, 0, 0);
    expectColor(canvas, 96, 200, 0, 0, 0);
    expectColor(canvas, 304, 200, 0, 0, 0);
    expectColor(canvas, 200, 144, 0, 0, 0);
    expectColor(canvas, 200, 254, 0, 0, 0);
}

TEST_F(RendererTest, RectStrokeIsCentredOnItsEdge) {
    auto rect = platform().newRect(100, 50);
    rect->fill = {0, 0, 0, 0.0};
    rect->stroke = {0, 255, 0, 1.0};
    rect->strokeWidth = 4;
    rect->x = 240;
    rect->y = 160;
    platform().stage().insert(rect);
    draw();
    // The left edge at content x 190 (pixel 380), the stroke from 188 to 192 (pixels 376 to 384).
    expectColor(canvas, 378, 320, 0, 255, 0);
    expectColor(canvas, 382, 320, 0, 255, 0);
    expectColor(canvas, 372, 320, 0, 0, 0);
    expectColor(canvas, 390, 320, 0, 0, 0);
}

TEST_F(RendererTest, AlphaIsMultipliedDownTheParentsAndHiddenObjectsAreSkipped) {
    auto group = platform().newGroup();
    group->alpha = 0.5;
    auto rect = platform().newRect(40, 40);
    rect->alpha = 0.5;
    rect->x = 100;
    rect->y = 100;
    group->insert(rect);
    auto hidden = platform().newRect(40, 40);
    hidden->isVisible = false;
    hidden->x = 300;
    hidden->y = 100;
    group->insert(hidden);
    platform().stage().insert(group);
    draw();
    expectColor(canvas, 200, 200, 64, 64, 64, 3);
    expectColor(canvas, 600, 200, 0, 0, 0);
}

TEST_F(RendererTest, TurnedRectCoversItsTurnedBox) {
    auto rect = platform().newRect(100, 20);
    rect->fill = {0, 0, 255, 1.0};
    rect->x = 240;
    rect->y = 160;
    rect->rotation = 90;
    platform().stage().insert(rect);
    draw();
    // Turned upright: content x 230..250, y 110..210, pixels 460..500 by 220..420.
    expectColor(canvas, 480, 260, 0, 0, 255);
    expectColor(canvas, 480, 400, 0, 0, 255);
    expectColor(canvas, 420, 320, 0, 0, 0);
    expectColor(canvas, 540, 320, 0, 0, 0);
}

TEST_F(RendererTest, MissingImageIsAnOutlinedBoxOfItsSize) {
    auto image = platform().newImage("nothing here.png", 100, 60);
    image->x = 300;
    image->y = 200;
    platform().stage().insert(image);
    draw();
    // Content box 250..350 by 170..230 is pixels 500..700 by 340..460.
    expectColor(canvas, 500, 400, 210, 210, 210, 10);
    expectColor(canvas, 699, 400, 210, 210, 210, 10);
    expectColor(canvas, 600, 340, 210, 210, 210, 10);
    expectColor(canvas, 600, 459, 210, 210, 210, 10);
    expectColor(canvas, 510, 353, 20, 20, 24, 4);
    expectColor(canvas, 495, 400, 0, 0, 0);
    expectColor(canvas, 705, 400, 0, 0, 0);
}

TEST_F(RendererTest, ImageFileIsDrawnIntoItsLogicalBox) {
    data.picture("tile.png", 8, 8, [](int, int) { return SDL_Color{255, 255, 0, 255}; });
    auto image = platform().newImage("tile.png", 50, 40);
    image->x = 100;
    image->y = 100;
    platform().stage().insert(image);
    draw();
    // Content 75..125 by 80..120 is pixels 150..250 by 160..240.
    expectColor(canvas, 152, 162, 255, 255, 0);
    expectColor(canvas, 247, 237, 255, 255, 0);
    expectColor(canvas, 146, 200, 0, 0, 0);
    expectColor(canvas, 254, 200, 0, 0, 0);
}

// A picture that assets/ lacks comes from the generated set; one that both hold comes from assets/.
TEST_F(RendererTest, GeneratedPictureStandsInWhereAssetsHaveNone) {
    auto solid = [](SDL_Color c) { return [c](int, int) { return c; }; };
    data.picture("both.png", 8, 8, solid({255, 0, 0, 255}));
    data.picture("both.png", 8, 8, solid({0, 0, 255, 255}), "artwork");
    data.picture("generated.png", 8, 8, solid({0, 255, 0, 255}), "artwork");
    for (auto [file, x] : {std::pair{"both.png", 100.0}, std::pair{"generated.png", 300.0}}) {
        auto image = platform().newImage(file, 40, 40);
        image->x = x;
        image->y = 100;
        platform().stage().insert(image);
    }
    draw();
    expectColor(canvas, 200, 200, 255, 0, 0);
    expectColor(canvas, 600, 200, 0, 255, 0);
}

TEST_F(RendererTest, SpriteFrameIsCutFromItsTextureRectAndPlacedAtItsColourRect) {
    // Red everywhere but the green square at (32, 32), 16 by 16, the frame's texture rectangle.
    data.picture("sheet.png", 64, 64, [](int x, int y) {
        bool inside = x >= 32 && x < 48 && y >= 32 && y < 48;
        return inside ? SDL_Color{0, 255, 0, 255} : SDL_Color{255, 0, 0, 255};
    });
    auto sprite = oneFrameSprite("sheet.png");
    sprite->x = 400;
    sprite->y = 50;
    platform().stage().insert(sprite);
    draw();
    // Box 388..412 by 38..62; colour rectangle 392..408 by 42..58, pixels 784..816 by 84..116.
    expectColor(canvas, 800, 100, 0, 255, 0);
    expectColor(canvas, 786, 86, 0, 255, 0);
    expectColor(canvas, 814, 114, 0, 255, 0);
    expectColor(canvas, 780, 100, 0, 0, 0);
    expectColor(canvas, 820, 100, 0, 0, 0);
    expectColor(canvas, 800, 80, 0, 0, 0);
}

TEST_F(RendererTest, SpriteOfAMissingSheetShowsItsColourRectInOneColourThroughItsFrames) {
    auto sprite = oneFrameSprite("missing sheet.png");
    sprite->x = 100;
    sprite->y = 250;
    platform().stage().insert(sprite);
    draw();
    // Colour rectangle 92..108 by 242..258 is pixels 184..216 by 484..516; the number sits in its middle.
    SDL_Color c = pf::SdlRenderer::placeholderColor(sprite->sheet());
    expectColor(canvas, 187, 487, c.r * 6 / 10, c.g * 6 / 10, c.b * 6 / 10, 4);
    expectColor(canvas, 180, 500, 0, 0, 0);
    expectColor(canvas, 200, 479, 0, 0, 0);
}

// A screen wider than 3:2 shows the margins the screen correction lays the game out into: on a 960 by 400
// screen the content area is drawn at 1.25 pixels per point from pixel 180, and a rect left of it shows.
TEST(RendererScreenTest, AWideScreenShowsTheMarginsBesideTheContentArea) {
    Canvas canvas(960, 400);
    ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
    pf::HeadlessBackend backend(pf::HeadlessOptions{.screenWidth = 960, .screenHeight = 400});
    pf::Platform& platform = backend.platform();
    auto content = platform.newRect(480, 320);
    content->fill = {0, 0, 255, 1.0};
    content->x = 240;
    content->y = 160;
    platform.stage().insert(content);
    auto margin = platform.newRect(40, 40);
    margin->fill = {255, 0, 0, 1.0};
    margin->x = -100;
    margin->y = 160;
    platform.stage().insert(margin);
    pf::SdlRenderer(canvas.renderer, platform, nullptr).drawStage();
    expectColor(canvas, 178, 200, 0, 0, 0);
    expectColor(canvas, 182, 200, 0, 0, 255);
    expectColor(canvas, 182, 2, 0, 0, 255);
    expectColor(canvas, 777, 398, 0, 0, 255);
    expectColor(canvas, 783, 200, 0, 0, 0);
    // The margin rect: content -120..-80 by 140..180 is pixels 30..80 by 175..225.
    expectColor(canvas, 55, 200, 255, 0, 0);
    expectColor(canvas, 26, 200, 0, 0, 0);
}

TEST(PlaceholderColorTest, OneColourPerSheetAndFirstPictureNotPerFrame) {
    auto colorOf = [](const std::string& file, std::vector<std::string> names) {
        pf::ImageSheet sheet;
        sheet.file = file;
        for (auto& n : names) {
            pf::Frame f;
            f.name = n;
            sheet.frames.push_back(f);
        }
        SDL_Color c = pf::SdlRenderer::placeholderColor(sheet);
        return (c.r << 16) | (c.g << 8) | c.b;
    };
    EXPECT_EQ(colorOf("run.png", {"Anim01.png", "Anim02.png"}), colorOf("run.png", {"Anim01.png", "Anim02.png"}));
    EXPECT_NE(colorOf("gui.png", {"GUI - Speed - Back.png"}), colorOf("gui.png", {"GUI - Speed - Bar.png"}));
    EXPECT_NE(colorOf("one.png", {"Anim01.png"}), colorOf("two.png", {"Anim01.png"}));
}

TEST_F(RendererTest, MissingMaskFileShowsWhatTheMovedWindowCovers) {
    auto rect = platform().newRect(100, 20);
    rect->x = 240;
    rect->y = 160;
    rect->setMask("no such mask.png");
    rect->mask->x = -50;
    platform().stage().insert(rect);
    draw();
    // The window, the rect's size, centred 50 left of the rect's centre: the left half shows.
    expectColor(canvas, 384, 320, 255, 255, 255);
    expectColor(canvas, 470, 320, 255, 255, 255);
    expectColor(canvas, 490, 320, 0, 0, 0);
    expectColor(canvas, 570, 320, 0, 0, 0);
}

TEST_F(RendererTest, MaskImageShowsWhiteAndHidesBlackAndEverythingOutsideIt) {
    data.picture("bar_mask.png", 50, 20, [](int x, int) {
        return x < 25 ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 0, 255};
    });
    auto rect = platform().newRect(100, 20);
    rect->x = 240;
    rect->y = 160;
    rect->setMask("bar_mask.png");
    rect->mask->xScale = 2;
    platform().stage().insert(rect);
    draw();
    // The mask, 100 units wide at scale 2, lies over the whole rect: white over 190..240.
    expectColor(canvas, 384, 320, 255, 255, 255);
    expectColor(canvas, 470, 320, 255, 255, 255);
    expectColor(canvas, 490, 320, 0, 0, 0);
    expectColor(canvas, 570, 320, 0, 0, 0);
}

// A grey part of a mask shows the object half through, over one picture and over a group alike: the
// group fades as one picture, its parts do not show through each other.
TEST_F(RendererTest, GreyInAMaskShowsTheObjectHalfThroughAsOnePicture) {
    bandMask();
    backdrop({0, 0, 255, 1.0});
    auto rect = platform().newRect(120, 40);
    rect->x = 120;
    rect->y = 60;
    rect->fill = {255, 0, 0, 1.0};
    rect->setMask("band_mask.png");
    rect->mask->xScale = 2;
    rect->mask->yScale = 2;
    platform().stage().insert(rect);
    auto group = platform().newGroup();
    group->x = 120;
    group->y = 200;
    group->setMask("band_mask.png");
    group->mask->xScale = 2;
    group->mask->yScale = 2;
    for (double x : {0.0, 10.0}) {
        auto part = platform().newRect(120, 40);
        part->x = x;
        part->fill = {255, x > 0 ? 255 : 0, 0, 1.0};
        group->insert(part);
    }
    platform().stage().insert(group);
    draw();
    // The band's thirds, 40 points each from x 60 (the group's from 70 on the top part), at 2 pixels a point.
    expectColor(canvas, 2 * 80, 2 * 60, 255, 0, 0);
    expectColor(canvas, 2 * 120, 2 * 60, 128, 0, 127);
    expectColor(canvas, 2 * 160, 2 * 60, 0, 0, 255);
    expectColor(canvas, 2 * 90, 2 * 200, 255, 255, 0);
    expectColor(canvas, 2 * 130, 2 * 200, 128, 128, 127);
    expectColor(canvas, 2 * 170, 2 * 200, 0, 0, 255);
}

// A hidden window of the canvas's size with an accelerated renderer, where the video driver gives one.
struct WindowCanvas {
    WindowCanvas() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        video = true;
        window = SDL_CreateWindow("masks", 0, 0, Canvas::kWidth, Canvas::kHeight, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    ~WindowCanvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Every pixel of the output, as ARGB.
    std::vector<Uint32> pixels() const {
        std::vector<Uint32> out(static_cast<std::size_t>(Canvas::kWidth) * Canvas::kHeight);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), Canvas::kWidth * 4);
        return out;
    }

    bool video = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// On a renderer that blends on the GPU, masks give what the software renderer's read-back gives: a turned
// mask with a grey band over a half-transparent object, a mask inside a masked group, a missing mask file,
// a grey band over a group of overlapping parts, and inside that a clipped group with a turned mask in it.
TEST_F(RendererTest, MasksOnTheGpuMatchTheSoftwareRenderer) {
    WindowCanvas gpu;
    if (!gpu.renderer) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(gpu.renderer, &info);
    if (std::string(info.name) == "software") GTEST_SKIP() << "only the software renderer here";

    bandMask();
    backdrop({50, 100, 150, 1.0});
    auto bar = platform().newRect(160, 60);
    bar->x = 160;
    bar->y = 120;
    bar->rotation = 20;
    bar->fill = {250, 200, 0, 1.0};
    bar->alpha = 0.7;
    bar->setMask("band_mask.png");
    bar->mask->xScale = 2.5;
    bar->mask->yScale = 2;
    bar->mask->x = 10;
    platform().stage().insert(bar);
    auto group = platform().newGroup();
    group->x = 340;
    group->y = 220;
    group->setMask("no such mask.png");
    group->mask->x = -30;
    auto inner = platform().newRect(120, 80);
    inner->fill = {200, 40, 90, 1.0};
    inner->setMask("band_mask.png");
    inner->mask->xScale = 2;
    inner->mask->yScale = 4;
    group->insert(inner);
    auto over = platform().newRect(40, 40);
    over->fill = {255, 255, 255, 0.5};
    group->insert(over);
    platform().stage().insert(group);
    auto faded = platform().newGroup();
    faded->x = 100;
    faded->y = 260;
    faded->setMask("band_mask.png");
    faded->mask->xScale = 3;
    faded->mask->yScale = 3;
    for (double x : {-20.0, 20.0}) {
        auto part = platform().newRect(80, 50);
        part->x = x;
        part->fill = {x < 0 ? 255 : 0, 160, x < 0 ? 0 : 255, 1.0};
        faded->insert(part);
    }
    platform().stage().insert(faded);
    // Inside a layer, a clipped group with a turned masked child, and a part drawn after that child.
    data.picture("half_mask.png", 40, 20, [](int x, int) {
        return x < 20 ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 0, 255};
    });
    auto window = platform().newGroup();
    window->y = 10;
    window->setMask("half_mask.png");
    window->mask->xScale = 2;
    window->mask->yScale = 2;
    auto turned = platform().newRect(60, 30);
    turned->rotation = -30;
    turned->fill = {0, 255, 0, 1.0};
    turned->setMask("band_mask.png");
    window->insert(turned);
    auto after = platform().newRect(100, 16);
    after->fill = {255, 0, 255, 1.0};
    window->insert(after);
    faded->insert(window);

    draw();
    {
        auto fonts = std::make_shared<pf::SdlFonts>([this](const std::string& f) { return platform().assetPath(f); });
        pf::SdlRenderer renderer(gpu.renderer, platform(), fonts);
        renderer.drawStage();
    }
    const std::vector<Uint32> drawn = gpu.pixels();

    int differing = 0;
    int masked = 0;
    for (int y = 0; y < Canvas::kHeight; ++y) {
        for (int x = 0; x < Canvas::kWidth; ++x) {
            const SDL_Color want = canvas.at(x, y);
            const Uint32 got = drawn[static_cast<std::size_t>(y) * Canvas::kWidth + x];
            const int dr = std::abs(int((got >> 16) & 0xff) - want.r);
            const int dg = std::abs(int((got >> 8) & 0xff) - want.g);
            const int db = std::abs(int(got & 0xff) - want.b);
            differing += std::max({dr, dg, db}) > 6;
            masked += want.r != 50 || want.g != 100 || want.b != 150;
        }
    }
    EXPECT_GT(masked, 20000) << "the masked objects show";
    EXPECT_LT(differing, 200) << "pixels that differ: no more than a few along the edges";
}

// Objects whose middle lies off the screen but whose drawing reaches onto it are drawn: a scaled picture, a
// stroke around a box beside the screen, a turned box, a sprite frame, a masked rect whose mask window is
// on the screen.
TEST_F(RendererTest, WhatReachesOntoTheScreenFromBesideItIsDrawn) {
    data.picture("red.png", 4, 4, [](int, int) { return SDL_Color{255, 0, 0, 255}; });
    data.picture("sheet.png", 64, 64, [](int, int) { return SDL_Color{0, 255, 0, 255}; });
    struct Case {
        const char* name;
        std::function<pf::DisplayPtr()> make;
        int px;  // a pixel the object covers on the screen
        int py;
    };
    const std::vector<Case> cases = {
        {"picture scaled up",
         [&] {
             auto image = platform().newImage("red.png", 10, 10);
             image->x = -12;
             image->y = 160;
             image->xScale = 3;
             return image;
         },
         4, 320},
        {"stroke of a box beside the screen",
         [&] {
             auto rect = platform().newRect(10, 10);
             rect->x = -6.5;
             rect->y = 160;
             rect->fill = {0, 0, 0, 0.0};
             rect->stroke = {0, 255, 0, 1.0};
             rect->strokeWidth = 4;
             return rect;
         },
         0, 320},
        {"turned box with a corner on the screen",
         [&] {
             auto rect = platform().newRect(20, 20);
             rect->x = -8;
             rect->y = 160;
             rect->rotation = 45;
             rect->fill = {0, 0, 255, 1.0};
             return rect;
         },
         4, 320},
        {"sprite frame",
         [&] {
             auto sprite = oneFrameSprite("sheet.png");
             sprite->x = 486;
             sprite->y = 160;
             return sprite;
         },
         956, 320},
        {"masked rect whose window is on the screen",
         [&] {
             auto rect = platform().newRect(100, 20);
             rect->x = -30;
             rect->y = 160;
             rect->fill = {255, 255, 0, 1.0};
             rect->setMask("no such mask.png");
             rect->mask->x = 40;
             return rect;
         },
         10, 320},
    };
    for (const Case& c : cases) {
        pf::DisplayPtr object = c.make();
        platform().stage().insert(object);
        draw();
        const SDL_Color got = canvas.at(c.px, c.py);
        EXPECT_GT(got.r + got.g + got.b, 150) << c.name;
        object->removeSelf();
    }
}

// A frame is drawn again only when what the screen shows changed: each change of an object on the screen
// (or of the output's trust in what it shows) draws; changes of what lies wholly off the screen, or none,
// draw nothing and leave the picture shown as it was.
TEST_F(RendererTest, AFrameIsDrawnAgainOnlyWhenWhatTheScreenShowsChanged) {
    struct Stage {
        std::shared_ptr<pf::Rect> rect;
        std::shared_ptr<pf::Text> text;
        pf::SpritePtr sprite;
        std::shared_ptr<pf::Image> image;
        pf::GroupPtr masked;
        std::shared_ptr<pf::Rect> inner;
        std::shared_ptr<pf::Rect> offRect;
        pf::SpritePtr offSprite;
    };
    struct Case {
        const char* name;
        std::function<void(Stage&, pf::SdlRenderer&)> change;
        bool draws;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Stage&, pf::SdlRenderer&) {}, false},
        {"a rect moved by a quarter point", [](Stage& s, pf::SdlRenderer&) { s.rect->x += 0.25; }, true},
        {"a rect's alpha", [](Stage& s, pf::SdlRenderer&) { s.rect->alpha = 0.5; }, true},
        {"a rect hidden", [](Stage& s, pf::SdlRenderer&) { s.rect->isVisible = false; }, true},
        {"a rect's colour", [](Stage& s, pf::SdlRenderer&) { s.rect->fill.g = 1; }, true},
        {"a rect's stroke", [](Stage& s, pf::SdlRenderer&) { s.rect->strokeWidth = 1; }, true},
        {"a rect taken away", [](Stage& s, pf::SdlRenderer&) { s.rect->removeSelf(); }, true},
        {"a text's words", [](Stage& s, pf::SdlRenderer&) { s.text->setText("Other"); }, true},
        {"a text's colour", [](Stage& s, pf::SdlRenderer&) { s.text->color.b = 0; }, true},
        {"a sprite's frame", [](Stage& s, pf::SdlRenderer&) { s.sprite->setFrame(2); }, true},
        {"a picture scaled", [](Stage& s, pf::SdlRenderer&) { s.image->xScale = 1.5; }, true},
        {"a mask moved", [](Stage& s, pf::SdlRenderer&) { s.masked->mask->x += 1; }, true},
        {"a masked part moved", [](Stage& s, pf::SdlRenderer&) { s.inner->y += 1; }, true},
        {"a group turned", [](Stage& s, pf::SdlRenderer&) { s.masked->rotation = 1; }, true},
        {"a part laid under the others",
         [](Stage& s, pf::SdlRenderer&) { s.masked->insert(0, s.rect); },
         true},
        {"an object off the screen moved further off", [](Stage& s, pf::SdlRenderer&) { s.offRect->x -= 50; }, false},
        {"a sprite off the screen on its next frame",
         [](Stage& s, pf::SdlRenderer&) { s.offSprite->setFrame(2); },
         false},
        {"an object coming onto the screen", [](Stage& s, pf::SdlRenderer&) { s.offRect->x = 240; }, true},
        {"a scene built", [this](Stage&, pf::SdlRenderer&) { platform().sceneBuilt("next"); }, true},
        {"an output to draw anew", [](Stage&, pf::SdlRenderer& r) { r.redrawNext(); }, true},
    };
    auto twoFrames = [this](const std::string& file) {
        pf::Frame frame;
        frame.spriteColorRect = {0, 0, 16, 16};
        frame.spriteSourceSize = {16, 16};
        pf::Frame second = frame;
        second.name = "second";
        second.textureRect = {16, 0, 16, 16};
        pf::Sequence sequence;
        sequence.count = 2;
        return platform().newSprite(platform().newImageSheet(file, {frame, second}), sequence);
    };
    for (const Case& c : cases) {
        for (const auto& child : std::vector<pf::DisplayPtr>(platform().stage().children())) child->removeSelf();
        Stage s;
        s.rect = platform().newRect(40, 40);
        s.rect->x = 60;
        s.rect->y = 60;
        s.text = platform().newText("Words", "visitor1", 12);
        s.text->x = 240;
        s.text->y = 40;
        s.sprite = twoFrames("sheet.png");
        s.sprite->x = 300;
        s.sprite->y = 200;
        s.image = platform().newImage("picture.png", 30, 30);
        s.image->x = 400;
        s.image->y = 100;
        s.masked = platform().newGroup();
        s.masked->x = 120;
        s.masked->y = 240;
        s.masked->setMask("no such mask.png");
        s.inner = platform().newRect(50, 30);
        s.masked->insert(s.inner);
        s.offRect = platform().newRect(20, 20);
        s.offRect->x = -100;
        s.offSprite = twoFrames("sheet.png");
        s.offSprite->x = 600;
        for (const pf::DisplayPtr& o : std::vector<pf::DisplayPtr>{s.rect, s.text, s.sprite, s.image, s.masked,
                                                                   s.offRect, s.offSprite}) {
            platform().stage().insert(o);
        }
        auto fonts = std::make_shared<pf::SdlFonts>([this](const std::string& f) { return platform().assetPath(f); });
        pf::SdlRenderer renderer(canvas.renderer, platform(), fonts);
        EXPECT_TRUE(renderer.drawStageIfChanged()) << c.name << ": the first frame";
        EXPECT_FALSE(renderer.drawStageIfChanged()) << c.name << ": the same frame again";
        // A mark on the output that a drawing would clear.
        SDL_SetRenderDrawColor(canvas.renderer, 255, 0, 255, 255);
        SDL_RenderDrawPoint(canvas.renderer, 950, 630);
        c.change(s, renderer);
        EXPECT_EQ(renderer.drawStageIfChanged(), c.draws) << c.name;
        const SDL_Color mark = canvas.at(950, 630);
        EXPECT_EQ(mark.r == 255 && mark.b == 255, !c.draws) << c.name << ": the picture shown";
        EXPECT_FALSE(renderer.drawStageIfChanged()) << c.name << ": the frame after";
    }
}

// The pictures of a scene are held while it is shown, hidden ones too, and released when the next scene is
// built unless that scene shows them again; a scene built anew also holds what it made while it was last
// shown. The files are gone from the disk afterwards, so only what was held can still be drawn from them.
TEST_F(RendererTest, ABuiltSceneHoldsItsPicturesAndReleasesThoseOfTheSceneLeft) {
    auto solid = [](SDL_Color c) { return [c](int, int) { return c; }; };
    data.picture("old.png", 4, 4, solid({255, 0, 0, 255}));
    data.picture("kept.png", 4, 4, solid({0, 255, 0, 255}));
    data.picture("hidden.png", 4, 4, solid({0, 0, 255, 255}));
    data.picture("late.png", 4, 4, solid({255, 255, 0, 255}));
    data.picture("half_mask.png", 20, 10, [](int x, int) {
        return x < 10 ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 0, 255};
    });
    auto image = [this](const std::string& file, double x) {
        auto made = platform().newImage(file, 20, 20);
        made->x = x;
        made->y = 100;
        return made;
    };
    auto halfShown = [this] {
        auto rect = platform().newRect(40, 20);
        rect->x = 240;
        rect->y = 250;
        rect->setMask("half_mask.png");
        rect->mask->xScale = 2;
        rect->mask->yScale = 2;
        return rect;
    };
    auto clearStage = [this] {
        for (const auto& child : std::vector<pf::DisplayPtr>(platform().stage().children())) child->removeSelf();
    };
    auto fonts = std::make_shared<pf::SdlFonts>([this](const std::string& f) { return platform().assetPath(f); });
    pf::SdlRenderer renderer(canvas.renderer, platform(), fonts);

    // The race: made while shown, the late picture is held until the race is left.
    for (const pf::DisplayPtr& o : std::vector<pf::DisplayPtr>{image("old.png", 100), image("kept.png", 200), halfShown()}) {
        platform().stage().insert(o);
    }
    platform().sceneBuilt("race");
    renderer.drawStage();
    platform().stage().insert(image("late.png", 400));
    renderer.drawStage();
    expectColor(canvas, 200, 200, 255, 0, 0);
    expectColor(canvas, 460, 500, 255, 255, 255);
    expectColor(canvas, 500, 500, 0, 0, 0);
    expectColor(canvas, 800, 200, 255, 255, 0);

    clearStage();
    platform().stage().insert(image("kept.png", 200));
    auto hidden = image("hidden.png", 300);
    hidden->isVisible = false;
    platform().stage().insert(hidden);
    platform().sceneBuilt("menu");
    renderer.drawStage();
    for (const char* file : {"old.png", "kept.png", "hidden.png", "half_mask.png"}) fs::remove(data.root / "assets" / file);

    hidden->isVisible = true;
    platform().stage().insert(image("old.png", 100));
    platform().stage().insert(halfShown());
    renderer.drawStage();
    expectColor(canvas, 400, 200, 0, 255, 0);      // kept: the next scene shows it too
    expectColor(canvas, 600, 200, 0, 0, 255);      // loaded while hidden, when its scene was built
    expectColor(canvas, 185, 185, 20, 20, 24, 4);  // released: drawn from the disk, where it is gone
    expectColor(canvas, 500, 500, 255, 255, 255);  // the released mask is missing: the whole rect shows

    // The race again: what it made while last shown is loaded when it is built, not when it is first drawn.
    clearStage();
    platform().sceneBuilt("race");
    renderer.drawStage();
    fs::remove(data.root / "assets" / "late.png");
    platform().stage().insert(image("late.png", 400));
    renderer.drawStage();
    expectColor(canvas, 800, 200, 255, 255, 0);
}

// A scene's pictures that are not on the stage when it is built load with it all the same: those of an
// object made while it was built and put on the stage only in play (its mask too), a sheet it announced for
// a move it makes later and an image it announced for a button it makes later; the next scene's build
// releases them. The files are gone from the disk when
// they show, so only what was loaded with its scene can still be drawn from them.
TEST_F(RendererTest, PicturesMadeOrAnnouncedWhileASceneIsBuiltLoadWithIt) {
    auto solid = [](SDL_Color c) { return [c](int, int) { return c; }; };
    data.picture("later.png", 4, 4, solid({255, 0, 0, 255}));
    data.picture("move_sheet.png", 64, 64, solid({0, 255, 0, 255}));
    data.picture("button.png", 4, 4, solid({0, 0, 255, 255}));
    data.picture("half_mask.png", 20, 10, [](int x, int) {
        return x < 10 ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 0, 255};
    });
    auto fonts = std::make_shared<pf::SdlFonts>([this](const std::string& f) { return platform().assetPath(f); });
    pf::SdlRenderer renderer(canvas.renderer, platform(), fonts);
    auto image = [this](const std::string& file, double x = 100) {
        auto made = platform().newImage(file, 40, 20);
        made->x = x;
        made->y = 100;
        return made;
    };
    auto clearStage = [this] {
        for (const auto& child : std::vector<pf::DisplayPtr>(platform().stage().children())) child->removeSelf();
    };

    platform().sceneStarting();
    auto later = image("later.png");
    later->setMask("half_mask.png");
    later->mask->xScale = 2;
    later->mask->yScale = 2;
    platform().holdPicture("move_sheet.png");
    platform().holdImage("button.png");
    platform().sceneBuilt("race");
    renderer.drawStageIfChanged();
    platform().holdPicture("late_sheet.png");  // outside a build: nothing
    for (const char* file : {"later.png", "move_sheet.png", "button.png", "half_mask.png"}) {
        fs::remove(data.root / "assets" / file);
    }

    platform().stage().insert(later);
    platform().stage().insert(image("button.png", 400));
    auto move = oneFrameSprite("move_sheet.png");
    move->x = 300;
    move->y = 100;
    platform().stage().insert(move);
    EXPECT_TRUE(renderer.drawStageIfChanged());
    expectColor(canvas, 170, 200, 255, 0, 0);  // the masked image's shown half
    expectColor(canvas, 230, 200, 0, 0, 0);    // its hidden half
    expectColor(canvas, 600, 200, 0, 255, 0);  // the announced sheet
    expectColor(canvas, 800, 200, 0, 0, 255);  // the announced image

    clearStage();
    platform().sceneStarting();
    platform().sceneBuilt("menu");
    renderer.drawStageIfChanged();
    platform().stage().insert(image("later.png"));
    platform().stage().insert(image("move_sheet.png", 300));
    renderer.drawStageIfChanged();
    expectColor(canvas, 165, 185, 20, 20, 24, 4);  // released: a placeholder, the file being gone
    expectColor(canvas, 565, 185, 20, 20, 24, 4);
}

// What is laid on the stage unseen while a scene is shown (a results screen at alpha 0 that fades in, a
// hidden group's pictures) has its pictures loaded by the next frame, before it is first drawn: the files
// are gone from the disk when it shows, so only what was loaded unseen can still be drawn from them.
TEST_F(RendererTest, PicturesLaidUnseenAreLoadedBeforeTheyShow) {
    auto solid = [](SDL_Color c) { return [c](int, int) { return c; }; };
    data.picture("faded.png", 4, 4, solid({255, 0, 0, 255}));
    data.picture("inside.png", 4, 4, solid({0, 255, 0, 255}));
    auto fonts = std::make_shared<pf::SdlFonts>([this](const std::string& f) { return platform().assetPath(f); });
    pf::SdlRenderer renderer(canvas.renderer, platform(), fonts);
    platform().sceneBuilt("race");
    renderer.drawStageIfChanged();

    auto faded = platform().newImage("faded.png", 20, 20);
    faded->x = 100;
    faded->y = 100;
    faded->alpha = 0;
    auto group = platform().newGroup();
    group->isVisible = false;
    auto inside = platform().newImage("inside.png", 20, 20);
    inside->x = 200;
    inside->y = 100;
    group->insert(inside);
    platform().stage().insert(faded);
    platform().stage().insert(group);
    renderer.drawStageIfChanged();
    for (const char* file : {"faded.png", "inside.png"}) fs::remove(data.root / "assets" / file);

    faded->alpha = 1;
    group->isVisible = true;
    EXPECT_TRUE(renderer.drawStageIfChanged());
    expectColor(canvas, 200, 200, 255, 0, 0);
    expectColor(canvas, 400, 200, 0, 255, 0);
}

// A picture covers what lies under it only where and as far as it is opaque: an opaque picture unfaded
// covers the backdrop, faded it lets it through, and a picture with one clear pixel shows the backdrop there.
TEST_F(RendererTest, OnlyOpaquePicturesDrawnUnfadedCoverWhatLiesUnderThem) {
    data.picture("solid.png", 8, 8, [](int, int) { return SDL_Color{255, 0, 0, 255}; });
    data.picture("holed.png", 8, 8, [](int x, int y) {
        return x == 2 && y == 2 ? SDL_Color{0, 255, 0, 0} : SDL_Color{255, 0, 0, 255};
    });
    struct Case {
        const char* file;
        double alpha;
        int px;  // a pixel and the colour expected there
        int py;
        int r, g, b;
    };
    const Case cases[] = {
        {"solid.png", 1.0, 210, 210, 255, 0, 0},
        {"solid.png", 0.5, 210, 210, 128, 0, 128},
        {"holed.png", 1.0, 210, 210, 255, 0, 0},
        {"holed.png", 1.0, 205, 205, 0, 0, 255},
    };
    for (const Case& c : cases) {
        for (const auto& child : std::vector<pf::DisplayPtr>(platform().stage().children())) child->removeSelf();
        backdrop({0, 0, 255, 1.0});
        auto image = platform().newImage(c.file, 8, 8);
        image->x = 104;
        image->y = 104;
        image->alpha = c.alpha;
        platform().stage().insert(image);
        draw();
        SCOPED_TRACE(std::string(c.file) + " at alpha " + std::to_string(c.alpha));
        expectColor(canvas, c.px, c.py, c.r, c.g, c.b, 8);
    }
}

TEST_F(RendererTest, TextIsDrawnInItsColourAroundItsPosition) {
    pf::SdlFonts fonts([this](const std::string& f) { return platform().assetPath(f); });
    if (!fonts.available()) GTEST_SKIP() << "no font on this machine";
    auto text = platform().newText("MMMM", "visitor1", 20);
    text->color = {255, 255, 255, 1.0};
    text->x = 240;
    text->y = 160;
    platform().stage().insert(text);
    draw();
    int lit = 0;
    for (int y = 220; y < 420; ++y) {
        for (int x = 380; x < 580; ++x) {
            if (canvas.at(x, y).r > 128) ++lit;
        }
    }
    EXPECT_GT(lit, 50);
    expectColor(canvas, 100, 100, 0, 0, 0);
}

TEST(SdlFontsTest, MeasureGrowsWithTheTextAndWrapsToTheWrapWidth) {
    pf::SdlFonts fonts([](const std::string& f) { return fs::path("/nonexistent") / f; });
    if (!fonts.available()) GTEST_SKIP() << "no font on this machine";
    double shortW = 0, shortH = 0, longW = 0, longH = 0, wrapW = 0, wrapH = 0;
    fonts.measure("ab", "visitor1", 20, 0, shortW, shortH);
    fonts.measure("abcdefgh", "visitor1", 20, 0, longW, longH);
    fonts.measure("one two three four five six seven eight", "visitor1", 20, 100, wrapW, wrapH);
    EXPECT_GT(longW, shortW);
    EXPECT_GT(shortH, 10);
    EXPECT_DOUBLE_EQ(wrapW, 100);
    EXPECT_GT(wrapH, 2 * shortH);
}

TEST(SdlFontsTest, TheGamesFontComesFromTheAssetsWhenItOpensElseFromTheSystem) {
    pf::SdlFonts probe([](const std::string& f) { return fs::path("/nonexistent") / f; });
    if (!probe.available()) GTEST_SKIP() << "no font on this machine";
    const fs::path system = probe.fileFor("visitor1");
    const fs::path assets = fs::temp_directory_path() / ("quorvella-fonts-" + std::to_string(::getpid()));
    fs::create_directories(assets);
    struct Case {
        const char* name;
        const char* what;  // what the assets hold under "visitor1.ttf"
        bool fromAssets;
    };
    const Case cases[] = {
        {"missing", nullptr, false},
        {"broken", "not a font", false},
        {"good", "", true},  // a copy of the system font
    };
    for (const auto& c : cases) {
        const fs::path file = assets / c.name / "visitor1.ttf";
        fs::create_directories(file.parent_path());
        if (c.what && *c.what) std::ofstream(file, std::ios::binary) << c.what;
        if (c.what && !*c.what) fs::copy_file(system, file, fs::copy_options::overwrite_existing);
        pf::SdlFonts fonts([&assets, &c](const std::string& f) { return assets / c.name / f; });
        EXPECT_EQ(fonts.fileFor("visitor1"), c.fromAssets ? file : system) << c.name;
        EXPECT_NE(fonts.font("visitor1", 20), nullptr) << c.name;
    }
    std::error_code ec;
    fs::remove_all(assets, ec);
}

}  // namespace
