// The precipitation grid: repeatable blocks per cell and seed, dry borders, the levels'
// reach, safe reads for any seed, and the index functions at the region's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "SCENERY.H"

namespace {

class PrecipGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        init_rand_rat();
        prg.planet = 0;
        saved_seed_ = atm.weather_seed;
    }
    void TearDown() override
    {
        atm.weather_seed = saved_seed_;
        std::memset(precip_grid, 0, sizeof precip_grid);
    }
    static std::vector<float> block(int c, int r)
    {
        reset_terrain_block(c, r);
        std::vector<float> v;
        for (int i = c * 85; i <= c * 85 + 85 && i < 256; ++i)
            for (int j = r * 128; j <= r * 128 + 128 && j < 256; ++j) v.push_back(precip_grid[i][j]);
        return v;
    }

private:
    int saved_seed_ = 0;
};

TEST_F(PrecipGrid, TheSameCellAndSeedGiveTheSameBlockAndAnotherSeedChangesIt)
{
    atm.weather_seed = 417;
    const std::vector<float> a = block(1, 1);
    std::memset(precip_grid, 0, sizeof precip_grid);
    const std::vector<float> b = block(1, 1);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
    float wettest = 0.0f;
    for (float v : a) wettest = std::max(wettest, v);
    EXPECT_GT(wettest, 0.0f) << "some rain falls in the block";
    atm.weather_seed = 418;
    EXPECT_NE(a, block(1, 1));
}

TEST_F(PrecipGrid, AnySeedReadsInsideTheTableAndKeepsValuesInRange)
{
    for (int seed : {-1, -90000, INT_MIN, INT_MAX, 0, 1000}) {
        atm.weather_seed = seed;
        precip_grid_regenerate();
        for (auto &col : precip_grid)
            for (float v : col) ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << seed;
    }
    // Seeds of the weather's own range give the plain sum's values.
    atm.weather_seed = 5;
    const std::vector<float> five = block(0, 0);
    std::vector<float> grid(86 * 129, 0.0f);
    fractal_fill_block(0, 0, 85, 128, grid.data(), 129, -2.0f, 3.0f, 1, 4, 5);
    for (std::size_t k = 0; k < grid.size(); ++k) grid[k] = std::min(std::max(grid[k], 0.0f), 1.0f);
    EXPECT_EQ(five, grid);
}

TEST_F(PrecipGrid, BlockBordersStayDry)
{
    atm.weather_seed = 77;
    precip_grid_regenerate();
    for (int i = 0; i < 256; ++i)
        for (int j : {0, 128, 255}) EXPECT_EQ(precip_grid[i][j], 0.0f) << i << " " << j;
    for (int i : {0, 85, 170, 255})
        for (int j = 0; j < 256; ++j) EXPECT_EQ(precip_grid[i][j], 0.0f) << i << " " << j;
}

// A kept grid goes back whole over the region it was kept with and slides by whole cells
// (85 columns, 128 rows on Earth) over a region one degree away; what it does not cover
// keeps the region's own values, and a damaged value reads as dry or full.
TEST_F(PrecipGrid, AKeptGridGoesBackOverItsRegionAndSlidesOverAnother)
{
    static float kept[256][256];
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j) kept[i][j] = 0.001f * static_cast<float>(i) + 0.00001f * static_cast<float>(j);
    kept[3][4] = std::nanf("");
    kept[5][6] = 7.0f;
    const int lat = env.lat_sou, lon = env.lon_wes;
    const struct {
        int lat_sou, lon_wes;  // the region the grid was kept with
        int i, j, ki, kj;      // a grid index of the region now and where it is kept, or -1
    } rows[] = {
        {34, -119, 100, 100, 100, 100},  // the same region
        {34, -120, 100, 100, 185, 100},  // kept one degree west: its column 185 is now 100
        {33, -119, 100, 100, 100, 228},  // kept one degree south
        {34, -118, 10, 10, -1, -1},      // kept one degree east: the west cell is the region's
        {34, 179, 100, 100, 185, 100},   // across the dateline
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.lat_sou << " " << r.lon_wes);
        env.lat_sou = 34, env.lon_wes = r.lon_wes == 179 ? -180 : -119;
        std::fill(&precip_grid[0][0], &precip_grid[0][0] + 256 * 256, 0.5f);
        precip_grid_restore(kept, r.lat_sou, r.lon_wes);
        EXPECT_EQ(precip_grid[r.i][r.j], r.ki < 0 ? 0.5f : kept[r.ki][r.kj]);
    }
    env.lat_sou = 34, env.lon_wes = -119;
    precip_grid_restore(kept, 34, -119);
    EXPECT_EQ(precip_grid[3][4], 0.0f);
    EXPECT_EQ(precip_grid[5][6], 1.0f);
    env.lat_sou = lat, env.lon_wes = lon;
}

// An 85-column block: levels 1-2 reach 84 columns, levels 3-4 (sub-blocks of 10 and 5) only 80.
TEST_F(PrecipGrid, FineLevelsReachTheFirstEightyColumnsOfAnEarthBlock)
{
    const struct {
        int first, last, reach;
    } rows[] = {{3, 3, 80}, {4, 4, 80}, {1, 1, 84}, {2, 2, 84}};
    for (const auto &r : rows) {
        std::vector<float> grid(86 * 129, 0.0f);
        fractal_fill_block(0, 0, 85, 128, grid.data(), 129, 1.0f, 1.0f, r.first, r.last, 3);
        int last_touched = 0;
        for (int i = 0; i <= 85; ++i)
            for (int j = 0; j <= 128; ++j)
                if (grid[static_cast<std::size_t>(i) * 129 + j] != 0.0f) last_touched = std::max(last_touched, i);
        EXPECT_EQ(last_touched, r.reach - 1) << "levels " << r.first;
    }
}

TEST_F(PrecipGrid, IndexFunctionsAtTheRegionsEdges)
{
    ren.lox = -100000.0f, ren.hix = 100000.0f, ren.loz = -120000.0f, ren.hiz = 120000.0f;
    EXPECT_EQ(terrain_col_of_x(ren.hix), 255);
    EXPECT_EQ(terrain_col_of_x(ren.hix + 5000.0f), 255);
    EXPECT_EQ(terrain_col_of_x(ren.lox), 0);
    EXPECT_EQ(terrain_row_of_z(ren.hiz), 0);
    EXPECT_EQ(terrain_row_of_z(ren.loz), 255);
    ren.lox = ren.hix = ren.loz = ren.hiz = 0.0f;
    EXPECT_EQ(terrain_col_of_x(5.0f), 127);
}

}  // namespace
