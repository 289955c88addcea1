// The world's shared pictures in their fixed texture slots: the planet's loaded on the first
// call, the others at their first bind (a start loads only what its first frame draws); again
// when the planet or the texture resolution changes.
#include "SCENERY.H"
#include "WORLD_TEXTURES.H"

#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_GRAPH.H"
#include "HL_SCRATCH.H"

int (*world_texbmp)(int mode, int slot, int filter, const char *path, int *w, int *h) = OGL_texbmp;

const char *const planet_pictures[2][2] = {{"earth1.bmp", "earth2.bmp"}, {"mars1.bmp", "mars2.bmp"}};

#define RW(a, c, name, f) {a, "runways:asphalt:" name, f}, {c, "runways:concrete:" name, f}
#define RN(a, name) {a, "runways:asphalt:numbers:" name, -105}, {a + 1, "runways:concrete:numbers:" name, -105}
#define RN2(n) RN(68 + 2 * n, "rway_" #n ".bmp")

// Every runway picture carries a mip chain: a far runway over one level shimmers, and the loader
// samples a runway slot anisotropically only once its chain is there.
const world_tex_row world_tex_table[] = {
    RW(50, 51, "rway_blas.bmp", -105),
    RW(52, 53, "rway_dis1.bmp", -105),
    RW(54, 55, "rway_dis2.bmp", -105),
    RW(56, 57, "rway_dis3.bmp", -105),
    RW(58, 59, "rway_thr1.bmp", -105),
    RW(60, 61, "rway_thr2.bmp", -105),
    RN(62, "rway_L.bmp"),
    RN(64, "rway_C.bmp"),
    RN(66, "rway_R.bmp"),
    RN(68, "rway_space.bmp"),
    RN2(1), RN2(2), RN2(3), RN2(4), RN2(5), RN2(6), RN2(7), RN2(8), RN2(9), RN2(10), RN2(11), RN2(12),
    RN2(13), RN2(14), RN2(15), RN2(16), RN2(17), RN2(18), RN2(19), RN2(20), RN2(21), RN2(22), RN2(23), RN2(24),
    RN2(25), RN2(26), RN2(27), RN2(28), RN2(29), RN2(30), RN2(31), RN2(32), RN2(33), RN2(34), RN2(35), RN2(36),
    RN(142, "rway_semi.bmp"),
    RW(144, 145, "rway_fdmk.bmp", -105),
    RW(146, 147, "rway_tdz1.bmp", -105),
    RW(148, 149, "rway_tdz2.bmp", -105),
    RW(150, 151, "rway_tdz3.bmp", -105),
    RW(152, 153, "rway_turn.bmp", -105),
    RW(154, 155, "rway_pave.bmp", -105),
    RW(156, 157, "rway_Lat_L_Blast.bmp", -105),
    RW(158, 159, "rway_Lat_R_Blast.bmp", -105),
    RW(160, 161, "rway_line.bmp", -105),
    {162, "runways:grass:rway_line.bmp", -108},
    {163, "runways:dirt:rway_line.bmp", -108},
    {164, "runways:grav:rway_line.bmp", -108},
    {165, "runways:lakebed:rway_line.bmp", -108},
    RW(166, 167, "helipad.bmp", -105),
    {168, "runways:grass:helipad.bmp", -106},
    {169, "runways:dirt:helipad.bmp", -106},
    {170, "runways:grass:rway_thr1.bmp", -108},
    {171, "runways:dirt:rway_thr1.bmp", -108},
    {172, "runways:grav:rway_thr1.bmp", -108},
    {173, "runways:lakebed:rway_thr1.bmp", -108},
    {174, "runways:skids.bmp", -107},
    {188, "world:buildings:buildings.bmp", -105},
    {189, "world:buildings:buildings_LIT.bmp", -105},
    {190, "world:buildings:deck.bmp", -104},
    {191, "world:buildings:surfaces.bmp", -104},
    {192, "world:roads:cars.bmp", -104},
    {193, "world:person.bmp", -104},
    {194, "world:HITS1.bmp", -105},
    {195, "world:HITS2.bmp", -105},
    {196, "world:chute.bmp", -105},
    {197, "world:clouds:cld_cirrus1.bmp", -107},  // one of the four, drawn at random
    {198, "world:clouds:cld_cumulus.bmp", -107},
    {199, "world:fire:fire.bmp", -107},
    {200, "world:fire:flame_burner_fast.bmp", -107},
    {201, "world:fire:flame_burner_slow.bmp", -107},
    {202, "world:fire:flame_rocket_liq.bmp", -107},
    {203, "world:fire:flame_rocket_sol.bmp", -107},
    {305, "world:overlays:windamage.bmp", -109},
    {204, "world:overlays:bsnow.bmp", -109},
    {205, "world:overlays:fence.bmp", -109},
    {206, "world:overlays:lights.bmp", -107},
    {207, "world:overlays:prop_disc.bmp", -107},
    {208, "world:overlays:smoke.bmp", -107},
    {210, "world:overlays:wake.bmp", -107},
    {212, "world:overlays:landing light.bmp", -104},  // no mipmaps: far off, its black edge
    {213, "world:overlays:ice.bmp", -107},
    {214, "world:overlays:scratches.bmp", -107},
    {215, "world:moon:moon01.bmp", -107}, {216, "world:moon:moon02.bmp", -107}, {217, "world:moon:moon03.bmp", -107},
    {218, "world:moon:moon04.bmp", -107}, {219, "world:moon:moon05.bmp", -107}, {220, "world:moon:moon06.bmp", -107},
    {221, "world:moon:moon07.bmp", -107}, {222, "world:moon:moon08.bmp", -107}, {223, "world:moon:moon09.bmp", -107},
    {224, "world:moon:moon10.bmp", -107}, {225, "world:moon:moon11.bmp", -107}, {226, "world:moon:moon12.bmp", -107},
    {227, "world:moon:moon13.bmp", -107}, {228, "world:moon:moon14.bmp", -107}, {229, "world:moon:moon15.bmp", -107},
    {230, "world:moon:moon16.bmp", -107}, {231, "world:moon:moon17.bmp", -107}, {232, "world:moon:moon18.bmp", -107},
    {233, "world:moon:moon19.bmp", -107}, {234, "world:moon:moon20.bmp", -107}, {235, "world:moon:moon21.bmp", -107},
    {236, "world:moon:moon22.bmp", -107}, {237, "world:moon:moon23.bmp", -107},
    {254, "world:movie.bmp", -105},
    {255, "world:roads:highway.bmp", -108},
    {256, "world:roads:highway_bridge.bmp", -108},
    {257, "world:roads:trail.bmp", -108},
    {258, "world:roads:trail_bridge.bmp", -108},
    {259, "world:roads:railroad.bmp", -108},
    {260, "world:roads:railroad_bridge.bmp", -108},
    {261, "runways:taxiline.bmp", -104},
    {262, "world:roads:riverbank.bmp", -107},
};
const int world_tex_table_size = sizeof world_tex_table / sizeof world_tex_table[0];

const world_tex_row world_tree_table[] = {
    {267, "world:trees:tree_side.bmp", -108},  {268, "world:trees:Tree1_0_0.bmp", -108},
    {269, "world:trees:Tree1_1_0.bmp", -108},  {270, "world:trees:Tree1_2_0.bmp", -108},
    {271, "world:trees:Tree1_3_0.bmp", -108},  {272, "world:trees:Tree1_4_0.bmp", -108},
    {273, "world:trees:Tree1_5_0.bmp", -108},
};
const int world_tree_table_size = sizeof world_tree_table / sizeof world_tree_table[0];

namespace {

const char *const cirrus[4] = {"world:clouds:cld_cirrus1.bmp", "world:clouds:cld_cirrus2.bmp",
                               "world:clouds:cld_cirrus3.bmp", "world:clouds:cld_cirrus4.bmp"};

int load(int slot, const char *path, int filter, int *w, int *h)
{
    *w = *h = 0;
    return world_texbmp(LOAD_TEXTURE, slot, filter, path, w, h);
}

// The riverbank picture becomes the alpha-only mask of the land-use borders.
void riverbank_mask(int w, int h)
{
    if (w > 256 || h > 256) {
        report_alert(0, "Oops!", "Riverbank texture cannot exceeed 256x256!", "", "", ALERT_FATAL);
        return;
    }
    if (w < 1 || h < 1 || !scratch_array) return;
    std::vector<unsigned char> alpha(std::size_t(w) * h);
    for (std::size_t k = 0; k < alpha.size(); ++k) alpha[k] = scratch_array[k * 4 + 3];
    OGL_load_tex("land-use border", 262, 0, GL_ALPHA, w, h, alpha.data());
    OGL_mini_me("land-use border", 262, GL_ALPHA, w, h, alpha.data());
}

int loaded_planet = -99, loaded_res = -99, prev_res = -99;
bool first = true;
const char *cirrus_chosen = cirrus[0];  // the cirrus picture of slot 197, drawn at random

const world_tex_row *row_of(int slot, const world_tex_row *table, int n)
{
    for (int k = 0; k < n; ++k)
        if (table[k].slot == slot) return &table[k];
    return nullptr;
}

// A world picture at its first bind.
void load_deferred(int slot)
{
    int w, h;
    if (const world_tex_row *r = row_of(slot, world_tex_table, world_tex_table_size)) {
        load(slot, slot == 197 ? cirrus_chosen : r->path, r->filter, &w, &h);
        if (slot == 262) riverbank_mask(w, h);
    } else if (const world_tex_row *t = row_of(slot, world_tree_table, world_tree_table_size)) {
        load(slot, t->path, t->filter, &w, &h);
    }
}

void defer_all(bool defer)
{
    for (int k = 0; k < world_tex_table_size; ++k) OGL_defer_texture(world_tex_table[k].slot, defer ? load_deferred : nullptr);
    for (int k = 0; k < world_tree_table_size; ++k)
        OGL_defer_texture(world_tree_table[k].slot, defer ? load_deferred : nullptr);
}

}  // namespace

void world_textures_forget()
{
    loaded_planet = loaded_res = prev_res = -99;
    first = true;
    defer_all(false);
}

void load_world_textures()
{
    // No drawing context to load into yet: nothing is remembered, so the next call loads.
    if (world_texbmp == OGL_texbmp && (!ogl_ready || !scratch_array)) return;
    const int planet = prg.planet == 1 ? 1 : 0;
    if (first) {
        prev_res = wnd.tex_res;
        first = false;
    }
    if (wnd.tex_res != prev_res && scn_services.texture_resolution_changed) scn_services.texture_resolution_changed();
    int w, h;
    // The planet's pictures load now: the globes bind them from their display lists with GL
    // itself. The others load at their first bind, at the resolution and planet of then.
    if (wnd.tex_res != loaded_res || planet != loaded_planet) {
        load(274, planet_pictures[planet][0], -104, &w, &h);
        load(275, planet_pictures[planet][1], -104, &w, &h);
    }
    if (wnd.tex_res != loaded_res) {
        cirrus_chosen = cirrus[kv_rand() * 4 / 32768];
        for (int k = 0; k < world_tex_table_size; ++k) OGL_defer_texture(world_tex_table[k].slot, load_deferred);
    }
    if (planet != loaded_planet || wnd.tex_res != loaded_res)
        for (int k = 0; k < world_tree_table_size; ++k) OGL_defer_texture(world_tree_table[k].slot, load_deferred);
    loaded_planet = planet;
    loaded_res = prev_res = wnd.tex_res;
}
