#pragma once
// The host side of the multiplayer transport. It announces itself on the local network, admits joining
// devices there (and, with a matchmaker server configured, devices that the matchmaker introduces), keeps
// a channel to each, and reports on the platform's runtime event bus, from inside its ticks:
//   "varlinkPlayerJoined"  {name, clientID, internet (true, only for a device joined through the matchmaker)}
//   "varlinkPlayerDropped" {name, clientID, message: "user disconnect", "timeout" or "closed"}
//   "varlinkReceived"      {name, clientID, message}
//   "varlinkFileReceived"  {name, filename, clientID}
// A device's Client object is `client(clientID)`. The host runs on the platform's own timers, not the
// registry's, so cancelling a scene's timers leaves it running; it lives as long as the program.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "multiplayer/channels.h"
#include "multiplayer/netConfig.h"
#include "multiplayer/protocol.h"
#include "platform/platform.h"

namespace multiplayer {

// Bounds of the host's joining.
inline constexpr std::size_t kMaxJoinedDevices = 16;
inline constexpr std::size_t kMaxPendingClients = 16;
inline constexpr int kPendingExpiryTicks = 60;     // connect ticks a matchmaker's joiner may stay pending
inline constexpr double kMatchmakerCheckMs = 500;  // between tests of the matchmaker connection

class Server;

// One joined device as the host's application holds it. Its operations do nothing once the device is gone.
class ClientObject {
public:
    ClientObject(std::weak_ptr<Server*> server, int clientID) : clientID(clientID), server_(std::move(server)) {}

    const int clientID;

    // Sends an application message, ordinary.
    void send(const nlohmann::json& message);
    // Sends an application message, priority; the callback hears "began", then "complete" or "cancelled".
    void sendPriority(const nlohmann::json& message, PriorityCallback callback = {});
    // Queues a file of a folder (empty: the documents folder) under its own or another name.
    bool sendFile(const std::string& fileName, const std::filesystem::path& baseFolder = {},
                  const std::optional<std::string>& destinationName = std::nullopt);
    // Drops the device with "user disconnect".
    void disconnect();

private:
    std::weak_ptr<Server*> server_;
};

class Server {
public:
    Server(pf::Platform& platform, NetConfig config);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Replaces each option that the table gives a value; nothing else changes until the next start.
    void setOptions(const nlohmann::json& table);
    // Starts the timers (a running set is replaced): recharge, broadcast, connect, main loop, receive.
    void start();
    // Starts for play on the local network only.
    void startLocal();
    // Starts, then connects to the matchmaker server and registers there once the connection stands.
    void startInternet();
    // Ends every timer and the matchmaker connection; channels, queues and counters stay.
    void stop();
    // Drops every device whose channel is open, with "user disconnect".
    void disconnect();
    // Stores the custom value (none: keeps it), rebuilds the presence broadcast and re-registers.
    void setCustomBroadcast(const std::optional<nlohmann::json>& value = std::nullopt);
    // Keeps the matchmaker's address and TCP port for the next startInternet; false for a bad one.
    bool setMatchmakerURL(const std::string& host, int port);

    // The routines the ticks run; public so a test can drive them one by one.
    void rechargeCredits(std::int64_t amount) { channels_.rechargeCredits(amount); }
    void sendToClient(const nlohmann::json& payload, int clientID, Kind kind, PriorityCallback callback = {});
    // Sends an ordinary application message to a device, as sendToClient with its messagePayload does.
    void sendMessageToClient(const nlohmann::json& message, int clientID);
    bool queueFileSend(const std::string& fileName, const std::filesystem::path& baseFolder, int clientID,
                       const std::optional<std::string>& destinationName);
    void receiveTick() { channels_.receiveTick(); }
    void mainLoopTick() { channels_.mainLoopTick(); }
    void broadcastTick();
    void connectTick();

    // The Client object of a joined device, or nullptr.
    std::shared_ptr<ClientObject> client(int clientID) const;
    const TransportOptions& options() const { return options_; }
    std::int64_t credits() const { return channels_.credits(); }
    // The joined devices' clientIDs, in increasing order.
    std::vector<int> joinedIDs() const;
    // The port where join requests are taken and from where presence broadcasts leave.
    int broadcastPort() const { return broadcastSocket_.port(); }
    // A joined device's channel counters, or nullptr.
    const ChannelRecord* record(int clientID) const { return channels_.record(clientID); }
    // The host channel port of a joined device, 0 when it has none.
    int channelPort(int clientID) const { return channels_.localPort(clientID); }
    bool running() const { return !timers_.empty(); }
    bool matchmakerPresent() const { return matchmaker_.isOpen(); }
    std::size_t pendingCount() const { return pending_.size(); }
    std::size_t waitingCount() const { return channels_.waitingCount(); }

private:
    friend class ClientObject;
    struct Joined {
        std::string ip;        // its key: the source address, or public address and port for the matchmaker's
        int port = 0;          // its host channel port, or its public port for the matchmaker's
        bool internet = false;
        bool keyed = true;     // still held under its key (false while its drop is reported)
        std::shared_ptr<ClientObject> clientObject;
    };
    struct Pending {
        pf::Endpoint endpoint;  // the device's public address and port
        pf::UdpSocket socket;
        int age = 0;            // connect ticks spent pending
    };

    // Drops a device whose channel is open.
    void drop(int clientID, const std::string& message);
    // Reads the join requests and other datagrams at the broadcast socket.
    void takeJoinRequests();
    // Admits a device of the local network.
    void joinLocal(const pf::Endpoint& source, int channelPort);
    // Whether datagrams to the endpoint would reach one of the host's own sockets (`opened`, a socket
    // just opened for a device, included), so that a channel to it would keep itself alive.
    bool reachesOwnSocket(const pf::Endpoint& endpoint, const pf::UdpSocket& opened) const;
    // Takes one line from the matchmaker and makes a pending client of a new-client notice.
    void takeMatchmakerLine();
    // Sends each pending client's notice and punch and admits it on its punch.
    void servePending();
    // Gives a device the next clientID, its record and its Client object, and reports it.
    void admit(pf::UdpSocket socket, const pf::Endpoint& peer, Joined joined);
    // Builds the presence broadcast text from the current options.
    void buildPresence();
    // Sends the registration line on the matchmaker connection.
    void sendRegistration();
    // Whether a device of the local network is held under this address.
    bool joinedFrom(const std::string& address) const;
    void cancelTimers(std::vector<pf::ListenerId>& timers);
    void trace(const std::string& line) { platform_.console().line(line); }

    pf::Platform& platform_;
    NetConfig config_;
    TransportOptions options_;
    std::shared_ptr<Server*> self_;
    pf::Reusable<nlohmann::json> receivedEvent_;  // the "varlinkReceived" event, kept from message to message
    Channels channels_;
    std::map<int, Joined> joined_;
    int lastClientID_ = 0;
    std::vector<pf::ListenerId> timers_;
    std::vector<pf::ListenerId> connectMatchmaker_;

    pf::UdpSocket broadcastSocket_;
    pf::UdpSocket spareSocket_;
    std::string deviceName_;
    std::string presenceText_;
    std::string replyApplicationName_;
    std::optional<pf::Endpoint> matchmakerAddress_;  // its TCP port; notices go to the UDP port one above
    pf::TcpSocket matchmaker_;
    std::vector<Pending> pending_;
};

}  // namespace multiplayer
