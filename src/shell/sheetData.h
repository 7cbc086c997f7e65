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
    // Sheets are looked up in sheets/ of the data folders, first to last.
    SheetLibrary(std::vector<std::filesystem::path> dataDirs, pf::Log& log)
        : dataDirs_(std::move(dataDirs)), log_(log) {}

    // The frame list of the named sheet ("run_anim (01-Day) (960x640)"), a fresh copy on every call;
    // no value (and one log line) when there is no such sheet, its file does not parse or the name is not
    // a plain file name (no folder part, not "." or "..").
    std::optional<std::vector<pf::Frame>> getSpriteSheetData(const std::string& name);

private:
    // A sheet as parsed: its frames, or why there are none.
    struct Entry {
        std::optional<std::vector<pf::Frame>> frames;
        std::string problem;
    };
    // Reads and parses the sheet's file.
    Entry load(const std::string& name) const;

    std::vector<std::filesystem::path> dataDirs_;
    pf::Log& log_;
    std::map<std::string, Entry> loaded_;
};

}  // namespace shell
