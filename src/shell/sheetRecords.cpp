// The Animation records written from the sheet catalogues: every athlete animation beyond the start
// sequence, and every key of the game registry. Each record picks exactly `count` frames; a sequence that
// a scene waits on plays a finite number of passes, a cycle that runs as long as its scene plays endlessly
// (loop count 0), and a still picture has no time.

#include <string>
#include <vector>

#include "shell/animationRecords.h"

namespace shell {

namespace {

// One athlete animation per Theme: frames first..last of its sheet, or of the Theme's block of seven in a
// sheet shared by all Themes.
struct AthleteRow {
    const char* key;
    const char* sheet;  // sheet name before the Theme; "" when the sheet carries no Theme
    bool blank;         // a blank between the sheet name and the Theme ("run_anim (01-Day)")
    bool themeBlocks;   // one sheet for all Themes, seven frames per Theme
    int first, last;
    double time;        // ms for one pass
    int loopCount;      // 0: endless
    double xRef = 0;    // the point the scene places, from the box's centre
    double yRef = 0;
};

constexpr AthleteRow kAthletes[] = {
    // key                sheet                 blank  blocks first last  time  loops
    {"run",               "run_anim",           true,  false, 1,  12,  396,  0},  // every stride, as long as the runner runs
    {"hurdle_jump",       "hurdles_jumping",    false, true,  1,  7,   462,  1},  // ends; the runner goes back to "run"
    {"hurdle_crashing",   "hurdles_crashing",   false, true,  1,  7,   462,  1},  // ends; the runner goes back to "run"
    {"longjump_1",        "longjump_",          false, false, 1,  7,   231,  1},  // take-off; its end starts the flight
    {"longjump_2",        "longjump_",          false, false, 8,  13,  396,  1},  // flight; holds its last frame
    {"longjump_3",        "longjump_",          false, false, 14, 18,  330,  1},  // landing
    {"javelin_run",       "javelin_run",        false, false, 1,  15,  990,  1},  // run-up start; its end starts the run
    {"javelin_run_loop",  "javelin_run_loop",   false, false, 1,  12,  396,  0},  // run cycle, as long as the run lasts
    {"javelin_throw",     "javelin_throw",      false, false, 1,  8,   264,  1},  // the wide throw frames; its end starts the flight
    {"javelin_throw_end", "javelin_throw",      false, false, 9,  12,  264,  1},  // the narrow follow-through
    {"highjump_start",    "highjump",           false, false, 1,  7,   264,  1},  // take-off, as long as the 264 ms rise
    {"highjump_over",     "highjump",           false, false, 8,  11,  132,  1},  // over the bar, as long as the 132 ms move
    {"highjump_end",      "highjump",           false, false, 12, 17,  396,  1},  // landing; its end plays the landing sound
    // The dive's box is placed by its left edge, so the swimmer stands on the block at the pool's end.
    {"swim_ready",        "swim_ready",         false, false, 1,  8,   528,  1, -120, 57},  // getting ready on the block
    {"swim_go",           "swim_ready",         false, false, 9,  19,  363,  1, -120, 57},  // the dive; its end starts the strokes
    {"swim",              "swim",               false, false, 1,  17,  1122, 0},  // crawl stroke, through the whole race
    {"swim_end",          "swim_end",           false, false, 1,  11,  726,  1},  // at the wall
};

// A game key whose picture does not change with the Theme.
struct GameRow {
    const char* key;
    const char* sheet;
    int first, last;
    double time;  // 0: a still picture
};

constexpr GameRow kPlainGame[] = {
    // key                      sheet            first last time
    {"start_line",              "start_end_line", 1,  1,  0},
    {"end_line",                "start_end_line", 2,  2,  0},
    {"speedometer_back",        "ingame_gui",     1,  1,  0},
    {"speedometer_bar",         "ingame_gui",     2,  2,  0},
    {"speedometer_bar_locked",  "ingame_gui",     3,  3,  0},
    {"speedometer_front",       "ingame_gui",     4,  4,  0},
    {"stamina_back",            "ingame_gui",     5,  5,  0},
    {"stamina_bar",             "ingame_gui",     6,  6,  0},
    {"stamina_front",           "ingame_gui",     7,  7,  0},
    {"timedisplay_shadow",      "ingame_gui",     8,  8,  0},    // the backdrop with the small shadow
    {"timer_point",             "ingame_gui",     20, 20, 0},
    {"start_red",               "startsignals",   1,  2,  132},  // replaced by the orange light; need not end
    {"start_orange",            "startsignals",   3,  4,  132},  // replaced by the green light; need not end
    {"start_green",             "startsignals",   5,  7,  990},  // ends: the light goes and the race clock shows
    {"rythm_grey",              "rythm",          19, 19, 0},    // the round mark
    {"rythm_grey_bar",          "rythm",          16, 16, 0},
    {"rythm_grey_end",          "rythm",          17, 17, 0},
    {"rythm_grey_start",        "rythm",          18, 18, 0},
    {"rythm_green_end",         "rythm",          1,  5,  330},  // every grade flash plays once and ends
    {"rythm_green_start",       "rythm",          6,  10, 330},
    {"rythm_green",             "rythm",          11, 15, 330},
    {"rythm_orange_end",        "rythm",          20, 24, 330},
    {"rythm_orange_start",      "rythm",          25, 29, 330},
    {"rythm_orange",            "rythm",          30, 34, 330},
    {"rythm_red_end",           "rythm",          35, 39, 330},
    {"rythm_red_start",         "rythm",          40, 44, 330},
    {"rythm_red",               "rythm",          45, 49, 330},
    {"discipline_bronze",       "levelmenu",      16, 16, 0},
    {"discipline_gold",         "levelmenu",      17, 17, 0},
    {"discipline_locked",       "levelmenu",      18, 18, 0},
    {"discipline_normal",       "levelmenu",      19, 19, 0},
    {"discipline_silver",       "levelmenu",      20, 20, 0},
    {"intro_gfx",               "intro_gfx",      1,  20, 1320}, // once, 66 ms a frame; the intro counts frames 13 and 17
};

// Discipline tiles by Discipline number: the back and the front shown by the selection screen.
constexpr int kTileBack[9] = {0, 1, 3, 5, 8, 12, 10, 6, 14};
constexpr int kTileFront[9] = {0, 2, 2, 2, 9, 13, 11, 7, 15};

// Distance boards by key number: the board's position in its Theme's sheet (boards ordered by name).
constexpr struct {
    int n, position;
} kDistanceBoards[] = {{1, 2},   {2, 6},   {3, 9},    {4, 12},   {5, 13},   {6, 14},  {7, 15},  {8, 16},  {9, 17},
                       {10, 1},  {11, 3},  {150, 4},  {200, 5},  {250, 7},  {300, 8}, {350, 10}, {400, 11}};
constexpr const char* kDistanceSheets[3] = {"distance_signs_day", "distance_signs_evening", "distance_signs_night"};

// Countdown signs by key number, farthest from the line first: 40, 30, 20, 10 and 5 metres, as positions
// within a Theme's block of six (10, 20, 30, 40, 50, 5 metres); the 50 m sign is shown by no key.
constexpr int kCountdownSign[6] = {0, 4, 3, 2, 1, 6};

// Javelin field signs by key number: 0 the distance line, n the sign of n times 10 metres.
int javelinSignPosition(int n) { return n == 0 ? 1 : n == 10 ? 2 : n + 2; }

std::vector<int> range(int first, int last) {
    std::vector<int> list;
    for (int p = first; p <= last; ++p) list.push_back(p);
    return list;
}

AnimationRecord record(const std::string& sheet, std::vector<int> frames, double time, int loopCount = 1) {
    AnimationRecord r;
    r.name = sheet;
    r.imageSheet = sheet;
    r.count = static_cast<int>(frames.size());
    r.frames = std::move(frames);
    if (time > 0) r.time = time;
    r.loopCount = loopCount;
    return r;
}

AnimationRecord still(const std::string& sheet, int position) { return record(sheet, {position}, 0); }

}  // namespace

void addSheetAthleteRecords(RecordTable& athletes) {
    for (int t = 0; t < 3; ++t) {
        const std::string theme = kThemes[t];
        for (const AthleteRow& row : kAthletes) {
            std::string sheet = row.sheet;
            int offset = 0;
            if (row.themeBlocks) {
                offset = 7 * t;
            } else {
                sheet += (row.blank ? " " : "") + theme;
            }
            AnimationRecord& r = athletes[row.key + theme];
            r = record(sheet, range(row.first + offset, row.last + offset), row.time, row.loopCount);
            r.xRef = row.xRef;
            r.yRef = row.yRef;
        }
    }
}

void addSheetGameRecords(RecordTable& game) {
    for (const GameRow& row : kPlainGame) game[row.key] = record(row.sheet, range(row.first, row.last), row.time);
    for (int d = 0; d <= 9; ++d) game["timer_" + std::to_string(d)] = still("ingame_gui", 10 + d);
    for (int n = 1; n <= 8; ++n) {
        game["discipline_" + std::to_string(n) + "b"] = still("levelmenu", kTileBack[n]);
        game["discipline_" + std::to_string(n)] = still("levelmenu", kTileFront[n]);
    }
    for (int t = 0; t < 3; ++t) {
        const std::string theme = kThemes[t];
        for (const auto& board : kDistanceBoards) game["mark" + std::to_string(board.n) + theme] = still(kDistanceSheets[t], board.position);
        for (int n = 0; n <= 10; ++n) {
            game["javelin_mark" + std::to_string(n) + theme] = still("javelin_distance_signs" + theme, javelinSignPosition(n));
        }
        for (int n = 1; n <= 5; ++n) game["red_signs_" + std::to_string(n) + theme] = still("red_signs", 6 * t + kCountdownSign[n]);
        for (int k = 1; k <= 4; ++k) game["banner" + std::to_string(k) + theme] = still("banners", 4 * t + k);
        game["hurdle" + theme] = record("hurdle_animation", range(7 * t + 1, 7 * t + 7), 231);  // standing, then it falls once
        game["javelin" + theme] = still("javelin_item", 2 * t + 1);
    }
}

}  // namespace shell
