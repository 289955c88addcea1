// The flight model: the state of each plane slot, its forces and attitude, the air it flies
// in and the loading of an aircraft into a slot; the services the shell and the subsystems
// above it may call. It builds on the scenery; what it needs of a higher subsystem (a sound,
// a smoke puff, a network send) it asks through fm_services.
#pragma once

#include "HL_TYPES.H"

// ---- Aircraft loading (LOAD_PLANE) ------------------------------------------------------
// Loads the aircraft file named by pln[p].path into slot p: 1 when that file was read,
// 0 when the default aircraft was loaded in its place (fatal when that is missing too).
int load_plane(int p);

// The simulator's part of the language set-up: the default aircraft and airport, and
// with reload the default aircraft in slot 0.
void sim_setupforlang(int reload);

// ---- What the flight model asks of the subsystems above it -------------------------------
// The shell fills the table at start-up; a null entry does nothing; a test installs its
// own recorders here.
struct flight_model_services {
    // pilot_io: loads sound file `name` into channel `channel` (0..58).
    void (*load_sound)(int channel, const char *name);
    // pilot_io: start sound channel 0-108 once (loop 0) or looping (loop 1).
    void (*play_sound)(int channel, int loop, float pitch, float volume);
    // rendering: one smoke puff into the puff list.
    void (*add_puff)(float x, float y, float z, float vx, float vy, float vz, float miny, float size, float dsize,
                     float agemax, int color, float alpha, int isrev);
    // links: one datagram to peer slot 0-19.
    void (*UDP_send)(const char *label, int index, const void *data, int len, int slot);
    // links: tells the plug-ins that plane slot p was (re)loaded.
    void (*plugin_update_plane)(int p);
};
extern flight_model_services fm_services;

// ---- Air of Earth and Mars ---------------------------------------------------------------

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
