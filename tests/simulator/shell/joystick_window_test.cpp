// The input window (4) by scripted clicks on a real display: the console model lists, the
// equipment page's once-a-second re-open of the serial console, the null-zone learning of
// page 1, and a picture of each page left beside the build.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "SHELL.H"
#include "draw_test.H"
#include "screen_shot.H"
#include "window_clicks.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace joystick_window_test {

namespace {

using window_clicks::frame;

// Fixture that runs the input window without a user. A test writes the global device, clock and
// stick state, draws a frame, then reads what the window left in those globals. They outlive each
// test, so TearDown puts the shared ones back.
class JoystickWindow : public draw_test::DrawTest {
protected:
    int master = -1;
    char slave[128] = {};
    // Read when the fixture is constructed, so before SetUp opens the window.
    const float keep_win_x = wnd.win_x, keep_win_y = wnd.win_y;  // the window's origin goes back with it

    void SetUp() override
    {
        DrawTest::SetUp();
        // The skip returns from SetUp and the test body does not run, but TearDown still does.
        if (!draw_test::gl_ready()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(draw_test::load_interface_look());
        C_plus_C(app_path, "Resources:menus:", men_path);
        C_plus_C(app_path, "Resources:text:", txt_path);
        lng.lang = 0;
        VEZEZU_setupforlang(0);
        HARDWARE_reset_run();
        HARDWARE_set_shared_name("/kestovar_joystick_window_test");
        // With no console model and no joystick, page 1 has no control device until a test sets
        // one.
        dvc.eq_cirrusII_fun = dvc.eq_cirrusII_app = 0;
        dvc.has_joy = 0;
        // Kept at 0 so that a plain frame is not a once-a-second one; second() raises it.
        clk.puff1 = 0;
        clk.prd = 0.1f;
        // A fatal alert becomes an exception that ends the test; other alert types pass without
        // effect.
        alert_test_hook = [](int type, const char *const[4]) {
            if (type == ALERT_FATAL) throw fatal_alert{type};
        };
        SIM_startwind(SIM_WIN_JOYSTICK, "test");
        // The pseudo-terminal's slave end gives the tests a device path that opens like a serial
        // port with no console attached.
        master = PLAT_pty_open(slave, sizeof slave);
        ASSERT_GE(master, 0);
    }
    void TearDown() override
    {
        HARDWARE_reset_run();
        PLAT_serial_close(master);
        dvc.eq_cirrusII_fun = dvc.eq_cirrusII_app = 0;
        dvc.serial_path[0] = 0;
        wnd.top_win = WIN_MAIN;
        wnd.win_x = keep_win_x, wnd.win_y = keep_win_y;
        clk.puff1 = 0;
        set.joyW_tab = 0;
        men_path[0] = txt_path[0] = 0;
        DrawTest::TearDown();
    }
    // Picks an item without opening the list: the code made from (x, y) says which list was used,
    // and the next frame takes the choice. For example, (820, 360) with item 5 sets
    // eq_cirrusII_app to 5.
    static void choose(float x, float y, int item)
    {
        select_popup_code = BTN_textlist_code(x, y);
        popup_menu_select = item;
        frame(joystick_window);
    }
    // Exactly one frame sees the tick, because the flag is cleared straight after it.
    static void second()
    {
        clk.puff1 = 1;
        frame(joystick_window);
        clk.puff1 = 0;
    }
};

TEST_F(JoystickWindow, TheTwoConsoleModelListsExcludeEachOther)
{
    set.joyW_tab = 2;
    // Starts with a model from the other list, so the pick below has something to clear. The
    // second pick then checks the opposite direction.
    dvc.eq_cirrusII_fun = 3;
    choose(820.0f, 360.0f, 5);
    EXPECT_EQ(dvc.eq_cirrusII_app, 5);
    EXPECT_EQ(dvc.eq_cirrusII_fun, 0);
    choose(820.0f, 400.0f, 2);
    EXPECT_EQ(dvc.eq_cirrusII_fun, 2);
    EXPECT_EQ(dvc.eq_cirrusII_app, 0);
}

TEST_F(JoystickWindow, TheEquipmentPageReopensThePortEachSecondOnlyWhileItShows)
{
    set.joyW_tab = 2;
    dvc.eq_cirrusII_fun = 1;
    C_to_C("/dev/kestovar-no-such-port", dvc.serial_path);
    second();
    EXPECT_FALSE(HARDWARE_port_open());
    EXPECT_NE(std::string(HARDWARE_port_failure()), "");
    // A new device path works within a second.
    C_to_C(slave, dvc.serial_path);
    second();
    EXPECT_TRUE(HARDWARE_port_open()) << HARDWARE_port_failure();

    // Left for page 0, a changed path is not taken up; back on page 2 it is.
    set.joyW_tab = 0;
    // One frame away from the equipment page comes before the path changes, so the next tick meets
    // a window already showing page 0.
    frame(joystick_window);
    C_to_C("/dev/kestovar-no-such-port-2", dvc.serial_path);
    second();
    EXPECT_TRUE(HARDWARE_port_open());
    set.joyW_tab = 2;
    second();
    // The path ignored on page 0 is tried at the first tick back on page 2. It cannot be opened,
    // so the port that was open until then ends up closed.
    EXPECT_FALSE(HARDWARE_port_open());
    EXPECT_NE(std::string(HARDWARE_port_failure()), "");
}

TEST_F(JoystickWindow, NullZonesLearnTheStickAndDecayOnlyWithAControlDevice)
{
    set.joyW_tab = 1;
    for (float &n : dvc.joy_null_rat) n = 0.3f;
    frame(joystick_window);
    for (float n : dvc.joy_null_rat) EXPECT_FLOAT_EQ(n, 0.3f) << "no stick, no console: kept";

    // A chosen console model is enough to count as a control device, even with has_joy at 0.
    dvc.eq_cirrusII_fun = 1;
    ctl_flown.ptch = 1.0f;
    ctl_flown.roll = ctl_flown.hdng = 0.0f;
    frame(joystick_window);
    // Learning upward takes a single frame: the zone goes from 0.3 straight to the full deflection
    // of 1.0.
    EXPECT_FLOAT_EQ(dvc.joy_null_rat[0], 1.0f);
    ctl_flown.ptch = 0.02f;
    for (int i = 0; i < 200; ++i) frame(joystick_window);
    // The decay stops at the present deflection: with the stick at 0.02, axis 0 falls from 1.0 to
    // between 0.02 and 0.05, while centred axis 1 falls below 0.01.
    EXPECT_LT(dvc.joy_null_rat[0], 0.05f);
    EXPECT_GE(dvc.joy_null_rat[0], 0.02f);
    EXPECT_LT(dvc.joy_null_rat[1], 0.01f);
    // TearDown does not reset the null zones, so they are cleared here for the tests that follow.
    for (float &n : dvc.joy_null_rat) n = 0.0f;
}

TEST_F(JoystickWindow, EachPageDrawsItsPicture)
{
    dvc.eq_cirrusII_fun = 0;
    C_to_C("/dev/kestovar-no-such-port", dvc.serial_path);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        set.joyW_tab = page;
        if (page == 2) {
            dvc.eq_cirrusII_fun = 1;
            dvc.eq_pfc_cirrus = dvc.eq_pfc_pedals = 1;
            // The tick comes before the picture is taken, so the page has already tried the
            // missing port when it is drawn.
            second();
        }
        if (page == 1) {
            // A console at the controls: the stick a little forward and left, levers set.
            dvc.eq_cirrusII_fun = 1;
            for (float &v : dvc.joy_sens_rat) v = 0.8f;
            for (float &v : dvc.damp_rat) v = 0.3f;
            dvc.joy_null_rat[0] = dvc.joy_null_rat[1] = 0.1f;
            ctl_flown.ptch = 0.3f;
            ctl_flown.roll = -0.2f;
            ctl_flown.hdng = 0.1f;
            pln[0].throt_max_FWD = 1.0f;
            flt[0].ENGN_thro_ref[0] = flt[0].ENGN_thro_ref[1] = 0.7f;
            flt[0].ENGN_mixt[0] = flt[0].ENGN_mixt[1] = 0.9f;
            flt[0].l_brake_add = 0.2f;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        OGL_plot_background();
        BTN_fillwin(1, 18);
        BTN_zap_boxes(0);
        // Taken after the background and window frame are drawn, so the difference counted below
        // comes from the page's own content.
        const auto empty = draw_test::screen_rgb();
        frame(joystick_window);
        const std::string file = "joystick_window_" + std::to_string(page) + ".png";
        EXPECT_GT(window_clicks::differing(empty, draw_test::shoot(file.c_str())), 5000);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        // Each page starts without a console unless its own branch sets one, so page 0 is drawn
        // with none.
        dvc.eq_cirrusII_fun = 0;
    }
    for (float &n : dvc.joy_null_rat) n = 0.0f;
    dvc.eq_pfc_cirrus = dvc.eq_pfc_pedals = 0;
    ctl_flown.ptch = ctl_flown.roll = ctl_flown.hdng = 0.0f;
}

}  // namespace

}  // namespace joystick_window_test
