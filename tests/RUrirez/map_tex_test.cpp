// Land-use and border textures: the mask shape of every corner pattern, the diagonal
// bridges, the regional variants of a texture, and the per-cell tables and texture loads
// of a prepared cell over the shipped terrain textures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "HL_MAP_TEX.H"
#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "IO_LANDUSE.H"
#include "draw_test.H"
#include "io_temp_dir.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_map_tex_test {

namespace {

using draw_test::DrawTest;
using draw_test::last_alert;

TEST(BorderShape, EveryCornerPattern)
{
    // Corners A (i, j), B (i, j + 1), C (i + 1, j + 1), D (i + 1, j) carrying texture 7.
    struct shape_case {
        bool a, b, c, d;
        int shape;
    } cases[] = {
        {1, 0, 0, 1, 1},  {1, 1, 0, 0, 2},  {0, 1, 1, 0, 3},  {0, 0, 1, 1, 4},  {0, 0, 1, 0, 5},
        {0, 0, 0, 1, 6},  {1, 0, 0, 0, 7},  {0, 1, 0, 0, 8},  {1, 1, 0, 1, 9},  {1, 1, 1, 0, 10},
        {0, 1, 1, 1, 11}, {1, 0, 1, 1, 12}, {0, 1, 0, 1, 13}, {1, 0, 1, 0, 14},
    };
    for (const shape_case &k : cases)
        EXPECT_EQ(which_border_index(k.a ? 7 : 3, k.b ? 7 : 3, k.c ? 7 : 3, k.d ? 7 : 3, 7), k.shape)
            << k.a << k.b << k.c << k.d;
    alert_recorder alerts;
    EXPECT_THROW(which_border_index(1, 2, 3, 4, 7), fatal_alert);
    EXPECT_EQ(alerts.seen.back().lines[0], "Trying to do a border on a poly that does not have that texture!");
    EXPECT_THROW(which_border_index(7, 7, 7, 7, 7), fatal_alert);
    EXPECT_EQ(alerts.seen.back().lines[0], "Trying to do a border on a poly that has that texture for every node!");
}

TEST(BorderShape, LandBridgesByBodyDigitAndWater)
{
    std::memset(ter_body_id, 0, sizeof ter_body_id);
    std::memset(landuse, 0, sizeof landuse);
    prg.planet = 0;
    struct bridge_case {
        int body, shape, wet;  // wet: water nodes of the 3 x 3 block around (10, 10)
        bool bridge;
    } cases[] = {
        {2, 13, 0, true},  {6, 13, 0, true},  {1, 13, 0, false}, {1, 14, 0, true}, {5, 14, 0, true},
        {2, 14, 0, false}, {0, 13, 5, true},  {4, 14, 5, true},  {0, 13, 4, false}, {3, 13, 9, false},
        {2, 5, 9, false},
    };
    for (const bridge_case &c : cases) {
        std::memset(landuse, 0, sizeof landuse);
        ter_body_id[10][10] = c.body;
        for (int n = 0; n < c.wet; ++n) landuse[9 + n % 3][9 + n / 3] = n % 2 ? 14 : 15;
        EXPECT_EQ(is_land_bridge(10, 10, c.shape), c.bridge) << c.body << " " << c.shape << " " << c.wet;
    }
    // At the grid's corner only four nodes are counted: never five wet ones.
    std::memset(ter_body_id, 0, sizeof ter_body_id);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) landuse[i][j] = 15;
    EXPECT_FALSE(is_land_bridge(0, 0, 13));
    EXPECT_TRUE(is_land_bridge(1, 1, 13));
}

TEST(LandTexturePaths, SmallestBoxHoldingThePointWins)
{
    kvtest::temp_dir dir;
    for (const char *f : {"forest -90+90 -180+180", "forest +30+50 -130-060", "forest +30", "forest_dark +00+10 -110-090",
                          "grass -90+90 -180+180", "grass +30+50 -130-060", "grass +30+50 -120-050"})
        std::filesystem::create_directories(dir.path() / "terrain" / f);
    std::snprintf(bmp_path, sizeof bmp_path, "%s/", dir.str().c_str());
    std::snprintf(ren.tex_path[3], sizeof ren.tex_path[3], "terrain:forest -90+90 -180+180:forest0_000");
    std::snprintf(ren.tex_path[4], sizeof ren.tex_path[4], "terrain:grass -90+90 -180+180:grass0_000");
    struct path_case {
        int t;
        float lat, lon;
        const char *bmp;
    } cases[] = {
        {3, 40, -100, "terrain:forest +30+50 -130-060:forest0_000.bmp"},
        {3, 10, -100, "terrain:forest -90+90 -180+180:forest0_000.bmp"},
        {3, 30, -130, "terrain:forest +30+50 -130-060:forest0_000.bmp"},  // the box's edges count
        {4, 40, -100, "terrain:grass +30+50 -120-050:grass0_000.bmp"},      // equal areas: first listed
        {4, 40, -125, "terrain:grass +30+50 -130-060:grass0_000.bmp"},
    };
    for (const path_case &c : cases) {
        char bmp[500] = "", m[4][500];
        get_tex_paths(c.t, bmp, m[0], m[1], m[2], m[3], c.lat, c.lon);
        EXPECT_STREQ(bmp, c.bmp) << c.lat << " " << c.lon;
        const std::string stem = std::string(c.bmp).substr(0, std::strlen(c.bmp) - 4);
        EXPECT_EQ(std::string(m[0]), stem + "_C1.bmp");
        EXPECT_EQ(std::string(m[3]), stem + "_C4.bmp");
    }
    // No folder of the texture: nothing is written.
    std::snprintf(ren.tex_path[5], sizeof ren.tex_path[5], "terrain:rock -90+90 -180+180:rock0_000");
    char bmp[500] = "kept", m[4][500];
    get_tex_paths(5, bmp, m[0], m[1], m[2], m[3], 0, 0);
    EXPECT_STREQ(bmp, "kept");
}

// A prepared cell over the shipped land-use table and textures.
class BorderCell : public DrawTest {
protected:
    int forest = 0, grass = 0, water = 0;
    float lat_file = 45.0f, lon_file = -120.0f;

    env_cell_links kept_cell{};

    void SetUp() override
    {
        DrawTest::SetUp();
        std::snprintf(bmp_path, sizeof bmp_path, "%s/Resources:bitmaps:", KESTOVAR_INSTALL_DIR);
        std::memset(&ren, 0, sizeof ren);
        if (draw_test::gl_current()) draw_test::fixed_gl_state();
        VEZEZU_read_land_use();
        forest = ren.tex_of_use[3];
        grass = ren.tex_of_use[7];
        water = ren.tex_of_use[15];
        kept_cell = env_cell;
        env_cell.map_lat_file = &lat_file;
        env_cell.map_lon_file = &lon_file;
        prg.planet = 0;
        o_tres = -99;
        std::memset(ter_body_id, 0, sizeof ter_body_id);
        for (int i = 0; i < NODE_I; ++i)
            for (int j = 0; j < NODE_J; ++j) {
                planelat[i][j] = lat_file + j / 200.0f;
                planelon[i][j] = lon_file + i / 150.0f;
                planexyz[i][j][1] = 0.0f;
                landuse[i][j] = 3;
            }
    }
    void TearDown() override
    {
        env_cell = kept_cell;  // later tests read the cell through the library's own links
        DrawTest::TearDown();
    }
};

TEST_F(BorderCell, TablesOfBorderCells)
{
    NEED_GL();
    ASSERT_LT(forest, grass);
    // (10, 10): forest on A and B, grass on C and D.
    landuse[11][11] = landuse[11][10] = 7;
    // (20, 20): forest on the diagonal A-C, grass on B and D, no water near, body digit 0.
    landuse[20][21] = landuse[21][20] = 7;
    // (30, 30): water on C and D.
    landuse[31][31] = landuse[31][30] = 15;
    // (40, 40): the diagonal again, but the body digit joins it.
    landuse[40][41] = landuse[41][40] = 7;
    ter_body_id[40][40] = 2;
    prep_border_texes();

    EXPECT_EQ(PLOT_planetex[10][10], BORDER_CELL);
    EXPECT_EQ(BORD_planetex[10][10][0], forest);
    EXPECT_EQ(BORD_planetex[10][10][1], grass);
    EXPECT_EQ(BORD_alphatex[10][10][1], border_mask_slot(grass, 4));
    EXPECT_EQ(BORD_planetex[10][10][2], NO_BORDER_TEX);

    EXPECT_EQ(BORD_planetex[20][20][1], grass);
    EXPECT_EQ(BORD_alphatex[20][20][1], border_mask_slot(grass, 8));
    EXPECT_EQ(BORD_planetex[20][20][2], grass);
    EXPECT_EQ(BORD_alphatex[20][20][2], border_mask_slot(grass, 6));

    EXPECT_EQ(BORD_alphatex[40][40][1], border_mask_slot(grass, 13));
    EXPECT_EQ(BORD_planetex[40][40][2], NO_BORDER_TEX);

    // Water is the base below the forest; it never lies over it.
    EXPECT_EQ(BORD_planetex[30][30][0], water);
    EXPECT_EQ(BORD_planetex[30][30][1], forest);
    EXPECT_EQ(PLOT_planetex[50][50], forest);
    EXPECT_FLOAT_EQ(planenrml[50][50][1], 1.0f);
    EXPECT_FLOAT_EQ(planest[10][10][2][0], 1.0f);

    // A texture counted as water that comes after the land: the cell stays plain land.
    ren.tex_is_water[grass] = 1;
    prep_border_texes();
    EXPECT_EQ(PLOT_planetex[10][10], forest);
    EXPECT_EQ(PLOT_planetex[20][20], forest);
    EXPECT_TRUE(last_alert(0).empty());
}

TEST_F(BorderCell, NormalsTiltAwayFromTheSlope)
{
    NEED_GL();
    // The ground rises 100 m to the east per node between i = 60 and 61.
    for (int i = 0; i < NODE_I; ++i)
        for (int j = 0; j < NODE_J; ++j) planexyz[i][j][1] = i > 60 ? 100.0f : 0.0f;
    prep_border_texes();
    EXPECT_LT(planenrml[60][5][0], -0.2f);  // tilted west
    EXPECT_GT(planenrml[60][5][1], 0.0f);
    EXPECT_FLOAT_EQ(planenrml[150][200][1], 1.0f);  // the last node has no edges: (0, 1, 0)
}

TEST_F(BorderCell, ResolutionChangeReloadsEveryUsedTexture)
{
    NEED_GL();
    landuse[11][11] = landuse[11][10] = 7;
    wnd.tex_res = 4;
    prep_border_texes();
    EXPECT_NE(ren.vram[forest], 0);
    EXPECT_GT(ren.tex_tiles[forest], 0.0f);
    EXPECT_STRNE(ren.tex_path_INRAM[forest], "");
    // Marks in the slots: a call at the same resolution keeps them.
    const int marks[] = {forest, grass, border_mask_slot(forest, 1), border_mask_slot(grass, 14)};
    for (int s : marks) ren.vram[s] = 7;
    prep_border_texes();
    for (int s : marks) EXPECT_EQ(ren.vram[s], 7) << s;
    wnd.tex_res = 3;
    prep_border_texes();
    for (int s : marks) EXPECT_NE(ren.vram[s], 7) << s;
    EXPECT_NE(ren.vram[border_mask_slot(grass, 4)], 0);
}

TEST_F(BorderCell, BadMasksAndMissingTextures)
{
    NEED_GL();
    alph_tex_semi_dx = 0;
    alph_tex_semi_dy = 10;
    EXPECT_THROW(make_border_texture(TEX_BORDER_MASKS.lo, 0, 0), fatal_alert);
    EXPECT_EQ(last_alert(0), "Border-Mask texture size wrong!");
    alph_tex_semi_dx = 1025;
    EXPECT_THROW(make_border_texture(TEX_BORDER_MASKS.lo, 0, 0), fatal_alert);
    alph_tex_semi_dx = 64;
    alph_tex_semi_dy = 64;
    ren.vram[TEX_BORDER_MASKS.lo] = 0;
    make_border_texture(TEX_BORDER_MASKS.lo, 64, 0);  // the right half of a 128 x 64 picture: a texture
    EXPECT_NE(ren.vram[TEX_BORDER_MASKS.lo], 0);
    EXPECT_THROW(make_border_texture(TEX_BORDER_MASKS.lo, 65, 0), fatal_alert);  // past the image's row

    // A land texture whose file is missing.
    std::snprintf(ren.tex_path[forest], sizeof ren.tex_path[forest], "terrain:nothing here:none0_000");
    EXPECT_THROW(prep_border_texes(), fatal_alert);
    EXPECT_EQ(last_alert(0), "Could not open land-use texture!");
    EXPECT_EQ(last_alert(1), "terrain:nothing here:none0_000.bmp");
}

}  // namespace

}  // namespace rurirez_map_tex_test
