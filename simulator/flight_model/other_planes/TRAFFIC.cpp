// Traffic planes: a kinematic model, no forces. Each slot stays near the user's aircraft and
// is re-created ahead of it when it strays or stops; even slots cruise at a height that suits
// their engines, odd slots fly to the traffic airport's runway, circle, approach and land.
// Slot 1 may instead be the tow plane of an aero-tow or the mothership of a launch.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "SCENERY.H"
#include "HL_CLOCK.H"

namespace {

constexpr float kDeg = 180.0f / 3.14159265f;

// A fresh uniform draw, 0 to 1 inclusive.

float wrap180(float v) { return fltwrap(v, -180.0f, 180.0f); }
float wrap360(float v) { return fltwrap(v, 0.0f, 360.0f); }


// Turn direction of the tow plane while towing: right when set (drawn while it rolls).
bool tow_turns_right = true;

int planes_moved()
{
    const int n = fm_services.planes_to_handle ? fm_services.planes_to_handle(set.draw_aircrafts, 0)
                                               : set.draw_aircrafts;
    return intlim(n, 0, PLANE_SLOTS);
}

void reset_slot(int p, float the, float psi, float phi, float x, float y, float z, float V)
{
    if (fm_services.init_plane_slot) {
        fm_services.init_plane_slot(p, the, psi, phi, x, y, z, V);
        return;
    }
    flt_struct &f = flt[p];
    f = flt_struct{};
    f.the = the, f.psi = psi, f.phi = phi;
    f.x = x, f.y = y, f.z = z;
    f.V_msc = V;
    f.vx = V * std::sin(psi / kDeg);
    f.vz = -V * std::cos(psi / kDeg);
}

// A new place, height, heading and speed for slot p, ahead of the user within the traffic
// radius R; g is the ground height the plane was over.
void recreate(int p, float g, float R)
{
    const flt_struct &u = flt[0];
    const pln_struct &a = pln[p];
    const int bearing = static_cast<int>(360L * kv_rand() / 32768L);
    const float d = (0.5f + 0.5f * kv_rand_unit()) * R;
    // 90 % of the drawn scenery about its centre.
    const float cx = 0.5f * (ren.lox + ren.hix), hx = 0.45f * (ren.hix - ren.lox);
    const float cz = 0.5f * (ren.loz + ren.hiz), hz = 0.45f * (ren.hiz - ren.loz);
    const float x = fltlim(u.x + u.sin_psi * d * 0.5f + d * lookup_sin[bearing], cx - std::fabs(hx), cx + std::fabs(hx));
    const float z = fltlim(u.z - u.cos_psi * d * 0.5f - d * lookup_cos[bearing], cz - std::fabs(hz), cz + std::fabs(hz));
    float y = g;
    int mode = 0;
    if (p % 2 == 0) {
        switch (a.engn_type[0]) {
        case ENGN_TYPE_TURBOPROP_FREE:
        case ENGN_TYPE_TURBOPROP_FIXED: y += 3000.0f + 3000.0f * kv_rand_unit(); break;
        case ENGN_TYPE_ELECTRIC:
        case ENGN_TYPE_JET_LOW_BYPASS:
        case ENGN_TYPE_JET_HIGH_BYPASS:
        case ENGN_TYPE_ROCKET: y += 9000.0f + 3000.0f * kv_rand_unit(); break;
        default: y += 1000.0f + 2000.0f * kv_rand_unit(); break;
        }
    } else {
        mode = 1 + static_cast<int>(2L * kv_rand() / 32768L);
        y += 400.0f + 800.0f * kv_rand_unit();
    }
    if (std::fabs(y - u.y) < 2000.0f) y = u.y - 500.0f + 1000.0f * kv_rand_unit();
    // The floor keeps the speed finite above the air's top.
    const float sigma = fltmax2(density_at_altitude(0, y) / 1.225f, 0.01f);
    const float psi = wrap360(static_cast<float>(bearing) + 180.0f + 20.0f * kv_rand_unit() - 10.0f);
    reset_slot(p, 0.0f, psi, 0.0f, x, y, z, 1.7f * a.est_Vs_msc / std::sqrt(sigma));
    // The slot's own set-up picks a mode of its own; the traffic keeps the one chosen here.
    flt[p].ai_app_mode = mode;
}

void tow_plane(float g, float prd)
{
    flt_struct &f = flt[1];
    float V = f.V_msc;
    if (set.towline_on) V += prd * fltlim((35.0f - V) * 0.4f, 0.0f, 2.0f);
    const float s = std::sin(f.psi / kDeg), c = std::cos(f.psi / kDeg);
    f.vx = V * s;
    f.vz = -V * c;
    if (V < 25.0f) {
        f.y = g + pln[1].h_eqlbm;
        f.vy = 0.0f;
    } else {
        f.vy = (V - 25.0f) * 0.5f;
    }
    if (V <= 34.9f) {
        tow_turns_right = kv_rand() >= 16384;
    } else if (!set.towline_on) {
        if (f.phi > -45.0f) f.phi = fltmax2(f.phi - 10.0f * prd, -45.0f);
    } else if (std::fabs(f.phi) < 15.0f) {
        f.phi += prd * (tow_turns_right ? 1.0f : -1.0f);
    }
    // Standing still it does not turn (the speed divides).
    f.psi = wrap360(f.psi + con.g * std::sin(f.phi / kDeg) * 360.0f / (con.pim2 * fltmax2(V, 1.0f)) * prd);
    f.V_msc = V;
}

// The runway's place in the local frame (east x, north), at the airport's elevation.
void runway_place(const vec_apt_struct &apt, const vec_rwy_struct &rwy, float *east, float *north)
{
    const bool mars = prg.planet == 1;
    const double lat0 = env.lat_sou + (mars ? 2.5 : 1.0), lon0 = env.lon_wes + (mars ? 3.0 : 1.5);
    const double R = con.planet_rad > 0.0f ? con.planet_rad : 6378145.0;
    double x, y, z;
    xyz_with_latlonel_at(R, lat0, lon0, &x, &y, &z, rwy.lat, rwy.lon, apt.h);
    *east = static_cast<float>(x);
    *north = static_cast<float>(-z);
}

struct steering {
    float bank = 0.0f, pitch = 0.0f, turn = 0.0f;
};

// Modes 1 and 2: the circuit to the approach point 6 nm out and the final approach.
void approach(int p, const vec_apt_struct &apt, const vec_rwy_struct &rwy, float g, float Vc, float prd,
              steering *out)
{
    flt_struct &f = flt[p];
    pln_struct &a = pln[p];
    const float nm = con.nmtomtrs, Vs = a.est_Vs_msc;
    int &mode = f.ai_app_mode;

    float xr, nr;
    runway_place(apt, rwy, &xr, &nr);
    const bool on_runway = msc.ai_rwy_wrl_use == env.rwy_wrl_over && f.onground_any;
    const bool low = mode == 1 && f.h - apt.h < 200.0f;

    const float hr = rwy.psi_true + (msc.ai_directn_use < 0 ? 180.0f : 0.0f);
    const float sr = std::sin(hr / kDeg), cr = std::cos(hr / kDeg);
    const float D = 0.45f * rwy.len + (mode == 1 ? 6.0f * nm : 0.0f);
    float te = xr - D * sr, tn = nr - D * cr;
    if (on_runway) te += 100.0f * cr, tn -= 100.0f * sr;
    const float de = te - f.x, dn = tn + f.z;
    const float s = std::sqrt(de * de + dn * dn);
    const float b = wrap180(std::atan2(de, dn) * kDeg);

    float hh = fltlim(0.052f * s, 0.0f, 3000.0f);
    if (mode == 1) hh = fltmax2(hh, 400.0f);
    if (on_runway && hh < 50.0f) hh = 100.0f;
    float A = apt.h + hh;
    if (s > 3.5f * nm) A = fltmax2(A, g + 300.0f);
    if (s > 1.0f * nm) A = fltmax2(A, g);

    const float wanted = mode == 1 ? b : wrap180(hr + fltlim(2.0f * wrap180(b - hr), -90.0f, 90.0f));

    const float Vt = mode == 1 ? 1.7f * Vs : (s > 0.6f * nm ? 1.3f * Vs : Vs);
    const float acc = fltlim(std::fabs(f.V_msc - Vt) * 0.1f, 0.0f, 0.5f) * prd;
    f.V_msc = f.V_msc < Vt ? fltmin2(f.V_msc + acc, Vt) : fltmax2(f.V_msc - acc, Vt);

    f.alpha = Vs * Vs / (Vc * Vc) * 18.0f - 2.5f;

    // The turn of the present bank (at least 0.01 degrees, keeping its side).
    float phi0 = f.phi;
    if (std::fabs(phi0) < 0.01f) phi0 = phi0 < 0.0f ? -0.01f : 0.01f;
    out->turn = con.g * std::tan(phi0 / kDeg) * 360.0f / (con.pim2 * Vc);
    const float rmin = fltmax2(sqr(1.7f * Vs) / (con.g * std::tan(30.0f / kDeg)), 1500.0f);

    out->pitch = f.alpha + fltlim((A - f.h) / Vc * 100.0f, -7.0f, 7.0f);
    out->bank = low ? 0.0f : fltlim(2.0f * wrap180(wanted - f.psi), -30.0f, 30.0f);

    const bool powered = fm_services.bus_has_power ? fm_services.bus_has_power() != 0 : true;
    if (powered) {
        gear_deploy_step(p, mode == 2 || low || !a.gear_retract);
        const float target = mode == 2 ? 1.0f : 0.0f;
        if (a.flap_deftime > 0.0f) {
            const float step = prd / a.flap_deftime;
            f.flap_rat = f.flap_rat < target ? fltmin2(f.flap_rat + step, target) : fltmax2(f.flap_rat - step, target);
        } else {
            f.flap_rat = target;
        }
        f.flap_rat = fltlim(f.flap_rat, 0.0f, 1.0f);
    }

    // The target behind and too close to turn to: the other mode's target.
    if (std::fabs(wrap180(b - f.psi)) > 90.0f && s < rmin) mode = mode == 1 ? 2 : 1;
    if (mode == 2 && std::fabs(wrap180(f.psi - hr)) > 135.0f) mode = 1;
    if (mode == 2 && a.num_engines > 1 && engn_type_is_jet(a.engn_type[0]) && rwy.len < 2000.0f) mode = 1;

    // Separation: the lower of two close approaching slots goes back to the circuit; a slot
    // cruising in mode 0 keeps cruising.
    const int n = planes_moved();
    for (int q = 1; q < n; ++q) {
        if (q == p) continue;
        const flt_struct &o = flt[q];
        if (pythag(o.x - f.x, o.y - f.y, o.z - f.z) >= 500.0f) continue;
        int &m = flt[q < p ? q : p].ai_app_mode;
        if (m == 1 || m == 2) m = 1;
    }
    // The user's aircraft in the air close ahead: this plane goes back to the circuit.
    const flt_struct &u = flt[0];
    if (!u.onground_all && pythag(u.x - f.x, u.y - f.y, u.z - f.z) < 500.0f) {
        const float to_user = std::atan2(u.x - f.x, -(u.z - f.z)) * kDeg;
        if (std::fabs(wrap180(to_user - f.psi)) <= 45.0f) mode = 1;
    }
}

void lights(int p)
{
    flt_struct &f = flt[p];
    const float dark = fm_services.percent_lights_on ? fm_services.percent_lights_on() : 0.0f;
    const int on = dark > 0.25f || (engn_type_is_jet(pln[p].engn_type[0]) && f.y < 3000.0f);
    f.nav_lite = f.bea_lite = f.str_lite = f.lan_lite = f.tax_lite = on;
}

}  // namespace

void traffic_plane_update(int p)
{
    if (p < 1 || p >= PLANE_SLOTS) return;
    flt_struct &f = flt[p];
    const pln_struct &a = pln[p];
    const flt_struct &u = flt[0];
    const float prd = clk.prd;
    const float R = con.nmtomtrs * (prg.planet == 1 ? 60.0f : 25.0f);
    const bool tow = p == 1 && set.towplane_on;
    const bool mother = p == 1 && set.mothership_on;

    float g = 1000.0f;
    if (xyz_in_regn(f.x, f.y, f.z, 0.0f))
        g = terrain_height_at(f.x, f.z, nullptr, nullptr, nullptr, &f.i, &f.j, 0, "other traffic update");

    if (!tow && !mother) {
        const bool near = std::fabs(f.x - u.x) <= R && std::fabs(f.z - u.z) <= R && f.V_msc >= 0.01f;
        if (!near) recreate(p, g, R);
    }

    if (tow) {
        tow_plane(g, prd);
    } else if (!mother) {
        steering st;
        const float Vc = fltlim(f.V_msc, 1.0f, 9999.9f);
        if (f.y < g + a.h_eqlbm) f.y = g + a.h_eqlbm, f.vy = 0.0f;
        const int apt = msc.ai_apt_wrl_use, rwy = msc.ai_rwy_wrl_use;
        const bool approaching = (f.ai_app_mode == 1 || f.ai_app_mode == 2) && apt >= 0 &&
                                 apt < static_cast<int>(vec_apt.size()) && rwy >= 0 &&
                                 rwy < static_cast<int>(vec_apt[apt].rwy.size());
        if (approaching) {
            approach(p, vec_apt[apt], vec_apt[apt].rwy[rwy], g, Vc, prd, &st);
        } else if (g + 500.0f - f.y > 0.0f) {
            // Cruising: climb away from the terrain.
            st.pitch = fltlim((g + 500.0f - f.y) / Vc * 50.0f, -7.0f, 7.0f);
        }
        const float kq = fltmin2(5.0f * prd, 1.0f), kp = fltmin2(prd, 1.0f);
        f.P = (1.0f - kp) * f.P + kp * fltlim(2.0f * (st.bank - f.phi), -15.0f, 15.0f);
        f.Q = (1.0f - kq) * f.Q + kq * fltlim(2.0f * (st.pitch - f.the), -15.0f, 15.0f);
        f.phi += prd * f.P;
        f.the += prd * f.Q;
        f.psi = wrap360(f.psi + prd * st.turn);
        const float V = f.V_msc, path = (f.the - f.alpha) / kDeg;
        f.vx = V * std::sin(f.psi / kDeg) * std::cos(path);
        f.vy = V * std::sin(path);
        f.vz = -V * std::cos(f.psi / kDeg) * std::cos(path);
    }

    f.x += prd * f.vx;
    f.y += prd * f.vy;
    f.z += prd * f.vz;
    lights(p);
}
