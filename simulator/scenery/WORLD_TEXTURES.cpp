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

// Two tables pair a texture slot with a picture path and a filter code. load_world_textures
// registers load_deferred for their slots, and load_deferred finds the row again from the slot
// number alone. Both load through world_texbmp; while that still points to OGL_texbmp, loading
// waits for ogl_ready and scratch_array. loaded_planet, loaded_res and prev_res remember the last
// completed call, so a call that finds planet and resolution unchanged loads and defers nothing.
// world_textures_forget resets that memory and withdraws the callbacks.
int (*world_texbmp)(int mode, int slot, int filter, const char *path, int *w, int *h) = OGL_texbmp;

// The first index is the planet, 1 for Mars and 0 for Earth; the second is the half that goes to
// slot 274 or 275.
const char *const planet_pictures[2][2] = {{"earth1.bmp", "earth2.bmp"}, {"mars1.bmp", "mars2.bmp"}};

// One line makes two rows: asphalt in slot a and concrete in slot a + 1. A paved runway picture
// therefore takes two neighbouring slots, and the next picture's slot must leave room for both.
#define RW(a, name, f) {a, "runways:asphalt:" name, f}, {a + 1, "runways:concrete:" name, f}
#define RN(a, name) {a, "runways:asphalt:numbers:" name, -105}, {a + 1, "runways:concrete:numbers:" name, -105}
// The number n is both slot offset and file name: RN2(7) fills TEX_RWY_NUMBERS + 14 with the
// asphalt rway_7.bmp and + 15 with the concrete one. Offsets 0 and 1 belong to rway_space.bmp, so
// the numbers start at 1.
#define RN2(n) RN(TEX_RWY_NUMBERS + 2 * n, "rway_" #n ".bmp")

// Every runway picture carries a mip chain: a far runway over one level shimmers, and the loader
// samples a runway slot anisotropically only once its chain is there.
const world_tex_row world_tex_table[] = {
    RW(TEX_RWY_BLAST, "rway_blas.bmp", -105),
    RW(TEX_RWY_DISPLACED_1, "rway_dis1.bmp", -105),
    RW(TEX_RWY_DISPLACED_2, "rway_dis2.bmp", -105),
    RW(TEX_RWY_DISPLACED_3, "rway_dis3.bmp", -105),
    RW(TEX_RWY_THRESHOLD_1, "rway_thr1.bmp", -105),
    RW(TEX_RWY_THRESHOLD_2, "rway_thr2.bmp", -105),
    RN(TEX_RWY_LETTER_L, "rway_L.bmp"),
    RN(TEX_RWY_LETTER_C, "rway_C.bmp"),
    RN(TEX_RWY_LETTER_R, "rway_R.bmp"),
    RN(TEX_RWY_NUMBERS, "rway_space.bmp"),
    RN2(1), RN2(2), RN2(3), RN2(4), RN2(5), RN2(6), RN2(7), RN2(8), RN2(9), RN2(10), RN2(11), RN2(12),
    RN2(13), RN2(14), RN2(15), RN2(16), RN2(17), RN2(18), RN2(19), RN2(20), RN2(21), RN2(22), RN2(23), RN2(24),
    RN2(25), RN2(26), RN2(27), RN2(28), RN2(29), RN2(30), RN2(31), RN2(32), RN2(33), RN2(34), RN2(35), RN2(36),
    RN(TEX_RWY_SEMI, "rway_semi.bmp"),
    RW(TEX_RWY_FIXED_DISTANCE, "rway_fdmk.bmp", -105),
    RW(TEX_RWY_TOUCHDOWN_1, "rway_tdz1.bmp", -105),
    RW(TEX_RWY_TOUCHDOWN_2, "rway_tdz2.bmp", -105),
    RW(TEX_RWY_TOUCHDOWN_3, "rway_tdz3.bmp", -105),
    RW(TEX_RWY_TURN, "rway_turn.bmp", -105),
    RW(TEX_RWY_PAVEMENT, "rway_pave.bmp", -105),
    RW(TEX_RWY_SHOULDER_LEFT, "rway_Lat_L_Blast.bmp", -105),
    RW(TEX_RWY_SHOULDER_RIGHT, "rway_Lat_R_Blast.bmp", -105),
    RW(TEX_RWY_LINE, "rway_line.bmp", -105),
    {TEX_RWY_GRASS, "runways:grass:rway_line.bmp", -108},
    {TEX_RWY_DIRT, "runways:dirt:rway_line.bmp", -108},
    {TEX_RWY_GRAVEL, "runways:grav:rway_line.bmp", -108},
    {TEX_RWY_LAKEBED, "runways:lakebed:rway_line.bmp", -108},
    RW(TEX_HELIPAD, "helipad.bmp", -105),
    {TEX_HELIPAD_GRASS, "runways:grass:helipad.bmp", -106},
    {TEX_HELIPAD_DIRT, "runways:dirt:helipad.bmp", -106},
    {TEX_RWY_THRESHOLD_UNPAVED, "runways:grass:rway_thr1.bmp", -108},
    {TEX_RWY_THRESHOLD_UNPAVED + 1, "runways:dirt:rway_thr1.bmp", -108},
    {TEX_RWY_THRESHOLD_UNPAVED + 2, "runways:grav:rway_thr1.bmp", -108},
    {TEX_RWY_THRESHOLD_UNPAVED + 3, "runways:lakebed:rway_thr1.bmp", -108},
    {TEX_RUNWAY_SKIDS, "runways:skids.bmp", -107},
    {TEX_BUILDINGS, "world:buildings:buildings.bmp", -105},
    {TEX_BUILDINGS_LIT, "world:buildings:buildings_LIT.bmp", -105},
    {TEX_DECK, "world:buildings:deck.bmp", -104},
    {TEX_SURFACES, "world:buildings:surfaces.bmp", -104},
    {TEX_CARS, "world:roads:cars.bmp", -104},
    {TEX_PERSON, "world:person.bmp", -104},
    {TEX_HITS, "world:HITS1.bmp", -105},
    {TEX_HITS + 1, "world:HITS2.bmp", -105},
    {TEX_CHUTE, "world:chute.bmp", -105},
    {TEX_CIRRUS, "world:clouds:cld_cirrus1.bmp", -107},  // one of the four, drawn at random
    {TEX_CUMULUS, "world:clouds:cld_cumulus.bmp", -107},
    {TEX_FIRE, "world:fire:fire.bmp", -107},
    {TEX_FLAME_BURNER_FAST, "world:fire:flame_burner_fast.bmp", -107},
    {TEX_FLAME_BURNER_SLOW, "world:fire:flame_burner_slow.bmp", -107},
    {TEX_FLAME_ROCKET, "world:fire:flame_rocket_liq.bmp", -107},
    {TEX_FLAME_ROCKET + 1, "world:fire:flame_rocket_sol.bmp", -107},
    {TEX_WIND_DAMAGE.lo, "world:overlays:windamage.bmp", -109},
    {TEX_BLOWING_SNOW, "world:overlays:bsnow.bmp", -109},
    {TEX_FENCE, "world:overlays:fence.bmp", -109},
    {TEX_LIGHTS, "world:overlays:lights.bmp", -107},
    {TEX_PROP_DISC, "world:overlays:prop_disc.bmp", -107},
    {TEX_SMOKE, "world:overlays:smoke.bmp", -107},
    {TEX_WAKE, "world:overlays:wake.bmp", -107},
    {TEX_LANDING_LIGHT.lo, "world:overlays:landing light.bmp", -104},  // no mipmaps: far off, its black edge
    {TEX_ICE, "world:overlays:ice.bmp", -107},
    {TEX_SCRATCHES, "world:overlays:scratches.bmp", -107},
    {TEX_MOON_PHASES, "world:moon:moon01.bmp", -107}, {TEX_MOON_PHASES + 1, "world:moon:moon02.bmp", -107},
    {TEX_MOON_PHASES + 2, "world:moon:moon03.bmp", -107}, {TEX_MOON_PHASES + 3, "world:moon:moon04.bmp", -107},
    {TEX_MOON_PHASES + 4, "world:moon:moon05.bmp", -107}, {TEX_MOON_PHASES + 5, "world:moon:moon06.bmp", -107},
    {TEX_MOON_PHASES + 6, "world:moon:moon07.bmp", -107}, {TEX_MOON_PHASES + 7, "world:moon:moon08.bmp", -107},
    {TEX_MOON_PHASES + 8, "world:moon:moon09.bmp", -107}, {TEX_MOON_PHASES + 9, "world:moon:moon10.bmp", -107},
    {TEX_MOON_PHASES + 10, "world:moon:moon11.bmp", -107}, {TEX_MOON_PHASES + 11, "world:moon:moon12.bmp", -107},
    {TEX_MOON_PHASES + 12, "world:moon:moon13.bmp", -107}, {TEX_MOON_PHASES + 13, "world:moon:moon14.bmp", -107},
    {TEX_MOON_PHASES + 14, "world:moon:moon15.bmp", -107}, {TEX_MOON_PHASES + 15, "world:moon:moon16.bmp", -107},
    {TEX_MOON_PHASES + 16, "world:moon:moon17.bmp", -107}, {TEX_MOON_PHASES + 17, "world:moon:moon18.bmp", -107},
    {TEX_MOON_PHASES + 18, "world:moon:moon19.bmp", -107}, {TEX_MOON_PHASES + 19, "world:moon:moon20.bmp", -107},
    {TEX_MOON_PHASES + 20, "world:moon:moon21.bmp", -107}, {TEX_MOON_PHASES + 21, "world:moon:moon22.bmp", -107},
    {TEX_MOON_PHASES + 22, "world:moon:moon23.bmp", -107},
    {TEX_WORLD_MOVIE.lo, "world:movie.bmp", -105},
    {TEX_ROADS, "world:roads:highway.bmp", -108},
    {TEX_ROADS + 1, "world:roads:highway_bridge.bmp", -108},
    {TEX_ROADS + 2, "world:roads:trail.bmp", -108},
    {TEX_ROADS + 3, "world:roads:trail_bridge.bmp", -108},
    {TEX_ROADS + 4, "world:roads:railroad.bmp", -108},
    {TEX_ROADS + 5, "world:roads:railroad_bridge.bmp", -108},
    {TEX_TAXI_LINE, "runways:taxiline.bmp", -104},
    {TEX_BORDER_EDGE, "world:roads:riverbank.bmp", -107},
};
const int world_tex_table_size = sizeof world_tex_table / sizeof world_tex_table[0];

// Trees have a table of their own because they are deferred again on a change of planet as well as
// of resolution; the rows of world_tex_table follow the resolution only.
const world_tex_row world_tree_table[] = {
    {TEX_TREES, "world:trees:tree_side.bmp", -108},     {TEX_TREES + 1, "world:trees:Tree1_0_0.bmp", -108},
    {TEX_TREES + 2, "world:trees:Tree1_1_0.bmp", -108}, {TEX_TREES + 3, "world:trees:Tree1_2_0.bmp", -108},
    {TEX_TREES + 4, "world:trees:Tree1_3_0.bmp", -108}, {TEX_TREES + 5, "world:trees:Tree1_4_0.bmp", -108},
    {TEX_TREES + 6, "world:trees:Tree1_5_0.bmp", -108},
};
const int world_tree_table_size = sizeof world_tree_table / sizeof world_tree_table[0];

namespace {

const char *const cirrus[4] = {"world:clouds:cld_cirrus1.bmp", "world:clouds:cld_cirrus2.bmp",
                               "world:clouds:cld_cirrus3.bmp", "world:clouds:cld_cirrus4.bmp"};

// The size is zeroed first, so a loader that writes none leaves 0 by 0, which riverbank_mask turns
// away.
int load(int slot, const char *path, int filter, int *w, int *h)
{
    *w = *h = 0;
    return world_texbmp(LOAD_TEXTURE, slot, filter, path, w, h);
}

// The riverbank picture becomes the alpha-only mask of the land-use borders.
void riverbank_mask(int w, int h)
{
    // The limit applies to each side by itself: 256 by 256 passes, 257 by 16 raises the fatal
    // alert and no mask is made.
    if (w > 256 || h > 256) {
        report_alert(0, "Oops!", "Riverbank texture cannot exceeed 256x256!", "", "", ALERT_FATAL);
        return;
    }
    // An empty size means there is no picture to mask, and without scratch_array there are no
    // pixels to read.
    if (w < 1 || h < 1 || !scratch_array) return;
    std::vector<unsigned char> alpha(std::size_t(w) * h);
    // The pixels are those the load just before left in scratch_array, four bytes each, of which
    // the fourth is kept: pixel 10 comes from byte 43. Nothing else may load a picture between
    // that load and this loop.
    for (std::size_t k = 0; k < alpha.size(); ++k) alpha[k] = scratch_array[k * 4 + 3];
    // The one-byte mask goes into the same slot the four-byte picture was loaded into, so it takes
    // that picture's place.
    OGL_load_tex("land-use border", TEX_BORDER_EDGE, 0, GL_ALPHA, w, h, alpha.data());
    OGL_mini_me("land-use border", TEX_BORDER_EDGE, GL_ALPHA, w, h, alpha.data());
}

// -99 stands for "nothing loaded yet". The planet is reduced to 0 or 1 before it is compared, so
// the first comparison with loaded_planet is bound to differ.
int loaded_planet = -99, loaded_res = -99, prev_res = -99;
// Lets the first call adopt the current resolution as the previous one; otherwise the start itself
// would count as a change and call texture_resolution_changed.
bool first = true;
const char *cirrus_chosen = cirrus[0];  // the cirrus slot's picture, drawn at random

// A plain search from the top: if two rows shared a slot the first would win, and a slot without a
// row gives nullptr.
const world_tex_row *row_of(int slot, const world_tex_row *table, int n)
{
    for (int k = 0; k < n; ++k)
        if (table[k].slot == slot) return &table[k];
    return nullptr;
}

// A world picture at its first bind.
void load_deferred(int slot)
{
    // The callback receives only the slot, so the row is looked up afresh. A slot in neither table
    // loads nothing.
    int w, h;
    if (const world_tex_row *r = row_of(slot, world_tex_table, world_tex_table_size)) {
        // The cirrus row names only the first of the four pictures; the one drawn in
        // load_world_textures is used in its place.
        load(slot, slot == TEX_CIRRUS ? cirrus_chosen : r->path, r->filter, &w, &h);
        // Must follow its load directly, since the mask is read from what that load left in
        // scratch_array.
        if (slot == TEX_BORDER_EDGE) riverbank_mask(w, h);
    } else if (const world_tex_row *t = row_of(slot, world_tree_table, world_tree_table_size)) {
        load(slot, t->path, t->filter, &w, &h);
    }
}

// True gives every slot of both tables the callback, false takes it away by passing nullptr.
void defer_all(bool defer)
{
    for (int k = 0; k < world_tex_table_size; ++k) OGL_defer_texture(world_tex_table[k].slot, defer ? load_deferred : nullptr);
    for (int k = 0; k < world_tree_table_size; ++k)
        OGL_defer_texture(world_tree_table[k].slot, defer ? load_deferred : nullptr);
}

}  // namespace

// Puts the state back to that of a fresh start: the next load_world_textures that gets past its
// context check loads the planet again, defers both tables and reports no change of resolution.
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
    // Any planet number but 1 is treated as Earth, which keeps the index into planet_pictures
    // within 0 and 1.
    const int planet = prg.planet == 1 ? 1 : 0;
    if (first) {
        prev_res = wnd.tex_res;
        first = false;
    }
    // Runs before anything is reloaded and while prev_res still holds the old value. The service
    // is optional, so a null pointer skips the call.
    if (wnd.tex_res != prev_res && scn_services.texture_resolution_changed) scn_services.texture_resolution_changed();
    int w, h;
    // The planet's pictures load now: the globes bind them from their display lists with GL
    // itself. The others load at their first bind, at the resolution and planet of then.
    if (wnd.tex_res != loaded_res || planet != loaded_planet) {
        // These slots are written as numbers and have no row in the tables, so load_deferred could
        // not find them; they have to be loaded here.
        load(274, planet_pictures[planet][0], -104, &w, &h);
        load(275, planet_pictures[planet][1], -104, &w, &h);
    }
    // A change of planet alone leaves these rows as they are. A new resolution defers them all and
    // draws the cirrus picture anew.
    if (wnd.tex_res != loaded_res) {
        // The product is divided last to keep the index whole: 8191 gives 32764 / 32768 = 0, 8192
        // gives 1, and 32767 gives 3. A draw below 32768 thus stays inside the four pictures.
        cirrus_chosen = cirrus[kv_rand() * 4 / 32768];
        for (int k = 0; k < world_tex_table_size; ++k) OGL_defer_texture(world_tex_table[k].slot, load_deferred);
    }
    if (planet != loaded_planet || wnd.tex_res != loaded_res)
        for (int k = 0; k < world_tree_table_size; ++k) OGL_defer_texture(world_tree_table[k].slot, load_deferred);
    // Recorded only at the end, because every comparison above needs the old values.
    loaded_planet = planet;
    loaded_res = prev_res = wnd.tex_res;
}
