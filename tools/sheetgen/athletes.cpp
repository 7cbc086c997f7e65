// The athlete sheets: start sequence, running, hurdle clearing and falling, high jump, long jump, javelin,
// dive, crawl and finish, each as the fixed facts of its family and the rules that fill in the rest.

#include <algorithm>
#include <cmath>
#include <functional>

#include "pack.h"
#include "poses.h"
#include "sheetgen.h"

namespace sheetgen {

namespace {

// n copies of one row.
std::vector<int> same(int n, int v) { return std::vector<int>(n, v); }

// Every Theme shares one bottom row list.
void bottoms(Family& f, const std::vector<int>& low, const std::vector<int>& high) {
    for (int t = 0; t < 3; ++t) {
        f.bottomLow[t] = low;
        f.bottomHigh[t] = high;
    }
}

using Fixed = std::map<int, std::array<int, 2>>;  // position -> texture x, y

// Packs one sheet image with the fixed texture places, tallest first, keeping each position off the place
// listed for it in `avoid`.
std::vector<Rect> pack(const std::vector<Rect>& colour, const PackRules& rules, const Fixed& fixed,
                       const std::function<int(int)>& groupOf, const std::map<int, int>& sameAs,
                       const std::string& what, const Fixed& avoid = {}) {
    std::vector<PackItem> items;
    for (std::size_t i = 0; i < colour.size(); ++i) {
        PackItem item{colour[i].w, colour[i].h, std::nullopt, groupOf(static_cast<int>(i) + 1), -1, std::nullopt};
        if (auto f = fixed.find(static_cast<int>(i) + 1); f != fixed.end()) item.at = f->second;
        if (auto a = avoid.find(static_cast<int>(i) + 1); a != avoid.end()) item.avoid = a->second;
        if (auto s = sameAs.find(static_cast<int>(i) + 1); s != sameAs.end()) item.sameAs = s->second - 1;
        items.push_back(item);
    }
    return scanPack(items, rules, what);
}

// Every frame counts to the one reach of its sheet.
int all(int) { return 0; }

// A sheet in the athlete folder from names, colour rectangles, texture rectangles and one box.
Sheet athleteSheet(const std::string& name, Res res, const std::vector<std::string>& names,
                   const std::vector<Rect>& colour, const std::vector<Rect>& tex, int boxW, int boxH) {
    Sheet sheet{res == High ? name + kHighSuffix : name, "athlete", {}};
    for (std::size_t i = 0; i < names.size(); ++i) {
        int scale = res == High ? 2 : 1;
        sheet.frames.push_back({res == High ? highName(names[i]) : names[i], colour[i], tex[i], boxW * scale, boxH * scale});
    }
    return sheet;
}

// The frame names "<title> <Theme> - AnimNN.png" for count numbers from first.
std::vector<std::string> numbered(const std::string& title, const std::string& theme, int first, int count) {
    std::vector<std::string> names;
    for (int n = first; n < first + count; ++n) names.push_back(title + " " + theme + " - Anim" + two(n) + ".png");
    return names;
}

// The image bounds of a standard sheet and of its twin.
PackRules rulesFor(Res res, bool even, std::vector<std::array<int, 2>> reach, int fillW = 0) {
    PackRules rules;
    rules.imageW = res == High ? 1024 : 512;
    rules.imageH = res == High ? 2048 : 1024;
    rules.even = even;
    rules.reach = std::move(reach);
    rules.fillW = fillW;
    return rules;
}

// ---------------------------------------------------------------------------------------------------
// Running cycle: twelve frames ending on row 140. Frame 8 is the long jump's take-off pose, frame 10 the
// hurdle clearing's landing pose and frame 12 the push-off's last pose.
Family runFamily() {
    Family f;
    f.name = "run";
    f.count = 12;
    f.boxW = 100;
    f.boxH = 150;
    f.keys = {{1, 8, 62, 108}, {4, 16, 50, 110}, {7, 7, 66, 108}, {8, 13, 56, 106}, {9, 17, 50, 108}, {12, 6, 66, 110}};
    bottoms(f, same(12, 140), same(12, 280));
    f.nightWLow = {2, 4};
    f.nightHLow = {4, 4};
    f.nightWHigh = {2, 8};
    f.nightHHigh = {6, 8};
    f.dayHigh = {{8, {29, 68, 108, 212}}, {9, {35, 66, 98, 214}}};
    f.nightLow = {{8, {11, 30, 58, 110}}};
    return f;
}

// Start sequence: the crouch (1 to 7), the set position (8 to 12, 8 being the crouch's last picture) and
// the push-off (13 to 16), which ends on the running cycle's last pose.
Family readyFamily(const Poses& run) {
    Family f;
    f.name = "ready_set_anim";
    f.count = 16;
    f.boxW = 100;
    f.boxH = 150;
    const Rect& r12 = run[0][Low][11];
    f.keys = {{1, 38, 34, 110}, {7, 7, 86, 60}, {8, 7, 86, 60}, {12, 10, 80, 74}, {16, r12.x, r12.w, r12.h}};
    bottoms(f, same(16, 140), same(16, 280));
    f.nightWLow = {2, 4};
    f.nightHLow = {4, 4};
    f.nightWHigh = {2, 8};
    f.nightHHigh = {6, 8};
    f.dayHigh = {{1, {79, 60, 64, 220}}};
    return f;
}

// One Theme block of the hurdle clearing: take-off on row 140, flight over the hurdle ending a row or two
// lower, and the landing on the running cycle's frame 10.
Family hurdleJumpFamily(const Poses& run) {
    Family f;
    f.name = "hurdles_jumping";
    f.count = 7;
    f.boxW = 100;
    f.boxH = 150;
    const Rect& r10 = run[0][Low][9];
    f.keys = {{1, 22, 46, 110}, {4, 16, 58, 100}, {7, r10.x, r10.w, r10.h}};
    bottoms(f, {140, 141, 142, 142, 141, 141, 140}, {280, 282, 283, 283, 282, 282, 280});
    f.nightWLow = {0, 4};
    f.nightHLow = {4, 4};
    f.nightWHigh = {0, 8};
    f.nightHHigh = {6, 8};
    f.dayHigh = {{1, {44, 62, 92, 218}}};
    return f;
}

// One Theme block of the fall at a hurdle: from the running stride down onto the track.
Family hurdleCrashFamily() {
    Family f;
    f.name = "hurdles_crashing";
    f.count = 7;
    f.boxW = 100;
    f.boxH = 150;
    f.keys = {{1, 20, 50, 110}, {4, 10, 78, 90}, {7, 6, 88, 50}};
    bottoms(f, {140, 141, 142, 142, 141, 140, 139}, {280, 282, 283, 283, 282, 280, 278});
    f.nightWLow = {0, 4};
    f.nightHLow = {4, 4};
    f.nightWHigh = {0, 8};
    f.nightHHigh = {6, 8};
    return f;
}

// High jump: take-off (1 to 7) rising from row 140, over the bar (8 to 11), landing on the mat (12 to 17).
Family highJumpFamily() {
    Family f;
    f.name = "highjump";
    f.count = 17;
    f.boxW = 140;
    f.boxH = 150;
    f.keys = {{1, 16, 52, 106}, {2, 18, 54, 102}, {3, 20, 56, 94}, {4, 22, 58, 90}, {5, 24, 56, 92},
              {6, 26, 54, 92}, {7, 30, 52, 94}, {9, 20, 110, 50},
              {11, 24, 104, 56}, {14, 30, 96, 60}, {17, 34, 90, 46}};
    std::vector<int> low = {140, 137, 124, 126, 123, 118, 114, 110, 104, 100, 104, 112, 120, 128, 134, 138, 140};
    std::vector<int> high = {280, 274, 248, 252, 245, 236, 228, 220, 208, 200, 208, 224, 240, 256, 268, 276, 280};
    bottoms(f, low, high);
    f.bottomLow[2][5] = 120;
    f.bottomLow[2][6] = 116;
    f.bottomHigh[2][5] = 239;
    f.bottomHigh[2][6] = 231;
    f.nightWLow = {0, 4};
    f.nightHLow = {2, 4};
    f.nightWHigh = {2, 10};
    f.nightHHigh = {6, 10};
    f.dayHigh = {{1, {35, 70, 100, 210}}};
    f.nightLow = {{1, {17, 32, 52, 108}}};
    return f;
}

// Long jump: take-off (1 to 7) from the running cycle's frame 8, flight (8 to 13), landing (14 to 18).
Family longJumpFamily(const Poses& run) {
    Family f;
    f.name = "longjump_";
    f.count = 18;
    f.boxW = 100;
    f.boxH = 150;
    const Rect& r8 = run[0][Low][7];
    f.keys = {{1, r8.x, r8.w, r8.h}, {3, 10, 64, 100}, {5, 10, 70, 92}, {7, 8, 74, 90},
              {10, 4, 88, 72}, {13, 2, 94, 70}, {15, 4, 90, 60}, {18, 10, 84, 44}};
    bottoms(f, {140, 139, 130, 129, 131, 134, 136, 132, 128, 126, 126, 128, 132, 138, 142, 146, 146, 144},
            {280, 278, 260, 257, 261, 268, 272, 264, 256, 252, 252, 256, 264, 276, 284, 292, 292, 288});
    f.nightWLow = {0, 4};
    f.nightHLow = {2, 4};
    f.nightWHigh = {2, 12};
    f.nightHHigh = {6, 8};
    return f;
}

// Javelin families share one box and the common bottom edge (177, Night 178; twins 354, Night 355).
Family javelinFamily(const std::string& name, int count, std::vector<Key> keys) {
    Family f;
    f.name = name;
    f.count = count;
    f.boxW = 220;
    f.boxH = 190;
    f.even = false;
    f.ratioTwin = true;
    f.keys = std::move(keys);
    f.bottomLow[0] = f.bottomLow[1] = same(count, 177);
    f.bottomLow[2] = same(count, 178);
    f.bottomHigh[0] = f.bottomHigh[1] = same(count, 354);
    f.bottomHigh[2] = same(count, 355);
    f.nightWLow = {4, 6};
    f.nightHLow = {1, 6};
    f.nightWHigh = {1, 12};
    f.nightHHigh = {1, 12};
    return f;
}

Family javelinLoopFamily() {
    Family f = javelinFamily("javelin_run_loop", 12, {{1, 12, 140, 106}, {4, 20, 128, 108}, {8, 11, 146, 106}, {12, 9, 148, 110}});
    f.maxH = 110;
    f.nightWLow = {1, 3};
    f.nightHLow = {1, 4};
    f.bottomHigh[0][2] = f.bottomHigh[1][2] = 353;
    f.bottomHigh[0][5] = f.bottomHigh[1][5] = 353;
    return f;
}

Family javelinRunFamily(const Poses& loop) {
    const Rect& l12 = loop[0][Low][11];
    Family f = javelinFamily("javelin_run", 15, {{1, 117, 44, 154}, {5, 100, 70, 140}, {10, 60, 110, 124}, {15, l12.x, l12.w, l12.h}});
    f.dayHigh = {{1, {235, 48, 86, 306}}};
    return f;
}

// The throw: wide frames 1 to 8 (from the run cycle's frame 8), narrow follow-through 9 to 12.
Family javelinThrowFamily(const Poses& loop) {
    const Rect& l8 = loop[0][Low][7];
    Family f = javelinFamily("javelin_throw", 12,
                             {{1, l8.x, l8.w, l8.h}, {4, 8, 150, 104}, {8, 14, 126, 108}, {9, 100, 72, 108}, {12, 107, 60, 106}});
    f.bottomLow[2][10] = 177;
    f.bottomHigh[0][9] = f.bottomHigh[1][9] = 353;
    f.bottomHigh[0][10] = f.bottomHigh[1][10] = 353;
    f.bottomHigh[2][9] = 354;
    return f;
}

// Dive: ready on the standing line (1 to 8, left edge at 13 or 14), then the dive down to the water.
Poses swimReadyPoses() {
    Family f;
    f.name = "swim_ready";
    f.count = 19;
    f.boxW = 240;
    f.boxH = 180;
    f.keys = {{1, 13, 34, 112}, {4, 14, 46, 90}, {8, 13, 64, 62}, {9, 18, 84, 64},
              {12, 40, 118, 50}, {16, 70, 124, 40}, {19, 107, 110, 36}};
    std::vector<int> low = same(8, 115);
    for (int b : {120, 128, 138, 150, 156, 162, 167, 170, 169, 167, 165}) low.push_back(b);
    std::vector<int> high = {230};
    for (int i = 0; i < 7; ++i) high.push_back(229);
    for (int b : {240, 256, 276, 300, 312, 324, 334, 339, 338, 334, 330}) high.push_back(b);
    bottoms(f, low, high);
    f.dayHigh = {{1, {29, 8, 64, 222}}};
    Poses p = makePoses(f);
    for (int i = 2; i <= 7; ++i) {
        if (i == 4) continue;
        p[0][Low][i - 1].x = 13 + pick("swim_ready|stand|" + std::to_string(i), 0, 1);
    }
    for (int i = 2; i <= 8; ++i) p[0][High][i - 1].x = 28 + pick("swim_ready|standHigh|" + std::to_string(i), 0, 1);
    p[0][High][18].x = 216;
    p[1] = p[0];
    p[2] = p[0];
    // The Night swimmer differs a little in a few frames of the dive.
    p[2][Low][16].w += 2;
    p[2][Low][18].x += 1;
    p[2][High][11].w += 2;
    p[2][High][12].h += 2;
    p[2][High][12].y -= 2;
    p[2][High][15].x += 2;
    p[2][High][16].w += 2;
    p[2][High][18].x += 1;
    return p;
}

// Crawl stroke: seventeen drawings in a band across the middle of the box; no twin is an exact double.
Poses swimPoses() {
    Family f;
    f.name = "swim";
    f.count = 17;
    f.boxW = 140;
    f.boxH = 100;
    f.keys = {{1, 9, 122, 40, 32},   {2, 10, 120, 44, 30},  {3, 8, 124, 38, 31},  {5, 12, 116, 42, 29},
              {7, 14, 112, 44, 28},  {9, 10, 120, 44, 30},  {10, 10, 120, 40, 32}, {11, 7, 126, 38, 33},
              {13, 11, 118, 42, 29}, {15, 13, 114, 44, 28}, {17, 9, 122, 42, 31}};
    f.maxH = 44;
    Poses p;
    std::vector<Rect> low = makePoses(f)[0][Low];
    for (Rect& r : low) {
        r.x = std::clamp(r.x, 2, 137 - r.w);
        r.y = std::clamp(r.y, 25, 81 - r.h);
    }
    std::vector<Rect> high;
    for (int i = 1; i <= 17; ++i) {
        const Rect& l = low[i - 1];
        std::string k = "swim|" + std::to_string(i) + "|twin";
        int jx = pick(k + "x", 0, 3);
        Rect h{2 * l.x + (jx < 2 ? jx - 2 : jx - 1), 0, 2 * l.w + 2 * pick(k + "w", -1, 1), 2 * l.h - 2 * pick(k + "h", 0, 1)};
        h.y = 2 * l.y + pick(k + "y", -2, 2);
        h.x = std::clamp(h.x, 5, 273 - h.w);
        h.y = std::clamp(h.y, 52, 161 - h.h);
        high.push_back(h);
    }
    high[0] = {19, 66, 242, 78};
    high[2] = {17, 60, 246, 78};
    for (int i : {2, 10}) {
        high[i - 1].x = 20;
        high[i - 1].w = 238;
    }
    p[0][Low] = p[1][Low] = p[2][Low] = low;
    p[0][High] = p[1][High] = p[2][High] = high;
    p[2][Low][2] = {8, 29, 124, 40};
    for (int i : {2, 10}) {
        p[2][High][i - 1].x = 18;
        p[2][High][i - 1].w = 240;
    }
    return p;
}

// Finish: from the crawl's first drawing the swimmer draws in to the wall; the front line stays at 128 to
// 131 (twins 255 to 261) while the left edge moves from 9 to 86 (twins 19 to 172).
Poses swimEndPoses(const Poses& swim) {
    Poses p;
    const int count = 11;
    struct K {
        int pos, x, y, h;
    };
    const K keys[] = {{1, 9, 32, 40}, {6, 48, 28, 48}, {11, 86, 26, 54}};
    std::vector<Rect> low, high;
    for (int i = 1; i <= count; ++i) {
        const K* a = &keys[0];
        const K* b = &keys[1];
        if (i > 6) {
            a = &keys[1];
            b = &keys[2];
        }
        double t = double(i - a->pos) / (b->pos - a->pos);
        std::string k = "swim_end|" + std::to_string(i);
        int x = static_cast<int>(std::lround(a->x + (b->x - a->x) * t)) + (i == 1 || i == 11 ? 0 : pick(k + "x", -1, 1));
        int h = 2 * static_cast<int>(std::lround((a->h + (b->h - a->h) * t) / 2));
        int y = static_cast<int>(std::lround(a->y + (b->y - a->y) * t));
        int w = (130 - x) / 2 * 2;
        low.push_back({x, y, w, h});
        int hx = i == 11 ? 172 : 2 * x + pick(k + "hx", -2, 2);
        int hw = 2 * w + 2 * pick(k + "hw", -1, 1);
        while (hx + hw > 261) hw -= 2;
        while (hx + hw < 255) hw += 2;
        high.push_back({hx, 2 * y + pick(k + "hy", -1, 1), hw, 2 * h + 2 * pick(k + "hh", -1, 1)});
    }
    low[0] = swim[0][Low][0];
    high[0] = swim[0][High][0];
    p[0][Low] = p[1][Low] = p[2][Low] = low;
    p[0][High] = p[1][High] = p[2][High] = high;
    // The Night swimmer sits a pixel higher or lower in a few frames.
    p[2][Low][3].y += 1;
    p[2][Low][4].y -= 1;
    p[2][Low][7].y += 1;
    p[2][Low][8].y -= 1;
    p[2][High][7].y += 2;
    p[2][High][8].y -= 2;
    p[2][High][10].y += 2;
    return p;
}

// A frame that landed where the Day sheet has it changes place with another of the repacked frames, or
// moves a few pixels, wherever that keeps every gap.
void moveOffDayPlaces(std::vector<Rect>& tex, const std::vector<Rect>& day, const std::vector<int>& moved,
                      const PackRules& rules) {
    auto fits = [&](const std::vector<Rect>& t) {
        try {
            verifyPacking(t, std::vector<PackItem>(t.size()), PackRules{rules.imageW, rules.imageH, rules.margin, rules.gap, rules.even, 0, 0, false, {}}, "");
            return true;
        } catch (const CatalogueError&) {
            return false;
        }
    };
    auto kept = [&](const std::vector<Rect>& t, int i) { return t[i - 1].x == day[i - 1].x && t[i - 1].y == day[i - 1].y; };
    for (int a : moved) {
        if (!kept(tex, a)) continue;
        bool done = false;
        for (int b : moved) {
            if (b == a || done) continue;
            std::vector<Rect> t = tex;
            std::swap(t[a - 1].x, t[b - 1].x);
            std::swap(t[a - 1].y, t[b - 1].y);
            if (!kept(t, a) && !kept(t, b) && fits(t)) {
                tex = t;
                done = true;
            }
        }
        for (int dy = -4; dy <= 4 && !done; dy += 2) {
            for (int dx = -4; dx <= 4 && !done; dx += 2) {
                std::vector<Rect> t = tex;
                t[a - 1].x += dx;
                t[a - 1].y += dy;
                if (!kept(t, a) && fits(t)) {
                    tex = t;
                    done = true;
                }
            }
        }
    }
}

}  // namespace

std::vector<Sheet> buildAthleteSheets() {
    std::vector<Sheet> out;
    const Poses run = makePoses(runFamily());
    Poses ready = makePoses(readyFamily(run));
    handOver(ready, 8, ready, 7);
    handOver(ready, 16, run, 12);

    // Start sequence and running cycle: one sheet per Theme; Day and Evening share their packing.
    for (int t = 0; t < 3; ++t) {
        const std::string& T = kThemes[t];
        for (Res res : {Low, High}) {
            std::string what = "ready_set_anim " + T + (res == High ? kHighSuffix : "");
            Fixed fixed;
            if (t < 2) fixed = res == Low ? Fixed{{1, {134, 190}}, {7, {2, 2}}} : Fixed{{1, {2, 764}}};
            auto reach = res == Low ? std::array<int, 2>{254, 502} : std::array<int, 2>{510, 1012};
            auto tex = pack(ready[t][res], rulesFor(res, true, {reach}), fixed, all, {{8, 7}}, what);
            std::vector<std::string> names = numbered("Char - Run - 01-On Your Mark", T, 1, 7);
            for (auto& n : numbered("Char - Run - 02-Get Set", T, 1, 5)) names.push_back(n);
            for (auto& n : numbered("Char - Run - 03-Go", T, 1, 4)) names.push_back(n);
            out.push_back(athleteSheet("ready_set_anim " + T, res, names, ready[t][res], tex, 100, 150));
        }
        for (Res res : {Low, High}) {
            std::string what = "run_anim " + T + (res == High ? kHighSuffix : "");
            Fixed fixed;
            if (t < 2) fixed = res == Low ? Fixed{{9, {116, 224}}, {12, {82, 2}}} : Fixed{{9, {408, 438}}};
            auto reach = res == Low ? std::array<int, 2>{224, 458} : std::array<int, 2>{508, 904};
            auto tex = pack(run[t][res], rulesFor(res, true, {reach}), fixed, all, {}, what);
            out.push_back(athleteSheet("run_anim " + T, res, numbered("Char - Running", T, 1, 12), run[t][res], tex, 100, 150));
        }
    }

    // Hurdle clearing and falling: one sheet for all Themes, a block of seven per Theme.
    Poses jump = makePoses(hurdleJumpFamily(run));
    handOver(jump, 7, run, 10);
    const Poses crash = makePoses(hurdleCrashFamily());
    for (Res res : {Low, High}) {
        std::vector<Rect> colour, crashColour;
        std::vector<std::string> names, crashNames;
        for (int t = 0; t < 3; ++t) {
            for (const Rect& r : jump[t][res]) colour.push_back(r);
            for (const Rect& r : crash[t][res]) crashColour.push_back(r);
            for (auto& n : numbered("Char - Jumping Hurdle", kThemes[t], 1, 7)) names.push_back(n);
            for (auto& n : numbered("Char - Falling Hurdle", kThemes[t], 1, 7)) crashNames.push_back(n);
        }
        std::string suffix = res == High ? kHighSuffix : "";
        Fixed fixed = res == Low ? Fixed{{1, {118, 2}}} : Fixed{{1, {176, 672}}};
        auto reach = res == Low ? std::array<int, 2>{466, 456} : std::array<int, 2>{680, 894};
        auto tex = pack(colour, rulesFor(res, false, {reach}), fixed, all, {}, "hurdles_jumping" + suffix);
        out.push_back(athleteSheet("hurdles_jumping", res, names, colour, tex, 100, 150));
        auto crashReach = res == Low ? std::array<int, 2>{502, 478} : std::array<int, 2>{996, 822};
        auto crashTex = pack(crashColour, rulesFor(res, false, {crashReach}), {},
                             [](int p) { return p <= 7 ? 0 : 1; }, {}, "hurdles_crashing" + suffix);
        out.push_back(athleteSheet("hurdles_crashing", res, crashNames, crashColour, crashTex, 100, 150));
    }

    // High jump and long jump: the first seven frames of a Theme lie within a stated reach.
    const Poses high = makePoses(highJumpFamily());
    Poses longj = makePoses(longJumpFamily(run));
    handOver(longj, 1, run, 8);
    auto firstSeven = [](int p) { return p <= 7 ? 0 : 1; };
    for (int t = 0; t < 3; ++t) {
        const std::string& T = kThemes[t];
        for (Res res : {Low, High}) {
            std::string suffix = res == High ? kHighSuffix : "";
            bool night = t == 2;
            auto hreach = res == Low ? (night ? std::array<int, 2>{178, 414} : std::array<int, 2>{184, 510})
                                     : (night ? std::array<int, 2>{390, 662} : std::array<int, 2>{416, 852});
            Fixed hfixed;
            if (!night) hfixed = res == Low ? Fixed{{1, {2, 116}}} : Fixed{{1, {2, 228}}};
            if (night && res == Low) hfixed = {{1, {2, 120}}};
            auto htex = pack(high[t][res], rulesFor(res, true, {hreach}), hfixed, firstSeven, {}, "highjump" + T + suffix);
            out.push_back(athleteSheet("highjump" + T, res, numbered("Char - HighJumping", T, 1, 17), high[t][res], htex, 140, 150));

            auto lreach = res == Low ? (night ? std::array<int, 2>{166, 446} : std::array<int, 2>{168, 434})
                                     : (night ? std::array<int, 2>{350, 882} : std::array<int, 2>{324, 856});
            Fixed lfixed;
            if (!night) lfixed = res == Low ? Fixed{{1, {2, 116}}} : Fixed{{1, {2, 226}}};
            if (night && res == Low) lfixed = {{1, {2, 118}}};
            auto ltex = pack(longj[t][res], rulesFor(res, true, {lreach}), lfixed, firstSeven, {}, "longjump_" + T + suffix);
            out.push_back(athleteSheet("longjump_" + T, res, numbered("Char - Long-Jumping", T, 1, 18), longj[t][res], ltex, 100, 150));
        }
    }

    // Javelin: run-up start, run cycle and throw, one sheet of each per Theme.
    const Poses loop = makePoses(javelinLoopFamily());
    Poses runup = makePoses(javelinRunFamily(loop));
    handOver(runup, 15, loop, 12);
    Poses throwing = makePoses(javelinThrowFamily(loop));
    handOver(throwing, 1, loop, 8);
    struct Jav {
        std::string sheet, title;
        const Poses* poses;
        std::array<int, 2> reach[2][2];  // [night][res]
        Fixed dayLow, dayHigh;
    };
    const Jav javelins[] = {
        {"javelin_run", "Char - Javelin Intro", &runup, {{{508, 556}, {1012, 1102}}, {{510, 678}, {1008, 1350}}},
         {{1, {448, 2}}, {15, {2, 2}}}, {{1, {880, 318}}}},
        {"javelin_run_loop", "Char - Javelin Run", &loop, {{{452, 448}, {890, 878}}, {{464, 464}, {918, 910}}},
         {{12, {154, 2}}}, {}},
        {"javelin_throw", "Char - Javelin Throw", &throwing, {{{510, 456}, {988, 900}}, {{470, 484}, {928, 948}}},
         {{1, {150, 106}}, {12, {80, 334}}}, {}},
    };
    for (const Jav& j : javelins) {
        std::array<Fixed, 2> dayPlaces;  // [res] position -> the Day texture place, which Night keeps off
        for (int t = 0; t < 3; ++t) {
            for (Res res : {Low, High}) {
                const auto& colour = (*j.poses)[t][res];
                Fixed fixed = t == 2 ? Fixed{} : (res == Low ? j.dayLow : j.dayHigh);
                if (t == 2) {
                    // Night keeps every picture off its Day place; the top-left corner goes to the tallest
                    // picture that the Day sheet keeps elsewhere.
                    int corner = 0;
                    for (std::size_t i = 0; i < colour.size(); ++i) {
                        int p = static_cast<int>(i) + 1;
                        if (dayPlaces[res][p] == std::array<int, 2>{2, 2}) continue;
                        if (corner == 0 || colour[i].h > colour[corner - 1].h) corner = p;
                    }
                    fixed[corner] = {2, 2};
                }
                auto tex = pack(colour, rulesFor(res, false, {j.reach[t == 2][res]}), fixed, all, {},
                                j.sheet + kThemes[t] + (res == High ? kHighSuffix : ""), t == 2 ? dayPlaces[res] : Fixed{});
                if (t == 0) {
                    for (std::size_t i = 0; i < tex.size(); ++i) dayPlaces[res][static_cast<int>(i) + 1] = {tex[i].x, tex[i].y};
                }
                out.push_back(athleteSheet(j.sheet + kThemes[t], res, numbered(j.title, kThemes[t], 1, static_cast<int>(colour.size())),
                                           colour, tex, 220, 190));
            }
        }
    }

    // Swimming: the dive, the crawl and the finish.
    const Poses ready2 = swimReadyPoses();
    for (int t = 0; t < 3; ++t) {
        for (Res res : {Low, High}) {
            Fixed fixed;
            if (t < 2) fixed = res == Low ? Fixed{{1, {218, 256}}} : Fixed{{1, {2, 796}}};
            PackRules rules = rulesFor(res, true, {});
            rules.imageW = res == Low ? 256 : 512;  // the dive sheets fit a 256 by 512 image (twins 512 by 1024)
            rules.imageH = res == Low ? 512 : 1024;
            auto tex = pack(ready2[t][res], rules, fixed, all, {},
                            "swim_ready" + kThemes[t]);
            out.push_back(athleteSheet("swim_ready" + kThemes[t], res, numbered("Char - Swim - Diving", kThemes[t], 1, 19),
                                       ready2[t][res], tex, 240, 180));
        }
    }
    const Poses swim = swimPoses();
    {
        // Day and Evening share one packing; the Night frame 3 is two rows taller, which pushes frames 9 and 1
        // below it down by two; the Night twin repacks eleven frames on its own.
        auto lowTex = pack(swim[0][Low], rulesFor(Low, true, {{254, 430}}), {{1, {126, 390}}, {3, {126, 304}}, {9, {126, 344}}},
                           all, {}, "swim(01-Day)");
        auto highTex = pack(swim[0][High], rulesFor(High, true, {{510, 784}}), {{1, {2, 658}}}, all, {}, "swim(01-Day) (960x640)");
        std::vector<Rect> nightLow = lowTex;
        nightLow[2].h += 2;
        nightLow[0].y += 2;
        nightLow[8].y += 2;
        std::vector<PackItem> items;
        const std::vector<int> moved = {1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 17};
        for (int i = 1; i <= 17; ++i) {
            const Rect& c = swim[2][High][i - 1];
            PackItem item{c.w, c.h, std::nullopt, 0, -1, std::nullopt};
            bool move = std::find(moved.begin(), moved.end(), i) != moved.end();
            if (!move) item.at = std::array<int, 2>{highTex[i - 1].x, highTex[i - 1].y};
            items.push_back(item);
        }
        // The first of the packing orders (rows from the top, then from the bottom) that puts every one of the
        // eleven somewhere else than in the Day sheet.
        std::vector<Rect> nightHigh;
        for (int attempt = 0; attempt < 6 && nightHigh.empty(); ++attempt) {
            PackRules nightRules = rulesFor(High, true, {{510, 804}});
            nightRules.fromBottom = attempt >= 3;
            nightRules.firstOrder = attempt % 3;
            auto trial = scanPack(items, nightRules, "swim(03-Night) (960x640)");
            moveOffDayPlaces(trial, highTex, moved, nightRules);
            bool elsewhere = std::all_of(moved.begin(), moved.end(), [&](int i) {
                return trial[i - 1].x != highTex[i - 1].x || trial[i - 1].y != highTex[i - 1].y;
            });
            if (!elsewhere) continue;
            try {
                verifyPacking(trial, items, nightRules, "swim(03-Night) (960x640)");
                nightHigh = trial;
            } catch (const CatalogueError&) {
            }
        }
        if (nightHigh.empty()) throw CatalogueError("swim(03-Night) (960x640): no packing moves all eleven frames");
        verifyPacking(nightLow, std::vector<PackItem>(17), rulesFor(Low, true, {}), "swim(03-Night)");
        for (int t = 0; t < 3; ++t) {
            auto names = numbered("Char - Swim - Swimming", kThemes[t], 1, 17);
            out.push_back(athleteSheet("swim" + kThemes[t], Low, names, swim[t][Low], t == 2 ? nightLow : lowTex, 140, 100));
            out.push_back(athleteSheet("swim" + kThemes[t], High, names, swim[t][High], t == 2 ? nightHigh : highTex, 140, 100));
        }
    }
    const Poses end = swimEndPoses(swim);
    for (int t = 0; t < 3; ++t) {
        for (Res res : {Low, High}) {
            PackRules rules = rulesFor(res, true, {}, res == Low ? 150 : 320);
            rules.imageW = res == Low ? 256 : 512;  // the finish sheets fit a 256 by 512 image (twins 512 by 1024)
            rules.imageH = res == Low ? 512 : 1024;
            auto tex = pack(end[t][res], rules, {{1, {2, 2}}}, all, {},
                            "swim_end" + kThemes[t]);
            out.push_back(athleteSheet("swim_end" + kThemes[t], res, numbered("Char - Swim - Ending", kThemes[t], 1, 11),
                                       end[t][res], tex, 140, 100));
        }
    }
    return out;
}

}  // namespace sheetgen
