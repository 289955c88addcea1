// The build-up of a loaded aircraft: units, wing factors, efficiency table, discs, bodies,
// masses, downwash and the report's number rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "Hl_MNW.H"
#include "io_temp_dir.H"
#include "IO_UTILS.H"

namespace {

class BuildUp : public ::testing::Test {
protected:
    alert_recorder alerts;
    void SetUp() override
    {
        VEZEZU_set_constants();
        app_id = APP_VANTREL;
        std::memset(&pln[3], 0, sizeof pln[3]);
        std::memset(&flt[3], 0, sizeof flt[3]);
        vantrel_out = nullptr;
    }
    void TearDown() override { vantrel_out = nullptr; }
    static std::string read_all(std::FILE *f)
    {
        std::string s;
        std::rewind(f);
        for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
        return s;
    }
};

TEST_F(BuildUp, ReportNumbersKeepTheirDecimalsAndAreNeverCut)
{
    std::FILE *f = std::tmpfile();
    vantrel_out = f;
    rpt_reset();
    rpt_num(1234.5678, 10, 2), rpt_text("|");
    rpt_num(1234.5678, 3, 2), rpt_text("|");   // wider than its field: written whole
    rpt_num(2.0), rpt_text("|");               // no width, the decimals in force
    rpt_num(-0.125, 7, 4), rpt_text("|");
    rpt_num(5.5), rpt_text("|");
    rpt_int(7, 3), rpt_int(12), rpt_text("|");
    rpt_num(3.0, 6, 0), rpt_text("\n");
    rpt_full_row();
    rpt_heading("GRAND TOTALS AT END OF FORCE AND MOMENT BUILD-UP", 49);
    rpt_heading("A", 5);
    EXPECT_EQ(read_all(f), "   1234.57|1234.57|2.00|-0.1250|5.5000|  712|     3\n" + std::string(100, '=') + "\n" +
                               "===GRAND TOTALS AT END OF FORCE AND MOMENT BUILD-UP" + std::string(49, '=') +
                               "\n===" "A" + std::string(5, '=') + "\n");
    std::fclose(f);
    // No stream: every write goes nowhere.
    vantrel_out = nullptr;
    rpt_num(1.0, 5, 1);
    rpt_full_row();
    report_aero_totals();
}

TEST_F(BuildUp, RunningTotalsBlock)
{
    std::FILE *f = std::tmpfile();
    vantrel_out = f;
    std::memset(&flt[0], 0, sizeof flt[0]);
    flt[0].faxil_gear = 12.5f, flt[0].fside_gear = -3, flt[0].fnrml_gear = 9000, flt[0].L = 1, flt[0].M = -2;
    report_gear_totals();
    const std::string row(100, '=');
    EXPECT_EQ(read_all(f), row + "\n===RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS, AIRCRAFT AXIS SYSTEM" +
                               std::string(33, '=') + "\n" + row +
                               "\n   f_axil=     12.50 N, pos aft,      L=      1.00 N-m, pos right.\n"
                               "   f_side=     -3.00 N, pos right,    M=     -2.00 N-m, pos up.\n"
                               "   f_nrml=   9000.00 N, pos up,       N=      0.00 N-m, pos right.\n" +
                               row + "\n\n");
    std::fclose(f);
}

TEST_F(BuildUp, EfficiencyTableRowsAndEnds)
{
    struct Row {
        float ar, tw, sw;
        float v[8];
    } rows[] = {
        {1, 0, -40, {0.941f, 0.973f, 0.979f, 0.981f, 0.982f, 0.983f, 0.983f, 0.984f}},
        {1, 0, 70, {0.982f, 0.986f, 0.985f, 0.983f, 0.982f, 0.980f, 0.977f, 0.969f}},
        {5, 0, 0, {0.911f, 0.968f, 0.984f, 0.991f, 0.994f, 0.994f, 0.993f, 0.986f}},
        {10, 2, 25, {0.877f, 0.957f, 0.985f, 0.995f, 0.997f, 0.993f, 0.979f, 0.950f}},
        {10, 5, 25, {0.820f, 0.902f, 0.943f, 0.968f, 0.983f, 0.992f, 1.000f, 0.996f}},
        {60, 0, 0, {0.766f, 0.878f, 0.935f, 0.954f, 0.951f, 0.934f, 0.882f, 0.801f}},
        {60, 5, -40, {0.505f, 0.582f, 0.650f, 0.710f, 0.762f, 0.804f, 0.866f, 0.909f}},
    };
    const float taper[8] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.7f, 1.0f};
    for (const Row &r : rows)
        for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(e_search(r.ar, r.tw, r.sw, taper[k]), r.v[k]) << r.ar << " " << r.sw;
    // Outside the breakpoints the nearest end holds.
    EXPECT_FLOAT_EQ(e_search(0.5f, 0, -40, 0), 0.941f);
    EXPECT_FLOAT_EQ(e_search(100, 5, -40, 0), 0.505f);
    EXPECT_FLOAT_EQ(e_search(5, 0, 0, 1.5f), 0.986f);
    EXPECT_FLOAT_EQ(e_search(1, 0, -60, 0.1f), 0.973f);
    EXPECT_FLOAT_EQ(e_search(60, 9, -40, 0), e_search(60, 5, -40, 0));
    // Between breakpoints: linear.
    EXPECT_NEAR(e_search(7.5f, 0, 0, 0.4f), 0.5f * (e_search(5, 0, 0, 0.4f) + e_search(10, 0, 0, 0.4f)), 1e-6f);
    // Every value of the table is a plausible efficiency, rising from taper 0 to 0.1.
    const float ar[5] = {1, 5, 10, 25, 60}, tw[3] = {0, 2, 5}, sw[6] = {-40, -25, 0, 25, 40, 70};
    for (float a : ar)
        for (float t : tw)
            for (float s : sw) {
                EXPECT_LT(e_search(a, t, s, 0), e_search(a, t, s, 0.1f)) << a << " " << t << " " << s;
                for (float r : taper) {
                    const float e = e_search(a, t, s, r);
                    EXPECT_TRUE(e >= 0.505f && e <= 1.0f) << a << " " << t << " " << s << " " << r;
                }
            }
}

TEST_F(BuildUp, FiniteWingFactors)
{
    float q, cl, al;
    lift_slope_factors(0.1f * 180.0f / 3.14159265f, 0.9f, 8.0f, &q, &cl, &al);
    EXPECT_NEAR(q, 0.7979f, 1e-4f);
    EXPECT_NEAR(cl, 0.9293f, 1e-4f);
    EXPECT_NEAR(al, 0.8586f, 1e-4f);
    EXPECT_NEAR(al, 2 * cl - 1, 1e-5f);
    EXPECT_NEAR(moment_factor(30, 6), 0.5820f, 1e-4f);
    EXPECT_NEAR(biplane_efficiency(0.1f, 1.0f), 0.6054f, 1e-4f);
    EXPECT_NEAR(biplane_efficiency(0.25f, 1.0f), 0.7011f, 1e-4f);
    EXPECT_NEAR(biplane_efficiency(0.1f, 2.0f), biplane_efficiency(0.1f, 0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(biplane_efficiency(0.0f, 0.1f), 0.5f);
    // No aspect ratio or efficiency: defined factors, no NaN.
    lift_slope_factors(6.0f, 0.0f, 0.0f, &q, &cl, &al);
    EXPECT_TRUE(std::isfinite(q) && std::isfinite(cl) && std::isfinite(al));
}

// A swept wing of high aspect ratio holds its sections' lift past the normal flow's stall, its
// maximum going with the sweep's cosine instead of its square; a straight wing and a wing of low
// aspect ratio keep their sections' curve. The aspect ratio is along the swept span.
TEST_F(BuildUp, ASweptWingOfHighAspectRatioStallsLater)
{
    const auto along = [](float planform_ar, float sweep_deg) { return planform_ar / std::cos(sweep_deg * 3.14159265f / 180.0f); };
    const struct {
        const char *what;
        float ar, sweep, stretch;
    } cases[] = {
        {"straight wing", 8.0f, 0.0f, 1.0f},
        {"airliner's wing, 37.5 degrees", along(7.9f, 37.5f), 37.5f, 1.0f / std::cos(37.5f * 3.14159265f / 180.0f)},
        {"forward sweep as aft", along(7.9f, -37.5f), -37.5f, 1.0f / std::cos(37.5f * 3.14159265f / 180.0f)},
        {"delta of aspect ratio 2.3", along(2.27f, 35.2f), 35.2f, 1.0f},
        {"halfway through the fade", along(3.5f / std::cos(35.0f * 3.14159265f / 180.0f), 35.0f), 35.0f,
         1.0f + 0.5f * (1.0f / std::cos(35.0f * 3.14159265f / 180.0f) - 1.0f)},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(swept_stall_stretch(std::cos(c.sweep * 3.14159265f / 180.0f), c.ar), c.stretch, 1e-4f) << c.what;
    // Undefined sweeps and aspect ratios leave the curve alone.
    EXPECT_FLOAT_EQ(swept_stall_stretch(0.0f, 8.0f), 1.0f);
    EXPECT_FLOAT_EQ(swept_stall_stretch(std::nanf(""), 8.0f), 1.0f);
    EXPECT_FLOAT_EQ(swept_stall_stretch(0.8f, std::nanf("")), 1.0f);
}

TEST_F(BuildUp, TheSuctionAnalogysVortexConstantOfADelta)
{
    const float deg = 3.14159265f / 180.0f;
    // Slender deltas of aspect ratio 1 and 2 (leading edges at 76 and 63.4 degrees, potential
    // lift slopes about 1.5 and 2.5 a radian) carry about 3.2 and 3.3 times the square of the
    // sine of the angle of attack as vortex lift.
    EXPECT_NEAR(vortex_lift_constant(1.5f, 1.0f, std::atan(4.0f) / deg), 3.24f, 0.03f);
    EXPECT_NEAR(vortex_lift_constant(2.5f, 2.0f, std::atan(2.0f) / deg), 3.37f, 0.03f);
    // No lift slope, no span or an edge along the flow: none, and never below none.
    for (float kp : {0.0f, -1.0f, std::nanf("")}) EXPECT_EQ(vortex_lift_constant(kp, 2.0f, 60.0f), 0.0f) << kp;
    EXPECT_EQ(vortex_lift_constant(2.0f, 0.0f, 60.0f), 0.0f);
    EXPECT_EQ(vortex_lift_constant(2.0f, 2.0f, 90.0f), 0.0f);
    EXPECT_EQ(vortex_lift_constant(9.0f, 1.0f, 60.0f), 0.0f);
}

TEST_F(BuildUp, DownwashStrength)
{
    EXPECT_NEAR(downwash_strength(0.5f, 6, 0.6f, 0, false), 7.1f, 1e-5f);
    EXPECT_NEAR(downwash_strength(0.5f, 6, 0.6f, 0, true), 3.55f, 1e-5f);
    EXPECT_NEAR(downwash_strength(1.0f, 12, 1.6f, 0.6f, false), -1.1f - 2 + 4.1f - 3.2f, 1e-5f);
}

// Units and the move to the centre of gravity.
TEST_F(BuildUp, UnitsAnglesAndReferencePoint)
{
    pln_struct &a = pln[3];
    a.sweep1[9] = 350, a.sweep1[10] = -190, a.sweep1[11] = 180, a.dihed1[12] = -180;
    a.engn_type[0] = ENGN_TYPE_TURBOPROP_FREE, a.SFC[0] = 0.5f;
    a.engn_type[1] = ENGN_TYPE_JET_LOW_BYPASS, a.SFC[1] = 0.8f;
    a.engn_type[2] = ENGN_TYPES, a.SFC[2] = 3.6f;  // a code past the list
    a.RSC_redline_ENGN = 300.0f / con.rpmtorsc;
    a.prop_gear_rat[0] = 0.5f;
    a.power_max = 200;
    a.cgZ = 2.0f / con.fttomtrs;
    a.Zarm[50] = 5.0f / con.fttomtrs;
    a.cgZ_aft = 3.0f / con.fttomtrs;
    a.m_empty = 1000;
    acf_to_si(3);
    EXPECT_FLOAT_EQ(a.sweep1[9], -10);
    EXPECT_FLOAT_EQ(a.sweep1[10], 170);
    EXPECT_EQ(std::fabs(a.sweep1[11]), 180);
    EXPECT_EQ(std::fabs(a.dihed1[12]), 180);
    EXPECT_NEAR(a.SFC[0], 0.5f * con.lbstokgs * con.watttohp / 3600, 1e-12f);
    EXPECT_NEAR(a.SFC[1], 0.8f / con.g / 3600, 1e-9f);
    EXPECT_NEAR(a.SFC[2], 0.001f, 1e-9f);
    EXPECT_NEAR(a.RSC_redline_PROP, 600, 1e-2f);
    EXPECT_NEAR(a.trq_max_eng, 200 * con.hptowatt / 300, 1e-2f);
    EXPECT_NEAR(a.Zarm[50], 3, 1e-5f);
    EXPECT_NEAR(a.cgZ_aft, 1, 1e-5f);
    EXPECT_EQ(a.cgZ, 0);
    EXPECT_NEAR(a.m_empty, 1000 * con.lbstokgs, 1e-3f);
    // A glider's zero gear ratio and redline give finite speeds and torque.
    std::memset(&a, 0, sizeof a);
    a.power_max = 10;
    acf_to_si(3);
    EXPECT_TRUE(std::isfinite(a.trq_max_eng) && std::isfinite(a.RSC_redline_PROP));
}

TEST_F(BuildUp, GearSteeringAndHybrid)
{
    struct Case {
        int taildragger;
        float z[3];
        int type[3];
        int steers[3];
        int hybrid;
    } cases[] = {
        {0, {-1, 0.5f, 0.5f}, {2, 2, 2}, {1, 0, 0}, 0},
        {1, {-0.5f, -0.5f, 4}, {2, 2, 2}, {0, 0, 1}, 0},
        {0, {-1, 0.5f, 0.5f}, {1, 1, 1}, {0, 0, 0}, 0},
        {0, {-1, 0.5f, 0.5f}, {1, 2, 2}, {0, 0, 0}, 1},
    };
    for (const Case &c : cases) {
        pln_struct &a = pln[3];
        std::memset(&a, 0, sizeof a);
        a.is_taildragger = c.taildragger;
        for (int g = 0; g < 3; ++g) {
            a.part_eq[67 + g] = 1;
            a.gear_type[67 + g] = c.type[g];
            a.Zarm[67 + g] = c.z[g] / con.fttomtrs;
            a.gear_radius[67 + g] = 1.0f / con.fttomtrs;
            a.gear_swidth[67 + g] = 0.5f / con.fttomtrs;
            a.gear_lonE[67 + g] = 0;
        }
        acf_to_si(3);
        for (int g = 0; g < 3; ++g) EXPECT_EQ(a.gear_steers[67 + g], c.steers[g]) << g;
        EXPECT_EQ(a.is_hybrid_gear, c.hybrid);
        EXPECT_NEAR(a.tire_s_contact, 3 * std::sin(4 * con.degtorad) * 0.5f, 1e-5f);
    }
}

TEST_F(BuildUp, PropellerRingsAndInertia)
{
    pln_struct &a = pln[3];
    a.num_engines = a.num_thrustpoints = 2;
    a.engn_type[0] = a.engn_type[1] = ENGN_TYPE_PISTON_CARB;
    for (int t = 0; t < 2; ++t) {
        a.els[t] = 2, a.element_len[t] = 1.0f, a.semilen_SEG[t] = 2, a.Croot[t] = a.Ctip[t] = 0.2f;
        a.afl[t].t_rat[0] = a.afl[t].t_rat[1] = 0.1f;
        a.num_blades[t] = 2;
    }
    a.rotor_mi_rat = 1;
    a.prop_type[0] = 0, a.prop_type[1] = 3;
    a.tip_weight = 5;
    prop_discs(3);
    EXPECT_NEAR(a.ringarea[0][0], 3.14159265f, 1e-4f);
    EXPECT_NEAR(a.ringarea[0][1], 3 * 3.14159265f, 1e-4f);
    EXPECT_NEAR(a.discarea[0], 4 * 3.14159265f, 1e-4f);
    const float mass = 2 * 0.2f * 0.5f * (0.02f + 0.02f) * 0.67f * 2 * 2700;
    EXPECT_NEAR(a.prop_mass[0], mass, 1e-3f);
    EXPECT_NEAR(a.mi_prop_rpm[0], std::pow(0.7071f * 2, 2.0f) * mass, 1e-3f);
    EXPECT_NEAR(a.mi_prop_rpm[1] - a.mi_prop_rpm[0], std::pow(0.85f * 2, 2.0f) * 5 * 2, 1e-3f);
    EXPECT_EQ(a.has_collective, 1);
    EXPECT_EQ(a.collective_en, 1);
    EXPECT_LT(std::fabs(a.max_boost_pas), 0.001f * 101325);  // sea level: next to no boost
    a.crit_alt = 500000;
    prop_discs(3);
    EXPECT_FLOAT_EQ(a.max_boost_pas, 101325);
}

// A box of width 2, height 1 and length 4 from rectangular half-sections.
TEST_F(BuildUp, BoxBody)
{
    pln_struct &a = pln[3];
    const int b = 50;
    a.part_eq[b] = 1;
    for (int k = 0; k < 12; ++k) {
        const float z = 4.0f * k / 11.0f;
        // Half section: top centre, top corner, down the side, bottom corner, bottom centre.
        const float hx[9] = {0, 1, 1, 1, 1, 1, 1, 1, 0};
        const float hy[9] = {0.5f, 0.5f, 0.375f, 0.25f, 0.125f, 0, -0.125f, -0.5f, -0.5f};
        for (int m = 0; m < 9; ++m) a.body_X[b][k][m] = hx[m], a.body_Y[b][k][m] = hy[m], a.body_Z[b][k][m] = z;
    }
    float front = 0, side = 0, top = 0, xc, yc, zc, sum = 0, jp = 0, jy = 0, jr = 0;
    body_areas(3, b, 0, 1.0f, 2.0f, 3.0f, &front, &side, &top, &xc, &yc, &zc, &sum, &jp, &jy, &jr);
    EXPECT_NEAR(front, 2, 1e-5f);
    EXPECT_NEAR(side, 4, 1e-4f);
    EXPECT_NEAR(top, 8, 1e-4f);
    EXPECT_EQ(xc, 1.0f);
    EXPECT_NEAR(yc, 2.0f, 1e-4f);
    EXPECT_NEAR(zc, 5.0f, 1e-4f);
    // Twice the outline's half surface: the sides, top and bottom of the box, no ends.
    EXPECT_NEAR(sum, 2 * (4 * 1 + 4 * 1 + 4 * 1), 1e-3f);
    // Twice in the same sums: twice the surface.
    body_areas(3, b, 0, 1.0f, 2.0f, 3.0f, &front, &side, &top, &xc, &yc, &zc, &sum, &jp, &jy, &jr);
    EXPECT_NEAR(sum, 48, 1e-3f);
}

TEST_F(BuildUp, AFlatBodyIsToldNotFatal)
{
    std::FILE *f = std::tmpfile();
    vantrel_out = f;
    std::memset(&pln[0], 0, sizeof pln[0]);
    float front = 0, side = 0, top = 0, xc, yc, zc, sum = 0, jp = 0, jy = 0, jr = 0;
    body_areas(0, 44, 0, 0.5f, 1.5f, 2.5f, &front, &side, &top, &xc, &yc, &zc, &sum, &jp, &jy, &jr);
    EXPECT_EQ(front, 0.0f);
    EXPECT_EQ(yc, 1.5f);
    EXPECT_EQ(zc, 2.5f);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].lines[0], "I have found a body with no frontal area!");
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    EXPECT_NE(read_all(f).find("The lateral      centroid of the"), std::string::npos);
    std::fclose(f);
    // Weapons and traffic slots are not told.
    body_areas(3, 44, 0, 0, 0, 0, &front, &side, &top, &xc, &yc, &zc, &sum, &jp, &jy, &jr);
    body_areas(0, 4, 1, 0, 0, 0, &front, &side, &top, &xc, &yc, &zc, &sum, &jp, &jy, &jr);
    EXPECT_EQ(alerts.seen.size(), 1u);
}

TEST_F(BuildUp, EngineMassesStallSpeedAndStartingLoads)
{
    pln_struct &a = pln[3];
    a.num_engines = 3;
    a.engn_type[0] = ENGN_TYPE_PISTON_CARB, a.engn_type[1] = ENGN_TYPE_PISTON_INJECTED;
    a.engn_type[2] = ENGN_TYPE_ELECTRIC;
    a.power_max = 200 * con.hptowatt, a.mp_max = 29.92f;
    a.m_empty = 100000, a.m_max = 1000;
    acf_masses(3);
    EXPECT_NEAR(a.engn_mass[0] / con.lbstokgs, 350, 0.05f);
    a.mp_max = 40;
    acf_masses(3);
    EXPECT_NEAR(a.engn_mass[0] / con.lbstokgs, 350 * std::pow(29.92f / 40, 1.5f), 0.05f);
    // An electric motor with no manifold pressure weighs as normally aspirated.
    a.mp_max = 0;
    acf_masses(3);
    EXPECT_NEAR(a.engn_mass[2] / con.lbstokgs, 350, 0.05f);
    for (float v : {a.Jxx_unitmass, a.Jyy_unitmass, a.Jzz_unitmass, a.est_Vs_msc}) EXPECT_TRUE(std::isfinite(v));

    // Stall speed caps.
    a.m_max = 1e6f;
    acf_masses(3);
    EXPECT_NEAR(a.est_Vs_msc, 250 * con.ktstomsc, 1e-3f);
    a.m_displaced = 6e5f;
    acf_masses(3);
    EXPECT_NEAR(a.est_Vs_msc, 40 * con.ktstomsc, 1e-3f);
    a.has_collective = 1;
    acf_masses(3);
    EXPECT_NEAR(a.est_Vs_msc, 50 * con.ktstomsc, 1e-3f);

    // Fuel shares, jettison and payload.
    std::memset(&a, 0, sizeof a);
    a.m_fuel_tot = 400, a.num_tanks = 2, a.tank_rat[0] = a.tank_rat[1] = 0.5f;
    a.m_max = 2000, a.m_empty = 1000, a.m_jettison = 100;
    start_loads(3);
    EXPECT_FLOAT_EQ(flt[3].m_fuel[0], 100);
    EXPECT_FLOAT_EQ(flt[3].m_fuel[1], 100);
    EXPECT_FLOAT_EQ(flt[3].m_jettison, 50);
    EXPECT_FLOAT_EQ(flt[3].m_fixed, 0.5f * (2000 - 400 - 100 - 1000));
    a.num_tanks = 1, a.tank_rat[0] = 0.3f, a.jett_is_slung = 1, a.m_empty = 3000;
    start_loads(3);
    EXPECT_FLOAT_EQ(flt[3].m_fuel[0], 120);
    EXPECT_FLOAT_EQ(flt[3].m_fuel[1], 0);
    EXPECT_FLOAT_EQ(flt[3].m_jettison, 0);
    EXPECT_FLOAT_EQ(flt[3].m_fixed, 0);
}

}  // namespace

namespace {

// A wing's elements fly at their own incidences, so the spread of lift its washout gives them
// carries the washout's induced drag; the planform's efficiency, and the lift slope taken from
// it, stay the untwisted wing's (the twisted rows of the efficiency table counted it twice).
TEST_F(BuildUp, AWashedOutWingKeepsItsPlanformsEfficiency)
{
    struct built {
        float e, cl_D_cl0, al_D_al0;
    };
    const auto lay_out = [](float root_chord, float tip_chord, float washout) {
        pln_struct &a = pln[3];
        std::memset(&a, 0, sizeof a);
        a.part_eq[10] = 1, a.lat_sign[10] = 1;
        a.els[10] = 8, a.semilen_SEG[10] = 8.5f, a.Croot[10] = root_chord, a.Ctip[10] = tip_chord;
        for (int rt = 0; rt < 2; ++rt)
            for (int re = 0; re < 2; ++re) a.afl[10].clM[rt][re] = 0.105f, a.afl[10].almax[rt][re] = 15.0f;
        for (int e = 0; e < 8; ++e) a.incidence[10][e] = 2.0f - washout * static_cast<float>(e) / 7.0f;
        wing_layout(3);
        return built{a.e[10], a.cl_D_cl0[10], a.al_D_al0[10]};
    };
    const struct {
        const char *what;
        float root, tip;
    } wings[] = {{"glider's tapered wing", 1.45f, 0.66f}, {"straight wing", 1.0f, 1.0f}, {"pointed wing", 2.0f, 0.3f}};
    for (const auto &w : wings) {
        const built plain = lay_out(w.root, w.tip, 0.0f);
        EXPECT_GT(plain.e, 0.9f) << w.what;
        for (float washout : {1.0f, 3.0f, 5.0f}) {
            const built twisted = lay_out(w.root, w.tip, washout);
            EXPECT_FLOAT_EQ(twisted.e, plain.e) << w.what << ", washout " << washout;
            EXPECT_FLOAT_EQ(twisted.cl_D_cl0, plain.cl_D_cl0) << w.what << ", washout " << washout;
            EXPECT_FLOAT_EQ(twisted.al_D_al0, plain.al_D_al0) << w.what << ", washout " << washout;
        }
    }
}

// Parts with no elements, no chord or no span, and an aircraft with no mass: defined values.
TEST_F(BuildUp, DegeneratePartsGiveDefinedValues)
{
    pln_struct &a = pln[3];
    for (int part : {8, 9, 16}) a.part_eq[part] = 1;
    a.els[9] = 2, a.semilen_SEG[9] = 0.0f;  // no span
    a.els[16] = 2, a.semilen_SEG[16] = 3.0f, a.Croot[16] = a.Ctip[16] = 1.0f, a.Zarm[16] = 5.0f;
    a.lat_sign[8] = a.lat_sign[9] = a.lat_sign[16] = 1;
    wing_layout(3);
    acf_masses(3);
    acf_downwash(3);
    start_loads(3);
    for (int part : {8, 9, 16}) {
        for (float v : {a.element_len[part], a.AR[part], a.TR[part], a.e[part], a.al_D_al0[part], a.cl_D_cl0[part],
                        a.cm_D_cm0[part], a.alpha_max[part], a.delta_fac[part], a.semilen_JND[part]})
            EXPECT_TRUE(std::isfinite(v)) << part;
        EXPECT_GE(a.AR[part], 0.5f) << part;
    }
    for (float v : {a.Jxx_unitmass, a.Jyy_unitmass, a.Jzz_unitmass, a.est_Vs_msc}) EXPECT_TRUE(std::isfinite(v));
    // A washer of no joined span makes no downwash.
    std::memset(a.in_downwash, 0, sizeof a.in_downwash);
    a.semilen_JND[9] = 0.0f;
    a.in_downwash[16][9][0] = 1;
    a.spec_wash[9] = 5.0f;
    vantrel_out = nullptr;
    std::memcpy(&pln[0], &a, sizeof a);
    acf_downwash(0);
    EXPECT_EQ(pln[0].spec_wash[9], 0.0f);
}

}  // namespace

namespace {

TEST_F(BuildUp, StabilityBlockWithBothTests)
{
    std::FILE *f = std::tmpfile();
    vantrel_out = f;
    std::memset(&flt[0], 0, sizeof flt[0]);
    flt[0].M = -1500, flt[0].N = 750, flt[0].Qstatic = 1000, flt[0].V_ind_kts = 100, flt[0].cgz_ref_to_default = 0.25f;
    report_stability(1, 1, 15, 1.5f);
    const std::string s = read_all(f);
    std::fclose(f);
    EXPECT_NE(s.find("OK I have offset the pitch by exactly 1 degree up (at  100.00 KIAS, CG=   0.25 m from ref, "
                     "pos aft) to find the stability derivative!\n"),
              std::string::npos);
    EXPECT_NE(s.find("OK I have offset the heading by exactly 1 degree up (at  100.00 KIAS"), std::string::npos);
    // The M line shows the pitching moment; the coefficient is the heading test's, of N.
    EXPECT_NE(s.find("   M   =  -1500.00 N*m."), std::string::npos);
    EXPECT_NE(s.find("so Cm  =   0.03333          (coefficient"), std::string::npos);
    EXPECT_NE(s.find("our stability derivative is    0.03333/degree! (or    1.90986/radian).\n"), std::string::npos);
    // No dynamic pressure: a coefficient of 0, not inf.
    f = std::tmpfile();
    vantrel_out = f;
    report_stability(1, 0, 15, 1.5f);
    EXPECT_NE(read_all(f).find("so Cm  =  -0.06667          (coefficient"), std::string::npos);
    std::fclose(f);
    f = std::tmpfile();
    vantrel_out = f;
    flt[0].Qstatic = 0;
    report_stability(1, 0, 15, 1.5f);
    EXPECT_NE(read_all(f).find("so Cm  =   0.00000"), std::string::npos);
    std::fclose(f);
}

}  // namespace
