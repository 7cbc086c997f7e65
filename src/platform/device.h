#pragma once
// Device and application services: status bar, idle timer, alerts, links, quitting.

#include <functional>
#include <string>
#include <vector>

#include "platform/log.h"

namespace pf {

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
    // Hides or shows the status bar.
    virtual void setStatusBarHidden(bool hidden);
    // Lets the screen dim when idle (true) or keeps it awake (false).
    virtual void setIdleTimer(bool enabled);
    // Turns delivery of several fingers at once on or off.
    virtual void setMultitouch(bool enabled);
    // The name of the platform the game runs on ("Linux").
    virtual std::string platformName() const { return platformName_; }
    // Opens a native alert; it stays open until a button answers it.
    virtual void showAlert(Alert alert);
    // Shows or hides the activity indicator.
    virtual void setActivityIndicator(bool shown);
    // Opens an outside link.
    virtual void openURL(const std::string& url);
    // Asks the application to end.
    virtual void requestExit();

    // Answers the oldest open alert with a 1-based button: the alert closes, then its onClick runs (headless
    // and tests).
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

}  // namespace pf
