// Vantrel at night on the built installation: the default aircraft at the default airport
// from the chase view, landing and taxi lights on; and on a final over the sea into KLAX,
// looking ahead. The pictures are left beside the build (scene_landing_light.png,
// sea_landing_light.png) for a person to look at; each frame is drawn once more with both
// lights off: the ground where the pool lies is the brighter for the lights, and the sea
// short of the pool is as dark as without them.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MAP_PLOT.H"
#include "IO_ENV.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SHELL.H"
#include "night_final.H"
#include "picture_run.H"
#include "scene_run.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_landing_light_picture_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long SETTLE = 120;  // frames for the chase camera to come to rest
constexpr long LIT = SETTLE, UNLIT = SETTLE + 1;
constexpr float SETTLE_PRD = 0.06f;  // each settling frame's step: the camera eases in a few seconds

std::vector<unsigned char> lit, unlit;
int pool_lit_frames = 0;
bool pool_seen = false;
double pool_px = 0.0, pool_py = 0.0;  // the pool's centre on the screen, pixels
void (*kept_hook)(int, int);

void midnight()
{
    msc.use_sys_time = 0;
    atm.use_realwxr = 0;
    msc.locl_date_jan1 = 355;  // midwinter: the night is dark
    msc.zulu_time = scene_run::zulu_for(0.0f, flt[0].lon);
    atm.vis_rep = 40000.0f;
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.rain_set = atm.tstm_set = 0.0f;
}

// Where the pool's centre lands on the screen, with the matrices the terrain is drawn with.
void project_pool()
{
    double mv[16], pr[16];
    int vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    const double p[4] = {ren.light_x_cen, env.local_y_cg, ren.light_z_cen, 1.0};
    double e[4], c[4];
    for (int r = 0; r < 4; ++r) e[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r] * p[3];
    for (int r = 0; r < 4; ++r) c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
    if (c[3] <= 0.0) return;
    pool_px = vp[0] + (c[0] / c[3] + 1.0) * 0.5 * vp[2];
    pool_py = vp[1] + (c[1] / c[3] + 1.0) * 0.5 * vp[3];
    pool_seen = true;
}

void before(long n)
{
    if (n == 0) {
        APPLICATION_handlemenu(CMD_VIEW_CHASE);  // the chase view
        ren.circ_dist = 120.0f;
        ren.circ_the_rad = 0.3f;
        ren.circ_psi_rad = 0.0f;  // behind the aircraft, looking the way it points
    }
    midnight();
    if (n < LIT) clk.prd = SETTLE_PRD;
    flt[0].lan_lite = flt[0].tax_lite = n == UNLIT ? 0 : 1;
    kept_hook = lite_vars_hook;
    if (n == LIT)
        lite_vars_hook = [](int on, int place) {
            kept_hook(on, place);
            if (!on || !place || !ren.plot_lan_lite) return;
            ++pool_lit_frames;  // a terrain pass asked for the light and it is dark enough
            project_pool();
        };
}

void after(long n)
{
    lite_vars_hook = kept_hook;
    if (n == LIT) {
        lit = scene_run::read_screen(W, H);
        const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../scene_landing_light.png";
        PLAT_png_write_rgb(out.c_str(), lit.data(), W, H);
    }
    if (n == UNLIT) unlit = scene_run::read_screen(W, H);
}

double mean_light(const std::vector<unsigned char> &px, int x1, int y1, int x2, int y2)
{
    double sum = 0.0;
    int n = 0;
    for (int y = std::max(y1, 0); y <= std::min(y2, H - 1); ++y)
        for (int x = std::max(x1, 0); x <= std::min(x2, W - 1); ++x) {
            const size_t i = (static_cast<size_t>(y) * W + x) * 3;
            sum += px[i] + px[i + 1] + px[i + 2];
            ++n;
        }
    return n ? sum / (3.0 * n) : 0.0;
}

TEST(LandingLightPicture, ThePoolLightsTheGroundAheadAtNight)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_test_install(UNLIT + 1, h), 0);

    ASSERT_EQ(lit.size(), static_cast<size_t>(W * H * 3));
    ASSERT_EQ(unlit.size(), lit.size());
    EXPECT_EQ(pool_lit_frames, 1);
    ASSERT_TRUE(pool_seen);
    const int cx = static_cast<int>(pool_px), cy = static_cast<int>(pool_py);
    ASSERT_TRUE(cx >= 0 && cx < W && cy >= 0 && cy < H) << cx << " " << cy;
    // Around the pool's centre the ground is brighter with the lights than without; the sky
    // at the top of the picture is the same in both.
    const double on = mean_light(lit, cx - 40, cy - 20, cx + 40, cy + 20);
    const double off = mean_light(unlit, cx - 40, cy - 20, cx + 40, cy + 20);
    EXPECT_GT(on, off + 8.0) << on << " " << off;
    EXPECT_NEAR(mean_light(lit, 0, H - 40, W - 1, H - 1), mean_light(unlit, 0, H - 40, W - 1, H - 1), 1.0);
    // The light adds to the ground: nowhere is the picture darker for it.
    int darker = 0;
    for (size_t i = 0; i < lit.size(); i += 3)
        darker += lit[i] + lit[i + 1] + lit[i + 2] + 15 < unlit[i] + unlit[i + 1] + unlit[i + 2];
    EXPECT_LT(darker, W * H / 1000);
}

// ---- Over the sea: a 3 nm final into KLAX, the forward view without the panel.

constexpr long SEA_SETTLE = 40;
constexpr long SEA_LIT = SEA_SETTLE, SEA_UNLIT = SEA_SETTLE + 1;
std::vector<unsigned char> sea_lit, sea_unlit;
float sea_pin[6];  // the aircraft's held x, y, z, the, psi, phi

// The aircraft held where the final put it, level: the frames see it, not the model's step.
void sea_hold() { night_final::hold_at(sea_pin); }

void sea_frame_start(long n)
{
    if (n == 0) {
        int apt = -1;
        ASSERT_TRUE(get_index_from_id("KLAX", 1, &apt, flt[0].lat, flt[0].lon));
        msc.loc_apt_wrl = apt;
        msc.lcl_rwy_ram = 0;
        msc.backwards = 0;
        init_flt(START_AT_AIRPORT, START_ON_FINAL_3NM);  // runway 06's final comes in from the sea
        flt[0].the = flt[0].phi = 0.0f;
        const flt_struct &f = flt[0];
        const float pin[6] = {f.x, f.y, f.z, f.the, f.psi, f.phi};
        std::copy(pin, pin + 6, sea_pin);
    }
    sea_hold();
}

void sea_before(long n)
{
    sea_hold();
    if (n == 0) APPLICATION_handlemenu(CMD_VIEW_AHEAD);  // ahead, no panel
    midnight();
    flt[0].lan_lite = flt[0].tax_lite = n == SEA_UNLIT ? 0 : 1;
}

void sea_after(long n)
{
    if (n == SEA_LIT) {
        sea_lit = scene_run::read_screen(W, H);
        const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../sea_landing_light.png";
        PLAT_png_write_rgb(out.c_str(), sea_lit.data(), W, H);
    }
    if (n == SEA_UNLIT) sea_unlit = scene_run::read_screen(W, H);
}

TEST(LandingLightPicture, TheSeaShortOfThePoolStaysDarkAtNight)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.frame_start = sea_frame_start;
    h.before_draw = sea_before;
    h.after_draw = sea_after;
    EXPECT_EQ(scene_run::run_on_test_install(SEA_UNLIT + 1, h), 0);

    ASSERT_EQ(sea_lit.size(), static_cast<size_t>(W * H * 3));
    ASSERT_EQ(sea_unlit.size(), sea_lit.size());
    // The bottom of the picture is the sea between the aircraft and the pool's near edge,
    // some 650 m ahead: the lamp lights none of it, so it keeps its colour of the hour.
    const double on = mean_light(sea_lit, 0, 0, W - 1, H / 5);
    const double off = mean_light(sea_unlit, 0, 0, W - 1, H / 5);
    EXPECT_NEAR(on, off, 3.0) << "the night sea is lit far from the pool";
    EXPECT_LT(off, 60.0) << "the sea at midnight is dark";
}

}  // namespace

}  // namespace rendering_landing_light_picture_test
