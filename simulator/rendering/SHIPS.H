// The sea's boats for the tests: the generated models, the wake rings and the deck rules.
#pragma once

#include <vector>

// A quad of a sea model in the boat's frame (x starboard, y up from the water line, z aft),
// with the atlas cell across s it takes (t runs 0.5..1).
struct sea_quad {
    float v[4][3];
    float s0, s1;
};
// An unlit line segment (masts, yards, trusses, lattice towers) and its colour.
struct sea_line {
    float a[3], b[3];
    float rgb[3];
};
// A light of a model: place, colour, size and kind.
struct sea_light {
    float at[3];
    float rgb[3];
    float size;
    int kind;
    float pulse_arg;  // >= 0: red blinking with pulse(pulse_arg) instead of the colour
};
struct sea_mesh {
    std::vector<sea_quad> hull;    // lit, the structure atlas
    std::vector<sea_quad> deck;    // the flight deck (carrier) or helicopter deck
    std::vector<sea_quad> plates;  // plain pavement plates (rig)
    std::vector<sea_line> lines;
    std::vector<sea_light> lights;  // only after dark
    float deck_y;                  // where aircraft stand
    float pad[4];                  // the helicopter deck square x1, x2, z1, z2 (rigs and frigate)
};
extern sea_mesh carrier_mesh, frigate_mesh, rig_mesh, platform_mesh;
// 0..62 the carrier's deck lights, 63..69 the landing aid's datum row, 66 the ball's centre.
extern float carrier_lights[70][3];

// The side test of a clockwise region's edge (margin 0) after turning the edge's end points
// by the boat's heading (sin_a, cos_a); the point stays as given.
bool inside_rot_reg(float x1, float z1, float x2, float z2, float px, float pz, float sin_a, float cos_a);
// 1 when the offset (px, pz) from the boat lies inside the polygon of n (x, z) pairs turned by
// the heading.
bool inside_rot_poly(const float (*poly)[2], int n, float px, float pz, float sin_a, float cos_a);

// The landing aid: the ball's offset (m) for a glide angle (deg), limited to -4..4; red below -2.
float landing_ball_offset(float glide_deg);

// The wake rings: slot 0 carrier, 1 frigate, 2 the user aircraft on water.
struct wake_point {
    float x, z, vx, vz, half_z, half_x, age;
};
enum { WAKE_SEGS = 30 };
extern wake_point wake_seg[6][WAKE_SEGS][3];
extern int wake_alive[6][WAKE_SEGS];
extern int wake_newest[6];
extern float wake_last_x[6], wake_last_z[6];
// Lays and ages the wake of one slot once a frame: source position, speed (m/s, not a number
// counts as 1) and heading (deg).
void wake_update(int slot, float x, float z, float speed, float heading_deg);
// Empties every wake ring.
void wakes_clear();
