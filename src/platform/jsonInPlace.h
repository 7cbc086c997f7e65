#pragma once
// JSON values kept from frame to frame and overwritten in place: a value of the same shape as the one
// before (arrays of the same length, numbers, short or equally long texts) takes no new memory.

#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pf {

// Arrays kept for in-place reads to take: the arrays that shorter arrays of a later text dropped, and empty
// arrays made ready beforehand. A read that needs a new array takes one, so that a text whose arrays are
// longer or nest deeper than those of the text before needs no new memory while spares last.
class JsonSpares {
public:
    // Makes `count` empty arrays ready, each with room for `room` elements, and room to keep `limit` spares
    // (at least `count`); no more are ever kept.
    void prepare(std::size_t count, std::size_t room, std::size_t limit);
    // Moves a kept array into `into`; false, leaving `into` as it is, when none is kept.
    bool take(nlohmann::json& into);
    // Keeps an array that a read drops, when there is room; anything else it leaves.
    void keep(nlohmann::json& dropped);
    // How many arrays are kept.
    std::size_t size() const { return arrays_.size(); }

private:
    std::vector<nlohmann::json> arrays_;
    std::size_t limit_ = 0;  // most arrays kept: the vector has room for as many
};

// Makes `into` equal to `from`, reusing the arrays and texts that `into` already holds.
void copyJsonInto(const nlohmann::json& from, nlohmann::json& into);

// Reads a JSON text into `into` as nlohmann's parser reads it (the same value, the same kinds of number),
// reusing what `into` holds for arrays, numbers, plain texts and literals; other texts go through the
// parser. False when the text is not JSON (then `into` holds anything). Never throws.
// With spares, the arrays a read drops are kept there and new arrays are taken from there.
bool decodeJsonInto(std::string_view text, nlohmann::json& into, JsonSpares* spares = nullptr);

}  // namespace pf
