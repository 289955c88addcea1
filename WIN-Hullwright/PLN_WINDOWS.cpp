// Hullwright's window table and its window opener.
#include "PLN_WINDOWS.H"

#include <cstring>

#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"
#include "HL_SCRATCH.H"
#include "IO_PRF.H"

namespace {

using S = set_struct;

}  // namespace

// Titles and tab labels are language texts; a window with a tab strip names its tab variable.
const pln_window pln_windows[] = {
    {PLN_WIN_SPEEDS, 350, 900, 740, nullptr, 0, 0, speeds_window},
    {PLN_WIN_PANEL, 351, 1024, 768, nullptr, 0, 0, panel_windows},
    {PLN_WIN_CUSTOM_INSTRUMENTS, 383, 1020, 766, &S::limsW_tab, 700, 2, panel_windows},
    {PLN_WIN_ENGINES, 353, 1024, 764, &S::engnW_tab, 702, 3, engine_window},
    {PLN_WIN_SYSTEMS, 352, 417, 466, nullptr, 0, 0, systems_windows},
    {PLN_WIN_WINGS, 355, 1020, 724, &S::wingW_tab, 705, 4, wing_windows},
    {PLN_WIN_STABILIZERS, 359, 1020, 724, &S::stabW_tab, 709, 3, wing_windows},
    {PLN_WIN_ADDITIONAL_WINGS, 386, 1020, 724, &S::addiW_tab, 712, 8, wing_windows},
    {PLN_WIN_PYLONS, 362, 1020, 724, &S::pylnW_tab, 720, 2, wing_windows},
    {PLN_WIN_FUSELAGE, 364, 1024, 768, nullptr, 0, 0, body_windows},
    {PLN_WIN_MISC_BODIES, 500, 1024, 768, &S::miscW_tab, 722, 8, body_windows},
    {PLN_WIN_NACELLES, 365, 1024, 768, &S::naceW_tab, 730, 8, body_windows},
    {PLN_WIN_GEAR_FAIRINGS, 374, 1024, 768, nullptr, 0, 0, body_windows},
    {PLN_WIN_CONTROL_SURFACES, 375, 802, 714, nullptr, 0, 0, systems_windows},
    {PLN_WIN_LANDING_GEAR, 376, 1020, 764, &S::gearW_tab, 738, 2, gear_window},
    {PLN_WIN_WEIGHT, 378, 1006, 614, nullptr, 0, 0, weight_window},
    {PLN_WIN_AIRFOILS, 379, 1024, 722, &S::foilW_tab, 740, 3, foil_windows},
    {PLN_WIN_ROTORS, 381, 1014, 708, nullptr, 0, 0, foil_windows},
    {PLN_WIN_MIXING, 380, 1024, 764, nullptr, 0, 0, mixing_windows},
    {PLN_WIN_AUGMENTATION, 382, 1020, 640, nullptr, 0, 0, mixing_windows},
    {PLN_WIN_WEAPON_STATIONS, 462, 741, 674, &S::wdefW_tab, 743, 2, weapon_windows},
    {PLN_WIN_WEAPON_EDITOR, 588, 1024, 768, &S::wbldW_tab, 745, 4, weapon_windows},
};
const int pln_window_count = static_cast<int>(sizeof pln_windows / sizeof pln_windows[0]);

const pln_window *pln_window_row(int id)
{
    for (const pln_window &w : pln_windows)
        if (w.id == id) return &w;
    return nullptr;
}

namespace {

// The fuselage, the miscellaneous bodies, the nacelles and the gear fairings.
bool is_body_window(int win) { return win >= PLN_WIN_FUSELAGE && win <= PLN_WIN_GEAR_FAIRINGS; }

}  // namespace

int is_body_view(int win) { return is_body_window(win) || win == PLN_WIN_WEAPON_EDITOR; }

int has_body_mode_strip(int win) { return is_body_window(win) || (win == PLN_WIN_WEAPON_EDITOR && set.wbldW_tab == 3); }

const char *stock_panel(int cockpit_type)
{
    static const char *const panels[8] = {"panels:Panel_General.bmp", "panels:Panel_Airliner.bmp",
                                          "panels:Panel_Fighter.bmp", "panels:Panel_Glider.bmp",
                                          "panels:Panel_Helo.bmp",    "panels:Panel_Autogyro.bmp",
                                          "panels:Panel_General_IFR.bmp", "panels:Panel_Autogyro_Twin.bmp"};
    return cockpit_type >= 0 && cockpit_type < 8 ? panels[cockpit_type] : nullptr;
}

namespace {

// A missing picture is told once a run: the window opens again after the notice.
char told_missing[500];
const char *missing_picture = nullptr;

void tell_missing(int back, const char *path, const char *l3)
{
    if (std::strcmp(told_missing, path) == 0) return;
    C_to_C(path, told_missing);
    char full[500];
    C_plus_C(bmp_path, path, full);
    VEZEZU_alert(back, "I could not find this picture of the installation:", IO_shown_path(full).c_str(), l3, "",
                 ALERT_NOTICE);
}

// Behind the panel window: the aircraft's own panel beside its file, else the stock panel
// of its cockpit type, over the window's plain colour, which shows where the panel's key colour
// lets the world show in the simulator.
void panel_picture(int)
{
    unsigned char under[4] = {0, 0, 0, 255};
    if (scratch_array) std::memcpy(under, scratch_array, 4);
    const pln_struct &a = pln[0];
    int w = 0, h = 0;
    const std::size_t n = std::strlen(a.path);
    bool shown = false;
    if (n > 4) {
        char own[500];
        C_to_C(a.path, own);
        own[n - 4] = 0;
        app_C(own, "_panel.bmp");
        shown = OGL_texbmp_chosen(LOAD_PANEL, 0, FILTER_MAGENTA, own, &w, &h);
    }
    const char *stock = stock_panel(a.cockpit_type);
    if (!shown && stock) {
        shown = OGL_texbmp_chosen(LOAD_PANEL, 0, FILTER_MAGENTA, stock, &w, &h);
        if (!shown) missing_picture = stock;
    }
    if (shown && scratch_array) OGL_key_panel(scratch_array, scratch_array, 1024 * 768, under);
}

int can_read_picture(const char *name)
{
    char path[500];
    C_plus_C(bmp_path, name, path);
    if (IO_can_read(path)) return 1;
    const std::size_t n = std::strlen(path);
    if (n > 4) std::memcpy(path + n - 4, ".png", 4);
    return IO_can_read(path);
}

}  // namespace

void pln_startwind(int win, const char *why)
{
    if (is_platform_window(win)) {
        VEZEZU_startwind_platform(win, why);
        return;
    }
    const pln_window *row = pln_window_row(win);
    // A window without a row fills the layout, whatever size the screen is.
    const float dx = row ? row->dx : 1024.0f;
    const float dy = row ? row->dy : 768.0f;
    VEZEZU_window_open(win, dx, dy, row ? lng.text[row->title] : "");
    if (win == WIN_START) {
        const int found = can_read_picture("intro.bmp");
        VEZEZU_window_background(found ? WIN_START : WIN_MAIN, nullptr);  // else the plain colour
        if (!found) tell_missing(WIN_MAIN, "intro.bmp", "The start screen shows its plain colour instead.");
        return;
    }
    missing_picture = nullptr;
    VEZEZU_window_background(win, win == PLN_WIN_PANEL ? panel_picture : nullptr);
    if (missing_picture) tell_missing(win, missing_picture, "The panel window shows its plain colour instead.");
}
