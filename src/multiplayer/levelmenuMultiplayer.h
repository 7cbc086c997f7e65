#pragma once
// The multiplayer menu: host a two-player race (the left tile) or join one (the right tile), or go back
// to the main menu. It leaves the music as it finds it.

#include <string>

#include "shell/scene.h"

namespace multiplayer {

class LevelmenuMultiplayer : public shell::Scene {
public:
    using Scene::Scene;
    // Builds the background, both tiles and Back.
    pf::GroupPtr create(const shell::SceneArgs& args) override;
    // A tile: starts the race in the tile's role.
    bool onTouch(const pf::TouchEvent& event, const std::string& instance);
    // Back: to the main menu.
    bool onHomeTouch(const pf::TouchEvent& event);

private:
    // The 100 m tile's back, plain border and front.
    pf::GroupPtr makeTile();

    pf::GroupPtr group_;
};

}  // namespace multiplayer
