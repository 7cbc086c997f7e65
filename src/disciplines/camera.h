#pragma once
// The camera of a race scene as a part its scene holds: it follows a runner along the track, scrolling the
// track under it (and the far scenery at a quarter of the pace) once the runner has passed its x, up to
// the scroll limit, and tells the scene how far it scrolled, so that what stands with the track (the high
// jump's front post, the pool's foreground, the other runner) keeps in step.

#include <functional>

#include "platform/display.h"

namespace shell {
class CharSprite;
}

namespace disciplines {

// Where the camera starts to follow and how far the track scrolls.
struct CameraSettings {
    double followX = 240;    // the runner's x beyond which the world scrolls
    double scrollLimit = 0;  // the track scrolls while its x is above minus this
};

class Camera {
public:
    explicit Camera(CameraSettings settings) : settings_(settings) {}

    // The layers it scrolls: the track and the far scenery.
    void view(pf::GroupPtr track, pf::GroupPtr parallax);
    // What moves with the track, told the points of each scroll.
    void onScroll(std::function<void(double)> scrolled) { scrolled_ = std::move(scrolled); }
    // One frame: a runner past the follow x stays while the world scrolls under it by its speed, up to the
    // scroll limit; otherwise the runner moves.
    void follow(shell::CharSprite& runner);
    // Scrolls the track left by points, the far scenery by a quarter of them.
    void scrollBy(double points);
    // How far the track has scrolled left.
    double scroll() const { return -track_->x; }

    const CameraSettings& settings() const { return settings_; }
    const pf::GroupPtr& track() const { return track_; }
    const pf::GroupPtr& parallax() const { return parallax_; }

private:
    CameraSettings settings_;
    pf::GroupPtr track_;
    pf::GroupPtr parallax_;
    std::function<void(double)> scrolled_;
};

}  // namespace disciplines
