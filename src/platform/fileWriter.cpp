/*
 * Writes files on one worker thread, so that write returns without waiting for the disk. Jobs pass
 * from the queue to writing_ and then to replaceFile, and failures are kept until takeFailures
 * collects them. One mutex guards this shared state and is released during the file write itself.
 */
#include "platform/fileWriter.h"

#include <algorithm>

#include "platform/quote.h"
#include "platform/storage.h"

namespace pf {

FileWriter::FileWriter() : thread_([this] { run(); }) {}

FileWriter::~FileWriter() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void FileWriter::write(const std::filesystem::path& file, std::string content) {
    {
        const std::lock_guard lock(mutex_);
        const auto queued = std::find_if(waiting_.begin(), waiting_.end(), [&file](const Job& job) { return job.file == file; });
        if (queued != waiting_.end()) {
            // Only the newest content of a waiting file is written, in its old place in the queue;
            // the worker was already woken for it.
            queued->content = std::move(content);
            return;
        }
        waiting_.push_back(Job{file, std::move(content)});
    }
    wake_.notify_one();
}

std::optional<std::string> FileWriter::pending(const std::filesystem::path& file) const {
    const std::lock_guard lock(mutex_);
    const auto queued = std::find_if(waiting_.begin(), waiting_.end(), [&file](const Job& job) { return job.file == file; });
    // The queue is searched first, since its content is newer than what is being written.
    if (queued != waiting_.end()) return queued->content;
    if (writing_ && writing_->file == file) return writing_->content;
    return std::nullopt;
}

void FileWriter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

std::vector<std::string> FileWriter::takeFailures() {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> failures;
    failures.swap(failures_);
    return failures;
}

void FileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        // Ending with jobs still queued does not return here, so the destructor's join waits until
        // the queue is worked off.
        if (waiting_.empty()) return;
        writing_ = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        std::string error;
        const bool written = replaceFile(writing_->file, writing_->content, error);
        lock.lock();
        if (!written) failures_.push_back("cannot write " + quote(writing_->file.filename().string()) + ": " + error);
        writing_.reset();
        idle_.notify_all();
    }
}

}  // namespace pf
