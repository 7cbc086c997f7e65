/*
 * Lets the player pick a bar height with three image buttons and passes it to the owning scene
 * through a callback. The pictures are made once by build(), which has to come before open(),
 * since opening fills the digits and inserts the finished group. From then on one touch handler
 * changes the height within the offered choice until OK takes the group away.
 */
#include "disciplines/heightSelector.h"

#include <algorithm>
#include <cstdio>

#include "disciplines/raceStage.h"
#include "shell/game.h"

namespace disciplines {

namespace {

// The selector's pictures: the height's backdrop, then minus, plus and OK.
constexpr const char* kInfoFile = "GUI - Button - High Jump - Info.png";
constexpr const char* kDownFile = "GUI - Button - High Jump - Down (1).png";
constexpr const char* kUpFile = "GUI - Button - High Jump - Up (1).png";
constexpr const char* kOkFile = "GUI - Button - High Jump - OK (1).png";

}  // namespace

// 216 gives "2.16" and 0 gives "0.00"; heights below 10 m keep the four characters the digit
// places expect.
std::string heightText(double cm) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", cm / 100);
    return buffer;
}

// Only stores its arguments. The scene is held by reference and must outlive the selector.
HeightSelector::HeightSelector(const shell::Scene& scene, SelectorSettings settings, std::function<bool()> leaving,
                               std::function<void(double)> confirmed)
    : scene_(scene), settings_(settings), leaving_(std::move(leaving)), confirmed_(std::move(confirmed)) {}

void HeightSelector::build() {
    shell::Game& game = scene_.game();
    group_ = game.platform.newGroup();
    const double x = settings_.x;
    const double y = settings_.y;
    addImage(game, group_, kInfoFile, 95, 40, x, y);
    struct Button {
        const char* file;
        double width, x, y;
        const char* instance;
    };
    // Screen y grows downwards, so plus, above the height, subtracts the step: 160 - 40 = 120.
    const Button buttons[] = {
        {kDownFile, 95, x, y + settings_.buttonStep, "minus"},
        {kUpFile, 95, x, y - settings_.buttonStep, "plus"},
        {kOkFile, 55, settings_.okX, y, "ok"},
    };
    for (const Button& button : buttons) {
        auto image = addImage(game, group_, button.file, button.width, 40, button.x, button.y);
        // The listener outlives this loop, so it takes its own copy of the action; it also holds
        // `this`, so the selector must stay at its address.
        const std::string action = button.instance;
        image->addTouchListener(scene_.guard([this, action](pf::TouchEvent& event) { return touch(action, event); }));
    }
    // Each pair is a character's index in the text and its x: digits at 0, 2 and 3, the point at
    // 1.
    digits_.build(game, heightText(0), {{0, 211}, {2, 235}, {3, 252}, {1, 223}}, settings_.digitY);
    group_->insert(digits_.group());
}

void HeightSelector::open(const pf::GroupPtr& root, const HeightChoice& choice) {
    choice_ = choice;
    height_ = choice.proposal;
    showHeight();
    root->insert(group_);
}

void HeightSelector::showHeight() { digits_.show(heightText(height_)); }

bool HeightSelector::touch(const std::string& action, const pf::TouchEvent& event) {
    // Other phases are consumed without effect. Every move counts as a press, so dragging over
    // plus or minus runs through several heights.
    if (event.phase != pf::TouchPhase::Ended && event.phase != pf::TouchPhase::Moved) return true;
    if (leaving_()) return true;
    if (action == "ok") {
        // The selector leaves the screen before the callback runs, so the scene goes on without
        // it.
        group_->removeSelf();
        confirmed_(height_);
        return true;
    }
    if (action == "plus") {
        height_ = std::min(height_ + 1, choice_.maximum);
    } else if (height_ <= choice_.minimum) {
        // With 190 to 215 on offer, minus at 190 goes to 215; when both ends are equal the height
        // stays put.
        height_ = choice_.maximum;
    } else {
        height_ -= 1;
    }
    showHeight();
    return true;
}

}  // namespace disciplines
