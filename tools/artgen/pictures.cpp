// Whole pictures: buttons with their labels, the how-to overlay and its help pictures, the fault sign, the
// masks, the angle gauges, the rhythm bar, the results screen, the title and selection screens and the
// achievement icons.

#include <algorithm>
#include <cmath>

#include "catalogue.h"
#include "shapes.h"

namespace artgen {

namespace {

// A white icon with a dark edge, drawn into a square.
void icon(Canvas& c, Icon which, const Area& box) {
    const Stroke edge{kInk, std::max(0.7, box.h / 14)};
    const Area b = fitted(box, 1, 1);
    auto at = [&b](double x, double y) { return Point{b.x + x * b.w, b.y + y * b.h}; };
    const double s = b.w;
    switch (which) {
        case Icon::None:
            break;
        case Icon::Back:
            c.polygon(arrow(inset(b, s * 0.08), true), kWhite, edge);
            break;
        case Icon::Next:
            c.polygon({at(0.08, 0.15), at(0.5, 0.5), at(0.08, 0.85)}, kWhite, edge);
            c.polygon({at(0.5, 0.15), at(0.92, 0.5), at(0.5, 0.85)}, kWhite, edge);
            break;
        case Icon::Retry: {
            path(c, arc(at(0.5, 0.52), s * 0.32, -60, 220), s * 0.14, kWhite, edge);
            Point tip = arc(at(0.5, 0.52), s * 0.32, -60, -60, 1)[0];
            c.polygon({{tip.x - s * 0.2, tip.y - s * 0.02}, {tip.x + s * 0.16, tip.y - s * 0.2}, {tip.x + s * 0.12, tip.y + s * 0.18}},
                      kWhite, edge);
            break;
        }
        case Icon::Play:
            c.polygon({at(0.2, 0.1), at(0.9, 0.5), at(0.2, 0.9)}, kWhite, edge);
            break;
        case Icon::Star:
            c.polygon(star(at(0.5, 0.54), s * 0.48, s * 0.2), kGold, edge);
            break;
        case Icon::Speaker:
            c.polygon({at(0.08, 0.36), at(0.26, 0.36), at(0.5, 0.14), at(0.5, 0.86), at(0.26, 0.64), at(0.08, 0.64)},
                      kWhite, edge);
            path(c, arc(at(0.5, 0.5), s * 0.2, -50, 50, 8), s * 0.08, kWhite, edge);
            path(c, arc(at(0.5, 0.5), s * 0.38, -50, 50, 10), s * 0.08, kWhite, edge);
            break;
        case Icon::Trophy:
            path(c, arc(at(0.5, 0.3), s * 0.34, 20, 160, 10), s * 0.08, kGold, edge);
            c.polygon({at(0.25, 0.08), at(0.75, 0.08), at(0.68, 0.5), at(0.32, 0.5)}, kGold, edge);
            c.rect(b.x + s * 0.44, b.y + s * 0.5, s * 0.12, s * 0.25, kGold, edge);
            c.rect(b.x + s * 0.28, b.y + s * 0.75, s * 0.44, s * 0.14, kGold, edge);
            break;
        case Icon::Podium:
            c.rect(b.x + s * 0.05, b.y + s * 0.45, s * 0.3, s * 0.5, kSilver, edge);
            c.rect(b.x + s * 0.35, b.y + s * 0.2, s * 0.3, s * 0.75, kGold, edge);
            c.rect(b.x + s * 0.65, b.y + s * 0.6, s * 0.3, s * 0.35, kBronze, edge);
            break;
        case Icon::Bubbles:
            c.roundRect(b.x + s * 0.02, b.y + s * 0.08, s * 0.62, s * 0.44, s * 0.14, kWhite, edge);
            c.polygon({at(0.14, 0.5), at(0.3, 0.5), at(0.1, 0.68)}, kWhite, edge);
            c.roundRect(b.x + s * 0.36, b.y + s * 0.42, s * 0.62, s * 0.44, s * 0.14, lighter(kGold, 0.3), edge);
            break;
        case Icon::Megaphone:
            c.polygon({at(0.1, 0.38), at(0.34, 0.38), at(0.86, 0.12), at(0.86, 0.88), at(0.34, 0.62), at(0.1, 0.62)},
                      kWhite, edge);
            c.rect(b.x + s * 0.22, b.y + s * 0.62, s * 0.12, s * 0.26, kWhite, edge);
            break;
        case Icon::Plus:
            c.rect(b.x + s * 0.38, b.y + s * 0.1, s * 0.24, s * 0.8, kWhite, edge);
            c.rect(b.x + s * 0.1, b.y + s * 0.38, s * 0.8, s * 0.24, kWhite, edge);
            c.rect(b.x + s * 0.38, b.y + s * 0.38, s * 0.24, s * 0.24, kWhite);
            break;
        case Icon::Minus:
            c.rect(b.x + s * 0.1, b.y + s * 0.38, s * 0.8, s * 0.24, kWhite, edge);
            break;
    }
}

// A rounded panel in a colour, lighter along its top, with a dark edge and a white rim.
void panel(Canvas& c, const Area& a, Color color, double radius) {
    c.roundRect(a.x, a.y, a.w, a.h, radius, color, Stroke{kInk, 1.2});
    c.roundRect(a.x + 1.5, a.y + 1.5, a.w - 3, a.h * 0.45, radius * 0.8, withAlpha(kWhite, 0.22));
    c.roundRect(a.x + 1.2, a.y + 1.2, a.w - 2.4, a.h - 2.4, radius * 0.85, Color{}, Stroke{withAlpha(kWhite, 0.6), 0.8});
}

// A miniature of the race seen from the side: sky, stands, track and a runner, for the help pictures.
void miniature(Canvas& c, const Area& a, const Pose& pose) {
    const Palette& p = palette(0);
    c.roundRect(a.x, a.y, a.w, a.h, 10, p.skyBottom, Stroke{kInk, 1.5});
    c.rect(a.x + 2, a.y + a.h * 0.25, a.w - 4, a.h * 0.2, p.stand);
    c.rect(a.x + 2, a.y + a.h * 0.45, a.w - 4, a.h * 0.45, p.track);
    for (double y : {0.55, 0.7, 0.85}) c.rect(a.x + 2, a.y + a.h * y, a.w - 4, 1, p.trackLine);
    drawFigure(c, pose, Area{a.x + a.w * 0.42, a.y + a.h * 0.3, a.w * 0.16, a.h * 0.5}, athleteDress(0), Align::Bottom);
}

// A touch zone: a rounded, see-through area in green (its word is written where no hand covers it).
void zone(Canvas& c, const Area& a, Color color = kGreen) {
    c.roundRect(a.x, a.y, a.w, a.h, 8, withAlpha(color, 0.16), Stroke{withAlpha(darker(color, 0.3), 0.9), 1.5});
}

// A small rhythm bar with marks travelling left to the target ring.
void miniRhythm(Canvas& c, const Area& a, bool longMark) {
    c.roundRect(a.x, a.y, a.w, a.h, a.h / 2, rgb(30, 34, 48), Stroke{kInk, 1.2});
    double y = a.y + a.h / 2, r = a.h * 0.32;
    Point target{a.x + a.w * 0.28, y};
    if (longMark) {
        c.capsule({a.x + a.w * 0.28, y}, {a.x + a.w * 0.5, y}, r, kGrey, Stroke{kInk, 1});
        c.circle(target, r * 0.8, kGreen);
    } else {
        for (double u : {0.28, 0.5, 0.92}) c.circle({a.x + a.w * u, y}, r, u < 0.3 ? kGreen : kGrey, Stroke{kInk, 1});
    }
    c.circle(target, r + 3, Color{}, Stroke{kWhite, 1.5});
    c.polygon(arrow(Area{a.x + a.w * 0.64, a.y + a.h * 0.25, a.w * 0.18, a.h * 0.5}, true), kWhite, Stroke{kInk, 1});
}

// A small angle gauge with its fill up to the ideal angle.
void miniGauge(Canvas& c, const Area& a) {
    c.roundRect(a.x, a.y, a.w, a.h, a.w / 2, rgb(30, 34, 48), Stroke{kInk, 1.2});
    c.roundRect(a.x + 3, a.y + a.h * 0.4, a.w - 6, a.h * 0.6 - 3, a.w / 2 - 3, kGreen);
}

}  // namespace

// A button: its icon above its label (or beside it on a wide button), on a rounded panel.
Painter button(const std::string& label, Icon which, Color color) {
    return [label, which, color](Canvas& c, const Piece& p) {
        const Area a = inset(p.box, 1);
        panel(c, a, color, std::min(a.w, a.h) * 0.22);
        const Stroke textEdge{kInk, std::max(1.0, a.h / 22)};
        if (a.w > 1.8 * a.h) {
            double textLeft = a.x + 6;
            if (which != Icon::None) {
                icon(c, which, Area{a.x + a.h * 0.2, a.y + a.h * 0.2, a.h * 0.6, a.h * 0.6});
                textLeft = a.x + a.h * 0.9;
            }
            double textW = a.right() - 6 - textLeft;
            c.text(label, {textLeft + textW / 2, a.y + a.h / 2}, a.h * 0.46, kWhite, textEdge, textW);
            return;
        }
        if (which == Icon::None) {
            c.text(label, a.centre(), a.h * 0.45, kWhite, textEdge, a.w - 6);
            return;
        }
        auto space = label.find(' ');
        bool twoLines = space != std::string::npos;
        double labelTop = a.y + a.h * (twoLines ? 0.55 : 0.66);
        icon(c, which, Area{a.x + a.w * 0.18, a.y + a.h * 0.1, a.w * 0.64, labelTop - a.y - a.h * 0.12});
        const double size = a.h * 0.21;
        if (twoLines) {
            c.text(label.substr(0, space), {a.x + a.w / 2, labelTop + size * 0.55}, size, kWhite, {}, a.w - 3);
            c.text(label.substr(space + 1), {a.x + a.w / 2, labelTop + size * 1.55}, size, kWhite, {}, a.w - 3);
        } else {
            c.text(label, {a.x + a.w / 2, labelTop + size * 0.75}, size * 1.05, kWhite, {}, a.w - 3);
        }
    };
}

// The height selector's display: a dark screen for the digits, with the unit after them.
Painter heightDisplay() {
    return [](Canvas& c, const Piece& p) {
        const Area a = inset(p.box, 1);
        panel(c, a, rgb(90, 96, 110), 8);
        c.roundRect(a.x + 5, a.y + 5, a.w - 10, a.h - 10, 5, rgb(20, 24, 34));
        c.text("m", {a.right() - 14, a.y + a.h / 2 + 4}, 12, rgb(255, 228, 110));
    };
}

// The how-to overlay: the race dimmed, a light sheet with a short title band and the hint to touch to
// start. The overlay writes its title at y 51 and its instructions from y 62 on, and lays its hands from
// the bottom edge up at x 115 to 185, 225 to 305 and 295 to 365: the band fades out under the title
// before the first line, and the hint stands at the bottom left, where no hand comes.
Painter howToScreen() {
    return [](Canvas& c, const Piece& p) {
        const Color band = rgb(236, 228, 210);
        c.rect(0, 0, p.box.w, p.box.h, withAlpha(kInk, 0.45));
        c.roundRect(30, 18, 420, 290, 16, rgb(250, 246, 236), Stroke{kInk, 2});
        c.roundRect(36, 24, 408, 22, 12, band);
        c.shade(36, 40, 408, 20, [band](double, double v) { return withAlpha(band, v < 0.5 ? 1 : 2 - 2 * v); });
        c.roundRect(116, 118, 248, 168, 10, rgb(236, 232, 222));
        c.text("touch to start", {80, 296}, 10, rgb(140, 130, 120));
    };
}

// The glow under a fingertip: rings fading outwards.
Painter fingerGlow() {
    return [](Canvas& c, const Piece& p) {
        Point m = p.box.centre();
        for (int i = 5; i >= 1; --i) c.circle(m, 6.5 * i, withAlpha(rgb(255, 240, 150), 0.12 + 0.06 * (5 - i)));
        c.circle(m, 24, Color{}, Stroke{withAlpha(kWhite, 0.9), 2.5});
    };
}

// A hand pointing up, its fingertip at the top of the picture.
Painter finger() {
    return [](Canvas& c, const Piece&) {
        const Color skin = rgb(245, 200, 160);
        const Stroke edge{kInk, 1.6};
        c.roundRect(20, 100, 32, 28, 4, rgb(40, 110, 210), edge);
        c.roundRect(16, 54, 40, 52, 14, skin, edge);
        for (int i = 0; i < 3; ++i) c.capsule({26 + 10.0 * i, 60}, {26 + 10.0 * i, 72}, 4.5, skin, edge);
        c.capsule({18, 78}, {8, 62}, 5, skin, edge);
        c.capsule({24, 10}, {24, 64}, 7, skin, edge);
        c.roundRect(20, 8, 8, 8, 3, lighter(skin, 0.5));
    };
}

// A help picture of where to tap in each discipline, 240 by 160 at the middle of the how-to overlay. The
// overlay lays its glows and hands over it (in its own points: the left hand from x 10 to 65 and the right
// one from 175 to 230, both from y 85 down, in the runs; one hand from 105 to 185, from y 80 down, in the
// field events; the tap zones of the sprints from y 30 to 150), so the words stand clear of them.
Painter helpImage(const std::string& kind) {
    return [kind](Canvas& c, const Piece& p) {
        // The crawl's three lines of instructions reach 3 points into the picture's top.
        const Area a{p.box.x + 2, p.box.y + 5, p.box.w - 4, p.box.h - 7};
        const Stroke edge{kInk, 1.5};
        if (kind == "marks" || kind == "strokes") {
            const bool marks = kind == "marks";
            c.roundRect(a.x, a.y, a.w, a.h, 10, palette(0).skyBottom, edge);
            c.text(marks ? "tap as each mark hits the ring" : "press at its start, release at its end",
                   {a.x + a.w / 2, a.y + 14}, 12, kInk, {}, a.w - 16);
            const Pose pose = marks ? runningPose(1) : swimmingPose();
            drawFigure(c, pose, marks ? Area{a.x + 40, a.y + 26, 56, 66} : Area{a.x + 16, a.y + 36, 96, 46},
                       athleteDress(0), Align::Bottom);
            miniRhythm(c, Area{a.x + 14, a.y + 104, a.w - 28, 26}, !marks);
            return;
        }
        miniature(c, a, kind == "hurdles" ? hurdlingPose() : kind == "throw" ? throwingPose() : runningPose(5));
        if (kind == "hurdles") {
            zone(c, Area{a.x + 8, a.y + 8, a.w - 16, a.h * 0.36}, kOrange);
            c.text("top: jump", {a.x + 182, a.y + 8 + a.h * 0.18}, 13, kWhite, edge);
            zone(c, Area{a.x + 8, a.y + a.h * 0.52, a.w / 2 - 12, a.h * 0.44});
            zone(c, Area{a.x + a.w / 2 + 4, a.y + a.h * 0.52, a.w / 2 - 12, a.h * 0.44});
            c.text("left", {a.x + 88, a.y + a.h - 15}, 13, kWhite, edge);
            c.text("right", {a.x + 150, a.y + a.h - 15}, 13, kWhite, edge);
            return;
        }
        if (kind == "sprint" || kind == "stamina") {
            // The how-to overlay lays its own green zones over the two halves; these name them above them.
            c.text("left", {a.x + 43, a.y + 16}, 13, kWhite, edge);
            c.text("right", {a.x + 193, a.y + 16}, 13, kWhite, edge);
        } else {
            zone(c, Area{a.x + 8, a.y + 8, a.w / 2 - 12, a.h - 16});
            zone(c, Area{a.x + a.w / 2 + 4, a.y + 8, a.w / 2 - 12, a.h - 16});
            c.text("left", {a.x + 60, a.y + 24}, 13, kWhite, edge);
            c.text("right", {a.x + 168, a.y + 24}, 13, kWhite, edge);
        }
        if (kind == "stamina") {
            c.roundRect(a.x + a.w / 2 - 40, a.y + 30, 80, 10, 5, rgb(30, 32, 44), Stroke{kInk, 1});
            c.roundRect(a.x + a.w / 2 - 38, a.y + 32, 40, 6, 3, rgb(60, 200, 240));
        } else if (kind == "jump" || kind == "throw") {
            miniGauge(c, Area{a.right() - 30, a.y + 16, 14, 50});
            c.text("hold,", {a.x + 52, a.y + a.h - 38}, 12, kWhite, edge);
            c.text("then let go", {a.x + 52, a.y + a.h - 22}, 12, kWhite, edge);
        }
    };
}

// The fault sign: a red disc, a white rim, a white cross and the word.
Painter faultSign() {
    return [](Canvas& c, const Piece& p) {
        Point m{p.box.w / 2, p.box.h / 2 - 4};
        double r = std::min(p.box.w, p.box.h) / 2 - 6;
        c.circle(m, r, kRed, Stroke{kInk, 1.8});
        c.circle(m, r - 3, Color{}, Stroke{kWhite, 2});
        const Stroke edge{darker(kRed, 0.5), 1};
        path(c, {{m.x - r * 0.45, m.y - r * 0.45}, {m.x + r * 0.45, m.y + r * 0.45}}, r * 0.22, kWhite, edge);
        path(c, {{m.x + r * 0.45, m.y - r * 0.45}, {m.x - r * 0.45, m.y + r * 0.45}}, r * 0.22, kWhite, edge);
        c.roundRect(6, p.box.h - 19, p.box.w - 12, 16, 5, kWhite, Stroke{kInk, 1.2});
        c.text("FAULT", {p.box.w / 2, p.box.h - 11}, 11, kRed, {}, p.box.w - 16);
    };
}

// A mask that shows everything it covers: white throughout.
Painter mask() {
    return [](Canvas& c, const Piece& p) { c.rect(0, 0, p.box.w, p.box.h, rgb(255, 255, 255)); };
}

// The angle gauge: its back, its fill (green round the ideal angle, orange and red farther off) and its
// front with ticks and a marker at the ideal angle, `ideal` points from the top.
Painter angleGauge(int part, double ideal) {
    return [part, ideal](Canvas& c, const Piece& p) {
        const Area a = inset(p.box, 1);
        const double r = a.w / 2;
        if (part == 0) {
            c.roundRect(a.x, a.y, a.w, a.h, r, rgb(30, 34, 48), Stroke{kInk, 1});
        } else if (part == 1) {
            Area in = inset(a, 3);
            c.shade(in.x, in.y, in.w, in.h, [ideal, &in](double, double v) {
                double off = std::abs(in.y + v * in.h - ideal);
                return off < 9 ? kGreen : off < 20 ? kOrange : kRed;
            });
        } else {
            c.roundRect(a.x + 0.5, a.y + 0.5, a.w - 1, a.h - 1, r, Color{}, Stroke{kWhite, 1.3});
            for (double y = a.y + 10; y < a.bottom() - 5; y += 10) c.rect(a.x + 1, y, 4, 1, kWhite);
            c.polygon({{a.right() - 6, ideal}, {a.right() + 0.5, ideal - 4}, {a.right() + 0.5, ideal + 4}}, kWhite,
                      Stroke{kInk, 0.8});
        }
    };
}

// The rhythm bar: a dark back, the lane the marks travel along, and the front with the target frame where a
// mark is touched and an arrow showing which way they come.
Painter rhythmBar(int part) {
    return [part](Canvas& c, const Piece& p) {
        const Area a = inset(p.box, 1);
        const double laneY = 38, target = 70;
        if (part == 0) {
            c.roundRect(a.x, a.y, a.w, a.h, 12, withAlpha(rgb(24, 28, 40), 0.85), Stroke{kInk, 1.2});
        } else if (part == 1) {
            c.roundRect(a.x + 6, laneY - 12, a.w - 12, 24, 12, rgb(70, 76, 96));
            for (double x = a.x + 20; x < a.right() - 10; x += 20) c.rect(x, laneY - 1, 6, 2, rgb(100, 106, 128));
        } else {
            c.roundRect(a.x + 0.5, a.y + 0.5, a.w - 1, a.h - 1, 12, Color{}, Stroke{kWhite, 1.4});
            c.roundRect(target - 15, laneY - 14, 30, 26, 8, Color{}, Stroke{kGreen, 2.2});
            c.text("TAP", {target, 13}, 10, kGreen, Stroke{kInk, 1});
            c.polygon(arrow(Area{a.right() - 46, 6, 30, 14}, true), withAlpha(kWhite, 0.8));
        }
    };
}

// The results screen: the race dimmed, a dark board with a row for every place and medals for the first three.
Painter resultScreen() {
    return [](Canvas& c, const Piece& p) {
        c.rect(0, 0, p.box.w, p.box.h, withAlpha(kInk, 0.35));
        c.roundRect(56, 22, 368, 288, 14, withAlpha(rgb(18, 28, 60), 0.96), Stroke{kGold, 2});
        c.roundRect(64, 28, 352, 16, 6, withAlpha(kGold, 0.25));
        c.text("RESULTS", {240, 36}, 11, kGold);
        for (int place = 1; place <= 8; ++place) {
            double y = 20.0 * place + 28;
            if (place % 2) c.roundRect(64, y - 1, 352, 20, 4, withAlpha(kWhite, 0.07));
            Color medal = place == 1 ? kGold : place == 2 ? kSilver : place == 3 ? kBronze : Color{};
            if (place <= 3) c.circle({74, y + 9}, 6, medal, Stroke{kInk, 1});
            c.text(std::to_string(place), {74, y + 9}, 8, place <= 3 ? kInk : withAlpha(kWhite, 0.6));
        }
        c.roundRect(64, 228, 352, 22, 6, withAlpha(kGold, 0.15));
    };
}

// The personal-best badge: a gold rosette with its ribbons.
Painter personalBest() {
    return [](Canvas& c, const Piece& p) {
        const Point m{p.box.w / 2, 36};
        const Stroke edge{kInk, 1.5};
        c.polygon({{m.x - 22, 50}, {m.x - 8, 50}, {m.x - 12, 96}, {m.x - 20, 88}, {m.x - 28, 94}}, kRed, edge);
        c.polygon({{m.x + 8, 50}, {m.x + 22, 50}, {m.x + 28, 94}, {m.x + 20, 88}, {m.x + 12, 96}}, kRed, edge);
        c.polygon(star(m, 33, 26), kGold, edge);
        c.circle(m, 24, lighter(kGold, 0.3), Stroke{darker(kGold, 0.4), 1.5});
        c.text("NEW", {m.x, m.y - 9}, 10, kInk);
        c.text("PB", {m.x, m.y + 7}, 20, kRed, Stroke{kWhite, 1.5});
    };
}

// The title screen's picture: an evening stadium with its lights and the track.
Painter titleBackground() {
    return [](Canvas& c, const Piece& p) {
        const Palette& pal = palette(1);
        c.shade(0, 0, p.box.w, p.box.h, [&pal](double, double v) {
            return v < 0.45 ? mix(pal.skyTop, pal.skyBottom, v / 0.45) : v < 0.7 ? pal.stand : pal.track;
        });
        for (double x : {60.0, 420.0}) {
            c.rect(x - 2, 40, 4, 105, darker(pal.stand, 0.4));
            c.roundRect(x - 16, 30, 32, 12, 3, rgb(255, 250, 220), Stroke{kInk, 1});
            c.polygon({{x - 14, 42}, {x + 14, 42}, {x + 90 * (x < 240 ? 1 : -1), 250}, {x + 30 * (x < 240 ? 1 : -1), 250}},
                      withAlpha(rgb(255, 250, 210), 0.12));
        }
        for (int row = 0; row < 6; ++row) {
            for (int i = 0; i < 60; ++i) {
                std::uint32_t key = static_cast<std::uint32_t>(row * 100 + i);
                c.circle({i * 8.0 + (row % 2) * 4 + 2, 150 + row * 13.0}, 3, mix(pal.crowd, kRed, scatter(key) * 0.6));
            }
        }
        for (double y : {236.0, 262.0, 292.0}) c.rect(0, y, p.box.w, 2, pal.trackLine);
    };
}

// The title screen's footer: a dark band with a gold edge, under the bottom row of buttons.
Painter titleFooter() {
    return [](Canvas& c, const Piece& p) {
        c.rect(0, 168, p.box.w, p.box.h - 168, withAlpha(rgb(16, 20, 40), 0.78));
        c.rect(0, 166, p.box.w, 3, kGold);
    };
}

// The emblem behind the title: a gold medal within laurel branches.
Painter titleEmblem() {
    return [](Canvas& c, const Piece& p) {
        const Point m{p.box.w / 2, p.box.h / 2};
        const Stroke edge{kInk, 1.5};
        // Two branches round the lower sides, from below the medal up to its shoulders.
        for (int side = -1; side <= 1; side += 2) {
            for (int i = 0; i < 7; ++i) {
                double a = (100 + 22 * i) * 3.14159265 / 180;
                Point leaf{m.x - side * 50 * std::cos(a), m.y + 50 * std::sin(a)};
                Point along{side * std::sin(a) * 6, std::cos(a) * 6};
                c.capsule({leaf.x - along.x, leaf.y - along.y}, {leaf.x + along.x, leaf.y + along.y}, 5, rgb(70, 160, 70),
                          edge);
            }
        }
        c.circle(m, 40, kGold, edge);
        c.circle(m, 33, lighter(kGold, 0.25), Stroke{darker(kGold, 0.35), 2});
        c.polygon(star(m, 22, 9), withAlpha(kWhite, 0.7));
    };
}

// The game's name in bold white letters with a dark outline.
Painter titleLettering() {
    return [](Canvas& c, const Piece& p) {
        c.text("QUORVELLA", {p.box.w / 2 + 2, p.box.h / 2 + 2}, p.box.h * 0.9, withAlpha(kInk, 0.6), {}, p.box.w - 6);
        c.text("QUORVELLA", {p.box.w / 2, p.box.h / 2}, p.box.h * 0.9, kWhite, Stroke{rgb(160, 60, 20), 2.5}, p.box.w - 6);
    };
}

// The maker's mark: a paw print in a round badge.
Painter makerLogo() {
    return [](Canvas& c, const Piece& p) {
        const Point m = p.box.centre();
        c.circle(m, 16, rgb(255, 214, 90), Stroke{kInk, 1.2});
        c.circle({m.x, m.y + 3.5}, 5.5, rgb(120, 70, 35));
        for (int i = 0; i < 4; ++i) c.circle({m.x - 7.5 + 5 * i, m.y - 4.5 - (i == 1 || i == 2 ? 2.5 : 0)}, 2.4, rgb(120, 70, 35));
    };
}

// The selection screen's backdrop: a deep blue field with lane lines sweeping across.
Painter selectionBackground() {
    return [](Canvas& c, const Piece& p) {
        c.shade(0, 0, p.box.w, p.box.h, [](double u, double v) {
            return mix(rgb(20, 40, 90), rgb(40, 90, 150), 0.6 * v + 0.2 * u);
        });
        for (int i = 0; i < 6; ++i) {
            std::vector<Point> lane;
            for (int s = 0; s <= 24; ++s) {
                double x = p.box.w * s / 24.0;
                lane.push_back({x, 40 + 48.0 * i + 30 * std::sin(x / p.box.w * 3.14159265)});
            }
            path(c, lane, 10, withAlpha(rgb(200, 80, 60), 0.25));
            path(c, lane, 1.5, withAlpha(kWhite, 0.25));
        }
    };
}

// The ninth tile: grey, striped, with the words "coming soon". The selection screen lays the locked
// border over it, whose frame stands off centre in its box (its inside runs from 7.7 to 86.1 across and
// from 6.7 to 85.3 down, at both resolutions), so the tile and its stripes end within that.
Painter comingSoon() {
    return [](Canvas& c, const Piece&) {
        const Area a{9, 8, 76, 76};
        c.roundRect(a.x, a.y, a.w, a.h, 7, rgb(120, 124, 134));
        c.setClip(a.x + 2, a.y + 2, a.w - 4, a.h - 4);
        for (int i = -4; i < 8; ++i) {
            double x = a.x + i * 16;
            c.polygon({{x, a.bottom()}, {x + 8, a.bottom()}, {x + 8 + a.h, a.y}, {x + a.h, a.y}}, withAlpha(kWhite, 0.06));
        }
        c.clearClip();
        c.text("Coming", {a.x + a.w / 2, a.y + a.h * 0.4}, 13, kWhite, Stroke{kInk, 1}, a.w - 6);
        c.text("soon", {a.x + a.w / 2, a.y + a.h * 0.6}, 13, kWhite, Stroke{kInk, 1}, a.w - 6);
    };
}

// An achievement's icon: a gold medal with the discipline's pictogram and name.
Painter achievementIcon(Event event, const std::string& title) {
    return [event, title](Canvas& c, const Piece& p) {
        const Point m = p.box.centre();
        c.polygon({{m.x - 120, 0}, {m.x - 40, 0}, {m.x + 20, 180}, {m.x - 60, 180}}, kRed, Stroke{kInk, 6});
        c.polygon({{m.x + 40, 0}, {m.x + 120, 0}, {m.x + 60, 180}, {m.x - 20, 180}}, rgb(40, 100, 210), Stroke{kInk, 6});
        c.circle({m.x, m.y + 40}, 200, kGold, Stroke{kInk, 8});
        c.circle({m.x, m.y + 40}, 170, lighter(kGold, 0.25), Stroke{darker(kGold, 0.35), 6});
        drawPictogram(c, event, Area{m.x - 110, m.y - 90, 220, 170}, kWhite);
        c.text(title, {m.x, m.y + 140}, 44, kWhite, Stroke{kInk, 5}, 320);
    };
}

}  // namespace artgen
