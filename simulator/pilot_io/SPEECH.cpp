// Spoken messages: shown on the message line for a time that grows with their length, and
// spoken when a voice is there and switched on, cutting off whatever was being said.
#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "HL_CLOCK.H"
#include "HL_TYPES_SET.H"

int speak_asked_count;
char speak_asked_text[500];

int init_speech()
{
    VEZEZU_showinit("Will init speech synthesis.");
    return PLAT_speech_open();
}

void show_message_line(const char *text)
{
    C_to_C(text ? text : "", dvc.verbal_string);
    dvc.verbal_timeout = clk.elapsed_time + 6.0f + 0.125f * static_cast<float>(std::strlen(dvc.verbal_string));
}

void speak_text(const char *text, int show)
{
    if (!text) text = "";
    ++speak_asked_count;
    // Both the message line and the voice hold 499 characters.
    char line[500];
    C_to_C(text, line);
    C_to_C(line, speak_asked_text);
    if (show) show_message_line(line);
    if (!dvc.voice_avail || !dvc.voice_on) return;
    // The bytes are Latin-1; the synthesiser reads UTF-8.
    std::string utf8;
    for (const char *c = line; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        if (b < 0x80) {
            utf8 += static_cast<char>(b);
        } else {
            utf8 += static_cast<char>(0xC0 | (b >> 6));
            utf8 += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    PLAT_speech_say(utf8.c_str());
}

void close_speech() { PLAT_speech_close(); }
