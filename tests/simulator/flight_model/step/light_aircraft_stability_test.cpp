// The light aircraft left alone after a trim: the wings stay near level, the spiral grows
// slowly, the trainer's phugoid dies out; and the flow around the fuselage that gives them
// their roll and yaw in sideslip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ELEMENTS.H"
#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "level_ground_test.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_light_aircraft_stability_test {

namespace {

const char *const glider = "Aircraft:Gliders:Glider:Glider.acf";
const char *const trainer = "Aircraft:General Aviation:Trainer:Trainer.acf";

class LightAircraftStability : public level_ground_flight_test {
protected:
    static void step(headless_control what, float value)
    {
        headless_event e;
        e.what = what, e.value = value;
        headless_set(e);
    }
    // Trimmed at `factor` stall speeds with the throttle at `throttle` (engines running where
    // there are any): the engine first settles for 20 s with the speed and wings held, then a
    // fresh trim, hands off.
    static void trimmed(float factor, float throttle)
    {
        const float ias = factor * pln[0].est_Vs_msc;
        headless_start(1500.0f, 0.0f, ias, 1);
        if (pln[0].num_engines > 0) {
            engines_running(0.0f);
            step(HL_THRO, throttle);
        }
        ASSERT_EQ(headless_trim_result(ias), HL_DONE);
        step(HL_SPEED, ias);
        step(HL_BANK, 0.0f);
        for (int n = 0; n < 20 * 60; ++n) headless_step(1.0f / 60.0f);
        headless_holds_off();
        headless_stick(HL_PTCH, 0.0f);
        headless_stick(HL_ROLL, 0.0f);
        headless_stick(HL_HDNG, 0.0f);
        ASSERT_EQ(headless_trim_result(ias), HL_DONE);
    }
    // The bank (degrees) each second of `seconds` of hands-off flight, the stick first held
    // `roll` to the right for one second.
    static std::vector<float> banks(float seconds, float roll)
    {
        std::vector<float> out;
        const int n = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < n; ++i) {
            headless_stick(HL_ROLL, i < 60 ? roll : 0.0f);
            headless_step(1.0f / 60.0f);
            if ((i + 1) % 60 == 0) out.push_back(flt[0].phi);
        }
        return out;
    }
};

struct stability_case {
    const char *path;
    float factor;    // trimmed speed, stall speeds
    float throttle;  // of the engine, where there is one
};
// The trainer at cruise and climb power, the glider between thermals.
const stability_case cases[] = {
    {trainer, 1.8f, 0.65f},
    {trainer, 1.5f, 1.0f},
    {glider, 1.6f, 0.0f},
};

TEST_F(LightAircraftStability, HandsOffTheWingsStayWithinTenDegreesOfLevelForAMinute)
{
    for (const stability_case &c : cases) {
        SCOPED_TRACE(c.path);
        load(c.path);
        trimmed(c.factor, c.throttle);
        const std::vector<float> phi = banks(60.0f, 0.0f);
        float worst = 0.0f;
        for (float b : phi) worst = std::max(worst, std::fabs(b));
        EXPECT_LT(worst, 10.0f) << "at " << c.factor << " stall speeds";
    }
}

TEST_F(LightAircraftStability, TheSpiralTakesTwentySecondsOrMoreToDouble)
{
    // The spiral is what a one-second roll leaves once the roll itself has died out: the
    // difference between the nudged flight and the same flight left alone.
    for (const stability_case &c : cases) {
        SCOPED_TRACE(c.path);
        load(c.path);
        trimmed(c.factor, c.throttle);
        const std::vector<float> alone = banks(30.0f, 0.0f);
        load(c.path);
        trimmed(c.factor, c.throttle);
        const std::vector<float> nudged = banks(30.0f, 0.1f);
        const float early = nudged[9] - alone[9], late = nudged[29] - alone[29];
        ASSERT_GT(std::fabs(early), 0.5f) << "the roll left no bank to follow";
        EXPECT_LT(late / early, 2.0f) << "bank off the undisturbed flight at 10 s " << early << ", at 30 s " << late;
    }
}

TEST_F(LightAircraftStability, TheTrainersPhugoidDiesOut)
{
    // The speed's swing about the undisturbed flight after a one-second pull, peak by peak.
    load(trainer);
    trimmed(1.8f, 0.65f);
    std::vector<float> alone;
    for (int i = 0; i < 120 * 60; ++i) {
        headless_step(1.0f / 60.0f);
        alone.push_back(flt[0].V_ind_kts);
    }
    load(trainer);
    trimmed(1.8f, 0.65f);
    std::vector<float> peaks;
    float last = 0.0f, before = 0.0f;
    for (int i = 0; i < 120 * 60; ++i) {
        headless_stick(HL_PTCH, i < 60 ? 0.2f : 0.0f);
        headless_step(1.0f / 60.0f);
        const float d = std::fabs(flt[0].V_ind_kts - alone[static_cast<size_t>(i)]);
        if (i > 1 && last > d && last > before && last > 0.2f) peaks.push_back(last);
        before = last, last = d;
    }
    ASSERT_GE(peaks.size(), 4u) << "no swing of the speed to follow";
    EXPECT_LT(peaks[3], 0.8f * peaks[0]) << "first swing " << peaks[0] << " kt, fourth " << peaks[3] << " kt";
}

TEST_F(LightAircraftStability, TheFlowAroundTheFuselageLiftsTheWindwardHighWing)
{
    // The trainer's high wing: with the air blowing to the right, the left (windward) root
    // gets upwash and the right root downwash, the reverse below the fuselage, nothing far out.
    load(trainer);
    int wing = -1;
    for (int l = PART_WING0; l < PART_VSTAB0 && wing < 0; ++l)
        if (pln[0].part_eq[l] && std::fabs(pln[0].dihednow[l]) < 45.0f) wing = l;
    ASSERT_GE(wing, 0);
    const fuselage_section root = fuselage_section_at(wing);
    ASSERT_GT(root.r, 0.3f);
    const float x0 = root.x, y0 = root.y;
    const struct {
        float x, y;
        int sign;
    } points[] = {
        {-0.8f, 1.2f, 1}, {0.8f, 1.2f, -1}, {-0.8f, -1.2f, -1}, {0.8f, -1.2f, 1}, {50.0f, 1.2f, 0},
    };
    for (const auto &p : points) {
        const float w = fuselage_upwash_ratio(root, x0 + p.x, y0 + p.y);
        if (p.sign == 0)
            EXPECT_NEAR(w, 0.0f, 1e-4f) << p.x << ", " << p.y;
        else
            EXPECT_GT(w * static_cast<float>(p.sign), 0.05f) << p.x << ", " << p.y;
        EXPECT_LE(std::fabs(w), 1.0f) << "more upwash than the air across the fuselage";
        // Mirror images across the fuselage get the opposite flow.
        EXPECT_NEAR(fuselage_upwash_ratio(root, x0 - p.x, y0 + p.y), -w, 1e-5f);
    }
}

TEST_F(LightAircraftStability, AFuselageInSideslipYawsFurtherOff)
{
    // The bodies alone, without the fin: sideslip one way yaws the nose further that way, in
    // equal measure both ways.
    load(glider);
    headless_start(1000.0f, 0.0f, 1.6f * pln[0].est_Vs_msc, 1);
    float N[2];
    for (int k = 0; k < 2; ++k) {
        const float beta = k == 0 ? 4.0f : -4.0f;
        flt_struct &f = flt[0];
        const float V = f.AV_msc, b = beta * con.degtorad;
        // Heading north, the nose `beta` right of the path.
        f.vx = -V * std::sin(b), f.vz = -V * std::cos(b), f.vy = 0.0f;
        plane_flow_values(0);
        ASSERT_NEAR(f.beta, beta, 0.05f);
        f.L = f.M = f.N = 0.0f;
        bodies_and_gear();
        N[k] = f.N;
    }
    EXPECT_GT(N[0], 0.0f);
    EXPECT_NEAR(N[1], -N[0], 0.02f * std::fabs(N[0]));
}

class WingBending : public level_ground_test {
protected:
    void SetUp() override
    {
        level_ground_test::SetUp();
        mean_time_between_failure_hrs = 1.0e6f;
    }
    void TearDown() override { headless_holds_off(); }
    // The right wing's tip: its rise (m) and its slope added to the dihedral (degrees).
    static float tip_rise() { return wing_bend_rise(PART_WING0 + 1, acf_elements(pln[0], PART_WING0 + 1) - 1); }
    static float tip_slope() { return wing_bend_slope(PART_WING0 + 1, acf_elements(pln[0], PART_WING0 + 1) - 1); }
};

TEST_F(WingBending, EachShippedWingsTipRisesInFlightAsTheTypesDoesAndMoreInAPull)
{
    // The tip's rise in level flight at 1.6 stall speeds, then in a pull: it goes with the
    // load the wing carries.
    const struct {
        const char *path;
        float least, most;  // the tip's rise at one g, m
    } cases[] = {
        {"Aircraft:Heavy Metal:B747-400 United:United-Air.acf", 0.8f, 4.0f},
        {"Aircraft:Heavy Metal:KC-10:KC-10.acf", 0.5f, 3.0f},
        {"Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf", 0.5f, 5.0f},
        {"Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf", 0.03f, 0.3f},
        {trainer, 0.02f, 0.3f},
        {glider, 0.15f, 0.6f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        load(c.path);
        const float ias = 1.6f * pln[0].est_Vs_msc;
        headless_start(1500.0f, 0.0f, ias, 1);
        ASSERT_EQ(headless_trim_result(ias), HL_DONE);
        for (int n = 0; n < 10; ++n) headless_step(1.0f / 60.0f);
        const float level = tip_rise(), level_g = flt[0].g_nrml;
        EXPECT_GT(level, c.least);
        EXPECT_LT(level, c.most);
        EXPECT_GT(tip_slope(), 0.0f);
        float pull = 0.0f, pull_g = 0.0f;
        for (int n = 0; n < 120; ++n) {
            headless_stick(HL_PTCH, 0.6f);
            headless_step(1.0f / 60.0f);
            if (flt[0].g_nrml > pull_g) pull_g = flt[0].g_nrml, pull = tip_rise();
        }
        ASSERT_GT(pull_g, 1.2f * level_g) << "the pull took no load";
        EXPECT_NEAR(pull / level, pull_g / level_g, 0.15f * pull_g / level_g) << level << " m at " << level_g << " g, " << pull << " m at " << pull_g << " g";
    }
}

}  // namespace

}  // namespace flight_model_light_aircraft_stability_test
