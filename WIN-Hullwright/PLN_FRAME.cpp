// Hullwright's frame: where an edit is told (the modified flags), the window's background and
// tab strips, the open window's code, the recomputation of everything the aircraft derives,
// and the empty screen (the aircraft turning over an optional reference picture, its path and
// resting attitude).
#include "ACF_BUILD.H"
#include "HL_BITMAP.H"
#include "HL_BTN.H"
#include "HL_DEFLECT.H"
#include "HL_DRPLANE.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "PLN_EDIT.H"
#include "PLN_MAIN.H"
#include "PLN_WINDOWS.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"

namespace {

// The reference picture's entry of the picture sizes.
enum { REFERENCE_SIZE = TEX_REFERENCE - TEX_INSTRUMENTS.lo };

// Background, tab strips and the body-mode strip of the open window; the height its strips
// take below its top.
float window_background(int win, const pln_window *row)
{
    if (win == PLN_WIN_PANEL) return 0.0f;  // the panel window is its picture
    float top = 0.0f;
    if (row && row->tab) {
        BTN_fillwin(1, 1);
        for (int i = 0; i < row->tabs && i < 8; ++i) BTN_tab(i, 0, &(set.*row->tab), lng.text[row->first_tab + i]);
        top = 34.0f;
    } else {
        BTN_fillwin(1, 18);
    }
    if (has_body_mode_strip(win)) {
        BTN_frame1(1, wnd.win_dx * 0.5f, wnd.win_dy - 80.0f, wnd.win_dx, 0);
        static const int modes[3] = {356, 357, 360};
        for (int i = 0; i < 3; ++i) BTN_tab(i, 1, &set.edit_type, lng.text[modes[i]]);
        top = 64.0f;
    }
    return top;
}

void choose_reference_picture()
{
    char name[500] = "", path[500] = "";
    if (!VEZEZU_opensave(WIN_FILE_OPEN, 16, name, path)) return;
    int w = 0, h = 0;
    // One that does not read leaves the picture shown before (the loader told why).
    if (OGL_texbmp_chosen(LOAD_TEXTURE, TEX_REFERENCE, FILTER_MAGENTA, path, &w, &h)) set.has_t_pln_totl_any = 1;
}

// The reference picture across the screen's width, centred on y = 375, in its own aspect.
void draw_reference_picture()
{
    const float w = set.dx_use[REFERENCE_SIZE], h = set.dy_use[REFERENCE_SIZE];
    const float tw = set.dx_tot[REFERENCE_SIZE], th = set.dy_tot[REFERENCE_SIZE];
    if (!(w > 0.0f && h > 0.0f && tw > 0.0f && th > 0.0f)) return;
    const float half = 512.0f * h / w, s = w / tw, t = h / th;
    OGL_2dquad(TEX_REFERENCE, 49, 0.5f, 0.0f, 375.0f - half, 0.0f, 0.0f, 0.0f, 375.0f + half, 0.0f, t, 1024.0f,
               375.0f + half, s, t, 1024.0f, 375.0f - half, s, 0.0f, 1, BLEND_ON);
}

// The turn of the view that "Turn around once" and "twice" start, 60 degrees a second until its end.
void automatic_turn()
{
    if (!(set.rotate < set.rotate_max)) return;
    set.rotate += 60.0f * clk.prd;
    flt[0].the = 0.0f;
    flt[0].psi = fltwrap(270.0f - set.rotate, 0.0f, 360.0f);
    flt[0].phi = fltwrap(-set.rotate, 0.0f, 360.0f);
}

void empty_screen()
{
    const float dx = wnd.win_dx, dy = wnd.win_dy;
    BTN_frame2(15, 10.0f, 30.0f, dx - 20.0f, dy - 60.0f, "");
    BTN_frame1(9, 487.0f, 13.0f, 580.0f, 0);
    BTN_frame1(9, 898.0f, 13.0f, 230.0f, 0);
    OGL_string(46, 202.0f, 10.0f, pln[0].path, 9999.0f, 'j');
    // The resting pitch and height: the language text says where, our code writes the numbers.
    const double rest[2] = {pln[0].the_eqlbm, pln[0].h_eqlbm};
    char attitude[500];
    text_with_numbers(lng.text[314], rest, 2, attitude, sizeof attitude);
    OGL_string(46, 792.0f, 10.0f, attitude, 9999.0f, 'd');
    if (!batch_running) {
        if (BTN_action(32.0f, 14.0f, 0, 1, lng.text[315])) set.has_t_pln_totl_any = 0;
        if (BTN_action(125.0f, 14.0f, 0, 1, lng.text[316])) choose_reference_picture();
    }
    automatic_turn();
    if (set.has_t_pln_totl_any) draw_reference_picture();
    // The view stands under the frame's gold header.
    plot_plane_2D(10.0f, 30.0f, dx - 10.0f, dy - 30.0f - BTN_VIEW_HEADER);
}

}  // namespace

// Only an edit marks what it changed: opening, looking, choosing a tab or clicking beside a
// field changes nothing. A weapon read or written leaves the weapon unchanged (IO_wpn clears
// its mark).
void pln_aircraft_changed() { set.acf_mod = 1; }
void pln_weapon_changed() { set.wpn_mod = 1; }
void pln_window_changed()
{
    if (wnd.top_win == PLN_WIN_WEAPON_EDITOR) pln_weapon_changed();
    else pln_aircraft_changed();
}

void APPLICATION_update()
{
    const int win = wnd.top_win;

    const pln_window *row = pln_window_row(win);
    const float top = win != WIN_MAIN ? window_background(win, row) : 0.0f;
    if (win == WIN_MAIN) BTN_fillwin(1, 18);
    if (row && row->code && !batch_running) row->code(win, top);

    // Every edit reaches the drawn aircraft and its derived data in the same frame; swept
    // wings are shown and computed at their first sweep.
    flt[0].swdi_rat = 0.0f;
    update_def_angles(0);
    load_plane_geo(0, 0, 0, 0);
    update_plane_specs(0);
    // The preview's distance follows the zoom and the aircraft's size; its pan stays within reach.
    flt_struct &f = flt[0];
    const acf_2d_view v = plane_2D_view(acf_2d_view{f.x, f.y, f.z, f.the, f.psi, f.phi});
    f.x = v.x, f.y = v.y, f.z = v.z;

    if (win == WIN_MAIN) empty_screen();
}
