#pragma once
// Trace lines of the multiplayer transport on the platform's console. Text that came from the network is
// escaped and cut short before it is written.

#include <cstddef>
#include <string>

namespace multiplayer {

// Longest piece of remote text that a trace line shows.
inline constexpr std::size_t kTraceTextLimit = 200;

// Remote text made safe for one console line: control characters, bytes beyond ASCII and the backslash
// written as escapes, and anything past the limit replaced by "...".
std::string traceText(const std::string& remote);

}  // namespace multiplayer
