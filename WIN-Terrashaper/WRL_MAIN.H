// Terrashaper's settings record and its editing modes.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "HL_PROGRAM.H"

struct vec_lin_struct;

// The settings Terrashaper keeps in its preferences, stored whole as the file's body, so
// the members keep their order and offsets (checked below).
// Why its own record: it holds the scenery cell in hand, which the tile reader reaches
// through env_cell.
struct set_struct {
    int mainW_tab;   // the open tab: 0 terrain, 1 objects, 2 lines, 3 airports, 4 navaids
    int map_mode;    // terrain tool 0-6
    int vec_mode;    // line tool 7-15
    int obj_mode;    // object tool -2, -1, 0, 2, 3, 5, 6, 8
    int env_dirty;   // the cell's terrain has unsaved changes
    int ins_index;   // selected object
    int nav_dirty;   // navaids have unsaved changes
    int nav_index;   // selected navaid
    int apt_dirty;   // airports have unsaved changes
    int apt_index, rwy_index, sta_index;  // selected airport, runway, start location
    float map_lat_file, map_lon_file;     // south-west corner of the loaded cell, whole degrees
    int map_i_elev;  // selected node, column
    int vec_typ_sel; // selected kind of line
    int map_j_elev;  // selected node, row
    int vec_ind_sel; // selected point of a line
    int has_overlay; // an overlay picture is loaded
    int units;       // WRL_CMD_FEET or WRL_CMD_METRES: the Units item chosen
    int show_polynum, show_texname, show_tex;  // map display options, marked in the menus
    int tex_list_os;   // first row of the land-use list, -97..499
    int map_tex_app;   // what the brush paints: -97..-1 land use 0-96, 0..499 custom texture
    char texpath[500][150];  // custom terrain texture k (land use 1000 + k)
    float dx_use, dx_tot, dy_use, dy_tot;  // used and whole size of the overlay picture
};
static_assert(sizeof(set_struct) == 75116, "the preference file holds the settings record as it lies in memory");
static_assert(offsetof(set_struct, map_mode) == 4 && offsetof(set_struct, obj_mode) == 12, "set_struct moved");
static_assert(offsetof(set_struct, env_dirty) == 16 && offsetof(set_struct, nav_index) == 28, "set_struct moved");
static_assert(offsetof(set_struct, apt_dirty) == 32 && offsetof(set_struct, sta_index) == 44, "set_struct moved");
static_assert(offsetof(set_struct, map_lat_file) == 48 && offsetof(set_struct, map_lon_file) == 52, "set_struct moved");
static_assert(offsetof(set_struct, map_i_elev) == 56 && offsetof(set_struct, vec_typ_sel) == 60, "set_struct moved");
static_assert(offsetof(set_struct, map_j_elev) == 64 && offsetof(set_struct, vec_ind_sel) == 68, "set_struct moved");
static_assert(offsetof(set_struct, has_overlay) == 72 && offsetof(set_struct, units) == 76, "set_struct moved");
static_assert(offsetof(set_struct, show_polynum) == 80 && offsetof(set_struct, show_tex) == 88, "set_struct moved");
static_assert(offsetof(set_struct, tex_list_os) == 92 && offsetof(set_struct, map_tex_app) == 96, "set_struct moved");
static_assert(offsetof(set_struct, texpath) == 100 && offsetof(set_struct, dx_use) == 75100, "set_struct moved");
static_assert(offsetof(set_struct, dy_tot) == 75112, "set_struct moved");
extern set_struct set;

// The program's part of the contract with the library, handed over in its table.
int WinMain(void *instance, void *previous_instance, char *command_line, int show_flag);
void APPLICATION_update();
void APPLICATION_handlemenu(int code);
void APPLICATION_handlekey(int kind, int key);
int handle_prefs(int kind, int use, char *path);
int WRL_menu_check(int menu, int item);

// The code each menu item sends to APPLICATION_handlemenu (a key sends its item's code). Each
// name's comment quotes its English item.
enum {
    WRL_CMD_ABOUT = 0,             // "About Terrashaper..."
    WRL_CMD_EARTH = 200,           // "Earth"
    WRL_CMD_MARS = 201,            // "Mars"
    WRL_CMD_SAVE_TERRAIN = 203,    // "Save terrain file"
    WRL_CMD_SAVE_AIRPORTS = 204,   // "Save airport file"
    WRL_CMD_SAVE_NAVAIDS = 205,    // "Save navaid file"
    WRL_CMD_QUIT = 207,            // "Quit   [Ctrl+Q]"
    WRL_CMD_PAN_NORTH = 400,       // "Pan north   [Up]"
    WRL_CMD_PAN_SOUTH = 401,       // "Pan south   [Down]"
    WRL_CMD_PAN_WEST = 402,        // "Pan west   [Left]"
    WRL_CMD_PAN_EAST = 403,        // "Pan east   [Right]"
    WRL_CMD_PAN_NORTH_FINE = 405,  // "Pan north, fine   [Shift+Up]"
    WRL_CMD_PAN_SOUTH_FINE = 406,  // "Pan south, fine   [Shift+Down]"
    WRL_CMD_PAN_WEST_FINE = 407,   // "Pan west, fine   [Shift+Left]"
    WRL_CMD_PAN_EAST_FINE = 408,   // "Pan east, fine   [Shift+Right]"
    WRL_CMD_ZOOM_IN = 410,         // "Zoom in   [=]"
    WRL_CMD_ZOOM_OUT = 411,        // "Zoom out   [-]"
    WRL_CMD_ZOOM_IN_FINE = 413,    // "Zoom in, fine   [+]"
    WRL_CMD_ZOOM_OUT_FINE = 414,   // "Zoom out, fine   [_]"
    WRL_CMD_SHOW_TEXTURES = 416,   // "Show terrain textures   [T]"
    WRL_CMD_SHOW_POLYNUM = 417,    // "Show polygon numbers   [P]"
    WRL_CMD_SHOW_TEXNAME = 418,    // "Show texture names   [C]"
    WRL_CMD_PICK_LAND_USE = 420,   // "Pick land use under cursor   [L]"
    WRL_CMD_NEXT_TOOL = 421,       // "Next terrain tool   [E]"
    WRL_CMD_FLATTEN_WATER = 423,   // "Flatten water   [F]"
    WRL_CMD_FEET = 425,            // "Feet"
    WRL_CMD_METRES = 426,          // "Metres"
};
// The program's table for the library (what WinMain hands over).
program_hooks_struct terrashaper_hooks();
// The unsaved-changes question about the terrain (kind 0), airport (3) or navaid (4) data,
// with a cancel button when `three` is set: 1 to go on, 0 when cancelled or the save failed.
int handle_save(int kind, int dirty, int three);
// The airports saved into the packages' own airport files and the navaids into a package's
// navaid file (WRL_SAVE.cpp): 1 when all were written.
int WRL_save_airports();
int WRL_save_navaids();
// An end from outside: the unsaved terrain, airports and navaids into their recovery files.
void WRL_keep_unsaved();
// At the start, once the planet is loaded: which kinds an end from outside kept (the flags as
// the preferences stored them), then each offered back.
void WRL_find_kept();
void WRL_offer_kept();
// Writes the preferences through `write` with the flags of kept edits still to be offered set.
void WRL_write_prefs(const std::function<void()> &write);
// Points the library's cell state at the settings record.
void WRL_link_cell();
// Start-up after the library's: the defaults, the preferences, the planet and the mode.
void WRL_setup();
// The map shows the whole cell: zoom 1, the cell's south-west corner.
void WRL_map_home();
// The object tab's placing: a built-in object of type 2, 3, 5 or 6, or (type 8) the custom
// object file path, at (lon, lat) with the value (height or heading); it becomes the
// selected object.
void WRL_new_object(float lon, float lat, int type, const char *path, float value = 0.0f);
// The object tab's palette: the icons of types 2, 3, 5, 6 and 8 in a row from (x, y).
void WRL_object_palette(float x, float y);

// ---- The shell ------------------------------------------------------------------------

// Opens tab `mode` with its map rectangle.
void setup_for_mode(int mode);
// The pan and zoom commands (WRL_CMD_PAN_NORTH .. WRL_CMD_ZOOM_OUT_FINE).
void handle_zoom(int code);
// Loads the cell holding (lat, lon) when it is another than the last one seen; with
// unsaved terrain the user is asked first (`three`: with a cancel that keeps the cell).
void move_to_right_file(float lat, float lon, int three = 0);
// The cell the last move_to_right_file saw (the start-up and a planet change clear it).
void WRL_forget_cell_seen();
// The point (layout units) lies in the map rectangle, edges included.
bool in_map_rect(float x, float y);
// The last column and row of the planet's node grid.
int cell_imax();
int cell_jmax();
// 1 (and a note drawn in the panel) when the loaded cell is not from a custom package; for
// a default cell the note has the button that makes it editable.
int check_if_custom();
// The custom scenery package the editor copies default cells into.
constexpr const char *WRL_own_package = "My Scenery";
// The shown default cell copied into WRL_own_package and opened from there.
void WRL_make_editable_copy();
// The land use of the quad under the cursor becomes the brush (command 420).
void pick_land_use();
// Every quad with a water corner is flattened to its lowest corner (command 423).
void flatten_water();

// ---- The modes --------------------------------------------------------------------------

// The brush of the terrain tab: 1-10 nodes a side.
extern int tex_app_size;
// The name of land use k (0-96) as the list shows it.
const char *land_use_name(int k);
void handle_env();
void handle_obs();
void handle_vec();
void handle_apt();
// The airport tab opened from another: an airport outside the loaded cell gives the selection
// to the one nearest the cell's middle.
void WRL_airports_tab_opened();
void handle_nav();
// add 1: a new airport where the map shows, its first runway a runway, in its place in the name
// order and selected; add 0: the selected airport removed.
void adddel_apt(int add);
void adddel_rwy(int add);
void adddel_sta(int add);
// The terrain brush at node (a, b), over the nodes up to columns L and rows M: paint
// (tool 6) or a quarter turn (tool 5, `turn` only in the press frame).
void env_brush(int tool, int a, int b, int L, int M, int turn);
// One pass of the runway order over the selected airport, the selection following.
void sort_runways();
// The designator's characters brought to the ones a runway may carry.
void normalise_numstr(char numstr[4]);
// What the navaid panel shows of psi_true while `type` is selected (a glide slope, 6: its
// heading and angle), and the psi_true the shown values store.
void navaid_shown(float psi_true, int type, float *heading, float *angle);
float navaid_stored(int type, float heading, float angle);
// A navaid of the selected type, added after the last of its type.
void add_navaid();
// Removes the selected line point; a line never runs on into the next.
void delete_line_point(int kind, int index);
// The vector of line kind 0-5 (roads, trails, railways, power lines, taxiways, rivers).
std::vector<vec_lin_struct> &line_kind(int kind);
