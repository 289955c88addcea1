// The frame budget's reading of a case's runs (tools/timing/FRAME_BUDGET.H): a run that measured
// nothing is tried again and never becomes a figure.
#include <gtest/gtest.h>

#include <vector>

#include "FRAME_BUDGET.H"

namespace {

using frame_budget::run;

// The status is kept apart from the measured flag, so a run can hold good figures and still count
// as failed: status 1 below stays in the median but stops the verdict from passing.
run measured(double busy, double calls, int status = 0) { return run{true, status, {busy, calls}}; }
// A run that drew nothing at its size: what it printed, if anything, is zeros.
run nothing() { return run{false, 3, {0.0, 0.0}}; }

struct verdict_case {
    const char *what;
    std::vector<run> runs;
    int measured, unmeasured, failed;
    std::vector<double> median;  // empty: no figure
    bool passes;
};

// Each figure gets its own median across the measured runs: busy 10, 12, 11 gives 11 and calls
// 1700, 1750, 1720 gives 1720. With one run empty, the two left average to 11 and 1725; a zero
// counted among them would give 10 and 1700. One unmeasured or failed run is enough to fail the
// case.
const verdict_case verdict_cases[] = {
    {"three runs that measured", {measured(10, 1700), measured(12, 1750), measured(11, 1720)}, 3, 0, 0, {11, 1720}, true},
    {"one run measured nothing: the median of the other two, not a zero among them",
     {measured(10, 1700), nothing(), measured(12, 1750)}, 2, 1, 0, {11, 1725}, false},
    {"the one that measured nothing first: no zero either", {nothing(), measured(10, 1700), measured(12, 1750)}, 2, 1, 0,
     {11, 1725}, false},
    {"no run measured: no figure at all", {nothing(), nothing(), nothing()}, 0, 3, 0, {}, false},
    {"a run where our code allocated measured, and fails the budget",
     {measured(10, 1700), measured(12, 1750, 1), measured(11, 1720)}, 3, 0, 1, {11, 1720}, false},
    {"a single run", {measured(9.5, 1600)}, 1, 0, 0, {9.5, 1600}, true},
};

TEST(FrameBudget, ARunThatMeasuredNothingIsNeverAFigure)
{
    for (const verdict_case &c : verdict_cases) {
        SCOPED_TRACE(c.what);
        const frame_budget::verdict v = frame_budget::judge(c.runs);
        EXPECT_EQ(v.measured, c.measured);
        EXPECT_EQ(v.unmeasured, c.unmeasured);
        EXPECT_EQ(v.failed, c.failed);
        // Exact comparison works because these medians are exactly representable; an empty
        // expected list also rejects a figure of zeros.
        EXPECT_EQ(v.median, c.median);
        EXPECT_EQ(v.passes(), c.passes);
    }
}

TEST(FrameBudget, ARunThatMeasuredNothingIsTriedAgainUpToItsTries)
{
    struct retry_case {
        const char *what;
        run last;
        // Counts the try that gave the last run, so reaching TRIES ends the retries. The row for
        // the second try needs TRIES to be above 2.
        int tries;  // made so far
        bool again;
    } retry_cases[] = {
        {"measured at its first try", measured(10, 1700), 1, false},
        {"measured after a retry", measured(10, 1700), 2, false},
        {"nothing at the first try", nothing(), 1, true},
        {"nothing at the second", nothing(), 2, true},
        {"nothing at the last: reported", nothing(), frame_budget::TRIES, false},
        {"an allocation is a measurement, not a retry", measured(10, 1700, 1), 1, false},
    };
    for (const retry_case &c : retry_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(frame_budget::try_again(c.last, c.tries), c.again);
    }
}

TEST(FrameBudget, TheMedianOfAnEvenCountIsTheMeanOfItsMiddle)
{
    // Unsorted on purpose: the middle element as given is 1, the median 2.
    EXPECT_DOUBLE_EQ(frame_budget::median({3.0, 1.0, 2.0}), 2.0);
    EXPECT_DOUBLE_EQ(frame_budget::median({4.0, 1.0}), 2.5);
    // Zero here is no measurement, so judge has to leave its median list empty when no run
    // measured.
    EXPECT_DOUBLE_EQ(frame_budget::median({}), 0.0);
}

}  // namespace
