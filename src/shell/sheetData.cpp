#include "shell/sheetData.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/json.h"
#include "platform/platform.h"

namespace shell {

namespace {

// A rectangle of a frame record.
pf::IntRect readRect(const nlohmann::json& json) {
    return {json.at("x").get<int>(), json.at("y").get<int>(), json.at("width").get<int>(),
            json.at("height").get<int>()};
}

// The frame list of a sheet file's JSON ({"frames": [...]}); throws on a malformed record.
std::vector<pf::Frame> readFrames(const nlohmann::json& json) {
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

}  // namespace

// The named sheet's frames, parsed on first use and shared with every caller.
const std::vector<pf::Frame>* SheetLibrary::getSpriteSheetData(const std::string& name) {
    auto found = loaded_.find(name);
    if (found == loaded_.end()) found = loaded_.emplace(name, load(name)).first;
    if (!found->second.frames) {
        log_.line("sheets: \"" + name + "\" " + found->second.problem);
        return nullptr;
    }
    return &*found->second.frames;
}

// The image cut by the picked frames of a sheet, made on first use and shared from then on.
std::shared_ptr<const pf::ImageSheet> SheetLibrary::imageSheet(const std::string& name, const std::string& file,
                                                               const std::vector<int>& positions) {
    const auto known = cut_.find(std::tie(name, file, positions));
    if (known != cut_.end()) return known->second;
    const std::vector<pf::Frame>* all = getSpriteSheetData(name);
    if (!all) return nullptr;
    auto sheet = std::make_shared<pf::ImageSheet>();
    sheet->file = file;
    if (positions.empty()) {
        sheet->frames = *all;
    } else {
        for (int position : positions) {
            if (position >= 1 && position <= static_cast<int>(all->size())) sheet->frames.push_back((*all)[position - 1]);
        }
    }
    cut_.emplace(CutKey{name, file, positions}, sheet);
    return sheet;
}

// Parses sheets/athlete/<name>.json, or else sheets/scenery/<name>.json; a name is a plain file name, as
// the names of the saved files are, so none reaches outside the two folders.
SheetLibrary::Entry SheetLibrary::load(const std::string& name) const {
    if (!pf::Storage::isPlainName(name)) return {std::nullopt, "is not a plain sheet name"};
    for (const char* folder : {"athlete", "scenery"}) {
        const std::filesystem::path file =
            pf::findDataFile(dataDirs_, std::filesystem::path("sheets") / folder / (name + ".json"));
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        if (!pf::nestingWithin(text.str())) return {std::nullopt, "nests too deep (" + file.string() + ")"};
        try {
            return {readFrames(nlohmann::json::parse(text.str())), ""};
        } catch (const nlohmann::json::exception& error) {
            return {std::nullopt, "does not parse (" + file.string() + "): " + error.what()};
        }
    }
    return {std::nullopt, "has no sheet data file"};
}

}  // namespace shell
