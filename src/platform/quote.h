#pragma once
// Outside input (paths, flags, script lines) shown in a message: short and harmless to a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace pf {

// How much of an outside text a message quotes.
constexpr std::size_t kQuotedBytes = 80;

// The text in double quotes, its first kQuotedBytes bytes only (then "..." after the closing quote), with
// quotes, backslashes and every byte outside printable ASCII escaped.
std::string quote(std::string_view text);

}  // namespace pf
