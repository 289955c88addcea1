// The semaphore and event the worker pool builds on.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "PLAT.H"

// Every wait runs on the test's own thread, so the calls before it settle its answer: release(2)
// fills the count to 2, the refused release adds nothing, two waits drain it and the last one
// times out.
TEST(PlatSync, SemaphoreCountsAndKeepsItsCeiling)
{
    PLAT_semaphore s(0, 2);
    EXPECT_EQ(s.wait(0.0), 0);
    EXPECT_EQ(s.release(2), 1);
    EXPECT_EQ(s.release(1), 0);  // the ceiling holds
    EXPECT_EQ(s.wait(0.0), 1);
    EXPECT_EQ(s.wait(0.0), 1);
    EXPECT_EQ(s.wait(0.01), 0);
}

TEST(PlatSync, SemaphoreWakesAWaitingThread)
{
    PLAT_semaphore s;
    std::atomic<int> got{0};
    std::thread t([&] { got = s.wait(-1.0); });
    s.release();
    // The join must come before the read of got, which the thread stores.
    t.join();
    EXPECT_EQ(got, 1);
}

TEST(PlatSync, ManualEventStaysSetAutoEventResets)
{
    PLAT_event manual(true, false);
    EXPECT_EQ(manual.wait(0.0), 0);
    manual.set();
    EXPECT_EQ(manual.wait(0.0), 1);
    EXPECT_EQ(manual.wait(0.0), 1);
    manual.reset();
    EXPECT_EQ(manual.wait(0.01), 0);

    // This one starts set, and the first successful wait uses that up.
    PLAT_event automatic(false, true);
    EXPECT_EQ(automatic.wait(0.0), 1);
    EXPECT_EQ(automatic.wait(0.0), 0);
}

TEST(PlatSync, ProcessorCountIsAtLeastOne) { EXPECT_GE(PLAT_processor_count(), 1); }
