// The Platform context: clock, frame phases, and the parts and services it owns.

#include "platform/platform.h"

#include <utility>

#include "platform/eventBus.h"
#include "platform/input.h"
#include "platform/net.h"
#include "platform/scratchScope.h"

namespace pf {

namespace {

// Sprite events of one step, sprites on the stage and listeners of each kind that the platform keeps room for
// from the start.
constexpr std::size_t kSpriteEventsKept = 8;
constexpr std::size_t kSpritesKept = 256;
constexpr std::size_t kListenersKept = 64;

}  // namespace

struct Platform::Impl {
    // Keeps room for what a frame lists and for the listeners a scene adds as it plays.
    Impl(const PlatformConfig& config) : dataFiles(config.dataDirs, config.artworkDirs) {
        spriteEvents.reserve(kSpriteEventsKept);
        spriteScratch.reserve(kSpritesKept);
        ListenerList<Sprite::SpriteListener>::keepRoomFor(kListenersKept);
        ListenerList<FrameListener>::keepRoomFor(kListenersKept);
        ListenerList<DisplayObject::TouchListener>::keepRoomFor(kListenersKept);
    }

    // Serial under which something made now counts as made in the running frame.
    std::uint64_t creationSerial() const { return inFrame ? serial : 0; }

    // Lets go of every callback while the platform can still answer calls from their destructors.
    void dropCallbacks() {
        const Scheduler::Released released = scheduler.release();
        enterFrame.clear();
        input.clearRuntimeListeners();
        system.clear();
        keys.clear();
        bus.clear();
    }

    std::uint64_t serial = 0;
    bool inFrame = false;
    DataFiles dataFiles;
    Scheduler scheduler;
    Input input;
    EventBus bus;
    ListenerList<FrameListener> enterFrame;
    ListenerList<std::function<void(const SystemEvent&)>> system;
    ListenerList<std::function<bool(const KeyEvent&)>> keys;

    // Kept from frame to frame, so that a frame needs no new memory.
    std::vector<SpritePtr> spriteScratch;
    std::vector<SpriteEvent> spriteEvents;
};

namespace {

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

Platform::Platform(PlatformConfig config, std::unique_ptr<Audio> audio, std::unique_ptr<Device> device)
    : config_(std::move(config)),
      audio_(audio ? std::move(audio) : std::make_unique<SilentAudio>()),
      device_(device ? std::move(device) : std::make_unique<Device>()),
      storage_(config_.documents, log_, config_.backgroundWrites),
      random_(config_.seed),
      net_(std::make_unique<Net>(log_)),
      stage_(Group::create()),
      textMeasure_(estimatingTextMeasure()),
      impl_(std::make_unique<Impl>(config_)) {
    device_->setLog(&log_);
    device_->platformName_ = config_.platformName;
    gameServices_.setLog(&log_);
    gameServices_.keepIn(storage_);
    analytics_.setLog(&log_);
    social_.setLog(&log_);
}

Platform::~Platform() {
    stage_->removeSelf();
    impl_->dropCallbacks();
}

std::filesystem::path Platform::dataPath(const std::string& relative) const {
    return impl_->dataFiles.dataPath(relative);
}

std::filesystem::path Platform::assetPath(const std::string& file) const { return impl_->dataFiles.assetPath(file); }

GroupPtr Platform::newGroup() {
    GroupPtr group = Group::create();
    sceneHold_.note(group);
    return group;
}

std::shared_ptr<Image> Platform::newImage(const std::string& file, double width, double height) {
    std::shared_ptr<Image> image = Image::create(file, width, height);
    sceneHold_.note(image);
    return image;
}

std::shared_ptr<Rect> Platform::newRect(double width, double height) {
    std::shared_ptr<Rect> rect = Rect::create(width, height);
    sceneHold_.note(rect);
    return rect;
}

std::shared_ptr<Text> Platform::newText(const std::string& text, const std::string& font, double size,
                                        double wrapWidth) {
    return Text::create(text, font, size, wrapWidth, textMeasure_);
}

std::shared_ptr<ImageSheet> Platform::newImageSheet(const std::string& file, std::vector<Frame> frames) {
    auto sheet = std::make_shared<ImageSheet>();
    sheet->file = file;
    sheet->frames = std::move(frames);
    return sheet;
}

SpritePtr Platform::newSprite(std::shared_ptr<const ImageSheet> sheet, Sequence sequence) {
    SpritePtr sprite = Sprite::create(std::move(sheet), std::move(sequence));
    sceneHold_.note(sprite);
    return sprite;
}

ListenerId Platform::addTimer(double delayMs, TimerListener onTick, int iterations) {
    return impl_->scheduler.addTimer(delayMs, std::move(onTick), iterations, now_, impl_->creationSerial());
}

void Platform::cancelTimer(ListenerId id) { impl_->scheduler.cancelTimer(id); }

bool Platform::timerActive(ListenerId id) const { return impl_->scheduler.timerActive(id); }

ListenerId Platform::addTween(const DisplayPtr& target, const TweenTarget& to, TweenCompletion onComplete) {
    return impl_->scheduler.addTween(target, to, std::move(onComplete), now_, impl_->creationSerial());
}

void Platform::cancelTween(ListenerId id) { impl_->scheduler.cancelTween(id); }

bool Platform::tweenActive(ListenerId id) const { return impl_->scheduler.tweenActive(id); }

ListenerId Platform::addEnterFrameListener(FrameListener listener) {
    return impl_->enterFrame.add(std::move(listener));
}

void Platform::removeEnterFrameListener(ListenerId id) { impl_->enterFrame.remove(id); }

ListenerId Platform::addRuntimeTouchListener(DisplayObject::TouchListener listener) {
    return impl_->input.addRuntimeListener(std::move(listener));
}

ListenerId Platform::addSystemListener(std::function<void(const SystemEvent&)> listener) {
    return impl_->system.add(std::move(listener));
}

void Platform::removeSystemListener(ListenerId id) { impl_->system.remove(id); }

ListenerId Platform::addKeyListener(std::function<bool(const KeyEvent&)> listener) {
    return impl_->keys.add(std::move(listener));
}

void Platform::removeKeyListener(ListenerId id) { impl_->keys.remove(id); }

ListenerId Platform::addRuntimeListener(const std::string& name,
                                        std::function<void(const nlohmann::json&)> listener) {
    return impl_->bus.add(name, std::move(listener));
}

void Platform::removeRuntimeListener(ListenerId id) { impl_->bus.remove(id); }

void Platform::dispatchRuntimeEvent(const std::string& name, const nlohmann::json& event) {
    impl_->bus.dispatch(name, event);
}

void Platform::queueTouch(const TouchEvent& touch) { impl_->input.queue(touch); }

void Platform::dispatchSystemEvent(const SystemEvent& event) {
    impl_->system.dispatch([&event](std::function<void(const SystemEvent&)>& listener) {
        listener(event);
        return false;
    });
}

bool Platform::dispatchKeyEvent(const KeyEvent& event) {
    return impl_->keys.dispatch([&event](std::function<bool(const KeyEvent&)>& listener) { return listener(event); });
}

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
    impl.input.deliverQueued(*stage_);
    gameServices_.deliverAnswers();

    // 2. Due timers, in creation order, at most one tick each.
    impl.scheduler.runTimers(now_, impl.serial);

    // 3. Tween steps and completions.
    impl.scheduler.runTweens(now_, impl.serial);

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
    impl.enterFrame.dispatch([&frameEvent](FrameListener& listener) {
        listener(frameEvent);
        return false;
    });
}

}  // namespace pf
