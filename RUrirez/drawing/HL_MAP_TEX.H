// Land-use and border textures: the node normals of the loaded cell, its land textures
// (regional variants) with their border masks, and per cell the texture it draws with or
// the base and overlay textures of a border cell.
#pragma once

#include "HL_TYPES.H"

// A cell whose corners carry different land textures.
constexpr int BORDER_CELL = 4000;
// No texture in a border table entry.
constexpr int NO_BORDER_TEX = 9999;

extern float planenrml[NODE_I][NODE_J][3];   // node normals
extern int PLOT_planetex[NODE_I][NODE_J];    // texture of cell (i, j), or BORDER_CELL
extern int BORD_planetex[NODE_I][NODE_J][4]; // border cell: base, then up to three overlays
extern int BORD_alphatex[NODE_I][NODE_J][4]; // the overlays' mask slots
extern char ter_inrange[NODE_I][NODE_J];     // cells the terrain drawer draws

// Texture resolution at the last preparation (-99 before the first); the size of the last
// land texture loaded; the mask size being cut.
extern int o_tres, land_tex_dx, land_tex_dy, alph_tex_semi_dx, alph_tex_semi_dy;

// Mask slot of shape k (1..14) of land texture t.
constexpr int border_mask_slot(int t, int k) { return TEX_BORDER_MASKS.lo - 1 + 14 * t + k; }

// A node grid for the preparation: the editor's tile or the simulator's region. Arrays are
// indexed [i * nj + j], nodes 0..imax by 0..jmax.
struct border_grid {
    int imax = 0, jmax = 0, nj = 0;
    const float (*xyz)[3] = nullptr;     // node positions; y the elevation
    const float *lat = nullptr;          // the editor's node latitudes and longitudes: with them the
    const float *lon = nullptr;          // normals come from degrees, else from metric positions
    float lat_file = 0.0f;               // latitude setting the east-west scale of degrees
    const int *landuse = nullptr, *body_id = nullptr;
    float (*nrml)[3] = nullptr;
    int *planetex = nullptr;
    int (*bord_tex)[4] = nullptr, (*bord_alpha)[4] = nullptr;
    float (*st)[4][2] = nullptr;
    float var_lat = 0.0f, var_lon = 0.0f;  // the point whose regional variants are chosen
    void (*read_spec)(const char *path, int tex_index) = nullptr;  // land texture t's description (null: none)
    bool load_textures = true;           // load the textures in use and cut their masks
};
// The editor's tile as a grid.
border_grid editor_border_grid();

// The loaded planet's row of the map's per-planet tables: 0 Earth, 1 Mars.
int map_planet_index();

// The mask shape (1..14) for the corners of a cell that carry texture t; a, b, c, d are the
// corner textures of (i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j).
int which_border_index(int a, int b, int c, int d, int t);
// Whether the diagonal shape 13 or 14 of cell (i, j) is drawn connected.
bool is_land_bridge(int i, int j, int shape);
bool is_land_bridge(const border_grid &g, int i, int j, int shape);
// Cuts one mask at (x_off, y_off) of the image last loaded into the scratch image into slot.
void make_border_texture(int slot, int x_off, int y_off);
// The part of a mask that shows anything, as s0, t0, s1, t1 in its texture coordinates (a
// margin kept for its smaller mipmaps): the drawer covers only that part of a cell. A whole
// square for a slot that holds no cut mask; s1 <= s0 for a mask that shows nothing.
void border_mask_extent(int slot, float e[4]);
// Forgets every mask's extent, so that each is drawn over its whole square until cut again.
void border_mask_extents_forget();
// Prepares the loaded cell: normals, textures and masks in use, the per-cell tables.
void prep_border_texes();
void prep_border_texes(const border_grid &g);
