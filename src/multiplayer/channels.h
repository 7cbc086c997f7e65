#pragma once
// Channels to peers, as both ends of the multiplayer transport keep them: one connected UDP socket per
// peer with its received count, acknowledgement list, keep-alive and time-out counters; the priority
// datagrams that wait for an acknowledgement under their sequence slots; the credits; and the files going
// out and coming in. The host keeps one channel per joined device, a joining device one to its host.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "multiplayer/fileTransfer.h"
#include "multiplayer/protocol.h"
#include "platform/jsonInPlace.h"
#include "platform/net.h"
#include "platform/platform.h"
#include "platform/reusable.h"

namespace multiplayer {

inline constexpr int kHeartbeatTicks = 40;        // receive ticks without a send before a keep-alive
inline constexpr int kResendTicks = 50;           // main-loop ticks before a waiting datagram goes again
inline constexpr int kMaxReadsPerTick = 128;      // datagrams taken from one socket in one tick
inline constexpr int kMaxAckList = 256;           // slots one acknowledgement list holds
inline constexpr std::int64_t kStartCredits = 9999;

// The options of a transport end, as setOptions sets them.
struct TransportOptions {
    int broadcastTime = 1000;
    std::string applicationName = kDefaultApplicationName;
    nlohmann::json customBroadcast = 1;
    int networkRate = 30;
    int connectTime = 1000;
    int timeoutTime = 150;
    std::int64_t maxCredits = 9999;
    int rechargeRate = 500;
    int rechargeAmount = 10;
    int circularBufferSize = 64;
    int packetSize = 2000;

    // Takes every key of the table that holds a value (neither null nor false); a key it does not know,
    // or a value of the wrong kind or out of range, is logged and left out.
    void apply(const nlohmann::json& table, pf::Log& log);
};

// Starts an endless platform timer that runs the tick every ms milliseconds, at most once a frame.
pf::ListenerId repeatEvery(pf::Platform& platform, double ms, std::function<void()> tick);

// Raises the "varlinkReceived" event {name, clientID (when given), message} of a message, in an event kept
// from message to message. The message is swapped into the event for the dispatch and back afterwards, so
// that neither the event nor the value the message was read into needs new memory.
void dispatchReceived(pf::Platform& platform, pf::Reusable<nlohmann::json>& kept, nlohmann::json& message,
                      const int* clientID);
// The "varlinkReceived" event as an end keeps it between messages: its name, a clientID of 0 when it
// carries one, and a null message.
nlohmann::json receivedEvent(bool withClientID);

// What a priority datagram's callback is told: "began", then "complete" or "cancelled".
struct PriorityEvent {
    std::string phase;
};
using PriorityCallback = std::function<void(const PriorityEvent&)>;

// One end's counters of a channel.
struct ChannelRecord {
    int timeoutTime = 150;
    int numMessages = 0;
    int heartbeatTimer = kHeartbeatTicks;
    int numHighPriorityRecieved = 0;
    nlohmann::json HighPriorityRecieved = nlohmann::json::array({0});
};

class Channels {
public:
    // What the owner hears, from inside the ticks.
    struct Hooks {
        std::function<void(int peer, nlohmann::json& message)> received;  // the message may be swapped out and back
        std::function<void(int peer, const std::string& filename)> fileReceived;
        std::function<void(int peer, const std::string& message)> lost;  // "timeout" or "closed"
    };

    // Channels that receive files into the platform's documents folder within the limits.
    Channels(pf::Platform& platform, const TransportOptions& options, ReceiveLimits received, Hooks hooks);

    // Takes a socket that is connected to the peer as the peer's channel.
    void open(int peer, pf::UdpSocket socket, const pf::Endpoint& endpoint);
    bool isOpen(int peer) const;
    // Closes a peer's socket and discards its unfinished incoming files; its record stays until forget.
    void close(int peer);
    void forget(int peer);
    const ChannelRecord* record(int peer) const;
    // The local port of a peer's channel socket, 0 when it has none.
    int localPort(int peer) const;
    // The peers whose channels are open, in increasing order.
    std::vector<int> openPeers() const;

    // An ordinary datagram with the payload; false when nothing could be sent.
    bool send(int peer, const nlohmann::json& payload);
    // An ordinary datagram with the application message, as send with messagePayload(message) but with
    // nothing built on the way; false when nothing could be sent.
    bool sendMessage(int peer, const nlohmann::json& message);
    // A priority datagram with the payload under the next free slot; false, after telling the callback
    // "cancelled", when the peer has no open channel or every slot holds a waiting datagram.
    bool sendPriority(int peer, const nlohmann::json& payload, PriorityCallback callback);
    // Queues a file for a peer; false when it cannot be opened.
    bool queueFile(int peer, const std::filesystem::path& path, const std::string& name);

    // Drains every open channel, then its time-out and keep-alive.
    void receiveTick();
    // Sends the next file packet, then re-sends or cancels the waiting priority datagrams.
    void mainLoopTick();

    void rechargeCredits(std::int64_t amount);
    std::int64_t credits() const { return credits_; }
    std::size_t waitingCount() const { return waiting_.size(); }

private:
    struct Channel {
        pf::UdpSocket socket;
        pf::Endpoint endpoint;
        ChannelRecord record;
    };
    struct Waiting {
        nlohmann::json envelope;
        int countdown = kResendTicks;
        int peer = 0;
        PriorityCallback callback;
    };

    Channel* find(int peer);
    const Channel* find(int peer) const;
    // Reads one peer's channel, then counts its time-out down and sends a keep-alive when one is due.
    void serve(int peer);
    // Acts on one datagram from a peer.
    void take(int peer, const pf::Datagram& datagram);
    struct Taken;
    // Acts on one datagram from a peer, read into the given value, fields and spares.
    void take(int peer, const pf::Datagram& datagram, Taken& taken);
    // Sends an ordinary datagram of a payload type with, for a message, the message; the text is written
    // into a string kept from send to send.
    bool sendOrdinary(int peer, PayloadType type, const nlohmann::json* message);
    // Clears the peer's own waiting datagram under a slot and tells its callback "complete".
    void acknowledge(int peer, std::int64_t slot);
    // The envelope for a first send, which starts the peer's count and list afresh.
    std::optional<std::string> firstSend(Channel& channel, const nlohmann::json& payload, Kind kind,
                                         std::int64_t slot, nlohmann::json* envelope);
    // Sends text on a channel and takes one credit.
    void transmit(Channel& channel, const std::string& text);
    // Starts the peer's count and list afresh after a first send.
    static void restartRecord(ChannelRecord& record);
    // The first slot from the next one on that holds no waiting datagram.
    std::optional<int> freeSlot() const;
    void fileStep();
    void resendStep();

    pf::Platform& platform_;
    const TransportOptions& options_;
    Hooks hooks_;
    std::map<int, std::unique_ptr<Channel>> channels_;
    std::map<int, Waiting> waiting_;
    int nextSlot_ = 1;
    std::int64_t credits_ = kStartCredits;
    FileSender sender_;
    FileReceiver receiver_;
    // Kept from datagram to datagram and tick to tick, so that a steady frame needs no new memory.
    struct Taken {
        nlohmann::json value;
        EnvelopeFields fields;
        pf::JsonSpares spares;
    };
    pf::Reusable<Taken> taken_;
    pf::Reusable<std::vector<int>> peers_;
    pf::Datagram datagram_;
    std::string outgoing_;
};

}  // namespace multiplayer
