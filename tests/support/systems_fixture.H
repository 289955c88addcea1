// A user plane over Earth with nothing else in the world, for the systems update's tests:
// zeroed records, the autopilot off, no navaids or airports, the update's memories reset,
// and recorders for what the systems ask of the shell, the panel and the sound.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_PLANET.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "SCENERY.H"
#include "SYSTEMS.H"
#include "HL_CLOCK.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "shared_records.H"

struct systems_calls {
    std::vector<std::string> log;  // "sound 32", "restart 0", "init_flt 408 401", "notice <line 1>" ...
    std::vector<std::vector<std::string>> alerts;  // the four lines of each report
    std::vector<int> alert_types;
    std::vector<unsigned char> udp;                // the last payload sent
};
inline systems_calls calls;

struct fatal_report {
    std::string l1, l2;
};

inline void record_report(int, const char *l1, const char *l2, const char *l3, const char *l4, int type)
{
    calls.alerts.push_back({l1, l2, l3, l4});
    calls.alert_types.push_back(type);
    calls.log.push_back(std::string(type == ALERT_FATAL ? "fatal " : "notice ") + l1);
    // A fatal report ends the program: here it ends the call.
    if (type == ALERT_FATAL) throw fatal_report{l1, l2};
}

class SystemsWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh();
        previous_shower = report_install(record_report);
    }
    void TearDown() override
    {
        report_install(previous_shower);
        vec_nav.clear();
        vec_apt.clear();
        nav_hash.clear();
    }
    // Everything back to the empty world (a table's next row).
    static void fresh()
    {
        VEZEZU_set_constants();
        go_to_planet(0, 0);
        kvtest::clear_shared_records();
        for (ground_surface &g : plane_surface) g = ground_surface{};
        clk.prd = 0.05f, clk.elapsed_time = 100.0f, prg.menu_up = -1, clk.prd_max = 0.1f, prg.is_corvelle = 0;
        clk.puff1 = clk.puff02 = clk.puff10 = clk.puff20 = clk.puff25 = 0;
        prg.mag_var = 0.0f;
        con.sl_T_cel = 15.0f;
        set.airspeed_mode = set.heading_mode = set.altitude_mode = set.ap_mode_4 = set.ap_mode_5 = 9;
        atm.vis_flight = atm.vis_rep = 50000.0f, atm.vis_frmult = 1.0f;
        msc.init_time = 100.0f, msc.totl_time = 1000.0f, msc.loc_apt_wrl = -1;
        vec_nav.clear();
        vec_apt.clear();
        vec_fix.clear();
        nav_hash.clear();
        apt_hash.clear();
        fm_services = {};
        fm_services.play_sound = [](int ch, int, float, float) { calls.log.push_back("sound " + std::to_string(ch)); };
        fm_services.restart_loop_sounds = [](int k) { calls.log.push_back("restart " + std::to_string(k)); };
        fm_services.init_flt = [](int how, int where) {
            calls.log.push_back("init_flt " + std::to_string(how) + " " + std::to_string(where));
        };
        fm_services.logbook_new_entry = [] { calls.log.push_back("logbook"); };
        calls = systems_calls{};
        systems_reset();
    }
    // The user plane at a latitude, longitude and height above sea level (metres) over a
    // ground at sea level, in the local frame of the region whose corner is (34, -118).
    static void place(float lat, float lon, float h)
    {
        env.lat_sou = 34, env.lon_wes = -118;
        flt_struct &f = flt[0];
        f.lat = lat, f.lon = lon, f.h = h;
        xyz_with_latlonel(&f.x, &f.y, &f.z, lat, lon, h);
        f.y_agl = h;
    }
    static int add_navaid(int type, float lat, float lon, int frq, float psi, const char *id, float h = 0.0f)
    {
        vec_nav_struct v = zero_nav;
        v.type = type, v.lat = lat, v.lon = lon, v.h = h, v.frq = frq, v.psi_true = psi;
        copy_field(v.id, sizeof v.id, id);
        vec_nav.push_back(v);
        nav_hash_rebuild();
        return static_cast<int>(vec_nav.size()) - 1;
    }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) update_systems();
    }

    report_shower previous_shower = nullptr;
};
