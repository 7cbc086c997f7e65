/*
 * Draws numbers from one scripted queue shared by both kinds of draw, and advances the generator
 * only once that queue is used up.
 */
#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pf {

int Random::range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    if (scriptedPos_ < scripted_.size()) {
        const double v = std::round(scripted_[scriptedPos_++]);
        return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    }
    // Widened to 64 bits because the full int range holds 2^32 values; -2 to 3 gives span 6.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<std::int64_t>(engine_() % span));
}

double Random::unit() {
    if (scriptedPos_ < scripted_.size()) return scripted_[scriptedPos_++];
    // The top 53 bits fit a double exactly, so the result stays below 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void Random::script(std::vector<double> values) {
    scripted_ = std::move(values);
    scriptedPos_ = 0;
}

}  // namespace pf
