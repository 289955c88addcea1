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

// ---- Cockpit set-up (COCKPIT) ---------------------------------------------------------------
// Slot 0's cockpit after its aircraft loads: the HUD centre in the screen, the equipment its
// panel carries (set.*_EQ), the levers' mean place and the nine panel pictures, its own or the
// stock panel with the instruments' pictures laid on it (one missing is fatal).
void cockpit_setup(int p);
// The HUD centre lies half the window's spare height above the aircraft's own, as the load put
// it: once a frame, a window resized since moves it by half the change, so that a resized window
// shows the view a start at its size shows.
void cockpit_follow_window();
// The nine panel views' images, 1024 x 768 RGBA each (allocated at the first load of slot 0).
const int PANEL_IMAGE_BYTES = 1024 * 768 * 4;
extern unsigned char *panel_images[9];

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
// Electrical power available, 0..1: none with the bus failed (FAIL_ELECTRICAL_BUS); with the battery
// on the engines' battery shares summed, else their N1 / 10.
float bus_power_ratio();
// 1 when the electrical bus carries power (ratio above 0.01).
int bus_has_power();
// 1 when the avionics switch is on and the bus carries power.
int avionics_have_power();
// 1 when an engine's inverter is switched on and not failed (FAIL_INVERTER_FIRST + e).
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
// Positions in panel units about the slot origin (wnd.win_x, win_y). Quads are gathered
// into the 2-D batch with their corners turned on the CPU.
// Needle `kind` (6..74) pivoted at (x, y) x size, angle degrees clockwise from up.
void panel_draw_needle(float x, float y, float angle, int kind);
// The sprite of ins_type_now in `state`, centred on (x, y) (already scaled by the caller); the
// lever and flap handles and the flap and trim indicators' pointers, which have no cell, a
// plain handle.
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
// The user aircraft engine's fuel flow at full rating, kg/s, by engine type, afterburner
// unlit; 0.001 for types that burn nothing and engines outside 0..7.
float eng_rated_fuel_flow(int engine);
// The same with a jet's afterburner (burner_inc above 1) tripling it: the fuel-flow gauges'
// full scale.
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
// Builds the 256 x 256 weather-radar picture from precip_grid into TEX_RADAR.
void build_radar_texture();
// The colour index of a field value at a level (0..4; -1 for a value that is no number).
int radar_colour_index(float level, float field);

// ---- Flight instruments (FLIGHT_INSTRUMENTS) -------------------------------------------------
// Each draws ins_type_now. Airspeed: the dials 74-86 through update_eng_asi, the tapes 87
// (knots or mph by the aircraft) and 88 (Mach), the display tape 170.
void panel_asi();
// Attitude: the cards 90 (vacuum gyro), 448 and 460 (electric, 460 with its OFF flag) and the
// glass horizons 91-93, 166, 188; the card window never reads past the card's rows.
void panel_attitude();
// The command bars over an attitude indicator (glass 1 for the glass types) and the aircraft
// symbol at bar_y.
void panel_flight_director(int glass, int gyro, float pitch_scale, float bar_y);
// The slip ball of the current type at height y.
void panel_slip_ball(float y);
// Altimeters 94-100, 171 and the cabin's 420: whatever flt[0].h_ind holds at the call (the
// cabin swaps its own in); the dials freeze under FAIL_ALTIMETER, the tape 100 does not.
void panel_altimeter();
// VVIs 122-130, 172, 181, 421 and the adaptive 440: whatever flt[0].vh_ind holds at the call;
// frozen under FAIL_VERTICAL_SPEED.
void panel_vvi();
// The needle angle of a VVI dial at `fpm` (degrees clockwise from nine o'clock, signed); 0 for
// a type without a dial or a rate that is no number.
float vvi_dial_angle(int type, float fpm);
// The kept readings: the director's lagged bars, the aircraft symbol's offset (-5..5), the OFF
// flag's angle, the dial altimeters' reading and hands (hundreds, thousands, ten-thousands)
// and the VVI's rate.
extern float fd_roll_shown, fd_pitch_shown, horizon_bar_offset, gyro_flag_angle;
extern float altimeter_shown_ft, altimeter_hand_deg[3];
extern float vvi_shown_fpm;

// ---- Heading and navigation needles (NAV_NEEDLES) ---------------------------------------------
// Directional gyro 109, HSIs 110-121, the display headings 167-169, 191, the maps 185-187 and
// 371-373 and the space display 188: card, selected heading, knobs, then update_loc_gls.
void panel_hsi();
// The course arrow, deviation bar, TO/FROM flag and glide-slope pointers of the current type
// about a card turned to card_heading. A type without one draws nothing (logged once a run).
void update_loc_gls(float card_heading);
// The magnetic compass 106-108: lagged, deflected by acceleration and bank.
void panel_compass();
// The compass's target reading before the lag, degrees 0..360.
float compass_target();
// The VOR course deviation indicator of receiver 0 or 1 (types 131, 132) with its OBS knob.
void panel_vor_cdi(int receiver);
// ADF and RMI needles 133-156, each swinging at most 45 degrees a second.
void panel_adf_rmi();
// Angles into 0..360 and -180..180 (0 for a value that is no number).
float wrap_360(float v);
float wrap_180(float v);
// The compass's lagged reading and the needles' bearings (NAV1, NAV2, ADF1, ADF2, GPS).
extern float compass_shown;
extern float bearing_shown[5];

// ---- Knobs, flap handle and trim (KNOBS_TRIM) ------------------------------------------------
// The knob of ins_type_now (39-46, 375) under the mouse: a click steps, a hold runs.
void panel_knobs();
// Flap handles 62-64 (the request snapped to the nearest detent whenever one is drawn) and
// the flap indicators 65 and 453.
void panel_flap_lever();
// Trim: command -1 the draw pass of the wheels 66, 68, 70, 72 and indicators 67-73; a trim
// button function (JOY_BTN_ELEVATOR_TRIM_UP..JOY_BTN_AILERON_TRIM_RIGHT, the centring ones
// excepted) selects that wheel (ins_type_now becomes its type) and moves it: 0.001 a press,
// 0.05 a second held.
void panel_trim(int command, int rate_flag);
// Each wheel's spin (0 elevator, 1 rotor, 2 rudder, 3 aileron): frames a frame, until when,
// and the frame shown (0..3).
struct trim_wheel_state {
    float speed, spin_until, frame;
};
extern trim_wheel_state trim_wheel[4];

// ---- Annunciators and angle of attack (WARNING_LIGHTS) ------------------------------------
// The lights 355-367, 376 and 386 of `engine` (per-engine masks), the master caution (355) and
// accept (376) acknowledgements, and engine -1 the lamp-test button (368). Dark with no bus.
void panel_annunciators(int engine);
// 1 when bit 2^engine of mask is set (engines 0..7).
int engine_bit_set(int mask, int engine);
// The angle-of-attack tape 89, dial 378 and indexer 437.
void panel_aoa();
// The angle of attack they show: faded to zero below 1 m/s over the ground.
float aoa_shown();

// ---- Switches and buttons (SWITCHES) ------------------------------------------------------
// Code -1: the draw pass of the slot's type (the engine, or the gear part for 22/23, in
// `index`). A code of 0 or more works that type once as if clicked and draws nothing; the
// selectors, parking brake and overspeed test do not answer a code. ins_type_now is the same
// after the call as before it.
void panel_switches(int code, int index);
// The weapon selector's position (0..4), shared by the selector types 422-433.
extern int weapon_select_pos;

// ---- Lever quadrant (LEVERS) ---------------------------------------------------------------
// The lever of ins_type_now (47-61, 458) for engine `instance` over a track of `travel` panel
// units. A quick click cannot take a throttle out of forward thrust; a drag held past 0.5 s
// can. The strip at a group's centre moves every lever of the group.
void panel_levers(int instance, float travel);
// The x centre of each lever group (throttle, propeller, mixture, carburettor heat, cowl
// flaps): the sum of its slots' x over the engine count (-9999 without engines). The pass
// works them out before its slots.
void panel_lever_groups();
extern float lever_group_x[5];

// ---- Audio panel and radio heads (RADIOS) -----------------------------------------------------
// The audio selector 211, 212 (bus power): nav.audio_out and the marker tones nav.marker_out.
void panel_audio_select();
// The heads 215-231 and 474 (avionics power) of receiver `radio` with the parts it carries;
// style 0 tunes the active frequency, 1 the standby with a flip-flop button.
void panel_radio_heads(int radio, int has_nav, int has_com, int has_adf, int style);
// The multi-radio heads' receiver (0 NAV1, 1 NAV2, 2 COM1, 3 COM2, 4 ADF1, 5 ADF2) and the ADF
// digit cursors (1 hundreds .. 3 units) of the flip-flop heads and of the multi-radio heads.
extern int radio_head_select, adf_cursor, multi_adf_cursor;

// ---- GPS (GPS) ---------------------------------------------------------------------------------
// 0 the draw pass of 232-234; 10-13 a mode, 3 the next mode, -2/2 the cursor, -1/1 a step up /
// down (-3 nothing). Nothing without avionics power.
void panel_gps(int command);
// The identifier's edit cursor: 0 none (browse), 1..5 the character under it.
extern int gps_cursor;
// A flight's first destination, one it can reach: the flight plan's last entry, or without a
// plan the airport with a runway nearest the aircraft (left as it was when there is none).
void gps_first_destination();
// The hours to go to a point `nm` ahead at `kts`, or -1 when no arrival can be told: no
// distance, at rest or creeping (below TIME_TO_GO_MIN_KTS), or more than a day away. The GPS
// unit, the DME heads and the GPS waypoint's box tell a time only so.
float hours_to_go(float nm, float kts);
constexpr float TIME_TO_GO_MIN_KTS = 5.0f;

// ---- DME and transponder (DME_XPDR) ----------------------------------------------------------
// The DME heads 235-238 and 454.
void panel_dme();
// Transponder 239-241, 475: 0 the draw pass, 1 presses IDENT.
void panel_transponder(int ident);
// The reply lamp's pulse (peak level, when it peaks), the BC head's digit and the keypad's
// next digit.
extern float xpdr_reply_level, xpdr_reply_time;
extern int xpdr_digit_sel, xpdr_key_pos;

// ---- Autopilot panel (AUTOPILOT_PANEL) ---------------------------------------------------------
// Engage buttons, annunciators, selector knobs and read-outs: 242-293, 399-402, 441-444.
void panel_autopilot();

// ---- Instrument 3-D views (VIEW_3D) ------------------------------------------------------------
// The synthetic vision 191 (instance 0 or 1: the slots alternate) and the weapon camera 435.
// Nothing without the avionics, with the displays failed (7), or for the camera with the bombs
// not armed or no guided weapon (14, 21) loaded.
void panel_3d_view(int instance);
// Each synthetic-vision instance's display: 0 the world, 1 the moving map (0 and 1 at start).
extern int view3d_mode[2];
void view3d_reset();
// 1 when mesh cell i..i+1, j..j+1 touches water (land use 14 or 15 at a corner).
int view3d_cell_is_water(int i, int j);
// The weapon the camera follows: the last fired guided weapon, else the last loaded one whose
// place is a number; -1 none.
int view3d_weapon();

// ---- Space-vehicle displays (SPACE_DISPLAYS) -----------------------------------------------
// The primary display 188, the horizontal situation display 189 (which leaves the range to
// go for the entry display) and the entry display 190, in panel units about the slot origin.
// With a destination that is not an airport they draw their titles and the pages of range 0.
void panel_orbiter_pfd();
void panel_orbiter_hsd();
void panel_orbiter_vsd();
// The entry display's horizontal position of a range (nm) on its current page; 0 off the pages.
float entry_range_axis(float range_nm);
// Forgets the displays' memories: waypoints passed, trail, predictor, roll side.
void space_displays_reset();

// ---- Head-up display (HUD) --------------------------------------------------------------------
// The scene pass's two drawers (the shell installs them in ren_services). The flat layer inside
// the rectangle x1, y1 .. x2, y2: window units, or with instrument set the slot's own units
// about its origin in the reduced look. The world layer in the current 3-D camera frame.
// Neither draws without bus power; a frame whose readings are no number is skipped.
void draw_hud_2d(float x1, float y1, float x2, float y2, int instrument);
void draw_hud_3d(int instrument);
// The screen offset of an angle from the view axis, clamped to +-89 degrees first.
float hud_project(float angle, int instrument);
// The mesh cells and local metres within range of a viewer at mesh cell (ic, jc) and (x, z),
// with only two cells kept behind the heading; all bounds kept on the mesh and the region.
void view_area_ahead(int ic, int jc, int x, int z, int *i_lo, int *j_lo, int *i_hi, int *j_hi, float *x_lo,
                     float *z_lo, float *x_hi, float *z_hi, float heading, float range);
// Forgets the one-line notice of a skipped frame.
void hud_reset();

// ---- EFIS elements (EFIS_ELEMENTS) ------------------------------------------------------------
// Types 166-184, 451, 452: the usual families in their glass form (attitude, HSI, airspeed,
// altitude, VVI, localizer) and the boxes of wind, speeds, GPS waypoint, DME, Mach, decision
// height, flaps, gear and courses. Nothing without the avionics or with the displays failed.
void panel_efis_elements();

// ---- Moving map (MOVING_MAP) ---------------------------------------------------------------------
// The map displays 185-187, 371-373, 191, 331, 333 about the user aircraft, and the layer
// buttons 192. The layers (1 at start), the small unit's mode (0 DP, 1 EN, 2 AR) and whether
// the traffic alert was up in the last frame that drew traffic.
void panel_moving_map();
void panel_map_mode();
extern int EFIS_shows_weather, EFIS_shows_tcas, EFIS_shows_airports, EFIS_shows_waypoints, EFIS_shows_VORs,
    EFIS_shows_NDBs;
extern int argus_mode, tcas_alert_prev;
// 1 when (x, y) lies in the window and, except on type 331, above both 45-degree lines from
// its bottom centre (y - y_lo > |x|).
int map_point_visible(float x_lo, float y_lo, float x_hi, float y_hi, float x, float y);
// The range of a selector, nm: 10 .. 640 for 0 .. 6, else 10.
float map_range_nm(int selector);
// The read-out of heading and track, degrees magnetic 0..360: the heading at rest, the track
// from 10 m/s, between them along the shorter arc.
float map_readout_heading(float psi, float track, float speed);

// ---- Flight-management head (FMS) ----------------------------------------------------------
// Types 374 and 390: the plan of nav, its keys, and once a second (clk.puff1) the distance
// along the plan to the shown entry, the time en route and the step past the active entry.
void panel_fms();
// The active and the shown entry limited to 0..99: every read of the plan goes through these.
int fms_next_entry();
int fms_disp_entry();
// The head's cursor, editing mode (1 the altitude), distance (nm) and time en route, and the
// active entry it last saw (-1 at start).
extern int fms_cursor, fms_alt_edit, fms_ete_hours, fms_ete_minutes, fms_last_next;
extern float fms_dist_total;
void fms_reset();
// The plan's destination, its last entry in use (-1 for an empty plan), and an entry made the
// GPS destination.
int fms_destination_entry();
void fms_entry_to_gps(int i);
// Great-circle distance in nautical miles between two points given in degrees.
float great_circle_nm(float lat1, float lon1, float lat2, float lon2);

// ---- Drawing calls (PANEL_DRAW) -------------------------------------------------------------
// Every family and helper draws through this table, in panel units about the slot origin;
// panel_draw_defaults() gives the drawing library's batched primitives. A test puts its
// recorder here (tests/support/panel_recorder.H).
struct panel_draw_calls {
    // Quads of 16 floats each (x, y, s, t of four clockwise corners; s, t 0..1), one texture.
    void (*quads)(int texture, int colour, float alpha, const float *xyst, int count, int texture_units, int blend);
    // The same for a mostly transparent picture (a ring, a frame): drawn only where it has ink.
    void (*ink_quads)(int texture, int colour, float alpha, const float *xyst, int count, int texture_units, int blend);
    void (*line)(int colour, float alpha, float x1, float y1, float x2, float y2);
    void (*fillrect)(int colour, float alpha, float x, float y, float dx, float dy);
    void (*framerect)(int colour, float alpha, float x, float y, float dx, float dy);
    void (*string)(int colour, float x, float y, const char *text, float width, int font);
    void (*number)(int colour, float x, float y, float value, int digits, int decimals, int sign, int font);
    // One glyph of a cell font with its bottom-left corner at (x, y).
    void (*glyph)(int colour, float alpha, float x, float y, int character, int font);
    void (*scissors)(float x, float y, float dx, float dy);
    void (*scissors_end)();
    // Line segments in the 3-D camera frame (six floats each), one colour and opacity, untextured,
    // blended, no depth test: drawn as one batch.
    void (*lines_3d)(int colour, float alpha, const float *xyz, int segments);
    // The world picture of an instrument 3-D view (struct panel_world_view below).
    void (*world_view)(const struct panel_world_view &view);
};
// What an instrument's world picture shows: its box (window units: left, bottom, right, top),
// the eye and attitude (degrees), the mesh cells and local metres of the area ahead, and
// whether the head-up layer goes over it (the synthetic vision) or which weapon is the eye.
struct panel_world_view {
    float box[4];
    float eye[3];
    float the, psi, phi;
    int i_lo, j_lo, i_hi, j_hi;
    float x_lo, z_lo, x_hi, z_hi;
    int synthetic;
    int weapon;
};
// 1 when the world picture draws runway rwy of airport apt: not a taxiway, not surface TEX_RWY_WATER,
// an end within 2,000 m of the area.
int view3d_draws_runway(const panel_world_view &view, int apt, int rwy);
// 1 when some of runway rwy of airport apt (pavement and shoulders) may fall inside the view
// whose projection times model-view is clip (column by column); 0 when all of it lies beyond
// one side, so drawing it would show nothing.
int view3d_runway_in_sight(const float *clip, int apt, int rwy);
extern panel_draw_calls panel_gfx;
panel_draw_calls panel_draw_defaults();

// ---- What the panel asks of the subsystems above it --------------------------------------
// The shell fills the table at start-up; a null entry does nothing; a test installs its
// own recorders here.
struct panel_services {
    void (*handlemenu)(int code);           // shell: a panel button's command code
    void (*handlekey)(int kind, int key);   // shell: a key the panel sends (kind 2)
    void (*run_key_command)(int slot);      // shell: one keyboard command's action alone
    void (*handle_TEXT)(int mode);          // links: the network's custom texts (1 draws)
    void (*handle_CUST)(int mode);          // links: the network's custom needles (1 draws)
    void (*fms_plan_file)(int win);         // shell: loads (WIN_FILE_OPEN) or saves (WIN_FILE_SAVE) the plan
    int (*planes_to_handle)(int count, int at_load);  // links: the plane slots in use (null: set.draw_aircrafts)
    // rendering: runways' pavement (airport, runway pairs), as few draws as the picture allows (3-D views)
    void (*draw_runways)(const int *apt_rwy, int count);
};
extern panel_services pnl_services;
