/*
 * Supplies the 200 m as a table of values for the shared sprint scene, with no rules of its own.
 */
#include "disciplines/twohundredMeters.h"

#include "disciplines/sprintScene.h"

namespace disciplines {

namespace {

// The history starts with ten samples of 1.0, whose weighted mean is 1, so the tap power opens at
// full and falls with slower taps or idle ticks. The end line at 9600 makes 48 points per metre.
const DisciplineValues kTwohundredMeters = {
    .sceneName = "twohundredMeters",
    .distance = 200,
    .acceleration = 0.75,
    .topSpeed = 11.4,
    .drag = 0.5,
    .bands = {100, 200, 400},
    .idleSample = 0,
    .tapHistory = std::vector<double>(10, 1.0),
    .farImages = 8,
    .nearImages = 12,
    .trackPairs = 24,
    .signs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 150, 200},
    .endLineX = 9600,
    .banners = 96,
    .scrollLimit = 9600,
    .finishThreshold = -9400,
    .handOff = {.discipline = 2},
    .howTo = {"200m Sprint", "tap both screen halfs as fast as possible!", "200m_help.png", 18, 86, kTwoHandHint},
};

}  // namespace

std::shared_ptr<shell::Scene> makeTwohundredMeters(shell::Game& game, std::shared_ptr<Context> context) {
    return std::make_shared<SprintScene>(game, std::move(context), kTwohundredMeters);
}

}  // namespace disciplines
