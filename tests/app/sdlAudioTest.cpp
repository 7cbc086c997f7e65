// Audio on SDL2_mixer: numbered channels, silent stand-ins for missing files, and silence without a device.

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/sdl/sdlAudio.h"

namespace {

namespace fs = std::filesystem;

// Writes a mono 16-bit WAV file of `seconds` of silence.
void writeWav(const fs::path& file, double seconds) {
    const std::uint32_t rate = 22050;
    const std::uint32_t samples = static_cast<std::uint32_t>(rate * seconds);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    std::string silence(dataBytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The mixer's silent driver, where the test's environment names none, so no sound card is needed.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        folder = fs::temp_directory_path() / ("quorvella-audio-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        writeWav(folder / "long.wav", 5);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Audio whose files are found in the test's folder.
    void open(pf::SdlAudio& audio) {
        audio.attach(&log, [this](const std::string& f) { return folder / f; });
    }

    fs::path folder;
    pf::Log log;
};

TEST_F(SdlAudioTest, SoundsPlayOnTheirChannelsUntilStopped) {
    pf::SdlAudio audio;
    if (!audio.deviceOpen()) GTEST_SKIP() << "no audio device";
    open(audio);
    pf::AudioHandle sound = audio.loadSound("long.wav");
    pf::AudioHandle stream = audio.loadStream("long.wav");
    ASSERT_GT(sound, 0);
    ASSERT_GT(stream, 0);
    EXPECT_NE(sound, stream);

    audio.play(stream, 1, -1);
    audio.play(sound, 2, 0);
    EXPECT_TRUE(audio.isChannelActive(1));
    EXPECT_TRUE(audio.isChannelActive(2));
    EXPECT_FALSE(audio.isChannelActive(3));
    EXPECT_EQ(audio.findFreeChannel(2), 3);
    EXPECT_EQ(audio.findFreeChannel(1), 3);

    audio.stop(2);
    EXPECT_FALSE(audio.isChannelActive(2));
    EXPECT_TRUE(audio.isChannelActive(1));
    audio.play(sound, 32, 0);
    EXPECT_TRUE(audio.isChannelActive(32));
    audio.stop(0);
    EXPECT_FALSE(audio.isChannelActive(1));
    EXPECT_FALSE(audio.isChannelActive(32));
}

// Music is a stream: loading it plays and decodes nothing, and it plays on the mixer's music stream (read
// from its file as it plays), counted on the game channel it was started on, at that channel's volume.
TEST_F(SdlAudioTest, MusicIsStreamedFromItsFileOnTheChannelItWasStartedOn) {
    pf::SdlAudio audio;
    if (!audio.deviceOpen()) GTEST_SKIP() << "no audio device";
    open(audio);
    // Known by what it holds, as the generated tracks are: WAV data under an MP3 name.
    writeWav(folder / "Title Screen.mp3", 5);
    pf::AudioHandle music = audio.loadStream("long.wav");
    pf::AudioHandle other = audio.loadStream("Title Screen.mp3");
    pf::AudioHandle effect = audio.loadSound("long.wav");
    EXPECT_FALSE(Mix_PlayingMusic());

    audio.setVolume(1, 0.6);
    audio.play(music, 1, -1);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(0), 0) << "a stream is not held whole on a mixer channel";
    EXPECT_EQ(Mix_VolumeMusic(-1), 77);
    EXPECT_TRUE(audio.isChannelActive(1));
    EXPECT_EQ(audio.findFreeChannel(1), 2);
    audio.setVolume(1, 1.0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    audio.rewind(music);
    EXPECT_TRUE(Mix_PlayingMusic());

    audio.play(effect, 2, 0);
    audio.stop(2);
    EXPECT_TRUE(audio.isChannelActive(1)) << "stopping another channel leaves the music";
    audio.stop(1);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_FALSE(audio.isChannelActive(1));

    // A sound started on the music's channel replaces the music; a stream started elsewhere moves it there.
    audio.play(music, 1, 0);
    audio.play(effect, 1, 0);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(audio.isChannelActive(1));
    audio.play(other, 3, -1);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_TRUE(audio.isChannelActive(3));
    audio.stop(0);
    EXPECT_FALSE(Mix_PlayingMusic());
    for (int channel : {1, 3}) EXPECT_FALSE(audio.isChannelActive(channel)) << channel;
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlAudioTest, VolumeOfAGameChannelIsItsMixerChannelsOnTheScaleTo128) {
    pf::SdlAudio audio;
    if (!audio.deviceOpen()) GTEST_SKIP() << "no audio device";
    open(audio);
    audio.setVolume(1, 0.6);
    audio.setVolume(2, 1.0);
    audio.setVolume(3, 0.0);
    EXPECT_EQ(Mix_Volume(0, -1), 77);
    EXPECT_EQ(Mix_Volume(1, -1), 128);
    EXPECT_EQ(Mix_Volume(2, -1), 0);
}

TEST_F(SdlAudioTest, MissingFileIsASilentSoundThatLeavesItsChannelFree) {
    pf::SdlAudio audio;
    if (!audio.deviceOpen()) GTEST_SKIP() << "no audio device";
    open(audio);
    pf::AudioHandle missing = audio.loadSound("SFX - Voice - Ready.wav");
    ASSERT_GT(missing, 0);
    audio.play(missing, 2, -1);
    EXPECT_FALSE(audio.isChannelActive(2));
    EXPECT_EQ(audio.findFreeChannel(2), 2);
    // Playing it where something plays replaces that with silence.
    audio.play(audio.loadSound("long.wav"), 3, 0);
    audio.play(missing, 3, 0);
    EXPECT_FALSE(audio.isChannelActive(3));
}

TEST_F(SdlAudioTest, ChannelsOutsideTheRangeAreIgnored) {
    pf::SdlAudio audio;
    if (!audio.deviceOpen()) GTEST_SKIP() << "no audio device";
    open(audio);
    pf::AudioHandle sound = audio.loadSound("long.wav");
    audio.play(sound, 33, 0);
    audio.play(sound, -1, 0);
    audio.play(999, 4, 0);
    for (int channel = 1; channel <= audio.channelCount(); ++channel) EXPECT_FALSE(audio.isChannelActive(channel));
    EXPECT_EQ(audio.findFreeChannel(40), 0);
}

TEST_F(SdlAudioTest, WithoutADeviceEveryCallIsSilentAndTheGamePlaysOn) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    std::optional<std::string> saved;
    if (previous) saved = previous;
    setenv("SDL_AUDIODRIVER", "no such driver", 1);
    {
        pf::SdlAudio audio;
        open(audio);
        EXPECT_FALSE(audio.deviceOpen());
        pf::AudioHandle sound = audio.loadSound("long.wav");
        EXPECT_GT(sound, 0);
        audio.setVolume(2, 0.6);
        audio.play(sound, 2, -1);
        EXPECT_FALSE(audio.isChannelActive(2));
        EXPECT_EQ(audio.findFreeChannel(2), 2);
        audio.rewind(sound);
        audio.stop(0);
    }
    if (saved) {
        setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_FALSE(log.lines().empty());
}

}  // namespace
