// The platform layer without a screen: scripted clock, window messages, display modes,
// unattended quitting, folders and modules.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "PLAT.H"
#include "kv_install.H"

namespace {

// Puts the window, clock, display mode and input calls through the scripted backend and checks
// their answers, then tries the file and module calls. Dispatched messages end in record_proc,
// which appends them to this shared list; it outlives the fixture, so SetUp empties it before each
// Scripted test. A test that reads the list first calls pump, as messages wait in the queue until
// dispatched. The PlatFiles tests have no fixture and must undo what they override themselves.
std::vector<PLAT_msg> seen;

long record_proc(void *window, unsigned message, long wparam, long lparam)
{
    seen.push_back(PLAT_msg{window, message, wparam, lparam});
    return 0;
}

class Scripted : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests compare absolute values, such as a clock at 0.0 and a swap count of 7, so this
        // call has to start both afresh.
        PLAT_use_scripted_backend();
        seen.clear();
        ASSERT_TRUE(PLAT_register_class("Test", record_proc));
    }
    // Runs even after a failed ASSERT in the test body, so later tests do not inherit the scripted
    // backend.
    void TearDown() override { PLAT_use_system_backend(); }

    static void pump()
    {
        // Dispatches until the queue is empty; this ends because record_proc posts nothing itself.
        PLAT_msg m;
        while (PLAT_peek_message(&m)) PLAT_dispatch_message(&m);
    }
};

TEST_F(Scripted, ClockStandsUntilTheTestMovesIt)
{
    EXPECT_EQ(PLAT_time_sec(), 0.0);
    PLAT_script_advance_time(0.25);
    PLAT_script_advance_time(0.25);
    EXPECT_DOUBLE_EQ(PLAT_time_sec(), 0.5);
    // Sets the clock absolutely, not on top of the 0.5 already passed.
    PLAT_script_set_time(100.0);
    EXPECT_DOUBLE_EQ(PLAT_time_sec(), 100.0);
}

TEST_F(Scripted, WindowSeesCreateThenPaintThenPostedMessagesInOrder)
{
    void *w = PLAT_create_window("Test", "t", 0, 0, 1024, 768, 16, 32);
    ASSERT_NE(w, nullptr);
    PLAT_show_window(w, 1);
    // The negative x checks that the sign survives packing both coordinates into one lparam.
    PLAT_post_message(w, PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(-3, 700));
    PLAT_post_message(w, PLAT_MSG_KEYDOWN, PLAT_VK_A, 0);
    pump();
    // Fatal on a mismatch, because the checks below index the list.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].message, (unsigned)PLAT_MSG_CREATE);
    EXPECT_EQ(seen[1].message, (unsigned)PLAT_MSG_PAINT);
    EXPECT_EQ(seen[2].message, (unsigned)PLAT_MSG_MOUSEMOVE);
    EXPECT_EQ(PLAT_mouse_x(seen[2].lparam), -3);
    EXPECT_EQ(PLAT_mouse_y(seen[2].lparam), 700);
    EXPECT_EQ(seen[3].wparam, PLAT_VK_A);
    EXPECT_EQ(seen[3].window, w);
    EXPECT_EQ(PLAT_create_gl_context(PLAT_window_dc(w)), 1);
}

TEST_F(Scripted, FailuresAreScriptable)
{
    PLAT_script_fail_window(1);
    EXPECT_EQ(PLAT_create_window("Test", "t", 0, 0, 1024, 768, 16, 32), nullptr);
    // Cleared first, so the null below can come only from the unregistered class.
    PLAT_script_fail_window(0);
    EXPECT_EQ(PLAT_create_window("Unknown class", "t", 0, 0, 1024, 768, 16, 32), nullptr);
    void *w = PLAT_create_window("Test", "t", 0, 0, 1024, 768, 16, 32);
    PLAT_script_fail_context(1);
    EXPECT_EQ(PLAT_create_gl_context(w), 0);
}

TEST_F(Scripted, DestroyedWindowLosesItsWaitingMessages)
{
    void *w = PLAT_create_window("Test", "t", 0, 0, 1024, 768, 16, 32);
    PLAT_post_message(w, PLAT_MSG_KEYDOWN, PLAT_VK_A, 0);
    PLAT_destroy_window(w);
    pump();
    // The window's create message was still queued too, so the destroy must drop it along with the
    // key press.
    EXPECT_TRUE(seen.empty());
}

TEST_F(Scripted, QuitAfterFramesPostsOneClose)
{
    void *w = PLAT_create_window("Test", "t", 0, 0, 1024, 768, 16, 32);
    // Takes the create message out of the way, so that what arrives later comes from the frame
    // count.
    pump();
    seen.clear();
    PLAT_quit_after_frames(3);
    for (int i = 0; i < 2; ++i) PLAT_swap_buffers(w);
    pump();
    EXPECT_TRUE(seen.empty());
    // Two swaps came before, so the first of these five reaches the limit of 3; the other four
    // must not post another close.
    for (int i = 0; i < 5; ++i) PLAT_swap_current();  // either way of presenting counts
    pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, (unsigned)PLAT_MSG_CLOSE);
    EXPECT_EQ(PLAT_swap_count(), 7);
}

TEST_F(Scripted, DisplayModesComeFromTheScript)
{
    PLAT_script_set_desktop_mode(1280, 1024, 24);
    // Width, height and depth in turn: six numbers make two modes, so index 2 below is past the
    // end.
    PLAT_script_set_mode_list({800, 600, 16, 1024, 768, 16});
    int w, h, b;
    PLAT_display_mode(&w, &h, &b);
    // Checks both sizes in one number, 12801024; this tells them apart while the height stays
    // below 10000.
    EXPECT_EQ(w * 10000 + h, 1280 * 10000 + 1024);
    ASSERT_EQ(PLAT_display_mode_count(), 2);
    ASSERT_TRUE(PLAT_display_mode_at(1, &w, &h, &b));
    // b still held the desktop's 24, so 16 shows that the call filled it in.
    EXPECT_EQ(b, 16);
    EXPECT_FALSE(PLAT_display_mode_at(2, &w, &h, &b));
    EXPECT_EQ(PLAT_change_display_mode(1024, 768, 16), 1);
    PLAT_display_mode(&w, &h, &b);
    EXPECT_EQ(w, 1024);
    PLAT_restore_display_mode();
    PLAT_display_mode(&w, &h, &b);
    EXPECT_EQ(w, 1280);
    PLAT_script_refuse_mode_switch(1);
    // The same mode was accepted above, so only the scripted refusal can explain the 0.
    EXPECT_EQ(PLAT_change_display_mode(1024, 768, 16), 0);
}

TEST_F(Scripted, KeyStateAndCursorAreScriptable)
{
    EXPECT_EQ(PLAT_key_is_down(PLAT_VK_SHIFT), 0);
    PLAT_script_set_key(PLAT_VK_SHIFT, 1);
    EXPECT_EQ(PLAT_key_is_down(PLAT_VK_SHIFT), 1);
    EXPECT_EQ(PLAT_key_is_down(PLAT_VK_CONTROL), 0);
    EXPECT_EQ(PLAT_cursor_shown(), 1);
    PLAT_show_cursor(0);
    EXPECT_EQ(PLAT_cursor_shown(), 0);
}

TEST_F(Scripted, MessageBoxWithoutAScreenWritesToStderr)
{
    ::testing::internal::CaptureStderr();
    PLAT_message_box("Kestovar Message", "line one\n\nline two");
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("Kestovar Message"), std::string::npos);
    EXPECT_NE(out.find("line two"), std::string::npos);
}

TEST(PlatFiles, ExecutablePathAndItsTestStandIn)
{
    char path[500];
    ASSERT_GT(PLAT_exe_path(path, sizeof path), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    PLAT_override_exe_folder("/some/install");
    PLAT_exe_path(path, sizeof path);
    EXPECT_STREQ(path, "/some/install/program");
    // The override would otherwise last beyond this test.
    PLAT_override_exe_folder(nullptr);
    EXPECT_EQ(PLAT_exe_path(path, 5), 0);  // too long for the buffer: nothing rather than a cut path
}

TEST(PlatFiles, ListsAFolderSorted)
{
    kvtest::temp_dir dir;
    kvtest::write_file(dir.path() / "b.txt", "x");
    kvtest::write_file(dir.path() / "a" / "inner.txt", "x");
    std::vector<PLAT_dir_entry> e;
    ASSERT_TRUE(PLAT_list_dir(dir.str().c_str(), e));
    // Two entries, not three: inner.txt inside the subfolder is not listed. The files were written
    // in the opposite order to the one expected.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].name, "a");
    EXPECT_EQ(e[0].is_dir, 1);
    EXPECT_EQ(e[1].name, "b.txt");
    EXPECT_EQ(e[1].is_dir, 0);
    EXPECT_FALSE(PLAT_list_dir((dir.str() + "/missing").c_str(), e));
}

TEST(PlatFiles, MissingModuleIsNull)
{
    EXPECT_EQ(PLAT_module_load("/nonexistent/library.so"), nullptr);
    EXPECT_EQ(PLAT_module_symbol(nullptr, "x"), nullptr);
}

}  // namespace

namespace {

TEST_F(Scripted, AnEarlySwapWaitsOutTheRestOfTheRefreshPeriod)
{
    void *w = PLAT_create_window("Test", "t", 0, 0, 1024, 768, 16, 32);
    PLAT_script_set_refresh_rate(50.0);
    EXPECT_DOUBLE_EQ(PLAT_refresh_rate(), 50.0);
    PLAT_swap_buffers(w);  // the first frame has nothing to wait for
    EXPECT_DOUBLE_EQ(PLAT_time_sec(), 0.0);
    // Without pacing the scripted clock never moves by itself.
    PLAT_script_advance_time(0.005);
    PLAT_swap_buffers(w);
    EXPECT_DOUBLE_EQ(PLAT_time_sec(), 0.005);

    // At 50 Hz a period is 0.02 s. The last frame was at 0.005, so the swap at 0.010 waits until
    // 0.025, and the next, asked for at once, until 0.045.
    PLAT_script_pace(1);
    PLAT_script_advance_time(0.005);
    PLAT_swap_current();
    EXPECT_NEAR(PLAT_time_sec(), 0.025, 1e-12);  // one period after the last frame
    PLAT_swap_current();
    EXPECT_NEAR(PLAT_time_sec(), 0.045, 1e-12);
    // A frame slower than the period presents at once.
    PLAT_script_advance_time(0.1);
    // The next frame was due at 0.065 and the clock already stands at 0.145, so nothing is added.
    PLAT_swap_current();
    EXPECT_NEAR(PLAT_time_sec(), 0.145, 1e-12);
    EXPECT_EQ(PLAT_swap_count(), 5);
}

TEST_F(Scripted, AMessageWaitEndsAtAMessageOrItsTimeOut)
{
    void *w = PLAT_create_window("Test", "t", 0, 0, 1024, 768, 16, 32);
    // A create message left in the queue would end the first wait with 1.
    pump();
    EXPECT_EQ(PLAT_wait_message(1.0), 0);  // the scripted backend does not sleep by default
    EXPECT_DOUBLE_EQ(PLAT_time_sec(), 0.0);
    PLAT_script_pace(1);
    EXPECT_EQ(PLAT_wait_message(0.5), 0);
    EXPECT_DOUBLE_EQ(PLAT_time_sec(), 0.5);
    PLAT_post_message(w, PLAT_MSG_USER, 0, 0);
    // The message is already waiting, so the wait returns without using any of its half second.
    EXPECT_EQ(PLAT_wait_message(0.5), 1);
    EXPECT_DOUBLE_EQ(PLAT_time_sec(), 0.5);
    // Empties the queue again, so the last wait has no message to end it.
    pump();
    // An unattended run does not wait for its time-outs.
    PLAT_quit_after_frames(10);
    EXPECT_EQ(PLAT_wait_message(0.5), 0);
    // Pacing is still on, yet the clock has not moved: the frame limit alone cancels the wait.
    EXPECT_DOUBLE_EQ(PLAT_time_sec(), 0.5);
}

}  // namespace
