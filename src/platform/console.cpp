// Trace lines to standard output.

#include "platform/console.h"

#include <iostream>

namespace pf {

void Console::line(const std::string& text) {
    // Writes and keeps one line; the oldest kept line goes once the console holds its limit.
    if (echo) std::cout << text << std::endl;
    lines_.push_back(text);
    if (lines_.size() > kKeptLines) lines_.pop_front();
}

}  // namespace pf
