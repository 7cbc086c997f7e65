// The scenery and interface sheets: advert boards, distance boards, line markings, hurdle, countdown signs,
// javelin field signs and javelin, race interface, start lights, discipline tiles, logo and rhythm marks.

#include <algorithm>
#include <map>

#include "pack.h"
#include "sheetgen.h"

namespace sheetgen {

namespace {

// One picture of a scenery sheet at both resolutions.
struct Picture {
    std::string name;
    int boxW, boxH;  // low resolution
    Rect low, high;  // colour rectangles
};

// A sheet in the scenery folder; the twin doubles each box unless it has a box of its own.
Sheet scenerySheet(const std::string& name, Res res, const std::vector<Picture>& pictures,
                   const std::vector<Rect>& tex, int highBoxW = 0) {
    Sheet sheet{res == High ? name + kHighSuffix : name, "scenery", {}};
    // Pictures and tex run in parallel: tex[i] is the place of picture i, so the packer's result
    // must keep the order of the pictures and be at least as long.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        // A given highBoxW serves as both width and height, so it suits square boxes only. It is
        // ignored for the standard sheet, and 0 means the box is doubled.
        int bw = res == High ? (highBoxW ? highBoxW : 2 * p.boxW) : p.boxW;
        int bh = res == High ? (highBoxW ? highBoxW : 2 * p.boxH) : p.boxH;
        sheet.frames.push_back({res == High ? highName(p.name) : p.name, res == High ? p.high : p.low, tex[i], bw, bh});
    }
    return sheet;
}

// The pictures to pack at a resolution, some at fixed places.
std::vector<PackItem> itemsOf(const std::vector<Picture>& pictures, Res res, const std::map<int, std::array<int, 2>>& fixed = {}) {
    std::vector<PackItem> items;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Rect& c = res == High ? pictures[i].high : pictures[i].low;
        PackItem item{c.w, c.h, std::nullopt, 0, -1, std::nullopt};
        // The map counts positions from 1 while i counts from 0, so key 1 fixes pictures[0].
        // Pictures without an entry are left for the packer to place.
        if (auto f = fixed.find(static_cast<int>(i) + 1); f != fixed.end()) item.at = f->second;
        items.push_back(item);
    }
    return items;
}

// The image bounds of a sheet (the logo sheet is 1024 square in both twins) and its exact reach.
PackRules bounds(Res res, std::array<int, 2> reach, bool logo = false) {
    PackRules rules;
    rules.imageW = logo ? 1024 : (res == High ? 1024 : 512);
    rules.imageH = logo ? 1024 : (res == High ? 2048 : 1024);
    // A reach of {0, 0} leaves the list empty, so no exact extent is asked. Otherwise the single
    // entry belongs to group 0, the group that itemsOf gives to every picture.
    if (reach[0] > 0) rules.reach = {reach};
    return rules;
}

// Every rectangle of the sheet has a neighbour exactly 2 pixels away.
void tightNeighbours(const std::vector<Rect>& tex, const std::string& what) {
    for (std::size_t i = 0; i < tex.size(); ++i) {
        // Starts far above any real distance, so a sheet with a single rectangle fails the test
        // below: it has no neighbour at all.
        int nearest = 1 << 30;
        for (std::size_t j = 0; j < tex.size(); ++j) {
            // The separation is the larger of the two gaps, so a rectangle 2 pixels to the right
            // counts as tight only if it also lies no more than 2 pixels away vertically. A
            // smaller value than 2 fails just as a larger one does.
            if (i != j) nearest = std::min(nearest, separation(tex[i], tex[j]));
        }
        if (nearest != 2) throw CatalogueError(what + ": position " + std::to_string(i + 1) + " has no neighbour 2 pixels away");
    }
}

// Lays the pictures on shelves and holds them to the bounds, the reach and the tight neighbours.
std::vector<Rect> shelved(const std::vector<Picture>& pictures, Res res, const std::vector<Shelf>& shelves,
                          std::array<int, 2> reach, const std::string& what) {
    // Sizes come from the same pictures that are later written to the sheet, so a changed colour
    // rectangle usually means new shelf coordinates. The checks then throw on a stale layout
    // before any sheet is built from it.
    auto items = itemsOf(pictures, res);
    auto tex = shelfPack(items, shelves, 2, what);
    PackRules rules = bounds(res, reach);
    verifyPacking(tex, items, rules, what);
    tightNeighbours(tex, what);
    return tex;
}

// A small deterministic wobble of a rectangle for another picture of the same kind.
Rect wobble(const std::string& key, Rect r, int dx, int dy, int dw, int dh) {
    // Position only grows and size only shrinks, so the right edge stays at or below r.x + dx +
    // r.w. For {2, 1, 94, 63} with dx 2 that is 98, inside a box 100 wide. Each value has its own
    // key suffix, so the four picks do not share a key.
    r.x += pick(key + "x", 0, dx);
    r.y += pick(key + "y", 0, dy);
    r.w -= pick(key + "w", 0, dw);
    r.h -= pick(key + "h", 0, dh);
    return r;
}

// ---------------------------------------------------------------------------------------------------
// Advert boards: four large boards per Theme, then four small ones per Theme.
void banners(std::vector<Sheet>& out) {
    std::vector<Picture> p;
    // The loop order fixes the positions used below: 12 boards per layer and 4 per Theme, so p[0]
    // is the first large Day board and p[12] the first small one, or positions 1 and 13.
    for (int layer = 0; layer < 2; ++layer) {
        for (int t = 0; t < 3; ++t) {
            for (int k = 1; k <= 4; ++k) {
                std::string name = std::string("Game - Back0") + (layer ? "3 " : "1 ") + kThemes[t] + " - Advert" + two(k) + ".png";
                std::string key = "banners|" + name;
                if (layer == 0) {
                    Rect low = wobble(key, {2, 1, 94, 63}, 2, 2, 2, 0);
                    // Built from the already wobbled standard rectangle, so the twin follows it,
                    // with a second small wobble under its own key.
                    Rect high = wobble(key + "hi", {2 * low.x - 2, 2 * low.y - 2, 2 * low.w, 126}, 3, 3, 4, 0);
                    p.push_back({name, 100, 75, low, high});
                } else {
                    Rect low = wobble(key, {0, 0, 58, 39}, 2, 3, 2, 0);
                    Rect high = wobble(key + "hi", {2 * low.x, 2 * low.y, 2 * low.w, 76}, 3, 3, 4, 0);
                    p.push_back({name, 60, 45, low, high});
                }
            }
        }
    }
    // Replaces the wobbled values of the two boards that also get fixed places. This must happen
    // before itemsOf runs, since the packer takes its sizes from here.
    p[0].low = {3, 2, 94, 63};
    p[0].high = {8, 4, 186, 126};
    p[12].low = {1, 0, 58, 39};
    p[12].high = {5, 2, 112, 76};
    // Position 13 stands 2 pixels right of position 1 (98 + 94 + 2 = 194) and itself meets the
    // asked right edge: 194 + 58 = 252. On the twin sheet it meets the bottom edge instead: 860 +
    // 76 = 936.
    auto low = scanPack(itemsOf(p, Low, {{1, {98, 327}}, {13, {194, 371}}}), bounds(Low, {252, 492}), "banners");
    auto high = scanPack(itemsOf(p, High, {{1, {190, 642}}, {13, {2, 860}}}), bounds(High, {490, 936}), "banners (960x640)");
    out.push_back(scenerySheet("banners", Low, p, low));
    out.push_back(scenerySheet("banners", High, p, high));
}

// Distance boards: one sheet per Theme, the boards in the order of their names; one layout serves all three.
void distanceSigns(std::vector<Sheet>& out) {
    // Sorted as file names, not as numbers: "100M" comes before "10M" because the digit 0 sorts
    // before the letter M. The order sets the positions, so the fixed place of position 2 belongs
    // to the 10 metre board.
    const char* distances[] = {"100", "10", "110", "150", "200", "20", "250", "300", "30", "350", "400", "40", "50", "60", "70", "80", "90"};
    const char* sheets[] = {"distance_signs_day", "distance_signs_evening", "distance_signs_night"};
    // Declared outside the loop so that the layout made for the first Theme is still there for the
    // other two.
    std::vector<Rect> low, high;
    for (int t = 0; t < 3; ++t) {
        std::vector<Picture> p;
        for (const char* d : distances) {
            p.push_back({std::string("Game - Back02 ") + kThemes[t] + " - " + d + "M.png", 120, 120, {8, 8, 104, 106}, {16, 15, 208, 212}});
        }
        if (t == 0) {
            // The reach holds two columns and nine rows for the 17 boards: 2 + 104 + 2 + 104 = 212
            // across, and 2 + 9 * 106 + 8 * 2 = 972 down. Position 2 is fixed in the ninth row, at
            // 2 + 8 * 108 = 866.
            low = scanPack(itemsOf(p, Low, {{2, {2, 866}}}), bounds(Low, {212, 972}), sheets[t]);
            high = scanPack(itemsOf(p, High, {{2, {2, 1714}}}), bounds(High, {420, 1926}), std::string(sheets[t]) + kHighSuffix);
        }
        out.push_back(scenerySheet(sheets[t], Low, p, low));
        out.push_back(scenerySheet(sheets[t], High, p, high));
    }
}

// Start and finish line markings, shared by all Themes.
void lines(std::vector<Sheet>& out) {
    // Both arrays are indexed by line number, so entry i of one must be the twin of entry i of the
    // other.
    const Rect low[] = {{3, 28, 92, 90}, {9, 28, 102, 90}, {11, 28, 98, 90}, {12, 28, 96, 90}};
    const Rect high[] = {{7, 57, 182, 178}, {19, 57, 202, 178}, {22, 57, 196, 178}, {25, 57, 190, 178}};
    std::vector<Picture> p;
    for (int i = 0; i < 4; ++i) p.push_back({"Game - Back02 (01-02-03-All) - Line" + two(i + 1) + ".png", 120, 120, low[i], high[i]});
    // The fixed first picture ends on the asked bottom edge in both sheets: 94 + 90 = 184 here and
    // 182 + 178 = 360 in the twin.
    auto lt = scanPack(itemsOf(p, Low, {{1, {100, 94}}}), bounds(Low, {204, 184}), "start_end_line");
    auto ht = scanPack(itemsOf(p, High, {{1, {194, 182}}}), bounds(High, {402, 360}), "start_end_line (960x640)");
    out.push_back(scenerySheet("start_end_line", Low, p, lt));
    out.push_back(scenerySheet("start_end_line", High, p, ht));
}

// The hurdle: per Theme Hurdle01 standing, 02 and 04 tipping (whole box), 03, 05, 06 and 07 falling and lying.
void hurdle(std::vector<Sheet>& out) {
    std::vector<Picture> p;
    for (int t = 0; t < 3; ++t) {
        bool night = t == 2;
        // A few sizes differ by Theme, so the rectangles are rebuilt in each pass and one shelf
        // position cannot simply be swapped for the same drawing of another Theme.
        const Rect low[7] = {{8, 9, 66, 106},
                             {0, 0, 120, 120},
                             night ? Rect{9, 50, 86, 64} : Rect{10, 50, 84, 64},
                             {0, 0, 120, 120},
                             night ? Rect{11, 56, 86, 60} : Rect{12, 56, 84, 60},
                             {5, 76, 110, 40},
                             {3, 48, 114, 68}};
        const Rect high[7] = {t == 0 ? Rect{19, 19, 128, 210} : Rect{18, 19, 130, 210},
                              {0, 0, 240, 240},
                              night ? Rect{18, 100, 172, 128} : Rect{20, 100, 168, 128},
                              {0, 0, 240, 240},
                              night ? Rect{23, 110, 170, 122} : Rect{25, 114, 166, 116},
                              t == 0 ? Rect{12, 152, 216, 80} : Rect{10, 152, 220, 80},
                              night ? Rect{6, 95, 228, 138} : Rect{6, 96, 228, 136}};
        for (int f = 0; f < 7; ++f) {
            p.push_back({std::string("Game - Back02 ") + kThemes[t] + " - Hurdle" + two(f + 1) + ".png", 120, 120, low[f], high[f]});
        }
    }
    // Shelves of the standard sheet; positions 1 to 7 Day, 8 to 14 Evening, 15 to 21 Night.
    const std::vector<Shelf> lowShelves = {
        {2, 2, {2, 4, 9, 8, 15}}, {2, 124, {11, 16, 18, 6}}, {2, 246, {10, 13, 20}},
        {2, 312, {3, 17, 5, 1, 12, 19}}, {2, 420, {7, 14, 21}}};
    // Two stacks of shelves stand side by side, at x = 2 and x = 510. The right one gives the
    // right edge, 510 + 130 + 2 + 130 + 2 + 216 = 990, and the last shelf of the left one the
    // bottom edge, 846 + 122 = 968.
    const std::vector<Shelf> highShelves = {
        {2, 2, {2, 4}},       {2, 244, {9, 11}},     {2, 486, {16, 18}},     {510, 2, {8, 15, 6}},
        {510, 214, {7, 14}}, {510, 352, {21, 13}}, {510, 492, {1, 17, 12}}, {510, 704, {3, 10}},
        {2, 728, {5, 20}},   {2, 846, {19}}};
    out.push_back(scenerySheet("hurdle_animation", Low, p, shelved(p, Low, lowShelves, {502, 488}, "hurdle_animation")));
    out.push_back(scenerySheet("hurdle_animation", High, p, shelved(p, High, highShelves, {990, 968}, "hurdle_animation (960x640)")));
}

// Red countdown signs: per Theme 10, 20, 30, 40, 50 and 5 metres, ordered by name.
void redSigns(std::vector<Sheet>& out) {
    // In name order "5M" follows "50M", so the larger 5 metre sign is the last of each six:
    // positions 6, 12 and 18.
    const char* labels[] = {"10", "20", "30", "40", "50", "5"};
    const Rect low[] = {{11, 9, 38, 32}, {12, 10, 36, 30}, {12, 10, 36, 30}, {12, 10, 36, 30}, {12, 10, 36, 30}, {3, 0, 56, 48}};
    const Rect high[] = {{22, 18, 76, 64}, {24, 19, 72, 62}, {25, 20, 70, 60}, {24, 19, 72, 62}, {25, 20, 70, 60}, {4, 0, 116, 92}};
    std::vector<Picture> p;
    for (int t = 0; t < 3; ++t) {
        for (int i = 0; i < 6; ++i) {
            p.push_back({std::string("Game - Back02 ") + kThemes[t] + " - Countdown (Alt) " + labels[i] + "M.png", 60, 50, low[i], high[i]});
        }
    }
    // The three large signs share the first shelf, which gives the right edge: 3 * 56 + 2 * 38 + 4
    // * 2 + 2 = 254. The last shelf gives the bottom edge, 150 + 30 = 180.
    const std::vector<Shelf> lowShelves = {
        {2, 2, {12, 18, 6, 1, 7}}, {2, 52, {13, 2, 3, 4}}, {2, 86, {5, 8, 9}}, {2, 118, {10, 11, 14}}, {2, 150, {15, 16, 17}}};
    // Here the third shelf is the widest: seven signs of 70 or 72 make 496, and six gaps and the
    // margin bring it to 510.
    const std::vector<Shelf> highShelves = {{2, 2, {6, 12, 1, 7, 13}}, {2, 96, {18, 2, 3, 4, 5, 8}}, {2, 190, {9, 10, 11, 14, 15, 16, 17}}};
    out.push_back(scenerySheet("red_signs", Low, p, shelved(p, Low, lowShelves, {254, 180}, "red_signs")));
    out.push_back(scenerySheet("red_signs", High, p, shelved(p, High, highShelves, {510, 252}, "red_signs (960x640)")));
}

// Javelin field: the distance line, then the signs ordered by name; the three Themes share every value.
void javelinSigns(std::vector<Sheet>& out) {
    const char* labels[] = {"100", "10", "20", "30", "40", "50", "60", "70", "80", "90"};
    // Position 1 is the distance line and 2 to 11 are the signs. The first shelf gives the right
    // edge, 2 + 126 + 2 + 44 + 2 + 44 = 220, and the last the bottom edge, 182 + 36 = 218.
    const std::vector<Shelf> lowShelves = {{2, 2, {1, 2, 3}}, {2, 106, {4, 5, 6, 7}}, {2, 144, {8, 9, 10}}, {2, 182, {11}}};
    const std::vector<Shelf> highShelves = {{2, 2, {1, 2, 3}}, {2, 208, {4, 5, 6, 7}}, {2, 282, {8, 9, 10}}, {2, 356, {11}}};
    for (int t = 0; t < 3; ++t) {
        // The line's name carries no Theme, so the same picture goes on all three sheets, while
        // the signs are named per Theme.
        std::vector<Picture> p = {{"Game - Back02 (01-02-03) - Javelin - Line.png", 130, 110, {3, 0, 126, 102}, {6, 0, 252, 204}}};
        for (const char* l : labels) {
            p.push_back({std::string("Game - Back02 ") + kThemes[t] + " - Javelin - " + l + "M.png", 60, 40, {11, 4, 44, 36}, {22, 8, 88, 72}});
        }
        std::string name = "javelin_distance_signs" + kThemes[t];
        out.push_back(scenerySheet(name, Low, p, shelved(p, Low, lowShelves, {220, 218}, name)));
        out.push_back(scenerySheet(name, High, p, shelved(p, High, highShelves, {434, 428}, name + kHighSuffix)));
    }
}

// The thrown javelin, two drawings per Theme; the Night one fills its standard box.
void javelinItem(std::vector<Sheet>& out) {
    const Rect low[] = {{2, 3, 146, 4}, {1, 2, 148, 6}, {2, 3, 146, 4}, {1, 2, 148, 6}, {0, 0, 150, 10}, {1, 0, 148, 10}};
    const Rect high[] = {{4, 6, 292, 8}, {2, 4, 296, 12}, {4, 6, 292, 8}, {2, 4, 296, 12}, {0, 0, 300, 18}, {2, 2, 296, 16}};
    std::vector<Picture> p;
    for (int i = 0; i < 6; ++i) {
        // Two entries per Theme: i / 2 picks the Theme and i % 2 the drawing, so positions 5 and 6
        // are the Night ones.
        p.push_back({std::string("Char - Javelin ") + kThemes[i / 2] + " - Anim" + two(i % 2 + 1) + ".png", 150, 10, low[i], high[i]});
    }
    // One javelin per shelf, the tallest first. Each y is the previous one plus that height and 2:
    // 2 + 10 + 2 = 14, and so on to 48 + 4 = 52, the asked bottom edge.
    const std::vector<Shelf> lowShelves = {{2, 2, {5}}, {2, 14, {6}}, {2, 26, {2}}, {2, 34, {4}}, {2, 42, {3}}, {2, 48, {1}}};
    // Positions 1 and 3 swap places compared with the standard sheet. They have the same size, so
    // the extent is the same either way.
    const std::vector<Shelf> highShelves = {{2, 2, {5}}, {2, 22, {6}}, {2, 40, {2}}, {2, 54, {4}}, {2, 68, {1}}, {2, 78, {3}}};
    out.push_back(scenerySheet("javelin_item", Low, p, shelved(p, Low, lowShelves, {152, 52}, "javelin_item")));
    out.push_back(scenerySheet("javelin_item", High, p, shelved(p, High, highShelves, {302, 86}, "javelin_item (960x640)")));
}

// Race interface: speed meter, stamina meter, clock backdrops, digits and decimal point.
void ingameGui(std::vector<Sheet>& out) {
    std::vector<Picture> p = {
        {"GUI - Speed - Back.png", 205, 16, {2, 2, 201, 12}, {4, 4, 402, 24}},
        {"GUI - Speed - Bar.png", 205, 16, {2, 3, 201, 10}, {5, 6, 400, 20}},
        {"GUI - Speed - Bar (Locked).png", 205, 16, {2, 3, 201, 10}, {4, 6, 402, 20}},
        {"GUI - Speed - Front.png", 205, 16, {0, 1, 205, 14}, {0, 2, 410, 28}},
        {"GUI - Stamina - Back.png", 105, 10, {1, 1, 103, 8}, {2, 2, 206, 16}},
        {"GUI - Stamina - Bar.png", 105, 10, {2, 2, 101, 6}, {4, 4, 202, 12}},
        {"GUI - Stamina - Front.png", 105, 10, {0, 0, 105, 9}, {0, 0, 210, 18}},
        {"GUI - Timer - Art (Small Shadow Bottom).png", 100, 45, {2, 3, 96, 40}, {4, 6, 192, 80}},
        {"GUI - Timer - Art.png", 100, 45, {2, 2, 96, 36}, {4, 4, 192, 72}},
    };
    // Indexed by the digit itself. Digit d becomes position d + 10, after the nine meter and clock
    // pictures.
    const int digitW[] = {12, 8, 12, 12, 13, 12, 12, 12, 12, 12};
    for (int d = 0; d < 10; ++d) {
        int w = digitW[d];
        // Centres the digit in its box. A width of 13 gives x = 3 in the standard box after
        // integer division, while the twin is exactly centred: x = 7 and width 26 leave 7 of 40 on
        // the right.
        p.push_back({"GUI - Timer - Number " + std::to_string(d) + ".png", 20, 25, {(20 - w) / 2, 2, w, 21}, {20 - w, 4, 2 * w, 42}});
    }
    p.push_back({"GUI - Timer - Punkt.png", 20, 25, {7, 17, 6, 6}, {14, 34, 12, 12}});
    auto low = scanPack(itemsOf(p, Low, {{1, {2, 32}}}), bounds(Low, {249, 119}), "ingame_gui");
    auto high = scanPack(itemsOf(p, High, {{1, {2, 32}}}), bounds(High, {506, 248}), "ingame_gui (960x640)");
    out.push_back(scenerySheet("ingame_gui", Low, p, low));
    out.push_back(scenerySheet("ingame_gui", High, p, high));
}

// Start lights: seven drawings with one colour rectangle.
void startSignals(std::vector<Sheet>& out) {
    std::vector<Picture> p;
    for (int i = 1; i <= 7; ++i) p.push_back({"GUI - Ready Set Go - Anim" + two(i) + ".png", 95, 40, {2, 0, 91, 38}, {5, 2, 180, 74}});
    // The seven equal drawings fit two columns of four rows: 2 + 91 + 2 + 91 = 186 across and 2 +
    // 4 * 38 + 3 * 2 = 160 down. The fixed place is the fourth row, 2 + 3 * 40 = 122.
    auto low = scanPack(itemsOf(p, Low, {{1, {2, 122}}}), bounds(Low, {186, 160}), "startsignals");
    // Two columns with the least gap would end at 364, so the asked 372 needs one drawing to stand
    // 8 pixels farther out, at x = 192.
    auto high = scanPack(itemsOf(p, High, {{1, {2, 230}}}), bounds(High, {372, 304}), "startsignals (960x640)");
    out.push_back(scenerySheet("startsignals", Low, p, low));
    out.push_back(scenerySheet("startsignals", High, p, high));
}

// Discipline tiles: backs, fronts and medal borders, ordered by name; the twin's box is 195.
void levelMenu(std::vector<Sheet>& out) {
    // The order sets the positions: position 1, the 100m back, is the one overridden and fixed
    // below. A part inserted before it would shift both onto another picture.
    const char* parts[] = {"Discipline 100m (Back)", "Discipline 100m-400m (Front)", "Discipline 200m (Back)", "Discipline 300m (Back)",
                           "Discipline 400m (Back)", "Discipline High Jump (Back)", "Discipline High Jump (Front)",
                           "Discipline Hurdles (Back)", "Discipline Hurdles (Front)", "Discipline Javelin (Back)",
                           "Discipline Javelin (Front)", "Discipline Long Jump (Back)", "Discipline Long Jump (Front)",
                           "Discipline Swimming (Back)", "Discipline Swimming (Front)", "Icon Border (Bronze)",
                           "Icon Border (Gold)", "Icon Border (Locked)", "Icon Border (Normal)", "Icon Border (Silver)"};
    std::vector<Picture> p;
    for (const char* part : parts) {
        std::string name = std::string("GUI - Selection Screen - ") + part + ".png";
        std::string s = part;
        Rect low;
        // The kind is read from the name, and each kind has its own base rectangle. A part with
        // neither word in it is treated as a back.
        if (s.find("Border") != std::string::npos) {
            low = wobble(name, {1, 1, 92, 92}, 1, 1, 2, 2);
        } else if (s.find("Front") != std::string::npos) {
            low = wobble(name, {14, 14, 66, 60}, 4, 4, 6, 6);
        } else {
            low = wobble(name, {4, 2, 80, 82}, 2, 2, 4, 4);
        }
        Rect high = wobble(name + "hi", {2 * low.x - 1, 2 * low.y - 1, 2 * low.w, 2 * low.h}, 2, 2, 2, 2);
        // The twin's box is 195 wide, one less than twice 98, so the size is cut to what is left
        // of it: an x of 5 leaves at most 190.
        high.w = std::min(high.w, 195 - high.x);
        high.h = std::min(high.h, 195 - high.y);
        p.push_back({name, 98, 98, low, high});
    }
    // Set after the loop and before packing, as the fixed places depend on these sizes: 254 + 78 =
    // 332 and 497 + 155 = 652 are the asked right edges.
    p[0].low = {5, 3, 78, 80};
    p[0].high = {10, 6, 155, 159};
    auto low = scanPack(itemsOf(p, Low, {{1, {254, 240}}}), bounds(Low, {332, 506}), "levelmenu");
    auto high = scanPack(itemsOf(p, High, {{1, {497, 467}}}), bounds(High, {652, 1018}), "levelmenu (960x640)");
    out.push_back(scenerySheet("levelmenu", Low, p, low));
    out.push_back(scenerySheet("levelmenu", High, p, high, 195));
}

// The maker's logo: seven drawings shown as 1 2 3 four times, then 4 4 5 5 6 6 7 7; one box in both twins.
void introGfx(std::vector<Sheet>& out) {
    const Rect drawings[7] = {{95, 32, 148, 106}, {84, 40, 172, 112}, {70, 46, 200, 130}, {44, 28, 252, 270},
                              {30, 20, 280, 300}, {28, 18, 284, 304}, {26, 16, 288, 308}};
    std::vector<int> shows;
    // Makes 20 frames of 0-based drawings: 0, 1, 2 four times over, then 3 to 6 twice each.
    for (int i = 0; i < 12; ++i) shows.push_back(i % 3);
    for (int d = 3; d < 7; ++d) shows.insert(shows.end(), {d, d});
    std::vector<PackItem> items;
    std::vector<Picture> p;
    for (std::size_t i = 0; i < shows.size(); ++i) {
        int d = shows[i];
        const Rect& c = drawings[d];
        p.push_back({"Screen - Splash - HalvorskAnim" + two(d + 1) + ".png", 340, 340, c, c});
        PackItem item{c.w, c.h, std::nullopt, 0, -1, std::nullopt};
        // Searches from the front and stops at the first match, so every repeat points straight at
        // the first frame with that drawing and not at another repeat. The index counts from 0,
        // unlike the fixed positions elsewhere: frame 3 gets sameAs 0, and frame 13 gets 12.
        for (std::size_t j = 0; j < i; ++j) {
            if (shows[j] == d) {
                item.sameAs = static_cast<int>(j);
                break;
            }
        }
        // Only the first frame is fixed, and it sets the right edge: 466 + 148 = 614.
        if (i == 0) item.at = std::array<int, 2>{466, 116};
        items.push_back(item);
    }
    // One layout serves both sheets because the drawings have the same size in each. With the logo
    // flag set, the resolution passed here does not change the bounds.
    auto tex = scanPack(items, bounds(Low, {614, 962}, true), "intro_gfx");
    out.push_back(scenerySheet("intro_gfx", Low, p, tex));
    // Without the 340 the twin's box would be doubled to 680, although its colour rectangles are
    // not doubled.
    out.push_back(scenerySheet("intro_gfx", High, p, tex, 340));
}

// Rhythm marks: the grade flashes of a long mark's end and start and of a round mark, per colour, and the
// grey marks, ordered by name.
void rythm(std::vector<Sheet>& out) {
    // End marks keep their left edge at 0 as they shrink, and start marks their right edge at 30
    // (2 + 28, 4 + 26), while round marks stay centred: 5 + 20 + 5 = 30.
    const Rect endLow[5] = {{0, 1, 30, 28}, {0, 3, 28, 24}, {0, 4, 26, 22}, {0, 5, 26, 20}, {0, 5, 26, 20}};
    const Rect endHigh[5] = {{0, 3, 58, 54}, {0, 7, 54, 46}, {0, 9, 52, 42}, {0, 10, 50, 40}, {0, 10, 50, 40}};
    const Rect startLow[5] = {{0, 1, 30, 28}, {2, 3, 28, 24}, {4, 4, 26, 22}, {4, 5, 26, 20}, {4, 5, 26, 20}};
    const Rect startHigh[5] = {{2, 3, 58, 54}, {6, 7, 54, 46}, {8, 9, 52, 42}, {9, 10, 50, 40}, {9, 10, 50, 40}};
    const Rect roundLow[5] = {{1, 1, 28, 28}, {2, 2, 26, 26}, {3, 3, 24, 24}, {4, 4, 22, 22}, {5, 5, 20, 20}};
    const Rect roundHigh[5] = {{3, 3, 54, 54}, {4, 4, 52, 52}, {7, 7, 46, 46}, {8, 8, 44, 44}, {11, 11, 38, 38}};
    std::vector<Picture> p;
    // Adds 15 pictures per colour: five end, five start and five round flashes. Green is thus 1 to
    // 15, the grey marks 16 to 19, Orange 20 to 34 and Red 35 to 49.
    auto flashes = [&](const std::string& colour) {
        for (int i = 0; i < 5; ++i) p.push_back({"GUI - Rythm - Button " + colour + " (End) - Anim" + two(i + 1) + ".png", 30, 30, endLow[i], endHigh[i]});
        for (int i = 0; i < 5; ++i) p.push_back({"GUI - Rythm - Button " + colour + " (Start) - Anim" + two(i + 1) + ".png", 30, 30, startLow[i], startHigh[i]});
        for (int i = 0; i < 5; ++i) p.push_back({"GUI - Rythm - Button " + colour + " - Anim" + two(i + 1) + ".png", 30, 30, roundLow[i], roundHigh[i]});
    };
    flashes("Green");
    p.push_back({"GUI - Rythm - Button Grey (Bar).png", 30, 30, {0, 2, 30, 26}, {0, 5, 60, 50}});
    p.push_back({"GUI - Rythm - Button Grey (End).png", 30, 30, {0, 2, 16, 26}, {0, 5, 32, 50}});
    p.push_back({"GUI - Rythm - Button Grey (Start).png", 30, 30, {14, 2, 16, 26}, {28, 5, 32, 50}});
    p.push_back({"GUI - Rythm - Button Grey.png", 30, 30, {2, 2, 26, 26}, {5, 5, 50, 50}});
    flashes("Orange");
    flashes("Red");
    // All seven are Green flashes: the five end ones and the first two start ones. The places
    // already keep the wider gap set below: position 6 ends at 148 + 30 = 178, and position 1
    // starts 6 pixels later at 184.
    const std::map<int, std::array<int, 2>> lowFixed = {{1, {184, 4}}, {2, {72, 38}}, {3, {138, 66}}, {4, {126, 120}},
                                                        {5, {158, 118}}, {6, {148, 4}}, {7, {38, 38}}};
    const std::map<int, std::array<int, 2>> highFixed = {{1, {326, 4}}, {2, {4, 418}}, {3, {64, 350}}, {4, {178, 340}},
                                                         {5, {178, 294}}, {6, {262, 4}}, {7, {4, 366}}};
    // No exact reach is asked here. The margin and gap are wider than the defaults of 2, and the
    // packer is given a width to fill instead.
    PackRules rules = bounds(Low, {0, 0});
    rules.margin = 4;
    rules.gap = 6;
    rules.fillW = 256;
    auto low = scanPack(itemsOf(p, Low, lowFixed), rules, "rythm");
    // Replaces the whole set of rules, which puts margin, gap and fillW back to their defaults, so
    // all three have to be set again for the twin.
    rules = bounds(High, {0, 0});
    rules.margin = 4;
    rules.gap = 6;
    rules.fillW = 512;
    auto high = scanPack(itemsOf(p, High, highFixed), rules, "rythm (960x640)");
    out.push_back(scenerySheet("rythm", Low, p, low));
    out.push_back(scenerySheet("rythm", High, p, high));
}

}  // namespace

// Gives 32 sheets, each standard sheet directly followed by its twin: six each from the distance
// boards and the javelin field, two from each of the other ten. The call order is the order of the
// result. If a builder throws, the list is dropped and the caller gets no partial result.
std::vector<Sheet> buildScenerySheets() {
    std::vector<Sheet> out;
    banners(out);
    distanceSigns(out);
    lines(out);
    hurdle(out);
    redSigns(out);
    javelinSigns(out);
    javelinItem(out);
    ingameGui(out);
    startSignals(out);
    levelMenu(out);
    introGfx(out);
    rythm(out);
    return out;
}

}  // namespace sheetgen
