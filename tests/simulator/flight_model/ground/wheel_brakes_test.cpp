// The shipped trainer's wheel brakes on dry pavement: they hold the aircraft at full power,
// and full braking from touchdown slows it as braking without anti-skid does, not at a
// tyre's peak grip. Every shipped aircraft with brakes holds its full thrust on the parking
// brake in a new installation's frost.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "level_ground_test.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_wheel_brakes_test {

namespace {

const float frame_s = 1.0f / 60.0f;

class WheelBrakes : public level_ground_test {
protected:
    void SetUp() override
    {
        level_ground_test::SetUp();
        mean_time_between_failure_hrs = 1.0e6f;  // no part fails during the runs
        ASSERT_NO_FATAL_FAILURE(ready(trainer));
    }
    void TearDown() override
    {
        headless_holds_off();
    }

    static constexpr const char *trainer = "Aircraft:General Aviation:Trainer:Trainer.acf";

    // The aircraft at its maximum mass parked on the level ground, engines running at idle.
    static void ready(const char *path)
    {
        ASSERT_NO_FATAL_FAILURE(load(path));
        headless_weather(0.0f, 0.0f, 0.0f);
        ASSERT_EQ(headless_load(pln[0].m_max, -1.0f), 1);
        headless_park(0.0f, 1);
        engines_running(0.0f);
        headless_holds_off();
    }
    static void set(headless_control what, float value) { headless_set({0.0f, what, value}); }
    // Stick neutral, wings and heading held on the runway.
    static void roll_step()
    {
        const flt_struct &f = flt[0];
        headless_stick(HL_PTCH, 0.0f);
        headless_stick(HL_ROLL, fltlim(-0.05f * f.phi - 0.03f * f.P, -1.0f, 1.0f));
        headless_stick(HL_HDNG, fltlim(-0.2f * fltwrap(f.psi, -180.0f, 180.0f) - 0.1f * f.R, -1.0f, 1.0f));
        headless_step(frame_s);
    }
};

TEST_F(WheelBrakes, HoldAFullPowerRunUpAndStopWithoutAPeakGripDeceleration)
{
    // Full throttle on the brakes for 30 s, the heading held with the pedals or the controls let
    // go: held (a brake too weak for the engine creeps and then rolls away). The brakes' torque
    // holds a quarter of g at the maximum mass: the Columbia's governed propeller gives about
    // 3,900 N of static thrust against their 4,000 N, the trainer's about 1,930 N against
    // 2,840 N. (With braking at 0.4 of the braked wheels' load the Columbia rolled away: the
    // thrust line's moment puts much of the weight on the unbraked nose wheel.)
    const struct {
        const char *path;
        bool let_go;
    } holds[] = {{trainer, false},
                 {trainer, true},
                 {"Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf", false},
                 {"Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf", true}};
    for (const auto &h : holds) {
        SCOPED_TRACE(std::string(h.path) + (h.let_go ? ", controls let go" : ", heading held"));
        ASSERT_NO_FATAL_FAILURE(ready(h.path));
        set(HL_THRO, 1.0f), set(HL_PROP, 1.0f), set(HL_MIXT, 1.0f), set(HL_BRAKE, 1.0f);
        for (int n = 0; n < 30 * 60; ++n) {
            if (h.let_go) {
                headless_stick(HL_PTCH, 0.0f);
                headless_stick(HL_ROLL, 0.0f);
                headless_stick(HL_HDNG, 0.0f);
                headless_step(frame_s);
            } else {
                roll_step();
            }
        }
        EXPECT_LT(std::fabs(flt[0].V_msc), 0.2f) << "held on the brakes at full power";
        EXPECT_GT(flt[0].POINT_thrust[0], 1800.0f) << "against the engine's full static thrust";
    }

    // Touchdown at 1.1 times the landing-flap stall speed, idle, full flap, full brakes: the
    // mean deceleration to a stop stays below a third of g (braked at a tyre's peak grip it
    // was 0.37 g) and above a sixth.
    ASSERT_NO_FATAL_FAILURE(ready(trainer));
    set(HL_THRO, 0.0f), set(HL_FLAP, 1.0f), set(HL_BRAKE, 1.0f);
    const float v0 = 1.1f * pln[0].Vso_kts * con.ktstomsc;
    flt[0].vz = -v0;
    float run = 0.0f;
    int n = 0;
    do {
        roll_step();
        run += flt[0].V_msc * frame_s;
    } while (++n < 60 * 60 && flt[0].V_msc >= 0.5f);
    ASSERT_LT(n, 60 * 60) << "stopped";
    const float g_mean = v0 * v0 / (2.0f * run) / con.g;
    EXPECT_LT(g_mean, 0.33f) << run << " m";
    EXPECT_GT(g_mean, 0.17f) << run << " m";
}

// The fastest ground speed (kt) and the widest swing of the heading (degrees) of the run so far.
struct hold_seen {
    float psi0 = 0.0f, fastest_kt = 0.0f, swung_deg = 0.0f;
} seen;
void look_at_hold()
{
    const flt_struct &f = flt[0];
    seen.fastest_kt = std::fmax(seen.fastest_kt, std::hypot(f.vx, f.vz) * con.msctokts);
    seen.swung_deg = std::fmax(seen.swung_deg, std::fabs(fltwrap(f.psi - seen.psi0, -180.0f, 180.0f)));
}

TEST_F(level_ground_flight_test, TheParkingBrakeHoldsEveryShippedAircraftAtFullThrustForAMinuteInTheFirstFlightsFrost)
{
    // The weather a new installation starts in (-5 C: the dry runway's grip falls to 0.8, with
    // gusts), parking brake set, full throttle from the first frame, hands off for a minute.
    // The glider and the orbiter have no thrust on the ground, the helicopter no brakes. The
    // B-52 slid away at full power on both counts: the brakes' torque shared evenly among the
    // braked legs left half of it on the outriggers, which carry next to nothing; and light,
    // its rear trucks alone could not hold it (its forward trucks steer, and brake too).
    const char *const b52 = "Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf";
    const struct {
        const char *path;
        float weight_kg, fuel;  // 0 and -1: as the aircraft loads
    } holds[] = {{"Aircraft:General Aviation:Trainer:Trainer.acf", 0.0f, -1.0f},
                 {"Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf", 0.0f, -1.0f},
                 {b52, 0.0f, -1.0f},
                 {b52, 100000.0f, 0.1f},
                 {"Aircraft:Heavy Metal:B747-400 United:United-Air.acf", 0.0f, -1.0f},
                 {"Aircraft:Heavy Metal:KC-10:KC-10.acf", 0.0f, -1.0f}};
    const float fps = 30.0f;
    for (const auto &h : holds) {
        SCOPED_TRACE(std::string(h.path) + " at " + std::to_string(static_cast<int>(h.weight_kg)) + " kg");
        ASSERT_NO_FATAL_FAILURE(load(h.path));
        // Parked first: the park's start puts the standard day back, the run's weather then
        // comes on top of it.
        headless_park(0.0f, 1);
        headless_run run;
        run.parked = run.placed = run.engines_running = run.start_weather = true;
        run.weight_kg = h.weight_kg, run.fuel = h.fuel;
        run.fps = fps, run.seconds = 60.0f;
        run.events = {{0.0f, HL_THRO, 1.0f}};
        run.each_frame = look_at_hold;
        seen = hold_seen{flt[0].psi};
        ASSERT_EQ(headless_fly(run, nullptr), HL_DONE);
        look_at_hold();
        ASSERT_LE(con.sl_T_cel, 0.0f) << "in frost";
        float thrust = 0.0f;
        for (int e = 0; e < pln[0].num_engines; ++e) thrust += flt[0].POINT_thrust[e];
        EXPECT_GT(thrust, 0.15f * headless_mass() * con.g) << "at full thrust";
        EXPECT_LT(seen.fastest_kt, 1.0f) << "held";
        EXPECT_LT(seen.swung_deg, 5.0f) << "its heading held";
    }
}

}  // namespace

}  // namespace flight_model_wheel_brakes_test
