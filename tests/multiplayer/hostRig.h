#pragma once
// A host on a headless device and raw joining devices that speak the protocol by hand over 127.0.0.x.

#include <memory>
#include <string>

#include "multiplayer/server.h"
#include "netRig.h"

namespace netrig {

// A raw device joined to the host: its socket is connected to its host channel port.
struct Joiner {
    std::unique_ptr<RawPeer> peer;
    int clientID = 0;
    int hostPort = 0;

    // Sends an envelope on the channel.
    void send(const json& payload, const json& header = json::array({1, 0}), const json& acks = json::array({0})) {
        peer->sendJson(json::array({payload, header, acks}));
    }
    // Every envelope the host sent it since the last look.
    std::vector<json> received() { return peer->drainJson(); }
};

struct HostRig : ::testing::Test {
    Device host;
    multiplayer::Server server{host.platform(), loopbackConfig()};
    Events events{host.platform(), {"varlinkPlayerJoined", "varlinkPlayerDropped", "varlinkReceived", "varlinkFileReceived"}};

    HostRig() = default;
    // A host with other settings.
    explicit HostRig(multiplayer::NetConfig config) : server{host.platform(), std::move(config)} {}

    pf::Endpoint broadcastSocket() const { return pf::Endpoint{"127.0.0.1", server.broadcastPort()}; }

    // A device at the address joins through the broadcast socket in one connect tick.
    Joiner join(const std::string& address = "127.0.0.1") {
        Joiner joiner;
        joiner.peer = std::make_unique<RawPeer>(address);
        joiner.peer->sendJson(multiplayer::joinRequestMessage("Ventaro", joiner.peer->port()), broadcastSocket());
        server.connectTick();
        const auto replies = joiner.peer->drainJson();
        EXPECT_EQ(replies.size(), 1u) << "one join reply";
        const auto reply = replies.empty() ? std::nullopt : multiplayer::readJoinReply(replies.back());
        if (!reply) {
            ADD_FAILURE() << "no join reply for " << address;
            return joiner;
        }
        joiner.clientID = static_cast<int>(reply->clientID);
        joiner.hostPort = reply->channelPort;
        EXPECT_EQ(joiner.peer->socket.connect(pf::Endpoint{"127.0.0.1", joiner.hostPort}), pf::NetStatus::Ok);
        return joiner;
    }
    // Runs the host's receive tick n times.
    void receiveTicks(int n) {
        for (int i = 0; i < n; ++i) server.receiveTick();
    }
    // Runs the host's main-loop tick n times.
    void mainLoopTicks(int n) {
        for (int i = 0; i < n; ++i) server.mainLoopTick();
    }
};

}  // namespace netrig
