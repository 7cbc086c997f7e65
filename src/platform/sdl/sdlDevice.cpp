#include "platform/sdl/sdlDevice.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace pf {

void SdlDevice::showAlert(Alert alert) {
    int button = 0;
    bool shown = !boxesFailed_ && runMessageBox(alert, button);
    Device::showAlert(std::move(alert));
    if (shown) answers_.push_back(button);
}

void SdlDevice::deliverAnswers() {
    std::vector<int> answers;
    answers.swap(answers_);
    for (int button : answers) answerAlert(button);
}

bool showsWindows(const char* videoDriver) {
    if (!videoDriver) return true;
    for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
        if (std::strcmp(videoDriver, invisible) == 0) return false;
    }
    return true;
}

bool SdlDevice::showsBoxesUnder(const char* videoDriver) { return showsWindows(videoDriver); }

bool SdlDevice::runMessageBox(const Alert& alert, int& button) {
    // Runs the message box; closing it without a button counts as the last button (the escape default).
    // Under an invisible video driver (the running one, else the one asked for) no box is tried.
    int count = static_cast<int>(alert.buttons.size());
    if (count == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!showsBoxesUnder(driver)) {
        boxesFailed_ = true;
        return false;
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int i = 0; i < count; ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == count - 1) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back(SDL_MessageBoxButtonData{flags, i + 1, alert.buttons[static_cast<std::size_t>(i)].c_str()});
    }
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = window_;
    data.title = alert.title.c_str();
    data.message = alert.message.c_str();
    data.numbuttons = count;
    data.buttons = buttons.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        boxesFailed_ = true;
        return false;
    }
    button = (chosen >= 1 && chosen <= count) ? chosen : count;
    return true;
}

void SdlDevice::openURL(const std::string& url) {
    // Records the link, then hands it to "xdg-open" as one argument in a grandchild process that nobody
    // waits for; the child in between ends at once and is reaped here, so no zombie is left.
    Device::openURL(url);
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace pf
