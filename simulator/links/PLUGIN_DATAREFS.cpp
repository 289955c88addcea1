// The data references: the tables written from DATAREFS.txt, their registration with the
// manager, and the accessors the manager calls with each reference's pointer.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "FLIGHT_MODEL.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_PRF.H"
#include "PANEL.H"
#include "PLUGIN_INTERNAL.H"
#include "RENDERING.H"

// Plug-ins read and write simulator state here through named references. Registration walks the
// generated tables and gives the manager, for each row, a getter, a setter and one opaque pointer,
// which later comes back as the accessors' first argument. That pointer is the variable itself for
// plain ints and floats, the table row for arrays and bytes, and a small selector number for
// values that are computed on the way. Writes pass checks for range, finiteness and lever limits
// before they reach the shared globals, and a refused write leaves the old value in place.
plugin_values_struct plugin_values{};
// The ten addresses are written out by hand. If PLANE_SLOTS grows past ten, the added entries are
// null until they are listed here too.
void *const plugin_plane_addresses[PLANE_SLOTS] = {&pln[0], &pln[1], &pln[2], &pln[3], &pln[4],
                                          &pln[5], &pln[6], &pln[7], &pln[8], &pln[9]};

#include "DATAREF_TABLES.H"

// Each table ends with a row whose name is null, which is what stops the loops over it. The order
// matters to dref_find: a name present in two tables resolves to the earlier one.
const dref_row *const dref_tables[8] = {dref_generated::ints,       dref_generated::floats,
                                        dref_generated::float_arrays, dref_generated::int_arrays,
                                        dref_generated::bytes,      dref_generated::autopilot,
                                        dref_generated::special_floats, dref_generated::special_doubles};

namespace {

// Index-like ints a plug-in may set only within their range: anything else would send the
// simulator past the end of a table. Each refused reference is logged once.
struct index_range {
    // Matched by address against the pointer the setter receives, so an entry guards the variable
    // under whatever reference name it is written.
    const void *target;
    // Both ends are allowed values. An index into the planes therefore stops at PLANE_SLOTS - 1,
    // while a count of them may reach PLANE_SLOTS.
    int lo, hi;
    const char *name;
    bool logged;
};
index_range index_ranges[] = {
    {&nav.DME_01, 0, 1, "DME_distance_or_time", false},
    {&nav.DME_mode, 0, 5, "DME_radio_selector", false},
    {&nav.HSIsel, 0, 5, "HSI_selector", false},
    {&nav.RMIsel, 0, 5, "RMI_selector", false},
    {&nav.gps_use_index, -1, 99999, "destination_index", false},
    {&nav.fms_disp_index, 0, 99, "fms_disp_index", false},
    {&nav.fms_next_index, 0, 99, "fms_next_index", false},
    {&prg.planet, 0, 1, "current_planet", false},
    {&ren.view_type, CMD_VIEWS_FIRST, CMD_VIEWS_LAST, "view_type", false},
    {&set.fuel_tank_selector, 0, 8, "fuel_tank_selector", false},
    {&set.plane_target_index, 0, PLANE_SLOTS - 1, "plane_target_index", false},
    {&set.draw_aircrafts, 1, PLANE_SLOTS, "draw_aircrafts", false},
    {&lng.lang, -1, 6, "language", false},
};

// False (and a line in the log, once) when the value is outside the target's range.
bool index_write_ok(const void *target, int value)
{
    for (index_range &r : index_ranges) {
        if (r.target != target) continue;
        if (value >= r.lo && value <= r.hi) return true;
        if (!r.logged && xer) {
            std::fprintf(xer, "Plug-in write of %d to %s ignored: outside %d..%d\n", value, r.name, r.lo, r.hi);
            std::fflush(xer);
        }
        r.logged = true;
        return false;
    }
    // A target without an entry has no limits here, so its value passes.
    return true;
}

// A plug-in's value that is no finite number (or none as a float) is refused whole, and logged
// once: an infinite heading or position would reach the flight model and the gyros, which end
// the program on it.
bool not_finite_refused(const char *what, double v)
{
    // One flag serves all references: after the first refusal, later ones are still refused but
    // leave no line in the log.
    static bool logged = false;
    // The test is made on the value as a float, because doubles end up in float fields as well.
    // 1e39 is a finite double but too large for a float, so it is refused.
    if (std::isfinite(static_cast<float>(v))) return false;
    if (!logged && xer) {
        std::fprintf(xer, "Plug-in write of a value that is no finite number to %s ignored\n", what);
        std::fflush(xer);
    }
    logged = true;
    return true;
}

// The pointer carries a small number rather than an address, so it must never be dereferenced.
int selector_of(void *p) { return static_cast<int>(reinterpret_cast<std::intptr_t>(p)); }

// How many of `want` elements fit from offset on in a row of `count`: 0 when the offset is
// outside 0..count or want is negative.
int span(int count, int offset, int want)
{
    if (offset < 0 || offset > count || want < 0) return 0;
    // Comparing with count - offset avoids the sum offset + want, which could overflow for a huge
    // request. With count 8, offset 6 and want 5 the result is 2; with offset 8 it is 0.
    return want < count - offset ? want : count - offset;
}

// T must be the element type of the row's target, since the copy is made on raw memory;
// registration ensures this by pairing each row kind with its own accessor.
template <typename T>
int read_array(void *row_ptr, T *out, int offset, int max)
{
    const dref_row *row = static_cast<const dref_row *>(row_ptr);
    // A null buffer is a question about size: the full element count is returned, offset and max
    // are ignored, and nothing is copied.
    if (!out) return row->count;
    const int n = span(row->count, offset, max);
    if (n > 0) std::memcpy(out, static_cast<const T *>(row->target) + offset, sizeof(T) * n);
    return n;
}

template <typename T>
void write_array(void *row_ptr, const T *in, int offset, int count)
{
    const dref_row *row = static_cast<const dref_row *>(row_ptr);
    // The aircraft addresses and the window handle are the simulator's own: never written.
    if (!in || row->target == plugin_plane_addresses || row->target == &wnd.wind) return;
    const int n = span(row->count, offset, count);
    // All elements are checked before the first is stored, so one bad number in the middle refuses
    // the whole write instead of leaving the array half changed.
    if constexpr (std::is_floating_point<T>::value)
        for (int k = 0; k < n; ++k)
            if (not_finite_refused(row->name, in[k])) return;
    T *to = static_cast<T *>(row->target) + offset;
    // Bytes skip the lever placer and move as one block; memmove stays correct even if the
    // plug-in's buffer overlaps the target.
    if constexpr (std::is_same<T, unsigned char>::value) {
        if (n > 0) std::memmove(to, in, n);
    } else {
        // A lever element goes through its placer (its limits); the rest is written here.
        for (int k = 0; k < n; ++k)
            if (!place_lever_at(to + k, static_cast<double>(in[k]))) to[k] = in[k];
    }
}

// Maps selectors 3 to 6 onto elements 0 to 3. Null for any other selector lets the callers use the
// result as their test.
float *obs_of(int selector)
{
    switch (selector) {
    case 3: return &nav.OBS_mag[0];
    case 4: return &nav.OBS_mag[1];
    case 5: return &nav.OBS_mag[2];
    case 6: return &nav.OBS_mag[3];
    default: return nullptr;
    }
}

}  // namespace

int dref_get_int(void *target) { return *static_cast<int *>(target); }
void dref_set_int(void *target, int value)
{
    // The range check comes first, so a refused value never reaches the lever placer. The direct
    // store happens only when the placer reports that the target is not its own.
    if (index_write_ok(target, value) && !place_lever_at(target, value)) *static_cast<int *>(target) = value;
}
float dref_get_float(void *target) { return *static_cast<float *>(target); }
void dref_set_float(void *target, float value)
{
    if (!not_finite_refused("a float reference", value) && !place_lever_at(target, value))
        *static_cast<float *>(target) = value;
}
int dref_get_float_array(void *row, float *out, int offset, int max) { return read_array(row, out, offset, max); }
void dref_set_float_array(void *row, float *in, int offset, int n) { write_array(row, in, offset, n); }
int dref_get_int_array(void *row, int *out, int offset, int max) { return read_array(row, out, offset, max); }
void dref_set_int_array(void *row, int *in, int offset, int n) { write_array(row, in, offset, n); }
int dref_get_bytes(void *row, void *out, int offset, int max)
{
    return read_array(row, static_cast<unsigned char *>(out), offset, max);
}
void dref_set_bytes(void *row, void *in, int offset, int n)
{
    write_array(row, static_cast<const unsigned char *>(in), offset, n);
}

// Builds a bit mask from the separate mode fields. Heading mode 11 with altitude mode 14 gives 2 +
// 16 = 18, if no other mode matches. A field holds one mode at a time, so bits 2 and 4, for
// example, never appear together.
int dref_get_autopilot_state(void *selector)
{
    if (selector_of(selector) != 2) return 0;
    int bits = 0;
    if (set.airspeed_mode == 10) bits |= 1;
    if (set.heading_mode == 11) bits |= 2;
    if (set.heading_mode == 12) bits |= 4;
    // Modes 13 to 17 take the bits 8, 16, 32, 64 and 128, just below the 256 used next.
    for (int m = 13; m <= 17; ++m)
        if (set.altitude_mode == m) bits |= 8 << (m - 13);
    if (set.ap_mode_4 == 18) bits |= 256;
    if (set.ap_mode_4 == 19) bits |= 512;
    if (set.ap_mode_5 == 20) bits |= 1024;
    if (set.ap_mode_5 == 21) bits |= 2048;
    return bits;
}

// Accepts a write to the autopilot state and drops it, as that state is derived from several
// fields and has no variable of its own.
void dref_set_nothing(void *, int) {}

float dref_get_special_float(void *selector)
{
    const int s = selector_of(selector);
    // Stored headings include mag_var and plug-ins see them without it: a stored 90 with mag_var
    // 10 reads as 80, and writing 80 stores 90 again. The OBS values follow the same rule.
    if (s == 1) return set.heading_mag - prg.mag_var;
    if (float *obs = obs_of(s)) return *obs - prg.mag_var;
    // Reads engine 0 alone, although a write sets the same value on several engines.
    if (s == 7) return flt[0].ENGN_thro_use[0];
    // A float holds about seven digits, so a large coordinate is rounded here; the double accessor
    // returns it in full.
    if (s == 8) return static_cast<float>(flt[0].double_x);
    if (s == 9) return static_cast<float>(flt[0].double_y);
    if (s == 10) return static_cast<float>(flt[0].double_z);
    if (s == 11) return con.sl_P_pas * con.pasto_hg;
    if (s == 12) return con.lcl_P_pas * con.pasto_hg;
    return 0.0f;
}

void dref_set_special_float(void *selector, float value)
{
    const int s = selector_of(selector);
    if (not_finite_refused("a float reference", value)) return;
    if (s == 1) set.heading_mag = value + prg.mag_var;
    if (float *obs = obs_of(s)) *obs = value + prg.mag_var;
    if (s == 7) {
        // -2 hands the throttles back to the simulator's own controls.
        net.getting_thro = value != -2.0f;
        // On -2 only the flag is cleared and the throttles keep their last values. Otherwise the
        // loop stops at the plane's engine count or at eight, whichever is smaller.
        if (value != -2.0f)
            for (int e = 0; e < pln[0].num_engines && e < 8; ++e) flt[0].ENGN_thro_use[e] = value;
    }
    // Forwarded so that the double and float copies of the position are updated in one place.
    if (s >= 8 && s <= 10) dref_set_special_double(selector, value);
    // Reading multiplies by pasto_hg and writing by hg_topas, so a value reads back as written
    // only while the two factors are reciprocals.
    if (s == 11) con.sl_P_pas = value * con.hg_topas;
    if (s == 12) con.lcl_P_pas = value * con.hg_topas;
}

double dref_get_special_double(void *selector)
{
    const int s = selector_of(selector);
    if (s == 8) return flt[0].double_x;
    if (s == 9) return flt[0].double_y;
    if (s == 10) return flt[0].double_z;
    return 0.0;
}

void dref_set_special_double(void *selector, double value)
{
    const int s = selector_of(selector);
    if (not_finite_refused("a double reference", value)) return;
    // The position is kept twice, and the inner assignment sets the double before the float is
    // taken from it. Writing only one would let the two drift apart.
    if (s == 8) flt[0].x = static_cast<float>(flt[0].double_x = value);
    if (s == 9) flt[0].y = static_cast<float>(flt[0].double_y = value);
    if (s == 10) flt[0].z = static_cast<float>(flt[0].double_z = value);
}

void plugin_register_datarefs(QDRMRegisterDataAccessor_f reg)
{
    for (const dref_row *table : dref_tables) {
        for (const dref_row *row = table; row->name; ++row) {
            void *ref = row->target;
            // Declared anew for each row, so an accessor chosen for one row cannot leak into the
            // next; those left null mark the types the reference does not offer.
            kv_get_int_f gi = nullptr;
            kv_set_int_f si = nullptr;
            kv_get_float_f gf = nullptr;
            kv_set_float_f sf = nullptr;
            kv_get_double_f gd = nullptr;
            kv_set_double_f sd = nullptr;
            kv_get_int_array_f gia = nullptr;
            kv_set_int_array_f sia = nullptr;
            kv_get_float_array_f gfa = nullptr;
            kv_set_float_array_f sfa = nullptr;
            kv_get_bytes_f gb = nullptr;
            kv_set_bytes_f sb = nullptr;
            int types = 0;
            switch (row->kind) {
            case DREF_INT: types = KV_TYPE_INT, gi = dref_get_int, si = dref_set_int; break;
            case DREF_FLOAT: types = KV_TYPE_FLOAT, gf = dref_get_float, sf = dref_set_float; break;
            case DREF_FLOAT_ARRAY:
                types = KV_TYPE_FLOAT_ARRAY, gfa = dref_get_float_array, sfa = dref_set_float_array;
                // Array accessors need the row's count and name as well as its target, so they get
                // the row. The cast only fits the void pointer parameter: the accessors turn it
                // back to const and never change the row.
                ref = const_cast<dref_row *>(row);
                break;
            case DREF_INT_ARRAY:
                types = KV_TYPE_INT_ARRAY, gia = dref_get_int_array, sia = dref_set_int_array;
                ref = const_cast<dref_row *>(row);
                break;
            case DREF_BYTES:
                types = KV_TYPE_BYTES, gb = dref_get_bytes, sb = dref_set_bytes;
                ref = const_cast<dref_row *>(row);
                break;
            case DREF_AUTOPILOT: types = KV_TYPE_INT, gi = dref_get_autopilot_state, si = dref_set_nothing; break;
            case DREF_SPECIAL_FLOAT: types = KV_TYPE_FLOAT, gf = dref_get_special_float, sf = dref_set_special_float; break;
            case DREF_SPECIAL_DOUBLE:
                // Offered under both types with the same selector, so a plug-in may use either;
                // the float side loses precision.
                types = KV_TYPE_FLOAT | KV_TYPE_DOUBLE, gf = dref_get_special_float, sf = dref_set_special_float;
                gd = dref_get_special_double, sd = dref_set_special_double;
                break;
            }
            reg(row->name, types, 1, gi, si, gf, sf, gd, sd, gia, sia, gfa, sfa, gb, sb, ref, ref);
        }
    }
}

// A linear, case-sensitive search over all the tables. Null means an unknown or null name, so
// callers must test the result.
const dref_row *dref_find(const char *name)
{
    if (!name) return nullptr;
    for (const dref_row *table : dref_tables)
        for (const dref_row *row = table; row->name; ++row)
            if (std::strcmp(row->name, name) == 0) return row;
    return nullptr;
}

void plugin_datarefs_reset()
{
    // Lets each range refusal be logged once more; the limits themselves stay as they are.
    for (index_range &r : index_ranges) r.logged = false;
}
