// The user aircraft's landing light: GL light 1 at the lamp and the pool it lays on the
// ground, which the terrain and runway drawing map the light texture onto.
#include <GL/gl.h>

#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "RENDERING.H"

namespace {
constexpr double D2R = 0.017453292519943295;
double tand(double a) { return std::tan(a * D2R); }
}  // namespace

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
        const double L = R / std::cos((C + 90.0) * D2R);
        const double D = D_near + L * 0.5;
        const double sP = std::sin(P * D2R), cP = std::cos(P * D2R);
        ren.light_x_cen = static_cast<float>(f.x + dx + D * sP);
        ren.light_z_cen = static_cast<float>(f.z + dz - D * cP);
        const double k = fltlim(static_cast<float>(0.35 - C * 0.65 / 90.0), 0.35f, 1.0f);
        ren.light_ds_dx = static_cast<float>(cP / R * k);
        ren.light_ds_dz = static_cast<float>(sP / R * k);
        ren.light_dt_dx = static_cast<float>(sP / L);
        ren.light_dt_dz = static_cast<float>(-cP / L);
        if (atten) *atten = 0.01f / fltlim(p.lanlite_power, 0.01f, 10.0f);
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
    const float g = rgb_gload, c[4] = {g, g, g, 1.0f};
    glLightfv(GL_LIGHT1, GL_AMBIENT, c);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, c);
    glLightfv(GL_LIGHT1, GL_POSITION, pos);
    glLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, atten);
}
