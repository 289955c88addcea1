#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HL_WINDOWS.H"
#include "IO_AFL.H"
#include "afl_fixture.H"

namespace {

// The editor's starting airfoil, with a 10-degree linear range.
std::unique_ptr<airfoil_struct> default_airfoil()
{
    auto a = kvtest::zeroed_airfoil();
    for (int rt = 0; rt < 2; rt++)
        for (int re = 0; re < 2; re++) kvtest::plain_section(*a, rt, re, 0.25f);
    kvtest::plain_shape(*a);
    return a;
}

int row_of(int whole_degrees) { return whole_degrees > 0 ? whole_degrees + 540 : whole_degrees + 180; }

// Counts the alerts raised while it lives.
struct alert_counter {
    std::vector<int> types;
    alert_counter()
    {
        alert_test_hook = [this](int type, const char *const *) { types.push_back(type); };
    }
    ~alert_counter() { alert_test_hook = nullptr; }
};

}  // namespace

TEST(AirfoilModel, RowAnglesCoverTheCircleInWholeDegreesAndTenths)
{
    const struct {
        int row;
        float deg;
    } rows[] = {{0, -180}, {1, -179}, {159, -21}, {160, -20}, {161, -19.9f}, {360, 0},
                {559, 19.9f}, {560, 20}, {561, 21}, {585, 45}, {630, 90}, {720, 180}};
    for (const auto &r : rows) EXPECT_FLOAT_EQ(ret_alpha(r.row), r.deg) << "row " << r.row;
    // Rows outside the table follow the same rule.
    EXPECT_FLOAT_EQ(ret_alpha(721), 181);
    EXPECT_FLOAT_EQ(ret_alpha(-1), -181);
}

TEST(AirfoilModel, LiftIsLinearThenBendsToTheStallPeak)
{
    auto a = default_airfoil();
    a->clM[0][0] = 0.1f;
    a->clB[0][0] = 0.0f;
    a->Llinrange = 10.0f;
    a->Lpow = 2.0f;
    a->Lstall = 1.5f;
    a->almax[0][0] = 15.0f;
    EXPECT_FLOAT_EQ(afl_ret_cl(*a, 10.0f, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(afl_ret_cl(*a, 12.5f, 0, 0), 1.375f);
    EXPECT_FLOAT_EQ(afl_ret_cl(*a, 15.0f, 0, 0), 1.5f);
    EXPECT_FLOAT_EQ(afl_ret_cl(*a, 5.0f, 0, 0), 0.5f);
    // Just past the stall the lift drops by Ldrop1, and by Ldrop2 more at 20 degrees.
    EXPECT_NEAR(afl_ret_cl(*a, 15.0001f, 0, 0), 1.5f - a->Ldrop1, 1e-3);
    EXPECT_FLOAT_EQ(afl_ret_cl(*a, 20.0f, 0, 0), 1.5f - a->Ldrop1 - a->Ldrop2);
    // The negative side mirrors the curve about the lift at zero angle.
    EXPECT_FLOAT_EQ(afl_ret_cl(*a, -12.5f, 0, 0), -1.375f);
    EXPECT_FLOAT_EQ(afl_ret_cl(*a, -15.0f, 0, 0), -1.5f + a->Ldrop1);
    // Outside the band of the parametric curve there is no lift of its own.
    EXPECT_EQ(afl_ret_cl(*a, 25.0f, 0, 0), 0.0f);
}

TEST(AirfoilModel, DragAtTenDegreesIsDal10UnlessTheBucketIsThere)
{
    auto a = default_airfoil();
    EXPECT_FLOAT_EQ(afl_ret_cd(*a, 10.0f, 0, 0), a->Dal10);
    // Minimum drag where the linear lift equals DminCL.
    const float a0 = (a->DminCL - a->clB[0][0]) / a->clM[0][0];
    EXPECT_FLOAT_EQ(afl_ret_cd(*a, a0, 0, 0), a->Dmin);

    a->Bdepth = 0.002f;  // a depth alone makes no bucket
    EXPECT_FLOAT_EQ(afl_ret_cd(*a, 10.0f, 0, 0), a->Dal10);

    a->Bwidth = 0.3f;
    a->Bloc = 0.25f;  // centred at zero angle
    const float hw = 0.5f * a->Bwidth / a->clM[0][0];
    const float fw = a->Bwidth / a->clM[0][0];
    const auto plain = default_airfoil();
    EXPECT_NEAR(afl_ret_cd(*plain, 0, 0, 0) - afl_ret_cd(*a, 0, 0, 0), a->Bdepth, 1e-7);
    EXPECT_NEAR(afl_ret_cd(*plain, hw, 0, 0) - afl_ret_cd(*a, hw, 0, 0), 0.5f * a->Bdepth, 1e-7);
    EXPECT_NEAR(afl_ret_cd(*plain, -hw, 0, 0) - afl_ret_cd(*a, -hw, 0, 0), 0.5f * a->Bdepth, 1e-7);
    EXPECT_FLOAT_EQ(afl_ret_cd(*plain, fw + 0.01f, 0, 0), afl_ret_cd(*a, fw + 0.01f, 0, 0));
}

// A flat lift curve (slope 0, as a file read from disk may hold) keeps a defined drag law (it
// divided by the slope, and the whole drag table was not-a-number): the least drag at zero
// angle, Dal10 at 10 degrees either side, and the bucket, in lift, deepening every angle when
// the curve's lift lies in it, half as much at its half-width, and none past its full width.
TEST(AirfoilModel, AFlatLiftCurveKeepsADefinedDrag)
{
    const struct {
        float Bloc_from_clB;  // in bucket widths
        float less;           // drag taken off at every angle, in bucket depths
    } rows[] = {{0.0f, 1.0f}, {0.25f, 0.5f * std::sqrt(0.5f) + 0.5f}, {0.5f, 0.5f}, {0.6f, 0.5f * 0.8f * 0.8f}, {1.5f, 0.0f}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.Bloc_from_clB);
        auto a = default_airfoil();
        a->clM[0][1] = 0.0f;
        a->Bwidth = 0.3f, a->Bdepth = 0.002f, a->Bpower = 2.0f;
        a->Bloc = a->clB[0][1] + r.Bloc_from_clB * a->Bwidth;
        const float less = r.less * a->Bdepth;
        EXPECT_NEAR(afl_ret_cd(*a, 0.0f, 0, 1), a->Dmin - less, 1e-7);
        EXPECT_NEAR(afl_ret_cd(*a, 10.0f, 0, 1), a->Dal10 - less, 1e-7);
        EXPECT_NEAR(afl_ret_cd(*a, -10.0f, 0, 1), a->Dal10 - less, 1e-7);
        alert_counter alerts;
        afl_gen_cl_cd_cm(*a, 0, 1);
        EXPECT_TRUE(alerts.types.empty());
        for (int row = 0; row < AFL_ROWS; row++) ASSERT_TRUE(std::isfinite(a->cd[0][1][row])) << row;
    }
}

// A least drag at exactly 10 degrees (a file's DminCL may put it there) keeps a defined drag
// law (it divided by 10 - a0, and the whole drag table was not-a-number): Dmin at 10 degrees,
// rising to Dal10 10 degrees either side of it.
TEST(AirfoilModel, ALeastDragAtTenDegreesKeepsADefinedDrag)
{
    auto a = default_airfoil();
    a->clM[0][1] = 0.125f;
    a->clB[0][1] = 0.25f;
    a->DminCL = 1.5f;  // the linear lift's 1.5 lies at 10 degrees
    const float rise = a->Dal10 - a->Dmin;
    const struct {
        float alpha, share;  // of the rise from Dmin to Dal10
    } rows[] = {{10.0f, 0.0f}, {0.0f, 1.0f}, {20.0f, 1.0f}, {15.0f, std::pow(0.5f, a->Dpow)},
                {-10.0f, std::pow(2.0f, a->Dpow)}};
    for (const auto &r : rows) EXPECT_NEAR(afl_ret_cd(*a, r.alpha, 0, 1), a->Dmin + r.share * rise, 1e-7) << r.alpha;
    alert_counter alerts;
    afl_gen_cl_cd_cm(*a, 0, 1);
    EXPECT_TRUE(alerts.types.empty());
    for (int row = 0; row < AFL_ROWS; row++) ASSERT_TRUE(std::isfinite(a->cd[0][1][row])) << row;
}

TEST(AirfoilModel, MomentIsPiecewiseLinearThroughItsFourPoints)
{
    auto a = default_airfoil();
    EXPECT_FLOAT_EQ(afl_ret_cm(*a, -20.0f), a->cm1);
    EXPECT_FLOAT_EQ(afl_ret_cm(*a, -10.0f), a->cm2);
    EXPECT_FLOAT_EQ(afl_ret_cm(*a, 16.0f), a->cm3);
    EXPECT_FLOAT_EQ(afl_ret_cm(*a, 20.0f), a->cm4);
    EXPECT_FLOAT_EQ(afl_ret_cm(*a, 3.0f), -0.0375f);  // halfway between -10 and 16
    EXPECT_EQ(afl_ret_cm(*a, 21.0f), 0.0f);
}

TEST(AirfoilModel, GeneratedTableFollowsTheCurvesAndThePostStallModel)
{
    auto a = default_airfoil();
    alert_counter alerts;
    afl_gen_cl_cd_cm(*a, 1, 0);
    EXPECT_TRUE(alerts.types.empty());
    const float *cl = a->cl[1][0], *cd = a->cd[1][0], *cm = a->cm[1][0];

    for (int row : {160, 300, 360, 480, 560}) {
        EXPECT_EQ(cl[row], afl_ret_cl(*a, ret_alpha(row), 1, 0));
        EXPECT_EQ(cd[row], afl_ret_cd(*a, ret_alpha(row), 1, 0));
        EXPECT_EQ(cm[row], afl_ret_cm(*a, ret_alpha(row)));
    }
    // Lift of a flat plate at high angles.
    EXPECT_NEAR(cl[row_of(45)], 1.17f, 1e-6);
    EXPECT_NEAR(cl[row_of(90)], 0.0f, 1e-6);
    EXPECT_NEAR(cl[row_of(135)], -1.17f, 1e-6);
    EXPECT_NEAR(cl[row_of(-45)], -1.17f, 1e-6);
    EXPECT_NEAR(cl[row_of(-90)], 0.0f, 1e-6);
    EXPECT_NEAR(cl[row_of(-135)], 1.17f, 1e-6);
    // Reversed flow: half the mirrored curve.
    EXPECT_FLOAT_EQ(cl[row_of(170)], cl_rat * afl_ret_cl(*a, -10.0f, 1, 0));
    EXPECT_FLOAT_EQ(cl[row_of(-170)], cl_rat * afl_ret_cl(*a, 10.0f, 1, 0));

    // Drag: 1.28 broadside, four times the zero-angle drag backwards.
    EXPECT_NEAR(cd[row_of(90)], 1.28f, 1e-6);
    EXPECT_NEAR(cd[row_of(-90)], 1.28f, 1e-6);
    EXPECT_FLOAT_EQ(cd[row_of(180)], 4.0f * afl_ret_cd(*a, 0.0f, 1, 0));
    // At 45 degrees: from the drag at 20 degrees toward 1.28 sin 45, by hand.
    const double cd20 = afl_ret_cd(*a, 20.0f, 1, 0);
    const double low = cd20 + (25.0 / 70.0) * (25.0 / 70.0) * (1.28 - cd20);
    const double cdmax = 1.28 * std::sin(M_PI / 4);
    EXPECT_NEAR(cd[row_of(45)], low + (25.0 / 70.0) * (cdmax - low), 1e-5);

    // Moment beyond 45 degrees: a quarter of the drag times sin(-alpha).
    EXPECT_NEAR(cm[row_of(90)], -0.25f * cd[row_of(90)], 1e-6);
    EXPECT_NEAR(cm[row_of(-60)], 0.25f * std::sin(60 * M_PI / 180) * cd[row_of(-60)], 1e-6);
    // No value goes wild over the whole circle.
    for (int row = 0; row < AFL_ROWS; row++) {
        EXPECT_LT(std::fabs(cl[row]), 2.0f) << row;
        EXPECT_GT(cd[row], 0.0f) << row;
        EXPECT_LT(cd[row], 1.3f) << row;
    }

    // The other sets are untouched and a second run gives the same table.
    EXPECT_EQ(a->cl[0][0][360], 0.0f);
    auto b = default_airfoil();
    afl_gen_cl_cd_cm(*b, 1, 0);
    EXPECT_EQ(0, std::memcmp(a.get(), b.get(), sizeof *a));
}

TEST(AirfoilModel, DegenerateParametersGiveOneNoticeAndNoUnusableValues)
{
    struct {
        const char *what;
        void (*spoil)(airfoil_struct &);
    } cases[] = {
        {"stall at -20", [](airfoil_struct &a) { a.almin[0][1] = -20.0f; }},
        {"stall at the linear range", [](airfoil_struct &a) { a.almax[0][1] = a.Llinrange; }},
        {"infinite parameter", [](airfoil_struct &a) { a.Dal10 = INFINITY; }},
    };
    for (const auto &c : cases) {
        auto a = default_airfoil();
        c.spoil(*a);
        alert_counter alerts;
        afl_gen_cl_cd_cm(*a, 0, 1);
        ASSERT_EQ(alerts.types.size(), 1u) << c.what;
        EXPECT_EQ(alerts.types[0], ALERT_NOTICE) << c.what;
        for (int row = 0; row < AFL_ROWS; row++) {
            EXPECT_TRUE(std::isfinite(a->cl[0][1][row]) && std::isfinite(a->cd[0][1][row]) &&
                        std::isfinite(a->cm[0][1][row]))
                << c.what << " row " << row;
        }
    }
}
