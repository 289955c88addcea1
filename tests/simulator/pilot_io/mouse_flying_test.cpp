// Flying with the mouse through the simulator's frame: a click near the HUD centre turns
// it on or off, and the mouse's distance from the centre becomes roll and pitch.
#include <gtest/gtest.h>

#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "SIM_MAIN.H"
#include "sim_window.H"
#include "HL_GRAPH.H"

namespace {

class MouseFlying : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&net, 0, sizeof net);
        std::memset(&pln[0], 0, sizeof pln[0]);
        kvtest::open_sim_window();
        ren.view_type = CMD_VIEW_LEFT_45;  // an outside view: the panel takes no clicks
        pln[0].HUD_cntrx = 512;
        pln[0].HUD_cntry = 384;
        atc_window_on = 0;
        frame();  // the first paint starts the frames
        // Paused, the frame reads the controls itself (buttons and mouse keep working).
        prg.paused = 1;
    }
    void TearDown() override
    {
        PLAT_use_system_backend();
        program_hooks = program_hooks_struct{};
        atc_window_on = 0;
        prg.paused = 0;
    }
    // Mouse positions in the 1024 x 768 layout, y up, as the frame sees them.
    void move(float x, float y)
    {
        PLAT_post_message(wnd.wind, PLAT_MSG_MOUSEMOVE, 0,
                          PLAT_mouse_lparam(static_cast<int>(x), static_cast<int>(768 - y)));
        frame();
    }
    void click(float x, float y)
    {
        move(x, y);
        PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
        frame();
        PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0);
        frame();
    }
    static void frame()
    {
        PLAT_script_advance_time(0.02);
        VEZEZU_event_proc();
    }
};

TEST_F(MouseFlying, AClickAtTheHudTurnsItOnAndTheMouseFlies)
{
    click(512 + 101, 384);  // just outside the circle
    EXPECT_EQ(inp.mouse_is_joy, 0);
    click(512 - 60, 384 + 79);  // 99 units away
    ASSERT_EQ(inp.mouse_is_joy, 1);
    const struct {
        float x, y, roll, pitch;
    } cases[] = {
        {512, 384, 0, 0},          // centre
        {562, 434, 0.5f, -0.5f},   // 50 right and 50 up
        {462, 334, -0.5f, 0.5f},
        {1020, 760, 1, -1},        // far out: full deflection
        {4, 8, -1, 1},
    };
    for (const auto &c : cases) {
        move(c.x, c.y);
        EXPECT_NEAR(ctl_flown.roll, c.roll, 1e-5) << c.x << ", " << c.y;
        EXPECT_NEAR(ctl_flown.ptch, c.pitch, 1e-5) << c.x << ", " << c.y;
    }
    // A second click near the centre gives the stick back.
    click(512, 384);
    EXPECT_EQ(inp.mouse_is_joy, 0);
    ctl_flown.roll = ctl_flown.ptch = 0.125f;
    move(600, 300);
    EXPECT_FLOAT_EQ(ctl_flown.roll, 0.125f);
    EXPECT_FLOAT_EQ(ctl_flown.ptch, 0.125f);
}

TEST_F(MouseFlying, AControllerAConsoleAPeerOrTheAtcWindowKeepItOff)
{
    const struct {
        const char *what;
        void (*set_up)();
    } cases[] = {
        {"a controller has moved", [] { dvc.has_joy = 1; }},
        {"a serial console", [] { dvc.eq_cirrusII_fun = 3; }},
        {"a peer flies from another seat", [] { net.use_ip[8] = 1; }},
        {"the network sends raw stick values", [] { net.getting_rawjoy[0] = 1; }},
        {"the ATC window takes the click", [] { atc_window_on = 1; }},
    };
    for (const auto &c : cases) {
        dvc.has_joy = dvc.eq_cirrusII_fun = 0;
        std::memset(&net, 0, sizeof net);
        atc_window_on = 0;
        inp.mouse_is_joy = 0;
        c.set_up();
        click(512, 384);
        EXPECT_EQ(inp.mouse_is_joy, 0) << c.what;
    }
    // Already on, a click while a controller rules switches it off, never on again.
    dvc.has_joy = 0;
    std::memset(&net, 0, sizeof net);
    atc_window_on = 0;
    dvc.eq_cirrusII_fun = 0;
    inp.mouse_is_joy = 1;
    net.use_ip[6] = 1;
    click(900, 100);
    EXPECT_EQ(inp.mouse_is_joy, 0);
}

}  // namespace
