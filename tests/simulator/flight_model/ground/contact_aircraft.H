// Aircraft for the contact tests, built with the shared builder in the file's units (feet,
// pounds) and saved below a temporary installation, from which load_plane reads them: a
// high-wing tricycle trainer, the same airframe as a tail-dragger, and as a floatplane water
// bomber on two floats.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "ACF_BUILD.H"
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "high_wing_trainer.H"
#include "io_temp_dir.H"
#include "HL_CLOCK.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

namespace contact_aircraft {

enum kind { TRICYCLE, TAILDRAGGER, FLOATPLANE };

inline void airframe(int p)
{
    high_wing_trainer(p, "N172CT");
    pln_struct &a = pln[p];
    a.cgY = 1.5f, a.cgZ = 7.0f, a.cgZ_fwd = 6.5f, a.cgZ_aft = 7.6f;
    a.m_empty = 1700, a.m_max = 2550, a.m_fuel_tot = 0, a.num_tanks = 0;
    a.Vso_kts = 48, a.Vs_kts = 53, a.Vfe_kts = 85, a.Vno_kts = 129, a.Vne_kts = 163, a.Vle_kts = 999;
    a.roll_co = 0.02f, a.brake_co = 0.5f;
}

inline void build(int p, kind k)
{
    airframe(p);
    pln_struct &a = pln[p];
    if (k == TRICYCLE) {
        acf_gear(p, 67, {0.0f, -0.5f, 1.0f, 2.6f, 0.65f, 0.0f, 0.0f, 2, 1, 0.0f});
        acf_gear(p, 68, {-3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
        acf_gear(p, 69, {3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
    } else if (k == TAILDRAGGER) {
        // Mains ahead of the centre of gravity, a small steering tail wheel.
        acf_gear(p, 67, {-3.6f, -0.5f, 5.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
        acf_gear(p, 68, {3.6f, -0.5f, 5.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
        acf_gear(p, 69, {0.0f, 0.3f, 23.0f, 0.7f, 0.3f, 0.0f, 0.0f, 2, 1, 0.0f});
    } else {
        // Two floats on struts under the wing roots, and a 1,200 lb water tank.
        // Floats with the reserve of real ones: the load floats them a fifth of their depth deep.
        static const acf_station float_body[12] = {
            {-1.0f, 0.0f, 0.0f, 0.0f},  {0.5f, 1.1f, 1.1f, 0.0f},   {2.5f, 1.7f, 1.7f, -0.1f}, {5.0f, 1.8f, 1.8f, -0.2f},
            {7.5f, 1.8f, 1.8f, -0.2f},  {10.0f, 1.8f, 1.8f, -0.2f}, {12.5f, 1.7f, 1.7f, -0.1f}, {15.0f, 1.4f, 1.4f, 0.0f},
            {17.0f, 1.1f, 1.1f, 0.1f},  {18.5f, 0.8f, 0.8f, 0.2f},  {19.5f, 0.4f, 0.4f, 0.3f}, {20.0f, 0.0f, 0.0f, 0.3f}};
        acf_body(p, 45, -4.5f, -4.5f, -1.0f, float_body, 12);
        acf_body(p, 46, 4.5f, -4.5f, -1.0f, float_body, 12);
        a.jett_is_water = 1;
        a.m_jettison = 1200.0f;
        a.water_rud_area = 1.0f, a.water_rud_maxdef = 25.0f, a.water_rud_longarm = 17.0f;
    }
}

// Builds kind k in slot p, saves it under the temporary installation `app` (a folder ending
// in '/', also set as app_path) and loads it back into slot p as the simulator does.
inline void build_and_load(int p, kind k, const std::string &app)
{
    static const char *const names[] = {"Tricycle", "Taildragger", "Floatplane"};
    alignas(16) static unsigned char scratch[SCRATCH_BYTES];
    if (!scratch_array) scratch_array = scratch;
    C_to_C(app.c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils:").c_str(), afl_path);
    C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/").c_str(), bmp_path);
    app_id = APP_HULLWRIGHT;
    clk.cntr = 0, clk.prd = 0.05f;
    build(p, k);
    for (int i = 0; i < 2000; ++i) update_plane_specs(p), clk.cntr = 2;
    acf_load_foils(p);
    const std::string dir = std::string("Aircraft/") + names[k];
    std::filesystem::create_directories(app + dir);
    const std::string path = app + "Aircraft:" + names[k] + ":" + names[k] + ".acf";
    ASSERT_EQ(acf_save(p, path.c_str()), 1);
    app_id = APP_VANTREL;
    std::memset(&pln[p], 0, sizeof pln[p]);
    std::memset(&flt[p], 0, sizeof flt[p]);
    C_to_C(path.c_str(), pln[p].path);
    ASSERT_EQ(load_plane(p), 1);
}

}  // namespace contact_aircraft
