// The aerodynamic force sources of the user's aircraft (slot 0): wing elements with their
// control surfaces, ground effect and downwash, bodies, gear legs, speed brakes and the
// parachute, in the steps the sub-step (plane_forces) calls them; and the element
// aerodynamics that the blade model shares. Main thread only; nothing here allocates.
#pragma once

#include "FLIGHT_MODEL.H"

// ---- Steps of the sub-step, in the order plane_forces calls them --------------------------
// Ground-effect factors of parts 0-27 (every other part keeps 1); before the totals are cleared.
void ground_effect_factors();
// The blown-flap engagement ratio from the flap ratio; the lift fans' power sum back to 0.
void blown_flap_engagement();
// Every element of the wing-type parts 8-43: local flow (predicted angle of attack and
// sideslip in degrees, predicted body rates in radians per second), prop wash and swirl,
// blown flaps, control surfaces, element forces into the aero totals, downwash sources.
void wing_element_forces(float alpha_use, float beta_use, float P_use, float Q_use, float R_use);
// The downwash of parts 8-27 for the next sub-step (from this sub-step's sources), then the
// dynamic-pressure centroid of every part.
void downwash_and_centroids();
// Bodies 44-66 and the extended gear legs 67-72 into the aero totals; with a dump requested
// the running aero totals after the legs.
void body_and_gear_drag();
// Fuselage speed brakes, then the braking parachute (set.parachute_on).
void speed_brakes_and_parachute();

// ---- Element aerodynamics (also the blades' of parts 0-7) ----------------------------------
// Lift and drag (newtons) and pitching moment (newton-metres) of element `element` of part
// `part` at disc position `position` (0 for wings) from its local flow in flt[0]; dcl, dcd, dcm
// are the control surfaces' coefficient increments. Returns the element's lift coefficient.
float elem_forces(float dcl, float dcd, float dcm, float *lift, float *drag, float *moment, int part, int element,
                  int position);
// Subsonic coefficients from the part's airfoil tables, with every correction.
void elem_coefficients(float thickness, float mach_div, float mach, float dcl, float dcd, float dcm, float *cl,
                       float *cd, float *cm, int part, int element, int position);
// Supersonic coefficients from thin-airfoil panels.
void elem_coefficients_supersonic(float thickness, float mach, float dcl, float dcd, float dcm, float *cl, float *cd,
                                  float *cm, int part, int element, int position);
// One of the part's four tables (rt 0 root / 1 tip, re 0 low / 1 high Reynolds number) at
// angle of attack alpha (degrees); sets flt[0].stalled[part].
void elem_table_coefs(float alpha, float *cl, float *cd, float *cm, int part, int rt, int re, int element,
                      int position);
// Which of each part's four airfoil tables repeat another (by file name), for plane p: found
// once per load so that no lookup compares names. load_plane calls it after reading the file.
void elem_table_sharing(int p);

// ---- Control surfaces ----------------------------------------------------------------------
// Surface kinds: 0 aileron 1, 1 aileron 2, 2 spoiler, 3 drag rudder, 4 elevator, 5 rudder,
// 6 flaps, 7 speed brake on the wing (the families of control_crat).
// Adds the increments of one surface deflected defl degrees on one element to the four sums;
// `square` takes the square of the part's lift-slope factor. `name` only labels the call.
void control_surface_coefs(int part, int element, int kind, float defl, float *d_alpha, float *d_cl, float *d_cd,
                           float *d_cm, const char *name, int square);
// Flap effectiveness of a deflection in degrees: 0 up to 0, 0.7 at 20, 0.8 at 45, 1 from 90.
float flap_effect_factor(float defl);

// ---- Bodies ----------------------------------------------------------------------------------
// Subsonic forces (newtons) of a body of frontal, side and top areas s_front, s_side, s_top
// (square metres) and base drag coefficient cd0 in a flow of speed V (m/s) at angle of attack
// alpha, sideslip beta and total angle theta (radians). Report lines while a dump is requested.
void body_drag(float s_front, float s_side, float s_top, float cd0, float V, float alpha, float *lift, float beta,
               float *side, float theta, float *drag);
