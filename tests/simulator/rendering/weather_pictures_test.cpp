// Vantrel started on the built installation under the weather: scattered cumulus by day and at dusk,
// cumulus under an overcast with rain seen from below, the eye inside the cloud, stars by night and a storm
// with a lightning bolt. The pictures are written beside the build (weather_*.png) for a
// person to look at; each is checked against the same frame drawn once more without what
// it shows (the clouds, the rain, the stars, the bolt), and the one inside the cloud against
// its fog colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SHELL.H"
#include "picture_run.H"
#include "scene_run.H"
#include "stage_pictures.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_weather_pictures_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long PHASE = 120;

enum shot_kind { CUMULUS, OVERCAST_RAIN, IN_CLOUD, STARS, STORM };
struct shot_case {
    const char *file;
    shot_kind kind;
    float solar_hour;
};
const shot_case shots[] = {{"weather_cumulus.png", CUMULUS, 12.0f},
                           {"weather_cumulus_dusk.png", CUMULUS, 18.6f},
                           {"weather_overcast_rain.png", OVERCAST_RAIN, 12.0f},
                           {"weather_in_cloud.png", IN_CLOUD, 12.0f},
                           {"weather_stars.png", STARS, 20.5f},
                           {"weather_storm.png", STORM, 17.0f}};
constexpr int SHOTS = sizeof shots / sizeof shots[0];

scene_run::stage_pictures pictures(PHASE, shots);  // the second without the shot's subject
float fog[SHOTS][3];
float ground;  // the airport's elevation, metres

void configure(const shot_case &c, int f)
{
    msc.use_sys_time = 0;
    atm.use_realwxr = 0;
    msc.locl_date_jan1 = c.kind == STARS ? 355 : 172;  // a long winter night with the moon up
    msc.zulu_time = scene_run::zulu_for(c.solar_hour, flt[0].lon);
    atm.vis_rep = 40000.0f;
    // The full visibility whatever the machine's load (a slow frame would thin it), and no
    // notice over slow frames in the way.
    atm.vis_frmult = 1.0f;
    set.warn_framerate_low = 0;
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.rain_set = atm.tstm_set = 0.0f;
    atm.rain_rat_amb = atm.snow_rat_amb = atm.hail_rat_amb = 0.0f;
    atm.lightning_flashing = 0;
    ren.sel_cld_num_rat = 0.35f, ren.sel_cld_rad_rat = 0.7f;
    if (f == 0) ground = flt[0].y - flt[0].y_agl;
    switch (c.kind) {
    case CUMULUS:
        atm.cld_type[0] = 3, atm.base_h_MSL[0] = ground + 900.0f, atm.tops_h_MSL[0] = ground + 2500.0f;
        break;
    case OVERCAST_RAIN:
        // Scattered cumulus under an overcast.
        atm.cld_type[0] = 3, atm.base_h_MSL[0] = ground + 300.0f, atm.tops_h_MSL[0] = ground + 1200.0f;
        atm.cld_type[1] = 4, atm.base_h_MSL[1] = ground + 2600.0f, atm.tops_h_MSL[1] = ground + 3500.0f;
        atm.rain_rat_amb = 1.0f;
        atm.vis_rep = 20000.0f;
        break;
    case IN_CLOUD:
        atm.cld_type[0] = 4, atm.base_h_MSL[0] = ground - 200.0f, atm.tops_h_MSL[0] = ground + 1500.0f;
        break;
    case STARS:
        break;
    case STORM:
        atm.cld_type[0] = 4, atm.base_h_MSL[0] = ground + 700.0f, atm.tops_h_MSL[0] = ground + 3000.0f;
        atm.lightning_flashing = 1;
        atm.strike_distance = 3.0f;
        {
            // A bolt 2.5 km beyond the aircraft as the camera sees it, from the base to the ground.
            const float dx = flt[0].x - ren.view_xyz[0], dz = flt[0].z - ren.view_xyz[2];
            const float d = std::fmax(std::hypot(dx, dz), 1.0f);
            const float bx = flt[0].x + 2500.0f * dx / d, bz = flt[0].z + 2500.0f * dz / d;
            for (int b = 0; b < 4; ++b)
                for (int k = 0; k < 20; ++k) {
                    const float t = k / 19.0f;
                    atm.strikeXYZ[b][k][0] = bx + 60.0f * b + 40.0f * std::sin(k * 1.7f + b);
                    atm.strikeXYZ[b][k][1] = atm.base_h_MSL[0] - t * (atm.base_h_MSL[0] - ground) - 200.0f * b;
                    atm.strikeXYZ[b][k][2] = bz + 40.0f * std::cos(k * 2.3f + b);
                }
        }
        break;
    }
}

void before(long n)
{
    const int k = static_cast<int>(n / PHASE), f = static_cast<int>(n % PHASE);
    if (k >= SHOTS) return;
    const shot_case &c = shots[k];
    if (f == 0) {
        APPLICATION_handlemenu(1017);
        ren.circ_dist = 110.0f;
        ren.circ_the_rad = c.kind == STARS ? 0.02f : 0.12f;
        ren.circ_psi_rad = 0.5f;
    }
    configure(c, f);
    if (c.kind == STARS && f > 0) {
        // The camera turned toward the moon (its place as the sky step left it last frame).
        const float d2r = 0.0174533f;
        float v[3] = {0.0f, 1.0f, 0.0f};
        auto turn = [&](float deg, int ax) {
            const float co = std::cos(deg * d2r), si = std::sin(deg * d2r);
            const int a = ax == 0 ? 1 : 0, b = 2 - (ax == 0 ? 0 : 1);  // x: (y, z), z: (x, y)
            const float p = v[a] * co - v[b] * si, q = v[a] * si + v[b] * co;
            v[a] = p, v[b] = q;
        };
        turn(-moon_decl, 0);
        turn(moon_hour_deg, 2);
        turn(static_cast<float>(flt[0].lat), 0);
        ren.circ_psi_rad = std::atan2(v[0], -v[2]) - flt[0].psi * d2r;
        ren.circ_the_rad = -0.05f;
    }
    if (pictures.keep_calls(n) != 1) return;
    switch (c.kind) {
    case CUMULUS: scene_call.draw_cloud_layer = [](int) {}; break;
    case OVERCAST_RAIN: scene_call.sky_draw_precipitation = [](const float *, int) {}; break;
    case IN_CLOUD: break;
    case STARS: scene_call.draw_stars_sun_moon = [](const float *, float, float, float, float) {}; break;
    case STORM: scene_call.sky_draw_lightning = [] {}; break;
    }
}

void after(long n)
{
    if (pictures.take(n) != 0) return;
    for (int c = 0; c < 3; ++c) fog[pictures.shot(n)][c] = ren.rgb_sky[0][c] * rgb_gload;
}

// Pixels of the rows y1..y2 that differ between two frames.
int differ(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b, int y1, int y2)
{
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (static_cast<size_t>(y) * W + x) * 3;
            n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 12;
        }
    return n;
}

// The brightness (the mean of the channels) of the pixels the clouds change by more than 60
// in all (the channels' differences summed), sorted.
std::vector<int> cloud_body_brightness(const std::vector<unsigned char> &full,
                                       const std::vector<unsigned char> &without)
{
    std::vector<int> b;
    for (size_t i = 0; i + 2 < full.size(); i += 3) {
        const int d = std::abs(full[i] - without[i]) + std::abs(full[i + 1] - without[i + 1]) +
                      std::abs(full[i + 2] - without[i + 2]);
        if (d > 60) b.push_back((full[i] + full[i + 1] + full[i + 2]) / 3);
    }
    std::sort(b.begin(), b.end());
    return b;
}

TEST(WeatherPictures, CloudsRainStarsAndLightning)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_test_install(PHASE * SHOTS + 20, h), 0);

    for (int k = 0; k < SHOTS; ++k) {
        SCOPED_TRACE(shots[k].file);
        ASSERT_TRUE(pictures.taken(k));
        const auto &full = pictures.whole(k), &without = pictures.without(k);
        const int upper = differ(full, without, H / 2, H - 1), all = differ(full, without, 0, H - 1);
        switch (shots[k].kind) {
        case CUMULUS: {
            EXPECT_GT(upper, W * H / 50) << "the puffs fill part of the sky";
            // The clouds' body (where they change the picture most): by day white with a soft
            // grey shade, not the dark grey of smoke; with a low sun each cloud is lit on its
            // near side, not dark beside the layer's first clouds in the sun's way.
            const std::vector<int> body = cloud_body_brightness(full, without);
            ASSERT_GT(body.size(), 20000u);
            const int p10 = body[body.size() / 10], p50 = body[body.size() / 2], p90 = body[body.size() * 9 / 10];
            if (shots[k].solar_hour < 15.0f) {
                EXPECT_GE(p50, 175) << "the middle of the clouds' brightness by day";
            } else {
                EXPECT_GE(p10, 0.7 * p90) << "the darker tenth of the clouds at dusk against the lit";
            }
            break;
        }
        case OVERCAST_RAIN: EXPECT_GT(all, 500) << "rain streaks the view"; break;
        case STARS: {
            EXPECT_GT(upper, 200) << "stars and the moon in the night sky";
            // The moon's lit part: pixels the stars' drawer makes much brighter than the night
            // sky (a star alone is one pixel, and fainter).
            int bright = 0;
            for (size_t i = static_cast<size_t>(H / 2) * W * 3; i < full.size(); i += 3)
                bright += full[i] + full[i + 1] + full[i + 2] > without[i] + without[i + 1] + without[i + 2] + 200;
            EXPECT_GT(bright, 40) << "the moon";
            break;
        }
        case STORM: EXPECT_GT(all, 100) << "the bolt shows"; break;
        case IN_CLOUD: {
            // Inside the cloud the fog's colour covers nearly everything but the aircraft.
            int fogged = 0;
            for (size_t i = 0; i < full.size(); i += 3) {
                int e = 0;
                for (int c = 0; c < 3; ++c) e += std::abs(full[i + c] - static_cast<int>(fog[k][c] * 255.0f + 0.5f));
                fogged += e <= 12;
            }
            EXPECT_GT(fogged, W * H * 6 / 10);
            break;
        }
        }
    }
}

}  // namespace

}  // namespace rendering_weather_pictures_test
