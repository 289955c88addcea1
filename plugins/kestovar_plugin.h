/* Kestovar plug-in interface, host table version 3 (64-bit).
 *
 * The simulator loads one manager library, "Resources/plugins/QDRM.so", resolves the
 * fourteen entries below by name, hands the manager the host table and registers its
 * data references, then calls the hooks at fixed points of the frame. The manager
 * Kestovar ships loads every shared object of "Resources/plugins/modules/" and passes
 * the hooks on to them; such a plug-in exports the kv_plugin_... entries at the end.
 *
 * Every entry takes native C types. Addresses (data-reference rows, per-reference
 * pointers, the aircraft address table, the window handle) are pointer-sized.
 * This header compiles as C and as C++. */
#ifndef KESTOVAR_PLUGIN_H
#define KESTOVAR_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

#define KV_HOST_VERSION 3
#define KV_HOST_SLOTS 51

/* Between the simulator and its manager: the note naming the library whose code runs now
 * (below the installation folder, KV_NOTE_BYTES, the name below "Resources/plugins/"), so
 * that a library that ends the program is named at its next start and put aside: renamed
 * with KV_SKIPPED_MARK after its name, which the manager then leaves out. */
#define KV_RUNNING_NOTE "Resources/plugins/running.txt"
#define KV_NOTE_BYTES 512
#define KV_SKIPPED_MARK ".skipped"

/* ---- Drawing phases: a before-phase answering 0 skips the simulator's own layer; its
 *      after-phase is still called and its answer ignored. ---------------------------- */
enum {
    KV_PHASE_SCENE_BEFORE = 1, KV_PHASE_SCENE_AFTER = 12,         /* each 3-D pass; answers ignored */
    KV_PHASE_GROUND_BEFORE = 2, KV_PHASE_GROUND_AFTER = 3,       /* terrain, water, airports */
    KV_PHASE_AIRPORTS_BEFORE = 4, KV_PHASE_AIRPORTS_AFTER = 5,   /* pavement and markings */
    KV_PHASE_VECTORS_BEFORE = 6, KV_PHASE_VECTORS_AFTER = 7,     /* roads, railways (6 only when drawn) */
    KV_PHASE_OBJECTS_BEFORE = 8, KV_PHASE_OBJECTS_AFTER = 9,     /* objects, ships, cars, fires */
    KV_PHASE_AIRCRAFT_BEFORE = 10, KV_PHASE_AIRCRAFT_AFTER = 11, /* other aircraft and shadows */
    KV_PHASE_BACKGROUND_BEFORE = 13, KV_PHASE_BACKGROUND_AFTER = 14,
    KV_PHASE_PANEL_BEFORE = 15, KV_PHASE_PANEL_AFTER = 16,
    KV_PHASE_OVERLAYS_BEFORE = 17, KV_PHASE_OVERLAYS_AFTER = 18  /* 2-D layout, 1024 x 768 */
};

/* ---- Events (the event hook's first argument); 5 is never sent. ------------------------ */
enum {
    KV_EVENT_FRAME = 0,          /* each flying frame */
    KV_EVENT_VIEW = 1,           /* a view command, before it is carried out */
    KV_EVENT_CRASH = 2,          /* the user aircraft crashed */
    KV_EVENT_PLANE_LOADED = 3,   /* parameter: the plane slot */
    KV_EVENT_FLIGHT_SET_UP = 4,
    KV_EVENT_SCENERY_SHIFTED = 6,
    KV_EVENT_PLANE_COUNT = 7     /* the number of aircraft was changed */
};

/* ---- Keys: the key hook gets (message, key code, key data). ------------------------------ */
enum { KV_MSG_KEYDOWN = 0x0100, KV_MSG_KEYUP = 0x0101 };
/* Key codes, one table from the window system's keys: letters 'A'-'Z' are 65-90, digits
 * '0'-'9' 48-57, keypad 0-9 96-105, F1-F12 112-123, and: */
enum {
    KV_KEY_BACK = 8, KV_KEY_TAB = 9, KV_KEY_RETURN = 13, KV_KEY_SHIFT = 16, KV_KEY_CONTROL = 17,
    KV_KEY_ALT = 18, KV_KEY_PAUSE = 19, KV_KEY_CAPSLOCK = 20, KV_KEY_ESCAPE = 27, KV_KEY_SPACE = 32,
    KV_KEY_PAGEUP = 33, KV_KEY_PAGEDOWN = 34, KV_KEY_END = 35, KV_KEY_HOME = 36,
    KV_KEY_LEFT = 37, KV_KEY_UP = 38, KV_KEY_RIGHT = 39, KV_KEY_DOWN = 40,
    KV_KEY_INSERT = 45, KV_KEY_DELETE = 46, KV_KEY_0 = 48, KV_KEY_A = 65, KV_KEY_NUMPAD0 = 96,
    KV_KEY_MULTIPLY = 106, KV_KEY_ADD = 107, KV_KEY_SUBTRACT = 109, KV_KEY_DECIMAL = 110,
    KV_KEY_DIVIDE = 111, KV_KEY_F1 = 112, KV_KEY_NUMLOCK = 144, KV_KEY_SCROLLLOCK = 145,
    KV_KEY_SEMICOLON = 186, KV_KEY_EQUALS = 187, KV_KEY_COMMA = 188, KV_KEY_MINUS = 189,
    KV_KEY_PERIOD = 190, KV_KEY_SLASH = 191, KV_KEY_GRAVE = 192, KV_KEY_LEFTBRACKET = 219,
    KV_KEY_BACKSLASH = 220, KV_KEY_RIGHTBRACKET = 221, KV_KEY_QUOTE = 222
};

/* ---- Data references -------------------------------------------------------------------- */
enum {
    KV_TYPE_INT = 1, KV_TYPE_FLOAT = 2, KV_TYPE_DOUBLE = 4,
    KV_TYPE_FLOAT_ARRAY = 8, KV_TYPE_INT_ARRAY = 16, KV_TYPE_BYTES = 32
};
/* Accessors take the per-reference pointer first. Array and byte readers with a null
 * buffer answer the element (byte) count; otherwise they copy at most `max` from
 * `offset` and answer how many they copied (0 for an offset outside 0..count). */
typedef int (*kv_get_int_f)(void *ref);
typedef void (*kv_set_int_f)(void *ref, int value);
typedef float (*kv_get_float_f)(void *ref);
typedef void (*kv_set_float_f)(void *ref, float value);
typedef double (*kv_get_double_f)(void *ref);
typedef void (*kv_set_double_f)(void *ref, double value);
typedef int (*kv_get_int_array_f)(void *ref, int *out, int offset, int max);
typedef void (*kv_set_int_array_f)(void *ref, int *in, int offset, int count);
typedef int (*kv_get_float_array_f)(void *ref, float *out, int offset, int max);
typedef void (*kv_set_float_array_f)(void *ref, float *in, int offset, int count);
typedef int (*kv_get_bytes_f)(void *ref, void *out, int offset, int max);
typedef void (*kv_set_bytes_f)(void *ref, void *in, int offset, int count);

/* ---- The host table ----------------------------------------------------------------------- */
/* Aircraft drawing record (slot 15): the first int is the record's size in bytes. */
typedef struct kv_plane_config {
    int size;
    float gear_deploy, flap, spoiler, speed_brake, slat, wing_sweep, throttle;
    float yoke_pitch, yoke_heading, yoke_roll;
} kv_plane_config;

/* Navigation references: class in the top byte, index in the low 24 bits. */
#define KV_NAV_AIRPORT_BASE 0x1000000
#define KV_NAV_FIX_BASE 0x2000000
#define KV_NAV_NONE (-1)
enum { KV_NAV_AIRPORT = 1, KV_NAV_FIX = 512, KV_NAV_LATLON = 2048 };

typedef struct kv_host_table {
    int version;  /* KV_HOST_VERSION */
    int size;     /* sizeof(kv_host_table) */
    /* 1-6: screen, mouse, graphics state, textures */
    void (*get_screen_size)(int *width, int *height);
    void (*get_mouse_location)(int *x, int *y, int unclamped);
    void (*set_graphics_state)(int fog, int texture_units, int lighting, int alpha_testing, int alpha_blending,
                               int depth_testing, int depth_writing);
    void (*bind_texture)(int texture, int unit);
    void (*generate_texture_numbers)(int *out, int count);
    int (*get_texture)(int index);
    /* 7-8: local frame in metres, x east, y up, z south */
    void (*world_to_local)(double lat, double lon, double elevation, double *x, double *y, double *z);
    void (*local_to_world)(double x, double y, double z, double *lat, double *lon, double *elevation);
    /* 9-15: drawing in the 1024 x 768 layout */
    void (*draw_translucent_box)(int left, int top, int right, int bottom);
    void (*draw_string)(float rgb[3], int x, int y, const char *text, int *wrap_width, int font);
    void (*draw_number)(float rgb[3], int x, int y, double value, int digits, int decimals, int sign, int font);
    void (*get_font_dimensions)(int font, int *char_width, int *line_height, int *digits_only);
    float (*get_elapsed_time)(void);
    void (*get_camera)(float *x, float *y, float *z, float *pitch, float *heading, float *roll, float *zoom);
    void (*draw_aircraft)(int slot, float x, float y, float z, float pitch, float roll, float heading, int full,
                          kv_plane_config *config);
    /* 16-18: aircraft files; out-buffers take their size */
    void (*set_plane_model)(int slot, const char *path, const char *name);
    void (*get_plane_model)(int slot, char *path, char *name, int size);
    int (*count_planes)(void);
    /* 19-23: flights, keys and commands */
    void (*place_at_airport)(const char *airport_id);
    void (*simulate_key)(int kind, int key);
    void (*speak_string)(const char *text);
    void (*command_key)(int command);
    void (*command_buttons)(int *list, int count, int release, int held);
    /* 24-28: paths, versions, language, log */
    void (*get_system_path)(char *out, int size);
    void (*get_prefs_path)(char *out, int size);
    int (*get_versions)(int *simulator_version, int *host_version);
    int (*get_language)(void);
    void (*debug_string)(const char *text);
    /* 29-32: menus; menu 820-1019, item 0-199; an item's code is
     * 1,000,000 + (menu - 820) x 200 + item */
    int (*create_menu)(int parent_menu, int parent_item, const char *title);
    int (*append_menu_item)(int menu, int item, const char *text, int flag);
    void (*set_menu_item)(int menu, int item, const char *text, int flag);
    void (*destroy_menu)(int menu);
    /* 33-34 */
    void (*init_flight)(int how, int where);
    void (*reload_scenery)(void);
    /* 35-51: navigation database and flight plan (entries 0-99) */
    int (*nav_first)(void);
    int (*nav_next)(int ref);
    int (*nav_first_of_type)(int type);
    int (*nav_last_of_type)(int type);
    int (*nav_find)(const char *name_part, const char *id_part, float *lat, float *lon, int *frequency, int types);
    void (*nav_get_info)(int ref, int *type, float *lat, float *lon, float *height, int *frequency, float *heading,
                         char *id, char *name, char *in_region, int size);
    int (*fms_count)(void);
    int (*fms_get_displayed)(void);
    int (*fms_get_destination)(void);
    void (*fms_set_displayed)(int index);
    void (*fms_set_destination)(int index);
    void (*fms_get_entry)(int index, int *type, char *id, int size, int *ref, int *altitude, float *lat, float *lon);
    void (*fms_set_entry)(int index, int ref, int altitude);
    void (*fms_set_entry_latlon)(int index, float lat, float lon, int altitude);
    void (*fms_clear_entry)(int index);
    int (*gps_destination_type)(void);
    int (*gps_destination)(void);
} kv_host_table;

/* ---- The manager's entries, resolved by these names ----------------------------------------- */
typedef int (*QDRMInitializePlugins_f)(const char *folder, const kv_host_table *table);
typedef void (*QDRMShutdownPlugins_f)(void);
typedef int (*QDRMDoDrawingHook_f)(int phase);
typedef int (*QDRMMouseClickHook_f)(int x, int y, int state);
typedef int (*QDRMKeyPressHook_f)(int message, int key, int key_data);
typedef int (*QDRMEventHook_f)(int code, float time, int zero, int param, int reserved);
typedef int (*QDRMCameraHook_f)(float *x, float *y, float *z, float *pitch, float *heading, float *roll,
                                float *zoom);
typedef void (*QDRMRegisterDataAccessor_f)(const char *name, int types, int writable, kv_get_int_f, kv_set_int_f,
                                           kv_get_float_f, kv_set_float_f, kv_get_double_f, kv_set_double_f,
                                           kv_get_int_array_f, kv_set_int_array_f, kv_get_float_array_f,
                                           kv_set_float_array_f, kv_get_bytes_f, kv_set_bytes_f, void *read_ref,
                                           void *write_ref);
typedef void (*QDRMUnregisterDataAccessor_f)(const char *name);
typedef int (*QDRMMenuHook_f)(int code);
typedef int (*QDRMCheckMenuHook_f)(int menu, int item, int *state);
typedef int (*QDRMMenuItemEnabled_f)(int menu, int item);
typedef int (*QDRMGetNumberPlanesToHandle_f)(int count, int loading);
typedef void (*QDRMUpdatePlaneNameAndPath_f)(int slot, const char *name, const char *path);

/* ---- A plug-in of Kestovar's manager ("Resources/plugins/modules/<name>.so") --------------------
 * Required: kv_plugin_start (answer 0 to refuse loading), kv_plugin_stop, kv_plugin_enable,
 * kv_plugin_disable. Optional hooks (same arguments and answers as the manager's):
 * kv_plugin_draw, kv_plugin_mouse, kv_plugin_key, kv_plugin_menu, kv_plugin_check_menu,
 * kv_plugin_menu_enabled, kv_plugin_event, kv_plugin_camera, kv_plugin_planes,
 * kv_plugin_plane_update. */
typedef struct kv_dataref kv_dataref;  /* a registered reference; null when unknown */
typedef struct kv_plugin_api {
    const kv_host_table *host;
    kv_dataref *(*find_dataref)(const char *name);
    int (*dataref_types)(kv_dataref *ref);
    int (*get_int)(kv_dataref *ref);
    void (*set_int)(kv_dataref *ref, int value);
    float (*get_float)(kv_dataref *ref);
    void (*set_float)(kv_dataref *ref, float value);
    double (*get_double)(kv_dataref *ref);
    void (*set_double)(kv_dataref *ref, double value);
    int (*get_float_array)(kv_dataref *ref, float *out, int offset, int max);
    void (*set_float_array)(kv_dataref *ref, float *in, int offset, int count);
    int (*get_int_array)(kv_dataref *ref, int *out, int offset, int max);
    void (*set_int_array)(kv_dataref *ref, int *in, int offset, int count);
    int (*get_bytes)(kv_dataref *ref, void *out, int offset, int max);
    void (*set_bytes)(kv_dataref *ref, void *in, int offset, int count);
} kv_plugin_api;

typedef int (*kv_plugin_start_f)(const kv_plugin_api *api);
typedef void (*kv_plugin_stop_f)(void);
typedef void (*kv_plugin_enable_f)(void);
typedef void (*kv_plugin_disable_f)(void);

#ifdef __cplusplus
}
#endif

#endif
