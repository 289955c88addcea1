// Skyteller's reading of the simulator's general preference file (only its opening rows), on
// arbitrary bytes, whole or as patches of a well-formed head written into memory once: refused
// whole or read, never a crash, and the aircraft path kept is a terminated one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "FUZZ_SUPPORT.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "SKYT_MAIN.H"
#include "IO_UTILS.H"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::string templ;
    static char path[500];
    if (templ.empty()) {
        app_id = APP_SKYTELLER;
        C_to_C("/kv_memory/skyteller_prefs_fuzz/", app_path);
        fuzz_fresh_memory();
        C_plus_C(app_path, "Aircraft:General Aviation:Trainer:Trainer.acf", pln[0].path);
        con.planet_rad = 6378145.0f;
        con.sl_P_pas = 101325.0f;
        C_plus_C(app_path, "t.prf", path);
        // Skyteller refuses to write the file; its rows are written as the simulator does.
        PRF_frame(0, PRF_WRITE, path, [](int kind, int use) {
            if (kind == 0) PRF_general_rows(use);
        });
        templ = fuzz_written_file(path);
    }
    if (size < 5) return 0;
    const std::string file = fuzz_file_or_patch(templ, data + 1, size - 1, data[0] & 1);
    fuzz_read_prefs(handle_prefs, 0, file, path);
    fuzz_check(std::memchr(pln[0].path, 0, sizeof pln[0].path) != nullptr);
    fuzz_check(std::isfinite(con.planet_rad) && con.planet_rad > 0.0f);
    return 0;
}
