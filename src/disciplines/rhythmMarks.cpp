/*
 * Sends marks along the rhythm bar, grades touches on them and collects the values. spawn makes a
 * Mark, appends it to marks_ and starts its travel; the mark leaves the list through tap, through
 * the release in checkHit, through fadeOut when its travel ends untouched, or through clear.
 * Touches act on the front of the list, so its oldest-first order has to hold. Values and misses
 * go to the functions in the mark's own table, by default into grades_. addBar and use have to
 * come first, because spawn does nothing without a mark group and a table.
 */
#include "disciplines/rhythmMarks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string_view>

#include "disciplines/raceStage.h"
#include "shell/game.h"

namespace disciplines {

namespace {

// The keys of the game registry's mark pictures.
const std::string kRoundMark = "rythm_grey";
const std::string kLongBar = "rythm_grey_bar";
const std::string kLongStart = "rythm_grey_start";
const std::string kLongEnd = "rythm_grey_end";

// What a long mark's group is given room for: its bar, its two elements, a release flash and the flashes of a
// few presses (every finger that presses it flashes).
constexpr std::size_t kLongMarkPieces = 8;
// Marks, long marks and tables that a bar keeps memory for from the start, and the grades it keeps room for.
constexpr std::size_t kMarksKept = 32;
constexpr std::size_t kLongMarksKept = 16;
constexpr std::size_t kRulesKept = 4;
constexpr std::size_t kGradesKept = 1024;
// The name of a mark's travel, before the count of marks.
constexpr std::string_view kTravelName = "barTransition";

// The keys of a band's flashes: over a round mark, over a long mark's start element, over its end element.
struct FlashKeys {
    std::string round, start, end;
};

// The flashes of a band, in the order of the Grade values.
const FlashKeys kFlashes[] = {
    {"rythm_green", "rythm_green_start", "rythm_green_end"},
    {"rythm_orange", "rythm_orange_start", "rythm_orange_end"},
    {"rythm_red", "rythm_red_start", "rythm_red_end"},
};

// The flash keys of a band.
const FlashKeys& flashesOf(Grade grade) { return kFlashes[static_cast<int>(grade)]; }

}  // namespace

// Both limits are exclusive: 9.9 is Green, 15 is Orange, and 20 falls through to Red, as does
// exactly 10.
Grade gradeOf(double distance) {
    if (distance < kRhythm.greenLimit) return Grade::Green;
    if (distance > kRhythm.greenLimit && distance < kRhythm.orangeLimit) return Grade::Orange;
    return Grade::Red;
}

// The slope rewards closeness within the band: with green 0.8 and greenSlope 0.02, a distance of 4
// gives 0.8 + 0.02 × 6 = 0.92. The band is taken as passed, so callers derive it from the same
// distance with gradeOf.
double GradeValues::of(Grade grade, double distance) const {
    switch (grade) {
        case Grade::Green:
            return green + greenSlope * (kRhythm.greenLimit - distance);
        case Grade::Orange:
            return orange + orangeSlope * (kRhythm.orangeLimit - distance);
        case Grade::Red:
            break;
    }
    return red;
}

RhythmBar::RhythmBar(shell::Game& game, const pf::Lifetime& lifetime)
    : game_(game),
      lifetime_(lifetime),
      groupMemory_(std::make_shared<pf::GroupMemory>()),
      markMemory_(std::make_shared<pf::BlockRecycler>()),
      rulesMemory_(std::make_shared<pf::BlockRecycler>()) {
    pf::Group::warmUp(groupMemory_, kLongMarksKept, kLongMarkPieces);
    pf::warmUp<Mark>(markMemory_, kMarksKept);
    pf::warmUp<MarkRules>(rulesMemory_, kRulesKept);
    // Reserving only avoids reallocation during play; a longer list still works, it just grows on
    // the heap.
    marks_.reserve(kMarksKept);
    grades_.reserve(kGradesKept);
    game_.transitionManager.keepName("spawnTimer");
}

// The spawn timer dies with the bar.
RhythmBar::~RhythmBar() { stopSpawning(); }

void RhythmBar::addBar(const pf::GroupPtr& barGroup, const pf::GroupPtr& markGroup) {
    // Until this is set, spawn returns without making a mark.
    markGroup_ = markGroup;
    for (const std::string* key : {&kRoundMark, &kLongBar, &kLongStart, &kLongEnd}) {
        if (game_.GAME_ANIMS) game_.GAME_ANIMS->holdAnimation(*key);
    }
    for (const char* file : {"GUI - Rythm - Back.png", "GUI - Rythm - Bar.png", "GUI - Rythm - Front.png"}) {
        auto image = game_.platform.newImage(file, kRhythm.barWidth, kRhythm.barHeight);
        image->x = kRhythm.barX;
        image->y = kRhythm.barY;
        barGroup->insert(image);
    }
}

void RhythmBar::use(const MarkValues& values) {
    // A miss counts as a value of 0, so it pulls meanGrade down instead of being left out of it.
    use(values, [this](double value) { setNextInterval(value); }, [this] { setNextInterval(0); });
}

void RhythmBar::use(const MarkValues& values, std::function<void(double)> send, std::function<void()> miss) {
    // A new table replaces the pointer and the old one is left unchanged: marks already on the bar
    // share the table they were spawned with and keep its targets and destinations.
    rules_ = std::allocate_shared<const MarkRules>(pf::RecyclingAllocator<MarkRules>(rulesMemory_),
                                                   MarkRules{values, std::move(send), std::move(miss)});
}

void RhythmBar::startSpawning(std::function<bool()> allowed) {
    stopSpawning();
    if (!rules_) return;
    // The period is read once, here. A later use changes what the ticks spawn, but the rhythm of
    // the ticks only after another startSpawning.
    spawnTimer_ = game_.transitionManager.newTimer(
        rules_->values.spawnPeriod, lifetime_.guard([this, allowed = std::move(allowed)](const pf::TimerEvent&) {
            if (!allowed || allowed()) setBar();
        }),
        0, "spawnTimer");
}

// Cancels the spawn timer, if one runs.
void RhythmBar::stopSpawning() {
    if (spawnTimer_) spawnTimer_->cancel();
    spawnTimer_.reset();
}

void RhythmBar::setBar() {
    // Counted before spawning, because the count becomes part of the travel's name: the first mark
    // travels as barTransition1. addMark leaves the count alone, so its mark shares the name of
    // the latest counted one.
    ++spawned_;
    spawn();
}

void RhythmBar::addMark() { spawn(); }

void RhythmBar::spawn() {
    if (!rules_ || !markGroup_) return;
    const MarkValues& values = rules_->values;
    auto mark = std::allocate_shared<Mark>(pf::RecyclingAllocator<Mark>(markMemory_));
    mark->kind = values.kind;
    mark->rules = rules_;
    if (values.kind == MarkKind::Round) {
        mark->view = place(nullptr, kRoundMark, values.startX, kRhythm.roundY);
        if (!mark->view) return;
    } else {
        auto group = pf::Group::create(groupMemory_);
        group->reserve(kLongMarkPieces);
        group->x = values.startX;
        group->y = kRhythm.longY;
        // The pieces are placed relative to the group, whose x is the start element's. Moving the
        // group alone therefore carries the whole mark, and positionAt gives the start element's
        // place.
        mark->bar = place(group, kLongBar, values.barOffset, 0);
        mark->barStart = place(group, kLongStart, 0, 0);
        mark->barEnd = place(group, kLongEnd, values.endOffset, 0);
        mark->view = group;
    }
    markGroup_->insert(mark->view);
    marks_.push_back(mark);

    shell::TransitionParams travel;
    travel.time = values.travelTime;
    travel.x = values.endX;
    // The mark owns its transition, so the callback holds the mark weakly; a strong pointer would
    // let the two keep each other alive.
    std::weak_ptr<Mark> weak = mark;
    travel.onComplete = lifetime_.guard([this, weak] {
        auto self = weak.lock();
        if (!self) return;
        self->travelling = false;
        if (self->kind == MarkKind::Round) {
            removeBarSingle(self);
        } else {
            removeBar(self);
        }
    });
    mark->travelling = true;
    // positionAt subtracts this from a touch's time, so touch times have to be on the platform's
    // clock too.
    mark->travelStart = game_.platform.now();
    // The name is put together in place, so that a mark's travel needs no heap for it.
    std::array<char, kTravelName.size() + 12> name{};
    // The 12 spare characters hold any 32-bit int, which needs at most 11 with its sign. No
    // terminator is written, since the string_view carries the length.
    std::copy(kTravelName.begin(), kTravelName.end(), name.begin());
    const auto end = std::to_chars(name.data() + kTravelName.size(), name.data() + name.size(), spawned_).ptr;
    mark->transition = game_.transitionManager.newTransition(
        mark->view, std::move(travel), std::string_view(name.data(), static_cast<std::size_t>(end - name.data())));
}

void RhythmBar::removeBarSingle(const std::shared_ptr<Mark>& mark) {
    fadeOut(mark, [](const Mark& faded) { faded.view->removeSelf(); });
}

void RhythmBar::removeBar(const std::shared_ptr<Mark>& mark) {
    fadeOut(mark, [](const Mark& faded) {
        if (faded.barStart) faded.barStart->removeSelf();
        if (faded.barEnd) faded.barEnd->removeSelf();
        faded.view->removeSelf();
    });
}

void RhythmBar::fadeOut(const std::shared_ptr<Mark>& mark, void (*takeOff)(const Mark&)) {
    // The miss is reported as the fade begins, while the mark stays in the list until the fade is
    // over and is still the front mark for a touch during those 200 ms.
    if (mark->rules->miss) mark->rules->miss();
    shell::TransitionParams fade;
    fade.time = kRhythm.fadeMs;
    fade.alpha = 0;
    std::weak_ptr<Mark> weak = mark;
    fade.onComplete = lifetime_.guard([this, weak, takeOff] {
        const std::shared_ptr<Mark> faded = weak.lock();
        if (!faded) return;
        // The list may hold the last other reference; the local shared pointer keeps the mark
        // alive for takeOff.
        drop(faded.get());
        takeOff(*faded);
    });
    mark->transition = game_.transitionManager.newTransition(mark->view, std::move(fade), "barClosure");
}

// Runs f once a flash has played.
template <class F>
void RhythmBar::whenEnded(const pf::SpritePtr& sprite, F f) const {
    if (!sprite) return;
    sprite->addSpriteListener(lifetime_.guard([f = std::move(f)](const pf::SpriteEvent& event) {
        if (event.phase == pf::SpritePhase::Ended) f();
    }));
}

void RhythmBar::tap(double time) {
    if (marks_.empty()) return;
    // A copy, not a reference into the list: drop erases that element while the mark is still in
    // use.
    const std::shared_ptr<Mark> mark = marks_.front();
    // Read before travelling is cleared, since positionAt then falls back to the view's x, which
    // is only as recent as the last drawn frame.
    const double x = positionAt(*mark, time);
    if (mark->transition) mark->transition->cancel();
    mark->travelling = false;
    const MarkRules& rules = *mark->rules;
    const double distance = std::abs(rules.values.tapTarget - x);
    const Grade grade = gradeOf(distance);
    // The flash goes into the mark group and not into the mark, so it plays on after the mark's
    // view is removed below.
    const pf::SpritePtr shown = flash(markGroup_, flashesOf(grade).round, x, kRhythm.roundY);
    // The listener belongs to the sprite, so it refers to it weakly to avoid a sprite that owns
    // itself.
    whenEnded(shown, [weak = std::weak_ptr<pf::Sprite>(shown)] {
        if (auto sprite = weak.lock()) sprite->removeSelf();
    });
    if (rules.send) rules.send(rules.values.worth.of(grade, distance));
    mark->view->removeSelf();
    drop(mark.get());
}

void RhythmBar::checkHit(bool press, double time) {
    if (marks_.empty()) return;
    const std::shared_ptr<Mark> mark = marks_.front();
    // This also makes the cast below valid, as only a long mark's view is a group.
    if (mark->kind != MarkKind::Long) return;
    auto group = std::static_pointer_cast<pf::Group>(mark->view);
    const MarkRules& rules = *mark->rules;
    const double x = positionAt(*mark, time);
    double distance = 0;
    if (press) {
        distance = std::abs(kRhythm.pressTarget - x);
        // A press leaves the mark travelling, and each further press is graded and sent again. At
        // x 148 the distance is 12, which is Orange.
        flash(group, flashesOf(gradeOf(distance)).start, 0, 0);
    } else {
        // Only the first release counts; the mark stays in the list until its flash has played, so
        // another finger's release can still arrive here.
        if (mark->released) return;
        mark->released = true;
        if (mark->transition) mark->transition->cancel();
        mark->transition.reset();
        mark->travelling = false;
        // Puts the view where the release was graded, which can differ from where the tween last
        // drew it.
        mark->view->x = x;
        distance = std::abs(kRhythm.releaseTarget - x);
        const pf::SpritePtr shown =
            flash(group, flashesOf(gradeOf(distance)).end, rules.values.endOffset, 0);
        whenEnded(shown, [this, weak = std::weak_ptr<Mark>(mark)] {
            const std::shared_ptr<Mark> done = weak.lock();
            if (!done) return;
            done->view->removeSelf();
            drop(done.get());
        });
    }
    if (rules.send) rules.send(rules.values.worth.of(gradeOf(distance), distance));
}

void RhythmBar::clear() {
    // Only the marks go; the grade list and the count of spawned marks are kept.
    for (const auto& mark : marks_) mark->view->removeSelf();
    marks_.clear();
}

void RhythmBar::setNextInterval(double value) { grades_.push_back(value); }

double RhythmBar::meanGrade() const {
    if (grades_.empty()) return 0;
    // Grades of 1, 0.5 and a missed 0 give 0.5. The 0.0 makes the sum a double; an int 0 would cut
    // off the fractions at each addition.
    return std::accumulate(grades_.begin(), grades_.end(), 0.0) / static_cast<double>(grades_.size());
}

double RhythmBar::positionAt(const Mark& mark, double time) {
    if (!mark.travelling || !mark.rules) return mark.view->x;
    const MarkValues& values = mark.rules->values;
    // From 360 to 30 in 3000 ms, a touch 1500 ms after the start gives p = 0.5 and x = 195.
    // Clamping keeps early or late times on the path, and a travel of no length counts as
    // finished.
    const double p = values.travelTime > 0 ? std::clamp((time - mark.travelStart) / values.travelTime, 0.0, 1.0) : 1.0;
    return values.startX + (values.endX - values.startX) * p;
}

void RhythmBar::drop(const Mark* mark) {
    const auto it = std::find_if(marks_.rbegin(), marks_.rend(), [mark](const auto& m) { return m.get() == mark; });
    // A reverse iterator's base is one element further on, so stepping once more before base()
    // yields the found mark itself. Erasing keeps the order of the rest.
    if (it != marks_.rend()) marks_.erase(std::next(it).base());
}

pf::SpritePtr RhythmBar::place(const pf::GroupPtr& group, const std::string& key, double x, double y) const {
    // The qualifier is needed: a plain place would find this member instead of the free function.
    return disciplines::place(game_, group, key, x, y);
}

pf::SpritePtr RhythmBar::flash(const pf::GroupPtr& group, const std::string& key, double x, double y) const {
    pf::SpritePtr sprite = place(group, key, x, y);
    if (sprite) sprite->play();
    return sprite;
}

}  // namespace disciplines
