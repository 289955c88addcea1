// Arbitrary text into the .afl reader: it must never crash, read outside its input or
// leave an unusable value in a table it reports as read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IO_AFL.H"

// The fuzzer links only the reader: alerts throw instead of ending the process.
int app_id = APP_VANTREL;
std::function<void(int type, const char *const lines[4])> alert_test_hook;
void VEZEZU_alert(int, const char *, const char *, const char *, const char *, int type)
{
    if (type == ALERT_FATAL) throw fatal_alert{type};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static airfoil_struct afl;
    std::memset(&afl, 0, sizeof afl);
    const int rt = size ? data[0] & 1 : 0;
    const int re = size ? (data[0] >> 1) & 1 : 0;
    const afl_parse_result r = afl_parse(reinterpret_cast<const char *>(data), size, afl, rt, re);
    if (r.status < AFL_NO_VERSION || r.status > AFL_NOT_AIRFOIL) std::abort();
    if (r.status == AFL_READ && r.version != 700 && r.version != 650 && r.version != 641) {
        // Generated tables hold only usable values.
        for (int row = 0; row < AFL_ROWS; row++)
            if (!std::isfinite(afl.cl[rt][re][row]) || !std::isfinite(afl.cd[rt][re][row]) ||
                !std::isfinite(afl.cm[rt][re][row]))
                std::abort();
    }
    return 0;
}
