// The simulator's own tile loader (the path users fly on) on whole tiles in memory: a tile
// read into its cell of the region mesh, with its objects, runways, lines and textures, or
// refused with a notice; never a read past the file or a write past the mesh. Seeded from the
// installation's tiles.
#include <cstdint>
#include <cstring>
#include <string>

// Built before the first input (see prepare_tile_load_fuzz below).
static void prepare_tile_load_fuzz();
#define FUZZ_TARGET_SETUP prepare_tile_load_fuzz
#include "FUZZ_SUPPORT.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_ENV.H"
#include "IO_OBJ.H"
#include "SCENERY.H"
#include "IO_UTILS.H"

namespace {

// A cell the shipped tiles cover, so the seeds' objects and lines land inside it.
const int lat = 35, lon = -120;

}  // namespace

static void prepare_tile_load_fuzz()
{
    prg.planet = 0;
    con.planet_rad = 6378145.0f;
    con.nmtomtrs = 1852.0f;
    con.fttomtrs = 0.3048f;
    ren.vis_atmostuff = 1;
    C_to_C("/kv_memory/tile_load_fuzz/Earth nav data/", ear_path);
    C_to_C("/kv_memory/tile_load_fuzz/Custom Scenery/", cus_path);
    // Custom textures are only named here: loading one needs a window.
    env_load_custom_tex = [](int, const char *) { return 1; };
    // The region with the cell at its south-west corner, all sea: its bounds are what the
    // loader checks the tile's nodes against.
    env.lat_sou = lat;
    env.lon_wes = lon;
    fuzz_fresh_memory();
    shift_scenery(1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_fresh_memory();
    vec_apt.clear();
    vec_MOD.clear();
    vec_INS.clear();
    // The region's reload clears the lines before its tiles load; without it every input's
    // lines would pile up in the cells.
    regn_lines_clear();
    char rel[20], path[600];
    return_latlon_str_ENV(lat, lon, rel);
    std::snprintf(path, sizeof path, "%s%s", ear_path, rel);
    IO_memory_file(path, data, size);
    try {
        load_env_tile(lat, lon, 0, 0, 1);
    } catch (const fatal_alert &) {
    }
    return 0;
}
