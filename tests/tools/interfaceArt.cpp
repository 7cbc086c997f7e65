// Generated interface pictures as the screens lay them over each other: what lies on top must leave what
// is below readable.

#include <gtest/gtest.h>

#include "artwork.h"

namespace {

using namespace artwork_test;

// A frame's colour rectangle and its pixels, cut from its sheet image.
struct Frame {
    Rect colour{};
    Rect box{};
    Pixels pixels;  // the texture rectangle's pixels only
};

// A frame of a scenery sheet by its name.
Frame frameOf(const std::string& sheet, const std::string& name) {
    const SheetData data = readSheet(fs::path(QUORVELLA_SOURCE_DIR) / "sheets/scenery" / (sheet + ".json"));
    const Pixels image = loadPixels(artworkDir() / (sheet + ".png"));
    Frame out;
    for (std::size_t i = 0; i < data.names.size(); ++i) {
        if (data.names[i] != name) continue;
        const Rect& t = data.textures[i];
        out.colour = data.colours[i];
        out.box = data.boxes[i];
        out.pixels.width = t.w;
        out.pixels.height = t.h;
        for (int y = 0; y < t.h; ++y) {
            for (int x = 0; x < t.w; ++x) out.pixels.argb.push_back(image.at(t.x + x, t.y + y));
        }
        return out;
    }
    ADD_FAILURE() << "no frame " << name << " in " << sheet;
    return out;
}

// The selection screen lays the locked border over the "Coming soon" picture, both centred on the ninth
// tile: at either resolution, nothing of the picture reaches the border's outer edge.
TEST(InterfaceArtTest, TheComingSoonTileStaysInsideTheLockedBorder) {
    for (bool twin : {false, true}) {
        const std::string suffix = twin ? kTwinSuffix : "";
        const Frame border = frameOf("levelmenu" + suffix, "GUI - Selection Screen - Icon Border (Locked)" + suffix + ".png");
        const Pixels tile = loadPixels(artworkDir() / ("GUI - Selection Screen - Coming Soon (Back)" + suffix + ".png"));
        ASSERT_GT(tile.width, 0);
        // The border's box and the picture share their centre; the border's frame is its colour rectangle.
        const double dx = (tile.width - border.box.w) / 2.0, dy = (tile.height - border.box.h) / 2.0;
        const double left = border.colour.x + dx, right = border.colour.x + border.colour.w + dx;
        const double top = border.colour.y + dy, bottom = border.colour.y + border.colour.h + dy;
        int outside = 0;
        for (int y = 0; y < tile.height; ++y) {
            for (int x = 0; x < tile.width; ++x) {
                if (Pixels::alpha(tile.at(x, y)) == 0) continue;
                if (x < left + 2 || x + 1 > right - 2 || y < top + 2 || y + 1 > bottom - 2) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << (twin ? "twin" : "standard");
    }
}

// The brightness of a pixel laid over black, 0 to 255.
int brightness(std::uint32_t p) {
    const int a = Pixels::alpha(p);
    const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    return (r * 30 + g * 59 + b * 11) / 100 * a / 255;
}

// The long jump and the javelin lay the locked bar over the speedometer at (240, 46) and the clock
// backdrop over it at (240, 28): the bar's two ends, which the backdrop leaves uncovered, each carry the
// word in strong contrast (bright letters, dark outline, on an opaque bar).
TEST(InterfaceArtTest, TheLockedBarReadsBesideTheClockBackdrop) {
    for (bool twin : {false, true}) {
        const std::string suffix = twin ? kTwinSuffix : "";
        const double scale = twin ? 2 : 1;
        const Frame bar = frameOf("ingame_gui" + suffix, "GUI - Speed - Bar (Locked)" + suffix + ".png");
        const Frame backdrop = frameOf("ingame_gui" + suffix, "GUI - Timer - Art (Small Shadow Bottom)" + suffix + ".png");
        // Content x of the bar's pixel column, and the backdrop's covered span in content points.
        auto contentX = [&](int x) { return 240 + (bar.colour.x + x + 0.5 - bar.box.w / 2.0) / scale; };
        const double coverLeft = 240 + (backdrop.colour.x - backdrop.box.w / 2.0) / scale;
        const double coverRight = 240 + (backdrop.colour.x + backdrop.colour.w - backdrop.box.w / 2.0) / scale;
        for (int side = 0; side < 2; ++side) {
            int bright = 0, dark = 0, opaque = 0, count = 0;
            for (int y = 0; y < bar.pixels.height; ++y) {
                for (int x = 0; x < bar.pixels.width; ++x) {
                    const double cx = contentX(x);
                    if (side == 0 ? cx >= coverLeft : cx <= coverRight) continue;
                    const std::uint32_t p = bar.pixels.at(x, y);
                    ++count;
                    opaque += Pixels::alpha(p) > 230;
                    bright += brightness(p) > 190;
                    dark += brightness(p) < 60 && Pixels::alpha(p) > 230;
                }
            }
            const std::string where = std::string(side == 0 ? "left end" : "right end") + (twin ? ", twin" : "");
            ASSERT_GT(count, 0) << where;
            EXPECT_GT(opaque, count * 7 / 10) << where;
            EXPECT_GT(bright, count / 20) << where;
            EXPECT_GT(dark, count / 20) << where;
        }
    }
}

}  // namespace
