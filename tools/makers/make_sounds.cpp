// Writes the simulator's sound effects into the folder given on the command line: the
// engine, propeller and weather loops, the horns, motors and tones from oscillators and
// seeded noise, and the cockpit voices spoken by eSpeak NG. Every file is PCM 16-bit mono
// at 22,050 samples a second, the same bytes on every run. A loop holds whole periods of
// its tones and its noise is cross-faded over the seam, so it repeats without a click.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "MAKER_VOICE.H"
#include "SOUND_TONES.H"

namespace {

constexpr int rate = 22050;
constexpr double two_pi = 6.283185307179586;
const char *const maker = "make_sounds";

struct noise {
    uint32_t state;
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// A one-pole low-pass over a noise source: the colour of rumble, wind and roar.
struct coloured_noise {
    noise n;
    float cut_hz, y = 0.0f;
    float next()
    {
        const float a = static_cast<float>(1.0 - std::exp(-two_pi * cut_hz / rate));
        y += a * (n.next() - y);
        return y;
    }
};

float sine(double hz, int i) { return static_cast<float>(std::sin(two_pi * hz * i / rate)); }

// Peak-normalises to `level` of full scale.
std::vector<short> to_pcm(const std::vector<float> &x, float level)
{
    float peak = 1e-6f;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    std::vector<short> out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        out[i] = static_cast<short>(std::lround(x[i] / peak * level * 32767.0f));
    return out;
}

// A loop of `seconds` (whole seconds, so every whole-Hz tone ends where it began): the tonal
// part f(i) plus noise g(), whose seam is cross-faded over a tenth of a second.
std::vector<float> loop(int seconds, const std::function<float(int)> &tone, const std::function<float()> &hiss)
{
    const int n = seconds * rate, fade = rate / 10;
    std::vector<float> h(static_cast<std::size_t>(n + fade));
    for (float &v : h) v = hiss ? hiss() : 0.0f;
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float s = h[static_cast<std::size_t>(i)];
        if (i < fade) {
            const float w = static_cast<float>(i) / fade;
            s = s * w + h[static_cast<std::size_t>(n + i)] * (1.0f - w);
        }
        x[static_cast<std::size_t>(i)] = tone(i) + s;
    }
    return x;
}

// A one-shot of `seconds` with an attack of 5 ms and the given decay time constant.
std::vector<float> shot(float seconds, float decay, const std::function<float(int)> &body)
{
    const int n = static_cast<int>(seconds * rate), attack = rate / 200;
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float env = std::min(1.0f, static_cast<float>(i) / attack) * std::exp(-t / decay);
        x[static_cast<std::size_t>(i)] = body(i) * env;
    }
    return x;
}

// A beacon tone of fixed length with 4 ms edges.
std::vector<float> beep(float hz, float seconds)
{
    const int n = static_cast<int>(seconds * rate), edge = rate / 250;
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float e = std::min({1.0f, static_cast<float>(i) / edge, static_cast<float>(n - 1 - i) / edge});
        x[static_cast<std::size_t>(i)] = sine(hz, i) * e;
    }
    return x;
}

// A harmonic series on f0 with amplitudes 1, 1/2, 1/3 ... of `count` partials.
float harmonics(float f0, int count, int i)
{
    float s = 0.0f;
    for (int k = 1; k <= count; ++k) s += sine(f0 * k, i) / k;
    return s;
}

struct spoken_call {
    const char *file, *text;
};
// clang-format off
const spoken_call voices[] = {
    {"sink.wav", "sink rate"}, {"pull.wav", "pull up"}, {"gwrn.wav", "too low, gear"},
    {"glid.wav", "glide slope"}, {"mini.wav", "minimums"}, {"wshr.wav", "wind shear"}, {"caut.wav", "caution"},
    {"1000ft.wav", "one thousand"}, {"500ft.wav", "five hundred"}, {"400ft.wav", "four hundred"},
    {"300ft.wav", "three hundred"}, {"200ft.wav", "two hundred"}, {"100ft.wav", "one hundred"},
    {"50ft.wav", "fifty"}, {"40ft.wav", "forty"}, {"30ft.wav", "thirty"}, {"20ft.wav", "twenty"},
    {"10ft.wav", "ten"}, {"tcas.wav", "traffic, traffic"},
};
// clang-format on

// Resamples the voice to the effects' rate when eSpeak NG speaks at another.
std::vector<short> at_rate(const std::vector<short> &in, int from)
{
    if (from == rate) return in;
    const double step = static_cast<double>(from) / rate;
    std::vector<short> out(static_cast<std::size_t>(in.size() / step));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double p = i * step;
        const std::size_t k = static_cast<std::size_t>(p);
        const double f = p - k;
        const double a = in[k], b = k + 1 < in.size() ? in[k + 1] : in[k];
        out[i] = static_cast<short>(std::lround(a + (b - a) * f));
    }
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <sound folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    auto write = [&](const char *file, const std::vector<float> &x, float level) {
        maker_write_wav(maker, folder / file, to_pcm(x, level), rate);
    };
    uint32_t seed = 20261213u;
    auto hiss = [&](float cut) {
        auto src = std::make_shared<coloured_noise>(coloured_noise{noise{seed++}, cut});
        return std::function<float()>([src] { return src->next(); });
    };
    auto scaled = [](std::function<float()> f, float k) { return std::function<float()>([f, k] { return f() * k; }); };

    // Engines and propellers: a tonal core on the fundamental, with the noise of the kind.
    const float recip = sound_tone_of("ENGINE_RECIP.wav"), turbo = sound_tone_of("ENGINE_TURBO.wav"),
                elec = sound_tone_of("ENGINE_ELEC.wav"), lo_jet = sound_tone_of("ENGINE_LO_JET.wav"),
                hi_jet = sound_tone_of("ENGINE_HI_JET.wav"), roc = sound_tone_of("ENGINE_ROC.wav"),
                prop = sound_tone_of("PROP_PLANE.wav"), gyro = sound_tone_of("ROTOR_GYRO.wav"),
                fan = sound_tone_of("ROTOR_LIFTFAN.wav"), helo = sound_tone_of("ROTOR_HELO.wav");
    write("ENGINE_RECIP.wav", loop(2, [&](int i) { return harmonics(recip, 8, i); }, scaled(hiss(2000), 0.6f)), 0.8f);
    write("ENGINE_TURBO.wav",
          loop(2, [&](int i) { return harmonics(turbo, 4, i) + 0.6f * sine(turbo * 20, i); }, scaled(hiss(3000), 0.8f)),
          0.8f);
    write("ENGINE_ELEC.wav", loop(2, [&](int i) { return sine(elec, i) + 0.3f * sine(elec * 3, i); }, nullptr), 0.6f);
    // The turbofan's fan buzzes on its blade-passing tone over the rush of its exhaust.
    write("ENGINE_LO_JET.wav",
          loop(2, [&](int i) { return sine(lo_jet, i) + 0.3f * sine(lo_jet * 2, i) + 0.15f * sine(lo_jet * 3, i); },
               hiss(800)),
          0.8f);
    write("ENGINE_HI_JET.wav",
          loop(2, [&](int i) { return sine(hi_jet, i) + 0.3f * sine(hi_jet * 2, i); }, scaled(hiss(500), 0.6f)), 0.8f);
    write("ENGINE_ROC.wav", loop(2, [&](int i) { return 0.2f * sine(roc, i); }, scaled(hiss(1500), 3.0f)), 0.9f);
    // Blade passes: a pulse on each pass, its harmonics falling off.
    write("PROP_PLANE.wav", loop(2, [&](int i) { return harmonics(prop, 6, i); }, scaled(hiss(1200), 0.3f)), 0.8f);
    write("ROTOR_GYRO.wav", loop(2, [&](int i) { return harmonics(gyro, 10, i); }, scaled(hiss(600), 0.3f)), 0.8f);
    write("ROTOR_LIFTFAN.wav", loop(2, [&](int i) { return harmonics(fan, 5, i); }, scaled(hiss(2500), 0.5f)), 0.8f);
    write("ROTOR_HELO.wav",
          // Each blade's pass a thump, and the slap of its tip riding on it.
          loop(2, [&](int i) { return harmonics(helo, 8, i) + std::pow(0.5f + 0.5f * sine(helo, i), 6.0f) * sine(helo * 12, i); },
               scaled(hiss(400), 0.2f)),
          0.8f);

    // Roar, ground roll, airflow and weather.
    write("rev_thrust.wav", loop(3, [](int) { return 0.0f; }, hiss(1800)), 0.8f);
    write("rumble.wav", loop(3, [](int i) { return 0.2f * sine(31, i); }, scaled(hiss(150), 4.0f)), 0.8f);
    write("wind.wav", loop(3, [](int) { return 0.0f; }, hiss(700)), 0.7f);
    {
        noise drops{seed++};
        coloured_noise bed{noise{seed++}, 4000};
        write("rain.wav", loop(3, [](int) { return 0.0f; }, [&] {
                  const float d = drops.next();
                  return bed.next() * 0.5f + (d > 0.995f ? d : 0.0f);
              }), 0.6f);
        noise stones{seed++};
        write("hail.wav", loop(3, [](int) { return 0.0f; }, [&] {
                  const float s = stones.next();
                  return s > 0.998f ? 1.0f : s < -0.998f ? -1.0f : 0.0f;
              }), 0.7f);
    }
    // The stall horn beats two tones; the variometer climbs in pitch.
    write("stal.wav", loop(2, [](int i) { return sine(420, i) + 0.7f * sine(426, i); }, nullptr), 0.7f);
    write("eng_start.wav", loop(2, [](int i) { return harmonics(240, 3, i) + 0.3f * sine(1800, i); }, hiss(3000)), 0.7f);
    write("flap.wav", loop(2, [](int i) { return harmonics(180, 5, i); }, scaled(hiss(2000), 0.2f)), 0.5f);
    write("gear.wav", loop(2, [](int i) { return harmonics(120, 6, i); }, scaled(hiss(1500), 0.3f)), 0.6f);
    write("desc.wav", loop(2, [](int i) { return sine(500, i); }, nullptr), 0.5f);
    write("clim.wav", loop(2, [](int i) { return sine(900, i) * ((i / (rate / 4)) % 2 == 0 ? 1.0f : 0.0f); }, nullptr),
          0.5f);

    // Thunder, touchdowns, a crash and a hail strike.
    {
        coloured_noise n{noise{seed++}, 300};
        write("thunder.wav", shot(4.0f, 1.2f, [&](int) { return n.next(); }), 0.9f);
        coloured_noise r{noise{seed++}, 600};
        write("lrun.wav", shot(0.6f, 0.12f, [&](int i) { return r.next() + 0.5f * sine(70, i); }), 0.8f);
        coloured_noise w{noise{seed++}, 2500};
        write("lwet.wav", shot(0.8f, 0.2f, [&](int i) { return w.next() + 0.3f * sine(70, i); }), 0.8f);
        coloured_noise o{noise{seed++}, 400};
        write("loff.wav", shot(1.0f, 0.3f, [&](int) { return o.next(); }), 0.8f);
        coloured_noise s{noise{seed++}, 3500};
        write("lwat.wav", shot(1.5f, 0.5f, [&](int) { return s.next(); }), 0.8f);
        coloured_noise b{noise{seed++}, 900};
        write("boom.wav", shot(2.5f, 0.6f, [&](int i) { return b.next() + 0.4f * sine(45, i); }), 0.95f);
        noise c{seed++};
        write("hail_impact.wav", shot(0.15f, 0.02f, [&](int) { return c.next(); }), 0.8f);
    }

    // Morse and marker beacons.
    write("mdot.wav", beep(1020, 0.1f), 0.5f);
    write("mdas.wav", beep(1020, 0.3f), 0.5f);
    write("dash_OUTER.WAV", beep(400, 0.375f), 0.5f);
    write("dot_MIDDLE.WAV", beep(1300, 0.125f), 0.5f);
    write("dash_MIDDLE.WAV", beep(1300, 0.375f), 0.5f);
    write("dot_INNER.WAV", beep(3000, 0.125f), 0.5f);

    // The cockpit voices.
    const int voice_rate = maker_voice_start(maker);
    unsigned voice_seed = 20261214u;
    for (const spoken_call &v : voices)
        maker_write_wav(maker, folder / v.file,
                        at_rate(maker_speak(maker, "en-us+f2", 170, 55, v.text, voice_seed++), voice_rate), rate);
    espeak_Terminate();
    return 0;
}
