#pragma once
// The main menu: Play, the outside links, the sound switch and the game services' screens.

#include <string>

#include "shell/scene.h"

namespace frontend {

class MainMenu : public shell::Scene {
public:
    using Scene::Scene;
    // Builds the title screen, makes a new game-services client and starts the title music.
    pf::GroupPtr create(const shell::SceneArgs& args) override;
    // Every button's handler: acts by the button's instance on "ended".
    bool onTouch(const pf::TouchEvent& event, const std::string& instance);

private:
    // Opens the outgoing link configured for a role, when there is one.
    void openLink(const std::string& role);

    pf::GroupPtr group_;
    // Set once a button has left the menu, so that a second press does nothing.
    bool guard_ = false;
};

}  // namespace frontend
