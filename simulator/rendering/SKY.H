// The sky step's own pieces that its tests reach: the sky-state pairs and the red-out level.
#pragma once

// The two sky-state columns of the colour tables between which the sun elevation e
// (degrees) lies, and the weight of the first: on Earth the clear states 0-3 (the overcast
// ones 4-7 with overcast set), on Mars 8 and 9.
void sky_state_pair(float e, int planet, int overcast, int *c1, int *c2, float *w);
// The weight of the dusk state (column 2) at sun elevation e on Earth: 0 from 4 degrees up,
// 1 at -1, 0 again from -6 down.
float sky_dusk_weight(float e);
// The light's slant for the turns the sky step gives it (latitude, hour angle, declination,
// degrees): the metres a ray toward the light moves along -x and along z per metre it climbs,
// which the ground's cloud shadows are projected by (ren.tan_azi, ren.tan_dec); 1000 for
// both with the light at or under the horizon.
void light_slant(float lat, float azi, float dec, float *along_x, float *along_z);
// The red-out level kept from frame to frame (0..1), which sky_frame_update moves.
extern float redout_level;
