#include "HL_DEFLECT.H"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "HL_PARTS.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

namespace {

enum { WINGS_END = 28 };  // parts 8-27 carry the controls

float sin_deg(float deg) { return std::sin(deg * con.degtorad); }
float cos_deg(float deg) { return std::cos(deg * con.degtorad); }

// A numerator over a divisor that may be zero: nothing is divided by nothing.
float ratio(float num, float den) { return den != 0.0f ? num / den : 0.0f; }

// The wing chord at element position x of a part, root to tip.
float chord_at(const pln_struct &a, int part, float x)
{
    return interp(0.0f, a.Croot[part], static_cast<float>(a.els[part]), a.Ctip[part], x, 1);
}

// A surface whose quarter-chord point lies ahead of the reference point is a canard.
int forward_surface(const pln_struct &a, int part)
{
    return (0.25f + 0.25f * a.delta_fac[part]) * a.Croot[part] + a.Zarm[part] < 0.0f;
}

void gear_legs(int p)
{
    pln_struct &a = pln[p];
    for (int g = PART_GEAR0; g < ACF_PARTS; ++g) {
        if (!have_this_part(p, g, 6)) continue;
        const float d = a.gear_deploy[g];
        a.gear_latN[g] = interp(0.0f, a.gear_latR[g], 1.0f, a.gear_latE[g], d, 1);
        a.gear_lonN[g] = interp(0.0f, a.gear_lonR[g], 1.0f, a.gear_lonE[g], d, 1);
        a.gear_axiN[g] = interp(0.0f, a.gear_axiR[g], 1.0f, a.gear_axiE[g], d, 1);
        a.gear_xnodef[g] = ret_gear_xnodef(p, g);
        a.gear_ynodef[g] = ret_gear_ynodef(p, g);
        a.gear_znodef[g] = ret_gear_znodef(p, g);
    }
}

// Each door follows the gear leg nearest to it in plan view.
void gear_doors(int p)
{
    pln_struct &a = pln[p];
    for (int d = 0; d < 10; ++d) {
        const int type = a.gear_door_typ[d];
        if (type == 0) continue;
        int leg = PART_GEAR0;
        float best = 9.9e9f;
        for (int g = PART_GEAR0; g < ACF_PARTS; ++g) {
            if (!have_this_part(p, g, 6)) continue;
            const float dist = pythag(a.Xarm[g] - a.gear_door_loc[d][0], a.Zarm[g] - a.gear_door_loc[d][2]);
            if (dist < best) {
                best = dist;
                leg = g;
            }
        }
        const float D = a.gear_deploy[leg], ret = a.gear_door_ret_ang[d], ext = a.gear_door_ext_ang[d];
        float &now = a.gear_door_ang_now[d];
        if (type == 1) now = interp(0.0f, ret, 0.2f, ext, D);
        else if (type == 2) now = interp(0.0f, ret, 1.0f, ext, D);
        else if (type == 3) now = D < 0.5f ? interp(0.0f, ret, 0.2f, ext, D) : interp(1.0f, ret, 0.8f, ext, D);
    }
}

void thrust_vectors(int p)
{
    pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const float P = f.FC_ptch, R = f.FC_roll, Y = f.FC_hdng;
    for (int i = 0; i < ACF_ENGINES; ++i) {
        if (!have_this_part(p, i, 5)) continue;
        const float s = sin_deg(a.vertcant_now[i]), c = cos_deg(a.vertcant_now[i]);
        const float *xyz = f.POINT_XYZ[i];
        float dE = 0.0f, dS = 0.0f;
        if (a.prop_type[i] != 6) {
            if (a.phase_ptch_tvect_in_at_00) dE -= sign(xyz[2]) * a.tvec_ptch * P * c;
            if (a.phase_roll_tvect_in_at_00) dE -= sign(xyz[0]) * a.tvec_roll * R * c;
            if (a.phase_hdng_tvect_in_at_00) dS -= sign(xyz[2]) * a.tvec_hdng * Y * c;
            if (a.phase_ptch_tvect_in_at_90) dE += sign(xyz[1]) * a.tvec_ptch * P * s;
            if (a.phase_roll_tvect_in_at_90) dS += sign(xyz[1]) * a.tvec_roll * R * s;
            if (a.phase_hdng_tvect_in_at_90) dE += sign(xyz[0]) * a.tvec_hdng * Y * s;
        }
        a.vertcant_now[i] = a.vertcant_init[i] + (a.inc_vect[i][0] ? f.vect_add : 0.0f);
        f.vertcant[i] = dE + a.vertcant_now[i] + f.cyclic_elev_disc_tilt[i];
        f.sidecant[i] = dS + a.sidecant[i] + f.cyclic_ailn_disc_tilt[i];
    }
}

// Differential throttle for control; the applied throttle spools up and drops at once.
void throttles(int p)
{
    if (net.getting_thro) return;
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const float P = f.FC_ptch, R = f.FC_roll, Y = f.FC_hdng;
    for (int i = 0; i < acf_engines(a); ++i) {
        const float s = sin_deg(a.vertcant_now[i]), c = cos_deg(a.vertcant_now[i]);
        float dT = 0.0f;
        if (fastfabs(a.Zarm[i]) > 0.01f) dT -= sign(a.Zarm[i]) * a.diff_thro_ptch * P * s;
        if (fastfabs(a.Xarm[i]) > 0.01f) {
            dT -= sign(a.Xarm[i]) * a.diff_thro_roll * R * s;
            dT -= sign(a.Xarm[i]) * a.diff_thro_hdng * Y * c;
        }
        const float want = fltlim(f.ENGN_thro_ref[i] + dT, 0.0f, a.throt_max_FWD);
        // Without a spool time the engine follows the lever at once.
        f.ENGN_thro_use[i] =
            a.spooltime_prop > 0.0f ? fltmin2(want, f.ENGN_thro_use[i] + clk.prd / a.spooltime_prop) : want;
    }
}

void wing_geometry(int p)
{
    pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    for (int i = PART_WING0; i < WINGS_END; ++i) {
        a.sweepnow[i] = a.sweep1[i];
        a.dihednow[i] = a.dihed1[i];
        a.incnow[i] = 0.0f;
        if (a.varsweep[i]) a.sweepnow[i] = a.sweep1[i] + fltwrap(a.sweep2[i] - a.sweep1[i], -180.0f, 180.0f) * f.swdi_rat;
        if (a.vardihed[i]) a.dihednow[i] = a.dihed1[i] + fltwrap(a.dihed2[i] - a.dihed1[i], -180.0f, 180.0f) * f.swdi_rat;
        if (a.varinc[i]) a.incnow[i] = a.inc2[i] * f.swdi_rat;
        if (i < PART_HSTAB_L) a.dihednow[i] -= f.wing_tilt_roll * a.lat_sign[i];
        f.foil_swe_inc[i] = a.sweepnow[i] - a.sweep1[i];
        f.foil_dih_inc[i] = a.dihednow[i] - a.dihed1[i];
    }
}

// The listing of every incidence contribution, for the data dump of the user's plane.
struct incidence_listing {
    std::FILE *out;
    void part_header(const char *name) const
    {
        if (!out) return;
        std::fputc('\n', out);
        report_rule(out, 100);
        std::fputc('\n', out);
        report_heading(out, (std::string("INCIDENCE-CHANGE FOR ") + name).c_str(), 65);
        report_rule(out, 100);
        std::fputc('\n', out);
    }
    void line(int element, float value, const char *source) const
    {
        if (out) std::fprintf(out, " element #%2d incidence is being increased by %7.2f deg thanks to %s.\n", element, value, source);
    }
};

void element_incidences(int p)
{
    pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    std::memset(f.elem_inc_inc, 0, sizeof f.elem_inc_inc);
    const float S = fltlim(ratio(f.V_ind_kts, a.Vne_kts), 0.0f, 1.0f) * a.stab_delinc_to_Vne;
    const incidence_listing list{prg.cycout && p == 0 ? vantrel_out : nullptr};

    for (int i = PART_WING0; i < WINGS_END; ++i) {
        if (!have_this_part(p, i, 6)) continue;
        const int forward = forward_surface(a, i);
        float T = 0.0f;
        if (f.elev_trim < 0.0f)
            T = (forward ? a.hstb_trim_up : -a.hstb_trim_dn) * ratio(f.elev_trim, a.min_trim_elev);
        else if (f.elev_trim > 0.0f)
            T = (forward ? a.hstb_trim_dn : -a.hstb_trim_up) * ratio(f.elev_trim, a.max_trim_elev);
        list.part_header(partname(i));
        for (int j = 0; j < acf_elements(a, i); ++j) {
            float &inc = f.elem_inc_inc[i][j];
            if (fastfabs(a.wing_tilt_ptch) > 0.0f) {
                inc += f.wing_tilt_ptch;
                list.line(j, f.wing_tilt_ptch, "wing tilt for pitch control");
            }
            if (a.inc_ail1[i][j]) {
                inc -= f.ail1_def[i];
                list.line(j, f.ail1_def[i], "aileron-1");
            }
            if (a.inc_ail2[i][j]) {
                inc -= f.ail2_def[i];
                list.line(j, f.ail2_def[i], "aileron-2");
            }
            if (a.inc_elev[i][j]) {
                inc -= f.elev_def[i];
                list.line(j, f.elev_def[i], "elevator");
            }
            if (a.inc_rudd[i][j]) {
                inc -= f.rudd_def[i];
                list.line(j, f.rudd_def[i], "rudder");
            }
            if (a.inc_vect[i][j]) {
                inc += f.vect_add;
                list.line(j, f.vect_add, "thrust vector");
            }
            if (a.inc_trim[i][j]) {
                inc += T;
                list.line(j, T, "stab trim");
            }
            if (a.varinc[i]) {
                inc += a.incnow[i];
                list.line(j, a.incnow[i], "variable incidence");
            }
            if (i == PART_HSTAB_L || i == PART_HSTAB_R) {
                inc += S;
                list.line(j, S, "incidence change with speed");
            }
        }
    }
    if (list.out) std::fflush(list.out);
}

void burners_and_speed_brake(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    for (int i = 0; i < acf_engines(a); ++i) {
        const float step = 0.5f * clk.prd;
        f.ENGN_burner_rat[i] = fltlim(f.ENGN_burner_rat[i] + (f.ENGN_burner_on[i] ? step : -step), 0.0f, 1.0f);
    }
    f.sbrk_rat = fltlim(closer_assymp(f.sbrk_rat, f.sbrk_rqst, 4.0f * clk.prd), 0.0f, 1.0f);
}

// One aileron set: roll, pitch mixing and flaperon droop within the set's travel.
float aileron(int left, float R, float P, float F, float up, float dn, float pitch, float flaps)
{
    const float lo = -fltmax2(dn, flaps) - fastfabs(pitch);
    const float hi = fltmax2(up, flaps) + fastfabs(pitch);
    float roll;
    if (left) roll = R < 0.0f ? -R * up : -R * dn;
    else roll = R < 0.0f ? R * dn : R * up;
    return fltlim(roll + P * pitch - F * flaps, lo, hi);
}

void control_deflections(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    const float P = f.FC_ptch, R = f.FC_roll, Y = f.FC_hdng, F = f.flap_rat, V = f.V_ind_kts;
    const int detents = intlim(a.flap_detents, 0, ACF_FLAP_DETENTS);
    const float flap_lo = fltmin2(a.flap_dn[0], a.flap_dn[detents]), flap_hi = fltmax2(a.flap_dn[0], a.flap_dn[detents]);

    for (int i = PART_WING0; i < WINGS_END; ++i) {
        if (!have_this_part(p, i, 6)) continue;
        const int forward = forward_surface(a, i), left = a.is_left[i];
        const float ls = a.lat_sign[i];

        f.ail1_def[i] = aileron(left, R, P, F, a.ail1_up, a.ail1_dn, a.ail1_pitch, a.ail1_flaps);
        f.ail2_def[i] = V > a.ail2_vmax ? 0.0f : aileron(left, R, P, F, a.ail2_up, a.ail2_dn, a.ail2_pitch, a.ail2_flaps);
        f.splr_def[i] = V > a.splr_vmax ? 0.0f : fltmax2((left ? -R : R) * a.splr_up, 0.0f);
        f.yawb_def[i] = fltmax2((left ? -Y : Y) * a.yawb_ud, 0.0f);

        const float g = P > 0.0f ? (forward ? -a.elev_dn : a.elev_up) : (forward ? -a.elev_up : a.elev_dn);
        const float N = forward ? -1.0f : 1.0f;
        f.elev_def[i] = R * a.stab_roll * ls + P * g - ls * Y * a.stab_hdng - N * a.elev_with_flap * F;
        f.rudd_def[i] = sign(a.dihednow[i]) * (-Y * a.rudd_lr) * N * ls;

        const float flap = interp(0.0f, a.flap_dn[0], 1.0f, a.flap_dn[detents], F, 1) - a.flap_roll * R * ls -
                           sign(a.Zarm[i]) * a.flap_ptch * P;
        f.flap_def[i] = fltlim(flap, flap_lo, flap_hi);
    }
}

// The collective of the main rotor, then every tail rotor's pitch from the pedals.
void rotor_pitches(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    float C = 0.0f;
    for (int k = 0; k < acf_thrust_points(a); ++k)
        if (have_this_part(p, k, 6) && a.prop_type[k] == 3)
            C = interp(a.min_pitch[k], 0.0f, a.max_pitch[k], 1.0f, f.POINT_pitch_deg[k]);
    for (int k = 0; k < ACF_ENGINES; ++k) {
        if (!have_this_part(p, k, 6) || a.prop_type[k] != 5) continue;
        // The tail rotor's own turning direction decides which pedal gives coarse pitch.
        const int positive = a.prop_dir[k] > 0.0f;
        const float A = positive ? a.max_pitch[k] : a.min_pitch[k];
        const float B = positive ? a.min_pitch[k] : a.max_pitch[k];
        f.POINT_pitch_deg[k] = interp(-1.0f, A, 1.0f, B, f.FC_hdng) + C * a.tail_with_coll;
    }
}

void attitude_and_part_angles(int p)
{
    const pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    f.sin_the = sin_deg(f.the);
    f.cos_the = cos_deg(f.the);
    f.sin_psi = sin_deg(f.psi);
    f.cos_psi = cos_deg(f.psi);
    f.sin_phi = sin_deg(f.phi);
    f.cos_phi = cos_deg(f.phi);
    for (int i = PART_WING0; i < PART_FUSELAGE; ++i) {
        if (!have_this_part(p, i, 6)) continue;
        f.sin_act_dihed[i] = sin_deg(a.dihednow[i]);
        f.cos_act_dihed[i] = cos_deg(a.dihednow[i]);
        f.sin_act_sweep[i] = sin_deg(a.sweepnow[i]);
        f.cos_act_sweep[i] = cos_deg(a.sweepnow[i]);
    }
}

}  // namespace

void update_def_angles(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    gear_legs(p);
    gear_doors(p);
    thrust_vectors(p);
    throttles(p);
    wing_geometry(p);
    element_incidences(p);  // with the deflections of the previous call
    burners_and_speed_brake(p);
    control_deflections(p);
    rotor_pitches(p);
    attitude_and_part_angles(p);
}

namespace {

// Calls f(kept, field) for each member of the shape and its field in the slot.
template <typename F>
void each_shape_member(deflect_shape &shape, pln_struct &a, F f)
{
    f(shape.gear_deploy, a.gear_deploy);
    f(shape.gear_latN, a.gear_latN), f(shape.gear_lonN, a.gear_lonN), f(shape.gear_axiN, a.gear_axiN);
    f(shape.gear_xnodef, a.gear_xnodef), f(shape.gear_ynodef, a.gear_ynodef), f(shape.gear_znodef, a.gear_znodef);
    f(shape.gear_door_ang_now, a.gear_door_ang_now);
    f(shape.vertcant_now, a.vertcant_now);
    f(shape.sweepnow, a.sweepnow), f(shape.dihednow, a.dihednow), f(shape.incnow, a.incnow);
}

}  // namespace

void keep_deflect_shape(int p, deflect_shape *shape)
{
    if (p < 0 || p >= PLANE_SLOTS || !shape) return;
    each_shape_member(*shape, pln[p], [](auto &kept, const auto &field) { std::memcpy(&kept, &field, sizeof kept); });
}

void put_deflect_shape(int p, const deflect_shape &shape)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    deflect_shape from = shape;
    each_shape_member(from, pln[p], [](const auto &kept, auto &field) { std::memcpy(&field, &kept, sizeof field); });
}

float control_crat(int p, int part, float x, int surface)
{
    if (p < 0 || p >= PLANE_SLOTS || part < 0 || part >= ACF_FOIL_PARTS) return 0.0f;
    const pln_struct &a = pln[p];
    float elR, elT, cratR, cratT;
    switch (surface) {
    case CRAT_AIL1: elR = a.ail1_elR[part], elT = a.ail1_elT[part], cratR = a.ail1_cratR, cratT = a.ail1_cratT; break;
    case CRAT_AIL2: elR = a.ail2_elR[part], elT = a.ail2_elT[part], cratR = a.ail2_cratR, cratT = a.ail2_cratT; break;
    case CRAT_SPLR: elR = a.splr_elR[part], elT = a.splr_elT[part], cratR = a.splr_cratR, cratT = a.splr_cratT; break;
    case CRAT_YAWB: elR = a.yawb_elR[part], elT = a.yawb_elT[part], cratR = a.yawb_cratR, cratT = a.yawb_cratT; break;
    case CRAT_ELEV: elR = a.elev_elR[part], elT = a.elev_elT[part], cratR = a.elev_cratR, cratT = a.elev_cratT; break;
    case CRAT_RUDD: elR = a.rudd_elR[part], elT = a.rudd_elT[part], cratR = a.rudd_cratR, cratT = a.rudd_cratT; break;
    case CRAT_FLAP: elR = a.flap_elR[part], elT = a.flap_elT[part], cratR = a.flap_cratR, cratT = a.flap_cratT; break;
    case CRAT_SBRK: elR = a.sbrk_elR[part], elT = a.sbrk_elT[part], cratR = a.sbrk_cratR, cratT = a.sbrk_cratT; break;
    default: return 0.0f;
    }
    const float surface_chord =
        interp(elR, cratR * chord_at(a, part, elR), elT, cratT * chord_at(a, part, elT), x, 1);
    // A wing of no chord at x carries no control surface there.
    return ratio(surface_chord, chord_at(a, part, x));
}
