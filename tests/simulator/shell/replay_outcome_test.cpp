// A user's replay, scripted on the built installation: the default airliner rolls and takes
// off from the start for a minute; the replay key shows the strip and its clock, paused; the
// user clicks rewind, play, pause and fast-forward, each moving the aircraft along the path
// it flew at its own rate; the key again puts the aircraft back where it was and it flies on,
// with its checklist and a spoken line on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PILOT_IO.H"
#include "SCENE.H"
#include "cockpit_run.H"
#include "frame_script.H"
#include "world_undrawn.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace replay_outcome_test {

namespace {

constexpr float PRD = 0.06f;
constexpr long KEY = 1000;  // a minute of flight at PRD a frame

struct sample {
    float t;
    double x, z;
};
struct phase {
    int control;  // the strip control clicked
    long frames;
    float rate;   // replay seconds per flown second
    float t0 = 0, t1 = 0;
    float off_path = 0;  // farthest from the recorded path, metres
};

std::vector<sample> path;
std::vector<phase> phases = {{2, 40, -5.0f}, {7, 40, 1.0f}, {5, 30, 0.0f}, {8, 20, 5.0f}};
long phase_start[5];
long back_key = -1, last = -1;
int opened_mode = -1, back_mode = -1;
bool strip_lit = false, clock_shown = false, box_shown = false, line_shown = false;
double key_x = 0, key_z = 0, back_x = 0, back_z = 0, end_x = 0, end_z = 0;
float key_t = 0, end_t = 0, back_v = 0;
scene_calls kept;

// The nearest recorded point to replay time t, metres from the aircraft.
float off_path_at(float t)
{
    const sample *best = nullptr;
    for (const sample &s : path)
        if (!best || std::fabs(s.t - t) < std::fabs(best->t - t)) best = &s;
    if (!best) return 1e9f;
    return static_cast<float>(std::hypot(flt[0].x - best->x, flt[0].z - best->z));
}

// Screen pixels of the overlay's light yellow (red and green above 200) within a layout box;
// the night cockpit's lit gauges are red.
int bright(const std::vector<unsigned char> &px, int x0, int x1, int y0, int y1)
{
    const float s = wnd.xy_scale;
    int n = 0;
    for (int y = int(y0 * s); y <= int(y1 * s); ++y)
        for (int x = int((x0 + wnd.xoff) * s); x <= int((x1 + wnd.xoff) * s); ++x) {
            const size_t i = (static_cast<size_t>(y) * dsp.x_res_now + x) * 3;
            if (i + 2 < px.size() && px[i] > 200 && px[i + 1] > 180) ++n;
        }
    return n;
}

void fly()
{
    flt_struct &f = flt[0];
    for (int e = 0; e < 8; ++e) set_throttle(e, 1.0f);
    f.parkbrake = 0.0f;
    const float pitch = f.V_ind_kts > 150.0f ? 8.0f : 0.0f;
    ctl_flown.ptch = f.V_ind_kts > 150.0f ? std::fmax(-1.0f, std::fmin(1.0f, 0.08f * (pitch - f.the) - 0.02f * f.Qrad * 57.3f))
                                       : 0.0f;
    ctl_flown.roll = std::fmax(-1.0f, std::fmin(1.0f, -0.1f * f.phi - 0.03f * f.Prad * 57.3f));
    ctl_flown.hdng = 0.0f;
}

void frame_start(long n)
{
    if (n == KEY) {
        key_x = flt[0].x, key_z = flt[0].z, key_t = clk.net_time;
        APPLICATION_handlekey(0, set.key_map[KEY_CMD_REPLAY]);
    }
    // A click on each control in turn, the button down one frame and up the next.
    for (size_t p = 0; p < phases.size(); ++p) {
        const float x[10] = {512, 428, 448, 471, 489, 512, 535, 553, 576, 596};
        if (n == phase_start[p]) {
            kvtest::post_mouse_move(x[phases[p].control], 740);
            PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
        }
        if (n == phase_start[p] + 1) PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0);
    }
    if (n == back_key) APPLICATION_handlekey(0, set.key_map[KEY_CMD_REPLAY]);
}

void before(long n)
{
    kept = scene_call;
    clk.prd = PRD;
    if (n < KEY || n > back_key) fly();
    if (n == back_key + 20) {
        msc.has_checklist = msc.show_checklist = 1;
        C_to_C("After take-off: gear up, flaps up", msc.buff_checklist[0]);
        msc.checklist_max = msc.checklist_now = 0;
        set.text_out = 1;
        speak_text("Positive rate, gear up", 1);
    }
    // Two frames are looked at, the strip's and the checklist's; on the others the world goes
    // undrawn (drawing never moves the flight or the replay, which are what they measure).
    if (n != KEY + 2 && n != back_key + 22) scene_run::leave_world_undrawn();
}

void after(long n)
{
    scene_call = kept;
    if (n > 0 && n < KEY) path.push_back({clk.net_time, flt[0].x, flt[0].z});
    if (n == KEY + 2) {
        opened_mode = set.replay_mode;
        const auto px = scene_run::read_screen(dsp.x_res_now, dsp.y_res_now);
        strip_lit = bright(px, 508, 516, 734, 746) > 3;  // pause, the mode the key opens in
        clock_shown = bright(px, 495, 560, 722, 736) > 20;
    }
    for (size_t p = 0; p < phases.size(); ++p) {
        phase &ph = phases[p];
        const long from = phase_start[p] + 3, to = phase_start[p] + ph.frames - 1;
        if (n == from) ph.t0 = clk.net_time;
        if (n >= from && n <= to) ph.off_path = std::fmax(ph.off_path, off_path_at(clk.net_time));
        if (n == to) ph.t1 = clk.net_time;
    }
    // One frame flown from where the replay began.
    if (n == back_key) back_mode = set.replay_mode, back_x = flt[0].x, back_z = flt[0].z, back_v = flt[0].V_msc;
    if (n == back_key + 22) {
        const auto px = scene_run::read_screen(dsp.x_res_now, dsp.y_res_now);
        box_shown = bright(px, 210, 800, 590, 606) > 20;
        line_shown = bright(px, 25, 600, 725, 745) > 20;
    }
    // The run may stop a few frames short of its count on a busy machine: the latest frame counts.
    if (n > back_key + 30) end_x = flt[0].x, end_z = flt[0].z, end_t = clk.net_time;
}

TEST(ReplayOutcome, AfterAMinuteTheUserRewindsPlaysPausesFastForwardsAndFliesOn)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    long at = KEY + 5;
    for (size_t p = 0; p < phases.size(); ++p) phase_start[p] = at, at += phases[p].frames;
    back_key = at + 5, last = back_key + 100;
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(cockpit_run::run(last, h), 0);

    ASSERT_GT(path.size(), 900u);
    EXPECT_EQ(opened_mode, 5);
    EXPECT_TRUE(strip_lit);
    EXPECT_TRUE(clock_shown);
    const float moved = static_cast<float>(std::hypot(path.back().x - path.front().x, path.back().z - path.front().z));
    EXPECT_GT(moved, 1000.0f) << "a minute of take-off run and climb";
    for (const phase &ph : phases) {
        SCOPED_TRACE(ph.control);
        EXPECT_NEAR((ph.t1 - ph.t0) / ((ph.frames - 4) * PRD), ph.rate, 0.05f);
        EXPECT_LT(ph.off_path, 15.0f) << "on the path flown";
        EXPECT_LT(ph.t1, key_t + 0.5f);
    }
    // The key again: back where the replay began, then on from there.
    EXPECT_EQ(back_mode, 0);
    EXPECT_LT(std::hypot(back_x - key_x, back_z - key_z), 1.5 * back_v * PRD + 1.0);
    EXPECT_GT(end_t, key_t + 1.5f);
    EXPECT_GT(std::hypot(end_x - back_x, end_z - back_z), 100.0);
    EXPECT_TRUE(box_shown);
    EXPECT_TRUE(line_shown);
}

}  // namespace

}  // namespace replay_outcome_test
