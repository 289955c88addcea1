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

float rand01() { return static_cast<float>(kv_rand_draw()) / 32767.0f; }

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
        const float fall = precip_kind_of(rain, snow).fall_kts * con.ktstomsc;
        w.drift[0] = wrap_cube(w.drift[0] + (vx - atm.wind_X_msc) * clk.prd);
        w.drift[1] = wrap_cube(w.drift[1] + (vy + fall - atm.wind_Y_msc) * clk.prd);
        w.drift[2] = wrap_cube(w.drift[2] + (vz - atm.wind_Z_msc) * clk.prd);
    }
    if (inside && hail_rate > 0.5f && rand01() < clk.prd * hail_rate && w.hail_count < weather_fx_state::HAIL_MAX) {
        play_sound(SND_HAIL_STRIKE, 0, 1.0f, 1.0f);
        hail_mark &m = w.hail[w.hail_count++];
        m.x = rect[0] + (rect[2] - rect[0]) * rand01();
        m.y = rect[1] + (rect[3] - rect[1]) * rand01();
        m.size = 10.0f + 30.0f * rand01();
        m.angle = 360.0f * rand01();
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
    OGL_setstate(1, 0, 3, 4, 9, 11);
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
            for (float &c : p) c = static_cast<float>(kv_rand_draw()) * 20.0f / 32767.0f - 10.0f;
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

    const precip_kind k = precip_kind_of(rain, snow);
    float col[3] = {k.r, k.g, k.b};
    if (!flt[0].lan_lite && !flt[0].tax_lite && !flt[0].str_inflash) {
        const float tint[3] = {r_manual_lighting, g_manual_lighting, b_manual_lighting};
        for (int ch = 0; ch < 3; ++ch) col[ch] *= std::pow(fltmax2(tint[ch], 0.0f), 0.4f);
    }
    col[0] = fltlim(col[0] + flt[0].bea_alpha, 0.0f, 1.0f);

    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = ren.view_lo_xyz[a] < 0.0f ? -1 : 0;
        hi[a] = ren.view_hi_xyz[a] > 0.0f ? 1 : 0;
    }
    // Every particle in view goes out in one point draw: positions and colours gathered into
    // arrays that keep their room between frames. Thousands of particles a frame: what is the
    // same for all of them is read once, and each is written straight in.
    std::vector<float> &xyz = w.points_xyz, &rgba = w.points_rgba;
    xyz.clear(), rgba.clear();
    xyz.reserve(3 * 8 * weather_fx_state::PARTICLES), rgba.reserve(4 * 8 * weather_fx_state::PARTICLES);
    const float lo_x = ren.view_lo_xyz[0], lo_y = ren.view_lo_xyz[1], lo_z = ren.view_lo_xyz[2];
    const float hi_x = ren.view_hi_xyz[0], hi_y = ren.view_hi_xyz[1], hi_z = ren.view_hi_xyz[2];
    const float red = col[0] * rgb_gload, green = col[1] * rgb_gload, blue = col[2] * rgb_gload;
    // Particles the view's sides or its scissor box leave out, under the panel most of all,
    // are not handed to the driver, whose work on each point is done on this thread.
    float seen_clip[16];
    const bool culled = OGL_seen_clip_matrix(seen_clip);
    float last_alpha = 0.0f;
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
                    last_alpha = 1.0f + d / 20.0f, any = true;
                    const float at[3] = {x, y, z};
                    if (culled && OGL_clip_unseen(seen_clip, at, 1, 3)) continue;
                    xyz.push_back(x), xyz.push_back(y), xyz.push_back(z);
                    rgba.push_back(red), rgba.push_back(green), rgba.push_back(blue), rgba.push_back(1.0f + d / 20.0f);
                }
            }
    w.points_drawn = static_cast<int>(xyz.size() / 3);
    if (any) {
        OGL_setstate(1, 0, 3, 5, 9, 11);
        if (w.points_drawn > 0) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(3, GL_FLOAT, 0, xyz.data());
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, rgba.data());
            glDrawArrays(GL_POINTS, 0, w.points_drawn);
            glDisableClientState(GL_COLOR_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
        // The colour the last particle in the view's box drawn on its own would have left current.
        glColor4f(red, green, blue, last_alpha);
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
        OGL_2dquad(305, 21, 1.0f, -m.size, -m.size, 0, 0, -m.size, m.size, 0, 1, m.size, m.size, 1, 1, m.size, -m.size, 1,
                   0, 1, 5);
        glPopMatrix();
    }
    if (ren.glare_rat > 0.0f) {
        OGL_assigncolor(112, ren.lgt_dif[0], ren.lgt_dif[1], ren.lgt_dif[2]);
        OGL_2dquad(214, 112, fltlim(ren.glare_rat, 0.0f, 1.0f), left, bottom, 0, 0, left, top, 0, 8, right, top, 12, 8,
                   right, bottom, 12, 0, 1, 5);
    }
    if (ice > 0.0f) {
        if (w.ice_aspect <= 0.0f && right > left) w.ice_aspect = 3.0f * (top - bottom) / (right - left);
        const float a = w.ice_aspect;
        OGL_2dquad(213, 7, fltlim(std::sqrt(ice), 0.0f, 1.0f), left, bottom, 0, 0, left, top, 0, a, right, top, 3, a, right,
                   bottom, 3, 0, 1, 5);
    }
}
