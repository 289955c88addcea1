// Weapons: the stations of each plane, the fire key turned into firing and releases, weapons
// riding their pylons, free-flying weapons (their air forces, motors, guidance, gravity and
// attitude) until they hit the ground or leave the region, and the projectiles that guns and
// rocket pods shoot into the one list vec_bro.
//
// update_weapons runs in every force sub-step of the user plane (clk.prd the sub-step);
// fly_weapons once a frame after the sub-steps (clk.prd the frame).
#include <cmath>

#include "ELEMENTS.H"
#include "FLIGHT_MODEL.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "SCENERY.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"

namespace {

enum { STATIONS = 24 };

// The fire key in the previous call, and when ripple mode lets the next bomb go.
int fire_key_was_down = 0;
float ripple_next_time = 0.0f;

bool finite3(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

// Body to world axes with the weapon's own stored sines and cosines (the aircraft's formula).
void weapon_to_wrl(const wpn_struct &w, float x, float y, float z, float *X, float *Y, float *Z)
{
    const float m = x * w.cos_phi + y * w.sin_phi;
    const float o = y * w.cos_phi - x * w.sin_phi;
    const float r = o * w.sin_the + z * w.cos_the;
    *X = m * w.cos_psi - r * w.sin_psi;
    *Y = o * w.cos_the - z * w.sin_the;
    *Z = m * w.sin_psi + r * w.cos_psi;
}

// The exact inverse of weapon_to_wrl.
void wrl_to_weapon(const wpn_struct &w, float X, float Y, float Z, float *x, float *y, float *z)
{
    const float m = Z * w.sin_psi + X * w.cos_psi;
    const float o = Z * w.cos_psi - X * w.sin_psi;
    const float r = o * w.sin_the + Y * w.cos_the;
    *x = m * w.cos_phi - r * w.sin_phi;
    *y = m * w.sin_phi + r * w.cos_phi;
    *z = o * w.cos_the - Y * w.sin_the;
}

float ripple_interval()
{
    switch (set.firing_rate) {
    case 0: return 1.0f;
    case 1: return 0.5f;
    case 2: return 0.2f;
    case 3: return 0.1f;
    default: return 0.0f;
    }
}

bool guided(int type) { return type == 8 || type == 9 || type == 10 || type == 15 || type == 19 || type == 20; }
bool mode_bomb(int type) { return type == 15 || type == 19 || type == 20 || type == 22; }

// Pylons mirrored across the centre line (a centre-line pylon mirrors itself).
bool mirrored(const pln_struct &a, int s, int t)
{
    return std::fabs(a.Xwpn_att[s] + a.Xwpn_att[t]) < 0.01f && std::fabs(a.Ywpn_att[s] - a.Ywpn_att[t]) < 0.01f &&
           std::fabs(a.Zwpn_att[s] - a.Zwpn_att[t]) < 0.01f;
}

// The fire key's releases of the user plane's weapons in this call.
void trigger(int pressed)
{
    pln_struct &a = pln[0];
    bool missile_gone = false, bomb14_gone = false, bomb21_gone = false, mode_bomb_gone = false;
    int partner = -1;
    for (int s = 0; s < STATIONS; ++s) {
        wpn_struct &w = a.wpn[s];
        if (!wpn_on_pylon(0, s)) continue;
        switch (w.type) {
        case 1: case 2:
            if (set.guns_armed) w.is_fired = 1;
            break;
        case 3:
            if (set.guns_armed && w.bul_rounds > 0.0f) w.is_fired = 1;
            break;
        case 4:
            if (set.rockets_armed && w.bul_rounds > 0.0f) w.is_fired = 1;
            break;
        case 8: case 9: case 10:
            if (pressed && set.missiles_armed && !missile_gone) w.is_fired = 1, missile_gone = true;
            break;
        case 14:
            if (pressed && set.bombs_armed && !bomb14_gone) w.is_fired = 1, bomb14_gone = true;
            break;
        case 21:
            if (pressed && set.bombs_armed && !bomb21_gone) w.is_fired = 1, bomb21_gone = true;
            break;
        default:
            if (!mode_bomb(w.type) || !set.bombs_armed) break;
            switch (set.firing_mode) {
            case 2:  // ripple
                if (mode_bomb_gone) break;
                if (pressed || clk.elapsed_time > ripple_next_time) {
                    w.is_fired = 1, mode_bomb_gone = true;
                    ripple_next_time = clk.elapsed_time + ripple_interval();
                }
                break;
            case 0:  // single
                if (pressed && !mode_bomb_gone) w.is_fired = 1, mode_bomb_gone = true;
                break;
            case 3:  // salvo
                if (pressed) w.is_fired = 1;
                break;
            case 1:  // pairs: the first bomb and the next station when it mirrors
                if (pressed && !mode_bomb_gone) {
                    w.is_fired = 1, mode_bomb_gone = true;
                    partner = s + 1 < STATIONS ? s + 1 : -1;
                }
                if (partner >= 0) {
                    wpn_struct &m = a.wpn[partner];
                    if (m.type == w.type && wpn_on_pylon(0, partner) && mirrored(a, s, partner)) m.is_fired = 1;
                }
                break;
            default: break;
            }
            break;
        }
    }
}

// Points a guided weapon in flight at the target plane's place one time-to-go ahead.
void guide(wpn_struct &w, int planes)
{
    const int t = set.plane_target_index;
    if (t < 0 || t >= planes) return;  // no target: the fins keep their last steering
    const flt_struct &f = flt[t];
    const float dx = f.x + f.vx * w.time_point - w.x;
    const float dy = f.y + f.vy * w.time_point - w.y;
    const float dz = f.z + f.vz * w.time_point - w.z;
    w.dist_point = pythag(dx, dy, dz);
    const float V = w.V_msc > 1.0f ? w.V_msc : 1.0f;
    w.time_point = fltlim(w.dist_point / V, 0.0f, 10.0f);
    const float bearing = std::atan2(dx, -dz) * con.radtodeg;
    const float elevation = std::atan2(dy, pythag(dx, dz)) * con.radtodeg;
    w.del_psi = fltwrap(bearing - w.psi, -180.0f, 180.0f);
    w.del_the = fltwrap(elevation - w.the, -180.0f, 180.0f);
    // The fins take these ratios: a guided weapon steers.
    w.rudd_rat = fltlim(w.del_psi * w.mis_crat_per_deg_bore - con.radtodeg * w.Rrad * w.mis_crat_per_degpersec, -1, 1);
    w.elev_rat = fltlim(w.del_the * w.mis_crat_per_deg_bore - con.radtodeg * w.Qrad * w.mis_crat_per_degpersec, -1, 1);
    w.dist_targ = pythag(f.x - w.x, f.y - w.y, f.z - w.z);
}

// The air forces on a free-flying weapon of plane p at air density rho: on the user plane's
// pylon they load the aircraft, in flight they are the weapon's own.
void weapon_aero(int p, int s, float rho, bool flying)
{
    wpn_struct &w = pln[p].wpn[s];
    const float dr = con.degtorad;
    w.sin_the = std::sin(w.the * dr), w.cos_the = std::cos(w.the * dr);
    w.sin_psi = std::sin(w.psi * dr), w.cos_psi = std::cos(w.psi * dr);
    w.sin_phi = std::sin(w.phi * dr), w.cos_phi = std::cos(w.phi * dr);
    w.L = w.M = w.N = 0.0f;
    float ta = 0.0f, ts = 0.0f, tn = 0.0f;

    const float rx = w.vx - atm.wind_X_msc, ry = w.vy - atm.wind_Y_msc, rz = w.vz - atm.wind_Z_msc;
    float ux, uy, uz;
    wrl_to_weapon(w, -rx, -ry, -rz, &ux, &uy, &uz);
    const float alpha = std::atan2(uy, uz), beta = std::atan2(ux, uz);
    const float theta = std::atan2(pythag(ux, uy), std::fabs(uz));
    const float sa = std::sin(alpha), ca = std::cos(alpha), sb = std::sin(beta), cb = std::cos(beta);
    w.V_msc = pythag(w.vx, w.vy, w.vz);
    w.AV_msc = pythag(rx, ry, rz);

    float lift = 0.0f, side = 0.0f, drag = 0.0f;
    body_drag(w.s_frn, w.s_sid, w.s_top, w.mis_drag_co, w.AV_msc, alpha, &lift, beta, &side, theta, &drag);
    add_force_with_moments(sa, ca, sb, cb, drag, w.X_body_aero, side, w.Y_body_aero, lift, w.Z_body_aero, &ta, &w.L,
                           &ts, &w.M, &tn, &w.N);

    // Both fins of a pair take one sign for their sideslip terms: + in a flow without side force.
    const float g = side == 0.0f ? 1.0f : -1.0f;
    for (int k = 0; k < 4; ++k) {
        if (!(w.mis_fin_semilen[k] > 0.01f) || !(w.mis_fin_cr[k] > 0.01f || w.mis_fin_ct[k] > 0.01f)) continue;
        const float c = std::cos(w.mis_fin_sweep[k] * dr);
        const float qn = 0.5f * rho * sqr(uz * c);
        const float S = 0.5f * (w.mis_fin_cr[k] + w.mis_fin_ct[k]) * w.mis_fin_semilen[k] * c;
        const float zf = w.mis_fin_z[k] + 0.5f * w.mis_fin_semilen[k] * c;
        // Slower than 1 m/s along the body the rate angles take 1 m/s.
        const float u = uz > -1.0f && uz < 1.0f ? (uz < 0.0f ? -1.0f : 1.0f) : uz;
        const float aq = std::atan(zf * w.Qrad / u), ar = std::atan(zf * w.Rrad / u);
        const float sz = zf < 0.0f ? -1.0f : 1.0f;
        for (int side_k = 0; side_k < 2; ++side_k) {
            const float d = w.mis_fin_dihed[k][side_k] * dr;
            const float sd = std::sin(d), cd_ = std::cos(d);
            const float af = ((alpha + aq) * cd_ + (beta + ar) * sd * g) * con.radtodeg;
            const float delta = (-w.rudd_rat * sd * g * sz - w.elev_rat * cd_ * sz) * w.mis_fin_steer[k];
            const float cl = 0.05f * af + 0.025f * delta, cdf = 0.001f * af * af;
            const float Lf = cl * S * qn, Df = cdf * S * qn;
            add_force_with_moments(sa, ca, sb, cb, Df, 0.0f, Lf * sd * g, 0.0f, Lf * cd_, zf, &ta, &w.L, &ts, &w.M,
                                   &tn, &w.N);
        }
    }

    if (!flying) {
        // A store hanging on the user's aircraft adds its drag there; on other planes nothing.
        if (p == 0) {
            const pln_struct &a = pln[0];
            add_force_at_point(ta, ts, tn, a.Xwpn_att[s] - w.Xwpn_att, a.Ywpn_att[s] - w.Ywpn_att,
                               a.Zwpn_att[s] - w.Zwpn_att, -1, -1);
        }
        return;
    }
    const float f = ta * ca - tn * sa;
    w.fx_axis = ts * cb + f * sb;
    w.fy_axis = tn * ca + ta * sa;
    w.fz_axis = f * cb - ts * sb;
}

void add_puff(float x, float y, float z, float vx, float vy, float vz, float size, int colour)
{
    if (fm_services.add_puff) fm_services.add_puff(x, y, z, vx, vy, vz, -9999.9f, size, 1.0f, 3.0f, colour, 1.0f, 0);
}

// One free-flying weapon of plane p in this sub-step: guidance, ground and bounds, air forces
// and motor. Hitting the ground or leaving the region ends this weapon's step only.
void free_flyer_step(int p, int s, int planes)
{
    wpn_struct &w = pln[p].wpn[s];
    if (w.type == 0 || !w.free_flyer) return;
    const bool flying = wpn_in_flight(p, s) != 0;
    const float R = con.planet_rad;
    const float altitude = std::sqrt(w.x * w.x + w.z * w.z + sqr(w.y + R)) - R;

    if (flying && guided(w.type)) guide(w, planes);
    if (flying) {
        // A weapon whose place is no longer a number has left the world as surely.
        if (!finite3(w.x, w.y, w.z) || w.x < ren.lox || w.x > ren.hix || w.z < ren.loz || w.z > ren.hiz) {
            w.type = 0;
            return;
        }
        const float h = terrain_height_at(w.x, w.z, nullptr, nullptr, nullptr, &w.i, &w.j, 0, "bomb h");
        if (w.y < h) {
            w.type = 0;
            w.impacted = 1;
            w.impact_xyz[0] = w.x, w.impact_xyz[1] = h, w.impact_xyz[2] = w.z;
            w.impact_time = clk.elapsed_time;
            return;
        }
    }

    const float rho = sea_level_density_ratio() * density_at_altitude(prg.planet, altitude);
    weapon_aero(p, s, rho, flying);

    if (!flying) return;
    for (int k = 0; k < 3; ++k) {
        if (!(w.mis_duration[k] > 0.0f)) continue;
        w.mis_duration[k] -= clk.prd;
        w.fz_axis -= w.mis_thrust[k];
        add_puff(w.x, w.y, w.z, w.vx, w.vy, w.vz, 0.25f * std::sqrt(fltmax2(w.total_weapon_mass_max, 0.0f)), 0);
        break;
    }
}

// A free element of the list, else a new one at its end.
vec_bro_struct &new_projectile()
{
    for (vec_bro_struct &b : vec_bro)
        if (b.type == 0) return b;
    vec_bro.push_back(zero_bro);
    return vec_bro.back();
}

// A gun or rocket pod of plane p shoots when its next round is due. A weapon of no firing
// rate or no round mass shoots nothing.
void fire_gun(int p, int s)
{
    wpn_struct &w = pln[p].wpn[s];
    if ((w.type != 3 && w.type != 4) || !w.is_fired || !(clk.elapsed_time > w.next_bull_time)) return;
    if (!(w.bul_rounds_per_sec > 0.0f) || !std::isfinite(w.bul_rounds_per_sec)) return;
    if (!(w.total_weapon_mass_max > 0.0f) || !std::isfinite(w.total_weapon_mass_max)) return;
    w.next_bull_time = clk.elapsed_time + 1.0f / w.bul_rounds_per_sec;
    w.bul_rounds -= 1.0f;

    vec_bro_struct &b = new_projectile();
    b = zero_bro;
    b.type = w.type;
    b.i = flt[p].i, b.j = flt[p].j;
    b.S = w.bul_area;
    b.mass = w.total_weapon_mass_max;
    for (int k = 0; k < 3; ++k) b.burn_duration[k] = w.mis_duration[k], b.burn_thrust[k] = w.mis_thrust[k];
    const float ps = w.gun_del_psi_deg_now * con.degtorad, th = w.gun_del_the_deg_now * con.degtorad;
    acf_to_wrl(std::sin(ps) * std::cos(th), std::sin(th), -std::cos(ps) * std::cos(th), &b.ratx, &b.raty, &b.ratz, p);
    b.vx = w.bul_muzzle_speed * b.ratx + w.vx;
    b.vy = w.bul_muzzle_speed * b.raty + w.vy;
    b.vz = w.bul_muzzle_speed * b.ratz + w.vz;
    b.x = w.x, b.y = w.y, b.z = w.z;
    if (w.type == 3)
        add_puff(b.x, b.y, b.z, 0.25f * b.vx, 0.25f * b.vy, 0.25f * b.vz, 2.0f * std::sqrt(b.mass), 0);
}

// Every projectile one sub-step on under drag, thrust and gravity; below the ground it is gone.
void move_projectiles()
{
    const float t = clk.prd, g = con.g;
    for (vec_bro_struct &b : vec_bro) {
        if (b.type == 0) continue;
        if (!(b.mass > 0.0f)) {
            b.type = 0;
            continue;
        }
        float V = pythag(b.vx, b.vy, b.vz);
        if (!(V > 1.0f)) V = 1.0f;
        const float D = V * V * b.S * 0.1f * con.lcl_sig * 0.5f;
        float T = 0.0f;
        bool burning = false;
        for (int k = 0; k < 3; ++k) {
            if (!(b.burn_duration[k] > 0.0f)) continue;
            b.burn_duration[k] -= t;
            T = b.burn_thrust[k];
            burning = true;
            break;
        }
        const float k = D / V;
        b.vx += (T * b.ratx - k * b.vx) / b.mass * t;
        b.vy += ((T * b.raty - k * b.vy) / b.mass - g) * t;
        b.vz += (T * b.ratz - k * b.vz) / b.mass * t;
        b.x += b.vx * t, b.y += b.vy * t, b.z += b.vz * t;
        if (!finite3(b.x, b.y, b.z) || !finite3(b.vx, b.vy, b.vz)) {
            b.type = 0;
            continue;
        }
        const float h = terrain_height_at(b.x, b.z, nullptr, nullptr, nullptr, &b.i, &b.j, 0, "bomb h");
        if (h > b.y) {
            b.type = 0;
            continue;
        }
        if (burning) add_puff(b.x, b.y, b.z, b.vx, b.vy, b.vz, 0.25f * std::sqrt(b.mass), 21);
    }
}

}  // namespace

int wpn_on_pylon(int p, int slot)
{
    if (p < 0 || p >= PLANE_SLOTS || slot < 0 || slot >= STATIONS) return 1;
    const wpn_struct &w = pln[p].wpn[slot];
    return !(w.free_flyer && w.is_fired);
}

int wpn_in_flight(int p, int slot)
{
    if (p < 0 || p >= PLANE_SLOTS || slot < 0 || slot >= STATIONS) return 0;
    const wpn_struct &w = pln[p].wpn[slot];
    return w.free_flyer && w.is_fired;
}

void wpn_to_pylon(int p, int slot)
{
    if (p < 0 || p >= PLANE_SLOTS || slot < 0 || slot >= STATIONS) return;
    const pln_struct &a = pln[p];
    const flt_struct &f = flt[p];
    wpn_struct &w = pln[p].wpn[slot];
    float X, Y, Z;
    acf_to_wrl(a.Xwpn_att[slot] - w.Xwpn_att, a.Ywpn_att[slot] - w.Ywpn_att, a.Zwpn_att[slot] - w.Zwpn_att, &X, &Y, &Z,
               p);
    w.x = f.x + X, w.y = f.y + Y, w.z = f.z + Z;
    w.vx = f.vx, w.vy = f.vy, w.vz = f.vz;
    w.Prad = f.Prad, w.Qrad = f.Qrad, w.Rrad = f.Rrad;
    w.the = f.the, w.psi = f.psi, w.phi = f.phi;
    if (w.type == 3 && set.guns_armed) {
        // An aimable gun follows the yoke within its traverse.
        w.gun_del_the_deg_now = ctl_flown.ptch * w.gun_del_the_deg_max;
        w.gun_del_psi_deg_now = ctl_flown.roll * w.gun_del_psi_deg_max;
        const float th = w.gun_del_the_deg_now * con.degtorad, ps = w.gun_del_psi_deg_now * con.degtorad;
        acf_to_wrl(std::sin(ps) * std::cos(th), std::sin(th), -std::cos(th) * std::cos(ps), &X, &Y, &Z, p);
        w.psi = std::atan2(X, -Z) * con.radtodeg;
        w.the = std::atan2(Y, pythag(X, Z)) * con.radtodeg;
    }
    euler_to_quat(w.the, w.psi, w.phi, w.q);
    integrate_quat(w.Prad, w.Qrad, w.Rrad, &w.the, &w.psi, &w.phi, w.q);
    w.i = f.i, w.j = f.j;
}

void fly_weapons(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    const float t = clk.prd, g = con.g;
    for (int s = 0; s < STATIONS; ++s) {
        wpn_struct &w = pln[p].wpn[s];
        if (w.type == 0) continue;
        if (wpn_on_pylon(p, s)) {
            wpn_to_pylon(p, s);
            continue;
        }
        float Fx, Fy, Fz;
        weapon_to_wrl(w, w.fx_axis, w.fy_axis, w.fz_axis, &Fx, &Fy, &Fz);
        // A weapon of no mass (or no inertia about an axis) keeps its velocity (or that rate).
        const float m = w.total_weapon_mass_now;
        const bool massive = m > 0.0f && std::isfinite(m);
        if (massive) {
            w.vx += Fx / m * t;
            w.vy += (Fy / m - g) * t;
            w.vz += Fz / m * t;
        }
        w.x += w.vx * t, w.y += w.vy * t, w.z += w.vz * t;
        if (massive) {
            const float jz = w.Jzz_unitmass * m, jx = w.Jxx_unitmass * m, jy = w.Jyy_unitmass * m;
            if (jz > 0.0f) w.Prad += w.L / jz * t;
            if (jx > 0.0f) w.Qrad += w.M / jx * t;
            if (jy > 0.0f) w.Rrad += w.N / jy * t;
        }
        // Rolled level: -0.01 rad/s per degree of bank, at most 0.3 rad/s.
        w.Prad = -0.01f * fltlim(w.phi, -30.0f, 30.0f);
        integrate_quat(w.Prad, w.Qrad, w.Rrad, &w.the, &w.psi, &w.phi, w.q);
    }
}

void update_weapons()
{
    const int down = ctl_flown.fire != 0;
    const int pressed = down && !fire_key_was_down, held = down;
    fire_key_was_down = down;

    pln_struct &a = pln[0];
    for (int s = 0; s < STATIONS; ++s)
        if (a.wpn[s].type >= 1 && a.wpn[s].type <= 4) a.wpn[s].is_fired = 0;
    if (pressed || held) trigger(pressed);

    const int count = fm_services.planes_to_handle ? fm_services.planes_to_handle(set.draw_aircrafts, 0)
                                                   : set.draw_aircrafts;
    const int planes = intlim(count, 1, PLANE_SLOTS);
    for (int p = 0; p < planes; ++p)
        for (int s = 0; s < STATIONS; ++s) free_flyer_step(p, s, planes);
    for (int p = 0; p < planes; ++p)
        for (int s = 0; s < STATIONS; ++s) fire_gun(p, s);
    move_projectiles();
}

void weapons_reset()
{
    fire_key_was_down = 0;
    ripple_next_time = 0.0f;
}
