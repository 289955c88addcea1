// Window 400 (speeds in the indicator's unit, the fields shown by the aircraft's kind, the
// warnings, names) and window 421 (the centre of gravity between its limits, the jettison
// kinds, the tanks shown by their number).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "HL_GRAPH.H"
#include "draw_test.H"
#include "window_fields.H"
#include "HL_MENUS.H"
#include "IO_PRF.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_speeds_weight_test {

using hullwright_test::WindowFields;

namespace {

class SpeedsWeight : public WindowFields {};

// How many times a text was drawn within the letters of a frame.
int times_drawn(const std::string &letters, const std::string &what)
{
    int n = 0;
    for (std::size_t at = letters.find(what); at != std::string::npos; at = letters.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(SpeedsWeight, SpeedsAreShownAndTypedInTheIndicatorsUnitAndStoredInKnots)
{
    const struct {
        int asi_kts;
        float stored;  // knots before one step of the units digit
        bool up;
        float after;
    } cases[] = {
        {0, 229.0f / 1.1507795f, true, 199.864f},  // 230 mph typed
        {0, 200.0f, false, 199.131f},  // shown as 230.16, one down
        {1, 200.0f, false, 199.0f},
    };
    open(400);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        pln[0].asi_kts = c.asi_kts;
        pln[0].Vne_kts = c.stored;
        step(88, 215, 2, c.up);
        EXPECT_NEAR(pln[0].Vne_kts, c.after, 1e-3f);
    }
}

// The speeds' unit names the unit they are shown in: every speed of the left-hand column says mph
// for a miles-an-hour indicator and kts for a knots one.
TEST_F(SpeedsWeight, TheSpeedsUnitFollowsTheIndicator)
{
    if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
    const struct {
        int asi_kts;
        const char *unit, *other;
    } cases[] = {{0, "mph", "kts"}, {1, "kts", "mph"}};
    pln[0].num_thrustpoints = 2;
    pln[0].gear_retract = 1;
    open(400);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        pln[0].asi_kts = c.asi_kts;
        std::string column;  // the speeds column's letters, left of x 250
        char_test_hook = [&](float x, float, int ch, int) {
            if (x - wnd.win_x < 250.0f) column += static_cast<char>(ch);
        };
        frame();
        char_test_hook = nullptr;
        EXPECT_EQ(times_drawn(column, c.unit), 8) << column;  // the eight speeds
        EXPECT_EQ(times_drawn(column, c.other), 0) << column;
    }
}

// The indicator's list names the unit the speeds are shown in, and choosing a unit by its name
// sets the record's flag for it (1 for knots).
TEST_F(SpeedsWeight, TheIndicatorsListNamesAndSetsItsUnit)
{
    const struct {
        int asi_kts;
        const char *shown;  // the list's item at the list's own place
        const char *chosen;
        int after;
    } cases[] = {
        {1, "knots", "miles per hour", 0},
        {0, "miles per hour", "knots", 1},
    };
    open(400);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        pln[0].asi_kts = c.asi_kts;
        frame();
        click(660, 68);  // the list opens with its current item over the list
        ASSERT_EQ(prg.menu_up, 1019);
        int at = -1, other = -1;
        for (int i = 0; i < 2; ++i) {
            if (mnu.itemy1[1019][i] == 65.0f) at = i;
            if (std::strcmp(mnu.item_name[1019][i], c.chosen) == 0) other = i;
        }
        ASSERT_GE(at, 0);
        EXPECT_STREQ(mnu.item_name[1019][at], c.shown);
        ASSERT_GE(other, 0);
        click((mnu.itemx1[1019][other] + mnu.itemx2[1019][other]) * 0.5f,
              (mnu.itemy1[1019][other] + mnu.itemy2[1019][other]) * 0.5f);
        EXPECT_EQ(pln[0].asi_kts, c.after);
    }
}

TEST_F(SpeedsWeight, AnUntouchedSpeedKeepsItsBitsOverManyFrames)
{
    open(400);
    pln[0].asi_kts = 0;
    const float odd = 201.37f;
    pln[0].Vne_kts = pln[0].Vso_kts = odd;
    frames(10000);
    EXPECT_EQ(std::memcmp(&pln[0].Vne_kts, &odd, sizeof odd), 0);
    EXPECT_EQ(std::memcmp(&pln[0].Vso_kts, &odd, sizeof odd), 0);
}

TEST_F(SpeedsWeight, EngineOutAndGearSpeedsOnlyWhereTheAircraftHasThem)
{
    const struct {
        int thrustpoints, retract;
        bool vmca, vle;
    } cases[] = {{1, 0, false, false}, {2, 0, true, false}, {1, 1, false, true}, {4, 1, true, true}};
    open(400);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.thrustpoints * 10 + c.retract);
        pln_struct &a = pln[0];
        a.asi_kts = 1;
        a.num_thrustpoints = c.thrustpoints;
        a.gear_retract = c.retract;
        a.Vmca_kts = a.Vyse_kts = a.Vle_kts = 100.0f;
        frame();
        step(88, 565, 2);
        step(88, 415, 2);
        step(88, 315, 2);
        EXPECT_EQ(a.Vmca_kts, c.vmca ? 101.0f : 100.0f);
        EXPECT_EQ(a.Vyse_kts, c.vmca ? 101.0f : 100.0f);
        EXPECT_EQ(a.Vle_kts, c.vle ? 101.0f : 100.0f);
    }
}

TEST_F(SpeedsWeight, OneWarningAtMostAndTheLightsAndEyePoint)
{
    open(400);
    pln_struct &a = pln[0];
    a.warn1EQ = a.warn2EQ = 0;
    tick(730, 230);
    EXPECT_EQ(a.warn1EQ, 1);
    tick(730, 200);
    EXPECT_EQ(a.warn1EQ, 0);
    EXPECT_EQ(a.warn2EQ, 1);

    const struct {
        float x, y;
        int digit;
        float pln_struct::*member;
        float before, after;
    } cases[] = {
        {280, 515, 2, &pln_struct::peZ, 10.0f, 11.0f},
        {460, 465, 2, &pln_struct::lanlite3X, 1.0f, 2.0f},  // the taxi light
        {700, 415, 2, &pln_struct::refuel_Y, 1.0f, 2.0f},
        {450, 65, 2, &pln_struct::win_hook_Y, 1.0f, 2.0f},
        {88, 115, 1, &pln_struct::Gpos, 2.5f, 3.5f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        a.*c.member = c.before;
        step(c.x, c.y, c.digit);
        EXPECT_NEAR(a.*c.member, c.after, 1e-4f);
    }
    a.beaconEQ = 0;
    tick(730, 50);
    EXPECT_EQ(a.beaconEQ, 1);
}

TEST_F(SpeedsWeight, TheCentreOfGravityStaysBetweenItsLimits)
{
    open(421);
    pln_struct &a = pln[0];
    a.cgZ_fwd = 9.0f;
    a.cgZ = 10.0f;
    a.cgZ_aft = 10.5f;
    frame();
    // The centre typed behind the aft limit carries the limit with it.
    step(170, 515, 2);
    EXPECT_FLOAT_EQ(a.cgZ, 11.0f);
    EXPECT_FLOAT_EQ(a.cgZ_aft, 11.0f);
    // A forward limit typed behind the centre is brought back onto it.
    a.cgZ_fwd = 10.5f;
    step(50, 515, 2);
    frame();
    EXPECT_FLOAT_EQ(a.cgZ_fwd, 11.0f);
    EXPECT_LE(a.cgZ_fwd, a.cgZ);
    EXPECT_GE(a.cgZ_aft, a.cgZ);
}

TEST_F(SpeedsWeight, TheJettisonKindsExcludeEachOther)
{
    open(421);
    pln_struct &a = pln[0];
    a.jett_is_slung = a.jett_is_water = a.jett_is_acf = 0;
    tick(260, 235);  // slung
    EXPECT_EQ(a.jett_is_slung, 1);
    tick(260, 215);  // water after it: only water
    EXPECT_EQ(a.jett_is_slung + a.jett_is_water + a.jett_is_acf, 1);
    EXPECT_EQ(a.jett_is_water, 1);
    a.jett_is_slung = 1;  // two set from outside: unchecking one clears the others too
    tick(260, 215);
    EXPECT_EQ(a.jett_is_slung + a.jett_is_water + a.jett_is_acf, 0);

    // The place of the load and the sling's length only for the kinds that have them.
    const struct {
        int slung, water, acf;
        bool place, length;
    } cases[] = {{0, 1, 0, false, false}, {0, 0, 1, true, false}, {1, 0, 0, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slung * 100 + c.water * 10 + c.acf);
        a.jett_is_slung = c.slung;
        a.jett_is_water = c.water;
        a.jett_is_acf = c.acf;
        a.jett_Z = a.jett_len = 1.0f;
        step(890, 515, 2);
        step(890, 315, 2);
        EXPECT_EQ(a.jett_Z, c.place ? 2.0f : 1.0f);
        EXPECT_EQ(a.jett_len, c.length ? 2.0f : 1.0f);
    }
}

TEST_F(SpeedsWeight, TanksAreShownByTheirNumber)
{
    open(421);
    pln_struct &a = pln[0];
    for (int tanks = 0; tanks <= 3; ++tanks) {
        SCOPED_TRACE(tanks);
        a.num_tanks = tanks;
        for (int k = 0; k < 3; ++k) a.tank_Z[k] = 1.0f;
        frame();
        const float y[3] = {515, 340, 165};
        for (int k = 0; k < 3; ++k) step(660, y[k], 2);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(a.tank_Z[k], k < tanks ? 2.0f : 1.0f) << k;
    }
}

// Each tank's place is labelled with its own number: three labels (Z, X and Y) per tank, and no
// tank's labels given to another.
TEST_F(SpeedsWeight, EachTanksPlaceIsLabelledWithItsNumber)
{
    if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
    pln[0].num_tanks = 3;
    open(421);
    std::string drawn;
    char_test_hook = [&](float, float, int c, int) { drawn += static_cast<char>(c); };
    frame();
    char_test_hook = nullptr;
    for (const char *tank : {"tank 1", "tank 2", "tank 3"})
        EXPECT_EQ(times_drawn(drawn, tank), 3) << tank << " in " << drawn;
    EXPECT_EQ(times_drawn(drawn, "tank "), 9) << drawn;
}

// The right-hand column of check boxes at x 730 names each box to its right; the marker-beacon
// box too, whose name otherwise ran left over the airspeed unit's pop-up.
TEST_F(SpeedsWeight, TheMarkerBeaconBoxIsNamedToItsRight)
{
    if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
    open(400);
    std::string drawn;
    std::vector<float> xs;
    char_test_hook = [&](float x, float, int c, int) {
        drawn += static_cast<char>(c);
        xs.push_back(x);
    };
    frame();
    char_test_hook = nullptr;
    const std::size_t at = drawn.find("has marker");
    ASSERT_NE(at, std::string::npos) << drawn;
    EXPECT_GT(xs[at] - wnd.win_x, 730.0f);
}

// The pop-ups of the options column (landing light, head-up display, cockpit, airspeed unit) end
// before the check boxes at x 730 (8 units either side): a pop-up's frame is its widest item
// plus 28 wide, centred 10 right of x 650.
TEST_F(SpeedsWeight, TheOptionsPopUpsEndBeforeTheCheckBoxes)
{
    for (int text : {99, 25, 26, 24}) {
        float widest = 0.0f;
        const std::string items = lng.text[text];
        for (std::size_t from = 0;;) {
            const std::size_t dash = items.find('-', from);
            widest = std::max(widest, str_dx(items.substr(from, dash - from).c_str()));
            if (dash == std::string::npos) break;
            from = dash + 1;
        }
        EXPECT_LT(660.0f + (widest + 28.0f) / 2.0f, 730.0f - 8.0f) << "text " << text << " \"" << items << "\"";
    }
}

}  // namespace hullwright_speeds_weight_test
