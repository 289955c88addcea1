// Controls, sound, speech and air traffic control: the services the shell and the
// subsystems above it may call. What it needs of a higher subsystem it asks through
// pio_services.
#pragma once

// ---- Sound (SOUND) ---------------------------------------------------------------------
// 109 sound channels, one WAV file each: 0-7 engines, 8-15 propellers, 16-58 the named
// effects, voices and tones, 59-108 radio chatter. A channel outside 0..108 is ignored
// with one log line; an unloaded channel, or no sound device, plays nothing.
enum { SOUND_CHANNELS = 109, SOUND_CALLS_KEPT = 256 };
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
// fly 1 from the flight (buttons dispatched), 0 from the input window (ranges widen).
void read_joystick(float *pitch, float *roll, float *yaw, float *throttle, float *lever2, float *left_brake,
                   float *right_brake, float *prop, float *mixture, float *heat, float *vector, float *sweep,
                   int fly);
void joy_calibrate_axis(int slot, float lo, float hi, float *value);
float joy_shape_axis(float x, int axis);
// The input window's tab (1: sensitivity and null zone) while it is window 4 on top.
extern int joyW_tab;
// The simulator's click on the main screen: near the HUD centre it toggles mouse flying.
void joy_main_screen_click();
// 1 when a controller sits in the first slot; right_stick_x gets its right stick's x axis
// when its kind is known, else -1.
int joy_first_controller(int *right_stick_x);

// ---- Button commands (BUTTONS) ---------------------------------------------------------
void joy_button_down(int command);
void joy_button_held(int command);
void joy_button_up(int command);
void joy_button_idle(int command);

// ---- Speech (SPEECH) and air traffic control (stand-ins in standins.cpp) ------------------
// 1 when the speech voice started.
int init_speech();
// Shows the text on the message line (with show) and speaks it when speech is on, cutting
// off what was being said; 499 characters at most.
void speak_text(const char *text, int show);
void close_speech();
// Every text asked to be spoken or shown: the count and the last text.
extern int speak_asked_count;
extern char speak_asked_text[500];
// Appends the user's call sign to out (size bytes in all).
void atc_callsign(char *out, int size, int own);
// The flight plan being filed: its destination, and an amendment waiting to be confirmed.
extern char atc_fp_dest[5];
extern int atc_fp_amend_pending;
// Files the flight plan to airport `apt` (a vec_apt index) with air traffic control.
void atc_file_flight_plan(int apt);
// The airport of the last plan filed, -1 none (kept by the stand-in for its callers' tests).
extern int atc_filed_apt;
// The rest of the flight-plan state the flight service window edits and the ATC calls read:
// rules (IFR, VFR), how the pilot is addressed, departure, altitude (feet), destination
// airport and runway, the plan's step, and the aircraft type said on the radio.
extern int atc_fp_ifr, atc_fp_vfr, atc_pilot_male, atc_pilot_female;
extern char atc_fp_depart[5];
extern float atc_fp_alt_ft;
extern int atc_fp_apt, atc_fp_rwy, atc_fp_rwy_end, atc_fp_step;
extern char atc_acf_type[500];
// Clears the flight-plan state (every flight start).
void atc_clear_state();
// The ATC communications window: shown, its page and the selected cell; atc_window(1)
// chooses that cell as a click would, and keeps the cell within the page.
extern int atc_window_on, atc_page, atc_col, atc_row;
void atc_window(int click);
// Cells chosen through atc_window(1) so far (kept by the stand-in for its callers' tests).
extern int atc_cells_chosen;

// ---- What the pilot's input and output ask of the subsystems above it --------------------
// The shell fills the table at start-up; a null entry does nothing; a test installs its
// own recorders here.
struct pilot_io_services {
    void (*handlemenu)(int code);  // shell: a joystick button's command code to the command bus
    void (*handlekey)(int kind, int key);          // shell: a button acting as a key
    void (*set_throttle)(int e, float x);          // shell: the levers, limited to the aircraft
    void (*set_prop)(int e, float x);
    void (*set_mixture)(int e, float x);
    int (*bus_has_power)();                        // panel
    void (*panel_trim)(int command, int rate_flag);
    void (*panel_switches)(int type, int index);
    void (*panel_timer)(int a, int b);
    void (*roc_button_pulse)(int index, int type, float duration);
    void (*cirrus_build)();                        // the serial console's cycle
};
extern pilot_io_services pio_services;
