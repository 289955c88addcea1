// The user plane's controls of a frame: pilot input with the lever take-over, brakes,
// automatic flying, control mixing; the autopilot's edges, captures, Mach switch,
// power loss and servos; the augmentation that makes the flight controls. Each on a plane
// reduced to what the behaviour needs, with the services above the flight model recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "CONTROLS.H"
#include "FLIGHT_MODEL.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "HL_CLOCK.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_user_controls_test {

namespace {

// What the services were asked, and what the scripted joystick writes.
struct recorder {
    std::vector<std::pair<int, int>> restarts;  // init_flt
    std::vector<int> sounds;                    // play_sound channels
    int bus = 1, generator = 1;
    // The joystick, when there is one: a value for pitch, roll, yaw, throttle and the brakes,
    // when scripted.
    bool joystick = true, stick = false, throttle = false, brakes = false;
    float pitch = 0, roll = 0, yaw = 0, thro = 0, left = 0, right = 0;
    // The devices' set-up the inputs carry: an axis on the collective, the pedals.
    int collective_axis = 0, pedals = 0;
};
recorder rec;

// A step's inputs as the shell reads them: the stick as the last frame left it, the scripted
// joystick's axes over it.
plane_inputs scripted_inputs()
{
    plane_inputs in = inputs_as_left(0);
    in.collective_axis = rec.collective_axis;
    in.pedals = rec.pedals;
    if (!rec.joystick) return in;
    if (rec.stick) in.YK_ptch = rec.pitch, in.YK_roll = rec.roll, in.YK_hdng = rec.yaw;
    if (rec.throttle) in.thro_axis = rec.thro;
    if (rec.brakes) in.l_brake_add = rec.left, in.r_brake_add = rec.right;
    return in;
}

class Controls : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        kvtest::clear_shared_records();
        clk.elapsed_time = 0, clk.prd = 0.05f, prg.mag_var = 0;
        ctl_flown.ptch = ctl_flown.roll = ctl_flown.hdng = 0;
        ctl_flown.AS_ptch = ctl_flown.AS_roll = ctl_flown.AS_hdng = 0;
        con.lcl_a = 340.0f, con.lcl_sig = 1.0f;
        set.airspeed_mode = set.heading_mode = set.altitude_mode = set.ap_mode_4 = set.ap_mode_5 = 9;
        hydraulic_pressure_ratio = 1.0f;
        rec = recorder{};
        fm_services = {};
        fm_services.init_flt = [](int how, int where) { rec.restarts.push_back({how, where}); };
        fm_services.play_sound = [](int ch, int, float, float) { rec.sounds.push_back(ch); };
        fm_services.bus_has_power = [] { return rec.bus; };
        fm_services.generator_on = [] { return rec.generator; };
        user_controls_reset();
        // A plane in the air with one engine, a nose wheel that steers, room to trim.
        pln[0].num_engines = pln[0].num_thrustpoints = 1;
        pln[0].throt_max_FWD = pln[0].throt_max_REV = 1.0f;
        pln[0].nw_steerdeg1 = 30.0f;
        flt[0].ENGN_prop_mode[0] = 1;  // forward, as a flight starts
        pln[0].min_trim_elev = pln[0].max_trim_elev = 0.5f;
        flt[0].y_agl = 300.0f;
    }
    static void frame() { user_plane_update(0, scripted_inputs()); }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clk.elapsed_time += clk.prd;
            frame();
        }
    }
};

// ---- Pilot input -------------------------------------------------------------------------

TEST_F(Controls, ThrottleAxisAndPanelLeverTakeTurns)
{
    // The axis rests at 0.5, the panel lever moves to 0.8: the lever holds until the axis
    // itself moves by more than 0.03, then the axis leads again.
    struct step {
        float axis, panel;  // panel < 0: nobody else moves the lever
        float expect;
    } steps[] = {
        {0.50f, -1, 0.50f},   // the axis moved from 0 and takes over
        {0.50f, 0.8f, 0.80f},  // the panel moved it: the axis lets go
        {0.52f, -1, 0.80f},   // 0.02 is not a move
        {0.50f, -1, 0.80f},
        {0.54f, -1, 0.54f},   // 0.04 is
        {0.60f, -1, 0.60f},   // and it keeps leading
    };
    rec.throttle = true;
    for (const step &s : steps) {
        rec.thro = s.axis;
        if (s.panel >= 0) flt[0].ENGN_thro_ref[0] = s.panel;
        frame();
        EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], s.expect) << "axis " << s.axis;
    }
}

TEST_F(Controls, OneStepMovesTheOneThrottleInTheStagesOrder)
{
    // The pilot's axis, then the autothrottle from where the axis put the lever this step, then
    // a failed throttle quadrant closing them all: each stage moves the lever the next reads.
    pln[0].num_engines = pln[0].num_thrustpoints = 2;
    pln[0].has_asi_set = pln[0].asi_kts = 1;
    set.airspeed = 100.0f;  // far above: the autothrottle pushes at its full rate
    set.airspeed_mode = 10;
    rec.throttle = true, rec.thro = 0.5f;
    frame();
    EXPECT_NEAR(flt[0].ENGN_thro_ref[0], 0.5f + 0.05f * clk.prd, 1e-6);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[1], flt[0].ENGN_thro_ref[0]);
    rec.thro = 0.9f;
    flt[0].fail_stat[FAIL_THROTTLE_QUADRANT] = FAIL_MODE_FAILED;
    frame();
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 0.0f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[1], 0.0f);
}

TEST_F(Controls, ThrottleAxisMeaningByAircraft)
{
    rec.throttle = true, rec.thro = 0.3f;
    // A glider: the axis drives the speed brakes.
    pln[0].num_engines = 0;
    frame();
    EXPECT_FLOAT_EQ(flt[0].sbrk_rqst, 0.7f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 0.0f);

    // A collective without a collective axis: the throttle axis sets the blade pitch and no
    // throttle; with a collective axis assigned the throttle axis is a throttle again.
    user_controls_reset();
    flt[0] = flt_struct{};
    flt[0].ENGN_prop_mode[0] = 1;
    pln[0].num_engines = pln[0].num_thrustpoints = 1;
    pln[0].has_collective = 1, pln[0].collective_en = 0, pln[0].prop_type[0] = 3;
    pln[0].min_pitch[0] = 2.0f, pln[0].max_pitch[0] = 12.0f;
    rec.thro = 0.25f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[0], 9.5f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 0.0f);

    rec.collective_axis = 1;
    rec.thro = 0.5f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 0.5f);

    // A collective engine the aircraft cannot have is no collective.
    rec.collective_axis = 0;
    pln[0].collective_en = 12;
    rec.thro = 0.9f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 0.9f);
}

TEST_F(Controls, GovernedEnginesKeepTheirThrottle)
{
    pln[0].num_engines = 2;
    // Both engines have a switchable FADEC; engine 1's alone is on.
    pln[0].has_FADECswitch = 1;
    set.fadec_on[1] = 1;
    flt[0].ENGN_thro_ref[1] = 0.2f;
    rec.throttle = true, rec.thro = 0.7f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 0.7f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[1], 0.2f);
}

TEST_F(Controls, BrakesFromTheToesAndTheStick)
{
    struct row {
        float before, after;  // each toe brake
        float steer;          // nose-wheel steering, degrees
        float park_expect;
    } rows[] = {
        {0.6f, 0.4f, 30, 0},  // 1.2 then 0.8: released
        {0.6f, 0.6f, 30, 1},  // still pressed
        {0.4f, 0.2f, 30, 1},  // never above 1 together
    };
    rec.brakes = true;
    for (const row &r : rows) {
        flt[0].parkbrake = 1;
        flt[0].l_brake_add = flt[0].r_brake_add = r.before;
        rec.left = rec.right = r.after;
        pln[0].nw_steerdeg1 = r.steer;
        frame();
        EXPECT_FLOAT_EQ(flt[0].parkbrake, r.park_expect) << r.before << " to " << r.after;
    }

    // No steering wheel and no toe brakes: the roll stick brakes one side, or the pedals
    // when they have no brakes.
    rec.brakes = false, rec.stick = true;
    pln[0].nw_steerdeg1 = 0;
    rec.roll = 0.5f, rec.yaw = -0.3f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].l_brake_add, 0.0f);
    EXPECT_FLOAT_EQ(flt[0].r_brake_add, 0.5f);
    rec.pedals = 1;
    frame();
    EXPECT_FLOAT_EQ(flt[0].l_brake_add, 0.3f);
    EXPECT_FLOAT_EQ(flt[0].r_brake_add, 0.0f);
    // Pedals with toe brakes: the toes brake, the pedals do not.
    rec.pedals = 2;
    flt[0].l_brake_add = flt[0].r_brake_add = 0.0f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].l_brake_add, 0.0f);
    EXPECT_FLOAT_EQ(flt[0].r_brake_add, 0.0f);
}

TEST_F(Controls, TheStepsInputsReachTheFlightControlsWithNoServiceInstalled)
{
    // No table of upward calls at all: the inputs come in with the step.
    fm_services = {};
    // A point of 1000 kg flying level: enough for the cycle to run.
    pln[0].m_empty = 1000.0f;
    pln[0].Jxx_unitmass = pln[0].Jyy_unitmass = pln[0].Jzz_unitmass = 1.0f;
    euler_to_quat(0, 0, 0, flt[0].q);
    flt[0].y = 1000.0f, flt[0].double_y = 1000.0;
    plane_inputs in;
    in.YK_ptch = 0.3f, in.YK_roll = -0.2f, in.YK_hdng = 0.1f;
    in.l_brake_add = 0.25f;
    flt[0].elev_trim = 0.1f;
    flt[0].r_brake_add = 0.5f;
    plane_cycle(0, in, clk.prd);
    EXPECT_FLOAT_EQ(flt[0].FC_ptch, 0.4f);
    EXPECT_FLOAT_EQ(flt[0].FC_roll, -0.2f);
    EXPECT_FLOAT_EQ(flt[0].FC_hdng, 0.1f);
    EXPECT_FLOAT_EQ(flt[0].l_brake_add, 0.25f);
    EXPECT_FLOAT_EQ(flt[0].r_brake_add, 0.5f) << "a brake no axis asks for stays";

    // The next step starts where this one left the stick: with nothing moved it holds.
    const plane_inputs left = inputs_as_left(0);
    EXPECT_FLOAT_EQ(left.YK_ptch, 0.3f);
    EXPECT_TRUE(std::isnan(left.l_brake_add)) << "nothing requested";
    ctl_flown.ptch = -0.5f;  // what a peer's data row or a plug-in's override writes between steps
    plane_cycle(0, inputs_as_left(0), clk.prd);
    EXPECT_FLOAT_EQ(flt[0].FC_ptch, -0.4f);
}

// ---- Automatic flying and views ----------------------------------------------------------

TEST_F(Controls, AutomaticFlyingRestartsAfterFailureEmptyTanksAndRollOver)
{
    msc.ai_flys = 1;
    flt[0].m_fuel[0] = 50.0f;
    flt[0].fail_stat[FAIL_SLATS] = FAIL_MODE_FAILED;
    frames(2);
    ASSERT_EQ(rec.restarts.size(), 2u);  // the failure is still there: it keeps restarting
    EXPECT_EQ(rec.restarts[0], std::make_pair(408, 401));
    flt[0].fail_stat[FAIL_SLATS] = FAIL_MODE_RANDOM;

    // Empty tanks are refilled to half, shared by the tanks.
    rec.restarts.clear();
    flt[0].m_fuel[0] = 0;
    pln[0].num_tanks = 2, pln[0].m_fuel_tot = 100.0f;
    pln[0].tank_rat[0] = 0.7f, pln[0].tank_rat[1] = 0.2f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].m_fuel[0], 25.0f);
    EXPECT_FLOAT_EQ(flt[0].m_fuel[1], 20.0f);
    EXPECT_EQ(rec.restarts.size(), 1u);

    // On the ground, stopped and upside down.
    rec.restarts.clear();
    flt[0].y_agl = 0, flt[0].V_msc = 0.5f, flt[0].phi = 170.0f;
    frame();
    EXPECT_EQ(rec.restarts.size(), 1u);
    EXPECT_EQ(set.heading_mode, 11);
    EXPECT_EQ(set.altitude_mode, 9);
    EXPECT_FLOAT_EQ(flt[0].flap_rqst, 0.33f);
    EXPECT_EQ(set.gear_handle_status, 1);
}

TEST_F(Controls, AutomaticFlyingClimbsSlowlyNearTheStall)
{
    msc.ai_flys = 1;
    pln[0].est_Vs_msc = 30.0f;
    pln[0].Vno_kts = 200.0f;
    pln[0].num_tanks = 1, pln[0].m_fuel_tot = 100.0f;
    flt[0].m_fuel[0] = 50.0f;
    flt[0].V_msc = 45.0f;
    frame();  // altitude hold engages, holding where the plane is
    clk.elapsed_time = 200.0f;
    frame();  // the timers run out: a new heading and altitude
    EXPECT_EQ(set.altitude_mode, 15);
    EXPECT_GE(set.current_altitude, 3000.0f);
    const float full = con.ktstomsc * flt[0].V_msc * con.msctofpm * 0.25f;
    const float vs = con.msctokts * 30.0f;
    struct row {
        float ias_in_vs, share;
    } rows[] = {{2.5f, 1.0f}, {1.5f, 0.5f}, {0.9f, 0.0f}};
    for (const row &r : rows) {
        flt[0].V_ind_kts = r.ias_in_vs * vs;
        frame();
        EXPECT_NEAR(set.vertical_velocity, full * r.share, 1e-2f) << r.ias_in_vs;
    }
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 1.0f);
}

// The take-off runs along the traffic runway in the direction the shell chose: 1 along the
// runway's heading, -1 from its other end.
TEST_F(Controls, AutomaticTakeOffSteersAlongTheChosenRunwayDirection)
{
    msc.ai_flys = 1;
    vec_apt_struct apt{};
    vec_rwy_struct rwy{};
    rwy.psi_true = 70.0f;
    apt.rwy.push_back(rwy);
    const std::vector<vec_apt_struct> kept = vec_apt;
    vec_apt = {apt};
    msc.ai_apt_wrl_use = msc.ai_rwy_wrl_use = 0;
    prg.mag_var = -12.0f;
    flt[0].y_agl = 0.0f;
    struct row {
        int direction;
        float heading_mag;
    } rows[] = {{1, 58.0f}, {-1, 238.0f}};
    for (const row &r : rows) {
        msc.ai_directn_use = r.direction;
        flt[0].psi_mag = r.heading_mag, flt[0].R = 0.0f;
        frame();
        EXPECT_NEAR(set.heading_mag, r.heading_mag, 1e-3f) << r.direction;
        EXPECT_NEAR(ctl_flown.hdng, 0.0f, 1e-3f) << "lined up: no pedal, direction " << r.direction;
    }
    vec_apt = kept;
}

// Altitude hold engaging at lift-off copies the present altitude, or the dialled one where the
// aircraft has its own selector; the automatic pilot's climb target of 1,000 ft over the
// ground must outlast that edge, or it levels off (or dives) just above the runway.
TEST_F(Controls, AutomaticClimbKeepsItsTargetWhenAltitudeHoldEngages)
{
    msc.ai_flys = 1;
    set.autopilot_mode = 2;
    env.local_y_cg = 300.0f;
    const float target = 300.0f * con.mtrstoft + 1000.0f;
    for (int selector = 0; selector < 2; ++selector) {
        user_controls_reset();
        pln[0].has_alt_set = selector;
        set.altitude = 0.0f;  // dialled
        set.altitude_mode = 9;
        flt[0].y_agl = 5.0f, flt[0].h_ind = 305.0f;
        frames(2);
        EXPECT_FLOAT_EQ(set.current_altitude, target) << selector;
        flt[0].y_agl = 11.0f, flt[0].h_ind = 311.0f;
        frames(3);
        EXPECT_EQ(set.altitude_mode, 15);
        EXPECT_FLOAT_EQ(set.current_altitude, target) << "selector " << selector;
    }
}

// ---- Mixing ------------------------------------------------------------------------------

TEST_F(Controls, AuthorityOfAutomaticInputsFallsWithSpeed)
{
    struct row {
        float vs, ias_in_vs;
        int collective;
        float k;
    } rows[] = {
        {30, 1, 0, 1.0f}, {30, 2, 0, 1.0f}, {30, 4, 0, 0.25f}, {30, 20, 0, 0.01f}, {30, 40, 0, 0.01f},
        {30, 20, 1, 1.0f},
        {0, 5, 0, 1.0f},  // no stall speed: no weakening rather than a division by zero
    };
    for (const row &r : rows) {
        pln[0].est_Vs_msc = r.vs;
        pln[0].has_collective = r.collective;
        flt[0].V_ind_kts = r.ias_in_vs * (r.vs > 0 ? r.vs : 30.0f) * con.msctokts;
        frame();
        EXPECT_NEAR(ctl_authority_k, r.k, 1e-5f) << r.ias_in_vs << " x stall";
        EXPECT_FLOAT_EQ(ctl_pitch_gain, r.collective ? 0.25f : 1.0f);
    }
}

TEST_F(Controls, HelicopterPedalsCoordinatedAndRudderWithAileron)
{
    rec.stick = true, rec.roll = 0.5f, rec.yaw = 0.1f;
    pln[0].rudd_with_ailn = 0.4f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].FC_hdng, 0.3f);

    // Without a pedal axis the mix is not added again each frame.
    rec.stick = false;
    ctl_flown.roll = 0.5f, ctl_flown.hdng = 0.1f;
    frames(10);
    EXPECT_FLOAT_EQ(flt[0].FC_hdng, 0.3f);
    ctl_flown.roll = 0;
    frame();
    EXPECT_FLOAT_EQ(flt[0].FC_hdng, 0.1f);
    rec.stick = true;

    pln[0].rudd_with_ailn = 0;
    set.auto_coordinate_helos = 1;
    pln[0].prop_type[1] = 5;
    pln[0].has_collective = 1;  // k = 1
    pln[0].est_Vs_msc = 20.0f;
    flt[0].V_ind_kts = 10.0f * con.msctokts;  // half the stall speed
    flt[0].beta = 4.0f, flt[0].R = 2.0f;
    frame();
    EXPECT_NEAR(flt[0].FC_hdng, -(0.1f * 4.0f * 0.5f + 0.05f * 0.5f * 2.0f), 1e-6f);
    // Without a stall speed the pedals stay the pilot's.
    pln[0].est_Vs_msc = 0;
    frame();
    EXPECT_FLOAT_EQ(flt[0].FC_hdng, 0.1f);
}

TEST_F(Controls, AutopilotActiveWhenAnyModeIsNotOff)
{
    EXPECT_EQ(autopilot_active(), 0);
    int *modes[] = {&set.airspeed_mode, &set.heading_mode, &set.altitude_mode, &set.ap_mode_4, &set.ap_mode_5};
    for (int *m : modes) {
        *m = 12;
        EXPECT_EQ(autopilot_active(), 1);
        *m = 9;
    }
}

// ---- Autopilot ---------------------------------------------------------------------------

class Autopilot : public Controls {
protected:
    void SetUp() override
    {
        Controls::SetUp();
        rec.joystick = false;
        flt[0].V_ind_kts = 100.0f, flt[0].V_msc = 51.4f;
        flt[0].h_ind = flt[0].y = 1000.0f;
    }
};

TEST_F(Autopilot, AltitudeHoldTakesThePresentAltitudeAndItsClimbRate)
{
    struct row {
        float climb_fpm, rate_expect;
    } rows[] = {{1200, 1200}, {300, 500}, {-800, 800}};
    for (const row &r : rows) {
        set.altitude_mode = 9;
        frame();
        flt[0].vh_ind = r.climb_fpm * con.fpmtomsc;
        set.altitude_mode = 15;
        frame();
        EXPECT_NEAR(set.vertical_velocity, r.rate_expect, 0.5f) << r.climb_fpm;
        EXPECT_NEAR(set.current_altitude, 1000.0f * con.mtrstoft, 0.1f);
    }
    // An aircraft with its own altitude selector holds the dialled altitude.
    pln[0].has_alt_set = 1;
    set.altitude = 7000.0f;
    set.altitude_mode = 9;
    frame();
    set.altitude_mode = 15;
    frame();
    EXPECT_FLOAT_EQ(set.current_altitude, 7000.0f);
}

TEST_F(Autopilot, EngagementEdgesDropTheModesTheyExclude)
{
    set.altitude_mode = 13;
    set.ap_mode_5 = 21;
    frame();
    EXPECT_EQ(set.ap_mode_5, 9);  // a vertical mode drops the captured glide slope
    EXPECT_FLOAT_EQ(set.airspeed, 100.0f);
    set.airspeed_mode = 10;
    frame();
    EXPECT_EQ(set.altitude_mode, 9);  // speed on pitch and the autothrottle exclude each other
    set.ap_mode_4 = 19;
    set.heading_mode = 11;
    flt[0].psi_mag = 123.0f;
    frame();
    EXPECT_EQ(set.ap_mode_4, 9);
    EXPECT_FLOAT_EQ(set.heading_mag, 123.0f);
    set.altitude_mode = 17;
    nav.the[0] = 4.0f;
    frame();
    EXPECT_FLOAT_EQ(set.ap_pitch_hold, 4.0f);
}

TEST_F(Autopilot, AltitudeChangeCapturesWithin50Metres)
{
    set.altitude = 1000.0f * con.mtrstoft + 200.0f;  // 61 m above
    set.altitude_mode = 16;
    frame();
    EXPECT_EQ(set.altitude_mode, 16);
    flt[0].h_ind = 1012.0f;
    frame();
    EXPECT_EQ(set.altitude_mode, 15);
    EXPECT_EQ(set.airspeed_mode, 10);
}

TEST_F(Autopilot, SpeedSettingTurnsMachAbove28000FeetAndBack)
{
    con.lcl_a = 300.0f, con.lcl_sig = 0.3f;
    set.airspeed = 250.0f;
    flt[0].y = 26000.0f * con.fttomtrs;
    frame();
    EXPECT_FLOAT_EQ(set.airspeed, 250.0f);
    flt[0].y = 29000.0f * con.fttomtrs;
    frame();
    EXPECT_NEAR(set.airspeed, 250.0f / (300.0f * con.msctokts * std::sqrt(0.3f)), 1e-5f);
    EXPECT_EQ(nav.km_is_mach, 1);
    frame();
    EXPECT_NEAR(set.airspeed, 250.0f / (300.0f * con.msctokts * std::sqrt(0.3f)), 1e-5f);
    flt[0].y = 27999.0f * con.fttomtrs;
    frame();
    EXPECT_NEAR(set.airspeed, 250.0f, 1e-3f);
    EXPECT_EQ(nav.km_is_mach, 0);
}

TEST_F(Autopilot, LocalizerAndGlideSlopeCaptures)
{
    struct row {
        int hsi;
        float hdef, vdef;
        int loc_expect, gs_expect;
    } rows[] = {
        {0, 4.4f, 0.04f, 19, 21}, {0, -4.4f, -0.04f, 19, 21}, {0, 4.6f, 0.06f, 18, 20},
        {2, 4.6f, 0.06f, 19, 21},  // the GPS source reads entry 4
        {9, 1.0f, 0.0f, 19, 21},   // an unknown source reads entry 0
    };
    for (const row &r : rows) {
        std::memset(&nav, 0, sizeof nav);
        nav.HSIsel = r.hsi;
        nav.hdefdot[0] = r.hdef, nav.vdefdot[0] = r.vdef;
        nav.hdefdot[4] = 1.0f, nav.vdefdot[4] = 0.01f;
        set.ap_mode_4 = 18, set.ap_mode_5 = 20;
        set.heading_mode = 11, set.altitude_mode = 15;
        frame();
        EXPECT_EQ(set.ap_mode_4, r.loc_expect) << r.hdef;
        EXPECT_EQ(set.ap_mode_5, r.gs_expect) << r.vdef;
        EXPECT_EQ(set.heading_mode, r.loc_expect == 19 ? 9 : 11);
        EXPECT_EQ(set.altitude_mode, r.gs_expect == 21 ? 9 : 15);
    }
    // Modes set from the network are not captured here.
    net.getting_auto_mode = 1;
    set.ap_mode_4 = 18;
    frame();
    EXPECT_EQ(set.ap_mode_4, 18);
}

TEST_F(Autopilot, AnArmedGlideSlopeCapturesWhenItsNeedleReachesOrCrossesTheCentreBetweenFrames)
{
    // A needle moving through the centre at a low frame rate steps over the at-rest band.
    struct row {
        float before, after;
        int gs_expect;
    } rows[] = {
        {0.3f, -0.3f, 21}, {-0.4f, 0.2f, 21},  // through the centre, from above and from below
        {0.3f, 0.0f, 21},  {-0.3f, 0.04f, 21},  // onto it
        {0.5f, 0.1f, 20},  {-0.5f, -0.1f, 20},  // toward it, not yet there
        {0.3f, 0.3f, 20},
    };
    for (const row &r : rows) {
        user_controls_reset();
        std::memset(&nav, 0, sizeof nav);
        set.ap_mode_5 = 20, set.altitude_mode = 15;
        nav.vdefdot[0] = r.before;
        frame();
        ASSERT_EQ(set.ap_mode_5, 20) << r.before;
        nav.vdefdot[0] = r.after;
        frame();
        EXPECT_EQ(set.ap_mode_5, r.gs_expect) << r.before << " to " << r.after;
        EXPECT_EQ(set.altitude_mode, r.gs_expect == 21 ? 9 : 15);
    }
    // A needle read from another radio since the last frame has crossed nothing.
    user_controls_reset();
    std::memset(&nav, 0, sizeof nav);
    set.ap_mode_5 = 20;
    nav.vdefdot[0] = 0.3f, nav.vdefdot[1] = -0.3f;
    frame();
    nav.HSIsel = 1;
    frame();
    EXPECT_EQ(set.ap_mode_5, 20);
}

TEST_F(Autopilot, PowerLossTurnsEveryModeOffAndCautionsOnce)
{
    struct row {
        int bus, generator, ground_prox, warnings;
        bool off;
        size_t cautions;
    } rows[] = {
        {0, 0, 1, 1, true, 1}, {0, 0, 0, 1, true, 0}, {0, 0, 1, 0, true, 0},
        {1, 0, 1, 1, false, 0}, {0, 1, 1, 1, false, 0},
    };
    for (const row &r : rows) {
        user_controls_reset();
        rec.sounds.clear();
        rec.bus = rec.generator = 1;
        set.airspeed_mode = 10, set.heading_mode = 11, set.altitude_mode = 15, set.ap_mode_4 = 18, set.ap_mode_5 = 20;
        set.backcourse_on = 1;
        pln[0].warn1EQ = r.ground_prox;
        set.warn_bb = r.warnings;
        frame();
        rec.bus = r.bus, rec.generator = r.generator;
        frames(3);
        EXPECT_EQ(autopilot_active(), r.off ? 0 : 1);
        if (r.off) {
            EXPECT_EQ(set.backcourse_on, 0);
        }
        EXPECT_EQ(rec.sounds.size(), r.cautions);
        if (r.cautions) {
            EXPECT_EQ(rec.sounds[0], SND_CAUTION);
        }
    }
}

TEST_F(Autopilot, AutothrottleMovesEveryLeverAtFivePercentASecond)
{
    set.airspeed_mode = 10;
    frame();
    set.airspeed = 200.0f;  // far too slow: full throttle wanted
    for (int i = 0; i < 20; ++i) frame();
    for (int e = 0; e < 8; ++e) EXPECT_NEAR(flt[0].ENGN_thro_ref[e], 20 * 0.05f * 0.05f, 1e-5f);
    // The autopilot failed: the levers stay, the mode stays set.
    flt[0].fail_stat[FAIL_AUTOPILOT] = FAIL_MODE_FAILED;
    frame();
    EXPECT_NEAR(flt[0].ENGN_thro_ref[0], 20 * 0.05f * 0.05f, 1e-5f);
    EXPECT_EQ(set.airspeed_mode, 10);
}

TEST_F(Autopilot, RollIntegralDecaysAtTheFrameRateWhenBanked20Degrees)
{
    set.autopilot_mode = 2;
    set.heading_mode = 11;
    frame();
    set.heading_mag = 90.0f;  // a long way to turn: the bar at its limit
    auto integral = [] { return ctl_flown.roll - (nav.fd_roll - flt[0].phi) / 45.0f; };
    flt[0].phi = 5.0f;  // gain 0.5: the integral grows
    for (int i = 0; i < 40; ++i) {
        ctl_flown.roll = 0;
        frame();
    }
    const float charged = integral();
    ASSERT_GT(charged, 0.001f);
    flt[0].phi = 20.0f;  // gain 0: no growth, decay at prd per second
    ctl_flown.roll = 0;
    frame();
    EXPECT_NEAR(integral(), charged * (1.0f - clk.prd), 1e-6f);
    // The bank limit of a standard-rate turn, never above 25 degrees.
    EXPECT_NEAR(nav.fd_roll, std::atan(51.4f / con.g * 3.0f * con.degtorad) * con.radtodeg, 1e-3f);
    flt[0].V_msc = 300.0f;
    frame();
    EXPECT_FLOAT_EQ(nav.fd_roll, 25.0f);
}

TEST_F(Autopilot, PitchServoHandsOverTheTrimInThreeSeconds)
{
    set.autopilot_mode = 2;
    flt[0].elev_trim = 0.2f;
    frame();
    set.altitude_mode = 17;
    nav.the[0] = 0.0f;
    frame();  // hold the present pitch
    set.ap_pitch_hold = 10.0f;  // then ask for 10 degrees up
    float last = flt[0].elev_trim;
    EXPECT_NEAR(last, 0.2f, 1e-6f);  // the hand-over starts from the trim there was
    for (int i = 0; i < 80; ++i) {
        clk.elapsed_time += clk.prd;
        frame();
    }
    const float servo = 10.0f / 45.0f + 0.0f;  // at least the proportional part of the servo
    EXPECT_GT(flt[0].elev_trim, servo);
    EXPECT_NEAR(nav.fd_pitch, 10.0f, 1e-6f);
}

TEST_F(Autopilot, VerticalSpeedBarAndZeroFrameTime)
{
    set.autopilot_mode = 1;
    set.altitude_mode = 14;
    frame();
    set.vertical_velocity = 1000.0f;
    frame();
    EXPECT_GT(nav.fd_pitch, 0.0f);
    EXPECT_LE(nav.fd_pitch, 15.0f);
    // A frame of no length keeps every rate: nothing turns infinite.
    clk.prd = 0;
    flt[0].V_ind_kts = 120.0f;
    frame();
    EXPECT_TRUE(std::isfinite(nav.fd_pitch));
    EXPECT_TRUE(std::isfinite(flt[0].elev_trim));
    EXPECT_TRUE(std::isfinite(flt[0].FC_ptch));
}

// ---- Augmentation ------------------------------------------------------------------------

class Augmentation : public Controls {
protected:
    void SetUp() override
    {
        Controls::SetUp();
        rec.joystick = false;
        pln[0].min_trim_ailn = pln[0].max_trim_ailn = pln[0].min_trim_rudd = pln[0].max_trim_rudd = 0.5f;
    }
};

TEST_F(Augmentation, LowAndHighRegimesBlendByAirspeed)
{
    set.art_stab_on = 1;
    pln[0].ASmaxp_lo = 10.0f, pln[0].ASp_lo_rate = 0.01f;     // pitch low: 0.1 a unit of stick
    pln[0].ASmaxg_hi = 2.0f, pln[0].ASg_hi_pos = 0.1f;        // pitch high: 0.2 a unit of stick
    ctl_flown.ptch = 0.5f;
    struct row {
        float lo, hi, V, expect;
    } rows[] = {
        {100, 100, 100, 0.5f * 0.05f + 0.5f * 0.1f},  // equal speeds: half of each
        {40, 60, 50, 0.5f * 0.05f + 0.5f * 0.1f},
        {40, 60, 30, 0.05f},
        {40, 60, 80, 0.1f},
        {0, 0, 0, 0.5f * 0.05f},  // at rest the high-speed terms fade out
    };
    for (const row &r : rows) {
        pln[0].ASploV = r.lo, pln[0].ASphiV = r.hi;
        flt[0].V_ind_kts = r.V;
        ctl_flown.ptch = 0.5f;
        frame();
        EXPECT_NEAR(ctl_flown.AS_ptch, r.expect, 1e-6f) << r.lo << "-" << r.hi << " at " << r.V;
        EXPECT_NEAR(flt[0].FC_ptch, 0.5f + r.expect, 1e-6f);
    }
    // Off, failed: nothing added.
    set.art_stab_on = 0;
    frame();
    EXPECT_FLOAT_EQ(ctl_flown.AS_ptch, 0.0f);
    set.art_stab_on = 1;
    flt[0].fail_stat[FAIL_AUGMENTATION] = FAIL_MODE_FAILED;
    frame();
    EXPECT_FLOAT_EQ(ctl_flown.AS_ptch, 0.0f);
}

TEST_F(Augmentation, YawDamperOnlyWhenSwitchedAndAirborne)
{
    set.art_stab_on = 1;
    pln[0].AShloV = pln[0].AShhiV = 1000.0f;  // low regime only, half weight
    pln[0].ASh_lo_rate = 0.1f;
    flt[0].R = 2.0f;
    frame();
    EXPECT_FLOAT_EQ(ctl_flown.AS_hdng, 0.0f);
    set.yaw_damper_on = 1;
    frame();
    EXPECT_NEAR(ctl_flown.AS_hdng, -0.1f, 1e-6f);
    flt[0].onground_all = 1;
    frame();
    EXPECT_FLOAT_EQ(ctl_flown.AS_hdng, 0.0f);
}

TEST_F(Augmentation, HydraulicsJamsAndTrimFailures)
{
    pln[0].manual_reversion_rat = 0.3f;
    hydraulic_pressure_ratio = 0.0f;
    ctl_flown.ptch = 1.0f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].FC_ptch, 0.3f);
    flt[0].elev_trim = 0.1f;
    ctl_flown.ptch = 1.0f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].FC_ptch, 0.4f);  // the trim is added after the scaling
    hydraulic_pressure_ratio = 1.0f;

    struct row {
        int kind;
        float stick;       // on every axis
        float p, r, h;     // FC_ptch, FC_roll, FC_hdng before the trims (trims 0)
    } rows[] = {
        {FAIL_AILERON_JAMMED_RIGHT, -1, -1, 0, -1}, {FAIL_AILERON_JAMMED_LEFT, 1, 1, 0, 1},
        {FAIL_ELEVATOR_JAMMED_DOWN, 1, 0, 1, 1},   {FAIL_ELEVATOR_JAMMED_UP, -1, 0, -1, -1},
        {FAIL_RUDDER_JAMMED_RIGHT, -1, -1, -1, 0}, {FAIL_RUDDER_JAMMED_LEFT, 1, 1, 1, 0},
    };
    for (const row &r : rows) {
        std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
        flt[0].elev_trim = flt[0].ailn_trim = flt[0].rudd_trim = 0;
        flt[0].fail_stat[r.kind] = FAIL_MODE_FAILED;
        ctl_flown.ptch = ctl_flown.roll = ctl_flown.hdng = r.stick;
        frame();
        EXPECT_FLOAT_EQ(flt[0].FC_ptch, r.p) << r.kind;
        EXPECT_FLOAT_EQ(flt[0].FC_roll, r.r) << r.kind;
        EXPECT_FLOAT_EQ(flt[0].FC_hdng, r.h) << r.kind;
    }
    // The elevator jammed down with the stick fully back: 0 plus the trim.
    std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
    flt[0].fail_stat[FAIL_ELEVATOR_JAMMED_DOWN] = FAIL_MODE_FAILED;
    flt[0].elev_trim = 0.2f;
    ctl_flown.ptch = 1.0f, ctl_flown.roll = ctl_flown.hdng = 0;
    frame();
    EXPECT_FLOAT_EQ(flt[0].FC_ptch, 0.2f);

    // Trim failures zero their trim.
    for (int kind : {FAIL_AILERON_TRIM, FAIL_ELEVATOR_TRIM, FAIL_RUDDER_TRIM}) {
        std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
        flt[0].fail_stat[kind] = FAIL_MODE_FAILED;
        flt[0].ailn_trim = flt[0].elev_trim = flt[0].rudd_trim = 0.1f;
        ctl_flown.ptch = ctl_flown.roll = ctl_flown.hdng = 0;
        frame();
        EXPECT_FLOAT_EQ(flt[0].ailn_trim, kind == FAIL_AILERON_TRIM ? 0.0f : 0.1f);
        EXPECT_FLOAT_EQ(flt[0].elev_trim, kind == FAIL_ELEVATOR_TRIM ? 0.0f : 0.1f);
        EXPECT_FLOAT_EQ(flt[0].rudd_trim, kind == FAIL_RUDDER_TRIM ? 0.0f : 0.1f);
    }
}

TEST_F(Augmentation, ControlsReceivedFromOutsideAreOnlyScaledAndTrimmed)
{
    set.art_stab_on = 1;
    pln[0].ASploV = pln[0].ASphiV = 100.0f;
    pln[0].ASmaxp_lo = 10.0f, pln[0].ASp_lo_rate = 0.01f;
    net.getting_flightcon = 1;
    flt[0].FC_ptch = 0.4f, flt[0].FC_roll = -0.2f;
    ctl_flown.ptch = 1.0f, ctl_flown.roll = 1.0f;
    ctl_flown.AS_ptch = 0.3f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].FC_ptch, 0.4f);
    EXPECT_FLOAT_EQ(flt[0].FC_roll, -0.2f);
    pln[0].manual_reversion_rat = 0.0f;
    hydraulic_pressure_ratio = 0.5f;
    flt[0].elev_trim = 0.1f;
    frame();
    EXPECT_FLOAT_EQ(flt[0].FC_ptch, 0.3f);  // 0.4 x 0.5 + 0.1

    // Stability outputs received from outside are added to the stick, not recomputed.
    net.getting_flightcon = 0, net.getting_astab = 1;
    hydraulic_pressure_ratio = 1.0f;
    flt[0].elev_trim = 0;
    ctl_flown.ptch = 0.2f;
    ctl_flown.AS_ptch = 0.3f;
    frame();
    EXPECT_FLOAT_EQ(ctl_flown.AS_ptch, 0.3f);
    EXPECT_FLOAT_EQ(flt[0].FC_ptch, 0.5f);
}

}  // namespace

}  // namespace flight_model_user_controls_test
