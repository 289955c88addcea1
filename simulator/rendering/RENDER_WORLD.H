// The simulator's 3-D scene, clouds and screen overlays.
#pragma once

void draw_scene_3d();
void clouds_update();
void draw_screen_overlays();

// The weapon slot the external views follow, -1 none.
extern int followed_weapon;
