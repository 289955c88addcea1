// The forces kept for the force-vector display of the user aircraft: after a build-up
// sub-step they add up to the totals the flight model applied, so the display shows neither
// a stale force (a part that stopped making one) nor one counted twice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "io_temp_dir.H"
#include "shipped_install.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_force_display_test {

namespace {

struct sums {
    float side, normal, axial;
};

// Side, normal and axial components of the kept forces of parts first..last-1, every element.
sums kept(int first, int last)
{
    sums s{0, 0, 0};
    for (int part = first; part < last; ++part)
        for (int e = 0; e < ACF_ELEMENTS; ++e) {
            s.side += flt[0].force_XYZ[part][e][0];
            s.normal += flt[0].force_XYZ[part][e][1];
            s.axial += flt[0].force_XYZ[part][e][2];
        }
    return s;
}

void expect_sums(const sums &got, float side, float normal, float axial, const std::string &what)
{
    const float tol = 1e-3f * (std::fabs(side) + std::fabs(normal) + std::fabs(axial)) + 1e-3f;
    EXPECT_NEAR(got.side, side, tol) << what;
    EXPECT_NEAR(got.normal, normal, tol) << what;
    EXPECT_NEAR(got.axial, axial, tol) << what;
}

// Aerodynamic totals (flight-path axes) against the wings, bodies and gear legs; propulsive
// totals (body axes) against the engines.
void expect_kept_match_totals(const std::string &what)
{
    const flt_struct &f = flt[0];
    expect_sums(kept(PART_WING0, ACF_PARTS), f.fside_aero, f.fnrml_aero, f.faxil_aero, what + ", aerodynamic");
    expect_sums(kept(0, PART_WING0), f.fside_prop, f.fnrml_prop, f.faxil_prop, what + ", engines");
}

class ForceDisplay : public ::testing::TestWithParam<const char *> {
protected:
    alert_recorder alerts;
    void SetUp() override
    {
        use_shipped_install();
        sim_setupforlang(0);
        C_plus_C(app_path, GetParam(), pln[0].path);
        ASSERT_EQ(load_plane(0), 1);
    }
    void TearDown() override { prg.cycout = 0; }
};

TEST_P(ForceDisplay, KeptForcesAddUpToTheAppliedTotals)
{
    pln_struct &a = pln[0];
    headless_start(1000.0f, 0.0f, 1.4f * a.est_Vs_msc, 1);
    for (int i = 0; i < 60; ++i) headless_frame(1.0f / 60.0f);
    // The gear legs keep only the last of their three drag shares, and the fuselage speed
    // brake and weapons none: with those out of the air every applied force is kept.
    for (int d = PART_GEAR0; d < ACF_PARTS; ++d) a.gear_deploy[d] = 0.0f;
    flt[0].sbrk_rat = flt[0].sbrk_rqst = 0.0f;

    plane_forces();
    ASSERT_NE(flt[0].fnrml_aero, 0.0f);
    if (acf_engines(a) > 0 || acf_thrust_points(a) > 0) {
        ASSERT_NE(flt[0].faxil_prop, 0.0f) << "the engine makes no thrust";
    }
    expect_kept_match_totals("one sub-step");

    // Sub-steps follow each other within a frame: the second keeps its own forces only.
    plane_forces();
    expect_kept_match_totals("second sub-step");

    // A wing lost in flight makes no force any more and shows none; a failed engine shows
    // what it still applies (a stopped propeller nothing).
    int wing = PART_WING0;
    while (wing < ACF_FOIL_PARTS && !have_this_part(0, wing, 6)) ++wing;
    ASSERT_LT(wing, ACF_FOIL_PARTS);
    ASSERT_NE(kept(wing, wing + 1).normal, 0.0f);
    flt[0].fail_stat[FAIL_PART_BASE + wing] = FAIL_MODE_FAILED;
    if (acf_engines(a) > 0) flt[0].fail_stat[FAIL_SEIZURE_FIRST] = FAIL_MODE_FAILED;
    plane_forces();
    expect_kept_match_totals("after the failures");
    EXPECT_EQ(kept(wing, wing + 1).normal, 0.0f);
}

// A propeller (its blade forces summed into its thrust point) and four jets.
INSTANTIATE_TEST_SUITE_P(Shipped, ForceDisplay,
                         ::testing::Values("Aircraft:General Aviation:Trainer:Trainer.acf",
                                           "Aircraft:Heavy Metal:B747-400 United:United-Air.acf"));

}  // namespace

}  // namespace flight_model_force_display_test
