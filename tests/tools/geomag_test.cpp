#include <gtest/gtest.h>

#include "geomag.H"

// Variations (west positive) the simulator's variation table holds at a few
// grid points; the model must agree within a degree.
TEST(Geomag, AgreesWithTheVariationTableWithinADegree)
{
    const struct {
        double lat, lon, variation;
    } cases[] = {
        {40, -75, 12.5}, {40, 0, 2.0}, {0, -180, -10.2},
        // At the south pole the value turns with the meridian: 5 degrees a column.
        {-90, -180, -152.3}, {-90, -175, -147.3}, {-90, -90, -62.3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon);
        EXPECT_NEAR(geomag_variation(c.lat, c.lon), c.variation, 1.0);
    }
}

TEST(Geomag, DeclinationIsEastPositiveAndTheVariationItsNegative)
{
    // Southern California: magnetic north about 13 degrees east of true north.
    EXPECT_NEAR(geomag_declination(34.1, -117.2), 13.4, 1.0);
    // Japan: west of true north.
    EXPECT_LT(geomag_declination(35.7, 139.7), 0.0);
    EXPECT_DOUBLE_EQ(geomag_variation(10, 20), -geomag_declination(10, 20));
}
