#pragma once
// Sheet data by name: parsed once from sheets/athlete/ or sheets/scenery/ and shared from then on, with the
// image sheets cut from it.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/display.h"
#include "platform/services.h"
#include "platform/types.h"

namespace shell {

class SheetLibrary {
public:
    // Sheets are looked up in sheets/ of the data folders, first to last.
    SheetLibrary(std::vector<std::filesystem::path> dataDirs, pf::Log& log)
        : dataDirs_(std::move(dataDirs)), log_(log) {}

    // The frame list of the named sheet ("run_anim (01-Day) (960x640)"), the same list for every caller
    // for the rest of the run; null (and one log line) when there is no such sheet, its file does not
    // parse or the name is not a plain file name (no folder part, not "." or "..").
    const std::vector<pf::Frame>* getSpriteSheetData(const std::string& name);
    // The image `file` cut by the frames of the named sheet at the 1-based `positions` (every frame when
    // there are none; a position the sheet lacks adds nothing, one given twice adds its frame twice). Cut
    // once and shared by every sprite made of it; null (one log line) when the sheet is missing.
    std::shared_ptr<const pf::ImageSheet> imageSheet(const std::string& name, const std::string& file,
                                                     const std::vector<int>& positions);

private:
    // A sheet as parsed: its frames, or why there are none.
    struct Entry {
        std::optional<std::vector<pf::Frame>> frames;
        std::string problem;
    };
    // Reads and parses the sheet's file.
    Entry load(const std::string& name) const;

    using CutKey = std::tuple<std::string, std::string, std::vector<int>>;

    std::vector<std::filesystem::path> dataDirs_;
    pf::Log& log_;
    std::map<std::string, Entry> loaded_;
    std::map<CutKey, std::shared_ptr<const pf::ImageSheet>, std::less<>> cut_;
};

}  // namespace shell
