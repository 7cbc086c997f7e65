#pragma once
// The game's context: the platform, the shell's services and the globals set at start-up. Code reads the
// globals through it (never through hidden statics), so a test can start a fresh game.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/animationRegistry.h"
#include "shell/audioplayer.h"
#include "shell/gamePart.h"
#include "shell/navigation.h"
#include "shell/results.h"
#include "shell/sceneManager.h"
#include "shell/settings.h"
#include "shell/sheetData.h"
#include "shell/transitionManager.h"

namespace shell {

// What the layers above the shell plug in before start-up.
struct GameModules {
    SceneRegistry scenes;
    // Start-up makes the result generator and the game-services client through these.
    std::function<void(Game&)> makeResultGenerator;
    std::function<void(Game&)> makeAchievements;
    // Lays the results screen over a finished discipline and returns its group.
    std::function<pf::GroupPtr(const LevelEndRequest&)> levelEndScreen;
    // Announces, while a race scene is built, the pictures its results screen may show, so that the window
    // loads them with the scene.
    std::function<void()> holdLevelEndPictures;
};

class Game {
public:
    explicit Game(pf::Platform& platform);
    // A game with settings already read (and overridden) by the caller.
    Game(pf::Platform& platform, Settings settings);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    pf::Platform& platform;
    Settings settings;
    GameModules modules;
    SheetLibrary sheets;
    TransitionManager transitionManager;
    SceneManager sceneManager;
    Navigation navigation;

    // Screen state.
    double SCREEN_WIDTH = 480;
    double SCREEN_HEIGHT = 320;
    double DEVICE_CORRECTION_X = 0;
    double DEVICE_CORRECTION_Y = 0;
    double scaleFactor = 1;
    std::string FONT = "visitor1";

    std::string HIGHSCORE_FILENAME = "savegame.dat";
    std::string MEDALS_FILENAME = "medals.dat";
    std::string MUSIC_FILENAME = "music.dat";
    std::string SFX_FILENAME = "sfx.dat";

    // Entries of a saved table, and the values that stand for "nothing yet".
    static constexpr int kTableEntries = 31;
    static constexpr double kNoHighscore = 0;
    static constexpr double kNoMedal = 8;

    // Tables indexed by Discipline number (entry 0 unused; entries 1 to 31 as saved).
    std::vector<double> HIGHSCORE;
    std::vector<double> MEDALS;
    int MUSIC = 1;
    int SFX = 1;
    // Saved files this run never writes: broken ones that start-up could not keep aside.
    std::set<std::string> inMemoryOnly;

    std::unique_ptr<AudioPlayer> AUDIO;
    std::unique_ptr<CharAnimations> CHAR_ANIMS;
    std::unique_ptr<GameAnimations> GAME_ANIMS;
    // Made by the layers above the shell: the result generator, the game-services client and the current
    // tournament (none after start-up).
    std::shared_ptr<GamePart> RESULT_GENERATOR;
    std::shared_ptr<GamePart> ACHIEVEMENTS;
    std::shared_ptr<GamePart> tournament;
    std::string QVR_ANALYTICS_KEY;
    std::string CURRENT_THEME;

    // Made by start-up before any scene; holds the black cover of the first fade.
    pf::GroupPtr stageGroup;
    // The application-wide handlers start-up installs (0 when not installed).
    pf::ListenerId systemEventListener = 0;
    pf::ListenerId backKeyListener = 0;

    // HIGHSCORE[n] and MEDALS[n] for a Discipline number, safe for any n (0 / 8 outside the table).
    double highscore(int discipline) const;
    double medal(int discipline) const;
    // Saves a Discipline-number table (entries 1 to 31, as a JSON list) under the file name, unless this run
    // keeps that file in memory only.
    void saveTable(const std::string& fileName, const std::vector<double>& table);
};

}  // namespace shell
