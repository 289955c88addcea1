// Arbitrary text through the airport reader (editor and simulator flavours, read and
// append), the navaid, fix and airway readers, then the airport and navaid writers. The
// input and the writers' output are held in memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "IO_APT.H"
#include "IO_FIX.H"
#include "IO_NAV.H"

#include "FUZZ_SUPPORT.H"
#include "IO_UTILS.H"

namespace {

struct setup {
    std::string in = "/kv_memory/navdata_fuzz/input.dat";
    std::string out = "/kv_memory/navdata_fuzz/output.dat";
    setup() { con.fttomtrs = 0.3048f; }
};

void point_at(char (&field)[500], const std::string &p) { std::snprintf(field, sizeof field, "%s", p.c_str()); }

template <class F> void guarded(F f)
{
    try {
        f();
    } catch (const fatal_alert &) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static setup s;
    fuzz_fresh_memory();
    IO_memory_file(s.in.c_str(), data, size);
    for (int app : {APP_TERRASHAPER, APP_VANTREL}) {
        app_id = app;
        prg.planet = 0;
        point_at(pth.apt_path, s.in);
        guarded([] { IO_apt(0); });
        guarded([] { IO_apt(2); });
        point_at(pth.nav_path, s.in);
        guarded([] { IO_nav(0); });
    }
    point_at(pth.fix_path, s.in);
    point_at(pth.awy_path, s.in);
    guarded([] { IO_fix(0); });
    guarded([] { IO_awy(0); });
    point_at(pth.apt_path, s.out);
    point_at(pth.nav_path, s.out);
    guarded([] { IO_apt(1); });
    guarded([] { IO_nav(1); });
    return 0;
}
