/*
 * Runs the audio player over a headless backend that records each audio call, then reads back two
 * things: the ordered call list and the file playing on a channel. Music belongs to channel 1 and
 * effects take the free channels from 2 upward, all at volume 0.6. The sound switch decides
 * whether anything may start. The call list belongs to the backend and not to the player, so
 * players made in one test share it, and clearing it changes which index a call has.
 */
#include "shell/audioplayer.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

using Call = pf::HeadlessAudio::Call;

// An audio player over recorded audio.
struct Player : ::testing::Test {
    pf::HeadlessBackend backend;
    pf::HeadlessAudio& audio = backend.audio();
    pf::Log& log = backend.platform().log();

    // A player with the sound switch as given; the calls of loading are forgotten.
    shell::AudioPlayer make(int soundSwitch) {
        shell::AudioPlayer player(audio, 1, soundSwitch, &log);
        // Loading records calls of its own, so without this the tests that index into the call
        // list or expect it to hold no play would see them too.
        audio.clearCalls();
        return player;
    }
    // The recorded calls of one kind.
    std::vector<Call> calls(const std::string& what) const {
        std::vector<Call> out;
        for (const Call& call : audio.calls()) {
            if (call.what == what) out.push_back(call);
        }
        return out;
    }
};

TEST_F(Player, LoadsEverySoundKeyFromItsFile) {
    const std::pair<const char*, const char*> table[] = {
        {"title_track", "Title Screen.mp3"},
        {"stage_track", "Stage Select.mp3"},
        {"result_track", "Result Screen.mp3"},
        {"ready", "SFX - Voice - Ready.wav"},
        {"set", "SFX - Voice - Set.wav"},
        {"go", "SFX - Voice - Go.wav"},
        {"false_start", "SFX - Crowd - Angry.wav"},
        {"crowd", "SFX - Crowd - Normal.wav"},
        {"personal_best", "SFX - Crowd - PB.wav"},
        {"gold", "SFX - Crowd - Gold.wav"},
        {"silver", "SFX - Crowd - SilverBronze.wav"},
        {"land", "SFX - Char - Long Jump and High Jump Land.wav"},
        {"jump", "SFX - Char - Jump and Javelin Throw.wav"},
        {"bark1", "Bark01.wav"},
        {"bark2", "Bark02.wav"},
    };
    // Built directly and not through make, which would clear the load calls this test reads.
    shell::AudioPlayer player(audio, 1, 1, &log);
    std::vector<std::string> loaded;
    for (const Call& call : calls("load")) loaded.push_back(call.file);
    // The table holds 15 different files. With 15 loads and each file found among them below, no
    // file is loaded twice and none is loaded that the table lacks.
    EXPECT_EQ(loaded.size(), std::size(table));
    for (const auto& [key, file] : table) {
        EXPECT_EQ(player.fileOf(key), file) << key;
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), file), loaded.end()) << file;
    }
    EXPECT_EQ(player.fileOf("nonsense"), "");
}

TEST_F(Player, MusicRestartsFromItsBeginningOnChannelOneAtSixTenths) {
    shell::AudioPlayer player = make(1);
    player.playMusic("stage_track", -1);
    // The order is the point: stop frees the channel, rewind resets the track, volume is set, and
    // only then does play start it. The count is asserted first because the checks below index up
    // to 3.
    ASSERT_EQ(audio.calls().size(), 4u);
    EXPECT_EQ(audio.calls()[0].what, "stop");
    EXPECT_EQ(audio.calls()[0].channel, 1);
    EXPECT_EQ(audio.calls()[1].what, "rewind");
    EXPECT_EQ(audio.calls()[1].file, "Stage Select.mp3");
    EXPECT_EQ(audio.calls()[2].what, "volume");
    EXPECT_EQ(audio.calls()[2].channel, 1);
    EXPECT_DOUBLE_EQ(audio.calls()[2].value, 0.6);
    EXPECT_EQ(audio.calls()[3].what, "play");
    EXPECT_EQ(audio.calls()[3].channel, 1);
    EXPECT_EQ(audio.calls()[3].loops, -1);
    EXPECT_EQ(audio.playing(1), "Stage Select.mp3");
}

TEST_F(Player, WithTheSwitchOffMusicIsSilencedAndNothingStarts) {
    shell::AudioPlayer on = make(1);
    on.playMusic("title_track", -1);
    // Both players share one audio, so the second has to silence the music the first left on
    // channel 1. As make clears the list again, the empty play list below speaks for the second
    // player alone.
    shell::AudioPlayer off = make(0);
    off.playMusic("stage_track", -1);
    off.playSfx("go", 0);
    EXPECT_EQ(audio.playing(1), "");
    EXPECT_TRUE(calls("play").empty());
}

TEST_F(Player, TwoEffectsOfOneFramePlayOnTwoChannelsFromTwoUpward) {
    shell::AudioPlayer player = make(1);
    player.playMusic("title_track", -1);
    player.playSfx("ready", 0);
    player.playSfx("crowd", -1);
    const std::vector<Call> plays = calls("play");
    ASSERT_EQ(plays.size(), 3u);
    // The first play, at index 0, is the music on channel 1, so the two effects sit at indexes 1
    // and 2.
    EXPECT_EQ(plays[1].channel, 2);
    EXPECT_EQ(plays[1].file, "SFX - Voice - Ready.wav");
    EXPECT_EQ(plays[2].channel, 3);
    EXPECT_EQ(plays[2].loops, -1);
    for (const Call& call : calls("volume")) EXPECT_DOUBLE_EQ(call.value, 0.6);
}

TEST_F(Player, SwitchingOffStopsEveryChannelAndSwitchingOnRestartsTheTitleMusic) {
    shell::AudioPlayer player = make(1);
    player.playMusic("stage_track", -1);
    player.playSfx("crowd", -1);
    player.setMusic(0);
    EXPECT_EQ(player.musicOn(), 0);
    EXPECT_EQ(audio.playing(1), "");
    EXPECT_EQ(audio.playing(2), "");
    // Forgets the calls made so far, so that the rewind and play entries read below come from
    // switching on. The stage track that was playing before is not resumed; the title track takes
    // its place.
    audio.clearCalls();
    player.setMusic(1);
    EXPECT_EQ(audio.playing(1), "Title Screen.mp3");
    ASSERT_EQ(calls("rewind").size(), 1u);
    EXPECT_EQ(calls("rewind")[0].file, "Title Screen.mp3");
    EXPECT_EQ(calls("play")[0].loops, -1);
}

TEST_F(Player, StopAllSoundsSilencesTheEndlessCrowdAndAnyVoice) {
    shell::AudioPlayer player = make(1);
    player.playSfx("crowd", -1);
    player.playSfx("go", 0);
    // The crowd holds channel 2 and the voice channel 3, so both kinds of effect, looping and
    // single, must end here.
    player.stopAllSounds();
    EXPECT_EQ(audio.playing(2), "");
    EXPECT_EQ(audio.playing(3), "");
    player.playMusic("result_track", -1);
    player.stopMusic();
    EXPECT_EQ(audio.playing(1), "");
}

TEST_F(Player, AnEffectWithNoFreeChannelIsSkippedWithALogLine) {
    shell::AudioPlayer player = make(1);
    // Starts one endless crowd for each channel from 2 to the last, so none becomes free again
    // during the test. With 8 channels, for example, the loop would start 7 effects.
    for (int channel = 2; channel <= audio.channelCount(); ++channel) player.playSfx("crowd", -1);
    const std::size_t plays = calls("play").size();
    const std::size_t lines = log.lines().size();
    player.playSfx("gold", 0);
    EXPECT_EQ(calls("play").size(), plays);
    EXPECT_EQ(log.lines().size(), lines + 1);
}

}  // namespace
