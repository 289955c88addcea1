// Aircraft-part numbering, engine and propeller classes and the small predicates every
// program uses on the aircraft record.
#pragma once

#include <cmath>

#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_PRF.H"

// The 73 parts of an aircraft, by number (the index of every [73] array of pln_struct).
enum {
    PART_PROP0 = 0,          // 0-7: propeller or rotor disc of thrust point k = part
    PART_WING0 = 8,          // 8-17: wings and stabilisers in left/right pairs (even = left)
    PART_HSTAB_L = 16,       // 16-17: the horizontal stabiliser pair
    PART_HSTAB_R = 17,
    PART_VSTAB0 = 18,        // 18-19: wing-type parts on the centre line (vertical stabilisers)
    PART_MISC_WING0 = 20,    // 20-27: wing-type parts, side as stored
    PART_XARM_WING0 = 28,    // 28-43: wing-type parts, left when Xarm < -0.01
    PART_FUSELAGE = 44,      // 44-60: bodies, 44 the fuselage
    PART_ENGINE_BODY0 = 53,  // 53-60: the body of engine k is 53 + k
    PART_SMALL_BODY0 = 61,   // 61-66: small bodies
    PART_GEAR0 = 67,         // 67-72: landing-gear legs
    ACF_PARTS = 73,
    ACF_FOIL_PARTS = 44,     // parts 0-43 carry airfoils and span-wise elements
    ACF_ELEMENTS = 10,       // span-wise elements of a part, at most
    ACF_ENGINES = 8,
    ACF_TANKS = 3,
    ACF_FLAP_DETENTS = 7,    // flap_dn has 8 entries, indexed by the detent count
    ACF_GEAR_TYPES = 7,      // gear_type: 0 none, 1 skid, 2 single wheel, 3-7 bogies
    ACF_WEAPON_SLOTS = 24,   // slot 24 of wpn is the weapon being edited
};

// The language text naming a part: lines 820 onward of the texts; "" past them.
inline const char *partname(int index)
{
    const int line = 820 + index;
    if (line < 0 || line >= 1000) return "";
    return lng.text[line];
}

// The record's counts as its arrays allow them, whatever it holds.
inline int acf_engines(const pln_struct &a) { return intlim(a.num_engines, 0, ACF_ENGINES); }
inline int acf_thrust_points(const pln_struct &a) { return intlim(a.num_thrustpoints, 0, ACF_ENGINES); }
inline int acf_elements(const pln_struct &a, int part) { return intlim(a.els[part], 0, ACF_ELEMENTS); }
// The span of each element of a part: its segment's semi-length shared out (no elements: 0).
inline float element_length(const pln_struct &a, int part)
{
    const int els = acf_elements(a, part);
    return els > 0 ? a.semilen_SEG[part] / static_cast<float>(els) : 0.0f;
}

// Engine type codes (engn_type) and their classes: HL_ENGINE_TYPES.H. Propeller type codes
// (prop_type) 0-7 are chosen in the editor; 8 marks the thrust point of a jet.
enum { PROP_TYPE_FIXED = 0, PROP_TYPE_JET = 8 };

inline int en_is_recip(int p, int k) { return engn_type_is_recip(pln[p].engn_type[k]); }
inline int en_is_turbo(int p, int k) { return engn_type_is_turbo(pln[p].engn_type[k]); }
inline int en_is_prop(int p, int k) { return engn_type_is_prop(pln[p].engn_type[k]); }
inline int en_is_jet(int p, int k) { return engn_type_is_jet(pln[p].engn_type[k]); }
inline int en_is_roc(int p, int k) { return engn_type_is_roc(pln[p].engn_type[k]); }

// In the simulator a failed engine takes its disc and its body with it, a failed surface
// disappears, and a disc vectored to 90 degrees or more is hidden when the aircraft says so.
// The failure modes are those of the same slot's flight state; the discs' cant is
// vertcant_now, the slot's own unless a shape of its own is given.
inline int part_lost_in_flight(int p, int part, const float *vertcant_now)
{
    if (app_id != APP_VANTREL) return 0;
    const flt_struct &f = flt[p];
    if (part < PART_WING0 && kind_failed(f, FAIL_SEIZURE_FIRST + part)) return 1;
    if (part >= PART_ENGINE_BODY0 && part < PART_SMALL_BODY0 &&
        kind_failed(f, FAIL_SEIZURE_FIRST + part - PART_ENGINE_BODY0))
        return 1;
    if (part >= PART_WING0 && part < ACF_FOIL_PARTS && kind_failed(f, FAIL_PART_BASE + part)) return 1;
    return part < PART_WING0 && pln[p].hide_prop_at_90_vect && vertcant_now[part] >= 90.0f;
}
inline int part_lost_in_flight(int p, int part) { return part_lost_in_flight(p, part, pln[p].vertcant_now); }

// Presence of a part. Parts 8-72 are the stored flag part_eq whatever the kind; for the discs
// 0-7 the kind asks: 0 the engine exists, 1 it drives a propeller, 2 reciprocating, 3 jet,
// 4 rocket, 5 the thrust point exists, 6 a bladed disc is there (the general presence test).
// The discs' cant (vertcant_now) is the slot's own unless a shape of its own is given.
inline int have_this_part(int p, int part, int kind, const float *vertcant_now)
{
    if (part < 0 || part >= ACF_PARTS) return 0;
    if (part_lost_in_flight(p, part, vertcant_now)) return 0;
    const pln_struct &a = pln[p];
    if (part >= PART_WING0) return a.part_eq[part] != 0;
    const int k = part;
    const int engine = k < a.num_engines;
    switch (kind) {
    case 0: return engine;
    case 1: return engine && en_is_prop(p, k);
    case 2: return engine && en_is_recip(p, k);
    case 3: return engine && en_is_jet(p, k);
    case 4: return engine && en_is_roc(p, k);
    case 5: return k < a.num_thrustpoints;
    case 6: return engine ? engn_type_has_disc(a.engn_type[k]) : k < a.num_thrustpoints;
    default: return 0;
    }
}
inline int have_this_part(int p, int part, int kind) { return have_this_part(p, part, kind, pln[p].vertcant_now); }

// Weapon slot 0..23 of plane p holds a weapon.
inline int have_this_wepn(int p, int slot)
{
    return slot >= 0 && slot < ACF_WEAPON_SLOTS && pln[p].wpn[slot].type != 0;
}

// Cross-sections of a part's shape in the body arrays.
inline int f_body_s_DIM(int p, int part, int weapon)
{
    if (weapon) return 12;
    if (part < PART_FUSELAGE) return 2 * pln[p].els[part];
    if (part < PART_SMALL_BODY0) return 12;
    if (part < PART_GEAR0) return 8;
    return 0;
}

// Points per cross-section of a part's shape in the body arrays.
inline int f_body_r_DIM(int part, int weapon)
{
    if (weapon) return 18;
    if (part < PART_FUSELAGE) return 14;
    if (part < PART_SMALL_BODY0) return 18;
    if (part < PART_GEAR0) return 10;
    return 0;
}

// Degrees to radians, as the constants record computes it.
inline constexpr float acf_degtorad = 1.0f / (180.0f / 3.1415927f);

// get_el_base_loc (below) for a wing-type part (8 and above) at the sweep and dihedral of
// `angles`: a flight record or a shape of one's own (their sin_act_ and cos_act_ members).
template <class Angles> float el_base_loc_at(const pln_struct &a, const Angles &angles, int part, float x, char axis)
{
    const float along = x * a.element_len[part];
    if (axis == 'X')
        return a.Xarm[part] + along * angles.cos_act_sweep[part] * angles.cos_act_dihed[part] * a.lat_sign[part];
    if (axis == 'Y') return a.Yarm[part] + along * angles.cos_act_sweep[part] * angles.sin_act_dihed[part];
    return a.Zarm[part] + along * angles.sin_act_sweep[part];
}

// Position along one axis ('X' right, 'Y' up, anything else Z aft) of the point at fractional
// element coordinate x along a part's span (2.5 is the middle of the third element). Blades
// (parts 0-7) are in the disc's own frame from the hub, other parts in the aircraft frame.
inline float get_el_base_loc(int p, int part, float x, char axis)
{
    const pln_struct &a = pln[p];
    if (part < PART_WING0) {
        if (axis == 'Y') return 0.0f;
        const int n = intmin2(intlim(static_cast<int>(x), 0, a.els[part] - 1), ACF_ELEMENTS - 1);
        float sum = 0.0f;
        for (int i = 0; i <= n; ++i) {
            const float f = fltlim(x - i, 0.0f, 1.0f);
            const float sweep = a.bladesweep[part][i] * acf_degtorad;
            sum += f * a.element_len[part] * (axis == 'X' ? std::cos(sweep) : std::sin(sweep));
        }
        return sum;
    }
    // The current sweep and dihedral, as the deflection geometry left them in the flight state.
    return el_base_loc_at(a, flt[p], part, x, axis);
}

// Lower end of gear leg g with the strut not deflected, the leg deployed by `deploy` and
// swung to latN and lonN degrees: its length, then the point along each axis.
inline float acf_gear_len_at(const pln_struct &a, int g, float deploy)
{
    return a.gear_leglen[g] - (1.0f - deploy) * a.strut_comp[g];
}
inline float gear_xnodef_at(const pln_struct &a, int g, float latN, float lonN, float deploy)
{
    return a.Xarm[g] + std::sin(latN * acf_degtorad) * std::cos(lonN * acf_degtorad) * acf_gear_len_at(a, g, deploy);
}
inline float gear_ynodef_at(const pln_struct &a, int g, float latN, float lonN, float deploy)
{
    return a.Yarm[g] - std::cos(latN * acf_degtorad) * std::cos(lonN * acf_degtorad) * acf_gear_len_at(a, g, deploy);
}
inline float gear_znodef_at(const pln_struct &a, int g, float lonN, float deploy)
{
    return a.Zarm[g] - std::sin(lonN * acf_degtorad) * acf_gear_len_at(a, g, deploy);
}
// The same for slot p's leg as its record stands.
inline float ret_gear_xnodef(int p, int g)
{
    const pln_struct &a = pln[p];
    return gear_xnodef_at(a, g, a.gear_latN[g], a.gear_lonN[g], a.gear_deploy[g]);
}
inline float ret_gear_ynodef(int p, int g)
{
    const pln_struct &a = pln[p];
    return gear_ynodef_at(a, g, a.gear_latN[g], a.gear_lonN[g], a.gear_deploy[g]);
}
inline float ret_gear_znodef(int p, int g)
{
    const pln_struct &a = pln[p];
    return gear_znodef_at(a, g, a.gear_lonN[g], a.gear_deploy[g]);
}

// A random integer in lo..hi.
inline int int_rand(int lo, int hi)
{
    const long long r = kv_rand();
    return lo + static_cast<int>(r * (static_cast<long long>(hi) - lo + 1) / 32768);
}

// v outside [lo, hi] unchanged; inside, pushed out to the nearer bound (the midpoint to hi).
inline float fallout(float v, float lo, float hi)
{
    if (v < lo || v > hi) return v;
    return v < (lo + hi) / 2.0f ? lo : hi;
}

inline void flt_switch(float *a, float *b)
{
    const float t = *a;
    *a = *b;
    *b = t;
}
