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

// ---- Planet switch: Earth's or Mars's standard constants; no navigation data is loaded.
void go_to_planet(int planet, int)
{
    if (planet == 0 || planet == 1) mnw.planet = planet;
    const bool mars = mnw.planet == 1;
    con.planet_mu = mars ? 4.2845e13f : 3.986012e14f;
    con.planet_rad = mars ? 3396200.0f : 6378145.0f;
    con.sl_T_cel = mars ? -60.0f : 15.0f;
    con.sl_P_pas = mars ? 920.0f : 101325.0f;
    con.sl_r_met = mars ? 0.01505f : 1.225f;
    con.planet_mu_air = 1.7894e-5f;
    con.planet_rho_water = 1000.0f;
    nav.alt_setting_HG = con.sl_P_pas * con.pasto_hg;
}
