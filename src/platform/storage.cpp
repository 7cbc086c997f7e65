/*
 * Keeps small files under plain names in one documents folder. A write either replaces the file at
 * once or is queued with a background writer, and reads look at the queue before the disk so that
 * they see the latest content. Replacing goes through a temporary file in the same folder, which
 * is synced and then renamed over the old one. Operations that move or delete files flush the
 * queue first, since they work on what is on disk.
 */
#include "platform/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/quote.h"

namespace pf {

Storage::Storage(std::filesystem::path documents, Log& log, bool inBackground)
    : folder_(std::move(documents)), log_(log) {
    std::error_code error;
    // An empty folder path means there is no storage: reads report a missing file and writes are
    // refused.
    if (!folder_.empty() && !std::filesystem::exists(folder_, error)) {
        std::filesystem::create_directories(folder_, error);
        if (error) log_.line("storage: cannot make the documents folder " + folder_.string() + ": " + error.message());
    }
    if (inBackground) writer_ = std::make_unique<FileWriter>();
}

// Queued writes are finished and their failures logged here, so the log must outlive the storage.
Storage::~Storage() { flush(); }

void Storage::flush() {
    if (!writer_) return;
    writer_->flush();
    logFailures();
}

void Storage::logFailures() const {
    if (!writer_) return;
    // Failures of queued writes surface late, at the next read, write or flush, because write()
    // has already returned by then.
    for (const std::string& failure : writer_->takeFailures()) log_.line("storage: " + failure);
}

bool Storage::isPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is needed to include the zero character, at which a plain literal would end. A
    // name with a zero inside would be cut short when passed to the system as a C string.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

Storage::ReadResult Storage::read(const std::string& name) const {
    ReadResult result;
    if (!isPlainName(name)) {
        log_.line("storage: refused to read " + quote(name) + ": not a plain file name");
        result.status = Status::BadName;
        return result;
    }
    if (folder_.empty()) {
        result.status = Status::Missing;
        return result;
    }
    const auto path = folder_ / name;
    logFailures();
    // Content still waiting to be written wins over the disk, which may hold an older version or
    // no file at all.
    if (std::optional<std::string> pending = writer_ ? writer_->pending(path) : std::nullopt) {
        if (pending->size() > kMaxFileBytes) {
            log_.line("storage: " + quote(name) + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
            result.status = Status::TooLarge;
            return result;
        }
        result.status = Status::Ok;
        result.content = std::move(*pending);
        return result;
    }
    std::error_code error;
    const auto state = std::filesystem::status(path, error);
    if (state.type() == std::filesystem::file_type::not_found) {
        result.status = Status::Missing;
        return result;
    }
    std::ifstream in;
    // Only regular files are opened; opening a named pipe, for instance, could block until someone
    // writes to it.
    if (std::filesystem::is_regular_file(state)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        log_.line("storage: cannot read " + quote(name));
        result.status = Status::Unreadable;
        return result;
    }
    // Room for one byte more than the limit shows whether the file is too large without asking for
    // its size, which could change meanwhile.
    std::string content(kMaxFileBytes + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // Reaching the end early sets the fail bit for almost every file, so only bad() counts as an
    // error.
    if (in.bad()) {
        log_.line("storage: reading " + quote(name) + " failed");
        result.status = Status::Unreadable;
        return result;
    }
    content.resize(static_cast<std::size_t>(in.gcount()));
    if (content.size() > kMaxFileBytes) {
        log_.line("storage: " + quote(name) + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        result.status = Status::TooLarge;
        return result;
    }
    result.status = Status::Ok;
    result.content = std::move(content);
    return result;
}

bool Storage::exists(const std::string& name) const {
    if (!isPlainName(name) || folder_.empty()) return false;
    // A queued file counts as existing before it reaches the disk.
    if (writer_ && writer_->pending(folder_ / name)) return true;
    std::error_code error;
    return std::filesystem::is_regular_file(folder_ / name, error);
}

namespace {

// Letters that mkstemp puts in place of "XXXXXX".
constexpr std::size_t kTemporaryLetters = 6;

// The start of the names of a file's temporary files.
std::string temporaryPrefix(const std::string& name) { return "." + name + ".tmp-"; }

// Whether a file name is one of the temporary files that begin with prefix.
bool isTemporaryOf(const std::string& file, const std::string& prefix) {
    // For "save" the prefix ".save.tmp-" has 10 characters, so only names of exactly 16 can match.
    if (file.size() != prefix.size() + kTemporaryLetters || file.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(file.begin() + static_cast<std::ptrdiff_t>(prefix.size()), file.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Writes all bytes to a descriptor, riding over interrupted and partial writes.
bool writeAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the bytes: if 4 of 10 go through, the next round starts at
        // offset 4.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Renames a file unless something already has the new name (then errno is EEXIST).
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two errors mean that the kernel or the file system does not support the flag, so the
    // check is made by hand below. Other errors, EEXIST among them, go to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
    std::error_code error;
    // Looks at the link itself, so a link pointing nowhere still counts as a taken name.
    if (std::filesystem::symlink_status(to, error).type() != std::filesystem::file_type::not_found) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// The folder a file is in: "." for a bare name.
std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

bool canReplaceFile(const std::filesystem::path& file, std::string& error) {
    // A path ending in a slash has no file name.
    if (!file.has_filename()) {
        error = "the path names no file";
        return false;
    }
    std::error_code ec;
    const auto folder = folderOf(file);
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "there is no folder " + quote(folder.string());
        return false;
    }
    // Making and renaming entries needs write and search permission on the folder; the old file's
    // own permissions play no part.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "the folder takes no new files: " + std::string(std::strerror(errno));
        return false;
    }
    const auto state = std::filesystem::status(file, ec);
    // A file that does not exist yet is fine; a folder or device under that name is not.
    if (std::filesystem::exists(state) && !std::filesystem::is_regular_file(state)) {
        error = "not a regular file";
        return false;
    }
    return true;
}

bool replaceFile(const std::filesystem::path& file, const std::string& content, std::string& error) {
    if (!canReplaceFile(file, error)) return false;
    const auto folder = folderOf(file);
    // The temporary file lies in the same folder, because a rename cannot cross file systems.
    // mkstemp overwrites the six letters in this string, which then holds the real name.
    std::string temp = (folder / (temporaryPrefix(file.filename().string()) + "XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    // From here an empty error means success so far, so text left by the caller must go.
    error.clear();
    // The bytes are synced before the rename, so that after a crash the name does not lead to
    // content that never reached the disk.
    if (!writeAll(fd, content)) error = std::strerror(errno);
    else if (::fsync(fd) != 0) error = std::strerror(errno);
    // The descriptor is closed in either case, but an earlier error is kept as the real cause.
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    // Until this rename the old file is untouched, so a failed write leaves it as it was.
    if (error.empty() && std::rename(temp.c_str(), file.c_str()) != 0) error = std::strerror(errno);
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. A failure here is not
    // reported, as the new content is already in place.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool Storage::write(const std::string& name, const std::string& content) {
    if (!isPlainName(name)) {
        log_.line("storage: refused to write " + quote(name) + ": not a plain file name");
        return false;
    }
    if (folder_.empty()) {
        log_.line("storage: cannot write " + quote(name) + ": there is no documents folder");
        return false;
    }
    std::string error;
    if (writer_) {
        logFailures();
        // Checks now what can be checked, so the caller learns of a bad target at once. After
        // that, true means only that the write is queued.
        if (!canReplaceFile(folder_ / name, error)) {
            log_.line("storage: cannot write " + quote(name) + ": " + error);
            return false;
        }
        writer_->write(folder_ / name, content);
        return true;
    }
    if (!replaceFile(folder_ / name, content, error)) {
        log_.line("storage: cannot write " + quote(name) + ": " + error);
        return false;
    }
    return true;
}

namespace {

// The name of a file's n-th kept-aside copy: "NAME.broken", then "NAME.broken-2" and on.
std::string keptAsideName(const std::string& name, int n) {
    return name + ".broken" + (n == 1 ? "" : "-" + std::to_string(n));
}

}  // namespace

std::optional<std::string> Storage::keepAside(const std::string& name) {
    // A queued write must land first, or it would recreate the file after it was moved away.
    flush();
    std::string reason = "not a plain file name in a documents folder";
    if (isPlainName(name) && !folder_.empty()) {
        reason = "every name for a copy is taken";
        for (int n = 1; n <= kMaxKeptAside; ++n) {
            std::string aside = keptAsideName(name, n);
            // Existing copies are never replaced; a taken name leads to the next number, and other
            // errors end the search.
            if (renameWithoutReplacing(folder_ / name, folder_ / aside)) return aside;
            if (errno != EEXIST) {
                reason = std::strerror(errno);
                break;
            }
            // Reached only when the last name is taken too. Dropping the oldest copy shifts the
            // others down by one, which frees this last name for a second try.
            if (n == kMaxKeptAside && dropOldestKeptAside(name, reason)) {
                if (renameWithoutReplacing(folder_ / name, folder_ / aside)) return aside;
                reason = std::strerror(errno);
            }
        }
    }
    log_.line("storage: cannot keep " + quote(name) + " aside: " + reason);
    return std::nullopt;
}

bool Storage::dropOldestKeptAside(const std::string& name, std::string& reason) {
    std::error_code error;
    // Without the file to be kept there is nothing to make room for, and the oldest copy would be
    // lost for nothing.
    if (std::filesystem::symlink_status(folder_ / name, error).type() == std::filesystem::file_type::not_found) {
        reason = std::strerror(ENOENT);
        return false;
    }
    const std::string oldest = keptAsideName(name, 1);
    if (::unlink((folder_ / oldest).c_str()) != 0) {
        reason = "cannot remove the oldest copy: " + std::string(std::strerror(errno));
        return false;
    }
    log_.line("storage: removed " + quote(oldest) + ", the oldest kept-aside copy of " + quote(name));
    for (int n = 2; n <= kMaxKeptAside; ++n) {
        // Goes upwards, so each target has just been freed: ".broken-2" becomes ".broken", then
        // ".broken-3" becomes ".broken-2".
        if (!renameWithoutReplacing(folder_ / keptAsideName(name, n), folder_ / keptAsideName(name, n - 1))) {
            reason = std::strerror(errno);
            return false;
        }
    }
    return true;
}

void Storage::removeStaleTemporaries(const std::string& name) {
    // Lets queued writes finish, so that a temporary file still in use is not taken for a stale
    // one.
    flush();
    if (!isPlainName(name) || folder_.empty()) return;
    const std::string prefix = temporaryPrefix(name);
    // Files are gathered first and removed after the walk, so the folder does not change while it
    // is being listed.
    std::vector<std::filesystem::path> stale;
    std::error_code error;
    const std::filesystem::directory_iterator end;
    for (auto it = std::filesystem::directory_iterator(folder_, error); !error && it != end; it.increment(error)) {
        const bool ours = isTemporaryOf(it->path().filename().string(), prefix);
        if (ours && it->is_regular_file(error)) stale.push_back(it->path());
    }
    for (const auto& file : stale) {
        if (::unlink(file.c_str()) == 0) {
            log_.line("storage: removed " + quote(file.filename().string()) + ", left by an interrupted write");
        } else {
            log_.line("storage: cannot remove " + quote(file.filename().string()) + ": " + std::strerror(errno));
        }
    }
}

}  // namespace pf
