// The flight-management head (374, 390): the plan of nav, its keypad and line keys, the
// once-a-second distance, time en route and sequencing past the active entry.
#include <cmath>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "PANEL_PRIVATE.H"
#include "HL_CLOCK.H"

// Drives a flight-plan head whose plan sits in the arrays of nav, while the cursor, the edit mode
// and the distance and time results are kept here. A powered frame first lets the timed pass
// refresh distance, time and sequencing, then runs the keys, then resolves the entry they changed,
// then draws. The key step hands on only the index of the changed entry, and the resolving step
// turns its text into coordinates. Entry 0, when changed, and the entry reached by sequencing are
// passed on as the GPS destination. The raw plan indices are read through clamping accessors
// before they are used to pick an entry to show or start from.
int fms_cursor = 0, fms_alt_edit = 0;
float fms_dist_total = 0.0f;
int fms_ete_hours = 0, fms_ete_minutes = 0;
int fms_last_next = -1;

namespace {

const int ENTRIES = 100;
const float DEG = 0.017453293f;

// Positions that differ between the two heads: y0 is the base of the text rows, yb of the side
// keys, y1 and y2 are the two function-key rows with hotspot size h, and k, p, xo and yo are the
// keypad's hotspot size, row pitch and offsets.
struct fms_layout {
    float y0, yb, h, k, y1, y2, p, xo, yo;
};
const fms_layout layout_374 = {0, -2, 9, 7, 12, -6, 15, -5, 0};
const fms_layout layout_390 = {-19, -15, 6, 5, 2, -10, 10, -4, 1};

const char keypad[5][8] = {{'1', '2', '3', 'A', 'B', 'C', 'D', 'E'},
                           {'4', '5', '6', 'F', 'G', 'H', 'I', 'J'},
                           {'7', '8', '9', 'K', 'L', 'M', 'N', 'O'},
                           {'<', '0', '>', 'P', 'Q', 'R', 'S', 'T'},
                           {'l', 's', 'U', 'V', 'W', 'X', 'Y', 'Z'}};  // < back, > end, l load, s save

// Zero coordinates mark an empty slot, so a point within 0.01 degree of 0/0 on both axes counts as
// empty too.
bool in_use(int i) { return std::fabs(nav.fms_lat[i]) > 0.01f || std::fabs(nav.fms_lon[i]) > 0.01f; }

}  // namespace

// Great-circle distance in nautical miles; the cosine is held to -1..1 so rounding never
// gives a NaN for two points at the same place.
float great_circle_nm(float lat1, float lon1, float lat2, float lon2)
{
    const double c = std::sin(lat1 * DEG) * std::sin(lat2 * DEG) +
                     std::cos(lat1 * DEG) * std::cos(lat2 * DEG) * std::cos((lon2 - lon1) * DEG);
    const double a = std::acos(c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c));
    // One degree of arc is 60 nautical miles: latitudes 10 and 11 on the same meridian give 60.
    return static_cast<float>(a / DEG * 60.0);
}

namespace {

// A whole-number altitude text goes to the autopilot's selection.
void altitude_to_autopilot(const char *alt)
{
    // The extra zeroed byte ends the text even when the altitude fills its whole field.
    char text[sizeof nav.fms_altstr[0] + 1] = {};
    std::memcpy(text, alt, sizeof nav.fms_altstr[0]);
    if (!str_is_int(text)) return;
    set.current_altitude = set.altitude = static_cast<float>(str_to_int(text));
}

// Entry i becomes the GPS destination.
void entry_to_gps(int i, bool with_altitude)
{
    // Clearing the whole field first keeps the tail of a longer, earlier identifier from surviving
    // behind a shorter one.
    std::memset(nav.nav_id[4], 0, sizeof nav.nav_id[4]);
    std::memcpy(nav.nav_id[4], nav.fms_idstr[i], sizeof nav.fms_idstr[i] - 1);
    nav.gps_type = nav.fms_type[i];
    nav.gps_use_index = nav.fms_index[i];
    if (with_altitude) altitude_to_autopilot(nav.fms_altstr[i]);
}

void once_a_second()
{
    fms_dist_total = 0.0f;
    // The total runs from the aircraft through the next entry up to the displayed one, so it is
    // zero when the displayed entry lies before the next.
    const int shown = fms_disp_entry();
    float prev_lat = flt[0].lat, prev_lon = flt[0].lon;
    // Stopping at entry 98 keeps i + 1 below inside the arrays.
    for (int i = fms_next_entry(); i < ENTRIES - 1; ++i) {
        if (!in_use(i)) continue;
        if (i <= shown) fms_dist_total += great_circle_nm(prev_lat, prev_lon, nav.fms_lat[i], nav.fms_lon[i]);
        // A gap in the plan is stepped over: the leg runs from the last entry in use.
        prev_lat = nav.fms_lat[i], prev_lon = nav.fms_lon[i];
        if (i != nav.fms_next_index) continue;
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, nav.fms_lat[i], nav.fms_lon[i], 0.0);
        const float dx = x - flt[0].x, dz = z - flt[0].z;
        const float d_nm = std::sqrt(dx * dx + dz * dz) / con.nmtomtrs;
        // North is negative z and east is positive x, so dx = 1000, dz = 0 gives a bearing of 90.
        const float bearing = std::atan2(dx, -dz) / DEG;
        const float relative = wrap_180(flt[0].psi - bearing);
        // An entry counts as passed only when it is both near and behind the wings. Heading 0 with
        // the entry 0.5 nm due south gives a bearing of 180 and a relative angle of 180 in size,
        // so the plan moves on; the same entry dead ahead does not.
        if (d_nm < 1.0f && std::fabs(relative) > 90.0f) {
            nav.fms_next_index = i + 1;
            entry_to_gps(i + 1, true);
        }
    }
    // The floor of 0.01 keeps a parked aircraft from causing a division by zero.
    const double v = clampf(finite_or(flt[0].V_msc, 0.0f), 0.01f, 9.9e9f);
    double t = std::floor(static_cast<double>(fms_dist_total) * con.nmtomtrs / v);
    // Written as a negated test so that a NaN also becomes zero; the cap of 359940 s is 99 h 59
    // min, the most the two-digit fields can show, and keeps the integer cast in range.
    if (!(t >= 0.0)) t = 0.0;
    if (t > 359940.0) t = 359940.0;
    const int secs = static_cast<int>(t);
    fms_ete_hours = secs / 3600;
    // Leftover seconds are dropped: 5400 s gives 1 hour and 90 - 60 = 30 minutes.
    fms_ete_minutes = secs / 60 - 60 * fms_ete_hours;
    // The display jumps to the next entry only when that index changes, so paging through the plan
    // is not undone at each pass.
    if (nav.fms_next_index != fms_last_next) {
        fms_last_next = nav.fms_next_index;
        nav.fms_disp_index = fms_next_entry();
    }
}

// The last cursor position of the text being edited.
int last_position(int e)
{
    if (fms_alt_edit) return 4;
    if (nav.fms_type[e] == 13) return 13;
    return nav.fms_type[e] == 11 ? 4 : 3;
}

// Steps over columns 3, 6 and 11 of a latitude/longitude text, which hold its fixed punctuation,
// so from 2 the cursor goes to 4. Past the last position it wraps to 0.
void cursor_right(int e)
{
    ++fms_cursor;
    if (!fms_alt_edit && nav.fms_type[e] == 13 && (fms_cursor == 3 || fms_cursor == 6 || fms_cursor == 11))
        ++fms_cursor;
    if (fms_cursor > last_position(e)) fms_cursor = 0;
}

// The cursor restarts because the identifier and the altitude differ in length, and an old
// position could lie past the end of the other text.
void edit_mode(int alt)
{
    fms_cursor = 0;
    fms_alt_edit = alt;
}

// Runs the keys of the frame; the entry they changed, or -1.
int fms_keys(const fms_layout &L, int e)
{
    int changed = -1;
    for (int x : {-76, 76}) {
        if (panel_hotspot(float(x), L.yb + 61, 5, 0) || panel_hotspot(float(x), L.yb + 51, 5, 0)) edit_mode(0);
        if (panel_hotspot(float(x), L.yb + 41, 5, 0)) edit_mode(1);
    }
    if (panel_hotspot(-56, L.y1, L.h, 0)) {
        for (int i = 0; i < ENTRIES; ++i) {
            nav.fms_type[i] = 0;
            std::memset(nav.fms_idstr[i], 0, sizeof nav.fms_idstr[i]);
            std::memset(nav.fms_altstr[i], 0, sizeof nav.fms_altstr[i]);
            nav.fms_lat[i] = nav.fms_lon[i] = 0.0f;
        }
        nav.fms_next_index = 0;
        // Reporting entry 0 makes the emptied first entry reach the GPS as well.
        changed = 0;
        edit_mode(0);
    }
    if (panel_hotspot(-33, L.y1, L.h, 0)) {
        // The local e moves too, so keys handled later in the same frame act on the entry now
        // displayed.
        nav.fms_disp_index = e = e > 0 ? e - 1 : 0;
        edit_mode(0);
    }
    if (panel_hotspot(-10, L.y1, L.h, 0)) {
        nav.fms_disp_index = e = e < ENTRIES - 1 ? e + 1 : ENTRIES - 1;
        edit_mode(0);
    }
    if (panel_hotspot(13, L.y1, L.h, 0)) {
        nav.fms_type[e] = 0;
        std::memset(nav.fms_idstr[e], 0, sizeof nav.fms_idstr[e]);
        std::memcpy(nav.fms_idstr[e], "     ", 5);
        std::memset(nav.fms_altstr[e], 0, sizeof nav.fms_altstr[e]);
        changed = e;
        edit_mode(0);
    }
    if (panel_hotspot(36, L.y1, L.h, 0)) {
        nav.fms_next_index = e;
        nav.gps_type = nav.fms_type[e];
        nav.gps_use_index = nav.fms_index[e];
    }
    // Type codes in key order: airport, VOR, NDB, fix, latitude/longitude. The fourth key, at x =
    // -56 + 69 = 13, sets 11.
    const int types[5] = {1, 3, 2, 11, 13};
    for (int k = 0; k < 5; ++k)
        if (panel_hotspot(-56.0f + 23.0f * float(k), L.y2, L.h, 0)) {
            nav.fms_type[e] = types[k];
            changed = e;
        }
    if (panel_hotspot(L.xo + 64, L.p - 22 + L.yo, L.k, 0)) {
        if (fms_cursor > 13) fms_cursor = 0;
        char &c = nav.fms_idstr[e][fms_cursor];
        // Any character other than a minus becomes a minus, so the first press on a blank or a
        // plus gives a minus.
        c = c == '-' ? '+' : '-';
        ++fms_cursor;
        if (fms_cursor == 3 || fms_cursor == 6 || fms_cursor == 11) ++fms_cursor;
        if (fms_cursor > 13) fms_cursor = 0;
        changed = e;
    }
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 8; ++i) {
            // On the 374 layout, row 1 and column 2 lie at x = -5 - 55 + 34 = -26, y = -26 - 15 =
            // -41, which is the key 6.
            if (!panel_hotspot(L.xo - 55 + 17.0f * float(i), -26 - L.p * float(j) + L.yo, L.k, 0)) continue;
            const char key = keypad[j][i];
            // The text edited may have changed since the cursor last moved (type, mode).
            if (fms_cursor > last_position(e)) fms_cursor = 0;
            if (key == '<') {
                if (fms_cursor > 0) --fms_cursor;
                // Moving back edits nothing, so it skips both the change report and the advance
                // below.
                continue;
            }
            if (key == 'l') {
                if (pnl_services.fms_plan_file) pnl_services.fms_plan_file(WIN_FILE_OPEN);
                // A load replaces the plan, so entry 0 is resolved and sent on again.
                changed = 0;
            } else if (key == 's') {
                if (pnl_services.fms_plan_file) pnl_services.fms_plan_file(WIN_FILE_SAVE);
            } else if (fms_alt_edit) {
                // Altitudes take digits only; a letter leaves the text as it is, though the cursor
                // still advances.
                if (key >= '0' && key <= '9') nav.fms_altstr[e][fms_cursor] = key;
                if (key == '>') nav.fms_altstr[e][fms_cursor] = 0;
                changed = e;
            } else {
                nav.fms_idstr[e][fms_cursor] = key == '>' ? 0 : key;
                changed = e;
            }
            cursor_right(e);
        }
    return changed;
}

// The changed entry's position: read from a latitude/longitude text put into shape, or
// looked up by its identifier nearest the aircraft.
void entry_changed(int c)
{
    if (c < 0 || c >= ENTRIES) return;
    char *id = nav.fms_idstr[c];
    if (nav.fms_type[c] == 13 && !fms_alt_edit) {
        // Forcing the signs and punctuation fixes every digit's column for the sums below. "+37.62
        // -122.38" reads as 30 + 7 + 0.6 + 0.02 = 37.62 and, negated, 100 + 20 + 2 + 0.3 + 0.08 =
        // 122.38.
        if (id[0] != '-') id[0] = '+';
        id[3] = '.', id[6] = ' ';
        if (id[7] != '-') id[7] = '+';
        id[11] = '.', id[14] = 0;
        float lat = 10.0f * chr_to_int(id[1]) + chr_to_int(id[2]) + 0.1f * chr_to_int(id[4]) + 0.01f * chr_to_int(id[5]);
        float lon = 100.0f * chr_to_int(id[8]) + 10.0f * chr_to_int(id[9]) + chr_to_int(id[10]) +
                    0.1f * chr_to_int(id[12]) + 0.01f * chr_to_int(id[13]);
        nav.fms_lat[c] = id[0] == '-' ? -lat : lat;
        nav.fms_lon[c] = id[7] == '-' ? -lon : lon;
    } else if (nav.fms_type[c] != 0 && nav.fms_type[c] != 13) {
        char key[sizeof nav.fms_idstr[c]];
        std::memcpy(key, id, sizeof key - 1);
        key[sizeof key - 1] = 0;
        int idx = nav.fms_index[c];
        // When the lookup fails, the entry keeps its earlier index and coordinates.
        if (get_index_from_id(key, nav.fms_type[c], &idx, flt[0].lat, flt[0].lon)) {
            nav.fms_index[c] = idx;
            const int t = nav.fms_type[c];
            // The type decides which table the index belongs to, hence a bounds check against
            // each. An airport takes the position of its first runway, so one without runways
            // leaves the coordinates alone.
            if ((t == 2 || t == 3) && idx >= 0 && idx < static_cast<int>(vec_nav.size()))
                nav.fms_lat[c] = vec_nav[idx].lat, nav.fms_lon[c] = vec_nav[idx].lon;
            else if (t == 11 && idx >= 0 && idx < static_cast<int>(vec_fix.size()))
                nav.fms_lat[c] = vec_fix[idx].lat, nav.fms_lon[c] = vec_fix[idx].lon;
            else if (t == 1 && idx >= 0 && idx < static_cast<int>(vec_apt.size()) && !vec_apt[idx].rwy.empty())
                nav.fms_lat[c] = vec_apt[idx].rwy[0].lat, nav.fms_lon[c] = vec_apt[idx].rwy[0].lon;
        }
    }
    if (c == 0) entry_to_gps(0, true);
}

// The database name of entry e, at most 19 characters.
void entry_name(int e, char (&out)[20])
{
    out[0] = 0;
    const int idx = nav.fms_index[e];
    const char *name = "";
    // The size of the source field bounds the copy below, so a name that fills its field without a
    // terminator is not read past its end.
    int size = 0;
    switch (nav.fms_type[e]) {
        case 2:
        case 3:
            if (idx >= 0 && idx < static_cast<int>(vec_nav.size()))
                name = vec_nav[idx].name, size = static_cast<int>(sizeof vec_nav[idx].name);
            break;
        case 11:
            if (idx >= 0 && idx < static_cast<int>(vec_fix.size()))
                name = vec_fix[idx].name, size = static_cast<int>(sizeof vec_fix[idx].name);
            break;
        case 1:
            if (idx >= 0 && idx < static_cast<int>(vec_apt.size()))
                name = vec_apt[idx].name, size = static_cast<int>(sizeof vec_apt[idx].name);
            break;
        case 13:
            // The four leading spaces set this caption under the identifier, which is drawn 24
            // units, or four characters, further right.
            name = "    ---lat ----lon", size = 19;
            break;
        default:
            break;
    }
    int n = 0;
    while (n < 19 && n < size && name[n]) out[n] = name[n], ++n;
    out[n] = 0;
}

const char *type_label(int t)
{
    switch (t) {
        case 1: return "APT";
        case 2: return "NDB";
        case 3: return "VOR";
        case 11: return "FIX";
        case 13: return "L/L";
        default: return "???";
    }
}

void fms_draw(const fms_layout &L, int e)
{
    const float y0 = L.y0;
    // The text block's middle, and the screen's half width in the head's picture.
    const panel_text_block b{0.0f, y0 + 48, 112.0f, 114};
    b.string(63, -45, y0 + 68, "Plan Segment:");
    b.number(63, 39, y0 + 68, float(e + 1), 2, 0);
    b.string(49, -60, y0 + 58, type_label(nav.fms_type[e]));
    char id[sizeof nav.fms_idstr[e]];
    std::memcpy(id, nav.fms_idstr[e], sizeof id - 1);
    id[sizeof id - 1] = 0;
    b.string(49, -36, y0 + 58, id);
    // Characters are 6 units wide, so cursor 4 puts the underscore at 24 - 36 = -12, beneath the
    // fifth character.
    if (!fms_alt_edit) b.string(49, 6.0f * float(fms_cursor) - 36, y0 + 56, "_");
    char name[20];
    entry_name(e, name);
    b.string(63, -60, y0 + 48, name);
    // The gap leaves room for five digits: the altitude starts at -18, seven characters after -60.
    b.string(49, -60, y0 + 38, "Fly at       ft");
    char alt[sizeof nav.fms_altstr[e] + 1] = {};
    std::memcpy(alt, nav.fms_altstr[e], sizeof nav.fms_altstr[e]);
    b.string(49, -18, y0 + 38, alt);
    if (fms_alt_edit) b.string(49, 6.0f * float(fms_cursor) - 18, y0 + 36, "_");
    b.string(63, -60, y0 + 28, "DIS        ETE   :");
    // A blank entry keeps its labels but shows no figures.
    if (nav.fms_type[e] != 0) {
        b.number(63, -36, y0 + 28, fms_dist_total, 6, 1);
        b.number(63, 30, y0 + 28, float(fms_ete_hours), 2, 0);
        b.number(63, 48, y0 + 28, float(fms_ete_minutes), 2, 0);
    }
}

}  // namespace

// Clamps on reading and leaves the stored index alone: -3 reads as 0 and 250 as 99.
int fms_next_entry() { return nav.fms_next_index < 0 ? 0 : (nav.fms_next_index > 99 ? 99 : nav.fms_next_index); }
int fms_disp_entry() { return nav.fms_disp_index < 0 ? 0 : (nav.fms_disp_index > 99 ? 99 : nav.fms_disp_index); }

int fms_destination_entry()
{
    // Searching from the end finds the last entry that has both coordinates and a type; -1 means
    // the plan has none.
    for (int i = ENTRIES - 1; i >= 0; --i)
        if (in_use(i) && nav.fms_type[i] != 0) return i;
    return -1;
}

// Leaves the autopilot's selected altitude untouched, unlike the calls made while sequencing or
// editing.
void fms_entry_to_gps(int i) { entry_to_gps(i, false); }

void fms_reset()
{
    fms_cursor = fms_alt_edit = 0;
    fms_dist_total = 0.0f;
    fms_ete_hours = fms_ete_minutes = 0;
    // No clamped or stored plan position is -1 in normal use, so the next timed pass sees a change
    // and brings the display to the next entry.
    fms_last_next = -1;
}

void panel_fms()
{
    // Without power the plan is not sequenced either, since the timed pass runs from here.
    if (!avionics_have_power()) return;
    const fms_layout &L = ins_type_now == 390 ? layout_390 : layout_374;
    if (clk.puff1) once_a_second();
    const int changed = fms_keys(L, fms_disp_entry());
    entry_changed(changed);
    // The displayed entry is read again because the keys may have paged to another one.
    fms_draw(L, fms_disp_entry());
}
