#pragma once
// The services a backend provides beside the display: audio, files, device, game services, analytics,
// the social network, random numbers and the debug log. Each is a small object owned by the Platform;
// the base classes are the local (recording) implementations the headless backend uses as they are.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/recent.h"

namespace pf {

// Debug log: the recent lines are kept (at least the newest kKeptRecords; tests read them) and echoed to
// stderr when verbose.
class Log {
public:
    void line(const std::string& text);
    const std::vector<std::string>& lines() const { return lines_; }
    bool verbose = false;

private:
    std::vector<std::string> lines_;
};

using AudioHandle = int;  // 0 is no sound

// Numbered channels, 1 to channelCount(); a missing file loads as a silent sound.
class Audio {
public:
    virtual ~Audio() = default;
    virtual AudioHandle loadSound(const std::string& file) = 0;
    virtual AudioHandle loadStream(const std::string& file) = 0;
    // loops: 0 plays once, -1 endlessly, n plays n + 1 times.
    virtual void play(AudioHandle sound, int channel, int loops) = 0;
    // Stops one channel; channel 0 stops every channel.
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    virtual void rewind(AudioHandle sound) = 0;
    // The first channel from `from` upward that plays nothing; 0 when all are busy.
    virtual int findFreeChannel(int from) = 0;
    virtual bool isChannelActive(int channel) const = 0;
    virtual int channelCount() const { return 32; }
    // Called once per frame with the frame time, so simulated sounds can end (platform use).
    virtual void update(double /*now*/) {}
};

// Writes a whole file so that a crash leaves either the old or the new one: a temporary file beside it,
// synced and renamed over it. False with the reason when a step fails; no temporary file stays behind.
bool replaceFile(const std::filesystem::path& file, const std::string& content, std::string& error);
// Whether replaceFile could write there: the folder exists and takes new files, and nothing but a regular
// file stands at that name. False with the reason.
bool canReplaceFile(const std::filesystem::path& file, std::string& error);

// The documents folder: whole-file reads and atomic whole-file writes of plain file names.
class Storage {
public:
    enum class Status { Ok, Missing, Unreadable, TooLarge, BadName };
    struct ReadResult {
        Status status = Status::Missing;
        std::string content;
    };
    // A larger file reads as TooLarge: saved files are small.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    // How many copies of a broken file keepAside keeps ("NAME.broken", "NAME.broken-2" and on).
    static constexpr int kMaxKeptAside = 10;

    Storage(std::filesystem::path documents, Log& log);

    // A plain file name: not empty, no folder part, not "." or "..", not absolute.
    static bool isPlainName(const std::string& name);
    const std::filesystem::path& folder() const { return folder_; }

    ReadResult read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Writes to a temporary file in the same folder, syncs it and renames it over the old file.
    bool write(const std::string& name, const std::string& content);
    // Moves a file out of the way to the first free name of "NAME.broken", "NAME.broken-2" up to
    // kMaxKeptAside, never over another file; when all are taken, the oldest copy ("NAME.broken") is
    // removed, the others move down a name and the file takes the last. The new name, or none (with a log
    // line) when it cannot.
    std::optional<std::string> keepAside(const std::string& name);
    // Removes the temporary files that interrupted writes of that name left behind.
    void removeStaleTemporaries(const std::string& name);

private:
    // Removes "NAME.broken" and renames each later copy to the name before it; false with the reason, and
    // nothing removed when the file NAME itself is not there.
    bool dropOldestKeptAside(const std::string& name, std::string& reason);

    std::filesystem::path folder_;
    Log& log_;
};

// Device and application services. The base class records the recent calls (at least the newest
// kKeptRecords); backends add the real effect.
class Device {
public:
    struct Alert {
        std::string title{};
        std::string message{};
        std::vector<std::string> buttons{};
        std::function<void(int)> onClick{};  // called with the 1-based button index
    };

    virtual ~Device() = default;
    virtual void setStatusBarHidden(bool hidden);
    virtual void setIdleTimer(bool enabled);
    virtual void setMultitouch(bool enabled);
    virtual std::string platformName() const { return platformName_; }
    virtual void showAlert(Alert alert);
    virtual void setActivityIndicator(bool shown);
    virtual void openURL(const std::string& url);
    virtual void requestExit();

    // Answers the oldest open alert with a button (headless and tests).
    bool answerAlert(int button);
    const std::vector<Alert>& openAlerts() const { return alerts_; }
    const std::vector<std::string>& calls() const { return calls_; }
    bool exitRequested() const { return exitRequested_; }
    bool statusBarHidden() const { return statusBarHidden_; }
    bool idleTimerEnabled() const { return idleTimer_; }
    bool multitouch() const { return multitouch_; }
    bool activityIndicator() const { return activity_; }
    const std::vector<std::string>& openedURLs() const { return urls_; }
    // Where recorded calls are also written as debug lines (the Platform sets it).
    void setLog(Log* log) { log_ = log; }

    std::string platformName_ = "Linux";

protected:
    // Keeps the call for tests and writes it to the debug log.
    void record(std::string call);

private:
    Log* log_ = nullptr;
    std::vector<Alert> alerts_;
    std::vector<std::string> calls_;
    std::vector<std::string> urls_;
    bool exitRequested_ = false;
    bool statusBarHidden_ = false;
    bool idleTimer_ = true;
    bool multitouch_ = false;
    bool activity_ = false;
};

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
    // Starts the services of a provider; onReady runs once they report that they are initialised.
    virtual void init(const std::string& provider, std::function<void()> onReady);
    // Signs the local player in (userInitiated: the player asked for it); onAnswer runs with the answer.
    virtual void login(bool userInitiated, std::function<void(bool signedIn)> onAnswer);
    // Loads the local player's data; onAnswer runs when it has come.
    virtual void loadLocalPlayer(std::function<void()> onAnswer);
    // Unlocks an achievement to a percentage of completion, showing the completion banner when asked.
    virtual void unlockAchievement(const std::string& id, double percentComplete, bool showsBanner);
    virtual void submitScore(const std::string& leaderboard, double value);
    // The built-in screens; the base class records the request, the game may lay a list screen.
    virtual void showAchievements();
    virtual void showLeaderboards();

    // Keeps what the services record in the storage's folder and reads back what was kept there; a file
    // there that cannot be used is kept aside (Storage::keepAside) and the services start afresh.
    void keepIn(Storage& storage);
    // Runs the answers that have come since the last frame (the platform calls it once per frame).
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
    // Writes what the services keep, whole, to their file.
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

// Usage analytics: started with a key, then named events with optional parameters.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void init(const std::string& key);
    virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& params = {});

    const std::string& key() const { return key_; }
    // The recent events (at least the newest kKeptRecords), oldest first.
    const std::vector<std::string>& events() const { return events_; }
    // Where each event is written as a debug line (the Platform sets it).
    void setLog(Log* log) { log_ = log; }

private:
    Log* log_ = nullptr;
    std::string key_;
    std::vector<std::string> events_;
};

// What a social network tells the game: the kind of answer ("session", "request", ...) and its phase
// ("login", ...).
struct SocialEvent {
    std::string type;
    std::string phase;
};

// Local social network: records log-ins and dialogs and answers a log-in with the "session"/"login"
// event; it reaches no online service.
class SocialNetwork {
public:
    using Listener = std::function<void(const SocialEvent&)>;
    struct Login {
        std::string appId;
        std::vector<std::string> permissions;
    };
    struct Dialog {
        std::string action;
        std::map<std::string, std::string> fields;
    };

    virtual ~SocialNetwork() = default;
    // Logs in as the application with the permissions; the listener hears every later event.
    virtual void login(const std::string& appId, Listener listener, const std::vector<std::string>& permissions);
    // Opens one of the network's dialogs ("feed", ...) with its fields.
    virtual void showDialog(const std::string& action, const std::map<std::string, std::string>& fields);
    // Hands an event to the listener of the latest log-in (the stand-in's own answer, and tests).
    void deliver(const SocialEvent& event);

    const std::vector<Login>& logins() const { return logins_; }
    const std::vector<Dialog>& dialogs() const { return dialogs_; }
    // Whether a log-in is answered at once with "session"/"login" (tests turn it off to answer later).
    bool answersLogin = true;
    // Where each call is written as a debug line (the Platform sets it).
    void setLog(Log* log) { log_ = log; }

private:
    Log* log_ = nullptr;
    Listener listener_;
    std::vector<Login> logins_;
    std::vector<Dialog> dialogs_;
};

// One seedable source of random numbers for the whole game.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }
    // A whole number from lo to hi, both included.
    int range(int lo, int hi);
    // A real in [0, 1).
    double unit();
    // Lets a test script the numbers that follow: consumed first, in order, by range() (as a whole
    // number) and unit() (as it is).
    void script(std::vector<double> values);

private:
    std::mt19937_64 engine_;
    std::vector<double> scripted_;
    std::size_t scriptedPos_ = 0;
};

}  // namespace pf
