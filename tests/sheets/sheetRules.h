#pragma once
// The rules every sheet data file of the game must keep, written from the sheet catalogues: the Frame record
// form, the invariants of the format, and each sheet's counts, names, boxes, rows, hand-overs, Themes and twins.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sheetrules {

// Every sheet data file by its name (the file name without ".json"), as parsed keeping field order.
using SheetFiles = std::map<std::string, nlohmann::ordered_json>;

// The 96 names the game asks for: 48 sheets, each with its " (960x640)" twin.
std::vector<std::string> expectedNames();

// Reads every file of sheets/athlete and sheets/scenery under the root.
SheetFiles loadSheets(const std::string& root);

// Problems of one file taken alone: the record form and the invariants of the format.
std::vector<std::string> checkFormat(const std::string& name, const nlohmann::ordered_json& data);

// Problems of the whole set: the files present, the format of each, the 13 whole-box frames, and the rules
// of every sheet, including those that tie sheets, Themes and resolutions together.
std::vector<std::string> checkAll(const SheetFiles& files);

}  // namespace sheetrules
