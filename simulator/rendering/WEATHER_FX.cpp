// Small weather drawers of the scene: the sprite atlas quad, lightning bolts, the rain and
// snow particles round the eye and what lies on the windshield (hail marks, sun glare
// through the scratches, ice). What moves with time (the particles' drift, new hail marks)
// steps in weather_frame_update, once a frame; the passes only draw.
#include <GL/gl.h>

#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"
#include "RENDERING.H"
#include "WEATHER.H"
#include "HL_CLOCK.H"

weather_fx_state weather_fx;

namespace {

constexpr float D2R = 3.14159265f / 180.0f;
constexpr float R2D = 180.0f / 3.14159265f;

float wrap_cube(float v) { return std::isfinite(v) ? fltwrap(v, -10.0f, 10.0f) : 0.0f; }

// Turns (x, y, z) by deg about the x axis (ax 1) or the z axis (ax 3), as glRotatef does.
void turn(float *v, float deg, int ax)
{
    const float c = std::cos(deg * D2R), s = std::sin(deg * D2R);
    if (ax == 1) {
        const float y = v[1] * c - v[2] * s, z = v[1] * s + v[2] * c;
        v[1] = y, v[2] = z;
    } else {
        const float x = v[0] * c - v[1] * s, y = v[0] * s + v[1] * c;
        v[0] = x, v[1] = y;
    }
}

}  // namespace

precip_kind precip_kind_of(float rain, float snow)
{
    if (rain <= snow) return {1.0f, 1.0f, 1.0f, 3.0f};
    return {0.75f, 0.75f, 0.75f, 20.0f};
}

float precip_depth(float x, float y, float z)
{
    return (z * ren.cos_final_psi - x * ren.sin_final_psi) * ren.cos_final_the - y * ren.sin_final_the;
}

void precip_eye_velocity(float vx, float vy, float vz, float rain, float snow, float out[3])
{
    const float fall = precip_kind_of(rain, snow).fall_kts * con.ktstomsc;
    out[0] = vx - atm.wind_X_msc;
    out[1] = vy + fall - atm.wind_Y_msc;
    out[2] = vz - atm.wind_Z_msc;
}

void precip_lamp_light(const float at[3], float *white, float *red)
{
    *white = *red = 0.0f;
    const float w[3] = {ren.view_xyz[0] + at[0], ren.view_xyz[1] + at[1], ren.view_xyz[2] + at[2]};
    // The landing and taxi lights' beam, placed this frame: brightest on its axis, nothing past
    // its edge, falling off with the distance from the lamp as its pool on the ground does.
    if (ren.plot_lan_lite) {
        const landing_beam &b = lan_lite_beam;
        const float v[3] = {w[0] - b.lamp[0], w[1] - b.lamp[1], w[2] - b.lamp[2]};
        const float d = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        const float sB = std::sin(b.pitch * D2R), cB = std::cos(b.pitch * D2R);
        const float sP = std::sin(b.heading * D2R), cP = std::cos(b.heading * D2R);
        const float edge = std::cos(fltlim(b.half_angle, 0.1f, 89.0f) * D2R);
        if (d > 0.01f) {
            const float ahead = (v[0] * sP * cB + v[1] * sB - v[2] * cP * cB) / d;
            if (ahead > edge) *white += (ahead - edge) / (1.0f - edge) / (1.0f + b.atten * d * d);
        }
    }
    // A strobe's flash and the beacon light the drops near the aircraft.
    const flt_struct &f = flt[0];
    const float dx = w[0] - static_cast<float>(f.x), dy = w[1] - static_cast<float>(f.y),
                dz = w[2] - static_cast<float>(f.z);
    const float near = 1.0f / (1.0f + 0.01f * (dx * dx + dy * dy + dz * dz));
    if (f.str_inflash) *white += near;
    *white = fltlim(*white, 0.0f, 1.0f);
    *red = fltlim(f.bea_alpha, 0.0f, 1.0f) * near;
}

float windshield_glare()
{
    float v[3] = {0.0f, 1.0f, 0.0f};
    turn(v, ren.lgt_dec, 1);
    turn(v, ren.lgt_azi, 3);
    turn(v, ren.lgt_lat, 1);
    const float h = std::atan2(v[0], -v[2]) * R2D, p = std::atan2(v[1], std::hypot(v[0], v[2])) * R2D;
    const float dthe = fltwrap(ren.final_the - p, -180.0f, 180.0f), dpsi = fltwrap(ren.final_psi - h, -180.0f, 180.0f);
    float g = (1.0f - 0.05f * std::sqrt(dpsi * dpsi + dthe * dthe)) *
              (r_manual_lighting + g_manual_lighting + b_manual_lighting) * 0.33f;
    const int p_layer = atm.prim_layer == 1 ? 1 : 0;
    if (atm.cld_type[p_layer] == 4 && flt[0].h < atm.tops_h_MSL[p_layer]) g = 0.0f;
    return g;
}

void weather_fx_step(float vx, float vy, float vz, float rain, float snow, int inside, float hail_rate,
                     const float rect[4])
{
    weather_fx_state &w = weather_fx;
    if (rain + snow > 0.0f) {
        float v[3];
        precip_eye_velocity(vx, vy, vz, rain, snow, v);
        for (int a = 0; a < 3; ++a) w.drift[a] = wrap_cube(w.drift[a] + v[a] * clk.prd);
    }
    if (inside && hail_rate > 0.5f && kv_rand_draw_unit() < clk.prd * hail_rate && w.hail_count < weather_fx_state::HAIL_MAX) {
        play_sound(SND_HAIL_STRIKE, 0, 1.0f, 1.0f);
        hail_mark &m = w.hail[w.hail_count++];
        m.x = rect[0] + (rect[2] - rect[0]) * kv_rand_draw_unit();
        m.y = rect[1] + (rect[3] - rect[1]) * kv_rand_draw_unit();
        m.size = 10.0f + 30.0f * kv_rand_draw_unit();
        m.angle = 360.0f * kv_rand_draw_unit();
    }
}

// ---- The atlas quad ------------------------------------------------------------------------

void sky_atlas_cell(int cell, float *s0, float *t0)
{
    const int c = ((cell % 64) + 64) % 64;
    *s0 = static_cast<float>(c % 8) * 0.125f;
    *t0 = static_cast<float>(c / 8) * 0.125f;
}

void sky_draw_atlas_quad(float x, float y, float z, int cell)
{
    float s0, t0;
    sky_atlas_cell(cell, &s0, &t0);
    const float s1 = s0 + 0.125f, t1 = t0 + 0.125f;
    glTexCoord2f(s0, t0), glVertex3f(x - 7.0f, y, z);
    glTexCoord2f(s0, t1), glVertex3f(x - 7.0f, y + 14.0f, z);
    glTexCoord2f(s1, t1), glVertex3f(x + 7.0f, y + 14.0f, z);
    glTexCoord2f(s1, t0), glVertex3f(x + 7.0f, y, z);
    glTexCoord2f(s0, t0), glVertex3f(x, y, z - 7.0f);
    glTexCoord2f(s0, t1), glVertex3f(x, y + 14.0f, z - 7.0f);
    glTexCoord2f(s1, t1), glVertex3f(x, y + 14.0f, z + 7.0f);
    glTexCoord2f(s1, t0), glVertex3f(x, y, z + 7.0f);
}

// ---- Lightning -----------------------------------------------------------------------------

void sky_draw_lightning()
{
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_setcolorINDEX(109, 1.0f);
    glBegin(GL_LINES);
    for (int b = 0; b < 4; ++b)
        for (int k = 0; k < 19; ++k) {
            glVertex3fv(atm.strikeXYZ[b][k]);
            glVertex3fv(atm.strikeXYZ[b][k + 1]);
        }
    glEnd();
}

// ---- Rain and snow -------------------------------------------------------------------------

void sky_draw_precipitation(const float values[13], int build)
{
    weather_fx_state &w = weather_fx;
    if (build) {
        for (auto &p : w.particle)
            for (float &c : p) c = kv_rand_draw_unit(20.0f) - 10.0f;
        w.built = 1;
        return;
    }
    const float rain = values[11], snow = values[12];
    if (!(rain + snow > 0.0f) || !w.built) return;

    OGL_viewport(3, values[4], values[6], values[5], values[7], values[0], values[1], values[2], values[3], 0.04f, 40.0f,
                 40.0f, ren.zoom_act);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The particles stand about the eye in the world's axes: the world's turns, no move.
    camera_rotate(true);

    // Each drop is lit by the sky's light, as the world round it is, and by the aircraft's own
    // lamps where they reach it: lit alike, the drops far from a lamp would shine out of the
    // night over the ground and the aircraft.
    const precip_kind k = precip_kind_of(rain, snow);
    const float tint[3] = {r_manual_lighting, g_manual_lighting, b_manual_lighting};
    float eye_v[3];
    precip_eye_velocity(values[8], values[9], values[10], rain, snow, eye_v);
    float streak[3];
    for (int a = 0; a < 3; ++a) streak[a] = eye_v[a] * PRECIP_STREAK_SECONDS;

    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = ren.view_lo_xyz[a] < 0.0f ? -1 : 0;
        hi[a] = ren.view_hi_xyz[a] > 0.0f ? 1 : 0;
    }
    // Every drop in view goes out in one line draw: positions and colours gathered into arrays
    // that keep their room between frames. Thousands of drops a frame: what is the same for
    // all of them is read once, and each is written straight in.
    std::vector<float> &xyz = w.streak_xyz, &rgba = w.streak_rgba;
    xyz.clear(), rgba.clear();
    xyz.reserve(6 * 8 * weather_fx_state::PARTICLES), rgba.reserve(8 * 8 * weather_fx_state::PARTICLES);
    const float lo_x = ren.view_lo_xyz[0], lo_y = ren.view_lo_xyz[1], lo_z = ren.view_lo_xyz[2];
    const float hi_x = ren.view_hi_xyz[0], hi_y = ren.view_hi_xyz[1], hi_z = ren.view_hi_xyz[2];
    // Drops the view's sides or its scissor box leave out, under the panel most of all, are not
    // handed to the driver, whose work on each vertex is done on this thread.
    float seen_clip[16];
    const bool culled = OGL_seen_clip_matrix(seen_clip);
    bool any = false;
    for (int i = lo[0]; i <= hi[0]; ++i)
        for (int j = lo[1]; j <= hi[1]; ++j)
            for (int kk = lo[2]; kk <= hi[2]; ++kk) {
                const float ox = 20.0f * i - w.drift[0], oy = 20.0f * j - w.drift[1], oz = 20.0f * kk - w.drift[2];
                for (const auto &p : w.particle) {
                    const float x = ox + p[0], y = oy + p[1], z = oz + p[2];
                    if (!(x > lo_x && x < hi_x && y > lo_y && y < hi_y && z > lo_z && z < hi_z)) continue;
                    const float d = precip_depth(x, y, z);
                    if (!(d > -20.0f && d < 0.0f)) continue;
                    any = true;
                    const float seg[6] = {x, y, z, x + streak[0], y + streak[1], z + streak[2]};
                    if (culled && OGL_clip_unseen(seen_clip, seg, 2, 3)) continue;
                    float white, red;
                    precip_lamp_light(seg, &white, &red);
                    const float c[3] = {fltlim(k.r * fltlim(tint[0] + white, 0.0f, 1.0f) + red, 0.0f, 1.0f) * rgb_gload,
                                        k.g * fltlim(tint[1] + white, 0.0f, 1.0f) * rgb_gload,
                                        k.b * fltlim(tint[2] + white, 0.0f, 1.0f) * rgb_gload};
                    // Bright at the drop, fading along the way it came.
                    xyz.insert(xyz.end(), seg, seg + 6);
                    rgba.insert(rgba.end(), {c[0], c[1], c[2], 1.0f + d / 20.0f, c[0], c[1], c[2], 0.0f});
                }
            }
    w.drops_drawn = static_cast<int>(xyz.size() / 6);
    if (any) {
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
        if (w.drops_drawn > 0) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(3, GL_FLOAT, 0, xyz.data());
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, rgba.data());
            glDrawArrays(GL_LINES, 0, 2 * w.drops_drawn);
            glDisableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
    }
    glPopMatrix();
}

// ---- The windshield ------------------------------------------------------------------------

void sky_draw_windshield(int kind, const float values[6], int reset)
{
    weather_fx_state &w = weather_fx;
    if (reset) {
        w.hail_count = 0;
        return;
    }
    ren.glare_rat = windshield_glare();
    if (!kind) return;
    const float left = values[0], bottom = values[1], right = values[2], top = values[3], ice = values[5];
    for (int n = 0; n < w.hail_count; ++n) {
        const hail_mark &m = w.hail[n];
        glPushMatrix();
        glTranslatef(m.x, m.y, 0.0f);
        glRotatef(m.angle, 0, 0, 1);
        OGL_2dquad(TEX_WIND_DAMAGE.lo, 21, 1.0f, -m.size, -m.size, 0, 0, -m.size, m.size, 0, 1, m.size, m.size, 1, 1, m.size, -m.size, 1,
                   0, 1, BLEND_ON);
        glPopMatrix();
    }
    if (ren.glare_rat > 0.0f) {
        OGL_assigncolor(112, ren.lgt_dif[0], ren.lgt_dif[1], ren.lgt_dif[2]);
        OGL_2dquad(TEX_SCRATCHES, 112, fltlim(ren.glare_rat, 0.0f, 1.0f), left, bottom, 0, 0, left, top, 0, 8, right, top, 12, 8,
                   right, bottom, 12, 0, 1, BLEND_ON);
    }
    if (ice > 0.0f) {
        if (w.ice_aspect <= 0.0f && right > left) w.ice_aspect = 3.0f * (top - bottom) / (right - left);
        const float a = w.ice_aspect;
        OGL_2dquad(TEX_ICE, 7, fltlim(std::sqrt(ice), 0.0f, 1.0f), left, bottom, 0, 0, left, top, 0, a, right, top, 3, a, right,
                   bottom, 3, 0, 1, BLEND_ON);
    }
}
