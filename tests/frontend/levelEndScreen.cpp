// The results screen over a finished discipline: table, PB line, medal, badge, sounds and its buttons.

#include "frontend/levelEndScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/frontendGame.h"
#include "platform/json.h"

using frontend_test::FrontendGame;
using frontend_test::StandInScene;
using frontend_test::findImage;
using frontend_test::findText;

namespace {

// The gold that marks the player's name and best result in the table, the PB line included. The
// tests compare it through isGold().
const pf::Color kGold{234, 201, 60, 1.0};

// Compares the three colour channels and leaves the opacity out, so a gold text counts as gold
// whatever its alpha.
bool isGold(const pf::Text& text) {
    return text.color.r == kGold.r && text.color.g == kGold.g && text.color.b == kGold.b;
}

class LevelEndScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.startAt("hundredMeters");
        scene = std::dynamic_pointer_cast<StandInScene>(g.game->sceneManager.current());
        ASSERT_NE(scene, nullptr);
        sceneGroup = g.game->sceneManager.view();
        endScreen = std::make_shared<frontend::LevelEndScreen>(*g.game);
    }

    // Lays the results screen over the stand-in scene, the way a discipline does.
    pf::GroupPtr show(int discipline, const shell::ResultList& results, const std::string& mode = "single",
                      std::optional<std::string> theme = std::nullopt) {
        // Cleared before create(), because the sounds start while the screen is being built. What
        // played() returns afterwards belongs to this screen alone.
        g.backend.audio().clearCalls();
        shell::LevelEndRequest request{scene, sceneGroup, mode, results, discipline, std::move(theme)};
        screen = endScreen->create(request);
        // create() hands back the finished group and the caller inserts it. A second show() puts
        // its screen over the earlier one, and `screen` then means the newer one, so the helpers
        // below read only that.
        sceneGroup->insert(screen);
        return screen;
    }
    // Every opponent value drawn the same (seven, or 21 for three attempts each).
    void scriptAll(double draw, int count) {
        // Seven opponents need one draw each, or three each when there are three attempts: 7 * 3 =
        // 21. The script has to be set before show(), which uses up the draws.
        g.platform().random().script(std::vector<double>(static_cast<std::size_t>(count), draw));
    }
    // The files started since the screen was shown, in order.
    std::vector<std::string> played() {
        std::vector<std::string> files;
        for (const auto& call : g.backend.audio().calls()) {
            if (call.what == "play") files.push_back(call.file);
        }
        return files;
    }
    // The texts of table row p (1 to 8), left to right.
    std::vector<std::shared_ptr<pf::Text>> row(int p) {
        std::vector<std::shared_ptr<pf::Text>> texts;
        for (const auto& text : frontend_test::allOf<pf::Text>(screen)) {
            double x = 0, y = 0;
            // Moves the text's top left corner, half a width and half a height from its centre,
            // into content coordinates, so the position holds however deeply the text is nested.
            text->contentTransform().apply(-text->width() / 2, -text->height() / 2, x, y);
            // Row p has its top edge at 20 * p + 28, so row 1 lies at 48 and row 8 at 188. The
            // tolerance takes up rounding in the transform. Nothing is sorted here: left to right
            // is the order in which allOf() finds the texts.
            if (std::abs(y - (20.0 * p + 28)) < 1e-6) texts.push_back(text);
        }
        return texts;
    }
    bool hasImage(const std::string& file) { return findImage(screen, file) != nullptr; }
    // How many achievements the game services have been asked to unlock so far.
    long unlockRequests() {
        const auto& requests = g.platform().gameServices().requests();
        // rfind() from position 0 tests for a prefix. Repeated requests for one achievement are
        // counted too, which the medal cases below rely on.
        return std::count_if(requests.begin(), requests.end(),
                             [](const std::string& r) { return r.rfind("unlock ", 0) == 0; });
    }
    nlohmann::json savedMedals() {
        // Content that doesn't decode becomes JSON null, whose size is 0, so a check of the size
        // fails instead of an exception ending the test.
        return pf::decodeJson(g.platform().storage().read("medals.dat").content).value_or(nullptr);
    }
    void tapButton(double x, double y) {
        g.tapNow(x, y);
        // Three frames let the touch arrive and what it sets off take place before the test looks.
        g.backend.frames(3);
    }

    const frontend::LevelEndScreen::SecondButton& screenSecond() { return endScreen->secondButton(); }

    // Declared first and so destroyed last, after the screen object and the groups that were made
    // from its game.
    FrontendGame g;
    std::shared_ptr<frontend::LevelEndScreen> endScreen;
    std::shared_ptr<StandInScene> scene;
    pf::GroupPtr sceneGroup;
    pf::GroupPtr screen;
};

// Touch points inside the two buttons. Back has its top left corner at (160, 255), as the layout
// test checks, which gives (177.5, 275); the second button lies 60 further right, at (237.5, 275).
constexpr double kBackX = 160 + 17.5, kSecondX = 220 + 17.5, kButtonY = 255 + 20;

// A race is over after one run, so the second button is Retry at once and the table has two
// columns, name and time. The time is given in milliseconds: 9712 shows as 9.712.
TEST_F(LevelEndScreenTest, TimedTableLayout) {
    scriptAll(100, 7);
    show(1, shell::RaceTimeList{9712});

    EXPECT_TRUE(hasImage("GUI - Result Screen.png"));
    EXPECT_TRUE(hasImage("GUI - Button - Retry.png"));
    EXPECT_FALSE(hasImage("GUI - Button - Next Attempt.png"));
    auto back = findImage(screen, "GUI - Button - Back.png");
    ASSERT_NE(back, nullptr);
    double left = 0, top = 0;
    back->contentTransform().apply(-back->width() / 2, -back->height() / 2, left, top);
    EXPECT_DOUBLE_EQ(left, 160);
    EXPECT_DOUBLE_EQ(top, 255);

    // Opponent 1 runs 9.700, the player 9.712, opponent 2 9.900.
    auto first = row(1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1]->text(), "9.700");
    auto second = row(2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->text(), "You");
    // In a table with a single result per row only the player's name is gold, not the time beside
    // it.
    EXPECT_TRUE(isGold(*second[0]));
    EXPECT_EQ(second[1]->text(), "9.712");
    EXPECT_FALSE(isGold(*second[1]));
    EXPECT_DOUBLE_EQ(second[0]->x, 84);
    EXPECT_DOUBLE_EQ(second[1]->x, 280);
    EXPECT_FALSE(isGold(*row(3)[0]));
    EXPECT_EQ(row(8).size(), 2u);

    auto pb = findText(screen, "PB: 9.712");
    ASSERT_NE(pb, nullptr);
    EXPECT_TRUE(isGold(*pb));
    EXPECT_DOUBLE_EQ(pb->x, 240);
    EXPECT_DOUBLE_EQ(pb->y, 238);
    // 9.712 lies between 9.700 and 9.900, so the player is second and the stored medal is 2. The
    // medal's sound comes first, then the one for the new best, then the music.
    EXPECT_EQ(g.game->medal(1), 2);
    EXPECT_EQ(played(), (std::vector<std::string>{"SFX - Crowd - SilverBronze.wav", "SFX - Crowd - PB.wav",
                                                  "Result Screen.mp3"}));
}

// With nothing cleared there is still a PB line, reading 0.00, but a 0 is no record and earns no
// badge.
TEST_F(LevelEndScreenTest, PbLineShowsZeroWithoutABestAndNoBadgeWithoutARecord) {
    scriptAll(100, 7);
    show(7, shell::HighJumpRecord{0, 190, {{0, false}}}, "single", "(01-Day)");
    EXPECT_NE(findText(screen, "PB: 0.00"), nullptr);
    EXPECT_FALSE(hasImage("GUI - Personal Best (4).png"));
}

TEST_F(LevelEndScreenTest, GoldAndPersonalBestPlayBothSoundsThenTheMusic) {
    scriptAll(200, 7);
    show(4, shell::RaceTimeList{12500});
    EXPECT_TRUE(hasImage("GUI - Personal Best (4).png"));
    EXPECT_EQ(played(), (std::vector<std::string>{"SFX - Crowd - Gold.wav", "SFX - Crowd - PB.wav",
                                                  "Result Screen.mp3"}));
    EXPECT_EQ(g.game->medal(4), 1);
    // The achievements are counted from 0 and the disciplines from 1, so discipline 4 has entry 3.
    EXPECT_EQ(g.platform().gameServices().unlocked(), (std::vector<std::string>{g.game->settings.achievements[3]}));
    const nlohmann::json medals = savedMedals();
    // The whole table is saved, not just the changed entry. Discipline 4 stands at index 3 of the
    // file, and discipline 1 keeps its 8, the value that stands for no medal so far.
    ASSERT_EQ(medals.size(), 31u);
    EXPECT_EQ(medals[3], 1);
    EXPECT_EQ(medals[0], 8);
}

// The distances are in centimetres, so 820 shows as 8.20. The same list grows from one show() to
// the next, as it does over the attempts of one competition.
TEST_F(LevelEndScreenTest, LongJumpAttemptsShowColumnsAndTheLaterOfEqualBestsInGold) {
    scriptAll(100, 21);
    show(5, shell::AttemptList{{820}}, "single", "(02-Evening)");
    show(5, shell::AttemptList{{820, 820}}, "single", "(02-Evening)");

    // Two attempts: two columns, Next Attempt, no PB line, no medal.
    int you = 0;
    for (int p = 1; p <= 8; ++p) {
        if (row(p)[0]->text() == "You") you = p;
    }
    // The rows are ordered by result, so the player's row has to be searched for. It stays valid
    // for the third attempt below, because 7.00 doesn't change the best of 8.20.
    ASSERT_GT(you, 0);
    auto texts = row(you);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1]->text(), "8.20");
    EXPECT_EQ(texts[2]->text(), "8.20");
    // The column of an attempt not yet made holds an empty text, so a row has four texts from the
    // start: the name and three results.
    EXPECT_EQ(texts[3]->text(), "");
    EXPECT_FALSE(isGold(*texts[1]));
    EXPECT_TRUE(isGold(*texts[2]));
    EXPECT_DOUBLE_EQ(texts[1]->x, 240);
    EXPECT_DOUBLE_EQ(texts[2]->x, 300);
    EXPECT_TRUE(hasImage("GUI - Button - Next Attempt.png"));
    for (const auto& text : frontend_test::allOf<pf::Text>(screen)) EXPECT_NE(text->text().rfind("PB:", 0), 0u);
    // The medal is given only after the last attempt. Until then the table keeps its 8, and the
    // music is the only sound.
    EXPECT_EQ(g.game->medal(5), 8);
    EXPECT_EQ(played(), (std::vector<std::string>{"Result Screen.mp3"}));

    // Third attempt: three columns, the second still gold, PB line, medal, Retry.
    show(5, shell::AttemptList{{820, 820, 700}}, "single", "(02-Evening)");
    texts = row(you);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[3]->text(), "7.00");
    EXPECT_FALSE(isGold(*texts[1]));
    EXPECT_TRUE(isGold(*texts[2]));
    EXPECT_FALSE(isGold(*texts[3]));
    EXPECT_NE(findText(screen, "PB: 8.20"), nullptr);
    EXPECT_TRUE(hasImage("GUI - Button - Retry.png"));
    // After the third attempt the stored medal is the row the player stands in.
    EXPECT_EQ(g.game->medal(5), you);
}

// Follows one high jump through three screens. The button offers the next attempt until an outcome
// carries the flag true, which ends the competition, gives the medal and turns the button into
// Retry.
TEST_F(LevelEndScreenTest, HighJumpShowsNextAttemptUntilFinish) {
    scriptAll(40, 7);  // opponent 1 clears 2.38 m, opponent 7 1.90 m
    show(7, shell::HighJumpRecord{0, 190, {{0, false}}}, "single", "(03-Night)");
    EXPECT_TRUE(hasImage("GUI - Button - Next Attempt.png"));
    EXPECT_NE(findText(screen, "PB: 0.00"), nullptr);

    show(7, shell::HighJumpRecord{195, 196, {{0, false}, {195, false}}}, "single", "(03-Night)");
    EXPECT_TRUE(hasImage("GUI - Button - Next Attempt.png"));
    EXPECT_NE(findText(screen, "PB: 1.95"), nullptr);
    EXPECT_TRUE(hasImage("GUI - Personal Best (4).png"));
    // 1.95 is a new best and earns the badge straight away, but the medal waits for the end of the
    // competition.
    EXPECT_EQ(g.game->medal(7), 8);

    tapButton(kSecondX, kButtonY);
    EXPECT_EQ(scene->nextAttempts, 1);
    EXPECT_EQ(scene->restarts, 0);
    EXPECT_EQ(screenSecond().settings, "(03-Night)");
    EXPECT_EQ(scene->lastTheme, "(03-Night)");
    ASSERT_TRUE(scene->lastResults && std::holds_alternative<shell::HighJumpRecord>(*scene->lastResults));
    // The scene gets the full record back with the tap, both outcomes included, so it can carry on
    // from there.
    EXPECT_EQ(std::get<shell::HighJumpRecord>(*scene->lastResults).outcomes.size(), 2u);

    show(7, shell::HighJumpRecord{195, 196, {{0, false}, {195, false}, {0, false}, {0, false}, {0, true}}},
         "single", "(03-Night)");
    EXPECT_TRUE(hasImage("GUI - Button - Retry.png"));
    EXPECT_NE(findText(screen, "PB: 1.95"), nullptr);
    // 1.95 became the stored best with the previous screen. Showing it again is no improvement, so
    // there is no badge.
    EXPECT_FALSE(hasImage("GUI - Personal Best (4).png"));
    // The player's 1.95 beats only the 1.90 of opponent 7, which makes seventh of eight.
    EXPECT_EQ(g.game->medal(7), 7);
    tapButton(kSecondX, kButtonY);
    EXPECT_EQ(scene->nextAttempts, 1);
    EXPECT_EQ(scene->restarts, 1);
}

// One call of checkMedals(): the place stored before, the place just reached, the place stored
// afterwards, the sounds it starts and whether it asks for the achievement. A lower place is
// better, and 8 is the starting value.
struct MedalCase {
    const char* what;
    double stored;
    int place;
    double kept;
    std::vector<std::string> sounds;
    bool unlocks;
};

// Storing depends on the comparison with the old place, sound and achievement only on the new one.
// A third place after a silver keeps the 2 yet still plays the bronze sound, and a repeated gold
// asks for the achievement again.
TEST_F(LevelEndScreenTest, MedalIsStoredOnlyForABetterPlace) {
    const std::vector<MedalCase> cases = {
        {"first medal", 8, 2, 2, {"SFX - Crowd - SilverBronze.wav"}, false},
        {"fourth after a silver", 2, 4, 2, {}, false},
        {"gold again", 1, 1, 1, {"SFX - Crowd - Gold.wav"}, true},
        {"bronze after a silver", 2, 3, 2, {"SFX - Crowd - SilverBronze.wav"}, false},
        {"gold after a bronze", 3, 1, 1, {"SFX - Crowd - Gold.wav"}, true},
        {"fifth at first", 8, 5, 5, {}, false},
    };
    frontend::LevelEndScreen medals(*g.game);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g.game->MEDALS[2] = c.stored;
        // The marker shows whether the file was written: any save replaces it, so finding it
        // afterwards proves that no save took place.
        ASSERT_TRUE(g.platform().storage().write("medals.dat", "marker"));
        // The requests pile up over the cases, so each case compares with the count taken just
        // before its call.
        const auto unlocked = unlockRequests();
        g.backend.audio().clearCalls();

        medals.checkMedals(2, c.place);

        EXPECT_EQ(g.game->medal(2), c.kept);
        if (c.kept != c.stored) {
            // The table in the game counts from 1 and the saved list from 0, so discipline 2 is at
            // index 1.
            EXPECT_EQ(savedMedals()[1], c.kept);
        } else {
            EXPECT_EQ(g.platform().storage().read("medals.dat").content, "marker");
        }
        EXPECT_EQ(played(), c.sounds);
        EXPECT_EQ(unlockRequests(), unlocked + (c.unlocks ? 1 : 0));
    }
}

// Both tables are cut to two entries and discipline 6 finishes its three attempts. Reading an
// absent entry has to give the defaults, 8 for the medal and 0.00 for the best, and storing must
// neither write past the end nor lengthen the table.
TEST_F(LevelEndScreenTest, ShortTablesAreNeverIndexedPastTheirEnd) {
    g.game->MEDALS.assign(2, 8);
    g.game->HIGHSCORE.assign(2, 0);
    scriptAll(200, 21);
    show(6, shell::AttemptList{{9000, 9100, 9200}}, "single", "(01-Day)");
    EXPECT_EQ(g.game->MEDALS.size(), 2u);
    EXPECT_EQ(g.game->medal(6), 8);
    EXPECT_NE(findText(screen, "PB: 0.00"), nullptr);
}

TEST_F(LevelEndScreenTest, BackReturnsToTheSelectionScreenOnce) {
    shell::LevelEndRequest request{scene, sceneGroup, "single", shell::RaceTimeList{10000}, 1, std::nullopt};
    // Built through the game's module entry instead of the fixture's own object, so this also
    // covers the path by which the game itself gets the screen.
    sceneGroup->insert(g.game->modules.levelEndScreen(request));
    g.tapNow(kBackX, kButtonY);
    g.tapNow(kBackX, kButtonY, 1);
    g.tapNow(kSecondX, kButtonY, 2);
    ASSERT_TRUE(g.runUntilScene("levelmenuSinglePlayer", 10));
    g.backend.frames(3);
    EXPECT_EQ(g.game->sceneManager.scene(), "levelmenuSinglePlayer");
    // The first tap on Back decides. Neither the second one nor the tap on Retry may act while the
    // scene is being left.
    EXPECT_EQ(scene->restarts, 0);
}

// Back of the mode "multi" asks for the multiplayer menu. No such scene is there yet, so today the fade is
// refused with one line naming it and the silenced results stay over the scene; Back of the mode "single"
// reaches the selection screen.
TEST_F(LevelEndScreenTest, MultiModeBackAsksForTheMultiplayerMenu) {
    show(1, shell::RaceTimeList{10000}, "multi");
    EXPECT_EQ(endScreen->backTarget(), "levelmenuMultiplayer");
    // Drops the sounds of the screen's own start, so a stop found below comes from the Back
    // button.
    g.backend.audio().clearCalls();
    tapButton(kBackX, kButtonY);
    g.backend.frames(3);
    EXPECT_EQ(g.game->sceneManager.scene(), "hundredMeters");
    EXPECT_FALSE(screen->isRemoved());
    const auto& lines = g.platform().log().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "sceneManager: no scene named \"levelmenuMultiplayer\""), 1);
    const auto& calls = g.backend.audio().calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const auto& call) { return call.what == "stop"; }));

    show(1, shell::RaceTimeList{10000}, "single");
    EXPECT_EQ(endScreen->backTarget(), "levelmenuSinglePlayer");
    tapButton(kBackX, kButtonY);
    g.backend.frames(3);
    EXPECT_EQ(g.game->sceneManager.scene(), "levelmenuSinglePlayer");
}

// A refused change of scene must not leave the buttons locked or the scene faded, or the player
// would be stuck on the results.
TEST_F(LevelEndScreenTest, BackToAMenuThatIsNotThereLeavesBothButtonsUsable) {
    show(1, shell::RaceTimeList{10000}, "multi");
    tapButton(kBackX, kButtonY);
    EXPECT_EQ(g.game->sceneManager.scene(), "hundredMeters");
    EXPECT_EQ(sceneGroup->alpha, 1.0);
    tapButton(kSecondX, kButtonY);
    EXPECT_EQ(scene->restarts, 1) << "Retry still acts";
}

TEST_F(LevelEndScreenTest, RetryActsOnceAndStopsTheSound) {
    show(2, shell::RaceTimeList{20000});
    // Only calls made after the screen has opened count for the stop checked at the end.
    g.backend.audio().clearCalls();
    g.tapNow(kSecondX, kButtonY);
    g.tapNow(kSecondX, kButtonY, 1);
    g.tapNow(kBackX, kButtonY, 2);
    g.backend.frames(5);
    EXPECT_EQ(scene->restarts, 1);
    EXPECT_EQ(scene->nextAttempts, 0);
    EXPECT_EQ(g.game->sceneManager.scene(), "hundredMeters");
    bool stopped = false;
    for (const auto& call : g.backend.audio().calls()) stopped = stopped || call.what == "stop";
    EXPECT_TRUE(stopped);
}

// The second button's data decides what it does: with a result list it asks the scene for the next
// attempt and passes list and theme on, without one it restarts.
TEST_F(LevelEndScreenTest, NextAttemptCarriesTheListAndTheTheme) {
    scriptAll(100, 21);
    show(6, shell::AttemptList{{7000}}, "single", "(01-Day)");
    const auto& second = screenSecond();
    EXPECT_EQ(second.gameId, 6);
    EXPECT_EQ(second.settings, "(01-Day)");
    ASSERT_TRUE(second.att.has_value());
    EXPECT_EQ(std::get<shell::AttemptList>(*second.att).attempts, (std::vector<double>{7000}));
    tapButton(kSecondX, kButtonY);
    tapButton(kSecondX, kButtonY);
    // Two taps, one attempt: the button works once per screen. The screen shown next accepts a tap
    // again.
    EXPECT_EQ(scene->nextAttempts, 1);
    EXPECT_EQ(scene->restarts, 0);

    show(1, shell::RaceTimeList{10000});
    EXPECT_FALSE(screenSecond().att.has_value());
    tapButton(kSecondX, kButtonY);
    EXPECT_EQ(scene->restarts, 1);
}

}  // namespace
