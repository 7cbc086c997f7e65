#pragma once
// The navigation overlay: Back and Retry over a discipline scene.

#include <memory>
#include <string>

#include "platform/display.h"
#include "shell/scene.h"

namespace shell {

class Game;

class Navigation {
public:
    explicit Navigation(Game& game) : game_(game) {}

    // Stops all sounds, remembers the scene and its group, and returns a new group with the buttons:
    // Back always, Retry in the mode "single". Replaces any earlier overlay.
    pf::GroupPtr create(const std::shared_ptr<DisciplineScene>& scene, const pf::GroupPtr& sceneGroup,
                        const std::string& mode);
    bool touchMenuBtn(const pf::TouchEvent& event);
    bool touchRestartBtn(const pf::TouchEvent& event);

    bool guard() const { return guard_; }

private:
    // Whether a button acts on the touch; if so, sets the guard and stops every timer and tween.
    bool claim(const pf::TouchEvent& event);
    // Adds one button image, placed by its top-left corner.
    void addButton(pf::Group& group, const std::string& file, double left,
                   pf::DisplayObject::TouchListener onTouch);

    Game& game_;
    std::weak_ptr<DisciplineScene> scene_;
    std::weak_ptr<pf::Group> sceneGroup_;  // not kept alive: the overlay goes with its scene
    std::string modus_;
    bool guard_ = false;
};

}  // namespace shell
