#include "multiplayer/raceLink.h"

#include <cmath>
#include <vector>

#include "multiplayer/client.h"
#include "multiplayer/server.h"
#include "shell/game.h"
#include "shell/scene.h"

namespace multiplayer {

namespace {

using nlohmann::json;

constexpr double kMessageTag = 3;
constexpr const char* kApplicationName = "Ventaro";  // only devices of this name race each other
constexpr const char* kCustomBroadcast = "100m";
constexpr PeerId kHost = 0;                          // the one device a joining device races

// The Transport events a role listens to, each removed at once when the role closes or goes.
class EventListeners {
public:
    explicit EventListeners(pf::Platform& platform) : platform_(platform) {}
    ~EventListeners() { removeAll(); }
    EventListeners(const EventListeners&) = delete;
    EventListeners& operator=(const EventListeners&) = delete;

    // Listens to the events of a name.
    pf::ListenerId add(const std::string& name, std::function<void(const json&)> listener) {
        ids_.push_back(platform_.addRuntimeListener(name, std::move(listener)));
        return ids_.back();
    }
    // Stops listening with one listener.
    void remove(pf::ListenerId id) { platform_.removeRuntimeListener(id); }
    // Stops listening altogether.
    void removeAll() {
        for (pf::ListenerId id : ids_) platform_.removeRuntimeListener(id);
        ids_.clear();
    }

private:
    pf::Platform& platform_;
    std::vector<pf::ListenerId> ids_;
};

// The sender or subject of a host transport's event.
PeerId deviceOf(const json& event) { return event.value("clientID", PeerId{-1}); }

// The message of a transport's event, as it stands in the event (null when it has none).
const json& messageOf(const json& event) {
    static const json kNone;
    const auto it = event.find("message");
    return it == event.end() ? kNone : *it;
}

// The hosting role: the host transport announces the race, takes joins and carries the messages.
class HostRole : public LinkTransport {
public:
    HostRole(pf::Platform& platform, Server& server) : server_(server), listeners_(platform) {}

    // Starts the host under the race's name and reports joins, drops and messages.
    void open(const std::string& /*hostAddress*/, LinkHandlers handlers) override {
        server_.setOptions(json{{"applicationName", kApplicationName}});
        server_.setCustomBroadcast(json(kCustomBroadcast));
        server_.startInternet();
        listeners_.add("varlinkPlayerDropped", [lost = handlers.lost](const json& e) { lost(deviceOf(e)); });
        listeners_.add("varlinkPlayerJoined", [arrived = handlers.arrived](const json& e) { arrived(deviceOf(e)); });
        listeners_.add("varlinkReceived", [received = handlers.received](const json& e) {
            received(deviceOf(e), messageOf(e));
        });
    }
    // Sends an ordinary message to a joined device.
    void send(PeerId to, const json& message) override {
        if (auto device = server_.client(static_cast<int>(to))) device->send(message);
    }
    // Drops a joined device.
    void release(PeerId device) override {
        if (auto joined = server_.client(static_cast<int>(device))) joined->disconnect();
    }
    // Hears no more, then ends the host's timers and drops every device.
    void close() override {
        listeners_.removeAll();
        server_.stop();
        server_.disconnect();
    }

private:
    Server& server_;
    EventListeners listeners_;
};

// The joining role: the joining transport finds a host (or goes to the given one) and carries the messages.
class JoinRole : public LinkTransport {
public:
    JoinRole(pf::Platform& platform, Client& client) : client_(client), listeners_(platform) {}

    // Starts the search under the race's name and joins the given host, or else the first one found.
    void open(const std::string& hostAddress, LinkHandlers handlers) override {
        client_.setOptions(json{{"applicationName", kApplicationName}});
        client_.start();
        client_.scanServersInternet();
        listeners_.add("varlinkReceived", [received = handlers.received](const json& e) {
            received(kHost, messageOf(e));
        });
        listeners_.add("varlinkConnected", [arrived = handlers.arrived](const json&) { arrived(kHost); });
        listeners_.add("varlinkDisconnected", [lost = handlers.lost](const json&) { lost(kHost); });
        if (!hostAddress.empty()) {
            client_.connect(hostAddress);
            return;
        }
        found_ = listeners_.add("varlinkServerFound", [this](const json& e) {
            listeners_.remove(found_);
            client_.connect(e.value("serverIP", std::string()));
        });
    }
    // Sends an ordinary message to the host.
    void send(PeerId /*to*/, const json& message) override { client_.send(message); }
    // A joining device races its host only: there is no other device to let go.
    void release(PeerId /*device*/) override {}
    // Hears no more, then leaves the host and ends the search.
    void close() override {
        listeners_.removeAll();
        client_.disconnect();
    }

private:
    Client& client_;
    EventListeners listeners_;
    pf::ListenerId found_ = 0;
};

// The program's host transport and joining transport, once made.
struct Transports {
    std::unique_ptr<Server> server;
    std::unique_ptr<Client> client;
};

}  // namespace

TransportFactory programTransports() {
    auto held = std::make_shared<Transports>();
    return [held](shell::Game& game, bool joins) -> std::unique_ptr<LinkTransport> {
        if (joins) {
            if (!held->client) held->client = std::make_unique<Client>(game.platform, NetConfig::fromGame(game));
            return std::make_unique<JoinRole>(game.platform, *held->client);
        }
        if (!held->server) held->server = std::make_unique<Server>(game.platform, NetConfig::fromGame(game));
        return std::make_unique<HostRole>(game.platform, *held->server);
    };
}

std::optional<PositionMessage> readPositionMessage(const nlohmann::json& message) {
    if (!message.is_array() || message.size() < 3) return std::nullopt;
    const nlohmann::json& x = message[1];
    const nlohmann::json& speed = message[2];
    if (!x.is_number() || !speed.is_number()) return std::nullopt;
    PositionMessage position{x.get<double>(), speed.get<double>()};
    if (!std::isfinite(position.x) || !std::isfinite(position.speed)) return std::nullopt;
    return position;
}

json positionMessage(double x, double speed) {
    json message;
    fillPositionMessage(message, x, speed);
    return message;
}

void fillPositionMessage(json& message, double x, double speed) {
    if (!message.is_array() || message.size() != 3) message = json::array({kMessageTag, 0, 0});
    message[0] = kMessageTag;
    message[1] = x;
    message[2] = speed;
}

void raceTrace(shell::Game& game, std::string_view line) { game.platform.console().line(line); }

RaceLink::RaceLink(shell::Scene& race, bool joins, std::unique_ptr<LinkTransport> transport, RaceEvents events)
    : race_(race), joins_(joins), transport_(std::move(transport)), events_(std::move(events)) {}

void RaceLink::take(const std::string& hostAddress) {
    raceTrace(race_.game(), joins_ ? "making client" : "server");
    LinkHandlers handlers;
    handlers.arrived = race_.guard([this](PeerId device) { arrived(device); });
    handlers.received = race_.guard([this](PeerId device, const nlohmann::json& message) { received(device, message); });
    handlers.lost = race_.guard([this](PeerId device) { lost(device); });
    transport_->open(hostAddress, std::move(handlers));
}

void RaceLink::send(const nlohmann::json& message) {
    if (closed_ || !peer_) return;
    transport_->send(*peer_, message);
}

void RaceLink::arrived(PeerId device) {
    if (closed_) return;
    if (peer_) {
        if (!joins_) transport_->release(device);
        return;
    }
    peer_ = device;
    raceTrace(race_.game(), joins_ ? "PLAYER CONNECTED" : "PLAYER joined");
    events_.arrived();
}

void RaceLink::received(PeerId device, const nlohmann::json& message) {
    if (closed_ || peer_ != device) return;
    const std::optional<PositionMessage> position = readPositionMessage(message);
    if (!position) return;
    if (position->speed == kFalseStartSignal) {
        events_.falseStart();
        return;
    }
    events_.position(*position);
}

void RaceLink::lost(PeerId device) {
    if (closed_) return;
    if (!joins_ && peer_ != device) return;
    raceTrace(race_.game(), joins_ ? "ups, disconnected" : "player dropped");
    events_.lost();
}

void RaceLink::close() {
    if (closed_) return;
    closed_ = true;
    transport_->close();
}

}  // namespace multiplayer
