#include "shell/transitionManager.h"

#include <algorithm>
#include <utility>

namespace shell {

// Stops the platform timer for good, marks the handle removed, drops its callback and leaves the list.
void TimerHandle::cancel() {
    if (platform_ && t != 0) platform_->cancelTimer(t);
    shouldRemove = true;
    callback = nullptr;
    if (TransitionManager* registry = std::exchange(registry_, nullptr)) registry->unlist(this);
}

// Stops the tween where it is; a finished or cancelled one is left alone. Either way its completion is let
// go, so that a handle kept listed keeps nothing of its scene alive.
void TransitionHandle::cancel() {
    if (!shouldRemove && platform_ && t != 0) platform_->cancelTween(t);
    shouldRemove = true;
    params.onComplete = nullptr;
}

// Handles kept elsewhere no longer point at the registry.
TransitionManager::~TransitionManager() {
    for (const auto& timer : timers_.items()) timer->registry_ = nullptr;
}

// Takes a timer handle off the timer list.
void TransitionManager::unlist(const TimerHandle* handle) {
    const TimerPtr* listed = timers_.find(handle->key_);
    if (listed && listed->get() == handle) timers_.take(handle->key_);
}

// Makes a listed timer that calls back every duration ms, count times (0 endlessly).
TimerPtr TransitionManager::newTimer(double duration, std::function<void(const TimerEvent&)> callback,
                                     int count, const std::string& name, std::any userData) {
    auto handle = std::make_shared<TimerHandle>();
    handle->duration = duration;
    handle->callback = std::move(callback);
    handle->count = count;
    handle->isInfinite = count == 0;
    handle->name = name;
    handle->userData = std::move(userData);
    handle->platform_ = &platform_;
    handle->registry_ = this;
    handle->key_ = ++lastTimerKey_;
    std::weak_ptr<TimerHandle> weak = handle;
    handle->t = platform_.addTimer(
        duration,
        [weak](const pf::TimerEvent& event) {
            TimerPtr self = weak.lock();
            if (!self) return;
            if (!self->callback) {
                self->cancel();
                return;
            }
            // A copy, since the callback may cancel its own handle.
            auto callback = self->callback;
            callback(TimerEvent{event, self->name, self->userData});
            if (!self->isInfinite && ++self->counter >= self->count) self->cancel();
        },
        count);
    timers_.add(handle->key_, handle);
    return handle;
}

// Makes a listed tween of target towards the given properties; its completion runs onComplete first.
TransitionPtr TransitionManager::newTransition(const pf::DisplayPtr& target, const TransitionParams& params,
                                               const std::string& name) {
    auto handle = std::make_shared<TransitionHandle>();
    handle->params = params;
    handle->name = name;
    handle->platform_ = &platform_;
    pf::TweenTarget to;
    to.time = params.time;
    to.alpha = params.alpha;
    to.x = params.x;
    to.y = params.y;
    std::weak_ptr<TransitionHandle> weak = handle;
    handle->t = platform_.addTween(target, to, [weak] {
        TransitionPtr self = weak.lock();
        if (!self) return;
        // A copy, since the completion may empty the registry or rebuild the scene.
        auto onComplete = self->params.onComplete;
        if (onComplete) onComplete();
        self->cancel();
    });
    transitions_.push_back(handle);
    return handle;
}

// Cancels every listed timer, newest first, and empties the list.
void TransitionManager::cancelAllTimers() {
    std::vector<TimerPtr> listed = timers_.takeAll();
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) (*it)->cancel();
}

// Cancels every listed transition, newest first, and empties the list.
void TransitionManager::cancelAllTransitions() {
    std::vector<TransitionPtr> listed;
    listed.swap(transitions_);
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) (*it)->cancel();
}

}  // namespace shell
