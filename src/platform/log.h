#pragma once
// The debug log of the platform layer.

#include <string>
#include <vector>

namespace pf {

// Debug log: the recent lines are kept (at least the newest kKeptRecords; tests read them) and echoed to
// stderr when verbose.
class Log {
public:
    // Keeps a debug line and echoes it when verbose.
    void line(const std::string& text);
    const std::vector<std::string>& lines() const { return lines_; }
    bool verbose = false;

private:
    std::vector<std::string> lines_;
};

}  // namespace pf
