// TEMPORARY: what the drawing library needs of the platform records before
// they land (mnw, ren, the scratch image, the folder paths, the start-up
// screen). Everything here is defined in STANDINS.cpp; the whole file goes
// when the platform layer provides these names.
#pragma once

#include <cstdio>

struct menu_struct {
    int top_win;
    float win_x, win_y, win_dx, win_dy;
    int x_res_now, y_res_now, col_res_now, tex_res;
    float xy_scale, xoff, yoff;
    float lookup_rat_use;
    char text[1000][500];
};
extern menu_struct mnw;

struct render_struct {
    int num_tex_units;
    float max_iso;
    int vram[4942];
    float view_lo_xyz[3], view_hi_xyz[3], view_xyz[3];
    float final_the, final_psi;
    float sin_final_the, cos_final_the, sin_final_psi, cos_final_psi, sin_basic_phi, cos_basic_phi;
};
extern render_struct ren;

extern unsigned char *scratch_array;
extern char app_path[500];
extern char bmp_path[500];
extern int tex_clamp_avail;
void VEZEZU_showinit(const char *msg);
