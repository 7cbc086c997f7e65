/*
 * Drives the host transport with joiners on loopback sockets and checks the exact datagrams,
 * events and counters that result. A datagram is an array of three parts: the content, a header of
 * [1, count] or, for a priority datagram, [2, count, slot], and the list of acknowledged slots,
 * [0] when there are none. Most tests step the two timers by hand, receiveTicks for reading,
 * timeouts and keep-alives and mainLoopTicks for priority resends; others call start() and let
 * frames run them. A joiner's received() hands over what came since the last call, so calling it
 * also clears the way for the next check.
 */
#include "multiplayer/server.h"

#include <gtest/gtest.h>

#include "hostRig.h"

namespace {

using nlohmann::json;
using netrig::HostRig;
using netrig::Joiner;

// The phases a priority callback heard.
struct Phases {
    // Kept in the order heard, so a whole sequence can be compared. The callback writes here
    // through a pointer to this object, which must stay in place while the callback can still run.
    std::vector<std::string> seen;
    multiplayer::PriorityCallback callback() {
        return [this](const multiplayer::PriorityEvent& e) { seen.push_back(e.phase); };
    }
};

// The content part of a datagram without an application message; the host's own keep-alives carry
// the same [0].
const json kEmpty = json::array({0});

// The 100 quiet frames stay below the limit. Of the next 151, the first reads the text and sets
// the count back to 150, and the other 150 use it up without a drop; one more frame drops the
// device. The text need not be valid to count as a sign of life.
TEST_F(HostRig, ADeviceSilentFor150ReceiveTicksIsDroppedOnThe151stAndOneDatagramResetsTheCount) {
    host.backend.frames(1);
    Joiner a = join();
    server.start();
    host.backend.frames(100);
    a.peer->sendText("not even JSON");
    host.backend.frames(151);
    EXPECT_TRUE(events.named("varlinkPlayerDropped").empty()) << "data in any tick sets the count back to 150";
    host.backend.frames(1);
    ASSERT_EQ(events.named("varlinkPlayerDropped").size(), 1u);
    EXPECT_EQ(events.named("varlinkPlayerDropped")[0], (json{{"name", "varlinkPlayerDropped"}, {"clientID", 1}, {"message", "timeout"}}));
    EXPECT_EQ(server.client(1), nullptr);
}

// The two datagrams read in the first tick show up as the count 2 in the keep-alive. That
// keep-alive resets the count, so the "hi" 20 ticks later carries 0. Had the send not restarted
// the wait, the next keep-alive would leave 21 ticks after it instead of 41.
TEST_F(HostRig, AKeepAliveLeavesOnThe41stReceiveTickWithoutASend) {
    Joiner a = join();
    a.send(kEmpty);
    a.send(kEmpty);
    receiveTicks(40);
    EXPECT_TRUE(a.received().empty());
    receiveTicks(1);
    EXPECT_EQ(a.received(), (std::vector<json>{json::parse("[[0],[1,2],[0]]")})) << "the count of what came since";
    receiveTicks(20);
    server.client(a.clientID)->send("hi");
    EXPECT_EQ(a.received(), (std::vector<json>{json::parse(R"([[1,"hi"],[1,0],[0]])")}));
    receiveTicks(40);
    EXPECT_TRUE(a.received().empty()) << "a send starts the 40 ticks afresh";
    receiveTicks(1);
    EXPECT_EQ(a.received().size(), 1u);
}

// Resends follow main loop ticks and are not touched by receive ticks, so the two kinds are
// stepped separately. A device's disconnect does not itself cancel the waiting datagram; the next
// main loop tick does, once.
TEST_F(HostRig, AnUnacknowledgedPriorityDatagramGoesAgainEvery51MainLoopTicksUntilItsDeviceIsGone) {
    Joiner a = join();
    std::vector<std::string> phases;
    bool leftBeforeBegan = false;
    server.client(a.clientID)->sendPriority("m", [&](const multiplayer::PriorityEvent& e) {
        phases.push_back(e.phase);
        // received() is read inside the callback because only there can it show whether a copy
        // left before "began" was reported.
        if (e.phase == "began") leftBeforeBegan = !a.received().empty();
    });
    EXPECT_FALSE(leftBeforeBegan) << "\"began\" comes before the first copy leaves";
    EXPECT_EQ(a.received(), (std::vector<json>{json::parse(R"([[1,"m"],[2,0,1],[0]])")}));
    // A priority datagram from the device in slot 9: the host now has a received count of 1 and
    // owes an acknowledgement of 9, which the resend below has to show.
    a.send(kEmpty, json::array({2, 0, 9}));
    receiveTicks(1);
    mainLoopTicks(50);
    EXPECT_TRUE(a.received().empty());
    mainLoopTicks(1);
    EXPECT_EQ(a.received(), (std::vector<json>{json::parse(R"([[1,"m"],[2,1,1],[9]])")}))
        << "a resend carries the count and list as they stand";
    server.client(a.clientID)->send("after");
    EXPECT_EQ(a.received(), (std::vector<json>{json::parse(R"([[1,"after"],[1,1],[9]])")}))
        << "and leaves them running for the next send";
    // The plain send in between does not restart the resend wait: the next copy is again due 51
    // ticks after the last one.
    mainLoopTicks(50);
    EXPECT_TRUE(a.received().empty());
    mainLoopTicks(1);
    EXPECT_EQ(a.received().size(), 1u);
    server.client(a.clientID)->disconnect();
    EXPECT_EQ(phases, (std::vector<std::string>{"began"}));
    mainLoopTicks(1);
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "cancelled"}));
    mainLoopTicks(60);
    EXPECT_EQ(phases.size(), 2u);
    EXPECT_EQ(server.waitingCount(), 0u);
}

// Slot numbers start at 1, as 0 in the acknowledgement list stands for none. All 63 are freed by
// one list, after which numbering wraps round to 1.
TEST_F(HostRig, SlotsRunFrom1To63AndThe64thReusesAFreedSlot1) {
    Joiner a = join();
    Phases phases;
    json acks = json::array();
    for (int i = 1; i <= 63; ++i) {
        server.client(a.clientID)->sendPriority(i, phases.callback());
        const auto sent = a.received();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][1][2], i);
        acks.push_back(i);
    }
    a.send(kEmpty, json::array({1, 0}), acks);
    receiveTicks(1);
    EXPECT_EQ(std::count(phases.seen.begin(), phases.seen.end(), "complete"), 63);
    server.client(a.clientID)->sendPriority("64th", phases.callback());
    EXPECT_EQ(a.received().at(0)[1][2], 1);
    // Slot 5 is already free, so both its entries are ignored; slot 1 now belongs to the 64th
    // datagram and completes it, which makes 64 in total.
    a.send(kEmpty, json::array({1, 0}), json::array({5, 5, 1}));
    receiveTicks(1);
    EXPECT_EQ(std::count(phases.seen.begin(), phases.seen.end(), "complete"), 64)
        << "a late or repeated acknowledgement never completes anything twice";
}

// The refused datagram hears "cancelled" without a "began", and nothing is sent for it. The 63
// waiting ones were sent without a main loop tick between them, so the 51st tick re-sends them
// together.
TEST_F(HostRig, WhenEverySlotWaitsANewPriorityDatagramIsCancelledAndDisplacesNone) {
    Joiner a = join();
    Phases waiting;
    for (int i = 1; i <= 63; ++i) server.client(a.clientID)->sendPriority(i, waiting.callback());
    a.received();
    Phases refused;
    server.client(a.clientID)->sendPriority("one too many", refused.callback());
    EXPECT_EQ(refused.seen, (std::vector<std::string>{"cancelled"}));
    EXPECT_TRUE(a.received().empty());
    EXPECT_EQ(server.waitingCount(), 63u);
    mainLoopTicks(51);
    EXPECT_EQ(a.received().size(), 63u) << "every waiting datagram is still re-sent";
    // Acknowledging slot 1 leaves a single free slot among 63, so the next priority datagram has
    // to find exactly that one.
    a.send(kEmpty, json::array({1, 0}), json::array({1}));
    receiveTicks(1);
    server.client(a.clientID)->sendPriority("next", refused.callback());
    EXPECT_EQ(a.received().at(0)[1][2], 1) << "the freed slot is taken";
}

// A slot number alone does not identify a datagram: the acknowledgement must also come from the
// device it was sent to. Device b names slot 1, which is waiting for a, and nothing changes.
TEST_F(HostRig, AnAcknowledgementClearsOnlyTheAcknowledgingDevicesOwnDatagram) {
    Joiner a = join("127.0.0.1");
    Joiner b = join("127.0.0.2");
    Phases phases;
    server.client(a.clientID)->sendPriority("for a", phases.callback());
    EXPECT_EQ(a.received().at(0)[1][2], 1);
    b.send(kEmpty, json::array({1, 0}), json::array({1}));
    receiveTicks(1);
    EXPECT_EQ(phases.seen, (std::vector<std::string>{"began"}));
    mainLoopTicks(51);
    EXPECT_EQ(a.received().size(), 1u) << "still waiting, so re-sent";
    a.send(kEmpty, json::array({1, 0}), json::array({1}));
    receiveTicks(1);
    EXPECT_EQ(phases.seen, (std::vector<std::string>{"began", "complete"}));
}

TEST_F(HostRig, CreditsFallBelowZeroOnSendsAndRiseByTheReceivedCountUpToTheCeiling) {
    Joiner a = join();
    EXPECT_EQ(server.credits(), 9999);
    // Brings the balance to 0, so the two sends leave -2 and the received count of 5 then gives 3.
    server.rechargeCredits(-server.credits());
    server.client(a.clientID)->send("x");
    server.client(a.clientID)->sendPriority("y");
    EXPECT_EQ(a.received().size(), 2u) << "sends never wait for credits";
    EXPECT_EQ(server.credits(), -2);
    a.send(kEmpty, json::array({1, 5}));
    receiveTicks(1);
    EXPECT_EQ(server.credits(), 3);
    server.rechargeCredits(100000);
    EXPECT_EQ(server.credits(), 9999);
    // Lowering the ceiling also cuts a balance that is already above it: after the next received
    // count, 9999 has become 50.
    server.setOptions(json{{"maxCredits", 50}});
    a.send(kEmpty, json::array({1, 5}));
    receiveTicks(1);
    EXPECT_EQ(server.credits(), 50);
}

TEST_F(HostRig, MessagesCarryTheSendersClientIDAndAPingIsAnsweredInTheSameTick) {
    Joiner a = join("127.0.0.1");
    Joiner b = join("127.0.0.2");
    // b sends before a, yet a's event is expected first: channels are read in the order of their
    // client IDs, not by arrival.
    b.send(json::array({1, json{{"x", 3}}}));
    a.send(json::array({1, json::array({3, 70, 2.5})}));
    receiveTicks(1);
    const auto received = events.named("varlinkReceived");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (json{{"name", "varlinkReceived"}, {"clientID", 1}, {"message", json::array({3, 70, 2.5})}}));
    EXPECT_EQ(received[1]["clientID"], 2);
    EXPECT_EQ(received[1]["message"], (json{{"x", 3}}));

    // This send clears the count, so the 3 in the answer is the empty datagram, the priority
    // message and the ping. The 4 acknowledges the priority message's slot.
    server.client(a.clientID)->send("starts the count afresh");
    a.received();
    a.send(kEmpty);
    a.send(json::array({1, "m"}), json::array({2, 0, 4}));
    a.send(json::array({3}));
    receiveTicks(1);
    EXPECT_EQ(a.received(), (std::vector<json>{json::parse("[[0],[1,3],[4]]")})) << "the ping itself counts";
}

// Messages whose shapes change from datagram to datagram, with keep-alives and pings between them, each
// arrive whole, and a tick run from inside a message's event delivers the next messages whole too, while
// the outer event still holds its own.
TEST_F(HostRig, MessagesOfChangingShapesArriveWholeEvenFromInsideAnEvent) {
    Joiner a = join("127.0.0.1");
    Joiner b = join("127.0.0.2");
    const json messages[] = {
        json::array({3, 70, 2.5}), json("text"), json::array({3, 80.25, 3}), json{{"x", json::array({1, 2})}},
        json::array({json::array({1, json::array({2, 3})}), json::array()}), json::array({3, 90, 4}), json(7),
        json::array({3, -12.5, 0}),
    };
    for (std::size_t i = 0; i < std::size(messages); ++i) {
        // b sends messages 2 and 5 and a the other six. Odd indexes are followed by a keep-alive,
        // indexes 0 and 4 by a ping, so different kinds of datagram lie between the messages.
        Joiner& from = i % 3 == 2 ? b : a;
        from.send(json::array({1, messages[i]}));
        if (i % 2 == 1) from.send(kEmpty);
        if (i % 4 == 0) from.send(json::array({3}));
    }
    receiveTicks(1);
    std::vector<json> received;
    for (const json& event : events.named("varlinkReceived")) received.push_back(event["message"]);
    ASSERT_EQ(received.size(), std::size(messages));
    std::vector<json> fromA, fromB;
    // The host reads a's channel out before b's, so the expected order is a's six messages, then
    // b's two.
    for (std::size_t i = 0; i < std::size(messages); ++i) (i % 3 == 2 ? fromB : fromA).push_back(messages[i]);
    EXPECT_EQ(std::vector<json>(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(fromA.size())), fromA);
    EXPECT_EQ(std::vector<json>(received.begin() + static_cast<std::ptrdiff_t>(fromA.size()), received.end()), fromB);

    std::vector<json> outer;
    bool inside = false;
    const pf::ListenerId id = host.platform().addRuntimeListener("varlinkReceived", [&](const json& event) {
        // The tick below raises the same event again and so calls this listener a second time;
        // without the flag it would send and tick without end.
        if (inside) return;
        inside = true;
        b.send(json::array({1, json::array({3, 200, 5})}));
        receiveTicks(1);
        // Copied after the nested tick on purpose: if the inner message had overwritten the outer
        // event, the copy would hold 200 instead of 100.
        outer.push_back(event);
    });
    events.seen.clear();
    a.send(json::array({1, json::array({3, 100, 1})}));
    receiveTicks(1);
    // The listener refers to locals of this test, so it is removed before they go.
    host.platform().removeRuntimeListener(id);
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], (json{{"name", "varlinkReceived"}, {"clientID", a.clientID}, {"message", json::array({3, 100, 1})}}));
    const auto nested = events.named("varlinkReceived");
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0], outer[0]);
    EXPECT_EQ(nested[1], (json{{"name", "varlinkReceived"}, {"clientID", b.clientID}, {"message", json::array({3, 200, 5})}}));
}

TEST_F(HostRig, APunchOnAChannelIsSkippedAndTheRestOfTheTickGoesOn) {
    Joiner a = join("127.0.0.1");
    Joiner b = join("127.0.0.2");
    // The bare array ["e"] lacks the three parts of a channel datagram. It must neither end the
    // reading of a's channel nor keep b's from its turn.
    a.peer->sendJson(json::array({"e"}));
    a.send(json::array({1, "after the punch"}));
    b.send(json::array({1, "from b"}));
    receiveTicks(1);
    const auto received = events.named("varlinkReceived");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0]["message"], "after the punch");
    EXPECT_EQ(received[1]["message"], "from b");
}

// The samples break one part at a time: the JSON itself, the number of parts, the count, the slot,
// the acknowledgement list, the content kind, the file fields, the text encoding, the nesting and
// the size.
TEST_F(HostRig, MalformedChannelDatagramsCountAsSignsOfLifeAndDoNothingElse) {
    Joiner a = join();
    const std::string hostile[] = {
        "", "garbage", "[", "[]", "{}", "[[0],[1,0]]", "[[0],[1,0],[0],[0]]", "[[0],[1,-5],[0]]", "[[0],[1,1e300],[0]]",
        "[[0],[1,9223372036854775807],[0]]", "[[0],[2,0,0],[0]]", "[[0],[2,0,-1],[0]]", "[[0],[1,0],[1,-1]]",
        "[[0],[1,0],[1,2.5]]", "[[0],[1,0],[]]", "[[9],[1,0],[0]]", "[[1],[1,0],[0]]", "[[3,1],[1,0],[0]]",
        R"([[2,"f.txt",0,1,"x"],[2,0,1],[0]])", R"([[2,"f.txt",2,1,"x"],[2,0,2],[0]])", R"([[2,"../f",1,1,"x"],[2,0,3],[0]])",
        "[[1,\"\xFF\"],[1,0],[0]]", std::string(40, '[') + std::string(40, ']'),
        "[[1,\"" + std::string(40000, 'x') + "\"],[1,0],[0]]",
    };
    // Gives a bad acknowledgement list something it could wrongly complete.
    server.client(a.clientID)->sendPriority("waiting");
    a.received();
    const multiplayer::ChannelRecord* record = server.record(a.clientID);
    ASSERT_NE(record, nullptr);
    for (const std::string& text : hostile) {
        // Three quiet ticks bring the timeout count below 150 first, so finding 150 afterwards
        // proves that this datagram reset it.
        receiveTicks(3);
        a.peer->sendText(text);
        receiveTicks(1);
        EXPECT_EQ(server.record(a.clientID)->timeoutTime, 150) << text.substr(0, 60);
    }
    EXPECT_TRUE(events.named("varlinkReceived").empty());
    EXPECT_TRUE(events.named("varlinkFileReceived").empty());
    EXPECT_TRUE(events.named("varlinkPlayerDropped").empty());
    EXPECT_EQ(server.waitingCount(), 1u) << "no malformed list acknowledged anything";
    const auto sent = a.received();
    for (const json& envelope : sent) EXPECT_EQ(envelope[0], kEmpty) << "only keep-alives, no answers";
    // One credit went on the waiting datagram and one on each keep-alive; two keep-alives, for
    // example, leave 9996. No main loop ticks run here, so no resend adds to the sum.
    EXPECT_EQ(server.credits(), 9999 - 1 - static_cast<int>(sent.size())) << "no credits from malformed counts";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(host.documents()), {}), 0) << "no file was begun";
}

// The first tick reads perTick datagrams and the second the remaining 10. Five receive ticks pass
// in all, too few for a keep-alive, so the count and the list build up until the final send.
TEST_F(HostRig, AChannelIsReadAFixedNumberOfTimesATickAndItsAcknowledgementListIsBounded) {
    Joiner a = join();
    const int perTick = multiplayer::kMaxReadsPerTick;
    for (int slot = 1; slot <= perTick + 10; ++slot) a.send(json::array({1, slot}), json::array({2, 0, slot}));
    receiveTicks(1);
    EXPECT_EQ(events.named("varlinkReceived").size(), static_cast<std::size_t>(perTick));
    receiveTicks(1);
    EXPECT_EQ(events.named("varlinkReceived").size(), static_cast<std::size_t>(perTick + 10)) << "the rest waits";
    for (int slot = perTick + 11; slot <= 3 * perTick; ++slot) {
        a.send(json::array({1, slot}), json::array({2, 0, slot}));
        // Read in batches, so that no more than perTick datagrams wait in the socket at once.
        if (slot % perTick == 0) receiveTicks(1);
    }
    receiveTicks(1);
    server.client(a.clientID)->send("acks");
    const auto sent = a.received();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][1], (json::array({1, 3 * perTick})));
    EXPECT_EQ(sent[0][2].size(), static_cast<std::size_t>(multiplayer::kMaxAckList));
    // When the list is full the oldest entries stay, so slot 1 is still in front.
    EXPECT_EQ(sent[0][2].front(), 1);
}

// Both devices reach their timeout in the same tick. The drop of a runs the listener, whose
// disconnect drops b inside that event; b must then be reported once, as "user disconnect", and
// not time out as well.
TEST_F(HostRig, AListenerOfADropThatStopsAndDisconnectsEndsAllService) {
    host.backend.frames(1);
    Joiner a = join("127.0.0.1");
    Joiner b = join("127.0.0.2");
    host.platform().addRuntimeListener("varlinkPlayerDropped", [this](const json&) {
        server.stop();
        server.disconnect();
    });
    server.start();
    host.backend.frames(151);
    const auto dropped = events.named("varlinkPlayerDropped");
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0]["clientID"], 1);
    EXPECT_EQ(dropped[0]["message"], "timeout");
    EXPECT_EQ(dropped[1]["clientID"], 2);
    EXPECT_EQ(dropped[1]["message"], "user disconnect");
    // Clears whatever was sent before the stop, so the checks below see later traffic alone.
    a.received();
    b.received();
    host.backend.frames(200);
    EXPECT_TRUE(a.received().empty());
    EXPECT_TRUE(b.received().empty());
    EXPECT_FALSE(server.running());
}

// Client IDs are not reused: after 1 and 2 are gone, the same address gets 3.
TEST_F(HostRig, AClosedPeerPortDropsTheDeviceAndARejoinGetsTheNextClientID) {
    Joiner a = join("127.0.0.1");
    Joiner b = join("127.0.0.2");
    server.disconnect();
    ASSERT_EQ(events.named("varlinkPlayerDropped").size(), 2u);
    EXPECT_EQ(events.named("varlinkPlayerDropped")[0]["message"], "user disconnect");
    Joiner again = join("127.0.0.1");
    EXPECT_EQ(again.clientID, 3);
    again.peer->socket.close();
    // The send to the closed port is what lets the host find out; the next receive tick reports
    // the device as "closed", long before a timeout.
    server.client(again.clientID)->send("anyone?");
    receiveTicks(1);
    ASSERT_EQ(events.named("varlinkPlayerDropped").size(), 3u);
    EXPECT_EQ(events.named("varlinkPlayerDropped")[2], (json{{"name", "varlinkPlayerDropped"}, {"clientID", 3}, {"message", "closed"}}));
}

// With one tick per frame, the 76 frames after the datagram hold one tick that reads it and 75
// quiet ones. With two ticks per frame there would be 151 quiet ones, enough for a drop.
TEST_F(HostRig, ASecondStartReplacesTheTimersAndStopEndsThemAll) {
    host.backend.frames(1);
    Joiner a = join();
    server.start();
    server.start();
    host.backend.frames(75);
    a.send(kEmpty);
    host.backend.frames(76);
    EXPECT_TRUE(events.named("varlinkPlayerDropped").empty()) << "one receive tick per frame, not two";
    server.stop();
    a.received();
    // Twice the timeout, so a receive timer left running would show up as a drop or a keep-alive.
    host.backend.frames(300);
    EXPECT_TRUE(a.received().empty());
    EXPECT_TRUE(events.named("varlinkPlayerDropped").empty()) << "a stopped host serves no channel";
    EXPECT_NE(server.client(a.clientID), nullptr) << "its channels stay open";
}

// One call mixes good and bad values, and a bad one does not keep the good ones from being taken:
// networkRate becomes 40 while packetSize, given a text, stays 2000. A circularBufferSize of 1 is
// not taken as it stands either; the option reads 64.
TEST_F(HostRig, OptionsTakeOnlyKeysWithAValueOfTheRightKind) {
    server.setOptions(json{{"networkRate", 40}, {"timeoutTime", false}, {"connectTime", nullptr},
                           {"applicationName", "Other"}, {"packetSize", "big"}, {"circularBufferSize", 1},
                           {"customBroadcast", "100m"}, {"unknown", 3}});
    const multiplayer::TransportOptions& o = server.options();
    EXPECT_EQ(o.networkRate, 40);
    EXPECT_EQ(o.timeoutTime, 150);
    EXPECT_EQ(o.connectTime, 1000);
    EXPECT_EQ(o.applicationName, "Other");
    EXPECT_EQ(o.packetSize, 2000);
    EXPECT_EQ(o.circularBufferSize, 64);
    EXPECT_EQ(o.customBroadcast, "100m");
    EXPECT_EQ(std::count_if(host.platform().log().lines().begin(), host.platform().log().lines().end(),
                            [](const std::string& l) { return l.find("left out") != std::string::npos; }),
              3);
}

}  // namespace
