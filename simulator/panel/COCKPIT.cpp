// Slot 0's cockpit: the HUD's place on the screen, the equipment its panel carries, the
// levers' mean place and the nine panel pictures.
#include "PANEL.H"

#include <cstring>
#include <new>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_INS.H"
#include "IO_UTILS.H"
#include "HL_TYPES_SET.H"
#include "HL_SCRATCH.H"

unsigned char *panel_images[9];

namespace {

const char *const view_suffix[9] = {"_panel.bmp",    "_panel_RF.bmp", "_panel_R.bmp",
                                    "_panel_RB.bmp", "_panel_B.bmp",  "_panel_LB.bmp",
                                    "_panel_L.bmp",  "_panel_LF.bmp", "_panel_LIT.bmp"};
const char *const stock_panel[8] = {"panels:Panel_General.bmp",     "panels:Panel_Airliner.bmp",
                                    "panels:Panel_Fighter.bmp",     "panels:Panel_Glider.bmp",
                                    "panels:Panel_Helo.bmp",        "panels:Panel_Autogyro.bmp",
                                    "panels:Panel_General_IFR.bmp", "panels:Panel_Autogyro_Twin.bmp"};
// Instruments that never go onto the stock panel picture.
bool drawn_elsewhere(int t)
{
    switch (t) {
    case -1: case 166: case 168: case 169: case 173: case 174: case 176: case 177: case 178: return true;
    default: return false;
    }
}

// The spare height above the layout whose half the user aircraft's HUD centre holds.
float hud_yoff_given = 0.0f;

}  // namespace

void cockpit_setup(int p)
{
    pln_struct &a = pln[p];
    a.HUD_cntry += 0.5f * wnd.yoff;
    hud_yoff_given = wnd.yoff;
    set.auto_fea_EQ = set.battery_EQ = set.avionics_EQ = set.generator_EQ = set.inverter_eq = set.fuel_pump_EQ = 0;
    for (float &x : set.lever_x_avg) x = 0.0f;
    const int keep_x = static_cast<int>(wnd.win_x), keep_y = static_cast<int>(wnd.win_y);
    wnd.win_x = wnd.win_y = 0.0f;
    const float engines = a.num_engines > 0 ? static_cast<float>(a.num_engines) : 1.0f;

    for (int v = 0; v < 9; ++v) {
        char file[500];
        C_to_C(a.path, file);
        const std::size_t len = std::strlen(file);
        file[len >= 4 ? len - 4 : 0] = 0;
        app_C(file, view_suffix[v]);
        if (scratch_array) std::memset(scratch_array, 0, SCRATCH_BYTES);
        int w = 0, h = 0;
        // A damaged panel picture, the aircraft's or the stock one, is one notice and a bare panel.
        set.has_view_bitmap[v] = OGL_texbmp_chosen(LOAD_PANEL, 0, FILTER_MAGENTA, file, &w, &h);
        if (v == 0) {
            if (!set.has_view_bitmap[0] && a.cockpit_type >= 0 && a.cockpit_type <= 7)
                OGL_texbmp_chosen(LOAD_PANEL_MUST, 0, FILTER_MAGENTA, stock_panel[a.cockpit_type], &w, &h);
            for (int k = 0; k < 200; ++k) {
                const int t = a.ins_type[k];
                if (drawn_elsewhere(t)) continue;
                if (t == 47 || t == 48) set.lever_x_avg[0] += a.ins_x[k] / engines;
                if (t == 49 || t == 50) set.lever_x_avg[1] += a.ins_x[k] / engines;
                if (t == 51 || t == 52) set.lever_x_avg[2] += a.ins_x[k] / engines;
                if (t == 53 || t == 54) set.lever_x_avg[3] += a.ins_x[k] / engines;
                if (t == 55) set.lever_x_avg[4] += a.ins_x[k] / engines;
                if (t == 6) set.auto_fea_EQ = 1;
                if (t == 29) set.battery_EQ = 1;
                if (t == 30) set.avionics_EQ = 1;
                if (t == 31) set.generator_EQ = 1;
                if (t == 32) set.inverter_eq = 1;
                if (t == 33) set.fuel_pump_EQ = 1;
                // A type outside the catalogue has no picture: skipped, never an index.
                if (set.has_view_bitmap[0] || t < 0 || t >= INS_CODES || !ins_path_of(t)[0]) continue;
                // The build draws every instrument's picture: one missing is a broken
                // installation, which the loader reports as fatal.
                const int X = static_cast<int>(a.ins_x[k] - 0.5f * a.ins_size[k] * a.ins_delx[k] + 5000.0f);
                const int Y = static_cast<int>(a.ins_y[k] - 0.5f * a.ins_size[k] * a.ins_dely[k] + 5000.0f);
                to_array = 1;
                OGL_texbmp(LOAD_SCRATCH, TEX_INSTRUMENTS.lo + k, X * 10000 + Y, ins_path_of(t), &w, &h);
                to_array = 0;
            }
        }
        // Only the panel (0) and its lit picture (8) are drawn from a kept image: the other views'
        // 3 MB each would be paged in at every start for nothing, and so would a lit picture the
        // aircraft does not have (the panel draws it only when it has). The copy fills it whole.
        if (v != 0 && v != 8) continue;
        if (v == 8 && !set.has_view_bitmap[8]) {
            delete[] panel_images[8];  // an earlier aircraft's lit picture goes with it
            panel_images[8] = nullptr;
            continue;
        }
        if (!panel_images[v]) panel_images[v] = new (std::nothrow) unsigned char[PANEL_IMAGE_BYTES];
        if (panel_images[v] && scratch_array) std::memcpy(panel_images[v], scratch_array, PANEL_IMAGE_BYTES);
    }
    wnd.win_x = static_cast<float>(keep_x);
    wnd.win_y = static_cast<float>(keep_y);
}

void cockpit_follow_window()
{
    if (wnd.yoff == hud_yoff_given) return;
    pln[0].HUD_cntry += 0.5f * (wnd.yoff - hud_yoff_given);
    hud_yoff_given = wnd.yoff;
}
