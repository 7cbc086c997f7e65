/*
 * Signs the player in to the platform's game services and passes achievements, scores and screen
 * requests on to them. The constructor copies both identifier lists from the settings and starts
 * the sign-in, which continues through callbacks. saveHighscore compares a result with the stored
 * one; a new record goes into the Highscore table, is saved, and is then posted through setScore.
 */
#include "frontend/achievements.h"

#include "frontend/servicesScreen.h"
#include "shell/game.h"

namespace frontend {

namespace {

// The game services' provider, and how an achievement is unlocked: whole, with the completion banner.
constexpr const char* kProvider = "google";
constexpr double kUnlockPercent = 100;
constexpr bool kCompletionBanner = true;

}  // namespace

std::string identifierOf(const std::vector<std::string>& ids, int discipline) {
    // Discipline 1 reads index 0. The empty string for a number outside the list makes unlock and
    // setScore do nothing.
    if (discipline < 1 || discipline > static_cast<int>(ids.size())) return "";
    return ids[static_cast<std::size_t>(discipline - 1)];
}

GameServicesClient::GameServicesClient(shell::Game& game)
    : LEADERBOARD_IDS(game.settings.leaderboards), ACHIEVEMENT_IDS(game.settings.achievements), game_(game) {
    installServicesScreen(game, lifetime_);
    pf::GameServices& services = game.platform.gameServices();
    services.init(kProvider, [&services] {
        // Login starts from init's callback. The callbacks hold the platform's services, not this
        // client, so they do not depend on its lifetime.
        services.login(true, [&services](bool /*signedIn*/) { services.loadLocalPlayer({}); });
    });
}

void GameServicesClient::unlock(int discipline) {
    const std::string id = identifierOf(ACHIEVEMENT_IDS, discipline);
    if (!id.empty()) game_.platform.gameServices().unlockAchievement(id, kUnlockPercent, kCompletionBanner);
}

void GameServicesClient::setScore(double value, const std::string& /*text*/, const std::string& leaderboardId) {
    if (!leaderboardId.empty()) game_.platform.gameServices().submitScore(leaderboardId, value);
}

bool GameServicesClient::showLeaderboard() {
    game_.platform.gameServices().showLeaderboards();
    return true;
}

bool GameServicesClient::showAchievements() {
    game_.platform.gameServices().showAchievements();
    return true;
}

bool GameServicesClient::saveHighscore(double value, const std::string& text, int discipline,
                                       Direction direction) {
    const double stored = game_.highscore(discipline);
    bool record = false;
    // Zero means "no result" on both sides: a value of 0 is never a record, and a stored 0 gives
    // way to any other value. Otherwise no time could ever be below a stored 0.
    if (value == 0) {
        record = false;
    } else if (stored == 0) {
        record = true;
    } else if (direction == Direction::up) {
        record = value > stored;
    } else {
        record = value < stored;
    }
    if (!record) return false;

    auto& table = game_.HIGHSCORE;
    // This table is indexed by the discipline number itself, without the identifier lists' shift
    // by one.
    if (discipline >= 1 && discipline < static_cast<int>(table.size())) {
        table[static_cast<std::size_t>(discipline)] = value;
    }
    game_.saveTable(game_.HIGHSCORE_FILENAME, table);
    setScore(value, text, identifierOf(LEADERBOARD_IDS, discipline));
    return true;
}

}  // namespace frontend
