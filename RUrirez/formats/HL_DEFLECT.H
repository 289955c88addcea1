// Control-surface deflection geometry: from the controls in flt[p] and the design in pln[p] to
// the aircraft's current shape (gear legs and doors, thrust lines, throttles, variable wing
// geometry, element incidences, control-surface deflections, rotor pitches).
#pragma once

#include "HL_TYPES.H"

// Control-surface families as control_crat numbers them.
enum {
    CRAT_AIL1 = 0,
    CRAT_AIL2 = 1,
    CRAT_SPLR = 2,
    CRAT_YAWB = 3,
    CRAT_ELEV = 4,
    CRAT_RUDD = 5,
    CRAT_FLAP = 6,
    CRAT_SBRK = 7,
};

// Brings the geometry of plane slot p up to its controls; once per plane per frame.
void update_def_angles(int p);

// What update_def_angles leaves in pln[p] (the rest it writes is in flt[p]): a drawing that
// borrows a slot's shape for a moment keeps this and flt[p] and puts both back.
struct deflect_shape {
    decltype(pln_struct::gear_deploy) gear_deploy;
    decltype(pln_struct::gear_latN) gear_latN, gear_lonN, gear_axiN;
    decltype(pln_struct::gear_xnodef) gear_xnodef, gear_ynodef, gear_znodef;
    decltype(pln_struct::gear_door_ang_now) gear_door_ang_now;
    decltype(pln_struct::vertcant_now) vertcant_now;
    decltype(pln_struct::sweepnow) sweepnow, dihednow, incnow;
};
void keep_deflect_shape(int p, deflect_shape *shape);
void put_deflect_shape(int p, const deflect_shape &shape);

// Chord ratio (surface chord / wing chord) of one surface family at element position x
// (0 root, els tip) of wing-type part `part`; 0 for a code outside the families.
float control_crat(int p, int part, float x, int surface);
