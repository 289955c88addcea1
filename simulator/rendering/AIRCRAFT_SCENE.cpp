// The aircraft in the world: every plane slot within the visibility with its weapons, the
// user aircraft's shadow on the ground, engine flames, and the flight model's forces drawn
// as lines for the force display.
#include <GL/gl.h>

#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_ACF_TEX.H"
#include "HL_DRPLANE.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TRI_BATCH.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "kestovar_plugin.h"

float force_vector_scale;

void aircraft_textures(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    acf_load_textures(p);
    acf_build_shadow(p);
    if (p != 0) return;
    const pln_struct &a = pln[p];
    const float weight = con.g * a.m_max;
    force_vector_scale = weight != 0.0f ? std::sqrt(a.size_z * a.size_z + a.size_x * a.size_x) * 2.0f / weight : 0.0f;
}

aircraft_scene_calls aircraft_calls_default() { return {plot_plane_3D, plot_plane_as, plot_weapon, draw_plane_shadow}; }
aircraft_scene_calls aircraft_call = aircraft_calls_default();

namespace {

constexpr float DEG = 3.14159265f / 180.0f;

int hook(int phase) { return ren_services.plugin_draw_hook ? ren_services.plugin_draw_hook(phase) : 1; }

float half_diagonal(int p) { return std::sqrt(sqr(pln[p].size_x) + sqr(pln[p].size_z)); }

// A flicker factor between lo and lo + span from the runtime's generator.
float flicker(float lo, float span) { return lo + kv_rand_draw_unit(span); }

}  // namespace

void draw_other_planes(int first, int last)
{
    if (hook(KV_PHASE_AIRCRAFT_BEFORE)) {
        aircraft_call.draw_plane_shadow(0, flt[0], env.local_y_cg);
        first = intmax2(first, 0);
        last = intmin2(last, PLANE_SLOTS - 1);
        for (int p = first; p <= last; ++p) {
            const flt_struct &f = flt[p];
            const float dx = f.x - ren.view_xyz[0], dy = f.y - ren.view_xyz[1], dz = f.z - ren.view_xyz[2];
            if (std::sqrt(dx * dx + dz * dz) >= atm.vis_flight) continue;
            const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
            const int detail = 0.01f * dist < ren.zoom_act * half_diagonal(p) ? 1 : 0;
            glPushMatrix();
            glTranslatef(f.x, f.y, f.z);
            glRotatef(-f.psi, 0, 1, 0);
            glRotatef(-f.the, -1, 0, 0);
            glRotatef(-f.phi, 0, 0, 1);
            aircraft_call.plot_plane_3D(p, detail);
            glPopMatrix();
        }
        OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
        for (int p = first; p <= last; ++p)
            for (int slot = 0; slot < 24; ++slot)
                if (pln[p].wpn[slot].type != 0) aircraft_call.plot_weapon(p, slot, 0);
    }
    hook(KV_PHASE_AIRCRAFT_AFTER);
}

void draw_plane_shadow(int p, const flt_struct &f, float y)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_bind(shadow_slot(p), 0);
    const float alpha = fltlim((r_manual_lighting + g_manual_lighting + b_manual_lighting) * 0.2f, 0.0f, 0.75f);
    glColor4f(col_rgb[33][0] * r_manual_lighting * rgb_gload, col_rgb[33][1] * g_manual_lighting * rgb_gload,
              col_rgb[33][2] * b_manual_lighting * rgb_gload, alpha);
    const float X = pln[p].size_x * std::fabs(f.cos_phi), Z = pln[p].size_z * std::fabs(f.cos_the);
    glPushMatrix();
    glTranslatef(f.x, y, f.z);
    glRotatef(-f.psi, 0, 1, 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex3f(-X, 0, Z);
    glTexCoord2f(0, 1), glVertex3f(-X, 0, -Z);
    glTexCoord2f(1, 1), glVertex3f(X, 0, -Z);
    glTexCoord2f(1, 0), glVertex3f(X, 0, Z);
    glEnd();
    glPopMatrix();
}

void draw_spin_disc(int tex, int p, int k, float x, float y, float z, float the, float psi, float spin, float length,
                    float radius, float alpha)
{
    OGL_bind(tex, 0);
    OGL_setstate(FOG_ON, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    const float a = fltlim(flicker(0.8f, 0.4f) * alpha, 0.0f, 1.0f);
    glColor4f(rgb_gload, rgb_gload, rgb_gload, a);
    glDisable(GL_CULL_FACE);
    // Both strips gathered with their moves on the batch's own stack: one array draw a disc,
    // where each was two glBegin pairs of a vertex call each. Its arrays keep their room.
    static tri_batch disc;
    disc.clear();
    disc.translate(x, y, z);
    disc.rotate(-the, -1, 0, 0);
    disc.rotate(-psi, 0, 1, 0);
    if (k >= 0 && k < 8 && p >= 0 && p < PLANE_SLOTS && pln[p].engn_type[k] == ENGN_TYPE_TIP_ROCKETS) {
        // A rocket on a blade tip: out along the blade, swept element by element.
        const pln_struct &A = pln[p];
        disc.rotate(spin, 0, 0, 1);
        disc.rotate(con.radtodeg * flt[p].POINT_cone_rad[k], 0, 1, 0);
        disc.rotate(A.prop_dir[k] * (flt[p].POINT_pitch_deg[k] - 90.0f), 1, 0, 0);
        const float els = static_cast<float>(A.els[k]);
        const int n = intlim(static_cast<int>(els), 0, intmin2(A.els[k] - 1, 9));
        float s = 0.0f;
        for (int j = 0; j <= n; ++j)
            s += fltlim(els - static_cast<float>(j), 0.0f, 1.0f) * A.element_len[k] * std::cos(A.bladesweep[k][j] * DEG);
        disc.translate(s, 0, 0);
    }
    auto fold = [](int deg) {
        const float t = static_cast<float>(deg) / 180.0f;
        return t > 1.0f ? 2.0f - t : t;
    };
    disc.begin(GL_QUAD_STRIP);
    for (int d = 0; d <= 360; d += 30) {
        disc.st(0.1f, fold(d)), disc.vertex(radius * lookup_sin[d], radius * lookup_cos[d], 0.0f);
        disc.st(0.0f, fold(d)), disc.vertex(0.0f, 0.0f, 0.0f);
    }
    disc.end();
    disc.begin(GL_QUAD_STRIP);
    for (int d = 0; d <= 360; d += 30) {
        const float sd = lookup_sin[d], cd = lookup_cos[d];
        disc.st(0.1f, fold(d)), disc.vertex(radius * sd, radius * cd, 0.1f);
        disc.st(1.0f, fold(d)), disc.vertex(0.4f * radius * sd, 0.4f * radius * cd, flicker(0.98f, 0.04f) * length);
    }
    disc.end();
    disc.draw(1);
    glEnable(GL_CULL_FACE);
}

namespace {

// A palette colour as the drawing library sets it, dimmed with the load factor's grey-out.
void force_colour(int index)
{
    float c[4];
    if (OGL_palette_rgba(index, 1.0f, c)) glColor3f(c[0] * rgb_gload, c[1] * rgb_gload, c[2] * rgb_gload);
}

}  // namespace

void draw_force_vectors(float x, float y, float z, float fx, float fy, float fz, int part, int element, bool highlight)
{
    const float G = force_vector_scale;
    if (part >= 0 && part < PART_WING0) {
        if (highlight) {
            glPointSize(3.0f);
            glBegin(GL_POINTS);
            force_colour(56);
            glVertex3f(x, y, z);
            glEnd();
            glPointSize(1.0f);
        }
        glBegin(GL_LINES);
        force_colour(highlight ? 56 : 50);
        OGL_3dline(x, y, z, x + G * fx, y + G * fy, z + G * fz);
        glEnd();
        return;
    }
    if (part < PART_WING0 || part >= ACF_FOIL_PARTS || element < 0 || element >= ACF_ELEMENTS) return;
    // Lift up, drag aft and side force across, in the element's own flow axes.
    const float s = static_cast<float>(pln[0].els[part]) * G / 4.0f;
    glPushMatrix();
    glTranslatef(x, y, z);
    glRotatef(flt[0].alpha_el[part][element][0], -1, 0, 0);
    glBegin(GL_LINES);
    force_colour(50);
    OGL_3dline(0, 0, 0, 0, s * fy, 0);
    force_colour(58);
    OGL_3dline(0, s * fy, 0, 0, s * fy, s * fz);
    force_colour(66);
    OGL_3dline(0, s * fy, 0, s * fx, s * fy, 0);
    glEnd();
    glPopMatrix();
}

// The aircraft drawing's call for an engine whose blades it does not draw, in the engine's
// frame: a rocket or jet shows its flame, a fast propeller or rotor a faint disc.
void aircraft_flame_link(int p, int k)
{
    if (p < 0 || p >= PLANE_SLOTS || k < 0 || k > 7) return;
    const pln_struct &a = pln[p];
    const flt_struct &f = flt[p];
    const int type = a.engn_type[k];
    const float thrust = fltmax2(f.POINT_thrust[k], 0.0f);
    if (type == ENGN_TYPE_TIP_ROCKETS) {
        const int blades = intlim(static_cast<int>(a.num_blades[k]), 0, 100);
        if (thrust <= 0.0f) return;
        for (int i = 0; i < blades; ++i)
            draw_spin_disc(TEX_FLAME_ROCKET, p, k, 0, 0, 0, 0, 0, 360.0f * static_cast<float>(i) / static_cast<float>(blades),
                           0.01f * std::sqrt(thrust), 0.002f * std::sqrt(thrust), 1.0f);
        return;
    }
    if (engn_type_is_jet(type) || type == ENGN_TYPE_ROCKET) {
        if (thrust <= 0.0f) return;
        const int tex = type == ENGN_TYPE_ROCKET           ? TEX_FLAME_ROCKET
                        : type == ENGN_TYPE_JET_LOW_BYPASS ? TEX_FLAME_BURNER_SLOW
                                                           : TEX_FLAME_BURNER_FAST;
        const float alpha = type == ENGN_TYPE_ROCKET ? 1.0f : 0.35f;
        draw_spin_disc(tex, p, k, 0, 0, 0, 0, 0, 0, 0.01f * std::sqrt(thrust), 0.002f * std::sqrt(thrust) + 0.2f, alpha);
        return;
    }
    // A turning propeller or rotor: a faint disc of its radius.
    const float r = a.semilen_SEG[k];
    if (r <= 0.0f) return;
    OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_OFF);
    glColor4f(0.2f * rgb_gload, 0.2f * rgb_gload, 0.2f * rgb_gload, 0.25f);
    glDisable(GL_CULL_FACE);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(0, 0, 0);
    for (int d = 0; d <= 360; d += 15) glVertex3f(r * lookup_sin[d], r * lookup_cos[d], 0.0f);
    glEnd();
    glEnable(GL_CULL_FACE);
}

// The force display of the user aircraft, in its axes: each engine's force at its thrust
// point, then each wing element's force where the flight model applied it.
void aircraft_forces_link(int p)
{
    if (p != 0 || !ren_services.fm_display_mode || ren_services.fm_display_mode() <= 0) return;
    const flt_struct &f = flt[0];
    OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    // A failed engine may still pull or drag: every engine slot in use shows what it applied,
    // and a failed one stands out.
    const int engines = intmax2(acf_engines(pln[0]), acf_thrust_points(pln[0]));
    for (int k = 0; k < engines; ++k) {
        const float *pt = f.POINT_XYZ[k], *F = f.force_XYZ[k][0];
        draw_force_vectors(pt[0], pt[1], pt[2], F[0], F[1], F[2], k, 0, k < 8 && kind_failed(f, FAIL_ENGINE_FIRST + k));
    }
    for (int l = PART_WING0; l < ACF_FOIL_PARTS; ++l) {
        if (!have_this_part(0, l, 6)) continue;
        for (int i = 0; i < acf_elements(pln[0], l); ++i) {
            float at[3];
            element_force_point(l, i, at);
            const float *F = f.force_XYZ[l][i];
            draw_force_vectors(at[0], at[1], at[2], F[0], F[1], F[2], l, i, false);
        }
    }
}
