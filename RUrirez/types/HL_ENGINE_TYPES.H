// The engine type codes of pln_struct.engn_type by name, in the order of the editor's engine
// type list, with the classes every program sorts them into. The codes are stored in the
// aircraft file: a name never changes its value.
#pragma once

enum {
    ENGN_TYPE_PISTON_CARB = 0,      // "Piston, carb.": the only one with carburettor heat and ice
    ENGN_TYPE_PISTON_INJECTED = 1,  // "Piston, injected"
    ENGN_TYPE_TURBOPROP_FREE = 2,   // "Turboprop, free": a gas-generator spool drives a free turbine
    ENGN_TYPE_ELECTRIC = 3,         // "Electric"
    ENGN_TYPE_JET_LOW_BYPASS = 4,   // "Jet, low bypass"
    ENGN_TYPE_JET_HIGH_BYPASS = 5,  // "Jet, high bypass"
    ENGN_TYPE_ROCKET = 6,           // "Rocket"
    ENGN_TYPE_TIP_ROCKETS = 7,      // "Tip rockets": rockets at the blade tips of a rotor
    ENGN_TYPE_TURBOPROP_FIXED = 8,  // "Turboprop, fixed": its power follows the shaft's speed
    ENGN_TYPES = 9,                 // the codes the editor offers, 0 to ENGN_TYPES - 1
};

// The classes of a type code, for a code wherever it is held.
inline int engn_type_is_recip(int t) { return t == ENGN_TYPE_PISTON_CARB || t == ENGN_TYPE_PISTON_INJECTED; }
inline int engn_type_is_turbo(int t) { return t == ENGN_TYPE_TURBOPROP_FREE || t == ENGN_TYPE_TURBOPROP_FIXED; }
inline int engn_type_is_prop(int t)
{
    return (t >= ENGN_TYPE_PISTON_CARB && t <= ENGN_TYPE_ELECTRIC) || t == ENGN_TYPE_TURBOPROP_FIXED;
}
inline int engn_type_is_jet(int t) { return t == ENGN_TYPE_JET_LOW_BYPASS || t == ENGN_TYPE_JET_HIGH_BYPASS; }
inline int engn_type_is_roc(int t) { return t == ENGN_TYPE_ROCKET || t == ENGN_TYPE_TIP_ROCKETS; }
// The engine turns a bladed disc: a propeller or rotor, or a rotor its tip rockets drive.
inline int engn_type_has_disc(int t) { return engn_type_is_prop(t) || t == ENGN_TYPE_TIP_ROCKETS; }
