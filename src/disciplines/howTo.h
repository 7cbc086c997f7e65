#pragma once
// The how-to overlay of a race scene: the instruction screen with the discipline's title, text, help
// image and the hint of where to tap, laid over everything until a finger lifts.

#include <string>
#include <vector>

#include "platform/display.h"

namespace shell {
class Game;
}

namespace disciplines {

// One piece of the how-to overlay's hint of where to tap.
struct HintItem {
    enum class Kind { Zone, Glow, Finger };
    Kind kind;
    double x;
    double y;
    bool mirrored = false;
};

// The how-to overlay of a discipline.
struct HowTo {
    std::string title;
    std::string text;
    std::string help;  // the help image, 240 by 160
    double textSize = 18;
    double textY = 86;
    std::vector<HintItem> hint;
};

// The two-hand hint of the sprints: two tap zones, two glows, two fingers. Defined here, so that the
// discipline tables that copy it are made after it.
inline const std::vector<HintItem> kTwoHandHint = {
    {HintItem::Kind::Zone, 165, 210},   {HintItem::Kind::Zone, 315, 210},
    {HintItem::Kind::Glow, 160, 220},   {HintItem::Kind::Glow, 320, 200},
    {HintItem::Kind::Finger, 150, 270}, {HintItem::Kind::Finger, 330, 260, true},
};
// The one-finger hint of the rhythm scenes: a glow and a finger.
inline const std::vector<HintItem> kOneFingerHint = {
    {HintItem::Kind::Glow, 280, 200},
    {HintItem::Kind::Finger, 260, 260},
};

// A new group holding the instruction screen of a discipline, bottom to top: the screen, the title, the
// text, the help image and the hint's pieces.
pf::GroupPtr makeHowTo(shell::Game& game, const HowTo& howTo);

}  // namespace disciplines
