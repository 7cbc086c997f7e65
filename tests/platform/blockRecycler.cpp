// Recycled memory: blocks handed back are handed out again, blocks of another size go to the heap and
// back, and objects made through the allocator keep their recycler alive until their memory is back.

#include "platform/blockRecycler.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

TEST(BlockRecycler, BlocksHandedBackAreHandedOutAgainLastFirst) {
    pf::BlockRecycler blocks;
    void* a = blocks.take(64);
    void* b = blocks.take(64);
    EXPECT_NE(a, b);
    blocks.give(a, 64);
    blocks.give(b, 64);
    EXPECT_EQ(blocks.take(64), b);
    EXPECT_EQ(blocks.take(64), a);
    void* other = blocks.take(200);  // another size: from the heap, and back to it
    blocks.give(other, 200);
    void* c = blocks.take(64);
    EXPECT_NE(c, other);
    for (void* block : {a, b, c}) blocks.give(block, 64);
}

TEST(RecyclingAllocator, SharedObjectsReuseTheirMemoryAndOutliveTheirMaker) {
    auto blocks = std::make_shared<pf::BlockRecycler>();
    std::weak_ptr<pf::BlockRecycler> watch = blocks;
    std::set<const void*> seen;
    for (int i = 0; i < 20; ++i) {
        auto text = std::allocate_shared<std::string>(pf::RecyclingAllocator<std::string>(blocks),
                                                      "a name longer than the small buffer");
        seen.insert(text.get());
    }
    EXPECT_EQ(seen.size(), 1u) << "every object took the memory of the one before";
    auto kept = std::allocate_shared<std::string>(pf::RecyclingAllocator<std::string>(blocks), "kept");
    blocks.reset();
    EXPECT_FALSE(watch.expired()) << "an object made through it keeps the recycler";
    EXPECT_EQ(*kept, "kept");
    kept.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
