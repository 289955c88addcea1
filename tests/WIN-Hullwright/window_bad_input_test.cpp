// Damaged aircraft in the new windows: counts at and beyond their limits are looped over only
// as far as the arrays go and left as they are until typed, and a value that is not a number
// is shown as 0 and left as it is until the user types over it.
#include <cmath>
#include <functional>
#include <limits>

#include "window_fields.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_window_bad_input_test {

using hullwright_test::WindowFields;

namespace {

class WindowBadInput : public WindowFields {
protected:
    // Every new window and tab opened and drawn a few frames.
    void each_window()
    {
        const struct {
            int win;
            int set_struct::*tab;
            int value;
        } pages[] = {
            {407, &set_struct::wingW_tab, 0}, {408, &set_struct::stabW_tab, 1}, {409, &set_struct::addiW_tab, 7},
            {410, &set_struct::pylnW_tab, 1}, {412, &set_struct::edit_type, 0}, {413, &set_struct::edit_type, 1},
            {414, &set_struct::edit_type, 2}, {415, &set_struct::edit_type, 0}, {404, &set_struct::engnW_tab, 0},
            {404, &set_struct::engnW_tab, 1}, {404, &set_struct::engnW_tab, 2}, {417, nullptr, 0},
            {405, nullptr, 0},                {419, &set_struct::gearW_tab, 0}, {419, &set_struct::gearW_tab, 1},
        };
        for (const auto &p : pages) {
            SCOPED_TRACE(p.win);
            if (p.tab) set.*p.tab = p.value;
            open(p.win);
            frames(2);
        }
    }
};

}  // namespace

TEST_F(WindowBadInput, CountsBeyondTheirLimitsAreLoopedOnlyOverTheArrays)
{
    const int counts[] = {10, 11, 1000, -5};
    for (int n : counts) {
        SCOPED_TRACE(n);
        ASSERT_EQ(read_acf(1, 0), 1);
        pln_struct &a = pln[0];
        for (int p = 8; p < 28; ++p) a.els[p] = n;
        a.flap_detents = n;
        a.gear_type[67] = n;
        a.gear_door_typ[3] = n;
        each_window();
        // Only looked at, the counts stay as the aircraft holds them: the checks tell of them.
        EXPECT_EQ(a.flap_detents, n);
        EXPECT_EQ(a.els[27], n);
        EXPECT_TRUE(std::isfinite(a.blown_flap_add_speed));
        // Typed, a count steps from the limit it shows and keeps to its field's limits.
        open(417);
        step(480, 415, 0, n < 0);
        EXPECT_EQ(a.flap_detents, n < 0 ? 1 : 6);
    }
    // The engine window draws at most its eight columns and keeps the counts as held while
    // they are only looked at.
    ASSERT_EQ(read_acf(1, 0), 1);
    pln[0].num_engines = pln[0].num_thrustpoints = 12;
    set.engnW_tab = 1;
    open(404);
    EXPECT_EQ(pln[0].num_engines, 12);
    EXPECT_EQ(pln[0].num_thrustpoints, 12);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(WindowBadInput, ANumberThatIsNotANumberShowsAsZeroAndIsNotSpread)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    pln_struct &a = pln[0];
    a.snd_kias = nan;
    a.fuse_cd = inf;
    a.flap_cl = nan;
    a.water_rud_area = nan;
    a.gear_door_size = nan;
    a.gear_door_typ[2] = 1;
    a.gear_door_geo[2][1][2] = nan;
    each_window();
    // Left as they were where only a field shows them ...
    EXPECT_TRUE(std::isnan(a.snd_kias));
    EXPECT_TRUE(std::isinf(a.fuse_cd));
    EXPECT_TRUE(std::isnan(a.flap_cl));
    EXPECT_TRUE(std::isnan(a.water_rud_area));
    // ... and what the door drawing divides by and clamps is a number again.
    EXPECT_EQ(a.gear_door_size, 1.0f);
    EXPECT_EQ(a.gear_door_geo[2][1][2], 0.0f);
    EXPECT_TRUE(std::isfinite(a.blown_flap_add_speed));

    // A flap chord changed beside a tip chord that is not a number gives number increments.
    a.flap_cratT = nan;
    a.flap_cratR = 0.34f;
    a.flap_type = 5;  // the lift increment is the chord factor itself
    open(417);
    step(680, 615, 2);
    EXPECT_NEAR(a.flap_cl, 0.5f, 1e-4f);  // the tip counted as 0
    EXPECT_TRUE(std::isfinite(a.flap_cd));
    EXPECT_TRUE(std::isfinite(a.flap_cm));

    // Typed over, the field starts from 0.
    set.engnW_tab = 2;
    open(404);
    step(250, 215, 2);
    EXPECT_EQ(a.snd_kias, 1.0f);
}

// A value held beyond its field's limits shows at the nearest limit, and an arrow steps from
// what is shown: from the held value, a step toward the limits was clamped back onto the
// limit and the click showed no change.
TEST_F(WindowBadInput, AnArrowStepsFromTheValueShown)
{
    pln_struct &a = pln[0];
    const struct {
        const char *what;
        int tab;
        float x, y;
        int digit;
        bool up;
        std::function<void()> hold;  // the value beyond the limits
        std::function<float()> now;
        float expected;
    } cases[] = {
        // 12 thrust points show as 8; one down makes 7.
        {"thrust points", 1, 66, 615, 0, false, [&] { a.num_thrustpoints = 12; },
         [&] { return static_cast<float>(a.num_thrustpoints); }, 7},
        // A rotor inertia ratio of 0 shows as 0.01; the tenths' arrow up makes 0.11.
        {"rotor inertia below", 0, 150, 215, 1, true, [&] { a.rotor_mi_rat = 0.0f; }, [&] { return a.rotor_mi_rat; },
         0.11f},
        // A rotor inertia ratio of 20 shows as 9.99; the tenths' arrow down makes 9.89.
        {"rotor inertia above", 0, 150, 215, 1, false, [&] { a.rotor_mi_rat = 20.0f; }, [&] { return a.rotor_mi_rat; }, 9.89f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(read_acf(1, 0), 1);
        c.hold();
        set.engnW_tab = c.tab;
        open(404);
        step(c.x, c.y, c.digit, c.up);
        EXPECT_NEAR(c.now(), c.expected, 0.001f);
        click(10, wnd.win_dy - 10);
    }
    EXPECT_TRUE(alerts.empty());
}

}  // namespace hullwright_window_bad_input_test
