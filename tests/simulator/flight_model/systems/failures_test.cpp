// Failure modes: the timers, the once-a-second modes, the engine groups, the fail-now key,
// the failure page and the packed failure words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "shipped_install.H"
#include "HL_CLOCK.H"
#include "shared_records.H"

namespace {

// Each test writes modes and parameters into the slots of plane 0, calls failure_modes and reads
// the slots back. The table tests call SetUp again for each row to start from cleared records.
class Failures : public ::testing::Test {
protected:
    global_kept<float> mtbf{mean_time_between_failure_hrs};
    void SetUp() override
    {
        kvtest::clear_shared_records();
        // With puff1 on, every call of failure_modes counts as a once-a-second evaluation, unless
        // the test drives the tick itself.
        clk.prd = 1.0f / 60.0f, clk.puff1 = 1;
        fail_now = 0;
        mean_time_between_failure_hrs = 250.0f;
        // The fail-now key skips engines the plane lacks, so a slot such as FAIL_ENGINE_FIRST + 5
        // can fail only with at least six.
        pln[0].num_engines = 8;
        // A fixed seed repeats the same random draws, so the statistical test gives the same count
        // on each run.
        kv_srand(12345);
    }
    void TearDown() override
    {
        clk.puff1 = 0;
        fail_now = 0;
    }
    // Every slot in `mode` with parameter `value`.
    static void all_slots(int mode, float value)
    {
        for (int s = 0; s < FAIL_KINDS; ++s) flt[0].fail_stat[s] = mode, flt[0].fail_tm_v[s] = value;
    }
};

TEST_F(Failures, FailNowSkipsMissingEnginesAndPacksTheWords)
{
    pln[0].num_engines = 2;
    all_slots(FAIL_MODE_FAIL_KEY, 0.0f);
    failure_modes();  // the key not pressed: nothing
    for (int s = 0; s < FAIL_KINDS; ++s) ASSERT_EQ(flt[0].fail_stat[s], FAIL_MODE_FAIL_KEY) << s;
    fail_now = 1;
    failure_modes();
    // The call uses up the key press, so one press acts on one pass only.
    EXPECT_EQ(fail_now, 0);
    for (int start : {FAIL_ENGINE_FIRST, FAIL_SEIZURE_FIRST, FAIL_CLUTCH_FIRST, FAIL_REVERSER_FIRST, FAIL_OIL_FIRST,
                      FAIL_FUEL_PUMP_FIRST, FAIL_GENERATOR_FIRST, FAIL_FADEC_FIRST})
        for (int e = 0; e < FAIL_ENGINE_GROUP_SIZE; ++e)
            EXPECT_EQ(flt[0].fail_stat[start + e], e < 2 ? FAIL_MODE_FAILED : FAIL_MODE_FAIL_KEY) << start + e;
    // Kinds outside those groups fail whatever the engine count: the gap after the reversers, the inverters.
    const int others[] = {FAIL_VACUUM,        FAIL_NAV1,           FAIL_HYDRAULICS, FAIL_REVERSER_FIRST + FAIL_ENGINE_GROUP_SIZE,
                          FAIL_OIL_FIRST - 1, FAIL_INVERTER_FIRST, FAIL_INVERTER_FIRST + 7,
                          FAIL_PART_FIRST,    FAIL_PART_LAST};
    for (int s : others)
        EXPECT_EQ(flt[0].fail_stat[s], FAIL_MODE_FAILED) << s;

    // Bit b of word w is slot 32 w + b; slots past 173 do not exist.
    for (int w = 0; w < FAIL_PACKED_WORDS; ++w)
        for (int b = 0; b < 32; ++b) {
            // Slot 173, the last one, is bit 13 of word 5, as 5 x 32 + 13 = 173.
            const int s = 32 * w + b;
            const bool set_bit = (static_cast<unsigned>(flt[0].comp_fail_stat[w]) >> b) & 1u;
            // The range test comes first so that kind_failed is not asked about slots beyond the
            // last one.
            EXPECT_EQ(set_bit, s < FAIL_KINDS && kind_failed(flt[0], s)) << s;
        }
    // Bits 14 and up of the last word belong to no slot. The cast makes the shift bring in zeros
    // even if the top bit were set.
    EXPECT_EQ(static_cast<unsigned>(flt[0].comp_fail_stat[5]) >> 14, 0u);
}

TEST_F(Failures, ThresholdModesAtTheirFirstEvaluation)
{
    struct row {
        const char *what;
        int mode;
        // The unit of value follows the mode: knots, metres, hours of mean time or minutes of
        // timer. The half-minute timer cannot run out within the single frame evaluated here.
        float value, kts, h;
        int fails;
    } rows[] = {
        {"speed 150, flying 149", FAIL_MODE_ABOVE_SPEED, 150.0f, 149.0f, 0.0f, 0},
        {"speed 150, flying 151", FAIL_MODE_ABOVE_SPEED, 150.0f, 151.0f, 0.0f, 1},
        {"altitude 1000 m at 999 m", FAIL_MODE_ABOVE_ALTITUDE, 1000.0f, 0.0f, 999.0f, 0},
        {"altitude 1000 m at 1001 m", FAIL_MODE_ABOVE_ALTITUDE, 1000.0f, 0.0f, 1001.0f, 1},
        {"own mean time 0", FAIL_MODE_MEAN_TIME, 0.0f, 0.0f, 0.0f, 1},
        {"timer still running", FAIL_MODE_TIMER, 0.5f, 0.0f, 0.0f, 0},
        {"failed stays failed", FAIL_MODE_FAILED, 0.0f, 0.0f, 0.0f, 1},
    };
    for (const row &r : rows) {
        SetUp();
        flt[0].fail_stat[FAIL_NAV1] = r.mode, flt[0].fail_tm_v[FAIL_NAV1] = r.value;
        flt[0].V_ind_kts = r.kts, flt[0].h = r.h;
        failure_modes();
        EXPECT_EQ(kind_failed(flt[0], FAIL_NAV1), r.fails == 1) << r.what;
    }
}

TEST_F(Failures, TimerOfOneAndAHalfMinutes)
{
    flt[0].fail_stat[FAIL_DME] = FAIL_MODE_TIMER, flt[0].fail_tm_v[FAIL_DME] = 1.5f;
    int failed_at = -1;
    for (int frame = 1; frame <= 120 * 60 && failed_at < 0; ++frame) {
        // The tick comes on every 60th frame only, while the timer has to count down on all of
        // them.
        clk.puff1 = frame % 60 == 0;
        failure_modes();
        if (kind_failed(flt[0], FAIL_DME)) failed_at = frame;
    }
    // The minutes run out after 90 s of frames; the next once-a-second evaluation fails it.
    EXPECT_GE(failed_at, 90 * 60);
    // 1.5 minutes are 5,400 frames. Rounding in the countdown may leave a trace at frame 5,400,
    // which moves the failure to the next tick at 5,460, so both are accepted.
    EXPECT_LE(failed_at, 91 * 60);
    EXPECT_EQ(failed_at % 60, 0);
}

TEST_F(Failures, FailurePageForTheSystemsThatHaveOne)
{
    struct row {
        int slot, page;
    } rows[] = {{FAIL_HYDRAULICS, 4},      {FAIL_ELEVATOR_JAMMED_DOWN, 4}, {FAIL_ENGINE_FIRST + 5, 4},
                {FAIL_OIL_FIRST + 2, 4},   {FAIL_NAV1, 0},                 {FAIL_CLUTCH_FIRST, 0},
                {FAIL_GENERATOR_FIRST, 0}};
    for (const row &r : rows) {
        SetUp();
        // Only this slot answers the key, so the page that comes up belongs to it; 0 means that no
        // page was called up.
        flt[0].fail_stat[r.slot] = FAIL_MODE_FAIL_KEY;
        fail_now = 1;
        failure_modes();
        EXPECT_EQ(flt[0].fail_stat[r.slot], FAIL_MODE_FAILED) << r.slot;
        EXPECT_EQ(set.ECAM_mode, r.page) << r.slot;
    }
}

TEST_F(Failures, GlobalMeanTimeRateOverAMillionEvaluations)
{
    // Slots 0-137 in mode 0 with a mean time of 2 hours: each evaluation fails with
    // probability (547/32768)^2 x 16384/32768 (the three draws' chances in 15-bit steps).
    mean_time_between_failure_hrs = 2.0f;
    // Comes to about 1.393e-4 per evaluation, close to one failure in the 7,200 seconds of two
    // hours.
    const double p1 = 547.0 / 32768.0, p = p1 * p1 * 16384.0 / 32768.0;
    long evaluations = 0, failures = 0;
    all_slots(FAIL_MODE_RANDOM, 0.0f);
    // Each call evaluates the 138 slots below FAIL_PART_FIRST, so 7,247 calls give 1,000,086
    // evaluations; the + 1 makes up for the division rounding down.
    const long seconds = 1000000 / FAIL_PART_FIRST + 1;
    for (long t = 0; t < seconds; ++t) {
        failure_modes();
        for (int s = 0; s < FAIL_KINDS; ++s)
            if (kind_failed(flt[0], s)) {
                ASSERT_LT(s, FAIL_PART_FIRST) << "an airframe part failed without the fail-now key";
                ++failures;
                // Put back at once, since a failed slot stays failed and would no longer be drawn,
                // though it is still counted as an evaluation.
                flt[0].fail_stat[s] = FAIL_MODE_RANDOM;
            }
        evaluations += FAIL_PART_FIRST;
    }
    const double expected = p * evaluations, sigma = std::sqrt(expected * (1.0 - p));
    // About 139 failures are expected with a sigma near 11.8, so the count may stray by some 35
    // either way.
    EXPECT_NEAR(static_cast<double>(failures), expected, 3.0 * sigma) << evaluations << " evaluations";
}

}  // namespace
