// Navigation references and the flight plan for the plug-ins. A reference is the object's
// class in the top byte (0 navaid, 1 airport, 2 fix) and its index in the low 24 bits.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HL_TYPES.H"
#include "PLUGIN_INTERNAL.H"

namespace {

// The class constants are added to an index to make a reference, so fix 7 is 0x2000007. Navaids
// have class 0, which makes a plain vec_nav index a valid reference as it stands. The value -1
// stands for no reference and has to be tested before the class is masked out.
constexpr int CLASS_AIRPORT = 0x1000000;
constexpr int CLASS_FIX = 0x2000000;
constexpr int INDEX_MASK = 0xFFFFFF;
constexpr int FMS_ENTRIES = 100;

// First and last index of each navaid type code 0-13 in vec_nav, and what they were built from.
int range_first[14], range_last[14];
// The ranges count as current only while this flag is set and vec_nav still has the address and
// size recorded below.
bool ranges_built = false;
const void *ranges_data = nullptr;
size_t ranges_size = 0;

int nav_count() { return static_cast<int>(vec_nav.size()); }
int apt_count() { return static_cast<int>(vec_apt.size()); }
int fix_count() { return static_cast<int>(vec_fix.size()); }

// A navaid type code's search bit; 0 for codes never found by type.
int type_bit(int code)
{
    switch (code) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    case 5: return 16;
    case 6: return 32;
    case 7: return 64;
    case 8: return 128;
    case 9: return 256;
    case 11: return 512;
    case 12: return 1024;
    case 13: return 2048;
    default: return 0;
    }
}

// Takes a single bit. A combination such as 6 equals no code's bit and gives 0, which the callers
// turn into -1.
int nav_type_to_index(int bit)
{
    for (int code = 1; code <= 13; ++code)
        if (type_bit(code) == bit) return code;
    return 0;
}

// The ranges follow the navigation data: a reload (another vector) builds them again.
void build_type_ranges()
{
    // The lookups by type call this each time, so unchanged data must cost no more than this
    // comparison.
    if (ranges_built && ranges_data == vec_nav.data() && ranges_size == vec_nav.size()) return;
    for (int i = 0; i < 14; ++i) range_first[i] = range_last[i] = -1;
    // Each type's records must lie together in vec_nav, since a second run of a type would
    // overwrite the bounds of its first. Types 2, 2, 3 give type 2 the range 0 to 1 and type 3 the
    // range 2 to 2.
    int previous = -1;
    for (int i = 0; i < nav_count(); ++i) {
        const int code = vec_nav[i].type;
        if (code == previous) continue;
        // A change of type closes the run before it. The bounds tests here and below keep codes
        // outside 0-13 from writing past the arrays.
        if (previous >= 0 && previous < 14) range_last[previous] = i - 1;
        if (code >= 0 && code < 14) range_first[code] = i;
        previous = code;
    }
    // No change of type follows the last run, so it is closed here.
    if (previous >= 0 && previous < 14) range_last[previous] = nav_count() - 1;
    range_first[1] = apt_count() > 0 ? 0 : -1;
    range_last[1] = apt_count() - 1;
    range_first[11] = fix_count() > 0 ? 0 : -1;
    range_last[11] = fix_count() - 1;
    ranges_built = true;
    ranges_data = vec_nav.data();
    ranges_size = vec_nav.size();
}

// A null or empty part matches any text; the comparison is case-sensitive.
bool contains(const char *text, const char *part) { return !part || std::strstr(text, part) != nullptr; }

// Copies text into a buffer of `size` bytes (at most size - 1 characters and a zero).
void copy_out(char *out, int size, const char *text)
{
    if (out && size > 0) std::snprintf(out, static_cast<size_t>(size), "%s", text);
}

// The first runway's position of an airport (0, 0 when it has none).
void airport_position(const vec_apt_struct &a, float &lat, float &lon)
{
    lat = a.rwy.empty() ? 0.0f : a.rwy[0].lat;
    lon = a.rwy.empty() ? 0.0f : a.rwy[0].lon;
}

bool entry_ok(int index) { return index >= 0 && index < FMS_ENTRIES; }

// The caller has already checked the index with entry_ok. The limits keep the text to five
// characters, the width that host_fms_clear_entry blanks: 120000 is stored as "99999".
void write_altitude(int index, int altitude)
{
    altitude = altitude < -9999 ? -9999 : altitude > 99999 ? 99999 : altitude;
    std::snprintf(nav.fms_altstr[index], sizeof nav.fms_altstr[index], "%d", altitude);
}

}  // namespace

int host_nav_first() { return 0; }

// Walks the navaids, then the airports, then the fixes, and ends with -1.
int host_nav_next(int ref)
{
    // Without this test, -1 would match none of the classes below and ref + 1 would give 0,
    // starting the walk again at the first navaid.
    if (ref == -1) return -1;
    const int cls = ref & ~INDEX_MASK, i = ref & INDEX_MASK;
    if (cls == 0) return i + 1 < nav_count() ? i + 1 : CLASS_AIRPORT;
    if (cls == CLASS_AIRPORT) return i + 1 < apt_count() ? ref + 1 : CLASS_FIX;
    if (cls == CLASS_FIX) return i + 1 < fix_count() ? ref + 1 : -1;
    return ref + 1;
}

int host_nav_first_of_type(int type)
{
    // Fixes and airports fill whole lists of their own, so their ends follow from the counts plus
    // the class. The ranges used further down hold vec_nav indexes, which need no class added.
    if (type == 512) return fix_count() > 0 ? CLASS_FIX : -1;
    if (type == 1) return apt_count() > 0 ? CLASS_AIRPORT : -1;
    build_type_ranges();
    const int t = nav_type_to_index(type);
    return t > 0 ? range_first[t] : -1;
}

int host_nav_last_of_type(int type)
{
    if (type == 512) return fix_count() > 0 ? CLASS_FIX + fix_count() - 1 : -1;
    if (type == 1) return apt_count() > 0 ? CLASS_AIRPORT + apt_count() - 1 : -1;
    build_type_ranges();
    const int t = nav_type_to_index(type);
    return t > 0 ? range_last[t] : -1;
}

// Every filter given must match, and -1 means nothing did. With a position the nearest match wins;
// without one the last match wins, in the order fixes, navaids, airports.
int host_nav_find(const char *name_part, const char *id_part, float *lat, float *lon, int *frequency, int types)
{
    double best = -1.0;
    int result = -1;
    auto consider = [&](int ref, float la, float lo) {
        if (!lat || !lon) {
            result = ref;
            return;
        }
        const double dy = (la - *lat) * 60.0;
        // Distances are in nautical miles, 60 to a degree, on a flat approximation. The cosine of
        // the mean latitude narrows the longitude part: at 60 degrees north, one degree of
        // longitude counts as 30 miles.
        const double dx = (lo - *lon) * 60.0 * std::cos((la + *lat) * 0.5 * 3.14159265358979323846 / 180.0);
        const double d = std::sqrt(dx * dx + dy * dy);
        // A distance is never negative, so -1 can mark that there is no match yet. On a tie the
        // earlier match stays.
        if (best == -1.0 || d < best) best = d, result = ref;
    };
    if (types & 512)
        for (int i = 0; i < fix_count(); ++i) {
            const vec_fix_struct &f = vec_fix[i];
            // The extra zeroed byte ends the text even when the name fills its whole field.
            char name[sizeof f.name + 1] = {};
            std::memcpy(name, f.name, sizeof f.name);
            // A fix has only one text, so both parts are looked for in its name.
            if (contains(name, name_part) && contains(name, id_part)) consider(CLASS_FIX + i, f.lat, f.lon);
        }
    if (types & ~(1 | 512))
        for (int i = 0; i < nav_count(); ++i) {
            const vec_nav_struct &n = vec_nav[i];
            const int bit = type_bit(n.type);
            if (!bit || !(types & bit)) continue;
            if (!contains(n.name, name_part) || !contains(n.id, id_part)) continue;
            // The frequency filters navaids only; fixes and airports are considered whatever it
            // is.
            if (frequency && n.frq != *frequency) continue;
            consider(i, n.lat, n.lon);
        }
    if (types & 1)
        for (int i = 0; i < apt_count(); ++i) {
            const vec_apt_struct &a = vec_apt[i];
            if (!contains(a.name, name_part) || !contains(a.id, id_part)) continue;
            float la, lo;
            airport_position(a, la, lo);
            consider(CLASS_AIRPORT + i, la, lo);
        }
    return result;
}

// Any output pointer may be null. Outputs that a class has no value for, such as an airport's
// frequency, keep what the caller put there, and a reference past the end of its list changes
// nothing at all.
void host_nav_get_info(int ref, int *type, float *lat, float *lon, float *height, int *frequency, float *heading,
                       char *id, char *name, char *in_region, int size)
{
    if (ref == -1) {
        copy_out(name, size, "NOT FOUND");
        if (type) *type = 0;
        copy_out(id, size, "NTFND");
        return;
    }
    const int cls = ref & ~INDEX_MASK, i = ref & INDEX_MASK;
    if (cls == CLASS_AIRPORT && i < apt_count()) {
        const vec_apt_struct &a = vec_apt[i];
        float la, lo;
        airport_position(a, la, lo);
        if (type) *type = 1;
        if (lat) *lat = la;
        if (lon) *lon = lo;
        if (height) *height = a.h;
        copy_out(id, size, a.id);
        copy_out(name, size, a.name);
        if (in_region) *in_region = a.inreg;
    } else if (cls == CLASS_FIX && i < fix_count()) {
        const vec_fix_struct &f = vec_fix[i];
        char fix_name[sizeof f.name + 1] = {};
        std::memcpy(fix_name, f.name, sizeof f.name);
        if (type) *type = 512;
        if (lat) *lat = f.lat;
        if (lon) *lon = f.lon;
        copy_out(id, size, fix_name);
        copy_out(name, size, fix_name);
        if (in_region) *in_region = f.inreg;
    } else if (cls == 0 && i < nav_count()) {
        const vec_nav_struct &n = vec_nav[i];
        if (type) *type = type_bit(n.type);
        if (lat) *lat = n.lat;
        if (lon) *lon = n.lon;
        if (height) *height = n.h;
        if (frequency) *frequency = n.frq;
        if (heading) *heading = n.psi_true;
        copy_out(id, size, n.id);
        copy_out(name, size, n.name);
        if (in_region) *in_region = n.inreg;
    }
}

// Counts up to the first blank identifier, so entries after a gap are left out: with 0-2 filled, 3
// blank and 4 filled, the result is 3.
int host_fms_count()
{
    int n = 0;
    for (; n < FMS_ENTRIES; ++n) {
        const char *id = nav.fms_idstr[n];
        bool blank = true;
        // The size limit matters when an identifier fills its field without a closing zero.
        for (size_t k = 0; k < sizeof nav.fms_idstr[n] && id[k]; ++k)
            if (id[k] != ' ') blank = false;
        if (blank) break;
    }
    return n;
}

int host_fms_get_displayed() { return nav.fms_disp_index; }
int host_fms_get_destination() { return nav.fms_next_index; }

void host_fms_set_displayed(int index)
{
    if (entry_ok(index)) nav.fms_disp_index = index;
}

void host_fms_set_destination(int index)
{
    if (entry_ok(index)) nav.fms_next_index = index;
}

void host_fms_get_entry(int index, int *type, char *id, int size, int *ref, int *altitude, float *lat, float *lon)
{
    if (!entry_ok(index)) return;
    const int kind = nav.fms_type[index];
    // The flight plan stores type codes while plug-ins see search bits, so code 3 is reported as 4
    // and code 11 as 512.
    if (type) *type = kind == 1 ? 1 : kind == 2 ? 2 : kind == 3 ? 4 : kind == 11 ? 512 : kind == 13 ? 2048 : 0;
    char text[sizeof nav.fms_idstr[index] + 1] = {};
    std::memcpy(text, nav.fms_idstr[index], sizeof nav.fms_idstr[index]);
    copy_out(id, size, text);
    if (ref) {
        *ref = nav.fms_index[index];
        // The stored index has no class, so it is put back from the entry's type.
        if (kind == 11) *ref += CLASS_FIX;
        if (kind == 1) *ref += CLASS_AIRPORT;
        // A latitude and longitude entry refers to no navigation object.
        if (kind == 13) *ref = -1;
    }
    // The spaces of a cleared entry read as altitude 0.
    if (altitude) {
        char alt[sizeof nav.fms_altstr[index] + 1] = {};
        std::memcpy(alt, nav.fms_altstr[index], sizeof nav.fms_altstr[index]);
        *altitude = std::atoi(alt);
    }
    if (lat) *lat = nav.fms_lat[index];
    if (lon) *lon = nav.fms_lon[index];
}

void host_fms_set_entry(int index, int ref, int altitude)
{
    if (!entry_ok(index)) return;
    // Stays -1 when the reference lies past its list, because host_nav_get_info then leaves it
    // alone.
    int type = -1;
    // Position and identifier go straight into the plan. The name is not asked for, so the size
    // passed only has to suit the identifier field.
    host_nav_get_info(ref, &type, &nav.fms_lat[index], &nav.fms_lon[index], nullptr, nullptr, nullptr,
                      nav.fms_idstr[index], nullptr, nullptr, sizeof nav.fms_idstr[index]);
    const int kind = type == 1 ? 1 : type == 2 ? 2 : type == 4 ? 3 : type == 512 ? 11 : -1;
    if (kind >= 0) {
        nav.fms_type[index] = kind;
        // Only the index is kept; host_fms_get_entry rebuilds the full reference from fms_type.
        nav.fms_index[index] = ref & INDEX_MASK;
    }
    write_altitude(index, altitude);
}

void host_fms_set_entry_latlon(int index, float lat, float lon, int altitude)
{
    if (!entry_ok(index)) return;
    nav.fms_type[index] = 13;
    write_altitude(index, altitude);
    nav.fms_lat[index] = lat;
    nav.fms_lon[index] = lon;
    nav.fms_index[index] = 0;
    // The coordinates serve as the identifier, signed and padded with zeros: 5.25 and -7.5 give
    // "+05.25 -007.50".
    std::snprintf(nav.fms_idstr[index], sizeof nav.fms_idstr[index], "%+06.2f %+07.2f", lat, lon);
}

void host_fms_clear_entry(int index)
{
    if (!entry_ok(index)) return;
    nav.fms_type[index] = 0;
    std::snprintf(nav.fms_altstr[index], sizeof nav.fms_altstr[index], "     ");
    nav.fms_index[index] = 0;
    // Spaces make the entry blank to host_fms_count, which ends the plan here even if later
    // entries are filled.
    std::snprintf(nav.fms_idstr[index], sizeof nav.fms_idstr[index], "             ");
}

int host_gps_destination_type() { return type_bit(nav.gps_type); }

// Uses the same encoding as the other references, with the class derived from the type of the GPS
// destination.
int host_gps_destination()
{
    const int bit = host_gps_destination_type();
    if (bit == 512) return nav.gps_use_index + CLASS_FIX;
    if (bit == 1) return nav.gps_use_index + CLASS_AIRPORT;
    return nav.gps_use_index;
}

// A reload can leave vec_nav with the same address and size, which the comparison in
// build_type_ranges cannot notice. Clearing the flag forces a rebuild at the next lookup that
// needs the ranges.
void plugin_nav_data_changed() { ranges_built = false; }
