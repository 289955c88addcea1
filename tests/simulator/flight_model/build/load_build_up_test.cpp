// Whole loads of aircraft made with the shared builder: a trainer, a glider, a jet and an
// aircraft with a flat body, each through load_plane into a plane slot; the user's cockpit
// that the simulator's load (load_aircraft) adds after the build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ACF_BUILD.H"
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_DEFLECT.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"
#include "HL_TYPES_SET.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "HL_CLOCK.H"
#include "HL_SCRATCH.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_load_build_up_test {

namespace {

unsigned char *scratch_for_tests()
{
    alignas(16) static unsigned char image[SCRATCH_BYTES];
    return image;
}

const char *const wing_foil = "NACA 2412 (popular).afl";
const char *const tail_foil = "NACA 0012 (rotors and tails).afl";

class LoadBuildUp : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;
    std::string app;

    void SetUp() override
    {
        VEZEZU_set_constants();
        app = tmp.dir().string() + "/";
        C_to_C(app.c_str(), app_path);
        C_plus_C(app_path, "Aircraft:", acf_path);
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils:").c_str(), afl_path);
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/").c_str(), bmp_path);
        if (!scratch_array) scratch_array = scratch_for_tests();
        clk.cntr = 0, clk.prd = 0.05f, wnd.yoff = 0, wnd.win_x = 10.7f, wnd.win_y = 3.2f;
        for (int p = 0; p < PLANE_SLOTS; p++) std::memset(&pln[p], 0, sizeof pln[p]), std::memset(&flt[p], 0, sizeof flt[p]);
        std::memset(&set, 0, sizeof set);
        sim_setupforlang(0);
        sound_asked_clear();
        fm_services = {};
        vantrel_out = nullptr;
        rpt_reset();
        // The default aircraft the installation ships stands in for an unreadable one.
        make(9, &LoadBuildUp::glider, "Aircraft:Heavy Metal:B747-400 United:United-Air.acf");
    }
    void TearDown() override
    {
        vantrel_out = nullptr;
        fm_services = {};
        app_id = APP_VANTREL;
    }

    // Builds aircraft `kind` in slot p in the file's units and saves it under `path` below the
    // installation; returns its full path.
    std::string make(int p, void (*kind)(int), const char *path)
    {
        app_id = APP_HULLWRIGHT;
        kind(p);
        for (int i = 0; i < 200; ++i) update_plane_specs(p), clk.cntr = 2;
        std::string rel = path;
        std::string dir = rel.substr(0, rel.rfind(':'));
        for (char &c : dir) c = c == ':' ? '/' : c;
        std::filesystem::create_directories(tmp.dir() / dir);
        const std::string full = app + rel;
        EXPECT_EQ(acf_save(p, full.c_str()), 1);
        app_id = APP_VANTREL;
        std::memset(&pln[p], 0, sizeof pln[p]);
        return full;
    }

    static void fuselage(int p, float width)
    {
        const float w = width;
        const acf_station body[12] = {{-1.0f, 0.0f, 0.0f, 0.5f},   {0.0f, 1.2f * w, 1.2f, 0.5f}, {2.0f, 1.6f * w, 1.8f, 0.8f},
                                      {4.0f, 1.8f * w, 2.3f, 1.2f}, {6.0f, 1.8f * w, 2.4f, 1.3f}, {8.0f, 1.7f * w, 2.2f, 1.3f},
                                      {10.0f, 1.4f * w, 1.8f, 1.4f}, {13.0f, 1.0f * w, 1.3f, 1.6f}, {16.0f, 0.7f * w, 0.9f, 1.8f},
                                      {19.0f, 0.5f * w, 0.7f, 2.0f}, {22.0f, 0.3f * w, 0.5f, 2.1f}, {25.0f, 0.0f, 0.0f, 2.2f}};
        acf_body(p, PART_FUSELAGE, 0, 0, 0, body, 12);
    }
    static void tail(int p)
    {
        acf_wing_pair(p, 17, {0.3f, 1.5f, 22.0f, 5.5f, 4.0f, 2.6f, 0.0f, 4.0f, 4, -2.0f, -2.0f, tail_foil, tail_foil, 0.12f, 0.12f});
        acf_surface(p, 17, ACF_ELEV, 0, 4);
        acf_wing(p, 18, {0.0f, 2.0f, 21.0f, 5.0f, 4.5f, 2.5f, 90.0f, 30.0f, 4, 0.0f, 0.0f, tail_foil, tail_foil, 0.12f, 0.12f});
        acf_surface(p, 18, ACF_RUDD, 0, 4);
    }
    static void gear(int p)
    {
        acf_gear(p, 67, {0.0f, -0.5f, 1.0f, 2.6f, 0.65f, 0.0f, 0.0f, 2, 1, 0.0f});
        acf_gear(p, 68, {-3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
        acf_gear(p, 69, {3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
    }
    static void masses(int p, float empty, float max)
    {
        pln_struct &a = pln[p];
        a.cgY = 1.5f, a.cgZ = 7.0f, a.cgZ_fwd = 6.5f, a.cgZ_aft = 7.6f;
        a.m_empty = empty, a.m_max = max, a.m_fuel_tot = 320, a.num_tanks = 2;
        a.tank_rat[0] = a.tank_rat[1] = 0.5f;
    }
    // A two-seat high-wing trainer with a flap, ailerons, slats and a piston engine.
    static void trainer(int p)
    {
        setup_base_acf(p);
        C_to_C("N172KV", pln[p].tailnum);
        fuselage(p, 1.0f);
        acf_wing_pair(p, 9, {2.0f, 3.4f, 6.5f, 16.0f, 5.3f, 3.7f, 1.7f, 0.0f, 6, 1.5f, -1.5f, wing_foil, wing_foil, 0.12f, 0.12f});
        acf_surface(p, 9, ACF_FLAP, 0, 3);
        acf_surface(p, 9, ACF_AIL1, 3, 6);
        acf_surface(p, 9, ACF_SLAT, 3, 6);
        pln[p].slat_inc = 5;
        tail(p);
        acf_engine(p, 0, {ENGN_TYPE_PISTON_CARB, 0.0f, 0.8f, -1.2f, 3.1f, 5, 0.5f, 0.3f, 2, 1.0f,
                          "Clark-Y (good propeller).afl", 0.12f, 0.09f, 30.0f, 12.0f, 0.0f, 0.0f});
        pln_struct &a = pln[p];
        a.power_max = 180, a.mp_max = 29.9f;
        a.RSC_idlespeed_ENGN = 600, a.RSC_mingreen_ENGN = 2100, a.RSC_maxgreen_ENGN = 2500, a.RSC_redline_ENGN = 2700;
        a.prop_gear_rat[0] = 1;
        gear(p);
        masses(p, 1700, 2550);
        a.size_x = 36, a.size_z = 27;
    }
    // A glider: no engine, long wings, no panel instruments.
    static void glider(int p)
    {
        setup_base_acf(p);
        fuselage(p, 0.6f);
        acf_wing_pair(p, 9, {1.0f, 2.0f, 6.0f, 25.0f, 3.0f, 1.2f, 2.0f, 0.0f, 8, 1.0f, -1.0f, wing_foil, wing_foil, 0.12f, 0.12f});
        tail(p);
        pln[p].num_engines = pln[p].num_thrustpoints = 0;
        gear(p);
        masses(p, 600, 1000);
    }
    // A jet: swept wings, one turbofan, no propeller.
    static void jet(int p)
    {
        setup_base_acf(p);
        fuselage(p, 1.0f);
        acf_wing_pair(p, 9, {2.0f, 1.0f, 9.0f, 14.0f, 9.0f, 3.0f, 3.0f, 30.0f, 5, 0.0f, -2.0f, wing_foil, wing_foil, 0.12f, 0.12f});
        tail(p);
        acf_engine(p, 0, {ENGN_TYPE_JET_LOW_BYPASS, 0.0f, 1.0f, 22.0f, 0.0f, 1, 0.0f, 0.0f, 0, 1.0f, nullptr, 0.12f,
                          0.12f, 0.0f, 0.0f, 0.0f, 0.0f});
        pln_struct &a = pln[p];
        a.thrust_max = 9000, a.prop_gear_rat[0] = 0, a.RSC_redline_ENGN = 0, a.SFC[0] = 0.8f;
        gear(p);
        masses(p, 12000, 20000);
    }
    // A body with no width anywhere: no frontal area.
    static void flat(int p)
    {
        trainer(p);
        fuselage(p, 0.0f);
    }

    void expect_finite(int p, const char *what)
    {
        const pln_struct &a = pln[p];
        auto check = [&](float v, const char *name, int i) {
            EXPECT_TRUE(std::isfinite(v)) << what << " " << name << "[" << i << "] = " << v;
        };
        for (int i = 0; i < 73; ++i) {
            for (float v : {a.element_len[i], a.alpha_max[i], a.semilen_JND[i], a.AR[i], a.TR[i], a.e[i], a.al_D_al0[i],
                            a.cl_D_cl0[i], a.cm_D_cm0[i], a.delta_fac[i], a.spec_wash[i], a.slat_effect[i],
                            a.X_body_aero[i], a.Y_body_aero[i], a.Z_body_aero[i], a.Yarm[i], a.Zarm[i]})
                check(v, "part value", i);
            for (int e = 0; e < 10; ++e) check(a.s[i][e], "s", i), check(a.mac[i][e], "mac", i);
        }
        for (int k = 0; k < 8; ++k) {
            for (float v : {a.engn_mass[k], a.mi_engn_rpm[k], a.discarea[k], a.prop_mass[k], a.mi_prop_rpm[k], a.SFC[k]})
                check(v, "engine value", k);
            for (int e = 0; e < 10; ++e) check(a.ringarea[k][e], "ringarea", k);
        }
        for (float v : {a.Jxx_unitmass, a.Jyy_unitmass, a.Jzz_unitmass, a.est_Vs_msc, a.trq_max_eng, a.RSC_redline_PROP,
                        a.RSC_idlespeed_PROP, a.max_boost_pas, a.tire_s_contact, flt[p].m_fixed, flt[p].m_jettison,
                        flt[p].m_fuel[0]})
            check(v, "aircraft value", 0);
    }

    static std::string read_all(std::FILE *f)
    {
        std::string s;
        std::rewind(f);
        for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
        return s;
    }
};

TEST_F(LoadBuildUp, GliderJetAndFlatBodyLoadWithFiniteValues)
{
    struct Kind {
        const char *name;
        void (*make)(int);
        const char *path;
    } kinds[] = {{"glider", glider, "Aircraft:Gliders:G1:G1.acf"},
                 {"jet", jet, "Aircraft:Heavy Metal:J1:J1.acf"},
                 {"flat", flat, "Aircraft:General Aviation:F1:F1.acf"},
                 {"trainer", trainer, "Aircraft:General Aviation:T1:T1.acf"}};
    for (const Kind &k : kinds) {
        const std::string path = make(2, k.make, k.path);
        for (int slot : {0, 4}) {
            C_to_C(path.c_str(), pln[slot].path);
            alerts.seen.clear();
            ASSERT_EQ(load_plane(slot), 1) << k.name;
            expect_finite(slot, k.name);
        }
        EXPECT_EQ(pln[4].is_ga, std::string(k.path).find("General Aviation") != std::string::npos) << k.name;
        EXPECT_EQ(pln[4].is_hm, std::string(k.path).find("Heavy Metal") != std::string::npos) << k.name;
    }
    // The flat body was told about in slot 0 only, as a notice.
    make(2, flat, "Aircraft:General Aviation:F1:F1.acf");
    for (int slot : {4, 0}) {
        alerts.seen.clear();
        C_to_C((app + "Aircraft:General Aviation:F1:F1.acf").c_str(), pln[slot].path);
        load_plane(slot);
        int told = 0;
        for (const auto &a : alerts.seen) told += a.lines[0] == "I have found a body with no frontal area!";
        EXPECT_EQ(told, slot == 0 ? 1 : 0);
    }
}

TEST_F(LoadBuildUp, SlotBookkeeping)
{
    const std::string path = make(2, trainer, "Aircraft:General Aviation:T1:T1.acf");
    set.draw_aircrafts = 2;
    C_to_C(path.c_str(), pln[5].path);
    for (int &f : flt[5].fail_stat) f = FAIL_MODE_FAILED;
    flt[5].over_g = flt[5].over_vne = 1;
    load_plane(5);
    EXPECT_EQ(set.draw_aircrafts, 6);
    for (int f : flt[5].fail_stat) ASSERT_EQ(f, FAIL_MODE_RANDOM);
    EXPECT_EQ(flt[5].over_g, 0);
    EXPECT_EQ(flt[5].over_vne, 0);
    EXPECT_STREQ(pln[5].name, "T1.acf");
    C_to_C(path.c_str(), pln[0].path);
    load_plane(0);
    EXPECT_EQ(set.draw_aircrafts, 6);

    // A traffic slot writes nothing to the report; slot 0 writes its build-up.
    std::FILE *f = std::tmpfile();
    vantrel_out = f;
    C_to_C(path.c_str(), pln[3].path);
    load_plane(3);
    EXPECT_EQ(std::ftell(f), 0L);
    C_to_C(path.c_str(), pln[0].path);
    load_plane(0);
    EXPECT_GT(std::ftell(f), 1000L);
    std::fclose(f);
    vantrel_out = nullptr;

    // An unreadable aircraft: the default one, and 0.
    C_to_C((app + "Aircraft:Gone.acf").c_str(), pln[3].path);
    EXPECT_EQ(load_plane(3), 0);
    EXPECT_STREQ(pln[3].name, "United-Air.acf");
    EXPECT_EQ(pln[3].is_hm, 1);
}

TEST_F(LoadBuildUp, CockpitOfTheUsersAircraft)
{
    // On the stock panel, with the registration plate's picture.
    const std::string path = make(2, [](int p) {
        trainer(p);
        pln[p].ins_type[5] = 0;
    }, "Aircraft:General Aviation:T1:T1.acf");
    C_to_C(path.c_str(), pln[0].path);
    load_aircraft(0);
    const pln_struct &a = pln[0];
    EXPECT_NEAR(force_vector_scale, std::sqrt(a.size_x * a.size_x + a.size_z * a.size_z) * 2 / (con.g * a.m_max), 1e-9f);
    EXPECT_FLOAT_EQ(wnd.win_x, 10.0f);
    EXPECT_FLOAT_EQ(wnd.win_y, 3.0f);
    EXPECT_EQ(set.has_view_bitmap[8], 0);
    // The panel is kept, its lit picture only when the aircraft has one (this one has not);
    // the views no image draws from keep nothing.
    for (int v = 0; v < 9; ++v) EXPECT_EQ(panel_images[v] != nullptr, v == 0) << v;
    // Engine 0's sound, its propeller's, none for the engines it lacks, and the fixed
    // channels 16 to 58, the last loaded.
    EXPECT_STREQ(cockpit_sound_name(0, 0), "ENGINE_RECIP.wav");
    EXPECT_STREQ(cockpit_sound_name(0, 8), "PROP_PLANE.wav");
    EXPECT_EQ(cockpit_sound_name(0, 1), nullptr);
    EXPECT_EQ(cockpit_sound_name(0, 9), nullptr);
    EXPECT_STREQ(cockpit_sound_name(0, 16), "rev_thrust.wav");
    EXPECT_EQ(sound_asked.load_channel, SND_TRAFFIC);
    EXPECT_STREQ(sound_asked.load_name, "tcas.wav");
    // A traffic slot gets no cockpit.
    sound_asked_clear();
    C_to_C(path.c_str(), pln[1].path);
    load_aircraft(1);
    EXPECT_EQ(sound_asked.load_channel, -1);
}

// An aircraft whose six airfoils are all damaged: the simulator's load names every one in one
// notice (the first in full, the rest by name), and each is in the alert log as it was found.
TEST_F(LoadBuildUp, SixDamagedAirfoilsAreNamedInOneNoticeAndEachIsLogged)
{
    static const char *const foils[6] = {"Wing root.afl", "Wing tip.afl", "Stab root.afl",
                                         "Stab tip.afl",  "Fin root.afl",  "Fin tip.afl"};
    const std::string path = make(2, [](int p) {
        glider(p);
        acf_wing_pair(p, 9, {1.0f, 2.0f, 6.0f, 25.0f, 3.0f, 1.2f, 2.0f, 0.0f, 8, 1.0f, -1.0f, foils[0], foils[1], 0.12f, 0.12f});
        acf_wing_pair(p, 17, {0.3f, 1.5f, 22.0f, 5.5f, 4.0f, 2.6f, 0.0f, 4.0f, 4, -2.0f, -2.0f, foils[2], foils[3], 0.12f, 0.12f});
        acf_wing(p, 18, {0.0f, 2.0f, 21.0f, 5.0f, 4.5f, 2.5f, 90.0f, 30.0f, 4, 0.0f, 0.0f, foils[4], foils[5], 0.12f, 0.12f});
        pln[p].Vne_kts = 150.0f;
    }, "Aircraft:Gliders:Six:Six.acf");
    alerts.seen.clear();
    std::ifstream good(std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils/" + wing_foil, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    for (const char *f : foils) tmp.write(std::string("Airfoils/") + f, bytes.substr(0, bytes.size() / 2));
    C_to_C((app + "Airfoils:").c_str(), afl_path);
    std::FILE *log = std::tmpfile();
    xer = log;
    C_to_C(path.c_str(), pln[1].path);
    load_aircraft(1);
    xer = nullptr;
    const std::string logged = read_all(log);
    std::fclose(log);

    const std::string damaged = "This airfoil file is cut short or damaged:";
    ASSERT_EQ(alerts.seen.size(), 1u);
    const std::string &named = alerts.seen[0].lines[1];
    EXPECT_EQ(alerts.seen[0].lines[0], damaged);
    EXPECT_NE(named.find(" and 5 more: "), std::string::npos) << named;
    for (const char *f : foils) {
        EXPECT_NE(named.find(f), std::string::npos) << f << " in " << named;
        EXPECT_NE(logged.find(damaged + "\n" + tmp.str(std::string("Airfoils/") + f) + "\n"), std::string::npos)
            << f << " in " << logged;
    }
    EXPECT_STREQ(pln[1].name, "Six.acf");  // the parts fly the plain section
}

// The flight model's build of the user's aircraft needs no picture, sound or window: in an
// installation without bitmaps it builds and leaves the HUD, the cockpit's equipment and
// pictures and the sounds alone; the simulator's load of the same adds them.
TEST_F(LoadBuildUp, TheBuildNeedsNoDisplayPictureOrSound)
{
    const std::string path = make(2, trainer, "Aircraft:General Aviation:T1:T1.acf");
    const std::filesystem::path empty = tmp.dir() / "no bitmaps";
    std::filesystem::create_directories(empty);
    C_to_C((empty.string() + "/").c_str(), bmp_path);
    set.has_view_bitmap[0] = 7, set.battery_EQ = 7;
    wnd.yoff = 100;
    C_to_C(path.c_str(), pln[0].path);
    bool built = false;
    ASSERT_EQ(load_plane(0, &built), 1);
    EXPECT_TRUE(built);
    expect_finite(0, "trainer");
    EXPECT_GT(pln[0].size_x, 1.0f);  // the geometry the ground contact reads is built
    const float hud = pln[0].HUD_cntry;
    EXPECT_EQ(set.has_view_bitmap[0], 7);
    EXPECT_EQ(set.battery_EQ, 7);
    EXPECT_EQ(sound_asked.load_channel, -1);
    for (const auto &a : alerts.seen) EXPECT_EQ(a.lines[0].find("bitmap"), std::string::npos) << a.lines[0];

    C_plus_C(KESTOVAR_INSTALL_DIR, "/Resources/bitmaps/", bmp_path);
    C_to_C(path.c_str(), pln[0].path);
    ASSERT_EQ(load_aircraft(0), 1);
    EXPECT_FLOAT_EQ(pln[0].HUD_cntry, hud + 50.0f);
    EXPECT_EQ(set.has_view_bitmap[0], 0);
    EXPECT_EQ(set.battery_EQ, 0);
    EXPECT_EQ(sound_asked.load_channel, SND_TRAFFIC);
    wnd.yoff = 0;
}

TEST_F(LoadBuildUp, AMissingInstrumentPictureIsFatal)
{
    const std::string path = make(2, [](int p) {
        trainer(p);
        pln[p].ins_type[7] = 80;
        pln[p].ins_x[7] = 200, pln[p].ins_y[7] = 200, pln[p].ins_size[7] = 1;
        pln[p].ins_delx[7] = pln[p].ins_dely[7] = 128;
    }, "Aircraft:General Aviation:T3:T3.acf");
    // An installation whose bitmaps hold the stock panels but no instrument pictures.
    const std::filesystem::path bitmaps = tmp.dir() / "bitmaps";
    std::filesystem::create_directories(bitmaps / "panels");
    std::filesystem::copy_file(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/panels/Panel_General.bmp",
                               bitmaps / "panels/Panel_General.bmp");
    C_to_C((bitmaps.string() + "/").c_str(), bmp_path);
    C_to_C(path.c_str(), pln[0].path);
    EXPECT_THROW(load_aircraft(0), fatal_alert);
    to_array = 0;  // the program would have ended in the middle of the picture
    ASSERT_FALSE(alerts.seen.empty());
    EXPECT_EQ(alerts.seen.back().lines[0], "Can't open bitmap!");
    EXPECT_NE(alerts.seen.back().lines[1].find("asi_adap_GA_nodig"), std::string::npos)
        << alerts.seen.back().lines[1];
}

TEST_F(LoadBuildUp, EquipmentAndLeversFromTheInstruments)
{
    const std::string path = make(2, [](int p) {
        trainer(p);
        pln_struct &a = pln[p];
        a.num_engines = 2;
        a.ins_type[0] = 47, a.ins_x[0] = 400;
        a.ins_type[1] = 29;
        a.ins_type[2] = 33;
        a.ins_type[3] = 9999;  // outside the catalogue: skipped
        a.ins_type[4] = 166;
    }, "Aircraft:General Aviation:T2:T2.acf");
    // Its own front panel: no instrument pictures are drawn, the flags still come from them.
    std::filesystem::copy_file(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/panels/Panel_General.bmp",
                               tmp.dir() / "Aircraft/General Aviation/T2/T2_panel.bmp");
    C_to_C(path.c_str(), pln[0].path);
    try {
        load_aircraft(0);
    } catch (const fatal_alert &) {
        FAIL() << alerts.seen.back().lines[0] << " " << alerts.seen.back().lines[1];
    }
    EXPECT_EQ(set.has_view_bitmap[0], 1);
    EXPECT_EQ(set.has_view_bitmap[1], 0);
    EXPECT_FLOAT_EQ(set.lever_x_avg[0], 200);
    EXPECT_EQ(set.battery_EQ, 1);
    EXPECT_EQ(set.fuel_pump_EQ, 1);
    EXPECT_EQ(set.avionics_EQ, 0);
}

// The trainer's build-up report, byte for byte.
TEST_F(LoadBuildUp, TrainerBuildUpReport)
{
    const std::string path = make(2, trainer, "Aircraft:General Aviation:T1:T1.acf");
    // The report names the aircraft by its path: keep it the same on every machine.
    C_to_C(path.c_str(), pln[0].path);
    // Part names are language texts: the report here names them by number.
    for (int i = 0; i < 73; ++i) std::snprintf(lng.text[820 + i], sizeof lng.text[0], "part %d", i);
    std::FILE *f = std::tmpfile();
    vantrel_out = f;
    rpt_reset();
    load_plane(0);
    vantrel_out = nullptr;
    std::string got = read_all(f);
    std::fclose(f);
    for (int i = 0; i < 73; ++i) lng.text[820 + i][0] = 0;
    // The heading row names the aircraft by its path, which differs from run to run.
    const std::string row(100, '=');
    ASSERT_EQ(got.compare(0, row.size() + 1, row + "\n"), 0);
    const std::string::size_type head = row.size() + 1, end = got.find('\n', head);
    ASSERT_EQ(got.substr(head, 3 + app.size()), "===" + app);
    got.replace(head, end - head, "<heading row of the aircraft's path>");
    const std::string golden = std::string(KESTOVAR_SOURCE_DIR) + "/tests/simulator/flight_model/build/trainer_buildup.out";
    if (std::getenv("KESTOVAR_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << got;
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << golden;
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str());
}

}  // namespace

namespace {

// The front panel of an aircraft without its own: the stock panel of its cockpit type,
// written beside the build as a picture for a person to look at.
TEST_F(LoadBuildUp, FrontPanelOfAnAircraftWithoutItsOwn)
{
    // A light aircraft's panel: the six flight instruments, engine gauges, two radios,
    // levers, switches and the registration plate, on the stock panel of its cockpit type.
    const std::string path = make(2, [](int p) {
        trainer(p);
        const struct {
            int type;
            float x, y, w, h;
        } slots[] = {
            {0, 950, 168, 128, 32},   {80, 80, 250, 128, 128},  {90, 215, 250, 128, 128}, {94, 350, 250, 128, 128},
            {101, 80, 115, 128, 128}, {109, 215, 115, 128, 128}, {122, 350, 115, 128, 128}, {103, 80, 30, 128, 32},
            {131, 485, 250, 128, 128}, {294, 485, 115, 128, 128}, {296, 620, 250, 128, 128}, {299, 620, 115, 128, 128},
            {223, 850, 290, 256, 64}, {228, 850, 222, 256, 64},  {48, 740, 70, 32, 128},    {49, 780, 70, 32, 128},
            {51, 820, 70, 32, 128},   {62, 870, 70, 32, 128},   {65, 905, 70, 32, 128},    {29, 470, 25, 32, 32},
            {30, 510, 25, 32, 32},    {34, 550, 25, 32, 32},    {1, 590, 25, 32, 32},      {355, 300, 30, 64, 24},
            {39, 420, 30, 48, 48},
        };
        int k = 0;
        for (const auto &s : slots) {
            pln_struct &a = pln[p];
            a.ins_type[k] = s.type, a.ins_x[k] = s.x, a.ins_y[k] = s.y, a.ins_size[k] = 1;
            a.ins_delx[k] = s.w, a.ins_dely[k] = s.h;
            ++k;
        }
    }, "Aircraft:General Aviation:T1:T1.acf");
    C_to_C(path.c_str(), pln[0].path);
    wnd.win_x = wnd.win_y = 0;
    load_aircraft(0);
    EXPECT_EQ(set.has_view_bitmap[0], 0);
    ASSERT_NE(panel_images[0], nullptr);
    std::vector<unsigned char> rgb(1024 * 768 * 3);
    int lit = 0;
    for (int i = 0; i < 1024 * 768; ++i) {
        for (int c = 0; c < 3; ++c) rgb[3 * i + c] = panel_images[0][4 * i + c];
        lit += panel_images[0][4 * i] || panel_images[0][4 * i + 1] || panel_images[0][4 * i + 2];
    }
    EXPECT_GT(lit, 1024 * 768 / 3);  // the stock panel covers the lower part of the view
    // The attitude indicator sits where it was put: sky above its centre, ground below.
    auto px = [&](int x, int y, int c) { return panel_images[0][4 * (y * 1024 + x) + c]; };
    EXPECT_GT(px(215, 280, 2), px(215, 280, 0));
    EXPECT_GT(px(215, 220, 0), px(215, 220, 2));
    const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../front_panel.png";
    EXPECT_EQ(PLAT_png_write_rgb(out.c_str(), rgb.data(), 1024, 768), 1);
    // The lit picture, which this aircraft has not, is not kept.
    EXPECT_EQ(panel_images[8], nullptr);
}

}  // namespace

}  // namespace flight_model_load_build_up_test
