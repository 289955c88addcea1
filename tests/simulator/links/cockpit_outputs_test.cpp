// The motion message, the shared block read as a reader reads it (and shrunk, replaced or
// held by another copy under its feet), and the button panels through a stand-in driver
// library the tests build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PLAT.H"
#include "button_panel_script.H"
#include "io_temp_dir.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"

namespace {

struct sent_packet {
    std::string label;
    int index, slot;
    std::vector<float> values;
};
std::vector<sent_packet> packets;

// Stands in for the network through udp_send_hook. It takes four characters of the label without
// looking for an end mark and copies the data into floats, so that a test can look at a message
// after the sender has gone on.
void record_packet(const char *label, int index, const char *data, int len, int slot)
{
    sent_packet p{std::string(label, 4), index, slot, std::vector<float>(static_cast<size_t>(len) / 4)};
    std::memcpy(p.values.data(), data, p.values.size() * 4);
    packets.push_back(p);
}

class CockpitOutputs : public ::testing::Test {
protected:
    // The random number keeps test programs running at the same time off each other's block.
    std::string shm_name = "/kestovar_outputs_test_" + std::to_string(std::random_device{}());
    // Where the system keeps the block, as a reader on this machine finds it.
    std::filesystem::path shm_file() const { return "/dev/shm" + shm_name; }
    // Opens the file anew on each call, as a separate reader would. A block that does not exist
    // gives an empty string.
    std::string block_bytes() const
    {
        std::ifstream in(shm_file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Word k of the block as a reader sees it, or -1 when the block is shorter.
    int word(int k) const
    {
        // Word k needs 4 * (k + 1) bytes: a block of 3 bytes has not even word 0 and gives -1.
        const std::string b = block_bytes();
        int v = -1;
        if (b.size() >= static_cast<size_t>(4 * (k + 1))) std::memcpy(&v, b.data() + 4 * k, 4);
        return v;
    }
    void SetUp() override
    {
        HARDWARE_reset_run();
        HARDWARE_set_shared_name(shm_name.c_str());
        std::memset(&flt[0], 0, sizeof flt[0]);
        std::memset(&net, 0, sizeof net);
        dvc.eq_cirrusII_fun = dvc.eq_cirrusII_app = 0;
        dvc.eq_goflight = 0;
        prg.is_corvelle = 0;
        prg.paused = 0;
        inp.key_pressed = 0;
        clk.cntr = 10;
        packets.clear();
        udp_send_hook = record_packet;
        // Slot 11 is where the motion messages go. Both flags are set so that there is a receiver.
        net.use_ip[11] = net.got_ip[11] = 1;
    }
    void TearDown() override
    {
        HARDWARE_reset_run();
        // With an error code, remove() does not throw when the test has already taken the block
        // away.
        std::error_code ec;
        std::filesystem::remove(shm_file(), ec);
        udp_send_hook = nullptr;
        std::memset(&net, 0, sizeof net);
        prg.is_corvelle = prg.paused = 0;
        dvc.eq_goflight = 0;
    }
};

TEST_F(CockpitOutputs, StandingStillGivesNoSideOrAxialAcceleration)
{
    flt_struct &f = flt[0];
    f.m_total = 1000.0f;
    f.V_msc = 0.0f;
    // Over 1000 kg these forces give 0.5 to the side, -0.8 along the axis and 9.81 m/s2 normal. At
    // a standstill the first two are sent as zero although the forces are there.
    f.fside_gear = 500.0f;
    f.faxil_gear = -800.0f;
    f.fnrml_gear = 9810.0f;
    f.the = 3.0f;
    inp.key_pressed = 65;
    HARDWARE_send_motion();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].label, "MOTI");
    EXPECT_EQ(packets[0].slot, 11);
    ASSERT_EQ(packets[0].values.size(), 7u);
    EXPECT_EQ(packets[0].values[0], 3.0f);
    EXPECT_EQ(packets[0].values[3], 0.0f);
    EXPECT_FLOAT_EQ(packets[0].values[4], 9.81f);
    EXPECT_EQ(packets[0].values[5], 0.0f);
    EXPECT_EQ(packets[0].values[6], 65.0f);
    // Rolling at 10 m/s the figures are whole.
    f.V_msc = 10.0f;
    HARDWARE_send_motion();
    EXPECT_FLOAT_EQ(packets[1].values[3], 0.5f);
    EXPECT_FLOAT_EQ(packets[1].values[5], -0.8f);
}

TEST_F(CockpitOutputs, TheCustomerBuildPausedZeroesPitchRollAndNormalAcceleration)
{
    prg.is_corvelle = 1;
    prg.paused = 1;
    // The fixture does not set the unit conversions, so the test brings its own.
    con.mtrstoft = 3.28084f;
    con.msctokts = 1.94384f;
    flt_struct &f = flt[0];
    f.m_total = 1000.0f;
    f.V_msc = 20.0f;
    // Above the limit of 30 on purpose, while the -12 of Pdot lies within it: running, the message
    // carries 30 and -12; paused, both turn to zero and only the yaw figure stays.
    f.Qdot = 50.0f;
    f.Rdot = 50.0f;
    f.Pdot = -12.0f;
    f.fnrml_aero = 9810.0f;
    f.faxil_prop = -2000.0f;
    HARDWARE_send_motion();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].label, "CRVL");
    EXPECT_EQ(packets[0].index, 48);
    ASSERT_EQ(packets[0].values.size(), 14u);
    EXPECT_EQ(packets[0].values[3], 0.0f);   // offset 12
    EXPECT_EQ(packets[0].values[5], 0.0f);   // offset 20
    EXPECT_EQ(packets[0].values[7], 0.0f);   // offset 28
    EXPECT_EQ(packets[0].values[4], 30.0f);  // yaw acceleration limited, not paused out
    EXPECT_NE(packets[0].values[8], 0.0f);
    prg.paused = 0;
    HARDWARE_send_motion();
    EXPECT_EQ(packets[1].values[3], 30.0f);
    EXPECT_EQ(packets[1].values[5], -12.0f);
}

TEST_F(CockpitOutputs, TheSharedBlockFollowsTheAircraftEveryFrameWithoutConsoleOrNetwork)
{
    // Takes away the receiver that SetUp gave, to show that the block does not depend on it.
    std::memset(&net, 0, sizeof net);
    HARDWARE_init();
    ASSERT_TRUE(HARDWARE_shared_ours());
    for (int frame = 0; frame < 3; ++frame) {
        // The values change with each frame, so a block written once and then left would fail.
        flt[0].the = 1.5f * static_cast<float>(frame);
        flt[0].V_ind_kts = 80.0f + static_cast<float>(frame);
        flt[0].onground_any = frame % 2;
        pln[0].gear_deploy[67] = 1.0f;
        pln[0].wpn[3].is_fired = frame;
        wnd.top_win = frame;
        UTIL_cirrus_build();
        const std::string b = block_bytes();
        ASSERT_EQ(b.size(), static_cast<size_t>(HARDWARE_SHARED_BYTES));
        // The block mixes floats and whole numbers, four bytes each. The floats are read through
        // w, the whole numbers through word(). The size is asserted first because this copy takes
        // 66 words.
        float w[66];
        std::memcpy(w, b.data(), sizeof w);
        EXPECT_EQ(word(0), frame);
        EXPECT_EQ(w[1], 1.5f * static_cast<float>(frame));
        EXPECT_EQ(w[3], 80.0f + static_cast<float>(frame));
        EXPECT_EQ(word(31), 1);
        EXPECT_EQ(word(37), frame % 2);
        EXPECT_EQ(word(44), frame);
    }
    HARDWARE_close(1);
    EXPECT_FALSE(HARDWARE_shared_ours());
    EXPECT_FALSE(std::filesystem::exists(shm_file())) << "the block this copy made goes with it";
    // TearDown does not put the window back, so the test does.
    wnd.top_win = WIN_MAIN;
}

// The alert log's lines naming the shared block, the log put back afterwards.
class SharedBlockLog {
public:
    // was_ takes the old stream before the body puts the temporary one into xer.
    explicit SharedBlockLog(const std::string &name) : name_(name), was_(xer) { xer = log_ = std::tmpfile(); }
    ~SharedBlockLog()
    {
        // xer goes back before the temporary file is closed, so nothing can write to a closed
        // stream.
        xer = was_;
        std::fclose(log_);
    }
    int lines()
    {
        // Lines may still sit in the buffer, so they are flushed before reading. Reading runs to
        // the end of the file, so later lines are added after the ones counted.
        std::fflush(log_);
        std::rewind(log_);
        int n = 0;
        char line[600];
        while (std::fgets(line, sizeof line, log_))
            if (std::strstr(line, name_.c_str())) ++n;
        return n;
    }

private:
    std::string name_;
    std::FILE *was_, *log_;
};

// Another program shrinking the block in flight: the next frames write it whole again, with
// one line in the log, and the flight goes on (a mapping of the block would fault).
TEST_F(CockpitOutputs, AShrunkBlockIsWrittenWholeAgainWithOneLine)
{
    SharedBlockLog log(shm_name);
    HARDWARE_init();
    UTIL_cirrus_build();
    // An empty block, one cut in the middle and one shorter than a single word. The count below
    // covers all three: one line for the run, not one for each time.
    for (const std::uintmax_t size : {0, 100, 3}) {
        SCOPED_TRACE(size);
        std::filesystem::resize_file(shm_file(), size);
        for (int frame = 0; frame < 3; ++frame) {
            // One is added so that word 0 is not zero in any frame: a block that was merely
            // stretched back with zeros would not pass.
            wnd.top_win = frame + 1;
            UTIL_cirrus_build();
            EXPECT_EQ(std::filesystem::file_size(shm_file()), static_cast<std::uintmax_t>(HARDWARE_SHARED_BYTES));
            EXPECT_EQ(word(0), frame + 1);
        }
    }
    EXPECT_EQ(log.lines(), 1);
    wnd.top_win = WIN_MAIN;
}

// Another program putting its own block under the name, or removing it: that block is its
// own, neither written nor removed by this copy, which says so once.
TEST_F(CockpitOutputs, AReplacedOrRemovedBlockIsLeftToTheOtherProgram)
{
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        SharedBlockLog log(shm_name);
        // Each pass is a new run with its own log, so one line is expected from each.
        HARDWARE_reset_run();
        HARDWARE_init();
        UTIL_cirrus_build();
        // Removing the name leaves the old file alive for whoever has it open. Writes through an
        // open handle would still succeed, so this copy has to notice that the name no longer
        // leads to its block.
        std::filesystem::remove(shm_file());
        if (replaced) kvtest::write_file(shm_file(), "theirs");
        for (int frame = 0; frame < 3; ++frame) UTIL_cirrus_build();
        EXPECT_FALSE(HARDWARE_shared_ours());
        HARDWARE_close(1);
        // Covers both cases: a removed block is not made again, and a replaced one is still there
        // after the close.
        EXPECT_EQ(std::filesystem::exists(shm_file()), replaced);
        if (replaced) {
            EXPECT_EQ(block_bytes(), "theirs");
        }
        EXPECT_EQ(log.lines(), 1);
        std::error_code ec;
        std::filesystem::remove(shm_file(), ec);
    }
}

// Readers on the machine can read the block whatever the umask: one this copy makes, and one a
// copy that was killed left behind (mode 0600 and short), which this copy takes over. Either is
// this copy's to remove at its end.
TEST_F(CockpitOutputs, TheBlockIsReadableByEveryoneAndALeftoverIsTakenOver)
{
    namespace fs = std::filesystem;
    for (const bool leftover : {false, true}) {
        SCOPED_TRACE(leftover ? "left by a copy that ended" : "made here");
        HARDWARE_reset_run();
        if (leftover) {
            // Three bytes and no other program holding it: this is what tells a leftover from the
            // block of a running copy in the next test.
            kvtest::write_file(shm_file(), "old");
            fs::permissions(shm_file(), fs::perms::owner_read | fs::perms::owner_write);
        }
        HARDWARE_init();
        wnd.top_win = SIM_WIN_MOVIE;
        UTIL_cirrus_build();
        EXPECT_TRUE(HARDWARE_shared_ours());
        EXPECT_EQ(fs::status(shm_file()).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                           fs::perms::group_read | fs::perms::others_read);
        // SIM_WIN_MOVIE is 7, so the leftover's bytes have been replaced by this frame's.
        EXPECT_EQ(word(0), 7);
        EXPECT_EQ(fs::file_size(shm_file()), static_cast<std::uintmax_t>(HARDWARE_SHARED_BYTES));
        HARDWARE_close(1);
        EXPECT_FALSE(fs::exists(shm_file()));
        std::error_code ec;
        fs::remove(shm_file(), ec);
    }
    wnd.top_win = WIN_MAIN;
}

// The name is shared by every copy on the machine: a block another running copy writes is
// left to it (not written, not removed at this copy's end), with one line in the log.
TEST_F(CockpitOutputs, ABlockAnotherRunningCopyWritesIsLeftToIt)
{
    SharedBlockLog log(shm_name);
    char why[200];
    int held = 0;
    // The test plays the other copy, opening the block through the same platform call before
    // HARDWARE_init gets to it.
    const int other = PLAT_shm_open(shm_name.c_str(), HARDWARE_SHARED_BYTES, &held, why, sizeof why);
    ASSERT_GE(other, 0) << why;
    // As long as the whole block, so that a single word written by this copy would show.
    const std::string theirs(HARDWARE_SHARED_BYTES, 'x');
    ASSERT_EQ(PLAT_shm_write(other, theirs.data(), HARDWARE_SHARED_BYTES), PLAT_SHM_WRITTEN);
    HARDWARE_init();
    wnd.top_win = SIM_WIN_NET_DATA;
    UTIL_cirrus_build();
    EXPECT_FALSE(HARDWARE_shared_ours());
    EXPECT_EQ(block_bytes(), theirs);
    HARDWARE_close(1);
    EXPECT_TRUE(std::filesystem::exists(shm_file()));
    EXPECT_EQ(log.lines(), 1);
    // The one that made the block takes it away when it closes, so it goes now and not at
    // HARDWARE_close above.
    PLAT_shm_close(other);
    EXPECT_FALSE(std::filesystem::exists(shm_file()));
    wnd.top_win = WIN_MAIN;
}

TEST_F(CockpitOutputs, ASharedBlockThatCannotBeMadeIsToldOnceAndNotTriedAgain)
{
    std::FILE *log = std::tmpfile();
    std::FILE *was = xer;
    xer = log;
    // The second slash asks for a folder that does not exist, so the block cannot be made.
    HARDWARE_set_shared_name("/kestovar/no-such-folder");
    for (int second = 0; second < 3; ++second) {
        // Init runs again on each pass, as if tried once a second, yet the failure may be logged
        // on the first pass only.
        HARDWARE_init();
        UTIL_cirrus_build();
    }
    EXPECT_FALSE(HARDWARE_shared_ours());
    std::fflush(log);
    std::rewind(log);
    int lines = 0;
    char line[600];
    while (std::fgets(line, sizeof line, log))
        if (std::strstr(line, "/kestovar/no-such-folder")) ++lines;
    EXPECT_EQ(lines, 1);
    xer = was;
    std::fclose(log);
}

// ---- Button panels -----------------------------------------------------------------------------

class ButtonPanels : public CockpitOutputs {
protected:
    // The test's own handle on the driver library. A library loaded twice in one process is one
    // instance, so script is the same memory the simulator's calls work on.
    void *self = nullptr;
    panel_driver_script *script = nullptr;
    const char *library_was = hardware_panel_library;
    char app_was[500] = {};

    void SetUp() override
    {
        CockpitOutputs::SetUp();
        C_to_C(app_path, app_was);
        app_path[0] = 0;
        use_library(KESTOVAR_PANEL_DRIVER);
        std::memset(&nav, 0, sizeof nav);
        std::memset(dvc.n_button_pressed, 0, sizeof dvc.n_button_pressed);
        // Has to follow the base SetUp, which turns the panels off.
        dvc.eq_goflight = 1;
    }
    void TearDown() override
    {
        // The base goes first: it ends the run while the driver library is still loaded, and the
        // test's handle is freed last.
        CockpitOutputs::TearDown();
        hardware_panel_library = library_was;
        C_to_C(app_was, app_path);
        if (self) PLAT_module_free(self);
    }
    void use_library(const char *path)
    {
        hardware_panel_library = path;
        if (self) PLAT_module_free(self);
        self = PLAT_module_load(path);
        ASSERT_NE(self, nullptr);
        script = static_cast<panel_driver_script *>(PLAT_module_symbol(self, "panel_script"));
        ASSERT_NE(script, nullptr);
        // The library may still be loaded from the test before, with its settings and calls.
        std::memset(script, 0, sizeof *script);
    }
    std::string calls()
    {
        std::string s = script->calls;
        // Emptied on each reading, so every expectation sees just the calls made since the one
        // before.
        script->calls[0] = 0;
        return s;
    }
};

TEST_F(ButtonPanels, RadioHeadsShowTheirFrequencyOnceAndTheDialsTune)
{
    script->radios = 4;
    // Frequencies are whole numbers in hundredths: 11650 shows as 116.50. Head 0 shows the first
    // Nfreq, head 2 the first Cfreq.
    nav.Nfreq[0] = 11650;
    nav.Cfreq[0] = 12150;
    HARDWARE_init();
    const std::string start = calls();
    EXPECT_NE(start.find("Alpha 3 [VNTL]"), std::string::npos) << start;
    EXPECT_NE(start.find("Numeric 3 [000.00]"), std::string::npos);
    UTIL_cirrus_build();
    const std::string first = calls();
    EXPECT_NE(first.find("Alpha 2 [COM1]\nNumeric 2 [121.50]"), std::string::npos) << first;
    EXPECT_NE(first.find("Numeric 0 [116.50]"), std::string::npos);
    UTIL_cirrus_build();
    EXPECT_EQ(calls(), "") << "texts go once";

    // Three outer clicks from 116 wrap to 109; two inner clicks in one cycle move one channel.
    script->outer[0] = 3;
    UTIL_cirrus_build();
    // The whole part runs from 116 to 117, 108 and 109, and the .50 is kept. The turn counts in
    // one cycle and is not applied again in the next.
    EXPECT_EQ(nav.Nfreq[0], 10950);
    EXPECT_EQ(calls(), "Numeric 0 [109.50]\n");
    script->inner[0] = 2;
    UTIL_cirrus_build();
    EXPECT_EQ(nav.Nfreq[0], 10952);
    calls();
    UTIL_cirrus_build();
    EXPECT_EQ(nav.Nfreq[0], 10952) << "no turn, no change";

    // A frequency from elsewhere too long for the six places.
    nav.Cfreq[1] = 1234567;
    // 1234567 would read 12345.67, which takes eight places, so dashes are shown instead of a cut
    // number.
    UTIL_cirrus_build();
    EXPECT_NE(calls().find("Numeric 3 [---.--]"), std::string::npos);

    HARDWARE_close(1);
    const std::string shut = calls();
    EXPECT_NE(shut.find("Alpha 0 [    ]\nNumeric 0 [      ]"), std::string::npos) << shut;
    EXPECT_NE(shut.find("Terminate"), std::string::npos);
}

TEST_F(ButtonPanels, SwitchBitsPressTheTopButtonSlotsAndLightTheirLamps)
{
    script->buttons = 1;
    script->toggles = 1;
    script->levers = 1;
    HARDWARE_init();
    const std::string start = calls();
    EXPECT_NE(start.find("ButtonLights 0 FF"), std::string::npos);
    EXPECT_NE(start.find("LeverLights 0 A8"), std::string::npos);
    // Bits 7 and 0 of the buttons fall on slots 95 and 88, the two ends of their eight. Bit 7 of
    // the toggles falls on 87, the top of the eight below, and their bit 0 on 80 stays up.
    script->button_bits = 0x81;
    script->toggle_bits = 0x80;
    UTIL_cirrus_build();
    EXPECT_EQ(dvc.n_button_pressed[95], 1);
    EXPECT_EQ(dvc.n_button_pressed[88], 1);
    EXPECT_EQ(dvc.n_button_pressed[87], 1);
    EXPECT_EQ(dvc.n_button_pressed[80], 0);
    EXPECT_NE(calls().find("ButtonLights 0 81"), std::string::npos);
    HARDWARE_close(1);
    EXPECT_NE(calls().find("ToggleLights 0 00"), std::string::npos);
}

TEST_F(ButtonPanels, NoLibraryNoEntryOrNoModulesSendNothing)
{
    struct setup {
        const char *what;
        const char *library;
        int radios;
    };
    const setup cases[] = {
        {"no modules", KESTOVAR_PANEL_DRIVER, 0},
        {"an entry missing", KESTOVAR_PANEL_DRIVER_PARTIAL, 4},
    };
    for (const setup &c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the run before use_library frees the handle on the library of the pass before.
        HARDWARE_reset_run();
        use_library(c.library);
        script->radios = c.radios;
        // Two clicks are waiting: if the heads were read, the 110.00 set below would move.
        script->outer[0] = 2;
        nav.Nfreq[0] = 11000;
        HARDWARE_init();
        UTIL_cirrus_build();
        EXPECT_EQ(nav.Nfreq[0], 11000);
        const std::string s = calls();
        EXPECT_EQ(s.find("Alpha"), std::string::npos) << s;
        EXPECT_EQ(s.find("Numeric"), std::string::npos) << s;
    }
    HARDWARE_reset_run();
    // The last case: a path with no library behind it must leave the frequency alone as well.
    hardware_panel_library = "/nonexistent/driver.so";
    nav.Nfreq[0] = 11000;
    HARDWARE_init();
    UTIL_cirrus_build();
    EXPECT_EQ(nav.Nfreq[0], 11000);
}

}  // namespace
