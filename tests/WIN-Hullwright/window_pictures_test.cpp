// The windows drawn for real at 1024 x 768 with the default airliner: each without a GL error,
// with something drawn inside it and nothing outside it, and the five side by side on one
// sheet left beside the build (build/hullwright_windows.png).
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "draw_test.H"
#include "hullwright_harness.H"
#include "screen_shot.H"

using draw_test::screen_rgb;
using hullwright_test::Editor;

namespace {

class WindowPictures : public Editor {
protected:
    void SetUp() override
    {
        const bool gl = draw_test::gl_current();
        Editor::SetUp();
        if (!gl) GTEST_SKIP() << "no display";
        C_to_C("United-Air.acf", pln[0].name);
        C_to_C(installed("Aircraft/Heavy Metal/B747-400 United/United-Air.acf").c_str(), pln[0].path);
        ASSERT_EQ(read_acf(1, 0), 1);
    }
};

std::array<int, 3> at(const std::vector<unsigned char> &shot, int x, int y)
{
    const unsigned char *p = &shot[3 * (1024 * y + x)];
    return {p[0], p[1], p[2]};
}

int distance(std::array<int, 3> a, std::array<int, 3> b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

}  // namespace

TEST_F(WindowPictures, EachWindowDrawsInsideItselfWithoutGLErrors)
{
    const struct {
        int win;
        int set_struct::*tab;
        int tab_value;
    } windows[] = {
        {407, &set_struct::wingW_tab, 0}, {412, &set_struct::edit_type, 0}, {404, &set_struct::engnW_tab, 1},
        {417, nullptr, 0},                {419, &set_struct::gearW_tab, 0}, {405, nullptr, 0},
        {412, &set_struct::edit_type, 1}, {415, &set_struct::edit_type, 2}, {419, &set_struct::gearW_tab, 1},
    };
    std::vector<unsigned char> sheet(1536 * 768 * 3, 0);
    int placed = 0;
    for (const auto &w : windows) {
        SCOPED_TRACE(w.win * 10 + w.tab_value);
        if (w.tab) set.*w.tab = w.tab_value;
        if (w.win == 419 && w.tab_value == 1) pln[0].gear_door_typ[0] = pln[0].gear_door_typ[6] = 1;
        APPLICATION_handlemenu(w.win);
        while (glGetError() != GL_NO_ERROR) {
        }
        frames(3);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const auto shot = screen_rgb();

        // The window's rectangle in the picture, rows from the bottom.
        const int x1 = static_cast<int>(mnw.win_x), x2 = x1 + static_cast<int>(mnw.win_dx);
        const int y1 = 768 - static_cast<int>(mnw.win_y + mnw.win_dy), y2 = y1 + static_cast<int>(mnw.win_dy);
        // Not blank: many pixels inside differ from the window's plain background.
        const auto background = at(shot, x1 + 3, y1 + 3);
        int inside = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (distance(at(shot, x, y), background) > 24) ++inside;
        EXPECT_GT(inside, 10000);
        // Nothing outside: every pixel beyond the window and its shadow is the screen's own colour.
        if (x1 > 4 && y1 > 4) {
            const auto outside = at(shot, 1, 1);
            const int shadow = 8;
            int stray = 0;
            for (int y = 0; y < 768; ++y)
                for (int x = 0; x < 1024; ++x) {
                    if (x >= x1 - shadow && x < x2 + shadow && y >= y1 - shadow && y < y2 + shadow) continue;
                    if (y >= 748) continue;  // the menu bar
                    if (distance(at(shot, x, y), outside) > 24) ++stray;
                }
            EXPECT_EQ(stray, 0);
        }

        // The first five on the sheet, half size, three across.
        if (placed < 5) {
            const int ox = 512 * (placed % 3), oy = 384 * (1 - placed / 3);
            for (int y = 0; y < 384; ++y)
                for (int x = 0; x < 512; ++x)
                    for (int c = 0; c < 3; ++c)
                        sheet[3 * (1536 * (oy + y) + ox + x) + c] = shot[3 * (1024 * 2 * y + 2 * x) + c];
            ++placed;
        }
        if (w.win == 407) {
            const std::string one = std::string(KESTOVAR_INSTALL_DIR) + "/../hullwright_wings.png";
            EXPECT_EQ(PLAT_png_write_rgb(one.c_str(), shot.data(), 1024, 768), 1);
        }
    }
    const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../hullwright_windows.png";
    EXPECT_EQ(PLAT_png_write_rgb(out.c_str(), sheet.data(), 1536, 768), 1);
    EXPECT_TRUE(alerts.empty());
}
