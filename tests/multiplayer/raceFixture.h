#pragma once
// A headless game with the front end, the disciplines and the two-player race, whose other device the
// test plays: it joins, sends position messages and leaves, and every message the race sends is kept.

#include <gtest/gtest.h>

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
#include "multiplayer/hundredMetersMp.h"
#include "multiplayer/install.h"
#include "support/gameFixture.h"

namespace race_test {

// Where a player taps the two halves of the screen and the navigation overlay's Back.
using race_rig::kBackX;
using race_rig::kButtonY;
using race_rig::kLeft;
using race_rig::kRight;
using race_rig::kTapY;

// What the race asked of its transport, and the handlers through which the test plays the other device.
struct Wire {
    multiplayer::LinkHandlers handlers;
    std::string hostAddress;
    int opens = 0;
    int closes = 0;
    std::vector<std::pair<multiplayer::PeerId, nlohmann::json>> sent;
    std::vector<multiplayer::PeerId> released;
};

// A transport that hands everything to the wire.
class WireTransport : public multiplayer::LinkTransport {
public:
    explicit WireTransport(std::shared_ptr<Wire> wire) : wire_(std::move(wire)) {}
    // Keeps the handlers and the address.
    void open(const std::string& hostAddress, multiplayer::LinkHandlers handlers) override {
        ++wire_->opens;
        wire_->hostAddress = hostAddress;
        wire_->handlers = std::move(handlers);
    }
    // Keeps the message.
    void send(multiplayer::PeerId to, const nlohmann::json& message) override { wire_->sent.emplace_back(to, message); }
    // Keeps the device.
    void release(multiplayer::PeerId device) override { wire_->released.push_back(device); }
    // Counts the call.
    void close() override { ++wire_->closes; }

private:
    std::shared_ptr<Wire> wire_;
};

// What the results screen was asked to show.
struct Shown {
    shell::LevelEndRequest request;
    double time = 0;  // frame time of the request
};

struct RaceGame {
    explicit RaceGame(pf::HeadlessOptions options = {})
        : context(std::make_shared<disciplines::Context>()),
          wire(std::make_shared<Wire>()),
          shown(std::make_shared<std::vector<Shown>>()),
          app(std::move(options), [this](shell::Game& game) {
              frontend::install(game);
              disciplines::install(game, context);
              multiplayer::install(game, context, [w = wire](shell::Game&, bool) {
                  return std::make_unique<WireTransport>(w);
              });
              auto real = game.modules.levelEndScreen;
              game.modules.levelEndScreen = [real, shown = shown, &game](const shell::LevelEndRequest& request) {
                  shown->push_back({request, game.platform.now()});
                  return real(request);
              };
          }) {
        app.start();
        app.backend.frames(2);
    }

    shell::Game& game() { return *app.game; }
    pf::HeadlessBackend& backend() { return app.backend; }
    double now() { return app.backend.time(); }

    // Enters the race in a role, as the multiplayer menu's fade does.
    void enter(bool joins, const std::string& hostAddress = "") {
        game().sceneManager.fadeOut("hundredMetersMp", game().sceneManager.view(),
                                    shell::RaceRole{joins, hostAddress});
        backend().frames(2);
        ASSERT_EQ(game().sceneManager.scene(), "hundredMetersMp");
    }
    multiplayer::HundredMetersMp& race() {
        auto* race = dynamic_cast<multiplayer::HundredMetersMp*>(game().sceneManager.current().get());
        if (!race) throw std::runtime_error("the race is not shown");
        return *race;
    }

    // The other device arrives (joins the host, or takes the joining device in), as device `id`.
    void peerArrives(multiplayer::PeerId id = 1) { wire->handlers.arrived(id); }
    // A message of the other device arrives.
    void peerSends(const nlohmann::json& message, multiplayer::PeerId id = 1) { wire->handlers.received(id, message); }
    // The other device is lost.
    void peerLeaves(multiplayer::PeerId id = 1) { wire->handlers.lost(id); }

    // Runs frames until the one that delivers a touch at time t has run.
    void runThrough(double t) {
        while (now() + 1e-6 < t) backend().frames(1);
    }
    // Runs frames until the green light's animation has begun; false if it does not within the limit.
    bool waitForGreen(double limitMs = 10000) {
        const double until = now() + limitMs;
        while (!race().raceStarted() && now() < until) backend().frames(1);
        return race().raceStarted();
    }
    // Enters as host, lets the other device join and waits for the green light.
    void toGreen(bool joins = false) {
        enter(joins);
        peerArrives();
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
            backend().frames(1);
        }
        return race().raceTime().has_value();
    }

    // How many times the Sound key's file has been played.
    int plays(const std::string& key) { return app.plays(key); }
    // The messages the race sent to the other device, oldest first.
    std::vector<nlohmann::json> sentMessages() const {
        std::vector<nlohmann::json> out;
        for (const auto& [to, message] : wire->sent) out.push_back(message);
        return out;
    }

    std::shared_ptr<disciplines::Context> context;
    std::shared_ptr<Wire> wire;
    std::shared_ptr<std::vector<Shown>> shown;
    testing_support::HeadlessGame app;
};

}  // namespace race_test
