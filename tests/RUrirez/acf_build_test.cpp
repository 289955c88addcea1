// The shared aircraft builder: the default new aircraft, an aircraft built part by part on the
// build's airfoils that the simulator reads back with its checks fatal, and the editor's
// derived data (parts that exist, mirrors, gear balance, skids, propellers, gauge limits).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "ACF_BUILD.H"
#include "ACF_CHECK.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"
#include "high_wing_trainer.H"
#include "io_temp_dir.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

namespace {

struct AcfBuild : ::testing::Test {
    io_temp_dir tmp;
    alert_recorder alerts;

    void SetUp() override
    {
        VEZEZU_set_constants();
        C_to_C((tmp.dir().string() + "/").c_str(), app_path);
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils:").c_str(), afl_path);
        app_id = APP_HULLWRIGHT;
        clk.cntr = 0;
        clk.prd = 0.05f;
    }
    void TearDown() override { app_id = APP_VANTREL; }

    // A two-seat high-wing trainer in the file's units (feet, pounds, horsepower), settled on
    // its gear by as many editor frames as it needs.
    static void trainer(int p)
    {
        high_wing_trainer(p, "N172KV");
        pln_struct &a = pln[p];
        a.flap_detents = 3, a.flap_dn[1] = 10, a.flap_dn[2] = 20, a.flap_dn[3] = 30, a.flap_deftime = 5;

        acf_engine(p, 0, {ENGN_TYPE_PISTON_CARB, 0.0f, 0.8f, -1.2f, 3.1f, 5, 0.5f, 0.3f, 2, 1.0f,
                          "Clark-Y (good propeller).afl", 0.12f, 0.09f, 30.0f, 12.0f, 0.0f, 0.0f});
        a.power_max = 180, a.mp_max = 29.9f;
        a.RSC_idlespeed_ENGN = 600, a.RSC_mingreen_ENGN = 2100, a.RSC_maxgreen_ENGN = 2500, a.RSC_redline_ENGN = 2700;
        a.des_rpm_prp[0] = 2400, a.des_kts_prp[0] = 500, a.des_kts_acf[0] = 110;

        acf_gear(p, 67, {0.0f, -0.5f, 1.0f, 2.6f, 0.65f, 0.0f, 0.0f, 2, 1, 0.0f});
        acf_gear(p, 68, {-3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
        acf_gear(p, 69, {3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});

        a.cgY = 1.5f, a.cgZ = 7.0f, a.cgZ_fwd = 6.5f, a.cgZ_aft = 7.6f;
        a.m_empty = 1700, a.m_max = 2550, a.m_fuel_tot = 320, a.num_tanks = 2;
        a.tank_rat[0] = a.tank_rat[1] = 0.5f;
        a.Vso_kts = 48, a.Vs_kts = 53, a.Vfe_kts = 85, a.Vno_kts = 129, a.Vne_kts = 163, a.Vle_kts = 999;
        for (int i = 0; i < 2000; ++i) update_plane_specs(p), clk.cntr = 2;
    }
};

}  // namespace

TEST_F(AcfBuild, ANewAircraftHasTheEditorsStartingValues)
{
    std::set<std::string> tails;
    for (int n = 0; n < 20; ++n) {
        setup_base_acf();
        const std::string t = pln[0].tailnum;
        ASSERT_EQ(t.size(), 6u) << t;
        EXPECT_EQ(t[0], 'N');
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(t[i]))) << t;
        for (int i = 4; i <= 5; ++i) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(t[i]))) << t;
        tails.insert(t);
    }
    EXPECT_GT(tails.size(), 10u);  // every New draws a fresh one

    const pln_struct &a = pln[0];
    EXPECT_EQ(a.name[0], 0);
    EXPECT_EQ(a.num_engines, 1);
    EXPECT_FLOAT_EQ(a.HUD_delx, 240);
    EXPECT_FLOAT_EQ(a.max_mach_eff, 0.85f);
    EXPECT_FLOAT_EQ(a.ail2_vmax, 9999);
    EXPECT_FLOAT_EQ(a.cus_rnd_hi_ang[49], 360);
    EXPECT_EQ(a.part_eq[PART_FUSELAGE], 1);
    for (int leg : {67, 68, 69}) EXPECT_EQ(a.gear_type[leg], 2);
    EXPECT_EQ(a.gear_type[70], 0);
    EXPECT_EQ(a.els[0], 10);
    EXPECT_EQ(a.els[9], 6);
    EXPECT_EQ(a.els[17], 4);
    EXPECT_FLOAT_EQ(a.dihed1[18], 90);
    EXPECT_EQ(a.els[40], 1);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(a.ins_type[i], INS_EMPTY);
    EXPECT_STREQ(a.Tafl1[3], "Clark-Y (good propeller).afl");
    EXPECT_STREQ(a.Rafl0[9], "NACA 2412 (popular).afl");
    EXPECT_STREQ(a.Rafl0[16], "NACA 0009 (symmetrical).afl");
    EXPECT_STREQ(a.wpn[24].mis_afl[3], "NACA 0009 (symmetrical).afl");
    // Round bodies of radius 2: the fuselage's side point, its bottom, the ring closed at the top.
    EXPECT_NEAR(a.body_X[44][5][4], 2.0f, 1e-5f);
    EXPECT_NEAR(a.body_Y[44][5][8], -2.0f, 1e-5f);
    EXPECT_NEAR(a.body_Y[44][5][9], -2.0f, 1e-5f);
    EXPECT_NEAR(a.body_Y[44][5][17], 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(a.body_Z[44][7][0], 7.0f);
    EXPECT_FLOAT_EQ(a.gear_door_geo[9][2][2], 0.5f);
    EXPECT_FLOAT_EQ(flt[0].psi, 250);
    EXPECT_FLOAT_EQ(flt[0].z, -10);
}

TEST_F(AcfBuild, ABuiltAircraftSettlesOnItsGearAndTheSimulatorReadsItWithoutAProblem)
{
    trainer(0);
    const pln_struct &a = pln[0];
    // The wing pair: the edited right wing and its mirror image.
    EXPECT_EQ(a.part_eq[8], 1);
    EXPECT_FLOAT_EQ(a.Xarm[8], -a.Xarm[9]);
    EXPECT_EQ(a.flap[8][2], 1);
    EXPECT_EQ(a.ail1[8][3], 1);
    EXPECT_EQ(a.ail1[8][2], 0);
    EXPECT_EQ(a.part_eq[10], 0);
    // Standing on its wheels: every tyre touches the ground, the nose wheel steers.
    EXPECT_GT(a.h_eqlbm, 1.0f);
    EXPECT_EQ(a.is_taildragger, 0);
    for (int leg : {67, 68, 69}) EXPECT_GT(a.gearstatdef[leg], 0.0f) << leg;
    EXPECT_NEAR(a.the_eqlbm, 0.0f, 3.0f);
    // The airfoil tables came from the build's airfoils.
    EXPECT_NEAR(a.afl[9].t_rat[0], 0.12f, 1e-4f);
    EXPECT_NE(a.afl[17].t_rat[0], 0.0f);

    acf_load_foils(0);
    std::filesystem::create_directories(tmp.dir() / "Aircraft" / "Trainer");
    ASSERT_EQ(acf_save(0, (std::string(app_path) + "Aircraft:Trainer:Trainer.acf").c_str()), 1);
    EXPECT_STREQ(pln[0].name, "Trainer.acf");
    EXPECT_TRUE(alerts.seen.empty()) << alerts.seen[0].lines[0];

    app_id = APP_VANTREL;
    const pln_struct before = a;
    std::memset(&pln[1], 0, sizeof pln[1]);
    C_to_C(pln[0].path, pln[1].path);
    C_to_C(pln[0].name, pln[1].name);
    ASSERT_EQ(IO_acf(0, 1, 1), 1);
    EXPECT_TRUE(alerts.seen.empty()) << alerts.seen[0].lines[0];
    EXPECT_STREQ(pln[1].tailnum, "N172KV");
    EXPECT_FLOAT_EQ(pln[1].h_eqlbm, before.h_eqlbm);
    EXPECT_FLOAT_EQ(pln[1].semilen_SEG[8], 16.0f);
    EXPECT_GT(pln[1].afl[18].re_num[0][1], 0.0f);
}

TEST_F(AcfBuild, DerivedDataFollowTheEditorsRules)
{
    trainer(0);
    pln_struct &a = pln[0];
    // A wing of 0.05 half span is not there; of 0.06 it is, mirrored.
    a.semilen_SEG[11] = 0.05f, a.Croot[11] = 1, a.Xarm[11] = 2;
    update_plane_specs();
    EXPECT_EQ(a.part_eq[11], 0);
    a.semilen_SEG[11] = 0.06f;
    update_plane_specs();
    EXPECT_EQ(a.part_eq[11], 1);
    update_plane_specs();  // the mirror copied in the frame before exists in the next
    EXPECT_EQ(a.part_eq[11], 1);
    EXPECT_EQ(a.part_eq[10], 1);
    EXPECT_FLOAT_EQ(a.Xarm[10], -2);
    a.semilen_SEG[11] = 0;
    update_plane_specs();

    // A fixed-pitch propeller keeps no pitch range; its blades twist toward the hub.
    a.min_pitch[0] = 10, a.max_pitch[0] = 20;
    update_plane_specs();
    EXPECT_FLOAT_EQ(a.min_pitch[0], 0);
    EXPECT_FLOAT_EQ(a.max_pitch[0], 0);
    EXPECT_EQ(a.els[0], 10);
    EXPECT_GT(a.incidence[0][0], a.incidence[0][9]);
    // A red line below the green arc rises to its top.
    a.RSC_redline_ENGN = 2000;
    update_plane_specs();
    EXPECT_FLOAT_EQ(a.RSC_redline_ENGN, 2500);
    // The nacelle of a thrust point stands where the engine is.
    EXPECT_FLOAT_EQ(a.Zarm[53], a.Zarm[0]);

    // The same aircraft as a taildragger: mains ahead of the centre of gravity, a tail wheel.
    acf_gear(0, 67, {0.0f, 0.5f, 23.0f, 1.0f, 0.3f, 0.0f, 0.0f, 2, 1, 0.0f});
    acf_gear(0, 68, {-3.6f, -0.5f, 5.0f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
    acf_gear(0, 69, {3.6f, -0.5f, 5.0f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
    for (int i = 0; i < 2000; ++i) update_plane_specs();
    EXPECT_EQ(a.is_taildragger, 1);
    EXPECT_GT(a.the_eqlbm, 3.0f);

    // Four skid legs: bodies 61 and 62 become skids, the other gear bodies go, no compression.
    for (int leg = 67; leg <= 70; ++leg)
        acf_gear(0, leg, {leg % 2 ? 3.0f : -3.0f, -2.0f, leg < 69 ? 2.0f : 10.0f, 1.0f, 0.2f, 0.0f, 0.0f, 1, 0, 0.0f});
    a.part_eq[63] = 1;
    update_plane_specs();
    EXPECT_EQ(a.is_skid_gear, 1);
    EXPECT_EQ(a.part_eq[61], 1);
    EXPECT_EQ(a.part_eq[62], 1);
    EXPECT_EQ(a.part_eq[63], 0);
    for (int leg = 67; leg <= 70; ++leg) EXPECT_FLOAT_EQ(a.gearstatdef[leg], 0.0f);
    EXPECT_NEAR(a.body_Z[61][7][0], 1.2f * 8.0f, 1e-4f);
    EXPECT_NEAR(a.body_X[61][3][2], 0.2f * std::sin(6.2831853f * 2 / 9), 1e-5f);

    // A gear that stands taller than it is long is a tail-sitter.
    for (int leg = 67; leg <= 70; ++leg) a.gear_type[leg] = 0;
    acf_gear(0, 67, {0.0f, 0.0f, 0.0f, 1.0f, 0.3f, 0.0f, 0.0f, 2, 0, 0.0f});
    acf_gear(0, 68, {0.0f, 20.0f, 1.0f, 1.0f, 0.3f, 0.0f, 0.0f, 2, 0, 0.0f});
    update_plane_specs();
    EXPECT_FLOAT_EQ(a.the_eqlbm, 90.0f);
}

TEST_F(AcfBuild, CopyingAWingMirrorsItAndABodyCopiesItsShape)
{
    trainer(0);
    pln_struct &a = pln[0];
    copy_foil(0, 17, 13, 1);
    EXPECT_FLOAT_EQ(a.Xarm[13], -a.Xarm[17]);
    EXPECT_FLOAT_EQ(a.Ctip[13], a.Ctip[17]);
    EXPECT_EQ(a.elev[13][3], 1);
    EXPECT_STREQ(a.Rafl1[13], a.Rafl1[17]);
    copy_body(0, 44, 45);
    EXPECT_FLOAT_EQ(a.body_Y[45][6][3], a.body_Y[44][6][3]);
    EXPECT_FLOAT_EQ(a.body_r[45], a.body_r[44]);
}

// A built body's radius is its farthest point sideways or up and down, never its length: the
// editor's section views are scaled by it, and every point must stay within it.
TEST_F(AcfBuild, ABuiltBodysRadiusIsItsWidestPointNotItsLength)
{
    static const acf_station fuselage[12] = {
        {0.0f, 0.0f, 0.0f, 0.0f},  {2.0f, 1.0f, 1.2f, 0.2f},  {4.0f, 1.9f, 2.1f, 0.4f},  {7.0f, 2.0f, 2.4f, 0.5f},
        {10.0f, 1.8f, 2.2f, 0.7f}, {14.0f, 1.4f, 1.8f, 1.0f}, {18.0f, 1.0f, 1.3f, 1.3f}, {22.0f, 0.7f, 0.9f, 1.6f},
        {26.0f, 0.5f, 0.7f, 1.9f}, {30.0f, 0.3f, 0.5f, 2.2f}, {34.0f, 0.2f, 0.3f, 2.4f}, {38.0f, 0.0f, 0.0f, 2.6f}};
    const struct {
        const char *what;
        bool weapon;
        int index;
        float z0;    // where the body starts along its length
        float reach; // the farthest point: section 3's top at 0.5 + 2.4, or the tail cone's 2.6
    } cases[] = {
        {"fuselage", false, PART_FUSELAGE, 0.0f, 2.9f},
        {"nacelle ahead of the reference point", false, 53, -40.0f, 2.9f},
        {"weapon", true, 3, 0.0f, 2.9f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setup_base_acf(0);
        acf_station st[12];
        for (int s = 0; s < 12; ++s) st[s] = fuselage[s], st[s].z += c.z0;
        if (c.weapon) acf_weapon_shape(0, c.index, st);
        else acf_body(0, c.index, 0, 0, 0, st, 12);
        const pln_struct &a = pln[0];
        EXPECT_NEAR(a.body_r[c.index], c.reach, 1e-4f);
        for (int s = 0; s < 12; ++s)
            for (int j = 0; j < 18; ++j) {
                EXPECT_LE(std::fabs(a.body_X[c.index][s][j]), a.body_r[c.index]);
                EXPECT_LE(std::fabs(a.body_Y[c.index][s][j]), a.body_r[c.index]);
            }
    }
}
