// Fuzzes what the transport takes from the network: datagrams on a host's channel (file packets among
// them), at the host's broadcast socket, at a joining device awaiting its reply or hearing presence
// broadcasts, and on a joined device's channel. The first byte picks the target; the rest is cut into
// datagrams at every 0xFF byte, which JSON text never holds. Everything goes over 127.0.0.1.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/client.h"
#include "multiplayer/protocol.h"
#include "multiplayer/server.h"
#include "platform/headless/headless.h"

namespace {

using nlohmann::json;
using multiplayer::Client;
using multiplayer::Server;

constexpr std::size_t kMaxDatagrams = 8;
constexpr int kCleanEvery = 512;  // runs between clearings of the received files

// Settings of every end: loopback, free ports, no broadcast, a saved file to protect.
multiplayer::NetConfig config(const std::string& address) {
    multiplayer::NetConfig c = multiplayer::NetConfig::loopback(address, "fuzz");
    c.protectedFiles = {"savegame.dat"};
    return c;
}

// A raw UDP socket with a network of its own.
struct Raw {
    pf::Log log;
    pf::Net net{log};
    pf::UdpSocket socket;
    explicit Raw(const std::string& address) {
        net.requireLoopback();
        pf::NetStatus status = pf::NetStatus::Ok;
        socket = net.openUdp(address, 0, status);
    }
    void drain() {
        pf::Datagram d;
        for (int i = 0; i < 4096 && socket.receive(d) == pf::NetStatus::Ok; ++i) {
        }
    }
};

struct World {
    pf::HeadlessBackend hostBackend;
    pf::HeadlessBackend joinBackend;
    Server server{hostBackend.platform(), config("127.0.0.1")};
    Raw device{"127.0.0.2"};        // joins the host by hand
    Raw stranger{"127.0.0.3"};      // sends to the host's broadcast socket
    Raw fakeHost{"127.0.0.1"};      // a host played by hand: its broadcast socket...
    Raw fakeChannel{"127.0.0.1"};   // ...and its channel socket
    Client joining{joinBackend.platform(), config("127.0.0.4")};
    Client joined{joinBackend.platform(), config("127.0.0.5")};
    int deviceID = 0;
    int runs = 0;

    World() {
        hostBackend.platform().console().echo = false;
        joinBackend.platform().console().echo = false;
        joining.scanServersInternet();
    }

    // Joins the hand-driven device to the host afresh, once its last join was dropped.
    void joinDevice() {
        if (server.record(deviceID)) return;
        pf::NetStatus status = pf::NetStatus::Ok;
        device.socket = device.net.openUdp("127.0.0.2", 0, status);
        const auto request = multiplayer::encodeMessage(multiplayer::joinRequestMessage("Ventaro", device.socket.port()));
        device.socket.sendTo(*request, pf::Endpoint{"127.0.0.1", server.broadcastPort()});
        server.connectTick();
        pf::Datagram reply;
        if (device.socket.receive(reply) != pf::NetStatus::Ok) return;
        const auto value = multiplayer::decodeMessage(reply.data);
        const auto parsed = value ? multiplayer::readJoinReply(*value) : std::nullopt;
        if (!parsed) return;
        device.socket.connect(pf::Endpoint{"127.0.0.1", parsed->channelPort});
        deviceID = static_cast<int>(parsed->clientID);
    }

    // Joins the second client to the hand-played host afresh, once it lost it.
    void joinClient() {
        if (joined.connected()) return;
        joined.disconnect();
        joined.connect("127.0.0.1:" + std::to_string(fakeHost.socket.port()));
        fakeHost.drain();
        const auto reply = multiplayer::encodeMessage(
            multiplayer::joinReplyMessage("Ventaro", "fake", fakeChannel.socket.port(), 1));
        fakeHost.socket.sendTo(*reply, pf::Endpoint{"127.0.0.5", joined.channelPort()});
        joined.receiveTick();
    }
};

World& world() {
    static World w;
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    World& w = world();
    std::vector<std::string> datagrams(1);
    for (std::size_t i = 1; i < size && datagrams.size() <= kMaxDatagrams; ++i) {
        if (data[i] == 0xFF) datagrams.emplace_back();
        else datagrams.back() += static_cast<char>(data[i]);
    }
    switch (data[0] % 4) {
    case 0:
        w.joinDevice();
        for (const auto& d : datagrams) w.device.socket.send(d);
        w.server.receiveTick();
        w.server.mainLoopTick();
        w.device.drain();
        break;
    case 1:
        for (const auto& d : datagrams) w.stranger.socket.sendTo(d, pf::Endpoint{"127.0.0.1", w.server.broadcastPort()});
        w.server.connectTick();
        w.stranger.drain();
        break;
    case 2:
        if (w.joining.connected() || !w.joining.joining()) {
            w.joining.disconnect();
            w.joining.scanServersInternet();
            w.joining.connect("127.0.0.1:" + std::to_string(w.fakeHost.socket.port()));
        }
        for (const auto& d : datagrams) {
            w.fakeHost.socket.sendTo(d, pf::Endpoint{"127.0.0.4", w.joining.channelPort()});
            w.fakeHost.socket.sendTo(d, pf::Endpoint{"127.0.0.4", w.joining.presencePort()});
        }
        w.joining.receiveTick();
        w.fakeHost.drain();
        break;
    default:
        w.joinClient();
        for (const auto& d : datagrams) w.fakeChannel.socket.sendTo(d, pf::Endpoint{"127.0.0.5", w.joined.channelPort()});
        w.joined.receiveTick();
        w.joined.mainLoopTick();
        w.fakeChannel.drain();
        break;
    }
    if (++w.runs % kCleanEvery == 0) {
        for (auto* backend : {&w.hostBackend, &w.joinBackend}) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(backend->platform().storage().folder(), error)) {
                if (entry.path().filename().string().front() != '.') std::filesystem::remove(entry.path(), error);
            }
        }
    }
    return 0;
}
