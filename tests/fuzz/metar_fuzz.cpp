// Arbitrary bytes as the weather report file, read for both programs at positions
// near the small airport table's stations and between them. The file is held in memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "IO_MSC.H"

#include "FUZZ_SUPPORT.H"
#include "IO_UTILS.H"

namespace {

// Fills the global airport table once and keeps the report's path, which is built from app_path
// and so needs it set first.
struct setup {
    std::string file;
    setup()
    {
        std::snprintf(app_path, sizeof app_path, "%s", "/kv_memory/metar_fuzz/");
        file = std::string(app_path) + "metar.rwx";
        VEZEZU_set_constants();
        struct { const char *id; float lat, lon, h; bool rwy; } t[] = {
            {"KAAA", 40.0f, -75.0f, 100.0f, true}, {"KBBB", 40.3f, -75.0f, 0.0f, true},
            {"KNRW", 40.0f, -75.0f, 0.0f, false}, {"EGLL", 51.5f, -0.5f, 25.0f, true}};
        vec_apt.clear();
        for (const auto &e : t) {
            vec_apt_struct a = zero_apt;
            copy_field(a.id, e.id);
            a.h = e.h;
            // The table's position is stored only in a runway, so KNRW, listed at KAAA's
            // coordinates, enters without one.
            if (e.rwy) {
                vec_rwy_struct r = zero_rwy;
                r.lat = e.lat;
                r.lon = e.lon;
                a.rwy.push_back(r);
            }
            vec_apt.push_back(a);
        }
        // Comes after the last push_back, since the vector was cleared and refilled just above.
        apt_hash_rebuild();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Constructed on the first input only; later inputs reuse the same airports and file name.
    static setup s;
    fuzz_fresh_memory();
    IO_memory_file(s.file.c_str(), data, size);
    for (int app : {APP_SKYTELLER, APP_VANTREL}) {
        app_id = app;
        // The first point is exactly KAAA's; the second lies 0.1 degree off EGLL in both latitude
        // and longitude.
        static const float where[2][2] = {{40.0f, -75.0f}, {51.4f, -0.4f}};
        for (const auto &p : where) {
            float ztime = 0, base[2] = {0, 0}, tops[2] = {0, 0}, vis = 0, temp = 0, dewp = 0, dir = 0, spd = 0,
                  gust = 0, baro = 0;
            int cld[2] = {0, 0}, obsvis = 0, obsden = 0;
            // Caught inside both loops, so an alert from one call still lets the rest of the four
            // run.
            try {
                get_METAR(p[0], p[1], &ztime, cld, base, tops, &vis, &obsvis, &obsden, &temp, &dewp, &dir, &spd,
                          &gust, &baro);
            } catch (const fatal_alert &) {
            }
        }
    }
    return 0;
}
