// Contact of the user plane with the ground, a ship's deck and the water within one force
// build-up sub-step: one point against the ground, one body strip against the water, and the
// memories they keep between sub-steps. Private to the flight model; slot 0, main thread.
#pragma once

#include "FLIGHT_MODEL.H"

// ---- One point against the ground or a deck (CONTACT) ------------------------------------
// Contact of the point (px, py, pz) (body axes, metres from the centre of gravity; for a
// wheel the bottom of the undeflected tyre) of plane p, which is at (x, y, z) moving at
// (vx, vy, vz) in the world, with an extra body-axis velocity (pvx, pvy, pvz): a spring and
// damper normal force, side and rolling friction, all into the gear totals. Writes the leg
// deflection and the tyre speed through the pointers; a steering angle above 90 marks a
// castering wheel, whose angle is written back. flat is the severity of a failed tyre of
// the given radius. A braked wheel adds to its rolling friction the force of its brake's torque
// at the tyre, as far as the tyre's grip holds it: `brake_force` (N) holds the wheel at rest,
// its tyre standing still gripping with `mu_held` (its static friction; never less than
// `mu_brake`), and a turning wheel's brake gives four fifths of it as far as the braking grip
// `mu_brake` of a rolling or sliding tyre holds it.
// Returns 1 when the point touches (forces added), 0 when it does not.
int handlecontactpoint(int p, int part, float x, float vx, float px, float pvx, float y, float vy, float py,
                       float pvy, float *deflection, float z, float vz, float pz, float pvz, float spring,
                       float damper, float mu_side, float mu_roll, float *steer, float flat, float radius,
                       float *tyre_speed, float mu_brake = 0.0f, float brake_force = 0.0f, float mu_held = 0.0f);
// The normal force (N) the same point takes in this sub-step, 0 when it does not touch, without
// touching the point's memories: what a wheel carries before its friction is worked out.
float contact_point_load(int p, int part, float x, float vx, float px, float y, float vy, float py, float z, float vz,
                         float pz, float spring, float damper, float flat, float radius, float tyre_speed);
// The per-point memories (tyre angle of a failed tyre, the contact patch's offset from the
// spot it grips) of every part: they live for the run; a point that leaves the surface lets
// go of its offset, and a new flight starts them afresh. The offset across (along 0) or
// along (1) the wheel, metres.
void contact_points_reset();
float contact_patch_offset(int part, int along);
float contact_tire_angle(int part);

// ---- One body strip against the water (WATER) ----------------------------------------------
// Water force on the strip of body `part` between sections `section` and section + 1 at ring
// point `point` (whose neighbours must exist), the strip's middle at body point (px, py, pz):
// buoyancy, damping, planing lift, drag and side force into the gear totals of plane 0.
// Returns 1 when the point is in the water, 0 when above it.
int body_water_contact(int part, int section, int point, float px, float py, float pz);

// ---- The contact step's memories (GROUND) ---------------------------------------------------
// The time of the last splash and the catapult's last hook offset: tests start them afresh.
void ground_contact_reset();
// 1 when the region's land-use cell (i, j) has water at one of its four corners.
int region_cell_wet(int i, int j);
