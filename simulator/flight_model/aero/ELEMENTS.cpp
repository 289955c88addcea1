// The wing elements of the user's aircraft within one sub-step: ground effect, blown flaps,
// the local flow of every element (motion, rotation, prop wash and swirl, downwash), its
// control surfaces and forces, and the downwash and dynamic-pressure centroids they leave for
// the next sub-step.
#include <cmath>
#include <cstdio>

#include "ELEMENTS.H"
#include "HL_DEFLECT.H"
#include "HL_PARTS.H"
#include "IN_LINE.H"
#include "HL_TYPES.H"

namespace {

// Each part's mean lift coefficient this sub-step times its washer strength: the degrees of
// downwash it throws onto the parts behind it in the next sub-step.
float wash_source[ACF_PARTS];

// Rotors, tail rotors and lift fans make no wash on the wings or bodies.
bool makes_wash(int e)
{
    const int t = pln[0].prop_type[e];
    return t != 3 && t != 5 && t != 6 && t != 7;
}

float sign_of(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// A wing is sized so that at its limit load factor its spar caps reach the design strain of
// their material at every station (a fully stressed spar; an aluminium alloy's limit strain,
// about 290 MPa over 72 GPa in the metallic-materials handbooks' allowables): the curvature
// there is the strain over the spar's half depth (the section's thickness times its chord), and
// it goes with the lift the wing carries.
constexpr float wing_design_strain = 0.004f;

// Each wing part's lift in the last sub-step (N), which bends it in this one.
float bend_lift[ACF_FOIL_PARTS];
// Each wing element's slope added to its part's dihedral (degrees) and the rise of its middle
// normal to the part's plane (m), as bent by that lift.
float bend_slope[ACF_FOIL_PARTS][ACF_ELEMENTS];
float bend_rise[ACF_FOIL_PARTS][ACF_ELEMENTS];

bool bends(const pln_struct &a, int part)
{
    return part >= PART_WING0 && part < PART_HSTAB_L && have_this_part(0, part, 6) &&
           std::fabs(a.dihednow[part]) < 45.0f;
}

// Every wing element's slope and rise under the wing's present lift, from its own chord and
// thickness, the aircraft's limit load factor and its maximum mass.
void bend_wings()
{
    const pln_struct &a = pln[0];
    float area = 0.0f;
    for (int l = PART_WING0; l < PART_HSTAB_L; ++l)
        if (bends(a, l))
            for (int i = 0; i < acf_elements(a, l); ++i) area += a.s[l][i];
    for (int l = PART_WING0; l < ACF_FOIL_PARTS; ++l) {
        for (int i = 0; i < ACF_ELEMENTS; ++i) bend_slope[l][i] = bend_rise[l][i] = 0.0f;
        if (!bends(a, l) || !(area > 0.0f) || !(a.Gpos > 0.0f) || !(a.m_max > 0.0f)) continue;
        const int els = acf_elements(a, l);
        float part_area = 0.0f;
        for (int i = 0; i < els; ++i) part_area += a.s[l][i];
        const float design = a.Gpos * a.m_max * con.g * part_area / area;
        // Past its ultimate load a wing is broken, not bent further.
        const float load = fltlim(bend_lift[l] / design, -1.5f, 1.5f);
        const float d = a.element_len[l];
        float slope = 0.0f, rise = 0.0f;
        for (int i = 0; i < els; ++i) {
            const float span = (static_cast<float>(i) + 0.5f) / static_cast<float>(els);
            const float depth = a.mac[l][i] * (a.afl[l].t_rat[0] + (a.afl[l].t_rat[1] - a.afl[l].t_rat[0]) * span);
            const float k = depth > 0.0f ? load * 2.0f * wing_design_strain / depth : 0.0f;
            bend_rise[l][i] = rise + slope * 0.5f * d + k * d * d / 8.0f;
            bend_slope[l][i] = (slope + 0.5f * k * d) * con.radtodeg;
            rise += slope * d + 0.5f * k * d * d;
            slope += k * d;
        }
    }
}

// The wash of one thrust point in this sub-step: its speed in body axes and the direction of
// the air through it (the oncoming air plus the wash), the same for every element.
struct wash_axis {
    int e;
    float w[3], u[3], u_len;
};

// The thrust points that wash the wings in this sub-step; returns their count.
int washing_thrust_points(wash_axis (&out)[ACF_ENGINES])
{
    const flt_struct &f = flt[0];
    int n = 0;
    for (int e = 0; e < acf_thrust_points(pln[0]); ++e) {
        if (!have_this_part(0, e, 6) || !makes_wash(e) || !(std::fabs(f.DVinc[e]) > 0.01f)) continue;
        wash_axis &x = out[n];
        x.e = e;
        rotate_by_cant(0.0f, 0.0f, f.DVinc[e], &x.w[0], &x.w[1], &x.w[2], 0, e);
        x.u[0] = f.vx_air_on_acf + x.w[0], x.u[1] = f.vy_air_on_acf + x.w[1], x.u[2] = f.vz_air_on_acf + x.w[2];
        x.u_len = std::sqrt(x.u[0] * x.u[0] + x.u[1] * x.u[1] + x.u[2] * x.u[2]);
        // Without air through the disc there is no wash axis to lie along.
        if (x.u_len > 1e-6f) ++n;
    }
    return n;
}

// The wash of one thrust point at element point (x, y, z) of `part`: adds its speed to the
// axial flow and its swirl to the normal flow, and returns the element's share of wash; -1
// when the element lies outside the wash.
float wash_and_swirl(const wash_axis &ax, int part, float x, float y, float z, float *Va, float *Vn)
{
    const flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    const int e = ax.e;
    const float *u = ax.u;
    const float d[3] = {x - f.POINT_XYZ[e][0], y - f.POINT_XYZ[e][1], z - f.POINT_XYZ[e][2]};
    const float d_len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // An element on the thrust point has no direction from it.
    if (!(d_len > 1e-6f)) return -1.0f;
    const float cx = d[1] * u[2] - d[2] * u[1], cy = d[2] * u[0] - d[0] * u[2], cz = d[0] * u[1] - d[1] * u[0];
    const float r = std::sqrt(cx * cx + cy * cy + cz * cz) / ax.u_len;
    const float R = 1.25f * a.semilen_SEG[e];
    if (!(r < R) || sign_of(u[2]) != sign_of(d[2])) return -1.0f;

    const float q = fltlim(1.0f - 2.0f * (r / R - 0.5f), 0.0f, 1.0f);
    *Va += ax.w[2] * q;

    const float theta = std::asin(fltlim(r / d_len, -1.0f, 1.0f));
    const float tau = d_len * std::cos(theta) / ax.u_len;
    const float foot[3] = {u[0] * tau, u[1] * tau, u[2] * tau};
    // The swirl fades with the wash towards its edge: cut off there whole, it jolted a wing
    // element the wash's edge drifted across.
    float vs = f.POINT_side_wash[e] * r / a.semilen_SEG[e] * q;
    const bool wing = std::fabs(a.dihednow[part]) < 45.0f;
    if (wing ? (d[0] - foot[0]) * f.cos_act_dihed[part] > 0.0f : (d[1] - foot[1]) * f.cos_act_dihed[part] < 0.0f)
        vs = -vs;
    if (a.prop_dir[e] < 0.0f) vs = -vs;
    *Vn += vs;
    return q;
}

// The element's header block and its position in the dump.
void report_element(int l, int i, float x, float y, float z)
{
    char heading[600];
    std::snprintf(heading, sizeof heading, "%s ELEMENT #%2d", partname(l), i + 1);
    rpt_text("\n");
    rpt_full_row();
    rpt_heading(heading, 74);
    rpt_full_row();
    rpt_text("   element x="), rpt_num(x, 7, 2), rpt_text(" m, pos right from CG\n");
    rpt_text("   element y="), rpt_num(y, 7, 2), rpt_text(" m, pos up    from CG\n");
    rpt_text("   element z="), rpt_num(z, 7, 2), rpt_text(" m, pos aft   from CG\n");
}

// The dynamic-pressure centroid of every part and position, from the elements' speeds or,
// with `moving` false, from their areas alone (still air).
void dynamic_pressure_centroids(bool moving)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    for (int p = 0; p < ACF_PARTS; ++p) {
        if (!have_this_part(0, p, 6)) continue;
        const int els = acf_elements(a, p);
        const int positions = p < PART_WING0 ? 4 : 1;
        for (int d = 0; d < positions; ++d) {
            float A = 0.0f, B = 0.0f;
            for (int e = 0; e < els; ++e) {
                const float v = (moving ? f.v_el[p][e][d] : 0.0f) + 0.001f;
                A += v * v * a.s[p][e] * (e + 0.5f);
                B += v * v * a.s[p][e];
            }
            // A part without elements (or without area) has its centroid mid-span.
            const float loc = B * els > 0.0f ? fltlim(A / (B * els), 0.0f, 1.0f) : 0.5f;
            f.Q_centroid_loc[p][d] = loc;
            f.Q_centroid_MULT[p][d] = fltlim(1.0f - 2.0f * (loc - 0.5f), 0.0f, 1.0f);
            // Blades meet the induced flow of their own ring of the disc, and lose lift at
            // their tips through the ring's tip loss, so a finite-span cut to their lift would
            // count both twice.
            if (p < PART_WING0) f.Q_centroid_MULT[p][d] = 1.0f;
        }
    }
}

}  // namespace

void ground_effect_factors()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    for (int p = 0; p < ACF_PARTS; ++p) f.CL_grndeffect[p] = f.CD_grndeffect[p] = 1.0f;
    for (int p = 0; p < PART_MISC_WING0 + 8; ++p) {
        if (!have_this_part(0, p, 6)) continue;
        float limit = 0.0f;
        if (p >= PART_WING0 && std::fabs(a.dihednow[p]) < 45.0f) limit = 1.0f;
        if (p < PART_WING0 && a.vertcant_now[p] > 45.0f && std::fabs(a.sidecant[p]) < 45.0f) limit = 2.0f;
        // A part without span has no height ratio and feels no ground.
        const float span = 2.0f * a.semilen_JND[p];
        if (!(limit > 0.01f) || !(span > 0.0f)) continue;
        const float h = (a.Yarm[p] * f.cos_the + (f.y - env.local_y_cg) - a.Zarm[p] * f.sin_the) / span;
        const float s = std::pow(fltlim(h, 0.0f, limit) / limit, 0.25f);
        f.CL_grndeffect[p] = 1.5f - 0.5f * s;
        f.CD_grndeffect[p] = 0.5f + 0.5f * s;
    }
}

void blown_flaps_engage()
{
    flt_struct &f = flt[0];
    const float m = pln[0].blown_flap_min_engag;
    f.blown_flap_engage_rat = m == 1.0f ? 0.5f : fltlim((f.flap_rat - m) / (1.0f - m), 0.0f, 1.0f);
    f.lift_fan_total_power = 0.0f;
}

float wing_bend_slope(int part, int element)
{
    return part >= 0 && part < ACF_FOIL_PARTS && element >= 0 && element < ACF_ELEMENTS ? bend_slope[part][element] : 0.0f;
}

float wing_bend_rise(int part, int element)
{
    return part >= 0 && part < ACF_FOIL_PARTS && element >= 0 && element < ACF_ELEMENTS ? bend_rise[part][element] : 0.0f;
}

void element_force_point(int part, int element, float xyz[3])
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    const float t = (static_cast<float>(element) + 0.5f) * a.element_len[part];
    const float csw = f.cos_act_sweep[part], cdh = f.cos_act_dihed[part];
    const float rise = wing_bend_rise(part, element);
    xyz[0] = (t * csw * cdh - rise * f.sin_act_dihed[part]) * a.lat_sign[part] + a.Xarm[part];
    xyz[1] = t * csw * f.sin_act_dihed[part] + rise * cdh + a.Yarm[part];
    xyz[2] = t * f.sin_act_sweep[part] + a.Zarm[part];
}

namespace {

// The lift and drag of the vortex a swept leading edge sheds over the element at its
// leading edge's angle of attack (degrees), added to the element's; returns its lift
// coefficient on the element's own flow. The vortex stands on the whole airspeed around the
// edge (the element meets `share` of it); its suction spreads over the chord, so its force
// stands at the element's mid-chord, a quarter chord behind the section's own. It bursts
// where the section stalls.
float edge_vortex(int part, int element, float lead, float share, float *lift, float *drag, float *moment)
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    const float kv = vortex_lift_share(0, part);
    if (!(kv > 0.0f) || f.stalled[part] || !(f.machno < 1.0f) || !(share > 0.1f)) return 0.0f;
    const airfoil_struct &foil = a.afl[part];
    const float a0 = foil.clM[0][0] != 0.0f ? -foil.clB[0][0] / foil.clM[0][0] : 0.0f;
    const float an = (lead - a0) * con.degtorad;
    const float s = std::sin(an);
    // The normal force, lift and drag in the element's flow.
    const float n = kv * s * std::fabs(s) * (s > 0.0f ? f.CL_grndeffect[part] : 1.0f);
    const float cl = n * std::cos(an), cd = n * s;
    const float d = f.del_dir[part][element][0] * con.degtorad;
    const float v = f.v_el[part][element][0] / share;
    const float qS = v * v * a.s[part][element] * con.lcl_r_met * 0.5f;
    *lift += (cl * std::cos(d) + cd * std::sin(d)) * qS;
    *drag += (cd * std::cos(d) - cl * std::sin(d)) * qS;
    *moment -= 0.25f * n * qS * a.mac[part][element];
    // The suction the vortex turned is gone from the edge, which the section's polar and the
    // induced drag still give it: its force, along the chord, is taken back.
    const float t = vortex_suction_share(0, part) * s * s * (s > 0.0f ? f.CL_grndeffect[part] : 1.0f);
    const float tl = -t * std::sin(an), td = t * std::cos(an);
    *lift += (tl * std::cos(d) + td * std::sin(d)) * qS;
    *drag += (td * std::cos(d) - tl * std::sin(d)) * qS;
    return cl / (share * share);
}

}  // namespace

void wing_elements(const flow_use &use)
{
    const float alpha_use = use.alpha, beta_use = use.beta, P_use = use.P, Q_use = use.Q, R_use = use.R;
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    for (float &s : wash_source) s = 0.0f;
    wash_axis washers[ACF_ENGINES];
    const int n_washers = washing_thrust_points(washers);

    // The air's speed across the fuselage, to the right, that the flow around it turns.
    const float side_air = f.AV_msc * std::sin(beta_use * con.degtorad);
    bend_wings();
    for (int l = PART_WING0; l < ACF_FOIL_PARTS; ++l) {
        if (!have_this_part(0, l, 6)) continue;
        const int els = acf_elements(a, l);
        const float lat = a.lat_sign[l];
        const fuselage_section root = side_air != 0.0f ? fuselage_section_at(l) : fuselage_section{0.0f, 0.0f, 0.0f};
        float part_lift = 0.0f;

        // The flow along the chord of a swept part is only part of the airspeed; the flow
        // through its surface is not cut by the sweep.
        const float sigma = a.is_left[l] ? -1.0f : 1.0f;
        const float k = std::cos((a.sweepnow[l] + sigma * beta_use * f.cos_act_dihed[l]) * con.degtorad);
        const float share = fltlim(k + (1.0f - k) * a.delta_fac[l], fltmin2(k, 1.0f), fltmax2(k, 1.0f));
        const float V = std::fabs(f.AV_msc * share), V_through = std::fabs(f.AV_msc);

        for (int i = 0; i < els; ++i) {
            // The element lies at its part's dihedral plus the slope its bending gives it.
            const float bent = (a.dihednow[l] + bend_slope[l][i]) * con.degtorad;
            const float sd = bend_slope[l][i] != 0.0f ? std::sin(bent) : f.sin_act_dihed[l];
            const float cdh = bend_slope[l][i] != 0.0f ? std::cos(bent) : f.cos_act_dihed[l];
            float at[3];
            element_force_point(l, i, at);
            const float x = at[0], y = at[1], z = at[2];
            if (prg.cycout) report_element(l, i, x, y, z);

            const float geo = alpha_use * cdh + a.incidence[l][i] + a.incnow[l] - beta_use * sd * lat;
            const float ga = geo * con.degtorad;
            // The free stream meets the swept element more steeply than its geometric angle,
            // the chord's share of it being cut: that steeper angle is no turn of the flow, so
            // the forces are turned back only by how far the local flow departs from it.
            f.del_dir[l][i][0] = -std::atan2(V_through * std::sin(ga), V * std::cos(ga)) * con.radtodeg;
            float Va = V * std::cos(ga) - Q_use * y - R_use * x;
            float Vn = V_through * std::sin(ga) + (P_use * x + Q_use * z) * cdh + (P_use * y - R_use * z) * sd * lat;
            Vn += fuselage_upwash_ratio(root, x, y) * side_air * cdh;

            f.propwash_rat[l][i] = 0.0f;
            for (int k = 0; k < n_washers; ++k) {
                const float q = wash_and_swirl(washers[k], l, x, y, z, &Va, &Vn);
                if (q >= 0.0f) f.propwash_rat[l][i] = q;
            }

            if (a.blown_flap_add_speed > 0.0f && f.blown_flap_engage_rat > 0.0f && f.ENGN_prop_mode[0] != 3 &&
                (a.flap[l][i] ||
                 (a.blow_all_controls && (a.ail1[l][i] || a.ail2[l][i] || a.elev[l][i] || a.rudd[l][i]))))
                Va += f.blown_flap_engage_rat * a.blown_flap_add_speed * f.ENGN_thro_use[0];

            f.v_el[l][i][0] = std::sqrt(Va * Va + Vn * Vn);
            f.alpha_el[l][i][0] = std::atan2(Vn, Va) * con.radtodeg + f.downwash_deg[l][i];
            f.del_dir[l][i][0] += f.alpha_el[l][i][0];
            f.alpha_el[l][i][0] += f.elem_inc_inc[l][i];
            // The leading edge meets the flow before any trailing-edge surface turns it.
            const float lead = f.alpha_el[l][i][0];
            if (prg.cycout) {
                rpt_text("   Incidence-change is"), rpt_num(f.elem_inc_inc[l][i], 7, 2),
                    rpt_text(" deg, taking us to an alpha of "), rpt_num(f.alpha_el[l][i][0], 7, 2),
                    rpt_text(" deg.\n");
            }

            float d_alpha = 0.0f, d_cl = 0.0f, d_cd = 0.0f, d_cm = 0.0f;
            if (a.splr[l][i])
                control_surface_coefs(l, i, CRAT_SPLR, f.splr_def[l], &d_alpha, &d_cl, &d_cd, &d_cm, "SPOILER", 0);
            if (a.sbrk[l][i])
                control_surface_coefs(l, i, CRAT_SBRK, f.sbrk_rat * a.sbrk_up, &d_alpha, &d_cl, &d_cd, &d_cm,
                                      "SPEEDBRAKE", 0);
            if (a.yawb[l][i])
                control_surface_coefs(l, i, CRAT_YAWB, f.yawb_def[l], &d_alpha, &d_cl, &d_cd, &d_cm, "DRAG-RUDDER", 1);
            if (a.ail1[l][i])
                control_surface_coefs(l, i, CRAT_AIL1, f.ail1_def[l], &d_alpha, &d_cl, &d_cd, &d_cm, "AILERON #1", 1);
            if (a.ail2[l][i])
                control_surface_coefs(l, i, CRAT_AIL2, f.ail2_def[l], &d_alpha, &d_cl, &d_cd, &d_cm, "AILERON #2", 1);
            if (a.elev[l][i])
                control_surface_coefs(l, i, CRAT_ELEV, f.elev_def[l], &d_alpha, &d_cl, &d_cd, &d_cm, "ELEVATOR", 0);
            if (a.rudd[l][i])
                control_surface_coefs(l, i, CRAT_RUDD, f.rudd_def[l], &d_alpha, &d_cl, &d_cd, &d_cm, "RUDDER", 0);
            if (a.flap[l][i])
                control_surface_coefs(l, i, CRAT_FLAP, f.flap_def[l], &d_alpha, &d_cl, &d_cd, &d_cm, "FLAPS", 0);
            f.alpha_el[l][i][0] += d_alpha;

            float lift, drag, moment;
            float cl = elem_forces(d_cl, d_cd, d_cm, &lift, &drag, &moment, l, i, 0);
            cl += edge_vortex(l, i, lead, share, &lift, &drag, &moment);
            const float side = -lift * sd * lat, normal = lift * cdh;
            f.nrml_force[l] += lift;
            part_lift += lift;
            f.axil_force[l] += drag;
            add_force_at_point(drag, side, normal, x, y, z, l, i);
            f.M += moment * cdh;
            f.N -= moment * sd * lat;
            if (prg.cycout) {
                rpt_text("   drag="), rpt_num(drag, 10, 2), rpt_text(" N aft, lift="), rpt_num(lift, 10, 2),
                    rpt_text(" N on dihed="), rpt_num(a.dihednow[l], 7, 2), rpt_text(" deg ("),
                    rpt_text(a.is_left[l] ? "on left side" : "on right side"), rpt_text(") for aft="),
                    rpt_num(drag, 10, 2), rpt_text(", right="), rpt_num(side, 10, 2), rpt_text(" N, up="),
                    rpt_num(normal, 10, 2), rpt_text(" N.\n\n");
                report_aero_totals();
            }

            // A stalled surface sheds a fluctuating wake.
            const float b = f.stalled[l] ? std::fabs(std::sin(10.0f * msc.totl_time)) : 1.0f;
            wash_source[l] += b * cl * a.spec_wash[l] / els;
        }
        bend_lift[l] = part_lift;
    }
}

void downwash_and_centroids()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const int last_washer = PART_MISC_WING0 + 8;
    for (int m = PART_WING0; m < last_washer; ++m) {
        const int els = acf_elements(a, m);
        float *dw = f.downwash_deg[m];
        for (int b = 0; b < els; ++b) dw[b] = 0.0f;
        // Supersonic flight has no downwash.
        if (!(f.machno < 1.0f)) continue;
        for (int h = PART_WING0; h < last_washer; ++h) {
            if (wash_source[h] == 0.0f) continue;
            const int *behind = a.in_downwash[m][h];
            const float wash = wash_source[h] * std::cos((a.dihednow[h] - a.dihednow[m]) * con.degtorad);
            for (int b = 0; b < els; ++b)
                if (behind[b]) dw[b] -= wash;
        }
    }

    dynamic_pressure_centroids(true);
}

void elements_at_rest()
{
    flt_struct &f = flt[0];
    for (float &w : wash_source) w = 0.0f;
    for (float &w : bend_lift) w = 0.0f;
    bend_wings();
    for (auto &part : f.downwash_deg)
        for (float &d : part) d = 0.0f;
    dynamic_pressure_centroids(false);
}
