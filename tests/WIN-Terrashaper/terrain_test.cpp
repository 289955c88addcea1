// The terrain tab: presses on the map with each tool, the brush and the quarter turns of a
// custom texture.
#include <cstring>

#include "terrashaper_harness.H"

namespace terrashaper_test {

namespace {

struct node_state {
    int landuse, tex_polys, i_in, j_in;
    float st[4][2];
};
node_state state_of(int i, int j)
{
    node_state s{landuse[i][j], tex_polys[i][j], i_in[i][j], j_in[i][j], {}};
    std::memcpy(s.st, planest[i][j], sizeof s.st);
    return s;
}

}  // namespace

// A press that only chooses a node (tools 0 and 2) changes nothing; the tools that move,
// copy or paint mark the terrain changed, and so does a value typed for the chosen node.
TEST_F(Shaper, OnlyAChangeMarksTheTerrainChanged)
{
    const struct {
        int tool, dirty;
    } cases[] = {{0, 0}, {2, 0}, {1, 1}, {5, 1}};
    for (const auto &c : cases) {
        set.map_mode = c.tool;
        set.env_dirty = 0;
        click(600.0f, 400.0f);
        EXPECT_EQ(set.env_dirty, c.dirty) << c.tool;
    }
    // The elevation typed for the chosen node.
    set.map_mode = 2;
    set.env_dirty = 0;
    frame();
    click(75.0f * 2.8f - 50.0f + 10.0f * 4 + 5.0f, 25.0f + 50.0f * 10.9f + 15.0f);
    EXPECT_EQ(set.env_dirty, 1);
    // A press beside the map selects nothing and changes nothing.
    set.map_mode = 0;
    set.env_dirty = 0;
    set.map_i_elev = set.map_j_elev = 7;
    click(1015.0f, 400.0f);
    EXPECT_EQ(set.env_dirty, 0);
    EXPECT_EQ(set.map_i_elev, 7);
    // A press in the map beyond the cell's east edge picks no node.
    ASSERT_GT(950.0f, map_x(33.5f, -118.0f));
    click(950.0f, 400.0f);
    EXPECT_EQ(set.env_dirty, 0);
    EXPECT_EQ(set.map_i_elev, 7);
    EXPECT_EQ(set.map_j_elev, 7);
}

TEST_F(Shaper, ToolZeroSelectsTheNearestNode)
{
    set.map_mode = 0;
    click(map_x(planelat[40][120], planelon[40][120]), map_y(planelat[40][120]));
    EXPECT_EQ(set.map_i_elev, 40);
    EXPECT_EQ(set.map_j_elev, 120);
}

// A node of the cell's outline moved with tool 1 stays on the outline in each coordinate
// that lies on it.
TEST_F(Shaper, MovedBorderNodesStayOnTheBorder)
{
    const int I = file_imax[0], J = file_jmax[0];
    const struct {
        int i, j;
        float dx, dy;
        bool lat_fixed, lon_fixed;
    } cases[] = {{0, 0, 30, 30, true, true}, {I, J, -30, -30, true, true}, {0, 100, 30, 30, false, true},
                 {75, J, 20, -30, true, false}, {60, 80, 20, 20, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + " " + std::to_string(c.j));
        set.map_mode = 1;
        const float lat0 = planelat[c.i][c.j], lon0 = planelon[c.i][c.j];
        const float x = map_x(lat0, lon0), y = map_y(lat0);
        drag(x, y, x + c.dx, y + c.dy);
        EXPECT_EQ(set.map_i_elev, c.i);
        EXPECT_EQ(set.map_j_elev, c.j);
        if (c.lat_fixed) EXPECT_EQ(planelat[c.i][c.j], lat0);
        else EXPECT_GT(std::fabs(planelat[c.i][c.j] - lat0), 0.02f);
        if (c.lon_fixed) EXPECT_EQ(planelon[c.i][c.j], lon0);
        else EXPECT_GT(std::fabs(planelon[c.i][c.j] - lon0), 0.02f);
    }
}

TEST_F(Shaper, PaintingWaterTurnsTextureDisplayOff)
{
    set.map_mode = 6;
    const struct {
        int use;
        int show_tex;
    } cases[] = {{14, 0}, {40, 1}, {15, 0}, {3, 1}};
    for (const auto &c : cases) {
        set.map_tex_app = c.use - 97;
        click_quad(50, 50);
        EXPECT_EQ(landuse[50][50], c.use);
        EXPECT_EQ(tex_polys[50][50], 0);
        EXPECT_EQ(planest[50][50][2][0], 1.0f);
        EXPECT_EQ(set.show_tex, c.show_tex) << c.use;
    }
}

// Custom texture 3 painted with the 4 x 4 brush spans sixteen nodes in quarters; four
// presses of the turn tool bring it back to how it was painted.
TEST_F(Shaper, ACustomTextureIsPaintedInQuartersAndTurnsRoundInFour)
{
    set.map_mode = 6;
    set.map_tex_app = 3;
    click(26.0f + 40.0f * 3, 10.0f);  // the "4x4" brush
    ASSERT_EQ(tex_app_size, 4);
    click_quad(60, 80);
    node_state painted[4][4];
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            const int i = 60 + a, j = 80 + b;
            painted[a][b] = state_of(i, j);
            EXPECT_EQ(landuse[i][j], 1003);
            EXPECT_EQ(tex_polys[i][j], 3);
            EXPECT_EQ(i_in[i][j], a);
            EXPECT_EQ(j_in[i][j], b);
            const float want[4][2] = {{a / 4.0f, b / 4.0f}, {a / 4.0f, (b + 1) / 4.0f},
                                      {(a + 1) / 4.0f, (b + 1) / 4.0f}, {(a + 1) / 4.0f, b / 4.0f}};
            EXPECT_EQ(std::memcmp(planest[i][j], want, sizeof want), 0) << a << " " << b;
        }
    EXPECT_NE(landuse[64][80], 1003);  // the brush ends after four columns and rows
    EXPECT_NE(landuse[60][84], 1003);
    EXPECT_EQ(set.show_tex, 1);

    set.map_mode = 5;
    tex_app_size = 1;
    for (int turn = 1; turn <= 4; ++turn) {
        float x, y;
        quad_middle(60, 80, &x, &y);
        post_move(x, y);
        frame();
        EXPECT_EQ(tex_app_size, 4) << "the turn covers the whole texture";
        click(x, y);
        bool same = true;
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                same = same && std::memcmp(planest[60 + a][80 + b], painted[a][b].st, sizeof painted[a][b].st) == 0;
        EXPECT_EQ(same, turn == 4) << turn;
    }
}

// Tool 4 takes only inner nodes as its reference and moves only them.
TEST_F(Shaper, ToolFourNeverTakesABorderNode)
{
    const int I = file_imax[0], J = file_jmax[0];
    float border_before[2][NODE_I];
    for (int i = 0; i <= I; ++i) border_before[0][i] = planelat[i][0], border_before[1][i] = planelon[i][J];
    set.map_mode = 4;
    const float x = map_x(planelat[0][0], planelon[0][0]), y = map_y(planelat[0][0]);
    drag(x, y, x + 12.0f, y + 1.0f);
    EXPECT_GE(set.map_i_elev, 1);
    EXPECT_GE(set.map_j_elev, 1);
    EXPECT_LE(set.map_i_elev, I - 1);
    EXPECT_LE(set.map_j_elev, J - 1);
    for (int i = 0; i <= I; ++i) {
        EXPECT_EQ(planelat[i][0], border_before[0][i]);
        EXPECT_EQ(planelon[i][J], border_before[1][i]);
    }
}

// Tool 2 edits the selected node's elevation in the chosen units; tool 3 copies one.
TEST_F(Shaper, ElevationToolsCopyTheReference)
{
    set.map_mode = 3;
    planexyz[30][30][1] = 250.0f;
    const float x = map_x(planelat[30][30], planelon[30][30]), y = map_y(planelat[30][30]);
    const float x2 = map_x(planelat[36][30], planelon[36][30]);
    drag(x, y, x2, y, 60);
    EXPECT_EQ(planexyz[36][30][1], 250.0f);
}

// The tile keeps whole metres: a height typed in feet is held as the nearest whole metre at
// once, so the field shows what the saved cell gives back (2,371 ft came back as 2,369); a
// foot's step takes the next whole metre.
TEST_F(Shaper, AHeightTypedInFeetComesBackAsShown)
{
    const int ni = 40, nj = 50;
    planexyz[ni][nj][1] = 722.0f;  // 2,368.8 ft
    set.units = 425;
    ASSERT_NO_FATAL_FAILURE(pick_node_for_height(ni, nj));
    const float field_x = height_field_x, field_y = height_field_y;
    const auto feet_shown = [&] { return std::lround(planexyz[ni][nj][1] * con.mtrstoft); };
    // A foot up: the next whole metre, 723 m.
    click(field_x + 10.0f * 4 + 5.0f, field_y + 15.0f);
    const long shown = feet_shown();
    EXPECT_EQ(shown, 2372);
    EXPECT_EQ(planexyz[ni][nj][1], 723.0f);
    menu(WRL_CMD_SAVE_TERRAIN);
    ASSERT_EQ(set.env_dirty, 0);
    restart();
    tab(0);
    EXPECT_EQ(feet_shown(), shown);
}

}  // namespace terrashaper_test
