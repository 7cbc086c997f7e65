#pragma once
// The race link: what ties the two-player race to the other device. The hosting device drives the host
// transport and the joining device the joining transport; either way the link sends the race's position
// messages and raises typed events that the race answers: the other device has arrived, its runner's
// position, its false start, and its loss. The race's rules (moving the other runner, the reset, the
// teardown) live in the race.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace shell {
class Game;
class Scene;
}  // namespace shell

namespace multiplayer {

// A device as the transport names it (the host's client id of a joined device).
using PeerId = std::int64_t;

// What one device's transport reports to the race link.
struct LinkHandlers {
    std::function<void(PeerId)> arrived;                          // hosting: joined; joining: taken in
    std::function<void(PeerId, const nlohmann::json&)> received;  // an application message of a device
    std::function<void(PeerId)> lost;                             // hosting: dropped; joining: host gone
};

// One device's transport as the race drives it: the host transport or the joining transport.
class LinkTransport {
public:
    virtual ~LinkTransport() = default;
    // Starts the transport and its reports; a joining device joins hostAddress at once when one is given.
    virtual void open(const std::string& hostAddress, LinkHandlers handlers) = 0;
    // Sends an ordinary application message to a device.
    virtual void send(PeerId to, const nlohmann::json& message) = 0;
    // Lets a joined device go.
    virtual void release(PeerId device) = 0;
    // Stops reporting and ends all activity of the transport.
    virtual void close() = 0;
};

// Makes the transport of a role: joining (true) or hosting (false).
using TransportFactory = std::function<std::unique_ptr<LinkTransport>(shell::Game& game, bool joins)>;

// The transports of both roles over the program's one host transport and one joining transport, each
// made with the game's network settings the first time a race takes its role, and kept from then on.
TransportFactory programTransports();

// The third element of a position message that makes it the false-start signal.
inline constexpr double kFalseStartSignal = 99;

// A position message as the race reads it: the sender's runner x and the points it moved in that frame.
struct PositionMessage {
    double x = 0;
    double speed = 0;
};

// An array of at least three elements whose second and third are finite numbers; anything else is none.
std::optional<PositionMessage> readPositionMessage(const nlohmann::json& message);
// The message that tells the other device where the own runner is: [3, x, speed].
nlohmann::json positionMessage(double x, double speed);
// Makes `message` the position message in place, so that a message kept from frame to frame needs no new
// memory.
void fillPositionMessage(nlohmann::json& message, double x, double speed);

// Writes one trace line of the race to the console, which the player never sees.
void raceTrace(shell::Game& game, std::string_view line);

// What the link tells its race about the device it runs against.
struct RaceEvents {
    std::function<void()> arrived;                         // it is there: the race can start
    std::function<void(const PositionMessage&)> position;  // where its runner is
    std::function<void()> falseStart;                      // it made a false start
    std::function<void()> lost;                            // it is gone
};

class RaceLink {
public:
    // A link of the race scene in a role (joining or hosting); its events reach the race only while the
    // scene is shown.
    RaceLink(shell::Scene& race, bool joins, std::unique_ptr<LinkTransport> transport, RaceEvents events);
    RaceLink(const RaceLink&) = delete;
    RaceLink& operator=(const RaceLink&) = delete;

    // Takes the role: starts the transport and waits for the other device (a joining device goes to
    // hostAddress when one is given).
    void take(const std::string& hostAddress);
    // Hands a position message (or the false-start signal) to the other device.
    void send(const nlohmann::json& message);
    // Ends the transport, once.
    void close();

    // The device the race runs against, once it is there.
    std::optional<PeerId> peer() const { return peer_; }
    bool closed() const { return closed_; }

private:
    // A device is there: the first one is the other device, a later joiner is let go.
    void arrived(PeerId device);
    // A message of a device: the other device's position or false start; anything else says nothing.
    void received(PeerId device, const nlohmann::json& message);
    // A device is gone: the race hears of it when it is the other device.
    void lost(PeerId device);

    shell::Scene& race_;
    bool joins_;
    std::unique_ptr<LinkTransport> transport_;
    RaceEvents events_;
    std::optional<PeerId> peer_;
    bool closed_ = false;
};

}  // namespace multiplayer
