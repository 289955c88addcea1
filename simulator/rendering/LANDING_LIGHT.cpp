// The user aircraft's landing light: GL light 1 at the lamp and the pool it lays on the
// ground, which the terrain and runway drawing map the pool's picture onto. The picture is
// made whenever the light is placed: the lamp's beam where it meets the ground, falling off
// with the distance from the lamp, so the pool is bright close under a low aircraft and
// nothing from high up.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "RENDERING.H"

landing_beam lan_lite_beam;

namespace {
constexpr double D2R = 0.017453292519943295;
double tand(double a) { return std::tan(a * D2R); }

// The pool's picture: across the beam, and along it, where the footprint is long.
constexpr int POOL_S = 256, POOL_T = 512;
unsigned char pool_picture[POOL_T * POOL_S];

// The lamp's beam picture, read back once from its slot: its edge lies 120 of every 256
// texels from its middle, as the picture maker draws it.
struct beam_picture {
    std::vector<unsigned char> lum;
    int w = 0, h = 0;
};
const beam_picture &lamp_beam()
{
    static beam_picture b;
    if (!b.lum.empty()) return b;
    OGL_bind(TEX_LANDING_LIGHT.lo, 0);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &b.w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &b.h);
    if (b.w <= 0 || b.h <= 0 || b.w > 4096 || b.h > 4096) b.w = b.h = 1;
    b.lum.assign(static_cast<size_t>(b.w) * static_cast<size_t>(b.h), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (b.w > 1) glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, b.lum.data());
    return b;
}
// The pool's level for a light: brightest a lit surface shows, and the light at which it shows
// half of that.
constexpr double POOL_WHITE = 0.75, POOL_HALF = 0.5;
}  // namespace

float landing_pool_level(double light)
{
    return light > 0.0 ? static_cast<float>(POOL_WHITE * light / (light + POOL_HALF)) : 0.0f;
}

double landing_pool_reach(double h, double atten)
{
    // Far off, the light is LAMP_STRENGTH h / (atten d^3); the level half a step, small, is
    // POOL_WHITE / POOL_HALF times the light.
    const double half_step = 0.5 / 255.0 * POOL_HALF / POOL_WHITE;
    return std::cbrt(LAMP_STRENGTH * std::max(h, 0.0) / (std::max(atten, 1e-6) * half_step));
}

void landing_pool_texels(const landing_beam &b, const unsigned char *beam, int w, int h, float edge,
                         unsigned char *out, int ns, int nt)
{
    std::memset(out, 0, static_cast<size_t>(ns) * static_cast<size_t>(nt));
    // The ground point of a texel: the inverse of the footprint's gradients.
    const double det = double(ren.light_ds_dx) * ren.light_dt_dz - double(ren.light_ds_dz) * ren.light_dt_dx;
    const double H = b.height, a = fltlim(b.half_angle, 0.1f, 89.0f) * D2R;
    if (!(std::fabs(det) > 0.0) || !(H > 0.0) || !beam || w < 2 || h < 2) return;
    const double sB = std::sin(b.pitch * D2R), cB = std::cos(b.pitch * D2R);
    const double sP = std::sin(b.heading * D2R), cP = std::cos(b.heading * D2R);
    // The beam's axes: ahead, to the right and up.
    const double f[3] = {sP * cB, sB, -cP * cB}, r[3] = {cP, 0.0, sP}, u[3] = {-sP * sB, cB, cP * sB};
    const double q = b.atten, cos_edge = std::cos(a);
    // Past this distance from the lamp the light adds less than half a level anywhere.
    const double reach = landing_pool_reach(H, q);
    const double x0 = ren.light_x_cen - b.lamp[0], z0 = ren.light_z_cen - b.lamp[2];
    // Rows run across the beam, from its near end on; the ground past the footprint takes its
    // edge texels, which stay dark.
    for (int j = 1; j < nt - 1; ++j) {
        const double t = (j + 0.5) / nt - 0.5;
        // This row and the rest lie past the light's reach once the row's nearest point does.
        const double row_x = x0 - t * ren.light_ds_dz / det, row_z = z0 + t * ren.light_ds_dx / det;
        if (row_x * sP - row_z * cP > reach) break;
        for (int i = 1; i < ns - 1; ++i) {
            const double s = (i + 0.5) / ns - 0.5;
            const double v[3] = {x0 + (s * ren.light_dt_dz - t * ren.light_ds_dz) / det, -H,
                                 z0 + (t * ren.light_ds_dx - s * ren.light_dt_dx) / det};
            const double d = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            const double ahead = (v[0] * f[0] + v[1] * f[1] + v[2] * f[2]) / d;
            if (d > reach || ahead < cos_edge) continue;  // beyond its reach, or outside the beam
            const double across = (v[0] * r[0] + v[1] * r[1] + v[2] * r[2]) / d;
            const double up = (v[0] * u[0] + v[1] * u[1] + v[2] * u[2]) / d;
            // The beam picture at the direction's angles off the beam's axis, between its texels.
            const double bx = 0.5 * w - 0.5 + std::atan2(across, ahead) / a * edge;
            const double by = 0.5 * h - 0.5 + std::atan2(up, ahead) / a * edge;
            if (!(bx >= 0.0 && by >= 0.0 && bx < w - 1 && by < h - 1)) continue;
            const int bx0 = static_cast<int>(bx), by0 = static_cast<int>(by);
            const double fx = bx - bx0, fy = by - by0;
            const unsigned char *p0 = beam + by0 * w + bx0, *p1 = p0 + w;
            const double seen = ((1 - fx) * p0[0] + fx * p0[1]) * (1 - fy) + ((1 - fx) * p1[0] + fx * p1[1]) * fy;
            // The beam's own falling off toward its edge stays as the picture has it: a strong
            // lamp close by brightens the pool, it does not square its edges off.
            const double light = (H / d) * LAMP_STRENGTH / (1.0 + q * d * d);
            out[j * ns + i] = static_cast<unsigned char>(seen * landing_pool_level(light) + 0.5);
        }
    }
}

int lan_lite_compute(int on, int place, float *atten, float pos[4])
{
    const flt_struct &f = flt[0];
    const pln_struct &p = pln[0];
    const bool dark = r_manual_lighting + g_manual_lighting + b_manual_lighting <= 0.4f;
    on = on && (f.lan_lite || f.tax_lite) && dark ? 1 : 0;
    if (on && place) {
        float dx, dy, dz;
        acf_to_wrl(p.lanlite1X, p.lanlite1Y, p.lanlite1Z, &dx, &dy, &dz, 0);
        // A beam narrower or wider than the lamp can make would put the pool at no or
        // infinite size.
        const double w = fltlim(p.lanlite_width, 0.1f, 89.0f);
        const double B = f.the + p.lanlite_the * f.cos_phi - p.lanlite_psi * f.sin_phi;
        double P = f.psi + p.lanlite_the * f.sin_phi + p.lanlite_psi * f.cos_phi;
        if (p.lanlite_steers) P += f.cos_phi * f.nw_steer;
        // A beam reaching the horizon is taken as 1 degree down, one past the vertical as straight down.
        const double E = fltlim(static_cast<float>(B - w), -90.0f, -1.0f);
        const double C = fltlim(static_cast<float>(B), -90.0f, -1.0f);
        // The lamp's height above the ground under the aircraft: an airport's listed elevation
        // can lie metres off the terrain the aircraft stands on, and means nothing away from
        // it. At least 10 cm, so the pool has a size.
        const double H = fltmax2(static_cast<float>(f.y + dy - env.local_y_cg), 0.1f);
        const double D_near = tand(E + 90.0) * H, D_c = tand(C + 90.0) * H;
        const double R = std::sqrt(H * H + D_c * D_c) * tand(w);
        // The footprint's length, no further than the light reaches: a beam near the horizon
        // laid kilometres of it over the picture's 512 rows, each many metres, whose steps then
        // showed along the pool's edges close under the aircraft.
        const float q = 0.01f / fltlim(p.lanlite_power, 0.01f, 10.0f);
        const double L = std::max(std::min(R / std::cos((C + 90.0) * D2R), landing_pool_reach(H, q) - D_near), R);
        const double D = D_near + L * 0.5;
        const double sP = std::sin(P * D2R), cP = std::cos(P * D2R);
        ren.light_x_cen = static_cast<float>(f.x + dx + D * sP);
        ren.light_z_cen = static_cast<float>(f.z + dz - D * cP);
        const double k = fltlim(static_cast<float>(0.35 - C * 0.65 / 90.0), 0.35f, 1.0f);
        ren.light_ds_dx = static_cast<float>(cP / R * k);
        ren.light_ds_dz = static_cast<float>(sP / R * k);
        ren.light_dt_dx = static_cast<float>(sP / L);
        ren.light_dt_dz = static_cast<float>(-cP / L);
        if (atten) *atten = q;
        lan_lite_beam = {{f.x + dx, f.y + dy, f.z + dz}, static_cast<float>(H), static_cast<float>(B),
                         static_cast<float>(P), static_cast<float>(w), q};
        // The water keeps its colour of the hour: the ground drawing adds the pool to it, so
        // the daytime colour here would light the whole night sea.
        if (pos) {
            pos[0] = f.x + dx;
            pos[1] = f.y + dy;
            pos[2] = f.z + dz;
            pos[3] = 1.0f;
        }
    }
    ren.plot_lan_lite = on;
    return on;
}

void sim_lite_vars(int on, int place)
{
    float atten = 1.0f, pos[4] = {0, 0, 0, 1};
    const int lit = lan_lite_compute(on, place, &atten, pos);
    if (!lit) {
        if (glIsEnabled(GL_LIGHT1)) glDisable(GL_LIGHT1);
        return;
    }
    glEnable(GL_LIGHT1);
    if (!place) return;
    const beam_picture &b = lamp_beam();
    // The picture lies in the footprint's own axes: it turns with the heading and moves with the
    // lamp, so it changes only with the lamp's height, pitch, beam and power. An aircraft at rest,
    // swaying a fraction of a millimetre on its tyres, keeps it from frame to frame: a new one
    // is made when the height moves by a thousandth or the pitch by a hundredth of a degree.
    static double made_for[4] = {-1.0, 0.0, 0.0, 0.0};
    const double key[4] = {std::round(std::log(lan_lite_beam.height) * 1000.0), std::round(lan_lite_beam.pitch * 100.0),
                           lan_lite_beam.half_angle, lan_lite_beam.atten};
    if (std::memcmp(key, made_for, sizeof key) != 0) {
        landing_pool_texels(lan_lite_beam, b.lum.data(), b.w, b.h, 120.0f / 256.0f * static_cast<float>(b.w),
                            pool_picture, POOL_S, POOL_T);
        std::memcpy(made_for, key, sizeof key);
    }
    OGL_load_tex("landing light pool", TEX_LANDING_POOL.lo, 0, GL_LUMINANCE, POOL_S, POOL_T, pool_picture);
    const float g = rgb_gload, c[4] = {g, g, g, 1.0f};
    glLightfv(GL_LIGHT1, GL_AMBIENT, c);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, c);
    glLightfv(GL_LIGHT1, GL_POSITION, pos);
    glLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, atten);
}
