// Building and reading the messages of the multiplayer wire protocol.

#include "multiplayer/protocol.h"

#include <cmath>
#include <limits>

#include "platform/json.h"
#include "platform/jsonInPlace.h"
#include "platform/net.h"

namespace multiplayer {

namespace {

using nlohmann::json;

// Largest whole number that a double holds exactly.
constexpr double kExactDoubleLimit = 9007199254740992.0;

// Whether an element is the given text.
bool isText(const json& value, const char* text) { return value.is_string() && value.get_ref<const std::string&>() == text; }

}  // namespace

// Shares its first element with the join request and the join reply, so readers tell the three
// apart by element count and types.
json presenceMessage(const std::string& applicationName, const std::string& deviceName, int port,
                     const json& customBroadcast) {
    return json::array({kLocalTag, applicationName, deviceName, port, customBroadcast});
}

// ["ZelvanMultiplayer", application name, channel port].
json joinRequestMessage(const std::string& applicationName, int channelPort) {
    return json::array({kLocalTag, applicationName, channelPort});
}

// ["ZelvanMultiplayer", application name, host name, host channel port, clientID].
json joinReplyMessage(const std::string& applicationName, const std::string& deviceName, int channelPort,
                      std::int64_t clientID) {
    return json::array({kLocalTag, applicationName, deviceName, channelPort, clientID});
}

// The slot is ignored for an ordinary envelope. The acks must be [0] when there is nothing to
// acknowledge, because readEnvelopeFields rejects an empty list.
json envelopeMessage(const json& payload, Kind kind, std::int64_t count, std::int64_t slot, const json& acks) {
    json header = kind == Kind::Ordinary ? json::array({1, count}) : json::array({2, count, slot});
    return json::array({payload, std::move(header), acks});
}

// [0].
json emptyPayload() { return json::array({0}); }

// [1, message].
json messagePayload(const json& message) { return json::array({1, message}); }

// Raw file bytes are seldom valid UTF-8 and could not be encoded as JSON text, hence the
// conversion by bytesToText; readFilePacket reverses it.
json filePayload(const std::string& name, std::int64_t index, std::int64_t count, const std::string& bytes) {
    return json::array({2, name, index, count, bytesToText(bytes)});
}

// [3].
json pingPayload() { return json::array({3}); }

// Appends the pieces straight into the caller's string, whose capacity can be reused. Message "hi"
// with count 4 and acks [0] gives [[1,"hi"],[1,4],[0]]. After a false return, out holds a partial
// text that must not be sent.
bool writeOrdinaryEnvelope(PayloadType type, const json* message, std::int64_t count, const json& acks,
                           std::string& out) {
    out.clear();
    out += "[[";
    pf::appendJson(json(static_cast<int>(type)), out);
    try {
        // A null pointer means a payload of the type alone; a JSON null behind a valid pointer is
        // still written as a message.
        if (message) {
            out += ',';
            pf::appendJson(*message, out);
        }
        out += "],[1,";
        pf::appendJson(json(count), out);
        out += "],";
        pf::appendJson(acks, out);
    } catch (const json::exception&) {
        return false;
    }
    out += ']';
    return true;
}

std::string registrationLine(const std::string& applicationName, const std::string& deviceName,
                             const json& customBroadcast) {
    const auto text = encodeMessage(json::array({kMatchmakerTag, applicationName, "s", deviceName, customBroadcast}));
    // An empty string tells the caller that a name or the custom broadcast could not be encoded; a
    // real line has at least its line feed.
    return text ? *text + "\n" : std::string();
}

// ["ZelvanAutoInternet", application name, "cs", address, port].
json connectServerNotice(const std::string& applicationName, const std::string& address, int port) {
    return json::array({kMatchmakerTag, applicationName, "cs", address, port});
}

// ["e"].
json punchMessage() { return json::array({"e"}); }

std::optional<std::string> encodeMessage(const json& value) {
    try {
        return pf::encodeJson(value);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

std::optional<json> decodeMessage(const std::string& text) {
    json value;
    if (!decodeMessageInto(text, value)) return std::nullopt;
    return value;
}

// Nesting is measured on the raw text first, and the && keeps a text that is too deep from
// reaching the parser.
bool decodeMessageInto(const std::string& text, json& into, pf::JsonSpares* spares) {
    return pf::nestingWithin(text, kMaxNesting) && pf::decodeJsonInto(text, into, spares);
}

std::string bytesToText(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            text += static_cast<char>(b);
        } else {
            // Bytes from 0x80 up become the two-byte UTF-8 form of the character with the same
            // number: 0xE9 gives 0xC3 (top two bits) and 0xA9 (low six bits).
            text += static_cast<char>(0xC0 | (b >> 6));
            text += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return text;
}

// The bytes of a text of characters U+0000 to U+00FF (the text is valid UTF-8, as the reader checked).
std::optional<std::string> textToBytes(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            // Only 0xC2 and 0xC3 lead the characters U+0080 to U+00FF; 0xC4 would begin U+0100,
            // which fits no byte.
            bytes += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[++i]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Joins the two halves again: 0xC3 0xA9 gives 0xC0 | 0x29 = 0xE9. The ++i above has
            // already stepped over the second byte.
            bytes += static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

std::optional<std::int64_t> wholeNumber(const json& value, std::int64_t min, std::int64_t max) {
    std::int64_t number = 0;
    // Has to come before the integer test, since nlohmann's is_number_integer is true for unsigned
    // values as well.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        // A larger value would turn negative in the cast and could then pass a range that allows
        // negatives.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        number = static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // Checked before the cast, which is undefined for a double outside the integer's range.
        // 3.0 passes as 3; 3.5, infinity and 1e300 do not.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > kExactDoubleLimit) return std::nullopt;
        number = static_cast<std::int64_t>(d);
    } else {
        return std::nullopt;
    }
    if (number < min || number > max) return std::nullopt;
    return number;
}

bool isPunch(const json& value) { return value.is_array() && !value.empty() && isText(value[0], "e"); }

// A datagram envelope of the protocol's form, every number in range, with a copy of its payload.
std::optional<Envelope> readEnvelope(const json& value) {
    Envelope envelope;
    // Envelope derives from EnvelopeFields, so the reader fills that base part in place; the
    // payload is copied only once the form has been accepted.
    if (!readEnvelopeFields(value, envelope)) return std::nullopt;
    envelope.payload = value[0];
    return envelope;
}

// Writes into out as it goes, so after a false return the fields may mix this datagram with an
// earlier one; use them only on true.
bool readEnvelopeFields(const json& value, EnvelopeFields& out) {
    constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();
    if (!value.is_array() || value.size() != 3) return false;
    const json& payload = value[0];
    const json& header = value[1];
    const json& acks = value[2];
    // Empty lists are refused here because payload[0] and acks[0] are read below, and indexing
    // past the end of a const JSON array is undefined.
    if (!payload.is_array() || !header.is_array() || !acks.is_array() || payload.empty() || acks.empty()) {
        return false;
    }
    const auto kind = header.empty() ? std::nullopt : wholeNumber(header[0], 1, 2);
    if (!kind) return false;
    out.kind = static_cast<Kind>(*kind);
    // An ordinary header is [1, count] and a priority one [2, count, slot]; a missing or extra
    // element makes it no envelope.
    if (header.size() != (out.kind == Kind::Ordinary ? 2u : 3u)) return false;
    const auto count = wholeNumber(header[1], 0, kMaxCount);
    if (!count) return false;
    out.count = *count;
    // Reset because out is reused: an ordinary datagram would otherwise show the slot of an
    // earlier priority one.
    out.slot = 0;
    if (out.kind == Kind::Priority) {
        const auto slot = wholeNumber(header[2], 1, kMaxCount);
        if (!slot) return false;
        out.slot = *slot;
    }
    const auto first = wholeNumber(acks[0], 0, kMaxCount);
    if (!first) return false;
    // Cleared even for [0], so old acknowledgements do not linger; the vector keeps its capacity.
    out.acks.clear();
    // A leading 0 means nothing is acknowledged, and the rest of the list is not read. Otherwise
    // each slot must be 1 or more: [3, 5] gives both, while [3, 0] fails the whole envelope.
    if (*first != 0) {
        out.acks.reserve(acks.size());
        for (const json& slot : acks) {
            const auto listed = wholeNumber(slot, 1, kMaxCount);
            if (!listed) return false;
            out.acks.push_back(*listed);
        }
    }
    const auto type = wholeNumber(payload[0], 0, 3);
    if (!type) return false;
    out.type = static_cast<PayloadType>(*type);
    // Counts the type element too: two for a message, five for a file packet, one for empty and
    // ping. The types of a file packet's other elements are left to readFilePacket.
    const std::size_t expected = out.type == PayloadType::Message ? 2 : out.type == PayloadType::File ? 5 : 1;
    return payload.size() == expected;
}

// A file packet's name, index, count and bytes, the index within 1 to count.
std::optional<FilePacket> readFilePacket(const json& payload) {
    constexpr std::int64_t kMaxPackets = std::numeric_limits<std::int32_t>::max();
    if (!payload.is_array() || payload.size() != 5 || !payload[1].is_string() || !payload[4].is_string()) {
        return std::nullopt;
    }
    const auto count = wholeNumber(payload[3], 1, kMaxPackets);
    // The count is read first because it bounds the index: packet 3 of 3 is accepted, 4 of 3 is
    // not.
    const auto index = count ? wholeNumber(payload[2], 1, *count) : std::nullopt;
    auto data = textToBytes(payload[4].get_ref<const std::string&>());
    if (!count || !index || !data) return std::nullopt;
    return FilePacket{payload[1].get<std::string>(), *index, *count, std::move(*data)};
}

std::optional<Presence> readPresence(const json& value, const std::string& applicationName) {
    // Guards the accesses below, where get<std::string> would throw on another type. The port is
    // checked but not passed on in Presence.
    if (!isPresence(value, applicationName)) return std::nullopt;
    return Presence{applicationName, value[2].get<std::string>(), value[4]};
}

bool isPresence(const json& value, const std::string& applicationName) {
    if (!value.is_array() || value.size() < 5 || !isText(value[0], kLocalTag) || !isText(value[1], applicationName.c_str())) {
        return false;
    }
    // Tests whether a number was found, not its value, so port 0 counts as a valid presence port.
    return value[2].is_string() && wholeNumber(value[3], 0, kMaxPort);
}

// A join request of this application name with a channel port of 1 to 65535.
JoinRequest readJoinRequest(const json& value, const std::string& applicationName) {
    JoinRequest request;
    if (!value.is_array() || value.size() < 2 || !isText(value[0], kLocalTag) || !isText(value[1], applicationName.c_str())) {
        return request;
    }
    // With the tag and application name matched, anything but a valid port third is Malformed, not
    // Other. That includes a two-element array and a presence broadcast of this application, whose
    // third element is the device name.
    const auto port = value.size() >= 3 ? wholeNumber(value[2], 1, kMaxPort) : std::nullopt;
    request.form = port ? JoinRequest::Form::Join : JoinRequest::Form::Malformed;
    request.channelPort = port ? static_cast<int>(*port) : 0;
    return request;
}

// A join reply with a host channel port of 1 to 65535 and a clientID of 1 or more.
std::optional<JoinReply> readJoinReply(const json& value) {
    constexpr std::int64_t kMaxClientID = std::numeric_limits<std::int32_t>::max();
    // The application name need only be text; it is not compared with this device's own, and
    // JoinReply does not carry it.
    if (!value.is_array() || value.size() < 5 || !isText(value[0], kLocalTag) || !value[1].is_string() ||
        !value[2].is_string()) {
        return std::nullopt;
    }
    const auto port = wholeNumber(value[3], 1, kMaxPort);
    const auto clientID = wholeNumber(value[4], 1, kMaxClientID);
    if (!port || !clientID) return std::nullopt;
    return JoinReply{value[2].get<std::string>(), static_cast<int>(*port), *clientID};
}

std::optional<NewClientNotice> readNewClientNotice(const json& value) {
    if (!value.is_array() || value.size() < 3 || !isText(value[0], "n") || !value[1].is_string()) return std::nullopt;
    // A reference into value, which avoids a copy until the port and the address have both passed.
    const std::string& address = value[1].get_ref<const std::string&>();
    const auto port = wholeNumber(value[2], 1, kMaxPort);
    if (!port || !pf::isUnicastIPv4(address)) return std::nullopt;
    return NewClientNotice{address, static_cast<int>(*port)};
}

}  // namespace multiplayer
