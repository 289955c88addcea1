// What the plug-in host's files share: the host table, the data references and the
// navigation callbacks. Tests include it to call the callbacks and accessors directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "HL_TYPES_FLT.H"  // PLANE_SLOTS
#include "kestovar_plugin.h"

// A call into a plug-in that has run this long is told in the log, and one still running this
// long when a termination signal comes is stuck: the program ends without it (tests shorten them).
extern double plugin_slow_seconds, plugin_stuck_seconds;

// The table handed to the manager, filled once by plugin_load.
extern kv_host_table plugin_host_table;
void plugin_fill_host_table();
// Forgets what the callbacks remember (the font column, logged references, type ranges).
void plugin_callbacks_reset();

// ---- Host callbacks (slots 1-34) ------------------------------------------------------------
void host_get_screen_size(int *width, int *height);
void host_get_mouse_location(int *x, int *y, int unclamped);
void host_set_graphics_state(int fog, int units, int lighting, int alpha_test, int alpha_blend, int depth_test,
                             int depth_write);
void host_bind_texture(int texture, int unit);
void host_generate_texture_numbers(int *out, int count);
int host_get_texture(int index);
void host_world_to_local(double lat, double lon, double elevation, double *x, double *y, double *z);
void host_local_to_world(double x, double y, double z, double *lat, double *lon, double *elevation);
void host_draw_translucent_box(int left, int top, int right, int bottom);
void host_draw_string(float rgb[3], int x, int y, const char *text, int *wrap_width, int font);
void host_draw_number(float rgb[3], int x, int y, double value, int digits, int decimals, int sign, int font);
void host_get_font_dimensions(int font, int *char_width, int *line_height, int *digits_only);
float host_get_elapsed_time();
void host_get_camera(float *x, float *y, float *z, float *pitch, float *heading, float *roll, float *zoom);
void host_draw_aircraft(int slot, float x, float y, float z, float pitch, float roll, float heading, int full,
                        kv_plane_config *config);
void host_set_plane_model(int slot, const char *path, const char *name);
void host_get_plane_model(int slot, char *path, char *name, int size);
int host_count_planes();
void host_place_at_airport(const char *id);
void host_simulate_key(int kind, int key);
void host_speak_string(const char *text);
void host_command_key(int command);
void host_command_buttons(int *list, int count, int release, int held);
void host_get_system_path(char *out, int size);
void host_get_prefs_path(char *out, int size);
int host_get_versions(int *simulator_version, int *host_version);
int host_get_language();
void host_debug_string(const char *text);
int host_create_menu(int parent_menu, int parent_item, const char *title);
int host_append_menu_item(int menu, int item, const char *text, int flag);
void host_set_menu_item(int menu, int item, const char *text, int flag);
void host_destroy_menu(int menu);
void host_init_flight(int how, int where);
void host_reload_scenery();

// ---- Navigation and flight plan (slots 35-51) ---------------------------------------------
int host_nav_first();
int host_nav_next(int ref);
int host_nav_first_of_type(int type);
int host_nav_last_of_type(int type);
int host_nav_find(const char *name_part, const char *id_part, float *lat, float *lon, int *frequency, int types);
void host_nav_get_info(int ref, int *type, float *lat, float *lon, float *height, int *frequency, float *heading,
                       char *id, char *name, char *in_region, int size);
int host_fms_count();
int host_fms_get_displayed();
int host_fms_get_destination();
void host_fms_set_displayed(int index);
void host_fms_set_destination(int index);
void host_fms_get_entry(int index, int *type, char *id, int size, int *ref, int *altitude, float *lat, float *lon);
void host_fms_set_entry(int index, int ref, int altitude);
void host_fms_set_entry_latlon(int index, float lat, float lon, int altitude);
void host_fms_clear_entry(int index);
int host_gps_destination_type();
int host_gps_destination();
// The navaid type ranges are built again on the next use (the navigation data was reloaded).
void plugin_nav_data_changed();

// ---- Data references -------------------------------------------------------------------------
// One registered name: its kind, its target and (arrays, byte blocks) its count.
enum dref_kind { DREF_INT, DREF_FLOAT, DREF_FLOAT_ARRAY, DREF_INT_ARRAY, DREF_BYTES, DREF_AUTOPILOT,
                 DREF_SPECIAL_FLOAT, DREF_SPECIAL_DOUBLE };
struct dref_row {
    const char *name;
    int flag;
    int count;     // elements (bytes for a byte block); 1 for single values
    void *target;  // the field; the selector number for computed values
    dref_kind kind;
};
// Values the plug-ins may read and write that no other part of the simulator keeps.
struct plugin_values_struct {
    int proportional_fonts;        // the text callbacks' font column (0 fixed-pitch)
    int hits_mode;
    int lat_loaded[2], lon_loaded[2];  // the loaded region's corner per planet, from each shift
    int visibility_math_level, network_inited;
    float visibility_scale;
};
extern plugin_values_struct plugin_values;
// The ten aircraft records' addresses (read only).
extern void *const plugin_plane_addresses[PLANE_SLOTS];

// What the generated tables use to name a target and check its type and extent.
template <typename T>
void *dref_address(T &field)
{
    return const_cast<void *>(static_cast<const void *>(&field));
}
inline void *dref_selector(int n) { return reinterpret_cast<void *>(static_cast<std::intptr_t>(n)); }
template <typename E, typename F>
constexpr bool dref_is()
{
    return std::is_same<std::remove_reference_t<F>, E>::value;
}
// A single value: the field is an E, or an array of them whose first element is meant.
template <typename E, typename F>
constexpr bool dref_scalar()
{
    return std::is_same<std::remove_cv_t<std::remove_all_extents_t<std::remove_reference_t<F>>>, E>::value;
}
// Elements of type E in the field (0 when the field holds another type).
template <typename E, typename F>
constexpr std::size_t dref_count()
{
    using T = std::remove_reference_t<F>;
    if (std::is_same<E, char>::value) return sizeof(T);  // a byte block: any field, in bytes
    constexpr std::size_t element = sizeof(E);
    return std::is_same<std::remove_cv_t<std::remove_all_extents_t<T>>, E>::value ? sizeof(T) / element : 0;
}
// The field holds E (any type for byte blocks, E char) and, whole, exactly count of them;
// else count of them fit from its element `start` on.
template <typename E, typename F>
constexpr bool dref_fits(std::size_t start, std::size_t count, bool whole)
{
    using T = std::remove_reference_t<F>;
    using B = std::remove_cv_t<std::remove_all_extents_t<T>>;
    if (!std::is_same<E, char>::value && !std::is_same<B, E>::value) return false;
    if (whole) return sizeof(T) == count * sizeof(E);
    if (!std::is_array<T>::value) return false;
    const std::size_t n = std::extent<T>::value;
    return start < n && (n - start) * (sizeof(T) / n) >= count * sizeof(E);
}
// One catalogue name as the catalogue test expects it.
struct dref_expected {
    const char *name;
    dref_kind kind;
    void *address;
    std::size_t bytes;
};

// Every row in registration order, ended by a row with a null name.
extern const dref_row *const dref_tables[8];
// Registers every reference with the manager, in table and row order.
void plugin_register_datarefs(QDRMRegisterDataAccessor_f reg);
// Forgets which refused writes were logged.
void plugin_datarefs_reset();
// The row of a name (tests), null when there is none.
const dref_row *dref_find(const char *name);

int dref_get_int(void *target);
void dref_set_int(void *target, int value);
float dref_get_float(void *target);
void dref_set_float(void *target, float value);
int dref_get_float_array(void *row, float *out, int offset, int max);
void dref_set_float_array(void *row, float *in, int offset, int n);
int dref_get_int_array(void *row, int *out, int offset, int max);
void dref_set_int_array(void *row, int *in, int offset, int n);
int dref_get_bytes(void *row, void *out, int offset, int max);
void dref_set_bytes(void *row, void *in, int offset, int n);
int dref_get_autopilot_state(void *selector);
void dref_set_nothing(void *selector, int value);
float dref_get_special_float(void *selector);
void dref_set_special_float(void *selector, float value);
double dref_get_special_double(void *selector);
void dref_set_special_double(void *selector, double value);
