// A window given a new size by the user or the window manager: the layout is scaled to it, and
// a click lands on what is drawn under it, the menu bar's titles at its new top included.
// (The picture stayed in the lower-left 1024 x 768 while the clicks were mapped from the top.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HL_BTN.H"
#include "HL_MENUS.H"
#include "IO_PRF.H"
#include "resized_window.H"
#include "widget_harness.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_window_resize_test {

using widget_test::frame_body;
using widget_test::WidgetFrame;

namespace {

// Where the layout point (x, y) of a tool shows on a window of w x h pixels (y from the top):
// the layout as large as the window holds it, centred across and hanging from the top edge,
// under the menu bar as at 1024 x 768.
void pixel_of(float x, float y, int w, int h, int *px, int *py)
{
    const float s = std::min(w / 1024.0f, h / 768.0f), xoff = (w / s - 1024.0f) * 0.5f;
    *px = static_cast<int>((x + xoff) * s + 0.5f);
    *py = static_cast<int>((768.0f - y) * s + 0.5f);
}

void click_pixel(int px, int py) { kvtest::press_at_pixel(px, py, kvtest::scripted_frame); }

}  // namespace

TEST_F(WidgetFrame, AResizedWindowTakesClicksWhereItDrawsThem)
{
    VEZEZU_create_menu(0, 0, "File");
    VEZEZU_append_menu(0, 0, 201, "Open", 1);
    int pressed = 0;
    frame_body() = [&] { pressed += BTN_action(200.0f, 600.0f, 0, 0, "Go"); };
    dsp.x_res_req = 1024;
    dsp.y_res_req = 768;
    for (const kvtest::window_size &size : kvtest::resized_window_sizes) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        EXPECT_TRUE(kvtest::resized_to(size, kvtest::scripted_frame));
        int px, py;
        pressed = 0;
        pixel_of(200.0f, 600.0f, size.w, size.h, &px, &py);
        click_pixel(px, py);
        EXPECT_EQ(pressed, 1);
        // The bar's first title, drawn at the window's top.
        pixel_of(mnu.menux1[0] + 10.0f, menu_bar_centre_y(), size.w, size.h, &px, &py);
        click_pixel(px, py);
        EXPECT_EQ(prg.menu_up, 0);
        // Its item hangs below the title.
        pixel_of(mnu.itemx1[0][0] + 20.0f, 0.5f * (mnu.itemy1[0][0] + mnu.itemy2[0][0]), size.w, size.h, &px, &py);
        click_pixel(px, py);
        EXPECT_EQ(prg.menu_up, -1);
        EXPECT_EQ(stub_last_menu_code, 201);
        stub_last_menu_code = 0;
    }
    // The size the preferences ask for at the next start is the user's own choice, not the window's.
    EXPECT_EQ(dsp.x_res_req, 1024);
    EXPECT_EQ(dsp.y_res_req, 768);
}

}  // namespace rurirez_window_resize_test
