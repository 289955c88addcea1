// Element aerodynamics: table rows and the blend to the geometric angle, airfoil tables shared
// by name, the corrections of the subsonic coefficients, the supersonic panels and the forces.
#include "aero_fixture.H"

#include <algorithm>
#include <cmath>
#include <limits>

#include "IO_AFL.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_elem_aero_test {

namespace {

class ElemAero : public AeroTest {
protected:
    // The aircraft's wing in slot 9 with the plain section's tables: linear to 10 degrees,
    // stalling at 15.
    airfoil_struct &plain_section()
    {
        wing_part(9, 1, 0, 0, 0, 1.0f);
        airfoil_struct &foil = pln[0].afl[9];
        afl_default_shape(foil);
        foil.Llinrange = 10.0f;
        for (int rt = 0; rt < 2; ++rt)
            for (int re = 0; re < 2; ++re) afl_default_section(foil, rt, re, 0.25f), afl_fill_tables(foil, rt, re);
        return foil;
    }
    // The aircraft's wing in slot 9 of its parts, with airfoil tables whose cl is the row
    // number (cd twice, cm three times it).
    void row_tables()
    {
        wing_part(9, 1, 0, 0, 0, 1.0f);
        airfoil_struct &foil = pln[0].afl[9];
        for (int rt = 0; rt < 2; ++rt)
            for (int re = 0; re < 2; ++re)
                for (int r = 0; r < AFL_ROWS; ++r)
                    foil.cl[rt][re][r] = float(r), foil.cd[rt][re][r] = 2.0f * r, foil.cm[rt][re][r] = 3.0f * r;
    }
    float row_at(float alpha)
    {
        float cl, cd, cm;
        elem_table_coefs(alpha, &cl, &cd, &cm, 9, 0, 0, 0, 0);
        EXPECT_FLOAT_EQ(cd, 2.0f * cl);
        EXPECT_FLOAT_EQ(cm, 3.0f * cl);
        return cl;
    }
};

TEST_F(ElemAero, TableRowOfEveryAngleStaysInTheTable)
{
    row_tables();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float alpha, row;
    } cases[] = {
        {-20.0f, 160.0f}, {20.0f, 560.0f}, {19.95f, 559.5f}, {0.0f, 360.0f},  {-90.0f, 90.0f},
        {90.0f, 630.0f},  {179.0f, 719.0f}, {180.0f, 719.0f}, {400.0f, 719.0f}, {-180.0f, 0.0f},
        {-500.0f, 0.0f},  {nan, 360.0f},    {inf, 360.0f},    {-inf, 360.0f},
    };
    for (const auto &c : cases) EXPECT_NEAR(row_at(c.alpha), c.row, 1e-3f) << "alpha " << c.alpha;

    // A flat lift curve has its zero-lift angle at 0: the reduced angle stays finite.
    airfoil_struct &foil = pln[0].afl[9];
    foil.clM[0][0] = 0.0f, foil.clB[0][0] = 0.5f;
    pln[0].al_D_al0[9] = 0.5f;
    EXPECT_NEAR(row_at(10.0f), 410.0f, 1e-3f);
    // Nor does a slat factor of 0 push the row out (cd, twice the row, is not scaled by it).
    pln[0].slat[9][0] = 1, pln[0].slat_effect[9] = 0.0f, flt[0].slat_rat = 1.0f;
    float cl, cd, cm;
    elem_table_coefs(10.0f, &cl, &cd, &cm, 9, 0, 0, 0, 0);
    EXPECT_TRUE(cd >= 0.0f && cd <= 2.0f * 719.0f) << cd;
}

// Past its stall a section's flow has separated: its drag is no less than a plate's broadside
// drag times sin squared, on either side; unstalled it is the table's own. The plain section's
// table joins its drag at 20 degrees to the broadside value by a line that runs far under that
// (under 0.25 at 30 degrees against 0.32).
TEST_F(ElemAero, AStalledSectionKeepsAtLeastAPlatesDrag)
{
    airfoil_struct &foil = plain_section();
    ASSERT_FLOAT_EQ(foil.almax[0][0], 15.0f);
    const float broadside = foil.cd[0][0][630];
    ASSERT_NEAR(broadside, 1.28f, 1e-5f);

    const struct {
        float alpha;
        int row;
        bool stalled;
    } cases[] = {{0.0f, 360, false},  {10.0f, 460, false}, {14.0f, 500, false}, {-14.0f, 220, false},
                 {16.0f, 520, true},  {25.0f, 565, true},  {30.0f, 570, true},  {45.0f, 585, true},
                 {60.0f, 600, true},  {90.0f, 630, true},  {-30.0f, 150, true}, {-60.0f, 120, true},
                 {150.0f, 690, true}};
    for (const auto &c : cases) {
        float cl, cd, cm;
        elem_table_coefs(c.alpha, &cl, &cd, &cm, 9, 0, 0, 0, 0);
        const float table = foil.cd[0][0][c.row];
        const float s = std::sin(c.alpha * float(M_PI) / 180.0f);
        EXPECT_FLOAT_EQ(cl, foil.cl[0][0][c.row]) << c.alpha;
        if (c.stalled) {
            EXPECT_NEAR(cd, std::max(table, broadside * s * s), 1e-5f) << c.alpha;
            EXPECT_GE(cd + 1e-5f, broadside * s * s) << c.alpha;
        } else {
            EXPECT_FLOAT_EQ(cd, table) << c.alpha;
        }
    }
    float cl, cd, cm;
    elem_table_coefs(30.0f, &cl, &cd, &cm, 9, 0, 0, 0, 0);
    EXPECT_LT(foil.cd[0][0][570], 0.25f);  // the join the table itself makes
    EXPECT_GT(cd, 0.3f);

    // Without a stall range the table stands as it is.
    foil.almin[0][0] = foil.almax[0][0] = 0.0f;
    elem_table_coefs(30.0f, &cl, &cd, &cm, 9, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(cd, foil.cd[0][0][570]);
}

// A section's maximum lift falls with Mach number once the flow over its nose's suction peak
// shocks and separates: the thinner the section, the sharper its nose and the sooner it goes.
// The 12 % section's figures are a NACA 0012's measured maximum lift (compressible) at each
// Mach number; below Mach 0.25 the limit stays above any section's table, so wings at their
// stalls keep their tables.
TEST_F(ElemAero, MaximumLiftFallsWithMachNumberSoonerOnAThinSection)
{
    const struct {
        float mach, lo, hi;
    } naca0012[] = {{0.4f, 1.1f, 1.35f}, {0.5f, 0.9f, 1.1f}, {0.6f, 0.75f, 0.95f}, {0.7f, 0.6f, 0.85f}};
    for (const auto &c : naca0012) {
        const float cl_max = mach_lift_hold(c.mach, 0.12f) / std::sqrt(1.0f - c.mach * c.mach);
        EXPECT_GE(cl_max, c.lo) << c.mach;
        EXPECT_LE(cl_max, c.hi) << c.mach;
    }
    // At Mach 0.25 a 12 % section holds more than the 23012's table maximum, a 9 % one more
    // than the 0009's.
    EXPECT_GT(mach_lift_hold(0.25f, 0.12f), 1.75f);
    EXPECT_GT(mach_lift_hold(0.25f, 0.09f), 1.32f);
    EXPECT_GT(mach_lift_hold(0.0f, 0.12f), 100.0f);
    EXPECT_GT(mach_lift_hold(0.5f, 0.0f), 100.0f);  // no thickness given: no limit
    float last_thin = 1e9f, last_thick = 1e9f;
    for (float M = 0.3f; M < 0.8f; M += 0.05f) {
        const float thin = mach_lift_hold(M, 0.06f), thick = mach_lift_hold(M, 0.15f);
        EXPECT_LT(thin, thick) << M;
        EXPECT_LT(thin, last_thin) << M;
        EXPECT_LT(thick, last_thick) << M;
        last_thin = thin, last_thick = thick;
    }
}

// At speed the table stalls early: no angle lifts past the Mach limit,
// the stall flag comes below the table's stall angle, the lift has no jump where the early
// stall starts, and past it the section takes the separated flow (and drag) of the same
// distance past the table's stall.
TEST_F(ElemAero, AtSpeedTheSectionStallsWhereItsNoseCanHoldNoMoreLift)
{
    airfoil_struct &foil = plain_section();
    foil.t_rat[0] = foil.t_rat[1] = 0.12f;
    pln[0].alpha_max[9] = foil.almax[0][0];
    const float M = 0.6f, limit = mach_lift_hold(M, 0.12f) + camber_lift_hold(foil.DminCL);
    float cl, cd, cm;
    elem_table_coefs(14.0f, &cl, &cd, &cm, 9, 0, 0, 0, 0, 0.0f);
    ASSERT_GT(cl, limit + 0.3f);  // the table lifts far past what the nose holds at Mach 0.6
    EXPECT_EQ(flt[0].stalled[9], 0);

    float last = 0.0f, first_stalled = 99.0f;
    for (float alpha = 0.0f; alpha <= 30.0f; alpha += 0.05f) {
        elem_table_coefs(alpha, &cl, &cd, &cm, 9, 0, 0, 0, 0, M);
        EXPECT_LE(cl, limit + 1e-3f) << alpha;
        if (alpha > 0.0f) {
            EXPECT_LT(std::fabs(cl - last), 0.05f) << alpha;
        }
        if (flt[0].stalled[9] && first_stalled > 90.0f) first_stalled = alpha;
        last = cl;
    }
    EXPECT_LT(first_stalled, foil.almax[0][0] - 3.0f);
    // Well past the early stall the drag is the table's separated drag, above its drag at
    // the same angle unstalled, and the lift falls as past the table's stall.
    float cl0, cd0, cm0;
    elem_table_coefs(first_stalled + 4.0f, &cl0, &cd0, &cm0, 9, 0, 0, 0, 0, 0.0f);
    elem_table_coefs(first_stalled + 4.0f, &cl, &cd, &cm, 9, 0, 0, 0, 0, M);
    EXPECT_GT(cd, 2.0f * cd0);
    EXPECT_LT(cl, limit);
    // Toward 90 degrees the table comes back whole.
    elem_table_coefs(90.0f, &cl0, &cd0, &cm0, 9, 0, 0, 0, 0, 0.0f);
    elem_table_coefs(90.0f, &cl, &cd, &cm, 9, 0, 0, 0, 0, M);
    EXPECT_FLOAT_EQ(cd, cd0);
}

// A cambered section at speed keeps a third of its design lift over the symmetrical section's
// limit, the same shift on the negative side; with no design lift the two are the same (read
// from zero lift to the table's stall either way: beyond lies the table's separated flow).
TEST_F(ElemAero, ACamberedSectionsMachLimitStandsAThirdOfItsDesignLiftHigher)
{
    airfoil_struct &foil = plain_section();
    foil.t_rat[0] = foil.t_rat[1] = 0.12f;
    pln[0].alpha_max[9] = foil.almax[0][0];
    const float M = 0.55f, hold = mach_lift_hold(M, 0.12f);
    const auto extremes = [&](float *most, float *least) {
        *most = -1e9f, *least = 1e9f;
        for (float alpha = foil.almin[0][0]; alpha <= foil.almax[0][0]; alpha += 0.02f) {
            float cl, cd, cm;
            elem_table_coefs(alpha, &cl, &cd, &cm, 9, 0, 0, 0, 0, M);
            *most = std::max(*most, cl), *least = std::min(*least, cl);
        }
    };
    const struct {
        float design_lift, shift;
    } cases[] = {{0.0f, 0.0f}, {0.3f, 0.1f}, {0.6f, 0.2f}};
    for (const auto &c : cases) {
        foil.DminCL = c.design_lift;
        float most, least;
        extremes(&most, &least);
        EXPECT_NEAR(most, hold + c.shift, 0.01f) << c.design_lift;
        EXPECT_NEAR(least, -hold + c.shift, 0.01f) << c.design_lift;
    }
}

TEST_F(ElemAero, ReducedAngleBlendsIntoTheGeometricOneFrom20To90Degrees)
{
    row_tables();
    pln[0].al_D_al0[9] = 0.5f;  // the reduced angle is half the geometric one
    const struct {
        float alpha, table_angle;
    } cases[] = {
        {10.0f, 5.0f}, {-10.0f, -5.0f}, {20.0f, 10.0f}, {55.0f, 41.25f}, {-55.0f, -41.25f}, {90.0f, 90.0f}, {120.0f, 120.0f},
    };
    for (const auto &c : cases) {
        const float a = c.table_angle;
        const float row = a < -20 ? a + 180 : a < 20 ? (a + 20) * 10 + 160 : a - 20 + 560;
        EXPECT_NEAR(row_at(c.alpha), row, 1e-3f) << "alpha " << c.alpha;
    }
    // The dynamic-pressure multiplier of the position reduces the angle as the slope factor does.
    pln[0].al_D_al0[9] = 1.0f;
    flt[0].Q_centroid_MULT[9][0] = 0.5f;
    EXPECT_NEAR(row_at(10.0f), 410.0f, 1e-3f);
}

TEST_F(ElemAero, SlatsRaiseLiftAndTheStallAngle)
{
    wing_part(9, 1, 0, 0, 0, 1.0f);
    linear_tables(9, 0.0f, 0.0f, 0.0f);
    for (auto &t : pln[0].afl[9].cl)
        for (auto &row : t)
            for (float &v : row) v = 1.0f;
    pln[0].alpha_max[9] = 9.0f;
    pln[0].slat_effect[9] = 1.3f;
    float cl, cd, cm;
    elem_table_coefs(13.0f, &cl, &cd, &cm, 9, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(cl, 1.0f);
    EXPECT_EQ(flt[0].stalled[9], 1);
    pln[0].slat[9][0] = 1;
    flt[0].slat_rat = 1.0f;
    elem_table_coefs(13.0f, &cl, &cd, &cm, 9, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(cl, 1.3f);
    EXPECT_EQ(flt[0].stalled[9], 0);  // 13 / 1.3 = 10 degrees against a stall angle of 11.7
}

// Each table of part 9 a constant cl; the tip's high table enters at a lower angle, so only
// a lookup of it (not a copy) clears the stall flag.
TEST_F(ElemAero, TablesNamedAlikeAreCopiedNotLookedUp)
{
    wing_part(9, 1, 0, 0, 0, 1.0f);
    airfoil_struct &foil = pln[0].afl[9];
    const float value[2][2] = {{1.0f, 3.0f}, {2.0f, 5.0f}};  // [rt][re]
    for (int rt = 0; rt < 2; ++rt)
        for (int re = 0; re < 2; ++re)
            for (float &v : foil.cl[rt][re]) v = value[rt][re];
    foil.clM[1][1] = 0.1f, foil.clB[1][1] = 1.0f;  // zero-lift angle -10
    pln[0].al_D_al0[9] = 0.5f;
    pln[0].alpha_max[9] = 3.0f;
    flt[0].alpha_el[9][0][0] = 10.0f;  // table angle 5 degrees, 0 for the tip's high table
    con.planet_mu_air = 1e-12f;        // a Reynolds number beyond both: the high tables count
    flt[0].v_el[9][0][0] = 1.0f;
    con.lcl_a = 1e9f;

    const struct {
        const char *r0, *r1, *t0, *t1;
        float cl;
        int stalled;
    } cases[] = {
        {"a", "b", "c", "d", (3.0f + 5.0f) / 2, 0},  // four lookups
        {"a", "a", "a", "a", 1.0f, 1},               // one lookup, copied three times
        {"a", "a", "c", "d", (1.0f + 5.0f) / 2, 0},  // root high copies root low
        {"a", "b", "c", "c", (3.0f + 2.0f) / 2, 1},  // tip high copies tip low
        {"a", "b", "a", "a", (3.0f + 1.0f) / 2, 1},  // both tip tables copy root low
    };
    for (const auto &c : cases) {
        std::strcpy(pln[0].Rafl0[9], c.r0), std::strcpy(pln[0].Rafl1[9], c.r1);
        std::strcpy(pln[0].Tafl0[9], c.t0), std::strcpy(pln[0].Tafl1[9], c.t1);
        elem_table_sharing(0);
        float cl, cd, cm;
        elem_coefficients(0.12f, 0.9f, 0.0f, 0, 0, 0, &cl, &cd, &cm, 9, 0, 0);
        EXPECT_FLOAT_EQ(cl, c.cl) << c.r0 << c.r1 << c.t0 << c.t1;
        EXPECT_EQ(flt[0].stalled[9], c.stalled) << c.r0 << c.r1 << c.t0 << c.t1;
    }
}

TEST_F(ElemAero, SubsonicCorrections)
{
    wing_part(9, 2, 0, 0, 0, 1.0f);
    pln[0].AR[9] = 4.0f, pln[0].e[9] = 1.0f;
    airfoil_struct &foil = pln[0].afl[9];
    // Root tables cl 0.4, tip tables 0.8: element 0 of two sits a quarter of the way out.
    for (int rt = 0; rt < 2; ++rt)
        for (int re = 0; re < 2; ++re)
            for (int r = 0; r < AFL_ROWS; ++r) foil.cl[rt][re][r] = rt ? 0.8f : 0.4f;
    const float cl0 = 0.5f, induced = cl0 * cl0 / (con.pi * 4.0f), cd0 = 0.01f;
    auto coefs = [](float *cl, float *cd, float *cm, float mach = 0.0f) {
        elem_coefficients(0.12f, 0.9f, mach, 0, 0, 0, cl, cd, cm, 9, 0, 0);
    };
    float cl, cd, cm;
    coefs(&cl, &cd, &cm);
    EXPECT_FLOAT_EQ(cl, cl0);
    EXPECT_FLOAT_EQ(cd, cd0 + induced);

    // Flow along the span: the aspect ratio turns into its inverse.
    flt[0].beta = 90.0f;
    coefs(&cl, &cd, &cm);
    EXPECT_NEAR(cd, cd0 + cl0 * cl0 / (con.pi * 0.25f), 1e-5f);
    flt[0].beta = 0.0f;

    // Ground effect raises a positive lift and lowers its drag, and leaves a negative one alone.
    flt[0].CL_grndeffect[9] = 1.5f, flt[0].CD_grndeffect[9] = 0.5f;
    coefs(&cl, &cd, &cm);
    EXPECT_FLOAT_EQ(cl, 1.5f * cl0);
    EXPECT_FLOAT_EQ(cd, 0.5f * (cd0 + induced));
    for (int rt = 0; rt < 2; ++rt)
        for (int re = 0; re < 2; ++re)
            for (float &v : foil.cl[rt][re]) v = -0.5f;
    coefs(&cl, &cd, &cm);
    EXPECT_FLOAT_EQ(cl, -cl0);
    EXPECT_FLOAT_EQ(cd, cd0 + induced);
    flt[0].CL_grndeffect[9] = flt[0].CD_grndeffect[9] = 1.0f;
    for (int rt = 0; rt < 2; ++rt)
        for (int re = 0; re < 2; ++re)
            for (float &v : foil.cl[rt][re]) v = cl0;

    // Compressibility at and above Mach 0.8, with the drag rise from the divergence Mach number.
    coefs(&cl, &cd, &cm, 0.95f);
    const float f = 1.0f / std::sqrt(1.0f - 0.64f), m_crit = 0.9f - 0.2f * f * cl0;
    EXPECT_FLOAT_EQ(cl, f * cl0);
    EXPECT_FLOAT_EQ(cd, cd0 + induced + 2.5f * (0.8f - m_crit) * (0.8f - m_crit));

    // Ice: the airframe's on wings, the propeller's on blades.
    flt[0].frame_ice = 0.1f;
    coefs(&cl, &cd, &cm);
    EXPECT_FLOAT_EQ(cl, cl0 / 1.05f);
    EXPECT_FLOAT_EQ(cd, (cd0 + induced) * 1.4f);
    flt[0].frame_ice = 0.0f;
    flt[0].prop_ice = 0.1f;
    coefs(&cl, &cd, &cm);
    EXPECT_FLOAT_EQ(cl, cl0);
    flt[0].prop_ice = 0.0f;

    // The finite wing's lift cut and a dynamic-pressure centroid: the induced drag goes with
    // the square of the lift the element gives, not of the section's lift before the cut.
    const struct {
        float cut, Q;
    } cuts[] = {{0.8f, 1.0f}, {0.9f, 1.25f}};
    for (const auto &c : cuts) {
        pln[0].cl_D_cl0[9] = c.cut;
        flt[0].Q_centroid_MULT[9][0] = c.Q;
        coefs(&cl, &cd, &cm);
        const float given = cl0 * c.cut * c.Q;
        EXPECT_FLOAT_EQ(cl, given) << c.cut;
        EXPECT_NEAR(cd, cd0 + given * given / (con.pi * 4.0f * c.Q), 1e-6f) << c.cut;
    }
}

TEST_F(ElemAero, SupersonicPathFollowsTheAircraftsMachNumber)
{
    wing_part(9, 1, 0, 0, 0, 1.0f);
    flt_struct &f = flt[0];
    f.alpha_el[9][0][0] = 2.0f;
    f.v_el[9][0][0] = 0.9f * con.lcl_a;  // the element itself is subsonic
    const float qS = 0.5f * con.lcl_r_met * f.v_el[9][0][0] * f.v_el[9][0][0];
    float lift, drag, moment;

    f.machno = 1.0f;
    const float cl = elem_forces(0.0f, 0.0f, 0.0f, &lift, &drag, &moment, 9, 0, 0);
    const float h = std::atan(0.12f), t1 = 2.0f * con.degtorad - h, t2 = 2.0f * con.degtorad + h;
    const float root = std::sqrt(1.1f * 1.1f - 1.0f);  // treated as Mach 1.1
    const float want_cl = 2 * t1 / root * std::cos(t1) + 2 * t2 / root * std::cos(t2);
    const float want_cd = 2 * t1 / root * std::sin(t1) + 2 * t2 / root * std::sin(t2) + 0.0046f;
    EXPECT_NEAR(cl, want_cl, 1e-4f);
    EXPECT_NEAR(lift, want_cl * qS, 1e-3f * qS);
    EXPECT_NEAR(drag, want_cd * qS, 1e-3f * qS);
    EXPECT_NEAR(moment, -0.24f * want_cl * qS, 1e-3f * qS);

    f.machno = 0.99f;  // the tables again: cl 0.1 per degree, compressed
    EXPECT_NEAR(elem_forces(0, 0, 0, &lift, &drag, &moment, 9, 0, 0), 0.2f / std::sqrt(1.0f - 0.64f), 1e-4f);
}

TEST_F(ElemAero, ForcesTurnWithTheFlowAndScaleWithDynamicPressure)
{
    wing_part(9, 1, 0, 0, 0, 1.0f, 2.0f, 1.5f);
    for (auto &t : pln[0].afl[9].cl)
        for (auto &row : t)
            for (float &v : row) v = 0.5f;
    for (auto &t : pln[0].afl[9].cm)
        for (auto &row : t)
            for (float &v : row) v = -0.1f;
    con.lcl_a = 1e9f;  // no compressibility
    flt_struct &f = flt[0];
    f.v_el[9][0][0] = 50.0f;
    const float qS = 0.5f * con.lcl_r_met * 2500.0f * 2.0f;
    const float dcl = 0.1f, dcd = 0.02f, dcm = 0.05f;
    const struct {
        float del_dir, lift, drag;
    } cases[] = {{0.0f, 0.6f, 0.03f}, {90.0f, 0.03f, -0.6f}, {-90.0f, -0.03f, 0.6f}};
    for (const auto &c : cases) {
        f.del_dir[9][0][0] = c.del_dir;
        float lift, drag, moment;
        const float cl = elem_forces(dcl, dcd, dcm, &lift, &drag, &moment, 9, 0, 0);
        EXPECT_FLOAT_EQ(cl, 0.6f);
        EXPECT_NEAR(lift, c.lift * qS, 1e-2f) << c.del_dir;
        EXPECT_NEAR(drag, c.drag * qS, 1e-2f) << c.del_dir;
        EXPECT_NEAR(moment, (-0.1f + dcm) * qS * 1.5f, 1e-2f);
    }
    // No air: nothing, and nothing undefined.
    con.lcl_a = 0.0f, con.lcl_r_met = 0.0f, con.planet_mu_air = 0.0f;
    float lift, drag, moment;
    elem_forces(0, 0, 0, &lift, &drag, &moment, 9, 0, 0);
    EXPECT_EQ(lift, 0.0f);
    EXPECT_EQ(drag, 0.0f);
    EXPECT_EQ(moment, 0.0f);
}

}  // namespace

}  // namespace flight_model_elem_aero_test
