// Terrain height queries on a mesh the test lays out: which triangle answers, the cell
// cache, points off the mesh, the surface under the user aircraft (objects, decks, bumps),
// and a tangled mesh or a point that is not a number still giving an answer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "SCENERY.H"

namespace {

const float D = 100.0f;  // node spacing, metres

// A flat grid with heights that bend along the cells' diagonals: the two triangles of a cell
// lie on different planes.
float node_y(int i, int j) { return 0.5f * i + 0.25f * j + ((i + j) % 2 ? 3.0f : 0.0f); }

class Terrain : public ::testing::Test {
protected:
    void SetUp() override
    {
        prg.planet = 0;
        prg.is_corvelle = 0;
        for (int i = 0; i <= 450; ++i)
            for (int j = 0; j <= 400; ++j) {
                regn_xyz[i][j][0] = (i - 225) * D;
                regn_xyz[i][j][1] = node_y(i, j);
                regn_xyz[i][j][2] = -(j - 200) * D;
            }
        ren.lox = -225 * D;
        ren.hix = 225 * D;
        ren.hiz = 200 * D;
        ren.loz = -200 * D;
        env.over_obs = env.over_carr = env.over_frig = 0;
        env.surf_tex = TEX_RWY_NUMBERS + 2 * 16;  // a runway picture: no bumps
        env.roughness = 0.0f;
    }
    void TearDown() override { std::memset(&env, 0, sizeof env); }
    static float x_of(float fi) { return (fi - 225) * D; }
    static float z_of(float fj) { return -(fj - 200) * D; }
    // The plane through three nodes at fractional indices (fi, fj).
    static float plane(int ia, int ja, int ib, int jb, int ic, int jc, float fi, float fj)
    {
        // Heights vary linearly in i and j over a triangle: solve for them.
        const float ya = node_y(ia, ja), yb = node_y(ib, jb), yc = node_y(ic, jc);
        const float det = (ib - ia) * (jc - ja) - (ic - ia) * (jb - ja);
        const float di = ((yb - ya) * (jc - ja) - (yc - ya) * (jb - ja)) / det;
        const float dj = ((ib - ia) * (yc - ya) - (ic - ia) * (yb - ya)) / det;
        return ya + di * (fi - ia) + dj * (fj - ja);
    }
};

TEST_F(Terrain, HeightsOfBothTrianglesAndTheDiagonal)
{
    struct row {
        const char *what;
        float fi, fj;
        int sw;  // 1: the south-west triangle's plane answers
    } rows[] = {
        {"south-west triangle", 100.2f, 50.2f, 1},
        {"north-east triangle", 100.8f, 50.8f, 0},
        {"on the diagonal", 100.5f, 50.5f, 1},
        {"near the south-east corner", 100.9f, 50.05f, 1},
        {"near the north-west corner", 100.05f, 50.9f, 1},
    };
    for (const row &r : rows) {
        const float want = r.sw ? plane(100, 50, 101, 50, 100, 51, r.fi, r.fj)
                                : plane(101, 51, 100, 51, 101, 50, r.fi, r.fj);
        for (int cached : {0, 1}) {
            int i = cached ? 100 : 0, j = cached ? 50 : 0;
            float vx = 7, vy = 7, vz = 7;
            const float h = terrain_height_at(x_of(r.fi), z_of(r.fj), &vx, &vy, &vz, &i, &j, 0, "test");
            EXPECT_NEAR(h, want, 1e-3) << r.what;
            EXPECT_EQ(i, 100) << r.what;
            EXPECT_EQ(j, 50) << r.what;
            EXPECT_EQ(vx, 7.0f) << "surface 0 leaves the velocity alone";
        }
    }
}

TEST_F(Terrain, CachesStartTheSearchAndAWrongOneIsWalkedFrom)
{
    int i = 0, j = 0;
    // Cell (0, 0) itself: the cache stays (0, 0), so it is found afresh every time.
    terrain_height_at(x_of(0.3f), z_of(0.3f), nullptr, nullptr, nullptr, &i, &j, 0, "test");
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 0);
    // A cache far off is walked back to the right cell.
    i = 400, j = 10;
    const float h = terrain_height_at(x_of(20.3f), z_of(300.2f), nullptr, nullptr, nullptr, &i, &j, 0, "test");
    EXPECT_EQ(i, 20);
    EXPECT_EQ(j, 300);
    EXPECT_NEAR(h, plane(20, 300, 21, 300, 20, 301, 20.3f, 300.2f), 1e-3);
    // Caches outside the mesh are clamped into it.
    i = 5000, j = -7;
    terrain_height_at(x_of(449.5f), z_of(0.2f), nullptr, nullptr, nullptr, &i, &j, 0, "test");
    EXPECT_EQ(i, 449);
    EXPECT_EQ(j, 0);
}

TEST_F(Terrain, PointsOffTheMeshTakeTheBorderPlaneExtended)
{
    int i = 0, j = 0;
    const float beyond = x_of(460.0f);
    EXPECT_GT(beyond, ren.hix);
    const float h = terrain_height_at(beyond, z_of(100.2f), nullptr, nullptr, nullptr, &i, &j, 0, "test");
    EXPECT_EQ(i, 449) << "x beyond hix starts in the last column";
    EXPECT_EQ(j, 100);
    // Extended plane of the border cell's north-east triangle (the east edge is open).
    const float sw = plane(449, 100, 450, 100, 449, 101, 460.0f, 100.2f);
    const float ne = plane(450, 101, 449, 101, 450, 100, 460.0f, 100.2f);
    EXPECT_TRUE(std::fabs(h - ne) < 1e-2 || std::fabs(h - sw) < 1e-2) << h;
    i = j = 0;
    terrain_height_at(x_of(-30.0f), z_of(-30.0f), nullptr, nullptr, nullptr, &i, &j, 0, "test");
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 0);
}

TEST_F(Terrain, TheSurfaceUnderTheUserAircraft)
{
    const float x = x_of(100.2f), z = z_of(50.2f);
    int i = 0, j = 0;
    const float bare = terrain_height_at(x, z, nullptr, nullptr, nullptr, &i, &j, 0, "test");
    float vx = 9, vy = 9, vz = 9;
    EXPECT_FLOAT_EQ(terrain_height_at(x, z, &vx, &vy, &vz, &i, &j, 1, "test"), bare) << "a texture with no bumps";
    EXPECT_EQ(vx, 0.0f);
    EXPECT_EQ(vy, 0.0f);
    EXPECT_EQ(vz, 0.0f);

    env.over_obs = 1;
    env.obj_y_top = 55.0f;
    EXPECT_FLOAT_EQ(terrain_height_at(x, z, &vx, &vy, &vz, &i, &j, 1, "test"), 55.0f);
    EXPECT_FLOAT_EQ(terrain_height_at(x, z, &vx, &vy, &vz, &i, &j, 0, "test"), bare) << "surface 0: no flags";
    env.over_obs = 0;

    // Bumps by surface: each texture class its own amplitude.
    struct bump {
        int tex;
        float most;
    } bumps[] = {{TEX_LAND_USE.lo + 10, 0.1f}, {TEX_RWY_GRASS, 0.04f}, {TEX_RWY_DIRT, 0.08f},
                 {TEX_RWY_GRAVEL, 0.04f},      {TEX_RWY_LAKEBED, 0.01f}, {TEX_RWY_TURN, 0.0f}};
    for (const bump &b : bumps) {
        env.surf_tex = b.tex;
        float biggest = 0.0f;
        for (int k = 0; k < 40; ++k) {
            const float h = terrain_height_at(x + 0.37f * k, z + 0.11f * k, &vx, &vy, &vz, &i, &j, 1, "test");
            const float b0 = terrain_height_at(x + 0.37f * k, z + 0.11f * k, &vx, &vy, &vz, &i, &j, 0, "test");
            biggest = std::fmax(biggest, std::fabs(h - b0));
        }
        EXPECT_LE(biggest, b.most + 1e-4f) << b.tex;
        if (b.most > 0.0f) {
            EXPECT_GT(biggest, b.most * 0.3f) << b.tex;
        }
    }
    env.surf_tex = TEX_RWY_TURN;
    env.roughness = 1.0f;
    EXPECT_NE(terrain_height_at(x + 1.3f, z, &vx, &vy, &vz, &i, &j, 1, "test"),
              terrain_height_at(x + 1.3f, z, &vx, &vy, &vz, &i, &j, 0, "test"))
        << "rough surfaces bump";
}

TEST_F(Terrain, ShipDecksMoveUnderTheAircraft)
{
    env.boat_x[0] = 1000.0f;
    env.boat_z[0] = -500.0f;
    env.boat_y[0] = 2.0f;
    env.boat_psi[0] = 30.0f;
    env.boat_vxi[0] = 1.5f;
    env.boat_vzi[0] = -0.5f;
    env.over_carr = 1;
    float vx, vy, vz;
    int i = 0, j = 0;
    const float psi = 30.0f * 0.017453292f;
    for (float dx : {0.0f, 40.0f, -60.0f}) {
        const float h = terrain_height_at(1000.0f + dx, -500.0f + 25.0f, &vx, &vy, &vz, &i, &j, 1, "test");
        EXPECT_NEAR(h, 2.0f + 21.0f, 1e-4) << "a carrier at rest: its deck height";
        EXPECT_NEAR(vx, 15.0f * std::sin(psi) + 1.5f, 1e-4);
        EXPECT_NEAR(vy, 0.0f, 1e-6);
        EXPECT_NEAR(vz, -15.0f * std::cos(psi) - 0.5f, 1e-4);
    }
    // The frigate: 7 m deck, 10 m/s; a turning ship carries the point round.
    env.over_carr = 0;
    env.over_frig = 1;
    env.boat_x[1] = 0.0f, env.boat_z[1] = 0.0f, env.boat_y[1] = 0.0f, env.boat_psi[1] = 0.0f;
    env.boat_vpsi[1] = 10.0f;
    const float h = terrain_height_at(100.0f, 0.0f, &vx, &vy, &vz, &i, &j, 1, "test");
    EXPECT_NEAR(h, 7.0f, 1e-4);
    EXPECT_NEAR(vz, -10.0f + 10.0f * 0.017453292f * 100.0f, 1e-3) << "a point to starboard swings with the turn";
}

TEST_F(Terrain, TangledMeshesAndPointsThatAreNotNumbersStillAnswer)
{
    // Every node of a stretch thrown to one place: the walk must stop.
    for (int i = 100; i <= 300; ++i)
        for (int j = 100; j <= 300; ++j) {
            regn_xyz[i][j][0] = ((i * 7919 + j * 104729) % 2000 - 1000) * D;
            regn_xyz[i][j][2] = ((i * 104729 + j * 7919) % 2000 - 1000) * D;
        }
    int i = 0, j = 0;
    const float h = terrain_height_at(x_of(200.5f), z_of(200.5f), nullptr, nullptr, nullptr, &i, &j, 0, "test");
    EXPECT_TRUE(std::isfinite(h));
    EXPECT_GE(i, 0);
    EXPECT_LE(i, 449);
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        i = j = 0;
        float vx = 3;
        const float a = terrain_height_at(bad, 0.0f, &vx, nullptr, nullptr, &i, &j, 1, "test");
        const float b = terrain_height_at(0.0f, bad, &vx, nullptr, nullptr, &i, &j, 1, "test");
        EXPECT_TRUE(std::isfinite(a));
        EXPECT_TRUE(std::isfinite(b));
        EXPECT_GE(i, 0);
        EXPECT_LE(i, 449);
        EXPECT_GE(j, 0);
        EXPECT_LE(j, 399);
    }
}

TEST_F(Terrain, InsideTheRegionByMargin)
{
    env.lat_sou = 40;
    env.lon_wes = -100;
    con.planet_rad = 6378145.0f;
    float x, y, z;
    struct row {
        double lat, lon;
        float margin;
        int in;
    } rows[] = {
        {41.0, -98.5, 0.0f, 1},   {41.0, -98.5, 0.1f, 1}, {40.0, -98.5, 0.0f, 1}, {40.05, -98.5, 0.1f, 0},
        {41.0, -97.02, 0.0f, 1},  {41.0, -97.05, 0.1f, 0}, {39.9, -98.5, 0.0f, 0}, {41.0, -96.9, 0.0f, 0},
        {41.9999, -99.99, 0.0f, 1},
    };
    for (const row &r : rows) {
        xyz_with_latlonel_at(6378145.0, 41.0, -98.5, &x, &y, &z, r.lat, r.lon, 300.0);
        EXPECT_EQ(xyz_in_regn(x, y, z, r.margin), r.in) << r.lat << " " << r.lon << " " << r.margin;
    }
    env.lat_sou = env.lon_wes = 0;
}

}  // namespace
