/*
 * Builds an aircraft record in pln[p] and keeps its derived values consistent. setup_base_acf
 * clears a slot and fills in defaults, so it comes first; the acf_ builders then write single
 * parts over it, and update_plane_specs works out part flags, resting attitude, blade twist and
 * mirrored copies from them. Resting height, pitch and blade sweep move a small step per call from
 * the values already in the record, so update_plane_specs has to run repeatedly before they
 * settle. acf_load_foils reads the airfoil tables and acf_save writes the record out.
 */
#include "ACF_BUILD.H"

#include <cmath>
#include <cstring>

#include "ACF_CHECK.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "IN_LINE.H"
#include "IO_ACF.H"
#include "IO_AFL.H"
#include "IO_WPN.H"

namespace {

const float two_pi = 6.2831853f;

// Angle of point j round a section of n points: from the top down one side to the bottom,
// then back up the other side; the two middle points share the bottom, the last closes the
// ring at the top.
float section_angle(int j, int n)
{
    // With n = 18 there are 16 steps: j = 8 and j = 9 both give pi, and j = 17 gives two pi. n has
    // to be above 2, or there are no steps to divide by.
    const float steps = static_cast<float>(n - 2);
    return j < n / 2 ? two_pi * j / steps : two_pi * (j - 1) / steps;
}

// A round shape of radius 2 over the part's used sections and points, one unit per section.
void round_shape(pln_struct &a, int body, int S, int R)
{
    a.body_r[body] = 2.0f;
    for (int s = 0; s < S; ++s)
        for (int j = 0; j < R; ++j) {
            a.body_Z[body][s][j] = static_cast<float>(s);
            a.body_X[body][s][j] = 2.0f * std::sin(section_angle(j, R));
            a.body_Y[body][s][j] = 2.0f * std::cos(section_angle(j, R));
        }
}

// A null name leaves that end of the part as it was, so root and tip can be set apart. Both slots
// of an end get the same name.
void set_foils(pln_struct &a, int part, const char *root, const char *tip)
{
    if (root) {
        C_to_C(root, a.Rafl0[part]);
        C_to_C(root, a.Rafl1[part]);
    }
    if (tip) {
        C_to_C(tip, a.Tafl0[part]);
        C_to_C(tip, a.Tafl1[part]);
    }
}

// The element flags of one surface family.
int (*surface_flags(pln_struct &a, int kind))[ACF_ELEMENTS]
{
    switch (kind) {
    case ACF_AIL1: return a.ail1;
    case ACF_AIL2: return a.ail2;
    case ACF_ELEV: return a.elev;
    case ACF_RUDD: return a.rudd;
    case ACF_SPLR: return a.splr;
    case ACF_YAWB: return a.yawb;
    case ACF_SBRK: return a.sbrk;
    case ACF_FLAP: return a.flap;
    case ACF_SLAT: return a.slat;
    default: return nullptr;
    }
}

// Airfoil names of each wing-type part as last loaded by update_plane_specs, per slot.
char loaded_foil[10][ACF_FOIL_PARTS][2][40];

// Zero counts as positive, so an engine on the centreline is grouped with those at positive X.
float sign_of(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

// ---------------------------------------------------------------- new aircraft

void setup_base_acf(int p)
{
    if (p < 0 || p >= 10) return;
    if (app_id == APP_HULLWRIGHT && wpn_mod_flag) *wpn_mod_flag = 0;
    pln_struct &a = pln[p];
    // The record is cleared as a whole, so the lines below only name settings whose default is not
    // zero, and a few zeros for clarity. Whatever was built in this slot before is lost.
    std::memset(&a, 0, sizeof a);

    a.tailnum[0] = 'N';
    for (int i = 1; i <= 3; ++i) a.tailnum[i] = code_to_char(int_rand(1, 10));
    for (int i = 4; i <= 5; ++i) a.tailnum[i] = code_to_char(int_rand(11, 36));

    a.asi_kts = 1;
    a.HUD_type = 0;
    a.HUD_cntrx = 512, a.HUD_cntry = 555, a.HUD_delx = 240, a.HUD_dely = 110;
    a.yawstringx = 512, a.yawstringy = 431;
    a.lanlite_power = 1, a.lanlite_the = -5;
    a.num_engines = 1;
    a.throt_max_FWD = 1, a.throt_max_REV = 1;
    a.max_mach_eff = 0.85f;
    a.spooltime_jet = 1;
    a.rotor_mi_rat = 1;
    a.jato_sfc = 5;
    a.con_smooth = 1;
    a.flap_detents = 3;
    a.gear_door_size = 3;
    a.ail2_vmax = 9999, a.splr_vmax = 9999;
    a.starter_rat = 1, a.battery_rat = 1;
    a.idle_rat[0] = a.idle_rat[1] = 1;
    a.vect_rate = 15;
    a.lanlite_width = 30;
    a.stall_warn_aoa = 10;

    for (int g = 0; g < 50; ++g) {
        a.cus_rnd_lo_val[g] = 0, a.cus_rnd_hi_val[g] = 1;
        a.cus_rnd_lo_ang[g] = 0, a.cus_rnd_hi_ang[g] = 360;
    }

    for (int leg : {67, 68, 69}) {
        a.gear_type[leg] = 2;
        a.gear_cyctim[leg] = 3;
    }
    a.part_eq[PART_FUSELAGE] = 1;
    for (float &r : a.prop_gear_rat) r = 1;

    for (int part = 0; part < 8; ++part) a.els[part] = 10;
    for (int part = 8; part < 16; ++part) a.els[part] = 6;
    for (int part = 16; part < 20; ++part) a.els[part] = 4;
    // Parts 18 and 19, and the pylons 28 to 43 below, stand upright: 90 degrees of dihedral turns
    // a wing-type part vertical.
    a.dihed1[18] = a.dihed1[19] = 90;
    for (int part = 28; part < 44; ++part) {
        a.els[part] = 1;
        a.dihed1[part] = 90;
    }

    // The clear above left type 0 in each panel slot, so emptiness has to be written explicitly.
    for (int &t : a.ins_type) t = INS_EMPTY;

    // Shapes come before the weapons at the end of this function: setup_base_wpn writes its own 12
    // x 18 shape over the body indices of the weapon slots.
    for (int part = 0; part < ACF_PARTS; ++part)
        round_shape(a, part, f_body_s_DIM(p, part, 0), f_body_r_DIM(part, 0));

    for (int k = 0; k < ACF_ENGINES; ++k) {
        a.num_blades[k] = 2;
        a.des_kts_prp[k] = 600;
        a.SFC[k] = 0.5f;
        set_foils(a, k, "Clark-Y (good propeller).afl", "Clark-Y (good propeller).afl");
    }
    for (int part = 8; part < 16; ++part) set_foils(a, part, "NACA 2412 (popular).afl", "NACA 2412 (popular).afl");
    for (int part = 16; part < ACF_FOIL_PARTS; ++part)
        set_foils(a, part, "NACA 0009 (symmetrical).afl", "NACA 0009 (symmetrical).afl");

    // Each door starts as a unit square hanging from y = 0 down to y = -1, from z = -0.5 to 0.5.
    for (auto &door : a.gear_door_geo) {
        const float corner[4][3] = {{0, 0, -0.5f}, {0, -1, -0.5f}, {0, -1, 0.5f}, {0, 0, 0.5f}};
        std::memcpy(door, corner, sizeof corner);
    }

    // flt[p] lies outside the record cleared above, so its position and angles are set separately.
    flt_struct &f = flt[p];
    f.x = 0, f.y = 0, f.z = -10;
    f.the = 0, f.psi = 250, f.phi = -30;

    for (int slot = 0; slot <= WPN_EDIT_SLOT; ++slot) setup_base_wpn(p, slot);
}

void setup_base_wpn(int p, int slot)
{
    // WPN_EDIT_SLOT itself is a valid slot, one more than a plain "less than" test would allow.
    if (p < 0 || p >= 10 || slot < 0 || slot > WPN_EDIT_SLOT) return;
    pln_struct &a = pln[p];
    std::memset(&a.wpn[slot], 0, sizeof a.wpn[slot]);
    for (auto &foil : a.wpn[slot].mis_afl) C_to_C("NACA 0009 (symmetrical).afl", foil);
    round_shape(a, slot, 12, 18);  // a weapon's shape lives at the body index of its slot
}

// ---------------------------------------------------------------- copies

void copy_body(int p, int from, int to)
{
    // Only shape and radius are copied; the target keeps its position and its part_eq flag.
    if (p < 0 || p >= 10 || from < 0 || from >= ACF_PARTS || to < 0 || to >= ACF_PARTS) return;
    pln_struct &a = pln[p];
    a.body_r[to] = a.body_r[from];
    // The source decides how many sections and points are copied. Points of the target beyond that
    // range keep their old values.
    const int S = intlim(f_body_s_DIM(p, from, 0), 0, 20), R = f_body_r_DIM(from, 0);
    for (int s = 0; s < S; ++s)
        for (int j = 0; j < R; ++j) {
            a.body_X[to][s][j] = a.body_X[from][s][j];
            a.body_Y[to][s][j] = a.body_Y[from][s][j];
            a.body_Z[to][s][j] = a.body_Z[from][s][j];
        }
}

// Copies the geometry, foil names and element flags of one wing-type part to another. mirror
// negates the X position alone, so a part at X = 12.5 gives a copy at -12.5 with the same sweep,
// dihedral and incidence. The target's part_eq flag is not touched.
void copy_foil(int p, int from, int to, int mirror)
{
    if (p < 0 || p >= 10 || from < 0 || from >= ACF_FOIL_PARTS || to < 0 || to >= ACF_FOIL_PARTS) return;
    pln_struct &a = pln[p];
    C_to_C(a.Rafl0[from], a.Rafl0[to]);
    C_to_C(a.Rafl1[from], a.Rafl1[to]);
    C_to_C(a.Tafl0[from], a.Tafl0[to]);
    C_to_C(a.Tafl1[from], a.Tafl1[to]);
    a.els[to] = a.els[from];
    a.Xarm[to] = mirror ? -a.Xarm[from] : a.Xarm[from];
    a.Yarm[to] = a.Yarm[from];
    a.Zarm[to] = a.Zarm[from];
    a.Croot[to] = a.Croot[from];
    a.Ctip[to] = a.Ctip[from];
    a.vardihed[to] = a.vardihed[from];
    a.dihed1[to] = a.dihed1[from];
    a.dihed2[to] = a.dihed2[from];
    a.varsweep[to] = a.varsweep[from];
    a.sweep1[to] = a.sweep1[from];
    a.sweep2[to] = a.sweep2[from];
    a.semilen_SEG[to] = a.semilen_SEG[from];
    a.varinc[to] = a.varinc[from];
    a.inc2[to] = a.inc2[from];
    a.afl[to].t_rat[0] = a.afl[from].t_rat[0];
    a.afl[to].t_rat[1] = a.afl[from].t_rat[1];
    // The count comes from the source part, so target elements past it keep what they had.
    for (int e = 0; e < acf_elements(a, from); ++e) {
        a.incidence[to][e] = a.incidence[from][e];
        a.ail1[to][e] = a.ail1[from][e];
        a.ail2[to][e] = a.ail2[from][e];
        a.splr[to][e] = a.splr[from][e];
        a.yawb[to][e] = a.yawb[from][e];
        a.elev[to][e] = a.elev[from][e];
        a.rudd[to][e] = a.rudd[from][e];
        a.flap[to][e] = a.flap[from][e];
        a.slat[to][e] = a.slat[from][e];
        a.sbrk[to][e] = a.sbrk[from][e];
        a.inc_ail1[to][e] = a.inc_ail1[from][e];
        a.inc_ail2[to][e] = a.inc_ail2[from][e];
        a.inc_elev[to][e] = a.inc_elev[from][e];
        a.inc_rudd[to][e] = a.inc_rudd[from][e];
        a.inc_vect[to][e] = a.inc_vect[from][e];
        a.inc_trim[to][e] = a.inc_trim[from][e];
    }
}

// ---------------------------------------------------------------- derived data

namespace {

// The legs 67-72 that are there.
int legs_present(int p, int *legs)
{
    // The caller's array needs room for all legs, six of them; they come out in ascending order.
    int n = 0;
    for (int leg = PART_GEAR0; leg < ACF_PARTS; ++leg)
        if (have_this_part(p, leg, 6)) legs[n++] = leg;
    return n;
}

// Sets stiffness and damping, then moves the resting height and pitch one step towards balance. It
// reads the height and pitch left by the previous call, so one call alone does not give the final
// attitude.
void gear_balance(int p)
{
    pln_struct &a = pln[p];
    int legs[6];
    const int n = legs_present(p, legs);

    // g is the deflection the springs are sized for, held between 0.1 and 1 so the division below
    // stays finite.
    const float g = fltlim(interp(1.0f, 0.1f, 100000.0f, 1.0f, a.m_max, 1), 0.1f, 1.0f);
    float r_mean = 0.0f;
    for (int part = 0; part < ACF_PARTS; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        // Three springs pressed in by g carry the full weight: with m_max = 3000 and g = 0.5 each
        // gets 3000 / 0.5 / 3 = 2000, and 2000 x 0.5 = 1000 is a third of 3000. Damping is a tenth
        // of the stiffness.
        a.gearcon[part] = a.m_max / g / 3.0f;
        a.geardmp[part] = a.gearcon[part] * 0.1f;
    }
    for (int i = 0; i < n; ++i) r_mean += a.gear_radius[legs[i]];
    if (n > 0) r_mean /= static_cast<float>(n);

    float z_min = 9.9e9f, z_max = -9.9e9f, y_min = 9.9e9f, y_max = -9.9e9f;
    for (int i = 0; i < n; ++i) {
        const int leg = legs[i];
        // The leg is put in its fully deployed state before its position is asked for.
        a.gear_latN[leg] = a.gear_latE[leg];
        a.gear_lonN[leg] = a.gear_lonE[leg];
        a.gear_axiN[leg] = a.gear_axiE[leg];
        a.gear_deploy[leg] = 1.0f;
        const float z = ret_gear_znodef(p, leg), y = a.Yarm[leg];
        z_min = fltmin2(z_min, z), z_max = fltmax2(z_max, z);
        y_min = fltmin2(y_min, y), y_max = fltmax2(y_max, y);
    }
    if (n == 0) return;  // nothing stands on the ground to balance

    // Legs spread further in height than in length mean standing on end. With a height spread of 6
    // and a length spread of 2 the pitch is fixed at 90 degrees, and the stepwise balance below is
    // skipped. A single leg has both spreads at zero and goes on to the normal case.
    if (y_max - y_min > z_max - z_min) {  // a tail-sitter rests on its tail
        a.h_eqlbm = z_max - a.cgZ;
        a.the_eqlbm = 90.0f;
        return;
    }

    // z_mean is the average distance of the legs from the centre of gravity, fore or aft alike;
    // dividing by n is possible because the case of no legs has already returned.
    float r_max = 0.0f, z_mean = 0.0f;
    for (int i = 0; i < n; ++i) {
        r_max = fltmax2(r_max, a.gear_radius[legs[i]]);
        z_mean += std::fabs(ret_gear_znodef(p, legs[i]) - a.cgZ);
    }
    z_mean /= static_cast<float>(n);

    // Present parts other than legs keep a fifth of the spring, so contact through them is softer
    // than through the gear.
    for (int part = 0; part < PART_GEAR0; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        a.gearcon[part] *= 0.2f;
        a.geardmp[part] *= 0.2f;
    }
    int skids = 0;
    for (int i = 0; i < n; ++i) {
        const int leg = legs[i];
        const float dz = ret_gear_znodef(p, leg) - a.cgZ;
        // The softening factors multiply. An off-centre wheel of radius 0.5, with a mean of 0.8
        // and a largest of 1.0, gets 0.25 here and 0.5 from the radius ratio below, so 0.125 of
        // the stiffness but 0.25 of the damping.
        if (a.gear_type[leg] != 1 && std::fabs(a.Xarm[leg]) > 0.1f && a.gear_radius[leg] < 0.99f * r_mean)
            a.gearcon[leg] *= 0.25f, a.geardmp[leg] *= 0.25f;
        // A centreline wheel further aft than the average distance is treated as a lightly loaded
        // tail wheel.
        if (a.gear_type[leg] != 1 && std::fabs(a.Xarm[leg]) < 0.1f && dz > z_mean)
            a.gearcon[leg] *= 0.25f, a.geardmp[leg] *= 0.25f;
        if (a.gear_type[leg] == 1) {
            a.gearcon[leg] *= 0.5f, a.geardmp[leg] *= 0.5f;
            ++skids;
        }
        if (a.gear_type[leg] != 1 && r_max > 0.0f) a.gearcon[leg] *= fltlim(a.gear_radius[leg] / r_max, 0.0f, 1.0f);
    }
    // More than three legs with exactly one skid among them switches the tail-dragger test off.
    const int q = n > 3 && skids == 1;

    // Dimensions are turned by the current resting pitch, so height and lever arm are those of the
    // tilted aircraft.
    const float th = a.the_eqlbm * acf_degtorad, cth = std::cos(th), sth = std::sin(th);
    float force = 0.0f, moment = 0.0f, a_min = 999.0f, a_max = -999.0f;
    for (int i = 0; i < n; ++i) {
        const int leg = legs[i];
        const float dy = ret_gear_ynodef(p, leg) - a.cgY, dz = ret_gear_znodef(p, leg) - a.cgZ;
        const float h = a.h_eqlbm + dy * cth - dz * sth - a.gear_radius[leg];
        // h is the gap under the wheel, and a negative gap is compression. At zero pitch with
        // h_eqlbm = 4, dy = -3.5 and radius 1, h is -0.5 and the leg is pressed in by 0.5; a leg
        // clear of the ground gets 0 and adds no force.
        a.gearstatdef[leg] = fltlim(-h, 0.0f, 9.9e9f);
        const float arm = dz * cth + dy * sth;
        force += a.gearstatdef[leg] * a.gearcon[leg];
        moment += a.gearstatdef[leg] * a.gearcon[leg] * arm;
        if (!q) a_min = fltmin2(a_min, arm), a_max = fltmax2(a_max, arm);
    }
    // The longer arm decides. Main wheels at -1 and a tail wheel at 5 make a tail-dragger, while a
    // nose wheel at -5 and main wheels at 1 do not.
    a.is_taildragger = !q && std::fabs(a_max) > std::fabs(a_min);

    // An aircraft of no weight has nothing to balance: the step stays finite.
    const float m = a.m_max > 0.0f ? a.m_max : 1.0f;
    // Too much spring force raises the aircraft and too little lowers it, at most 0.05 per call.
    // Force at twice the weight gives (2 - 1) x 0.05 = 0.05 up; no contact at all gives 0.05 down.
    a.h_eqlbm += fltlim((force - m) / m * 0.05f, -0.05f, 0.05f);
    // A positive moment means the aft legs push too hard; lowering the pitch lifts them.
    a.the_eqlbm -= fltlim(moment / m * 0.05f, -0.05f, 0.05f);
    a.the_eqlbm = fltlim(a.the_eqlbm, -30.0f, 30.0f);
    // Reaching the limit counts as a failed search, so the pitch starts again from level. This
    // also brings back a record that still holds the 90 degrees of a tail-sitter.
    if (std::fabs(a.the_eqlbm) > 29.9f) a.the_eqlbm = 0.0f;
    // Written as a negated range test because a NaN fails both comparisons and is therefore reset
    // too; a plain "outside the range" test would let it through.
    if (!(a.h_eqlbm >= -100.0f && a.h_eqlbm <= 100.0f)) a.h_eqlbm = 0.0f;
    if (!(a.the_eqlbm >= -100.0f && a.the_eqlbm <= 100.0f)) a.the_eqlbm = 0.0f;

    // Cleared only now, after force and moment have used the deflections. update_plane_specs later
    // adds them to the height of the gear bodies, which for four skids then stay unshifted.
    int all_skids = 1;
    for (int leg = 67; leg <= 70; ++leg) all_skids = all_skids && a.gear_type[leg] == 1;
    if (all_skids)
        for (int leg = 67; leg <= 70; ++leg) a.gearstatdef[leg] = 0.0f;
}

// Bodies 61 and 62 become the skids of an aircraft standing on four skid legs.
void skid_bodies(int p)
{
    pln_struct &a = pln[p];
    a.is_skid_gear = 0;
    for (int leg = 67; leg <= 70; ++leg)
        if (a.gear_type[leg] != 1) return;
    a.is_skid_gear = 1;
    a.part_eq[61] = a.part_eq[62] = 1;
    for (int part = 63; part <= 66; ++part) a.part_eq[part] = 0;
    // L, the distance between legs 67 and 69, scales the tube. With L = 5 it runs from z = -3 to z
    // = 6, and its front end curves up by 0.048 x 5 = 0.24.
    const float L = ret_gear_znodef(p, 69) - ret_gear_znodef(p, 67);
    const float z[8] = {-0.6f, -0.58f, -0.55f, -0.52f, -0.48f, 0.5f, 1.18f, 1.2f};
    const float yc[8] = {0.048f, 0.03f, 0.013f, 0.005f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int body = 61; body <= 62; ++body) {
        const float R = a.gear_radius[body == 61 ? 67 : 68];
        for (int s = 0; s < 8; ++s) {
            // A zero radius at the first and last section closes the ends of the tube.
            const float radius = (s == 0 || s == 7) ? 0.0f : R;
            for (int j = 0; j < 10; ++j) {
                a.body_Z[body][s][j] = z[s] * L;
                a.body_X[body][s][j] = radius * std::sin(two_pi * j / 9.0f);
                a.body_Y[body][s][j] = yc[s] * L + radius * std::cos(two_pi * j / 9.0f);
            }
        }
    }
}

// Resting height of an aircraft without gear: its lowest body point.
void no_gear_height(int p)
{
    pln_struct &a = pln[p];
    // Each point's depth below the origin is taken at the resting pitch. Level, with the lowest
    // point at Y = -3 and cgY = 1, the centre of gravity rests at 3 + 1 = 4.
    const float th = a.the_eqlbm * acf_degtorad, cth = std::cos(th), sth = std::sin(th);
    float h = 0.0f;
    for (int part = 0; part < ACF_PARTS; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        for (int s = 0; s < 20; ++s)
            for (int j = 0; j < 18; ++j) h = fltmax2(h, sth * a.body_Z[part][s][j] - cth * a.body_Y[part][s][j]);
    }
    a.h_eqlbm = h + cth * a.cgY - sth * a.cgZ;
}

// Blade sweep settles where each element meets the design tip speed; the incidence follows
// the flow at the design speed.
void propeller_blades(int p)
{
    pln_struct &a = pln[p];
    for (int k = 0; k < ACF_ENGINES; ++k) {
        if (!have_this_part(p, k, 6)) continue;
        // Types 0 and 6 have no pitch range, and at the end of this loop their incidence is left
        // as the full flow angle.
        if (a.prop_type[k] == 0 || a.prop_type[k] == 6) a.min_pitch[k] = a.max_pitch[k] = 0.0f;
        const float omega = a.des_rpm_prp[k] * con.rpmtorsc;
        const float v_des = a.des_kts_prp[k] * con.ktstomsc, v_acf = a.des_kts_acf[k] * con.ktstomsc;
        // Ten elements are forced here, replacing the count and incidence given to acf_engine.
        a.els[k] = 10;
        a.element_len[k] = a.semilen_SEG[k] / 10.0f;
        for (int e = 0; e < 10; ++e) {
            const float x = get_el_base_loc(p, k, e + 0.5f, 'X') * con.fttomtrs;
            const float z = get_el_base_loc(p, k, e + 0.5f, 'Z') * con.fttomtrs;
            const float sw = a.bladesweep[k][e] * acf_degtorad;
            const float r = std::cos(sw) * x + std::sin(sw) * z;
            const float v = omega * r;
            const float speed = std::sqrt(v * v + v_acf * v_acf);
            // Sweep grows where the element is faster than the design speed and shrinks where it
            // is slower, by 5 x mnw.prd degrees per call, so it closes in over many calls. The
            // speed above was taken with the sweep from before this step.
            if (speed > v_des) a.bladesweep[k][e] += 5.0f * mnw.prd;
            if (speed < v_des) a.bladesweep[k][e] -= 5.0f * mnw.prd;
            a.bladesweep[k][e] = fltlim(a.bladesweep[k][e], 0.0f, 90.0f);
            // A blade element that does not move sees the flow head on.
            a.incidence[k][e] = v > 0.0f ? std::atan(v_acf / v) * con.radtodeg : 90.0f;
        }
        if (a.prop_type[k] != 0 && a.prop_type[k] != 6) {
            // For the other types the twist is stored relative to the tip: flow angles of 60 at
            // the root and 20 at the tip become 40 and 0.
            const float tip = a.incidence[k][9];
            for (int e = 0; e < 10; ++e) a.incidence[k][e] -= tip;
        }
    }
}

}  // namespace

// Recomputes what follows from the entered values. The order matters: part flags are settled
// first, gear and blades next, and mirrored parts and attached bodies last, since they copy
// results of the earlier steps.
void update_plane_specs(int p)
{
    if (p < 0 || p >= 10) return;
    pln_struct &a = pln[p];

    // Parts 8 to 27 and the legs are switched on or off by their size or type alone. Pylons 28 to
    // 43 and bodies 53 to 60 can only be switched off here, when their thrust point does not
    // exist: part 30 and part 38 both need at least three. Parts 44 to 52 and 61 to 66 keep their
    // flags.
    for (int i = 0; i < ACF_PARTS; ++i) {
        if (i < 8) a.part_eq[i] = i < a.num_engines && (en_is_prop(p, i) || a.engn_type[i] == 7);
        else if (i < 28) a.part_eq[i] = a.semilen_SEG[i] > 0.05f;
        else if (i < 44) a.part_eq[i] = a.part_eq[i] && (i - (i < 36 ? 28 : 36)) < a.num_thrustpoints &&
                                        a.semilen_SEG[i] > 0.05f;
        else if (i >= 53 && i <= 60) a.part_eq[i] = a.part_eq[i] && (i - 53) < a.num_thrustpoints;
        else if (i >= PART_GEAR0) a.part_eq[i] = a.gear_type[i] != 0;
    }

    ACF_autoset(p);

    // While the counter is at most 1 the remembered names are wiped, so named foils count as
    // changed and are loaded.
    if (mnw.cntr <= 1) std::memset(loaded_foil[p], 0, sizeof loaded_foil[p]);
    for (int i = 0; i < ACF_FOIL_PARTS; ++i) {
        if (!have_this_part(p, i, 6)) continue;
        // Only names are compared, so a foil file whose contents change under the same name is not
        // read again here. The second slots, Rafl1 and Tafl1, are left to acf_load_foils.
        if (std::strcmp(a.Rafl0[i], loaded_foil[p][i][0]) != 0 || std::strcmp(a.Tafl0[i], loaded_foil[p][i][1]) != 0) {
            load_foil_for_part(a.Rafl0[i], p, i, 0, 0);
            load_foil_for_part(a.Tafl0[i], p, i, 1, 0);
            C_to_C(a.Rafl0[i], loaded_foil[p][i][0]);
            C_to_C(a.Tafl0[i], loaded_foil[p][i][1]);
        }
    }

    if (a.has_gear) gear_balance(p);
    if (a.has_gear) skid_bodies(p);
    else no_gear_height(p);

    propeller_blades(p);

    // Keeps minimum green, maximum green and redline in ascending order, with the redline not
    // below idle. Minimum green 2000 and idle 700 with the others at 0 give 2001 for both maximum
    // green and redline.
    if (a.RSC_maxgreen_ENGN < a.RSC_mingreen_ENGN) a.RSC_maxgreen_ENGN = a.RSC_mingreen_ENGN + 1.0f;
    if (a.RSC_redline_ENGN < a.RSC_maxgreen_ENGN) a.RSC_redline_ENGN = a.RSC_maxgreen_ENGN;
    if (a.RSC_redline_ENGN < a.RSC_idlespeed_ENGN) a.RSC_redline_ENGN = a.RSC_idlespeed_ENGN + 1.0f;

    // The odd parts 9 to 17 are the masters: an edit made only to an even partner is overwritten
    // here.
    for (int right = 9; right <= 17; right += 2) copy_foil(p, right, right - 1, 1);
    for (int k = 1; k < ACF_ENGINES; ++k) {
        // Pylons 28 and 36 belong to engine 0 and serve as the pattern for the rest, mirrored for
        // engines on the opposite side.
        const int m = sign_of(a.Xarm[k]) != sign_of(a.Xarm[0]);
        copy_foil(p, 28, 28 + k, m);
        copy_foil(p, 36, 36 + k, m);
    }
    for (int body = 62; body <= 66; ++body) copy_body(p, 61, body);

    for (int set = 28; set <= 36; set += 8) {
        // This runs after the copies, which put the master's own position into each pylon. With
        // engine 0 at X = 10 and its pylon at 9, dx is -1, so an engine at -10 gets its pylon at
        // -10 + 1 = -9.
        const float dx = a.Xarm[set] - a.Xarm[0], dy = a.Yarm[set] - a.Yarm[0], dz = a.Zarm[set] - a.Zarm[0];
        for (int k = 1; k < ACF_ENGINES; ++k) {
            const int pylon = set + k;
            if (!have_this_part(p, pylon, 6)) continue;
            a.Xarm[pylon] = a.Xarm[k] + (sign_of(a.Xarm[k]) == sign_of(a.Xarm[0]) ? dx : -dx);
            a.Yarm[pylon] = a.Yarm[k] + dy;
            a.Zarm[pylon] = a.Zarm[k] + dz;
        }
    }
    for (int k = 0; k < ACF_ENGINES; ++k) {
        a.Xarm[53 + k] = a.Xarm[k];
        a.Yarm[53 + k] = a.Yarm[k];
        a.Zarm[53 + k] = a.Zarm[k];
    }
    for (int leg = PART_GEAR0; leg < ACF_PARTS; ++leg) {
        a.gear_latN[leg] = a.gear_latE[leg];
        a.gear_lonN[leg] = a.gear_lonE[leg];
        a.gear_deploy[leg] = 1.0f;
        // Legs 67 to 72 own bodies 61 to 66. The body is raised by the leg's static compression,
        // so gear_balance has to have run before.
        const int body = leg - 6;
        a.Xarm[body] = ret_gear_xnodef(p, leg);
        a.Yarm[body] = ret_gear_ynodef(p, leg) + a.gearstatdef[leg];
        a.Zarm[body] = ret_gear_znodef(p, leg);
    }
}

// ---------------------------------------------------------------- part by part

namespace {

// Elliptical sections at their stations into body index `body`, S x R points; body_r reaches
// the farthest coordinate.
void shape_from_stations(pln_struct &a, int body, const acf_station *st, int S, int R)
{
    // The reach starts at zero and takes absolute values, so a section centred at y = 1 with half
    // height 2 counts as 3 for its top and 1 for its bottom.
    float reach = 0.0f;
    for (int s = 0; s < S; ++s)
        for (int j = 0; j < R; ++j) {
            const float ang = section_angle(j, R);
            a.body_X[body][s][j] = st[s].half_width * std::sin(ang);
            a.body_Y[body][s][j] = st[s].centre_y + st[s].half_height * std::cos(ang);
            a.body_Z[body][s][j] = st[s].z;
            reach = fltmax4(reach, std::fabs(a.body_X[body][s][j]), std::fabs(a.body_Y[body][s][j]),
                            std::fabs(a.body_Z[body][s][j]));
        }
    a.body_r[body] = reach;
}

}  // namespace

void acf_body(int p, int part, float x, float y, float z, const acf_station *st, int count)
{
    if (p < 0 || p >= 10 || part < PART_FUSELAGE || part >= PART_GEAR0 || !st) return;
    pln_struct &a = pln[p];
    const int S = f_body_s_DIM(p, part, 0), R = f_body_r_DIM(part, 0);
    // A station count that does not match the part's sections is refused before anything is
    // written, so the old shape and flag stay.
    if (count != S) return;
    a.part_eq[part] = 1;
    a.Xarm[part] = x, a.Yarm[part] = y, a.Zarm[part] = z;
    shape_from_stations(a, part, st, S, R);
}

// No count is passed, so st has to point at 12 stations. setup_base_wpn resets the shape of the
// slot and so belongs before this call.
void acf_weapon_shape(int p, int slot, const acf_station *st)
{
    if (p < 0 || p >= 10 || slot < 0 || slot > WPN_EDIT_SLOT || !st) return;
    shape_from_stations(pln[p], slot, st, 12, 18);
}

void acf_wing(int p, int part, const acf_wing_spec &w)
{
    if (p < 0 || p >= 10 || part < PART_WING0 || part >= ACF_FOIL_PARTS) return;
    pln_struct &a = pln[p];
    a.part_eq[part] = 1;
    a.Xarm[part] = w.x, a.Yarm[part] = w.y, a.Zarm[part] = w.z;
    a.Croot[part] = w.croot, a.Ctip[part] = w.ctip;
    a.semilen_SEG[part] = w.semilen;
    // The count is limited before it is used as a loop bound, which keeps the element index inside
    // its array.
    a.els[part] = intlim(w.els, 1, ACF_ELEMENTS);
    a.dihed1[part] = a.dihed2[part] = w.dihedral;
    a.sweep1[part] = a.sweep2[part] = w.sweep;
    const int els = a.els[part];
    // Incidence runs in equal steps from root to tip: 5 elements from 2 to -2 give 2, 1, 0, -1,
    // -2. A single element takes the root value, since els - 1 would divide by zero.
    for (int e = 0; e < els; ++e)
        a.incidence[part][e] =
            els > 1 ? w.inc_root + (w.inc_tip - w.inc_root) * static_cast<float>(e) / static_cast<float>(els - 1)
                    : w.inc_root;
    set_foils(a, part, w.root_foil, w.tip_foil);
    a.afl[part].t_rat[0] = w.t_root;
    a.afl[part].t_rat[1] = w.t_tip;
}

void acf_wing_pair(int p, int right_part, const acf_wing_spec &w)
{
    // Right parts are the odd ones up to 17, and each has its left partner one number below. An
    // even number is refused, since it would put the mirrored copy on the wrong part.
    if (right_part < PART_WING0 || right_part > 17 || right_part % 2 == 0) return;
    acf_wing(p, right_part, w);
    acf_wing_spec left = w;
    left.x = -w.x;
    acf_wing(p, right_part - 1, left);
}

// Marks elements from (inclusive) to to (exclusive) on a part and its mirrored partner: part 9
// with 2 and 5 sets elements 2, 3 and 4 on parts 9 and 8. Flags are only added, so a smaller range
// given later does not remove earlier ones.
void acf_surface(int p, int part, int kind, int from, int to)
{
    if (p < 0 || p >= 10 || part < 0 || part >= ACF_FOIL_PARTS) return;
    pln_struct &a = pln[p];
    int(*flags)[ACF_ELEMENTS] = surface_flags(a, kind);
    if (!flags) return;
    const int twin = part >= PART_WING0 && part < PART_VSTAB0 ? (part % 2 ? part - 1 : part + 1) : part;
    for (int e = intlim(from, 0, ACF_ELEMENTS); e < intlim(to, 0, ACF_ELEMENTS); ++e) flags[part][e] = flags[twin][e] = 1;
}

void acf_gear(int p, int leg, const acf_gear_spec &g)
{
    if (p < 0 || p >= 10 || leg < PART_GEAR0 || leg >= ACF_PARTS) return;
    pln_struct &a = pln[p];
    a.part_eq[leg] = 1;
    a.Xarm[leg] = g.x, a.Yarm[leg] = g.y, a.Zarm[leg] = g.z;
    // A type below 1 becomes 1, the type the balance treats as a skid, so a leg built here cannot
    // count as absent.
    a.gear_type[leg] = intlim(g.type, 1, ACF_GEAR_TYPES);
    a.gear_leglen[leg] = g.leg;
    a.gear_radius[leg] = g.radius;
    a.gear_swidth[leg] = 0.45f * g.radius;
    a.gear_deploy[leg] = 1.0f;
    a.gear_latE[leg] = a.gear_latR[leg] = a.gear_latN[leg] = g.lat;
    a.gear_lonE[leg] = a.gear_lonN[leg] = g.lon;
    a.gear_lonR[leg] = g.retract_time > 0.0f ? 90.0f : g.lon;  // folds forward into its bay
    a.gear_steers[leg] = static_cast<signed char>(g.steers != 0);
    a.gear_cyctim[leg] = g.retract_time;
    // One retracting leg is enough to set this, and a fixed leg added later does not clear it.
    if (g.retract_time > 0.0f) a.gear_retract = 1;
}

void acf_engine(int p, int k, const acf_engine_spec &e)
{
    if (p < 0 || p >= 10 || k < 0 || k >= ACF_ENGINES) return;
    pln_struct &a = pln[p];
    // The counts only grow and cover the lower numbers too: building k = 3 first gives four
    // engines, with 0 to 2 still at their defaults.
    a.num_engines = intmax2(a.num_engines, k + 1);
    a.num_thrustpoints = intmax2(a.num_thrustpoints, k + 1);
    a.engn_type[k] = e.type;
    a.Xarm[k] = e.x, a.Yarm[k] = e.y, a.Zarm[k] = e.z;
    a.vertcant_init[k] = a.vertcant_now[k] = e.vertcant;
    a.sidecant[k] = e.sidecant;
    // Without a radius there is no propeller; the zero length is stored and the blade data is left
    // as it was.
    if (e.radius <= 0.0f) {
        a.semilen_SEG[k] = 0.0f;
        return;
    }
    a.semilen_SEG[k] = e.radius;
    a.els[k] = intlim(e.els, 1, ACF_ELEMENTS);
    a.Croot[k] = e.croot, a.Ctip[k] = e.ctip;
    a.num_blades[k] = static_cast<float>(e.blades);
    a.prop_dir[k] = e.dir < 0.0f ? -1.0f : 1.0f;
    const int els = a.els[k];
    for (int i = 0; i < els; ++i)
        a.incidence[k][i] =
            els > 1 ? e.inc_root + (e.inc_tip - e.inc_root) * static_cast<float>(i) / static_cast<float>(els - 1)
                    : e.inc_root;
    set_foils(a, k, e.foil, e.foil);
    a.afl[k].t_rat[0] = e.t_root;
    a.afl[k].t_rat[1] = e.t_tip;
}

// ---------------------------------------------------------------- finishing

void acf_load_foils(int p)
{
    if (p < 0 || p >= 10) return;
    pln_struct &a = pln[p];
    // Loads all four tables of each present part without looking at the names remembered by
    // update_plane_specs.
    for (int part = 0; part < ACF_FOIL_PARTS; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        load_foil_for_part(a.Rafl0[part], p, part, 0, 0);
        load_foil_for_part(a.Rafl1[part], p, part, 0, 1);
        load_foil_for_part(a.Tafl0[part], p, part, 1, 0);
        load_foil_for_part(a.Tafl1[part], p, part, 1, 1);
    }
}

int acf_save(int p, const char *path)
{
    if (p < 0 || p >= 10 || !path) return 0;
    pln_struct &a = pln[p];
    C_to_C(path, a.path);
    // The name is what follows the last slash or colon: "Aircraft/Test/plane.acf" gives
    // "plane.acf", and a path without either is used whole. Path and name go into the record first
    // because the writer takes its target from there.
    const char *name = path;
    for (const char *c = path; *c; ++c)
        if (*c == ':' || *c == '/') name = c + 1;
    C_to_C(name, a.name);
    return IO_acf(1, p, 0);
}
