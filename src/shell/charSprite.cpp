/*
 * Keeps one athlete on screen by swapping its sprite whenever the animation changes. A key is
 * looked up in the game's athlete registry, the registry's shared maker supplies the sprite, and
 * show puts it in place of the old one. A new sprite is built before the old one is removed, so a
 * failure leaves the athlete as it was. The new sprite does not play until play is called.
 */
#include "shell/charSprite.h"

#include "shell/game.h"

namespace shell {

CharSprite::CharSprite(Game& game, pf::GroupPtr group)
    : suffix(resolutionSuffix(game.scaleFactor)), group(std::move(group)), game_(game) {}

void CharSprite::changeAnimation(const std::string& key, double x, double y) {
    // A game without an athlete registry is treated like an unknown key.
    const AnimationRecord* record = game_.CHAR_ANIMS ? game_.CHAR_ANIMS->getAnimation(key) : nullptr;
    if (!record) {
        game_.platform.log().line("sprites: no athlete animation \"" + key + "\"");
        return;
    }
    pf::SpritePtr made = game_.CHAR_ANIMS->sprites(game_.platform, game_.sheets, suffix).make(*record);
    if (!made) return;
    show(std::move(made), *record);
    // Position is set after show, since only then does sprite point to the new one.
    sprite->x = x;
    sprite->y = y;
}

void CharSprite::holdAnimation(const std::string& key) const {
    const AnimationRecord* record = game_.CHAR_ANIMS ? game_.CHAR_ANIMS->getAnimation(key) : nullptr;
    if (record) game_.CHAR_ANIMS->sprites(game_.platform, game_.sheets, suffix).hold(*record);
}

// Builds the parts directly instead of using the registry's maker, which keeps parts by the
// record's address, so a temporary record is fine here. No position is set; the caller places the
// sprite.
bool CharSprite::getAnimation(const AnimationRecord& record) {
    std::optional<SpriteParts> parts = buildSpriteParts(game_.platform, game_.sheets, record, suffix);
    if (!parts) return false;
    show(game_.platform.newSprite(parts->sheet, parts->sequence), record);
    return true;
}

void CharSprite::show(pf::SpritePtr made, const AnimationRecord& record) {
    name = record.name;
    if (sprite) sprite->removeSelf();
    sprite = std::move(made);
    // Large sheets have twice the pixels, so the sprite is halved and its reference point doubled:
    // an xRef of 10 becomes 20 sheet pixels, which at scale 0.5 is again 10 points.
    const double resolution = suffix.empty() ? 1 : 2;
    sprite->xScale = 1 / resolution;
    sprite->yScale = 1 / resolution;
    sprite->xReference = record.xRef * resolution;
    sprite->yReference = record.yRef * resolution;
    if (group) group->insert(sprite);
}

// Plays the current animation.
void CharSprite::play() {
    if (sprite) sprite->play();
}

// Stops the current animation where it is.
void CharSprite::pause() {
    if (sprite) sprite->pause();
}

// Shows frame n of the current animation.
void CharSprite::setFrame(int n) {
    if (sprite) sprite->setFrame(n);
}

}  // namespace shell
