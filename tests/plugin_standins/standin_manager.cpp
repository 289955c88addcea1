// A stand-in plug-in manager for the host's tests: it records every call in `standin` and
// answers what the test put there. Built twice: with every entry, and (STANDIN_NO_INIT)
// without its initialise and register entries.
#include <cstring>

#include "kestovar_plugin.h"
#include "standin_manager.H"

// The host's calls arrive through C-named exports, which note their arguments and counts in one
// shared record; a test reads that record, and sets beforehand the answers that several hooks
// return. The entries do no work of their own beyond this, and some give fixed answers.
#define EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {
// Exported like the functions, so a test can reach it by name. Nothing here clears it: counts add
// up over calls until its user resets them.
__attribute__((visibility("default"))) standin_state standin = {};
}

#ifndef STANDIN_NO_INIT
EXPORT int QDRMInitializePlugins(const char *folder, const kv_host_table *table)
{
    ++standin.init_calls;
    // Only the pointer is kept, so the table must outlive any use made of it through the record.
    standin.table = table;
    // Copying one byte less than the array leaves the last byte zero, so a longer folder is cut
    // short but still ends. A null folder is noted as an empty text.
    std::strncpy(standin.folder, folder ? folder : "", sizeof standin.folder - 1);
    return 7;
}

EXPORT void QDRMRegisterDataAccessor(const char *name, int types, int writable, kv_get_int_f gi, kv_set_int_f,
                                     kv_get_float_f gf, kv_set_float_f, kv_get_double_f gd, kv_set_double_f,
                                     kv_get_int_array_f, kv_set_int_array_f, kv_get_float_array_f gfa,
                                     kv_set_float_array_f, kv_get_bytes_f, kv_set_bytes_f, void *read_ref, void *)
{
    // This has to come before the count goes up, since a count of 0 is what marks the first name.
    if (standin.registered == 0) std::strncpy(standin.first_name, name, sizeof standin.first_name - 1);
    ++standin.registered;
    if (!writable) ++standin.read_only;
    // The user aircraft's indicated airspeed, to read back through its accessor.
    if (std::strcmp(name, "sim/flightmodel/position/indicated_airspeed") == 0) {
        // The getter and its reference are kept as a pair, because the getter is called with the
        // reference it was registered with.
        standin.airspeed_types = types;
        standin.get_float = gf;
        standin.airspeed_ref = read_ref;
    }
    if (std::strcmp(name, "sim/flightmodel/position/local_x") == 0) standin.local_x_types = types;
    (void)gi, (void)gd, (void)gfa;
}
#endif

EXPORT void QDRMShutdownPlugins() { ++standin.shutdown_calls; }

EXPORT int QDRMDoDrawingHook(int phase)
{
    // Phases 0 to 18 index the arrays; -1 or 19 is not counted and is answered with 1.
    if (phase >= 0 && phase < 19) ++standin.draw_calls[phase];
    return phase >= 0 && phase < 19 ? standin.draw_answer[phase] : 1;
}

EXPORT int QDRMMouseClickHook(int x, int y, int state)
{
    ++standin.mouse_calls;
    standin.mouse_x = x, standin.mouse_y = y, standin.mouse_state = state;
    return standin.mouse_answer;
}

EXPORT int QDRMKeyPressHook(int message, int key, int)
{
    ++standin.key_calls;
    standin.key_message = message, standin.key = key;
    return standin.key_answer;
}

EXPORT int QDRMEventHook(int code, float time, int, int param, int)
{
    ++standin.event_calls;
    standin.event_code = code, standin.event_time = time, standin.event_param = param;
    return 5;
}

EXPORT int QDRMCameraHook(float *x, float *, float *, float *, float *, float *, float *)
{
    ++standin.camera_calls;
    // In a zeroed record the answer is 0, so x is overwritten unless the test sets another answer.
    // The other pointers are never written.
    if (standin.camera_answer == 0) *x = 123.0f;
    return standin.camera_answer;
}

EXPORT void QDRMUnregisterDataAccessor(const char *) {}

EXPORT int QDRMMenuHook(int code)
{
    ++standin.menu_calls;
    standin.menu_code = code;
    return standin.menu_answer;
}

EXPORT int QDRMCheckMenuHook(int, int, int *state)
{
    *state = 1;
    return 0;
}

EXPORT int QDRMMenuItemEnabled(int, int) { return 0; }

EXPORT int QDRMGetNumberPlanesToHandle(int, int) { return 2; }

EXPORT void QDRMUpdatePlaneNameAndPath(int slot, const char *name, const char *)
{
    // Each call overwrites the last, so only the latest slot and name remain.
    standin.plane_slot = slot;
    std::strncpy(standin.plane_name, name ? name : "", sizeof standin.plane_name - 1);
}
