// Trace lines to standard output.

#include "platform/console.h"

#include <iostream>

namespace pf {

Console::Console() : ring_(kKeptLines) {
    for (std::string& kept : ring_) kept.reserve(kLineRoom);
}

void Console::line(std::string_view text) {
    // Writes and keeps one line; once the ring is full the oldest kept line's string takes it.
    if (echo) std::cout << text << std::endl;
    if (count_ < kKeptLines) {
        ring_[(oldest_ + count_) % kKeptLines].assign(text);
        ++count_;
        return;
    }
    ring_[oldest_].assign(text);
    oldest_ = (oldest_ + 1) % kKeptLines;
}

Console::Lines Console::lines() const { return Lines(*this); }

}  // namespace pf
