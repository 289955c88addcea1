// The same inputs give the same flight on the ground at 15 and at 50 or 60 frames a second: the
// airliner, the trainer and the other jets and singles held at full thrust on their brakes,
// straight, in calm air and in the weather a new installation starts in (-5 C, where a dry
// runway grips a fifth less, with wind and gusts), and the airliner's and trainer's take-off
// rolls to one speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "level_ground_test.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_frame_rate_test {

namespace {

const char *const airliner = "Aircraft:Heavy Metal:B747-400 United:United-Air.acf";
const char *const trainer = "Aircraft:General Aviation:Trainer:Trainer.acf";
const char *const tanker = "Aircraft:Heavy Metal:KC-10:KC-10.acf";
const char *const single = "Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf";

// The standard day without wind, or the weather a new installation starts in.
enum run_weather { CALM, START_WEATHER };

class FrameRate : public level_ground_flight_test {
protected:

    // Parked heading north at its own loading in the weather given, engines running at full
    // thrust, brakes as given: the aircraft loaded afresh, nothing of the run before carried
    // into it.
    static void run_up(const char *path, float parking, float toe, run_weather weather = CALM)
    {
        C_plus_C(app_path, path, pln[0].path);
        ASSERT_EQ(headless_load_plane(), 1) << path;
        headless_park(0.0f, 1);
        if (weather == START_WEATHER) headless_start_weather();
        else headless_weather(0.0f, 0.0f, 0.0f);
        engines_running(0.0f);
        headless_holds_off();
        for (headless_control lever : {HL_THRO, HL_PROP, HL_MIXT}) headless_set({0.0f, lever, 1.0f});
        headless_set({0.0f, HL_BRAKE, parking});
        place_lever(0, lever::l_brake_add, toe);
        place_lever(0, lever::r_brake_add, toe);
    }
    static float ground_speed_kts() { return std::hypot(flt[0].vx, flt[0].vz) * con.msctokts; }
};

TEST_F(FrameRate, FullThrustOnTheBrakesHoldsStillAndStraightForAMinute)
{
    const struct {
        const char *path;
        float fps;
        run_weather weather;
        float parking, toe, pedal;
        float thrust;  // N of the first engine at least: at full thrust all the while
    } runs[] = {{airliner, 60.0f, CALM, 1.0f, 0.0f, 0.0f, 2.0e5f},
                {airliner, 15.0f, CALM, 1.0f, 0.0f, 0.0f, 2.0e5f},
                {airliner, 50.0f, START_WEATHER, 1.0f, 0.0f, 0.0f, 2.0e5f},
                {airliner, 15.0f, START_WEATHER, 1.0f, 0.0f, 0.0f, 2.0e5f},
                {tanker, 15.0f, START_WEATHER, 1.0f, 0.0f, 0.0f, 2.0e5f},
                {trainer, 60.0f, CALM, 1.0f, 0.0f, 0.0f, 1800.0f},
                {trainer, 15.0f, CALM, 1.0f, 0.0f, 0.0f, 1800.0f},
                {trainer, 50.0f, START_WEATHER, 1.0f, 0.0f, 0.0f, 1800.0f},
                {trainer, 15.0f, START_WEATHER, 1.0f, 0.0f, 0.0f, 1800.0f},
                {trainer, 15.0f, CALM, 1.0f, 0.0f, -1.0f, 1800.0f},
                {trainer, 15.0f, CALM, 1.0f, 0.0f, 1.0f, 1800.0f},
                {trainer, 15.0f, CALM, 0.0f, 1.0f, 0.0f, 1800.0f},
                {single, 15.0f, START_WEATHER, 1.0f, 0.0f, 0.0f, 3000.0f}};
    for (const auto &r : runs) {
        SCOPED_TRACE(std::string(r.path) + " at " + std::to_string(static_cast<int>(r.fps)) + " frames a second, " +
                     (r.weather == CALM ? "calm, " : "the start weather, ") +
                     (r.parking > 0.0f ? "parking brake" : "both toe brakes") + ", pedal " +
                     std::to_string(static_cast<int>(r.pedal)));
        ASSERT_NO_FATAL_FAILURE(run_up(r.path, r.parking, r.toe, r.weather));
        const float psi0 = flt[0].psi;
        float fastest = 0.0f, swung = 0.0f;
        for (int n = 0; n < static_cast<int>(60.0f * r.fps); ++n) {
            headless_stick(HL_PTCH, 0.0f);
            headless_stick(HL_ROLL, 0.0f);
            headless_stick(HL_HDNG, r.pedal);
            headless_step(1.0f / r.fps);
            fastest = std::max(fastest, ground_speed_kts());
            swung = std::max(swung, std::fabs(fltwrap(flt[0].psi - psi0, -180.0f, 180.0f)));
        }
        EXPECT_LT(fastest, 1.0f) << "kt";
        EXPECT_LT(swung, 5.0f) << "degrees";
        EXPECT_GT(flt[0].POINT_thrust[0], r.thrust);
    }
}

TEST_F(FrameRate, ATakeOffRollToOneSpeedIsTheSameAtFifteenAndSixtyFramesASecond)
{
    // From the brakes' release at full thrust to 1.2 stall speeds, the nose wheel keeping the
    // heading, the stick neutral.
    for (const char *path : {airliner, trainer}) {
        SCOPED_TRACE(path);
        float rolled[2] = {};
        const float fps[2] = {60.0f, 15.0f};
        for (int k = 0; k < 2; ++k) {
            ASSERT_NO_FATAL_FAILURE(run_up(path, 1.0f, 0.0f));
            const float dt = 1.0f / fps[k];
            for (int n = 0; n < static_cast<int>(5.0f * fps[k]); ++n) headless_step(dt);  // spooled up
            headless_set({0.0f, HL_BRAKE, 0.0f});
            const float x0 = flt[0].x, z0 = flt[0].z, vr = 1.2f * pln[0].est_Vs_msc;
            for (int n = 0; n < static_cast<int>(90.0f * fps[k]) && pitot_cas_kts(0) * con.ktstomsc < vr; ++n) {
                const flt_struct &f = flt[0];
                headless_stick(HL_PTCH, 0.0f);
                headless_stick(HL_ROLL, 0.0f);
                headless_stick(HL_HDNG, fltlim(-0.2f * fltwrap(f.psi, -180.0f, 180.0f) - 0.1f * f.R, -1.0f, 1.0f));
                headless_step(dt);
            }
            ASSERT_GE(pitot_cas_kts(0) * con.ktstomsc, vr) << fps[k] << " frames a second";
            rolled[k] = std::hypot(flt[0].x - x0, flt[0].z - z0);
        }
        EXPECT_NEAR(rolled[1], rolled[0], 0.03f * rolled[0]) << "metres rolled at 15 against 60 frames a second";
    }
}

}  // namespace

}  // namespace flight_model_frame_rate_test
