#pragma once
// Shared vocabulary of the sheet data generator: rectangles, frames, sheets and the deterministic picks.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/artNames.h"

namespace sheetgen {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool operator==(const Rect&) const = default;
};

// One Frame record: the picture's name, where its pixels sit in the box and in the sheet image, the box.
struct Frame {
    std::string name;
    Rect color;
    Rect tex;
    int boxW = 0, boxH = 0;
};

// One sheet data file: its name (without ".json"), its folder ("athlete" or "scenery") and its frames.
struct Sheet {
    std::string name;
    std::string folder;
    std::vector<Frame> frames;
};

enum Res { Low = 0, High = 1 };

inline const std::array<std::string, 3> kThemes = {shell::kThemes[0], shell::kThemes[1], shell::kThemes[2]};
inline const std::string kHighSuffix = shell::kImageTwinSuffix;

// The twin's frame name: " (960x640)" before ".png".
std::string highName(const std::string& pngName);

// The frame number as two figures ("07").
std::string two(int n);

// A whole number in [lo, hi] picked from the key alone, the same on every run.
int pick(const std::string& key, int lo, int hi);

// A failure of the catalogue or its rules; the generator stops and says which sheet.
struct CatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every sheet of the game in both resolutions.
std::vector<Sheet> buildAthleteSheets();
std::vector<Sheet> buildScenerySheets();

}  // namespace sheetgen
