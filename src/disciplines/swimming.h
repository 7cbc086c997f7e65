#pragma once
// The 50 m crawl (`swimming`, Discipline number 8): the start lights and the false start of the sprints
// (the swimmer keeps its pose at the orange light), a dive at the start tap, then strokes on the rhythm
// bar: long marks come one a second, each press and release is graded, and the mean of all grades (the
// dive counting as one perfect grade) sets the speed.

#include <memory>

#include "disciplines/disciplineFrame.h"
#include "disciplines/rhythmMarks.h"

namespace disciplines {

// What a stroke's press or release is worth: 1.0 on target, 0.85 near 10 points and just beyond them,
// 0.6 near 20 points, nothing for red.
extern const GradeValues kStrokeValues;

class Swimming : public DisciplineFrame {
public:
    Swimming(shell::Game& game, std::shared_ptr<Context> context);

    bool stroking() const { return stroking_; }
    const RhythmBar& rhythm() const { return rhythm_; }
    const pf::GroupPtr& frontLayer() const { return frontLayer_; }
    const pf::GroupPtr& rhythmLayer() const { return rhythmLayer_; }

protected:
    // The pool, its foreground and the rhythm bar in layers of their own, the swimmer's layer on top.
    void buildScenery() override;
    // The swimmer on the block, and the crawl cycle kept ready outside the view.
    void initPlayers() override;
    // One race frame: clock, speed from the mean grade, speedometer, camera and finish test.
    void render(const pf::FrameEvent& event) override;
    // The start tap: the dive, while the race clock runs on.
    void startTap(const pf::TouchEvent& event) override;
    // While stroking: a press or a release on the first long mark.
    void raceTouch(const pf::TouchEvent& event) override;

private:
    // The end of the dive: the swimmer goes behind the foreground and the strokes begin.
    void diveEnded();
    // The wall: everything stops, the marks go, the finish plays, and the results follow.
    void touchWall(double time);

    RhythmBar rhythm_;
    bool stroking_ = false;
    pf::GroupPtr frontLayer_;
    pf::GroupPtr rhythmLayer_;
    std::shared_ptr<shell::CharSprite> crawlCycle_;
};

// A fresh crawl scene.
std::shared_ptr<shell::Scene> makeSwimming(shell::Game& game, std::shared_ptr<Context> context);

}  // namespace disciplines
