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

// ---- HL_BTN: frames are not drawn; buttons are never pressed, radio buttons never chosen.
STANDIN void BTN_frame1(int, float, float, float, int) {}
STANDIN void BTN_frame2(int, float, float, float, float, const char *) {}
STANDIN void BTN_fillwin(int, int) {}
STANDIN void BTN_zap_boxes(int) {}
STANDIN int BTN_action(float, float, int, int, const char *) { return 0; }
STANDIN int BTN_is_int(float, float, int *, int, const char *) { return 0; }

// ---- HL_GRAPH: the palette is kept, the background is a cleared screen, nothing else is drawn.
float col_rgb[114][3] __attribute__((weak));
int to_array __attribute__((weak));
float r_manual_lighting __attribute__((weak)) = 1.0f;
float g_manual_lighting __attribute__((weak)) = 1.0f;
float b_manual_lighting __attribute__((weak)) = 1.0f;
STANDIN void OGL_assigncolor(int, float, float, float) {}
STANDIN void OGL_viewport(int, float, float, float, float, float, float, float, float, float, float, float, float) {}
STANDIN void OGL_plot_background()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
STANDIN void OGL_sbuf() { PLAT_swap_buffers(active_dc); }
STANDIN void OGL_line(int, float, float, float, float, float) {}
STANDIN void OGL_fillrect(int, float, float, float, float, float) {}
STANDIN void OGL_2dquad(int, int, float, float, float, float, float, float, float, float, float, float, float, float,
                        float, float, float, float, float, int, int)
{
}
STANDIN void OGL_string(int, float, float, const char *, float, int) {}
STANDIN float str_dx(const char *text) { return text ? 7.0f * (float)std::strlen(text) : 0.0f; }

// ---- HL_BITMAP: no image is read.
STANDIN void OGL_load_tex(const char *, int, int, int, int, int, unsigned char *) {}
STANDIN int OGL_texbmp(int, int, int, const char *, int *width, int *height)
{
    if (width) *width = 0;
    if (height) *height = 0;
    return 0;
}

// ---- HL_MOVIE: no recorder.
STANDIN void MOV_init() { mnw.has_QT_movie = 0; }
STANDIN void MOV_addframe() {}
STANDIN void MOV_stoprecord() {}
STANDIN void MOV_close() {}

// ---- Scenery formats: every texture from the world-wide folder.
STANDIN void get_tex_paths(int texture, char *base, char *variant_1, char *variant_2, char *variant_3,
                           char *variant_4, float, float)
{
    const char *name = ren.tex_path[texture];
    if (std::strncmp(name, "terrain:", 8) == 0) name += 8;
    std::snprintf(base, 500, "terrain:-90+90 -180+180:%s", name);
    char *variants[4] = {variant_1, variant_2, variant_3, variant_4};
    for (int k = 0; k < 4; ++k) std::snprintf(variants[k], 500, "%s_C%d.bmp", base, k + 1);
}

// ---- Airfoil file and aircraft checks: airfoils stay as read, nothing is checked.
STANDIN void load_foil_for_part(char *, int, int, int, int) {}
STANDIN void ACF_autoset(int) {}
STANDIN void ACF_check(int, int) {}
