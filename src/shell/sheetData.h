#pragma once
// Sheet data by name: parsed once from sheets/athlete/ or sheets/scenery/, copied per request.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/types.h"

namespace shell {

class SheetLibrary {
public:
    SheetLibrary(std::filesystem::path dataDir, pf::Log& log) : dataDir_(std::move(dataDir)), log_(log) {}

    // The frame list of the named sheet ("run_anim (01-Day) (960x640)"), a fresh copy on every call;
    // no value (and one log line) when there is no such sheet or its file does not parse.
    std::optional<std::vector<pf::Frame>> getSpriteSheetData(const std::string& name);

private:
    std::filesystem::path dataDir_;
    pf::Log& log_;
    std::map<std::string, std::optional<std::vector<pf::Frame>>> loaded_;
};

}  // namespace shell
