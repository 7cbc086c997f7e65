#pragma once
// An ordered list of listeners that is safe to change while it is being dispatched: a dispatch calls the
// listeners that were there when it began, and a listener removed meanwhile is marked inactive so it is
// skipped at once. It is taken out of the list when the last dispatch running over the list ends.
// The listeners are linked one to the next in memory that every list of one kind shares and hands out
// again, so adding and removing listeners needs the heap only while their number grows.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

namespace pf {

using ListenerId = std::uint64_t;

// Blocks of one size for the listeners of every list, made by any thread: blocks handed back are handed out
// again. The kept blocks stay until the program ends.
template <std::size_t Bytes>
class SharedBlocks {
public:
    // A block of Bytes, aligned for any object: a kept one when there is one.
    static void* take() {
        {
            const std::lock_guard lock(mutex_);
            if (free_) {
                --kept_;
                return std::exchange(free_, free_->next);
            }
        }
        return ::operator new(kBlockBytes);
    }
    // Takes back a block that take() gave out.
    static void give(void* block) noexcept {
        const std::lock_guard lock(mutex_);
        free_ = ::new (block) Free{free_};
        ++kept_;
    }
    // Makes sure that `count` blocks are kept, so that as many listeners can come before the heap is needed.
    static void keep(std::size_t count) {
        while (true) {
            {
                const std::lock_guard lock(mutex_);
                if (kept_ >= count) return;
            }
            give(::operator new(kBlockBytes));
        }
    }

private:
    // A kept block, holding the next one.
    struct Free {
        Free* next;
    };
    static constexpr std::size_t kBlockBytes = Bytes < sizeof(Free) ? sizeof(Free) : Bytes;
    inline static std::mutex mutex_;
    inline static Free* free_ = nullptr;
    inline static std::size_t kept_ = 0;
};

template <class Fn>
class ListenerList {
public:
    // One listener, linked to the one added after it.
    struct Entry {
        Fn fn;
        ListenerId id = 0;
        bool active = true;
        Entry* next = nullptr;
    };

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    // Lets go of every listener.
    ~ListenerList() { letGo(std::exchange(head_, nullptr)); }

    // Appends a listener and returns its id (never 0).
    ListenerId add(Fn fn) {
        void* block = Blocks::take();
        Entry* entry = nullptr;
        try {
            entry = ::new (block) Entry{std::move(fn), lastId_ + 1};
        } catch (...) {
            Blocks::give(block);
            throw;
        }
        lastId_ = entry->id;
        if (tail_) {
            tail_->next = entry;
        } else {
            head_ = entry;
        }
        tail_ = entry;
        ++live_;
        return lastId_;
    }

    // Takes a listener out; a dispatch that still holds it skips it from now on. The listener itself
    // is let go only once the list is consistent again, so its destructor may use the list.
    bool remove(ListenerId id) {
        Entry* before = nullptr;
        for (Entry* entry = head_; entry; before = entry, entry = entry->next) {
            if (entry->id != id || !entry->active) continue;
            entry->active = false;
            --live_;
            if (dispatching_ > 0) {
                hasDead_ = true;
                return true;
            }
            (before ? before->next : head_) = entry->next;
            if (tail_ == entry) tail_ = before;
            entry->next = nullptr;
            letGo(entry);
            return true;
        }
        return false;
    }

    // Takes every listener out; they are let go after the list is empty.
    void clear() {
        for (Entry* entry = head_; entry; entry = entry->next) entry->active = false;
        live_ = 0;
        if (dispatching_ > 0) {
            hasDead_ = !!head_;
            return;
        }
        tail_ = nullptr;
        letGo(std::exchange(head_, nullptr));
    }

    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }

    // Calls `call(fn)` for every listener that was there when the dispatch began and is still active, in
    // order, until one call returns true; returns whether one did.
    template <class Call>
    bool dispatch(Call&& call) {
        const Dispatching scope(*this);
        const Entry* const last = tail_;
        for (Entry* entry = head_; entry; entry = entry->next) {
            if (entry->active && call(entry->fn)) return true;
            if (entry == last) break;
        }
        return false;
    }

    // Hands every active listener as it stands now to `visit`, for a dispatch that fixes its listeners
    // before it begins; it holds the list (hold()) for as long as it keeps them.
    template <class Visit>
    void forEachActive(Visit&& visit) {
        for (Entry* entry = head_; entry; entry = entry->next) {
            if (entry->active) visit(*entry);
        }
    }

    // Keeps every listener where it is, removed ones too, until the matching release(): a dispatch that
    // fixed its listeners beforehand calls them while the list is held.
    void hold() { ++dispatching_; }
    // Ends a hold; the last one to end takes out what was removed meanwhile.
    void release() {
        if (--dispatching_ == 0 && hasDead_) takeOutRemoved();
    }

    // Makes sure that memory for `count` listeners of this kind is kept, so that they need no heap.
    static void keepRoomFor(std::size_t count) { Blocks::keep(count); }

private:
    using Blocks = SharedBlocks<(sizeof(Entry) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                alignof(std::max_align_t)>;
    static_assert(alignof(Entry) <= alignof(std::max_align_t), "listener blocks are aligned for any object");

    // Marks a dispatch running for as long as it lasts, even if a listener throws; the last one to end
    // takes out what was removed meanwhile.
    class Dispatching {
    public:
        explicit Dispatching(ListenerList& list) : list_(list) { list_.hold(); }
        ~Dispatching() { list_.release(); }
        Dispatching(const Dispatching&) = delete;
        Dispatching& operator=(const Dispatching&) = delete;

    private:
        ListenerList& list_;
    };

    // Takes the inactive entries out, keeping the order of the others; they are let go, in order, once the
    // list is consistent again.
    void takeOutRemoved() {
        hasDead_ = false;
        Entry* dead = nullptr;
        Entry** deadEnd = &dead;
        Entry** link = &head_;
        tail_ = nullptr;
        for (Entry* entry = head_; entry;) {
            Entry* const next = entry->next;
            entry->next = nullptr;
            if (entry->active) {
                *link = entry;
                link = &entry->next;
                tail_ = entry;
            } else {
                *deadEnd = entry;
                deadEnd = &entry->next;
            }
            entry = next;
        }
        *link = nullptr;
        letGo(dead);
    }

    // Destroys a chain of entries taken out of the list and hands their memory back.
    static void letGo(Entry* chain) {
        while (chain) {
            Entry* const next = chain->next;
            chain->~Entry();
            Blocks::give(chain);
            chain = next;
        }
    }

    Entry* head_ = nullptr;
    Entry* tail_ = nullptr;
    std::size_t live_ = 0;
    int dispatching_ = 0;
    bool hasDead_ = false;
    ListenerId lastId_ = 0;
};

}  // namespace pf
