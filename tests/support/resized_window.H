// A program's window given sizes of every kind by the window system (the layout's own, larger and
// smaller, wider and taller than 4:3, narrower than the layout and taller than 4:3): in each, a
// click at the centre of where the menu bar's first title is drawn opens its menu. The picture
// and the pointer once took two mappings, which parted in a window narrower than the layout
// and taller than 4:3: the drawn "File" did nothing and a click 24 pixels lower opened it.
// Runs on the scripted backend with the test's GL context current, frames through `frame`.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <string>

#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "IO_PRF.H"
#include "PLAT.H"

namespace kvtest {

struct window_size {
    int w, h;
};
inline const window_size resized_window_sizes[] = {
    {1024, 768}, {1280, 1024}, {1600, 900}, {800, 600}, {900, 700},
    {850, 700},  {900, 768},   {1000, 760}, {1000, 600}, {640, 900},
};

// Where the frame just drawn put the point (x, y) of its 2-D view: through the matrices and the
// viewport it left, in window pixels from the bottom-left corner.
inline void drawn_window_point(float x, float y, float *wx, float *wy)
{
    float clip[16];
    OGL_clip_matrix(clip);
    GLint view[4];
    glGetIntegerv(GL_VIEWPORT, view);
    const float cx = clip[0] * x + clip[4] * y + clip[12], cy = clip[1] * x + clip[5] * y + clip[13];
    const float cw = clip[3] * x + clip[7] * y + clip[15];
    *wx = view[0] + (cx / cw + 1.0f) * 0.5f * view[2];
    *wy = view[1] + (cy / cw + 1.0f) * 0.5f * view[3];
}

// The same for the layout point (x, y), as the pixel of the window from its top-left corner.
inline void drawn_pixel(float x, float y, int *px, int *py)
{
    float wx, wy;
    drawn_window_point(x, y, &wx, &wy);
    *px = static_cast<int>(wx);
    *py = dsp.y_res_now - 1 - static_cast<int>(wy);
}

inline void press_at_pixel(int px, int py, const std::function<void()> &frame)
{
    PLAT_post_message(wnd.wind, PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(px, py));
    PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
    frame();
    PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0);
    frame();
}

// The window given `size` by the window system and a frame drawn at it: true when the program took it.
inline bool resized_to(const window_size &size, const std::function<void()> &frame)
{
    PLAT_test_resize_window(wnd.wind, size.w, size.h);
    frame();
    EXPECT_EQ(dsp.x_res_now, size.w);
    EXPECT_EQ(dsp.y_res_now, size.h);
    return dsp.x_res_now == size.w && dsp.y_res_now == size.h;
}

inline void expect_clicks_land_where_drawn(const std::function<void()> &frame)
{
    ASSERT_TRUE(mnu.menu_name[0][0]) << "the program has no menu bar";
    for (const window_size &size : resized_window_sizes) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        ASSERT_TRUE(resized_to(size, frame));
        int px, py;
        drawn_pixel(0.5f * (mnu.menux1[0] + mnu.menux2[0]), menu_bar_centre_y(), &px, &py);
        EXPECT_TRUE(px >= 0 && px < size.w && py >= 0 && py < size.h) << px << ", " << py;
        press_at_pixel(px, py, frame);
        EXPECT_EQ(prg.menu_up, 0) << "the drawn title at " << px << ", " << py << " did not open its menu";
        // A second click there closes it again.
        press_at_pixel(px, py, frame);
        EXPECT_EQ(prg.menu_up, -1);
    }
    PLAT_test_resize_window(wnd.wind, 1024, 768);
    frame();
}

}  // namespace kvtest
