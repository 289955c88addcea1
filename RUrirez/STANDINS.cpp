// Temporary stand-ins for library functions whose real code has not landed yet, one block
// per module. They are ordinary definitions, never weak: whoever lands the real module
// deletes its block here and in STANDINS.H in the same commit, and a block deleted
// without its real code fails the link on the missing function.
#include "STANDINS.H"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "HL_TYPES.H"
#include "IO_ACF.H"
#include "PLAT.H"


// ---- HL_MOVIE: no recorder.
void MOV_init() { mnw.has_QT_movie = 0; }
void MOV_addframe() {}
void MOV_stoprecord() {}
void MOV_close() {}

// ---- Scenery formats: every texture from its world-wide folder, the one its name
// already points at ("terrain:<name> -90+90 -180+180:<file>0_000"); no regional variants.
void get_tex_paths(int texture, char *base, char *variant_1, char *variant_2, char *variant_3, char *variant_4,
                   float, float)
{
    char *variants[4] = {variant_1, variant_2, variant_3, variant_4};
    const char *name = texture >= 0 && texture < LAND_TEXES ? ren.tex_path[texture] : "";
    std::snprintf(base, 500, "%.490s.bmp", name);
    for (int k = 0; k < 4; ++k) std::snprintf(variants[k], 500, "%.490s_C%d.bmp", name, k + 1);
}
