// Vantrel on the built installation in the cockpit view. The trainer: its six basic
// instruments move between a level frame and a climbing turn, and clicks on its master
// switch, magnetos, flap handle and trim wheel change the aircraft. The airliner: holding its
// lamp-test button lights every annunciator. Both panels are left beside the build
// (trainer_panel.png, airliner_panel.png) for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL.H"
#include "PLAT.H"
#include "SHELL.H"
#include "cockpit_run.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "IO_UTILS.H"
#include "HL_WINDOWS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_cockpit_instruments_test {

namespace {

constexpr int W = 1024, H = 768;

// The slot of a type in the user aircraft (-1 none).
int slot_of(int type)
{
    for (int i = 0; i < 200; ++i)
        if (pln[0].ins_type[i] == type) return i;
    return -1;
}

// A mouse press at an offset from a slot's centre on this frame's pass.
void press_at(int type, float dx, float dy, bool hold = false)
{
    const int i = slot_of(type);
    if (i < 0) return;
    inp.mx = pln[0].ins_x[i] + dx, inp.my = pln[0].ins_y[i] + dy;
    inp.mouse_clicked = 1, inp.now_dragging = 1, inp.delay_dragging = hold, prg.menu_up = -1;
}
void release() { inp.mouse_clicked = inp.now_dragging = inp.delay_dragging = 0, inp.mx = inp.my = -1000; }

// ---- The trainer -----------------------------------------------------------------------------

constexpr long LOADED = 3, LEVEL = 20, TURNING = 21, MASTER = 30, MAGNETOS = 32, FLAPS = 34, TRIM = 36, END = 40;
std::vector<unsigned char> level_shot, turning_shot;
std::map<std::string, float> before_click, after_click;
struct area {
    int type;
    float x, y, half;
};
std::vector<area> six;
// The attitude card's centre as drawn (two units left of and above its slot's) and its size.
float bezel_x = -1, bezel_y = -1, bezel_s = 1;

// The flight state the instruments are drawn from this frame: level, or climbing and turning.
void fly(bool climbing_turn)
{
    flt_struct &f = flt[0];
    f.V_ind_kts = climbing_turn ? 110 : 80;
    f.h_ind = climbing_turn ? 900 : 300;
    f.vh_ind = climbing_turn ? 5 : 0;
    f.turnrate_roll = climbing_turn ? 20 : 0;
    f.slip = climbing_turn ? 4 : 0;
    nav.the[0] = nav.the[1] = climbing_turn ? 8 : 0;
    nav.phi[0] = nav.phi[1] = climbing_turn ? 25 : 0;
    nav.psi_mag[0] = nav.psi_mag[1] = climbing_turn ? 60 : 0;
    f.fail_stat[FAIL_PITOT_STATIC] = f.fail_stat[FAIL_ALTIMETER] = f.fail_stat[FAIL_VERTICAL_SPEED] = FAIL_MODE_RANDOM;
    f.pitot_ice = 0;
}

void trainer_before(long n)
{
    cockpit_run::noon_in_cockpit(n);
    if (n == LOADED) {
        cockpit_run::load_from_build("General Aviation/Trainer", "Aircraft:General Aviation:Trainer:Trainer.acf");
    }
    if (n == LEVEL || n == TURNING) fly(n == TURNING);
    if (n == MASTER) {
        before_click["battery"] = float(set.battery_on);
        press_at(29, 0, 0);
    }
    if (n == MAGNETOS) {
        before_click["ignition"] = float(flt[0].ENGN_ignition[0]);
        // Towards fewer magnetos unless already off.
        const float d = flt[0].ENGN_ignition[0] > 0 ? -4.0f : 4.0f;
        press_at(34, d, d);
    }
    if (n == FLAPS) {
        before_click["flaps"] = flt[0].flap_rqst;
        press_at(62, 0, flt[0].flap_rqst > 0.5f ? 27 : -27);  // the other end of its track
    }
    if (n == TRIM) {
        before_click["trim"] = flt[0].elev_trim;
        press_at(66, 0, -15);
    }
}

void trainer_after(long n)
{
    if (n == LEVEL) level_shot = scene_run::read_screen(W, H);
    if (n == TURNING) {
        turning_shot = scene_run::read_screen(W, H);
        PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../trainer_panel.png").c_str(), turning_shot.data(), W, H);
        for (int type : {80, 90, 94, 101, 109, 122}) {
            const int i = slot_of(type);
            if (i >= 0) six.push_back({type, pln[0].ins_x[i], pln[0].ins_y[i], 0.4f * pln[0].ins_size[i] * pln[0].ins_dely[i]});
        }
        if (const int i = slot_of(90); i >= 0)
            bezel_x = pln[0].ins_x[i] - 2, bezel_y = pln[0].ins_y[i] + 2, bezel_s = pln[0].ins_size[i];
    }
    if (n == MASTER) after_click["battery"] = float(set.battery_on);
    if (n == MAGNETOS) after_click["ignition"] = float(flt[0].ENGN_ignition[0]);
    if (n == FLAPS) after_click["flaps"] = flt[0].flap_rqst;
    if (n == TRIM) after_click["trim"] = flt[0].elev_trim;
    if (n == MASTER || n == MAGNETOS || n == FLAPS || n == TRIM) release();
}

// Pixels of the square about (x, y) that differ clearly between the two pictures.
int changed(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b, const area &r)
{
    int n = 0;
    for (int y = int(r.y - r.half); y <= int(r.y + r.half); ++y)
        for (int x = int(r.x - r.half); x <= int(r.x + r.half); ++x) {
            if (x < 0 || y < 0 || x >= W || y >= H) continue;
            const size_t i = (size_t(y) * W + size_t(x)) * 3;
            n += std::abs(int(a[i]) - int(b[i])) + std::abs(int(a[i + 1]) - int(b[i + 1])) +
                     std::abs(int(a[i + 2]) - int(b[i + 2])) > 60;
        }
    return n;
}

TEST(CockpitInstruments, TheTrainersSixInstrumentsMoveAndItsControlsAnswerClicks)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.before_draw = trainer_before;
    h.after_draw = trainer_after;
    EXPECT_EQ(cockpit_run::run(END + 1, h), 0);
    ASSERT_EQ(level_shot.size(), size_t(W * H * 3));
    ASSERT_EQ(turning_shot.size(), size_t(W * H * 3));
    ASSERT_EQ(six.size(), 6u) << "the trainer's six instruments";
    for (const area &r : six) EXPECT_GT(changed(level_shot, turning_shot, r), 40) << "type " << r.type;
    // The attitude card's bezel ring over the banked card: dark, and where it was in level flight.
    ASSERT_GT(bezel_x, 0.0f);
    for (float deg : {45.0f, 135.0f, 225.0f, 300.0f}) {
        const int x = int(bezel_x + 61.5f * bezel_s * std::cos(deg * 0.017453293f));
        const int y = int(bezel_y + 61.5f * bezel_s * std::sin(deg * 0.017453293f));
        for (const auto *shot : {&level_shot, &turning_shot}) {
            const unsigned char *p = &(*shot)[(size_t(y) * W + size_t(x)) * 3];
            EXPECT_LT(int(p[0]) + p[1] + p[2], 3 * 60) << "the bezel at " << deg << " degrees";
        }
    }
    for (const char *what : {"battery", "ignition", "flaps", "trim"}) {
        SCOPED_TRACE(what);
        ASSERT_EQ(before_click.count(what), 1u);
        EXPECT_NE(before_click[what], after_click[what]);
    }
}

// ---- The airliner ----------------------------------------------------------------------------

constexpr long DARK = 20, TEST_HELD = 22, TEST_SHOWN = 24;
std::set<int> lit_types;
std::vector<int> annunciator_types;
panel_draw_calls forward;

// A pass's quads counted by the slot they were drawn for, then drawn as usual.
void counting_quads(int texture, int colour, float alpha, const float *xyst, int count, int units, int blend)
{
    for (int i = 0; i < 200; ++i) {
        const int t = pln[0].ins_type[i];
        if (((t >= 355 && t <= 367) || t == 376 || t == 386) && pln[0].ins_x[i] == wnd.win_x &&
            pln[0].ins_y[i] == wnd.win_y)
            lit_types.insert(t);
    }
    forward.quads(texture, colour, alpha, xyst, count, units, blend);
}

void airliner_before(long n)
{
    cockpit_run::noon_in_cockpit(n);
    if (n == DARK) {
        set.battery_on = 1;
        for (int e = 0; e < 8; ++e) flt[0].ENGN_bat_volt[e] = 1;
    }
    if (n >= TEST_HELD && n < TEST_SHOWN) press_at(368, 0, 0);
    if (n == TEST_SHOWN) {
        release();
        forward = panel_gfx;
        panel_gfx.quads = counting_quads;
    }
}

void airliner_after(long n)
{
    if (n != TEST_SHOWN) return;
    panel_gfx = forward;
    for (int i = 0; i < 200; ++i) {
        const int t = pln[0].ins_type[i];
        if ((t >= 355 && t <= 367) || t == 376 || t == 386) annunciator_types.push_back(t);
    }
    const std::vector<unsigned char> shot = scene_run::read_screen(W, H);
    PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../airliner_panel.png").c_str(), shot.data(), W, H);
}

TEST(CockpitInstruments, TheAirlinersLampTestLightsEveryAnnunciator)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    lit_types.clear();
    annunciator_types.clear();
    scene_run::hooks h;
    h.before_draw = airliner_before;
    h.after_draw = airliner_after;
    EXPECT_EQ(cockpit_run::run(TEST_SHOWN + 1, h), 0);
    ASSERT_EQ(annunciator_types.size(), 15u);
    for (int t : annunciator_types) EXPECT_EQ(lit_types.count(t), 1u) << "type " << t;
}

}  // namespace

}  // namespace panel_cockpit_instruments_test
