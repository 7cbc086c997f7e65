// sheetgen <output-root>: writes every sheet's data file, <root>/athlete/<sheet>.json and
// <root>/scenery/<sheet>.json, the high-resolution twins named "<sheet> (960x640).json".

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "sheetgen.h"

namespace {

using nlohmann::ordered_json;

ordered_json rect(const sheetgen::Rect& r) { return {{"x", r.x}, {"y", r.y}, {"width", r.w}, {"height", r.h}}; }

// One Frame record with its fields in the game's order.
ordered_json record(const sheetgen::Frame& f) {
    bool whole = f.color == sheetgen::Rect{0, 0, f.boxW, f.boxH};
    return {{"name", f.name},
            {"spriteColorRect", rect(f.color)},
            {"textureRect", rect(f.tex)},
            {"spriteSourceSize", {{"width", f.boxW}, {"height", f.boxH}}},
            {"spriteTrimmed", !whole},
            {"textureRotated", false}};
}

// The file text: one frame per line, so that a change shows as the frames it touches.
std::string text(const sheetgen::Sheet& sheet) {
    std::string out = "{\"frames\":[\n";
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        out += record(sheet.frames[i]).dump();
        out += i + 1 < sheet.frames.size() ? ",\n" : "\n";
    }
    return out + "]}\n";
}

}  // namespace

// Writes every sheet under the folder given; answers --help and refuses flags it does not know.
int main(int argc, char** argv) {
    const std::string usage =
        "usage: sheetgen <sheets-folder>   (writes <sheets-folder>/athlete and <sheets-folder>/scenery)\n"
        "       sheetgen -h | --help       (shows this; a folder whose name starts with '-' is given as ./-name)\n";
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "-h" || first == "--help")) {
        std::cout << usage;
        return 0;
    }
    if (argc != 2 || first.empty() || first[0] == '-') {
        if (argc == 2 && !first.empty()) std::cerr << "sheetgen: unknown flag \"" << first << "\"\n";
        std::cerr << usage;
        return 2;
    }
    std::filesystem::path root = first;
    try {
        auto sheets = sheetgen::buildAthleteSheets();
        for (auto& s : sheetgen::buildScenerySheets()) sheets.push_back(std::move(s));
        for (const auto& sheet : sheets) {
            std::filesystem::create_directories(root / sheet.folder);
            std::ofstream file(root / sheet.folder / (sheet.name + ".json"), std::ios::binary | std::ios::trunc);
            file << text(sheet);
            if (!file) {
                std::cerr << "sheetgen: cannot write " << sheet.name << "\n";
                return 1;
            }
        }
        std::cout << "sheetgen: wrote " << sheets.size() << " sheet data files under " << root.string() << "\n";
    } catch (const sheetgen::CatalogueError& e) {
        std::cerr << "sheetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
