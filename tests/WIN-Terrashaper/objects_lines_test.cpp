// The object and line tabs: placing, moving and deleting objects; new lines, inserted,
// moved and deleted points.
#include <cstring>

#include "IO_OBJ.H"
#include "terrashaper_harness.H"

namespace terrashaper_test {

namespace {

int model_type(const vec_ins_struct &ins) { return vec_MOD[ins.mod].type; }

vec_lin_struct point(float lat, float lon, float marker)
{
    vec_lin_struct p = zero_lin;
    p.data[0] = lat, p.data[1] = lon, p.data[8] = marker;
    return p;
}

}  // namespace

TEST_F(Shaper, AFirstCustomObjectIsUnselected)
{
    tab(1);
    for (std::size_t k = vec_INS.size(); k-- > 0;)
        if (model_type(vec_INS[k]) == 8) vec_INS.erase(vec_INS.begin() + k);
    const std::size_t before = vec_INS.size();
    set.obj_mode = 8;
    set.env_dirty = 0;
    click(500.0f, 300.0f);
    ASSERT_EQ(vec_INS.size(), before + 1);
    EXPECT_STREQ(vec_MOD[vec_INS.back().mod].path, "un-selected");
    EXPECT_EQ(model_type(vec_INS.back()), 8);
    EXPECT_EQ(set.ins_index, static_cast<int>(before));
    EXPECT_EQ(set.env_dirty, 1);
    EXPECT_NEAR(vec_INS.back().xyzpsi[0], ret_lon(500.0f, 300.0f), 0.002f);

    // A built-in object takes the height of the last listed one.
    vec_INS.back().xyzpsi[3] = 0.0f;
    WRL_new_object(-118.7f, 33.3f, 3, nullptr, 140.0f);
    set.obj_mode = 5;
    click(520.0f, 320.0f);
    EXPECT_EQ(model_type(vec_INS.back()), 5);
    EXPECT_EQ(vec_INS.back().xyzpsi[3], 140.0f);
}

TEST_F(Shaper, DeletingAnObjectKeepsTheOthersInOrder)
{
    tab(1);
    vec_INS.clear();
    const float lons[4] = {-118.8f, -118.6f, -118.4f, -118.2f};
    for (float lon : lons) WRL_new_object(lon, 33.5f, 2, nullptr, 50.0f);
    set.obj_mode = -2;
    click(map_x(33.5f, -118.4f), map_y(33.5f));
    ASSERT_EQ(vec_INS.size(), 3u);
    EXPECT_FLOAT_EQ(vec_INS[0].xyzpsi[0], -118.8f);
    EXPECT_FLOAT_EQ(vec_INS[1].xyzpsi[0], -118.6f);
    EXPECT_FLOAT_EQ(vec_INS[2].xyzpsi[0], -118.2f);

    // Move: the press takes the nearest, the drag carries it.
    set.obj_mode = -1;
    const float x = map_x(33.5f, -118.6f), y = map_y(33.5f);
    drag(x, y, x + 50.0f, y + 40.0f);
    EXPECT_EQ(set.ins_index, 1);
    EXPECT_NEAR(vec_INS[1].xyzpsi[0], ret_lon(x + 50.0f, y + 40.0f), 0.002f);
    EXPECT_NEAR(vec_INS[1].xyzpsi[2], ret_lat(y + 40.0f), 0.002f);
    EXPECT_FLOAT_EQ(vec_INS[0].xyzpsi[0], -118.8f);
}

TEST_F(Shaper, SwitchingUnitsKeepsTheStoredHeight)
{
    tab(1);
    vec_INS.clear();
    WRL_new_object(-118.5f, 33.5f, 6, nullptr, 120.0f);
    for (int units : {426, 425, 426}) {
        APPLICATION_handlemenu(units);
        frames(2);
        EXPECT_EQ(vec_INS[0].xyzpsi[3], 120.0f) << units;
    }
    // An empty list and a cell from the default scenery draw and do nothing.
    vec_INS.clear();
    frames(2);
    set.obj_mode = -2;
    click(600.0f, 400.0f);
    EXPECT_TRUE(vec_INS.empty());
}

TEST_F(Shaper, ANewRoadIsTwoPointsAcrossThePress)
{
    tab(2);
    const std::size_t before = vec_roads.size();
    set.vec_mode = 10;
    set.vec_ind_sel = 0;
    click(600.0f, 400.0f);
    ASSERT_EQ(vec_roads.size(), before + 2);
    const vec_lin_struct &a = vec_roads[before], &b = vec_roads[before + 1];
    EXPECT_NEAR(a.data[0] - b.data[0], 0.01f, 1e-5f);
    EXPECT_NEAR(0.5f * (a.data[0] + b.data[0]), ret_lat(400.0f), 0.002f);
    EXPECT_EQ(a.data[1], b.data[1]);
    EXPECT_EQ(a.data[8], 1.0f);
    EXPECT_EQ(b.data[8], -999.0f);
    EXPECT_EQ(set.vec_ind_sel, 0);  // the selection stays
    EXPECT_EQ(set.env_dirty, 1);
}

// Insert puts a point halfway to the neighbour on the cursor's east-west side, and nothing
// when both neighbours lie on the other side.
TEST_F(Shaper, InsertGoesTowardsTheNeighbourOnTheCursorsSide)
{
    tab(2);
    const struct {
        const char *what;
        float lons[3];
        float east_of_p;  // map units from the middle point
        int new_index;    // -1: nothing inserted
        float new_lon;
    } cases[] = {
        {"east, towards the next point", {-118.7f, -118.5f, -118.3f}, 4.0f, 2, -118.4f},
        {"west, towards the point before", {-118.7f, -118.5f, -118.3f}, -4.0f, 1, -118.6f},
        {"west with both neighbours east", {-118.45f, -118.5f, -118.3f}, -4.0f, -1, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (int k = 0; k < 6; ++k) line_kind(k).clear();
        vec_trail = {point(33.5f, c.lons[0], 1.0f), point(33.5f, c.lons[1], 1.0f), point(33.5f, c.lons[2], -999.0f)};
        set.vec_mode = 8;
        click(map_x(33.5f, c.lons[1]) + c.east_of_p, map_y(33.5f));
        EXPECT_EQ(set.vec_typ_sel, 1);
        EXPECT_EQ(set.vec_ind_sel, 1);
        if (c.new_index < 0) {
            EXPECT_EQ(vec_trail.size(), 3u);
            continue;
        }
        ASSERT_EQ(vec_trail.size(), 4u);
        EXPECT_NEAR(vec_trail[c.new_index].data[1], c.new_lon, 1e-4f);
        EXPECT_EQ(vec_trail[c.new_index].data[8], 1.0f);
        EXPECT_EQ(vec_trail[3].data[8], -999.0f);
    }
}

TEST_F(Shaper, AMovedPointStopsAtTheCellsEdge)
{
    tab(2);
    vec_river = {point(33.5f, -118.2f, 1.0f), point(33.4f, -118.2f, -999.0f)};
    set.vec_mode = 7;
    const float x = map_x(33.5f, -118.2f), y = map_y(33.5f);
    drag(x, y, 1000.0f, 680.0f);  // inside the map, past the cell's east edge
    EXPECT_EQ(set.vec_typ_sel, 5);
    EXPECT_EQ(vec_river[0].data[1], -118.0f);
    EXPECT_NEAR(vec_river[0].data[0], ret_lat(680.0f), 0.002f);
    EXPECT_EQ(vec_river[1].data[1], -118.2f);
}

// Deleting the last point of a line ends the line at the point before; deleting the only
// point of a line removes the line; the lines after keep theirs.
TEST_F(Shaper, DeletingALinesLastPointEndsTheLineThere)
{
    tab(2);
    const struct {
        int index;
        std::vector<float> markers;
        std::vector<float> lats;
    } cases[] = {
        {2, {1.0f, -999.0f, -999.0f}, {33.1f, 33.2f, 33.4f}},          // the last of line A
        {3, {1.0f, 1.0f, -999.0f}, {33.1f, 33.2f, 33.3f}},            // line B, a point alone
        {0, {1.0f, -999.0f, -999.0f}, {33.2f, 33.3f, 33.4f}},         // the first of line A
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        vec_power = {point(33.1f, -118.5f, 1.0f), point(33.2f, -118.5f, 1.0f), point(33.3f, -118.5f, -999.0f),
                     point(33.4f, -118.4f, -999.0f)};
        set.vec_mode = 9;
        const vec_lin_struct p = vec_power[c.index];
        click(map_x(p.data[0], p.data[1]), map_y(p.data[0]));
        ASSERT_EQ(vec_power.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(vec_power[k].data[8], c.markers[k]) << k;
            EXPECT_FLOAT_EQ(vec_power[k].data[0], c.lats[k]) << k;
        }
    }
    // The last point of the vector left with a marker that runs on is ended too.
    vec_power = {point(33.1f, -118.5f, 1.0f), point(33.2f, -118.5f, 1.0f)};
    delete_line_point(3, 1);
    ASSERT_EQ(vec_power.size(), 1u);
    EXPECT_EQ(vec_power[0].data[8], -999.0f);
    delete_line_point(3, 5);  // no such point
    delete_line_point(3, 0);
    EXPECT_TRUE(vec_power.empty());
    frames(2);  // an empty kind draws and selects nothing
}

}  // namespace terrashaper_test
