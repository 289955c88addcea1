// Road vehicles: the frame's car list the road and land-use passes fill, ten extruded
// meshes built from profile tables, and at night their head, tail, brake, signal and
// flasher lights.
#include <GL/gl.h>

#include <cmath>
#include <utility>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "HL_CLOCK.H"

// Collects the road vehicles near the viewpoint, draws the closer bodies as one batch of triangles
// and, in the dark, adds their lights. build_car_meshes has to fill car_mesh before drawing; then
// in a frame reset_cars empties the list, add_car fills it and draw_cars reads it. The list in
// vec_car_any keeps its storage between frames, so cars_in_use, not the vector's size, tells how
// many entries are valid. cars_frame_update flips the phases that the flashing lights share.
int cars_in_use, car_bodies_drawn;
float car_range_lit_sqr = 3429904.0f, car_range_unlit_sqr = 3429904.0f;
float car_mesh[10][40][5];
// Lights are drawn through this pointer, so another function with the same signature can take
// their place.
void (*car_lite)(float x, float y, float z, float r, float g, float b, float a, float size, int i1, int i2,
                 int kind) = util_point_lite_draw;
// The two flicker phases start opposite and are flipped together, so one is on while the other is
// off.
int car_side_phase, car_flicker_phase[2] = {0, 1}, car_head_phase, car_signal_phase;

namespace {

constexpr float ONE_NM_SQR = 3429904.0f;       // 1852 m squared
constexpr float LIT_RANGE_SQR = 2143689984.0f;  // 46300 m squared: 25 nm

// A side profile of ten points for the lower and the upper edge, listed from nose to tail.
// Stations and heights are in the profile's own units, which the two scales turn into shares of L
// and H; widths are shares of W.
struct body_class {
    float W, H, L;
    float station_scale, height_scale;
    float lo_station[10], lo_height[10], up_station[10], up_height[10], lo_width[10], up_width[10];
};

const body_class car_body = {1.86944f, 1.21158f, 4.56438f, 50.4f, 13.5f,
                             {0, 6, 8, 11.5f, 13.1f, 37.4f, 39, 42.5f, 44.5f, 50.4f},
                             {2.5f, 2, 0, 0, 1.6f, 1.6f, 0, 0, 2, 2.6f},
                             {0.9f, 8, 18.9f, 23.4f, 29.2f, 36, 42, 47, 48.6f, 50.1f},
                             {5.2f, 8.5f, 9, 11.6f, 13.5f, 13.3f, 11.7f, 9.8f, 9.7f, 9.6f},
                             {0.9f, 1, 1, 1, 1, 1, 1, 1, 1, 0.9f},
                             {0.9f, 1, 1, 1, 1, 1, 1, 1, 1, 0.9f}};
const body_class long_body = {2.4f, 2.5f, 11.0f, 1.0f, 1.0f,
                              {0, 0.1f, 0.15f, 0.22f, 0.27f, 0.63f, 0.68f, 0.75f, 0.8f, 1},
                              {0.2f, 0.2f, 0, 0, 0.2f, 0.2f, 0, 0, 0.2f, 0.2f},
                              {0, 0.05f, 0.31f, 0.31f, 0.35f, 0.35f, 0.8f, 0.9f, 0.9f, 1},
                              {0.5f, 1, 1, 0.3f, 0.3f, 0.9f, 0.9f, 0.9f, 0.3f, 0.3f},
                              {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                              {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};

void vertex(const float *v)
{
    glTexCoord2f(v[3], v[4]);
    glVertex3f(v[0], v[1], v[2]);
}

}  // namespace

// Points 0 to 19 are the lower ring and 20 to 39 the upper. Within a ring the first ten run nose
// to tail on the right, the next ten tail to nose on the left.
void build_car_mesh(float (&mesh)[40][5], int type)
{
    type = intlim(type, 0, 9);
    const body_class &b = type == 9 ? long_body : car_body;
    // Types 4 to 9 start again from the first texture row, so type 4 shares row 0 with type 0,
    // while type 9 has row 5.
    const int row = type < 4 ? type : type - 4;
    // Rows are 34 texels apart but span 33, which leaves a gap to the next row: row 2 runs from
    // 68/256 to 101/256.
    const float t0 = 34.0f * row / 256.0f, t1 = (34.0f * row + 33.0f) / 256.0f;
    for (int ring = 0; ring < 2; ++ring) {
        const float *station = ring ? b.up_station : b.lo_station, *height = ring ? b.up_height : b.lo_height;
        const float *width = ring ? b.up_width : b.lo_width;
        for (int k = 0; k < 20; ++k) {
            // Mirrors the index on the left side, so k = 10 uses the tail point 9 and k = 19 the
            // nose point 0.
            const int e = k < 10 ? k : 19 - k;
            const float side = k < 10 ? 0.5f : -0.5f;
            float *v = mesh[ring * 20 + k];
            v[0] = side * b.W * width[e];
            v[1] = b.H * height[e] / b.height_scale;
            // Centres the length on the origin with the nose at -z: car station 0 gives -2.28 and
            // station 50.4 gives +2.28.
            v[2] = b.L * (station[e] / b.station_scale - 0.5f);
            v[3] = (v[2] + b.L / 2.0f) / b.L;
            v[4] = t0 + (t1 - t0) * v[1] / b.H;
        }
    }
}

namespace {

// The mesh's two quad strips in drawing order: each vertex's index in the mesh and the normal
// in force when it is given.
struct strip_vertex {
    int index;
    float n[3];
};
struct mesh_strips {
    strip_vertex side[42], top[20];
    mesh_strips()
    {
        float n[3] = {1, 0, 0};
        auto normal = [&](float x, float y, float z) { n[0] = x, n[1] = y, n[2] = z; };
        // Twenty-one steps over twenty points: k = 20 returns to point 0 and closes the band round
        // the body. A normal stays in force until the next one is set: right, rear, left, front.
        for (int k = 0; k <= 20; ++k) {
            if (k == 0 || k == 20) normal(1, 0, 0);
            if (k == 9) normal(0, 0, 1);
            if (k == 10) normal(-1, 0, 0);
            if (k == 18) normal(0, 0, -1);
            side[2 * k] = {20 + k % 20, {n[0], n[1], n[2]}};
            side[2 * k + 1] = {k % 20, {n[0], n[1], n[2]}};
        }
        // Pairs the left and right points of the upper ring from nose to tail. The tilted normals
        // from k = 3 and k = 6 are for the front and rear slopes; the rest face up.
        for (int k = 0; k < 10; ++k) {
            if (k == 0 || k == 5 || k == 8) normal(0, 1, 0);
            if (k == 3) normal(0, 0.7f, -0.7f);
            if (k == 6) normal(0, 0.7f, 0.7f);
            top[2 * k] = {39 - k, {n[0], n[1], n[2]}};
            top[2 * k + 1] = {20 + k, {n[0], n[1], n[2]}};
        }
    }
};
const mesh_strips strips;

// The frame's car bodies as triangles of x, y, z, normal, s, t, drawn in one call.
std::vector<float> car_batch;

// One mesh turned by psi degrees about the downward y axis and moved to (x, y, z), each quad
// of its strips as two triangles.
void batch_car(const float (&mesh)[40][5], float x, float y, float z, float psi)
{
    // Heading 90 takes the nose from -z to +x, matching the forward direction the lights use in
    // draw_cars. Normals get the same turn but no shift.
    const float c = std::cos(psi * 0.0174532925f), s = std::sin(psi * 0.0174532925f);
    auto put = [&](const strip_vertex &v) {
        const float *m = mesh[v.index];
        car_batch.insert(car_batch.end(), {x + m[0] * c - m[2] * s, y + m[1], z + m[0] * s + m[2] * c,
                                           v.n[0] * c - v.n[2] * s, v.n[1], v.n[0] * s + v.n[2] * c, m[3], m[4]});
    };
    auto strip = [&](const strip_vertex *sv, int count) {
        // Splits the quad q, q+1, q+3, q+2 along one diagonal with the same winding for both
        // halves. A car comes to 20 side and 9 top quads, or 174 vertices.
        for (int q = 0; q + 3 < count; q += 2) {
            put(sv[q]), put(sv[q + 1]), put(sv[q + 3]);
            put(sv[q]), put(sv[q + 3]), put(sv[q + 2]);
        }
    };
    strip(strips.side, 42);
    strip(strips.top, 20);
}

// A mesh turned any way about the upright: the radius its corners turn in and its height range.
struct mesh_reach {
    float r, lo, hi;
};
mesh_reach reach_of(const float (&mesh)[40][5])
{
    float reach = 0.0f, lo = mesh[0][1], hi = mesh[0][1];
    for (const float *v : mesh) {
        reach = fltmax2(reach, v[0] * v[0] + v[2] * v[2]);
        lo = fltmin2(lo, v[1]), hi = fltmax2(hi, v[1]);
    }
    // The small margin stops rounding from hiding a car whose edge just touches the view. Using a
    // radius makes the result hold for any heading, so one per mesh type is enough.
    return {std::sqrt(reach) * 1.001f + 0.01f, lo, hi};
}

// Whether a mesh of that reach placed at (x, y, z) lies wholly outside the view: the box round
// the circle its corners turn in.
bool car_unseen(const float clip[16], const mesh_reach &m, float x, float y, float z)
{
    float corner[8][3];
    // The bits of k pick the corner: 1 for x, 2 for height, 4 for z.
    for (int k = 0; k < 8; ++k)
        corner[k][0] = x + (k & 1 ? m.r : -m.r), corner[k][1] = y + (k & 2 ? m.hi + 0.01f : m.lo - 0.01f),
        corner[k][2] = z + (k & 4 ? m.r : -m.r);
    return OGL_clip_unseen(clip, corner[0], 8, 3);
}

}  // namespace

void draw_car_mesh(const float (&mesh)[40][5])
{
    for (const auto &part : {std::make_pair(strips.side, 42), std::make_pair(strips.top, 20)}) {
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k < part.second; ++k) {
            glNormal3fv(part.first[k].n);
            vertex(mesh[part.first[k].index]);
        }
        glEnd();
    }
}

void build_car_meshes()
{
    for (int i = 0; i < 10; ++i) build_car_mesh(car_mesh[i], i);
}

void reset_cars()
{
    cars_in_use = 0;
    // In the dark, lit cars are kept out to 25 nm, though their bodies are still drawn only within
    // 1 nm.
    car_range_lit_sqr = dark_ratio > 0.3f ? LIT_RANGE_SQR : ONE_NM_SQR;
    car_range_unlit_sqr = ONE_NM_SQR;
}

void add_car(int seed, float x, float y, float z, float psi, int lites, int brakes, int blinker)
{
    // Taking the remainder before negating avoids overflow on the lowest int. Seed -12347 becomes
    // 2347, hence type 7.
    const int s = seed < 0 ? -(seed % 10000) : seed;
    int type = s % 10;
    // Types 8 and 9 are made rarer: with s = 18 and a table value of 0.7, the type becomes 18 % 8
    // = 2. The choice rests on the seed, so a car keeps its type between frames.
    if ((type == 8 || type == 9) && randrat[s % 10000] > 0.4f) type = s % 8;
    const float dx = x - ren.view_xyz[0], dz = z - ren.view_xyz[2];
    const float d2 = dz * dz + dx * dx;
    // Written as a negated test so that a NaN position is rejected too. The distance is horizontal
    // only.
    if (!(d2 <= (lites ? car_range_lit_sqr : car_range_unlit_sqr))) return;
    ++cars_in_use;
    // Grows only when the frame needs more entries than before; a reused entry holds old data, so
    // whatever draw_cars reads must be set below. The reference is taken after the push, which may
    // move the storage.
    if (static_cast<int>(vec_car_any.size()) < cars_in_use) vec_car_any.push_back(zero_car_any);
    vec_car_any_struct &c = vec_car_any[cars_in_use - 1];
    c.type = type;
    c.xyzpsidissqr[0] = x, c.xyzpsidissqr[1] = y, c.xyzpsidissqr[2] = z;
    c.xyzpsidissqr[3] = psi, c.xyzpsidissqr[4] = d2;
    c.lites = static_cast<char>(lites);
    c.brakes = static_cast<char>(brakes);
    c.blinker = static_cast<char>(blinker);
}

void cars_frame_update()
{
    if (clk.puff5) car_side_phase = !car_side_phase;
    if (clk.puff20) car_flicker_phase[0] = !car_flicker_phase[0], car_flicker_phase[1] = !car_flicker_phase[1];
    if (clk.puff10) car_head_phase = !car_head_phase;
    if (clk.puff2) car_signal_phase = !car_signal_phase;
}

void draw_cars()
{
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    OGL_bind(TEX_CARS, 0);
    car_batch.clear();
    car_bodies_drawn = 0;
    // Bodies wholly outside the view, narrowed to the scissor box, are not handed to the driver;
    // the last one is, whatever its place, so that the draw leaves the driver's state as before.
    int last = cars_in_use - 1;
    while (last >= 0 && !(vec_car_any[last].xyzpsidissqr[4] < ONE_NM_SQR)) --last;
    float clip[16];
    // The last near car is drawn regardless, so with a single entry there is nothing to cull.
    const bool culls = last > 0 && OGL_seen_clip_matrix(clip);
    mesh_reach reach[10];
    if (culls)
        for (int t = 0; t < 10; ++t) reach[t] = reach_of(car_mesh[t]);
    for (int n = 0; n <= last; ++n) {
        const vec_car_any_struct &c = vec_car_any[n];
        // Cars farther off are in the list for their lights alone.
        if (!(c.xyzpsidissqr[4] < ONE_NM_SQR)) continue;
        const int type = intlim(c.type, 0, 9);
        const float(&mesh)[40][5] = car_mesh[type];
        if (culls && n < last && car_unseen(clip, reach[type], c.xyzpsidissqr[0], c.xyzpsidissqr[1], c.xyzpsidissqr[2]))
            continue;
        batch_car(mesh, c.xyzpsidissqr[0], c.xyzpsidissqr[1], c.xyzpsidissqr[2], c.xyzpsidissqr[3]);
        ++car_bodies_drawn;
    }
    if (!car_batch.empty()) {
        const GLsizei stride = 8 * sizeof(float);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // The pointers refer straight into car_batch, which must not change until glDrawArrays
        // returns. A vertex is eight floats: position at 0, normal at 3, texture at 6.
        glVertexPointer(3, GL_FLOAT, stride, car_batch.data());
        glNormalPointer(GL_FLOAT, stride, car_batch.data() + 3);
        glTexCoordPointer(2, GL_FLOAT, stride, car_batch.data() + 6);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(car_batch.size() / 8));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    if (!(dark_ratio > 0.3f)) return;
    util_point_lite_init(0);
    util_point_lite_setref(0, 0, 0, 0, 0, 0);
    for (int n = 0; n < cars_in_use; ++n) {
        const vec_car_any_struct &c = vec_car_any[n];
        if (!c.lites) continue;
        const float psi = c.xyzpsidissqr[3] * 0.0174532925f;
        // Forward and right on the ground: heading 0 gives (0, -1) and (1, 0) in x, z, so the
        // offsets below are in the car's own frame.
        const float fx = std::sin(psi), fz = -std::cos(psi), rx = std::cos(psi), rz = std::sin(psi);
        auto lite = [&](float fwd, float right, float up, float r, float g, float b, float a, float size) {
            car_lite(c.xyzpsidissqr[0] + fwd * fx + right * rx, c.xyzpsidissqr[1] + up,
                                 c.xyzpsidissqr[2] + fwd * fz + right * rz, r, g, b, a, size, -1, n, 'j');
        };
        // Distances from the car's centre, A back to the tail lights and B forward to the
        // headlights, longer for the long body.
        const float A = c.type == 9 ? 6.0f : 4.0f, B = c.type == 9 ? 6.0f : 3.0f;
        if (c.type == 9) {
            // The two flashers sit on opposite sides and swap with the side phase; their opposite
            // flicker phases make one large while the other is small.
            const float side = car_side_phase ? -1.0f : 1.0f;
            lite(3.0f, 0.8f * side, 3.0f, 1.0f, 0.2f, 0.2f, 1.0f, car_flicker_phase[0] ? 3.0f : 1.0f);
            lite(-4.5f, -0.8f * side, 3.0f, 1.0f, 0.2f, 0.2f, 1.0f, car_flicker_phase[1] ? 3.0f : 1.0f);
        } else if (c.type == 8) {
            lite(-1.0f, car_side_phase ? -0.8f : 0.8f, 2.0f, 0.5f, 0.5f, 1.0f, 1.0f, car_flicker_phase[0] ? 3.0f : 1.0f);
        }
        // The car's heading relative to the view, brought within half a turn: 350 against 10 gives
        // 340, then -20, so the car is heading away and shows its tail lights.
        float rel = std::fmod(c.xyzpsidissqr[3] - ren.final_psi, 360.0f);
        if (rel > 180.0f) rel -= 360.0f;
        if (rel < -180.0f) rel += 360.0f;
        const bool away = rel >= -90.0f && rel <= 90.0f;
        if (!away) {
            // Types 8 and 9 show one headlight at a time, changing sides with car_head_phase; the
            // others show both.
            const bool one = c.type >= 8;
            if (!one || car_head_phase) lite(B, 0.8f, 1.0f, 1, 1, 1, 1, 1);
            if (!one || !car_head_phase) lite(B, -0.8f, 1.0f, 1, 1, 1, 1, 1);
        } else {
            const float base = c.brakes ? 1.0f : 0.5f;
            // Blinker 0 flashes the left light and 2 the right; other values flash neither. The
            // light drops to zero alpha on one phase and returns to its brake or running level on
            // the other.
            const float left = c.blinker == 0 && car_signal_phase ? 0.0f : base;
            const float right = c.blinker == 2 && car_signal_phase ? 0.0f : base;
            lite(-A, -0.8f, 1.0f, 1, 0, 0, left, 1);
            lite(-A, 0.8f, 1.0f, 1, 0, 0, right, 1);
        }
    }
    util_point_lite_close();
}
