#pragma once
// A plain screen of black texts on white, each text a button named by its instance: the screens that no
// menu control leads to are built this way.

#include <string>
#include <vector>

#include "shell/scene.h"

namespace frontend {

// One text button: its text, its height relative to the content centre and its instance.
struct TextButton {
    std::string text;
    double dy;
    std::string instance;
};

class TextScreen : public shell::Scene {
public:
    TextScreen(shell::Game& game, std::vector<TextButton> buttons);
    // A white rectangle as large as the screen and the texts centred at x = content width / 2, in the
    // game's font at size 40, every touch of a text going to onTouch with its instance.
    pf::GroupPtr create(const shell::SceneArgs& args) override;
    // Every text's handler; true for every touch.
    virtual bool onTouch(const pf::TouchEvent& event, const std::string& instance) = 0;

protected:
    pf::GroupPtr group_;
    // Set once a text has left the screen, so that a second press does nothing.
    bool guard_ = false;

private:
    std::vector<TextButton> buttons_;
};

}  // namespace frontend
