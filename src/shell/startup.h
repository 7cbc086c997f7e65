#pragma once
// Start-up: runs once when the game launches, sets the globals and hands over to the intro.

namespace shell {

class Game;

// The whole start-up sequence: status bar, globals, registries, saved records, audio, analytics, the black
// cover and the fade to the intro, the resume handler and (on Android) the back key.
void startUp(Game& game);

// Sets the corrections, the screen size and scaleFactor from the platform's screen metrics.
void calculateScreenCorrection(Game& game);
// Loads or creates the highscore and medal tables.
void loadScore(Game& game);
// Loads or creates the two switches and makes the audio player.
void loadMusic(Game& game);

}  // namespace shell
