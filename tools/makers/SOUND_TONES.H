// The fundamental of each engine and propeller loop the sound maker writes, in Hz at
// 22,050 samples a second; the playback tests look for these bands.
#pragma once

struct sound_tone {
    const char *file;
    float fundamental;
};

// clang-format off
constexpr sound_tone engine_tones[] = {
    {"ENGINE_RECIP.wav",  55.0f},
    {"ENGINE_TURBO.wav", 150.0f},
    {"ENGINE_ELEC.wav",  400.0f},
    {"ENGINE_LO_JET.wav", 110.0f},
    {"ENGINE_HI_JET.wav", 900.0f},
    {"ENGINE_ROC.wav",    40.0f},
    {"PROP_PLANE.wav",    85.0f},
    {"ROTOR_GYRO.wav",    14.0f},
    {"ROTOR_LIFTFAN.wav", 210.0f},
    {"ROTOR_HELO.wav",    18.0f},
};
// clang-format on

constexpr float sound_tone_of(const char *file)
{
    for (const sound_tone &t : engine_tones) {
        const char *a = t.file, *b = file;
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) return t.fundamental;
    }
    return 0.0f;
}
