// Where the default tiles lie, and the GMT grids the build makes for them. The GMT
// commands in tools/CMakeLists.txt ask for exactly these grids; the maker checks the sizes.
#pragma once

#include "tiles_rules.H"

// South-west corners of the tiles written, both ends included.
struct tile_cells {
    int lat0, lat1, lon0, lon1;
};

// Earth: every region the default start, the re-entry starts' approaches and the default
// flights load around "KSBD" and "KEDW".
inline tile_cells earth_tile_cells() { return {32, 35, -122, -116}; }
// The land mask's grid: the tiles and a degree around them, so blurs and distances near
// the tiles' edges see real ground (-R-123/-115/31/37, 1201 x 1201 nodes).
inline tile_grid earth_mask_grid()
{
    tile_grid g;
    g.lat_s = 31;
    g.lon_w = -123;
    g.deg_lat = 6;
    g.deg_lon = 8;
    g.per_lat = 200;
    g.per_lon = 150;
    return g;
}

// Mars: the region around "MAR1" and a cell around it.
inline tile_cells mars_tile_cells() { return {19, 25, -52, -45}; }
inline tile_grid mars_grid()
{
    tile_grid g;
    g.lat_s = 19;
    g.lon_w = -52;
    g.deg_lat = 7;
    g.deg_lon = 8;
    g.per_lat = 64;
    g.per_lon = 64;
    return g;
}

constexpr uint32_t EARTH_RELIEF_SEED = 20070409u;
constexpr uint32_t MARS_RELIEF_SEED = 19760720u;

// The GMT folder's files: node classes (0 sea, 1 land, 2 lake) one byte each, from the
// south-west node row by row; the rivers as GMT's multi-segment text.
constexpr const char *EARTH_MASK_FILE = "earth_mask.bin";
constexpr const char *EARTH_RIVERS_FILE = "earth_rivers.txt";
// The hemispheres, pixel-registered, 1024 x 1024 pixels over 180 x 180 degrees.
constexpr const char *HEMISPHERE_WEST_FILE = "hemisphere_west.bin";
constexpr const char *HEMISPHERE_EAST_FILE = "hemisphere_east.bin";
constexpr int HEMISPHERE_PIXELS = 1024;
