// The scenery editor's menu items that carry a check mark.
#include <gtest/gtest.h>

#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "WRL_MAIN.H"

TEST(TerrashaperMenus, MarksShowTheSettings)
{
    set = set_struct{};
    set.show_tex = 1;
    set.units = 426;
    mnw.planet = 1;
    const struct {
        int code;
        int expected;
    } cases[] = {{416, 1}, {417, 0}, {418, 0}, {200, 0}, {201, 1}, {425, 0}, {426, 1}, {1000, -1}};
    for (const auto &c : cases) {
        mnw.item_code[2][5] = c.code;
        EXPECT_EQ(WRL_menu_check(2, 5), c.expected) << c.code;
    }
    mnw.planet = 0;
}

// The tile reader and writer keep the cell in the settings record.
TEST(TerrashaperCell, LivesInTheSettings)
{
    WRL_link_cell();
    EXPECT_EQ(env_cell.map_lat_file, &set.map_lat_file);
    EXPECT_EQ(env_cell.texpath, set.texpath);
    EXPECT_EQ(env_cell.vec_ind_sel, &set.vec_ind_sel);
}
