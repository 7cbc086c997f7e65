// The host transport: its timers, joins over the local network and through the matchmaker server,
// drops, and the Transport events it reports.

#include "multiplayer/server.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>

#include "multiplayer/trace.h"

namespace multiplayer {

namespace {

using nlohmann::json;

// Unlike the other four periods in start, which come from options_, this one is fixed, so
// setOptions can't change how often the channels are read.
constexpr double kReceiveMs = 1;  // every frame

// Whether a dotted IPv4 address is this machine's: a loopback address or that of one of its interfaces.
bool isThisMachine(const std::string& address) {
    // Loopback is tested first because it needs no interface list and so still gives an answer
    // when getifaddrs fails, a failure that otherwise counts as "not this machine".
    if (pf::isLoopbackIPv4(address)) return true;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return false;
    bool found = false;
    for (const ifaddrs* it = interfaces; it && !found; it = it->ifa_next) {
        // An interface may carry no address at all, so the null test has to come before the family
        // is read. Other families are skipped because the cast below holds for AF_INET only.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        found = ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) && address == text;
    }
    ::freeifaddrs(interfaces);
    return found;
}

}  // namespace

void ClientObject::send(const json& message) {
    // server_ points to the host's self_ cell, not to the host itself. The lock fails once the
    // host has reset that cell, and the message is then dropped silently.
    if (const auto server = server_.lock()) (*server)->sendMessageToClient(message, clientID);
}

void ClientObject::sendPriority(const json& message, PriorityCallback callback) {
    const auto server = server_.lock();
    // With the host gone, the callback still hears "cancelled", at once and from inside this call,
    // so a caller waiting for an outcome isn't left hanging.
    if (server) (*server)->sendToClient(messagePayload(message), clientID, Kind::Priority, std::move(callback));
    else if (callback) callback(PriorityEvent{"cancelled"});
}

bool ClientObject::sendFile(const std::string& fileName, const std::filesystem::path& baseFolder,
                            const std::optional<std::string>& destinationName) {
    const auto server = server_.lock();
    return server && (*server)->queueFileSend(fileName, baseFolder, clientID, destinationName);
}

void ClientObject::disconnect() {
    if (const auto server = server_.lock()) (*server)->drop(clientID, "user disconnect");
}

// Makes the host with its broadcast and spare sockets and its presence broadcast; nothing runs yet.
Server::Server(pf::Platform& platform, NetConfig config)
    : platform_(platform),
      config_(std::move(config)),
      self_(std::make_shared<Server*>(this)),
      channels_(platform, options_, config_.receiveLimits(),
                Channels::Hooks{
                    [this](int id, json& message) { dispatchReceived(platform_, receivedEvent_, message, &id); },
                    [this](int id, const std::string& filename) {
                        platform_.dispatchRuntimeEvent(
                            "varlinkFileReceived",
                            json{{"name", "varlinkFileReceived"}, {"filename", filename}, {"clientID", id}});
                    },
                    [this](int id, const std::string& message) { drop(id, message); },
                }) {
    // This has to precede the openUdp calls below, so that the restriction is in force when the
    // first sockets are made.
    if (config_.loopbackOnly) platform_.net().requireLoopback();
    receivedEvent_.with([](json& event) { event = receivedEvent(true); });
    pf::NetStatus status = pf::NetStatus::Ok;
    broadcastSocket_ = platform_.net().openUdp(config_.bindAddress, 0, status);
    spareSocket_ = platform_.net().openUdp(config_.bindAddress, 0, status);
    deviceName_ = config_.deviceName.empty() ? platform_.net().deviceName() : config_.deviceName;
    // The name is copied once, here. Join replies keep it after setOptions changes
    // options_.applicationName, while the presence broadcast and the registration read the option
    // itself.
    replyApplicationName_ = options_.applicationName;
    // This comes last because the presence text contains the device name and the spare socket's
    // port, both set just above.
    buildPresence();
}

// Ends the timers; the Client objects handed out become inert.
Server::~Server() {
    // The timer callbacks hold a bare pointer to this host, so none may remain once its members
    // start to go.
    cancelTimers(timers_);
    cancelTimers(connectMatchmaker_);
    // Members are destroyed in reverse order of declaration, so self_ would outlast channels_.
    // Resetting it here makes each ClientObject fail its lock before any of the host is taken
    // apart.
    self_.reset();
}

// Cancels a set of the host's timers.
void Server::cancelTimers(std::vector<pf::ListenerId>& timers) {
    // This can run from inside one of the timers it cancels: the matchmaker check calls
    // startInternet, which cancels connectMatchmaker_ once the outcome is known.
    for (pf::ListenerId id : timers) platform_.cancelTimer(id);
    timers.clear();
}

// The presence text isn't rebuilt here. A new application name reaches the broadcast only through
// setCustomBroadcast, which is why a caller sets the options first and the custom value second.
void Server::setOptions(const json& table) { options_.apply(table, platform_.log()); }

void Server::start() {
    // Without this, a second start would leave the first five timers running beside the new ones,
    // and credits would recharge twice as often.
    cancelTimers(timers_);
    timers_ = {
        repeatEvery(platform_, options_.rechargeRate, [this] { rechargeCredits(options_.rechargeAmount); }),
        repeatEvery(platform_, options_.broadcastTime, [this] { broadcastTick(); }),
        repeatEvery(platform_, options_.connectTime, [this] { connectTick(); }),
        repeatEvery(platform_, options_.networkRate, [this] { mainLoopTick(); }),
        repeatEvery(platform_, kReceiveMs, [this] { receiveTick(); }),
    };
}

void Server::startLocal() { start(); }

// Serves both as the first call and as its own follow-up. With no connection open it starts the
// timers, begins connecting and sets a repeating check that calls it again; with one open it goes
// straight to the state test. The early returns leave the local timers running, so local play
// works without a matchmaker. A call on an established connection only registers again.
void Server::startInternet() {
    if (!matchmaker_.isOpen()) {
        start();
        // The address is resolved once and then kept, and one stored by setMatchmakerURL takes
        // precedence over the configured host.
        if (!matchmakerAddress_) {
            if (config_.matchmakerHost.empty()) return;
            const auto address = platform_.net().resolve(config_.matchmakerHost);
            if (!address) {
                platform_.log().line("multiplayer: no matchmaker at \"" + config_.matchmakerHost + "\"; local play only");
                return;
            }
            matchmakerAddress_ = pf::Endpoint{*address, config_.matchmakerTcpPort};
        }
        pf::NetStatus status = pf::NetStatus::Ok;
        matchmaker_ = platform_.net().connectTcp(*matchmakerAddress_, status);
        if (!matchmaker_.isOpen()) return;
        connectMatchmaker_.push_back(repeatEvery(platform_, kMatchmakerCheckMs, [this] { startInternet(); }));
    }
    const pf::NetStatus state = matchmaker_.checkConnected();
    if (state == pf::NetStatus::Ok) {
        cancelTimers(connectMatchmaker_);
        // The registration has to wait for this state because the connection is opened without
        // waiting for it to stand. It uses the options as they are now, so changes made while
        // connecting are included.
        sendRegistration();
    } else if (state != pf::NetStatus::Empty) {
        // Empty means the connection is still being made, and the check timer tries again. Any
        // other state ends the attempt, and closing the socket lets a later startInternet begin
        // afresh.
        platform_.log().line("multiplayer: the matchmaker connection failed; local play only");
        cancelTimers(connectMatchmaker_);
        matchmaker_.close();
    }
}

void Server::stop() {
    cancelTimers(timers_);
    cancelTimers(connectMatchmaker_);
    matchmaker_.close();
}

void Server::disconnect() {
    // The loop walks the ids from openPeers and not joined_, because drop erases from joined_ and
    // would invalidate an iterator into it.
    for (int id : channels_.openPeers()) drop(id, "user disconnect");
}

void Server::setCustomBroadcast(const std::optional<json>& value) {
    if (value) options_.customBroadcast = *value;
    buildPresence();
    // While the connection is still being made nothing is sent here; startInternet registers with
    // the new value when it stands.
    if (matchmaker_.isOpen() && matchmaker_.checkConnected() == pf::NetStatus::Ok) sendRegistration();
}

bool Server::setMatchmakerURL(const std::string& host, int port) {
    // The port must stay below kMaxPort, not just reach it, because servePending sends its notices
    // to the port one above.
    if (port < 1 || port >= kMaxPort) return false;
    const auto address = platform_.net().resolve(host);
    if (!address) return false;
    matchmakerAddress_ = pf::Endpoint{*address, port};
    return true;
}

void Server::buildPresence() {
    presenceText_ = encodeMessage(presenceMessage(options_.applicationName, deviceName_, spareSocket_.port(),
                                                  options_.customBroadcast))
                        .value_or("");
}

void Server::sendRegistration() {
    matchmaker_.send(registrationLine(options_.applicationName, deviceName_, options_.customBroadcast));
}

// Sends a payload to a device, ordinary or priority.
void Server::sendToClient(const json& payload, int clientID, Kind kind, PriorityCallback callback) {
    // Only priority sending uses the callback; for an ordinary payload it is never called.
    if (kind == Kind::Ordinary) channels_.send(clientID, payload);
    else channels_.sendPriority(clientID, payload, std::move(callback));
}

void Server::sendMessageToClient(const json& message, int clientID) { channels_.sendMessage(clientID, message); }

// Queues a file of a folder for a device.
bool Server::queueFileSend(const std::string& fileName, const std::filesystem::path& baseFolder, int clientID,
                           const std::optional<std::string>& destinationName) {
    const std::filesystem::path folder = baseFolder.empty() ? platform_.storage().folder() : baseFolder;
    return channels_.queueFile(clientID, folder / fileName, destinationName.value_or(fileName));
}

std::shared_ptr<ClientObject> Server::client(int clientID) const {
    const auto it = joined_.find(clientID);
    return it == joined_.end() ? nullptr : it->second.clientObject;
}

std::vector<int> Server::joinedIDs() const {
    std::vector<int> ids;
    for (const auto& [id, joined] : joined_) ids.push_back(id);
    return ids;
}

void Server::drop(int clientID, const std::string& message) {
    const auto it = joined_.find(clientID);
    // Closing the channel before the event makes this test stop a second drop of the same device,
    // for instance when a listener calls disconnect on it from inside the event.
    if (it == joined_.end() || !channels_.isOpen(clientID)) return;
    channels_.close(clientID);
    // The record stays in joined_ until the event is over, so client(clientID) still answers a
    // listener. Clearing keyed meanwhile keeps the record from blocking a new join from the same
    // address.
    it->second.keyed = false;
    platform_.dispatchRuntimeEvent(
        "varlinkPlayerDropped",
        json{{"name", "varlinkPlayerDropped"}, {"clientID", clientID}, {"message", message}});
    channels_.forget(clientID);
    // Erasing by id and not through the iterator stays valid whatever the listeners did to joined_
    // during the event.
    joined_.erase(clientID);
}

// Sends the presence broadcast to every destination.
void Server::broadcastTick() {
    for (const pf::Endpoint& destination : config_.presenceDestinations) {
        broadcastSocket_.sendTo(presenceText_, destination);
    }
}

// Takes join requests; while the matchmaker connection is present, its line and the pending clients.
void Server::connectTick() {
    takeJoinRequests();
    // The connection is tested before each step because an earlier one can end it: admitting a
    // device raises an event, and a listener may call stop.
    if (matchmaker_.isOpen()) takeMatchmakerLine();
    if (matchmaker_.isOpen()) servePending();
}

bool Server::joinedFrom(const std::string& address) const {
    return std::any_of(joined_.begin(), joined_.end(), [&address](const auto& entry) {
        return entry.second.keyed && !entry.second.internet && entry.second.ip == address;
    });
}

void Server::takeJoinRequests() {
    // The bound keeps a flood of datagrams from holding up the tick. Skipped datagrams count
    // towards it too, and what remains waits for the next tick.
    for (int reads = 0; reads < kMaxReadsPerTick; ++reads) {
        pf::Datagram datagram;
        if (broadcastSocket_.receive(datagram) != pf::NetStatus::Ok) return;
        const auto value = datagram.truncated ? std::nullopt : decodeMessage(datagram.data);
        if (!value) continue;
        const JoinRequest request = readJoinRequest(*value, options_.applicationName);
        if (request.form == JoinRequest::Form::Join) {
            // A local address holds one device at a time, so a repeated join request makes no
            // second record.
            if (!joinedFrom(datagram.from.address) && joined_.size() < kMaxJoinedDevices) {
                joinLocal(datagram.from, request.channelPort);
            }
        } else if (request.form == JoinRequest::Form::Other) {
            for (const auto& [id, joined] : joined_) {
                if (!joined.keyed || joined.internet || joined.ip != datagram.from.address) continue;
                // The reply repeats the port and id the device already has, so answering again
                // changes nothing on the host.
                const auto reply = encodeMessage(joinReplyMessage(replyApplicationName_, deviceName_, joined.port, id));
                if (reply) broadcastSocket_.sendTo(*reply, datagram.from);
            }
        }
    }
}

bool Server::reachesOwnSocket(const pf::Endpoint& endpoint, const pf::UdpSocket& opened) const {
    std::vector<int> ports{broadcastSocket_.port(), spareSocket_.port(), opened.port()};
    for (const auto& [id, joined] : joined_) ports.push_back(channels_.localPort(id));
    for (const Pending& pending : pending_) ports.push_back(pending.socket.port());
    // The port is compared first, which settles most cases without listing the interfaces. A port
    // equal to one of the host's own is still fine on another machine, so the address decides
    // after that.
    if (std::find(ports.begin(), ports.end(), endpoint.port) == ports.end()) return false;
    if (config_.bindAddress != "0.0.0.0") return endpoint.address == config_.bindAddress;
    return isThisMachine(endpoint.address);
}

void Server::joinLocal(const pf::Endpoint& source, int channelPort) {
    pf::NetStatus status = pf::NetStatus::Ok;
    pf::UdpSocket socket = platform_.net().openUdp(config_.bindAddress, 0, status);
    const pf::Endpoint peer{source.address, channelPort};
    if (!socket.isOpen() || reachesOwnSocket(peer, socket) || socket.connect(peer) != pf::NetStatus::Ok) return;
    const int port = socket.port();
    // The reply promises the id that admit is about to give, so nothing may admit another device
    // in between. With lastClientID_ at 4 the reply says 5, and admit's increment then yields 5.
    const auto reply = encodeMessage(joinReplyMessage(replyApplicationName_, deviceName_, port, lastClientID_ + 1));
    if (reply) broadcastSocket_.sendTo(*reply, source);
    admit(std::move(socket), peer, Joined{source.address, port, false, true, nullptr});
}

void Server::admit(pf::UdpSocket socket, const pf::Endpoint& peer, Joined joined) {
    const int id = ++lastClientID_;
    // Read before joined is moved into the map, since the event below still needs it.
    const bool internet = joined.internet;
    joined.clientObject = std::make_shared<ClientObject>(self_, id);
    joined_[id] = std::move(joined);
    // The record, the Client object and the channel all exist before the event goes out, so a
    // listener can send to the device or drop it straight away.
    channels_.open(id, std::move(socket), peer);
    json event{{"name", "varlinkPlayerJoined"}, {"clientID", id}};
    if (internet) event["internet"] = true;
    platform_.dispatchRuntimeEvent("varlinkPlayerJoined", event);
}

void Server::takeMatchmakerLine() {
    std::string line;
    const bool came = matchmaker_.readLine(line, kMaxMatchmakerLine) == pf::NetStatus::Ok;
    trace(came ? "tcp " + traceText(line) : "tcp");
    if (!came) return;
    trace(traceText(line));
    const auto value = decodeMessage(line);
    const auto notice = value ? readNewClientNotice(*value) : std::nullopt;
    if (!notice || pending_.size() >= kMaxPendingClients) return;
    const pf::Endpoint endpoint{notice->address, notice->port};
    const bool known = std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.endpoint == endpoint; }) ||
                       std::any_of(joined_.begin(), joined_.end(), [&](const auto& entry) {
                           // For a matchmaker's device, ip holds the address followed directly by
                           // the port digits. This expression must build the same text as key in
                           // servePending, or a joined device would be taken for a new one.
                           return entry.second.keyed && entry.second.internet &&
                                  entry.second.ip == endpoint.address + std::to_string(endpoint.port);
                       });
    if (known) return;
    pf::NetStatus status = pf::NetStatus::Ok;
    pf::UdpSocket socket = platform_.net().openUdp(config_.bindAddress, 0, status);
    if (!socket.isOpen() || reachesOwnSocket(endpoint, socket)) return;
    trace("switch to UDP on server " + endpoint.address + " " + std::to_string(endpoint.port) + " " +
          spareSocket_.local().address + " " + std::to_string(spareSocket_.port()));
    pending_.push_back(Pending{endpoint, std::move(socket), 0});
}

void Server::servePending() {
    // The index moves on only when an entry stays. After an erase the next entry has slid into
    // place i, so advancing would skip it.
    for (std::size_t i = 0; i < pending_.size();) {
        Pending& pending = pending_[i];
        const std::string key = pending.endpoint.address + std::to_string(pending.endpoint.port);
        // Age starts at 0 and rises before the test, so a device gets 60 full attempts, and the
        // 61st tick removes it.
        if (++pending.age > kPendingExpiryTicks) {
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        trace("pending list " + key + " " + pending.endpoint.text() + " socket " + std::to_string(pending.socket.port()));
        const auto notice = encodeMessage(
            connectServerNotice(options_.applicationName, pending.endpoint.address, pending.endpoint.port));
        if (notice && matchmakerAddress_) {
            // The notice leaves from the pending device's own socket, the one that becomes its
            // channel, and not from the shared broadcast socket.
            pending.socket.sendTo(*notice, pf::Endpoint{matchmakerAddress_->address, matchmakerAddress_->port + 1});
        }
        // A punch goes out on every tick because datagrams can be lost, and because a NAT commonly
        // lets the other side's datagrams in only after one has gone out.
        pending.socket.sendTo(encodeMessage(punchMessage()).value_or(""), pending.endpoint);
        pf::Datagram datagram;
        // One datagram is read per tick, and it counts only if it is a whole punch from exactly
        // the expected address and port. Anything else is discarded and the device stays pending.
        const bool punched = pending.socket.receive(datagram) == pf::NetStatus::Ok && !datagram.truncated &&
                             datagram.from == pending.endpoint && isPunch(decodeMessage(datagram.data).value_or(json()));
        if (!punched || pending.socket.connect(pending.endpoint) != pf::NetStatus::Ok) {
            ++i;
            continue;
        }
        // The entry is moved out first because pending refers into the vector and the erase
        // invalidates it. It also leaves the list before admit raises its event, so listeners
        // never see the device both pending and joined.
        Pending joining = std::move(pending);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        admit(std::move(joining.socket), joining.endpoint, Joined{key, joining.endpoint.port, true, true, nullptr});
        // A listener of the join event may have called stop. The remaining entries then stay in
        // the list without ageing, since connectTick serves them only while the connection is
        // open.
        if (!matchmaker_.isOpen()) return;
    }
}

}  // namespace multiplayer
