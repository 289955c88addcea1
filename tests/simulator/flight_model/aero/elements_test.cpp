// The wing elements within a sub-step: ground effect, the local flow with rates, prop wash and
// swirl, blown flaps, forces into the totals, downwash for the next sub-step and centroids.
#include "aero_fixture.H"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "HL_DEFLECT.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_elements_test {

namespace {

class Elements : public AeroTest {
protected:
    // The element loop with the flow angles and rates as they stand (no prediction).
    static void run(float alpha = 0, float beta = 0, float P = 0, float Q = 0, float R = 0)
    {
        wing_elements({alpha, beta, P, Q, R});
    }
};

TEST_F(Elements, GroundEffectByHeightOverSpan)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    wing_part(9, 1, 0, 0, 0, 5.0f);                         // span 10 m: h = height / 10
    wing_part(18, 1, 0, 0, 0, 5.0f), a.dihednow[18] = 90;    // a fin
    wing_part(30, 1, 0, 0, 0, 5.0f);                         // beyond the parts that feel the ground
    wing_part(10, 1, 0, 0, 0, 0.0f);                         // no span at all
    propeller(0, 5.0f, 0, 0, 0, 0), a.semilen_JND[0] = 5.0f;  // a rotor disc, limit 2 ratios
    a.vertcant_now[0] = 90.0f;
    const struct {
        float height, cl, cd;
    } cases[] = {
        {5.0f, 1.0796f, 0.9204f}, {-3.0f, 1.5f, 0.5f}, {0.0f, 1.5f, 0.5f}, {10.0f, 1.0f, 1.0f}, {50.0f, 1.0f, 1.0f},
    };
    for (const auto &c : cases) {
        f.y = 100.0f + c.height, env.local_y_cg = 100.0f;
        ground_effect_factors();
        EXPECT_NEAR(f.CL_grndeffect[9], c.cl, 1e-4f) << c.height;
        EXPECT_NEAR(f.CD_grndeffect[9], c.cd, 1e-4f) << c.height;
        for (int p : {18, 30, 10}) EXPECT_EQ(f.CL_grndeffect[p], 1.0f) << p;
        for (int p : {18, 30, 10}) EXPECT_EQ(f.CD_grndeffect[p], 1.0f) << p;
    }
    // The rotor at twice the wing's height ratio feels what the wing feels at its own.
    f.y = 10.0f, env.local_y_cg = 0.0f;
    ground_effect_factors();
    EXPECT_NEAR(f.CL_grndeffect[0], 1.0796f, 1e-4f);
    // Nose down, a tail behind the centre of gravity rises off the ground.
    a.Zarm[9] = 5.0f, f.y = 0.0f;
    f.sin_the = std::sin(-10.0f * con.degtorad), f.cos_the = std::cos(10.0f * con.degtorad);
    ground_effect_factors();
    EXPECT_LT(f.CL_grndeffect[9], 1.5f);
}

TEST_F(Elements, ElementFlowFromMotionAndRates)
{
    // A right wing of four 1-m elements, 2 degrees of incidence.
    wing_part(9, 4, 0.5f, 0, 0, 1.0f);
    for (int e = 0; e < 4; ++e) pln[0].incidence[9][e] = 2.0f;
    fly_at(50.0f);
    run(3.0f);
    flt_struct &f = flt[0];
    for (int e = 0; e < 4; ++e) {
        EXPECT_NEAR(f.v_el[9][e][0], 50.0f, 1e-4f);
        EXPECT_NEAR(f.alpha_el[9][e][0], 5.0f, 1e-4f);
        EXPECT_NEAR(f.del_dir[9][e][0], 0.0f, 1e-4f);
    }
    // Rolling right raises the angle of attack of the right wing by atan(p x / V).
    run(3.0f, 0, 0.2f);
    for (int e = 0; e < 4; ++e) {
        const float x = 0.5f + e + 0.5f;
        EXPECT_NEAR(f.alpha_el[9][e][0],
                    std::atan2(50 * std::sin(5 * con.degtorad) + 0.2f * x, 50 * std::cos(5 * con.degtorad)) * con.radtodeg,
                    1e-3f);
        EXPECT_NEAR(f.del_dir[9][e][0], f.alpha_el[9][e][0] - 5.0f, 1e-3f);
    }
    // Sideslip onto a swept part: only the flow across its span counts, unless it carries
    // its moment shift whole.
    pln[0].sweepnow[9] = 30.0f;
    run(0.0f, 10.0f);
    EXPECT_NEAR(f.v_el[9][0][0],
                std::hypot(50.0f * std::cos(40.0f * con.degtorad) * std::cos(2.0f * con.degtorad),
                           50.0f * std::sin(2.0f * con.degtorad)),
                1e-3f);
    pln[0].delta_fac[9] = 1.0f;
    run(0.0f, 10.0f);
    EXPECT_NEAR(f.v_el[9][0][0], 50.0f, 1e-3f);
    // The sweep cuts the flow along the chord, not the flow through the surface: the swept
    // element meets a steeper angle, so the wing's lift slope goes with the sweep's cosine.
    pln[0].delta_fac[9] = 0.0f;
    pln[0].incidence[9][0] = 0.0f;
    run(5.0f);
    const float along = 50.0f * std::cos(30.0f * con.degtorad) * std::cos(5.0f * con.degtorad);
    const float through = 50.0f * std::sin(5.0f * con.degtorad);
    EXPECT_NEAR(f.alpha_el[9][0][0], std::atan2(through, along) * con.radtodeg, 1e-3f);
    EXPECT_NEAR(f.v_el[9][0][0], std::hypot(along, through), 1e-3f);
}

TEST_F(Elements, ForcesEnterTheTotalsAtTheElement)
{
    wing_part(9, 2, 1.0f, 0.5f, 0.2f, 2.0f, 1.5f, 1.2f);
    con.lcl_a = 1e9f;  // no compressibility
    fly_at(40.0f);
    run(4.0f);
    flt_struct &f = flt[0];
    const float qS = 0.5f * con.lcl_r_met * 1600.0f * 1.5f, cl = 0.4f, cd = 0.01f;
    EXPECT_NEAR(f.nrml_force[9], 2 * cl * qS, 0.05f);
    EXPECT_NEAR(f.axil_force[9], 2 * cd * qS, 0.05f);
    EXPECT_NEAR(f.fnrml_aero, 2 * cl * qS, 0.05f);
    EXPECT_NEAR(f.faxil_aero, 2 * cd * qS, 0.05f);
    EXPECT_NEAR(f.fside_aero, 0.0f, 1e-3f);
    // Lift at x = 2 and 4 m right of the centre of gravity rolls the aircraft left.
    EXPECT_NEAR(f.L, -cl * qS * (2.0f + 4.0f), 0.5f);
    EXPECT_NEAR(f.force_XYZ[9][1][1], cl * qS, 0.05f);

    // A fin of the left side turns the same lift into side force to the right.
    std::memset(&f.faxil_aero, 0, sizeof(float) * 3);
    f.nrml_force[9] = 0;
    pln[0].part_eq[9] = 0;
    wing_part(18, 1, 0, 1.0f, 3.0f, 2.0f, 1.5f, 1.2f);
    pln[0].lat_sign[18] = -1.0f;
    f.sin_act_dihed[18] = 1.0f, f.cos_act_dihed[18] = 0.0f, pln[0].dihednow[18] = 90.0f;
    pln[0].incidence[18][0] = 4.0f;
    run(0.0f);
    EXPECT_NEAR(f.fside_aero, cl * qS, 0.05f);
    EXPECT_NEAR(f.fnrml_aero, 0.0f, 1e-3f);
}

// A swept element meets the air more steeply than its geometric angle, the sweep cutting the
// chord's share of the airspeed. That is no turn of the air: the element's lift stands across
// the air and its drag along it. (Turned back by the difference, a swept wing's lift leaned
// forward into a thrust, and the bomber glided on half its span's least induced drag.) A roll
// rate still turns them, by how far it moves the flow off that steeper angle.
TEST_F(Elements, ASweptElementsLiftStandsAcrossTheAir)
{
    wing_part(9, 1, 1.0f, 0.0f, 0.0f, 2.0f);
    const float sweep = 35.0f * con.degtorad;
    pln[0].sweepnow[9] = 35.0f;
    flt_struct &f = flt[0];
    f.sin_act_sweep[9] = std::sin(sweep), f.cos_act_sweep[9] = std::cos(sweep);
    con.lcl_a = 1e9f;  // no compressibility
    fly_at(50.0f);
    run(6.0f);
    const float steeper = std::atan2(std::sin(6.0f * con.degtorad), std::cos(sweep) * std::cos(6.0f * con.degtorad));
    ASSERT_NEAR(f.alpha_el[9][0][0], steeper * con.radtodeg, 1e-3f);
    const float qS = 0.5f * con.lcl_r_met * f.v_el[9][0][0] * f.v_el[9][0][0];
    EXPECT_NEAR(f.del_dir[9][0][0], 0.0f, 1e-3f);
    EXPECT_NEAR(f.axil_force[9], 0.01f * qS, 1e-4f * qS) << "the section's drag, no more and no less";
    EXPECT_NEAR(f.nrml_force[9], 0.1f * f.alpha_el[9][0][0] * qS, 1e-3f * qS);

    run(6.0f, 0.0f, 0.2f);
    EXPECT_NEAR(f.del_dir[9][0][0], f.alpha_el[9][0][0] - steeper * con.radtodeg, 1e-3f);
    EXPECT_GT(f.del_dir[9][0][0], 0.1f);
}

TEST_F(Elements, PropWashByDistanceFromItsAxis)
{
    // A propeller of radius 1 two metres ahead of the centre of gravity, wash 10 m/s: full
    // wash to 0.625 m from the axis, none beyond 1.25 m.
    propeller(0, 1.0f, 0, 0, -2.0f, 10.0f);
    wing_part(9, 1, 0, 0, 0, 0.0f);
    fly_at(40.0f);
    flt_struct &f = flt[0];
    const struct {
        float x, z, q;
    } cases[] = {
        {0.0f, 0.0f, 1.0f}, {0.0f, 30.0f, 1.0f}, {0.5f, 0.0f, 1.0f}, {0.9375f, 0.0f, 0.5f},
        {1.25f, 0.0f, 0.0f}, {0.0f, -2.5f, 0.0f},  // upstream of the disc
    };
    for (const auto &c : cases) {
        pln[0].Xarm[9] = c.x, pln[0].Zarm[9] = c.z;
        run();
        EXPECT_NEAR(f.propwash_rat[9][0], c.q, 1e-4f) << c.x << "," << c.z;
        EXPECT_NEAR(f.v_el[9][0][0], 40.0f + 10.0f * c.q, 1e-3f) << c.x << "," << c.z;
    }
    // Two propellers over one element: the later one's share, both speeds.
    propeller(1, 1.0f, 0.5f, 0, -2.0f, 6.0f);
    pln[0].Xarm[9] = 0.0f, pln[0].Zarm[9] = 0.0f;
    run();
    EXPECT_NEAR(f.propwash_rat[9][0], 1.0f, 1e-4f);
    EXPECT_NEAR(f.v_el[9][0][0], 56.0f, 1e-3f);
    // Rotors and lift fans wash nothing here; nor does a thrust point of no wash speed.
    for (int type : {3, 5, 6, 7}) {
        pln[0].prop_type[0] = pln[0].prop_type[1] = type;
        run();
        EXPECT_EQ(f.propwash_rat[9][0], 0.0f) << type;
    }
}

TEST_F(Elements, SwirlTurnsOppositeOnTheTwoSidesOfTheDisc)
{
    propeller(0, 2.0f, 0, 0, -2.0f, 10.0f);
    flt[0].POINT_side_wash[0] = 4.0f;
    wing_part(9, 1, 1.0f, 0, 0, 0.0f);
    wing_part(8, 1, -1.0f, 0, 0, 0.0f);
    pln[0].lat_sign[8] = -1.0f, pln[0].is_left[8] = 1;
    fly_at(40.0f);
    flt_struct &f = flt[0];
    run();
    const float right = f.alpha_el[9][0][0], left = f.alpha_el[8][0][0];
    EXPECT_NEAR(right, -left, 1e-4f);
    EXPECT_NEAR(std::fabs(right), std::atan2(2.0f, 50.0f) * con.radtodeg, 1e-3f);  // 4 x 1/2 m/s
    pln[0].prop_dir[0] = -1.0f;
    run();
    EXPECT_NEAR(f.alpha_el[9][0][0], -right, 1e-4f);
}

TEST_F(Elements, TheSwirlFadesWithTheWashToNothingAtItsEdge)
{
    // A propeller of radius 1 two metres ahead, wash 10 m/s, swirl 4 m/s at the disc's edge:
    // the swirl grows with the distance from the axis while the wash is full, then fades
    // with it to nothing at 1.25 m.
    propeller(0, 1.0f, 0, 0, -2.0f, 10.0f);
    flt[0].POINT_side_wash[0] = 4.0f;
    wing_part(9, 1, 0, 0, 0, 0.0f);
    fly_at(40.0f);
    const flt_struct &f = flt[0];
    const struct {
        float x, swirl;
    } cases[] = {{0.5f, 2.0f}, {0.9375f, 1.875f}, {1.2f, 0.384f}, {1.3f, 0.0f}};
    for (const auto &c : cases) {
        pln[0].Xarm[9] = c.x;
        run();
        const float q = f.propwash_rat[9][0];
        EXPECT_NEAR(std::fabs(f.alpha_el[9][0][0]), std::atan2(c.swirl, 40.0f + 10.0f * q) * con.radtodeg, 1e-3f)
            << c.x << " m from the axis";
    }
    // An element the wash's edge drifts across turns its angle smoothly, millimetre by millimetre.
    float was = 0.0f, jump = 0.0f;
    for (int mm = 1150; mm <= 1350; ++mm) {
        pln[0].Xarm[9] = 0.001f * static_cast<float>(mm);
        run();
        if (mm > 1150) jump = std::max(jump, std::fabs(f.alpha_el[9][0][0] - was));
        was = f.alpha_el[9][0][0];
    }
    EXPECT_LT(jump, 0.02f) << "degrees between two positions a millimetre apart";
}

TEST_F(Elements, NoWashAtTheThrustPointOrInStillAir)
{
    propeller(0, 1.0f, 0, 0, 0, 10.0f);
    flt[0].POINT_side_wash[0] = 4.0f;
    wing_part(9, 1, 0, 0, 0, 0.0f);  // the element sits on the thrust point
    fly_at(40.0f);
    run();
    flt_struct &f = flt[0];
    EXPECT_TRUE(std::isfinite(f.alpha_el[9][0][0]));
    EXPECT_EQ(f.propwash_rat[9][0], 0.0f);
    // The wash cancels the oncoming air: no axis to wash along.
    pln[0].Zarm[9] = 1.0f;
    fly_at(0.0f);
    f.vz_air_on_acf = -10.0f;
    run();
    EXPECT_TRUE(std::isfinite(f.alpha_el[9][0][0]));
    EXPECT_TRUE(std::isfinite(f.fnrml_aero));
    EXPECT_EQ(f.propwash_rat[9][0], 0.0f);
}

TEST_F(Elements, BlownFlaps)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.blown_flap_min_engag = 0.5f;
    f.flap_rat = 0.75f;
    f.lift_fan_total_power = 99.0f;
    blown_flaps_engage();
    EXPECT_FLOAT_EQ(f.blown_flap_engage_rat, 0.5f);
    EXPECT_EQ(f.lift_fan_total_power, 0.0f);
    f.flap_rat = 0.25f;
    blown_flaps_engage();
    EXPECT_EQ(f.blown_flap_engage_rat, 0.0f);
    a.blown_flap_min_engag = 1.0f;
    blown_flaps_engage();
    EXPECT_EQ(f.blown_flap_engage_rat, 0.5f);

    // A flap element gains engage ratio x added speed x throttle; the others do not, unless
    // every control surface is blown.
    wing_part(9, 2, 0, 0, 0, 1.0f);
    a.flap[9][0] = 1, a.ail1[9][1] = 1;
    a.blown_flap_add_speed = 20.0f;
    f.ENGN_thro_use[0] = 0.5f;
    fly_at(40.0f);
    run();
    EXPECT_NEAR(f.v_el[9][0][0], 45.0f, 1e-3f);
    EXPECT_NEAR(f.v_el[9][1][0], 40.0f, 1e-3f);
    a.blow_all_controls = 1;
    run();
    EXPECT_NEAR(f.v_el[9][1][0], 45.0f, 1e-3f);
    f.ENGN_prop_mode[0] = 3;  // reverse
    run();
    EXPECT_NEAR(f.v_el[9][0][0], 40.0f, 1e-3f);
}

TEST_F(Elements, ControlsOnTheElementTurnItsAngle)
{
    wing_part(9, 2, 0, 0, 0, 1.0f);
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.elev[9][0] = 1;
    a.elev_elR[9] = 0, a.elev_elT[9] = 2, a.elev_cratR = a.elev_cratT = 1.0f;
    a.con_smooth = 2;
    f.elev_def[9] = 5.0f;
    f.elev_def[8] = -30.0f;  // another part's deflection
    f.elem_inc_inc[9][1] = 1.5f;
    fly_at(40.0f);
    run(2.0f);
    EXPECT_NEAR(f.alpha_el[9][0][0], 2.0f - 5.0f, 1e-4f);
    EXPECT_NEAR(f.alpha_el[9][1][0], 2.0f + 1.5f, 1e-4f);
    // Neither turns the force directions.
    EXPECT_NEAR(f.del_dir[9][0][0], 0.0f, 1e-4f);
    EXPECT_NEAR(f.del_dir[9][1][0], 0.0f, 1e-4f);
}

TEST_F(Elements, DownwashForTheNextSubStep)
{
    // Wing 9 ahead of the tailplane 17, whose first element lies in its wake.
    wing_part(9, 2, 0, 0, 0, 1.0f);
    wing_part(17, 2, 0, 0, 4.0f, 1.0f);
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.in_downwash[17][9][0] = 1;
    a.spec_wash[9] = 7.1f;
    a.dihednow[9] = 20.0f;
    con.lcl_a = 1e9f;
    fly_at(40.0f);
    run(5.0f);
    downwash_and_centroids();
    const float cl = 0.5f;  // 0.1 per degree, each element of the wing
    EXPECT_NEAR(f.downwash_deg[17][0], -cl * 7.1f * std::cos(20.0f * con.degtorad), 1e-3f);
    EXPECT_EQ(f.downwash_deg[17][1], 0.0f);
    EXPECT_EQ(f.downwash_deg[9][0], 0.0f);
    // The tailplane feels it in the next sub-step.
    run(5.0f);
    EXPECT_NEAR(f.alpha_el[17][0][0], 5.0f + f.downwash_deg[17][0], 1e-3f);
    // A stalled wing's wake comes and goes.
    msc.totl_time = 0.05f;
    a.alpha_max[9] = 1.0f;
    run(5.0f);
    downwash_and_centroids();
    EXPECT_NEAR(f.downwash_deg[17][0], -cl * 7.1f * std::cos(20.0f * con.degtorad) * std::sin(0.5f), 1e-3f);
    // At Mach 1 and beyond there is none.
    f.machno = 1.0f;
    run(5.0f);
    downwash_and_centroids();
    EXPECT_EQ(f.downwash_deg[17][0], 0.0f);
}

TEST_F(Elements, DynamicPressureCentroids)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    wing_part(9, 1, 0, 0, 0, 1.0f);
    wing_part(11, 2, 0, 0, 0, 1.0f);
    wing_part(13, 3, 0, 0, 0, 1.0f);
    a.part_eq[44] = 1;  // a body: no elements
    f.v_el[9][0][0] = 70.0f;
    f.v_el[11][0][0] = 10.0f, f.v_el[11][1][0] = 30.0f;  // faster at the tip
    f.v_el[13][0][0] = f.v_el[13][1][0] = f.v_el[13][2][0] = 0.0f;
    f.Q_centroid_loc[44][0] = 0.9f, f.Q_centroid_MULT[44][0] = 0.0f;
    downwash_and_centroids();
    EXPECT_FLOAT_EQ(f.Q_centroid_loc[9][0], 0.5f);
    EXPECT_FLOAT_EQ(f.Q_centroid_MULT[9][0], 1.0f);
    const float u0 = 10.0f + 0.001f, u1 = 30.0f + 0.001f, v0 = u0 * u0, v1 = u1 * u1;
    const float loc = (v0 * 0.5f + v1 * 1.5f) / ((v0 + v1) * 2.0f);
    EXPECT_FLOAT_EQ(f.Q_centroid_loc[11][0], loc);
    EXPECT_FLOAT_EQ(f.Q_centroid_MULT[11][0], 1.0f - 2.0f * (loc - 0.5f));
    EXPECT_FLOAT_EQ(f.Q_centroid_loc[13][0], 0.5f);  // still air: even
    EXPECT_FLOAT_EQ(f.Q_centroid_loc[44][0], 0.5f);
    EXPECT_FLOAT_EQ(f.Q_centroid_MULT[44][0], 1.0f);
    // A propeller's four positions each have their own.
    propeller(0, 1.0f, 0, 0, -2.0f, 0.0f);
    a.els[0] = 2, a.s[0][0] = a.s[0][1] = 0.1f;
    f.v_el[0][1][2] = 100.0f;
    downwash_and_centroids();
    EXPECT_FLOAT_EQ(f.Q_centroid_loc[0][0], 0.5f);
    EXPECT_GT(f.Q_centroid_loc[0][2], 0.74f);
}

// A blade's speed grows with its radius, so its centroid lies outboard, where a wing's would
// cut its lift; every kind of blade (propeller, lift fan, main, tail or gyroplane rotor) meets
// the induced flow of its own ring and loses its tips' lift through the ring's tip loss, so it
// keeps its section lift whole.
TEST_F(Elements, BladesKeepTheirWholeLift)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    propeller(0, 1.0f, 0, 0, -2.0f, 0.0f);
    a.els[0] = 2, a.s[0][0] = a.s[0][1] = 0.1f;
    for (int n = 0; n < 4; ++n) f.v_el[0][0][n] = 50.0f, f.v_el[0][1][n] = 150.0f;
    for (int type : {0, 1, 6, 3, 5, 7}) {
        a.prop_type[0] = type;
        downwash_and_centroids();
        for (int n = 0; n < 4; ++n) {
            ASSERT_GT(f.Q_centroid_loc[0][n], 0.65f) << type;
            EXPECT_FLOAT_EQ(f.Q_centroid_MULT[0][n], 1.0f) << type;
        }
    }
}

TEST_F(Elements, AFlightStartsFromStillAirAtTheElements)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    wing_part(9, 2, 0, 0, 0, 1.0f);
    wing_part(17, 2, 0, 0, 4.0f, 1.0f);
    a.s[17][0] = 1.0f, a.s[17][1] = 3.0f;  // more area outboard: its centroid lies outboard
    con.lcl_a = 1e9f;
    fly_at(40.0f);
    run(5.0f);
    const float steady = f.nrml_force[9];
    // A fresh flight state: no centroid multipliers yet, and the last flight's downwash.
    std::memset(f.Q_centroid_MULT, 0, sizeof f.Q_centroid_MULT);
    f.downwash_deg[9][0] = f.downwash_deg[9][1] = -3.0f;
    f.nrml_force[9] = 0.0f;
    elements_at_rest();
    EXPECT_EQ(f.downwash_deg[9][0], 0.0f);
    EXPECT_FLOAT_EQ(f.Q_centroid_MULT[9][0], 1.0f);
    EXPECT_FLOAT_EQ(f.Q_centroid_loc[17][0], (0.5f + 3.0f * 1.5f) / (4.0f * 2.0f));
    run(5.0f);
    EXPECT_FLOAT_EQ(f.nrml_force[9], steady);
}

TEST_F(Elements, AWingBendsUpUnderItsLiftAsAFullyStressedSpar)
{
    // A straight wing of constant chord 1 m and 12 % thickness, 10 m long, sized for 4 g at
    // 1,000 kg: at a lift L its spar's curvature is L / (4 g 1000) times the design strain
    // over its half depth, the same all along, so the rise at s is that curvature times s
    // squared over two and the slope the curvature times s.
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    wing_part(9, 5, 0, 0, 0, 2.0f, 2.0f, 1.0f);
    a.Gpos = 4.0f, a.m_max = 1000.0f;
    con.lcl_a = 1e9f;
    fly_at(40.0f);
    const auto bent_by = [&](float alpha) {
        f.nrml_force[9] = 0.0f;
        elements_at_rest();
        run(alpha);
        const float lift = f.nrml_force[9];
        f.nrml_force[9] = 0.0f;
        run(alpha);  // bent by the lift of the look before
        return lift;
    };
    for (float alpha : {5.0f, 10.0f, -4.0f}) {
        SCOPED_TRACE(alpha);
        const float lift = bent_by(alpha);
        const float k = lift / (4.0f * con.g * 1000.0f) * 0.004f / 0.06f;
        for (int e = 0; e < 5; ++e) {
            const float s = 2.0f * (static_cast<float>(e) + 0.5f);
            EXPECT_NEAR(wing_bend_rise(9, e), 0.5f * k * s * s, 1e-4f * std::fabs(k) * 100.0f) << e;
            EXPECT_NEAR(wing_bend_slope(9, e), k * s * con.radtodeg, 1e-4f * std::fabs(k) * 10.0f * con.radtodeg) << e;
        }
        // The element takes its force where the wing has bent it.
        float at[3];
        element_force_point(9, 4, at);
        EXPECT_NEAR(at[1], 0.5f * k * 81.0f, 1e-4f);
    }
    // No lift, no bend; nor on a part that is no wing (a fin) or on an aircraft with no limit.
    bent_by(0.0f);
    EXPECT_NEAR(wing_bend_rise(9, 4), 0.0f, 1e-6f);
    a.Gpos = 0.0f;
    bent_by(8.0f);
    EXPECT_EQ(wing_bend_rise(9, 4), 0.0f);
    EXPECT_EQ(wing_bend_slope(18, 0), 0.0f);
}

TEST_F(Elements, ABentWingRollsAwayFromTheSlipAsDihedralDoes)
{
    // A flat pair of wings has no roll in sideslip; bent up by its lift it rolls away from the
    // slip, the same way as a rigid pair rigged with dihedral.
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const auto roll_in_slip = [&](float dihedral, float gpos) {
        for (int part : {8, 9}) {
            wing_part(part, 5, 0, 0, 0, 2.0f, 2.0f, 1.0f);
            a.dihednow[part] = dihedral;
            f.sin_act_dihed[part] = std::sin(dihedral * con.degtorad);
            f.cos_act_dihed[part] = std::cos(dihedral * con.degtorad);
        }
        a.is_left[8] = 1, a.lat_sign[8] = -1.0f;
        a.Gpos = gpos, a.m_max = 1000.0f;
        con.lcl_a = 1e9f;
        fly_at(40.0f);
        elements_at_rest();
        for (int look = 0; look < 2; ++look) {
            f.nrml_force[8] = f.nrml_force[9] = 0.0f;
            f.L = 0.0f;
            run(5.0f, 4.0f);
        }
        return f.L;
    };
    EXPECT_NEAR(roll_in_slip(0.0f, 0.0f), 0.0f, 1.0f);
    const float rigged = roll_in_slip(3.0f, 0.0f), bent = roll_in_slip(0.0f, 4.0f);
    ASSERT_GT(std::fabs(rigged), 10.0f);
    EXPECT_GT(bent * rigged, 0.0f) << "rigged " << rigged << " N m, bent " << bent << " N m";
    EXPECT_GT(std::fabs(bent), 10.0f);
}

TEST_F(Elements, DumpOfOneElement)
{
    std::FILE *out = std::tmpfile();
    vantrel_out = out;
    prg.cycout = 1;
    std::strcpy(lng.text[820 + 9], "right wing 1");
    wing_part(9, 1, 1.0f, 0, 0, 2.0f);
    con.lcl_a = 1e9f;
    fly_at(40.0f);
    run(4.0f);
    std::string s;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) s += static_cast<char>(c);
    std::fclose(out);
    const std::string row(100, '=');
    const std::string head = "\n" + row + "\n===right wing 1 ELEMENT # 1" + std::string(74, '=') + "\n" + row +
                             "\n   element x=   2.00 m, pos right from CG\n   element y=   0.00 m, pos up    from CG\n"
                             "   element z=   0.00 m, pos aft   from CG\n"
                             "   Incidence-change is   0.00 deg, taking us to an alpha of    4.00 deg.\n"
                             "   FINAL LOCAL-VELOCITY COEFFICIENTS: cl=   0.40000, cd=   0.01000, cm=   0.00000.\n"
                             "   force=coeff*S*V*V*rho/2\n";
    EXPECT_EQ(s.substr(0, head.size()), head);
    EXPECT_NE(s.find("   lift=   0.40000*    1.000* sqr(  40.00) *  1.2250 / 2          =    392.00 N.\n"),
              std::string::npos);
    EXPECT_NE(s.find(" N on dihed=   0.00 deg (on right side) for aft="), std::string::npos);
    EXPECT_NE(s.find("RUNNING AERODYNAMIC FORCE AND TOTAL MOMENT TOTALS"), std::string::npos);
}

}  // namespace

}  // namespace flight_model_elements_test
