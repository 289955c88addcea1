// What a plane leaves in the air and on the ground each frame: engine smoke, haze and
// contrails, exhaust-trail elements, propeller spray, wheel dust (with the user plane's roll
// and touchdown sounds), rocket-bottle smoke and the water bomber's dump. Only where, how big,
// how long-lived and of which kind is decided here; the scene keeps and draws the puffs.
#include <cmath>

#include "CONTACT.H"
#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

namespace {

// Puff kinds of the scene's smoke store.
enum {
    PUFF_WHITE = 0,
    PUFF_SPRAY = 6,
    PUFF_WATER_DUMP = 13,
    PUFF_JATO = 14,
    PUFF_DUST = 20,
    PUFF_FAILED_ENGINE = 29,
    PUFF_HAZE = 33,
};

void puff(const float *at, const float *v, float miny, float size, float dsize, float life, int kind, float alpha,
          int isrev)
{
    if (fm_services.add_puff)
        fm_services.add_puff(at[0], at[1], at[2], v[0], v[1], v[2], miny, size, dsize, life, kind, alpha, isrev);
}

float clampk(float x) { return fltlim(x, 0.25f, 1.0f); }

// Sizes and kind of one engine's smoke: s1 the spray size, s2 the smoke size, and the haze.
struct engine_smoke {
    float s1 = -1.0f, s2 = -1.0f;
    int kind = -1;
    float alpha = 0.0f;
};

engine_smoke smoke_of_engine(int p, int e, float V)
{
    const flt_struct &f = flt[p];
    const pln_struct &a = pln[p];
    engine_smoke s;
    const int prop = a.prop_type[e];
    const bool haze = prop != 3 && prop != 5 && prop != 6;  // rotors and lift fans stir no haze
    const float D = std::fabs(f.DVinc[e]);
    // Air that has no speed of sound yet is taken as air at rest for the size ratio.
    const float snd = con.lcl_a > 1.0f ? con.lcl_a : 1.0f;
    const float r = (V + D) / snd;
    const float rp = std::sqrt(fltmax2(a.discarea[e], 0.0f) / con.pi);
    const float rj = std::sqrt(fltmax2(a.face_jet, 0.0f) / con.pi);
    const float thro = f.ENGN_thro_use[e];
    switch (a.engn_type[e]) {
    case ENGN_TYPE_PISTON_CARB:
    case ENGN_TYPE_PISTON_INJECTED: s.s1 = rp * clampk(r * 4.0f), s.s2 = s.s1; break;
    case ENGN_TYPE_TURBOPROP_FREE:
    case ENGN_TYPE_TURBOPROP_FIXED:
        s.s1 = rp * clampk(r * 4.0f), s.s2 = s.s1 * 0.5f;
        if (haze) s.kind = PUFF_HAZE, s.alpha = con.lcl_sig * 0.02f * thro;
        break;
    case ENGN_TYPE_JET_LOW_BYPASS:
        s.s1 = rj * 2.5f * clampk(r * 1.5f), s.s2 = s.s1;
        if (haze) s.kind = PUFF_HAZE, s.alpha = con.lcl_sig * 0.04f * thro;
        break;
    case ENGN_TYPE_JET_HIGH_BYPASS:
        s.s1 = rj * 2.5f * clampk(r * 2.0f), s.s2 = s.s1 * 0.5f;
        if (haze) s.kind = PUFF_HAZE, s.alpha = con.lcl_sig * 0.02f * thro;
        break;
    case ENGN_TYPE_ROCKET:
        s.s1 = std::sqrt(std::fabs(f.POINT_thrust[e])) * 0.02f, s.s2 = s.s1;
        if (haze) s.kind = PUFF_WHITE, s.alpha = 1.0f;
        break;
    default: break;  // an electric motor leaves nothing
    }
    const int type = a.engn_type[e];
    if (type != ENGN_TYPE_ELECTRIC && type != ENGN_TYPE_ROCKET && type != ENGN_TYPE_TIP_ROCKETS) {
        // Full contrail at 220 K and colder, none at 240 K and warmer.
        const float T = temperature_at_altitude(f.y) + 273.0f;
        const float c = fltlim((T - 240.0f) * -0.05f, 0.0f, 1.0f);
        if (s.alpha < c) s.alpha = c * thro, s.s2 = s.s1, s.kind = PUFF_WHITE;
    }
    if (f.smoking) s.kind = PUFF_WHITE, s.alpha = 1.0f;
    if (kind_failed(f, FAIL_ENGINE_FIRST + e)) s.kind = PUFF_FAILED_ENGINE, s.alpha = 1.0f;
    return s;
}

bool water_or_wet_runway(int p)
{
    const flt_struct &f = flt[p];
    const bool water = region_cell_wet(f.i, f.j) && !env.over_carr && !env.over_frig && !env.over_obs;
    return water || atm.rway_fric_code > 0;
}

void engine_smoke_puffs(int p, float V)
{
    const flt_struct &f = flt[p];
    const pln_struct &a = pln[p];
    const float prd = clk.prd;
    const int n = intmin2(intmin2(a.num_engines, a.num_thrustpoints), 8);
    const bool wet = water_or_wet_runway(p);
    const int level = fm_services.display_level ? fm_services.display_level() : 0;
    for (int e = 0; e < n; ++e) {
        // Tip rockets and an electric motor make no puff.
        if (a.engn_type[e] == ENGN_TYPE_TIP_ROCKETS || a.engn_type[e] == ENGN_TYPE_ELECTRIC) continue;
        if (kind_failed(f, FAIL_SEIZURE_FIRST + e) || a.prop_type[e] == 5) continue;
        float o[3], w[3], cant[3];
        acf_to_wrl(a.Xarm[e], a.Yarm[e], a.Zarm[e], &o[0], &o[1], &o[2], p);
        rotate_by_cant(0.0f, 0.0f, f.DVinc[e], &cant[0], &cant[1], &cant[2], p, e);
        acf_to_wrl(cant[0], cant[1], cant[2], &w[0], &w[1], &w[2], p);
        const engine_smoke s = smoke_of_engine(p, e, V);
        const int rev = f.ENGN_prop_mode[e] == 3;
        const float P1[3] = {f.x + o[0] + w[0] * prd, f.y + o[1] + w[1] * prd, f.z + o[2] + w[2] * prd};
        const bool failed = kind_failed(f, FAIL_ENGINE_FIRST + e);
        if ((f.ENGN_burning_fuel[e] || f.smoking || failed) && s.kind >= 0 && s.alpha >= 0.0f) {
            const float P2[3] = {P1[0] - f.vx * 0.02f, P1[1] - f.vy * 0.02f, P1[2] - f.vz * 0.02f};
            const float life = 12.0f * std::sqrt(s.s2);
            puff(P1, w, env.local_y_cg, s.s2, 4.0f, life, s.kind, s.alpha, rev);
            puff(P2, w, env.local_y_cg, s.s2, 4.0f, life, s.kind, s.alpha, rev);
        }
        if (level == 5 && p == 0 && fm_services.emit_exhaust_trail)
            fm_services.emit_exhaust_trail(P1, w, s.s2, s.s2 * 0.5f, 15.0f * std::sqrt(s.s2), e);
        // Spray only where it can reach the surface in its life: what the puff grows (4 m a
        // second for 5 s) and what the slipstream carries it before the air stops it (a third
        // of its speed in metres); from higher up it would die unseen.
        const float reach = s.s1 + 4.0f * 5.0f + std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]) / 3.0f;
        if (wet && P1[1] - env.local_y_cg < reach) puff(P1, w, env.local_y_cg, s.s1, 4.0f, 5.0f, PUFF_SPRAY, 1.0f, rev);
    }
}

bool off_runway_surface(int code)
{
    return code <= SURFACE_TERRAIN || code == TEX_RWY_GRASS || code == TEX_RWY_DIRT || code == TEX_RWY_GRAVEL ||
           code == TEX_HELIPAD_GRASS || code == TEX_HELIPAD_DIRT;
}

void wheel_dust_and_sounds(int p, float V)
{
    const flt_struct &f = flt[p];
    const pln_struct &a = pln[p];
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    for (int k = 67; k <= 72; ++k) {
        if (!a.part_eq[k] || a.gear_def[k] <= 0.0f) continue;
        float g[3];
        acf_to_wrl(a.gear_xnodef[k], a.gear_ynodef[k], a.gear_znodef[k], &g[0], &g[1], &g[2], p);
        g[0] += f.x, g[1] += f.y, g[2] += f.z;
        const float term = f.tire_speed_term[k];
        float s = std::fabs(term - f.tire_speed_now[k]);
        float d = s;
        if (atm.rway_fric_code > 0) d = term;
        if (env.surf_tex <= SURFACE_TERRAIN) d = s = term;
        const float r = a.gear_radius[k];
        const float z = fltlim(d * 4.0f * r / 50.0f, 0.0f, 4.0f * r);
        if (d > 10.0f) {
            const float at[3] = {g[0], g[1] + z / 2.0f, g[2]};
            puff(at, zero, env.local_y_cg - z / 2.0f, z, 1.0f, 3.0f, PUFF_DUST, 1.0f, 0);
        }
        if (p != 0 || !fm_services.play_sound) continue;
        if ((s > 10.0f || env.surf_tex <= SURFACE_TERRAIN) && !region_cell_wet(f.i, f.j)) {
            int channel = atm.rway_fric_code == 0 ? SND_ROLL_DRY : SND_ROLL_WET;  // dry or wet runway roll
            if (off_runway_surface(env.surf_tex)) channel = SND_ROLL_OFF_RUNWAY;  // grass, dirt, gravel, unpaved pads
            if (f.vy < -2.54f) channel = SND_CRASH;                                 // hard touchdown
            fm_services.play_sound(channel, 0, 1.0f, fltlim(std::fabs(f.vy) / 5.0f + V / 5.0f, 0.0f, 1.0f));
        }
    }
}

void jato_smoke(int p)
{
    const flt_struct &f = flt[p];
    const pln_struct &a = pln[p];
    float at[3], v[3];
    acf_to_wrl(0.0f, a.jato_Y, a.jato_Z, &at[0], &at[1], &at[2], p);
    at[0] += f.x, at[1] += f.y, at[2] += f.z;
    // The exhaust leaves aft at four times the speed of sound, tilted by the bottles' angle.
    const float t = a.jato_theta * con.degtorad, a4 = 4.0f * con.lcl_a;
    acf_to_wrl(0.0f, -a4 * std::sin(t), a4 * std::cos(t), &v[0], &v[1], &v[2], p);
    puff(at, v, env.local_y_cg, 0.005f * std::sqrt(fltmax2(a.jato_thrust, 0.0f)), 5.0f, 10.0f, PUFF_JATO, 1.0f, 0);
}

void water_dump(int p)
{
    const flt_struct &f = flt[p];
    float at[3];
    acf_to_wrl(0.0f, pln[p].body_Y[44][6][8], 0.0f, &at[0], &at[1], &at[2], p);
    at[0] += f.x, at[1] += f.y, at[2] += f.z;
    const float v[3] = {f.vx, f.vy, f.vz};
    puff(at, v, -99999.0f, 1.0f, 15.0f, 10.0f, PUFF_WATER_DUMP, 1.0f, 0);
}

}  // namespace

void plane_effects(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    const flt_struct &f = flt[p];
    const float V = std::sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
    if (clk.puff25) engine_smoke_puffs(p, V);
    wheel_dust_and_sounds(p, V);
    if (p == 0 && clk.puff20 && set.jato_on) jato_smoke(p);
    if (pln[p].jett_is_water && clk.puff20 && f.is_dumping_water) water_dump(p);
}
