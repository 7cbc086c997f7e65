// The Platform context: clock, frame phases, timers, tweens, event dispatch and the services it owns.

#include "platform/platform.h"

#include <algorithm>
#include <system_error>

#include "platform/blockRecycler.h"
#include "platform/headless/headless.h"
#include "platform/listeners.h"

namespace pf {

namespace {

// Slack for comparing frame times, which are computed in doubles.
constexpr double kTimeEpsilon = 1e-6;
constexpr const char* kTwinSuffix = " (960x640)";
// The data folder of an installed game, from the folder of its program.
constexpr const char* kInstalledDataDir = "../share/quorvella";
// The folder of the generated artwork beside the data.
constexpr const char* kArtworkFolder = "artwork";

}  // namespace

// The content area stretched over a screen of w by h pixels, each axis on its own.
ScreenMetrics ScreenMetrics::stretched(int pixelWidth, int pixelHeight) {
    ScreenMetrics m;
    m.pixelWidth = pixelWidth > 0 ? pixelWidth : 480;
    m.pixelHeight = pixelHeight > 0 ? pixelHeight : 320;
    m.xContentScale = m.contentWidth / m.pixelWidth;
    m.yContentScale = m.contentHeight / m.pixelHeight;
    m.screenOriginX = 0;
    m.screenOriginY = 0;
    return m;
}

// One scale for both axes that fits the screen's shown area into the window, the content area centred.
Affine ScreenMetrics::toWindow(double windowWidth, double windowHeight) const {
    const double screenScale = std::min(pixelWidth / contentWidth, pixelHeight / contentHeight);
    const double shownWidth = pixelWidth / screenScale;
    const double shownHeight = pixelHeight / screenScale;
    const double width = std::max(1.0, windowWidth);
    const double height = std::max(1.0, windowHeight);
    const double scale = std::min(width / shownWidth, height / shownHeight);
    return Affine{scale, 0, 0, scale, (width - contentWidth * scale) / 2, (height - contentHeight * scale) / 2};
}

namespace {

// The program's folder and its install prefix's share folder, each with `sub` when one is given, then the
// build tree's folder.
std::vector<std::filesystem::path> programFolders(const std::filesystem::path& sub,
                                                  const std::filesystem::path& buildTree) {
    std::vector<std::filesystem::path> dirs;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (const std::filesystem::path& folder :
             {program.parent_path(), (program.parent_path() / kInstalledDataDir).lexically_normal()}) {
            dirs.push_back(sub.empty() ? folder : folder / sub);
        }
    }
    dirs.push_back(buildTree);
    return dirs;
}

}  // namespace

// The program's folder, its install prefix's share folder, then the source folder it was built from.
std::vector<std::filesystem::path> defaultDataDirs() { return programFolders({}, QUORVELLA_DATA_DIR); }

// "artwork" in the program's folder and in its install prefix's share folder, then the build tree's.
std::vector<std::filesystem::path> defaultArtworkDirs() {
    return programFolders(kArtworkFolder, QUORVELLA_ARTWORK_DIR);
}

// The first folder that holds the file, else the first folder.
std::filesystem::path findDataFile(const std::vector<std::filesystem::path>& dirs,
                                   const std::filesystem::path& relative) {
    std::error_code error;
    for (const auto& dir : dirs) {
        if (std::filesystem::is_regular_file(dir / relative, error)) return dir / relative;
    }
    return dirs.empty() ? relative : dirs.front() / relative;
}

struct Platform::Impl {
    struct Timer {
        ListenerId id = 0;
        double delay = 0;
        double createdAt = 0;
        int iterations = 1;
        int ticks = 0;
        std::function<void(const TimerEvent&)> onTick;
        bool active = true;
        std::uint64_t createdIn = 0;  // serial of the frame that made it; 0 outside frames
    };
    struct Tween {
        ListenerId id = 0;
        DisplayPtr target;
        TweenTarget to;
        std::function<void()> onComplete;
        double start = 0;
        double fromX = 0, fromY = 0, fromAlpha = 0, fromXScale = 0, fromYScale = 0, fromRotation = 0;
        bool active = true;
        std::uint64_t createdIn = 0;
    };
    struct NamedListener {
        std::string name;
        std::function<void(const nlohmann::json&)> fn;
    };
    struct TouchStart {
        int id = 0;
        double x = 0;
        double y = 0;
    };
    // One touch listener of an object that hears the touch being dispatched.
    struct Hearing {
        DisplayPtr object;
        ListenerList<DisplayObject::TouchListener>::EntryPtr listener;
    };

    std::shared_ptr<BlockRecycler> timerBlocks = std::make_shared<BlockRecycler>();  // memory of the timers
    std::vector<std::shared_ptr<Timer>> timers;
    std::vector<std::shared_ptr<Tween>> tweens;
    ListenerId lastId = 0;
    std::uint64_t serial = 0;
    bool inFrame = false;

    ListenerList<std::function<void(const FrameEvent&)>> enterFrame;
    ListenerList<DisplayObject::TouchListener> runtimeTouch;
    ListenerList<std::function<void(const SystemEvent&)>> system;
    ListenerList<std::function<bool(const KeyEvent&)>> keys;
    ListenerList<NamedListener> bus;
    std::map<std::string, std::filesystem::path> dataPaths;  // found data files by relative path

    std::vector<TouchEvent> input;
    std::vector<TouchStart> touchStarts;  // of the fingers down now

    // Kept from frame to frame, so that a frame needs no new memory.
    std::vector<TouchEvent> inputScratch;
    TouchRoute touchRoute;
    std::vector<Hearing> hearingScratch;
    std::vector<ListenerList<DisplayObject::TouchListener>::EntryPtr> runtimeScratch;
    std::vector<std::shared_ptr<Timer>> timerScratch;
    std::vector<std::shared_ptr<Tween>> tweenScratch;
    std::vector<SpritePtr> spriteScratch;
    std::vector<SpriteEvent> spriteEvents;

    Impl() { spriteEvents.reserve(8); }

    // Serial under which something made now counts as made in the running frame.
    std::uint64_t creationSerial() const { return inFrame ? serial : 0; }

    // Takes a timer or tween out of its list; it is let go once the list is consistent again.
    template <class T>
    static void erase(std::vector<std::shared_ptr<T>>& list, ListenerId id) {
        const auto it = std::find_if(list.begin(), list.end(), [id](const auto& t) { return t->id == id; });
        if (it == list.end()) return;
        const std::shared_ptr<T> keepAlive = *it;
        keepAlive->active = false;
        list.erase(it);
    }

    // Lets go of every callback while the platform can still answer calls from their destructors.
    void dropCallbacks() {
        std::vector<std::shared_ptr<Timer>> oldTimers;
        std::vector<std::shared_ptr<Tween>> oldTweens;
        oldTimers.swap(timers);
        oldTweens.swap(tweens);
        enterFrame.clear();
        runtimeTouch.clear();
        system.clear();
        keys.clear();
        bus.clear();
    }
};

namespace {

// Empties a scratch list when the dispatch that filled it ends, even if a listener throws, so that it
// keeps nothing alive.
template <class List>
class ScratchScope {
public:
    explicit ScratchScope(List& list) : list_(list) {}
    ~ScratchScope() { list_.clear(); }
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;

private:
    List& list_;
};

// Marks the running frame for as long as it is processed, even if a listener throws.
class FrameScope {
public:
    explicit FrameScope(bool& inFrame) : inFrame_(inFrame) { inFrame_ = true; }
    ~FrameScope() { inFrame_ = false; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    bool& inFrame_;
};

}  // namespace

// Builds the platform with its services and an empty stage.
Platform::Platform(PlatformConfig config, std::unique_ptr<Audio> audio, std::unique_ptr<Device> device)
    : config_(std::move(config)),
      audio_(audio ? std::move(audio) : std::make_unique<HeadlessAudio>()),
      device_(device ? std::move(device) : std::make_unique<Device>()),
      storage_(config_.documents, log_),
      random_(config_.seed),
      net_(log_),
      stage_(Group::create()),
      textMeasure_(estimatingTextMeasure()),
      impl_(std::make_unique<Impl>()) {
    device_->setLog(&log_);
    device_->platformName_ = config_.platformName;
    gameServices_.setLog(&log_);
    gameServices_.keepIn(storage_);
    analytics_.setLog(&log_);
    social_.setLog(&log_);
}

// Drops the display's listeners, the timers, tweens and runtime listeners before anything else goes.
Platform::~Platform() {
    stage_->removeSelf();
    impl_->dropCallbacks();
}

// Screen pixels per logical point along the denser-scaled axis's smaller value.
double Platform::imagePixelsPerPoint() const {
    return std::min(1.0 / config_.screen.xContentScale, 1.0 / config_.screen.yContentScale);
}

// The image file to draw: " (960x640)" before ".png" on dense screens.
std::string Platform::imageFileFor(const std::string& file) const {
    const std::string png = ".png";
    if (imagePixelsPerPoint() < kImageTwinThreshold) return file;
    if (file.size() < png.size() || file.compare(file.size() - png.size(), png.size(), png) != 0) return file;
    return file.substr(0, file.size() - png.size()) + kTwinSuffix + png;
}

// The data file's path, found in the data folders on first use.
std::filesystem::path Platform::dataPath(const std::string& relative) const {
    auto known = impl_->dataPaths.find(relative);
    if (known == impl_->dataPaths.end()) {
        known = impl_->dataPaths.emplace(relative, findDataFile(config_.dataDirs, relative)).first;
    }
    return known->second;
}

// Full path of an asset file: real assets first, then the generated set.
std::filesystem::path Platform::assetPath(const std::string& file) const {
    const std::string relative = "assets/" + file;
    auto known = impl_->dataPaths.find(relative);
    if (known != impl_->dataPaths.end()) return known->second;
    std::filesystem::path found = findDataFile(config_.dataDirs, relative);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(found, ec)) {
        const std::filesystem::path generated = findDataFile(config_.artworkDirs, file);
        if (std::filesystem::is_regular_file(generated, ec)) found = generated;
    }
    return impl_->dataPaths.emplace(relative, found).first->second;
}

// Makes an empty group (not yet on the stage).
GroupPtr Platform::newGroup() { return Group::create(); }

// Makes an image of a file at a logical size.
std::shared_ptr<Image> Platform::newImage(const std::string& file, double width, double height) {
    return Image::create(file, width, height);
}

// Makes a filled rectangle.
std::shared_ptr<Rect> Platform::newRect(double width, double height) { return Rect::create(width, height); }

// Makes a text measured by the backend's measure.
std::shared_ptr<Text> Platform::newText(const std::string& text, const std::string& font, double size,
                                        double wrapWidth) {
    return Text::create(text, font, size, wrapWidth, textMeasure_);
}

// Makes an image sheet from a sheet image and its frames.
std::shared_ptr<ImageSheet> Platform::newImageSheet(const std::string& file, std::vector<Frame> frames) {
    auto sheet = std::make_shared<ImageSheet>();
    sheet->file = file;
    sheet->frames = std::move(frames);
    return sheet;
}

// Makes a sprite of a sheet and a sequence.
SpritePtr Platform::newSprite(std::shared_ptr<const ImageSheet> sheet, Sequence sequence) {
    return Sprite::create(std::move(sheet), std::move(sequence));
}

// Starts a timer counted from the current frame time.
ListenerId Platform::addTimer(double delayMs, std::function<void(const TimerEvent&)> onTick, int iterations) {
    auto timer = std::allocate_shared<Impl::Timer>(RecyclingAllocator<Impl::Timer>(impl_->timerBlocks));
    timer->id = ++impl_->lastId;
    timer->delay = std::max(delayMs, 0.0);
    timer->createdAt = now_;
    timer->iterations = std::max(iterations, 0);
    timer->onTick = std::move(onTick);
    timer->createdIn = impl_->creationSerial();
    impl_->timers.push_back(timer);
    return timer->id;
}

// Stops a timer; a tick not yet delivered never comes.
void Platform::cancelTimer(ListenerId id) { Impl::erase(impl_->timers, id); }

// Whether a timer will still tick.
bool Platform::timerActive(ListenerId id) const {
    return std::any_of(impl_->timers.begin(), impl_->timers.end(),
                       [id](const auto& t) { return t->id == id && t->active; });
}

// Starts a linear tween from the target's current values, timed from the current frame.
ListenerId Platform::addTween(const DisplayPtr& target, const TweenTarget& to, std::function<void()> onComplete) {
    auto tween = std::make_shared<Impl::Tween>();
    tween->id = ++impl_->lastId;
    tween->target = target;
    tween->to = to;
    tween->onComplete = std::move(onComplete);
    tween->start = now_;
    tween->createdIn = impl_->creationSerial();
    if (target) {
        tween->fromX = target->x;
        tween->fromY = target->y;
        tween->fromAlpha = target->alpha;
        tween->fromXScale = target->xScale;
        tween->fromYScale = target->yScale;
        tween->fromRotation = target->rotation;
    }
    impl_->tweens.push_back(tween);
    return tween->id;
}

// Stops a tween where it is; its completion never runs.
void Platform::cancelTween(ListenerId id) { Impl::erase(impl_->tweens, id); }

// Whether a tween is still running.
bool Platform::tweenActive(ListenerId id) const {
    return std::any_of(impl_->tweens.begin(), impl_->tweens.end(),
                       [id](const auto& t) { return t->id == id && t->active; });
}

// Adds a listener of every frame.
ListenerId Platform::addEnterFrameListener(std::function<void(const FrameEvent&)> listener) {
    return impl_->enterFrame.add(std::move(listener));
}

// Removes a frame listener.
void Platform::removeEnterFrameListener(ListenerId id) { impl_->enterFrame.remove(id); }

// Adds a listener of touches that no object took.
ListenerId Platform::addRuntimeTouchListener(DisplayObject::TouchListener listener) {
    return impl_->runtimeTouch.add(std::move(listener));
}

// Removes a runtime touch listener.
void Platform::removeRuntimeTouchListener(ListenerId id) { impl_->runtimeTouch.remove(id); }

// Adds a listener of application events.
ListenerId Platform::addSystemListener(std::function<void(const SystemEvent&)> listener) {
    return impl_->system.add(std::move(listener));
}

// Removes a system listener.
void Platform::removeSystemListener(ListenerId id) { impl_->system.remove(id); }

// Adds a key listener.
ListenerId Platform::addKeyListener(std::function<bool(const KeyEvent&)> listener) {
    return impl_->keys.add(std::move(listener));
}

// Removes a key listener.
void Platform::removeKeyListener(ListenerId id) { impl_->keys.remove(id); }

// Adds a listener of one name of the runtime event bus.
ListenerId Platform::addRuntimeListener(const std::string& name,
                                        std::function<void(const nlohmann::json&)> listener) {
    return impl_->bus.add(Impl::NamedListener{name, std::move(listener)});
}

// Removes a runtime event listener.
void Platform::removeRuntimeListener(ListenerId id) { impl_->bus.remove(id); }

// Delivers a named event at once to the listeners of that name.
void Platform::dispatchRuntimeEvent(const std::string& name, const nlohmann::json& event) {
    impl_->bus.dispatch([&name, &event](Impl::NamedListener& listener) {
        if (listener.name == name) listener.fn(event);
        return false;
    });
}

// Queues a touch for the next frame.
void Platform::queueTouch(const TouchEvent& touch) { impl_->input.push_back(touch); }

// Delivers an application event at once.
void Platform::dispatchSystemEvent(const SystemEvent& event) {
    impl_->system.dispatch([&event](std::function<void(const SystemEvent&)>& listener) {
        listener(event);
        return false;
    });
}

// Delivers a key event at once; stops at the first listener that handles it.
bool Platform::dispatchKeyEvent(const KeyEvent& event) {
    return impl_->keys.dispatch([&event](std::function<bool(const KeyEvent&)>& listener) { return listener(event); });
}

namespace {

// Collects the sprites of a tree, parents before children, bottom to top.
void collectSprites(const Group& group, std::vector<SpritePtr>& out) {
    for (const DisplayPtr& child : group.children()) {
        if (child->kind() == DisplayKind::Sprite) {
            out.push_back(std::static_pointer_cast<Sprite>(child));
        } else if (child->kind() == DisplayKind::Group) {
            collectSprites(static_cast<const Group&>(*child), out);
        }
    }
}

// Whether an object sits inside the tree of root.
bool insideTree(const DisplayObject& object, const Group* root) {
    for (const DisplayObject* p = &object; p; p = p->parent()) {
        if (p == root) return true;
    }
    return false;
}

}  // namespace

// Runs one frame: input, timers, tweens, sprites, frame listeners.
void Platform::runFrame(double time) {
    Impl& impl = *impl_;
    if (impl.inFrame) {
        log_.line("platform: runFrame called inside a frame; ignored");
        return;
    }
    now_ = time;
    const int frameIndex = frameCount_++;
    ++impl.serial;
    const FrameScope scope(impl.inFrame);
    audio_->update(time);

    // 1. Input queued before this frame, in arrival order, then the game services' answers.
    impl.inputScratch.clear();
    impl.inputScratch.swap(impl.input);
    for (auto& touch : impl.inputScratch) dispatchTouchEvent(touch);
    impl.inputScratch.clear();
    gameServices_.deliverAnswers();

    // 2. Due timers, in creation order, at most one tick each.
    impl.timerScratch = impl.timers;
    for (const auto& timer : impl.timerScratch) {
        if (!timer->active || timer->createdIn == impl.serial) continue;
        const double due = timer->createdAt + (timer->ticks + 1) * timer->delay;
        if (now_ + kTimeEpsilon < due) continue;
        ++timer->ticks;
        if (timer->iterations > 0 && timer->ticks >= timer->iterations) Impl::erase(impl.timers, timer->id);
        if (timer->onTick) timer->onTick(TimerEvent{timer->ticks, now_});
    }
    impl.timerScratch.clear();

    // 3. Tween steps and completions.
    impl.tweenScratch = impl.tweens;
    for (const auto& tween : impl.tweenScratch) {
        if (!tween->active || tween->createdIn == impl.serial) continue;
        const TweenTarget& to = tween->to;
        const bool done = to.time <= 0 || now_ + kTimeEpsilon >= tween->start + to.time;
        const double p = done ? 1.0 : std::clamp((now_ - tween->start) / to.time, 0.0, 1.0);
        if (DisplayObject* t = tween->target.get()) {
            const auto lerp = [p, done](double from, double target) { return done ? target : from + (target - from) * p; };
            if (to.x) t->x = lerp(tween->fromX, *to.x);
            if (to.y) t->y = lerp(tween->fromY, *to.y);
            if (to.alpha) t->alpha = lerp(tween->fromAlpha, *to.alpha);
            if (to.xScale) t->xScale = lerp(tween->fromXScale, *to.xScale);
            if (to.yScale) t->yScale = lerp(tween->fromYScale, *to.yScale);
            if (to.rotation) t->rotation = lerp(tween->fromRotation, *to.rotation);
        }
        if (done) {
            Impl::erase(impl.tweens, tween->id);
            if (tween->onComplete) tween->onComplete();
        }
    }
    impl.tweenScratch.clear();

    // 4. Sprites inside the stage tree step and report their events. Until the first event is out,
    // nothing can have changed the tree.
    {
        const ScratchScope sprites(impl.spriteScratch);
        collectSprites(*stage_, impl.spriteScratch);
        bool treeMayHaveChanged = false;
        for (const auto& sprite : impl.spriteScratch) {
            if (!sprite->isPlaying()) continue;
            if (treeMayHaveChanged && (sprite->isRemoved() || !insideTree(*sprite, stage_.get()))) continue;
            impl.spriteEvents.clear();
            sprite->step(now_, impl.spriteEvents);
            for (const auto& event : impl.spriteEvents) sprite->dispatchSprite(event);
            treeMayHaveChanged = treeMayHaveChanged || !impl.spriteEvents.empty();
        }
    }

    // 5. Frame listeners.
    const FrameEvent frameEvent{now_, frameIndex};
    impl.enterFrame.dispatch([&frameEvent](std::function<void(const FrameEvent&)>& listener) {
        listener(frameEvent);
        return false;
    });
}

// Hit-tests a touch and hands it to the objects under it, their parents and the runtime listeners.
void Platform::dispatchTouchEvent(TouchEvent& touch) {
    Impl& impl = *impl_;
    auto start = std::find_if(impl.touchStarts.begin(), impl.touchStarts.end(),
                              [&touch](const Impl::TouchStart& s) { return s.id == touch.id; });
    if (touch.phase == TouchPhase::Began) {
        if (start == impl.touchStarts.end()) start = impl.touchStarts.insert(start, Impl::TouchStart{touch.id});
        start->x = touch.x;
        start->y = touch.y;
    }
    const bool known = start != impl.touchStarts.end();
    touch.xStart = known ? start->x : touch.x;
    touch.yStart = known ? start->y : touch.y;
    if (known && (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled)) {
        impl.touchStarts.erase(start);
    }

    // Everyone who hears this touch, in order, with the listeners they have now.
    const ScratchScope hearing(impl.hearingScratch);
    const ScratchScope runtime(impl.runtimeScratch);
    impl.touchRoute.find(*stage_, touch.x, touch.y);
    for (DisplayObject* hearer : impl.touchRoute.hearers()) {
        const DisplayPtr object = hearer->shared_from_this();
        hearer->touchListeners_.forEachActive(
            [&impl, &object](const auto& listener) { impl.hearingScratch.push_back(Impl::Hearing{object, listener}); });
    }
    impl.runtimeTouch.forEachActive([&impl](const auto& listener) { impl.runtimeScratch.push_back(listener); });

    for (const auto& [object, listener] : impl.hearingScratch) {
        if (!listener->active || object->isRemoved()) continue;
        touch.target = object.get();
        if (listener->fn(touch)) return;
    }
    touch.target = nullptr;
    for (const auto& listener : impl.runtimeScratch) {
        if (listener->active && listener->fn(touch)) return;
    }
}

}  // namespace pf
