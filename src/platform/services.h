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

namespace pf {

// Debug log: every line is kept (tests read them) and echoed to stderr when verbose.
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

// The documents folder: whole-file reads and atomic whole-file writes of plain file names.
class Storage {
public:
    enum class Status { Ok, Missing, Unreadable, BadName };
    struct ReadResult {
        Status status = Status::Missing;
        std::string content;
    };

    Storage(std::filesystem::path documents, Log& log);

    // A plain file name: not empty, no folder part, not "." or "..", not absolute.
    static bool isPlainName(const std::string& name);
    const std::filesystem::path& folder() const { return folder_; }

    ReadResult read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Writes to a temporary file in the same folder, syncs it and renames it over the old file.
    bool write(const std::string& name, const std::string& content);

private:
    std::filesystem::path folder_;
    Log& log_;
};

// Device and application services. The base class records every call; backends add the real effect.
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

// Local game services: records sign-in, unlocked achievements and submitted scores.
class GameServices {
public:
    virtual ~GameServices() = default;
    virtual void login();
    virtual void unlockAchievement(const std::string& id);
    virtual void submitScore(const std::string& leaderboard, double value);
    // The built-in screens; the base class records the request, the game may lay a list screen.
    virtual void showAchievements();
    virtual void showLeaderboards();

    bool loggedIn() const { return loggedIn_; }
    const std::vector<std::string>& unlocked() const { return unlocked_; }
    const std::vector<std::pair<std::string, double>>& scores() const { return scores_; }
    const std::vector<std::string>& screensShown() const { return screens_; }
    // Hook that shows a screen to the player (set by whoever can draw it).
    std::function<void(const std::string& which)> onShowScreen;
    // Where each request is written as a debug line (the Platform sets it).
    void setLog(Log* log) { log_ = log; }

private:
    Log* log_ = nullptr;
    bool loggedIn_ = false;
    std::vector<std::string> unlocked_;
    std::vector<std::pair<std::string, double>> scores_;
    std::vector<std::string> screens_;
};

// Usage analytics: started with a key, then named events with optional parameters.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void init(const std::string& key);
    virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& params = {});

    const std::string& key() const { return key_; }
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
