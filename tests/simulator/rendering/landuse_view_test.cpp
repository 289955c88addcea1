// The place the land-use timing holds the aircraft over: the busiest neighbourhood of the
// region, and, in a run of Vantrel on the test installation, the aircraft held there with the
// town's items drawn around it, however the region shifts on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "landuse_view.H"
#include "picture_run.H"
#include "scene_run.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_landuse_view_test {

namespace {

const int TOWN = 7, GRASS = 8;          // land textures
const int TOWN_USE = 20, GRASS_USE = 21;  // their land-use codes

struct patch {
    int i, j, half;  // centre and half width in cells
    int use;
    bool airport;
};

struct place_case {
    const char *name;
    std::vector<patch> patches;
    int want_i, want_j;
};

class LanduseViewPlace : public ::testing::Test {
protected:
    int keep_tex[2] = {ren.tex_of_use[TOWN_USE], ren.tex_of_use[GRASS_USE]};

    void SetUp() override
    {
        ren.tex_of_use[TOWN_USE] = TOWN;
        ren.tex_of_use[GRASS_USE] = GRASS;
        vec_spec_struct r{};
        r.ran_chance = 1.0f;
        landuse_spec[TOWN][0].assign(40, r);
        landuse_spec[GRASS][1].assign(2, r);
    }
    void TearDown() override
    {
        ren.tex_of_use[TOWN_USE] = keep_tex[0];
        ren.tex_of_use[GRASS_USE] = keep_tex[1];
        landuse_spec[TOWN][0].clear();
        landuse_spec[GRASS][1].clear();
        for (int i = 0; i < REGN_I; ++i)
            for (int j = 0; j < REGN_J; ++j) regn_landuse[i][j] = 0, regn_is_apt[i][j] = 0;
    }
    // Grass everywhere, 1 km cells, then the patches.
    static void lay_out(const std::vector<patch> &patches)
    {
        for (int i = 0; i < REGN_I; ++i)
            for (int j = 0; j < REGN_J; ++j) {
                regn_xyz[i][j][0] = 1000.0f * i, regn_xyz[i][j][1] = 0.0f, regn_xyz[i][j][2] = -1000.0f * j;
                regn_landuse[i][j] = GRASS_USE;
                regn_is_apt[i][j] = 0;
                regn_planetex[i][j] = 1;
            }
        for (const patch &p : patches)
            for (int i = p.i - p.half; i <= p.i + p.half; ++i)
                for (int j = p.j - p.half; j <= p.j + p.half; ++j) {
                    regn_landuse[i][j] = p.use;
                    regn_is_apt[i][j] = p.airport ? 1 : 0;
                }
    }
};

TEST_F(LanduseViewPlace, TheBusiestNeighbourhoodInsideTheRegionIsChosen)
{
    const place_case cases[] = {
        {"a town among grass", {{120, 90, 2, TOWN_USE, false}}, 120, 90},
        {"the larger of two towns", {{60, 60, 0, TOWN_USE, false}, {300, 200, 2, TOWN_USE, false}}, 300, 200},
        {"an airport's town cells give nothing", {{80, 80, 4, TOWN_USE, true}, {200, 150, 2, TOWN_USE, false}}, 200, 150},
        // Before the descriptions are read: no place, not the region's corner.
        {"nothing anywhere", {{100, 100, 2, GRASS_USE, true}}, -1, -1},
    };
    for (const place_case &c : cases) {
        SCOPED_TRACE(c.name);
        lay_out(c.patches);
        if (c.want_i < 0) landuse_spec[GRASS][1].clear();
        const landuse_view::place p = landuse_view::densest(2);
        EXPECT_EQ(p.i, c.want_i);
        EXPECT_EQ(p.j, c.want_j);
        if (c.want_i >= 0) {
            EXPECT_GT(p.items, 40.0f);
        }
        EXPECT_TRUE(std::isfinite(p.lat) && std::isfinite(p.lon));
    }
}

// ---- In a run: the aircraft held over the densest town -----------------------------------
constexpr long FRAMES = 180;  // asked of the run; the drawn ones are fewer
constexpr long SETTLED = 40;  // drawn frames after the place was found, the hold settled
landuse_view::place held;
bool found;
long found_at;
struct seen_frame {
    double lat, lon;       // under the aircraft
    float view_items;      // expected items of the cell the drawing is centred on
    landuse_draw_counts counts;
};
seen_frame last;
bool seen;

void frame_start(long n)
{
    if (found && n > 0) landuse_view::hold(held, 150.0f);
}

void before(long n)
{
    if (!found) {
        held = landuse_view::densest(set.autogen_distance);
        found = held.i >= 0;
        found_at = n;
    }
    set.autogen_level = 5;
    if (found) landuse_view::hold(held, 150.0f);
}

void after(long n)
{
    if (!found || n < found_at + SETTLED) return;
    seen = true;
    float lat = 0.0f, lon = 0.0f, el = 0.0f;
    latlonel_with_xyz(&lat, &lon, &el, flt[0].x, flt[0].y, flt[0].z);
    last.lat = lat, last.lon = lon;
    last.view_items = landuse_view::cell_items(ren.ic_plot, ren.jc_plot);
    last.counts = landuse_counts;
}

TEST(LanduseView, TheAircraftIsHeldOverTheDensestTownAndItsItemsAreDrawn)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_test_install(FRAMES, h), 0);
    ASSERT_TRUE(found);
    ASSERT_TRUE(seen) << "the place found at frame " << found_at;
    // Still over the place, a few metres at most, after the region followed the aircraft.
    EXPECT_NEAR(last.lat, held.lat, 1.0e-4);
    EXPECT_NEAR(last.lon, held.lon, 1.0e-4);
    EXPECT_GT(last.view_items, 0.0f);
    EXPECT_GT(last.counts.instances, 0);
    EXPECT_GT(last.counts.instances + last.counts.trees + last.counts.cars, held.items / 20.0f)
        << "expected " << held.items << " within the distance at level 5";
}

}  // namespace

}  // namespace rendering_landuse_view_test
