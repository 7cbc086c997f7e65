#pragma once
// The game-services client: sign-in, achievements, leaderboards and the personal-best rule that keeps
// the Highscore table and "savegame.dat".

#include <string>
#include <vector>

#include "platform/lifetime.h"
#include "shell/gamePart.h"

namespace shell {
class Game;
}

namespace frontend {

// Which way a result is better: "up" for distances and heights, "down" for times.
enum class Direction { up, down };

// The identifier of a Discipline number in a list indexed from Discipline number - 1; "" outside it.
std::string identifierOf(const std::vector<std::string>& ids, int discipline);

class GameServicesClient : public shell::GamePart {
public:
    // Starts the game services and the sign-in; returns before it completes.
    explicit GameServicesClient(shell::Game& game);

    // Unlocks the discipline's achievement (earned by a first place).
    void unlock(int discipline);
    // Posts a value as the local player's score on a leaderboard; the text is not sent.
    void setScore(double value, const std::string& text, const std::string& leaderboardId);
    // Opens the built-in leaderboards screen.
    bool showLeaderboard();
    // Opens the built-in achievements screen.
    bool showAchievements();
    // The personal-best rule: stores, saves and posts a better result; true when it became the record.
    bool saveHighscore(double value, const std::string& text, int discipline, Direction direction);

    // Identifiers indexed by Discipline number - 1.
    std::vector<std::string> LEADERBOARD_IDS;
    std::vector<std::string> ACHIEVEMENT_IDS;

private:
    shell::Game& game_;
    // Ends with the client, so the game's list screen is not shown for a game that is gone.
    pf::Lifetime lifetime_;
};

}  // namespace frontend
