#pragma once
// Saved values: one small JSON value per file of the documents folder, read whole and written whole.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services.h"

namespace shell::utility {

// Writes the JSON text of value as the file's whole content (atomically); a failed write is skipped.
void saveValue(pf::Storage& storage, const std::string& fileName, const nlohmann::json& value);

// The decoded content of the file; no value when it does not decode. A missing file is created holding
// "0" and the text "0" is returned (a string, not the number).
std::optional<nlohmann::json> loadValue(pf::Storage& storage, const std::string& fileName);

// As above, also reporting how the read went. A file that exists but cannot be read, one larger than the
// storage reads (a saved value is small) or a name that is not a plain file name gives no value and is left
// as it is; only a missing file is created.
std::optional<nlohmann::json> loadValue(pf::Storage& storage, const std::string& fileName,
                                        pf::Storage::Status& status);

}  // namespace shell::utility
