// Temporary stand-ins for functions whose real code has not landed yet.
// Whoever lands a real one deletes its stand-in here. Each is weak, so a real definition
// elsewhere in the library wins at link time while both exist.
#include "STANDINS.H"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "HL_TYPES.H"
#include "IO_ACF.H"
#include "PLAT.H"

#define STANDIN __attribute__((weak))

// ---- HL_WINDOWS: opens the logical window (sizes and placement only, nothing drawn).
STANDIN void VEZEZU_startwind(int win, const char *)
{
    mnw.win_dx = (float)mnw.x_res_now;
    mnw.win_dy = (float)mnw.y_res_now;
    mnw.wind_name[0] = 0;
    if (win == 996) mnw.win_dx = 400, mnw.win_dy = 220;
    if (win == 997) mnw.win_dx = 300, mnw.win_dy = 126;
    if (win == 998 || win == 999) mnw.win_dx = 341, mnw.win_dy = 484;
    mnw.entry_field = -1;
    mnw.menu_up = -1;
    mnw.top_win = win;
    const float x = (1024.0f - mnw.win_dx) / 2.0f, y = (768.0f - mnw.win_dy) / 2.0f;
    mnw.win_x = x > 0.0f ? (float)(int)(x + 0.5f) : 0.0f;
    mnw.win_y = y > 0.0f ? (float)(int)(y + 0.5f) : 0.0f;
    mnw.now_dragging = mnw.mouse_clicked = mnw.mouse_is_joy = 0;
}

// The start-up screen is not drawn.
STANDIN void VEZEZU_showinit(const char *) {}

// ---- HL_MENUS: no menus or texts yet; keys and clicks go nowhere.
STANDIN void VEZEZU_setupforlang(int) {}
STANDIN void VEZEZU_handleclick(int) {}
STANDIN void VEZEZU_handlekey(unsigned) {}
char g_cs_input[500] __attribute__((weak));

// ---- HL_MOVIE: no recorder.
STANDIN void MOV_init() { mnw.has_QT_movie = 0; }
STANDIN void MOV_addframe() {}
STANDIN void MOV_stoprecord() {}
STANDIN void MOV_close() {}

// ---- Scenery formats: every texture from its world-wide folder, the one its name
// already points at ("terrain:<name> -90+90 -180+180:<file>0_000"); no regional variants.
STANDIN void get_tex_paths(int texture, char *base, char *variant_1, char *variant_2, char *variant_3,
                           char *variant_4, float, float)
{
    char *variants[4] = {variant_1, variant_2, variant_3, variant_4};
    const char *name = texture >= 0 && texture < LAND_TEXES ? ren.tex_path[texture] : "";
    std::snprintf(base, 500, "%.490s.bmp", name);
    for (int k = 0; k < 4; ++k) std::snprintf(variants[k], 500, "%.490s_C%d.bmp", name, k + 1);
}
