// The default scenery tiles' rules: relief interpolated from the airports' elevations with
// seeded relief away from them, water from a land mask, land use from elevation and the
// distances to the coast and the airports, ground levelled under the runways, rivers cut
// to the cells; Mars cratered around its field. The tiles are written through the
// library's own tile writer. The same inputs always give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Classes of the land mask, per node.
enum : uint8_t { MASK_SEA = 0, MASK_LAND = 1, MASK_LAKE = 2 };

// Land uses of the land-use table that the rules give.
enum : int {
    USE_DUST = 0,          // Mars
    USE_URBAN = 1,
    USE_CONIFER = 3,
    USE_SHRUBS = 7,
    USE_BARE_DESERT = 8,
    USE_TUNDRA = 9,
    USE_GRASS = 10,        // irrigated grassland: coastal plains and airport grounds
    USE_SEMI_DESERT = 11,
    USE_LAKE = 14,
    USE_SEA = 15
};

// A node grid over whole degrees at the tiles' spacing: node (i, j) lies at longitude
// lon_w + i / per_lon and latitude lat_s + j / per_lat.
struct tile_grid {
    int lat_s = 0, lon_w = 0;          // south-west corner
    int deg_lat = 1, deg_lon = 1;      // extent in degrees
    int per_lat = 200, per_lon = 150;  // node intervals per degree
    int ni() const { return deg_lon * per_lon + 1; }
    int nj() const { return deg_lat * per_lat + 1; }
    size_t count() const { return size_t(ni()) * size_t(nj()); }
    double lat(int j) const { return lat_s + double(j) / per_lat; }
    double lon(int i) const { return lon_w + double(i) / per_lon; }
    size_t at(int i, int j) const { return size_t(j) * size_t(ni()) + size_t(i); }
};

struct tile_control {
    double lat, lon, elev_m;
};

struct tile_runway {
    double lat, lon, hdg, len_m, width_m;  // centre, true heading of the numbered end
};

// An airport whose ground is levelled: its elevation, size (2 large, 1 medium, 0 other:
// large and medium ones have towns around them) and runways.
struct tile_airport {
    std::string id;
    double lat = 0, lon = 0, elev_m = 0;
    int size = 0;
    std::vector<tile_runway> rwy;
};

// A line as (latitude, longitude) points.
struct tile_line {
    std::vector<std::pair<double, double>> pts;
};

struct earth_inputs {
    tile_grid grid;                      // the mask's grid: the tiles and a margin around them
    std::vector<uint8_t> mask;           // one class per node of grid
    std::vector<tile_control> control;   // elevation control points (every airport of the data)
    std::vector<tile_airport> airports;  // land airports whose runways are levelled
    std::vector<tile_airport> heliports; // heliports, their pads as runways
    uint32_t seed = 1;
};

// Elevation (metres) and land use of every node of a grid.
struct terrain_field {
    tile_grid grid;
    std::vector<float> elev;
    std::vector<int> use;
};

constexpr double EARTH_KM_PER_DEG = 111.32;
constexpr double MARS_KM_PER_DEG = 59.274;  // a Mars of radius 3,396.2 km

// A heliport's pad this much above the ground stands on a building (the tile loader's rule);
// one more than the second figure above it marks ground the relief missed.
constexpr double PAD_ON_ROOF_M = 25.0, PAD_ON_HILL_M = 300.0;

// The Earth rules over the inputs' grid.
terrain_field earth_terrain(const earth_inputs &in);

// Mars over grid g: dust everywhere, craters and seeded relief growing away from the field,
// level ground at its elevation over its runway.
terrain_field mars_terrain(const tile_grid &g, const tile_airport &field, uint32_t seed);

// The pieces of the lines inside the cell [lat, lat + 1] x [lon, lon + 1], each of at
// least two points; a line leaving and entering again gives two pieces.
std::vector<tile_line> clip_lines(const std::vector<tile_line> &lines, int lat, int lon);

// Synthesized lines, none of them real: highways joining the towns of the large airports,
// a ring road and trails out of each town, railways between the towns of the coastal plain
// and power lines from the coast to each large town. They run node to node over the field,
// never climb more than LINE_GRADE_MAX between nodes (checked at quarter steps), stay off
// the sea and the levelled runway cores and bridge lakes where they must.
struct tile_network {
    std::vector<tile_line> highways, roads;  // both filed as roads: highways join the large towns
    std::vector<tile_line> trails, rails, power;
};
constexpr double LINE_GRADE_MAX = 0.08;

// A box of whole degrees the lines stay in: south-west corners of its cells, both ends included.
struct line_box {
    int lat0, lat1, lon0, lon1;
};

// The lines of the Earth inputs over their field f (earth_terrain(in)), inside the box.
tile_network synth_network(const terrain_field &f, const earth_inputs &in, const line_box &box);

// Writes the tile of the cell whose south-west corner is (lat, lon) from the field, with
// the rivers and the synthesized lines cut to the cell, through the tile writer into the
// planet's folder (0 Earth, 1 Mars; ear_path and mar_path as the caller set them). False
// when it was not written.
bool write_tile(const terrain_field &f, int lat, int lon, int planet, const std::vector<tile_line> &rivers,
                const tile_network *net = nullptr);

// The colour of a hemisphere picture's pixel of mask class m at (lat, lon).
void hemisphere_colour(uint8_t m, double lat, double lon, float rgb[3]);

// Reads the rivers of a GMT multi-segment text ("> ..." lines between segments, then
// "lon lat" rows).
std::vector<tile_line> read_gmt_lines(const std::string &text);
