// What a plane leaves behind, on the recorders of the scene's puff store, trail rings and the
// sound layer: engine smoke, haze and contrails by engine kind and air temperature, failure
// smoke, spray, exhaust trails, wheel dust with the roll and touchdown sounds, rocket bottles
// and the water dump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "fm_recorders.H"
#include "HL_CLOCK.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_effects_test {

namespace {

using fm_recorders::puffs;

// Has static storage so that the lambda in SetUp can read it without a capture; a test changes the
// level simply by assigning to it after SetUp.
int display_level_now;

// Each test poses a plane by writing the shared records directly, calls plane_effects for its slot
// and reads what reached the recorders. No flight model step runs in between, so everything a case
// depends on must be written by hand.
class Effects : public ::testing::Test {
protected:
    // The table tests call this again for each row, so it has to undo whatever a row may change:
    // land use, surface, runway code, clock ticks, services and recorded puffs.
    void SetUp() override
    {
        VEZEZU_set_constants();
        init_rand_rat();
        kvtest::clear_shared_records();
        std::memset(regn_landuse, 0, sizeof regn_landuse);
        // A frame of 0.05 s with the 25-a-second tick on and the 20-a-second tick off. The
        // expected positions use this frame time: 20 m/s moves a puff by 1 m.
        clk.prd = 0.05f, clk.puff25 = 1, clk.puff20 = 0, prg.planet = 0;
        con.lcl_a = 340.0f, con.lcl_sig = 0.5f, con.sl_T_cel = 15.0f;
        env.surf_tex = TEX_RWY_LINE;
        // The order matters: the reset drops services left by an earlier test or row, then the
        // recorders go in, and the display level is set last because the reset would wipe it.
        fm_services = flight_model_services{};
        fm_recorders::install();
        display_level_now = 0;
        fm_services.display_level = [] { return display_level_now; };
        for (int p = 0; p < 2; ++p) heading(p, 0.0f);
    }
    // The services and the land-use grid are globals that outlive the fixture, so water cells
    // painted by one test must not reach the next.
    void TearDown() override
    {
        fm_services = flight_model_services{};
        std::memset(regn_landuse, 0, sizeof regn_landuse);
    }
    // Writes the sines and cosines along with the angle, as nothing here derives them from psi.
    // Pitch and roll are level. At heading 0 forward is -z and right is +x; at 90 forward is +x
    // and right is +z.
    static void heading(int p, float psi)
    {
        flt_struct &f = flt[p];
        f.psi = psi;
        f.sin_psi = std::sin(psi * con.degtorad), f.cos_psi = std::cos(psi * con.degtorad);
        f.sin_the = f.sin_phi = 0.0f, f.cos_the = f.cos_phi = 1.0f;
    }
    // Engine e of plane p: a propeller of radius 1 m or a jet face of radius 0.5 m, 100 m/s of
    // induced velocity, the throttle at 0.8.
    static void engine(int p, int e, int type, int prop_type, bool burning)
    {
        pln_struct &a = pln[p];
        // The count follows the last call, so engines have to be added in rising order: engine 0
        // after engine 1 would leave the plane with one engine.
        a.num_engines = a.num_thrustpoints = e + 1;
        a.engn_type[e] = type, a.prop_type[e] = prop_type;
        a.discarea[e] = con.pi, a.face_jet = con.pi * 0.25f;
        flt[p].DVinc[e] = 100.0f;
        flt[p].ENGN_thro_use[e] = 0.8f;
        flt[p].ENGN_burning_fuel[e] = burning;
    }
    // Air of temperature kelvin at the plane's height.
    static void air_at(int p, float kelvin)
    {
        con.sl_T_cel = 15.0f;
        // Shifts the sea-level temperature by the gap between the wanted and the present value at
        // the plane's height. For 215 K (-58 C), where the model gives -43 C, sea level drops by
        // 15 to 0 C. It reads flt[p].y, so the height must be set first; starting again from 15
        // keeps repeated calls from adding up.
        con.sl_T_cel += kelvin - 273.0f - temperature_at_altitude(flt[p].y);
    }
    // Returns copies, so the result stays valid after the recorders are cleared.
    static std::vector<fm_recorders::puff> of_kind(int kind)
    {
        std::vector<fm_recorders::puff> out;
        for (const auto &q : puffs)
            if (q.color == kind) out.push_back(q);
        return out;
    }
};

// Each row runs one engine type at 9,000 m through a single tick. The paired rows at 245 K and 215
// K differ only in air temperature, which separates haze from contrail.
TEST_F(Effects, EngineSmokeHazeAndContrailsByKindAndTemperature)
{
    // At 200 m/s with 100 m/s through the engine every size factor is at its full 1.
    struct row {
        const char *what;
        int type, prop_type;
        bool burning, smoking;
        // Zero doubles as "none", so failure slot 0 cannot be exercised through this table.
        int failed_slot;  // 0 none
        float kelvin;
        int kind;  // -1: no smoke puff
        float alpha, size;
    } rows[] = {
        {"piston in warm air", ENGN_TYPE_PISTON_CARB, 0, true, false, 0, 245, -1, 0, 0},
        {"piston contrail", ENGN_TYPE_PISTON_CARB, 0, true, false, 0, 215, 0, 0.8f, 1.0f},
        {"turboprop haze", ENGN_TYPE_TURBOPROP_FREE, 0, true, false, 0, 245, 33, 0.008f, 0.5f},
        {"turboprop contrail takes the spray size", ENGN_TYPE_TURBOPROP_FREE, 0, true, false, 0, 215, 0, 0.8f, 1.0f},
        {"turboprop on a rotor stirs no haze", ENGN_TYPE_TURBOPROP_FREE, 3, true, false, 0, 245, -1, 0, 0},
        {"low-bypass jet haze", ENGN_TYPE_JET_LOW_BYPASS, 8, true, false, 0, 245, 33, 0.016f, 1.25f},
        {"low-bypass jet contrail", ENGN_TYPE_JET_LOW_BYPASS, 8, true, false, 0, 215, 0, 0.8f, 1.25f},
        {"high-bypass jet haze", ENGN_TYPE_JET_HIGH_BYPASS, 8, true, false, 0, 245, 33, 0.008f, 0.625f},
        {"high-bypass jet contrail", ENGN_TYPE_JET_HIGH_BYPASS, 8, true, false, 0, 215, 0, 0.8f, 1.25f},
        {"rocket, never a contrail", ENGN_TYPE_ROCKET, 8, true, false, 0, 215, 0, 1.0f, 2.0f},
        {"stopped piston", ENGN_TYPE_PISTON_CARB, 0, false, false, 0, 215, -1, 0, 0},
        {"stopped piston with the smoke system", ENGN_TYPE_PISTON_CARB, 0, false, true, 0, 245, 0, 1.0f, 1.0f},
        {"failed jet smokes black over the smoke system", ENGN_TYPE_JET_LOW_BYPASS, 8, false, true, FAIL_ENGINE_FIRST,
         245, 29, 1.0f, 1.25f},
        {"engine that is gone", ENGN_TYPE_JET_LOW_BYPASS, 8, true, true, FAIL_SEIZURE_FIRST, 245, -1, 0, 0},
        {"tail rotor", ENGN_TYPE_PISTON_CARB, 5, true, true, 0, 215, -1, 0, 0},
        {"rockets at the blade tips", ENGN_TYPE_TIP_ROCKETS, 7, true, true, 0, 215, -1, 0, 0},
        {"electric motor makes no puff", ENGN_TYPE_ELECTRIC, 0, true, true, FAIL_ENGINE_FIRST, 215, -1, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The framework calls SetUp once per test, not per row; without this call the puffs and
        // the failed slot of one row would carry over into the next.
        SetUp();
        flt_struct &f = flt[1];
        f.y = 9000.0f, f.vz = -200.0f;
        engine(1, 0, r.type, r.prop_type, r.burning);
        f.POINT_thrust[0] = -10000.0f;
        f.smoking = r.smoking;
        if (r.failed_slot) f.fail_stat[r.failed_slot] = FAIL_MODE_FAILED;
        // Has to follow the assignment of f.y, as the temperature is fitted at that height.
        air_at(1, r.kelvin);
        plane_effects(1);
        if (r.kind < 0) {
            EXPECT_TRUE(puffs.empty());
            continue;
        }
        // A tick leaves two puffs per smoking engine, the second half a tick behind the first.
        // ASSERT rather than EXPECT, so a wrong count ends the test.
        ASSERT_EQ(puffs.size(), 2u);
        for (const auto &q : puffs) {
            EXPECT_EQ(q.color, r.kind);
            EXPECT_NEAR(q.alpha, r.alpha, 1e-5f);
            EXPECT_NEAR(q.size, r.size, 1e-5f);
            // Lifetime grows with the root of the size: 12 s at size 1, about 13.4 s at 1.25, 8.5
            // s at 0.5 and 17 s for the rocket's 2.
            EXPECT_NEAR(q.agemax, 12.0f * std::sqrt(r.size), 1e-4f);
            EXPECT_EQ(q.dsize, 4.0f);
        }
    }
}

TEST_F(Effects, SmokeLeavesAlongTheThrustLineBehindTheEngineEveryTwentyFifthOfASecond)
{
    // Heading east: the right wing points south and the exhaust goes west.
    heading(0, 90.0f);
    flt_struct &f = flt[0];
    f.x = 100.0f, f.y = 500.0f, f.z = 200.0f, f.vx = 50.0f;
    env.local_y_cg = 12.0f;
    // A running piston engine smokes only in cold air, so this test needs the 215 K set below to
    // have any puffs to measure.
    engine(0, 0, ENGN_TYPE_PISTON_CARB, 0, true);
    // The arm of 2 m to the right becomes +2 in z at this heading, hence 202. Zarm is positive
    // aft, so -1 puts the engine 1 m ahead, at x = 101 before the exhaust carries the puff back.
    pln[0].Xarm[0] = 2.0f, pln[0].Zarm[0] = -1.0f;
    f.DVinc[0] = 20.0f;
    f.ENGN_prop_mode[0] = 3;  // in reverse
    air_at(0, 215.0f);
    plane_effects(0);
    ASSERT_EQ(puffs.size(), 2u);
    const auto &a = puffs[0], &b = puffs[1];
    EXPECT_NEAR(a.x, 100.0f, 1e-3f);  // 1 m ahead, then 20 m/s x 0.05 s back
    EXPECT_NEAR(a.y, 500.0f, 1e-3f);
    EXPECT_NEAR(a.z, 202.0f, 1e-3f);
    EXPECT_NEAR(b.x, 99.0f, 1e-3f);  // 0.02 s of the plane's own motion behind
    EXPECT_NEAR(b.z, 202.0f, 1e-3f);
    // The puff gets only the 20 m/s of the slipstream, not the plane's own 50 m/s. Reverse shows
    // in isrev alone; the expected direction is still aft.
    EXPECT_NEAR(a.vx, -20.0f, 1e-4f);
    EXPECT_NEAR(a.vz, 0.0f, 1e-4f);
    EXPECT_EQ(a.miny, 12.0f);
    EXPECT_EQ(a.isrev, 1);
    EXPECT_EQ(b.isrev, 1);

    // Between the store's 25-a-second ticks no engine smoke is decided.
    fm_recorders::clear();
    // The recorders were cleared just before, so an empty store here proves that this call added
    // nothing.
    clk.puff25 = 0;
    plane_effects(0);
    EXPECT_TRUE(puffs.empty());
}

// Spray is thrown only where the engine's slipstream can reach the surface: not from an
// aircraft flying over the sea or over a wet region.
TEST_F(Effects, SprayOverWaterOrAWetRunwayEvenFromAStoppedEngine)
{
    struct row {
        const char *what;
        bool water, over_carrier;
        int runway_code;
        // The rows put the height limit somewhere between 15 m and 200 m; they do not pin it down
        // further.
        float height;  // of the aircraft above the surface, m
        bool spray;
    } rows[] = {
        {"dry land", false, false, 0, 0.0f, false},
        {"open water", true, false, 0, 0.0f, true},
        {"water under the carrier's deck", true, true, 0, 0.0f, false},
        {"wet runway", false, false, 1, 0.0f, true},
        {"icy deck", true, true, 2, 0.0f, true},
        {"15 m over open water", true, false, 0, 15.0f, true},
        {"200 m over open water", true, false, 0, 200.0f, false},
        {"2,000 m over a wet region", false, false, 1, 2000.0f, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        flt_struct &f = flt[1];
        f.i = 30, f.j = 40, f.vz = -20.0f;
        engine(1, 0, ENGN_TYPE_PISTON_CARB, 0, false);
        // With no induced velocity the spray size rests on the plane's speed alone: 20 / 340 x 4
        // is 0.235, which the lower limit raises to 0.25.
        f.DVinc[0] = 0.0f;
        // The water lies one cell on from the plane in i, and spray is expected from it. The wheel
        // test paints [30][40] for the same i and j, so the two effects look at different cells.
        if (r.water) regn_landuse[31][40] = 14;
        env.over_carr = r.over_carrier;
        atm.rway_fric_code = r.runway_code;
        // Height counts from the local surface, not from zero.
        f.y = env.local_y_cg + r.height;
        air_at(1, 250.0f);
        plane_effects(1);
        const auto spray = of_kind(6);
        EXPECT_EQ(puffs.size(), spray.size()) << "a stopped engine makes no smoke";
        // Spray is a single puff per tick, unlike the pair an engine's smoke leaves.
        ASSERT_EQ(spray.size(), r.spray ? 1u : 0u);
        // Rows without spray have an empty vector, so the element checks must be skipped.
        if (!r.spray) continue;
        // Size s1: radius 1 m x (20 m/s / 340 m/s x 4), no less than a quarter.
        EXPECT_NEAR(spray[0].size, 0.25f, 1e-5f);
        EXPECT_EQ(spray[0].agemax, 5.0f);
        EXPECT_EQ(spray[0].alpha, 1.0f);
    }
}

TEST_F(Effects, ExhaustTrailsOnlyForTheUserPlaneAtDisplayLevelFive)
{
    // Both planes get the same engines, speed and height, so a difference in trails can only come
    // from the slot or the display level.
    for (int p = 0; p < 2; ++p) {
        flt[p].vz = -200.0f, flt[p].y = 100.0f;
        engine(p, 0, ENGN_TYPE_JET_LOW_BYPASS, 8, true);
        engine(p, 1, ENGN_TYPE_JET_LOW_BYPASS, 8, true);
        // Moves the second engine 5 m to the right, so the position check can tell its trail from
        // the first one.
        pln[p].Xarm[1] = 5.0f;
    }
    display_level_now = 4;
    plane_effects(0);
    EXPECT_TRUE(fm_recorders::trails.empty());

    display_level_now = 5;
    plane_effects(1);
    EXPECT_TRUE(fm_recorders::trails.empty());

    plane_effects(0);
    // One trail per engine, all from this last call, as the two calls before it recorded none.
    ASSERT_EQ(fm_recorders::trails.size(), 2u);
    for (int e = 0; e < 2; ++e) {
        const auto &t = fm_recorders::trails[e];
        EXPECT_EQ(t.engine, e);
        EXPECT_NEAR(t.size, 1.25f, 1e-5f);
        EXPECT_NEAR(t.grow, 0.625f, 1e-5f);
        // About 16.8 s for size 1.25; the growth checked above is half the size.
        EXPECT_NEAR(t.life, 15.0f * std::sqrt(1.25f), 1e-4f);
        EXPECT_NEAR(t.velocity[2], 100.0f, 1e-3f);
    }
    EXPECT_NEAR(fm_recorders::trails[1].position[0], 5.0f, 1e-4f);
    EXPECT_NEAR(fm_recorders::trails[1].position[2], 5.0f, 1e-4f);  // 100 m/s x 0.05 s aft
}

TEST_F(Effects, TheShellsDisplayLevelTurnsTheTrailsOn)
{
    SIM_install_services();
    // Installed again after the shell's services, so that the trails still go to the recorder
    // while the display level comes from flow_vis_level.
    fm_recorders::install();
    flt[0].vz = -200.0f, flt[0].y = 100.0f;
    engine(0, 0, ENGN_TYPE_JET_LOW_BYPASS, 8, true);
    const int was = flow_vis_level;
    flow_vis_level = 4;
    plane_effects(0);
    EXPECT_TRUE(fm_recorders::trails.empty());
    flow_vis_level = 5;
    plane_effects(0);
    EXPECT_EQ(fm_recorders::trails.size(), 1u);
    // Reached even when a check fails, because the checks above are EXPECT; an ASSERT would return
    // early and leave the level changed.
    flow_vis_level = was;
}

TEST_F(Effects, WheelDustAndTheRollAndTouchdownSounds)
{
    const int ground = TEX_LAND_USE.lo + 10;  // off every runway: a land texture's ground
    struct row {
        const char *what;
        int slot, surface, runway_code;
        bool water, loaded;
        // term less now is the slip: 20 against 5 is a skid of 15 m/s, equal values are free
        // rolling.
        float term, now, vy, speed;
        // The sizes are 0.04 times a speed. On dry paving it is the slip (15 gives 0.6, 11 gives
        // 0.44), on grass or a wet runway the rolling speed (30 gives 1.2, 20 gives 0.8). Creeping
        // at 2 would give 0.08, and no dust is expected.
        float dust;   // size; 0 none
        int channel;  // -1 none
        float volume;
    } rows[] = {
        {"rolling on a dry runway", 0, TEX_RWY_LINE, 0, false, true, 30, 30, 0, 30, 0, -1, 0},
        {"rolling on grass", 0, ground, 0, false, true, 30, 30, 0, 30, 1.2f, 30, 1},
        {"creeping on grass", 0, ground, 0, false, true, 2, 2, 0, 2, 0, 30, 0.4f},
        {"skidding on a dry runway", 0, TEX_RWY_LINE, 0, false, true, 20, 5, 0, 20, 0.6f, 28, 1},
        {"skidding on a wet runway", 0, TEX_RWY_LINE, 1, false, true, 20, 5, 0, 20, 0.8f, 29, 1},
        {"rolling on a wet runway", 0, TEX_RWY_LINE, 1, false, true, 20, 20, 0, 20, 0.8f, -1, 0},
        {"skidding on a grass helipad", 0, TEX_HELIPAD_GRASS, 0, false, true, 20, 5, 0, 20, 0.6f, 30, 1},
        {"touchdown at -3 m/s", 0, TEX_RWY_LINE, 0, false, true, 30, 0, -3, 30, 1.2f, 32, 1},
        {"touchdown on grass", 0, ground, 0, false, true, 30, 0, -3, 30, 1.2f, 32, 1},
        {"touchdown with the wheel already turning", 0, TEX_RWY_LINE, 0, false, true, 30, 30, -3, 30, 0, -1, 0},
        {"gentle skid", 0, TEX_RWY_LINE, 0, false, true, 12, 1, -1, 2, 0.44f, 28, 0.6f},
        {"on a water cell", 0, ground, 0, true, true, 30, 30, 0, 30, 1.2f, -1, 0},
        {"a traffic plane on grass", 1, ground, 0, false, true, 30, 30, 0, 30, 1.2f, -1, 0},
        {"a leg in the air", 0, ground, 0, false, false, 30, 0, -3, 30, 0, -1, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        // Switches the engine tick off; the dust expected below therefore does not depend on it.
        clk.puff25 = 0;
        const int p = r.slot;
        flt_struct &f = flt[p];
        pln_struct &a = pln[p];
        f.i = 30, f.j = 40;
        f.y = 1.5f, f.vy = r.vy;
        // speed is the total, so the sink rate is taken out of it: 30 m/s with -3 of sink leaves
        // 29.85 m/s forward.
        f.vz = -std::sqrt(r.speed * r.speed - r.vy * r.vy);
        // A deflection above zero is what marks the leg as carrying load; the airborne row sets 0
        // and must give neither dust nor sound.
        a.part_eq[68] = 1, a.gear_def[68] = r.loaded ? 0.05f : 0.0f, a.gear_radius[68] = 0.5f;
        a.gear_ynodef[68] = -1.5f, a.gear_znodef[68] = -2.0f;
        f.tire_speed_term[68] = r.term, f.tire_speed_now[68] = r.now;
        env.surf_tex = r.surface;
        atm.rway_fric_code = r.runway_code;
        if (r.water) regn_landuse[30][40] = 15;
        plane_effects(p);
        if (r.dust > 0.0f) {
            ASSERT_EQ(puffs.size(), 1u);
            const auto &d = puffs[0];
            EXPECT_EQ(d.color, 20);
            EXPECT_NEAR(d.size, r.dust, 1e-5f);
            EXPECT_NEAR(d.y, r.dust / 2.0f, 1e-5f);  // the ground contact point is at 0
            EXPECT_NEAR(d.z, -2.0f, 1e-5f);
            EXPECT_NEAR(d.miny, -r.dust / 2.0f, 1e-5f);
            EXPECT_EQ(d.agemax, 3.0f);
            // Dust stays where it was raised instead of moving along with the plane.
            EXPECT_EQ(d.vx, 0.0f);
        } else {
            EXPECT_TRUE(puffs.empty());
        }
        if (r.channel < 0) {
            EXPECT_TRUE(fm_recorders::sounds.empty());
        } else {
            // Exactly one sound, so a touchdown on grass plays channel 32 without the grass roll
            // on channel 30 as well.
            ASSERT_EQ(fm_recorders::sounds.size(), 1u);
            EXPECT_EQ(fm_recorders::sounds[0].channel, r.channel);
            EXPECT_EQ(fm_recorders::sounds[0].loop, 0);
            EXPECT_NEAR(fm_recorders::sounds[0].volume, r.volume, 1e-4f);
        }
    }
}

TEST_F(Effects, RocketBottlesAndWaterDumpTwentyTimesASecond)
{
    flt_struct &f = flt[0];
    pln_struct &a = pln[0];
    f.x = 10.0f, f.y = 100.0f, f.z = 20.0f, f.vz = -40.0f;
    a.jato_Y = -1.0f, a.jato_Z = 3.0f, a.jato_theta = 30.0f, a.jato_thrust = 40000.0f;
    // The water leaves from this body point, so 100 - 0.8 gives the 99.2 expected below.
    a.jett_is_water = 1, a.body_Y[44][6][8] = -0.8f;
    f.is_dumping_water = 1;
    set.jato_on = 1;
    clk.puff25 = 0;
    plane_effects(0);
    EXPECT_TRUE(puffs.empty()) << "only in the frames of the 20-a-second tick";

    clk.puff20 = 1;
    plane_effects(0);
    const auto jato = of_kind(14), dump = of_kind(13);
    ASSERT_EQ(jato.size(), 1u);
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_NEAR(jato[0].y, 99.0f, 1e-4f);
    EXPECT_NEAR(jato[0].z, 23.0f, 1e-4f);
    // The speed is 4 x 340 = 1360 m/s; tilted by 30 degrees it gives 680 down and about 1178 aft,
    // without the plane's own 40 m/s.
    EXPECT_NEAR(jato[0].vy, -4.0f * 340.0f * 0.5f, 1e-2f);  // aft at four times the speed of sound, tilted 30 degrees
    EXPECT_NEAR(jato[0].vz, 4.0f * 340.0f * std::cos(30.0f * con.degtorad), 1e-2f);
    EXPECT_NEAR(jato[0].size, 1.0f, 1e-5f);
    EXPECT_EQ(jato[0].agemax, 10.0f);
    EXPECT_NEAR(dump[0].y, 99.2f, 1e-4f);
    // Unlike the bottles' exhaust, the water starts with the plane's own velocity.
    EXPECT_EQ(dump[0].vz, -40.0f);
    EXPECT_EQ(dump[0].miny, -99999.0f);
    EXPECT_EQ(dump[0].dsize, 15.0f);

    // A traffic plane dumps water too, but fires no bottles.
    fm_recorders::clear();
    // Copies the whole records while set.jato_on stays 1, so only the slot number can be what
    // keeps the bottles silent.
    pln[1] = pln[0];
    flt[1] = flt[0];
    plane_effects(1);
    EXPECT_EQ(of_kind(13).size(), 1u);
    EXPECT_TRUE(of_kind(14).empty());
}

}  // namespace

}  // namespace flight_model_effects_test
