// The contact step of the user plane's sub-step: nose-wheel steering, then over land or a deck
// the wing tips, body bottoms and gear legs against the surface with brakes and locked tyres,
// or over open water the hull strips, the water rudder and the splash; the water bomber's
// scoop and dump; later in the sub-step the arresting wire and the carrier's catapult.
#include <cmath>

#include "CONTACT.H"
#include "HL_PARTS.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "SCENERY.H"
#include "HL_CLOCK.H"

namespace {

float last_splash_time;  // elapsed time of the last splash sound

// The catapult's last hook offset (body axes) and when it was taken.
struct {
    bool set;
    float d[3];
    float time;
} hook_prev;

const float castering_mark = 99.9f;

bool pedals_or_raw_axes()
{
    return ctl_flown.pedals || ctl_flown.raw_axes;
}

void steer_nose_wheel(flt_struct &f, const pln_struct &a)
{
    if (a.nw_steerdeg1 < 0.01f) {
        f.nw_steer = -f.beta;
    } else {
        float input = pedals_or_raw_axes() ? ctl_flown.hdng : ctl_flown.roll;
        if (ctl_flown.yaw_sensitivity != 0.0f) input /= ctl_flown.yaw_sensitivity;
        const float range = f.nw_speed < a.nw_cutoff_speed ? a.nw_steerdeg1 : a.nw_steerdeg2;
        f.nw_steer = input * range * (a.is_taildragger ? -1.0f : 1.0f);
    }
    f.onground_any = f.onground_all = 0;
    f.nw_speed = f.V_msc;
}

// A tyre standing still on dry pavement grips with rubber's static friction, about this share
// of its load: more than a braked tyre rolls with (the aircraft's braking figure), since a
// rolling tyre braked to that grip skids without anti-skid.
const float tyre_static_grip = 0.8f;

// Friction coefficients of the surface under the plane: rolling, braking, a braked tyre held
// still, and sideways.
struct friction {
    float roll, brake, held, side;
};
friction surface_friction(const flt_struct &f, const pln_struct &a)
{
    friction c = {a.roll_co, a.brake_co, fltmax2(a.brake_co, tyre_static_grip), 0.4f};
    const int t = env.surf_tex;
    if (t <= SURFACE_TERRAIN || t == TEX_RWY_DIRT || t == TEX_HELIPAD_DIRT || t == TEX_RWY_GRAVEL) {
        c.roll *= 4.0f, c.brake *= 0.75f, c.held *= 0.75f, c.side *= 2.0f;
    } else if (t == TEX_RWY_GRASS || t == TEX_HELIPAD_GRASS) {
        c.roll *= 2.0f, c.brake *= 0.75f, c.held *= 0.75f, c.side *= 0.5f;
    } else if (t == TEX_RWY_LAKEBED) {
        c.brake *= 0.75f, c.held *= 0.75f;
    } else if (atm.rway_fric_code == 2 && a.tire_s_contact > 0.0f) {
        // A flooded runway: above this speed the tyres ride on the water.
        const float v_hydro = 0.0116f * std::sqrt(fltmax2(f.m_total * con.lcl_g / a.tire_s_contact, 0.0f));
        if (v_hydro < f.V_msc) c.roll = c.brake = c.held = 0.01f;
    }
    return c;
}

float flat_severity(int type)
{
    switch (type) {
    case 2: return 1.0f;
    case 3: return 0.5f;
    case 4: return 0.75f;
    case 5: return 0.35f;
    case 6: return 0.2f;
    case 7: return 0.25f;
    default: return 0.0f;
    }
}

// The brake of a leg by its side of the centre line: left, right or none.
float leg_brake(const flt_struct &f, float x)
{
    if (x < -0.05f) return f.l_brake_add;
    if (x > 0.05f) return f.r_brake_add;
    return 0.0f;
}

// A leg the wheel brakes act on: a wheel that does not steer, or a steering truck off the centre
// line (a bicycle gear's forward main trucks, which carry a third of the weight or more); a
// nose or tail wheel on the centre line has none.
bool braked_leg(const pln_struct &a, int h)
{
    return a.gear_type[h] != 1 && (!a.gear_steers[h] || std::fabs(a.gear_xnodef[h]) > 0.05f);
}

// The force at the tyres of all the wheel brakes' full torque holding the aircraft at rest (N):
// a quarter of g at its maximum mass, enough for a light aircraft's take-off power (its static
// thrust is a sixth to a quarter of its weight), or half as much again as its jets' rated thrust
// where that is more: a jet's thrust grows with the density of cold air (nearly a third more at
// -50 C), and an airliner's brakes hold its take-off thrust on any dry runway. Turning, they
// brake with four fifths of it (CONTACT). The torque does not grow with the load; the tyres'
// grip limits it only while the wings still carry most of the weight.
float brakes_hold(const pln_struct &a)
{
    float jets = 0.0f;
    for (int e = 0; e < intlim(a.num_engines, 0, 8); ++e)
        if (engn_type_is_jet(a.engn_type[e])) jets += fltmax2(a.thrust_max, 0.0f);
    return fltmax2(0.25f * a.m_max * con.g, 1.5f * jets);
}

void land_contact(flt_struct &f, pln_struct &a)
{
    const friction c = surface_friction(f, a);
    const float x = f.x, y = f.y, z = f.z, vx = f.vx, vy = f.vy, vz = f.vz;

    // Wing tips.
    for (int w = PART_WING0; w <= 27; ++w) {
        if (!have_this_part(0, w, 0)) continue;
        const float t = static_cast<float>(a.els[w]);
        float no_steer = 0.0f;
        handlecontactpoint(0, w, x, vx, get_el_base_loc(0, w, t, 'X'), 0.0f, y, vy, get_el_base_loc(0, w, t, 'Y'),
                           0.0f, &a.gear_def[w], z, vz, get_el_base_loc(0, w, t, 'Z'), 0.0f, a.gearcon[w],
                           a.geardmp[w], c.side, c.side, &no_steer, 0.0f, 0.0f, &f.tire_speed_term[w]);
    }

    // The bottom and top of each station of the bodies.
    for (int g = PART_FUSELAGE; g < PART_SMALL_BODY0; ++g) {
        if (!have_this_part(0, g, 0)) continue;
        for (int o = 0; o < 12; ++o)
            for (int k : {9, 0}) {
                float no_steer = 0.0f;
                handlecontactpoint(0, g, x, vx, a.Xarm[g] + a.body_X[g][o][k], 0.0f, y, vy,
                                   a.Yarm[g] + a.body_Y[g][o][k], 0.0f, &a.gear_def[g], z, vz,
                                   a.Zarm[g] + a.body_Z[g][o][k], 0.0f, 0.25f * a.gearcon[g], 0.25f * a.geardmp[g],
                                   c.side, c.side, &no_steer, 0.0f, 0.0f, &f.tire_speed_term[g]);
            }
    }

    // Gear legs. The brakes' torque goes to the braked legs by the load each carries: shared
    // evenly, a lightly loaded leg (an outrigger) got more than its tyre grips and the legs
    // carrying the weight too little, and a leg off the ground takes none.
    // A braked wheel's brake gives its torque's force, as far as the tyre grips.
    auto brake_of = [&](int h) {
        return braked_leg(a, h) ? fltlim(f.parkbrake + leg_brake(f, a.gear_xnodef[h]), 0.0f, 1.0f) : 0.0f;
    };
    bool braking = false;
    for (int h = PART_GEAR0; h < ACF_PARTS; ++h)
        if (have_this_part(0, h, 0) && brake_of(h) > 0.0f) braking = true;
    float flat[ACF_PARTS] = {}, load[ACF_PARTS] = {}, braked_load = 0.0f;
    for (int h = PART_GEAR0; h < ACF_PARTS; ++h) {
        if (!have_this_part(0, h, 0)) continue;
        flat[h] = kind_failed(f, FAIL_TIRE_FIRST + h - PART_GEAR0) ? flat_severity(a.gear_type[h]) : 0.0f;
        if (!braking || !braked_leg(a, h)) continue;  // the loads share out a brake's hold only
        load[h] = contact_point_load(0, h, x, vx, a.gear_xnodef[h], y, vy, a.gear_ynodef[h] - a.gear_radius[h], z, vz,
                                     a.gear_znodef[h], a.gearcon[h], a.geardmp[h], flat[h], a.gear_radius[h],
                                     f.tire_speed_term[h]);
        braked_load += load[h];
    }
    const float hold_per_newton = braked_load > 0.0f ? brakes_hold(a) / braked_load : 0.0f;
    int contact[ACF_PARTS] = {};
    for (int h = PART_GEAR0; h < ACF_PARTS; ++h) {
        if (!have_this_part(0, h, 0)) continue;
        const int T = a.gear_type[h];
        const bool steers = a.gear_steers[h] != 0;
        const bool castering = steers && a.nw_steerdeg1 < 0.01f;
        float s = steers ? (castering ? castering_mark : f.nw_steer) : 0.0f;
        const float mu_side = T != 1 ? c.brake : c.side;
        const float mu_roll = T != 1 ? c.roll : c.side;
        const float lx = a.gear_xnodef[h];
        const float b = brake_of(h);
        contact[h] = handlecontactpoint(0, h, x, vx, lx, 0.0f, y, vy, a.gear_ynodef[h] - a.gear_radius[h], 0.0f,
                                        &a.gear_def[h], z, vz, a.gear_znodef[h], 0.0f, a.gearcon[h], a.geardmp[h],
                                        mu_side, mu_roll, &s, flat[h], a.gear_radius[h], &f.tire_speed_term[h],
                                        c.brake, b * hold_per_newton * load[h], c.held);
        if (steers && contact[h]) {
            if (castering) f.nw_steer = fltlim(std::fabs(100.0f * f.tire_speed_term[h]), 0.0f, 1.0f) * s;
            f.nw_speed = f.tire_speed_term[h];
        }
        if (!contact[h]) f.tire_speed_term[h] = 0.0f;
        if (!steers || braked_leg(a, h)) {
            const float b = leg_brake(f, lx);
            if (b < 0.5f && f.parkbrake < 0.5f) {
                f.tire_locked[h] = 0;
                f.tire_drag_dis[h] = 0.0f;
            } else if (f.nrml_force[h] < 0.01f && f.tire_speed_now[h] < 0.01f &&
                       !(a.autofbrkEQ && set.auto_brake_settings)) {
                f.tire_locked[h] = 1;
            }
        }
    }

    // On the ground: a main leg (67-69) touches; all of them: every leg does, bar a hybrid's skids.
    for (int h = PART_GEAR0; h <= 69; ++h)
        if (have_this_part(0, h, 0) && contact[h]) f.onground_any = f.onground_all = 1;
    for (int h = PART_GEAR0; h < ACF_PARTS; ++h)
        if (have_this_part(0, h, 0) && !contact[h] && !(a.is_hybrid_gear && a.gear_type[h] == 1))
            f.onground_all = 0;
}

void water_contact(flt_struct &f, const pln_struct &a)
{
    for (int e = PART_FUSELAGE; e < PART_GEAR0; ++e) {
        if (!have_this_part(0, e, 0)) continue;
        if (prg.cycout) {
            rpt_text("\n");
            rpt_full_row();
            char head[600];
            C_to_C(partname(e), head);
            app_C(head, " WATER-CONTACT");
            rpt_heading(head, 72);
            rpt_full_row();
        }
        const int N = e < PART_SMALL_BODY0 ? 12 : 8, P = e < PART_SMALL_BODY0 ? 18 : 10;
        for (int o = 0; o <= N - 2; ++o)
            for (int k = P / 2 - 3; k <= P / 2 + 2; ++k) {
                const float px = a.Xarm[e] + 0.5f * (a.body_X[e][o][k] + a.body_X[e][o + 1][k]);
                const float py = a.Yarm[e] + 0.5f * (a.body_Y[e][o][k] + a.body_Y[e][o + 1][k]);
                const float pz = a.Zarm[e] + 0.5f * (a.body_Z[e][o][k] + a.body_Z[e][o + 1][k]);
                if (body_water_contact(e, o, k, px, py, pz)) f.onground_any = f.onground_all = 1;
            }
    }

    // The water rudder steers whenever the plane is low over open water.
    const float d = fltwrap(f.psi - f.hpath, -180.0f, 180.0f);
    const float q = 0.5f * con.planet_rho_water * f.V_msc * f.V_msc;
    const float input = ctl_flown.pedals ? ctl_flown.hdng : ctl_flown.roll;
    const float r = fltlim(0.025f * (input * a.water_rud_maxdef - d), -1.0f, 1.0f);
    const float F = fltlim(q * r * a.water_rud_area, -a.m_empty, a.m_empty);
    add_fside_gear(0, -F, 0.0f, a.water_rud_longarm);

    // A splash at most every 1.5 s (and at once when a new flight set the clock back).
    const float since = clk.elapsed_time - last_splash_time;
    if (f.onground_any && (since > 1.5f || since < 0.0f)) {
        if (fm_services.play_sound)
            fm_services.play_sound(SND_SPLASH, 0, fltlim(0.05f * f.V_msc, 0.0f, 1.0f), fltlim(0.02f * f.V_msc, 0.0f, 1.0f));
        last_splash_time = clk.elapsed_time;
    }
}

void water_bomber(flt_struct &f, const pln_struct &a)
{
    if (!a.jett_is_water) return;
    const float dt = clk.prd, full = a.m_jettison;
    if (set.water_scoop_on && f.onground_any && region_cell_wet(f.i, f.j) && f.m_jettison < full) {
        const float r = full / 12.0f;  // a full load in 12 s
        f.faxil_aero += r * f.V_msc;
        f.m_jettison += r * dt;
    }
    if (f.is_dumping_water) {
        f.m_jettison -= full / 4.0f * dt;  // empty in 4 s
        if (f.m_jettison <= 0.0f) f.is_dumping_water = 0;
    }
    f.m_jettison = fltlim(f.m_jettison, 0.0f, fltmax2(full, 0.0f));
}

// Time of the catapult's stroke; 0 when the stall speed is unknown.
float catapult_stroke_time(const pln_struct &a, float stroke)
{
    const float v = 1.5f * a.Vso_kts * con.ktstomsc;
    return v > 0.0f ? 2.0f * stroke / v : 0.0f;
}

}  // namespace

int region_cell_wet(int i, int j)
{
    for (int di = 0; di <= 1; ++di)
        for (int dj = 0; dj <= 1; ++dj) {
            const long long a = static_cast<long long>(i) + di, b = static_cast<long long>(j) + dj;
            if (a < 0 || a >= 451 || b < 0 || b >= 401) continue;
            const int use = regn_landuse[a][b];
            if (use == 14 || use == 15) return 1;
        }
    return 0;
}

void ground_contact_reset()
{
    last_splash_time = 0.0f;
    hook_prev.set = false;
}

void ground_contact()
{
    flt_struct &f = flt[0];
    pln_struct &a = pln[0];
    steer_nose_wheel(f, a);
    if (f.y_agl < 50.0f) {
        const bool on_deck = env.over_carr || env.over_frig || env.over_obs;
        if (!region_cell_wet(f.i, f.j) || on_deck)
            land_contact(f, a);
        else
            water_contact(f, a);
    }
    water_bomber(f, a);
}

void launch_releases()
{
    const flt_struct &f = flt[0];
    if (f.parkbrake < 0.5f) {
        if (set.catapult_hooked) {
            set.catapult_hooked = 0;
            set.catapult_firing = 1;
            set.catapult_time = clk.elapsed_time;
        }
        if (set.aerotow_on) {
            set.aerotow_on = 0;
            set.towline_on = 1;
        }
        if (set.winch_on) {
            set.winch_on = 0;
            set.winch_reeling = 1;
        }
    }
    if (set.wire_caught && (f.V_msc < 2.0f || std::fabs(f.beta) > 90.0f)) set.wire_caught = 0;
}

void arrest_and_catapult()
{
    flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    if (set.wire_caught) {
        const float pull = set.arrest_decel * f.m_total;
        f.faxil_aero = pull;
        f.M -= 3.0f * pull * f.sin_alph;
        f.N -= 3.0f * pull * f.sin_beta;
    }
    if (!set.catapult_hooked && !set.catapult_firing) return;
    if (set.catapult_hooked) set.catapult_time = clk.elapsed_time;

    // The track on the carrier's deck, and the hook at the bottom of the nose wheel.
    float A[3], B[3], H[3];
    boat_to_wrl(-12.5f, 21.0f, -60.0f, &A[0], &A[1], &A[2], 0);
    boat_to_wrl(-9.1f, 21.0f, -152.0f, &B[0], &B[1], &B[2], 0);
    const float boat[3] = {env.boat_x[0], env.boat_y[0], env.boat_z[0]};
    acf_to_wrl(a.gear_xnodef[67], a.gear_ynodef[67] - a.gear_radius[67], a.gear_znodef[67], &H[0], &H[1], &H[2], 0);
    const float plane[3] = {f.x, f.y, f.z};

    // The shuttle accelerates evenly: it covers f squared of the track in the fraction f of the
    // stroke time, so that it leaves the track at 1.5 stall speeds.
    const float stroke = std::sqrt(8475.56f);
    const float T = catapult_stroke_time(a, stroke);
    const float prog = T > 0.0f ? fltlim((clk.elapsed_time - set.catapult_time) / T, 0.0f, 1.0f) : 0.5f;
    const float along = prog * prog;
    float S_H[3];
    for (int k = 0; k < 3; ++k) {
        const float S = A[k] + boat[k] + (B[k] - A[k]) * along;
        S_H[k] = S - (H[k] + plane[k]);
    }
    float d[3];
    wrl_to_acf(S_H[0], S_H[1], S_H[2], &d[0], &d[1], &d[2], 0);
    float rate[3] = {0.0f, 0.0f, 0.0f};
    const float dt = clk.prd;
    if (hook_prev.set && dt > 0.0f && clk.elapsed_time - hook_prev.time <= 1.0f &&
        clk.elapsed_time >= hook_prev.time)
        for (int k = 0; k < 3; ++k) rate[k] = (d[k] - hook_prev.d[k]) / dt;
    for (int k = 0; k < 3; ++k) hook_prev.d[k] = d[k];
    hook_prev.time = clk.elapsed_time;
    hook_prev.set = true;

    // A spring of 1 N per kg and metre with 0.1 s of damping; it only holds the nose down.
    const float m = f.m_total;
    const float side = m * (d[0] + 0.1f * rate[0]);
    const float normal_pull = 5.0f * m * (d[1] + 0.1f * rate[1]);
    const float normal = normal_pull < 0.0f ? normal_pull : 0.0f;
    const float axial = m * (d[2] + 0.1f * rate[2]);
    add_fside_gear(0, side, a.gear_ynodef[67], a.gear_znodef[67]);
    add_fnrml_gear(0, normal, a.gear_xnodef[67], a.gear_znodef[67]);
    add_faxil_gear(0, axial, a.gear_xnodef[67], a.gear_ynodef[67]);
}
