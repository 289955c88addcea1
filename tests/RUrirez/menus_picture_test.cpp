// Every program's menu bar and one of its menus, drawn through the frame loop with the
// menu and text files the build lays out and the interface image it renders; the
// simulator's picture is left beside the build (menus.png) for a person to look at.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "draw_test.H"
#include "screen_shot.H"
#include "widget_harness.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_menus_picture_test {

using widget_test::frame_body;
using widget_test::WidgetFrame;

namespace {

class MenuPicture : public WidgetFrame {
protected:
    void SetUp() override
    {
        WidgetFrame::SetUp();
        if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
        draw_test::fixed_gl_state();
        ASSERT_TRUE(draw_test::load_interface_look());
        C_plus_C(app_path, "Resources:menus:", men_path);
        C_plus_C(app_path, "Resources:text:", txt_path);
        frame_body() = [] { OGL_plot_background(); };
    }
    void TearDown() override
    {
        men_path[0] = txt_path[0] = 0;
        WidgetFrame::TearDown();
    }
    // Pixels inside a box (layout units, y up) that differ from the background colour.
    static int drawn_in(const std::vector<unsigned char> &shot, float x1, float y1, float x2, float y2)
    {
        int n = 0;
        for (int y = std::max(0, (int)y1); y < std::min(768, (int)y2); ++y)
            for (int x = std::max(0, (int)x1); x < std::min(1024, (int)x2); ++x) {
                const unsigned char *p = &shot[3 * (1024 * y + x)];
                int d = 0;
                for (int c = 0; c < 3; ++c) d += std::abs(p[c] - int(col_rgb[36][c] * 255 + 0.5f));
                if (d > 24) ++n;
            }
        return n;
    }
};

TEST_F(MenuPicture, EveryProgramShowsItsMenuBarAndOpensAMenu)
{
    const struct {
        int app;
        int menu;  // the menu opened in the picture
    } programs[] = {{APP_HULLWRIGHT, 3}, {APP_TERRASHAPER, 3}, {APP_WINGSMITH, 1}, {APP_SKYTELLER, 1}, {APP_VANTREL, 2}};
    for (const auto &p : programs) {
        SCOPED_TRACE(p.app);
        app_id = p.app;
        lng.lang = 0;
        VEZEZU_setupforlang(0);
        ASSERT_NE(mnu.menu_name[p.menu][0], 0);
        click((mnu.menux1[p.menu] + mnu.menux2[p.menu]) / 2, 759);
        ASSERT_EQ(prg.menu_up, p.menu);
        hover(300, 100);  // away from the items, so none is lit
        const std::vector<unsigned char> shot = draw_test::screen_rgb();
        // The bar carries every title, and the open menu's items are written in its box.
        for (int m = 0; m < MENU_POPUP; ++m) {
            if (mnu.menu_prnt[m] != -1 || !mnu.menu_name[m][0]) continue;
            EXPECT_GT(drawn_in(shot, mnu.menux1[m] + 8, 752, mnu.menux2[m] - 8, 766), 10) << mnu.menu_name[m];
        }
        for (int i = 0; i < MENU_ITEMS; ++i) {
            if (!menu_item_choosable(p.menu, i)) continue;
            EXPECT_GT(drawn_in(shot, mnu.itemx1[p.menu][i] + 16, mnu.itemy1[p.menu][i] + 1,
                               mnu.itemx1[p.menu][i] + 60, mnu.itemy2[p.menu][i] - 1),
                      5)
                << mnu.item_name[p.menu][i];
        }
        // Below the menu the screen stays the background.
        EXPECT_EQ(drawn_in(shot, 600, 10, 1000, 200), 0);
        if (p.app == APP_VANTREL) {
            const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../menus.png";
            EXPECT_EQ(PLAT_png_write_rgb(out.c_str(), shot.data(), 1024, 768), 1);
        }
        click(700, 300);  // closes the menu
        EXPECT_EQ(prg.menu_up, -1);
    }
}

}  // namespace

}  // namespace rurirez_menus_picture_test
