#include "shell/transitionManager.h"

#include <algorithm>
#include <utility>

namespace shell {

void TimerHandle::cancel() {
    if (platform_ && t != 0) platform_->cancelTimer(t);
    shouldRemove = true;
    if (!ticking_) callback = nullptr;
    if (TransitionManager* registry = std::exchange(registry_, nullptr)) registry->unlist(this);
}

void TimerHandle::tick(const pf::TimerEvent& event) {
    // Kept alive through its callback, which may let go of the last handle elsewhere.
    const TimerPtr self = shared_from_this();
    if (!callback) {
        cancel();
        return;
    }
    {
        // The callback stays while it runs, even if it cancels its own handle (or throws).
        struct Running {
            TimerHandle& handle;
            // Marks the callback running.
            explicit Running(TimerHandle& h) : handle(h) { handle.ticking_ = true; }
            // Marks it done and lets it go if its handle was cancelled meanwhile.
            ~Running() {
                handle.ticking_ = false;
                if (handle.shouldRemove) handle.callback = nullptr;
            }
        } running(*this);
        callback(TimerEvent{event, *nameText_, userData});
    }
    if (!isInfinite && ++counter >= count) cancel();
}

void TransitionHandle::setName(std::string_view name) {
    if (name.size() <= shortName_.size()) {
        std::copy(name.begin(), name.end(), shortName_.begin());
        this->name = std::string_view(shortName_.data(), name.size());
    } else {
        longName_ = name;
        this->name = longName_;
    }
}

void TransitionHandle::cancel() {
    if (!shouldRemove && platform_ && t != 0) platform_->cancelTween(t);
    shouldRemove = true;
    params.onComplete = nullptr;
}

namespace {

// Timer and transition handles a registry keeps memory and listed room for from the start: the transitions
// include the ended ones it keeps listed.
constexpr std::size_t kTimersKept = 32;
constexpr std::size_t kTransitionsKept = 2 * kKeptEndedTransitions + 64;

}  // namespace

TransitionManager::TransitionManager(pf::Platform& platform)
    : platform_(platform),
      names_(std::make_shared<TimerNames>()),
      handleBlocks_(std::make_shared<pf::BlockRecycler>()),
      transitionBlocks_(std::make_shared<pf::BlockRecycler>()) {
    pf::warmUp<TimerHandle>(handleBlocks_, kTimersKept);
    pf::warmUp<TransitionHandle>(transitionBlocks_, kTransitionsKept);
    timers_.reserve(2 * kTimersKept);
    spareTimers_.reserve(2 * kTimersKept);
    transitions_.reserve(kTransitionsKept);
    spareTransitions_.reserve(kTransitionsKept);
}

TransitionManager::~TransitionManager() {
    for (const auto& timer : timers_.items()) {
        timer->registry_ = nullptr;
        if (timer->t != 0) platform_.cancelTimer(timer->t);
    }
}

void TransitionManager::unlist(const TimerHandle* handle) {
    const TimerPtr* listed = timers_.find(handle->key_);
    if (listed && listed->get() == handle) timers_.take(handle->key_);
}

TimerPtr TransitionManager::newTimer(double duration, TimerCallback callback, int count, std::string_view name,
                                     std::any userData) {
    auto handle = std::allocate_shared<TimerHandle>(pf::RecyclingAllocator<TimerHandle>(handleBlocks_));
    auto kept = names_->find(name);
    if (kept == names_->end()) kept = names_->emplace(name).first;
    handle->duration = duration;
    handle->callback = std::move(callback);
    handle->count = count;
    handle->isInfinite = count == 0;
    handle->name = *kept;
    handle->nameText_ = &*kept;
    handle->names_ = names_;
    handle->userData = std::move(userData);
    handle->platform_ = &platform_;
    handle->registry_ = this;
    handle->key_ = ++lastTimerKey_;
    // The platform timer lives no longer than the handle is listed here, so its plain pointer stays valid.
    TimerHandle* ticked = handle.get();
    handle->t = platform_.addTimer(duration, [ticked](const pf::TimerEvent& event) { ticked->tick(event); }, count);
    timers_.add(handle->key_, handle);
    return handle;
}

void TransitionManager::keepName(std::string_view name) {
    if (names_->find(name) == names_->end()) names_->emplace(name);
}

TransitionPtr TransitionManager::newTransition(const pf::DisplayPtr& target, TransitionParams params,
                                               std::string_view name) {
    auto handle = std::allocate_shared<TransitionHandle>(pf::RecyclingAllocator<TransitionHandle>(transitionBlocks_));
    handle->params = std::move(params);
    handle->setName(name);
    handle->platform_ = &platform_;
    pf::TweenTarget to;
    to.time = handle->params.time;
    to.alpha = handle->params.alpha;
    to.x = handle->params.x;
    to.y = handle->params.y;
    std::weak_ptr<TransitionHandle> weak = handle;
    handle->t = platform_.addTween(target, to, [weak] {
        TransitionPtr self = weak.lock();
        if (!self) return;
        // Taken out, since the completion may empty the registry or rebuild the scene; it is let go after it
        // has run, as the handle's cancel would let it go.
        const TransitionCallback onComplete = std::move(self->params.onComplete);
        self->params.onComplete = nullptr;
        if (onComplete) onComplete();
        self->cancel();
    });
    dropOldEndedTransitions();
    transitions_.push_back(handle);
    return handle;
}

void TransitionManager::dropOldEndedTransitions() {
    if (transitions_.size() < 2 * kKeptEndedTransitions) return;
    const auto ended = static_cast<std::size_t>(std::count_if(
        transitions_.begin(), transitions_.end(), [](const TransitionPtr& h) { return h->shouldRemove; }));
    if (ended < 2 * kKeptEndedTransitions) return;
    std::size_t surplus = ended - kKeptEndedTransitions;
    // The dropped ones are let go after the list is consistent again, in the room of the spare list.
    std::vector<TransitionPtr> dropped = std::move(spareTransitions_);
    dropped.clear();
    std::size_t kept = 0;
    for (TransitionPtr& handle : transitions_) {
        if (surplus > 0 && handle->shouldRemove) {
            --surplus;
            dropped.push_back(std::move(handle));
        } else {
            transitions_[kept++] = std::move(handle);
        }
    }
    transitions_.resize(kept);
    dropped.clear();
    spareTransitions_ = std::move(dropped);
}

void TransitionManager::cancelAllTimers() {
    std::vector<TimerPtr> listed = std::move(spareTimers_);
    timers_.takeAll(listed);
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) (*it)->cancel();
    listed.clear();
    if (spareTimers_.capacity() < listed.capacity()) spareTimers_ = std::move(listed);
}

// Cancels every listed transition, newest first, and empties the list.
void TransitionManager::cancelAllTransitions() {
    std::vector<TransitionPtr> listed = std::move(spareTransitions_);
    listed.clear();
    listed.swap(transitions_);
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) (*it)->cancel();
    listed.clear();
    if (spareTransitions_.capacity() < listed.capacity()) spareTransitions_ = std::move(listed);
}

}  // namespace shell
