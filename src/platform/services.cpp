// The local services: debug log, documents folder, device, game services, analytics, the social network
// and random numbers.

#include "platform/services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/json.h"
#include "platform/quote.h"
#include "platform/recent.h"

namespace pf {

namespace {

// The completion at which an achievement counts as unlocked.
constexpr double kCompletePercent = 100;

}  // namespace

// Keeps a debug line and echoes it when verbose.
void Log::line(const std::string& text) {
    keepRecent(lines_, text);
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

// Reads a whole file of the documents folder, no larger than kMaxFileBytes.
Storage::ReadResult Storage::read(const std::string& name) const {
    ReadResult result;
    if (!isPlainName(name)) {
        log_.line("storage: refused to read " + quote(name) + ": not a plain file name");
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
        log_.line("storage: cannot read " + quote(name));
        result.status = Status::Unreadable;
        return result;
    }
    std::string content(kMaxFileBytes + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    if (in.bad()) {
        log_.line("storage: reading " + quote(name) + " failed");
        result.status = Status::Unreadable;
        return result;
    }
    content.resize(static_cast<std::size_t>(in.gcount()));
    if (content.size() > kMaxFileBytes) {
        log_.line("storage: " + quote(name) + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        result.status = Status::TooLarge;
        return result;
    }
    result.status = Status::Ok;
    result.content = std::move(content);
    return result;
}

// Whether a plain file of that name is in the documents folder.
bool Storage::exists(const std::string& name) const {
    if (!isPlainName(name) || folder_.empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(folder_ / name, error);
}

namespace {

// Letters that mkstemp puts in place of "XXXXXX".
constexpr std::size_t kTemporaryLetters = 6;

// The start of the names of a file's temporary files.
std::string temporaryPrefix(const std::string& name) { return "." + name + ".tmp-"; }

// Whether a file name is one of the temporary files that begin with prefix.
bool isTemporaryOf(const std::string& file, const std::string& prefix) {
    if (file.size() != prefix.size() + kTemporaryLetters || file.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(file.begin() + static_cast<std::ptrdiff_t>(prefix.size()), file.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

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

// Renames a file unless something already has the new name (then errno is EEXIST).
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    std::error_code error;
    if (std::filesystem::symlink_status(to, error).type() != std::filesystem::file_type::not_found) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// The folder a file is in: "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

// Whether a file could be written whole at that place.
bool canReplaceFile(const std::filesystem::path& file, std::string& error) {
    if (!file.has_filename()) {
        error = "the path names no file";
        return false;
    }
    std::error_code ec;
    const auto folder = folderOf(file);
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "there is no folder " + quote(folder.string());
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "the folder takes no new files: " + std::string(std::strerror(errno));
        return false;
    }
    const auto state = std::filesystem::status(file, ec);
    if (std::filesystem::exists(state) && !std::filesystem::is_regular_file(state)) {
        error = "not a regular file";
        return false;
    }
    return true;
}

// Replaces a file whole, so that a crash leaves either the old or the new file.
bool replaceFile(const std::filesystem::path& file, const std::string& content, std::string& error) {
    if (!canReplaceFile(file, error)) return false;
    const auto folder = folderOf(file);
    std::string temp = (folder / (temporaryPrefix(file.filename().string()) + "XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    error.clear();
    if (!writeAll(fd, content)) error = std::strerror(errno);
    else if (::fsync(fd) != 0) error = std::strerror(errno);
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    if (error.empty() && std::rename(temp.c_str(), file.c_str()) != 0) error = std::strerror(errno);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Replaces a file of the documents folder whole.
bool Storage::write(const std::string& name, const std::string& content) {
    if (!isPlainName(name)) {
        log_.line("storage: refused to write " + quote(name) + ": not a plain file name");
        return false;
    }
    if (folder_.empty()) {
        log_.line("storage: cannot write " + quote(name) + ": there is no documents folder");
        return false;
    }
    std::string error;
    if (!replaceFile(folder_ / name, content, error)) {
        log_.line("storage: cannot write " + quote(name) + ": " + error);
        return false;
    }
    return true;
}

namespace {

// The name of a file's n-th kept-aside copy: "NAME.broken", then "NAME.broken-2" and on.
std::string keptAsideName(const std::string& name, int n) {
    return name + ".broken" + (n == 1 ? "" : "-" + std::to_string(n));
}

}  // namespace

// Moves a broken file aside under a name of its own, so that nothing written later replaces it; when
// every name is taken, the oldest copy makes room.
std::optional<std::string> Storage::keepAside(const std::string& name) {
    std::string reason = "not a plain file name in a documents folder";
    if (isPlainName(name) && !folder_.empty()) {
        reason = "every name for a copy is taken";
        for (int n = 1; n <= kMaxKeptAside; ++n) {
            std::string aside = keptAsideName(name, n);
            if (renameWithoutReplacing(folder_ / name, folder_ / aside)) return aside;
            if (errno != EEXIST) {
                reason = std::strerror(errno);
                break;
            }
            if (n == kMaxKeptAside && dropOldestKeptAside(name, reason)) {
                if (renameWithoutReplacing(folder_ / name, folder_ / aside)) return aside;
                reason = std::strerror(errno);
            }
        }
    }
    log_.line("storage: cannot keep " + quote(name) + " aside: " + reason);
    return std::nullopt;
}

// Removes the oldest kept-aside copy and moves every later one down a name, so that the last name is free.
bool Storage::dropOldestKeptAside(const std::string& name, std::string& reason) {
    std::error_code error;
    if (std::filesystem::symlink_status(folder_ / name, error).type() == std::filesystem::file_type::not_found) {
        reason = std::strerror(ENOENT);
        return false;
    }
    const std::string oldest = keptAsideName(name, 1);
    if (::unlink((folder_ / oldest).c_str()) != 0) {
        reason = "cannot remove the oldest copy: " + std::string(std::strerror(errno));
        return false;
    }
    log_.line("storage: removed " + quote(oldest) + ", the oldest kept-aside copy of " + quote(name));
    for (int n = 2; n <= kMaxKeptAside; ++n) {
        if (!renameWithoutReplacing(folder_ / keptAsideName(name, n), folder_ / keptAsideName(name, n - 1))) {
            reason = std::strerror(errno);
            return false;
        }
    }
    return true;
}

// Removes what interrupted writes of a file left in the documents folder.
void Storage::removeStaleTemporaries(const std::string& name) {
    if (!isPlainName(name) || folder_.empty()) return;
    const std::string prefix = temporaryPrefix(name);
    std::vector<std::filesystem::path> stale;
    std::error_code error;
    const std::filesystem::directory_iterator end;
    for (auto it = std::filesystem::directory_iterator(folder_, error); !error && it != end; it.increment(error)) {
        const bool ours = isTemporaryOf(it->path().filename().string(), prefix);
        if (ours && it->is_regular_file(error)) stale.push_back(it->path());
    }
    for (const auto& file : stale) {
        if (::unlink(file.c_str()) == 0) {
            log_.line("storage: removed " + quote(file.filename().string()) + ", left by an interrupted write");
        } else {
            log_.line("storage: cannot remove " + quote(file.filename().string()) + ": " + std::strerror(errno));
        }
    }
}

// Keeps a device call and logs it.
void Device::record(std::string call) {
    if (log_) log_->line("device: " + call);
    keepRecent(calls_, std::move(call));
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
    keepRecent(urls_, url);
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

// Starts the services; they report ready with the next frame.
void GameServices::init(const std::string& provider, std::function<void()> onReady) {
    record("init " + provider);
    answerLater(std::move(onReady));
}

// Signs the local player in; the answer (signed in) comes with the next frame.
void GameServices::login(bool userInitiated, std::function<void(bool signedIn)> onAnswer) {
    record(userInitiated ? "login userInitiated" : "login");
    answerLater([this, onAnswer = std::move(onAnswer)] {
        loggedIn_ = true;
        if (onAnswer) onAnswer(true);
    });
}

// Loads the local player's data; it comes with the next frame.
void GameServices::loadLocalPlayer(std::function<void()> onAnswer) {
    record("loadLocalPlayer");
    answerLater(std::move(onAnswer));
}

// Raises an achievement's completion (never lowers it) and keeps it.
void GameServices::unlockAchievement(const std::string& id, double percentComplete, bool showsBanner) {
    std::ostringstream text;
    text << "unlock " << id << " " << percentComplete << (showsBanner ? " banner" : "");
    record(text.str());
    auto known = std::find_if(achievements_.begin(), achievements_.end(),
                              [&id](const auto& achievement) { return achievement.first == id; });
    if (known == achievements_.end()) {
        achievements_.emplace_back(id, percentComplete);
    } else if (percentComplete > known->second) {
        known->second = percentComplete;
    } else {
        return;
    }
    save();
}

// Keeps a score posted to a leaderboard.
void GameServices::submitScore(const std::string& leaderboard, double value) {
    std::ostringstream text;
    text << "score " << leaderboard << " " << value;
    record(text.str());
    keepScore(leaderboard, value);
    save();
}

// Adds a score, then keeps of its leaderboard only the first lowest and the first highest score.
void GameServices::keepScore(const std::string& leaderboard, double value) {
    scores_.emplace_back(leaderboard, value);
    std::optional<std::size_t> lowest;
    std::optional<std::size_t> highest;
    for (std::size_t i = 0; i < scores_.size(); ++i) {
        if (scores_[i].first != leaderboard) continue;
        if (!lowest || scores_[i].second < scores_[*lowest].second) lowest = i;
        if (!highest || scores_[i].second > scores_[*highest].second) highest = i;
    }
    std::vector<Score> kept;
    for (std::size_t i = 0; i < scores_.size(); ++i) {
        if (scores_[i].first != leaderboard || i == *lowest || i == *highest) kept.push_back(std::move(scores_[i]));
    }
    scores_.swap(kept);
}

// The achievements at 100 percent, in the order they were first unlocked.
std::vector<std::string> GameServices::unlocked() const {
    std::vector<std::string> ids;
    for (const auto& [id, percent] : achievements_) {
        if (percent >= kCompletePercent) ids.push_back(id);
    }
    return ids;
}

// Reads back the achievements and scores kept in the folder. A file that cannot be used is kept aside
// before anything is saved, as the other saved files are; when even that fails, nothing is saved this run.
void GameServices::keepIn(Storage& storage) {
    storage_ = &storage;
    const Storage::ReadResult kept = storage.read(kFile);
    if (kept.status == Storage::Status::Missing || (kept.status == Storage::Status::Ok && readKept(kept.content))) return;
    const std::string what = std::string("game services: ") + kFile + " cannot be used";
    if (const std::optional<std::string> aside = storage.keepAside(kFile)) {
        if (log_) log_->line(what + "; kept it as " + quote(*aside) + " and started afresh");
        return;
    }
    storage_ = nullptr;
    if (log_) log_->line(what + " and cannot be kept aside; nothing of the services is saved this run");
}

// Takes the achievements and scores of the file's text; false, taking nothing, when it holds none.
bool GameServices::readKept(const std::string& content) {
    const std::optional<nlohmann::json> json = decodeJson(content);
    if (!json) return false;
    try {
        std::vector<std::pair<std::string, double>> achievements;
        for (const auto& entry : json->at("achievements")) {
            achievements.emplace_back(entry.at("id").get<std::string>(), entry.at("percent").get<double>());
        }
        std::vector<Score> scores;
        for (const auto& entry : json->at("scores")) {
            scores.emplace_back(entry.at("leaderboard").get<std::string>(), entry.at("value").get<double>());
        }
        achievements_ = std::move(achievements);
        scores_.clear();
        for (const auto& [leaderboard, value] : scores) keepScore(leaderboard, value);
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Runs the answers queued before this call; answers asked for meanwhile come with the next frame.
void GameServices::deliverAnswers() {
    std::vector<std::function<void()>> due;
    due.swap(answers_);
    for (auto& answer : due) {
        if (answer) answer();
    }
}

// Keeps a request and logs it.
void GameServices::record(const std::string& request) {
    keepRecent(requests_, request);
    if (log_) log_->line("game services: " + request);
}

// Queues an answer for the next frame.
void GameServices::answerLater(std::function<void()> answer) { answers_.push_back(std::move(answer)); }

// Writes the achievements and scores, whole, over the services' file.
void GameServices::save() {
    if (!storage_) return;
    nlohmann::json achievements = nlohmann::json::array();
    for (const auto& [id, percent] : achievements_) achievements.push_back({{"id", id}, {"percent", percent}});
    nlohmann::json scores = nlohmann::json::array();
    for (const auto& [leaderboard, value] : scores_) scores.push_back({{"leaderboard", leaderboard}, {"value", value}});
    storage_->write(kFile, encodeJson(nlohmann::json{{"achievements", achievements}, {"scores", scores}}));
}

// Asks for the achievements screen.
void GameServices::showAchievements() {
    keepRecent(screens_, std::string("achievements"));
    if (log_) log_->line("game services: show achievements");
    if (onShowScreen) onShowScreen("achievements");
}

// Asks for the leaderboards screen.
void GameServices::showLeaderboards() {
    keepRecent(screens_, std::string("leaderboards"));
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
    keepRecent(events_, entry);
    if (log_) log_->line("analytics: " + entry);
}

// Records the log-in, keeps the listener and, as the stand-in, answers that the session is open.
void SocialNetwork::login(const std::string& appId, Listener listener, const std::vector<std::string>& permissions) {
    keepRecent(logins_, Login{appId, permissions});
    listener_ = std::move(listener);
    std::string entry = "social: login " + appId;
    for (const auto& permission : permissions) entry += " " + permission;
    if (log_) log_->line(entry);
    if (answersLogin) deliver({"session", "login"});
}

// Records a dialog with its fields.
void SocialNetwork::showDialog(const std::string& action, const std::map<std::string, std::string>& fields) {
    keepRecent(dialogs_, Dialog{action, fields});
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
