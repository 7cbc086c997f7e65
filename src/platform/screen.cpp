/*
 * Derives a screen's content scales from its pixel size, and from these the fit into a window and
 * the choice between an image and its dense twin.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/imageTwin.h"

namespace pf {

ScreenMetrics ScreenMetrics::stretched(int pixelWidth, int pixelHeight) {
    ScreenMetrics m;
    m.pixelWidth = pixelWidth > 0 ? pixelWidth : 480;
    m.pixelHeight = pixelHeight > 0 ? pixelHeight : 320;
    m.xContentScale = m.contentWidth / m.pixelWidth;
    m.yContentScale = m.contentHeight / m.pixelHeight;
    m.screenOriginX = 0;
    m.screenOriginY = 0;
    return m;
}

Affine ScreenMetrics::toWindow(double windowWidth, double windowHeight) const {
    // On 1136 by 640 pixels the smaller ratio, 2, wins, so 568 by 320 points are shown; in a
    // window of that same size the scale is 2 and the content starts at x = (1136 - 960) / 2 = 88.
    const double screenScale = std::min(pixelWidth / contentWidth, pixelHeight / contentHeight);
    const double shownWidth = pixelWidth / screenScale;
    const double shownHeight = pixelHeight / screenScale;
    const double width = std::max(1.0, windowWidth);
    const double height = std::max(1.0, windowHeight);
    const double scale = std::min(width / shownWidth, height / shownHeight);
    return Affine{scale, 0, 0, scale, (width - contentWidth * scale) / 2, (height - contentHeight * scale) / 2};
}

double ScreenMetrics::imagePixelsPerPoint() const { return std::min(1.0 / xContentScale, 1.0 / yContentScale); }

std::string ScreenMetrics::imageFileFor(const std::string& file) const {
    const std::string png = ".png";
    // At 960 by 640 both content scales are 0.5, which gives 2 pixels per point and so the twin.
    if (imagePixelsPerPoint() < kImageTwinThreshold) return file;
    if (file.size() < png.size() || file.compare(file.size() - png.size(), png.size(), png) != 0) return file;
    return file.substr(0, file.size() - png.size()) + kImageTwinSuffix + png;
}

}  // namespace pf
