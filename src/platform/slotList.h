#pragma once
// A list kept in the order of adding whose entries come out in constant time: each entry is added under a
// key larger than any before, found by its key, and taken out by leaving a hole in its slot; the holes are
// closed when they are the larger part, so nothing is shifted for each one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

template <class T>
class SlotList {
public:
    using Ptr = std::shared_ptr<T>;

    // Keeps the slots where they are while it lives (holes are left open), so that a walk over the slots
    // by position may add and take out entries as it goes.
    class Hold {
    public:
        // Holds the slots of a list.
        explicit Hold(SlotList& list) : list_(list) { ++list_.holds_; }
        // Lets go of the slots, closing the holes if they have become many.
        ~Hold() {
            if (--list_.holds_ == 0) list_.closeHolesIfMany();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        SlotList& list_;
    };

    // Makes room for `count` slots, holes included, so that adding up to that many needs no heap.
    void reserve(std::size_t count) {
        keys_.reserve(count);
        items_.reserve(count);
    }

    // Adds an entry at the end under a key larger than every key added before.
    void add(std::uint64_t key, Ptr item) {
        keys_.push_back(key);
        items_.push_back(std::move(item));
    }

    // The entry under a key, or null when there is none (never added, or taken out).
    const Ptr* find(std::uint64_t key) const {
        const std::size_t slot = slotOf(key);
        return slot < items_.size() && items_[slot] ? &items_[slot] : nullptr;
    }

    // Takes the entry under a key out and hands it over, so that the caller lets it go once the list is
    // consistent again; null when there is none.
    Ptr take(std::uint64_t key) {
        const std::size_t slot = slotOf(key);
        if (slot >= items_.size() || !items_[slot]) return nullptr;
        Ptr item = std::move(items_[slot]);
        items_[slot] = nullptr;
        ++holes_;
        closeHolesIfMany();
        return item;
    }

    // Slots, holes included, for a walk by position under a Hold.
    std::size_t slots() const { return items_.size(); }
    // The entry in a slot, null for a hole.
    const Ptr& at(std::size_t slot) const { return items_[slot]; }
    // How many entries are in the list.
    std::size_t size() const { return items_.size() - holes_; }

    // The entries in the order of adding, without holes (not under a Hold).
    const std::vector<Ptr>& items() const {
        closeHoles();
        return items_;
    }

    // Takes every entry out, in the order of adding.
    std::vector<Ptr> takeAll() {
        std::vector<Ptr> all;
        takeAll(all);
        return all;
    }
    // The same into `into`, emptied first: the list goes on in the room `into` had, so that lists taken out
    // again and again into the same two vectors need no heap once both have grown.
    void takeAll(std::vector<Ptr>& into) {
        into.clear();
        closeHoles();
        items_.swap(into);
        keys_.clear();
    }

private:
    // The slot of a key: keys grow with the slots, so a binary search finds it; slots() when absent.
    std::size_t slotOf(std::uint64_t key) const {
        const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
        return it != keys_.end() && *it == key ? static_cast<std::size_t>(it - keys_.begin()) : items_.size();
    }

    // Closes the holes when they are the larger part and no walk holds the slots.
    void closeHolesIfMany() {
        if (holds_ == 0 && holes_ * 2 > items_.size()) closeHoles();
    }

    // Drops the holes, keeping the order of the entries.
    void closeHoles() const {
        if (holes_ == 0) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            if (kept != i) {
                items_[kept] = std::move(items_[i]);
                keys_[kept] = keys_[i];
            }
            ++kept;
        }
        items_.resize(kept);
        keys_.resize(kept);
        holes_ = 0;
    }

    mutable std::vector<Ptr> items_;           // in the order of adding; null for a hole
    mutable std::vector<std::uint64_t> keys_;  // the key of each slot, holes included, increasing
    mutable std::size_t holes_ = 0;
    int holds_ = 0;
};

}  // namespace pf
