// The per-plane cycle (wheels, lights, propellers), the user plane's time step and the force
// build-up sub-step, on planes reduced to what each behaviour needs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "FORCES.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"
#include "shared_records.H"

namespace {

class PlaneCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        kvtest::clear_shared_records();
        prg.cycout = 0, clk.elapsed_time = 0, clk.net_time = 0, clk.prd = 0.05f;
        dvc.damp_rat[0] = dvc.damp_rat[1] = dvc.damp_rat[2] = 0;
        controls_centre();
        con.lcl_g = con.g;
        con.lcl_a = 340.0f, con.lcl_r_met = 1.225f, con.lcl_sig = 1.0f;
        fm_services = {};
        vantrel_out = nullptr;
        rgb_gload = 1.0f;
        plane_forces_reset();
    }
    void TearDown() override
    {
        if (vantrel_out) std::fclose(vantrel_out);
        vantrel_out = nullptr;
        prg.cycout = 0;
    }
    // A point of 1000 kg with unit inertia per kilogram, flying level north.
    static void point_plane()
    {
        pln[0].m_empty = 1000.0f;
        pln[0].Jxx_unitmass = pln[0].Jyy_unitmass = pln[0].Jzz_unitmass = 1.0f;
        euler_to_quat(0, 0, 0, flt[0].q);
        flt[0].cos_the = flt[0].cos_psi = flt[0].cos_phi = flt[0].cos_alph = flt[0].cos_beta = 1.0f;
        flt[0].y = 1000.0f, flt[0].double_y = 1000.0;
    }
    // Frames of plane 1, held by a master simulator: it moves by nothing but its wheels and lights.
    static void frames(int n, float prd)
    {
        net.use_ip[7] = 1;
        clk.prd = prd;
        for (int i = 0; i < n; ++i) plane_cycle(1, inputs_as_left(1), clk.prd);
    }
    static void wheel(float now, float term, bool loaded, bool locked)
    {
        pln[1].part_eq[67] = 1, pln[1].gear_radius[67] = 0.3f;
        pln[1].gear_def[67] = loaded ? 0.1f : 0.0f;
        flt[1].tire_speed_now[67] = now, flt[1].tire_speed_term[67] = term;
        flt[1].tire_locked[67] = locked;
    }
};

TEST_F(PlaneCycle, WheelsSpinDownSpinUpAndBurstWhenSkidding)
{
    // In the air a wheel loses 5 m/s each second: 30 m/s stops after 6 s.
    wheel(30, 0, false, false);
    frames(118, 0.05f);
    EXPECT_NEAR(flt[1].tire_speed_now[67], 0.5f, 1e-3f);
    frames(2, 0.05f);
    EXPECT_EQ(flt[1].tire_speed_now[67], 0.0f);
    wheel(-12, 0, false, false);
    frames(1, 0.05f);
    EXPECT_EQ(flt[1].tire_speed_now[67], 0.0f);

    // On the ground it gains 150 m/s each second up to the rolling speed: 40 m/s in 0.267 s.
    wheel(0, 40, true, false);
    frames(15, 1.0f / 60.0f);
    EXPECT_NEAR(flt[1].tire_speed_now[67], 37.5f, 1e-3f);
    frames(10, 1.0f / 60.0f);
    EXPECT_EQ(flt[1].tire_speed_now[67], 40.0f);
    // And turns the wheel by its rim speed over its radius.
    const float before = flt[1].tire_prop_rot[67];
    frames(1, 0.001f);
    EXPECT_NEAR(fltwrap(flt[1].tire_prop_rot[67] - before, -180, 180), 40.0f / 0.3f * con.radtodeg * 0.001f, 1e-3f);

    // Locked and loaded at 20 m/s, the skid distance reaches 100 m at 10 ln 2 = 6.93 s.
    wheel(0, 20, true, true);
    double t = 0;
    while (flt[1].fail_stat[FAIL_TIRE_FIRST] != FAIL_MODE_FAILED && t < 20) frames(1, 1.0f / 60.0f), t += 1.0 / 60.0;
    EXPECT_NEAR(t, 6.93, 0.03);
    EXPECT_EQ(flt[1].tire_speed_now[67], 0.0f);
    EXPECT_EQ(flt[1].fail_stat[FAIL_TIRE_FIRST + 1], FAIL_MODE_RANDOM);

    // A wheel of no radius does not turn (and never turns into NaN).
    wheel(10, 10, true, false);
    pln[1].gear_radius[67] = 0;
    flt[1].tire_prop_rot[67] = 12;
    frames(3, 0.05f);
    EXPECT_EQ(flt[1].tire_prop_rot[67], 12.0f);
}

// The shape's step moves on in time what follows its lever: the applied throttle spools up at
// 1 / spool time a second and drops at once (at once with no spool time, not at all while the
// network drives the throttles), an afterburner lights over two seconds, the speed brake closes
// four times the frame's share of its gap to the handle.
TEST_F(PlaneCycle, TheShapeStepSpoolsThrottlesLightsBurnersAndMovesTheSpeedBrake)
{
    const int p = 4;
    pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    a.num_engines = a.num_thrustpoints = 1;
    a.engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
    a.throt_max_FWD = 1.0f, a.spooltime_prop = 2.0f;
    f.ENGN_thro_ref[0] = 1.0f;
    f.ENGN_burner_on[0] = 1;
    f.sbrk_rqst = 1.0f;
    plane_shape_step(p, 0.1f);
    EXPECT_NEAR(f.ENGN_thro_use[0], 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(f.ENGN_burner_rat[0], 0.05f);
    EXPECT_FLOAT_EQ(f.sbrk_rat, 0.4f);
    for (int frame = 2; frame <= 3; ++frame) {
        plane_shape_step(p, 0.1f);
        EXPECT_NEAR(f.ENGN_thro_use[0], 0.05f * frame, 1e-6f);
    }
    const struct {
        const char *what;
        float spool, ref;
        int network;
        float use;
    } steps[] = {{"a lever back drops at once", 2.0f, 0.0f, 0, 0.0f},
                 {"no spool time: the lever at once", 0.0f, 0.7f, 0, 0.7f},
                 {"the network drives the throttles", 0.0f, 0.2f, 1, 0.7f}};
    for (const auto &s : steps) {
        a.spooltime_prop = s.spool;
        f.ENGN_thro_ref[0] = s.ref;
        net.getting_thro = s.network;
        plane_shape_step(p, 0.1f);
        EXPECT_FLOAT_EQ(f.ENGN_thro_use[0], s.use) << s.what;
    }
    net.getting_thro = 0;
}

TEST_F(PlaneCycle, PropellersStrobesAndBeacon)
{
    const struct {
        float tacrad, dir, deg_per_s;
    } props[] = {{14.9f, 1, 853.7f}, {15.0f, 1, 180.0f}, {40.0f, -1, -180.0f}, {0.0f, 1, 0.0f}};
    for (const auto &c : props) {
        SCOPED_TRACE(c.tacrad);
        flt[1].POINT_tacrad[2] = c.tacrad, pln[1].prop_dir[2] = c.dir;
        flt[1].tire_prop_rot[2] = 100.0f;
        frames(1, 0.01f);
        EXPECT_NEAR(flt[1].tire_prop_rot[2], 100.0f - 0.01f * c.deg_per_s, 0.01f);
    }

    // One flash a second, slot 1 a twentieth of a second after slot 0.
    flt[0].str_lite = flt[1].str_lite = 1;
    const struct {
        float net_time;
        int slot1;
    } flashes[] = {{1.0f, 0}, {0.95f, 1}, {2.02f, 0}, {2.5f, 0}, {1.9f, 0}};
    for (const auto &c : flashes) {
        SCOPED_TRACE(c.net_time);
        clk.net_time = c.net_time;
        frames(1, 0.0f);
        EXPECT_EQ(flt[1].str_inflash, c.slot1);
    }
    flt[1].str_lite = 0;
    clk.net_time = 0.95f;
    frames(1, 0.0f);
    EXPECT_EQ(flt[1].str_inflash, 0);

    flt[1].bea_lite = 1;
    msc.totl_time = 2.0f;
    frames(1, 0.0f);
    EXPECT_NEAR(flt[1].bea_alpha, 0.5f + 0.5f * std::sin(4.0f * (2.0f + 1.5f)), 1e-5f);
    flt[1].bea_lite = 0;
    frames(1, 0.0f);
    EXPECT_EQ(flt[1].bea_alpha, 0.0f);
}

TEST_F(PlaneCycle, PlaneKindsByPeersAndReplay)
{
    static std::vector<snap_struct> ring(9000);
    for (int k = 0; k < 100; ++k) {
        ring[k] = snap_struct{};
        ring[k].net_time = 10.0f + 0.1f * k;
        ring[k].pln_loc[1] = 1234.0f;
    }
    const struct {
        const char *what;
        int peer, replay;
        const char *slot3;  // "traffic": re-created near the user, "extrapolated", "held"
        const char *slot0;  // "flown", "held", "replayed"
    } cases[] = {
        {"alone", -1, 0, "traffic", "flown"},
        {"multiplayer peer", 0, 0, "extrapolated", "flown"},
        {"master simulator", 7, 0, "held", "held"},
        {"replay", -1, 5, "held", "replayed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(flt, 0, sizeof flt);
        std::memset(&net, 0, sizeof net);
        if (c.peer >= 0) net.use_ip[c.peer] = 1;
        set.replay_mode = c.replay;
        fm_services = {};
        fm_services.replay_ring = ring.data();
        fm_services.replay_ring_size = static_cast<int>(ring.size());
        fm_services.snapshot_unpack = snapshot_unpack;
        clk.net_time = 15.0f, clk.prd = 0.05f;
        point_plane();
        // Slot 3 far from the user and moving, a wheel spinning in the air, a propeller turning.
        flt_struct &t = flt[3];
        t.x = 1.0e6f, t.y = 500.0f, t.vx = 10.0f, t.V_msc = 10.0f, t.psi = 90.0f, t.R = 3.0f;
        pln[3].est_Vs_msc = 30.0f;
        pln[3].part_eq[67] = 1, pln[3].gear_radius[67] = 0.3f;
        t.tire_speed_now[67] = 10.0f;
        t.POINT_tacrad[0] = 5.0f, pln[3].prop_dir[0] = 1.0f;

        plane_cycle(3, inputs_as_left(3), clk.prd);
        plane_cycle(0, inputs_as_left(0), clk.prd);

        const std::string s3 = c.slot3, s0 = c.slot0;
        if (s3 == "traffic") {
            EXPECT_LT(pythag(t.x, t.z), 25.0f * con.nmtomtrs * 1.6f);
        } else if (s3 == "extrapolated") {
            EXPECT_FLOAT_EQ(t.x, 1.0e6f + 0.5f);
            EXPECT_FLOAT_EQ(t.psi, 90.15f);
        } else {
            EXPECT_EQ(t.x, 1.0e6f);
            EXPECT_EQ(t.psi, 90.0f);
        }
        // Wheels and propellers turn however the plane moves (a re-created one starts afresh).
        if (s3 != "traffic") {
            EXPECT_FLOAT_EQ(t.tire_speed_now[67], 9.75f);
            EXPECT_NE(t.tire_prop_rot[0], 0.0f);
            EXPECT_NE(t.tire_prop_rot[67], 0.0f);
        }

        if (s0 == "flown") {
            EXPECT_LT(flt[0].vy, 0.0f);
        } else if (s0 == "held") {
            EXPECT_EQ(flt[0].vy, 0.0f);
            EXPECT_EQ(flt[0].y, 1000.0f);
        } else {
            EXPECT_EQ(flt[0].y, 1234.0f);
            EXPECT_EQ(flt[0].vy, 0.0f);
            EXPECT_FLOAT_EQ(clk.net_time, 15.0f);
        }
    }
    set.replay_mode = 0;
}

TEST_F(PlaneCycle, StrobeOfTheUsersSlot)
{
    point_plane();
    flt[0].str_lite = 1;
    for (float t : {1.0f, 0.95f}) {
        clk.net_time = t - 0.05f;  // the frame's sub-steps bring it to t
        plane_cycle(0, inputs_as_left(0), clk.prd);
        EXPECT_FLOAT_EQ(clk.net_time, t);
        EXPECT_EQ(flt[0].str_inflash, t == 1.0f);
    }
}

TEST_F(PlaneCycle, AFrameIsSubStepsOfAtMostASixtiethThatRestoreTheFrameTime)
{
    // Two halves up to a frame of 1/30 s; a longer one in as many as keep each within 1/60 s.
    const struct {
        float frame;
        int sub_steps;
    } frames[] = {{1.0f / 120.0f, 2}, {1.0f / 30.0f, 2}, {0.05f, 3}, {1.0f / 15.0f, 4}, {0.1f, 6}};
    for (const auto &c : frames) {
        SetUp();
        point_plane();
        msc.totl_time = 10.0f;
        flt[0].vz = 20.0f;  // flying tail first: south with the nose north
        clk.prd = c.frame;
        EXPECT_EQ(sub_steps_of(c.frame), c.sub_steps) << c.frame;
        user_plane_integrate(0);
        EXPECT_EQ(clk.prd, c.frame);
        EXPECT_NEAR(msc.totl_time, 10.0f + c.frame, 2e-6f) << c.frame;
        EXPECT_NEAR(flt[0].z, 20.0f * c.frame, 1e-5f) << c.frame;
        // Falling freely, each sub-step of h sinking g h faster before it moves.
        const float h = c.frame / static_cast<float>(c.sub_steps), n = static_cast<float>(c.sub_steps);
        EXPECT_NEAR(flt[0].vy, -con.g * c.frame, 1e-5f) << c.frame;
        EXPECT_NEAR(flt[0].y, 1000.0f - con.g * h * h * n * (n + 1.0f) / 2.0f, 1e-4f) << c.frame;
    }
    EXPECT_EQ(flt[0].V_ind_kts, 0.0f);
    EXPECT_LT(flt[0].vz_air_on_acf, 0.0f);
    // Sideslip is still measured against the axial flow's size.
    EXPECT_NEAR(flt[0].beta, 0.0f, 1e-5f);
    EXPECT_NEAR(flt[0].vpath, std::atan(flt[0].vy / 20.0f) * con.radtodeg, 1e-4f);
    EXPECT_NEAR(flt[0].hpath, 180.0f, 1e-4f);

    // Without horizontal motion the path angle is taken over 0.01 m/s.
    std::memset(&flt[0], 0, sizeof flt[0]);
    point_plane();
    pln[0].m_empty = 0;  // no mass: nothing accelerates it
    flt[0].vy = -3.0f;
    user_plane_integrate(0);
    EXPECT_NEAR(flt[0].vpath, std::atan(-3.0f / 0.01f) * con.radtodeg, 1e-3f);
    flt[0].vy = 0;
    user_plane_integrate(0);
    EXPECT_EQ(flt[0].vpath, 0.0f);

    // A report request covers the first sub-step only.
    prg.cycout = 1;
    vantrel_out = std::tmpfile();
    user_plane_integrate(0);
    EXPECT_EQ(prg.cycout, 0);
    const std::string s = read_stream(vantrel_out);
    size_t n = 0;
    for (size_t at = s.find("GRAND TOTALS"); at != std::string::npos; at = s.find("GRAND TOTALS", at + 1)) ++n;
    EXPECT_EQ(n, 1u);
}

TEST_F(PlaneCycle, NeedlesBallAndStallWarning)
{
    point_plane();
    flt[0].R = 10, flt[0].P = 20;
    flt[0].g_nrml = 1;
    user_plane_integrate(0);
    // R and P stay: the point plane has no moments. The needles lag two sub-steps' length.
    const int n = sub_steps_of(clk.prd);
    const float k = 2.0f * clk.prd / static_cast<float>(n);
    float roll = 0, noroll = 0;
    for (int s = 0; s < n; ++s) {
        roll = (1.0f - k) * roll + k * fltlim(8.696f * (0.6333f * 10 + 0.1f * 20), -55, 55);
        noroll = (1.0f - k) * noroll + k * fltlim(8.696f * 0.6333f * 10, -55, 55);
    }
    EXPECT_NEAR(flt[0].turnrate_roll, roll, 1e-4f);
    EXPECT_NEAR(flt[0].turnrate_noroll, noroll, 1e-4f);
    // A failed turn coordinator lets the needles decay.
    flt[0].fail_stat[FAIL_TURN_COORDINATOR] = FAIL_MODE_FAILED;
    user_plane_integrate(0);
    EXPECT_NEAR(flt[0].turnrate_roll, roll * std::pow(1.0f - k, static_cast<float>(n)), 1e-4f);
    // No bus power does the same.
    flt[0].fail_stat[FAIL_TURN_COORDINATOR] = FAIL_MODE_RANDOM;
    fm_services.bus_has_power = [] { return 0; };
    user_plane_integrate(0);
    EXPECT_NEAR(flt[0].turnrate_roll, roll * std::pow(1.0f - k, 2.0f * static_cast<float>(n)), 1e-4f);

    // Stall warning: fast enough and above the warning angle.
    pln[0].est_Vs_msc = 20, pln[0].stall_warn_aoa = 12;
    std::memset(&flt[0], 0, sizeof flt[0]);
    point_plane();
    const struct {
        float speed, gamma, warn;
    } cases[] = {{30, -20, 1}, {30, -5, 0}, {3, -20, 0}};
    for (const auto &c : cases) {
        flt[0].vz = -c.speed * std::cos(c.gamma * con.degtorad);
        flt[0].vy = c.speed * std::sin(c.gamma * con.degtorad);
        flt[0].g_nrml = 1;
        user_plane_integrate(0);
        user_plane_integrate(0);
        EXPECT_EQ(flt[0].stallwarning, c.warn) << c.speed << " " << c.gamma;
    }
}

TEST_F(PlaneCycle, PredictionRunsAheadAndForgetsTheLastFlight)
{
    point_plane();
    vantrel_out = std::tmpfile();
    auto alpha_use = [&](float alpha) {
        flt[0].alpha = alpha;
        std::fclose(vantrel_out);
        vantrel_out = std::tmpfile();
        prg.cycout = 1;
        plane_forces();
        prg.cycout = 0;
        const std::string s = read_stream(vantrel_out);
        const size_t at = s.find("alpha_use (after prediction)=");
        return at == std::string::npos ? -999.0f : std::stof(s.substr(at + 29, 7));
    };
    EXPECT_FLOAT_EQ(alpha_use(2), 2.0f);
    EXPECT_FLOAT_EQ(alpha_use(2), 2.0f);
    EXPECT_FLOAT_EQ(alpha_use(6), 9.0f);  // 3 degrees beyond a jump of 4
    // A new flight or aircraft predicts nothing from the last one.
    plane_forces_reset();
    EXPECT_FLOAT_EQ(alpha_use(-1), -1.0f);
}

TEST_F(PlaneCycle, MassesIceSlungLoadAndPointMasses)
{
    point_plane();
    clk.prd = 0.025f;
    flt[0].frame_ice = 0.1f;
    flt[0].m_fixed = 80.0f;
    flt[0].m_jettison = 200.0f;
    plane_forces();
    EXPECT_FLOAT_EQ(flt[0].m_total, 1100.0f + 80.0f + 200.0f);
    EXPECT_EQ(flt[0].Jxx_total, flt[0].m_total);
    pln[0].jett_is_slung = 1;
    plane_forces();
    EXPECT_FLOAT_EQ(flt[0].m_total, 1180.0f);

    // A tank 2 m aft and 1 m up: its mass, inertia and weight moment under 1 g.
    pln[0].num_tanks = 1, pln[0].tank_Y[0] = 1.0f, pln[0].tank_Z[0] = 2.0f;
    flt[0].m_fuel[0] = 50.0f;
    flt[0].g_nrml = 1.0f, flt[0].g_axil = flt[0].g_side = 0.0f;
    plane_forces();
    EXPECT_FLOAT_EQ(flt[0].m_total, 1230.0f);
    EXPECT_FLOAT_EQ(flt[0].Jxx_total, 1180.0f + 50.0f * 5.0f);
    EXPECT_FLOAT_EQ(flt[0].Jyy_total, 1180.0f + 50.0f * 4.0f);
    EXPECT_FLOAT_EQ(flt[0].Jzz_total, 1180.0f + 50.0f * 1.0f);
    // A mass aft of the centre of gravity pitches the nose up under 1 g.
    EXPECT_GT(flt[0].Qdot, 0.0f);

    // A lost engine takes its mass away.
    pln[0].num_thrustpoints = 1, pln[0].engn_mass[0] = 30.0f;
    flt[0].fail_stat[FAIL_SEIZURE_FIRST] = FAIL_MODE_FAILED;
    plane_forces();
    EXPECT_FLOAT_EQ(flt[0].m_total, 1200.0f);
}

TEST_F(PlaneCycle, GreyOutLagsBetweenSevenAndTenG)
{
    set.dim_gload = 1;
    for (int i = 0; i < 100; ++i) grey_out(7.0f, 0.05f);
    EXPECT_FLOAT_EQ(rgb_gload, 1.0f);
    grey_out(10.0f, 0.05f);
    EXPECT_FLOAT_EQ(rgb_gload, 0.95f);
    for (int i = 0; i < 59; ++i) grey_out(10.0f, 0.05f);
    EXPECT_NEAR(rgb_gload, std::pow(0.95f, 60.0f), 1e-5f);
    grey_out(8.5f, 1.0f);
    EXPECT_FLOAT_EQ(rgb_gload, 0.5f);
    set.dim_gload = 0;
    grey_out(10.0f, 0.05f);
    EXPECT_EQ(rgb_gload, 1.0f);
}

TEST_F(PlaneCycle, CrashDampingMothershipAndAPlaneWithoutMass)
{
    point_plane();
    clk.prd = 0.025f;
    flt[0].vx = 10.0f, flt[0].P = 8.0f;
    clk.elapsed_time = 5.0f, msc.crash_damp_timeout = 6.0f;
    plane_forces();
    EXPECT_FLOAT_EQ(flt[0].vx, 8.75f);
    EXPECT_FLOAT_EQ(flt[0].P, 7.0f);
    EXPECT_FLOAT_EQ(flt[0].vy, -con.lcl_g * 0.025f * 0.875f);
    msc.crash_damp_timeout = 0.0f;
    plane_forces();
    EXPECT_FLOAT_EQ(flt[0].vx, 8.75f);

    set.carried_on_mothership = 1;
    flt[1].vx = 100.0f, flt[1].vy = 1.0f, flt[1].vz = -3.0f;
    plane_forces();
    EXPECT_EQ(flt[0].vx, 100.0f);
    EXPECT_EQ(flt[0].vy, 1.0f);
    EXPECT_EQ(flt[0].vz, -3.0f);
    EXPECT_EQ(flt[0].P, 0.0f);
    EXPECT_EQ(flt[0].Rrad, 0.0f);
    set.carried_on_mothership = 0;

    // No mass or inertia: velocity and rates stay as they are, nothing divides by zero.
    pln[0].m_empty = 0;
    flt[0].vx = 3.0f, flt[0].vy = -2.0f, flt[0].Q = 4.0f;
    plane_forces();
    EXPECT_EQ(flt[0].vx, 3.0f);
    EXPECT_EQ(flt[0].vy, -2.0f);
    EXPECT_EQ(flt[0].Q, 4.0f);
    EXPECT_TRUE(std::isfinite(flt[0].g_nrml));
}

TEST_F(PlaneCycle, StabilityTestWithoutWingsWritesCmZeroAndClearsTheFlags)
{
    point_plane();
    vantrel_out = std::tmpfile();
    msc.stab_ptch_test = 2;
    flt[0].vz = -40.0f;
    user_plane_integrate(0);
    EXPECT_EQ(msc.stab_ptch_test, 0);
    EXPECT_EQ(msc.stab_hdng_test, 0);
    const std::string s = read_stream(vantrel_out);
    EXPECT_NE(s.find("OK I have offset the pitch by exactly 1 degree up"), std::string::npos);
    EXPECT_NE(s.find("so Cm  =   0.00000"), std::string::npos);
    EXPECT_NEAR(flt[0].the, 1.0f, 1e-4f);
}

}  // namespace
