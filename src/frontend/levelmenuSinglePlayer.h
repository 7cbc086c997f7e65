#pragma once
// The discipline selection screen: a tile per discipline framed by its medal, and Back to the main menu.

#include <string>

#include "shell/scene.h"

namespace frontend {

// The Scene name of a Discipline number ("hundredMeters" to "swimming"); "" outside 1 to 8.
std::string sceneNameOf(int discipline);

class LevelmenuSinglePlayer : public shell::Scene {
public:
    using Scene::Scene;
    // Builds the grid of tiles and the Back button and starts the selection music.
    pf::GroupPtr create(const shell::SceneArgs& args) override;
    // A discipline tile: starts that discipline.
    bool onTouch(const pf::TouchEvent& event, const std::string& instance);
    // Back: to the main menu.
    bool onHomeTouch(const pf::TouchEvent& event);

private:
    // One tile of back, medal border and front for a Discipline number.
    pf::GroupPtr makeTile(int discipline);

    pf::GroupPtr group_;
    bool guard_ = false;
};

}  // namespace frontend
