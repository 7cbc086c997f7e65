#pragma once
// JSON text of saved values and data files.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pf {

// Deepest nesting of arrays and objects that JSON the game reads may have: deeper text is refused before
// it is parsed, so that nothing that walks a value recursively can run out of stack.
inline constexpr int kMaxJsonNesting = 32;

// Whether a JSON text nests arrays and objects no deeper than the limit (brackets inside strings aside).
bool nestingWithin(const std::string& text, int limit = kMaxJsonNesting);

// Decodes JSON text; a bare top-level number decodes ("0" gives the number 0). No value for bad text or
// text that nests deeper than kMaxJsonNesting. Never throws.
std::optional<nlohmann::json> decodeJson(const std::string& text);

// Encodes a value; whole numbers are written as integers (9600, not 9600.0).
std::string encodeJson(const nlohmann::json& value);
// Appends the text encodeJson gives to `out`, building nothing on the way, so that a kept string needs no
// new memory. Throws as encodeJson does on text that is not UTF-8.
void appendJson(const nlohmann::json& value, std::string& out);

}  // namespace pf
