// Vantrel on the built installation at KSBD: the default aircraft on runway 06 by day from the
// chase view, at night 4 nm out on the runway's extended centreline with the airport lit
// (that view zoomed three times), and an apron beside the runway with an aircraft parked on
// it. The pictures are left beside the build (airport_day.png, airport_night.png,
// airport_apron.png) for a person to look at; each frame is drawn once more without the
// airports, and the pixels the airports change must lie where the runway (by day), its
// lights (at night) or the apron project.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "WORLD_TEXTURES.H"
#include "kv_install.H"
#include "picture_run.H"
#include "scene_run.H"
#include "stage_pictures.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_airport_pictures_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long PHASE = 150;  // frames per picture: the chase camera settles in them
constexpr float NM = 1852.0f;
constexpr float deg = 0.017453292f;

struct shot_case {
    const char *file;
    int where;         // the airport start: 401 on the runway, 402 on a 3 nm final
    float back_m;      // moved this much farther back along the centreline, on a 3 degree path
    float solar_hour;  // local solar time
    float circ_dist, circ_the, circ_psi;
    float zoom;
};
const shot_case shots[] = {{"airport_day.png", 401, 0.0f, 12.0f, 90.0f, 0.15f, 0.25f, 1.0f},
                           {"airport_night.png", 402, 1.0f * NM, 0.0f, 110.0f, 0.0f, 0.1f, 3.0f},
                           {"airport_apron.png", 401, 0.0f, 12.0f, 110.0f, 0.2f, 0.0f, 1.0f}};
enum { APRON_SHOT = 2 };
constexpr int SHOTS = sizeof shots / sizeof shots[0];

scene_run::stage_pictures pictures(PHASE, shots);  // the second without the airports
struct mark_on_screen {
    double px = -1.0, py = -1.0;
} marks[SHOTS];  // the checked runway point on the screen
float pin[6];        // the aircraft's held x, y, z, the, psi, phi
float threshold[3];  // the runway's threshold on the ground, local frame
float mark[3];       // the point whose pixel is checked
int shot_now = 0;

// The shipped airports have runways only: an apron of 300 by 200 m beside runway 06, 250 m
// down it and 170 m to its right, with a traffic slot's aircraft parked on it (the apron is
// the airport's second piece, so slot 1). Its middle is the checked point.
void add_apron(int apt, float s, float co)
{
    const flt_struct &f = flt[0];
    const float x = f.x + 250.0f * s + 170.0f * co, z = f.z - 250.0f * co + 170.0f * s;
    float lat = 0, lon = 0, el = 0;
    latlonel_with_xyz(&lat, &lon, &el, x, threshold[1], z);
    vec_apt_struct &a = vec_apt[apt];
    a.rwy.resize(1);
    vec_rwy_struct r = a.rwy[0];
    std::memcpy(r.numstr, "xA", 3);
    r.lat = lat, r.lon = lon, r.len = 300.0f, r.width = 200.0f;
    r.code = 0, r.shoulder = 0, r.markings = 0, r.disp = r.blast = 0.0f;
    a.rwy.push_back(r);
    build_region_lists();
    if (pln[1].num_engines == 0 && pln[1].path[0] == 0) load_traffic_plane(1);
    set.draw_parked_aircraft = 1;
    set.draw_aircrafts = std::max(set.draw_aircrafts, 3);
    mark[0] = x, mark[1] = threshold[1], mark[2] = z;
}

// Starts the shot's flight at KSBD runway 06 and works out where the aircraft is held.
void start_shot(const shot_case &c)
{
    int apt = -1;
    ASSERT_TRUE(get_index_from_id("KSBD", 1, &apt, flt[0].lat, flt[0].lon));
    msc.loc_apt_wrl = apt;
    msc.lcl_rwy_ram = 0;
    msc.backwards = 0;
    init_flt(START_AT_AIRPORT, c.where);
    flt_struct &f = flt[0];
    const float s = std::sin(f.psi * deg), co = std::cos(f.psi * deg), glide = 3.0f * deg;
    const float out = c.where == START_ON_FINAL_3NM ? 3.0f * NM : 0.0f;
    threshold[0] = f.x + out * s;
    threshold[1] = f.y - out * std::sin(glide) - pln[0].h_eqlbm;
    threshold[2] = f.z - out * co;
    f.x -= c.back_m * s;
    f.y += c.back_m * std::sin(glide);
    f.z += c.back_m * co;
    f.the = f.phi = 0.0f;
    pin[0] = f.x;
    pin[1] = f.y;
    pin[2] = f.z;
    pin[3] = f.the;
    pin[4] = f.psi;
    pin[5] = f.phi;
    // By day a point 300 m down the centreline, at night the threshold.
    const float ahead = c.where == START_ON_RUNWAY ? 300.0f : 0.0f;
    mark[0] = threshold[0] + ahead * s;
    mark[1] = threshold[1];
    mark[2] = threshold[2] - ahead * co;
    if (&c == &shots[APRON_SHOT]) add_apron(apt, s, co);
}

// The aircraft where the shot wants it, at rest.
void hold_aircraft()
{
    flt_struct &a = flt[0];
    a.x = pin[0];
    a.y = pin[1];
    a.z = pin[2];
    a.double_x = pin[0];
    a.double_y = pin[1];
    a.double_z = pin[2];
    a.the = pin[3];
    a.psi = pin[4];
    a.phi = pin[5];
    a.P = a.Q = a.R = 0.0f;
    euler_to_quat(a.the, a.psi, a.phi, a.q);  // the quaternion is the attitude the model steps
}

// The frame update is next: the flight model starts from the held place. Whatever it makes
// of a frame (a long one on a loaded machine flies the aircraft on), the drawing puts the
// aircraft back before the camera looks (see before).
void frame_start(long n)
{
    const int k = static_cast<int>(n / PHASE), f = static_cast<int>(n % PHASE);
    if (k >= SHOTS) return;
    shot_now = k;
    if (f == 0) start_shot(shots[k]);
    hold_aircraft();
}

// Where the checked point lands on the screen, with the matrices the airports are drawn with.
void project_mark()
{
    double mv[16], pr[16];
    int vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    const double p[4] = {mark[0], mark[1], mark[2], 1.0};
    double e[4], c[4];
    for (int r = 0; r < 4; ++r) e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r] * p[3];
    for (int r = 0; r < 4; ++r) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
    if (c[3] <= 0.0) return;
    marks[shot_now].px = vp[0] + (c[0] / c[3] + 1.0) * 0.5 * vp[2];
    marks[shot_now].py = vp[1] + (c[1] / c[3] + 1.0) * 0.5 * vp[3];
}

void before(long n)
{
    const int k = static_cast<int>(n / PHASE), f = static_cast<int>(n % PHASE);
    if (k >= SHOTS) return;
    const shot_case &c = shots[k];
    hold_aircraft();  // the camera and the scene see the held aircraft, not the model's step
    if (f == 0) APPLICATION_handlemenu(CMD_VIEW_CHASE);  // the chase view
    ren.circ_dist = c.circ_dist;
    ren.circ_the_rad = c.circ_the;
    ren.circ_psi_rad = c.circ_psi;
    ren.zoom_act = ren.zoom_req = c.zoom;
    scene_run::clear_sky_at(c.solar_hour, flt[0].lon);
    flt[0].lan_lite = flt[0].tax_lite = 0;
    const int p = pictures.keep_calls(n);
    if (p == 0)
        scene_call.draw_airports = [] {
            pictures.kept_scene().draw_airports();
            project_mark();
        };
    if (p == 1) scene_call.draw_airports = [] {};
}

void after(long n) { pictures.take(n); }

TEST(AirportPictures, PavementCoversTheRunwayByDayItsLightsShowAtNightAndAnAircraftStandsOnAnApron)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_test_install(PHASE * SHOTS + 20, h), 0);

    for (int k = 0; k < SHOTS; ++k) {
        SCOPED_TRACE(shots[k].file);
        ASSERT_TRUE(pictures.taken(k));
        const auto &full = pictures.whole(k), &no_airports = pictures.without(k);
        const int cx = static_cast<int>(marks[k].px), cy = static_cast<int>(marks[k].py);
        ASSERT_TRUE(cx >= 40 && cx < W - 40 && cy >= 40 && cy < H - 40) << cx << " " << cy;
        if (k == APRON_SHOT) {
            // The parked aircraft and its apron change the ground about the apron's middle.
            const auto d = scene_run::differ(full, no_airports, W, H, cx - 60, cy - 60, cx + 60, cy + 60);
            EXPECT_GT(d.in_box, 60 * 60) << d.in_box;
        } else if (k == 0) {
            // By day the point lies on the pavement, and the pavement covers a good part of
            // the lower picture around it.
            const auto near = scene_run::differ(full, no_airports, W, H, cx - 6, cy - 6, cx + 6, cy + 6);
            EXPECT_EQ(near.in_box, 169);
            const auto d = scene_run::differ(full, no_airports, W, H, cx - 300, cy - 150, cx + 300, cy + 150);
            EXPECT_GT(d.in_box, W * H / 40) << d.in_box;
            EXPECT_GT(d.in_box, d.all * 9 / 10) << d.in_box << " of " << d.all;
        } else {
            // At night the approach, threshold, edge and centreline lights change the dark
            // ground about the threshold (how bright they come out still varies with the load).
            const auto d = scene_run::differ(full, no_airports, W, H, cx - 40, cy - 40, cx + 40, cy + 40);
            EXPECT_GT(d.in_box, 40) << d.in_box;
        }
    }
}

}  // namespace

}  // namespace rendering_airport_pictures_test
