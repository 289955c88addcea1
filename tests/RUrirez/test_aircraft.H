// A small single-engine low-wing aircraft built part by part for the geometry and drawing
// tests: fuselage, tapered wings with flaps and ailerons, tailplane with elevators, a swept fin
// with its rudder, a two-bladed propeller and tricycle gear.
#pragma once

#include <cmath>
#include <cstring>

#include "ACF_CHECK.H"
#include "HL_DEFLECT.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"

namespace test_aircraft {

// Fuselage cross-sections: station z, half width, half height, centre height.
struct station {
    float z, rx, ry, yc;
};
inline const station fuselage[12] = {
    {-3.75f, 0.00f, 0.00f, 0.00f}, {-3.60f, 0.17f, 0.17f, 0.00f}, {-3.25f, 0.40f, 0.38f, 0.00f},
    {-2.60f, 0.50f, 0.50f, 0.03f}, {-1.60f, 0.56f, 0.62f, 0.10f}, {-0.60f, 0.58f, 0.70f, 0.14f},
    {0.40f, 0.55f, 0.64f, 0.14f},  {1.40f, 0.45f, 0.50f, 0.15f},  {2.40f, 0.32f, 0.38f, 0.18f},
    {3.40f, 0.20f, 0.27f, 0.22f},  {4.30f, 0.10f, 0.16f, 0.26f},  {4.70f, 0.00f, 0.00f, 0.28f},
};

// A body of sections x points round each station: points 0 .. R/2 - 1 run down the right side
// from the top, the rest back up the left side, so 0 and R - 1 (the top) and R/2 - 1 and R/2
// (the bottom) are the same point.
inline void round_body(float (*X)[18], float (*Y)[18], float (*Z)[18], const station *st, int S, int R)
{
    const int H = R / 2;
    for (int s = 0; s < S; ++s)
        for (int k = 0; k < R; ++k) {
            const float frac = k < H ? float(k) / float(H - 1) : 1.0f + float(k - H) / float(H - 1);
            const float ang = frac * 3.14159265f;  // 0 top, pi bottom, 2 pi top again
            X[s][k] = st[s].rx * std::sin(ang);
            Y[s][k] = st[s].yc + st[s].ry * std::cos(ang);
            Z[s][k] = st[s].z;
        }
}

inline void wing(pln_struct &a, int part, float x, float y, float z, float croot, float ctip, float semilen, int els,
                 float dihedral, float sweep)
{
    a.part_eq[part] = 1;
    a.Xarm[part] = x, a.Yarm[part] = y, a.Zarm[part] = z;
    a.Croot[part] = croot, a.Ctip[part] = ctip;
    a.semilen_SEG[part] = semilen;
    a.els[part] = els;
    a.dihed1[part] = dihedral;
    a.sweep1[part] = sweep;
    a.afl[part].t_rat[0] = 0.15f;
    a.afl[part].t_rat[1] = 0.12f;
}

inline void gear(pln_struct &a, int part, float x, float y, float z, float leg, float radius, float lat)
{
    a.part_eq[part] = 1;
    a.Xarm[part] = x, a.Yarm[part] = y, a.Zarm[part] = z;
    a.gear_type[part] = 2;
    a.gear_leglen[part] = leg;
    a.gear_radius[part] = radius;
    a.gear_swidth[part] = 0.45f * radius;
    a.gear_deploy[part] = 1.0f;
    a.gear_latE[part] = a.gear_latR[part] = lat;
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

    round_body(a.body_X[44], a.body_Y[44], a.body_Z[44], fuselage, 12, 18);
    a.part_eq[44] = 1;

    // Wings: left 8, right 9; flaps inboard, ailerons outboard.
    for (int part : {8, 9}) {
        const float side = part == 8 ? -1.0f : 1.0f;
        wing(a, part, 0.45f * side, -0.35f, -0.45f, 1.6f, 1.1f, 5.0f, 4, 5.0f, 0.0f);
        for (int e = 0; e < 4; ++e) {
            a.incidence[part][e] = 2.0f - 0.5f * float(e);
            a.flap[part][e] = e < 2;
            a.ail1[part][e] = e >= 2;
        }
    }
    a.flap_cratR = a.flap_cratT = 0.25f;
    a.ail1_cratR = a.ail1_cratT = 0.25f;
    a.ail1_up = 20.0f, a.ail1_dn = 15.0f;
    a.flap_dn[0] = 0.0f, a.flap_dn[1] = 30.0f, a.flap_detents = 1;
    a.flap_type = 1;

    // Tailplane 16/17 with elevators, fin 18 with its rudder.
    for (int part : {16, 17}) {
        const float side = part == 16 ? -1.0f : 1.0f;
        wing(a, part, 0.1f * side, 0.22f, 3.95f, 0.9f, 0.6f, 1.7f, 2, 0.0f, 0.0f);
        a.elev[part][0] = a.elev[part][1] = 1;
    }
    a.elev_cratR = a.elev_cratT = 0.35f;
    a.elev_up = 25.0f, a.elev_dn = 20.0f;
    wing(a, 18, 0.0f, 0.35f, 3.85f, 1.2f, 0.7f, 1.3f, 2, 90.0f, 25.0f);
    a.rudd[18][0] = a.rudd[18][1] = 1;
    a.rudd_cratR = a.rudd_cratT = 0.35f;
    a.rudd_lr = 25.0f;

    // One piston engine turning a two-bladed propeller from inside the spinner.
    a.num_engines = a.num_thrustpoints = 1;
    a.engn_type[0] = 0;
    a.Zarm[0] = -3.55f;
    a.els[0] = 4;
    a.semilen_SEG[0] = 0.95f;
    a.Croot[0] = 0.2f, a.Ctip[0] = 0.1f;
    a.afl[0].t_rat[0] = 0.12f, a.afl[0].t_rat[1] = 0.09f;
    for (int e = 0; e < 4; ++e) a.incidence[0][e] = 40.0f - 8.0f * float(e);
    a.num_blades[0] = 2;
    a.prop_dir[0] = 1.0f;

    // Tricycle gear: a steering nose wheel and splayed mains.
    gear(a, 67, 0.0f, -0.45f, -2.7f, 0.7f, 0.19f, 0.0f);
    a.gear_steers[67] = 1;
    gear(a, 68, -1.0f, -0.4f, 0.05f, 0.75f, 0.22f, -8.0f);
    gear(a, 69, 1.0f, -0.4f, 0.05f, 0.75f, 0.22f, 8.0f);

    a.cgY = 0.0f, a.cgZ = 0.0f;
    a.has_navlites = 1;
    a.Vne_kts = 160.0f;
    a.min_trim_elev = a.max_trim_elev = 1.0f;
    a.spooltime_prop = 1.0f;

    ACF_autoset(p);
    update_def_angles(p);
}

}  // namespace test_aircraft
