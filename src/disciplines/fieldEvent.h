#pragma once
// The field events' scene: a competition of three attempts, one attempt per entry of the scene. The
// athlete runs up on taps until the run-up speed is frozen at the lock point; a press held for 300 ms
// opens the angle phase, in which the angle rises every frame; the lift launches a flight that is
// computed at once and played back by a 33 ms timer. A foul scores 0. After each attempt the results
// screen comes with the Attempt list; Next Attempt reloads the scene with the list and the Theme.
// The long jump and the javelin give their values in a FieldValues table and their own launch and landing.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disciplines/disciplineFrame.h"
#include "disciplines/flightTable.h"
#include "shell/results.h"
#include "shell/transitionManager.h"

namespace disciplines {

// The values of one field event, as its file's table gives them; the run-up's taps, camera and track
// length, and the how-to overlay's layout, are the same in both.
struct FieldValues {
    std::string sceneName;
    int discipline = 5;
    double acceleration = 0;
    double topSpeed = 1;  // also the speedometer's full scale
    int farImages = 0;    // "Game - Back04"
    int nearImages = 0;   // "Game - Back03"
    int trackPairs = 0;
    std::string title;    // of the how-to overlay
    std::string text;
    std::string help;
    // Places along the scroll s, the points the track has moved left.
    double lockPoint = 0;   // the run-up speed freezes once s exceeds it
    double foulPoint = 0;   // an attempt whose flight has not begun is a foul once s exceeds it
    double pressLimit = 0;  // a press starts the hold only while s is below it
    // Scenery: five lane tiles, then the discipline's tiles, the last of them repeating to the end.
    std::vector<std::string> fieldTiles;  // the upper tile's name after the Theme
    std::vector<double> countdownSigns;   // x of "red_signs_" 1 to 5
    std::string backdrop;                 // the clock backdrop image; empty: the "timedisplay_shadow" sprite
    // The athlete.
    std::string runUpStart;  // played once before the run; empty: none
    std::string runCycle;
    double athleteX = 0;
    double athleteY = 0;
    int standingFrame = 0;  // the frame shown before the start; 0: the first
    double groundLine = 0;
    // Hold and angle.
    std::string holdTimer;
    std::string angleBar;  // "GUI - Angle - " this " (Back).png", then (Middle), masked, and (Front)
    double angleMaskY = 0;
    double startAngle = 0;  // before the first angle tick
    double firstAngle = 0;  // at the first tick
    double angleStep = 0;   // per later tick, the mask rising 2 points
    double maxAngle = 0;
    PowerCurve power;
    // Flight and result.
    std::string flightTimer;
    bool turnsWithPath = false;   // the flying object takes the slope of its path
    bool athleteScrolls = false;  // the athlete leaves with the track while the camera follows the flight
    double resultsFadeMs = 500;   // after a valid attempt
    std::vector<double> scoreX;   // x of each character of the distance shown
};

class FieldEvent : public DisciplineFrame {
public:
    FieldEvent(shell::Game& game, std::shared_ptr<Context> context, FieldValues values);

    // Builds the attempt: given the Attempt list so far and the Theme, it starts at once.
    pf::GroupPtr create(const shell::SceneArgs& args) override;
    // Reloads the scene for the next attempt with the Attempt list and the Theme.
    void nextAttempt(const shell::ResultList& results, const std::string& theme) override;
    // Starts the run-up once the how-to overlay has gone, or at once on a further attempt.
    void startGame() override;

    const FieldValues& field() const { return field_; }
    const auto& attempts() const { return attempts_.attempts; }
    bool locked() const { return locked_; }
    bool anglePhase() const { return anglePhase_; }
    double angle() const { return angle_; }
    double launchPower() const { return power_; }
    std::optional<double> takeoffSpeed() const { return takeoffSpeed_; }
    double speedMS() const { return speedMS_; }
    const Flight& flight() const { return flight_; }
    const pf::GroupPtr& scoreGroup() const { return score_.group(); }
    const std::vector<pf::DisplayPtr>& angleBar() const { return angleBar_; }

protected:
    // Parallax, lane and field tiles, the discipline's track items, the countdown signs and the banners.
    void buildScenery() override;
    // The athlete at its start, not yet playing.
    void initPlayers() override;
    // Taps before the lock point; then a press starts the hold and a lift in the angle phase launches.
    void raceTouch(const pf::TouchEvent& event) override;
    // One run-up frame: model, speedometer until the lock, then the run-on speed; camera, lock, foul point.
    void render(const pf::FrameEvent& event) override;

    // Lays track items of the discipline between the field's tiles and the countdown signs.
    virtual void addTrackItems() {}
    // The lift in the angle phase, with the angle and its power set.
    virtual void takeOff() = 0;
    // The landing tick: records the result; where the flying object comes to rest, if it moves on.
    virtual std::optional<FlightTarget> land() = 0;
    // What the flight moves.
    virtual pf::DisplayObject* flyer() = 0;

    // The foul: everything of the attempt stops, the fault sign fades in and the attempt scores 0.
    void foul();
    // The flight table, made with room for any flight of the event, to write the flight into before
    // startFlight.
    Flight& flightTable() { return flight_; }
    // Plays the flight in the flight table back from now on and takes the angle bar away.
    void startFlight();
    // Appends a result to the Attempt list, draws it and lays the results screen 1500 ms later.
    void record(double cm, double fadeMs);
    // The points the flight has carried the track so far.
    double flown() const { return flown_; }

private:
    // The score's digits, made with the scene and shown by updateScore.
    void buildScore();
    // The angle bar's back, middle with its mask, and front, made with the scene and shown by initPowerBar.
    void buildPowerBar();
    void startHold();
    void initPowerBar();
    void removePowerBar();
    void angleTick();
    void release();
    void lock();
    void move();
    void updateScore(double cm);
    bool angleTimerRunning() const;

    FieldValues field_;
    shell::AttemptList attempts_;
    bool locked_ = false;
    bool anglePhase_ = false;
    bool firstTick_ = false;
    double angle_;
    double power_ = 0;
    std::optional<double> takeoffSpeed_;
    double runOnSpeed_ = 0;
    double speedMS_ = 0;
    Flight flight_;
    double releaseX_ = 0;
    double flightStart_ = 0;
    double flown_ = 0;

    DigitRow score_;
    std::array<std::shared_ptr<pf::Image>, 3> angleParts_;
    std::vector<pf::DisplayPtr> angleBar_;  // the parts while they show
    std::shared_ptr<pf::Image> faultSign_;
    shell::TimerPtr holdTimer_;
    shell::TimerPtr angleTimer_;
    shell::TimerPtr flightTimer_;
};

}  // namespace disciplines
