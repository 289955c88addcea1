// Control-surface deflection geometry: the aircraft's shape at its controls (gear legs and
// doors, thrust lines, variable wing geometry, element incidences, control-surface deflections,
// rotor pitches) from the design in pln[p].
//
// The shape has one owner per slot: the step that moves the slot on (the flight step in the
// simulator, the editor's frame in Hullwright) writes it with update_def_angles. A picture
// that shows an aircraft at other controls works the shape out into its own acf_shape with
// acf_shape_at, which writes nothing else, and never writes a slot.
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

// What the shape is worked out from: the controls of the flight record (named as there) and
// the gear's travel, which the design record carries.
struct acf_controls {
    float FC_ptch, FC_roll, FC_hdng;  // stick and pedals, -1..1
    float flap_rat, swdi_rat, vect_add, elev_trim;
    float wing_tilt_ptch, wing_tilt_roll;
    float V_ind_kts;
    float the, psi, phi;
    decltype(flt_struct::cyclic_elev_disc_tilt) cyclic_elev_disc_tilt;
    decltype(flt_struct::cyclic_ailn_disc_tilt) cyclic_ailn_disc_tilt;
    decltype(flt_struct::POINT_XYZ) POINT_XYZ;
    decltype(flt_struct::POINT_pitch_deg) POINT_pitch_deg;  // the main rotors' collective
    decltype(pln_struct::gear_deploy) gear_deploy;          // 0 stowed .. 1 down, per leg
};

// The aircraft's shape, named as the members of the slot it is kept in: the first group lives
// in the design record, the second in the flight record.
struct acf_shape {
    decltype(pln_struct::gear_latN) gear_latN, gear_lonN, gear_axiN;
    decltype(pln_struct::gear_xnodef) gear_xnodef, gear_ynodef, gear_znodef;
    decltype(pln_struct::gear_door_ang_now) gear_door_ang_now;
    decltype(pln_struct::vertcant_now) vertcant_now;
    decltype(pln_struct::sweepnow) sweepnow, dihednow, incnow;

    decltype(flt_struct::vertcant) vertcant, sidecant;
    decltype(flt_struct::foil_swe_inc) foil_swe_inc, foil_dih_inc;
    decltype(flt_struct::elem_inc_inc) elem_inc_inc;
    decltype(flt_struct::ail1_def) ail1_def, ail2_def, splr_def, yawb_def, elev_def, rudd_def, flap_def;
    decltype(flt_struct::POINT_pitch_deg) POINT_pitch_deg;
    float sin_the, cos_the, sin_psi, cos_psi, sin_phi, cos_phi;
    decltype(flt_struct::sin_act_dihed) sin_act_dihed, cos_act_dihed, sin_act_sweep, cos_act_sweep;

    // Each strut's compression as drawn. The ground contact writes the slot's; the shape carries
    // it only so that a picture may stand its struts at rest. acf_shape_at leaves it alone.
    decltype(pln_struct::gear_def) gear_def;
};

// The controls of slot p as its flight record and gear stand.
acf_controls acf_controls_of(int p);
// The shape of slot p as its owner last left it.
void acf_shape_of(int p, acf_shape *shape);

// Moves *shape, the shape before (its thrust-line cant and surface deflections carry into the
// next, as one frame's into the following), to controls c on slot p's design. Writes only
// *shape: nothing of the slot, nothing in time.
void acf_shape_at(int p, const acf_controls &c, acf_shape *shape);

// A picture's shape: *shape (the slot's, say) moved to controls c and settled there, as it
// stands once held at them for a frame (the all-moving surfaces follow their deflection).
void acf_shape_settled(int p, const acf_controls &c, acf_shape *shape);

// The owner's step: slot p's shape at its own controls, written into the slot; once per plane
// per frame. Nothing moves on in time here (the throttles' spool, the afterburners and the
// speed brake follow their levers in the flight step).
void update_def_angles(int p);

// Chord ratio (surface chord / wing chord) of one surface family at element position x
// (0 root, els tip) of wing-type part `part`; 0 for a code outside the families.
float control_crat(int p, int part, float x, int surface);
