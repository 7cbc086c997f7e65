/*
 * Each follow() moves either the runner or the world by the runner's speed, so the pace along the
 * track stays the same.
 */
#include "disciplines/camera.h"

#include "shell/charSprite.h"

namespace disciplines {

void Camera::view(pf::GroupPtr track, pf::GroupPtr parallax) {
    track_ = std::move(track);
    parallax_ = std::move(parallax);
}

void Camera::follow(shell::CharSprite& runner) {
    auto& sprite = runner.sprite;
    if (!sprite) return;
    // The limit is tested before the step, so the last scroll may pass it: with limit 2880, x at
    // -2879 and speed 5, the track ends at -2884.
    if (sprite->x > settings_.followX && track_->x > -settings_.scrollLimit) {
        scrollBy(runner.speed);
    } else {
        sprite->x += runner.speed;
    }
}

void Camera::scrollBy(double points) {
    track_->x -= points;
    parallax_->x -= points / 4;
    if (scrolled_) scrolled_(points);
}

}  // namespace disciplines
