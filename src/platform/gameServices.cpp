/*
 * Answers game service requests on the device itself. A request is recorded and logged, and its
 * callback waits in answers_ until deliverAnswers runs it. Achievements and scores are held in
 * memory and written whole as JSON by save, once keepIn has given a storage. keepIn also reads an
 * earlier file, and a usable one replaces what memory holds, so attach the storage before the
 * first unlock or score.
 */
#include "platform/gameServices.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "platform/json.h"
#include "platform/quote.h"
#include "platform/recent.h"

namespace pf {

namespace {

// The completion at which an achievement counts as unlocked.
constexpr double kCompletePercent = 100;

}  // namespace

void GameServices::init(const std::string& provider, std::function<void()> onReady) {
    record("init " + provider);
    answerLater(std::move(onReady));
}

void GameServices::login(bool userInitiated, std::function<void(bool signedIn)> onAnswer) {
    record(userInitiated ? "login userInitiated" : "login");
    // The flag changes when the answer is delivered, not when login is called, so loggedIn() still
    // says false right after a first login. It changes even when no callback was given.
    answerLater([this, onAnswer = std::move(onAnswer)] {
        loggedIn_ = true;
        if (onAnswer) onAnswer(true);
    });
}

void GameServices::loadLocalPlayer(std::function<void()> onAnswer) {
    record("loadLocalPlayer");
    answerLater(std::move(onAnswer));
}

void GameServices::unlockAchievement(const std::string& id, double percentComplete, bool showsBanner) {
    std::ostringstream text;
    text << "unlock " << id << " " << percentComplete << (showsBanner ? " banner" : "");
    record(text.str());
    // The list holds one entry per id, and its percentage only rises. Reports of 40, 25 and 100
    // leave it at 40, 40 and 100; the report of 25 returns without writing the file, since nothing
    // changed.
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

void GameServices::submitScore(const std::string& leaderboard, double value) {
    std::ostringstream text;
    text << "score " << leaderboard << " " << value;
    record(text.str());
    keepScore(leaderboard, value);
    save();
}

void GameServices::keepScore(const std::string& leaderboard, double value) {
    scores_.emplace_back(leaderboard, value);
    // The score just appended belongs to this leaderboard, so both positions are set by the end of
    // the loop and can be dereferenced below. The strict comparisons let the earliest of equal
    // scores win.
    std::optional<std::size_t> lowest;
    std::optional<std::size_t> highest;
    for (std::size_t i = 0; i < scores_.size(); ++i) {
        if (scores_[i].first != leaderboard) continue;
        if (!lowest || scores_[i].second < scores_[*lowest].second) lowest = i;
        if (!highest || scores_[i].second > scores_[*highest].second) highest = i;
    }
    std::vector<Score> kept;
    for (std::size_t i = 0; i < scores_.size(); ++i) {
        // With 50 and 90 kept, submitting 70 drops the 70 again, while submitting 95 drops the 90.
        // A lone score is both lowest and highest and is kept once. Scores of other leaderboards
        // pass through in their order.
        if (scores_[i].first != leaderboard || i == *lowest || i == *highest) kept.push_back(std::move(scores_[i]));
    }
    scores_.swap(kept);
}

std::vector<std::string> GameServices::unlocked() const {
    std::vector<std::string> ids;
    for (const auto& [id, percent] : achievements_) {
        if (percent >= kCompletePercent) ids.push_back(id);
    }
    return ids;
}

void GameServices::keepIn(Storage& storage) {
    storage_ = &storage;
    const Storage::ReadResult kept = storage.read(kFile);
    // A missing file is the normal first run: storage_ stays set and the next save creates the
    // file.
    if (kept.status == Storage::Status::Missing || (kept.status == Storage::Status::Ok && readKept(kept.content))) return;
    const std::string what = std::string("game services: ") + kFile + " cannot be used";
    if (const std::optional<std::string> aside = storage.keepAside(kFile)) {
        if (log_) log_->line(what + "; kept it as " + quote(*aside) + " and started afresh");
        return;
    }
    // Without a storage save does nothing, so the file that could be neither read nor kept aside
    // is not overwritten.
    storage_ = nullptr;
    if (log_) log_->line(what + " and cannot be kept aside; nothing of the services is saved this run");
}

bool GameServices::readKept(const std::string& content) {
    const std::optional<nlohmann::json> json = decodeJson(content);
    if (!json) return false;
    try {
        // Both lists are read into locals first. A missing key or a wrong type throws, and a fault
        // in the last score then leaves the members as they were.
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
        // Going through keepScore trims a file that holds more than the lowest and highest of a
        // leaderboard.
        for (const auto& [leaderboard, value] : scores) keepScore(leaderboard, value);
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

void GameServices::deliverAnswers() {
    std::vector<std::function<void()>> due;
    // The queue is emptied before the callbacks run. One that makes a new request appends to
    // answers_, not to the vector being looped over, and its answer waits for the next call.
    due.swap(answers_);
    for (auto& answer : due) {
        // Requests made without a callback are queued too, as empty functions, and calling one
        // would throw.
        if (answer) answer();
    }
}

void GameServices::record(const std::string& request) {
    keepRecent(requests_, request);
    if (log_) log_->line("game services: " + request);
}

void GameServices::answerLater(std::function<void()> answer) { answers_.push_back(std::move(answer)); }

void GameServices::save() {
    if (!storage_) return;
    nlohmann::json achievements = nlohmann::json::array();
    for (const auto& [id, percent] : achievements_) achievements.push_back({{"id", id}, {"percent", percent}});
    nlohmann::json scores = nlohmann::json::array();
    for (const auto& [leaderboard, value] : scores_) scores.push_back({{"leaderboard", leaderboard}, {"value", value}});
    storage_->write(kFile, encodeJson(nlohmann::json{{"achievements", achievements}, {"scores", scores}}));
}

void GameServices::showAchievements() {
    keepRecent(screens_, std::string("achievements"));
    if (log_) log_->line("game services: show achievements");
    if (onShowScreen) onShowScreen("achievements");
}

void GameServices::showLeaderboards() {
    keepRecent(screens_, std::string("leaderboards"));
    if (log_) log_->line("game services: show leaderboards");
    if (onShowScreen) onShowScreen("leaderboards");
}

}  // namespace pf
