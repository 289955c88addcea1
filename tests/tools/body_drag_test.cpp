// The fuselage drag the aircraft maker gives: a blunt base draws the base pressure of the dead
// air behind it, as much as bases measure, growing with the cube of the base's diameter and
// falling as a longer forebody thickens its boundary layer; a pointed tail, or a tail end the
// boundary layer closes over, draws none.
#include <gtest/gtest.h>

#include <cmath>

#include "body_drag.H"

namespace {

TEST(BodyDrag, ABluntBaseDrawsTheBasePressureOfItsAreaAndAPointNone)
{
    const struct {
        float forebody_cd, base_share;
        float lo, hi;  // the base drag on the base's own area
    } cases[] = {
        {0.05f, 0.0f, 0.0f, 0.0f},   // ends in a point
        {0.05f, -0.2f, 0.0f, 0.0f},  // nonsense share: nothing
        {0.05f, 1.0f, 0.10f, 0.20f}, // a cut-off cylinder: measured bases 0.1-0.2 behind turbulent forebodies
        {0.04f, 0.72f, 0.10f, 0.20f},
        {0.05f, 3.0f, 0.10f, 0.20f}, // a base wider than the body is held to the body's section
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base_share);
        const float cd = base_drag_cd(c.forebody_cd, c.base_share);
        const float on_base = c.base_share > 0.0f ? cd / std::fmin(c.base_share, 1.0f) : cd;
        EXPECT_GE(on_base, c.lo);
        EXPECT_LE(on_base, c.hi);
    }
    EXPECT_EQ(base_drag_cd(std::nanf(""), 0.5f), 0.0f);
    EXPECT_EQ(base_drag_cd(0.05f, std::nanf("")), 0.0f);
}

TEST(BodyDrag, BaseDragGrowsWithTheCubeOfTheBaseDiameterAndFallsWithTheForebodysDrag)
{
    // Half the base's diameter: a quarter of its area, an eighth of its drag.
    EXPECT_NEAR(base_drag_cd(0.05f, 0.25f) / base_drag_cd(0.05f, 1.0f), 0.125f, 1e-4f);
    // Four times the forebody's drag (a thicker boundary layer at the base): half the base drag.
    EXPECT_NEAR(base_drag_cd(0.08f, 0.5f) / base_drag_cd(0.02f, 0.5f), 0.5f, 1e-4f);
}

TEST(BodyDrag, AFuselageCarriesBaseDragOnlyWhereItsBaseReachesOutOfTheBoundaryLayer)
{
    const struct {
        const char *what;
        float length, width, height, base_share, speed;
        bool base_drag;
    } cases[] = {
        {"an orbiter's cut-off tail", 32.8f, 5.2f, 5.6f, 0.72f, 139.0f, true},
        {"a wide-body's tail cone", 70.6f, 6.5f, 7.3f, 0.004f, 169.0f, false},   // 0.2 m inside 0.43 m
        {"a light aircraft's tail", 8.3f, 1.2f, 1.5f, 0.004f, 60.0f, false},     // 0.04 m inside 0.1 m
        {"a light aircraft cut off at half its section", 8.3f, 1.2f, 1.5f, 0.25f, 60.0f, true},
        {"a point", 8.3f, 1.2f, 1.5f, 0.0f, 60.0f, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const float d = std::sqrt(c.width * c.height);
        const float streamlined = streamlined_body_cd(c.length, d, c.speed);
        const float cd = fuselage_cd(c.length, c.width, c.height, c.base_share, c.speed);
        if (c.base_drag)
            EXPECT_FLOAT_EQ(cd, streamlined + base_drag_cd(streamlined, c.base_share));
        else
            EXPECT_EQ(cd, streamlined);
    }
    // The orbiter's blunt tail more than triples its body's drag.
    EXPECT_GT(fuselage_cd(32.8f, 5.2f, 5.6f, 0.72f, 139.0f), 3.0f * streamlined_body_cd(32.8f, 5.4f, 139.0f));
    EXPECT_EQ(fuselage_cd(8.3f, 0.0f, 1.5f, 0.5f, 60.0f), 0.0f);
    EXPECT_EQ(fuselage_cd(8.3f, 1.2f, 1.5f, std::nanf(""), 60.0f), fuselage_cd(8.3f, 1.2f, 1.5f, 0.0f, 60.0f));
}

TEST(BodyDrag, AStreamlinedBodyDrawsItsFinenesssDrag)
{
    // At a light aircraft's Reynolds number (8 m at 60 m/s): 0.03-0.07 from a fineness of 3 to
    // 8, least near 2.5-3, climbing steeply for a stubby body and slowly for a slender one.
    const float d3 = streamlined_body_cd(8.0f, 8.0f / 3.0f, 60.0f);
    const float d6 = streamlined_body_cd(8.0f, 8.0f / 6.0f, 60.0f);
    const float d8 = streamlined_body_cd(8.0f, 1.0f, 60.0f);
    const float d1 = streamlined_body_cd(8.0f, 8.0f, 60.0f);
    for (float cd : {d3, d6, d8}) {
        EXPECT_GT(cd, 0.03f);
        EXPECT_LT(cd, 0.07f);
    }
    EXPECT_GT(d1, 1.8f * d3);
    EXPECT_LT(d3, d6);
    EXPECT_LT(d6, d8);
    EXPECT_EQ(streamlined_body_cd(0.0f, 1.0f, 60.0f), 0.0f);
    EXPECT_EQ(streamlined_body_cd(8.0f, 1.0f, std::nanf("")), 0.0f);
}

// What a light aircraft's body carries adds the drag area of its own geometry: bare legs as
// cylinders broadside, cooling inlets at 0.4 of their area; nothing given, or nonsense, adds none.
TEST(BodyDrag, CarriedPartsAddTheDragAreaOfTheirGeometry)
{
    EXPECT_EQ(carried_drag_area(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_NEAR(carried_drag_area(0.05f, 2.25f, 0.0f), 1.1f * 0.05f * 2.25f, 1e-6f);
    EXPECT_NEAR(carried_drag_area(0.0f, 2.25f, 0.08f), 0.032f, 1e-6f);
    EXPECT_NEAR(carried_drag_area(0.05f, 2.25f, 0.08f), 0.12375f + 0.032f, 1e-6f);
    // Twice the legs, twice their drag; a leg without width or length draws none.
    EXPECT_NEAR(carried_drag_area(0.05f, 4.5f, 0.0f), 2.0f * carried_drag_area(0.05f, 2.25f, 0.0f), 1e-6f);
    EXPECT_EQ(carried_drag_area(0.05f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(carried_drag_area(-0.05f, 2.0f, -1.0f), 0.0f);
    EXPECT_EQ(carried_drag_area(std::nanf(""), 2.0f, std::nanf("")), 0.0f);
}

// A rotor's hub is a cluster of bluff parts at 0.8 on its frontal area and its mast a bare tube
// broadside; a light helicopter's hub, mast and skids come to several times the drag area of its
// streamlined cabin (about 0.09 m2), where a hub left out made its power curve flat with speed.
TEST(BodyDrag, ARotorsHubAndMastAddTheirDragArea)
{
    const struct {
        float hub, mast_dia, mast_len, area;
    } cases[] = {{0.0f, 0.0f, 0.0f, 0.0f},
                 {0.17f, 0.0f, 0.0f, 0.136f},
                 {0.0f, 0.1f, 0.55f, 0.0605f},
                 {0.17f, 0.1f, 0.55f, 0.1965f},
                 {-0.2f, 0.1f, 0.0f, 0.0f},
                 {std::nanf(""), std::nanf(""), 0.55f, 0.0f}};
    for (const auto &c : cases)
        EXPECT_NEAR(rotor_hub_drag_area(c.hub, c.mast_dia, c.mast_len), c.area, 1e-6f) << c.hub << " " << c.mast_len;
    EXPECT_GT(rotor_hub_drag_area(0.17f, 0.1f, 0.55f) + carried_drag_area(0.076f, 3.2f, 0.0f), 4.0f * 0.09f);
}

}  // namespace

