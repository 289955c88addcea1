// What the scene moves with time moves once a frame, however many passes draw it: run
// whole frames of the simulator on the scripted backend with one and with three passes.
#include <gtest/gtest.h>

#include <cstring>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SIM_MAIN.H"
#include "runway_fixture.H"
#include "sim_window.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

namespace {

class SceneFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::open_sim_window(true);
        ren.view_type = CMD_VIEW_CHASE;
        ren.view_is_external = 1;
    }
    void TearDown() override
    {
        PLAT_use_system_backend();
        program_hooks = program_hooks_struct{};
        std::memset(pln, 0, sizeof pln);
        std::memset(flt, 0, sizeof flt);
        vec_apt.clear();
        apt_lcl_max = -1;
        scene_reset();
    }
    static void frame(double dt)
    {
        PLAT_script_advance_time(dt);
        VEZEZU_event_proc();
    }
    // Thirty airports near by, each with a runway, 0.01 degrees of latitude apart from 34 N.
    static void thirty_airports()
    {
        vec_apt.assign(30, vec_apt_struct{});
        for (int k = 0; k < 30; ++k) {
            vec_apt[k].rwy.push_back(test_runway("09", 34.0f + 0.01f * k, -117.0f, 90.0f, 1000.0f));
            apt_lcl_to_wrl[k] = k;
        }
        apt_lcl_max = 29;
    }
    // Two aircraft whose refuelling probes are 4 m apart; the user's two tanks half full.
    static void tanker_and_receiver()
    {
        std::memset(pln, 0, sizeof pln);
        std::memset(flt, 0, sizeof flt);
        for (int p = 0; p < 2; ++p) {
            pln[p].has_refuel = 1;
            flt[p].cos_the = flt[p].cos_psi = flt[p].cos_phi = 1.0f;
            flt[p].y = 3000.0f;
        }
        pln[1].refuel_Z = 4.0f;
        pln[0].num_tanks = 2;
        pln[0].m_fuel_tot = 2000.0f;
        pln[0].tank_rat[0] = pln[0].tank_rat[1] = 0.5f;
        flt[0].m_fuel[0] = flt[0].m_fuel[1] = 500.0f;
    }
};

TEST_F(SceneFrame, RefuellingAndTheAirportSweepMoveOnceAFrame)
{
    thirty_airports();

    float fuel[2], prd[2];
    int sweep[2];
    const int passes[2] = {1, 3};
    for (int run = 0; run < 2; ++run) {
        tanker_and_receiver();
        scene_reset();
        clk.cntr = 0;
        frame(0.05);  // the first frames sweep the whole list
        frame(0.05);
        frame(0.05);
        const float before = flt[0].m_fuel[0] + flt[0].m_fuel[1];
        // The fuel flows in the frame's systems step, before the planes move: the probes meet
        // where the planes stand.
        flt[1].x = flt[0].x, flt[1].y = flt[0].y, flt[1].z = flt[0].z;
        ren.elum_renders = passes[run];
        frame(0.05);
        ren.elum_renders = 0;
        prd[run] = clk.prd;
        fuel[run] = flt[0].m_fuel[0] + flt[0].m_fuel[1] - before;
        sweep[run] = apt_sweep.position;
    }
    EXPECT_FLOAT_EQ(fuel[0], fuel[1]);
    EXPECT_NEAR(fuel[0], con.lbstokgs * 7370.0f / 60.0f * prd[0], 1e-3f);
    EXPECT_GT(fuel[0], 0.0f);
    EXPECT_EQ(sweep[0], sweep[1]);
    // A paused flight takes no fuel.
    prg.paused = 1;
    const float held = flt[0].m_fuel[0] + flt[0].m_fuel[1];
    frame(0.05);
    prg.paused = 0;
    EXPECT_EQ(flt[0].m_fuel[0] + flt[0].m_fuel[1], held);
}


// The airport window and the quick-flight window choose the start airport in the current
// airport itself; the sweep that makes the nearest airport current must keep off it while a
// window is open, and take it up again on the main screen.
TEST_F(SceneFrame, TheAirportChosenInAWindowIsNotSweptAway)
{
    thirty_airports();
    flt[0].lat = 34.0;  // at airport 0
    flt[0].lon = -117.0;
    scene_reset();
    clk.cntr = 0;
    for (int win : {2, 13}) {
        SCOPED_TRACE(win);
        SIM_startwind(win, "test");
        msc.loc_apt_wrl = 20;  // the user's choice in the list
        for (int f = 0; f < 8; ++f) frame(0.05);  // more than a whole sweep of the list
        EXPECT_EQ(wnd.top_win, win);
        EXPECT_EQ(msc.loc_apt_wrl, 20);
    }
    SIM_startwind(WIN_MAIN, "test");
    for (int f = 0; f < 8; ++f) frame(0.05);
    EXPECT_EQ(msc.loc_apt_wrl, 0);
}

}  // namespace
