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
void MOV_startrecord() { mnw.movie_in_prog = 1; }
void MOV_stoprecord() { mnw.movie_in_prog = 0; }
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

// ---- Objects: finds or adds the model of this name and type and places an instance
// at (x, 0, z) turned by psi; no geometry is built.
int build_obs(float x, float z, float psi, float height, char *name, int type, int reuse_last, int model_only)
{
    (void)height;
    int m = 0;
    while (m < static_cast<int>(vec_MOD.size()) &&
           !(vec_MOD[m].type == type && std::strncmp(vec_MOD[m].path, name ? name : "", sizeof vec_MOD[m].path) == 0))
        m++;
    if (m == static_cast<int>(vec_MOD.size())) {
        vec_MOD.push_back(zero_mod);
        copy_field(vec_MOD.back().path, name ? name : "");
        vec_MOD.back().type = type;
        vec_MOD.back().tex1 = vec_MOD.back().tex2 = 455;
    }
    if (model_only) return m;
    if (!reuse_last || vec_INS.empty()) vec_INS.push_back(zero_ins);
    vec_ins_struct &ins = vec_INS.back();
    ins.mod = m;
    ins.xyzpsi[0] = x;
    ins.xyzpsi[1] = 0.0f;
    ins.xyzpsi[2] = z;
    ins.xyzpsi[3] = psi;
    return m;
}
