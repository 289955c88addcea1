/*
 * Raises alerts on worker threads and on the main thread and checks where and when each is shown.
 * A worker's report is queued until the main thread runs a frame or calls report_drain(), while
 * one raised on the main thread is shown inside the call. alert_test_hook observes the showing,
 * and main_thread has to be set before the hook compares thread ids with it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "HL_REPORT.H"
#include "HL_THREAD.H"
#include "HL_WINDOWS.H"
#include "frame_script.H"

namespace {

std::thread::id main_thread;

int raise_fatal(int)
{
    report_alert(0, "Worker gave up!", "second line", "", "", ALERT_FATAL);
    return 0;
}

int raise_notice(int v)
{
    report_alert(0, "Worker noticed something.", "", "", "", ALERT_NOTICE);
    return v + 1;
}

TEST(ReportDeathTest, FatalFromAWorkerIsShownAndLoggedByTheFrameLoopThenEndsTheProgram)
{
    // The threadsafe style runs the test program afresh for the child instead of only forking it,
    // which suits a body that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            kvtest::scripted_frame_start(APP_WINGSMITH);
            kvtest::create_program_window();
            main_thread = std::this_thread::get_id();
            xer = stderr;  // the alert log
            alert_test_hook = [](int type, const char *const lines[4]) {
                // EXPECT_EXIT matches the child's stderr, so this line goes to the same stream as
                // the alert log; the pattern wants the log text first.
                std::fprintf(stderr, "type %d %s shown on the %s thread\n", type, lines[0],
                             std::this_thread::get_id() == main_thread ? "main" : "worker");
            };
            THREAD_Init(2);
            THREAD_RunAsync(raise_fatal, 0, 1);
            // A frame after the worker has queued it shows the report and ends the process;
            // the limit only stops a broken build from hanging, however slow the worker is to start.
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (std::chrono::steady_clock::now() < give_up) {
                // If no frame ends the process, the loop runs out and exit(0) fails the expected
                // code 1.
                kvtest::scripted_frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::fprintf(stderr, "the program went on\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "Worker gave up!\nsecond line\n.*type 17 Worker gave up! shown on the main thread");
}

TEST(Report, ANoticeFromAWorkerWaitsForTheMainThreadWithoutHoldingTheWorker)
{
    main_thread = std::this_thread::get_id();
    struct shown {
        int type;
        std::string line;
        bool on_main;
    };
    std::vector<shown> seen;
    alert_test_hook = [&seen](int type, const char *const lines[4]) {
        seen.push_back({type, lines[0], std::this_thread::get_id() == main_thread});
    };
    THREAD_Init(2);
    const int id = THREAD_RunAsync(raise_notice, 41, 1);
    // Nothing has drained the queue yet, so a worker held by its own report could not finish; 41 +
    // 1 = 42 shows it ran past the call.
    ASSERT_EQ(THREAD_IsDone(id, 120.0f), 1);  // the worker went on before anything was shown
    EXPECT_EQ(THREAD_DoneValue(id), 42);
    EXPECT_TRUE(seen.empty());

    report_drain();
    THREAD_Cleanup();
    // The hook refers to the local vector seen, so it must not outlive this test.
    alert_test_hook = nullptr;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, ALERT_NOTICE);
    EXPECT_EQ(seen[0].line, "Worker noticed something.");
    EXPECT_TRUE(seen[0].on_main);
}

TEST(Report, OnTheMainThreadAReportIsShownAtOnce)
{
    std::vector<std::string> seen;
    alert_test_hook = [&seen](int, const char *const lines[4]) { seen.push_back(lines[0]); };
    report_alert(0, "Right here.", "", "", "", ALERT_NOTICE);
    alert_test_hook = nullptr;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "Right here.");
}

}  // namespace
