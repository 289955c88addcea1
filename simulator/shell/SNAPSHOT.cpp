// One plane's visible state packed into the 200-byte snapshot and applied again: the
// network, the replay ring and movie files carry it.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "SHELL.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"

// Pack and unpack work on records handed to them and never touch this ring or its indices, so the
// code that fills or plays it must keep those consistent.
snap_struct replay_ring[REPLAY_RING_SIZE];
int replay_ring_index, replay_ring_play, replay_ring_first, replay_ring_last;

// Degrees added to env.lat_sou and env.lon_wes to reach the origin of the local x, y, z frame, one
// entry per planet_index().
const float region_origin_lat_os[2] = {1.0f, 2.5f};
const float region_origin_lon_os[2] = {1.5f, 3.0f};

namespace {

// Any planet other than 1 maps to 0, which keeps the index inside the two-entry origin tables.
int planet_index() { return prg.planet == 1 ? 1 : 0; }

// Truncation toward zero into lo..hi; NaN counts as lo, so no digit group ever spills.
int trunc_lim(double v, int lo, int hi)
{
    // Only NaN differs from itself. It has to be caught first, because it would fail both limit
    // tests below and reach the integer cast, which is undefined for it.
    if (!(v == v)) return lo;
    if (v <= lo) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);
}
int round_lim(double v, int lo, int hi)
{
    if (!(v == v)) return lo;
    return intlim(intround(v), lo, hi);
}
// A control -1..1 as 0..99.
int q99(float x) { return trunc_lim(50.0 + 50.0 * x, 0, 99); }
// A whole angle in 0..359.
int angle360(float deg) { return intwrap(trunc_lim(deg, -1000000, 1000000), 0, 359); }
int ratio99(float part, float whole)
{
    // Guards the division for a plane with no such capacity. A part of 50 in a whole of 200 gives
    // 24.75, stored as 24; unpacking returns 24 * 200 / 99, about 48.5.
    if (!(whole != 0.0f)) return 0;
    return trunc_lim(99.0 * part / whole, 0, 99);
}

// t is not clamped: 0 gives a, 1 gives b, and a value outside that range extrapolates, so callers
// limit results that must stay in range.
float mix(float a, float b, float t) { return a + t * (b - a); }
float mix_int(int a, int b, float t) { return static_cast<float>(a) + t * static_cast<float>(b - a); }
// Interpolated along the shorter way round, then brought into lo..lo+360.
float mix_angle(float a, float b, float t, float lo)
{
    // From 350 to 10 the raw difference of -340 wraps to 20, so t = 0.25 gives 355 rather than
    // 265; with lo = -180 that comes back as -5.
    const float d = fltwrap(b - a, -180.0f, 180.0f);
    return fltwrap(a + t * d, lo, lo + 360.0f);
}

// The digit group of v above `unit`, `width` values wide, clamped to 0..top (width - 1 unless
// the field holds less): a foreign record never gives a value its field cannot hold.
int group(int v, int unit, int width, int top = -1)
{
    // A negative packed value has no valid digits and reads as 0. Otherwise 12345678 with unit
    // 10000 and width 100 gives 1234, then 34.
    if (v < 0) return 0;
    const int g = (v / unit) % width;
    return top >= 0 && g > top ? top : g;
}

// Anything a packer could have written: finite and within the local frame's reach.
bool float_ok(float v) { return std::isfinite(v) && std::fabs(v) <= 1.0e9f; }
// Tests the floats and the origin code only. The packed integers need no test here, since the
// decoding limits each digit group itself.
bool record_ok(const snap_struct &s)
{
    if (!float_ok(s.net_time)) return false;
    for (float v : s.pln_loc)
        if (!float_ok(v)) return false;
    for (float v : s.boat_xz)
        if (!float_ok(v)) return false;
    for (float v : s.thro_omega)
        if (!float_ok(v)) return false;
    int lat, lon;
    // Arbitrary digits can decode to a latitude up to 99 or a longitude up to 999, hence the range
    // test on the result.
    snapshot_origin_decode(s.latlonrefcode, &lat, &lon);
    return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

}  // namespace

// Digits are sign, two of latitude, sign, three of longitude, where sign 2 means zero or positive
// and 1 negative. Latitude 47, longitude -122 becomes 2471122.
int snapshot_origin_code(int lat_sou, int lon_wes)
{
    const int lat = intlim(lat_sou < 0 ? -lat_sou : lat_sou, 0, 90);
    const int lon = intlim(lon_wes < 0 ? -lon_wes : lon_wes, 0, 180);
    return (1 + (lat_sou >= 0)) * 1000000 + lat * 10000 + (1 + (lon_wes >= 0)) * 1000 + lon;
}

void snapshot_origin_decode(int c, int *lat, int *lon)
{
    // Any leading digit other than 2 reads as negative. For 2471122 the lead is 2 and the next two
    // digits give 47; the remainder 1122 then gives sign 1 and 122, so -122.
    const int lat_sign = c / 1000000 == 2 ? 1 : -1;
    *lat = lat_sign * ((c % 1000000) / 10000);
    const int r = c % 10000;
    const int lon_sign = r / 1000 == 2 ? 1 : -1;
    *lon = lon_sign * (r % 1000);
}

// Moves a point from the frame of the reference origin to that of the current one, in place, by
// way of latitude, longitude and elevation. The reference is updated too, so a repeated call with
// the same variables changes nothing.
void xyz_to_local_origin(float *x, float *y, float *z, float *lat_ref, float *lon_ref)
{
    const float dlat = fltwrap(static_cast<float>(env.lat_sou) - *lat_ref, -90.0f, 90.0f);
    // Wrapping keeps the two origins on the same side of the date line: current 179 and reference
    // -180 differ by 359, which becomes -1, and the reference is then used as 180.
    const float dlon = fltwrap(static_cast<float>(env.lon_wes) - *lon_ref, -180.0f, 180.0f);
    // Origins are whole degrees, so a tenth is enough to tell them apart. Equal origins skip the
    // double conversion and its rounding.
    if (std::fabs(dlat) <= 0.1f && std::fabs(dlon) <= 0.1f) return;
    const int pl = planet_index();
    // Both conversions must use the same radius, or the point would shift in height and position
    // on the way back.
    const double R = local_frame_radius();
    float lat, lon, el;
    // The point against the reference origin, then against the current one.
    latlonel_with_xyz_at(R, env.lat_sou - dlat + region_origin_lat_os[pl], env.lon_wes - dlon + region_origin_lon_os[pl],
                         &lat, &lon, &el, *x, *y, *z);
    xyz_with_latlonel_at(R, env.lat_sou + region_origin_lat_os[pl], env.lon_wes + region_origin_lon_os[pl], x, y, z,
                         lat, lon, el);
    *lat_ref = static_cast<float>(env.lat_sou);
    *lon_ref = static_cast<float>(env.lon_wes);
}

// Several values share one integer as groups of decimal digits. Each is limited to its width
// before it is multiplied, so none can carry into its neighbour; snapshot_unpack must use the same
// units, widths and offsets. Boats, radios, origin and clock come from shared state rather than
// from plane p.
void snapshot_pack(snap_struct *rec, int p)
{
    if (!rec || p < 0 || p >= PLANE_SLOTS) return;
    const flt_struct &f = flt[p];
    const pln_struct &a = pln[p];
    snap_struct &s = *rec;

    s.net_time = clk.net_time;
    s.latlonrefcode = snapshot_origin_code(env.lat_sou, env.lon_wes);

    // Each flag adds its own power of two, so bits 0 and 18 alone give 1 + 262144 = 262145. Bit 24
    // is the highest used, which leaves the sign bit clear.
    int sit = 0;
    auto flag = [&sit](int bit, bool on) {
        if (on) sit += 1 << bit;
    };
    flag(0, f.onground_any != 0);
    flag(1, f.smoking != 0);
    for (int e = 0; e < 8; ++e) flag(2 + e, f.ENGN_burning_fuel[e] != 0);
    for (int e = 0; e < 8; ++e) flag(10 + e, f.ENGN_burner_on[e] != 0);
    flag(18, f.nav_lite != 0);
    flag(19, f.bea_lite != 0);
    flag(20, f.lan_lite != 0);
    flag(21, f.str_lite != 0);
    flag(22, f.tax_lite != 0);
    flag(23, f.is_dumping_water != 0);
    // Only on or off survives: any positive request is unpacked as a full 1.0.
    flag(24, f.sbrk_rqst > 0.0f);
    s.int_sit = sit;

    // Neutral is stored as 50 and returns exactly 0, while full positive is capped at 99 and
    // returns 0.98. Pitch 0, roll 1 and heading -1 pack as 509900.
    s.con_defs1 = 10000 * q99(f.FC_ptch) + 100 * q99(f.FC_roll) + q99(f.FC_hdng);
    s.con_defs2 = 1000000 * trunc_lim(99.0 * f.flap_rat, 0, 99) + 10000 * trunc_lim(99.0 * f.slat_rat, 0, 99) +
                  100 * q99(f.swdi_rat) + q99(f.elev_trim);
    // The offset of 50 makes small negative angles storable: vect_add covers -50 to 949 and
    // nw_steer -50 to 49, in whole units.
    s.con_defs3 = 100 * trunc_lim(f.vect_add + 50.0, 0, 999) + trunc_lim(f.nw_steer + 50.0, 0, 99);
    // Three angles of at most 359 give 359359359, which fits an int. Only entries 0 and 1 are
    // sent; unpacking copies entry 0 to the rest.
    s.con_defs4 = 1000000 * angle360(a.sidecant[0]) + 1000 * angle360(f.cyclic_elev_disc_tilt[0]) +
                  angle360(f.cyclic_ailn_disc_tilt[0]);
    s.con_defs5 = 1000000 * angle360(a.sidecant[1]) + 1000 * angle360(f.cyclic_elev_disc_tilt[1]) +
                  angle360(f.cyclic_ailn_disc_tilt[1]);

    // The six-digit limit on the upper value keeps the sum at or below 999999999, inside a 32-bit
    // int.
    s.radio[0] = 1000 * intlim(nav.Nfreq[0], 0, 999999) + intlim(nav.Nfreq[2], 0, 999);
    s.radio[1] = 1000 * intlim(nav.Nfreq[1], 0, 999999) + intlim(nav.Nfreq[3], 0, 999);

    s.indications[0] = 1000 * trunc_lim(f.V_ind_kts, 0, 999) + trunc_lim(f.nw_speed, 0, 999);
    // Maps -55..55 and -15..15 onto 0..999. Truncation makes zero 499, which unpacks as about
    // -0.055 for the turn rate and -0.015 for the slip.
    s.indications[1] = 1000 * trunc_lim((f.turnrate_roll + 55.0) * 9.08182, 0, 999) +
                       trunc_lim((f.slip + 15.0) * 33.3, 0, 999);

    // The order is fixed by snapshot_unpack, which reads 0-2 as position, 3-5 as velocity and 6,
    // 7, 8 as the, psi and phi.
    const float loc[9] = {f.x, f.y, f.z, f.vx, f.vy, f.vz, f.the, f.psi, f.phi};
    for (int k = 0; k < 9; ++k) s.pln_loc[k] = loc[k];
    s.boat_xz[0] = env.boat_x[0];
    s.boat_xz[1] = env.boat_z[0];
    s.boat_xz[2] = env.boat_x[1];
    s.boat_xz[3] = env.boat_z[1];
    // Headings are kept in tenths of a degree: 12.3 and 270.0 become 123 and 2700, packed as
    // 1232700.
    s.boat_psi = 10000 * intwrap(trunc_lim(10.0 * env.boat_psi[0], -1000000, 1000000), 0, 3599) +
                 intwrap(trunc_lim(10.0 * env.boat_psi[1], -1000000, 1000000), 0, 3599);

    for (int e = 0; e < 8; ++e) {
        // The speed must stay below 1000, the step of the throttle group above it, and a NaN here
        // would spoil both values, so it is stored as 0.
        const float omega = f.POINT_tacrad[e] == f.POINT_tacrad[e] ? fltlim(f.POINT_tacrad[e], 0.0f, 999.9f) : 0.0f;
        s.thro_omega[e] = 1000.0f * static_cast<float>(round_lim(100.0 * f.ENGN_thro_ref[e], -999, 999)) + omega;
        // The offset of 5000 keeps the lower four digits non-negative: a DVinc of -12 is stored as
        // 4988, under the failure mode.
        s.fail_dv[e] = 10000 * intlim(f.fail_stat[FAIL_ENGINE_FIRST + e], FAIL_MODE_RANDOM, FAIL_MODE_FAILED) +
                       trunc_lim(f.DVinc[e] + 5000.0, 0, 9999);
    }
    for (int k = 0; k < 6; ++k) {
        const int part = 67 + k;
        // A locked tire, deploy 1.0 and deflection 0.125 give 1100000125. The largest sum is
        // 1999000999, still inside a 32-bit int; a lock digit of 2 could overflow it.
        s.gear_sit[k] = 1000000000 * intlim(f.tire_locked[part], 0, 1) +
                        1000000 * round_lim(100.0 * a.gear_deploy[part], 0, 999) +
                        round_lim(1000.0 * a.gear_def[part], 0, 999);
    }
    // Loads travel as shares of this plane's own capacities, and only the first three tanks are
    // carried.
    s.weights = 1000000 * ratio99(f.m_jettison, a.m_jettison) +
                10000 * ratio99(f.m_fuel[0], a.m_fuel_tot * a.tank_rat[0]) +
                100 * ratio99(f.m_fuel[1], a.m_fuel_tot * a.tank_rat[1]) +
                ratio99(f.m_fuel[2], a.m_fuel_tot * a.tank_rat[2]);
    s.vis_ice = 1000 * trunc_lim(999.0 * f.pitot_ice, 0, 999) + trunc_lim(999.0 * f.window_ice, 0, 999);
}

// Applies a blend of a and b at t to plane p. Flags, radios, failure modes, loads and ice come
// from a alone. Returns 0 on a bad slot, t or record before any shared state is written, and 1
// once everything is applied. The records are passed by value because a's position is rewritten
// below.
int snapshot_unpack(snap_struct a, snap_struct b, float t, int from_net, int p)
{
    if (p < 0 || p >= PLANE_SLOTS || !std::isfinite(t) || !record_ok(a) || !record_ok(b)) return 0;
    flt_struct &f = flt[p];
    pln_struct &acf = pln[p];

    // 1. a's position against this copy's origin.
    int ref_lat, ref_lon;
    snapshot_origin_decode(a.latlonrefcode, &ref_lat, &ref_lon);
    float lat_ref = static_cast<float>(ref_lat), lon_ref = static_cast<float>(ref_lon);
    // The conversion can turn finite input into something unusable, so the position is tested
    // again before anything is written.
    xyz_to_local_origin(&a.pln_loc[0], &a.pln_loc[1], &a.pln_loc[2], &lat_ref, &lon_ref);
    for (int k = 0; k < 3; ++k)
        if (!float_ok(a.pln_loc[k])) return 0;

    // 2. Flags, from a, highest bit first.
    {
        int v = a.int_sit;
        int bits[25];
        // Going down from the highest bit, each weight that fits is subtracted: 262145 yields bit
        // 18, then bit 0. A negative value yields no flags.
        for (int bit = 24; bit >= 0; --bit) {
            const int w = 1 << bit;
            bits[bit] = v >= w;
            if (bits[bit]) v -= w;
        }
        f.onground_any = bits[0];
        f.smoking = bits[1];
        for (int e = 0; e < 8; ++e) f.ENGN_burning_fuel[e] = bits[2 + e];
        for (int e = 0; e < 8; ++e) f.ENGN_burner_on[e] = bits[10 + e];
        f.nav_lite = bits[18];
        f.bea_lite = bits[19];
        f.lan_lite = bits[20];
        f.str_lite = bits[21];
        f.tax_lite = bits[22];
        f.is_dumping_water = bits[23];
        place_lever(p, lever::sbrk_rqst, bits[24] ? 1.0f : 0.0f);
    }

    // 3. Attitude.
    const float v_the = mix_angle(a.pln_loc[6], b.pln_loc[6], t, -180.0f);
    // Heading is returned in 0..360, the other two angles in -180..180.
    const float v_psi = mix_angle(a.pln_loc[7], b.pln_loc[7], t, 0.0f);
    const float v_phi = mix_angle(a.pln_loc[8], b.pln_loc[8], t, -180.0f);

    // 4. Position, velocity and time.
    const int strict = from_net ? plane_from_network_strict(p) : 0;
    // Three ways to move the plane: playback places it at the blend, a strict network plane is
    // placed at a, and any other network plane is steered towards the snapshot through its rates
    // and velocity.
    if (!from_net) {
        f.the = v_the;
        f.psi = v_psi;
        f.phi = v_phi;
        clk.net_time = mix(a.net_time, b.net_time, t);
        f.x = mix(a.pln_loc[0], b.pln_loc[0], t);
        f.y = mix(a.pln_loc[1], b.pln_loc[1], t);
        f.z = mix(a.pln_loc[2], b.pln_loc[2], t);
        f.vx = mix(a.pln_loc[3], b.pln_loc[3], t);
        f.vy = mix(a.pln_loc[4], b.pln_loc[4], t);
        f.vz = mix(a.pln_loc[5], b.pln_loc[5], t);
        // The double-precision position is set along with the float one, so the two agree after
        // playback places the plane.
        f.double_x = f.x;
        f.double_y = f.y;
        f.double_z = f.z;
    } else if (strict) {
        clk.net_time = a.net_time;
        f.the = v_the;
        f.psi = v_psi;
        f.phi = v_phi;
        f.x = a.pln_loc[0];
        f.y = a.pln_loc[1];
        f.z = a.pln_loc[2];
        f.vx = a.pln_loc[3];
        f.vy = a.pln_loc[4];
        f.vz = a.pln_loc[5];
    } else {
        // The clock closes one percent of the gap per call, so a single late or early record
        // barely moves it: from 90 towards 100 it goes to 90.1.
        clk.net_time += 0.01f * (a.net_time - clk.net_time);
        // Attitude is not written here; the rates get half of the remaining angle, taken the short
        // way. A heading of 350 with a target of 10 gives R = 10, not -170.
        f.Q = 0.5f * fltwrap(v_the - f.the, -180.0f, 180.0f);
        f.R = 0.5f * fltwrap(v_psi - f.psi, -180.0f, 180.0f);
        f.P = 0.5f * fltwrap(v_phi - f.phi, -180.0f, 180.0f);
        // A plane whose own state went bad follows from the snapshot itself.
        if (!float_ok(f.x) || !float_ok(f.y) || !float_ok(f.z)) {
            f.x = a.pln_loc[0];
            f.y = a.pln_loc[1];
            f.z = a.pln_loc[2];
        }
        // Half of the position gap is added to the sender's velocity: a plane 20 behind in x gets
        // 10 more. The test above must come first, or a bad position would spread into the
        // velocity.
        f.vx = a.pln_loc[3] + 0.5f * (a.pln_loc[0] - f.x);
        f.vy = a.pln_loc[4] + 0.5f * (a.pln_loc[1] - f.y);
        f.vz = a.pln_loc[5] + 0.5f * (a.pln_loc[2] - f.z);
        // Beyond 1000 the plane is moved outright; up to that distance only the velocity corrects
        // it.
        if (pythag(a.pln_loc[0] - f.x, a.pln_loc[1] - f.y, a.pln_loc[2] - f.z) > 1000.0f) {
            f.x = a.pln_loc[0];
            f.y = a.pln_loc[1];
            f.z = a.pln_loc[2];
        }
    }

    // 5. Controls.
    auto part = [t](int va, int vb, int unit, int width, int top = -1) {
        // Groups are separated before blending. Halfway between the packed values 5000 and 5100 is
        // 5050, whose lower group would read 50 although it is 0 in both records.
        return mix_int(group(va, unit, width, top), group(vb, unit, width, top), t);
    };
    f.FC_ptch = (part(a.con_defs1, b.con_defs1, 10000, 100) - 50.0f) / 50.0f;
    f.FC_roll = (part(a.con_defs1, b.con_defs1, 100, 100) - 50.0f) / 50.0f;
    f.FC_hdng = (part(a.con_defs1, b.con_defs1, 1, 100) - 50.0f) / 50.0f;
    f.flap_rat = part(a.con_defs2, b.con_defs2, 1000000, 100) / 99.0f;
    f.slat_rat = part(a.con_defs2, b.con_defs2, 10000, 100) / 99.0f;
    f.swdi_rat = (part(a.con_defs2, b.con_defs2, 100, 100) - 50.0f) / 50.0f;
    place_lever(p, lever::elev_trim, (part(a.con_defs2, b.con_defs2, 1, 100) - 50.0f) / 50.0f);
    // The groups themselves stay in 0..99, but t outside 0..1 can carry the blend past either end.
    f.flap_rat = fltlim(f.flap_rat, 0.0f, 1.0f);
    f.slat_rat = fltlim(f.slat_rat, 0.0f, 1.0f);
    f.vect_add = part(a.con_defs3, b.con_defs3, 100, 1000) - 50.0f;
    f.nw_steer = part(a.con_defs3, b.con_defs3, 1, 100) - 50.0f;
    const int *defs_a[2] = {&a.con_defs4, &a.con_defs5};
    const int *defs_b[2] = {&b.con_defs4, &b.con_defs5};
    for (int k = 0; k < 2; ++k) {
        auto ang = [&](int unit) {
            // Three digits can hold up to 999, so an angle above 359 in a foreign record is capped
            // before blending.
            return mix_angle(static_cast<float>(group(*defs_a[k], unit, 1000, 359)),
                             static_cast<float>(group(*defs_b[k], unit, 1000, 359)), t, -180.0f);
        };
        acf.sidecant[k] = ang(1000000);
        f.cyclic_elev_disc_tilt[k] = ang(1000);
        f.cyclic_ailn_disc_tilt[k] = ang(1);
    }
    // The record carries only two sets of these angles, so the remaining entries follow entry 0.
    for (int k = 2; k < 8; ++k) {
        acf.sidecant[k] = acf.sidecant[0];
        f.cyclic_elev_disc_tilt[k] = f.cyclic_elev_disc_tilt[0];
        f.cyclic_ailn_disc_tilt[k] = f.cyclic_ailn_disc_tilt[0];
    }

    // 6. Radios: plane 0 only, from a.
    if (p == 0) {
        nav.Nfreq[0] = a.radio[0] < 0 ? 0 : a.radio[0] / 1000;
        nav.Nfreq[2] = group(a.radio[0], 1, 1000);
        nav.Nfreq[1] = a.radio[1] < 0 ? 0 : a.radio[1] / 1000;
        nav.Nfreq[3] = group(a.radio[1], 1, 1000);
    }

    // 7. Indications.
    f.V_ind_kts = part(a.indications[0], b.indications[0], 1000, 1000);
    f.nw_speed = part(a.indications[0], b.indications[0], 1, 1000);
    // One stored rate feeds both fields; 0.11011 is 110 / 999, the inverse of the packing scale.
    f.turnrate_roll = f.turnrate_noroll = part(a.indications[1], b.indications[1], 1000, 1000) * 0.11011f - 55.0f;
    f.slip = part(a.indications[1], b.indications[1], 1, 1000) * 0.03003f - 15.0f;

    // 8. Wheels turn with the nose wheel.
    for (int leg = 67; leg <= 72; ++leg)
        if (have_this_part(p, leg, 0)) f.tire_speed_term[leg] = f.nw_speed;

    // 9. Boats.
    float boat[4];
    for (int k = 0; k < 4; ++k) boat[k] = mix(a.boat_xz[k], b.boat_xz[k], t);
    env.boat_psi[0] = 0.1f * part(a.boat_psi, b.boat_psi, 10000, 3600, 3599);
    env.boat_psi[1] = 0.1f * part(a.boat_psi, b.boat_psi, 1, 10000, 3599);
    for (int k = 0; k < 2; ++k) {
        if (!from_net) {
            env.boat_x[k] = boat[2 * k];
            env.boat_z[k] = boat[2 * k + 1];
            env.boat_vxi[k] = env.boat_vzi[k] = 0.0f;
        } else {
            // From the network the boats are not placed but given a tenth of the gap as velocity:
            // 50 away gives 5. In playback they are placed directly and their velocities cleared.
            env.boat_vxi[k] = 0.1f * (boat[2 * k] - env.boat_x[k]);
            env.boat_vzi[k] = 0.1f * (boat[2 * k + 1] - env.boat_z[k]);
            if (!float_ok(env.boat_vxi[k]) || !float_ok(env.boat_vzi[k])) env.boat_vxi[k] = env.boat_vzi[k] = 0.0f;
        }
    }

    // 10. Engines.
    for (int e = 0; e < 8; ++e) {
        const float va = a.thro_omega[e], vb = b.thro_omega[e];
        // Rounding down, not towards zero, is what recovers negative throttle. Throttle -0.2 at
        // speed 250 is stored as -19750; floor gives -20, and -19750 + 20000 gives back 250.
        const float Ta = std::floor(va / 1000.0f), Tb = std::floor(vb / 1000.0f);
        const float wa = fltlim(va - 1000.0f * Ta, 0.0f, 999.9f), wb = fltlim(vb - 1000.0f * Tb, 0.0f, 999.9f);
        place_throttle(p, e, mix(fltlim(Ta, -999.0f, 999.0f), fltlim(Tb, -999.0f, 999.0f), t) / 100.0f);
        f.ENGN_tacrad[e] = f.POINT_tacrad[e] = mix(wa, wb, t);
        // With the failures window open, its settings would otherwise be overwritten each time a
        // snapshot is applied.
        if (wnd.top_win != SIM_WIN_FAILURES) {
            const int Fa = a.fail_dv[e] < 0 ? 0 : a.fail_dv[e] / 10000;
            const int dva = group(a.fail_dv[e], 1, 10000) - 5000;
            const int dvb = group(b.fail_dv[e], 1, 10000) - 5000;
            // With use_ip[9] set the local failure modes are kept, while DVinc below still follows
            // the snapshot.
            if (!net.use_ip[9]) f.fail_stat[FAIL_ENGINE_FIRST + e] = intlim(Fa, FAIL_MODE_RANDOM, FAIL_MODE_FAILED);
            f.DVinc[e] = mix_int(dva, dvb, t);
        }
    }

    // 11. Landing gear.
    for (int k = 0; k < 6; ++k) {
        const int leg = 67 + k;
        // Negative values are zeroed first, because the lock digit is taken by plain division
        // rather than through group().
        const int va = a.gear_sit[k] < 0 ? 0 : a.gear_sit[k], vb = b.gear_sit[k] < 0 ? 0 : b.gear_sit[k];
        f.tire_locked[leg] = intlim(va / 1000000000, 0, 1);
        acf.gear_deploy[leg] = part(va, vb, 1000000, 1000) / 100.0f;
        acf.gear_def[leg] = part(va, vb, 1, 1000) / 1000.0f;
    }

    // 12. Weapons still hanging go back on their pylons.
    for (int w = 0; w < 24; ++w)
        if (have_this_wepn(p, w) && wpn_on_pylon(p, w)) wpn_to_pylon(p, w);

    // 13. Payload and fuel, from a, unless the weapons window is open.
    if (wnd.top_win != SIM_WIN_WEAPONS) {
        // The stored share is multiplied by this copy's own capacity, so the weight matches the
        // sender's only if both hold the same aircraft data.
        f.m_jettison = group(a.weights, 1000000, 100) * acf.m_jettison / 99.0f;
        const int units[3] = {10000, 100, 1};
        for (int k = 0; k < 3; ++k)
            f.m_fuel[k] = group(a.weights, units[k], 100) * acf.m_fuel_tot * acf.tank_rat[k] / 99.0f;
    }

    // 14. Ice, from a.
    f.pitot_ice = group(a.vis_ice, 1000, 1000) / 999.0f;
    f.window_ice = group(a.vis_ice, 1, 1000) / 999.0f;
    return 1;
}
