/*
 * Runs the timer and transition registry on a headless platform's virtual clock and checks its
 * handles and lists. A typical test makes entries through `manager`, moves time with
 * `backend.advance`, then reads tick counts, `shouldRemove` and the two lists. The lists follow
 * different rules: a timer leaves its list when it ends or is cancelled, while an ended transition
 * stays listed until a cancel-all or until newer ended ones push it out. Several tests also watch
 * when a callback is destroyed, since what it captures must be released at the right moment.
 */
#include "shell/transitionManager.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/headless/headless.h"

namespace {

// A registry on a fresh headless platform.
struct Registry : ::testing::Test {
    // Must stay declared before `manager`, which is built from its platform. Members are destroyed
    // in reverse order, so the registry goes first and the platform outlives it.
    pf::HeadlessBackend backend;
    shell::TransitionManager manager{backend.platform()};
};

// Records, when destroyed, which callback it belonged to (a cancel drops the callback).
struct DropMarker {
    // There is no constructor, so `make_shared<DropMarker>(id, &dropped)` relies on C++20
    // initialising aggregates from parentheses. A copy would record its id a second time when
    // destroyed, which is why the tests share one marker through a `shared_ptr`.
    int id;
    // Not owned. The vector has to outlive the marker, so a test must have its callbacks dropped
    // before its local vector goes out of scope.
    std::vector<int>* dropped;
    ~DropMarker() { dropped->push_back(id); }
};

TEST_F(Registry, ATimerTicksItsCountAndIsThenMarkedRemoved) {
    for (int count : {1, 3}) {
        int ticks = 0;
        shell::TimerPtr timer = manager.newTimer(100, [&ticks](const pf::TimerEvent&) { ++ticks; }, count, "lesTimer");
        // 1000 ms has room for ten ticks of 100 ms, so stopping at 1 or 3 comes from the count and
        // not from the clock running out.
        backend.advance(1000);
        EXPECT_EQ(ticks, count);
        EXPECT_EQ(timer->counter, count);
        EXPECT_TRUE(timer->shouldRemove);
        EXPECT_FALSE(timer->callback);
        EXPECT_FALSE(timer->isInfinite);
        EXPECT_EQ(timer->name, "lesTimer");
    }
    EXPECT_TRUE(manager.timers().empty()) << "finished handles leave the list at once";
}

TEST_F(Registry, EveryTickCarriesTheTimersNameAndUserData) {
    std::vector<std::string> seen;
    // The returned handle is thrown away, and the timer still ticks because the registry keeps it
    // alive.
    manager.newTimer(
        100,
        [&seen](const shell::TimerEvent& e) {
            // `count` already includes the current tick, so the first event reads 1. The cast
            // needs the exact stored type: 42 goes in as an `int`, and `any_cast` to another type
            // would throw.
            seen.push_back(e.name + " " + std::to_string(e.count) + " " + std::to_string(std::any_cast<int>(e.userData)));
        },
        2, "countdownTimer", 42);
    // Starts as true so that the final check also proves the callback ran: only a tick without
    // user data can turn it false.
    bool plainHasData = true;
    manager.newTimer(100, [&plainHasData](const shell::TimerEvent& e) { plainHasData = e.userData.has_value(); });
    backend.advance(1000);
    EXPECT_EQ(seen, (std::vector<std::string>{"countdownTimer 1 42", "countdownTimer 2 42"}));
    EXPECT_FALSE(plainHasData);
}

TEST_F(Registry, AnEndlessTimerTicksUntilItIsCancelled) {
    int ticks = 0;
    // A count of 0 means endless, not "no ticks".
    shell::TimerPtr timer = manager.newTimer(100, [&ticks](const pf::TimerEvent&) { ++ticks; }, 0);
    EXPECT_TRUE(timer->isInfinite);
    // Ticks fall at 100, 200 and so on up to 1000, and the one due exactly at the end of the step
    // is included, which makes 10.
    backend.advance(1000);
    EXPECT_EQ(ticks, 10);
    EXPECT_FALSE(timer->shouldRemove);
    timer->cancel();
    backend.advance(1000);
    EXPECT_EQ(ticks, 10);
    EXPECT_TRUE(timer->shouldRemove);
}

TEST_F(Registry, ATimerCancelledInItsOwnCallbackNeverTicksAgain) {
    int ticks = 0;
    // Declared ahead of the assignment so that the callback can capture it by reference. The
    // handle is set by the time the clock first moves and the callback reads it.
    shell::TimerPtr timer;
    timer = manager.newTimer(
        50,
        [&ticks, &timer](const pf::TimerEvent&) {
            ++ticks;
            timer->cancel();
        },
        0);
    // Enough time for 20 ticks of 50 ms, so a total of 1 shows that the cancel took effect from
    // inside the callback.
    backend.advance(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(timer->shouldRemove);
}

TEST_F(Registry, AHandleIsSafeToCancelAnyNumberOfTimes) {
    int ticks = 0;
    shell::TimerPtr timer = manager.newTimer(100, [&ticks](const pf::TimerEvent&) { ++ticks; }, 0);
    shell::TransitionPtr tween = manager.newTransition(pf::Rect::create(10, 10), {100, 0.0, {}, {}, {}});
    // Repeats the cancel on handles that are already cancelled; the calls after the two
    // cancel-alls then do the same on handles that are no longer listed.
    for (int i = 0; i < 3; ++i) {
        timer->cancel();
        tween->cancel();
    }
    manager.cancelAllTimers();
    manager.cancelAllTransitions();
    timer->cancel();
    tween->cancel();
    backend.advance(500);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(timer->shouldRemove);
    EXPECT_TRUE(tween->shouldRemove);
}

TEST_F(Registry, ATimerWithoutACallbackDoesNothingAndEndsWhenItFires) {
    // Although a count of 0 asks for an endless timer, one with no callback ends at its first
    // firing, at 100 ms, and that firing isn't counted.
    shell::TimerPtr timer = manager.newTimer(100, nullptr, 0);
    backend.advance(150);
    EXPECT_TRUE(timer->shouldRemove);
    EXPECT_EQ(timer->counter, 0);
}

TEST_F(Registry, CancelAllCancelsNewestFirstAndEmptiesTheList) {
    std::vector<int> dropped;
    int ticks = 0;
    // This timer has already ended before the cancel-all, so the checks at the end can show that
    // its tick count and `counter` are left alone.
    shell::TimerPtr finished = manager.newTimer(10, [&ticks](const pf::TimerEvent&) { ++ticks; }, 1);
    backend.advance(100);
    ASSERT_TRUE(finished->shouldRemove);
    for (int id = 1; id <= 3; ++id) {
        // The local pointer dies at the end of each pass, leaving the callback as the marker's
        // only owner. The order of ids in `dropped` is therefore the order in which the callbacks
        // were released. The 10000 ms interval keeps these timers from ticking first.
        auto marker = std::make_shared<DropMarker>(id, &dropped);
        manager.newTimer(10000, [marker](const pf::TimerEvent&) {}, 0);
    }
    manager.cancelAllTimers();
    EXPECT_EQ(dropped, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(manager.timers().empty());
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(finished->counter, 1);
}

TEST_F(Registry, ATweenCancelledHalfWayStaysThereAndNeverCompletes) {
    auto box = pf::Rect::create(10, 10);
    bool completed = false;
    shell::TransitionParams params;
    params.time = 300;
    params.x = 300;
    params.alpha = 0;
    params.onComplete = [&completed] { completed = true; };
    shell::TransitionPtr tween = manager.newTransition(box, std::move(params), "endScreenTransition");
    backend.advance(150);
    manager.cancelAllTransitions();
    const double x = box->x;
    // Halfway through, a linear move would stand at 150. The wide window leaves room for the
    // clock's step size.
    EXPECT_GT(x, 100);
    EXPECT_LT(x, 200);
    // Both properties must share the same progress: x runs from 0 to 300 while alpha runs from 1
    // to 0, so x = 150 goes with alpha 0.5.
    EXPECT_NEAR(box->alpha, 1 - x / 300, 1e-9);
    backend.advance(1000);
    // Compared exactly, because a cancelled transition must not touch the object again, not even
    // to settle it on its target.
    EXPECT_EQ(box->x, x);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween->shouldRemove);
    EXPECT_TRUE(manager.transitions().empty());
}

TEST_F(Registry, ACompletedTweenCallsItsCompletionOnceAndIsMarkedRemoved) {
    auto box = pf::Rect::create(10, 10);
    int completions = 0;
    shell::TransitionParams params;
    params.time = 100;
    params.y = 50;
    params.onComplete = [&completions] { ++completions; };
    shell::TransitionPtr tween = manager.newTransition(box, std::move(params));
    backend.advance(500);
    EXPECT_EQ(box->y, 50);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween->shouldRemove);
    // Unlike a finished timer, a completed transition is still listed, so the cancel-all below
    // meets it and must not run its completion again.
    EXPECT_EQ(manager.transitions().size(), 1u);
    manager.cancelAllTransitions();
    EXPECT_EQ(completions, 1);
}

TEST_F(Registry, ACompletionMayCancelEverythingAndStartAgain) {
    auto box = pf::Rect::create(10, 10);
    int later = 0;
    shell::TransitionParams params;
    params.time = 50;
    params.x = 10;
    // Empties both lists while the registry is still in the middle of ending this very transition,
    // then adds a timer. The registry's own pass must survive its lists changing under it.
    params.onComplete = [this, &later] {
        manager.cancelAllTimers();
        manager.cancelAllTransitions();
        manager.newTimer(10, [&later](const pf::TimerEvent&) { ++later; }, 1);
    };
    manager.newTransition(box, std::move(params));
    // This step has to end after the completion has run but before the new 10 ms timer ticks.
    // Changing the 50, 10 or 70 can break the two size checks.
    backend.advance(70);
    EXPECT_EQ(manager.transitions().size(), 0u);
    EXPECT_EQ(manager.timers().size(), 1u);
    backend.advance(300);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(manager.timers().empty());
}

TEST_F(Registry, OnlyLiveTimersStayListedInTheOrderTheyWereMade) {
    int endlessTicks = 0;
    shell::TimerPtr once = manager.newTimer(100, [](const pf::TimerEvent&) {}, 1);
    shell::TimerPtr endless = manager.newTimer(100, [&endlessTicks](const pf::TimerEvent&) { ++endlessTicks; }, 0);
    shell::TimerPtr later = manager.newTimer(1000, [](const pf::TimerEvent&) {}, 1);
    shell::TimerPtr selfCancelling;
    selfCancelling = manager.newTimer(50, [&selfCancelling](const pf::TimerEvent&) { selfCancelling->cancel(); }, 0);
    shell::TimerPtr cancelled = manager.newTimer(100, [](const pf::TimerEvent&) {}, 1);
    cancelled->cancel();
    // No time has passed yet, so the missing `cancelled` shows that a cancel removes the entry
    // directly and does not wait for the next tick.
    EXPECT_EQ(manager.timers(), (std::vector<shell::TimerPtr>{once, endless, later, selfCancelling}));

    // By 200 ms `once` has ended at 100 and `selfCancelling` at 50, while `later` is not due until
    // 1000.
    backend.advance(200);
    EXPECT_EQ(manager.timers(), (std::vector<shell::TimerPtr>{endless, later}));
    EXPECT_TRUE(once->shouldRemove);
    EXPECT_TRUE(selfCancelling->shouldRemove);

    manager.cancelAllTimers();
    const int ticks = endlessTicks;
    backend.advance(2000);
    EXPECT_EQ(endlessTicks, ticks);
    EXPECT_TRUE(manager.timers().empty());
}

// A finished or cancelled transition stays listed until a cancel-all, but no longer holds its completion
// and what that keeps alive.
TEST_F(Registry, AnEndedTransitionLetsGoOfItsCompletion) {
    auto box = pf::Rect::create(10, 10);
    auto kept = std::make_shared<int>(0);
    std::weak_ptr<int> watch = kept;
    shell::TransitionPtr done = manager.newTransition(box, {50, 0.0, {}, {}, [kept] { ++*kept; }});
    shell::TransitionPtr stopped = manager.newTransition(box, {5000, {}, 10.0, {}, [kept] { ++*kept; }});
    backend.advance(100);
    stopped->cancel();
    EXPECT_EQ(*kept, 1);
    // Gives up the test's own reference. From here only the two stored completions could keep the
    // value alive, so an expired `watch` proves that both were released, the one that ran and the
    // one that was cancelled.
    kept.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(manager.transitions(), (std::vector<shell::TransitionPtr>{done, stopped}));
    // Only the completion is let go; the other parameters stay readable on an ended transition.
    EXPECT_EQ(done->params.time, 50);
}

// A transition keeps the name it was given whole, short or long, and the name stays its own when the
// caller's text is gone.
TEST_F(Registry, ATransitionKeepsItsNameWhole) {
    auto box = pf::Rect::create(10, 10);
    for (const std::string& name : {std::string(), std::string("barTransition123"), std::string(32, 'n'),
                                   std::string(33, 'o'), std::string("a name far longer than any the game gives")}) {
        std::string given = name;
        shell::TransitionPtr tween = manager.newTransition(box, {10, 0.5, {}, {}, {}}, given);
        // Overwrites the caller's text in place at the same length. A handle that merely pointed
        // into it would now show question marks.
        given.assign(name.size(), '?');
        EXPECT_EQ(tween->name, name);
        backend.advance(100);
        EXPECT_EQ(tween->name, name) << "and after it ended";
    }
}

// Ended transitions pile up only so far between cancel-alls: the list keeps the newest ended ones and every
// live one, in order, and a cancel-all still stops the live ones.
TEST_F(Registry, EndedTransitionsAreKeptOnlyUpToABound) {
    auto box = pf::Rect::create(10, 10);
    int completions = 0;
    // Lasts 1000000 ms while the loop below uses only 1000 × 100 = 100000 ms, so this one is still
    // running when the list is checked.
    shell::TransitionPtr live = manager.newTransition(box, {1000000, 0.5, {}, {}, [&completions] { ++completions; }});
    shell::TransitionPtr newest;
    for (int n = 0; n < 1000; ++n) {
        // The third value is the x target. It rises with each pass and so serves as a serial
        // number for the order check below.
        newest = manager.newTransition(box, {10, {}, static_cast<double>(n), {}, {}}, "step");
        backend.advance(100);
        ASSERT_TRUE(newest->shouldRemove);
        // Ended entries may reach twice the kept number before they are trimmed; the extra 1 is
        // the live transition.
        ASSERT_LE(manager.transitions().size(), 2 * shell::kKeptEndedTransitions + 1) << n;
    }
    const auto& listed = manager.transitions();
    ASSERT_GE(listed.size(), shell::kKeptEndedTransitions + 1);
    EXPECT_EQ(listed.front(), live) << "the live transition stays listed, first";
    EXPECT_EQ(listed.back(), newest);
    // Index 0 is the live transition and index 1 the oldest ended one, so the first pair of ended
    // entries to compare is 1 and 2.
    for (std::size_t i = 2; i < listed.size(); ++i) {
        EXPECT_LT(listed[i - 1]->params.x.value_or(-1), listed[i]->params.x.value_or(-1)) << "ended ones stay in order";
    }
    manager.cancelAllTransitions();
    EXPECT_TRUE(manager.transitions().empty());
    EXPECT_TRUE(live->shouldRemove);
    backend.advance(2000000);
    EXPECT_EQ(completions, 0);
}

// A callback that cancels its own timer runs to its end with everything it holds, and is let go after it.
TEST_F(Registry, ACallbackThatCancelsItsOwnTimerKeepsWhatItHoldsUntilItReturns) {
    std::vector<int> dropped;
    std::vector<int> seen;
    shell::TimerPtr timer;
    {
        // Scoped to this block so that the callback alone owns the marker once the timer is made.
        auto marker = std::make_shared<DropMarker>(7, &dropped);
        timer = manager.newTimer(
            50,
            [marker, &timer, &seen](const pf::TimerEvent&) {
                timer->cancel();
                // Drops the test's handle as well, right after the cancel took the timer out of
                // the registry. The next line still reads a capture, so the callback must be kept
                // alive until it returns.
                timer.reset();
                seen.push_back(marker->id);
            },
            0);
    }
    backend.advance(200);
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_EQ(dropped, std::vector<int>{7});
    EXPECT_TRUE(manager.timers().empty());
}

// Callbacks of every size tick, keep their captures apart and drop them once; re-arming one timer again
// and again (as every tap does) leaves one listed handle.
TEST_F(Registry, CallbacksSmallAndLargeTickAndAreDroppedOnce) {
    std::vector<int> dropped;
    // Captured by value to make the closure large: 64 ints on top of the pointer, against a few
    // pointers' worth in the small one.
    std::array<int, 64> table{};
    table[63] = 5;
    int sum = 0;
    auto small = std::make_shared<DropMarker>(1, &dropped);
    auto large = std::make_shared<DropMarker>(2, &dropped);
    manager.newTimer(100, [small, &sum](const pf::TimerEvent&) { sum += small->id; }, 2);
    manager.newTimer(100, [large, table, &sum](const pf::TimerEvent&) { sum += large->id * table[63]; }, 2);
    small.reset();
    large.reset();
    backend.advance(250);
    // Each tick adds 1 from the small callback and 2 × 5 = 10 from the large one; two ticks of
    // both give 22.
    EXPECT_EQ(sum, 2 * (1 + 2 * 5));
    EXPECT_EQ(dropped, (std::vector<int>{1, 2}));

    shell::TimerPtr idle;
    int idleTicks = 0;
    // Each pass re-arms a 300 ms timer after only 100 ms, so none gets to tick until the loop
    // stops and the last one is left to run.
    for (int tap = 0; tap < 50; ++tap) {
        if (idle) idle->cancel();
        idle = manager.newTimer(300, [&idleTicks](const pf::TimerEvent&) { ++idleTicks; }, 1, "zeroIntervalTimerRight");
        backend.advance(100);
    }
    EXPECT_EQ(idleTicks, 0);
    EXPECT_EQ(manager.timers(), std::vector<shell::TimerPtr>{idle});
    EXPECT_EQ(idle->name, "zeroIntervalTimerRight");
    backend.advance(300);
    EXPECT_EQ(idleTicks, 1);
}

// The timers of a registry that is gone tick no more, even where their handles are still held.
TEST(RegistryLifetime, TheTimersOfARegistryThatIsGoneNeverTick) {
    pf::HeadlessBackend backend;
    int ticks = 0;
    shell::TimerPtr kept;
    {
        shell::TransitionManager manager(backend.platform());
        kept = manager.newTimer(100, [&ticks](const pf::TimerEvent&) { ++ticks; }, 0, "angleTimer");
        backend.advance(150);
    }
    backend.advance(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(kept->name, "angleTimer");
    // A handle must still accept a cancel when the registry that made it no longer exists.
    kept->cancel();
    EXPECT_TRUE(kept->shouldRemove);
}

// Timers cancelled in any order leave the list at once; those left stay listed oldest first, also once the
// holes the cancelled ones left are closed, and cancelling all of them still empties the list.
TEST_F(Registry, ManyTimersCancelledInAnyOrderLeaveTheRestInOrder) {
    constexpr int kTimers = 400;
    std::vector<shell::TimerPtr> timers;
    for (int i = 0; i < kTimers; ++i) timers.push_back(manager.newTimer(10000, nullptr, 1, std::to_string(i)));
    // Cancels from the newest down and spares the multiples of 3, leaving gaps throughout the
    // list. Timer 0 goes separately afterwards, so there is a gap at the very front too and the
    // survivors start at 3.
    for (int i = kTimers - 1; i >= 0; --i) {
        if (i % 3 != 0) timers[static_cast<std::size_t>(i)]->cancel();
    }
    timers[0]->cancel();
    std::vector<std::string> names;
    for (const auto& timer : manager.timers()) names.emplace_back(timer->name);
    std::vector<std::string> expected;
    for (int i = 3; i < kTimers; i += 3) expected.push_back(std::to_string(i));
    EXPECT_EQ(names, expected);

    // A timer added after so many removals must still land at the back, not in one of the gaps.
    shell::TimerPtr later = manager.newTimer(10000, nullptr, 1, "later");
    ASSERT_FALSE(manager.timers().empty());
    EXPECT_EQ(manager.timers().back(), later);
    manager.cancelAllTimers();
    EXPECT_TRUE(manager.timers().empty());
    EXPECT_TRUE(timers[3]->shouldRemove);
    EXPECT_TRUE(later->shouldRemove);
}

}  // namespace
