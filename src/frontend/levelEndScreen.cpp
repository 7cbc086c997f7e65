/*
 * Builds the results screen for a finished run and handles its two buttons. create ranks the
 * request's results through the result generator, draws the table, settles the medal once the
 * competition is over, and remembers the scene and the results for the buttons. The touch handlers
 * later use that remembered state to fade to a menu, continue with the next attempt or restart.
 * The same object serves one request after another, so create replaces the state of the previous
 * one. The scene and its group are held weakly, so the screen does not keep them alive.
 */
#include "frontend/levelEndScreen.h"

#include <algorithm>

#include "frontend/achievements.h"
#include "frontend/gameParts.h"
#include "frontend/resultGenerator.h"
#include "shell/game.h"

namespace frontend {

namespace {

const pf::Color kWhite{255, 255, 255, 1.0};
const pf::Color kGold{234, 201, 60, 1.0};
constexpr double kTextSize = 18;
constexpr double kAttemptColumns[3] = {240, 300, 360};
// The screen's pictures.
constexpr const char* kBackground = "GUI - Result Screen.png";
constexpr const char* kBackButton = "GUI - Button - Back.png";
constexpr const char* kNextAttemptButton = "GUI - Button - Next Attempt.png";
constexpr const char* kRetryButton = "GUI - Button - Retry.png";
constexpr const char* kPersonalBestBadge = "GUI - Personal Best (4).png";

// The number of attempts a long-jump or javelin list holds (at most three are shown).
int attemptsMade(const shell::ResultList& results) {
    const auto* list = std::get_if<shell::AttemptList>(&results);
    // Results of another kind count as no attempts.
    return list ? std::min<int>(static_cast<int>(list->attempts.size()), 3) : 0;
}

// Whether a high-jump record ends in "finish".
bool highJumpFinished(const shell::ResultList& results) {
    const auto* record = std::get_if<shell::HighJumpRecord>(&results);
    return record && !record->outcomes.empty() && record->outcomes.back().finish;
}

// The attempt of a row shown in gold: the later of equal bests.
int bestAttempt(const ResultsRow& row, int made) {
    // Entries 2 to 4 hold attempts 1 to 3; the value they are compared with is entry 6 after two
    // attempts and entry 7 after three. With attempts 7.10, 7.50, 7.50 and 7.50 in entry 7, the
    // third is chosen.
    if (made == 2) return row.entry(3) == row.entry(6) ? 2 : 1;
    if (made >= 3) {
        // Testing from the last attempt backwards is what lets the later of two equal bests win.
        if (row.entry(4) == row.entry(7)) return 3;
        if (row.entry(3) == row.entry(7)) return 2;
    }
    // Also the answer for no attempts, where it does no harm because the columns are blank.
    return 1;
}

}  // namespace

bool competitionRunning(int discipline, const shell::ResultList& results) {
    // After two attempts another is due; after three the competition is over.
    if (isAttemptDiscipline(discipline)) return attemptsMade(results) < 3;
    if (discipline == 7) return !highJumpFinished(results);
    // The other disciplines are decided by a single run.
    return false;
}

void LevelEndScreen::holdPictures() const {
    for (const char* picture : {kBackground, kBackButton, kNextAttemptButton, kRetryButton, kPersonalBestBadge}) {
        game_.platform.holdImage(picture);
    }
}

pf::GroupPtr LevelEndScreen::create(const shell::LevelEndRequest& request) {
    pf::Platform& platform = game_.platform;
    const int discipline = request.discipline;
    const double cx = platform.screen().contentWidth / 2;
    const double cy = platform.screen().contentHeight / 2;

    pf::GroupPtr group = platform.newGroup();
    scene_ = request.scene;
    sceneGroup_ = request.sceneGroup;
    // Still set if a button left the previous results screen; without the reset both buttons would
    // stay dead.
    guard_ = false;
    game_.AUDIO->stopAllSounds();
    backTarget_ = request.mode == "multi" ? "levelmenuMultiplayer" : "levelmenuSinglePlayer";

    RankedResults ranked;
    // Without a generator the ranking stays empty: no rows are drawn and no medal is considered.
    if (ResultGenerator* generator = resultGenerator(game_)) ranked = generator->getResults(discipline, request.results);
    const bool running = competitionRunning(discipline, request.results);

    auto background = platform.newImage(kBackground, 480, 320);
    background->x = cx;
    background->y = cy;
    group->insert(background);

    // The buttons hold the screen weakly, so a touch that comes after it is gone is answered
    // without calling a handler.
    std::weak_ptr<LevelEndScreen> self = weak_from_this();
    using Handler = bool (LevelEndScreen::*)(const pf::TouchEvent&);
    auto addButton = [&](const std::string& file, double left, Handler handler) {
        auto button = platform.newImage(file, 35, 40);
        button->setReferenceTopLeft();
        button->x = left;
        button->y = cy + 95;
        button->addTouchListener([self, handler](pf::TouchEvent& event) {
            auto screen = self.lock();
            return screen ? ((*screen).*handler)(event) : true;
        });
        group->insert(button);
    };
    addButton(kBackButton, cx - 80, &LevelEndScreen::touchMenuBtn);
    second_ = SecondButton{discipline, request.theme.value_or(""), std::nullopt};
    // Results are kept only where another attempt can follow; for the other disciplines att stays
    // empty and the button restarts.
    if (isAttemptDiscipline(discipline) || discipline == 7) second_.att = request.results;
    // The label uses the same test on the same results as touchRestartBtn, so picture and action
    // agree.
    addButton(running ? kNextAttemptButton : kRetryButton, cx - 20,
              &LevelEndScreen::touchRestartBtn);

    auto addText = [&](const std::string& text, double x, double y, const pf::Color& color) {
        auto label = platform.newText(text, game_.FONT, kTextSize);
        label->setReferenceTopLeft();
        label->x = x;
        label->y = y;
        label->color = color;
        group->insert(label);
    };
    const int made = attemptsMade(request.results);
    // Stays 0 when no row is the player's, which rules out a medal below.
    int place = 0;
    for (std::size_t p = 1; p <= ranked.ranked.size(); ++p) {
        const ResultsRow& row = ranked.ranked[p - 1];
        // Rows are 20 apart: first place at 48, second at 68.
        const double y = 20.0 * static_cast<double>(p) + 28;
        const bool player = row.name == "You";
        if (player) place = static_cast<int>(p);
        addText(row.name, 84, y, player ? kGold : kWhite);
        if (isAttemptDiscipline(discipline)) {
            // Every athlete's best is marked, not only the player's. Each row is assumed to have
            // made as many attempts as the player.
            const int gold = bestAttempt(row, made);
            for (int a = 1; a <= 3; ++a) {
                // Attempt a is in entry 1 + a; attempts still to come are left blank.
                const std::string text = a <= made ? formatValue("%.2f", row.entry(1 + a)) : "";
                addText(text, kAttemptColumns[a - 1], y, a == gold ? kGold : kWhite);
            }
        } else {
            addText(formatValue(isTimed(discipline) ? "%.3f" : "%.2f", row.entry(2)), 280, y, kWhite);
        }
    }

    // Left out between attempts of the long jump and javelin; the high jump shows it even while
    // running.
    if (!(isAttemptDiscipline(discipline) && running)) {
        auto pb = platform.newText("PB: " + formatStored(discipline, game_.highscore(discipline)), game_.FONT,
                                   kTextSize);
        pb->x = cx;
        pb->y = 238;
        pb->color = kGold;
        group->insert(pb);
    }

    // A place held between attempts can still change, so only a finished competition counts.
    if (!running && place > 0) checkMedals(discipline, place);

    if (ranked.newPersonalBest) {
        auto badge = platform.newImage(kPersonalBestBadge, 70, 100);
        badge->x = 95;
        badge->y = 270;
        group->insert(badge);
        game_.AUDIO->playSfx("personal_best", 0);
    }

    game_.AUDIO->playMusic("result_track", -1);
    return group;
}

void LevelEndScreen::checkMedals(int discipline, int place) {
    auto& medals = game_.MEDALS;
    // A lower number is the better medal: with 3 stored, place 2 replaces it, while another 3
    // changes and saves nothing.
    if (place < game_.medal(discipline) && discipline >= 1 && discipline < static_cast<int>(medals.size())) {
        medals[static_cast<std::size_t>(discipline)] = place;
        game_.saveTable(game_.MEDALS_FILENAME, medals);
    }
    // Sound and unlock follow the place just reached, so winning again repeats them even when the
    // stored medal stays the same.
    if (place == 1) {
        game_.AUDIO->playSfx("gold", 0);
        if (GameServicesClient* client = achievements(game_)) client->unlock(discipline);
    } else if (place == 2 || place == 3) {
        game_.AUDIO->playSfx("silver", 0);
    }
}

bool LevelEndScreen::touchMenuBtn(const pf::TouchEvent& event) {
    if (event.phase != pf::TouchPhase::Ended || guard_) return true;
    game_.AUDIO->stopAllSounds();
    // The guard takes fadeOut's answer, so a fade that does not start leaves the buttons usable.
    if (auto group = sceneGroup_.lock()) guard_ = game_.sceneManager.fadeOut(backTarget_, group);
    return true;
}

bool LevelEndScreen::touchRestartBtn(const pf::TouchEvent& event) {
    if (event.phase != pf::TouchPhase::Ended || guard_) return true;
    // Set before the scene is called, so a second touch cannot start another attempt or restart;
    // the next create clears it.
    guard_ = true;
    game_.AUDIO->stopAllSounds();
    auto scene = scene_.lock();
    if (!scene) return true;
    // With two long jumps made this continues with the same list; with three, or with no list
    // kept, the discipline starts afresh.
    if (second_.att && competitionRunning(second_.gameId, *second_.att)) {
        scene->nextAttempt(*second_.att, second_.settings);
    } else {
        scene->restart();
    }
    return true;
}

}  // namespace frontend
