// The precipitation grid: repeatable blocks per cell and seed, dry borders, the levels'
// reach, safe reads for any seed, and the index functions at the region's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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
        mnw.planet = 0;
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
