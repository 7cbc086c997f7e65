#pragma once
// Memory for objects that are made and let go again and again (the timer that every tap re-arms): blocks
// handed back are handed out again, so such objects need the heap only while their number grows.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace pf {

// Blocks of one size, the size first asked for; blocks of any other size come from the heap and go back to it.
class BlockRecycler {
public:
    BlockRecycler() = default;
    // Gives every kept block back to the heap.
    ~BlockRecycler() {
        while (free_) ::operator delete(std::exchange(free_, free_->next));
    }
    BlockRecycler(const BlockRecycler&) = delete;
    BlockRecycler& operator=(const BlockRecycler&) = delete;

    // A block of at least `bytes`, aligned for any object: a kept one when there is one of that size.
    void* take(std::size_t bytes) {
        if (size_ == 0) size_ = bytes;
        if (bytes == size_ && free_) return std::exchange(free_, free_->next);
        return ::operator new(std::max(bytes, sizeof(Free)));
    }
    // Takes back a block that take(bytes) gave out.
    void give(void* block, std::size_t bytes) noexcept {
        if (bytes != size_) {
            ::operator delete(block);
            return;
        }
        free_ = ::new (block) Free{free_};
    }

private:
    // A kept block, holding the next one.
    struct Free {
        Free* next;
    };
    std::size_t size_ = 0;
    Free* free_ = nullptr;
};

// An allocator over a shared recycler (for std::allocate_shared): every object made through it keeps the
// recycler alive until its memory is back.
template <class T>
struct RecyclingAllocator {
    using value_type = T;

    explicit RecyclingAllocator(std::shared_ptr<BlockRecycler> blocks) : recycler(std::move(blocks)) {}
    // The same recycler for another type.
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>& other) : recycler(other.recycler) {}

    // Memory for n objects of T.
    T* allocate(std::size_t n) { return static_cast<T*>(recycler->take(n * sizeof(T))); }
    // Hands the memory of n objects back.
    void deallocate(T* p, std::size_t n) noexcept { recycler->give(p, n * sizeof(T)); }
    // Allocators over one recycler free each other's memory.
    template <class U>
    bool operator==(const RecyclingAllocator<U>& other) const {
        return recycler == other.recycler;
    }

    std::shared_ptr<BlockRecycler> recycler;
};

// Gives the recycler of `memory` blocks for `count` objects of T made by std::allocate_shared over it, all at
// once (at start-up or while a scene is built), so that as many can live later without the heap.
template <class T>
void warmUp(const std::shared_ptr<BlockRecycler>& memory, std::size_t count) {
    std::vector<std::shared_ptr<T>> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i) made.push_back(std::allocate_shared<T>(RecyclingAllocator<T>(memory)));
}

}  // namespace pf
