#pragma once
// The thin base of every race scene, the single-player ones and the two-player race alike: the race
// layers, the navigation overlay, leaving (Back, Retry, a reload) with its `leaving` guard, the listener
// set (race touches and the race step, attached and detached together) and the hand-off to the results
// screen. A scene being left answers no touch, no animation end and nothing its scene wraps by
// `whileShown`; the parts a scene holds (start sequence, camera, run, ...) are its own.

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "disciplines/raceStage.h"
#include "shell/charSprite.h"
#include "shell/results.h"
#include "shell/scene.h"

namespace disciplines {

// How a race scene hands its results on to the results screen.
struct HandOffSettings {
    int discipline = 1;    // the discipline the results screen ranks
    double delay = 1500;   // ms from the end of a race or attempt to the results screen
    std::string sound{};   // played at a race's finish; empty: none
};

class RaceScene : public shell::DisciplineScene, public LaidInLayers {
public:
    RaceScene(shell::Game& game, std::string sceneName, HandOffSettings handOff);

    // Forces a collection and stops input and frames before the scene is left.
    void clean() override;
    // Stops input and frames as the scene is left (Back).
    void pause() override;
    // Stops like pause and reloads the scene afresh.
    void restart() override;

    // The Back (and Retry) buttons' group, on top of the scene's own layers.
    const pf::GroupPtr& navigation() const { return navigation_; }
    // Whether the scene is being left (Back, Retry, a reload, a lost peer): what its touches, animations
    // and events would start next must not start any more.
    bool leaving() const { return leaving_; }
    const HandOffSettings& handOff() const { return handOff_; }

protected:
    // Lays the navigation overlay on top of the root group: Back, and Retry in the mode "single". The
    // overlay with Retry gives way to the results screen, which has its own; a Back alone stays. The
    // results screen's pictures are announced with it, so that the window loads them with the scene.
    void layNavigation(const std::string& mode);
    // What a fresh reload of the scene (Retry, a false start) is given as its first parameter.
    virtual std::any reloadArgument() const { return {}; }
    // Stops input and frames for good: the scene is being left.
    void leave();
    // Leaves and reloads the scene with both parameters.
    void reload(const std::any& p1, const std::any& p2 = {});
    // Attaches the race touch handler to the root group; a scene being left takes no touch.
    void attachTouch(std::function<bool(const pf::TouchEvent&)> onTouch);
    // Attaches the race step to the frames.
    void attachRender(std::function<void(const pf::FrameEvent&)> onFrame);
    bool touchAttached() const { return touchListener_ != 0; }
    // Detaches the race touch handler; detaches the race step.
    void detachTouch();
    void detachRender();
    // Detaches both and stops what the scene's parts run between frames.
    void detachHandlers();
    // What the scene's parts stop with the handlers (the clock, the idle timers, the light).
    virtual void stopParts() {}
    // Wraps a callback so that it does nothing once the scene is being left.
    template <class F>
    auto whileShown(F f) {
        return [this, f = std::move(f)](auto&&... args) {
            if (!leaving_) f(std::forward<decltype(args)>(args)...);
        };
    }
    // Calls f once when the runner's current animation ends, unless the scene is being left by then.
    void whenEnds(const shell::CharSprite& runner, std::function<void()> f);
    // Lays the results screen over the scene, fading it in over fadeMs.
    void layResults(const shell::ResultList& results, std::optional<std::string> theme = {}, double fadeMs = 500);
    // Lays the results screen after the hand-off's delay.
    void layResultsLater(shell::ResultList results, std::optional<std::string> theme = {}, double fadeMs = 500);

private:
    // Results waiting for the hand-off's delay, in the order they were handed on.
    struct LaterResults {
        shell::ResultList results;
        std::optional<std::string> theme;
        double fadeMs = 500;
    };

    std::string sceneName_;
    HandOffSettings handOff_;
    bool leaving_ = false;
    bool navigationGivesWay_ = false;
    pf::GroupPtr navigation_;
    pf::ListenerId touchListener_ = 0;
    pf::ListenerId renderListener_ = 0;
    std::vector<LaterResults> later_;
};

}  // namespace disciplines
