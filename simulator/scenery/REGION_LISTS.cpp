// The lists of the loaded region, made again at every shift: which airports, navaids, fixes
// and airway segments lie in it, short index lists of its airports (the 200 nearest its
// middle when it has more), VORs, NDBs and fixes,
// the runway geometry of its airports, the airport and navaid menus, and how busy the radio is.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "SCENERY.H"

int vor_lcl_to_wrl[200], vor_lcl_max = -1;
int ndb_lcl_to_wrl[200], ndb_lcl_max = -1;
int fix_lcl_to_wrl[FIX_LCL_SLOTS], fix_lcl_max = -1;
int apt_lite_level[APT_LCL_SLOTS];

namespace {

void make_menu(int menu, int parent, const char *title)
{
    if (scn_services.create_menu) scn_services.create_menu(menu, parent, title);
}

void add_menu_item(int menu, int item, int code, const char *text, int not_korean)
{
    if (scn_services.append_menu) scn_services.append_menu(menu, item, code, text, not_korean);
}

struct region_box {
    float south, north, west, east;
    bool holds(float lat, float lon) const { return lat >= south && lat <= north && lon >= west && lon <= east; }
};

region_box the_region()
{
    const int P = regn_planet();
    return {float(env.lat_sou), float(env.lat_sou + lat_secs[P]), float(env.lon_wes), float(env.lon_wes + lon_secs[P])};
}

void clear_menus()
{
    if (!scn_services.clear_menu_names) return;
    for (int k = 0; k < 200; ++k) {
        for (int m : {20 + k, 220 + k, 420 + k, 620 + k}) scn_services.clear_menu_names(m, -1);
        for (int m = 7; m <= 13; ++m) scn_services.clear_menu_names(m, k);
    }
}

void mark_inreg(const region_box &b)
{
    for (vec_awy_struct &w : vec_awy) w.inreg = b.holds(w.lat[0], w.lon[0]) || b.holds(w.lat[1], w.lon[1]);
    for (vec_fix_struct &f : vec_fix) f.inreg = b.holds(f.lat, f.lon);
    for (vec_apt_struct &a : vec_apt) a.inreg = !a.rwy.empty() && b.holds(a.rwy[0].lat, a.rwy[0].lon);
    for (vec_nav_struct &n : vec_nav) n.inreg = b.holds(n.lat, n.lon);
}

// Which airports of the region make the list. A busy region holds more than it has room
// for: it keeps those nearest the region's middle, where the flight is, and the selected
// one (by name order the first would be numbered heliports).
std::vector<char> airports_to_list(const region_box &b)
{
    std::vector<char> listed(vec_apt.size(), 0);
    const float mid_lat = 0.5f * (b.south + b.north), mid_lon = 0.5f * (b.west + b.east);
    const float squeeze = std::cos(mid_lat * 0.0174533f);
    std::vector<std::pair<float, int>> near;
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a) {
        const vec_apt_struct &apt = vec_apt[a];
        if (!apt.inreg) continue;
        const float dlat = apt.rwy[0].lat - mid_lat, dlon = (apt.rwy[0].lon - mid_lon) * squeeze;
        near.push_back({a == msc.loc_apt_wrl ? -1.0f : dlat * dlat + dlon * dlon, a});
    }
    if (near.size() > APT_LCL_SLOTS) {
        std::nth_element(near.begin(), near.begin() + APT_LCL_SLOTS, near.end());
        near.resize(APT_LCL_SLOTS);
    }
    for (const auto &n : near) listed[static_cast<size_t>(n.second)] = 1;
    return listed;
}

// A menu holds 200 items: what would not fit is left out, once told.
void tell_menu_full(const vec_apt_struct &a, const char *what)
{
    // Once a run for each airport and kind, not at every shift of the region.
    static std::set<std::string> told;
    if (!told.insert(std::string(a.id, strnlen(a.id, 5)) + what).second) return;
    char line[120];
    std::snprintf(line, sizeof line, "Airport %.4s %.39s has more %s than its menu holds:", a.id, a.name, what);
    report_alert(0, line, "the rest are left out of the menu.", "", "", ALERT_NOTICE);
}

// A helipad ('H' number) has no final to start on, nor has a heliport, whose runways are pads.
bool has_final(const vec_rwy_struct &r) { return r.numstr[0] != 'x' && r.numstr[0] != 'H'; }
bool airport_has_final(const vec_apt_struct &a)
{
    if (a.type == 17 || a.type == 20) return false;
    for (const vec_rwy_struct &r : a.rwy)
        if (has_final(r)) return true;
    return false;
}

void airport_menus(int k, int a, float *radio_sum)
{
    vec_apt_struct &apt = vec_apt[a];
    const bool finals = airport_has_final(apt);
    make_menu(20 + k, 1600 + k, "");
    make_menu(220 + k, 1800 + k, "");
    if (finals) make_menu(420 + k, 2000 + k, "");
    if (finals) make_menu(620 + k, 2200 + k, "");
    const int starts = static_cast<int>(apt.sta.size());
    for (int s = 0; s < starts && s < MENU_ITEMS; ++s) {
        char name[MENU_TEXT_SIZE];
        C_to_C(apt.sta[s].name, name);
        add_menu_item(20 + k, s, (20 + k) * 200 + s, name, 1);
    }
    if (starts > MENU_ITEMS) tell_menu_full(apt, "start locations");
    bool cut = false;
    for (int r = 0; r < static_cast<int>(apt.rwy.size()); ++r) {
        if (apt.rwy[r].numstr[0] == 'x') continue;
        *radio_sum += apt.rwy[r].len;
        if (2 * r + 1 >= MENU_ITEMS) {
            cut = true;
            continue;
        }
        char ends[2][500], label[2][500];
        get_rway_strings(a, r, ends[0], ends[1]);
        for (int e = 0; e < 2; ++e) {
            if (scn_services.runway_label) scn_services.runway_label(ends[e], label[e]);
            else C_to_C(ends[e], label[e]);
            label[e][MENU_TEXT_SIZE - 1] = 0;
        }
        for (int m : {220 + k, 420 + k, 620 + k}) {
            // The finals' menus leave a pad's items empty.
            if (m != 220 + k && !(finals && has_final(apt.rwy[r]))) continue;
            for (int e = 0; e < 2; ++e) add_menu_item(m, 2 * r + e, m * 200 + 2 * r + e, label[e], 1);
        }
    }
    if (cut) tell_menu_full(apt, "runways");
}

}  // namespace

void build_region_lists()
{
    clear_menus();
    const region_box box = the_region();
    mark_inreg(box);
    vec_rwy_geo.clear();
    // Only listed airports get geometry: no runway keeps an index into the last region's.
    for (vec_apt_struct &a : vec_apt)
        for (vec_rwy_struct &r : a.rwy) r.geo_ind = -1;

    float radio_sum = 0.0f;
    apt_lcl_max = -1;
    const std::vector<char> listed = airports_to_list(box);
    for (apt_wrl = 0; apt_wrl < static_cast<int>(vec_apt.size()) && apt_lcl_max < APT_LCL_SLOTS - 1; ++apt_wrl) {
        vec_apt_struct &a = vec_apt[apt_wrl];
        if (!listed[static_cast<size_t>(apt_wrl)]) continue;
        radio_sum += 1.0f;
        ++apt_lcl_max;
        apt_lcl_to_wrl[apt_lcl_max] = apt_wrl;
        apt_lite_level[apt_lcl_max] = 10;
        for (rwy_wrl = 0; rwy_wrl < static_cast<int>(a.rwy.size()); ++rwy_wrl) {
            a.rwy[rwy_wrl].geo_ind = static_cast<int>(vec_rwy_geo.size());
            build_runway_polygons(apt_wrl, rwy_wrl, a.rwy[rwy_wrl].geo_ind);
        }
        for (rwy_wrl = 0; rwy_wrl < static_cast<int>(a.rwy.size()); ++rwy_wrl)
            build_runway_lights(apt_wrl, rwy_wrl, a.rwy[rwy_wrl].geo_ind);
        char name[26];
        C_to_C(a.name, name);
        const int k = apt_lcl_max;
        add_menu_item(8, k, 1600 + k, name, 1);
        add_menu_item(9, k, 1800 + k, name, 1);
        if (airport_has_final(a)) add_menu_item(10, k, 2000 + k, name, 1);
        if (airport_has_final(a)) add_menu_item(11, k, 2200 + k, name, 1);
        add_menu_item(7, k, CMD_AIRPORT_MAPS + k, name, 1);
    }
    apt_lcl_max = intlim(apt_lcl_max, -1, APT_LCL_SLOTS - 1);
    for (int k = 0; k <= apt_lcl_max; ++k) airport_menus(k, apt_lcl_to_wrl[k], &radio_sum);
    msc.radio_busy_fac = fltlim(radio_sum / 200000.0f, 0.0f, 1.0f);

    vor_lcl_max = ndb_lcl_max = -1;
    for (nav_wrl = 0; nav_wrl < static_cast<int>(vec_nav.size()); ++nav_wrl) {
        const vec_nav_struct &n = vec_nav[nav_wrl];
        if (!n.inreg) continue;
        char name[MENU_TEXT_SIZE];
        C_to_C(n.name, name);
        if (n.type == 3 && vor_lcl_max < 199) {
            vor_lcl_to_wrl[++vor_lcl_max] = nav_wrl;
            add_menu_item(12, vor_lcl_max, CMD_VOR_STARTS + vor_lcl_max, name, 1);
        } else if (n.type == 2 && ndb_lcl_max < 199) {
            ndb_lcl_to_wrl[++ndb_lcl_max] = nav_wrl;
            add_menu_item(13, ndb_lcl_max, CMD_NDB_STARTS + ndb_lcl_max, name, 1);
        }
    }
    fix_lcl_max = -1;
    for (int f = 0; f < static_cast<int>(vec_fix.size()) && fix_lcl_max < FIX_LCL_SLOTS - 1; ++f)
        if (vec_fix[f].inreg) fix_lcl_to_wrl[++fix_lcl_max] = f;
}
