/*
 * Builds the ordered folder lists for data and artwork and resolves names against them, the first
 * folder with a regular file winning. DataFiles remembers each answer in found_, misses included,
 * so a file that appears after its first lookup does not change the path that object returns.
 */
#include "platform/dataFiles.h"

#include <system_error>
#include <utility>

namespace pf {

namespace {

// The data folder of an installed game, from the folder of its program.
constexpr const char* kInstalledDataDir = "../share/quorvella";
// The folder of the generated artwork beside the data.
constexpr const char* kArtworkFolder = "artwork";

// The program's folder and its install prefix's share folder, each with `sub` when one is given, then the
// build tree's folder.
std::vector<std::filesystem::path> programFolders(const std::filesystem::path& sub,
                                                  const std::filesystem::path& buildTree) {
    std::vector<std::filesystem::path> dirs;
    std::error_code error;
    // Linux's link to the running program. If it cannot be read, the build tree's folder is the
    // only one listed.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // For a program in /opt/g/bin the second folder becomes /opt/g/share/quorvella.
        for (const std::filesystem::path& folder :
             {program.parent_path(), (program.parent_path() / kInstalledDataDir).lexically_normal()}) {
            dirs.push_back(sub.empty() ? folder : folder / sub);
        }
    }
    dirs.push_back(buildTree);
    return dirs;
}

}  // namespace

std::vector<std::filesystem::path> defaultDataDirs() { return programFolders({}, QUORVELLA_DATA_DIR); }

std::vector<std::filesystem::path> defaultArtworkDirs() {
    return programFolders(kArtworkFolder, QUORVELLA_ARTWORK_DIR);
}

std::filesystem::path findDataFile(const std::vector<std::filesystem::path>& dirs,
                                   const std::filesystem::path& relative) {
    // With an error code, a folder that cannot be read counts as not holding the file instead of
    // throwing.
    std::error_code error;
    for (const auto& dir : dirs) {
        if (std::filesystem::is_regular_file(dir / relative, error)) return dir / relative;
    }
    // A miss still returns a path, so callers that care must test for the file.
    return dirs.empty() ? relative : dirs.front() / relative;
}

DataFiles::DataFiles(std::vector<std::filesystem::path> dataDirs, std::vector<std::filesystem::path> artworkDirs)
    : dataDirs_(std::move(dataDirs)), artworkDirs_(std::move(artworkDirs)) {}

std::filesystem::path DataFiles::dataPath(const std::string& relative) const {
    auto known = found_.find(relative);
    if (known == found_.end()) {
        known = found_.emplace(relative, findDataFile(dataDirs_, relative)).first;
    }
    return known->second;
}

std::filesystem::path DataFiles::assetPath(const std::string& file) const {
    const std::string relative = "assets/" + file;
    auto known = found_.find(relative);
    if (known != found_.end()) return known->second;
    std::filesystem::path found = findDataFile(dataDirs_, relative);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(found, ec)) {
        // Artwork folders are searched by the bare name, without "assets/". The result replaces
        // found only if the file exists, so a complete miss keeps the path under the first data
        // folder.
        const std::filesystem::path generated = findDataFile(artworkDirs_, file);
        if (std::filesystem::is_regular_file(generated, ec)) found = generated;
    }
    return found_.emplace(relative, found).first->second;
}

}  // namespace pf
