// Hullwright's preference file on arbitrary bytes, whole or as patches of a well-formed one
// written into memory once: its body is taken only when sound, never a crash, and what is
// kept is in range (terminated names and paths, the windows' ranges, a finite view).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "FUZZ_SUPPORT.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "PLN_MAIN.H"
#include "IO_UTILS.H"

namespace {

bool terminated(const char *text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::string templ;
    static char path[500];
    if (templ.empty()) {
        app_id = APP_HULLWRIGHT;
        C_to_C("/kv_memory/hullwright_prefs_fuzz/", app_path);
        fuzz_fresh_memory();
        set.fuse_zoom = 4.0f;
        set.interface_x = 500.0f;
        set.interface_y = 400.0f;
        C_to_C("Missile.wpn", set.weapn_name);
        C_plus_C(app_path, "Weapons:Missile.wpn", set.weapn_path);
        C_to_C("Trainer.acf", pln[0].name);
        C_plus_C(app_path, "Aircraft:Trainer.acf", pln[0].path);
        C_plus_C(app_path, "t.prf", path);
        handle_prefs(0, PRF_WRITE, path);
        templ = fuzz_written_file(path);
        // The written file reads back: patches of it reach past the checks.
        pln[0].name[0] = 0;
        handle_prefs(0, PRF_READ, path);
        fuzz_check(std::strcmp(pln[0].name, "Trainer.acf") == 0);
    }
    if (size < 5) return 0;
    // The first byte says whether the input is the file itself or a patch of the written one.
    const std::string file = fuzz_file_or_patch(templ, data + 1, size - 1, data[0] & 1);
    fuzz_read_prefs(handle_prefs, 0, file, path);
    fuzz_check(terminated(set.weapn_name, sizeof set.weapn_name) && terminated(set.weapn_path, sizeof set.weapn_path));
    fuzz_check(terminated(pln[0].name, sizeof pln[0].name) && terminated(pln[0].path, sizeof pln[0].path));
    fuzz_check(set.fuse_zoom >= 1.0f && set.fuse_zoom <= 100.0f && set.ins_sel >= 0 && set.ins_sel < 200);
    fuzz_check(set.interface_x >= 165.0f && set.interface_x <= 857.0f && set.edit_type >= 0 && set.edit_type <= 2);
    const float view[] = {flt[0].x, flt[0].y, flt[0].z, flt[0].the, flt[0].psi, flt[0].phi};
    for (float v : view) fuzz_check(std::isfinite(v));
    return 0;
}
