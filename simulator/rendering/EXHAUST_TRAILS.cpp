// The exhaust-trail display of the user aircraft (flight-model display mode 5): per engine a
// ring of square wire frames across the exhaust's path that drift with the wind (at least
// 4 m/s downwind), grow, twist with the propeller swirl and turn from yellow to red as they
// age. They age once a frame in that mode, in view or not; the passes only draw them.
#include "EXHAUST_TRAILS.H"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "HL_ENGINE_TYPES.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "HL_CLOCK.H"

// Moves exhaust elements through one ring per engine, with trail_next naming the slot each engine
// writes next. emit_exhaust_trail fills that slot and takes the path's direction from the element
// before it; exhaust_trails_frame_update then ages and moves the live elements and works out their
// corners, which draw_exhaust_trails joins from slot to slot. The corners of a new element are
// therefore good only after an update has followed its emission. The slot after the newest is kept
// dead, so a full ring never joins its newest element to its oldest.
trail_elem trail_ring[8][TRAIL_RING];
int trail_next[8];

namespace {

float spread() { return 0.75f + kv_rand_draw_unit(0.5f); }

// The remainder of a negative number is negative in C++, hence the second step: -1 gives
// TRAIL_RING - 1, the slot before slot 0.
int wrap(int i) { return (i % TRAIL_RING + TRAIL_RING) % TRAIL_RING; }

int engines() { return intlim(pln[0].num_engines, 0, 8); }

bool trail_mode() { return ren_services.fm_display_mode && ren_services.fm_display_mode() == 5; }

}  // namespace

void trail_wind(float *w)
{
    w[0] = atm.wind_X_msc, w[1] = atm.wind_Y_msc, w[2] = atm.wind_Z_msc;
    // The vertical wind counts in this test but is kept as it is; only the horizontal part is
    // replaced. The direction is the one the wind comes from, in degrees: 90 gives w[0] = -4 and
    // w[2] near 0.
    if (std::hypot(w[0], w[1], w[2]) < 4.0f) {
        const float dir = atm.set_wind_dir_true[0] * 0.017453292f;
        w[0] = -4.0f * std::sin(dir);
        w[2] = 4.0f * std::cos(dir);
    }
}

// Rises to 1 over the first 4% of the life, then falls in a line to about 0.04 at its end. Both
// branches give 1 at f = 0.04, so there is no jump; the added 0.01 keeps a zero life from dividing
// by zero.
float trail_alpha(float age, float life)
{
    const float f = age / (life + 0.01f);
    return f < 0.04f ? 25.0f * f : 1.04f - f;
}

void emit_exhaust_trail(const float *position, const float *velocity, float size, float grow, float life, int e)
{
    if (e < 0 || e > 7 || !position || !velocity) return;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(position[k]) || !std::isfinite(velocity[k])) return;
    // Written as a negation so that a NaN size is refused as well.
    if (!(size >= 0.01f)) return;
    const pln_struct &a = pln[0];
    float swirl;
    if (engn_type_is_prop(a.engn_type[e])) {
        // A speed over a radius is a turning rate in radians per second: a wash of 6 at a length
        // of 2 gives 3.
        swirl = a.semilen_SEG[e] > 0.0f ? std::fabs(flt[0].POINT_side_wash[e]) / a.semilen_SEG[e] : 0.0f;
        if (a.prop_dir[e] < 0.0f) swirl = -swirl;
    } else {
        swirl = a.Xarm[e] > 0.01f ? -1.5f : a.Xarm[e] < -0.01f ? 1.5f : 0.0f;
    }
    const int w = wrap(trail_next[e]), prev = wrap(w - 1), next = wrap(w + 1);
    trail_next[e] = next;
    trail_elem &t = trail_ring[e][w];
    t.live = 1;
    t.age = 0.0f;
    t.life = life;
    for (int k = 0; k < 3; ++k) t.pos[k] = position[k], t.vel[k] = velocity[k];
    trail_ring[e][next].live = 0;  // a new element never has a live successor
    float hdg = 0.0f, pit = 0.0f;
    const trail_elem &p = trail_ring[e][prev];
    // The square is set across the line from the previous element, where that one has drifted to
    // by now. Without a live predecessor both angles stay 0 and the square faces along z.
    if (p.live) {
        const float dx = t.pos[0] - p.pos[0], dy = t.pos[1] - p.pos[1], dz = t.pos[2] - p.pos[2];
        hdg = std::atan2(-dx, dz);
        const float hz = std::sqrt(dx * dx + dz * dz);
        pit = hz > 0.0f ? std::atan(-dy / hz) : 0.0f;
    }
    t.sin_hdg = std::sin(hdg), t.cos_hdg = std::cos(hdg);
    t.sin_pit = std::sin(pit), t.cos_pit = std::cos(pit);
    t.grow = grow * spread();
    t.size = size * (0.5f + kv_rand_draw_unit());
    t.roll = kv_rand_draw_unit(0.2f) - 0.1f;
    t.swirl = swirl;
}

void clear_engine_rings()
{
    std::memset(trail_ring, 0, sizeof trail_ring);
    std::memset(trail_next, 0, sizeof trail_next);
}

void exhaust_trails_frame_update()
{
    if (prg.paused || !trail_mode()) return;
    // The element's own speed decays by a factor of 1 - 3 dt a frame: at dt = 0.02 it keeps 94%.
    const float dt = clk.prd, k = 1.0f - 3.0f * dt;
    float W[3];
    trail_wind(W);
    for (int e = 0; e < engines(); ++e)
        for (trail_elem &t : trail_ring[e]) {
            if (!t.live) continue;
            t.age += dt;
            if (t.age > t.life) t.live = 0;
            // The wind is added apart from vel, so the drift goes on after the exhaust's own speed
            // has died away.
            for (int i = 0; i < 3; ++i) t.pos[i] += (t.vel[i] + W[i]) * dt, t.vel[i] *= k;
            t.size += spread() * t.grow * dt;
            t.roll = std::fmod(t.roll + spread() * t.swirl * dt, 6.2831853f);
            // fmod keeps the sign, so a negative swirl needs this to hold roll within one positive
            // turn.
            if (t.roll < 0.0f) t.roll += 6.2831853f;
            // size is half the square's side, so the centre stays that far above the ground height
            // under the aircraft.
            t.pos[1] = std::fmax(t.pos[1], env.local_y_cg + t.size);
            const float S = t.size, c = std::cos(t.roll), s = std::sin(t.roll);
            const float sq[4][2] = {{-S, -S}, {-S, S}, {S, S}, {S, -S}};
            for (int j = 0; j < 4; ++j) {
                // Turns the corner by roll in the square's own plane; the lines below then tilt it
                // by pitch and heading.
                const float u = sq[j][0] * c - sq[j][1] * s, v = sq[j][0] * s + sq[j][1] * c;
                float *q = t.corner[j];
                q[0] = t.pos[0] + u * t.cos_hdg - v * t.sin_pit * t.sin_hdg;
                q[1] = t.pos[1] + v * t.cos_pit;
                q[2] = t.pos[2] + u * t.sin_hdg + v * t.sin_pit * t.cos_hdg;
                // Out of the region (the height held to the same limits as x) it ends.
                if (!(q[0] >= ren.lox && q[0] <= ren.hix && q[1] >= ren.lox && q[1] <= ren.hix && q[2] >= ren.loz &&
                      q[2] <= ren.hiz))
                    t.live = 0;
            }
        }
}

void shift_exhaust_trails(void (*move)(float *x, float *y, float *z))
{
    for (auto &ring : trail_ring)
        for (trail_elem &t : ring) {
            if (!t.live) continue;
            move(&t.pos[0], &t.pos[1], &t.pos[2]);
            // The corners move too, since a pass may draw them before the next update works them
            // out again, as while paused.
            for (auto &q : t.corner) move(&q[0], &q[1], &q[2]);
        }
}

void draw_exhaust_trails()
{
    view_box_setup(5000.0f);
    if (!in_view_footprint(flt[0].x, flt[0].z)) return;
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    for (int e = 0; e < engines(); ++e)
        for (int i = 0; i < TRAIL_RING; ++i) {
            const trail_elem &t = trail_ring[e][i], &n = trail_ring[e][wrap(i + 1)];
            if (!t.live || !n.live) continue;  // the newest is never drawn
            const float f = t.age / (t.life + 0.01f);
            glColor4f(rgb_gload, rgb_gload * (1.0f - f), 0.0f, 0.25f * trail_alpha(t.age, t.life));
            glBegin(GL_LINE_STRIP);
            // The fifth point repeats the first and closes the square.
            for (int j = 0; j <= 4; ++j) glVertex3fv(t.corner[j % 4]);
            glEnd();
            glBegin(GL_LINES);
            for (int j = 0; j < 4; ++j) glVertex3fv(t.corner[j]), glVertex3fv(n.corner[j]);
            glEnd();
        }
}
