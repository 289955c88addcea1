#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "HL_THREAD.H"
#include "wait_until.H"

namespace {

// Calls are plain int (*)(int), so what they report goes through globals.
std::thread::id last_caller;
std::mutex last_caller_lock;

int square_and_note_thread(int v)
{
    std::lock_guard<std::mutex> lock(last_caller_lock);
    last_caller = std::this_thread::get_id();
    return v * v;
}

std::thread::id noted_thread()
{
    std::lock_guard<std::mutex> lock(last_caller_lock);
    return last_caller;
}

// A gate that holds calls until the test opens it.
struct gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> entered{0}, left{0};
} the_gate;

int wait_at_gate(int v)
{
    ++the_gate.entered;
    std::unique_lock<std::mutex> lock(the_gate.m);
    the_gate.cv.wait(lock, [] { return the_gate.open; });
    ++the_gate.left;
    return v + 1000;
}

void close_gate()
{
    std::lock_guard<std::mutex> lock(the_gate.m);
    the_gate.open = false;
    the_gate.entered = 0;
    the_gate.left = 0;
}

void open_gate()
{
    {
        std::lock_guard<std::mutex> lock(the_gate.m);
        the_gate.open = true;
    }
    the_gate.cv.notify_all();
}

// Waits until the gated calls have all left the gate.
bool all_left(int n)
{
    return kvtest::wait_until([n] { return the_gate.left >= n; }) && the_gate.left == n;
}

const float generous = 60.0f;

struct ThreadPool : ::testing::Test {
    void TearDown() override { THREAD_Cleanup(); }
};

TEST_F(ThreadPool, OneWorkerRunsUnforcedCallsInlineAndForcedOnesQueued)
{
    THREAD_Init(1);
    ASSERT_EQ(gCPUCount, 1);

    const int a = THREAD_RunAsync(square_and_note_thread, 7, 0);
    EXPECT_EQ(noted_thread(), std::this_thread::get_id());
    EXPECT_EQ(THREAD_IsDone(a, 0.0f), 0);  // a zero time-out never looks
    EXPECT_EQ(THREAD_IsDone(a, generous), 1);
    EXPECT_EQ(THREAD_DoneValue(a), 49);
    THREAD_Cleanup(a);

    const int b = THREAD_RunAsync(square_and_note_thread, 9, 1);
    EXPECT_EQ(b, a + 1);  // call ids count up by one
    ASSERT_EQ(THREAD_IsDone(b, generous), 1);
    EXPECT_NE(noted_thread(), std::this_thread::get_id());
    EXPECT_EQ(THREAD_DoneValue(b), 81);
    THREAD_Cleanup(b);
    EXPECT_EQ(THREAD_DoneValue(b), 0);  // forgotten
}

TEST_F(ThreadPool, NoWorkersRunsEveryCallInline)
{
    THREAD_Init(0);
    const int id = THREAD_RunAsync(square_and_note_thread, 3, 1);
    EXPECT_EQ(noted_thread(), std::this_thread::get_id());
    EXPECT_EQ(THREAD_IsDone(id, generous), 1);
    EXPECT_EQ(THREAD_DoneValue(id), 9);
    // A missing function finishes at once with 0 rather than stopping a worker.
    const int none = THREAD_RunAsync(nullptr, 3, 1);
    EXPECT_EQ(THREAD_IsDone(none, generous), 1);
    EXPECT_EQ(THREAD_DoneValue(none), 0);
}

TEST_F(ThreadPool, WaitTimesOutWhileTheCallRunsThenSeesItFinish)
{
    close_gate();
    THREAD_Init(2);
    const int id = THREAD_RunAsync(wait_at_gate, 5, 1);
    EXPECT_EQ(THREAD_IsDone(id, 0.05f), 0);
    EXPECT_EQ(THREAD_DoneValue(id), 0);  // not finished yet
    EXPECT_EQ(THREAD_IsDone(id + 12345, 0.01f), 0);  // an id never handed out
    open_gate();
    ASSERT_EQ(THREAD_IsDone(id, generous), 1);
    EXPECT_EQ(THREAD_DoneValue(id), 1005);
    THREAD_Cleanup(id);
}

TEST_F(ThreadPool, ManyCallsOnSeveralWorkersAllFinish)
{
    THREAD_Init(4);
    std::vector<int> ids;
    for (int i = 0; i < 200; ++i) ids.push_back(THREAD_RunAsync(square_and_note_thread, i, 1));
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(THREAD_IsDone(ids[i], generous), 1) << i;
        EXPECT_EQ(THREAD_DoneValue(ids[i]), i * i);
        THREAD_Cleanup(ids[i]);
    }
}

TEST_F(ThreadPool, ShutdownStopsIdleWorkersAndLeavesAStuckOneSafe)
{
    close_gate();
    THREAD_Init(2);
    const int id = THREAD_RunAsync(wait_at_gate, 1, 1);
    ASSERT_TRUE(kvtest::wait_until([] { return the_gate.entered != 0; }));
    ASSERT_EQ(the_gate.entered, 1);

    THREAD_Cleanup();  // the idle worker ends, the stuck one is abandoned after its second
    EXPECT_EQ(gCPUCount, 0);

    // The abandoned worker finishes into state it still owns; nothing it uses was freed.
    open_gate();
    EXPECT_TRUE(all_left(1));
    (void)id;

    // After shut-down the calls run on the caller's thread, and a new pool starts cleanly.
    const int after = THREAD_RunAsync(square_and_note_thread, 4, 1);
    EXPECT_EQ(noted_thread(), std::this_thread::get_id());
    EXPECT_EQ(THREAD_DoneValue(after), 16);
    THREAD_Init(2);
    const int fresh = THREAD_RunAsync(square_and_note_thread, 5, 1);
    ASSERT_EQ(THREAD_IsDone(fresh, generous), 1);
    EXPECT_EQ(THREAD_DoneValue(fresh), 25);
}

// Bands run on the workers and the caller, each once; with every worker held at the gate the
// caller does them all and returns without waiting for the queued calls, which find nothing
// left when they start later, even with a second job between.
std::atomic<int> band_runs[64];

void count_band(int b) { ++band_runs[b]; }

TEST_F(ThreadPool, BandsRunEachOnceWithoutWaitingForBusyWorkers)
{
    const auto runs_each_once = [](int bands) {
        for (auto &r : band_runs) r = 0;
        THREAD_Bands(bands, count_band);
        for (int b = 0; b < 64; ++b)
            if (band_runs[b] != (b < bands ? 1 : 0)) return false;
        return true;
    };
    for (int workers : {0, 1, 4}) {
        THREAD_Init(workers);
        EXPECT_TRUE(runs_each_once(64)) << workers << " workers";
        EXPECT_TRUE(runs_each_once(1)) << workers << " workers";
        THREAD_Bands(0, count_band);  // nothing to run
        THREAD_Cleanup();
    }
    close_gate();
    THREAD_Init(2);
    const int held[2] = {THREAD_RunAsync(wait_at_gate, 1, 1), THREAD_RunAsync(wait_at_gate, 2, 1)};
    ASSERT_TRUE(kvtest::wait_until([] { return the_gate.entered == 2; }));
    EXPECT_TRUE(runs_each_once(40));
    EXPECT_TRUE(runs_each_once(30));
    open_gate();
    for (int id : held) ASSERT_EQ(THREAD_IsDone(id, generous), 1);
    EXPECT_TRUE(runs_each_once(50));
    THREAD_Cleanup();  // every queued call has run by its workers' stop orders
    for (int b = 0; b < 64; ++b) EXPECT_EQ(band_runs[b], b < 50 ? 1 : 0) << "band " << b << " again by a late call";
}

TEST_F(ThreadPool, StartsOneWorkerPerProcessor)
{
    THREAD_Init();
    EXPECT_EQ(gCPUCount, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace
