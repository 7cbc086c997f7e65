#pragma once
// Device services in a window: alerts as SDL message boxes, links opened by the desktop, exit on request.
// Every call is recorded by the base class as well.

#include <string>
#include <vector>

#include <SDL.h>

#include "platform/services.h"

namespace pf {

// Whether windows under a video driver are seen by anyone: not under "offscreen", "dummy" or "evdev" (null:
// no driver started, taken as one that shows them).
bool showsWindows(const char* videoDriver);

class SdlDevice : public Device {
public:
    SdlDevice() { platformName_ = "Linux"; }

    // The window message boxes belong to (none: boxes of their own).
    void setWindow(SDL_Window* window) { window_ = window; }

    // Shows a message box; the alert is answered with the button chosen at the start of the next frame,
    // as a native alert answers later. Where no box can be shown (no display) the alert stays open as the
    // base class keeps it.
    void showAlert(Alert alert) override;
    // Answers the alerts whose boxes were closed (the backend calls it before each frame).
    void deliverAnswers();
    // Opens the address with "xdg-open", without a shell and without waiting for it.
    void openURL(const std::string& url) override;

    // Whether message boxes are shown under a video driver (null: SDL's video not started). Under the
    // "offscreen" and "dummy" drivers nobody sees the window, so no box may wait for a click.
    static bool showsBoxesUnder(const char* videoDriver);

private:
    // Shows the box and waits; false when no box could be shown. `button` is 1-based.
    bool runMessageBox(const Alert& alert, int& button);

    SDL_Window* window_ = nullptr;
    bool boxesFailed_ = false;
    std::vector<int> answers_;
};

}  // namespace pf
