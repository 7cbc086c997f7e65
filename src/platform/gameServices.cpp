#include "platform/gameServices.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "platform/json.h"

namespace pf {

namespace {

// The file of the documents folder that keeps what the game services recorded.
constexpr const char* kGameServicesFile = "gameservices.json";
// The completion at which an achievement counts as unlocked.
constexpr double kCompletePercent = 100;

}  // namespace

void GameServices::init(const std::string& provider, std::function<void()> onReady) {
    record("init " + provider);
    answerLater(std::move(onReady));
}

void GameServices::login(bool userInitiated, std::function<void(bool signedIn)> onAnswer) {
    record(userInitiated ? "login userInitiated" : "login");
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
    scores_.emplace_back(leaderboard, value);
    save();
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
    const Storage::ReadResult kept = storage.read(kGameServicesFile);
    if (kept.status != Storage::Status::Ok) return;
    const std::optional<nlohmann::json> json = decodeJson(kept.content);
    const std::string unreadable =
        std::string("game services: ") + kGameServicesFile + " is unreadable, starting afresh";
    if (!json) {
        if (log_) log_->line(unreadable);
        return;
    }
    try {
        std::vector<std::pair<std::string, double>> achievements;
        std::vector<Score> scores;
        for (const auto& entry : json->at("achievements")) {
            achievements.emplace_back(entry.at("id").get<std::string>(), entry.at("percent").get<double>());
        }
        for (const auto& entry : json->at("scores")) {
            scores.emplace_back(entry.at("leaderboard").get<std::string>(), entry.at("value").get<double>());
        }
        achievements_ = std::move(achievements);
        scores_ = std::move(scores);
    } catch (const nlohmann::json::exception&) {
        if (log_) log_->line(unreadable);
    }
}

void GameServices::deliverAnswers() {
    std::vector<std::function<void()>> due;
    due.swap(answers_);
    for (auto& answer : due) {
        if (answer) answer();
    }
}

void GameServices::record(const std::string& request) {
    requests_.push_back(request);
    if (log_) log_->line("game services: " + request);
}

void GameServices::answerLater(std::function<void()> answer) { answers_.push_back(std::move(answer)); }

void GameServices::save() {
    if (!storage_) return;
    nlohmann::json achievements = nlohmann::json::array();
    for (const auto& [id, percent] : achievements_) achievements.push_back({{"id", id}, {"percent", percent}});
    nlohmann::json scores = nlohmann::json::array();
    for (const auto& [leaderboard, value] : scores_) scores.push_back({{"leaderboard", leaderboard}, {"value", value}});
    storage_->write(kGameServicesFile, encodeJson(nlohmann::json{{"achievements", achievements}, {"scores", scores}}));
}

void GameServices::showAchievements() {
    screens_.push_back("achievements");
    if (log_) log_->line("game services: show achievements");
    if (onShowScreen) onShowScreen("achievements");
}

void GameServices::showLeaderboards() {
    screens_.push_back("leaderboards");
    if (log_) log_->line("game services: show leaderboards");
    if (onShowScreen) onShowScreen("leaderboards");
}

}  // namespace pf
