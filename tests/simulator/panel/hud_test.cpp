// The head-up display: the area ahead of a viewer, the flat symbology (markers, palette,
// ladder, course bars) and the world layer's runway outlines and goalposts, through the
// recording draw stand-in.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "flat_terrain.H"
#include "log_lines.H"
#include "panel_fixture.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_hud_test {

namespace {

using panel_recorder::calls;

class HudTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        power(true);
        kept_apt = vec_apt, kept_geo = vec_rwy_geo, kept_max = apt_lcl_max, kept_first = apt_lcl_to_wrl[0];
        kept_planet = prg.planet;
        prg.planet = 0;
        wnd.xoff = 0.0f;
        ren.FOV = 60.0f, ren.zoom_act = 1.0f;
        con.nmtomtrs = 1852.0f;
        set.HUD_brightness = 0.75f;
        pln[0].HUD_type = 1;
        flt[0].vz_acf_axis = -60.0f;
        flat_terrain(0.0f);
        ren.ic_plot = 225, ren.jc_plot = 200;
        ren.view_xyz[0] = ren.view_xyz[2] = 0.0f, ren.view_xyz[1] = 300.0f;
        hud_reset();
    }
    void TearDown() override
    {
        vec_apt = kept_apt, vec_rwy_geo = kept_geo, apt_lcl_max = kept_max, apt_lcl_to_wrl[0] = kept_first;
        prg.planet = kept_planet;
        PanelTest::TearDown();
    }
    // The HUD rectangle of the default airliner: centre (512, 430), half sizes 160, 140.
    static void hud2d() { draw_hud_2d(352, 290, 672, 570, 0); }
    static panel_recorder::call string_of(const char *text)
    {
        for (const auto &c : calls)
            if (c.what == panel_recorder::STRING && c.text == text) return c;
        ADD_FAILURE() << "no \"" << text << "\" drawn";
        return {};
    }
    // One airport in the region with a runway heading north whose end 0 threshold lies
    // `miles` nm north of the viewer: 40 m wide, `len` m long.
    static void runway_ahead(float miles, const char *num = "36", float len = 1000.0f)
    {
        const float z0 = -miles * 1852.0f;
        vec_rwy_geo.assign(1, {});
        for (float z : {z0, z0 - 0.5f * len, z0 - len}) {
            vec_rwy_pol_struct row{};
            row.xyz[0][0] = -20, row.xyz[0][2] = z, row.xyz[1][0] = 20, row.xyz[1][2] = z;
            vec_rwy_geo[0].vec_rwy_pol.push_back(row);
        }
        vec_apt.assign(1, {});
        vec_rwy_struct r{};
        std::snprintf(r.numstr, sizeof r.numstr, "%s", num);
        r.psi_true = 0.0f, r.len = len, r.geo_ind = 0;
        vec_apt[0].rwy.push_back(r);
        apt_lcl_to_wrl[0] = 0, apt_lcl_max = 0;
    }
    static std::vector<panel_recorder::call> lines3d() { return panel_recorder::of(panel_recorder::LINE3D); }

    std::vector<vec_apt_struct> kept_apt;
    std::vector<vec_rwy_geo_struct> kept_geo;
    int kept_max = -1, kept_first = 0, kept_planet = 0;
    region_kept region;
};

// ---- Area ahead ------------------------------------------------------------------------------

TEST_F(HudTest, AreaAheadKeepsTwoCellsBehindEachQuadrant)
{
    // 100 m cells: 1,000 m of range are 10 cells, plus 2.
    struct row {
        float heading;
        int i_lo, j_lo, i_hi, j_hi;
        float x_lo, z_lo, x_hi, z_hi;
    } rows[] = {
        {0, 213, 198, 237, 212, -1000, -1000, 1000, 0},     // north: nothing south of the viewer
        {359, 213, 198, 237, 212, -1000, -1000, 1000, 0},
        {90, 223, 188, 237, 212, 0, -1000, 1000, 1000},     // east
        {180, 213, 188, 237, 202, -1000, 0, 1000, 1000},    // south
        {270, 213, 188, 227, 212, -1000, -1000, 0, 1000},   // west
        {-90, 213, 188, 227, 212, -1000, -1000, 0, 1000},
    };
    for (const row &r : rows) {
        int il, jl, ih, jh;
        float xl, zl, xh, zh;
        view_area_ahead(225, 200, 0, 0, &il, &jl, &ih, &jh, &xl, &zl, &xh, &zh, r.heading, 1000.0f);
        EXPECT_EQ(il, r.i_lo) << r.heading;
        EXPECT_EQ(jl, r.j_lo) << r.heading;
        EXPECT_EQ(ih, r.i_hi) << r.heading;
        EXPECT_EQ(jh, r.j_hi) << r.heading;
        EXPECT_FLOAT_EQ(xl, r.x_lo) << r.heading;
        EXPECT_FLOAT_EQ(zl, r.z_lo) << r.heading;
        EXPECT_FLOAT_EQ(xh, r.x_hi) << r.heading;
        EXPECT_FLOAT_EQ(zh, r.z_hi) << r.heading;
    }
}

TEST_F(HudTest, AreaAheadStaysOnTheMeshNearEveryEdge)
{
    // A viewer three cells from an edge, looking at it and away from it, on both planets.
    for (int planet : {0, 1}) {
        prg.planet = planet;
        const int nx = planet ? 384 : 450, nz = planet ? 320 : 400;
        struct viewer {
            int ic, jc;
        } viewers[] = {{3, nz / 2}, {nx - 3, nz / 2}, {nx / 2, 3}, {nx / 2, nz - 3}, {3, 3}, {nx - 3, nz - 3}};
        for (const viewer &v : viewers)
            for (float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
                int il, jl, ih, jh;
                float xl, zl, xh, zh;
                const float x = regn_xyz[v.ic][v.jc][0], z = regn_xyz[v.ic][v.jc][2];
                view_area_ahead(v.ic, v.jc, int(x), int(z), &il, &jl, &ih, &jh, &xl, &zl, &xh, &zh, heading, 18520.0f);
                SCOPED_TRACE(::testing::Message() << "planet " << planet << " cell " << v.ic << "," << v.jc
                                                  << " heading " << heading);
                EXPECT_GE(il, 0);
                EXPECT_GE(jl, 0);
                EXPECT_LE(ih, nx);
                EXPECT_LE(jh, nz);
                EXPECT_LE(il, ih);
                EXPECT_LE(jl, jh);
                EXPECT_GE(xl, ren.lox);
                EXPECT_LE(xh, ren.hix);
                EXPECT_GE(zl, ren.loz);
                EXPECT_LE(zh, ren.hiz);
            }
    }
}

TEST_F(HudTest, AreaAheadCountsTheCellsOfThePlanet)
{
    // The same range over the same extent spans fewer cells on the coarser Mars mesh.
    for (auto [planet, cells_x, cells_z] : {std::tuple{0, 22, 22}, std::tuple{1, 19, 18}}) {
        prg.planet = planet;
        int il, jl, ih, jh;
        float xl, zl, xh, zh;
        view_area_ahead(150, 150, 0, 0, &il, &jl, &ih, &jh, &xl, &zl, &xh, &zh, 0.0f, 2000.0f);
        EXPECT_EQ(ih - 150, cells_x) << planet;
        EXPECT_EQ(jh - 150, cells_z) << planet;
    }
}

// ---- Flat layer ------------------------------------------------------------------------------

TEST_F(HudTest, PathMarkersSitOnTheBoresightUntilTheVelocityTurns)
{
    // (vx, vy, vz) in aircraft axes; where "o" and "x" land (their drawn corner).
    struct row {
        float vx, vy, vz;
        float o_x, o_y, x_x, x_y;
    } rows[] = {
        {0, 0, -60, 509, 428, 509, 428},                       // straight ahead: both on the boresight
        {6, 0, -60, 509 + 76.8f, 428, 352 + 2 - 3, 428},       // sideways: "x" pinned to the left edge
        {0, 6, -60, 509, 428 + 76.8f, 509, 290 + 2 - 2},       // climbing: "x" pinned to the bottom edge
        {0, -90, 0, 509, 290 + 2 - 2, 509, 570 - 2 - 2},       // straight down: "o" at the bottom edge
    };
    for (const row &r : rows) {
        flt[0].vx_acf_axis = r.vx, flt[0].vy_acf_axis = r.vy, flt[0].vz_acf_axis = r.vz;
        calls.clear();
        hud2d();
        const auto o = string_of("o"), x = string_of("x");
        EXPECT_NEAR(o.v[0], r.o_x, 0.1f) << r.vx << " " << r.vy;
        EXPECT_NEAR(o.v[1], r.o_y, 0.1f) << r.vx << " " << r.vy;
        EXPECT_NEAR(x.v[0], r.x_x, 0.1f) << r.vx << " " << r.vy;
        EXPECT_NEAR(x.v[1], r.x_y, 0.1f) << r.vx << " " << r.vy;
    }
}

TEST_F(HudTest, BrightnessPicksThePalette)
{
    for (auto [brightness, colour] : {std::pair{0.5f, 64}, std::pair{0.51f, 50}, std::pair{0.1f, 64}}) {
        set.HUD_brightness = brightness;
        calls.clear();
        hud2d();
        ASSERT_FALSE(calls.empty());
        for (const auto &c : calls)
            if (c.what == panel_recorder::LINE || c.what == panel_recorder::STRING ||
                c.what == panel_recorder::NUMBER || c.what == panel_recorder::GLYPH) {
                EXPECT_EQ(c.colour, colour) << brightness;
            }
    }
    // In the instrument the symbology is white and the ladder and markers are left out.
    calls.clear();
    draw_hud_2d(-113, -26, 114, 154, 1);
    for (const auto &c : calls)
        if (c.what == panel_recorder::STRING) {
            EXPECT_EQ(c.colour, 49);
        }
    EXPECT_TRUE(panel_recorder::of(panel_recorder::LINE).empty());
    const auto s = panel_recorder::strings();
    EXPECT_EQ(std::count(s.begin(), s.end(), "o"), 0);
}

TEST_F(HudTest, LadderIsSolidAboveTheHorizonAndDashedBelow)
{
    hud2d();
    // The lines at each rung's height (level flight, wings level): their lengths.
    std::map<int, std::vector<float>> at;
    for (const auto &c : panel_recorder::of(panel_recorder::LINE)) {
        ASSERT_FLOAT_EQ(c.v[1], c.v[3]);
        at[int(std::lround(c.v[1] * 10))].push_back(c.v[2] - c.v[0]);
    }
    auto rung = [&](int p) { return at[int(std::lround((430 + hud_project(float(p), 0)) * 10))]; };
    EXPECT_EQ(rung(0), std::vector<float>{240});                 // horizon: 4 w each side
    EXPECT_EQ(rung(10), std::vector<float>{60});
    EXPECT_EQ(rung(5), std::vector<float>{30});                  // odd fives half as long
    const auto dashes = rung(-10);
    ASSERT_EQ(dashes.size(), 6u);
    for (float d : dashes) EXPECT_NEAR(d, 6.0f, 1e-3f);

    // Banked 30 degrees right the horizon turns with it about the centre.
    flt[0].phi = 30.0f;
    calls.clear();
    hud2d();
    bool found = false;
    for (const auto &c : panel_recorder::of(panel_recorder::LINE))
        if (std::fabs(std::hypot(c.v[2] - c.v[0], c.v[3] - c.v[1]) - 240) < 0.01f) {
            found = true;
            EXPECT_NEAR(c.v[0], 512 - 120 * std::cos(0.5236f), 0.01f);
            EXPECT_NEAR(c.v[1], 430 - 120 * std::sin(0.5236f), 0.01f);
        }
    EXPECT_TRUE(found);
}

TEST_F(HudTest, CourseBarsOnlyWithANavaidAndNoWorldLayer)
{
    nav.hdefdot[0] = 1.0f, nav.vdefdot[0] = -1.0f;
    struct row {
        int navaid, hud_type;
        bool bars;
    } rows[] = {{4, 1, true}, {0, 1, false}, {4, 2, false}, {3, 1, true}};
    for (const row &r : rows) {
        nav.type[0] = r.navaid, pln[0].HUD_type = r.hud_type;
        calls.clear();
        hud2d();
        int vertical = 0, horizontal = 0;
        for (const auto &c : panel_recorder::of(panel_recorder::LINE)) {
            auto at = [&c](float x1, float y1, float x2, float y2) {
                return std::fabs(c.v[0] - x1) < 0.01f && std::fabs(c.v[1] - y1) < 0.01f &&
                       std::fabs(c.v[2] - x2) < 0.01f && std::fabs(c.v[3] - y2) < 0.01f;
            };
            if (at(512 + 12, 430 - 60, 512 + 12, 430 + 60)) ++vertical;
            if (at(512 - 60, 430 + 12, 512 + 60, 430 + 12)) ++horizontal;
        }
        EXPECT_EQ(vertical, r.bars ? 1 : 0) << r.navaid << " " << r.hud_type;
        EXPECT_EQ(horizontal, r.bars ? 1 : 0) << r.navaid << " " << r.hud_type;
    }
}

TEST_F(HudTest, NothingWithoutPowerOrWithReadingsThatAreNoNumber)
{
    runway_ahead(5);
    power(false);
    hud2d();
    draw_hud_3d(0);
    EXPECT_TRUE(calls.empty());

    power(true);
    const auto lines = log_lines_of([] {
        flt[0].vx_acf_axis = std::nanf("");
        flt[0].x = std::nanf("");
        for (int k = 0; k < 3; ++k) {
            hud2d();
            draw_hud_3d(0);
        }
    });
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(lines.size(), 1u);
}

// ---- World layer -----------------------------------------------------------------------------

TEST_F(HudTest, GoalpostsWithinSixMilesFadingOutAtThree)
{
    struct row {
        float miles;
        const char *num;
        int outline, posts;
    } rows[] = {
        {5, "36", 4, 30},  // both ends within 6 nm: 15 posts each
        {7, "36", 4, 0},   // beyond 6 nm: the outline only
        {5, "xA", 0, 0},   // a taxiway: nothing
    };
    for (const row &r : rows) {
        runway_ahead(r.miles, r.num);
        calls.clear();
        draw_hud_3d(1);
        int outline = 0;
        std::map<int, float> post_alpha;
        for (const auto &c : lines3d()) {
            if (c.colour == 49 && c.alpha == 1.0f) ++outline;
            if (c.colour == 56) post_alpha[c.batch] = c.alpha;
        }
        EXPECT_EQ(outline, r.outline) << r.miles << " " << r.num;
        EXPECT_EQ(int(post_alpha.size()), r.posts) << r.miles << " " << r.num;
        if (r.posts) {
            float lo = 1, hi = 0;
            for (auto [b, a] : post_alpha) lo = std::min(lo, a), hi = std::max(hi, a);
            EXPECT_NEAR(hi, 0.5f - 0.1f / 6, 1e-4f);
            EXPECT_NEAR(lo, 0.5f - 2.9f / 6, 1e-4f);
        }
    }
}

// The synthetic vision walks the local runways once a frame and its head-up layer reads that
// walk: the layer marks from it what it marks walking itself, and a walk made after the airport
// list is rewritten in place follows the rewrite.
TEST_F(HudTest, TheHeadUpLayerMarksFromThePicturesWalkWhatItsOwnWalkMarks)
{
    runway_ahead(5, "36");
    vec_rwy_struct taxiway = vec_apt[0].rwy[0], far = vec_apt[0].rwy[0];
    std::snprintf(taxiway.numstr, sizeof taxiway.numstr, "xA");
    std::snprintf(far.numstr, sizeof far.numstr, "18");
    far.geo_ind = 1;
    vec_rwy_geo.push_back(vec_rwy_geo[0]);
    for (auto &row : vec_rwy_geo[1].vec_rwy_pol) row.xyz[0][2] -= 90000.0f, row.xyz[1][2] -= 90000.0f;
    vec_apt[0].rwy.push_back(taxiway);
    vec_apt[0].rwy.push_back(far);
    const auto marks = [](const std::vector<panel_runway_ends> *walk) {
        hud_runways_walked = walk;
        calls.clear();
        draw_hud_3d(1);
        hud_runways_walked = nullptr;
        std::vector<std::vector<float>> out;
        for (const auto &c : lines3d())
            out.push_back({float(c.colour), c.alpha, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]});
        return out;
    };
    std::vector<panel_runway_ends> walk;
    std::vector<std::vector<std::vector<float>>> seen;
    for (const char *stage : {"as loaded", "rewritten in place"}) {
        SCOPED_TRACE(stage);
        panel_walk_local_runways(walk);
        std::vector<std::pair<int, int>> walked;
        for (const auto &e : walk) walked.push_back({e.apt, e.rwy});
        EXPECT_EQ(walked, (std::vector<std::pair<int, int>>{{0, 2}, {0, 0}}));  // last first, no taxiway
        const auto own = marks(nullptr);
        EXPECT_FALSE(own.empty());
        EXPECT_EQ(marks(&walk), own);
        seen.push_back(own);
        // The runway ahead moved a mile on and the far one brought within the area.
        for (auto &row : vec_rwy_geo[0].vec_rwy_pol) row.xyz[0][2] -= 1852.0f, row.xyz[1][2] -= 1852.0f;
        for (auto &row : vec_rwy_geo[1].vec_rwy_pol) row.xyz[0][2] += 80000.0f, row.xyz[1][2] += 80000.0f;
    }
    EXPECT_NE(seen[0], seen[1]);  // the rewrite changed what the layer marks
}

TEST_F(HudTest, GoalpostsStandOnTheGlidePathBehindTheThreshold)
{
    runway_ahead(5);
    draw_hud_3d(1);
    // The nearest post of end 0: 0.1 nm south of the threshold, 0.05 of that above it, 10 m half size.
    const float d = 185.2f, z = -5 * 1852.0f + d;
    bool bar = false;
    for (const auto &c : lines3d())
        if (c.colour == 56 && std::fabs(c.v[2] - z) < 0.01f && std::fabs(c.v[5] - z) < 0.01f && c.v[1] == c.v[4]) {
            bar = true;
            EXPECT_NEAR(c.v[0], -20.0f, 0.01f);
            EXPECT_NEAR(c.v[3], 20.0f, 0.01f);
            EXPECT_NEAR(c.v[1], 0.05f * d - 10.0f, 0.01f);
        }
    EXPECT_TRUE(bar);
}

TEST_F(HudTest, TerrainGridNearAndFarWithinTheArea)
{
    runway_ahead(30);  // outside the area: no runway lines
    draw_hud_3d(0);
    int near = 0, far = 0;
    for (const auto &c : lines3d()) {
        ASSERT_TRUE(c.colour == 64 || c.colour == 71) << c.colour;
        EXPECT_EQ(c.alpha, 0.5f);
        (c.colour == 64 ? near : far)++;
        // Heading north: nothing more than two cells south of the viewer.
        EXPECT_LE(std::max(c.v[2], c.v[5]), 200.0f);
    }
    EXPECT_GT(near, 0);
    EXPECT_GT(far, 0);
    // One batch per colour.
    std::set<int> batches;
    for (const auto &c : lines3d()) batches.insert(c.batch);
    EXPECT_EQ(batches.size(), 2u);
}

}  // namespace

}  // namespace panel_hud_test
