// Controls, sound, speech and air traffic control: the services the shell and the
// subsystems above it may call. What it needs of a higher subsystem it asks through
// pio_services.
#pragma once

#include "HL_SOUND_CHANNELS.H"

struct plane_inputs;  // the flight model's

// ---- Sound (SOUND) ---------------------------------------------------------------------
// 109 sound channels, one WAV file each: 0-7 engines, 8-15 propellers, 16-58 the named
// effects, voices and tones, 59-108 radio chatter (HL_SOUND_CHANNELS.H names them). A
// channel outside 0..108 is ignored with one log line; an unloaded channel, or no sound
// device, plays nothing.
enum { SOUND_CHANNELS = SND_CHATTER_LAST + 1, SOUND_CALLS_KEPT = 256 };
// Opens the sound device: 1, or 0 when there is none (the simulator then runs silent).
int init_sound();
// 0 makes init_sound behave as on a machine without a sound device (tests); default 1.
extern int sound_device_wanted;
// Loads a WAV file into a channel: below 59 the aircraft's own file first, then `name` in
// the sound folder; 59-108 `name` in the chatter folder (a full path is taken as it is).
// A file that cannot be played logs one line and leaves the channel silent.
void load_sound(int channel, const char *name);
// Seconds of sound the channel holds (0 when unloaded).
float sound_length(int channel);
// Starts channel 0..108 once (loop 0) or looping at the given pitch and volume; a loop
// already playing is not restarted, a one-shot still playing plays on. Stops and rewinds
// a channel; re-tunes a playing channel.
void play_sound(int channel, int loop, float pitch, float volume);
void stop_sound(int channel);
void set_sound_vol_pitch(float pitch, float volume, int channel);
// The engine, propeller, roar, rumble, wind and precipitation loops of the user aircraft
// at local position x, y, z, once a frame.
void update_engine_sounds(float x, float y, float z);
// 0 stops every channel; 1 starts the loops of the aircraft silently.
void restart_loop_sounds(int restart);
// Stops speech and closes the sound device.
void close_sound_and_speech();
// The loaded aircraft of slot p (the user's) into the engine, propeller and effect channels:
// the loops stopped, each channel's file loaded (engines and propellers in turn, then the
// effects), the loops restarted.
void cockpit_sounds(int p);
// The file cockpit_sounds loads into channel 0-58 for the aircraft of slot p: an engine's or
// propeller's by its type (null for a part it does not have), or the effect's own.
const char *cockpit_sound_name(int p, int channel);

// What a channel's pitch and volume become: attenuation in hundredths of a decibel
// (-5000..0) and the source gain it gives, frequency in Hz (100..100,000) and the pitch
// it gives against 22,050 Hz.
struct sound_tuning {
    int attenuation;
    float gain;
    int frequency;
    float pitch;
};
sound_tuning sound_tuning_for(float pitch, float volume, int channel);
// The last tuning handed to the device for the channel, and the channel's flags.
sound_tuning sound_tuning_now(int channel);
int sound_channel_loaded(int channel);
int sound_channel_playing(int channel);
// How an engine type's volume follows power and speed: base + kp power + kr speed ratio.
struct engine_voice {
    float base, kp, kr;
};
engine_voice engine_voice_of(int type);
// Scans the file from r on until the last four bytes read are a, b, c, d; false at its end.
struct wav_reader {
    const unsigned char *at, *end;
};
bool find_wav_chunk(wav_reader &r, char a, char b, char c, char d);
// One line to the error log (and kept: the count and the last line).
void sound_log(const char *line, const char *what);
extern int sound_log_count;
extern char sound_log_last[500];

// Every call the sound channels were asked, whether or not a device plays it: the calls in
// order (the first SOUND_CALLS_KEPT since the last clear; `count` goes on counting), each
// channel as its callers left it (a loop already asked for is not asked again), and the
// last load. Tests and the panel's callers read it.
struct sound_call {
    char what;  // 'p' play, 's' stop, 'v' pitch and volume
    int channel, loop;
    float pitch, volume;
};
struct sound_channel_state {
    int playing, loop;
    float pitch, volume;
};
struct sound_request_record {
    sound_call calls[SOUND_CALLS_KEPT];
    int count;
    sound_channel_state channel[SOUND_CHANNELS];
    int load_channel = -1;
    char load_name[500];
};
extern sound_request_record sound_asked;
void sound_asked_clear();

// ---- Joysticks (JOYSTICK) --------------------------------------------------------------
// Up to three game controllers: their axes drive up to twelve controls through the
// per-axis function, calibration, null zone and curve; their buttons and hats fill the 96
// button slots whose commands run each frame.
void init_joystick();
void close_joystick();
// The axes into a step's inputs: the stick and pedals of the axes that have them, each toe
// brake and lever an axis has (the rest stay as `in` holds them); fly 1 from the shell's input
// step (the buttons' commands run, a rudder button moving the pedals of `in`), 0 from the
// input window (ranges widen).
void read_joystick(plane_inputs &in, int fly);
void joy_calibrate_axis(int slot, float lo, float hi, float *value);
float joy_shape_axis(float x, int axis);
// The input window's tab (1: sensitivity and null zone) while it is window 4 on top.
extern int joyW_tab;
// The simulator's click on the main screen: near the HUD centre it toggles mouse flying.
void joy_main_screen_click();
// 1 when a controller sits in the first slot; right_stick_x gets its right stick's x axis
// when its kind is known, else -1.
int joy_first_controller(int *right_stick_x);
// First run: a first controller with no axis assigned gets roll on its first axis, pitch on
// its second and, when its kind is known, yaw on its right stick.
void joy_default_axes();
// The input window's first page: the axis rows, the 96 button slots and the command list of
// the slot selected (clicked, or its button pressed).
void draw_joystick_screen();
int joy_selected_slot();
// The language text that names button command k.
int joy_command_text(int k);

// ---- Button commands (BUTTONS) ---------------------------------------------------------
// `command` is a button function (JOY_BTN_*); any other number does nothing.
void joy_button_down(int command);
void joy_button_held(int command, plane_inputs &in);
void joy_button_up(int command);
void joy_button_idle(int command);

// ---- Speech (SPEECH) ---------------------------------------------------------------------
// 1 when the speech voice started.
int init_speech();
// Shows the text on the message line (with show) and speaks it when speech is on, cutting
// off what was being said; 499 characters at most.
void speak_text(const char *text, int show);
// Shows the text on the message line for a time that grows with its length, without a voice.
void show_message_line(const char *text);
void close_speech();
// Every text asked to be spoken or shown: the count and the last text.
extern int speak_asked_count;
extern char speak_asked_text[500];

// ---- Air traffic control (ATC_*) -----------------------------------------------------------
// Every phrase is written into a 500-byte text and cut at 499 characters.
// The controller's dice: every random choice of the controller, 0..32767 (kv_rand, so a
// test seeds it with kv_srand).
int atc_rand();
// Phrases: the spoken word of one character (empty for anything but 0-9 and A-Z); a call
// sign, the user's (own 1) or a random one, always ending in a blank (written, size bytes);
// a frequency, a heading rounded to step degrees, the wind, a runway and a random aircraft
// type, each appended.
void atc_phonetic(char ch, char *out);
void atc_callsign(char *out, int size, int own);
void atc_say_freq(char *out, int mhz, int hundredths);
void atc_say_heading(char *out, int heading, int step);
void atc_say_wind(char *out, int dir, int speed, int variability, int gust);
void atc_say_runway(char *out, int apt, int use_metar);
void atc_random_type(char *out, float alt_ft);
// The runway in use at airport apt (index into its runways, end 1 or -1) and an aligned ILS
// or localizer (has_ils, nav a vec_nav index); runway 0, end 1, none when nothing decides.
void atc_active_runway(int apt, int *rwy, int *end, int *has_ils, int *nav, int use_metar);

// The flight plan: its rules (IFR, VFR), how the pilot is addressed (Sir, Madam), departure
// and destination identifiers, cruise altitude (whole feet), destination airport (vec_apt),
// the runway filed (kept as filed), the controller's state (0, 3-9), and the spoken prefix of
// the call sign. The flight-service window edits the first ones.
extern int atc_fp_ifr, atc_fp_vfr, atc_pilot_male, atc_pilot_female;
extern char atc_fp_depart[5], atc_fp_dest[5];
extern float atc_fp_alt_ft;
extern int atc_fp_apt, atc_fp_rwy, atc_fp_rwy_end, atc_fp_step;
extern char atc_acf_type[500];
// The controller's working state: a hand-off waits for the pilot's check-in; a plan is
// filed, picked up; the clearance's initial altitude (feet); departure's hand-off time and
// center's next check (simulated seconds, 9.9e9 not armed); center gave traffic vectors.
extern int atc_handoff_wait, atc_plan_filed, atc_plan_active, atc_initial_alt, atc_traffic_vectored;
extern float atc_dep_handoff_time, atc_center_next_time;
// A pending approach request, repeated once a second, answered no sooner than
// atc_appr_next_time; the last heading (magnetic) and altitude (feet) given.
extern int atc_req_active, atc_last_hdg, atc_last_alt;
extern char atc_req_text[500];
extern float atc_appr_next_time;
// Clears the whole controller state and closes the window (every flight start).
void atc_clear_state();
// The flight-service window was left: the plan is filed to airport apt (a vec_apt index),
// amended when one is active, or refused with apt -1 (no airport with that identifier).
void atc_file_flight_plan(int apt);
// One step of the flight plan: called 1 right after the pilot's check-in, 0 once a second.
void atc_flight_plan_step(int called);
// Answers one request of the pilot (a request word and a name, or a three-letter code).
void atc_reply(const char *request);
// The weather broadcast of airport apt with the information letter (A-Z), written.
void atc_atis(int apt, char letter, char *out, int use_metar);
// May speak one call to other traffic; 1 when it gave the user vectors around traffic.
int atc_traffic_advisory(int may_own, int may_own_handoff);
// The carrier's landing signal officer, every five seconds; lso_called: the ball was called.
void atc_lso_calls();
extern int lso_called;
// The fm_services entries: a plan filed and picked up; the pending request or null.
int atc_flight_plan_active();
const char *atc_pilot_request();
// The last line the controller wrote to the log (a request it could not place, a report it
// could not read) and how many.
extern int atc_log_count;
extern char atc_log_last[500];

// The communications window: shown, list mode (0 the calls, 1-7 lists), highlighted column
// and row; per menu row 0 hidden, 1 shown, 2 the expected call; the mouse at the last
// highlight. atc_window(0) draws and follows the mouse, atc_window(1) does the choice.
enum { ATC_ROWS = 29 };
extern int atc_window_on, atc_page, atc_col, atc_row;
extern int atc_row_avail[ATC_ROWS];
extern float atc_mouse_x, atc_mouse_y;
void atc_window(int click);
// The keys of the window. Return opens it on the calls, the expected one highlighted; the
// arrows move the highlight, in the calls from one shown call to the next; Return on the
// highlight makes the call, or, where the mouse left it on a blank row, moves it to the nearest
// call (a click there still only closes the window).
void atc_open();
void atc_arrow(int rows, int cols);
void atc_return();
// The text of menu row r (0..28) as the window shows it now; a list entry as it is shown.
void atc_menu_text(int row, char *out);
void atc_list_text(int entry, char *out);
// 1 when airport apt belongs in the present list.
int atc_apt_filter(int apt);

// ---- What the pilot's input and output ask of the subsystems above it --------------------
// The shell fills the table at start-up; a null entry does nothing; a test installs its
// own recorders here.
struct pilot_io_services {
    void (*handlemenu)(int code);  // shell: a joystick button's command code to the command bus
    void (*handlekey)(int kind, int key);          // shell: a button acting as a key
    int (*bus_has_power)();                        // panel
    void (*panel_trim)(int command, int rate_flag);
    void (*panel_switches)(int type, int index);
    void (*panel_timer)(int a, int b);
    void (*roc_button_pulse)(int index, int type, float duration);
    void (*cirrus_build)();                        // the serial console's cycle
    void (*start_window)(int win, const char *why);  // shell: opens a window of the shell
    int (*load_aircraft)(int p);  // shell: pln[p].path into slot p, built and drawn (load_aircraft)
};
extern pilot_io_services pio_services;
