/*
 * Sets up the state that the whole game shares and takes it down again, and guards the tables of
 * best results. HIGHSCORE and MEDALS are indexed by Discipline number from 1, so they hold one
 * entry more than there are disciplines and entry 0 goes unused. Reads outside that range give the
 * "none" value, and saving leaves entry 0 out.
 */
#include "shell/game.h"

#include <utility>

#include "platform/quote.h"
#include "shell/utility.h"

namespace shell {

namespace {

// The entry of a Discipline-number table, or the fallback outside it.
double tableEntry(const std::vector<double>& table, int discipline, double fallback) {
    // The table's own size is checked too, so a table shorter than kTableEntries + 1 gives the
    // fallback instead of a read past its end.
    if (discipline < 1 || discipline > Game::kTableEntries || discipline >= static_cast<int>(table.size())) {
        return fallback;
    }
    return table[discipline];
}

}  // namespace

Game::Game(pf::Platform& platform)
    : Game(platform, Settings::load(platform.dataPath("config/settings.json"), platform.log())) {}

Game::Game(pf::Platform& platform, Settings settings)
    : platform(platform),
      settings(std::move(settings)),
      sheets(platform.log()),
      transitionManager(platform),
      sceneManager(*this),
      navigation(*this),
      HIGHSCORE(kTableEntries + 1, kNoHighscore),
      MEDALS(kTableEntries + 1, kNoMedal) {}

// Detaches everything of the game from the platform, which may outlive it.
Game::~Game() {
    // Timers and transitions go first, so that none of them can call into a game that is being
    // taken apart.
    transitionManager.cancelAllTimers();
    transitionManager.cancelAllTransitions();
    // An id of 0 means that no listener was registered.
    if (systemEventListener != 0) platform.removeSystemListener(systemEventListener);
    if (backKeyListener != 0) platform.removeKeyListener(backKeyListener);
    // The scene is left while the stage group still exists; the group is removed after it.
    sceneManager.leaveCurrent();
    if (stageGroup) stageGroup->removeSelf();
}

double Game::highscore(int discipline) const { return tableEntry(HIGHSCORE, discipline, kNoHighscore); }

// The best place of a Discipline number, 8 for none.
double Game::medal(int discipline) const { return tableEntry(MEDALS, discipline, kNoMedal); }

void Game::saveTable(const std::string& fileName, const std::vector<double>& table) {
    // Files named in inMemoryOnly are not written; the table in memory keeps its values for this
    // run.
    if (inMemoryOnly.count(fileName) != 0) {
        platform.log().line("saved: " + pf::quote(fileName) + " is kept in memory only this run");
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    // The saved list starts at Discipline 1, so table[1] becomes list item 0 and a loader has to
    // shift by one. A short table gives a short list.
    for (int n = 1; n <= kTableEntries && n < static_cast<int>(table.size()); ++n) list.push_back(table[n]);
    utility::saveValue(platform.storage(), fileName, list);
}

}  // namespace shell
