// What the stand-in plug-in manager records and answers (the tests reach it by name).
#pragma once

#include "kestovar_plugin.h"

struct standin_state {
    // Recorded.
    int init_calls, registered, read_only, shutdown_calls;
    const kv_host_table *table;
    char folder[500], first_name[120];
    int draw_calls[19];
    int mouse_calls, mouse_x, mouse_y, mouse_state;
    int key_calls, key_message, key;
    int event_calls, event_code, event_param;
    float event_time;
    int camera_calls, menu_calls, menu_code;
    int plane_slot;
    char plane_name[64];
    int airspeed_types, local_x_types;
    kv_get_float_f get_float;
    void *airspeed_ref;
    // Answered.
    int draw_answer[19];
    int mouse_answer, key_answer, camera_answer, menu_answer;
};
