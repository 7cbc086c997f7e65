// What one touch costs to dispatch when many objects without listeners lie under one listening button:
// 100, 1,000 and 10,000 plain images, a touch on the button and a touch beside it.

#include <chrono>
#include <cstdio>

#include "platform/headless/headless.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetUs = 1000000.0 / 30.0;
constexpr int kTouchesPerFrame = 200;
constexpr int kFrames = 50;

// Microseconds of kFrames frames that each deliver `touches` touches at (x, y).
double framesWithTouches(pf::HeadlessBackend& backend, int touches, double x, double y) {
    const auto run = [&backend, touches, x, y](int frames) {
        for (int f = 0; f < frames; ++f) {
            const double due = backend.time() + 1;
            for (int i = 0; i < touches; ++i) backend.touch(due, pf::TouchPhase::Began, x, y, i);
            backend.frames(1);
        }
    };
    run(5);
    const auto start = Clock::now();
    run(kFrames);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Microseconds per touch at (x, y): frames full of touches less the same frames without any.
double microsecondsPerTouch(pf::HeadlessBackend& backend, double x, double y) {
    const double idle = framesWithTouches(backend, 0, x, y);
    const double busy = framesWithTouches(backend, kTouchesPerFrame, x, y);
    return (busy - idle) / (kFrames * kTouchesPerFrame);
}

// Lays `images` plain images over the stage, a button on top, and prints the cost of one touch.
void measure(int images) {
    pf::HeadlessBackend backend;
    pf::Platform& platform = backend.platform();
    auto scene = platform.newGroup();
    platform.stage().insert(scene);
    for (int i = 0; i < images; ++i) {
        auto image = platform.newImage("Game - Back02 (01-Day).png", 40, 40);
        image->x = 20 + (i * 37) % 440;
        image->y = 20 + (i * 53) % 280;
        scene->insert(image);
    }
    long heard = 0;
    auto button = platform.newRect(80, 40);
    button->x = 60;
    button->y = 30;
    button->addTouchListener([&heard](pf::TouchEvent&) {
        ++heard;
        return true;
    });
    platform.stage().insert(button);
    const double onButton = microsecondsPerTouch(backend, 60, 30);
    const double beside = microsecondsPerTouch(backend, 300, 200);
    std::printf("touchDispatch: %6d plain images: %8.3f us a touch on the button, %8.3f us beside it "
                "(%.4f %% of the 33.3 ms frame)\n",
                images, onButton, beside, 100 * beside / kBudgetUs);
    if (heard == 0) std::printf("touchDispatch: unexpected: the button heard nothing\n");
}

}  // namespace

// Prints the figures for 100, 1,000 and 10,000 images.
int main() {
    for (int images : {100, 1000, 10000}) measure(images);
    return 0;
}
