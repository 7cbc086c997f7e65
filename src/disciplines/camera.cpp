#include "disciplines/camera.h"

#include "shell/charSprite.h"

namespace disciplines {

// The layers the camera scrolls.
void Camera::view(pf::GroupPtr track, pf::GroupPtr parallax) {
    track_ = std::move(track);
    parallax_ = std::move(parallax);
}

// The world scrolls under a runner past the follow x, up to the scroll limit; otherwise the runner moves.
void Camera::follow(shell::CharSprite& runner) {
    auto& sprite = runner.sprite;
    if (!sprite) return;
    if (sprite->x > settings_.followX && track_->x > -settings_.scrollLimit) {
        scrollBy(runner.speed);
    } else {
        sprite->x += runner.speed;
    }
}

// The track by points, the far scenery by a quarter, and what moves with them.
void Camera::scrollBy(double points) {
    track_->x -= points;
    parallax_->x -= points / 4;
    if (scrolled_) scrolled_(points);
}

}  // namespace disciplines
