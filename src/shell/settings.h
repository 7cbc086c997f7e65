#pragma once
// Configured values of the game (analytics key, game-services identifiers, outgoing links), read from
// config/settings.json under the data folder; a missing or broken file leaves the defaults.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

namespace shell {

struct Settings {
    std::string analyticsKey;                     // 20 upper-case letters and digits
    std::vector<std::string> leaderboards;        // indexed by Discipline number - 1
    std::vector<std::string> achievements;        // indexed by Discipline number - 1
    std::map<std::string, std::string> links;     // outgoing links by role ("store", "rate", ...)
    std::map<std::string, std::string> values;    // any further configured text by name

    static Settings load(const std::filesystem::path& file, pf::Log& log);
};

}  // namespace shell
