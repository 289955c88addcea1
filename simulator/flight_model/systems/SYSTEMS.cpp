// The user plane's systems update: the order of its steps, the clocks and logbook times, the
// landings and cross-country time, the navaids of the two ships and the frame-rate visibility.
#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "SYSTEMS.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"
#include "SCENERY.H"

float view_rel_carrier[3];
const float carrier_landing_aid[3] = {-29.5f, 24.0f, 20.0f};
float carrier_eye_rel[3];

namespace {

// What the steps of this file keep from one frame to the next.
struct kept_state {
    bool clock_seen;       // the previous local time below is valid
    float prev_locl_time;
    bool flight_seen;      // the flight's start time below is valid
    float prev_init_time;  // a smaller one is a new flight
    float airborne_hours;  // since the last landing at another airport
    bool flew;             // this flight has left the ground (climbed clear of it)
    bool flew_before;      // the flight before this one had
    bool aloft;            // it has climbed clear of the ground since the wheels last touched it
    bool ground_seen;
    int prev_onground;
    bool landed;              // a landing has been counted in this flight
    float last_landing_time;  // running time of the last landing counted
    bool apt_seen;
    int prev_landing_apt;
    // The landing counted in the ground contact going on, which a crash takes back.
    bool contact_landing;
    int contact_line;
    char dest_before[5];
    int slow_frames;
    bool frame_notice_shown;
};
kept_state kept;

// The current logbook line, or -1 when the index is outside the logbook.
int log_line() { return msc.log_index >= 0 && msc.log_index < LOG_ENTRIES ? msc.log_index : -1; }

// Adds or takes span until 0 <= v <= span (a value that cannot be wrapped stays).
float wrap_span(float v, float span) { return fltwrap(v, 0.0f, span); }

// A new flight: set up since the last frame, its clock started again. Its landings and
// cross-country time are its own, and the ground it starts on is no touchdown.
bool flight_begins()
{
    const bool begins = !kept.flight_seen || msc.init_time < kept.prev_init_time;
    kept.flight_seen = true;
    kept.prev_init_time = msc.init_time;
    if (!begins) return false;
    kept.flew_before = kept.flew;
    kept.flew = kept.aloft = false;
    kept.ground_seen = kept.landed = kept.apt_seen = kept.contact_landing = false;
    kept.airborne_hours = 0.0f;
    return true;
}

bool sun_down()
{
    return sun_position(msc.zulu_time, msc.locl_date_jan1, flt[0].lat, flt[0].lon).elev_deg < NIGHT_SUN_ELEV_DEG;
}

void clocks_and_logbook()
{
    // The line opens once, at the flight's first frame.
    if (flight_begins() && msc.init_time < 1.0f && fm_services.logbook_new_entry) fm_services.logbook_new_entry();
    const float h = clk.prd / 3600.0f;
    const int line = log_line();
    if (line >= 0) {
        if (atm.vis_flight < 3.0f * con.nmtomtrs) msc.log_inst_time[line] += h;
        if (sun_down()) msc.log_nigt_time[line] += h;
        msc.log_flit_time[line] += h;
    }
    if (msc.timer_running) msc.timr_time = wrap_span(msc.timr_time + clk.prd, 3600.0f);
    msc.zulu_time = wrap_span(msc.zulu_time + clk.prd, 86400.0f);
    const int zone = intround(flt[0].lon / 15.0f);
    msc.locl_time = wrap_span(static_cast<float>(zone) * 3600.0f + msc.zulu_time, 86400.0f);

    if (!kept.clock_seen) kept.prev_locl_time = msc.locl_time, kept.clock_seen = true;
    int day = msc.locl_date_jan1;
    if (kept.prev_locl_time > 86399.0f && msc.locl_time < 1.0f) ++day;
    if (kept.prev_locl_time < 1.0f && msc.locl_time > 86399.0f) --day;
    msc.locl_date_jan1 = intwrap(day, 0, 359);
    kept.prev_locl_time = msc.locl_time;
}

// The airport landed at: the one whose runway the wheels are on; off the runways, the airport
// of the nearest runway the aircraft can land on (the current airport, the nearest by its first
// runway, may be a heliport next door: a bounce onto the grass of KLAX was a landing there).
int landing_airport()
{
    const ground_surface &s = plane_surface[0];
    if (s.rwy_wrl_over >= 0 && s.apt_wrl_over >= 0) return s.apt_wrl_over;
    int apt = -1, rwy = -1;
    return crash_restart_runway(flt[0].lat, flt[0].lon, &apt, &rwy) ? apt : msc.loc_apt_wrl;
}

// The airport the flight of a logbook line departed from, by its id; -1 when it names none.
int departure_airport(int line)
{
    if (line < 0 || !msc.log_depa[line][0]) return -1;
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a)
        if (std::strncmp(vec_apt[a].id, msc.log_depa[line], 4) == 0) return a;
    return -1;
}

// A flight has left the ground once its gear is this high above it (50 ft): the gear settling
// onto the runway at a start, or a hop on the take-off roll in a gust, is no flight and ends in
// no landing.
const float FLOWN_HEIGHT_M = 15.0f;

void landings()
{
    const flt_struct &f = flt[0];
    const float h = clk.prd / 3600.0f;
    if (!f.onground_any) kept.airborne_hours += h, kept.contact_landing = false;
    if (!f.onground_any && f.y_agl > FLOWN_HEIGHT_M) kept.flew = kept.aloft = true;
    if (!kept.ground_seen) kept.prev_onground = f.onground_any, kept.ground_seen = true;
    // Hitting the ground is a crash, not a landing: the logbook keeps no landing for it.
    if (!kept.prev_onground && f.onground_any && kept.aloft && !touchdown_is_crash()) {
        const int line = log_line();
        const int apt = landing_airport();
        // Touch-and-goes within a minute count as one landing.
        if (!kept.landed || kept.last_landing_time < msc.totl_time - 60.0f) {
            if (line >= 0) {
                kept.contact_landing = true;
                kept.contact_line = line;
                C_to_C(msc.log_dest[line], kept.dest_before);
                ++msc.log_numb_land[line];
                if (apt >= 0 && apt < static_cast<int>(vec_apt.size()))
                    C_to_C(vec_apt[apt].id, msc.log_dest[line]);
                else
                    msc.log_dest[line][0] = 0;
            }
            kept.landed = true;
            kept.last_landing_time = msc.totl_time;
        }
        // Cross-country from the airport the flight left: its first landing elsewhere counts.
        if (!kept.apt_seen) {
            const int departed = departure_airport(line);
            kept.prev_landing_apt = departed >= 0 ? departed : apt;
            kept.apt_seen = true;
        }
        if (kept.prev_landing_apt != apt) {
            if (line >= 0) msc.log_xcnt_time[line] += kept.airborne_hours;
            kept.airborne_hours = 0.0f;
        }
        kept.prev_landing_apt = apt;
    }
    if (f.onground_any) kept.aloft = false;
    kept.prev_onground = f.onground_any;
}

// The glide-slope records carry their path as hundredths of a degree times 1000 over the
// heading: 4.00 degrees.
const float SHIP_GLIDE_SLOPE = 400000.0f;

void ship_navaid(int n, float x, float y, float z, float psi)
{
    vec_nav_struct &v = vec_nav[n];
    v.inreg = 1;
    latlonel_with_xyz(&v.lat, &v.lon, &v.h, x, y, z);
    v.psi_true = psi;
}

void ship_navaids()
{
    view_rel_carrier[0] = ren.view_xyz[0] - env.boat_x[0];
    view_rel_carrier[1] = ren.view_xyz[1] - env.boat_y[0] - 17.0f;
    view_rel_carrier[2] = ren.view_xyz[2] - env.boat_z[0];
    const float h = env.boat_psi[0] * con.degtorad, c = std::cos(h), s = std::sin(h);
    const float dx = view_rel_carrier[0], dz = view_rel_carrier[2];
    carrier_eye_rel[0] = dx * c + dz * s - carrier_landing_aid[0];
    carrier_eye_rel[1] = ren.view_xyz[1] - env.boat_y[0] - carrier_landing_aid[1];
    carrier_eye_rel[2] = -dx * s + dz * c - carrier_landing_aid[2];
    // The navaid loader puts the ships' six first; a list without them is left alone.
    if (vec_nav.size() < 6) return;
    const float deck = fltwrap(env.boat_psi[0] - 8.0f, 0.0f, 360.0f);  // the angled deck
    const float cx = env.boat_x[0], cy = env.boat_y[0], cz = env.boat_z[0];
    ship_navaid(0, cx, cy, cz, deck);
    ship_navaid(1, cx, cy, cz, deck + SHIP_GLIDE_SLOPE);
    ship_navaid(2, cx, cy, cz, 0.0f);
    // The frigate's beacons stand on its flight deck, 55 m astern and 7 m up.
    const float psi = env.boat_psi[1] * con.degtorad;
    const float fx = env.boat_x[1] - 55.0f * std::sin(psi), fy = env.boat_y[1] + 7.0f,
                fz = env.boat_z[1] + 55.0f * std::cos(psi);
    ship_navaid(3, fx, fy, fz, env.boat_psi[1]);
    ship_navaid(4, fx, fy, fz, env.boat_psi[1] + SHIP_GLIDE_SLOPE);
    ship_navaid(5, fx, fy, fz, 0.0f);
}

bool in_overcast()
{
    for (int l = 0; l < 2; ++l)
        if (atm.cld_type[l] == 4 && flt[0].y >= atm.base_h_MSL[l] && flt[0].y <= atm.tops_h_MSL[l]) return true;
    return false;
}

}  // namespace

float thinned_visibility_floor(float vis_rep, float eye_agl)
{
    if (!(vis_rep > 0.0f)) return 0.1f;
    const float nm = con.nmtomtrs > 0.0f ? con.nmtomtrs : 1852.0f;
    const float keep = fltmin2(vis_rep, fltmax2(15.0f * nm, 4.0f * fltmax2(eye_agl, 0.0f)));
    return fltlim(keep / vis_rep, 0.1f, 1.0f);
}

namespace {

void frame_rate_visibility()
{
    if (prg.menu_up != -1 || in_overcast()) return;
    // Visual peers (slots 6-8) draw the same world: their visibility must match ours.
    const bool visual_peer = net.use_ip[6] || net.use_ip[7] || net.use_ip[8];
    const float L = 0.85f * clk.prd_max;
    if (clk.prd > L) {
        ++kept.slow_frames;
        if (atm.vis_frmult > 0.1f && !visual_peer) atm.vis_frmult *= 0.96f;
    } else {
        kept.slow_frames = 0;
    }
    if (clk.prd < 0.85f * L) {
        kept.slow_frames = 0;
        if (atm.vis_frmult < 0.99f && !visual_peer) atm.vis_frmult *= 1.02f;
    }
    // Thinning shortens the view, never takes the ground or a final's runway and towns out of it:
    // a tenth of a clear night's 25 nm drew none of their lights on a 10 nm final.
    if (!visual_peer) atm.vis_frmult = fltmax2(atm.vis_frmult, thinned_visibility_floor(atm.vis_rep, flt[0].y_agl));
    if (kept.slow_frames > 10 && !visual_peer && !net.use_ip[9] && !kept.frame_notice_shown && set.warn_framerate_low) {
        kept.frame_notice_shown = true;
        report_alert(0, lng.text[970], lng.text[971], lng.text[972], lng.text[973], ALERT_NOTICE);
    }
}

}  // namespace

int logbook_flight_flew() { return kept.flew_before ? 1 : 0; }

void crash_takes_back_landing()
{
    if (!kept.contact_landing) return;
    kept.contact_landing = false;
    const int line = kept.contact_line;
    if (line != log_line() || msc.log_numb_land[line] <= 0) return;
    --msc.log_numb_land[line];
    C_to_C(kept.dest_before, msc.log_dest[line]);
}

void update_systems()
{
    clocks_and_logbook();
    landings();
    if (prg.planet == 0) ship_navaids();
    local_air_and_weather();
    wind_and_precipitation();
    if (clk.puff1) airframe_and_carb_icing();
    nav_receivers();
    fuel_dump_and_transfer();
    air_refuelling();
    hydraulics_and_vacuum();
    cabin_pressure();
    update_engine_states();
    failure_modes();
    if (!net.getting_annuns) annunciators();
    gyros();
    structural_limits();
    if (clk.puff1) frame_rate_visibility();
    crash_check();
}

void systems_reset()
{
    kept = kept_state{};
    view_rel_carrier[0] = view_rel_carrier[1] = view_rel_carrier[2] = 0.0f;
    carrier_eye_rel[0] = carrier_eye_rel[1] = carrier_eye_rel[2] = 0.0f;
    fuel_ice_reset();
    receivers_reset();
    annunciators_reset();
    crash_reset();
}
