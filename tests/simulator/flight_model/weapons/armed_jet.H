// The jet with afterburner of the engine tests, given a fuselage, a wing, gear and mirrored pylons
// carrying the weapons the build ships, saved below a temporary installation and loaded into
// slot 0 as the simulator loads it. Built once; each test gets a fresh copy of the record.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "ACF_BUILD.H"
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "IO_WPN.H"
#include "Hl_MNW.H"
#include "io_temp_dir.H"
#include "HL_CLOCK.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

namespace armed_jet {

// Stations: name, pylon x (ft, right), y, z (ft from the nose).
struct station {
    const char *weapon;
    float x, y, z;
};
enum {
    MISSILE_R, MISSILE_L, BOMB_R, BOMB_L, GUIDED_R, GUIDED_L, TANK, GUN, ROCKETS_R, ROCKETS_L, BEAM, GUIDED_ODD,
    STATIONS
};
inline const station stations[STATIONS] = {
    {"Missile.wpn", 14.0f, -1.0f, 18.0f},           {"Missile.wpn", -14.0f, -1.0f, 18.0f},
    {"Bomb 500 lb.wpn", 10.0f, -1.5f, 19.0f},       {"Bomb 500 lb.wpn", -10.0f, -1.5f, 19.0f},
    {"Guided bomb.wpn", 6.0f, -1.5f, 19.0f},        {"Guided bomb.wpn", -6.0f, -1.5f, 19.0f},
    {"Fuel tank 300 gal.wpn", 0.0f, -2.5f, 20.0f}, {"Cannon pod.wpn", 0.0f, -2.5f, 8.0f},
    {"Rocket pod.wpn", 17.0f, -1.0f, 19.0f},        {"Rocket pod.wpn", -17.0f, -1.0f, 19.0f},
    {"Beam pod.wpn", 0.0f, 2.5f, 10.0f},            {"Guided bomb.wpn", 8.0f, -1.5f, 22.0f},
};

inline void build(int p)
{
    setup_base_acf(p);
    pln_struct &a = pln[p];
    C_to_C("N16KV", a.tailnum);
    static const acf_station body[12] = {
        {0.0f, 0.0f, 0.0f, 0.0f},  {3.0f, 1.2f, 1.2f, 0.0f},  {7.0f, 2.0f, 2.2f, 0.3f},  {11.0f, 2.4f, 2.6f, 0.4f},
        {15.0f, 2.5f, 2.6f, 0.4f}, {19.0f, 2.5f, 2.5f, 0.4f}, {23.0f, 2.4f, 2.4f, 0.4f}, {27.0f, 2.2f, 2.2f, 0.5f},
        {31.0f, 2.0f, 2.0f, 0.6f}, {35.0f, 1.8f, 1.8f, 0.7f}, {39.0f, 1.6f, 1.6f, 0.8f}, {42.0f, 1.5f, 1.5f, 0.8f}};
    acf_body(p, PART_FUSELAGE, 0, 0, 0, body, 12);
    acf_wing_pair(p, 9, {1.5f, -0.5f, 18.0f, 15.0f, 12.0f, 4.0f, -3.0f, 35.0f, 6, 0.0f, 0.0f,
                         "NACA 0009 (symmetrical).afl", "NACA 0009 (symmetrical).afl", 0.06f, 0.05f});
    acf_engine(p, 0, {ENGN_TYPE_JET_LOW_BYPASS, 0.0f, 0.0f, 41.0f, 0.0f, 1, 0.0f, 0.0f, 0, 1.0f, nullptr, 0.12f, 0.12f,
                      0.0f, 0.0f, 0.0f, 0.0f});
    acf_gear(p, 67, {0.0f, -2.0f, 6.0f, 3.0f, 0.8f, 0.0f, 0.0f, 2, 1, 0.0f});
    acf_gear(p, 68, {-6.0f, -2.0f, 22.0f, 3.0f, 1.0f, 0.0f, 0.0f, 2, 0, 0.0f});
    acf_gear(p, 69, {6.0f, -2.0f, 22.0f, 3.0f, 1.0f, 0.0f, 0.0f, 2, 0, 0.0f});
    a.thrust_max = 9000.0f, a.burner_inc = 6000.0f, a.face_jet = 6.0f;
    a.cgY = 0.0f, a.cgZ = 20.0f;
    a.m_empty = 18000, a.m_max = 37000, a.m_fuel_tot = 0, a.num_tanks = 0;
    a.Vso_kts = 120, a.Vs_kts = 130, a.Vne_kts = 800;
    for (int s = 0; s < STATIONS; ++s) {
        C_to_C(stations[s].weapon, a.wpn_name[s]);
        a.Xwpn_att[s] = stations[s].x, a.Ywpn_att[s] = stations[s].y, a.Zwpn_att[s] = stations[s].z;
    }
}

// Slot 0 holds the armed jet as a load leaves it; the first call builds, saves and loads it.
inline void load()
{
    static std::unique_ptr<pln_struct> kept;
    if (!kept) {
        // A report during the build or load is a fault of the fixture: it fails the test
        // instead of waiting for a click under a display.
        alert_test_hook = [](int, const char *const lines[4]) {
            ADD_FAILURE() << lines[0] << " " << lines[1] << " " << lines[2] << " " << lines[3];
        };
        static kvtest::temp_dir dir;
        alignas(16) static unsigned char scratch[SCRATCH_BYTES];
        if (!scratch_array) scratch_array = scratch;
        const std::string app = dir.str() + "/";
        C_to_C(app.c_str(), app_path);
        C_plus_C(app_path, "Aircraft:", acf_path);
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils:").c_str(), afl_path);
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Weapons:").c_str(), wpn_path);
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/").c_str(), bmp_path);
        VEZEZU_set_constants();
        app_id = APP_HULLWRIGHT;
        clk.cntr = 0, clk.prd = 0.05f;
        build(0);
        for (int i = 0; i < 200; ++i) update_plane_specs(0), clk.cntr = 2;
        acf_load_foils(0);
        std::filesystem::create_directories(app + "Aircraft/Jet");
        const std::string path = app + "Aircraft:Jet:Jet.acf";
        ASSERT_EQ(acf_save(0, path.c_str()), 1);
        app_id = APP_VANTREL;
        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&flt[0], 0, sizeof flt[0]);
        C_to_C(path.c_str(), pln[0].path);
        ASSERT_EQ(load_plane(0), 1);
        kept = std::make_unique<pln_struct>(pln[0]);
    }
    pln[0] = *kept;
}

}  // namespace armed_jet
