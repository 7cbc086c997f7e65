#pragma once
// The results screen: laid over a finished discipline, it shows the ranked table and the personal best,
// awards the medal at the end of a competition and offers Back and Retry or Next Attempt.

#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"
#include "shell/results.h"

namespace shell {
class Game;
class DisciplineScene;
}  // namespace shell

namespace frontend {

// Whether a long jump, javelin or high jump still has attempts to come after this result.
bool competitionRunning(int discipline, const shell::ResultList& results);

class LevelEndScreen : public std::enable_shared_from_this<LevelEndScreen> {
public:
    // The fields of the second button (Retry or Next Attempt).
    struct SecondButton {
        int gameId = 0;
        std::string settings;                  // the Theme, as text
        std::optional<shell::ResultList> att;  // long jump, javelin and high jump only
    };

    explicit LevelEndScreen(shell::Game& game) : game_(game) {}

    // Builds the screen over the request's scene and returns its group (the caller fades it in).
    pf::GroupPtr create(const shell::LevelEndRequest& request);
    // Announces every picture the screen may show to the scene being built (both second buttons, the badge).
    void holdPictures() const;
    // Stores a better place of a finished competition and plays its medal sound.
    void checkMedals(int discipline, int place);
    // Back: to the selection screen (or the multiplayer menu).
    bool touchMenuBtn(const pf::TouchEvent& event);
    // Retry or Next Attempt.
    bool touchRestartBtn(const pf::TouchEvent& event);

    const std::string& backTarget() const { return backTarget_; }
    const SecondButton& secondButton() const { return second_; }

private:
    shell::Game& game_;
    std::weak_ptr<shell::DisciplineScene> scene_;
    std::weak_ptr<pf::Group> sceneGroup_;
    std::string backTarget_;
    SecondButton second_;
    bool guard_ = false;
};

}  // namespace frontend
