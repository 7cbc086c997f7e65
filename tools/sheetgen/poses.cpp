/*
 * Grows a few keyed rectangles into a full table by deriving each stage from the one before.
 * makePoses fills the standard Day rectangles, then their twins, copies both to Evening, and only
 * then makes Night, whose twins need the Day pair and the standard Night rectangle of the same
 * position. Entries in the fixed maps replace derived ones, and later stages build on the
 * replacements. Variation comes from pick, keyed by family name, position and part. Limits that
 * cannot be met together end in a CatalogueError from fit.
 */
#include "poses.h"

#include <algorithm>
#include <cmath>

namespace sheetgen {

namespace {

int evenRound(double v) { return 2 * static_cast<int>(std::lround(v / 2.0)); }

// The preferred value moved into every interval (and onto an even number when asked).
int fit(int pref, std::vector<Range> within, bool even, const std::string& what) {
    int lo = -1000000, hi = 1000000;
    for (const Range& r : within) {
        lo = std::max(lo, r.lo);
        hi = std::min(hi, r.hi);
    }
    if (even) {
        // Both ends move inward so an even answer stays inside every interval: 3 to 9 becomes 4 to
        // 8, and a preferred 7 then goes up to 8. The emptiness check must come after this, since
        // 5 to 5 turns into 6 to 4.
        if (lo % 2) ++lo;
        if (hi % 2) --hi;
    }
    if (lo > hi) throw CatalogueError(what + ": no value fits");
    int v = std::clamp(pref, lo, hi);
    if (even && v % 2) v = v + 1 <= hi ? v + 1 : v - 1;
    return v;
}

// A step of the range picked from the key.
int pickIn(const std::string& key, Range r, int step) {
    // Counts whole steps only, so a step of 2 keeps the parity of r.lo: 3 to 8 gives n = 2 and the
    // candidates 3, 5 and 7.
    int n = (r.hi - r.lo) / step;
    return r.lo + step * pick(key, 0, n);
}

// The twin values a standard value allows: within 4 of twice it, or 1.93 to 2 times it.
Range twinRange(int low, bool ratio) {
    if (ratio) return {static_cast<int>(std::ceil(1.93 * low)), 2 * low};
    return {2 * low - 4, 2 * low + 4};
}

// The standard Day rectangles: the keys as they stand, the positions between them interpolated and jittered.
std::vector<Rect> dayLow(const Family& f) {
    std::vector<Rect> out(f.count);
    const auto& bottoms = f.bottomLow[0];
    for (int p = 1; p <= f.count; ++p) {
        // Relies on keys sorted by position: the first one at or after p is the right end, and the
        // one before it the left end.
        auto after = std::find_if(f.keys.begin(), f.keys.end(), [&](const Key& k) { return k.pos >= p; });
        if (after == f.keys.end()) throw CatalogueError(f.name + ": no pose after position " + std::to_string(p));
        Rect r;
        if (after->pos == p) {
            r = {after->x, after->y, after->w, after->h};
            if (after->y < 0) r.y = bottoms.at(p - 1) - r.h;
        } else {
            if (after == f.keys.begin()) throw CatalogueError(f.name + ": no pose before position " + std::to_string(p));
            const Key& a = *(after - 1);
            const Key& b = *after;
            // Lies strictly between 0 and 1. With keys at 3 and 7, position 4 has t = 0.25, so
            // widths 40 and 60 give 45, which evenRound makes 46 before the jitter.
            double t = double(p - a.pos) / (b.pos - a.pos);
            auto lerp = [&](int u, int v) { return u + (v - u) * t; };
            std::string k = f.name + "|" + std::to_string(p);
            if (f.even) {
                r.w = evenRound(lerp(a.w, b.w)) + 2 * pick(k + "w", -1, 1);
                r.h = evenRound(lerp(a.h, b.h)) + 2 * pick(k + "h", -1, 1);
            } else {
                r.w = static_cast<int>(std::lround(lerp(a.w, b.w))) + pick(k + "w", -2, 2);
                r.h = static_cast<int>(std::lround(lerp(a.h, b.h))) + pick(k + "h", -2, 2);
            }
            // Capped before y is set, so a shortened pose still ends on its bottom row. Keyed
            // poses are not capped.
            if (f.maxH > 0) r.h = std::min(r.h, f.maxH);
            r.x = static_cast<int>(std::lround(lerp(a.x, b.x))) + pick(k + "x", -1, 1);
            if (!bottoms.empty()) {
                r.y = bottoms.at(p - 1) - r.h;
            } else {
                r.y = static_cast<int>(std::lround(lerp(a.y, b.y))) + pick(k + "y", -1, 1);
            }
        }
        r.x = std::clamp(r.x, 0, f.boxW - r.w);
        if (bottoms.empty()) r.y = std::clamp(r.y, 0, f.boxH - r.h);
        out[p - 1] = r;
    }
    return out;
}

// A Day twin rectangle from the standard one.
Rect twinOf(const Family& f, const Rect& low, int p) {
    std::string k = f.name + "|" + std::to_string(p) + "|twin";
    Rect r;
    if (f.ratioTwin) {
        // The lower bound matters for small sizes: a width of 50 less 4 gives 96, which is raised
        // to 97.
        r.w = std::max(2 * low.w - 2 * pick(k + "w", 0, 2), twinRange(low.w, true).lo);
        r.h = std::max(2 * low.h - 2 * pick(k + "h", 0, 2), twinRange(low.h, true).lo);
    } else {
        r.w = 2 * low.w + 2 * pick(k + "w", -1, 1);
        r.h = 2 * low.h + 2 * pick(k + "h", -1, 1);
    }
    r.x = std::clamp(2 * low.x + pick(k + "x", -2, 2), 0, 2 * f.boxW - r.w);
    if (!f.bottomHigh[0].empty()) {
        r.y = f.bottomHigh[0].at(p - 1) - r.h;
    } else {
        r.y = std::clamp(2 * low.y + pick(k + "y", -2, 2), 0, 2 * f.boxH - r.h);
    }
    return r;
}

// A standard Night rectangle: the Day one widened and heightened within the Night ranges.
Rect nightLowOf(const Family& f, const Rect& day, int p) {
    std::string k = f.name + "|" + std::to_string(p) + "|night";
    int step = f.even ? 2 : 1;
    int dw = pickIn(k + "w", f.nightWLow, step);
    int dh = pickIn(k + "h", f.nightHLow, step);
    // Half of the extra width goes to the left, which keeps the centre: x 10, width 40 and dw 6
    // give x 7, width 46.
    Rect r{day.x - dw / 2, 0, day.w + dw, day.h + dh};
    r.x = std::clamp(r.x, 0, f.boxW - r.w);
    r.y = f.bottomLow[2].empty() ? std::clamp(day.y - dh / 2, 0, f.boxH - r.h) : f.bottomLow[2].at(p - 1) - r.h;
    return r;
}

// A Night twin rectangle: the Day twin's own deviation, kept within the twin rule and the Night ranges.
Rect nightHighOf(const Family& f, const Rect& dayL, const Rect& dayH, const Rect& nightL, int p) {
    std::string what = f.name + " Night twin " + std::to_string(p);
    Rect r;
    // If Day is 40 wide and its twin 82, the deviation is 2, so a Night width of 46 prefers 94
    // before the limits apply.
    r.w = fit(2 * nightL.w + (dayH.w - 2 * dayL.w),
              {twinRange(nightL.w, f.ratioTwin), {dayH.w + f.nightWHigh.lo, dayH.w + f.nightWHigh.hi}}, f.even, what);
    std::vector<Range> heights = {twinRange(nightL.h, f.ratioTwin), {dayH.h + f.nightHHigh.lo, dayH.h + f.nightHHigh.hi}};
    if (!f.bottomHigh[2].empty() && !f.ratioTwin) {
        // The twin's top edge also stays within 4 of twice the standard one.
        int b = f.bottomHigh[2].at(p - 1);
        // As y is b minus the height, the limit on y becomes one on the height: b = 200 and a
        // standard y of 40 allow 116 to 124, so y lands in 76 to 84.
        heights.push_back({b - 2 * nightL.y - 4, b - 2 * nightL.y + 4});
    }
    r.h = fit(2 * nightL.h + (dayH.h - 2 * dayL.h), heights, f.even, what);
    r.x = fit(2 * nightL.x + (dayH.x - 2 * dayL.x), {{2 * nightL.x - 4, 2 * nightL.x + 4}, {0, 2 * f.boxW - r.w}},
              false, what);
    if (!f.bottomHigh[2].empty()) {
        r.y = f.bottomHigh[2].at(p - 1) - r.h;
    } else {
        r.y = fit(2 * nightL.y + (dayH.y - 2 * dayL.y), {{2 * nightL.y - 4, 2 * nightL.y + 4}, {0, 2 * f.boxH - r.h}},
                  false, what);
    }
    return r;
}

}  // namespace

Poses makePoses(const Family& f) {
    Poses poses;
    poses[0][Low] = dayLow(f);
    for (int p = 1; p <= f.count; ++p) {
        auto fixed = f.dayHigh.find(p);
        poses[0][High].push_back(fixed != f.dayHigh.end() ? fixed->second : twinOf(f, poses[0][Low][p - 1], p));
    }
    // Copies the vectors themselves, so a later handOver into one Theme does not show in another.
    poses[1] = poses[0];
    for (int p = 1; p <= f.count; ++p) {
        const Rect& dl = poses[0][Low][p - 1];
        const Rect& dh = poses[0][High][p - 1];
        auto fixedLow = f.nightLow.find(p);
        Rect nl = fixedLow != f.nightLow.end() ? fixedLow->second : nightLowOf(f, dl, p);
        auto fixedHigh = f.nightHigh.find(p);
        Rect nh = fixedHigh != f.nightHigh.end() ? fixedHigh->second : nightHighOf(f, dl, dh, nl, p);
        poses[2][Low].push_back(nl);
        poses[2][High].push_back(nh);
    }
    return poses;
}

void handOver(Poses& to, int toPos, const Poses& from, int fromPos) {
    // Both tables must already hold their position in all six lists, because at() throws instead
    // of growing a list.
    for (int t = 0; t < 3; ++t) {
        for (int r = 0; r < 2; ++r) to[t][r].at(toPos - 1) = from[t][r].at(fromPos - 1);
    }
}

}  // namespace sheetgen
