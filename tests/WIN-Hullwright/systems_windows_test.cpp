// The control-surface window (chord ratios, flap increments by type and chord, rising
// detents, the blown-flap speed it computes) and the systems window.
#include <cmath>

#include "window_fields.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_systems_windows_test {

using hullwright_test::WindowFields;

namespace {

class SystemsWindows : public WindowFields {};

}  // namespace

TEST_F(SystemsWindows, FlapIncrementsFollowTheTypeAndTheMeanChordRatio)
{
    const struct {
        int type;
        float root, tip;  // after one step of the root's last digit, up unless down
        float cl, cd, cm;
        bool down = false;
    } cases[] = {
        {2, 0.35f, 0.35f, 1.45f, 0.06f, -0.42f},          // 0.35 and more: the full increments
        {2, 0.17f, 0.18f, 0.725f, 0.03f, -0.21f},         // half of 0.35: half
        {4, 0.5f, 0.5f, 1.9f, 0.14f, -0.5f},              // no more than full
        {0, 0.1f, 0.25f, 0.83f * 0.5f, 0.07f, -0.125f},   // the mean of root and tip
        {5, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true},          // no flap chord, no increment
    };
    open(417);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type * 100 + c.root * 100);
        pln_struct &a = pln[0];
        a.flap_type = c.type;
        a.flap_cratR = c.down ? c.root + 0.01f : c.root - 0.01f;
        a.flap_cratT = c.tip;
        step(680, 615, 2, !c.down);
        EXPECT_NEAR(a.flap_cratR, c.root, 1e-5f);
        EXPECT_NEAR(a.flap_cl, c.cl, 1e-3f);
        EXPECT_NEAR(a.flap_cd, c.cd, 1e-3f);
        EXPECT_NEAR(a.flap_cm, c.cm, 1e-3f);
    }
}

TEST_F(SystemsWindows, ATypedLiftIncrementStaysUntilChordOrTypeChange)
{
    open(417);
    pln_struct &a = pln[0];
    a.flap_type = 1;
    a.flap_cratR = a.flap_cratT = 0.35f;
    a.flap_cl = 1.0f;
    step(680, 565, 1);  // one tenth more
    frames(10);
    EXPECT_FLOAT_EQ(a.flap_cl, 1.1f);
    step(730, 615, 2, false);  // the tip chord: recomputed (mean 0.345)
    EXPECT_NEAR(a.flap_cl, 1.23f * 0.345f / 0.35f, 1e-4f);
    a.flap_cl = 2.0f;
    choose(520, 615, 3);  // the type: recomputed
    EXPECT_NEAR(a.flap_cl, 1.6f * 0.345f / 0.35f, 1e-4f);
}

TEST_F(SystemsWindows, EachDetentStartsADegreeBeyondTheOneBefore)
{
    open(417);
    pln_struct &a = pln[0];
    // With no detents one field, -30..90.
    a.flap_detents = 0;
    a.flap_dn[0] = -25.0f;
    a.flap_dn[1] = 50.0f;
    step(410, 365, 0, false);
    EXPECT_FLOAT_EQ(a.flap_dn[0], -30.0f);
    step(455, 365, 0, false);  // no second field
    EXPECT_FLOAT_EQ(a.flap_dn[1], 50.0f);

    // With seven, eight fields, each at least a degree beyond the one before.
    a.flap_detents = 7;
    for (int i = 0; i < 8; ++i) a.flap_dn[i] = 10.0f * i;
    frame();
    step(410 + 45 * 3, 365, 0, false);  // 30 - 10 stops at 21
    EXPECT_FLOAT_EQ(a.flap_dn[3], 21.0f);
    step(410 + 45 * 7, 365, 1);
    EXPECT_FLOAT_EQ(a.flap_dn[7], 71.0f);
    step(410 + 45 * 7, 365, 0, false);
    EXPECT_FLOAT_EQ(a.flap_dn[7], 61.0f);
}

TEST_F(SystemsWindows, TheBlownFlapSpeedIsComputedOverATypedOne)
{
    open(417);
    pln_struct &a = pln[0];
    a.blown_flap_throt_red = 0.5f;
    frame();
    const float computed = a.blown_flap_add_speed;
    EXPECT_GT(computed, 0.0f);  // the airliner has flaps and engines
    EXPECT_TRUE(std::isfinite(computed));
    step(650, 215, 0);
    EXPECT_EQ(a.blown_flap_add_speed, computed);

    // Blowing the other controls too adds their span: a larger area, a lower speed.
    a.blow_all_controls = 1;
    frame();
    EXPECT_LT(a.blown_flap_add_speed, computed);

    // No blown element, or no thrust: nothing added, and nothing but a number stored.
    const struct {
        bool flaps;
        float thrust;
    } cases[] = {{true, 0.0f}, {false, 50000.0f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flaps);
        if (!c.flaps)
            for (int p = 0; p < 73; ++p)
                for (int i = 0; i < 10; ++i) a.flap[p][i] = a.ail1[p][i] = a.ail2[p][i] = a.elev[p][i] = a.rudd[p][i] = 0;
        a.thrust_max = c.thrust;
        step(650, 215, 0);
        EXPECT_EQ(a.blown_flap_add_speed, 0.0f);
    }
}

TEST_F(SystemsWindows, TheFieldsEditTheirMembers)
{
    const struct {
        int win;
        float x, y;
        int digit;
        float pln_struct::*member;
        float before, after;
    } cases[] = {
        {417, 120, 615, 1, &pln_struct::ail1_cratR, 0.2f, 0.3f},
        {417, 170, 365, 2, &pln_struct::yawb_cratT, 0.2f, 0.21f},
        {417, 240, 515, 1, &pln_struct::elev_up, 20.0f, 21.0f},
        {417, 285, 515, 1, &pln_struct::elev_dn, 20.0f, 21.0f},
        {417, 240, 465, 0, &pln_struct::rudd_lr, 20.0f, 30.0f},
        {417, 120, 215, 0, &pln_struct::hstb_trim_up, 85.0f, 90.0f},  // no more than 90
        {417, 170, 65, 1, &pln_struct::max_trim_rudd, 0.5f, 0.6f},
        {417, 580, 65, 1, &pln_struct::slat_inc, 10.0f, 11.0f},
        {405, 175, 315, 0, &pln_struct::battery_rat, 1.0f, 2.0f},
        {405, 165, 65, 0, &pln_struct::max_press_diff, 8.0f, 18.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        open(c.win);
        pln[0].*c.member = c.before;
        step(c.x, c.y, c.digit);
        EXPECT_NEAR(pln[0].*c.member, c.after, 1e-4f);
    }
    open(405);
    pln[0].ff_stickshaker = 0;
    tick(48, 195);
    EXPECT_EQ(pln[0].ff_stickshaker, 1);
}

}  // namespace hullwright_systems_windows_test
