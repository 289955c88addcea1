// Stand-ins for the pilot input and output's services that have not landed yet, one
// block per module. Whoever lands a module deletes its block here: a service left
// without its real code then fails the link.
#include "PILOT_IO.H"

#include <cstring>


#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"

// ---- Sound: no sound device was started, so there is nothing to restart or release.
void restart_loop_sounds(int) {}
void close_sound_and_speech() {}


// ---- Sound channels: until the sound device lands, each call is recorded with what the
// channel would now be doing (a looping channel already playing does not start again).
sound_standin_record sound_standin;
void sound_standin_clear() { sound_standin = sound_standin_record{}; }
namespace {
void sound_standin_note(char what, int channel, int loop, float pitch, float volume)
{
    if (sound_standin.count < SOUND_CALLS_KEPT) sound_standin.calls[sound_standin.count] = {what, channel, loop, pitch, volume};
    ++sound_standin.count;
}
sound_channel_state *sound_standin_channel_of(int channel)
{
    return channel >= 0 && channel < SOUND_CHANNELS ? &sound_standin.channel[channel] : nullptr;
}
}  // namespace
void play_sound(int channel, int loop, float pitch, float volume)
{
    sound_standin_note('p', channel, loop, pitch, volume);
    sound_channel_state *c = sound_standin_channel_of(channel);
    if (!c || (c->playing && c->loop)) return;
    *c = {1, loop ? 1 : 0, pitch, volume};
}
void stop_sound(int channel)
{
    sound_standin_note('s', channel, 0, 0.0f, 0.0f);
    if (sound_channel_state *c = sound_standin_channel_of(channel)) c->playing = 0;
}
void set_sound_vol_pitch(float pitch, float volume, int channel)
{
    sound_standin_note('v', channel, 0, pitch, volume);
    if (sound_channel_state *c = sound_standin_channel_of(channel)) c->pitch = pitch, c->volume = volume;
}

// ---- Sound loading: until the sound subsystem lands, a load is only recorded.
int sound_standin_channel = -1;
char sound_standin_name[500];

void load_sound(int channel, const char *name)
{
    sound_standin_channel = channel;
    std::strncpy(sound_standin_name, name ? name : "", sizeof sound_standin_name - 1);
    sound_standin_name[sizeof sound_standin_name - 1] = 0;
}

// ---- Sound, speech and ATC: the sound device starts (unless a test takes it away), speech
// does not; shown texts go to the message line; a filed flight plan is only noted.
int sound_standin_device = 1;
int init_sound() { return sound_standin_device; }
int init_speech() { return 0; }
int speak_standin_count;
char speak_standin_text[500];
void speak_text(const char *text, int show)
{
    ++speak_standin_count;
    C_to_C(text ? text : "", speak_standin_text);
    if (!show) return;
    C_to_C(text, mnw.verbal_string);
    mnw.verbal_timeout = mnw.elapsed_time + 6.0f + 0.125f * static_cast<float>(std::strlen(mnw.verbal_string));
}
void atc_callsign(char *out, int size, int)
{
    char was[500];
    C_to_C(out, was);
    C_plus_C(was, "November one two three, ", out, static_cast<std::size_t>(size));
}
char atc_fp_dest[5];
int atc_fp_amend_pending;
int atc_filed_apt = -1;
void atc_file_flight_plan(int apt)
{
    atc_filed_apt = apt;
    if (atc_fp_amend_pending) {
        char line[500] = "";
        atc_callsign(line, sizeof line, 1);
        char said[500];
        C_plus_C(line, "flight plan amended as requested.", said);
        C_to_C(said, line);
        speak_text(line, 1);
        atc_fp_amend_pending = 0;
    }
}

// ---- ATC flight-plan state: plain globals until the ATC code lands.
int atc_fp_ifr, atc_fp_vfr, atc_pilot_male, atc_pilot_female;
char atc_fp_depart[5];
float atc_fp_alt_ft;
int atc_fp_apt, atc_fp_rwy, atc_fp_rwy_end, atc_fp_step;
char atc_acf_type[500];
void atc_clear_state()
{
    atc_fp_ifr = atc_fp_vfr = atc_pilot_male = atc_pilot_female = 0;
    atc_fp_depart[0] = atc_fp_dest[0] = 0;
    atc_fp_alt_ft = 0.0f;
    atc_fp_apt = atc_fp_rwy = atc_fp_rwy_end = atc_fp_step = 0;
    atc_fp_amend_pending = 0;
    atc_acf_type[0] = 0;
}

// ---- ATC window: a page of 2 columns by 8 rows; a choice is only counted.
int atc_window_on, atc_page, atc_col, atc_row;
int atc_cells_chosen;
void atc_window(int click)
{
    atc_col = intlim(atc_col, 0, 1);
    atc_row = intlim(atc_row, 0, 7);
    if (click == 1) ++atc_cells_chosen;
}
