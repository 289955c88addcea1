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

// ---- Joysticks (JOYSTICK) --------------------------------------------------------------
// Joysticks and other game controllers.
void close_joystick();

// ---- What the pilot's input and output ask of the subsystems above it --------------------
// The shell fills the table at start-up; a null entry does nothing; a test installs its
// own recorders here.
struct pilot_io_services {
    void (*handlemenu)(int code);  // shell: a joystick button's command code to the command bus
};
extern pilot_io_services pio_services;
