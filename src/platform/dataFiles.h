#pragma once
// Where the game's data files (sheets/, assets/, config/) and the generated artwork are found.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pf {

// The folders the game's data (sheets/, assets/, config/) is looked up in, first to last: beside the
// running program, the share folder of its install prefix ("../share/quorvella" from the program's
// folder), then the build tree's (the source folder). A game built or installed elsewhere, or moved with
// its data, finds its own data first.
std::vector<std::filesystem::path> defaultDataDirs();
// The folders the generated artwork and sounds are looked up in, after assets/ of every data folder:
// "artwork" beside the running program, "artwork" in the share folder of its install prefix, then the
// build tree's (where tools/artgen draws it).
std::vector<std::filesystem::path> defaultArtworkDirs();
// Where the data file at a path relative to a data folder is: in the first folder that holds it, else
// in the first folder (where it is missing).
std::filesystem::path findDataFile(const std::vector<std::filesystem::path>& dirs,
                                   const std::filesystem::path& relative);

// The data and asset files of one game, each looked up once per name.
class DataFiles {
public:
    // Looks data files up in dataDirs and, after assets/ of every data folder, in artworkDirs.
    DataFiles(std::vector<std::filesystem::path> dataDirs, std::vector<std::filesystem::path> artworkDirs);

    // Full path of a data file ("config/settings.json") in the first data folder that holds it.
    std::filesystem::path dataPath(const std::string& relative) const;
    // Full path of an asset file: in assets/ of the first data folder that holds it, else in the first
    // generated artwork folder that holds it, else where the first assets/ would hold it.
    std::filesystem::path assetPath(const std::string& file) const;

private:
    std::vector<std::filesystem::path> dataDirs_;
    std::vector<std::filesystem::path> artworkDirs_;
    mutable std::map<std::string, std::filesystem::path> found_;  // by path relative to a data folder
};

}  // namespace pf
