#pragma once
// The console that takes trace lines: the process's standard output, which the player never sees. The
// latest lines are also kept, for tests to read.

#include <cstddef>
#include <deque>
#include <string>

namespace pf {

class Console {
public:
    // Writes one line to standard output and keeps it.
    void line(const std::string& text);
    const std::deque<std::string>& lines() const { return lines_; }
    // Whether lines also go to standard output.
    bool echo = true;

private:
    static constexpr std::size_t kKeptLines = 1000;
    std::deque<std::string> lines_;
};

}  // namespace pf
