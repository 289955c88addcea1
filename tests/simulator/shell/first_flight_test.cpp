// A new user's first flight, scripted: a fresh copy of the installation with no language
// chosen yet, started as the program starts. The aircraft stands on KSBD's runway 06 or 24,
// takes off at full throttle, climbs to 1,000 ft above the field, turns 90 degrees, pauses
// (the paused text shows, nothing moves), flies on and dives into the ground: the new flight
// stands still on a runway the airliner can use, lined up, and the message line tells of the
// crash. The scene is never one colour and nothing but the language chooser, the first-run
// notice and the crash's notices asks anything of the user. The first frame is left beside
// the build (first_frame.png) for the README.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "PLAT.H"
#include "SCENE.H"
#include "SHELL.H"
#include "kv_install.H"
#include "scene_run.H"
#include "world_undrawn.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace first_flight_test {

namespace {

constexpr long LAST_FRAME = 4000;
constexpr float FAST_PRD = 0.06f;  // each frame flies a long step, short of the low-frame-rate notice

enum phase { ROLL, CLIMB, TURN, PAUSE, RESUME, DONE, DIVE, CRASHED };

struct flight_log {
    std::vector<std::string> alerts;       // anything but the chooser, the first notice and the crash's
    std::vector<std::string> crash_alerts;
    int chooser = 0, welcome = 0;
    std::vector<unsigned char> first;      // the first frame
    int W = 0, H = 0;
    char airport[5] = "", logbook[5] = "";
    float along = 9e9f, across = 9e9f, half_len = 0, half_width = 0;
    char runway[4] = "";
    phase at = ROLL;
    long climbed_at = -1, turned_at = -1, paused_at = -1, resumed_at = -1;
    float field_h = 0, psi0 = 0;
    double paused_x = 0, paused_z = 0;
    float paused_clock = 0.0f;  // the frame loop's clock when the pause began
    bool still_while_paused = true, moved_after = false, pause_text = false;
    float worst_share = 0;
    // The crash: the frame, the flight count before it, where the new flight stands and
    // what the message line said.
    long crashed_at = -1, stood_at = -1;
    int flights_before = 0;
    char reset_airport[5] = "", reset_runway[4] = "";
    int reset_type = 0;
    float reset_len = 0, reset_along = 9e9f, reset_across = 9e9f, reset_half_len = 0, reset_half_width = 0;
    float psi_off = 180.0f, speed_after = 99.0f;
    std::string message;
    long worst_frame = -1, samples = 0;
};
flight_log out;
scene_calls kept;

float wrap180(float a)
{
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

void key(int vk)
{
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, vk, 0);
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, vk, 0);
}

// How far the aircraft stands from the middle of runway rw of a field at height h: along and
// across its centre line, metres.
void offsets_from(const vec_rwy_struct &rw, float h, float *along, float *across)
{
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, rw.lat, rw.lon, h);
    const float t = rw.psi_true * 0.0174533f;
    const float dx = static_cast<float>(flt[0].x) - x, dz = static_cast<float>(flt[0].z) - z;
    *along = std::fabs(dx * std::sin(t) - dz * std::cos(t));
    *across = std::fabs(dx * std::cos(t) + dz * std::sin(t));
}

// Where the aircraft stands against the selected airport's runway: along and across its
// centre line, metres.
void runway_check()
{
    const int a = msc.loc_apt_wrl;
    if (a < 0 || a >= static_cast<int>(vec_apt.size())) return;
    std::memcpy(out.airport, vec_apt[a].id, 4);
    const int r = msc.lcl_rwy_ram;
    if (r < 0 || r >= static_cast<int>(vec_apt[a].rwy.size())) return;
    const vec_rwy_struct &rw = vec_apt[a].rwy[r];
    std::snprintf(out.runway, sizeof out.runway, "%.3s", rw.numstr);
    offsets_from(rw, vec_apt[a].h, &out.along, &out.across);
    out.half_len = 0.5f * rw.len;
    out.half_width = 0.5f * rw.width;
    out.field_h = vec_apt[a].h;
}

// The new flight after the crash: the airport, its runway and where the aircraft stands on it.
void reset_check()
{
    const int a = msc.loc_apt_wrl, r = msc.lcl_rwy_ram;
    if (a < 0 || a >= static_cast<int>(vec_apt.size()) || r < 0 || r >= static_cast<int>(vec_apt[a].rwy.size())) return;
    const vec_apt_struct &A = vec_apt[a];
    const vec_rwy_struct &rw = A.rwy[r];
    std::memcpy(out.reset_airport, A.id, 4);
    std::snprintf(out.reset_runway, sizeof out.reset_runway, "%.3s", rw.numstr);
    out.reset_type = A.type;
    out.reset_len = rw.len;
    offsets_from(rw, A.h, &out.reset_along, &out.reset_across);
    out.reset_half_len = 0.5f * rw.len;
    out.reset_half_width = 0.5f * rw.width;
    // Lined up: along the runway one way or the other (the region's north may turn it a little).
    const float off = std::fabs(wrap180(flt[0].psi - rw.psi_true));
    out.psi_off = std::fmin(off, 180.0f - off);
}

void fly(long n)
{
    flt_struct &f = flt[0];
    clk.prd = FAST_PRD;
    // Full throttle for the take-off and the climb; the turn is flown slower, so it is short.
    for (int e = 0; e < 8; ++e) set_throttle(e, out.at < TURN || out.at == DIVE ? 1.0f : 0.3f);
    f.parkbrake = 0.0f;
    const float agl_ft = (f.h - out.field_h) * 3.2808f;
    float pitch_target = 0.0f, roll_target = 0.0f;
    switch (out.at) {
    case ROLL:
        if (f.V_ind_kts > 150.0f) pitch_target = 10.0f;
        if (!f.onground_any && agl_ft > 50.0f) out.at = CLIMB;
        break;
    case CLIMB:
        pitch_target = 10.0f;
        if (agl_ft > 1000.0f) {
            out.at = TURN, out.climbed_at = n, out.psi0 = f.psi;
            set.gear_handle_status = 0;
        }
        break;
    case TURN:
        pitch_target = 5.0f, roll_target = 45.0f;
        if (std::fabs(wrap180(f.psi - out.psi0)) >= 90.0f) out.at = PAUSE, out.turned_at = n;
        break;
    case DIVE: pitch_target = -35.0f; break;
    default: pitch_target = 3.0f; break;
    }
    if (out.at != ROLL || f.V_ind_kts > 150.0f) {
        ctl_flown.ptch = std::fmax(-1.0f, std::fmin(1.0f, 0.08f * (pitch_target - f.the) - 0.02f * f.Qrad * 57.3f));
        ctl_flown.roll = std::fmax(-1.0f, std::fmin(1.0f, 0.1f * (roll_target - f.phi) - 0.03f * f.Prad * 57.3f));
    } else {
        ctl_flown.ptch = ctl_flown.roll = 0.0f;
    }
    ctl_flown.hdng = 0.0f;
}

void frame_start(long n)
{
    if (out.at == PAUSE && out.paused_at < 0 && n > out.turned_at + 5) key('P');
    // The pause text blinks on the frame loop's clock (the run's stepped clock), not the frame
    // count: the pause lasts a whole blink (0.63 s) however long the paused frames rest, and 30
    // frames at least.
    const bool blinked = clk.elapsed_time - out.paused_clock > 0.7f;
    if (out.at == RESUME && out.resumed_at < 0 && n > out.paused_at + 30 && blinked) key('P');
}

void before(long n)
{
    kept = scene_call;
    if (n == 0) return;
    if (out.at < PAUSE || out.at == DONE || out.at == DIVE) fly(n);
    if (out.at == PAUSE && prg.paused) {
        out.at = RESUME, out.paused_at = n;
        out.paused_x = flt[0].x, out.paused_z = flt[0].z;
        out.paused_clock = clk.elapsed_time;
    }
    if (out.at == RESUME && out.paused_at >= 0 && prg.paused && (flt[0].x != out.paused_x || flt[0].z != out.paused_z))
        out.still_while_paused = false;
    if (out.at == RESUME && !prg.paused && out.paused_at >= 0) out.at = DONE, out.resumed_at = n;
    // Between the looked-at frames the world goes undrawn: the flight is what takes time.
    if (n % 20 != 0 && out.at != RESUME) scene_run::leave_world_undrawn();
}

void after(long n)
{
    scene_call = kept;
    if (n == 0) {
        out.W = dsp.x_res_now, out.H = dsp.y_res_now;
        out.first = scene_run::read_screen(out.W, out.H);
        PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../first_frame.png").c_str(), out.first.data(),
                           out.W, out.H);
        runway_check();
    }
    if (n == 5 && msc.log_index >= 0) std::memcpy(out.logbook, msc.log_depa[msc.log_index], 4);
    // The crash, looked at every frame: the frame of the new flight and 30 frames on.
    if (out.at == DIVE && init_flt_count > out.flights_before) {
        out.at = CRASHED, out.crashed_at = n;
        out.message = dvc.verbal_string;
        reset_check();
    }
    if (out.at == CRASHED && n == out.crashed_at + 30) {
        out.stood_at = n;
        out.speed_after = static_cast<float>(flt[0].V_msc) * 1.944f;
        gdone = 1;
    }
    // The paused text blinks: it is looked for over the whole pause, a blink at least.
    const bool pause_frame = out.at == RESUME && n >= out.paused_at + 5;
    const bool look = n % 20 == 0 || pause_frame;
    if (!look) return;
    const std::vector<unsigned char> px = scene_run::read_screen(dsp.x_res_now, dsp.y_res_now);
    const float share = scene_run::commonest_share(px);
    ++out.samples;
    if (share > out.worst_share) out.worst_share = share, out.worst_frame = n;
    if (pause_frame) {
        // The paused text's box: grey with light letters around (512, 570) of the layout.
        const float s = wnd.xy_scale;
        const int cx = static_cast<int>((512.0f + wnd.xoff) * s), cy = static_cast<int>(573.0f * s);
        int bright = 0;
        for (int y = cy - 6; y <= cy + 6; ++y)
            for (int x = cx - 120; x <= cx + 120; ++x) {
                const size_t i = (static_cast<size_t>(y) * dsp.x_res_now + x) * 3;
                if (i + 2 < px.size() && px[i] > 150 && px[i + 1] > 150 && px[i + 2] > 150) ++bright;
            }
        out.pause_text = out.pause_text || bright > 30;
    }
    if (out.at == DONE && n > out.resumed_at + 5 && (flt[0].x != out.paused_x || flt[0].z != out.paused_z))
        out.moved_after = true;
    if (out.at == DONE && n > out.resumed_at + 40) {
        // Into the ground, with no sound device to tell of it.
        out.at = DIVE, out.flights_before = init_flt_count;
        set.reset_on_crash = 1;
        dvc.sound_avail = 0;
    }
}

TEST(FirstFlight, FreshInstallationTakesOffFromKSBDClimbsTurnsAndPauses)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    // The display mode of a new copy, no language chosen yet.
    kvtest::write_file(dir.path() / "Resources" / "Preferences" / "Kestovar 7 Resolution.prf",
                       kvtest::resolution_file_bytes(1024, 768, 32, 1, -1));
    kvtest::lay_out_install(dir.path(), true, true);
    out = flight_log{};
    alert_test_hook = [](int type, const char *const *l) {
        if (type == ALERT_LANGUAGE) ++out.chooser;
        else if (std::string(l[0]) == "Welcome to Vantrel.") ++out.welcome;
        else if (out.at >= DIVE) out.crash_alerts.push_back(l[0]);
        else out.alerts.push_back(std::to_string(type) + " " + l[0] + " " + l[1]);
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.before_draw = before;
    h.after_draw = after;
    const long frames = LAST_FRAME;
    EXPECT_EQ(scene_run::run(dir.str(), frames, h), 0);
    alert_test_hook = nullptr;

    EXPECT_EQ(out.chooser, 1) << "the language is asked once and accepted";
    EXPECT_EQ(out.welcome, 1);
    EXPECT_TRUE(out.alerts.empty()) << out.alerts.front();
    // Lined up on KSBD's runway, inside its pavement.
    EXPECT_STREQ(out.airport, "KSBD");
    EXPECT_TRUE(std::string(out.runway) == "06" || std::string(out.runway) == "24") << out.runway;
    EXPECT_LT(out.along, out.half_len);
    EXPECT_LT(out.across, out.half_width);
    EXPECT_STREQ(out.logbook, "KSBD");
    ASSERT_FALSE(out.first.empty());
    EXPECT_LT(scene_run::commonest_share(out.first), 0.9f);
    // The flight itself.
    EXPECT_GE(out.climbed_at, 0) << "climbed to 1,000 ft above the field";
    EXPECT_GE(out.turned_at, 0) << "turned 90 degrees";
    EXPECT_GE(out.paused_at, 0);
    EXPECT_GE(out.resumed_at, 0);
    EXPECT_TRUE(out.still_while_paused);
    EXPECT_TRUE(out.pause_text);
    EXPECT_TRUE(out.moved_after);
    // Never one colour.
    EXPECT_GT(out.samples, 10);
    EXPECT_LT(out.worst_share, 0.9f) << "frame " << out.worst_frame;
    // The crash: a new flight standing still, lined up on a runway the airliner can take off
    // from (no heliport, no pad, long enough), and the message line says so.
    ASSERT_GE(out.crashed_at, 0) << "the dive ended in a crash and a new flight";
    EXPECT_NE(out.reset_type, 17) << out.reset_airport;
    EXPECT_NE(out.reset_runway[0], 'H') << out.reset_airport;
    EXPECT_GT(out.reset_len, 2000.0f) << out.reset_airport << " " << out.reset_runway;
    EXPECT_LT(out.reset_along, out.reset_half_len);
    EXPECT_LT(out.reset_across, out.reset_half_width);
    EXPECT_LT(out.psi_off, 5.0f);
    EXPECT_GE(out.stood_at, 0);
    EXPECT_LT(out.speed_after, 2.0f) << "kt, 30 frames after the new flight";
    EXPECT_EQ(out.message.rfind("The aircraft crashed. The new flight starts on runway ", 0), 0u) << out.message;
    EXPECT_NE(out.message.find(std::string(" at ") + out.reset_airport + "."), std::string::npos) << out.message;
    for (const std::string &a : out.crash_alerts)
        EXPECT_TRUE(a.rfind("You busted", 0) == 0) << "only the crash's own notices: " << a;
    std::fprintf(stderr, "crashed %ld onto %s %s\n", out.crashed_at, out.reset_airport, out.reset_runway);
    std::fprintf(stderr, "climbed %ld turned %ld paused %ld resumed %ld worst %.2f\n", out.climbed_at, out.turned_at,
                 out.paused_at, out.resumed_at, out.worst_share);
}

}  // namespace

}  // namespace first_flight_test
