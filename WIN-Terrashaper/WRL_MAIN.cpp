// Terrashaper: entry point and its answers to the library's calls.
#include "WRL_MAIN.H"

#include <cstring>

#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "IO_APT.H"
#include "IO_ENV.H"
#include "IO_NAV.H"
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
}

void WRL_setup()
{
    WRL_link_cell();
    go_to_planet(mnw.planet, 1);
}

int WinMain(void *instance, void *previous_instance, char *, int show_flag)
{
    program_hooks_struct hooks{};
    hooks.APPLICATION_update = APPLICATION_update;
    hooks.APPLICATION_handlemenu = APPLICATION_handlemenu;
    hooks.APPLICATION_handlekey = APPLICATION_handlekey;
    hooks.handle_prefs = handle_prefs;
    hooks.clear_records = clear_records;
    hooks.menu_check = WRL_menu_check;
    return VEZEZU_main(APP_TERRASHAPER, instance, previous_instance, show_flag, hooks, WRL_setup);
}

// The main screen is empty until the program's own windows arrive.
void APPLICATION_update() {}
void APPLICATION_handlemenu(int code)
{
    switch (code) {
    case 200:
    case 201: go_to_planet(code - 200, 1); break;
    case 203: IO_env(1); break;
    case 204: IO_apt(1); break;
    case 205: IO_nav(1); break;
    default: break;
    }
}
void APPLICATION_handlekey(int, int) {}
// The shared frame reads and writes the resolution file; this program's own fields
// join it with its settings windows.
int handle_prefs(int kind, int use, char *path) { return PRF_frame(kind, use, path, nullptr); }
