// One frame of every program, driven by the scripted clock and message queue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_MOVIE.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "PLAT_KEYS.H"
#include "frame_script.H"
#include "io_temp_dir.H"
#include "stub_program.H"
#include "HL_CLOCK.H"
#include "HL_WINDOWS.H"
#include "IO_PRF.H"

namespace {

class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::scripted_frame_start(APP_WINGSMITH, stub_program_hooks());
        screen(1024, 768);
        kvtest::create_program_window();
        stub_update_calls = 0;
    }
    void TearDown() override
    {
        PLAT_use_system_backend();
        prg.paused = 0;
        app_id = APP_VANTREL;
        program_hooks = stub_program_hooks();
    }

    static void screen(int w, int h)
    {
        dsp.x_res_now = w;
        dsp.y_res_now = h;
        VEZEZU_set_layout_scale();
    }
    // The window has been painted once: frames run in full from now on.
    void painted() { PLAT_show_window(wnd.wind, 1); }
    void post(unsigned message, long wparam = 0, long lparam = 0)
    {
        PLAT_post_message(wnd.wind, message, wparam, lparam);
    }
    // One frame, dt seconds after the previous one.
    static void frame(double dt)
    {
        PLAT_script_advance_time(dt);
        VEZEZU_event_proc();
    }
    // Frames of dt until the frame counter reaches n.
    static void frames_until(long n, double dt)
    {
        while (clk.cntr < n) frame(dt);
    }
};

TEST_F(Frame, PeriodicFlagsAtOneHundredFramesASecond)
{
    painted();
    VEZEZU_event_proc();  // first frame at time 0
    std::vector<int> puff25_frames, puff01_frames;
    for (int k = 1; k <= 2100; ++k) {
        frame(0.01);
        if (clk.puff25) puff25_frames.push_back(k);
        if (clk.puff01) puff01_frames.push_back(k);
    }
    // Strictly more than 0.04 s since the last raise: every fifth frame, not every fourth.
    ASSERT_GE(puff25_frames.size(), 3u);
    EXPECT_EQ(puff25_frames[0], 5);
    for (size_t i = 1; i < puff25_frames.size(); ++i) EXPECT_EQ(puff25_frames[i] - puff25_frames[i - 1], 5);
    // Ten seconds counted from the raising frame: 10.01 s apart.
    ASSERT_EQ(puff01_frames.size(), 2u);
    EXPECT_EQ(puff01_frames[0], 1001);
    EXPECT_EQ(puff01_frames[1], 2002);
}

TEST_F(Frame, EachFlagIsUpForOneFrameAtItsRate)
{
    painted();
    VEZEZU_event_proc();
    const int *flags[9] = {&clk.puff01, &clk.puff02, &clk.puff05, &clk.puff1, &clk.puff2,
                           &clk.puff5,  &clk.puff10, &clk.puff20, &clk.puff25};
    int raised[9] = {};
    for (int k = 0; k < 1000; ++k) {  // 25 s at 40 frames a second
        frame(0.025);
        for (int i = 0; i < 9; ++i) raised[i] += *flags[i];
    }
    // At 0.025 s a frame each interval is passed one frame late.
    const int expected[9] = {2, 4, 12, 24, 47, 111, 200, 333, 500};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(raised[i], expected[i]) << "flag " << i;
}

TEST_F(Frame, NothingButTheClockRunsBeforeTheFirstPaint)
{
    for (int k = 0; k < 20; ++k) frame(0.02);
    EXPECT_EQ(stub_update_calls, 0);
    EXPECT_EQ(clk.cntr, 0);
    EXPECT_EQ(PLAT_swap_count(), 0);
    EXPECT_FLOAT_EQ(clk.elapsed_time, 0.38f);

    prg.paused = 1;  // a paint while paused draws nothing and does not count
    post(PLAT_MSG_PAINT);
    frame(0.02);
    EXPECT_EQ(stub_update_calls, 0);

    prg.paused = 0;
    post(PLAT_MSG_PAINT);
    frame(0.02);
    EXPECT_EQ(stub_update_calls, 1);
    EXPECT_EQ(PLAT_swap_count(), 1);
}

TEST_F(Frame, PlatformWindowsKeepTheProgramsUpdateOut)
{
    painted();
    for (int win : {996, 997, 998, 999}) {
        wnd.top_win = win;
        frame(0.02);
    }
    EXPECT_EQ(stub_update_calls, 0);
    wnd.top_win = WIN_START;  // the start-up screen becomes the main screen
    frame(0.02);
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    EXPECT_EQ(stub_update_calls, 1);
}

TEST_F(Frame, PeriodMovesAQuarterOfTheWayInLogarithmEveryTenFrames)
{
    painted();
    frames_until(10, 0.02);
    // Ten frames of exactly prd leave it where it is.
    const float settled = clk.prd;
    frames_until(20, settled);
    EXPECT_NEAR(clk.rtrat, 1.0f, 1e-4f);
    EXPECT_NEAR(clk.prd, settled, 1e-6f);

    // Ten frames taking a second against prd 0.02: the ratio is held at 5.
    clk.prd = 0.02f;
    frames_until(30, 0.1);
    EXPECT_FLOAT_EQ(clk.rtrat, 5.0f);
    EXPECT_NEAR(clk.prd, 0.02f * 1.4953f, 1e-5f);

    // Very fast frames cannot take it below the floor.
    for (int k = 0; k < 200; ++k) frame(0.0001);
    EXPECT_FLOAT_EQ(clk.prd, 0.001f);
}

TEST_F(Frame, PeriodFreezesWhileAWindowIsOpenAndMeasuresAfreshOnClosing)
{
    painted();
    frames_until(10, 0.02);
    const float before = clk.prd;
    wnd.top_win = 5;
    frames_until(20, 0.5);
    EXPECT_EQ(clk.prd, before);
    wnd.top_win = WIN_MAIN;
    frames_until(30, before);  // the long frames behind the window do not count
    EXPECT_NEAR(clk.prd, before, 1e-6f);
}

TEST_F(Frame, FrameRateTestLooksAtFramesFiveToSix)
{
    painted();
    frames_until(6, 0.02);
    EXPECT_EQ(clk.framerateOK, 1);
    for (int k = 0; k < 50; ++k) frame(1.0);
    EXPECT_EQ(clk.framerateOK, 1);  // once set it stays
}

TEST_F(Frame, SlowFramesFiveToSixLeaveTheFrameRateNotOK)
{
    painted();
    frames_until(5, 0.02);
    frame(0.5);
    ASSERT_EQ(clk.cntr, 6);
    for (int k = 0; k < 50; ++k) frame(0.01);
    EXPECT_EQ(clk.framerateOK, 0);
}

// Frame pacing on the scripted display (60 Hz), its waits moving the scripted clock.
TEST_F(Frame, AToolAtRestDrawsNothingUntilInputOrATimerItNeeds)
{
    painted();
    PLAT_script_set_refresh_rate(60.0);
    PLAT_script_pace(1);
    frame(0.0);
    frame(0.0);  // the paint was this tool's last input
    // At rest the next frame is the cursor's hiding, ten seconds after the mouse last moved.
    long swaps = PLAT_swap_count();
    frame(0.0);
    EXPECT_EQ(PLAT_swap_count() - swaps, 1);
    EXPECT_NEAR(clk.elapsed_time - inp.m_move_time, 10.01, 0.02);
    EXPECT_EQ(PLAT_cursor_shown(), 0);
    // Then nothing at all: the frame after that waited out far more than a scripted minute.
    double t = PLAT_time_sec();
    swaps = PLAT_swap_count();
    frame(0.0);
    EXPECT_GT(PLAT_time_sec() - t, 60.0) << "no frame drawn in the minute";
    EXPECT_EQ(PLAT_swap_count() - swaps, 1);

    // A message ends the wait at once, and the frame after it does not wait either.
    post(PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(100, 100));
    t = PLAT_time_sec();
    frame(0.0);
    frame(0.0);
    EXPECT_NEAR(PLAT_time_sec() - t, 2.0 / 60.0, 1e-6);

    // A frame that set a help message brings the next one when its tool tip is due, a second
    // after the mouse stopped.
    program_hooks.APPLICATION_update = [] { C_to_C("a tip", mnu.help_message); };
    post(PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(120, 100));
    frame(0.0);
    frame(0.0);
    const float moved = inp.m_move_time;
    frame(0.0);
    EXPECT_NEAR(clk.elapsed_time - moved, 1.01, 0.02);

    // Something that blinks brings the frames back every 50 ms.
    program_hooks.APPLICATION_update = [] { clk.frame_animates = 1; };
    frame(0.0);
    t = PLAT_time_sec();
    frame(0.0);
    EXPECT_NEAR(PLAT_time_sec() - t, 0.05 + 1.0 / 60.0, 1e-6);
}

TEST_F(Frame, TheSimulatorNeverWaitsForInputAndDrawsAtTheRefreshRate)
{
    app_id = APP_VANTREL;
    painted();
    PLAT_script_set_refresh_rate(60.0);
    PLAT_script_pace(1);
    frame(0.0);
    const double t = PLAT_time_sec();
    frames_until(clk.cntr + 240, 0.0);
    EXPECT_NEAR(PLAT_time_sec() - t, 4.0, 1e-6);
    EXPECT_NEAR(clk.prd, 1.0f / 60.0f, 0.002f);
}

// Paused, with nothing moving, the simulator waits for input as a tool does: a frame a
// second, the pause text drawn each time; a key ends the wait at once, and unpaused it draws
// at the refresh rate again from the next frame on.
TEST_F(Frame, APausedSimulatorRestsUntilInputAndUnpausesAtOnce)
{
    app_id = APP_VANTREL;
    painted();
    PLAT_script_set_refresh_rate(60.0);
    PLAT_script_pace(1);
    static int drawn;
    drawn = 0;
    program_hooks.APPLICATION_update = [] { ++drawn; };
    frame(0.0);  // the first paint
    prg.paused = 1;
    frame(0.0);
    double t = PLAT_time_sec();
    drawn = 0;
    for (int k = 0; k < 10; ++k) frame(0.0);
    EXPECT_NEAR(PLAT_time_sec() - t, 10.0 * (1.0 + 1.0 / 60.0), 1e-6);
    EXPECT_EQ(drawn, 10);  // still drawn, once a second

    // The key that unpauses ends the wait at once; the frames after it do not wait.
    post(PLAT_MSG_KEYDOWN, 'p', 0);
    program_hooks.APPLICATION_update = [] {
        ++drawn;
        if (inp.key_hit) prg.paused = 0;
    };
    t = PLAT_time_sec();
    frame(0.0);
    frame(0.0);
    frame(0.0);
    EXPECT_EQ(prg.paused, 0);
    EXPECT_NEAR(PLAT_time_sec() - t, 3.0 / 60.0, 1e-6);
    prg.paused = 0;
}

// A controller's button ends the rest at once, as the pause key does: the press is an event
// that wakes the wait, not only a state the next frame would poll a second later.
TEST_F(Frame, AControllerButtonEndsThePausedRestAtOnce)
{
    app_id = APP_VANTREL;
    painted();
    PLAT_script_set_refresh_rate(60.0);
    PLAT_script_pace(1);
    PLAT_joy_test_virtual_only(1);
    const int pad = PLAT_joy_test_attach(2, 0, 4);
    if (pad < 0) GTEST_SKIP() << "no virtual controllers here";
    static PLAT_joy_slot slots[PLAT_JOY_SLOTS];
    // The simulator reads its controllers once a frame; button 2 unpauses.
    program_hooks.APPLICATION_update = [] {
        PLAT_joy_poll(slots);
        if (slots[0].present && slots[0].button[2]) prg.paused = 0;
    };
    frame(0.0);
    prg.paused = 1;
    frame(0.0);
    double t = PLAT_time_sec();
    frame(0.0);
    frame(0.0);
    EXPECT_NEAR(PLAT_time_sec() - t, 2.0 * (1.0 + 1.0 / 60.0), 1e-6) << "paused and still, it rests";
    EXPECT_EQ(prg.paused, 1);

    // Pressed during the rest: the next frame comes a refresh period later and unpauses.
    PLAT_joy_test_button(pad, 2, 1);
    t = PLAT_time_sec();
    frame(0.0);
    EXPECT_EQ(prg.paused, 0);
    EXPECT_NEAR(PLAT_time_sec() - t, 1.0 / 60.0, 1e-6);
    // A stick's motion is polled, not an event: it neither wakes the rest nor piles up.
    PLAT_joy_test_button(pad, 2, 0);
    prg.paused = 1;
    frame(0.0);
    PLAT_joy_test_axis(pad, 0, 20000);
    t = PLAT_time_sec();
    frame(0.0);
    EXPECT_NEAR(PLAT_time_sec() - t, 1.0 + 1.0 / 60.0, 1e-6);
    PLAT_joy_test_detach(pad);
    PLAT_joy_test_virtual_only(0);
}

// The loop's decision, case by case: seconds to wait before the next frame.
TEST(FrameWait, WaitsOnlyWhenIdleAndNothingMoves)
{
    struct row {
        int app;
        bool idle, nested, platform_window, animates, paused;
        double due, wait;
    };
    const double REST = FRAME_REST_SECONDS;
    ASSERT_GT(REST, 60.0) << "at rest, no frame in a minute";
    const row rows[] = {
        {APP_WINGSMITH, false, false, false, false, false, 0.0, 0.0},   // input came: draw at once
        {APP_WINGSMITH, true, false, false, false, false, 0.0, REST},   // at rest: until a message
        {APP_WINGSMITH, true, false, false, false, false, 0.4, 0.4},    // a tool tip due
        {APP_WINGSMITH, true, false, false, true, false, 0.0, 0.05},    // a blinking cursor
        {APP_WINGSMITH, true, false, false, true, false, 0.02, 0.02},   // and a tool tip due sooner
        {APP_HULLWRIGHT, true, true, false, false, false, 0.0, 0.0},    // its own run of frames in a command
        {APP_HULLWRIGHT, true, true, true, false, false, 0.0, REST},    // a platform window waits for the user
        {APP_VANTREL, true, false, false, false, false, 0.0, 0.0},      // flying: every frame
        {APP_VANTREL, true, false, false, false, true, 0.0, 1.0},       // paused and still: rests
        {APP_VANTREL, true, false, false, false, true, 0.4, 1.0},       // its pause text blinks a second at a time
        {APP_VANTREL, true, false, false, true, true, 0.0, 0.0},        // paused, the view moving
        {APP_VANTREL, false, false, false, false, true, 0.0, 0.0},      // paused, a key pressed
        {APP_VANTREL, true, true, false, false, true, 0.0, 0.0},        // paused inside a command's frames
    };
    for (const row &r : rows) {
        frame_wait_facts f{r.app, r.idle, r.nested, r.platform_window, r.animates, r.paused};
        f.due = r.due;
        EXPECT_EQ(frame_wait_seconds(f), r.wait) << "app " << r.app << " idle " << r.idle << " nested " << r.nested
                                                 << " platform " << r.platform_window << " animates "
                                                 << r.animates << " paused " << r.paused << " due " << r.due;
    }
}

TEST_F(Frame, CursorHidesAfterTenStillSecondsAndReturnsOnAMove)
{
    painted();
    post(PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(500, 400));
    frame(0.1);
    while (clk.elapsed_time < 9.95f) {
        EXPECT_EQ(PLAT_cursor_shown(), 1) << clk.elapsed_time;
        frame(0.1);
    }
    frame(0.1);
    frame(0.1);
    EXPECT_EQ(PLAT_cursor_shown(), 0);
    post(PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(501, 400));
    frame(0.1);
    EXPECT_EQ(PLAT_cursor_shown(), 1);
    EXPECT_FLOAT_EQ(inp.m_move_time, clk.elapsed_time);
}

struct mouse_case {
    int app;
    int w, h;          // screen
    int px, py;        // client pixel, y from the top
    float win_x, win_y;
    float mx, my;      // layout position expected
};

TEST_F(Frame, MouseMapsOntoTheLayout)
{
    const int tool = APP_WINGSMITH;
    const mouse_case cases[] = {
        {tool, 1024, 768, 0, 0, 0, 0, 0.0f, 768.0f},          // top-left corner of 1024 x 768
        {tool, 1024, 768, 1023, 767, 0, 0, 1023.0f, 1.0f},
        {APP_VANTREL, 1280, 1024, 0, 0, 0, 0, 0.0f, 819.2f},  // top row of 1280 x 1024: the surplus lies above
        {APP_VANTREL, 1280, 1024, 640, 1024, 0, 0, 512.0f, 0.0f},
        {tool, 1280, 1024, 0, 0, 0, 0, 0.0f, 768.0f},         // in a tool it lies below
        {tool, 1280, 1024, 640, 1024, 0, 0, 512.0f, -51.2f},
        {tool, 900, 700, 0, 0, 0, 0, 0.0f, 768.0f},           // narrower than the layout, taller than 4:3
        {tool, 900, 700, 450, 700, 0, 0, 512.0f, -28.4444f},
        {tool, 1600, 1024, 0, 512, 0, 0, -88.0f, 384.0f},     // the layout is centred across
        {tool, 1024, 768, 312, 268, 312, 274, 0.0f, 226.0f},  // relative to an open window
    };
    painted();
    for (const auto &c : cases) {
        app_id = c.app;
        screen(c.w, c.h);
        wnd.win_x = c.win_x;
        wnd.win_y = c.win_y;
        post(PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(c.px, c.py));
        VEZEZU_pump_messages();
        EXPECT_NEAR(inp.mx, c.mx, 1e-3f) << c.w << "x" << c.h << " " << c.px << "," << c.py;
        EXPECT_NEAR(inp.my, c.my, 1e-3f) << c.w << "x" << c.h << " " << c.px << "," << c.py;
    }
    app_id = tool;
}

TEST_F(Frame, ButtonsKeysAndClose)
{
    painted();
    frame(0.02);
    post(PLAT_MSG_LBUTTONDOWN);
    frame(0.02);
    EXPECT_EQ(inp.mouse_clicked, 1);
    EXPECT_EQ(inp.now_dragging, 1);
    EXPECT_FLOAT_EQ(inp.m_down_time, clk.elapsed_time);
    frame(0.3);
    EXPECT_EQ(inp.mouse_clicked, 0);  // one frame only
    EXPECT_EQ(inp.delay_dragging, 0);
    frame(0.3);
    EXPECT_EQ(inp.delay_dragging, 1);  // held for more than half a second
    post(PLAT_MSG_RBUTTONUP);
    frame(0.02);
    EXPECT_EQ(inp.mouse_lifted, 1);
    EXPECT_EQ(inp.now_dragging, 0);
    EXPECT_EQ(inp.delay_dragging, 0);

    post(PLAT_MSG_KEYDOWN, PLAT_VK_A);
    frame(0.02);
    EXPECT_EQ(inp.key_hit, 1);
    EXPECT_EQ(inp.any_key_is_down, 1);
    inp.fire_key_is_down = 1;
    post(PLAT_MSG_KEYUP, PLAT_VK_A);
    frame(0.02);
    EXPECT_EQ(inp.key_hit, 0);
    EXPECT_EQ(inp.any_key_is_down, 0);
    EXPECT_EQ(inp.fire_key_is_down, 0);

    EXPECT_EQ(gdone, 0);
    post(PLAT_MSG_CLOSE);  // closing the window ends the program
    frame(0.02);
    EXPECT_EQ(gdone, 1);
}

int taken_keys;
int key_filter_takes_all(unsigned, long, long)
{
    ++taken_keys;
    return 0;
}
long user_lparam;
void user_message(long lparam) { user_lparam = lparam; }

TEST_F(Frame, ProgramFiltersSeeKeysFirstAndGetItsOwnMessage)
{
    program_hooks.key_filter = key_filter_takes_all;
    program_hooks.user_message = user_message;
    painted();
    post(PLAT_MSG_KEYDOWN, PLAT_VK_A);
    post(PLAT_MSG_USER, 0, 2);
    frame(0.02);
    EXPECT_EQ(taken_keys, 1);
    EXPECT_EQ(inp.key_hit, 0);
    EXPECT_EQ(user_lparam, 2);
}

std::string keys_seen;
void record_key(int kind, int key)
{
    if (kind == 0) keys_seen += static_cast<char>(key);
}

// A slow frame takes several key messages at once: each keeps the modifiers of its own event,
// whatever the keyboard holds when the frame reads it. A message that carries none reads them then.
TEST_F(Frame, KeysCarryTheModifiersOfTheirOwnEvent)
{
    program_hooks.APPLICATION_handlekey = record_key;
    painted();
    keys_seen.clear();
    PLAT_script_set_key(PLAT_VK_SHIFT, 0);  // Shift is up again when the frame runs
    post(PLAT_MSG_KEYDOWN, PLAT_VK_A, PLAT_KEY_MODS_KNOWN | PLAT_KEY_SHIFT);
    post(PLAT_MSG_KEYUP, PLAT_VK_A, PLAT_KEY_MODS_KNOWN | PLAT_KEY_SHIFT);
    post(PLAT_MSG_KEYDOWN, PLAT_VK_A + 1, PLAT_KEY_MODS_KNOWN);
    post(PLAT_MSG_KEYUP, PLAT_VK_A + 1, PLAT_KEY_MODS_KNOWN);
    frame(0.2);
    EXPECT_EQ(keys_seen, "Ab");
    keys_seen.clear();
    PLAT_script_set_key(PLAT_VK_SHIFT, 1);  // held down now, the C pressed without it
    post(PLAT_MSG_KEYDOWN, PLAT_VK_A + 2, PLAT_KEY_MODS_KNOWN);
    post(PLAT_MSG_KEYDOWN, PLAT_VK_A + 3);  // posted by the program: Shift read now
    frame(0.2);
    PLAT_script_set_key(PLAT_VK_SHIFT, 0);
    EXPECT_EQ(keys_seen, "cD");
}

TEST_F(Frame, UnattendedRunEndsAfterItsFrames)
{
    painted();
    PLAT_quit_after_frames(25);
    long n = 0;
    while (!gdone && n < 1000) {
        frame(0.02);
        ++n;
    }
    EXPECT_EQ(gdone, 1);
    EXPECT_EQ(PLAT_swap_count(), 26);  // the frame that took the close request still presents
}

TEST(Lookup, MapsTheLayoutOntoTheWiderViewAndBack)
{
    wnd.lookup_rat_use = 1.0f;
    EXPECT_FLOAT_EQ(lookup_x(0), -200.0f);
    EXPECT_FLOAT_EQ(lookup_x(1024), 1224.0f);
    EXPECT_FLOAT_EQ(lookup_y(768), 768.0f);
    EXPECT_FLOAT_EQ(lookup_y(0), -300.0f);
    EXPECT_FLOAT_EQ(lookup_x(-102.4f), -342.4f);  // outside the range: extrapolated
    EXPECT_NEAR(lookup_x_inv(-200.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(lookup_x_inv(1224.0f), 1024.0f, 1e-3f);
    EXPECT_NEAR(lookup_y_inv(-300.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(lookup_y_inv(768.0f), 768.0f, 1e-3f);
    for (float r : {0.0f, 0.3f, 1.0f}) {
        wnd.lookup_rat_use = r;
        for (float v : {0.0f, 17.5f, 512.0f, 767.0f}) {
            EXPECT_NEAR(lookup_x_inv(lookup_x(v)), v, 1e-3f);
            EXPECT_NEAR(lookup_y_inv(lookup_y(v)), v, 1e-3f);
        }
    }
    wnd.lookup_rat_use = -2.56f;  // a degenerate range gives the centre
    EXPECT_FLOAT_EQ(lookup_x_inv(100.0f), 512.0f);
    EXPECT_FLOAT_EQ(lookup_y_inv(100.0f), 384.0f);
    wnd.lookup_rat_use = 0.0f;
}

TEST_F(Frame, ARecordingTakesTheFramesTheLoopDraws)
{
    if (!MOV_available()) GTEST_SKIP() << MOV_missing();
    painted();
    io_temp_dir dir;
    C_to_C(dir.str("untitled.mov").c_str(), mvi.movie_entered_path);
    mvi.movie_dx = 320, mvi.movie_dy = 240;
    mvi.movie_framerate = 20.0f;
    frame(0.02);
    MOV_startrecord();
    ASSERT_EQ(mvi.movie_in_prog, 1);
    // 11 s of 60 Hz frames: the first second after the key, then 10 s recorded.
    for (int f = 0; f < 660; ++f) {
        frame(1.0 / 60.0);
        movie_encoder_wait();  // the scripted clock would outrun the encoder
    }
    MOV_stoprecord();
    EXPECT_EQ(movie_recording_counts().dropped, 0);
    plat_movie_info info;
    std::string why;
    ASSERT_TRUE(PLAT_movie_decode(dir.str("untitled take-1.webm").c_str(), info, nullptr, 0, why)) << why;
    EXPECT_EQ(info.codec, "vp8");
    EXPECT_NEAR(static_cast<double>(info.times.size()), 200.0, 2.0);
}

}  // namespace
