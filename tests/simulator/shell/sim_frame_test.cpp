// The simulator's own phases of the shared frame, on the scripted backend.
#include <gtest/gtest.h>

#include <cstring>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "CAMERA.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SHELL.H"
#include "SIM_MAIN.H"
#include "SKY.H"
#include "kv_install.H"
#include "sim_window.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"

namespace {

class SimFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::open_sim_window();
    }
    void TearDown() override
    {
        PLAT_use_system_backend();
        program_hooks = program_hooks_struct{};
    }
    static void frame(double dt)
    {
        PLAT_script_advance_time(dt);
        VEZEZU_event_proc();
    }
};

TEST_F(SimFrame, FrameCounterCountsOnlyTheMainScreen)
{
    for (int k = 0; k < 5; ++k) frame(0.02);
    EXPECT_EQ(clk.cntr, 5);
    wnd.top_win = SIM_WIN_JOYSTICK;
    for (int k = 0; k < 5; ++k) frame(0.02);
    EXPECT_EQ(clk.cntr, 5);
    wnd.top_win = WIN_MAIN;
    frame(0.02);
    EXPECT_EQ(clk.cntr, 6);
}

TEST_F(SimFrame, LookUpViewEasesInWithThePanelShown)
{
    ren.view_type = CMD_VIEW_FORWARD;  // forward view with the panel
    wnd.lookup_bol = 1;
    frame(0.02);
    const float first = wnd.lookup_rat_act;
    EXPECT_NEAR(first, 4.0f * clk.prd, 1e-6f);
    for (int k = 0; k < 200; ++k) frame(0.02);
    EXPECT_NEAR(wnd.lookup_rat_act, 1.0f, 1e-3f);
    EXPECT_GT(wnd.lookup_rat_use, first);  // the panel pass uses last frame's ratio

    ren.view_type = CMD_VIEW_LEFT_45;  // an outside view: no panel, no look-up shift
    frame(0.02);
    EXPECT_EQ(wnd.lookup_rat_use, 0.0f);
}

TEST_F(SimFrame, MouseIsBackInLayoutUnitsAfterThePanelPass)
{
    ren.view_type = CMD_VIEW_FORWARD;
    wnd.lookup_rat_act = 1.0f;
    PLAT_post_message(wnd.wind, PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(100, 100));
    frame(0.02);
    EXPECT_FLOAT_EQ(inp.mx, 100.0f);
    EXPECT_FLOAT_EQ(inp.my, 668.0f);
}

TEST_F(SimFrame, MenuMarksFollowTheSimulatorsState)
{
    const struct {
        int code;
        int expected;
    } cases[] = {{CMD_FLY_ON_EARTH, 1},      {CMD_FLY_ON_MARS, 0}, {CMD_VIEW_LEFT_45, 1},   {CMD_VIEW_RIGHT_45, 0},
                 {CMD_TRANSPARENT_PANEL, 1}, {CMD_SMOKE, 1},       {CMD_REPLAY, 0},         {CMD_SHOW_HOTSPOTS, 1},
                 {CMD_AI_VIEWS, 0},          {99, -1}};
    prg.planet = 0;
    ren.view_type = CMD_VIEW_LEFT_45;
    set.transparent_panel = 1;
    msc.show_hotspots = 1;
    flt[0].smoking = 1;
    for (const auto &c : cases) {
        mnu.item_code[3][7] = c.code;
        EXPECT_EQ(SIM_menu_check(3, 7), c.expected) << c.code;
    }
    std::memset(&msc, 0, sizeof msc);
    flt[0].smoking = 0;
}

// The camera and the red-out move with time: one frame moves them once, however many
// passes draw the scene (a dome setup draws three).
TEST_F(SimFrame, WhatMovesWithTimeStepsOnceAFrameWhateverThePasses)
{
    struct result {
        float zoom, chase[3], drift[3], redout;
    };
    auto one_frame = [this](int view, int passes, float *xyz) {
        SetUp();
        frame(0.02);  // the frame period settles
        std::memset(&flt[0], 0, sizeof flt[0]);
        circ_dist_now = 150.0f, circ_psi_now = circ_the_now = 0.0f;
        con.planet_rad = 6378145.0f;
        flt[0].y = 300.0f, flt[0].V_msc = 15.0f, flt[0].hpath = 40.0f;
        flt[0].g_nrml = -3.0f;
        set.dim_gload = 1;
        redout_level = 0.0f;
        ren.elum_renders = passes;
        ren.view_type = view, ren.view_is_external = 1;
        ren.zoom_act = 1.0f, ren.zoom_req = 8.0f;
        ren.circ_dist = 200.0f, ren.circ_psi_rad = 1.0f;
        ren.spot_vx = 50.0f, ren.spot_vz = -20.0f;
        ren.view_xyz[0] = 10.0f, ren.view_xyz[1] = 400.0f, ren.view_xyz[2] = 20.0f;
        frame(0.02);
        for (int k = 0; k < 3; ++k) xyz[k] = ren.view_xyz[k];
    };
    result r[2];
    for (int n = 0; n < 2; ++n) {
        const int passes = n ? 3 : 1;
        one_frame(1017, passes, r[n].chase);
        r[n].zoom = ren.zoom_act;
        r[n].redout = redout_level;
        one_frame(1021, passes, r[n].drift);
    }
    EXPECT_GT(r[0].zoom, 1.0f);
    EXPECT_GT(r[0].redout, 0.0f);
    EXPECT_NE(r[0].drift[0], 10.0f);
    EXPECT_FLOAT_EQ(r[1].zoom, r[0].zoom);
    EXPECT_FLOAT_EQ(r[1].redout, r[0].redout);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(r[1].chase[k], r[0].chase[k]) << k;
        EXPECT_FLOAT_EQ(r[1].drift[k], r[0].drift[k]) << k;
    }
    redout_level = 0.0f;
    set.dim_gload = 0;
}

// The automatic views belong to the frame's update: a flight that runs changes its view every
// ten to thirty seconds, a view from the cockpit becoming the forward one with the panel.
TEST_F(SimFrame, AutomaticViewsChangeEveryTenToThirtySecondsOfAFlight)
{
    frame(0.02);  // the window's first paint
    SIM_update_reset();
    msc.ai_views = 1;
    auto a_view = [] { return ren.view_type == CMD_VIEW_FORWARD || ren.view_type >= CMD_VIEW_TOWER; };
    ren.view_type = 0;  // no view: a change shows
    frame(0.02);
    EXPECT_TRUE(a_view()) << ren.view_type;
    ren.view_type = 0;
    frame(9.9);
    EXPECT_EQ(ren.view_type, 0) << "not before ten seconds";
    frame(20.2);
    EXPECT_TRUE(a_view()) << "by thirty seconds: " << ren.view_type;
    // Paused, the view stays.
    prg.paused = 1;
    ren.view_type = 0;
    frame(31.0);
    EXPECT_EQ(ren.view_type, 0);
    prg.paused = 0;
    msc.ai_views = 0;
}

TEST(SimMain, RunsUntilItsWindowIsClosed)
{
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    PLAT_use_scripted_backend();
    PLAT_override_exe_folder(dir.str().c_str());
    PLAT_quit_after_frames(40);
    alert_test_hook = [](int type, const char *const *) {
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
    static int instance;
    EXPECT_EQ(WinMain(&instance, nullptr, nullptr, 1), 0);
    EXPECT_EQ(gdone, 1);
    EXPECT_GE(PLAT_swap_count(), 40);
    EXPECT_EQ(ogl_ready, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Vantrel.out"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Data.out"));
    EXPECT_EQ(WinMain(&instance, &instance, nullptr, 1), 0);  // a second instance stops at once
    // A later start in the process clears what the one before left (the first finds the zeros
    // of static storage).
    std::strcpy(pln[3].name, "left over.acf");
    flt[9].smoking = 1;
    PLAT_quit_after_frames(2);
    EXPECT_EQ(WinMain(&instance, nullptr, nullptr, 1), 0);
    EXPECT_STRNE(pln[3].name, "left over.acf");
    EXPECT_EQ(flt[9].smoking, 0);
    alert_test_hook = nullptr;
    PLAT_override_exe_folder(nullptr);
    PLAT_use_system_backend();
}

}  // namespace
