// Vantrel on the built installation in the cockpit view of the default airliner: its four
// engines' fan-speed, exhaust-temperature and fuel-flow dials, pictured at idle and again
// after the throttles went to takeoff thrust. Every needle must have moved between the two
// pictures while the registration plate stays the same. The takeoff picture is left beside
// the build (engine_gauges.png) for a person to look at.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PLAT.H"
#include "SHELL.H"
#include "cockpit_run.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_engine_gauges_picture_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long IDLE_SHOT = 60, TAKEOFF_SHOT = 400;

std::vector<unsigned char> idle, takeoff;
float n1_idle[4], n1_takeoff[4];
int engines = 0;
struct dial {
    int type;
    float x, y, half;
};
std::vector<dial> dials;

void before(long n)
{
    cockpit_run::noon_in_cockpit(n);
    flt[0].parkbrake = 1.0f;
    set.battery_on = 1;
    for (int e = 0; e < pln[0].num_engines && e < 8; ++e) set_throttle(e, n > IDLE_SHOT ? 1.0f : 0.0f);
}

void after(long n)
{
    if (n != IDLE_SHOT && n != TAKEOFF_SHOT) return;
    const bool first = n == IDLE_SHOT;
    (first ? idle : takeoff) = scene_run::read_screen(W, H);
    for (int e = 0; e < 4; ++e) (first ? n1_idle : n1_takeoff)[e] = flt[0].ENGN_N1_[e];
    if (first) return;
    PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../engine_gauges.png").c_str(), takeoff.data(), W, H);
    engines = pln[0].num_engines;
    for (int i = 0; i < 200; ++i) {
        const int t = pln[0].ins_type[i];
        if (t == 295 || t == 324 || t == 299 || t == 0)
            dials.push_back({t, pln[0].ins_x[i], pln[0].ins_y[i], 0.5f * pln[0].ins_size[i] * pln[0].ins_dely[i]});
    }
}

// Pixels of the box about (x, y) that differ clearly between the two pictures.
int changed_pixels(const dial &d)
{
    int n = 0;
    const float half = d.type == 0 ? 12.0f : d.half - 2.0f;  // the plate: its middle only
    for (int y = int(d.y - half); y < int(d.y + half); ++y)
        for (int x = int(d.x - half); x < int(d.x + half); ++x) {
            if (x < 0 || x >= W || y < 0 || y >= H) continue;
            const unsigned char *a = &idle[(size_t(y) * W + x) * 3], *b = &takeoff[(size_t(y) * W + x) * 3];
            n += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90;
        }
    return n;
}

TEST(EngineGaugesPicture, TheAirlinersEngineNeedlesFollowItsThrottles)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    dials.clear();
    scene_run::hooks h;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(cockpit_run::run(TAKEOFF_SHOT + 1, h), 0);
    ASSERT_EQ(idle.size(), size_t(W * H * 3));
    ASSERT_EQ(takeoff.size(), size_t(W * H * 3));
    ASSERT_EQ(engines, 4);
    for (int e = 0; e < 4; ++e) EXPECT_GT(n1_takeoff[e], n1_idle[e] + 30.0f) << "engine " << e << ": " << n1_idle[e] << " to " << n1_takeoff[e];
    int gauges = 0;
    for (const dial &d : dials) {
        const int moved = changed_pixels(d);
        if (d.type == 0) {
            EXPECT_EQ(moved, 0) << "the registration plate";
            continue;
        }
        ++gauges;
        EXPECT_GT(moved, 15) << "type " << d.type << " at " << d.x << ", " << d.y;
    }
    EXPECT_EQ(gauges, 12);
}

}  // namespace

}  // namespace panel_engine_gauges_picture_test
