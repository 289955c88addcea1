// Controls, sound, speech and air traffic control: the services the shell and the
// subsystems above it may call. What it needs of a higher subsystem it asks through
// pio_services.
#pragma once

// ---- Sound (SOUND) ---------------------------------------------------------------------
// Sound channels and the speech voice.
void restart_loop_sounds(int keep);
// Loads a sound file into channel 0..58 (stand-in: records the last channel and name).
void load_sound(int channel, const char *name);
extern int sound_standin_channel;
extern char sound_standin_name[500];
void close_sound_and_speech();

// ---- Sound channels (stand-ins in standins.cpp until the sound device lands) -------------
// Starts channel 0..108 once (loop 0) or looping at the given pitch and volume; stops it;
// changes a playing channel's pitch and volume.
void play_sound(int channel, int loop, float pitch, float volume);
void stop_sound(int channel);
void set_sound_vol_pitch(float pitch, float volume, int channel);
// What the stand-ins were asked: the calls in order (the first SOUND_CALLS_KEPT since the
// last clear; `count` goes on counting) and each channel's live state. Tests read it.
enum { SOUND_CHANNELS = 109, SOUND_CALLS_KEPT = 256 };
struct sound_call {
    char what;  // 'p' play, 's' stop, 'v' pitch and volume
    int channel, loop;
    float pitch, volume;
};
struct sound_channel_state {
    int playing, loop;
    float pitch, volume;
};
struct sound_standin_record {
    sound_call calls[SOUND_CALLS_KEPT];
    int count;
    sound_channel_state channel[SOUND_CHANNELS];
};
extern sound_standin_record sound_standin;
void sound_standin_clear();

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

// ---- Sound, speech and air traffic control (stand-ins in standins.cpp) -------------------
// 1 when the sound device started.
int init_sound();
// What the stand-in's init_sound gives (1: a device; the tests' machine without sound: 0).
extern int sound_standin_device;
// 1 when the speech voice started.
int init_speech();
// Shows the text on the message line (with show) and speaks it when speech is on.
void speak_text(const char *text, int show);
// What the stand-in was asked to speak: the calls so far and the last text.
extern int speak_standin_count;
extern char speak_standin_text[500];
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
