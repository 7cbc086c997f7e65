/*
 * Builds the instruction overlay as one group from a discipline's HowTo values, at fixed positions
 * around a 480 by 320 screen image. It only assembles and returns the group; showing it and taking
 * it away is left to the caller.
 */
#include "disciplines/howTo.h"

#include "shell/game.h"

namespace disciplines {

pf::GroupPtr makeHowTo(shell::Game& game, const HowTo& howTo) {
    pf::Platform& platform = game.platform;
    pf::GroupPtr group = platform.newGroup();
    // Insertion order is stacking order, so the full-screen image has to go in first and the hint
    // pieces last, or it would cover them.
    auto add = [&](const pf::DisplayPtr& object, double x, double y) {
        object->x = x;
        object->y = y;
        group->insert(object);
    };
    add(platform.newImage("GUI - HowTo Screen.png", 480, 320), 240, 160);
    auto title = platform.newText(howTo.title, game.FONT, 20);
    title->color = pf::Color{99, 99, 99};
    add(title, 240, 51);
    auto text = platform.newText(howTo.text, game.FONT, howTo.textSize, 360);
    text->color = pf::Color{194, 133, 128};
    add(text, 240, howTo.textY);
    add(platform.newImage(howTo.help, 240, 160), 240, 200);
    for (const HintItem& item : howTo.hint) {
        switch (item.kind) {
            case HintItem::Kind::Zone: {
                auto zone = platform.newRect(80, 120);
                zone->fill = pf::Color{103, 218, 8};
                // Half transparent, so the help image stays visible under the tap zone.
                zone->alpha = 0.5;
                add(zone, item.x, item.y);
                break;
            }
            case HintItem::Kind::Glow:
                add(platform.newImage("GUI - ZZZ - Finger FX1.png", 70, 70), item.x, item.y);
                break;
            case HintItem::Kind::Finger: {
                auto finger = platform.newImage("GUI - ZZZ - Finger.png", 70, 130);
                // A negative x scale flips the image left to right, so one picture serves both
                // hands.
                if (item.mirrored) finger->xScale = -1;
                add(finger, item.x, item.y);
                break;
            }
        }
    }
    return group;
}

}  // namespace disciplines
