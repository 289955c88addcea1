/*
 * Turns control inputs into the moving shape of an aircraft: gear and doors, thrust lines, wing
 * sweep and dihedral, surface deflections, element incidences and rotor pitch. The inputs are
 * gathered into an acf_controls, and shape_steps reworks an acf_shape in place, reading some
 * values that the previous pass left in it. update_def_angles loads the shape from the plane's
 * slot, runs one pass and writes it back, whereas acf_shape_at and acf_shape_settled work on a
 * caller's shape and leave the slot alone. each_slot_member pairs shape and slot members for both
 * directions of copying. control_crat stands apart and derives a surface's share of the local
 * chord from the design data.
 */
#include "HL_DEFLECT.H"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "HL_PARTS.H"
#include "IN_LINE.H"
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
    // x counts elements, not length: with 4 elements, a root chord of 2 and a tip chord of 1, x =
    // 1 gives 1.75.
    return interp(0.0f, a.Croot[part], static_cast<float>(a.els[part]), a.Ctip[part], x, 1);
}

// A surface whose quarter-chord point lies ahead of the reference point is a canard.
int forward_surface(const pln_struct &a, int part)
{
    // Zarm grows aft, so a negative sum means ahead. With delta_fac 0, a root chord of 2 and Zarm
    // -3, the point lies at -2.5 and the surface counts as forward; a larger delta_fac moves the
    // point aft.
    return (0.25f + 0.25f * a.delta_fac[part]) * a.Croot[part] + a.Zarm[part] < 0.0f;
}

// A part of slot p is there, its discs at the cant of the shape being worked out.
int present(int p, const acf_shape &s, int part, int kind) { return have_this_part(p, part, kind, s.vertcant_now); }

void gear_legs(int p, const pln_struct &a, const acf_controls &c, acf_shape &s)
{
    // Deployment 0 gives the retracted angles and 1 the extended ones. The node deflections take
    // the angles just worked out, so they must follow them.
    for (int g = PART_GEAR0; g < ACF_PARTS; ++g) {
        if (!present(p, s, g, 6)) continue;
        const float d = c.gear_deploy[g];
        s.gear_latN[g] = interp(0.0f, a.gear_latR[g], 1.0f, a.gear_latE[g], d, 1);
        s.gear_lonN[g] = interp(0.0f, a.gear_lonR[g], 1.0f, a.gear_lonE[g], d, 1);
        s.gear_axiN[g] = interp(0.0f, a.gear_axiR[g], 1.0f, a.gear_axiE[g], d, 1);
        s.gear_xnodef[g] = gear_xnodef_at(a, g, s.gear_latN[g], s.gear_lonN[g], d);
        s.gear_ynodef[g] = gear_ynodef_at(a, g, s.gear_latN[g], s.gear_lonN[g], d);
        s.gear_znodef[g] = gear_znodef_at(a, g, s.gear_lonN[g], d);
    }
}

// Each door follows the gear leg nearest to it in plan view.
void gear_doors(int p, const pln_struct &a, const acf_controls &c, acf_shape &s)
{
    for (int d = 0; d < 10; ++d) {
        const int type = a.gear_door_typ[d];
        if (type == 0) continue;
        // With no leg present the door follows the deployment of PART_GEAR0. Of two legs at equal
        // distance the first is kept, because the comparison is strict.
        int leg = PART_GEAR0;
        float best = 9.9e9f;
        for (int g = PART_GEAR0; g < ACF_PARTS; ++g) {
            if (!present(p, s, g, 6)) continue;
            const float dist = pythag(a.Xarm[g] - a.gear_door_loc[d][0], a.Zarm[g] - a.gear_door_loc[d][2]);
            if (dist < best) {
                best = dist;
                leg = g;
            }
        }
        const float D = c.gear_deploy[leg], ret = a.gear_door_ret_ang[d], ext = a.gear_door_ext_ang[d];
        float &now = s.gear_door_ang_now[d];
        // Type 1 reaches its extended angle at a fifth of the leg's travel, and type 2 moves along
        // with the leg over the whole travel. Type 3 opens over the first fifth and closes again
        // over the last, so at 0.1 and at 0.9 it is halfway. Other types leave the angle as it
        // was.
        if (type == 1) now = interp(0.0f, ret, 0.2f, ext, D);
        else if (type == 2) now = interp(0.0f, ret, 1.0f, ext, D);
        else if (type == 3) now = D < 0.5f ? interp(0.0f, ret, 0.2f, ext, D) : interp(1.0f, ret, 0.8f, ext, D);
    }
}

void thrust_vectors(int p, const pln_struct &a, const acf_controls &c, acf_shape &s)
{
    const float P = c.FC_ptch, R = c.FC_roll, Y = c.FC_hdng;
    for (int i = 0; i < ACF_ENGINES; ++i) {
        if (!present(p, s, i, 5)) continue;
        // Uses the cant the shape came with, since the new one is not stored until the end of this
        // loop. At cant 0 the cosine terms act alone and at 90 the sine terms do; between them
        // both sets blend.
        const float sn = sin_deg(s.vertcant_now[i]), cs = cos_deg(s.vertcant_now[i]);
        const float *xyz = c.POINT_XYZ[i];
        float dE = 0.0f, dS = 0.0f;
        if (a.prop_type[i] != 6) {
            // The sign of the thrust point's position makes points on opposite sides of the
            // reference tilt opposite ways, which turns the deflection into a moment. A point
            // ahead and one behind thus answer pitch in opposite directions.
            if (a.phase_ptch_tvect_in_at_00) dE -= sign(xyz[2]) * a.tvec_ptch * P * cs;
            if (a.phase_roll_tvect_in_at_00) dE -= sign(xyz[0]) * a.tvec_roll * R * cs;
            if (a.phase_hdng_tvect_in_at_00) dS -= sign(xyz[2]) * a.tvec_hdng * Y * cs;
            if (a.phase_ptch_tvect_in_at_90) dE += sign(xyz[1]) * a.tvec_ptch * P * sn;
            if (a.phase_roll_tvect_in_at_90) dS += sign(xyz[1]) * a.tvec_roll * R * sn;
            if (a.phase_hdng_tvect_in_at_90) dE += sign(xyz[0]) * a.tvec_hdng * Y * sn;
        }
        // vertcant_now holds the commanded cant without control tilt, because presence tests and
        // the next pass start from it. The steering and cyclic tilts go into vertcant and sidecant
        // only, so they cannot build up from pass to pass.
        s.vertcant_now[i] = a.vertcant_init[i] + (a.inc_vect[i][0] ? c.vect_add : 0.0f);
        s.vertcant[i] = dE + s.vertcant_now[i] + c.cyclic_elev_disc_tilt[i];
        s.sidecant[i] = dS + a.sidecant[i] + c.cyclic_ailn_disc_tilt[i];
    }
}

void wing_geometry(const pln_struct &a, const acf_controls &c, acf_shape &s)
{
    // Runs for absent parts too, so their angles are also set to defined values. Everything starts
    // from the design angles, and the variable geometry is added on top.
    for (int i = PART_WING0; i < WINGS_END; ++i) {
        s.sweepnow[i] = a.sweep1[i];
        s.dihednow[i] = a.dihed1[i];
        s.incnow[i] = 0.0f;
        // The difference is wrapped so that the wing moves the short way round: from 170 to -170
        // degrees is a change of 20, not -340.
        const float sweep = fltwrap(a.sweep2[i] - a.sweep1[i], -180.0f, 180.0f);
        const float dihedral = fltwrap(a.dihed2[i] - a.dihed1[i], -180.0f, 180.0f);
        if (a.varsweep[i]) s.sweepnow[i] = a.sweep1[i] + sweep * c.swdi_rat;
        if (a.vardihed[i]) s.dihednow[i] = a.dihed1[i] + dihedral * c.swdi_rat;
        if (a.varinc[i]) s.incnow[i] = a.inc2[i] * c.swdi_rat;
        // The roll tilt applies to the wings ahead of PART_HSTAB_L in the numbering and has
        // opposite effect on the two sides through lat_sign.
        if (i < PART_HSTAB_L) s.dihednow[i] -= c.wing_tilt_roll * a.lat_sign[i];
        // These increments are measured from the design angles. The dihedral one therefore
        // includes the roll tilt as well as the variable dihedral.
        s.foil_swe_inc[i] = s.sweepnow[i] - a.sweep1[i];
        s.foil_dih_inc[i] = s.dihednow[i] - a.dihed1[i];
    }
}

// The listing of every incidence contribution, for the data dump of the user's plane.
struct incidence_listing {
    // A null file silences the methods, so element_incidences can call them without testing. The
    // struct borrows the file and does not close it.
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

void element_incidences(int p, const pln_struct &a, const acf_controls &c, acf_shape &s, const incidence_listing &list)
{
    // The contributions below are added up, so the array must start at zero on each pass; absent
    // parts are left at zero.
    std::memset(s.elem_inc_inc, 0, sizeof s.elem_inc_inc);
    // Grows with airspeed up to the never-exceed speed and no further: at 100 of 200 knots with a
    // setting of 4 degrees it is 2. A zero Vne_kts gives no change.
    const float S = fltlim(ratio(c.V_ind_kts, a.Vne_kts), 0.0f, 1.0f) * a.stab_delinc_to_Vne;

    for (int i = PART_WING0; i < WINGS_END; ++i) {
        if (!present(p, s, i, 6)) continue;
        const int forward = forward_surface(a, i);
        float T = 0.0f;
        // Trim is scaled by the limit on its own side, so a full deflection either way uses the
        // full stabilizer travel for that side. A forward surface takes the opposite travel with
        // the opposite sign, because it must move the other way for the same pitch effect.
        if (c.elev_trim < 0.0f)
            T = (forward ? a.hstb_trim_up : -a.hstb_trim_dn) * ratio(c.elev_trim, a.min_trim_elev);
        else if (c.elev_trim > 0.0f)
            T = (forward ? a.hstb_trim_dn : -a.hstb_trim_up) * ratio(c.elev_trim, a.max_trim_elev);
        list.part_header(partname(i));
        for (int j = 0; j < acf_elements(a, i); ++j) {
            float &inc = s.elem_inc_inc[i][j];
            // The design value decides whether the tilt applies, while the amount added is the
            // current control value.
            if (fastfabs(a.wing_tilt_ptch) > 0.0f) {
                inc += c.wing_tilt_ptch;
                list.line(j, c.wing_tilt_ptch, "wing tilt for pitch control");
            }
            // The deflections read from here on are those already in the shape, since
            // control_deflections runs after this step. A deflection is positive with the trailing
            // edge up, which lowers incidence, hence the minus.
            if (a.inc_ail1[i][j]) {
                inc -= s.ail1_def[i];
                list.line(j, s.ail1_def[i], "aileron-1");
            }
            if (a.inc_ail2[i][j]) {
                inc -= s.ail2_def[i];
                list.line(j, s.ail2_def[i], "aileron-2");
            }
            if (a.inc_elev[i][j]) {
                inc -= s.elev_def[i];
                list.line(j, s.elev_def[i], "elevator");
            }
            if (a.inc_rudd[i][j]) {
                inc -= s.rudd_def[i];
                list.line(j, s.rudd_def[i], "rudder");
            }
            if (a.inc_vect[i][j]) {
                inc += c.vect_add;
                list.line(j, c.vect_add, "thrust vector");
            }
            if (a.inc_trim[i][j]) {
                inc += T;
                list.line(j, T, "stab trim");
            }
            if (a.varinc[i]) {
                inc += s.incnow[i];
                list.line(j, s.incnow[i], "variable incidence");
            }
            if (i == PART_HSTAB_L || i == PART_HSTAB_R) {
                inc += S;
                list.line(j, S, "incidence change with speed");
            }
        }
    }
    if (list.out) std::fflush(list.out);
}

// One aileron set: roll, pitch mixing and flaperon droop within the set's travel.
float aileron(int left, float R, float P, float F, float up, float dn, float pitch, float flaps)
{
    // The result is positive upward. The limits widen to the flaperon droop where that exceeds the
    // normal travel, and by the pitch share on both sides. With up 20, dn 15, flaps 10 and no
    // pitch share, R = -1 raises the left aileron to 20 and lowers the right to -15. Full flap
    // then takes the left to 10, while the right would reach -25 and is held at -15.
    const float lo = -fltmax2(dn, flaps) - fastfabs(pitch);
    const float hi = fltmax2(up, flaps) + fastfabs(pitch);
    float roll;
    if (left) roll = R < 0.0f ? -R * up : -R * dn;
    else roll = R < 0.0f ? R * dn : R * up;
    return fltlim(roll + P * pitch - F * flaps, lo, hi);
}

void control_deflections(int p, const pln_struct &a, const acf_controls &c, acf_shape &s)
{
    const float P = c.FC_ptch, R = c.FC_roll, Y = c.FC_hdng, F = c.flap_rat, V = c.V_ind_kts;
    // Detents are limited to the flap table's last index because the count is used directly as an
    // index. The minimum and maximum allow for a table whose settings run either way.
    const int detents = intlim(a.flap_detents, 0, ACF_FLAP_DETENTS);
    const float flap_lo = fltmin2(a.flap_dn[0], a.flap_dn[detents]), flap_hi = fltmax2(a.flap_dn[0], a.flap_dn[detents]);

    for (int i = PART_WING0; i < WINGS_END; ++i) {
        if (!present(p, s, i, 6)) continue;
        const int forward = forward_surface(a, i), left = a.is_left[i];
        const float ls = a.lat_sign[i];

        s.ail1_def[i] = aileron(left, R, P, F, a.ail1_up, a.ail1_dn, a.ail1_pitch, a.ail1_flaps);
        // The second ailerons, like the spoilers below, are held at zero above their own speed
        // limit; at exactly that speed they still work.
        s.ail2_def[i] =
            V > a.ail2_vmax ? 0.0f : aileron(left, R, P, F, a.ail2_up, a.ail2_dn, a.ail2_pitch, a.ail2_flaps);
        // Spoilers and yaw brakes rise on one side only: the maximum with zero drops the command
        // that would push the other side down. R = -0.5 with splr_up 40 gives 20 on the left and 0
        // on the right.
        s.splr_def[i] = V > a.splr_vmax ? 0.0f : fltmax2((left ? -R : R) * a.splr_up, 0.0f);
        s.yawb_def[i] = fltmax2((left ? -Y : Y) * a.yawb_ud, 0.0f);

        // Picks the travel that matches the stick's direction, as up and down travel may differ. P
        // = 0.5 with elev_up 20 gives 10 on an aft surface, while a forward one moves by -0.5
        // times elev_dn.
        const float g = P > 0.0f ? (forward ? -a.elev_dn : a.elev_up) : (forward ? -a.elev_up : a.elev_dn);
        const float N = forward ? -1.0f : 1.0f;
        s.elev_def[i] = R * a.stab_roll * ls + P * g - ls * Y * a.stab_hdng - N * a.elev_with_flap * F;
        // Reads the dihedral worked out in this pass, so wing_geometry must have run. Its sign
        // reverses the rudder of a surface that points downward, and N reverses it for one ahead
        // of the reference point.
        s.rudd_def[i] = sign(s.dihednow[i]) * (-Y * a.rudd_lr) * N * ls;

        // The flap angle follows the lever between the first and last detent, with roll and pitch
        // mixed in. The limit that follows keeps the mixing from driving a flap beyond the detent
        // range.
        const float flap = interp(0.0f, a.flap_dn[0], 1.0f, a.flap_dn[detents], F, 1) - a.flap_roll * R * ls -
                           sign(a.Zarm[i]) * a.flap_ptch * P;
        s.flap_def[i] = fltlim(flap, flap_lo, flap_hi);
    }
}

// The collective of the main rotor, then every tail rotor's pitch from the pedals; the other
// discs keep the pitch their governors give them.
void rotor_pitches(int p, const pln_struct &a, const acf_controls &c, acf_shape &s)
{
    // All pitches start as copies of the inputs, and the tail rotors are overwritten afterwards.
    std::memcpy(s.POINT_pitch_deg, c.POINT_pitch_deg, sizeof s.POINT_pitch_deg);
    float C = 0.0f;
    // C is the collective as a fraction of the rotor's pitch range, 0 at min_pitch and 1 at
    // max_pitch. It must be known before the tail rotors are set; if several such rotors are
    // present the last one counts, and without any it stays 0.
    for (int k = 0; k < acf_thrust_points(a); ++k)
        if (present(p, s, k, 6) && a.prop_type[k] == 3)
            C = interp(a.min_pitch[k], 0.0f, a.max_pitch[k], 1.0f, c.POINT_pitch_deg[k]);
    for (int k = 0; k < ACF_ENGINES; ++k) {
        if (!present(p, s, k, 6) || a.prop_type[k] != 5) continue;
        // The tail rotor's own turning direction decides which pedal gives coarse pitch.
        const int positive = a.prop_dir[k] > 0.0f;
        const float A = positive ? a.max_pitch[k] : a.min_pitch[k];
        const float B = positive ? a.min_pitch[k] : a.max_pitch[k];
        // Pedals from -1 to 1 run the pitch from A to B. With A = 20 and B = -10 centred pedals
        // give 5, and at half collective a tail_with_coll of 4 adds 2.
        s.POINT_pitch_deg[k] = interp(-1.0f, A, 1.0f, B, c.FC_hdng) + C * a.tail_with_coll;
    }
}

void attitude_and_part_angles(int p, const acf_controls &c, acf_shape &s)
{
    // Comes last so that the part angles are taken from this pass's dihedral and sweep. Absent
    // parts keep the sines and cosines already in the shape.
    s.sin_the = sin_deg(c.the);
    s.cos_the = cos_deg(c.the);
    s.sin_psi = sin_deg(c.psi);
    s.cos_psi = cos_deg(c.psi);
    s.sin_phi = sin_deg(c.phi);
    s.cos_phi = cos_deg(c.phi);
    for (int i = PART_WING0; i < PART_FUSELAGE; ++i) {
        if (!present(p, s, i, 6)) continue;
        s.sin_act_dihed[i] = sin_deg(s.dihednow[i]);
        s.cos_act_dihed[i] = cos_deg(s.dihednow[i]);
        s.sin_act_sweep[i] = sin_deg(s.sweepnow[i]);
        s.cos_act_sweep[i] = cos_deg(s.sweepnow[i]);
    }
}

// The steps in their order; the incidences take the deflections the shape came with.
void shape_steps(int p, const acf_controls &c, acf_shape &s, const incidence_listing &list)
{
    // The order matters. thrust_vectors renews the cant that later presence tests use, and
    // wing_geometry provides the incidence for element_incidences and the dihedral for
    // control_deflections. Moving control_deflections ahead of element_incidences would change
    // which deflections the incidences see.
    const pln_struct &a = pln[p];
    gear_legs(p, a, c, s);
    gear_doors(p, a, c, s);
    thrust_vectors(p, a, c, s);
    wing_geometry(a, c, s);
    element_incidences(p, a, c, s, list);
    control_deflections(p, a, c, s);
    rotor_pitches(p, a, c, s);
    attitude_and_part_angles(p, c, s);
}

// Calls f(member of the shape, the same member of the slot) for each member the owner writes.
template <typename F>
void each_slot_member(acf_shape &s, pln_struct &a, flt_struct &t, F f)
{
    // This list serves both loading and saving, so a new member added here is carried both ways.
    // One left out is neither read from the slot nor written back.
    f(s.gear_latN, a.gear_latN), f(s.gear_lonN, a.gear_lonN), f(s.gear_axiN, a.gear_axiN);
    f(s.gear_xnodef, a.gear_xnodef), f(s.gear_ynodef, a.gear_ynodef), f(s.gear_znodef, a.gear_znodef);
    f(s.gear_door_ang_now, a.gear_door_ang_now);
    f(s.vertcant_now, a.vertcant_now);
    f(s.sweepnow, a.sweepnow), f(s.dihednow, a.dihednow), f(s.incnow, a.incnow);
    f(s.vertcant, t.vertcant), f(s.sidecant, t.sidecant);
    f(s.foil_swe_inc, t.foil_swe_inc), f(s.foil_dih_inc, t.foil_dih_inc);
    f(s.elem_inc_inc, t.elem_inc_inc);
    f(s.ail1_def, t.ail1_def), f(s.ail2_def, t.ail2_def), f(s.splr_def, t.splr_def), f(s.yawb_def, t.yawb_def);
    f(s.elev_def, t.elev_def), f(s.rudd_def, t.rudd_def), f(s.flap_def, t.flap_def);
    f(s.POINT_pitch_deg, t.POINT_pitch_deg);
    f(s.sin_the, t.sin_the), f(s.cos_the, t.cos_the), f(s.sin_psi, t.sin_psi);
    f(s.cos_psi, t.cos_psi), f(s.sin_phi, t.sin_phi), f(s.cos_phi, t.cos_phi);
    f(s.sin_act_dihed, t.sin_act_dihed), f(s.cos_act_dihed, t.cos_act_dihed);
    f(s.sin_act_sweep, t.sin_act_sweep), f(s.cos_act_sweep, t.cos_act_sweep);
}

// Both arguments must have exactly the same type, so arrays of different lengths do not compile.
// The bytes are copied whole, so members must be plain data.
template <typename T> void copy_member(T &to, const T &from) { std::memcpy(&to, &from, sizeof to); }

}  // namespace

acf_controls acf_controls_of(int p)
{
    // Starts with all inputs at zero, which is also what a slot number out of range returns.
    acf_controls c{};
    if (p < 0 || p >= PLANE_SLOTS) return c;
    const flt_struct &f = flt[p];
    c.FC_ptch = f.FC_ptch, c.FC_roll = f.FC_roll, c.FC_hdng = f.FC_hdng;
    c.flap_rat = f.flap_rat, c.swdi_rat = f.swdi_rat, c.vect_add = f.vect_add, c.elev_trim = f.elev_trim;
    c.wing_tilt_ptch = f.wing_tilt_ptch, c.wing_tilt_roll = f.wing_tilt_roll;
    c.V_ind_kts = f.V_ind_kts;
    c.the = f.the, c.psi = f.psi, c.phi = f.phi;
    copy_member(c.cyclic_elev_disc_tilt, f.cyclic_elev_disc_tilt);
    copy_member(c.cyclic_ailn_disc_tilt, f.cyclic_ailn_disc_tilt);
    copy_member(c.POINT_XYZ, f.POINT_XYZ);
    copy_member(c.POINT_pitch_deg, f.POINT_pitch_deg);
    copy_member(c.gear_deploy, pln[p].gear_deploy);
    return c;
}

void acf_shape_of(int p, acf_shape *shape)
{
    if (p < 0 || p >= PLANE_SLOTS || !shape) return;
    each_slot_member(*shape, pln[p], flt[p], [](auto &kept, const auto &field) { copy_member(kept, field); });
    // gear_def is copied separately because it is an input alone: were it in each_slot_member,
    // update_def_angles would write it back to the slot.
    copy_member(shape->gear_def, pln[p].gear_def);
}

// The shape is input as well as output. It must already hold meaningful values, for example from
// acf_shape_of, because the steps read its old deflections and cant. An invalid slot or a null
// shape leaves everything untouched.
void acf_shape_at(int p, const acf_controls &c, acf_shape *shape)
{
    if (p < 0 || p >= PLANE_SLOTS || !shape) return;
    shape_steps(p, c, *shape, incidence_listing{nullptr});
}

// The first pass takes incidences and thrust tilt from old values, and the second from those the
// first worked out. If ail1_def comes in as 0 and the controls call for 10, the first pass takes
// nothing off the incidence and the second takes off 10.
void acf_shape_settled(int p, const acf_controls &c, acf_shape *shape)
{
    acf_shape_at(p, c, shape);
    acf_shape_at(p, c, shape);
}

// Runs a single pass for each call, so element incidences trail the deflections by one call. The
// loading step must come first, since shape is declared without initial values. The listing is
// printed for slot 0 alone, and only when prg.cycout is set.
void update_def_angles(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    acf_shape shape;
    acf_shape_of(p, &shape);
    shape_steps(p, acf_controls_of(p), shape, incidence_listing{prg.cycout && p == 0 ? vantrel_out : nullptr});
    each_slot_member(shape, pln[p], flt[p], [](const auto &worked, auto &field) { copy_member(field, worked); });
}

// Returns the share of the local chord taken by the surface at element position x. An invalid
// plane, part or surface code gives 0, which in build_wing puts the hinge at the trailing edge.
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
    // The surface's chord is interpolated as a length and divided afterwards, so its edge stays
    // straight on a tapered wing. With chords 2 and 1 over 4 elements and ratios 0.25 and 0.5, the
    // surface is 0.5 long at both ends, and at x = 2 the ratio is 0.5 / 1.5 = 0.33, not the
    // average 0.375.
    const float surface_chord =
        interp(elR, cratR * chord_at(a, part, elR), elT, cratT * chord_at(a, part, elT), x, 1);
    // A wing of no chord at x carries no control surface there.
    return ratio(surface_chord, chord_at(a, part, x));
}
