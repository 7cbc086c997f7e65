#pragma once
// Sheet data by name: the game's sheets built into the program (or, for a test over a data folder of its
// own, the sheets read from that folder when the library is made), with the image sheets cut from them.
// Nothing reads or parses a sheet after that.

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
    // The game's own sheets, built into the program and shared by every library of the process.
    explicit SheetLibrary(pf::Log& log);
    // The sheets of sheets/athlete/ and sheets/scenery/ in the data folders, all read now: a name is looked
    // for in athlete/ of every folder, first to last, then in scenery/.
    SheetLibrary(const std::vector<std::filesystem::path>& dataDirs, pf::Log& log);

    // The frame list of the named sheet ("run_anim (01-Day) (960x640)"), the same list for every caller
    // for the rest of the run; null (and one log line) when there is no such sheet, its file does not
    // parse or the name is not a plain file name (no folder part, not "." or "..").
    const std::vector<pf::Frame>* getSpriteSheetData(const std::string& name);
    // The image `file` cut by the frames of the named sheet at the 1-based `positions` (every frame when
    // there are none; a position the sheet lacks adds nothing, one given twice adds its frame twice). Cut
    // once and shared by every sprite made of it; null (one log line) when the sheet is missing.
    std::shared_ptr<const pf::ImageSheet> imageSheet(const std::string& name, const std::string& file,
                                                     const std::vector<int>& positions);
    // The same cut made ahead of its use, saying nothing: null, and no log line, when the sheet is missing, so
    // that only asking for it when it is needed (imageSheet) logs.
    std::shared_ptr<const pf::ImageSheet> cutAhead(const std::string& name, const std::string& file,
                                                   const std::vector<int>& positions);

    // A sheet as held: its frames, or why there are none.
    struct Entry {
        std::optional<std::vector<pf::Frame>> frames;
        std::string problem;
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

private:
    using CutKey = std::tuple<std::string, std::string, std::vector<int>>;

    // The frame list of the named sheet, or null, telling `log` why when there is one.
    const std::vector<pf::Frame>* lookUp(const std::string& name, pf::Log* log) const;
    // The image sheet of imageSheet, telling `log` when the sheet is missing when there is one.
    std::shared_ptr<const pf::ImageSheet> cut(const std::string& name, const std::string& file,
                                              const std::vector<int>& positions, pf::Log* log);

    pf::Log* log_;
    std::shared_ptr<const Entries> sheets_;
    std::map<CutKey, std::shared_ptr<const pf::ImageSheet>, std::less<>> cut_;
};

}  // namespace shell
