#pragma once
// JSON text of saved values and data files.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pf {

// Decodes JSON text; a bare top-level number decodes ("0" gives the number 0). No value for bad text.
std::optional<nlohmann::json> decodeJson(const std::string& text);

// Encodes a value; whole numbers are written as integers (9600, not 9600.0).
std::string encodeJson(const nlohmann::json& value);
// Appends the text encodeJson gives to `out`, building nothing on the way, so that a kept string needs no
// new memory. Throws as encodeJson does on text that is not UTF-8.
void appendJson(const nlohmann::json& value, std::string& out);

}  // namespace pf
