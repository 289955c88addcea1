// The simulator's scenery, terrain and navigation data: the services the other
// subsystems may call. The bottom subsystem of the simulator: it calls none of the
// others; what it needs of a higher one it asks through scn_services.
#pragma once

#include <memory>
#include <vector>

#include "HL_TYPES_FLT.H"  // PLANE_SLOTS
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES_VEC.H"

struct snap_struct;
struct vec_rwy_struct;
struct vec_rwy_geo_struct;

// ---- Region (REGION) -----------------------------------------------------------------------
// Per planet (index prg.planet: 0 Earth, 1 Mars): one-degree cells of the region across
// latitude and longitude, the local origin's offset from the south-west corner (degrees),
// the margins inside the edges that trigger a one-degree shift, and the last mesh index of
// the region across longitude and latitude. (file_imax, file_jmax are the library's.)
extern const int lat_secs[2], lon_secs[2];
extern const float lat_secs_os[2], lon_secs_os[2];
extern const float lat_buff[2], lon_buff[2];
extern const int regn_imax[2], regn_jmax[2];
enum { REGN_I = 451, REGN_J = 401 };
// The index of the planet whose constants apply.
int regn_planet();

// Keeps the region around (lat, lon): a one-degree shift near an edge, a reload around
// the point when it lies beyond; a point that is not a number changes nothing.
void recenter_scenery(float lat, float lon);
// 1 reloads the region where env.lat_sou, lon_wes put it; 2-5 follow a one-degree step
// of that origin made by the caller (2 west, 3 east, 4 north, 5 south).
void shift_scenery(int dir);
// The ground fires: ten on flags, then the ten sites (local metres). Site 0 anchors the fire
// line the scene lays around it each frame; a shift moves them and, on Earth, finds a new
// site when none lies well inside the region. Water puffs put them out.
struct fire_table {
    int on[10];
    float xyz[10][3];
};
extern fire_table fire_site;
// 1 while a fire site lies in the loaded region.
extern int fires_present;

// ---- Terrain mesh (TERRAIN_MESH) ----------------------------------------------------------
// The region mesh, [i west to east][j south to north], nodes 0..regn_imax by 0..regn_jmax:
// positions in local metres, unit normals, land use (14 and 15 water, 80-84 urban, 1000 + k
// custom texture k), body digits, custom texture corners, runway-flattened cells, and the
// terrain drawer's per-cell tables.
extern float regn_xyz[REGN_I][REGN_J][3];
extern float regn_normal[REGN_I][REGN_J][3];
extern int regn_landuse[REGN_I][REGN_J];
extern int regn_body_id[REGN_I][REGN_J];
extern float regn_st[REGN_I][REGN_J][4][2];
extern char regn_is_apt[REGN_I][REGN_J];
extern int regn_planetex[REGN_I][REGN_J];
extern int regn_bord_tex[REGN_I][REGN_J][4], regn_bord_alpha[REGN_I][REGN_J][4];
extern char regn_inrange[REGN_I][REGN_J];
// Moves on whenever the mesh's positions, normals, cell textures or border tables are
// written (a load, a shift, a test laying its own ground): the terrain drawer keeps its
// arrays until it moves. Whoever writes the mesh calls regn_mesh_changed() afterwards.
extern unsigned regn_mesh_generation;
void regn_mesh_changed();

// The surface height (local y, metres) at local (x, z). *i_cache, *j_cache: the caller's
// mesh cell, (0, 0) none. surface 0: the bare terrain, the velocity left alone; else what
// the user aircraft is over (object top, carrier or frigate deck, surface bumps) and the
// surface velocity in *vx, *vy, *vz. label names the caller; it is not read.
float terrain_height_at(float x, float z, float *vx, float *vy, float *vz, int *i_cache, int *j_cache, int surface,
                        const char *label);
// 1 when the local point lies inside the region at least margin degrees from every edge.
int xyz_in_regn(float x, float y, float z, float margin);

// ---- Precipitation grid -------------------------------------------------------------------
// 256 x 256 values 0..1 over the region, [column from the west][row from the south]; a
// one-degree shift slides it with the ground; reset_terrain_block refills one cell's block.
extern float precip_grid[256][256];
void reset_terrain_block(int c, int r);
// Every cell's block again (rows outer), then the radar picture: after the weather seed changed.
void precip_grid_regenerate();
// A grid kept with the region whose south-west corner was (lat_sou, lon_wes) laid over the
// current region where the two overlap (the rest stays), limited to 0..1, then the radar picture.
void precip_grid_restore(const float (*kept)[256], int lat_sou, int lon_wes);
// Midpoint displacement of levels level_first..level_last over the block [i0..i1] x [j0..j1]
// of grid (element (i, j) at grid[i * stride + j]), offsets lo..hi from the random table.
void fractal_fill_block(int i0, int j0, int i1, int j1, float *grid, int stride, float lo, float hi, int level_first,
                        int level_last, int seed);
int terrain_col_of_x(float x);
int terrain_row_of_z(float z);

// ---- Scenery tile loader (TILE_LOADER) ------------------------------------------------------
// Reads the tile of the cell whose south-west corner is (lat, lon) into the mesh at node
// (i_off, j_off); force reads it even with the view above the atmosphere.
void load_env_tile(int lat, int lon, int i_off, int j_off, int force);
// 1 when the region's cell whose south-west corner is (lat, lon) took its terrain from a tile
// at its last load; 0 when it was laid as sea (no tile, or one cut short or damaged) or lies
// outside the region.
int region_cell_has_tile(int lat, int lon);
// Custom terrain texture names in use in the region: entry k is land use 1000 + k.
enum { CUS_TEX_ENTRIES = 15000, CUS_TEX_NAME = 150 };
extern char cus_tex_name[CUS_TEX_ENTRIES][CUS_TEX_NAME];

// ---- World textures (WORLD_TEXTURES) ------------------------------------------------------
// Fills the world's fixed texture slots when the planet or texture resolution changed
// (every slot on the first call): the planet's pictures at once, the others at their first
// bind (OGL_defer_texture); a resolution change also reloads the aircraft and the region and
// restarts the flight.
void load_world_textures();
// The loads go through here: OGL_texbmp unless a test puts a recorder.
extern int (*world_texbmp)(int mode, int slot, int filter, const char *path, int *w, int *h);
// One row of the slot table: the slot, the path (':' folders), the filter code.
struct world_tex_row {
    int slot;
    const char *path;
    int filter;
};
// The rows loaded on a resolution change (50-262 and 305), the trees, and the planet pictures.
extern const world_tex_row world_tex_table[];
extern const int world_tex_table_size;
extern const world_tex_row world_tree_table[];
extern const int world_tree_table_size;
extern const char *const planet_pictures[2][2];

// ---- Planet globes (GLOBES) ---------------------------------------------------------------
// Display lists of the planet: in the local frame, radius con.planet_rad, and as a unit
// sphere; 0 until first asked for. Compiling them took most of a region shift, and only a
// view from far above or the globe window shows them, so a shift marks the local one stale
// and drawing compiles it when it needs it; the unit sphere is compiled once.
extern unsigned globe_list_local, globe_list_unit;
// Compiles the local list again (the old one deleted) and the unit one if there is none yet.
void build_globe_lists();
// The region moved: the local list is compiled again when next asked for.
void globe_region_moved();
// The lists to draw, compiled first where stale or missing (a drawing context is current).
unsigned globe_list_local_current();
unsigned globe_list_unit_current();

// ---- What the scenery asks of the subsystems above it -----------------------------------
// The shell fills the table at start-up; a null entry does nothing (or gives the answer
// noted); a test installs its own recorders here.
struct scenery_services {
    int (*wpn_in_flight)(int p, int w);  // flight model: weapon slot w of plane p flies free (null: 0)
    int (*planes_to_handle)(int count, int at_load);  // links: planes the simulator moves (null: count)
    int (*plugin_event)(int event, int a, int b, int c, int d);  // links: tell the plug-ins
    void (*build_radar_texture)();        // panel: the weather-radar picture from precip_grid
    // rendering: the land textures, border cells, texture coordinates and normals of the
    // region's terrain, after each terrain load (null: none, as a flight without a window needs none)
    void (*region_textures)();
    // shell: the texture resolution changed; the shell decides what reloads (the aircraft, the
    // flight) before the world textures load at the new resolution.
    void (*texture_resolution_changed)();
    snap_struct *replay_ring;             // shell: the replay ring and its size
    int replay_ring_size;
    void (*runway_label)(char *number, char *out);  // shell: "RWY " or "PAD " and the end's name (null: the name)
    // rendering: during a one-degree shift, moves the wakes and exhaust trails it keeps
    // through move(x, y, z), which turns a point of the old frame into the new one.
    void (*shift_effects)(void (*move)(float *x, float *y, float *z));
    // shell: the airport and navaid menus of the region (null: none made, as without a window),
    // and a line of the start-up screen while tiles load (null: nothing shown).
    void (*create_menu)(int menu, int parent, const char *title);
    void (*append_menu)(int menu, int item, int code, const char *text, int not_korean);
    void (*clear_menu_names)(int menu, int item);
    void (*show_progress)(const char *line);
};
extern scenery_services scn_services;

// ---- Runway pavement and lights (RUNWAYS) -----------------------------------------------
// Built for every runway of the region's airports at each shift. build_runway_polygons
// appends entry geo of vec_rwy_geo (its current size, kept in the runway's geo_ind) with
// the pavement rows; a runway whose length, width or place is not usable gets geo_ind -1
// and a notice. build_runway_lights then adds its lights (colour + 1000 / + 2000: seen only
// from the approach to end 0 / 1).
void build_runway_polygons(int apt, int rwy, int geo);
void build_runway_lights(int apt, int rwy, int geo);
// One light at local (x, z), y metres above the airport; facing 0, 1 or 2 (both); with
// check a light within 5 m of another runway or taxiway of the airport is dropped.
void add_runway_light(float x, float y, float z, int colour, int apt, int geo, int facing, int check);
// 1 when (x, z) lies within 5 m of the pavement of another runway of airport apt (every one
// whose geo_ind is not geo; taxiways too when with_taxiways).
int point_on_other_runway(int apt, int geo, int with_taxiways, float x, float z);
// The runway's built geometry, or null when geo_ind is outside vec_rwy_geo or it has fewer
// than two rows: every reader goes through here.
const vec_rwy_geo_struct *runway_geo(const vec_rwy_struct &r);

// ---- What lies under the aircraft (GROUND_SURFACE) ---------------------------------------
// What lies under one aircraft: a runway or taxiway of a near airport (the lowest runway
// index where several hold the point), else nothing (rwy_wrl_over -999, surf_tex SURFACE_TERRAIN).
struct ground_surface {
    int surf_tex = SURFACE_TERRAIN;
    float roughness = 0.0f;
    int rwy_wrl_over = -999;
    int apt_wrl_over = -1;  // the airport of that runway in vec_apt
    int over_obs = 0;
    float obj_y_top = 0.0f;
    int runway = 0;  // a runway, not a taxiway
};
// Per plane slot, written once a frame by ground_surface_update; slot 0 is also copied into
// env, which the user's ground contact reads.
extern ground_surface plane_surface[PLANE_SLOTS];
// The runway test for plane slot p against every airport of the near list, drawn or not.
void airport_surface_at(int p, ground_surface *out);
// Once a frame, before the flight model (the simulator's airport frame update, a headless
// flight's frame step): plane_surface of every handled plane, slot 0 copied into env, and the
// Mars arresting wire caught on a runway.
void ground_surface_update();
// 1 when local (px, pz) lies on the hard quad of command index (a 5) of an instance at
// (x, y, z) turned by psi; *top gets the quad's height.
int obj_hard_surface_contact(int mod, int lod, int index, float x, float y, float z, float psi, float px, float pz,
                             float *top);
// The highest hard quad of the placed instances under local (px, pz): 1 and *top, else 0.
int obj_surface_at(float px, float pz, float *top);
// The height of model mod's highest hard quad over its base (a deck, a roof): 1 and *top, else 0.
int obj_hard_top(int mod, float *top);
// A built runway's four corners, clockwise: last row's 0 and 1, first row's 1 and 0.
void runway_geo_corners(const vec_rwy_geo_struct &g, const float *c[4]);
// Local (x, z) lies within the four corners.
bool inside_corners(const float *const c[4], float x, float z);
// Local y of the pavement under a local point: the airport's elevation on the round planet.
float pavement_y(float x, float y, float z, float apt_h);

// ---- In-region lists and airport menus (REGION_LISTS) ------------------------------------
// The region's VORs, NDBs and fixes as vec_nav / vec_fix indexes; *_max the last used
// entry, -1 when none. (apt_lcl_to_wrl and apt_lcl_max are the library's, HL_TYPES_VEC.H.)
enum { FIX_LCL_SLOTS = 1200 };
extern int vor_lcl_to_wrl[200], vor_lcl_max;
extern int ndb_lcl_to_wrl[200], ndb_lcl_max;
extern int fix_lcl_to_wrl[FIX_LCL_SLOTS], fix_lcl_max;
// The light step of each listed airport: 10 at every shift (automatic); the airport drawing
// and the radio requests own it after that.
extern int apt_lite_level[200];
// The lists, flags, runway geometry, airport and navaid menus and msc.radio_busy_fac of the
// region; one step of each shift.
void build_region_lists();

// ---- Default airport buildings and navaid sites (DEFAULT_BUILDINGS) ----------------------
// Hangars, towers and navaid sites of the region's airports and navaids; one step of each
// shift. They are placed through place_object (build_obs; a test puts a recorder).
void place_default_buildings();
extern int (*place_object)(float x, float z, float psi, float height, char *name, int type, int reuse_last,
                           int model_only);

// ---- Linear features per mesh cell (LINES) --------------------------------------------------
// A road's traffic slot: the segment from point seg of the cell's roads, the place along it
// (0..1) and the speed factor (its sign the direction).
struct car_slot_struct {
    int seg;
    float frac;
    float speed;
};
// The lines of one mesh cell (its south-west node [i][j]), each point with its strip's two
// edges [0..5], heading [6], texture step [7], kind [8] (1 plain, 2 bridge, 3 before a
// bridge, -999 a run's end) and normal [9..11] (towers: the next tower's i, j, index).
struct cell_lines_struct {
    std::vector<vec_lin_struct> roads, trails, rails, power, taxis, river;
    std::vector<car_slot_struct> cars;
    // Kind 0-5 in the order above.
    std::vector<vec_lin_struct> &list(int kind);
    const std::vector<vec_lin_struct> &list(int kind) const;
};
// The region's cells' lists, regn_lines[i][j]. A cell's lists are made at the first write to
// it, and only those cells are paged in: a grid of every cell's empty lists is 30 MB, and a
// page's first touch is most of what a start costs. A cell made stays made (emptied with the
// region), so a reload of the same places allocates nothing.
class cell_lines_grid {
public:
    class row_ref {
    public:
        // Cell j of the row, made if it was not.
        cell_lines_struct &operator[](int j) const { return grid_->cell(i_, j); }

    private:
        friend class cell_lines_grid;
        row_ref(cell_lines_grid *grid, int i) : grid_(grid), i_(i) {}
        cell_lines_grid *grid_;
        int i_;
    };
    // regn_lines[i][j] to write into.
    row_ref operator[](int i) { return row_ref(this, i); }
    cell_lines_struct &cell(int i, int j);
    // Cell (i, j) to read: a shared cell of empty lists where nothing was filed yet.
    const cell_lines_struct &at(int i, int j) const;
    // Cell (i, j) when made, else null.
    cell_lines_struct *made(int i, int j) const { return cells_ ? cells_[i * REGN_J + j] : nullptr; }
    // The cells made so far.
    int cells_made() const { return made_; }

private:
    cell_lines_struct **cells_ = nullptr;  // REGN_I x REGN_J, null where not made
    std::vector<std::unique_ptr<cell_lines_struct[]>> blocks_;
    int made_ = 0;
};
extern cell_lines_grid regn_lines;
// Every cell's lists emptied and the tower chain forgotten: before the tiles load again.
void regn_lines_clear();
// The points in mesh cell (i, j) of kind 0-5 (roads, trails, railways, power lines, taxiways,
// rivers); an empty list outside the region or for another kind.
const std::vector<vec_lin_struct> &regn_cell_lines(int i, int j, int kind);
// The tile's line lists at pos (version vers) filed into the cells of the tile whose
// south-west node is (i_off, j_off) and corner (lat, lon); path names the tile in notices.
// Bad points end their line and the rest loads.
void read_tile_lines(int vers, const unsigned char *buf, int &pos, int len, int lat, int lon, int i_off, int j_off,
                     const char *path);
// Files one point of kind type at (x, z) in a cell: with clamp the cell found, kept inside
// the tile, is returned in *i, *j; without, the cell *i, *j named by the caller.
void add_seg_point(int type, float x, float z, int *i, int *j, int i_off, int j_off, int clamp, int last);
// Where the segment s -> e crosses the edge a-b (its ends widened by a centimetre): 1, the
// fraction u of the way from s, the point and the edge's height there; else 0 (parallel too).
int seg_intersect(float sx, float sz, float ex, float ez, float ax, float ay, float az, float bx, float by, float bz,
                  float *u, float *x, float *y, float *z);
