// The shell's input step: each step's inputs start where the last step left the stick, and
// the devices, keys and console move them in that order, once, into the one record the flight
// model takes.
#include <gtest/gtest.h>

#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PILOT_IO.H"
#include "SHELL.H"
#include "HL_GRAPH.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace sim_inputs_test {

namespace {

class InputStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::clear_shared_records();
        set.replay_mode = 0;
        prg.paused = 0;
        wnd.top_win = WIN_MAIN;
        dvc.has_joy = inp.mouse_is_joy = 0;
        std::memset(dvc.joy_AXIS_use, 0, sizeof dvc.joy_AXIS_use);
        dvc.eq_cirrusII_fun = dvc.eq_cirrusII_app = 0;
        for (float &n : dvc.joy_null_rat) n = 0.0f;
        for (float &s : dvc.joy_sens_rat) s = 1.0f;
        HARDWARE_reset_run();
        controls_centre();
        read_inputs(1);  // what an earlier test left queued
    }
    void TearDown() override
    {
        prg.paused = 0;
        msc.PFC_dat_min[7] = msc.PFC_dat_max[7] = 0.0f;
        HARDWARE_reset_run();
        controls_centre();
    }
    static void key(int code) { APPLICATION_handlekey(1, code); }
    // The console's pitch channel at `raw` of a 0..200 calibration: a stick of 2 raw / 200 - 1.
    static void console_pitch(int raw)
    {
        msc.PFC_dat_min[7] = 0.0f;
        msc.PFC_dat_max[7] = 200.0f;
        HARDWARE_parse_pair(0x81, raw);
    }
};

TEST_F(InputStep, KeysMoveTheStickFromWhereTheLastStepLeftItOnce)
{
    ctl_flown.ptch = 0.5f, ctl_flown.roll = -0.25f;  // as the last step flew it
    key(0x5400);                                     // keypad 2: pitch down 0.05
    key(0x5400);
    read_inputs(1);
    const plane_inputs &in = step_inputs(0);
    EXPECT_FLOAT_EQ(in.YK_ptch, 0.6f);
    EXPECT_FLOAT_EQ(in.YK_roll, -0.25f);
    EXPECT_TRUE(std::isnan(in.thro_axis)) << "no axis asks for a lever";
    EXPECT_TRUE(std::isnan(in.l_brake_add));
    EXPECT_FLOAT_EQ(ctl_flown.ptch, 0.5f) << "reading moves nothing until a step takes it";
    // Without a step the next frame starts again where the last step left the stick.
    read_inputs(1);
    EXPECT_FLOAT_EQ(step_inputs(0).YK_ptch, 0.5f);
}

TEST_F(InputStep, TheConsoleComesAfterTheKeysAndOnlyWhenItSent)
{
    key(0x5400);
    console_pitch(150);  // 0.5 before the stick's curve
    read_inputs(1);
    EXPECT_FLOAT_EQ(step_inputs(0).YK_ptch, joy_shape_axis(0.5f, 0));
    // Sent once: the next step keeps the keys' way again.
    key(0x5400);
    read_inputs(1);
    EXPECT_FLOAT_EQ(step_inputs(0).YK_ptch, 0.05f);
    // An axis a peer overrides is the peer's: the console leaves it.
    net.getting_ptch = 1;
    console_pitch(150);
    read_inputs(1);
    EXPECT_FLOAT_EQ(step_inputs(0).YK_ptch, 0.0f);
}

// The flight model reads the devices' set-up from the step's inputs, never from the devices.
TEST_F(InputStep, TheDevicesSetUpComesWithTheUserPlanesInputs)
{
    const struct {
        int axis_a, use_a, axis_b, use_b, console;
        int collective_axis, console_levers, pedals;
        const char *what;
    } rows[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, "a stick alone"},
        {3, 5, 0, 0, 0, 1, 0, 0, "an axis on the collective"},
        {2, 3, 0, 0, 0, 0, 0, 1, "pedals without toe brakes"},
        {2, 3, 5, 6, 0, 0, 0, 2, "pedals with toe brakes"},
        {0, 0, 0, 0, 1, 0, 1, 0, "the console's levers"},
    };
    for (const auto &r : rows) {
        std::memset(dvc.joy_AXIS_use, 0, sizeof dvc.joy_AXIS_use);
        dvc.joy_AXIS_use[r.axis_a] = r.use_a;
        dvc.joy_AXIS_use[r.axis_b] = r.use_b;
        dvc.eq_cirrusII_fun = r.console;
        dvc.eq_ped_nobrk = dvc.eq_ped_wibrk = 0;  // the joystick's reading finds the pedals
        read_inputs(2);
        EXPECT_EQ(step_inputs(0).collective_axis, r.collective_axis) << r.what;
        EXPECT_EQ(step_inputs(0).console_levers, r.console_levers) << r.what;
        EXPECT_EQ(step_inputs(0).pedals, r.pedals) << r.what;
        EXPECT_EQ(step_inputs(1).collective_axis + step_inputs(1).console_levers + step_inputs(1).pedals, 0)
            << r.what << ": the other planes fly with no devices";
    }
    std::memset(dvc.joy_AXIS_use, 0, sizeof dvc.joy_AXIS_use);
    dvc.eq_cirrusII_fun = dvc.eq_ped_nobrk = dvc.eq_ped_wibrk = 0;
}

TEST_F(InputStep, TheNetworksRawAxesThePedalsSensitivityAndTheDampingComeWithTheInputs)
{
    // The flight model steers and damps by these: it reads no device's set-up itself.
    net.getting_rawjoy[1] = 1;
    dvc.joy_sens_rat[2] = 0.5f;
    dvc.damp_rat[0] = 0.1f, dvc.damp_rat[1] = 0.2f, dvc.damp_rat[2] = 0.3f;
    read_inputs(2);
    const plane_inputs &in = step_inputs(0);
    EXPECT_EQ(in.raw_axes, 1);
    EXPECT_EQ(in.yaw_sensitivity, 0.5f);
    EXPECT_EQ(in.damping[0], 0.1f);
    EXPECT_EQ(in.damping[1], 0.2f);
    EXPECT_EQ(in.damping[2], 0.3f);
    EXPECT_EQ(step_inputs(1).raw_axes, 0) << "the other planes fly with no devices";
    EXPECT_EQ(step_inputs(1).damping[0], 0.0f);
    net.getting_rawjoy[1] = 0;
    dvc.joy_sens_rat[2] = 0.0f;
    dvc.damp_rat[0] = dvc.damp_rat[1] = dvc.damp_rat[2] = 0.0f;
}

TEST_F(InputStep, APausedFrameHoldsWhatThePilotMovedAndAStepTakesIt)
{
    prg.paused = 1;
    key(0x5800);  // keypad 6: roll right
    read_inputs(1);
    EXPECT_FLOAT_EQ(ctl_flown.roll, 0.05f);
    prg.paused = 0;
    read_inputs(1);
    EXPECT_FLOAT_EQ(step_inputs(0).YK_roll, 0.05f);
}

}  // namespace

}  // namespace sim_inputs_test
