// The navaid search's distance comparison and the runway captions the scenery asks for.
#include <gtest/gtest.h>

#include <cstring>

#include "HL_TYPES.H"
#include "SHELL.H"

namespace {

TEST(RunwayNavaid, NavaidNearerAllowsATenthOfADegree)
{
    vec_nav.assign(2, vec_nav_struct{});
    vec_nav[0].lat = 1.05f;
    vec_nav[1].lat = 1.2f;
    flt[0].lat = flt[0].lon = 0.0f;
    float best = 1.0f;
    // The navaid lies 1.05 degrees off, farther than the best of 1.0 but within the tenth, so it
    // is taken and best rises to 1.05.
    EXPECT_EQ(navaid_nearer(0, &best), 1);
    EXPECT_NEAR(best, 1.05f, 1e-6);
    // 1.2 is beyond 1.05 + 0.1 = 1.15, so it is refused and best stays.
    EXPECT_EQ(navaid_nearer(1, &best), 0);
    EXPECT_NEAR(best, 1.05f, 1e-6);
    // Indices just past either end of the two-entry list are refused.
    EXPECT_EQ(navaid_nearer(2, &best), 0);
    EXPECT_EQ(navaid_nearer(-1, &best), 0);
    vec_nav.clear();
}

TEST(RunwayNavaid, RunwayCaptions)
{
    // H1 gets PAD, the x of 27x is dropped where the L of 09L stays, and an empty number leaves
    // the bare prefix with its trailing space.
    const struct {
        const char *number, *caption;
    } rows[] = {{"09L", "RWY 09L"}, {"H1", "PAD H1"}, {"27x", "RWY 27"}, {"", "RWY "}};
    for (const auto &r : rows) {
        char number[8], out[500];
        std::strcpy(number, r.number);
        runway_label(number, out);
        EXPECT_STREQ(out, r.caption);
    }
}

}  // namespace
