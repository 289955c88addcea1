// The sound layer over OpenAL Soft's loopback device, which mixes only the samples a test
// asks for: sources play, loop, stop and rewind as the sound channels rely on, what they
// play reaches the mix at their gain, and buffers refuse what they cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "PLAT.H"

namespace {

constexpr int rate = 22050;
// Run directly (outside CTest) the default device is still the null driver; OpenAL Soft reads
// this once, at its first call.
const int null_device = setenv("ALSOFT_DRIVERS", "null", 0);

// The level the next `seconds` of the mix hold, in full scale.
double render_level(double seconds)
{
    std::vector<float> mix(static_cast<std::size_t>(std::lround(seconds * rate)));
    EXPECT_EQ(PLAT_sound_render(mix.data(), static_cast<int>(mix.size())), 1);
    double sum = 0.0;
    for (float v : mix) sum += static_cast<double>(v) * v;
    return mix.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(mix.size()));
}

struct PlatSound : ::testing::Test {
    void SetUp() override
    {
        PLAT_sound_use_loopback(rate);
        ASSERT_EQ(PLAT_sound_open(4), 1);
    }
    void TearDown() override
    {
        PLAT_sound_close();
        PLAT_sound_use_loopback(0);
    }
    // Half a second of a steady 1000 in 16 bits, so the mix's level is easy to foresee.
    std::vector<short> half_second = std::vector<short>(rate / 2, 1000);
    int half_second_bytes() const { return static_cast<int>(half_second.size() * sizeof(short)); }
};

TEST_F(PlatSound, AOneShotPlaysOnWhenStartedAgainAndFromTheStartAfterItsEnd)
{
    ASSERT_EQ(PLAT_sound_fill(0, half_second.data(), half_second_bytes(), 1, 16, rate), 1);
    PLAT_sound_play(0, 0);
    EXPECT_EQ(PLAT_sound_position(0), 0.0f);  // nothing mixed yet: nothing played
    const double level = render_level(0.1);
    EXPECT_NEAR(level, 1000.0 / 32768.0, 0.1 * 1000.0 / 32768.0) << "the one-shot is heard as recorded";
    ASSERT_TRUE(PLAT_sound_playing(0));
    const float at = PLAT_sound_position(0);
    EXPECT_NEAR(at, 0.1f, 0.01f);
    PLAT_sound_play(0, 0);  // still playing: not rewound
    EXPECT_EQ(PLAT_sound_position(0), at);
    EXPECT_GT(render_level(0.3), 0.5 * level);
    EXPECT_LT(render_level(0.2), level) << "it ended inside these 0.2 s";
    EXPECT_EQ(render_level(0.1), 0.0) << "and is silent after its end";
    ASSERT_FALSE(PLAT_sound_playing(0));
    PLAT_sound_play(0, 0);  // after its end: from the start
    EXPECT_TRUE(PLAT_sound_playing(0));
    EXPECT_LT(PLAT_sound_position(0), at);
    PLAT_sound_stop(0);
    EXPECT_FALSE(PLAT_sound_playing(0));
    EXPECT_EQ(PLAT_sound_position(0), 0.0f);
    EXPECT_EQ(render_level(0.1), 0.0);
}

TEST_F(PlatSound, ALoopOutlivesItsBufferAtTheGainItIsTunedTo)
{
    ASSERT_EQ(PLAT_sound_fill(1, half_second.data(), half_second_bytes(), 1, 16, rate), 1);
    PLAT_sound_play(1, 1);
    const double full = render_level(0.7);
    EXPECT_TRUE(PLAT_sound_playing(1));
    EXPECT_NEAR(PLAT_sound_position(1), 0.2f, 0.01f) << "round once and on";
    PLAT_sound_tune(1, 0.25f, 1.0f);
    render_level(0.05);  // the mixer eases into a new gain
    EXPECT_NEAR(render_level(0.5), 0.25 * full, 0.05 * full);
    EXPECT_TRUE(PLAT_sound_playing(1));
    PLAT_sound_stop(1);
    EXPECT_EQ(render_level(0.1), 0.0);
}

TEST_F(PlatSound, BuffersRefuseWhatTheyCannotHoldAndAMissingSourceDoesNothing)
{
    struct bad {
        int source, bytes, channels, bits, rate;
    };
    const bad rows[] = {{2, 100, 3, 16, 22050}, {2, 100, 1, 24, 22050}, {2, 0, 1, 16, 22050},
                        {2, 1, 1, 16, 22050},   {2, 100, 1, 16, 0},     {4, 100, 1, 16, 22050},
                        {-1, 100, 1, 16, 22050}};
    for (const bad &r : rows)
        EXPECT_EQ(PLAT_sound_fill(r.source, half_second.data(), r.bytes, r.channels, r.bits, r.rate), 0)
            << r.source << " " << r.bytes << " " << r.channels << " " << r.bits << " " << r.rate;
    PLAT_sound_play(7, 1);
    EXPECT_FALSE(PLAT_sound_playing(7));
    ASSERT_EQ(PLAT_sound_fill(0, half_second.data(), half_second_bytes(), 1, 16, rate), 1);
    PLAT_sound_close();
    PLAT_sound_play(0, 0);  // closed: nothing
    EXPECT_FALSE(PLAT_sound_playing(0));
    float out[8];
    EXPECT_EQ(PLAT_sound_render(out, 8), 0) << "no loopback device is open";
    // The default device (OpenAL Soft's null driver here) plays by itself: nothing to render.
    (void)null_device;
    PLAT_sound_use_loopback(0);
    ASSERT_EQ(PLAT_sound_open(1), 1);
    EXPECT_EQ(PLAT_sound_render(out, 8), 0);
}

}  // namespace
