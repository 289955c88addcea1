// Arbitrary text into the .afl reader, from memory and from a file: it must never
// crash, read outside its input or leave an unusable value in a table it has read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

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

namespace {

struct scratch_folder {
    std::filesystem::path dir;
    scratch_folder()
    {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("kv_afl_fuzz_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~scratch_folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const std::string &scratch_file()
{
    static scratch_folder folder;
    static const std::string path = (folder.dir / "input.afl").string();
    return path;
}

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

    {
        std::ofstream out(scratch_file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
    std::memset(&afl, 0, sizeof afl);
    try {
        if (afl_read_file(afl, rt, re, scratch_file().c_str()) == 1) check_tables(afl, rt, re);
    } catch (const fatal_alert &) {
    }
    return 0;
}
