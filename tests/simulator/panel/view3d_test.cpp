// The instrument 3-D views: the synthetic vision's two displays per instance, the water cells
// of the terrain, the runways drawn, and the weapon camera's choice of weapon and steering.
#include <array>
#include <map>
#include <set>

#include "flat_terrain.H"
#include "panel_fixture.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_view3d_test {

namespace {

using panel_recorder::world_views;

class View3dTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        power(true);
        con.nmtomtrs = 1852.0f;
        kept_planet = prg.planet;
        prg.planet = 0;
        flat_terrain(0.0f);
        std::memset(regn_landuse, 0, sizeof regn_landuse);
        flt[0].i = 225, flt[0].j = 200;
        kept_apt = vec_apt, kept_geo = vec_rwy_geo;
    }
    void TearDown() override
    {
        vec_apt = kept_apt, vec_rwy_geo = kept_geo;
        prg.planet = kept_planet;
        PanelTest::TearDown();
    }
    region_kept region;
    int kept_planet = 0;
    std::vector<vec_apt_struct> kept_apt;
    std::vector<vec_rwy_geo_struct> kept_geo;
};

TEST_F(View3dTest, TwoSyntheticVisionsStartApartAndSwitchAlone)
{
    slot(0, 191, 300, 400, 1, 256, 320);
    slot(1, 191, 700, 400, 1, 256, 320);
    frame();
    EXPECT_EQ(view3d_mode[0], 0);
    EXPECT_EQ(view3d_mode[1], 1);
    ASSERT_EQ(world_views.size(), 1u);  // the first shows the world, the second the map
    EXPECT_EQ(world_views[0].box[0], 300 - 83.0f);

    // The second one's world button: only it changes.
    world_views.clear();
    frame(true, 700 - 88, 400 - 150);
    EXPECT_EQ(view3d_mode[0], 0);
    EXPECT_EQ(view3d_mode[1], 0);
    world_views.clear();
    frame();
    EXPECT_EQ(world_views.size(), 2u);
    // The first one's map button.
    frame(true, 300 - 54, 400 - 150);
    EXPECT_EQ(view3d_mode[0], 1);
    EXPECT_EQ(view3d_mode[1], 0);

    // Nothing at all without the avionics or with the displays failed.
    for (int failed : {0, 1}) {
        power(true, failed == 1);
        flt[0].fail_stat[FAIL_GLASS_DISPLAYS] = failed ? FAIL_MODE_FAILED : FAIL_MODE_RANDOM;
        world_views.clear();
        frame();
        EXPECT_TRUE(world_views.empty());
        EXPECT_TRUE(panel_recorder::calls.empty());
    }
}

TEST_F(View3dTest, ACellTouchingWaterAtOneCornerIsWater)
{
    regn_landuse[101][101] = 14;
    regn_landuse[300][50] = 15;
    struct row {
        int i, j, water;
    } rows[] = {{100, 100, 1}, {101, 101, 1}, {100, 101, 1}, {101, 100, 1}, {102, 102, 0}, {99, 99, 0},
                {299, 49, 1},  {300, 50, 1},  {301, 50, 0},  {450, 0, 0},   {-1, 5, 0}};
    for (const row &r : rows) EXPECT_EQ(view3d_cell_is_water(r.i, r.j), r.water) << r.i << "," << r.j;
}

TEST_F(View3dTest, RunwaysDrawnNearTheAreaOnly)
{
    vec_rwy_geo.assign(1, {});
    for (float z : {-3000.0f, -5000.0f}) {
        vec_rwy_pol_struct row{};
        row.xyz[0][0] = -20, row.xyz[0][2] = z, row.xyz[1][0] = 20, row.xyz[1][2] = z;
        vec_rwy_geo[0].vec_rwy_pol.push_back(row);
    }
    vec_apt.assign(1, {});
    vec_rwy_struct r{};
    r.geo_ind = 0, r.surf_tex = TEX_HELIPAD;
    std::snprintf(r.numstr, sizeof r.numstr, "36");
    vec_apt[0].rwy.push_back(r);
    panel_world_view v{};
    v.x_lo = -1000, v.x_hi = 1000, v.z_lo = -20000, v.z_hi = 0;
    struct row {
        const char *num;
        int surface;
        float area_shift;
        int drawn;
    } rows[] = {{"36", TEX_HELIPAD, 0, 1},
                {"36", TEX_RWY_WATER, 0, 0},
                {"xB", TEX_HELIPAD, 0, 0},
                {"36", TEX_HELIPAD, 2500, 1},
                {"36", TEX_HELIPAD, 3100, 0}};
    for (const row &k : rows) {
        std::snprintf(vec_apt[0].rwy[0].numstr, sizeof r.numstr, "%s", k.num);
        vec_apt[0].rwy[0].surf_tex = k.surface;
        panel_world_view w = v;
        w.x_lo += k.area_shift, w.x_hi += k.area_shift;  // 2,000 m of grace past the area's edge
        EXPECT_EQ(view3d_draws_runway(w, 0, 0), k.drawn) << k.num << " " << k.surface << " " << k.area_shift;
    }
    EXPECT_EQ(view3d_draws_runway(v, 0, 1), 0);
    EXPECT_EQ(view3d_draws_runway(v, 3, 0), 0);
}

// The head-up display and the 3-D view walk the local runways alike: the local airports in
// their list's order, each airport's runways last first, no taxiway, none far from the area;
// the 3-D view leaves out a water runway too, which the head-up display outlines.
TEST_F(View3dTest, TheHudAndTheViewWalkTheLocalRunwaysAlike)
{
    vec_rwy_geo.assign(2, {});
    for (int g = 0; g < 2; ++g)
        for (float z : {-3000.0f, -5000.0f}) {
            vec_rwy_pol_struct row{};
            const float dz = g == 0 ? 0.0f : -60000.0f;  // the second one far beyond the area
            row.xyz[0][0] = -20, row.xyz[0][2] = z + dz, row.xyz[1][0] = 20, row.xyz[1][2] = z + dz;
            vec_rwy_geo[size_t(g)].vec_rwy_pol.push_back(row);
        }
    const auto runway = [](const char *num, int surface, int geo) {
        vec_rwy_struct r{};
        r.geo_ind = geo, r.surf_tex = surface;
        std::snprintf(r.numstr, sizeof r.numstr, "%s", num);
        return r;
    };
    vec_apt.assign(3, {});
    vec_apt[0].rwy = {runway("36", TEX_HELIPAD, 0), runway("xA", TEX_HELIPAD, 0), runway("09", TEX_RWY_WATER, 0)};
    vec_apt[1].rwy = {runway("18", TEX_HELIPAD, 1)};
    vec_apt[2].rwy = {runway("27", TEX_HELIPAD, 0)};  // not a local airport
    const int kept_max = apt_lcl_max, kept_to[3] = {apt_lcl_to_wrl[0], apt_lcl_to_wrl[1], apt_lcl_to_wrl[2]};
    apt_lcl_max = 2;
    apt_lcl_to_wrl[0] = 1, apt_lcl_to_wrl[1] = 0, apt_lcl_to_wrl[2] = 7;  // the last one no airport
    panel_world_view v{};
    v.x_lo = -1000, v.x_hi = 1000, v.z_lo = -20000, v.z_hi = 0;
    using pairs = std::vector<std::pair<int, int>>;
    pairs walked, outlined, drawn;
    panel_local_runways([&](int a, int r) {
        walked.push_back({a, r});
        if (panel_runway_near(a, r, v.x_lo, v.z_lo, v.x_hi, v.z_hi)) outlined.push_back({a, r});
        if (view3d_draws_runway(v, a, r)) drawn.push_back({a, r});
    });
    apt_lcl_max = kept_max;
    for (int k = 0; k < 3; ++k) apt_lcl_to_wrl[k] = kept_to[k];
    EXPECT_EQ(walked, (pairs{{1, 0}, {0, 2}, {0, 1}, {0, 0}}));
    EXPECT_EQ(outlined, (pairs{{0, 2}, {0, 0}}));
    EXPECT_EQ(drawn, (pairs{{0, 0}}));
}

TEST_F(View3dTest, RunwaysWhollyOutsideTheViewAreLeftOut)
{
    // A view from the origin down -z, 90 degrees each way, near 1 m, far 40 km, as the projection
    // times an unturned model-view.
    const float n = 1.0f, f = 40000.0f;
    float clip[16] = {};
    clip[0] = clip[5] = 1.0f;
    clip[10] = -(f + n) / (f - n), clip[11] = -1.0f, clip[14] = -2.0f * f * n / (f - n);
    vec_rwy_geo.assign(1, {});
    vec_apt.assign(1, {});
    vec_rwy_struct r{};
    r.geo_ind = 0, r.surf_tex = TEX_HELIPAD;
    std::snprintf(r.numstr, sizeof r.numstr, "36");
    vec_apt[0].rwy.push_back(r);
    // Rows at z0 and z1, edges at x_left and x_left + 40 (so shoulders 10 m wide each side); the
    // last row's right edge moved on by stretch.
    struct row {
        const char *what;
        float x_left, z0, z1, stretch;
        int in_sight;
    } rows[] = {{"ahead", -20, -3000, -5000, 0, 1},
                {"behind", -20, 3000, 5000, 0, 0},
                {"off to the right", 6000, -3000, -3010, 0, 0},
                {"off to the left", -6040, -3000, -3010, 0, 0},
                {"only its left shoulder in view", 3005, -3000, -2990, 0, 1},
                {"shoulder just outside", 3015, -3000, -2990, 0, 0},
                {"crossing the view, ends outside", -9000, -3000, -3000, 17960, 1}};
    for (const row &k : rows) {
        vec_rwy_geo[0].vec_rwy_pol.clear();
        for (float z : {k.z0, k.z1}) {
            vec_rwy_pol_struct p{};
            p.xyz[0][0] = k.x_left, p.xyz[0][2] = z, p.xyz[1][0] = k.x_left + 40, p.xyz[1][2] = z;
            vec_rwy_geo[0].vec_rwy_pol.push_back(p);
        }
        vec_rwy_geo[0].vec_rwy_pol.back().xyz[1][0] += k.stretch;
        EXPECT_EQ(view3d_runway_in_sight(clip, 0, 0), k.in_sight) << k.what;
    }
    EXPECT_EQ(view3d_runway_in_sight(clip, 0, 1), 0);
    EXPECT_EQ(view3d_runway_in_sight(clip, 1, 0), 0);
    EXPECT_EQ(view3d_runway_in_sight(nullptr, 0, 0), 0);
}

// Far off the terrain goes in blocks of 2 x 2 and 4 x 4 cells. Land and water together cover
// each cell of the area once, every edge inside the area has one triangle on each side (no crack
// where small cells meet a block: a corner left off a block's edge leaves an edge with one side),
// all turn alike, every corner is a mesh node at its height, and a cell near the viewer is its
// own two triangles.
TEST_F(View3dTest, FarTerrainGoesInBlocksWithoutCracks)
{
    for (int i = 0; i < REGN_I; ++i)
        for (int j = 0; j < REGN_J; ++j) regn_xyz[i][j][1] = float((i * 37 + j * 61) % 97);
    for (int i = 236; i < 240; ++i) regn_landuse[i][231] = 14;  // a lake far off: its shore cells stay small
    regn_mesh_changed();
    // The flat region's cells are 100 m, node (i, j) at x = (i - 225) * 100, z = (200 - j) * 100.
    struct row {
        const char *what;
        float x, z, near_m, far_m;
        int i_lo, j_lo, i_hi, j_hi;
        int most_triangles;
    } rows[] = {
        {"viewer at the area's near edge", 0, 0, 1000, 2000, 215, 198, 251, 272, 1400},
        {"odd area edges", 50, -30, 700, 1500, 213, 197, 250, 270, 1200},
        {"nothing far", 0, 0, 1e9f, 1e9f, 215, 198, 251, 272, 36 * 74 * 2},
        {"everything far", 0, 0, 0, 0, 216, 200, 252, 272, 400},
        {"the lake on a block seam", 0, -3000, 50, 700, 220, 224, 244, 240, 150},
    };
    for (const row &k : rows) {
        struct node {
            int i, j;
            bool operator<(const node &o) const { return i != o.i ? i < o.i : j < o.j; }
        };
        std::vector<std::array<node, 3>> triangles;
        std::vector<float> xyz;
        for (int pass = 0; pass < 2; ++pass) {
            view3d_terrain_triangles(pass, k.x, k.z, k.near_m, k.far_m, k.i_lo, k.j_lo, k.i_hi, k.j_hi, xyz);
            ASSERT_EQ(xyz.size() % 9, 0u);
            for (size_t t = 0; t < xyz.size(); t += 9) {
                std::array<node, 3> tri;
                for (int c = 0; c < 3; ++c) {
                    const float *p = &xyz[t + size_t(c) * 3];
                    tri[size_t(c)] = {int(std::lround(p[0] / 100.0f)) + 225, 200 - int(std::lround(p[2] / 100.0f))};
                    ASSERT_EQ(p[1], regn_xyz[tri[size_t(c)].i][tri[size_t(c)].j][1]) << k.what;
                }
                triangles.push_back(tri);
            }
        }
        EXPECT_LE(int(triangles.size()), k.most_triangles) << k.what;
        double covered = 0;
        std::map<std::pair<node, node>, int> edges;
        std::set<std::array<int, 6>> own;
        for (const auto &t : triangles) {
            const double turn = double(t[1].i - t[0].i) * (t[2].j - t[0].j) - double(t[1].j - t[0].j) * (t[2].i - t[0].i);
            EXPECT_LT(turn, 0.0) << k.what;  // clockwise in (i, j), as the strips turn
            covered += std::fabs(turn) / 2;
            for (int c = 0; c < 3; ++c) ++edges[{t[size_t(c)], t[size_t(c + 1) % 3]}];
            own.insert({t[0].i, t[0].j, t[1].i, t[1].j, t[2].i, t[2].j});
        }
        EXPECT_EQ(covered, double(k.i_hi - k.i_lo) * (k.j_hi - k.j_lo)) << k.what;
        for (const auto &e : edges) {
            const node a = e.first.first, b = e.first.second;
            const bool rim = (a.i == b.i && (a.i == k.i_lo || a.i == k.i_hi)) ||
                             (a.j == b.j && (a.j == k.j_lo || a.j == k.j_hi));
            const auto back = edges.find({b, a});
            EXPECT_EQ(e.second, 1) << k.what;
            EXPECT_EQ(back != edges.end(), !rim) << k.what << ": edge " << a.i << "," << a.j << " - " << b.i << "," << b.j;
        }
        // A cell well inside near_m of the viewer: its strip's two triangles.
        for (int j = k.j_lo; j < k.j_hi; ++j)
            for (int i = k.i_lo; i < k.i_hi; ++i) {
                const float dx = (float(i) + 0.5f - 225) * 100 - k.x, dz = (200 - float(j) - 0.5f) * 100 - k.z;
                if (std::hypot(dx, dz) > k.near_m - 200) continue;
                EXPECT_TRUE(own.count({i, j, i, j + 1, i + 1, j}) && own.count({i + 1, j, i, j + 1, i + 1, j + 1}))
                    << k.what << ": cell " << i << "," << j;
            }
    }
}

// The far blocks' layout is kept while the viewer moves less than its nearest block middle is
// from a block distance: a viewer flying on in small and large steps across those distances gets
// the triangles a layout made afresh gives.
TEST_F(View3dTest, KeptTerrainLayoutMatchesAFreshOne)
{
    for (int i = 0; i < REGN_I; ++i)
        for (int j = 0; j < REGN_J; ++j) regn_xyz[i][j][1] = float((i * 37 + j * 61) % 97);
    for (int i = 236; i < 240; ++i) regn_landuse[i][231] = 14;
    regn_mesh_changed();
    const int i_lo = 213, j_lo = 197, i_hi = 251, j_hi = 272;
    const float near_m = 1000, far_m = 2000;
    std::vector<float> kept[2], fresh[2], other;
    float x = 0, z = 0;
    const float steps[] = {0.3f, 2.0f, 7.0f, 0.05f, 31.0f, 1.0f, 90.0f, 3.0f};
    for (int n = 0; n < 120; ++n) {
        x += steps[n % 8], z -= 0.5f * steps[(n + 3) % 8];
        for (int pass = 0; pass < 2; ++pass)
            view3d_terrain_triangles(pass, x, z, near_m, far_m, i_lo, j_lo, i_hi, j_hi, kept[pass]);
        view3d_terrain_triangles(0, x, z, near_m + 1, far_m, i_lo, j_lo, i_hi, j_hi, other);  // laid out again
        for (int pass = 0; pass < 2; ++pass) {
            view3d_terrain_triangles(pass, x, z, near_m, far_m, i_lo, j_lo, i_hi, j_hi, fresh[pass]);
            ASSERT_EQ(kept[pass], fresh[pass]) << "viewer at " << x << ", " << z << ", pass " << pass;
        }
    }
}

TEST_F(View3dTest, WeaponCameraFollowsTheGuidedWeapon)
{
    slot(0, 435, 500, 300, 1, 128, 128);
    for (auto &w : pln[0].wpn) w = wpn_struct{};
    auto put = [](int slot, int type, float x) {
        pln[0].wpn[slot].type = type, pln[0].wpn[slot].x = x, pln[0].wpn[slot].z = -x;
    };
    put(2, 14, 10), put(5, 21, 20), put(9, 3, 30);
    auto seen = [] {
        world_views.clear();
        frame();
        return world_views.empty() ? -1 : world_views[0].weapon;
    };
    set.bombs_armed = 0;
    EXPECT_EQ(seen(), -1);  // not armed: blank
    set.bombs_armed = 1;
    EXPECT_EQ(seen(), 5);  // the last guided one loaded
    EXPECT_EQ(world_views[0].eye[0], 20.0f);
    pln[0].wpn[2].is_fired = 1;
    EXPECT_EQ(seen(), 2);  // once released, the one in flight
    pln[0].wpn[2].x = std::nanf("");
    EXPECT_EQ(seen(), 5);  // one with no place is passed over
    put(5, 0, 0), put(2, 0, 0);
    EXPECT_EQ(seen(), -1);  // none loaded
}

TEST_F(View3dTest, DraggingInTheCameraSteersTheWeapon)
{
    slot(0, 435, 500, 300, 1, 128, 128);
    for (auto &w : pln[0].wpn) w = wpn_struct{};
    pln[0].wpn[4].type = 14;
    set.bombs_armed = 1;
    struct row {
        float dx, dy, rudder, elevator;
    } rows[] = {{0, -62, 0, 0}, {9, -62, 1, 0}, {-15, -62, -1, 0}, {4.5f, -53, 0.5f, -1}, {0, -71, 0, 1}};
    for (const row &r : rows) {
        inp.mx = 500 + r.dx, inp.my = 300 + r.dy;
        inp.now_dragging = 1;
        panel_recorder::calls.clear();
        draw_panel();
        EXPECT_NEAR(pln[0].wpn[4].rudd_rat, r.rudder, 1e-5f) << r.dx << " " << r.dy;
        EXPECT_NEAR(pln[0].wpn[4].elev_rat, r.elevator, 1e-5f) << r.dx << " " << r.dy;
    }
    // Outside the area the steering is left as it was.
    inp.mx = 500 + 40, inp.my = 300;
    draw_panel();
    EXPECT_NEAR(pln[0].wpn[4].elev_rat, 1.0f, 1e-5f);
}

}  // namespace

}  // namespace panel_view3d_test
