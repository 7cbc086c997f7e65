#include "multiplayer/raceLink.h"

#include <cmath>
#include <iostream>

#include "multiplayer/hundredMetersMp.h"
#include "shell/game.h"

namespace multiplayer {

namespace {

constexpr const char* kMenu = "levelmenuMultiplayer";
constexpr double kMessageTag = 3;

}  // namespace

// The sender's runner x and its points in that frame, when the message has the form of a position.
std::optional<PositionMessage> readPositionMessage(const nlohmann::json& message) {
    if (!message.is_array() || message.size() < 3) return std::nullopt;
    const nlohmann::json& x = message[1];
    const nlohmann::json& speed = message[2];
    if (!x.is_number() || !speed.is_number()) return std::nullopt;
    PositionMessage position{x.get<double>(), speed.get<double>()};
    if (!std::isfinite(position.x) || !std::isfinite(position.speed)) return std::nullopt;
    return position;
}

// The message that tells the other device where the own runner is.
nlohmann::json positionMessage(double x, double speed) { return nlohmann::json::array({kMessageTag, x, speed}); }

// One trace line on standard output, at once, so that whoever follows the race sees it as it happens.
void raceTrace(shell::Game& /*game*/, const std::string& line) { std::cout << line << std::endl; }

// A link of the race, not yet taken.
RaceLink::RaceLink(HundredMetersMp& race, std::unique_ptr<LinkTransport> transport)
    : race_(race), transport_(std::move(transport)) {}

// Starts the role's transport; its reports reach the link only while the race is shown.
void RaceLink::take() {
    raceTrace(race_.game(), race_.role().joins ? "making client" : "server");
    LinkHandlers handlers;
    handlers.arrived = race_.guard([this](PeerId device) { arrived(device); });
    handlers.received = race_.guard([this](PeerId device, const nlohmann::json& message) { received(device, message); });
    handlers.lost = race_.guard([this](PeerId device) { lost(device); });
    transport_->open(race_.role().hostAddress, std::move(handlers));
}

// Sends to the device the race runs against; nothing before it is there or after the teardown.
void RaceLink::send(const nlohmann::json& message) {
    if (closed_ || !peer_) return;
    transport_->send(*peer_, message);
}

// The other device is there: the race runs against the first one only; a later joiner is let go at once.
void RaceLink::arrived(PeerId device) {
    if (closed_) return;
    if (peer_) {
        if (!race_.role().joins) transport_->release(device);
        return;
    }
    peer_ = device;
    raceTrace(race_.game(), race_.role().joins ? "PLAYER CONNECTED" : "PLAYER joined");
    race_.startGame();
}

// A message of the device the race runs against moves its runner or, as a false-start signal, restarts
// the start; messages of any other device, and malformed ones, change nothing.
void RaceLink::received(PeerId device, const nlohmann::json& message) {
    if (closed_ || peer_ != device) return;
    const std::optional<PositionMessage> position = readPositionMessage(message);
    if (!position) return;
    if (position->speed == kFalseStartSignal) {
        // Once this device has finished, a restart would run a race beneath its results screen.
        if (!race_.raceTime()) peerFalseStart();
        return;
    }
    movePeer(*position);
}

// The device the race runs against is gone (on the host, a drop of any other device changes nothing).
void RaceLink::lost(PeerId device) {
    if (closed_) return;
    const bool joins = race_.role().joins;
    if (!joins && peer_ != device) return;
    raceTrace(race_.game(), joins ? "ups, disconnected" : "player dropped");
    teardown(true);
}

// The other device's false start: both stand at the start again and run their start sequences anew.
void RaceLink::peerFalseStart() {
    shell::Game& game = race_.game();
    game.transitionManager.cancelAllTimers();
    game.transitionManager.cancelAllTransitions();
    race_.resetGame();
    race_.startGame();
    race_.expectStartTap();
}

// The other runner leaves its start pose for the run cycle, which plays while it moved in the message
// before, and stands where this message puts it.
void RaceLink::movePeer(const PositionMessage& position) {
    shell::CharSprite& peer = race_.peerRunner();
    if (peer.getName().rfind("ready_", 0) == 0) race_.switchInPlace(peer, "run");
    if (peer.speed == 0) {
        peer.pause();
    } else if (peer.speed > 0) {
        peer.play();
    }
    if (peer.sprite) peer.sprite->x = position.x;
    peer.speed = position.speed;
}

// Stops the race and ends the transport once; with `leave` the race fades to the multiplayer menu.
void RaceLink::teardown(bool leave) {
    shell::Game& game = race_.game();
    game.transitionManager.cancelAllTimers();
    game.transitionManager.cancelAllTransitions();
    if (game.AUDIO) game.AUDIO->stopAllSounds();
    race_.detachHandlers();
    if (!closed_) {
        closed_ = true;
        transport_->close();
    }
    if (leave) game.sceneManager.fadeOut(kMenu, race_.root());
}

}  // namespace multiplayer
