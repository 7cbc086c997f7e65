#pragma once
// The intro: the maker's animated logo on a coloured background, then the main menu.

#include "shell/scene.h"

namespace frontend {

class Intro : public shell::Scene {
public:
    using Scene::Scene;
    // Builds the background and the logo and starts the logo animation.
    pf::GroupPtr create(const shell::SceneArgs& args) override;

private:
    // Reacts to the logo's frames: a slide to the left, two barks, and the hand-over at its end.
    void onLogoEvent(const pf::SpriteEvent& event);
    // Starts the one-second wait after the logo before the main menu.
    void finish();

    pf::GroupPtr group_;
    pf::SpritePtr logo_;
};

}  // namespace frontend
