#pragma once
// The screen as start-up's screen correction sees it, and the rule that picks an image's dense twin.

#include <string>

#include "platform/affine.h"

namespace pf {

// Screen pixels per logical point from which images use their " (960x640)" twin.
constexpr double kImageTwinThreshold = 1.6;

// What the screen is, as start-up's screen correction sees it.
struct ScreenMetrics {
    double contentWidth = 480;
    double contentHeight = 320;
    double xContentScale = 1;  // logical points per screen pixel, horizontally
    double yContentScale = 1;
    double screenOriginX = 0;  // logical x of the screen's left edge (0 when stretched)
    double screenOriginY = 0;
    int pixelWidth = 480;
    int pixelHeight = 320;

    // Stretch mode: the 480 by 320 content area fills a screen of w by h pixels, each axis on its own.
    static ScreenMetrics stretched(int pixelWidth, int pixelHeight);

    // From content points to the pixels of a window of w by h pixels that shows this screen as a device
    // of its shape would: one scale on both axes, the content area centred in what the screen shows (the
    // area and, on a screen wider or taller than 3:2, the margins beside or above and below it), all of
    // that fitted into the window. A window of the screen's own shape is filled; one resized to another
    // shape shows bars beside or above it.
    Affine toWindow(double windowWidth, double windowHeight) const;

    // Screen pixels per logical point that the image twin rule uses (the smaller axis).
    double imagePixelsPerPoint() const;
    // The file an image of this name is drawn from: its " (960x640)" twin (before ".png") on dense screens.
    std::string imageFileFor(const std::string& file) const;
};

}  // namespace pf
