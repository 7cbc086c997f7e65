// The intro: the logo's slide, its two barks and the hand-over to the main menu.

#include "frontend/intro.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "fixtures/frontendGame.h"

using frontend_test::FrontendGame;

namespace {

// How many times a file was started so far.
int timesPlayed(pf::HeadlessAudio& audio, const std::string& file) {
    int count = 0;
    for (const auto& call : audio.calls()) count += call.what == "play" && call.file == file;
    return count;
}

TEST(IntroTest, LogoSlidesBarksOnItsFramesAndHandsOverASecondAfterItsEnd) {
    FrontendGame g;
    g.start();
    ASSERT_TRUE(g.runUntilScene("intro", 5));
    ASSERT_NE(g.game->GAME_ANIMS->record("intro_gfx"), nullptr);
    const auto view = g.game->sceneManager.view();
    auto rects = frontend_test::allOf<pf::Rect>(view);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->fill.r, 203);
    EXPECT_EQ(rects[0]->fill.g, 143);
    EXPECT_EQ(rects[0]->fill.b, 66);
    auto sprites = frontend_test::allOf<pf::Sprite>(view);
    ASSERT_EQ(sprites.size(), 1u);
    const pf::SpritePtr logo = sprites[0];
    EXPECT_DOUBLE_EQ(logo->xScale, 0.5);
    EXPECT_DOUBLE_EQ(logo->yScale, 0.5);
    EXPECT_DOUBLE_EQ(logo->y, 160);

    auto& audio = g.backend.audio();
    int previousFrame = 0;
    double endedAt = -1;
    for (int k = 0; k < 600 && endedAt < 0; ++k) {
        g.backend.frames(1);
        const int frame = logo->frame();
        if (frame != previousFrame) {
            // Each new frame is reported once; the barks come exactly with frames 13 and 17.
            EXPECT_EQ(timesPlayed(audio, "Bark01.wav"), frame >= 13 ? 1 : 0) << frame;
            EXPECT_EQ(timesPlayed(audio, "Bark02.wav"), frame >= 17 ? 1 : 0) << frame;
            if (frame < 13) {
                EXPECT_DOUBLE_EQ(logo->x, 300 - 5.0 * frame) << frame;
            }
            previousFrame = frame;
        }
        if (!logo->isPlaying() && frame > 1) endedAt = g.backend.time();
    }
    ASSERT_GT(endedAt, 0);
    EXPECT_DOUBLE_EQ(logo->x, 240);
    EXPECT_EQ(timesPlayed(audio, "Bark01.wav"), 1);
    EXPECT_EQ(timesPlayed(audio, "Bark02.wav"), 1);

    g.backend.runUntil(endedAt + 1000 - 1);
    EXPECT_EQ(g.game->sceneManager.scene(), "intro");
    EXPECT_FALSE(logo->isRemoved());
    g.backend.frames(1);
    EXPECT_TRUE(logo->isRemoved());
    ASSERT_TRUE(g.runUntilScene("mainmenu", 2));
}

// Runs a started game until the main menu shows; the time it came, or -1.
double mainMenuTime(FrontendGame& g) {
    return g.runUntilScene("mainmenu", 600) ? g.backend.time() : -1;
}

// Touches during the intro change nothing: with taps all over the screen, the main menu's sound button spot
// among them, the intro sounds and hands over exactly as without them, and the sound stays on.
TEST(IntroTest, TouchesDoNothing) {
    FrontendGame quiet;
    quiet.start();
    const double handOver = mainMenuTime(quiet);
    ASSERT_GT(handOver, 0);

    FrontendGame touched;
    touched.start();
    ASSERT_TRUE(touched.runUntilScene("intro", 5));
    const double points[][2] = {{240, 160}, {20, 20}, {282, 294}, {460, 300}, {300, 160}};
    int n = 0;
    for (double t = touched.backend.time() + 10; t < handOver - 100; t += 50) {
        const auto& p = points[n++ % std::size(points)];
        touched.backend.tap(t, p[0], p[1], 0, 20);
    }
    EXPECT_EQ(mainMenuTime(touched), handOver);
    auto plays = [](FrontendGame& g) {
        std::vector<std::string> files;
        for (const auto& call : g.backend.audio().calls()) {
            if (call.what == "play") files.push_back(call.file);
        }
        return files;
    };
    EXPECT_EQ(plays(touched), plays(quiet));
    touched.backend.frames(30);
    EXPECT_EQ(touched.game->MUSIC, 1);
    EXPECT_EQ(touched.platform().storage().read("music.dat").content, "1");
}

}  // namespace
