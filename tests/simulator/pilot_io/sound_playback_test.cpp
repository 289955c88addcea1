// What a jet's engine loop sounds like at the device: the flight's sound is mixed on OpenAL
// Soft's loopback device frame by frame, and the mix's spectrum and level are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../../tools/makers/SOUND_TONES.H"
#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "SHELL.H"
#include "shipped_install.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace pilot_io_sound_playback_test {

namespace {

constexpr double pi = 3.141592653589793;
constexpr int mix_rate = 22050;

// Energy of the Hann-windowed block in [lo, hi] Hz, and outside it (above 20 Hz).
void band_energy(const std::vector<float> &x, std::size_t from, int rate, float lo, float hi, double *in, double *out)
{
    const std::size_t n = 4096;
    *in = *out = 0.0;
    for (std::size_t k = 1; k < n / 2; ++k) {
        const double hz = static_cast<double>(k) * rate / n;
        if (hz < 20.0) continue;
        double re = 0.0, im = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * pi * i / (n - 1));
            const double a = 2.0 * pi * k * i / n;
            re += x[from + i] * w * std::cos(a);
            im -= x[from + i] * w * std::sin(a);
        }
        (hz >= lo && hz <= hi ? *in : *out) += re * re + im * im;
    }
}

double rms(const std::vector<float> &x, std::size_t from)
{
    double s = 0.0;
    for (std::size_t i = from; i < x.size(); ++i) s += static_cast<double>(x[i]) * x[i];
    return x.size() > from ? std::sqrt(s / static_cast<double>(x.size() - from)) : 0.0;
}

// The default airliner flown headless in the cockpit view at a throttle, its sound mixed on a
// loopback device a frame's samples after each frame: 20 s spooling to the setting (nothing
// mixed), then 2 s heard. What the engines ran at comes back beside the sound.
struct heard_flight {
    std::vector<float> samples;
    int engine_type = -1;
    float engine_pitch = 0.0f;
};

void fly_and_hear(float throttle, heard_flight *out)
{
    use_shipped_install();
    sim_setupforlang(0);
    SIM_install_services();
    fm_services.avionics_have_power = nullptr;
    dvc.sound_on = 1, dvc.vol_rat = 1.0f;
    ren.view_is_external = 0;
    PLAT_sound_use_loopback(mix_rate);
    dvc.sound_avail = init_sound();
    ASSERT_EQ(dvc.sound_avail, 1);
    C_plus_C(app_path, "Resources:sounds:", wav_path);
    C_plus_C(app_path, "Aircraft:Heavy Metal:B747-400 United:United-Air.acf", pln[0].path);
    ASSERT_EQ(load_aircraft(0), 1);
    ASSERT_TRUE(sound_channel_loaded(0)) << sound_log_last;
    headless_start(3000.0f, 0.0f, 130.0f, 1);
    engines_running(throttle);
    flt_struct &f = flt[0];
    for (int k = 0; k < 60 * 20; ++k) {
        for (float &t : f.ENGN_thro_ref) t = throttle;
        headless_frame(1.0f / 60.0f);
    }
    restart_loop_sounds(1);
    out->samples.assign(static_cast<std::size_t>(2 * mix_rate), 0.0f);
    for (int k = 0; k < 120; ++k) {
        for (float &t : f.ENGN_thro_ref) t = throttle;
        clk.prd = 1.0f / 60.0f;
        headless_frame(1.0f / 60.0f);
        // Frame k's share of the 2 s, whole samples that add up exactly.
        const int from = k * mix_rate / 60, to = (k + 1) * mix_rate / 60;
        ASSERT_EQ(PLAT_sound_render(&out->samples[static_cast<std::size_t>(from)], to - from), 1);
    }
    out->engine_type = pln[0].engn_type[0];
    out->engine_pitch = sound_tuning_now(0).pitch;
    close_sound_and_speech();
    PLAT_sound_use_loopback(0);
}

}  // namespace

TEST(SoundPlayback, TheDefaultAirlinerAtFullPowerIsHeardInItsEnginesBandAndIdleIsQuieter)
{
    double level[2] = {0.0, 0.0};
    const float throttles[2] = {1.0f, 0.0f};
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m == 0 ? "full power" : "idle");
        heard_flight h;
        fly_and_hear(throttles[m], &h);
        if (HasFatalFailure()) return;
        // The last second: the engines' sound settled after the loop started.
        const std::size_t settled = h.samples.size() - static_cast<std::size_t>(mix_rate);
        level[m] = rms(h.samples, settled);
        if (m == 0) {
            // The loop's fundamental moved by the pitch the engines' speed gives.
            ASSERT_TRUE(engn_type_is_jet(h.engine_type)) << "the default airliner has jet engines";
            ASSERT_GT(h.engine_pitch, 0.5f);
            const bool low = h.engine_type == ENGN_TYPE_JET_LOW_BYPASS;
            const float f0 = sound_tone_of(low ? "ENGINE_LO_JET.wav" : "ENGINE_HI_JET.wav") * h.engine_pitch;
            double in = 0.0, out = 0.0;
            band_energy(h.samples, settled, mix_rate, 0.9f * f0, 1.1f * f0, &in, &out);
            // A margin of three: the tone carries about five times the rest of the sound.
            EXPECT_GT(in, 3.0 * out) << "band " << f0 << " Hz";
        }
    }
    EXPECT_LT(level[1], level[0] * 0.9);
    EXPECT_GT(level[1], 0.0);
}

}  // namespace pilot_io_sound_playback_test
