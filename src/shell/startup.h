#pragma once
// Start-up: runs once when the game launches, sets the globals and hands over to the intro.

#include <any>
#include <string>

namespace shell {

class Game;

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
