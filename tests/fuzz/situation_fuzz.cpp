// Situation and movie files on arbitrary bytes: refused whole or read, never a crash, and
// the values that index or divide stay in their ranges. The two well-formed files the
// patches start from are written once, into memory as every input is read from it.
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::string templ[2];
    static char path[500];
    if (templ[0].empty()) {
        kvtest::memory_situation("/kv_memory/situation_fuzz/");
        for (int kind = 4; kind <= 5; ++kind) {
            C_plus_C(app_path, kind == 4 ? "t.sit" : "t.mov", path);
            handle_prefs(kind, 8, path);
            const unsigned char *bytes = nullptr;
            size_t n = 0;
            fuzz_check(IO_memory_lookup(path, &bytes, &n) > 0);
            templ[kind - 4].assign(reinterpret_cast<const char *>(bytes), n);
        }
    }
    if (size < 5) return 0;
    // The first byte picks the kind and whether the input is the file itself or a patch
    // of a well-formed one at the offset in the next four bytes.
    const int kind = (data[0] & 1) ? 5 : 4;
    // A patch is laid over the template in place and taken off after the read: a movie holds
    // a whole replay ring, and copying it for every input cost more than reading it.
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    size_t bytes_size = size - 1;
    std::string *patched = nullptr;
    uint32_t at = 0;
    static std::string covered;
    if (!(data[0] & 2)) {
        patched = &templ[kind - 4];
        std::memcpy(&at, data + 1, 4);
        at %= static_cast<uint32_t>(patched->size());
        const size_t n = std::min(size - 5, patched->size() - at);
        covered.assign(*patched, at, n);
        std::memcpy(&(*patched)[at], data + 5, n);
        bytes = patched->data();
        bytes_size = patched->size();
    }
    C_plus_C(app_path, "in.sit", path);
    fuzz_fresh_memory();
    IO_memory_file(path, bytes, bytes_size);
    handle_prefs(kind, 7, path);
    if (patched) std::memcpy(&(*patched)[at], covered.data(), covered.size());
    fuzz_check(set.draw_aircrafts >= 1 && set.draw_aircrafts <= PLANE_SLOTS);
    fuzz_check(prg.planet == 0 || prg.planet == 1);
    for (int v : atm.cld_type) fuzz_check(v >= 0 && v <= 4);
    for (int v : set.start_fail_stat) fuzz_check(v >= FAIL_MODE_RANDOM && v <= FAIL_MODE_FAILED);
    fuzz_check(std::isfinite(con.planet_rad) && con.planet_rad > 0.0f);
    fuzz_check(std::isfinite(con.sl_P_pas) && con.sl_P_pas > 0.0f);
    fuzz_check(std::strlen(pln[0].path) < 500 && std::strlen(pln[0].name) < 500);
    return 0;
}
