// The scenery map: the projection between latitude/longitude and map points, the terrain
// drawer (land-use textures, border overlays, custom textures, animated water), the map
// symbols, airports and runways with their dragging, and the editor's whole map of a cell.
#pragma once

#include <cstdint>
#include <vector>

#include "HL_MATH_FUN.H"  // runway_corners
#include "HL_TYPES.H"

// ---- The scenery editor's selections and display options ----------------------------------
// The editor points these at its settings record at start-up; until then they point at
// the library's own.
// The editor's units for heights: the codes of its Units menu items, which it keeps.
enum { MAP_UNITS_FEET = 425, MAP_UNITS_METRES = 426 };
struct map_edit_links {
    int *mainW_tab;                      // 0 terrain, 1 objects, 2 lines, 3 airports, 4 navaids
    int *show_tex, *show_texname, *show_polynum;
    int *units;                          // MAP_UNITS_FEET or MAP_UNITS_METRES
    int *map_i_elev, *map_j_elev;        // the selected node
    int *ins_index, *nav_index, *apt_index, *rwy_index, *sta_index;
};
extern map_edit_links map_edit;

// ---- The simulator's local map ------------------------------------------------------------
// The simulator draws its map's symbols and airports through the same code: it installs
// where a latitude, longitude and elevation (metres) fall on its map and the map tab it
// shows. With point null the map is the editor's.
struct map_sim_links {
    void (*point)(float lat, float lon, float el, float *x, float *y);
    const int *tab;                      // the local map's tab 0..5
};
extern map_sim_links map_sim;

// ---- Projection ---------------------------------------------------------------------------
float ret_x(float lon, float lat);
float ret_y(float lat);
float ret_lat(float y);
float ret_lon(float x, float y);

// ---- Terrain drawing ----------------------------------------------------------------------
extern int map_dimensions;               // 2 drawing the map, 3 drawing in 3-D
extern float wave_dx, wave_dz;           // water texture offsets
extern float sinwindpsi_ppm, coswindpsi_ppm;
extern float phase;                      // water animation phase, 0..1

// A node grid to draw: per node (i west to east, j south to north; nj nodes a row) its
// position and normal, per cell its texture, border tables, corner coordinates and
// in-range mark. The editor's cell and the simulator's region are both drawn through it.
struct terrain_mesh {
    float (*xyz)[3];
    const float (*nrml)[3];
    const int *planetex;
    const int (*bord_tex)[4], (*bord_alpha)[4];
    const float (*st)[4][2];
    char *inrange;
    int nj;
    // The water's flow: direction (degrees) and speed (m/s) of the waves. Without them the
    // water drifts south-east at a fixed rate (the editor).
    bool waves = false;
    float wave_dir = 0.0f, wave_speed = 0.0f;
    // Non-zero: a count its owner changes whenever positions, normals, cell textures or
    // border tables change. The drawer then keeps the mesh's arrays between calls and
    // builds a cell again only after a change (or a land texture's repeat, offset near the
    // viewer or water flag changed); 0 builds them at every call.
    unsigned generation = 0;
    // Far off, a square block of cells of one land texture goes out as one quad: 2 x 2 past
    // `coarse_rings` cells from the viewer's (ren.ic_plot, ren.jc_plot), 4 x 4 past twice as
    // many, 8 x 8 past four times, where every node the quad leaves out lies within
    // `coarse_tolerance` radians of it seen from `eye`. Only a kept mesh drawn in 3-D; 0 draws
    // every cell.
    int coarse_rings = 0;
    float coarse_tolerance = 0.0f;
    float eye[3] = {0.0f, 0.0f, 0.0f};
};
// The editor's cell with the positions given.
terrain_mesh editor_mesh(float xyz[][NODE_J][3]);

void ret_water_st(float x, float z, float *st);
// The local landing light: the simulator installs its own; the editor has none.
extern void (*lite_vars_hook)(int on, int place);
void set_lite_vars(int on, int place);
void set_water_land_color_state(int is_water, char blend, int textures, int fog_off, int depth_test,
                                int depth_write);
// Draws the cells of the plot window (ren.i1_plot..i2_plot, j1_plot..j2_plot) that are in
// range: each land texture's cells in one draw from vertex arrays, then the custom textures
// and the border overlays, one draw per texture (and mask).
void terrain_draw_mesh(const terrain_mesh &m, int dims, int mark_all, int borders);
// Cells whose corners the drawer has built so far (kept meshes build each once per change).
std::uint64_t terrain_cells_built();
// Times the kept arrays were started again (a change of the mesh or its textures), after which
// each cell drawn is built anew; between two, a cell is built at its first drawing only.
std::uint64_t terrain_arrays_renewed();
// The corners the triangles of the last call's cells (far blocks not counted) use: four for
// a cell, two for one that shares its western corners with the cell before it.
int terrain_cell_corners();
// The draws the last call's border overlays took (one per texture and mask, more only where
// a cell's layers must keep their order).
int terrain_border_draws();
// The far blocks the last call drew as one quad each: of `size` cells a side, or (0) all.
int terrain_coarse_blocks(int size = 0);
// How many times the terrain drawer has drawn water, whose texture and waves move each frame.
std::uint64_t terrain_water_draws();
void terrain_grid_2d_3d(float xyz[][NODE_J][3], int dims, int mark_all, int borders);
void terrain_strip_2d_3d(const terrain_mesh &m, int i, int j, float s, int is_water);
void terrain_poly_2d_3d(const terrain_mesh &m, int i, int j, const float st[4][2]);
void terrain_multi_poly_2d_3d(const terrain_mesh &m, int i, int j, const float st_tex[4][2],
                              const float st_alpha[4][2]);
// The water frame slot of the current phase (238..253).
int water_frame_slot();

// ---- Symbols, airports and runways -------------------------------------------------------
extern int dragging_twr, dragging_sta, dragging_rwy;
extern float os_lat_grab, os_lon_grab;
extern float map_label_ymin, map_label_xsum, map_label_vrts;

// Pixel rectangle of atlas cell (col, row) of the interface atlas (TEX_INTERFACE_ATLAS).
void thing_st(float *s1, float *t1, float *s2, float *t2, int col, int row);
void plot_thing(float x, float y, int color, int is_nav, int type, int index);
void plot_build_apt(float x, float y, int color, int apt, int draw, int label);
void plot_build_rwy(int apt, int rwy, float *lat, float *lon, float *el, int draw);
int drag_something(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float lat,
                   float lon);
int dragging_this_apt(int apt);


// ---- The editor's map ---------------------------------------------------------------------
extern float plotxyz[NODE_I][NODE_J][3];
// Minutes between the map's ticks at a zoom.
int map_tick_step(float zoom);
// A tick of the map's edges: where it stands (degrees) and the minute it is labelled with, as
// the position read-out writes the minutes of that coordinate (of its size: west and south
// count from the degree nearer zero).
struct map_tick {
    float deg;
    int minute;
};
// The ticks of the cell starting at whole degree cell0 that lie between lo and hi degrees,
// every map_tick_step(zoom) minutes, the cell's own edges left out.
std::vector<map_tick> map_ticks(float cell0, float lo, float hi, float zoom);
void plot_2d_map(int borders);
