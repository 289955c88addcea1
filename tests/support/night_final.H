// A night final into KLAX as a pilot flies it: 10 nm out on the final of runway 25L, which
// comes in from the east over the Los Angeles basin, at 22:00 local time on a clear winter
// night, looking ahead without the panel. The night picture tests and the scene's timed tool
// (`scene_timing --case night_final`) share it.
#pragma once

#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "SHELL.H"

namespace night_final {

constexpr float LOCAL_HOUR = 22.0f;
// KLAX's runways in the file's order: 06R/24L, 06L/24R, 07R/25L, 07L/25R.
constexpr int RUNWAY = 2;
constexpr int BACKWARDS = 1;  // the runway's second end, 25L

// Where the aircraft is held: x, y, z, the, psi, phi (start() and place() set it).
inline float (&pin())[6]
{
    static float p[6];
    return p;
}

// The zulu time of a local clock hour at longitude lon, as the date and time window keeps it
// (the local time is the zulu time and the longitude's whole hours).
inline float zulu_of_local(float hour, double lon)
{
    float zulu = (hour - static_cast<float>(std::lround(lon / 15.0))) * 3600.0f;
    while (zulu < 0.0f) zulu += 86400.0f;
    while (zulu >= 86400.0f) zulu -= 86400.0f;
    return zulu;
}

// The hour and a clear sky with 40 km of visibility, each frame (the shipped weather and the
// system clock would decide them otherwise).
inline void night()
{
    msc.use_sys_time = 0;
    atm.use_realwxr = 0;
    msc.locl_date_jan1 = 355;
    msc.zulu_time = zulu_of_local(LOCAL_HOUR, flt[0].lon);
    atm.vis_rep = 40000.0f;
    atm.vis_frmult = 1.0f;
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.rain_set = atm.tstm_set = 0.0f;
    set.warn_framerate_low = 0;
    // The aircraft is held and moved along the path by hand: the load those jumps make would
    // dim the view red.
    set.dim_gload = 0;
}

// The aircraft held at a pose (x, y, z, the, psi, phi), still, so each frame sees the same place.
inline void hold_at(const float (&p)[6])
{
    flt_struct &a = flt[0];
    a.x = a.double_x = p[0];
    a.y = a.double_y = p[1];
    a.z = a.double_z = p[2];
    a.the = p[3], a.psi = p[4], a.phi = p[5];
    a.P = a.Q = a.R = 0.0f;
    euler_to_quat(a.the, a.psi, a.phi, a.q);
}

// The aircraft held where start() or place() put it.
inline void hold() { hold_at(pin()); }

// Where the 10 nm start put the aircraft.
inline float (&start_pin())[6]
{
    static float p[6];
    return p;
}

// The aircraft held `nm` from the threshold on the start's path (3 degrees, as the start lays
// it for an aircraft with engines, its height above the curved ground), from the next frame on.
inline void place(float nm)
{
    const float(&s)[6] = start_pin();
    const float ahead = (10.0f - nm) * 1852.0f, deg = 0.017453293f;
    float lat, lon, el, start_lat, start_lon, start_el;
    latlonel_with_xyz(&start_lat, &start_lon, &start_el, s[0], s[1], s[2]);
    latlonel_with_xyz(&lat, &lon, &el, s[0] + ahead * std::sin(s[4] * deg), s[1], s[2] - ahead * std::cos(s[4] * deg));
    float p[6] = {0.0f, 0.0f, 0.0f, s[3], s[4], s[5]};
    xyz_with_latlonel(&p[0], &p[1], &p[2], lat, lon, start_el - ahead * std::tan(3.0f * deg));
    std::memcpy(pin(), p, sizeof p);
}

// KLAX's place in vec_apt, -1 before start(); the current airport follows the nearest one
// the scene's sweep finds, which on the final may be a heliport under it.
inline int &airport()
{
    static int a = -1;
    return a;
}

// The distance from the threshold (nm) at which the start's path is `height_m` above the
// field; after start().
inline float nm_at_height(float height_m)
{
    const float(&s)[6] = start_pin();
    float lat, lon, el;
    latlonel_with_xyz(&lat, &lon, &el, s[0], s[1], s[2]);
    const float field = vec_apt[static_cast<size_t>(airport())].h;
    return 10.0f - (el - field - height_m) / std::tan(3.0f * 0.017453293f) / 1852.0f;
}

// Starts the 10 nm final (as its menu item does, the region loaded around KLAX) and, for a
// nearer place, moves the aircraft down the glide path to `nm` from the threshold; false when
// the installation has no KLAX.
inline bool start(float nm = 10.0f)
{
    int &apt = airport();
    if (!get_index_from_id("KLAX", 1, &apt, flt[0].lat, flt[0].lon)) return false;
    msc.loc_apt_wrl = apt;
    msc.lcl_rwy_ram = RUNWAY;
    msc.backwards = BACKWARDS;
    init_flt(START_AT_AIRPORT, START_ON_FINAL_10NM);
    // Held level, wings level, along the start's heading: the runway and the basin ahead stay in
    // the frame whatever pitch the aircraft trims at on the path.
    const flt_struct &f = flt[0];
    const float p[6] = {f.x, f.y, f.z, 0.0f, f.psi, 0.0f};
    std::memcpy(start_pin(), p, sizeof p);
    place(nm);
    return true;
}

}  // namespace night_final
