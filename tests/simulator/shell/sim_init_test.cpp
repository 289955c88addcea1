// The simulator's one-time set-up where it meets the installation: the key file, the radio
// chatter folder and the sound device. Each problem is one notice and the simulator goes on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "PILOT_IO.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "HL_SCRATCH.H"
#include "HL_TYPES_SET.H"
#include "IO_UTILS.H"

namespace {

class SimInit : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&set, 0, sizeof set);
        C_plus_C(tmp.str("keys").c_str(), "/", key_path);
        C_plus_C(tmp.str("chatter").c_str(), "/", rad_path);
        C_plus_C(tmp.str("").c_str(), "/", app_path);
        // The sky colours the start-up samples, as the build makes them, into a scratch image.
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/").c_str(), bmp_path);
        static std::vector<unsigned char> scratch(SCRATCH_BYTES);
        if (!scratch_array) scratch_array = scratch.data();
        std::filesystem::create_directories(tmp.dir() / "keys");
        std::filesystem::create_directories(tmp.dir() / "chatter");
        sound_device_wanted = 1;
        sound_asked.load_channel = -1;
        sound_asked.load_name[0] = 0;
    }
    void TearDown() override { sound_device_wanted = 1; }

    // The keys as the last run left them: every command on '#'.
    void run()
    {
        std::memset(set.key_map, '#', sizeof set.key_map);
        alerts.seen.clear();
        sim_init();
    }
    std::string key_map() const { return std::string(set.key_map, sizeof set.key_map); }
    bool noticed(const std::string &words) const
    {
        for (const auto &a : alerts.seen)
            if (a.type == ALERT_NOTICE && (a.lines[0] + a.lines[1] + a.lines[2]).find(words) != std::string::npos)
                return true;
        return false;
    }
    std::string chatter_file(const std::string &name) { tmp.write("chatter/" + name, "RIFF"); return name; }

    io_temp_dir tmp;
    alert_recorder alerts;
};

std::string key_lines(int n)
{
    std::string t;
    for (int k = 0; k < n; ++k) t += std::string(1, static_cast<char>('0' + k % 64)) + " command\n";
    return t;
}

TEST_F(SimInit, TheKeyFileSetsTheKeysItHoldsAndAnyOtherIsOneNoticeNamingIt)
{
    chatter_file("call.wav");
    std::string all;
    for (int k = 0; k < 96; ++k) all += static_cast<char>('0' + k % 64);
    const struct {
        const char *what;
        bool present;
        std::string text;
        bool notice;
        std::string keys;
    } rows[] = {
        {"missing", false, "", false, std::string(96, '#')},
        {"complete", true, "I\n2\n" + key_lines(96), false, all},
        {"complete, CR LF", true, "A\r\n2 version\r\n" + key_lines(96), false, all},
        {"another version", true, "I\n1\n" + key_lines(96), true, std::string(96, '#')},
        {"not a key file", true, "hello\n", true, std::string(96, '#')},
        {"ten lines", true, "I\n2\n" + key_lines(10), true, all.substr(0, 10) + std::string(86, '#')},
        {"empty", true, "", true, std::string(96, '#')},
    };
    const auto path = tmp.dir() / "keys" / "Vantrel.txt";
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        std::filesystem::remove(path);
        if (r.present) tmp.write("keys/Vantrel.txt", r.text);
        run();
        EXPECT_EQ(key_map(), r.keys);
        EXPECT_EQ(noticed("key file"), r.notice);
        if (r.notice) {
            EXPECT_NE(alerts.seen[0].lines[1].find("Vantrel.txt"), std::string::npos);
        }
    }
}

// The bytes alone, held in a buffer of exactly their size with no terminator after them, as a
// mapped file gives them: the last line ends at the buffer's end.
TEST_F(SimInit, TheKeyBytesEndingWithoutANewlineReadToTheirLastByte)
{
    std::string all;
    for (int k = 0; k < 96; ++k) all += static_cast<char>('0' + k % 64);
    std::string full = "I\n2\n" + key_lines(96);
    full.pop_back();
    const struct {
        const char *what;
        std::string text;
        bool notice;
        std::string keys;
    } rows[] = {
        {"no newline after the last key", full, false, all},
        {"the version line is the last byte", "I\n2", true, std::string(96, '#')},
        {"a lone letter", "A", true, std::string(96, '#')},
        {"nothing", "", true, std::string(96, '#')},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        std::memset(set.key_map, '#', sizeof set.key_map);
        alerts.seen.clear();
        std::vector<unsigned char> bytes(r.text.begin(), r.text.end());
        key_file_parse(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()), "/keys/Vantrel.txt");
        EXPECT_EQ(key_map(), r.keys);
        EXPECT_EQ(noticed("key file"), r.notice);
    }
}

TEST_F(SimInit, ChatterDrawsOnlySoundFilesAndAFolderWithoutThemIsOneNotice)
{
    // Only a sub-folder and a file of another kind: no channel gets anything.
    std::filesystem::create_directories(tmp.dir() / "chatter" / "more calls.wav");
    tmp.write("chatter/readme.txt", "words");
    run();
    EXPECT_TRUE(noticed("radio chatter"));
    EXPECT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(sound_asked.load_channel, -1);
    // One sound file among them: every channel 59-108 takes it, the last one too.
    chatter_file("tower.wav");
    run();
    EXPECT_FALSE(noticed("radio chatter"));
    EXPECT_EQ(sound_asked.load_channel, SND_CHATTER_LAST);
    EXPECT_EQ(std::filesystem::path(sound_asked.load_name).filename(), "tower.wav");
}

TEST_F(SimInit, WithoutASoundDeviceTheSimulatorRunsSilent)
{
    chatter_file("tower.wav");
    sound_device_wanted = 0;
    run();
    EXPECT_EQ(dvc.sound_avail, 0);
    EXPECT_EQ(dvc.voice_avail, 0) << "the voice would speak through the missing device";
    EXPECT_TRUE(alerts.seen.empty()) << "told once the preferences say whether it was before";
    EXPECT_EQ(sound_asked.load_channel, -1);  // nothing loaded into a device that is not there
    // The rest of the set-up still ran: the defaults are in.
    EXPECT_EQ(set.draw_aircrafts, 5);
    EXPECT_FLOAT_EQ(msc.zulu_time, 9000.0f);
}

}  // namespace
