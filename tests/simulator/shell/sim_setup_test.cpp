// The simulator's start-up in a test installation: the order of its steps, the first flight
// on the runway or the ramp, the traffic and network it starts or leaves alone, and the
// first-run notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "LINKS.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "SHELL.H"
#include "kv_install.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace sim_setup_test {

namespace {

// What the start-up had done when it announced a step.
struct step_seen {
    std::string step;
    bool flight_started;  // the user's flight was set up (a start sets every failure time)
    int traffic_slots;    // plane slots 1-9 holding an aircraft
};

step_seen seen(const char *step)
{
    int slots = 0;
    for (int p = 1; p < PLANE_SLOTS; ++p) slots += pln[p].name[0] != 0;
    return {step, flt[0].fail_tm_v[FAIL_VACUUM] == 100.0f, slots};
}

std::function<void(const char *)> at_step;

class SimSetup : public ::testing::Test {
protected:
    void SetUp() override { kvtest::lay_out_install(dir.path(), true, true); }
    void TearDown() override
    {
        setup_step_hook = nullptr;
        at_step = nullptr;
        alert_test_hook = nullptr;
        PLAT_override_exe_folder(nullptr);
        PLAT_use_system_backend();
    }

    // One start of Vantrel in the installation, a few frames long; `options` runs right after
    // the preferences were read, as a preferences file would have set them.
    void start(const std::function<void()> &options = nullptr)
    {
        steps.clear();
        notices.clear();
        udp_calls_before = udp_init_calls;
        UDP_set_port(0);  // a free port: tests run side by side
        at_step = [this, options](const char *step) {
            steps.push_back(seen(step));
            if (options && std::strcmp(step, "Will load textures.") == 0) options();
        };
        setup_step_hook = [](const char *step) { at_step(step); };
        alert_test_hook = [this](int type, const char *const lines[4]) {
            if (type == ALERT_FATAL) throw fatal_alert{type};
            notices.push_back(std::string(lines[0]) + "|" + lines[1]);
        };
        PLAT_use_scripted_backend();
        PLAT_override_exe_folder(dir.str().c_str());
        PLAT_quit_after_frames(3);
        static int instance;
        ASSERT_EQ(WinMain(&instance, nullptr, nullptr, 1), 0);
    }
    int notices_starting(const std::string &line1) const
    {
        int n = 0;
        for (const auto &t : notices) n += t.rfind(line1 + "|", 0) == 0;
        return n;
    }

    kvtest::temp_dir dir;
    std::vector<step_seen> steps;
    std::vector<std::string> notices;
    int udp_calls_before = 0;
};

const char *const welcome = "Welcome to Vantrel.";

TEST_F(SimSetup, StepsRunInOrderAndTheFirstFlightStartsOnTheRunwayOrTheRamp)
{
    const char *const order[] = {"Will init gen.",         "Will handle general prefs.", "Will handle pilot prefs.",
                                 "Will load textures.",    "Will load your plane.",      "Will read nav data.",
                                 "Will read logbook.",     "Will init joy.",             "Will init hardware out.",
                                 "Will init flight 0.",    "Will init flight 0.",        "ready to go"};
    // On the runway the flight starts before the second "Will init flight 0.", on the ramp
    // after it.
    const struct {
        int on_ramp;
        bool before_second;
    } rows[] = {{0, true}, {1, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.on_ramp);
        start([&] { set.startup_on_ramp = r.on_ramp; });
        ASSERT_EQ(steps.size(), std::size(order));
        for (std::size_t k = 0; k < steps.size(); ++k) EXPECT_EQ(steps[k].step, order[k]) << k;
        EXPECT_FALSE(steps[9].flight_started);
        EXPECT_EQ(steps[10].flight_started, r.before_second);
        EXPECT_TRUE(steps[11].flight_started);
        EXPECT_NE(pln[0].name[0], 0);  // the default aircraft is in the user's slot
        EXPECT_EQ(wnd.top_win, WIN_MAIN);  // the flight itself opens
        // The start finds its airport, runway and ramp: nothing but the first-run notice.
        for (const auto &n : notices)
            if (n.rfind(std::string(welcome) + "|", 0) != 0) ADD_FAILURE() << n;
    }
}

TEST_F(SimSetup, TrafficFillsTheSlotsBelowTheAircraftCountAndOneAircraftLoadsNone)
{
    const struct {
        int draw_aircrafts, loads;
    } rows[] = {{1, 0}, {5, 4}, {10, 9}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.draw_aircrafts);
        start([&] { set.draw_aircrafts = r.draw_aircrafts; });
        const auto at_nav = std::find_if(steps.begin(), steps.end(),
                                         [](const step_seen &s) { return s.step == "Will read nav data."; });
        ASSERT_NE(at_nav, steps.end());
        EXPECT_EQ(at_nav->traffic_slots, r.loads);  // loaded right after the user's plane
    }
}

TEST_F(SimSetup, TheNetworkStartsOnlyWithAPeerSlotInUse)
{
    start();
    EXPECT_EQ(udp_init_calls, udp_calls_before);
    start([] {
        net.use_ip[12] = 1;
        C_to_C("127.0.0.1", net.str_ipad_them[12]);
    });
    EXPECT_EQ(udp_init_calls, udp_calls_before + 1);
    EXPECT_EQ(net.got_ip[12], 1);
}

TEST_F(SimSetup, TheFirstRunNoticeShowsOnceOverTwoStarts)
{
    const auto marker = dir.path() / "Resources" / "Preferences" / "Kestovar 7 EULA.prf";
    ASSERT_FALSE(std::filesystem::exists(marker));
    start();
    EXPECT_EQ(notices_starting(welcome), 1);
    EXPECT_TRUE(std::filesystem::exists(marker));
    start();
    EXPECT_EQ(notices_starting(welcome), 0);
    // A marker of the wrong kind counts as none: the notice comes again and the marker is mended.
    kvtest::write_file(marker, "I\n2 version\n");
    start();
    EXPECT_EQ(notices_starting(welcome), 1);
    start();
    EXPECT_EQ(notices_starting(welcome), 0);
}

// Without a sound device the first start says so in a notice; later starts only log it (and
// the Sound window shows it), however the flight ended.
TEST_F(SimSetup, TheNoSoundNoticeShowsOnceThenIsALogLine)
{
    const std::string no_sound = "No sound device: Vantrel runs silent.";
    sound_device_wanted = 0;
    struct restore {
        ~restore() { sound_device_wanted = 1; }
    } keep;
    const auto log = dir.path() / "Vantrel Error.out";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        start();
        EXPECT_EQ(notices_starting(no_sound), run == 0 ? 1 : 0);
        EXPECT_NE(kvtest::read_file(log).find(no_sound + "\n"), std::string::npos);
        EXPECT_EQ(dvc.sound_avail, 0);
    }
    // With a device again, nothing is said.
    sound_device_wanted = 1;
    start();
    EXPECT_EQ(notices_starting(no_sound), 0);
    EXPECT_EQ(kvtest::read_file(log).find(no_sound), std::string::npos);
}

// A first start on a computer without a sound device greets the newcomer first, then says
// there is no sound (the notice of the sound came before the welcome).
TEST_F(SimSetup, AFirstStartWelcomesFirstThenTellsOfTheMissingSound)
{
    sound_device_wanted = 0;
    struct restore {
        ~restore() { sound_device_wanted = 1; }
    } keep;
    start();
    std::vector<std::string> firsts;
    for (const std::string &n : notices) firsts.push_back(n.substr(0, n.find('|')));
    const std::vector<std::string> expected = {"Welcome to Vantrel.", "No sound device: Vantrel runs silent."};
    EXPECT_EQ(firsts, expected);
}

TEST_F(SimSetup, TheQuickFlightOptionOpensItsWindow)
{
    start([] { prg.start_qfl = 1; });
    EXPECT_EQ(wnd.top_win, SIM_WIN_QUICK_FLIGHT);
}

}  // namespace

}  // namespace sim_setup_test
