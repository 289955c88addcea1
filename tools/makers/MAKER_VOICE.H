// The sound makers' shared parts: eSpeak NG speaking a line into samples, and the
// RIFF/WAVE writer (PCM 16-bit mono). The same eSpeak NG gives the same bytes on every run:
// the voices are fixed and the breath noise is seeded.
#pragma once

#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MAKER_FILES.H"

namespace maker_voice_detail {
inline std::vector<short> &spoken()
{
    static std::vector<short> s;
    return s;
}
inline int collect(short *wav, int n, espeak_EVENT *)
{
    if (wav && n > 0) spoken().insert(spoken().end(), wav, wav + n);
    return 0;
}
}  // namespace maker_voice_detail

// Starts eSpeak NG for synchronous speaking; its sample rate, or the maker stops.
inline int maker_voice_start(const char *maker)
{
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
        std::fprintf(stderr, "%s: eSpeak NG could not start\n", maker);
        std::exit(1);
    }
    espeak_SetSynthCallback(maker_voice_detail::collect);
    return rate;
}

// The text spoken by voice (name and variant) at rate words a minute and pitch 0..100.
inline std::vector<short> maker_speak(const char *maker, const char *voice, int rate, int pitch, const char *text,
                                      unsigned seed)
{
    if (espeak_SetVoiceByName(voice) != EE_OK) {
        std::fprintf(stderr, "%s: no eSpeak NG voice %s\n", maker, voice);
        std::exit(1);
    }
    espeak_SetParameter(espeakRATE, rate, 0);
    espeak_SetParameter(espeakPITCH, pitch, 0);
    maker_voice_detail::spoken().clear();
    // The breathy voices draw their breath noise from the C library's generator.
    std::srand(seed);
    const std::string t = text;
    if (espeak_Synth(t.c_str(), t.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) != EE_OK ||
        espeak_Synchronize() != EE_OK || maker_voice_detail::spoken().empty()) {
        std::fprintf(stderr, "%s: eSpeak NG could not speak \"%s\"\n", maker, text);
        std::exit(1);
    }
    return maker_voice_detail::spoken();
}

// PCM 16-bit mono at `rate` samples a second.
inline void maker_write_wav(const char *maker, const std::filesystem::path &path, const std::vector<short> &pcm,
                            int rate)
{
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    const uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
    maker_put_le(b, 36 + data, 4);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
    maker_put_le(b, 16, 4);                               // format block size
    maker_put_le(b, 1, 2);                                // PCM
    maker_put_le(b, 1, 2);                                // mono
    maker_put_le(b, static_cast<uint32_t>(rate), 4);
    maker_put_le(b, static_cast<uint32_t>(rate * 2), 4);  // bytes per second
    maker_put_le(b, 2, 2);                                // bytes per frame
    maker_put_le(b, 16, 2);                               // bits per sample
    for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
    maker_put_le(b, data, 4);
    for (short s : pcm) maker_put_le(b, static_cast<uint16_t>(s), 2);
    maker_write_file(maker, path, b.data(), b.size());
}
