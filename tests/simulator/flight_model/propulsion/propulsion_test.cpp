// Propulsive forces of the sub-step: rocket engines, manoeuvring rockets, JATO, puffers, the
// tow and winch lines, the slung load and the propeller-torque trim.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES_SET.H"
#include "aero_fixture.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_propulsion_test {

namespace {

class Propulsion : public AeroTest {
protected:
    void SetUp() override
    {
        AeroTest::SetUp();
        std::memset(&set, 0, sizeof set);
        std::memset(&flt[1], 0, sizeof flt[1]);
        clk.elapsed_time = 10.0f;
        con.lcl_g = con.g;
        winch_reel_reset();
        std::memset(env.tow_line, 0, sizeof env.tow_line);
        std::memset(env.jet_line, 0, sizeof env.jet_line);
        std::memset(env.jet_vel, 0, sizeof env.jet_vel);
        flt[0].m_total = 500.0f;
    }
    static void clear_totals()
    {
        flt_struct &f = flt[0];
        f.faxil_prop = f.fside_prop = f.fnrml_prop = f.L = f.M = f.N = 0.0f;
    }
    static void attitude(float the, float psi, float phi)
    {
        flt_struct &f = flt[0];
        const float d = con.degtorad;
        f.sin_the = std::sin(the * d), f.cos_the = std::cos(the * d);
        f.sin_psi = std::sin(psi * d), f.cos_psi = std::cos(psi * d);
        f.sin_phi = std::sin(phi * d), f.cos_phi = std::cos(phi * d);
    }
    // A rocket engine 0 at (1, 0.5, 3) burning at throttle u with fuel flow ff.
    static void rocket(float thrust, float u, float ff)
    {
        pln_struct &a = pln[0];
        flt_struct &f = flt[0];
        a.num_engines = a.num_thrustpoints = 1;
        a.engn_type[0] = ENGN_TYPE_ROCKET;
        a.rock_max_sl = a.rock_max_opt = a.rock_max_vac = thrust;
        a.throt_max_FWD = 1.0f;
        f.ENGN_burning_fuel[0] = 1;
        f.ENGN_thro_use[0] = u;
        f.ENGN_mixt_pow_rat[0] = 1.0f;
        f.ENGN_FF_[0] = ff;
        f.POINT_XYZ[0][0] = 1.0f, f.POINT_XYZ[0][1] = 0.5f, f.POINT_XYZ[0][2] = 3.0f;
    }
};

TEST_F(Propulsion, LineLengthAndElevation)
{
    const struct {
        float far[3], len, elev;
    } cases[] = {{{3, -4, 0}, 5, 53.130102f}, {{0, -10, 0}, 10, 90}, {{0, 10, 0}, 10, -90},
                 {{6, 0, 8}, 10, 0},           {{0, 0, 0}, 0, 0},   {{-5, -5, 0}, 7.0710678f, 45}};
    for (const auto &c : cases) {
        float dx, dy, dz, len, elev;
        line_length_angle(1, 1 + c.far[0], 2, 2 + c.far[1], 3, 3 + c.far[2], &dx, &dy, &dz, &len, &elev);
        EXPECT_FLOAT_EQ(dx, c.far[0]);
        EXPECT_FLOAT_EQ(dy, c.far[1]);
        EXPECT_FLOAT_EQ(dz, c.far[2]);
        EXPECT_NEAR(len, c.len, 1e-5f);
        EXPECT_NEAR(elev, c.elev, 1e-4f) << c.far[0] << " " << c.far[1];
    }
}

// The line force is the world force turned into body axes, at the hook with its moments; a
// line under a metre pulls as one of a metre.
TEST_F(Propulsion, LineForceInBodyAxesAtTheHook)
{
    const float attitudes[][3] = {{0, 0, 0}, {10, 90, 0}, {-20, 200, 35}, {60, 315, -80}};
    for (const auto &att : attitudes) {
        attitude(att[0], att[1], att[2]);
        for (float len : {10.0f, 0.4f}) {
            const float d[3] = {0.6f * len, -0.8f * len, 0.0f};
            clear_totals();
            float side, nrml, axil;
            add_line_force(100.0f, len, 0.0f, 0.5f, 2.0f, d[0], d[1], d[2], &side, &nrml, &axil);
            const float k = 100.0f / std::fmax(len, 1.0f);
            float x, y, z;
            wrl_to_acf(k * d[0], k * d[1], k * d[2], &x, &y, &z, 0);
            EXPECT_NEAR(side, x, 1e-3f);
            EXPECT_NEAR(nrml, y, 1e-3f);
            EXPECT_NEAR(axil, z, 1e-3f);
            const flt_struct &f = flt[0];
            EXPECT_FLOAT_EQ(f.faxil_prop, axil);
            EXPECT_NEAR(f.L, side * 0.5f, 1e-3f);
            EXPECT_NEAR(f.M, axil * 0.5f - nrml * 2.0f, 1e-3f);
            EXPECT_NEAR(f.N, -side * 2.0f, 1e-3f);
        }
    }
}

// A rocket pushes along its canted axis with its moment; no fuel flow still gives a finite
// exhaust speed; N1 follows the root of the throttle; no air stops jets and propellers only.
TEST_F(Propulsion, RocketEngine)
{
    const struct {
        float u, ff, N1, dv;
    } cases[] = {{0.25f, 0.0f, 50.0f, 250.0f / 0.01f}, {1.0f, 2.0f, 100.0f, 500.0f}, {-0.25f, -0.001f, -50.0f, 0.0f}};
    for (const auto &c : cases) {
        rocket(1000.0f, c.u, c.ff);
        clear_totals();
        con.lcl_r_met = 0.0f;
        engine_forces();
        const flt_struct &f = flt[0];
        const float T = 1000.0f * std::fmax(c.u, 0.0f);
        EXPECT_FLOAT_EQ(f.POINT_thrust[0], T);
        EXPECT_FLOAT_EQ(f.faxil_prop, -T);
        EXPECT_FLOAT_EQ(f.M, -T * 0.5f);
        EXPECT_FLOAT_EQ(f.N, -T * 1.0f);
        EXPECT_FLOAT_EQ(f.ENGN_N1_[0], c.N1);
        EXPECT_FLOAT_EQ(f.DVinc[0], c.dv);
        EXPECT_FLOAT_EQ(f.ENGN_power[0], T * c.dv);
    }
    flt[0].ENGN_burning_fuel[0] = 0;
    engine_forces();
    EXPECT_EQ(flt[0].ENGN_N1_[0], 0.0f);
}

TEST_F(Propulsion, ManoeuvringRocketsAtTheCentreOfGravity)
{
    pln[0].puffX = 10.0f, pln[0].puffY = 20.0f, pln[0].puffZ = 30.0f;
    const struct {
        int mode;
        float axil, side, nrml;
    } cases[] = {{380, 30, 0, 0}, {381, -30, 0, 0}, {382, 0, 10, 0},
                 {383, 0, -10, 0}, {384, 0, 0, 20}, {385, 0, 0, -20}, {386, 0, 0, 0}};
    for (const auto &c : cases) {
        flt[0].rocket_mode = c.mode;
        for (float end : {10.5f, 10.0f}) {
            flt[0].rocket_timeout = end;
            clear_totals();
            rockets_and_lines();
            const float on = end > clk.elapsed_time ? 1.0f : 0.0f;
            const flt_struct &f = flt[0];
            EXPECT_EQ(f.faxil_prop, c.axil * on) << c.mode;
            EXPECT_EQ(f.fside_prop, c.side * on) << c.mode;
            EXPECT_EQ(f.fnrml_prop, c.nrml * on) << c.mode;
            EXPECT_EQ(f.L, 0.0f);
            EXPECT_EQ(f.M, 0.0f);
            EXPECT_EQ(f.N, 0.0f);
        }
    }
}

TEST_F(Propulsion, JatoBurnsOutAndPuffersFollowTheControls)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.jato_thrust = 1000.0f, a.jato_theta = 30.0f, a.jato_Y = -1.0f, a.jato_Z = 2.0f;
    set.jato_on = 1;
    f.jato_left = 0.06f;
    clk.prd = 0.05f;
    clear_totals();
    rockets_and_lines();
    EXPECT_NEAR(f.faxil_prop, -866.0254f, 1e-2f);
    EXPECT_NEAR(f.fnrml_prop, 500.0f, 1e-3f);
    EXPECT_NEAR(f.M, 866.0254f - 1000.0f, 1e-2f);
    EXPECT_EQ(set.jato_on, 1);
    rockets_and_lines();
    EXPECT_EQ(set.jato_on, 0);
    clear_totals();
    rockets_and_lines();
    EXPECT_EQ(f.faxil_prop, 0.0f);

    a.puffL = 100.0f, a.puffM = 200.0f, a.puffN = 300.0f;
    f.FC_roll = 0.5f, f.FC_ptch = -1.0f, f.FC_hdng = 0.25f;
    set.puffers_on = 1;
    clear_totals();
    rockets_and_lines();
    EXPECT_FLOAT_EQ(f.L, 50.0f);
    EXPECT_FLOAT_EQ(f.M, -200.0f);
    EXPECT_FLOAT_EQ(f.N, 75.0f);
    a.puffL = a.puffM = a.puffN = 0.0f;
    clear_totals();
    rockets_and_lines();
    EXPECT_EQ(f.L, 0.0f);
}

// The winch line reels faster while shallow, slower past 45 degrees, and lets go past 60.
TEST_F(Propulsion, WinchReelSpeedAndRelease)
{
    const struct {
        float elev, reel;
        int attached;
    } cases[] = {{30.0f, 30.0f, 1}, {50.0f, 15.0f, 1}, {61.0f, 15.0f, 0}};
    for (const auto &c : cases) {
        set.winch_on = set.winch_reeling = 1;
        set.winch_cable_len = 1000.0f;
        winch_reel_reset();
        clk.prd = 0.1f;
        const float h = 500.0f, e = c.elev * con.degtorad;
        env.tow_line[0][0] = 0, env.tow_line[0][1] = h, env.tow_line[0][2] = 0;
        env.tow_line[1][0] = 0, env.tow_line[1][1] = 0, env.tow_line[1][2] = -h / std::tan(e);
        rockets_and_lines();
        EXPECT_FLOAT_EQ(set.winch_cable_len, 1000.0f - 10.0f * 0.1f);
        EXPECT_FLOAT_EQ(winch_reel_speed(), c.reel) << c.elev;
        EXPECT_EQ(set.winch_reeling, c.attached) << c.elev;
        rockets_and_lines();
        if (c.attached) {
            EXPECT_FLOAT_EQ(set.winch_cable_len, 999.0f - c.reel * 0.1f);
        }
    }
}

// A slack tow rope still pulls with m_total newtons; the line angles follow the force, and a
// line square to the axis reads 90 degrees (0 when there is no force across it either).
TEST_F(Propulsion, TowLineTensionAndAngles)
{
    set.aerotow_on = 1;
    flt[1].V_msc = 30.0f;
    flt[0].V_msc = 30.0f;
    const struct {
        float far[3], alph, beta;
    } cases[] = {{{0, 0, -20}, 0, 0}, {{0, -20, 0}, -90, 0}, {{20, 0, 0}, 0, 90}, {{0, 20, -20}, -45, 0}};
    for (const auto &c : cases) {
        for (int k = 0; k < 3; ++k) env.tow_line[0][k] = 0, env.tow_line[1][k] = c.far[k];
        clear_totals();
        rockets_and_lines();
        const flt_struct &f = flt[0];
        const float F = std::sqrt(f.faxil_prop * f.faxil_prop + f.fside_prop * f.fside_prop + f.fnrml_prop * f.fnrml_prop);
        EXPECT_NEAR(F, 500.0f, 1e-2f);
        EXPECT_NEAR(env.tow_line_alph, c.alph, 1e-3f);
        EXPECT_NEAR(env.tow_line_beta, c.beta, 1e-3f);
    }
}

// A slung load resting on the ground with its line slack stays down and slows by g at most;
// a line of no length gives finite accelerations.
TEST_F(Propulsion, SlungLoadOnTheGround)
{
    pln[0].jett_is_slung = 1;
    flt_struct &f = flt[0];
    f.m_jettison = 907.0f;
    f.jett_len = 20.0f;
    env.local_y_cg = 0.0f;
    clk.prd = 0.05f;
    env.jet_line[0][1] = 10.0f;
    env.jet_line[1][0] = 1.0f, env.jet_line[1][1] = -1.0f;
    env.jet_vel[0] = 5.0f, env.jet_vel[1] = -2.0f;
    rockets_and_lines();
    EXPECT_NEAR(f.jett_size, std::sqrt(1.5f), 1e-3f);
    EXPECT_NEAR(env.jet_line[1][1], 0.5f * f.jett_size, 1e-5f);
    EXPECT_EQ(env.jet_vel[1], 0.0f);
    const float drag = 0.5f * 1.225f * 1.5f * 25.0f / 907.0f;
    EXPECT_NEAR(env.jet_vel[0], 5.0f - (con.g + drag) * 0.05f, 1e-3f);
    EXPECT_NEAR(f.fnrml_prop, -11.0f / std::sqrt(122.0f), 1e-4f);  // the slack line pulls with 1 N

    for (int k = 0; k < 3; ++k) env.jet_line[1][k] = env.jet_line[0][k];
    rockets_and_lines();
    for (float v : env.jet_vel) EXPECT_TRUE(std::isfinite(v));
}

// Cruise trim of the propeller torque: full at 0.6 Vne for pistons and 0.8 Vne for turboprops;
// none for canted thrust lines, none (and no NaN) without a never-exceed speed.
TEST_F(Propulsion, PropellerTorqueTrim)
{
    pln_struct &a = pln[0];
    a.num_engines = a.num_thrustpoints = 1;
    a.trq_max_eng = 400.0f, a.prop_gear_rat[0] = 2.0f, a.prop_dir[0] = -1.0f;
    const struct {
        int type;
        float vne, ias, vcant, dL;
    } cases[] = {{ENGN_TYPE_PISTON_CARB, 200, 120, 0, -0.75f * 800},
                 {ENGN_TYPE_TURBOPROP_FREE, 200, 160, 0, -0.65f * 800},
                 {ENGN_TYPE_TURBOPROP_FIXED, 200, 80, 0, -0.65f * 800 / 4},
                 {ENGN_TYPE_PISTON_CARB, 200, 120, 20, 0},
                 {ENGN_TYPE_PISTON_CARB, 0, 120, 0, 0}};
    for (const auto &c : cases) {
        a.engn_type[0] = c.type;
        a.Vne_kts = c.vne;
        a.vertcant_now[0] = c.vcant;
        flt[0].V_ind_kts = c.ias;
        clear_totals();
        prop_aero_trim();
        EXPECT_NEAR(flt[0].L, c.dL, 1e-2f) << c.type << " " << c.vne;
    }
}

}  // namespace

}  // namespace flight_model_propulsion_test
