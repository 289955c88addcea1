// Button commands: where each command is routed, what it changes in the flight and
// settings records, the two rotor governors, and commands driven by real button slots
// (a held throttle button over frames of different lengths, the collective's buttons).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "PILOT_IO.H"
#include "joystick_axes.H"
#include "PLAT.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace pilot_io_buttons_test {

namespace {

// Service calls in the order made, joined by semicolons, so a command that calls two services is
// checked with one string compare and a wrong order fails too.
std::string g_log;
// Read by the bus_has_power recorder at the moment of the call, so a row can cut the power after
// the recorders are installed.
int g_power = 1;

// Takes doubles so that one helper serves int and float arguments alike. A format may use only
// floating conversions such as %g, and arguments it does not use are ignored. %g prints whole
// numbers of up to six digits without a decimal point, so the expected strings can hold plain
// integers.
void note(const char *fmt, double a, double b = 0, double c = 0)
{
    char line[80];
    std::snprintf(line, sizeof line, fmt, a, b, c);
    if (!g_log.empty()) g_log += ';';
    g_log += line;
}

// The step's inputs a held button moves (the pedals).
plane_inputs g_in;

// The shell's and panel's services as recorders.
void install_recorders()
{
    // Starts from default services, so that one not replaced below does not keep a function from
    // an earlier test.
    pio_services = pilot_io_services{};
    pio_services.handlemenu = [](int code) { note("menu %g", code); };
    pio_services.handlekey = [](int kind, int key) { note("key %g %g", kind, key); };
    pio_services.bus_has_power = [] { return g_power; };
    pio_services.panel_trim = [](int command, int rate) { note("trim %g %g", command, rate); };
    pio_services.panel_switches = [](int type, int index) { note("switch %g %g", type, index); };
    pio_services.panel_timer = [](int a, int b) { note("timer %g %g", a, b); };
    pio_services.roc_button_pulse = [](int index, int type, float d) { note("roc %g %g %.3g", index, type, d); };
}

// Base fixture for calling the button handlers directly, without a controller. Each test begins
// with known records, two engines, a frame of 0.1 s and recording services. SetUp must stay
// repeatable: one table test calls it again before each row to undo what the row before it
// changed.
class Buttons : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::clear_shared_records();
        std::memset(&ren, 0, sizeof ren);
        // Key k is the character 33 + k, so a logged key names its key function.
        for (int k = 0; k < 96; ++k) set.key_map[k] = static_cast<char>(33 + k);
        // Two engines let a per-engine command show both that it reaches index 1 and that it stops
        // before index 2.
        pln[0].num_engines = 2;
        pln[0].throt_max_FWD = 1;  // the throttles' travel 0..1
        // Expected steps of held buttons depend on this frame time: the mixture moves by 0.25 a
        // second, so one held frame takes 0.5 to 0.475.
        clk.prd = 0.1f;
        prg.paused = 0;
        // Not zero, so that a deadline stored as clock time differs from a bare duration: 30 s of
        // silence must be stored as 130.
        clk.elapsed_time = 100;
        g_in = plane_inputs();
        con.rsctorpm = 1;
        ren.view_type = CMD_VIEW_FORWARD;
        g_power = 1;
        g_log.clear();
        install_recorders();
    }
    // Takes the recorders out again, so tests that run later in the same program do not write to
    // this log.
    void TearDown() override { pio_services = pilot_io_services{}; }

    // Turns a table row's letter into one of the four handlers. Only the held handler takes the
    // step's inputs, so only 'H' rows can move the pedals. A row must use one of these letters,
    // since another calls nothing.
    static void run(char handler, int command)
    {
        switch (handler) {
        case 'D': joy_button_down(command); break;
        case 'H': joy_button_held(command, g_in); break;
        case 'U': joy_button_up(command); break;
        case 'I': joy_button_idle(command); break;
        }
    }
};

// Checks routing alone: which service a command calls, with which numbers, for a given handler and
// view. Mapped keys are logged as 33 plus the key function, so flaps up at 95 is function 62.
// Return (13) and space (32) lie below 33, which shows that they are sent directly and do not pass
// through the key map.
TEST_F(Buttons, EachCommandGoesWhereItBelongs)
{
    const struct {
        int command;
        char handler;
        // View in force when the command runs. In 1018 and 1019 the four pan buttons do nothing on
        // press or release and send a key while held; in view 1000 they act on press instead.
        int view;
        // The whole log expected, not a part of it. An empty string means that no recorded service
        // was called.
        const char *expect;
    } cases[] = {
        {JOY_BTN_NONE, 'D', 1000, ""}, {JOY_BTN_NONE, 'H', 1000, ""},
        {JOY_BTN_NONE, 'U', 1000, ""}, {JOY_BTN_NONE, 'I', 1000, ""},
        {JOY_BTN_REVERSERS, 'D', 1000, "key 2 34"},  // key function 1
        {JOY_BTN_FORWARD_OR_PAN_UP, 'D', 1000, "menu 1000"}, {JOY_BTN_LOOK_DOWN_OR_PAN_DOWN, 'D', 1000, "menu 1002"},
        {JOY_BTN_LOOK_LEFT_OR_PAN_LEFT, 'D', 1000, "key 2 109"},  // key functions 76, 77
        {JOY_BTN_LOOK_RIGHT_OR_PAN_RIGHT, 'D', 1000, "key 2 110"},
        {JOY_BTN_FORWARD_OR_PAN_UP, 'H', 1000, ""}, {JOY_BTN_LOOK_DOWN_OR_PAN_DOWN, 'U', 1000, "menu 1000"},
        // Inside the two panning views the same buttons pan and select nothing.
        {JOY_BTN_FORWARD_OR_PAN_UP, 'D', 1018, ""}, {JOY_BTN_LOOK_LEFT_OR_PAN_LEFT, 'D', 1019, ""},
        {JOY_BTN_LOOK_DOWN_OR_PAN_DOWN, 'U', 1018, ""},
        {JOY_BTN_FORWARD_OR_PAN_UP, 'H', 1018, "key 1 32256"},
        {JOY_BTN_LOOK_DOWN_OR_PAN_DOWN, 'H', 1019, "key 1 32000"},
        {JOY_BTN_LOOK_LEFT_OR_PAN_LEFT, 'H', 1018, "key 1 31488"},
        {JOY_BTN_LOOK_RIGHT_OR_PAN_RIGHT, 'H', 1019, "key 1 31744"},
        {JOY_BTN_LOOK_LEFT_HELD, 'D', 1000, "menu 1006"}, {JOY_BTN_LOOK_LEFT_HELD, 'U', 1006, "menu 1000"},
        {JOY_BTN_LOOK_RIGHT_HELD, 'D', 1000, "menu 1007"}, {JOY_BTN_LOOK_RIGHT_HELD, 'U', 1007, "menu 1000"},
        {JOY_BTN_LOOK_LEFT_HELD, 'H', 1006, ""},
        {JOY_BTN_VIEW_WINDSHIELD, 'D', 1000, "menu 1024"}, {JOY_BTN_VIEW_TOWER, 'D', 1000, "menu 1014"},
        {JOY_BTN_VIEW_SPOT, 'D', 1000, "menu 1020"},
        {JOY_BTN_FLAPS_UP, 'D', 1000, "key 2 95"}, {JOY_BTN_FLAPS_DOWN, 'D', 1000, "key 2 96"},
        {JOY_BTN_GEAR_TOGGLE, 'D', 1000, "key 2 38"},
        {JOY_BTN_AP_OFF, 'D', 1000, "key 2 42"}, {JOY_BTN_AP_AUTOTHROTTLE, 'D', 1000, "key 2 43"},
        {JOY_BTN_AP_SPEED_ON_PITCH, 'D', 1000, "key 2 46"}, {JOY_BTN_AP_HEADING, 'D', 1000, "key 2 44"},
        {JOY_BTN_AP_ALTITUDE_HOLD, 'D', 1000, "key 2 48"}, {JOY_BTN_AP_VERTICAL_SPEED, 'D', 1000, "key 2 47"},
        {JOY_BTN_PAUSE, 'D', 1000, "key 2 33"},  // key function 0, pause
        {JOY_BTN_RETURN_KEY, 'D', 1000, "key 2 13"}, {JOY_BTN_FIRE_WEAPON, 'D', 1000, "key 2 32"},
        {JOY_BTN_RETURN_KEY, 'H', 1000, ""},
        {JOY_BTN_TIMER_START_STOP, 'D', 1000, "timer 1 0"}, {JOY_BTN_TIMER_RESET, 'D', 1000, "timer 0 1"},
        {JOY_BTN_FADEC, 'D', 1000, "switch 9 0;switch 9 1"},  // one per engine
        {JOY_BTN_YAW_DAMPER, 'D', 1000, "switch 7 0"}, {JOY_BTN_ARTIFICIAL_STABILITY, 'D', 1000, "switch 389 0"},
        {JOY_BTN_DUMP_FUEL, 'D', 1000, "switch 12 0"},
        {JOY_BTN_SMOKE, 'D', 1000, "menu 1030"}, {JOY_BTN_PRE_ROTATE, 'D', 1000, "switch 15 0"},
        {JOY_BTN_IDLE_SWITCHES, 'D', 1000, "switch 411 0;switch 411 1"},
        {JOY_BTN_ELEVATOR_TRIM_UP, 'H', 1000, "trim 20 1"}, {JOY_BTN_ROTOR_TRIM_AFT, 'H', 1000, "trim 23 1"},
        {JOY_BTN_RUDDER_TRIM_LEFT, 'H', 1000, "trim 24 1"}, {JOY_BTN_RUDDER_TRIM_RIGHT, 'H', 1000, "trim 26 1"},
        {JOY_BTN_AILERON_TRIM_LEFT, 'H', 1000, "trim 27 1"}, {JOY_BTN_AILERON_TRIM_RIGHT, 'H', 1000, "trim 29 1"},
        {JOY_BTN_RUDDER_TRIM_CENTRE, 'H', 1000, ""}, {JOY_BTN_AILERON_TRIM_CENTRE, 'H', 1000, ""},
        {JOY_BTN_ELEVATOR_TRIM_UP, 'D', 1000, ""},
        {JOY_BTN_JETS_UP, 'H', 1000, "roc 0 384 0.2"}, {JOY_BTN_JETS_LEFT, 'H', 1000, "roc 0 383 0.2"},
        {JOY_BTN_JETS_FORWARD, 'H', 1000, "roc 0 380 0.2"}, {JOY_BTN_JETS_UP, 'D', 1000, ""},
        // Numbers no command carries (a preference file, a plug-in, a peer): nothing.
        {JOY_BTN_FUNCTIONS, 'D', 1000, ""}, {-1, 'D', 1000, ""}, {400, 'H', 1000, ""}, {-38, 'U', 1000, ""},
        {1000, 'I', 1000, ""},
    };
    for (const auto &c : cases) {
        // Only the log and the view are reset between rows; the other records carry over. A row
        // whose result depends on flight or settings values belongs in the next test, which resets
        // them for each row.
        g_log.clear();
        ren.view_type = c.view;
        run(c.handler, c.command);
        EXPECT_EQ(g_log, c.expect) << "command " << c.command << " " << c.handler << " in view " << c.view;
    }
}

// Each row sets a starting state, runs one command through one handler and checks the records
// afterwards. Start values are chosen so that doing nothing would fail the check, except in rows
// that expect no change.
TEST_F(Buttons, CommandsThatChangeTheRecords)
{
    using fn = void (*)();
    using check = bool (*)();
    const struct {
        const char *what;
        int command;
        char handler;
        // A plain function pointer, so the lambda cannot capture and works on the global records,
        // g_in and g_power.
        fn before;
        // Compares exactly where the result is a stored constant or a limit, and within a
        // tolerance where it is a rounded sum.
        check after;
    } cases[] = {
        {"gear up only with the handle down", JOY_BTN_GEAR_UP, 'D', [] { set.gear_handle_status = 1; },
         [] { return g_log == "key 2 38"; }},
        {"gear up with the handle up: nothing", JOY_BTN_GEAR_UP, 'D', [] { set.gear_handle_status = 0; },
         [] { return g_log.empty(); }},
        {"gear down only with the handle up", JOY_BTN_GEAR_DOWN, 'D', [] { set.gear_handle_status = 0; },
         [] { return g_log == "key 2 38"; }},
        {"gear down with the handle down: nothing", JOY_BTN_GEAR_DOWN, 'D', [] { set.gear_handle_status = 1; },
         [] { return g_log.empty(); }},
        {"engine page up wraps 4 to 0", JOY_BTN_CAUTION_OFF_NEXT_PAGE, 'D', [] { set.ECAM_mode = 4; },
         [] { return set.ECAM_mode == 0; }},
        {"engine page down wraps 0 to 4", JOY_BTN_CAUTION_OFF_PREVIOUS_PAGE, 'D', [] { set.ECAM_mode = 0; },
         [] { return set.ECAM_mode == 4; }},
        {"engine page down from 3", JOY_BTN_CAUTION_OFF_PREVIOUS_PAGE, 'D', [] { set.ECAM_mode = 3; },
         [] { return set.ECAM_mode == 2; }},
        {"a warning showing is silenced for 30 s, the page stays", JOY_BTN_CAUTION_OFF_NEXT_PAGE, 'D',
         [] {
             // With a warning showing, the press is used up by silencing it: the timeout becomes
             // 100 + 30 = 130 and the page stays at 2 instead of stepping to 3.
             set.ECAM_warning_on = 1;
             set.ECAM_mode = 2;
         },
         [] { return set.ECAM_mode == 2 && set.warning_suppression_timeout == 130.0f; }},
        {"ignition one step up, at most 3, engines fitted only", JOY_BTN_IGNITION_UP, 'D',
         [] {
             // Three cases in one: engine 0 steps from 2 to 3, engine 1 is already at the top and
             // stays, and index 2 is beyond the two engines fitted, so its 1 must survive.
             flt[0].ENGN_ignition[0] = 2;
             flt[0].ENGN_ignition[1] = 3;
             flt[0].ENGN_ignition[2] = 1;
         },
         [] { return flt[0].ENGN_ignition[0] == 3 && flt[0].ENGN_ignition[1] == 3 && flt[0].ENGN_ignition[2] == 1; }},
        {"carburettor heat toggles per engine", JOY_BTN_CARB_HEAT_TOGGLE, 'D',
         [] {
             // Each engine is judged by its own value and goes to the far end: 0.7 counts as on
             // and becomes 0, 0.2 counts as off and becomes 1. The all-on command in the next row
             // also writes index 7, past the engines fitted.
             flt[0].ENGN_heat[0] = 0.7f;
             flt[0].ENGN_heat[1] = 0.2f;
         },
         [] { return flt[0].ENGN_heat[0] == 0 && flt[0].ENGN_heat[1] == 1; }},
        {"carburettor heat all on", JOY_BTN_CARB_HEAT_ON, 'D', [] {},
         [] { return flt[0].ENGN_heat[0] == 1 && flt[0].ENGN_heat[7] == 1; }},
        {"rudder trim centred", JOY_BTN_RUDDER_TRIM_CENTRE, 'D', [] { flt[0].rudd_trim = 0.3f; },
         [] { return flt[0].rudd_trim == 0; }},
        {"aileron trim centred", JOY_BTN_AILERON_TRIM_CENTRE, 'D', [] { flt[0].ailn_trim = -0.3f; },
         [] { return flt[0].ailn_trim == 0; }},
        {"landing lights toggle", JOY_BTN_LANDING_LIGHTS, 'D', [] { flt[0].lan_lite = 1; },
         [] { return flt[0].lan_lite == 0; }},
        {"speed brake partly out goes in", JOY_BTN_SPEED_BRAKE_TOGGLE, 'D', [] { flt[0].sbrk_rqst = 0.5f; },
         [] { return flt[0].sbrk_rqst == 0; }},
        {"speed brake in goes out", JOY_BTN_SPEED_BRAKE_TOGGLE, 'D', [] {}, [] { return flt[0].sbrk_rqst == 1; }},
        {"left toe brake on press", JOY_BTN_LEFT_TOE_BRAKE, 'D', [] {},
         [] { return flt[0].l_brake_add == 0.5f && flt[0].r_brake_add == 0; }},
        {"right toe brake off on release", JOY_BTN_RIGHT_TOE_BRAKE, 'U', [] { flt[0].r_brake_add = 0.5f; },
         [] { return flt[0].r_brake_add == 0; }},
        {"parking brake two thirds", JOY_BTN_REGULAR_BRAKES, 'D', [] {}, [] { return flt[0].parkbrake == 0.67f; }},
        {"parking brake off on release", JOY_BTN_MAXIMUM_BRAKES, 'U', [] { flt[0].parkbrake = 1; },
         [] { return flt[0].parkbrake == 0; }},
        {"rotor brake released with the pre-rotator", JOY_BTN_ROTOR_SPEED_GOVERNOR, 'D',
         [] {
             // All three values start non-zero, so the check proves that the press clears each of
             // them.
             set.pre_rotate_level = 2;
             set.pre_rotating = 1;
             flt[0].parkbrake = 1;
         },
         [] { return set.pre_rotate_level == 0 && set.pre_rotating == 0 && flt[0].parkbrake == 0; }},
        {"the rotor governor not pressed holds the brake", JOY_BTN_ROTOR_SPEED_GOVERNOR, 'I', [] {},
         [] { return flt[0].parkbrake == 1.0f; }},
        {"altitude mode 9 on press", JOY_BTN_PITCH_HOLD_RELEASED, 'D', [] {}, [] { return set.altitude_mode == 9; }},
        {"altitude mode 17 on release", JOY_BTN_PITCH_HOLD_RELEASED, 'U', [] {}, [] { return set.altitude_mode == 17; }},
        {"starters of all engines with power", JOY_BTN_STARTERS_ALL, 'H', [] {},
         [] {
             // The all-engines starter stops at the number of engines fitted, so index 2 stays 0.
             // The single starter for engine 3, two rows down, does set index 2 although only two
             // engines are fitted.
             return set.starter_duration[0] == 0.2f && set.starter_duration[1] == 0.2f &&
                    set.starter_duration[2] == 0;
         }},
        {"no starter without power", JOY_BTN_STARTERS_ALL, 'H', [] { g_power = 0; },
         [] { return set.starter_duration[0] == 0; }},
        {"starter of engine 3 alone", JOY_BTN_STARTER_3, 'H', [] {},
         [] { return set.starter_duration[2] == 0.2f && set.starter_duration[0] == 0; }},
        {"yaw left, limited", JOY_BTN_YAW_LEFT, 'H', [] { g_in.YK_hdng = -0.99f; },
         [] { return g_in.YK_hdng == -1.0f; }},
        {"yaw right", JOY_BTN_YAW_RIGHT, 'H', [] {}, [] { return std::fabs(g_in.YK_hdng - 0.03f) < 1e-6f; }},
        {"propeller speed up by a quarter of the green range a second", JOY_BTN_PROP_UP, 'H',
         [] {
             // The green range is 280 - 200 = 80, a quarter of it is 20 a second, and 0.1 s gives
             // 2: 250 becomes 252. Engine 1 starts at 0 and also ends at 252, so it takes engine
             // 0's result and is not stepped from its own value.
             pln[0].RSC_mingreen_PROP = 200;
             pln[0].RSC_redline_PROP = 280;
             flt[0].ENGN_prop[0] = 250;
         },
         [] { return flt[0].ENGN_prop[0] == 252.0f && flt[0].ENGN_prop[1] == 252.0f; }},
        {"mixture down", JOY_BTN_MIXTURE_LEANER, 'H', [] { flt[0].ENGN_mixt[0] = 0.5f; },
         [] { return std::fabs(flt[0].ENGN_mixt[0] - 0.475f) < 1e-6f && flt[0].ENGN_mixt[1] == flt[0].ENGN_mixt[0]; }},
        {"full throttle on every engine", JOY_BTN_FULL_THROTTLE, 'D', [] {},
         [] { return flt[0].ENGN_thro_ref[0] == 1.0f && flt[0].ENGN_thro_ref[1] == 1.0f && g_log.empty(); }},
        {"mixture cut-off on every engine", JOY_BTN_MIXTURE_CUT_OFF, 'D',
         [] { flt[0].ENGN_mixt[0] = flt[0].ENGN_mixt[1] = 0.8f; },
         [] { return flt[0].ENGN_mixt[0] == 0.0f && flt[0].ENGN_mixt[1] == 0.0f && g_log.empty(); }},
        {"vector and sweep request together, each limited", JOY_BTN_VECTOR_FORWARD, 'H',
         [] {
             // One button drives both requests. The vector request starts 0.1 below its maximum,
             // so the step runs into the limit of 1.5, while the sweep request moves freely by
             // 0.05. With neither equipment flag set, as in the next row, both stay as they were.
             pln[0].vectEQ = pln[0].varsweepEQ = 1;
             pln[0].vect_min = 0;
             pln[0].vect_max = 1.5f;
             pln[0].vect_rate = 2;
             flt[0].vect_rqst = 1.4f;
             flt[0].swdi_rqst = 0.5f;
         },
         [] { return flt[0].vect_rqst == 1.5f && std::fabs(flt[0].swdi_rqst - 0.55f) < 1e-6f; }},
        {"vector request without the vector equipment: unchanged", JOY_BTN_VECTOR_AFT, 'H',
         [] { flt[0].vect_rqst = 0.7f; },
         [] { return flt[0].vect_rqst == 0.7f && flt[0].swdi_rqst == 0; }},
    };
    for (const auto &c : cases) {
        // Fresh records and an empty log for each row; without this, a gear handle or brake left
        // by one row would decide the next. It must come before the row's own preparation, which
        // it would otherwise wipe out.
        SetUp();
        c.before();
        run(c.handler, c.command);
        EXPECT_TRUE(c.after()) << c.what << " (log: " << g_log << ")";
    }
}

TEST_F(Buttons, RotorSpeedGovernorAimsByAirspeed)
{
    // Targets: 244 - 1.2 (V - 80) below 200 kt within 100..244, from 200 kt
    // 100 + 0.5 (V - 200) within 100..150. Rotor speed 3 below the target moves the trim
    // by 0.3 when the frame allows it.
    const struct {
        // Airspeed and the rotor speed aimed for. At 150 kt, 244 - 1.2 x 70 = 160. At 0 kt the
        // formula gives 340, limited to 244, and at 500 kt it gives 250, limited to 150. The pair
        // 199 and 200 covers the change of formula.
        float kts, target;
    } cases[] = {{80, 244}, {199, 101.2f}, {200, 100}, {300, 150}, {0, 244}, {150, 160}, {500, 150}};
    for (const auto &c : cases) {
        clk.prd = 10;  // step limit 1: the target alone decides
        flt[0].V_ind_kts = c.kts;
        flt[0].POINT_omegadot[1] = 1;               // counts five times
        // Places the rotor so that its speed plus five times its acceleration is 3 short of the
        // target. For 160 that is 152 + 5 = 157, and a tenth of the missing 3 raises the trim from
        // 0.25 to 0.55.
        flt[0].POINT_tacrad[1] = c.target - 3 - 5;
        // Set again for each case because the governor adds to the trim already there.
        flt[0].rotor_trim = 0.25f;
        joy_button_held(JOY_BTN_ROTOR_SPEED_GOVERNOR, g_in);
        EXPECT_NEAR(flt[0].rotor_trim, 0.55f, 1e-4) << c.kts << " kt";
    }
    // A short frame limits the step; the trim stays within 0..1.
    clk.prd = 0.1f;
    flt[0].V_ind_kts = 80;
    flt[0].POINT_omegadot[1] = 0;
    // A stopped rotor is 244 short, which asks for far more than the frame allows, so the step is
    // the limit of 0.1 a second: 0.01 in this frame.
    flt[0].POINT_tacrad[1] = 0;
    flt[0].rotor_trim = 0.25f;
    joy_button_held(JOY_BTN_ROTOR_SPEED_GOVERNOR, g_in);
    EXPECT_NEAR(flt[0].rotor_trim, 0.26f, 1e-6);
    // A full step would give 1.005, so this reaches the upper limit.
    flt[0].rotor_trim = 0.995f;
    joy_button_held(JOY_BTN_ROTOR_SPEED_GOVERNOR, g_in);
    EXPECT_FLOAT_EQ(flt[0].rotor_trim, 1.0f);
    // Only while held.
    flt[0].rotor_trim = 0.5f;
    // Idle and press act on the parking brake for this command, but neither may touch the trim.
    joy_button_idle(JOY_BTN_ROTOR_SPEED_GOVERNOR);
    joy_button_down(JOY_BTN_ROTOR_SPEED_GOVERNOR);
    EXPECT_FLOAT_EQ(flt[0].rotor_trim, 0.5f);
}

// This governor works the opposite way round to the rotor speed one: it runs from the idle
// handler, while the button is not pressed. The calls below build on each other, as each starts
// from the pitch and the remembered cyclic that the last one left.
TEST_F(Buttons, BladePitchGovernorRunsWhileNotPressedAndSkipsAFrameOfNoTime)
{
    // Wide limits, so that the governor's own range and rate decide the results until the last
    // step narrows them.
    pln[0].min_pitch[1] = 0;
    pln[0].max_pitch[1] = 10;
    // Slow: the pitch follows the rotor speed toward 3.5..7, at most 6 degrees a second.
    flt[0].V_ind_kts = 20;
    flt[0].POINT_tacrad[1] = 280;  // target 8, limited to 7
    // The governor wants 7, which is 2 degrees away, but 6 degrees a second over 0.1 s allows 0.6,
    // giving 5.6.
    flt[0].POINT_pitch_deg[1] = 5;
    joy_button_idle(JOY_BTN_BLADE_PITCH_GOVERNOR);
    EXPECT_NEAR(flt[0].POINT_pitch_deg[1], 5.6f, 1e-5);
    joy_button_held(JOY_BTN_BLADE_PITCH_GOVERNOR, g_in);
    joy_button_down(JOY_BTN_BLADE_PITCH_GOVERNOR);
    EXPECT_NEAR(flt[0].POINT_pitch_deg[1], 5.6f, 1e-5);  // a pressed governor button does nothing
    prg.paused = 1;
    joy_button_idle(JOY_BTN_BLADE_PITCH_GOVERNOR);
    EXPECT_NEAR(flt[0].POINT_pitch_deg[1], 5.6f, 1e-5);  // nor does a paused one
    prg.paused = 0;

    // Fast: the pitch works against the cyclic and its rate. A frame of no time changes
    // nothing and leaves no rate of infinity for the next one.
    flt[0].V_ind_kts = 100;
    flt[0].POINT_pitch_deg[1] = 5;
    joy_button_idle(JOY_BTN_BLADE_PITCH_GOVERNOR);  // cyclic 0: full step up
    EXPECT_NEAR(flt[0].POINT_pitch_deg[1], 5.1f, 1e-5);
    // A rate is a change divided by the frame time, so a zero frame must be skipped before that
    // division.
    clk.prd = 0;
    // 0.3 and 0.4 combine to a cyclic of 0.5, the square root of 0.09 + 0.16. It appears during
    // the frame of no time, which must not store it as the last value, or the next frame would see
    // no growth.
    flt[0].cyclic_elev_blad_alph[1] = 0.3f;
    flt[0].cyclic_ailn_blad_alph[1] = 0.4f;
    joy_button_idle(JOY_BTN_BLADE_PITCH_GOVERNOR);
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[1], 5.1f);
    clk.prd = 0.1f;
    // The cyclic grew by 0.5 since the last timed frame: full step down.
    joy_button_idle(JOY_BTN_BLADE_PITCH_GOVERNOR);
    EXPECT_TRUE(std::isfinite(flt[0].POINT_pitch_deg[1]));
    EXPECT_NEAR(flt[0].POINT_pitch_deg[1], 5.0f, 1e-5);
    // The aircraft's blade limits hold.
    pln[0].max_pitch[1] = 4;
    // The pitch drops from 5 to 4 in one call, ten times the 0.1 step seen above, so the blade
    // limits are applied to the result and are not themselves rate limited.
    joy_button_idle(JOY_BTN_BLADE_PITCH_GOVERNOR);
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[1], 4.0f);
}

// Commands that come from real button slots through the frame's read.
class ButtonSlots : public Buttons {
protected:
    // -1 while no controller is attached. TearDown detaches whatever is held here, so a test that
    // detaches early must set it back to -1.
    int handle = -1;
    // Axis outputs by function, kept across the frames of one test, because an axis that nothing
    // drives keeps its earlier value.
    float v[JOY_AXIS_FUNCTIONS] = {};
    void SetUp() override
    {
        // Must come first: it clears the shared records and would undo the controller settings
        // made below.
        Buttons::SetUp();
        std::memset(&dvc.joy_BUTN_use, 0, sizeof dvc.joy_BUTN_use);
        for (int &f : dvc.joy_AXIS_use) f = 0;
        dvc.has_joy = 1;
        inp.mouse_is_joy = 0;
        dvc.eq_cirrusII_fun = dvc.eq_cirrusII_app = dvc.eq_FLcollec = 0;
        // Set before init_joystick, so that controllers plugged into the test machine do not take
        // up slots.
        PLAT_joy_test_virtual_only(1);
        init_joystick();
        handle = PLAT_joy_test_attach(0, 2, 16);  // hats in slots 0-15, buttons in 16-31
        ASSERT_GE(handle, 0);
    }
    void TearDown() override
    {
        // The controller goes first and the base last, so the recorders are still installed while
        // it is detached and closed.
        PLAT_joy_test_detach(handle);
        close_joystick();
        Buttons::TearDown();
    }
    // Runs one simulator frame. The frame time must be set before the read, because the read runs
    // the commands of held buttons and they scale their steps by it.
    void frame(float prd)
    {
        clk.prd = prd;
        read_joystick_axes(v, 1);
    }
    // Takes a slot number, as the command table does; slots 16 to 31 are the controller's buttons
    // 0 to 15. Nothing happens to the records until the next frame reads the change.
    void press(int slot, int down) { PLAT_joy_test_button(handle, slot - 16, down); }
};

TEST_F(ButtonSlots, ThrottleHeldRisesByTheFramesItWasHeld)
{
    dvc.joy_BUTN_use[20] = JOY_BTN_THROTTLE_UP;
    flt[0].ENGN_thro_ref[0] = 0.2f;
    press(20, 1);
    frame(0.1f);  // the frame of the press counts
    frame(0.05f);
    frame(0.2f);
    // The three frames add up to 0.35 s, and at 0.25 a second the throttle gains 0.0875, ending at
    // 0.2875 whatever the length of each frame.
    EXPECT_NEAR(flt[0].ENGN_thro_ref[0], 0.2f + 0.25f * 0.35f, 1e-6);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[1], flt[0].ENGN_thro_ref[0]);  // the other engine follows
    press(20, 0);
    // A long frame after the release: counting it as held would add 0.075.
    frame(0.3f);
    EXPECT_NEAR(flt[0].ENGN_thro_ref[0], 0.2f + 0.25f * 0.35f, 1e-6);
}

TEST_F(ButtonSlots, CollectiveButtonsMoveTheThrottleAndFireNoCommand)
{
    // The collective's handling needs both this propeller type and eq_FLcollec. The end of the
    // test changes only the type, and the buttons become ordinary ones again.
    pln[0].prop_type[0] = 3;
    // Not 1, so that full forward is seen to mean the aircraft's own limit.
    pln[0].throt_max_FWD = 0.9f;
    dvc.eq_FLcollec = 1;
    // Each would set the altitude mode.
    for (int s = 29; s <= 31; ++s) dvc.joy_BUTN_use[s] = JOY_BTN_PITCH_HOLD_RELEASED;
    flt[0].ENGN_thro_ref[0] = 0.5f;
    const struct {
        int b29, b30, b31;
        // Throttle after the frame. The steps run in sequence and each starts from the throttle
        // the last one left: 0.5, 0.4, 0.4, 0, 0, 0.1, 0.9.
        float throttle;
    } steps[] = {
        {0, 1, 0, 0.4f},  // down a tenth on the press
        {0, 1, 0, 0.4f},  // held: once only
        {0, 1, 1, 0.0f},  // with the third: closed
        {0, 0, 0, 0.0f},
        {1, 0, 0, 0.1f},  // up a tenth
        {1, 0, 1, 0.9f},  // with the third: full forward
    };
    for (const auto &s : steps) {
        press(29, s.b29);
        press(30, s.b30);
        press(31, s.b31);
        frame(0.05f);
        EXPECT_NEAR(flt[0].ENGN_thro_ref[0], s.throttle, 1e-6) << s.b29 << s.b30 << s.b31;
        // The slots must read as not pressed even while held down. The unchanged altitude mode
        // confirms it, since a press would set 9 and a release 17.
        for (int slot = 29; slot <= 31; ++slot) EXPECT_EQ(dvc.n_button_pressed[slot], 0) << slot;
        EXPECT_EQ(set.altitude_mode, 0);
    }
    // Without the collective (or on another aircraft) the buttons carry their commands.
    press(29, 0);
    // All three are released in a frame where the collective is still active, so that the later
    // press of slot 31 is a new one and its command sets mode 9.
    press(30, 0);
    press(31, 0);
    frame(0.05f);
    pln[0].prop_type[0] = 0;
    press(31, 1);
    frame(0.05f);
    EXPECT_NE(dvc.n_button_pressed[31], 0);
    EXPECT_EQ(set.altitude_mode, 9);
}

// has_joy stays 1 from SetUp although no controller is left, so the read runs with the flag set,
// an axis and a button assigned, and nothing behind them.
TEST_F(ButtonSlots, NoControllerNoButtonsNoMessage)
{
    PLAT_joy_test_detach(handle);
    handle = -1;
    close_joystick();
    init_joystick();
    int alerts = 0;
    // The hook refers to a local counter, so it has to be removed before the test returns.
    alert_test_hook = [&alerts](int, const char *const *) { ++alerts; };
    dvc.joy_AXIS_use[0] = JOY_AXIS_PITCH;
    dvc.joy_BUTN_use[0] = JOY_BTN_PAUSE;
    v[JOY_AXIS_PITCH] = 0.25f;
    // Several frames, so that a message or a write that comes only after the first read is caught
    // as well.
    for (int k = 0; k < 3; ++k) frame(0.05f);
    alert_test_hook = nullptr;
    EXPECT_EQ(alerts, 0);
    for (int i = 0; i < 96; ++i) EXPECT_EQ(dvc.n_button_pressed[i], 0) << i;
    for (float r : dvc.joy_raw_dat) EXPECT_EQ(r, 0.0f);
    EXPECT_FLOAT_EQ(v[JOY_AXIS_PITCH], 0.25f);  // no controller writes nothing
    EXPECT_TRUE(g_log.empty());
}

}  // namespace

}  // namespace pilot_io_buttons_test
