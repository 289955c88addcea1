// Terrashaper's airport tab: the planet's airports, their runways and taxiways and their
// start locations, beside the map that drags them.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_APT.H"
#include "IO_ENV.H"
#include "WRL_MAIN.H"
#include "HL_CLOCK.H"
#include "HL_MENUS.H"
#include "IO_PRF.H"
#include "HL_WINDOWS.H"

namespace {

// Why the last press did nothing, shown under the map until the next press.
char apt_status[120] = "";

// The search typed in the airport list.
char apt_search[500] = "";

// A new or removed airport ends any typing: what was typed belongs to the airport it was typed
// for, and a search would take the selection back to its match.
void end_typing()
{
    apt_search[0] = 0;
    if (mnu.entry_field >= 0) g_cs_input[0] = 0;
    mnu.entry_field = -1;
}

// The selected airport and its name as the typing of its name began (index -1: no name is
// being typed); a new name moves it when the typing ends.
struct {
    int index = -1;
    char name[sizeof vec_apt_struct::name];
} named;

vec_apt_struct *selected_airport()
{
    if (set.apt_index < 0 || set.apt_index >= static_cast<int>(vec_apt.size())) return nullptr;
    return &vec_apt[set.apt_index];
}

// The selected airport moved to its place in the lists' name order, the selection following.
void keep_in_name_order()
{
    const int n = static_cast<int>(vec_apt.size()), k = set.apt_index;
    if (k < 0 || k >= n) return;
    const auto before = [](const vec_apt_struct &a, const vec_apt_struct &b) {
        return name_order(a.name, b.name) < 0;
    };
    int to = k;
    while (to > 0 && before(vec_apt[k], vec_apt[to - 1])) --to;
    if (to == k)
        while (to + 1 < n && before(vec_apt[to + 1], vec_apt[k])) ++to;
    if (to == k) return;
    const auto at = vec_apt.begin();
    if (to < k) std::rotate(at + to, at + k, at + k + 1);
    else std::rotate(at + k, at + k + 1, at + to + 1);
    set.apt_index = to;
    apt_hash_rebuild();
    mark_near_cell();
}

void clamp_selection()
{
    set.apt_index = intlim(set.apt_index, 0, intmax2(0, static_cast<int>(vec_apt.size()) - 1));
    const vec_apt_struct *a = selected_airport();
    const int runways = a ? static_cast<int>(a->rwy.size()) : 0, starts = a ? static_cast<int>(a->sta.size()) : 0;
    set.rwy_index = intlim(set.rwy_index, 0, intmax2(0, runways - 1));
    set.sta_index = intlim(set.sta_index, 0, intmax2(0, starts - 1));
}

// A packed pair of both ends (end 1 + end 2 / 10000) edited as two whole numbers.
void packed_pair(float x, float y1, float y2, float *packed, int text1, int text2)
{
    const float end1 = std::trunc(*packed);
    float e1 = end1, e2 = std::round((*packed - end1) * 10000.0f);
    BTN_flt(x, y1, &e1, 4, 0, 0, lng.text[text1]);
    BTN_flt(x, y2, &e2, 4, 0, 0, lng.text[text2]);
    *packed = std::trunc(e1) + e2 / 10000.0f;
}

void runway_list(const vec_apt_struct &a)
{
    static int last_apt = -1, scroll = 0;
    if (set.apt_index != last_apt) scroll = 0;
    last_apt = set.apt_index;
    const int n = static_cast<int>(a.rwy.size());
    BTN_frame2(16, 20.0f, 23.0f, 70.0f, 176.0f, "");
    scroll = intlim(scroll, 0, intmax2(0, n - 1));
    BTN_vert_slider(105.0f, 23.0f, 229.0f, 0, intmax2(0, n - 1), &scroll);
    for (int r = scroll; r < n && r - scroll <= 16; ++r) {
        const float y = 188.0f - 10.0f * (r - scroll);
        char end1[16], end2[16], row[40];
        get_rway_strings(set.apt_index, r, end1, end2);
        std::snprintf(row, sizeof row, "%.3s / %.3s", end1, end2);
        if (r == set.rwy_index) OGL_fillrect(47, 0.5f, 24.0f, y - 2.0f, 64.0f, 10.0f);
        OGL_string(46, 28.0f, y, row, 9999.0f, 'j');
        if (inp.mouse_clicked && inp.mx >= 26.0f && inp.mx <= 86.0f && inp.my >= y - 2.0f && inp.my <= y + 8.0f)
            set.rwy_index = r;
    }
    clamp_selection();
}

void runway_fields(vec_rwy_struct &r)
{
    BTN_chars(270.0f, 145.0f, r.numstr, 3, lng.text[37]);
    // Far enough left that the position's unit ends before the length's and width's labels.
    BTN_flt(190.0f, 45.0f, &r.lat, 8, 6, 1, lng.text[35]);
    BTN_flt(180.0f, 95.0f, &r.lon, 9, 6, 1, lng.text[36]);
    BTN_flt_range(360.0f, 145.0f, &r.psi_true, 5, 2, 0.0f, 360.0f, lng.text[38]);
    BTN_flt_range(360.0f, 95.0f, &r.len, 5, 0, 1.0f, 99999.0f, lng.text[39]);
    BTN_flt(370.0f, 45.0f, &r.width, 4, 0, 0, lng.text[40]);
    packed_pair(510.0f, 145.0f, 95.0f, &r.disp, 41, 42);
    // The blast pads name no end: the displaced field beside each says which, and a unit
    // would run under the lights' lists.
    packed_pair(660.0f, 145.0f, 95.0f, &r.blast, 43, 44);
    BTN_flt(530.0f, 45.0f, &r.roughness, 3, 2, 0, "runway roughness ratio");
    int a[2], b[2], c[2];
    code_to_lgts(a, b, c, r.code);
    const bool taxiway = std::strncmp(r.numstr, "xxx", 3) == 0;
    if (taxiway) a[0] = a[1] = c[0] = c[1] = 0;
    for (int e = 0; e < 2; ++e) {
        const float y = e == 0 ? 145.0f : 95.0f;
        BTN_textlist(760.0f, y, &a[e], lng.text[82], "");
        BTN_textlist(840.0f, y, &b[e], lng.text[83], "");
        BTN_textlist(947.0f, y, &c[e], lng.text[84], "");
    }
    if (taxiway) b[1] = b[0];
    r.code = lgts_to_code(a, b, c);
}

void airport_fields(vec_apt_struct &a)
{
    // The field holds the whole name: entering it must not cut the longer shipped names (about
    // one in fifteen) to the field's width; it starts further left to stay clear of the id.
    BTN_enterstring(12.0f, 380.0f, a.name, static_cast<int>(sizeof a.name), 2, "");
    BTN_enterstring(267.0f, 380.0f, a.id, 5, 3, "");
    OGL_string(46, 170.0f, 360.0f, lng.text[81], 9999.0f, 'j');
    OGL_string(46, 170.0f, 350.0f, lng.text[85], 9999.0f, 'j');
    BTN_flt(80.0f, 305.0f, &a.h, 5, 0, 1, lng.text[30]);
    BTN_flt(100.0f, 255.0f, &a.twr_hgt, 3, 0, 0, lng.text[64]);
    BTN_xchr(180.0f, 315.0f, &a.atc_twr, lng.text[31]);
    BTN_xchr(180.0f, 295.0f, &a.def_bld, lng.text[32]);
    if (!a.rwy.empty()) BTN_xchr(180.0f, 235.0f, &a.rwy[set.rwy_index].dis_left, lng.text[87]);
    if (a.atc_twr) BTN_xchr(180.0f, 215.0f, &a.twr_vis, "|-default tower is visible");
    if (!a.rwy.empty()) {
        vec_rwy_struct &r = a.rwy[set.rwy_index];
        int first = r.shoulder == 1, second = r.shoulder == 2;
        if (BTN_bool(180.0f, 275.0f, &first, lng.text[56], 0)) second = 0;
        if (BTN_bool(180.0f, 255.0f, &second, lng.text[66], 0)) first = 0;
        r.shoulder = first ? 1 : second ? 2 : 0;
    }
    static const int types[3] = {1, 16, 17};
    int item = a.type == 16 ? 1 : a.type == 17 ? 2 : 0;
    BTN_textlist(47.0f, 355.0f, &item, lng.text[67], lng.text[90]);
    a.type = types[intlim(item, 0, 2)];
    if (!a.sta.empty()) {
        vec_sta_struct &s = a.sta[set.sta_index];
        BTN_flt_range(270.0f, 195.0f, &s.psi, 3, 0, 0.0f, 360.0f, lng.text[65]);
        BTN_enterstring(370.0f, 195.0f, s.name, 40, set.sta_index + 4, lng.text[86]);
    }
    if (!a.rwy.empty()) {
        vec_rwy_struct &r = a.rwy[set.rwy_index];
        int surface = code_with_tex(r.surf_tex) - 1;
        BTN_textlist(790.0f, 195.0f, &surface, lng.text[33], lng.text[34]);
        r.surf_tex = tex_with_code(surface + 1);
        BTN_textlist(959.0f, 195.0f, &r.markings, lng.text[88], lng.text[89]);
    }
}

// The selected airport as it was before this frame's widgets ran. Its vectors keep their
// room from frame to frame, so taking it allocates nothing once warm.
vec_apt_struct at_start;

void copy_airport(vec_apt_struct &to, const vec_apt_struct &from)
{
    std::memcpy(static_cast<void *>(&to), static_cast<const void *>(&from), offsetof(vec_apt_struct, rwy));
    to.rwy = from.rwy;
    to.sta = from.sta;
    to.soc = from.soc;
}

template <class T> bool same_rows(const std::vector<T> &a, const std::vector<T> &b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool same_airport(const vec_apt_struct &a, const vec_apt_struct &b)
{
    return std::memcmp(static_cast<const void *>(&a), static_cast<const void *>(&b), offsetof(vec_apt_struct, rwy)) ==
               0 &&
           same_rows(a.rwy, b.rwy) && same_rows(a.sta, b.sta) && same_rows(a.soc, b.soc);
}

void mark_edited(vec_apt_struct &a)
{
    a.edited = true;
    set.apt_dirty = 1;
}

// The selected airport as the tab left it in the last frame: the map, drawn before the tab,
// drags its runways, starts and tower.
struct last_seen {
    vec_apt_struct airport;
    int index = -1;
    std::size_t count = 0;
    const vec_apt_struct *list = nullptr;
    long frame = -10;
} seen;

}  // namespace

void normalise_numstr(char numstr[4])
{
    for (int k = 0; k < 3; ++k) {
        const char c = numstr[k];
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (char_to_code(upper) == 0) {
            numstr[k] = '0';
            continue;
        }
        static const char from[] = "ABDKMQSWY", to[] = "C9LCRLxRx";
        if (const char *p = std::strchr(from, upper); p && upper) numstr[k] = to[p - from];
    }
}

void sort_runways()
{
    vec_apt_struct *a = selected_airport();
    if (!a) return;
    std::vector<vec_rwy_struct> &r = a->rwy;
    const int n = static_cast<int>(r.size());
    auto taxi = [&](int k) { return r[k].numstr[0] == 'x'; };
    for (int v = 0; v < n; ++v)
        for (int w = 0; w < n; ++w) {
            if (v == w) continue;
            const int lo = intmin2(v, w), hi = intmax2(v, w);
            const bool out = (taxi(lo) && !taxi(hi)) ||
                             (taxi(lo) == taxi(hi) && r[hi].len + r[hi].width > r[lo].len + r[lo].width);
            if (!out) continue;
            std::swap(r[v], r[w]);
            if (set.rwy_index == v) set.rwy_index = w;
            else if (set.rwy_index == w) set.rwy_index = v;
        }
}

void adddel_rwy(int add)
{
    vec_apt_struct *a = selected_airport();
    if (!a) return;
    if (add) {
        a->rwy.push_back(zero_rwy);
        set.rwy_index = static_cast<int>(a->rwy.size()) - 1;
        vec_rwy_struct &r = a->rwy.back();
        r.lat = a->rwy[0].lat;
        r.lon = a->rwy[0].lon;
        std::memcpy(r.numstr, "xxx", 4);
        r.len = 2000.0f;
        r.width = 100.0f;
        const int one[2] = {1, 1};
        r.code = lgts_to_code(one, one, one);
        r.surf_tex = TEX_RWY_LINE;
        r.shoulder = 0;
        r.markings = 0;
        r.roughness = 0.25f;
        r.dis_left = 0;
        return;
    }
    if (a->rwy.empty()) return;
    // The panel and the map follow runway 0: an airport keeps at least one.
    if (a->rwy.size() == 1) {
        std::snprintf(apt_status, sizeof apt_status, "An airport needs at least one runway: add another first.");
        return;
    }
    if (set.rwy_index >= 0 && set.rwy_index < static_cast<int>(a->rwy.size()))
        a->rwy.erase(a->rwy.begin() + set.rwy_index);
}

void adddel_sta(int add)
{
    vec_apt_struct *a = selected_airport();
    if (!a) return;
    if (add) {
        a->sta.push_back(zero_sta);
        set.sta_index = static_cast<int>(a->sta.size()) - 1;
        if (!a->rwy.empty()) {
            a->sta.back().lat = a->rwy[0].lat;
            a->sta.back().lon = a->rwy[0].lon;
        }
        return;
    }
    if (set.sta_index >= 0 && set.sta_index < static_cast<int>(a->sta.size()))
        a->sta.erase(a->sta.begin() + set.sta_index);
}

namespace {

// The loaded cell's ground at (lat, lon), in feet: its node grid's height there, in between nodes
// as the quad's corners give it.
float cell_ground_feet(float lat, float lon)
{
    const int imax = cell_imax(), jmax = cell_jmax();
    const float fi = fltlim((lon - set.map_lon_file) * imax, 0.0f, static_cast<float>(imax));
    const float fj = fltlim((lat - set.map_lat_file) * jmax, 0.0f, static_cast<float>(jmax));
    const int i = intlim(static_cast<int>(fi), 0, imax - 1), j = intlim(static_cast<int>(fj), 0, jmax - 1);
    const float u = fi - i, v = fj - j;
    const float metres = (1.0f - u) * (1.0f - v) * planexyz[i][j][1] + u * (1.0f - v) * planexyz[i + 1][j][1] +
                         (1.0f - u) * v * planexyz[i][j + 1][1] + u * v * planexyz[i + 1][j + 1][1];
    return metres * con.mtrstoft;
}

// The installation's airports are never written: one is changed into a package, not removed.
bool removable(const vec_apt_struct &a)
{
    if (!apt_from_planet_file(a)) return true;
    std::snprintf(apt_status, sizeof apt_status, "%s comes with Kestovar and cannot be deleted; edit it instead.",
                  a.id[0] ? a.id : "This airport");
    return false;
}

}  // namespace

void adddel_apt(int add)
{
    if (add) {
        // Where the map shows, inside the loaded cell.
        const float mid_x = 0.5f * (mapv.map_bound_x1 + mapv.map_bound_x2),
                    mid_y = 0.5f * (mapv.map_bound_y1 + mapv.map_bound_y2);
        const float lat = fltlim(ret_lat(mid_y), set.map_lat_file + 0.001f, set.map_lat_file + 0.999f);
        const float lon = fltlim(ret_lon(mid_x, mid_y), set.map_lon_file + 0.001f, set.map_lon_file + 0.999f);
        vec_apt.push_back(zero_apt);
        set.apt_index = static_cast<int>(vec_apt.size()) - 1;
        vec_apt_struct &a = vec_apt.back();
        std::memcpy(a.id, "0000", 5);
        std::snprintf(a.name, sizeof a.name, "Untitled");
        a.type = 1;
        adddel_rwy(1);
        // The first runway is a runway, named for its heading (north), not a taxiway.
        vec_rwy_struct &r = a.rwy[0];
        r.lat = lat;
        r.lon = lon;
        std::memcpy(r.numstr, "36", 3);
        // It stands on the ground the cell shows there, and Vantrel starts a flight from it on
        // its runway.
        a.h = std::round(cell_ground_feet(lat, lon));
        adddel_sta(1);
        vec_sta_struct &st = a.sta.back();
        st.psi = r.psi_true;
        std::snprintf(st.name, sizeof st.name, "Runway %.3s", r.numstr);
        a.edited = true;
        keep_in_name_order();
        named.index = -1;
    } else if (selected_airport()) {
        if (!removable(*selected_airport())) return;
        named.index = -1;
        apt_home_changed(*selected_airport());
        vec_apt.erase(vec_apt.begin() + set.apt_index);
    } else {
        return;
    }
    set.apt_dirty = 1;
    apt_hash_rebuild();
    mark_near_cell();
}

namespace {

// Removing an airport takes its runways and start locations with it: asked first.
bool confirm_delete()
{
    const vec_apt_struct *a = selected_airport();
    if (!a || !removable(*a)) return false;
    std::string name = a->name[0] ? a->name : "the airport without a name";
    if (a->id[0]) name += std::string(" (") + a->id + ")";
    return VEZEZU_ask("Delete ", name.c_str(), " with its runways and start locations?", "Delete", "Keep it") == 1;
}

void airport_tab()
{
    if (vec_apt.empty()) return;
    clamp_selection();
    if (inp.mouse_clicked && prg.menu_up < 0 && wnd.win_y < 750.0f) apt_status[0] = 0;
    // An airport is edited when the user changes it: looking at it, choosing it or clicking
    // beside its fields leaves the file's text of it as it was.
    const int shown = set.apt_index;
    const std::size_t count = vec_apt.size();
    copy_airport(at_start, vec_apt[shown]);
    if (!selected_airport()->rwy.empty())
        move_to_right_file(selected_airport()->rwy[0].lat, selected_airport()->rwy[0].lon, 1);
    mnu.search_type = 1;

    if (BTN_action(60.0f, 689.0f, 0, 0, lng.text[333])) {
        end_typing();
        adddel_apt(1);
    }
    if (BTN_action(60.0f, 664.0f, 0, 0, lng.text[334]) && confirm_delete()) {
        end_typing();
        adddel_apt(0);
    }
    if (vec_apt.empty()) return;
    clamp_selection();
    if (BTN_action(150.0f, 689.0f, 0, 0, lng.text[335])) adddel_rwy(1);
    if (BTN_action(150.0f, 664.0f, 0, 0, lng.text[336])) adddel_rwy(0);
    if (BTN_action(250.0f, 689.0f, 0, 0, lng.text[45])) adddel_sta(1);
    if (BTN_action(250.0f, 664.0f, 0, 0, lng.text[46])) adddel_sta(0);
    clamp_selection();

    const int last = static_cast<int>(vec_apt.size()) - 1;
    const bool editing = mnu.entry_field > 1;
    BTN_big_name_list(BIG_LIST_AIRPORTS, 20.0f, 536.0f, &set.apt_index, editing ? set.apt_index : 0,
                      editing ? set.apt_index : last, apt_search);
    clamp_selection();
    vec_apt_struct &a = *selected_airport();
    airport_fields(a);
    if (apt_status[0]) OGL_string(46, 340.0f, 210.0f, apt_status, 9999.0f, 'j');
    if (a.rwy.empty()) return;
    runway_list(a);
    if (std::fabs(a.twr_lat) < 0.01f && std::fabs(a.twr_lon) < 0.01f) {
        a.twr_lat = a.rwy[0].lat + 0.001f;
        a.twr_lon = a.rwy[0].lon;
    }
    runway_fields(a.rwy[set.rwy_index]);
    normalise_numstr(a.rwy[set.rwy_index].numstr);
    sort_runways();
    // What the tab only brings within its limits as it shows an airport is no edit: the
    // file keeps that airport as it was.
    if (vec_apt.size() != count || shown >= static_cast<int>(vec_apt.size())) return;
    vec_apt_struct &was_shown = vec_apt[shown];
    if ((inp.mouse_clicked || mnu.entry_field >= 2) && !same_airport(was_shown, at_start)) mark_edited(was_shown);
}

// A new name, once typed (Return or a click elsewhere ends the typing), takes the airport to its
// place in the list.
void follow_typed_name()
{
    if (!selected_airport()) {
        named.index = -1;
    } else if (mnu.entry_field == 2 && named.index < 0) {
        named.index = set.apt_index;
        std::memcpy(named.name, vec_apt[set.apt_index].name, sizeof named.name);
    } else if (mnu.entry_field != 2 && named.index >= 0) {
        if (named.index == set.apt_index && std::strcmp(named.name, vec_apt[set.apt_index].name) != 0)
            keep_in_name_order();
        named.index = -1;
    }
}

}  // namespace

void WRL_airports_tab_opened()
{
    // The tab shows the cell being edited: an airport elsewhere (the list's first, the last one
    // chosen) would take the editor to its cell, and a new airport with it.
    const vec_apt_struct *a = selected_airport();
    const float lat0 = set.map_lat_file, lon0 = set.map_lon_file;
    const auto inside = [&](const vec_apt_struct &x) {
        return !x.rwy.empty() && x.rwy[0].lat >= lat0 && x.rwy[0].lat < lat0 + 1.0f && x.rwy[0].lon >= lon0 &&
               x.rwy[0].lon < lon0 + 1.0f;
    };
    if (a && inside(*a)) return;
    float best = 1e30f;
    int nearest = -1;
    for (int k = 0; k < static_cast<int>(vec_apt.size()); ++k) {
        const vec_apt_struct &x = vec_apt[k];
        if (x.rwy.empty()) continue;
        const float dlat = x.rwy[0].lat - (lat0 + 0.5f);
        const float dlon = fltwrap(x.rwy[0].lon - (lon0 + 0.5f), -180.0f, 180.0f) *
                           std::cos((lat0 + 0.5f) * 0.017453292519943f);
        const float d = dlat * dlat + dlon * dlon;
        if (d < best) {
            best = d;
            nearest = k;
        }
    }
    if (nearest < 0) return;
    set.apt_index = nearest;
    set.rwy_index = set.sta_index = 0;
}

void handle_apt()
{
    const bool same_list = !vec_apt.empty() && seen.list == vec_apt.data() && seen.count == vec_apt.size() &&
                           clk.cntr - seen.frame >= 0 && clk.cntr - seen.frame <= 1;
    const bool pressing = inp.mouse_clicked || inp.now_dragging || inp.mouse_lifted;
    if (pressing && same_list && seen.index == set.apt_index && seen.index >= 0 &&
        seen.index < static_cast<int>(vec_apt.size()) && !same_airport(vec_apt[seen.index], seen.airport))
        mark_edited(vec_apt[seen.index]);
    airport_tab();
    follow_typed_name();
    seen.index = -1;
    if (vec_apt.empty() || set.apt_index < 0 || set.apt_index >= static_cast<int>(vec_apt.size())) return;
    copy_airport(seen.airport, vec_apt[set.apt_index]);
    seen.index = set.apt_index;
    seen.count = vec_apt.size();
    seen.list = vec_apt.data();
    seen.frame = clk.cntr;
}
