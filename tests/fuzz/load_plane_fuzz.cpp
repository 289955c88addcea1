// The flight model's aircraft build on whole .acf files in memory: the file through the plane
// loader into the user's slot (wings, masses, downwash, weapons, the report, the geometry), or
// the default aircraft in its place with a notice; never a crash. The build needs no display.
// The default aircraft and the airfoils are the installation's, read from disk.
#include <cstdint>
#include <cstring>
#include <string>

// Built before the first input (see prepare_load_plane_fuzz below).
static void prepare_load_plane_fuzz();
#define FUZZ_TARGET_SETUP prepare_load_plane_fuzz
#include "FUZZ_SUPPORT.H"
#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

namespace {

// The user's slot, whose build does the most.
const int slot = 0;
char input_path[500];

}  // namespace

static void prepare_load_plane_fuzz()
{
    // The installation the build wrote: the aircraft folder's parent.
    std::string app = KESTOVAR_FUZZ_AIRCRAFT;
    app = app.substr(0, app.rfind('/') + 1);
    C_to_C(app.c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    C_plus_C(app_path, "Airfoils:", afl_path);
    C_plus_C(app_path, "Weapons:", wpn_path);
    app_id = APP_VANTREL;
    sim_setupforlang(0);
    C_plus_C(app_path, "Aircraft:Fuzzed:In.acf", input_path);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    IO_memory_files_clear();
    // The default aircraft and the airfoils come from the installation.
    IO_memory_files_only(false);
    IO_memory_file(input_path, data, size);
    std::memset(&pln[slot], 0, sizeof pln[slot]);
    C_to_C(input_path, pln[slot].path);
    try {
        load_plane(slot);
    } catch (const fatal_alert &) {
    }
    return 0;
}
