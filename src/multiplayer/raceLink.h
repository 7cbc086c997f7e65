#pragma once
// The race link: what ties the two-player race to the other device. The hosting device drives the host
// transport and the joining device the joining transport; either way the link starts the race when the
// other device is there, sends the race's position messages, moves the other device's runner from
// theirs, restarts the start sequence on the other device's false start and leaves the race for the
// multiplayer menu when the other device is lost.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace shell {
class Game;
}

namespace multiplayer {

class HundredMetersMp;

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
void raceTrace(shell::Game& game, const std::string& line);

class RaceLink {
public:
    RaceLink(HundredMetersMp& race, std::unique_ptr<LinkTransport> transport);
    RaceLink(const RaceLink&) = delete;
    RaceLink& operator=(const RaceLink&) = delete;

    // Takes the race's role: starts the transport and waits for the other device.
    void take();
    // Hands a position message (or the false-start signal) to the other device.
    void send(const nlohmann::json& message);
    // Stops every timer, tween, sound and handler of the race and ends the transport; with `leave`, the
    // race then fades to the multiplayer menu.
    void teardown(bool leave);

    // The device the race runs against, once it is there.
    std::optional<PeerId> peer() const { return peer_; }
    bool closed() const { return closed_; }

private:
    void arrived(PeerId device);
    void received(PeerId device, const nlohmann::json& message);
    void lost(PeerId device);
    // The other device's false start: both devices stand at the start again.
    void peerFalseStart();
    // Moves the other device's runner to where its message puts it.
    void movePeer(const PositionMessage& position);

    HundredMetersMp& race_;
    std::unique_ptr<LinkTransport> transport_;
    std::optional<PeerId> peer_;
    bool closed_ = false;
};

}  // namespace multiplayer
