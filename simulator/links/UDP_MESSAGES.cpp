// Received network messages: each datagram of the ring is checked, put in this machine's
// byte order and handed to its label's handler, in one table of labels.
//
// [SECTIONS]
//   The received records
//   Checks the handlers share
//   World state, settings and the scenery origin (handle_STAT, handle_GSET, UDP_scenery_shift)
//   Handlers: planes, settings, slots, flight starts, aircraft, texts, keys, failures, rows
//   The "KSTV" commands
//   The table of labels
//   The pass (UDP_process)
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ACF.H"
#include "IO_ENV.H"
#include "IO_UTILS.H"
#include "LINKS.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "SCENERY.H"
#include "UDP.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"

// ---- The received records ------------------------------------------------------------------

stat_struct net_stat_rcv;
snap_struct net_snap_rcv;
onep_struct net_onep_rcv;
allp_struct net_allp_rcv;
gset_struct net_gset_rcv;
iset_struct net_iset_rcv;
data_struct net_data_rcv[200];
cust_struct net_cust_rcv;
text_struct net_text_rcv;
float net_data_values[8];
stat_struct net_stat_snd;
snap_struct net_snap_snd;
data_struct net_data_snd[200];

namespace {

// One datagram being handled: its payload (4-byte aligned, a zero after it) and header.
struct message {
    unsigned char *p;
    int n;         // payload bytes
    int index;     // the index byte
    unsigned from; // the sender's address
    int arg;       // the label's own argument (table below)
};

// A handler: null when the message was taken, else why it was dropped (logged and counted).
using handler = const char *(*)(message &m);

// Who may send a message that changes the flight, the aircraft, the weather, failures, keys,
// files, this copy's settings or ends it: an enabled peer slot whose role gives such orders.
// Being on this computer grants nothing by itself. docs/network.md lists every label's senders.
struct sender_role {
    unsigned slots;
    const char *who;  // for the refusal's line in the log
};
// The masters this copy follows (6-8), the master and instructor link (9), the instructor
// station (10): starts, placements, situations, replay, keys, clicks, failures, settings, quit.
const sender_role leaders = {udp_slots(6, 10), "a master or an instructor station (peer slots 6-10)"};
// The world state, the aircraft and the planes' places come from those and from the
// multiplayer peer.
const sender_role world_senders = {udp_slots(0, 0) | udp_slots(6, 10),
                                   "the multiplayer peer, a master or an instructor station (peer slots 0, 6-10)"};
// The data rows, and which rows go out, come from those and from the data receiver.
const sender_role row_choosers = {udp_slots(6, 10) | udp_slots(12, 12),
                                  "a master, an instructor station or the data receiver (peer slots 6-10, 12)"};
const sender_role any_peer = {UDP_EVERY_SLOT, "an enabled peer slot"};

// Whether the sender may send what `name` asks (anyone heard may when there is no role);
// a refusal is counted and told with the reason.
bool sender_may(const message &m, const sender_role *role, const char *name)
{
    if (!role || udp_from_peer(m.from, role->slots)) return true;
    char why[200];
    std::snprintf(why, sizeof why, "\"%s\" is taken only from %s", name, role->who);
    udp_refuse(m.from, why);
    return false;
}

// ---- Checks the handlers share --------------------------------------------------------------

bool finite(const float *v, int n)
{
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

const char *const not_finite = "A value that is no finite number: nothing of it was applied.";

// A refusal naming the field and its range (the handlers run on the main thread only).
const char *outside(const char *what, double lo, double hi, int step = 1)
{
    static char why[200];
    if (step > 1)
        std::snprintf(why, sizeof why, "%s is not %g to %g in steps of %d: nothing of it was applied.", what, lo, hi,
                      step);
    else std::snprintf(why, sizeof why, "%s lies outside %g to %g: nothing of it was applied.", what, lo, hi);
    return why;
}

// Whether every one of n values lies in lo..hi (a value that is no number does not).
bool within(const float *v, int n, float lo, float hi)
{
    for (int k = 0; k < n; ++k)
        if (!(v[k] >= lo && v[k] <= hi)) return false;
    return true;
}
bool within(const int *v, int n, int lo, int hi)
{
    for (int k = 0; k < n; ++k)
        if (v[k] < lo || v[k] > hi) return false;
    return true;
}

// Planes the arrays hold of those drawn: the number of aircraft, at most 10.
int planes_drawn() { return intlim(set.draw_aircrafts, 0, PLANE_SLOTS); }

// A sender's reference position must lie on the planet.
bool reference_ok(float lat, float lon) { return std::fabs(lat) <= 90.0f && std::fabs(lon) <= 180.0f; }

// `count` decimal digits at p: 1 with their value, else 0.
int digits_at(const unsigned char *p, int count, int *value)
{
    int v = 0;
    for (int k = 0; k < count; ++k) {
        if (p[k] < '0' || p[k] > '9') return 0;
        v = 10 * v + (p[k] - '0');
    }
    *value = v;
    return 1;
}

// A decimal port text of 1-65535.
bool port_ok(const char *text)
{
    int v = 0;
    const int n = static_cast<int>(std::strlen(text));
    return n >= 1 && n <= 5 && digits_at(reinterpret_cast<const unsigned char *>(text), n, &v) && v >= 1 && v <= 65535;
}

// Texts a peer names a file by stay inside the installation: no absolute path, no "..".
bool plain_relative(const char *text)
{
    return text[0] && text[0] != '/' && text[0] != '\\' && text[0] != ':' && !std::strstr(text, "..");
}

// The local origin that puts (lat, lon) at the middle of the region (the planet's offsets).
void origin_at(float lat, float lon, int *lat_sou, int *lon_wes)
{
    const int pl = regn_planet();
    *lat_sou = intround(lat - lat_secs_os[pl]);
    *lon_wes = intround(lon - lon_secs_os[pl]);
}

// The ranges a world state's fields keep: those this copy's own weather, clock and load keep
// every frame (Mars's thin air included), so a peer's state is taken whole and nothing beyond
// them is used or saved. Null when all are in range, else why not.
const char *stat_out_of_range(const stat_struct &s)
{
    const float heights = 99999.0f * 0.3048f;  // the highest cloud top, 99,999 ft
    const struct {
        const char *what;
        const float *v;
        int n;
        float lo, hi;
    } floats[] = {
        {"The zulu time", &s.z_time, 1, 0.0f, 86400.0f},
        {"The day of the year", &s.local_date, 1, 0.0f, 365.0f},
        {"A cloud top", s.tops_h_MSL, 2, -1000.0f, heights},
        {"A cloud base", s.base_h_MSL, 2, -1000.0f, heights},
        {"A wind layer's altitude", s.set_wind_alt_mtrs, 3, -1000.0f, heights},
        {"A turbulence", s.set_turb_inc, 3, 0.0f, 9.0f},
        {"A wind direction", s.set_wind_dir_true, 3, 0.0f, 360.0f},
        {"A wind speed", s.set_wind_spd_kts, 3, 0.0f, 100.0f},
        {"A shear direction", s.set_shear_dir, 3, 0.0f, 180.0f},
        {"A shear speed", s.set_shear_spd_kts, 3, 0.0f, 50.0f},
        {"The visibility", &s.vis_rep, 1, 0.0f, 200000.0f},
        {"The rain", &s.rain_set, 1, 0.0f, 1.0f},
        {"The thunderstorms", &s.tstm_set, 1, 0.0f, 1.0f},
        {"The sea-level temperature", &s.sl_T_cel, 1, -100.0f, 100.0f},
        {"The sea-level pressure", &s.sl_P_pas, 1, 1.0f, 200000.0f},
        {"The wave height", &s.wave_amp, 1, 0.0f, 100.0f},
        {"The wave length", &s.wave_length, 1, 0.0f, 1200.0f},
        {"The wave speed", &s.wave_speed, 1, 0.0f, 1000.0f},
        {"The wave direction", &s.wave_dir, 1, 0.0f, 360.0f},
        {"A fuel tank's mass", s.m_fuel, 3, 0.0f, 1.0e6f},
        {"The payload", &s.m_fixed, 1, 0.0f, 1.0e6f},
        {"The jettisonable load", &s.m_jettison, 1, 0.0f, 1.0e6f},
        {"The centre of gravity's shift", &s.cgz_ref_to_default, 1, -100.0f, 100.0f},
    };
    for (const auto &f : floats)
        if (!within(f.v, f.n, f.lo, f.hi)) return outside(f.what, f.lo, f.hi);
    const struct {
        const char *what;
        const int *v;
        int n, lo, hi;
    } ints[] = {
        {"The pause", &s.paused, 1, 0, 1},
        {"The number of aircraft", &s.numacf, 1, 1, PLANE_SLOTS},
        {"A cloud type", s.cld_type, 2, 0, 4},
        {"A failure mode", s.fail_stat, FAIL_KINDS, FAIL_MODE_RANDOM, FAIL_MODE_FAILED},  // they index the failure tables
    };
    for (const auto &f : ints)
        if (!within(f.v, f.n, f.lo, f.hi)) return outside(f.what, f.lo, f.hi);
    return nullptr;
}

bool stat_finite(const stat_struct &s)
{
    const float single[] = {s.z_time,   s.local_date,  s.vis_rep,    s.rain_set, s.tstm_set,
                            s.sl_T_cel, s.sl_P_pas,    s.wave_amp,   s.wave_length, s.wave_speed,
                            s.wave_dir, s.m_fixed,     s.m_jettison, s.cgz_ref_to_default};
    return finite(single, static_cast<int>(sizeof single / sizeof single[0])) && finite(s.tops_h_MSL, 2) &&
           finite(s.base_h_MSL, 2) && finite(s.set_wind_alt_mtrs, 3) && finite(s.set_turb_inc, 3) &&
           finite(s.set_wind_dir_true, 3) && finite(s.set_wind_spd_kts, 3) && finite(s.set_shear_dir, 3) &&
           finite(s.set_shear_spd_kts, 3) && finite(s.fail_tm_v, FAIL_KINDS) && finite(s.m_fuel, 3);
}

}  // namespace

// ---- World state, settings and the scenery origin -------------------------------------------

void UDP_scenery_shift(float lat_ref, float lon_ref)
{
    if (!reference_ok(lat_ref, lon_ref)) return;
    ren.net_controls_origin = 1;  // from now on the network places the origin
    int la, lo;
    origin_at(lat_ref, lon_ref, &la, &lo);
    const int dlat = intwrap(la - env.lat_sou, -90, 90), dlon = intwrap(lo - env.lon_wes, -180, 180);
    if (dlat == 0 && dlon == 0) return;
    if (dlat == 0 && (dlon == -1 || dlon == 1)) {
        env.lon_wes = lo;
        shift_scenery(dlon < 0 ? 2 : 3);
    } else if (dlon == 0 && (dlat == -1 || dlat == 1)) {
        env.lat_sou = la;
        shift_scenery(dlat < 0 ? 5 : 4);
    } else {
        env.lat_sou = la;
        env.lon_wes = lo;
        shift_scenery(1);
    }
}

namespace {
template <class T> void exchange(T &in_record, T &in_world, int to_world)
{
    if (to_world) in_world = in_record;
    else in_record = in_world;
}
}  // namespace

void stat_weather_fields(stat_struct &s, int to_world)
{
    for (int k = 0; k < 2; ++k) {
        exchange(s.cld_type[k], atm.cld_type[k], to_world);
        exchange(s.tops_h_MSL[k], atm.tops_h_MSL[k], to_world);
        exchange(s.base_h_MSL[k], atm.base_h_MSL[k], to_world);
    }
    for (int k = 0; k < 3; ++k) {
        exchange(s.set_wind_alt_mtrs[k], atm.set_wind_alt_mtrs[k], to_world);
        exchange(s.set_turb_inc[k], atm.set_turb_inc[k], to_world);
        exchange(s.set_wind_dir_true[k], atm.set_wind_dir_true[k], to_world);
        exchange(s.set_wind_spd_kts[k], atm.set_wind_spd_kts[k], to_world);
        exchange(s.set_shear_dir[k], atm.set_shear_dir[k], to_world);
        exchange(s.set_shear_spd_kts[k], atm.set_shear_spd_kts[k], to_world);
    }
    exchange(s.vis_rep, atm.vis_rep, to_world);
    exchange(s.rain_set, atm.rain_set, to_world);
    exchange(s.tstm_set, atm.tstm_set, to_world);
    exchange(s.sl_T_cel, con.sl_T_cel, to_world);
    exchange(s.sl_P_pas, con.sl_P_pas, to_world);
    exchange(s.wave_amp, atm.wave_amp, to_world);
    exchange(s.wave_length, atm.wave_length, to_world);
    exchange(s.wave_speed, atm.wave_speed, to_world);
}

void handle_STAT()
{
    stat_struct &s = net_stat_rcv;
    prg.paused = s.paused;
    set.draw_aircrafts = intlim(s.numacf, 1, PLANE_SLOTS);
    msc.zulu_time = s.z_time;
    msc.locl_date_jan1 = intround(s.local_date);
    stat_weather_fields(s, 1);
    atm.wave_dir = intround(s.wave_dir);
    if (s.weather_seed != atm.weather_seed) {
        atm.weather_seed = s.weather_seed;
        precip_grid_regenerate();
    }
    // The instructor station sets the failures.
    if (net.use_ip[10]) {
        std::memcpy(flt[0].fail_stat, s.fail_stat, sizeof s.fail_stat);
        std::memcpy(flt[0].fail_tm_v, s.fail_tm_v, sizeof s.fail_tm_v);
    }
    // Empty slots among the planes the simulator moves get a traffic aircraft.
    for (int p = 0; p < intmin2(plugin_planes_to_handle_hook(set.draw_aircrafts, 1), PLANE_SLOTS); ++p)
        if (!pln[p].name[0] && lnk_services.load_traffic_plane) lnk_services.load_traffic_plane(p);
    // A multiplayer peer flies its own fuel and load.
    if (!net.use_ip[0]) {
        for (int k = 0; k < 3; ++k) flt[0].m_fuel[k] = s.m_fuel[k];
        flt[0].m_fixed = s.m_fixed;
        flt[0].m_jettison = s.m_jettison;
        flt[0].cgz_ref_to_default = s.cgz_ref_to_default;
    }
}

namespace {

// The settings a "GSET" may change, by index: an int (rounded half away from zero, then a
// whole number of steps above lo) or a float, within lo..hi: the ranges the settings window
// and the preference files keep, so a value from the network is never one that the next
// start would call the file damaged for.
struct gset_setting {
    const char *what;
    int *i;
    float *f;
    float lo, hi;
    int step;
};
const gset_setting gset_table[27] = {
    {"The texture resolution", &wnd.tex_res, nullptr, 0, 4, 1},
    {"The screen width", &dsp.x_res_req, nullptr, 1024, 9999, 1},
    {"The screen height", &dsp.y_res_req, nullptr, 768, 9999, 1},
    {"The colour depth", &dsp.col_res_req, nullptr, 16, 32, 8},
    {"The display mode switch", &dsp.set_res_req, nullptr, 0, 1, 1},
    {"The number of aircraft", &set.draw_aircrafts, nullptr, 1, PLANE_SLOTS, 1},
    {"The object density", &set.autogen_level, nullptr, 0, 5, 1},
    {"The object distance", &set.autogen_distance, nullptr, 0, 20, 1},
    {"The roads switch", &set.draw_vectors, nullptr, 0, 1, 1},
    {"The cars switch", &set.show_cars, nullptr, 0, 1, 1},
    {nullptr, nullptr, nullptr, 0, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0, 0},
    {"The oil rigs switch", &set.draw_oilrigs, nullptr, 0, 1, 1},
    {"The ships switch", &set.show_ships, nullptr, 0, 1, 1},
    {"The forest fires switch", &set.draw_forestfires, nullptr, 0, 1, 1},
    {"The textured lights switch", &set.draw_textured_lites, nullptr, 0, 1, 1},
    {"The cloud shadows switch", &ren.sel_plot_shadow, nullptr, 0, 1, 1},
    {"The g-load dimming switch", &set.dim_gload, nullptr, 0, 1, 1},
    {"The taxi lines switch", &set.show_taxilines, nullptr, 0, 1, 1},
    {"The lateral view offset", nullptr, &ren.off_lat_deg, -180, 180, 0},
    {"The lateral view ratio", nullptr, &ren.off_lat_rat, -9.9f, 9.9f, 0},
    {"The vertical view offset", nullptr, &ren.off_vrt_deg, -180, 180, 0},
    {"The vertical view ratio", nullptr, &ren.off_vrt_rat, -9.9f, 9.9f, 0},
    {"The field of view", nullptr, &ren.FOV, 1, 170, 0},
    {"The first quarter turn switch", &ren.vert1, nullptr, 0, 1, 1},
    {"The second quarter turn switch", &ren.vert2, nullptr, 0, 1, 1}};

// Why setting `index` cannot take v (null: it can, or the index names no setting).
const char *gset_refusal(int index, float v)
{
    if (!std::isfinite(v)) return not_finite;
    if (index < 0 || index >= 27 || !gset_table[index].what) return nullptr;
    const gset_setting &g = gset_table[index];
    const float taken = g.i ? static_cast<float>(intround(v)) : v;
    if (taken < g.lo || taken > g.hi || (g.i && (intround(v) - intround(g.lo)) % g.step != 0))
        return outside(g.what, g.lo, g.hi, g.step);
    return nullptr;
}

}  // namespace

void handle_GSET(int index)
{
    if (index < 0 || index >= 27) return;
    const gset_setting &g = gset_table[index];
    const float v = net_gset_rcv.change_it_to;
    if (gset_refusal(index, v)) return;
    if (g.i) *g.i = intround(v);
    if (g.f) *g.f = v;
}

namespace {

// ---- Handlers --------------------------------------------------------------------------------

const char *take_STAT(message &m)
{
    stat_struct s;
    std::memcpy(&s, m.p, sizeof s);
    if (!stat_finite(s)) return not_finite;
    if (const char *why = stat_out_of_range(s)) return why;
    net_stat_rcv = s;
    handle_STAT();
    return nullptr;
}

const char *take_SNAP(message &m)
{
    if (m.index >= PLANE_SLOTS) return "A snapshot for a plane slot above 9: only 0-9 exist.";
    std::memcpy(&net_snap_rcv, m.p, sizeof net_snap_rcv);
    if (m.index < planes_drawn() && lnk_services.snapshot_unpack)
        lnk_services.snapshot_unpack(net_snap_rcv, net_snap_rcv, 0.0f, 1, m.index);
    return nullptr;
}

const char *take_FIX(message &m)
{
    int fix;
    std::memcpy(&fix, m.p, 4);
    return fix >= 0 && fix <= 31 ? nullptr : "Duh-OH! Too many fixes! I can only handle 32!";
}

void place_plane(int p, float x, float y, float z, float psi, float the, float phi)
{
    flt[p].x = x;
    flt[p].y = y;
    flt[p].z = z;
    flt[p].psi = psi;
    flt[p].the = the;
    flt[p].phi = phi;
    net.getting_loc[p] = 1;  // the network drives this plane now
}

const char *take_ONEP(message &m)
{
    onep_struct o;
    std::memcpy(&o, m.p, sizeof o);
    if (!finite(&o.x, 8)) return not_finite;
    if (m.index >= PLANE_SLOTS) return "A position for a plane slot above 9: only 0-9 exist.";
    if (!within(&o.psi, 3, -360.0f, 360.0f)) return outside("A heading, pitch or roll", -360, 360);
    if (!reference_ok(o.lat_ref, o.lon_ref)) return "The reference position lies off the planet.";
    net_onep_rcv = o;
    if (m.index >= planes_drawn()) return nullptr;
    place_plane(m.index, o.x, o.y, o.z, o.psi, o.the, o.phi);
    UDP_scenery_shift(o.lat_ref, o.lon_ref);
    return nullptr;
}

const char *take_ALLP(message &m)
{
    allp_struct a;
    std::memcpy(&a, m.p, sizeof a);
    if (!finite(a.x, 10) || !finite(a.y, 10) || !finite(a.z, 10) || !finite(a.psi, 10) || !finite(a.the, 10) ||
        !finite(a.phi, 10) || !std::isfinite(a.lat_ref) || !std::isfinite(a.lon_ref))
        return not_finite;
    if (!within(a.psi, 10, -360.0f, 360.0f) || !within(a.the, 10, -360.0f, 360.0f) ||
        !within(a.phi, 10, -360.0f, 360.0f))
        return outside("A heading, pitch or roll", -360, 360);
    if (!reference_ok(a.lat_ref, a.lon_ref)) return "The reference position lies off the planet.";
    net_allp_rcv = a;
    for (int p = 0; p < intmin2(m.index, planes_drawn()); ++p)
        place_plane(p, a.x[p], a.y[p], a.z[p], a.psi[p], a.the[p], a.phi[p]);
    UDP_scenery_shift(a.lat_ref, a.lon_ref);
    return nullptr;
}

const char *take_GSET(message &m)
{
    gset_struct g;
    std::memcpy(&g, m.p, sizeof g);
    if (const char *why = gset_refusal(m.index, g.change_it_to)) return why;
    net_gset_rcv = g;
    handle_GSET(m.index);
    return nullptr;
}

const char *take_ISET(message &m)
{
    if (m.index >= 20) return "A peer slot above 19: only 0-19 exist.";
    iset_struct s;
    std::memcpy(&s, m.p, sizeof s);
    s.str_ipad_them[sizeof s.str_ipad_them - 1] = 0;
    s.str_port_them[sizeof s.str_port_them - 1] = 0;
    if (!port_ok(s.str_port_them)) return "The port must be a number 1-65535.";
    unsigned addr;
    if (s.str_ipad_them[0] && !PLAT_ipv4_parse(s.str_ipad_them, &addr))
        return "The address must be an IPv4 address in dotted digits, or empty.";
    if (s.use_ip != 0 && s.use_ip != 1) return "The switch of a peer slot is 0 or 1.";
    net_iset_rcv = s;
    // The address is parsed at the next UDP_init.
    std::memcpy(net.str_ipad_them[m.index], s.str_ipad_them, sizeof s.str_ipad_them);
    std::memcpy(net.str_port_them[m.index], s.str_port_them, sizeof s.str_port_them);
    net.use_ip[m.index] = s.use_ip != 0;
    return nullptr;
}

const char *take_TRAI(message &m)
{
    int v[4];
    std::memcpy(v, m.p, sizeof v);
    const int code = v[0], apt = v[1], rwy = v[2], backwards = v[3];
    const bool ok = code >= START_ON_RUNWAY && code <= START_ON_FINAL_10NM && apt >= 0 &&
                    apt < static_cast<int>(vec_apt.size()) && rwy >= 0 && rwy < static_cast<int>(vec_apt[apt].rwy.size()) &&
                    (backwards == 0 || backwards == 1);
    if (!ok) return "Out of range TRAI data!";
    msc.loc_apt_wrl = apt;
    msc.lcl_rwy_ram = rwy;
    msc.backwards = backwards;
    if (lnk_services.init_flt) lnk_services.init_flt(START_AT_AIRPORT, code);
    return nullptr;
}

const char *take_PATH(message &m)
{
    if (m.index >= PLANE_SLOTS) return "An aircraft for a plane slot above 9: only 0-9 exist.";
    const char *text = reinterpret_cast<const char *>(m.p);
    const size_t len = strnlen(text, static_cast<size_t>(m.n));
    if (std::strlen(app_path) + len >= sizeof pln[0].path) return "The aircraft path is longer than the path fields.";
    if (!plain_relative(text)) return "The aircraft path must lie inside the installation: refused.";
    char name[sizeof pln[0].name];
    strip_path_to_name(name, text);
    if (std::strcmp(name, pln[m.index].name) == 0) return nullptr;
    char full[sizeof pln[0].path];
    C_plus_C(app_path, text, full);
    if (!IO_acf_probe(full)) return "No aircraft the reader takes is at that path: the plane slot keeps its aircraft.";
    C_to_C(name, pln[m.index].name);
    C_to_C(full, pln[m.index].path);
    if (lnk_services.load_aircraft) lnk_services.load_aircraft(m.index);
    if (m.index == 0) {
        if (lnk_services.init_flt) lnk_services.init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
        VEZEZU_startwind(WIN_MAIN, "from new plane found in net");
    }
    return nullptr;
}

const char *take_MESS(message &m)
{
    const size_t len = strnlen(reinterpret_cast<const char *>(m.p), sizeof net.str_mess_rcv - 1);
    std::memcpy(net.str_mess_rcv, m.p, len);
    net.str_mess_rcv[len] = 0;
    speak_text(net.str_mess_rcv, 1);
    return nullptr;
}

const char *take_CHAR(message &m)
{
    if (lnk_services.handlekey) lnk_services.handlekey(0, m.p[0]);
    return nullptr;
}

// FAIL (arg FAIL_MODE_FAILED) and RECO (arg FAIL_MODE_RANDOM: working): the failure kind
// 0-173 in the first byte, or in the first number when the payload holds one.
const char *take_failure(message &m)
{
    int kind = m.p[0];
    if (m.n >= 4) std::memcpy(&kind, m.p, 4);
    if (kind < 0 || kind >= FAIL_KINDS) return "A failure kind outside 0-173: nothing was failed or mended.";
    flt[0].fail_stat[kind] = m.arg;
    return nullptr;
}

const char *take_DATA(message &m)
{
    const int rows = m.n / static_cast<int>(sizeof(data_struct));  // a remainder is ignored
    data_struct got[UDP_MAX_DATAGRAM / sizeof(data_struct)];
    std::memcpy(got, m.p, static_cast<size_t>(rows) * sizeof(data_struct));
    for (int r = 0; r < rows; ++r) {
        if (!finite(got[r].data, 8)) return not_finite;
        if (got[r].index < 0 || got[r].index >= DATA_ROWS)
            return "A DATA row names a row outside 0-106: nothing of it was applied.";
    }
    std::memcpy(net_data_rcv, got, static_cast<size_t>(rows) * sizeof(data_struct));
    for (int r = 0; r < rows; ++r) {
        const data_struct &d = net_data_rcv[r];
        std::memcpy(net_data_values, d.data, sizeof net_data_values);
        if (prg.track_net) {
            udp_log("We have received net UDP input, and will apply the data to index #%d.\n", d.index);
            udp_log("The data is (looked at as floats): %g %g %g %g %g %g %g %g\n", d.data[0], d.data[1], d.data[2],
                    d.data[3], d.data[4], d.data[5], d.data[6], d.data[7]);
        }
        out_dat(0, d.index, 0);
    }
    return nullptr;
}

// DSEL, USEL, DCOC, UCOC: arg 1 rows to send by UDP, 2 rows to show on the screen; plus 10
// to select (1), else clear (0). Each entry is a whole row number of the rows there are.
const char *take_selection(message &m)
{
    const int n = m.n / 4;
    if (n >= 200) return "Too many inet data output selections requested!";
    int chosen[200];
    std::memcpy(chosen, m.p, static_cast<size_t>(n) * 4);
    for (int k = 0; k < n; ++k) {
        if (chosen[k] >= DATA_ROWS) return "You requested a data inet output value that is greater than max!";
        if (chosen[k] < 0) return "A row selection names a row below 0: nothing of it was applied.";
    }
    int *rows = m.arg % 10 == 1 ? set.data_to_internet : set.data_to_screen;
    for (int k = 0; k < n; ++k) rows[chosen[k]] = m.arg >= 10 ? 1 : 0;
    return nullptr;
}

const char *take_MOUS(message &m)
{
    int x, y;
    if (m.n < 8 || !digits_at(m.p, 4, &x) || !digits_at(m.p + 4, 4, &y))
        return "A mouse click is eight digits: x then y, four each.";
    inp.mx = static_cast<float>(x);
    inp.my = static_cast<float>(y);
    VEZEZU_handleclick(0);
    return nullptr;
}

const char *take_CUST(message &m)
{
    cust_struct c;
    std::memcpy(&c, m.p, sizeof c);
    if (!finite(&c.x, 7)) return not_finite;
    if (c.index < 0 || c.index > 499) return "Too many custom needles! I can only take 500!";
    net_cust_rcv = c;
    handle_CUST(0);
    return nullptr;
}

const char *take_TEXT(message &m)
{
    text_struct t;
    std::memcpy(&t, m.p, sizeof t);
    if (!std::isfinite(t.x) || !std::isfinite(t.y) || !std::isfinite(t.timeout)) return not_finite;
    t.text[sizeof t.text - 1] = 0;
    net_text_rcv = t;
    handle_TEXT(0);
    return nullptr;
}

// ---- The "KSTV" commands ----------------------------------------------------------------------

const char *keep_alive(message &m)
{
    if (m.index >= 20) return "A keep-alive from a peer slot above 19: only 0-19 exist.";
    net.con_test[m.index] = 1;
    net.con_time[m.index] = clk.elapsed_time;
    return nullptr;
}

const char *apt_placement(message &m)
{
    char id[5] = {};
    std::memcpy(id, m.p + 15, strnlen(reinterpret_cast<const char *>(m.p + 15), 4));
    int apt = msc.loc_apt_wrl;
    if (!id[0] || !get_index_from_id(id, 1, &apt, flt[0].lat, flt[0].lon) || apt < 0 ||
        apt >= static_cast<int>(vec_apt.size()))
        return "No airport has that identifier.";
    msc.loc_apt_wrl = apt;
    // The external visuals follow.
    char text[20];
    std::memcpy(text, "apt placement  ", 15);
    const size_t n = strnlen(vec_apt[apt].id, sizeof vec_apt[apt].id);
    std::memcpy(text + 15, vec_apt[apt].id, n);
    for (int s = 1; s <= 5; ++s) UDP_send("KSTV", 0, text, static_cast<int>(15 + n), s);
    if (vec_apt[apt].rwy.empty()) return "The airport has no runway to start on.";
    flt[0].lat = vec_apt[apt].rwy[0].lat;
    flt[0].lon = vec_apt[apt].rwy[0].lon;
    origin_at(flt[0].lat, flt[0].lon, &env.lat_sou, &env.lon_wes);
    if (wnd.top_win != WIN_MAIN)
        VEZEZU_startwind(WIN_MAIN, "so we initflt to window 0 as needed for flying, not init with a subwindow up, "
                                   "which would set our background and stuff up for the in-cockpit view with a "
                                   "sub-window still in place!");
    shift_scenery(1);
    if (lnk_services.init_flt) lnk_services.init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
    return nullptr;
}

const char *map_placement(message &m)
{
    if (m.index >= PLANE_SLOTS) return "A map placement for a plane slot above 9: only 0-9 exist.";
    int lon, lat, psi, h, v;
    if (m.n < 43 || !digits_at(m.p + 15, 7, &lon) || !digits_at(m.p + 22, 7, &lat) || !digits_at(m.p + 29, 3, &psi) ||
        !digits_at(m.p + 32, 6, &h) || !digits_at(m.p + 38, 5, &v))
        return "A map placement is five digit fields of 7, 7, 3, 6 and 5 digits.";
    const float lat_deg = static_cast<float>(lat / 10000.0 - 500.0), lon_deg = static_cast<float>(lon / 10000.0 - 500.0);
    if (!reference_ok(lat_deg, lon_deg)) return "The map placement lies off the planet.";
    if (psi > 360) return outside("A map placement's heading", 0, 360);
    set.start_V_msc = static_cast<float>(v);
    set.start_h_MSL = static_cast<float>(h);
    set.start_psi = static_cast<float>(psi);
    set.start_lat = lat_deg;
    set.start_lon = lon_deg;
    if (m.index == 0) {
        if (lnk_services.init_flt) lnk_services.init_flt(START_AT_POSITION, 0);
        VEZEZU_startwind(WIN_MAIN, "from net str_map_placement");
        return nullptr;
    }
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, set.start_lat, set.start_lon, set.start_h_MSL);
    if (lnk_services.init_plane_slot)
        lnk_services.init_plane_slot(m.index, 0.0f, set.start_psi, 0.0f, x, y, z, set.start_V_msc);
    return nullptr;
}

const char *menu_selection(message &m)
{
    const int n = static_cast<int>(strnlen(reinterpret_cast<const char *>(m.p + 15), 9));
    int code;
    if (n == 0 || m.p[15 + n] != 0 || !digits_at(m.p + 15, n, &code)) return "A menu selection is a command number.";
    if (lnk_services.network_command) lnk_services.network_command(code);
    return nullptr;
}

const char *sit_selection(message &m)
{
    const char *name = reinterpret_cast<const char *>(m.p + 15);
    if (!plain_relative(name)) return "A situation must be a plain file name: refused.";
    if (lnk_services.network_situation) lnk_services.network_situation(name);
    return nullptr;
}

const char *quit(message &m)
{
    // Everyone else this copy talks to quits too; the sender knows already.
    for (int s = 0; s < 20; ++s)
        if (net.use_ip[s] && net.got_ip[s] && udp_slot_addr(s) != m.from) UDP_send("KSTV", 0, "quit           ", 15, s);
    if (lnk_services.handlemenu) lnk_services.handlemenu(CMD_QUIT);
    return nullptr;
}

// A command's 15 characters; its handler, or the replay state it sets (arg); who may send it
// (null: anyone heard). Only a peer runs commands; only a leader starts, places, replays or
// ends this copy.
struct kstv_command {
    char text[16];
    handler run;
    int replay_mode;
    const sender_role *senders;
};
const kstv_command kstv_commands[] = {
    {"I am sending!  ", keep_alive, 0, nullptr},     {"apt placement  ", apt_placement, 0, &leaders},
    {"map placement  ", map_placement, 0, &leaders}, {"menu selection ", menu_selection, 0, &any_peer},
    {"sit selection  ", sit_selection, 0, &leaders}, {"str_rep_fly    ", nullptr, 0, &leaders},
    {"str_rep_fr     ", nullptr, 2, &leaders},       {"str_rep_rr     ", nullptr, 3, &leaders},
    {"str_rep_sr     ", nullptr, 4, &leaders},       {"str_rep_pause  ", nullptr, 5, &leaders},
    {"str_rep_sf     ", nullptr, 6, &leaders},       {"str_rep_rf     ", nullptr, 7, &leaders},
    {"str_rep_ff     ", nullptr, 8, &leaders},       {"quit           ", quit, 0, &leaders}};

const char *take_KSTV(message &m)
{
    if (m.n < 15) return nullptr;  // no command: ignored
    for (const kstv_command &c : kstv_commands) {
        if (std::memcmp(m.p, c.text, 15) != 0) continue;
        char name[16];
        std::memcpy(name, c.text, sizeof name);
        for (int k = 14; k > 0 && name[k] == ' '; --k) name[k] = 0;
        if (!sender_may(m, c.senders, name)) return nullptr;
        if (c.run) return c.run(m);
        set.replay_mode = c.replay_mode;
        return nullptr;
    }
    return nullptr;  // commands not listed are ignored
}

// ---- The table of labels ----------------------------------------------------------------------

// A label's rule: the exact payload size (0: any from one byte) and what a wrong one is
// called; the layout of a big-endian sender's payload, one letter per 4 bytes, repeated
// ('w' a number, its bytes reversed; 't' text, kept), null when nothing is reversed; the
// handler and its argument; who may send it (null: anyone heard). What changes the flight,
// the aircraft, the weather, failures, keys, clicks, files, the network or a setting kept in
// the preferences comes only from a peer whose role sends it; the rest (needles and texts on
// the panel, a chat line, a keep-alive) only shows something.
struct label_rule {
    char label[5];
    int size;
    const char *size_text;
    const char *layout;
    handler handle;
    int arg;
    const sender_role *senders;
};
// "TEXT": four numbers, 152 characters, one number.
const char text_layout[] = "wwwwttttttttttttttttttttttttttttttttttttttw";
static_assert(sizeof text_layout - 1 == sizeof(text_struct) / 4, "one letter per 4 bytes of a TEXT");

const label_rule label_rules[] = {
    {"CUST", sizeof(cust_struct), "Wrong size CUST struct!", "w", take_CUST, 0, nullptr},
    {"TEXT", sizeof(text_struct), "Wrong size TEXT struct!", text_layout, take_TEXT, 0, nullptr},
    {"STAT", sizeof(stat_struct), "Wrong size STAT struct!", "w", take_STAT, 0, &world_senders},
    {"SNAP", sizeof(snap_struct), "Wrong size SNAP struct!", "w", take_SNAP, 0, &world_senders},
    {"FIX_", 12, "Wrong size FIX_ struct!", "w", take_FIX, 0, nullptr},
    {"ONEP", sizeof(onep_struct), "Wrong size ONEP struct!", "w", take_ONEP, 0, &world_senders},
    {"ALLP", sizeof(allp_struct), "Wrong size ALLP struct!", "w", take_ALLP, 0, &world_senders},
    {"GSET", sizeof(gset_struct), "Wrong size GSET struct!", "w", take_GSET, 0, &leaders},
    {"ISET", sizeof(iset_struct), "Wrong size ISET struct!", "ttttttw", take_ISET, 0, &leaders},
    {"TRAI", 16, "Wrong size TRAI array!", "w", take_TRAI, 0, &leaders},
    {"PATH", 0, nullptr, nullptr, take_PATH, 0, &world_senders},
    {"MESS", 0, nullptr, nullptr, take_MESS, 0, nullptr},
    {"CHAR", 0, nullptr, nullptr, take_CHAR, 0, &leaders},
    {"DATA", 0, nullptr, "w", take_DATA, 0, &row_choosers},
    {"FAIL", 0, nullptr, "w", take_failure, FAIL_MODE_FAILED, &leaders},
    {"RECO", 0, nullptr, "w", take_failure, FAIL_MODE_RANDOM, &leaders},
    {"DSEL", 0, nullptr, "w", take_selection, 11, &row_choosers},
    {"USEL", 0, nullptr, "w", take_selection, 1, &row_choosers},
    {"DCOC", 0, nullptr, "w", take_selection, 12, &row_choosers},
    {"UCOC", 0, nullptr, "w", take_selection, 2, &row_choosers},
    {"MOUS", 0, nullptr, nullptr, take_MOUS, 0, &leaders},
    {"KSTV", 0, nullptr, nullptr, take_KSTV, 0, nullptr}};

const label_rule *rule_of(const unsigned char *label)
{
    for (const label_rule &r : label_rules)
        if (std::memcmp(r.label, label, 4) == 0) return &r;
    return nullptr;
}

// A big-endian sender's numbers, reversed group by group as the layout says.
void to_host_order(unsigned char *p, int n, const char *layout)
{
    const int groups = static_cast<int>(std::strlen(layout));
    for (int g = 0; 4 * g + 4 <= n; ++g)
        if (layout[g % groups] == 'w') rev_byte_order4(p + 4 * g);
}

// ---- The pass -------------------------------------------------------------------------------

// A notice that what a datagram asked for raised: it is in the error log already; here it goes
// to the network's log and the message line, never to a window that holds the network until
// a key is pressed.
void tell_notice(const char *const lines[4])
{
    udp_log("What a datagram asked for ended in a notice, shown on the message line: %s %s\n", lines[0], lines[1]);
    char line[500];
    std::snprintf(line, sizeof line, "%s%s%s", lines[0], lines[1][0] ? " " : "", lines[1]);
    show_message_line(line);
}

void handle_datagram(const udp_datagram &d)
{
    ++udp_count.processed;
    const int len = d.len;
    unsigned char head[UDP_HEADER];
    std::memcpy(head, d.bytes, sizeof head);
    // Nothing is taken while an alert waits for its answer.
    if (wnd.top_win == WIN_ALERT) return;
    if (len < UDP_HEADER + 1 || (head[5] != '0' && head[5] != '1')) {
        ++udp_count.malformed;
        udp_explain(head, len, nullptr, nullptr, nullptr);
        return;
    }
    if (prg.track_net) {
        char label[5];
        udp_label_text(head, len, label);
        udp_log("time=%g. Recieving label %s. The length is %d, and index is %d.\n", clk.elapsed_time, label, len,
                head[4]);
    }
    const label_rule *r = rule_of(head);
    if (!r) return;  // labels not listed are ignored
    // The payload apart, so that a handler that runs frames (a modal window) may let the
    // ring take new datagrams meanwhile.
    alignas(4) unsigned char payload[UDP_MAX_DATAGRAM];
    const int n = len - UDP_HEADER;
    std::memcpy(payload, d.bytes + UDP_HEADER, static_cast<size_t>(n));
    payload[n] = 0;
    if (r->size && n != r->size) {
        ++udp_count.malformed;
        char l2[100], l3[100];
        std::snprintf(l2, sizeof l2, "%d bytes is the length I received after the 6-bytes of packaging.", n);
        std::snprintf(l3, sizeof l3, "%d bytes is the size of the structure that I have to fill.", r->size);
        udp_explain(head, len, r->size_text, l2, l3);
        return;
    }
    if (head[5] == '1' && r->layout) to_host_order(payload, n, r->layout);
    message m{payload, n, head[4], d.from, r->arg};
    if (!sender_may(m, r->senders, r->label)) return;
    const remote_input_scope remote(tell_notice);
    if (const char *why = r->handle(m)) {
        ++udp_count.malformed;
        udp_explain(head, len, why, nullptr, nullptr);
    }
}

}  // namespace

void UDP_process()
{
    while (const udp_datagram *d = udp_ring_take()) handle_datagram(*d);
    udp_pass_done();
}
