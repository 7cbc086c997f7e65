#pragma once
// Configured values of the game (analytics key, game-services identifiers, outgoing links, network
// addresses and ports), read from config/settings.json under the data folder; a missing or broken file
// leaves the defaults. A run may override any setting by its dotted key ("mp.presenceListenPort").

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/log.h"

namespace shell {

// Every setting as read (and overridden), held by pointer so that this header needs only the JSON
// library's forward declarations; a copy is a copy of the whole document.
class SettingsDocument {
public:
    // An empty object.
    SettingsDocument();
    SettingsDocument(const SettingsDocument& other);
    SettingsDocument& operator=(const SettingsDocument& other);
    SettingsDocument(SettingsDocument&& other) noexcept;
    SettingsDocument& operator=(SettingsDocument&& other) noexcept;
    ~SettingsDocument();

    nlohmann::json& operator*() { return *json_; }
    const nlohmann::json& operator*() const { return *json_; }
    nlohmann::json* operator->() { return json_.get(); }
    const nlohmann::json* operator->() const { return json_.get(); }

private:
    std::unique_ptr<nlohmann::json> json_;
};

struct Settings {
    std::string analyticsKey;                     // 20 upper-case letters and digits
    std::vector<std::string> leaderboards;        // indexed by Discipline number - 1
    std::vector<std::string> achievements;        // indexed by Discipline number - 1
    std::map<std::string, std::string> links;     // outgoing links by role ("store", "rate", ...)
    std::map<std::string, std::string> values;    // any further configured text by name
    SettingsDocument document;  // every setting as read (and overridden)

    static Settings load(const std::filesystem::path& file, pf::Log& log);

    // Replaces the setting at a dotted key with `value`, read as JSON when it parses as JSON and as a text
    // otherwise. False, with a one-line reason, for a key that no setting has or a value of another type.
    bool set(const std::string& key, const std::string& value, std::string& error);
    // The setting at a dotted key, or nullptr when there is none.
    const nlohmann::json* find(const std::string& key) const;
    // The setting at a dotted key as a T, or the fallback when it is missing or of another type (the
    // caller includes the JSON library itself, "platform/json.h").
    template <class T, class Json = nlohmann::json>
    T get(const std::string& key, T fallback) const {
        const Json* value = find(key);
        if (!value) return fallback;
        try {
            return value->template get<T>();
        } catch (const typename Json::exception&) {
            return fallback;
        }
    }
};

}  // namespace shell
