// The rotor mechanics and gyroscopic moments of one thrust point of the user plane, as the
// blade elements hand them over within one sub-step. Private to the flight model: the blade
// model (BLADES.cpp) runs them; tests reach them on their own.
#pragma once

#include "FLIGHT_MODEL.H"

// Sums of one disc's blade forces within a sub-step.
struct blade_sums {
    float m_p = 0.0f, m_y = 0.0f;  // pitch and yaw moments about the hub, propeller axes
    float H[3] = {0, 0, 0};        // L, M, N about the centre of gravity of the forces at the hub
    float B[3] = {0, 0, 0};        // the same with the forces at the blade elements
    float A[3] = {0, 0, 1};        // the propeller's aft axis in body axes
};

// 1 for the rotors with cyclic and disc dynamics (gyroplane and helicopter rotors).
inline int is_rotor(int p)
{
    const int t = pln[0].prop_type[p];
    return t == 3 || t == 7;
}

// Blade radius of thrust point p out to fractional element f (sum of element lengths times
// the cosines of their sweeps, element by element); with sine the blade's sweep-back offset.
float blade_radius(int p, float f, bool sine = false);

// Cyclic commands and the delta-3-coupled blade pitch changes of rotor p (before the elements).
void rotor_cyclic(int p);
// The cyclic pitch change (degrees) of rotor p at clock position n (0 = 12 o'clock ... 3 = 9).
float rotor_cyclic_pitch(int p, int n);
// Disc rates, tilt, stops, hub moments and flapping hinge of rotor p into L, M, N.
void rotor_disc(int p, blade_sums s);
// Blade moments with the gyroscopic terms of an ordinary propeller p into L, M, N.
void prop_gyro_moments(int p, const blade_sums &s);
// Coning of rotor p towards its balance of thrust and blade mass.
void rotor_coning(int p);

// How much the drag torque of thrust point p's blades grows with a degree more blade pitch
// (N m per degree), at the flow their elements met in the last sub-step: the brake a pitch
// governor's change puts on the propeller before its speed has moved. Leaves the flow as it was.
float blade_drag_torque_per_degree(int p);

// The blade model's own laws, for the tests.
// Dirty-air factor of the total flow speed at the hub, knots: 1.5 in the hover to 1.0 from 55.
float dirty_air_factor(float speed_kts);
// Settling-with-power factor 0..1 of a descent speed into the disc against the ring wash.
float settling_factor(float descent, float wash);
// Entry of the random table swinging position n's axial flow at elapsed time t.
int blade_swing_index(float elapsed_time, int n);
// Prandtl's tip-loss factor 0..1 of a disc of `blades` blades at radius share r (of the tip's)
// where the flow meets the blade at an inflow angle whose sine is sin_phi:
// 2/pi acos(exp(-blades (1 - r) / (2 r sin_phi))).
float tip_loss(float blades, float r, float sin_phi);
// The same averaged over the ring from radius share r0 to r1 by area, with the axial flow
// v_axial through it and the blade's tip speed: the share of the ring's area that carries
// momentum.
float ring_tip_loss(float blades, float r0, float r1, float v_axial, float tip_speed);
