// The GPS unit: the destination among the airports, navaids and fixes, chosen by mode buttons,
// a step through the list or an identifier typed character by character. The navigation update
// works out course, distance and deviation from what is chosen here; the unit only shows them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "PANEL_PRIVATE.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

int gps_cursor = 0;

namespace {

enum { APT = 1, NDB = 2, VOR = 3, FIX = 11, USER_FIX = 13 };

int list_size(int type)
{
    if (type == APT) return static_cast<int>(vec_apt.size());
    if (type == FIX) return static_cast<int>(vec_fix.size());
    return static_cast<int>(vec_nav.size());
}
bool in_list(int type, int index) { return index >= 0 && index < list_size(type); }

int *remembered(int type)
{
    switch (type) {
    case APT: return &nav.gps_apt_index;
    case VOR: return &nav.gps_vor_index;
    case NDB: return &nav.gps_ndb_index;
    case FIX: return &nav.gps_fix_index;
    default: return nullptr;
    }
}

// The identifier of the destination, or null when the index lies outside its list.
const char *destination_id(int type, int index)
{
    if (type == USER_FIX || !in_list(type, index)) return nullptr;
    if (type == APT) return vec_apt[index].id;
    if (type == FIX) return vec_fix[index].name;
    return vec_nav[index].id;
}
void copy_id(const char *id, std::size_t size)
{
    char *to = nav.nav_id[4];
    std::memset(to, 0, sizeof nav.nav_id[4]);
    for (std::size_t k = 0; k < size && id[k]; ++k) to[k] = id[k];
}
void show_destination_id()
{
    const int t = nav.gps_type, i = nav.gps_use_index;
    if (!destination_id(t, i)) return;
    if (t == APT) copy_id(vec_apt[i].id, sizeof vec_apt[i].id);
    else if (t == FIX) copy_id(vec_fix[i].name, sizeof vec_fix[i].name);
    else copy_id(vec_nav[i].id, sizeof vec_nav[i].id);
}

void choose_mode(int type)
{
    nav.gps_type = type;
    nav.gps_use_index = *remembered(type);
    show_destination_id();
}

// The navaid `step` places on from `from` among those of `type`, wrapping; `from` itself when
// there is none.
int step_navaid(int type, int from, int step)
{
    std::vector<int> of_type;
    for (int i = 0; i < static_cast<int>(vec_nav.size()); ++i)
        if (vec_nav[i].type == type) of_type.push_back(i);
    const int n = static_cast<int>(of_type.size());
    if (n == 0) return from;
    const int pos = static_cast<int>(std::lower_bound(of_type.begin(), of_type.end(), from) - of_type.begin());
    const bool on_one = pos < n && of_type[pos] == from;
    // Off the list's entries, the first one above counts as the first step up.
    const int to = on_one || step < 0 ? pos + step : pos + step - 1;
    return of_type[((to % n) + n) % n];
}

// Character k (1..5) of the identifier turned by `step` on the wheel blank, 0-9, A-Z.
void turn_character(int k, int step)
{
    char *id = nav.nav_id[4];
    for (int j = 0; j < k; ++j)
        if (!id[j]) id[j] = ' ';
    const int code = ((char_to_code(id[k - 1]) + step) % 37 + 37) % 37;
    id[k - 1] = code_to_char(code);
}

struct face {
    float apt[2], vor[2], ndb[2], fix[2], left[2], right[2], up[2], down[2];
};
const face faces[3] = {
    {{64, 11}, {64, -4}, {64, -19}, {64, -34}, {53, 30}, {73, 30}, {63, 20}, {63, 40}},
    {{-64, 25}, {-64, 10}, {-64, -5}, {-64, -20}, {15, -45}, {35, -45}, {-5, -45}, {-25, -45}},
    {{-50, -16}, {-25, -16}, {-50, -33}, {-25, -33}, {0, -16}, {50, -16}, {25, -33}, {25, -16}},
};

// A cursor or step button: the click, then every frame once held past the repeat delay.
bool repeat_button(const float p[2])
{
    return panel_hotspot(p[0], p[1], 6, 1) && (inp.mouse_clicked || inp.delay_dragging);
}

void draw_unit(int face_index)
{
    const bool hm = face_index == 2;
    const int font = hm ? 'r' : 'o';
    const float s = ins_size_now;
    const face &f = faces[face_index];
    const int t = nav.gps_type, i = nav.gps_use_index;

    const float *lamp = t == APT ? f.apt : t == VOR ? f.vor : t == NDB ? f.ndb : t == FIX ? f.fix : nullptr;
    const int lamp_state = t == APT ? 0 : t == VOR ? 1 : t == NDB ? 2 : 3;
    if (lamp) {
        if (hm) panel_draw_sprite(-40 * s, 28 * s, lamp_state);
        else panel_draw_sprite(lamp[0] * s, lamp[1] * s, lamp_state);
    }

    static const float origin[3][2] = {{-7, -4}, {17, -6}, {10, -3}};
    const float tx = origin[face_index][0], ty = origin[face_index][1];
    // The read-outs' rows and columns at the font's spacing about their middle, which follows
    // the slot's size; a name is cut at the read-outs' right edge.
    const panel_text_block b{tx - 9.0f, ty + 5.0f, tx + 52.0f, font};
    char name[20] = "";
    if (t == USER_FIX) std::strcpy(name, "User-Defined Fix");
    else if (t == APT && in_list(APT, i)) C_to_C(vec_apt[i].name, name);
    else if (t != FIX && t != APT && in_list(t, i)) C_to_C(vec_nav[i].name, name);
    b.string(49, tx - 66, ty + 20, name);
    char id[6] = {};
    std::memcpy(id, nav.nav_id[4], 5);
    b.string(49, tx - 66, ty + 10, id);
    if (gps_cursor == 0) b.string(49, tx - 65, ty + 18, "_");
    else b.string(49, tx - 65 + 6.0f * float(gps_cursor - 1), ty + 8, "_");

    b.number(63, tx - 36, ty + 10, wrap_360(finite_or(nav.gps_crnt_course_true + prg.mag_var, 0.0f)), 3, 0);
    b.string(63, tx - 18, ty + 10, "mag");
    const float dist = nav.dmedist[4];
    const float speed = clampf(finite_or(flt[0].V_msc * con.msctokts, 0.0f), 0.0f, 9999.0f);
    if (std::isfinite(dist)) b.number(63, tx + 6, ty + 10, clampf(dist, 0.0f, 9999.0f), 5, 1);
    else b.string(63, tx + 6, ty + 10, "-----");
    // The distance's point takes half a cell of its own: the unit stands that much further on.
    b.string(63, tx + 39, ty + 10, "nm");
    b.number(63, tx - 66, ty, speed, 4, 0);
    b.string(63, tx - 42, ty, "kt");
    const float hours = hours_to_go(dist, speed);
    if (hours >= 0.0f) b.number(63, tx + 6, ty, clampf(60.0f * hours, 0.0f, 999.0f), 3, 0);
    else b.string(63, tx + 6, ty, "---");
    b.string(63, tx + 24, ty, "min");

    if (hm) return;
    for (float dx : {-25.0f, 0.0f, 25.0f}) b.string(49, tx + dx, ty - 10, "|");
    b.string(49, tx + clampf(5.0f * finite_or(nav.hdefdot[4], 0.0f), -25.0f, 25.0f), ty - 10, "o");
}

}  // namespace

float hours_to_go(float nm, float kts)
{
    // A speed near nothing would put the arrival anywhere on the clock from frame to frame.
    if (!std::isfinite(nm) || nm < 0.0f || !(kts >= TIME_TO_GO_MIN_KTS)) return -1.0f;
    const float hours = nm / kts;
    return hours <= 24.0f ? hours : -1.0f;
}

void gps_first_destination()
{
    const int e = fms_destination_entry();
    if (e >= 0) {
        fms_entry_to_gps(e);
        if (int *keep = remembered(nav.gps_type)) *keep = nav.gps_use_index;
        return;
    }
    int nearest = -1;
    float best = 0.0f;
    for (int i = 0; i < list_size(APT); ++i) {
        const vec_apt_struct &a = vec_apt[i];
        // A taxiway is marked 'x', a helipad 'H': neither lands the aircraft.
        const auto runway = std::find_if(a.rwy.begin(), a.rwy.end(), [](const vec_rwy_struct &r) {
            return r.numstr[0] != 'x' && r.numstr[0] != 'H' && r.len > 0.0f;
        });
        if (runway == a.rwy.end()) continue;
        const float d = great_circle_nm(flt[0].lat, flt[0].lon, runway->lat, runway->lon);
        if (std::isfinite(d) && (nearest < 0 || d < best)) nearest = i, best = d;
    }
    if (nearest < 0) return;
    nav.gps_type = APT;
    nav.gps_use_index = nav.gps_apt_index = nearest;
    show_destination_id();
}

void panel_gps(int command)
{
    if (!avionics_have_power()) return;
    const int type = ins_type_now;
    const int face_index = type == 233 ? 1 : type == 234 ? 2 : 0;
    const face &f = faces[face_index];
    const bool draw = command == 0;
    const int t = nav.gps_type;

    bool apt, vor, ndb, fix, left, right, up, down;
    if (draw) {
        apt = panel_hotspot(f.apt[0], f.apt[1], 8, 0);
        vor = panel_hotspot(f.vor[0], f.vor[1], 8, 0);
        ndb = panel_hotspot(f.ndb[0], f.ndb[1], 8, 0);
        fix = panel_hotspot(f.fix[0], f.fix[1], 8, 0);
        left = repeat_button(f.left), right = repeat_button(f.right);
        up = repeat_button(f.up), down = repeat_button(f.down);
    } else {
        // Decided from the mode before any is applied, so one "next" moves one step.
        apt = command == 10 || (command == 3 && t == VOR);
        vor = command == 11 || (command == 3 && t == NDB);
        ndb = command == 12 || (command == 3 && t == FIX);
        fix = command == 13 || (command == 3 && t == APT);
        left = command == -2, right = command == 2;
        up = command == -1, down = command == 1;
    }
    if (apt) choose_mode(APT);
    if (vor) choose_mode(VOR);
    if (ndb) choose_mode(NDB);
    if (fix) choose_mode(FIX);

    if (left || right) {
        const int lo = nav.gps_type == FIX ? 1 : 0;
        gps_cursor = lo + (((gps_cursor + (right ? 1 : -1) - lo) % 5) + 5) % 5;
    }

    int size = 1;
    if (inp.delay_dragging) size = std::min(200, std::max(1, static_cast<int>(clk.prd * 200.0f)));
    int step = up ? size : 0;
    if (down) step = -size;
    if (step != 0 && gps_cursor >= 1 && gps_cursor <= 5) {
        turn_character(gps_cursor, step);
    } else if (step != 0) {
        const int g = nav.gps_type, n = list_size(g);
        if (g == APT || g == FIX) {
            const int v = nav.gps_use_index + step;
            nav.gps_use_index = n > 0 ? ((v % n) + n) % n : v;
        } else if (g == VOR || g == NDB) {
            nav.gps_use_index = step_navaid(g, nav.gps_use_index, step);
        }
    }
    if (!draw) return;

    if (gps_cursor == 0) {
        show_destination_id();
    } else if (clk.puff1 && nav.gps_type != FIX) {
        int found = nav.gps_use_index;
        if (get_index_from_id(nav.nav_id[4], nav.gps_type, &found, flt[0].lat, flt[0].lon)) nav.gps_use_index = found;
    }
    if (int *keep = remembered(nav.gps_type)) *keep = nav.gps_use_index;
    draw_unit(face_index);
}
