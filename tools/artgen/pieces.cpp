// The sheet frames other than the athlete's: start lights, meters and the race clock, advert and distance
// boards, countdown signs, the hurdle, line markings, the javelin and its signs, the discipline tiles, the
// rhythm marks and the intro's dog. Each is drawn to fill its frame's colour rectangle.

#include <algorithm>
#include <array>
#include <cmath>

#include "catalogue.h"
#include "shapes.h"

namespace artgen {

namespace {

// The lamp colours of the start light's frames: red first, then orange, then green.
Color lampColor(int frame) { return frame <= 2 ? kRed : frame <= 4 ? kOrange : kGreen; }

// The metres a name gives ("100M" and "10M" read 100 and 10).
std::string metres(const Piece& p) { return std::to_string(p.number) + "m"; }

// Segments of a seven-segment figure (a top, b top right, c bottom right, d bottom, e bottom left,
// f top left, g middle).
constexpr std::array<const char*, 10> kSegments = {"abcdef", "bc", "abdeg", "abcdg", "bcfg",
                                                   "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};

// Draws a figure 0 to 9 as lit segments filling an area.
void segmentFigure(Canvas& c, int figure, const Area& a, Color lit) {
    const double t = std::min(a.w, a.h) * 0.2;
    const double l = a.x + t / 2, r = a.right() - t / 2, top = a.y + t / 2, mid = a.y + a.h / 2, bot = a.bottom() - t / 2;
    const Stroke edge{kInk, t * 0.25};
    for (const char* s = kSegments[static_cast<std::size_t>(figure)]; *s; ++s) {
        switch (*s) {
            case 'a': path(c, {{l, top}, {r, top}}, t, lit, edge); break;
            case 'b': path(c, {{r, top}, {r, mid}}, t, lit, edge); break;
            case 'c': path(c, {{r, mid}, {r, bot}}, t, lit, edge); break;
            case 'd': path(c, {{l, bot}, {r, bot}}, t, lit, edge); break;
            case 'e': path(c, {{l, mid}, {l, bot}}, t, lit, edge); break;
            case 'f': path(c, {{l, top}, {l, mid}}, t, lit, edge); break;
            default: path(c, {{l, mid}, {r, mid}}, t, lit, edge); break;
        }
    }
}

// A board with a border, `body` colour, text in `ink`.
void board(Canvas& c, const Area& a, Color body, Color ink, const std::string& text, double textSize) {
    c.roundRect(a.x, a.y, a.w, a.h, std::min(a.w, a.h) * 0.12, body, Stroke{kInk, std::max(0.8, a.h / 30)});
    c.roundRect(a.x + 2, a.y + 2, a.w - 4, a.h - 4, std::min(a.w, a.h) * 0.1, Color{}, Stroke{withAlpha(ink, 0.5), 0.8});
    c.text(text, a.centre(), textSize, ink, {}, a.w - 6);
}

// The hurdle's outline in its own units, standing, turned about its foot by `angle` degrees.
void hurdleShape(Canvas& c, const Area& into, double angle) {
    // Far post left and higher, near post right and lower, the striped board across their tops.
    std::vector<Point> board = {{14, 0}, {52, 12}, {52, 24}, {14, 12}};
    std::vector<std::array<Point, 2>> posts = {{{{18, 10}, {18, 88}}}, {{{48, 22}, {48, 100}}}};
    std::vector<std::array<Point, 2>> feet = {{{{18, 88}, {2, 88}}}, {{{48, 100}, {30, 100}}}};
    Transform turn = Transform::translate(-48, -100).then(Transform::rotate(angle));
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    auto grow = [&](Point p) {
        p = turn.apply(p);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    for (const Point& p : board) grow(p);
    for (const auto& s : posts) grow(s[0]), grow(s[1]);
    for (const auto& s : feet) grow(s[0]), grow(s[1]);
    const double m = 3;
    double sx = (into.w - 2 * m) / std::max(1.0, maxX - minX), sy = (into.h - 2 * m) / std::max(1.0, maxY - minY);
    double k = std::min(sx, sy);
    sx = std::min(sx, 1.3 * k);
    sy = std::min(sy, 1.3 * k);
    Transform place = turn.then(Transform::translate(-minX, -minY))
                          .then(Transform::scaled(sx, sy))
                          .then(Transform::translate(into.x + m + (into.w - 2 * m - (maxX - minX) * sx) / 2,
                                                     into.bottom() - m - (maxY - minY) * sy));
    Transform keep = c.transform();
    c.setTransform(place);
    const Stroke edge{kInk, 1.2};
    for (const auto& s : feet) path(c, {s[0], s[1]}, 4, rgb(90, 90, 100), edge);
    for (const auto& s : posts) path(c, {s[0], s[1]}, 4, rgb(235, 235, 240), edge);
    c.polygon(board, kWhite, edge);
    for (int i = 0; i < 4; i += 2) {
        double a0 = i / 4.0, a1 = (i + 1) / 4.0;
        auto along = [&](double t, double down) { return Point{14 + 38 * t, 12 * t + down}; };
        c.polygon({along(a0, 0), along(a1, 0), along(a1, 12), along(a0, 12)}, kInk);
    }
    c.setTransform(keep);
}

// The dog of the maker's logo, trotting with its legs at a phase, fitted into an area.
void dog(Canvas& c, const Area& into, double phase, bool barking) {
    const Color coat = rgb(176, 112, 58), dark = rgb(110, 66, 34), light = rgb(245, 230, 205);
    Area a = fitted(into, 160, 112);
    double k = a.w / 160;
    auto at = [&](double x, double y) { return Point{a.x + (x + 6) * k, a.y + (y + 6) * k}; };
    const Stroke edge{kInk, 1.6 * k};
    double swing = 22 * std::sin(phase * 2 * 3.14159265);
    auto legAt = [&](double x, double s) { path(c, {at(x, 55), at(x + s * 0.6, 76), at(x + s, 94)}, 9 * k, dark, edge); };
    legAt(40, -swing);
    legAt(98, swing);
    path(c, {at(22, 40), at(6, 20), at(2, 10)}, 7 * k, coat, edge);
    c.capsule(at(36, 50), at(104, 48), 20 * k, coat, edge);
    c.capsule(at(44, 60), at(96, 60), 9 * k, light);
    legAt(52, swing);
    legAt(110, -swing);
    c.circle(at(118, 28), 19 * k, coat, edge);
    c.polygon({at(102, 14), at(112, 2), at(116, 22)}, dark, edge);
    c.capsule(at(126, 36), at(144, 38), 8 * k, light, edge);
    c.circle(at(147, 36), 3.5 * k, kInk);
    c.circle(at(122, 22), 2.8 * k, kInk);
    if (barking) c.polygon({at(128, 44), at(146, 46), at(140, 56)}, rgb(200, 60, 70), edge);
}

}  // namespace

// A pictogram of a discipline: the athlete in one colour, with the hurdle, the bar, the pit, the javelin
// or the water it needs.
void drawPictogram(Canvas& c, Event event, const Area& into, Color body) {
    const Dress dress = pictogramDress(body, kInk);
    const Stroke edge{kInk, std::max(0.8, into.h / 40)};
    switch (event) {
        case Event::Sprint:
            drawFigure(c, runningPose(11), inset(into, into.h * 0.04), dress, Align::Bottom);
            break;
        case Event::Hurdles: {
            Area h{into.x + into.w * 0.55, into.y + into.h * 0.55, into.w * 0.3, into.h * 0.45};
            c.rect(h.x, h.y, h.w, h.h * 0.18, body, edge);
            c.rect(h.x + h.w * 0.1, h.y, h.w * 0.12, h.h, body, edge);
            c.rect(h.right() - h.w * 0.22, h.y, h.w * 0.12, h.h, body, edge);
            drawFigure(c, hurdlingPose(), Area{into.x, into.y, into.w * 0.8, into.h * 0.8}, dress, Align::Middle);
            break;
        }
        case Event::LongJump:
            c.roundRect(into.x + into.w * 0.35, into.bottom() - into.h * 0.14, into.w * 0.65, into.h * 0.14, into.h * 0.05,
                        rgb(226, 198, 140), edge);
            drawFigure(c, longJumpPose(), Area{into.x, into.y, into.w * 0.9, into.h * 0.82}, dress, Align::Middle);
            break;
        case Event::Javelin:
            drawFigure(c, throwingPose(), into, dress, Align::Bottom);
            break;
        case Event::HighJump:
            path(c, {{into.x + into.w * 0.05, into.y + into.h * 0.62}, {into.right() - into.w * 0.05, into.y + into.h * 0.62}},
                 into.h * 0.06, kRed, edge);
            drawFigure(c, highJumpPose(), Area{into.x + into.w * 0.1, into.y, into.w * 0.8, into.h * 0.55}, dress, Align::Middle);
            break;
        case Event::Swimming:
            drawFigure(c, swimmingPose(), Area{into.x, into.y + into.h * 0.1, into.w, into.h * 0.55}, dress, Align::Middle);
            for (int i = 0; i < 3; ++i) {
                double y = into.y + into.h * (0.72 + 0.12 * i);
                std::vector<Point> wave;
                for (int s = 0; s <= 12; ++s) {
                    double x = into.x + into.w * s / 12.0;
                    wave.push_back({x, y + into.h * 0.04 * std::sin(s * 3.14159265 / 2)});
                }
                path(c, wave, into.h * 0.05, rgb(120, 200, 255), edge);
            }
            break;
    }
}

// Three lamps in a dark housing, every lamp lit in the frame's colour; the second frame of a colour glows.
Painter startLight() {
    return [](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        c.roundRect(a.x + 0.5, a.y + 0.5, a.w - 1, a.h - 1, 6, rgb(34, 34, 40), Stroke{kInk, 1});
        Color lit = lampColor(p.number);
        bool glow = p.number == 2 || p.number == 4 || p.number >= 6;
        double r = std::min(a.h / 2 - 3, a.w / 6 - 1);
        for (int i = 0; i < 3; ++i) {
            Point centre{a.x + a.w * (2 * i + 1) / 6.0, a.y + a.h / 2};
            c.circle(centre, r, glow ? lighter(lit, 0.12) : lit, Stroke{darker(lit, 0.55), 1.2});
            c.circle({centre.x - r * 0.3, centre.y - r * 0.3}, r * 0.3, withAlpha(kWhite, glow ? 0.55 : 0.35));
        }
    };
}

// The speed meter's back (a dark track with ticks), its bar (green to red), the locked bar (a solid blue bar
// over the whole meter, "LOCKED" in yellow at both ends) and its front (a frame with ticks, clear inside).
Painter speedMeter(int part) {
    return [part](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        double r = a.h / 2;
        if (part == 0) {
            c.roundRect(a.x, a.y, a.w, a.h, r, rgb(30, 32, 44));
            for (int i = 1; i < 10; ++i) c.rect(a.x + a.w * i / 10, a.y + 2, 0.8, a.h - 4, rgb(70, 74, 90));
        } else if (part == 1) {
            c.shade(a.x, a.y, a.w, a.h, [](double u, double v) {
                Color base = u < 0.5 ? mix(kGreen, kGold, u * 2) : mix(kGold, kRed, (u - 0.5) * 2);
                return v < 0.35 ? lighter(base, 0.25) : base;
            });
        } else if (part == 2) {
            // The race clock's backdrop covers the middle of the meter, so the word stands on both ends.
            c.roundRect(a.x, a.y, a.w, a.h, r, rgb(20, 90, 230), Stroke{kWhite, 1});
            c.roundRect(a.x + 2, a.y + 1, a.w - 4, a.h * 0.4, r * 0.6, withAlpha(kWhite, 0.3));
            for (double u : {0.13, 0.87}) {
                c.text("LOCKED", {a.x + a.w * u, a.y + a.h / 2}, a.h * 0.95, rgb(255, 230, 60), Stroke{kInk, 1.2},
                       a.w * 0.22);
            }
        } else {
            c.roundRect(a.x + 1, a.y + 1, a.w - 2, a.h - 2, r, Color{}, Stroke{kWhite, 1.4});
            for (int i = 1; i < 5; ++i) c.rect(a.x + a.w * i / 5 - 0.5, a.bottom() - 4, 1, 3, kWhite);
        }
    };
}

// The stamina meter: back, bar (blue to cyan) and front, like the speed meter.
Painter staminaMeter(int part) {
    return [part](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        if (part == 0) {
            c.roundRect(a.x, a.y, a.w, a.h, a.h / 2, rgb(30, 32, 44));
        } else if (part == 1) {
            c.shade(a.x, a.y, a.w, a.h, [](double u, double v) {
                Color base = mix(rgb(40, 120, 240), rgb(80, 230, 240), u);
                return v < 0.4 ? lighter(base, 0.3) : base;
            });
        } else {
            c.roundRect(a.x + 0.8, a.y + 0.8, a.w - 1.6, a.h - 1.6, a.h / 2, Color{}, Stroke{kWhite, 1});
        }
    };
}

// The race clock's backdrop: a dark display in a light frame, with a soft shadow under it when asked.
Painter clockBackdrop(bool shadow) {
    return [shadow](Canvas& c, const Piece& p) {
        Area a = p.color;
        if (shadow) {
            c.roundRect(a.x + 2, a.y + 6, a.w - 4, a.h - 6, 8, withAlpha(kInk, 0.45));
            a.h -= 4;
        }
        c.roundRect(a.x + 0.5, a.y + 0.5, a.w - 1, a.h - 1, 8, rgb(215, 220, 230), Stroke{kInk, 1});
        c.roundRect(a.x + 4, a.y + 4, a.w - 8, a.h - 8, 5, rgb(20, 24, 34));
    };
}

// A digit of the race clock as seven lit segments, or its decimal point.
Painter clockDigit() {
    return [](Canvas& c, const Piece& p) {
        const Color lit = rgb(255, 228, 110);
        if (p.name.find("Punkt") != std::string::npos) {
            c.circle(p.color.centre(), std::min(p.color.w, p.color.h) / 2 - 0.6, lit, Stroke{kInk, 0.6});
            return;
        }
        if (p.number == 1) {
            Area a = inset(p.color, 0.5);
            const double t = std::min(a.w, a.h) * 0.4;
            path(c, {{a.right() - t / 2, a.y + t / 2}, {a.right() - t / 2, a.bottom() - t / 2}}, t, lit, Stroke{kInk, t * 0.25});
            return;
        }
        segmentFigure(c, p.number, inset(p.color, 0.5), lit);
    };
}

// An advert board with a neutral word of the game's own, in the Theme's colours.
Painter advertBoard() {
    return [](Canvas& c, const Piece& p) {
        static const char* const kWords[4] = {"QUORVELLA", "SPRINT", "FAIR PLAY", "GO!"};
        static const Color kBodies[4] = {rgb(20, 60, 150), rgb(230, 200, 30), rgb(30, 140, 80), rgb(220, 60, 40)};
        static const Color kInks[4] = {kWhite, rgb(30, 30, 40), kWhite, kWhite};
        int k = (p.number - 1) % 4;
        Color body = p.theme == 2 ? darker(kBodies[k], 0.25) : kBodies[k];
        const Area& a = p.color;
        double legs = a.h * 0.16;
        c.rect(a.x + a.w * 0.15, a.bottom() - legs - 1, a.w * 0.06, legs, kGrey, Stroke{kInk, 0.6});
        c.rect(a.right() - a.w * 0.21, a.bottom() - legs - 1, a.w * 0.06, legs, kGrey, Stroke{kInk, 0.6});
        board(c, Area{a.x + 0.8, a.y + 0.8, a.w - 1.6, a.h - legs - 1.6}, body, kInks[k], kWords[k], a.h * 0.3);
    };
}

// A distance board on its post with its metres.
Painter distanceBoard() {
    return [](Canvas& c, const Piece& p) {
        const Palette& pal = palette(p.theme);
        const Area& a = p.color;
        c.rect(a.x + a.w / 2 - 3, a.y + a.h * 0.45, 6, a.h * 0.5, kGrey, Stroke{kInk, 1});
        c.roundRect(a.x + a.w * 0.3, a.bottom() - 6, a.w * 0.4, 5, 2, darker(kGrey, 0.3), Stroke{kInk, 1});
        board(c, Area{a.x + 1, a.y + 1, a.w - 2, a.h * 0.5}, pal.board, pal.boardText, metres(p), a.h * 0.3);
    };
}

// A red countdown board with the metres to go before the board or line.
Painter countdownSign() {
    return [](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        board(c, inset(a, 0.6), kRed, kWhite, std::to_string(p.number), a.h * 0.62);
    };
}

// The hurdle: upright on its first frame, tipping on frames 2 and 4, lying on the others.
Painter hurdle() {
    return [](Canvas& c, const Piece& p) {
        static const double kAngles[8] = {0, 0, 35, 80, 55, 84, 90, 88};
        hurdleShape(c, p.color, kAngles[std::clamp(p.number, 1, 7)]);
    };
}

// A line across the track leaning with the view: the start line, the chequered finish, and two plain ones.
Painter trackLine() {
    return [](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        const double w = 9;
        auto band = [&](double t0, double t1, double s0, double s1, Color col) {
            auto at = [&](double t, double s) { return Point{a.x + s * w + (a.w - w) * (1 - t), a.y + a.h * t}; };
            c.polygon({at(t0, s0), at(t0, s1), at(t1, s1), at(t1, s0)}, col);
        };
        if (p.number == 2) {
            for (int i = 0; i < 12; ++i) {
                band(i / 12.0, (i + 1) / 12.0, 0, 0.5, i % 2 ? kInk : kWhite);
                band(i / 12.0, (i + 1) / 12.0, 0.5, 1, i % 2 ? kWhite : kInk);
            }
        } else if (p.number == 4) {
            band(0, 1, 0, 0.35, kWhite);
            band(0, 1, 0.65, 1, kWhite);
        } else {
            band(0, 1, 0, 1, kWhite);
        }
    };
}

// The javelin field's distance line: a white arc across the grass.
Painter javelinLine() {
    return [](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        std::vector<Point> curve;
        for (int i = 0; i <= 16; ++i) {
            double t = i / 16.0;
            curve.push_back({a.x + 4 + (a.w - 8) * (1 - t) - 10 * std::sin(t * 3.14159265), a.y + 3 + (a.h - 6) * t});
        }
        path(c, curve, 4, withAlpha(kWhite, 0.9));
    };
}

// A small white board on a stake with the javelin's metres.
Painter javelinSign() {
    return [](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        c.rect(a.x + a.w / 2 - 1.5, a.y + a.h * 0.55, 3, a.h * 0.45, rgb(140, 100, 60), Stroke{kInk, 0.6});
        board(c, Area{a.x + 0.6, a.y + 0.6, a.w - 1.2, a.h * 0.6}, kWhite, kInk, metres(p), a.h * 0.38);
    };
}

// The javelin: a light shaft, a dark metal tip on the right and a grip in the Theme's colour.
Painter javelinItem() {
    return [](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        double r = std::max(1.0, a.h / 2 - 0.4);
        double y = a.y + a.h / 2;
        c.capsule({a.x + r, y}, {a.right() - r * 3, y}, r, rgb(235, 232, 220), Stroke{kInk, 0.4});
        c.polygon({{a.right() - r * 4, y - r}, {a.right(), y}, {a.right() - r * 4, y + r}}, rgb(120, 124, 135));
        c.rect(a.x + a.w * 0.45, y - r, a.w * 0.1, 2 * r, palette(p.theme).shirt);
    };
}

// A tile's back: its colour, lighter at the top, with the discipline's name along the bottom.
Painter tileBack(const std::string& title, Color color) {
    return [title, color](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        c.roundRect(a.x, a.y, a.w, a.h, 8, color);
        c.roundRect(a.x, a.y, a.w, a.h * 0.45, 8, withAlpha(kWhite, 0.18));
        c.text(title, {a.x + a.w / 2, a.bottom() - a.h * 0.1}, a.h * 0.14, kWhite, Stroke{kInk, 1}, a.w - 6);
    };
}

// A tile's front: the discipline's pictogram in white.
Painter tileFront(Event event) {
    return [event](Canvas& c, const Piece& p) {
        const Area a = inset(p.color, 1);
        drawPictogram(c, event, Area{a.x, a.y, a.w, a.h * 0.76}, kWhite);
    };
}

// A tile's border: a frame in the medal's colour with a medal in the corner; locked, a grey frame with a lock.
Painter tileBorder(Color color, bool locked) {
    return [color, locked](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        const double w = std::max(3.0, a.w * 0.055);
        c.roundRect(a.x + w / 2 + 0.7, a.y + w / 2 + 0.7, a.w - w - 1.4, a.h - w - 1.4, 9, Color{}, Stroke{kInk, 0.7});
        c.roundRect(a.x + 0.7 + w, a.y + 0.7 + w, a.w - 2 * w - 1.4, a.h - 2 * w - 1.4, 7, Color{}, Stroke{color, w});
        if (locked) {
            Point m{a.right() - a.w * 0.2, a.y + a.h * 0.22};
            double s = a.w * 0.1;
            c.circle(m, s * 0.8, Color{}, Stroke{kInk, s * 0.45});
            c.roundRect(m.x - s, m.y, 2 * s, 1.5 * s, s * 0.3, color, Stroke{kInk, 0.8});
        } else if (p.name.find("Normal") == std::string::npos) {
            Point m{a.right() - a.w * 0.16, a.y + a.h * 0.16};
            c.polygon({{m.x - a.w * 0.08, m.y - a.h * 0.14}, {m.x - a.w * 0.02, m.y}, {m.x + a.w * 0.04, m.y - a.h * 0.14}},
                      kRed, Stroke{kInk, 0.6});
            c.circle(m, a.w * 0.09, color, Stroke{kInk, 0.8});
            c.circle(m, a.w * 0.055, lighter(color, 0.35));
        }
    };
}

// A rhythm mark in grey: round, or the long mark's rounded start, plain middle and rounded end.
Painter rhythmMark(Color color, int shape) {
    return [color, shape](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        const Stroke edge{kInk, 1};
        double r = a.h / 2 - 1;
        double y = a.y + a.h / 2;
        if (shape == 0) {
            c.circle(a.centre(), r, color, edge);
            c.circle(a.centre(), r * 0.55, lighter(color, 0.35));
        } else if (shape == 1) {
            c.capsule({a.x + 1 + r, y}, {a.right() + 40, y}, r, color, edge);
        } else if (shape == 2) {
            c.rect(a.x - 10, y - r, a.w + 20, 2 * r, color, edge);
        } else {
            c.capsule({a.x - 40, y}, {a.right() - 1 - r, y}, r, color, edge);
        }
    };
}

// A grade flash on a rhythm mark: the mark's shape in the grade's colour, fading over its frames.
Painter rhythmFlash(Color color, int shape) {
    return [color, shape](Canvas& c, const Piece& p) {
        const double fade = 1 - 0.14 * (p.number - 1);
        Color lit = withAlpha(lighter(color, 0.1 * (5 - p.number)), fade);
        Stroke edge{withAlpha(kWhite, fade), 1.2};
        const Area a = inset(p.color, 1.3);
        double r = a.h / 2;
        double y = a.y + r;
        if (shape == 0) {
            c.circle(a.centre(), std::min(a.w, a.h) / 2, lit, edge);
        } else if (shape == 1) {
            c.capsule({a.x + r, y}, {a.right() + 40, y}, r, lit, edge);
        } else {
            c.capsule({a.x - 40, y}, {a.right() - r, y}, r, lit, edge);
        }
    };
}

// The maker's logo: a dog trotting in (pictures 1 to 3), then barking on a badge (4 and 6) and sitting (5, 7).
Painter logoDog() {
    return [](Canvas& c, const Piece& p) {
        const Area& a = p.color;
        if (p.number <= 3) {
            dog(c, a, (p.number - 1) / 3.0, false);
            return;
        }
        Point m = a.centre();
        double r = std::min(a.w, a.h) / 2 - 2;
        c.circle(m, r, rgb(255, 214, 90), Stroke{kInk, 3});
        c.circle(m, r * 0.86, Color{}, Stroke{rgb(230, 150, 40), 4});
        bool barking = p.number == 4 || p.number == 6;
        dog(c, Area{m.x - r * 0.62, m.y - r * 0.5, r * 1.24, r * 0.9}, 0, barking);
        if (barking) c.text("WOOF!", {m.x, m.y + r * 0.58}, r * 0.22, rgb(200, 60, 70), Stroke{kWhite, 2});
    };
}

}  // namespace artgen
