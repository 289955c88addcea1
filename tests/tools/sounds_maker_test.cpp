// The sound effects the build makes: plain 22,050 Hz mono PCM files, the same bytes every
// run, and loops that repeat without a click and carry their tone on the fundamental.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../../tools/makers/SOUND_TONES.H"

#include "maker_output.H"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> make_sounds(const fs::path &folder) { return kvtest::run_maker(KESTOVAR_MAKE_SOUNDS, folder); }

using kvtest::le;

std::vector<float> samples(const std::string &b)
{
    std::vector<float> x;
    for (std::size_t i = 44; i + 1 < b.size(); i += 2) x.push_back(static_cast<int16_t>(le(b, i, 2)) / 32768.0f);
    return x;
}

// Power of x at hz (Goertzel over the whole file).
double power_at(const std::vector<float> &x, double hz)
{
    const double w = 2.0 * 3.141592653589793 * hz / 22050.0, c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x) {
        const double s = v + c * s1 - s2;
        s2 = s1, s1 = s;
    }
    return (s1 * s1 + s2 * s2 - c * s1 * s2) / (static_cast<double>(x.size()) * x.size());
}

const char *const loops[] = {"ENGINE_RECIP.wav", "ENGINE_TURBO.wav", "ENGINE_ELEC.wav", "ENGINE_LO_JET.wav",
                             "ENGINE_HI_JET.wav", "ENGINE_ROC.wav", "PROP_PLANE.wav", "ROTOR_LIFTFAN.wav",
                             "ROTOR_HELO.wav", "rev_thrust.wav", "rumble.wav", "wind.wav", "rain.wav", "hail.wav",
                             "stal.wav", "eng_start.wav", "flap.wav", "desc.wav", "clim.wav", "gear.wav"};

TEST(SoundsMaker, PlainFilesTheSameOnEveryRunWithSeamlessLoopsOnTheirTones)
{
    const fs::path tmp = fs::temp_directory_path() / ("kestovar-sounds-" + std::to_string(std::random_device{}()));
    const auto first = make_sounds(tmp / "a");
    const auto second = make_sounds(tmp / "b");
    fs::remove_all(tmp);
    EXPECT_EQ(first, second);
    for (const char *name : {"sink.wav", "1000ft.wav", "10ft.wav", "tcas.wav", "mdot.wav", "mdas.wav",
                             "dash_OUTER.WAV", "dot_MIDDLE.WAV", "dash_MIDDLE.WAV", "dot_INNER.WAV", "thunder.wav"})
        EXPECT_TRUE(first.count(name)) << name;
    for (const auto &[name, b] : first) {
        SCOPED_TRACE(name);
        ASSERT_GT(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le(b, 20, 2), 1u);
        EXPECT_EQ(le(b, 22, 2), 1u);
        EXPECT_EQ(le(b, 24, 4), 22050u);
        EXPECT_EQ(le(b, 34, 2), 16u);
        EXPECT_EQ(le(b, 40, 4) + 44, b.size());
    }
    for (const char *name : loops) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(first.count(name));
        const std::vector<float> x = samples(first.at(name));
        const double seconds = x.size() / 22050.0;
        EXPECT_GE(seconds, 2.0);
        EXPECT_LE(seconds, 4.0);
        // The seam is no bigger a step than the loop takes anywhere else.
        float biggest = 0.0f;
        for (std::size_t i = 1; i < x.size(); ++i) biggest = std::max(biggest, std::fabs(x[i] - x[i - 1]));
        EXPECT_LE(std::fabs(x.front() - x.back()), biggest);
    }
    // Each engine and rotor loop is strongest on its fundamental among nearby frequencies.
    for (const sound_tone &t : engine_tones) {
        SCOPED_TRACE(t.file);
        const std::vector<float> x = samples(first.at(t.file));
        const double on = power_at(x, t.fundamental);
        EXPECT_GT(on, 4.0 * power_at(x, t.fundamental * 1.37));
        EXPECT_GT(on, 4.0 * power_at(x, t.fundamental * 0.71));
    }
    // The marker tones are on their published frequencies.
    const struct {
        const char *file;
        double hz;
    } tones[] = {{"mdas.wav", 1020}, {"dash_OUTER.WAV", 400}, {"dash_MIDDLE.WAV", 1300}, {"dot_INNER.WAV", 3000}};
    for (const auto &t : tones) {
        const std::vector<float> x = samples(first.at(t.file));
        EXPECT_GT(power_at(x, t.hz), 20.0 * power_at(x, t.hz * 1.25)) << t.file;
    }
}

}  // namespace
