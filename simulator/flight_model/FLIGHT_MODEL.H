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
