// Channels to peers: counts, acknowledgements, resends, keep-alives, time-outs, credits and files.

#include "multiplayer/channels.h"

#include <algorithm>
#include <limits>

#include "platform/jsonInPlace.h"

namespace multiplayer {

namespace {

using nlohmann::json;

// Ranges of the whole-number options.
struct WholeOption {
    const char* key;
    std::int64_t min;
    std::int64_t max;
};
constexpr std::int64_t kHour = 3600000;
// Every maximum here fits an int, which the narrowing in apply relies on. A circularBufferSize of
// at least 2 leaves freeSlot one slot to hand out.
constexpr WholeOption kWholeOptions[] = {
    {"broadcastTime", 1, kHour},   {"networkRate", 1, kHour},       {"connectTime", 1, kHour},
    {"timeoutTime", 0, 1000000},   {"maxCredits", 0, 1000000000},   {"rechargeRate", 1, kHour},
    {"rechargeAmount", 0, 1000000}, {"circularBufferSize", 2, 65536}, {"packetSize", 1, 4000},
};

// Room the kept datagram texts start with: every race message and most file packets fit.
constexpr std::size_t kKeptTextRoom = 4096;
// Arrays made ready for the envelopes read in place, and the elements each has room for: enough for an
// envelope and its message to come into being after envelopes of another shape.
constexpr std::size_t kSpareArrays = 8;
constexpr std::size_t kSpareArrayRoom = 8;

}  // namespace

pf::ListenerId repeatEvery(pf::Platform& platform, double ms, std::function<void()> tick) {
    return platform.addTimer(ms, [tick = std::move(tick)](const pf::TimerEvent&) { tick(); }, 0);
}

json receivedEvent(bool withClientID) {
    json event{{"name", "varlinkReceived"}, {"message", nullptr}};
    if (withClientID) event["clientID"] = 0;
    return event;
}

void dispatchReceived(pf::Platform& platform, pf::Reusable<json>& kept, json& message, const int* clientID) {
    kept.with([&](json& event) {
        if (!event.is_object()) event = receivedEvent(clientID != nullptr);
        if (clientID) event["clientID"] = *clientID;
        json& carried = event["message"];
        carried.swap(message);
        platform.dispatchRuntimeEvent("varlinkReceived", event);
        carried.swap(message);
    });
}

void TransportOptions::apply(const json& table, pf::Log& log) {
    if (!table.is_object()) return;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const json& value = it.value();
        if (value.is_null() || (value.is_boolean() && !value.get<bool>())) continue;
        const std::string& key = it.key();
        if (key == "applicationName" && value.is_string()) {
            applicationName = value.get<std::string>();
            continue;
        }
        if (key == "customBroadcast") {
            customBroadcast = value;
            continue;
        }
        const auto option = std::find_if(std::begin(kWholeOptions), std::end(kWholeOptions),
                                         [&key](const WholeOption& o) { return key == o.key; });
        // An unknown key ends as an empty number too, so it shares the log line with a value out
        // of range, such as a networkRate of 0. An applicationName that is no string also lands
        // here, since the table has no such key.
        const auto number = option == std::end(kWholeOptions) ? std::nullopt : wholeNumber(value, option->min, option->max);
        if (!number) {
            log.line("multiplayer: option " + key + " = " + value.dump() + " left out");
            continue;
        }
        const int whole = static_cast<int>(*number);
        // The last branch takes whatever key is left, which is packetSize as long as each other
        // key of kWholeOptions has its own branch. A new table row without one would overwrite
        // packetSize.
        if (key == "broadcastTime") broadcastTime = whole;
        else if (key == "networkRate") networkRate = whole;
        else if (key == "connectTime") connectTime = whole;
        else if (key == "timeoutTime") timeoutTime = whole;
        else if (key == "maxCredits") maxCredits = *number;
        else if (key == "rechargeRate") rechargeRate = whole;
        else if (key == "rechargeAmount") rechargeAmount = whole;
        else if (key == "circularBufferSize") circularBufferSize = whole;
        else packetSize = whole;
    }
}

Channels::Channels(pf::Platform& platform, const TransportOptions& options, ReceiveLimits received, Hooks hooks)
    : platform_(platform),
      options_(options),
      hooks_(std::move(hooks)),
      receiver_(platform.storage().folder(), std::move(received), platform.log()) {
    taken_.with([](Taken& taken) { taken.spares.prepare(kSpareArrays, kSpareArrayRoom, 2 * kSpareArrays); });
    datagram_.data.reserve(kKeptTextRoom);
    outgoing_.reserve(kKeptTextRoom);
}

// The peer's channel, or nullptr.
Channels::Channel* Channels::find(int peer) {
    const auto it = channels_.find(peer);
    return it == channels_.end() ? nullptr : it->second.get();
}

// The peer's channel, or nullptr.
const Channels::Channel* Channels::find(int peer) const {
    const auto it = channels_.find(peer);
    return it == channels_.end() ? nullptr : it->second.get();
}

void Channels::open(int peer, pf::UdpSocket socket, const pf::Endpoint& endpoint) {
    auto channel = std::make_unique<Channel>();
    channel->socket = std::move(socket);
    channel->endpoint = endpoint;
    channel->record.timeoutTime = options_.timeoutTime;
    channels_[peer] = std::move(channel);
}

// Whether the peer's channel socket is open.
bool Channels::isOpen(int peer) const {
    const Channel* channel = find(peer);
    return channel && channel->socket.isOpen();
}

// Priority datagrams still waiting for the peer are not cancelled here. resendStep does that once
// forget has removed the channel, because it cancels when find gives nullptr.
void Channels::close(int peer) {
    if (Channel* channel = find(peer)) channel->socket.close();
    receiver_.discard(peer);
}

// Forgets the peer's record.
void Channels::forget(int peer) { channels_.erase(peer); }

// The peer's counters, or nullptr.
const ChannelRecord* Channels::record(int peer) const {
    const Channel* channel = find(peer);
    return channel ? &channel->record : nullptr;
}

int Channels::localPort(int peer) const {
    const Channel* channel = find(peer);
    return channel && channel->socket.isOpen() ? channel->socket.port() : 0;
}

std::vector<int> Channels::openPeers() const {
    std::vector<int> peers;
    for (const auto& [peer, channel] : channels_) {
        if (channel->socket.isOpen()) peers.push_back(peer);
    }
    return peers;
}

// Adds credits up to the ceiling.
void Channels::rechargeCredits(std::int64_t amount) {
    credits_ += amount;
    // The ceiling also cuts credits held before: with 9999 credits and maxCredits lowered to 100,
    // a recharge of 10 leaves 100.
    if (credits_ > options_.maxCredits) credits_ = options_.maxCredits;
}

// The credit is taken whatever the send returned. Credits may fall below zero, because in this
// class only fileStep looks at them before sending; messages, keep-alives and resends go out
// regardless.
void Channels::transmit(Channel& channel, const std::string& text) {
    channel.socket.send(text);
    credits_ -= 1;
}

// The envelope carries the count and acknowledgements gathered so far, and the record restarts
// only after the text was made. When encoding fails, nothing is lost: the same count and list go
// out with the next datagram.
std::optional<std::string> Channels::firstSend(Channel& channel, const json& payload, Kind kind, std::int64_t slot,
                                               json* envelope) {
    ChannelRecord& record = channel.record;
    json built = envelopeMessage(payload, kind, record.numMessages, slot, record.HighPriorityRecieved);
    auto text = encodeMessage(built);
    if (!text) {
        platform_.log().line("multiplayer: a message with text that is not UTF-8 was not sent");
        return std::nullopt;
    }
    restartRecord(record);
    if (envelope) *envelope = std::move(built);
    return text;
}

// Leaves the list as [0], a placeholder rather than a slot, since slots start at 1. Shrinking the
// array in place keeps its storage for the next acknowledgements.
void Channels::restartRecord(ChannelRecord& record) {
    record.heartbeatTimer = kHeartbeatTicks;
    record.numMessages = 0;
    record.numHighPriorityRecieved = 0;
    if (!record.HighPriorityRecieved.is_array()) record.HighPriorityRecieved = json::array();
    auto& acks = record.HighPriorityRecieved.get_ref<json::array_t&>();
    acks.resize(1);
    acks[0] = 0;
}

bool Channels::send(int peer, const json& payload) {
    Channel* channel = find(peer);
    if (!channel || !channel->socket.isOpen()) return false;
    const auto text = firstSend(*channel, payload, Kind::Ordinary, 0, nullptr);
    if (!text) return false;
    transmit(*channel, *text);
    return true;
}

bool Channels::sendMessage(int peer, const json& message) { return sendOrdinary(peer, PayloadType::Message, &message); }

bool Channels::sendOrdinary(int peer, PayloadType type, const json* message) {
    Channel* channel = find(peer);
    if (!channel || !channel->socket.isOpen()) return false;
    ChannelRecord& record = channel->record;
    if (!writeOrdinaryEnvelope(type, message, record.numMessages, record.HighPriorityRecieved, outgoing_)) {
        platform_.log().line("multiplayer: a message with text that is not UTF-8 was not sent");
        return false;
    }
    restartRecord(record);
    transmit(*channel, outgoing_);
    return true;
}

// Slots run from 1 to circularBufferSize - 1 and are shared by all peers. The search wraps around
// once: with size 64 the span is 63, so from slot 62 it tries 62, 63, then (61 + 2) % 63 + 1 = 1.
std::optional<int> Channels::freeSlot() const {
    const int span = std::max(options_.circularBufferSize, 2) - 1;
    // nextSlot_ can lie beyond the span after the option was made smaller; the search then begins
    // at 1.
    const int start = nextSlot_ >= 1 && nextSlot_ <= span ? nextSlot_ : 1;
    for (int i = 0; i < span; ++i) {
        const int slot = (start - 1 + i) % span + 1;
        if (!waiting_.count(slot)) return slot;
    }
    return std::nullopt;
}

bool Channels::sendPriority(int peer, const json& payload, PriorityCallback callback) {
    Channel* channel = find(peer);
    const auto slot = channel && channel->socket.isOpen() ? freeSlot() : std::nullopt;
    json envelope;
    const auto text = slot ? firstSend(*channel, payload, Kind::Priority, *slot, &envelope) : std::nullopt;
    if (!text) {
        if (callback) callback(PriorityEvent{"cancelled"});
        return false;
    }
    waiting_[*slot] = Waiting{std::move(envelope), kResendTicks, peer, callback};
    nextSlot_ = *slot + 1 >= options_.circularBufferSize ? 1 : *slot + 1;
    if (callback) callback(PriorityEvent{"began"});
    // The callback may have closed or forgotten the peer, so the channel is looked up again. The
    // result is true even then, and a forgotten peer's entry is cancelled by resendStep.
    channel = find(peer);
    if (channel && channel->socket.isOpen()) transmit(*channel, *text);
    return true;
}

bool Channels::queueFile(int peer, const std::filesystem::path& path, const std::string& name) {
    return sender_.queue(peer, path, name, options_.packetSize);
}

void Channels::receiveTick() {
    // Hooks called from serve can open, close or forget channels, which would upset a walk over
    // channels_. The numbers are copied first, and each peer is checked again before its turn.
    peers_.with([this](std::vector<int>& peers) {
        peers.clear();
        for (const auto& [peer, channel] : channels_) {
            if (channel->socket.isOpen()) peers.push_back(peer);
        }
        for (int peer : peers) {
            if (isOpen(peer)) serve(peer);
        }
    });
    receiver_.tick();
}

void Channels::serve(int peer) {
    bool dataCame = false;
    pf::NetStatus last = pf::NetStatus::Empty;
    for (int reads = 0; reads < kMaxReadsPerTick; ++reads) {
        Channel* channel = find(peer);
        if (!channel || !channel->socket.isOpen()) return;
        last = channel->socket.receive(datagram_);
        if (last != pf::NetStatus::Ok) break;
        if (datagram_.from != channel->endpoint) continue;
        dataCame = true;
        take(peer, datagram_);
    }
    Channel* channel = find(peer);
    if (!channel || !channel->socket.isOpen()) return;
    // Data restores the full time-out, and a closed socket is then told only in a tick without
    // data. The comparison below sees the value before the decrement: a timeoutTime of 150 is
    // reported lost on the 151st empty tick in a row, and one of 0 on the first.
    if (dataCame) {
        channel->record.timeoutTime = options_.timeoutTime;
    } else if (last == pf::NetStatus::Empty && channel->record.timeoutTime-- == 0) {
        hooks_.lost(peer, "timeout");
    } else if (last == pf::NetStatus::Closed) {
        hooks_.lost(peer, "closed");
    }
    // The lost hook may have forgotten the peer. The keep-alive counter starts at 40 and is due
    // when it is found at 0, so on the 41st check after the last first send; resends leave it
    // alone.
    channel = find(peer);
    if (channel && channel->record.heartbeatTimer-- == 0) sendOrdinary(peer, PayloadType::Empty, nullptr);
}

void Channels::take(int peer, const pf::Datagram& datagram) {
    if (datagram.truncated) return;
    taken_.with([&](Taken& taken) { take(peer, datagram, taken); });
}

void Channels::take(int peer, const pf::Datagram& datagram, Taken& taken) {
    json& value = taken.value;
    if (!decodeMessageInto(datagram.data, value, &taken.spares) || isPunch(value)) return;
    if (!readEnvelopeFields(value, taken.fields)) return;
    const EnvelopeFields* envelope = &taken.fields;
    json& payload = value[0];
    // serve has just found this channel, and nothing up to here runs a hook, so find cannot give
    // nullptr.
    ChannelRecord& record = find(peer)->record;
    ++record.numMessages;
    // The first priority slot after a restart replaces the placeholder, so slots 5 and 6 give [5,
    // 6] instead of [0, 5, 6]. Past 256 slots the list stops growing, but the payload is still
    // handled.
    if (envelope->kind == Kind::Priority && record.numHighPriorityRecieved < kMaxAckList) {
        if (++record.numHighPriorityRecieved == 1) record.HighPriorityRecieved = json::array();
        record.HighPriorityRecieved.push_back(envelope->slot);
    }
    for (std::int64_t slot : envelope->acks) {
        acknowledge(peer, slot);
        if (!isOpen(peer)) return;
    }
    rechargeCredits(envelope->count);
    switch (envelope->type) {
    case PayloadType::File:
        if (const auto packet = readFilePacket(payload)) {
            if (const auto name = receiver_.receive(peer, *packet)) hooks_.fileReceived(peer, *name);
        }
        break;
    case PayloadType::Message:
        hooks_.received(peer, payload[1]);
        break;
    case PayloadType::Ping:
        sendOrdinary(peer, PayloadType::Empty, nullptr);
        break;
    case PayloadType::Empty:
        break;
    }
}

void Channels::acknowledge(int peer, std::int64_t slot) {
    // The slot is held in 64 bits, so one too large for an int is turned away before the cast
    // could fold it onto a waiting slot.
    const auto it = slot <= std::numeric_limits<int>::max() ? waiting_.find(static_cast<int>(slot)) : waiting_.end();
    // Slots are shared by all peers, so a peer may clear only entries addressed to itself.
    if (it == waiting_.end() || it->second.peer != peer) return;
    // Taken out and erased before the call, so the callback can send again and even get the same
    // slot.
    PriorityCallback callback = std::move(it->second.callback);
    waiting_.erase(it);
    if (callback) callback(PriorityEvent{"complete"});
}

void Channels::mainLoopTick() {
    fileStep();
    resendStep();
}

// Sends the first queued file's next packet while there are credits; waits while no slot is free.
void Channels::fileStep() {
    if (credits_ <= 0 || sender_.empty()) return;
    const int peer = sender_.frontPeer();
    // Checked before nextPacket, because a packet drawn from the file with no slot to hold it
    // would be lost. For a peer whose channel is not open, packets are still drawn but dropped, so
    // its files do not hold up those queued behind.
    if (isOpen(peer) && !freeSlot()) return;
    if (const auto payload = sender_.nextPacket(options_.packetSize)) {
        if (isOpen(peer)) sendPriority(peer, *payload, {});
    }
}

// Re-sends each waiting datagram whose countdown ran out; cancels those whose peer is gone.
void Channels::resendStep() {
    // Callbacks can add or remove entries, so the slots are copied first and each is looked up
    // again.
    std::vector<int> slots;
    slots.reserve(waiting_.size());
    for (const auto& [slot, waiting] : waiting_) slots.push_back(slot);
    for (int slot : slots) {
        const auto it = waiting_.find(slot);
        if (it == waiting_.end()) continue;
        Waiting& waiting = it->second;
        Channel* channel = find(waiting.peer);
        if (!channel) {
            PriorityCallback callback = std::move(waiting.callback);
            waiting_.erase(it);
            if (callback) callback(PriorityEvent{"cancelled"});
            continue;
        }
        if (waiting.countdown > 0) {
            --waiting.countdown;
            continue;
        }
        waiting.countdown = kResendTicks;
        // The stored envelope gets the current count and list. The record is not restarted, so the
        // next first send carries them again and they are not lost with this datagram.
        waiting.envelope[1][1] = channel->record.numMessages;
        waiting.envelope[2] = channel->record.HighPriorityRecieved;
        if (const auto text = encodeMessage(waiting.envelope)) transmit(*channel, *text);
    }
}

}  // namespace multiplayer
