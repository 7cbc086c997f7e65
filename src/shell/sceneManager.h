#pragma once
// The scene manager: the only way from one screen to the next, by Scene name, after a 5 ms fade.

#include <functional>
#include <memory>
#include <string>

#include "platform/display.h"
#include "shell/scene.h"

namespace shell {

class Game;

class SceneManager {
public:
    explicit SceneManager(Game& game) : game_(game) {}

    // Cleans and removes the current scene, drops it, builds the named one with p1 and p2 and tells the
    // platform when its build starts and that it was built (the window then holds the pictures of that
    // scene's tree and of what it made or announced while built).
    void changeScene(const std::string& name, const std::any& p1 = {}, const std::any& p2 = {});
    // Fades group out over 5 ms, then changes to name with p1 only. A name that no scene registers
    // starts no fade (the screen stays usable), prints one line and gives false.
    bool fadeOut(const std::string& name, const pf::GroupPtr& group, const std::any& p1 = {});
    // Marks a reload at once, fades group out, then changes to name with both parameters; false, as
    // fadeOut, for a name that no scene registers.
    bool fadeOutRestart(const std::string& name, const pf::GroupPtr& group, const std::any& p1 = {},
                        const std::any& p2 = {});

    // The current Scene name ("main" until the first change) and its root group.
    const std::string& scene() const { return scene_; }
    const pf::GroupPtr& view() const { return view_; }
    const std::shared_ptr<Scene>& current() const { return current_; }
    bool reloadPending() const { return reload_; }

private:
    friend class Game;
    // Cleans the current scene, removes its group and drops it (its callbacks become inert).
    void leaveCurrent();
    // The 5 ms "fadeOut" transition of group, calling change at its end.
    void fade(const pf::GroupPtr& group, std::function<void()> change);
    // Whether a change to name could be carried out; prints one line for a name no scene registers.
    bool known(const std::string& name) const;

    Game& game_;
    std::string scene_ = "main";
    pf::GroupPtr view_;
    std::shared_ptr<Scene> current_;
    bool reload_ = false;
};

}  // namespace shell
