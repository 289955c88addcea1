// The rendering's own view of the sky objects and weather drawers: their kept state and
// the rules that need no GL, which the scene's tests reach.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

// ---- Rain, snow and the windshield (WEATHER_FX) ---------------------------------------------
struct hail_mark {
    float x, y, size, angle;
};
struct weather_fx_state {
    enum { PARTICLES = 2000, HAIL_MAX = 50 };
    float particle[PARTICLES][3];
    int built;
    float drift[3];  // the particles' offset, each in -10..10
    int hail_count;
    hail_mark hail[HAIL_MAX];
    float ice_aspect;  // t extent of the ice picture, fixed on its first frame
    // The drops in view of the last pass, gathered for its one draw (room kept between frames):
    // two vertices a drop, its place now and where it was PRECIP_STREAK_SECONDS before.
    std::vector<float> streak_xyz, streak_rgba;
    int drops_drawn;
};
extern weather_fx_state weather_fx;
// The look of falling precipitation: snow when rain <= snow.
struct precip_kind {
    float r, g, b, fall_kts;
};
precip_kind precip_kind_of(float rain, float snow);
// Depth of an eye-centred point along the view (negative in front of the eye).
float precip_depth(float x, float y, float z);
// The eye's velocity through the falling precipitation (m/s, world axes), from its own and the
// wind's: the drops round the eye move at its opposite.
void precip_eye_velocity(float vx, float vy, float vz, float rain, float snow, float out[3]);
// A drop is seen as the streak it draws over this time, as the eye sees rain: a drop held
// still on the screen reads as a star.
constexpr float PRECIP_STREAK_SECONDS = 0.05f;
// The light of the aircraft's own lamps on a drop at an eye-centred place, besides the sky's:
// the landing and taxi lights' beam, a strobe's flash and the beacon's red, each 0..1.
void precip_lamp_light(const float at[3], float *white, float *red);
// The sun glare on the windshield of this view (ren.glare_rat's value).
float windshield_glare();
// One frame of the particles' drift and of new hail marks (with their sound).
void weather_fx_step(float vx, float vy, float vz, float rain, float snow, int inside, float hail_rate,
                     const float rect[4]);
// Texture corner (s0, t0) of an atlas cell; cells repeat every 64.
void sky_atlas_cell(int cell, float *s0, float *t0);

// ---- Stars, sun, moon and cloud layers (SKY_OBJECTS) ----------------------------------------
struct sky_objects_state {
    float star_x, star_y, star_dx, star_dy, star_age;  // the shooting star
    float s_off, t_off;                                // the cirrus drift, 0..1
};
extern sky_objects_state sky_objects;
// Star brightness for the sky colour sum and visibility (nm); stars show while above a channel.
float star_brightness(float sky, float vis_nm);
// Chance length of a shooting star for a meteorite code (outside 1..4 as 2).
int meteor_chance_length(int code);
// Sun and moon amounts (0..1) for visibility (nm), their elevations, sky sum and planet.
float sun_amount(float vis_nm, float sun_elev);
float moon_amount(float vis_nm, float moon_elev, float sky, int planet);
// Moon texture slot (the 23 phases from TEX_MOON_PHASES) for the moon's age, 0..1 of its month.
int moon_slot(float age);
// The moon's age, 0..1 of a month (0 new, 0.5 full), on a day of the year (0 Jan 1) at a
// local solar hour; the sky step keeps this frame's in moon_phase, which sets both the moon's
// place behind the sun and its picture's phase.
float moon_age_fraction(int day, float solar_hour);
extern float moon_phase;
// Height at which layer's carpet or sheet is drawn (before the eye-height lift); -1e30 when the
// layer draws nothing (type outside 1..4, a height that is not finite).
float cloud_layer_height(int layer, float eye_ele);
// The latitude and longitude grid a layer walks.
struct layer_grid {
    double lat0, lat1, lon0, lon1, dlat, dlon;
};
layer_grid cloud_layer_grid(int type, float range_m);
// Walks the carpet's points far to near for the view octant, calling f(lat, lon).
template <class F>
void carpet_walk(const layer_grid &g, int oct, F f);
// The carpet's seed of a point and whether a sprite is drawn there.
int carpet_seed(int layer, double lat, double lon, double dlat, double dlon);
bool carpet_has_sprite(int seed);
// Texture rows of cumulus sprite k: s0, t0, s1, t1.
void cumulus_sprite(int k, float st[4]);
// Thermal puff cells of the visible terrain window (i, j), for tests.
bool thermal_cell_has_puff(int i, int j);
// The overcast carpet of a frame as drawn: four corners a sprite, far sprites first. The
// sprites' places, sizes and the ground under them are kept from frame to frame and made
// again only when the layer, its grid, the region's mesh or the height moves; the facing,
// fading and colour follow the eye each frame.
struct cloud_vertex {
    float x, y, z, s, t, r, g, b, a;
};
const std::vector<cloud_vertex> &carpet_frame(int layer, float height, const layer_grid &g, float range2);
// How many times the kept carpet was made (tests), and forgetting it.
long carpet_builds();
void carpet_forget();

// The same walk by grid index: f(latitude index, longitude index), both from the grid's
// south-west corner; false when the grid is bad or too large to walk.
template <class F>
bool carpet_walk_index(const layer_grid &g, int oct, F f)
{
    const bool lon_down = oct >= 1 && oct <= 4;
    const bool lat_down = oct == 1 || oct == 2 || oct == 7 || oct == 8;
    const bool lon_outer = oct == 2 || oct == 3 || oct == 6 || oct == 7;
    // Each loop stops within 0.005 degrees of its end; a bounded count guards a bad grid.
    if (!(std::isfinite(g.lat0) && std::isfinite(g.lat1) && std::isfinite(g.lon0) && std::isfinite(g.lon1))) return false;
    const int la_n = g.dlat > 0 ? static_cast<int>((g.lat1 - g.lat0) / g.dlat + 0.5) : -1;
    const int lo_n = g.dlon > 0 ? static_cast<int>((g.lon1 - g.lon0) / g.dlon + 0.5) : -1;
    if (la_n < 0 || lo_n < 0 || la_n > 4000 || lo_n > 4000) return false;
    for (int a = 0; a <= (lon_outer ? lo_n : la_n); ++a)
        for (int b = 0; b <= (lon_outer ? la_n : lo_n); ++b) {
            const int ia = lon_outer ? b : a, io = lon_outer ? a : b;
            f(lat_down ? la_n - ia : ia, lon_down ? lo_n - io : io);
        }
    return true;
}

template <class F>
void carpet_walk(const layer_grid &g, int oct, F f)
{
    carpet_walk_index(g, oct, [&](int ia, int io) { f(g.lat0 + g.dlat * ia, g.lon0 + g.dlon * io); });
}
// ---- Volumetric clouds (CLOUDS) --------------------------------------------------------------
struct cloud_puff {
    float x, y, z, size, r, g, b, a, key;
};
struct cloud_cell {
    int count, slice_lo, slice_hi;
    std::vector<cloud_puff> puff;
    std::vector<int> light_order;
};
struct cloud_grid_t {
    cloud_cell cell[9][9];
    float order_azi = NAN, order_dec = NAN;  // the sun the cells' lighting order was sorted for
};
// The grid being drawn (null before the first build).
const cloud_grid_t *clouds_current();
// Cell of the grid for a grid position, any integer.
int cloud_cell_index(int i);
// Builds a grid for the amount and size options and whether a layer is of type 2.
void clouds_build_into(cloud_grid_t &g, float num_rat, float rad_rat, bool type2);
// Far puffs are thinned: past the full-detail distance only a share of a cell's puffs is
// drawn, shrinking with the square of the distance, each drawn one larger and standing for
// those left out by a stronger alpha, so the layer's opacity along a line of sight stays as it
// was at a fraction of the blending. The distance grows with the puff size.
float clouds_full_detail_distance(float puff_radius);
// How a puff is drawn for its fogged alpha, its index in the cell, its distance from the eye
// and the full-detail distance: its alpha (0: not drawn) and its size factor.
struct puff_look {
    float alpha, grow;
};
puff_look clouds_puff_look(float alpha, int index, float dist, float full_to);
// The per-frame decisions clouds_update took last (tests).
struct clouds_decision {
    float shadow_strength;
    int shadows_on, build_tex, final_tex;
    int rebuilt, relit, relight_frame;
    int building;  // a rebuild runs on a worker
    int sprites;   // puffs the last layer drawn sent (the timed tool prints it)
    int unseen;    // and of it, those left out as outside the view
    int hidden;    // of those sent, the ones left out whole behind nearer puffs
    int quads;     // the quads the puffs sent were drawn in, whole or cut to what shows
    int carpet_sprites, carpet_unseen;  // the same for the overcast carpet
    // The clouds' pictures laid back over the scene since the frame's step, and their window
    // pixels (the timed tool prints them).
    int pictures;
    long laid_back_pixels;
};
extern clouds_decision clouds_last;
// Finishes a rebuild that runs on a worker (waits for it): tests.
void clouds_wait_build();
// The shadow's framebuffer: 0 when it could not be made (no shadows then).
int clouds_shadow_fbo_ready();
// The puff layer is drawn into a picture 1/clouds_picture_scale of the view's size (1: straight
// onto the screen) and put back with one quad. Between begin (true when the picture is in use)
// and finish, blended drawing goes into the picture, the scene's depth hiding what it should.
extern int clouds_picture_scale;
// The puffs hidden behind nearer ones are left out (clouds_cover_cut); off, every sprite is drawn
// whole (tests and the timed tool compare the two).
extern bool clouds_cut_hidden;
bool clouds_picture_begin();
// The same for a layer of GL_QUADS whose corners are count points x, y, z, stride bytes
// apart: only the part of the view they can cover is copied and laid back.
bool clouds_picture_begin(const float *xyz, std::size_t stride, int count);
struct cover_profile;
// A layer of sprites (GL_QUADS, four corners a sprite) from texture slot tex in one draw,
// into the smaller picture when it can be used; the caller has set the blending state. Given
// the profile of the texture's alpha, the sprites (drawn far to near by their depth) are cut
// to what can show past the nearer ones (clouds_cover_cut).
void clouds_draw_sprites(const std::vector<cloud_vertex> &v, int tex, const cover_profile *cut = nullptr);
// Whether GL would clip the sprite of the four corners away whole: all corners past one side
// of the view that clip = mvp x (column-major, as GL keeps it) gives.
bool clouds_sprite_unseen(const cloud_vertex *corners, const float mvp[16]);
void clouds_picture_finish();
// Held (true), the layers of sprites drawn one after another share one picture, laid back
// once when the hold ends (false) or when something must go onto the screen between them
// (clouds_picture_lay_back), so the order of the layers is kept.
void clouds_picture_hold(bool on);
void clouds_picture_lay_back();

// ---- Puffs hidden behind nearer ones (CLOUD_COVER) -------------------------------------------
// The alpha a sprite's texture can give at a distance r from the sprite's middle (r = 1 on the
// circle inside its square), over the mip levels l to l + k: the least a sample at r or nearer
// the middle may take (least[k][l]), and the most at r or beyond (most[k][l]).
struct cover_profile {
    static constexpr int LEVELS = 12, SPANS = 3, BINS = 256;
    static constexpr float R2_MAX = 2.25f;  // the bins are of r squared, up to r = 1.5
    enum { ONE_LEVEL, NEAREST_LEVEL, TWO_LEVELS };  // the mip levels a pixel samples, as the texture's filter picks them
    int levels = 0, w = 0, h = 0, pick = NEAREST_LEVEL;
    float least[SPANS][LEVELS][BINS], most[SPANS][LEVELS][BINS];
};
// From each level's alpha (level l: w >> l by h >> l bytes, rows bottom up).
void cover_profile_make(cover_profile &p, const unsigned char *const *alpha, int w, int h, int levels, int pick);
// The puff picture's (TEX_CLOUD_PUFF); null when it cannot be read (the puffs are then drawn whole).
const cover_profile *clouds_puff_cover();
// The sprites of v (four corners each, s, t from 0, 0 to 1, 1 as clouds_draw makes them, drawn
// in order each over those before), as clip = mvp x puts them in the viewport vp (x, y, w, h):
// into out, in the same order, what of each can add more than budget of alpha to a pixel past
// those drawn after it: whole, or cut to the target's 4 x 4 pixel blocks where it can show.
// What is left out adds at most budget to any pixel. Returns the sprites left out whole.
int clouds_cover_cut(const std::vector<cloud_vertex> &v, const float mvp[16], const int vp[4], const cover_profile &p,
                     float budget, std::vector<cloud_vertex> &out);
// The sprites of v (four corners each, facing the view) into out far to near by their depth along
// the view that clip = mvp x gives, which is the same all over such a sprite: each is blended
// over all behind it, so what the nearer ones cover hides the rest whatever of the scene's depth
// lies between (the cut needs it so).
void clouds_far_to_near(const std::vector<cloud_vertex> &v, const float mvp[16], std::vector<cloud_vertex> &out);
// Where the framebuffer entry points are looked up (the platform's; tests put their own).
extern void *(*clouds_gl_proc)(const char *name);
