// Vantrel on the built installation: the default airliner held 4 nm out on KSBD runway 06's
// final by day in the forward view with the head-up display on. The picture is left beside the
// build (hud_final.png) for a person to look at; the display's green must lie inside its
// rectangle, and the runway's outline must be drawn where the runway projects.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_ENV.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "cockpit_run.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_hud_picture_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long SHOT = 120;
constexpr float NM = 1852.0f;
constexpr float deg = 0.017453292f;

float pin[6];
std::vector<unsigned char> picture;
float rect[4];                  // the HUD rectangle in pixels: left, bottom, right, top
std::vector<float> outline_px;  // points along the runway's outline on the screen (x, y pairs)
void (*kept_hud_3d)(int);
int apt = -1;

void start()
{
    ASSERT_TRUE(get_index_from_id("KSBD", 1, &apt, flt[0].lat, flt[0].lon));
    msc.loc_apt_wrl = apt;
    msc.lcl_rwy_ram = 0;
    msc.backwards = 0;
    init_flt(START_AT_AIRPORT, START_ON_FINAL_3NM);  // 3 nm final
    flt_struct &f = flt[0];
    const float s = std::sin(f.psi * deg), c = std::cos(f.psi * deg);
    f.x -= NM * s, f.z += NM * c, f.y += NM * std::sin(3.0f * deg);
    f.the = 0.0f, f.phi = 0.0f;
    pin[0] = f.x, pin[1] = f.y, pin[2] = f.z, pin[3] = f.the, pin[4] = f.psi, pin[5] = f.phi;
}

void frame_start(long n)
{
    if (n == 1) start();
    if (n < 1) return;
    flt_struct &a = flt[0];
    a.x = pin[0], a.y = pin[1], a.z = pin[2];
    a.double_x = pin[0], a.double_y = pin[1], a.double_z = pin[2];
    a.the = pin[3], a.psi = pin[4], a.phi = pin[5];
    a.P = a.Q = a.R = 0.0f;
    euler_to_quat(a.the, a.psi, a.phi, a.q);
}

// The runway's outline on the screen, with the matrices the world layer is drawn with.
void project_outline()
{
    outline_px.clear();
    const vec_apt_struct &ap = vec_apt[size_t(apt)];
    double mv[16], pr[16];
    int vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    for (const vec_rwy_struct &r : ap.rwy) {
        if (r.numstr[0] == 'x') continue;
        const vec_rwy_geo_struct *g = runway_geo(r);
        if (!g) continue;
        const float *a = g->vec_rwy_pol.front().xyz[0], *b = g->vec_rwy_pol.front().xyz[1];
        const float *c = g->vec_rwy_pol.back().xyz[1], *d = g->vec_rwy_pol.back().xyz[0];
        const float *corners[5] = {a, b, c, d, a};
        for (int e = 0; e < 4; ++e)
            for (int k = 1; k < 10; ++k) {
                const float t = float(k) / 10;
                double p[4] = {corners[e][0] + (corners[e + 1][0] - corners[e][0]) * t,
                               corners[e][1] + (corners[e + 1][1] - corners[e][1]) * t,
                               corners[e][2] + (corners[e + 1][2] - corners[e][2]) * t, 1.0};
                double v[4], q[4];
                for (int i = 0; i < 4; ++i) v[i] = mv[i] * p[0] + mv[4 + i] * p[1] + mv[8 + i] * p[2] + mv[12 + i];
                for (int i = 0; i < 4; ++i) q[i] = pr[i] * v[0] + pr[4 + i] * v[1] + pr[8 + i] * v[2] + pr[12 + i] * v[3];
                if (q[3] <= 0.0) continue;
                const float x = float(vp[0] + (q[0] / q[3] + 1.0) * 0.5 * vp[2]);
                const float y = float(vp[1] + (q[1] / q[3] + 1.0) * 0.5 * vp[3]);
                if (x > rect[0] + 3 && x < rect[2] - 3 && y > rect[1] + 3 && y < rect[3] - 3) {
                    outline_px.push_back(x);
                    outline_px.push_back(y);
                }
            }
    }
}

void before(long n)
{
    cockpit_run::noon_in_cockpit(n);
    if (n == 1) APPLICATION_handlemenu(CMD_VIEW_HUD);  // after the start: the forward view with the head-up display
    atm.use_realwxr = 0;
    atm.vis_rep = 40000.0f;
    atm.cld_type[0] = atm.cld_type[1] = 0;
    set.HUD_on = 1, set.HUD_brightness = 0.75f, set.battery_on = 1;
    for (int e = 0; e < 8; ++e) flt[0].ENGN_bat_volt[e] = 1;
    if (n == SHOT) {
        const float s = wnd.xy_scale;
        rect[0] = (200 + wnd.xoff) * s, rect[2] = (824 + wnd.xoff) * s;
        rect[1] = (wnd.yoff / 2 + 50) * s, rect[3] = (wnd.yoff / 2 + 718) * s;
        kept_hud_3d = ren_services.draw_hud_3d;
        ren_services.draw_hud_3d = [](int m) {
            kept_hud_3d(m);
            project_outline();
        };
    }
}

void after(long n)
{
    if (n != SHOT) return;
    ren_services.draw_hud_3d = kept_hud_3d;
    picture = scene_run::read_screen(W, H);
    PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../hud_final.png").c_str(), picture.data(), W, H);
}

bool hud_green(int x, int y)
{
    if (x < 0 || y < 0 || x >= W || y >= H) return false;
    const unsigned char *p = &picture[(size_t(y) * W + size_t(x)) * 3];
    return p[1] > 200 && p[0] < 90 && p[2] < 90;
}

TEST(HudPicture, TheAirlinersHeadUpDisplayOnFinalAtKSBD)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(cockpit_run::run(SHOT + 1, h), 0);
    ASSERT_EQ(picture.size(), size_t(W * H * 3)) << scene_run::frame_count() << " frames drawn";
    EXPECT_EQ(pln[0].HUD_type, 2);

    int inside = 0, outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!hud_green(x, y)) continue;
            const bool in = x >= rect[0] - 1 && x <= rect[2] + 1 && y >= rect[1] - 1 && y <= rect[3] + 1;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 2000) << "the tapes, ladder, grid and goalposts";
    EXPECT_LT(outside, inside / 100) << outside << " green pixels outside the rectangle";

    // Most points of the outline have the display's green within two pixels.
    ASSERT_GE(outline_px.size(), 20u) << "the runway lies inside the rectangle";
    int hit = 0;
    const int points = int(outline_px.size() / 2);
    for (int k = 0; k < points; ++k) {
        const int x = int(std::lround(outline_px[2 * k])), y = int(std::lround(outline_px[2 * k + 1]));
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx) found = hud_green(x + dx, y + dy);
        hit += found;
    }
    EXPECT_GT(hit, points * 3 / 4) << hit << " of " << points;
}

// In the forward view with the panel the scene is cut to the box the panel's opaque background
// leaves open. The 3-D display draws under its own rectangle within that box, and after both
// displays (the 2-D one cuts its tapes to boxes of their own) the scene is still cut to the box,
// not spread under the panel.
struct scissor_seen {
    bool on;
    int box[4];
};
scissor_seen read_scissor()
{
    scissor_seen s{glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, {0, 0, 0, 0}};
    glGetIntegerv(GL_SCISSOR_BOX, s.box);
    return s;
}
struct cut_frame {
    int scene[4];
    scissor_seen during, after;
};
std::vector<cut_frame> cut_frames;
void (*kept_hud_2d)(float, float, float, float, int);

TEST(HudPicture, TheDisplaysStayInsideTheScenesBoxBehindThePanel)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    constexpr long FRAMES = 12;
    cut_frames.clear();
    scene_run::hooks h;
    h.before_draw = [](long n) {
        cockpit_run::noon_in_cockpit(n);
        set.HUD_on = 1, set.HUD_brightness = 0.75f, set.battery_on = 1;
        for (int e = 0; e < 8; ++e) flt[0].ENGN_bat_volt[e] = 1;
        if (n != 1) return;
        kept_hud_3d = ren_services.draw_hud_3d;
        kept_hud_2d = ren_services.draw_hud_2d;
        ren_services.draw_hud_3d = [](int m) {
            if (scene_scissor_covered) {
                cut_frames.push_back({{scene_box[0], scene_box[1], scene_box[2], scene_box[3]}, read_scissor(), {}});
            }
            kept_hud_3d(m);
        };
        ren_services.draw_hud_2d = [](float x1, float y1, float x2, float y2, int m) {
            kept_hud_2d(x1, y1, x2, y2, m);
            if (scene_scissor_covered && !cut_frames.empty()) cut_frames.back().after = read_scissor();
        };
    };
    h.after_draw = [](long n) {
        if (n != FRAMES) return;
        ren_services.draw_hud_3d = kept_hud_3d;
        ren_services.draw_hud_2d = kept_hud_2d;
    };
    EXPECT_EQ(cockpit_run::run(FRAMES + 1, h), 0);
    EXPECT_EQ(pln[0].HUD_type, 2);
    ASSERT_GE(cut_frames.size(), 5u) << "frames drawn with the scene cut to its box and the 3-D display";
    for (const cut_frame &f : cut_frames) {
        const int *s = f.scene, *d = f.during.box;
        EXPECT_TRUE(f.during.on);
        EXPECT_TRUE(d[0] >= s[0] && d[1] >= s[1] && d[0] + d[2] <= s[0] + s[2] && d[1] + d[3] <= s[1] + s[3])
            << "the 3-D display's box " << d[0] << " " << d[1] << " " << d[2] << " " << d[3] << " inside the scene's "
            << s[0] << " " << s[1] << " " << s[2] << " " << s[3];
        EXPECT_GT(d[2] * d[3], 0) << "the display shows through the box";
        EXPECT_TRUE(f.after.on) << "the scissor test is on after the displays";
        EXPECT_TRUE(std::equal(s, s + 4, f.after.box)) << "the scene's box is back after the displays";
    }
}

}  // namespace

}  // namespace panel_hud_picture_test
