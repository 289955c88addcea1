// Memory the process frees and takes again stays with it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PLAT.H"

char *volatile block;  // volatile: the compiler may not leave out a block only written

TEST(PlatHeap, FreedBlocksStayInTheHeap)
{
    std::size_t held = 0, mapped = 0;
    PLAT_heap_sizes(&held, &mapped);
    if (!PLAT_keep_freed_memory() || held == 0) GTEST_SKIP() << "the C library keeps its own limits here";
    // Sizes the library's default limits map on their own, or give back from the heap's top.
    for (const std::size_t size : {std::size_t(300) << 10, std::size_t(3) << 20, std::size_t(24) << 20}) {
        std::size_t mapped_before = 0, held_before = 0, held_used = 0, held_after = 0, ignored = 0;
        PLAT_heap_sizes(&held_before, &mapped_before);
        block = static_cast<char *>(std::malloc(size));
        ASSERT_NE(block, nullptr);
        for (std::size_t i = 0; i < size; i += 4096) block[i] = 1;
        PLAT_heap_sizes(&held_used, &mapped);
        std::free(block);
        PLAT_heap_sizes(&held_after, &ignored);
        EXPECT_EQ(mapped, mapped_before) << size << " bytes were mapped on their own";
        EXPECT_GE(held_used, size) << size << " bytes";
        EXPECT_EQ(held_after, held_used) << "freeing " << size << " bytes gave the heap's top back";
    }
}
