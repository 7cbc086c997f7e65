/*
 * Keeps the state of the device services in memory and turns each call into a text record for the
 * log and the recent calls. Alerts wait in alerts_, in the order shown, until answerAlert takes
 * the front one.
 */
#include "platform/device.h"

#include <utility>
#include "platform/recent.h"

namespace pf {

void Device::record(std::string call) {
    // Logged first, because the next line moves the text away.
    if (log_) log_->line("device: " + call);
    keepRecent(calls_, std::move(call));
}

void Device::setStatusBarHidden(bool hidden) {
    statusBarHidden_ = hidden;
    record(std::string("setStatusBarHidden(") + (hidden ? "true" : "false") + ")");
}

void Device::setIdleTimer(bool enabled) {
    idleTimer_ = enabled;
    record(std::string("setIdleTimer(") + (enabled ? "true" : "false") + ")");
}

void Device::setMultitouch(bool enabled) {
    multitouch_ = enabled;
    record(std::string("setMultitouch(") + (enabled ? "true" : "false") + ")");
}

void Device::showAlert(Alert alert) {
    std::string call = "showAlert(" + alert.title + ": " + alert.message;
    for (const auto& button : alert.buttons) call += " [" + button + "]";
    record(call + ")");
    alerts_.push_back(std::move(alert));
}

void Device::setActivityIndicator(bool shown) {
    activity_ = shown;
    record(std::string("setActivityIndicator(") + (shown ? "true" : "false") + ")");
}

void Device::openURL(const std::string& url) {
    keepRecent(urls_, url);
    record("openURL(" + url + ")");
}

void Device::requestExit() {
    exitRequested_ = true;
    record("requestExit()");
}

bool Device::answerAlert(int button) {
    if (alerts_.empty()) return false;
    // A button out of range leaves the alert open; with two buttons only 1 and 2 are taken.
    if (button < 1 || button > static_cast<int>(alerts_.front().buttons.size())) return false;
    // The alert leaves the queue before onClick runs, so a handler may show or answer another
    // alert without disturbing this one.
    Alert alert = std::move(alerts_.front());
    alerts_.erase(alerts_.begin());
    record("answerAlert(" + std::to_string(button) + ")");
    if (alert.onClick) alert.onClick(button);
    return true;
}

}  // namespace pf
