// Every shipped aircraft's panel as Vantrel's own frame draws it in a window of another size than
// the layout (smaller and larger, wider and taller than 4:3) and in the look-up view that lowers
// the panel: each picture is the layout-size picture carried through the one mapping of the
// layout (scaled, placed, and lowered by the look-up), block by block, within a tolerance that
// still tells a needle drawn a few units off its face. Once a window smaller than the layout
// opened the flight's screen at its own size, and the instruments were drawn off their faces,
// some dials twice; the look-up view drew the panel shrunk while its scissor boxes and clicks
// took it lowered.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IO_UTILS.H"
#include "PLAT.H"
#include "SCENE.H"
#include "SHELL.H"
#include "cockpit_run.H"
#include "shipped_aircraft.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_panel_sizes_picture_test {

namespace {

// The program's window: room for every size of the table, whose pictures are drawn in its
// lower left corner as a window of that size draws them.
constexpr int ROOM_W = 1280, ROOM_H = 1024;
constexpr long START = 20, SETTLE = 12;

// A picture's case: the window's size and the look-up view's ratio (1: the panel fully lowered).
struct picture_case {
    int w, h;
    float lookup;
};
// The layout-size picture first: the others are held to it.
const picture_case cases[] = {
    {1024, 768, 0.0f}, {800, 600, 0.0f},  {850, 700, 0.0f},  {1280, 960, 0.0f}, {1280, 1024, 0.0f},
    {1280, 600, 0.0f}, {640, 900, 0.0f},  {900, 768, 0.0f},  {1000, 760, 0.0f}, {1024, 768, 1.0f},
    {800, 600, 1.0f},  {1280, 600, 0.5f}, {640, 900, 1.0f},
};

struct picture {
    picture_case c;
    std::vector<unsigned char> rgb;  // rows from the bottom
};

// The window given a size as the window system gives it (its size message, then the paint
// message that follows) and the look-up view eased to a ratio, then the frame's picture drawn
// again over a scene that leaves the window its clear colour: the panel's picture and
// instruments, as the frame draws them. The instruments' smoothing does not step (no period), so
// every picture of one frame shows the same flight.
picture take_picture(const picture_case &c)
{
    IBM_handlewin(wnd.wind, PLAT_MSG_SIZE, 0, PLAT_mouse_lparam(c.w, c.h));
    IBM_handlewin(wnd.wind, PLAT_MSG_PAINT, 0, 0);
    wnd.lookup_rat_act = c.lookup;
    const scene_calls kept = scene_call;
    scene_calls &s = scene_call;
    s.sky_update_colors = s.camera_look_offsets = s.draw_globe = s.reset_cars = s.draw_terrain = [] {};
    s.draw_water_roads = s.draw_airports = s.draw_weapon_craters = s.draw_taxilines = [] {};
    s.draw_thermal_puffs = s.landuse_draw_visible = s.draw_ships = s.draw_cars = s.draw_fires = [] {};
    s.sky_draw_lightning = s.draw_puffs = s.draw_exhaust_trails = s.draw_airport_fences = [] {};
    s.draw_ordnance = s.draw_own_aircraft = [] {};
    s.sky_setup_view = [](float, float, float, float, float) {};
    s.draw_stars_sun_moon = [](const float *, float, float, float, float) {};
    s.draw_cloud_layer = s.hold_cloud_picture = [](int) {};
    s.draw_other_planes = [](int, int) {};
    s.sky_draw_precipitation = [](const float *, int) {};
    s.sky_draw_windshield = [](int, const float *, int) {};
    const float period = clk.prd;
    clk.prd = 0.0f;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.15f, 0.35f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SIM_frame_picture();
    clk.prd = period;
    scene_call = kept;
    return {c, scene_run::read_screen(c.w, c.h)};
}

// The layout-size picture carried to a case's window: for each block of B x B layout units the
// mean colour of the window's pixels whose centres the mapping takes into it, against the mean of
// the block's own pixels in the layout-size picture; the blocks cut by the window's edges are
// left out. Thin strokes scaled down part a block's means by up to 60 levels in a channel here and
// there (a display's small text at 640 x 900); a needle 6 units off its face parts dozens of
// blocks by more than 50 and some by more than 80.
constexpr int B = 8;
constexpr float APART = 50.0f, FAR_APART = 80.0f;
constexpr int MANY = 4;
struct block_difference {
    int compared = 0, apart = 0, far_apart = 0;
    float worst = 0.0f;
    int worst_x = -1, worst_y = -1;  // the worst block's lower left corner, layout units
    bool differs() const { return far_apart > 0 || apart >= MANY; }
};
block_difference compare(const picture &layout_size, const picture &p)
{
    const int nx = 1024 / B, ny = 768 / B;
    std::vector<double> sum(size_t(nx * ny) * 3, 0.0);
    std::vector<int> count(size_t(nx * ny), 0);
    std::vector<bool> cut(size_t(nx * ny), false);
    // The layout on this window, as the frame loop fits it, and the look-up of this ratio.
    const float scale = std::min(p.c.w / 1024.0f, p.c.h / 768.0f);
    const float xoff = std::max(0.0f, (p.c.w / scale - 1024.0f) * 0.5f);
    // The look-up lowers and widens the layout: its 0..size onto lo..size + hi at ratio 1.
    const auto unshift = [&](float v, float lo, float hi, float size) {
        lo *= p.c.lookup, hi = size + hi * p.c.lookup;
        return size * (v - lo) / (hi - lo);
    };
    for (int py = 0; py < p.c.h; ++py)
        for (int px = 0; px < p.c.w; ++px) {
            const float lx = unshift((px + 0.5f) / scale - xoff, os_x_1, os_x_2, 1024.0f);
            const float ly = unshift((py + 0.5f) / scale, os_y_1, os_y_2, 768.0f);
            if (lx < 0.0f || ly < 0.0f || lx >= 1024.0f || ly >= 768.0f) continue;
            const size_t b = size_t(int(ly) / B) * nx + size_t(int(lx) / B);
            const unsigned char *q = &p.rgb[(size_t(py) * p.c.w + px) * 3];
            for (int k = 0; k < 3; ++k) sum[b * 3 + k] += q[k];
            ++count[b];
            // A pixel at the window's edge: its block runs on past the window.
            if (px == 0 || py == 0 || px == p.c.w - 1 || py == p.c.h - 1) cut[b] = true;
        }
    block_difference d;
    for (int by = 0; by < ny; ++by)
        for (int bx = 0; bx < nx; ++bx) {
            const size_t b = size_t(by) * nx + bx;
            if (count[b] == 0 || cut[b]) continue;
            double ref[3] = {0, 0, 0};
            for (int y = by * B; y < by * B + B; ++y)
                for (int x = bx * B; x < bx * B + B; ++x)
                    for (int k = 0; k < 3; ++k) ref[k] += layout_size.rgb[(size_t(y) * 1024 + x) * 3 + k];
            float most = 0.0f;
            for (int k = 0; k < 3; ++k)
                most = std::max(most, float(std::fabs(sum[b * 3 + k] / count[b] - ref[k] / (B * B))));
            ++d.compared;
            d.apart += most > APART;
            d.far_apart += most > FAR_APART;
            if (most > d.worst) d.worst = most, d.worst_x = bx * B, d.worst_y = by * B;
        }
    return d;
}

std::vector<std::string> aircraft;
std::vector<std::string> faults;
int held = 0, loaded = 0;
bool moved_needle_checked = false, moved_needle_told = false;

std::string case_name(const picture_case &c)
{
    char s[80];
    std::snprintf(s, sizeof s, "%d x %d%s", c.w, c.h, c.lookup > 0.0f ? " looking up" : "");
    if (c.lookup > 0.0f && c.lookup < 1.0f) std::snprintf(s, sizeof s, "%d x %d looking up %.1f", c.w, c.h, c.lookup);
    return s;
}

void save_png(const picture &p, const std::string &name)
{
    std::string file = name;
    for (char &ch : file)
        if (ch == ':' || ch == ' ' || ch == '/') ch = '_';
    PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../panel_size_" + file + ".png").c_str(), p.rgb.data(),
                       p.c.w, p.c.h);
}

// Noon in the cockpit, the displays powered, the head-up display off (it is the scene's, drawn
// to the outside world's scale, not the panel's), the pointer away from the panel.
void before(long n)
{
    cockpit_run::noon_in_cockpit(n);
    set.battery_on = set.avionics_on = 1;
    for (int e = 0; e < 8; ++e) flt[0].ENGN_bat_volt[e] = 1;
    set.HUD_on = 0;
    inp.mx = inp.my = -1000, inp.now_dragging = inp.mouse_clicked = 0;
}

void after(long n)
{
    const long k = cockpit_run::aircraft_in_turn(n, START, SETTLE, aircraft, loaded);
    if (k < 0) return;
    std::vector<picture> pictures;
    for (const picture_case &c : cases) pictures.push_back(take_picture(c));
    for (size_t j = 1; j < pictures.size(); ++j) {
        const block_difference d = compare(pictures[0], pictures[j]);
        const std::string name = aircraft[size_t(k)] + " " + case_name(pictures[j].c);
        ++held;
        if (d.compared < 1000)
            faults.push_back(name + ": only " + std::to_string(d.compared) + " blocks of the layout compared");
        if (!d.differs()) continue;
        char why[200];
        std::snprintf(why, sizeof why,
                      ": of %d blocks %d differ by more than %.0f, %d by more than %.0f, the worst by %.0f at %d, %d",
                      d.compared, d.apart, double(APART), d.far_apart, double(FAR_APART), double(d.worst), d.worst_x,
                      d.worst_y);
        faults.push_back(name + why);
        save_png(pictures[j], name);
        save_png(pictures[0], aircraft[size_t(k)] + " layout size");
    }
    // The tolerance tells a needle drawn off its face: the first airspeed indicator met, moved 6
    // units to the right, its face left in the panel's picture.
    for (int s = 0; s < 200 && !moved_needle_checked; ++s)
        if (pln[0].ins_type[s] >= 74 && pln[0].ins_type[s] <= 88) {
            pln[0].ins_x[s] += 6.0f;
            moved_needle_told = compare(pictures[0], take_picture(cases[1])).differs();
            moved_needle_checked = true;
            pln[0].ins_x[s] -= 6.0f;
        }
    IBM_handlewin(wnd.wind, PLAT_MSG_SIZE, 0, PLAT_mouse_lparam(ROOM_W, ROOM_H));
    IBM_handlewin(wnd.wind, PLAT_MSG_PAINT, 0, 0);
    wnd.lookup_rat_act = 0.0f;
}

TEST(PanelSizePictures, EveryShippedPanelIsTheLayoutSizePictureCarriedToEachWindow)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    aircraft = kvtest::shipped_aircraft_files(), faults.clear(), held = loaded = 0;
    moved_needle_checked = moved_needle_told = false;
    ASSERT_GE(aircraft.size(), 2u);
    scene_run::hooks h;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_in_test(KESTOVAR_INSTALL_DIR, START + long(aircraft.size()) * SETTLE, h, true, ROOM_W,
                                     ROOM_H),
              0);
    EXPECT_EQ(loaded, int(aircraft.size()));
    EXPECT_EQ(held, int(aircraft.size()) * int(std::size(cases) - 1));
    ASSERT_TRUE(moved_needle_checked) << "no shipped panel has an airspeed indicator";
    EXPECT_TRUE(moved_needle_told) << "a needle 6 units off its face passes the tolerance";
    for (const std::string &f : faults) ADD_FAILURE() << f;
}

}  // namespace

}  // namespace panel_panel_sizes_picture_test
