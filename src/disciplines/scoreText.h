#pragma once
// The texts the digit sprites show: the race clock's seconds and the field events' metres.

#include <cstddef>
#include <string>

namespace disciplines {

// A value with two decimals, 0 for a negative one, given leading "0"s up to `width` characters and cut
// to its last `width` characters when longer ("09.87", "089.09").
std::string scoreText(double value, std::size_t width);

}  // namespace disciplines
