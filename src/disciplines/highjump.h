#pragma once
// The high jump (`highjump`, Discipline number 7): a whole competition, one jump per entry of the scene.
// The player sets the bar in the height selector, runs up on round rhythm marks (the more precise, the
// faster), and at the lock point the run-up speed is frozen while one long mark gives the jump power. The
// jump plays as a chain of animations, and the results screen offers the next jump until the third
// failure in a row.

#include <memory>
#include <string>

#include "disciplines/disciplineFrame.h"
#include "disciplines/heightSelector.h"
#include "disciplines/rhythmMarks.h"

namespace disciplines {

// What the selector offers after the jumps of a record so far.
HeightChoice heightChoice(const shell::HighJumpRecord& record);
// Writes a jump at a bar height into the record: the height when cleared (also the new best), 0 when
// failed, or the "finish" mark in place of the third failure in a row.
void recordJump(shell::HighJumpRecord& record, double barHeight, bool cleared);
// Whether a jump with this lock grade and jump power clears the bar (cm).
bool clearsBar(double lockGrade, double jumpPower, double barHeight);
// What a run-up tap is worth: 1.0 on target, just over 0.8 near 10 points, just under 0.85 beyond them
// (the two bands do not meet), 0.55 near 20 points, 0.3 for red.
extern const GradeValues kRunUpValues;
// What a press or a release of the take-off mark adds to the jump power, whatever the distance within
// its band.
extern const GradeValues kTakeOffValues;

class HighJump : public DisciplineFrame {
public:
    HighJump(shell::Game& game, std::shared_ptr<Context> context);

    // Takes the record so far (or starts a competition) and builds the scene.
    pf::GroupPtr create(const shell::SceneArgs& args) override;
    // Opens the height selector.
    void startGame() override;
    // Reloads the scene for the next jump with the record and the Theme.
    void nextAttempt(const shell::ResultList& results, const std::string& theme) override;

    const shell::HighJumpRecord& record() const { return record_; }
    double barHeight() const { return selector_.height(); }
    const HeightChoice& choice() const { return selector_.choice(); }
    double barLift() const { return barLift_; }
    bool locked() const { return locked_; }
    double lockGrade() const { return lockGrade_; }
    double jumpPower() const { return jumpPower_; }
    const RhythmBar& rhythm() const { return rhythm_; }
    const pf::GroupPtr& selector() const { return selector_.group(); }
    const pf::GroupPtr& score() const { return score_; }
    const std::shared_ptr<pf::Image>& bar() const { return bar_; }
    const std::shared_ptr<pf::Image>& barSupport() const { return barSupport_; }
    const std::shared_ptr<pf::Image>& frontPost() const { return frontPost_; }

protected:
    // Parallax, the lane and the jumping area, the countdown signs, the boards, the bar and its support.
    void buildScenery() override;
    // The rhythm bar above the clock backdrop.
    void addInterface() override;
    // The athlete standing in the run's ninth frame, and the front post before it.
    void initPlayers() override;
    // Run-up taps before the lock point; the take-off mark's press and release after it.
    void raceTouch(const pf::TouchEvent& event) override;
    // One run-up frame: speed from the mean grade, speedometer, camera, lock and take-off points.
    void render(const pf::FrameEvent& event) override;

private:
    // The height chosen: the bar rises to it and the run-up starts.
    void heightChosen();
    // Starts the run-up: touches, frames, the spawn timer, the height at the top and the crowd.
    void beginRunUp();
    // Draws the bar height at the top of the screen.
    void updateScore(double height);
    // Freezes the run-up speed and brings in the take-off mark.
    void lock();
    // Decides the jump, writes it into the record and starts the jump's animations.
    void takeOff();
    // Over the bar; a failed jump's bar falls.
    void jumpOver(bool cleared);
    // The landing, then the results screen.
    void land();

    RhythmBar rhythm_;
    HeightSelector selector_;
    shell::HighJumpRecord record_;
    double barLift_ = 0;
    bool locked_ = false;
    double lockGrade_ = 0;
    double jumpPower_ = 0;

    DigitRow heightDigits_;  // made with the scene
    pf::GroupPtr score_;     // the bar height's digits once they show
    std::shared_ptr<pf::Image> bar_;
    std::shared_ptr<pf::Image> barSupport_;
    std::shared_ptr<pf::Image> frontPost_;
};

// A fresh high-jump scene.
std::shared_ptr<shell::Scene> makeHighJump(shell::Game& game, std::shared_ptr<Context> context);

}  // namespace disciplines
