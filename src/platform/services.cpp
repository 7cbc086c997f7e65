// The local services: debug log, documents folder, device, game services, analytics, the social network
// and random numbers.

#include "platform/services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace pf {

// Keeps a debug line and echoes it when verbose.
void Log::line(const std::string& text) {
    lines_.push_back(text);
    if (verbose) std::cerr << text << '\n';
}

// Opens the documents folder, making it when it is not there yet.
Storage::Storage(std::filesystem::path documents, Log& log) : folder_(std::move(documents)), log_(log) {
    std::error_code error;
    if (!folder_.empty() && !std::filesystem::exists(folder_, error)) {
        std::filesystem::create_directories(folder_, error);
        if (error) log_.line("storage: cannot make the documents folder " + folder_.string() + ": " + error.message());
    }
}

// Whether a name is a plain file name inside the documents folder.
bool Storage::isPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Reads a whole file of the documents folder.
Storage::ReadResult Storage::read(const std::string& name) const {
    ReadResult result;
    if (!isPlainName(name)) {
        log_.line("storage: refused to read \"" + name + "\": not a plain file name");
        result.status = Status::BadName;
        return result;
    }
    if (folder_.empty()) {
        result.status = Status::Missing;
        return result;
    }
    const auto path = folder_ / name;
    std::error_code error;
    const auto state = std::filesystem::status(path, error);
    if (state.type() == std::filesystem::file_type::not_found) {
        result.status = Status::Missing;
        return result;
    }
    std::ifstream in;
    if (std::filesystem::is_regular_file(state)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        log_.line("storage: cannot read \"" + name + "\"");
        result.status = Status::Unreadable;
        return result;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        log_.line("storage: reading \"" + name + "\" failed");
        result.status = Status::Unreadable;
        return result;
    }
    result.status = Status::Ok;
    result.content = content.str();
    return result;
}

// Whether a plain file of that name is in the documents folder.
bool Storage::exists(const std::string& name) const {
    if (!isPlainName(name) || folder_.empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(folder_ / name, error);
}

namespace {

// Writes all bytes to a descriptor, riding over interrupted and partial writes.
bool writeAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Replaces a file of the documents folder whole, so that a crash leaves either the old or the new file.
bool Storage::write(const std::string& name, const std::string& content) {
    if (!isPlainName(name)) {
        log_.line("storage: refused to write \"" + name + "\": not a plain file name");
        return false;
    }
    if (folder_.empty()) {
        log_.line("storage: cannot write \"" + name + "\": there is no documents folder");
        return false;
    }
    const auto target = folder_ / name;
    std::string temp = (folder_ / ("." + name + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        log_.line("storage: cannot write \"" + name + "\": " + std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    std::string failure;
    if (!writeAll(fd, content)) failure = std::strerror(errno);
    else if (::fsync(fd) != 0) failure = std::strerror(errno);
    if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
    if (failure.empty() && std::rename(temp.c_str(), target.c_str()) != 0) failure = std::strerror(errno);
    if (!failure.empty()) {
        log_.line("storage: cannot write \"" + name + "\": " + failure);
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Keeps a device call and logs it.
void Device::record(std::string call) {
    if (log_) log_->line("device: " + call);
    calls_.push_back(std::move(call));
}

// Hides or shows the status bar.
void Device::setStatusBarHidden(bool hidden) {
    statusBarHidden_ = hidden;
    record(std::string("setStatusBarHidden(") + (hidden ? "true" : "false") + ")");
}

// Lets the screen dim when idle (true) or keeps it awake (false).
void Device::setIdleTimer(bool enabled) {
    idleTimer_ = enabled;
    record(std::string("setIdleTimer(") + (enabled ? "true" : "false") + ")");
}

// Turns delivery of several fingers at once on or off.
void Device::setMultitouch(bool enabled) {
    multitouch_ = enabled;
    record(std::string("setMultitouch(") + (enabled ? "true" : "false") + ")");
}

// Opens a native alert; it stays open until a button answers it.
void Device::showAlert(Alert alert) {
    std::string call = "showAlert(" + alert.title + ": " + alert.message;
    for (const auto& button : alert.buttons) call += " [" + button + "]";
    record(call + ")");
    alerts_.push_back(std::move(alert));
}

// Shows or hides the activity indicator.
void Device::setActivityIndicator(bool shown) {
    activity_ = shown;
    record(std::string("setActivityIndicator(") + (shown ? "true" : "false") + ")");
}

// Opens an outside link.
void Device::openURL(const std::string& url) {
    urls_.push_back(url);
    record("openURL(" + url + ")");
}

// Asks the application to end.
void Device::requestExit() {
    exitRequested_ = true;
    record("requestExit()");
}

// Answers the oldest open alert with a 1-based button: the alert closes, then its onClick runs.
bool Device::answerAlert(int button) {
    if (alerts_.empty()) return false;
    if (button < 1 || button > static_cast<int>(alerts_.front().buttons.size())) return false;
    Alert alert = std::move(alerts_.front());
    alerts_.erase(alerts_.begin());
    record("answerAlert(" + std::to_string(button) + ")");
    if (alert.onClick) alert.onClick(button);
    return true;
}

// Signs the local player in.
void GameServices::login() {
    loggedIn_ = true;
    if (log_) log_->line("game services: login");
}

// Records an unlocked achievement.
void GameServices::unlockAchievement(const std::string& id) {
    unlocked_.push_back(id);
    if (log_) log_->line("game services: achievement unlocked " + id);
}

// Records a score posted to a leaderboard.
void GameServices::submitScore(const std::string& leaderboard, double value) {
    scores_.emplace_back(leaderboard, value);
    std::ostringstream text;
    text << "game services: score " << value << " to " << leaderboard;
    if (log_) log_->line(text.str());
}

// Asks for the achievements screen.
void GameServices::showAchievements() {
    screens_.push_back("achievements");
    if (log_) log_->line("game services: show achievements");
    if (onShowScreen) onShowScreen("achievements");
}

// Asks for the leaderboards screen.
void GameServices::showLeaderboards() {
    screens_.push_back("leaderboards");
    if (log_) log_->line("game services: show leaderboards");
    if (onShowScreen) onShowScreen("leaderboards");
}

// Starts analytics with the game's key.
void Analytics::init(const std::string& key) {
    key_ = key;
    if (log_) log_->line("analytics: init " + key);
}

// Records a named event; parameters follow the name as "key=value".
void Analytics::logEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    std::string entry = name;
    for (const auto& [key, value] : params) entry += " " + key + "=" + value;
    events_.push_back(entry);
    if (log_) log_->line("analytics: " + entry);
}

// Records the log-in, keeps the listener and, as the stand-in, answers that the session is open.
void SocialNetwork::login(const std::string& appId, Listener listener, const std::vector<std::string>& permissions) {
    logins_.push_back({appId, permissions});
    listener_ = std::move(listener);
    std::string entry = "social: login " + appId;
    for (const auto& permission : permissions) entry += " " + permission;
    if (log_) log_->line(entry);
    if (answersLogin) deliver({"session", "login"});
}

// Records a dialog with its fields.
void SocialNetwork::showDialog(const std::string& action, const std::map<std::string, std::string>& fields) {
    dialogs_.push_back({action, fields});
    std::string entry = "social: dialog " + action;
    for (const auto& [key, value] : fields) entry += " " + key + "=" + value;
    if (log_) log_->line(entry);
}

// Hands the event to the latest listener; a copy runs, so the listener may log in again meanwhile.
void SocialNetwork::deliver(const SocialEvent& event) {
    if (log_) log_->line("social: event " + event.type + "/" + event.phase);
    if (Listener listener = listener_) listener(event);
}

// A whole number from lo to hi inclusive, from the script first, then from the generator.
int Random::range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    if (scriptedPos_ < scripted_.size()) {
        const double v = std::round(scripted_[scriptedPos_++]);
        return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<std::int64_t>(engine_() % span));
}

// A real in [0, 1), from the script first, then from the generator.
double Random::unit() {
    if (scriptedPos_ < scripted_.size()) return scripted_[scriptedPos_++];
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

// Replaces the scripted numbers still to come.
void Random::script(std::vector<double> values) {
    scripted_ = std::move(values);
    scriptedPos_ = 0;
}

}  // namespace pf
