#include "platform/log.h"

#include <iostream>

namespace pf {

void Log::line(const std::string& text) {
    lines_.push_back(text);
    if (verbose) std::cerr << text << '\n';
}

}  // namespace pf
