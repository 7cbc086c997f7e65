// The platform's frame: phase order, timers, tweens, frame listeners, touch dispatch, events and images.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/json.h"

namespace {

using pf::HeadlessBackend;
using pf::TouchPhase;

constexpr double kFrame = 1000.0 / 30.0;

struct PlatformTest : ::testing::Test {
    HeadlessBackend backend;
    pf::Platform& platform = backend.platform();

    // A rectangle on the stage (or in a group) centred on (x, y).
    std::shared_ptr<pf::Rect> box(double x, double y, double w, double h, pf::Group* into = nullptr) {
        auto r = platform.newRect(w, h);
        r->x = x;
        r->y = y;
        (into ? *into : platform.stage()).insert(r);
        return r;
    }

    // A listener that logs its name and answers `take`.
    pf::DisplayObject::TouchListener logger(std::vector<std::string>& log, std::string name, bool take = false) {
        return [&log, name, take](pf::TouchEvent&) {
            log.push_back(name);
            return take;
        };
    }
};

// One frame delivers input, timers, tweens, sprites and frame listeners in that order.
TEST_F(PlatformTest, PhasesRunInOrder) {
    backend.frames(1);
    std::vector<std::string> log;
    auto target = box(100, 100, 50, 50);
    target->addTouchListener(logger(log, "touch"));
    platform.addTimer(30, [&](const pf::TimerEvent&) { log.push_back("timer"); });
    platform.addTween(target, pf::TweenTarget{.time = 20, .x = 120.0}, [&] { log.push_back("tween"); });
    auto sheet = platform.newImageSheet("s.png", std::vector<pf::Frame>(2, pf::Frame{}));
    auto sprite = platform.newSprite(sheet, pf::Sequence{.count = 2});
    platform.stage().insert(sprite);
    sprite->addSpriteListener([&](const pf::SpriteEvent&) { log.push_back("sprite"); });
    sprite->play();
    platform.addEnterFrameListener([&](const pf::FrameEvent&) { log.push_back("frame"); });
    backend.touch(10, TouchPhase::Began, 100, 100);

    backend.frames(1);

    EXPECT_EQ(log, (std::vector<std::string>{"touch", "timer", "tween", "sprite", "frame"}));
}

// Frame listeners get the frame's time stamp and index.
TEST_F(PlatformTest, FrameListenersGetTimeAndIndex) {
    std::vector<pf::FrameEvent> seen;
    platform.addEnterFrameListener([&](const pf::FrameEvent& e) { seen.push_back(e); });
    backend.frames(3);
    ASSERT_EQ(seen.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(seen[k].frame, k);
        EXPECT_DOUBLE_EQ(seen[k].time, HeadlessBackend::frameTime(k));
    }
    EXPECT_EQ(platform.frameCount(), 3);
}

// A frame listener added or removed during the dispatch takes effect at once for removal only.
TEST_F(PlatformTest, FrameListenersChangedDuringDispatch) {
    std::vector<std::string> log;
    pf::ListenerId second = 0;
    platform.addEnterFrameListener([&](const pf::FrameEvent&) {
        log.push_back("first");
        if (second != 0) {
            platform.removeEnterFrameListener(second);
            second = 0;
        } else if (log.size() == 1) {
            platform.addEnterFrameListener([&](const pf::FrameEvent&) { log.push_back("added"); });
        }
    });
    backend.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    backend.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "added"}));

    log.clear();
    platform.addEnterFrameListener([&](const pf::FrameEvent&) { log.push_back("removed early"); });
    second = platform.addEnterFrameListener([&](const pf::FrameEvent&) { log.push_back("never"); });
    backend.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added", "removed early"}));
}

// When a timer made during frame k at t_k first ticks: the first frame with time >= t_k + d, never frame k.
TEST_F(PlatformTest, TimerFirstTickFrame) {
    struct Case {
        double delay;
        int firstFrame;  // frames after the one it was made in
    };
    const Case cases[] = {{0, 1}, {1, 1}, {kFrame, 1}, {34, 2}, {100, 3}, {1000, 30}, {1001, 31}};
    for (const Case& c : cases) {
        HeadlessBackend b;
        b.frames(5);
        int tickFrame = -1;
        b.platform().addEnterFrameListener([&, made = false](const pf::FrameEvent& e) mutable {
            if (made) return;
            made = true;
            b.platform().addTimer(c.delay, [&](const pf::TimerEvent& t) { tickFrame = static_cast<int>(std::lround(t.time / kFrame)); });
            (void)e;
        });
        b.frames(40);
        EXPECT_EQ(tickFrame, 5 + c.firstFrame) << "delay " << c.delay;
    }
}

// A timer of count 1 ticks once; count n ticks n times; count 0 ticks until cancelled.
TEST_F(PlatformTest, TimerCounts) {
    struct Case {
        int iterations;
        int expectedTicks;
    };
    for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{0, 20}}) {
        HeadlessBackend b;
        std::vector<int> counts;
        const auto id = b.platform().addTimer(100, [&](const pf::TimerEvent& e) { counts.push_back(e.count); },
                                              c.iterations);
        b.advance(2000);
        ASSERT_EQ(static_cast<int>(counts.size()), c.expectedTicks) << "iterations " << c.iterations;
        for (int i = 0; i < c.expectedTicks; ++i) EXPECT_EQ(counts[i], i + 1);
        EXPECT_EQ(b.platform().timerActive(id), c.iterations == 0);
        b.platform().cancelTimer(id);
        b.advance(1000);
        EXPECT_EQ(static_cast<int>(counts.size()), c.expectedTicks);
        EXPECT_FALSE(b.platform().timerActive(id));
    }
}

// A timer cancelled inside its own callback never ticks again; cancelling twice is harmless.
TEST_F(PlatformTest, TimerCancelledInOwnCallback) {
    int ticks = 0;
    pf::ListenerId id = 0;
    id = platform.addTimer(50, [&](const pf::TimerEvent&) {
        ++ticks;
        platform.cancelTimer(id);
        platform.cancelTimer(id);
    }, 0);
    backend.advance(1000);
    EXPECT_EQ(ticks, 1);
}

// A timer cancelled by an earlier timer in the same frame does not tick in it.
TEST_F(PlatformTest, TimerCancelledByEarlierTimerSkipped) {
    int later = 0;
    pf::ListenerId second = 0;
    platform.addTimer(100, [&](const pf::TimerEvent&) { platform.cancelTimer(second); });
    second = platform.addTimer(100, [&](const pf::TimerEvent&) { ++later; });
    backend.advance(500);
    EXPECT_EQ(later, 0);
}

// A timer shorter than a frame ticks once per frame.
TEST_F(PlatformTest, ShortTimerTicksOncePerFrame) {
    std::vector<double> times;
    platform.addTimer(1, [&](const pf::TimerEvent& e) { times.push_back(e.time); }, 0);
    backend.frames(10);
    ASSERT_EQ(times.size(), 9u);  // frames 1 to 9: frame 0 comes before 1 ms
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(times[i], HeadlessBackend::frameTime(i + 1));
}

// Over many ticks the next due time is counted from the previous due time, so nothing drifts.
TEST_F(PlatformTest, RepeatingTimerDoesNotDrift) {
    std::vector<double> times;
    platform.addTimer(45, [&](const pf::TimerEvent& e) { times.push_back(e.time); }, 0);
    backend.advance(45 * 1000 + 1);
    ASSERT_EQ(times.size(), 1000u);
    for (int k = 1; k <= 1000; ++k) {
        const int frame = static_cast<int>(std::ceil(k * 45 * 30 / 1000.0 - 1e-9));
        ASSERT_DOUBLE_EQ(times[k - 1], HeadlessBackend::frameTime(frame)) << "tick " << k;
    }
}

// A timer made inside a timer callback or a touch is not run in the same phase or frame.
TEST_F(PlatformTest, TimerMadeDuringDispatchWaits) {
    std::vector<double> inner;
    platform.addTimer(100, [&](const pf::TimerEvent&) {
        platform.addTimer(0, [&](const pf::TimerEvent& e) { inner.push_back(e.time); });
    });
    auto target = box(240, 160, 100, 100);
    target->addTouchListener([&](pf::TouchEvent&) {
        platform.addTimer(0, [&](const pf::TimerEvent& e) { inner.push_back(e.time); });
        return true;
    });
    backend.touch(500, TouchPhase::Began, 240, 160);
    backend.advance(1000);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_DOUBLE_EQ(inner[0], HeadlessBackend::frameTime(4));   // made in frame 3 (100 ms)
    EXPECT_DOUBLE_EQ(inner[1], HeadlessBackend::frameTime(16));  // made in frame 15 (500 ms)
}

// Timers tick in creation order within one frame.
TEST_F(PlatformTest, TimersTickInCreationOrder) {
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) platform.addTimer(100 - i * 10, [&, i](const pf::TimerEvent&) { order.push_back(i); });
    backend.advance(100);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

// Many timers taken out in one frame (finished, cancelled by an earlier one) keep every rule: creation
// order, cancelled ones skipped at once, those made meanwhile first run in the next frame, and the
// timers that stay tick on in creation order once the holes they left are closed.
TEST_F(PlatformTest, ManyTimersTakenOutInOneFrameKeepTheirOrder) {
    constexpr int kOneShots = 300;
    std::vector<int> order;
    std::vector<pf::ListenerId> ids(kOneShots);
    for (int i = 0; i < kOneShots; ++i) {
        ids[i] = platform.addTimer(100, [&, i](const pf::TimerEvent&) {
            order.push_back(i);
            if (i % 2 == 0 && i + 1 < kOneShots) platform.cancelTimer(ids[i + 1]);
            if (i % 50 == 0) platform.addTimer(0, [&, i](const pf::TimerEvent&) { order.push_back(1000 + i); });
        });
    }
    std::vector<pf::ListenerId> endless;
    for (int i = 0; i < 3; ++i) {
        endless.push_back(platform.addTimer(100, [&, i](const pf::TimerEvent&) { order.push_back(2000 + i); }, 0));
    }
    backend.advance(100);
    std::vector<int> expected;
    for (int i = 0; i < kOneShots; i += 2) expected.push_back(i);
    for (int i = 0; i < 3; ++i) expected.push_back(2000 + i);
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(platform.timerActive(ids[0]));
    EXPECT_FALSE(platform.timerActive(ids[1]));
    EXPECT_TRUE(platform.timerActive(endless[1]));

    order.clear();
    backend.frames(1);
    EXPECT_EQ(order, (std::vector<int>{1000, 1050, 1100, 1150, 1200, 1250})) << "made during the frame before";
    order.clear();
    platform.cancelTimer(endless[1]);
    backend.advance(100);
    EXPECT_EQ(order, (std::vector<int>{2000, 2002}));
}

// Many tweens completing in one frame run their completions in creation order; one cancelled by an
// earlier completion neither moves nor completes.
TEST_F(PlatformTest, ManyTweensCompletingInOneFrameKeepTheirOrder) {
    constexpr int kTweens = 200;
    std::vector<int> completed;
    std::vector<pf::ListenerId> ids(kTweens);
    std::vector<std::shared_ptr<pf::Rect>> targets;
    for (int i = 0; i < kTweens; ++i) {
        targets.push_back(box(0, 0, 1, 1));
        ids[i] = platform.addTween(targets.back(), pf::TweenTarget{.time = 100, .x = 10.0}, [&, i] {
            completed.push_back(i);
            if (i % 4 == 0) platform.cancelTween(ids[i + 1]);
        });
    }
    backend.advance(100);
    std::vector<int> expected;
    for (int i = 0; i < kTweens; ++i) {
        if (i % 4 != 1) expected.push_back(i);
    }
    EXPECT_EQ(completed, expected);
    EXPECT_DOUBLE_EQ(targets[0]->x, 10);
    EXPECT_NEAR(targets[1]->x, 10 * 2 * kFrame / 100, 1e-9) << "cancelled before its step, it stays where it was";
    EXPECT_FALSE(platform.tweenActive(ids[2]));
}

// A tween moves linearly from the values at its start and completes exactly on target in its end frame.
TEST_F(PlatformTest, TweenIsLinearAndCompletesOnTime) {
    auto target = box(0, 10, 10, 10);
    target->alpha = 1;
    int completions = 0;
    int completionFrame = -1;
    platform.addTween(target, pf::TweenTarget{.time = 300, .x = 300.0, .alpha = 0.0}, [&] {
        ++completions;
        completionFrame = backend.nextFrame() - 1;
    });
    for (int k = 0; k < 9; ++k) {
        backend.frames(1);
        const double p = HeadlessBackend::frameTime(k) / 300;
        EXPECT_NEAR(target->x, 300 * p, 1e-9) << "frame " << k;
        EXPECT_NEAR(target->alpha, 1 - p, 1e-9) << "frame " << k;
        EXPECT_DOUBLE_EQ(target->y, 10);
    }
    EXPECT_EQ(completions, 0);
    backend.frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completionFrame, 9);
    EXPECT_EQ(target->x, 300.0);
    EXPECT_EQ(target->alpha, 0.0);
}

// Every property a tween names reaches exactly its target.
TEST_F(PlatformTest, TweenMovesEveryNamedProperty) {
    auto target = box(1, 2, 10, 10);
    platform.addTween(target, pf::TweenTarget{.time = 100, .x = 7.0, .y = 8.0, .alpha = 0.25, .xScale = 3.0,
                                              .yScale = 4.0, .rotation = 90.0});
    backend.advance(200);
    EXPECT_EQ(target->x, 7.0);
    EXPECT_EQ(target->y, 8.0);
    EXPECT_EQ(target->alpha, 0.25);
    EXPECT_EQ(target->xScale, 3.0);
    EXPECT_EQ(target->yScale, 4.0);
    EXPECT_EQ(target->rotation, 90.0);
}

// A tween cancelled half-way leaves the object half-way and never completes.
TEST_F(PlatformTest, TweenCancelledHalfWayStays) {
    auto target = box(0, 0, 10, 10);
    bool completed = false;
    const auto id = platform.addTween(target, pf::TweenTarget{.time = 200, .x = 200.0}, [&] { completed = true; });
    backend.runUntil(100);
    EXPECT_TRUE(platform.tweenActive(id));
    platform.cancelTween(id);
    EXPECT_FALSE(platform.tweenActive(id));
    EXPECT_DOUBLE_EQ(target->x, 100);
    backend.advance(1000);
    EXPECT_DOUBLE_EQ(target->x, 100);
    EXPECT_FALSE(completed);
}

// The frame in which a tween made during frame k completes.
TEST_F(PlatformTest, TweenCompletionFrame) {
    struct Case {
        double time;
        int framesLater;
    };
    for (const Case& c : {Case{0, 1}, Case{5, 1}, Case{kFrame, 1}, Case{34, 2}, Case{300, 9}, Case{500, 15}}) {
        HeadlessBackend b;
        b.frames(4);
        auto target = b.platform().newRect(1, 1);
        int doneFrame = -1;
        b.platform().addEnterFrameListener([&, made = false](const pf::FrameEvent&) mutable {
            if (made) return;
            made = true;
            b.platform().addTween(target, pf::TweenTarget{.time = c.time, .alpha = 0.0},
                                  [&] { doneFrame = b.nextFrame() - 1; });
        });
        b.frames(30);
        EXPECT_EQ(doneFrame, 4 + c.framesLater) << "time " << c.time;
    }
}

// A tween made in a touch before the tween phase is not stepped in that frame.
TEST_F(PlatformTest, TweenMadeDuringTouchStartsNextFrame) {
    auto target = box(240, 160, 100, 100);
    std::vector<double> xs;
    target->addTouchListener([&](pf::TouchEvent&) {
        platform.addTween(target, pf::TweenTarget{.time = 0, .x = 0.0});
        return true;
    });
    platform.addEnterFrameListener([&](const pf::FrameEvent&) { xs.push_back(target->x); });
    backend.touch(0, TouchPhase::Began, 240, 160);
    backend.frames(2);
    EXPECT_EQ(xs, (std::vector<double>{240, 0}));
}

// A tween's completion may start the next tween of a chain; it starts from where the first ended.
TEST_F(PlatformTest, TweenChainStartsFromEndValues) {
    auto target = box(0, 0, 10, 10);
    platform.addTween(target, pf::TweenTarget{.time = 100, .x = 100.0}, [&] {
        platform.addTween(target, pf::TweenTarget{.time = 100, .x = 0.0});
    });
    backend.runUntil(100);
    EXPECT_EQ(target->x, 100.0);
    backend.runUntil(140);
    EXPECT_NEAR(target->x, 100 - 100.0 / 3, 1e-9);
    backend.runUntil(200);
    EXPECT_EQ(target->x, 0.0);
}

// A tween whose target was removed still runs on the inert handle and completes.
TEST_F(PlatformTest, TweenOnRemovedTargetCompletes) {
    auto target = box(0, 0, 10, 10);
    bool completed = false;
    platform.addTween(target, pf::TweenTarget{.time = 100, .x = 100.0}, [&] { completed = true; });
    target->removeSelf();
    backend.advance(200);
    EXPECT_TRUE(completed);
    EXPECT_EQ(target->x, 100.0);
}

// Touches go to the top-most object first and then down; true stops; runtime listeners come last.
TEST_F(PlatformTest, TouchDispatchOrder) {
    struct Case {
        const char* name;
        bool bottomTakes;
        bool topTakes;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nobody takes", false, false, {"top", "bottom", "runtime"}},
        {"top takes", false, true, {"top"}},
        {"bottom takes", true, false, {"top", "bottom"}},
    };
    for (const Case& c : cases) {
        HeadlessBackend b;
        std::vector<std::string> log;
        auto bottom = b.platform().newRect(100, 100);
        auto top = b.platform().newRect(100, 100);
        for (auto& r : {bottom, top}) {
            r->x = 240;
            r->y = 160;
            b.platform().stage().insert(r);
        }
        bottom->addTouchListener(logger(log, "bottom", c.bottomTakes));
        top->addTouchListener(logger(log, "top", c.topTakes));
        b.platform().addRuntimeTouchListener(logger(log, "runtime"));
        b.touch(0, TouchPhase::Began, 250, 170);
        b.frames(1);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

// A group hears touches on its children after them, once per event, and is never hit itself.
TEST_F(PlatformTest, GroupHearsChildrenAfterThem) {
    std::vector<std::string> log;
    auto outer = platform.newGroup();
    auto group = platform.newGroup();
    platform.stage().insert(outer);
    outer->insert(group);
    auto a = box(100, 100, 60, 60, group.get());
    auto b = box(120, 100, 60, 60, group.get());
    auto beside = box(300, 100, 60, 60);
    a->addTouchListener(logger(log, "a"));
    b->addTouchListener(logger(log, "b"));
    group->addTouchListener(logger(log, "group"));
    outer->addTouchListener(logger(log, "outer"));
    beside->addTouchListener(logger(log, "beside"));

    backend.touch(0, TouchPhase::Began, 110, 100);  // both children
    backend.touch(0, TouchPhase::Began, 140, 100);  // b only
    backend.touch(0, TouchPhase::Began, 200, 250);  // nothing: the group's extent is no target
    backend.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "group", "outer", "a", "b", "group", "outer"}));
}

// Hidden objects are not hit unless hit-testable; objects without listeners let touches through.
TEST_F(PlatformTest, HiddenObjectsAreNotHit) {
    struct Case {
        const char* name;
        bool visible;
        double alpha;
        bool parentVisible;
        double parentAlpha;
        bool hitTestable;
        bool expectHit;
    };
    const Case cases[] = {
        {"shown", true, 1, true, 1, false, true},
        {"invisible", false, 1, true, 1, false, false},
        {"alpha 0", true, 0, true, 1, false, false},
        {"faint", true, 0.01, true, 1, false, true},
        {"parent invisible", true, 1, false, 1, false, false},
        {"parent alpha 0", true, 1, true, 0, false, false},
        {"invisible but hit-testable", false, 0, true, 1, true, true},
    };
    for (const Case& c : cases) {
        HeadlessBackend b;
        std::vector<std::string> log;
        auto under = b.platform().newRect(100, 100);
        under->x = 240;
        under->y = 160;
        b.platform().stage().insert(under);
        under->addTouchListener(logger(log, "under"));
        auto parent = b.platform().newGroup();
        b.platform().stage().insert(parent);
        auto target = b.platform().newRect(100, 100);
        target->x = 240;
        target->y = 160;
        parent->insert(target);
        auto noListener = b.platform().newRect(100, 100);
        noListener->x = 240;
        noListener->y = 160;
        b.platform().stage().insert(noListener);
        target->isVisible = c.visible;
        target->alpha = c.alpha;
        target->isHitTestable = c.hitTestable;
        parent->isVisible = c.parentVisible;
        parent->alpha = c.parentAlpha;
        target->addTouchListener(logger(log, "target"));
        b.touch(0, TouchPhase::Began, 240, 160);
        b.frames(1);
        const std::vector<std::string> expected =
            c.expectHit ? std::vector<std::string>{"target", "under"} : std::vector<std::string>{"under"};
        EXPECT_EQ(log, expected) << c.name;
    }
}

// Touches find listeners however the tree holding them changed: listeners added after insertion, trees
// moved between groups, listeners removed (also by themselves) and added again, listening objects removed.
// A listening group hears a touch on a plain child before the listeners of the leaves beneath it.
TEST_F(PlatformTest, TouchesFindListenersAfterEveryChangeOfTheirTree) {
    std::vector<std::string> log;
    platform.addRuntimeTouchListener(logger(log, "runtime"));
    auto world = platform.newGroup();
    auto other = platform.newGroup();
    other->x = 100;
    platform.stage().insert(world);
    platform.stage().insert(other);
    for (int i = 0; i < 3; ++i) box(240, 160, 40, 40, world.get());
    auto deep = platform.newGroup();
    world->insert(deep);
    auto leaf = box(240, 160, 40, 40, deep.get());
    auto cover = box(240, 160, 40, 40, world.get());
    const auto touch = [&](double x) {
        log.clear();
        backend.touch(HeadlessBackend::frameTime(backend.nextFrame()), TouchPhase::Began, x, 160);
        backend.frames(1);
        return log;
    };
    using Log = std::vector<std::string>;

    const auto leafListener = leaf->addTouchListener(logger(log, "leaf", true));
    EXPECT_EQ(touch(240), (Log{"leaf"}));
    const auto worldListener = world->addTouchListener(logger(log, "world"));
    EXPECT_EQ(touch(240), (Log{"world", "leaf"})) << "the plain cover is hit first";

    other->insert(deep);
    EXPECT_EQ(touch(240), (Log{"world", "runtime"}));
    EXPECT_EQ(touch(340), (Log{"leaf"}));
    world->removeTouchListener(worldListener);
    EXPECT_EQ(touch(240), (Log{"runtime"}));

    leaf->removeTouchListener(leafListener);
    pf::ListenerId once = 0;
    once = leaf->addTouchListener([&](pf::TouchEvent&) {
        log.push_back("once");
        leaf->removeTouchListener(once);
        return false;
    });
    const auto stays = leaf->addTouchListener(logger(log, "stays", true));
    EXPECT_EQ(touch(340), (Log{"once", "stays"}));
    EXPECT_EQ(touch(340), (Log{"stays"}));
    leaf->removeTouchListener(stays);
    EXPECT_EQ(touch(340), (Log{"runtime"}));
    leaf->addTouchListener(logger(log, "again", true));
    EXPECT_EQ(touch(340), (Log{"again"}));

    auto second = box(300, 160, 40, 40, other.get());
    second->addTouchListener(logger(log, "second", true));
    deep->removeSelf();
    EXPECT_EQ(touch(340), (Log{"runtime"}));
    EXPECT_EQ(touch(400), (Log{"second"}));
    world->detach(cover.get());
    cover->addTouchListener(logger(log, "cover", true));
    EXPECT_EQ(touch(240), (Log{"runtime"}));
    world->insert(cover);
    EXPECT_EQ(touch(240), (Log{"cover"}));
}

// A listener added during a dispatch is not called for that event; one removed is skipped at once.
TEST_F(PlatformTest, ListenersChangedDuringTouch) {
    std::vector<std::string> log;
    auto bottom = box(240, 160, 100, 100);
    auto top = box(240, 160, 100, 100);
    pf::ListenerId doomed = 0;
    top->addTouchListener([&](pf::TouchEvent&) {
        log.push_back("top");
        bottom->addTouchListener(logger(log, "added"));
        top->removeTouchListener(doomed);
        return false;
    });
    doomed = top->addTouchListener(logger(log, "doomed"));
    backend.touch(0, TouchPhase::Began, 240, 160);
    backend.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"top"}));
}

// A touch whose listener throws lets go of the listeners it held: one removed during that touch is let go as
// the touch ends, one removed after it at once, each with what it keeps alive.
TEST_F(PlatformTest, AThrowingTouchListenerLeavesTheListenersFreeToGo) {
    auto top = box(240, 160, 100, 100);
    auto keptDuring = std::make_shared<int>(0);
    auto keptAfter = std::make_shared<int>(0);
    const std::weak_ptr<int> during = keptDuring, after = keptAfter;
    pf::ListenerId removedDuring = 0;
    top->addTouchListener([&](pf::TouchEvent&) -> bool {
        top->removeTouchListener(removedDuring);
        EXPECT_FALSE(during.expired()) << "not while the touch holds it";
        throw std::runtime_error("listener failed");
    });
    removedDuring = top->addTouchListener([keptDuring](pf::TouchEvent&) { return false; });
    const pf::ListenerId removedAfter = top->addTouchListener([keptAfter](pf::TouchEvent&) { return false; });
    keptDuring.reset();
    keptAfter.reset();
    backend.touch(0, TouchPhase::Began, 240, 160);
    EXPECT_THROW(backend.frames(1), std::runtime_error);
    EXPECT_TRUE(during.expired());
    top->removeTouchListener(removedAfter);
    EXPECT_TRUE(after.expired());
}

// An object removed by an earlier listener of the same touch hears nothing and stays a valid handle.
TEST_F(PlatformTest, RemovedObjectIsInert) {
    std::vector<std::string> log;
    auto bottom = box(240, 160, 100, 100);
    auto top = box(240, 160, 100, 100);
    top->addTouchListener([&](pf::TouchEvent&) {
        log.push_back("top");
        bottom->removeSelf();
        return false;
    });
    bottom->addTouchListener(logger(log, "bottom"));
    backend.touch(0, TouchPhase::Began, 240, 160);
    backend.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"top"}));
    EXPECT_TRUE(bottom->isRemoved());
    EXPECT_EQ(bottom->parent(), nullptr);
    EXPECT_FALSE(bottom->hasTouchListener());
    EXPECT_EQ(bottom->addTouchListener(logger(log, "late")), 0u);
    bottom->x = 5;
    pf::TouchEvent direct;
    EXPECT_FALSE(bottom->dispatchTouch(direct));
    EXPECT_EQ(platform.stage().numChildren(), 1);
}

// Hit tests follow position, scale, rotation and reference point.
TEST_F(PlatformTest, HitTestFollowsTransforms) {
    struct Case {
        const char* name;
        double x, y, xScale, yScale, rotation;
        bool topLeft;
        double px, py;
        bool hit;
    };
    const Case cases[] = {
        {"centre", 100, 100, 1, 1, 0, false, 100, 100, true},
        {"right edge", 100, 100, 1, 1, 0, false, 120, 100, true},
        {"past right edge", 100, 100, 1, 1, 0, false, 120.5, 100, false},
        {"scaled twice", 100, 100, 2, 2, 0, false, 139, 100, true},
        {"scaled half", 100, 100, 0.5, 0.5, 0, false, 111, 100, false},
        {"wide box turned upright", 100, 100, 1, 1, 90, false, 100, 115, true},
        {"wide box turned, old extent", 100, 100, 1, 1, 90, false, 115, 100, false},
        {"top-left reference", 100, 100, 1, 1, 0, true, 139, 109, true},
        {"top-left reference, above", 100, 100, 1, 1, 0, true, 110, 99, false},
        {"flat scale", 100, 100, 0, 1, 0, false, 100, 100, false},
    };
    for (const Case& c : cases) {
        HeadlessBackend b;
        bool hit = false;
        auto r = b.platform().newRect(40, 20);
        r->x = c.x;
        r->y = c.y;
        r->xScale = c.xScale;
        r->yScale = c.yScale;
        r->rotation = c.rotation;
        if (c.topLeft) r->setReferenceTopLeft();
        b.platform().stage().insert(r);
        r->addTouchListener([&](pf::TouchEvent&) { return hit = true; });
        b.touch(0, TouchPhase::Began, c.px, c.py);
        b.frames(1);
        EXPECT_EQ(hit, c.hit) << c.name;
    }
}

// A child inherits its parents' transforms.
TEST_F(PlatformTest, HitTestThroughParentTransforms) {
    auto group = platform.newGroup();
    group->x = 200;
    group->y = 100;
    group->xScale = 2;
    group->yScale = 2;
    platform.stage().insert(group);
    auto r = box(10, 0, 10, 10, group.get());
    std::vector<std::string> log;
    r->addTouchListener(logger(log, "child"));
    backend.touch(0, TouchPhase::Began, 229, 109);  // content box x 210..230, y 90..110
    backend.touch(0, TouchPhase::Began, 231, 100);
    backend.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
}

// Each touch carries its own time stamp, its id, its start point and the object being called.
TEST_F(PlatformTest, TouchEventFields) {
    auto target = box(240, 160, 200, 200);
    std::vector<pf::TouchEvent> seen;
    target->addTouchListener([&](pf::TouchEvent& e) {
        EXPECT_EQ(e.target, target.get());
        seen.push_back(e);
        return true;
    });
    backend.touch(10, TouchPhase::Began, 200, 150, 3);
    backend.touch(12, TouchPhase::Began, 280, 150, 4);
    backend.touch(20, TouchPhase::Moved, 210, 155, 3);
    backend.touch(50, TouchPhase::Ended, 220, 160, 3);
    backend.frames(3);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].time, 10);
    EXPECT_EQ(seen[1].time, 12);
    EXPECT_EQ(seen[1].id, 4);
    EXPECT_EQ(seen[2].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[2].time, 20);
    EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[3].time, 50);
    EXPECT_EQ(seen[3].xStart, 200);
    EXPECT_EQ(seen[3].yStart, 150);
    EXPECT_EQ(seen[3].x, 220);
}

// Runtime events reach the listeners of their name at once; system and key events likewise.
TEST_F(PlatformTest, RuntimeSystemAndKeyEvents) {
    std::vector<std::string> log;
    const auto peer = platform.addRuntimeListener("peer", [&](const nlohmann::json& e) { log.push_back("peer " + e.dump()); });
    platform.addRuntimeListener("other", [&](const nlohmann::json&) { log.push_back("other"); });
    platform.dispatchRuntimeEvent("peer", nlohmann::json{{"n", 1}});
    platform.removeRuntimeListener(peer);
    platform.dispatchRuntimeEvent("peer", nlohmann::json{{"n", 2}});
    EXPECT_EQ(log, (std::vector<std::string>{"peer {\"n\":1}"}));

    // A listener removed while its event is dispatched twice over, one dispatch inside the other, is
    // skipped by both and let go once both have ended.
    log.clear();
    pf::ListenerId inner = 0;
    int depth = 0;
    platform.addRuntimeListener("nested", [&](const nlohmann::json&) {
        log.push_back("outer " + std::to_string(depth));
        if (depth++ == 0) {
            platform.dispatchRuntimeEvent("nested", nlohmann::json{});
            platform.removeRuntimeListener(inner);
        }
    });
    inner = platform.addRuntimeListener("nested", [&](const nlohmann::json&) { log.push_back("inner"); });
    platform.dispatchRuntimeEvent("nested", nlohmann::json{});
    depth = 0;
    platform.dispatchRuntimeEvent("nested", nlohmann::json{});
    EXPECT_EQ(log, (std::vector<std::string>{"outer 0", "outer 1", "inner", "outer 0", "outer 1"}));

    std::vector<std::string> system;
    platform.addSystemListener([&](const pf::SystemEvent& e) { system.push_back(e.type); });
    platform.dispatchSystemEvent(pf::SystemEvent{"applicationResume"});
    EXPECT_EQ(system, (std::vector<std::string>{"applicationResume"}));

    int later = 0;
    platform.addKeyListener([](const pf::KeyEvent& e) { return e.keyName == "back" && e.phase == "up"; });
    platform.addKeyListener([&](const pf::KeyEvent&) { return ++later > 0; });
    EXPECT_TRUE(platform.dispatchKeyEvent(pf::KeyEvent{"up", "back"}));
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(platform.dispatchKeyEvent(pf::KeyEvent{"down", "back"}));
    EXPECT_EQ(later, 1);
}

// Which file an image is drawn from, by screen size.
TEST(PlatformImages, TwinFileByScreen) {
    struct Case {
        int w, h;
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {480, 320, "GUI - Fault.png", "GUI - Fault.png"},
        {720, 540, "GUI - Fault.png", "GUI - Fault.png"},       // 1.5 across: below 1.6
        {768, 512, "GUI - Fault.png", "GUI - Fault (960x640).png"},  // exactly 1.6
        {960, 640, "GUI - Fault.png", "GUI - Fault (960x640).png"},
        {1136, 640, "GUI - Fault.png", "GUI - Fault (960x640).png"},
        {1024, 480, "GUI - Fault.png", "GUI - Fault.png"},      // 1.5 down: the smaller axis counts
        {960, 640, "speedbar_mask", "speedbar_mask"},
    };
    for (const Case& c : cases) {
        HeadlessBackend b(pf::HeadlessOptions{.screenWidth = c.w, .screenHeight = c.h});
        EXPECT_EQ(b.platform().imageFileFor(c.file), c.expected) << c.w << "x" << c.h << " " << c.file;
    }
}

// Where an asset file is found: assets/ under the data folder first, then the generated set, and the assets/
// path when neither holds it (so a missing file stays missing where a player would put it).
TEST(PlatformImages, AssetIsFoundInAssetsFirstThenInTheGeneratedSet) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("quorvella-assets-" + std::to_string(::getpid()));
    fs::create_directories(root / "data" / "assets");
    fs::create_directories(root / "artwork");
    for (const fs::path& f : {root / "data/assets/both.png", root / "artwork/both.png", root / "data/assets/own.png",
                              root / "artwork/generated.wav"}) {
        std::ofstream(f) << "x";
    }
    fs::create_directories(root / "artwork" / "folder.png");
    struct Case {
        const char* file;
        std::vector<fs::path> artwork;
        fs::path expected;
    };
    const Case cases[] = {
        {"both.png", {root / "artwork"}, root / "data/assets/both.png"},
        {"own.png", {root / "artwork"}, root / "data/assets/own.png"},
        {"generated.wav", {root / "artwork"}, root / "artwork/generated.wav"},
        {"folder.png", {root / "artwork"}, root / "data/assets/folder.png"},   // a folder is no file
        {"neither.png", {root / "artwork"}, root / "data/assets/neither.png"},
        {"generated.wav", {}, root / "data/assets/generated.wav"},          // no generated set
    };
    for (const Case& c : cases) {
        HeadlessBackend b(pf::HeadlessOptions{.dataDirs = {root / "data"}, .artworkDirs = c.artwork});
        EXPECT_EQ(b.platform().assetPath(c.file), c.expected) << c.file;
    }
    fs::remove_all(root);
}

// Stretched screen metrics.
TEST(PlatformImages, StretchedMetrics) {
    const auto m = pf::ScreenMetrics::stretched(1136, 640);
    EXPECT_DOUBLE_EQ(m.xContentScale, 480.0 / 1136);
    EXPECT_DOUBLE_EQ(m.yContentScale, 0.5);
    EXPECT_EQ(m.screenOriginX, 0);
    EXPECT_EQ(m.screenOriginY, 0);
    EXPECT_EQ(m.contentWidth, 480);
    EXPECT_EQ(m.contentHeight, 320);
    EXPECT_EQ(m.pixelWidth, 1136);
}

}  // namespace

namespace {

// A listener that throws leaves the platform able to run the next frame.
TEST(PlatformRobustness, FrameAfterAThrowingListener) {
    pf::HeadlessBackend backend;
    int frames = 0;
    bool thrown = false;
    backend.platform().addEnterFrameListener([&](const pf::FrameEvent&) {
        ++frames;
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("listener failed");
        }
    });
    EXPECT_THROW(backend.frames(1), std::runtime_error);
    backend.frames(1);
    EXPECT_EQ(frames, 2);
}

// Callbacks whose captured objects call back into the platform as they are let go are safe,
// also when the platform itself goes.
TEST(PlatformRobustness, CallbacksThatCallBackWhenDestroyed) {
    struct CallsBack {
        pf::Platform* platform;
        pf::ListenerId other;
        ~CallsBack() {
            platform->cancelTimer(other);
            platform->removeEnterFrameListener(other);
            platform->cancelTween(other);
        }
    };
    auto backend = std::make_unique<pf::HeadlessBackend>();
    pf::Platform& platform = backend->platform();
    const auto other = platform.addTimer(1000, [](const pf::TimerEvent&) {});
    auto holder = std::make_shared<CallsBack>(CallsBack{&platform, other});
    const auto timer = platform.addTimer(10, [holder](const pf::TimerEvent&) {});
    platform.addEnterFrameListener([holder](const pf::FrameEvent&) {});
    auto r = platform.newRect(10, 10);
    platform.stage().insert(r);
    r->addTouchListener([holder](pf::TouchEvent&) { return false; });
    platform.addTween(r, pf::TweenTarget{.time = 100, .x = 1.0}, [holder] {});
    holder.reset();
    platform.cancelTimer(timer);
    backend.reset();
}

// Data is looked up folder by folder, file by file: the first folder that holds a file gives it, and a file
// that none holds is named in the first folder. The default folders begin beside the running program.
TEST(DataFolders, FirstFolderHoldingAFileGivesIt) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "quorvella-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path first = root / "first";
    const fs::path second = root / "second";
    fs::create_directories(first / "assets");
    fs::create_directories(second / "assets");
    std::ofstream(first / "assets/both.png") << "1";
    std::ofstream(second / "assets/both.png") << "2";
    std::ofstream(second / "assets/later.png") << "2";
    const std::vector<fs::path> dirs = {first, second};
    EXPECT_EQ(pf::findDataFile(dirs, "assets/both.png"), first / "assets/both.png");
    EXPECT_EQ(pf::findDataFile(dirs, "assets/later.png"), second / "assets/later.png");
    EXPECT_EQ(pf::findDataFile(dirs, "assets/none.png"), first / "assets/none.png");

    pf::HeadlessBackend backend(pf::HeadlessOptions{.dataDirs = dirs});
    EXPECT_EQ(backend.platform().assetPath("later.png"), second / "assets/later.png");
    fs::remove_all(root);

    const std::vector<fs::path> defaults = pf::defaultDataDirs();
    ASSERT_EQ(defaults.size(), 3u);
    EXPECT_EQ(defaults[0], fs::read_symlink("/proc/self/exe").parent_path());
    EXPECT_EQ(defaults[1], (defaults[0] / "../share/quorvella").lexically_normal());
    EXPECT_EQ(defaults[2], fs::path(QUORVELLA_DATA_DIR));
    EXPECT_EQ(pf::defaultArtworkDirs(),
              (std::vector<fs::path>{defaults[0] / "artwork", defaults[1] / "artwork", QUORVELLA_ARTWORK_DIR}));
}

}  // namespace
