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

// ---------------------------------------------------------------------------
// PNG decoding for the image loaders (PLAT_png.cpp). An opened image has its
// header read and its row transformations set so that every row comes out as
// 8-bit RGB (channels 3) or RGBA (channels 4).
struct plat_png;
// Opens the PNG held in [data, data + size) (signature included). Warnings go
// to warn; on failure returns null with libpng's message in error.
plat_png *PLAT_png_open(const unsigned char *data, unsigned long size, int channels, void (*warn)(const char *msg),
                        char *error, unsigned long error_size);
int PLAT_png_width(const plat_png *png);
int PLAT_png_height(const plat_png *png);
// Decodes the whole image, file row i into rows[i]; each row must hold width x
// channels bytes. Returns 1, or 0 with libpng's message in error.
int PLAT_png_read(plat_png *png, unsigned char *const *rows, char *error, unsigned long error_size);
void PLAT_png_close(plat_png *png);
// Writes width x height RGB pixels, row 0 the bottom row, as a PNG file. Returns 1 on success.
int PLAT_png_write_rgb(const char *path, const unsigned char *rgb, int width, int height);

// ---------------------------------------------------------------------------
// OpenGL without the program window (PLAT_gltest.cpp), for the drawing tests:
// a hidden window of the given size with a legacy context made current.
// Returns 0 when there is no display to open it on.
int PLAT_gltest_open(int width, int height);
void PLAT_gltest_close();
// Presents the back buffer of whichever window's context is current.
void PLAT_swap_current();
