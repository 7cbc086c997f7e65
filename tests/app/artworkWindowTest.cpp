// The generated artwork as a player sees it: window screenshots (offscreen video driver) of the 100 m's start
// lights and race clock, the selection screen's tiles and a Back button, checked by their pixels.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "tools/artwork.h"
#include "windowGame.h"

namespace {

namespace fs = std::filesystem;
using artwork_test::Pixels;

// The mean colour of a rectangle of content points in a screenshot.
struct Mean {
    double r = 0, g = 0, b = 0;
};

class ArtworkWindowTest : public window_game::WindowGame<::testing::Test> {
protected:
    // Opens the window on the given artwork folder and starts the game; false when there is no video.
    bool open(const fs::path& artwork = QUORVELLA_ARTWORK_DIR) {
        pf::SdlOptions options;
        options.artworkDirs = {artwork};
        std::string error;
        if (!openWindow(options, "intro", error)) return false;
        runUntil(100);
        return true;
    }

    double now() const { return k * 1000.0 / 30.0; }
    // Runs the window's frames up to a game time.
    void runUntil(double t) {
        while (now() <= t) backend->frame(k++);
    }
    // Enters a scene at once.
    void enter(const std::string& scene) {
        game->sceneManager.changeScene(scene);
        runUntil(now() + 100);
    }
    // A tap in content points a little after now.
    void tap(double x, double y) {
        backend->scriptTouches({{now() + 10, pf::TouchPhase::Began, x, y, 0}, {now() + 50, pf::TouchPhase::Ended, x, y, 0}});
        runUntil(now() + 100);
    }
    // What the window shows now.
    Pixels shot() {
        const fs::path file = docs / "shot.png";
        EXPECT_TRUE(backend->saveScreenshot(file));
        return artwork_test::loadPixels(file);
    }

    // Calls `each` with the colour of every pixel of a rectangle of content points.
    static void area(const Pixels& p, double x0, double y0, double x1, double y1,
                     const std::function<void(int, int, int)>& each) {
        const double sx = p.width / 480.0, sy = p.height / 320.0;
        for (int y = static_cast<int>(y0 * sy); y < static_cast<int>(y1 * sy); ++y) {
            for (int x = static_cast<int>(x0 * sx); x < static_cast<int>(x1 * sx); ++x) {
                std::uint32_t c = p.at(x, y);
                each((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
            }
        }
    }
    static Mean meanOf(const Pixels& p, double x0, double y0, double x1, double y1) {
        Mean m;
        int n = 0;
        area(p, x0, y0, x1, y1, [&](int r, int g, int b) {
            m.r += r;
            m.g += g;
            m.b += b;
            ++n;
        });
        if (n) m = Mean{m.r / n, m.g / n, m.b / n};
        return m;
    }
    // The share of a rectangle's pixels that are strongly coloured (not grey, white or black).
    static double colourful(const Pixels& p, double x0, double y0, double x1, double y1) {
        int n = 0, hits = 0;
        area(p, x0, y0, x1, y1, [&](int r, int g, int b) {
            ++n;
            hits += std::max({r, g, b}) - std::min({r, g, b}) > 60;
        });
        return n ? double(hits) / n : 0;
    }
    // The share of a rectangle's pixels that differ between two screenshots.
    static double differing(const Pixels& a, const Pixels& b, double x0, double y0, double x1, double y1,
                            double dx = 0, double dy = 0) {
        const double sx = a.width / 480.0, sy = a.height / 320.0;
        int n = 0, hits = 0;
        for (int y = static_cast<int>(y0 * sy); y < static_cast<int>(y1 * sy); ++y) {
            for (int x = static_cast<int>(x0 * sx); x < static_cast<int>(x1 * sx); ++x) {
                std::uint32_t p = a.at(x, y), q = b.at(x + static_cast<int>(dx * sx), y + static_cast<int>(dy * sy));
                int d = 0;
                for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((p >> s) & 0xff) - int((q >> s) & 0xff)));
                ++n;
                hits += d > 40;
            }
        }
        return n ? double(hits) / n : 0;
    }

    // The number of the start light's frame on the stage, 0 when no light shows.
    int startLightFrame() const { return lightFrame(backend->platform().stage()); }
    static int lightFrame(const pf::DisplayObject& o) {
        if (o.isRemoved() || !o.isVisible) return 0;
        if (o.kind() == pf::DisplayKind::Sprite) {
            const auto& s = static_cast<const pf::Sprite&>(o);
            const pf::Frame* f = s.currentFrame();
            if (f && s.sheet().file.starts_with("startsignals")) return std::stoi(f->name.substr(f->name.find("Anim") + 4, 2));
        }
        if (o.kind() == pf::DisplayKind::Group) {
            for (const auto& child : static_cast<const pf::Group&>(o).children()) {
                if (int n = lightFrame(*child)) return n;
            }
        }
        return 0;
    }
};

// Red while the red light shows, orange during the orange light, green once "go" has sounded.
TEST_F(ArtworkWindowTest, StartLightsShowRedThenOrangeThenGreenLamps) {
    if (!open()) GTEST_SKIP() << "no video";
    enter("hundredMeters");
    tap(240, 160);
    runUntil(now() + 400);  // the how-to overlay has faded
    bool seen[3] = {false, false, false};
    for (double until = now() + 6000; now() < until && !(seen[0] && seen[1] && seen[2]);) {
        runUntil(now() + 1);
        const int frame = startLightFrame();
        const int colour = frame == 0 ? -1 : frame <= 2 ? 0 : frame <= 4 ? 1 : 2;
        if (colour < 0 || seen[colour]) continue;
        seen[colour] = true;
        const Mean m = meanOf(shot(), 200, 14, 280, 42);
        if (colour == 0) {
            EXPECT_GT(m.r, 1.8 * m.g) << "red light " << m.r << "," << m.g << "," << m.b;
            EXPECT_GT(m.r, 1.8 * m.b) << "red light";
        } else if (colour == 1) {
            EXPECT_GT(m.r, m.g) << "orange light " << m.r << "," << m.g << "," << m.b;
            EXPECT_GT(m.g, 1.4 * m.b) << "orange light";
            EXPECT_GT(m.g, 0.4 * m.r) << "orange light";
        } else {
            EXPECT_GT(m.g, 1.4 * m.r) << "green light " << m.r << "," << m.g << "," << m.b;
            EXPECT_GT(m.g, 1.4 * m.b) << "green light";
        }
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// Once the clock shows, its digits read differently at two different race times.
TEST_F(ArtworkWindowTest, ClockDigitsDifferBetweenTwoRaceTimes) {
    if (!open()) GTEST_SKIP() << "no video";
    enter("hundredMeters");
    tap(240, 160);
    bool green = false;
    for (double until = now() + 6000; now() < until; runUntil(now() + 1)) {
        if (startLightFrame() >= 5) green = true;
        if (green && startLightFrame() == 0) break;
    }
    ASSERT_TRUE(green && startLightFrame() == 0) << "the green light never came and went";
    runUntil(now() + 200);
    const Pixels first = shot();
    runUntil(now() + 1300);
    const Pixels second = shot();
    EXPECT_GT(differing(first, second, 203, 14, 277, 38), 0.03);
    EXPECT_GT(colourful(first, 203, 14, 277, 38), 0.05) << "the digits are lit";
}

// Each of the eight discipline tiles looks different from every other.
TEST_F(ArtworkWindowTest, TheEightTilesDifferFromOneAnother) {
    if (!open()) GTEST_SKIP() << "no video";
    enter("levelmenuSinglePlayer");
    runUntil(now() + 300);
    const Pixels p = shot();
    auto centre = [](int k) { return std::pair{(k % 3) * 110.0 + 130, (k / 3) * 100.0 + 60}; };
    for (int a = 0; a < 8; ++a) {
        for (int b = a + 1; b < 8; ++b) {
            auto [ax, ay] = centre(a);
            auto [bx, by] = centre(b);
            EXPECT_GT(differing(p, p, ax - 40, ay - 40, ax + 40, ay + 40, bx - ax, by - ay), 0.05)
                << "tiles " << a << " and " << b;
        }
    }
}

// The selection screen's Back button is drawn from its picture, a coloured button, and not as the grey
// outlined box that the same screen shows without the generated set.
TEST_F(ArtworkWindowTest, BackButtonIsItsPictureNotAPlaceholder) {
    if (!open()) GTEST_SKIP() << "no video";
    enter("levelmenuSinglePlayer");
    const Pixels drawn = shot();
    EXPECT_GT(colourful(drawn, 5, 8, 35, 42), 0.4);
    ASSERT_TRUE(open(fs::path()));
    enter("levelmenuSinglePlayer");
    EXPECT_GT(differing(drawn, shot(), 5, 8, 35, 42), 0.5);
}

}  // namespace
