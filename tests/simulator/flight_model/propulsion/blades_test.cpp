// The blade elements of propellers and rotors: flow and force senses at the four clock
// positions, momentum theory of the induced velocity, the dirty-air and settling laws, tip
// rockets, blade strikes, and the rotor's cyclic, disc, stops and coning.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES_SET.H"
#include "ROTOR.H"
#include "aero_fixture.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_blades_test {

namespace {

class Blades : public AeroTest {
protected:
    void SetUp() override
    {
        AeroTest::SetUp();
        init_rand_rat();
        std::memset(landuse, 0, sizeof landuse);
        env.over_carr = env.over_frig = env.over_obs = 0;
        env.local_y_cg = -1000.0f;
        clk.elapsed_time = 0.0f;
        flt[0].y = 0.0f;
    }

    // Thrust point p: an unswept blade of els elements of length len and chord 0.2 m, linear
    // tables (cl 0.1 per degree), turning at omega, pitch `pitch`, its hub 2 m ahead of the CG.
    static void disc(int p, int els, float len, float blades, float pitch, float omega, int prop_type = 0)
    {
        wing_part(p, els, 0.0f, 0.0f, -2.0f, len, 0.2f * len, 0.2f);
        pln_struct &a = pln[0];
        flt_struct &f = flt[0];
        a.num_engines = a.num_thrustpoints = p + 1;
        a.engn_type[p] = ENGN_TYPE_PISTON_CARB;
        a.prop_type[p] = prop_type;
        a.prop_dir[p] = 1.0f;
        a.num_blades[p] = blades;
        for (int e = 0; e < els; ++e)
            a.ringarea[p][e] = con.pi * len * len * static_cast<float>((e + 1) * (e + 1) - e * e);
        a.discarea[p] = con.pi * sqr(len * static_cast<float>(els));
        a.prop_mass[p] = 10.0f;
        a.mi_prop_rpm[p] = 5.0f;
        f.POINT_XYZ[p][0] = 0.0f, f.POINT_XYZ[p][1] = 0.0f, f.POINT_XYZ[p][2] = -2.0f;
        f.POINT_tacrad[p] = omega;
        f.POINT_pitch_deg[p] = pitch;
    }

    // A helicopter rotor: the disc canted straight up, thrust up.
    static void rotor(int p, float pitch, float omega)
    {
        disc(p, 5, 1.0f, 2.0f, pitch, omega, 7);
        flt[0].vertcant[p] = pln[0].vertcant_now[p] = 90.0f;
    }

    static void clear_totals()
    {
        flt_struct &f = flt[0];
        f.faxil_prop = f.fside_prop = f.fnrml_prop = f.L = f.M = f.N = 0.0f;
    }
};

TEST_F(Blades, FlowAtRestMeetsTheBladeEdgeOn)
{
    disc(0, 4, 0.25f, 2.0f, 10.0f, 0.0f);
    fly_at(10.0f);
    prop_blade_forces(0);
    for (int n = 0; n < 4; ++n) {
        EXPECT_FLOAT_EQ(flt[0].del_dir[0][0][n], -90.0f) << n;
        EXPECT_NEAR(flt[0].alpha_el[0][0][n], -80.0f, 1e-4f) << n;
    }
}

// Thrust forward, torque against the rotation, no side or normal force in straight flow,
// whichever way the propeller turns; an angle of attack (air from below) loads the descending
// blade more, which yaws the nose away from it (left for a clockwise propeller).
TEST_F(Blades, SensesOfThrustTorqueAndAsymmetricLoading)
{
    for (float dir : {1.0f, -1.0f}) {
        SCOPED_TRACE(dir);
        disc(0, 4, 0.25f, 2.0f, 15.0f, 200.0f);
        pln[0].prop_dir[0] = dir;
        fly_at(20.0f);
        flt[0].vy_air_on_acf = 0.0f;
        clear_totals();
        prop_blade_forces(0);
        const flt_struct &f = flt[0];
        EXPECT_GT(f.POINT_thrust[0], 50.0f);
        EXPECT_NEAR(f.faxil_prop, -f.POINT_thrust[0], 1e-3f * f.POINT_thrust[0]);
        EXPECT_NEAR(f.fside_prop, 0.0f, 1e-3f * f.POINT_thrust[0]);
        EXPECT_NEAR(f.fnrml_prop, 0.0f, 1e-3f * f.POINT_thrust[0]);
        EXPECT_GT(f.POINT_drag_TRQ[0], 0.0f);
        EXPECT_NEAR(f.N, 0.0f, 1e-3f * f.POINT_thrust[0]);
        EXPECT_FLOAT_EQ(f.force_XYZ[0][0][2], f.faxil_prop);

        flt[0].vy_air_on_acf = 3.0f;
        clear_totals();
        prop_blade_forces(0);
        EXPECT_LT(flt[0].N * dir, -1.0f);
    }
}

// Momentum theory with a one-second lag: in still air the wash settles where T = rho A w^2.
TEST_F(Blades, InducedVelocitySettlesOnMomentumTheory)
{
    disc(0, 4, 0.3f, 3.0f, 12.0f, 150.0f);
    clk.prd = 0.02f;
    for (int i = 0; i < 3000; ++i) prop_blade_forces(0);
    const flt_struct &f = flt[0];
    const float T = f.POINT_thrust[0];
    ASSERT_GT(T, 10.0f);
    EXPECT_NEAR(f.DVinc[0], std::sqrt(T / (con.lcl_r_met * pln[0].discarea[0])), 0.002f * f.DVinc[0]);
    // Each ring carries its own share the same way.
    for (int e = 0; e < 4; ++e) EXPECT_GT(f.ringDVinc[0][e], 0.0f) << e;
    // The shaft power exceeds the ideal of momentum theory by a real disc's figure of merit.
    const float ideal = std::pow(T, 1.5f) / std::sqrt(2.0f * con.lcl_r_met * pln[0].discarea[0]);
    const float merit = ideal / (f.POINT_drag_TRQ[0] * f.POINT_tacrad[0]);
    EXPECT_GT(merit, 0.5f);
    EXPECT_LT(merit, 0.85f);
}

// The air a disc turns is all the air that meets it: flown edgewise, a rotor's wash settles on
// T = rho A w (V + w), shrinking with the speed along the disc as a wing's downwash does, where
// counting only the flow through the disc left it at its hover value at any speed.
TEST_F(Blades, AnEdgewiseRotorsWashShrinksWithItsSpeed)
{
    clk.prd = 0.02f;
    float last = 1e9f;
    for (const float speed : {0.0f, 10.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(speed);
        rotor(0, 8.0f, 40.0f);
        flt_struct &f = flt[0];
        // Along the fuselage: in the plane of the upright disc.
        f.vx_air_on_acf = f.vy_air_on_acf = 0.0f, f.vz_air_on_acf = speed;
        f.DVinc[0] = 0.0f;
        for (int i = 0; i < 3000; ++i) prop_blade_forces(0);
        const float T = f.POINT_thrust[0], w = f.DVinc[0];
        ASSERT_GT(T, 100.0f);
        EXPECT_NEAR(con.lcl_r_met * pln[0].discarea[0] * w * (speed + w), T, 0.01f * T);
        EXPECT_LT(w, last);
        last = w;
    }
    // Fast, the wash is the thrust over the air that passes the disc each second.
    const float T = flt[0].POINT_thrust[0];
    EXPECT_LT(flt[0].DVinc[0], 1.1f * T / (con.lcl_r_met * pln[0].discarea[0] * 60.0f));
}

// Near the ground a hovering rotor holds its thrust on less power: the ground cuts the blades'
// induced and section drag alike, by the induced-drag factor of the ground-effect law at the
// hub's height over the diameter. With the ground cutting only the section drag, power fell
// by a few per cent where the law takes off a fifth.
TEST_F(Blades, TheGroundCutsAHoveringRotorsPowerByItsInducedDragFactor)
{
    clk.prd = 0.02f;
    // Settled thrust and shaft power at a collective pitch, the hub `height` m over the ground.
    const auto hover = [](float pitch, float height, float *power) {
        flt[0].POINT_pitch_deg[0] = pitch;
        flt[0].y = height, env.local_y_cg = 0.0f;
        ground_effect_factors();
        for (int i = 0; i < 2000; ++i) prop_blade_forces(0);
        *power = flt[0].POINT_drag_TRQ[0] * flt[0].POINT_tacrad[0];
        return flt[0].POINT_thrust[0];
    };
    rotor(0, 8.0f, 40.0f);
    float P0 = 0.0f;
    const float T0 = hover(8.0f, 1000.0f, &P0);
    ASSERT_GT(T0, 100.0f);
    // Hub heights over the 10 m disc and the law's induced-drag factor there.
    const struct {
        float height, factor;
    } cases[] = {{2.0f, 0.7812f}, {4.0f, 0.8343f}, {8.0f, 0.8976f}, {25.0f, 1.0f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        float lo = 0.0f, hi = 8.0f, P = 0.0f, T = 0.0f;
        for (int it = 0; it < 24; ++it) {
            const float pitch = 0.5f * (lo + hi);
            T = hover(pitch, c.height, &P);
            (T < T0 ? lo : hi) = pitch;
        }
        EXPECT_NEAR(flt[0].CD_grndeffect[0], c.factor, 1e-4f);
        ASSERT_NEAR(T, T0, 2e-3f * T0);
        EXPECT_NEAR(P / P0, c.factor, 0.01f);
    }
}

// Prandtl's tip loss: a disc of b blades in a hover inflow ratio lambda loses 4 ln 2 lambda / b
// of its area to the flow round the tips (for a small lambda). Ten rings averaged over their
// area, as a blade of ten elements takes it, must give that whole-disc share; the factor is 1 with
// no flow through the disc, 0 at the tip and falls from root to tip.
TEST_F(Blades, TipLossTakesPrandtlsShareOfTheDisc)
{
    const struct {
        float blades, lambda;
    } cases[] = {{2.0f, 0.03f}, {2.0f, 0.06f}, {3.0f, 0.04f}, {4.0f, 0.06f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.blades << " blades, inflow ratio " << c.lambda);
        float share = 0.0f;
        for (int e = 0; e < 10; ++e) {
            const float r0 = 0.1f * e, r1 = 0.1f * (e + 1);
            share += ring_tip_loss(c.blades, r0, r1, c.lambda, 1.0f) * (r1 * r1 - r0 * r0);
        }
        const float lost = 4.0f * std::log(2.0f) * c.lambda / c.blades;
        EXPECT_NEAR(1.0f - share, lost, 0.1f * lost);
    }
    EXPECT_EQ(tip_loss(2.0f, 1.0f, 0.05f), 0.0f);
    EXPECT_EQ(tip_loss(2.0f, 0.9f, 0.0f), 1.0f);
    EXPECT_EQ(tip_loss(0.0f, 0.9f, 0.05f), 1.0f);
    EXPECT_EQ(ring_tip_loss(2.0f, 0.8f, 1.0f, 0.0f, 0.0f), 1.0f);
    float last = 1.0f;
    for (float r = 0.5f; r < 1.0f; r += 0.05f) {
        const float F = tip_loss(2.0f, r, 0.05f);
        EXPECT_LE(F, last) << r;
        EXPECT_GT(F, 0.0f) << r;
        last = F;
    }
}

// Two blades leave wider gaps in their wake than four of half the chord: with the same
// solidity and thrust the two-bladed rotor needs more power (the sections here have no drag, so
// all the power is induced); without tip loss the two would need the same. An evenly loaded
// disc would need its induced power over the root of the share of the disc that carries
// momentum; these untwisted blades carry most of their thrust near the tips, where the flow
// escapes, so they lose more than that, though not several times as much. A propeller's blades
// lose their tips' lift the same way.
TEST_F(Blades, FewerBladesOfTheSameSolidityNeedMorePowerInTheHover)
{
    clk.prd = 0.02f;
    const auto hover = [](float blades, float thrust, float *power, float *inflow, bool propeller = false) {
        if (propeller)
            disc(0, 5, 1.0f, 2.0f, 8.0f, 40.0f);
        else
            rotor(0, 8.0f, 40.0f);
        pln_struct &a = pln[0];
        a.num_blades[0] = blades;
        linear_tables(0, 0.1f, 0.0f, 0.0f);
        for (int e = 0; e < 5; ++e) a.s[0][e] = 0.4f / blades, a.mac[0][e] = 0.4f / blades;
        float lo = 0.0f, hi = 16.0f, T = 0.0f;
        for (int it = 0; it < 24; ++it) {
            const float pitch = 0.5f * (lo + hi);
            flt[0].POINT_pitch_deg[0] = pitch;
            for (int i = 0; i < 1500; ++i) prop_blade_forces(0);
            T = flt[0].POINT_thrust[0];
            (T < thrust ? lo : hi) = pitch;
        }
        *power = flt[0].POINT_drag_TRQ[0] * flt[0].POINT_tacrad[0];
        *inflow = std::sqrt(T / (2.0f * con.lcl_r_met * a.discarea[0])) / (40.0f * 5.0f);
        return T;
    };
    const float thrust = 3000.0f;
    float P2 = 0.0f, P4 = 0.0f, lambda = 0.0f;
    ASSERT_NEAR(hover(2.0f, thrust, &P2, &lambda), thrust, 3e-3f * thrust);
    ASSERT_NEAR(hover(4.0f, thrust, &P4, &lambda), thrust, 3e-3f * thrust);
    // The blades meet the ring's wash times the hover's dirty-air factor: 1.5 x 0.5 x sqrt 2
    // times the ideal induced velocity.
    const float share2 = 1.0f - 4.0f * std::log(2.0f) * 1.06f * lambda / 2.0f;
    const float share4 = 1.0f - 4.0f * std::log(2.0f) * 1.06f * lambda / 4.0f;
    const float expected = std::sqrt(share4 / share2) - 1.0f;
    EXPECT_GT(P2 / P4 - 1.0f, expected);
    EXPECT_LT(P2 / P4 - 1.0f, 2.5f * expected);

    ASSERT_NEAR(hover(2.0f, thrust, &P2, &lambda, true), thrust, 3e-3f * thrust);
    ASSERT_NEAR(hover(4.0f, thrust, &P4, &lambda, true), thrust, 3e-3f * thrust);
    EXPECT_GT(P2 / P4, 1.0f + 1e-3f);
}

// A ring or disc of no area (or no air) carries no induced flow, instead of inf or NaN.
TEST_F(Blades, NoAreaKeepsInducedVelocityZero)
{
    disc(0, 3, 0.3f, 2.0f, 12.0f, 150.0f);
    pln[0].discarea[0] = 0.0f;
    pln[0].ringarea[0][1] = 0.0f;
    for (int i = 0; i < 5; ++i) prop_blade_forces(0);
    EXPECT_EQ(flt[0].DVinc[0], 0.0f);
    EXPECT_EQ(flt[0].ringDVinc[0][1], 0.0f);
    EXPECT_GT(flt[0].ringDVinc[0][0], 0.0f);
    EXPECT_TRUE(std::isfinite(flt[0].POINT_thrust[0]));
}

TEST_F(Blades, DirtyAirAndSettlingLaws)
{
    const struct {
        float kts, k;
    } dirty[] = {{0, 1.5f}, {15, 1.5f}, {17.5f, 1.375f}, {20, 1.25f}, {37.5f, 1.125f}, {55, 1.0f}, {90, 1.0f}};
    for (const auto &c : dirty) EXPECT_NEAR(dirty_air_factor(c.kts), c.k, 1e-5f) << c.kts;
    const struct {
        float u, w, q;
    } settle[] = {{0.8f, 1, 0}, {0.9f, 1, 0}, {1.0f, 1, 0.5f}, {1.1f, 1, 1}, {1.5f, 1, 1}, {1.9f, 1, 1},
                  {2.0f, 1, 0.5f}, {2.1f, 1, 0}, {3.0f, 1, 0}, {1.0f, 0, 0}, {-1.5f, -1, 0}};
    for (const auto &c : settle) EXPECT_NEAR(settling_factor(c.u, c.w), c.q, 1e-5f) << c.u << " " << c.w;
}

// The swing index steps every half second and stays in the table for any time.
TEST_F(Blades, SwingIndexWrapsIntoTheTable)
{
    const struct {
        float t;
        int n, index;
    } cases[] = {{0.0f, 0, 0}, {0.24f, 3, 3}, {0.26f, 0, 1}, {-3.0f, 0, 9994}, {4999.9f, 1, 1},
                 {1.0e7f, 2, 2}, {-1.0e9f, 0, 0}, {NAN, 2, 0}, {INFINITY, 1, 0}};
    for (const auto &c : cases) {
        const int i = blade_swing_index(c.t, c.n);
        EXPECT_GE(i, 0) << c.t;
        EXPECT_LT(i, 10000) << c.t;
        if (std::isfinite(c.t) && std::fabs(c.t) < 1e8f) {
            EXPECT_EQ(i, c.index) << c.t;
        }
    }
}

// A rotor descending into its own wash below 10 kt: the ring wash is tripled and swings by up
// to twice itself, so the axial flow at each position lies between those bounds.
TEST_F(Blades, VortexRingTriplesAndSwingsTheRingWash)
{
    rotor(0, 8.0f, 40.0f);
    flt_struct &f = flt[0];
    f.DVinc[0] = 10.0f;
    for (int e = 0; e < 5; ++e) f.ringDVinc[0][e] = 10.0f;
    f.vy_air_on_acf = 9.0f;  // descending at 1.5 x 0.6 DVinc
    clk.elapsed_time = 3.3f;
    prop_blade_forces(0);
    const float wash = 1.5f * 3.0f * 10.0f * 0.5f;
    for (int n = 0; n < 4; ++n) {
        const float b = 40.0f * 0.5f;
        const float v_ax = -std::tan(f.del_dir[0][0][n] * con.degtorad) * b;
        const float r = randrat[blade_swing_index(3.3f, n)];
        EXPECT_NEAR(v_ax, -9.0f + wash + 2.0f * wash * r, 0.01f) << n;
    }
}

// The lift fan sees no axial flow until the vector lever moves.
TEST_F(Blades, LiftFanWithoutVectorSeesNoAxialFlow)
{
    disc(0, 3, 0.3f, 8.0f, 20.0f, 100.0f, 6);
    fly_at(40.0f);
    flt[0].vx_air_on_acf = 5.0f;
    prop_blade_forces(0);
    EXPECT_NEAR(flt[0].del_dir[0][0][0], 0.0f, 1e-5f);
    flt[0].vect_add = 0.5f;
    prop_blade_forces(0);
    EXPECT_LT(flt[0].del_dir[0][0][0], -10.0f);
}

// Tip rockets drive the rotor: without any air load the drag torque is the rockets' reaction.
TEST_F(Blades, TipRocketsDriveTheRotor)
{
    rotor(0, 10.0f, 0.0f);
    pln_struct &a = pln[0];
    a.engn_type[0] = ENGN_TYPE_TIP_ROCKETS;
    a.rock_max_sl = a.rock_max_opt = a.rock_max_vac = 500.0f, a.throt_max_FWD = 1.0f;
    flt[0].ENGN_burning_fuel[0] = 1, flt[0].ENGN_thro_use[0] = 1.0f, flt[0].ENGN_mixt_pow_rat[0] = 1.0f;
    con.lcl_r_met = 0.0f;  // no air load on the blades
    prop_blade_forces(0);
    const float Tr = rocket_thrust(0);
    ASSERT_GT(Tr, 0.0f);
    const float R = 4.5f;  // centre of the last element
    EXPECT_NEAR(flt[0].POINT_drag_TRQ[0], -Tr * 2.0f * std::cos(10.0f * con.degtorad) * R, 0.01f);
    EXPECT_NEAR(flt[0].POINT_thrust[0], Tr * 2.0f * std::sin(10.0f * con.degtorad), 0.01f);
}

// A tip below the ground strikes over land, or over water when the aircraft is over a ship or
// object; over open water it does not.
TEST_F(Blades, StrikeStopsAndFailsThePropeller)
{
    const struct {
        int wet, carrier, prop_type, slot;
        bool strikes;
    } cases[] = {{0, 0, 0, FAIL_ENGINE_FIRST, true},
                 {1, 0, 0, FAIL_ENGINE_FIRST, false},
                 {1, 1, 0, FAIL_ENGINE_FIRST, true},
                 {0, 0, 5, FAIL_PROPELLER, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot + 10 * c.wet + 100 * c.carrier);
        disc(0, 4, 0.3f, 2.0f, 12.0f, 200.0f, c.prop_type);
        std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
        landuse[0][0] = c.wet ? 14 : 0;
        env.over_carr = c.carrier;
        flt[0].i = flt[0].j = 0;
        flt[0].ENGN_tacrad[0] = 200.0f;
        env.local_y_cg = 0.5f;  // the ground 0.5 m above the hub's height
        prop_blade_forces(0);
        EXPECT_EQ(kind_failed(flt[0], c.slot), c.strikes);
        EXPECT_EQ(flt[0].POINT_tacrad[0] == 0.0f, c.strikes);
        EXPECT_EQ(flt[0].ENGN_tacrad[0] == 0.0f, c.strikes);
    }
}

// ---- The rotor's own mechanics ------------------------------------------------------------

// Coning settles on the balance of thrust and blade mass, within 10 degrees either way; a
// stopped rotor cones to the limit instead of dividing by zero.
TEST_F(Blades, ConingSettlesOnThrustOverCentrifugalForce)
{
    const struct {
        float thrust, omega, expect_deg;
    } cases[] = {{5000.0f, 40.0f, 0.0f}, {200000.0f, 40.0f, 10.0f}, {-200000.0f, 40.0f, -10.0f}, {5000.0f, 0.0f, 10.0f}};
    for (const auto &c : cases) {
        rotor(0, 8.0f, c.omega);
        flt_struct &f = flt[0];
        f.POINT_cone_rad[0] = 0.0f;
        clk.prd = 0.05f;
        for (int i = 0; i < 400; ++i) {
            f.POINT_thrust[0] = c.thrust;
            rotor_coning(0);
        }
        float expect = c.expect_deg;
        if (expect == 0.0f) {
            const float Rm = 2.5f, m = pln[0].prop_mass[0];
            expect = std::atan((c.thrust - m) / (c.omega * c.omega * Rm * m)) * con.radtodeg;
        }
        EXPECT_NEAR(f.POINT_cone_rad[0] * con.radtodeg, expect, 0.01f) << c.thrust << " " << c.omega;
    }
}

// Delta-3 couples the blade pitch of one axis to the other's difference.
TEST_F(Blades, CyclicWithDeltaThree)
{
    rotor(0, 8.0f, 40.0f);
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.cyclic_elev = 10.0f, a.cyclic_ailn = 8.0f;
    f.FC_ptch = 0.5f, f.FC_roll = -0.5f;
    f.cyclic_elev_disc_tilt[0] = 1.0f;
    const struct {
        float delta3, elev, ailn;
    } cases[] = {{0.0f, 4.0f, -4.0f}, {90.0f, 4.0f - std::atan(std::tan(-4.0f * 0.0174533f)) * 57.29578f,
                                       -4.0f + std::atan(std::tan(4.0f * 0.0174533f)) * 57.29578f}};
    for (const auto &c : cases) {
        a.delta3 = c.delta3;
        rotor_cyclic(0);
        EXPECT_FLOAT_EQ(f.cyclic_elev_command[0], 5.0f);
        EXPECT_FLOAT_EQ(f.cyclic_ailn_command[0], -4.0f);
        EXPECT_NEAR(f.cyclic_elev_blad_alph[0], c.elev, 1e-4f) << c.delta3;
        EXPECT_NEAR(f.cyclic_ailn_blad_alph[0], c.ailn, 1e-4f) << c.delta3;
    }
    // Clock positions, times the sense of rotation.
    EXPECT_FLOAT_EQ(rotor_cyclic_pitch(0, 0), -f.cyclic_ailn_blad_alph[0]);
    EXPECT_FLOAT_EQ(rotor_cyclic_pitch(0, 1), f.cyclic_elev_blad_alph[0]);
    a.prop_dir[0] = -1.0f;
    EXPECT_FLOAT_EQ(rotor_cyclic_pitch(0, 2), -f.cyclic_ailn_blad_alph[0]);
    EXPECT_FLOAT_EQ(rotor_cyclic_pitch(0, 3), f.cyclic_elev_blad_alph[0]);
}

// At the stop the pushing moment goes to the aircraft and the tilt stays at the stop; a
// vectored nacelle lying flat has no cyclic authority and no tilt.
TEST_F(Blades, DiscStopsPassTheMomentOn)
{
    rotor(0, 8.0f, 40.0f);
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.cyclic_elev = 5.0f, a.cyclic_ailn = 5.0f;
    a.prop_mass[0] = 0.0f;
    f.cyclic_elev_disc_tilt[0] = 10.5f;
    blade_sums s;
    s.A[0] = 0, s.A[1] = -1, s.A[2] = 0;
    s.m_p = 1000.0f;
    clear_totals();
    rotor_disc(0, s);
    EXPECT_FLOAT_EQ(f.M, 1000.0f);
    EXPECT_FLOAT_EQ(f.cyclic_elev_disc_tilt[0], 10.0f);

    s.m_p = -1000.0f;  // pushing back off the stop: kept by the disc
    clear_totals();
    rotor_disc(0, s);
    EXPECT_FLOAT_EQ(f.M, 0.0f);

    a.vectEQ = 1, a.vertcant_now[0] = 0.0f;
    f.cyclic_ailn_disc_tilt[0] = 3.0f;
    f.FC_ptch = f.FC_roll = 1.0f;
    rotor_cyclic(0);
    EXPECT_EQ(f.cyclic_elev_command[0], 0.0f);
    EXPECT_EQ(f.cyclic_ailn_command[0], 0.0f);
    rotor_disc(0, s);
    EXPECT_EQ(f.cyclic_ailn_disc_tilt[0], 0.0f);
    EXPECT_EQ(f.cyclic_elev_disc_tilt[0], 0.0f);
}

// A stopped rotor aims its rates at the moment over its inertia (rate 1) without precession,
// and never overshoots that target; a disc without inertia keeps its rates.
TEST_F(Blades, DiscRatesOfAStoppedRotor)
{
    rotor(0, 8.0f, 0.0f);
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.prop_mass[0] = 0.0f;
    a.cyclic_elev = a.cyclic_ailn = 90.0f;
    blade_sums s;
    s.A[0] = 0, s.A[1] = -1, s.A[2] = 0;
    s.m_p = 10.0f;  // target 10 / 5 = 2 rad/s
    clk.prd = 0.1f;
    f.Q_rotor_rad[0] = 0.0f;
    rotor_disc(0, s);
    EXPECT_FLOAT_EQ(f.Q_rotor_rad[0], 0.2f);
    for (int i = 0; i < 30; ++i) rotor_disc(0, s);
    EXPECT_FLOAT_EQ(f.Q_rotor_rad[0], 2.0f);

    a.mi_prop_rpm[0] = 0.0f;
    f.Q_rotor_rad[0] = 0.7f;
    rotor_disc(0, s);
    EXPECT_FLOAT_EQ(f.Q_rotor_rad[0], 0.7f);
}

// A right-hand propeller pitching up yaws the nose right by precession; a left-hand one left.
TEST_F(Blades, PropellerPrecession)
{
    for (float dir : {1.0f, -1.0f}) {
        disc(0, 4, 0.25f, 2.0f, 15.0f, 200.0f);
        pln[0].prop_dir[0] = dir;
        flt[0].Qrad = 0.5f;
        clear_totals();
        blade_sums s;
        prop_gyro_moments(0, s);
        const float G = 0.5f * 5.0f * 200.0f;
        EXPECT_FLOAT_EQ(flt[0].N, dir * G) << dir;
        EXPECT_FLOAT_EQ(flt[0].M, -G) << dir;
        EXPECT_FLOAT_EQ(flt[0].L, 0.0f) << dir;
    }
}

}  // namespace

}  // namespace flight_model_blades_test
