// The radio chatter the build speaks: a dozen or more short calls, each a sound file the
// simulator's chatter channels can load, and the same bytes every time the maker runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "maker_output.H"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> make_chatter(const fs::path &folder) { return kvtest::run_maker(KESTOVAR_MAKE_CHATTER, folder); }

using kvtest::le;

TEST(Chatter, ShortSpokenCallsAsPlainSoundFilesTheSameOnEveryRun)
{
    const fs::path tmp = fs::temp_directory_path() / ("kestovar-chatter-" + std::to_string(std::random_device{}()));
    const auto first = make_chatter(tmp / "a");
    const auto second = make_chatter(tmp / "b");
    fs::remove_all(tmp);
    EXPECT_GE(first.size(), 12u);
    EXPECT_LE(first.size(), 20u);
    EXPECT_EQ(first, second);
    for (const auto &[name, b] : first) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fs::path(name).extension(), ".wav");
        ASSERT_GT(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le(b, 20, 2), 1u);   // plain PCM
        EXPECT_EQ(le(b, 22, 2), 1u);   // one channel
        EXPECT_EQ(le(b, 34, 2), 16u);  // 16-bit samples
        const uint32_t rate = le(b, 24, 4), data = le(b, 40, 4);
        EXPECT_EQ(b.substr(36, 4), "data");
        EXPECT_EQ(data + 44, b.size());
        EXPECT_EQ(le(b, 4, 4) + 8, b.size());
        // A short call: more than a second, less than ten.
        const double seconds = data / 2.0 / rate;
        EXPECT_GT(seconds, 1.0);
        EXPECT_LT(seconds, 10.0);
        // Speech, not silence: some samples reach a third of full scale.
        int loud = 0;
        for (std::size_t i = 44; i + 1 < b.size(); i += 2)
            loud += std::abs(static_cast<int16_t>(le(b, i, 2))) > 10000;
        EXPECT_GT(loud, 1000);
    }
}

}  // namespace
