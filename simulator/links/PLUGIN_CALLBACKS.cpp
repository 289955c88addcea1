// The host callbacks the plug-in manager receives in its table: small adapters onto the
// simulator's own services. Every index, size and pointer from a plug-in is checked here,
// so a bad argument changes nothing outside its target.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_DEFLECT.H"
#include "HL_DRPLANE.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_PARTS.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ACF.H"
#include "IO_AFL.H"
#include "IO_ENV.H"
#include "IO_UTILS.H"
#include "LINKS.H"
#include "PILOT_IO.H"
#include "PLUGIN_INTERNAL.H"
#include "SCENERY.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"

// Gives plug-ins a table of plain functions that read and drive the simulator.
// plugin_fill_host_table stores the addresses; until it runs, the table is zeroed and its function
// pointers are null. The callbacks check slots, indexes and pointers, translate the plug-ins'
// numbering of fonts, keys, buttons and menus, then call the simulator's services. They act
// directly on the shared records such as pln, wnd and mnu, and plugin_callbacks_reset puts the
// plug-ins' own values back to their defaults.
kv_host_table plugin_host_table{};

namespace {

// Plug-in fonts 0-17 to the drawing library's fonts: fixed-pitch and proportional columns.
const int font_fixed[18] = {107, 107, 107, 107, 108, 109, 110, 111, 112, 113, 114, 112, 113, 114, 115, 116, 117, 102};
// Differs from the fixed column only in the first five entries; from font 5 on both give the same
// code.
const int font_proportional[18] = {100, 101, 103, 105, 105, 109, 110, 111, 112,
                                   113, 114, 112, 113, 114, 115, 116, 117, 102};
// Character width, line height, digits only.
const int font_dimensions[18][3] = {{6, 10, 0}, {7, 10, 0}, {6, 10, 0}, {6, 10, 0}, {10, 10, 0}, {6, 11, 0},
                                    {6, 11, 0}, {6, 11, 0}, {6, 11, 1}, {6, 11, 1}, {6, 11, 1}, {6, 11, 1},
                                    {6, 11, 1}, {6, 11, 1}, {6, 11, 1}, {6, 11, 1}, {6, 11, 1}, {14, 11, 0}};
// Indexed by the number passed to host_get_texture: 0 is the interface atlas, 1 and 2 are the
// first two aircraft paint textures.
const int plugin_textures[3] = {TEX_INTERFACE_ATLAS, TEX_AIRCRAFT_PAINT.lo, TEX_AIRCRAFT_PAINT.lo + 1};
// The palette entry the text callbacks colour.
constexpr int PLUGIN_COLOUR = 113;
// The length of all three font tables; font_code and host_get_font_dimensions rely on it for their
// bounds.
constexpr int FONT_COUNT = 18;

// Returns -1 for an unknown font, which the text callbacks take as a reason to draw nothing.
int font_code(int font)
{
    if (font < 0 || font >= FONT_COUNT) return -1;
    return plugin_values.proportional_fonts ? font_proportional[font] : font_fixed[font];
}

// Key command 0-93 to its entry of the settings' key bytes.
int key_command_entry(int command)
{
    // The first 21 commands follow no pattern and are looked up. After them 21-87 move up by one
    // (21 gives 22), 88 gives 0, 89-92 stay as they are and 93 gives 6. The command must not be
    // negative: host_command_key checks that first.
    static const int first[21] = {0, 1, 2, 3, 4, 5, 7, 8, 0, 9, 10, 13, 11, 18, 12, 18, 15, 14, 20, 94, 95};
    if (command < 21) return first[command];
    if (command <= 87) return command + 1;
    if (command == 88) return 0;
    if (command <= 92) return command;
    return 6;
}

// Plug-in button command 1-93 to the joystick's button function: the plug-ins' list puts the
// speed brake after the brakes, so the functions from the autopilot on come one later.
int button_command(int command)
{
    // With the brakes' command called B, B stays B, B + 1 becomes the speed brake and B + 2
    // becomes function B + 1.
    if (command <= JOY_BTN_MAXIMUM_BRAKES) return command;
    if (command == JOY_BTN_MAXIMUM_BRAKES + 1) return JOY_BTN_SPEED_BRAKE_TOGGLE;
    return command - 1;
}

// Copies text into out of `size` bytes: at most size - 1 characters and a zero.
void copy_out(char *out, int size, const char *text)
{
    // size must be the true capacity of out. A null text becomes an empty string, so the caller's
    // buffer is still ended properly.
    if (!out || size <= 0) return;
    std::snprintf(out, static_cast<size_t>(size), "%s", text ? text : "");
}

// A title or item text as the menus hold it: cut to 39 characters.
void menu_text(const char *text, char out[MENU_TEXT_SIZE])
{
    std::snprintf(out, MENU_TEXT_SIZE, "%s", text ? text : "");
}

// Plug-ins may change only menus in this range, which keeps the simulator's own menus out of their
// reach.
bool plugin_menu(int menu) { return menu >= PLUGIN_MENU_FIRST && menu <= PLUGIN_MENU_LAST; }

// The local frame's origin, degrees.
void origin(double &lat0, double &lon0)
{
    // Both conversions below take their origin from here; they undo each other only while they
    // share it.
    const bool mars = prg.planet == 1;
    lat0 = env.lat_sou + (mars ? 2.5 : 1.0);
    lon0 = env.lon_wes + (mars ? 3.0 : 1.5);
}

// Cuts a result to float precision but returns it as a double. Near 45 degrees neighbouring floats
// are about 0.000004 degrees apart, roughly 0.4 m on the ground.
double round_float(double v) { return static_cast<double>(static_cast<float>(v)); }

constexpr double DEG = 3.14159265358979323846 / 180.0;

// An aircraft record kept while a plug-in's file is tried.
pln_struct saved_plane;

}  // namespace

void host_get_screen_size(int *width, int *height)
{
    if (width) *width = static_cast<int>(wnd.win_dx);
    if (height) *height = static_cast<int>(wnd.win_dy);
}

// Either pointer may be null. Unless unclamped is set, a y beyond the menu bar's bottom edge is
// reported as that edge.
void host_get_mouse_location(int *x, int *y, int unclamped)
{
    if (x) *x = static_cast<int>(inp.mx);
    if (!y) return;
    *y = static_cast<int>(inp.my);
    if (inp.my > menu_bar_bottom() && !unclamped) *y = static_cast<int>(menu_bar_bottom());
}

void host_set_graphics_state(int fog, int units, int lighting, int alpha_test, int alpha_blend, int depth_test,
                             int depth_write)
{
    // Alpha test and blending share one setting, so the two flags pick one of four values;
    // blending alone, for example, gives BLEND_ON.
    const int blend = alpha_test ? (alpha_blend ? BLEND_AND_ALPHA_TEST : ALPHA_TEST) : (alpha_blend ? BLEND_ON : BLEND_OFF);
    OGL_setstate(fog ? FOG_ON : FOG_OFF, intlim(units, 0, 4), lighting ? LIGHTING_ON : LIGHTING_OFF, blend,
                 depth_test ? DEPTH_TEST_ON : DEPTH_TEST_OFF, depth_write ? DEPTH_WRITE_ON : DEPTH_WRITE_OFF);
}

void host_bind_texture(int texture, int unit)
{
    if (unit < 0 || unit > 3) return;
    OGL_bind(texture, unit);
}

// Finds count texture numbers that are free, starting from the plug-ins' own range. It needs the
// drawing context to be current, since it asks OpenGL about each number.
void host_generate_texture_numbers(int *out, int count)
{
    if (!out) return;
    int candidate = TEX_FIRST_PLUGIN;
    for (int i = 0; i < count; ++i) {
        while (glIsTexture(static_cast<GLuint>(candidate))) ++candidate;
        // The step past each number handed out keeps one call's results distinct: glIsTexture does
        // not report a name until it has been bound.
        out[i] = candidate++;
    }
}

// An unknown index gives 0, which in OpenGL is the default texture.
int host_get_texture(int index) { return index >= 0 && index < 3 ? plugin_textures[index] : 0; }

// Turns a position on a spherical planet into metres from the origin, with x east, y up and z
// south. A point 100 m above the origin has q1 = 100 cos A and q2 = -100 sin A, which gives y =
// 100 and z = 0.
void host_world_to_local(double lat, double lon, double elevation, double *x, double *y, double *z)
{
    double lat0, lon0;
    origin(lat0, lon0);
    const double A = lat0 * DEG, C = lat * DEG, R = con.planet_rad, h = elevation;
    double D = (lon - lon0) * DEG;
    // Takes the short way across the 180th meridian: from -179.5 to 179 is 358.5 degrees, which
    // becomes -1.5.
    if (D > M_PI) D -= 2.0 * M_PI;
    if (D < -M_PI) D += 2.0 * M_PI;
    const double q1 = (R + h) * std::cos(C) * std::cos(D) - R * std::cos(A);
    const double q2 = R * std::sin(A) - (R + h) * std::sin(C);
    if (x) *x = round_float((R + h) * std::cos(C) * std::sin(D));
    if (y) *y = round_float(q1 * std::cos(A) - q2 * std::sin(A));
    if (z) *z = round_float(q1 * std::sin(A) + q2 * std::cos(A));
}

// The inverse of host_world_to_local: it rotates back to planet axes, where r is the distance from
// the centre, and reads latitude and longitude off the direction.
void host_local_to_world(double x, double y, double z, double *lat, double *lon, double *elevation)
{
    double lat0, lon0;
    origin(lat0, lon0);
    const double A = lat0 * DEG, R = con.planet_rad;
    const double P = z * std::sin(A) + y * std::cos(A) + R * std::cos(A);
    const double Q = z * std::cos(A) - y * std::sin(A) - R * std::sin(A);
    const double r = std::sqrt(P * P + x * x + Q * Q);
    // At the planet's centre there is no direction, so the outputs are left untouched.
    if (r <= 0.0) return;
    const double la = round_float(std::asin(-Q / r) / DEG);
    // Rounding can push the ratio slightly past 1, and asin would then return NaN; the limits
    // prevent that. asin also confines the longitude to 90 degrees either side of the origin.
    const double s = fltlim(static_cast<float>(x / (r * std::cos(la * DEG))), -1.0f, 1.0f);
    if (lat) *lat = la;
    if (lon) *lon = round_float(std::asin(s) / DEG + lon0);
    if (elevation) *elevation = round_float(r - R);
}

// The callback takes top before bottom, while OGL_grayrect is given bottom before top; hence the
// changed order.
void host_draw_translucent_box(int left, int top, int right, int bottom)
{
    OGL_grayrect(static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(right),
                 static_cast<float>(top), 0.5f);
}

void host_draw_string(float rgb[3], int x, int y, const char *text, int *wrap_width, int font)
{
    const int code = font_code(font);
    if (!rgb || !text || code < 0) return;
    // All plug-in text shares this one palette entry, so it has to be set again right before each
    // draw.
    OGL_assigncolor(PLUGIN_COLOUR, rgb[0], rgb[1], rgb[2]);
    OGL_string(PLUGIN_COLOUR, static_cast<float>(x), static_cast<float>(y), text,
               wrap_width ? static_cast<float>(*wrap_width) : 10000.0f, code);
}

// The value is drawn as a float, so about seven significant digits are meaningful however many are
// asked for.
void host_draw_number(float rgb[3], int x, int y, double value, int digits, int decimals, int sign, int font)
{
    const int code = font_code(font);
    if (!rgb || code < 0) return;
    OGL_assigncolor(PLUGIN_COLOUR, rgb[0], rgb[1], rgb[2]);
    OGL_number(PLUGIN_COLOUR, static_cast<float>(x), static_cast<float>(y), static_cast<float>(value),
               intlim(digits, 0, 20), intlim(decimals, 0, 20), sign, code);
}

void host_get_font_dimensions(int font, int *char_width, int *line_height, int *digits_only)
{
    // An unknown font leaves the three outputs as the caller set them.
    if (font < 0 || font >= FONT_COUNT) return;
    if (char_width) *char_width = font_dimensions[font][0];
    if (line_height) *line_height = font_dimensions[font][1];
    if (digits_only) *digits_only = font_dimensions[font][2];
}

float host_get_elapsed_time() { return clk.elapsed_time; }

void host_get_camera(float *x, float *y, float *z, float *pitch, float *heading, float *roll, float *zoom)
{
    if (x) *x = ren.view_xyz[0];
    if (y) *y = ren.view_xyz[1];
    if (z) *z = ren.view_xyz[2];
    if (pitch) *pitch = ren.final_the;
    if (heading) *heading = ren.final_psi;
    if (roll) *roll = ren.final_phi;
    if (zoom) *zoom = ren.zoom_act;
}

// Draws one aircraft in a pose and configuration the plug-in chooses, working on copies so that
// the flight in that slot goes on undisturbed.
void host_draw_aircraft(int slot, float x, float y, float z, float pitch, float roll, float heading, int full,
                        kv_plane_config *config)
{
    if (slot < 0 || slot >= PLANE_SLOTS) return;
    kv_plane_config c{};
    c.size = sizeof c;
    // The size field must itself be present before it can be believed.
    if (config && config->size >= 4) {
        // Copies the smaller of the two sizes. A plug-in with a shorter structure gets zeros for
        // the fields it does not know, and the extra part of a longer one is ignored.
        const size_t n = config->size < static_cast<int>(sizeof c) ? static_cast<size_t>(config->size) : sizeof c;
        std::memcpy(&c, config, n);
    }
    // A picture of the slot's aircraft of its own: the slot is read, never written.
    static flt_struct pose;  // 64 kB: kept off the stack
    // Static like pose, so both are overwritten by each call and two draws must not overlap.
    static acf_shape shape;
    const pln_struct &a = pln[slot];
    pose = flt[slot];
    pose.x = x, pose.y = y, pose.z = z, pose.the = pitch, pose.phi = roll, pose.psi = heading;
    pose.flap_rat = c.flap;
    pose.sbrk_rat = c.speed_brake, pose.slat_rat = c.slat, pose.swdi_rat = c.wing_sweep;
    pose.FC_ptch = c.yoke_pitch, pose.FC_hdng = c.yoke_heading, pose.FC_roll = c.yoke_roll;
    pose.nav_lite = pose.bea_lite = pose.str_lite = pose.lan_lite = pose.tax_lite = 1;
    // The settled shape is worked out from these controls and not from pose, so flaps, yoke and
    // angles have to be set in both.
    acf_controls controls = acf_controls_of(slot);
    controls.flap_rat = c.flap, controls.swdi_rat = c.wing_sweep;
    controls.FC_ptch = c.yoke_pitch, controls.FC_hdng = c.yoke_heading, controls.FC_roll = c.yoke_roll;
    controls.the = pitch, controls.psi = heading, controls.phi = roll;
    for (int g = 67; g <= 71; ++g) controls.gear_deploy[g] = c.gear_deploy;
    // The order matters: the slot's shape is filled first, then settled to the controls, and the
    // spoilers are raised last so that they build on the deflection the roll already gave. With a
    // travel of 60, a ratio of 0.5 asks for 30, but a part already at 40 stays at 40.
    acf_shape_of(slot, &shape);
    acf_shape_settled(slot, controls, &shape);
    // The spoilers raised by the asked ratio of their travel, or further by the roll.
    for (int part = PART_WING0; part < PART_XARM_WING0; ++part)
        shape.splr_def[part] = fltmax2(shape.splr_def[part], fltlim(c.spoiler, 0.0f, 1.0f) * a.splr_up);
    // The throttle asked for shows in nothing the aircraft's drawing reads.
    plot_plane_as(slot, full ? 1 : 0, pose, shape);
}

// Tries the file first and loads it properly only if it and its airfoils read well; otherwise the
// old record is put back.
void host_set_plane_model(int slot, const char *path, const char *name)
{
    if (slot < 0 || slot >= PLANE_SLOTS || !path || !name) return;
    pln_struct &p = pln[slot];
    // Text that would not fit with its closing zero is refused, not cut, since a shortened path
    // would name another file.
    if (strnlen(path, sizeof p.path) >= sizeof p.path || strnlen(name, sizeof p.name) >= sizeof p.name) return;
    // A file the aircraft reader refuses, or an aircraft missing an airfoil, leaves the slot as
    // it was (the loader would put the default aircraft in its place).
    if (!IO_can_read(path)) return;
    // Must be saved before the new path and name are written, so that a refusal restores them
    // along with the rest.
    saved_plane = p;
    std::snprintf(p.path, sizeof p.path, "%s", path);
    std::snprintf(p.name, sizeof p.name, "%s", name);
    // The airfoil check means something only after a successful read, and the short circuit keeps
    // that order.
    if (!IO_acf(0, slot, 0) || afl_missing().any) {
        p = saved_plane;
        return;
    }
    if (lnk_services.load_aircraft) lnk_services.load_aircraft(slot);
    if (slot == 0) VEZEZU_update_back_texes();
}

// size applies to both buffers, so each must hold at least that many bytes. A slot out of range
// leaves them unchanged.
void host_get_plane_model(int slot, char *path, char *name, int size)
{
    if (slot < 0 || slot >= PLANE_SLOTS) return;
    copy_out(path, size, pln[slot].path);
    copy_out(name, size, pln[slot].name);
}

int host_count_planes() { return set.draw_aircrafts; }

// Looks the airport up by its identifier, using the first aircraft's position, stores the index
// and opens the airport selection window. The flight itself is not moved in this function.
void host_place_at_airport(const char *id)
{
    if (!id) return;
    get_index_from_id(id, 1, &msc.loc_apt_wrl, flt[0].lat, flt[0].lon);
    wnd.top_win = SIM_WIN_AIRPORT;
    VEZEZU_startwind(SIM_WIN_AIRPORT, "select airport");
}

void host_simulate_key(int kind, int key)
{
    if (lnk_services.handlekey) lnk_services.handlekey(kind, key);
}

void host_speak_string(const char *text)
{
    if (text) speak_text(text, 1);
}

void host_command_key(int command)
{
    // key_command_entry indexes its table without a check of its own, so negative commands have to
    // stop here.
    if (command < 0 || command > 93) return;
    const int entry = key_command_entry(command);
    // A second bound, on the settings' key bytes, because the entry is translated and not the
    // number just checked.
    if (entry < 0 || entry >= static_cast<int>(sizeof set.key_map)) return;
    if (lnk_services.handlekey) lnk_services.handlekey(0, static_cast<unsigned char>(set.key_map[entry]));
}

// Plays button commands through the joystick code. The list ends at count or at the first 0,
// whichever comes first; other numbers outside 1-93 are skipped and the rest still run.
void host_command_buttons(int *list, int count, int release, int held)
{
    if (!list) return;
    for (int i = 0; i < count && list[i] != 0; ++i) {
        if (list[i] < 1 || list[i] > 93) continue;
        const int b = button_command(list[i]);
        // The two flags make four cases: neither is a fresh press, held alone is a button kept
        // down, release alone lets it go, and both together mean it stays up.
        if (!release && !held) joy_button_down(b);
        else if (!release) {
            // A held rudder button moves the pedals as the last step left them.
            plane_inputs in = inputs_as_left(0);
            joy_button_held(b, in);
            // joy_button_held works on the local copy, so the result has to be stored again or the
            // held button would have no effect on the controls.
            hold_inputs(0, in);
        }
        else if (!held) joy_button_up(b);
        else joy_button_idle(b);
    }
}

void host_get_system_path(char *out, int size) { copy_out(out, size, app_path); }

void host_get_prefs_path(char *out, int size) { copy_out(out, size, gen_path); }

// Reports the version as major * 100 + minor: 7.41 gives 741 and 7.5 gives 705. A line without a
// digit leaves both parts 0.
int host_get_versions(int *simulator_version, int *host_version)
{
    // The version as the about box gives it, read from its first digit.
    int major = 0, minor = 0;
    const char *t = kestovar_version_line;
    while (*t && (*t < '0' || *t > '9')) ++t;
    std::sscanf(t, "%d.%d", &major, &minor);
    const int version = major * 100 + minor;
    if (simulator_version) *simulator_version = version;
    if (host_version) *host_version = 1;
    return version;
}

// Shifts the internal -1 to 5 onto 0 to 6 for plug-ins; a value outside that range reads as 0.
int host_get_language() { return lng.lang >= -1 && lng.lang <= 5 ? lng.lang + 1 : 0; }

// Written as plain text and not as a format, so percent signs come out unchanged. The flush gets
// the text out before the plug-in goes on.
void host_debug_string(const char *text)
{
    if (!text || !vantrel_out) return;
    std::fputs(text, vantrel_out);
    std::fflush(vantrel_out);
}

// Claims the first free plug-in menu and returns its number, or -1 if the parent is invalid or no
// menu is free.
int host_create_menu(int parent_menu, int parent_item, const char *title)
{
    // A submenu hangs from an item of a menu that exists.
    if (parent_menu > 0 && (parent_menu >= MENU_COUNT || parent_item < 0 || parent_item >= MENU_ITEMS)) return -1;
    for (int m = PLUGIN_MENU_FIRST; m <= PLUGIN_MENU_LAST; ++m) {
        // A menu with an empty name counts as free.
        if (mnu.menu_name[m][0]) continue;
        char text[MENU_TEXT_SIZE];
        // A missing or empty title becomes a space; an empty name would leave the slot looking
        // free, and the next call would hand it out again.
        menu_text(title && title[0] ? title : " ", text);
        // The parent is packed into one number, menu times MENU_ITEMS plus item, which is why
        // parent_item must be below MENU_ITEMS. 0 stands for no parent.
        VEZEZU_create_menu(m, parent_menu <= 0 ? 0 : parent_menu * MENU_ITEMS + parent_item, text);
        return m;
    }
    return -1;
}

// Returns the item's command code, or -1 for a menu outside the plug-ins' range or a bad item
// number.
int host_append_menu_item(int menu, int item, const char *text, int flag)
{
    if (!plugin_menu(menu) || item < 0 || item >= MENU_ITEMS) return -1;
    char cut[MENU_TEXT_SIZE];
    menu_text(text, cut);
    const int code = plugin_menu_code(menu, item);
    VEZEZU_append_menu(menu, item, code, cut, flag);
    return code;
}

// Writes the whole item again, so the caller has to give both text and flag even to change one of
// them.
void host_set_menu_item(int menu, int item, const char *text, int flag) { host_append_menu_item(menu, item, text, flag); }

void host_destroy_menu(int menu)
{
    // Emptying the name frees the slot for host_create_menu; nothing else of the menu is cleared
    // here.
    if (plugin_menu(menu)) mnu.menu_name[menu][0] = 0;
}

void host_init_flight(int how, int where)
{
    if (lnk_services.init_flt) lnk_services.init_flt(how, where);
}

void host_reload_scenery() { shift_scenery(1); }

// Fills the table in place. A callback added to kv_host_table needs its line here too, or plug-ins
// will find a null pointer in it.
void plugin_fill_host_table()
{
    kv_host_table &t = plugin_host_table;
    t.version = KV_HOST_VERSION;
    // Lets a plug-in compare the table's size with the one it was built for before it uses later
    // entries.
    t.size = sizeof t;
    t.get_screen_size = host_get_screen_size;
    t.get_mouse_location = host_get_mouse_location;
    t.set_graphics_state = host_set_graphics_state;
    t.bind_texture = host_bind_texture;
    t.generate_texture_numbers = host_generate_texture_numbers;
    t.get_texture = host_get_texture;
    t.world_to_local = host_world_to_local;
    t.local_to_world = host_local_to_world;
    t.draw_translucent_box = host_draw_translucent_box;
    t.draw_string = host_draw_string;
    t.draw_number = host_draw_number;
    t.get_font_dimensions = host_get_font_dimensions;
    t.get_elapsed_time = host_get_elapsed_time;
    t.get_camera = host_get_camera;
    t.draw_aircraft = host_draw_aircraft;
    t.set_plane_model = host_set_plane_model;
    t.get_plane_model = host_get_plane_model;
    t.count_planes = host_count_planes;
    t.place_at_airport = host_place_at_airport;
    t.simulate_key = host_simulate_key;
    t.speak_string = host_speak_string;
    t.command_key = host_command_key;
    t.command_buttons = host_command_buttons;
    t.get_system_path = host_get_system_path;
    t.get_prefs_path = host_get_prefs_path;
    t.get_versions = host_get_versions;
    t.get_language = host_get_language;
    t.debug_string = host_debug_string;
    t.create_menu = host_create_menu;
    t.append_menu_item = host_append_menu_item;
    t.set_menu_item = host_set_menu_item;
    t.destroy_menu = host_destroy_menu;
    t.init_flight = host_init_flight;
    t.reload_scenery = host_reload_scenery;
    t.nav_first = host_nav_first;
    t.nav_next = host_nav_next;
    t.nav_first_of_type = host_nav_first_of_type;
    t.nav_last_of_type = host_nav_last_of_type;
    t.nav_find = host_nav_find;
    t.nav_get_info = host_nav_get_info;
    t.fms_count = host_fms_count;
    t.fms_get_displayed = host_fms_get_displayed;
    t.fms_get_destination = host_fms_get_destination;
    t.fms_set_displayed = host_fms_set_displayed;
    t.fms_set_destination = host_fms_set_destination;
    t.fms_get_entry = host_fms_get_entry;
    t.fms_set_entry = host_fms_set_entry;
    t.fms_set_entry_latlon = host_fms_set_entry_latlon;
    t.fms_clear_entry = host_fms_clear_entry;
    t.gps_destination_type = host_gps_destination_type;
    t.gps_destination = host_gps_destination;
}

// Starts the plug-in state afresh. The defaults also cover proportional_fonts, so font_code goes
// back to its default column.
void plugin_callbacks_reset()
{
    plugin_values = plugin_values_struct{};
    plugin_datarefs_reset();
    plugin_nav_data_changed();
}
