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

class Failures : public ::testing::Test {
protected:
    global_kept<float> mtbf{mean_time_between_failure_hrs};
    void SetUp() override
    {
        kvtest::clear_shared_records();
        clk.prd = 1.0f / 60.0f, clk.puff1 = 1;
        fail_now = 0;
        mean_time_between_failure_hrs = 250.0f;
        pln[0].num_engines = 8;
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
        for (int s = 0; s < 174; ++s) flt[0].fail_stat[s] = mode, flt[0].fail_tm_v[s] = value;
    }
};

TEST_F(Failures, FailNowSkipsMissingEnginesAndPacksTheWords)
{
    pln[0].num_engines = 2;
    all_slots(5, 0.0f);
    failure_modes();  // the key not pressed: nothing
    for (int s = 0; s < 174; ++s) ASSERT_EQ(flt[0].fail_stat[s], 5) << s;
    fail_now = 1;
    failure_modes();
    EXPECT_EQ(fail_now, 0);
    for (int start : {50, 58, 66, 74, 98, 106, 114, 130})
        for (int e = 0; e < 8; ++e) EXPECT_EQ(flt[0].fail_stat[start + e], e < 2 ? 6 : 5) << start + e;
    for (int s : {0, 9, 45, 82, 97, 122, 129, 138, 173}) EXPECT_EQ(flt[0].fail_stat[s], 6) << s;

    // Bit b of word w is slot 32 w + b; slots past 173 do not exist.
    for (int w = 0; w < 8; ++w)
        for (int b = 0; b < 32; ++b) {
            const int s = 32 * w + b;
            const bool set_bit = (static_cast<unsigned>(flt[0].comp_fail_stat[w]) >> b) & 1u;
            EXPECT_EQ(set_bit, s < 174 && flt[0].fail_stat[s] == 6) << s;
        }
    EXPECT_EQ(static_cast<unsigned>(flt[0].comp_fail_stat[5]) >> 14, 0u);
}

TEST_F(Failures, ThresholdModesAtTheirFirstEvaluation)
{
    struct row {
        const char *what;
        int mode;
        float value, kts, h;
        int fails;
    } rows[] = {
        {"speed 150, flying 149", 3, 150.0f, 149.0f, 0.0f, 0},
        {"speed 150, flying 151", 3, 150.0f, 151.0f, 0.0f, 1},
        {"altitude 1000 m at 999 m", 4, 1000.0f, 0.0f, 999.0f, 0},
        {"altitude 1000 m at 1001 m", 4, 1000.0f, 0.0f, 1001.0f, 1},
        {"own mean time 0", 1, 0.0f, 0.0f, 0.0f, 1},
        {"timer still running", 2, 0.5f, 0.0f, 0.0f, 0},
        {"failed stays failed", 6, 0.0f, 0.0f, 0.0f, 1},
    };
    for (const row &r : rows) {
        SetUp();
        flt[0].fail_stat[9] = r.mode, flt[0].fail_tm_v[9] = r.value;
        flt[0].V_ind_kts = r.kts, flt[0].h = r.h;
        failure_modes();
        EXPECT_EQ(flt[0].fail_stat[9] == 6, r.fails == 1) << r.what;
    }
}

TEST_F(Failures, TimerOfOneAndAHalfMinutes)
{
    flt[0].fail_stat[14] = 2, flt[0].fail_tm_v[14] = 1.5f;
    int failed_at = -1;
    for (int frame = 1; frame <= 120 * 60 && failed_at < 0; ++frame) {
        clk.puff1 = frame % 60 == 0;
        failure_modes();
        if (flt[0].fail_stat[14] == 6) failed_at = frame;
    }
    // The minutes run out after 90 s of frames; the next once-a-second evaluation fails it.
    EXPECT_GE(failed_at, 90 * 60);
    EXPECT_LE(failed_at, 91 * 60);
    EXPECT_EQ(failed_at % 60, 0);
}

TEST_F(Failures, FailurePageForTheSystemsThatHaveOne)
{
    struct row {
        int slot, page;
    } rows[] = {{45, 4}, {19, 4}, {55, 4}, {100, 4}, {9, 0}, {66, 0}, {114, 0}};
    for (const row &r : rows) {
        SetUp();
        flt[0].fail_stat[r.slot] = 5;
        fail_now = 1;
        failure_modes();
        EXPECT_EQ(flt[0].fail_stat[r.slot], 6) << r.slot;
        EXPECT_EQ(set.ECAM_mode, r.page) << r.slot;
    }
}

TEST_F(Failures, GlobalMeanTimeRateOverAMillionEvaluations)
{
    // Slots 0-137 in mode 0 with a mean time of 2 hours: each evaluation fails with
    // probability (547/32768)^2 x 16384/32768 (the three draws' chances in 15-bit steps).
    mean_time_between_failure_hrs = 2.0f;
    const double p1 = 547.0 / 32768.0, p = p1 * p1 * 16384.0 / 32768.0;
    long evaluations = 0, failures = 0;
    all_slots(0, 0.0f);
    const long seconds = 1000000 / 138 + 1;
    for (long t = 0; t < seconds; ++t) {
        failure_modes();
        for (int s = 0; s < 174; ++s)
            if (flt[0].fail_stat[s] == 6) {
                ASSERT_LT(s, 138) << "an airframe part failed without the fail-now key";
                ++failures;
                flt[0].fail_stat[s] = 0;
            }
        evaluations += 138;
    }
    const double expected = p * evaluations, sigma = std::sqrt(expected * (1.0 - p));
    EXPECT_NEAR(static_cast<double>(failures), expected, 3.0 * sigma) << evaluations << " evaluations";
}

}  // namespace
