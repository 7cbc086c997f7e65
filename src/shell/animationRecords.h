#pragma once
// The Animation records of both registries: which sheet, which frames, how the sequence plays.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/artNames.h"

namespace shell {

// One registry entry: which sheet, which frames, how the sequence plays.
struct AnimationRecord {
    std::string name;           // sheet data name without resolution suffix; also the sequence name
    std::string imageSheet;     // sheet image base name
    std::vector<int> frames;    // 1-based positions into the sheet's frame list; empty = all frames
    int start = 1;
    int count = 1;
    std::optional<double> time;  // ms for one pass; absent for a still picture
    int loopCount = 1;           // 0 = endless
    double xRef = 0;             // athletes only: reference point, logical points from the box centre
    double yRef = 0;
};

using RecordTable = std::map<std::string, AnimationRecord>;

// Records written from the sheet catalogues: every athlete key beyond the start sequence's, and every game key.
void addSheetAthleteRecords(RecordTable& athletes);
void addSheetGameRecords(RecordTable& game);

// The records whose values are fixed by the game's design (start sequence, banners, two evening signs).
void addFixedAthleteRecords(RecordTable& athletes);
void addFixedGameRecords(RecordTable& game);

}  // namespace shell
