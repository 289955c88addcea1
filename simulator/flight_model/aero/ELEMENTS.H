// The aerodynamics of the user plane within one force build-up sub-step: the wing elements
// with ground effect, wash and downwash, the control-surface increments, the element
// coefficients and the bodies, gear legs, speed brakes and parachute. plane_forces runs the
// steps below in its order; each writes its own report lines while prg.cycout is set.
// Private to the flight model. Slot 0 only, main thread; nothing here allocates.
#pragma once

#include "FLIGHT_MODEL.H"

// The flow angles (degrees) and body rates (radians per second) that the elements see in one
// sub-step: predicted from the last two sub-steps by plane_forces.
struct flow_use {
    float alpha, beta, P, Q, R;
};

// ---- Steps of the sub-step, in plane_forces' order -----------------------------------------
// Ground-effect factors of parts 0-27 (run before the totals are cleared); every other part 1.
void ground_effect_factors();
// Blown-flap engagement ratio; the lift fans' total power back to 0.
void blown_flaps_engage();
// Every element of the wing-type parts 8-43: local flow with rates, wash and swirl, the
// control surfaces, the element forces into the totals, the downwash sources.
void wing_elements(const flow_use &use);
// Downwash angles of parts 8-27 for the next sub-step (from this sub-step's sources);
// dynamic-pressure centroids of all parts.
void downwash_and_centroids();
// Bodies 44-66 and the drag of the extended gear legs 67-72, with their running totals (the
// aero totals after each body and once after the legs).
void bodies_and_gear();
// Fuselage speed brakes and the braking parachute (set.parachute_on).
void speed_brakes_and_parachute();
// The elements' state of still air: no downwash and no downwash sources, each part's
// dynamic-pressure centroid from its element areas alone. The first sub-step of a flight
// reads the centroids and downwash a sub-step before it left; a load of slot 0 (and whoever
// sets up a new flight) calls this so that they are not the last flight's, or unset.
void elements_at_rest();

// ---- Control surfaces ------------------------------------------------------------------------
// Adds the increments of one surface of `kind` (0 aileron 1, 1 aileron 2, 2 spoiler, 3 drag
// rudder, 4 elevator, 5 rudder, 6 flaps, 7 wing speed brake: the families of control_crat)
// deflected `defl` degrees on one element to the four sums; `square` takes the square of the
// part's lift-slope factor. `name` only labels the call.
void control_surface_coefs(int part, int element, int kind, float defl, float *d_alpha, float *d_cl, float *d_cd,
                           float *d_cm, const char *name, int square);
// The flap-effectiveness curve at a deflection in degrees: 0 up to 0, 0.7 at 20, 0.8 at 45,
// 1 from 90.
float flap_effect_factor(float defl);

// ---- One element (wings, and the blades of parts 0-7) ----------------------------------------
// Lift and drag (N) and pitching moment (N m) of element `element` of `part` at `position`
// (0 for wings) from its local flow in flt[0], with the control increments given; returns the
// element's lift coefficient.
float elem_forces(float dcl, float dcd, float dcm, float *lift, float *drag, float *moment, int part, int element,
                  int position);
// Subsonic coefficients of the element from the part's airfoil tables, with every correction.
void elem_coefficients(float thickness, float mach_div, float mach, float dcl, float dcd, float dcm, float *cl,
                       float *cd, float *cm, int part, int element, int position);
// Supersonic coefficients of the element from thin-airfoil panels.
void elem_coefficients_supersonic(float thickness, float mach, float dcl, float dcd, float dcm, float *cl, float *cd,
                                  float *cm, int part, int element, int position);
// Coefficients of one of the part's four tables (rt root/tip, re low/high Reynolds number) at
// an angle of attack in degrees and the element's Mach number (its stall comes earlier where
// mach_lift_hold allows less lift than the table's maximum); sets the part's stalled flag.
void elem_table_coefs(float alpha, float *cl, float *cd, float *cm, int part, int rt, int re, int element,
                      int position, float mach = 0.0f);
// The most lift either way (a table's, that is incompressible, coefficient) a symmetrical
// section of this thickness ratio holds at a Mach number before the flow over its nose's suction peak
// separates in a shock; very large at low speed, falling with Mach number, sooner the thinner.
float mach_lift_hold(float mach, float thickness);
// How far a cambered section's Mach limit stands above (or, for negative lift, toward) the
// symmetrical section's: a share of its design lift, the lift of its least drag.
float camber_lift_hold(float design_lift);
// The least drag coefficient of a section past its stall (beyond almax or almin of table rt,
// re) at an angle of attack in degrees: the table's broadside drag times sin squared; 0 unstalled.
float stalled_drag_floor(const airfoil_struct &foil, int rt, int re, float alpha);
// Which of each part's four airfoil tables repeat another (by file name) in plane p: found
// once per load, so that no lookup compares names. load_plane calls it after wing_layout.
void elem_table_sharing(int p);

// ---- Bodies ----------------------------------------------------------------------------------
// Subsonic lift, side force and drag (N) of a body of the three areas (front, side, top, m^2)
// and base drag coefficient at flow speed V (m/s) and flow angles in radians (alpha, beta and
// theta, the total angle between body axis and flow).
void body_drag(float s_front, float s_side, float s_top, float cd0, float V, float alpha, float *lift, float beta,
               float *side, float theta, float *drag);
// The fuselage's section at the root of wing-type `part`: its centre and mean radius in body
// axes (radius 0 where the fuselage does not reach or is absent).
struct fuselage_section {
    float x, y, r;
};
fuselage_section fuselage_section_at(int part);
// The upward air speed at body point (x, y) beside that section per unit of sideways air
// speed (to the right), from the flow around the fuselage: upwash on the windward side of a
// high wing, downwash on its lee, the reverse below the fuselage's axis; 0 without a section.
float fuselage_upwash_ratio(const fuselage_section &s, float x, float y);
