// Stand-ins of subsystems not built yet: what they keep for the tests.
#include <gtest/gtest.h>

#include "LINKS.H"
#include "PILOT_IO.H"

TEST(Standins, LoadSoundRecordsChannelAndName)
{
    load_sound(22, "stal.wav");
    EXPECT_EQ(sound_asked.load_channel, 22);
    EXPECT_STREQ(sound_asked.load_name, "stal.wav");
    load_sound(3, nullptr);
    EXPECT_EQ(sound_asked.load_channel, 3);
    EXPECT_STREQ(sound_asked.load_name, "");
    plugin_update_plane_hook(0, "a.acf", "x:a.acf");  // tells nobody
}
