/*
 * Turns JSON values into whole-file text and back through the storage passed in; both loads share
 * one path, which branches on the read status.
 */
#include "shell/utility.h"

#include "platform/json.h"

namespace shell::utility {

void saveValue(pf::Storage& storage, const std::string& fileName, const nlohmann::json& value) {
    storage.write(fileName, pf::encodeJson(value));
}

std::optional<nlohmann::json> loadValue(pf::Storage& storage, const std::string& fileName) {
    pf::Storage::Status status;
    return loadValue(storage, fileName, status);
}

std::optional<nlohmann::json> loadValue(pf::Storage& storage, const std::string& fileName,
                                        pf::Storage::Status& status) {
    pf::Storage::ReadResult read = storage.read(fileName);
    status = read.status;
    switch (read.status) {
        case pf::Storage::Status::Ok:
            // Text that does not decode gives no value although status stays Ok, so callers must
            // check both.
            return pf::decodeJson(read.content);
        case pf::Storage::Status::Missing:
            // Status still says Missing after this write; the next load finds the file and decodes
            // its text 0 as a number, not a string.
            storage.write(fileName, "0");
            return nlohmann::json("0");
        case pf::Storage::Status::Unreadable:
        case pf::Storage::Status::TooLarge:
        case pf::Storage::Status::BadName:
            break;
    }
    return std::nullopt;
}

}  // namespace shell::utility
