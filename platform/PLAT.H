// The thin layer between the programs and the operating system.
#pragma once

// Monotonic seconds since the process started (or the scripted clock in tests).
double PLAT_time_sec();

// Read-only whole-file mapping, in three handles: the open file, the mapping
// (which knows the size) and the view. Every call returns null on failure.
void *PLAT_map_open_file(const char *path);
void *PLAT_map_create(void *file);  // null for an empty, oversized or non-regular file
unsigned char *PLAT_map_view(void *mapping);
int PLAT_map_size(void *mapping);
void PLAT_map_unview(unsigned char *view, int size);
void PLAT_map_close_file(void *file);
void PLAT_map_close_mapping(void *mapping);
