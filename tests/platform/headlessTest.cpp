// The headless backend: its clock, injected touches, touch scripts, documents folder and recorded audio.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"

namespace {

using pf::HeadlessBackend;

// A scene in miniature runs: a timer ticks, a tween completes, a sprite plays and a tap lands.
TEST(HeadlessSmoke, SceneInMiniatureRuns) {
    HeadlessBackend backend;
    pf::Platform& platform = backend.platform();
    int ticks = 0;
    platform.addTimer(100, [&](const pf::TimerEvent&) { ++ticks; }, 3);
    auto box = platform.newRect(40, 40);
    box->x = 100;
    box->y = 100;
    platform.stage().insert(box);
    bool tweened = false;
    platform.addTween(box, pf::TweenTarget{.time = 200, .x = 200.0, .alpha = 0.5}, [&] { tweened = true; });
    auto sheet = platform.newImageSheet("sheet.png", std::vector<pf::Frame>(4, pf::Frame{"f", {}, {}, {10, 20}}));
    auto sprite = platform.newSprite(sheet, pf::Sequence{"s", 1, 4, 132.0, 1});
    platform.stage().insert(sprite);
    std::vector<std::string> spriteEvents;
    sprite->addSpriteListener([&](const pf::SpriteEvent& e) { spriteEvents.push_back(pf::phaseName(e.phase)); });
    sprite->play();
    int touches = 0;
    box->addTouchListener([&](pf::TouchEvent&) { return ++touches > 0; });
    backend.tap(50, 120, 100);

    backend.advance(1000);

    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(tweened);
    EXPECT_DOUBLE_EQ(box->x, 200);
    EXPECT_DOUBLE_EQ(box->alpha, 0.5);
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(spriteEvents, (std::vector<std::string>{"began", "next", "next", "next", "ended"}));
    EXPECT_EQ(backend.nextFrame(), 31);
    EXPECT_DOUBLE_EQ(backend.time(), 1000);
    EXPECT_TRUE(platform.storage().write("a.dat", "1"));
    EXPECT_EQ(platform.storage().read("a.dat").content, "1");
}

}  // namespace

namespace {

using pf::TouchPhase;

// Frame k's time stamp is k * 1000 / 30, computed from k.
TEST(HeadlessClock, FrameTimesAreComputed) {
    EXPECT_EQ(HeadlessBackend::frameTime(0), 0.0);
    EXPECT_EQ(HeadlessBackend::frameTime(3), 100.0);
    EXPECT_EQ(HeadlessBackend::frameTime(30), 1000.0);
    EXPECT_EQ(HeadlessBackend::frameTime(300000), 10000000.0);
    HeadlessBackend backend;
    backend.frames(90001);
    EXPECT_EQ(backend.time(), 3000000.0);
    EXPECT_EQ(backend.nextFrame(), 90001);
}

// How many frames advance() and runUntil() run.
TEST(HeadlessClock, AdvanceAndRunUntil) {
    struct Case {
        const char* name;
        int before;      // frames run first
        bool untilTime;  // runUntil (true) or advance (false)
        double ms;
        int next;        // next frame afterwards
    };
    const Case cases[] = {
        {"advance 0 from the start runs frame 0", 0, false, 0, 1},
        {"advance 100 from the start", 0, false, 100, 4},
        {"advance 100 after frame 0", 1, false, 100, 4},
        {"advance 1000 after three frames", 3, false, 1000, 33},
        {"advance less than a frame", 1, false, 20, 1},
        {"run until 99.9", 0, true, 99.9, 3},
        {"run until 100", 0, true, 100, 4},
        {"run until the past", 10, true, 50, 10},
    };
    for (const Case& c : cases) {
        HeadlessBackend backend;
        backend.frames(c.before);
        if (c.untilTime) {
            backend.runUntil(c.ms);
        } else {
            backend.advance(c.ms);
        }
        EXPECT_EQ(backend.nextFrame(), c.next) << c.name;
    }
}

// Each injected touch is delivered once, in the first frame at or after its time, with its own time stamp.
TEST(HeadlessClock, TouchesDeliveredOnceAtExactTimes) {
    HeadlessBackend backend;
    struct Delivered {
        int frame;
        double time;
        TouchPhase phase;
    };
    std::vector<Delivered> seen;
    backend.platform().addRuntimeTouchListener([&](pf::TouchEvent& e) {
        seen.push_back(Delivered{backend.nextFrame() - 1, e.time, e.phase});
        return true;
    });
    const double onFrame5 = HeadlessBackend::frameTime(5);
    backend.touch(onFrame5, TouchPhase::Began, 1, 1);
    backend.touch(onFrame5 + 0.001, TouchPhase::Moved, 1, 1);
    backend.touch(150, TouchPhase::Moved, 1, 1);
    backend.touch(140, TouchPhase::Ended, 1, 1);
    backend.tap(1000, 2, 2, 1, 50);
    backend.frames(60);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].frame, 5);  // 140 and 150 ms come before 166.7 ms, and are delivered in time order
    EXPECT_EQ(seen[0].time, 140);
    EXPECT_EQ(seen[0].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[1].frame, 5);
    EXPECT_EQ(seen[1].time, 150);
    EXPECT_EQ(seen[2].frame, 5);
    EXPECT_EQ(seen[2].time, onFrame5);
    EXPECT_EQ(seen[3].frame, 6);
    EXPECT_EQ(seen[3].time, onFrame5 + 0.001);
    EXPECT_EQ(seen[4].frame, 30);
    EXPECT_EQ(seen[4].phase, TouchPhase::Began);
    EXPECT_EQ(seen[5].frame, 32);
    EXPECT_EQ(seen[5].time, 1050);
    EXPECT_EQ(seen[5].phase, TouchPhase::Ended);
}

// A touch injected for a time already past comes in the next frame; equal times keep their order.
TEST(HeadlessClock, LateAndSimultaneousTouches) {
    HeadlessBackend backend;
    std::vector<int> ids;
    std::vector<int> frames;
    backend.platform().addRuntimeTouchListener([&](pf::TouchEvent& e) {
        ids.push_back(e.id);
        frames.push_back(backend.nextFrame() - 1);
        return true;
    });
    backend.frames(10);
    backend.touch(0, TouchPhase::Began, 1, 1, 7);
    backend.tap(backend.time(), 5, 5, 1);
    backend.tap(backend.time(), 6, 6, 2);
    backend.frames(1);
    EXPECT_EQ(ids, (std::vector<int>{7, 1, 1, 2, 2}));
    EXPECT_EQ(frames, (std::vector<int>{10, 10, 10, 10, 10}));
}

// Thousands of touches, some far ahead: each comes once in its frame, in time order, touches of one time in
// the order they were injected (a script's after those injected before it), a late one in the next frame,
// also after the delivered ones in front have been dropped.
TEST(HeadlessClock, LongQueueDeliversInOrderAfterDroppingTheDelivered) {
    HeadlessBackend backend;
    struct Delivered {
        int frame;
        int id;
    };
    std::vector<Delivered> seen;
    backend.platform().addRuntimeTouchListener([&](pf::TouchEvent& e) {
        seen.push_back(Delivered{backend.nextFrame() - 1, e.id});
        return true;
    });
    constexpr int kFrames = 3000;
    for (int k = 0; k < kFrames; ++k) backend.touch(HeadlessBackend::frameTime(k), TouchPhase::Moved, 1, 1, k);
    for (int k = 0; k < 500; ++k) backend.touch(1e9, TouchPhase::Moved, 1, 1, -1);
    backend.frames(2000);
    const double at2400 = HeadlessBackend::frameTime(2400);  // 80000 ms, as the script line says
    backend.touch(at2400, TouchPhase::Began, 1, 1, 100000);
    backend.touch(0, TouchPhase::Ended, 1, 1, 100001);
    ASSERT_TRUE(backend.loadTouchScript("80000 cancelled 1 1 100002\n"));
    backend.frames(kFrames - 2000);

    std::vector<std::pair<int, int>> expected;
    for (int k = 0; k < kFrames; ++k) {
        if (k == 2000) expected.emplace_back(2000, 100001);
        expected.emplace_back(k, k);
        if (k == 2400) {
            expected.emplace_back(2400, 100000);
            expected.emplace_back(2400, 100002);
        }
    }
    std::vector<std::pair<int, int>> got;
    for (const Delivered& d : seen) got.emplace_back(d.frame, d.id);
    EXPECT_EQ(got, expected);
}

// A touch script replays its lines; comments, blank lines and a missing id are fine.
TEST(HeadlessTouchScript, Replays) {
    HeadlessBackend backend;
    std::vector<pf::TouchEvent> seen;
    backend.platform().addRuntimeTouchListener([&](pf::TouchEvent& e) {
        seen.push_back(e);
        return true;
    });
    const std::string script =
        "# start tap\n"
        "\n"
        "1000 began 120 200\r\n"
        "  1033.5 ended 120 200 # lifted\n"
        "1100 moved 300.5 10 2\n"
        "1200 cancelled 300 10 2\n";
    std::string error;
    ASSERT_TRUE(backend.loadTouchScript(script, &error)) << error;
    backend.advance(2000);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].time, 1000);
    EXPECT_EQ(seen[0].x, 120);
    EXPECT_EQ(seen[1].time, 1033.5);
    EXPECT_EQ(seen[2].x, 300.5);
    EXPECT_EQ(seen[2].id, 2);
    EXPECT_EQ(seen[3].phase, TouchPhase::Cancelled);
}

// A bad line refuses the whole script, with a message naming the line.
TEST(HeadlessTouchScript, BadLinesRefused) {
    struct Case {
        const char* line;
        const char* mentions;
    };
    const Case cases[] = {
        {"100 tap 1 2", "unknown phase \"tap\" (a phase is began, moved, ended or cancelled)"},
        {"soon began 1 2", "bad time"},
        {"-5 began 1 2", "bad time"},
        {"100 began 1", "expected"},
        {"100 began 1 2 3 4", "expected"},
        {"100 began x 2", "bad x"},
        {"100 began 1 2y", "bad y"},
        {"100 began 1 2 1.5", "bad id"},
        {"inf began 1 2", "bad time"},
    };
    for (const Case& c : cases) {
        HeadlessBackend backend;
        int delivered = 0;
        backend.platform().addRuntimeTouchListener([&](pf::TouchEvent&) { return ++delivered > 0; });
        std::string error;
        const std::string script = std::string("# header\n10 began 1 1\n") + c.line + "\n";
        EXPECT_FALSE(backend.loadTouchScript(script, &error)) << c.line;
        EXPECT_NE(error.find("line 3"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_FALSE(backend.loadTouchScript(script)) << c.line;
        backend.advance(1000);
        EXPECT_EQ(delivered, 0) << c.line;
    }
    std::vector<pf::ScriptedTouch> kept{pf::ScriptedTouch{}};
    EXPECT_FALSE(pf::parseTouchScript("1 began 1", kept));
    EXPECT_EQ(kept.size(), 1u);
}

// Lines out of time order come out in time order, lines of one time in file order; a long reversed
// script is sorted once, not line by line.
TEST(HeadlessTouchScript, LinesComeOutInTimeOrder) {
    std::vector<pf::ScriptedTouch> touches;
    ASSERT_TRUE(pf::parseTouchScript("300 ended 1 1\n100 began 1 1 1\n200 moved 2 2\n100 began 5 5 2\n", touches));
    ASSERT_EQ(touches.size(), 4u);
    EXPECT_EQ(touches[0].id, 1);
    EXPECT_EQ(touches[1].id, 2);
    EXPECT_EQ(touches[2].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[3].phase, TouchPhase::Ended);

    std::string reversed;
    for (int t = 200000; t > 0; --t) reversed += std::to_string(t) + " moved 1 2\n";
    ASSERT_TRUE(pf::parseTouchScript(reversed, touches));
    ASSERT_EQ(touches.size(), 200000u);
    EXPECT_TRUE(std::is_sorted(touches.begin(), touches.end(),
                               [](const pf::ScriptedTouch& a, const pf::ScriptedTouch& b) { return a.time < b.time; }));
}

// A bad line is quoted short and escaped: a line of megabytes or one with terminal controls makes a
// message of one short line.
TEST(HeadlessTouchScript, BadLinesAreQuotedShortAndEscaped) {
    const std::string lines[] = {"100 began 1 " + std::string(5 << 20, 'y'), std::string(5 << 20, '7'),
                                 "100 \x1b[2Jbegan 1 2"};
    for (const std::string& line : lines) {
        std::vector<pf::ScriptedTouch> touches;
        std::string error;
        EXPECT_FALSE(pf::parseTouchScript(line + "\n", touches, &error));
        EXPECT_LT(error.size(), 500u);
        EXPECT_EQ(error.find_first_of("\n\x1b"), std::string::npos) << error;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

// A fresh folder holding the files of one test, removed afterwards.
struct ScriptFolder : ::testing::Test {
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvella-script-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    // Writes a file of the folder and returns its path.
    std::filesystem::path file(const std::string& name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        return folder / name;
    }
    std::filesystem::path folder;
};

// A script file is read line by line, across the reads of its blocks, with or without a last line break.
TEST_F(ScriptFolder, ReadsAScriptFileLineByLine) {
    std::string script = "# many touches\n";
    for (int t = 20000; t > 0; --t) script += std::to_string(t) + " moved 10.5 20\r\n";
    script += "0 began 1 2 7";
    std::vector<pf::ScriptedTouch> touches;
    std::string error;
    ASSERT_TRUE(pf::readTouchScript(file("script.txt", script), touches, error)) << error;
    ASSERT_EQ(touches.size(), 20001u);
    EXPECT_EQ(touches[0].id, 7);
    EXPECT_EQ(touches[1].time, 1);
    EXPECT_EQ(touches[1].x, 10.5);
    EXPECT_EQ(touches.back().time, 20000);

    ASSERT_TRUE(pf::readTouchScript(file("empty.txt", ""), touches, error)) << error;
    EXPECT_TRUE(touches.empty());
}

// Only a regular file within the size cap is a script: every other file is refused with one line at once
// (a FIFO without a writer too), leaving the touches as they were.
TEST_F(ScriptFolder, RefusesWhatIsNoScriptFile) {
    std::filesystem::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    const auto tooLarge = file("too-large.txt", "0 began 1 1\n");
    std::filesystem::resize_file(tooLarge, pf::kMaxTouchScriptBytes + 1);  // sparse
    const auto badLine = file("bad.txt", "0 began 1 1\n10 wiggled 1 1\n");
    struct Case {
        std::filesystem::path file;
        const char* mentions;
    };
    const Case cases[] = {
        {folder / "none.txt", "No such file"},
        {folder / "folder", "not a regular file"},
        {folder / "fifo", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {tooLarge, "larger than"},
        {"/proc/self/mem", "error"},
        {badLine, "line 2"},
    };
    for (const Case& c : cases) {
        std::vector<pf::ScriptedTouch> touches{pf::ScriptedTouch{}};
        std::string error;
        EXPECT_FALSE(pf::readTouchScript(c.file, touches, error)) << c.file;
        EXPECT_EQ(touches.size(), 1u) << c.file;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Without a documents folder a fresh temporary one is used and removed afterwards; a given one stays.
TEST(HeadlessDocuments, TemporaryOrGiven) {
    std::filesystem::path temporary;
    {
        HeadlessBackend backend;
        temporary = backend.platform().storage().folder();
        EXPECT_TRUE(std::filesystem::is_directory(temporary));
        EXPECT_TRUE(std::filesystem::is_empty(temporary));
        EXPECT_TRUE(backend.platform().storage().write("savegame.dat", "0"));
        HeadlessBackend other;
        EXPECT_NE(other.platform().storage().folder(), temporary);
    }
    EXPECT_FALSE(std::filesystem::exists(temporary));

    const auto given = std::filesystem::temp_directory_path() / ("quorvella-given-" + std::to_string(::getpid()));
    {
        HeadlessBackend backend(pf::HeadlessOptions{.documents = given, .seed = 5, .screenWidth = 960,
                                                    .screenHeight = 640, .platformName = "Android"});
        EXPECT_TRUE(backend.platform().storage().write("music.dat", "0"));
        EXPECT_EQ(backend.platform().screen().pixelWidth, 960);
        EXPECT_DOUBLE_EQ(backend.platform().screen().xContentScale, 0.5);
        EXPECT_EQ(backend.platform().device().platformName(), "Android");
        pf::Random same(5);
        EXPECT_EQ(backend.platform().random().range(1, 1000000), same.range(1, 1000000));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(given / "music.dat"));
    std::filesystem::remove_all(given);
}

// Simulated channels: a sound is busy for its length per pass, an endless one until stopped.
TEST(HeadlessAudio, ChannelsBusyAndFree) {
    HeadlessBackend backend;
    pf::HeadlessAudio& audio = backend.audio();
    audio.soundLengthMs = 500;
    const auto ready = audio.loadSound("SFX - Voice - Ready.wav");
    const auto crowd = audio.loadSound("SFX - Crowd - Normal.wav");
    const auto title = audio.loadStream("Title Screen.mp3");
    EXPECT_NE(ready, 0);
    EXPECT_NE(ready, crowd);
    backend.frames(1);
    audio.play(title, 1, -1);
    audio.play(ready, audio.findFreeChannel(2), 0);
    audio.play(crowd, audio.findFreeChannel(2), -1);
    EXPECT_EQ(audio.playing(1), "Title Screen.mp3");
    EXPECT_EQ(audio.playing(2), "SFX - Voice - Ready.wav");
    EXPECT_EQ(audio.playing(3), "SFX - Crowd - Normal.wav");
    EXPECT_EQ(audio.findFreeChannel(2), 4);
    backend.advance(500);
    EXPECT_FALSE(audio.isChannelActive(2));
    EXPECT_EQ(audio.findFreeChannel(2), 2);
    EXPECT_TRUE(audio.isChannelActive(3));
    audio.play(ready, 2, 2);  // three passes
    backend.advance(1400);
    EXPECT_TRUE(audio.isChannelActive(2));
    backend.advance(100);
    EXPECT_FALSE(audio.isChannelActive(2));
    audio.stop(1);
    EXPECT_FALSE(audio.isChannelActive(1));
    EXPECT_TRUE(audio.isChannelActive(3));
    audio.stop(0);
    EXPECT_FALSE(audio.isChannelActive(3));
    EXPECT_EQ(audio.playing(3), "");
}

// Every call is recorded with its frame time; bad channels and handles play nothing.
// A call's file reads as the sound's name however many sounds are loaded after it, and a call without a
// known sound reads as no file.
TEST(HeadlessAudio, ACallsFileStaysReadableAsMoreSoundsLoad) {
    HeadlessBackend backend;
    pf::HeadlessAudio& audio = backend.audio();
    const auto first = audio.loadSound("a sound whose name is longer than a short string.wav");
    audio.play(first, 1, 0);
    audio.play(first + 1000, 1, 0);
    for (int i = 0; i < 200; ++i) audio.loadSound("loaded later " + std::to_string(i) + ".wav");
    audio.rewind(first);
    const auto& calls = audio.calls();
    ASSERT_EQ(calls.size(), 204u);
    EXPECT_EQ(calls[1].file, "a sound whose name is longer than a short string.wav");
    EXPECT_EQ(calls[2].file, "") << "an unknown sound";
    EXPECT_EQ(calls[202].file, "loaded later 199.wav");
    EXPECT_EQ(calls[203].file, calls[1].file);
    const std::string asText = calls[1].file;
    EXPECT_EQ(asText, "a sound whose name is longer than a short string.wav");
}

TEST(HeadlessAudio, CallsRecorded) {
    HeadlessBackend backend;
    pf::HeadlessAudio& audio = backend.audio();
    const auto go = audio.loadSound("missing file.wav");
    backend.frames(4);
    audio.setVolume(2, 0.6);
    audio.rewind(go);
    audio.play(go, 2, 0);
    audio.play(go, 0, 0);
    audio.play(go, 99, 0);
    audio.play(0, 5, 0);
    for (int c = 0; c <= 34; ++c) EXPECT_EQ(audio.isChannelActive(c), c == 2) << c;
    const auto& calls = audio.calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].what, "load");
    EXPECT_EQ(calls[1].what, "volume");
    EXPECT_EQ(calls[1].value, 0.6);
    EXPECT_EQ(calls[1].channel, 2);
    EXPECT_EQ(calls[2].what, "rewind");
    EXPECT_EQ(calls[2].file, "missing file.wav");
    EXPECT_EQ(calls[3].what, "play");
    EXPECT_EQ(calls[3].time, 100);
    EXPECT_EQ(calls[3].loops, 0);
    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
    for (int c = 1; c <= 32; ++c) audio.play(go, c, -1);
    EXPECT_EQ(audio.findFreeChannel(2), 0);
}

}  // namespace
