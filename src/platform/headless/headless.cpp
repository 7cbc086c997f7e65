// The headless backend: a virtual clock, touches injected at exact times, and audio that keeps records.

#include "platform/headless/headless.h"

#include <stdlib.h>

#include <algorithm>
#include <system_error>

namespace pf {

namespace {

// Slack for comparing frame times, which are computed in doubles.
constexpr double kTimeEpsilon = 1e-6;
// Makes a fresh folder for the documents of one run.
std::filesystem::path makeTemporaryFolder() {
    // mkdtemp writes the chosen name over the X characters, so it needs a string it can change. An
    // empty path tells the caller that it failed.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvella-documents-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

HeadlessBackend::HeadlessBackend(HeadlessOptions options) {
    std::filesystem::path documents = options.documents;
    if (documents.empty()) {
        tempDocuments_ = makeTemporaryFolder();
        documents = tempDocuments_;
    }
    auto audio = std::make_unique<HeadlessAudio>();
    // The plain pointer is taken before ownership moves to the platform, so audio_ is valid only
    // as long as platform_ lives.
    audio_ = audio.get();
    PlatformConfig config{documents, options.dataDirs,
                          ScreenMetrics::stretched(options.screenWidth, options.screenHeight), options.seed,
                          options.platformName, options.artworkDirs, options.backgroundWrites};
    platform_ = std::make_unique<Platform>(std::move(config), std::move(audio), std::make_unique<Device>());
    platform_->setTextMeasure(estimatingTextMeasure());
    if (!options.documents.empty()) return;
    if (tempDocuments_.empty()) platform_->log().line("headless: cannot make a temporary documents folder");
}

HeadlessBackend::~HeadlessBackend() {
    // The platform ends first, so that it no longer uses the folder when that is deleted. The
    // error_code form keeps a failed deletion from throwing out of the destructor.
    platform_.reset();
    if (!tempDocuments_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(tempDocuments_, error);
    }
}

void HeadlessBackend::frames(int n) {
    for (int i = 0; i < n; ++i) {
        const double t = frameTime(next_);
        // Touches due by this frame's time go in before the frame runs, so the frame already sees
        // them. next_ is raised before runFrame, so nextFrame() asked during a frame names the
        // following one.
        pending_.deliverDue(t, *platform_);
        ++next_;
        platform_->runFrame(t);
    }
}

void HeadlessBackend::advance(double ms) { runUntil(time() + ms); }

// On a new backend runUntil(100) runs frames 0 to 3, the last at 3 * 1000 / 30 = 100 ms. The slack
// keeps a rounding error from dropping such a frame.
void HeadlessBackend::runUntil(double timeMs) {
    while (frameTime(next_) <= timeMs + kTimeEpsilon) frames(1);
}

void HeadlessBackend::touch(double timeMs, TouchPhase phase, double x, double y, int id) {
    TouchEvent event;
    event.phase = phase;
    event.x = x;
    event.y = y;
    event.xStart = x;
    event.yStart = y;
    event.time = timeMs;
    event.id = id;
    pending_.add(event);
}

void HeadlessBackend::tap(double timeMs, double x, double y, int id, double holdMs) {
    touch(timeMs, TouchPhase::Began, x, y, id);
    // A negative hold counts as 0, so the end never comes before the beginning.
    touch(timeMs + std::max(holdMs, 0.0), TouchPhase::Ended, x, y, id);

}

bool HeadlessBackend::loadTouchScript(const std::string& text, std::string* error) {
    // Parsed into a local list, so a script with a bad line queues none of its touches.
    std::vector<ScriptedTouch> parsed;
    if (!parseTouchScript(text, parsed, error)) return false;
    pending_.add(parsed);
    return true;
}

}  // namespace pf
