// The aircraft's drawing geometry built from its design data: which entries are written, the
// plan-view extent, mirror images, normals, the wing profile and hinge lines, paint
// coordinates, weapons, and degenerate parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "HL_DRPLANE.H"
#include "HL_ENGINE_TYPES.H"
#include "test_aircraft.H"

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

float len3(const float *v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

struct Geometry : ::testing::Test {
    void SetUp() override { app_id = APP_HULLWRIGHT; }
    void TearDown() override { app_id = APP_VANTREL; }

    // Fills the computed tail with NaN so that what the build writes stands out.
    static void mark_tail(int p)
    {
        pln_struct &a = pln[p];
        for (float *f : {&a.a_xyz[0][0][0][0], &a.n_xyz[0][0][0][0]})
            std::fill(f, f + 73 * 20 * 18 * 3, NaN);
        std::fill(&a.st[0][0][0][0], &a.st[0][0][0][0] + 73 * 20 * 18 * 2, NaN);
        std::fill(&a.co_xyz[0][0][0], &a.co_xyz[0][0][0] + 44 * 20 * 3, NaN);
        std::fill(&a.ca_xyz[0][0][0], &a.ca_xyz[0][0][0] + 44 * 20 * 3, NaN);
        std::fill(&a.wpn_n_xyz[0][0][0][0], &a.wpn_n_xyz[0][0][0][0] + 25 * 12 * 18 * 3, NaN);
        std::fill(&a.wpn_st[0][0][0][0], &a.wpn_st[0][0][0][0] + 25 * 12 * 18 * 2, NaN);
    }
};

// A straight, untwisted, rectangular test wing for the profile cases.
void plain_wing(int p, int part, int els)
{
    pln_struct &a = pln[p];
    test_aircraft::wing(a, part, 0.0f, 0.0f, 0.0f, 2.0f, 2.0f, 4.0f, els, 0.0f, 0.0f);
    a.afl[part].t_rat[0] = a.afl[part].t_rat[1] = 0.1f;
}

}  // namespace

TEST_F(Geometry, OnlyPresentPartsGetPointsAndEachPartItsOwnCount)
{
    test_aircraft::build(0);
    mark_tail(0);
    load_plane_geo(0, 0, 0, 0);
    const pln_struct &a = pln[0];
    struct expect {
        int part, sections, points;
    };
    // Wings: 2 sections per element, 14 profile points; bodies 12 x 18; the rest nothing.
    for (expect e : {expect{0, 8, 14}, expect{8, 8, 14}, expect{9, 8, 14}, expect{16, 4, 14}, expect{17, 4, 14},
                     expect{18, 4, 14}, expect{44, 12, 18}, expect{1, 0, 0}, expect{10, 0, 0}, expect{19, 0, 0},
                     expect{45, 0, 0}, expect{61, 0, 0}, expect{67, 0, 0}}) {
        int written = 0, unwritten_inside = 0;
        for (int s = 0; s < 20; ++s)
            for (int k = 0; k < 18; ++k) {
                const bool inside = s < e.sections && k < e.points;
                const bool set = !std::isnan(a.a_xyz[e.part][s][k][0]) && !std::isnan(a.n_xyz[e.part][s][k][0]) &&
                                 !std::isnan(a.st[e.part][s][k][0]);
                if (set && inside) ++written;
                if (set && !inside) ADD_FAILURE() << "part " << e.part << " section " << s << " point " << k;
                if (!set && inside) ++unwritten_inside;
            }
        EXPECT_EQ(written, e.sections * e.points) << "part " << e.part;
        EXPECT_EQ(unwritten_inside, 0) << "part " << e.part;
    }
    // Hinge points on every section of a wing part; hinge lines only at the even ones.
    EXPECT_FALSE(std::isnan(a.co_xyz[9][7][0]));
    EXPECT_TRUE(std::isnan(a.co_xyz[9][8][0]));
    EXPECT_FALSE(std::isnan(a.ca_xyz[9][6][0]));
    EXPECT_TRUE(std::isnan(a.ca_xyz[9][7][0]));
    EXPECT_TRUE(std::isnan(a.wpn_n_xyz[0][0][0][0]));
}

TEST_F(Geometry, PlanExtentBoundsEveryPointAndReachesTheFarthest)
{
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    const pln_struct &a = pln[0];
    // The wing tip is the farthest sideways, the fin's swept tip the farthest aft.
    const float tip_x = 0.45f + 5.0f * std::cos(5.0f * 3.1415927f / 180.0f);
    const float fin_tip_z = 3.85f + 1.3f * std::sin(25.0f * 3.1415927f / 180.0f) + 0.75f * 0.7f;
    EXPECT_NEAR(a.size_x, tip_x, 1e-4f);
    EXPECT_NEAR(a.size_z, fin_tip_z, 1e-4f);
    float far_x = 0, far_z = 0;
    for (int part : {8, 9, 16, 17, 18, 44}) {
        const bool body = part == 44;
        const int S = body ? 12 : 2 * a.els[part], R = body ? 18 : 14;
        for (int s = 0; s < S; ++s)
            for (int k = 0; k < R; ++k) {
                const float x = a.a_xyz[part][s][k][0] + (body ? a.Xarm[part] : 0.0f);
                const float z = a.a_xyz[part][s][k][2] + (body ? a.Zarm[part] : 0.0f);
                far_x = std::max(far_x, std::fabs(x));
                far_z = std::max(far_z, std::fabs(z));
            }
    }
    // The extent follows the chord lines; the thickness of a twisted wing may stand out a hair.
    EXPECT_LE(far_x, a.size_x * 1.005f);
    EXPECT_LE(far_z, a.size_z * 1.005f);
    EXPECT_GT(far_x, a.size_x * 0.99f);
    EXPECT_GT(far_z, a.size_z * 0.99f);
}

TEST_F(Geometry, PairedPartsAreMirrorImages)
{
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    const pln_struct &a = pln[0];
    for (int left : {8, 16}) {
        const int right = left + 1;
        for (int s = 0; s < 2 * a.els[left]; ++s) {
            for (int k = 0; k < 14; ++k) {
                EXPECT_NEAR(a.a_xyz[left][s][k][0], -a.a_xyz[right][s][k][0], 1e-5f) << left << " " << s << " " << k;
                EXPECT_NEAR(a.a_xyz[left][s][k][1], a.a_xyz[right][s][k][1], 1e-5f);
                EXPECT_NEAR(a.a_xyz[left][s][k][2], a.a_xyz[right][s][k][2], 1e-5f);
                EXPECT_NEAR(a.n_xyz[left][s][k][0], -a.n_xyz[right][s][k][0], 1e-5f) << left << " " << s << " " << k;
                EXPECT_NEAR(a.n_xyz[left][s][k][1], a.n_xyz[right][s][k][1], 1e-5f);
                EXPECT_NEAR(a.n_xyz[left][s][k][2], a.n_xyz[right][s][k][2], 1e-5f);
                EXPECT_FLOAT_EQ(a.st[left][s][k][0], a.st[right][s][k][0]);
                EXPECT_FLOAT_EQ(a.st[left][s][k][1], a.st[right][s][k][1]);
            }
            EXPECT_NEAR(a.co_xyz[left][s][0], -a.co_xyz[right][s][0], 1e-5f);
            EXPECT_NEAR(a.co_xyz[left][s][1], a.co_xyz[right][s][1], 1e-5f);
        }
    }
    // The fuselage's two sides: point k and point 17 - k.
    for (int s = 0; s < 12; ++s)
        for (int k = 0; k < 9; ++k) {
            const int m = 17 - k;
            EXPECT_NEAR(a.a_xyz[44][s][k][0], -a.a_xyz[44][s][m][0], 1e-5f);
            // A body's normals take their lengthwise slope one point further round on each side,
            // so the two sides agree only nearly.
            EXPECT_NEAR(a.n_xyz[44][s][k][0], -a.n_xyz[44][s][m][0], 0.05f) << s << " " << k;
            EXPECT_NEAR(a.n_xyz[44][s][k][1], a.n_xyz[44][s][m][1], 0.05f) << s << " " << k;
            EXPECT_NEAR(a.n_xyz[44][s][k][2], a.n_xyz[44][s][m][2], 0.05f) << s << " " << k;
            // Both sides share the paint's s range; the second lies 252 pixels lower.
            EXPECT_FLOAT_EQ(a.st[44][s][k][0], a.st[44][s][m][0]);
            EXPECT_NEAR(a.st[44][s][m][1], a.st[44][s][k][1] - 252.0f / 1024.0f, 1e-6f);
        }
}

TEST_F(Geometry, NormalsAreUnitAndFaceOutwards)
{
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    const pln_struct &a = pln[0];
    for (int part : {0, 8, 9, 16, 17, 18, 44}) {
        const int S = part == 44 ? 12 : 2 * a.els[part], R = part == 44 ? 18 : 14;
        for (int s = 0; s < S; ++s)
            for (int k = 0; k < R; ++k) EXPECT_NEAR(len3(a.n_xyz[part][s][k]), 1.0f, 1e-5f) << part << " " << s << " " << k;
    }
    for (int part : {8, 9, 16, 17})
        for (int s = 0; s < 2 * a.els[part]; ++s) {
            for (int k : {2, 3, 4}) EXPECT_GT(a.n_xyz[part][s][k][1], 0.85f) << part << " " << s << " " << k;
            for (int k : {9, 10, 11}) EXPECT_LT(a.n_xyz[part][s][k][1], -0.85f) << part << " " << s << " " << k;
        }
    // The fin stands on the centre line: its thick side looks left, the other right.
    for (int s = 0; s < 4; ++s) {
        EXPECT_LT(a.n_xyz[18][s][3][0], -0.9f);
        EXPECT_GT(a.n_xyz[18][s][10][0], 0.9f);
    }
    // Every point of the fuselage's middle looks away from its axis.
    for (int s = 2; s < 10; ++s)
        for (int k = 0; k < 18; ++k) {
            const float *pt = a.a_xyz[44][s][k], *n = a.n_xyz[44][s][k];
            const float yc = test_aircraft::fuselage[s].centre_y;
            EXPECT_GT(n[0] * pt[0] + n[1] * (pt[1] - yc), 0.0f) << s << " " << k;
        }
}

TEST_F(Geometry, WingProfileHingePointsAndHingeLines)
{
    VEZEZU_set_constants();
    std::memset(&pln[0], 0, sizeof pln[0]);
    pln_struct &a = pln[0];
    plain_wing(0, 9, 2);
    a.ail1[9][1] = 1;  // the outer element carries an aileron of 0.3 chord
    a.ail1_cratR = a.ail1_cratT = 0.3f;
    plain_wing(0, 11, 1);
    a.incidence[11][0] = 4.0f;
    plain_wing(0, 13, 2);
    a.flap[13][0] = 1;
    a.flap_cratR = a.flap_cratT = 0.25f;
    ACF_autoset(0);
    update_def_angles(0);

    struct hinge_case {
        int flap_type;
        float drop;  // hinge below the midpoint of points 5 and 8, in their distance
    };
    for (hinge_case hc : {hinge_case{1, 2.0f}, hinge_case{0, 0.0f}, hinge_case{5, 0.0f}, hinge_case{3, 2.0f}}) {
        a.flap_type = hc.flap_type;
        load_plane_geo(0, 0, 0, 0);
        // No surface: point 5 at half chord, on the line from the thickest point to the trailing edge.
        const float c = 2.0f, t = 0.1f * c;
        EXPECT_NEAR(a.a_xyz[9][0][5][2], 0.5f * c, 1e-5f);
        EXPECT_NEAR(a.a_xyz[9][0][5][1], 0.2272727f * t, 1e-5f);
        EXPECT_NEAR(a.a_xyz[9][0][8][1], -0.2272727f * t, 1e-5f);
        // An aileron of 0.3 chord hinges at 0.45 chord behind the quarter-chord line.
        EXPECT_NEAR(a.a_xyz[9][2][5][2], 0.45f * c, 1e-5f);
        EXPECT_NEAR(a.a_xyz[9][2][5][1], 0.2727273f * t, 1e-5f);
        // The hinge line runs along the span, one unit per unit of span.
        EXPECT_NEAR(a.ca_xyz[9][2][0], 1.0f, 1e-5f);
        EXPECT_NEAR(a.ca_xyz[9][2][1], 0.0f, 1e-5f);
        EXPECT_NEAR(a.ca_xyz[9][2][2], 0.0f, 1e-5f);
        // A single element keeps its own incidence at both edges: the leading edge rises.
        for (int s : {0, 1}) {
            EXPECT_NEAR(a.a_xyz[11][s][0][1], 0.25f * c * std::sin(4.0f * 3.1415927f / 180.0f), 1e-5f);
            EXPECT_NEAR(a.a_xyz[11][s][0][2], -0.25f * c * std::cos(4.0f * 3.1415927f / 180.0f), 1e-5f);
        }
        // A flap hinge lies midway between points 5 and 8, or below the wing for the dropping kinds.
        for (int s : {0, 1}) {
            const float *up = a.a_xyz[13][s][5], *dn = a.a_xyz[13][s][8];
            for (int ax = 0; ax < 3; ++ax)
                EXPECT_NEAR(a.co_xyz[13][s][ax], (up[ax] + dn[ax]) / 2 - hc.drop * (up[ax] - dn[ax]), 1e-5f)
                    << "flap type " << hc.flap_type;
        }
    }
}

TEST_F(Geometry, PaintCoordinatesFollowThePaintLayout)
{
    test_aircraft::build(0);
    load_plane_geo(0, 0, 0, 0);
    const pln_struct &a = pln[0];
    // Wings: the span runs from the rectangle's root row to its tip row, the chord across.
    EXPECT_FLOAT_EQ(a.st[9][0][0][1], 0.0f);
    EXPECT_FLOAT_EQ(a.st[9][7][0][1], 393.0f / 1024.0f);
    EXPECT_NEAR(a.st[9][0][0][0], 774.0f / 1024.0f, 1e-4f);
    EXPECT_NEAR(a.st[9][0][6][0], 1024.0f / 1024.0f, 0.002f);
    // The fin's other side lies 252 pixels along.
    EXPECT_NEAR(a.st[18][0][10][0] - a.st[18][0][3][0], 252.0f / 1024.0f, 0.01f);
    // The fuselage from nose to tail over 0 .. 772, round from the bottom to the top of a side.
    EXPECT_NEAR(a.st[44][0][0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(a.st[44][11][0][0], 772.0f / 1024.0f, 1e-6f);
    EXPECT_NEAR(a.st[44][5][0][1], 1024.0f / 1024.0f, 0.01f);
    EXPECT_NEAR(a.st[44][5][8][1], 774.0f / 1024.0f, 0.01f);
    for (int k = 0; k < 8; ++k) EXPECT_GT(a.st[44][5][k][1], a.st[44][5][k + 1][1]);
}

TEST_F(Geometry, JetNacellesUnrollByTheirTopLinePistonOnesByLength)
{
    test_aircraft::build(0);
    pln_struct &a = pln[0];
    // A nacelle for engine 0 whose top line climbs steeply at the front.
    static const test_aircraft::station nacelle[12] = {
        {0.0f, 0.1f, 0.1f, 0.0f}, {0.1f, 0.2f, 0.2f, 0.6f}, {0.2f, 0.3f, 0.3f, 0.6f}, {0.3f, 0.3f, 0.3f, 0.6f},
        {0.4f, 0.3f, 0.3f, 0.6f}, {0.5f, 0.3f, 0.3f, 0.6f}, {0.6f, 0.3f, 0.3f, 0.6f}, {0.7f, 0.3f, 0.3f, 0.6f},
        {0.8f, 0.3f, 0.3f, 0.6f}, {0.9f, 0.3f, 0.3f, 0.6f}, {1.0f, 0.3f, 0.3f, 0.6f}, {1.1f, 0.2f, 0.2f, 0.6f}};
    acf_body(0, 53, 0.0f, 0.0f, 0.0f, nacelle, 12);
    a.part_eq[53] = 1;
    auto along = [&](int s) { return (a.st[53][s][4][0] - 774.0f / 1024.0f) / (250.0f / 1024.0f); };
    load_plane_geo(0, 0, 0, 0);
    EXPECT_NEAR(along(1), 0.1f / 1.1f, 1e-4f);
    a.engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
    load_plane_geo(0, 0, 0, 0);
    float arc = 0, first = 0;
    for (int s = 0; s < 11; ++s) {
        const float d = std::hypot(a.body_Y[53][s + 1][0] - a.body_Y[53][s][0], a.body_Z[53][s + 1][0] - a.body_Z[53][s][0]);
        if (s == 0) first = d;
        arc += d;
    }
    EXPECT_NEAR(along(1), first / arc, 1e-4f);
    EXPECT_GT(along(1), 0.3f);
}

TEST_F(Geometry, WeaponsGetNormalsAndTheirOwnPaintCoordinates)
{
    test_aircraft::build(0);
    pln_struct &a = pln[0];
    mark_tail(0);
    static const test_aircraft::station tank[12] = {
        {-1.0f, 0.02f, 0.02f, 0}, {-0.9f, 0.1f, 0.1f, 0}, {-0.7f, 0.16f, 0.16f, 0}, {-0.5f, 0.18f, 0.18f, 0},
        {-0.3f, 0.18f, 0.18f, 0}, {-0.1f, 0.18f, 0.18f, 0}, {0.1f, 0.18f, 0.18f, 0},  {0.3f, 0.18f, 0.18f, 0},
        {0.5f, 0.18f, 0.18f, 0},  {0.7f, 0.15f, 0.15f, 0},  {0.9f, 0.08f, 0.08f, 0},  {1.0f, 0.02f, 0.02f, 0}};
    const int slot = 3;
    acf_weapon_shape(0, slot, tank);
    a.wpn[slot].type = 1;
    load_plane_geo(0, 0, 0, 0);
    for (int s = 0; s < 12; ++s)
        for (int k = 0; k < 18; ++k) {
            const float *n = a.wpn_n_xyz[slot][s][k];
            EXPECT_NEAR(len3(n), 1.0f, 1e-5f);
            if (s >= 2 && s <= 9) {
                EXPECT_GT(n[0] * a.body_X[slot][s][k] + n[1] * a.body_Y[slot][s][k], 0.0f) << s << " " << k;
            }
            const float st_s = a.wpn_st[slot][s][k][0], st_t = a.wpn_st[slot][s][k][1];
            EXPECT_GE(st_s, 0.0f);
            EXPECT_LE(st_s, 0.5078125f + 1e-6f);
            if (k < 9) EXPECT_TRUE(st_t >= 0.515625f - 1e-6f && st_t <= 1.0f + 1e-6f) << st_t;
            else EXPECT_TRUE(st_t >= -1e-6f && st_t <= 0.484375f + 1e-6f) << st_t;
        }
    // Weapon shapes stay in the body arrays: part 3's drawing points are not touched.
    EXPECT_TRUE(std::isnan(a.a_xyz[slot][0][0][0]));
}

TEST_F(Geometry, DegeneratePartsGiveFiniteGeometry)
{
    VEZEZU_set_constants();
    std::memset(&pln[0], 0, sizeof pln[0]);
    pln_struct &a = pln[0];
    // A wing of no span and no chord, a wing without elements, a body squashed to a point and
    // a weapon without a shape.
    a.part_eq[9] = 1;
    a.els[9] = 3;
    a.part_eq[11] = 1;
    a.flap[9][0] = 1;
    a.flap_type = 1;
    a.part_eq[44] = 1;
    a.part_eq[61] = 1;
    a.wpn[0].type = 2;
    a.num_engines = a.num_thrustpoints = 1;
    a.els[0] = 2;
    ACF_autoset(0);
    update_def_angles(0);
    load_plane_geo(0, 0, 0, 0);
    auto finite = [](const float *f, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (!std::isfinite(f[i])) return false;
        return true;
    };
    EXPECT_TRUE(finite(&a.a_xyz[0][0][0][0], 73 * 20 * 18 * 3));
    EXPECT_TRUE(finite(&a.n_xyz[0][0][0][0], 73 * 20 * 18 * 3));
    EXPECT_TRUE(finite(&a.st[0][0][0][0], 73 * 20 * 18 * 2));
    EXPECT_TRUE(finite(&a.ca_xyz[0][0][0], 44 * 20 * 3));
    EXPECT_TRUE(finite(&a.co_xyz[0][0][0], 44 * 20 * 3));
    EXPECT_TRUE(finite(&a.wpn_n_xyz[0][0][0][0], 25 * 12 * 18 * 3));
    EXPECT_TRUE(finite(&a.wpn_st[0][0][0][0], 25 * 12 * 18 * 2));
    EXPECT_NEAR(len3(a.n_xyz[44][5][5]), 1.0f, 1e-6f);
}

TEST_F(Geometry, AnAircraftWithoutWingsOrBodiesKeepsTheSmallestExtent)
{
    VEZEZU_set_constants();
    std::memset(&pln[0], 0, sizeof pln[0]);
    pln[0].size_x = pln[0].size_z = 99.0f;
    load_plane_geo(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(pln[0].size_x, 0.01f);
    EXPECT_FLOAT_EQ(pln[0].size_z, 0.01f);
}
