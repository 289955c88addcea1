// Controller settings from a preference file that a hand, another program or an older
// version wrote badly: nothing out of range indexes a table, nothing non-finite reaches the
// controls. The same tests run under AddressSanitizer (pilot_io_asan).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_PRF.H"
#include "PILOT_IO.H"
#include "joystick_axes.H"
#include "PLAT.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "shared_records.H"

namespace {

class JoystickPrefs : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;
    int handle = -1;

    void SetUp() override
    {
        app_id = APP_VANTREL;
        kvtest::clear_shared_records();
        set.draw_aircrafts = 5;
        prg.planet = 0;
        con.planet_rad = 6378145.0f;
        con.sl_P_pas = 101325.0f;
        clk.prd = 0.05f;
        dvc.has_joy = inp.mouse_is_joy = 0;
        dvc.eq_cirrusII_fun = dvc.eq_cirrusII_app = dvc.eq_FLcollec = 0;
        dvc.sercom = 0;
        pio_services = pilot_io_services{};
        PLAT_joy_test_virtual_only(1);
        init_joystick();
    }
    void TearDown() override
    {
        PLAT_joy_test_detach(handle);
        close_joystick();
        std::memset(&set, 0, sizeof set);
    }
    int prefs(int use)
    {
        auto p = tmp.path("joy.prf");
        return handle_prefs(0, use, p.data());
    }
};

TEST_F(JoystickPrefs, OutOfRangeFunctionsAndCommandsNeverIndexAndBadNumbersNeverFly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The file: every kind of bad value in each field.
    const int bad_functions[15] = {13, -1, 40, INT_MAX, INT_MIN, 255, 12, 1, 2, 3, 4, 5, 6, 7, 99};
    const int bad_commands[6] = {JOY_BTN_FUNCTIONS, -1, 400, INT_MAX, INT_MIN, 1000};
    for (int s = 0; s < 15; ++s) {
        dvc.joy_AXIS_use[s] = bad_functions[s];
        dvc.lo_raw_dat[s] = s % 2 ? nan : -100;
        dvc.hi_raw_dat[s] = s % 3 ? inf : 100;
    }
    for (int b = 0; b < 96; ++b) dvc.joy_BUTN_use[b] = bad_commands[b % 6];
    dvc.joy_null_rat[0] = 7;
    dvc.joy_null_rat[1] = nan;
    dvc.joy_null_rat[2] = -2;
    dvc.joy_sens_rat[0] = -3;
    dvc.joy_sens_rat[1] = inf;
    dvc.joy_sens_rat[2] = 0;
    ASSERT_EQ(prefs(PRF_WRITE), 1);

    // What is set now: sound values in the first slots, and values a plug-in or peer left
    // out of range in the rest.
    for (int s = 0; s < 15; ++s) dvc.joy_AXIS_use[s] = s < 3 ? s + 1 : 50 + s;
    for (int b = 0; b < 96; ++b) dvc.joy_BUTN_use[b] = b < 8 ? JOY_BTN_FIRE_WEAPON : JOY_BTN_FUNCTIONS + b;
    ASSERT_EQ(prefs(PRF_READ), 1);
    EXPECT_TRUE(alerts.seen.empty());
    // Functions and commands out of range keep what was set; the good ones come from the
    // file (slot 6 held 12 there, slot 7 held 1).
    EXPECT_EQ(dvc.joy_AXIS_use[0], 1);
    EXPECT_EQ(dvc.joy_AXIS_use[1], 2);
    EXPECT_EQ(dvc.joy_AXIS_use[6], 12);
    EXPECT_EQ(dvc.joy_AXIS_use[7], 1);
    EXPECT_EQ(dvc.joy_AXIS_use[14], 64);
    EXPECT_EQ(dvc.joy_BUTN_use[0], JOY_BTN_FIRE_WEAPON);
    EXPECT_EQ(dvc.joy_BUTN_use[95], JOY_BTN_FUNCTIONS + 95);
    // Numbers that divide or scale are made sound on reading.
    for (int s = 0; s < 15; ++s) {
        EXPECT_TRUE(std::isfinite(dvc.lo_raw_dat[s]) && std::isfinite(dvc.hi_raw_dat[s])) << s;
        if (s % 2 == 0 && s % 3 == 0) {
            EXPECT_FLOAT_EQ(dvc.lo_raw_dat[s], -100) << s;
        }
    }
    EXPECT_FLOAT_EQ(dvc.joy_null_rat[0], 1);
    EXPECT_FLOAT_EQ(dvc.joy_null_rat[1], 0);
    EXPECT_FLOAT_EQ(dvc.joy_null_rat[2], 0);
    for (float s : dvc.joy_sens_rat) EXPECT_FLOAT_EQ(s, 1);

    // Fly with everything moved and pressed: a controller with every axis, hat and button.
    handle = PLAT_joy_test_attach(8, 4, 16);
    ASSERT_GE(handle, 0);
    dvc.has_joy = 1;
    pln[0].vectEQ = pln[0].varsweepEQ = 1;
    pln[0].vect_max = 1;
    pln[0].num_engines = 2;
    int keys = 0;
    static int *key_count;
    key_count = &keys;
    pio_services.handlekey = [](int, int) { ++*key_count; };
    float v[JOY_AXIS_FUNCTIONS] = {};
    for (int frame = 0; frame < 4; ++frame) {
        for (int a = 0; a < 8; ++a) PLAT_joy_test_axis(handle, a, frame % 2 ? -32768 : 32767);
        for (int h = 0; h < 4; ++h) PLAT_joy_test_hat(handle, h, frame % 2 ? 3 : 1);
        for (int b = 0; b < 16; ++b) PLAT_joy_test_button(handle, b, frame < 2);
        read_joystick_axes(v, 1);
        for (int k = 1; k <= 12; ++k) EXPECT_TRUE(std::isfinite(v[k])) << "output " << k << " frame " << frame;
        for (int k = 1; k <= 3; ++k) EXPECT_LE(std::fabs(v[k]), 1.0f) << k;
    }
    // Only the good command (space on the first hat's eight slots) ran, once per press.
    EXPECT_EQ(keys, 4);
}

}  // namespace
