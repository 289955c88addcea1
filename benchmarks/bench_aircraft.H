// The benchmarks' 200-element aircraft: twenty wing-type parts of ten elements each, an
// engine and gear, built in plane slot p and saved to `path` (1 when written). It passes the
// aircraft check, so a benchmark loading it meets no alert.
#pragma once

#include "ACF_BUILD.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"
#include "HL_CLOCK.H"

inline void build_200_element_aircraft(int p)
{
    app_id = APP_HULLWRIGHT;
    setup_base_acf(p);
    const char *foil = "NACA 2412 (popular).afl";
    for (int part = 8; part < 28; ++part) {
        const float side = (part % 2) ? 1.0f : -1.0f;
        acf_wing(p, part, {side * 2.0f, 1.0f + 0.2f * (part - 8), 4.0f + 1.0f * (part - 8), 12.0f, 5.0f, 3.0f, 2.0f,
                           5.0f, 10, 1.0f, -1.0f, foil, foil, 0.12f, 0.12f});
    }
    acf_engine(p, 0, {ENGN_TYPE_PISTON_CARB, 0.0f, 0.8f, -1.2f, 3.1f, 5, 0.5f, 0.3f, 2, 1.0f, foil, 0.12f, 0.09f, 30.0f,
                      12.0f, 0.0f, 0.0f});
    acf_gear(p, 67, {0.0f, -0.5f, 1.0f, 2.6f, 0.65f, 0.0f, 0.0f, 2, 1, 0.0f});
    acf_gear(p, 68, {-3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
    acf_gear(p, 69, {3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
    pln_struct &a = pln[p];
    a.m_empty = 1700, a.m_max = 2550, a.power_max = 180, a.mp_max = 29.9f, a.Vne_kts = 160;
    a.RSC_idlespeed_ENGN = 600, a.RSC_mingreen_ENGN = 2100, a.RSC_maxgreen_ENGN = 2500;
    a.RSC_redline_ENGN = 2700, a.prop_gear_rat[0] = 1;
}

// The derived data settled (as the editor settles it over its frames), then written.
inline int save_settled_aircraft(int p, const char *path)
{
    for (int i = 0; i < 50; ++i) update_plane_specs(p), clk.cntr = 2;
    return acf_save(p, path);
}

inline int save_200_element_aircraft(int p, const char *path)
{
    build_200_element_aircraft(p);
    return save_settled_aircraft(p, path);
}
