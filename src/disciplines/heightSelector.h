#pragma once
// The height selector as a part its scene holds: before a jump, the bar height between a plus and a
// minus button, with OK beside them. Plus and minus act on a lifted finger and on every move over them
// (plus up to the highest height on offer, minus down to the lowest and round to the highest); OK hands
// the chosen height to the scene. In a scene being left no button does anything.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "disciplines/raceStage.h"
#include "platform/display.h"
#include "platform/types.h"

namespace shell {
class Scene;
}

namespace disciplines {

// The bar heights the selector offers before a jump, and the one it proposes (cm).
struct HeightChoice {
    double proposal = 0;
    double minimum = 0;
    double maximum = 0;
};

// Where the selector stands.
struct SelectorSettings {
    double x = 240;           // the height's backdrop, between the buttons
    double y = 160;
    double buttonStep = 40;   // plus above it, minus below it
    double okX = 320;
    double digitY = 159;
};

// The text of a height in metres with two decimals ("2.16" for 216 cm).
std::string heightText(double cm);

class HeightSelector {
public:
    // A selector of the scene whose buttons do nothing while `leaving` holds; `confirmed` hears OK.
    HeightSelector(const shell::Scene& scene, SelectorSettings settings, std::function<bool()> leaving,
                   std::function<void(double)> confirmed);

    // Makes the selector's pictures, buttons and digits while the scene is built; open() shows them.
    void build();
    // Lays the selector on top of root, offering the choice at its proposal.
    void open(const pf::GroupPtr& root, const HeightChoice& choice);

    // The height chosen so far (cm).
    double height() const { return height_; }
    const HeightChoice& choice() const { return choice_; }
    const pf::GroupPtr& group() const { return group_; }

private:
    // The shared handler of the buttons ("plus", "minus", "ok").
    bool touch(const std::string& action, const pf::TouchEvent& event);
    // Shows the chosen height in the selector's digits.
    void showHeight();

    const shell::Scene& scene_;
    SelectorSettings settings_;
    std::function<bool()> leaving_;
    std::function<void(double)> confirmed_;
    HeightChoice choice_;
    double height_ = 0;
    pf::GroupPtr group_;
    DigitRow digits_;
};

}  // namespace disciplines
