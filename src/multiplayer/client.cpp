// The joining transport: finding hosts, the join handshake and the channel to the host.

#include "multiplayer/client.h"

#include <algorithm>

namespace multiplayer {

namespace {

using nlohmann::json;

constexpr double kReceiveMs = 1;  // every frame

}  // namespace

// Makes the joining side; nothing runs until start.
Client::Client(pf::Platform& platform, NetConfig config)
    : platform_(platform),
      config_(std::move(config)),
      channels_(platform, options_, config_.receiveLimits(),
                Channels::Hooks{
                    [this](int, json& message) { dispatchReceived(platform_, receivedEvent_, message, nullptr); },
                    [this](int, const std::string& filename) {
                        platform_.dispatchRuntimeEvent("varlinkFileReceived",
                                                       json{{"name", "varlinkFileReceived"}, {"filename", filename}});
                    },
                    [this](int, const std::string& message) { lose(message); },
                }) {
    if (config_.loopbackOnly) platform_.net().requireLoopback();
    receivedEvent_.with([](json& event) { event = receivedEvent(false); });
}

// Ends the timers and closes every socket.
Client::~Client() { disconnect(); }

// Values that are read on use count at once, but the intervals of the timers were fixed by start:
// a new networkRate or connectTime takes hold only after disconnect and another start.
void Client::setOptions(const json& table) { options_.apply(table, platform_.log()); }

void Client::start() {
    if (running()) return;
    pf::NetStatus status = pf::NetStatus::Ok;
    // Whether this socket opened is not looked at: the timers run either way, and joining a host
    // whose port is given does not need presence broadcasts.
    presenceSocket_ = platform_.net().openUdp(config_.bindAddress, config_.presenceListenPort, status);
    timers_ = {
        repeatEvery(platform_, kReceiveMs, [this] { receiveTick(); }),
        repeatEvery(platform_, options_.networkRate, [this] { mainLoopTick(); }),
        repeatEvery(platform_, options_.connectTime, [this] { joinTick(); }),
    };
}

void Client::scanServersInternet() {
    start();
    scanning_ = true;
    found_.clear();
}

bool Client::connect(const std::string& host) {
    if (joining() || connected()) return false;
    auto endpoint = pf::parseEndpoint(host);
    if (!endpoint) {
        // Text that is no endpoint is looked up as a host name, and port 0 marks the port as not
        // known yet.
        const auto address = platform_.net().resolve(host);
        if (!address) return false;
        endpoint = pf::Endpoint{*address, 0};
    }
    start();
    pf::NetStatus status = pf::NetStatus::Ok;
    joinSocket_ = platform_.net().openUdp(config_.bindAddress, 0, status);
    if (!joinSocket_.isOpen()) return false;
    target_ = endpoint;
    // A host heard in an earlier scan supplies the missing port. Otherwise no request leaves here,
    // and hearPresence sends it when the host's broadcast comes. The result true means that
    // joining has begun, not that the host answered.
    if (target_->port == 0) {
        const auto heard = std::find_if(found_.begin(), found_.end(),
                                        [this](const FoundHost& h) { return h.endpoint.address == target_->address; });
        if (heard != found_.end()) target_->port = heard->endpoint.port;
    }
    if (target_->port != 0) sendJoinRequest(false);
    return true;
}

// The join socket itself becomes the channel's socket, so the port stays the same across the join.
int Client::channelPort() const { return joining() ? joinSocket_.port() : channels_.localPort(hostPeer_); }

void Client::send(const json& message) { channels_.sendMessage(hostPeer_, message); }

// Without an open channel the callback hears "cancelled" before this returns.
void Client::sendPriority(const json& message, PriorityCallback callback) {
    channels_.sendPriority(hostPeer_, messagePayload(message), std::move(callback));
}

bool Client::sendFile(const std::string& fileName, const std::filesystem::path& baseFolder,
                      const std::optional<std::string>& destinationName) {
    if (!connected()) return false;
    const std::filesystem::path folder = baseFolder.empty() ? platform_.storage().folder() : baseFolder;
    return channels_.queueFile(hostPeer_, folder / fileName, destinationName.value_or(fileName));
}

// Raises no event. Priority datagrams still waiting are left in channels_, whose next mainLoopTick
// cancels them because their peer is no longer found. hostPeer_ keeps its value, so the next join
// gets a new number.
void Client::disconnect() {
    for (pf::ListenerId id : timers_) platform_.cancelTimer(id);
    timers_.clear();
    presenceSocket_.close();
    joinSocket_.close();
    channels_.close(hostPeer_);
    channels_.forget(hostPeer_);
    target_.reset();
    found_.clear();
    scanning_ = false;
    clientID_ = 0;
}

void Client::receiveTick() {
    hearPresence();
    // This order lets a reply read now open the channel, which is then served in the same tick.
    if (joining()) awaitReply();
    channels_.receiveTick();
}

// Resends the join request, with an empty datagram, until the host's reply comes.
void Client::joinTick() {
    if (joining() && target_ && target_->port != 0) sendJoinRequest(true);
}

// Needs target_ with a known port and an open join socket, which the callers check.
void Client::sendJoinRequest(bool withEmpty) {
    const auto request = encodeMessage(joinRequestMessage(options_.applicationName, joinSocket_.port()));
    if (request) joinSocket_.sendTo(*request, *target_);
    if (!withEmpty) return;
    const auto empty = encodeMessage(envelopeMessage(emptyPayload(), Kind::Ordinary, 0, 0, json::array({0})));
    if (empty) joinSocket_.sendTo(*empty, *target_);
}

void Client::hearPresence() {
    // A listener may call disconnect from the event below; the closed socket then ends the loop.
    for (int reads = 0; reads < kMaxReadsPerTick && presenceSocket_.isOpen(); ++reads) {
        pf::Datagram& datagram = presenceDatagram_;
        if (presenceSocket_.receive(datagram) != pf::NetStatus::Ok) return;
        json& value = presenceValue_;
        if (datagram.truncated || !decodeMessageInto(datagram.data, value)) continue;
        if (!isPresence(value, options_.applicationName)) continue;
        // The port the broadcast came from is the one join requests go to, so the request is sent
        // at once instead of at the next joinTick.
        if (joining() && target_ && target_->port == 0 && target_->address == datagram.from.address) {
            target_->port = datagram.from.port;
            sendJoinRequest(false);
        }
        const bool known = std::any_of(found_.begin(), found_.end(),
                                       [&datagram](const FoundHost& h) { return h.endpoint == datagram.from; });
        if (!scanning_ || known || found_.size() >= kMaxFoundHosts) continue;
        const auto presence = readPresence(value, options_.applicationName);
        // Stored before the event is raised, so a listener that calls connect with the serverIP
        // finds the port in found_.
        found_.push_back(FoundHost{datagram.from, presence->deviceName, presence->customBroadcast});
        platform_.dispatchRuntimeEvent("varlinkServerFound", json{{"name", "varlinkServerFound"},
                                                                  {"serverIP", datagram.from.address},
                                                                  {"serverName", presence->deviceName},
                                                                  {"customBroadcast", presence->customBroadcast}});
    }
}

void Client::awaitReply() {
    for (int reads = 0; reads < kMaxReadsPerTick && joining(); ++reads) {
        pf::Datagram datagram;
        if (joinSocket_.receive(datagram) != pf::NetStatus::Ok) return;
        // Only the address is compared, as the channel's port comes from the reply itself.
        if (!target_ || datagram.from.address != target_->address || datagram.truncated) continue;
        const auto value = decodeMessage(datagram.data);
        const auto reply = value ? readJoinReply(*value) : std::nullopt;
        if (!reply) continue;
        const pf::Endpoint host{target_->address, reply->channelPort};
        if (joinSocket_.connect(host) != pf::NetStatus::Ok) continue;
        // Datagrams and files still held for an earlier join carry the old number, so they cannot
        // reach the new host.
        ++hostPeer_;
        clientID_ = reply->clientID;
        channels_.open(hostPeer_, std::move(joinSocket_), host);
        // Closing the moved-from socket ends the joining state before the event, so a listener
        // finds connected true and joining false.
        joinSocket_.close();
        platform_.dispatchRuntimeEvent("varlinkConnected", json{{"name", "varlinkConnected"},
                                                                {"serverIP", host.address},
                                                                {"clientID", clientID_}});
        return;
    }
}

// The state is cleared before the event, so a listener may call connect again from inside it. The
// timers and a running scan go on, unlike after disconnect.
void Client::lose(const std::string& message) {
    channels_.close(hostPeer_);
    channels_.forget(hostPeer_);
    target_.reset();
    clientID_ = 0;
    platform_.dispatchRuntimeEvent("varlinkDisconnected", json{{"name", "varlinkDisconnected"}, {"message", message}});
}

}  // namespace multiplayer
