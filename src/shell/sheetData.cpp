/*
 * Supplies sprite frame lists by sheet name and cuts image sheets from them. Each constructor
 * picks one source, the built-in tables or the JSON files of the data folders, and both give the
 * same map, in which an entry holds either frames or the text of a problem. Later lookups read
 * only that map, so a file changed afterwards has no effect. The cuts are cached and handed out as
 * shared sheets.
 */
#include "shell/sheetData.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/json.h"
#include "platform/platform.h"
#include "shell/sheetTables.h"

namespace shell {

namespace {

// Searched in this order, so a name found in both folders takes its athlete file.
constexpr const char* kFolders[] = {"athlete", "scenery"};

// A rectangle of a frame record.
pf::IntRect readRect(const nlohmann::json& json) {
    return {json.at("x").get<int>(), json.at("y").get<int>(), json.at("width").get<int>(),
            json.at("height").get<int>()};
}

// The frame list of a sheet file's JSON ({"frames": [...]}); throws on a malformed record.
std::vector<pf::Frame> readFrames(const nlohmann::json& json) {
    // One missing key or wrong type throws out of the whole list, so a sheet is never half read;
    // readSheet turns the exception into the entry's problem text.
    std::vector<pf::Frame> frames;
    for (const nlohmann::json& record : json.at("frames")) {
        pf::Frame frame;
        frame.name = record.at("name").get<std::string>();
        frame.spriteColorRect = readRect(record.at("spriteColorRect"));
        frame.textureRect = readRect(record.at("textureRect"));
        const nlohmann::json& size = record.at("spriteSourceSize");
        frame.spriteSourceSize = {size.at("width").get<int>(), size.at("height").get<int>()};
        frame.spriteTrimmed = record.at("spriteTrimmed").get<bool>();
        frame.textureRotated = record.at("textureRotated").get<bool>();
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Parses sheets/athlete/<name>.json, or else sheets/scenery/<name>.json, of the first data folder holding it.
SheetLibrary::Entry readSheet(const std::vector<std::filesystem::path>& dataDirs, const std::string& name) {
    for (const char* folder : kFolders) {
        const std::filesystem::path file =
            pf::findDataFile(dataDirs, std::filesystem::path("sheets") / folder / (name + ".json"));
        std::ifstream in(file, std::ios::binary);
        // Only a file that cannot be opened sends the search on to the next folder. One that opens
        // but is broken ends it with a problem, even if the other folder has a good file of that
        // name.
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        if (!pf::nestingWithin(text.str())) return {std::nullopt, "nests too deep (" + file.string() + ")"};
        try {
            return {readFrames(nlohmann::json::parse(text.str())), ""};
        } catch (const nlohmann::json::exception& error) {
            // Worded to follow the quoted sheet name, which lookUp puts in front when it logs the
            // problem.
            return {std::nullopt, "does not parse (" + file.string() + "): " + error.what()};
        }
    }
    return {std::nullopt, "has no sheet data file"};
}

// Every sheet of the data folders, read and parsed now.
std::shared_ptr<const SheetLibrary::Entries> readSheets(const std::vector<std::filesystem::path>& dataDirs) {
    // A set, so a name present in several folders is read once; readSheet decides which of the
    // files counts.
    std::set<std::string> names;
    std::error_code error;
    for (const std::filesystem::path& dir : dataDirs) {
        for (const char* folder : kFolders) {
            // The error code replaces exceptions here: a folder that is missing or unreadable just
            // ends its own scan, and the other folders are still read.
            for (std::filesystem::directory_iterator it(dir / "sheets" / folder, error), end; !error && it != end;
                 it.increment(error)) {
                const std::string name = it->path().stem().string();
                if (it->path().extension() == ".json" && pf::Storage::isPlainName(name)) names.insert(name);
            }
            error.clear();
        }
    }
    auto sheets = std::make_shared<SheetLibrary::Entries>();
    for (const std::string& name : names) sheets->emplace(name, readSheet(dataDirs, name));
    return sheets;
}

// The sheets built into the program as frame lists, made once for the whole process.
std::shared_ptr<const SheetLibrary::Entries> builtInSheets() {
    // Built on first use, then shared by every library made without data folders; the map is
    // const, so sharing it needs no copies.
    static const std::shared_ptr<const SheetLibrary::Entries> sheets = [] {
        auto made = std::make_shared<SheetLibrary::Entries>();
        for (const SheetTable& table : sheetTables()) {
            std::vector<pf::Frame> frames;
            frames.reserve(table.count);
            for (const SheetFrameRecord& r : std::span(table.frames, table.count)) {
                frames.push_back({r.name, r.spriteColorRect, r.textureRect, r.spriteSourceSize, r.spriteTrimmed,
                                  r.textureRotated});
            }
            made->emplace(table.name, SheetLibrary::Entry{std::move(frames), ""});
        }
        return made;
    }();
    return sheets;
}

}  // namespace

// The log is kept as a pointer, so it must outlive the library.
SheetLibrary::SheetLibrary(pf::Log& log) : log_(&log), sheets_(builtInSheets()) {}

SheetLibrary::SheetLibrary(const std::vector<std::filesystem::path>& dataDirs, pf::Log& log)
    : log_(&log), sheets_(readSheets(dataDirs)) {}

const std::vector<pf::Frame>* SheetLibrary::getSpriteSheetData(const std::string& name) { return lookUp(name, log_); }

std::shared_ptr<const pf::ImageSheet> SheetLibrary::imageSheet(const std::string& name, const std::string& file,
                                                               const std::vector<int>& positions) {
    return cut(name, file, positions, log_);
}

std::shared_ptr<const pf::ImageSheet> SheetLibrary::cutAhead(const std::string& name, const std::string& file,
                                                             const std::vector<int>& positions) {
    // Passing no log keeps a failed early cut silent. Failures are not cached, so a later
    // imageSheet call for the same sheet looks again and logs the reason.
    return cut(name, file, positions, nullptr);
}

const std::vector<pf::Frame>* SheetLibrary::lookUp(const std::string& name, pf::Log* log) const {
    if (!pf::Storage::isPlainName(name)) {
        if (log) log->line("sheets: \"" + name + "\" is not a plain sheet name");
        return nullptr;
    }
    const auto found = sheets_->find(name);
    if (found == sheets_->end()) {
        if (log) log->line("sheets: \"" + name + "\" has no sheet data file");
        return nullptr;
    }
    if (!found->second.frames) {
        if (log) log->line("sheets: \"" + name + "\" " + found->second.problem);
        return nullptr;
    }
    // Points into the library's own map, so the caller must not keep it longer than that map
    // lives.
    return &*found->second.frames;
}

std::shared_ptr<const pf::ImageSheet> SheetLibrary::cut(const std::string& name, const std::string& file,
                                                        const std::vector<int>& positions, pf::Log* log) {
    // The positions are part of the key in their given order, so {1, 2} and {2, 1} are two
    // separate cuts.
    const auto known = cut_.find(std::tie(name, file, positions));
    if (known != cut_.end()) return known->second;
    const std::vector<pf::Frame>* all = lookUp(name, log);
    if (!all) return nullptr;
    auto sheet = std::make_shared<pf::ImageSheet>();
    sheet->file = file;
    // No positions means the whole sheet in file order.
    if (positions.empty()) {
        sheet->frames = *all;
    } else {
        sheet->frames.reserve(positions.size());
        for (int position : positions) {
            // Positions count from 1. One outside the sheet is dropped without a gap, so later
            // frames move up: with 10 frames, {3, 11, 5} gives two frames, and frame 5 becomes the
            // second. A repeated position repeats its frame.
            if (position >= 1 && position <= static_cast<int>(all->size())) sheet->frames.push_back((*all)[position - 1]);
        }
    }
    // The cache keeps a reference too, so a cut stays in memory after its last user lets go of it.
    cut_.emplace(CutKey{name, file, positions}, sheet);
    return sheet;
}

}  // namespace shell
