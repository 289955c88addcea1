// What a benchmark on the built installation sets up once: the scratch buffer, the
// installation's paths, the program's constants and Vantrel's language set-up; an alert
// is printed and ends the run.
#pragma once

#include <cstdio>
#include <string>

#include "HL_BITMAP.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "FLIGHT_MODEL.H"
#include "unattended_alerts.H"

inline void bench_install()
{
    alignas(16) static unsigned char scratch[SCRATCH_BYTES];
    scratch_array = scratch;
    const std::string install = std::string(KESTOVAR_INSTALL_DIR) + "/";
    C_to_C(install.c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    C_plus_C(app_path, "Airfoils:", afl_path);
    C_plus_C(app_path, "Resources:bitmaps:", bmp_path);
    C_plus_C(app_path, "Resources:AutoGen objects:", aut_obj_path);
    C_plus_C(app_path, "Resources:AutoGen textures:", aut_tex_path);
    VEZEZU_set_constants();
    init_rand_rat();
    app_id = APP_VANTREL;
    sim_setupforlang(0);
    unattended_alerts(nullptr);
}
