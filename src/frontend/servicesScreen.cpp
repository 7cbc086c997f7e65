/*
 * Builds the achievements or leaderboards list as one group on the stage, with a line for each of
 * eight disciplines. installServicesScreen hooks showServicesScreen to the platform's show
 * request; lineValue then reads the unlocked identifiers or submitted scores afresh at each
 * showing, so an open list does not follow later changes. A touch that ends on the cover removes
 * the group.
 */
#include "frontend/servicesScreen.h"

#include <algorithm>
#include <optional>

#include "frontend/achievements.h"
#include "frontend/resultGenerator.h"
#include "shell/game.h"

namespace frontend {

namespace {

// The disciplines as the lists name them, by Discipline number - 1.
const char* const kDisciplineNames[8] = {"100 m", "200 m", "400 m", "110 m hurdles",
                                         "Long jump", "Javelin", "High jump", "50 m crawl"};

// The best score submitted to a leaderboard: the lowest time or the highest distance or height.
std::optional<double> bestSubmitted(const pf::GameServices& services, const std::string& id, bool lowerIsBetter) {
    std::optional<double> best;
    for (const auto& [board, value] : services.scores()) {
        // An empty identifier matches no board, so a discipline without one shows "-" and not the
        // score of another entry.
        if (board != id || id.empty()) continue;
        // The first matching score is taken as it is, so no starting value is needed that would
        // suit both directions.
        if (!best || (lowerIsBetter ? value < *best : value > *best)) best = value;
    }
    return best;
}

// The right-hand column of a discipline's line.
std::string lineValue(shell::Game& game, const std::string& which, int discipline) {
    const pf::GameServices& services = game.platform.gameServices();
    if (which == "achievements") {
        const std::string id = identifierOf(game.settings.achievements, discipline);
        const auto& unlocked = services.unlocked();
        // The identifier must be non-empty and among the unlocked ones to count as won.
        const bool won = !id.empty() && std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
        return won ? "Gold" : "-";
    }
    const bool timed = isTimed(discipline);
    // The same flag picks the lowest or highest score here and the unit below, so the two cannot
    // disagree.
    const auto best = bestSubmitted(services, identifierOf(game.settings.leaderboards, discipline), timed);
    if (!best) return "-";
    return formatStored(discipline, *best) + (timed ? " s" : " m");
}

}  // namespace

void installServicesScreen(shell::Game& game, const pf::Lifetime& owner) {
    // The handler refers to game, so game must outlive it; the guard ties it to owner's lifetime.
    game.platform.gameServices().onShowScreen =
        owner.guard([&game](const std::string& which) { showServicesScreen(game, which); });
}

pf::GroupPtr showServicesScreen(shell::Game& game, const std::string& which) {
    pf::Platform& platform = game.platform;
    const double cx = platform.screen().contentWidth / 2;
    const double cy = platform.screen().contentHeight / 2;
    pf::GroupPtr group = platform.newGroup();

    auto cover = platform.newRect(game.SCREEN_WIDTH, game.SCREEN_HEIGHT);
    cover->x = cx;
    cover->y = cy;
    cover->fill = pf::Color{20, 20, 30, 0.92};
    // The group holds the cover and the cover holds its listener, so a shared pointer here would
    // form a cycle and keep the group alive after its removal.
    std::weak_ptr<pf::Group> weakGroup = group;
    cover->addTouchListener([weakGroup](pf::TouchEvent& event) {
        if (event.phase == pf::TouchPhase::Ended) {
            if (auto shown = weakGroup.lock()) shown->removeSelf();
        }
        return true;
    });
    group->insert(cover);

    auto title = platform.newText(which == "achievements" ? "Achievements" : "Leaderboards", game.FONT, 20);
    title->x = cx;
    title->y = 36;
    group->insert(title);

    for (int n = 1; n <= 8; ++n) {
        // The lines run from y = 68 for discipline 1 to 236 for discipline 8, between the title at
        // 36 and the hint at 296.
        const double y = 44 + 24.0 * n;
        auto name = platform.newText(kDisciplineNames[n - 1], game.FONT, 18);
        // Placing by the top left corner lines up the left edges of each column whatever the
        // length of its texts.
        name->setReferenceTopLeft();
        name->x = 110;
        name->y = y;
        group->insert(name);
        auto value = platform.newText(lineValue(game, which, n), game.FONT, 18);
        value->setReferenceTopLeft();
        value->x = 300;
        value->y = y;
        group->insert(value);
    }

    auto hint = platform.newText("Tap to close", game.FONT, 16);
    hint->x = cx;
    hint->y = 296;
    group->insert(hint);

    platform.stage().insert(group);
    return group;
}

}  // namespace frontend
