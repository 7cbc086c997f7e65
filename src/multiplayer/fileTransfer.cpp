// Sending files packet by packet and putting received packets together.

#include "multiplayer/fileTransfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/services.h"

namespace multiplayer {

// Opens the file and queues it with its packet count.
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
    entry.numPackets = (static_cast<std::int64_t>(size) + packetSize - 1) / packetSize;
    entry.clientID = peer;
    queue_.push_back(std::move(entry));
    return true;
}

// Reads the first file's next packet, or removes the file at its end.
std::optional<nlohmann::json> FileSender::nextPacket(int packetSize) {
    Entry& entry = queue_.front();
    std::string bytes(static_cast<std::size_t>(std::max(packetSize, 1)), '\0');
    entry.file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(entry.file.gcount()));
    const std::int64_t index = entry.currentPacket++;
    if (bytes.empty()) {
        queue_.pop_front();
        return std::nullopt;
    }
    return filePayload(entry.filename, index, entry.numPackets, bytes);
}

// Receives into the documents folder.
FileReceiver::FileReceiver(std::filesystem::path folder, std::vector<std::string> protectedNames, pf::Log& log)
    : folder_(std::move(folder)), protectedNames_(std::move(protectedNames)), log_(log) {}

// Deletes every unfinished file.
FileReceiver::~FileReceiver() {
    for (auto it = transfers_.begin(); it != transfers_.end();) it = drop(it);
}

// Whether a received file may be stored under this name.
bool FileReceiver::acceptsName(const std::string& name) const {
    if (!pf::Storage::isPlainName(name) || name.size() > kMaxFileName || name.front() == '.') return false;
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (control) return false;
    return std::find(protectedNames_.begin(), protectedNames_.end(), name) == protectedNames_.end();
}

// Starts a transfer in a temporary file of the documents folder, which nothing else uses.
std::optional<FileReceiver::Iterator> FileReceiver::begin(int peer, const FilePacket& packet) {
    const auto held = std::count_if(transfers_.begin(), transfers_.end(),
                                    [peer](const auto& entry) { return entry.first.first == peer; });
    if (static_cast<std::size_t>(held) >= kMaxTransfersPerPeer || folder_.empty()) return std::nullopt;
    std::string temp = (folder_ / ("." + packet.name + ".part-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        log_.line("multiplayer: cannot make a file to receive \"" + packet.name + "\": " + std::strerror(errno));
        return std::nullopt;
    }
    Transfer transfer;
    transfer.fd = fd;
    transfer.temp = temp;
    transfer.count = packet.count;
    return transfers_.emplace(Key{peer, packet.name}, std::move(transfer)).first;
}

// Writes the held pieces that continue the file.
bool FileReceiver::writeHeld(Transfer& transfer) {
    for (auto piece = transfer.pieces.find(transfer.index); piece != transfer.pieces.end();
         piece = transfer.pieces.find(transfer.index)) {
        const std::string& data = piece->second;
        if (transfer.written + static_cast<std::int64_t>(data.size()) > kMaxFileBytes) return false;
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(transfer.fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            done += static_cast<std::size_t>(n);
        }
        transfer.written += static_cast<std::int64_t>(data.size());
        transfer.heldBytes -= data.size();
        transfer.pieces.erase(piece);
        ++transfer.index;
    }
    return true;
}

// Takes one packet: holds its piece, writes what continues the file, and finishes the file after its last piece.
std::optional<std::string> FileReceiver::receive(int peer, const FilePacket& packet) {
    if (!acceptsName(packet.name)) return std::nullopt;
    auto it = transfers_.find(Key{peer, packet.name});
    if (it == transfers_.end()) {
        auto started = begin(peer, packet);
        if (!started) return std::nullopt;
        it = *started;
    }
    Transfer& transfer = it->second;
    if (packet.count != transfer.count || packet.index < transfer.index) return std::nullopt;
    auto held = transfer.pieces.find(packet.index);
    const std::size_t replaced = held == transfer.pieces.end() ? 0 : held->second.size();
    const bool waits = packet.index != transfer.index;  // the expected piece is written at once
    if (waits && held == transfer.pieces.end() && transfer.pieces.size() >= kMaxHeldPieces) return std::nullopt;
    if (waits && transfer.heldBytes - replaced + packet.data.size() > kMaxHeldBytes) return std::nullopt;
    transfer.heldBytes = transfer.heldBytes - replaced + packet.data.size();
    transfer.pieces[packet.index] = packet.data;
    transfer.idle = 0;
    if (!writeHeld(transfer)) {
        log_.line("multiplayer: receiving \"" + packet.name + "\" failed; the file is dropped");
        drop(it);
        return std::nullopt;
    }
    if (transfer.index != transfer.count + 1) return std::nullopt;
    const std::string temp = transfer.temp;
    const int closed = ::close(transfer.fd);
    transfer.fd = -1;
    const std::string name = packet.name;
    const bool placed = closed == 0 && std::rename(temp.c_str(), (folder_ / name).c_str()) == 0;
    if (placed) transfer.temp.clear();
    else log_.line("multiplayer: cannot store the received file \"" + name + "\": " + std::strerror(errno));
    drop(it);
    if (!placed) return std::nullopt;
    return name;
}

// Closes and deletes a transfer's temporary file and forgets it.
FileReceiver::Iterator FileReceiver::drop(Iterator it) {
    if (it->second.fd >= 0) ::close(it->second.fd);
    if (!it->second.temp.empty()) ::unlink(it->second.temp.c_str());
    return transfers_.erase(it);
}

// Forgets a peer's unfinished files.
void FileReceiver::discard(int peer) {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        it = it->first.first == peer ? drop(it) : std::next(it);
    }
}

// Forgets the files to which no piece came for too long.
void FileReceiver::tick() {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        it = ++it->second.idle > kTransferIdleTicks ? drop(it) : std::next(it);
    }
}

}  // namespace multiplayer
