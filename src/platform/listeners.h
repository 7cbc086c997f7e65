#pragma once
// An ordered list of listeners that is safe to change while it is being dispatched: a dispatch calls the
// listeners that were there when it began, and a listener removed meanwhile is marked inactive so it is
// skipped at once. It is taken out of the list when the last dispatch running over the list ends.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace pf {

using ListenerId = std::uint64_t;

template <class Fn>
class ListenerList {
public:
    struct Entry {
        ListenerId id = 0;
        Fn fn;
        bool active = true;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    // Appends a listener and returns its id (never 0).
    ListenerId add(Fn fn) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++lastId_;
        entry->fn = std::move(fn);
        entries_.push_back(std::move(entry));
        ++live_;
        return lastId_;
    }

    // Takes a listener out; a dispatch that still holds it skips it from now on. The listener itself
    // is let go only once the list is consistent again, so its destructor may use the list.
    bool remove(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id != id || !(*it)->active) continue;
            const EntryPtr keepAlive = *it;
            keepAlive->active = false;
            --live_;
            if (dispatching_ > 0) {
                hasDead_ = true;
            } else {
                entries_.erase(it);
            }
            return true;
        }
        return false;
    }

    // Takes every listener out; they are let go after the list is empty.
    void clear() {
        for (auto& entry : entries_) entry->active = false;
        live_ = 0;
        if (dispatching_ > 0) {
            hasDead_ = true;
            return;
        }
        std::vector<EntryPtr> old;
        old.swap(entries_);
    }

    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }

    // Calls `call(fn)` for every listener that was there when the dispatch began and is still active, in
    // order, until one call returns true; returns whether one did.
    template <class Call>
    bool dispatch(Call&& call) {
        const Dispatching scope(*this);
        const std::size_t end = entries_.size();
        for (std::size_t i = 0; i < end; ++i) {
            const EntryPtr entry = entries_[i];
            if (entry->active && call(entry->fn)) return true;
        }
        return false;
    }

    // Hands every active listener as it stands now to `visit`, for a dispatch that fixes its listeners
    // before it begins.
    template <class Visit>
    void forEachActive(Visit&& visit) const {
        for (const auto& entry : entries_) {
            if (entry->active) visit(entry);
        }
    }

private:
    // Marks a dispatch running for as long as it lasts, even if a listener throws; the last one to end
    // takes out what was removed meanwhile.
    class Dispatching {
    public:
        explicit Dispatching(ListenerList& list) : list_(list) { ++list_.dispatching_; }
        ~Dispatching() {
            if (--list_.dispatching_ == 0 && list_.hasDead_) list_.takeOutRemoved();
        }
        Dispatching(const Dispatching&) = delete;
        Dispatching& operator=(const Dispatching&) = delete;

    private:
        ListenerList& list_;
    };

    // Takes the inactive entries out; they are let go once the list is consistent again.
    void takeOutRemoved() {
        hasDead_ = false;
        std::vector<EntryPtr> removed;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i]->active) {
                removed.push_back(std::move(entries_[i]));
            } else if (kept != i) {
                entries_[kept++] = std::move(entries_[i]);
            } else {
                ++kept;
            }
        }
        entries_.resize(kept);
    }

    std::vector<EntryPtr> entries_;
    std::size_t live_ = 0;
    int dispatching_ = 0;
    bool hasDead_ = false;
    ListenerId lastId_ = 0;
};

}  // namespace pf
