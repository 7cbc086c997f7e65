#include "disciplines/fourhundredMeters.h"

namespace disciplines {

namespace {

const DisciplineValues kFourhundredMeters = {
    .sceneName = "fourhundredMeters",
    .discipline = 3,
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
    .finishSound = "",
    .howTo = {"400m", "tap both screen halfs as fast as possible but watch your stamina!", "400m_help.png", 18, 86,
              kTwoHandHint},
};

struct StaminaValues {
    double start = 100;
    double step = 0.25;         // per draining frame
    double drainingSpeed = 9.5;  // m/s shown, strictly above
    double exhaustedFactor = 0.9;
    double barX = 280;
    double barY = 57;
};

const StaminaValues kStamina;

}  // namespace

// A 400 m with full stamina.
FourhundredMeters::FourhundredMeters(shell::Game& game, std::shared_ptr<Context> context)
    : SprintScene(game, std::move(context), kFourhundredMeters), stamina_(kStamina.start) {}

// The stamina bar between the race clock and the red light, its mask showing the whole bar.
void FourhundredMeters::addInterface() {
    place(root(), "stamina_back", kStamina.barX, kStamina.barY);
    staminaBar_ = place(root(), "stamina_bar", kStamina.barX, kStamina.barY);
    if (staminaBar_) {
        staminaBar_->mask = pf::Mask{"stamina_mask.png", 0, 0, maskScale(), maskScale()};
        barStep_ = staminaBar_->width() * kStamina.step / kStamina.start;
    }
    staminaFront = place(root(), "stamina_front", kStamina.barX, kStamina.barY);
}

// Drains stamina above the draining speed; an empty runner covers less ground.
void FourhundredMeters::afterSpeedometer(double pixels, double shown) {
    if (shown > kStamina.drainingSpeed && stamina_ > 0) {
        stamina_ -= kStamina.step;
        if (staminaBar_ && staminaBar_->mask) staminaBar_->mask->x -= barStep_;
    }
    if (stamina_ <= 0) runnerSprite().speed = kStamina.exhaustedFactor * pixels;
}

// A fresh 400 m scene; making it configures the shared speed model.
std::shared_ptr<shell::Scene> makeFourhundredMeters(shell::Game& game, std::shared_ptr<Context> context) {
    return std::make_shared<FourhundredMeters>(game, std::move(context));
}

}  // namespace disciplines
