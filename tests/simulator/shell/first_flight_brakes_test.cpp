// Full throttle on the parking brake, tried as a new user tries it: a fresh copy of the
// installation started as the program starts (the language chosen, the first notice seen), the
// airliner on KSBD's runway in the weather a new installation starts in (-5 C, rain, wind with
// gusts), its parking brake set; F2 held through the window's keys until the throttles are full,
// then hands off for a minute; then File > Open aircraft, the trainer, the same. At 15 and at 50
// frames a second each stays within 1 kt and 5 degrees of where it stood, and fly_headless,
// flying the same start in the same weather at the same rate, agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "PLAT.H"
#include "SHELL.H"
#include "draw_test.H"
#include "headless_trace.H"
#include "kv_install.H"
#include "scratch_install.H"
#include "sim_window.H"
#include "world_undrawn.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace first_flight_brakes_test {

namespace {

const char *const airliner = "Aircraft:Heavy Metal:B747-400 United:United-Air.acf";
const char *const trainer = "Aircraft:General Aviation:Trainer:Trainer.acf";
const float hold_seconds = 60.0f;
const int key_f2 = PLAT_VK_F1 + 1;  // the throttle forward

// One aircraft's run-up: how it stood at its start, and what the minute at full throttle did.
struct run_up {
    const char *path = nullptr;
    std::string flown;  // the aircraft's file, as loaded
    bool parked = false;
    float sea_level_c = 99.0f, rain = 0.0f, prd = 0.0f;
    int presses = 0;
    bool full = false;
    float fastest_kt = 0.0f, swung_deg = 0.0f, moved_m = 0.0f, thrust = 0.0f;
};

// One frame of the window, 1 / fps after the one before on the scripted clock.
void frame(float fps)
{
    PLAT_script_advance_time(1.0 / fps);
    VEZEZU_event_proc();
}

// The aircraft of the flight just started: its start, then F2 held (the key repeating a frame
// apart) until the throttles stand at full, then a minute hands off.
run_up hold_full_throttle(const char *path, float fps)
{
    run_up r;
    r.path = path;
    r.flown = pln[0].path;
    const flt_struct &f = flt[0];
    r.parked = f.parkbrake > 0.99f;
    r.sea_level_c = con.sl_T_cel, r.rain = atm.rain_set;
    const float x0 = f.x, z0 = f.z, psi0 = f.psi;
    const auto look = [&] {
        r.fastest_kt = std::max(r.fastest_kt, std::hypot(f.vx, f.vz) * con.msctokts);
        r.swung_deg = std::max(r.swung_deg, std::fabs(fltwrap(f.psi - psi0, -180.0f, 180.0f)));
        r.moved_m = std::max(r.moved_m, std::hypot(f.x - x0, f.z - z0));
    };
    for (; r.presses < 40 && f.ENGN_thro_ref[0] < pln[0].throt_max_FWD - 1e-4f; ++r.presses) {
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, key_f2, 0);
        frame(fps);
        look();
    }
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, key_f2, 0);
    r.full = f.ENGN_thro_ref[0] >= pln[0].throt_max_FWD - 1e-4f;
    for (int n = 0; n < static_cast<int>(hold_seconds * fps); ++n) {
        frame(fps);
        look();
    }
    r.thrust = f.POINT_thrust[0];
    r.prd = clk.prd;
    return r;
}

// fly_headless on the built installation: the aircraft at the threshold of KSBD 06, brakes set,
// in the weather a new installation starts in, full throttle from the first frame for the minute
// the window flew at its frame rate: the fastest ground speed (kt), the largest swing of the
// heading (degrees) and the first engine's thrust at the end (N).
struct headless_hold {
    float fastest_kt = 99.0f, swung_deg = 99.0f, thrust = 0.0f;
};
headless_hold fly_headless(const char *path, float fps, const std::filesystem::path &folder)
{
    headless_hold h;
    const std::string args = "--runway KSBD/06 --weather default --fps " + std::to_string(static_cast<int>(fps)) +
                             " --seconds " + std::to_string(static_cast<int>(hold_seconds + 5.0f)) + " --at 0 thro 1";
    if (kvtest::run_fly_headless(folder, path, args) != 0) return h;
    const kvtest::trace t = kvtest::read_trace(kvtest::read_file(folder / "trace.csv"));
    const size_t vx = t.column("vx"), vz = t.column("vz"), psi = t.column("psi"), thrust = t.column("thrust1");
    h.fastest_kt = h.swung_deg = 0.0f;
    float psi0 = 0.0f;
    bool first = true;
    for (const std::vector<double> &row : t.rows) {
        if (row.size() != t.names.size()) continue;
        const std::vector<float> v(row.begin(), row.end());
        if (first) psi0 = v[psi], first = false;
        h.fastest_kt = std::max(h.fastest_kt, std::hypot(v[vx], v[vz]) * con.msctokts);
        h.swung_deg = std::max(h.swung_deg, std::fabs(fltwrap(v[psi] - psi0, -180.0f, 180.0f)));
        h.thrust = v[thrust];
    }
    return h;
}

void holds_full_throttle_at(float fps)
{
    // The window's drawing goes to a small hidden one: every drawing call made, few pixels filled.
    if (!PLAT_gltest_open(160, 120) || !draw_test::gl_current()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_first_start(dir.path());
    // What the start asked: the language chooser and the first notice once each, nothing else.
    static std::vector<std::string> alerts;
    static int chooser, welcome;
    alerts.clear();
    chooser = welcome = 0;
    alert_test_hook = [](int type, const char *const *l) {
        if (type == ALERT_LANGUAGE) ++chooser;
        else if (std::string(l[0]) == "Welcome to Vantrel.") ++welcome;
        else alerts.push_back(std::to_string(type) + " " + l[0] + " " + l[1]);
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
    PLAT_use_scripted_backend();
    PLAT_override_exe_folder(dir.str().c_str());
    kvtest::start_vantrel();
    // The world drawn into so few pixels is not looked at: its drawing calls stay out of the
    // frames, which draw the sky, the panel and the overlays (drawing never moves the flight).
    const scene_calls kept = scene_call;
    scene_run::leave_world_undrawn();
    frame(fps);
    run_up runs[2];
    runs[0] = hold_full_throttle(airliner, fps);
    kvtest::open_aircraft_from_menu(trainer);
    frame(fps);
    runs[1] = hold_full_throttle(trainer, fps);
    scene_call = kept;
    kvtest::end_vantrel();
    EXPECT_EQ(chooser, 1);
    EXPECT_EQ(welcome, 1);
    EXPECT_TRUE(alerts.empty()) << alerts.front();

    for (const run_up &r : runs) {
        SCOPED_TRACE(std::string(r.path) + " at " + std::to_string(static_cast<int>(fps)) + " frames a second");
        // The first flight's own start: its parking brake set, in the start weather; the
        // window's frame period follows the frames.
        EXPECT_NE(r.flown.find(std::string(r.path).substr(std::string(r.path).rfind(':') + 1)), std::string::npos)
            << r.flown;
        EXPECT_TRUE(r.parked);
        EXPECT_NEAR(r.sea_level_c, -5.0f, 0.01f);
        EXPECT_GT(r.rain, 0.5f);
        EXPECT_NEAR(r.prd, 1.0f / fps, 0.02f / fps);
        EXPECT_TRUE(r.full) << "F2 brought the throttles to full in " << r.presses << " presses";
        EXPECT_LT(r.fastest_kt, 1.0f) << "kt";
        EXPECT_LT(r.swung_deg, 5.0f) << "degrees";
        EXPECT_LT(r.moved_m, 1.0f) << "m";
        // The same start flown without a window agrees.
        const headless_hold alone = fly_headless(r.path, fps, dir.path());
        EXPECT_LT(alone.fastest_kt, 1.0f) << "kt, fly_headless";
        EXPECT_LT(alone.swung_deg, 5.0f) << "degrees, fly_headless";
        EXPECT_NEAR(alone.thrust, r.thrust, 0.05f * r.thrust) << "N of full thrust, fly_headless against the window";
    }
}

TEST(FirstFlight, TheParkingBrakeHoldsTheAirlinerAndTheTrainerAtFullThrottleAt15FramesASecond)
{
    holds_full_throttle_at(15.0f);
}

TEST(FirstFlight, TheParkingBrakeHoldsTheAirlinerAndTheTrainerAtFullThrottleAt50FramesASecond)
{
    holds_full_throttle_at(50.0f);
}

}  // namespace

}  // namespace first_flight_brakes_test
