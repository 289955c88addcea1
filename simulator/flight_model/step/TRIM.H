// The trims' tools that the headless flight and a start on a final approach share: slot 0's
// attitude and path set at once, the forces of a steady flight looked at without time
// passing, the steady flight solved on them, and a rotorcraft's trim, which is flown. Private
// to the flight model; slot 0, main thread.
#pragma once

#include "FLIGHT_MODEL.H"

// Slot 0 at attitude (the, psi, phi), degrees, with its quaternion and sines.
void trim_attitude(float the, float psi, float phi);
// The true airspeed of a calibrated one (m/s) in the local air; in air without pressure the
// speed itself.
float trim_true_speed(float cas_msc);
// The accelerations of slot 0 flying wings level at true airspeed v along psi, at an angle of
// attack alpha on a path gamma (degrees) with the elevator trim at `trim`: along and across
// the path (m/s2, the weight in them) and in pitch (deg/s2), built without time passing. Slot
// 0 is left in that flight.
void trim_residual(float alpha, float gamma, float trim, float v, float psi, float r[3]);
// The steady wings-level flight at the calibrated speed with the engines as they turn and the
// levers as they stand (headless_trim_result's, its codes), its speed changing along its path at
// `along` (m/s2); its path angle in *gamma_deg.
int trim_steady(float ias_msc, float along, float *gamma_deg);
// A rotorcraft's flown trim at the calibrated speed, the collective holding the vertical speed
// *sink (m/s) when given; each frame flown by `frame`.
int trim_flown(float ias_msc, const float *sink, void (*frame)(float));
// A frame of the flight model, its engines and hydraulics alone: no clocks, logbook, weather,
// failures or crash.
void trim_quiet_frame(float prd);
// The stick and pedals centred, nothing held for the next frame.
void trim_centre_stick();
// The ground under slot 0 and its height above it and above sea level, from its position.
void trim_terrain_pass();
