// Whole flights of the shipped glider without a window: fall in vacuum, trimmed glide, a
// coordinated turn, energy without drag, the stability test, repeatability and the dump of
// one sub-step against its golden copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "ELEMENTS.H"
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "flat_terrain.H"
#include "io_temp_dir.H"
#include "shipped_install.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

namespace {

class HeadlessFlight : public ::testing::Test {
protected:
    alert_recorder alerts;
    region_kept region;

    void SetUp() override
    {
        use_shipped_install();
        level_dry_ground();  // the flights are over level ground at sea level, whatever region was loaded
        sim_setupforlang(0);
        C_plus_C(app_path, "Aircraft:Gliders:Glider:Glider.acf", pln[0].path);
        ASSERT_EQ(load_plane(0), 1);
        ASSERT_GT(pln[0].est_Vs_msc, 5.0f);
    }
    void TearDown() override
    {
        if (vantrel_out) std::fclose(vantrel_out);
        vantrel_out = nullptr;
        prg.cycout = 0;
    }
    // Whether the wings make lift yet: the glides need the wing elements.
    static bool wings_lift()
    {
        headless_start(1000.0f, 0.0f, 1.3f * pln[0].est_Vs_msc, 1);
        flt[0].the = 5.0f;
        euler_to_quat(flt[0].the, flt[0].psi, flt[0].phi, flt[0].q);
        plane_flow_values(0);
        const float prd = clk.prd;
        clk.prd = 0;
        plane_forces();
        clk.prd = prd;
        return flt[0].fnrml_aero != 0.0f;
    }
    static void frames(float seconds)
    {
        const int n = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i) headless_frame(1.0f / 60.0f);
    }
    static float energy()
    {
        const flt_struct &f = flt[0];
        return 0.5f * (f.vx * f.vx + f.vy * f.vy + f.vz * f.vz) + con.lcl_g * f.y;
    }
    // Cm of the pitch stability test from the present state, one degree nose up.
    static float pitch_cm()
    {
        plane_forces_reset();
        vantrel_out = std::tmpfile();
        msc.stab_ptch_test = 2;
        frames(0.1f);
        const std::string s = read_stream(vantrel_out);
        std::fclose(vantrel_out);
        vantrel_out = nullptr;
        const size_t at = s.find("so Cm  =");
        return at == std::string::npos ? NAN : std::stof(s.substr(at + 8, 10));
    }
};

TEST_F(HeadlessFlight, FallsFreelyInVacuumWithTheAttitudeKept)
{
    headless_start(121000.0f, 30.0f, 0.0f, 1);
    flt[0].vx = flt[0].vz = flt[0].vy = 0.0f;
    const float the = flt[0].the, psi = flt[0].psi, phi = flt[0].phi;
    double vy = 0.0;
    for (int i = 0; i < 600; ++i) {
        headless_frame(1.0f / 60.0f);
        ASSERT_EQ(con.lcl_r_met, 0.0f);
        vy -= static_cast<double>(con.lcl_g) / 60.0;
    }
    EXPECT_NEAR(flt[0].vy, vy, 1e-5 * std::fabs(vy));
    EXPECT_NEAR(flt[0].vy, -con.lcl_g * 10.0f, 0.01f);
    EXPECT_EQ(flt[0].vx, 0.0f);
    EXPECT_EQ(flt[0].vz, 0.0f);
    EXPECT_NEAR(flt[0].the, the, 1e-4f);
    EXPECT_NEAR(flt[0].psi, psi, 1e-4f);
    EXPECT_NEAR(flt[0].phi, phi, 1e-4f);
}

TEST_F(HeadlessFlight, TrimmedGlideFollowsItsLiftOverDrag)
{
    if (!wings_lift()) GTEST_SKIP() << "the wing elements add no force yet";
    headless_run run;
    run.seconds = 120.0f;
    std::string csv;
    ASSERT_EQ(headless_fly(run, &csv), 0);
    const flt_struct &f = flt[0];
    ASSERT_GT(f.y_agl, 0.0f) << "1000 m was not enough for 120 s";
    const float ld = f.fnrml_aero / f.faxil_aero;
    EXPECT_GT(ld, 5.0f);
    EXPECT_NEAR(f.vpath, -std::atan(1.0f / ld) * con.radtodeg, 0.01f * std::fabs(f.vpath));

    // The same ratio from the drag polar: CL / (CD0 + CL^2 / (pi e AR)), e and AR those of
    // the wing, CD0 the airfoil tables' drag at each element's angle plus the bodies' and
    // gear's drag, all over the wing's area at the flight's dynamic pressure.
    const pln_struct &a = pln[0];
    float S = 0, profile = 0, wing_drag = 0;
    for (int part = 8; part <= 43; ++part) {
        if (!a.part_eq[part]) continue;
        wing_drag += f.axil_force[part];
        for (int i = 0; i < a.els[part]; ++i) {
            if (part == 8 || part == 9) S += a.s[part][i];
            float cd = 0;
            for (int rt = 0; rt < 2; ++rt)
                for (int re = 0; re < 2; ++re) {
                    float cl_t, cd_t, cm_t;
                    elem_table_coefs(f.alpha_el[part][i][0], &cl_t, &cd_t, &cm_t, part, rt, re, i, 0);
                    cd += 0.25f * cd_t;
                }
            const float v = f.v_el[part][i][0];
            profile += cd * 0.5f * con.lcl_r_met * v * v * a.s[part][i];
        }
    }
    ASSERT_GT(S, 0.0f);
    const float q = f.Qstatic;
    const float CL = f.fnrml_aero / (q * S);
    const float CD0 = (profile + (f.faxil_aero - wing_drag)) / (q * S);
    const float polar = CL / (CD0 + CL * CL / (con.pi * a.e[9] * a.AR[9]));
    EXPECT_NEAR(ld, polar, 0.15f * polar) << "CL " << CL << " CD0 " << CD0 << " e " << a.e[9] << " AR " << a.AR[9];
    // No lateral divergence: the wings stay within a degree or two of level, the heading
    // within a few degrees, without slip.
    EXPECT_LT(std::fabs(f.phi), 2.0f);
    EXPECT_LT(std::fabs(f.beta), 0.5f);
    EXPECT_LT(std::fabs(fltwrap(f.psi, -180.0f, 180.0f)), 10.0f);
    EXPECT_NEAR(f.V_ind_kts * con.ktstomsc, 1.3f * pln[0].est_Vs_msc, 0.1f * pln[0].est_Vs_msc);
}

TEST_F(HeadlessFlight, CoordinatedBankTurnsAtGTanPhiOverV)
{
    if (!wings_lift()) GTEST_SKIP() << "the wing elements add no force yet";
    headless_run run;
    run.seconds = 40.0f;
    run.ias_factor = 1.5f;
    run.events = {{0, HL_BANK, 30}, {0, HL_SLIP, 0}, {0, HL_SPEED, 1.5f * pln[0].est_Vs_msc}};
    ASSERT_EQ(headless_fly(run, nullptr), 0);
    // Over the next 5 s: the mean turn rate against g tan(phi) / V of the mean bank and speed.
    float psi = flt[0].psi, turned = 0, phi = 0, V = 0;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        headless_frame(1.0f / 60.0f);
        turned += fltwrap(flt[0].psi - psi, -180.0f, 180.0f), psi = flt[0].psi;
        phi += flt[0].phi / n, V += std::hypot(flt[0].vx, flt[0].vz) / n;
    }
    const float rate = turned / 5.0f * con.degtorad;
    EXPECT_NEAR(phi, 30.0f, 1.5f);
    EXPECT_LT(std::fabs(flt[0].beta), 1.0f);
    EXPECT_NEAR(rate, con.g * std::tan(phi * con.degtorad) / V, 0.05f * std::fabs(rate));
}

TEST_F(HeadlessFlight, WithoutDragTheEnergyStays)
{
    if (!wings_lift()) GTEST_SKIP() << "the wing elements add no force yet";
    pln_struct &a = pln[0];
    for (auto &foil : a.afl)
        for (auto &rt : foil.cd)
            for (auto &re : rt)
                for (float &v : re) v = 0.0f;
    for (auto &foil : a.afl)
        for (auto &rt : foil.cm)
            for (auto &re : rt)
                for (float &v : re) v = 0.0f;
    for (int part = 44; part < 73; ++part) a.part_eq[part] = 0;
    for (int part = 0; part < 73; ++part) a.e[part] = 1.0e9f, a.spec_wash[part] = 0.0f;
    headless_start(1000.0f, 0.0f, 1.3f * a.est_Vs_msc, 1);
    const float e0 = energy();
    frames(60.0f);
    EXPECT_NEAR(energy(), e0, 0.02f * std::fabs(e0));
}

TEST_F(HeadlessFlight, StabilityTestSignFollowsTheStaticMargin)
{
    if (!wings_lift()) GTEST_SKIP() << "the wing elements add no force yet";
    const float ias = 1.3f * pln[0].est_Vs_msc;
    headless_start(1000.0f, 0.0f, ias, 1);
    ASSERT_EQ(headless_trim(ias), 1);
    static flt_struct trimmed;
    std::memcpy(&trimmed, &flt[0], sizeof trimmed);
    EXPECT_LT(pitch_cm(), 0.0f);
    // Every wing and body moved forward by the tail's arm: the centre of gravity lies behind
    // the neutral point, and the same offset from the same state pitches further up.
    pln_struct &a = pln[0];
    float arm = 0;
    for (int part = 8; part < 28; ++part) arm = fltmax2(arm, std::fabs(a.Zarm[part]));
    for (int part = 8; part < 67; ++part) a.Zarm[part] -= arm, a.Z_body_aero[part] -= arm;
    std::memcpy(&flt[0], &trimmed, sizeof trimmed);
    EXPECT_GT(pitch_cm(), 0.0f);
}

TEST_F(HeadlessFlight, TwoRunsGiveTheSameTrace)
{
    if (!wings_lift()) GTEST_SKIP() << "the wing elements add no force yet";
    headless_run run;
    run.seconds = 20.0f;
    run.events = {{2, HL_PTCH, -0.2f}, {4, HL_ROLL, 0.3f}, {6, HL_BANK, -20}, {9, HL_FLAP, 0.5f}};
    atm.set_turb_inc[0] = 3.0f;
    std::string a, b;
    ASSERT_EQ(headless_fly(run, &a), 0);
    ASSERT_EQ(headless_fly(run, &b), 0);
    EXPECT_EQ(a.rfind(headless_csv_header, 0), 0u);
    EXPECT_GT(std::count(a.begin(), a.end(), '\n'), 1000);
    EXPECT_TRUE(a == b);
}

TEST_F(HeadlessFlight, SubStepDumpMatchesTheGoldenCopy)
{
    headless_start(1000.0f, 45.0f, 1.3f * pln[0].est_Vs_msc, 1);
    flt[0].the = 3.0f, flt[0].phi = 5.0f, flt[0].P = 2.0f, flt[0].Q = -1.0f, flt[0].R = 0.5f;
    flt[0].Prad = flt[0].P * con.degtorad, flt[0].Qrad = flt[0].Q * con.degtorad, flt[0].Rrad = flt[0].R * con.degtorad;
    euler_to_quat(flt[0].the, flt[0].psi, flt[0].phi, flt[0].q);
    plane_flow_values(0);
    clk.cntr = 1234;
    clk.prd = 0.025f;
    vantrel_out = std::tmpfile();
    rpt_reset();
    prg.cycout = 1;
    plane_forces();
    prg.cycout = 0;
    const std::string dump = read_stream(vantrel_out);
    // The report reads in any editor: printable text, tabs and line ends only.
    const auto odd = std::find_if(dump.begin(), dump.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return !(u == '\n' || u == '\t' || (u >= 32 && u < 127));
    });
    EXPECT_TRUE(odd == dump.end()) << "byte " << static_cast<int>(static_cast<unsigned char>(*odd)) << " at "
                                   << (odd - dump.begin());
    const std::string golden = std::string(KESTOVAR_SOURCE_DIR) + "/tests/simulator/flight_model/step/glider_substep.out";
    if (std::getenv("KESTOVAR_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << dump;
        GTEST_SKIP() << "golden copy rewritten";
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_TRUE(dump == want.str())
        << "The sub-step dump differs from " << golden
        << ". When the change is meant (a force source landed), run this test once with "
           "KESTOVAR_UPDATE_GOLDEN=1 and review the new copy.\n"
        << dump;
}

}  // namespace
