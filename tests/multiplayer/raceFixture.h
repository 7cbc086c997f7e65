#pragma once
// A headless game with the front end, the disciplines and the two-player race on 127.0.0.1, and the other
// devices the test plays: headless devices on 127.0.0.2 and up, each with the transport of the other
// role, which join, send position messages and leave over real loopback sockets. Both sides run their
// frames in step, and every wait on the network is bounded.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "disciplines/context.h"
#include "disciplines/install.h"
#include "disciplines/raceRig.h"
#include "frontend/install.h"
#include "multiplayer/client.h"
#include "multiplayer/hundredMetersMp.h"
#include "multiplayer/install.h"
#include "multiplayer/server.h"
#include "netRig.h"
#include "support/gameFixture.h"

namespace race_test {

using nlohmann::json;

// Where a player taps the two halves of the screen and the navigation overlay's Back.
using race_rig::kBackX;
using race_rig::kButtonY;
using race_rig::kLeft;
using race_rig::kRight;
using race_rig::kTapY;

// Frames any one exchange over loopback may take before a wait gives up.
constexpr int kNetFrames = 200;

// Another device: the joining transport when the race hosts, the host transport when it joins; it keeps
// every application message the race sent it.
struct OtherDevice {
    explicit OtherDevice(const std::string& address) : address(address) {
        device.platform().addRuntimeListener(
            "varlinkReceived", [this](const json& event) { received.push_back(event.value("message", json())); });
        device.platform().addRuntimeListener("varlinkDisconnected", [this](const json&) { ++losses; });
    }

    netrig::Device device;
    std::string address;
    std::unique_ptr<multiplayer::Client> client;
    std::unique_ptr<multiplayer::Server> server;
    std::vector<json> received;
    int losses = 0;
};

// What the results screen was asked to show.
struct Shown {
    shell::LevelEndRequest request;
    double time = 0;  // frame time of the request
};

struct RaceGame {
    // A started game and `devices` other devices, none of them in touch yet.
    explicit RaceGame(int devices = 1, pf::HeadlessOptions options = {})
        : context(std::make_shared<disciplines::Context>()),
          shown(std::make_shared<std::vector<Shown>>()),
          app(std::move(options), [this](shell::Game& game) {
              frontend::install(game);
              disciplines::install(game, context);
              multiplayer::install(game, context);
              auto real = game.modules.levelEndScreen;
              game.modules.levelEndScreen = [real, shown = shown, &game](const shell::LevelEndRequest& request) {
                  shown->push_back({request, game.platform.now()});
                  return real(request);
              };
          }) {
        pf::Platform& platform = app.platform();
        platform.net().onRefused = [](const std::string& why) { ADD_FAILURE() << why; };
        platform.console().echo = false;
        platform.addRuntimeListener("varlinkReceived", [this](const json&) { ++arrivals; });
        for (const auto& [key, value] : {std::pair{"mp.bindAddress", "127.0.0.1"}, std::pair{"mp.loopbackOnly", "true"},
                                         std::pair{"mp.presenceListenPort", "0"}, std::pair{"mp.presenceDestinations", "[]"},
                                         std::pair{"mp.deviceName", "race"}}) {
            setting(key, value);
        }
        for (int k = 0; k < devices; ++k) others.push_back(std::make_unique<OtherDevice>("127.0.0." + std::to_string(k + 2)));
        app.start();
        frames(2);
    }

    shell::Game& game() { return *app.game; }
    pf::HeadlessBackend& backend() { return app.backend; }
    double now() { return app.backend.time(); }
    OtherDevice& other(std::size_t k = 0) { return *others.at(k); }

    // Sets one of the game's settings for the transports made from now on.
    void setting(const std::string& key, const std::string& value) {
        std::string error;
        if (!game().settings.set(key, value, error)) throw std::runtime_error(error);
    }

    // Enters the race in a role, as the multiplayer menu's fade does. Hosting, it announces itself to
    // every other device, which listens; joining, it goes to the first other device's host transport at
    // once unless `search` (the host transport only starts with peerArrives).
    void enter(bool joins, bool search = false) {
        std::string hostAddress;
        if (joins) {
            auto& host = other();
            if (!host.server) {
                host.server = std::make_unique<multiplayer::Server>(host.device.platform(), netrig::loopbackConfig(host.address));
                host.server->setOptions(json{{"applicationName", "Ventaro"}});
            }
            if (!search) hostAddress = host.address + ":" + std::to_string(host.server->broadcastPort());
        } else {
            json destinations = json::array();
            for (auto& device : others) {
                if (!device->client) {
                    device->client = std::make_unique<multiplayer::Client>(device->device.platform(),
                                                                           netrig::loopbackConfig(device->address));
                    device->client->setOptions(json{{"applicationName", "Ventaro"}});
                    device->client->start();
                }
                destinations.push_back(device->address + ":" + std::to_string(device->client->presencePort()));
            }
            setting("mp.presenceDestinations", destinations.dump());
        }
        game().sceneManager.fadeOut("hundredMetersMp", game().sceneManager.view(), shell::RaceRole{joins, hostAddress});
        frames(2);
        ASSERT_EQ(game().sceneManager.scene(), "hundredMetersMp");
    }
    multiplayer::HundredMetersMp& race() {
        auto* race = dynamic_cast<multiplayer::HundredMetersMp*>(game().sceneManager.current().get());
        if (!race) throw std::runtime_error("the race is not shown");
        return *race;
    }

    // Other device k joins the hosting race (or, for a joining race, the first one starts hosting); runs
    // frames until the race is linked or, for a later device, until that device is taken in.
    bool peerArrives(std::size_t k = 0) {
        auto& device = other(k);
        if (device.server) {
            device.server->startLocal();
        } else {
            device.client->connect("127.0.0.1");
        }
        return until([&] { return k == 0 ? race().link().peer().has_value() : device.client->connected(); });
    }
    // A message of other device k; runs frames until it has reached the race (at most a few).
    void peerSends(const json& message, std::size_t k = 0) {
        auto& device = other(k);
        const int before = arrivals;
        if (device.server) {
            if (auto joined = device.server->client(1)) joined->send(message);
        } else {
            device.client->send(message);
        }
        until([&] { return arrivals > before; }, 5);
    }
    // Other device k leaves; runs frames until the race has noticed (or a while, for a device it does
    // not race).
    void peerLeaves(std::size_t k = 0) {
        auto& device = other(k);
        if (device.server) {
            device.server->stop();
            device.server->disconnect();
        } else {
            device.client->disconnect();
        }
        until([&] { return game().sceneManager.scene() != "hundredMetersMp" || race().link().closed(); });
    }

    // One frame of the race, then one of every other device.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            backend().frames(1);
            for (auto& device : others) device->device.backend.frames(1);
        }
    }
    // Runs every frame whose time stamp is at most now + ms.
    void advance(double ms) { runUntil(now() + ms); }
    // Runs frames up to the given time stamp.
    void runUntil(double t) {
        while (pf::HeadlessBackend::frameTime(backend().nextFrame()) <= t + 1e-6) frames(1);
    }
    // Runs frames until the one that delivers a touch at time t has run.
    void runThrough(double t) {
        while (now() + 1e-6 < t) frames(1);
    }
    // Runs frames until done holds, at most `limit`; whether it holds.
    bool until(const std::function<bool()>& done, int limit = kNetFrames) {
        for (int i = 0; i < limit && !done(); ++i) frames(1);
        return done();
    }
    // Runs frames until the named scene shows (at most kNetFrames); whether it does.
    bool untilScene(const std::string& name) {
        return until([&] { return game().sceneManager.scene() == name; });
    }
    // Runs frames until the green light's animation has begun; false if it does not within the limit.
    bool waitForGreen(double limitMs = 10000) {
        const double limit = now() + limitMs;
        while (!race().raceStarted() && now() < limit) frames(1);
        return race().raceStarted();
    }
    // Enters in a role, lets the other device in and waits for the green light.
    void toGreen(bool joins = false) {
        enter(joins);
        ASSERT_TRUE(peerArrives());
        ASSERT_TRUE(waitForGreen());
    }
    // Both hands tap at the same time stamp.
    void tapBoth(double time) {
        backend().tap(time, kRight, kTapY, 1);
        backend().tap(time, kLeft, kTapY, 2);
    }
    // From the green light: the start tap after `reactionMs`, then both hands every `intervalMs` until
    // this device finishes or `limitMs` have passed. Whether it finished.
    bool runToFinish(double reactionMs = 300, double intervalMs = 110, double limitMs = 60000) {
        const double green = race().raceStartTime();
        backend().tap(green + reactionMs, kRight, kTapY, 3);
        double next = green + reactionMs + intervalMs;
        while (!race().raceTime() && now() < green + limitMs) {
            while (next <= now() + 1000) {
                tapBoth(next);
                next += intervalMs;
            }
            frames(1);
        }
        return race().raceTime().has_value();
    }

    // How many times the Sound key's file has been played.
    int plays(const std::string& key) { return app.plays(key); }
    // The messages the race sent to the first other device, oldest first.
    const std::vector<json>& sentMessages() { return other().received; }
    // How often the race's console holds a line.
    long traced(const std::string& line) {
        const auto& lines = app.platform().console().lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    std::shared_ptr<disciplines::Context> context;
    std::shared_ptr<std::vector<Shown>> shown;
    testing_support::HeadlessGame app;
    std::vector<std::unique_ptr<OtherDevice>> others;
    int arrivals = 0;  // application messages that reached the race
};

}  // namespace race_test
