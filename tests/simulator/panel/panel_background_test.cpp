// The panel's picture behind the cockpit view in a window of another size than its 1024 x 768
// layout: drawn smoothed there, the key colour of its clear parts (where the world shows
// through) must not bleed into the edges round them.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_SCRATCH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "PANEL.H"
#include "draw_test.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_background_test {

namespace {

using PanelBackground = draw_test::DrawTest;

// A grey panel with two clear boxes in the key colour, one across the tiles' corner at 256, 256.
std::vector<unsigned char> keyed_panel()
{
    std::vector<unsigned char> image(PANEL_IMAGE_BYTES);
    const auto clear = [](int x, int y) {
        return (x >= 200 && x < 330 && y >= 180 && y < 300) || (x >= 500 && x < 760 && y >= 400 && y < 560);
    };
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            unsigned char *p = &image[(size_t(y) * 1024 + size_t(x)) * 4];
            const bool key = clear(x, y);
            p[0] = key ? 255 : 120, p[1] = key ? 0 : 120, p[2] = key ? 255 : 120, p[3] = 255;
        }
    return image;
}

// The pixels of the panel's grey, and those where red and blue stand well above green: the key
// colour showing.
struct seen {
    long grey = 0, magenta = 0;
};
seen on_screen()
{
    std::vector<unsigned char> px(size_t(1024) * 768 * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    seen s;
    for (size_t i = 0; i < px.size(); i += 3) {
        s.grey += px[i] == 120 && px[i + 1] == 120 && px[i + 2] == 120;
        s.magenta += px[i] > px[i + 1] + 30 && px[i + 2] > px[i + 1] + 30;
    }
    return s;
}

TEST_F(PanelBackground, NoKeyColourFringesTheClearPartsInAWindowOfAnotherSize)
{
    NEED_GL();
    std::vector<unsigned char> image = keyed_panel();
    unsigned char *const scratch_was = scratch_array, *const image_was = panel_images[0];
    const int view_was = ren.view_type, lights_was = set.cockpit_lights_on, ready_was = ogl_ready;
    scratch_array = draw_test::test_scratch();
    panel_images[0] = image.data();
    ren.view_type = CMD_VIEW_FORWARD;
    set.cockpit_lights_on = 0;
    ogl_ready = 1;
    panel_view_background();
    // Enlarged, shrunk, and at the layout's own size (drawn texel for pixel).
    const int sizes[][2] = {{1280, 1024}, {1000, 700}, {1024, 768}};
    for (const auto &s : sizes) {
        draw_test::layout(s[0], s[1]);
        VEZEZU_update_back_texes();
        OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        OGL_plot_background();
        const seen got = on_screen();
        EXPECT_GT(got.grey, 300000) << s[0] << " x " << s[1];
        EXPECT_EQ(got.magenta, 0) << s[0] << " x " << s[1];
    }
    // Opaque tiles again for the tests after.
    std::memset(scratch_array, 255, PANEL_IMAGE_BYTES);
    VEZEZU_update_back_texes();
    draw_test::layout(1024, 768);
    scratch_array = scratch_was;
    panel_images[0] = image_was;
    ren.view_type = view_was;
    set.cockpit_lights_on = lights_was;
    ogl_ready = ready_was;
}

}  // namespace

}  // namespace panel_background_test
