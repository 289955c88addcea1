// Control-surface increments: the flap curve, spoilers and brakes, the hinged surfaces, flaps
// with their full detent and their failure, and sums that several surfaces share.
#include "aero_fixture.H"

#include "HL_DEFLECT.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_controls_aero_test {

namespace {

// Checks the increments control_surface_coefs adds to an element's angle of attack, lift, drag and
// moment, and the flap curve behind the flap sums, against figures worked by hand. The fixture
// lays out a right part 9 and a left part 8. A test then picks a chord ratio, sets what the
// aircraft data needs, and reads the increments through coefs, which starts from zero. The last
// test calls the function directly, to see that it adds to sums already there.
class ControlsAero : public AeroTest {
protected:
    void SetUp() override
    {
        AeroTest::SetUp();
        wing_part(9, 2, 0, 0, 0, 1.0f);
        pln[0].is_left[9] = 0;
        wing_part(8, 2, 0, 0, 0, 1.0f);
        pln[0].is_left[8] = 1;
        // Class 2 has a smoothness factor of 1, so the expected figures need no factor for it.
        pln[0].con_smooth = 2;
    }
    // Every surface family covers the whole span of both parts with chord ratio c.
    static void chord_ratio(float c)
    {
        pln_struct &a = pln[0];
        for (int part : {8, 9}) {
            // Root bound 0 and tip bound 2 match the two elements SetUp gives each part, so
            // element 0, the one coefs reads, is fully covered.
            a.ail1_elR[part] = a.ail2_elR[part] = a.splr_elR[part] = a.yawb_elR[part] = 0.0f;
            a.elev_elR[part] = a.rudd_elR[part] = a.flap_elR[part] = a.sbrk_elR[part] = 0.0f;
            a.ail1_elT[part] = a.ail2_elT[part] = a.splr_elT[part] = a.yawb_elT[part] = 2.0f;
            a.elev_elT[part] = a.rudd_elT[part] = a.flap_elT[part] = a.sbrk_elT[part] = 2.0f;
        }
        a.ail1_cratR = a.ail1_cratT = a.ail2_cratR = a.ail2_cratT = a.splr_cratR = a.splr_cratT = c;
        a.yawb_cratR = a.yawb_cratT = a.elev_cratR = a.elev_cratT = a.rudd_cratR = a.rudd_cratT = c;
        a.flap_cratR = a.flap_cratT = a.sbrk_cratR = a.sbrk_cratT = c;
    }
    struct sums {
        float alpha = 0, cl = 0, cd = 0, cm = 0;
    };
    static sums coefs(int part, int kind, float defl, int square = 0)
    {
        sums s;
        control_surface_coefs(part, 0, kind, defl, &s.alpha, &s.cl, &s.cd, &s.cm, "", square);
        return s;
    }
};

TEST_F(ControlsAero, FlapEffectCurve)
{
    // Straight lines between 0 at 0, 0.7 at 20, 0.8 at 45 and 1 at 90 degrees, held flat outside:
    // 32.5 is halfway from 20 to 45 and gives 0.75.
    const struct {
        float defl, F;
    } cases[] = {{-5, 0}, {0, 0}, {10, 0.35f}, {20, 0.7f}, {32.5f, 0.75f}, {45, 0.8f}, {67.5f, 0.9f}, {90, 1}, {120, 1}};
    for (const auto &c : cases) EXPECT_NEAR(flap_effect_factor(c.defl), c.F, 1e-6f) << c.defl;
}

TEST_F(ControlsAero, SpoilersAndBrakesAddDragOnly)
{
    chord_ratio(0.2f);
    // At 90 degrees the sine is 1, so 1.23 * 0.2 gives 0.246; the yaw brake counts double.
    const struct {
        int kind;
        float cd;
    } cases[] = {{CRAT_SPLR, 0.246f}, {CRAT_SBRK, 0.246f}, {CRAT_YAWB, 0.492f}};
    for (const auto &c : cases) {
        const sums s = coefs(9, c.kind, 90.0f);
        EXPECT_NEAR(s.cd, c.cd, 1e-6f) << c.kind;
        EXPECT_EQ(s.alpha, 0.0f);
        EXPECT_EQ(s.cl, 0.0f);
        EXPECT_EQ(s.cm, 0.0f);
    }
}

TEST_F(ControlsAero, HingedSurfacesTurnTheAngleOfAttack)
{
    chord_ratio(1.0f);
    pln[0].al_D_al0[9] = 0.8f;  // mean table slope 0.1 per degree
    for (int kind : {CRAT_AIL1, CRAT_AIL2, CRAT_ELEV, CRAT_RUDD}) {
        // With square set the slope ratio enters squared, 0.64 for 0.8, and the lift uses it
        // twice: 0.9 * 10 * 0.064 * 0.64 = 0.369 against 0.576 without.
        const int square = kind == CRAT_AIL1 || kind == CRAT_AIL2;
        const float a = square ? 0.64f : 0.8f;
        const sums s = coefs(9, kind, -10.0f, square);
        EXPECT_FLOAT_EQ(s.alpha, 10.0f) << kind;
        EXPECT_FLOAT_EQ(s.cl, 0.9f * 10.0f * (a * 0.1f) * a) << kind;
        EXPECT_FLOAT_EQ(s.cm, -0.5f * s.cl) << kind;
        EXPECT_FLOAT_EQ(s.cd, 1.5e-5f * 100.0f) << kind;
    }
    // A smaller chord and a rough surface do less.
    chord_ratio(0.25f);
    // At class 2 ten degrees turn the flow by 10 * 0.25^0.9 = 2.87 degrees, at class 0 by 0.7 of
    // that. Class 7, outside the table, counts as 1.
    const struct {
        int smooth;
        float k;
    } classes[] = {{0, 0.7f}, {1, 0.85f}, {2, 1.0f}, {3, 1.5f}, {7, 1.0f}};
    for (const auto &c : classes) {
        pln[0].con_smooth = c.smooth;
        EXPECT_FLOAT_EQ(coefs(9, CRAT_ELEV, 10.0f).alpha, -10.0f * std::pow(0.25f, 0.9f) * c.k) << c.smooth;
    }
}

TEST_F(ControlsAero, FlapsScaleToTheirFullDetent)
{
    chord_ratio(0.3f);
    pln_struct &a = pln[0];
    a.flap_dn[0] = 0, a.flap_dn[1] = 15, a.flap_dn[2] = 40, a.flap_detents = 2;
    a.flap_cl = 1.2f, a.flap_cd = 0.08f, a.flap_cm = -0.25f;
    a.al_D_al0[9] = 0.9f;
    const float s_slope = 0.9f * 0.1f;
    sums full = coefs(9, CRAT_FLAP, 40.0f);
    EXPECT_FLOAT_EQ(full.alpha, 0.09f * 40.0f);
    // The lift that the turned angle brings is taken off, so that both together come to 1.2 * 0.9:
    // 1.08 - 3.6 * 0.09 = 0.756.
    EXPECT_FLOAT_EQ(full.cl, 1.2f * 0.9f - full.alpha * s_slope);
    EXPECT_FLOAT_EQ(full.cd, 0.08f);
    EXPECT_FLOAT_EQ(full.cm, -0.25f * 0.9f);
    sums half = coefs(9, CRAT_FLAP, 15.0f);
    // Lift scales by the flap curve, 0.525 / 0.78 = 0.673 of full, but drag by the ratio of sines,
    // 0.403.
    EXPECT_FLOAT_EQ(half.cl, 0.525f / flap_effect_factor(40.0f) * 1.2f * 0.9f - half.alpha * s_slope);
    EXPECT_FLOAT_EQ(half.cd, std::sin(15.0f * con.degtorad) / std::sin(40.0f * con.degtorad) * 0.08f);

    // A failed left flap: the left part loses its flap, the right one keeps it.
    flt[0].fail_stat[FAIL_LEFT_FLAPS] = FAIL_MODE_FAILED;
    // The lift lost with the flap depends on the element's own angle: -0.2 * 0.3 * 5 = -0.3, with
    // a moment of +0.18.
    flt[0].alpha_el[8][0][0] = 5.0f;
    const sums left = coefs(8, CRAT_FLAP, 40.0f), right = coefs(9, CRAT_FLAP, 40.0f);
    EXPECT_EQ(left.alpha, 0.0f);
    EXPECT_FLOAT_EQ(left.cl, -0.2f * 0.3f * 5.0f);
    EXPECT_FLOAT_EQ(left.cd, 0.12f);  // the root's thickness
    EXPECT_FLOAT_EQ(left.cm, -(0.75f - 0.15f) * left.cl);
    EXPECT_FLOAT_EQ(right.cl, full.cl);

    // Without a full-flap deflection the ratios add nothing; the chord's turn stays.
    a.flap_dn[2] = 0.0f;
    const sums none = coefs(9, CRAT_FLAP, 20.0f);
    EXPECT_FLOAT_EQ(none.alpha, 0.09f * 20.0f);
    EXPECT_FLOAT_EQ(none.cl, -none.alpha * s_slope);
    EXPECT_EQ(none.cd, 0.0f);
    EXPECT_EQ(none.cm, 0.0f);
}

TEST_F(ControlsAero, IncrementsAddUpAndZeroDeflectionAddsNothing)
{
    chord_ratio(0.3f);
    // A real full detent and drag, so that only the zero deflection can keep the flap from adding.
    pln[0].flap_dn[1] = 30.0f, pln[0].flap_detents = 1, pln[0].flap_cd = 0.05f;
    sums s{1.0f, 2.0f, 3.0f, 4.0f};
    for (int kind = 0; kind < 8; ++kind) control_surface_coefs(9, 0, kind, 0.0f, &s.alpha, &s.cl, &s.cd, &s.cm, "", 0);
    EXPECT_EQ(s.alpha, 1.0f);
    EXPECT_EQ(s.cl, 2.0f);
    EXPECT_EQ(s.cd, 3.0f);
    EXPECT_EQ(s.cm, 4.0f);
    control_surface_coefs(9, 0, CRAT_SPLR, 30.0f, &s.alpha, &s.cl, &s.cd, &s.cm, "SPOILER", 0);
    control_surface_coefs(9, 0, CRAT_FLAP, 30.0f, &s.alpha, &s.cl, &s.cd, &s.cm, "FLAPS", 0);
    // The spoiler at 30 degrees adds 1.23 * 0.3 * 0.5 = 0.1845, and the flap, at its full detent,
    // its whole 0.05.
    EXPECT_FLOAT_EQ(s.cd, 3.0f + 1.23f * 0.3f * 0.5f + 0.05f);
    EXPECT_FLOAT_EQ(s.alpha, 1.0f + 0.09f * 30.0f);
}

}  // namespace

}  // namespace flight_model_controls_aero_test
