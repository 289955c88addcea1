// The contact step of the sub-step on a bare aircraft built by hand: surface friction and
// hydroplaning, the contact height, the on-ground flags, tyre locks, castering, open water
// with the water rudder and splash, the water bomber, the arresting wire and the catapult.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "CONTACT.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "SCENERY.H"
#include "fm_recorders.H"
#include "flat_terrain.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

namespace {

class ContactStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        init_rand_rat();
        app_id = APP_VANTREL;
        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&flt[0], 0, sizeof flt[0]);
        std::memset(regn_landuse, 0, sizeof regn_landuse);
        flt_struct &f = flt[0];
        f.cos_the = f.cos_psi = f.cos_phi = f.cos_alph = f.cos_beta = 1.0f;
        f.m_total = 1000.0f;
        f.i = f.j = 100;
        pln_struct &a = pln[0];
        a.m_max = 100000.0f;  // the cap stays far away
        a.m_empty = 100000.0f;
        a.roll_co = 0.02f, a.brake_co = 0.5f;
        a.nw_steerdeg1 = 20.0f, a.nw_steerdeg2 = 5.0f;
        clk.prd = 0.025f;
        prg.cycout = 0;
        clk.puff20 = 0;
        clk.elapsed_time = 10.0f;
        ctl_flown.hdng = ctl_flown.roll = 0.0f;
        ctl_flown.pedals = ctl_flown.raw_axes = 0;
        ctl_flown.yaw_sensitivity = 1.0f;
        con.sl_T_cel = 15.0f;
        con.lcl_g = con.g;
        con.planet_rho_water = 1000.0f;
        atm.rway_fric_code = 0;
        atm.rway_patchy = 0;
        atm.wave_amp = 0.0f;
        set = set_struct{};
        env.over_carr = env.over_frig = env.over_obs = 0;
        env.surf_tex = TEX_RWY_LINE;
        env.local_y_cg = 0.0f;
        flat_terrain(0.0f);
        level_decks(0.0f, 0.0f, 0.0f);
        ren.lox = ren.hix = ren.loz = ren.hiz = 0.0f;
        vantrel_out = nullptr;
        contact_points_reset();
        ground_contact_reset();
        fm_services = flight_model_services{};
        fm_recorders::install();
    }
    void TearDown() override { fm_services = flight_model_services{}; }

    // Gear leg h: a single wheel at body (x, y, z) (axle) of tyre radius 0.3 m.
    static void leg(int h, float x, float y, float z, int type = 2, int steers = 0)
    {
        pln_struct &a = pln[0];
        a.part_eq[h] = 1;
        a.gear_type[h] = type;
        a.gear_steers[h] = steers;
        a.gear_xnodef[h] = x, a.gear_ynodef[h] = y, a.gear_znodef[h] = z;
        a.gear_radius[h] = 0.3f;
        a.gearcon[h] = 1e5f;
    }
    // The plane standing with its tyre bottoms `depth` into the ground at height 0, sliding
    // forward at v.
    static void stand(float depth, float v)
    {
        flt_struct &f = flt[0];
        f.y = 1.3f - depth;  // axles 1 m below the centre of gravity
        f.vz = -v, f.V_msc = v;
        f.y_agl = 0.0f;
    }
    static void clear_totals()
    {
        flt_struct &f = flt[0];
        f.faxil_gear = f.fside_gear = f.fnrml_gear = f.L = f.M = f.N = 0.0f;
        f.faxil_aero = 0.0f;
        for (float &n : f.nrml_force) n = 0.0f;
    }
    // A round hull of radius r and the given length along z for body `part`, 12 stations of
    // 18 points running down the right side from the top and up the left.
    static void tube(int part, float r, float length, float y)
    {
        pln_struct &a = pln[0];
        a.part_eq[part] = 1;
        a.Yarm[part] = y;
        for (int o = 0; o < 12; ++o)
            for (int k = 0; k < 18; ++k) {
                const float t = k * 20.0f * con.degtorad;
                a.body_X[part][o][k] = r * std::sin(t);
                a.body_Y[part][o][k] = r * std::cos(t);
                a.body_Z[part][o][k] = -0.5f * length + length * o / 11.0f;
            }
    }
    static void water_under(int i, int j) { regn_landuse[i][j] = 14; }
};

TEST_F(ContactStep, SurfaceCodesAndFloodedRunwaysSetTheFrictions)
{
    leg(68, 0.0f, -1.0f, 0.0f);         // a wheel on the centre line
    leg(69, 0.0f, -1.0f, 0.0f, 1);      // and a skid beside it
    pln[0].tire_s_contact = 0.01f;      // hydroplaning above 0.0116 sqrt(981000) = 11.5 m/s
    const struct {
        int tex, code;
        float v, roll, brake, side, q;
    } cases[] = {
        {TEX_LAND_USE.lo + 12, 0, 5.0f, 0.08f, 0.375f, 0.8f, 1.0f},  // below the runways: rough ground
        {TEX_RWY_GRASS, 0, 5.0f, 0.04f, 0.375f, 0.2f, 1.0f},
        {TEX_HELIPAD_GRASS, 0, 5.0f, 0.04f, 0.375f, 0.2f, 1.0f},
        {TEX_RWY_DIRT, 0, 5.0f, 0.08f, 0.375f, 0.8f, 1.0f},
        {TEX_HELIPAD_DIRT, 0, 5.0f, 0.08f, 0.375f, 0.8f, 1.0f},
        {TEX_RWY_GRAVEL, 0, 5.0f, 0.08f, 0.375f, 0.8f, 1.0f},
        {TEX_RWY_LAKEBED, 0, 5.0f, 0.02f, 0.375f, 0.4f, 1.0f},
        {TEX_RWY_LINE, 0, 5.0f, 0.02f, 0.5f, 0.4f, 1.0f},            // pavement, dry
        {TEX_RWY_LINE, 2, 5.0f, 0.02f, 0.5f, 0.4f, 0.5f},            // flooded, below the hydroplaning speed
        {TEX_RWY_LINE, 2, 20.0f, 0.01f, 0.01f, 0.4f, 0.5f},          // riding on the water
        {TEX_LAND_USE.lo + 12, 2, 20.0f, 0.08f, 0.375f, 0.8f, 0.5f},  // grass does not hydroplane
    };
    for (const auto &c : cases) {
        env.surf_tex = c.tex, atm.rway_fric_code = c.code;
        flat_surface_at(0.0f, 0.0f, 0.0f);  // both wheels stand at the origin
        const float F = 1e4f;
        for (int braked = 0; braked <= 1; ++braked) {
            clear_totals();
            contact_points_reset();
            flt[0].parkbrake = static_cast<float>(braked);
            pln[0].part_eq[69] = 0;
            stand(0.1f, c.v);
            ground_contact();
            EXPECT_NEAR(flt[0].faxil_gear, F * (braked ? c.brake : c.roll) * c.q, 0.5f)
                << c.tex << " code " << c.code << " v " << c.v << " braked " << braked;
        }
        clear_totals();
        contact_points_reset();
        pln[0].part_eq[68] = 0, pln[0].part_eq[69] = 1;
        ground_contact();
        EXPECT_NEAR(flt[0].faxil_gear, F * c.side * c.q, 0.5f) << c.tex << " skid";
        pln[0].part_eq[68] = 1;
    }
}

TEST_F(ContactStep, AWheelBrakeGivesItsTorquesForceAsFarAsTheTyreGrips)
{
    // One braked wheel of an aircraft of 1,000 kg at most, rolling: its brake's full torque,
    // which holds the wheel at rest with a quarter of g of that mass, brakes it turning with
    // four fifths of that at the tyre whatever the load; the tyre's grip (0.5 of the load) caps
    // it only under a light load. Rolling friction comes on top.
    leg(68, 0.0f, -1.0f, 0.0f);
    pln[0].m_max = 1000.0f;
    const float hold = 0.8f * 0.25f * 1000.0f * con.g;
    const struct {
        float depth, pedal;
    } cases[] = {{0.01f, 1.0f}, {0.1f, 1.0f}, {0.2f, 1.0f}, {0.1f, 0.5f}, {0.1f, 0.0f}};
    for (const auto &c : cases) {
        clear_totals();
        contact_points_reset();
        flt[0].parkbrake = c.pedal;
        stand(c.depth, 5.0f);
        ground_contact();
        const float F = 1e5f * c.depth;
        const float expected = F * 0.02f + fltmin2(c.pedal * hold, F * (0.5f - 0.02f));
        EXPECT_NEAR(flt[0].faxil_gear, expected, 0.5f) << "load " << F << " pedal " << c.pedal;
    }
    // With jets, the brakes hold half as much again as their rated thrust where that is more
    // than a quarter of g: the torque of one braked wheel of the aircraft above, under the heavy
    // load, by its engines.
    const struct {
        int kind, engines;
        float thrust;  // N each
    } powered[] = {{ENGN_TYPE_JET_HIGH_BYPASS, 2, 4000.0f}, {ENGN_TYPE_JET_LOW_BYPASS, 1, 3000.0f},
                   {ENGN_TYPE_JET_HIGH_BYPASS, 1, 1000.0f}, {ENGN_TYPE_PISTON_CARB, 2, 4000.0f},
                   {ENGN_TYPE_ROCKET, 2, 4000.0f}};
    for (const auto &e : powered) {
        pln[0].num_engines = e.engines;
        for (int k = 0; k < 8; ++k) pln[0].engn_type[k] = e.kind;
        pln[0].thrust_max = e.thrust;
        clear_totals();
        contact_points_reset();
        flt[0].parkbrake = 1.0f;
        stand(0.2f, 5.0f);
        ground_contact();
        const bool jets = e.kind == 4 || e.kind == 5;
        const float quarter_g = 0.25f * 1000.0f * con.g;
        const float whole = jets ? fltmax2(quarter_g, 1.5f * e.engines * e.thrust) : quarter_g;
        EXPECT_NEAR(flt[0].faxil_gear, 2e4f * 0.02f + 0.8f * whole, 0.5f)
            << e.engines << " engines of kind " << e.kind << " at " << e.thrust << " N";
    }
    pln[0].num_engines = 0;
    // A wet runway takes a quarter of the grip under the light load; the torque stays whole
    // under the heavy one.
    atm.rway_fric_code = 1;
    for (const float depth : {0.01f, 0.2f}) {
        clear_totals();
        contact_points_reset();
        flt[0].parkbrake = 1.0f;
        stand(depth, 5.0f);
        ground_contact();
        const float F = 1e5f * depth;
        EXPECT_NEAR(flt[0].faxil_gear, 0.75f * F * 0.02f + fltmin2(hold, 0.75f * F * (0.5f - 0.02f)), 0.5f)
            << "wet, load " << F;
    }
}

TEST_F(ContactStep, ContactIsTestedOnlyBelowFiftyMetresAndMainLegsMakeTheFlags)
{
    leg(67, 0.0f, -1.0f, -2.0f, 2, 1);
    leg(68, -1.0f, -1.0f, 0.5f);
    leg(69, 1.0f, -1.0f, 0.5f);
    leg(70, 0.0f, -1.5f, 3.0f);  // a tail bumper reaching lower
    const struct {
        float y, y_agl;
        int any, all, bumper_only;
    } cases[] = {
        {1.2f, 0.0f, 1, 1, 0},   // every leg touches
        {1.2f, 51.0f, 0, 0, 0},  // too high to test: nothing touches
        {1.7f, 0.4f, 0, 0, 1},   // only the bumper
    };
    for (const auto &c : cases) {
        clear_totals();
        flt[0].onground_any = flt[0].onground_all = 1;
        flt[0].y = c.y, flt[0].y_agl = c.y_agl;
        ground_contact();
        EXPECT_EQ(flt[0].onground_any, c.any) << c.y << " " << c.y_agl;
        EXPECT_EQ(flt[0].onground_all, c.all) << c.y << " " << c.y_agl;
        EXPECT_EQ(flt[0].nrml_force[70] > 0.0f, c.any || c.bumper_only) << c.y;
        if (c.y_agl > 50.0f) {
            EXPECT_EQ(flt[0].fnrml_gear, 0.0f);
        }
    }
    // A hybrid's skid in the air does not keep the others from being all down.
    pln[0].gear_type[70] = 1;
    pln[0].gear_ynodef[70] = -0.5f;
    pln[0].is_hybrid_gear = 1;
    clear_totals();
    flt[0].y = 1.2f, flt[0].y_agl = 0.0f;
    ground_contact();
    EXPECT_EQ(flt[0].onground_all, 1);
    pln[0].is_hybrid_gear = 0;
    ground_contact();
    EXPECT_EQ(flt[0].onground_all, 0);
}

TEST_F(ContactStep, TyresLockOnlyUnloadedAndStoppedAndReleaseWithTheirBrakes)
{
    leg(68, -1.0f, -1.0f, 0.5f);  // left
    leg(69, 1.0f, -1.0f, 0.5f);   // right
    leg(70, 0.0f, -1.0f, 3.0f);   // centre
    flt_struct &f = flt[0];
    // In the air, wheels stopped: each locks by its own brake or the parking brake.
    const struct {
        float park, left, right;
        int locked68, locked69, locked70;
    } cases[] = {
        {0.0f, 1.0f, 0.0f, 1, 0, 0},
        {0.0f, 0.0f, 1.0f, 0, 1, 0},
        {1.0f, 0.0f, 0.0f, 1, 1, 1},
        {0.0f, 1.0f, 1.0f, 1, 1, 0},  // toe brakes never lock the centre leg
    };
    for (const auto &c : cases) {
        for (int h = 68; h <= 70; ++h) f.tire_locked[h] = 0, f.tire_speed_now[h] = 0.0f;
        f.parkbrake = c.park, f.l_brake_add = c.left, f.r_brake_add = c.right;
        f.y = 5.0f, f.y_agl = 4.0f;
        ground_contact();
        EXPECT_EQ(f.tire_locked[68], c.locked68) << c.park << c.left << c.right;
        EXPECT_EQ(f.tire_locked[69], c.locked69) << c.park << c.left << c.right;
        EXPECT_EQ(f.tire_locked[70], c.locked70) << c.park << c.left << c.right;
    }
    // A turning wheel does not lock; automatic braking keeps them all free.
    for (int h = 68; h <= 70; ++h) f.tire_locked[h] = 0;
    f.tire_speed_now[68] = 3.0f;
    f.parkbrake = 1.0f;
    ground_contact();
    EXPECT_EQ(f.tire_locked[68], 0);
    EXPECT_EQ(f.tire_locked[69], 1);
    pln[0].autofbrkEQ = 1, set.auto_brake_settings = 2;
    for (int h = 68; h <= 70; ++h) f.tire_locked[h] = 0;
    ground_contact();
    EXPECT_EQ(f.tire_locked[69] + f.tire_locked[70], 0);
    // Releasing the brakes frees a locked left tyre even while it slides on the ground.
    f.tire_locked[68] = 1, f.tire_drag_dis[68] = 40.0f;
    f.parkbrake = 0.3f, f.l_brake_add = 0.3f;
    stand(0.1f, 10.0f);
    ground_contact();
    EXPECT_EQ(f.tire_locked[68], 0);
    EXPECT_EQ(f.tire_drag_dis[68], 0.0f);
}

TEST_F(ContactStep, TheNoseWheelSteersWithThePedalsOrCastersWithTheMotion)
{
    flt_struct &f = flt[0];
    leg(67, 0.0f, -1.0f, -2.0f, 2, 1);
    // Steered: the roll axis without pedals, the pedals with them; the range by speed.
    f.y = 10.0f, f.y_agl = 9.0f;
    ctl_flown.roll = 0.5f, ctl_flown.hdng = -1.0f;
    f.nw_speed = 1.0f, pln[0].nw_cutoff_speed = 5.0f;
    ground_contact();
    EXPECT_NEAR(f.nw_steer, 10.0f, 1e-5f);
    ctl_flown.pedals = 2;
    f.nw_speed = 8.0f;
    ground_contact();
    EXPECT_NEAR(f.nw_steer, -5.0f, 1e-5f);
    pln[0].is_taildragger = 1;
    f.nw_speed = 1.0f;
    ground_contact();
    EXPECT_NEAR(f.nw_steer, 20.0f, 1e-5f);
    // Castering: along the relative wind in the air, along the motion on the ground.
    pln[0].nw_steerdeg1 = 0.0f;
    f.beta = 7.0f;
    ground_contact();
    EXPECT_NEAR(f.nw_steer, -7.0f, 1e-5f);
    stand(0.05f, 0.0f);
    const float skid = 10.0f;
    for (float speed : {3.0f, 0.5f, 0.005f}) {
        f.vx = -speed * std::sin(skid * con.degtorad), f.vz = -speed * std::cos(skid * con.degtorad);
        ground_contact();
        // The wheel's own angle, scaled again by the tyre's speed up to 1 cm/s.
        const float rolling = speed * std::cos(skid * con.degtorad);
        const float steer = -skid * fltmin2(speed, 1.0f) * fltmin2(100.0f * rolling, 1.0f);
        EXPECT_NEAR(f.nw_steer, steer, 1e-4f) << speed;
        EXPECT_NEAR(f.nw_speed, rolling, 1e-5f);
    }
}

TEST_F(ContactStep, OverOpenWaterTheRudderPushesEvenWithNoHullWet)
{
    water_under(100, 101);
    flt_struct &f = flt[0];
    pln_struct &a = pln[0];
    a.water_rud_area = 0.5f, a.water_rud_maxdef = 20.0f, a.water_rud_longarm = 4.0f;
    f.y = 3.0f, f.y_agl = 3.0f, f.V_msc = 10.0f, f.vz = -10.0f;
    f.psi = 350.0f, f.hpath = 5.0f;  // crabbed 15 degrees left of the track
    ctl_flown.roll = 1.0f;
    ground_contact();
    const float q = 0.5f * 1000.0f * 100.0f, r = 0.025f * (20.0f + 15.0f);
    EXPECT_NEAR(f.fside_gear, -q * r * 0.5f, 1.0f);
    EXPECT_NEAR(f.N, q * r * 0.5f * 4.0f, 4.0f);
    EXPECT_EQ(f.onground_any, 0);
    EXPECT_TRUE(fm_recorders::sounds.empty());
    // The rudder's force is limited to the empty mass in newtons.
    a.m_empty = 100.0f;
    clear_totals();
    ground_contact();
    EXPECT_NEAR(f.fside_gear, -100.0f, 1e-3f);
    // Over a carrier in the open sea the deck is land.
    env.over_carr = 1;
    level_decks(0.0f, 0.0f, 0.0f);
    leg(68, 0.0f, -1.0f, 0.0f);
    stand(0.1f, 0.0f);
    clear_totals();
    ground_contact();
    EXPECT_EQ(f.onground_any, 1);
    EXPECT_NEAR(f.fside_gear, 0.0f, 1e-3f);
}

TEST_F(ContactStep, AFloatingHullSplashesAtMostEveryOneAndAHalfSeconds)
{
    water_under(100, 100);
    tube(44, 0.5f, 6.0f, 0.0f);
    flt_struct &f = flt[0];
    f.y = 0.2f, f.y_agl = 0.0f, f.V_msc = 10.0f, f.vz = -10.0f, f.hpath = 0.0f;
    const struct {
        float t;
        size_t sounds;
    } frames[] = {{10.0f, 1}, {11.0f, 1}, {11.6f, 2}, {12.0f, 2}, {13.2f, 3}, {1.0f, 4}};
    for (const auto &fr : frames) {
        clk.elapsed_time = fr.t;
        clear_totals();
        ground_contact();
        EXPECT_EQ(f.onground_any, 1);
        EXPECT_EQ(fm_recorders::sounds.size(), fr.sounds) << fr.t;
    }
    const auto &s = fm_recorders::sounds.back();
    EXPECT_EQ(s.channel, SND_SPLASH);
    EXPECT_EQ(s.loop, 0);
    EXPECT_NEAR(s.pitch, 0.5f, 1e-6f);
    EXPECT_NEAR(s.volume, 0.2f, 1e-6f);
    EXPECT_GT(f.fnrml_gear, 0.0f);
}

TEST_F(ContactStep, TheWaterBomberScoopsInTwelveSecondsAndDumpsInFour)
{
    water_under(100, 100);
    tube(44, 0.5f, 6.0f, 0.0f);
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.jett_is_water = 1, a.m_jettison = 1200.0f;
    set.water_scoop_on = 1;
    f.y = 0.2f, f.y_agl = 0.0f, f.V_msc = 30.0f, f.vz = -30.0f;
    f.m_jettison = 0.0f;
    f.faxil_aero = 50.0f;
    ground_contact();
    EXPECT_NEAR(f.faxil_aero, 50.0f + 100.0f * 30.0f, 1e-2f);
    EXPECT_NEAR(f.m_jettison, 100.0f * 0.025f, 1e-5f);
    // Full: no more scoop, no drag; the load never passes the capacity.
    f.m_jettison = 1199.9f;
    ground_contact();
    EXPECT_NEAR(f.m_jettison, 1200.0f, 1e-3f);
    f.faxil_aero = 0.0f;
    ground_contact();
    EXPECT_EQ(f.faxil_aero, 0.0f);
    // Scoop up: nothing; in the air: nothing.
    set.water_scoop_on = 0;
    f.m_jettison = 0.0f;
    ground_contact();
    EXPECT_EQ(f.m_jettison, 0.0f);
    // Dump: 300 kg a second until empty, then the dump stops.
    f.m_jettison = 10.0f, f.is_dumping_water = 1;
    ground_contact();
    EXPECT_NEAR(f.m_jettison, 10.0f - 300.0f * 0.025f, 1e-4f);
    ground_contact();
    EXPECT_EQ(f.m_jettison, 0.0f);
    EXPECT_EQ(f.is_dumping_water, 0);
}

TEST_F(ContactStep, TheArrestingWireReplacesTheAxialAeroTotal)
{
    flt_struct &f = flt[0];
    f.faxil_aero = -3000.0f, f.M = 10.0f, f.N = 20.0f;
    f.sin_alph = 0.1f, f.sin_beta = -0.05f;
    set.wire_caught = 1, set.arrest_decel = 5.0f;
    arrest_and_catapult();
    EXPECT_EQ(f.faxil_aero, 5.0f * 1000.0f);
    EXPECT_NEAR(f.M, 10.0f - 3.0f * 1000.0f * 5.0f * 0.1f, 1e-3f);
    EXPECT_NEAR(f.N, 20.0f + 3.0f * 1000.0f * 5.0f * 0.05f, 1e-3f);
    set.wire_caught = 0;
    f.faxil_aero = -3000.0f;
    arrest_and_catapult();
    EXPECT_EQ(f.faxil_aero, -3000.0f);
}

// The hook of a plane on the carrier's catapult, flown as a point mass along the deck by the
// catapult's forces alone: the speed over the deck where the hook leaves the track.
float catapult_exit_speed(float vso_kts, float *leave_time)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.Vso_kts = vso_kts;
    env.boat_x[0] = env.boat_y[0] = env.boat_z[0] = 0.0f;
    env.boat_psi[0] = env.boat_the[0] = env.boat_phi[0] = 0.0f;
    // Heading along the track, hook at the start of the track.
    const float psi = std::atan2(3.4f, 92.0f) * con.radtodeg;
    f.psi = psi;
    f.sin_psi = std::sin(psi * con.degtorad), f.cos_psi = std::cos(psi * con.degtorad);
    f.x = -12.5f, f.y = 21.0f, f.z = -60.0f;
    f.vx = f.vy = f.vz = 0.0f;
    const float dt = 0.005f;
    clk.prd = dt;
    clk.elapsed_time = 100.0f;
    set.catapult_hooked = 1;
    arrest_and_catapult();
    set.catapult_hooked = 0, set.catapult_firing = 1;
    const float stroke = std::sqrt(8475.56f);
    for (int n = 0; n < 4000; ++n) {
        clk.elapsed_time += dt;
        f.faxil_gear = f.fside_gear = f.fnrml_gear = 0.0f;
        arrest_and_catapult();
        float ax, ay, az;
        acf_to_wrl(f.fside_gear / f.m_total, 0.0f, f.faxil_gear / f.m_total, &ax, &ay, &az, 0);
        f.vx += ax * dt, f.vz += az * dt;
        f.x += f.vx * dt, f.z += f.vz * dt;
        const float gone = std::sqrt(sqr(f.x + 12.5f) + sqr(f.z + 60.0f));
        if (gone >= stroke) {
            *leave_time = clk.elapsed_time - 100.0f;
            return std::sqrt(f.vx * f.vx + f.vz * f.vz);
        }
    }
    return 0.0f;
}

TEST_F(ContactStep, TheCatapultLaunchesAtOneAndAHalfStallSpeeds)
{
    float t = 0.0f;
    const float v = catapult_exit_speed(40.0f, &t);
    const float target = 1.5f * 40.0f * con.ktstomsc;
    EXPECT_NEAR(v, target, 0.1f * target);
    EXPECT_NEAR(t, 2.0f * std::sqrt(8475.56f) / target, 0.5f);
    // An aircraft without a stall speed gets a shuttle parked part way, and no division by 0.
    const float v0 = catapult_exit_speed(0.0f, &t);
    EXPECT_TRUE(std::isfinite(flt[0].x) && std::isfinite(flt[0].vz));
    EXPECT_EQ(v0, 0.0f);  // never reaches the end of the track
    // While hooked the shuttle holds the hook where it is; its clock follows the elapsed time.
    set.catapult_firing = 0, set.catapult_hooked = 1;
    clk.elapsed_time = 321.0f;
    arrest_and_catapult();
    EXPECT_EQ(set.catapult_time, 321.0f);
}

}  // namespace
