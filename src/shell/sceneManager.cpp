/*
 * Replaces one screen with the next by name. The two fade calls check the name first, then hand
 * the transition manager a closure that runs changeScene when the fade ends. changeScene tears the
 * old scene down before it makes the new one, and reload_ carries a restart request across the
 * fade.
 */
#include "shell/sceneManager.h"

#include <iostream>

#include "shell/game.h"

namespace shell {

namespace {

constexpr double kFadeMs = 5;

}  // namespace

void SceneManager::changeScene(const std::string& name, const std::any& p1, const std::any& p2) {
    if (name.empty() || (name == scene_ && !reload_)) return;
    if (!known(name)) return;
    leaveCurrent();
    game_.platform.sceneStarting();
    std::shared_ptr<Scene> next = game_.modules.scenes.make(name, game_);
    pf::GroupPtr group = next ? next->create(SceneArgs{p1, p2}) : nullptr;
    // A create that has already put its group under a parent keeps that place; only a loose group
    // goes on the stage.
    if (group && !group->parent()) game_.platform.stage().insert(group);
    current_ = std::move(next);
    view_ = std::move(group);
    scene_ = name;
    reload_ = false;
    game_.platform.sceneBuilt(name);
}

bool SceneManager::fadeOut(const std::string& name, const pf::GroupPtr& group, const std::any& p1) {
    if (!name.empty() && !known(name)) return false;
    fade(group, [this, name, p1] { changeScene(name, p1); });
    return true;
}

bool SceneManager::fadeOutRestart(const std::string& name, const pf::GroupPtr& group, const std::any& p1,
                                  const std::any& p2) {
    if (!name.empty() && !known(name)) return false;
    // Set before the fade, because changeScene ignores the name of the current scene unless this
    // flag is up.
    reload_ = true;
    fade(group, [this, name, p1, p2] { changeScene(name, p1, p2); });
    return true;
}

bool SceneManager::known(const std::string& name) const {
    if (game_.modules.scenes.has(name)) return true;
    const std::string message = "sceneManager: no scene named \"" + name + "\"";
    std::cerr << message << '\n';
    game_.platform.log().line(message);
    return false;
}

void SceneManager::fade(const pf::GroupPtr& group, std::function<void()> change) {
    TransitionParams params;
    params.time = kFadeMs;
    params.alpha = 0;
    params.onComplete = std::move(change);
    game_.transitionManager.newTransition(group, std::move(params), "fadeOut");
}

void SceneManager::leaveCurrent() {
    // clean runs while the group is still in place; the collection comes last, once both
    // references are dropped.
    if (current_) current_->clean();
    if (view_) view_->removeSelf();
    if (current_) {
        current_->lifetime().end();
        current_.reset();
        view_.reset();
        game_.platform.collectGarbage();
    }
}

}  // namespace shell
