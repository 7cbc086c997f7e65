/*
 * Exercises both halves of file transfer on a real server with joiners played by hand. Going out,
 * a queued file is cut into numbered packets of at most 2000 bytes, one per main loop tick, each
 * needing a credit and a free slot. Coming in, packets are put in order and written under a
 * temporary name; the whole file then takes its own name and the event is raised. Sending tests
 * run mainLoopTicks and read what the joiner got, while receiving tests queue packets, run
 * receiveTicks and look at the folder, the events and the log.
 */
#include "multiplayer/fileTransfer.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "hostRig.h"

namespace {

using nlohmann::json;
using netrig::HostRig;
using netrig::Joiner;
namespace fs = std::filesystem;

// Writes a file of the given bytes.
void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The bytes of a file, or "<missing>".
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A marker instead of an empty string, so that a missing file cannot pass for an empty one.
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in a folder, sorted.
std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, and the tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

// Bytes that differ from one position to the next.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // i * 7 alone would repeat every 256 bytes; i / 251 shifts it so that pieces in the wrong
    // order show. The pieces of a large file begin with 0 at i = 0, 183 at i = 2000 and 111 at i =
    // 4000.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// The file packets among what a joiner received, as [name, index, count, bytes].
std::vector<json> filePackets(Joiner& joiner) {
    std::vector<json> out;
    for (const json& envelope : joiner.received()) {
        // A payload that begins with 2 is a file packet. Reading empties the joiner's inbox, so
        // the other datagrams are passed over for good and a second call sees only what came
        // since.
        if (envelope[0][0] != 2) continue;
        EXPECT_EQ(envelope[1][0], 2) << "file packets are priority datagrams";
        const auto packet = multiplayer::readFilePacket(envelope[0]);
        if (packet) out.push_back(json::array({packet->name, packet->index, packet->count, packet->data}));
    }
    return out;
}

struct Sending : HostRig {
    Joiner a = join();
};

TEST_F(Sending, PacketCountsAreTheSizeOverThePacketSizeRoundedUp) {
    struct Case {
        std::size_t size;
        std::vector<std::size_t> pieces;
    };
    // The edges of the rounding: 2000 still fits one packet, 2001 needs a second for its last
    // byte, 4000 fills two with no empty third. An empty file is accepted by sendFile but sends no
    // packet.
    const Case cases[] = {{2000, {2000}}, {2001, {2000, 1}}, {1, {1}}, {0, {}}, {4000, {2000, 2000}}};
    for (const Case& c : cases) {
        const std::string bytes = pattern(c.size);
        writeFile(host.documents() / "out.bin", bytes);
        ASSERT_TRUE(server.client(a.clientID)->sendFile("out.bin"));
        // One tick per packet and one more in which the file's end is found; without it the next
        // case would start with this file still in the queue.
        mainLoopTicks(static_cast<int>(c.pieces.size()) + 1);
        const auto packets = filePackets(a);
        ASSERT_EQ(packets.size(), c.pieces.size()) << c.size;
        std::string joined;
        for (std::size_t i = 0; i < packets.size(); ++i) {
            EXPECT_EQ(packets[i][1], i + 1);
            EXPECT_EQ(packets[i][2], c.pieces.size());
            EXPECT_EQ(packets[i][3].get<std::string>().size(), c.pieces[i]);
            joined += packets[i][3].get<std::string>();
        }
        EXPECT_EQ(joined, bytes);
    }
}

TEST_F(Sending, FilesLeaveOnePacketPerFileStepInTheOrderOfQueueing) {
    writeFile(host.documents() / "three.bin", pattern(6000));
    writeFile(host.documents() / "small.txt", "tiny");
    ASSERT_TRUE(server.client(a.clientID)->sendFile("three.bin"));
    ASSERT_TRUE(server.client(a.clientID)->sendFile("small.txt", {}, "renamed.txt"));
    std::vector<std::string> perTick;
    // 6000 bytes take ticks 1 to 3, tick 4 finds the end and sends nothing, tick 5 carries the
    // small file under its new name and tick 6 ends that one.
    for (int tick = 1; tick <= 6; ++tick) {
        mainLoopTicks(1);
        const auto packets = filePackets(a);
        perTick.push_back(packets.empty() ? "-" : packets[0][0].get<std::string>() + ":" + packets[0][1].dump());
    }
    EXPECT_EQ(perTick, (std::vector<std::string>{"three.bin:1", "three.bin:2", "three.bin:3", "-", "renamed.txt:1", "-"}));
    EXPECT_FALSE(server.client(a.clientID)->sendFile("no such file"));
    // A folder exists but is not a file to send, so it is refused like a missing name.
    EXPECT_FALSE(server.client(a.clientID)->sendFile(".", host.documents()));
}

TEST_F(Sending, WithoutCreditsTheFileStepWaitsWhileOtherSendsGoOn) {
    writeFile(host.documents() / "f.bin", pattern(3000));
    server.client(a.clientID)->sendFile("f.bin");
    // Takes away exactly what is there, which leaves 0 credits.
    server.rechargeCredits(-server.credits());
    mainLoopTicks(3);
    EXPECT_TRUE(filePackets(a).empty());
    server.client(a.clientID)->send("still");
    server.client(a.clientID)->sendPriority("going");
    EXPECT_EQ(a.received().size(), 2u);
    // The two sends above went out at 0 credits and were charged all the same: 0 - 2 + 3 = 1. That
    // pays for one of the file's two packets, and the second has to wait again.
    server.rechargeCredits(3);
    mainLoopTicks(1);
    EXPECT_EQ(filePackets(a).size(), 1u);
    mainLoopTicks(1);
    EXPECT_TRUE(filePackets(a).empty()) << "the one credit left went with the packet";
}

TEST_F(Sending, WhileEverySlotHoldsAWaitingDatagramTheFileStepWaits) {
    for (int i = 1; i <= 63; ++i) server.client(a.clientID)->sendPriority(i);
    // Empties the inbox, so that what is read later came after the slots were full.
    a.received();
    writeFile(host.documents() / "f.bin", pattern(10));
    server.client(a.clientID)->sendFile("f.bin");
    mainLoopTicks(3);
    EXPECT_TRUE(filePackets(a).empty());
    EXPECT_EQ(server.waitingCount(), 63u);
    // An empty payload that acknowledges slot 40. One freed slot is enough for the file's single
    // packet. The acknowledgement takes effect in receiveTicks, so that has to run before the main
    // loop tick.
    a.send(json::array({0}), json::array({1, 0}), json::array({40}));
    receiveTicks(1);
    mainLoopTicks(1);
    const auto sent = filePackets(a);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], pattern(10));
}

TEST_F(Sending, AFileForAGoneDeviceIsRunOutWithoutSending) {
    Joiner b = join("127.0.0.2");
    writeFile(host.documents() / "f.bin", pattern(4500));
    // 4500 bytes make three packets. The device is gone before the first tick, yet the file keeps
    // its place in the queue: ticks 1 to 3 read and drop a packet each, tick 4 meets the end and
    // tick 5 sends next.txt to a.
    server.client(b.clientID)->sendFile("f.bin");
    server.client(b.clientID)->disconnect();
    writeFile(host.documents() / "next.txt", "next");
    server.client(a.clientID)->sendFile("next.txt");
    mainLoopTicks(4);
    EXPECT_TRUE(filePackets(a).empty());
    mainLoopTicks(1);
    EXPECT_EQ(filePackets(a).size(), 1u) << "three packets read and dropped, the end, then the next file";
}

struct Receiving : HostRig {
    Receiving() = default;
    // Lets a derived fixture choose the server's configuration before the server is built.
    explicit Receiving(multiplayer::NetConfig config) : HostRig(std::move(config)) {}

    Joiner a = join();
    // Goes up with each packet, so each one is a priority datagram of its own with its own
    // acknowledgement.
    int slot = 0;

    // A file packet from the joined device.
    void packet(const std::string& name, std::int64_t index, std::int64_t count, const std::string& bytes) {
        a.send(multiplayer::filePayload(name, index, count, bytes), json::array({2, 0, ++slot}));
    }
    std::vector<std::string> documents() { return names(host.documents()); }
    // A path beside the documents folder that no other test uses.
    fs::path besideDocuments(const std::string& suffix) {
        return host.documents().parent_path() / (host.documents().filename().string() + suffix);
    }
};

TEST_F(Receiving, PiecesOutOfOrderAreWrittenOnceTheGapIsFilledAndTheFileIsReportedWhole) {
    std::string seenByListener;
    // Reads the file from inside the event, which catches an event raised before the last bytes
    // were on disk.
    host.platform().addRuntimeListener("varlinkFileReceived", [&](const json& event) {
        seenByListener = readFile(host.documents() / event["filename"].get<std::string>());
    });
    const std::string bytes = pattern(5000);
    // The last two pieces come first. They have to be held back, as nothing can be written in
    // order before piece 1; that piece then releases all three at once.
    packet("got.bin", 3, 3, bytes.substr(4000));
    packet("got.bin", 2, 3, bytes.substr(2000, 2000));
    receiveTicks(1);
    EXPECT_TRUE(events.named("varlinkFileReceived").empty());
    EXPECT_EQ(readFile(host.documents() / "got.bin"), "<missing>");
    packet("got.bin", 1, 3, bytes.substr(0, 2000));
    receiveTicks(1);
    ASSERT_EQ(events.named("varlinkFileReceived").size(), 1u);
    EXPECT_EQ(events.named("varlinkFileReceived")[0],
              (json{{"name", "varlinkFileReceived"}, {"filename", "got.bin"}, {"clientID", a.clientID}}));
    EXPECT_EQ(seenByListener, bytes) << "the event comes after the file is closed in place";
    EXPECT_EQ(documents(), (std::vector<std::string>{"got.bin"}));
    EXPECT_EQ(a.received().size(), 0u);
    // Acknowledgements ride on the host's next datagram. With nothing else to say, that is the
    // keep-alive, so they are looked for after 41 more ticks. The slots stand in order of sending,
    // so slot 1 belongs to piece 3.
    receiveTicks(41);
    EXPECT_EQ(a.received().at(0)[2], (json::array({1, 2, 3}))) << "each packet is acknowledged";
}

TEST_F(Receiving, NamesThatAreNotPlainOrNameTheGamesSavedFilesAreNeverWritten) {
    // The very path that the first name below would lead to from the documents folder, so a file
    // written there would be found.
    const fs::path outside = besideDocuments("-outside.txt");
    const std::string hostile[] = {"../" + outside.filename().string(), "sub/x.txt", "/tmp/x.txt", "..", ".", "", ".hidden",
                                   "savegame.dat", "medals.dat", "music.dat", "sfx.dat", "a\nb", "back\\slash",
                                   std::string(300, 'n'), std::string("nul\0x", 5)};
    for (const std::string& name : hostile) packet(name, 1, 1, "evil");
    receiveTicks(1);
    EXPECT_TRUE(events.named("varlinkFileReceived").empty());
    EXPECT_TRUE(documents().empty());
    EXPECT_FALSE(fs::exists(outside));
}

TEST_F(Receiving, NoCaseOfTheNameOfASavedFileItsCopiesOrItsTemporariesIsEverWritten) {
    // The saved files exist beforehand, so the test can tell both an overwritten one, by its
    // content, and an added one, by the list of names.
    for (const std::string& saved : netrig::kSavedFiles) writeFile(host.documents() / saved, "mine");
    for (const std::string& name : netrig::kNamesOfSavedFiles) packet(name, 1, 1, "evil");
    receiveTicks(1);
    EXPECT_TRUE(events.named("varlinkFileReceived").empty());
    std::vector<std::string> expected = netrig::kSavedFiles;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(documents(), expected);
    for (const std::string& saved : netrig::kSavedFiles) EXPECT_EQ(readFile(host.documents() / saved), "mine") << saved;
    packet("savegame.dat.txt", 1, 1, "fine");
    receiveTicks(1);
    EXPECT_EQ(readFile(host.documents() / "savegame.dat.txt"), "fine") << "a name that only begins like one is free";
}

TEST_F(Receiving, ThePacketCountIsFixedByTheFirstPacketAndIndexesMustLieWithinIt) {
    packet("c.txt", 1, 3, "a");
    // A count of 2 disagrees with the 3 of the first packet. Were it accepted, the file would end
    // as "ab". Indexes 4 and 0 lie outside 1 to 3; none of the three spoils the transfer, which
    // still ends as "abc".
    packet("c.txt", 2, 2, "b");
    packet("c.txt", 4, 3, "x");
    packet("c.txt", 0, 3, "x");
    receiveTicks(1);
    EXPECT_TRUE(events.named("varlinkFileReceived").empty());
    packet("c.txt", 2, 3, "b");
    packet("c.txt", 3, 3, "c");
    receiveTicks(1);
    ASSERT_EQ(events.named("varlinkFileReceived").size(), 1u);
    EXPECT_EQ(readFile(host.documents() / "c.txt"), "abc");
}

TEST_F(Receiving, AnOldFileStaysUntilTheNewOneIsWholeAndALateCopyNeverHarmsIt) {
    writeFile(host.documents() / "keep.txt", "old");
    packet("keep.txt", 1, 2, "ne");
    receiveTicks(1);
    EXPECT_EQ(readFile(host.documents() / "keep.txt"), "old");
    packet("keep.txt", 2, 2, "w!");
    receiveTicks(1);
    EXPECT_EQ(readFile(host.documents() / "keep.txt"), "new!");
    // The transfer is finished, so this copy opens a new one that waits for a piece 1 that never
    // comes. It must not touch the finished file, and it goes away after the idle time.
    packet("keep.txt", 2, 2, "w!");
    receiveTicks(1);
    EXPECT_EQ(readFile(host.documents() / "keep.txt"), "new!");
    EXPECT_EQ(events.named("varlinkFileReceived").size(), 1u);
    receiveTicks(multiplayer::kTransferIdleTicks + 1);
    EXPECT_EQ(documents(), (std::vector<std::string>{"keep.txt"})) << "the stray transfer expired and left nothing";
}

TEST_F(Receiving, ADropDeletesTheUnfinishedFileAndALinkIsReplacedNotFollowed) {
    packet("half.bin", 1, 2, "first half");
    receiveTicks(1);
    ASSERT_EQ(documents().size(), 1u);
    // The temporary name begins with a dot. Received names with a leading dot are refused, so a
    // packet cannot name another transfer's temporary file.
    EXPECT_EQ(documents()[0].rfind(".half.bin.part-", 0), 0u);

    const fs::path outside = besideDocuments("-precious.txt");
    writeFile(outside, "precious");
    // A link in place of the target name: writing through it would change the file outside the
    // documents folder.
    fs::create_symlink(outside, host.documents() / "link.txt");
    packet("link.txt", 1, 1, "replaced");
    receiveTicks(1);
    EXPECT_FALSE(fs::is_symlink(host.documents() / "link.txt"));
    EXPECT_EQ(readFile(host.documents() / "link.txt"), "replaced");
    EXPECT_EQ(readFile(outside), "precious");
    fs::remove(outside);

    // The drop removes the temporary of half.bin, while link.txt stays because it was already
    // whole.
    server.client(a.clientID)->disconnect();
    EXPECT_EQ(documents(), (std::vector<std::string>{"link.txt"}));
}

TEST_F(Receiving, APeerCannotHoldMoreThanItsShareOfTransfers) {
    // The <= sends one name more than a peer may have open. Each open transfer shows as one
    // temporary file, so counting the folder counts the transfers.
    for (std::size_t i = 0; i <= multiplayer::kMaxTransfersPerPeer; ++i) packet("t" + std::to_string(i), 1, 2, "x");
    receiveTicks(1);
    EXPECT_EQ(documents().size(), multiplayer::kMaxTransfersPerPeer);
    // Had t4 been opened, this second piece would complete it and raise the event.
    packet("t4", 2, 2, "x");
    receiveTicks(1);
    EXPECT_TRUE(events.named("varlinkFileReceived").empty());
    Joiner b = join("127.0.0.2");
    b.send(multiplayer::filePayload("t4", 1, 1, "b's"), json::array({2, 0, 1}));
    receiveTicks(1);
    EXPECT_EQ(readFile(host.documents() / "t4"), "b's") << "each device has its own share";
}

TEST_F(Receiving, PiecesBeyondTheHeldLimitAreNotKeptButTheExpectedOneAlwaysIs) {
    const auto held = static_cast<std::int64_t>(multiplayer::kMaxHeldPieces);
    // Ten pieces more than may be held, all of one byte and all waiting for piece 1. The count of
    // 100000 keeps the file unfinished. Receiving after every hundredth index keeps the socket's
    // queue short.
    for (std::int64_t i = 3; i < held + 13; ++i) {
        packet("big", i, 100000, "p");
        if (i % 100 == 0) receiveTicks(1);
    }
    // Pieces 1 and 2 are each the next one expected when they come, so they are taken although the
    // store is full. They release pieces 3 to held + 2, which gives held + 2 bytes in the file.
    packet("big", 1, 100000, "p");
    packet("big", 2, 100000, "p");
    receiveTicks(1);
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(fs::file_size(host.documents() / documents()[0]), static_cast<std::uintmax_t>(held + 2))
        << "pieces 1 and 2 and the first held ones are written; the rest were not kept";
}

// The lines of the host's log that hold a text.
std::size_t linesWith(HostRig& rig, const std::string& text) {
    const auto& lines = rig.host.platform().log().lines();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&text](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST_F(Receiving, FilesThatCannotBeWrittenAddOneLogLineNotOnePerPacket) {
    // Without its folder no file can be written. The 50 names differ, so a log line per file would
    // show up as clearly as one per packet.
    fs::remove_all(host.documents());
    const std::size_t before = host.platform().log().lines().size();
    for (int n = 0; n < 50; ++n) packet("f" + std::to_string(n) + ".bin", 1, 1, pattern(100));
    receiveTicks(1);
    EXPECT_EQ(host.platform().log().lines().size(), before + 1);
    EXPECT_TRUE(events.named("varlinkFileReceived").empty());
    fs::create_directories(host.documents());
    packet("stored.bin", 1, 1, "ok");
    receiveTicks(1);
    EXPECT_EQ(events.named("varlinkFileReceived").size(), 1u);
    fs::remove_all(host.documents());
    packet("again.bin", 1, 1, "no");
    receiveTicks(1);
    EXPECT_EQ(host.platform().log().lines().size(), before + 2) << "a stored file lets the next failure be told";
    // Puts the folder back before the fixture is torn down.
    fs::create_directories(host.documents());
}

// A host whose peers may store little: 5 files or 10,000 bytes each, 8 files or 15,000 bytes in all.
struct Budgeted : Receiving {
    Budgeted() : Receiving(config()) {}
    // Static because it is called to build the base class, before the object itself exists.
    static multiplayer::NetConfig config() {
        multiplayer::NetConfig config = netrig::loopbackConfig();
        config.receivedFiles = multiplayer::ReceiveBudget{5, 10000, 8, 15000};
        return config;
    }
    // A file packet from another joined device.
    void packetFrom(Joiner& joiner, const std::string& name, std::int64_t index, std::int64_t count, const std::string& bytes) {
        joiner.send(multiplayer::filePayload(name, index, count, bytes), json::array({2, 0, ++slot}));
    }
    // The names of the files reported received, in order.
    std::vector<std::string> reported() {
        std::vector<std::string> out;
        for (const json& event : events.named("varlinkFileReceived")) out.push_back(event["filename"]);
        return out;
    }
};

TEST_F(Budgeted, ReceivedFilesStopAtTheBudgetOfThePeerAndOfTheRunWithOneLineEach) {
    for (int n = 1; n <= 7; ++n) packet("a" + std::to_string(n), 1, 1, "x");
    receiveTicks(1);
    EXPECT_EQ(reported(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5"})) << "five files a peer";
    EXPECT_EQ(linesWith(*this, "used up its budget"), 1u);

    Joiner b = join("127.0.0.2");
    // Five pieces reach exactly 10,000 bytes and are still allowed; the sixth would make 12,000.
    // The run stands at about 10,005 bytes of its 15,000 by then, so it is b's own limit that
    // stops the file.
    for (int i = 1; i <= 6; ++i) packetFrom(b, "big", i, 6, pattern(2000));
    receiveTicks(1);
    EXPECT_EQ(reported().size(), 5u) << "the sixth piece passes b's 10,000 bytes";
    EXPECT_EQ(documents(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5"})) << "its unfinished file went";
    EXPECT_EQ(linesWith(*this, "used up its budget"), 2u);

    Joiner c = join("127.0.0.3");
    // The run has room for two more files, because b's deleted one still counts: 5 + 1 + 2 = 8. So
    // c1 and c2 are stored, c3 is refused, and c4 is refused without a second log line.
    for (int n = 1; n <= 3; ++n) packetFrom(c, "c" + std::to_string(n), 1, 1, "x");
    packetFrom(c, "c4", 1, 1, "x");
    receiveTicks(1);
    EXPECT_EQ(reported(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "c1", "c2"})) << "eight files a run";
    EXPECT_EQ(linesWith(*this, "of this run used up their budget"), 1u);
    // Leaving gives nothing back to the run's budget, or d could store its file.
    server.client(a.clientID)->disconnect();
    Joiner d = join("127.0.0.4");
    packetFrom(d, "d1", 1, 1, "x");
    receiveTicks(1);
    EXPECT_EQ(reported().size(), 7u) << "a peer that joins later finds the run's budget spent";
    EXPECT_EQ(linesWith(*this, "of this run used up their budget"), 1u);
}

}  // namespace
