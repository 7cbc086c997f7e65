#pragma once
// The multiplayer wire protocol: every message between a host, its joining devices and the matchmaker
// server is one JSON array (one per UDP datagram, or one per line over TCP). Builders make each message;
// readers take a value from the network and check its form and every number's range before anything
// uses it, so a malformed message is simply not one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json.h"
#include "platform/jsonInPlace.h"

namespace multiplayer {

// First element of the local-network handshake messages.
inline constexpr const char* kLocalTag = "ZelvanMultiplayer";
// First element of the host's matchmaker messages.
inline constexpr const char* kMatchmakerTag = "ZelvanAutoInternet";
// The application name a transport starts with.
inline constexpr const char* kDefaultApplicationName = "Ventaro";
// Deepest nesting of arrays and objects that a message from the network may have, as of every JSON read.
inline constexpr int kMaxNesting = pf::kMaxJsonNesting;
// Longest line taken from the matchmaker server.
inline constexpr std::size_t kMaxMatchmakerLine = 4096;
inline constexpr int kMaxPort = 65535;

// Message kinds of a datagram envelope's header.
enum class Kind { Ordinary = 1, Priority = 2 };

// Payload types of a datagram envelope.
enum class PayloadType { Empty = 0, Message = 1, File = 2, Ping = 3 };

// The header fields of a datagram envelope as read from a channel: [payload, header, acknowledgement list].
struct EnvelopeFields {
    PayloadType type = PayloadType::Empty;
    Kind kind = Kind::Ordinary;
    std::int64_t count = 0;            // the sender's received count
    std::int64_t slot = 0;             // the sequence slot of a priority datagram, else 0
    std::vector<std::int64_t> acks;    // acknowledged slots; empty for [0]
};

// A datagram envelope as read from a channel, with a copy of its payload.
struct Envelope : EnvelopeFields {
    nlohmann::json payload;            // the whole payload array
};

// A file packet's elements, its data as the file's bytes.
struct FilePacket {
    std::string name;
    std::int64_t index = 0;
    std::int64_t count = 0;
    std::string data;
};

// A presence broadcast as a joining device reads it.
struct Presence {
    std::string applicationName;
    std::string deviceName;
    nlohmann::json customBroadcast;
};

// What a datagram at the host's broadcast socket is.
struct JoinRequest {
    enum class Form { Other, Malformed, Join };
    Form form = Form::Other;   // Other: not a join of this application; Malformed: one with a bad port
    int channelPort = 0;
};

// A join reply as a joining device reads it.
struct JoinReply {
    std::string hostName;
    int channelPort = 0;
    std::int64_t clientID = 0;
};

// A matchmaker's new-client notice: the joining device's public address and port.
struct NewClientNotice {
    std::string address;
    int port = 0;
};

// --- builders ---
nlohmann::json presenceMessage(const std::string& applicationName, const std::string& deviceName, int port,
                               const nlohmann::json& customBroadcast);
nlohmann::json joinRequestMessage(const std::string& applicationName, int channelPort);
nlohmann::json joinReplyMessage(const std::string& applicationName, const std::string& deviceName, int channelPort,
                                std::int64_t clientID);
// [payload, [1, count] or [2, count, slot], acks]; acks is [0] when empty.
nlohmann::json envelopeMessage(const nlohmann::json& payload, Kind kind, std::int64_t count, std::int64_t slot,
                               const nlohmann::json& acks);
nlohmann::json emptyPayload();
nlohmann::json messagePayload(const nlohmann::json& message);
// [2, name, index, count, data]; the file's bytes travel as a text of one character per byte.
nlohmann::json filePayload(const std::string& name, std::int64_t index, std::int64_t count, const std::string& bytes);
nlohmann::json pingPayload();
// Writes over `out` the text that encodeMessage(envelopeMessage(payload, Kind::Ordinary, count, 0, acks))
// gives, where the payload is [type] or, with a message, [type, message], without building either; false
// when the message holds text that is not UTF-8.
bool writeOrdinaryEnvelope(PayloadType type, const nlohmann::json* message, std::int64_t count,
                           const nlohmann::json& acks, std::string& out);
// The registration line, its line feed included.
std::string registrationLine(const std::string& applicationName, const std::string& deviceName,
                             const nlohmann::json& customBroadcast);
nlohmann::json connectServerNotice(const std::string& applicationName, const std::string& address, int port);
nlohmann::json punchMessage();

// --- text ---
// The JSON text of a value, whole numbers as integers; none when it holds text that is not UTF-8.
std::optional<std::string> encodeMessage(const nlohmann::json& value);
// The value of a text from the network; none when it is not JSON or nests deeper than kMaxNesting.
// Never throws.
std::optional<nlohmann::json> decodeMessage(const std::string& text);
// Reads a text from the network as decodeMessage does into a value kept from datagram to datagram,
// reusing what it holds and, when given, the spare arrays; false when it is not JSON or nests too deep
// (then `into` holds anything).
bool decodeMessageInto(const std::string& text, nlohmann::json& into, pf::JsonSpares* spares = nullptr);
// File bytes as the text of a file packet (one character, U+0000 to U+00FF, per byte), and back; none
// when the text holds a character beyond U+00FF.
std::string bytesToText(const std::string& bytes);
std::optional<std::string> textToBytes(const std::string& text);

// --- readers ---
// A whole number from min to max (a JSON integer, or a float with no fraction), or none.
std::optional<std::int64_t> wholeNumber(const nlohmann::json& value, std::int64_t min, std::int64_t max);
// Any JSON array whose first element is the text "e".
bool isPunch(const nlohmann::json& value);
std::optional<Envelope> readEnvelope(const nlohmann::json& value);
// Reads the fields of a datagram envelope as readEnvelope does, into fields kept from datagram to datagram;
// the payload stays where it is, value[0]. False when the value is no envelope.
bool readEnvelopeFields(const nlohmann::json& value, EnvelopeFields& out);
std::optional<FilePacket> readFilePacket(const nlohmann::json& payload);
// A presence broadcast of this application name.
std::optional<Presence> readPresence(const nlohmann::json& value, const std::string& applicationName);
// Whether a value is a presence broadcast of this application name, as readPresence reads one.
bool isPresence(const nlohmann::json& value, const std::string& applicationName);
JoinRequest readJoinRequest(const nlohmann::json& value, const std::string& applicationName);
std::optional<JoinReply> readJoinReply(const nlohmann::json& value);
// A new-client notice whose address is IPv4 unicast and whose port is 1 to 65535.
std::optional<NewClientNotice> readNewClientNotice(const nlohmann::json& value);

}  // namespace multiplayer
