// The Themes' scenery: sky, stands and the wall before them, the track and its field-event tiles, the high
// jump's posts and bar, and the pool. Tiles that repeat side by side match at their left and right edges;
// where a tile only covers part of its rectangle the rest is transparent, so the layers behind show.

#include <algorithm>
#include <cmath>

#include "catalogue.h"
#include "shapes.h"

namespace artgen {

namespace {

// Rows of the sprint track tile (points from its top): the infield's edge, the lane lines.
constexpr double kTrackTop = 118;
constexpr double kLaneLines[] = {128, 148, 170, 196, 228, 258};
// Rows of the field-event runway (the athlete's feet at about 190 to 202).
constexpr double kRunwayTop = 166, kRunwayBottom = 216;
// Rows of the pool tile: its deck, the water line, the lane ropes.
constexpr double kDeckTop = 104, kWaterTop = 150;
constexpr double kRopes[] = {178, 268};

// The tartan of the track, with faint streaks along it.
void tartan(Canvas& c, double top, double bottom, const Palette& p) {
    c.shade(0, top, c.width(), bottom - top, [&p](double, double v) {
        double streak = 0.04 * std::sin(v * 60);
        return darker(p.track, 0.12 - streak + 0.1 * v);
    });
}

// Grass with mown bands across, `bands` to the tile.
void grass(Canvas& c, double top, double bottom, const Palette& p, int bands = 8) {
    c.shade(0, top, c.width(), bottom - top, [&p, bands](double u, double) {
        return static_cast<int>(u * bands) % 2 ? p.grass : p.grassDark;
    });
}

// A white line along the tile.
void lineAcross(Canvas& c, double y, double width, const Palette& p) { c.rect(0, y - width / 2, c.width(), width, p.trackLine); }

// The far kerb: a concrete edge between the infield and the track.
void kerb(Canvas& c, double y, const Palette& p) {
    c.rect(0, y, c.width(), 6, mix(p.wall, kWhite, 0.6));
    c.rect(0, y + 6, c.width(), 2, darker(p.wall, 0.3));
}

// The runway of the field events, grass on both sides.
void runway(Canvas& c, const Palette& p) {
    grass(c, kTrackTop, kRunwayTop, p);
    tartan(c, kRunwayTop, kRunwayBottom, p);
    lineAcross(c, kRunwayTop + 1.5, 3, p);
    lineAcross(c, kRunwayBottom - 1.5, 3, p);
    grass(c, kRunwayBottom, c.height(), p);
}

// A sand pit from x0 to x1, its wooden edge showing where it is open.
void sandPit(Canvas& c, double x0, double x1, bool openLeft, bool openRight) {
    const Color sand = rgb(226, 198, 140), edge = rgb(150, 105, 60);
    double top = kRunwayTop - 6, bottom = kRunwayBottom + 8;
    c.shade(x0, top, x1 - x0, bottom - top, [&sand](double u, double v) {
        return darker(sand, 0.05 * std::sin(u * 40 + v * 7) + 0.08 * v);
    });
    c.rect(x0, top - 3, x1 - x0, 3, edge);
    c.rect(x0, bottom, x1 - x0, 3, edge);
    if (!openLeft) c.rect(x0 - 3, top - 3, 3, bottom - top + 6, edge);
    if (!openRight) c.rect(x1, top - 3, 3, bottom - top + 6, edge);
}

// A white line across the runway leaning with the view, as a start or foul line lies.
void slantedLine(Canvas& c, double x, double top, double bottom, double width, Color color) {
    double lean = (bottom - top) * 0.35;
    c.polygon({{x + lean, top}, {x + lean + width, top}, {x + width, bottom}, {x, bottom}}, color);
}

// Water with a gradient down, faint ripples and a lane line on the bottom.
void water(Canvas& c, double top, double bottom, const Palette& p) {
    c.shade(0, top, c.width(), bottom - top, [&p](double u, double v) {
        double ripple = 0.06 * std::sin(u * 2 * 3.14159265 * 12 + v * 30) * (1 - v);
        return lighter(mix(p.water, p.waterDeep, v), std::max(0.0, ripple));
    });
    c.rect(0, (kRopes[0] + kRopes[1]) / 2 + 22, c.width(), 5, withAlpha(darker(p.waterDeep, 0.4), 0.6));
}

// A lane rope of red and white floats.
void rope(Canvas& c, double y) {
    for (int i = 0; i < 40; ++i) {
        double x = i * c.width() / 40 + c.width() / 80;
        c.circle({x, y}, 4.5, i % 4 < 2 ? kRed : kWhite, Stroke{kInk, 0.8});
    }
}

// Pale tiles of the deck between two rows.
void deck(Canvas& c, double top, double bottom) {
    c.rect(0, top, c.width(), bottom - top, rgb(220, 226, 230));
    for (double x = 0; x < c.width(); x += 24) c.rect(x, top, 1, bottom - top, rgb(180, 188, 196));
    for (double y = top; y < bottom; y += 12) c.rect(0, y, c.width(), 1, rgb(180, 188, 196));
}

// A crowd on tiers: heads in rows of the Theme's colours, spread by a fixed scatter.
void crowdRows(Canvas& c, double top, double bottom, const Palette& p, double step, std::uint32_t seed) {
    const Color shirts[] = {p.crowd, kRed, rgb(60, 110, 210), kGold, kWhite, rgb(60, 170, 90)};
    int row = 0;
    for (double y = top + step / 2; y < bottom; y += step * 0.9, ++row) {
        c.rect(0, y + step * 0.25, c.width(), step * 0.2, darker(p.stand, 0.35));
        int n = static_cast<int>(c.width() / step);
        for (int i = 0; i < n; ++i) {
            std::uint32_t key = seed * 7919u + static_cast<std::uint32_t>(row * 1000 + i);
            if (scatter(key) < 0.18) continue;
            double x = (i + 0.5) * c.width() / n + (row % 2 ? step / 3 : 0);
            if (x > c.width() - step / 2) x -= c.width();
            Color shirt = shirts[static_cast<int>(scatter(key + 1) * 6) % 6];
            c.circle({x, y}, step * 0.32, mix(shirt, p.stand, 0.25));
            c.circle({x, y - step * 0.38}, step * 0.2, mix(p.skin, p.stand, 0.3));
        }
    }
}

}  // namespace

// The sky: a gradient, clouds by day, a low sun in the evening, stars at night.
Painter sky() {
    return [](Canvas& c, const Piece& piece) {
        const Palette& p = palette(piece.theme);
        c.shade(0, 0, c.width(), c.height(), [&p](double, double v) { return mix(p.skyTop, p.skyBottom, v); });
        if (piece.theme == 0) {
            for (double x : {70.0, 260.0, 400.0}) {
                c.circle({x, 16}, 7, withAlpha(kWhite, 0.85));
                c.circle({x + 9, 13}, 9, withAlpha(kWhite, 0.85));
                c.circle({x + 20, 17}, 6, withAlpha(kWhite, 0.85));
            }
        } else if (piece.theme == 1) {
            c.circle({360, 30}, 16, rgb(255, 210, 120), Stroke{withAlpha(rgb(255, 240, 200), 0.5), 3});
        } else {
            for (std::uint32_t i = 0; i < 40; ++i) {
                c.circle({scatter(i) * c.width(), scatter(i + 100) * c.height()}, 0.6 + scatter(i + 200), kWhite);
            }
            c.circle({80, 12}, 7, rgb(240, 240, 220));
        }
    };
}

// The stands behind the track (or the pool's hall): a roof, tiers of spectators and, at night, floodlights.
Painter stands(bool pool) {
    return [pool](Canvas& c, const Piece& piece) {
        const Palette& p = palette(piece.theme);
        const double roof = pool ? 14 : 22;
        if (pool) {
            c.rect(0, 0, c.width(), roof, darker(p.stand, 0.2));
            for (double x = 10; x < c.width(); x += 60) c.rect(x, 3, 40, roof - 6, withAlpha(p.skyBottom, 0.9));
        } else {
            for (double x : {40.0, 280.0}) {
                c.rect(x, 0, 3, roof, darker(p.stand, 0.4));
                c.roundRect(x - 9, 0, 21, 8, 2, piece.theme == 2 ? rgb(255, 250, 220) : kGrey, Stroke{kInk, 0.8});
                if (piece.theme == 2) c.circle({x + 1.5, 4}, 14, withAlpha(rgb(255, 250, 210), 0.25));
            }
        }
        c.rect(0, roof, c.width(), 5, darker(p.stand, 0.45));
        c.rect(0, roof + 5, c.width(), c.height() - roof - 5, p.stand);
        crowdRows(c, roof + 6, c.height() - 2, p, 9, pool ? 5 : 3);
        c.rect(0, c.height() - 3, c.width(), 3, darker(p.stand, 0.4));
    };
}

// The low wall before the stands, in panels, with the infield's grass below it (the pool: its far edge).
Painter wall(bool pool) {
    return [pool](Canvas& c, const Piece& piece) {
        const Palette& p = palette(piece.theme);
        if (pool) {
            c.rect(0, 0, c.width(), c.height(), rgb(200, 210, 220));
            for (double x = 0; x < c.width(); x += 30) {
                c.polygon({{x, 2}, {x + 14, 2}, {x + 7, 12}}, x / 30 == std::floor(x / 60) * 2 ? kRed : kGold);
            }
            c.rect(0, c.height() - 8, c.width(), 8, rgb(160, 175, 190));
            return;
        }
        c.rect(0, 0, c.width(), 24, p.wall);
        for (double x = 0; x < c.width(); x += 60) {
            c.rect(x, 2, 1.5, 20, darker(p.wall, 0.4));
            c.rect(x + 8, 9, 44, 6, withAlpha(lighter(p.wall, 0.35), 0.6));
        }
        c.rect(0, 22, c.width(), 2, darker(p.wall, 0.5));
        grass(c, 24, c.height(), p);
    };
}

// A track tile: the sprint lanes, or the field events' runway with the long jump's board and pit, the
// javelin's throwing line and field, or the high jump's apron and mat.
Painter track(const std::string& kind) {
    return [kind](Canvas& c, const Piece& piece) {
        const Palette& p = palette(piece.theme);
        if (kind.empty()) {
            kerb(c, kTrackTop, p);
            tartan(c, kTrackTop + 8, c.height(), p);
            for (double y : kLaneLines) lineAcross(c, y, 2, p);
            return;
        }
        kerb(c, kTrackTop - 8, p);
        if (kind.starts_with("Javelin")) {
            grass(c, kTrackTop, c.height(), p);
            if (kind == "Javelin01") {
                c.rect(0, kRunwayTop, 40, kRunwayBottom - kRunwayTop, p.track);
                slantedLine(c, 34, kRunwayTop - 4, kRunwayBottom + 4, 6, p.trackLine);
            }
            lineAcross(c, kTrackTop + 16, 2, p);
            lineAcross(c, c.height() - 8, 2, p);
            return;
        }
        runway(c, p);
        if (kind == "Long Jump01") {
            slantedLine(c, 84, kRunwayTop, kRunwayBottom, 8, kWhite);
            sandPit(c, 150, c.width(), false, true);
        } else if (kind == "Long Jump02") {
            sandPit(c, 0, 400, true, false);
        } else if (kind == "HighJump01") {
            c.polygon({{60, kRunwayTop}, {c.width(), kRunwayTop - 30}, {c.width(), kRunwayBottom + 20}, {40, kRunwayBottom}},
                      p.track);
            const Color mat = rgb(40, 90, 200);
            c.polygon({{130, 118}, {330, 118}, {360, 150}, {160, 150}}, lighter(mat, 0.25), Stroke{kInk, 1});
            c.polygon({{160, 150}, {360, 150}, {360, 205}, {160, 205}}, mat, Stroke{kInk, 1});
            c.polygon({{130, 118}, {160, 150}, {160, 205}, {130, 170}}, darker(mat, 0.3), Stroke{kInk, 1});
            c.text("SOFT", {260, 178}, 14, withAlpha(kWhite, 0.8));
        }
    };
}

// The near ground: grass under a white edge line.
Painter ground(bool pool) {
    return [pool](Canvas& c, const Piece& piece) {
        const Palette& p = palette(piece.theme);
        if (pool) {
            c.rect(0, 0, c.width(), c.height(), rgb(210, 218, 224));
            c.rect(0, 0, c.width(), 5, rgb(150, 160, 170));
            for (double x = 0; x < c.width(); x += 24) c.rect(x, 5, 1, c.height() - 5, rgb(175, 185, 195));
            return;
        }
        grass(c, 0, c.height(), p, 6);
        c.rect(0, 0, c.width(), 4, p.trackLine);
    };
}

// The high jump's far post, with the peg the bar rests on.
Painter barSupport() {
    return [](Canvas& c, const Piece&) {
        c.rect(73, 0, 6, c.height(), rgb(230, 230, 235), Stroke{kInk, 1});
        for (double y = 8; y < c.height(); y += 10) c.rect(73, y, 6, 1.5, kRed);
        c.rect(66, 19, 9, 3, rgb(120, 120, 130), Stroke{kInk, 0.6});
    };
}

// The bar, from the near post down on the left to the far peg up on the right, in red and white bands.
Painter bar() {
    return [](Canvas& c, const Piece&) {
        Point a{3, 60}, b{72, 21};
        path(c, {a, b}, 4.5, kWhite, Stroke{kInk, 0.8});
        for (int i = 1; i < 8; i += 2) {
            Point p0{a.x + (b.x - a.x) * i / 8.0, a.y + (b.y - a.y) * i / 8.0};
            Point p1{a.x + (b.x - a.x) * (i + 1) / 8.0, a.y + (b.y - a.y) * (i + 1) / 8.0};
            c.capsule(p0, p1, 2.2, kRed);
        }
    };
}

// The near post, in front of the athlete: a tall upright with a scale and a heavy foot.
Painter frontPost() {
    return [](Canvas& c, const Piece&) {
        c.rect(14, 40, 10, 192, rgb(235, 235, 240), Stroke{kInk, 1});
        for (double y = 50; y < 228; y += 12) c.rect(14, y, 10, 2, kRed);
        c.roundRect(16, 34, 6, 8, 2, rgb(120, 120, 130), Stroke{kInk, 0.8});
        c.roundRect(3, 228, 33, 9, 3, rgb(90, 90, 100), Stroke{kInk, 1});
    };
}

// The pool: its deck, the water and the ropes; the start block and wall at the start, the touch pad at the
// end. Its foreground lays the near water and rope over the swimmer.
Painter pool(int part, bool front) {
    return [part, front](Canvas& c, const Piece& piece) {
        const Palette& p = palette(piece.theme);
        if (front) {
            c.shade(0, 214, c.width(), c.height() - 214, [&p](double u, double v) {
                double crest = 0.5 + 0.5 * std::sin(u * 2 * 3.14159265 * 16 + v * 8);
                return withAlpha(mix(p.water, kWhite, 0.15 * crest), 0.42 + 0.2 * v);
            });
            for (int i = 0; i < 16; ++i) {
                double x = (i + 0.5) * c.width() / 16;
                c.capsule({x - 8, 216}, {x + 8, 216}, 1.2, withAlpha(kWhite, 0.7));
            }
            rope(c, kRopes[1]);
            if (part == 3) c.rect(330, 214, 14, c.height() - 214, withAlpha(rgb(240, 200, 40), 0.8), Stroke{kInk, 1});
            return;
        }
        deck(c, kDeckTop, kWaterTop);
        c.rect(0, kWaterTop - 3, c.width(), 3, rgb(150, 160, 175));
        water(c, kWaterTop, c.height(), p);
        rope(c, kRopes[0]);
        if (part == 1) {
            c.rect(0, kWaterTop - 3, 14, c.height() - kWaterTop + 3, rgb(200, 208, 215), Stroke{kInk, 1});
            c.polygon({{8, 130}, {58, 126}, {58, 140}, {8, 148}}, rgb(240, 240, 245), Stroke{kInk, 1});
            c.rect(20, 140, 8, 14, rgb(120, 125, 135), Stroke{kInk, 0.8});
            c.text("1", {34, 136}, 9, kInk);
        } else if (part == 3) {
            c.rect(330, kWaterTop - 3, c.width() - 330, c.height() - kWaterTop + 3, rgb(200, 208, 215), Stroke{kInk, 1});
            c.rect(326, kWaterTop, 8, c.height() - kWaterTop, rgb(240, 200, 40), Stroke{kInk, 1});
        }
    };
}

}  // namespace artgen
