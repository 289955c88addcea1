// Wingsmith's preference file on arbitrary bytes, whole or as patches of a well-formed one
// written into memory once: its settings record is taken only when sound, never a crash, and
// what is kept is a terminated name and path and flags of 0 or 1.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "AFL_MAIN.H"
#include "FUZZ_SUPPORT.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_MNW.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::string templ;
    static char path[500];
    if (templ.empty()) {
        app_id = APP_WINGSMITH;
        C_to_C("/kv_memory/wingsmith_prefs_fuzz/", app_path);
        fuzz_fresh_memory();
        C_to_C("NACA 2412 (popular).afl", set.C_file);
        C_plus_C(app_path, "Airfoils:NACA 2412 (popular).afl", set.C_path);
        C_plus_C(app_path, "t.prf", path);
        handle_prefs(0, PRF_WRITE, path);
        templ = fuzz_written_file(path);
    }
    if (size < 5) return 0;
    // The first byte says whether the input is the file itself or a patch of the written one
    // at the offset in the next four bytes.
    const std::string file = fuzz_file_or_patch(templ, data + 1, size - 1, data[0] & 1);
    fuzz_read_prefs(handle_prefs, 0, file, path);
    fuzz_check(set.full_range == 0 || set.full_range == 1);
    fuzz_check(set.airfoil_mod == 0 || set.airfoil_mod == 1);
    fuzz_check(std::memchr(set.C_file, 0, sizeof set.C_file) != nullptr);
    fuzz_check(std::memchr(set.C_path, 0, sizeof set.C_path) != nullptr);
    return 0;
}
