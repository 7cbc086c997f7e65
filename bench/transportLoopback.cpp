// Messages per second from a host to a joined device over 127.0.0.1, and the latency that one message
// adds beyond the frame it is sent in. Both ends run in this process, each on a headless device of its own.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "multiplayer/client.h"
#include "multiplayer/server.h"
#include "platform/headless/headless.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int kMessagesPerFrame = 100;
constexpr int kThroughputFrames = 1000;
constexpr int kLatencySamples = 2000;
constexpr int kJoinFrameLimit = 200;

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

}  // namespace

int main() {
    Pair pair;
    if (!pair.join()) {
        std::printf("the device did not join the host\n");
        return 1;
    }
    throughput(pair);
    latency(pair);
    return 0;
}
