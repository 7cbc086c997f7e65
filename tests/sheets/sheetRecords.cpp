// The Animation records written from the sheet catalogues: every key the scenes ask for, the frames each
// picks from the committed sheet data, and how its sequence starts and stops.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/headless/headless.h"
#include "shell/animationRegistry.h"
#include "shell/sheetData.h"

namespace {

// The strings are pasted unchanged into keys, sheet names and frame names, so spacing and brackets
// count. Their order matters as well: gameKeys uses the same index to choose from distanceSheets,
// so a swap here would pair the Day keys with another Theme's boards.
const char* const kThemes[3] = {"(01-Day)", "(02-Evening)", "(03-Night)"};

// What a scene needs of a sequence. Still demands a record with no time and a count of one, Once a
// positive time and at least one loop, Endless a time with a loop count of 0.
enum class Plays { Still, Once, Endless };

struct Expected {
    std::string key;
    std::string sheet;
    Plays plays;
};

// Every key of the registry tables, with the sheet it draws on and what its scene relies on.
std::vector<Expected> athleteKeys() {
    std::vector<Expected> keys;
    for (std::string T : kThemes) {
        // The joints between sheet name and Theme differ: "run_anim " ends in a space, "longjump_"
        // in an underscore, "swim" in neither. They must match the committed file names, because
        // sheetFrames builds its path from them. The two hurdle rows name a sheet without a Theme,
        // since one sheet holds the figures of all three.
        const std::vector<Expected> rows = {
            {"run", "run_anim " + T, Plays::Endless},           {"hurdle_jump", "hurdles_jumping", Plays::Once},
            {"hurdle_crashing", "hurdles_crashing", Plays::Once}, {"longjump_1", "longjump_" + T, Plays::Once},
            {"longjump_2", "longjump_" + T, Plays::Once},        {"longjump_3", "longjump_" + T, Plays::Once},
            {"javelin_run", "javelin_run" + T, Plays::Once},     {"javelin_run_loop", "javelin_run_loop" + T, Plays::Endless},
            {"javelin_throw", "javelin_throw" + T, Plays::Once}, {"javelin_throw_end", "javelin_throw" + T, Plays::Once},
            {"highjump_start", "highjump" + T, Plays::Once},     {"highjump_over", "highjump" + T, Plays::Once},
            {"highjump_end", "highjump" + T, Plays::Once},       {"swim_ready", "swim_ready" + T, Plays::Once},
            {"swim_go", "swim_ready" + T, Plays::Once},          {"swim", "swim" + T, Plays::Endless},
            {"swim_end", "swim_end" + T, Plays::Once}};
        for (Expected e : rows) {
            // The loop variable is a copy, so the rows stay as written while the key gains its
            // Theme: "run" becomes "run(01-Day)", with no space before the bracket although its
            // sheet is "run_anim (01-Day)".
            e.key += T;
            keys.push_back(e);
        }
    }
    return keys;
}

std::vector<Expected> gameKeys() {
    std::vector<Expected> keys;
    const char* distanceSheets[3] = {"distance_signs_day", "distance_signs_evening", "distance_signs_night"};
    for (int t = 0; t < 3; ++t) {
        std::string T = kThemes[t];
        // Keys 1 to 11 count tens of metres, so mark1 shows the 10M board and mark11 the 110M one.
        // From 150 on the key carries the distance itself.
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 150, 200, 250, 300, 350, 400}) {
            keys.push_back({"mark" + std::to_string(n) + T, distanceSheets[t], Plays::Still});
        }
        // Starts at 0 because javelin_mark0 is the line marking; 1 to 10 are the boards from 10M
        // to 100M.
        for (int n = 0; n <= 10; ++n) keys.push_back({"javelin_mark" + std::to_string(n) + T, "javelin_distance_signs" + T, Plays::Still});
        for (int n = 1; n <= 5; ++n) keys.push_back({"red_signs_" + std::to_string(n) + T, "red_signs", Plays::Still});
        for (int k = 1; k <= 4; ++k) keys.push_back({"banner" + std::to_string(k) + T, "banners", Plays::Still});
        keys.push_back({"hurdle" + T, "hurdle_animation", Plays::Once});
        keys.push_back({"javelin" + T, "javelin_item", Plays::Still});
    }
    for (const char* k : {"start_line", "end_line"}) keys.push_back({k, "start_end_line", Plays::Still});
    for (const char* k : {"speedometer_back", "speedometer_bar", "speedometer_front", "speedometer_bar_locked", "stamina_back",
                          "stamina_bar", "stamina_front", "timedisplay_shadow", "timer_point"}) {
        keys.push_back({k, "ingame_gui", Plays::Still});
    }
    for (int d = 0; d <= 9; ++d) keys.push_back({"timer_" + std::to_string(d), "ingame_gui", Plays::Still});
    keys.push_back({"start_red", "startsignals", Plays::Once});
    keys.push_back({"start_orange", "startsignals", Plays::Once});
    keys.push_back({"start_green", "startsignals", Plays::Once});
    for (const char* k : {"rythm_grey", "rythm_grey_bar", "rythm_grey_start", "rythm_grey_end"}) keys.push_back({k, "rythm", Plays::Still});
    for (const char* colour : {"green", "orange", "red"}) {
        // The empty ending yields the plain key, such as "rythm_green", beside "rythm_green_start"
        // and "rythm_green_end". The grey marks are listed apart because they are still pictures.
        for (const char* end : {"", "_start", "_end"}) keys.push_back({std::string("rythm_") + colour + end, "rythm", Plays::Once});
    }
    for (int n = 1; n <= 8; ++n) {
        keys.push_back({"discipline_" + std::to_string(n), "levelmenu", Plays::Still});
        keys.push_back({"discipline_" + std::to_string(n) + "b", "levelmenu", Plays::Still});
    }
    for (const char* k : {"discipline_normal", "discipline_gold", "discipline_silver", "discipline_bronze", "discipline_locked"}) {
        keys.push_back({k, "levelmenu", Plays::Still});
    }
    keys.push_back({"intro_gfx", "intro_gfx", Plays::Once});
    return keys;
}

// The frame names of a committed sheet, in order.
std::vector<std::string> sheetFrames(const std::string& sheet) {
    // The athlete folder is tried first and the first file found decides. A sheet found in neither
    // folder gives an empty list, the same answer as a file that does not parse, so callers have
    // to treat empty as "no usable data".
    for (const char* folder : {"athlete", "scenery"}) {
        std::filesystem::path p = std::filesystem::path(QUORVELLA_SOURCE_DIR) / "sheets" / folder / (sheet + ".json");
        if (!std::filesystem::exists(p)) continue;
        std::ifstream in(p);
        // The last argument turns exceptions off: broken JSON comes back as a discarded value,
        // which is tested before any field is read.
        auto data = nlohmann::json::parse(in, nullptr, false);
        std::vector<std::string> names;
        if (data.is_discarded()) return names;
        for (const auto& f : data["frames"]) names.push_back(f["name"].get<std::string>());
        return names;
    }
    return {};
}

// The names of the frames a record picks, in showing order.
std::vector<std::string> picked(const shell::AnimationRecord& r) {
    // The names come from the committed file and not from a built sprite, so a comparison with
    // them tests the record's positions against the real sheet. A record without positions stands
    // for the whole sheet.
    auto all = sheetFrames(r.name);
    if (r.frames.empty()) return all;
    std::vector<std::string> out;
    for (int p : r.frames) {
        // Positions count from 1, the vector from 0. A position outside the sheet is dropped here
        // without a message; it then shows up as a list shorter than the expected one.
        if (p >= 1 && p <= static_cast<int>(all.size())) out.push_back(all[p - 1]);
    }
    return out;
}

// Members are built in the order they are declared, and that order is needed: platform comes from
// backend, sheets takes the platform's log, and game takes both platform and sheets. GoogleTest
// makes a new fixture for each test, so no sprite or cached sheet passes from one test to the
// next.
struct Registries : testing::Test {
    static pf::HeadlessOptions options() {
        pf::HeadlessOptions o;
        o.dataDirs = {QUORVELLA_SOURCE_DIR};
        return o;
    }
    pf::HeadlessBackend backend{options()};
    pf::Platform& platform = backend.platform();
    shell::SheetLibrary sheets{platform.log()};
    shell::CharAnimations athletes;
    shell::GameAnimations game{platform, sheets, 1};

    // The athletes' table is asked first and the game's table only when it has no such key, so one
    // lookup serves the joined key lists. An expectation with an empty sheet name finds nothing.
    const shell::AnimationRecord* find(const Expected& e) {
        return e.sheet.empty() ? nullptr : (athletes.getAnimation(e.key) ? athletes.getAnimation(e.key) : game.record(e.key));
    }
};

// The ASSERT lines leave the whole test at the first failure, since the checks after them would
// dereference a null record or an absent time. The EXPECT lines let the remaining keys be checked.
TEST_F(Registries, EveryKeyPicksFramesOfItsSheetAndCountsExactlyThem) {
    auto all = athleteKeys();
    auto g = gameKeys();
    all.insert(all.end(), g.begin(), g.end());
    for (const Expected& e : all) {
        SCOPED_TRACE(e.key);
        const shell::AnimationRecord* r = find(e);
        ASSERT_NE(r, nullptr) << "no record";
        EXPECT_EQ(r->name, e.sheet);
        EXPECT_EQ(r->imageSheet, r->name);
        auto frames = sheetFrames(r->name);
        ASSERT_FALSE(frames.empty()) << "no sheet data \"" << r->name << "\"";
        // One list of positions serves both resolutions, so a twin with fewer frames would leave
        // some positions pointing past its end.
        EXPECT_EQ(sheetFrames(r->name + " (960x640)").size(), frames.size()) << "the twin holds another number of frames";
        ASSERT_FALSE(r->frames.empty());
        for (int p : r->frames) EXPECT_TRUE(p >= 1 && p <= static_cast<int>(frames.size())) << "position " << p;
        EXPECT_EQ(r->count, static_cast<int>(r->frames.size())) << "count must equal the frames picked";
        EXPECT_EQ(r->start, 1);
        // The dive is placed by its box's left edge, a little below the middle; every other athlete by its
        // box's centre.
        const bool dive = e.key.rfind("swim_ready", 0) == 0 || e.key.rfind("swim_go", 0) == 0;
        // The pairs are compared exactly, which is sound for these constants. The -120 is half the
        // 240-wide box the sheet rules demand of the dive. The prefix tests catch "swim_ready" and
        // "swim_go" but neither "swim(" nor "swim_end", which stay at 0, 0.
        EXPECT_EQ(std::make_pair(r->xRef, r->yRef), dive ? std::make_pair(-120.0, 57.0) : std::make_pair(0.0, 0.0));
        switch (e.plays) {
            case Plays::Still:
                EXPECT_FALSE(r->time.has_value()) << "a still picture has no time";
                EXPECT_EQ(r->count, 1);
                break;
            case Plays::Once:
                ASSERT_TRUE(r->time.has_value());
                EXPECT_GT(*r->time, 0);
                // A loop count of 0 means endless, as the next case shows, so a scene waiting for
                // the end of such a sequence would never go on.
                EXPECT_GE(r->loopCount, 1) << "a sequence the scene waits on must end";
                break;
            case Plays::Endless:
                ASSERT_TRUE(r->time.has_value());
                EXPECT_EQ(r->loopCount, 0) << "a cycle repeats for as long as it plays";
                break;
        }
    }
}

TEST_F(Registries, AthleteKeysShowTheirOwnThemeAndTheStatedPoses) {
    for (const Expected& e : athleteKeys()) {
        SCOPED_TRACE(e.key);
        const shell::AnimationRecord* r = find(e);
        ASSERT_NE(r, nullptr);
        // Cuts from the opening bracket to the end: "run(01-Day)" gives "(01-Day)". For the hurdle
        // sheets, which hold three Themes in one file, this is what catches a pick from the wrong
        // block.
        std::string theme = e.key.substr(e.key.find('('));
        for (const std::string& name : picked(*r)) EXPECT_NE(name.find(theme), std::string::npos) << name;
    }
    struct Case {
        const char* key;
        int first, last;  // sheet positions picked, in order
    };
    // The ranges follow from the sheet layout. The hurdle sheets hold seven frames for each Theme,
    // so Evening is 8 to 14 and Night 15 to 21. The throw splits its twelve frames into 1 to 8 and
    // 9 to 12, and the dive its nineteen into 1 to 8 and 9 to 19.
    const Case cases[] = {{"run(02-Evening)", 1, 12},          {"hurdle_jump(02-Evening)", 8, 14}, {"hurdle_crashing(03-Night)", 15, 21},
                          {"longjump_1(01-Day)", 1, 7},       {"javelin_run(03-Night)", 1, 15},   {"javelin_run_loop(01-Day)", 1, 12},
                          {"javelin_throw(01-Day)", 1, 8},    {"javelin_throw_end(01-Day)", 9, 12}, {"highjump_start(01-Day)", 1, 7},
                          {"swim_ready(02-Evening)", 1, 8},   {"swim_go(02-Evening)", 9, 19},     {"swim(03-Night)", 1, 17},
                          {"swim_end(01-Day)", 1, 11}};
    for (const Case& c : cases) {
        const shell::AnimationRecord* r = athletes.getAnimation(c.key);
        ASSERT_NE(r, nullptr) << c.key;
        std::vector<int> want;
        for (int p = c.first; p <= c.last; ++p) want.push_back(p);
        EXPECT_EQ(r->frames, want) << c.key;
    }
    // The waiting athlete of the long and high jump shows the cycle's ninth frame: the sheet's ninth.
    EXPECT_EQ(picked(*athletes.getAnimation("run(01-Day)")).at(8), "Char - Running (01-Day) - Anim09.png");
    // The jumps follow one another over the high-jump sheet without sharing a frame.
    for (const char* T : kThemes) {
        std::vector<int> chain;
        for (const char* k : {"highjump_start", "highjump_over", "highjump_end"}) {
            const auto& f = athletes.getAnimation(k + std::string(T))->frames;
            chain.insert(chain.end(), f.begin(), f.end());
        }
        // Sorted order alone would let a frame repeat, as in 1, 2, 2, 3. The search for equal
        // neighbours rules that out, so the joined positions must rise strictly; gaps between them
        // are allowed.
        EXPECT_TRUE(std::is_sorted(chain.begin(), chain.end()) && std::adjacent_find(chain.begin(), chain.end()) == chain.end()) << T;
    }
}

TEST_F(Registries, GameKeysShowThePictureTheirTablesAssign) {
    struct Case {
        std::string key;
        std::vector<std::string> names;
    };
    // Names are compared here because position and distance differ: the boards are stored in text
    // order, with "100M.png" first and "10M.png" second, so mark1 has to pick position 2 and
    // mark10 position 1.
    std::vector<Case> cases = {
        {"mark1(02-Evening)", {"Game - Back02 (02-Evening) - 10M.png"}},
        {"mark2(02-Evening)", {"Game - Back02 (02-Evening) - 20M.png"}},
        {"mark10(01-Day)", {"Game - Back02 (01-Day) - 100M.png"}},
        {"mark11(03-Night)", {"Game - Back02 (03-Night) - 110M.png"}},
        {"mark350(01-Day)", {"Game - Back02 (01-Day) - 350M.png"}},
        {"javelin_mark0(02-Evening)", {"Game - Back02 (01-02-03) - Javelin - Line.png"}},
        {"javelin_mark1(03-Night)", {"Game - Back02 (03-Night) - Javelin - 10M.png"}},
        {"javelin_mark9(01-Day)", {"Game - Back02 (01-Day) - Javelin - 90M.png"}},
        {"javelin_mark10(01-Day)", {"Game - Back02 (01-Day) - Javelin - 100M.png"}},
        {"banner3(03-Night)", {"Game - Back01 (03-Night) - Advert03.png"}},
        {"speedometer_bar_locked", {"GUI - Speed - Bar (Locked).png"}},
        {"stamina_bar", {"GUI - Stamina - Bar.png"}},
        {"timer_point", {"GUI - Timer - Punkt.png"}},
        {"discipline_1b", {"GUI - Selection Screen - Discipline 100m (Back).png"}},
        {"discipline_3", {"GUI - Selection Screen - Discipline 100m-400m (Front).png"}},
        {"discipline_5b", {"GUI - Selection Screen - Discipline Long Jump (Back).png"}},
        {"discipline_6", {"GUI - Selection Screen - Discipline Javelin (Front).png"}},
        {"discipline_7b", {"GUI - Selection Screen - Discipline High Jump (Back).png"}},
        {"discipline_8", {"GUI - Selection Screen - Discipline Swimming (Front).png"}},
        {"discipline_gold", {"GUI - Selection Screen - Icon Border (Gold).png"}},
        {"discipline_locked", {"GUI - Selection Screen - Icon Border (Locked).png"}},
        {"rythm_grey", {"GUI - Rythm - Button Grey.png"}},
        {"rythm_grey_bar", {"GUI - Rythm - Button Grey (Bar).png"}},
    };
    for (int d = 0; d <= 9; ++d) cases.push_back({"timer_" + std::to_string(d), {"GUI - Timer - Number " + std::to_string(d) + ".png"}});
    // Countdown signs: key 1 stands farthest from the line, key 5 nearest.
    const char* countdown[6] = {"", "40", "30", "20", "10", "5"};
    for (int n = 1; n <= 5; ++n) {
        cases.push_back({"red_signs_" + std::to_string(n) + "(02-Evening)", {"Game - Back02 (02-Evening) - Countdown (Alt) " + std::string(countdown[n]) + "M.png"}});
    }
    std::vector<std::string> hurdle;
    for (int k = 1; k <= 7; ++k) hurdle.push_back("Game - Back02 (03-Night) - Hurdle0" + std::to_string(k) + ".png");
    cases.push_back({"hurdle(03-Night)", hurdle});
    std::vector<std::string> logo;
    // Twenty entries: drawings 1 to 3 four times over make twelve, then drawings 4 to 7 twice each
    // make eight.
    for (int d : {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7}) logo.push_back("Screen - Splash - HalvorskAnim0" + std::to_string(d) + ".png");
    cases.push_back({"intro_gfx", logo});
    for (const Case& c : cases) {
        const shell::AnimationRecord* r = game.record(c.key);
        ASSERT_NE(r, nullptr) << c.key;
        EXPECT_EQ(picked(*r), c.names) << c.key;
    }
    // Each rhythm flash shows the drawings of its own colour and place, the javelin its own Theme's javelin.
    for (const char* colour : {"Green", "Orange", "Red"}) {
        std::string lower = colour;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        // The part after the colour keeps the three kinds apart. "GUI - Rythm - Button Green -
        // Anim" cannot match a name that goes on with " (Start)", so a plain flash that picked a
        // start drawing fails.
        const std::pair<std::string, std::string> flashes[] = {{"", " - Anim"}, {"_start", " (Start) - Anim"}, {"_end", " (End) - Anim"}};
        for (const auto& [suffix, part] : flashes) {
            auto names = picked(*game.record("rythm_" + lower + suffix));
            for (const auto& n : names) EXPECT_EQ(n.rfind("GUI - Rythm - Button " + std::string(colour) + part, 0), 0u) << n;
        }
    }
    // "Char - Javelin " is 15 characters long, so the Theme must begin at index 15 of the name.
    for (const char* T : kThemes) EXPECT_EQ(picked(*game.record("javelin" + std::string(T))).at(0).find(T), 15u);
    EXPECT_NE(picked(*game.record("start_line")), picked(*game.record("end_line")));
    // Day, Evening and Night boards of one distance stand at one position of their own sheets.
    EXPECT_EQ(game.record("mark7(01-Day)")->frames, game.record("mark7(03-Night)")->frames);
    EXPECT_EQ(game.record("mark7(01-Day)")->name, "distance_signs_day");
}

// Plays a sprite of the record for `ms` of frames and counts its "ended" events.
int endsWithin(pf::Sprite& sprite, double ms) {
    int ended = 0;
    sprite.play();
    std::vector<pf::SpriteEvent> events;
    // Steps at 30 frames a second with absolute time stamps, not differences. For 20000 ms, k runs
    // from 0 to 600, and the last stamp is exactly 20000.
    for (int k = 0; k * 1000.0 / 30 <= ms; ++k) {
        // Emptied before each step so that an event from an earlier frame cannot be counted again.
        events.clear();
        sprite.step(k * 1000.0 / 30, events);
        for (const auto& e : events) ended += e.phase == pf::SpritePhase::Ended ? 1 : 0;
    }
    return ended;
}

TEST_F(Registries, SpritesOfTheRegistriesEndExactlyWhereTheScenesWaitForThem) {
    auto all = athleteKeys();
    auto g = gameKeys();
    all.insert(all.end(), g.begin(), g.end());
    for (const std::string suffix : {"", " (960x640)"}) {
        for (const Expected& e : all) {
            if (e.plays == Plays::Still) continue;
            SCOPED_TRACE(e.key + suffix);
            const shell::AnimationRecord* r = find(e);
            ASSERT_NE(r, nullptr);
            pf::SpritePtr sprite = shell::buildSprite(platform, sheets, *r, suffix);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->sequence().count, r->count);
            // A built sprite's sheet must hold just the picked frames: a take-off with seven
            // positions gives seven frames, however many its file has.
            EXPECT_EQ(static_cast<int>(sprite->sheet().frames.size()), r->count);
            // One event and not "at least one": a sequence that reports its end twice would move a
            // waiting scene on twice. An endless cycle has to stay silent for the whole 20
            // seconds.
            EXPECT_EQ(endsWithin(*sprite, 20000), e.plays == Plays::Once ? 1 : 0);
        }
    }
}

// The time stamp of the frame in which a sprite of the record, played from frame 0, reports "ended".
double endedAt(pf::Sprite& sprite) {
    sprite.play();
    std::vector<pf::SpriteEvent> events;
    for (int k = 0; k < 3000; ++k) {
        events.clear();
        sprite.step(k * 1000.0 / 30, events);
        for (const auto& e : events) {
            // The result lies on the 30-frame grid. To reach 264 ms an end must come at k = 8,
            // which is 266.7 ms, since k = 7 is only 233.3; to reach 132 ms it must come at k = 4,
            // or 133.3 ms.
            if (e.phase == pf::SpritePhase::Ended) return k * 1000.0 / 30;
        }
    }
    // No end within 3000 frames, or 100 seconds. The negative value fails the comparison with any
    // positive tween length.
    return -1;
}

TEST_F(Registries, HighJumpSequencesLastAsLongAsTheTweensTheSceneRunsOverThem) {
    // A tween started on one sequence stops where it is when the sequence ends and the athlete switches, so
    // the take-off must outlast the 264 ms rise and the clearance the 132 ms move forward.
    struct Case {
        const char* key;
        double tweenMs;
    };
    const Case cases[] = {{"highjump_start", 264}, {"highjump_over", 132}};
    for (const std::string suffix : {"", " (960x640)"}) {
        for (const char* T : kThemes) {
            for (const Case& c : cases) {
                std::string key = c.key + std::string(T);
                SCOPED_TRACE(key + suffix);
                const shell::AnimationRecord* r = athletes.getAnimation(key);
                ASSERT_NE(r, nullptr);
                pf::SpritePtr sprite = shell::buildSprite(platform, sheets, *r, suffix);
                ASSERT_NE(sprite, nullptr);
                EXPECT_GE(endedAt(*sprite), c.tweenMs);
            }
        }
    }
}

TEST_F(Registries, TheLogoShowsFramesThirteenAndSeventeenOnTheFourthAndSixthDrawings) {
    pf::SpritePtr logo = game.getAnimation("intro_gfx");
    ASSERT_NE(logo, nullptr);
    std::vector<int> shown;
    // The listener only collects; it is driven by the dispatchSprite call below, which passes on
    // the events gathered by step.
    logo->addSpriteListener([&](const pf::SpriteEvent& e) { shown.push_back(e.frame); });
    logo->play();
    std::vector<pf::SpriteEvent> events;
    // 120 frames cover the first four seconds, by which time all twenty positions must have been
    // shown and the logo must rest on the last one.
    for (int k = 0; k < 120; ++k) {
        events.clear();
        logo->step(k * 1000.0 / 30, events);
        for (const auto& e : events) {
            logo->dispatchSprite(e);
            // Positions 13 and 14 show drawing 4, and 17 and 18 show drawing 6. The picture is
            // read at the moment the event is handed on, which is when a listener would act on it.
            if (e.frame == 13 || e.frame == 17) {
                EXPECT_EQ(logo->currentFrame()->name, e.frame == 13 ? "Screen - Splash - HalvorskAnim04.png" : "Screen - Splash - HalvorskAnim06.png");
            }
        }
    }
    for (int f = 1; f <= 20; ++f) EXPECT_NE(std::find(shown.begin(), shown.end(), f), shown.end()) << "frame " << f << " never shown";
    EXPECT_EQ(logo->frame(), 20);
}

}  // namespace
