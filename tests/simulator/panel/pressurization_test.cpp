// The cabin pressurisation panel through the panel pass: the selectors' steps and limits, the
// ceiling search, the cabin instruments lending the aircraft's own figures, and the pressure
// test reaching the cabin update.
#include <cmath>
#include <stdexcept>

#include "FLIGHT_MODEL.H"
#include "panel_fixture.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_pressurization_test {

namespace {

using panel_recorder::calls;

class Cabin : public PanelTest {
protected:
    // The rows below are written in feet and feet per minute while `set` holds metres and metres
    // per second, so these factors must agree with the literals 0.3048 and 0.00508 used in the
    // tests.
    void SetUp() override
    {
        PanelTest::SetUp();
        con.fttomtrs = 0.3048f, con.mtrstoft = 1 / 0.3048f;
        con.fpmtomsc = 0.00508f;
        con.endtomed = 515.379f;
        con.sl_r_met = 1.225f;
        prg.planet = 0;
    }
};

// The selector sits 19 units below the slot's centre at (500, 400). A press above its middle
// raises the altitude and one below lowers it.
TEST_F(Cabin, TheAltitudeSelectorStepsTenMetresAPressWithinItsRange)
{
    slot(0, 418);
    const float top = 12500 * 0.3048f;
    // The limit rows use up their room before the presses end: from top - 50 the fifth press
    // reaches 3810 m and the other five must leave it there; from 30 the third press reaches 0.
    const struct {
        const char *what;
        float start, dx, dy, end;
    } rows[] = {{"ten presses in the upper half", 1000, 5, 5, 1100},
                {"ten presses in the lower half", 1000, -5, -5, 900},
                {"never above 12500 ft", top - 50, 5, 5, top},
                {"never below 0", 30, -5, -5, 0}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        set.cabin_altitude_set_m_msl = r.start;
        for (int i = 0; i < 10; ++i) {
            frame(true, 500 + r.dx, 400 - 19 + r.dy);
            frame();
        }
        EXPECT_NEAR(set.cabin_altitude_set_m_msl, r.end, 1e-2f);
    }
}

TEST_F(Cabin, TheClimbRateNeedleSpansItsRange)
{
    slot(0, 419);
    const struct {
        // The scale is linear over 270 degrees from 250 to 2500 fpm: 1375 is half way, so -135 +
        // 0.5 * 270 = 0. The values 0 and 9000 lie outside and must stop at the ends.
        float fpm, angle;
    } rows[] = {{250, -135}, {2500, 135}, {1375, 0}, {0, -135}, {9000, 135}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.fpm);
        set.cabin_vvi_set_m_msec = r.fpm * 0.00508f;
        frame();
        const auto n = needles_of_kind(58);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_NEAR(n[0].angle, r.angle, 0.05f);
    }
}

TEST_F(Cabin, TheCeilingSearchHoldsTheSelectedCabin)
{
    slot(0, 418);
    set.cabin_altitude_set_m_msl = 2000;
    const float nan = std::nanf("");
    // `kept` is the ceiling left in place before the frame. Its -1 lies outside the accepted range
    // of the rows that compute a ceiling, so a search that stores nothing fails; 1234 with equal
    // bounds demands that nothing is stored.
    const struct {
        const char *what;
        float diff, kept, lo, hi;
    } rows[] = {
        {"no pressure difference: the cabin altitude itself", 0, -1, 1999, 2001},
        {"a pressurised cabin holds it far higher", 55000, -1, 8000, 14000},
        {"a difference beyond the cabin's pressure: no ceiling", 1e6f, -1, 0, 0},
        {"a negative difference leaves the last ceiling", -5, 1234, 1234, 1234},
        {"a difference that is no number leaves it too", nan, 1234, 1234, 1234},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        pln[0].max_press_diff = r.diff;
        set.max_allowable_altitude = r.kept;
        frame();
        EXPECT_GE(set.max_allowable_altitude, r.lo);
        EXPECT_LE(set.max_allowable_altitude, r.hi);
        EXPECT_TRUE(std::isfinite(set.max_allowable_altitude));
    }
}

// Each instrument puts the cabin's value into flt[0] while it draws and must put the aircraft's
// back, whether it returns normally or through an exception.
TEST_F(Cabin, TheCabinInstrumentsGiveTheAircraftsFiguresBackOnEveryWayOut)
{
    slot(0, 420), slot(1, 421, 700);
    flt[0].h_ind = 9000, flt[0].vh_ind = -5;
    set.cabin_altitude_actual_m_msl = 1500, set.cabin_vvi_actual_m_msec = 1;
    // What the altimeter (slot at x 500) and the VVI (x 700) saw while they drew.
    struct sight {
        float win_x, h, vh;
    };
    // Static because the lambdas below capture nothing, and such a lambda cannot use an ordinary
    // local. It outlives the test, hence the clear.
    static std::vector<sight> seen;
    seen.clear();
    panel_gfx.framerect = [](int, float, float, float, float, float) { seen.push_back({wnd.win_x, flt[0].h_ind, flt[0].vh_ind}); };
    panel_gfx.quads = [](int, int, float, const float *, int, int, int) { seen.push_back({wnd.win_x, flt[0].h_ind, flt[0].vh_ind}); };
    panel_gfx.string = [](int, float, float, const char *, float, int) { seen.push_back({wnd.win_x, flt[0].h_ind, flt[0].vh_ind}); };
    frame();
    EXPECT_EQ(flt[0].h_ind, 9000.0f);
    EXPECT_EQ(flt[0].vh_ind, -5.0f);
    // The counts keep the loop from passing when an instrument drew nothing. Each instrument may
    // replace only its own figure, so the other one is checked as well.
    int altimeter = 0, vvi = 0;
    for (const sight &s : seen) {
        if (s.win_x == 500) {
            ++altimeter;
            EXPECT_EQ(s.h, 1500.0f);
            EXPECT_EQ(s.vh, -5.0f);
        }
        if (s.win_x == 700) {
            ++vvi;
            EXPECT_EQ(s.h, 9000.0f);
            EXPECT_EQ(s.vh, 1.0f);
        }
    }
    EXPECT_GT(altimeter, 0);
    EXPECT_GT(vvi, 0);

    // An instrument that leaves half way (forced here by a drawing call that throws).
    panel_draw_calls throwing = panel_recorder::recorders();
    throwing.framerect = [](int, float, float, float, float, float) { throw std::runtime_error("left early"); };
    throwing.quads = [](int, int, float, const float *, int, int, int) { throw std::runtime_error("left early"); };
    throwing.string = [](int, float, float, const char *, float, int) { throw std::runtime_error("left early"); };
    panel_gfx = throwing;
    // The throw skips any plain statement after the drawing, so the figures can only come back
    // during stack unwinding.
    for (int t : {420, 421}) {
        ins_type_now = t;
        EXPECT_THROW(panel_pressurization(), std::runtime_error);
        EXPECT_EQ(flt[0].h_ind, 9000.0f);
        EXPECT_EQ(flt[0].vh_ind, -5.0f);
    }
}

TEST_F(Cabin, ThePressureTestLowersTheCabinTargetForAFifthOfASecond)
{
    slot(0, 417);
    pln[0].max_press_diff = 50000;
    con.sl_P_pas = 101325, con.pasto_hg = 29.92f / 101325;
    set.bleed_air_on = 1;
    set.cabin_vvi_set_m_msec = 100;
    set.max_allowable_altitude = 0;
    flt[0].h = 3000;
    // Selected and actual altitude are made equal before each update, so without a pressure test
    // the rate is zero and any other result comes from the test's lowered target.
    auto rate = [] {
        set.cabin_altitude_set_m_msl = 3000, set.cabin_altitude_actual_m_msl = 3000;
        cabin_pressure();
        return set.cabin_vvi_actual_m_msec;
    };
    clk.elapsed_time = 50;
    EXPECT_NEAR(rate(), 0, 1e-4f);
    frame(true, 500 + 4, 400 - 1);
    EXPECT_NEAR(set.pressure_test_timeout, 50.2f, 1e-4f);
    // The target drops by 100 ft, 30.48 m, and the cabin follows at a tenth of the difference per
    // second: -3.048 m/s.
    EXPECT_NEAR(rate(), 0.1f * -100 * 0.3048f, 1e-3f);
    clk.elapsed_time = 50.21f;
    EXPECT_NEAR(rate(), 0, 1e-4f);
    // The same from the switches' code.
    panel_press_test(417);
    // The clock still reads 50.21, past the first timeout, so this rate shows that the direct call
    // started a new test.
    EXPECT_NEAR(rate(), 0.1f * -100 * 0.3048f, 1e-3f);
}

}  // namespace

}  // namespace panel_pressurization_test
