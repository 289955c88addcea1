// The settings windows' rules that need no drawing (rendering, weather, failures, weight and
// planet constants), for the windows and their tests.
#pragma once

#include "HL_TEX_SLOTS.H"

// ---- Rendering and language (SIM_RENDER_WINDOW) -------------------------------------------
// Texture slots of the range in use (ren.vram above 0) and their share of the range, percent.
void tex_slots_in_use(tex_slot_range r, int *count, int *percent);
// The texture-memory line of language text `text` (two ints: slots in use, percent) for the
// range; the program's own wording when the text does not take two ints.
void texture_slot_line(int text, tex_slot_range r, char *out, int size);

// ---- Weather and date/time (SIM_WEATHER_WINDOW) -------------------------------------------
// The three wind layers' altitudes in feet, lowest first, pushed up to 1,000 ft apart from
// 1,000 ft; a value that is not a number counts as 0.
void wind_layers_apart(float ft[3]);
// The runway condition after the rain moved from prev to rain.
int runway_condition_after(float rain, float prev, int code);
// Runs the runway rule for this frame (the first call takes the rain as the previous value).
void runway_condition_frame();
// The runway list's items: text 185 (snow and ice) at or below 0 degrees C, else 184.
int runway_items_text();
// The rule's memory back to its first call.
void weather_window_reset();
// Wave length and speed from the wave height.
void sea_state_derive();
// The whole weather drawn at random (closing the window is the caller's).
void randomize_weather();
// The planet's visibility limit, metres.
float planet_max_visibility_m();
// The plane's symbol inside the layout rectangle x1..x2, y1..y2 (the middle with no region).
void plane_symbol_point(float x1, float y1, float x2, float y2, float *x, float *y);
// A new terrain seed and every region block of the planet rebuilt.
void reseed_terrain();

// ---- Failures (SIM_FAILURES_WINDOW) -------------------------------------------------------
// One row of a failures page: the kind, its column and row, its label's text number (-1:
// the part's name).
struct failure_row {
    int kind;
    float x, y;
    int text;
};
// The rows of page 0-5 for an aircraft of `engines` engines; returns how many (at most 60).
int failure_page_rows(int page, int engines, failure_row *rows);
// Every failure mode of plane 0 back to 0 and the over-speed flags off; values kept.
void failures_clear();
// Page 0's field of the common mean time stands at this x on the other pages' first row.
constexpr float MEAN_TIME_FIELD_X = 320.0f;

// ---- Weight, fuel and weapons (SIM_WEIGHT_WINDOW) -----------------------------------------
// Fuel on board, rocket fuel left and full, and weapons on their pylons, kilograms; also
// writes flt[0].m_total.
struct weight_sums {
    float fuel, rocket_left, rocket_full, weapons;
};
weight_sums weight_derive();
// The fuel total spread over the tanks by their shares, clamped to 0..m_fuel_tot.
void fuel_total_spread(float total);
// Slider look of the mass lines: 4 (warning) above the maximum mass, else 2.
int mass_slider_type();
// The weapon preview's turning: heading and roll, their targets and the next change.
struct weapon_preview_motion {
    float psi = 90.0f, psi_target = 90.0f, phi = 0.0f, phi_target = 0.0f, next_change = 0.0f;
};
// One frame of the preview at time `now` (seconds) after `dt` seconds; `r` draws 0..1.
void weapon_preview_step(weapon_preview_motion &m, float now, float dt, float (*r)());
// Reads weapon file `name` into slot s of plane 0 and rebuilds the aircraft (1); a file that
// does not read leaves the slot empty (0).
int load_weapon_slot(int s, const char *name);
// The preview's selected slot and motion.
extern int weapon_preview_slot;
extern weapon_preview_motion weapon_preview;

// ---- Planet constants (SIM_PLANET_WINDOW) -------------------------------------------------
// Raises each constant below its floor to it: a bit per constant raised (1 mu, 2 radius,
// 4 viscosity, 8 water, 16 temperature, 32 pressure, 64 air density).
int planet_constants_floor();
// Local gravity from mu and the radius.
void planet_gravity_derive();

// ---- Sound, movie, options, special-start aircraft (SIM_SMALL_WINDOWS) ---------------------
// The file's name in a path: what follows its last '/', backslash or ':' (the whole path without).
const char *path_file_part(const char *path);
// The file widget with the shell's chooser (shell_opensave): 1 when a file was chosen.
int shell_file_field(float x, float y, char *name, char *path, int ftype, int win, const char *label);
// A movie file was chosen: the take counter starts again.
void movie_file_chosen();
// The sound window's status: its number of lines and the language text of each.
int sound_status_lines();
int sound_status_text(int line);
// The credits, fifteen lines.
extern const char *const credit_lines[15];

// ---- Logbook and text pages (SIM_LOGBOOK_WINDOW) ------------------------------------------
// The first entry shown (kept between frames).
extern int logbook_scroll;
// A packed date (three two-digit parts) as "yy-mm-dd".
void logbook_date_text(int date, char (&out)[9]);
// The totals over every entry.
struct logbook_totals {
    int landings;
    float flight, night, instrument, cross_country;
};
logbook_totals logbook_sum();
// Entry `entry` is one of the 40 rows shown from the scroll position.
bool logbook_row_shown(int entry, int scroll);
// A logbook chosen to open (the current one saved first) or named for a new one (the old
// file untouched): 1 when taken; a name too long, outside the logbook folder or, for a new
// one, of an existing file gets a notice and changes nothing.
int logbook_open_chosen(const char *name, const char *path);
int logbook_new_chosen(const char *name, const char *path);
// The first language text of text page `page` (four texts a page).
int text_page_first(int page);

// ---- Flight service (SIM_FLIGHT_SERVICE) --------------------------------------------------
// The true airspeed said when filing, knots.
float filed_airspeed_kts();
// Hours of fuel said when filing for an endurance in hours.
int filed_fuel_hours(float endurance_hrs);
// The filing call for a cruise altitude of alt_ft.
void flight_service_call(char *out, int size, float alt_ft);
// The first four characters upper-cased.
void flight_plan_id_upper(char (&id)[5]);
// Matches the destination id: its airport into atc_fp_apt (a runway it does not have becomes
// runway 0, end 0) and the index, or -1 and the choice kept.
int flight_service_match();
// Where the k-th runway-end button of the destination stands: four to a column from y 220 down,
// 20 apart, the columns 100 apart from x 80, so the designator left of the first column's
// buttons stays inside the window's frame.
struct runway_button {
    float x, y;
};
runway_button runway_button_at(int k);
// The window's button that files the plan (and closes the window), and what the window says
// filing does.
using flight_service_button = runway_button;
flight_service_button flight_service_file_button();
extern const char *const flight_service_says;

// ---- What the settings windows call beyond the shell (tests put recorders here) -----------
struct settings_calls {
    int (*plugin_event)(int event, int a, int b, int c, int d);
    void (*reset_block)(int column, int row);
    void (*radar_image)(float x1, float y1, float x2, float y2, float ax, float ay, float bx, float by, float cx,
                        float cy, float dx, float dy, float alpha);
    void (*plane_symbol)(float x, float y, int color, int is_nav, int type, int index);
    void (*startwind)(int win, const char *why);
    float (*clock)();  // seconds, for the weapon preview's turning
    void (*command)(int code);  // the command bus (the planet switch)
};
extern settings_calls settings_call;
// The real ones.
settings_calls settings_calls_default();
