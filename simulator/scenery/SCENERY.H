// The simulator's scenery, terrain and navigation data: the services the other
// subsystems may call. The bottom subsystem of the simulator: it calls none of the
// others; what it needs of a higher one it asks through scn_services.
#pragma once

// ---- World textures --------------------------------------------------------------------
// The world texture set in its fixed texture slots (stand-in until the scenery lands).
void load_world_textures();

// ---- Region, terrain and region lists (stand-ins in standins.cpp) ------------------------
// Region size per planet in whole degrees.
extern const int lat_secs[2], lon_secs[2];
// The region's airports, VORs and NDBs as vec_apt / vec_nav indexes; *_max the last used
// entry, -1 when none.
// (apt_lcl_to_wrl and apt_lcl_max are the library's, HL_TYPES_VEC.H.)
extern int vor_lcl_to_wrl[200], vor_lcl_max;
extern int ndb_lcl_to_wrl[200], ndb_lcl_max;
// The region mesh, column by row: node positions and land use (14 and 15 water).
extern float regn_xyz[451][401][3];
extern int regn_landuse[451][401];
// 1 reloads the region around env.lat_sou, lon_wes; 2-5 shift it one degree.
void shift_scenery(int dir);
// Moves the region onto (lat, lon) when the point left its inner part.
void recenter_scenery(float lat, float lon);
// Height of the surface at local x, z; the mesh cell is cached in *i, *j. With surface
// non-zero what the user plane is over counts (a platform's top, a ship's deck) and the
// surface's velocity there goes to *vx, *vy, *vz (0 on land); with 0 they are left alone.
float terrain_height_at(float x, float z, float *vx, float *vy, float *vz, int *i, int *j, int surface,
                        const char *tag);
// What the stand-in terrain answers, for tests: one flat ground height (platform tops are not
// told apart yet), and the deck under the user plane while env.over_carr or env.over_frig is
// set (height and velocity).
struct terrain_standin_state {
    float ground_y;
    float deck_y;
    float deck_v[3];
};
extern terrain_standin_state terrain_standin;
// Non-zero when the local point lies at least margin degrees inside the region.
int xyz_in_regn(float x, float y, float z, float margin_deg);
// The region's 256 x 256 grid of fractal values (about 0 to 1), [column][row], refilled with
// the scenery; and the column and row (0-255) of a local x or z, linear over the region.
extern float regn_fractal[256][256];
int terrain_col_of_x(float x);
int terrain_row_of_z(float z);

// ---- What the scenery asks of the subsystems above it -----------------------------------
// The shell fills the table at start-up; a null entry does nothing (or gives the answer
// noted); a test installs its own recorders here.
struct scenery_services {
    int (*wpn_in_flight)(int p, int w);  // flight model: weapon slot w of plane p flies free (null: 0)
};
extern scenery_services scn_services;
