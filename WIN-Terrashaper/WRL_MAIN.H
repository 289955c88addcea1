// Terrashaper's settings record.
#pragma once

#include "HL_PROGRAM.H"

// The settings Terrashaper keeps in its preferences; it grows with the program.
struct set_struct {
    int show_tex, show_polynum, show_texname;  // map display options, marked in the menus
    int units;                                 // 425 or 426: the unit system, marked in the menus
    // The loaded cell: its south-west corner, custom terrain texture names (k for land
    // use 1000 + k), unsaved changes, and the editing selections the tile reader resets.
    float map_lat_file, map_lon_file;
    char texpath[500][150];
    int env_dirty, map_tex_app, vec_typ_sel, vec_ind_sel;
    int apt_dirty, nav_dirty;  // unsaved airport and navaid changes
    // The map: the open tab (0 terrain, 1 objects, 2 lines, 3 airports, 4 navaids), the
    // selected node, object, navaid, airport, runway and start location.
    int mainW_tab;
    int map_i_elev, map_j_elev;
    int ins_index, nav_index, apt_index, rwy_index, sta_index;
};
extern set_struct set;

// The program's part of the contract with the library, handed over in its table.
int WinMain(void *instance, void *previous_instance, char *command_line, int show_flag);
void APPLICATION_update();
void APPLICATION_handlemenu(int code);
void APPLICATION_handlekey(int kind, int key);
int handle_prefs(int kind, int use, char *path);
int WRL_menu_check(int menu, int item);
// The program's table for the library (what WinMain hands over).
program_hooks_struct terrashaper_hooks();
// The unsaved-changes question about the terrain (kind 0), airport (3) or navaid (4) data,
// with a cancel button when `three` is set: 1 to go on, 0 when cancelled or the save failed.
int handle_save(int kind, int dirty, int three);
// Points the library's cell state at the settings record.
void WRL_link_cell();
// Start-up: the cell state, then the planet's navigation data and the cell.
void WRL_setup();
// The map shows the whole cell: its rectangle, zoom 1, the cell's south-west corner.
void WRL_map_home();
// The object tab's placing: a built-in object of type 2, 3, 5 or 6, or (type 8) the custom
// object file path, at (lon, lat); it becomes the selected object.
void WRL_new_object(float lon, float lat, int type, const char *path);
// The object tab's palette: the icons of types 2, 3, 5, 6 and 8 in a row from (x, y).
void WRL_object_palette(float x, float y);
