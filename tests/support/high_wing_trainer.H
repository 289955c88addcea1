// A two-seat high-wing trainer's airframe in the file's units (feet): fuselage, wings with
// flaps and ailerons, tailplane with elevators, fin with rudder and their throws, built with
// the shared aircraft builder on the build's airfoils. Tests add the rest (engine, gear,
// weights) for what they show.
#pragma once

#include "ACF_BUILD.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_MATH_FUN.H"

inline void high_wing_trainer(int p, const char *tailnum)
{
    setup_base_acf(p);
    pln_struct &a = pln[p];
    C_to_C(tailnum, a.tailnum);
    static const acf_station body[12] = {
        {-1.0f, 0.0f, 0.0f, 0.5f}, {0.0f, 1.2f, 1.2f, 0.5f},  {2.0f, 1.6f, 1.8f, 0.8f},  {4.0f, 1.8f, 2.3f, 1.2f},
        {6.0f, 1.8f, 2.4f, 1.3f},  {8.0f, 1.7f, 2.2f, 1.3f},  {10.0f, 1.4f, 1.8f, 1.4f}, {13.0f, 1.0f, 1.3f, 1.6f},
        {16.0f, 0.7f, 0.9f, 1.8f}, {19.0f, 0.5f, 0.7f, 2.0f}, {22.0f, 0.3f, 0.5f, 2.1f}, {25.0f, 0.0f, 0.0f, 2.2f}};
    acf_body(p, PART_FUSELAGE, 0, 0, 0, body, 12);
    acf_wing_pair(p, 9, {2.0f, 3.4f, 6.5f, 16.0f, 5.3f, 3.7f, 1.7f, 0.0f, 6, 1.5f, -1.5f, "NACA 2412 (popular).afl",
                         "NACA 2412 (popular).afl", 0.12f, 0.12f});
    acf_surface(p, 9, ACF_FLAP, 0, 3);
    acf_surface(p, 9, ACF_AIL1, 3, 6);
    acf_wing_pair(p, 17, {0.3f, 1.5f, 22.0f, 5.5f, 4.0f, 2.6f, 0.0f, 4.0f, 4, -2.0f, -2.0f,
                          "NACA 0012 (rotors and tails).afl", "NACA 0012 (rotors and tails).afl", 0.12f, 0.12f});
    acf_surface(p, 17, ACF_ELEV, 0, 4);
    acf_wing(p, 18, {0.0f, 2.0f, 21.0f, 5.0f, 4.5f, 2.5f, 90.0f, 30.0f, 4, 0.0f, 0.0f,
                     "NACA 0012 (rotors and tails).afl", "NACA 0012 (rotors and tails).afl", 0.12f, 0.12f});
    acf_surface(p, 18, ACF_RUDD, 0, 4);
    a.flap_cratR = a.flap_cratT = 0.3f, a.ail1_cratR = a.ail1_cratT = 0.25f;
    a.elev_cratR = a.elev_cratT = 0.4f, a.rudd_cratR = a.rudd_cratT = 0.4f;
    a.ail1_up = 20, a.ail1_dn = 15, a.elev_up = 28, a.elev_dn = 23, a.rudd_lr = 17;
}
