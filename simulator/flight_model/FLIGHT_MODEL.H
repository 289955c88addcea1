// The flight model: the services the shell and the subsystems above it may call. It
// builds on the scenery; what it needs of a higher subsystem (a sound, a smoke puff, a
// network send) it asks through fm_services.
#pragma once

// ---- Aircraft loading (LOAD_PLANE) ------------------------------------------------------
// Putting an aircraft into a plane slot, until the flight model's own build-up arrives:
// loads the aircraft file named by pln[p].path into slot p: 1 when that file was read,
// 0 when the default aircraft was loaded in its place (fatal when that is missing too).
int load_plane(int p);

// The simulator's part of the language set-up: the default aircraft and airport, and
// with reload the default aircraft in slot 0.
void sim_setupforlang(int reload);

// ---- What the flight model asks of the subsystems above it -------------------------------
// The shell fills the table at start-up; a null entry does nothing; a test installs its
// own recorders here.
struct flight_model_services {
    // pilot_io: start sound channel 0-108 once (loop 0) or looping (loop 1).
    void (*play_sound)(int channel, int loop, float pitch, float volume);
    // rendering: one smoke puff into the puff list.
    void (*add_puff)(float x, float y, float z, float vx, float vy, float vz, float miny, float size, float dsize,
                     float agemax, int color, float alpha, int isrev);
    // links: one datagram to peer slot 0-19.
    void (*UDP_send)(const char *label, int index, const void *data, int len, int slot);
};
extern flight_model_services fm_services;
