// Cost of headless frames under load, of building and tearing down a scene-sized group, and of removing
// the children of a group one by one.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "platform/headless/headless.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetUs = 1000000.0 / 30.0;

// Microseconds elapsed since a start point.
double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// An eight-frame sheet of 100 by 150 boxes, like an athlete sheet.
std::shared_ptr<pf::ImageSheet> athleteSheet(pf::Platform& platform) {
    std::vector<pf::Frame> frames(8, pf::Frame{.spriteColorRect = {0, 0, 100, 150},
                                               .textureRect = {0, 0, 100, 150},
                                               .spriteSourceSize = {100, 150}});
    return platform.newImageSheet("run_anim (01-Day).png", std::move(frames));
}

// Prints the figures of one measurement.
void report(const char* what, double microseconds) {
    std::printf("%-58s %10.2f us  %7.3f %% of the 33.3 ms frame\n", what, microseconds,
                100.0 * microseconds / kBudgetUs);
}

// One frame with 500 endlessly playing sprites (a new frame each step) and 100 running tweens.
double frameWithSpritesAndTweens() {
    pf::HeadlessBackend backend;
    pf::Platform& platform = backend.platform();
    auto sheet = athleteSheet(platform);
    auto layer = platform.newGroup();
    platform.stage().insert(layer);
    long events = 0;
    for (int i = 0; i < 500; ++i) {
        auto sprite = platform.newSprite(sheet, pf::Sequence{.count = 8, .loopCount = 0});
        sprite->x = i % 480;
        sprite->y = i % 320;
        sprite->addSpriteListener([&events](const pf::SpriteEvent&) { ++events; });
        layer->insert(sprite);
        sprite->play();
    }
    for (int i = 0; i < 100; ++i) {
        auto box = platform.newRect(10, 10);
        layer->insert(box);
        platform.addTween(box, pf::TweenTarget{.time = 3600000, .x = 480.0, .alpha = 0.0});
    }
    backend.frames(30);
    const int frames = 3000;
    const auto start = Clock::now();
    backend.frames(frames);
    const double perFrame = microsecondsSince(start) / frames;
    if (events < 500L * frames) std::printf("unexpected: only %ld sprite events\n", events);
    return perFrame;
}

// Builds a scene-like group of 200 objects on the stage, runs one frame, and removes it.
double sceneBuildAndTeardown() {
    pf::HeadlessBackend backend;
    pf::Platform& platform = backend.platform();
    auto sheet = athleteSheet(platform);
    const int scenes = 2000;
    const auto start = Clock::now();
    for (int s = 0; s < scenes; ++s) {
        auto root = platform.newGroup();
        for (int layerIndex = 0; layerIndex < 4; ++layerIndex) {
            auto layer = platform.newGroup();
            root->insert(layer);
            for (int i = 0; i < 49; ++i) {
                pf::DisplayPtr object;
                switch (i % 4) {
                    case 0: object = platform.newImage("Game - Back02 (01-Day).png", 480, 260); break;
                    case 1: object = platform.newRect(80, 120); break;
                    case 2: object = platform.newText("09.87", "visitor1", 18, 0); break;
                    default: object = platform.newSprite(sheet, pf::Sequence{.count = 8}); break;
                }
                object->x = i * 10;
                object->y = layerIndex * 40;
                if (i % 7 == 0) object->addTouchListener([](pf::TouchEvent&) { return true; });
                layer->insert(object);
            }
        }
        platform.stage().insert(root);
        backend.frames(1);
        root->removeSelf();
    }
    return microsecondsSince(start) / scenes;
}

// How the children of a group are taken out: from the top down or the bottom up by position, or in a
// shuffled order by their handles.
enum class RemovalOrder { TopFirst, BottomFirst, Shuffled };

// Microseconds per removal when every one of `count` images is removed from its group one by one.
double removeOneByOne(int count, RemovalOrder order) {
    pf::HeadlessBackend backend;
    pf::Platform& platform = backend.platform();
    auto group = platform.newGroup();
    platform.stage().insert(group);
    std::vector<pf::DisplayPtr> handles;
    for (int i = 0; i < count; ++i) {
        auto image = platform.newImage("Game - Back02 (01-Day).png", 10, 10);
        group->insert(image);
        handles.push_back(image);
    }
    if (order == RemovalOrder::Shuffled) std::shuffle(handles.begin(), handles.end(), std::mt19937(7));
    const auto start = Clock::now();
    if (order == RemovalOrder::TopFirst) {
        for (int i = group->numChildren() - 1; i >= 0; --i) group->child(i)->removeSelf();
    } else if (order == RemovalOrder::BottomFirst) {
        while (group->numChildren() > 0) group->child(0)->removeSelf();
    } else {
        for (const auto& handle : handles) handle->removeSelf();
    }
    const double us = microsecondsSince(start);
    if (group->numChildren() != 0) std::printf("unexpected: %d children left\n", group->numChildren());
    return us / count;
}

}  // namespace

// Prints the figures.
int main() {
    report("headless frame, 500 playing sprites + 100 tweens", frameWithSpritesAndTweens());
    report("build, one frame, tear down a 200-object scene group", sceneBuildAndTeardown());
    for (int count : {1000, 10000, 100000}) {
        char what[96];
        std::snprintf(what, sizeof what, "remove one child of %d, top first", count);
        report(what, removeOneByOne(count, RemovalOrder::TopFirst));
        std::snprintf(what, sizeof what, "remove one child of %d, bottom first", count);
        report(what, removeOneByOne(count, RemovalOrder::BottomFirst));
        std::snprintf(what, sizeof what, "remove one child of %d, shuffled, by handle", count);
        report(what, removeOneByOne(count, RemovalOrder::Shuffled));
    }
    return 0;
}
