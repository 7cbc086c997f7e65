#pragma once
// The joining side of the multiplayer transport. It hears the presence broadcasts of hosts of its
// application name, joins one, keeps the channel to it alive and reports on the platform's runtime event
// bus, from inside its own ticks:
//   "varlinkServerFound"   {name, serverIP, serverName, customBroadcast}   (each host once per scan)
//   "varlinkConnected"     {name, serverIP, clientID}                       (once per join)
//   "varlinkReceived"      {name, message}
//   "varlinkFileReceived"  {name, filename}
//   "varlinkDisconnected"  {name, message: "timeout" or "closed"}          (the host is gone)
// After `disconnect` it reports nothing until it is started again. It lives as long as the program, so a
// later race finds it as the last one left it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "multiplayer/channels.h"
#include "multiplayer/netConfig.h"
#include "multiplayer/protocol.h"
#include "platform/platform.h"

namespace multiplayer {

// Hosts one scan remembers.
inline constexpr std::size_t kMaxFoundHosts = 32;

class Client {
public:
    Client(pf::Platform& platform, NetConfig config);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Replaces each option that the table gives a value.
    void setOptions(const nlohmann::json& table);
    // Starts listening for presence broadcasts and the transport's timers; nothing when it runs already.
    void start();
    // Reports every host of the application name heard from now on, each once.
    void scanServersInternet();
    // Joins the host at an address ("a.b.c.d", whose port the host's presence broadcast tells, or
    // "a.b.c.d:port", the port of the host's broadcast socket); false when it is joining or joined already or
    // the address is none.
    bool connect(const std::string& host);
    // Sends an application message to the host, ordinary.
    void send(const nlohmann::json& message);
    // Sends an application message to the host, priority; the callback hears "began", then "complete" or
    // "cancelled".
    void sendPriority(const nlohmann::json& message, PriorityCallback callback = {});
    // Queues a file of a folder (empty: the documents folder) for the host under its own or another name.
    bool sendFile(const std::string& fileName, const std::filesystem::path& baseFolder = {},
                  const std::optional<std::string>& destinationName = std::nullopt);
    // Leaves the host and ends all activity, the search included; safe to repeat, also from inside one of
    // its own events.
    void disconnect();

    // The ticks; public so a test can drive them one by one.
    void receiveTick();
    void mainLoopTick() { channels_.mainLoopTick(); }
    void joinTick();

    bool running() const { return !timers_.empty(); }
    bool joining() const { return joinSocket_.isOpen(); }
    bool connected() const { return channels_.isOpen(hostPeer_); }
    std::int64_t clientID() const { return clientID_; }
    // Where it hears presence broadcasts, 0 when it does not.
    int presencePort() const { return presenceSocket_.port(); }
    // The port its join request and channel datagrams leave from, 0 when it has none.
    int channelPort() const;

private:
    struct FoundHost {
        pf::Endpoint endpoint;  // the host's broadcast socket, where join requests go
        std::string name;
        nlohmann::json customBroadcast;
    };

    // Reads presence broadcasts; reports new hosts while scanning and learns the port of the host to join.
    void hearPresence();
    // Reads the join socket for the host's reply; on a valid one opens the channel and reports it.
    void awaitReply();
    // Sends the join request, and an empty datagram that makes a host that admitted it already answer again.
    void sendJoinRequest(bool withEmpty);
    // The host is gone: closes the channel and reports why.
    void lose(const std::string& message);

    pf::Platform& platform_;
    NetConfig config_;
    TransportOptions options_;
    pf::Reusable<nlohmann::json> receivedEvent_;  // the "varlinkReceived" event, kept from message to message
    Channels channels_;
    std::vector<pf::ListenerId> timers_;
    pf::UdpSocket presenceSocket_;
    // The presence broadcast read last, kept so that hearing the host once a second needs no new memory.
    pf::Datagram presenceDatagram_;
    nlohmann::json presenceValue_;
    pf::UdpSocket joinSocket_;
    std::optional<pf::Endpoint> target_;  // the host to join; port 0 until a presence broadcast tells it
    std::vector<FoundHost> found_;
    bool scanning_ = false;
    int hostPeer_ = 0;                    // a new number for every join, so nothing of an old one lingers
    std::int64_t clientID_ = 0;
};

}  // namespace multiplayer
