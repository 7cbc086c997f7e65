// The headless backend: its clock, injected touches, touch scripts, documents folder and recorded audio.

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

using pf::HeadlessBackend;

// A scene in miniature runs: a timer ticks, a tween completes, a sprite plays and a tap lands.
TEST(HeadlessSmoke, SceneInMiniatureRuns) {
    HeadlessBackend backend;
    pf::Platform& platform = backend.platform();
    int ticks = 0;
    platform.addTimer(100, [&](const pf::TimerEvent&) { ++ticks; }, 3);
    auto box = platform.newRect(40, 40);
    box->x = 100;
    box->y = 100;
    platform.stage().insert(box);
    bool tweened = false;
    platform.addTween(box, pf::TweenTarget{.time = 200, .x = 200.0, .alpha = 0.5}, [&] { tweened = true; });
    auto sheet = platform.newImageSheet("sheet.png", std::vector<pf::Frame>(4, pf::Frame{"f", {}, {}, {10, 20}}));
    auto sprite = platform.newSprite(sheet, pf::Sequence{"s", 1, 4, 132.0, 1});
    platform.stage().insert(sprite);
    std::vector<std::string> spriteEvents;
    sprite->addSpriteListener([&](const pf::SpriteEvent& e) { spriteEvents.push_back(pf::phaseName(e.phase)); });
    sprite->play();
    int touches = 0;
    box->addTouchListener([&](pf::TouchEvent&) { return ++touches > 0; });
    backend.tap(50, 120, 100);

    backend.advance(1000);

    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(tweened);
    EXPECT_DOUBLE_EQ(box->x, 200);
    EXPECT_DOUBLE_EQ(box->alpha, 0.5);
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(spriteEvents, (std::vector<std::string>{"began", "next", "next", "next", "ended"}));
    EXPECT_EQ(backend.nextFrame(), 31);
    EXPECT_DOUBLE_EQ(backend.time(), 1000);
    EXPECT_TRUE(platform.storage().write("a.dat", "1"));
    EXPECT_EQ(platform.storage().read("a.dat").content, "1");
}

}  // namespace
