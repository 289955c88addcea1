// Smoke puffs and ground fires. Puffs (smoke, dust, spray, exhaust, water drops) are aged,
// moved, grown and spun once a frame, seen or not; the passes draw the live ones in view as
// camera-facing squares of one texture. The fire line lies across the wind around fire site 0
// and sends up grey smoke every two seconds; water puffs put the sites out.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_PUFFS.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "HL_CLOCK.H"

int crash_fire_on;
float crash_fire_xyz[3];

namespace {

// The fire line's own tables, drawn once per run: along- and across-line offsets and the
// flames' animation phases; site 9 keeps offset 0, so it burns on site 0 with its own phase.
struct fire_line_tables {
    bool filled = false;
    float along[10] = {}, across[10] = {};
    int phase[10] = {};
    int i_cache = 0, j_cache = 0;
} line;

void fill_fire_line()
{
    const float base[10] = {0, 50, 150, 200, 250, 300, 350, 400, 450, 0};
    for (int k = 1; k <= 8; ++k) line.along[k] = base[k] + 80.0f * kv_rand_draw_unit() - 40.0f;
    for (int k = 0; k <= 8; ++k) line.across[k] = 80.0f * kv_rand_draw_unit() - 40.0f;
    for (int k = 0; k < 10; ++k) line.phase[k] = static_cast<int>(12.0f * static_cast<float>(kv_rand_draw()) / 32768.0f);
    line.filled = true;
}

// Sites 1 to 9 around site 0, across the wind, all standing on the ground.
void lay_fire_line()
{
    if (!line.filled) fill_fire_line();
    float(&s)[10][3] = fire_site.xyz;
    const float w = (atm.set_wind_dir_true[0] + 90.0f) * 0.017453292f;
    const float sw = std::sin(w), cw = std::cos(w);
    for (int k = 1; k < 10; ++k) {
        s[k][0] = s[0][0] + line.along[k] * sw - line.across[k] * cw;
        s[k][2] = s[0][2] - line.along[k] * cw + line.across[k] * sw;
    }
    for (auto &p : s) {
        float vx, vy, vz;
        p[1] = terrain_height_at(p[0], p[2], &vx, &vy, &vz, &line.i_cache, &line.j_cache, 0, "fires");
    }
}

bool fires_burn()
{
    return fires_present && con.sl_T_cel > 0.0f && atm.rain_set == 0.0f && set.draw_forestfires;
}

// Water within 100 m puts a site out for good (until the region places the fires anew).
void quench(const vec_puf_struct &p)
{
    auto near = [&](const float *f) {
        const float dx = p.s_x - f[0], dy = p.s_y - f[1], dz = p.s_z - f[2];
        return dx * dx + dy * dy + dz * dz < 100.0f * 100.0f;
    };
    for (int k = 0; k < 10; ++k)
        if (near(fire_site.xyz[k])) fire_site.on[k] = 0;
    if (crash_fire_on && near(crash_fire_xyz)) crash_fire_on = 0;
}

void age_puffs()
{
    const float dt = clk.prd;
    const float slow = 1.0f - 3.0f * dt, slow_rev = 1.0f - 4.0f * dt;
    for (std::size_t k = vec_puf.size(); k-- > 0;) {
        vec_puf_struct &p = vec_puf[k];
        if (!p.in_play) continue;
        if (p.s_color != 6) {
            p.s_rot += (p.s_vx + p.s_vy + p.s_vz) * dt;  // faster puffs spin faster
            const float a = (1.0f - p.s_age / p.s_agemax) * p.s_alpha;
            if (a < 0.01f || p.s_size < 0.1f) p.s_age = p.s_agemax + 1.0f;  // faded or shrunk away
        }
        p.s_age += dt;
        if (p.s_agemax <= p.s_age) puff_free(k);  // the rest still runs on the freed slot
        p.s_x += (atm.wind_X_msc + p.s_vx) * dt;
        p.s_y += (atm.wind_Y_msc + p.s_vy) * dt;
        p.s_z += (atm.wind_Z_msc + p.s_vz) * dt;
        const float f = p.s_isrev ? slow_rev : slow;
        p.s_vx *= f, p.s_vy *= f, p.s_vz *= f;
        p.s_size += p.s_dsize * dt;
        if (p.s_y < p.s_miny + p.s_size) {
            // On its floor: the fall is thrown sideways in a random direction, and spray shows.
            p.s_y = p.s_miny + p.s_size;
            const int d = static_cast<int>(360.0f * static_cast<float>(kv_rand_draw()) / 32768.0f);
            p.s_vx += lookup_sin[d] * p.s_vy;
            p.s_vz += lookup_cos[d] * p.s_vy;
            p.s_vy = 2.0f * p.s_dsize * dt;
            if (p.s_color == 6) p.s_color = 0;
        }
        if (p.s_color == 13) {
            p.s_y -= 5.0f * dt;
            quench(p);
        } else if (p.s_color != 6) {
            p.s_y += dt;  // smoke rises 1 m/s
        }
    }
}

// A flame quad of the site facing the camera about the vertical, frame f of twelve.
void flame(const float *at, int f)
{
    const float c = ren.cos_final_psi, s = ren.sin_final_psi;
    const float t0 = static_cast<float>(f) / 12.0f, t1 = t0 + 0.0833f;
    auto v = [&](float x, float y, float st, float tt) {
        glTexCoord2f(st, tt);
        glVertex3f(at[0] + x * c, at[1] + y, at[2] + x * s);
    };
    v(-35.0f, 0.0f, 0.0f, t0);
    v(-35.0f, 52.5f, 0.0f, t1);
    v(35.0f, 52.5f, 1.0f, t1);
    v(35.0f, 0.0f, 1.0f, t0);
}

}  // namespace

void light_crash_fire(float x, float y, float z)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    crash_fire_on = 1;
    crash_fire_xyz[0] = x, crash_fire_xyz[1] = y, crash_fire_xyz[2] = z;
}

void clear_crash_fire() { crash_fire_on = 0; }

void smoke_frame_update()
{
    if (prg.paused) return;
    if (fires_present) lay_fire_line();
    age_puffs();
    if (clk.puff05 && fires_burn()) {
        const int k = static_cast<int>(10.0f * static_cast<float>(kv_rand_draw()) / 32768.0f);
        const float *f = fire_site.xyz[k];
        add_puff(f[0], f[1] + 20.0f, f[2], 0.0f, 30.0f, 0.0f, f[1], 10.0f, 2.5f, 100.0f, 7, 1.0f, 0);
    }
    if (clk.puff05 && crash_fire_on) {
        const float *f = crash_fire_xyz;
        add_puff(f[0], f[1] + 20.0f, f[2], 0.0f, 30.0f, 0.0f, f[1], 10.0f, 2.5f, 100.0f, 7, 1.0f, 0);
    }
    exhaust_trails_frame_update();
}

namespace {
// The puffs in view, gathered for their one draw: per corner x, y, z, then s, t, then r, g, b, a
// (the arrays keep their room between frames).
std::vector<float> puff_xyz, puff_st, puff_rgba;
}  // namespace

void draw_puffs()
{
    if (vec_puf.empty()) return;
    view_box_setup(100.0f);
    const float rx = ren.cos_final_psi, rz = ren.sin_final_psi;
    const float ux = -ren.sin_final_the * ren.sin_final_psi, uy = ren.cos_final_the,
                uz = ren.sin_final_the * ren.cos_final_psi;
    puff_xyz.clear(), puff_st.clear(), puff_rgba.clear();
    for (std::size_t k = vec_puf.size(); k-- > 0;) {
        const vec_puf_struct &p = vec_puf[k];
        if (!p.in_play || p.s_color == 6 || !in_view_footprint(p.s_x, p.s_z)) continue;
        float rgba[4];
        const float alpha = fltlim((1.0f - p.s_age / p.s_agemax) * p.s_alpha, 0.0f, 1.0f);
        if (!OGL_palette_rgba(p.s_color, alpha, rgba)) continue;
        const float h = p.s_size, turn = -(ren.basic_phi + p.s_rot) * 0.017453292f;
        const float c = std::cos(turn), s = std::sin(turn);
        const float corner[4][2] = {{-h, -h}, {-h, h}, {h, h}, {h, -h}}, tex[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            const float u = corner[i][0] * c - corner[i][1] * s, v = corner[i][0] * s + corner[i][1] * c;
            const float xyz[3] = {p.s_x + u * rx + v * ux, p.s_y + v * uy, p.s_z + u * rz + v * uz};
            puff_xyz.insert(puff_xyz.end(), xyz, xyz + 3);
            puff_st.insert(puff_st.end(), tex[i], tex[i] + 2);
            puff_rgba.insert(puff_rgba.end(), rgba, rgba + 4);
        }
    }
    if (puff_xyz.empty()) return;
    OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    OGL_bind(TEX_SMOKE, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, puff_xyz.data());
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, puff_st.data());
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, puff_rgba.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(puff_xyz.size() / 3));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The colour the last puff drawn on its own would have left current.
    glColor4fv(&puff_rgba[puff_rgba.size() - 4]);
}

void draw_fires()
{
    view_box_setup(100.0f);
    OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    OGL_bind(TEX_FIRE, 0);
    const int F = static_cast<int>(10.0f * clk.elapsed_time) % 12;
    glBegin(GL_QUADS);
    for (int k = 0; k < 10; ++k) {
        const float *at = fire_site.xyz[k];
        if (!fire_site.on[k] || !in_view_footprint(at[0], at[2])) continue;
        flame(at, ((F + line.phase[k]) % 12 + 12) % 12);
    }
    glEnd();
}

void draw_crash_fire()
{
    if (!crash_fire_on || !in_view_footprint(crash_fire_xyz[0], crash_fire_xyz[2])) return;
    OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    OGL_bind(TEX_FIRE, 0);
    glBegin(GL_QUADS);
    flame(crash_fire_xyz, (static_cast<int>(10.0f * clk.elapsed_time) % 12 + 12) % 12);
    glEnd();
}
