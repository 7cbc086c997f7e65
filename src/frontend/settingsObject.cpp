#include "frontend/settingsObject.h"

#include <nlohmann/json.hpp>

#include "shell/utility.h"

namespace frontend {

// Keeps the storage and the file name; nothing is written until a setter or save.
SettingsObject::SettingsObject(pf::Storage& storage, std::string file) : file(std::move(file)), storage_(storage) {}

// Stores the effects switch as 1 or 0 and saves.
void SettingsObject::setSfx(bool on) {
    sfx = on ? 1 : 0;
    save();
}

// Stores the music switch as 1 or 0 and saves.
void SettingsObject::setMusic(bool on) {
    music = on ? 1 : 0;
    save();
}

// Stores the language text and saves.
void SettingsObject::setLanguage(const std::string& language) {
    lang = language;
    save();
}

// Writes sfx, music, lang and file as one JSON object through the saved-value writer.
void SettingsObject::save() {
    shell::utility::saveValue(storage_, file, {{"sfx", sfx}, {"music", music}, {"lang", lang}, {"file", file}});
}

}  // namespace frontend
