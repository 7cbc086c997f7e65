#pragma once
// A writer thread for whole files: the frame hands a file's new content over and goes on, while the
// thread writes it as replaceFile does (a kill at any moment leaves the old or the new file).

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pf {

// Writes files in the order they were handed over; a file handed over again before its write began is
// written once, with the newer content. What waits or is being written answers pending() until it is on
// disk.
class FileWriter {
public:
    // Starts the writer thread.
    FileWriter();
    // Writes everything handed over, then ends the thread.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Hands a file's whole new content over for writing.
    void write(const std::filesystem::path& file, std::string content);
    // The newest content handed over for a file that is not on disk yet, or none.
    std::optional<std::string> pending(const std::filesystem::path& file) const;
    // Waits until everything handed over so far is on disk (or has failed).
    void flush();
    // Takes the reasons of the writes that failed since the last call, one line each.
    std::vector<std::string> takeFailures();

private:
    struct Job {
        std::filesystem::path file;
        std::string content;
    };
    // The thread: writes the jobs one by one until it is told to end and nothing waits.
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a job came, or the end
    std::condition_variable idle_;  // a job is done
    std::deque<Job> waiting_;
    std::optional<Job> writing_;
    std::vector<std::string> failures_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace pf
