// The world rendering: the services the shell and the subsystems above it may call. It
// reads the records and lists and never advances the simulation; what it needs of a
// higher subsystem it asks through ren_services.
#pragma once

#include <vector>

class tri_batch;

struct terrain_mesh;
struct vec_lin_struct;

// ---- The world (RENDER_WORLD) -----------------------------------------------------------
// The simulator's 3-D scene, clouds and screen overlays.
void draw_scene_3d();
void draw_screen_overlays();
// The paused flight's last frame, without the overlays: taken after a frame drawn while paused,
// put back over the whole window (false when none is held or the window's size changed) while
// nothing changes, and dropped when the flight goes on. Puts counts the frames it saved.
void paused_picture_take();
bool paused_picture_put();
void paused_picture_drop();
unsigned long paused_picture_puts();

// ---- Sky objects and weather (SKY_OBJECTS, WEATHER_FX, CLOUDS) ------------------------------
// Once a frame, from the frame loop before drawing: the puff clouds' rebuild, lighting slice
// and shadows.
void clouds_update();
// Puts the clouds' kept state back to the start, their GL objects forgotten: at each start of
// the program, whose drawing context is a new one, and in tests.
void clouds_reset();
// Once a frame, before the scene passes (the shell): the rain and snow drift, new hail marks
// on the windshield, the shooting star and the cirrus drift.
void weather_frame_update();
// The puff layer (0 or 1) of weather type 2 or 3; leaves ren.shad_yc at its base.
void clouds_draw(int layer);
// Two crossed 14 m quads of atlas cell (cell mod 64) standing at (x, y, z); the caller has
// begun GL_QUADS and bound the atlas.
void sky_draw_atlas_quad(float x, float y, float z, int cell);

// ---- Camera and view placement (CAMERA) -------------------------------------------------
// The camera of this frame: forced views, zoom, camera distance, the tracked weapon, the
// viewpoint and basic angles of ren.view_type (with the plug-ins' camera), the viewpoint's
// latitude, longitude and elevation, and the terrain under it (env.local_y_vp, ren.ic_plot,
// ren.jc_plot). It advances the smoothed values, so the shell runs it once a frame before
// the scene passes; the passes only read what it leaves.
void camera_frame_update();
// The camera's kept state (the orbit views' smoothed distance and angles, the tracked weapon)
// back to a first start's: a later start in the process must not swing in from the earlier one's view.
void camera_reset();
// The cockpit look offsets (ren.cock_the, cock_psi, cock_phi) of the view type: the pass
// calls it right after the sky step has set the 3-D projection.
void camera_look_offsets();
// One turn of the camera: deg degrees about the unit axis (x, y, z), as glRotatef takes it.
struct camera_turn {
    float deg, x, y, z;
};
enum { CAMERA_TURNS_MAX = 11 };
// The eye's turns, outermost first, as every picture of the scene is turned: the monitor's
// reference (ren.elum_ref_the, psi, phi), the cockpit look offsets (ren.cock_the, psi, phi)
// with the lens shifts added to their pitch and heading, the picture's quarter turns
// (ren.vert1, vert2) when quarter_turns, then with base_frame the base frame's roll, pitch
// and heading (ren.basic_phi, the, psi): the world-to-eye rotation. Returns how many it wrote.
int camera_turns(camera_turn out[CAMERA_TURNS_MAX], bool quarter_turns, bool base_frame, float heading_shift_deg = 0.0f,
                 float pitch_shift_deg = 0.0f);
// The same turns, quarter turns included and no lens shifts, multiplied onto the current GL
// matrix: with base_frame what the world is drawn with, without it what the aircraft's own
// body axes are drawn with from the eye.
void camera_rotate(bool base_frame);
// The weapon slot (0..23) of the user aircraft the camera follows, -1 none; set by
// camera_frame_update.
extern int tracked_wpn_slot;

// ---- Sky, light, fog and the view set-up (SKY) -------------------------------------------
// The cloud bands of this pass, metres above the sphere, which the scene pass works out
// before the sky step: per layer the base band base_lo..base_hi, the top band tops_lo..tops,
// d_mid = ren.view_ele minus the layer's middle; sky_clear: no overcast layer has the eye
// below its tops_lo.
struct sky_cloud_bands {
    float base_lo[2], base_hi[2], tops_lo[2], tops[2], d_mid[2];
    int sky_clear;
};
extern sky_cloud_bands sky_bands;
// What the sky step leaves for the view set-up and the rest of the pass.
struct sky_view_values {
    float sky_radius;                   // radius of the sky band
    float heading_shift_rad, pitch_shift_rad;  // the lens shifts
    float density_root;                 // sqrt(air density at the eye / sea-level density)
    float near_plane, far_plane;
    // Frustum edges of a pass without extra renders, already times FOV / 90.
    float left, right, bottom, top;
    float hud_x1, hud_y1, hud_x2, hud_y2;  // the head-up display's rectangle, layout units
};
extern sky_view_values sky_view;
// The shell's scissor box round the scene passes leaves out only what is covered after them
// (the panel's opaque background): the sky's depth clear may reach past it, which llvmpipe does
// at once, where a clear inside a part of the window is a quad shaded pixel by pixel; the
// colour under the horizon is painted inside the box alone.
extern bool scene_scissor_covered;
// That box (x, y, width, height) and, when the background's solid parts inside it are worth
// leaving out, the pieces of it that are left (the shell's): the sky's band and the clouds'
// picture laid back, the largest fills there, go out once a piece.
constexpr int SCENE_BOX_PIECES = 24;
extern int scene_box[4], scene_box_pieces, scene_box_piece[SCENE_BOX_PIECES][4];
// The scissor set to piece k of the box, and back to the whole box.
void scene_box_piece_scissor(int k);
void scene_box_scissor();
// Once a frame, before the scene passes (the shell): the red-out level follows the load.
void sky_frame_update();
// The sky step of a pass: sun and moon, sky, water, light and cloud colours, dark_ratio,
// set.cockpit_lights_on, palette colour 108, light direction, fog, near plane and the 3-D
// projection (it ends with OGL_viewport mode 3). Reads atm.vis_terr, vis_flight and
// sky_bands as the pass left them.
void sky_update_colors();
// The view set-up of a pass: final view angles, view_oct, the footprint, the terrain
// window, the camera rotations, the sky band, the sun light and the GL fog. Expects the
// projection set and an identity model-view; leaves the world-to-eye transform.
void sky_setup_view(float sky_radius, float heading_shift_rad, float pitch_shift_rad, float vis_terr,
                    float eye_height_agl);
// The sky band's horizon row, degrees of elevation from the eye: below it the band is the
// ground's haze, and nothing of the sky (stars) is drawn.
float sky_horizon_deg();
// Sun and moon of this frame, degrees: declinations, hour angles (-180..180), elevations.
extern float sun_decl, moon_decl, sun_hour_deg, moon_hour_deg, sun_elev_deg, moon_elev_deg;
// Their compass bearings from the user's aircraft, degrees from true north (0..360).
extern float sun_azim_deg, moon_azim_deg;
// The compass bearing of a body at an hour angle (degrees, west of the meridian positive) and
// declination, seen from a latitude.
float azimuth_deg(float hour_deg, float decl_deg, double lat_deg);
// 0 daylight .. 1 dark: lights come on one by one as it rises.
extern float dark_ratio;
// The view footprint on the ground: back-left, front-left, front-right, back-right corner.
extern float view_corner_x[4], view_corner_z[4];
// The culling box of the footprint widened by a drawer's margin, inside the region.
extern float view_box_margin, view_box_lox, view_box_hix, view_box_loz, view_box_hiz;
// A culling drawer sets its margin (metres) once: the box around the footprint.
void view_box_setup(float margin);
// 1 when local (x, z) lies in the box and inside the footprint's four edges, each widened
// by the margin of the last view_box_setup.
int in_view_footprint(float x, float z);

// ---- Fixed geometry the general initialisation fills (SEA_MODELS, STARS) -------------------
// Four display lists of 8,000 star points on a sphere of 1,555 m around the viewer.
extern unsigned star_lists[4];
// The radius of the star lists' sphere about the eye, metres.
constexpr float STAR_RADIUS = 1555.0f;
// Makes the star lists in the drawing context the window has just made (none without one):
// the general initialisation's first draws from the random numbers.
void build_star_lists();
// The four sea models (carrier, frigate, oil rig, oil platform) and the carrier's lights,
// made in code; aircraft stand on their decks at 21, 7, 60 and 97 m above the water.
void build_sea_meshes();
// The carrier's angled deck: degrees to the left of the ship's heading.
const float carrier_angled_deck_deg = 8.0f;

// ---- Ordnance (ORDNANCE) -------------------------------------------------------------------
// The beams of firing beam weapons (lines in the current colour) and every projectile as a
// 3 m camera-facing square of the light-spot texture; called with the world transform set.
void draw_ordnance();

// ---- Sky colours (SKY) and road vehicles (CARS) ---------------------------------------------
// Samples the sky-colour bitmap (in Resources:bitmaps:) into ren.raw_sky_color,
// raw_lit_color and raw_wat_color; an unreadable bitmap is a fatal alert.
void load_sky_colors(const char *name);
void build_car_meshes();

// ---- Effects the flight set-up resets at every start (WEATHER_FX) --------------------------
// values: the screen rectangle (left, bottom, right, top), the frustum edges (left, right,
// bottom, top, already times FOV / 90), the aircraft's velocity, rain and snow. With build set
// it (re)builds the rain and snow particle cube and draws nothing.
void sky_draw_precipitation(const float values[13], int build);
// kind 1 in cockpit views; values: the screen rectangle, the hail rate and the window ice.
// Writes ren.glare_rat. With reset only clears the windshield's hail strikes.
void sky_draw_windshield(int kind, const float values[6], int reset);
// ---- Smoke puffs, ground fires, exhaust trails (SMOKE, EXHAUST_TRAILS) -----------------------
// Once a frame, before the scene passes (the shell, through scene_frame_update), unless
// paused: puffs age, move, grow, spin, meet their floor and put out fires; the fire line is
// laid and smokes; the exhaust trails age. The passes only draw.
void smoke_frame_update();
// Lights the wreck's fire at local (x, y, z) (a crash with the reset off); it burns and
// smokes like a ground fire until water or the next flight set-up (clear_crash_fire).
void light_crash_fire(float x, float y, float z);
void clear_crash_fire();
// The wreck's fire, drawn by the scene pass with the ground fires.
void draw_crash_fire();
// The wreck's fire: on flag and place.
extern int crash_fire_on;
extern float crash_fire_xyz[3];
// One element onto engine (0..7)'s exhaust-trail ring: position and own velocity, half-size
// and its growth (m, m/s) and life (s). Below 0.01 m, an engine outside 0..7 or a position
// that is not finite adds nothing.
void emit_exhaust_trail(const float *position, const float *velocity, float size, float grow, float life, int engine);
// Empties the engines' exhaust-trail rings; the flight set-up calls it at every start.
void clear_engine_rings();
// Once a frame from smoke_frame_update: the trails age and drift in display mode 5.
void exhaust_trails_frame_update();

// ---- What the rendering asks of the subsystems above it ----------------------------------
// The shell fills the table at start-up; a null entry does nothing (or gives the answer
// noted); a test installs its own recorders here.
struct snap_struct;
struct rendering_services {
    // links: the plug-ins' drawing hook of a pass inside the scene; 0 suppresses the pass (null: 1).
    int (*plugin_draw_hook)(int phase);
    // links: the plug-ins' camera; 0 when a plug-in placed the viewpoint, angles and zoom (null: 1).
    int (*plugin_camera_hook)(float *x, float *y, float *z, float *the, float *psi, float *phi, float *zoom);
    // links: the aircraft slots the simulator moves and draws (null: count).
    int (*planes_to_handle)(int count, int at_load);
    // shell: the command bus (views forced by the network).
    void (*handlemenu)(int code);
    // panel: the instrument bus has power (null: 1).
    int (*bus_has_power)();
    // panel: the weather-radar picture on the quadrilateral a, b, c, d, clipped to x1..x2 by y1..y2.
    void (*draw_radar_image)(float x1, float y1, float x2, float y2, float ax, float ay, float bx, float by, float cx,
                             float cy, float dx, float dy, float alpha);
    // panel: the head-up display in the world (3-D) and over the screen (2-D).
    void (*draw_hud_3d)(int mode);
    void (*draw_hud_2d)(float x1, float y1, float x2, float y2, int mode);
    // shell: the flight-model display level 0..5 (null: 0) and the replay ring.
    int (*fm_display_mode)();
    const snap_struct *replay_ring;
    int replay_ring_size;
    // links: the screen overlay's data rows (out_dat modes 6 and 7), its element tables and
    // the replay strip's commands to a peer (null: nothing).
    void (*out_dat)(int mode, int row, int slot);
    void (*draw_element_data)(int kind);
    void (*udp_send)(const char *label, int index, const char *data, int len, int slot);
};
extern rendering_services ren_services;

// ---- Object drawing (OBJECTS) --------------------------------------------------------------
// Compiles level lod of model mod of vec_MOD into its day (night 0) or night (night 1)
// display list (kind 0), replays that list (kind 1) or draws the commands at once (kind 2).
void obj_draw_lod(int mod, int lod, int night, int kind);
// Whether command index of the level is drawn into the lists (codes 2-5, 9-13, 15, 17,
// 19, 21-30).
int obj_cmd_is_geometry(int mod, int lod, int index);
// Whether command index of the level is drawn every frame, so kept after compiling.
int obj_cmd_stays_dynamic(int mod, int lod, int index);
// The GL state of a primitive type (0 none, 2 lines, else faces) by the model's texture
// flags; nothing when type is the one set last.
void obj_set_gl_state_for_cmd(int type);
// The drawing state after compiling object models: texturing, fog, lighting, alpha test,
// blending and depth off, colour white.
void obj_reset_state();
// Deletes the display lists of a level (a model being dropped).
void obj_drop_lists(int mod, int lod);
// One model at local (x, y, z) turned by psi degrees: the level of its distance, its list
// and its per-frame commands (lights at night, smoke in the frame's first pass, movie quads).
void landuse_draw_instance(int mod, float x, float y, float z, float psi);
// A line end of a level in the model's frame: the layout of GL_C4F_N3F_V3F.
struct obj_line_vertex {
    float r, g, b, a, nx, ny, nz, x, y, z;
};
// The faces of a level as triangles in the model's frame, gathered into out (cleared first)
// with the winding and normals they are drawn with; with lines given, its lines too, in the
// colour and under the normal a list compiled now draws them with. False (and both empty)
// when the level holds more than that: lines when not asked for, a line or vertex before
// any normal, materials, depth switches or smooth shading, or a face too long for the batch.
bool obj_level_triangles(int mod, int lod, tri_batch *out, std::vector<obj_line_vertex> *lines = nullptr);
// Between these, an instance whose level is textured faces only puts them, turned and
// placed, into a kept batch of its model; the end draws each model's batch with one call,
// then the instances' per-frame commands. Others draw their list at once. Meanwhile the
// instances' lights are gathered at their places (obj_gl.lite_at) for the land-use pass to
// draw with its own, unless the level also holds movie quads.
void obj_batch_begin();
void obj_batch_end();
struct obj_gathered_light {
    float x, y, z, rgb[3];
};
// The lights gathered since the batch began; the taker draws them and clears the list.
std::vector<obj_gathered_light> &obj_gathered_lights();
// A light's colour codes (r, g, b in and out: traffic 9.7, strobe 9.8, pulsing red 9.9,
// negative flashing); false when it is dark this frame. x and z are the instance's place.
bool obj_light_color(float x, float z, float *r, float *g, float *b);
// One puff from smoke command index of the level, the instance at (x, y, z) turned by psi.
void obj_smoke_emit(int mod, int lod, int index, float x, float y, float z, float psi);
// The movie frame (0..34) at elapsed seconds, and the texture corner (s, t) of a movie
// vertex's corner 0..3 in it (the movie's frames sit 5 across, 7 down in TEX_WORLD_MOVIE).
int movie_frame(float elapsed);
void movie_corner(float elapsed, int corner, float st[2]);
// The frame's state of the object drawing: the night flag, the curvature factors (degrees
// per metre) and whether smoke is due in this frame's first pass.
struct obj_frame_state {
    int night;
    float kx, kz;
    int smoke_due;
};
extern obj_frame_state obj_frame;
// What the object drawing draws with (GL by default; a test records).
struct obj_drawer {
    void (*state)(int fog, int units, int lighting, int blend, int depth, int mask);
    void (*bind)(int tex, int unit);
    int (*gen_list)();
    void (*new_list)(int list);
    void (*end_list)();
    void (*call_list)(int list);
    void (*delete_list)(int list);
    void (*begin)(int prim);
    void (*end)();
    void (*normal)(const float *n);
    void (*colour)(float r, float g, float b, float a);
    // Texture coordinates on unit 0, or on each of units units when it is above 1.
    void (*texcoord)(float s, float t, int units);
    void (*unit_texcoord)(int unit, float s, float t);
    void (*vertex)(const float *p);
    void (*shade)(int flat);
    void (*material)(int code, const float *v);  // 24-27 a colour, 28 shininess v[0]
    void (*depth)(int on);
    void (*push)(float x, float y, float z, float psi, float roll, float pitch);
    void (*pop)();
    void (*lite_init)();
    void (*lite_setref)(float x, float y, float z, float psi);
    void (*lite)(float x, float y, float z, float r, float g, float b, int i1, int i2);
    void (*lite_close)();
    // A light at a local place, gathered rather than drawn (the batch's instances).
    void (*lite_at)(float x, float y, float z, float r, float g, float b);
    void (*puff)(float x, float y, float z, float vy, float size, float life, int colour);
};
extern obj_drawer obj_gl;
// Instances, lights and puffs the object drawing drew since the last reset, and the display
// lists it replayed (the timing tool).
struct obj_draw_counts {
    long instances, lights, lists;
};
extern obj_draw_counts obj_counts;

// ---- Land-use scenery (LANDUSE_DESCRIPTIONS, LANDUSE) ---------------------------------------
enum { LANDUSE_TEXES = 50 };
// One placement record of a land texture's description.
struct vec_spec_struct {
    float x_rat, z_rat;       // place across and along the cell, 0..1
    float ran_disp;           // random displacement either way, ratio
    float ran_chance;         // chance of the item in a cell
    float psi;                // heading; a path vehicle's current heading
    int mod_lo, mod_hi;       // the model alternatives in vec_MOD
    float lit_hgt;            // a light's height, metres
    float lit_rgb[3];         // its colour, 0..1
    int cell;                 // tree atlas cell; forest quarter 0..3
    int next;                 // a path's next waypoint (index in its list)
    char brakes, blinker;     // a path vehicle's lights (blinker 0 left, 1 none, 2 right)
    char spare[2];
    int at_wp;                // the waypoint a path vehicle is leaving
    float frac;               // its progress along the segment
    float cur_x_rat, cur_z_rat;  // its place in the cell
};
// Per land texture the six lists: objects, trees, forests, lights, parked cars, paths.
extern std::vector<vec_spec_struct> landuse_spec[LANDUSE_TEXES][6];
// Reads the description at path into the lists of tex_index (emptied first); models load
// from the AutoGen objects. No file: no records. A bad record is left out with a notice.
void landuse_read_spec(const char *path, int tex_index);
// The simulator's terrain cells through the editor's land-use and border-texture code: the
// land textures (loaded when a drawing context is ready), border cells, texture coordinates
// and normals of the region; the scenery's region_textures service after each terrain load.
void prep_region_textures();
// Once a frame before the passes: the night flag, the curvature factors, smoke due, and the
// path vehicles' advance.
void landuse_frame_update();
// The path vehicles' advance by one frame of prd seconds (all textures, all records).
void landuse_advance_vehicles(float prd);
// What the land-use pass draws through (GL by default; a test records).
struct landuse_drawer {
    void (*instance)(int mod, float x, float y, float z, float psi);
    void (*light)(float x, float y, float z, const float *rgb, int key);
    void (*tree)(float x, float y, float z, int cell);
    void (*car)(int seed, float x, float y, float z, float psi, int lites, int brakes, int blinker);
    // Layer 0..5, corners (x, y, z) in quad order, the texture quarter's corner s0, t0.
    void (*forest)(int layer, const float (*corner)[3], float s0, float t0);
    void (*person)(float x, float y, float z, float heading);
};
extern landuse_drawer landuse_gl;
// Items of the last pass: instances, lights, trees, forest quads and cars.
struct landuse_draw_counts {
    long instances, lights, trees, forest_quads, cars;
};
extern landuse_draw_counts landuse_counts;
// The autogen level used: the setting held to 0..5.
int landuse_level();

// ---- Local map (MAPS) ----------------------------------------------------------------------
// The map windows' plan view of the region: window-relative map x of local x and map y of
// local z (north up), the map point of a latitude, longitude and elevation (metres).
float map_coord_x(float x);
float map_coord_y(float z);
void map_latlon_point(float lat, float lon, float el, float *x, float *y);
// Draws the map inside mapv's map rectangle; arg goes to the textured terrain of tab 4.
void plot_local_map(int arg);
// Forgets the map's kept pictures, framebuffer and track, their GL names with them: at each
// start of the program, whose drawing context is a new one, and in tests.
void map_reset();
// How many times the local map's terrain has been built: once per change of tab, cells in
// view, pan, zoom, window place, region or dimming; a still map draws what was built.
unsigned long map_terrain_builds();
// How many recorded-track entries the map has placed on screen: those that changed since
// the last frame, or all of them after a change of view.
unsigned long map_track_entries_placed();
// How many recorded-track segments the map has sent to be drawn: those near a change since
// the last frame, or all shown ones after a change of view or colour.
unsigned long map_track_segments_drawn();
// How many times the map has drawn its still layers: on a change of what they show, and on
// each beat of the blink while they hold water or a blinking colour.
unsigned long map_still_draws();
// The piece of the recorded track ending at ring record index, at window point (x, y);
// first = 1 starts a pass (draws nothing). mode 1 red and yellow, 0 one colour.
void plot_track_segment(int first, float x, float y, int index, int mode);
void plot_track_reset();
// Projected mesh nodes (absolute layout x, y, 0) of the last map drawn.
extern float regn_map_xy[451][401][3];
// What a map tab shows at a zoom.
struct map_tab_flags {
    bool textured, navaids, lines, objects, fixes, low_airways, high_airways, radar;
};
map_tab_flags map_flags(int tab, float zoom);
// Nautical miles between the distance scale's ticks.
int map_scale_step(float zoom);
// Colour of cell (i, j) in tab within the drawn range i1..i2 by j1..j2 (dimmed by
// rgb_gload); the ramp value 0..1 when the colour is the elevation ramp, else -1.
float map_cell_rgb(int tab, int i, int j, int i1, int j1, int i2, int j2, float rgb[3]);
// Projects the mesh into regn_map_xy and gives the node range the map rectangle shows; while
// the pan, zoom, window, rectangle and region stay the same it gives what it found before.
void map_visible_range(int *i1, int *j1, int *i2, int *j2);
// The region mesh with node positions xyz, for the terrain drawer.
terrain_mesh region_mesh(float (*xyz)[401][3]);
// While it lives the palette is multiplied by rgb_gload, so symbols, lines and texts drawn
// by palette index dim like the map's cells; the palette comes back when it goes.
class map_gload_palette {
public:
    map_gload_palette();
    ~map_gload_palette();
    map_gload_palette(const map_gload_palette &) = delete;
    map_gload_palette &operator=(const map_gload_palette &) = delete;

private:
    bool dimmed_;
    float kept_[114][3];
};
// Texture unit 0 alone in use and active (the terrain drawer leaves others on).
void map_first_unit_only();
// The 2-D primitives and symbols the maps draw with (tests put recorders here).
struct map_draw_calls {
    void (*line)(int colour, float alpha, float x1, float y1, float x2, float y2);
    void (*fillrect)(int colour, float alpha, float x, float y, float dx, float dy);
    void (*string)(int colour, float x, float y, const char *text, float width, int font);
    void (*number)(int colour, float x, float y, float value, int digits, int decimals, int sign, int font);
    void (*thing)(float x, float y, int color, int is_nav, int type, int index);
    void (*build_apt)(float x, float y, int color, int apt, int draw, int label);
};
extern map_draw_calls map_draw;

// ---- Settings windows' pictures (SETTINGS_VIEWS) -------------------------------------------
// The driver's vendor (0), renderer (1) and version (2) strings; "" before a context.
const char *gl_info_string(int which);
// Weapon slot `slot` of plane 0 at its record's place and attitude in a lit perspective view
// over the layout rectangle x1..x2, y1..y2 of the open window; nothing for an empty slot.
// GL state, matrices and the view box are left as the 2-D frame had them.
void weapon_preview_picture(int slot, float x1, float y1, float x2, float y2);

// ---- Overview windows' pictures (MAP_VIEWS) -------------------------------------------------
// The 3-D terrain window's picture: the camera (pitch, heading in radians, zoom k), drawn in
// the layout rectangle 20..win_dx-20 by 20..win_dy-38.
void terrain_3d_picture(float the, float psi, float k);
// Look-at point of the 3-D terrain window at zoom k and the camera's distance.
void terrain_3d_look_at(float k, float at[3], float *dist);
// The globe picture turned by psi and tilted by the (degrees) at zoom, the mouse at lat, lon.
void globe_picture(float psi, float the, float zoom, float mouse_lat, float mouse_lon);
// The point of the unit sphere at a latitude and longitude.
void globe_point(float lat, float lon, float p[3]);
// The first colour of the planet's sky colour set.
void map_sky_rgb(float rgb[3]);

// ---- Landing light (LANDING_LIGHT) --------------------------------------------------------
// The user aircraft's landing light as GL light 1 and its pool on the ground (ren's light_*
// fields, plot_lan_lite); installed as the terrain and airport drawing's set_lite_vars.
void sim_lite_vars(int on, int place);
// The same without GL: the light's state is written to ren; the return is on. *atten gets
// the quadratic attenuation, pos the lamp (x, y, z, 1) when placed.
int lan_lite_compute(int on, int place, float *atten, float pos[4]);
// The beam as the last placing left it: the lamp, its height above the ground under it, the
// beam's pitch and heading and half-angle (degrees) and the light's quadratic attenuation.
struct landing_beam {
    float lamp[3], height, pitch, heading, half_angle, atten;
};
extern landing_beam lan_lite_beam;
// The pool's picture on the ground (TEX_LANDING_POOL, ns x nt texels, s across the beam and
// t along it as ren's light_* gradients lay it): the lamp's beam picture (w x h luminance,
// its edge `edge` texels from the middle) where the beam meets the ground: the picture's level
// there times landing_pool_level of the light the attenuation gives, LAMP_STRENGTH x
// cos(incidence) / (1 + atten d^2), d from the lamp.
constexpr float LAMP_STRENGTH = 1000.0f;
void landing_pool_texels(const landing_beam &b, const unsigned char *beam, int w, int h, float edge,
                         unsigned char *out, int ns, int nt);
// The level (0..1) the pool shows a light at: lit ground, never a white light of its own, the
// light's falling off kept in sight however strong, close under the lamp, it grows.
float landing_pool_level(double light);
// How far from the lamp (metres) the light of a lamp h metres up adds half a level of the pool
// to the ground at the most: the pool's picture reaches no further.
double landing_pool_reach(double h, double atten);
// ---- The scene pass (SCENE) ---------------------------------------------------------------
// Per entry of the near-airport list: its first runway lies in the view footprint.
extern char apt_lcl_visible[200];
// The near-list entry of the current airport (msc.loc_apt_wrl), -1 none.
extern int apt_lcl_current;
// What moves once a frame however often the scene is drawn: the airport sweep (visibility
// flags and the current airport), the ground under the aircraft, smoke and cars. The shell's
// frame step runs it before the passes.
void scene_frame_update();
// Puts the sweep back to its start (a new run, tests).
void scene_reset();

// ---- Aircraft in the scene (AIRCRAFT_SCENE) -------------------------------------------------
// The drawing's part of loading plane p, after the flight model built it: its textures and
// shadow, and for the user aircraft (slot 0) the force display's scale.
void aircraft_textures(int p);
// Metres of drawn force arrow per newton: the user aircraft's size over its maximum weight.
extern float force_vector_scale;
// Plane slots first..last within the visibility, the user aircraft's shadow, all weapons.
void draw_other_planes(int first, int last);
// Plane p's shadow on the ground at height y, under it as `pose` places it (its flight record
// or a picture's own).
void draw_plane_shadow(int p, const flt_struct &pose, float y);
// An engine flame of plane p (engine k, or -1 for none) in the aircraft's axes.
void draw_spin_disc(int tex, int p, int k, float x, float y, float z, float the, float psi, float spin, float length,
                    float radius, float alpha);
// One force of the user aircraft's flight model as lines, in the aircraft's axes: an engine's
// (part 0-7) as it is, a wing element's (x side, y normal, z axial) in the element's flow
// axes. Metres per newton: force_vector_scale, set when the user aircraft loads.
void draw_force_vectors(float x, float y, float z, float fx, float fy, float fz, int part, int element,
                        bool highlight);
// What the aircraft drawing calls back for flames and force vectors (acf_draw_links).
void aircraft_flame_link(int p, int engine);
void aircraft_forces_link(int p);

// ---- Terrain (TERRAIN) ----------------------------------------------------------------------
// The region's terrain mesh, textured, lit and fogged, over the cells in view.
void draw_terrain();
// The region as the library's terrain drawer sees it, its water moving with the weather's waves.
struct terrain_mesh region_terrain_mesh();

// ---- Airports (AIRPORTS) ---------------------------------------------------------------------
// Once a frame, before the flight model: the surfaces under the aircraft (and the Mars
// hook: ground_surface_update), the snow drift, the texture anchors and the automatic light steps.
void airport_frame_update();
// The snow texture's wind drift, metres (tests).
void airport_snow_drift(float *x, float *z);
// The airports of the near list in view: pavement, snow, buoys, signs,
// beacons, windsocks and lights; one call per scene pass.
void draw_airports();
// One runway's shoulders and pavement; full adds the landing-light pool and tyre marks.
void draw_runway(int apt, int rwy, int full);
// Runways (airport, runway index pairs) as draw_runway(apt, rwy, 0) draws them one after
// another, the same picture from fewer draws: a texture's pavement of many runways goes out in
// one draw where no runway drawn between them may share a pixel with it on the screen.
void draw_runways(const int *apt_rwy, int count);
// Off, draw_runways draws each runway alone (tests compare the two). Written by tests only.
extern bool runway_gathering;
// Fences round the airport ground near the eye.
void draw_airport_fences();
// What the last draw_airports drew: pavement strips (and the array draws they went out in,
// one per texture of a runway), lights, beacon lamps, windsocks, signs and snow covers (the
// timing tool prints them).
struct airport_draw_counts {
    int strips, lights, beacons, windsocks, signs, snow, parked, pavement_draws;
    int past_fog;  // runways whose ground work lay wholly past the fog's end, not drawn
};
struct vec_rwy_geo_struct;
// Whether a runway's pavement, shoulders, snow, buoys and signs (within `margin` metres of its
// rows' corners) lie wholly past the fog's end `fog_far` in the view `modelview`, where they
// would show only the fog colour over ground fogged alike.
bool runway_past_fog(const vec_rwy_geo_struct &g, const float modelview[16], float fog_far, float margin);
extern airport_draw_counts apt_draw_counts;

// ---- Craters and taxi lines (GROUND_MARKS) --------------------------------------------------
// The user's weapon craters, their smoke once every 5 s (frame update), and the taxiway
// centre lines of the cells around the eye.
void draw_weapon_craters();
void crater_smoke_update();
void draw_taxilines();
// Where the taxi lines come from (the region's per-cell lists; a test puts its own), and
// the strips the last draw_taxilines ended.
extern const std::vector<vec_lin_struct> &(*taxiline_cells)(int i, int j, int kind);
extern int taxiline_strips;

// ---- Water, roads and power lines (ROADS) -----------------------------------------------
// Rivers, roads, trails, railways, towers and wires of the cells in view, and the cars of the
// roads handed to add_car; once a pass, after the terrain.
void draw_water_roads();
// Once a frame: the water phase, the cars along their roads, and surf_tex TEX_RWY_PAVEMENT when the user
// aircraft stands on a road, trail or railway of its own cell (off a runway).
void road_frame_update();
// 1 when (x, z) lies on a road, trail or railway strip of cell (i, j).
int road_surface_at(int i, int j, float x, float z);
// One frame's move of a cell's cars by step (texture-step units per speed unit).
struct cell_lines_struct;
void advance_cars(cell_lines_struct &cells, float step);
float road_water_phase();
void road_set_water_phase(float phase);
// What the road pass draws with (GL by default; a test records).
struct road_drawer {
    void (*state)(int fog, int units, int lighting, int blend, int depth, int mask);
    void (*begin)(int prim);
    void (*end)();
    // p with unit-0 (s, t) and, when unit1, unit-1 (s1, t1).
    void (*vertex)(const float *p, float s, float t, int unit1, float s1, float t1);
    void (*normal)(const float *n);
    void (*bind)(int tex, int unit);
    void (*wall)(const float *a, const float *b, const float *c, const float *d, float s1, float t1, float s2,
                 float t2);
    void (*colour)(int index, float alpha);
    void (*tower)(const float *foot, float heading, float half_thickness);
    void (*wire)(const float *a, const float *b);
    void (*car)(int seed, float x, float y, float z, float psi);
};
extern road_drawer road_gl;
// Quad strips ended and wire spans drawn by the last pass.
extern int road_strips, road_wires;

// ---- Road traffic (CARS) ----------------------------------------------------------------
// The frame's cars are vec_car_any's first cars_in_use (the vector only grows).
extern int cars_in_use;
extern float car_range_lit_sqr, car_range_unlit_sqr;
// Per vehicle type 40 vertices of x, y, z, s, t.
extern float car_mesh[10][40][5];
void build_car_mesh(float (&mesh)[40][5], int type);
void draw_car_mesh(const float (&mesh)[40][5]);
// Empties the frame's list and sets the ranges by day or night.
void reset_cars();
// One car if within range: its type from seed, lights, brakes, blinker (0 left, 2 right).
void add_car(int seed, float x, float y, float z, float psi, int lites, int brakes, int blinker);
// The meshes within a nautical mile; at night the lights of the lit cars.
void draw_cars();
// The bodies the last draw_cars handed to the driver: those wholly outside the view, narrowed
// to the scissor box, are left out.
extern int car_bodies_drawn;
// Once a frame: the flashers', headlights' and turn signals' phases.
void cars_frame_update();
// Where draw_cars puts each light (util_point_lite_draw; a test records).
extern void (*car_lite)(float x, float y, float z, float r, float g, float b, float a, float size, int i1, int i2,
                        int kind);
// The phases: side, the two flickers, headlights, turn signals.
extern int car_side_phase, car_flicker_phase[2], car_head_phase, car_signal_phase;

// ---- Drawers the scene calls ------------------------------------------------------------------
void draw_cloud_layer(int layer);
// Around cloud layers drawn one after the other (1 before, 0 after): their sprites share one
// smaller picture, laid back over the scene once.
void hold_cloud_picture(int on);
void draw_thermal_puffs();
// The land-use stage of a scene pass: placed instances in view and every usable cell's
// objects, lights, trees, cars and forests.
void landuse_draw_visible();
void draw_ships();
// Once a frame in the surface step, before the flight model, whatever the camera sees: the
// decks under the user aircraft (over_carr, over_frig, over_obs, obj_y_top, surf_tex), the
// carrier's wires and catapult, and the wakes laid and aged.
void ship_decks_update();
// The wakes and exhaust trails through a one-degree shift of the region.
void shift_effects(void (*move)(float *x, float *y, float *z));
void draw_fires();
void sky_draw_lightning();
void draw_puffs();
void draw_exhaust_trails();
void draw_stars_sun_moon(const float rgb[3], float x1, float y1, float x2, float y2);
