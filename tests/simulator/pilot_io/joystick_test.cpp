// Controllers: the axis pipeline (calibration, curve, functions), the joystick latch, mouse
// flying, button slots and the real controller path through virtual controllers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PILOT_IO.H"
#include "joystick_axes.H"
#include "PLAT.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "shared_records.H"

namespace {

struct outputs {
    float v[JOY_AXIS_FUNCTIONS] = {};
    void read(int fly)
    {
        read_joystick_axes(v, fly);
    }
};

std::vector<int> g_down, g_up;
std::vector<std::pair<int, float>> g_throttle;

class Joystick : public ::testing::Test {
protected:
    std::vector<int> handles;
    void SetUp() override
    {
        kvtest::clear_shared_records();
        dvc.has_joy = inp.mouse_is_joy = 0;
        dvc.eq_cirrusII_fun = dvc.eq_cirrusII_app = dvc.eq_FLcollec = 0;
        wnd.top_win = WIN_MAIN;
        joyW_tab = 0;
        for (int i = 0; i < 3; ++i) {
            dvc.joy_null_rat[i] = 0;
            dvc.joy_sens_rat[i] = 1;
        }
        for (int i = 0; i < 15; ++i) {
            dvc.joy_AXIS_use[i] = JOY_AXIS_NONE;
            dvc.joy_rev_axis[i] = 0;
            dvc.lo_raw_dat[i] = -100;
            dvc.hi_raw_dat[i] = 100;
        }
        for (int &b : dvc.joy_BUTN_use) b = JOY_BTN_NONE;
        clk.prd = 0.1f;
        pio_services = pilot_io_services{};
        g_down.clear();
        g_up.clear();
        g_throttle.clear();
        PLAT_joy_test_virtual_only(1);
        init_joystick();
    }
    void TearDown() override
    {
        for (int h : handles) PLAT_joy_test_detach(h);
        close_joystick();
        pio_services = pilot_io_services{};
    }
    int attach(int axes, int hats, int buttons)
    {
        int h = PLAT_joy_test_attach(axes, hats, buttons);
        EXPECT_GE(h, 0);
        handles.push_back(h);
        return h;
    }
    void detach(int h)
    {
        PLAT_joy_test_detach(h);
        for (auto it = handles.begin(); it != handles.end(); ++it)
            if (*it == h) {
                handles.erase(it);
                break;
            }
    }
};

TEST_F(Joystick, CalibrationMapsTheObservedRangeOntoTheTarget)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float rlo, rhi;
        int rev;
        float lo, hi, in, expect;
    } cases[] = {
        {9.9e9f, -9.9e9f, 0, -1, 1, 50, 0},  // reset range: middle (lo > hi is no range either)
        {20, 20, 0, 0, 1, 20, 0.5f},        // lo = hi
        {-100, 100, 0, -1, 1, 50, 0.5f},
        {-100, 100, 1, -1, 1, 50, -0.5f},   // reversed
        {-100, 100, 0, -1, 1, 300, 1},      // limited
        {-100, 100, 1, -1, 1, -300, 1},
        {-100, 100, 0, 0, 1, -100, 0},
        {-100, 100, 0, 0, 1, 0, 0.5f},
        {-100, 100, 0, -1, 1, nan, 0},      // non-finite input: middle
        {-inf, 100, 0, 0, 1, 3, 0.5f},      // non-finite range: middle
    };
    for (const auto &c : cases) {
        dvc.lo_raw_dat[4] = c.rlo;
        dvc.hi_raw_dat[4] = c.rhi;
        dvc.joy_rev_axis[4] = c.rev;
        float v = c.in;
        joy_calibrate_axis(4, c.lo, c.hi, &v);
        if (c.rlo > c.rhi) {
            // the reset range widens from nothing; an axis not yet moved reads the middle
            EXPECT_TRUE(v >= c.lo && v <= c.hi);
            continue;
        }
        EXPECT_FLOAT_EQ(v, c.expect) << c.rlo << " " << c.rhi << " rev " << c.rev << " in " << c.in;
    }
}

TEST_F(Joystick, CurveShiftsByTheNullZoneUnlessItsSlidersAreOnTop)
{
    dvc.has_joy = 1;
    dvc.joy_null_rat[0] = 0.1f;
    dvc.joy_sens_rat[0] = 2.0f;
    const float full = std::pow(0.9f, 1.5f) * 2.0f;
    const struct {
        int top_win, tab;
        float in, expect;
    } cases[] = {
        {0, 0, 0.05f, 0}, {0, 0, -0.05f, 0}, {0, 0, 1, full}, {0, 0, -1, -full},
        {4, 1, 1, 2.0f},                                  // sliders on top: no null zone
        {4, 1, 0.05f, std::pow(0.05f, 1.5f) * 2.0f},
        {4, 0, 1, full},                                  // another tab: null zone applies
    };
    for (const auto &c : cases) {
        wnd.top_win = c.top_win;
        joyW_tab = c.tab;
        EXPECT_NEAR(joy_shape_axis(c.in, 0), c.expect, 1e-6) << c.top_win << "/" << c.tab << " " << c.in;
    }
    // Stored values out of their range act as the nearest sound one.
    wnd.top_win = WIN_MAIN;
    dvc.joy_null_rat[1] = 7.0f;
    dvc.joy_sens_rat[1] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(joy_shape_axis(1, 1), 0);
    dvc.joy_null_rat[1] = 0;
    EXPECT_FLOAT_EQ(joy_shape_axis(1, 1), 1);
}

TEST_F(Joystick, VirtualControllersFillTheSlotsAndScaleTheirAxes)
{
    int a = attach(6, 1, 12), b = attach(2, 0, 16);
    ASSERT_GE(a, 0);
    outputs o;
    PLAT_joy_test_axis(a, 0, -32768);
    PLAT_joy_test_axis(a, 1, 0);
    PLAT_joy_test_axis(a, 3, 32767);
    PLAT_joy_test_axis(b, 1, 32767);
    PLAT_joy_test_hat(a, 0, 2);         // right
    PLAT_joy_test_button(a, 0, 1);
    PLAT_joy_test_button(b, 15, 1);
    o.read(1);
    EXPECT_FLOAT_EQ(dvc.joy_raw_dat[0], -100);
    EXPECT_FLOAT_EQ(dvc.joy_raw_dat[1], 0);
    EXPECT_FLOAT_EQ(dvc.joy_raw_dat[3], 100);
    EXPECT_FLOAT_EQ(dvc.joy_raw_dat[7], 100);  // second controller's axes follow the first's six
    // First controller: hat 0 in slots 0-7 (right = slot 2), buttons in 8-23; the second's
    // buttons follow from 24.
    for (int i = 0; i < 96; ++i) {
        bool want = i == 2 || i == 8 || i == 24 + 15;
        EXPECT_EQ(dvc.n_button_pressed[i] != 0, want) << i;
    }
}

TEST_F(Joystick, HatDirections)
{
    int a = attach(0, 1, 0);
    const struct {
        int bits, slot;
    } cases[] = {{1, 0}, {3, 1}, {2, 2}, {6, 3}, {4, 4}, {12, 5}, {8, 6}, {9, 7}, {0, -1}, {5, -1}};
    outputs o;
    for (const auto &c : cases) {
        PLAT_joy_test_hat(a, 0, c.bits);
        o.read(1);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(dvc.n_button_pressed[i] != 0, i == c.slot) << c.bits << " slot " << i;
    }
}

TEST_F(Joystick, AxisFunctionsWriteTheirOutputs)
{
    int a = attach(8, 0, 0);
    dvc.has_joy = 1;
    pln[0].RSC_mingreen_PROP = 150;
    pln[0].RSC_redline_PROP = 150.5f;  // closer than 1: red line taken as min green + 1
    pln[0].vect_min = -0.5f;
    pln[0].vect_max = 1.0f;
    for (int s = 0; s < 8; ++s) PLAT_joy_test_axis(a, s, 32767);  // all full
    const struct {
        int f, vectEQ, sweepEQ;
        float expect;
    } cases[] = {
        {JOY_AXIS_THROTTLE, 0, 0, 1}, {JOY_AXIS_PROP, 0, 0, 151}, {JOY_AXIS_VECTOR, 1, 0, 1.0f},
        {JOY_AXIS_VECTOR, 0, 0, -7},  {JOY_AXIS_SWEEP, 0, 1, 1},      {JOY_AXIS_SWEEP, 0, 0, -7},
    };
    for (const auto &c : cases) {
        outputs o;
        for (float &v : o.v) v = -7;
        dvc.joy_AXIS_use[0] = c.f;
        pln[0].vectEQ = c.vectEQ;
        pln[0].varsweepEQ = c.sweepEQ;
        o.read(1);
        EXPECT_FLOAT_EQ(o.v[c.f], c.expect) << "function " << c.f;
    }
    // Network-supplied pitch is left alone; functions out of range act as none.
    outputs o;
    o.v[JOY_AXIS_PITCH] = 0.25f;
    dvc.joy_AXIS_use[0] = JOY_AXIS_PITCH;
    dvc.joy_AXIS_use[1] = 13;
    dvc.joy_AXIS_use[2] = -4;
    net.getting_ptch = 1;
    o.read(1);
    EXPECT_FLOAT_EQ(o.v[JOY_AXIS_PITCH], 0.25f);
    // Pedal flags: brakes win over plain pedals.
    dvc.joy_AXIS_use[0] = JOY_AXIS_YAW;
    o.read(1);
    EXPECT_EQ(dvc.eq_ped_nobrk, 1);
    dvc.joy_AXIS_use[1] = JOY_AXIS_LEFT_BRAKE;
    o.read(1);
    EXPECT_EQ(dvc.eq_ped_nobrk, 0);
    EXPECT_EQ(dvc.eq_ped_wibrk, 1);
}

TEST_F(Joystick, FirstStickMovementSwitchesJoystickModeOnAndEndsMouseFlying)
{
    int a = attach(2, 0, 0);
    dvc.joy_AXIS_use[1] = JOY_AXIS_PITCH;
    inp.mouse_is_joy = 1;
    pln[0].HUD_cntrx = 512;
    pln[0].HUD_cntry = 384;
    const struct {
        float mx, my, pitch, roll;
    } mouse[] = {{512, 384, 0, 0}, {562, 334, 0.5f, 0.5f}, {2000, 2000, -1, 1}, {0, 0, 1, -1}};
    outputs o;
    for (const auto &m : mouse) {
        inp.mx = m.mx;
        inp.my = m.my;
        o.read(1);
        EXPECT_NEAR(o.v[JOY_AXIS_PITCH], m.pitch, 1e-6);
        EXPECT_NEAR(o.v[JOY_AXIS_ROLL], m.roll, 1e-6);
    }
    PLAT_joy_test_axis(a, 1, 3);  // 0.009 raw units: below the latch's threshold
    o.read(1);
    EXPECT_EQ(dvc.has_joy, 0);
    PLAT_joy_test_axis(a, 1, 16000);
    o.read(1);
    EXPECT_EQ(dvc.has_joy, 1);
    EXPECT_EQ(inp.mouse_is_joy, 0);
    PLAT_joy_test_axis(a, 1, 0);
    o.read(1);
    EXPECT_EQ(dvc.has_joy, 1);  // kept for the rest of the run
    EXPECT_NEAR(o.v[JOY_AXIS_PITCH], 0, 1e-6);
}

TEST_F(Joystick, MainScreenClickTogglesMouseFlyingNearTheHud)
{
    pln[0].HUD_cntrx = 512;
    pln[0].HUD_cntry = 384;
    const struct {
        float dx;
        int has_joy, rawjoy, peer, atc, expect;
    } cases[] = {
        {99, 0, 0, 0, 0, 1}, {101, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0},
        {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0},
    };
    for (const auto &c : cases) {
        inp.mouse_is_joy = 0;
        dvc.has_joy = c.has_joy;
        net.getting_rawjoy[1] = c.rawjoy;
        net.use_ip[7] = c.peer;
        atc_window_on = c.atc;
        inp.mx = 512 + c.dx;
        inp.my = 384;
        joy_main_screen_click();
        EXPECT_EQ(inp.mouse_is_joy, c.expect) << c.dx << " " << c.has_joy << c.rawjoy << c.peer << c.atc;
    }
    atc_window_on = 0;
}

void rec_down_handlekey(int, int key) { g_down.push_back(key); }

TEST_F(Joystick, ButtonsPressAllBeforeReleasesAndAFlickerIsUnseen)
{
    int a = attach(1, 0, 4);
    dvc.has_joy = 1;
    // Return and space are pressed on press only, so record through the key service.
    set.key_map[KEY_CMD_PAUSE] = 'p';
    dvc.joy_BUTN_use[0] = JOY_BTN_RETURN_KEY;
    dvc.joy_BUTN_use[1] = JOY_BTN_PITCH_HOLD_RELEASED;  // altitude mode 9 on press, 17 on release
    dvc.joy_BUTN_use[2] = JOY_BTN_FIRE_WEAPON;
    pio_services.handlekey = rec_down_handlekey;
    outputs o;
    PLAT_joy_test_button(a, 1, 1);
    o.read(1);
    EXPECT_EQ(set.altitude_mode, 9);
    // Button 1 released and button 0 pressed in one frame: the press runs first.
    PLAT_joy_test_button(a, 1, 0);
    PLAT_joy_test_button(a, 0, 1);
    set.altitude_mode = 0;
    o.read(1);
    EXPECT_EQ(g_down, std::vector<int>({13}));
    EXPECT_EQ(set.altitude_mode, 17);
    // Pressed and released between two reads: nothing.
    PLAT_joy_test_button(a, 2, 1);
    PLAT_joy_test_button(a, 2, 0);
    o.read(1);
    EXPECT_EQ(g_down, std::vector<int>({13}));
    // A command out of range from a preference file or a peer acts as none.
    dvc.joy_BUTN_use[3] = 400;
    PLAT_joy_test_button(a, 3, 1);
    o.read(1);
    EXPECT_EQ(g_down, std::vector<int>({13}));
}

TEST_F(Joystick, AFourthControllerIsNotOpenedAndExtraSlotsAreDropped)
{
    // Three controllers of 8 axes: slots 0-14 then dropped; 3 x (4 hats + 16 buttons) = 144
    // button slots of which 96 are kept.
    int a = attach(8, 4, 16), b = attach(8, 4, 16), c = attach(8, 4, 16), d = attach(8, 4, 16);
    (void)a;
    (void)b;
    PLAT_joy_test_axis(c, 7, 32767);  // would land past slot 14
    PLAT_joy_test_axis(d, 0, 32767);  // not opened: never seen
    PLAT_joy_test_axis(b, 6, -32768); // axis slot 14
    PLAT_joy_test_button(c, 15, 1);   // button slot 143: dropped
    PLAT_joy_test_button(b, 15, 1);   // 48 + 32 + 15 = 95
    outputs o;
    o.read(1);
    EXPECT_FLOAT_EQ(dvc.joy_raw_dat[14], -100);
    EXPECT_TRUE(dvc.n_button_pressed[95]);
    for (int i = 0; i < 95; ++i) EXPECT_FALSE(dvc.n_button_pressed[i]) << i;
}

TEST_F(Joystick, UnpluggedControllerCentresTheStickReleasesButtonsAndComesBackToItsSlots)
{
    int a = attach(4, 0, 2), b = attach(4, 0, 2);
    dvc.has_joy = 1;
    dvc.joy_AXIS_use[4] = JOY_AXIS_PITCH;  // second controller: pitch, left brake, throttle
    dvc.joy_AXIS_use[5] = JOY_AXIS_LEFT_BRAKE;
    dvc.joy_AXIS_use[6] = JOY_AXIS_THROTTLE;
    dvc.joy_AXIS_use[0] = JOY_AXIS_ROLL;  // first controller: roll
    dvc.joy_BUTN_use[16 + 0] = JOY_BTN_PITCH_HOLD_RELEASED;
    for (int s = 0; s < 3; ++s) PLAT_joy_test_axis(b, s, 32767);
    PLAT_joy_test_axis(a, 0, 32767);
    PLAT_joy_test_button(b, 0, 1);
    outputs o;
    o.read(1);
    EXPECT_FLOAT_EQ(o.v[JOY_AXIS_PITCH], 1);
    EXPECT_FLOAT_EQ(o.v[JOY_AXIS_LEFT_BRAKE], 1);
    EXPECT_FLOAT_EQ(o.v[JOY_AXIS_THROTTLE], 1);
    EXPECT_EQ(set.altitude_mode, 9);
    detach(b);
    o.read(1);
    EXPECT_FLOAT_EQ(o.v[JOY_AXIS_PITCH], 0);  // stick and brake centred
    EXPECT_FLOAT_EQ(o.v[JOY_AXIS_LEFT_BRAKE], 0);
    EXPECT_FLOAT_EQ(o.v[JOY_AXIS_THROTTLE], 1);  // lever stays
    EXPECT_FLOAT_EQ(o.v[JOY_AXIS_ROLL], 1);  // the other controller keeps its slots
    EXPECT_EQ(set.altitude_mode, 17);
    EXPECT_EQ(dvc.has_joy, 1);
    // Written once: whatever else drives the stick then is left alone.
    o.v[JOY_AXIS_PITCH] = 0.3f;
    o.read(1);
    EXPECT_FLOAT_EQ(o.v[JOY_AXIS_PITCH], 0.3f);
    // Plugged back, it returns to its slots.
    int b2 = attach(4, 0, 2);
    PLAT_joy_test_axis(b2, 0, -32768);
    o.read(1);
    EXPECT_FLOAT_EQ(dvc.joy_raw_dat[4], -100);
    EXPECT_FLOAT_EQ(o.v[JOY_AXIS_PITCH], -1);
}

}  // namespace
