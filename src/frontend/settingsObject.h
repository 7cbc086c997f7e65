#pragma once
// The player's settings object: effects and music switches and the language, kept in a saved file of its
// own. Not the game's configured values (shell::Settings, config/settings.json). Nothing in the game
// makes one yet: the sound switch of the main menu keeps its state in "music.dat".

#include <string>

#include "platform/services.h"
#include "shell/startup.h"

namespace frontend {

class SettingsObject {
public:
    // The name of the saved file a settings object uses unless it is given another.
    static constexpr const char* kDefaultFile = shell::kPlayerSettingsFile;

    // A settings object with its defaults, saved to `file` in the documents folder.
    explicit SettingsObject(pf::Storage& storage, std::string file = kDefaultFile);

    // Switches the effects on (true) or off, and saves.
    void setSfx(bool on);
    // Switches the music on (true) or off, and saves.
    void setMusic(bool on);
    // Sets the language, and saves.
    void setLanguage(const std::string& language);
    // Writes the whole object, its four fields, as the saved value of its file.
    void save();

    int sfx = 1;
    int music = 1;
    std::string lang = "de";
    std::string file;

private:
    pf::Storage& storage_;
};

}  // namespace frontend
