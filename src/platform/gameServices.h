#pragma once
// The local game services: achievements, leaderboards and the player's sign-in.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/storage.h"

namespace pf {

// Local game services: they answer every request in the next frame, as an online service answers later,
// and record what they were asked for. What a service keeps for the player (the achievements unlocked,
// the best scores submitted) is kept in the file "gameservices.json" of the documents folder, read back
// when the services are attached to it.
class GameServices {
public:
    // A submitted score.
    using Score = std::pair<std::string, double>;
    // The file of the documents folder that keeps what the services recorded.
    static constexpr const char* kFile = "gameservices.json";

    virtual ~GameServices() = default;
    // Starts the services of a provider; onReady runs once they report that they are initialised (with the
    // next frame).
    virtual void init(const std::string& provider, std::function<void()> onReady);
    // Signs the local player in (userInitiated: the player asked for it); onAnswer runs with the answer
    // (signed in) with the next frame.
    virtual void login(bool userInitiated, std::function<void(bool signedIn)> onAnswer);
    // Loads the local player's data; onAnswer runs when it has come (with the next frame).
    virtual void loadLocalPlayer(std::function<void()> onAnswer);
    // Raises an achievement's completion (never lowers it) and keeps it, showing the completion banner when
    // asked.
    virtual void unlockAchievement(const std::string& id, double percentComplete, bool showsBanner);
    // Keeps a score posted to a leaderboard.
    virtual void submitScore(const std::string& leaderboard, double value);
    // Asks for the built-in achievements screen; the base class records the request, the game may lay a
    // list screen.
    virtual void showAchievements();
    // Asks for the built-in leaderboards screen, as showAchievements does.
    virtual void showLeaderboards();

    // Keeps what the services record in the storage's folder and reads back what was kept there; a file
    // there that cannot be used is kept aside (Storage::keepAside) and the services start afresh.
    void keepIn(Storage& storage);
    // Runs the answers that have come since the last frame (the platform calls it once per frame); answers
    // asked for meanwhile come with the next frame.
    void deliverAnswers();

    bool loggedIn() const { return loggedIn_; }
    // The recent requests (at least the newest kKeptRecords) in order: "init google", "login userInitiated",
    // "loadLocalPlayer", "unlock ID 100 banner", "score ID VALUE".
    const std::vector<std::string>& requests() const { return requests_; }
    // The achievements unlocked to 100 percent, each once, in the order they were first unlocked.
    std::vector<std::string> unlocked() const;
    // The scores kept, oldest first: of each leaderboard the lowest and the highest submitted (the first of
    // equal ones), which is its best whichever way it ranks, so the file stays small.
    const std::vector<Score>& scores() const { return scores_; }
    const std::vector<std::string>& screensShown() const { return screens_; }
    // Hook that shows a screen to the player (set by whoever can draw it).
    std::function<void(const std::string& which)> onShowScreen;
    // Where each request is written as a debug line (the Platform sets it).
    void setLog(Log* log) { log_ = log; }

private:
    // Keeps a request and writes it to the debug log.
    void record(const std::string& request);
    // Runs a callback with the answers of the next frame.
    void answerLater(std::function<void()> answer);
    // Writes what the services keep, whole, over their file.
    void save();
    // Adds a submitted score to the kept ones, dropping those of its leaderboard that are not kept.
    void keepScore(const std::string& leaderboard, double value);
    // Takes what the text of the services' file holds; false, taking nothing, when it is not such a file.
    bool readKept(const std::string& content);

    Log* log_ = nullptr;
    Storage* storage_ = nullptr;
    bool loggedIn_ = false;
    std::vector<std::string> requests_;
    std::vector<std::pair<std::string, double>> achievements_;  // id and percent complete
    std::vector<Score> scores_;
    std::vector<std::string> screens_;
    std::vector<std::function<void()>> answers_;
};

}  // namespace pf
