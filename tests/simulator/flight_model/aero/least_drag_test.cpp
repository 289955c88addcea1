// Every shipped aircraft glides, its engines off, with no less drag than physics allows: at
// every speed flown its drag is at least the induced drag of an elliptic load on its span
// (a helicopter's, on its rotor's disc), and at its best lift-to-drag speed its ratio stays
// under the ceiling that span and its wetted area set with a turbulent skin's friction. A swept
// wing's elements meet the air more steeply than its geometric angle, and their forces were
// once turned forward by that difference as if the flow had turned: the bomber glided at a
// ratio near 60 on half its span's least induced drag, the airliner on about all of it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "FLIGHT_MODEL.H"
#include "FLY_CARD.H"
#include "HL_TYPES.H"
#include "level_ground_test.H"
#include "shipped_install.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_least_drag_test {

namespace {

struct glide_row {
    const char *aircraft;
};
// Its name in the test lists (and in ctest's, which names a case by its printed parameter).
void PrintTo(const glide_row &r, std::ostream *os) { *os << shipped_aircraft_name(r.aircraft); }

class LeastDrag : public level_ground_test, public ::testing::WithParamInterface<glide_row> {
protected:
    void TearDown() override { headless_holds_off(); }
};

TEST_P(LeastDrag, AGlideHasAtLeastItsSpansInducedDragAndAtMostItsSurfacesRatio)
{
    mean_time_between_failure_hrs = 1.0e6f;  // no part fails on the way down
    const card_aircraft a{GetParam().aircraft, {}};
    int flown = 0;
    float speed = 0.0f;
    std::string why;
    const glide_bounds best =
        card_best_glide_engines_off(a, &speed, &why, [&](float kt, const glide_bounds &g) {
            if (!std::isfinite(g.lift_to_drag)) return;
            ++flown;
            EXPECT_GE(g.over_least_induced, 1.0f) << kt << " kt: ratio " << g.lift_to_drag << " on a span of "
                                                  << g.span_m << " m";
        });
    ASSERT_TRUE(std::isfinite(best.lift_to_drag)) << why;
    EXPECT_GE(flown, 3) << "the speeds either side of the best glide";
    EXPECT_LE(best.lift_to_drag, best.ceiling)
        << "at " << speed << " kt, span " << best.span_m << " m, wetted " << best.wetted_m2 << " m2, skin friction "
        << best.skin_friction;
    EXPECT_GE(best.over_least_induced, 1.0f) << speed << " kt";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LeastDrag,
                         ::testing::Values(glide_row{"Aircraft:Heavy Metal:B747-400 United:United-Air.acf"},
                                           glide_row{"Aircraft:Heavy Metal:KC-10:KC-10.acf"},
                                           glide_row{"Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf"},
                                           glide_row{"Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf"},
                                           glide_row{"Aircraft:General Aviation:Trainer:Trainer.acf"},
                                           glide_row{"Aircraft:Helicopters:Helicopter:Helicopter.acf"},
                                           glide_row{"Aircraft:Gliders:Glider:Glider.acf"},
                                           glide_row{"Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf"}));

}  // namespace

}  // namespace flight_model_least_drag_test
