#include "shell/settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace shell {

// Reads the configured values; a missing or broken file leaves every default and logs one line.
Settings Settings::load(const std::filesystem::path& file, pf::Log& log) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.line("settings: no file " + file.string() + ", defaults kept");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json json = nlohmann::json::parse(text.str());
        Settings settings;
        settings.analyticsKey = json.value("analyticsKey", std::string());
        settings.leaderboards = json.value("leaderboards", std::vector<std::string>());
        settings.achievements = json.value("achievements", std::vector<std::string>());
        settings.links = json.value("links", std::map<std::string, std::string>());
        settings.values = json.value("values", std::map<std::string, std::string>());
        return settings;
    } catch (const nlohmann::json::exception& error) {
        log.line("settings: " + file.string() + " is broken (" + error.what() + "), defaults kept");
        return {};
    }
}

}  // namespace shell
