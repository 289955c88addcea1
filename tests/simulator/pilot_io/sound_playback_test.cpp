// What a jet's engine loop sounds like at the device: a second run of this program plays
// into OpenAL Soft's wave-file writer, and the file's spectrum is checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../../../tools/SOUND_TONES.H"
#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "shipped_install.H"

namespace {

constexpr double pi = 3.141592653589793;
const char *const child_mode = "KESTOVAR_SOUND_PLAYBACK";
const char *const pitch_file = "KESTOVAR_SOUND_PITCH";

// 16-bit mono samples of a RIFF/WAVE file; empty when it is not one.
std::vector<float> read_samples(const std::string &path, int *rate)
{
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto le = [&](std::size_t at, int n) {
        uint32_t v = 0;
        for (int k = n - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[at + k]);
        return v;
    };
    std::vector<float> out;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0) return out;
    int channels = 1, bits = 16;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        std::size_t size = le(at + 4, 4);
        at += 8;
        if (id == "fmt ") {
            channels = static_cast<int>(le(at + 2, 2));
            *rate = static_cast<int>(le(at + 4, 4));
            bits = static_cast<int>(le(at + 14, 2));
        } else if (id == "data") {
            size = std::min(size, b.size() - at);  // the writer may not have closed the size
            if (bits != 16) return out;
            for (std::size_t k = 0; k + 2 * channels <= size; k += 2 * static_cast<std::size_t>(channels))
                out.push_back(static_cast<int16_t>(le(at + k, 2)) / 32768.0f);
            return out;
        }
        at += size + (size & 1u);
    }
    return out;
}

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

}  // namespace

// The second run: the default airliner flown headless in the cockpit view, its throttles at
// the mode's setting, 2 s in real time; what the engines ran at is written beside the sound.
TEST(SoundPlaybackRun, DefaultAirlinerForTwoSeconds)
{
    const char *mode = std::getenv(child_mode);
    if (!mode) GTEST_SKIP() << "runs only inside the playback test";
    use_shipped_install();
    sim_setupforlang(0);
    SIM_install_services();
    fm_services.avionics_have_power = nullptr;
    mnw.sound_on = 1, mnw.vol_rat = 1.0f;
    ren.view_is_external = 0;
    mnw.sound_avail = init_sound();
    ASSERT_EQ(mnw.sound_avail, 1);
    C_plus_C(app_path, "Resources:sounds:", wav_path);
    C_plus_C(app_path, "Aircraft:Heavy Metal:B747-400 United:United-Air.acf", pln[0].path);
    ASSERT_EQ(load_plane(0), 1);
    ASSERT_TRUE(sound_channel_loaded(0)) << sound_log_last;
    headless_start(3000.0f, 0.0f, 130.0f, 1);
    const float throttle = std::string(mode) == "idle" ? 0.0f : 1.0f;
    engines_running(throttle);
    flt_struct &f = flt[0];
    // Spooled to the setting first, then heard for 2 s.
    for (int k = 0; k < 60 * 20; ++k) {
        for (float &t : f.ENGN_thro_ref) t = throttle;
        headless_frame(1.0f / 60.0f);
    }
    restart_loop_sounds(1);
    for (int k = 0; k < 120; ++k) {
        for (float &t : f.ENGN_thro_ref) t = throttle;
        mnw.prd = 1.0f / 60.0f;
        headless_frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    std::ofstream(std::getenv(pitch_file)) << pln[0].engn_type[0] << " " << sound_tuning_now(0).pitch;
    close_sound_and_speech();
}

TEST(SoundPlayback, TheDefaultAirlinerAtFullPowerIsHeardInItsEnginesBandAndIdleIsQuieter)
{
    io_temp_dir tmp;
    double level[2] = {0.0, 0.0};
    const char *const modes[2] = {"full", "idle"};
    for (int m = 0; m < 2; ++m) {
        const std::string wav = tmp.str(std::string(modes[m]) + ".wav"), conf = tmp.str(std::string(modes[m]) + ".conf");
        tmp.write(std::string(modes[m]) + ".conf",
                  "drivers = wave\nfrequency = 22050\nchannels = mono\nsample-type = int16\n[wave]\nfile = " + wav + "\n");
        const std::string pitch = tmp.str(std::string(modes[m]) + ".pitch");
        const std::string run = "ALSOFT_DRIVERS=wave ALSOFT_CONF='" + conf + "' " + child_mode + "=" + modes[m] + " " +
                                pitch_file + "='" + pitch + "'" +
                                " '" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=SoundPlaybackRun.DefaultAirlinerForTwoSeconds > /dev/null 2>&1";
        ASSERT_EQ(std::system(run.c_str()), 0) << run;
        int rate = 0;
        const std::vector<float> x = read_samples(wav, &rate);
        ASSERT_GT(rate, 0);
        ASSERT_GT(x.size(), static_cast<std::size_t>(rate)) << "less than a second was written";
        // The last second: the heard run, whatever the loading and spooling before it took.
        ASSERT_GT(x.size(), static_cast<std::size_t>(rate) + 4096);
        const std::size_t settled = x.size() - static_cast<std::size_t>(rate);
        level[m] = rms(x, settled);
        if (m == 0) {
            // The loop's fundamental moved by the pitch the engines' speed gives.
            int type = -1;
            float engine_pitch = 0.0f;
            std::ifstream(pitch) >> type >> engine_pitch;
            ASSERT_TRUE(type == 4 || type == 5) << "the default airliner has jet engines";
            ASSERT_GT(engine_pitch, 0.5f);
            const float f0 = sound_tone_of(type == 4 ? "ENGINE_LO_JET.wav" : "ENGINE_HI_JET.wav") * engine_pitch;
            double in = 0.0, out = 0.0;
            band_energy(x, settled, rate, 0.9f * f0, 1.1f * f0, &in, &out);
            // A margin of three: the tone carries about five times the rest of the sound.
            EXPECT_GT(in, 3.0 * out) << "band " << f0 << " Hz";
        }
    }
    EXPECT_LT(level[1], level[0] * 0.9);
    EXPECT_GT(level[1], 0.0);
}
