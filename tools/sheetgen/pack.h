#pragma once
// Placing texture rectangles in a sheet image.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "sheetgen.h"

namespace sheetgen {

// One picture to place: its size, an optional fixed place, the group whose reach it counts to, the
// earlier item that shows the same picture (packed once), and an optional place it must keep away from.
struct PackItem {
    int w = 0, h = 0;
    std::optional<std::array<int, 2>> at;
    int group = 0;
    int sameAs = -1;
    std::optional<std::array<int, 2>> avoid;  // a place it must not take (its picture's place in another Theme)
};

// The rules of one sheet image: its bounds, the margin to the left and top edges, the least gap between
// rectangles, whether positions are even, the width the packer fills, and per group the exact reach
// (largest right and bottom edge) its rectangles must have (0: none asked).
struct PackRules {
    int imageW = 512, imageH = 1024;
    int margin = 2;
    int gap = 2;
    bool even = false;
    int fillW = 0;
    int firstOrder = 0;  // 0 tallest first, 1 widest first, 2 largest first
    bool fromBottom = false;  // scan rows from the bottom of the reach up
    std::vector<std::array<int, 2>> reach;
};

// First fit: fixed items first, then each group tallest first, scanning rows from the top left; then the
// rectangle reaching farthest right (and the lowest) is moved out to the group's exact reach.
std::vector<Rect> scanPack(const std::vector<PackItem>& items, const PackRules& rules, const std::string& what);

// A row of pictures laid left to right from (x, y), top-aligned, 2 pixels apart.
struct Shelf {
    int x = 2, y = 2;
    std::vector<int> items;  // 1-based positions
};
std::vector<Rect> shelfPack(const std::vector<PackItem>& items, const std::vector<Shelf>& shelves, int gap,
                            const std::string& what);

// The separation of two rectangles: the larger of the horizontal and vertical gaps (negative when they overlap).
int separation(const Rect& a, const Rect& b);

// Throws unless every rectangle keeps the margin and gap, stays in the image and reaches what is asked.
void verifyPacking(const std::vector<Rect>& tex, const std::vector<PackItem>& items, const PackRules& rules,
                   const std::string& what);

}  // namespace sheetgen
