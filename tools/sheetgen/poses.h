#pragma once
// The rules that turn a family's few fixed poses into the colour rectangles of every frame, Theme and
// resolution.

#include <map>
#include <string>
#include <vector>

#include "sheetgen.h"

namespace sheetgen {

// Colour rectangles of a family: [Theme][resolution][position - 1].
using Poses = std::array<std::array<std::vector<Rect>, 2>, 3>;

// A fixed low-resolution Day pose at a position; y < 0 means "from the family's bottom row".
struct Key {
    int pos, x, w, h;
    int y = -1;
};

struct Range {
    int lo = 0, hi = 0;
};

// How a family's rectangles are made and relate across resolutions and Themes.
struct Family {
    std::string name;
    int count = 0;
    int boxW = 0, boxH = 0;       // low resolution; the twin's box is twice as wide and high
    bool even = true;             // even widths and heights (texture positions follow)
    bool ratioTwin = false;       // twin sizes 1.93 to 2 times the low ones, else within 4 of twice
    std::vector<Key> keys;        // the fixed Day poses; positions between them are interpolated
    std::vector<int> bottomLow[3], bottomHigh[3];  // per Theme: the row each frame ends on (empty: no rule)
    Range nightWLow, nightHLow, nightWHigh, nightHHigh;  // Night against Day, same position
    int maxH = 0;                 // the tallest an interpolated low pose may be (0: no limit)
    std::map<int, Rect> dayHigh;     // fixed Day twin rectangles
    std::map<int, Rect> nightLow;    // fixed Night rectangles
    std::map<int, Rect> nightHigh;
};

// Day from the keys, Evening equal to Day, Night by the Night ranges, twins by the twin rule.
Poses makePoses(const Family& family);

// Copies one position of another family into every Theme and resolution (a hand-over pose).
void handOver(Poses& to, int toPos, const Poses& from, int fromPos);

}  // namespace sheetgen
