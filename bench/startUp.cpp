// Start-up headless, main() to the first frame, as the game binary does it: the backend, the game, every
// layer plugged in, start-up into the intro and one frame. The first start-up of the process is the one a
// player waits for; the later ones (the same process, nothing left to make for the first time) show what
// each start-up costs by itself. And what the window's sound loading costs at start-up (SDL_mixer on its
// silent driver): the three music tracks and the effects, loaded as the audio player loads them.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "disciplines/context.h"
#include "disciplines/install.h"
#include "frontend/install.h"
#include "multiplayer/install.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdlAudio.h"
#include "shell/game.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds since a moment.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds of one start-up to its first frame.
double startUpMs() {
    const auto start = Clock::now();
    pf::HeadlessBackend backend;
    shell::Game game(backend.platform());
    frontend::install(game);
    auto context = std::make_shared<disciplines::Context>();
    disciplines::install(game, context);
    multiplayer::install(game, context);
    shell::startUp(game);
    backend.frames(1);
    return msSince(start);
}

// Prints what loading the music and the effects of the game takes on SDL_mixer.
void soundLoading() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    pf::HeadlessBackend backend;
    pf::SdlAudio audio;
    if (!audio.deviceOpen()) {
        std::printf("startUp: no audio device, no sound loading figures\n");
        return;
    }
    pf::Platform& platform = backend.platform();
    audio.attach(&platform.log(), [&platform](const std::string& f) { return platform.assetPath(f); });
    auto start = Clock::now();
    for (const char* music : {"Title Screen.mp3", "Stage Select.mp3", "Result Screen.mp3"}) audio.loadStream(music);
    const double musicMs = msSince(start);
    start = Clock::now();
    for (const char* effect : {"SFX - Voice - Ready.wav", "SFX - Voice - Set.wav", "SFX - Voice - Go.wav",
                               "SFX - Crowd - Angry.wav", "SFX - Crowd - Normal.wav", "SFX - Crowd - PB.wav",
                               "SFX - Crowd - Gold.wav", "SFX - Crowd - SilverBronze.wav",
                               "SFX - Char - Long Jump and High Jump Land.wav",
                               "SFX - Char - Jump and Javelin Throw.wav",
                               "Bark01.wav", "Bark02.wav"}) {
        audio.loadSound(effect);
    }
    std::printf("startUp: window sound loading: the three music tracks %.2f ms, the twelve effects %.2f ms\n", musicMs,
                msSince(start));
}

}  // namespace

// Prints the first start-up and the median and worst of the later ones, then the sound loading.
int main() {
    const double first = startUpMs();
    constexpr int kRepeats = 30;
    std::vector<double> later;
    for (int i = 0; i < kRepeats; ++i) later.push_back(startUpMs());
    std::sort(later.begin(), later.end());
    std::printf("startUp: main() to the first frame, headless: first %.2f ms; later ones median %.2f ms, worst %.2f ms "
                "(%d runs); target under 25 ms\n",
                first, later[later.size() / 2], later.back(), kRepeats);
    soundLoading();
    return 0;
}
