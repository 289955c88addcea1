// A small single-engine low-wing aircraft built part by part for the geometry and drawing
// tests: fuselage, tapered wings with flaps and ailerons, tailplane with elevators, a swept fin
// with its rudder, a two-bladed propeller and tricycle gear. It goes through the shared
// aircraft builder, as every aircraft of the tests and the data makers does.
#pragma once

#include <cmath>
#include <cstring>

#include "ACF_BUILD.H"
#include "ACF_CHECK.H"
#include "HL_DEFLECT.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"

namespace test_aircraft {

// Fuselage cross-sections: station z, half width, half height, centre height.
using station = acf_station;
inline const station fuselage[12] = {
    {-3.75f, 0.00f, 0.00f, 0.00f}, {-3.60f, 0.17f, 0.17f, 0.00f}, {-3.25f, 0.40f, 0.38f, 0.00f},
    {-2.60f, 0.50f, 0.50f, 0.03f}, {-1.60f, 0.56f, 0.62f, 0.10f}, {-0.60f, 0.58f, 0.70f, 0.14f},
    {0.40f, 0.55f, 0.64f, 0.14f},  {1.40f, 0.45f, 0.50f, 0.15f},  {2.40f, 0.32f, 0.38f, 0.18f},
    {3.40f, 0.20f, 0.27f, 0.22f},  {4.30f, 0.10f, 0.16f, 0.26f},  {4.70f, 0.00f, 0.00f, 0.28f},
};

// A body of 12 stations in body slot `part` of plane 0's record layout: points 0 .. 8 run down
// the right side from the top, the rest back up the left side.
inline void round_body(int p, int part, const station *st) { acf_body(p, part, 0.0f, 0.0f, 0.0f, st, 12); }

// A wing-type part without twist, thickness 0.15 at the root and 0.12 at the tip.
inline void wing(pln_struct &a, int part, float x, float y, float z, float croot, float ctip, float semilen, int els,
                 float dihedral, float sweep)
{
    acf_wing(int(&a - pln), part,
             {x, y, z, semilen, croot, ctip, dihedral, sweep, els, 0.0f, 0.0f, nullptr, nullptr, 0.15f, 0.12f});
}

// Builds the aircraft into plane slot p, with its automatic settings and its controls at rest.
inline void build(int p, const char *path = "")
{
    VEZEZU_set_constants();
    std::memset(&pln[p], 0, sizeof pln[p]);
    std::memset(&flt[p], 0, sizeof flt[p]);
    pln_struct &a = pln[p];
    std::strcpy(a.name, "trainer.acf");
    std::strncpy(a.path, path, sizeof a.path - 1);

    round_body(p, 44, fuselage);

    // Wings: left 8, right 9, washed out from 2 to 0.5 degrees; flaps inboard, ailerons outboard.
    acf_wing_pair(p, 9, {0.45f, -0.35f, -0.45f, 5.0f, 1.6f, 1.1f, 5.0f, 0.0f, 4, 2.0f, 0.5f, nullptr, nullptr, 0.15f, 0.12f});
    acf_surface(p, 9, ACF_FLAP, 0, 2);
    acf_surface(p, 9, ACF_AIL1, 2, 4);
    a.flap_cratR = a.flap_cratT = 0.25f;
    a.ail1_cratR = a.ail1_cratT = 0.25f;
    a.ail1_up = 20.0f, a.ail1_dn = 15.0f;
    a.flap_dn[0] = 0.0f, a.flap_dn[1] = 30.0f, a.flap_detents = 1;
    a.flap_type = 1;

    // Tailplane 16/17 with elevators, fin 18 with its rudder.
    acf_wing_pair(p, 17, {0.1f, 0.22f, 3.95f, 1.7f, 0.9f, 0.6f, 0.0f, 0.0f, 2, 0.0f, 0.0f, nullptr, nullptr, 0.15f, 0.12f});
    acf_surface(p, 17, ACF_ELEV, 0, 2);
    a.elev_cratR = a.elev_cratT = 0.35f;
    a.elev_up = 25.0f, a.elev_dn = 20.0f;
    acf_wing(p, 18, {0.0f, 0.35f, 3.85f, 1.3f, 1.2f, 0.7f, 90.0f, 25.0f, 2, 0.0f, 0.0f, nullptr, nullptr, 0.15f, 0.12f});
    acf_surface(p, 18, ACF_RUDD, 0, 2);
    a.rudd_cratR = a.rudd_cratT = 0.35f;
    a.rudd_lr = 25.0f;

    // One piston engine turning a two-bladed propeller from inside the spinner.
    acf_engine(p, 0, {ENGN_TYPE_PISTON_CARB, 0.0f, 0.0f, -3.55f, 0.95f, 4, 0.2f, 0.1f, 2, 1.0f, nullptr, 0.12f, 0.09f,
                      40.0f, 16.0f, 0.0f, 0.0f});

    // Tricycle gear: a steering nose wheel and splayed mains.
    acf_gear(p, 67, {0.0f, -0.45f, -2.7f, 0.7f, 0.19f, 0.0f, 0.0f, 2, 1, 0.0f});
    acf_gear(p, 68, {-1.0f, -0.4f, 0.05f, 0.75f, 0.22f, -8.0f, 0.0f, 2, 0, 0.0f});
    acf_gear(p, 69, {1.0f, -0.4f, 0.05f, 0.75f, 0.22f, 8.0f, 0.0f, 2, 0, 0.0f});

    a.cgY = 0.0f, a.cgZ = 0.0f;
    a.has_navlites = 1;
    a.Vne_kts = 160.0f;
    a.min_trim_elev = a.max_trim_elev = 1.0f;
    a.spooltime_prop = 1.0f;

    ACF_autoset(p);
    update_def_angles(p);
}

}  // namespace test_aircraft
