#pragma once
// An athlete: one animated sprite in a group, switched in place between registry animations.

#include <memory>
#include <string>

#include "platform/display.h"
#include "shell/animationRecords.h"

namespace shell {

class Game;

class CharSprite {
public:
    // The sprites will live in group; the resolution suffix is decided now from scaleFactor.
    CharSprite(Game& game, pf::GroupPtr group);

    // Replaces the sprite by the athlete registry's animation for key, placed at (x, y). A key without a
    // record, or a record whose sheet is missing, changes nothing and logs one line.
    void changeAnimation(const std::string& key, double x, double y);
    // Announces to the platform, while a scene is built, the sheet of the athlete animation for key that
    // the scene will switch to only in play, so that it loads with the scene's pictures; nothing for a key
    // without a record.
    void holdAnimation(const std::string& key) const;
    // Replaces the sprite by one of any record; false (nothing changed) when the sprite cannot be built.
    bool getAnimation(const AnimationRecord& record);
    void play();
    void pause();
    void setFrame(int n);
    // The current record's sheet name ("ready_set_anim (01-Day)"), empty before the first change.
    const std::string& getName() const { return name; }

    std::string suffix;
    pf::SpritePtr sprite;
    pf::GroupPtr group;
    std::string name;
    // Runner fields the scenes keep here.
    double rspeed = 0;
    double lspeed = 0;
    double speed = 0;
    double yspeed = 0;

private:
    // Replaces the current sprite by a new one of the record, scaled to the resolution, on top of the group.
    void show(pf::SpritePtr made, const AnimationRecord& record);

    Game& game_;
};

}  // namespace shell
