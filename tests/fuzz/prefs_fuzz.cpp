// Vantrel's preference files on arbitrary bytes: the general preferences, the pilot file and
// the notice file, refused whole or read, never a crash, and the values that index or divide
// stay in their ranges. Each kind's well-formed file, written once into memory, is what the
// patches start from.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "FUZZ_SUPPORT.H"
#include "HL_MATH_FUN.H"
#include "IO_PRF.H"
#include "SHELL.H"
#include "memory_situation.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

namespace {

const int kinds[3] = {0, 2, 3};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::string templ[3];
    static char path[500];
    if (templ[0].empty()) {
        kvtest::memory_situation("/kv_memory/prefs_fuzz/");
        for (int k = 0; k < 3; ++k) {
            C_plus_C(app_path, "t.prf", path);
            handle_prefs(kinds[k], PRF_WRITE, path);
            templ[k] = fuzz_written_file(path);
        }
    }
    if (size < 5) return 0;
    // The first byte picks the kind and whether the input is the file itself or a patch of
    // the well-formed one at the offset in the next four bytes.
    const int k = (data[0] & 3) % 3;
    const std::string file = fuzz_file_or_patch(templ[k], data + 1, size - 1, data[0] & 4);
    fuzz_read_prefs(handle_prefs, kinds[k], file, path);
    fuzz_check(set.draw_aircrafts >= 1 && set.draw_aircrafts <= PLANE_SLOTS);
    fuzz_check(prg.planet == 0 || prg.planet == 1);
    for (int v : atm.cld_type) fuzz_check(v >= 0 && v <= 4);
    for (int v : set.start_fail_stat) fuzz_check(v >= FAIL_MODE_RANDOM && v <= FAIL_MODE_FAILED);
    fuzz_check(std::isfinite(con.planet_rad) && con.planet_rad > 0.0f);
    fuzz_check(std::memchr(msc.log_pilot, 0, sizeof msc.log_pilot) != nullptr);
    fuzz_check(std::strlen(pln[0].path) < 500 && std::strlen(pln[0].name) < 500);
    return 0;
}
