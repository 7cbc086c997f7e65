/*
 * Posts a result through the platform's social service in two steps. shareMessage composes the
 * parts for a discipline and hands them to shareWall, which stores them in the object and starts a
 * login. The dialog opens later, when listener receives the login event and reads the stored
 * parts, so a post filled in between replaces the earlier one.
 */
#include "frontend/social.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "frontend/outsideLink.h"
#include "shell/game.h"

namespace frontend {

namespace {

// The post's name and picture file by Discipline number - 1.
struct DisciplinePost {
    const char* name;
    const char* picture;
};
const DisciplinePost kPosts[8] = {
    {"100m", "Icon - Achievements - 100M (512x512).png"},
    {"200m", "Icon - Achievements - 200M (512x512).png"},
    {"400m", "Icon - Achievements - 400M (512x512).png"},
    {"110m Hurdles", "Icon - Achievements - Hurdles (512x512).png"},
    {"Long Jump", "Icon - Achievements - Long Jump (512x512).png"},
    {"Javelin", "Icon - Achievements - Javelin (512x512).png"},
    {"High Jump", "Icon - Achievements - High Jump (512x512).png"},
    {"50m Crawl", "Icon - Achievements - Swimming (512x512).png"},
};

constexpr const char* kCaption = "Quorvella The Game";
constexpr const char* kMessageBefore = "I just scored ";
constexpr const char* kMessageAfter = ". Join the fun and try to beat me!";
constexpr const char* kActionName = "Play Quorvella!";
constexpr const char* kPermission = "publish_stream";
constexpr const char* kDialog = "feed";
// The game's own store page: the store's country and the game's name there.
constexpr const char* kStoreCountry = "us";
constexpr const char* kGame = "quorvella";
// Where the pictures lie on the maker's web server.
const std::vector<std::string> kPicturePath = {"quorvella", "app", "pics"};
constexpr const char* kPictureHostKey = "social.pictureHost";
constexpr const char* kAppIdKey = "social.appId";

}  // namespace

Social::Social(shell::Game& game) : game_(game) {
    const auto id = game.settings.get<std::int64_t>(kAppIdKey, 0);
    // Zero, the default when nothing is configured, and negative numbers leave appId empty, which
    // startPost takes as a sign not to log in.
    if (id > 0) appId = std::to_string(id);
}

void Social::shareMessage(int discipline, const std::string& result) {
    // Checked before the table is read, since discipline - 1 is used as an index into eight
    // entries.
    if (discipline < 1 || discipline > 8) {
        game_.platform.log().line("social: no post for discipline " + std::to_string(discipline));
        return;
    }
    const DisciplinePost& post = kPosts[discipline - 1];
    // A copy, because the shared folder path is constant and each post adds its own picture file
    // as the last segment.
    std::vector<std::string> picturePath = kPicturePath;
    picturePath.emplace_back(post.picture);
    const std::string pictureHost = game_.settings.get<std::string>(kPictureHostKey, "");
    shareWall(post.name, appStorePage(game_.settings, kStoreCountry, kGame).value_or(""), kCaption,
              kMessageBefore + result + kMessageAfter, outsideAddress(pictureHost, picturePath).value_or(""));
}

void Social::shareWall(const std::string& name, const std::string& link, const std::string& caption,
                       const std::string& message, const std::string& picture) {
    // The parts must outlast this call, because the dialog is filled only when the login event
    // arrives.
    this->name = name;
    this->link = link;
    this->caption = caption;
    this->message = message;
    this->picture = picture;
    startPost();
}

void Social::startPost() {
    if (appId.empty()) {
        game_.platform.log().line("social: no application id configured, nothing posted");
        return;
    }
    // The callback uses this, so it is guarded by lifetime_, which belongs to this object.
    game_.platform.social().login(
        appId, lifetime_.guard([this](const pf::SocialEvent& event) { listener(event); }), {kPermission});
}

void Social::listener(const pf::SocialEvent& event) {
    // Other event types and other session phases end here, so the dialog opens only on a login.
    if (event.type != "session" || event.phase != "login") return;
    // The ordered form keeps "name" before "link" in the written text; plain nlohmann::json would
    // sort its keys.
    nlohmann::ordered_json action;
    action["name"] = kActionName;
    action["link"] = appStorePage(game_.settings, kStoreCountry, kGame).value_or("");
    game_.platform.social().showDialog(kDialog, {
                                                    {"name", name},
                                                    {"link", link},
                                                    {"caption", caption},
                                                    {"description", message},
                                                    {"picture", picture},
                                                    {"actions", nlohmann::ordered_json::array({action}).dump()},
                                                });
}

}  // namespace frontend
