// The game-services client: the personal-best rule, leaderboard posts, achievements and the built-in
// screens.

#include "frontend/achievements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stdlib.h>

#include "fixtures/frontendGame.h"
#include "frontend/gameParts.h"
#include "platform/json.h"

using frontend::Direction;
using frontend_test::FrontendGame;

namespace {

class GameServicesClientTest : public ::testing::Test {
protected:
    void SetUp() override { g.start(); }

    frontend::GameServicesClient& client() { return *frontend::achievements(*g.game); }
    pf::GameServices& services() { return g.platform().gameServices(); }
    // The saved Highscore table, as "savegame.dat" holds it.
    nlohmann::json savedTable() {
        return pf::decodeJson(g.platform().storage().read("savegame.dat").content).value_or(nullptr);
    }

    FrontendGame g;
};

struct RecordCase {
    const char* what;
    int discipline;
    Direction direction;
    double stored;
    double value;
    bool record;
};

TEST_F(GameServicesClientTest, PersonalBestRule) {
    const std::vector<RecordCase> cases = {
        {"first time", 1, Direction::down, 0, 9800, true},
        {"equal time", 1, Direction::down, 9800, 9800, false},
        {"faster", 1, Direction::down, 9800, 9799, true},
        {"slower", 1, Direction::down, 9800, 9801, false},
        {"a time of 0 never replaces a best", 1, Direction::down, 9800, 0, false},
        {"foul after a best", 5, Direction::up, 812, 0, false},
        {"nothing cleared, no best yet", 7, Direction::up, 0, 0, false},
        {"one centimetre further", 5, Direction::up, 812, 813, true},
        {"equal distance", 5, Direction::up, 812, 812, false},
        {"shorter", 6, Direction::up, 812, 811, false},
        {"first distance", 6, Direction::up, 0, 640, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g.game->HIGHSCORE[static_cast<std::size_t>(c.discipline)] = c.stored;
        ASSERT_TRUE(g.platform().storage().write("savegame.dat", "marker"));
        const std::size_t posted = services().scores().size();

        EXPECT_EQ(client().saveHighscore(c.value, "text", c.discipline, c.direction), c.record);

        EXPECT_EQ(g.game->highscore(c.discipline), c.record ? c.value : c.stored);
        if (c.record) {
            const nlohmann::json saved = savedTable();
            ASSERT_TRUE(saved.is_array());
            ASSERT_EQ(saved.size(), 31u);
            EXPECT_EQ(saved[static_cast<std::size_t>(c.discipline - 1)].get<double>(), c.value);
            ASSERT_EQ(services().scores().size(), posted + 1);
            EXPECT_EQ(services().scores().back(),
                      std::make_pair(g.game->settings.leaderboards[static_cast<std::size_t>(c.discipline - 1)],
                                     c.value));
        } else {
            EXPECT_EQ(g.platform().storage().read("savegame.dat").content, "marker");
            EXPECT_EQ(services().scores().size(), posted);
        }
    }
}

TEST_F(GameServicesClientTest, SavedTableKeepsEveryOtherEntry) {
    g.game->HIGHSCORE[3] = 45000;
    EXPECT_TRUE(client().saveHighscore(9700, "9.700s", 1, Direction::down));
    const nlohmann::json saved = savedTable();
    ASSERT_EQ(saved.size(), 31u);
    EXPECT_EQ(saved[0], 9700);
    EXPECT_EQ(saved[2], 45000);
    EXPECT_EQ(saved[30], 0);
}

TEST_F(GameServicesClientTest, IdentifiersComeFromTheSettings) {
    EXPECT_EQ(client().LEADERBOARD_IDS, g.game->settings.leaderboards);
    EXPECT_EQ(client().ACHIEVEMENT_IDS, g.game->settings.achievements);
    ASSERT_EQ(client().LEADERBOARD_IDS.size(), 8u);
    ASSERT_EQ(client().ACHIEVEMENT_IDS.size(), 8u);
    for (const auto& id : client().LEADERBOARD_IDS) EXPECT_EQ(id.size(), 18u);
}

// The sign-in is a chain through the services' answers: started with the provider, a sign-in that the
// player asked for once they are ready, then the local player, whatever the sign-in answered.
TEST_F(GameServicesClientTest, SignInFollowsTheServicesReadyThenLoadsTheLocalPlayer) {
    using Requests = std::vector<std::string>;
    EXPECT_EQ(services().requests(), (Requests{"init google"}));
    EXPECT_FALSE(services().loggedIn());
    g.backend.frames(1);
    EXPECT_EQ(services().requests(), (Requests{"init google", "login userInitiated"}));
    g.backend.frames(1);
    EXPECT_EQ(services().requests(), (Requests{"init google", "login userInitiated", "loadLocalPlayer"}));
    EXPECT_TRUE(services().loggedIn());
    g.backend.frames(5);
    EXPECT_EQ(services().requests().size(), 3u);
}

TEST_F(GameServicesClientTest, UnlockPostsTheDisciplinesAchievementWholeWithTheBanner) {
    client().unlock(6);
    client().unlock(6);
    const std::string id = g.game->settings.achievements[5];
    const auto& requests = services().requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "unlock " + id + " 100 banner"), 2);
    EXPECT_EQ(services().unlocked(), (std::vector<std::string>{id}));
}

TEST_F(GameServicesClientTest, BuiltInScreensShowAListOverEverythingUntilTouched) {
    client().unlock(1);
    client().saveHighscore(9700, "9.700s", 1, Direction::down);
    client().saveHighscore(812, "8.12m", 5, Direction::up);

    EXPECT_TRUE(client().showLeaderboard());
    ASSERT_EQ(services().screensShown(), (std::vector<std::string>{"leaderboards"}));
    auto& stage = g.platform().stage();
    ASSERT_GT(stage.numChildren(), 0);
    const pf::DisplayPtr list = stage.child(stage.numChildren() - 1);
    EXPECT_NE(frontend_test::findText(list, "Leaderboards"), nullptr);
    EXPECT_NE(frontend_test::findText(list, "9.700 s"), nullptr);
    EXPECT_NE(frontend_test::findText(list, "8.12 m"), nullptr);

    g.tapNow(240, 160);
    g.backend.frames(2);
    EXPECT_TRUE(list->isRemoved());

    EXPECT_TRUE(client().showAchievements());
    const pf::DisplayPtr achievements = stage.child(stage.numChildren() - 1);
    EXPECT_NE(frontend_test::findText(achievements, "Achievements"), nullptr);
    EXPECT_EQ(frontend_test::allOf<pf::Text>(achievements).size(), 1u + 16u + 1u);
    EXPECT_NE(frontend_test::findText(achievements, "Gold"), nullptr);
}

// The lists of a later run show what an earlier run recorded: the gold and the best time.
TEST(GameServicesAcrossRuns, ListsShowWhatAnEarlierRunRecorded) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvella-records-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path docs = pattern;
    pf::HeadlessOptions options = frontend_test::fixtureOptions();
    options.documents = docs;
    {
        FrontendGame first(options);
        first.start();
        frontend::achievements(*first.game)->unlock(1);
        frontend::achievements(*first.game)->saveHighscore(9700, "9.700s", 1, Direction::down);
    }
    FrontendGame later(options);
    later.start();
    auto& stage = later.platform().stage();
    frontend::achievements(*later.game)->showAchievements();
    EXPECT_NE(frontend_test::findText(stage.child(stage.numChildren() - 1), "Gold"), nullptr);
    frontend::achievements(*later.game)->showLeaderboard();
    EXPECT_NE(frontend_test::findText(stage.child(stage.numChildren() - 1), "9.700 s"), nullptr);
    std::filesystem::remove_all(docs);
}

// Saved tables as an earlier launch or an unlucky disk left them, and what a new personal best does to them.
class DamagedSaveTest : public ::testing::Test {
protected:
    // Writes a file of the documents folder directly, then starts the game over it.
    void startWith(const std::string& name, const std::string& content) {
        std::ofstream(g.documents() / name, std::ios::binary) << content;
        g.start();
    }
    frontend::GameServicesClient& client() { return *frontend::achievements(*g.game); }
    // The saved Highscore table, as "savegame.dat" holds it.
    nlohmann::json savedTable() {
        return pf::decodeJson(g.platform().storage().read("savegame.dat").content).value_or(nullptr);
    }

    FrontendGame g;
};

// A save the game cannot read (here a valid table grown past the size a saved value can have) is not lost
// to the next personal best: it waits beside the new table.
TEST_F(DamagedSaveTest, ASaveThatCannotBeReadOutlivesTheNextPersonalBest) {
    const std::string old = "[5000" + std::string(pf::Storage::kMaxFileBytes, ' ') + "]";
    startWith("savegame.dat", old);
    EXPECT_TRUE(client().saveHighscore(9800, "9.800s", 1, Direction::down));
    EXPECT_EQ(savedTable()[0], 9800);
    std::ifstream kept(g.documents() / "savegame.dat.broken", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), old);
}

// A best below 0 counts as none, so the next result is a personal best and shows as such.
TEST_F(DamagedSaveTest, ANegativeBestIsBeaten) {
    startWith("savegame.dat", "[-5]");
    EXPECT_EQ(g.game->highscore(1), 0);
    EXPECT_TRUE(client().saveHighscore(9800, "9.800s", 1, Direction::down));
    EXPECT_EQ(savedTable()[0], 9800);
}

}  // namespace
