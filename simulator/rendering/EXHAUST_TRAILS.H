// The exhaust-trail rings of the user aircraft's engines, for the tests and the shift.
#pragma once

enum { TRAIL_RING = 1000 };
struct trail_elem {
    unsigned char live;
    float age, life;    // seconds
    float pos[3], vel[3];  // local metres, own velocity m/s (without the wind)
    float grow, size;   // half-size of the square and its growth, m, m/s
    float swirl, roll;  // roll rate (rad/s) and angle about the trail
    float sin_hdg, cos_hdg, sin_pit, cos_pit;  // the trail's direction at this element
    float corner[4][3];  // the square's corners, local metres
};
extern trail_elem trail_ring[8][TRAIL_RING];
extern int trail_next[8];  // where each engine's next element goes

// The wind the trails drift in: the air's, or 4 m/s downwind of the set wind when calmer.
void trail_wind(float *w);
// An element's opacity (before its 0.25): fading in over 4 % of its life, out linearly after.
float trail_alpha(float age, float life);
// Moves every live element by move (a one-degree shift of the region).
void shift_exhaust_trails(void (*move)(float *x, float *y, float *z));
