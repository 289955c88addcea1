// Scenery tiles: the packed codes of the tile, airport and navaid formats and the
// lookups that go with them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

// The map view the map drawers (HL_MAP_PLOT, HL_MAP_TEX) draw: its bounds, centre and zoom,
// which the programs' map windows set (the simulator's maps, Terrashaper's cell) and the tile
// loader centres on a cell it loads (map_os_x, map_os_z, map_zoom); the elevation range, which
// the map drawer and the simulator's scenery loaders find. Main thread; zeroed at the start
// of VEZEZU_init.
struct map_view_struct {
    float map_bound_x1, map_bound_y1, map_bound_x2, map_bound_y2, map_os_x, map_os_z, map_zoom, map_scale,
        map_min_elev, map_max_elev;
};
extern map_view_struct mapv;

// Unpacks a terrain-node code: land use, the texture coordinates of the four
// corners (written only when a rotation 1-4 is given), the piece of a custom
// texture (x, y, size) and its custom number. vers is the tile's format version.
void code_to_state(int *landuse, float st[4][2], int *size, int *x, int *y, int *custom, int code, int vers);

// Position codes within a one-degree cell, at 1/9999 degree.
void code_to_lat_lon(int code, float *lat, float *lon, float lat0, float lon0);
int lat_lon_to_code(double lat, double lon, double lat0, double lon0);

// Runway lights: settings a 0-3, b 0-5, c 0-7 for both ends.
void code_to_lgts(int a[2], int b[2], int c[2], int code);
int lgts_to_code(const int a[2], const int b[2], const int c[2]);

// Runway surface code of the airport file <-> the surface texture slot.
int tex_with_code(int surface);
int code_with_tex(int texture);

// The names of both ends of a runway from its number text (first 3 characters
// count): "09L" gives "09L" and "27R". end1 and end2 hold at least 12 bytes.
void rway_end_names(const char *numstr, char *end1, char *end2);

// Relative path of the tile of the cell whose south-west corner is (lat, lon):
// "+40-130/+47-123.env". out holds 20 bytes.
void return_latlon_str_ENV(int lat, int lon, char *out);

// Custom object (type 5) and custom terrain texture (type 18) paths under the
// custom scenery folder scene_path. With to_abs: path = folder + name + extension
// (path holds 500 bytes); else name = path without folder and extension (name
// holds 150 bytes). Another type is the fatal "Bad get_custom_file type!".
void custom_file_path(const char *scene_path, int type, char *name, char *path, int to_abs);

// The custom scenery paths of custom_file_path under pth.custom_scene_path.
void rel_abs_custom_file_path(int type, char *name, char *path, int to_abs);

// Texture of a land use: the land-use table for 0-96, custom texture k (land use
// 1000 + k) its custom terrain slot, other numbers as they are; a negative land use
// counts as land use 0.
int landuse_to_tex(int landuse);

// Degrees by which true north at (lat, lon) is turned from the local grid's north.
float z_north_os(float lat, float lon);

// An identifier field of N bytes (zero-terminated when shorter) equals key.
template <std::size_t N>
bool id_field_is(const char (&field)[N], const char *key)
{
    std::size_t k = 0;
    while (k <= N && key[k]) k++;
    return k <= N && std::strncmp(field, key, N) == 0;
}

// The nearest record with an identifier, as get_index_from_id finds it, over the
// airport, navaid and fix lists given (fixes: null where a program has none).
// type 1 airport (by its first runway), 13 always index 0, 11 fix, else a navaid
// of that type. Only records nearer than 999.9 degrees count; of equally near
// ones the first wins; an empty id finds nothing. index is set only when one is
// found.
template <class AptVec, class NavVec, class FixVec>
int find_index_from_id(const AptVec &apts, const NavVec &navs, const FixVec *fixes, const char *id, int type,
                       int *index, float lat, float lon)
{
    char key[8] = {};
    for (int i = 0; i < 7 && id && id[i]; i++) key[i] = id[i];
    if (key[3] == ' ') key[3] = 0;
    if (type == 13) {
        *index = 0;
        return 1;
    }
    if (!key[0]) return 0;
    float best = 999.9f;
    int found = -1;
    auto consider = [&](int i, float la, float lo) {
        const float d = std::sqrt((la - lat) * (la - lat) + (lo - lon) * (lo - lon));
        if (d < best) {
            best = d;
            found = i;
        }
    };
    if (type == 1) {
        for (int i = 0; i < static_cast<int>(apts.size()); i++) {
            const auto &a = apts[i];
            if (a.rwy.empty() || !id_field_is(a.id, key)) continue;
            consider(i, a.rwy[0].lat, a.rwy[0].lon);
        }
    } else if (type == 11) {
        if (!fixes) return 0;
        for (int i = 0; i < static_cast<int>(fixes->size()); i++) {
            const auto &f = (*fixes)[i];
            if (id_field_is(f.name, key)) consider(i, f.lat, f.lon);
        }
    } else {
        for (int i = 0; i < static_cast<int>(navs.size()); i++) {
            const auto &n = navs[i];
            if (n.type == type && id_field_is(n.id, key)) consider(i, n.lat, n.lon);
        }
    }
    if (found < 0) return 0;
    *index = found;
    return 1;
}

// get_index_from_id over vec_apt, vec_nav and, in the simulator, vec_fix (the tools
// read no fixes: type 11 finds nothing there). 1 when found; index is set only then.
int get_index_from_id(const char *id, int type, int *index, float lat, float lon);

// The airports and navaids near the loaded cell marked again (apt_lcl_to_wrl, each navaid's
// inreg), as the cell's read marks them: after an editor adds, removes or moves airports in
// vec_apt, whose indexes the list holds.
void mark_near_cell();

// The names of both ends of runway rwy of airport apt of vec_apt (rway_end_names);
// end1 and end2 hold at least 12 bytes. Both are empty for a runway that is not there.
void get_rway_strings(int apt, int rwy, char *end1, char *end2);

// A corner of terrain cell (i, j) of landuse, nodes (i, j) to (i + 1, j + 1), is
// water (land use 14 or 15). Corners outside the grid do not count.
bool poly_is_wet(int i, int j);

// ---- The scenery tile file (.env) ---------------------------------------------------------

// Markers of the tile's object list and line groups.
constexpr int xint_end_group = 99;
constexpr float xflt_end_group = 99.0f;
constexpr char xchr_end_chain = 'e';
constexpr char xchr_con_chain = 'c';
constexpr char xchr_end_group = 'g';

// The scenery editor's cell state, kept in its settings record: the program points
// these at its own fields at start-up; until then they point at the library's own.
struct env_cell_links {
    float *map_lat_file, *map_lon_file;  // south-west corner of the loaded cell, whole degrees
    char (*texpath)[150];                // 500 custom terrain texture names, k for land use 1000 + k
    int *env_dirty;                      // the cell has unsaved changes
    int *map_tex_app;
    int *vec_typ_sel, *vec_ind_sel;      // selected line group and point
};
extern env_cell_links env_cell;
enum { ENV_TEX_NAMES = 500, ENV_NAME_BYTES = 150 };

// Loads a tile's custom terrain texture into its slot: the texture loader installs
// itself here (tests put a recorder); null loads nothing.
extern int (*env_load_custom_tex)(int slot, const char *path);

// The custom scenery packages: the sub-folders of cus_path, sorted by name, each path
// ending with its separator.
std::vector<std::string> custom_packages();
// The folder of a planet's navigation data and tiles inside the installation's Resources and
// inside each package: "Earth nav data:" or, on Mars, "Mars nav data:".
const char *planet_nav_folder();
// The package (a path of custom_packages()) whose tile covers the cell with the south-west
// corner (lat, lon) in whole degrees; "" when none has it.
std::string package_with_tile(int lat, int lon);

// save 1 writes the current cell (0 when the file could not be created); save 0 reads
// it, from the first package that has it, else the default folder, else as a flat sea
// cell (1 when a file was read). Any other value returns 0.
int IO_env(int save);
// The file a save of the loaded cell writes: its tile in its package (or the default folder).
void env_tile_path(char (&out)[500]);
// The loaded cell written to `path` (an editor's recovery file), as IO_env(1) writes its tile;
// the cell still belongs to its own tile. 1 when written.
int env_write_to(const char *path);
// The loaded cell read again from `path` (a recovery file kept for it), staying the cell of its
// own package. 1 when read.
int env_read_from(const char *path);
// Whether the loaded cell has a tile on disk: false after a read that found none (or only one
// cut short) and made the cell sea, true after a read of a tile or a write of the cell.
bool env_cell_has_tile();
// The loaded default cell made editable: its tile copied into the custom scenery package
// `package` (made when missing), laid out as "<package>:Earth nav data:+30-120:+33-119.env",
// and the cell read again from there. 1 when it now reads from a package. A file already there
// (a damaged tile, since the cell did not read from it) is kept beside it as
// "+33-119 (damaged).env", with a notice.
int env_make_custom_copy(const char *package);
// A tile that is there but does not read (empty, garbage, an unknown version): one notice
// naming it and saying what the cell reads instead: the package read_from (its folder), the
// default scenery (read_from empty), or sea (read_from null).
void env_damaged_tile_notice(const char *path, const char *read_from = nullptr);
// A tile whose node block is cut short: the same, in its own words.
void env_cut_tile_notice(const char *path);
// Objects of a tile of no known type (or, in the simulator, outside the tile) were left out:
// one notice naming the file (its path as shown) and counting them.
void env_bad_objects_notice(const char *shown_path, int count);
// Line points of a tile outside its cell (or no number) were left out: one notice naming the
// file (its path as shown) and counting them.
void env_bad_line_points_notice(const char *shown_path, int count);

// Repairs nodes out of latitude or longitude order and forces the cell's edges; one
// notice naming the last repaired node.
void check_env();

// The elevation bytes of a node (metres + 10000, clamped 0..65025, high byte first).
void elev_to_bytes(float metres, unsigned char bytes[2]);
float bytes_to_elev(const unsigned char bytes[2]);
// The writer's state code of node (i, j).
int node_state_code(int i, int j);
