// The installation as the simulator's start-up leaves it, for the programs that fly or draw
// without a window: one set-up, so they all see the same one.
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "SHELL.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

void SIM_headless_install(const char *folder)
{
    alignas(16) static unsigned char scratch[SCRATCH_BYTES];
    if (!scratch_array) scratch_array = scratch;
    std::string install = folder ? folder : "";
    if (install.empty() || install.back() != '/') install += '/';
    C_to_C(install.c_str(), app_path);
    VEZEZU_set_folders();
    VEZEZU_set_constants();
    init_rand_rat();
    app_id = APP_VANTREL;
    // The program's default of 0 hours would fail parts at random within minutes.
    mean_time_between_failure_hrs = 250.0f;
    sim_setupforlang(0);
}
