// The briefing's words: a request in the pilot's voice and the weather at the
// departure, the midpoint and the destination in the briefer's, phrasings by chance.
#include "SKYT_BRIEF.H"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_ACF.H"
#include "IO_MSC.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "SKYT_MAIN.H"

char req[500], dep[500], enr[500], arr[500];
float wxr_ztime = 0.0f, wxr_baro = 0.0f;
int wxr_obsvis = 0, wxr_obsden = 0;
int plane_read = 0, standard_weather = 0;

namespace {

// Appends, keeping the text within 499 characters.
void add(char *text, const std::string &s)
{
    const std::size_t n = std::strlen(text);
    if (n >= 499) return;
    std::snprintf(text + n, 500 - n, "%s", s.c_str());
}

std::string num(long long v) { return std::to_string(v); }

int rand_1_to(int n) { return kv_rand() % n + 1; }

// A time of day in seconds as four digits of hours and minutes.
std::string hhmm(float sec)
{
    int h = 0, m = 0;
    sec_to_hrs_min(sec, &h, &m);
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d", ((h % 24) + 24) % 24, ((m % 60) + 60) % 60);
    return b;
}

// Two spaces where two of the briefing's pieces meet become one.
void single_spaces(char *text)
{
    char *out = text;
    for (const char *in = text; *in; ++in)
        if (!(*in == ' ' && out > text && out[-1] == ' ')) *out++ = *in;
    *out = 0;
}

// Great-circle distance in nautical miles and initial true course in whole degrees from
// (lat1, lon1) to (lat2, lon2).
void route(float lat1, float lon1, float lat2, float lon2, double *nm, long long *course)
{
    const double d2r = 3.14159265358979323846 / 180.0;
    const double p1 = lat1 * d2r, p2 = lat2 * d2r, dl = (lon2 - lon1) * d2r;
    const double a = std::sin((p2 - p1) / 2) * std::sin((p2 - p1) / 2) +
                     std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    *nm = 2.0 * std::atan2(std::sqrt(a), std::sqrt(1.0 - a)) / d2r * 60.0;
    const double c = std::atan2(std::sin(dl) * std::cos(p2),
                                std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl)) / d2r;
    *course = (std::llround(c) % 360 + 360) % 360;
    if (*course == 0) *course = 360;
}

// The visibility in the unit it was given in: a report's statute miles or metres as the
// report writes them, a bound it gives with them, else the stored weather's nautical miles.
std::string visibility_words(float nm, const metar_visibility &said)
{
    if (said.unit == METAR_VIS_METRES) {
        if (said.bound > 0 && said.value >= 9999.0f) return "visibility 10 kilometers or more";
        return std::string("visibility ") + (said.bound < 0 ? "less than " : "") + said.said + " meters";
    }
    if (said.unit == METAR_VIS_SM && said.bound < 0)
        return std::string("visibility less than ") + said.said + (said.value > 1.0f ? " miles" : " mile");
    const float v = said.unit == METAR_VIS_SM ? said.value : nm;
    if (v < 0.3f) return "visibility only one-quarter mile";
    if (v < 0.6f) return "visibility about a half-mile";
    if (v < 0.8f) return "visibility three-quarters of a mile";
    if (v < 1.1f) return "visibility one mile";
    if (said.unit != METAR_VIS_SM) return "visibility " + num(std::llround(v)) + " miles";
    return std::string("visibility ") + (said.bound > 0 ? "more than " : "") + said.said + " miles";
}

// A report's cloud group in the briefer's words: its height and cover ("1000 overcast, "), a
// cumulonimbus or towering cumulus named with them, an obscured sky by its vertical visibility,
// and what the report leaves out said so.
std::string layer_words(const metar_layer &l)
{
    if (l.cover == METAR_VV)
        return l.feet < 0 ? "obscured, vertical visibility not reported, "
                          : "obscured, vertical visibility " + num(l.feet) + " feet, ";
    std::string what = l.cover == METAR_FEW || l.cover == METAR_SCT ? "scattered"
                       : l.cover == METAR_BKN                        ? "broken"
                       : l.cover == METAR_OVC                        ? "overcast"
                                                                     : "";
    const char *kind = l.kind == METAR_CB ? "cumulonimbus" : l.kind == METAR_TCU ? "towering cumulus" : "";
    if (*kind) what += (what.empty() ? "" : " ") + std::string(kind);
    if (l.feet < 0) return (what.empty() ? std::string("not observed") : what + " at a height not reported") + ", ";
    return num(l.feet) + " " + (what.empty() ? std::string("clouds") : what) + ", ";
}

bool apt_ok(int k) { return k >= 0 && k < static_cast<int>(vec_apt.size()) && !vec_apt[k].rwy.empty(); }

// The weather a section falls back on when no report is near. The reader decodes a report
// straight into the shared records, so without this a later section (or the next briefing)
// would hand one airport's report on to another airport that has none.
struct weather_records {
    int cld_type[2];
    float base[2], tops[2], vis, dewp, wind_dir, wind_spd, gust, temp, pressure, baro;
    int obsvis, obsden;
};

weather_records stored_weather()
{
    return {{atm.cld_type[0], atm.cld_type[1]},
            {atm.base_h_MSL[0], atm.base_h_MSL[1]},
            {atm.tops_h_MSL[0], atm.tops_h_MSL[1]},
            atm.vis_rep, atm.dewp_sea_C, atm.set_wind_dir_true[0], atm.set_wind_spd_kts[0], atm.set_shear_spd_kts[0],
            con.sl_T_cel, con.sl_P_pas, wxr_baro, wxr_obsvis, wxr_obsden};
}

void restore_weather(const weather_records &w)
{
    for (int l = 0; l < 2; l++) {
        atm.cld_type[l] = w.cld_type[l];
        atm.base_h_MSL[l] = w.base[l];
        atm.tops_h_MSL[l] = w.tops[l];
    }
    atm.vis_rep = w.vis;
    atm.dewp_sea_C = w.dewp;
    atm.set_wind_dir_true[0] = w.wind_dir;
    atm.set_wind_spd_kts[0] = w.wind_spd;
    atm.set_shear_spd_kts[0] = w.gust;
    con.sl_T_cel = w.temp;
    con.sl_P_pas = w.pressure;
    wxr_ztime = 0.0f;  // stored weather was observed at no time of its own
    wxr_baro = w.baro;
    wxr_obsvis = w.obsvis;
    wxr_obsden = w.obsden;
}

}  // namespace

int find_str(const char *pattern, const char *text)
{
    if (!pattern || !text) return 0;
    return std::strstr(text, pattern) != nullptr;
}

int prep_plane()
{
    if (!set.plane_path[0]) return 0;  // nothing chosen yet
    // Read into the spare slot: a file that does not read leaves the aircraft briefed before.
    static char read_name[sizeof set.plane_name], read_path[sizeof set.plane_path];
    pln_struct &spare = pln[1];
    std::memset(&spare, 0, sizeof spare);
    C_to_C(set.plane_name, spare.name, sizeof spare.name);
    C_to_C(set.plane_path, spare.path, sizeof spare.path);
    const int told = report_count();
    const int read = IO_acf(0, 1, 0);
    if (read) std::memcpy(&pln[0], &spare, sizeof spare);
    std::memset(&spare, 0, sizeof spare);
    if (!read) {
        // The reader names a file cut short or too long; one of no aircraft version it passes over.
        if (report_count() == told)
            report_alert(0, "I could not read this aircraft file:", IO_shown_path(set.plane_path).c_str(),
                         "It is empty, damaged or not an aircraft.",
                         plane_read ? "The briefing keeps the aircraft chosen before." : "", ALERT_NOTICE);
        C_to_C(plane_read ? read_name : "untitled.acf", set.plane_name, sizeof set.plane_name);
        C_to_C(plane_read ? read_path : "", set.plane_path, sizeof set.plane_path);
        return 0;
    }
    plane_read = 1;
    C_to_C(set.plane_name, read_name, sizeof read_name);
    C_to_C(set.plane_path, read_path, sizeof read_path);
    float f = 0.75f;
    switch (pln[0].engn_type[0]) {
    case ENGN_TYPE_PISTON_CARB: case ENGN_TYPE_PISTON_INJECTED: f *= 1.1f; break;
    case ENGN_TYPE_TURBOPROP_FREE: case ENGN_TYPE_TURBOPROP_FIXED: f *= 1.5f; break;
    case ENGN_TYPE_JET_LOW_BYPASS: case ENGN_TYPE_JET_HIGH_BYPASS: f *= 2.0f; break;
    default: break;
    }
    set.Vcruise = pln[0].Vno_kts * f;
    return 1;
}

void standard_day()
{
    standard_weather = 1;
    con.sl_T_cel = 15.0f;
    con.sl_P_pas = 29.92f * con.hg_topas;
    for (int l = 0; l < 2; l++) {
        atm.cld_type[l] = 0;
        atm.base_h_MSL[l] = atm.tops_h_MSL[l] = 0.0f;
    }
    atm.vis_rep = 10.0f * con.nmtomtrs;
    atm.set_wind_dir_true[0] = 0.0f;
    atm.set_wind_spd_kts[0] = 0.0f;
    atm.set_shear_spd_kts[0] = 0.0f;
    atm.rain_set = atm.tstm_set = 0.0f;
    wxr_ztime = 0.0f;
    wxr_obsvis = wxr_obsden = 0;
}

void spit_a_field(float lat, float lon, char *text, int which)
{
    float base[2] = {atm.base_h_MSL[0], atm.base_h_MSL[1]};
    const int found = get_METAR(lat, lon, &wxr_ztime, atm.cld_type, base, atm.tops_h_MSL, &atm.vis_rep,
                                &wxr_obsvis, &wxr_obsden, &con.sl_T_cel, &atm.dewp_sea_C, &atm.set_wind_dir_true[0],
                                &atm.set_wind_spd_kts[0], &atm.set_shear_spd_kts[0], &wxr_baro);
    const bool reported = found >= 0;
    // With no report near, the route's midpoint names no airport: the weather there is the
    // stored weather of the area.
    const int station = reported ? found : which == 0 ? set.dep : which == 2 ? set.arr : -1;
    const bool named = apt_ok(station);
    float temp = con.sl_T_cel;
    if (!reported) {
        // The stored (or standard day's) sea-level temperature, brought up to the station, as
        // the simulator's radio tells it.
        if (named) temp = station_temperature(temp, vec_apt[station].h * con.fttomtrs);
        atm.dewp_sea_C = dewpoint_without_report(temp, atm.vis_rep);
    } else {
        for (int l = 0; l < 2; l++) atm.base_h_MSL[l] = base[l];
        con.sl_P_pas = wxr_baro * con.hg_topas;
    }
    if (wxr_ztime > 0.0f) add(text, "at " + hhmm(wxr_ztime) + " zulu, ");
    if (named) add(text, vec_apt[station].name);
    else add(text, "no station near the middle of your route reports; the area");

    // A report is briefed by its own cloud groups, every one of them; the stored weather by its
    // two layers, above the section's own field as the radio tells them there, or above sea
    // level where no field is named.
    const bool clear = reported ? metar_sky.layers == 0 : atm.cld_type[0] == 0 && atm.cld_type[1] == 0;
    if (clear) {
        add(text, named ? " is reporting clear skies, " : " has clear skies, ");
    } else if (reported) {
        add(text, named ? " is reporting skies " : " has skies ");
        for (int l = 0; l < metar_sky.layers; l++) add(text, layer_words(metar_sky.layer[l]));
    } else {
        add(text, named ? " is reporting skies " : " has skies ");
        const float field = named ? vec_apt[station].h * con.fttomtrs : 0.0f;
        for (int l = 0; l < 2; l++) {
            const int t = atm.cld_type[l];
            if (t == 0) continue;
            add(text, num(told_cloud_height_ft(atm.base_h_MSL[l], field)) + (named ? "" : " MSL"));
            add(text, t == 1 || t == 2 ? " scattered, " : t == 3 ? " broken, " : t == 4 ? " overcast, " : " , ");
        }
    }

    // What falls: a report's weather as its groups name it, the stored weather's rain and
    // thunderstorms as Vantrel's weather window and radio tell them.
    const weather_fall fall = reported ? report_fall(wxr_obsvis, wxr_obsden, metar_wx, temp)
                                       : set_weather_fall(atm.rain_set, atm.tstm_set, temp);
    const std::string falls = fall_words(fall);
    const float v = atm.vis_rep * con.mtrstonm;
    // A report that gives no visibility leaves none to brief, whatever the stored one.
    if (reported ? metar_vis.unit == METAR_VIS_NONE : atm.vis_rep <= 0.0f) {
        add(text, falls.empty() ? "visibility not reported. " : "visibility not reported, " + falls + ". ");
    } else {
        add(text, visibility_words(v, reported ? metar_vis : metar_visibility{}));
        const int hides = reported ? metar_wx.obscured : 0;
        if (!falls.empty()) add(text, (fall.vicinity ? " with " : " in ") + falls + ". ");
        else if (v < 7.0f)
            add(text, hides == METAR_FOG ? " in fog. " : hides == METAR_MIST ? " in mist. "
                      : hides == METAR_SMOKE ? " in smoke. " : " in haze. ");
        else add(text, ". ");
    }

    static const char *const open1[] = {"Ah, ", "Let's see, ", "Let's see here, ", "OK... ", "Lemme see here... "};
    static const char *const open2[] = {"Now for the winds... ", "Let's check the winds... ", "OK, ",
                                        "For the winds... ", "Let's see what the wind is doing... "};
    const int r = rand_1_to(5);
    add(text, open1[r - 1]);
    add(text, "Temperature " + num(std::llround(temp)) + " C, dewpoint " + num(std::llround(atm.dewp_sea_C)) + " C. ");
    add(text, open2[r - 1]);

    const float wd = atm.set_wind_dir_true[0], ws = atm.set_wind_spd_kts[0], wg = atm.set_shear_spd_kts[0];
    if (wd > -1.0f && ws > -1.0f) {
        if (ws < 2.0f) add(text, "Wind calm, ");
        else if (ws < 5.0f) add(text, "Wind light and variable, ");
        else {
            // A report's variable wind has no direction to tell (the reader draws one at random).
            const bool variable = reported && metar_wx.variable_wind;
            add(text, "Wind " + (variable ? std::string("variable") : num(std::llround(wd / 10.0f) * 10)) + " at " +
                          num(told_kts(ws)));
            if (const int gust = told_gust_kts(ws, wg)) add(text, " gust " + num(gust));
            add(text, ", ");
        }
    }
    if (con.sl_P_pas > 0.0f)
        add(text, "barometric pressure " + num(std::llround(con.sl_P_pas * con.pasto_hg * 100.0f)) + ". ");
    else
        add(text, "barometric pressure not reported.");
    single_spaces(text);
}

int make_the_report()
{
    if (!apt_ok(set.dep) || !apt_ok(set.arr)) {
        // An airport without runways has no position to brief for.
        report_alert(0, "The chosen departure or arrival airport has no runway,", "so I have no position to brief for.",
                     "Please choose another airport.", "", ALERT_NOTICE);
        return 0;
    }
    const vec_apt_struct &a = vec_apt[set.dep], &b = vec_apt[set.arr];
    const float alat = a.rwy[0].lat, alon = a.rwy[0].lon, blat = b.rwy[0].lat;
    // The arrival's longitude on the departure's side of the 180th meridian: a route across
    // it is measured, and has its midpoint, the short way round.
    const float blon = alon + fltwrap(b.rwy[0].lon - alon, -180.0f, 180.0f);
    std::string plane = set.plane_name;
    plane = plane.size() >= 4 ? plane.substr(0, plane.size() - 4) : std::string();
    req[0] = dep[0] = enr[0] = arr[0] = 0;
    // The aircraft Skyteller read, by its tail number and name; or plainly none.
    std::string who;
    if (!plane_read) who = "Hello, no aircraft was found to brief for, ";
    else if (pln[0].tailnum[0]) who = std::string("Hello, this is ") + pln[0].tailnum + ", a " + plane + ", ";
    else who = "Hello, this is a " + plane + ", ";
    static const char *const o_dep[] = {"OK then, for your departure, ", "All right, for your departure, ",
                                        "OK, for your departure airport, ", "Let's see, for your departure area, ",
                                        "Stand by, for your departure, ", "Well, for your departure region, "};
    static const char *const o_enr[] = {"Enroute, ", "On the way, ", "Enroute lets look look at this one, ",
                                        "On the way there we have, ", "Enroute let's look at this one... ",
                                        "Lemme also give you this one... "};
    static const char *const o_arr[] = {"For your destination, ah, ", "For your destination, hmmm, ",
                                        "For your destination, let's see what I can find here, ",
                                        "For your destination, let's see what we've got here, ",
                                        "For your destination, hold on, ", "For your destination, well, "};
    const int r1 = rand_1_to(6), r2 = rand_1_to(6), r3 = rand_1_to(6);
    // Each section starts from the stored weather, whatever the one before it decoded; the
    // last section's observation time stays for the next request's departure time.
    const weather_records stored = stored_weather();
    const float previous_time = wxr_ztime;
    float latest = 0.0f;
    restore_weather(stored);
    add(dep, o_dep[r1 - 1]);
    spit_a_field(alat, alon, dep, 0);
    latest = fltmax2(latest, wxr_ztime);
    restore_weather(stored);
    add(enr, o_enr[r2 - 1]);
    spit_a_field((alat + blat) * 0.5f, fltwrap((alon + blon) * 0.5f, -180.0f, 180.0f), enr, 1);
    latest = fltmax2(latest, wxr_ztime);
    restore_weather(stored);
    add(arr, o_arr[r3 - 1]);
    spit_a_field(blat, fltwrap(blon, -180.0f, 180.0f), arr, 2);
    latest = fltmax2(latest, wxr_ztime);
    const float last_time = wxr_ztime;
    restore_weather(stored);
    wxr_ztime = last_time;
    double nm = 0.0;
    long long course = 0;
    route(alat, alon, blat, blon, &nm, &course);
    // Departure half an hour after the latest report of this briefing; with none, after the
    // time the last briefing left.
    const float departs = (latest > 0.0f ? latest : previous_time) + 1800.0f;
    add(req, who + "planning a flight from " + a.name + " to " + b.name + ". Estimated time of departure will be " +
                 hhmm(departs) + " zulu, ");
    if (set.Vcruise > 1.0f) {
        const long long tenths = std::llround((static_cast<float>(nm) / set.Vcruise + 0.6f) * 10.0f);
        add(req, "estimating " + num(tenths / 10) + "." + num(tenths % 10) + " hours enroute at ");
    } else {
        add(req, "at ");
    }
    add(req, num(static_cast<long long>(set.alt)) + " feet, and requesting a standard.");
    char course_text[8];
    std::snprintf(course_text, sizeof course_text, "%03lld", course);
    add(req, " The route is " + num(std::llround(nm)) + " nautical miles, true course " + course_text + ".");
    return 1;
}
