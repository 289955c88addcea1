/*
 * Turns a loaded aircraft into the form the flight model uses: SI units about the centre of
 * gravity, finite-wing factors for the foils, disc areas and inertias for the propellers, and
 * areas and centroids for the bodies. The functions share the pln record and overwrite its fields
 * in place. acf_to_si has to run first and once per load, since prop_discs and the wing code read
 * lengths it has converted, and a second run would scale them again. wing_layout also fills the
 * private vortex tables that the vortex share functions read. Reports are written for plane 0
 * only.
 */
#include "FLIGHT_MODEL.H"

#include <cmath>
#include <cstring>

#include "HL_PARTS.H"
#include "HL_REPORT.H"
#include "IN_LINE.H"

namespace {

const float deg = 3.14159265358979f / 180.0f;
const float pi = 3.14159265358979f;

float fsafe(float v) { return std::isfinite(v) ? v : 0.0f; }
// A zero divisor gives 0, and so does a quotient that overflows or is NaN, so bad geometry yields
// zeros instead of spreading.
float fdiv(float a, float b) { return b != 0.0f ? fsafe(a / b) : 0.0f; }
// Rounding can push a length ratio just past 1, where asin would return NaN.
float asin_clamped(float v) { return std::asin(fltlim(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f)); }

// The part's elements, clamped to the arrays.
int els_of(int p, int part) { return intlim(pln[p].els[part], 0, 10); }

}  // namespace

// ---------------------------------------------------------------------------- units

void acf_to_si(int p)
{
    // Conversion is in place and leaves no mark that it was done, so each field may appear in only
    // one of the lists below.
    pln_struct &a = pln[p];
    const float ft = con.fttomtrs;
    for (float *v : {&a.peX, &a.peY, &a.peZ, &a.lanlite1X, &a.lanlite1Y, &a.lanlite1Z, &a.lanlite2X, &a.lanlite2Y,
                     &a.lanlite2Z, &a.lanlite3X, &a.lanlite3Y, &a.lanlite3Z, &a.fuserb1X, &a.fuserb1Y, &a.fuserb1Z,
                     &a.fuserb2X, &a.fuserb2Y, &a.fuserb2Z, &a.tailliteX, &a.tailliteY, &a.tailliteZ, &a.refuel_X,
                     &a.refuel_Y, &a.refuel_Z, &a.crit_alt, &a.rock_h_opt, &a.jett_X, &a.jett_Y, &a.jett_Z,
                     &a.jett_len, &a.cgZ_fwd, &a.cgZ_aft, &a.cgY, &a.cgZ, &a.jato_Y, &a.jato_Z, &a.brake_Y,
                     &a.brake_Z, &a.chute_Y, &a.chute_Z, &a.tow_hook_Y, &a.tow_hook_Z, &a.win_hook_Y, &a.win_hook_Z,
                     &a.mass_shift_dx, &a.mass_shift_dz, &a.flap_arm, &a.water_rud_longarm, &a.h_eqlbm,
                     &a.vectarmY, &a.vectarmZ})
        *v *= ft;
    for (int t = 0; t < 3; ++t) a.tank_X[t] *= ft, a.tank_Y[t] *= ft, a.tank_Z[t] *= ft;
    for (int s = 0; s < 24; ++s) a.Xwpn_att[s] *= ft, a.Ywpn_att[s] *= ft, a.Zwpn_att[s] *= ft;
    for (int d = 0; d < 10; ++d) {
        for (int c = 0; c < 3; ++c) a.gear_door_loc[d][c] *= ft;
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c) a.gear_door_geo[d][k][c] *= ft;
    }
    for (int i = 0; i < 73; ++i) {
        for (float *v : {&a.body_r[i], &a.Xarm[i], &a.Yarm[i], &a.Zarm[i], &a.Croot[i], &a.Ctip[i], &a.semilen_SEG[i],
                         &a.semilen_JND[i], &a.gear_leglen[i], &a.strut_comp[i], &a.gear_radius[i],
                         &a.gear_swidth[i], &a.gearstatdef[i]})
            *v *= ft;
        for (int k = 0; k < 20; ++k)
            for (int m = 0; m < 18; ++m) a.body_X[i][k][m] *= ft, a.body_Y[i][k][m] *= ft, a.body_Z[i][k][m] *= ft;
        // Only the elements in use are converted; chords scale with the foot and areas with the
        // square foot.
        for (int e = 0; e < els_of(p, i); ++e) {
            a.mac[i][e] *= ft;
            a.s[i][e] *= con.sftosmtr;
        }
        // Spring and damping rates are a force per length, so pounds become newtons through mass
        // and g, and the foot goes in the divisor.
        a.gearcon[i] *= con.lbstokgs * con.g / ft;
        a.geardmp[i] *= con.lbstokgs * con.g / ft;
    }

    a.power_max *= con.hptowatt;
    for (float *v : {&a.RSC_idlespeed_ENGN, &a.RSC_redline_ENGN, &a.RSC_mingreen_ENGN, &a.RSC_maxgreen_ENGN})
        *v *= con.rpmtorsc;
    // A gear ratio of 0 or less (gliders, jets) counts as direct drive instead of giving inf.
    const float gear = a.prop_gear_rat[0] > 0.0f ? a.prop_gear_rat[0] : 1.0f;
    // Propeller speeds follow from engine speeds already converted above: a ratio of 2 halves
    // them. The first engine's ratio serves for the whole aircraft.
    a.RSC_idlespeed_PROP = a.RSC_idlespeed_ENGN / gear;
    a.RSC_redline_PROP = a.RSC_redline_ENGN / gear;
    a.RSC_mingreen_PROP = a.RSC_mingreen_ENGN / gear;
    a.RSC_maxgreen_PROP = a.RSC_maxgreen_ENGN / gear;
    // Torque is power over angular speed, so both must be converted before this line. The floor of
    // 1 keeps a missing redline from dividing by zero.
    a.trq_max_eng = a.power_max / fltmax2(a.RSC_redline_ENGN, 1.0f);
    for (float *v : {&a.thrust_max, &a.rock_max_sl, &a.rock_max_opt, &a.rock_max_vac, &a.burner_inc, &a.puffX,
                     &a.puffY, &a.puffZ, &a.jato_thrust, &a.nosewheel_k})
        *v *= con.lbstontn;
    for (float *v : {&a.face_jet, &a.face_rocket, &a.water_rud_area, &a.brake_area, &a.chute_area}) *v *= con.sftosmtr;
    for (float *v : {&a.m_empty, &a.m_displaced, &a.m_max, &a.m_fuel_tot, &a.m_jettison, &a.mass_shift, &a.tip_weight})
        *v *= con.lbstokgs;
    a.nw_cutoff_speed *= con.ktstomsc;
    a.blown_flap_add_speed *= con.ktstomsc;
    for (float *v : {&a.puffL, &a.puffM, &a.puffN}) *v *= con.ftlbtonm;
    // The factor of 144 turns pounds per square inch into pounds per square foot, which enptomep
    // then takes to pascals.
    a.max_press_diff = con.enptomep * 144.0f * a.max_press_diff;
    for (int e = 0; e < 8; ++e) {
        const int t = a.engn_type[e];
        // Fuel flow per unit of thrust needs only g, because pounds of fuel and pounds of thrust
        // otherwise cancel; fuel flow per horsepower needs both mass and power converted.
        if (t >= ENGN_TYPE_JET_LOW_BYPASS && t <= ENGN_TYPE_TIP_ROCKETS) a.SFC[e] /= con.g;
        else if (engn_type_is_prop(t)) a.SFC[e] *= con.lbstokgs * con.watttohp;
        // From per hour to per second, for each engine type.
        a.SFC[e] /= 3600.0f;
    }

    for (int i = 0; i < 73; ++i) {
        // Angles go to the half-open turn around zero, because later tests compare their absolute
        // values with 45 degrees: a dihedral of 350 has to count as -10.
        a.sweep1[i] = fltwrap(a.sweep1[i], -180.0f, 180.0f);
        a.sweep2[i] = fltwrap(a.sweep2[i], -180.0f, 180.0f);
        a.dihed1[i] = fltwrap(a.dihed1[i], -180.0f, 180.0f);
        a.dihed2[i] = fltwrap(a.dihed2[i], -180.0f, 180.0f);
    }

    // Kept in locals because the fields are zeroed below. From here on positions are measured from
    // the centre of gravity, and this has to follow the conversion to metres so that both sides of
    // the subtraction are metric.
    const float cy = a.cgY, cz = a.cgZ;
    a.m_displaced_y = -cy;
    // The arms move but the body outlines do not: those are relative to the body's own reference
    // point, which body_areas adds.
    for (int i = 0; i < 73; ++i) a.Yarm[i] -= cy, a.Zarm[i] -= cz;
    for (int d = 0; d < 10; ++d) a.gear_door_loc[d][1] -= cy, a.gear_door_loc[d][2] -= cz;
    for (int s = 0; s < 24; ++s) a.Ywpn_att[s] -= cy, a.Zwpn_att[s] -= cz;
    float *yz[][2] = {{&a.peY, &a.peZ},           {&a.lanlite1Y, &a.lanlite1Z}, {&a.lanlite2Y, &a.lanlite2Z},
                      {&a.lanlite3Y, &a.lanlite3Z}, {&a.fuserb1Y, &a.fuserb1Z},   {&a.fuserb2Y, &a.fuserb2Z},
                      {&a.tailliteY, &a.tailliteZ}, {&a.refuel_Y, &a.refuel_Z},   {&a.jato_Y, &a.jato_Z},
                      {&a.brake_Y, &a.brake_Z},     {&a.chute_Y, &a.chute_Z},     {&a.tow_hook_Y, &a.tow_hook_Z},
                      {&a.win_hook_Y, &a.win_hook_Z}, {&a.tank_Y[0], &a.tank_Z[0]}, {&a.tank_Y[1], &a.tank_Z[1]},
                      {&a.tank_Y[2], &a.tank_Z[2]}, {&a.jett_Y, &a.jett_Z}};
    for (auto &v : yz) *v[0] -= cy, *v[1] -= cz;
    a.cgZ_fwd -= cz;
    a.cgZ_aft -= cz;
    // The origin now is the centre of gravity, so its own coordinates become zero.
    a.cgY = 0.0f;
    a.cgZ = 0.0f;
    for (int e = 0; e < 8; ++e) a.des_rpm_prp[e] *= con.rpmtorsc;

    a.tire_s_contact = 0.0f;
    for (int g = 67; g < 73; ++g) {
        if (!have_this_part(p, g, 6)) continue;
        // Contact area is taken from a fixed 4-degree arc: a radius of 0.3 m and a width of 0.2 m
        // add 0.0698 * 0.06, about 0.0042 square metres.
        a.tire_s_contact += std::sin(4.0f * deg) * a.gear_radius[g] * a.gear_swidth[g];
        a.gear_latN[g] = a.gear_latE[g];
        a.gear_lonN[g] = a.gear_lonE[g];
        a.gear_axiN[g] = a.gear_axiE[g];
        // The wheel's fore-and-aft place at the end of its leg. A fully deployed leg counts at
        // full length, and a retracted one is shorter by strut_comp.
        const float zt =
            a.Zarm[g] - std::sin(a.gear_lonN[g] * deg) * (a.gear_leglen[g] - (1.0f - a.gear_deploy[g]) * a.strut_comp[g]);
        // Positive z is aft, so a taildragger steers the wheels behind the centre of gravity and
        // other aircraft those ahead of it. Gear of type 1, counted as skids below, does not
        // steer.
        a.gear_steers[g] = a.gear_type[g] != 1 && ((a.is_taildragger && zt > 0.0f) || (!a.is_taildragger && zt < 0.0f));
    }
    int skids = 0, others = 0;
    for (int g = 67; g < 73; ++g) {
        if (!have_this_part(p, g, 6)) continue;
        (a.gear_type[g] == 1 ? skids : others) = 1;
    }
    // True only when skids and some other kind of gear are both fitted.
    a.is_hybrid_gear = skids && others;
}

// ---------------------------------------------------------------------------- wings

void lift_slope_factors(float a0_per_rad, float e, float aspect_ratio, float *q, float *cl_D_cl0, float *al_D_al0)
{
    *q = fdiv(1.0f, fdiv(a0_per_rad, pi * e * aspect_ratio) + 1.0f);
    *cl_D_cl0 = (std::sqrt(8.0f * *q + 1.0f) + 1.0f) / 4.0f;
    *al_D_al0 = fdiv(*q, *cl_D_cl0);
}

// The elements meet the sweep's share of the airspeed, so the sections' most lift goes with
// the square of the sweep's cosine; measured wings of high aspect ratio keep about the cosine
// alone (their sections stall later in the swept flow than in the normal flow alone). A wing
// of low aspect ratio is shaped by its tip and leading-edge flow instead: the stability and
// control handbooks' bound, an aspect ratio of 3 over the sweep's cosine for a wing without
// taper, below which it keeps the square; the share fades in over one unit above it, so a
// variable-sweep wing's maximum lift does not jump as it swings.
float swept_stall_stretch(float cos_sweep, float aspect_ratio_along_span)
{
    const float c = std::fabs(cos_sweep);
    // Also returns 1 for a NaN cosine, for an unswept wing and for sweeps so steep that 1 / c
    // would grow very large.
    if (!(c > 0.1f) || !(c < 1.0f)) return 1.0f;
    // The planform's aspect ratio times the sweep's cosine: the span along the sweep is longer.
    const float over = aspect_ratio_along_span * c * c - 3.0f;
    if (!(over > 0.0f)) return 1.0f;
    // At 35 degrees c is 0.819; an aspect ratio of 10 along the span gives over = 3.7, limited to
    // 1, so the result is 1 / c, about 1.22. With over at 0.5 it would be about 1.11.
    return 1.0f + (1.0f / c - 1.0f) * fltmin2(over, 1.0f);
}

namespace {
// Filled by wing_layout, which clears the plane's row first, so a part the aircraft lacks reads as
// zero lift.
float vortex_k[PLANE_SLOTS][ACF_FOIL_PARTS];
// The cosine of each part's leading-edge sweep.
float vortex_cle[PLANE_SLOTS][ACF_FOIL_PARTS];
}

float vortex_lift_constant(float kp_per_rad, float aspect_ratio, float le_sweep_deg)
{
    // The suction analogy: the leading-edge suction of the attached flow, whose part the
    // induced drag does not take, stands normal to the surface once the edge sheds its vortex;
    // the edge's sweep spreads it over a longer edge.
    const float c = std::cos(le_sweep_deg * deg);
    // Near 90 degrees of sweep the division by c would run away, so such an edge gets no vortex.
    if (!(c > 0.05f) || !(aspect_ratio > 0.0f) || !(kp_per_rad > 0.0f)) return 0.0f;
    // A slope of 2, an aspect ratio of 2 and 60 degrees of sweep give 2 - 4 / 6.28 = 1.36, and
    // over a cosine of 0.5 about 2.73. The floor covers induced drag taking more than the whole.
    return fltmax2(0.0f, kp_per_rad - kp_per_rad * kp_per_rad / (pi * aspect_ratio)) / c;
}

float vortex_suction_share(int p, int part)
{
    if (p < 0 || p >= PLANE_SLOTS || part < 0 || part >= ACF_FOIL_PARTS) return 0.0f;
    // Multiplying by the cosine undoes the division in vortex_lift_constant, leaving the suction
    // before the sweep spreads it. A stale cosine of an absent part does no harm, as its constant
    // is zero.
    return vortex_k[p][part] * vortex_cle[p][part];
}

float vortex_lift_share(int p, int part)
{
    if (p < 0 || p >= PLANE_SLOTS || part < 0 || part >= ACF_FOIL_PARTS) return 0.0f;
    return vortex_k[p][part];
}

float moment_factor(float sweep_deg, float aspect_ratio)
{
    const float cs = std::cos(sweep_deg * deg);
    // An unswept wing with an aspect ratio of 8 gives 8 / 10 = 0.8; 60 degrees of sweep cuts that
    // to 2 / 9, about 0.22.
    return fdiv(cs * cs * aspect_ratio, aspect_ratio + 2.0f * cs);
}

float biplane_efficiency(float gap_ratio, float span_ratio)
{
    const float x = gap_ratio;
    // A polynomial in the gap: the wider the gap, the smaller the interference s. A gap ratio of
    // 0.15 gives s of about 0.554, and equal spans then give an efficiency of 2 / 3.109, about
    // 0.64.
    const float s = 0.9962f - 4.896f * x + 17.98f * x * x - 37.8f * x * x * x + 31.0f * x * x * x * x;
    float r = span_ratio;
    // The shorter span goes on top, so the order of the two wings does not matter.
    if (r > 1.0f) r = 1.0f / r;
    const float e = fdiv(2.0f * r * r, r * r + 2.0f * s * r + 1.0f);
    // The floor also catches a wing of zero span, whose ratio makes e zero.
    return e > 0.5f ? e : 0.5f;
}

namespace {

// Root and tip of a wing: positions, chords and incidences. join_wing moves these ends outward
// over neighbouring parts while the parts themselves stay as they are.
struct span_ends {
    float rx, ry, rz, tx, ty, tz, cr, ct, ir, it;
};

void point_of(int p, int part, float f, float *x, float *y, float *z)
{
    *x = get_el_base_loc(p, part, f, 'X');
    *y = get_el_base_loc(p, part, f, 'Y');
    *z = get_el_base_loc(p, part, f, 'Z');
}

void airfoil_line(const char *label, float almax, float trat, float re, const char *name)
{
    rpt_text(label), rpt_num(almax, 7, 2), rpt_text(" deg, trat="), rpt_num(trat, 7, 4), rpt_text(", Re="),
        rpt_num(re, 7, 4), rpt_text(" meg for "), rpt_text(name), rpt_text(".\n");
}

void joining_note(int i, int j)
{
    rpt_text("   NOTE! I AM JOINING "), rpt_text(partname(i)), rpt_text(" TO "), rpt_text(partname(j)),
        rpt_text(" TO FORM ONE CONTINUOUS WING!\n");
}

void join_wing(int p, int i, span_ends &w)
{
    const pln_struct &a = pln[p];
    // One pass per wing part present, so a chain of segments is followed to its end even when the
    // parts are numbered against the direction of joining.
    int passes = 0;
    for (int k = 8; k < 28; ++k) passes += have_this_part(p, k, 6) != 0;
    for (int pass = 0; pass < passes; ++pass) {
        for (int j = 8; j < 28; ++j) {
            if (j == i || !have_this_part(p, j, 6)) continue;
            // Keeps a steep surface such as a winglet from being counted as more span of a flat
            // wing.
            if (std::fabs(a.dihed1[i] - a.dihed1[j]) >= 45.0f) continue;
            const int ej = els_of(p, j);
            float x, y, z;
            // Ends count as touching within a tenth of the chord at our current end, so the
            // tolerance changes as the wing grows: a 2 m root chord allows 0.2 m on each axis.
            float tol = 0.1f * w.cr;
            point_of(p, j, static_cast<float>(ej), &x, &y, &z);
            // The neighbour's tip sits on our root, so its root becomes ours, with its chord and
            // incidence. The block below does the reverse at our tip.
            if (std::fabs(w.rx - x) < tol && std::fabs(w.ry - y) < tol && std::fabs(w.rz - z) < tol) {
                point_of(p, j, 0.0f, &w.rx, &w.ry, &w.rz);
                w.cr = a.Croot[j];
                w.ir = a.incidence[j][0];
                if (p == 0) joining_note(i, j);
            }
            tol = 0.1f * w.ct;
            point_of(p, j, 0.0f, &x, &y, &z);
            if (std::fabs(w.tx - x) < tol && std::fabs(w.ty - y) < tol && std::fabs(w.tz - z) < tol) {
                point_of(p, j, static_cast<float>(ej), &w.tx, &w.ty, &w.tz);
                w.ct = a.Ctip[j];
                // A part without elements would otherwise index before the array.
                w.it = a.incidence[j][ej > 0 ? ej - 1 : 0];
                if (p == 0) joining_note(i, j);
            }
        }
    }
}

float biplane(int p, int i, float e)
{
    const pln_struct &a = pln[p];
    for (int j = 8; j < 28; ++j) {
        if (j == i || !have_this_part(p, j, 6)) continue;
        if (!(std::fabs(a.dihed1[i]) < 45.0f && std::fabs(a.dihed1[j]) < 45.0f &&
              std::fabs(a.dihed1[i] - a.dihed1[j]) < 10.0f))
            continue;
        // The tests below pick true biplane pairs: both nearly level and parallel, ends lined up,
        // similar in span, a gap of more than a tenth of the tip chord, and more gap than stagger.
        const float dx = std::fabs(a.Xarm[i] - a.Xarm[j]);
        const float ds = std::fabs(a.semilen_SEG[i] - a.semilen_SEG[j]);
        const float dy = std::fabs(a.Yarm[i] - a.Yarm[j]);
        if (!(dx < a.Ctip[i] && dx < a.Ctip[j])) continue;
        if (!(ds < 2.0f * a.Ctip[i] && ds < 2.0f * a.Ctip[j])) continue;
        if (!(dy > 0.1f * a.Ctip[i] && dy > 0.1f * a.Ctip[j])) continue;
        if (!(dx < dy && dy > std::fabs(a.Zarm[i] - a.Zarm[j]))) continue;
        // The gap is divided by the sum of the semi-spans, which is the mean span: 1.5 m between
        // wings of 5 m semi-span gives 0.15. The result replaces e, so with several partners the
        // last one found counts.
        e = biplane_efficiency(fdiv(dy, a.semilen_SEG[j] + a.semilen_SEG[i]), fdiv(a.semilen_SEG[i], a.semilen_SEG[j]));
        if (p == 0) {
            rpt_text("   Applying biplane interference factor to Oswalds Efficiency! between "), rpt_text(partname(i)),
                rpt_text(" and "), rpt_text(partname(j)), rpt_text("\n");
        }
    }
    return e;
}

void joined_line(const char *label, float v)
{
    rpt_text(label), rpt_num(v, 8, 2),
        rpt_text(" mtrs. (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n");
}

void ratio_line(const char *label, float v)
{
    rpt_text(label), rpt_num(v, 8, 2),
        rpt_text(".      (for purposes of Oswalds Efficiency and Delta-Wing factor determination only)\n");
}

}  // namespace

void wing_layout(int p)
{
    pln_struct &a = pln[p];
    flt_struct &f = flt[p];
    // Clears the previous aircraft's vortex constants, because the loops below skip absent parts.
    if (p >= 0 && p < PLANE_SLOTS) std::memset(vortex_k[p], 0, sizeof vortex_k[p]);
    // This pass finishes lengths, angles and their sines for the parts present before the next
    // one, which looks across to neighbouring parts.
    for (int i = 0; i < 44; ++i) {
        if (!have_this_part(p, i, 6)) continue;
        a.element_len[i] = element_length(a, i);
        const airfoil_struct &fl = a.afl[i];
        // The mean of root and tip at low and high Reynolds number, still for the bare airfoil
        // section; the second pass turns it into the finite wing's stall angle.
        a.alpha_max[i] = 0.25f * (fl.almax[0][0] + fl.almax[0][1] + fl.almax[1][0] + fl.almax[1][1]);
        a.sweepnow[i] = a.sweep1[i];
        a.dihednow[i] = a.dihed1[i];
        f.sin_act_dihed[i] = std::sin(a.dihednow[i] * deg);
        f.cos_act_dihed[i] = std::cos(a.dihednow[i] * deg);
        f.sin_act_sweep[i] = std::sin(a.sweepnow[i] * deg);
        f.cos_act_sweep[i] = std::cos(a.sweepnow[i] * deg);
    }
    for (int i = 0; i < 44; ++i) {
        if (!have_this_part(p, i, 6)) continue;
        const int n = els_of(p, i);
        const airfoil_struct &fl = a.afl[i];
        if (p == 0) {
            rpt_text("Finite-Wing & Element Build-Up for "), rpt_text(partname(i)), rpt_text(":\n");
            airfoil_line("   root lo Re: alphamax=", fl.almax[0][0], fl.t_rat[0], fl.re_num[0][0], a.Rafl0[i]);
            airfoil_line("   root hi Re: alphamax=", fl.almax[0][1], fl.t_rat[0], fl.re_num[0][1], a.Rafl1[i]);
            airfoil_line("   tip  lo Re: alphamax=", fl.almax[1][0], fl.t_rat[1], fl.re_num[1][0], a.Tafl0[i]);
            airfoil_line("   tip  hi Re: alphamax=", fl.almax[1][1], fl.t_rat[1], fl.re_num[1][1], a.Tafl1[i]);
            for (int e = 0; e < n; ++e) {
                rpt_text("   Element #"), rpt_num(e + 1, 2, 0), rpt_text(": S="), rpt_num(a.s[i][e], 8, 3),
                    rpt_text(" sqr mtrs, MAC="), rpt_num(a.mac[i][e], 7, 2), rpt_text(" mtrs, radial arm="),
                    rpt_num(get_el_base_loc(p, i, e + 0.5f, 'X'), 7, 2), rpt_text(" mtrs, incidence="),
                    rpt_num(a.incidence[i][e], 7, 2), rpt_text(" deg.\n");
            }
        }
        span_ends w;
        point_of(p, i, 0.0f, &w.rx, &w.ry, &w.rz);
        point_of(p, i, static_cast<float>(a.els[i]), &w.tx, &w.ty, &w.tz);
        w.cr = a.Croot[i];
        w.ct = a.Ctip[i];
        w.ir = a.incidence[i][0];
        w.it = a.incidence[i][n > 0 ? n - 1 : 0];
        // Only parts 8 to 27 are joined; propellers and the remaining foils keep their own ends.
        if (i >= 8 && i < 28) join_wing(p, i, w);
        // A fairly level surface is carried through to the centreline, so the fuselage counts as
        // part of its span. A steep one such as a fin keeps its root.
        if (std::fabs(a.dihed1[i]) < 45.0f) w.rx = 0.0f;
        // The located points lie on the quarter-chord line and z grows aft, so the leading edge is
        // a quarter chord less. This gives SL its own sweep, steeper than S on a tapered wing.
        const float lr = w.rz - 0.25f * w.cr, lt = w.tz - 0.25f * w.ct;
        const float LL = std::sqrt(sqr(w.ry - w.ty) + sqr(w.rx - w.tx) + sqr(lr - lt));
        a.semilen_JND[i] = std::sqrt(sqr(w.ry - w.ty) + sqr(w.rx - w.tx) + sqr(w.rz - w.tz));
        const float S = asin_clamped(fdiv(w.tz - w.rz, a.semilen_JND[i])) / deg;
        const float SL = asin_clamped(fdiv(lt - lr, LL)) / deg;
        a.TR[i] = fdiv(w.ct, w.cr);
        // Full span over mean chord: a semi-length of 5 m with chords of 2 m and 1 m gives 10 /
        // 1.5, about 6.7.
        const float ar = fdiv(2.0f * a.semilen_JND[i], 0.5f * (w.cr + w.ct));
        a.AR[i] = ar > 0.5f ? ar : 0.5f;
        // Three ramps whose product needs a delta in each sense: f1 rises from 0 unswept to 1 at
        // 65 degrees, f2 is 1 for a pointed tip, and f3 falls from 1 at an aspect ratio of 0.5 to
        // 0 at 10. A sweep of 52, a taper of 0.2 and an aspect ratio of 2.4 give 0.8 each, so
        // 0.512.
        const float f1 = fltlim(1.0f + (SL - 65.0f) * 0.01538462f, 0.0f, 1.0f);
        const float f2 = fltlim(1.0f - a.TR[i], 0.0f, 1.0f);
        const float f3 = fltlim(1.0f + (a.AR[i] - 0.5f) * -0.1052632f, 0.0f, 1.0f);
        a.delta_fac[i] = f1 * f2 * f3;
        // Used only in the report.
        const float washout = i >= 8 ? w.ir - w.it : 0.0f;
        // The elements fly at their own incidences, so their spread of lift already carries the
        // washout's induced drag: the efficiency is the untwisted planform's, not counted twice.
        a.e[i] = e_search(a.AR[i], 0.0f, S, a.TR[i]);
        if (i >= 8 && i < 28) a.e[i] = biplane(p, i, a.e[i]);
        // Parts of this type are treated as nearly two-dimensional. This has to come after
        // delta_fac, which needs the real aspect ratio, and before the lift slope, which uses the
        // enlarged one.
        if (i < 8 && a.prop_type[i] == 6) {
            a.e[i] = 1.0f;
            a.AR[i] = 10.0f * a.AR[i];
        }
        // The mean section slope, from per degree to per radian: 0.1 becomes 5.73.
        const float a0 = 0.25f * (fl.clM[0][0] + fl.clM[0][1] + fl.clM[1][0] + fl.clM[1][1]) * 180.0f / pi;
        float q;
        // The slope loss q is split into a smaller angle of attack and a smaller coefficient whose
        // product is q. A slope of 5.73, an efficiency of 0.8 and an aspect ratio of 6 give q =
        // 0.725, shared as about 0.90 on lift and 0.80 on angle.
        lift_slope_factors(a0, a.e[i], a.AR[i], &q, &a.cl_D_cl0[i], &a.al_D_al0[i]);
        // How much of a slender delta's edge vortex the planform sheds is its delta-wing
        // factor: none on an untapered or high-aspect-ratio wing, whole on a slender delta.
        vortex_k[p][i] = i >= PART_WING0 ? a.delta_fac[i] * vortex_lift_constant(a0 * q, a.AR[i], SL) : 0.0f;
        vortex_cle[p][i] = std::cos(SL * deg);
        a.cm_D_cm0[i] = moment_factor(S, a.AR[i]);
        // The section sees only part of the wing's angle, so the wing stalls later: 16 degrees
        // with a factor of 0.8 becomes 20.
        a.alpha_max[i] = fdiv(a.alpha_max[i], a.al_D_al0[i]);
        if (p == 0) {
            joined_line("   After any wing-joining, our semi-length        is ", a.semilen_JND[i]);
            joined_line("   After any wing-joining, our root chord         is ", w.cr);
            joined_line("   After any wing-joining, our tip chord          is ", w.ct);
            rpt_text("   After any wing-joining, our leading-edge sweep is "), rpt_num(SL, 8, 2),
                rpt_text(" deg.  (for purposes of                        Delta-Wing factor determination only)\n");
            rpt_text("   After any wing-joining, our mean aero    sweep is "), rpt_num(S, 8, 2),
                rpt_text(" deg.  (for purposes of Oswalds Efficiency                       determination only)\n");
            ratio_line("   After any wing-joining, our aspect ratio       is ", a.AR[i]);
            ratio_line("   After any wing-joining, our taper ratio        is ", a.TR[i]);
            ratio_line("   After any wing-joining, our washout            is ", washout);
            rpt_text("   Oswalds efficiency is therefore "), rpt_num(a.e[i], 7, 4),
                rpt_text(", for lift-slope reduction to "), rpt_num(100.0f * q, 4, 2), rpt_text("% of the 2-D value.\n");
            rpt_text("   We will accomplish this by:\n");
            rpt_text("      using coefficient data at an angle of attack that is "), rpt_num(100.0f * a.al_D_al0[i], 4, 2),
                rpt_text("% of actual (stall alpha="), rpt_num(a.alpha_max[i], 7, 2), rpt_text(" deg),\n");
            rpt_text("      and reducing airfoil lift coefficients to            "), rpt_num(100.0f * a.cl_D_cl0[i], 4, 2),
                rpt_text("% of their 2-D value.\n");
            rpt_text("      Based on AR and sweep, cm change is to               "), rpt_num(100.0f * a.cm_D_cm0[i], 4, 2),
                rpt_text("% of the 2-D value.\n");
            rpt_text("      Based on AR and TR, aerodynamic center is moved      "), rpt_num(100.0f * a.delta_fac[i], 4, 2),
                rpt_text("% of the way from the the 25% chord to the 50% chord.\n\n");
        }
    }
}

// ---------------------------------------------------------------------------- discs

void prop_discs(int p)
{
    pln_struct &a = pln[p];
    // The pressure the compressor makes up at the critical altitude, estimated from density: where
    // the air has 0.7 of sea-level density, the boost is 0.3 * 101325, about 30,400 Pa. It needs
    // crit_alt in metres, hence acf_to_si first.
    a.max_boost_pas = (1.0f - density_at_altitude(0, a.crit_alt) / 1.225f) * 101325.0f;
    a.has_collective = 0;
    a.collective_en = 0;
    const int n = intlim(a.num_thrustpoints, 0, 8);
    for (int t = 0; t < n; ++t) {
        if (!have_this_part(p, t, 6)) continue;
        if (a.prop_type[t] == 5) a.has_tailrotor = 1;
        // With several discs of this type the last one is remembered.
        if (a.prop_type[t] == 3) a.has_collective = 1, a.collective_en = t;
        const int ne = els_of(p, t);
        for (int e = 0; e < ne; ++e) {
            const float r1 = get_el_base_loc(p, t, e + 1.0f, 'X'), r0 = get_el_base_loc(p, t, static_cast<float>(e), 'X');
            // The area between two circles: radii of 1 m and 2 m give 3 pi, about 9.42 square
            // metres.
            a.ringarea[t][e] = pi * r1 * r1 - pi * r0 * r0;
        }
        const float R = get_el_base_loc(p, t, static_cast<float>(a.els[t]), 'X');
        // A whole circle from the hub out, so it exceeds the sum of the rings by any circle inside
        // the first element.
        a.discarea[t] = pi * R * R;
        const airfoil_struct &fl = a.afl[t];
        // Blade area times mean thickness times a fill of 0.67, for the number of blades at 2700
        // kg per cubic metre. Two blades 1 m long with a 0.1 m chord, 10% thick and rotor_mi_rat
        // at 1, weigh about 3.6 kg.
        a.prop_mass[t] = a.semilen_SEG[t] * 0.5f * (a.Croot[t] + a.Ctip[t]) * 0.5f *
                         (fl.t_rat[1] * a.Ctip[t] + fl.t_rat[0] * a.Croot[t]) * 0.67f * a.num_blades[t] *
                         a.rotor_mi_rat * 2700.0f;
        // The square of 0.7071 is one half, so this is half the mass times the radius squared: 3.6
        // kg at 1 m gives 1.8 kg*m*m.
        a.mi_prop_rpm[t] = sqr(0.7071f * a.semilen_SEG[t]) * a.prop_mass[t];
        // Saved for the report, before tip weights and the doubling change the field.
        const float blades_mi = a.mi_prop_rpm[t];
        const bool rotor = a.prop_type[t] == 3 || a.prop_type[t] == 7;
        // Types 3 and 7 carry their tip weights at 85% of the radius, one for each blade.
        if (rotor) a.mi_prop_rpm[t] += sqr(0.85f * a.semilen_SEG[t]) * a.tip_weight * a.num_blades[t];
        if (a.prop_type[t] == 6) a.mi_prop_rpm[t] = 2.0f * a.mi_prop_rpm[t];
        if (p != 0) continue;
        rpt_text("The "), rpt_text(partname(t)),
            rpt_text(" DISC AREA is broken down into rings for propwash distribution as follows:\n");
        for (int e = 0; e < ne; ++e) {
            rpt_text("   element number "), rpt_num(e + 1, 2, 0), rpt_text(" (lat arm="),
                rpt_num(get_el_base_loc(p, t, e + 0.5f, 'X'), 7, 2), rpt_text(" mtrs):   ring area="),
                rpt_num(a.ringarea[t][e], 8, 3), rpt_text(" square meters.\n");
        }
        rpt_text("                                         TOTAL DISC AREA="), rpt_num(a.discarea[t], 8, 3),
            rpt_text(" square meters.\n\n");
        rpt_text("Before any tip weights, the "), rpt_text(partname(t)), rpt_text(" weighs "),
            rpt_num(a.prop_mass[t], 10, 2), rpt_text(" kg, and the MI is "), rpt_num(blades_mi, 10, 2),
            rpt_text(" kg*m*m.\n");
        if (rotor) {
            rpt_text("The mass of "), rpt_text(partname(t)), rpt_text("            tip weights is "),
                rpt_num(a.tip_weight * a.num_blades[t], 10, 2),
                rpt_text(" kg total (all blades) centered at location "), rpt_num(0.85f * a.semilen_SEG[t], 10, 2),
                rpt_text(" m.\n");
        }
        rpt_text("The SEMI-SPAN  of the blades is "), rpt_num(a.semilen_SEG[t], 7, 2),
            rpt_text(" m, and the moment of inertia in rotation about the HUB (for RPM change) is "),
            rpt_num(a.mi_prop_rpm[t], 10, 2), rpt_text(" kg*m*m.\n\n\n");
    }
}

// ---------------------------------------------------------------------------- bodies

void body_areas(int p, int b, int weapon, float x_ref, float y_ref, float z_ref, float *front, float *side,
                float *top, float *x_c, float *y_c, float *z_c, float *area_sum, float *J_pitch, float *J_yaw,
                float *J_roll)
{
    // The area and inertia outputs are added to or raised, not set, so the caller has to start
    // them at a known value. An index outside the parts leaves the outputs untouched, centroids
    // included.
    const pln_struct &a = pln[p];
    if (b < 0 || b >= 73) return;
    const int n_st = intlim(f_body_s_DIM(p, b, weapon), 0, 20);
    // Only half of each station's ring is walked; the other half is taken as its mirror image, and
    // the sums double accordingly.
    const int half = intlim(f_body_r_DIM(b, weapon), 0, 18) / 2;
    const auto &X = a.body_X[b];
    const auto &Y = a.body_Y[b];
    const auto &Z = a.body_Z[b];
    for (int k = 1; k < n_st; ++k) {
        float A = 0.0f;
        for (int m = 1; m < half; ++m) {
            // A horizontal strip between two neighbouring points, as wide as their mean X and
            // doubled for the mirrored side. The largest station becomes the frontal area, since
            // stations hide behind one another.
            A += 2.0f * 0.5f * (X[k][m] + X[k][m - 1]) * (Y[k][m - 1] - Y[k][m]);
            // Mean distance between this station and the one before. Side strips that run
            // backwards count as zero, while top strips count by size whatever their sign.
            const float dz = 0.5f * (Z[k][m] + Z[k][m - 1]) - 0.5f * (Z[k - 1][m] + Z[k - 1][m - 1]);
            *side += fltmax2(0.0f, 0.5f * ((Y[k - 1][m - 1] - Y[k - 1][m]) + (Y[k][m - 1] - Y[k][m])) * dz);
            *top += std::fabs(0.5f * ((X[k - 1][m] - X[k - 1][m - 1]) + (X[k][m] - X[k][m - 1])) * dz);
        }
        *front = fltmax2(*front, A);
    }
    // Separate from the caller's running sums, so the centroid is this body's alone.
    float S = 0.0f, Sy = 0.0f, Sz = 0.0f;
    for (int kind = 0; kind < 2; ++kind) {
        for (int k = 0; k + 1 < n_st; ++k) {
            for (int m = 0; m + 1 < half; ++m) {
                const float P0[3] = {X[k][m], Y[k][m], Z[k][m]};
                const float P1[3] = {X[k + 1][m + 1], Y[k + 1][m + 1], Z[k + 1][m + 1]};
                // Each four-sided panel is cut along the diagonal from P0 to P1; kind chooses
                // which remaining corner completes the triangle.
                const int ck = kind == 0 ? k : k + 1, cm = kind == 0 ? m + 1 : m;
                const float Pc[3] = {X[ck][cm], Y[ck][cm], Z[ck][cm]};
                const float u[3] = {P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]};
                const float v[3] = {Pc[0] - P0[0], Pc[1] - P0[1], Pc[2] - P0[2]};
                // The length of the cross product is twice the triangle's area, which equals the
                // triangle and its mirrored twin together.
                const float W = pythag(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
                // The mean of the three corners, moved by the reference point, so the inertia sums
                // are taken about the centre of gravity.
                const float cx = x_ref + (P0[0] + P1[0] + Pc[0]) / 3.0f;
                const float cy = y_ref + (P0[1] + P1[1] + Pc[1]) / 3.0f;
                const float cz = z_ref + (P0[2] + P1[2] + Pc[2]) / 3.0f;
                *area_sum += W;
                *J_pitch += W * (cy * cy + cz * cz);
                *J_yaw += W * (cz * cz + cx * cx);
                *J_roll += W * (cx * cx + cy * cy);
                S += W;
                Sy += W * cy;
                Sz += W * cz;
            }
        }
    }
    // An outline with no surface has its reference point as centroid.
    *x_c = x_ref;
    *y_c = S > 0.0f ? Sy / S : y_ref;
    *z_c = S > 0.0f ? Sz / S : z_ref;
    if (p != 0 || weapon) return;
    const char *name = partname(b);
    rpt_text("The frontal area of the "), rpt_text(name), rpt_text(" is "), rpt_num(*front, 8, 3),
        rpt_text(" square meters.\n");
    rpt_text("The side    area of the "), rpt_text(name), rpt_text(" is "), rpt_num(*side, 8, 3),
        rpt_text(" square meters.\n");
    rpt_text("The top     area of the "), rpt_text(name), rpt_text(" is "), rpt_num(*top, 8, 3),
        rpt_text(" square meters.\n");
    const char *axes[3] = {"The lateral      centroid of the ", "The vertical     centroid of the ",
                           "The longitudinal centroid of the "};
    const float c[3] = {*x_c, *y_c, *z_c}, r[3] = {x_ref, y_ref, z_ref};
    for (int k = 0; k < 3; ++k) {
        rpt_text(axes[k]), rpt_text(name), rpt_text(" is at "), rpt_num(c[k], 7, 2),
            rpt_text(" meters from the CG, which is "), rpt_num(c[k] - r[k], 7, 2),
            rpt_text(k == 2 ? " meters from the reference point of this body.\n\n"
                            : " meters from the reference point of this body.\n");
    }
    if (*front < 0.0001f) {
        // Told, not fatal: the body flies as one with no drag area.
        report_alert(0, "I have found a body with no frontal area!", "This is bad news for the math engine!",
                     "This is the body with no frontal area, which you must give some area or remove from the plane "
                     "in Hullwright:",
                     name, ALERT_NOTICE);
    }
}
