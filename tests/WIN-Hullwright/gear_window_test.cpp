// The landing-gear window: a leg's fields only for a leg that has a type, the gear-wide fields
// with and without gear, and the doors shaped by dragging their corners within the door's size.
#include <cmath>

#include "window_fields.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_gear_window_test {

using hullwright_test::WindowFields;

namespace {

class GearWindow : public WindowFields {
protected:
    void legs()
    {
        set.gearW_tab = 0;
        open(419);
    }
    // Door 0 with its corners as given; its box is 160 x 110 from (26, 26), the hinge line
    // along its top (y = 136) and the door's middle at x = 106.
    void door0(float size)
    {
        set.gearW_tab = 1;
        pln_struct &a = pln[0];
        a.gear_door_typ[0] = 1;
        a.gear_door_size = size;
        const float corners[4][2] = {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, -1.0f}, {-0.5f, -1.0f}};
        for (int c = 0; c < 4; ++c) {
            a.gear_door_geo[0][c][2] = corners[c][0];
            a.gear_door_geo[0][c][1] = corners[c][1];
        }
        open(419);
    }
};

}  // namespace

TEST_F(GearWindow, ALegWithoutATypeShowsOnlyItsTypeAndBodyBox)
{
    pln_struct &a = pln[0];
    a.gear_type[67] = 2;
    a.gear_type[72] = 0;
    a.Zarm[72] = 30.0f;
    legs();
    const float x72 = 100 + 94 * 5, x67 = 100;
    step(x72, 615, 2);
    EXPECT_EQ(a.Zarm[72], 30.0f);
    const float z67 = a.Zarm[67];
    step(x67, 615, 2);
    EXPECT_FLOAT_EQ(a.Zarm[67], z67 + 1.0f);

    const int body = a.part_eq[66];
    tick(x72 + 64, 640);  // the box, below the type lists
    EXPECT_EQ(a.part_eq[66], body ? 0 : 1);
    // A type chosen brings its fields.
    choose(x72 + 8, 659 + 25, 2);  // every other leg's list a row higher
    EXPECT_EQ(a.gear_type[72], 2);
    step(x72, 615, 2);
    EXPECT_FLOAT_EQ(a.Zarm[72], 31.0f);
    step(x72 + 10, 215, 1);  // the wheel radius
    EXPECT_GT(a.gear_radius[72], 0.9f);
}

TEST_F(GearWindow, WithoutGearTheRestingPitchIsTypedAndOnlyTheWaterRudderRemains)
{
    const struct {
        bool gear;
        float x, y;
        int digit;
        float pln_struct::*member;
        bool shown;
    } cases[] = {
        {false, 820, 615, 1, &pln_struct::the_eqlbm, true},
        {false, 820, 515, 1, &pln_struct::nw_steerdeg1, false},
        {false, 860, 65, 0, &pln_struct::brake_co, false},
        {false, 820, 265, 2, &pln_struct::water_rud_longarm, true},
        {true, 820, 615, 1, &pln_struct::gear_door_size, true},
        {true, 820, 515, 1, &pln_struct::nw_steerdeg1, true},
        {true, 860, 65, 0, &pln_struct::brake_co, true},
        {true, 830, 165, 1, &pln_struct::water_rud_maxdef, true},
    };
    pln_struct saved = pln[0];
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y + (c.gear ? 0.5f : 0.0f));
        pln_struct &a = pln[0];
        for (int leg = 67; leg <= 72; ++leg) a.gear_type[leg] = c.gear ? saved.gear_type[leg] : 0;
        legs();
        ASSERT_EQ(a.has_gear, c.gear ? 1 : 0);
        a.*c.member = 5.0f;
        step(c.x, c.y, c.digit);
        EXPECT_FLOAT_EQ(a.*c.member, c.shown ? 6.0f : 5.0f);
    }
}

TEST_F(GearWindow, ADoorHangsBelowItsHingeAndReachesThreeQuartersAside)
{
    door0(2.0f);  // 55 units a foot
    pln_struct &a = pln[0];
    // A corner put above the hinge line is back on it the next frame.
    a.gear_door_geo[0][2][1] = 1.0f;
    frame();
    EXPECT_EQ(a.gear_door_geo[0][2][1], 0.0f);

    // Corner 3 dragged down and to the left: it follows the mouse ...
    drag(106 - 0.5f * 55, 136 - 1.0f * 55, 106 - 1.0f * 55, 136 - 1.5f * 55);
    EXPECT_NEAR(a.gear_door_geo[0][3][2], -1.0f, 0.01f);
    EXPECT_NEAR(a.gear_door_geo[0][3][1], -1.5f, 0.01f);
    // ... and stops at three quarters of the door size aside and at its size down.
    drag(106 - 1.0f * 55, 136 - 1.5f * 55, 15, 20);
    EXPECT_EQ(a.gear_door_geo[0][3][2], -1.5f);
    EXPECT_EQ(a.gear_door_geo[0][3][1], -2.0f);
    // The other corners did not move.
    EXPECT_EQ(a.gear_door_geo[0][0][2], -0.5f);
    EXPECT_EQ(a.gear_door_geo[0][1][1], 0.0f);
    EXPECT_EQ(a.gear_door_geo[0][2][2], 0.5f);
    // After the release a drag that starts outside every door moves nothing.
    drag(300, 600, 106, 100);
    EXPECT_EQ(a.gear_door_geo[0][3][2], -1.5f);
    EXPECT_EQ(a.gear_door_geo[0][3][1], -2.0f);
}

TEST_F(GearWindow, ADoorSizeBelowOneIsRaisedToOneOnTheDoorsTab)
{
    door0(0.5f);
    EXPECT_EQ(pln[0].gear_door_size, 1.0f);
    // A door without a type shows only its type list.
    pln[0].gear_door_typ[1] = 0;
    pln[0].gear_door_loc[1][2] = 4.0f;
    step(212 + 45, 212, 2);
    EXPECT_EQ(pln[0].gear_door_loc[1][2], 4.0f);
    pln[0].gear_door_typ[1] = 2;
    frame();
    step(212 + 45, 212, 2);
    EXPECT_EQ(pln[0].gear_door_loc[1][2], 5.0f);
}

}  // namespace hullwright_gear_window_test
