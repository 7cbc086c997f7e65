#pragma once
// Files over a channel: the outgoing queue that the main-loop tick sends one packet at a time, and the
// receipt that puts incoming packets together into files of the documents folder. A file being received
// grows in a temporary file and takes its name only once it is whole.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "multiplayer/protocol.h"
#include "platform/services.h"

namespace multiplayer {

// Bounds that keep one peer from filling memory or the disk.
inline constexpr std::size_t kMaxTransfersPerPeer = 4;
inline constexpr std::size_t kMaxHeldPieces = 256;              // pieces waiting for a gap before them
inline constexpr std::size_t kMaxHeldBytes = 4u << 20;
inline constexpr std::int64_t kMaxFileBytes = std::int64_t{64} << 20;
inline constexpr int kTransferIdleTicks = 900;                  // receive ticks without a new piece: 30 s
inline constexpr std::size_t kMaxFileName = 200;

// How much peers may store in the documents folder: files begun and bytes of file data taken in, for
// each peer and for all peers together over the receiver's life (one run). Beyond it file packets are
// dropped. The "mp" settings give it (NetConfig).
struct ReceiveBudget {
    std::int64_t filesPerPeer = 64;
    std::int64_t bytesPerPeer = std::int64_t{16} << 20;
    std::int64_t filesPerRun = 256;
    std::int64_t bytesPerRun = std::int64_t{64} << 20;
};

// What a receiver lets peers store: the names a received file may not take, and the budget.
struct ReceiveLimits {
    std::vector<std::string> protectedNames;
    ReceiveBudget budget;
};

class FileSender {
public:
    // Opens a file and appends it to the queue for a peer; false, with nothing queued, when it cannot be
    // opened.
    bool queue(int peer, const std::filesystem::path& path, const std::string& name, int packetSize);
    bool empty() const { return queue_.empty(); }
    // The peer that the first queued file goes to.
    int frontPeer() const { return queue_.front().clientID; }
    // The payload of the first file's next packet; none at the file's end, which removes its entry.
    std::optional<nlohmann::json> nextPacket(int packetSize);

private:
    struct Entry {
        std::ifstream file;
        std::string filename;
        std::int64_t numPackets = 0;
        std::int64_t currentPacket = 1;
        int clientID = 0;
    };
    std::deque<Entry> queue_;
};

class FileReceiver {
public:
    FileReceiver(std::filesystem::path folder, ReceiveLimits limits, pf::Log& log);
    ~FileReceiver();
    FileReceiver(const FileReceiver&) = delete;
    FileReceiver& operator=(const FileReceiver&) = delete;

    // Whether a received file may take this name: a plain, visible file name without control characters,
    // not too long, and, compared without regard to case, none of the protected names nor a kept-aside
    // copy of one ("NAME.broken", "NAME.broken-2", ...).
    bool acceptsName(const std::string& name) const;
    // Takes a file packet from a peer; gives the file's name when the packet finished the file and the file
    // stands closed under its name. A packet beyond the budget is dropped, with its unfinished file.
    std::optional<std::string> receive(int peer, const FilePacket& packet);
    // Forgets a peer's unfinished files, deleting their temporary files, and what it spent of the budget.
    void discard(int peer);
    // Ages the unfinished files by one receive tick and forgets those idle for too long.
    void tick();

private:
    struct Transfer {
        int fd = -1;
        std::string temp;
        std::map<std::int64_t, std::string> pieces;
        std::int64_t index = 1;
        std::int64_t count = 0;
        std::int64_t written = 0;
        std::size_t heldBytes = 0;
        int idle = 0;
    };
    using Key = std::pair<int, std::string>;  // sender and file name
    using Iterator = std::map<Key, Transfer>::iterator;
    // What has been spent of a budget.
    struct Spent {
        std::int64_t files = 0;
        std::int64_t bytes = 0;
        bool told = false;  // the end of the budget was logged
    };

    // Whether the peer may still begin a file (newFile) and store the packet's bytes; spends them when it
    // may, and logs the first refusal of the peer and of the run.
    bool spend(int peer, const FilePacket& packet, bool newFile);
    // Logs a failure to make or write a received file, once until a file is stored again.
    void failed(const std::string& line);

    // Starts a transfer in a new temporary file; none when the peer has too many or the file cannot be made.
    std::optional<Iterator> begin(int peer, const FilePacket& packet);
    // Writes the pieces that follow what is written; false when a write fails or the file grows too large.
    bool writeHeld(Transfer& transfer);
    // Closes a transfer's file and deletes it.
    Iterator drop(Iterator it);

    std::filesystem::path folder_;
    ReceiveLimits limits_;
    pf::Log& log_;
    std::map<Key, Transfer> transfers_;
    std::map<int, Spent> spentByPeer_;
    Spent spentInRun_;
    bool failing_ = false;  // the last attempt to make or write a file failed
};

}  // namespace multiplayer
