// The scenery editor's menu items that carry a check mark.
#include <gtest/gtest.h>

#include "HL_TYPES.H"
#include "HL_MAP_PLOT.H"
#include "IO_ENV.H"
#include "WRL_MAIN.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"

TEST(TerrashaperMenus, MarksShowTheSettings)
{
    set = set_struct{};
    set.show_tex = 1;
    set.units = 426;
    prg.planet = 1;
    const struct {
        int code;
        int expected;
    } cases[] = {{416, 1}, {417, 0}, {418, 0}, {200, 0}, {201, 1}, {425, 0}, {426, 1}, {1000, -1}};
    for (const auto &c : cases) {
        mnu.item_code[2][5] = c.code;
        EXPECT_EQ(WRL_menu_check(2, 5), c.expected) << c.code;
    }
    prg.planet = 0;
}

// The tile reader and writer keep the cell in the settings record.
TEST(TerrashaperCell, LivesInTheSettings)
{
    WRL_link_cell();
    EXPECT_EQ(env_cell.map_lat_file, &set.map_lat_file);
    EXPECT_EQ(env_cell.texpath, set.texpath);
    EXPECT_EQ(env_cell.vec_ind_sel, &set.vec_ind_sel);
}

// The object tab places built-in objects by their type number and custom ones by file, and
// selects what it placed.
TEST(TerrashaperObjects, NewObjectsAreSelected)
{
    WRL_link_cell();
    app_id = APP_TERRASHAPER;
    vec_MOD.clear();
    vec_INS.clear();
    set.env_dirty = 0;
    WRL_new_object(-117.4f, 34.2f, 3, nullptr);
    WRL_new_object(-117.3f, 34.3f, 8, "no such object.obj");
    ASSERT_EQ(vec_INS.size(), 2u);
    EXPECT_EQ(set.ins_index, 1);
    EXPECT_EQ(set.env_dirty, 1);
    EXPECT_STREQ(vec_MOD[vec_INS[0].mod].path, "3");
    EXPECT_EQ(vec_MOD[vec_INS[0].mod].type, 3);
    EXPECT_EQ(vec_MOD[vec_INS[1].mod].type, 8);
    EXPECT_FLOAT_EQ(vec_INS[1].xyzpsi[0], -117.3f);
    EXPECT_EQ(map_edit.ins_index, &set.ins_index);
    vec_MOD.clear();
    vec_INS.clear();
    app_id = APP_VANTREL;
}
