/*
 * Carries a race scene from its navigation overlay through touches and frames to the results
 * screen, or out of the scene. Listener ids are kept so that input and frames can be detached at
 * any moment, and leave() also sets a flag that touches and animation ends check before they act.
 * Finished results go straight to layResults() or wait in a queue for a timer.
 */
#include "disciplines/raceScene.h"

#include "shell/game.h"

namespace disciplines {

namespace {

// The timer that lays the results screen after the hand-off's delay.
constexpr std::string_view kResultsTimer = "lesTimer";
// Hand-offs waiting at once that a scene keeps room for.
constexpr std::size_t kLaterResultsKept = 2;

}  // namespace

// A race scene of a Scene name, not yet built.
RaceScene::RaceScene(shell::Game& game, std::string sceneName, HandOffSettings handOff)
    : DisciplineScene(game), sceneName_(std::move(sceneName)), handOff_(std::move(handOff)) {
    game.transitionManager.keepName(kResultsTimer);
    later_.reserve(kLaterResultsKept);
}

// Needs a scene already owned by a shared_ptr, so it can't run in a constructor:
// shared_from_this() would throw there.
void RaceScene::layNavigation(const std::string& mode) {
    auto self = std::static_pointer_cast<shell::DisciplineScene>(shared_from_this());
    navigation_ = game().navigation.create(self, layers_.root, mode);
    navigationGivesWay_ = mode == "single";
    if (navigation_) layers_.root->insert(navigation_);
    if (game().modules.holdLevelEndPictures) game().modules.holdLevelEndPictures();
}

void RaceScene::clean() {
    game().platform.collectGarbage();
    leave();
}

void RaceScene::pause() { leave(); }

void RaceScene::restart() { reload(reloadArgument()); }

// The flag is set before anything is detached, so stopParts() already sees the scene as being
// left. Nothing sets it back.
void RaceScene::leave() {
    leaving_ = true;
    detachHandlers();
}

// Input and frames stop before the fade-out begins, so the race can't go on underneath it.
void RaceScene::reload(const std::any& p1, const std::any& p2) {
    leave();
    game().sceneManager.fadeOutRestart(sceneName_, layers_.root, p1, p2);
}

// Only the latest listener id is kept: detach before attaching again, or the earlier listener can
// no longer be removed.
void RaceScene::attachTouch(std::function<bool(const pf::TouchEvent&)> onTouch) {
    touchListener_ = layers_.root->addTouchListener(
        guard([this, onTouch = std::move(onTouch)](pf::TouchEvent& event) { return !leaving_ && onTouch(event); }));
}

void RaceScene::attachRender(std::function<void(const pf::FrameEvent&)> onFrame) {
    renderListener_ = game().platform.addEnterFrameListener(guard(std::move(onFrame)));
}

// Id 0 means not attached, which makes repeated calls harmless.
void RaceScene::detachTouch() {
    if (layers_.root && touchListener_) layers_.root->removeTouchListener(touchListener_);
    touchListener_ = 0;
}

// Detaches the race step from the frames.
void RaceScene::detachRender() {
    if (renderListener_) game().platform.removeEnterFrameListener(renderListener_);
    renderListener_ = 0;
}

// Each call reaches stopParts() again, so overrides must bear being called when already stopped.
void RaceScene::detachHandlers() {
    detachTouch();
    detachRender();
    stopParts();
}

// Listens on the sprite shown now, so switch the animation first; without a sprite f never runs.
void RaceScene::whenEnds(const shell::CharSprite& runner, std::function<void()> f) {
    if (!runner.sprite) return;
    runner.sprite->addSpriteListener(
        guard([this, done = false, f = std::move(f)](const pf::SpriteEvent& event) mutable {
            if (event.phase != pf::SpritePhase::Ended || done || leaving_) return;
            // Set before f runs, so that a further end event can't start it twice.
            done = true;
            f();
        }));
}

void RaceScene::layResults(const shell::ResultList& results, std::optional<std::string> theme, double fadeMs) {
    showResultsScreen(*this, layers_.root, results, handOff_.discipline, std::move(theme), fadeMs,
                      navigationGivesWay_ ? navigation_ : nullptr);
}

void RaceScene::layResultsLater(shell::ResultList results, std::optional<std::string> theme, double fadeMs) {
    // The results wait in the scene, so that the timer's callback holds nothing more than the scene.
    later_.push_back(LaterResults{std::move(results), std::move(theme), fadeMs});
    // Every timer has the same delay and takes the front entry, so results appear in the order
    // given.
    game().transitionManager.newTimer(handOff_.delay, guard([this](const pf::TimerEvent&) {
                                          if (later_.empty()) return;
                                          LaterResults next = std::move(later_.front());
                                          later_.erase(later_.begin());
                                          layResults(next.results, std::move(next.theme), next.fadeMs);
                                      }),
                                      1, kResultsTimer);
}

}  // namespace disciplines
