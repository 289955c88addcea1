// A user sets the flight up through the settings windows with the mouse, as Vantrel runs:
// an overcast layer with heavy rain, 23:00 local time, engine 1 failed and half the fuel;
// back in flight the sky is the overcast night's, the runways are flooded, engine 1 gives no
// thrust and the aircraft is lighter by the fuel taken out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SHELL.H"
#include "frame_script.H"
#include "sim_window.H"
#include "started_vantrel.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"

namespace {

class SettingsOutcome : public kvtest::StartedVantrel {
protected:
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) kvtest::scripted_frame();
    }
    // The window the menu command opens, after a frame.
    static void open(int command, int win)
    {
        APPLICATION_handlemenu(command);
        frames(2);
        ASSERT_EQ(wnd.top_win, win) << command;
    }
    // Item i of the open list's pop-up chosen with the mouse.
    static void choose(float x, float y, int item)
    {
        kvtest::scripted_click(x, y);
        ASSERT_EQ(prg.menu_up, 1019);
        const float ix = (mnu.itemx1[1019][item] + mnu.itemx2[1019][item]) / 2;
        const float iy = (mnu.itemy1[1019][item] + mnu.itemy2[1019][item]) / 2;
        kvtest::scripted_click(ix, iy);
        frames(1);
    }
    // The button held from (x, y) to (to_x, y).
    static void drag(float x, float y, float to_x)
    {
        kvtest::post_mouse_move(x, y);
        PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
        frames(1);
        kvtest::post_mouse_move(to_x, y);
        frames(2);
        PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0);
        frames(1);
    }
    static void back_to_flight()
    {
        SIM_startwind(WIN_MAIN, "back to the flight");
        frames(1);
        ASSERT_EQ(wnd.top_win, WIN_MAIN);
    }
};

TEST_F(SettingsOutcome, TheFlightFollowsWhatTheWindowsSet)
{
    ASSERT_EQ(wnd.top_win, WIN_MAIN);
    frames(5);
    const float fuel_before = flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2];
    const float mass_before = flt[0].m_total;
    ASSERT_GT(fuel_before, 100.0f);
    ASSERT_GE(pln[0].num_engines, 2);

    open(604, 6);  // rendering: looked at, left as it is
    back_to_flight();

    open(607, 8);
    set.wxrW_tab = 0;
    frames(1);
    choose(262.0f, 550.0f, 4);  // layer 0 overcast
    EXPECT_EQ(atm.cld_type[0], 4);
    drag(135.0f + 0.5f * 156.0f, 240.0f, 135.0f + 0.9f * 156.0f);  // rain to 0.9
    EXPECT_NEAR(atm.rain_set, 0.9f, 0.02f);
    EXPECT_EQ(atm.rway_fric_code, 2);
    back_to_flight();

    open(608, 9);
    drag(36.0f + 250.0f, 200.0f, 36.0f + 500.0f * 23.0f / 24.0f);  // 23:00 local
    EXPECT_NEAR(msc.locl_time, 23.0f * 3600.0f, 120.0f);
    back_to_flight();

    open(611, 11);
    kvtest::scripted_click(62.0f + 88.0f * 3.0f, wnd.win_dy - 38.0f);  // the first engine page
    ASSERT_EQ(set.failW_tab, 3);
    choose(200.0f - 30.0f, wnd.win_dy - 90.0f, 6);  // engine 1 failed
    EXPECT_EQ(flt[0].fail_stat[FAIL_ENGINE_FIRST], FAIL_MODE_FAILED);
    back_to_flight();

    open(610, 10);
    set.wpnW_tab = 0;
    frames(1);
    const float top = 1.5f * pln[0].m_max;
    const float now_x = 300.0f + 312.0f * fuel_before / top, half_x = 300.0f + 312.0f * 0.5f * fuel_before / top;
    drag(now_x, 450.0f, half_x);
    const float fuel_after = flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2];
    EXPECT_NEAR(fuel_after, 0.5f * fuel_before, 0.01f * fuel_before);
    back_to_flight();

    open(1220, 22);  // planet constants: looked at, left as they are
    back_to_flight();

    frames(10);
    // The overcast night: the sun well down, the cockpit lights on, the sky in the overcast
    // night's colours.
    EXPECT_LT(sun_elev_deg, -6.0f);
    EXPECT_EQ(set.cockpit_lights_on, 1);
    // Its horizon band (the one band haze and thin air leave alone) is the overcast night's,
    // not the clear night's.
    float from_clear = 0.0f;
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_FLOAT_EQ(ren.rgb_sky[0][ch], ren.raw_sky_color[7][0][ch]) << ch;
        from_clear += std::fabs(ren.raw_sky_color[7][0][ch] - ren.raw_sky_color[3][0][ch]);
    }
    EXPECT_GT(from_clear, 0.01f);
    EXPECT_EQ(atm.rway_fric_code, 2);
    // The failed engine spools down while the others keep their thrust.
    const float n1_failed = flt[0].ENGN_N1_[0];
    frames(300);
    EXPECT_LT(flt[0].ENGN_N1_[0], 0.5f * n1_failed);
    EXPECT_LT(std::fabs(flt[0].POINT_thrust[0]), 0.05f * flt[0].POINT_thrust[1]);
    const float fuel_now = flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2];
    EXPECT_NEAR(fuel_before - fuel_now, 0.5f * fuel_before, 0.02f * fuel_before);
    EXPECT_NEAR(mass_before - flt[0].m_total, fuel_before - fuel_now, 0.02f * fuel_before);
}

}  // namespace
