// Contact of one point of the user plane with the ground or a ship's deck: a spring and
// damper along the world's vertical, friction from the point's sliding over the surface, the
// force and its moments into the gear totals, and dust from scraping wing tips and bodies.
#include <cmath>

#include "CONTACT.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "SCENERY.H"
#include "HL_CLOCK.H"

namespace {

// Per-point memories, indexed by part: they live for the whole run.
float tire_rot_ang[ACF_PARTS];  // a failed tyre's angle, degrees 0..360
// How far the tyre's contact patch stands off the spot it grips, across and along the wheel
// (metres): the friction's spring, which holds a point at rest however long the step.
float patch_offset[ACF_PARTS][2];

// The patch's spring: a point carrying its share of the weight swings on it at this angular
// frequency (rad/s), damped to this ratio; slow and damped enough for a step of a tenth of a
// second, so the grip is the same at any frame rate.
const float patch_omega = 10.0f, patch_damping = 0.7f;
// A rolling tyre lets go of its sideways offset over this much rolling (metres): at speed its
// side force follows its slip angle.
const float patch_relaxation = 1.0f;
// A brake holds its wheel with its linings' static friction while the tyre rolls slower than
// the first speed (m/s; a held point swings on the patch's spring by a few centimetres a
// second); a turning disc slips under them with their kinetic friction, this share of it
// (typical linings), from the second speed on.
const float brake_turning_share = 0.8f, brake_still_below = 0.1f, brake_turning_from = 0.5f;

// Friction left by the runway's condition: by condition code, above and at or below freezing.
float surface_factor(float point_x, float point_z)
{
    if (atm.rway_patchy) {
        // Rings 2 m wide around the local origin: some are dry.
        const double r = 0.5 * std::sqrt(static_cast<double>(point_x) * point_x + static_cast<double>(point_z) * point_z);
        const long long n = static_cast<long long>(r);
        if (randrat[static_cast<int>(n % 10000)] < 0.35f) return 1.0f;
    }
    const bool warm = con.sl_T_cel > 0.0f;
    switch (atm.rway_fric_code) {
    case 0: return warm ? 1.0f : 0.8f;
    case 1: return warm ? 0.75f : 0.4f;
    case 2: return warm ? 0.5f : 0.2f;
    default: return 1.0f;
    }
}

void report_point(int part, float h, float point_y, float deflection, float fx, float fy, float fz)
{
    char head[600];
    C_to_C("GROUND-CONTACT ON ", head);
    app_C(head, partname(part));
    app_C(head, ":");
    rpt_heading(head, 67);
    rpt_text("   elev of terrain under this part of aircraft="), rpt_num(h, 7, 2), rpt_text(" m.\n");
    rpt_text("   vertical location of  this part of aircraft="), rpt_num(point_y, 7, 2), rpt_text(" m.\n");
    rpt_text("   deflection                                 ="), rpt_num(deflection, 7, 2), rpt_text(" m.\n");
    rpt_text("   axilforce="), rpt_num(fz, 10, 2), rpt_text(" N pos aft.\n");
    rpt_text("   sideforce="), rpt_num(fx, 10, 2), rpt_text(" N pos right.\n");
    rpt_text("   nrmlforce="), rpt_num(fy, 10, 2), rpt_text(" N pos up.\n");
    rpt_text("\n");
    report_gear_totals();
}

// 1. Ten times the weight at maximum mass caps the normal force.
float load_cap(const pln_struct &a) { return con.g * a.m_max * 10.0f; }

// A failed tyre's angle at the end of this sub-step, turned on by the tyre speed of the one
// before (a tyre without a radius does not turn), and its bump at that angle.
float flat_tyre_angle(int part, float tyre_speed, float radius)
{
    if (!(radius > 0.0f)) return tire_rot_ang[part];
    const float ang = fltwrap(tire_rot_ang[part] + (tyre_speed / radius) * con.radtodeg * clk.prd, 0.0f, 360.0f);
    return std::isfinite(ang) ? ang : 0.0f;
}
float flat_tyre_bump(float deg)
{
    const float r = deg * con.degtorad;
    return 0.45f + 0.2f * (std::sin(r) + std::cos(r) + std::sin(2.0f * r) + std::cos(2.0f * r));
}

// A point pressed against the surface: its place and its velocity over the surface in the
// world, the surface's height under it, its depth below it, the normal force, and whether it
// touches.
struct pressed {
    float ptx, pty, ptz, rvx, rvy, rvz, h, d, F;
    bool touches;
};
pressed press(int p, int part, float x, float vx, float px, float pvx, float y, float vy, float py, float pvy,
              float z, float vz, float pz, float pvz, float spring, float damper)
{
    flt_struct &f = flt[p];
    pressed s;

    const float cap = load_cap(pln[p]);

    // 3. The point's place and velocity in the world, rotation included.
    pvx += py * f.Prad - pz * f.Rrad;
    pvy += -px * f.Prad - pz * f.Qrad;
    pvz += py * f.Qrad + px * f.Rrad;
    float ox, oy, oz, wvx, wvy, wvz;
    acf_to_wrl(px, py, pz, &ox, &oy, &oz, p);
    acf_to_wrl(pvx, pvy, pvz, &wvx, &wvy, &wvz, p);
    s.ptx = x + ox, s.pty = y + oy, s.ptz = z + oz;
    wvx += vx, wvy += vy, wvz += vz;

    // 4. The surface under the point and its own velocity (a moving deck).
    float svx = 0.0f, svy = 0.0f, svz = 0.0f;
    s.h = terrain_height_at(s.ptx, s.ptz, &svx, &svy, &svz, &f.i, &f.j, 1, "handlecontactpoint");
    s.rvx = wvx - svx, s.rvy = wvy - svy, s.rvz = wvz - svz;
    s.d = s.h - s.pty;

    // 5. Spring and damper along the world's vertical, never pulling, never beyond the cap.
    s.F = fltlim(spring * s.d + damper * (-s.rvy), 0.0f, fltmax2(cap, 0.0f));
    if (!std::isfinite(s.F)) s.F = 0.0f;

    // 6. The catapult holds the nose gear to the deck; anything else above the surface is free.
    const bool held = (set.catapult_hooked || set.catapult_firing) && part >= PART_GEAR0 && pz < 0.0f;
    s.touches = held || !(s.d < 0.0f);
    return s;
}

}  // namespace

void contact_points_reset()
{
    for (int k = 0; k < ACF_PARTS; ++k) tire_rot_ang[k] = patch_offset[k][0] = patch_offset[k][1] = 0.0f;
}

float contact_patch_offset(int part, int along)
{
    return part >= 0 && part < ACF_PARTS ? patch_offset[part][along ? 1 : 0] : 0.0f;
}
float contact_tire_angle(int part) { return part >= 0 && part < ACF_PARTS ? tire_rot_ang[part] : 0.0f; }

float contact_point_load(int p, int part, float x, float vx, float px, float y, float vy, float py, float z, float vz,
                         float pz, float spring, float damper, float flat, float radius, float tyre_speed)
{
    if (part < 0 || part >= ACF_PARTS || p < 0 || p >= PLANE_SLOTS) return 0.0f;
    if (flat > 0.0f) py += flat * radius * (0.8f - 0.4f * flat_tyre_bump(flat_tyre_angle(part, tyre_speed, radius)));
    const pressed pt = press(p, part, x, vx, px, 0.0f, y, vy, py, 0.0f, z, vz, pz, 0.0f, spring, damper);
    return pt.touches ? pt.F : 0.0f;
}

int handlecontactpoint(int p, int part, float x, float vx, float px, float pvx, float y, float vy, float py,
                       float pvy, float *deflection, float z, float vz, float pz, float pvz, float spring,
                       float damper, float mu_side, float mu_roll, float *steer, float flat, float radius,
                       float *tyre_speed, float mu_brake, float brake_force, float mu_held)
{
    if (part < 0 || part >= ACF_PARTS || p < 0 || p >= PLANE_SLOTS) return 0;
    flt_struct &f = flt[p];
    const pln_struct &a = pln[p];
    const float dt = clk.prd;
    const float cap = load_cap(a);

    // 2. A failed tyre bumps with every turn of the wheel.
    if (flat > 0.0f) {
        tire_rot_ang[part] = flat_tyre_angle(part, *tyre_speed, radius);
        const float w = flat_tyre_bump(tire_rot_ang[part]);
        mu_roll += w * flat;
        py += flat * radius * (0.8f - 0.4f * w);
    }

    // 1, 3-6. The point against the surface, and its deflection; a point above the surface lets
    // go of the spot its tyre gripped.
    const pressed pt = press(p, part, x, vx, px, pvx, y, vy, py, pvy, z, vz, pz, pvz, spring, damper);
    const float ptx = pt.ptx, pty = pt.pty, ptz = pt.ptz, rvx = pt.rvx, rvy = pt.rvy, rvz = pt.rvz;
    const float h = pt.h, d = pt.d, F = pt.F;
    float dbx, dby, dbz;
    wrl_to_acf(0.0f, fltlim(d, 0.0f, 999.9f), 0.0f, &dbx, &dby, &dbz, p);
    *deflection = dby;
    if (!pt.touches) {
        patch_offset[part][0] = patch_offset[part][1] = 0.0f;
        return 0;
    }

    // 7. A castering wheel's angle comes from the motion.
    const bool castering = *steer > 90.0f;
    if (castering) *steer = 0.0f;

    // 8. Sliding over the surface in body axes, and the skid angle.
    float vbx, vby, vbz;
    wrl_to_acf(rvx, rvy, rvz, &vbx, &vby, &vbz, p);
    *tyre_speed = -vbz;
    float s = std::atan2(-vbx, -vbz) * con.radtodeg;

    // 9. The castering wheel turns with the motion, fully above 1 m/s; a steered one adds its angle.
    if (castering) {
        *steer = -s * fltlim(std::sqrt(vbx * vbx + vbz * vbz), 0.0f, 1.0f);
        s = 0.0f;
    } else {
        s += *steer;
    }

    // 10. The runway's condition.
    const float q = surface_factor(ptx, ptz);
    mu_held = fltmax2(mu_held, mu_brake) * q;
    mu_side *= q;
    mu_roll *= q;
    mu_brake *= q;

    // 11-13. What the surface can take sideways and along: the side grip less under heavy load;
    // a brake's torque gives a force of its own at the tyre, whatever the load, less once the
    // wheel turns, until the tyre's grip can take no more (a tyre held still grips with its
    // static friction, one rolling or sliding with the braking grip); a steered wheel's side
    // force is its own.
    const float k = cap > 0.0f ? fltlim(1.0f - 0.9f * F / cap, 0.1f, 1.0f) : 0.55f;
    float Cs = F * mu_side * k;
    float Cr = F * mu_roll;
    if (brake_force > 0.0f) {
        const float turning =
            fltlim((std::fabs(*tyre_speed) - brake_still_below) / (brake_turning_from - brake_still_below), 0.0f, 1.0f);
        const float torque = brake_force * (1.0f - (1.0f - brake_turning_share) * turning);
        const float grip = mu_held + (mu_brake - mu_held) * turning;
        Cr += fltmin2(torque, F * fltmax2(grip - mu_roll, 0.0f));
    }
    if (std::fabs(*steer) > 0.01f && a.nosewheel_k > 0.01f) Cs = fltmin2(Cs, a.nosewheel_k * std::fabs(s) * k);

    // 14. The friction: the contact patch's spring and damper against its slide across and
    // along the wheel, each no more than the surface takes (beyond, the patch slides with the
    // point). The sideways offset lets go as the tyre rolls on. A point at rest is held, not
    // crept, whatever the length of the step.
    const float u = std::sqrt(vbx * vbx + vbz * vbz);
    const float sr = s * con.degtorad;
    const float slide[2] = {u * std::sin(sr), u * std::cos(sr)};
    const float capacity[2] = {Cs, Cr};
    const float share = con.g > 0.0f ? F / con.g : 0.0f;  // the mass the point carries
    const float K = share * patch_omega * patch_omega, C = 2.0f * patch_damping * share * patch_omega;
    float friction[2];
    for (int n = 0; n < 2; ++n) {
        float &o = patch_offset[part][n];
        const float before = o;
        o += slide[n] * dt;
        // Across: let go with the rolling; a castering wheel turns with the motion instead.
        if (n == 0) o = castering ? 0.0f : o / (1.0f + std::fabs(slide[1]) * dt / patch_relaxation);
        const float rate = dt > 0.0f ? (o - before) / dt : 0.0f;
        float force = K * o + C * rate;
        if (!std::isfinite(force)) force = 0.0f, o = 0.0f;
        if (std::fabs(force) > capacity[n]) {
            force = capacity[n] * sign(force);
            o = K > 0.0f ? force / K : 0.0f;
        }
        friction[n] = force;
    }

    // The force in body axes.
    float tx, ty, tz;
    acf_to_wrl(friction[0], 0.0f, friction[1], &tx, &ty, &tz, p);
    ty += F;
    float fx, fy, fz;
    wrl_to_acf(tx, ty, tz, &fx, &fy, &fz, p);

    // 15. Into the totals, at the point pushed up to the surface.
    const float py_s = py + d;
    add_fside_gear(p, fx, py_s, pz);
    add_fnrml_gear(p, fy, px, pz);
    add_faxil_gear(p, fz, px, py_s);

    // 16. Scraping wing tips and bodies raise dust.
    const bool scrapes = (part >= PART_WING0 && part <= 27) || (part >= PART_FUSELAGE && part < PART_SMALL_BODY0);
    if (clk.puff20 && scrapes && fm_services.add_puff) {
        const float v = std::sqrt(rvx * rvx + rvz * rvz);
        const float S = 0.1f * a.size_z * fltlim(v / 50.0f, 0.0f, 1.0f);
        fm_services.add_puff(ptx, pty + S / 2.0f, ptz, 0.0f, 0.0f, 0.0f, pty - S / 2.0f, S, 1.0f, 3.0f, 0, 1.0f, 0);
    }

    // 17-18. The normal force of the part, and its report lines.
    f.nrml_force[part] = F;
    if (prg.cycout) report_point(part, h, pty, a.gear_def[part], fx, fy, fz);
    return 1;
}
