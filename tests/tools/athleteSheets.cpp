// The athlete as the generated sheets draw him: one size of figure in every animation, so that a sprite
// switching from one sheet to another in place shows the same man standing on the same row.

#include <gtest/gtest.h>

#include "artwork.h"

namespace {

using namespace artwork_test;

// Where a frame's figure is drawn, in its box's pixels: its top and bottom rows and the colour rectangle.
struct Drawn {
    int top = 0;
    int bottom = -1;  // the lowest row with a visible pixel
    Rect colour{};
    int height() const { return bottom - top + 1; }
};

// The rows a frame's visible pixels span, read from the sheet image at the frame's texture rectangle.
Drawn drawnFrame(const std::string& sheet, const std::string& frame) {
    const SheetData data = readSheet(fs::path(QUORVELLA_SOURCE_DIR) / "sheets/athlete" / (sheet + ".json"));
    const Pixels image = loadPixels(artworkDir() / (sheet + ".png"));
    Drawn out;
    for (std::size_t i = 0; i < data.names.size(); ++i) {
        if (data.names[i] != frame) continue;
        const Rect& t = data.textures[i];
        out.colour = data.colours[i];
        out.top = t.h;
        for (int y = 0; y < t.h; ++y) {
            for (int x = 0; x < t.w; ++x) {
                if (Pixels::alpha(image.at(t.x + x, t.y + y)) < 128) continue;
                out.top = std::min(out.top, y);
                out.bottom = std::max(out.bottom, y);
            }
        }
        out.top += out.colour.y;
        out.bottom += out.colour.y;
        return out;
    }
    ADD_FAILURE() << "no frame " << frame << " in " << sheet;
    return out;
}

// A frame of a sheet, by the sheet's name and the frame's name without its resolution.
struct FrameOf {
    std::string sheet;
    std::string frame;
};

// The sheet and frame names at a resolution: the twin's carry " (960x640)" before ".json" and ".png".
FrameOf at(const FrameOf& f, bool twin) {
    if (!twin) return f;
    return {f.sheet + kTwinSuffix, f.frame.substr(0, f.frame.size() - 4) + kTwinSuffix + ".png"};
}

// A running or standing pose that two sheets share: the one that hands the sprite over and the running
// sheet (or the crouch's first, standing frame).
struct SharedPose {
    const char* what;
    FrameOf frame;
    FrameOf same;
};

// The figure in the standing and running frames of every athlete sheet has the height it has in the running
// sheet (or the start's standing frame), in every Theme and at both resolutions, and stands on the bottom
// row of its frame, as the running figure does on row 140 (280). A figure fitted to each frame's box fails:
// the frames' boxes differ in height from sheet to sheet and from Theme to Theme.
TEST(AthleteSheetsTest, StandingAndRunningFiguresHaveOneHeightInEverySheet) {
    for (int theme = 0; theme < 3; ++theme) {
        const std::string t = kThemes[theme];
        const std::vector<SharedPose> cases = {
            {"the long jump's first stride", {"longjump_" + t, "Char - Long-Jumping " + t + " - Anim01.png"},
             {"run_anim " + t, "Char - Running " + t + " - Anim02.png"}},
            {"the long jump's second stride", {"longjump_" + t, "Char - Long-Jumping " + t + " - Anim02.png"},
             {"run_anim " + t, "Char - Running " + t + " - Anim04.png"}},
            {"the push-off's last stride", {"ready_set_anim " + t, "Char - Run - 03-Go " + t + " - Anim04.png"},
             {"run_anim " + t, "Char - Running " + t + " - Anim12.png"}},
            {"the hurdler's landing", {"hurdles_jumping", "Char - Jumping Hurdle " + t + " - Anim07.png"},
             {"run_anim " + t, "Char - Running " + t + " - Anim10.png"}},
            {"the fall's first stride", {"hurdles_crashing", "Char - Falling Hurdle " + t + " - Anim01.png"},
             {"run_anim " + t, "Char - Running " + t + " - Anim03.png"}},
            {"the swimmer on the block", {"swim_ready" + t, "Char - Swim - Diving " + t + " - Anim01.png"},
             {"ready_set_anim " + t, "Char - Run - 01-On Your Mark " + t + " - Anim01.png"}},
            {"the Day runner", {"run_anim " + t, "Char - Running " + t + " - Anim01.png"},
             {"run_anim (01-Day)", "Char - Running (01-Day) - Anim01.png"}},
            {"the Day runner's long stride", {"run_anim " + t, "Char - Running " + t + " - Anim07.png"},
             {"run_anim (01-Day)", "Char - Running (01-Day) - Anim07.png"}},
        };
        for (const SharedPose& c : cases) {
            for (bool twin : {false, true}) {
                const Drawn drawn = drawnFrame(at(c.frame, twin).sheet, at(c.frame, twin).frame);
                const Drawn same = drawnFrame(at(c.same, twin).sheet, at(c.same, twin).frame);
                const std::string where = std::string(c.what) + ", " + t + (twin ? " twin" : "");
                EXPECT_NEAR(drawn.height(), same.height(), twin ? 2 : 1) << where;
                EXPECT_GT(drawn.height(), twin ? 160 : 80) << where;
                EXPECT_GE(drawn.bottom, drawn.colour.y + drawn.colour.h - (twin ? 3 : 2)) << where;
                EXPECT_GE(same.bottom, same.colour.y + same.colour.h - (twin ? 3 : 2)) << where;
            }
        }
    }
}

}  // namespace
