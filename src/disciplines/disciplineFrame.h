#pragma once
// The discipline scene frame: what every discipline scene is built of. Layers and scenery, the how-to
// overlay, the start lights with the false start, the start tap and push-off, the per-frame race step
// with speed model, speedometer, camera and finish test, the race clock, the hand-off to the results
// screen, pause, restart and teardown. A discipline gives its values in a DisciplineValues table.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disciplines/context.h"
#include "disciplines/tapInput.h"
#include "shell/charSprite.h"
#include "shell/results.h"
#include "shell/scene.h"

namespace disciplines {

// One piece of the how-to overlay's hint of where to tap.
struct HintItem {
    enum class Kind { Zone, Glow, Finger };
    Kind kind;
    double x;
    double y;
    bool mirrored = false;
};

// The how-to overlay of a discipline.
struct HowTo {
    std::string title;
    std::string text;
    std::string help;  // the help image, 240 by 160
    double textSize = 18;
    double textY = 86;
    std::vector<HintItem> hint;
};

// The two-hand hint of the sprints: two tap zones, two glows, two fingers.
extern const std::vector<HintItem> kTwoHandHint;

// The values of one discipline, as its file's table gives them.
struct DisciplineValues {
    std::string sceneName;
    int discipline = 1;
    double distance = 100;  // metres
    double acceleration = 0;
    double topSpeed = 1;  // also the speedometer's full scale
    double drag = 0;
    TapBands bands;
    double idleSample = 0;
    std::vector<double> tapHistory;  // at the start
    int farImages = 0;               // "Game - Back04", parallax, y 40
    int nearImages = 0;              // "Game - Back03", parallax, y 103
    int trackPairs = 0;              // "Game - Back02" and "Game - Back01"
    std::vector<int> signs;          // "mark" numbers: n × 10 metres up to 11, else n metres
    double endLineX = 0;
    int banners = 0;
    double scrollLimit = 0;
    double finishThreshold = 0;      // the finish comes once trackLayer's x is below it
    std::string finishSound;         // empty: none
    HowTo howTo;
};

// The track x of a distance sign: 48 points to the metre.
double signX(int n);

class DisciplineFrame : public shell::DisciplineScene {
public:
    static constexpr double kContentWidth = 480;
    static constexpr double kBarTravel = 212;

    DisciplineFrame(shell::Game& game, std::shared_ptr<Context> context, DisciplineValues values);

    pf::GroupPtr create(const shell::SceneArgs& args) override;
    // Forces a collection and stops input, frames and the idle timers before the scene is left.
    void clean() override;
    // Stops input, frames and the idle timers.
    void pause() override;
    // Stops like pause and reloads the scene as a fresh competition.
    void restart() override;

    // Starts the start lights once the how-to overlay has gone.
    void startGame();

    const DisciplineValues& values() const { return values_; }
    const std::string& theme() const { return theme_; }
    const pf::GroupPtr& root() const { return root_; }
    const pf::GroupPtr& trackLayer() const { return trackLayer_; }
    const pf::GroupPtr& parallaxLayer() const { return parallaxLayer_; }
    const pf::GroupPtr& timeDisplay() const { return timeDisplay_; }
    const pf::SpritePtr& speedBar() const { return speedBar_; }
    const shell::CharSprite& runner() const { return *runner_; }
    const TapInput& tapInput() const { return tapInput_; }
    bool raceStarted() const { return raceStarted_; }
    double raceStartTime() const { return raceStartTime_; }
    // The race time once the finish has been taken.
    std::optional<double> raceTime() const { return raceTime_; }
    // The text the race clock shows for a time in ms ("09.87").
    static std::string clockText(double ms);

protected:
    // Lays interface pieces of the discipline between the race clock and the red light.
    virtual void addInterface() {}
    // Acts on one race frame after the speedometer, given the model's pixels and the speed shown.
    virtual void afterSpeedometer(double /*pixels*/, double /*shown*/) {}

    shell::CharSprite& runnerSprite() { return *runner_; }
    // The mask scale of the interface bars: 2 with the half-scale high-resolution sheets, else 1.
    double maskScale() const { return maskScale_; }
    // A new sprite of the game registry at (x, y), inserted on top of group when there is one.
    pf::SpritePtr place(const pf::GroupPtr& group, const std::string& key, double x, double y);
    // Plays an effect by Sound key (0 once, -1 endlessly).
    void playSfx(const std::string& key, int loops);
    // Draws the race clock.
    void updateTime(double ms);
    // Shows the fault sign and reloads the scene after it.
    void falseStart();
    // Removes the navigation overlay and lays the results screen, fading it in.
    void layResults(const shell::ResultList& results, std::optional<std::string> theme = {});

private:
    void buildScenery();
    void buildHowTo();
    void initPlayers();
    bool onTouch(const pf::TouchEvent& event);
    void initCountdown(int step);
    bool buttonTouch(const pf::TouchEvent& event);
    void startTap(const pf::TouchEvent& event);
    void startClock(const pf::FrameEvent& event);
    void render(const pf::FrameEvent& event);
    void finish(double time);
    void detachHandlers();
    void switchRunner(const std::string& animation);
    void showSpeed(double shown);
    void buildClock();

    std::shared_ptr<Context> context_;
    SprintAlgorithm& model_;
    DisciplineValues values_;
    TapInput tapInput_;
    std::string theme_;

    bool gameStarted_ = false;
    bool startTapPending_ = true;
    bool raceStarted_ = false;
    double raceStartTime_ = 0;
    std::optional<double> previousFrameTime_;
    int firstRaceFrame_ = 0;
    std::optional<double> raceTime_;

    pf::GroupPtr root_;
    pf::GroupPtr skyLayer_;
    pf::GroupPtr parallaxLayer_;
    pf::GroupPtr trackLayer_;
    pf::GroupPtr runnerLayer_;
    pf::GroupPtr timeDisplay_;
    pf::GroupPtr numerals_;
    std::vector<pf::SpritePtr> digits_;  // the race clock's figures, left to right
    bool clockBuilt_ = false;
    pf::SpritePtr speedBar_;
    double maskScale_ = 1;
    pf::SpritePtr startLight_;
    pf::GroupPtr navigation_;
    pf::GroupPtr howTo_;
    std::shared_ptr<shell::CharSprite> runner_;

    pf::ListenerId howToListener_ = 0;
    pf::ListenerId touchListener_ = 0;
    pf::ListenerId renderListener_ = 0;
    pf::ListenerId clockListener_ = 0;
};

}  // namespace disciplines
