// Ships, oil rigs and wakes. Once a frame, before the flight model and whatever the camera
// sees, the decks tell the flight model what the user aircraft stands over, the carrier's
// wires and catapult take it, and the wakes are laid and aged; the passes only draw the
// boats, their lights, the landing aid's ball and the wakes.
#include "SHIPS.H"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "EXHAUST_TRAILS.H"
#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "HL_CLOCK.H"

wake_point wake_seg[6][WAKE_SEGS][3];
int wake_alive[6][WAKE_SEGS];
int wake_newest[6];
float wake_last_x[6], wake_last_z[6];

namespace {

constexpr int BOAT_CARRIER = 0, BOAT_FRIGATE = 1, BOAT_RIG = 3, BOAT_PLATFORM = 4;
constexpr float CARRIER_SPEED = 15.0f;

const float wake_spacing[3] = {75.0f, 50.0f, 4.0f}, wake_edge[3] = {30.0f, 20.0f, 2.0f},
            wake_centre[3] = {40.0f, 25.0f, 3.0f};

const float deck_a[6][2] = {{-19, 160}, {-19, -56}, {-15, -154}, {15, -154}, {20, -62}, {20, 154}};
const float deck_b[4][2] = {{-19, 112}, {-35, 80}, {-35, -51}, {-19, -56}};
const float deck_c[4][2] = {{20, -62}, {36, -39}, {36, 98}, {19, 98}};
const float wire_area[4][2] = {{-16, 136}, {-23, 80}, {5, 76}, {13, 131}};
const float catapult_box[4][2] = {{-16.5f, -51}, {-16.5f, -59}, {-8.5f, -59}, {-8.5f, -51}};

bool pose_finite(int b)
{
    for (float v : {env.boat_x[b], env.boat_y[b], env.boat_z[b], env.boat_the[b], env.boat_psi[b], env.boat_phi[b]})
        if (!std::isfinite(v)) return false;
    return true;
}

// A node of the aircraft's mesh cell is water.
bool cell_wet(int i, int j)
{
    for (int di = 0; di <= 1; ++di)
        for (int dj = 0; dj <= 1; ++dj) {
            const int a = i + di, b = j + dj;
            if (a < 0 || a >= REGN_I || b < 0 || b >= REGN_J) continue;
            if (regn_landuse[a][b] == 14 || regn_landuse[a][b] == 15) return true;
        }
    return false;
}

bool in_region(float x, float z) { return x >= ren.lox && x <= ren.hix && z >= ren.loz && z <= ren.hiz; }

// A boat whose deck the aircraft may use: a sound pose inside the loaded region.
bool boat_present(int b) { return pose_finite(b) && in_region(env.boat_x[b], env.boat_z[b]); }

void on_deck(float top, int tex)
{
    env.obj_y_top = top;
    env.surf_tex = tex;
}

void carrier_deck()
{
    flt_struct &f = flt[0];
    const float a = std::sin(env.boat_psi[0] * 0.017453292f), b = std::cos(env.boat_psi[0] * 0.017453292f);
    const float px = f.x - env.boat_x[0], pz = f.z - env.boat_z[0];
    const bool over_deck = inside_rot_poly(deck_a, 6, px, pz, a, b) || inside_rot_poly(deck_b, 4, px, pz, a, b) ||
                           inside_rot_poly(deck_c, 4, px, pz, a, b);
    if (over_deck) {
        env.over_carr = 1;
        env.surf_tex = TEX_RWY_PAVEMENT;
    }
    const float V = f.V_msc;
    const bool speed_known = std::isfinite(V);
    if (set.arresting_gear && f.onground_any && !set.wire_caught && speed_known && std::fabs(f.beta) < 90.0f &&
        V - CARRIER_SPEED > 10.0f && inside_rot_poly(wire_area, 4, px, pz, a, b)) {
        set.wire_caught = 1;
        const float closing = (V - CARRIER_SPEED) * 0.5f;
        set.arrest_decel = closing * closing * 2.0f / 100.0f;
    }
    // Only the deck's own wire lets go against the carrier's speed: a wire caught elsewhere holds
    // down to the flight model's own release.
    if (over_deck && set.wire_caught && speed_known && V - CARRIER_SPEED < -2.0f) set.wire_caught = 0;
    if (f.onground_all && !set.wire_caught && !set.catapult_firing && !set.catapult_hooked && speed_known &&
        V - CARRIER_SPEED < 20.0f && inside_rot_poly(catapult_box, 4, px, pz, a, b)) {
        place_lever(0, lever::parkbrake, 1.0f);
        set.catapult_hooked = 1;
    }
}

void frigate_deck()
{
    const flt_struct &f = flt[0];
    const float a = std::sin(env.boat_psi[1] * 0.017453292f), b = std::cos(env.boat_psi[1] * 0.017453292f);
    const float pad[4][2] = {{-15, 70}, {-15, 40}, {15, 40}, {15, 70}};
    if (inside_rot_poly(pad, 4, f.x - env.boat_x[1], f.z - env.boat_z[1], a, b)) {
        env.over_frig = 1;
        env.surf_tex = TEX_RWY_PAVEMENT;
    }
}

// The rigs stand unturned: their helideck square about the boat's point.
void rig_deck(int boat, const sea_mesh &m)
{
    const float px = flt[0].x - env.boat_x[boat], pz = flt[0].z - env.boat_z[boat];
    if (px >= m.pad[0] && px <= m.pad[1] && pz >= m.pad[2] && pz <= m.pad[3]) {
        env.over_obs = 1;
        on_deck(env.boat_y[boat] + m.deck_y, TEX_RWY_PAVEMENT);
    }
}

void draw_wake(int slot, float y)
{
    const int s = slot;
    float x = 0, z = 0, speed = 1;
    if (slot < 2) x = env.boat_x[slot], z = env.boat_z[slot], speed = slot == 0 ? 15.0f : 10.0f;
    else x = flt[0].x, z = flt[0].z, speed = std::isfinite(flt[0].V_msc) ? std::fmax(flt[0].V_msc, 1.0f) : 1.0f;
    if (!in_region(x, z)) return;
    const float dx = x - ren.view_xyz[0], dz = z - ren.view_xyz[2];
    if (!(std::sqrt(dx * dx + dz * dz) < atm.vis_terr + 1000.0f)) return;
    view_box_setup(100.0f);
    OGL_bind(TEX_WAKE, 0);
    const float life = 30.0f * wake_spacing[s] / speed;
    const float st[3][2] = {{1.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 1.0f}};
    glBegin(GL_QUADS);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < WAKE_SEGS; ++i) {
            if (i == wake_newest[s] || !wake_alive[s][i]) continue;
            const int j = (i + 1) % WAKE_SEGS;
            const wake_point &P = wake_seg[s][i][k], &Q = wake_seg[s][j][k];
            if (!in_view_footprint(P.x, P.z) && !in_view_footprint(Q.x, Q.z)) continue;
            float rgba[4];
            OGL_palette_rgba(0, fltlim(1.0f - std::sqrt(fltmax2(P.age, 0.0f) / life), 0.0f, 1.0f), rgba);
            glColor4fv(rgba);
            const float s0 = st[k][0], s1 = st[k][1];
            glTexCoord2f(s0, 0), glVertex3f(P.x - P.half_x, y, P.z - P.half_z);
            glTexCoord2f(s0, 1), glVertex3f(Q.x - Q.half_x, y, Q.z - Q.half_z);
            glTexCoord2f(s1, 1), glVertex3f(Q.x + Q.half_x, y, Q.z + Q.half_z);
            glTexCoord2f(s1, 0), glVertex3f(P.x + P.half_x, y, P.z + P.half_z);
        }
    glEnd();
}

void hull(const sea_mesh &m)
{
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    OGL_bind(TEX_SURFACES, 0);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    for (const sea_quad &q : m.hull) OGL_3dquad_st(q.v[0], q.v[1], q.v[2], q.v[3], q.s0, 0.5f, q.s1, 1.0f);
    glEnd();
}

void decks(const sea_mesh &m, int tex, bool carrier)
{
    OGL_bind(tex, 0);
    glBegin(GL_QUADS);
    for (const sea_quad &q : m.deck) {
        if (carrier) OGL_3dquad_map(q.v[0], q.v[1], q.v[2], q.v[3], -35.0f, 160.0f, 71.0f, -314.0f, 0, 0, 1, 1);
        else OGL_3dquad(q.v[0], q.v[1], q.v[2], q.v[3]);
    }
    glEnd();
    if (m.plates.empty()) return;
    OGL_bind(TEX_RWY_PAVEMENT, 0);
    glBegin(GL_QUADS);
    for (const sea_quad &q : m.plates) OGL_3dquad(q.v[0], q.v[1], q.v[2], q.v[3]);
    glEnd();
}

void lines(const sea_mesh &m)
{
    OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    glBegin(GL_LINES);
    for (const sea_line &l : m.lines) {
        glColor4f(l.rgb[0] * rgb_gload, l.rgb[1] * rgb_gload, l.rgb[2] * rgb_gload, 1.0f);
        OGL_3dline(l.a[0], l.a[1], l.a[2], l.b[0], l.b[1], l.b[2]);
    }
    glEnd();
}

void lights(int boat, const sea_mesh &m, bool turned)
{
    if (!(dark_ratio > 0.0f) || m.lights.empty()) return;
    util_point_lite_init(0);
    util_point_lite_setref(env.boat_x[boat], env.boat_y[boat], env.boat_z[boat], turned ? env.boat_the[boat] : 0.0f,
                           turned ? env.boat_psi[boat] : 0.0f, turned ? env.boat_phi[boat] : 0.0f);
    for (const sea_light &l : m.lights) {
        const float red = l.pulse_arg >= 0.0f ? pulse(l.pulse_arg) : -1.0f;
        if (red >= 0.0f) util_point_lite_draw(l.at[0], l.at[1], l.at[2], red, 0, 0, 1, l.size, 0, 0, l.kind);
        else util_point_lite_draw(l.at[0], l.at[1], l.at[2], l.rgb[0], l.rgb[1], l.rgb[2], 1, l.size, 0, 0, l.kind);
    }
    util_point_lite_close();
}

void carrier_lights_draw()
{
    util_point_lite_init(0);
    util_point_lite_setref(env.boat_x[0], env.boat_y[0], env.boat_z[0], env.boat_the[0], env.boat_psi[0],
                           env.boat_phi[0]);
    if (dark_ratio > 0.0f)
        for (int k = 0; k < 63; ++k)
            util_point_lite_draw(carrier_lights[k][0], carrier_lights[k][1], carrier_lights[k][2], 1, 1, 1, 1, 1, 0, 0, 106);
    const float *e = carrier_eye_rel;
    const float g = std::atan2(e[1], std::sqrt(e[0] * e[0] + e[2] * e[2])) * 57.29578f;
    const float o = landing_ball_offset(g);
    const float *b = carrier_lights[66];
    util_point_lite_draw(b[0], b[1] + o, b[2], 1, o < -2.0f ? 0.0f : 1.0f, 0, 1, 3, 0, 0, 106);
    for (int k = 63; k < 70; ++k)
        if (k != 66) util_point_lite_draw(carrier_lights[k][0], carrier_lights[k][1], carrier_lights[k][2], 0.5f, 1, 0.5f, 1, 2, 0, 0, 106);
    util_point_lite_close();
}

void draw_boat(int boat, const sea_mesh &m, bool turned)
{
    glPushMatrix();
    glTranslatef(env.boat_x[boat], env.boat_y[boat], env.boat_z[boat]);
    if (turned) {
        glRotatef(-env.boat_psi[boat], 0, 1, 0);
        glRotatef(-env.boat_the[boat], -1, 0, 0);
        glRotatef(-env.boat_phi[boat], 0, 0, 1);
    }
    hull(m);
    decks(m, boat == BOAT_CARRIER ? TEX_DECK : TEX_HELIPAD, boat == BOAT_CARRIER);
    lines(m);
    glPopMatrix();
    if (boat == BOAT_CARRIER) carrier_lights_draw();
    else lights(boat, m, boat == BOAT_FRIGATE);
}

}  // namespace

bool inside_rot_reg(float x1, float z1, float x2, float z2, float px, float pz, float sin_a, float cos_a)
{
    const float ax = x1 * cos_a - z1 * sin_a, az = z1 * cos_a + x1 * sin_a;
    const float bx = x2 * cos_a - z2 * sin_a, bz = z2 * cos_a + x2 * sin_a;
    return inside_cw_reg(ax, az, bx, bz, px, pz, 0.0f);
}

bool inside_rot_poly(const float (*poly)[2], int n, float px, float pz, float sin_a, float cos_a)
{
    for (int k = 0; k < n; ++k) {
        const float *a = poly[k], *b = poly[(k + 1) % n];
        if (!inside_rot_reg(a[0], a[1], b[0], b[1], px, pz, sin_a, cos_a)) return false;
    }
    return true;
}

float landing_ball_offset(float glide_deg) { return fltlim((glide_deg - 4.0f) * 2.0f, -4.0f, 4.0f); }

void wakes_clear()
{
    std::memset(wake_seg, 0, sizeof wake_seg);
    std::memset(wake_alive, 0, sizeof wake_alive);
    std::memset(wake_newest, 0, sizeof wake_newest);
    std::memset(wake_last_x, 0, sizeof wake_last_x);
    std::memset(wake_last_z, 0, sizeof wake_last_z);
}

void wake_update(int slot, float x, float z, float speed, float heading_deg)
{
    if (slot < 0 || slot > 2 || !std::isfinite(x) || !std::isfinite(z) || !in_region(x, z)) return;
    if (!std::isfinite(speed)) speed = 1.0f;
    if (!std::isfinite(heading_deg)) heading_deg = 0.0f;
    const float s = wake_spacing[slot];
    const float d = std::hypot(x - wake_last_x[slot], z - wake_last_z[slot]);
    if (d > 10.0f * s)
        for (int &a : wake_alive[slot]) a = 0;  // the source jumped: a new wake
    const flt_struct &f = flt[0];
    const bool lays = slot != 2 || (f.onground_any && cell_wet(f.i, f.j));
    if (d > s && lays) {
        wake_last_x[slot] = x, wake_last_z[slot] = z;
        const int n = wake_newest[slot] = (wake_newest[slot] + 1) % WAKE_SEGS;
        const float h = heading_deg * 0.017453292f, sh = std::sin(h), ch = std::cos(h);
        wake_point *p = wake_seg[slot][n];
        p[0] = {x + 0.3f * s * ch, z + 0.3f * s * sh, -0.25f * speed * ch, -0.25f * speed * sh, 0, 0, 0};
        p[1] = {x, z, 0, 0, 0, 0, 0};
        p[2] = {x - 0.3f * s * ch, z - 0.3f * s * sh, 0.25f * speed * ch, 0.25f * speed * sh, 0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const float w = k == 1 ? wake_centre[slot] : wake_edge[slot];
            p[k].half_z = w * sh, p[k].half_x = w * ch;
        }
        wake_alive[slot][n] = 1;
    }
    if (slot == 2 && (!f.onground_any || env.over_carr || env.over_frig || env.over_obs))
        wake_alive[2][wake_newest[2]] = 0;  // the wake ends where the aircraft leaves the water
    const float dt = clk.prd;
    for (auto &seg : wake_seg[slot]) {
        for (int k : {0, 2}) seg[k].x += seg[k].vx * dt, seg[k].z += seg[k].vz * dt;
        for (auto &p : seg) p.age += dt;
    }
}

void ship_decks_update()
{
    // The deck flags start clear each frame (the surface step above cleared them).
    if (set.show_ships && boat_present(BOAT_CARRIER)) carrier_deck();
    if (set.show_ships && boat_present(BOAT_FRIGATE)) frigate_deck();
    if (set.draw_oilrigs && boat_present(BOAT_RIG)) rig_deck(BOAT_RIG, rig_mesh);
    if (set.draw_oilrigs && boat_present(BOAT_PLATFORM)) rig_deck(BOAT_PLATFORM, platform_mesh);
    // Off the carrier's deck the catapult has done its work.
    if (!env.over_carr) set.catapult_firing = 0;
    if (prg.paused) return;
    if (set.show_ships) {
        if (pose_finite(BOAT_CARRIER)) wake_update(0, env.boat_x[0], env.boat_z[0], 15.0f, env.boat_psi[0]);
        if (pose_finite(BOAT_FRIGATE)) wake_update(1, env.boat_x[1], env.boat_z[1], 10.0f, env.boat_psi[1]);
    }
    const float V = flt[0].V_msc;
    wake_update(2, flt[0].x, flt[0].z, std::isfinite(V) ? std::fmax(V, 1.0f) : 1.0f, flt[0].hpath);
}

void shift_effects(void (*move)(float *x, float *y, float *z))
{
    for (int b = 0; b < 6; ++b) {
        auto point = [&](float *x, float *z) {
            float y = env.boat_y[b];
            move(x, &y, z);
        };
        for (auto &seg : wake_seg[b])
            for (auto &p : seg) point(&p.x, &p.z);
        point(&wake_last_x[b], &wake_last_z[b]);
    }
    shift_exhaust_trails(move);
}

void draw_ships()
{
    OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    if (set.show_ships) {
        if (pose_finite(BOAT_CARRIER)) draw_wake(0, env.boat_y[0]);
        if (pose_finite(BOAT_FRIGATE)) draw_wake(1, env.boat_y[1]);
    }
    draw_wake(2, env.local_y_cg);
    if (carrier_mesh.hull.empty()) build_sea_meshes();
    view_box_setup(500.0f);
    auto visible = [](int b) { return pose_finite(b) && in_view_footprint(env.boat_x[b], env.boat_z[b]); };
    if (set.show_ships && visible(BOAT_CARRIER)) draw_boat(BOAT_CARRIER, carrier_mesh, true);
    if (set.show_ships && visible(BOAT_FRIGATE)) draw_boat(BOAT_FRIGATE, frigate_mesh, true);
    if (set.draw_oilrigs && visible(BOAT_PLATFORM)) draw_boat(BOAT_PLATFORM, platform_mesh, false);
    if (set.draw_oilrigs && visible(BOAT_RIG)) draw_boat(BOAT_RIG, rig_mesh, false);
}
