// The windows drawn for real at 1024 x 768 with the default airliner: each without a GL error,
// with something drawn inside it and nothing outside it, and the five side by side on one
// sheet left beside the build (build/hullwright_windows.png).
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "HL_TYPES_INS.H"
#include "draw_test.H"
#include "hullwright_harness.H"
#include "screen_shot.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_window_pictures_test {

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
        {400, nullptr, 0},                {421, nullptr, 0},                {600, &set_struct::foilW_tab, 1},
        {602, nullptr, 0},                {603, nullptr, 0},                {605, nullptr, 0},
        {607, &set_struct::wdefW_tab, 0}, {608, &set_struct::wbldW_tab, 0}, {608, &set_struct::wbldW_tab, 2},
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
        const int x1 = static_cast<int>(wnd.win_x), x2 = x1 + static_cast<int>(wnd.win_dx);
        const int y1 = 768 - static_cast<int>(wnd.win_y + wnd.win_dy), y2 = y1 + static_cast<int>(wnd.win_dy);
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

TEST_F(WindowPictures, ThePanelEditorDrawsEveryInstrumentAtItsPlace)
{
    set.interface_x = 857;
    set.interface_y = 196;
    set.show_panel = 1;
    APPLICATION_handlemenu(PLN_WIN_PANEL);
    while (glGetError() != GL_NO_ERROR) {
    }
    frames(3);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const auto panel = screen_rgb();
    const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../hullwright_panel.png";
    EXPECT_EQ(PLAT_png_write_rgb(out.c_str(), panel.data(), 1024, 768), 1);
    // The panel picture's key colour (its top, where the simulator shows the world) shows the
    // window's plain colour, not magenta.
    int magenta = 0;
    for (std::size_t i = 0; i < panel.size(); i += 3)
        magenta += panel[i] > 250 && panel[i + 1] < 5 && panel[i + 2] > 250;
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(draw_test::pixels_of(panel, 36), 1024 * 20);

    // Over a plain screen each instrument covers pixels of its own around its centre.
    set.show_panel = 0;
    frames(2);
    const auto shot = screen_rgb();
    const auto plain = at(shot, 2, 2);
    const pln_struct &a = pln[0];
    int placed = 0;
    for (int k = 0; k < 200; ++k) {
        if (a.ins_type[k] == INS_EMPTY) continue;
        const float x = a.ins_x[k], y = a.ins_y[k];
        // The palette (at the bottom right) hides what is under it.
        if (x > set.interface_x - 300 && y < set.interface_y + 130) continue;
        SCOPED_TRACE(k);
        ++placed;
        const int hx = static_cast<int>(a.ins_delx[k] * a.ins_size[k] * 0.5f);
        const int hy = static_cast<int>(a.ins_dely[k] * a.ins_size[k] * 0.5f);
        int covered = 0, total = 0;
        for (int py = static_cast<int>(y) - hy; py < static_cast<int>(y) + hy; ++py)
            for (int px = static_cast<int>(x) - hx; px < static_cast<int>(x) + hx; ++px) {
                if (px < 0 || px >= 1024 || py < 0 || py >= 768) continue;
                ++total;
                if (distance(at(shot, px, py), plain) > 24) ++covered;
            }
        EXPECT_GT(covered, total / 10);
    }
    EXPECT_GT(placed, 10);  // the airliner's panel is full of instruments
    EXPECT_TRUE(alerts.empty());
}

// The tail number's wheels have arrows above and below each character. The name of the field
// ("tail number") stands over them: no row of its letters' ink shares a row with the ink of
// an arrow it is drawn across.
TEST_F(WindowPictures, TheTailNumbersNameStandsClearOfItsArrows)
{
    APPLICATION_handlemenu(PLN_WIN_SPEEDS);
    frames(2);
    struct glyph {
        float x, y;
        int c, font;
    };
    std::vector<glyph> drawn;
    char_test_hook = [&](float x, float y, int c, int font) { drawn.push_back({x, y, c, font}); };
    frames(1);
    char_test_hook = nullptr;
    OGL_bind(TEX_INTERFACE_ATLAS, 0);
    std::vector<unsigned char> tex(512 * 512 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.data());
    const auto inked = [&](float s, float t) { return tex[(size_t(t) * 512 + size_t(s)) * 4 + 3] > 127; };

    // The wheels: the tail number's characters in the wheel font, near the window's left.
    const float left = wnd.win_x + 20, right = wnd.win_x + 120;
    float wheel_y = -1, wheel_x1 = 1e9f, wheel_x2 = -1e9f;
    for (const glyph &g : drawn)
        if (g.font == 'l' && g.x >= left && g.x < right) wheel_y = g.y, wheel_x1 = std::min(wheel_x1, g.x), wheel_x2 = std::max(wheel_x2, g.x + 10);
    ASSERT_GE(wheel_y, 0) << "no tail number wheels drawn";
    // The arrow pieces' ink rows on the screen: each piece is 14 x 18 texels centred on its
    // texel (90, 187) or (90, 206), drawn centred 15 above and 13 below the field's line,
    // which lies 5 above the glyphs' bottom.
    std::vector<float> arrow_rows;
    const float field = wheel_y + 2 + 3;
    for (const auto &piece : {std::make_pair(206.0f, field + 15), std::make_pair(187.0f, field - 13)})
        for (int t = 0; t < 18; ++t)
            for (int s = 0; s < 14; ++s)
                if (inked(piece.first - 7 + float(s), piece.first - 9 + float(t))) {
                    arrow_rows.push_back(piece.second - 9 + float(t));
                    break;
                }
    ASSERT_FALSE(arrow_rows.empty());

    // The name's letters: proportional glyphs over the wheels' columns, above the wheels.
    int letters = 0;
    for (const glyph &g : drawn) {
        if (g.font != 'h' || g.x + 6 < wheel_x1 || g.x > wheel_x2 || g.y <= wheel_y) continue;
        ++letters;
        float s0, t0, w, h;
        font_glyph(g.font, g.c, &s0, &t0, &w, &h);
        for (int t = 0; t < int(h); ++t)
            for (int s = 0; s < int(w); ++s)
                if (inked(s0 + float(s), t0 + float(t))) {
                    for (float row : arrow_rows) EXPECT_NE(g.y + float(t), row) << char(g.c) << " at " << g.x;
                }
    }
    EXPECT_GE(letters, 6);
}

}  // namespace hullwright_window_pictures_test
