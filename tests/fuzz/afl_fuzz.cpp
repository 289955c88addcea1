// Arbitrary text into the .afl reader, parsed directly and read as a file: it must never
// crash, read outside its input or leave an unusable value in a table it has read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HL_TYPES.H"
#include "IO_AFL.H"

#include "FUZZ_SUPPORT.H"

namespace {

const char *const input_path = "/kv_memory/input.afl";

void check_tables(const airfoil_struct &afl, int rt, int re)
{
    for (int row = 0; row < AFL_ROWS; row++)
        if (!std::isfinite(afl.cl[rt][re][row]) || !std::isfinite(afl.cd[rt][re][row]) ||
            !std::isfinite(afl.cm[rt][re][row]))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static airfoil_struct afl;
    std::memset(&afl, 0, sizeof afl);
    const int rt = size ? data[0] & 1 : 0;
    const int re = size ? (data[0] >> 1) & 1 : 0;

    const afl_parse_result r = afl_parse(reinterpret_cast<const char *>(data), size, afl, rt, re);
    if (r.status < AFL_NO_VERSION || r.status > AFL_NOT_AIRFOIL) std::abort();
    if (r.status == AFL_READ && r.version != 700 && r.version != 650 && r.version != 641) check_tables(afl, rt, re);

    fuzz_fresh_memory();
    IO_memory_file(input_path, data, size);
    std::memset(&afl, 0, sizeof afl);
    try {
        if (afl_read_file(afl, rt, re, input_path) == 1) check_tables(afl, rt, re);
    } catch (const fatal_alert &) {
    }
    return 0;
}
