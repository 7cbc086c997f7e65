// The frame that lays the results screen writes the saved files. Plays 100 m races headless into a
// documents folder on the build's disk and prints what that frame and the frames around it cost, with the
// files written in the frame (each synced with its folder) and with the writer thread.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "headlessGame.h"
#include "disciplines/disciplineFrame.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRaces = 5;
constexpr double kTapEveryMs = 100;
constexpr int kFramesAfterFinish = 150;  // five seconds: the results screen is laid in them

// The slowest frame from the last race frame to five seconds after it, in ms, or a negative number when the
// race did not finish.
double resultsFrameMs(const std::filesystem::path& documents, bool inBackground) {
    std::filesystem::remove_all(documents);
    pf::HeadlessOptions options;
    options.documents = documents;
    options.backgroundWrites = inBackground;
    pf::HeadlessBackend backend(options);
    shell::Game game(backend.platform());
    bench::startGame(backend, game);
    game.sceneManager.fadeOut("hundredMeters", game.platform.newGroup());
    backend.frames(2);
    auto* race = dynamic_cast<disciplines::DisciplineFrame*>(game.sceneManager.current().get());
    if (!race) return -1;
    backend.tap(backend.time() + 10, 240, 160);
    backend.advance(400);
    while (!race->raceStarted() && backend.time() < 20000) backend.frames(1);
    double nextTap = race->raceStartTime() + 300;
    double worst = -1;
    int afterFinish = -1;
    while (afterFinish < kFramesAfterFinish && backend.time() < 120000) {
        while (nextTap <= backend.time() + 1000.0 / 30) {
            backend.tap(nextTap, 360, 200, 1);
            backend.tap(nextTap + 50, 120, 200, 2);
            nextTap += kTapEveryMs;
        }
        const bool finishedBefore = race->raceTime().has_value();
        const auto start = Clock::now();
        backend.frames(1);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (race->raceTime().has_value()) {
            if (!finishedBefore) afterFinish = 0;
            worst = std::max(worst, ms);
            ++afterFinish;
        }
    }
    backend.flush();
    return worst;
}

// Prints the median and the worst of a few races.
void print(const char* how, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("saveFrame: %-38s the slowest frame from the finish on: median %.3f ms, worst %.3f ms (%zu races)\n",
                how, ms[ms.size() / 2], ms.back(), ms.size());
}

}  // namespace

// Races with the files written in the frame, then with the writer thread, in turns.
int main() {
    const std::filesystem::path documents = std::filesystem::current_path() / "saveFrame-documents";
    std::vector<double> inFrame, inBackground;
    for (int k = 0; k < kRaces; ++k) {
        inFrame.push_back(resultsFrameMs(documents, false));
        inBackground.push_back(resultsFrameMs(documents, true));
    }
    std::filesystem::remove_all(documents);
    if (std::any_of(inFrame.begin(), inFrame.end(), [](double ms) { return ms < 0; }) ||
        std::any_of(inBackground.begin(), inBackground.end(), [](double ms) { return ms < 0; })) {
        std::printf("saveFrame: a race did not finish\n");
        return 1;
    }
    print("files written in the frame:", inFrame);
    print("files written by the writer thread:", inBackground);
    return 0;
}
