#pragma once
// The documents folder, and whole-file writes that a crash never leaves half done.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/fileWriter.h"
#include "platform/log.h"

namespace pf {

// Writes a whole file so that a crash leaves either the old or the new one: a temporary file beside it,
// synced and renamed over it. False with the reason when a step fails; no temporary file stays behind.
bool replaceFile(const std::filesystem::path& file, const std::string& content, std::string& error);
// Whether replaceFile could write there: the folder exists and takes new files, and nothing but a regular
// file stands at that name. False with the reason.
bool canReplaceFile(const std::filesystem::path& file, std::string& error);

// The documents folder: whole-file reads and atomic whole-file writes of plain file names. Written in the
// background, a write is handed to a writer thread and the frame goes on; reads and exists() answer what was
// written last all the same, and the storage waits for the thread when it goes.
class Storage {
public:
    enum class Status { Ok, Missing, Unreadable, TooLarge, BadName };
    struct ReadResult {
        Status status = Status::Missing;
        std::string content;
    };
    // A larger file reads as TooLarge: saved files are small.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    // How many copies of a broken file keepAside keeps ("NAME.broken", "NAME.broken-2" and on).
    static constexpr int kMaxKeptAside = 10;

    // Opens the documents folder, making it when it is not there yet; writes go through a writer thread
    // when `inBackground`, else they are done before write() returns.
    Storage(std::filesystem::path documents, Log& log, bool inBackground = false);
    // Waits for the writes handed to the writer thread.
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // A plain file name: not empty, no folder part, not "." or "..", not absolute.
    static bool isPlainName(const std::string& name);
    const std::filesystem::path& folder() const { return folder_; }

    // Reads a whole file of the documents folder, no larger than kMaxFileBytes.
    ReadResult read(const std::string& name) const;
    // Whether a plain file of that name is in the documents folder.
    bool exists(const std::string& name) const;
    // Writes to a temporary file in the same folder, syncs it and renames it over the old file; in the
    // background, true once the folder is found to take the file, a later failure logged.
    bool write(const std::string& name, const std::string& content);
    // Waits until every write handed to the writer thread is on disk, logging those that failed.
    void flush();
    // Moves a file out of the way to the first free name of "NAME.broken", "NAME.broken-2" up to
    // kMaxKeptAside, never over another file; when all are taken, the oldest copy ("NAME.broken") is
    // removed, the others move down a name and the file takes the last. The new name, or none (with a log
    // line) when it cannot.
    std::optional<std::string> keepAside(const std::string& name);
    // Removes the temporary files that interrupted writes of that name left behind.
    void removeStaleTemporaries(const std::string& name);

private:
    // Removes "NAME.broken" and renames each later copy to the name before it; false with the reason, and
    // nothing removed when the file NAME itself is not there.
    bool dropOldestKeptAside(const std::string& name, std::string& reason);
    // Logs the writer thread's failures.
    void logFailures() const;

    std::filesystem::path folder_;
    Log& log_;
    std::unique_ptr<FileWriter> writer_;  // none when writes are done in the caller's frame
};

}  // namespace pf
