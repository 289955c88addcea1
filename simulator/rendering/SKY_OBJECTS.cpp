// The sky objects of the scene: stars with the odd shooting star, sun and moon with their
// glare, thermal puffs over the visible terrain and each cloud layer by its type (cirrus
// sheet, puff clouds, the overcast carpet). The carpet and the thermals take their places
// from the random table, so the same ground always holds the same clouds and nothing is
// stored per cloud. The shooting star and the cirrus drift step once a frame.
#include <GL/gl.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SCENERY.H"
#include "WEATHER.H"
#include "HL_CLOCK.H"

// Shared between the once-a-frame step and the drawers: weather_frame_update moves the shooting
// star and the cirrus offsets, while the drawers just read them. Drawing a scene twice in one
// frame therefore shows the same sky.
sky_objects_state sky_objects;

namespace {

constexpr float D2R = 3.14159265f / 180.0f;
constexpr float R2D = 180.0f / 3.14159265f;
// A mark, not a height: draw_cloud_layer compares it exactly, so the test must come before
// anything is added to the height.
constexpr float NO_LAYER = -1e30f;

int planet() { return prg.planet == 1 ? 1 : 0; }
float nm() { return con.nmtomtrs > 0.0f ? con.nmtomtrs : 1852.0f; }
// The clear-air visibility of the planet, metres.
float clear_vis() { return planet() ? 60.0f * nm() : 25.0f * nm(); }
// The double remainder brings negative keys into 0..9999 as well, so -1 reads entry 9999. The key
// is long long because callers multiply seeds: 9 times a seed near 1e9 would overflow an int.
float rr(long long k) { return randrat[static_cast<int>(((k % 10000) + 10000) % 10000)]; }

// The cirrus offsets stay in 0..1.
float wrap01(float v)
{
    // A value that is not finite would stay so in every later frame, so it restarts at 0. -0.25
    // becomes 0.75. A tiny negative such as -1e-9 rounds to exactly 1.0 after the floor is taken
    // off, which the last line turns into 0.
    if (!std::isfinite(v)) return 0.0f;
    v -= std::floor(v);
    return v >= 1.0f ? 0.0f : v;
}

// The corners of a camera-facing sprite of half-size w by v at (x, y, z), turned toward
// heading hd and tilted by the view's pitch, in GL_QUADS order with the sprite's texture
// corners: out(k, x, y, z, s, t) for each.
template <class F>
void facing_corners(float x, float y, float z, float hd, float w, float v, const float st[4], F out)
{
    const float a = -hd * D2R, t = ren.final_the * D2R;
    const float ca = std::cos(a), sa = std::sin(a), ct = std::cos(t), stt = std::sin(t);
    const float cx[4] = {-w, -w, w, w}, cy[4] = {-v, v, v, -v};
    const float s_[4] = {st[0], st[0], st[2], st[2]}, t_[4] = {st[1], st[3], st[3], st[1]};
    for (int k = 0; k < 4; ++k) {
        // The pitch about x, then the heading about y, as the GL turns would place it.
        const float px = cx[k], py = cy[k] * ct, pz = cy[k] * stt;
        // With no pitch and heading 90 (toward +x), ca is 0 and sa is -1, so the left corners, px
        // = -w, land at z - w: left of a viewer who looks along +x.
        out(x + px * ca + pz * sa, y + py, z - px * sa + pz * ca, s_[k], t_[k]);
    }
}

// The same sprite into the GL_QUADS block the caller opened.
void facing_sprite(float x, float y, float z, float hd, float w, float v, const float st[4])
{
    facing_corners(x, y, z, hd, w, v, st, [](float px, float py, float pz, float s, float t) {
        glTexCoord2f(s, t);
        glVertex3f(px, py, pz);
    });
}

// The heading from the eye to (x, z), turned toward the view for a near sprite.
float sprite_heading(float x, float z, float w, float near_limit)
{
    // Heading 0 points along -z and 90 along +x, which is why z enters reversed.
    float hd = std::atan2(x - ren.view_xyz[0], ren.view_xyz[2] - z) * R2D;
    const float d = std::hypot(x - ren.view_xyz[0], z - ren.view_xyz[2]);
    // Close to the sprite a small move of the eye swings the bearing widely, so the view's own
    // heading takes over as the distance shrinks toward w. Wrapping the difference takes the short
    // way round: from 170 to -170 is a turn of 20 degrees, not -340.
    if (d < near_limit) hd += interp(w, 1.0f, near_limit, 0.0f, d) * fltwrap(ren.final_psi - hd, -180.0f, 180.0f);
    return hd;
}

// Lays the sheet as one quad strip per latitude row, one texture tile to a cell, and fades it by
// the squared distance: at half the range alpha is still 0.75. The offsets slide the texture while
// the geometry stays on its grid. The caller turns face culling off first.
void draw_cirrus(int layer, float height, const layer_grid &g, float s_off, float t_off, float range2)
{
    (void)layer;
    const int P = planet();
    const double R = con.planet_rad;
    const double clat = env.lat_sou + lat_secs_os[P], clon = env.lon_wes + lon_secs_os[P];
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    OGL_bind(TEX_CIRRUS, 0);
    auto vertex = [&](double a, double o, float s, float t) {
        float x, y, z;
        xyz_with_latlonel_at(R, clat, clon, &x, &y, &z, a, o, height);
        const float dx = x - ren.view_xyz[0], dz = z - ren.view_xyz[2];
        const float alpha = fltlim(1.0f - (dx * dx + dz * dz) / range2, 0.0f, 1.0f);
        glColor4f(ren.rgb_cloud_flat[0] * rgb_gload, ren.rgb_cloud_flat[1] * rgb_gload, ren.rgb_cloud_flat[2] * rgb_gload,
                  alpha);
        glTexCoord2f(s, t);
        glVertex3f(x, y, z);
    };
    int r = 0;
    // The small slack stops rounding in the repeated additions from adding a sliver row past the
    // edge. The cap of 4000 bounds the work for an unreasonable grid, and a reversed grid draws
    // nothing.
    for (double a = g.lat0; a < g.lat1 - 1e-9 && r < 4000; a += g.dlat, ++r) {
        glBegin(GL_QUAD_STRIP);
        int c = 1;
        for (double o = g.lon0; o < g.lon1 - 1e-9 && c < 4000; o += g.dlon, ++c) {
            vertex(a, o, static_cast<float>(c) + s_off, static_cast<float>(r + 1) + t_off);
            // The upper edge uses r + 2, the same t the next row gives its lower edge, and the
            // same sum a + dlat, so neighbouring strips meet without a seam.
            vertex(a + g.dlat, o, static_cast<float>(c) + s_off, static_cast<float>(r + 2) + t_off);
        }
        glEnd();
    }
}

// ---- The overcast carpet ---------------------------------------------------------------------
// What a carpet point keeps between frames: its place is p0 + el u at elevation el (u the
// way up there), and the ground under it.
struct carpet_point {
    float p0[3], u[3];
    float gnd, w, v, jitter;  // jitter: the share of the height swing, 0..1
    float st[4];
    bool drawn;
};
// Holds the points of one layer at a time together with the inputs they were built from.
// carpet_is_current compares those inputs, so anything new that carpet_build depends on must be
// stored and compared here too.
struct carpet_kept {
    int layer = -1, planet = -1;
    layer_grid g{};
    double R = 0.0, clat = 0.0, clon = 0.0;
    float el = 0.0f;  // the elevation the ground was looked up at
    unsigned mesh = 0;
    // Steps along each axis, one less than the number of points; -1 marks a grid that was refused,
    // which carpet_frame tests before it touches pt.
    int la_n = 0, lo_n = 0;
    std::vector<carpet_point> pt;  // latitude rows of lo_n + 1 points
    std::vector<cloud_vertex> frame;
    long builds = 0;
};
carpet_kept carpet;

// Over this change of height the sprites' ground is looked up again: it moves them sideways
// by about a metre at the far edge.
constexpr float CARPET_REGROUND_M = 100.0f;

// The grid values can be compared exactly because cloud_layer_grid snaps them to whole cells: they
// repeat bit for bit until the eye or the range moves far enough to shift an edge. The elevation
// changes smoothly with the eye, so it gets a tolerance instead.
bool carpet_is_current(int layer, const layer_grid &g, double R, double clat, double clon, float el)
{
    const carpet_kept &c = carpet;
    return c.layer == layer && c.planet == planet() && c.mesh == regn_mesh_generation && c.R == R && c.clat == clat &&
           c.clon == clon && c.g.lat0 == g.lat0 && c.g.lat1 == g.lat1 && c.g.lon0 == g.lon0 && c.g.lon1 == g.lon1 &&
           c.g.dlat == g.dlat && c.g.dlon == g.dlon && std::fabs(c.el - el) <= CARPET_REGROUND_M;
}

void carpet_build(int layer, const layer_grid &g, double R, double clat, double clon, float el)
{
    carpet_kept &c = carpet;
    // The inputs are recorded before the grid is tested, so a refused grid counts as current and
    // is not tried again each frame.
    c.layer = layer, c.planet = planet(), c.g = g, c.R = R, c.clat = clat, c.clon = clon, c.el = el;
    c.mesh = regn_mesh_generation;
    ++c.builds;
    // A grid the walk refuses (not finite, reversed or too large) keeps nothing.
    if (!carpet_walk_index(g, 5, [](int, int) {})) {
        c.pt.clear(), c.la_n = c.lo_n = -1;
        return;
    }
    // Adding 0.5 rounds to the nearest count, since a span of 0.4 over 0.01 may come out just
    // under 40 and would be cut to 39. Both edges carry points, hence the + 1 in the size: 40
    // steps make 41 rows.
    c.la_n = static_cast<int>((g.lat1 - g.lat0) / g.dlat + 0.5);
    c.lo_n = static_cast<int>((g.lon1 - g.lon0) / g.dlon + 0.5);
    c.pt.assign(static_cast<std::size_t>(c.la_n + 1) * static_cast<std::size_t>(c.lo_n + 1), carpet_point{});
    // The order of this walk has no effect on the result, as each point is stored by its row and
    // column. Draw order is chosen later, in carpet_frame.
    carpet_walk_index(g, 5, [&](int ia, int io) {
        const double a = g.lat0 + g.dlat * ia, o = g.lon0 + g.dlon * io;
        carpet_point &p = c.pt[static_cast<std::size_t>(ia) * static_cast<std::size_t>(c.lo_n + 1) + io];
        const int n = carpet_seed(layer, a, o, g.dlat, g.dlon);
        p.drawn = carpet_has_sprite(n);
        if (!p.drawn) return;
        double x0, y0, z0, x1, y1, z1;
        xyz_with_latlonel_at(R, clat, clon, &x0, &y0, &z0, a, o, 0.0);
        // Two positions one unit of elevation apart give the line p0 + el u, so a later frame can
        // move the sprite to a new height without repeating the conversion.
        xyz_with_latlonel_at(R, clat, clon, &x1, &y1, &z1, a, o, 1.0);
        // Each property reads the table at a different multiple of the seed, so place, size and
        // height do not rise and fall together. The shift is up to 1500 either way, and a table
        // value of 0.5 means none.
        const double jx = 3000.0 * rr(2LL * n) - 1500.0, jz = 3000.0 * rr(5LL * n) - 1500.0;
        p.p0[0] = static_cast<float>(x0 + jx), p.p0[1] = static_cast<float>(y0), p.p0[2] = static_cast<float>(z0 + jz);
        p.u[0] = static_cast<float>(x1 - x0), p.u[1] = static_cast<float>(y1 - y0), p.u[2] = static_cast<float>(z1 - z0);
        p.w = 1000.0f * (0.5f * rr(7LL * n) + 0.75f), p.v = 1000.0f * (0.5f * rr(9LL * n) + 0.5f);
        p.jitter = rr(n);
        int ci = 0, cj = 0;
        float vx, vy, vz;
        // The ground is taken under the shifted place at the build elevation. The terrain cell it
        // falls in also picks one of the six cloud images.
        p.gnd = terrain_height_at(p.p0[0] + el * p.u[0], p.p0[2] + el * p.u[2], &vx, &vy, &vz, &ci, &cj, 0, "cloud");
        cumulus_sprite((ci + cj) % 6, p.st);
    });
}

// The carpet's sprites in the view, kept between frames so that drawing allocates nothing.
std::vector<cloud_vertex> carpet_seen;

void draw_carpet(int layer, float height, const layer_grid &g, float range2)
{
    const std::vector<cloud_vertex> &v = carpet_frame(layer, height, g, range2);
    // The carpet rings the eye: most of it lies outside the view.
    float mvp[16];
    OGL_clip_matrix(mvp);
    // Clearing keeps the storage, so once the vector has grown to its usual size a frame needs no
    // new memory.
    carpet_seen.clear();
    for (std::size_t q = 0; q + 3 < v.size(); q += 4)
        if (!clouds_sprite_unseen(&v[q], mvp)) carpet_seen.insert(carpet_seen.end(), v.begin() + q, v.begin() + q + 4);
    clouds_last.carpet_sprites = static_cast<int>(carpet_seen.size() / 4);
    clouds_last.carpet_unseen = static_cast<int>(v.size() / 4) - clouds_last.carpet_sprites;
    // The counts are already written by now, so a frame with no sprite in view still reports its
    // zero.
    if (carpet_seen.empty()) return;
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    // The carpet is a screen of soft overlapping sprites: drawn into the clouds' smaller
    // picture it costs a fraction of the blending and looks the same.
    clouds_draw_sprites(carpet_seen, TEX_CUMULUS);
}

}  // namespace

// ---- Rules -----------------------------------------------------------------------------------

float star_brightness(float sky, float vis_nm) { return (1.0f - 2.0f * sky) * fltlim(0.1f * vis_nm, 0.0f, 1.0f); }

// The result divides the odds: weather_frame_update scales a unit random draw by it and starts a
// star below 10. Code 4 gives 10 in 30, code 3 gives 10 in 150, and an unlisted code 10 in 300 for
// each draw.
int meteor_chance_length(int code)
{
    switch (code) {
    case 1: return 600;
    case 3: return 150;
    case 4: return 30;
    default: return 300;
    }
}

// Visibility brings the sun in between 3 and 5 nautical miles and elevation between -5 and 5
// degrees; the two multiply. At 4 miles with the sun on the horizon the amount is 0.5 * 0.5 =
// 0.25.
float sun_amount(float vis_nm, float sun_elev)
{
    return fltlim((vis_nm - 3.0f) * 0.5f, 0.0f, 1.0f) * fltlim((sun_elev + 5.0f) * 0.1f, 0.0f, 1.0f);
}

// The moon needs clearer air than the sun, reaching full strength at 10 nautical miles, and a
// bright sky weakens it: a colour sum of 1 leaves 0.6, and 2.5 or more leaves nothing.
float moon_amount(float vis_nm, float moon_elev, float sky, int planet_index)
{
    if (planet_index == 1) return 0.0f;
    return fltlim((vis_nm - 3.0f) / 7.0f, 0.0f, 1.0f) * fltlim((moon_elev + 5.0f) * 0.1f, 0.0f, 1.0f) *
           fltlim(1.0f - 0.4f * sky, 0.0f, 1.0f);
}

// Just the fraction of the age counts, so 1.0 is the same as 0. There are 23 consecutive textures:
// age 0.5 gives 11.5, cut to slot 11. The limit to 22 covers a fraction that rounds up to 1.
int moon_slot(float age)
{
    const float a = std::isfinite(age) ? age - std::floor(age) : 0.0f;
    return TEX_MOON_PHASES + intlim(static_cast<int>(a * 23.0f), 0, 22);
}

// An overcast layer shows the face nearer the eye: with base 1000 and top 2000, an eye at 1400
// gets 1000 and one at 1600 gets 2000. The other types sit midway. A bad index, type or height
// yields NO_LAYER.
float cloud_layer_height(int layer, float eye_ele)
{
    if (layer < 0 || layer > 1) return NO_LAYER;
    const int type = atm.cld_type[layer];
    const float base = atm.base_h_MSL[layer], top = atm.tops_h_MSL[layer];
    if (type < 1 || type > 4 || !std::isfinite(base) || !std::isfinite(top)) return NO_LAYER;
    const float mid = 0.5f * (base + top);
    if (type != 4) return mid;
    return eye_ele < mid ? base : top;
}

// Covers the range round the eye in whole cells, with every edge kept on the same lattice as the
// eye moves, so clouds seeded by position do not shift. For the carpet at 25 nautical miles,
// 0.4167 degrees plus two spare cells is 0.4367, rounded to 0.44 each side.
layer_grid cloud_layer_grid(int type, float range_m)
{
    const int P = planet();
    layer_grid g{};
    g.dlat = type == 1 ? 0.06 : 0.01;
    g.dlon = type == 1 ? 0.1 : 0.015;
    const double rn = range_m / nm();
    // Keeps the longitude span bounded near the poles. fmax also returns 0.01 when the latitude is
    // not a number.
    const double coslat = std::fmax(std::cos(ren.view_lat * D2R), 0.01);
    const double lat_half = std::round((rn / 60.0 + 2.0 * g.dlat) / g.dlat) * g.dlat;
    const double lon_half = std::round((rn / (60.0 * coslat) + 2.0 * g.dlon) / g.dlon) * g.dlon;
    const double vlat = std::isfinite(ren.view_lat) ? ren.view_lat : env.lat_sou;
    const double vlon = std::isfinite(ren.view_lon) ? ren.view_lon : env.lon_wes;
    const double glat = std::round(vlat / g.dlat) * g.dlat, glon = std::round(vlon / g.dlon) * g.dlon;
    // The clip to the map moves an edge by whole cells, keeping it on the lattice: from 32.96 to a
    // limit of 33 in steps of 0.01 is four steps. The 1e-9 stops a rounding excess from making it
    // five. For an eye far outside the map the edges can end up reversed, which the drawers treat
    // as empty.
    auto up_to = [](double v, double lo, double d) { return v < lo ? v + std::ceil((lo - v) / d - 1e-9) * d : v; };
    auto down_to = [](double v, double hi, double d) { return v > hi ? v - std::ceil((v - hi) / d - 1e-9) * d : v; };
    g.lat0 = up_to(glat - lat_half, env.lat_sou, g.dlat);
    g.lat1 = down_to(glat + lat_half, env.lat_sou + lat_secs[P], g.dlat);
    g.lon0 = up_to(glon - lon_half, env.lon_wes, g.dlon);
    g.lon1 = down_to(glon + lon_half, env.lon_wes + lon_secs[P], g.dlon);
    return g;
}

// Built from the position and not from grid indexes, so a point keeps its seed when the grid's
// edges move. Layer 0 at latitude 34, longitude -118.005 with carpet steps gives 34000 + 7867 =
// 41867. Rounding removes the noise of the divisions, which could otherwise flip a cloud to its
// neighbour's seed.
int carpet_seed(int layer, double lat, double lon, double dlat, double dlon)
{
    const double v = layer + std::fabs(10.0 * lat / dlat) + std::fabs(lon / dlon);
    return static_cast<int>(std::fmod(std::round(v), 1e9));
}

// Table values below 0.8 carry a sprite: 0.79 gives 7 + 1 = 8 and passes, 0.85 gives 8 + 1 = 9 and
// leaves a gap.
bool carpet_has_sprite(int seed) { return static_cast<int>(10.0f * rr(seed)) + 1 < 9; }

// The sheet has two columns and three rows of unequal height. Image 4 is the second column, middle
// row: s from 0.5 to 1, t from 0.3262 to 0.6875. Negative numbers wrap, so -1 is image 5.
void cumulus_sprite(int k, float st[4])
{
    k = ((k % 6) + 6) % 6;
    static const float t[4] = {0.0f, 0.3262f, 0.6875f, 1.0f};
    st[0] = k < 3 ? 0.0f : 0.5f;
    st[2] = st[0] + 0.5f;
    st[1] = t[k % 3];
    st[3] = t[k % 3 + 1];
}

// Builds this frame's quads from the kept points, refreshing those first if their inputs changed.
// Four vertices follow one another for each sprite. The returned reference is to storage that the
// next call, or carpet_forget, clears.
const std::vector<cloud_vertex> &carpet_frame(int layer, float height, const layer_grid &g, float range2)
{
    carpet_kept &c = carpet;
    c.frame.clear();
    const int P = planet();
    const double R = con.planet_rad;
    const double clat = env.lat_sou + lat_secs_os[P], clon = env.lon_wes + lon_secs_os[P];
    const float el = height + 500.0f;
    if (!carpet_is_current(layer, g, R, clat, clon, el)) carpet_build(layer, g, R, clat, clon, el);
    if (c.la_n < 0) return c.frame;
    const float gl = rgb_gload;
    const float tint[3] = {r_manual_lighting, g_manual_lighting, b_manual_lighting};
    // Walks by the view's octant because the order of the sprites is the order they blend in.
    carpet_walk_index(g, ren.view_oct, [&](int ia, int io) {
        if (ia > c.la_n || io > c.lo_n) return;
        const carpet_point &p = c.pt[static_cast<std::size_t>(ia) * static_cast<std::size_t>(c.lo_n + 1) + io];
        if (!p.drawn) return;
        const float x = p.p0[0] + el * p.u[0], z = p.p0[2] + el * p.u[2];
        float y = p.p0[1] + el * p.u[1];
        const float dx = x - ren.view_xyz[0], dz = z - ren.view_xyz[2];
        const float f = (dx * dx + dz * dz) / range2;
        // Written as a negated test so that a distance that is not a number is dropped too.
        if (!(f < 1.0f)) return;
        // Limits the height swing by the room above the ground. A sprite 2000 above it gets m =
        // 925 / 2 = 462.5, so its centre stays at least 1537.5 up. From 1075 upward the lowest
        // centre keeps 1075, room for the largest half-height of 1000 plus 75; below that there is
        // no swing.
        const float m = fltlim((y - p.gnd - 1000.0f - 75.0f) / 2.0f, 0.0f, 500.0f);
        y += -m + 2.0f * m * p.jitter;
        float col[3] = {ren.rgb_cloud_flat[0], ren.rgb_cloud_flat[1], ren.rgb_cloud_flat[2]};
        if (atm.lightning_flashing) {
            const float d = std::hypot(x - atm.strikeXYZ[0][0][0], z - atm.strikeXYZ[0][0][2]);
            if (d < 10000.0f) {
                // Near a strike the colour goes toward white: 2500 from it k is 0.75, so each
                // channel is 0.75 plus a quarter of the manual lighting.
                const float k = 1.0f - d / 10000.0f;
                for (int ch = 0; ch < 3; ++ch) col[ch] = k + (1.0f - k) * tint[ch];
            }
        }
        const float r = col[0] * gl, gg = col[1] * gl, b = col[2] * gl, a = 1.0f - f;
        facing_corners(x, y, z, sprite_heading(x, z, p.w, 4000.0f), p.w, p.v, p.st,
                       [&](float vx, float vy, float vz, float s, float t) {
                           c.frame.push_back({vx, vy, vz, s, t, r, gg, b, a});
                       });
    });
    return c.frame;
}

long carpet_builds() { return carpet.builds; }

// Layer -1 matches no real layer, so the next carpet_frame rebuilds. The build count is left
// running.
void carpet_forget()
{
    carpet.layer = -1;
    carpet.pt.clear();
    carpet.frame.clear();
}

// The table entry depends on the cell alone, so a puff stays put from frame to frame: cell (12,
// 50) reads entry 600. A larger therm_prt adds puffs without moving those already there.
bool thermal_cell_has_puff(int i, int j) { return rr(static_cast<long long>(i) * j) < atm.therm_prt; }

// ---- Once a frame ----------------------------------------------------------------------------

void weather_frame_update()
{
    // Rain drift and hail marks.
    const int v = ren.view_type;
    const int inside =
        (v >= CMD_VIEW_FORWARD && v <= CMD_VIEW_PANEL_LOWERED_MORE) || v == CMD_VIEW_HUD || v == CMD_VIEW_WINDSHIELD;
    const float rect[4] = {-wnd.xoff, 0.0f, 1024.0f + wnd.xoff, 768.0f + wnd.yoff};
    weather_fx_step(flt[0].vx, flt[0].vy, flt[0].vz, atm.rain_rat_amb, atm.snow_rat_amb, inside, atm.hail_rat_amb, rect);

    sky_objects_state &s = sky_objects;
    // The shooting star, while the stars show.
    const float k = sky_view.density_root;
    const float rgb[3] = {ren.rgb_sky[7][0] * k, ren.rgb_sky[7][1] * k, ren.rgb_sky[7][2] * k};
    const float vis = atm.vis_flight / nm();
    const float a = star_brightness(rgb[0] + rgb[1] + rgb[2], vis);
    // The same test draw_stars_sun_moon uses: one channel darker than the star brightness is
    // enough. A colour sum of 0.3 at 6 nautical miles gives 0.4 * 0.6 = 0.24; from a sum of 0.5
    // upward the brightness is zero or less.
    const bool stars = std::isfinite(vis) && scene_values.sky_clear && (rgb[0] < a || rgb[1] < a || rgb[2] < a);
    if (stars && clk.puff01) {
        const float u = static_cast<float>(meteor_chance_length(atm.meteorite_code)) * kv_rand_draw_unit();
        if (u < 10.0f) {
            s.star_x = rect[0] + (rect[2] - rect[0]) * kv_rand_draw_unit();
            s.star_dx = 32.0f * kv_rand_draw_unit() - 16.0f;
            s.star_y = rect[1] + (rect[3] - rect[1]) * kv_rand_draw_unit();
            s.star_dy = 12.0f * kv_rand_draw_unit() - 16.0f;
            s.star_age = 0.0f;
        }
    }
    if (stars && s.star_age < 2.0f) {
        // The star moves by its full line length each call, so the next streak begins where the
        // last one ended. Its age runs on clk.prd instead, and at 2 it goes out.
        s.star_x += s.star_dx;
        s.star_y += s.star_dy;
        s.star_age += clk.prd;
    }

    // The cirrus drifts with the wind at its middle.
    for (int layer = 0; layer < 2; ++layer) {
        if (atm.cld_type[layer] != 1 || !std::isfinite(atm.base_h_MSL[layer]) || !std::isfinite(atm.tops_h_MSL[layer]))
            continue;
        float spd = 0.0f, dir = 0.0f, shs, shd, turb;
        wind_at_altitude(0.5f * (atm.base_h_MSL[layer] + atm.tops_h_MSL[layer]), &spd, &dir, &shs, &shd, &turb);
        // Whole degrees in 0..359 to index the lookup tables: -30 becomes 330 and 360 becomes 0.
        const int d = std::isfinite(dir) ? ((intround(dir) % 360) + 360) % 360 : 0;
        const float speed = std::isfinite(spd) ? spd * con.ktstomsc : 0.0f;
        // The direction is where the wind comes from, hence the minus sign: wind from 270 has sine
        // -1 and blows toward +x.
        const float wx = -speed * lookup_sin[d], wz = speed * lookup_cos[d];
        const float coslat = std::fmax(std::cos(ren.view_lat * D2R), 0.01f);
        // Divides by the size of one cirrus cell, so the 0.1 here and the 0.06 below must match
        // the type 1 steps in cloud_layer_grid. At the equator a cell is 0.1 * 60 * 1852 = 11112
        // metres wide, and 20 metres a second shifts 0.0018 of a tile each second.
        s.s_off = wrap01(s.s_off - wx / (0.1f * 60.0f * nm() * coslat) * clk.prd);
        s.t_off = wrap01(s.t_off + wz / (0.06f * 60.0f * nm()) * clk.prd);
    }
}

// ---- Drawers ---------------------------------------------------------------------------------

void draw_stars_sun_moon(const float rgb[3], float x1, float y1, float x2, float y2)
{
    (void)x1, (void)y1, (void)x2, (void)y2;
    const float sky = rgb[0] + rgb[1] + rgb[2];
    const float vis = atm.vis_flight / nm();
    if (!std::isfinite(vis) || !std::isfinite(sky)) return;
    const sky_objects_state &s = sky_objects;

    const float a = star_brightness(sky, vis);
    if (rgb[0] < a || rgb[1] < a || rgb[2] < a) {
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
        glPushMatrix();
        glTranslatef(ren.view_xyz[0], ren.view_xyz[1], ren.view_xyz[2]);
        // The stars lie on a sphere round the eye: a level plane through it at the horizon
        // row's height keeps those below the horizon out, whatever the ground drawn over them
        // leaves uncovered (past the fog's end, or no ground drawn at all).
        const double horizon[4] = {0.0, 1.0, 0.0, -STAR_RADIUS * std::sin(sky_horizon_deg() * D2R)};
        // GL transforms the plane by the matrix current at this call, so it must follow the move
        // to the eye.
        glClipPlane(GL_CLIP_PLANE0, horizon);
        glEnable(GL_CLIP_PLANE0);
        glBegin(GL_POINTS);
        for (int l = 0; l < 4; ++l) {
            glColor4f(rgb_gload, rgb_gload, rgb_gload, (0.8f - 0.2f * l) * a);
            // The lists run between glBegin and glEnd, so they may hold just the commands GL
            // allows there, such as vertices.
            if (star_lists[l]) glCallList(star_lists[l]);
        }
        glEnd();
        if (s.star_age < 2.0f) {
            const bool white = static_cast<int>(std::fabs(s.star_age - 1.0f)) != 0;
            const float c[3] = {white ? 1.0f : r_manual_lighting, white ? 1.0f : g_manual_lighting,
                                white ? 1.0f : b_manual_lighting};
            glColor4f(c[0] * rgb_gload, c[1] * rgb_gload, c[2] * rgb_gload, 1.0f);
            glBegin(GL_LINES);
            glVertex3f(s.star_x, s.star_y, 0.0f);
            glVertex3f(s.star_x + s.star_dx, s.star_y + s.star_dy, 0.0f);
            glEnd();
        }
        glDisable(GL_CLIP_PLANE0);
        glPopMatrix();
    }

    const float amounts[2] = {sun_amount(vis, sun_elev_deg), moon_amount(vis, moon_elev_deg, sky, planet())};
    const float hours[2] = {sun_hour_deg, moon_hour_deg}, decls[2] = {sun_decl, moon_decl};
    for (int b = 0; b < 2; ++b) {
        if (!(amounts[b] > 0.01f)) continue;
        const float h = b == 0 ? 400.0f : 200.0f;
        glPushMatrix();
        glTranslatef(ren.view_xyz[0], ren.view_xyz[1], ren.view_xyz[2]);
        // Three turns aim the y axis at the body and the next step goes 10000 out along it. The
        // same turns are then undone in reverse order, leaving the picture upright at that place
        // before it is faced to the view. Changing one turn means changing its partner.
        glRotatef(flt[0].lat, 1, 0, 0);
        glRotatef(hours[b], 0, 0, 1);
        glRotatef(-decls[b], 1, 0, 0);
        glTranslatef(0.0f, 10000.0f, 0.0f);
        glRotatef(decls[b], 1, 0, 0);
        glRotatef(-hours[b], 0, 0, 1);
        glRotatef(-flt[0].lat, 1, 0, 0);
        glRotatef(-ren.final_psi, 0, 1, 0);
        glRotatef(ren.final_the, 1, 0, 0);
        if (b == 0)
            OGL_2dquad(TEX_LIGHTS, 108, amounts[b], -h, -h, 0, 0.5f, -h, h, 0, 1, h, h, 0.25f, 1, h, -h, 0.25f, 0.5f, 1, BLEND_ON);
        else
            OGL_2dquad(moon_slot(moon_phase), 49, amounts[b], -h, -h, 0, 0, -h, h, 0, 1, h, h, 1, 1, h, -h, 1, 0,
                       1, BLEND_ON);
        if (ren.glare_rat > 0.0f) {
            const float g = 5.0f * h;
            OGL_2dquad(TEX_LIGHTS, 49, fltlim(ren.glare_rat, 0.0f, 1.0f), -g, -g, 0.5f, 0, -g, g, 0.5f, 1, g, g, 1, 1, g, -g, 1,
                       0, 1, BLEND_ON);
        }
        glPopMatrix();
    }
}

void draw_thermal_puffs()
{
    if (!(atm.therm_prt >= 0.01f)) return;
    const int P = planet();
    const int n = P ? 320 : 400;
    // The sprite's half-size is three quarters of the mean cell spacing along z, so neighbouring
    // puffs overlap. A mesh with no extent gives 0 and nothing is drawn.
    const float s = 0.75f * (regn_xyz[0][0][2] - regn_xyz[0][n - 1][2]) / static_cast<float>(n);
    if (!(s > 0.0f)) return;
    const float R = fltlim(atm.vis_flight, 0.0f, clear_vis());
    if (!(R > 0.0f)) return;
    const float ft = con.fttomtrs > 0.0f ? con.fttomtrs : 0.3048f;
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    OGL_bind(TEX_CUMULUS, 0);
    // Each cell reads its corner at i + 1, j + 1, so the upper limits stop one short of the mesh
    // size.
    const int i1 = intlim(ren.i1_plot, 0, REGN_I - 2), i2 = intlim(ren.i2_plot, 0, REGN_I - 1);
    const int j1 = intlim(ren.j1_plot, 0, REGN_J - 2), j2 = intlim(ren.j2_plot, 0, REGN_J - 1);
    glBegin(GL_QUADS);
    for (int i = i1; i < i2; ++i)
        for (int j = j1; j < j2; ++j) {
            if (!thermal_cell_has_puff(i, j)) continue;
            const float x = 0.5f * (regn_xyz[i][j][0] + regn_xyz[i + 1][j + 1][0]);
            const float z = 0.5f * (regn_xyz[i][j][2] + regn_xyz[i + 1][j + 1][2]);
            const float y = atm.therm_alt_ft * ft + 0.5f * (regn_xyz[i][j][1] + regn_xyz[i + 1][j + 1][1]);
            const float dx = x - ren.view_xyz[0], dz = z - ren.view_xyz[2];
            const float f = (dx * dx + dz * dz) / (R * R);
            if (!(f < 1.0f)) continue;
            glColor4f(ren.rgb_cloud_flat[0] * rgb_gload, ren.rgb_cloud_flat[1] * rgb_gload,
                      ren.rgb_cloud_flat[2] * rgb_gload, 1.0f - f);
            float st[4];
            cumulus_sprite((i + j) % 6, st);
            facing_sprite(x, y, z, sprite_heading(x, z, s, 4.0f * s), s, s, st);
        }
    glEnd();
}

void hold_cloud_picture(int on) { clouds_picture_hold(on != 0); }

void draw_cloud_layer(int layer)
{
    float h = cloud_layer_height(layer, ren.view_ele);
    if (h == NO_LAYER) return;
    const int type = atm.cld_type[layer];
    // Adds 2 percent of the eye's height over local_y_vp: 20 at 1000. The carpet's elevation thus
    // drifts as the eye climbs, which its reground tolerance absorbs.
    h += 0.02f * (ren.view_xyz[1] - env.local_y_vp);
    const float r = fltlim(ren.fog_far, 0.0f, clear_vis());
    if (!(r > 0.0f)) return;
    const layer_grid g = cloud_layer_grid(type, r);
    if (type == 1) {
        clouds_picture_lay_back();  // a layer held in the picture lies beyond the sheet
        // The strips have a single winding, and the sheet must show from above and from below.
        // Culling is switched on again afterwards whatever it was before, so callers should expect
        // it on.
        glDisable(GL_CULL_FACE);
        draw_cirrus(layer, h, g, sky_objects.s_off, sky_objects.t_off, r * r);
        glEnable(GL_CULL_FACE);
    } else if (type == 4) {
        draw_carpet(layer, h, g, r * r);
    } else {
        clouds_draw(layer);
    }
}
