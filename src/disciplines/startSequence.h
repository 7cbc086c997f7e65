#pragma once
// The start of a race as a part its scene holds: the red, orange and green lights with their sounds and
// waits, the clock that runs from the green light until the start tap, the judgement of the first touch
// (a false start before the green light, the start tap after it) and the fault sign of a false start.
// The scene places the red light, says what its runners do at each light, and answers the judgement.

#include <functional>
#include <memory>

#include "platform/display.h"
#include "platform/types.h"

namespace shell {
class Scene;
}

namespace disciplines {

// Where the lights stand and how long they wait.
struct StartSettings {
    double x = 240;
    double y = 28;
    double redMs = 1000;  // the red light waits this long and a random 1 to redJitterMs more
    int redJitterMs = 600;
    double orangeMs = 1400;  // the orange light likewise
    int orangeJitterMs = 800;
    double faultFadeMs = 300;  // the fault sign's fade-in
};

// What the scene's runners and clock do as the lights change.
struct StartCues {
    std::function<void()> ready;            // the red light plays: the runners get ready
    std::function<void()> set;              // the orange light: the runners rise
    std::function<void(double)> showTime;   // a clock frame between the green light and the start tap, ms
};

// What a touch is to the start: nothing yet (not the beginning of one), a false start, the start tap, or
// a touch of the race that the start tap has opened.
enum class StartTouch { Ignored, FalseStart, Start, Race };

class StartSequence {
public:
    StartSequence(const shell::Scene& scene, StartSettings settings, StartCues cues);

    // Places the red light, not yet playing, on top of root; the clock group shows once the green has played.
    void placeRed(const pf::GroupPtr& root, const pf::GroupPtr& clock);
    // Runs the lights from the red one: ready at once, set after the red's wait, the green after the orange's.
    void begin();
    // Judges a touch: the first beginning of one is the start tap or a false start, what follows is the race's.
    StartTouch judge(const pf::TouchEvent& event);
    // What the runners do at the orange light, from now on.
    void onSet(std::function<void()> set) { cues_.set = std::move(set); }
    // The next beginning of a touch is judged as the start again.
    void expectStartTap() { startTapPending_ = true; }
    // Opens the race without a start: every touch is the race's.
    void skip() { startTapPending_ = false; }
    // Stops the clock: the race step draws it from now on.
    void stopClock();
    // Holds the light shown, so that a green light ending while the scene is left starts no crowd.
    void holdLight();
    // Back before the start: not started, and a new red light, not playing.
    void reset();
    // The false start: every timer and tween stops and the fault sign fades in on top of the lights' group
    // with its sound; `shown` runs when it has. Returns the sign.
    std::shared_ptr<pf::Image> falseStart(std::function<void()> shown);

    bool begun() const { return begun_; }
    bool raceStarted() const { return raceStarted_; }
    double raceStartTime() const { return raceStartTime_; }
    bool startTapPending() const { return startTapPending_; }
    const pf::SpritePtr& light() const { return light_; }

private:
    // One step of the lights: red (2), orange (1), green (0).
    void step(int step);
    // The green light has begun: the race starts now, and the clock runs until the start tap.
    void beginClock();
    // The green light's animation: as it begins the clock starts; as it ends the light goes, the clock
    // group shows and the crowd starts.
    void greenLight(const pf::SpriteEvent& event);

    const shell::Scene& scene_;
    StartSettings settings_;
    StartCues cues_;
    pf::GroupPtr root_;
    pf::GroupPtr clock_;
    pf::SpritePtr light_;
    pf::Sprite* green_ = nullptr;  // the green light while it plays
    bool begun_ = false;
    bool startTapPending_ = true;
    bool raceStarted_ = false;
    double raceStartTime_ = 0;
    pf::ListenerId clockListener_ = 0;
};

}  // namespace disciplines
