// Vantrel on the built installation in the cockpit view. The single whose folder ends in
// "-HITS" 4 nm out on KSBD runway 06: its synthetic vision shows sky above and terrain below
// the horizon. The orbiter on the re-entry start that puts it on an 8 nm final to Edwards: its
// displays fly to the runway the start chose, the entry display on its last page. The pictures
// (synthetic_vision.png, orbiter_displays.png, the displays at twice their size) are left beside
// the build for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "PLAT.H"
#include "SHELL.H"
#include "cockpit_run.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_glass_pictures_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long LOADED = 3, SHOT = 90;

// The aircraft folder `rel` of the build copied into the test installation.
void bring_aircraft(const char *rel)
{
    const std::filesystem::path r = std::filesystem::path("Aircraft") / rel;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(app_path) / r, ec);
    std::filesystem::copy(std::filesystem::path(KESTOVAR_INSTALL_DIR) / r, std::filesystem::path(app_path) / r,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, ec);
}

int slot_of(int type)
{
    for (int i = 0; i < 200; ++i)
        if (pln[0].ins_type[i] == type) return i;
    return -1;
}

// The part x0..x1, y0..y1 of the screen (rows from the bottom) at twice its size.
std::vector<unsigned char> doubled(const std::vector<unsigned char> &shot, int x0, int y0, int x1, int y1)
{
    const int cw = x1 - x0, ch = y1 - y0;
    std::vector<unsigned char> out(size_t(4 * cw * ch * 3));
    for (int y = 0; y < 2 * ch; ++y)
        for (int x = 0; x < 2 * cw; ++x)
            for (int k = 0; k < 3; ++k)
                out[(size_t(y) * 2 * cw + x) * 3 + k] = shot[(size_t(y0 + y / 2) * W + x0 + x / 2) * 3 + k];
    return out;
}

void powered()
{
    set.battery_on = set.avionics_on = 1;
    for (int e = 0; e < 8; ++e) flt[0].ENGN_bat_volt[e] = 1;
    flt[0].fail_stat[FAIL_GLASS_DISPLAYS] = FAIL_MODE_RANDOM;
    set.HUD_on = 0;
}

// ---- The synthetic vision ----------------------------------------------------------------------

std::vector<unsigned char> vision_shot;
float vision_box[4];  // the world picture's box on the screen: left, bottom, right, top

void vision_before(long n)
{
    cockpit_run::noon_in_cockpit(n);
    if (n == LOADED) {
        bring_aircraft("General Aviation/Columbia 400-Turbo-HITS");
        C_plus_C(app_path, "Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf", pln[0].path);
        load_aircraft(0);
        if (shell_init_flt) shell_init_flt(START_AT_AIRPORT, START_ON_FINAL_3NM);
        APPLICATION_handlemenu(CMD_VIEW_FORWARD);
    }
    if (n > LOADED) {
        powered();
        flt[0].the = flt[0].phi = 0.0f;
        euler_to_quat(flt[0].the, flt[0].psi, flt[0].phi, flt[0].q);
    }
}

void vision_after(long n)
{
    if (n != SHOT) return;
    vision_shot = scene_run::read_screen(W, H);
    const int i = slot_of(191);
    if (i < 0) return;
    const float s = pln[0].ins_size[i], x = pln[0].ins_x[i], y = pln[0].ins_y[i];
    vision_box[0] = x - 83 * s, vision_box[2] = x + 83 * s, vision_box[1] = y - 10 * s, vision_box[3] = y + 138 * s;
    const int x0 = int(x - 125 * s), x1 = int(x + 125 * s), y0 = int(y - 160 * s), y1 = int(y + 160 * s);
    const auto big = doubled(vision_shot, x0, y0, x1, y1);
    PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../synthetic_vision.png").c_str(), big.data(),
                       2 * (x1 - x0), 2 * (y1 - y0));
}

TEST(GlassPictures, TheSyntheticVisionShowsSkyAboveAndTerrainBelow)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.before_draw = vision_before;
    h.after_draw = vision_after;
    EXPECT_EQ(cockpit_run::run(SHOT + 1, h), 0);
    ASSERT_EQ(vision_shot.size(), size_t(W * H * 3));
    ASSERT_GE(slot_of(191), 0) << "the single carries the synthetic vision";
    EXPECT_LT(slot_of(90), 0) << "in place of its attitude";
    // The upper quarter of the box: the sky band's blues; the lower quarter: the land picture's
    // muted green-brown, lit.
    int sky = 0, ground = 0, upper = 0, lower = 0;
    const float h4 = (vision_box[3] - vision_box[1]) / 4;
    for (int y = int(vision_box[1]) + 2; y < int(vision_box[3]) - 2; ++y)
        for (int x = int(vision_box[0]) + 2; x < int(vision_box[2]) - 2; ++x) {
            const unsigned char *p = &vision_shot[(size_t(y) * W + size_t(x)) * 3];
            if (y > vision_box[3] - h4) {
                ++upper;
                sky += p[2] > p[0] + 30 && p[2] > 80;
            }
            if (y < vision_box[1] + h4) {
                ++lower;
                ground += p[0] > p[2] + 10 && p[1] > p[2] + 10;
            }
        }
    EXPECT_GT(sky, upper * 3 / 4) << sky << " of " << upper;
    EXPECT_GT(ground, lower / 2) << ground << " of " << lower;
}

// ---- The orbiter ---------------------------------------------------------------------------------

std::vector<unsigned char> orbiter_shot;
int page_seen = -1, runway_seen = -1;
float range_seen = -1;

void orbiter_before(long n)
{
    cockpit_run::noon_in_cockpit(n);
    if (n == LOADED) {
        bring_aircraft("Space Ships/Space Shuttle");
        APPLICATION_handlemenu(CMD_REENTRY_FINAL_APPROACH);  // the re-entry's last part: an 8 nm final to Edwards
        APPLICATION_handlemenu(CMD_VIEW_FORWARD);
    }
    if (n > LOADED) powered();
}

void orbiter_after(long n)
{
    if (n != SHOT) return;
    orbiter_shot = scene_run::read_screen(W, H);
    page_seen = entry_page, range_seen = entry_range_to_go;
    runway_seen = space_display_runway(nav.gps_use_index);
    const auto big = doubled(orbiter_shot, 0, 320, W, 680);
    PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../orbiter_displays.png").c_str(), big.data(), 2 * W,
                       2 * 360);
}

TEST(GlassPictures, TheOrbitersDisplaysFlyToTheRunwayTheStartChose)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.before_draw = orbiter_before;
    h.after_draw = orbiter_after;
    EXPECT_EQ(cockpit_run::run(SHOT + 1, h), 0);
    ASSERT_EQ(orbiter_shot.size(), size_t(W * H * 3));
    for (int t : {188, 189, 190}) EXPECT_GE(slot_of(t), 0) << t;
    EXPECT_EQ(pln[0].HUD_type, 2);
    EXPECT_EQ(runway_seen, 6);
    // About 8 nm to go, inside waypoint 3: the last page of the entry display.
    EXPECT_GT(range_seen, 5.0f);
    EXPECT_LT(range_seen, 11.0f);
    EXPECT_EQ(page_seen, 6);
    // The entry display's frame and the horizontal display's circle and marks: their greens.
    for (int t : {189, 190}) {
        const int i = slot_of(t);
        if (i < 0) continue;
        int green = 0;
        for (int y = int(pln[0].ins_y[i]) - 115; y < int(pln[0].ins_y[i]) + 115; ++y)
            for (int x = int(pln[0].ins_x[i]) - 115; x < int(pln[0].ins_x[i]) + 115; ++x) {
                const unsigned char *p = &orbiter_shot[(size_t(y) * W + size_t(x)) * 3];
                green += p[1] > 80 && p[0] < p[1] / 2 && p[2] < p[1] / 2;
            }
        EXPECT_GT(green, 200) << t;
    }
}

}  // namespace

}  // namespace panel_glass_pictures_test
