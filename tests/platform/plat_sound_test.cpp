// The sound layer over OpenAL Soft's null device: sources play, loop, stop and rewind as
// the sound channels rely on, and buffers refuse what they cannot hold.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "PLAT.H"

namespace {

const int null_device = setenv("ALSOFT_DRIVERS", "null", 0);

void wait_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(PlatSound, AOneShotPlaysOnWhenStartedAgainAndFromTheStartAfterItsEnd)
{
    (void)null_device;
    ASSERT_EQ(PLAT_sound_open(4), 1);
    std::vector<short> half_second(11025, 1000);
    ASSERT_EQ(PLAT_sound_fill(0, half_second.data(), static_cast<int>(half_second.size() * 2), 1, 16, 22050), 1);
    PLAT_sound_play(0, 0);
    // The device's mixer runs on its own thread, which a loaded machine may hold back.
    float at = 0.0f;
    for (int k = 0; k < 300 && at <= 0.05f; ++k) wait_ms(10), at = PLAT_sound_position(0);
    ASSERT_TRUE(PLAT_sound_playing(0));
    EXPECT_GT(at, 0.05f);
    PLAT_sound_play(0, 0);  // still playing: not rewound
    EXPECT_GE(PLAT_sound_position(0), at);
    for (int k = 0; k < 100 && PLAT_sound_playing(0); ++k) wait_ms(20);
    ASSERT_FALSE(PLAT_sound_playing(0));
    PLAT_sound_play(0, 0);  // after its end: from the start
    EXPECT_TRUE(PLAT_sound_playing(0));
    EXPECT_LT(PLAT_sound_position(0), at);
    PLAT_sound_stop(0);
    EXPECT_FALSE(PLAT_sound_playing(0));
    EXPECT_EQ(PLAT_sound_position(0), 0.0f);

    // A loop outlives its buffer.
    ASSERT_EQ(PLAT_sound_fill(1, half_second.data(), static_cast<int>(half_second.size() * 2), 1, 16, 22050), 1);
    PLAT_sound_play(1, 1);
    wait_ms(700);
    EXPECT_TRUE(PLAT_sound_playing(1));
    PLAT_sound_stop(1);

    // What a buffer cannot hold is refused, and a source that is not there does nothing.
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
    PLAT_sound_close();
    PLAT_sound_play(0, 0);  // closed: nothing
    EXPECT_FALSE(PLAT_sound_playing(0));
}

}  // namespace
