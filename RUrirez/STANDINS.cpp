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
