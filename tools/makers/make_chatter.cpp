// Writes the radio chatter the simulator plays in the background into the folder given on
// the command line: short calls between pilots and controllers of our own wording, spoken
// by eSpeak NG and passed through a radio band with a squelch burst at each end. The same
// eSpeak NG gives the same bytes on every run: the voices are fixed and every noise comes
// from a seeded generator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MAKER_VOICE.H"

namespace {

struct radio_call {
    const char *file;   // file name in the chatter folder
    const char *voice;  // eSpeak NG voice and variant
    int rate;           // words per minute
    int pitch;          // 0..100
    const char *text;
};

// clang-format off
const radio_call calls[] = {
    {"approach check in.wav",    "en-us+m3", 185, 45, "Approach, Skylark four two one, level five thousand, information Bravo."},
    {"approach descent.wav",     "en+m1",    175, 35, "Skylark four two one, descend and maintain three thousand, altimeter two niner niner two."},
    {"tower ready.wav",          "en-us+m2", 180, 55, "Tower, November seven eight Delta, holding short runway two seven, ready for departure."},
    {"tower takeoff.wav",        "en+f3",    170, 60, "November seven eight Delta, wind two six zero at eight, runway two seven, cleared for takeoff."},
    {"center higher.wav",        "en-us+m4", 190, 40, "Center, Heron three one, request flight level three five zero."},
    {"center climb.wav",         "en+m3",    175, 30, "Heron three one, climb and maintain flight level three five zero."},
    {"ground taxi request.wav",  "en-us+m1", 185, 50, "Ground, Cardinal five five at the south ramp, ready to taxi with Charlie."},
    {"ground taxi.wav",          "en+f2",    175, 65, "Cardinal five five, taxi to runway one niner via Alpha, hold short of Bravo."},
    {"traffic call.wav",         "en+m2",    170, 40, "Traffic twelve o'clock, five miles, opposite direction, four thousand."},
    {"departure handoff.wav",    "en-us+f1", 180, 60, "Falcon two zero, contact departure one two four point three five, good day."},
    {"departure readback.wav",   "en-us+m3", 195, 45, "One two four point three five, Falcon two zero, good day."},
    {"vector request.wav",       "en+m4",    180, 50, "Approach, Osprey eight, with you at seven thousand, request vectors for the approach."},
    {"vector.wav",               "en-us+m2", 170, 35, "Osprey eight, turn left heading two four zero, vectors for the approach."},
    {"vector readback.wav",      "en+m1",    190, 45, "Left two four zero, Osprey eight."},
    {"final.wav",                "en-us+f2", 180, 55, "Tower, Kite six one, three mile final, runway three four."},
    {"landing clearance.wav",    "en+m3",    170, 40, "Kite six one, runway three four, cleared to land, wind calm."},
};
// clang-format on

// A fixed linear congruential generator: the hiss is the same on every run.
struct noise {
    uint32_t state;
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// The call as a radio brings it: band 300-3,000 Hz, a little hiss and clipping, and the
// squelch opening and closing around it.
std::vector<short> through_the_radio(const std::vector<short> &voice, int rate, uint32_t seed)
{
    noise hiss{seed};
    const int burst = rate / 16;  // ~60 ms of squelch noise at each end
    std::vector<float> x(burst, 0.0f);
    for (short s : voice) x.push_back(static_cast<float>(s) / 32768.0f);
    x.resize(x.size() + burst, 0.0f);
    const float dt = 1.0f / static_cast<float>(rate);
    const float hp = 1.0f / (1.0f + 2.0f * 3.14159265f * 300.0f * dt);
    const float lp_c = 2.0f * 3.14159265f * 3000.0f * dt;
    const float lp = lp_c / (1.0f + lp_c);
    float hp_out = 0.0f, hp_in = 0.0f, lp1 = 0.0f, lp2 = 0.0f, peak = 1e-6f;
    std::vector<float> y(x.size());
    for (std::size_t i = 0; i < x.size(); i++) {
        const bool squelch = i < static_cast<std::size_t>(burst) || i >= x.size() - burst;
        const float in = x[i] * 2.5f + hiss.next() * (squelch ? 0.35f : 0.02f);
        hp_out = hp * (hp_out + in - hp_in);
        hp_in = in;
        lp1 += lp * (hp_out - lp1);
        lp2 += lp * (lp1 - lp2);
        y[i] = std::tanh(lp2);
        peak = std::max(peak, std::fabs(y[i]));
    }
    std::vector<short> out(y.size());
    for (std::size_t i = 0; i < y.size(); i++) out[i] = static_cast<short>(std::lround(y[i] / peak * 0.7f * 32767.0f));
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_chatter <chatter folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const int rate = maker_voice_start("make_chatter");
    uint32_t seed = 20261212u;
    for (const radio_call &c : calls) {
        const std::vector<short> voice = maker_speak("make_chatter", c.voice, c.rate, c.pitch, c.text, seed);
        maker_write_wav("make_chatter", folder / c.file, through_the_radio(voice, rate, seed++), rate);
    }
    espeak_Terminate();
    return 0;
}
