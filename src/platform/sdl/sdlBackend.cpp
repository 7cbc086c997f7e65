/*
 * Runs the game in an SDL window: it opens video, window, renderer, platform, audio and fonts in
 * that order, then turns each frame number into a time and drives input, game and drawing from it.
 * SDL events become touches, keys and system events for the platform, stamped in a clock that
 * starts when opening is done. Frame times come from the frame number and not from the clock, so
 * the clock only decides which frame runs next. Teardown needs its own order, because the later
 * objects use the earlier ones.
 */
#include "platform/sdl/sdlBackend.h"

#include <algorithm>
#include <cstdlib>

#include "platform/sdl/screenshot.h"

namespace pf {

// The elapsed time is rounded down to the frame due now, and compared with the frame that would
// follow. After frame 10, a clock at 467 ms gives 14, which is 3 past frame 11, so 11 runs; at 500
// ms it gives 15, which is 4 past, so the loop jumps to 15.
std::int64_t FramePacer::next(std::int64_t k, std::uint64_t nowMs) {
    std::int64_t present = static_cast<std::int64_t>(nowMs * 30 / 1000);
    if (present - (k + 1) > kMaxLagFrames) return present;
    return k + 1;
}

// A driver named in the environment is taken at its word, without starting video. Otherwise video
// is started briefly to see which driver SDL picks, whose name has to be read before the subsystem
// is closed again.
bool displayFound() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool shown = showsWindows(SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

std::unique_ptr<SdlBackend> SdlBackend::create(const SdlOptions& options, std::string& error) {
    // Keeps SDL from making mouse events out of touches and touches out of mouse events, which
    // would deliver one press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    // From here an early return destroys the backend, whose destructor also calls SDL_Quit; the
    // failure above has no backend yet and must call it itself.
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(1, options.width), std::max(1, options.height),
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!backend->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    backend->sdlRenderer_.reset(SDL_CreateRenderer(backend->window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
    // A renderer that cannot draw into textures is still better than none, so the second try asks
    // for no features.
    if (!backend->sdlRenderer_) backend->sdlRenderer_.reset(SDL_CreateRenderer(backend->window_.get(), -1, 0));
    if (!backend->sdlRenderer_) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    int pixelWidth = 0;
    int pixelHeight = 0;
    // Measured in pixels, which on a high-density display are more than the window's own units.
    SDL_GetRendererOutputSize(backend->sdlRenderer_.get(), &pixelWidth, &pixelHeight);

    PlatformConfig config;
    config.documents = options.documents;
    config.dataDirs = options.dataDirs;
    config.artworkDirs = options.artworkDirs;
    config.screen = ScreenMetrics::stretched(pixelWidth, pixelHeight);
    config.seed = options.seed;
    config.platformName = "Linux";
    config.backgroundWrites = options.backgroundWrites;
    auto audio = std::make_unique<SdlAudio>();
    auto device = std::make_unique<SdlDevice>();
    // The platform takes ownership of both objects below, so these plain pointers are taken before
    // the moves.
    backend->audio_ = audio.get();
    backend->device_ = device.get();
    device->setWindow(backend->window_.get());
    backend->platform_ = std::make_unique<Platform>(std::move(config), std::move(audio), std::move(device));
    Platform& platform = *backend->platform_;
    backend->audio_->attach(&platform.log(), [&platform](const std::string& f) { return platform.assetPath(f); });

    backend->fonts_ = std::make_shared<SdlFonts>([&platform](const std::string& f) { return platform.assetPath(f); });
    if (backend->fonts_->available()) {
        platform.setTextMeasure(SdlFonts::measureOf(backend->fonts_));
    } else {
        platform.log().line("sdl: no font found, texts are not drawn");
    }
    backend->fingers_.reserve(kFingersKept);
    backend->renderer_ = std::make_unique<SdlRenderer>(backend->sdlRenderer_.get(), platform, backend->fonts_);
    // Started last, so that the time spent opening does not count as lag.
    backend->startClock();
    return backend;
}

// Explicit resets are needed because members would otherwise be destroyed after the body, and so
// after SDL_Quit. The drawing code lets go of its textures before the SDL renderer goes, and that
// goes before its window.
SdlBackend::~SdlBackend() {
    renderer_.reset();
    platform_.reset();
    fonts_.reset();
    sdlRenderer_.reset();
    window_.reset();
    SDL_Quit();
}

void SdlBackend::scriptTouches(const std::vector<ScriptedTouch>& touches) { scripted_.add(touches); }

void SdlBackend::startClock() {
    clockStart_ = SDL_GetTicks64();
}

std::uint64_t SdlBackend::elapsed() const {
    return SDL_GetTicks64() - clockStart_;
}

// Input is handed over before the platform's frame runs, so a touch takes effect in the same
// frame. Frame 3 runs at 100 ms, however late it really is.
void SdlBackend::frame(std::int64_t k) {
    double frameTime = static_cast<double>(k) * 1000.0 / 30.0;
    device_->deliverAnswers();
    pumpEvents(frameTime);
    scripted_.deliverDue(frameTime, *platform_);
    platform_->runFrame(frameTime);
    if (renderer_->drawStageIfChanged()) SDL_RenderPresent(sdlRenderer_.get());
}

bool SdlBackend::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    // Draws unconditionally, since the output's content is not dependable once it has been
    // presented.
    renderer_->drawStage();
    return saveRendererPng(sdlRenderer_.get(), file, platform_->log(), error);
}

void SdlBackend::pumpEvents(double frameTime) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, frameTime);
}

void SdlBackend::handle(const SDL_Event& event, double frameTime) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) platform_->dispatchSystemEvent({"applicationResume"});
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                renderer_->redrawNext();
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            platform_->dispatchSystemEvent({"applicationResume"});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats of a held key are dropped, so one press gives one "down" and one "up".
            if (event.key.repeat == 0 && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                platform_->dispatchKeyEvent({event.type == SDL_KEYDOWN ? "down" : "up", "back"});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The mouse is a single touch with id 0: mouseDown_ lets moves and the release through
            // only after a press was queued.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            mouseDown_ = true;
            queueTouch(TouchPhase::Began, event.button.x, event.button.y, false, 0, event.button.timestamp, frameTime);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            queueTouch(TouchPhase::Moved, event.motion.x, event.motion.y, false, 0, event.motion.timestamp, frameTime);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            queueTouch(TouchPhase::Ended, event.button.x, event.button.y, false, 0, event.button.timestamp, frameTime);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A finger must be in the table to move or lift, and absent from it to go down, so
            // each touch sequence begins once.
            bool known = findFinger(event.tfinger.fingerId) != fingers_.end();
            if (event.type != SDL_FINGERDOWN && !known) break;
            if (event.type == SDL_FINGERDOWN && known) break;
            int id = fingerId(event.tfinger.fingerId, event.type != SDL_FINGERUP);
            TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                               : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
            queueTouch(phase, event.tfinger.x, event.tfinger.y, true, id, event.tfinger.timestamp, frameTime);
            break;
        }
        default:
            break;
    }
}

void SdlBackend::queueTouch(TouchPhase phase, double x, double y, bool normalized, int id, Uint32 timestamp,
                            double frameTime) {
    // Queues a touch in content points, the inverse of how the window shows them, with its time stamp in the
    // frame clock, never after the frame itself.
    int w = 1;
    int h = 1;
    // Mouse positions come in window units, not pixels, so the window's size is used here and not
    // the renderer's.
    SDL_GetWindowSize(window_.get(), &w, &h);
    if (normalized) {
        x *= w;
        y *= h;
    }
    TouchEvent touch;
    touch.phase = phase;
    platform_->screen().toWindow(w, h).inverse().apply(x, y, touch.x, touch.y);
    touch.xStart = touch.x;
    touch.yStart = touch.y;
    touch.id = id;
    // Signed, because an event may be older than the clock's start: with a start of 5000, a stamp
    // of 4990 gives -10, which becomes 0 below. A stamp of 5120 in the frame at 100 ms is cut from
    // 120 to 100.
    double since = static_cast<double>(static_cast<std::int64_t>(timestamp) - static_cast<std::int64_t>(clockStart_));
    touch.time = std::clamp(since, 0.0, std::max(0.0, frameTime));
    platform_->queueTouch(touch);
}

// With ids 1 and 2 held, lifting the first finger frees 1, and the next finger down gets 1 again
// while the other keeps 2. The id is copied out before the entry is erased.
int SdlBackend::fingerId(SDL_FingerID finger, bool pressed) {
    auto known = findFinger(finger);
    int id = 1;
    if (known != fingers_.end()) {
        id = known->second;
    } else {
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& down) { return down.second == id; })) ++id;
        known = fingers_.insert(fingers_.end(), {finger, id});
    }
    if (!pressed) fingers_.erase(known);
    return id;
}

// The iterator holds only until the table next grows or loses an entry.
std::vector<std::pair<SDL_FingerID, int>>::iterator SdlBackend::findFinger(SDL_FingerID finger) {
    return std::find_if(fingers_.begin(), fingers_.end(), [finger](const auto& down) { return down.first == finger; });
}

}  // namespace pf
