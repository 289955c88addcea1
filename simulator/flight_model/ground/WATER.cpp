// The water surface with its travelling waves, and the water's force on one strip of a hull,
// float or fuselage bottom: buoyancy, damping, planing lift, drag and a side force.
#include <cmath>

#include "CONTACT.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"

float wave_height_at(float x, float base, float z)
{
    // Under a tenth of a foot, or without a length, the water is flat.
    if (!(atm.wave_amp * con.mtrstoft > 0.1f) || !(atm.wave_length > 0.0f)) return base;
    // The direction may come from anywhere (weather, preferences, the network): whole degrees 0..359.
    const int dir = ((atm.wave_dir % 360) + 360) % 360;
    const float d = atm.wave_speed * msc.totl_time;
    const float s = lookup_sin[dir], c = lookup_cos[dir];
    const float phase = ((z - d * c) * c - (x + d * s) * s) / atm.wave_length;
    return base + 0.5f * atm.wave_amp * std::sin(2.0f * con.pi * phase);
}

int body_water_contact(int part, int section, int point, float px, float py, float pz)
{
    if (part < 0 || part >= ACF_PARTS || section < 0 || section + 1 >= 20 || point < 1 || point + 1 >= 18) return 0;
    const flt_struct &f = flt[0];
    const pln_struct &a = pln[0];

    // 1. The point in the world, and its velocity with the rotation.
    float wvx, wvy, wvz, ox, oy, oz;
    acf_to_wrl(py * f.Prad - pz * f.Rrad, -px * f.Prad - pz * f.Qrad, py * f.Qrad + px * f.Rrad, &wvx, &wvy, &wvz, 0);
    wvx += f.vx, wvy += f.vy, wvz += f.vz;
    acf_to_wrl(px, py, pz, &ox, &oy, &oz, 0);
    const float ptx = f.x + ox, pty = f.y + oy, ptz = f.z + oz;

    // 2. Depth below the surface; the still water lies at the level under the centre of gravity.
    const float depth = wave_height_at(ptx, env.local_y_cg, ptz) - pty;
    if (depth < 0.0f) return 0;

    // 3. The point's track, its crab angle and speed.
    const float course = fltwrap(std::atan2(wvx, -wvz) * con.radtodeg, 0.0f, 360.0f);
    const float crab = fltwrap(f.psi - course, -180.0f, 180.0f);
    const float V = std::sqrt(wvx * wvx + wvy * wvy + wvz * wvz);

    // 4. The strip from the body's rings, turned by the pitch.
    const float w = 0.5f * (a.body_X[part][section][point - 1] - a.body_X[part][section][point + 1]);
    const float dy = a.body_Y[part][section + 1][point] - a.body_Y[part][section][point];
    const float dz = a.body_Z[part][section + 1][point] - a.body_Z[part][section][point];
    const float e = dy * f.cos_the - dz * f.sin_the;
    const float n = dy * f.sin_the + dz * f.cos_the;
    const float Ab = std::fabs(dz * w), Af = std::fabs(w * e), As = std::fabs(n * e);

    // 5. The strip's slope; a strip with hardly any length takes 0.01 m.
    float n1 = n;
    if (n1 > -0.01f && n1 < 0.01f) n1 = n1 < 0.0f ? -0.01f : 0.01f;
    const float k = fltlim(e / n1, -2.0f, 0.0f);
    const float k1 = fltlim(k, -0.05f, 0.05f);

    // 6. The water's forces.
    const float rho = con.planet_rho_water;
    const float q = 0.5f * rho * V * V;
    const float B = depth * Ab * rho * con.g;
    const float Dv = -rho * Ab * wvy * std::fabs(wvy);
    const float P = -rho * V * std::fabs(V) * Af * k;
    const float S = q * 0.5f * As * std::sin(crab * con.degtorad);
    const float F = q * Ab * 0.0016f - P * k1;

    // 7. In world axes: drag against the track, side force to its right; none beyond the weight.
    const float c = course * con.degtorad;
    const float lim = fltmax2(f.m_total * con.g, 0.0f);
    const float X = fltlim(S * std::cos(c) - F * std::sin(c), -lim, lim);
    const float Y = fltlim(B + Dv + P, -lim, lim);
    const float Z = fltlim(S * std::sin(c) + F * std::cos(c), -lim, lim);

    // 8. Into the gear totals.
    float fx, fy, fz;
    wrl_to_acf(X, Y, Z, &fx, &fy, &fz, 0);
    add_fside_gear(0, fx, py, pz);
    add_fnrml_gear(0, fy, px, pz);
    add_faxil_gear(0, fz, px, py);
    return 1;
}
