/*
 * Pins down the multiplayer wire format from both sides. Builders make JSON values that
 * encodeMessage turns into text, and the tests compare that text byte for byte. Reading takes two
 * steps: decodeMessage yields a JSON value or nothing, then a reader such as readEnvelope or
 * readJoinRequest checks its form and ranges. The tables of bad forms hold text that still parses,
 * so a refusal there comes from the reader. The tests share no state.
 */
#include "multiplayer/protocol.h"

#include <gtest/gtest.h>

#include <optional>

#include "multiplayer/trace.h"

namespace {

using nlohmann::json;
using namespace multiplayer;

TEST(Protocol, EveryMessageIsBuiltByteForByte) {
    struct Case {
        const char* what;
        std::string built;
        std::string expected;
    };
    const auto text = [](const json& value) { return encodeMessage(value).value_or("<none>"); };
    // An envelope is [payload, header, acks]. The header is [1, count] for an ordinary message,
    // and [2, count, slot] for a priority one, so count 2 in slot 7 gives [2,2,7]. Whole numbers
    // lose their fraction, as 4.0 becomes 4. In a file packet byte 0xFF becomes the character
    // U+00FF, which is C3 BF in UTF-8. The registration line alone ends in a newline.
    const Case cases[] = {
        {"presence", text(presenceMessage("Ventaro", "box", 40000, 1)), R"(["ZelvanMultiplayer","Ventaro","box",40000,1])"},
        {"presence, custom text", text(presenceMessage("Ventaro", "box", 40000, "100m")),
         R"(["ZelvanMultiplayer","Ventaro","box",40000,"100m"])"},
        {"join request", text(joinRequestMessage("Ventaro", 5000)), R"(["ZelvanMultiplayer","Ventaro",5000])"},
        {"join reply", text(joinReplyMessage("Ventaro", "box", 6000, 1)), R"(["ZelvanMultiplayer","Ventaro","box",6000,1])"},
        {"keep-alive", text(envelopeMessage(emptyPayload(), Kind::Ordinary, 0, 0, json::array({0}))), "[[0],[1,0],[0]]"},
        {"message, slot 5 twice", text(envelopeMessage(messagePayload("hi"), Kind::Ordinary, 3, 0, json::array({5, 5}))),
         R"([[1,"hi"],[1,3],[5,5]])"},
        {"priority message", text(envelopeMessage(messagePayload(json{{"a", 1}}), Kind::Priority, 2, 7, json::array({0}))),
         R"([[1,{"a":1}],[2,2,7],[0]])"},
        {"position message", text(messagePayload(json::array({3, 120.5, 4.0}))), "[1,[3,120.5,4]]"},
        {"ping", text(envelopeMessage(pingPayload(), Kind::Ordinary, 0, 0, json::array({0}))), "[[3],[1,0],[0]]"},
        {"file packet", text(filePayload("a.txt", 1, 2, "xy")), R"([2,"a.txt",1,2,"xy"])"},
        {"file packet, bytes beyond text", text(filePayload("b", 1, 1, std::string("\0\xFF\n", 3))),
         "[2,\"b\",1,1,\"\\u0000\xC3\xBF\\n\"]"},
        {"registration line", registrationLine("Ventaro", "box", "100m"),
         "[\"ZelvanAutoInternet\",\"Ventaro\",\"s\",\"box\",\"100m\"]\n"},
        {"connect-server notice", text(connectServerNotice("Ventaro", "127.0.0.5", 40001)),
         R"(["ZelvanAutoInternet","Ventaro","cs","127.0.0.5",40001])"},
        {"punch", text(punchMessage()), R"(["e"])"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected) << c.what;
}

// An ordinary envelope written straight into a kept text is the text of the envelope built and encoded.
TEST(Protocol, OrdinaryEnvelopesWrittenInPlaceAreTheEncodedEnvelopes) {
    struct Case {
        PayloadType type;
        std::optional<json> message;
        std::int64_t count;
        json acks;
    };
    // The cases cover payloads with and without a body, fractions beside whole doubles, text
    // beyond ASCII, several acks and the largest 32-bit count.
    const Case cases[] = {
        {PayloadType::Empty, std::nullopt, 0, json::array({0})},
        {PayloadType::Message, json::array({3.0, 240.5, 7.25}), 17, json::array({0})},
        {PayloadType::Message, json{{"a", "caf\xC3\xA9"}}, 3, json::array({5, 9, 63})},
        {PayloadType::Message, json("text"), 2147483647, json::array({1})},
        {PayloadType::Ping, std::nullopt, 1, json::array({0})},
    };
    // Starts with old text and is reused for each case, so a writer that appended instead of
    // replacing would fail at once.
    std::string kept = "left over from before";
    for (const Case& c : cases) {
        // Types without a message are a one-element array, [0] or [3]; a message adds its body as
        // the second element.
        const json payload = c.message ? json::array({static_cast<int>(c.type), *c.message}) : json::array({static_cast<int>(c.type)});
        ASSERT_TRUE(writeOrdinaryEnvelope(c.type, c.message ? &*c.message : nullptr, c.count, c.acks, kept));
        EXPECT_EQ(kept, encodeMessage(envelopeMessage(payload, Kind::Ordinary, c.count, 0, c.acks)).value()) << kept;
    }
    // A lone 0xFF byte is not UTF-8, so the writer must report failure. What it leaves in the kept
    // text is not checked, so callers should not count on it.
    const json bad("\xFF");
    EXPECT_FALSE(writeOrdinaryEnvelope(PayloadType::Message, &bad, 0, json::array({0}), kept));
}

TEST(Protocol, EnvelopesAreReadOnlyInTheirExactFormWithEveryNumberInRange) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The rows fix these rules: exactly three parts; a count that is whole and not negative, where
    // 1.0 passes and 0.5 does not; a slot from 1 to 2147483647; a payload whose length suits its
    // type. The ack list may not be empty: a leading 0 stands for no acks, so [0,5] passes, but a
    // 0 after a real slot, as in [5,0], is refused.
    const Case cases[] = {
        {"[[0],[1,0],[0]]", true},
        {R"([[1,"x"],[2,3,9],[4,5]])", true},
        {"[[3],[1,1.0],[0]]", true},
        {R"([[2,"f",1,1,"d"],[2,0,1],[0]])", true},
        {"[[0],[1,0],[0,5]]", true},
        {"[]", false},
        {"[[0],[1,0]]", false},
        {"[[0],[1,0],[0],9]", false},
        {"[[0],[1,-1],[0]]", false},
        {"[[0],[1,0.5],[0]]", false},
        {"[[0],[1,1e30],[0]]", false},
        {R"([[0],[1,"0"],[0]])", false},
        {"[[0],[1],[0]]", false},
        {"[[0],[1,0,4],[0]]", false},
        {"[[0],[2,0,0],[0]]", false},
        {"[[0],[2,0,2147483648],[0]]", false},
        {"[[0],[3,0],[0]]", false},
        {"[[0],[1,0],[]]", false},
        {"[[0],[1,0],[5,-1]]", false},
        {R"([[0],[1,0],[5,"x"]])", false},
        {"[[0],[1,0],[5,0]]", false},
        {"[[4],[1,0],[0]]", false},
        {"[[1],[1,0],[0]]", false},
        {"[[],[1,0],[0]]", false},
        {"[[0,1],[1,0],[0]]", false},
        {R"({"a":1})", false},
        {"[0,[1,0],[0]]", false},
    };
    for (const Case& c : cases) {
        const auto value = decodeMessage(c.text);
        // Each text must parse first, otherwise a false row could pass for the wrong reason.
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(readEnvelope(*value).has_value(), c.valid) << c.text;
    }
    // Count, slot and acks differ here so that mixed-up fields would show. The repeated ack 4 is
    // kept, not merged.
    const auto envelope = readEnvelope(*decodeMessage(R"([[1,"x"],[2,3,9],[4,4]])"));
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->kind, Kind::Priority);
    EXPECT_EQ(envelope->count, 3);
    EXPECT_EQ(envelope->slot, 9);
    EXPECT_EQ(envelope->acks, (std::vector<std::int64_t>{4, 4}));
    EXPECT_EQ(envelope->payload[1], "x");
    EXPECT_TRUE(readEnvelope(*decodeMessage("[[0],[1,0],[0,5]]"))->acks.empty()) << "a first 0 is the empty list";
}

TEST(Protocol, NetworkTextIsDecodedWithoutThrowingAndWithANestingLimit) {
    // Exactly kMaxNesting levels are accepted and one more is refused.
    const std::string deepest = std::string(kMaxNesting, '[') + std::string(kMaxNesting, ']');
    const std::string tooDeep = std::string(kMaxNesting + 1, '[') + std::string(kMaxNesting + 1, ']');
    EXPECT_TRUE(decodeMessage(deepest));
    EXPECT_FALSE(decodeMessage(tooDeep));
    // A million open brackets must end in an ordinary refusal, not in a stack used up by
    // recursion.
    EXPECT_FALSE(decodeMessage(std::string(1000000, '[')));
    EXPECT_TRUE(decodeMessage(R"(["[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["])")) << "brackets inside a text do not nest";
    // Covers empty, cut-off and non-JSON text, a byte that is not UTF-8, a number too large for a
    // double, an embedded NUL and text after the end. The NUL case passes its length, since a
    // plain literal would stop at "[".
    for (const std::string& bad : std::vector<std::string>{"", "[1,", "not json", "\"\xFF\"", "[1e999999]", std::string("[\0]", 3), "[1]x"}) {
        EXPECT_NO_THROW({ EXPECT_FALSE(decodeMessage(bad)) << bad; });
    }
    EXPECT_FALSE(encodeMessage(json::array({std::string("\xFF")}))) << "text that is not UTF-8 is never sent";
}

TEST(Protocol, FileBytesTravelAsOneCharacterEachAndComeBackWhole) {
    // The counter is an int because a char could not reach 256 and the loop would not end.
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    // Takes all 256 byte values through the full path of build, encode, decode and read. Those
    // from 0x80 up travel as two UTF-8 bytes and must come back as one.
    const auto packet = readFilePacket(*decodeMessage(*encodeMessage(filePayload("all.bin", 2, 3, every))));
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->data, every);
    EXPECT_EQ(packet->name, "all.bin");
    EXPECT_EQ(packet->index, 2);
    EXPECT_EQ(packet->count, 3);
    // Packet numbers run from 1 to the count, so 0 of 1 and 2 of 1 are both refused. The bytes C4
    // 80 are the character U+0100, or 256, the first one that no longer fits in a byte.
    for (const char* bad : {R"([2,"f",0,1,"d"])", R"([2,"f",2,1,"d"])", R"([2,"f",1,0,"d"])", R"([2,"f",1,-3,"d"])",
                            R"([2,"f",1.5,2,"d"])", R"([2,7,1,1,"d"])", R"([2,"f",1,1,7])", "[2,\"f\",1,1,\"\xC4\x80\"]",
                            R"([2,"f",1,1])"}) {
        const auto value = decodeMessage(bad);
        ASSERT_TRUE(value) << bad;
        EXPECT_FALSE(readFilePacket(*value)) << bad;
    }
}

TEST(Protocol, HandshakeMessagesAreCheckedForFormAndRange) {
    struct Case {
        const char* text;
        JoinRequest::Form form;
    };
    // The first two elements decide whether a message is meant for this game: if they differ the
    // form is Other, and if they match but the port is absent or wrong it is Malformed. Ports run
    // from 1 to 65535, 5000.0 counts as 5000, and further elements are ignored.
    const Case requests[] = {
        {R"(["ZelvanMultiplayer","Ventaro",5000])", JoinRequest::Form::Join},
        {R"(["ZelvanMultiplayer","Ventaro",5000,"extra"])", JoinRequest::Form::Join},
        {R"(["ZelvanMultiplayer","Ventaro",5000.0])", JoinRequest::Form::Join},
        {R"(["ZelvanMultiplayer","Ventaro"])", JoinRequest::Form::Malformed},
        {R"(["ZelvanMultiplayer","Ventaro",0])", JoinRequest::Form::Malformed},
        {R"(["ZelvanMultiplayer","Ventaro",65536])", JoinRequest::Form::Malformed},
        {R"(["ZelvanMultiplayer","Ventaro","5000"])", JoinRequest::Form::Malformed},
        {R"(["ZelvanMultiplayer","Ventaro",50.5])", JoinRequest::Form::Malformed},
        {R"(["ZelvanMultiplayer","Other",5000])", JoinRequest::Form::Other},
        {R"(["Zelvan","Ventaro",5000])", JoinRequest::Form::Other},
        {"[[0],[1,0],[0]]", JoinRequest::Form::Other},
        {R"({"ZelvanMultiplayer":1})", JoinRequest::Form::Other},
    };
    for (const Case& c : requests) EXPECT_EQ(readJoinRequest(*decodeMessage(c.text), "Ventaro").form, c.form) << c.text;
    EXPECT_EQ(readJoinRequest(*decodeMessage(requests[0].text), "Ventaro").channelPort, 5000);

    const auto reply = readJoinReply(*decodeMessage(R"(["ZelvanMultiplayer","Ventaro","box",6000,2])"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->channelPort, 6000);
    EXPECT_EQ(reply->clientID, 2);
    EXPECT_EQ(reply->hostName, "box");
    // Client numbers start at 1, so 0 is refused, as are ports outside 1 to 65535 and a host name
    // that is not text.
    for (const char* bad : {R"(["ZelvanMultiplayer","Ventaro","box",0,2])", R"(["ZelvanMultiplayer","Ventaro","box",70000,2])",
                            R"(["ZelvanMultiplayer","Ventaro","box",6000,0])", R"(["ZelvanMultiplayer","Ventaro","box",6000,1.5])",
                            R"(["ZelvanMultiplayer","Ventaro","box",6000])", R"(["Other","Ventaro","box",6000,2])",
                            R"(["ZelvanMultiplayer","Ventaro",7,6000,2])"}) {
        EXPECT_FALSE(readJoinReply(*decodeMessage(bad))) << bad;
    }

    // The custom part may be text, as here, or a number; the game's name must match and the device
    // name must be text.
    EXPECT_TRUE(readPresence(*decodeMessage(R"(["ZelvanMultiplayer","Ventaro","box",40000,"100m"])"), "Ventaro"));
    EXPECT_FALSE(readPresence(*decodeMessage(R"(["ZelvanMultiplayer","Other","box",40000,"100m"])"), "Ventaro"));
    EXPECT_FALSE(readPresence(*decodeMessage(R"(["ZelvanMultiplayer","Ventaro",1,40000,"100m"])"), "Ventaro"));

    const auto notice = readNewClientNotice(*decodeMessage(R"(["n","127.0.0.9",4000])"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->address, "127.0.0.9");
    EXPECT_EQ(notice->port, 4000);
    for (const char* bad : {R"(["n","0.0.0.0",4000])", R"(["n","224.0.0.1",4000])", R"(["n","250.1.2.3",4000])",
                            R"(["n","127.0.0",4000])", R"(["n","127.0.0.09",4000])", R"(["n","localhost",4000])",
                            R"(["n","127.0.0.9",0])", R"(["n","127.0.0.9",65536])", R"(["n","127.0.0.9","4000"])",
                            R"(["n",127,4000])", R"(["x","127.0.0.9",4000])"}) {
        EXPECT_FALSE(readNewClientNotice(*decodeMessage(bad))) << bad;
    }
    // The first element alone decides, in exact case, and an empty array must be handled before it
    // is looked at.
    EXPECT_TRUE(isPunch(*decodeMessage(R"(["e",1,2])")));
    EXPECT_FALSE(isPunch(*decodeMessage(R"(["E"])")));
    EXPECT_FALSE(isPunch(*decodeMessage("[]")));
}

TEST(Protocol, WholeNumbersNeverConvertOutsideTheirRange) {
    EXPECT_EQ(wholeNumber(json(5), 0, 10), 5);
    EXPECT_EQ(wholeNumber(json(5.0), 0, 10), 5);
    EXPECT_FALSE(wholeNumber(json(11), 0, 10));
    // Cast to a signed 64-bit number this would become -1, so the size has to be checked before
    // converting.
    EXPECT_FALSE(wholeNumber(json(std::numeric_limits<std::uint64_t>::max()), 0, 10));
    // Converting a double that is too large for the integer type is undefined behaviour in C++, so
    // the range check must come first here too.
    EXPECT_FALSE(wholeNumber(json(1e300), 0, std::numeric_limits<std::int64_t>::max()));
    // NaN compares false with both bounds, so a check that merely rejects values below or above
    // them would let it through.
    EXPECT_FALSE(wholeNumber(json(std::nan("")), 0, 10));
    EXPECT_FALSE(wholeNumber(json(true), 0, 10));
    EXPECT_FALSE(wholeNumber(json("5"), 0, 10));
}

TEST(Protocol, TraceLinesEscapeAndCutShortRemoteText) {
    EXPECT_EQ(traceText("plain [\"n\"]"), "plain [\"n\"]");
    // A raw newline would split the trace line and byte 0x1B can start a terminal control
    // sequence, so both are written as hex. Backslashes are doubled to keep them apart from these
    // escapes, and bytes beyond ASCII are shown one by one.
    EXPECT_EQ(traceText("a\nb\x1b[2J\\\xC3\xBF"), "a\\x0Ab\\x1B[2J\\\\\\xC3\\xBF");
    // The dots come on top of the limit, so a shortened text is kTraceTextLimit + 3 characters
    // long.
    const std::string shown = traceText(std::string(kTraceTextLimit + 50, 'x'));
    EXPECT_EQ(shown, std::string(kTraceTextLimit, 'x') + "...");
}

}  // namespace
