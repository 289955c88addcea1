// Putting an aircraft into a plane slot, until the flight model's own build-up arrives:
// the file is read, the default aircraft stands in for one that cannot be read.
#pragma once

// Loads the aircraft file named by pln[p].path into slot p: 1 when that file was read,
// 0 when the default aircraft was loaded in its place (fatal when that is missing too).
int load_plane(int p);

// The simulator's part of the language set-up: the default aircraft and airport, and
// with reload the default aircraft in slot 0.
void sim_setupforlang(int reload);
