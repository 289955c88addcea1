// The stall speed the headless tool's --speed counts in: the model's own, at the loading flown.
#pragma once

struct headless_run;

// The slowest calibrated speed (m/s) at which the model trims a steady wings-level flight of
// the loaded aircraft at the run's height, heading, engines (settled 20 s at the speed, as the
// flight settles them, each trial giving back the fuel it burns), levers set at time 0 and day:
// its stall, or where its elevator's trim runs out first. Found by halving to 0.5 % between a
// speed that trims and one that does not; 0 when none up to 5 estimated stall speeds trims,
// or for a rotorcraft (its trim is flown, and it hovers).
float slowest_steady_msc(const headless_run &run);

// A start in the air with the collective where the simulator's flight set-up leaves it,
// midway, unless the run sets it at time 0: the harness's start leaves a rotor at its
// flattest pitch, where the helicopter sinks with its rotor over its speed and finds no
// steady flight. Nothing for an aircraft without a collective or a start on the ground.
void air_start_collective(headless_run *run);
