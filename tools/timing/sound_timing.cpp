// Timed tool (not a test): the sound work of one frame on OpenAL Soft's null device, the
// engine loops' update plus re-tuning all 109 channels while they play, over many frames;
// prints the median, the 99th percentile and the worst frame. build/tools/sound_timing [frames]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"

int main(int argc, char **argv)
{
    unattended_alerts("sound_timing");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    dvc.sound_on = 1, dvc.vol_rat = 1.0f, clk.prd = 1.0f / 60.0f;
    set.radio_chatter_on = 1;
    con.lcl_a = 340.29f, con.rpmtorsc = 0.10472f, con.msctokts = 1.94384f;
    dvc.sound_avail = init_sound();
    if (!dvc.sound_avail) {
        std::fprintf(stderr, "sound_timing: no sound device opened\n");
        return 1;
    }
    // Every channel, the chatter ones too, holds the same loop.
    for (int c = 0; c < SOUND_CHANNELS; ++c) load_sound(c, KESTOVAR_INSTALL_DIR "/Resources/sounds/ENGINE_HI_JET.wav");
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.num_engines = a.num_thrustpoints = 4;
    for (int e = 0; e < 4; ++e)
        a.engn_type[e] = ENGN_TYPE_JET_HIGH_BYPASS, f.ENGN_N1_[e] = 90.0f, f.ENGN_thro_use[e] = 0.8f;
    a.snd_n1 = 100.0f, a.snd_kias = 150.0f;
    f.V_ind_kts = 250.0f;
    for (int c = 0; c < SOUND_CHANNELS; ++c) play_sound(c, 1, 1.0f, 0.5f);
    std::vector<double> ms(static_cast<std::size_t>(frames));
    for (int k = 0; k < frames; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        clk.elapsed_time += clk.prd;
        update_engine_sounds(static_cast<float>(k % 100), 0.0f, 0.0f);
        for (int c = 0; c < SOUND_CHANNELS; ++c) set_sound_vol_pitch(0.9f + 0.001f * (k % 50), 0.5f, c);
        ms[static_cast<std::size_t>(k)] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%d frames: median %.4f ms, 99th percentile %.4f ms, worst %.4f ms\n", frames,
                sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back());
    close_sound_and_speech();
    return 0;
}
