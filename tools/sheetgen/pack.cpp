/*
 * Places rectangles in an image, either by searching for free places or by laying them along given
 * shelves. The search keeps a list of optional rectangles, indexed like the items: fixed ones go
 * in first, then group after group, and an empty entry blocks nothing. Once a group is placed, one
 * of its rectangles may be pushed out to meet the group's target edge. The search ends by checking
 * its own result, while the shelf route leaves margins, image bounds and spacing to a separate
 * verifyPacking call.
 */
#include "pack.h"

#include <algorithm>
#include <numeric>

namespace sheetgen {

namespace {

int roundUp(int v, bool even) { return even && (v % 2 != 0) ? v + 1 : v; }

// The first rectangle of `placed` that comes nearer than `gap` to r, or -1.
int firstConflict(const Rect& r, const std::vector<std::optional<Rect>>& placed, int gap) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i] && separation(r, *placed[i]) < gap) return static_cast<int>(i);
    }
    return -1;
}

// The first free place for a w by h rectangle inside maxRight by maxBottom, rows from the top.
std::optional<Rect> firstFit(int w, int h, int maxRight, int maxBottom, const PackRules& rules,
                             const std::vector<std::optional<Rect>>& placed, const std::optional<std::array<int, 2>>& avoid) {
    int lastY = maxBottom - h;
    // Bottom-up rows start here and step by 2, so an odd start would make each of them odd:
    // maxBottom 101 with h 20 gives 81, lowered to 80.
    if (rules.even && lastY % 2) --lastY;
    for (int row = 0, y = rules.fromBottom ? lastY : rules.margin; y >= rules.margin && y <= lastY;
         ++row, y = rules.fromBottom ? lastY - 2 * row : rules.margin + 2 * row) {
        int x = rules.margin;
        while (x + w <= maxRight) {
            Rect r{x, y, w, h};
            int c = firstConflict(r, placed, rules.gap);
            bool avoided = avoid && (*avoid)[0] == x && (*avoid)[1] == y;
            if (c < 0 && !avoided) return r;
            // Jumps past the whole obstacle instead of creeping along it: a right edge of 31 and a
            // gap of 2 give 33, or 34 when even. The minimum step of 2 also leaves a place that is
            // free but to be avoided.
            x = c < 0 ? x + 2 : std::max(x + 2, roundUp(placed[c]->right() + rules.gap, rules.even));
        }
    }
    return std::nullopt;
}

// Moves one rectangle of the group out so that the group's largest edge meets the target.
void stretchGroup(std::vector<std::optional<Rect>>& placed, const std::vector<PackItem>& items, int group,
                  int target, bool horizontal, const PackRules& rules) {
    if (target <= 0) return;
    auto edge = [&](const Rect& r) { return horizontal ? r.right() : r.bottom(); };
    int best = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].group != group || !placed[i]) continue;
        if (best < 0 || edge(*placed[i]) > edge(*placed[best])) best = static_cast<int>(i);
    }
    // If the largest edge falls short, so does every other edge in the group, which is why moving
    // a single rectangle is enough to make the group end exactly on the target.
    if (best < 0 || edge(*placed[best]) >= target) return;
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // The rectangle nearest the target is tried first, as it has the shortest way to go; unplaced
    // ones sort last with -1.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int ea = placed[a] ? edge(*placed[a]) : -1, eb = placed[b] ? edge(*placed[b]) : -1;
        return ea > eb;
    });
    for (int i : order) {
        if (items[i].group != group || !placed[i] || items[i].at || items[i].sameAs >= 0) continue;
        Rect moved = *placed[i];
        (horizontal ? moved.x : moved.y) += target - edge(moved);
        // The picture and every position showing it move together.
        std::vector<std::size_t> together = {static_cast<std::size_t>(i)};
        for (std::size_t j = 0; j < items.size(); ++j) {
            if (items[j].sameAs == i) together.push_back(j);
        }
        // Without emptying these entries, the old place of the same picture would count as a clash
        // whenever the move is short.
        std::vector<std::optional<Rect>> rest = placed;
        for (std::size_t j : together) rest[j].reset();
        bool clash = firstConflict(moved, rest, rules.gap) >= 0 ||
                     (items[i].avoid && (*items[i].avoid)[0] == moved.x && (*items[i].avoid)[1] == moved.y);
        // If no candidate passes, nothing moves and the missed target is left for verifyPacking to
        // report.
        if (!clash && (!rules.even || (moved.x % 2 == 0 && moved.y % 2 == 0))) {
            for (std::size_t j : together) placed[j] = moved;
            return;
        }
    }
}

}  // namespace

// The larger of the horizontal and vertical gaps: negative when the rectangles overlap, 0 when
// they touch. If a ends at x 10 and b starts at x 12 in the same rows, sx is 2, sy is negative and
// the result is 2.
int separation(const Rect& a, const Rect& b) {
    int sx = std::max(b.x - a.right(), a.x - b.right());
    int sy = std::max(b.y - a.bottom(), a.y - b.bottom());
    return std::max(sx, sy);
}

std::vector<Rect> scanPack(const std::vector<PackItem>& items, const PackRules& rules, const std::string& what) {
    std::vector<std::optional<Rect>> placed(items.size());
    int groups = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        groups = std::max(groups, items[i].group + 1);
        // Fixed rectangles of all groups go in before any search, so that earlier groups also keep
        // clear of those in later ones.
        if (items[i].at) placed[i] = Rect{(*items[i].at)[0], (*items[i].at)[1], items[i].w, items[i].h};
    }
    for (int g = 0; g < groups; ++g) {
        std::array<int, 2> reach = g < static_cast<int>(rules.reach.size()) ? rules.reach[g] : std::array<int, 2>{0, 0};
        int maxRight = reach[0] > 0 ? reach[0] : rules.imageW;
        int maxBottom = reach[1] > 0 ? reach[1] : rules.imageH;
        // The search may be held narrower than the reach: with a reach of 200 and fillW 180,
        // searched pieces stay within 180 until stretchGroup pushes one out to 200.
        if (rules.fillW > 0) maxRight = std::min(maxRight, rules.fillW);
        std::vector<int> order;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].group == g && !items[i].at && items[i].sameAs < 0) order.push_back(static_cast<int>(i));
        }
        // Tallest first; when that leaves no room, widest first, then largest first.
        std::string failure;
        bool done = false;
        for (int attempt = 0; attempt < 3 && !done; ++attempt) {
            // Each rule gets one turn, starting at firstOrder: 1 gives rules 1, 2, 0.
            int rule = (rules.firstOrder + attempt) % 3;
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                long ka = rule == 0 ? items[a].h : rule == 1 ? items[a].w : long(items[a].w) * items[a].h;
                long kb = rule == 0 ? items[b].h : rule == 1 ? items[b].w : long(items[b].w) * items[b].h;
                if (ka != kb) return ka > kb;
                return rule == 0 ? items[a].w > items[b].w : items[a].h > items[b].h;
            });
            // Work goes on in a copy, so a failed attempt leaves placed as it was for the next
            // order.
            std::vector<std::optional<Rect>> trial = placed;
            done = true;
            for (int i : order) {
                auto spot = firstFit(items[i].w, items[i].h, maxRight, maxBottom, rules, trial, items[i].avoid);
                if (!spot) {
                    if (failure.empty()) {
                        failure = "no room for position " + std::to_string(i + 1);
                        for (std::size_t j = 0; j < items.size(); ++j) {
                            failure += "\n  " + std::to_string(j + 1) + ": " + std::to_string(items[j].w) + "x" + std::to_string(items[j].h);
                            if (trial[j]) failure += " at " + std::to_string(trial[j]->x) + "," + std::to_string(trial[j]->y);
                        }
                    }
                    done = false;
                    break;
                }
                trial[i] = spot;
            }
            if (done) placed = trial;
        }
        if (!done) throw CatalogueError(what + ": " + failure);
        // Copies are filled in before stretching because they count towards their own group's
        // edge. One whose source belongs to a later group stays empty until that group is placed.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].sameAs >= 0) placed[i] = placed[items[i].sameAs];
        }
        stretchGroup(placed, items, g, reach[0], true, rules);
        // This second move changes only y, so the right edge set by the call before it holds.
        stretchGroup(placed, items, g, reach[1], false, rules);
    }
    std::vector<Rect> out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].sameAs >= 0) placed[i] = placed[items[i].sameAs];
        out.push_back(*placed[i]);
    }
    verifyPacking(out, items, rules, what);
    return out;
}

// Lays each shelf from left to right: starting at x 2 with gap 2, widths 10 and 20 land at x 2 and
// 14. Shelf positions count from one, hence pos - 1, and each item must stand on exactly one
// shelf.
std::vector<Rect> shelfPack(const std::vector<PackItem>& items, const std::vector<Shelf>& shelves, int gap,
                            const std::string& what) {
    std::vector<std::optional<Rect>> placed(items.size());
    for (const Shelf& shelf : shelves) {
        int x = shelf.x;
        for (int pos : shelf.items) {
            const PackItem& item = items.at(pos - 1);
            if (placed[pos - 1]) throw CatalogueError(what + ": position " + std::to_string(pos) + " shelved twice");
            placed[pos - 1] = Rect{x, shelf.y, item.w, item.h};
            x += item.w + gap;
        }
    }
    std::vector<Rect> out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!placed[i]) throw CatalogueError(what + ": position " + std::to_string(i + 1) + " on no shelf");
        // A fixed place does not steer the item here; it is only compared with where the shelf put
        // it.
        if (items[i].at && ((*items[i].at)[0] != placed[i]->x || (*items[i].at)[1] != placed[i]->y)) {
            throw CatalogueError(what + ": position " + std::to_string(i + 1) + " off its fixed place");
        }
        out.push_back(*placed[i]);
    }
    return out;
}

void verifyPacking(const std::vector<Rect>& tex, const std::vector<PackItem>& items, const PackRules& rules,
                   const std::string& what) {
    auto fail = [&](const std::string& why) { throw CatalogueError(what + ": " + why); };
    for (std::size_t i = 0; i < tex.size(); ++i) {
        const Rect& r = tex[i];
        if (r.x < rules.margin || r.y < rules.margin) fail("position " + std::to_string(i + 1) + " inside the margin");
        if (r.right() > rules.imageW || r.bottom() > rules.imageH) fail("position " + std::to_string(i + 1) + " outside the image");
        if (rules.even && (r.x % 2 || r.y % 2 || r.w % 2 || r.h % 2)) fail("position " + std::to_string(i + 1) + " not even");
        for (std::size_t j = 0; j < i; ++j) {
            // A picture and its copy share one rectangle on purpose, as do two copies of the same
            // picture; the gap test would reject them.
            bool same = items[i].sameAs == static_cast<int>(j) || items[j].sameAs == static_cast<int>(i) ||
                        (items[i].sameAs >= 0 && items[i].sameAs == items[j].sameAs);
            if (same) continue;
            if (separation(r, tex[j]) < rules.gap) {
                fail("positions " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + " too close");
            }
        }
    }
    // A reach must be met exactly, not merely kept within. Zero switches the check off for that
    // axis, and a group with no items ends at 0, so it fails any positive reach.
    for (std::size_t g = 0; g < rules.reach.size(); ++g) {
        int right = 0, bottom = 0;
        for (std::size_t i = 0; i < tex.size(); ++i) {
            if (items[i].group != static_cast<int>(g)) continue;
            right = std::max(right, tex[i].right());
            bottom = std::max(bottom, tex[i].bottom());
        }
        if (rules.reach[g][0] > 0 && right != rules.reach[g][0]) {
            fail("group " + std::to_string(g) + " reaches x " + std::to_string(right) + " not " + std::to_string(rules.reach[g][0]));
        }
        if (rules.reach[g][1] > 0 && bottom != rules.reach[g][1]) {
            fail("group " + std::to_string(g) + " reaches y " + std::to_string(bottom) + " not " + std::to_string(rules.reach[g][1]));
        }
    }
}

}  // namespace sheetgen
