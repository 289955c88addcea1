// Terrashaper: entry point, the frame with its tabs and map, the commands and keys, the
// change of cell and the preferences.
//   shell ........... setup_for_mode, APPLICATION_update, check_if_custom
//   commands ........ APPLICATION_handlemenu, APPLICATION_handlekey, handle_zoom, handle_save
//   cell ............ move_to_right_file, pick_land_use, flatten_water
//   start-up ........ WRL_setup, terrashaper_hooks, WinMain
//   preferences ..... handle_prefs
#include "WRL_MAIN.H"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "HL_BITMAP.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_MAP_TEX.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "IO_APT.H"
#include "IO_ENV.H"
#include "IO_NAV.H"
#include "IO_OBJ.H"
#include "IO_PRF.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

set_struct set;

namespace {

// The cell the tile arrays hold, and the last position move_to_right_file saw.
constexpr float deg_to_rad = 0.017453292519943f;

bool cell_known = false;
float cell_lat = 0.0f, cell_lon = 0.0f;
float o_lat = 0.0f, o_lon = 0.0f;
// The fine zoom step, fixed by the first zoom command of the run (0 until then).
float zoom_d2 = 0.0f;
// Set once the preference file was read: only then may it be written over.
bool prefs_read = false;

void clear_records() { std::memset(&set, 0, sizeof set); }

void remember_cell()
{
    cell_known = true;
    cell_lat = set.map_lat_file;
    cell_lon = set.map_lon_file;
}

// The writers name a file they could not write; the data then stays marked unsaved.
int save_airports() { return WRL_save_airports(); }
int save_navaids() { return WRL_save_navaids(); }

// The cell saved into its custom package. The default scenery is never written: a default cell
// is offered to be copied into the editor's own package (its copy is the cell as it is), and a
// cell no tile covers has nothing to save. A save that fails leaves the unsaved-changes flag as
// it was, so an untouched cell is never asked about. 1 when the cell is on disk as shown.
int save_terrain()
{
    if (pth.custom_scene_path[0]) {
        if (!IO_env(1)) return 0;
        set.env_dirty = 0;
        return 1;
    }
    if (!env_cell_has_tile()) {
        VEZEZU_alert(0, lng.text[91], "Terrashaper writes no default scenery, so there is nothing to save.", "", "",
                     ALERT_NOTICE);
        return 0;
    }
    const std::string package = std::string("Custom Scenery/") + WRL_own_package;
    if (!VEZEZU_ask("This cell comes from the default scenery, which Terrashaper does not change. Copy it into ",
                    package.c_str(), " to edit and save it there?", "Make editable copy", "Cancel"))
        return 0;
    WRL_make_editable_copy();
    return pth.custom_scene_path[0] ? 1 : 0;
}

}  // namespace

// ---- Shell ----------------------------------------------------------------------------

// The menu items that show a setting carry its check mark.
int WRL_menu_check(int menu, int item)
{
    const int code = mnu.item_code[menu][item];
    switch (code) {
    case WRL_CMD_SHOW_TEXTURES: return set.show_tex != 0;
    case WRL_CMD_SHOW_POLYNUM: return set.show_polynum != 0;
    case WRL_CMD_SHOW_TEXNAME: return set.show_texname != 0;
    case WRL_CMD_EARTH: return prg.planet == 0;
    case WRL_CMD_MARS: return prg.planet == 1;
    case WRL_CMD_FEET:
    case WRL_CMD_METRES: return set.units == code;
    default: return -1;
    }
}

// The map reads the Units item kept in set.units.
static_assert(int{WRL_CMD_FEET} == MAP_UNITS_FEET && int{WRL_CMD_METRES} == MAP_UNITS_METRES,
              "set.units is the map's units");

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
    mapv.map_zoom = 1.0f;
    mapv.map_scale = (mapv.map_bound_y2 - mapv.map_bound_y1) * mapv.map_zoom;
    mapv.map_os_x = set.map_lon_file;
    mapv.map_os_z = set.map_lat_file;
}

void setup_for_mode(int mode)
{
    const int before = set.mainW_tab;
    set.mainW_tab = intlim(mode, 0, 4);
    if (set.mainW_tab == 3 && before != 3) WRL_airports_tab_opened();
    mapv.map_bound_x1 = set.mainW_tab >= 3 ? 336.0f : 256.0f;
    mapv.map_bound_y1 = set.mainW_tab == 3 ? 231.0f : 25.0f;
    mapv.map_bound_x2 = 1009.0f;
    mapv.map_bound_y2 = 706.0f - BTN_VIEW_HEADER;  // under the frame's gold header, which tops out at 706
    mapv.map_scale = (mapv.map_bound_y2 - mapv.map_bound_y1) * mapv.map_zoom;
    VEZEZU_startwind(WIN_MAIN, "setup_for_mode");
}

bool in_map_rect(float x, float y)
{
    return x >= mapv.map_bound_x1 && x <= mapv.map_bound_x2 && y >= mapv.map_bound_y1 && y <= mapv.map_bound_y2;
}

int cell_imax() { return file_imax[prg.planet == 1 ? 1 : 0]; }
int cell_jmax() { return file_jmax[prg.planet == 1 ? 1 : 0]; }

int check_if_custom()
{
    if (pth.custom_scene_path[0]) return 0;
    // A cell no tile covers is not default scenery: it has nothing to copy, only the sea the
    // reader made of it.
    if (env_cell_has_tile()) {
        OGL_string(46, 40.0f, 580.0f, lng.text[72], 200.0f, 'j');
        OGL_string(46, 40.0f, 520.0f, lng.text[79], 200.0f, 'j');
        if (BTN_action(120.0f, 450.0f, 0, 0, lng.text[92])) WRL_make_editable_copy();
    } else {
        OGL_string(46, 40.0f, 580.0f, lng.text[91], 200.0f, 'j');
    }
    OGL_string(46, 40.0f, 420.0f, lng.text[80], 200.0f, 'j');
    return 1;
}

void WRL_make_editable_copy()
{
    if (env_make_custom_copy(WRL_own_package)) set.env_dirty = 0;
}

namespace {

// The overlay picture, half transparent over the cell (airport mode: from the map's left
// edge in the picture's own aspect), kept inside the map.
void draw_overlay()
{
    if (!set.has_overlay || !(set.dx_use > 0.0f && set.dy_use > 0.0f && set.dx_tot > 0.0f && set.dy_tot > 0.0f))
        return;
    const float s = set.dx_use / set.dx_tot, t = set.dy_use / set.dy_tot;
    float x1, y1, x2, y2;
    if (set.mainW_tab == 3) {
        x1 = mapv.map_bound_x1;
        y1 = mapv.map_bound_y1;
        y2 = mapv.map_bound_y2;
        x2 = x1 + (y2 - y1) * set.dx_use / set.dy_use;
    } else {
        x1 = ret_x(set.map_lon_file, set.map_lat_file + 0.5f);
        x2 = ret_x(set.map_lon_file + 1.0f, set.map_lat_file + 0.5f);
        y1 = ret_y(set.map_lat_file);
        y2 = ret_y(set.map_lat_file + 1.0f);
    }
    OGL_scissors(mapv.map_bound_x1, mapv.map_bound_y1, mapv.map_bound_x2 - mapv.map_bound_x1,
                 mapv.map_bound_y2 - mapv.map_bound_y1);
    OGL_2dquad(TEX_MAP_OVERLAY.lo, 49, 0.5f, x1, y1, 0.0f, 0.0f, x1, y2, 0.0f, t, x2, y2, s, t, x2, y1, s, 0.0f, 1, BLEND_ON);
    OGL_scissors_end();
}

void choose_overlay()
{
    char name[500] = "", path[500] = "";
    if (!VEZEZU_opensave(WIN_FILE_OPEN, 16, name, path)) return;
    int w = 0, h = 0;
    // One that does not read leaves the overlay shown before (the loader told why).
    if (!OGL_texbmp_chosen(LOAD_TEXTURE, TEX_MAP_OVERLAY.lo, FILTER_MAGENTA, path, &w, &h)) return;
    set.has_overlay = 1;
    // The loader scales the picture to the whole texture.
    set.dx_use = set.dx_tot = static_cast<float>(w);
    set.dy_use = set.dy_tot = static_cast<float>(h);
}

// Degrees, minutes and seconds (rounded to the second) and decimal degrees, in the strip
// under the map beside the brush buttons.
void draw_position(float x, float deg)
{
    const double a = std::fabs(static_cast<double>(deg));
    long secs = std::lround(a * 3600.0);
    char text[80];
    std::snprintf(text, sizeof text, "%s%ld %02ld' %02ld\"   %.5f", deg < 0.0f ? "-" : "", secs / 3600, secs / 60 % 60,
                  secs % 60, static_cast<double>(deg));
    OGL_string(46, x, 8.0f, text, 9999.0f, 'j');
}

// The cell fields, the pan and zoom dial and the cursor's position, in the cell tabs.
void cell_panel()
{
    BTN_flt_range(60.0f, 679.0f, &set.map_lat_file, 2, 0, -90.0f, 89.0f, lng.text[70]);
    BTN_flt_range(50.0f, 629.0f, &set.map_lon_file, 3, 0, -180.0f, 179.0f, lng.text[71]);
    move_to_right_file(set.map_lat_file + 0.5f, set.map_lon_file + 0.5f, 1);

    float heading = -999.0f, zoom = 1.0f;
    BTN_translate(190.0f, 671.0f, &heading, &zoom);
    if (zoom > 1.1f) APPLICATION_handlemenu(WRL_CMD_ZOOM_IN);
    if (zoom < 0.9f) APPLICATION_handlemenu(WRL_CMD_ZOOM_OUT);
    if (heading > 0.0f) {
        mapv.map_os_x += std::sin(heading * deg_to_rad) * 0.1f / mapv.map_zoom;
        mapv.map_os_z += std::cos(heading * deg_to_rad) * 0.1f / mapv.map_zoom;
    }
    draw_position(450.0f, ret_lat(inp.my));
    draw_position(640.0f, ret_lon(inp.mx, inp.my));
}

}  // namespace

void APPLICATION_update()
{
    if (wnd.top_win != WIN_MAIN) return;
    const float x1 = mapv.map_bound_x1, y1 = mapv.map_bound_y1, x2 = mapv.map_bound_x2, y2 = mapv.map_bound_y2;
    BTN_fillwin(1, 1);
    BTN_frame2(15, x1 - 5.0f, y1 - 5.0f, x2 - x1 + 10.0f, y2 + BTN_VIEW_HEADER - (y1 - 5.0f), "");
    for (int col = 0; col < 5; ++col) {
        int tab = set.mainW_tab;
        if (BTN_tab(col, 0, &tab, lng.text[100 + col])) setup_for_mode(col);
    }
    if (BTN_action(868.0f, 10.0f, 0, 0, lng.text[339])) set.has_overlay = 0;
    if (BTN_action(953.0f, 10.0f, 0, 0, lng.text[340])) choose_overlay();

    mapv.map_scale = (mapv.map_bound_y2 - mapv.map_bound_y1) * mapv.map_zoom;
    const bool cell_tab = set.mainW_tab <= 2;
    if (cell_tab) prep_border_texes();
    plot_2d_map(1);
    if (cell_tab) cell_panel();
    switch (set.mainW_tab) {
    case 0: handle_env(); break;
    case 1: handle_obs(); break;
    case 2: handle_vec(); break;
    case 3: handle_apt(); break;
    default: handle_nav(); break;
    }
    draw_overlay();
}

// ---- Commands ---------------------------------------------------------------------------

int handle_save(int kind, int dirty, int three)
{
    static const char *const label[5] = {"Terrain file", "", "", "Airport file", "Navaid file"};
    if (kind != 0 && kind != 3 && kind != 4) return 1;
    return VEZEZU_save_question(dirty, label[kind], three, [kind] {
        switch (kind) {
        case 0: return save_terrain();
        case 3: set.apt_dirty = save_airports() ? 0 : 1; return set.apt_dirty == 0 ? 1 : 0;
        default: set.nav_dirty = save_navaids() ? 0 : 1; return set.nav_dirty == 0 ? 1 : 0;
        }
    });
}

void handle_zoom(int code)
{
    const float d1 = 0.05f;
    if (zoom_d2 == 0.0f) zoom_d2 = set.mainW_tab >= 3 ? 0.001f : 0.3f;
    const float d2 = zoom_d2;
    float &Z = mapv.map_zoom;
    const bool fine = code == WRL_CMD_ZOOM_IN_FINE || code == WRL_CMD_ZOOM_OUT_FINE ||
                      (code >= WRL_CMD_PAN_NORTH_FINE && code <= WRL_CMD_PAN_EAST_FINE);
    const float d = fine ? d2 : d1;
    switch (code) {
    case WRL_CMD_ZOOM_IN:
    case WRL_CMD_ZOOM_IN_FINE:
        if (Z < 9999.0f) {
            Z *= 2.0f * d + 1.0f;
            mapv.map_os_x += d / Z;
            mapv.map_os_z += d / Z;
        }
        break;
    case WRL_CMD_ZOOM_OUT:
    case WRL_CMD_ZOOM_OUT_FINE:
        mapv.map_os_x -= d / Z;
        mapv.map_os_z -= d / Z;
        Z /= 2.0f * d + 1.0f;
        break;
    case WRL_CMD_PAN_NORTH: case WRL_CMD_PAN_NORTH_FINE: mapv.map_os_z += d / Z; break;
    case WRL_CMD_PAN_SOUTH: case WRL_CMD_PAN_SOUTH_FINE: mapv.map_os_z -= d / Z; break;
    case WRL_CMD_PAN_WEST: case WRL_CMD_PAN_WEST_FINE: mapv.map_os_x -= d / Z; break;
    case WRL_CMD_PAN_EAST: case WRL_CMD_PAN_EAST_FINE: mapv.map_os_x += d / Z; break;
    default: return;
    }
    if (!(Z >= 1.0f)) {
        Z = 1.0f;
        mapv.map_os_x = set.map_lon_file;
        mapv.map_os_z = set.map_lat_file;
    }
    mapv.map_os_x = fltlim(mapv.map_os_x, set.map_lon_file - 0.9999f, set.map_lon_file + 0.9999f);
    mapv.map_os_z = fltlim(mapv.map_os_z, set.map_lat_file - 0.9999f, set.map_lat_file + 0.9999f);
    mapv.map_scale = (mapv.map_bound_y2 - mapv.map_bound_y1) * Z;
}

void APPLICATION_handlemenu(int code)
{
    switch (code) {
    case WRL_CMD_ABOUT: VEZEZU_alert(0, "", "", "", "", ALERT_ABOUT); break;
    case WRL_CMD_EARTH:
    case WRL_CMD_MARS:
        if (handle_save(0, set.env_dirty, 1)) {
            go_to_planet(code - WRL_CMD_EARTH, 1);
            remember_cell();
        }
        break;
    case WRL_CMD_SAVE_TERRAIN: save_terrain(); break;
    case WRL_CMD_SAVE_AIRPORTS: set.apt_dirty = save_airports() ? 0 : 1; break;
    case WRL_CMD_SAVE_NAVAIDS: set.nav_dirty = save_navaids() ? 0 : 1; break;
    case WRL_CMD_QUIT:
        // Each kind of unsaved data is asked about in turn; a cancel or a failed save keeps
        // the program open with the work.
        // Once they let it go on, nothing waits to be kept: the flags the preferences store say so.
        VEZEZU_quit([] {
            if (!(handle_save(0, set.env_dirty, 1) && handle_save(3, set.apt_dirty, 1) &&
                  handle_save(4, set.nav_dirty, 1)))
                return 0;
            set.env_dirty = set.apt_dirty = set.nav_dirty = 0;
            return 1;
        });
        break;
    case WRL_CMD_PAN_NORTH: case WRL_CMD_PAN_SOUTH: case WRL_CMD_PAN_WEST: case WRL_CMD_PAN_EAST:
    case WRL_CMD_PAN_NORTH_FINE: case WRL_CMD_PAN_SOUTH_FINE: case WRL_CMD_PAN_WEST_FINE: case WRL_CMD_PAN_EAST_FINE:
    case WRL_CMD_ZOOM_IN: case WRL_CMD_ZOOM_OUT: case WRL_CMD_ZOOM_IN_FINE: case WRL_CMD_ZOOM_OUT_FINE:
        handle_zoom(code);
        break;
    case WRL_CMD_SHOW_TEXTURES: set.show_tex = !set.show_tex; break;
    case WRL_CMD_SHOW_POLYNUM: set.show_polynum = !set.show_polynum; break;
    case WRL_CMD_SHOW_TEXNAME: set.show_texname = !set.show_texname; break;
    case WRL_CMD_PICK_LAND_USE:
        if (set.mainW_tab == 0) pick_land_use();
        break;
    case WRL_CMD_NEXT_TOOL:
        if (set.mainW_tab == 0) set.map_mode = intwrap(set.map_mode + 1, 1, 6);
        break;
    case WRL_CMD_FLATTEN_WATER:
        // Default scenery is never edited: its cell would be saved over the shipped tile.
        if (set.mainW_tab <= 1 && pth.custom_scene_path[0]) flatten_water();
        break;
    case WRL_CMD_FEET:
    case WRL_CMD_METRES: set.units = code; break;
    default: break;
    }
}

void APPLICATION_handlekey(int kind, int key)
{
    if (kind == KIND_CTRL && (key == 'q' || key == 'Q')) APPLICATION_handlemenu(WRL_CMD_QUIT);
    if (kind == KIND_SPECIAL) {
        static const int keys[8][2] = {{KEY_UP, WRL_CMD_PAN_NORTH},
                                       {KEY_DOWN, WRL_CMD_PAN_SOUTH},
                                       {KEY_LEFT, WRL_CMD_PAN_WEST},
                                       {KEY_RIGHT, WRL_CMD_PAN_EAST},
                                       {KEY_SHIFT_UP, WRL_CMD_PAN_NORTH_FINE},
                                       {KEY_SHIFT_DOWN, WRL_CMD_PAN_SOUTH_FINE},
                                       {KEY_SHIFT_LEFT, WRL_CMD_PAN_WEST_FINE},
                                       {KEY_SHIFT_RIGHT, WRL_CMD_PAN_EAST_FINE}};
        for (const auto &k : keys)
            if (key == k[0]) APPLICATION_handlemenu(k[1]);
    }
    if (kind != KIND_CHAR) return;
    static const int zoom_keys[4][2] = {
        {'=', WRL_CMD_ZOOM_IN}, {'-', WRL_CMD_ZOOM_OUT}, {'+', WRL_CMD_ZOOM_IN_FINE}, {'_', WRL_CMD_ZOOM_OUT_FINE}};
    for (const auto &k : zoom_keys)
        if (key == k[0]) APPLICATION_handlemenu(k[1]);
    if (set.mainW_tab >= 3) return;  // the letters belong to the cell tabs
    static const int letter_keys[6][2] = {{'t', WRL_CMD_SHOW_TEXTURES}, {'p', WRL_CMD_SHOW_POLYNUM},
                                          {'c', WRL_CMD_SHOW_TEXNAME},  {'l', WRL_CMD_PICK_LAND_USE},
                                          {'e', WRL_CMD_NEXT_TOOL},     {'f', WRL_CMD_FLATTEN_WATER}};
    const int lower = (key >= 'A' && key <= 'Z') ? key - 'A' + 'a' : key;
    for (const auto &k : letter_keys)
        if (lower == k[0]) APPLICATION_handlemenu(k[1]);
}

// ---- The cell -----------------------------------------------------------------------------

void WRL_forget_cell_seen() { o_lat = o_lon = 0.0f; }

namespace {

void load_cell(float lat, float lon)
{
    set.map_lat_file = lat;
    set.map_lon_file = lon;
    set.tex_list_os = -97;
    IO_env(0);
    remember_cell();
    prep_border_texes();
}

}  // namespace

void move_to_right_file(float lat, float lon, int three)
{
    if (inp.now_dragging) return;
    if (!(std::fabs(lat - o_lat) > 0.01f || std::fabs(lon - o_lon) > 0.01f)) return;
    const float new_lat = fltlim(std::round(lat - 0.5f), -90.0f, 89.0f);
    const float new_lon = fltlim(std::round(lon - 0.5f), -180.0f, 179.0f);
    // A save before the move writes the cell that is loaded, not the one asked for; a
    // cancel (or a save that failed) keeps that cell, its fields showing it again.
    if (cell_known) {
        set.map_lat_file = cell_lat;
        set.map_lon_file = cell_lon;
    }
    const bool view_follows = set.mainW_tab >= 3;  // the airport and navaid tabs show the place
    const auto show_place = [&] {
        const float h = mapv.map_bound_y2 - mapv.map_bound_y1, w = mapv.map_bound_x2 - mapv.map_bound_x1;
        mapv.map_zoom = 20.0f;
        mapv.map_scale = h * mapv.map_zoom;
        mapv.map_os_x = lon - w / 2.0f / mapv.map_scale;
        mapv.map_os_z = lat - h / 2.0f / mapv.map_scale;
    };
    if (!cell_known || new_lat != cell_lat || new_lon != cell_lon) {
        // While a search is typed (the list's field 0), the selection and the place follow each
        // letter: the question waits for Return, as it would take the keys of the rest of the
        // word. The view follows meanwhile.
        if (set.env_dirty && mnu.entry_field == 0 && !return_hit) {
            if (view_follows) show_place();
            return;
        }
        if (handle_save(0, set.env_dirty, three)) {
            load_cell(new_lat, new_lon);
        } else {
            // Asked once for this place, not every frame. A cancel in the airport and navaid
            // tabs keeps the cell loaded, unsaved, under a view of the new place.
            if (!three || view_follows) o_lat = lat, o_lon = lon;
            if (!view_follows) return;
        }
    }
    if (view_follows) show_place();
    else WRL_map_home();
    o_lat = lat;
    o_lon = lon;
}

namespace {

// Where node (i, j) lies on the map, y turned so the quad's edges run clockwise.
void node_xy(int i, int j, float *x, float *y)
{
    *x = ret_x(planelon[i][j], planelat[i][j]);
    *y = -ret_y(planelat[i][j]);
}

}  // namespace

void pick_land_use()
{
    const float px = inp.mx, py = -inp.my;
    for (int i = 0; i < cell_imax(); ++i)
        for (int j = 0; j < cell_jmax(); ++j) {
            float x[4], y[4];
            node_xy(i, j, &x[0], &y[0]);
            node_xy(i, j + 1, &x[1], &y[1]);
            node_xy(i + 1, j + 1, &x[2], &y[2]);
            node_xy(i + 1, j, &x[3], &y[3]);
            bool inside = true;
            for (int e = 0; e < 4 && inside; ++e)
                inside = inside_cw_reg(x[e], y[e], x[(e + 1) % 4], y[(e + 1) % 4], px, py, 0.0f);
            if (!inside) continue;
            const int use = landuse[i][j];
            set.tex_list_os = use > 97 ? use - LANDUSE_CUSTOM_FIRST : use - 97;
            set.map_tex_app = set.tex_list_os;
        }
    set.tex_list_os = intlim(set.tex_list_os, -97, 499);
    set.map_tex_app = intlim(set.map_tex_app, -97, 499);
}

void flatten_water()
{
    for (int k = 0; k < 4; ++k)
        for (int i = k / 2; i < cell_imax(); i += 2)
            for (int j = k % 2; j < cell_jmax(); j += 2) {
                if (!poly_is_wet(i, j)) continue;
                float *y[4] = {&planexyz[i][j][1], &planexyz[i][j + 1][1], &planexyz[i + 1][j + 1][1],
                               &planexyz[i + 1][j][1]};
                float low = *y[0];
                for (float *v : y) low = fltmin2(low, *v);
                for (float *v : y)
                    if (*v > low) {
                        *v = low;
                        set.env_dirty = 1;  // the flattened water is an edit like any other
                    }
            }
}

// ---- Start-up ---------------------------------------------------------------------------

void WRL_new_object(float lon, float lat, int type, const char *path, float value)
{
    char name[500];
    if (type == 8) std::snprintf(name, sizeof name, "%.499s", path ? path : "");
    else std::snprintf(name, sizeof name, "%d", type);
    build_obs(lon, lat, value, 0.0f, name, type, 0, 0);
    set.ins_index = static_cast<int>(vec_INS.size()) - 1;
    set.env_dirty = 1;
}

void WRL_object_palette(float x, float y)
{
    const int types[5] = {2, 3, 5, 6, 8};
    for (int k = 0; k < 5; ++k) plot_thing(x + 20.0f * k, y, set.mainW_tab == 1 ? 52 : 21, 0, types[k], -1);
}

namespace {

void set_defaults()
{
    prg.planet = 0;
    mapv.map_zoom = 1.0f;
    set.mainW_tab = 0;
    set.map_mode = 1;
    set.vec_mode = 7;
    set.obj_mode = 0;
    set.map_lat_file = 33.0f;
    set.map_lon_file = -119.0f;
    set.map_i_elev = file_imax[0] / 2;
    set.map_j_elev = file_jmax[0] / 2;
    set.units = WRL_CMD_FEET;
    set.show_tex = set.show_polynum = set.show_texname = 1;
    set.tex_list_os = -97;
}

// Closing the window is the Quit command, questions and all.
int close_window()
{
    APPLICATION_handlemenu(WRL_CMD_QUIT);
    return 1;
}

void write_prefs()
{
    if (prefs_read) WRL_write_prefs([] { handle_prefs(0, PRF_WRITE, gen_path); });
}

// Ended from outside: the unsaved edits into their recovery files.
void keep_unsaved()
{
    if (prefs_read) WRL_keep_unsaved();
}

}  // namespace

void WRL_setup()
{
    WRL_link_cell();
    set_defaults();
    zoom_d2 = 0.0f;
    prefs_read = false;
    handle_prefs(0, PRF_READ, gen_path);
    prefs_read = true;
    set.has_overlay = 0;
    // The dirty flags as stored say whether an end from outside kept the edits (the cell's read
    // clears its own); each is offered once the planet and the cell are loaded.
    const int terrain_kept = set.env_dirty;
    go_to_planet(prg.planet, 1);
    set.env_dirty = terrain_kept;
    WRL_find_kept();
    WRL_offer_kept();
    remember_cell();
    WRL_forget_cell_seen();
    setup_for_mode(set.mainW_tab);
    WRL_map_home();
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
    hooks.write_prefs = write_prefs;
    hooks.keep_unsaved = keep_unsaved;
    return hooks;
}

int WinMain(void *instance, void *previous_instance, char *, int show_flag)
{
    return VEZEZU_main(APP_TERRASHAPER, instance, previous_instance, show_flag, terrashaper_hooks(), WRL_setup);
}

// ---- Preferences --------------------------------------------------------------------------

namespace {

// The file's body: the settings record as it lies in memory, the frame period, the planet.
struct prefs_body {
    set_struct s;
    float prd;
    int planet;
};
static_assert(sizeof(prefs_body) == sizeof(set_struct) + 8, "the frame period and planet follow the record");

// A custom texture name: a sound text, relative, never climbing out of its package.
bool texpath_ok(const char *p)
{
    if (!PRF_text_ok(p, 150)) return false;
    if (p[0] == '/' || p[0] == ':' || p[0] == '\\') return false;
    const char *part = p;
    for (const char *c = p;; ++c)
        if (*c == 0 || *c == ':' || *c == '/' || *c == '\\') {
            if (c - part == 2 && part[0] == '.' && part[1] == '.') return false;
            if (*c == 0) return true;
            part = c + 1;
        }
}

bool whole_in(float v, float lo, float hi) { return v >= lo && v <= hi && std::floor(v) == v; }

bool record_sound(const prefs_body &b)
{
    const set_struct &s = b.s;
    const int obj_tools[8] = {-2, -1, 0, 2, 3, 5, 6, 8};
    bool obj_ok = false;
    for (int t : obj_tools) obj_ok = obj_ok || s.obj_mode == t;
    bool ok = s.mainW_tab >= 0 && s.mainW_tab <= 4 && s.map_mode >= 0 && s.map_mode <= 6 && s.vec_mode >= 7 &&
              s.vec_mode <= 15 && obj_ok && (s.units == WRL_CMD_FEET || s.units == WRL_CMD_METRES) &&
              PRF_flag_ok(s.env_dirty) && PRF_flag_ok(s.nav_dirty) && PRF_flag_ok(s.apt_dirty) && PRF_flag_ok(s.has_overlay) &&
              PRF_flag_ok(s.show_polynum) && PRF_flag_ok(s.show_texname) && PRF_flag_ok(s.show_tex) &&
              whole_in(s.map_lat_file, -90.0f, 89.0f) && whole_in(s.map_lon_file, -180.0f, 179.0f) &&
              s.map_i_elev >= 0 && s.map_i_elev < NODE_I && s.map_j_elev >= 0 && s.map_j_elev < NODE_J &&
              s.vec_typ_sel >= 0 && s.vec_typ_sel <= 5 && s.tex_list_os >= -97 && s.tex_list_os <= 499 &&
              s.map_tex_app >= -97 && s.map_tex_app <= 499 && (b.planet == 0 || b.planet == 1);
    for (int k = 0; ok && k < 500; ++k) ok = texpath_ok(s.texpath[k]);
    for (float v : {s.dx_use, s.dx_tot, s.dy_use, s.dy_tot}) ok = ok && std::isfinite(v) && v >= 0.0f;
    return ok;
}

// The body is taken only when the whole record is sound.
void prefs_fields(int kind, int use)
{
    if (kind != 0 && kind != 4 && kind != 5 && kind != 6) return;
    if (use != PRF_READ) {
        xblk_io(1, &set, use, sizeof set);
        xflt_io(1, &clk.prd, use);
        xint_io(1, &prg.planet, use);
        return;
    }
    static prefs_body in;
    if (!PRF_read_block(&in, sizeof in) || !record_sound(in)) {
        PRF_reject();
        return;
    }
    set = in.s;
    clk.prd = in.prd;
    prg.planet = in.planet;
}

}  // namespace

int handle_prefs(int kind, int use, char *path) { return PRF_frame(kind, use, path, prefs_fields); }
