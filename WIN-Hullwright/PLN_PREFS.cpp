// Hullwright's preference file: the settings record as one block, then the last aircraft's
// name and path and the preview's view. What is read is taken only when every field is
// sound; a damaged file is ignored whole with one notice.
#include <cmath>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "PLN_MAIN.H"
#include "PLN_WINDOWS.H"

namespace {

// The file's body after its header, in its order. The paths are kept below the installation
// folder (a moved or copied installation finds its aircraft) and need only be sound text: an
// aircraft is read only from inside the installation, and the weapon is found by its name.
struct stored_prefs {
    set_struct settings;
    char name[500];
    char path[500];
    float view[6];  // flt[0].x, y, z, the, psi, phi
};
static_assert(sizeof(stored_prefs) == 9176 + 500 + 500 + 6 * 4, "the preference file's body has no gaps");

float *const view_fields[6] = {&flt[0].x, &flt[0].y, &flt[0].z, &flt[0].the, &flt[0].psi, &flt[0].phi};

bool all_finite(const float *v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

bool sizes_ok(const float (&v)[503])
{
    for (float f : v)
        if (!(f >= 0.0f && f <= 65536.0f)) return false;
    return true;
}

bool settings_ok(const set_struct &s)
{
    for (int flag : {s.acf_mod, s.wpn_mod, s.show_panel, s.has_t_pln_fuse_top, s.has_t_pln_fuse_lft,
                     s.has_t_pln_totl_any, s.move_cons, s.draw_wire, s.lite_tex})
        if (!PRF_flag_ok(flag)) return false;
    for (int w = 0; w < pln_window_count; ++w) {
        const pln_window &row = pln_windows[w];
        if (row.tab && (s.*row.tab < 0 || s.*row.tab >= row.tabs)) return false;
    }
    const float reals[] = {s.fuse_osx, s.fuse_osy, s.rotate, s.rotate_max};
    return PRF_name_ok(s.weapn_name, sizeof s.weapn_name) && PRF_text_ok(s.weapn_path, sizeof s.weapn_path) &&
           (s.rotate_code == 0 || s.rotate_code == PLN_CMD_TURN_ONCE || s.rotate_code == PLN_CMD_TURN_TWICE) &&
           s.ins_sel >= 0 && s.ins_sel < 200 && s.fuse_zoom >= 1.0f && s.fuse_zoom <= 100.0f && all_finite(reals, 4) &&
           s.interface_x >= 165.0f && s.interface_x <= 857.0f && s.interface_y >= 196.0f &&
           s.interface_y <= 654.0f && s.edit_type >= 0 && s.edit_type <= 2 && sizes_ok(s.dx_use) &&
           sizes_ok(s.dy_use) && sizes_ok(s.dx_tot) && sizes_ok(s.dy_tot);
}

void prefs_fields(int kind, int use)
{
    if (kind != 0 && kind != 4 && kind != 5 && kind != 6) return;
    if (use != PRF_READ) {
        static set_struct out;
        out = set;
        PRF_path_to_store(set.weapn_path, out.weapn_path);
        xblk_io(1, &out, use, sizeof out);
        xstr_io(1, pln[0].name, use, 500);
        xpath_io(1, pln[0].path, use);
        for (float *v : view_fields) xflt_io(1, v, use);
        return;
    }
    static stored_prefs in;
    const bool sound = PRF_read_block(&in, sizeof in) && settings_ok(in.settings) &&
                       PRF_name_ok(in.name, sizeof in.name) && PRF_text_ok(in.path, sizeof in.path) &&
                       all_finite(in.view, 6);
    if (!sound) {
        PRF_reject();
        return;
    }
    set = in.settings;
    PRF_path_from_store(in.settings.weapn_path, set.weapn_path);
    C_to_C(in.name, pln[0].name);
    PRF_path_from_store(in.path, pln[0].path);
    for (int i = 0; i < 6; ++i) *view_fields[i] = in.view[i];
}

}  // namespace

int handle_prefs(int kind, int use, char *path) { return PRF_frame(kind, use, path, prefs_fields); }
