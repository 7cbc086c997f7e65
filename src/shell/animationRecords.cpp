/*
 * Writes the hand-set entries of the two record tables: the start-sequence animations of the
 * athletes for each theme, and the still pictures of banners and signs for the game. Entries are
 * assigned by key, so one that is already in the table is replaced. A caller that also fills the
 * table from the sheet catalogues therefore runs these functions last.
 */
#include "shell/animationRecords.h"

#include <numeric>

namespace shell {

namespace {

// The consecutive positions first to last.
std::vector<int> positions(int first, int last) {
    // Both ends count, hence the + 1: 8 to 12 gives the five entries 8, 9, 10, 11, 12. A last far
    // below first would turn into a huge unsigned size.
    std::vector<int> list(last - first + 1);
    std::iota(list.begin(), list.end(), first);
    return list;
}

// A still frame of a scenery sheet.
AnimationRecord stillFrame(const std::string& sheet, int position) {
    AnimationRecord record;
    record.name = sheet;
    record.imageSheet = sheet;
    record.frames = {position};
    return record;
}

}  // namespace

void addFixedAthleteRecords(RecordTable& athletes) {
    struct Step {
        const char* key;
        int first;
        int last;
        double time;
    };
    constexpr Step kSteps[] = {
        {"ready_set_anim", 1, 7, 462},
        {"set_go_anim", 8, 12, 330},
        {"go_anim", 13, 16, 132},
    };
    for (const char* theme : kThemes) {
        for (const Step& step : kSteps) {
            AnimationRecord record;
            // The three steps of a theme share one sheet, so name and imageSheet stay the same
            // while the key changes: "go_anim(01-Day)" has no space and draws on "ready_set_anim
            // (01-Day)".
            record.name = std::string("ready_set_anim ") + theme;
            record.imageSheet = record.name;
            record.frames = positions(step.first, step.last);
            // start stays 1 because it counts within the picked frames, not within the sheet.
            record.count = step.last - step.first + 1;
            record.time = step.time;
            athletes[step.key + std::string(theme)] = record;
        }
    }
}

// The twelve advert boards and the evening's 10 m and 20 m signs.
void addFixedGameRecords(RecordTable& game) {
    for (int theme = 0; theme < 3; ++theme) {
        for (int board = 1; board <= 4; ++board) {
            // Each theme takes four positions in a row: theme 1, board 3 gives
            // "banner3(02-Evening)" at 1 * 4 + 3 = 7.
            game["banner" + std::to_string(board) + kThemes[theme]] = stillFrame("banners", theme * 4 + board);
        }
    }
    game["mark1(02-Evening)"] = stillFrame("distance_signs_evening", 2);
    game["mark2(02-Evening)"] = stillFrame("distance_signs_evening", 6);
}

}  // namespace shell
