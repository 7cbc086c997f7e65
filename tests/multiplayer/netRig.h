#pragma once
// What the multiplayer tests share: a headless device whose network refuses (and fails the test on) any
// target outside 127.0.0.0/8, the transport's settings for loopback, raw UDP peers that speak the
// protocol by hand, and a recorder of Transport events. Every wait on the network is bounded.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "multiplayer/netConfig.h"
#include "multiplayer/protocol.h"
#include "platform/headless/headless.h"

namespace netrig {

using nlohmann::json;

// The game's saved files, as a game protects them from received files (NetConfig::fromGame).
inline const std::vector<std::string> kSavedFiles = {"savegame.dat", "medals.dat", "music.dat", "sfx.dat",
                                                     "gameservices.json", "settings.dat"};

// Settings of a transport end on a loopback address, with the game's saved files protected.
inline multiplayer::NetConfig loopbackConfig(const std::string& address = "127.0.0.1") {
    multiplayer::NetConfig config = multiplayer::NetConfig::loopback(address, "testbox");
    config.protectedFiles = kSavedFiles;
    return config;
}

// Names a received file may never take: every saved file, its kept-aside copies and its temporaries, in
// any case.
inline const std::vector<std::string> kNamesOfSavedFiles = {
    "gameservices.json", "GameServices.JSON", "settings.dat",         "SETTINGS.DAT",          "Savegame.Dat",
    "MEDALS.dat",        "Music.dat",         "sfx.DAT",              "savegame.dat.broken",   "medals.dat.broken-7",
    "SFX.DAT.BROKEN-2",  "gameservices.json.broken-10", ".gameservices.json.tmp-Ab12Cd", ".settings.dat.tmp-000000"};

// One headless device; a refused target fails the test.
struct Device {
    pf::HeadlessBackend backend;

    Device() {
        platform().net().onRefused = [](const std::string& why) { ADD_FAILURE() << why; };
        platform().console().echo = false;
    }
    pf::Platform& platform() { return backend.platform(); }
    std::filesystem::path documents() { return platform().storage().folder(); }
};

// Records the Transport events of some names on a device.
struct Events {
    pf::Platform& platform;
    std::vector<json> seen;
    std::vector<pf::ListenerId> ids;

    Events(pf::Platform& platform, std::initializer_list<const char*> names) : platform(platform) {
        for (const char* name : names) {
            ids.push_back(platform.addRuntimeListener(name, [this](const json& event) { seen.push_back(event); }));
        }
    }
    ~Events() {
        for (pf::ListenerId id : ids) platform.removeRuntimeListener(id);
    }
    // The events of one name, in order.
    std::vector<json> named(const std::string& name) const {
        std::vector<json> out;
        for (const json& event : seen) {
            if (event.value("name", "") == name) out.push_back(event);
        }
        return out;
    }
};

// A hand-driven UDP socket on a loopback address, with its own network.
struct RawPeer {
    pf::Log log;
    pf::Net net{log};
    pf::UdpSocket socket;

    explicit RawPeer(const std::string& address = "127.0.0.1") {
        net.onRefused = [](const std::string& why) { ADD_FAILURE() << why; };
        pf::NetStatus status = pf::NetStatus::Ok;
        socket = net.openUdp(address, 0, status);
        EXPECT_EQ(status, pf::NetStatus::Ok);
    }
    int port() const { return socket.port(); }
    const std::string& address() const { return socket.local().address; }
    pf::Endpoint endpoint() const { return socket.local(); }

    // Sends raw text, to a target or to the connected peer.
    void sendText(const std::string& text, std::optional<pf::Endpoint> to = std::nullopt) {
        EXPECT_EQ(to ? socket.sendTo(text, *to) : socket.send(text), pf::NetStatus::Ok);
    }
    // Sends a JSON message.
    void sendJson(const json& value, std::optional<pf::Endpoint> to = std::nullopt) { sendText(value.dump(), to); }

    // Every datagram waiting now, as text.
    std::vector<pf::Datagram> drain() {
        std::vector<pf::Datagram> out;
        for (int i = 0; i < 10000; ++i) {
            pf::Datagram datagram;
            if (socket.receive(datagram) != pf::NetStatus::Ok) break;
            out.push_back(std::move(datagram));
        }
        return out;
    }
    // The JSON of every datagram waiting now.
    std::vector<json> drainJson() {
        std::vector<json> out;
        for (const auto& datagram : drain()) out.push_back(json::parse(datagram.data, nullptr, false));
        return out;
    }
};

// Runs `step` until `done` holds, at most `limit` times and for at most two seconds of wall time.
inline bool until(const std::function<bool()>& done, const std::function<void()>& step, int limit = 600) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int i = 0; i < limit && std::chrono::steady_clock::now() < deadline; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

}  // namespace netrig
