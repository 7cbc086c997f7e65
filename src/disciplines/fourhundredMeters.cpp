/*
 * Supplies the 400 m's two constant tables to the stamina sprint, which holds the behaviour, and
 * offers a factory that returns the finished scene as a plain shell scene.
 */
#include "disciplines/fourhundredMeters.h"

namespace disciplines {

namespace {

// Distance and end line must change together: 19200 points / 400 m = 48 points per metre, the
// scale the flight tables use too. The scroll limit equals the end line.
const DisciplineValues kFourhundredMeters = {
    .sceneName = "fourhundredMeters",
    .distance = 400,
    .acceleration = 0.75,
    .topSpeed = 10,
    .drag = 0.5,
    .bands = {120, 220, 400},
    .idleSample = 0,
    .tapHistory = std::vector<double>(10, 1.0),
    .farImages = 16,
    .nearImages = 24,
    .trackPairs = 48,
    .signs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 150, 200, 250, 300, 350, 400},
    .endLineX = 19200,
    .banners = 192,
    .scrollLimit = 19200,
    .finishThreshold = -19000,
    .handOff = {.discipline = 3},
    .howTo = {"400m", "tap both screen halfs as fast as possible but watch your stamina!", "400m_help.png", 18, 86,
              kTwoHandHint},
};

// The draining speed must stay below the top speed of 10, or stamina could not drain; a start of
// 100 in steps of 0.25 makes 400 steps.
const StaminaValues kStamina = {
    .start = 100,
    .step = 0.25,
    .drainingSpeed = 9.5,
    .exhaustedFactor = 0.9,
    .barX = 280,
    .barY = 57,
};

}  // namespace

// A 400 m with full stamina.
FourhundredMeters::FourhundredMeters(shell::Game& game, std::shared_ptr<Context> context)
    : StaminaSprint(game, std::move(context), kFourhundredMeters, kStamina) {}

std::shared_ptr<shell::Scene> makeFourhundredMeters(shell::Game& game, std::shared_ptr<Context> context) {
    return std::make_shared<FourhundredMeters>(game, std::move(context));
}

}  // namespace disciplines
