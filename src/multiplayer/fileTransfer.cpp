// Sending files packet by packet and putting received packets together.

#include "multiplayer/fileTransfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/services.h"

namespace multiplayer {

// Opens the file now and holds it open until nextPacket reaches its end. The packet count comes
// from the size at this moment and from this packetSize, so nextPacket must be called with the
// same value for its last index to equal the count.
bool FileSender::queue(int peer, const std::filesystem::path& path, const std::string& name, int packetSize) {
    std::error_code error;
    if (packetSize < 1 || !std::filesystem::is_regular_file(path, error)) return false;
    Entry entry;
    entry.file.open(path, std::ios::binary);
    if (!entry.file.is_open()) return false;
    entry.file.seekg(0, std::ios::end);
    const std::streamoff size = entry.file.tellg();
    if (size < 0) return false;
    entry.file.seekg(0, std::ios::beg);
    entry.filename = name;
    // Division rounded up: 2500 bytes in packets of 1000 give (2500 + 999) / 1000 = 3. An empty
    // file gives 0, and its first nextPacket only removes the entry.
    entry.numPackets = (static_cast<std::int64_t>(size) + packetSize - 1) / packetSize;
    entry.clientID = peer;
    queue_.push_back(std::move(entry));
    return true;
}

// Needs a non-empty queue, as front() on an empty one is undefined. The end shows only when a read
// brings no bytes, so a file of 3 packets takes 4 calls, the last giving none.
std::optional<nlohmann::json> FileSender::nextPacket(int packetSize) {
    Entry& entry = queue_.front();
    std::string bytes(static_cast<std::size_t>(std::max(packetSize, 1)), '\0');
    entry.file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(entry.file.gcount()));
    // Numbers start at 1, as does the index that a receiver's Transfer expects first.
    const std::int64_t index = entry.currentPacket++;
    if (bytes.empty()) {
        queue_.pop_front();
        return std::nullopt;
    }
    return filePayload(entry.filename, index, entry.numPackets, bytes);
}

namespace {

// A text with its ASCII letters in lower case.
std::string lowerCase(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 0x7F can be as plain char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Receives into the documents folder.
FileReceiver::FileReceiver(std::filesystem::path folder, ReceiveLimits limits, pf::Log& log)
    : folder_(std::move(folder)), limits_(std::move(limits)), log_(log) {}

// Deletes every unfinished file.
FileReceiver::~FileReceiver() {
    for (auto it = transfers_.begin(); it != transfers_.end();) it = drop(it);
}

// Refusing a leading dot also keeps peers from naming the receiver's own temporary files, which
// begin with one.
bool FileReceiver::acceptsName(const std::string& name) const {
    if (!pf::Storage::isPlainName(name) || name.size() > kMaxFileName || name.front() == '.') return false;
    // Compared as unsigned, so that the bytes of UTF-8 letters do not count as negative and thus
    // as control characters.
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (control) return false;
    const std::string lower = lowerCase(name);
    return std::none_of(limits_.protectedNames.begin(), limits_.protectedNames.end(), [&lower](const std::string& saved) {
        const std::string guarded = lowerCase(saved);
        // rfind from position 0 is a prefix test. With "save.db" protected, "Save.DB" and
        // "save.db.broken-2" are refused, while "save.db.txt" passes.
        return lower == guarded || lower.rfind(guarded + ".broken", 0) == 0;
    });
}

// Both budgets are checked before either is charged, so a refused packet costs nothing. Limits are
// inclusive: with 64 files for a peer, the 64th passes (63 + 1 is not above 64) and the 65th is
// refused.
bool FileReceiver::spend(int peer, const FilePacket& packet, bool newFile) {
    const ReceiveBudget& budget = limits_.budget;
    const auto bytes = static_cast<std::int64_t>(packet.data.size());
    const std::int64_t file = newFile ? 1 : 0;
    if (spentInRun_.files + file > budget.filesPerRun || spentInRun_.bytes + bytes > budget.bytesPerRun) {
        if (!std::exchange(spentInRun_.told, true)) {
            log_.line("multiplayer: the received files of this run used up their budget; file packets are dropped");
        }
        return false;
    }
    Spent& spent = spentByPeer_[peer];
    if (spent.files + file > budget.filesPerPeer || spent.bytes + bytes > budget.bytesPerPeer) {
        if (!std::exchange(spent.told, true)) {
            log_.line("multiplayer: peer " + std::to_string(peer) +
                      " used up its budget of received files; its file packets are dropped");
        }
        return false;
    }
    spent.files += file;
    spent.bytes += bytes;
    spentInRun_.files += file;
    spentInRun_.bytes += bytes;
    return true;
}

// Only the first failure in a row is logged; receive clears the flag when it has put a file in
// place.
void FileReceiver::failed(const std::string& line) {
    if (!std::exchange(failing_, true)) log_.line(line + " (further failures are not logged until a file is stored)");
}

// Runs after spend, so a file that cannot be started here has already been charged.
std::optional<FileReceiver::Iterator> FileReceiver::begin(int peer, const FilePacket& packet) {
    const auto held = std::count_if(transfers_.begin(), transfers_.end(),
                                    [peer](const auto& entry) { return entry.first.first == peer; });
    if (static_cast<std::size_t>(held) >= kMaxTransfersPerPeer || folder_.empty()) return std::nullopt;
    // The temporary file lies in the target folder itself, so that the later rename stays within
    // one file system. mkostemp replaces the X's in this string, which then holds the real path.
    std::string temp = (folder_ / ("." + packet.name + ".part-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        failed("multiplayer: cannot make a file to receive \"" + packet.name + "\": " + std::strerror(errno));
        return std::nullopt;
    }
    Transfer transfer;
    transfer.fd = fd;
    transfer.temp = temp;
    transfer.count = packet.count;
    return transfers_.emplace(Key{peer, packet.name}, std::move(transfer)).first;
}

// Writes in order as far as the pieces reach without a gap. With index 3 and pieces 3, 4 and 6
// held, it writes 3 and 4 and stops at index 5, while 6 stays held.
bool FileReceiver::writeHeld(Transfer& transfer) {
    for (auto piece = transfer.pieces.find(transfer.index); piece != transfer.pieces.end();
         piece = transfer.pieces.find(transfer.index)) {
        const std::string& data = piece->second;
        if (transfer.written + static_cast<std::int64_t>(data.size()) > kMaxFileBytes) return false;
        std::size_t done = 0;
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
        // interrupted by a signal is repeated.
        while (done < data.size()) {
            const ssize_t n = ::write(transfer.fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            done += static_cast<std::size_t>(n);
        }
        transfer.written += static_cast<std::int64_t>(data.size());
        transfer.heldBytes -= data.size();
        // Erasing ends the life of data, which refers into this piece, so its size must be used
        // before.
        transfer.pieces.erase(piece);
        ++transfer.index;
    }
    return true;
}

// Pieces may come in any order; the transfer holds those that are ahead and writes each once the
// ones before it are there. Checks that cost nothing come before spend, and the transfer is made
// only after it.
std::optional<std::string> FileReceiver::receive(int peer, const FilePacket& packet) {
    if (!acceptsName(packet.name)) return std::nullopt;
    auto it = transfers_.find(Key{peer, packet.name});
    const bool newFile = it == transfers_.end();
    // A piece already written, or one that disagrees about the packet count, is ignored without
    // harming the transfer or using budget.
    if (!newFile && (packet.count != it->second.count || packet.index < it->second.index)) return std::nullopt;
    if (!spend(peer, packet, newFile)) {
        if (!newFile) drop(it);
        return std::nullopt;
    }
    if (newFile) {
        auto started = begin(peer, packet);
        if (!started) return std::nullopt;
        it = *started;
    }
    Transfer& transfer = it->second;
    auto held = transfer.pieces.find(packet.index);
    // A waiting piece sent again replaces the held one, so its old size is taken off first: with
    // 1000 bytes held, 500 in place of 300 make 1200.
    const std::size_t replaced = held == transfer.pieces.end() ? 0 : held->second.size();
    const bool waits = packet.index != transfer.index;  // the expected piece is written at once
    if (waits && held == transfer.pieces.end() && transfer.pieces.size() >= kMaxHeldPieces) return std::nullopt;
    if (waits && transfer.heldBytes - replaced + packet.data.size() > kMaxHeldBytes) return std::nullopt;
    transfer.heldBytes = transfer.heldBytes - replaced + packet.data.size();
    transfer.pieces[packet.index] = packet.data;
    transfer.idle = 0;
    if (!writeHeld(transfer)) {
        failed("multiplayer: receiving \"" + packet.name + "\" failed; the file is dropped");
        drop(it);
        return std::nullopt;
    }
    // index is the next piece wanted, so a file of 3 packets is whole when it reaches 4.
    if (transfer.index != transfer.count + 1) return std::nullopt;
    const std::string temp = transfer.temp;
    // A failed close can report a late write error, so it counts as a failure to store. Setting fd
    // to -1 keeps drop from closing the descriptor a second time.
    const int closed = ::close(transfer.fd);
    transfer.fd = -1;
    const std::string name = packet.name;
    // rename puts the whole file in place in one step, replacing a file that already has this
    // name.
    const bool placed = closed == 0 && std::rename(temp.c_str(), (folder_ / name).c_str()) == 0;
    // An empty temp tells drop that there is nothing left to delete.
    if (placed) transfer.temp.clear();
    else failed("multiplayer: cannot store the received file \"" + name + "\": " + std::strerror(errno));
    if (placed) failing_ = false;
    drop(it);
    if (!placed) return std::nullopt;
    return name;
}

// Returns the iterator after the erased entry, which the loops that drop while walking the map go
// on from.
FileReceiver::Iterator FileReceiver::drop(Iterator it) {
    if (it->second.fd >= 0) ::close(it->second.fd);
    if (!it->second.temp.empty()) ::unlink(it->second.temp.c_str());
    return transfers_.erase(it);
}

void FileReceiver::discard(int peer) {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        it = it->first.first == peer ? drop(it) : std::next(it);
    }
    spentByPeer_.erase(peer);
}

void FileReceiver::tick() {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        // The count rises before the test, so a transfer survives 900 ticks without a new piece
        // and goes at the 901st. receive sets it back to 0 only for a piece it takes in.
        it = ++it->second.idle > kTransferIdleTicks ? drop(it) : std::next(it);
    }
}

}  // namespace multiplayer
