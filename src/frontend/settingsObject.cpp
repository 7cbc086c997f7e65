/*
 * Keeps the player's two sound switches as 1 or 0 together with the language. Each setter changes
 * its field and calls save, which writes all four fields at once; the constructor reads nothing
 * from storage.
 */
#include "frontend/settingsObject.h"

#include <nlohmann/json.hpp>

#include "shell/utility.h"

namespace frontend {

SettingsObject::SettingsObject(pf::Storage& storage, std::string file) : file(std::move(file)), storage_(storage) {}

void SettingsObject::setSfx(bool on) {
    sfx = on ? 1 : 0;
    save();
}

void SettingsObject::setMusic(bool on) {
    music = on ? 1 : 0;
    save();
}

void SettingsObject::setLanguage(const std::string& language) {
    lang = language;
    save();
}

void SettingsObject::save() {
    shell::utility::saveValue(storage_, file, {{"sfx", sfx}, {"music", music}, {"lang", lang}, {"file", file}});
}

}  // namespace frontend
