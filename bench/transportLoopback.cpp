// Messages per second from a host to a joined device over 127.0.0.1, and the latency that one message
// adds beyond the frame it is sent in. Both ends run in this process, each on a headless device of its own.
// Then two whole games race each other over 100 m: the position messages per second each way during the
// race, the frames from a start tap on one game to the other game's move of that runner, and the heap
// calls of each game's steady race frames.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "heapCounter.h"
#include "disciplines/context.h"
#include "disciplines/install.h"
#include "frontend/install.h"
#include "multiplayer/client.h"
#include "multiplayer/hundredMetersMp.h"
#include "multiplayer/install.h"
#include "multiplayer/server.h"
#include "platform/headless/headless.h"
#include "shell/game.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int kMessagesPerFrame = 100;
constexpr int kThroughputFrames = 1000;
constexpr int kLatencySamples = 2000;
constexpr int kJoinFrameLimit = 200;
constexpr int kRaces = 5;
constexpr int kRaceFrameLimit = 30 * 60;
constexpr double kReactionMs = 300;
constexpr double kTapEveryMs = 110;
constexpr int kSettleFrames = 60;  // race frames after the green light before the heap calls are counted

// A host and a device joined to it.
struct Pair {
    pf::HeadlessBackend hostDevice;
    pf::HeadlessBackend joinDevice;
    multiplayer::Server server{hostDevice.platform(), multiplayer::NetConfig::loopback("127.0.0.1", "bench")};
    multiplayer::Client client{joinDevice.platform(), multiplayer::NetConfig::loopback("127.0.0.2", "bench")};
    long received = 0;

    // Joins the device; false when it did not join within the frame limit.
    bool join() {
        hostDevice.platform().console().echo = false;
        joinDevice.platform().console().echo = false;
        joinDevice.platform().addRuntimeListener("varlinkReceived", [this](const json&) { ++received; });
        server.start();
        client.start();
        client.connect("127.0.0.1:" + std::to_string(server.broadcastPort()));
        for (int i = 0; i < kJoinFrameLimit && !(client.connected() && server.client(1)); ++i) frame();
        return client.connected() && server.client(1);
    }
    // One frame on each device, the host's first.
    void frame() {
        hostDevice.frames(1);
        joinDevice.frames(1);
    }
};

// Microseconds since a start point.
double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Position messages sent in bursts each frame, as fast as the frames run.
void throughput(Pair& pair) {
    const auto device = pair.server.client(1);
    const json position = json::array({3, 240.5, 7.25});
    pair.received = 0;
    const auto start = Clock::now();
    for (int f = 0; f < kThroughputFrames; ++f) {
        for (int m = 0; m < kMessagesPerFrame; ++m) device->send(position);
        pair.frame();
    }
    const double seconds = microsecondsSince(start) / 1e6;
    const long sent = static_cast<long>(kThroughputFrames) * kMessagesPerFrame;
    std::printf("host to device, unpaced frames: %ld of %ld messages arrived in %.3f s = %.0f messages/s\n",
                pair.received, sent, seconds, pair.received / seconds);
    std::printf("at 30 frames a second the device takes at most %d datagrams a frame: %d messages/s\n",
                multiplayer::kMaxReadsPerTick, multiplayer::kMaxReadsPerTick * 30);
}

// One message at a time: the frames it waits beyond its own, and the time from the send to its delivery.
void latency(Pair& pair) {
    const auto device = pair.server.client(1);
    std::vector<double> micros;
    int extraFrames = 0;
    for (int i = 0; i < kLatencySamples; ++i) {
        pair.received = 0;
        pair.hostDevice.frames(1);
        const auto start = Clock::now();
        device->send(json::array({3, i, 1}));
        pair.client.receiveTick();
        micros.push_back(microsecondsSince(start));
        for (int f = 0; pair.received == 0 && f < 3; ++f) {
            pair.joinDevice.frames(1);
            ++extraFrames;
        }
        pair.joinDevice.frames(1);
    }
    std::sort(micros.begin(), micros.end());
    std::printf("added latency of one message: %.2f frames on average beyond the frame it is sent in "
                "(the device's next receive tick; up to one frame, 33.3 ms, between unsynchronised devices)\n",
                static_cast<double>(extraFrames) / kLatencySamples);
    std::printf("send to delivery on the device through loopback: median %.1f us, 99th percentile %.1f us\n",
                micros[micros.size() / 2], micros[micros.size() * 99 / 100]);
}

// A UDP port on 127.0.0.2 that nothing uses at this moment (0 when none is found).
int freePort() {
    pf::Log log;
    pf::Net net(log);
    pf::NetStatus status = pf::NetStatus::Ok;
    return net.openUdp("127.0.0.2", 0, status).port();
}

// One game of a race: its device, the game with the race installed, and what it heard and did.
struct Racer {
    pf::HeadlessBackend device;
    shell::Game game{device.platform()};
    long received = 0;        // position messages from the other game
    double firstMessage = -1;  // frame time of the first and the latest
    double lastMessage = -1;
    int movedAt = -1;         // the step in which its own runner first moved
    int sawPeerMoveAt = -1;   // the step in which the other game's runner first moved here
    double nextTap = -1;
    int raceFrames = 0;                   // frames since the green light
    std::vector<std::size_t> heapCalls;  // of each steady race frame, while the race runs on both games
    std::vector<bool> tapped;             // whether that frame delivered a tap
    double lastTapDue = -1;               // the latest tap handed to the device

    // Plugs in the game's layers and the loopback settings, and starts straight into the race.
    Racer(bool joins, const std::vector<std::pair<std::string, std::string>>& settings, std::uint64_t seed)
        : device(options(seed)) {
        std::string error;
        for (const auto& [key, value] : settings) game.settings.set(key, value, error);
        frontend::install(game);
        auto context = std::make_shared<disciplines::Context>();
        disciplines::install(game, context);
        multiplayer::install(game, context);
        device.platform().console().echo = false;
        device.platform().addRuntimeListener("varlinkReceived", [this](const json&) {
            ++received;
            if (firstMessage < 0) firstMessage = device.time();
            lastMessage = device.time();
        });
        shell::startUp(game, "hundredMetersMp", shell::RaceRole{joins, ""});
    }
    static pf::HeadlessOptions options(std::uint64_t seed) {
        pf::HeadlessOptions o;
        o.seed = seed;
        return o;
    }
    multiplayer::HundredMetersMp* race() {
        return dynamic_cast<multiplayer::HundredMetersMp*>(game.sceneManager.current().get());
    }
    // One frame: taps both hands from its green light on, notes when the runners first move and, once the
    // race has settled and while the other game runs too, counts the frame's heap calls.
    void frame(int step, bool otherRunning) {
        if (auto* r = race(); r && r->raceStarted() && nextTap < 0) {
            nextTap = r->raceStartTime() + kReactionMs;
            device.tap(nextTap, 360, 300, 3);
            nextTap += kTapEveryMs;
        }
        while (nextTap > 0 && nextTap <= device.time() + 1000) {
            device.tap(nextTap, 360, 300, 1);
            device.tap(nextTap, 120, 300, 2);
            nextTap += kTapEveryMs;
        }
        const double before = device.time();
        const bool tapDue = tapTimeIn(before, pf::HeadlessBackend::frameTime(device.nextFrame()));
        const bool running = race() && race()->raceStarted() && !finished();
        const std::size_t allocatedBefore = bench::allocations;
        device.frames(1);
        const std::size_t made = bench::allocations - allocatedBefore;
        if (running && otherRunning && ++raceFrames > kSettleFrames && !finished()) {
            heapCalls.push_back(made);
            tapped.push_back(tapDue);
        }
        auto* r = race();
        if (!r) return;
        if (movedAt < 0 && r->ownRunner().sprite && r->ownRunner().sprite->x != start(r->role().joins)) movedAt = step;
        if (sawPeerMoveAt < 0 && r->peerRunner().sprite && r->peerRunner().sprite->x != start(!r->role().joins)) {
            sawPeerMoveAt = step;
        }
    }
    bool finished() {
        auto* r = race();
        return r && r->raceTime().has_value();
    }
    // Whether a tap (its press or its release, 40 ms on: the taps repeat every kTapEveryMs) falls after one
    // frame time and at or before the next.
    bool tapTimeIn(double from, double to) const {
        if (nextTap < 0) return false;
        for (double t = nextTap - kTapEveryMs; t > from - kTapEveryMs - 40 && t > 0; t -= kTapEveryMs) {
            const auto within = [from, to](double at) { return at > from + 1e-6 && at <= to + 1e-6; };
            if (within(t) || within(t + 40)) return true;
        }
        return false;
    }
    // Whether its race has started and not yet finished.
    bool running() {
        auto* r = race();
        return r && r->raceStarted() && !r->raceTime().has_value();
    }
    // The start x of the host's or the joining runner.
    static double start(bool joining) { return joining ? 110 : 70; }
};

// Prints the heap calls of steady race frames: mean, median, most and how many frames made none.
void printHeapCalls(const char* which, std::vector<std::size_t> calls) {
    if (calls.empty()) return;
    std::size_t total = 0;
    std::size_t none = 0;
    for (std::size_t c : calls) {
        total += c;
        none += c == 0;
    }
    std::sort(calls.begin(), calls.end());
    std::printf("heap calls of a steady race frame, per game (%s, %zu frames of both games): %.2f on average, median "
                "%zu, at most %zu, none in %zu\n",
                which, calls.size(), static_cast<double>(total) / static_cast<double>(calls.size()), calls[calls.size() / 2],
                calls.back(), none);
}

// Whole races between two games, each frame the host's first: messages per race second each way, and
// the frames from one game's start tap to the other game's move of that runner.
void race() {
    long toJoiner = 0, toHost = 0;
    double joinerSeconds = 0, hostSeconds = 0;
    int hostToJoinerFrames = 0, joinerToHostFrames = 0, races = 0;
    std::vector<std::size_t> heapCalls;
    std::vector<std::size_t> untappedHeapCalls;
    for (int k = 0; k < kRaces; ++k) {
        const int port = freePort();
        Racer host(false, {{"mp.bindAddress", "127.0.0.1"}, {"mp.loopbackOnly", "true"}, {"mp.presenceListenPort", "0"},
                           {"mp.presenceDestinations", "[\"127.0.0.2:" + std::to_string(port) + "\"]"}},
                   11 + k);
        Racer joiner(true, {{"mp.bindAddress", "127.0.0.2"}, {"mp.loopbackOnly", "true"},
                            {"mp.presenceListenPort", std::to_string(port)}, {"mp.presenceDestinations", "[]"}},
                     31 + k);
        int step = 0;
        for (; step < kRaceFrameLimit && !(host.finished() && joiner.finished()); ++step) {
            host.frame(step, joiner.running());
            joiner.frame(step, host.running());
        }
        if (!host.finished() || !joiner.finished() || joiner.sawPeerMoveAt < 0 || host.sawPeerMoveAt < 0) {
            std::printf("race %d did not finish on both games\n", k + 1);
            continue;
        }
        ++races;
        toJoiner += joiner.received;
        toHost += host.received;
        joinerSeconds += (joiner.lastMessage - joiner.firstMessage) / 1000;
        hostSeconds += (host.lastMessage - host.firstMessage) / 1000;
        hostToJoinerFrames += joiner.sawPeerMoveAt - host.movedAt;
        joinerToHostFrames += host.sawPeerMoveAt - joiner.movedAt;
        for (Racer* racer : {&host, &joiner}) {
            heapCalls.insert(heapCalls.end(), racer->heapCalls.begin(), racer->heapCalls.end());
            for (std::size_t i = 0; i < racer->heapCalls.size(); ++i) {
                if (!racer->tapped[i]) untappedHeapCalls.push_back(racer->heapCalls[i]);
            }
        }
    }
    if (races == 0) return;
    std::printf("two-player race, %d races: position messages host to joining game %.1f per race second, "
                "joining game to host %.1f per race second\n",
                races, toJoiner / joinerSeconds, toHost / hostSeconds);
    std::printf("start tap to the other game's move of that runner: host to joining game %.2f frames, joining "
                "game to host %.2f frames (the host's frame runs first in each step)\n",
                static_cast<double>(hostToJoinerFrames) / races, static_cast<double>(joinerToHostFrames) / races);
    printHeapCalls("taps included", heapCalls);
    printHeapCalls("frames without a tap", untappedHeapCalls);
}

}  // namespace

int main() {
    Pair pair;
    if (!pair.join()) {
        std::printf("the device did not join the host\n");
        return 1;
    }
    throughput(pair);
    latency(pair);
    race();
    return 0;
}
