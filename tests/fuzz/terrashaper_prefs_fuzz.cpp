// Terrashaper's preference file on arbitrary bytes, whole or as patches of a well-formed one
// written into memory once: its body is taken only when sound, never a crash, and what is
// kept is in range (the tools, the loaded cell, the selected node, the planet, and custom
// texture names that stay inside their package).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "FUZZ_SUPPORT.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "WRL_MAIN.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::string templ;
    static char path[500];
    if (templ.empty()) {
        app_id = APP_TERRASHAPER;
        C_to_C("/kv_memory/terrashaper_prefs_fuzz/", app_path);
        fuzz_fresh_memory();
        set.vec_mode = 7;
        set.units = 425;
        set.map_lat_file = 34.0f;
        set.map_lon_file = -118.0f;
        set.show_tex = 1;
        C_to_C("grass:meadow.bmp", set.texpath[3]);
        clk.prd = 0.05f;
        C_plus_C(app_path, "t.prf", path);
        handle_prefs(0, PRF_WRITE, path);
        templ = fuzz_written_file(path);
        // The written file reads back: patches of it reach past the checks.
        set.texpath[3][0] = 0;
        handle_prefs(0, PRF_READ, path);
        fuzz_check(std::strcmp(set.texpath[3], "grass:meadow.bmp") == 0);
    }
    if (size < 5) return 0;
    // The first byte says whether the input is the file itself or a patch of the written one.
    const std::string file = fuzz_file_or_patch(templ, data + 1, size - 1, data[0] & 1);
    fuzz_read_prefs(handle_prefs, 0, file, path);
    fuzz_check(set.mainW_tab >= 0 && set.mainW_tab <= 4 && set.map_mode >= 0 && set.map_mode <= 6);
    fuzz_check(set.units == 425 || set.units == 426);
    fuzz_check(set.map_lat_file >= -90.0f && set.map_lat_file <= 89.0f && set.map_lon_file >= -180.0f &&
          set.map_lon_file <= 179.0f);
    fuzz_check(set.map_i_elev >= 0 && set.map_i_elev < NODE_I && set.map_j_elev >= 0 && set.map_j_elev < NODE_J);
    fuzz_check(prg.planet == 0 || prg.planet == 1);
    for (const char *t : set.texpath) fuzz_check(std::memchr(t, 0, 150) && t[0] != '/' && t[0] != ':');
    return 0;
}
