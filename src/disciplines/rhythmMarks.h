#pragma once
// The rhythm bar: marks travel along a bar at the bottom of the screen, from right to left, and a touch
// is graded by how far the oldest mark stands from its target. A round mark takes one tap; a long mark
// takes a press on its start element and a release on its end element. Every value that differs between
// the scenes (spawn period, travel, targets, offsets, grade values, where a value and a miss go) comes
// from the scene's table; the grade list the scenes run on is kept here.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/blockRecycler.h"
#include "platform/display.h"
#include "platform/group.h"
#include "platform/lifetime.h"
#include "shell/transitionManager.h"

namespace shell {
class Game;
}  // namespace shell

namespace disciplines {

// The colour band of a graded touch.
enum class Grade { Green, Orange, Red };

// The band of a touch `distance` points from its target.
Grade gradeOf(double distance);

// What every scene's marks share.
struct RhythmShared {
    double greenLimit = 10;
    double orangeLimit = 20;
    double longStartX = 360;
    double longEndX = 30;
    double pressTarget = 160;
    double releaseTarget = 96;
    double roundY = 292;
    double longY = 294;
    double fadeMs = 200;
    double barX = 240;
    double barY = 280;
    double barWidth = 310;
    double barHeight = 50;
};

inline constexpr RhythmShared kRhythm{};

// What a touch is worth by its band and its distance d: green + greenSlope × (10 − d) when green,
// orange + orangeSlope × (20 − d) when orange, red when red.
struct GradeValues {
    double green = 0;
    double greenSlope = 0;
    double orange = 0;
    double orangeSlope = 0;
    double red = 0;

    // The value of a touch of a band at a distance.
    double of(Grade grade, double distance) const;
};

enum class MarkKind { Round, Long };

// One scene's marks.
struct MarkValues {
    MarkKind kind = MarkKind::Round;
    double spawnPeriod = 0;  // ms between two marks of the "spawnTimer"
    double travelTime = 0;   // ms from start x to end x
    double startX = 0;
    double endX = 0;
    double tapTarget = 0;  // round marks: where a tap is perfect
    double barOffset = 0;  // long marks: the x of the bar and of the end element inside the mark
    double endOffset = 0;
    GradeValues worth;  // a long mark's press and release count alike
};

// A table with the destination of its values and the effect of a miss.
struct MarkRules {
    MarkValues values;
    std::function<void(double)> send;
    std::function<void()> miss;
};

// A mark on the bar.
struct Mark {
    MarkKind kind = MarkKind::Round;
    pf::DisplayPtr view;  // the round mark's sprite, or the long mark's group
    pf::SpritePtr bar, barStart, barEnd;
    // Its travel, later its fade if it is missed; none once it is released.
    shell::TransitionPtr transition;
    bool travelling = false;
    double travelStart = 0;
    bool released = false;
    std::shared_ptr<const MarkRules> rules;
};

class RhythmBar {
public:
    // Timer, tween and sprite callbacks are guarded by `lifetime`, the owning scene's.
    RhythmBar(shell::Game& game, const pf::Lifetime& lifetime);
    RhythmBar(const RhythmBar&) = delete;
    RhythmBar& operator=(const RhythmBar&) = delete;
    ~RhythmBar();

    // Lays the bar's three images into barGroup; marks and round-mark flashes go on top of markGroup (their
    // sheets, made only in play, are announced for loading with the scene).
    void addBar(const pf::GroupPtr& barGroup, const pf::GroupPtr& markGroup);

    // Marks spawned from now on follow the table; their values go into the grade list, a miss adds 0.
    void use(const MarkValues& values);
    // The same, with the values and the misses going where the scene says.
    void use(const MarkValues& values, std::function<void(double)> send, std::function<void()> miss);

    // Starts the repeating "spawnTimer" of the table's period; each tick spawns a mark while `allowed`
    // says so (always without it).
    void startSpawning(std::function<bool()> allowed = {});
    void stopSpawning();
    // Spawns one mark and counts it.
    void setBar();
    // Spawns one mark under the count so far.
    void addMark();

    // A tap at `time` on the first mark: graded against the tap target, flashed, and gone at once.
    void tap(double time);
    // A press (true) or a release (false) at `time` on the first mark, a long one.
    void checkHit(bool press, double time);
    // Takes every mark off the screen and out of the list (once the scene has cancelled all transitions).
    void clear();

    // Appends a value to the grade list.
    void setNextInterval(double value);
    // The mean of the grade list, 0 while it is empty.
    double meanGrade() const;
    const std::vector<double>& grades() const { return grades_; }

    // The marks on the bar, oldest first.
    const std::vector<std::shared_ptr<Mark>>& marks() const { return marks_; }
    // How many marks have been counted.
    int spawned() const { return spawned_; }
    // Where a mark stands at a moment: along its travel while it travels, else where it is.
    static double positionAt(const Mark& mark, double time);

private:
    // Makes the current table's mark at its start, on top of the mark group, and starts its travel.
    void spawn();
    // A round mark's travel has ended untouched.
    void removeBarSingle(const std::shared_ptr<Mark>& mark);
    // A long mark's travel has ended unreleased.
    void removeBar(const std::shared_ptr<Mark>& mark);
    // The miss effect at once, then a fade; the faded mark leaves the list, then takeOff clears the screen.
    void fadeOut(const std::shared_ptr<Mark>& mark, void (*takeOff)(const Mark&));
    // Drops a mark from the list, searching from the newest end; a mark no longer there is ignored.
    void drop(const Mark* mark);
    // A new sprite of the game registry at (x, y) on top of group, or nullptr.
    pf::SpritePtr place(const pf::GroupPtr& group, const std::string& key, double x, double y) const;
    // A flash of a touch's band, played once on top of group.
    pf::SpritePtr flash(const pf::GroupPtr& group, const std::string& key, double x, double y) const;
    // Runs f once a flash has played.
    template <class F>
    void whenEnded(const pf::SpritePtr& sprite, F f) const;

    shell::Game& game_;
    const pf::Lifetime& lifetime_;
    pf::GroupPtr markGroup_;
    std::shared_ptr<const MarkRules> rules_;
    std::vector<std::shared_ptr<Mark>> marks_;
    std::vector<double> grades_;
    int spawned_ = 0;
    shell::TimerPtr spawnTimer_;
    std::shared_ptr<pf::GroupMemory> groupMemory_;   // memory of the long marks' groups
    std::shared_ptr<pf::BlockRecycler> markMemory_;  // memory of the marks
    std::shared_ptr<pf::BlockRecycler> rulesMemory_;  // memory of the tables in use
};

}  // namespace disciplines
