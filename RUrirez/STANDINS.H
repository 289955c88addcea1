// Declarations of library calls whose real code has not landed yet, grouped by the module
// that will own them. Their temporary bodies are in STANDINS.cpp. Whoever lands the real
// module includes its header where this one is included and deletes its block here.
#pragma once

// Windows, alerts and the start-up screen (HL_WINDOWS).
void VEZEZU_startwind(int win, const char *why);

// Menus, language texts and keys (HL_MENUS).
void VEZEZU_setupforlang(int reload);
void VEZEZU_handleclick(int force_close);
void VEZEZU_handlekey(unsigned virtual_key);

// Widget frames (HL_BTN).
void BTN_frame1(int type, float x, float y, float dx, int colour);
void BTN_frame2(int type, float x, float y, float dx, float dy, const char *title);

// GL state, colours, 2-D primitives and text (HL_GRAPH).
extern float r_manual_lighting, g_manual_lighting, b_manual_lighting;
void OGL_assigncolor(int index, float r, float g, float b);
void OGL_viewport(int type, float left, float bottom, float right, float top, float view_x1, float view_y1,
                  float view_x2, float view_y2, float near_clip, float cull_depth, float far_clip, float zoom);
void OGL_plot_background();
void OGL_sbuf();
void OGL_line(int colour, float alpha, float x1, float y1, float x2, float y2);
void OGL_fillrect(int colour, float alpha, float x, float y, float dx, float dy);
void OGL_2dquad(int texture, int colour, float alpha, float x1, float y1, float s1, float t1, float x2, float y2,
                float s2, float t2, float x3, float y3, float s3, float t3, float x4, float y4, float s4, float t4,
                int texture_units, int blend);
void OGL_string(int colour, float x, float y, const char *text, float width, int font);
float str_dx(const char *text);

// Images into texture slots (HL_BITMAP).
int OGL_texbmp(int mode, int id, int filter, const char *path, int *width, int *height);

// Movie recording (HL_MOVIE).
void MOV_init();
void MOV_addframe();
void MOV_stoprecord();
void MOV_close();

// Land-use texture names (scenery formats).
void get_tex_paths(int texture, char *base, char *variant_1, char *variant_2, char *variant_3, char *variant_4,
                   float lat, float lon);

// Name of aircraft part `index` in the language texts (HL_GRAPH).
const char *partname(int index);

// Aircraft geometry build-up (HL_DRPLANE).
void load_plane_geo(int load_textures, int outline_bmp, int surface_lines, int p);
