// The serial flight console through a pseudo-terminal (the test holds the master side): the
// records sent, the bytes decoded, and the port's failures, none of which ends the flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "HL_CLOCK.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PLAT.H"
#include "SHELL.H"
#include "wait_until.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace links_console_test {

namespace {

using bytes = std::vector<int>;

// Filled by the handlekey stub that SetUp installs, so it holds mapped key values, not command
// slots. It outlives a test, which is why SetUp empties it.
std::vector<int> keys_pressed;
// How often the key of keyboard command `slot` was pressed.
int presses(int slot)
{
    // Goes through set.key_map because the stub sees only the mapped key. SetUp maps slot k to
    // character k + 32, so slots 0 to 95 have distinct keys and a count never mixes two commands.
    return static_cast<int>(std::count(keys_pressed.begin(), keys_pressed.end(), set.key_map[slot]));
}

// Upper-case byte pairs with one space between them, so n bytes give 3n - 1 characters. The tests
// cut by that length: 2 bytes are 5 characters, the 10-byte burst is 29.
std::string hex(const bytes &b)
{
    std::string s;
    for (int v : b) {
        // Exactly enough for a space, two digits and the terminator. The 0xFF mask below keeps a
        // value from printing more than two digits.
        char t[4];
        std::snprintf(t, sizeof t, "%s%02X", s.empty() ? "" : " ", v & 0xFF);
        s += t;
    }
    return s;
}

// Test fixture around global cockpit state. SetUp puts the globals into a known state but leaves
// the port closed; each test opens it with HARDWARE_init or open_and_settle. Keystrokes go to
// keys_pressed and messages to the temporary log.
class Console : public ::testing::Test {
protected:
    // The terminal side the test reads and writes. A test that closes it must set it back to -1,
    // because TearDown closes whatever it finds here.
    int master = -1;
    char slave[128] = {};
    std::FILE *err = nullptr;
    std::FILE *err_was = nullptr;
    links_services services_was;

    void SetUp() override
    {
        PLAT_use_scripted_backend();
        PLAT_script_set_time(100.0);
        HARDWARE_reset_run();
        err_was = xer;
        // The same stream is kept twice: the simulator writes through xer, while error_log reads
        // it back and TearDown closes it through err.
        xer = err = std::tmpfile();
        services_was = lnk_services;
        lnk_services = links_services{};
        // Keyboard commands end here instead of in a real handler. Every other service is left
        // value-initialised by the line above.
        lnk_services.handlekey = [](int, int key) { keys_pressed.push_back(key); };
        keys_pressed.clear();
        kvtest::clear_shared_records();
        for (int k = 0; k < 96; ++k) set.key_map[k] = static_cast<char>(k + 32);
        std::memset(dvc.n_button_pressed, 0, sizeof dvc.n_button_pressed);
        pln[0].num_engines = 4;
        pln[0].throt_max_FWD = 1.0f;
        pln[0].throt_max_REV = 0.5f;
        pln[0].RSC_mingreen_PROP = 100.0f;
        pln[0].RSC_redline_PROP = 200.0f;
        pln[0].has_SC_fd = pln[0].has_DC_fd = 0;
        pln[0].gear_retract = 1;
        // Indices 67 to 72 are the legs: 0 is up, 1 is down, and anything between is a leg on its
        // way.
        for (int g = 67; g < 73; ++g) pln[0].gear_deploy[g] = 0.0f;
        set.avionics_on = 1;
        set.autopilot_mode = set.altitude_mode = set.heading_mode = set.ap_mode_4 = set.ap_mode_5 = 0;
        set.backcourse_on = set.transponder_light = set.gear_handle_status = 0;
        dvc.eq_cirrusII_fun = 1;
        dvc.eq_cirrusII_app = 0;
        dvc.eq_pfc_pedals = dvc.eq_pfc_cirrus = dvc.eq_pfc_center_con = dvc.eq_pfc_brake_tog = 0;
        dvc.eq_goflight = 0;
        prg.is_corvelle = 0;
        clk.elapsed_time = 50.0f;
        clk.puff10 = clk.puff20 = 0;
        dvc.verbal_string[0] = 0;
        // A calibrated range of 0 to 255 on every channel lets a raw lever byte cover the full
        // travel, so raw 0 means exactly one end stop.
        for (int c = 0; c < 9; ++c) {
            msc.PFC_dat_min[c] = 0.0f;
            msc.PFC_dat_max[c] = 255.0f;
        }
        // The random suffix keeps two test programs running at once from meeting under one name.
        HARDWARE_set_shared_name(("/kestovar_console_test_" + std::to_string(std::random_device{}())).c_str());
        master = PLAT_pty_open(slave, sizeof slave);
        ASSERT_GE(master, 0);
        // HARDWARE_init opens whatever path stands here, so this must be set before a test opens
        // the port.
        C_to_C(slave, dvc.serial_path);
    }
    void TearDown() override
    {
        HARDWARE_reset_run();
        PLAT_serial_close(master);
        lnk_services = services_was;
        // The simulator's log pointer goes back before the temporary file is closed, so xer never
        // points at a closed stream.
        xer = err_was;
        std::fclose(err);
        dvc.eq_cirrusII_fun = 0;
        dvc.serial_path[0] = 0;
        PLAT_use_system_backend();
    }

    // One frame of the hardware cycle, with or without the 20-a-second output flag.
    void frame(bool output = true)
    {
        // The flag is raised for this one call only. Waiting input is decoded either way, so tests
        // use frame(false) to feed bytes without provoking output.
        clk.puff20 = output;
        UTIL_cirrus_build();
        clk.puff20 = 0;
    }
    bytes sent()
    {
        // Drains everything on the wire, so the next call returns only what was sent after this
        // one. A failed read ends the loop just as an empty line does, so an empty result alone
        // doesn't show that the port is open.
        bytes out;
        unsigned char buf[512];
        char why[200];
        for (;;) {
            const int n = PLAT_serial_read(master, buf, sizeof buf, why, sizeof why);
            if (n <= 0) break;
            out.insert(out.end(), buf, buf + n);
        }
        return out;
    }
    void type(const bytes &b)
    {
        std::vector<unsigned char> raw(b.begin(), b.end());
        char why[200];
        // Bytes from an earlier call may still be waiting, so the target is the old count plus the
        // new bytes: with 2 waiting and 2 typed, it waits for 4.
        const int before = HARDWARE_bytes_waiting();
        // A fatal assertion leaves only this helper; the calling test records the failure and runs
        // on.
        ASSERT_EQ(PLAT_serial_write(master, raw.data(), static_cast<int>(raw.size()), why, sizeof why),
                  static_cast<int>(raw.size()));
        arrive(before + static_cast<int>(raw.size()));
    }
    // The terminal hands bytes from its master side to the port a moment after they are
    // written: wait until n wait at the port.
    static void arrive(int n)
    {
        ASSERT_TRUE(kvtest::wait_until([n] { return HARDWARE_bytes_waiting() >= n; }));
    }
    // Opens the port and takes the start-up output (reset burst and every record) off the wire.
    void open_and_settle()
    {
        HARDWARE_init();
        ASSERT_TRUE(HARDWARE_port_open()) << HARDWARE_port_failure();
        // The start-up records go out in this frame and are thrown away below, so a later sent()
        // shows only what changed since.
        frame();
        sent();
    }
    std::string error_log()
    {
        // The stream was last written to, and C requires a flush or a repositioning before it is
        // read. Reading to the end leaves the position there, so later messages are appended and
        // every call returns the whole log since SetUp. Counts taken from it are therefore totals
        // for the test.
        std::fflush(err);
        std::rewind(err);
        std::string s;
        char line[600];
        while (std::fgets(line, sizeof line, err)) s += line;
        return s;
    }
    static int count(const std::string &s, const std::string &what)
    {
        int n = 0;
        for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(Console, FirstCycleSendsTheResetBurstAndEveryRecordThenOnlyChanges)
{
    nav.Nfreq[0] = 11030;
    HARDWARE_init();
    frame();
    const bytes first = sent();
    const bytes burst = {0x78, 0xFA, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7};
    // Room for the burst and at least one four-byte record. It also guards the begin() + 10 below
    // against a short answer.
    ASSERT_GE(first.size(), burst.size() + 4);
    EXPECT_EQ(hex(bytes(first.begin(), first.begin() + 10)), hex(burst));
    EXPECT_NE(hex(first).find("C1 11 03 04"), std::string::npos) << hex(first);
    frame(false);
    EXPECT_TRUE(sent().empty()) << "only the 20-a-second frames send";
    frame();
    EXPECT_TRUE(sent().empty()) << "an unchanged cockpit sends nothing";
}

TEST_F(Console, EachChangeSendsItsOwnRecord)
{
    struct change {
        const char *what;
        std::function<void()> apply;
        bytes wire;
    };
    // Numbers travel as decimal digits, two to a byte, after a code byte. 11030 becomes 11 03 0
    // and a closing 4, hence C1 11 03 04. 350 becomes 35 0 with F fillers, and 1234567 is held at
    // 99999, giving 99 99 9 and the 4.
    const change cases[] = {
        {"NAV1 110.30", [] { nav.Nfreq[0] = 11030; }, {0xC1, 0x11, 0x03, 0x04}},
        {"ADF 350", [] { nav.Nfreq[2] = 350; }, {0xC5, 0x35, 0x0F, 0xF0}},
        {"COM2 standby 121.50", [] { nav.CfreqSTDBY[1] = 12150; }, {0xD2, 0x12, 0x15, 0x04}},
        {"autopilot on, single-cue director, altitude hold",
         [] {
             pln[0].has_SC_fd = 1;
             set.autopilot_mode = 2;
             set.altitude_mode = 15;
         },
         {0xA8, 0x60}},
        {"heading mode without the autopilot", [] { set.heading_mode = 11; }, {0xAA, 0x10}},
        {"outer marker", [] { nav.OM_lit = 1; }, {0xA2}},
        {"nose leg down, left leg moving",
         [] {
             pln[0].gear_deploy[67] = 1.0f;
             pln[0].gear_deploy[68] = 0.5f;
         },
         {0xA9, 0x09}},
        {"transponder 1200 replying", [] {
             nav.transponder = 1200;
             set.transponder_light = 1;
         },
         {0xC7, 0x12, 0x00, 0xE0}},
        {"a DME selector out of range reads receiver 0", [] {
             nav.DME_01 = 7;
             nav.dmedist[0] = 12.3f;
         },
         {0xC4, 0x12, 0x30, 0x02}},
        {"a frequency too long for the digits is limited", [] { nav.Nfreq[1] = 1234567; },
         {0xC3, 0x99, 0x99, 0x94}},
    };
    for (const change &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins a new run, and the cockpit is cleared before the port opens. A value
        // left by the case before would otherwise change the result: the heading case needs the
        // autopilot mode back at 0 after the altitude-hold case set it to 2.
        HARDWARE_reset_run();
        std::memset(&nav, 0, sizeof nav);
        pln[0].has_SC_fd = 0;
        set.autopilot_mode = set.altitude_mode = set.heading_mode = set.transponder_light = 0;
        for (int g = 67; g < 73; ++g) pln[0].gear_deploy[g] = 0.0f;
        open_and_settle();
        c.apply();
        frame();
        // The whole output is compared, so an extra record sent beside the expected one fails the
        // case too.
        EXPECT_EQ(hex(sent()), hex(c.wire));
    }
}

TEST_F(Console, ExternalAutopilotDisplayOwnsTheLights)
{
    net.extern_PFC_auto_mode_display = 1;
    net.PFC_auto_mode_display = 0x05;
    HARDWARE_init();
    frame();
    const std::string two = hex(sent());
    EXPECT_NE(two.find("A0 B6 AA 05 C4 00 02 20"), std::string::npos) << two;
    // Only the top bit differs from the first value, and it selects the code byte: 0x05 went out
    // as AA 05, 0x85 goes out as A8 05. The low bits are the same in both.
    net.PFC_auto_mode_display = 0x85;
    frame();
    EXPECT_EQ(hex(sent()).substr(0, 5), "A8 05");
}

TEST_F(Console, AvionicsOffSendsNothingAndOnAgainRepeatsTheBurstFiveSecondsLater)
{
    open_and_settle();
    set.avionics_on = 0;
    // Changed while the avionics are off, so nothing is sent yet. The change isn't lost: the first
    // output frame after switching on sends it, without a burst.
    nav.Nfreq[0] = 11030;
    frame();
    EXPECT_TRUE(sent().empty());
    set.avionics_on = 1;
    frame();
    EXPECT_EQ(hex(sent()), "C1 11 03 04");
    // The wait is measured on clk.elapsed_time, not on the scripted platform time. At 4 s the line
    // is still quiet; the next second completes the five and brings the burst.
    clk.elapsed_time += 4.0f;
    frame();
    EXPECT_TRUE(sent().empty());
    clk.elapsed_time += 1.0f;
    frame();
    const std::string burst = hex(sent());
    EXPECT_EQ(burst.substr(0, 29), "78 FA B0 B1 B2 B3 B4 B5 B6 B7") << burst;
}

TEST_F(Console, InputBytesActOnTheCockpit)
{
    struct input {
        const char *what;
        std::function<void()> setup;
        bytes in;
        std::function<bool()> holds;
    };
    const input cases[] = {
        {"9B 0A presses button slot 0", [] {}, {0x9B, 0x0A}, [] { return dvc.n_button_pressed[0] == 1; }},
        {"9B 07 presses button slot 8", [] {}, {0x9B, 0x07}, [] { return dvc.n_button_pressed[8] == 1; }},
        {"model 12 ignores a lever pair", [] { dvc.eq_cirrusII_fun = 12; }, {0x85, 0x40},
         [] { return flt[0].ENGN_thro_ref[0] == 0.0f; }},
        {"model 12 still swaps COM1", [] {
             // The two frequencies differ and both are checked, which tells a swap from a copy in
             // either direction.
             dvc.eq_cirrusII_fun = 12;
             nav.Cfreq[0] = 12150;
             nav.CfreqSTDBY[0] = 11800;
         },
         {0xF0, 0x01}, [] { return nav.Cfreq[0] == 11800 && nav.CfreqSTDBY[0] == 12150; }},
        {"gear lever up with the handle down", [] { set.gear_handle_status = 1; }, {0xD2},
         [] { return set.gear_handle_status == 0; }},
        {"gear lever up with the handle up does nothing", [] { set.gear_handle_status = 0; }, {0xD2},
         [] { return set.gear_handle_status == 0; }},
        {"gear lever down with the handle up", [] { set.gear_handle_status = 0; }, {0xC2},
         [] { return set.gear_handle_status == 1; }},
        {"NAV2 standby one megahertz down", [] { nav.NfreqSTDBY[1] = 11030; }, {0xF3, 0x03},
         [] { return nav.NfreqSTDBY[1] == 10930; }},
        {"ADF standby wraps below zero", [] { nav.NfreqSTDBY[2] = 10; }, {0xF5, 0x03},
         [] { return nav.NfreqSTDBY[2] == 990; }},
        {"transponder first digit up", [] { nav.transponder = 1200; }, {0xE7, 0x05},
         [] { return nav.transponder == 2200; }},
        {"vertical speed limited", [] { set.vertical_velocity = 9850.0f; }, {0xF6, 0x02},
         [] { return set.vertical_velocity == 9900.0f; }},
        {"a lever value equal to a switch code also acts as the switch", [] {
             dvc.eq_pfc_cirrus = 1;
             set.battery_on = 0;
         },
         {0x85, 0xDB}, [] { return set.battery_on == 1; }},
        {"toe brake from the pedals", [] { dvc.eq_pfc_pedals = 1; }, {0x86, 0x00},
         [] { return flt[0].l_brake_add == 1.0f; }},
        {"autopilot button reported to an external display, modes left alone", [] {
             net.extern_PFC_auto_mode_display = 1;
             set.autopilot_mode = 0;
         },
         {0xF6, 0x00}, [] { return set.autopilot_mode == 0 && net.last_PFC_auto_button_input == 101; }},
    };
    for (const input &c : cases) {
        SCOPED_TRACE(c.what);
        HARDWARE_reset_run();
        dvc.eq_cirrusII_fun = 1;
        dvc.eq_pfc_cirrus = dvc.eq_pfc_pedals = 0;
        net.extern_PFC_auto_mode_display = 0;
        net.last_PFC_auto_button_input = 0;
        std::memset(dvc.n_button_pressed, 0, sizeof dvc.n_button_pressed);
        flt[0].ENGN_thro_ref[0] = 0.0f;
        // Setup runs after the common reset, so a case can override it, and before the port opens,
        // so any records it causes leave with the discarded start-up output.
        c.setup();
        open_and_settle();
        type(c.in);
        frame(false);
        EXPECT_TRUE(c.holds());
    }
}

TEST_F(Console, ThrottleQuadrantFollowsTheModel)
{
    // Calibrated 0..255, a raw 0 is the lever fully forward.
    struct quadrant {
        int model;
        bytes in;
        // All levers in a case send the same raw 0, so the table shows which engines a model
        // moves, not which lever moves which engine. Single-lever cases do show it: 0x84 drives
        // engine 0 on model 3, and 0x88 drives engine 1 on model 7.
        std::vector<float> throttles;  // engines 0..3
    };
    const quadrant cases[] = {
        {1, {0x85, 0x00}, {1, 0, 0, 0}},
        {2, {0x85, 0x00}, {1, 0, 0, 0}},
        {3, {0x84, 0x00}, {1, 0, 0, 0}},
        {4, {0x85, 0x00, 0x89, 0x00}, {1, 1, 0, 0}},
        {5, {0x85, 0x00}, {1, 0, 0, 0}},
        {6, {0x84, 0x00, 0x88, 0x00}, {1, 1, 0, 0}},
        {7, {0x88, 0x00}, {0, 1, 0, 0}},
        {8, {0x84, 0x00, 0x88, 0x00}, {1, 1, 0, 0}},
        {9, {0x89, 0x00, 0x84, 0x00, 0x88, 0x00}, {1, 1, 1, 0}},
        {10, {0x89, 0x00, 0x84, 0x00, 0x88, 0x00, 0x83, 0x00}, {1, 1, 1, 1}},
        {11, {0x89, 0x00, 0x84, 0x00}, {1, 0, 0, 0}},
    };
    for (const quadrant &c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model));
        HARDWARE_reset_run();
        // Starting from closed throttles, a 1 can only have come from the lever bytes, and a 0
        // shows that the engine was left alone.
        for (float &t : flt[0].ENGN_thro_ref) t = 0.0f;
        for (int &m : flt[0].ENGN_prop_mode) m = 1;
        dvc.eq_cirrusII_fun = c.model;
        open_and_settle();
        type(c.in);
        frame(false);
        for (int e = 0; e < 4; ++e) EXPECT_NEAR(flt[0].ENGN_thro_ref[e], c.throttles[e], 1e-4f) << "engine " << e;
    }
}

TEST_F(Console, UncalibratedLeversHoldIdleAndAskOnce)
{
    for (int c = 0; c < 9; ++c) {
        // Minimum above maximum is an empty range: no reading lies inside it.
        msc.PFC_dat_min[c] = 9999.9f;
        msc.PFC_dat_max[c] = -9999.9f;
    }
    // Both start away from 0, so a throttle pulled to idle can be told from a mixture left
    // untouched.
    flt[0].ENGN_thro_ref[0] = 0.7f;
    flt[0].ENGN_mixt[0] = 0.6f;
    open_and_settle();
    // Throttle, mixture, then the throttle again: the second throttle pair would log a second
    // notice if it weren't limited to one.
    type({0x85, 0x00, 0x83, 0x00, 0x85, 0x40});
    frame(false);
    EXPECT_EQ(flt[0].ENGN_thro_ref[0], 0.0f) << "the throttle idles, not half open";
    EXPECT_EQ(flt[0].ENGN_mixt[0], 0.6f) << "the mixture stays where it was";
    EXPECT_NE(std::string(dvc.verbal_string).find("calibrated"), std::string::npos);
    EXPECT_EQ(count(error_log(), "calibrated"), 1);
    // A range of a few counts is no calibration either.
    msc.PFC_dat_min[0] = 100.0f;
    // 0x69 is 105, the middle of 100 to 110. If so narrow a range were accepted, the throttle
    // would stand near half; it must stay at 0 instead.
    msc.PFC_dat_max[0] = 110.0f;
    type({0x85, 0x69});
    frame(false);
    EXPECT_EQ(flt[0].ENGN_thro_ref[0], 0.0f);
    // The input window re-opens the port each second: the notice stays once a run.
    HARDWARE_close(0);
    HARDWARE_init();
    type({0x85, 0x69});
    frame(false);
    EXPECT_EQ(count(error_log(), "calibrated"), 1);
}

TEST_F(Console, PauseSwitchActsOncePerPressAndTrimStepsAtTheRepeatRate)
{
    dvc.eq_pfc_cirrus = 1;
    open_and_settle();
    // The switch repeats its byte while held. Five bytes 0.05 s apart count as one press.
    for (int i = 0; i < 5; ++i) {
        type({0xB5});
        frame(false);
        PLAT_script_advance_time(0.05);
    }
    EXPECT_EQ(presses(KEY_CMD_PAUSE), 1);
    // The last byte came at 100.20 s and the loop then moved time to 100.25. This makes it 100.45,
    // a silence of 0.25 s, after which the same byte counts as a new press.
    PLAT_script_advance_time(0.2);
    type({0xB5});
    frame(false);
    EXPECT_EQ(presses(KEY_CMD_PAUSE), 2);

    keys_pressed.clear();
    type({0xD0});
    frame(false);  // latched in a frame without the repeat flag: no step
    for (int i = 0; i < 4; ++i) {
        type({0x00});
        // The flag runs 0, 1, 0, 1 over four frames, so the held trim switch steps twice. The 0x00
        // bytes in between don't release it.
        clk.puff20 = i % 2;
        UTIL_cirrus_build();
    }
    clk.puff20 = 0;
    EXPECT_EQ(presses(KEY_CMD_ELEVATOR_TRIM_DOWN), 2);
    // The release arrives in a frame with the repeat flag raised, and still no third step may
    // follow.
    type({0xC0, 0x00});
    clk.puff20 = 1;
    UTIL_cirrus_build();
    clk.puff20 = 0;
    EXPECT_EQ(presses(KEY_CMD_ELEVATOR_TRIM_DOWN), 2) << "released";
}

TEST_F(Console, APairSplitBetweenReadsIsJoinedOnce)
{
    open_and_settle();
    // One whole pair and the first half of another. The lone 0xF6 has to survive until the next
    // read brings its 0x04; a total of 2 means that nothing was lost or acted on twice.
    type({0xF6, 0x04, 0xF6});
    frame(false);
    type({0x04});
    frame(false);
    EXPECT_EQ(presses(KEY_CMD_AP_ALTITUDE_HOLD), 2);
}

TEST_F(Console, TenThousandWaitingBytesTakeFiftyFramesAndNoneIsLost)
{
    open_and_settle();
    std::vector<unsigned char> stream;
    for (int i = 0; i < 5000; ++i) {
        stream.push_back(0xF6);
        stream.push_back(0x04);
    }
    size_t written = 0;
    int frames = 0;
    char why[200];
    // Only a stop for a run that never finishes; the expected count is 50.
    while (frames < 200) {
        if (written < stream.size()) {
            // The terminal may take only part of what is offered, or nothing while it is full, so
            // the rest is offered again before the next frame.
            const int n = PLAT_serial_write(master, stream.data() + written, static_cast<int>(stream.size() - written),
                                            why, sizeof why);
            ASSERT_GE(n, 0) << why;
            written += static_cast<size_t>(n);
        }
        // Each frame finds at least a full read waiting, or all that is left.
        const int consumed = 2 * presses(KEY_CMD_AP_ALTITUDE_HOLD);
        // Without this wait a frame could find a short read and the frame count would depend on
        // timing. Each press stands for two consumed bytes, so after 49 frames 9800 are gone and
        // the last 200 are awaited.
        if (consumed < static_cast<int>(stream.size())) arrive(std::min(200, static_cast<int>(stream.size()) - consumed));
        // Tested before the frame runs, so only frames that had bytes to read are counted: 10000
        // bytes at 200 a frame make 50.
        if (written == stream.size() && presses(KEY_CMD_AP_ALTITUDE_HOLD) == 5000)
            break;
        frame(false);
        ++frames;
    }
    EXPECT_EQ(presses(KEY_CMD_AP_ALTITUDE_HOLD), 5000);
    EXPECT_EQ(frames, 50);
    EXPECT_TRUE(HARDWARE_port_open());
}

TEST_F(Console, PortFailuresAreToldOnceAndTheFlightGoesOn)
{
    struct failure {
        const char *what;
        std::function<void(Console &)> cause;
    };
    // The first path can't be opened at all. /dev/null does open but is no terminal, so it fails
    // later, when the line settings are applied.
    const failure cases[] = {
        {"no such device", [](Console &) { C_to_C("/dev/kestovar-no-such-port", dvc.serial_path); }},
        {"a device that refuses the settings", [](Console &) { C_to_C("/dev/null", dvc.serial_path); }},
    };
    for (const failure &c : cases) {
        SCOPED_TRACE(c.what);
        HARDWARE_reset_run();
        c.cause(*this);
        // Three re-opens on the same bad path, as happens once a second in use; the count below
        // allows one message for all of them.
        for (int second = 0; second < 3; ++second) {
            HARDWARE_close(0);
            HARDWARE_init();
            frame();
        }
        EXPECT_FALSE(HARDWARE_port_open());
        EXPECT_STRNE(HARDWARE_port_failure(), "");
        // The log still holds the earlier case's message, but the paths differ, so each case
        // counts only its own.
        EXPECT_EQ(count(error_log(), dvc.serial_path), 1) << error_log();
        EXPECT_NE(std::string(dvc.verbal_string).find(dvc.serial_path), std::string::npos);
        // A new path is tried at the next re-open and works.
        C_to_C(slave, dvc.serial_path);
        HARDWARE_close(0);
        HARDWARE_init();
        EXPECT_TRUE(HARDWARE_port_open());
        EXPECT_STREQ(HARDWARE_port_failure(), "");
    }
}

TEST_F(Console, AStalledReaderOrAClosedTerminalTurnsTheConsoleOff)
{
    open_and_settle();
    // The reader stops: records pile up until the port takes no more, then 2 s pass.
    for (int i = 0; i < 20000 && HARDWARE_port_open(); ++i) {
        // Values that change on each pass give every output frame something to send, and nobody
        // calls sent(), so the terminal fills up.
        nav.Nfreq[0] = 10800 + i % 900;
        nav.Cfreq[0] = 11800 + i % 900;
        nav.transponder = i % 7000;
        frame();
        // A millisecond per pass: the 2 s limit takes about 2000 passes once the port is full,
        // well inside the 20000 allowed.
        PLAT_script_advance_time(0.001);
    }
    EXPECT_FALSE(HARDWARE_port_open());
    EXPECT_NE(std::string(HARDWARE_port_failure()).find("2 s"), std::string::npos) << HARDWARE_port_failure();
    EXPECT_EQ(count(error_log(), "stopped taking bytes"), 1);
    frame();
    HARDWARE_close(0);
    HARDWARE_init();
    EXPECT_EQ(count(error_log(), "stopped taking bytes"), 1) << "the re-open keeps quiet";

    // A fresh terminal, then its other side goes away mid-flight.
    HARDWARE_reset_run();
    PLAT_serial_close(master);
    master = PLAT_pty_open(slave, sizeof slave);
    ASSERT_GE(master, 0);
    // The new terminal may have another name, so the path has to be copied again before the port
    // is opened.
    C_to_C(slave, dvc.serial_path);
    open_and_settle();
    PLAT_serial_close(master);
    // Already closed here; TearDown must not close the same handle a second time.
    master = -1;
    // Several frames after the loss, yet one message: the first failure turns the port off and the
    // later frames add nothing to the log.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(HARDWARE_port_open());
    EXPECT_EQ(count(error_log(), "stopped answering"), 1) << error_log();
}

}  // namespace

}  // namespace links_console_test
