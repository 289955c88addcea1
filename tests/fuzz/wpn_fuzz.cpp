// Arbitrary bytes as a weapon file read into a plane's weapon slot: never a crash or a read
// past the file, and every text of the record the read leaves stays terminated.
#include <cstdint>
#include <cstring>

#include "FUZZ_SUPPORT.H"
#include "HL_TYPES.H"
#include "IO_WPN.H"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_fresh_memory();
    app_id = APP_VANTREL;  // the simulator's read also converts to flight units
    static const char file[] = "/kv_memory/wpn_fuzz/input.wpn";
    IO_memory_file(file, data, size);
    char path[500];
    std::strcpy(path, file);
    try {
        IO_wpn(0, 1, 3, "input.wpn", path, 1);
    } catch (const fatal_alert &) {
    }
    for (const auto &name : pln[1].wpn[3].mis_afl) fuzz_check(std::memchr(name, 0, sizeof name) != nullptr);
    return 0;
}
