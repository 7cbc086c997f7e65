#pragma once
// JSON values kept from frame to frame and overwritten in place: a value of the same shape as the one
// before (arrays of the same length, numbers, short or equally long texts) takes no new memory.

#include <string_view>

#include <nlohmann/json.hpp>

namespace pf {

// Makes `into` equal to `from`, reusing the arrays and texts that `into` already holds.
void copyJsonInto(const nlohmann::json& from, nlohmann::json& into);

// Reads a JSON text into `into` as nlohmann's parser reads it (the same value, the same kinds of number),
// reusing what `into` holds for arrays, numbers, plain texts and literals; other texts go through the
// parser. False when the text is not JSON (then `into` holds anything). Never throws.
bool decodeJsonInto(std::string_view text, nlohmann::json& into);

}  // namespace pf
