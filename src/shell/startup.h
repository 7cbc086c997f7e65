#pragma once
// Start-up: runs once when the game launches, sets the globals and hands over to the intro.

#include <any>
#include <string>
#include <vector>

namespace shell {

class Game;

// The saved file of the player's settings object (frontend::SettingsObject).
inline constexpr const char* kPlayerSettingsFile = "settings.dat";

// Every file the game keeps in its documents folder, each written whole through the storage: the
// highscore and medal tables, the two sound switches, the game services' file and the player's settings.
std::vector<std::string> savedFiles(const Game& game);

// The whole start-up sequence: status bar, globals, registries, saved records, audio, analytics, the black
// cover and the fade to the intro, the resume handler and (on Android) the back key. A development run may
// fade to another registered scene instead of the intro, handing it a first parameter.
void startUp(Game& game, const std::string& firstScene = "intro", const std::any& firstParameter = {});

// Sets the corrections, the screen size and scaleFactor from the platform's screen metrics.
void calculateScreenCorrection(Game& game);
// Loads or creates the highscore and medal tables.
void loadScore(Game& game);
// Loads or creates the two switches and makes the audio player.
void loadMusic(Game& game);

}  // namespace shell
