// Terrashaper's navaid tab: the planet's navaids, one type at a time.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "WRL_MAIN.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"
#include "HL_WINDOWS.H"

namespace {

// First and last index of the navaids of a type; last < first when there is none.
void type_range(int type, int *first, int *last)
{
    *first = 999999;
    *last = -999999;
    for (int k = 0; k < static_cast<int>(vec_nav.size()); ++k)
        if (vec_nav[k].type == type) {
            *first = intmin2(*first, k);
            *last = intmax2(*last, k);
        }
}

void pick_on_map()
{
    const float lat = ret_lat(inp.my), lon = ret_lon(inp.mx, inp.my);
    float best = 9999.0f;
    for (int k = 0; k < static_cast<int>(vec_nav.size()); ++k) {
        const vec_nav_struct &n = vec_nav[k];
        if (n.lat < set.map_lat_file || n.lat > set.map_lat_file + 1.0f || n.lon < set.map_lon_file ||
            n.lon > set.map_lon_file + 1.0f)
            continue;
        const float d = std::sqrt((lat - n.lat) * (lat - n.lat) + (lon - n.lon) * (lon - n.lon));
        if (d < best) {
            best = d;
            set.nav_index = k;
            mnu.search_type = n.type;
        }
    }
}

void navaid_fields(vec_nav_struct &n)
{
    const int type = mnu.search_type;
    float heading, angle, freq = static_cast<float>(n.frq);
    navaid_shown(n.psi_true, type, &heading, &angle);
    BTN_flt(244.0f, 285.0f, &n.lat, 7, 5, 1, lng.text[57]);
    BTN_flt(234.0f, 235.0f, &n.lon, 8, 5, 1, lng.text[58]);
    BTN_flt(264.0f, 185.0f, &n.h, 5, 0, 1, lng.text[59]);
    if (type != 2) BTN_flt(264.0f, 135.0f, &heading, 5, 2, 1, lng.text[type == 3 ? 61 : 60]);
    if (type == 6) BTN_flt(274.0f, 85.0f, &angle, 4, 2, 1, lng.text[62]);
    BTN_flt(264.0f, 35.0f, &freq, 5, 0, 0, lng.text[63]);
    n.psi_true = navaid_stored(type, heading, angle);
    n.frq = static_cast<int>(freq);
}

}  // namespace

void navaid_shown(float psi_true, int type, float *heading, float *angle)
{
    *heading = psi_true;
    *angle = 0.0f;
    if (type != 6) return;
    // A glide slope keeps its angle in the thousands: heading + 100000 x angle.
    const long r = std::lround(psi_true);
    *heading = static_cast<float>(r - 1000 * (r / 1000));
    *angle = static_cast<float>(r / 1000) / 100.0f;
}

float navaid_stored(int type, float heading, float angle)
{
    return type == 6 ? heading + angle * 100000.0f : heading;
}

void add_navaid()
{
    int first, last;
    type_range(mnu.search_type, &first, &last);
    int slot = last + 1;
    if (last < first) {
        // No navaid of the type yet: before the first of a higher type, else at the end.
        slot = static_cast<int>(vec_nav.size());
        for (int k = 0; k < static_cast<int>(vec_nav.size()); ++k)
            if (vec_nav[k].type > mnu.search_type) {
                slot = k;
                break;
            }
    }
    vec_nav_struct n = zero_nav;
    n.type = mnu.search_type;
    std::memcpy(n.id, "    ", 5);
    std::strcpy(n.name, "Untitled");
    vec_nav.insert(vec_nav.begin() + slot, n);
    set.nav_index = slot;
    // The name field becomes the one being typed into, holding the new name.
    mnu.entry_field = 2;
    std::snprintf(g_cs_input, sizeof g_cs_input, "%s", n.name);
    nav_hash_rebuild();
}

namespace {

bool same_navaid(const vec_nav_struct &a, const vec_nav_struct &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The selected navaid as the tab left it in the last frame (the map, drawn first, drags it).
struct {
    vec_nav_struct navaid;
    int index = -1;
    std::size_t count = 0;
    long frame = -10;
} seen_nav;

void navaid_tab();

}  // namespace

// The navaids are marked changed only when the user changes one: looking, choosing or
// clicking beside the fields marks nothing, nor what the tab brings within its limits.
void handle_nav()
{
    const std::size_t count = vec_nav.size();
    const int index = intlim(set.nav_index, 0, intmax2(0, static_cast<int>(count) - 1));
    const bool pressing = inp.mouse_clicked || inp.now_dragging || inp.mouse_lifted;
    if (pressing && seen_nav.index == index && seen_nav.count == count && index < static_cast<int>(count) &&
        clk.cntr - seen_nav.frame >= 0 && clk.cntr - seen_nav.frame <= 1 && !same_navaid(vec_nav[index], seen_nav.navaid))
        set.nav_dirty = 1;
    const vec_nav_struct at_start = index < static_cast<int>(count) ? vec_nav[index] : zero_nav;
    navaid_tab();
    if (vec_nav.size() != count) set.nav_dirty = 1;
    else if ((inp.mouse_clicked || mnu.entry_field >= 2) && index < static_cast<int>(count) &&
             !same_navaid(vec_nav[index], at_start))
        set.nav_dirty = 1;
    seen_nav.index = -1;
    if (vec_nav.empty()) return;
    seen_nav.index = intlim(set.nav_index, 0, static_cast<int>(vec_nav.size()) - 1);
    seen_nav.navaid = vec_nav[seen_nav.index];
    seen_nav.count = vec_nav.size();
    seen_nav.frame = clk.cntr;
}

namespace {

void navaid_tab()
{
    const int count = static_cast<int>(vec_nav.size());
    set.nav_index = intlim(set.nav_index, 0, intmax2(0, count - 1));
    if (count > 0) move_to_right_file(vec_nav[set.nav_index].lat, vec_nav[set.nav_index].lon, 1);
    if (mnu.search_type == 0 || mnu.search_type == 1) mnu.search_type = 2;

    static const struct {
        int type;
        float y;
        int text;
    } types[9] = {{2, 340.0f, 47}, {3, 320.0f, 48}, {4, 300.0f, 49}, {5, 280.0f, 50},  {6, 260.0f, 51},
                  {7, 240.0f, 52}, {8, 220.0f, 53}, {9, 200.0f, 54}, {12, 180.0f, 55}};
    for (const auto &t : types) BTN_is_int(26.0f, t.y, &mnu.search_type, t.type, lng.text[t.text]);

    if (count > 0) {
        int first, last;
        type_range(mnu.search_type, &first, &last);
        if (last >= first) {
            static char search[500] = "";
            const bool editing = mnu.entry_field >= 2;
            BTN_big_name_list(BIG_LIST_NAVAIDS, 20.0f, 536.0f, &set.nav_index, editing ? set.nav_index : first,
                              editing ? set.nav_index : last, search);
            set.nav_index = intlim(set.nav_index, 0, count - 1);
            vec_nav_struct &n = vec_nav[set.nav_index];
            // The field holds the whole name, as the airport tab's does: entering it must not
            // cut the longest shipped names (38 characters) to the field's width.
            BTN_enterstring(12.0f, 380.0f, n.name, static_cast<int>(sizeof n.name), 2, "");
            BTN_enterstring(267.0f, 380.0f, n.id, 5, 3, "");
            OGL_string(46, 152.0f, 360.0f, lng.text[81], 9999.0f, 'j');
            OGL_string(46, 152.0f, 350.0f, lng.text[85], 9999.0f, 'j');
        }
        vec_nav_struct &n = vec_nav[set.nav_index];
        n.id[4] = 0;
        navaid_fields(n);
    }
    if (BTN_action(70.0f, 664.0f, 0, 0, lng.text[337])) add_navaid();
    if (BTN_action(240.0f, 664.0f, 0, 0, lng.text[338]) && !vec_nav.empty()) {
        vec_nav.erase(vec_nav.begin() + intlim(set.nav_index, 0, static_cast<int>(vec_nav.size()) - 1));
        mnu.entry_field = -1;
        nav_hash_rebuild();
    }
    if (inp.mouse_clicked && in_map_rect(inp.mx, inp.my)) pick_on_map();
}

}  // namespace
