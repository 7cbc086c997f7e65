#include "shell/navigation.h"

#include "shell/game.h"

namespace shell {

namespace {

constexpr double kButtonWidth = 35;
constexpr double kButtonHeight = 40;
constexpr double kBackLeft = 50;
constexpr double kRetryLeft = 395;  // content width 480 - 85
constexpr double kButtonTop = 10;

}  // namespace

pf::GroupPtr Navigation::create(const std::shared_ptr<DisciplineScene>& scene, const pf::GroupPtr& sceneGroup,
                                const std::string& mode) {
    if (game_.AUDIO) game_.AUDIO->stopAllSounds();
    guard_ = false;
    scene_ = scene;
    sceneGroup_ = sceneGroup;
    modus_ = mode;

    pf::GroupPtr group = pf::Group::create();
    addButton(*group, "GUI - Button - Back.png", kBackLeft - game_.DEVICE_CORRECTION_X,
              [this](pf::TouchEvent& event) { return touchMenuBtn(event); });
    if (mode == "single") {
        addButton(*group, "GUI - Button - Retry.png", kRetryLeft + game_.DEVICE_CORRECTION_X,
                  [this](pf::TouchEvent& event) { return touchRestartBtn(event); });
    }
    return group;
}

// Back: once per overlay, on "ended", stops everything and fades the scene to its selection menu; a menu
// that is not there starts no fade and leaves the buttons usable.
bool Navigation::touchMenuBtn(const pf::TouchEvent& event) {
    if (!claim(event)) return true;
    if (auto scene = scene_.lock()) scene->pause();
    if (game_.AUDIO) game_.AUDIO->stopAllSounds();
    guard_ = game_.sceneManager.fadeOut(modus_ == "single" ? "levelmenuSinglePlayer" : "levelmenuMultiplayer",
                                        sceneGroup_.lock());
    return true;
}

// Retry: once per overlay, on "ended", stops everything and has the scene rebuild itself.
bool Navigation::touchRestartBtn(const pf::TouchEvent& event) {
    if (!claim(event)) return true;
    if (game_.AUDIO) game_.AUDIO->stopAllSounds();
    if (auto scene = scene_.lock()) scene->restart();
    return true;
}

bool Navigation::claim(const pf::TouchEvent& event) {
    if (event.phase != pf::TouchPhase::Ended || guard_) return false;
    guard_ = true;
    game_.transitionManager.cancelAllTimers();
    game_.transitionManager.cancelAllTransitions();
    return true;
}

void Navigation::addButton(pf::Group& group, const std::string& file, double left,
                           pf::DisplayObject::TouchListener onTouch) {
    std::shared_ptr<pf::Image> button = game_.platform.newImage(file, kButtonWidth, kButtonHeight);
    button->setReferenceTopLeft();
    button->x = left;
    button->y = kButtonTop - game_.DEVICE_CORRECTION_Y;
    button->addTouchListener(std::move(onTouch));
    group.insert(button);
}

}  // namespace shell
