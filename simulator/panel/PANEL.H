// The cockpit panel and instruments: the services the shell and the subsystems above it
// may call. It reads the records and lists and never advances the simulation; what it
// needs of a higher subsystem it asks through pnl_services.
#pragma once

// ---- The panel pass (PANEL_DRAW) -----------------------------------------------------------
// The 2-D instrument panel of the user aircraft: the Morse ident, the 200 slots through the
// dispatch table, the master latches, the network's texts and needles and the warning texts.
void draw_panel();
// 1 when the user aircraft has a lit panel bitmap for the cockpit lights.
int panel_has_lit_bitmap();
// Puts the picture behind the main screen into the scratch image, for the background
// textures the shell then makes: in the panel views the aircraft's panel image (its lit one
// under the cockpit lights), in the others nothing (clear).
void panel_view_background();
// The slot being drawn: its type code and size. Every family, hot-spot test and drawing
// helper reads them; outside the pass they hold the last slot's.
extern int ins_type_now;
extern float ins_size_now;
// The engine the next slot of the current engine-gauge type shows (see PANEL_DRAW.cpp).
int next_engine_for_gauge(int *counter);
// Forgets the per-run memories of the pass and its gauges (Morse keying, the airspeed trend,
// the kept readings and tone states, the log of bad slots): a new run, tests.
void panel_pass_reset();

// ---- Click areas (HOTSPOTS) ------------------------------------------------------------------
// In instrument units about the slot origin, scaled by ins_size_now; bounds included; dead
// while a menu is open; outlined with msc.show_hotspots. hold 0 needs the press frame, 1 a
// held button.
int panel_hotspot_rect(float x1, float y1, float x2, float y2, int hold);
int panel_hotspot(float x, float y, float half, int hold);
// A signed step for the square about (x, y): +step on the press frame in the half towards
// larger x + y, -step in the other, 0 on the diagonal; rate x frame period each frame once
// held past 0.5 s when use_rate.
float panel_hotspot_half(float x, float y, float half, float click_step, float rate, int use_rate);
// A concentric radio knob: +-2 on the inner square, +-1 on the outer ring, press frame only.
int panel_knob_dir(float x, float y);
// Fires reaction-control jet `code` (380..385) of `plane` for `duration` seconds; code 0
// fires the current type while its button is held.
void roc_button_pulse(int plane, int code, float duration);

// ---- Electrical power (POWER) ----------------------------------------------------------------
// Electrical power available, 0..1: none with the bus failed (failure 44); with the battery
// on the engines' battery shares summed, else their N1 / 10.
float bus_power_ratio();
// 1 when the electrical bus carries power (ratio above 0.01).
int bus_has_power();
// 1 when the avionics switch is on and the bus carries power.
int avionics_have_power();
// 1 when an engine's inverter is switched on and not failed (failure 122 + e).
int generator_on();

// ---- Radio tuning (TUNING) -------------------------------------------------------------------
// NAV and COM frequencies in hundredths of MHz: part 1 the whole MHz wrapped into 108..117
// (NAV) or 118..136 (COM); part 2 one 25 kHz channel up (step >= 0) or down, snapped to
// .x0, .x2, .x5, .x7 without carry. ADF in kHz: digit 1..3 the hundreds, tens, units, each
// wrapped 0..9, thousands dropped. Transponder: digit 1..4 from the left wrapped 0..7. A part
// or digit outside these leaves the value; a negative value is read by its magnitude's digits.
void tune_com_freq(int *freq, int step, int part);
void tune_nav_freq(int *freq, int step, int part);
void tune_adf_freq(int *freq, int step, int digit);
void tune_xpdr_code(int *code, int step, int digit);

// ---- Instrument drawing support (DRAW_SUPPORT) ----------------------------------------------
// Positions in panel units about the slot origin (mnw.win_x, win_y). Quads are gathered
// into the 2-D batch with their corners turned on the CPU.
// Needle `kind` (6..74) pivoted at (x, y) x size, angle degrees clockwise from up.
void panel_draw_needle(float x, float y, float angle, int kind);
// The sprite of ins_type_now in `state`, centred on (x, y) (already scaled by the caller).
void panel_draw_sprite(float x, float y, int state);
// A scrolling tape scale past a fixed index (orient 0 horizontal, 1 vertical from 0, 2
// vertical signed; mode 2 adds the ground band).
void panel_draw_readout(int colour, int index_colour, float label_pos, float tick_pos, float centre, float half_len,
                        float clear_half, float value, float step, int label_every, float scale, int orient,
                        int mode, int font);
// A drum counter of `digits` (1..6) rolling drums, minus mark for negative values.
void panel_draw_counter(float x, float y, float value, int digits);
// A strip window: 3 a drum digit, 4 a compass-card strip, 5 the heading strip.
void panel_heading_strip(int kind, float x, float y, float value);
// A lever handle following the mouse along y_a..y_b; 1 while it sets *value.
int panel_lever_drag(float value_a, float value_b, float *value, float y_a, float y_b, float half_width,
                     int follow);
// A compass card of half-size r turned counter-clockwise by heading: style 0, 1 the atlas
// cards, 3 the compass rose, 4 the HSI rose.
void panel_compass_card(float heading, float radius, int style, int glass);
// A label in palette 49 and the value right-aligned in a four-character field after it.
void panel_text_row(float x, float y, const char *label, float value, int digits, int decimals);
// A 4 x 5 mark at height y + offset when the offset lies within half_length - 2.
void panel_draw_mark(int colour, float x, float y, float half_length, float offset);
// The weather-radar picture on the quad a, b, c, d, clipped to x1..x2 by y1..y2.
void draw_radar_image(float x1, float y1, float x2, float y2, float ax, float ay, float bx, float by, float cx,
                      float cy, float dx, float dy, float alpha);
// Map geometry, angles in degrees.
float map_rotate_x(float x, float z, float angle);
float map_rotate_y(float x, float z, float angle);
int map_in_span(float v, float lo, float hi);

// ---- Engine and airspeed gauges (ENGINE_GAUGES) --------------------------------------------
// One gauge of `type` centred on (x, y) (instrument units about the slot origin): the airspeed
// dials 74-86, the adaptive VVI 440, the engine gauges 294-323 and 461-464 of `engine`. mode 0
// a panel instrument, 1 a display page with its scale, 2 one without. Any other type draws
// nothing and is named once in the log.
void update_eng_asi(int type, float x, float y, int engine, int mode);
// The needle angle of the preset airspeed dial ins_type_now (74-79) at `speed` in the dial's
// unit; 0 (and one log line) for any other type.
float a_of_v(float speed);
// The user aircraft engine's fuel flow at full rating, kg/s, by engine type; 0.001 for types
// that burn nothing and engines outside 0..7.
float eng_max_fuel_flow(int engine);
// The airspeed and Mach readings last taken while the pitot worked, the two airspeed pointers'
// angles of the last call and the VVI's smoothed climb rate.
extern float asi_shown_kias, mach_shown, asi_needle_deg, asi_barber_deg, vvi_smoothed_fpm;

// ---- Engine readouts and small gauges (SMALL_GAUGES) ----------------------------------------
void panel_engine_readout(int engine);
void panel_stormscope();
void panel_radio_alt();
void panel_total_energy();
// Timer heads: (0, 0) the draw pass; (1, 0) start or stop, (0, 1) reset (from anywhere).
void panel_timer(int start_stop, int reset);
// Fuel gauge of tank *counter (the aircraft's tanks, then its drop tanks); advances it.
void panel_fuel_gauge(int *counter);
void panel_thermometer();

// ---- Engine-monitoring display (ECAM) --------------------------------------------------------
// The display pages (193-205) and their page buttons (206-210); set.ECAM_mode is the page.
void panel_ecam();
void panel_ecam_mode();

// ---- Cabin pressurisation (PRESSURIZATION) ---------------------------------------------------
void panel_pressurization();
// The pressure-test button (417): -1 the draw pass's click, 417 the code from a caller.
void panel_press_test(int code);

// ---- Generated gauge scales (GAUGE_SCALE) ---------------------------------------------------
// One gauge as update_eng_asi describes it: value and position ranges (degrees clockwise
// from up on full dials, window units on tapes), the aircraft's custom slot (-1 none) and
// what kind of dial it is.
struct gauge_scale {
    float lo_val, hi_val;  // hi_val at least lo_val + 1
    float lo_pos, hi_pos;
    int custom;            // 0..49: the aircraft's custom dial entry; -1 none
    int full_dial;         // round dial (else a vertical tape)
    int airspeed_bands;    // 80-85: the speed bands
    int airspeed_style;    // 80-86 and 440: larger ticks and font
    int rpm_kind;          // 0 none, 1 engine rpm (322, 323, 461, 462), 2 propeller rpm (294, 301)
    int label_div_one;     // airspeed, N1, manifold pressure, EPR and torque families
};
// Bands, ticks and labels of the scale centred on (x, y) (instrument units); snaps lo_val
// to the major step. mode 0 panel, 1 and 2 the display pages.
void draw_gauge_scale(gauge_scale &g, float x, float y, int mode);
// The position of a value by the gauge's law (custom halving or linear), clamped.
float gauge_value_to_pos(const gauge_scale &g, float value);
// The steps the table picks for a spread R: minor, major and label divisor.
void gauge_scale_steps(float spread, float *minor, float *major, float *label_div);

// ---- Weather radar (RADAR) -------------------------------------------------------------------
// Builds the 256 x 256 weather-radar picture from precip_grid into texture slot 454.
void build_radar_texture();
// The colour index of a field value at a level (0..4; -1 for a value that is no number).
int radar_colour_index(float level, float field);

// ---- Instrument families not built yet (stand-ins in standins.cpp, one block each) ---------
// Each draws its labelled box (outline, type code, family name) for ins_type_now.
// Switches: code -1 the draw pass of the current type with its instance, a type code acts.
void panel_switches(int code, int index);
void panel_knobs();
void panel_levers(int instance, float travel);
void panel_flap_lever();
// Trim: command -1 the draw pass; 20/21 elevator, 22/23 rotor, 24/26 rudder, 27/29 aileron.
void panel_trim(int command, int rate_flag);
void panel_asi();
void panel_aoa();
void panel_attitude();
void panel_altimeter();
void panel_compass();
void panel_hsi();
void panel_vvi();
void panel_vor_cdi(int receiver);
void panel_adf_rmi();
void panel_annunciators(int engine);
void panel_efis_elements();
void panel_moving_map();
void panel_map_mode();
void panel_audio_select();
void panel_radio_heads(int receiver, int nav, int com, int adf, int style);
// GPS: 0 the draw pass; 10-13 a mode, 3 the next mode, -2/2 the cursor, -1/1 the character.
void panel_gps(int command);
void panel_dme();
// Transponder: 0 the draw pass, 1 presses the ident button.
void panel_transponder(int click);
void panel_autopilot();
void panel_fms();
void panel_3d_view(int instance);
void panel_orbiter_pfd();
void panel_orbiter_hsd();
void panel_orbiter_vsd();
// The head-up display (the scene pass's drawers, not installed until it lands).
void draw_hud_3d(int mode);
void draw_hud_2d(float x1, float y1, float x2, float y2, int mode);
// What the switch, transponder, GPS, trim and timer stand-ins were asked (null: nothing kept).
extern void (*panel_standin_hook)(const char *what, int a, int b);

// ---- Drawing calls (PANEL_DRAW) -------------------------------------------------------------
// Every family and helper draws through this table, in panel units about the slot origin;
// panel_draw_defaults() gives the drawing library's batched primitives. A test puts its
// recorder here (tests/support/panel_recorder.H).
struct panel_draw_calls {
    // Quads of 16 floats each (x, y, s, t of four clockwise corners; s, t 0..1), one texture.
    void (*quads)(int texture, int colour, float alpha, const float *xyst, int count, int texture_units, int blend);
    void (*line)(int colour, float alpha, float x1, float y1, float x2, float y2);
    void (*fillrect)(int colour, float alpha, float x, float y, float dx, float dy);
    void (*framerect)(int colour, float alpha, float x, float y, float dx, float dy);
    void (*string)(int colour, float x, float y, const char *text, float width, int font);
    void (*number)(int colour, float x, float y, float value, int digits, int decimals, int sign, int font);
    // One glyph of a cell font with its bottom-left corner at (x, y).
    void (*glyph)(int colour, float alpha, float x, float y, int character, int font);
    void (*scissors)(float x, float y, float dx, float dy);
    void (*scissors_end)();
};
extern panel_draw_calls panel_gfx;
panel_draw_calls panel_draw_defaults();

// ---- What the panel asks of the subsystems above it --------------------------------------
// The shell fills the table at start-up; a null entry does nothing; a test installs its
// own recorders here.
struct panel_services {
    void (*handlemenu)(int code);           // shell: a panel button's command code
    void (*handlekey)(int kind, int key);   // shell: a key the panel sends (kind 2)
    void (*handle_TEXT)(int mode);          // links: the network's custom texts (1 draws)
    void (*handle_CUST)(int mode);          // links: the network's custom needles (1 draws)
};
extern panel_services pnl_services;
