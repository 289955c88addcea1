// The map windows' rules that need no drawing: the click inside the map, zoom and pan, the
// placement message, the instructor's runway starts, the approach profile and the globe.
#pragma once

#include "HL_TYPES.H"

// Units between the map's right edge and the window's: the column of the placement inputs,
// wide enough for the altitude's label, six digits and unit.
constexpr float MAP_RIGHT_COLUMN = 169.0f;
// The map's frame right edge in the window, 5 units past the map.
inline float map_frame_right(float win_dx) { return win_dx - MAP_RIGHT_COLUMN + 5.0f; }
// A placement input right of the map (row 0 heading, 1 altitude, 2 speed): the language text
// of its labels, its digits and the field's place in a window win_dx x win_dy.
struct placement_field {
    int text, digits;
    float x, y;
};
placement_field placement_field_at(int row, float win_dx, float win_dy);

// 1 when the window point lies in the map rectangle, its border included.
int map_click_inside(float mx, float my);
// Zoom in or out by 1.5 about the map's centre (nothing beyond 1 .. 10,000).
void map_zoom_in();
void map_zoom_out();
// The local point under window point (mx, my) (inverting map_coord_x and map_coord_y).
void map_click_point(float mx, float my, float *x, float *z);
// The plane slot a map click places: map_place_plane within the slots in use.
int map_place_slot();
// Fastest speed the placement accepts at an altitude (metres above sea level), knots.
float map_speed_limit_kts(float h_msl);
// The "map placement  " text of the position start in set: 43 characters and a zero.
int map_placement_text(char out[44]);
// The 16 bytes of a "TRAI" runway start.
void trai_payload(int kind, int apt, int rwy, int end, char out[16]);
// The runway of airport apt whose landing direction lies nearest heading psi and that
// direction (*h, degrees); -1 when the airport has no runway.
int approach_runway(int apt, float psi, float *h);
// Which way the profile's approach runs for landing direction h: +1 with the aim point at
// the left and the approach to its right (h within 180 .. 360), else -1.
float profile_side(float h);
// Feet between the profile's height lines at a map scale (window units per metre).
int profile_height_step(float map_scale);
// The approach profile's own scale (window units per metre) for a strip from x1 to x2: the
// last PROFILE_FINAL_NM of a final across it, whatever the map's zoom (at the map's scale a
// whole region's profile was a line to 30,000 ft).
constexpr float PROFILE_FINAL_NM = 12.0f;
float profile_scale(float x1, float x2);
// The map windows' view rules of one call: new-window test, key direction, dials and
// follow; d_map, d_prof directions (-999 none) and zoom factor f of the dials.
void map_view_control(int key, float d_map, float d_prof, float f);
extern int map_follow, map_last_win;
// How the windows close (VEZEZU_startwind; tests put a recorder).
extern void (*map_startwind)(int win, const char *why);
extern char map_ref_id[5];
extern int map_ref_apt;

// The 3-D terrain window's camera: smoothed pitch, heading (radians) and zoom, and rates.
struct map3d_camera {
    float the, psi, dist, the_rate, psi_rate, dist_rate;
};
extern map3d_camera map3d_cam;
// One frame of the camera: a new random view when due, then the damped springs.
void map3d_step();
// The globe's turn and tilt (degrees) and one frame of their easing toward the view.
extern float globe_psi, globe_the;
void globe_ease();
// The mouse's latitude and longitude on the globe.
void globe_mouse(float *lat, float *lon);
// A click on the globe at lat, lon: the airport chosen or a flight over the spot.
void globe_click(float lat, float lon);
