// The user plane's six receivers: NAV1, NAV2, ADF1, ADF2, GPS and DME tuned against the
// navaids on their frequencies, the course deflections and flags, the glide-slope aural
// warning, the relative bearings and the DME distance, speed and time.
#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "SYSTEMS.H"
#include "HL_CLOCK.H"

namespace {

enum { NAV1 = 0, NAV2 = 1, ADF1 = 2, ADF2 = 3, GPS = 4, DME = 5, RECEIVERS = 6 };

// Per receiver, the best flat distances (degrees) found this frame and the aligned-localizer flag.
struct receiver_best {
    float vhf, gs, dme, ndb;
    bool front_course;
};

struct kept_state {
    float dme_prev[RECEIVERS] = {};  // last smoothed DME distance, nm
    bool gs_warning_armed = false;
    float gs_warning_time = 0.0f;    // running time before which the warning does not repeat
    int gps_type = -1, gps_index = -1;  // the destination the GPS course was last set for
    int gps_lat_sou = -1, gps_lon_wes = -1;
};
kept_state kept;


float wrap180(float a) { return fltwrap(a, -180.0f, 180.0f); }

// Bearing (degrees, 0 north, clockwise) from the user plane to a local point.
float bearing_to(float x, float z)
{
    const float b = std::atan2(x - flt[0].x, -(z - flt[0].z)) * con.radtodeg;
    return fltwrap(b, 0.0f, 360.0f);
}

float flat_metres(float x, float z) { return std::sqrt(sqr(x - flt[0].x) + sqr(z - flt[0].z)); }

// The flat distance test of a category: a candidate up to 0.1 degree farther than the best
// so far still passes and becomes the best.
bool nearer(float d, float *best)
{
    if (d < *best + 0.1f) {
        *best = d;
        return true;
    }
    return false;
}

void copy_id(int r, const vec_nav_struct &v)
{
    std::memcpy(nav.nav_id[r], v.id, sizeof v.id);
    nav.nav_id[r][sizeof v.id - 1] = 0;
}

struct candidate {
    const vec_nav_struct *v;
    float d;        // flat distance, degrees
    float x, y, z;  // local position
};

void reset_receiver(int r, receiver_best &b)
{
    nav.type[r] = 0;
    nav.ntf[r] = 0;
    nav.has_dme[r] = 0;
    nav.dme_offset[r] = 0.0f;
    // Radio horizon: 66.7 nm for VHF aids and 53.3 for NDBs on the ground, 200 and 160 at
    // 30,000 ft above it; far wider on Mars.
    const float above = flt[0].y_agl / (30000.0f * con.fttomtrs);
    const float mars = prg.planet == 1 ? 10.0f : 1.0f;
    b.vhf = b.gs = b.dme = (1.1111f + 2.2222f * above) * mars;
    b.ndb = (0.8889f + 1.7778f * above) * mars;
    b.front_course = false;
}

void vhf_candidate(int r, receiver_best &b, const candidate &c)
{
    const vec_nav_struct &v = *c.v;
    const bool loc = (v.type == 4 || v.type == 5) && !kind_failed(flt[0], FAIL_LOCALIZER);
    if (v.type == 3 || loc) {
        const float course = v.psi_true + z_north_os(v.lat, v.lon);
        // A localizer is heard only from its front sector.
        if (loc && std::fabs(wrap180(bearing_to(c.x, c.z) - course)) > 90.0f) return;
        if (!nearer(c.d, &b.vhf)) return;
        if (v.type == 3) {
            nav.type[r] = 3;
            nav.course_true[r] = course + nav.OBS_mag[r];
        } else {
            const float e = std::fabs(wrap180(flt[0].psi - course));
            // Of two localizers on one frequency the one the plane heads along wins, even
            // when the other is up to a degree nearer.
            if (e > 90.0f && b.front_course) return;
            if (e <= 90.0f)
                b.front_course = true;
            else
                b.vhf += 1.0f;
            if (nav.type[r] != 4) nav.type[r] = 5;
            nav.course_true[r] = course;
        }
        nav.X_nav[r] = c.x, nav.Y_nav[r] = c.y, nav.Z_nav[r] = c.z;
        copy_id(r, v);
    } else if (v.type == 6 && !kind_failed(flt[0], FAIL_LOCALIZER) && !kind_failed(flt[0], FAIL_GLIDE_SLOPE)) {
        // slope in hundredths of a degree times 1000, plus the heading
        const int n = intround(v.psi_true);
        const float slope = static_cast<float>(n / 1000) * 0.01f;
        const float heading = static_cast<float>(n - 1000 * (n / 1000));
        if (std::fabs(wrap180(bearing_to(c.x, c.z) - heading)) > 90.0f) return;
        if (!nearer(c.d, &b.gs)) return;
        nav.type[r] = 4;
        nav.X_gs[r] = c.x, nav.Y_gs[r] = c.y, nav.Z_gs[r] = c.z;
        nav.H_gs[r] = v.h;
        nav.slope[r] = slope;
    } else if (v.type == 12 && !kind_failed(flt[0], FAIL_DME)) {
        if (!nearer(c.d, &b.dme)) return;
        if (nav.type[r] == 0) nav.type[r] = 12;
        nav.has_dme[r] = 1;
        nav.X_dme[r] = c.x, nav.Y_dme[r] = c.y, nav.Z_dme[r] = c.z;
        nav.dme_offset[r] = v.psi_true;
        copy_id(r, v);
    }
}

void adf_candidate(int r, receiver_best &b, const candidate &c)
{
    if (!nearer(c.d, &b.ndb)) return;
    nav.type[r] = 2;
    nav.ntf[r] = 1;
    copy_id(r, *c.v);
    nav.X_nav[r] = c.x, nav.Y_nav[r] = c.y, nav.Z_nav[r] = c.z;
}

// Every navaid on the receiver's frequency within 5 degrees of latitude and longitude, in
// the hash's order.
template <class F> void for_candidates(int r, F &&take)
{
    const auto range = nav_hash.equal_range(nav.Nfreq[r]);
    const int n = static_cast<int>(vec_nav.size());
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second < 0 || it->second >= n) continue;
        const vec_nav_struct &v = vec_nav[it->second];
        const float dlat = v.lat - flt[0].lat;
        const float dlon = std::remainder(v.lon - flt[0].lon, 360.0f);
        if (!(std::fabs(dlat) <= 5.0f && std::fabs(dlon) <= 5.0f)) continue;
        candidate c{&v, std::sqrt(dlat * dlat + dlon * dlon), 0.0f, 0.0f, 0.0f};
        xyz_with_latlonel(&c.x, &c.y, &c.z, v.lat, v.lon, v.h);
        take(c);
    }
}

// Where the GPS destination lies (0, 0 for an index outside its list).
void gps_destination(int *type, int *index, float *lat, float *lon)
{
    *type = nav.gps_type;
    // The shown plan entry is read within the plan's 100 entries, whatever wrote the index.
    *index = *type == 13 ? (nav.fms_disp_index < 0 ? 0 : (nav.fms_disp_index > 99 ? 99 : nav.fms_disp_index))
                         : nav.gps_use_index;
    *lat = *lon = 0.0f;
    const int i = *index;
    switch (*type) {
        case 2:
        case 3:
            if (i >= 0 && i < static_cast<int>(vec_nav.size())) *lat = vec_nav[i].lat, *lon = vec_nav[i].lon;
            break;
        case 11:
            if (i >= 0 && i < static_cast<int>(vec_fix.size())) *lat = vec_fix[i].lat, *lon = vec_fix[i].lon;
            break;
        case 1:
            if (i >= 0 && i < static_cast<int>(vec_apt.size()) && !vec_apt[i].rwy.empty())
                *lat = vec_apt[i].rwy[0].lat, *lon = vec_apt[i].rwy[0].lon;
            break;
        case 13:
            if (i >= 0 && i < static_cast<int>(sizeof nav.fms_lat / sizeof nav.fms_lat[0]))
                *lat = nav.fms_lat[i], *lon = nav.fms_lon[i];
            break;
        default:
            break;
    }
}

void gps_receiver()
{
    int type, index;
    float lat, lon;
    gps_destination(&type, &index, &lat, &lon);
    xyz_with_latlonel(&nav.X_nav[GPS], &nav.Y_nav[GPS], &nav.Z_nav[GPS], lat, lon, flt[0].h);
    const double d2r = 3.14159265358979323846 / 180.0;
    const double la1 = flt[0].lat * d2r, la2 = lat * d2r, dlo = (lon - flt[0].lon) * d2r;
    // Rounding can carry the cosine of a zero distance past 1.
    const double cosd = std::sin(la1) * std::sin(la2) + std::cos(la1) * std::cos(la2) * std::cos(dlo);
    const double dist_nm = std::acos(cosd < -1.0 ? -1.0 : cosd > 1.0 ? 1.0 : cosd) * 60.0 / d2r;
    nav.dmedist[GPS] = static_cast<float>(dist_nm);
    const double course = std::atan2(std::sin(dlo) * std::cos(la2),
                                     std::cos(la1) * std::sin(la2) - std::sin(la1) * std::cos(la2) * std::cos(dlo));
    nav.gps_crnt_course_true = fltwrap(static_cast<float>(course / d2r), 0.0f, 360.0f);
    nav.course_true[GPS] = nav.OBS_mag[GPS] - prg.mag_var;
    // A quarter of a nautical mile per dot.
    const float target = static_cast<float>(dist_nm) *
                         std::sin((nav.gps_crnt_course_true - nav.course_true[GPS]) * con.degtorad) * 4.0f;
    nav.hdefdot[GPS] = fltlim((1.0f - clk.prd) * nav.hdefdot[GPS] + clk.prd * target, -5.0f, 5.0f);
    nav.ntf[GPS] = 1;
    if (type != kept.gps_type || index != kept.gps_index || env.lat_sou != kept.gps_lat_sou ||
        env.lon_wes != kept.gps_lon_wes || msc.init_time < 1.0f) {
        nav.OBS_mag[GPS] = nav.gps_crnt_course_true + prg.mag_var;
        kept.gps_type = type, kept.gps_index = index;
        kept.gps_lat_sou = env.lat_sou, kept.gps_lon_wes = env.lon_wes;
    }
}

// Localizer deviation r and glide-slope deviation g (degrees) of receiver i's ILS.
void ils_deviation(int i, float *r, float *g)
{
    *r = wrap180(bearing_to(nav.X_nav[i], nav.Z_nav[i]) - nav.course_true[i]);
    *g = std::atan2(flt[0].h - nav.H_gs[i], flat_metres(nav.X_gs[i], nav.Z_gs[i])) * con.radtodeg - nav.slope[i];
}

void course_deviation(int i)
{
    float th = 0.0f, tv = 0.0f;
    if (nav.type[i] == 3) {
        float r = wrap180(bearing_to(nav.X_nav[i], nav.Z_nav[i]) - nav.course_true[i]);
        if (std::fabs(r) > 90.0f) {
            nav.ntf[i] = 2;
            r = -wrap180(r + 180.0f);
        } else {
            nav.ntf[i] = 1;
        }
        th = fltlim(r / 2.0f, -5.0f, 5.0f);  // 2 degrees a dot
    } else if (nav.type[i] == 4 || nav.type[i] == 5) {
        float r, g;
        ils_deviation(i, &r, &g);
        if (r >= -90.0f && r <= 90.0f) {
            nav.ntf[i] = 1;
            th = fltlim(2.0f * r, -5.0f, 5.0f);  // half a degree a dot
            if (nav.type[i] == 4) tv = fltlim(7.0f * g, -5.0f, 5.0f);
        }
    }
    nav.hdefdot[i] = (1.0f - clk.prd) * nav.hdefdot[i] + clk.prd * th;
    nav.vdefdot[i] = (1.0f - clk.prd) * nav.vdefdot[i] + clk.prd * tv;
}

void glide_slope_warning()
{
    const int i = nav.HSIsel;
    if (i < 0 || i >= RECEIVERS || nav.type[i] != 4) return;
    if (!(pln[0].warn1EQ || pln[0].warn2EQ) || !set.warn_bb) return;
    const flt_struct &f = flt[0];
    float r, g;
    ils_deviation(i, &r, &g);
    const float e = std::fabs(wrap180(f.psi - nav.course_true[i]));
    const float to_loc_nm = flat_metres(nav.X_nav[i], nav.Z_nav[i]) * con.mtrstonm;
    if (std::fabs(r) < 2.5f && std::fabs(g) < 2.5f && e < 10.0f && f.vh_ind < -100.0f * con.fpmtomsc &&
        to_loc_nm < 10.0f)
        kept.gs_warning_armed = true;
    if (f.vh_ind > 1000.0f * con.fpmtomsc || f.onground_any || e > 45.0f) kept.gs_warning_armed = false;
    const float agl_ft = f.y_agl * con.mtrstoft;
    if (kept.gs_warning_armed && agl_ft > 50.0f && agl_ft < 1000.0f && g < -1.0f &&
        msc.totl_time > kept.gs_warning_time) {
        if (fm_services.play_sound) fm_services.play_sound(SND_GLIDE_SLOPE, 0, 1.0f, 1.0f);
        kept.gs_warning_time = msc.totl_time + 2.0f;
    }
}

void relative_bearings()
{
    if (fm_services.avionics_have_power && !fm_services.avionics_have_power()) return;
    for (int i = NAV1; i <= GPS; ++i) {
        if ((i <= NAV2 && net.getting_nav_NC) || ((i == ADF1 || i == ADF2) && net.getting_nav_ADF) ||
            (i == GPS && net.getting_nav_GPS))
            continue;
        if ((i == ADF1 || i == ADF2) && nav.type[i] == 0) {
            nav.rel_bearing[i] = 90.0f;  // an ADF with nothing to point at
            continue;
        }
        if (nav.ntf[i]) nav.rel_bearing[i] = wrap180(bearing_to(nav.X_nav[i], nav.Z_nav[i]) - flt[0].psi);
    }
}

void dme_readings()
{
    for (int i = 0; i < RECEIVERS; ++i) {
        if (!nav.has_dme[i]) continue;
        const float slant_nm = std::sqrt(sqr(nav.X_dme[i] - flt[0].x) + sqr(nav.Y_dme[i] - flt[0].y) +
                                         sqr(nav.Z_dme[i] - flt[0].z)) *
                               con.mtrstonm;
        const float prev = kept.dme_prev[i];
        const float dist = fltlim((1.0f - clk.prd) * prev + clk.prd * (slant_nm - nav.dme_offset[i]), 0.0f, 999.0f);
        // A frame of no time says nothing about the speed.
        if (clk.prd > 0.0f) nav.dmesped[i] = fltlim(std::fabs(dist - prev) / clk.prd * 3600.0f, 0.0f, 999.0f);
        nav.dmedist[i] = dist;
        nav.dmetime[i] = fltlim(dist / fltlim(nav.dmesped[i], 1.0f, 99999.9f) * 60.0f, 0.0f, 999.0f);
        kept.dme_prev[i] = dist;
    }
}

}  // namespace

void nav_receivers()
{
    receiver_best best[RECEIVERS] = {};
    for (int r = 0; r < RECEIVERS; ++r) {
        if (r == GPS || (r <= NAV2 && net.getting_nav_NC) || ((r == ADF1 || r == ADF2) && net.getting_nav_ADF))
            continue;
        reset_receiver(r, best[r]);
    }
    static const int vhf[3] = {NAV1, NAV2, DME}, vhf_slot[3] = {FAIL_NAV1, FAIL_NAV2, -1};
    for (int k = 0; k < 3; ++k) {
        const int r = vhf[k];
        if ((r <= NAV2 && net.getting_nav_NC) || (vhf_slot[k] >= 0 && kind_failed(flt[0], vhf_slot[k]))) continue;
        for_candidates(r, [&](const candidate &c) { vhf_candidate(r, best[r], c); });
    }
    for (int r = ADF1; r <= ADF2; ++r) {
        if (net.getting_nav_ADF || kind_failed(flt[0], r == ADF1 ? FAIL_ADF1 : FAIL_ADF2)) continue;
        for_candidates(r, [&](const candidate &c) { adf_candidate(r, best[r], c); });
    }
    if (!net.getting_nav_GPS && !kind_failed(flt[0], FAIL_GPS)) gps_receiver();
    if (!net.getting_nav_NC) {
        course_deviation(NAV1);
        course_deviation(NAV2);
    }
    glide_slope_warning();
    relative_bearings();
    dme_readings();
}

void receivers_reset() { kept = kept_state{}; }
