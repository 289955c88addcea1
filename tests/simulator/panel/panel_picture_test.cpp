// Vantrel on the built installation in the cockpit view: the default airliner's panel picture
// with its instruments, each family not built yet drawn as its labelled box where the
// aircraft puts it. The picture is left beside the build (panel_view.png) for a person to
// look at; the test finds every box's left edge in it, the panel's grey below the boxes and
// the glass horizon's sky/ground split where 10 degrees nose up puts it. Every shipped panel
// draws the same picture with its drawing cuts as without them.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES_SET.H"
#include "IO_ENV.H"
#include "PANEL_PRIVATE.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SHELL.H"
#include "WORLD_TEXTURES.H"
#include "cockpit_run.H"
#include "shipped_aircraft.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_panel_picture_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long SHOT = 40;

std::vector<unsigned char> shot;
struct box {
    int type;
    float left, y;
};
std::vector<box> boxes;
int jet_before = -1, jet_after = -1;

// A family that draws its instrument rather than a labelled box.
bool built_family(int type)
{
    const char *f = panel_dispatch(type).family;
    for (const char *own : {"tail number", "turn coordinator", "turn rate", "slip ball", "marker lights", "starter",
                            "jet buttons", "engine gauges", "engine readouts", "airspeed", "attitude", "altimeter",
                            "VVI", "compass", "HSI", "CDI", "ADF and RMI", "knobs", "flap lever", "trim", "switches",
                            "annunciators", "angle of attack", "levers", "audio panel", "radios", "GPS", "DME",
                            "transponder", "autopilot", "EFIS", "moving map", "map mode", "FMS", "space PFD",
                            "space HSD", "space VSD", "3-D view"})
        if (f && std::string(f) == own) return true;
    return !f;
}

// Noon at the aircraft, cockpit lights off: the panel in daylight.
void before(long n)
{
    cockpit_run::noon_in_cockpit(n);
    // A frame before the picture: a jet button in the last slot, held.
    if (n == SHOT - 1) {
        pln[0].ins_type[199] = 384, pln[0].ins_x[199] = 60, pln[0].ins_y[199] = 600, pln[0].ins_size[199] = 1;
        flt[0].rocket_mode = 0;
        jet_before = flt[0].rocket_mode;
        inp.mx = 62, inp.my = 597, inp.now_dragging = 1, prg.menu_up = -1;
    }
    // The picture's frame: powered displays and the electric gyro 10 degrees nose up, wings level.
    if (n == SHOT) {
        set.battery_on = set.avionics_on = 1;
        for (int e = 0; e < 8; ++e) flt[0].ENGN_bat_volt[e] = 1;
        flt[0].fail_stat[FAIL_GLASS_DISPLAYS] = FAIL_MODE_RANDOM;
        nav.the[1] = 10, nav.phi[1] = 0;
        inp.mx = inp.my = -1000, inp.now_dragging = inp.mouse_clicked = 0;
        // On the map at 20 nm: one traffic aircraft 3 nm ahead and 300 ft above, the others away;
        // on the flight-management head a plan to KLAX.
        set.EFIS_map_range_selector = 1;
        nav.fms_type[0] = 1, nav.fms_disp_index = 0;
        C_to_C("KLAX", nav.fms_idstr[0]);
        C_to_C("8000", nav.fms_altstr[0]);
        if (get_index_from_id("KLAX", 1, &nav.fms_index[0], flt[0].lat, flt[0].lon))
            nav.fms_lat[0] = vec_apt[nav.fms_index[0]].rwy[0].lat, nav.fms_lon[0] = vec_apt[nav.fms_index[0]].rwy[0].lon;
        const float ahead = 3 * 1852.0f, psi = flt[0].psi * 0.017453293f;
        flt[1].x = flt[0].x + ahead * std::sin(psi), flt[1].z = flt[0].z - ahead * std::cos(psi);
        flt[1].y = flt[0].y + 300 / 3.2808f;
        for (int p = 2; p < PLANE_SLOTS; ++p) flt[p].x = flt[0].x + 1e7f;
    }
}

// Where the glass horizon (type 91-93) turns from sky to ground down the column 40 units
// right of its centre; -1 when there is no such slot or no split.
float horizon_split_y = -1, horizon_expected_y = -1;

void after(long n)
{
    if (n == SHOT - 1) jet_after = flt[0].rocket_mode;
    if (n != SHOT) return;
    shot = scene_run::read_screen(W, H);
    PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../panel_view.png").c_str(), shot.data(), W, H);
    // The navigation displays at the right of the panel, twice their size, for the README.
    const int x0 = 692, y0 = 440, cw = W - x0, ch = H - y0;
    std::vector<unsigned char> nav_displays(size_t(4 * cw * ch * 3));
    for (int y = 0; y < 2 * ch; ++y)
        for (int x = 0; x < 2 * cw; ++x)
            for (int k = 0; k < 3; ++k)
                nav_displays[(size_t(y) * 2 * cw + x) * 3 + k] = shot[(size_t(y0 + y / 2) * W + x0 + x / 2) * 3 + k];
    PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../nav_displays.png").c_str(), nav_displays.data(),
                       2 * cw, 2 * ch);
    for (int i = 0; i < 200; ++i) {
        const int t = pln[0].ins_type[i];
        if (t < 0 || built_family(t)) continue;
        boxes.push_back({t, pln[0].ins_x[i] - 0.5f * pln[0].ins_delx[i] * pln[0].ins_size[i], pln[0].ins_y[i]});
    }
    for (int i = 0; i < 200 && horizon_expected_y < 0; ++i) {
        const int t = pln[0].ins_type[i];
        if (t < 91 || t > 93) continue;
        const float s = pln[0].ins_size[i], cx = pln[0].ins_x[i] + 40 * s, cy = pln[0].ins_y[i];
        horizon_expected_y = cy - 1.6f * 10 * s;
        for (int y = int(cy + 60 * s); y > int(cy - 60 * s) && horizon_split_y < 0; --y) {
            const unsigned char *p = &shot[(size_t(y) * W + size_t(cx)) * 3];
            if (p[0] > p[2] + 30 && p[0] > 60) horizon_split_y = float(y);  // brown, not blue
        }
    }
}

// The outline colour (palette 59, a light yellow) within a pixel of (x, y).
bool outline_near(float x, float y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = int(std::floor(x + 0.5f)) + dx, py = int(std::floor(y)) + dy;
            if (px < 0 || px >= W || py < 0 || py >= H) continue;
            const unsigned char *p = &shot[(size_t(py) * W + px) * 3];
            if (p[0] > 200 && p[1] > 200 && p[2] < 120) return true;
        }
    return false;
}

TEST(PanelPicture, TheDefaultAircraftsPanelShowsEveryInstrumentWhereItIsPut)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    boxes.clear();
    scene_run::hooks h;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(cockpit_run::run(SHOT + 1, h), 0);
    ASSERT_EQ(shot.size(), size_t(W * H * 3));
    EXPECT_EQ(jet_before, 0);
    EXPECT_EQ(jet_after, 384);
    for (const box &b : boxes) EXPECT_TRUE(outline_near(b.left, b.y)) << "type " << b.type << " at " << b.left << ", " << b.y;
    // The stock panel's grey at the bottom edge, between the instruments.
    const unsigned char *p = &shot[(size_t(4) * W + 512) * 3];
    EXPECT_LT(std::abs(int(p[0]) - int(p[1])), 25);
    EXPECT_LT(std::abs(int(p[1]) - int(p[2])), 30);
    EXPECT_GT(int(p[0]) + p[1] + p[2], 3 * 20);
    EXPECT_LT(int(p[0]) + p[1] + p[2], 3 * 160);
    ASSERT_GT(horizon_expected_y, 0.0f) << "the airliner has a glass horizon";
    EXPECT_NEAR(horizon_split_y, horizon_expected_y, 3.0f);
}

// ---- At night ------------------------------------------------------------------------------

// The aircraft of a night picture: the default one, or one copied in from the build and loaded
// a few frames into the run; the picture left beside the build under `file`.
struct night_case {
    const char *folder, *acf, *file;
};
const night_case *night_now = nullptr;
std::vector<unsigned char> night_shot;
int lights_on_at_shot = -1;

// Midnight at the aircraft with the bus powered: the sky turns the cockpit lights on.
void night_before(long n)
{
    if (n == 0) APPLICATION_handlemenu(CMD_VIEW_FORWARD);
    if (n == 3 && night_now->folder) cockpit_run::load_from_build(night_now->folder, night_now->acf);
    msc.use_sys_time = 0;
    msc.zulu_time = scene_run::zulu_for(0.0f, flt[0].lon);
    set.battery_on = set.avionics_on = 1;
    for (int e = 0; e < 8; ++e) flt[0].ENGN_bat_volt[e] = 1;
    set.cockpit_lights = 1;
}

void night_after(long n)
{
    if (n != SHOT) return;
    lights_on_at_shot = set.cockpit_lights_on;
    night_shot = scene_run::read_screen(W, H);
    PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../" + night_now->file).c_str(), night_shot.data(), W, H);
}

// The default airliner's and the trainer's panels by night (left in panel_night.png and
// trainer_night.png): the cockpit lights on, the stock panel's grey at the bottom edge lit warm
// and dim, and the lit glass, lamps and read-outs at full light.
TEST(PanelPicture, ThePanelsAtNightShowUnderTheirCockpitLights)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    const night_case cases[] = {
        {nullptr, nullptr, "panel_night.png"},
        {"General Aviation/Trainer", "Aircraft:General Aviation:Trainer:Trainer.acf", "trainer_night.png"},
    };
    for (const night_case &c : cases) {
        SCOPED_TRACE(c.file);
        night_now = &c;
        night_shot.clear(), lights_on_at_shot = -1;
        scene_run::hooks h;
        h.before_draw = night_before;
        h.after_draw = night_after;
        EXPECT_EQ(cockpit_run::run(SHOT + 1, h), 0);
        ASSERT_EQ(night_shot.size(), size_t(W * H * 3));
        EXPECT_EQ(lights_on_at_shot, 1);
        const unsigned char *p = &night_shot[(size_t(4) * W + 512) * 3];
        EXPECT_GT(int(p[0]), int(p[2])) << "warm light on the panel";
        EXPECT_LT(int(p[0]) + p[1] + p[2], 3 * 160);
        // Somewhere on the panel a lit display or lamp keeps its full brightness.
        int bright = 0;
        for (size_t i = 0; i + 2 < night_shot.size(); i += 3) bright += night_shot[i] > 230 && night_shot[i + 1] > 200;
        EXPECT_GT(bright, 200);
        // The windscreen's top rows between the instruments show the dark night sky, for an
        // aircraft started again in a later run as for the first: no band laid over it.
        long sum = 0, white = 0, n = 0;
        for (int y = H - 130; y < H; ++y)
            for (int x = 470; x < 680; ++x, ++n) {
                const unsigned char *q = &night_shot[(size_t(y) * W + x) * 3];
                sum += q[0] + q[1] + q[2];
                white += q[0] > 240 && q[1] > 240 && q[2] > 240;
            }
        EXPECT_LT(sum / n, 3 * 60) << "the sky over the panel";
        EXPECT_LT(white * 100, n) << "white over the panel";
    }
    night_now = nullptr;
}

// ---- The same picture with the cuts --------------------------------------------------------

// Every shipped aircraft's panel pass drawn whole and with its cuts (the rings, frames and scales
// drawn only where they have ink, the synthetic vision's runways gathered into fewer draws, the
// pass's pieces sorted into a draw or two for each atlas where they do not overlap, their wholly
// clear texels left out by the alpha test, the background under them drawn only over its tiles'
// pieces that hold ink): the two pictures the same byte for byte at several
// banks, by day and under the cockpit lights.
constexpr long START = 20, SETTLE = 12;
std::vector<std::string> cut_aircraft;
std::vector<std::string> cut_faults;
int cut_compared = 0, loaded = 0;

// A pass drawn over a cleared screen. The instruments' smoothing steps by the frame's period at
// each pass: with none, every pass shows the same state.
std::vector<unsigned char> pass_picture(bool cuts)
{
    const float period = clk.prd;
    clk.prd = 0.0f;
    OGL_ink_only = runway_gathering = OGL_sort_batches = OGL_skip_clear_texels = OGL_background_pieces = cuts;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_plot_background();
    draw_panel();
    std::vector<unsigned char> px = scene_run::read_screen(W, H);
    OGL_ink_only = runway_gathering = OGL_sort_batches = OGL_skip_clear_texels = OGL_background_pieces = true;
    clk.prd = period;
    return px;
}

void cuts_after(long n)
{
    // The start loads the default aircraft; from START each in turn.
    const long k = cockpit_run::aircraft_in_turn(n, START, SETTLE, cut_aircraft, loaded);
    if (k < 0) return;
    set.battery_on = set.avionics_on = 1;
    const int lights = set.cockpit_lights_on;
    for (int night = 0; night < 2; ++night)
        for (float bank : {0.0f, 17.5f, -48.0f, 133.0f}) {
            set.cockpit_lights_on = night;
            for (int g = 0; g < 2; ++g) nav.phi[g] = bank, nav.the[g] = 0.37f * bank;
            for (int warm = 0; warm < 3; ++warm) pass_picture(true);
            const std::vector<unsigned char> whole = pass_picture(false), cut = pass_picture(true);
            const std::vector<unsigned char> again = pass_picture(false);
            ++cut_compared;
            if (whole != again) {  // a pass moved what the next one shows: nothing to compare
                cut_faults.push_back(cut_aircraft[size_t(k)] + ": two passes without the cuts differ");
                continue;
            }
            size_t differ = 0, first = 0;
            for (size_t p = 0; p + 2 < whole.size(); p += 3)
                if ((whole[p] != cut[p] || whole[p + 1] != cut[p + 1] || whole[p + 2] != cut[p + 2]) && differ++ == 0)
                    first = p / 3;
            if (differ)
                cut_faults.push_back(cut_aircraft[size_t(k)] + (night ? " at night" : " by day") + ", bank " +
                                     std::to_string(bank) + ": " + std::to_string(differ) + " pixels differ, the first at " +
                                     std::to_string(first % W) + ", " + std::to_string(first / W));
        }
    set.cockpit_lights_on = lights;
}

TEST(PanelPicture, EveryShippedPanelIsTheSamePictureWithItsCuts)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    cut_aircraft = kvtest::shipped_aircraft_files(), cut_faults.clear(), cut_compared = loaded = 0;
    ASSERT_GE(cut_aircraft.size(), 3u);
    scene_run::hooks h;
    h.before_draw = cockpit_run::noon_in_cockpit;
    h.after_draw = cuts_after;
    // On a copy of the whole installation: every aircraft, and the airports the synthetic vision shows.
    EXPECT_EQ(scene_run::run_in_test(KESTOVAR_INSTALL_DIR, START + long(cut_aircraft.size()) * SETTLE, h, true), 0);
    EXPECT_EQ(loaded, int(cut_aircraft.size()));
    EXPECT_EQ(cut_compared, int(cut_aircraft.size()) * 8);
    for (const std::string &f : cut_faults) ADD_FAILURE() << f;
}

}  // namespace

}  // namespace panel_panel_picture_test
