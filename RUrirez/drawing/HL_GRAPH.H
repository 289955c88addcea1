// Drawing: OpenGL render state, viewports, the colour palette, 2-D primitives,
// texture-font text and numbers, and the small 3-D helpers.
#pragma once

#include <functional>
#include <vector>

// ---------------------------------------------------------------------------
// The OpenGL driver and the window it draws in: filled by the frame loop when it makes its
// context (VEZEZU_getcontext) and cleared when it ends it; main thread.
extern int ogl_ready;   // the OpenGL window exists
extern void *active_dc; // the window's drawing context
// What the OpenGL driver offers.
extern int tex_clamp_avail, add_env_avail, dis_fog_avail, tex_comp_avail;
// Multitexture entry points (null when the driver has none). Named apart from the
// prototypes the OpenGL header already declares under the bare names.
extern void (*ptr_glMultiTexCoord2fARB)(unsigned target, float s, float t);
extern void (*ptr_glMultiTexCoord2fvARB)(unsigned target, const float *v);
extern void (*ptr_glActiveTextureARB)(unsigned texture);
// The ambient light the 3-D drawing starts from, set with the context.
extern float ogl_base_amb[4];

// The window on screen and the logical window open in it, which every drawing places itself
// by. The windows (HL_WINDOWS, VEZEZU_startwind) open a logical window and set its place;
// the programs' own screens set top_win; the frame loop makes the system window (wind) and
// the layout scale (VEZEZU_set_layout_scale, through layout_fit); the texture loader and the
// programs' rendering options set tex_res; the simulator's view sets the look-up ratios. Main thread; zeroed at
// the start of VEZEZU_init.
struct window_struct {
    void *wind;
    int top_win;   // open logical window: a window id (below)
    int win_mode;
    float win_x, win_y, win_dx, win_dy;  // open window in layout units
    char wind_name[500];
    int tex_res;
    float xy_scale, xoff, yoff;
    int lookup_bol;
    float lookup_rat_act, lookup_rat_use;
};
extern window_struct wnd;

// The layout on the window: the one mapping of the drawing (the 2-D view, viewports, scissor
// boxes) and of the pointer. The 1024 x 768 layout is scaled by xy_scale as large as the window
// holds it; the spare width lies evenly left and right of it (xoff layout units each), the spare
// height (yoff) above it in the simulator, whose scene fills the window over its panel, and
// below it in the tools, whose menu bar stays on the layout's top edge as at 1024 x 768.
// layout_fit sets xy_scale, xoff and yoff for a window of width x height pixels.
void layout_fit(int width, int height);
// The layout's y at the window's bottom and top edges.
float layout_window_bottom();
float layout_window_top();
// A layout point's window pixel (x from the left edge, y from the bottom edge), and back.
float layout_pixel_x(float x);
float layout_pixel_y(float y);
float pixel_layout_x(float px);
float pixel_layout_y(float py);

// The logical windows' ids, which wnd.top_win holds: the platform's windows every program
// has, and the simulator's own (each a row of its window table and of its handlers,
// simulator/shell). Hullwright's windows are in its main header; the other editors open only
// their main screen.
enum {
    WIN_START = -1,  // the start-up screen
    WIN_MAIN = 0,    // the program's main screen; in the simulator, the flight
    SIM_WIN_CREDITS = 1,
    SIM_WIN_AIRPORT = 2,  // choose an airport to start at
    SIM_WIN_NET_DATA = 3,  // network and data output
    SIM_WIN_JOYSTICK = 4,  // joystick and equipment
    SIM_WIN_SOUND = 5,
    SIM_WIN_RENDERING = 6,  // rendering options and language
    SIM_WIN_MOVIE = 7,
    SIM_WIN_WEATHER = 8,
    SIM_WIN_DATE_TIME = 9,
    SIM_WIN_WEAPONS = 10,  // weight, fuel and weapons
    SIM_WIN_FAILURES = 11,
    SIM_WIN_OPTIONS = 12,
    SIM_WIN_QUICK_FLIGHT = 13,
    SIM_WIN_SPECIAL_ACF = 14,  // the aircraft of the special starts
    SIM_WIN_MAP = 15,           // the local map
    SIM_WIN_TERRAIN_3D = 16,
    SIM_WIN_GLOBE = 17,
    SIM_WIN_INSTRUCTOR_MAP = 18,
    SIM_WIN_DATA_GRAPH = 19,
    SIM_WIN_LOGBOOK = 20,
    SIM_WIN_TEXT_PAGES = 21,
    SIM_WIN_PLANET_CONSTS = 22,
    SIM_WIN_AIRPORT_MAP = 23,  // the map of the airport chosen in the menus
    SIM_WIN_FLIGHT_SERVICE = 24,
    SIM_WINDOWS = 25,  // the simulator's window ids are below this
    // The scenery editor's map drawn with full-size symbols, as the simulator's airport map
    // is; the editor maps on its main screen and opens no window of this id.
    WRL_WIN_FULL_SIZE_MAP = 16,
    WIN_ALERT = 996,
    WIN_QUESTION = 997,
    WIN_FILE_OPEN = 998,
    WIN_FILE_SAVE = 999,
};
// The alert, the question and the file chooser: the platform's modal windows.
inline bool is_platform_window(int win) { return win >= WIN_ALERT && win <= WIN_FILE_SAVE; }

// The mouse and keys of this frame: the frame loop fills them from the platform's messages
// each frame (VEZEZU_event_proc); the menus and widgets take a click or a drag for
// themselves (clearing mouse_clicked, setting now_dragging), and the programs' editors
// start or end their own drags; the simulator's joystick set-up sets mouse_is_joy. Main thread.
struct input_struct {
    float mx, my;  // layout units relative to the open window
    int mouse_clicked, mouse_lifted;
    int now_dragging, delay_dragging;
    int key_hit, key_pressed;
    float m_move_time, m_down_time;
    int fire_key_is_down, any_key_is_down;
    int mouse_is_joy;
};
extern input_struct inp;

// ---------------------------------------------------------------------------
// Palette and colour state.
enum { NUM_COLORS = 114 };
extern float col_rgb[NUM_COLORS][3];
extern float r_manual_lighting, g_manual_lighting, b_manual_lighting;  // 2-D tint, 1.0 by default
extern int num_texes;    // texture units enabled by the last OGL_setstate
extern int o_tex[4];     // texture last bound on each unit
extern int to_array;     // lines and filled rectangles draw into the scratch image
extern unsigned char current_rgb[3];  // the colour of the buffer path

void OGL_assigncolor(int index, float r, float g, float b);
// The fixed palette entries, filled once at start-up.
void OGL_fill_palette();
// Entries 36-40 and 42-48 from the interface image just loaded into the scratch
// image (512 pixels a row, column 319), and 41 the mean of 37 and 40.
void OGL_interface_colors();
void OGL_setcolorRGBA(float r, float g, float b, float a, int exact);
void OGL_setcolorINDEX(int index, float alpha);
// The colour OGL_setcolorINDEX would set (alpha 1 above 0.99); false for an index outside
// the palette (which it reports).
bool OGL_palette_rgba(int index, float alpha, float rgba[4]);
// Colours 86-88 blink: the frame loop sets them anew every frame. How many times one of them
// has been asked for, so that a kept picture knows it holds something that blinks.
enum { BLINK_COLOUR_FIRST = 86, BLINK_COLOUR_LAST = 88 };
unsigned long OGL_blinking_colour_uses();
void OGL_bind(int tex, int unit);
// Called with every slot bound once pictures load at their first bind: written by the bitmap
// reader (HL_BITMAP, which calls this file) when it defers its first picture; null until then.
extern void (*texture_first_bind)(int slot);
// A context just made current holds none of the bindings the cache remembers:
// the next OGL_bind on every unit binds for real.
void OGL_forget_bindings();
void OGL_poly_offset(int n);

// ---------------------------------------------------------------------------
// Render state and projection.
// OGL_setstate's codes, one set per argument (the texture units are a plain count); the blend
// codes are also the 2-D quads' blend argument.
enum : int { FOG_ON = 0, FOG_OFF = 1 };
enum : int { LIGHTING_ON = 2, LIGHTING_OFF = 3 };  // lighting with light 0
// BLEND_OFF: neither blending nor alpha test; ALPHA_TEST: the alpha test without blending.
enum : int { BLEND_OFF = 4, BLEND_ON = 5, ALPHA_TEST = 6, BLEND_AND_ALPHA_TEST = 7 };
enum : int { DEPTH_TEST_ON = 8, DEPTH_TEST_OFF = 9 };
enum : int { DEPTH_WRITE_ON = 10, DEPTH_WRITE_OFF = 11 };
void OGL_setstate(int fog, int texture_units, int lighting, int blend, int depth, int mask);
// Code that switches fog, texturing, lighting, blending, alpha test or depth test itself
// calls this, so the next OGL_setstate reads them from the driver again.
void OGL_forget_state();
void OGL_viewport(int type, float left, float bottom, float right, float top, float view_x1, float view_y1,
                  float view_x2, float view_y2, float near_clip, float cull_depth, float far_clip, float zoom);
// The current projection times the model-view matrix, column by column: a point's clip
// coordinates are clip times (x, y, z, 1).
void OGL_clip_matrix(float clip[16]);
// The clip matrix with its sides narrowed to the scissor box while the scissor test is on (a
// pixel's margin round it), so that what lies wholly past one of its planes leaves no pixel
// that is drawn; false when there is no view to test against.
bool OGL_seen_clip_matrix(float clip[16]);
// Whether the n points (x, y, z at xyz, stride floats apart) all lie past one plane of the
// volume clip maps to the unit cube (the test holds in clip space, behind the eye too).
bool OGL_clip_unseen(const float clip[16], const float *xyz, int n, int stride);
void OGL_scissors(float x, float y, float dx, float dy);
void OGL_scissors_end();
// The boxes apart (x, y, width, height, window pixels) that the scene behind the panel may show
// in, within the scissor box the scene is drawn under: a drawer whose few draws fill much of
// the window (the ground, the runways) issues each draw once a box with OGL_in_scene_regions,
// the rest of the scene is drawn once under the box round them. Set by the frame around the
// scene's passes, n < 2 for none; main thread.
void OGL_scene_regions(int n, const int regions[][4], const int box[4]);
int OGL_scene_region_count();
// The scissor box to region k, or back to the box round them all (k < 0).
void OGL_scene_region_scissor(int k);
// draw() once in each region under its scissor box, or once as it is when there are none: the
// same pixels as one draw under the box round them, where the scene shows.
template <class F>
void OGL_in_scene_regions(F &&draw)
{
    const int n = OGL_scene_region_count();
    if (n == 0) {
        draw();
        return;
    }
    for (int k = 0; k < n; ++k) {
        OGL_scene_region_scissor(k);
        draw();
    }
    OGL_scene_region_scissor(-1);
}
// While on, OGL_scissors' boxes are cut to this one (x, y, width, height, in window pixels) and
// OGL_scissors_end goes back to it: past it nothing is to be drawn (the scene behind the panel).
void OGL_scissors_bound(bool on, const int box[4]);
// The scissor box the next 2-D primitives are cut to, in window pixels (x, y, width, height),
// and whether the test is on; and the same set directly (inside a sorted batch it goes to the
// driver with the primitives it cuts).
bool OGL_scissor_box_get(int box[4]);
void OGL_scissor_box_set(bool on, const int box[4]);
// A texture name for a picture the program keeps of its own (the screen, the map's layers):
// far above every slot and plug-in name, so a slot's later first bind never lands on it.
unsigned OGL_own_texture_name();
// Window pixels of the viewport (x, y, width, height) as the coordinates of what is drawn next,
// both matrices kept; the pop puts them back and leaves the model-view matrix current.
void OGL_pixel_matrices_push(const int vp[4]);
void OGL_pixel_matrices_pop();
void OGL_setspec(float amount);
void OGL_sbuf();

// ---------------------------------------------------------------------------
// 2-D primitives, in layout units relative to the open window.
//
// Between OGL_batch_open and OGL_batch_close (they nest) the 2-D primitives, strings and
// numbers below are gathered and drawn as one batch for each run of the same state and
// texture, in their order; outside they are drawn at once. Each close draws what was gathered,
// and so does every other drawing call of this library; code that draws with GL itself inside
// an open batch calls OGL_flush_2d before it.
void OGL_batch_open();
// A batch whose primitives may go out of their order where nothing between them shares their
// pixels: each joins the latest run of its state and texture that no later run's box meets, so
// a picture of many small pieces in two or three textures takes a draw or two for each, the
// same pixel for pixel. It stays sorted until its outermost close.
void OGL_batch_open_sorted();
void OGL_batch_close();
// Off, OGL_batch_open_sorted opens a batch in order (tests compare the two). Written by tests only.
extern bool OGL_sort_batches;
// On, a sorted batch draws its blended textured runs with the alpha test on where the driver's
// test passes only alpha above zero and blending is by source alpha: the same picture, without
// the work on wholly clear texels. Written by tests and timing tools only.
extern bool OGL_skip_clear_texels;
void OGL_flush_2d();
// A batch open for the life of this object, or until close().
struct OGL_batch_scope {
    OGL_batch_scope() { OGL_batch_open(); }
    explicit OGL_batch_scope(bool sorted)
    {
        if (sorted) OGL_batch_open_sorted();
        else OGL_batch_open();
    }
    ~OGL_batch_scope() { close(); }
    void close()
    {
        if (open_) OGL_batch_close();
        open_ = false;
    }
    OGL_batch_scope(const OGL_batch_scope &) = delete;
    OGL_batch_scope &operator=(const OGL_batch_scope &) = delete;

private:
    bool open_ = true;
};
void OGL_line(int colour, float alpha, float x1, float y1, float x2, float y2);
// Line segments in the current model-view frame (six floats each, not moved by the open
// window), untextured and blended, without depth test, in the batch like the 2-D lines.
void OGL_lines_3d(int colour, float alpha, const float *xyz, int segments);
void OGL_fillrect(int colour, float alpha, float x, float y, float dx, float dy);
void OGL_framerect(int colour, float alpha, float x, float y, float dx, float dy);
void OGL_grayrect(float x1, float y1, float x2, float y2, float alpha);
void OGL_2dquad(int texture, int colour, float alpha, float x1, float y1, float s1, float t1, float x2, float y2,
                float s2, float t2, float x3, float y3, float s3, float t3, float x4, float y4, float s4, float t4,
                int texture_units, int blend);
// Many quads of OGL_2dquad's kind, one texture and colour, drawn as one batch: xyst holds
// x, y, s, t of the four corners of each quad in turn (16 floats a quad).
void OGL_2dquads(int texture, int colour, float alpha, const float *xyst, int quads, int texture_units, int blend);
// The same quads, each drawn only over the boxes of its texture rectangle that hold ink (texels
// not wholly transparent, found once per texture load and rectangle): for mostly transparent
// pictures such as rings and frames. The picture is the same pixel for pixel; each box is a draw
// of its own under the scissor test, within the scissor box already set (HL_INK.cpp).
void OGL_2dquads_ink(int texture, int colour, float alpha, const float *xyst, int quads, int texture_units, int blend);
// Off, OGL_2dquads_ink draws its quads whole (tests compare the two). Written by tests only.
extern bool OGL_ink_only;
// The alpha of the picture a slot holds, read back from the driver (w x h bytes, rows from t =
// 0): 1 when read, 0 while the slot's picture waits for a display list's end (ask again later),
// -1 when it holds no picture with alpha.
int OGL_texture_alpha(int slot, std::vector<unsigned char> *alpha, int *w, int *h);
void OGL_3dquad_st(const float *p1, const float *p2, const float *p3, const float *p4, float s1, float t1, float s2,
                   float t2);
void OGL_plot_background();
// Off, the background draws each tile whole (tests compare the two). Written by tests only.
extern bool OGL_background_pieces;
// A background tile (0-11, row by row from the bottom left) loaded from these 256 x 256 RGBA
// texels: the drawing leaves out the tiles wholly clear.
void OGL_background_tile_loaded(int tile, const unsigned char *rgba);
// The window's pixels (x, y, width, height) outside which the alpha-tested background, drawn
// over the whole window at this look-up ratio, covers every pixel with its own opaque texels,
// so that nothing drawn there before it shows; false when it cannot tell (a see-through panel).
bool OGL_background_cover(float lookup_rat, int box[4]);
// The same pixels as at most `capacity` boxes apart (x, y, width, height; three hold them all):
// a window wider than the layout shows the scene at its sides, the full height, and in the
// layout's clear parts, while the panel between them covers it, so one box round all would
// hold the covered middle too. Their count (the box round them all is OGL_background_cover's),
// -1 when it cannot tell. Each box keeps the cover's margin, and no two share a pixel.
int OGL_background_cover_regions(float lookup_rat, int regions[][4], int capacity);
// Off, that is one box, the one round them all (tests compare the two). Written by tests only.
extern bool OGL_background_regions_apart;
// That box (x, y, width, height) less the solid parts of the background inside it, as at most
// `capacity` boxes of the window into `pieces`: their count, 0 when the box is best drawn whole.
// What the scene draws outside them is covered too, but for the clouds' picture, which copies the
// depth there, a margin is kept.
int OGL_background_cover_pieces(float lookup_rat, const int box[4], int pieces[][4], int capacity);
// The background's solid parts kept from an earlier frame put back now where they lie outside
// the window's box (x, y, width, height), ahead of a scene drawn only inside the box, the frame's
// state left as found; the next OGL_plot_background that puts back from the same copy puts back
// only their parts inside the box. True when some were put.
bool OGL_background_put_early(const int box[4]);
// Forgets the parts put early (a frame that drew no background after them).
void OGL_background_early_drop();
void BUF_point(int x, int y);

int near_tex();
int lin_tex();
float pulse(float x);

// Simulator only.
void OGL_boxed_string(int colour, float x, float y, const char *text);
void OGL_setcolor_scale(float value);
// The colour OGL_setcolor_scale sets for value, dimmed as it dims it.
void OGL_scale_rgb(float value, float rgb[3]);
void OGL_circle(int colour, float x, float y, float radius);

// ---------------------------------------------------------------------------
// Texture-font text and numbers. Fonts are the letters 'd' to 'v'.
int OGL_char(float x, float y, int character, int font);
void OGL_string(int colour, float x, float y, const char *text, float width, int font);
float str_dx(const char *text);
float OGL_strtex(int font, int colour);
void OGL_number(int colour, float x, float y, float value, int digits, int decimals, int sign, int font);

// ---------------------------------------------------------------------------
// 3-D helpers.
void util_point_lite_init(int textured);
void util_point_lite_setref(float x, float y, float z, float the, float psi, float phi);
void util_point_lite_draw(float x, float y, float z, float r, float g, float b, float a, float size, int i1, int i2,
                          int kind);
void util_point_lite_close();
void view_to_wrl(const float *view_vector, float *world_vector);
void OGL_multi_st(float s, float t);
void OGL_multi_stv(const float *st);

// Simulator only.
void OGL_3dline(float x1, float y1, float z1, float x2, float y2, float z2);
void OGL_3dquad(const float *p1, const float *p2, const float *p3, const float *p4);
void OGL_3dquad_map(const float *p1, const float *p2, const float *p3, const float *p4, float x0, float z0, float dx,
                    float dz, float s0, float t0, float s1, float t1);
void OGL_3dbox(float x, float y, float z, float dx, float height, float dz, float s0, float s1, float t_bottom,
               float t_top, float heading);

// The half size of a light sprite at (x, y, z) from the reference point.
float util_point_lite_half(float x, float y, float z, float size);
// The half size of a light sprite d2 (squared metres) from the eye: it grows with the distance
// to the power 0.7, and far off keeps LITE_MIN_HALF_PIXELS of the 3-D view: smaller, it would
// fall between the pixels' middles and go out.
constexpr float LITE_MIN_HALF_PIXELS = 1.5f;
float lite_half_size(float d2, float size);
// The tangent one pixel spans at the middle of the last 3-D view OGL_viewport set (0 in 2-D);
// written by OGL_viewport.
extern float ogl_pixel_tangent;

// Light-sprite state (inspected by tests).
extern int texlites;
extern float size_prv, size_mult;
extern int point_size_changes;  // point-size changes issued since start, for the batch tests
extern int batch_2d_draws;      // draws the 2-D batches issued since start, for the batch tests

// ---------------------------------------------------------------------------
// What the drawing library reads of a program's own records. A program points
// these at its fields at start-up; left null they read as zero.
struct draw_links_struct {
    const float *totl_time;          // simulator: msc.totl_time (pulse)
    const int *transparent_panel;    // simulator: set.transparent_panel
    const int *cockpit_lights_on;    // simulator: set.cockpit_lights_on
    const float *ins_size;           // simulator: pln[0].ins_size, 200 instrument slots
};
extern draw_links_struct draw_links;

// Test seam: when set, every glyph OGL_char emits is reported here as well.
extern std::function<void(float x, float y, int character, int font)> char_test_hook;

// The glyph origin of a character in a font (texels), its width and height.
// Returns 0 for a letter that is not a font.
int font_glyph(int font, int character, float *s0, float *t0, float *w, float *h);

// How far the look-up view widens the layout at lookup_rat_use 1: left, bottom, right, top.
const float os_x_1 = -200.0f, os_y_1 = -300.0f, os_x_2 = 200.0f, os_y_2 = 0.0f;

// The look-up view lowers and widens the panel's layout: its point x is drawn where the plain
// view draws lookup_x(x) (0..1024 onto os_x_1 r .. 1024 + os_x_2 r at ratio r = lookup_rat_use;
// y likewise, the layout's top edge kept), and the plain view's point x shows its point
// lookup_x_inv(x). The panel's picture, its instruments, their scissor boxes and viewports and
// the pointer all take this one mapping.
float lookup_x(float x);
float lookup_y(float y);
float lookup_x_inv(float x);
float lookup_y_inv(float y);
// The layout's coordinates at the window's edges in the look-up of this ratio.
void lookup_window_edges(float lookup_rat, float *left, float *bottom, float *right, float *top);
// The flat view of the look-up at lookup_rat_use, over the whole window.
void OGL_lookup_view();
