// Terrashaper: entry point and its answers to the library's calls.
#include "WRL_MAIN.H"

#include <cstdio>
#include <cstring>

#include "HL_MAP_PLOT.H"
#include "HL_MAP_TEX.H"
#include "HL_MATH_FUN.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_APT.H"
#include "IO_ENV.H"
#include "IO_NAV.H"
#include "IO_OBJ.H"
#include "IO_PRF.H"

set_struct set;

static void clear_records() { std::memset(&set, 0, sizeof set); }

// The menu items that show a setting carry its check mark.
int WRL_menu_check(int menu, int item)
{
    const int code = mnw.item_code[menu][item];
    switch (code) {
    case 416: return set.show_tex != 0;
    case 417: return set.show_polynum != 0;
    case 418: return set.show_texname != 0;
    case 200: return mnw.planet == 0;
    case 201: return mnw.planet == 1;
    case 425:
    case 426: return set.units == code;
    default: return -1;
    }
}

void WRL_link_cell()
{
    env_cell.map_lat_file = &set.map_lat_file;
    env_cell.map_lon_file = &set.map_lon_file;
    env_cell.texpath = set.texpath;
    env_cell.env_dirty = &set.env_dirty;
    env_cell.map_tex_app = &set.map_tex_app;
    env_cell.vec_typ_sel = &set.vec_typ_sel;
    env_cell.vec_ind_sel = &set.vec_ind_sel;
    map_edit = {&set.mainW_tab,  &set.show_tex,  &set.show_texname, &set.show_polynum, &set.units,     &set.map_i_elev,
                &set.map_j_elev, &set.ins_index, &set.nav_index,    &set.apt_index,    &set.rwy_index, &set.sta_index};
    // Runways and towers are placed in metres about the middle of the cell.
    local_frame_origin_hook = [](double *lat0, double *lon0) {
        *lat0 = set.map_lat_file + 0.5;
        *lon0 = set.map_lon_file + 0.5;
    };
}

void WRL_map_home()
{
    mnw.map_bound_x1 = 10.0f;
    mnw.map_bound_y1 = 10.0f;
    mnw.map_bound_x2 = 1014.0f;
    mnw.map_bound_y2 = 740.0f;
    mnw.map_zoom = 1.0f;
    mnw.map_scale = (mnw.map_bound_y2 - mnw.map_bound_y1) * mnw.map_zoom;
    mnw.map_os_x = set.map_lon_file;
    mnw.map_os_z = set.map_lat_file;
}

void WRL_new_object(float lon, float lat, int type, const char *path)
{
    char name[500];
    if (type == 8) std::snprintf(name, sizeof name, "%.499s", path ? path : "");
    else std::snprintf(name, sizeof name, "%d", type);
    build_obs(lon, lat, 0.0f, 0.0f, name, type, 0, 0);
    set.ins_index = static_cast<int>(vec_INS.size()) - 1;
    set.env_dirty = 1;
}

void WRL_object_palette(float x, float y)
{
    const int types[5] = {2, 3, 5, 6, 8};
    for (int k = 0; k < 5; ++k) plot_thing(x + 20.0f * k, y, set.mainW_tab == 1 ? 52 : 21, 0, types[k], -1);
}

void WRL_setup()
{
    WRL_link_cell();
    go_to_planet(mnw.planet, 1);
    WRL_map_home();
}

// Closing the window is the Quit command, questions and all.
static int close_window()
{
    APPLICATION_handlemenu(207);
    return 1;
}

program_hooks_struct terrashaper_hooks()
{
    program_hooks_struct hooks{};
    hooks.APPLICATION_update = APPLICATION_update;
    hooks.APPLICATION_handlemenu = APPLICATION_handlemenu;
    hooks.APPLICATION_handlekey = APPLICATION_handlekey;
    hooks.handle_prefs = handle_prefs;
    hooks.clear_records = clear_records;
    hooks.menu_check = WRL_menu_check;
    hooks.close_window = close_window;
    return hooks;
}

int WinMain(void *instance, void *previous_instance, char *, int show_flag)
{
    return VEZEZU_main(APP_TERRASHAPER, instance, previous_instance, show_flag, terrashaper_hooks(), WRL_setup);
}

int handle_save(int kind, int dirty, int three)
{
    static const char *const label[5] = {"Terrain file", "", "", "Airport file", "Navaid file"};
    if (kind != 0 && kind != 3 && kind != 4) return 1;
    return VEZEZU_save_question(dirty, label[kind], three, [kind] {
        switch (kind) {
        case 0: set.env_dirty = IO_env(1) ? 0 : 1; return set.env_dirty == 0 ? 1 : 0;
        case 3: set.apt_dirty = IO_apt(1) ? 0 : 1; return set.apt_dirty == 0 ? 1 : 0;
        default: set.nav_dirty = IO_nav(1) ? 0 : 1; return set.nav_dirty == 0 ? 1 : 0;
        }
    });
}

// The map of the cell, every frame; the program's own windows come around it.
void APPLICATION_update()
{
    prep_border_texes();
    plot_2d_map(1);
}
void APPLICATION_handlemenu(int code)
{
    switch (code) {
    case 200:
    case 201: go_to_planet(code - 200, 1); break;
    case 203: IO_env(1); break;
    case 204: IO_apt(1); break;
    case 205: IO_nav(1); break;
    case 207:
        // Each kind of unsaved data is asked about in turn; a cancel or a failed save keeps
        // the program open with the work.
        VEZEZU_quit([] {
            return handle_save(0, set.env_dirty, 1) && handle_save(3, set.apt_dirty, 1) &&
                   handle_save(4, set.nav_dirty, 1);
        });
        break;
    default: break;
    }
}
void APPLICATION_handlekey(int kind, int key)
{
    if (kind == KIND_CTRL && (key == 'q' || key == 'Q')) APPLICATION_handlemenu(207);
}
// The shared frame reads and writes the resolution file; this program's own fields
// join it with its settings windows.
int handle_prefs(int kind, int use, char *path) { return PRF_frame(kind, use, path, nullptr); }
