/*
 * Supplies the 100 m sprint as a table of values for the shared sprint scene, which does all the
 * work; nothing here overrides its behaviour.
 */
#include "disciplines/hundredMeters.h"

#include "disciplines/sprintScene.h"

namespace disciplines {

namespace {

// The track lengths follow from the distance at 48 pixels per metre: 100 m gives 4800 for endLineX
// and scrollLimit, and finishThreshold lies 200 pixels short of that.
const DisciplineValues kHundredMeters = {
    .sceneName = "hundredMeters",
    .distance = 100,
    .acceleration = 0.76,
    .topSpeed = 12.5,
    .drag = 0.5,
    .bands = {100, 200, 400},
    .idleSample = 0,
    .tapHistory = std::vector<double>(10, 1.0),
    .farImages = 4,
    .nearImages = 6,
    .trackPairs = 12,
    .signs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
    .endLineX = 4800,
    .banners = 48,
    .scrollLimit = 4800,
    .finishThreshold = -4600,
    .handOff = {.discipline = 1, .sound = "silver"},
    .howTo = {"100m Sprint", "tap both screen halfs as fast as possible!", "100m_help.png", 18, 86, kTwoHandHint},
};

}  // namespace

std::shared_ptr<shell::Scene> makeHundredMeters(shell::Game& game, std::shared_ptr<Context> context) {
    return std::make_shared<SprintScene>(game, std::move(context), kHundredMeters);
}

}  // namespace disciplines
