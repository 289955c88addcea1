// Images into texture slots: BMP and PNG loading into the scratch image,
// scaling, alpha rules, uploads with mipmaps, the BMP writer and screenshots.
#pragma once

#include <cstddef>

enum {
    SCRATCH_BYTES = 4194304,  // the scratch image: 1024 x 1024 RGBA
};

// Load modes (first argument of OGL_texbmp).
enum { LOAD_TEXTURE = -100, LOAD_SCRATCH = -101, LOAD_PANEL = -102, LOAD_PANEL_MUST = -103 };
// Filter codes.
enum {
    FILTER_RGB = -104,
    FILTER_RGB_MIP = -105,
    FILTER_MAGENTA = -106,
    FILTER_GREY_ALPHA = -107,
    FILTER_MAGENTA_MIP = -108,
    FILTER_GREY_ALPHA_MIP = -109
};

int OGL_texbmp(int mode, int id, int filter, const char *path, int *width, int *height);
// The same for a picture the user or an aircraft brings (a reference picture, an aircraft's
// own panel): a damaged one (or one that is there but no picture) is told in one notice
// instead of ending the program, and gives 0 like a missing one; the slot and its sizes then
// keep what they held.
int OGL_texbmp_chosen(int mode, int id, int filter, const char *path, int *width, int *height);
float get_scale(const char *path, int id, int mode, int width, int height, int *stride);
int load_bmp_into_scratch(const char *path, int id, int mode, int channels, int filter, int *width, int *height, int x0,
                          int y0, int *stride);
int load_png_into_scratch(const char *path, int id, int mode, int channels, int *width, int *height, int x0, int y0,
                          int *stride);
void OGL_load_tex(const char *path, int id, int level, int format, int width, int height, unsigned char *data);
// How many times a picture has been loaded into the slot: what is kept of a slot's picture is
// found again when this moves.
unsigned OGL_texture_loads(int slot);
void OGL_mini_me(const char *path, int id, int format, int width, int height, unsigned char *data);
void OGL_filter_tex(int id, const int *width, const int *height, int channels, int stride);
// The panel pictures' key colour, magenta: the panel loads keep it opaque, and whoever shows a
// panel keys it, so that what lies under the panel shows there. 1 for an RGB pixel of it (with
// a little slack for a picture saved in lossy colours).
int OGL_panel_key(const unsigned char *rgb);
// A panel image of `pixels` RGBA pixels copied to `to` (which may be `from`), its key colour's
// pixels taking the RGBA pixel `under`, or alpha 0 with none (for a panel shown over what the
// frame drew before it).
void OGL_key_panel(unsigned char *to, const unsigned char *from, int pixels, const unsigned char *under = nullptr);
// Writes the scratch image as a 24-bit BMP; returns 1 when the file was written.
int OGL_make_bmp(const char *path, int width, int height);
// The stock instrument-font atlases into TEX_FONT_NEAREST .. TEX_FONT_LINEAR_LIT (the lit ones from
// their "_LIT" files when present), so fonts 'm' to 'v' draw in every program
// until an aircraft brings its own: each loads at its first bind.
void OGL_load_panel_fonts();
// Simulator: the frame buffer into "screenshot_N.bmp" in the application folder.
void OGL_screenshot();
float texture_memory_used();

// The decoders behind the two loaders, over a file's bytes: path names the file
// in messages. They return what the loaders return.
int decode_bmp_into_scratch(const unsigned char *data, std::size_t size, const char *path, int id, int mode,
                            int channels, int filter, int *width, int *height, int x0, int y0, int *stride);
int decode_png_into_scratch(const unsigned char *data, std::size_t size, const char *path, int id, int mode,
                            int channels, int *width, int *height, int x0, int y0, int *stride);

// A libpng warning: written to the alert log, not fatal.
void my_warning(const char *message);

// The panel-instrument image sizes of TEX_INSTRUMENTS (index slot - TEX_INSTRUMENTS.lo),
// 503 floats each. A program points these at its own settings; left null the
// library keeps them itself.
struct tex_sizes_struct {
    float *dx_use, *dy_use, *dx_tot, *dy_tot;
};
extern tex_sizes_struct tex_sizes;
float *tex_dx_use();
float *tex_dy_use();
float *tex_dx_tot();
float *tex_dy_tot();

// Pictures loaded at their first bind (OGL_bind, the 2-D batch's texture): a start loads
// only what its first frame draws. OGL_defer_texture gives a slot the loader its first bind
// calls (null: the slot is no longer deferred); the load keeps the frame's scratch image,
// drawing state and binding, and makes the picture at the texture resolution of the deferral.
// A picture loaded into the slot meanwhile ends its deferral. A slot bound while a display
// list is compiled loads when the list is closed (OGL_end_list), before the list can be
// called. Main thread only.
void OGL_defer_texture(int slot, void (*load)(int slot));
bool OGL_texture_deferred(int slot);
// Loads a deferred slot now (a caller that binds it with GL itself first calls this).
void OGL_load_deferred(int slot);
// Loads the slots a compiled display list bound, once no list is compiled any more.
void OGL_load_deferred_after_lists();
// Closes the display list being compiled and loads the deferred pictures it bound.
void OGL_end_list();

// Shows the start-up progress line while textures load: the windows install their
// start-up screen (VEZEZU_showinit) here; null shows nothing. Main thread only.
extern void (*texture_progress_hook)(const char *msg);

// The number the next screenshot gets (-1 before the first of this run).
extern int screenshot_counter;
