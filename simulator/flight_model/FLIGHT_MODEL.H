// The flight model: the state of each plane slot, its forces and attitude, the air it flies
// in and the loading of an aircraft into a slot. The one header other folders include.
#pragma once

#include "HL_TYPES.H"
#include "LOAD_PLANE.H"

// ---------------------------------------------------------------------------
// Calls the flight model makes upward (sound, plug-ins): the shell fills the table at
// start-up; a null entry does nothing.
struct flight_model_services {
    // Loads sound file `name` into channel `channel` (0..58).
    void (*load_sound)(int channel, const char *name);
    // Tells the plug-ins that plane slot p was (re)loaded.
    void (*plugin_update_plane)(int p);
};
extern flight_model_services fm_services;

// ---------------------------------------------------------------------------
// Air of Earth and Mars.

// Today's sea-level density over the planet's standard one (1 for an unknown planet).
float sea_level_density_ratio();
// Standard density, kg/m3, at alt_m metres above sea level on planet 0 (Earth) or 1 (Mars).
float density_at_altitude(int planet, float alt_m);
// Temperature, degrees Celsius, at alt_m on mnw.planet, shifted by today's sea-level value.
float temperature_at_altitude(float alt_m);
// The five wind values at alt_m from the three wind layers of atm.
void wind_at_altitude(float alt_m, float *spd_kts, float *dir_deg, float *shear_spd_kts, float *shear_dir_deg,
                      float *turb);
// Moves the three wind layers towards fresh random values by blend (1 replaces them).
void randomize_wind_layers(float blend);
// a + (b - a) x a repeatable random ratio picked by seed (any seed, negative ones too).
float flt_seedrand(float a, float b, int seed);

// ---------------------------------------------------------------------------
// Axes and forces. Body axes: x right wing, y up, z aft. World: x east, y up, z south.
// Axial forces are positive aft, side forces to the right, normal forces up; M is nose-up,
// N nose-right, L right-wing-down. Each accumulator adds one force at a body point
// (metres from the centre of gravity) to plane n's totals.
void add_faxil_gear(int n, float f, float x, float y);
void add_fside_gear(int n, float f, float y, float z);
void add_fnrml_gear(int n, float f, float x, float z);
void add_faxil_prop(int n, float f, float x, float y);
void add_fside_prop(int n, float f, float y, float z);
void add_fnrml_prop(int n, float f, float x, float z);
// The moment pairs of one force, into caller-given totals.
void moments_of_faxil(float f, float x, float y, float *m, float *n);
void moments_of_fside(float f, float y, float z, float *l, float *n);
void moments_of_fnrml(float f, float x, float z, float *l, float *m);
// A force in flight-path axes (axial, side, normal) at a body point of the user's plane;
// with part and element >= 0 it is also kept for the force-vector display.
void add_force_at_point(float fa, float fs, float fn, float x, float y, float z, int part, int element);
// The same with the angles' sines and cosines given and six caller-given totals.
void add_force_with_moments(float s_alpha, float c_alpha, float s_beta, float c_beta, float fa, float x, float fs,
                            float y, float fn, float z, float *ta, float *tl, float *ts, float *tm, float *tn,
                            float *tnn);
// Body to world axes with plane n's stored sines and cosines, and the exact inverse.
void acf_to_wrl(float x, float y, float z, float *X, float *Y, float *Z, int n);
void wrl_to_acf(float X, float Y, float Z, float *x, float *y, float *z, int n);
// Body to world axes of ship `boat` (env.boat_psi/the/phi).
void boat_to_wrl(float x, float y, float z, float *X, float *Y, float *Z, int boat);
// A vector in the frame of engine `engine` of plane n into body axes: side cant, then vertical cant.
void rotate_by_cant(float x, float y, float z, float *ox, float *oy, float *oz, int n, int engine);
// The unit attitude quaternion (scalar first) of pitch, heading and bank in degrees.
void euler_to_quat(float the, float psi, float phi, float *q);
// Advances quat by body rates p, q, r (rad/s) over mnw.prd and derives the three angles.
void integrate_quat(float p, float q, float r, float *the, float *psi, float *phi, float *quat);
