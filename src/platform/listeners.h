#pragma once
// An ordered list of listeners that is safe to change while it is being dispatched: dispatch walks a
// snapshot, and a listener removed meanwhile is marked inactive so it is skipped at once.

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

    // Appends a listener and returns its id (never 0).
    ListenerId add(Fn fn) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++lastId_;
        entry->fn = std::move(fn);
        entries_.push_back(entry);
        return entry->id;
    }

    // Takes a listener out; a snapshot that still holds it skips it from now on. The listener itself
    // is let go only once the list is consistent again, so its destructor may use the list.
    bool remove(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                const EntryPtr keepAlive = *it;
                keepAlive->active = false;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    // Takes every listener out; they are let go after the list is empty.
    void clear() {
        std::vector<EntryPtr> old;
        old.swap(entries_);
        for (auto& entry : old) entry->active = false;
    }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // The listeners as they stand now, for a dispatch that may change the list.
    std::vector<EntryPtr> snapshot() const { return entries_; }

private:
    std::vector<EntryPtr> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace pf
