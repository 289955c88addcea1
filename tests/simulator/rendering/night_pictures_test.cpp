// Vantrel at night on a final into KLAX over the Los Angeles basin (night_final.H), looking
// ahead without the panel: the ground hides the stars and the basin's towns show their
// lights; at dusk in the first flight's own rain and on a clear night no star shows over the
// ground, the aircraft or a cloud; a runway light is a sprite glowing toward the eye, near and
// far; and the landing light's pool at 100 ft lies where the beam meets the ground. Each rule draws its frame and
// the same frame without what it looks at (the stars, the other lights, the lamp), and reads
// where the two differ.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_TYPES.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "night_final.H"
#include "picture_run.H"
#include "scene_run.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_night_pictures_test {

namespace {

constexpr int W = 1024, SCREEN_H = 768;
constexpr double DEG = 0.017453292519943295;
// Frames for a place to settle: the region loaded, the terrain built, and the airport sweep
// (ten airports of the region's 200 a frame) through the list, so that the airports in view
// stay the same from one frame to the next.
constexpr long SETTLE = 24;

// The view a frame was drawn with: the world-to-eye matrix, the lens and the viewport.
struct view {
    double mv[16], pr[16];
    int vp[4];
    void read()
    {
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
    }
    // A world point on the screen (pixels from the bottom left); false behind the eye.
    bool project(const double p[3], double *px, double *py) const
    {
        double e[4], c[4];
        for (int r = 0; r < 4; ++r) e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r];
        for (int r = 0; r < 4; ++r) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
        if (!(c[3] > 0.0)) return false;
        *px = vp[0] + (c[0] / c[3] + 1.0) * 0.5 * vp[2];
        *py = vp[1] + (c[1] / c[3] + 1.0) * 0.5 * vp[3];
        return true;
    }
    // The world direction of the ray through the middle of a pixel.
    void ray(int x, int y, double d[3]) const
    {
        ray_at(2.0 * (x + 0.5 - vp[0]) / vp[2] - 1.0, 2.0 * (y + 0.5 - vp[1]) / vp[3] - 1.0, d);
    }
    // The same through a point of the lens (-1 .. 1 across and up the viewport).
    void ray_at(double nx, double ny, double d[3]) const
    {
        const double e[3] = {(nx + pr[8]) / pr[0], (ny + pr[9]) / pr[5], -1.0};
        // The model-view's turn is orthonormal: its transpose turns the eye's axes back.
        for (int k = 0; k < 3; ++k) d[k] = mv[4 * k] * e[0] + mv[4 * k + 1] * e[1] + mv[4 * k + 2] * e[2];
        const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int k = 0; k < 3; ++k) d[k] /= n;
    }
    // Pixels a length at a distance spans on the screen.
    double pixels(double length, double distance) const { return length / distance * pr[0] * vp[2] * 0.5; }
};

double brightness(const std::vector<unsigned char> &px, size_t p) { return (px[p] + px[p + 1] + px[p + 2]) / 3.0; }

// The airports' lights and the region's beacons (airport, latitude, longitude), kept while a
// frame draws without them.
std::vector<vec_rwy_geo_struct> kept_geo;
struct beacon {
    int apt;
    float lat, lon;
};
std::vector<beacon> kept_beacons;

// For two frames that are to differ only in what a test changes: what moves, flickers or
// blinks is left out (the other aircraft, cars, ships, puffs and trails, fires, ordnance, the
// airports' lights and beacons), and both fly next to no time (what steps before the drawing
// and after it), so they draw the same moment. after_the_moment puts the lights back.
void hold_the_moment()
{
    kept_geo = vec_rwy_geo;
    for (vec_rwy_geo_struct &g : vec_rwy_geo) g.vec_apt_lit.clear();
    kept_beacons.clear();
    for (int k = 0; k <= apt_lcl_max; ++k) {
        vec_apt_struct &a = vec_apt[static_cast<size_t>(apt_lcl_to_wrl[k])];
        kept_beacons.push_back({apt_lcl_to_wrl[k], a.bcn_lat, a.bcn_lon});
        a.bcn_lat = a.bcn_lon = 0.0f;
    }
    scene_call.draw_other_planes = [](int, int) {};
    scene_call.draw_cars = [] {};
    scene_call.draw_puffs = [] {};
    scene_call.draw_exhaust_trails = [] {};
    scene_call.draw_fires = [] {};
    scene_call.draw_ordnance = [] {};
    scene_call.draw_ships = [] {};
    clk.prd = 1.0e-4f;
}

void after_the_moment()
{
    vec_rwy_geo = kept_geo;
    for (const beacon &b : kept_beacons) {
        vec_apt[static_cast<size_t>(b.apt)].bcn_lat = b.lat;
        vec_apt[static_cast<size_t>(b.apt)].bcn_lon = b.lon;
    }
}

// Runs Vantrel on a test installation through the frames the hooks ask for, the final started
// and the aircraft held at the place night_final::place last set.
int run_night(long frames, void (*before)(long), void (*after)(long))
{
    static void (*b)(long), (*a)(long);
    b = before, a = after;
    scene_run::hooks h;
    h.frame_start = [](long n) {
        if (n == 0) {
            ASSERT_TRUE(night_final::start());
        }
        night_final::hold();
    };
    h.before_draw = [](long n) {
        if (n == 0) APPLICATION_handlemenu(CMD_VIEW_AHEAD);  // ahead, no panel
        night_final::night();
        night_final::hold();
        b(n);
    };
    h.after_draw = [](long n) { a(n); };
    return scene_run::run_on_test_install(frames, h);
}

// ---- The night final: the stars above the horizon, the towns lit ----------------------------

// The whole frame, then the same without the stars.
constexpr long FINAL_WHOLE = SETTLE, FINAL_STARLESS = SETTLE + 1;
std::vector<unsigned char> final_whole, final_starless;
view final_view;
float final_horizon_deg;
unsigned kept_stars[4];
scene_calls kept_calls;

void final_before(long n)
{
    kept_calls = scene_call;
    std::memcpy(kept_stars, star_lists, sizeof kept_stars);
    if (n == FINAL_STARLESS) std::memset(star_lists, 0, sizeof star_lists);
    if (n >= FINAL_WHOLE) hold_the_moment();
    // The stars are drawn round the eye in the world's axes, the view set up.
    scene_call.draw_stars_sun_moon = [](const float rgb[3], float x1, float y1, float x2, float y2) {
        final_view.read();
        final_horizon_deg = sky_horizon_deg();
        kept_calls.draw_stars_sun_moon(rgb, x1, y1, x2, y2);
    };
}

void final_after(long n)
{
    scene_call = kept_calls;
    if (n >= FINAL_WHOLE) after_the_moment();
    std::memcpy(star_lists, kept_stars, sizeof kept_stars);
    if (n == FINAL_WHOLE) {
        final_whole = scene_run::read_screen(W, SCREEN_H);
        const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../night_final.png";
        PLAT_png_write_rgb(out.c_str(), final_whole.data(), W, SCREEN_H);
    }
    if (n == FINAL_STARLESS) final_starless = scene_run::read_screen(W, SCREEN_H);
}

// A picture's share of light pixels (a channel at 96 or more) among those looking below the
// sky's horizon row: the lights of the ground. The picture may be of another size than the
// view: the scene keeps its width's field of view whatever the window, and shows more of the
// sky and ground in a taller one.
float share_of_lights(const std::vector<unsigned char> &px, int w, int h, const view &v, float horizon_deg)
{
    const double taller = (static_cast<double>(h) / w) / (static_cast<double>(v.vp[3]) / v.vp[2]);
    long below = 0, lit = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double d[3];
            v.ray_at(2.0 * (x + 0.5) / w - 1.0, (2.0 * (y + 0.5) / h - 1.0) * taller, d);
            if (std::asin(d[1]) / DEG >= horizon_deg) continue;
            ++below;
            const size_t p = (static_cast<size_t>(y) * w + x) * 3;
            lit += std::max({px[p], px[p + 1], px[p + 2]}) >= 96;
        }
    return below > 0 ? static_cast<float>(lit) / static_cast<float>(below) : 0.0f;
}

// The night final drawn as the Parts draw it, kept as the reference of what the basin shows:
// the docs' picture, made by `scene_timing --case night_final` (1280 x 1024, rows from the top).
bool reference_picture(std::vector<unsigned char> *px, int *w, int *h)
{
    const std::string path = std::string(KESTOVAR_SOURCE_DIR) + "/docs/night-final.png";
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> data;
    unsigned char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) data.insert(data.end(), buf, buf + n);
    std::fclose(f);
    char error[256];
    plat_png *png = PLAT_png_open(data.data(), data.size(), 3, nullptr, error, sizeof error);
    if (!png) return false;
    *w = PLAT_png_width(png), *h = PLAT_png_height(png);
    px->assign(static_cast<size_t>(*w) * static_cast<size_t>(*h) * 3, 0);
    std::vector<unsigned char *> rows(static_cast<size_t>(*h));
    // Rows from the bottom, as the screen is read.
    for (int y = 0; y < *h; ++y) rows[static_cast<size_t>(y)] = px->data() + static_cast<size_t>(*h - 1 - y) * *w * 3;
    const int ok = PLAT_png_read(png, rows.data(), error, sizeof error);
    PLAT_png_close(png);
    return ok == 1;
}

TEST(NightPictures, OnTheFinalTheGroundHidesTheStarsAndTheBasinIsLit)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    EXPECT_EQ(run_night(FINAL_STARLESS + 1, final_before, final_after), 0);
    ASSERT_EQ(final_whole.size(), static_cast<size_t>(W * SCREEN_H * 3));
    ASSERT_EQ(final_starless.size(), final_whole.size());

    // Every pixel the stars brightened looks above the horizon row (half a pixel's slack). The
    // starless frame comes second: a town light of a terrain cell built a frame late shows
    // in it alone, and adds nothing the stars are taken for.
    const double slack = 0.5 / final_view.pixels(1.0, 1.0) / DEG;
    int stars = 0, below = 0;
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t p = (static_cast<size_t>(y) * W + x) * 3;
            if (brightness(final_whole, p) - brightness(final_starless, p) < 4.0) continue;
            ++stars;
            double d[3];
            final_view.ray(x, y, d);
            below += std::asin(d[1]) / DEG < final_horizon_deg - slack;
        }
    EXPECT_GT(stars, 500) << "the night sky has its stars";
    EXPECT_EQ(below, 0) << "star pixels below the horizon row at " << final_horizon_deg << " degrees";

    // The towns' lights over the basin, at least half the share the reference shows.
    std::vector<unsigned char> ref;
    int rw = 0, rh = 0;
    ASSERT_TRUE(reference_picture(&ref, &rw, &rh));
    const float reference = share_of_lights(ref, rw, rh, final_view, final_horizon_deg);
    const float seen = share_of_lights(final_whole, W, SCREEN_H, final_view, final_horizon_deg);
    EXPECT_GT(reference, 0.0005f) << "the reference shows the basin lit";
    EXPECT_GE(seen, 0.5f * reference) << seen << " of the ground lit, the reference " << reference;
}

// ---- No star over the ground, the aircraft or a cloud, in the first flight's weather too ----

// The first flight's own weather and hour as a fresh installation has them (an overcast over
// heavy rain, 3 nm, at dusk), kept from the run's first frame; the clear night is night()'s.
struct set_weather {
    int cld_type[2];
    float base[2], tops[2], vis, rain, storm, zulu;
    int date;
    void keep()
    {
        for (int i = 0; i < 2; ++i) cld_type[i] = atm.cld_type[i], base[i] = atm.base_h_MSL[i], tops[i] = atm.tops_h_MSL[i];
        vis = atm.vis_rep, rain = atm.rain_set, storm = atm.tstm_set, zulu = msc.zulu_time, date = msc.locl_date_jan1;
    }
    void put() const
    {
        for (int i = 0; i < 2; ++i) atm.cld_type[i] = cld_type[i], atm.base_h_MSL[i] = base[i], atm.tops_h_MSL[i] = tops[i];
        atm.vis_rep = vis, atm.rain_set = rain, atm.tstm_set = storm, msc.zulu_time = zulu, msc.locl_date_jan1 = date;
    }
};
set_weather first_flight;

// THINNED: the clear night after slow frames, which thin the visibility (the frame rate's
// notice says so) as far as they may.
enum sky_weather { FIRST_FLIGHT, FIRST_FLIGHT_15NM, THINNED, CLEAR_NIGHT };
const struct sky_case {
    const char *name;
    sky_weather weather;
    int view;
    const char *picture;  // written beside the build, or none
} sky_cases[] = {{"the first flight's weather, ahead", FIRST_FLIGHT, CMD_VIEW_AHEAD, "night_final_rain.png"},
                 {"the first flight's weather, chase", FIRST_FLIGHT, CMD_VIEW_CHASE, "night_final_rain_chase.png"},
                 {"the first flight's weather at 15 nm, ahead", FIRST_FLIGHT_15NM, CMD_VIEW_AHEAD, nullptr},
                 {"a clear night, ahead", CLEAR_NIGHT, CMD_VIEW_AHEAD, nullptr},
                 {"a clear night, chase", CLEAR_NIGHT, CMD_VIEW_CHASE, nullptr},
                 {"a clear night after slow frames, ahead", THINNED, CMD_VIEW_AHEAD, nullptr}};
constexpr int SKY_CASES = sizeof sky_cases / sizeof sky_cases[0];
// Per case, once its view and weather have settled, the scene is drawn four times in the same
// moment: whole, then without the stars, without the rain and without the aircraft.
enum sky_frame { SKY_WHOLE, SKY_STARLESS, SKY_DRY, SKY_PLANELESS, SKY_FRAMES };
constexpr long SKY_PHASE = 10;

struct sky_seen {
    std::vector<unsigned char> frames[SKY_FRAMES];
    view v;
    float horizon_deg = 0.0f;
    float precipitation = 0.0f;  // the rain and snow round the aircraft, as drawn
    float lights = 0.0f;         // the share of the ground's pixels lit
};
sky_seen skies[SKY_CASES];

// The case of a run's frame n and the frame within it; the first case starts once the place
// has settled.
int sky_case_of(long n, long *frame)
{
    *frame = n < SETTLE ? 0 : (n - SETTLE) % SKY_PHASE;
    return n < SETTLE ? 0 : static_cast<int>((n - SETTLE) / SKY_PHASE);
}

void sky_before(long n)
{
    long f;
    const int c = sky_case_of(n, &f);
    if (c >= SKY_CASES) return;
    const sky_case &k = sky_cases[c];
    if (f == 0) APPLICATION_handlemenu(k.view);
    const float thinned = atm.vis_frmult;  // as the frame rate left it
    night_final::night();
    if (k.weather != CLEAR_NIGHT && k.weather != THINNED) {
        first_flight.put();
        if (k.weather == FIRST_FLIGHT_15NM) atm.vis_rep = 15.0f * 1852.0f;
    }
    night_final::hold();
    // Each frame slow, for the frame-rate governor that runs before the next one is drawn.
    scene_run::current().full_visibility = k.weather != THINNED;
    if (k.weather == THINNED) {
        atm.vis_frmult = f == 0 ? 0.1f : thinned;
        clk.prd = clk.prd_max;
        clk.puff1 = 1;  // the governor's second
    }
}

// The scene drawn once more in this frame's moment, with a drawer left out, and read.
std::vector<unsigned char> scene_without(int left_out, sky_seen &s)
{
    kept_calls = scene_call;
    // Of the planes only the user's: the traffic's lights blink.
    scene_call.draw_other_planes = [](int first, int) { kept_calls.draw_other_planes(first, 0); };
    if (left_out == SKY_STARLESS) scene_call.draw_stars_sun_moon = [](const float *, float, float, float, float) {};
    if (left_out == SKY_DRY) scene_call.sky_draw_precipitation = [](const float *, int) {};
    if (left_out == SKY_PLANELESS) scene_call.draw_other_planes = [](int, int) {};
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    draw_scene_3d();
    scene_call = kept_calls;
    if (left_out == SKY_WHOLE) {
        // The view the stars are drawn in, or would be: the view set up, the picture's 3-D view.
        s.v.read();
        s.horizon_deg = sky_horizon_deg();
    }
    return scene_run::read_screen(W, SCREEN_H);
}

void sky_after(long n)
{
    long f;
    const int c = sky_case_of(n, &f);
    if (n < SETTLE || c >= SKY_CASES || f != SKY_PHASE - 1) return;
    sky_seen &s = skies[c];
    s.precipitation = atm.rain_rat_amb + atm.snow_rat_amb;
    for (int k = SKY_FRAMES - 1; k >= 0; --k) s.frames[k] = scene_without(k, s);
    if (sky_cases[c].picture) {
        const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../" + sky_cases[c].picture;
        PLAT_png_write_rgb(out.c_str(), s.frames[SKY_WHOLE].data(), W, SCREEN_H);
    }
}

// The specks a drawer adds to a frame, as a star looks: groups of touching pixels it brightens
// by 12 or more, spanning at most 3 pixels either way, round which it changes nothing (by 3 or
// more) for 2 pixels. A streak of rain is longer, and a piece of one has its fainter rest beside.
int specks_added(const std::vector<unsigned char> &with, const std::vector<unsigned char> &without)
{
    const size_t n = static_cast<size_t>(W) * SCREEN_H;
    std::vector<float> added(n);
    for (size_t p = 0; p < n; ++p) added[p] = static_cast<float>(brightness(with, 3 * p) - brightness(without, 3 * p));
    std::vector<char> seen(n);
    int specks = 0;
    std::vector<size_t> todo;
    for (size_t p0 = 0; p0 < n; ++p0) {
        if (!(added[p0] >= 12.0f) || seen[p0]) continue;
        int x1 = W, x2 = -1, y1 = SCREEN_H, y2 = -1;
        todo.push_back(p0), seen[p0] = 1;
        while (!todo.empty()) {
            const size_t p = todo.back();
            todo.pop_back();
            const int x = static_cast<int>(p % W), y = static_cast<int>(p / W);
            x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= W || yy >= SCREEN_H) continue;
                    const size_t q = static_cast<size_t>(yy) * W + xx;
                    if (added[q] >= 12.0f && !seen[q]) seen[q] = 1, todo.push_back(q);
                }
        }
        if (x2 - x1 >= 3 || y2 - y1 >= 3) continue;
        bool alone = true;
        for (int y = std::max(0, y1 - 2); y <= std::min(SCREEN_H - 1, y2 + 2); ++y)
            for (int x = std::max(0, x1 - 2); x <= std::min(W - 1, x2 + 2); ++x)
                if ((x < x1 || x > x2 || y < y1 || y > y2) && std::fabs(added[static_cast<size_t>(y) * W + x]) >= 3.0f)
                    alone = false;
        specks += alone;
    }
    return specks;
}

// The final at dusk in the weather a fresh installation first flies (heavy rain under the
// overcast), and on a clear night: the stars show only in the sky above the horizon, never
// on the aircraft, and the rain draws streaks, not specks that read as stars. After slow frames
// have thinned the visibility the night's towns and runway still show their lights.
TEST(NightPictures, NoStarOverTheGroundTheAircraftOrACloudInTheFirstFlightsWeatherNorOnAClearNight)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.frame_start = [](long n) {
        if (n == 0) {
            first_flight.keep();
            ASSERT_TRUE(night_final::start());
        }
        night_final::hold();
    };
    h.before_draw = sky_before;
    h.after_draw = sky_after;
    EXPECT_EQ(scene_run::run_on_test_install(SETTLE + SKY_PHASE * SKY_CASES + 1, h), 0);
    EXPECT_EQ(first_flight.cld_type[0], 4) << "the first flight flies under an overcast";
    EXPECT_GT(first_flight.rain, 0.5f) << "in heavy rain";
    for (int c = 0; c < SKY_CASES; ++c) {
        const sky_case &k = sky_cases[c];
        const sky_seen &s = skies[c];
        SCOPED_TRACE(k.name);
        for (const auto &px : s.frames) ASSERT_EQ(px.size(), static_cast<size_t>(W * SCREEN_H * 3));
        const auto &whole = s.frames[SKY_WHOLE], &starless = s.frames[SKY_STARLESS], &dry = s.frames[SKY_DRY],
                   &planeless = s.frames[SKY_PLANELESS];
        const double slack = 0.5 / s.v.pixels(1.0, 1.0) / DEG;
        int stars = 0, below = 0, on_aircraft = 0;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < W; ++x) {
                const size_t p = (static_cast<size_t>(y) * W + x) * 3;
                if (brightness(whole, p) - brightness(starless, p) < 4.0) continue;
                ++stars;
                double d[3];
                s.v.ray(x, y, d);
                below += std::asin(d[1]) / DEG < s.horizon_deg - slack;
                on_aircraft += std::abs(brightness(whole, p) - brightness(planeless, p)) >= 4.0;
            }
        if (k.weather == CLEAR_NIGHT || k.weather == THINNED) {
            EXPECT_GT(stars, 500) << "the night sky has its stars";
        } else {
            EXPECT_GT(s.precipitation, 0.5f) << "it rains or snows round the aircraft";
            EXPECT_EQ(stars, 0) << "the overcast over the aircraft hides them";
        }
        EXPECT_EQ(below, 0) << "star pixels below the horizon row";
        EXPECT_EQ(on_aircraft, 0) << "star pixels on the aircraft";
        EXPECT_EQ(specks_added(whole, dry), 0) << "specks of rain";
        skies[c].lights = share_of_lights(whole, W, SCREEN_H, s.v, s.horizon_deg);
    }
    // Slow frames thin the view, but the towns and the runway ahead keep their lights.
    const auto lights_ahead = [](sky_weather w) {
        for (int c = 0; c < SKY_CASES; ++c)
            if (sky_cases[c].weather == w && sky_cases[c].view == CMD_VIEW_AHEAD) return skies[c].lights;
        return 0.0f;
    };
    EXPECT_GT(lights_ahead(CLEAR_NIGHT), 0.0005f);
    EXPECT_GE(lights_ahead(THINNED), 0.35f * lights_ahead(CLEAR_NIGHT)) << "after slow frames, of the clear night's";
}

// ---- A runway light: a sprite round its point, near and far ---------------------------------

const float light_nm[] = {0.1f, 1.0f, 5.0f};  // the aircraft's distance from the threshold
constexpr int LIGHT_CASES = sizeof light_nm / sizeof light_nm[0];
// Per case: settle, the one light alone, then no light.
constexpr long LIGHT_PHASE = SETTLE + 2;

struct light_seen {
    std::vector<unsigned char> one, none;
    view v;
    double at[3];     // the light as drawn, moved toward the eye as the airports move their lights
    double distance;  // from the eye
};
light_seen lights_seen[LIGHT_CASES];
int light_case_drawn;

// The one light kept: of runway 25L's steady lights seen from the final, the nearest to the
// threshold, where the start's path meets the ground 10 nm ahead of it.
int chosen_geo = -1;
vec_apt_lit_struct chosen_light;

void choose_light()
{
    const vec_rwy_struct &r = vec_apt[night_final::airport()].rwy[night_final::RUNWAY];
    chosen_geo = r.geo_ind;
    ASSERT_GE(chosen_geo, 0);
    const float(&s)[6] = night_final::start_pin();
    const double D = 10.0 * 1852.0, tx = s[0] + D * std::sin(s[4] * DEG), tz = s[2] - D * std::cos(s[4] * DEG);
    double best = 1e30;
    for (const vec_apt_lit_struct &l : vec_rwy_geo[static_cast<size_t>(chosen_geo)].vec_apt_lit) {
        const int code = l.col % 1000;
        // Seen only from the runway's other end, a slope, flasher or strobe light, or one of the
        // kind that has no glare close by.
        if ((l.col >= 1000 && l.col < 2000) || (code >= 94 && code <= 107)) continue;
        const double dx = l.xyz[0] - tx, dz = l.xyz[2] - tz;
        if (dx * dx + dz * dz < best) best = dx * dx + dz * dz, chosen_light = l;
    }
    ASSERT_LT(best, 100.0 * 100.0) << "a light by the threshold";
}

void lights_before(long n)
{
    const int c = static_cast<int>(n / LIGHT_PHASE), f = static_cast<int>(n % LIGHT_PHASE);
    kept_calls = scene_call;
    if (c >= LIGHT_CASES) return;
    if (f == 0) night_final::place(light_nm[c]);
    flt[0].lan_lite = flt[0].tax_lite = 0;  // the landing light's pool is not what is looked at
    if (f < SETTLE) return;
    if (chosen_geo < 0) choose_light();
    // Nothing else shines: no other light, no beacon, no star, no town.
    hold_the_moment();
    if (f == SETTLE) vec_rwy_geo[static_cast<size_t>(chosen_geo)].vec_apt_lit.push_back(chosen_light);
    scene_call.draw_stars_sun_moon = [](const float *, float, float, float, float) {};
    scene_call.landuse_draw_visible = [] {};
    light_case_drawn = c;
    // The airports are drawn in the world's axes: the view and where the light stands.
    scene_call.draw_airports = [] {
        light_seen &s = lights_seen[light_case_drawn];
        s.v.read();
        const double lift = (ren.view_xyz[1] - env.local_y_vp) * 0.01;
        s.at[0] = chosen_light.xyz[0] - lift * ren.sin_final_psi * ren.cos_final_the;
        s.at[1] = chosen_light.xyz[1] - lift * ren.sin_final_the;
        s.at[2] = chosen_light.xyz[2] + lift * ren.cos_final_psi * ren.cos_final_the;
        const double d[3] = {s.at[0] - ren.view_xyz[0], s.at[1] - ren.view_xyz[1], s.at[2] - ren.view_xyz[2]};
        s.distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        kept_calls.draw_airports();
    };
}

void lights_after(long n)
{
    scene_call = kept_calls;
    const int c = static_cast<int>(n / LIGHT_PHASE), f = static_cast<int>(n % LIGHT_PHASE);
    if (c >= LIGHT_CASES || f < SETTLE) return;
    (f == SETTLE ? lights_seen[c].one : lights_seen[c].none) = scene_run::read_screen(W, SCREEN_H);
    after_the_moment();
}

TEST(NightPictures, ARunwayLightIsASpriteRoundItsPointNearAndFar)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    EXPECT_EQ(run_night(LIGHT_PHASE * LIGHT_CASES, lights_before, lights_after), 0);
    for (int c = 0; c < LIGHT_CASES; ++c) {
        const light_seen &s = lights_seen[c];
        SCOPED_TRACE(light_nm[c]);
        ASSERT_EQ(s.one.size(), static_cast<size_t>(W * SCREEN_H * 3));
        ASSERT_EQ(s.none.size(), s.one.size());
        double px = 0.0, py = 0.0;
        ASSERT_TRUE(s.v.project(s.at, &px, &py));
        // The sprite's half size as the Parts size it with the distance, at least a pixel and a
        // half; close by, its glare's.
        const double half = std::max(s.v.pixels(std::pow(s.distance, 0.7) * 0.01, s.distance), 1.5) *
                            (s.distance * s.distance < 150000.0 ? 4.0 : 1.0);
        const double reach = half * std::sqrt(2.0) + 2.0;
        // What changes round the light's point, far past the sprite's reach.
        int n = 0, x1 = W, x2 = -1, y1 = SCREEN_H, y2 = -1;
        double sx = 0.0, sy = 0.0;
        const int cx = static_cast<int>(px), cy = static_cast<int>(py), look = 64;
        for (int y = std::max(0, cy - look); y < std::min(SCREEN_H, cy + look); ++y)
            for (int x = std::max(0, cx - look); x < std::min(W, cx + look); ++x) {
                const size_t p = (static_cast<size_t>(y) * W + x) * 3;
                if (brightness(s.one, p) - brightness(s.none, p) < 4.0) continue;
                ++n, sx += x + 0.5, sy += y + 0.5;
                x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
                EXPECT_LE(std::hypot(x + 0.5 - px, y + 0.5 - py), reach) << "at " << x << ", " << y;
            }
        ASSERT_GT(n, 0) << "the light shows";
        // Round its point, as wide as tall: nothing of it lies along the ground.
        EXPECT_NEAR(sx / n, px, 1.5) << "the pixels' middle across";
        EXPECT_NEAR(sy / n, py, 1.5) << "the pixels' middle up and down";
        EXPECT_NEAR(x2 - x1, y2 - y1, 3) << "as wide as tall";
    }
}

// ---- The landing light's pool at 100 ft and close to the ground ------------------------------

// The heights up the path: at 100 ft the pool lies where the beam meets the ground; at both and
// at 20 ft, close under the lamp, it is lit ground that keeps its falling off, never a flat
// white blob (it was one, clipped, from 100 ft down).
const float pool_ft[] = {100.0f, 20.0f};
constexpr int POOL_CASES = sizeof pool_ft / sizeof pool_ft[0];
constexpr long POOL_PHASE = SETTLE + 2;  // per case: settle, lit, dark
struct pool_seen {
    std::vector<unsigned char> lit, dark;
    view v;
    landing_beam beam;
    float ground;
    double eye[3];
};
pool_seen pools[POOL_CASES];
int pool_now;
void (*kept_lite_hook)(int, int);

void pool_before(long n)
{
    const int c = static_cast<int>(n / POOL_PHASE);
    const long f = n % POOL_PHASE;
    kept_calls = scene_call;
    kept_lite_hook = lite_vars_hook;
    if (c >= POOL_CASES) return;
    pool_now = c;
    if (f == 0) night_final::place(night_final::nm_at_height(pool_ft[c] * 0.3048f));
    flt[0].lan_lite = f == SETTLE + 1 ? 0 : 1;
    flt[0].tax_lite = 0;
    if (f >= SETTLE) hold_the_moment();
    // The terrain pass places the light with the view set up: the view, and the beam.
    if (f == SETTLE)
        lite_vars_hook = [](int on, int place) {
            kept_lite_hook(on, place);
            if (!on || !place || !ren.plot_lan_lite) return;
            pool_seen &s = pools[pool_now];
            s.v.read();
            s.beam = lan_lite_beam;
            s.ground = env.local_y_cg;
            std::copy(ren.view_xyz, ren.view_xyz + 3, s.eye);
        };
}

void pool_after(long n)
{
    lite_vars_hook = kept_lite_hook;
    scene_call = kept_calls;
    const int c = static_cast<int>(n / POOL_PHASE);
    const long f = n % POOL_PHASE;
    if (c >= POOL_CASES || f < SETTLE) return;
    after_the_moment();
    (f == SETTLE ? pools[c].lit : pools[c].dark) = scene_run::read_screen(W, SCREEN_H);
    if (f == SETTLE && c == 0) {
        const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../night_final_pool.png";
        PLAT_png_write_rgb(out.c_str(), pools[c].lit.data(), W, SCREEN_H);
    }
}

TEST(NightPictures, TheLandingLightsPoolLiesWhereTheBeamMeetsTheGroundAndIsNoWhiteBlobCloseUnderIt)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    EXPECT_EQ(run_night(POOL_PHASE * POOL_CASES, pool_before, pool_after), 0);
    for (int c = 0; c < POOL_CASES; ++c) {
        SCOPED_TRACE(pool_ft[c]);
        const pool_seen &s = pools[c];
        ASSERT_EQ(s.lit.size(), static_cast<size_t>(W * SCREEN_H * 3));
        ASSERT_EQ(s.dark.size(), s.lit.size());
        const landing_beam &b = s.beam;
        ASSERT_NEAR(b.height, pool_ft[c] * 0.3048f, 10.0f) << "the lamp's height above the ground";

        // What the pool adds; how many pixels it brings to white, and how many lie within
        // three levels of its brightest (a flat top, as a clipped light has).
        std::vector<double> added(static_cast<size_t>(W) * SCREEN_H);
        double most = 0.0;
        int white = 0;
        for (size_t p = 0; p < added.size(); ++p) {
            added[p] = brightness(s.lit, 3 * p) - brightness(s.dark, 3 * p);
            most = std::max(most, added[p]);
            white += added[p] >= 8.0 && s.lit[3 * p] >= 250 && s.lit[3 * p + 1] >= 250 && s.lit[3 * p + 2] >= 250;
        }
        int lit = 0, top = 0;
        for (double a : added) lit += a >= 8.0, top += a >= 8.0 && a >= most - 3.0;
        ASSERT_GT(lit, 2000) << "the pool shows";
        EXPECT_EQ(white, 0) << "pixels the pool makes white";
        EXPECT_LT(top, lit / 10) << "of the pool within three levels of its brightest";
        if (c != 0) continue;

        // At 100 ft, the footprint as the Parts give it: the beam's lower edge meets the ground
        // D_near ahead of the lamp, its middle D_c ahead; the pool is L long from there and R / k wide.
        const double h = b.height, w = b.half_angle;
        const double E = std::min(b.pitch - w, -1.0), C = std::min<double>(b.pitch, -1.0);
        const double d_near = std::tan((E + 90.0) * DEG) * h, d_c = std::tan((C + 90.0) * DEG) * h;
        const double R = std::sqrt(h * h + d_c * d_c) * std::tan(w * DEG), L = R / std::cos((C + 90.0) * DEG);
        const double k = std::min(1.0, std::max(0.35, 0.35 - C * 0.65 / 90.0));
        const double sP = std::sin(b.heading * DEG), cP = std::cos(b.heading * DEG);
        // Where the lamp lights the ground: its nearest and farthest point ahead, its widest reach.
        double nearest = 1e30, farthest = -1e30, widest = 0.0;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < W; ++x) {
                if (added[static_cast<size_t>(y) * W + x] < 8.0) continue;
                double d[3];
                s.v.ray(x, y, d);
                if (!(d[1] < -1e-6)) continue;
                // The ground under the aircraft as a plane, seen from the eye.
                const double t = (s.ground - s.eye[1]) / d[1];
                const double gx = s.eye[0] + t * d[0] - b.lamp[0], gz = s.eye[2] + t * d[2] - b.lamp[2];
                const double ahead = gx * sP - gz * cP, across = gx * cP + gz * sP;
                nearest = std::min(nearest, ahead), farthest = std::max(farthest, ahead);
                widest = std::max(widest, std::fabs(across));
            }
        EXPECT_NEAR(nearest, d_near, 0.15 * d_near) << "its near edge where the beam's lower edge meets the ground";
        EXPECT_LE(farthest, d_near + 0.25 * L) << "bright only near: the light falls off with the distance";
        EXPECT_LE(widest, R / (2.0 * k)) << "within the footprint's width";
    }
}

}  // namespace

}  // namespace rendering_night_pictures_test
