// Arbitrary bytes through the scenery tile reader, then the writer over what was
// read. An odd first byte puts the rest after a well-formed header and node block of
// a Mars cell, so most runs reach the objects, lines and texture names. The tile read and
// the writer's output are held in memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "IO_ENV.H"

#include "FUZZ_SUPPORT.H"

namespace {

int no_texture(int, const char *) { return 1; }

const std::string &nodes()
{
    static const std::string block = [] {
        std::string s = "i";
        const int vers = 650;
        s.append(reinterpret_cast<const char *>(&vers), 4);
        for (int j = 0; j <= 64; j++)
            for (int i = 0; i <= 64; i++) {
                const int code = lat_lon_to_code(33.0 + j / 64.0, -118.0 + i / 64.0, 33.0, -118.0);
                const int state = 100015 + (i == j ? 300000 + 1000 : 0);
                s.append(reinterpret_cast<const char *>(&code), 4);
                s += char(0x27);
                s += char(0x10);
                s.append(reinterpret_cast<const char *>(&state), 4);
            }
        return s;
    }();
    return block;
}

struct setup {
    std::string tile;
    setup()
    {
        const std::string base = "/kv_memory/tile_fuzz/";
        std::snprintf(mar_path, sizeof mar_path, "%s", (base + "Mars nav data/").c_str());
        std::snprintf(ear_path, sizeof ear_path, "%s", (base + "Earth nav data/").c_str());
        std::snprintf(cus_path, sizeof cus_path, "%s", (base + "Custom Scenery/").c_str());
        tile = base + "Mars nav data/+30-120/+33-118.env";
        env_load_custom_tex = no_texture;
        app_id = APP_TERRASHAPER;
        mnw.planet = 1;
        *env_cell.map_lat_file = 33.0f;
        *env_cell.map_lon_file = -118.0f;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static setup s;
    // The node block stays at the front from one odd input to the next; only the rest is
    // put after it anew.
    static std::string bytes;
    static bool after_nodes = false;
    const bool odd = size && (data[0] & 1);
    if (odd && after_nodes) bytes.resize(nodes().size());
    else if (odd) bytes = nodes();
    else bytes.clear();
    after_nodes = odd;
    if (size) bytes.append(reinterpret_cast<const char *>(data + 1), size - 1);
    fuzz_fresh_memory();
    IO_memory_file(s.tile.c_str(), bytes.data(), bytes.size());
    mnw.custom_scene_path[0] = 0;
    try {
        if (IO_env(0) == 1) IO_env(1);
    } catch (const fatal_alert &) {
    }
    return 0;
}
