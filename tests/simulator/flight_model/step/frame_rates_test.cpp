// Every shipped aircraft with engines flies the same at 10 to 120 frames a second: its run-up
// on the brakes, its take-off and its climb agree within 2 % across the frame rates, and at
// every rate its tanks lose what its fuel flow integrates to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "level_ground_test.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_frame_rates_test {

namespace {

const float frame_rates[] = {10.0f, 15.0f, 30.0f, 60.0f, 120.0f};

struct aircraft_case {
    const char *name, *path;
};
// Its name in the tests' names (not the bytes of its pointers).
void PrintTo(const aircraft_case &c, std::ostream *os) { *os << c.name; }

const aircraft_case shipped_powered[] = {
    {"Airliner", "Aircraft:Heavy Metal:B747-400 United:United-Air.acf"},
    {"Tanker", "Aircraft:Heavy Metal:KC-10:KC-10.acf"},
    {"Bomber", "Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf"},
    {"Columbia", "Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf"},
    {"Trainer", "Aircraft:General Aviation:Trainer:Trainer.acf"},
    {"Helicopter", "Aircraft:Helicopters:Helicopter:Helicopter.acf"},
};

// The fuel a run's tanks lose against what its engines' flow integrates to, kilograms.
struct fuel_account {
    float start = 0.0f;
    double flowed = 0.0;
};

float fuel_aboard() { return flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2]; }

float total_thrust()
{
    float sum = 0.0f;
    for (int e = 0; e < intlim(pln[0].num_thrustpoints, 0, 8); ++e) sum += flt[0].POINT_thrust[e];
    return sum;
}

// The account being kept, and a frame's part of it: the flow the frame burns, counted before
// the frame burns it.
fuel_account *counting = nullptr;
void count_fuel(float prd)
{
    if (!counting) return;
    for (int e = 0; e < intlim(pln[0].num_engines, 0, 8); ++e) counting->flowed += double(flt[0].ENGN_FF_[e]) * prd;
}

class FrameRates : public level_ground_flight_test, public ::testing::WithParamInterface<aircraft_case> {
protected:
    fuel_account fuel;

    void TearDown() override
    {
        counting = nullptr;
        level_ground_flight_test::TearDown();
    }

    // The share of its tanks an aircraft at its maximum mass takes: full, unless they would
    // carry it past that mass (a tanker's).
    static float fuel_share()
    {
        const pln_struct &a = pln[0];
        return a.m_fuel_tot > 0.0f ? fltmin2(1.0f, 0.999f * (a.m_max - a.m_empty) / a.m_fuel_tot) : 0.0f;
    }
    // At its maximum mass with full tanks, engines running at idle, parked heading north with
    // its parking brake set.
    void park(const char *path)
    {
        C_plus_C(app_path, path, pln[0].path);
        ASSERT_EQ(headless_load_plane(), 1) << path;
        ASSERT_EQ(headless_load(pln[0].m_max, fuel_share()), 1) << path;
        headless_weather(0.0f, 0.0f, 0.0f);
        headless_park(0.0f, 1);
        engines_running(0.0f);
        headless_holds_off();
        for (headless_control lever : {HL_PROP, HL_MIXT}) headless_set({0.0f, lever, 1.0f});
        headless_set({0.0f, HL_THRO, 0.0f});
        headless_set({0.0f, HL_BRAKE, 1.0f});
        start_counting();
    }
    void start_counting()
    {
        fuel = fuel_account();
        fuel.start = fuel_aboard();
        counting = &fuel;
    }
    static void step(float prd)
    {
        count_fuel(prd);
        headless_step(prd);
    }
    // The fuel burnt since the count began, within 1 % of the flow's integral.
    void expect_fuel_is_the_flow(const char *what, float fps) const
    {
        const double burnt = fuel.start - fuel_aboard();
        EXPECT_NEAR(burnt, fuel.flowed, 0.01 * fuel.flowed)
            << what << " at " << fps << " frames a second: kg burnt against the flow's kg";
    }
};

std::string rates_text(const float (&v)[5])
{
    std::string s;
    for (int k = 0; k < 5; ++k)
        s += std::to_string(static_cast<int>(frame_rates[k])) + ": " + std::to_string(v[k]) + (k < 4 ? ", " : "");
    return s;
}

// Within 2 % of one another: the largest over the smallest.
void expect_agree(const char *what, const float (&v)[5])
{
    const float lo = *std::min_element(v, v + 5), hi = *std::max_element(v, v + 5);
    EXPECT_GT(lo, 0.0f) << what << ": " << rates_text(v);
    EXPECT_LE(hi, 1.02f * lo) << what << " at 10 to 120 frames a second: " << rates_text(v);
}

TEST_P(FrameRates, RunUpTakeOffAndClimbAgreeAndTheFuelIsTheFlow)
{
    const aircraft_case &ac = GetParam();
    float run_up[5] = {}, take_off[5] = {}, climb[5] = {};
    for (int k = 0; k < 5; ++k) {
        const float fps = frame_rates[k], dt = 1.0f / fps;
        SCOPED_TRACE(std::string(ac.name) + " at " + std::to_string(static_cast<int>(fps)) + " frames a second");

        // The run-up: 10 s at idle, then 20 s at full throttle on the brakes; the thrust of its
        // last 5 s (a rotorcraft's collective down: the rotor's thrust pushes down).
        ASSERT_NO_FATAL_FAILURE(park(ac.path));
        for (int n = 0; n < static_cast<int>(10.0f * fps); ++n) step(dt);
        headless_set({0.0f, HL_THRO, 1.0f});
        double sum = 0.0;
        const int frames = static_cast<int>(20.0f * fps), last = static_cast<int>(5.0f * fps);
        for (int n = 0; n < frames; ++n) {
            step(dt);
            if (n >= frames - last) sum += std::fabs(total_thrust());
        }
        run_up[k] = static_cast<float>(sum / last);
        expect_fuel_is_the_flow("the run-up", fps);

        if (headless_rotorcraft()) {
            // A rotorcraft's take-off: the collective raised to 0.7 from the run-up, the
            // attitude and heading held; the height 10 s on.
            start_counting();
            const float y0 = flt[0].y, the0 = flt[0].the;
            headless_set({0.0f, HL_COLL, 0.7f});
            for (int n = 0; n < static_cast<int>(10.0f * fps); ++n) {
                const flt_struct &f = flt[0];
                headless_stick(HL_PTCH, fltlim(0.1f * (the0 - f.the) - 0.05f * f.Q, -1.0f, 1.0f));
                headless_stick(HL_ROLL, fltlim(-0.1f * f.phi - 0.05f * f.P, -1.0f, 1.0f));
                headless_stick(HL_HDNG, fltlim(-0.05f * fltwrap(f.psi, -180.0f, 180.0f) - 0.03f * f.R, -1.0f, 1.0f));
                step(dt);
            }
            take_off[k] = flt[0].y - y0;
        } else {
            // The take-off: from the brakes' release at full thrust to 1.2 stall speeds, the
            // nose wheel keeping the heading, the stick neutral; the distance rolled.
            headless_set({0.0f, HL_BRAKE, 0.0f});
            start_counting();
            const float x0 = flt[0].x, z0 = flt[0].z, vr = 1.2f * pln[0].est_Vs_msc;
            for (int n = 0; n < static_cast<int>(120.0f * fps) && pitot_cas_kts(0) * con.ktstomsc < vr; ++n) {
                const flt_struct &f = flt[0];
                headless_stick(HL_PTCH, 0.0f);
                headless_stick(HL_ROLL, 0.0f);
                headless_stick(HL_HDNG, fltlim(-0.2f * fltwrap(f.psi, -180.0f, 180.0f) - 0.1f * f.R, -1.0f, 1.0f));
                step(dt);
            }
            ASSERT_GE(pitot_cas_kts(0) * con.ktstomsc, vr);
            take_off[k] = std::hypot(flt[0].x - x0, flt[0].z - z0);
        }
        expect_fuel_is_the_flow("the take-off", fps);

        // The climb: from a steady climb at full throttle and twice the estimated stall speed
        // (which reads a fifth below the flown one; a rotorcraft at 60 kt, its collective at
        // 0.6), 30 s with the speed and the wings held; the height gained.
        headless_run run;
        run.fps = fps;
        run.seconds = 30.0f;
        const bool rotor = headless_rotorcraft();
        run.ias_factor = rotor ? 60.0f * con.ktstomsc / pln[0].est_Vs_msc : 2.0f;
        run.weight_kg = pln[0].m_max;
        run.fuel = fuel_share();
        run.engines_running = true;
        const float v = run.ias_factor * pln[0].est_Vs_msc;
        run.events = {{0.0f, HL_THRO, 1.0f}, {0.0f, HL_PROP, 1.0f}, {0.0f, HL_MIXT, 1.0f},
                      {0.0f, HL_SPEED, v},   {0.0f, HL_BANK, 0.0f}};
        if (rotor) run.events.push_back({0.0f, HL_COLL, 0.6f});
        // The count starts with the climb's first frame, after the trim.
        static float y0, prd;
        static fuel_account *climb_fuel;
        y0 = -1.0e9f, prd = dt, climb_fuel = &fuel;
        counting = nullptr;
        run.each_frame = [] {
            if (y0 == -1.0e9f) {
                y0 = flt[0].y;
                *climb_fuel = fuel_account();
                climb_fuel->start = fuel_aboard();
                counting = climb_fuel;
            }
            count_fuel(prd);
        };
        ASSERT_EQ(headless_fly(run, nullptr), HL_DONE);
        climb[k] = flt[0].y - y0;
        expect_fuel_is_the_flow("the climb", fps);
    }
    expect_agree("the run-up's thrust, N", run_up);
    expect_agree("the take-off's roll, m", take_off);
    expect_agree("the climb's height, m", climb);
}

// A frame longer than its skids' contact can follow leaves a light helicopter rocking on them
// and wandering off its spot; cut into short enough sub-steps it stands as it does at 60.
class SkidsAtFrameRates : public level_ground_flight_test {};

TEST_F(SkidsAtFrameRates, AHelicopterAtFullThrottleStandsStillOnItsSkids)
{
    for (const float fps : {10.0f, 15.0f, 20.0f, 30.0f}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(fps)) + " frames a second");
        C_plus_C(app_path, "Aircraft:Helicopters:Helicopter:Helicopter.acf", pln[0].path);
        ASSERT_EQ(headless_load_plane(), 1);
        headless_weather(0.0f, 0.0f, 0.0f);
        headless_park(0.0f, 1);
        engines_running(0.0f);
        headless_holds_off();
        headless_set({0.0f, HL_THRO, 1.0f});
        const float x0 = flt[0].x, z0 = flt[0].z, the0 = flt[0].the, phi0 = flt[0].phi;
        float moved = 0.0f, tilted = 0.0f, turned = 0.0f;
        for (int n = 0; n < static_cast<int>(20.0f * fps); ++n) {
            headless_step(1.0f / fps);
            const flt_struct &f = flt[0];
            moved = std::max(moved, std::hypot(f.x - x0, f.z - z0));
            tilted = std::max({tilted, std::fabs(f.the - the0), std::fabs(f.phi - phi0)});
            turned = std::max(turned, std::fabs(fltwrap(f.psi, -180.0f, 180.0f)));
        }
        EXPECT_LT(moved, 0.1f) << "m";
        EXPECT_LT(tilted, 1.0f) << "degrees of pitch or roll";
        EXPECT_LT(turned, 1.0f) << "degrees of heading";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedAircraft, FrameRates, ::testing::ValuesIn(shipped_powered),
                         [](const ::testing::TestParamInfo<aircraft_case> &i) { return std::string(i.param.name); });

}  // namespace

}  // namespace flight_model_frame_rates_test
