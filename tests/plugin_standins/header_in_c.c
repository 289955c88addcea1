/* The plug-in header as a C plug-in sees it: it compiles as C, and the host table is a
 * version word, a size word and 51 pointer-sized slots. */
#include <stddef.h>

#include "kestovar_plugin.h"

_Static_assert(offsetof(kv_host_table, get_screen_size) == sizeof(void *), "the slots follow the two words");
_Static_assert(sizeof(kv_host_table) == sizeof(void *) + KV_HOST_SLOTS * sizeof(void *), "51 slots");
_Static_assert(offsetof(kv_host_table, gps_destination) == sizeof(void *) * KV_HOST_SLOTS, "slot 51 is last");
_Static_assert(sizeof(kv_plane_config) == 44, "the aircraft record is 44 bytes");

/* Something for the library to hold, so the file is not empty. */
__attribute__((visibility("default"))) int standin_host_slots(void) { return KV_HOST_SLOTS; }
