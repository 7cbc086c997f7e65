/*
 * Keeps every line first, then echoes it to stderr only when verbose.
 */
#include "platform/log.h"

#include <iostream>
#include "platform/recent.h"

namespace pf {

void Log::line(const std::string& text) {
    keepRecent(lines_, text);
    if (verbose) std::cerr << text << '\n';
}

}  // namespace pf
