// Scenery and navigation records: airports, navaids, fixes, airways, linear features,
// runway geometry, object models and placed objects, puffs, ordnance and road cars.
// Each lives in a growable global vector; a new record is appended as a copy of its
// all-zero template (zero_...) and then filled in place.
//
// Sizes are those of the stored and exchanged layout: int and float 32 bits, char 8
// bits, natural alignment. Records that hold vectors cannot keep the original byte
// size (a vector is bigger here); their fixed part, up to the first vector, is
// checked instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

// ---- Airports and navaids ----------------------------------------------------------------

struct vec_rwy_struct {  // one runway or taxiway
    int geo_ind;         // index of its built geometry in vec_rwy_geo (simulator only)
    float lat, lon;      // reference point, degrees
    char numstr[4];      // "04L", "22"; a first 'x' marks a taxiway, 'H' a helipad
    float psi_true;      // true heading, degrees
    float len;           // feet; metres in the simulator
    float width;         // feet; metres in the simulator
    float disp;          // displaced threshold, feet
    float blast;         // blast pads, feet: whole part and fraction x 10,000
    int code;            // lights of both ends (lgts_to_code)
    int surf_tex;        // surface as the runway texture number
    int shoulder;        // 0 none, 1 or 2
    int markings;
    float roughness;     // 0..1
    char dis_left;
};
static_assert(sizeof(vec_rwy_struct) == 60, "vec_rwy_struct size");

struct vec_sta_struct {  // one start location
    float lat, lon;
    float psi;           // true heading 0..360
    char name[40];
};
static_assert(sizeof(vec_sta_struct) == 52, "vec_sta_struct size");

struct vec_soc_struct {  // one windsock
    float lat, lon;
    char lit;            // 1: lit at night
};
static_assert(sizeof(vec_soc_struct) == 12, "vec_soc_struct size");

struct vec_apt_struct {  // one airport
    char inreg;          // first runway lies in the loaded region (simulator)
    int type;            // 1 airport, 16 seaplane base, 17 heliport (20: raised heliport placed)
    char id[5];          // at most 4 characters
    char name[40];
    float h;             // elevation: feet; metres in the simulator
    char atc_twr;        // has a control tower
    char def_bld;        // wants the default buildings
    char twr_vis;        // default tower visible
    float twr_lat, twr_lon;  // tower viewpoint; both 0 when none
    float twr_hgt;       // feet; metres in the simulator
    float bcn_lat, bcn_lon;  // rotating beacon; both 0 when none
    int bcn_typ;
    int int_AWOS;        // frequencies (0 or less: none) and their labels
    char str_AWOS[40];
    int int_unicom;
    char str_unicom[40];
    int int_clearance;
    char str_clearance[40];
    int int_ground;
    char str_ground[40];
    int int_tower;
    char str_tower[40];
    int int_approach;
    char str_approach[40];
    int int_departure;
    char str_departure[40];
    std::vector<vec_rwy_struct> rwy;  // runways and taxiways, in file order
    std::vector<vec_sta_struct> sta;  // start locations
    std::vector<vec_soc_struct> soc;  // windsocks
    // Where its rows lie in the text of the airport file the scenery editor read (length 0:
    // none, as for an airport added since); the writer copies them unless `edited` is set.
    std::size_t src_at, src_len;
    bool edited;
    // 1 + which of the airport files the scenery editor read it from (IO_APT.H); 0 none.
    int src_file;
};
static_assert(std::is_standard_layout<vec_apt_struct>::value, "vec_apt_struct layout");
static_assert(offsetof(vec_apt_struct, str_departure) + 40 == 396, "vec_apt_struct fixed part");

struct vec_nav_struct {  // one navaid
    int type;            // 2 NDB, 3 VOR, 4 ILS localizer, 5 localizer, 6 glide slope, 7-9 markers, 12 DME
    float lat, lon;
    float h;             // feet; metres in the simulator
    int frq;             // as written in the file (10810 = 108.10 MHz)
    float psi_true;      // localizers and glide slopes; a glide slope keeps its value as read
    char id[5];
    char name[40];
    char inreg;          // lies in the box around the loaded cell or region
};
static_assert(sizeof(vec_nav_struct) == 72, "vec_nav_struct size");

struct vec_fix_struct {  // one named fix (simulator)
    float lat, lon;
    char name[6];        // zero-terminated when shorter than 6
    char inreg;
};
static_assert(sizeof(vec_fix_struct) == 16, "vec_fix_struct size");

struct vec_awy_struct {  // one airway segment (simulator)
    float lat[2], lon[2];  // its two ends
    char name[12];       // zero-terminated when shorter than 12
    char lohi;           // 1 low, 2 high
    char inreg;          // touches the loaded region
};
static_assert(sizeof(vec_awy_struct) == 32, "vec_awy_struct size");

struct vec_lin_struct {  // one point of a linear feature
    // [0] latitude, [1] longitude, [8] 1.0 when the line goes on, -999.0 on its last point;
    // the simulator keeps the strip's edges in local metres in [0..5].
    float data[12];
};
static_assert(sizeof(vec_lin_struct) == 48, "vec_lin_struct size");

// ---- Runway geometry (simulator) ---------------------------------------------------------

struct vec_rwy_pol_struct {  // one row of a runway's pavement strip
    int tex;                 // texture slot of the quad from this row to the next
    float xyz[2][3];         // left and right edge, local metres
};
static_assert(sizeof(vec_rwy_pol_struct) == 28, "vec_rwy_pol_struct size");

struct vec_apt_lit_struct {  // one airport light
    int col;                 // colour number, + 1000 / + 2000 when seen only from end 0 / 1
    float xyz[3];
};
static_assert(sizeof(vec_apt_lit_struct) == 16, "vec_apt_lit_struct size");

struct vec_rwy_geo_struct {  // one runway's built geometry
    std::vector<vec_rwy_pol_struct> vec_rwy_pol;
    std::vector<vec_apt_lit_struct> vec_apt_lit;
};

// ---- Object models and placed objects ----------------------------------------------------

struct vec_cmd_struct {  // one drawing command
    int cmd;
    float dat[6];
};
static_assert(sizeof(vec_cmd_struct) == 28, "vec_cmd_struct size");

struct vec_lod_struct {  // one level of detail
    int dl_day, dl_nit;  // display lists (simulator)
    float dis_near_sqr, dis_far_sqr;  // squared distance range, square metres
    std::vector<vec_cmd_struct> vec_CMD;
};
static_assert(std::is_standard_layout<vec_lod_struct>::value, "vec_lod_struct layout");
static_assert(offsetof(vec_lod_struct, dis_far_sqr) + 4 == 16, "vec_lod_struct fixed part");

struct vec_mod_struct {  // one model
    char path[500];      // the model key; for a custom object the file read
    int type;
    int tex1, tex2;      // day and night texture slots; TEX_NONE: none
    std::vector<vec_lod_struct> vec_LOD;
};
static_assert(std::is_standard_layout<vec_mod_struct>::value, "vec_mod_struct layout");
static_assert(offsetof(vec_mod_struct, tex2) + 4 == 512, "vec_mod_struct fixed part");

struct vec_ins_struct {  // one placed object
    int mod;             // its model in vec_MOD
    float xyzpsi[4];     // x, y, z and heading, degrees
    char inrange;        // inside the view (simulator)
};
static_assert(sizeof(vec_ins_struct) == 24, "vec_ins_struct size");

// ---- Puffs, ordnance and road cars (simulator) -------------------------------------------

struct vec_puf_struct {  // one smoke puff
    char in_play;        // 1 live, 0 free slot
    float s_x, s_y, s_z;
    float s_vx, s_vy, s_vz;
    float s_miny;
    float s_size, s_dsize;
    float s_agemax;
    int s_color;
    float s_alpha;
    float s_rot;
    float s_age;
    int s_isrev;
};
static_assert(sizeof(vec_puf_struct) == 64, "vec_puf_struct size");

struct vec_bro_struct {  // one projectile in flight
    int type;            // 3 gun, 4 rocket pod; 0 a free element
    int i, j;            // terrain cell cache
    float S;
    float mass;
    float burn_duration[3];
    float burn_thrust[3];
    float ratx, raty, ratz;
    float vx, vy, vz;
    float x, y, z;
};
static_assert(sizeof(vec_bro_struct) == 80, "vec_bro_struct size");

struct vec_car_any_struct {  // one road car of the frame
    int type;                // mesh 0..9
    float xyzpsidissqr[5];   // x, y, z, heading, squared distance to the viewpoint
    char lites;
    char brakes;
    char blinker;            // 0 left, 2 right, else none
};
static_assert(sizeof(vec_car_any_struct) == 28, "vec_car_any_struct size");

// ---- The vectors and their templates ------------------------------------------------------
// Written by the loaders of the region's navigation and scenery data (airports, navaids,
// fixes, airways, roads, objects) when a region loads, replacing the last region's; the
// effects (vec_puf, vec_bro) by the simulation each frame. Cleared at the start of
// VEZEZU_init. Main thread only: a worker that reads a region builds its own vectors and
// the main thread swaps them in.

extern std::vector<vec_apt_struct> vec_apt;  // in file order
extern std::vector<vec_nav_struct> vec_nav;  // in file order; sorted by type and name when written
extern std::vector<vec_fix_struct> vec_fix;
extern std::vector<vec_awy_struct> vec_awy;
extern std::vector<vec_lin_struct> vec_roads, vec_trail, vec_rails, vec_power, vec_taxis, vec_river;
extern std::vector<vec_rwy_geo_struct> vec_rwy_geo;
extern std::vector<vec_mod_struct> vec_MOD;
extern std::vector<vec_ins_struct> vec_INS;
extern std::vector<vec_puf_struct> vec_puf;
extern std::vector<vec_bro_struct> vec_bro;
extern std::vector<vec_car_any_struct> vec_car_any;

extern const vec_apt_struct zero_apt;
extern const vec_rwy_struct zero_rwy;
extern const vec_sta_struct zero_sta;
extern const vec_soc_struct zero_soc;
extern const vec_nav_struct zero_nav;
extern const vec_fix_struct zero_fix;
extern const vec_awy_struct zero_awy;
extern const vec_lin_struct zero_lin;
extern const vec_rwy_geo_struct zero_rwy_geo;
extern const vec_rwy_pol_struct zero_rwy_pol;
extern const vec_apt_lit_struct zero_apt_lit;
extern const vec_mod_struct zero_mod;
extern const vec_lod_struct zero_lod;
extern const vec_cmd_struct zero_cmd;
extern const vec_ins_struct zero_ins;
extern const vec_puf_struct zero_puf;
extern const vec_bro_struct zero_bro;
extern const vec_car_any_struct zero_car_any;

// ---- Indexes and cursors of the airport and navaid lists --------------------------------

// Airport id -> index in vec_apt: the key is id[0..3] as one 32-bit value in machine
// order (a 3-character id keeps its zero byte); the first airport of an id is kept.
extern std::unordered_map<std::uint32_t, int> apt_hash;
// Navaid frequency -> every index in vec_nav with that frequency.
extern std::unordered_multimap<int, int> nav_hash;

// The airport, runway and navaid a reader is filling (or the writer writing); other
// code reads them after a reader returns.
extern int apt_wrl, rwy_wrl, nav_wrl;
// The airports near the loaded scenery cell: indexes in vec_apt, apt_lcl_max the last
// slot used (-1 when none).
enum { APT_LCL_SLOTS = 200 };
extern int apt_lcl_to_wrl[APT_LCL_SLOTS];
extern int apt_lcl_max;

std::uint32_t apt_key(const char id[5]);
// Adds (key of id, index) unless the key is there already.
void apt_hash_insert(const char id[5], int index);
// The first airport with this id (a 4-byte key), or -1.
int apt_hash_find(const char *id);
// Builds apt_hash from vec_apt, first of each id kept; nav_hash from vec_nav.
void apt_hash_rebuild();
void nav_hash_rebuild();
// Empties nav_hash, or adds one (frequency, index) to it, as clear and emplace do; the
// table's nodes are kept for the next adds, since every load and save refills it whole.
void nav_hash_clear();
void nav_hash_add(int frq, int index);

// Copies text into a fixed field: at most the width less one, always terminated.
void copy_field(char *field, std::size_t width, const char *text);
template <std::size_t N> void copy_field(char (&field)[N], const char *text) { copy_field(field, N, text); }

// Removes element k of a list, later elements moving down; inserts a template copy at
// k, later elements moving up. Both keep the order of the rest.
template <class T> void vec_delete_at(std::vector<T> &v, int k)
{
    if (k >= 0 && k < static_cast<int>(v.size())) v.erase(v.begin() + k);
}
template <class T> T &vec_insert_at(std::vector<T> &v, int k, const T &zero)
{
    if (k < 0) k = 0;
    if (k > static_cast<int>(v.size())) k = static_cast<int>(v.size());
    return *v.insert(v.begin() + k, zero);
}

// ---- The scenery editor's current tile ---------------------------------------------------

enum { LANDUSE_NODES = 201 };
// Land use of each node of the tile, [i west to east][j south to north]; 14 and 15 are water.
extern int landuse[LANDUSE_NODES][LANDUSE_NODES];

// The rest of the tile's node grid, [i][j] sized for Earth and used up to the planet's
// last index (file_imax, file_jmax).
enum { NODE_I = 151, NODE_J = 201 };
extern const int file_imax[2];  // 150 Earth, 64 Mars
extern const int file_jmax[2];  // 200 Earth, 64 Mars
extern float planelat[NODE_I][NODE_J], planelon[NODE_I][NODE_J];
extern float planexyz[NODE_I][NODE_J][3];      // y: elevation, metres
extern float planest[NODE_I][NODE_J][4][2];    // texture (s, t) of the four corners
extern int tex_polys[NODE_I][NODE_J];          // custom texture span n: (n + 1) x (n + 1) nodes
extern int i_in[NODE_I][NODE_J], j_in[NODE_I][NODE_J];  // column and row inside the span
extern int ter_body_id[NODE_I][NODE_J];        // body id of a node without custom texture
