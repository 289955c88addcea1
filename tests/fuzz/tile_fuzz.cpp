// Arbitrary bytes through the scenery tile reader, then the writer over what was
// read. An odd first byte puts the rest after a well-formed header and node block of a
// Mars cell, in the version and byte order its next three bits choose, so most runs reach
// the objects, lines and texture names of every version; an even one is read as a whole
// tile. The tile read and the writer's output are held in memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "HL_TYPES.H"
#include "IO_ENV.H"

// Built before the first input (see prepare_tile_fuzz below).
static void prepare_tile_fuzz();
#define FUZZ_TARGET_SETUP prepare_tile_fuzz
#include "FUZZ_SUPPORT.H"
#include "IO_UTILS.H"

namespace {

int no_texture(int, const char *) { return 1; }

void put4(std::string &s, const void *v, bool reversed)
{
    char b[4];
    std::memcpy(b, v, 4);
    if (reversed) {
        std::swap(b[0], b[3]);
        std::swap(b[1], b[2]);
    }
    s.append(b, 4);
}

// The node states cycle through plain land use, the four rotations, custom texture spans
// and body ids, written as each version codes them.
const int new_states[] = {0, 5, 100015, 401015, 123201003, 507300012, 2300014};
const int old_states[] = {0, 12, 10003, 42015, 123022010, 507030012, 2030005};

// The header and node block of variant v: versions 650, 631, 61 and 6 by its low two bits,
// the other byte order by the third.
std::string node_block(int v)
{
    static const int versions[4] = {650, 631, 61, 6};
    const int vers = versions[v & 3];
    const bool reversed = (v & 4) != 0;
    const int *states = vers == 6 ? old_states : new_states;
    const int n_states = static_cast<int>(sizeof new_states / sizeof new_states[0]);
    std::string s(1, reversed ? 'a' : 'i');
    put4(s, &vers, reversed);
    for (int j = 0; j <= 64; j++)
        for (int i = 0; i <= 64; i++) {
            const int state = states[(i + 3 * j) % n_states];
            const float elev = static_cast<float>((i * 37 + j * 11) % 900) - 50.0f;
            if (vers == 6) {
                const float lat = 33.0f + j / 64.0f, lon = -118.0f + i / 64.0f;
                put4(s, &lat, reversed);
                put4(s, &lon, reversed);
                put4(s, &elev, reversed);
            } else {
                const int code = lat_lon_to_code(33.0 + j / 64.0, -118.0 + i / 64.0, 33.0, -118.0);
                put4(s, &code, reversed);
                unsigned char e[2];
                elev_to_bytes(elev, e);
                s.append(reinterpret_cast<const char *>(e), 2);
            }
            put4(s, &state, reversed);
        }
    return s;
}

const char tile_path[] = "/kv_memory/tile_fuzz/Mars nav data/+30-120/+33-118.env";

std::string blocks[8];
// The odd input's tile: its node block, then the input's bytes after the first.
std::string bytes;
int variant = -1;

}  // namespace

static void prepare_tile_fuzz()
{
    const std::string base = "/kv_memory/tile_fuzz/";
    std::snprintf(mar_path, sizeof mar_path, "%s", (base + "Mars nav data/").c_str());
    std::snprintf(ear_path, sizeof ear_path, "%s", (base + "Earth nav data/").c_str());
    std::snprintf(cus_path, sizeof cus_path, "%s", (base + "Custom Scenery/").c_str());
    env_load_custom_tex = no_texture;
    app_id = APP_TERRASHAPER;
    prg.planet = 1;
    *env_cell.map_lat_file = 33.0f;
    *env_cell.map_lon_file = -118.0f;
    for (int v = 0; v < 8; v++) blocks[v] = node_block(v);
    bytes.reserve(blocks[3].size() + (1 << 20));  // the version 6 block, the longest, and a long input
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz_fresh_memory();
    if (size && (data[0] & 1)) {
        // The node block stays at the front of the buffer while the variant stays the same.
        const int v = (data[0] >> 1) & 7;
        if (v == variant) bytes.resize(blocks[v].size());
        else bytes.assign(blocks[v]), variant = v;
        bytes.append(reinterpret_cast<const char *>(data + 1), size - 1);
        IO_memory_file(tile_path, bytes.data(), bytes.size());
    } else {
        IO_memory_file(tile_path, size ? data + 1 : data, size ? size - 1 : 0);
    }
    pth.custom_scene_path[0] = 0;
    try {
        if (IO_env(0) == 1) IO_env(1);
    } catch (const fatal_alert &) {
    }
    return 0;
}
