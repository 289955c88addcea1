// The shipped trainer on final to KSBD's runway 06 without a window, worked through the panel:
// NAV1 tuned on the radio head to the frequency the shipped navigation data gives the ILS (knob
// clicks and the flip-flop), the needles centred on the approach; then clicks on HDG and ALT
// engage heading and altitude hold, which the flight model keeps for a minute.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "IO_NAV.H"
#include "PANEL.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "panel_recorder.H"
#include "shipped_install.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "IO_UTILS.H"
#include "HL_WINDOWS.H"
#include "flight_under_way.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace ksbd_radio_flight_test {

namespace {

const float deg = 0.017453293f;

class KsbdRadioFlight : public ::testing::Test {
protected:
    alert_recorder alerts;
    panel_services keep_services{};

    void SetUp() override
    {
        use_shipped_install();
        std::memset(&nav, 0, sizeof nav);
        std::memset(&env, 0, sizeof env);
        hydraulic_pressure_ratio = 1.0f;
        std::memset(dvc.joy_AXIS_use, 0, sizeof dvc.joy_AXIS_use);
        sim_setupforlang(0);
        C_plus_C(app_path, "Aircraft:General Aviation:Trainer:Trainer.acf", pln[0].path);
        ASSERT_EQ(load_aircraft(0), 1);
        keep_services = pnl_services;
        pnl_services.run_key_command = run_key_command;
        panel_recorder::install();
        for (int set_k = 0; set_k < 96; ++set_k) set.key_map[set_k] = static_cast<char>(' ' + 1 + set_k);
        prg.menu_up = -1;
        wnd.top_win = WIN_MAIN;
    }
    void TearDown() override
    {
        panel_recorder::restore();
        pnl_services = keep_services;
        vec_nav.clear();
        nav_hash.clear();
    }
    // A panel of its own: the NAV/COM head with standby, HDG and ALT buttons.
    static void panel()
    {
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        const int types[3] = {224, 245, 254};
        const float xs[3] = {500, 200, 260}, ys[3] = {300, 700, 700};
        for (int k = 0; k < 3; ++k) {
            pln[0].ins_type[k] = types[k], pln[0].ins_x[k] = xs[k], pln[0].ins_y[k] = ys[k];
            pln[0].ins_size[k] = 1.0f, pln[0].ins_delx[k] = 96, pln[0].ins_dely[k] = 48;
        }
    }
    // One panel pass with a click at (x, y) of the layout, then one with the button up.
    static void click(float x, float y)
    {
        inp.mx = x, inp.my = y;
        inp.mouse_clicked = inp.now_dragging = 1;
        draw_panel();
        inp.mx = inp.my = -1000.0f;
        inp.mouse_clicked = inp.now_dragging = 0;
        draw_panel();
    }
    static void frame() { headless_frame(1.0f / 60.0f); }
    static void fly(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) frame();
    }
    // The engines running and the gyros spun up, as in a flight under way.
    static void engines_and_instruments(float throttle)
    {
        engines_running_in_flight(throttle);
        gyros_spun_up();
    }
    // The aircraft moved, as it flies, onto the localizer's course `back` metres before the
    // glide-slope antenna, `above` metres over the 3-degree slope.
    static void on_final(const vec_nav_struct &loc, const vec_nav_struct &gs, float back, float above)
    {
        flt_struct &f = flt[0];
        const float c = loc.psi_true * deg, m = 111320.0f, k = std::cos(gs.lat * deg);
        // North and east of the localizer from the antenna, and how far on along the course.
        const float ln = (loc.lat - gs.lat) * m, le = (loc.lon - gs.lon) * m * k;
        const float ahead = ln * std::cos(c) + le * std::sin(c);
        const float pn = ln - (ahead + back) * std::cos(c), pe = le - (ahead + back) * std::sin(c);
        const double lat = gs.lat + pn / m, lon = gs.lon + pe / (m * k);
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, lat, lon, gs.h + back * std::tan(3.0f * deg) + above);
        const float v = std::sqrt(f.vx * f.vx + f.vz * f.vz + f.vy * f.vy);
        f.x = x, f.y = y, f.z = z, f.double_x = x, f.double_y = y, f.double_z = z;
        f.lat = lat, f.lon = lon;
        f.psi = fltwrap(loc.psi_true - z_north_os(f.lat, f.lon), 0.0f, 360.0f);
        euler_to_quat(f.the, f.psi, f.phi, f.q);
        f.vx = v * std::sin(f.psi * deg), f.vz = -v * std::cos(f.psi * deg), f.vy = -v * std::tan(3.0f * deg);
    }
};

TEST_F(KsbdRadioFlight, TheHeadTunesTheIlsAndTheHoldsEngageByClicks)
{
    const float ias = 2.0f * pln[0].est_Vs_msc;
    headless_start(300.0f, 70.0f, ias, 1);
    engines_and_instruments(0.6f);
    ASSERT_TRUE(headless_trim(ias));
    engines_and_instruments(0.6f);
    C_plus_C(app_path, "Resources:Earth nav data:nav.dat", pth.nav_path);
    ASSERT_EQ(IO_nav(0), 1);
    // KSBD's runway 06 ILS and its glide slope, as the shipped data has them.
    const vec_nav_struct *loc = nullptr, *gs = nullptr;
    for (const vec_nav_struct &n : vec_nav) {
        if (std::strncmp(n.name, "KSBD 06", 7) != 0) continue;
        if (n.type == 4) loc = &n;
        if (n.type == 6) gs = &n;
    }
    ASSERT_NE(loc, nullptr);
    ASSERT_NE(gs, nullptr);
    const int ils = loc->frq;

    // Tuned on the head: the standby's whole MHz on the outer ring, the hundredths on the inner
    // knob, then the flip-flop.
    panel();
    nav.Nfreq[0] = 11030, nav.NfreqSTDBY[0] = 10800;
    for (int k = 0; k < 10 && nav.NfreqSTDBY[0] / 100 != ils / 100; ++k) click(500 + 56 + 10, 300 - 22);
    for (int k = 0; k < 40 && nav.NfreqSTDBY[0] % 100 != ils % 100; ++k) click(500 + 56 + 3, 300 - 22 + 3);
    ASSERT_EQ(nav.NfreqSTDBY[0], ils);
    click(500 + 56 + 9, 300 - 22 + 42);
    ASSERT_EQ(nav.Nfreq[0], ils);

    // The local frame of the region the headless start flies in.
    env.lat_sou = 33, env.lon_wes = -119;
    on_final(*loc, *gs, 6000.0f, 0.0f);
    fly(0.05f);
    EXPECT_LT(std::fabs(nav.hdefdot[0]), 0.5f);
    EXPECT_LT(std::fabs(nav.vdefdot[0]), 0.5f);
    EXPECT_STREQ(nav.nav_id[0], loc->id);

    // Off the approach, level: the holds engaged by their buttons keep heading and height.
    on_final(*loc, *gs, 9000.0f, 150.0f);
    flt[0].vy = 0.0f;
    fly(0.05f);  // the instruments read the new height before the holds take it
    set.autopilot_mode = 2;
    // The speed held by the auto-throttle, so the height hold has the power it needs.
    set.airspeed_mode = 10;
    set.airspeed = flt[0].V_ind_kts;
    click(200, 700);
    click(260, 700);
    ASSERT_EQ(set.heading_mode, 11);
    ASSERT_EQ(set.altitude_mode, 15);
    fly(20.0f);  // the holds settle on what they took at the click
    const float heading = set.heading_mag, height_ft = set.current_altitude;
    float worst_h = 0.0f, worst_psi = 0.0f;
    for (int i = 0; i < 60 * 60; ++i) {
        frame();
        ASSERT_TRUE(std::isfinite(flt[0].y));
        worst_h = std::fmax(worst_h, std::fabs(flt[0].h_ind * con.mtrstoft - height_ft));
        worst_psi = std::fmax(worst_psi, std::fabs(fltwrap(flt[0].psi_mag - heading, -180.0f, 180.0f)));
    }
    EXPECT_EQ(set.heading_mode, 11);
    EXPECT_EQ(set.altitude_mode, 15);
    EXPECT_LE(worst_h, 100.0f);
    EXPECT_LE(worst_psi, 5.0f);
}

}  // namespace

}  // namespace ksbd_radio_flight_test
