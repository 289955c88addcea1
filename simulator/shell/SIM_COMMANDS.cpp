// The command bus: every action a menu, key, joystick button, panel, plug-in or peer asks
// for arrives here as one integer code and is carried out at once.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_OPENSAVE.H"
#include "HL_PLANET.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "LINKS.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"

// Turns an integer code into an action: APPLICATION_handlemenu tests the code against ranges in a
// fixed order, and the first match hands it to a handler and returns. Handlers that start a flight
// first fill in the shared state (set, msc, env, flt) and then call shell_init_flt, which reads no
// arguments beyond a kind and a place. Peers enter through SIM_network_command, which lets start
// codes through, and SIM_network_situation, which takes a plain file name; both end in the same
// handlers as the menus. A code with an index outside its list goes to log_dropped and changes
// nothing.
snap_struct saved_flight_snap;
// Stepped by CMD_FLOW_VIS through 0 to 5 and back to 0.
int flow_vis_level;
// Metres, indexed by planet: 25 nautical miles are 46300 m for Earth, 60 are 111120 m for Mars.
// The return to Earth uses half of its value, 23150 m.
float planet_vis_default[2] = {25.0f * 1852.0f, 60.0f * 1852.0f};
// The handlers reach the file browser and the flight start only through these two pointers, so
// another function can be put in their place. A zero from the browser ends the handler without
// opening or saving a file.
int (*shell_opensave)(int win, int ftype, char *name, char *path) = VEZEZU_opensave;
void (*shell_init_flt)(int how, int where) = init_flt;

namespace {

// This and the three strings below are padded with spaces to exactly 15 characters, because the
// senders copy or send 15 bytes without counting. A changed text must keep that length.
const char str_menu_selection[] = "menu selection ";
const char str_sit_selection[] = "sit selection  ";
const char str_rep_fly[] = "str_rep_fly    ";
const char str_rep_pause[] = "str_rep_pause  ";

const char from_bus[] = "from APPLICATION_handlemenu";

void window(int win) { VEZEZU_startwind(win, from_bus); }

// Any non-zero value goes to 0, not just 1, so a flag that holds 5 is switched off by one call.
void toggle(int &v) { v = v == 0 ? 1 : 0; }

// A command that cannot be carried out goes to the alert log and nowhere else.
void log_dropped(const char *why, int code)
{
    // Without an open log the message is lost, but the command is still dropped by the caller.
    if (!xer) return;
    std::fprintf(xer, "Command %d dropped: %s\n", code, why);
    std::fflush(xer);
}

// The guard before an index into vec_apt; negative indices and an empty list fail it as well.
bool airport_ok(int apt) { return apt >= 0 && apt < static_cast<int>(vec_apt.size()); }

// Covers the VOR codes and the NDB codes that follow them; the end code itself is outside. The
// special ranges below include their last code.
bool is_navaid_start(int code) { return code >= CMD_VOR_STARTS && code < CMD_NAVAID_STARTS_END; }
// The starts init_flt makes by their code.
bool is_special_start(int code)
{
    return (code >= CMD_SPECIAL_STARTS_FIRST && code <= CMD_SPECIAL_STARTS_LAST) ||
           (code >= CMD_PARTNER_STARTS_FIRST && code <= CMD_PARTNER_STARTS_LAST) ||
           (code >= CMD_APPROACH_STARTS_FIRST && code <= CMD_APPROACH_STARTS_LAST);
}
// The starts every peer is told of: navaids, special starts and local airports.
bool is_start_code(int code)
{
    return is_navaid_start(code) || is_special_start(code) ||
           (code >= CMD_AIRPORT_STARTS && code < CMD_AIRPORT_STARTS_END);
}

// The commands the replay guard holds back.
bool held_in_replay(int code)
{
    // Mostly what would start a flight or replace files under a running replay. Quitting is let
    // through by the caller, not here.
    return code == CMD_ABOUT || code == CMD_CREDITS || (code >= CMD_OPEN_AIRCRAFT && code <= CMD_OPEN_MOVIE) ||
           is_start_code(code) || code >= CMD_AIRPORT_STARTS_END || code == CMD_SELECT_AIRPORT ||
           code == CMD_RANDOM_PLACE || code == CMD_FLY_ON_EARTH || code == CMD_FLY_ON_MARS;
}

void forward_to_peers(int code)
{
    // 15 bytes of prefix and at most 15 digits make 30, so the buffer holds them. The length is
    // sent along and no terminating zero is.
    char msg[32];
    std::memcpy(msg, str_menu_selection, 15);
    char digits[16];
    int_to_str(code, digits, 5);
    const int n = static_cast<int>(strnlen(digits, 15));
    std::memcpy(msg + 15, digits, static_cast<size_t>(n));
    // Slots 6 to 8 are left out: those are the ones following_a_master tests.
    for (int slot : {9, 1, 2, 3, 4, 5})
        if (net.use_ip[slot]) UDP_send("KSTV", 0, msg, 15 + n, slot);
}

// The local origin from a latitude and longitude, with the planet's offsets.
void origin_from(float lat, float lon)
{
    // The offsets are taken off before rounding, so the position lies inside the region and not at
    // its corner. Callers must load the scenery themselves afterwards.
    const int pl = prg.planet == 1 ? 1 : 0;
    env.lat_sou = intround(lat - region_origin_lat_os[pl]);
    env.lon_wes = intround(lon - region_origin_lon_os[pl]);
}

// The code packs airport, kind of start and place as 200 * q + remainder. Code 44203 gives q = 221
// and remainder 3: the second band (runway), item 1, runway 3 / 2 = 1, and, as 3 is odd, taken
// backwards.
void start_at_local_airport(int code)
{
    // Each band is 200 airports wide and begins where the one before ends: q from 20 to 219 is a
    // ramp, from 220 to 419 a runway, and so on up to 819.
    static const struct {
        int first_q, kind;
    } bands[4] = {{20, START_AT_RAMP}, {220, START_ON_RUNWAY}, {420, START_ON_FINAL_3NM}, {620, START_ON_FINAL_10NM}};
    const int q = code / 200;
    int band = -1;
    for (int b = 0; b < 4; ++b)
        if (q >= bands[b].first_q && q < bands[b].first_q + 200) band = b;
    // The caller sends every code from CMD_AIRPORT_STARTS up, so codes past the last band are
    // turned away here.
    if (band < 0) return log_dropped("no airport band", code);
    const int kind = bands[band].kind;
    const int item = q - bands[band].first_q;
    const int remainder = code - 200 * q;
    // apt_lcl_max is the last valid index and not a count, hence the > in place of >=.
    if (item < 0 || item > apt_lcl_max) return log_dropped("apt sel out of local range!", code);
    if (item > 199) return log_dropped("apt sel out of item range!", code);
    // The local list holds indices into vec_apt; the entry is checked again in case the list no
    // longer matches it.
    const int apt = apt_lcl_to_wrl[item];
    if (!airport_ok(apt)) return log_dropped("loc_apt_wrl out of range!", code);
    // A ramp takes one code and a runway two, one for each direction. An airport can thus offer
    // 200 ramps but only 100 runways.
    const int sub = kind == START_AT_RAMP ? remainder : remainder / 2;
    const int count = static_cast<int>(kind == START_AT_RAMP ? vec_apt[apt].sta.size() : vec_apt[apt].rwy.size());
    // All checks come before the first write to msc, so a dropped command leaves the earlier
    // choice of airport and runway as it was.
    if (sub < 0 || sub >= count) return log_dropped("lcl_rwy_ram out of range!", code);
    msc.loc_apt_wrl = apt;
    msc.lcl_rwy_ram = sub;
    // A ramp start has no direction and leaves the last runway direction alone.
    if (kind != START_AT_RAMP) msc.backwards = remainder % 2 == 1;
    shell_init_flt(START_AT_AIRPORT, kind);
}

void start_over_navaid(int code)
{
    // The VOR codes come first, so everything below CMD_NDB_STARTS is one. Each kind counts from
    // its own base into its own local list.
    const bool vor = code < CMD_NDB_STARTS;
    const int i = code - (vor ? CMD_VOR_STARTS : CMD_NDB_STARTS);
    // Both maxima are last indices, so an index equal to the maximum is still valid.
    if (i > (vor ? vor_lcl_max : ndb_lcl_max)) return log_dropped("navaid beyond the region's list", code);
    const int n = vor ? vor_lcl_to_wrl[i] : ndb_lcl_to_wrl[i];
    if (n < 0 || n >= static_cast<int>(vec_nav.size())) return log_dropped("navaid outside vec_nav", code);
    nav_wrl = n;
    set.start_lat = vec_nav[n].lat;
    set.start_lon = vec_nav[n].lon;
    // The start is 1000 above the navaid's own height, heading 0, at 1.5 times est_Vs_msc of the
    // aircraft in slot 0. All of it must be set before shell_init_flt, which gets only the kind of
    // start.
    set.start_h_MSL = vec_nav[n].h + 1000.0f;
    set.start_psi = 0.0f;
    set.start_V_msc = 1.5f * pln[0].est_Vs_msc;
    shell_init_flt(START_AT_POSITION, 0);
}

// The four draws are scaled onto the region around the local origin. If each were 0.5, the start
// would be 1 degree of latitude and 1.5 of longitude from the corner, at height 3000 and heading
// 180.
void random_place()
{
    const float r1 = kv_rand_unit(), r2 = kv_rand_unit(), r3 = kv_rand_unit(), r4 = kv_rand_unit();
    set.start_lat = static_cast<float>(env.lat_sou) + 2.0f * r1;
    set.start_lon = static_cast<float>(env.lon_wes) + 3.0f * r2;
    set.start_h_MSL = 2000.0f + 2000.0f * r3;
    set.start_psi = 360.0f * r4;
    set.start_V_msc = 1.3f * pln[0].est_Vs_msc;
    shell_init_flt(START_AT_POSITION, 0);
}

bool following_a_master() { return net.use_ip[6] || net.use_ip[7] || net.use_ip[8]; }

void switch_planet(int code)
{
    // Compared with the current planet first, so choosing the planet already flown gives a notice
    // and leaves flight and weather alone.
    const int to = code == CMD_FLY_ON_EARTH ? 0 : 1;
    if (prg.planet == to) {
        if (to == 0)
            VEZEZU_alert(0, "You are already flying on Earth!", "I cannot switch to Earth since you are already here!",
                         "", "", ALERT_NOTICE);
        else
            VEZEZU_alert(0, "You are already flying on Mars!", "I cannot switch to Mars since you are already here!",
                         "", "", ALERT_NOTICE);
        return;
    }
    // With slot 6, 7 or 8 in use the switch is refused without a message.
    if (following_a_master()) return;
    if (to == 0) {
        VEZEZU_alert(0, "I shall now return you to flying in the standard Earth atmosphere and gravity.",
                     "You should switch to an Earth plane for flight on Earth, since the excessive lift and thrust "
                     "needed on Mars could tear any Mars plane apart in Earth's thick atmosphere!",
                     "You can still TRY flying a Mars plane back here on Earth, but expect the ride to be really "
                     "'iffy' below 80,000 feet in the thick air and high gravity!",
                     "Remember, you are moving to air that is almost 100 times denser, and gravity almost 3 times "
                     "higher than back on Mars!",
                     ALERT_NOTICE);
        // The planet is changed before the flight is started, so the start finds the new planet's
        // airports. The visibility is set after the start, so that the start cannot replace it.
        go_to_planet(0, 1);
        shell_init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
        atm.vis_rep = 0.5f * planet_vis_default[0];
        return;
    }
    VEZEZU_alert(0,
                 "I shall now switch to the Martian standard atmosphere, temperature, density, pressure, and gravity "
                 "profiles, accurate from the surface up to orbit.",
                 "This data is accurate and obtained from NASA probes, and will give air density that is just over "
                 "ONE PERCENT that of Earth's, and gravity that is just over ONE THIRD Earth's!!!",
                 "The terrain elevation of Mars is only known for part of the planet so far: elsewhere the ground "
                 "lies flat.",
                 "NO EARTH PLANE HAS MUCH OF A CHANCE OF FLYING IN THIS THIN AIR, SO SWITCH TO A PLANE IN THE 'MARS "
                 "PLANES' FOLDER and select a LONG runway! Get ready to fly in some really thin air!",
                 ALERT_NOTICE);
    go_to_planet(1, 1);
    shell_init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
    // Earth weather must not be carried along: clouds, rain, storm and real weather are cleared
    // once the flight has been started.
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.vis_rep = planet_vis_default[1];
    atm.rain_set = 0.0f;
    atm.tstm_set = 0.0f;
    atm.use_realwxr = 0;
}

void zoom(int code)
{
    const bool in = code == CMD_ZOOM_IN;
    // Zooming in makes this value smaller, the opposite of ren.zoom_req below. It is only stored
    // when one of the two map windows is on top, each with its own limits.
    const float map3d_zoomed = in ? map3d_zoom / 1.05f : map3d_zoom * 1.05f;
    if (wnd.top_win == SIM_WIN_TERRAIN_3D) map3d_zoom = fltlim(map3d_zoomed, 0.05f, 1.5f);
    if (wnd.top_win == SIM_WIN_GLOBE) map3d_zoom = fltlim(map3d_zoomed, 0.2f, 1.0f);
    const int v = ren.view_type;
    if (v == CMD_VIEW_CHASE || v == CMD_VIEW_CIRCLING || v == CMD_VIEW_CIRCLING_PANEL) {
        // The step shrinks as the camera moves away. With circ_dist * mtrstonm at 0 it is 0.1, at
        // 1 the root is 0.5 and the step 0.06, and from 4 on it stays at 0.02.
        const float s = std::sqrt(std::fabs(ren.circ_dist * con.mtrstonm / 4.0f));
        const float f = fltlim(0.1f - 0.08f * s, 0.02f, 0.1f);
        ren.circ_dist *= in ? 1.0f - f : 1.0f + f;
    } else {
        // Doubles or halves within 1 to 400: 256 goes to 400 and not 512, and 1 cannot be halved
        // further.
        ren.zoom_req = fltlim(in ? ren.zoom_req * 2.0f : ren.zoom_req * 0.5f, 1.0f, 400.0f);
    }
}

void replay_toggle()
{
    // Entering packs the live flight into saved_flight_snap and leaving unpacks it, so flying goes
    // on from where the replay began. Only one flight is kept, which is why the packing is done on
    // entry alone.
    if (set.replay_mode == 0) {
        set.replay_mode = 5;
        snapshot_pack(&saved_flight_snap, 0);
    } else {
        set.replay_mode = 0;
        snapshot_unpack(saved_flight_snap, saved_flight_snap, 0.5f, 0, 0);
    }
    // Sent after the mode has changed, so the message names the new state. Slot 9 must be in use
    // and have been heard from.
    if (net.use_ip[9] && net.got_ip[9])
        UDP_send("KSTV", 0, set.replay_mode == 0 ? str_rep_fly : str_rep_pause, 15, 9);
}

// The name and path a situation or movie browser proposes, kept between choices.
struct file_choice {
    char name[500], path[500];
};
// The statics live as long as the program, and the reference lets the browser change them in
// place. Kind 4 is the situation; any other kind gets the movie's entry.
file_choice &choice_of(int kind)
{
    static file_choice sit = {"Untitled.sit", ""}, mov = {"Untitled.mov", ""};
    return kind == 4 ? sit : mov;
}

void save_situation(int code)
{
    const int kind = code == CMD_SAVE_SITUATION ? 4 : 5;
    file_choice &c = choice_of(kind);
    // The browser has its own numbers for the file types, 6 and 7, while handle_prefs takes 4 and
    // 5.
    if (!shell_opensave(WIN_FILE_SAVE, kind == 4 ? 6 : 7, c.name, c.path)) return;
    // The file keeps the aircraft below the installation folder; the flight keeps its own path.
    char kept[500];
    // The full path is set aside because the copy in pln[0] is shortened for the write and must be
    // whole again afterwards, whatever the write returns.
    std::memcpy(kept, pln[0].path, sizeof kept);
    const size_t app_len = std::strlen(app_path);
    // With app_path "/sim/" the path "/sim/Aircraft/a.acf" is written as "Aircraft/a.acf". The two
    // ranges overlap, hence memmove; the count takes the terminating zero along.
    if (app_len && std::strncmp(pln[0].path, app_path, app_len) == 0)
        std::memmove(pln[0].path, pln[0].path + app_len, sizeof pln[0].path - app_len);
    handle_prefs(kind, PRF_WRITE, c.path);
    std::memcpy(pln[0].path, kept, sizeof kept);
}

// What opening a chosen situation or movie does once the file is known.
void open_situation(int code, char *path, const char *name)
{
    const int kind = code == CMD_OPEN_SITUATION ? 4 : 5;
    // The file is read before anything else happens, so a refused one brings up the notice and no
    // peer is told and no aircraft loaded.
    if (!handle_prefs(kind, PRF_READ, path)) {
        sim_situation_refused_notice(path);
        return;
    }
    if (net.use_ip[9]) {
        char msg[600];
        std::memcpy(msg, str_sit_selection, 15);
        // Cut at 499 bytes, so prefix and name come to 514 at most and fit into msg.
        const size_t n = strnlen(name, 499);
        std::memcpy(msg + 15, name, n);
        UDP_send("KSTV", 0, msg, static_cast<int>(15 + n), 9);
    }
    // The order matters: the file has set the state, then the aircraft is loaded, then the
    // scenery, and only then is the flight started. The weather is restored last, after the start
    // has run.
    load_aircraft(0);
    shift_scenery(1);
    shell_init_flt(code, 0);
    situation_weather_restore();
    // A movie goes through the bus once more to enter the replay, by the same toggle as the menu
    // item.
    if (code == CMD_OPEN_MOVIE) APPLICATION_handlemenu(CMD_REPLAY);
}

void open_situation_chosen(int code)
{
    const int kind = code == CMD_OPEN_SITUATION ? 4 : 5;
    file_choice &c = choice_of(kind);
    if (!shell_opensave(WIN_FILE_OPEN, kind == 4 ? 6 : 7, c.name, c.path)) return;
    open_situation(code, c.path, c.name);
}

void load_text_or_checklist(int code)
{
    // Both buffers are emptied before the browser opens, so cancelling leaves no text and no
    // checklist lines behind. text_or_checklist_parse relies on this for a text shorter than the
    // buffer.
    std::memset(msc.buff_text_disp, 0, sizeof msc.buff_text_disp);
    std::memset(msc.buff_checklist, 0, sizeof msc.buff_checklist);
    msc.checklist_now = msc.checklist_max = 0;
    static char name[500], path[500];
    if (!shell_opensave(WIN_FILE_OPEN, 0, name, path)) return;
    char disk[500];
    C_to_C(path, disk);
    unsigned char *buf = nullptr;
    // The mapping must live until the parse is done, because buf points into it. A file that
    // failed to open is passed on with length 0.
    XMappedFile file(disk, buf);
    text_or_checklist_parse(code, buf, file.ok() ? file.size() : 0);
}

}  // namespace

void text_or_checklist_parse(int code, const unsigned char *buf, int len)
{
    // A null buffer counts as an empty file, so the loops below never touch it; the page is still
    // marked as present.
    if (!buf) len = 0;
    if (code == CMD_OPEN_TEXT_PAGE) {
        // At most 4999 bytes are copied, which leaves the last of the 5000 for the terminating
        // zero.
        const int n = len < 4999 ? len : 4999;
        if (n > 0) std::memcpy(msc.buff_text_disp, buf, static_cast<size_t>(n));
        msc.buff_text_disp[4999] = 0;
        msc.has_checklist = 0;
        msc.show_text_disp = msc.has_text_disp = 1;
        return;
    }
    int n = 0, pos = 0;
    // Ends at the end of the text or after 200 kept lines, whichever comes first.
    while (pos < len && n < 200) {
        while (pos < len && (buf[pos] == ' ' || buf[pos] == '\t')) ++pos;
        int k = 0;
        while (pos < len && buf[pos] != '\n' && buf[pos] != '\r') {
            // A line keeps its first 149 characters and a terminating zero. The rest is still
            // read, so that it does not turn up as the next line.
            if (k < 149) msc.buff_checklist[n][k++] = static_cast<char>(buf[pos]);
            ++pos;
        }
        if (pos < len && buf[pos] == '\r') ++pos;
        if (pos < len && buf[pos] == '\n') ++pos;
        msc.buff_checklist[n][k] = 0;
        if (k > 0) ++n;  // a blank line takes no place
    }
    msc.checklist_max = n;
    msc.has_text_disp = 0;
    msc.show_checklist = msc.has_checklist = 1;
}

namespace {

// The two presets are what their items name: a clear noon has no cloud (a thin high layer stood
// over it) and neither keeps the day's frost (a thunderstorm at -5 C fell as snow).
void time_preset(int code)
{
    const bool storm = code == CMD_PRESET_STORM;
    const float ft = con.fttomtrs;
    plot_init_lights = 1;
    prg.resetting = 1;
    // Both presets keep the same eight hours between the clocks: 20:00 against noon, and 01:00
    // against 17:00 of the day before.
    msc.zulu_time = storm ? 3600.0f : 72000.0f;
    msc.locl_time = (storm ? 17.0f : 12.0f) * 3600.0f;
    msc.locl_date_jan1 = 90;
    atm.rain_set = storm ? 1.0f : 0.0f;
    atm.tstm_set = storm ? 0.2f : 0.0f;
    atm.wind_tbl = atm.burst_prob = 0.0f;
    atm.vis_rep = (storm ? 7.5f : 15.0f) * con.nmtomtrs;
    con.sl_T_cel = storm ? 20.0f : 15.0f;
    atm.cld_type[0] = storm ? 4 : 0;
    // For the clear noon base and top are both 8000 feet, so the layer has no thickness as well as
    // no type.
    atm.base_h_MSL[0] = (storm ? 2000.0f : 8000.0f) * ft;
    atm.tops_h_MSL[0] = (storm ? 3000.0f : 8000.0f) * ft;
    atm.cld_type[1] = 0;
    atm.base_h_MSL[1] = 20000.0f * ft;
    atm.tops_h_MSL[1] = 25000.0f * ft;
    // The presets fly from one airport; without it the time and weather still change.
    int apt = -1;
    // The airport must have a runway too, since its first one gives the position.
    if (get_index_from_id("KSBD", 1, &apt, flt[0].lat, flt[0].lon) && airport_ok(apt) && !vec_apt[apt].rwy.empty()) {
        msc.loc_apt_wrl = apt;
        flt[0].lat = vec_apt[apt].rwy[0].lat;
        flt[0].lon = vec_apt[apt].rwy[0].lon;
        // The origin follows from the new position, the scenery from the origin, and the flight
        // starts on that scenery; these steps cannot change places.
        origin_from(flt[0].lat, flt[0].lon);
        shift_scenery(1);
        shell_init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
    }
    const int tanks = pln[0].num_tanks;
    // Half the fuel is shared out evenly, but no tank gets more than its own ratio. With two tanks
    // each gets a quarter of m_fuel_tot; a tank with ratio 0.1 stops at a tenth. The loop does not
    // run with no tanks, so the division by tanks is never by zero.
    for (int i = 0; i < 3 && i < tanks; ++i)
        flt[0].m_fuel[i] = pln[0].m_fuel_tot * fltlim(0.5f / static_cast<float>(tanks), 0.0f, pln[0].tank_rat[i]);
}

void stability_test(int code)
{
    VEZEZU_alert(0,
                 "The aircraft must now be in trimmed, level flight. It must be in trimmed, level, un-accelerated "
                 "flight BEFORE you select this menu-option.",
                 "The controls should be centered, with the exception of any trim needed to hold level, "
                 "un-accelerated flight. The autopilot MAY be on, since it will not have time to affect the test "
                 "results.",
                 "I shall now instantly displace the nose exactly 1 degree, and look at the instantaneous "
                 "acceleration back to trim of the craft, before the autopilot can respond.",
                 "By looking at that acceleration, I will know the stability derivative. I will output my findings "
                 "to the end of the text file 'Vantrel.out' for you to see.",
                 ALERT_NOTICE);
    if (code == CMD_PITCH_STABILITY) msc.stab_ptch_test = 2;
    else msc.stab_hdng_test = 2;
}

// One chosen row is enough; window_of asks this before it opens the graph.
bool any_graph_row()
{
    for (int v : set.data_to_graph)
        if (v) return true;
    return false;
}

// The windows the bus opens, by code.
int window_of(int code)
{
    static const int table[][2] = {
        {CMD_SOUND, SIM_WIN_SOUND},
        {CMD_NET_DATA, SIM_WIN_NET_DATA},
        {CMD_JOYSTICK, SIM_WIN_JOYSTICK},
        {CMD_RENDERING, SIM_WIN_RENDERING},
        {CMD_MOVIE, SIM_WIN_MOVIE},
        {CMD_DATE_TIME, SIM_WIN_DATE_TIME},
        {CMD_WEATHER, SIM_WIN_WEATHER},
        {CMD_WEAPONS, SIM_WIN_WEAPONS},
        {CMD_FAILURES, SIM_WIN_FAILURES},
        {CMD_WARNINGS, SIM_WIN_OPTIONS},
        {CMD_QUICK_FLIGHT, SIM_WIN_QUICK_FLIGHT},
        {CMD_SPECIAL_ACF, SIM_WIN_SPECIAL_ACF},
        {CMD_LOCAL_MAP, SIM_WIN_MAP},
        {CMD_TERRAIN_3D, SIM_WIN_TERRAIN_3D},
        {CMD_GLOBE, SIM_WIN_GLOBE},
        {CMD_INSTRUCTOR_MAP, SIM_WIN_INSTRUCTOR_MAP},
        {CMD_LOGBOOK, SIM_WIN_LOGBOOK},
        {CMD_INSTRUCTIONS, SIM_WIN_TEXT_PAGES},
        {CMD_PLANET_CONSTS, SIM_WIN_PLANET_CONSTS},
        {CMD_SELECT_AIRPORT, SIM_WIN_AIRPORT},
        {CMD_CREDITS, SIM_WIN_CREDITS},
    };
    for (const auto &row : table)
        if (row[0] == code) return row[1];
    // With no row chosen the graph would be empty, so the window of the data rows opens in its
    // place.
    if (code == CMD_DATA_GRAPH) return any_graph_row() ? SIM_WIN_DATA_GRAPH : SIM_WIN_NET_DATA;
    // Tells the caller that the code is not a window's, and the tests after it go on.
    return -1;
}

}  // namespace

void select_airport_by_id()
{
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a) {
        apt_wrl = a;
        // Compares up to four characters and does not stop at a match, so the last airport that
        // fits is taken.
        if (std::strncmp(vec_apt[a].id, msc.apt_id_str, 4) == 0) msc.loc_apt_wrl = a;
    }
    // Without a valid airport and a runway there is no position to move to, and flight and origin
    // stay as they are.
    if (!airport_ok(msc.loc_apt_wrl) || vec_apt[msc.loc_apt_wrl].rwy.empty()) return;
    flt[0].lat = vec_apt[msc.loc_apt_wrl].rwy[0].lat;
    flt[0].lon = vec_apt[msc.loc_apt_wrl].rwy[0].lon;
    origin_from(flt[0].lat, flt[0].lon);
}

// Writes the two preference files and the logbook. The quit command calls it before setting gdone,
// while the state is still whole.
void SIM_quit_saves()
{
    // The flight's settings are kept whether or not the region holds an airport.
    handle_prefs(0, PRF_WRITE, gen_path);
    handle_prefs(2, PRF_WRITE, pil_path);
    logbook_write();
}

void APPLICATION_handlemenu(int code)
{
    // A plug-in item's code reaches here only when no plug-in claimed it.
    if (is_plugin_menu_code(code)) return log_dropped("a plug-in menu item nobody claimed", code);
    // Stands before all handlers, so a held command is neither carried out nor forwarded to the
    // peers.
    if (set.replay_mode != 0 && code != CMD_QUIT && held_in_replay(code)) return;

    if (code == CMD_ABOUT) return VEZEZU_alert(0, "", "", "", "", ALERT_ABOUT);
    if (code == CMD_OPEN_AIRCRAFT) {
        if (!shell_opensave(WIN_FILE_OPEN, 4, pln[0].name, pln[0].path)) return;
        load_aircraft(0);
        // The start is chosen after the load, because airport_start_for_aircraft has to judge the
        // aircraft now in the slot.
        shell_init_flt(START_AT_AIRPORT, airport_start_for_aircraft(set.startup_on_ramp ? START_AT_RAMP : START_ON_RUNWAY));
        return;
    }
    if (code == CMD_SAVE_SITUATION || code == CMD_SAVE_MOVIE) return save_situation(code);
    if (code == CMD_OPEN_SITUATION || code == CMD_OPEN_MOVIE) return open_situation_chosen(code);
    if (code == CMD_QUIT) {
        SIM_quit_saves();
        gdone = 1;
        return;
    }
    // Sent before the handlers, each of which returns. The peers therefore hear of a start even
    // when this machine's own lists turn it down.
    if (is_start_code(code)) forward_to_peers(code);
    // Takes every code from here up, including those past CMD_AIRPORT_STARTS_END, so all later
    // tests deal with smaller codes.
    if (code >= CMD_AIRPORT_STARTS) return start_at_local_airport(code);
    if (is_navaid_start(code)) return start_over_navaid(code);
    if (is_special_start(code)) {
        // This code lies among the starts and is forwarded like them, but starts nothing here.
        if (code != CMD_NO_APPROACH) shell_init_flt(code, 0);
        return;
    }
    if (code == CMD_RANDOM_PLACE) return random_place();
    if (code == CMD_FLY_ON_EARTH || code == CMD_FLY_ON_MARS) return switch_planet(code);
    const int win = window_of(code);
    if (win >= 0) return window(win);
    // Limited twice: by the airports the region really has, with apt_lcl_max included, and by the
    // end of the code range.
    if (code >= CMD_AIRPORT_MAPS && code <= CMD_AIRPORT_MAPS + apt_lcl_max && code < CMD_AIRPORT_MAPS_END) {
        const int apt = apt_lcl_to_wrl[code - CMD_AIRPORT_MAPS];
        if (!airport_ok(apt)) return log_dropped("airport map of an airport not in the list", code);
        msc.plt_apt_wrl = apt;
        return window(SIM_WIN_AIRPORT_MAP);
    }
    if (code >= CMD_VIEWS_FIRST && code <= CMD_VIEWS_LAST) return view_command(code);
    switch (code) {
    case CMD_ZOOM_IN:
    case CMD_ZOOM_OUT: return zoom(code);
    case CMD_TRANSPARENT_PANEL: return toggle(set.transparent_panel);
    case CMD_SMOKE: return toggle(flt[0].smoking);
    case CMD_REPLAY: return replay_toggle();
    case CMD_SHOW_PATH: return toggle(set.show_path);
    case CMD_CLEAR_REPLAY: std::memset(replay_ring, 0, sizeof replay_ring); return;
    case CMD_TRACK_WEAPON: return toggle(ren.track_wpn);
    case CMD_DATA_DUMP:
        VEZEZU_alert(0, "I will dump all the data for the next cycle of Vantrel to the file 'Vantrel.out'.",
                     "This will include all the angles of attack, forces, velocities, etc. for this instant in time.",
                     "The file is written at once: open 'Vantrel.out' with a word processor to read it, while "
                     "Vantrel flies on.",
                     "Be sure to turn off text-wrapping in your word processor or allow very wide text area for the "
                     "file to look right.",
                     ALERT_NOTICE);
        prg.cycout = 1;
        return;
    case CMD_FLOW_VIS: flow_vis_level = (flow_vis_level + 1) % 6; return;
    case CMD_OPEN_TEXT_PAGE:
    case CMD_OPEN_CHECKLIST: return load_text_or_checklist(code);
    case CMD_SHOW_TEXT_PAGE: return toggle(msc.show_text_disp);
    case CMD_SHOW_CHECKLIST: return toggle(msc.show_checklist);
    case CMD_SHOW_HOTSPOTS: return toggle(msc.show_hotspots);
    case CMD_SCREENSHOT: return OGL_screenshot();
    case CMD_AI_FLIES:
        toggle(msc.ai_flys);
        // Looks at the value after the toggle, so the five modes are set to 9 only when the AI has
        // just been switched off.
        if (msc.ai_flys == 0)
            set.airspeed_mode = set.heading_mode = set.altitude_mode = set.ap_mode_4 = set.ap_mode_5 = 9;
        return;
    case CMD_AI_VIEWS: return toggle(msc.ai_views);
    case CMD_PITCH_STABILITY:
    case CMD_YAW_STABILITY: return stability_test(code);
    case CMD_PRESET_MIDDAY:
    case CMD_PRESET_STORM: return time_preset(code);
    // A code that belongs to nothing above is ignored without a line in the log.
    default: return;
    }
}

int SIM_network_command(int code)
{
    // A peer may only start flights: quit, files, windows, screenshots and dumps stay local.
    if (!is_start_code(code)) {
        log_dropped("a peer may only ask for starts", code);
        return 0;
    }
    // Goes through the bus like a menu choice, so the replay guard and the list checks apply. The
    // 1 returned means that the code was passed on, not that a flight began.
    APPLICATION_handlemenu(code);
    return 1;
}

int SIM_network_situation(const char *name)
{
    char plain[500];
    // A null name counts as empty. A name with no end within 500 bytes gives n = 500, and both are
    // refused below.
    const size_t n = name ? strnlen(name, sizeof plain) : 0;
    bool ok = n > 0 && n < sizeof plain;
    if (ok) {
        std::memcpy(plain, name, n);
        plain[n] = 0;
        // Only a name directly inside the situation folder passes: "Flight1.sit" does, while "..",
        // a slash, a backslash or a colon anywhere refuses it.
        ok = std::strstr(plain, "..") == nullptr && std::strpbrk(plain, "/\\:") == nullptr;
    }
    // Folder and name must leave room for the terminating zero in path: with a folder of 40
    // characters the name may have 459.
    if (!ok || std::strlen(sit_path) + n > 499) {
        if (xer) {
            std::fprintf(xer, "A peer's situation name was refused: it must be a plain file name.\n");
            std::fflush(xer);
        }
        return 0;
    }
    char path[500];
    C_plus_C(sit_path, plain, path);
    // From here on the same steps run as after a choice in the browser. A file that cannot be read
    // brings up the notice there, and 1 is still returned.
    open_situation(CMD_OPEN_SITUATION, path, plain);
    return 1;
}
