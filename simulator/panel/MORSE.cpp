// The Morse identification of the navaid the audio panel selects: its first four letters
// keyed on the dot and dash channels, again every 5 seconds while power and selection hold.
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "PANEL_PRIVATE.H"
#include "PILOT_IO.H"

int morse_state[24];
float morse_time[24];
int morse_active;

namespace {

const char *const letters[26] = {".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
                                 ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
                                 "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};

void key_ident(const char *id)
{
    morse_active = 1;
    morse_time[0] = msc.totl_time;
    for (int &s : morse_state) s = 0;
    int e = 0;
    bool ended = false;  // nothing after the terminator is read
    auto element = [&e](int state, float length) {
        morse_state[e] = state;
        morse_time[e + 1] = morse_time[e] + length;
        ++e;
    };
    for (int i = 0; i < 4; ++i) {
        const char ch = ended ? 0 : id[i];
        if (ch == 0) ended = true;
        if (ch >= 'A' && ch <= 'Z')
            for (const char *m = letters[ch - 'A']; *m; ++m) element(*m == '.' ? 1 : 2, *m == '.' ? 0.2f : 0.35f);
        element(0, 0.35f);  // the gap after every character
    }
}

}  // namespace

void morse_frame()
{
    if (pln[0].beaconEQ && avionics_have_power() && !morse_active)
        for (int r : {0, 1, 2, 3, 5})  // the GPS (4) is never keyed
            if (nav.type[r] != 0 && nav.audio_out == r) {
                key_ident(nav.nav_id[r]);
                break;
            }
    if (!morse_active) return;
    for (int e = 0; e < 24; ++e)
        if (morse_state[e] != 0 && morse_time[e] < msc.totl_time) {
            play_sound(morse_state[e] == 1 ? SND_MORSE_DOT : SND_MORSE_DASH, 0, 1.0f, 1.0f);
            morse_state[e] = 0;
        }
    if (msc.totl_time > morse_time[0] + 5.0f) morse_active = 0;
}
