// The images the build renders, loaded and drawn the way the programs do. One
// test leaves a picture of every font and the widget pieces beside the build.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HL_BTN.H"
#include "HL_FONT_TABLE.H"
#include "draw_test.H"
#include "screen_shot.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_atlas_test {

using draw_test::DrawTest;

namespace {

void use_installation()
{
    const std::string app = std::string(KESTOVAR_INSTALL_DIR) + "/";
    C_to_C(app.c_str(), app_path);
    C_plus_C(app_path, "Resources:bitmaps:", bmp_path);
}

void load_fonts()
{
    int w, h;
    ASSERT_EQ(OGL_texbmp(LOAD_TEXTURE, TEX_INTERFACE_ATLAS, FILTER_GREY_ALPHA, "interface.png", &w, &h), 1);
    ASSERT_EQ(w, 512);
    OGL_interface_colors();
    wnd.tex_res = 4;
    for (int slot = TEX_FONT_NEAREST; slot <= TEX_FONT_LINEAR_LIT; ++slot) ren.vram[slot] = 0;
    OGL_load_panel_fonts();
    // Each atlas loads at its first bind, at the resolution of when it was asked for.
    wnd.tex_res = 1;
    for (int slot = TEX_FONT_NEAREST; slot <= TEX_FONT_LINEAR_LIT; ++slot) {
        ASSERT_TRUE(OGL_texture_deferred(slot)) << slot;
        ASSERT_EQ(ren.vram[slot], 0) << slot;
        OGL_bind(slot, 0);
    }
    OGL_bind(0, 0);
    wnd.tex_res = 4;
    for (int slot = TEX_FONT_NEAREST; slot <= TEX_FONT_LINEAR_LIT; ++slot) {
        ASSERT_FALSE(OGL_texture_deferred(slot)) << slot;
        ASSERT_EQ(ren.vram[slot], 512 * 512 * 4) << slot;
    }
}

// One piece of the interface texture drawn at its own size, lower left at (x, y).
void piece(float x, float y, float s, float t, float w, float h)
{
    const float k = 1.0f / 512.0f;
    OGL_2dquad(TEX_INTERFACE_ATLAS, 0, 1.0f, x, y, s * k, t * k, x, y + h, s * k, (t + h) * k, x + w, y + h, (s + w) * k, (t + h) * k,
               x + w, y, (s + w) * k, t * k, 1, BLEND_ON);
}

void centred_piece(float x, float y, float s, float t, float hw, float hh) { piece(x - hw, y - hh, s - hw, t - hh, 2 * hw, 2 * hh); }

}  // namespace

TEST_F(DrawTest, InterfaceImageCarriesThePaletteSwatchesAndTransparentSpace)
{
    NEED_GL();
    use_installation();
    load_fonts();
    // Values are drawn in amber, window titles in white.
    EXPECT_NEAR(col_rgb[46][0], 255 / 255.0f, 1e-6);
    EXPECT_NEAR(col_rgb[46][1], 212 / 255.0f, 1e-6);
    EXPECT_NEAR(col_rgb[42][2], 1.0f, 1e-6);
    EXPECT_NEAR(col_rgb[41][0], (col_rgb[37][0] + col_rgb[40][0]) / 2, 1e-6);
    // The space glyph at the block origin is clear; the W of font e is not.
    OGL_bind(TEX_INTERFACE_ATLAS, 0);
    std::vector<unsigned char> tex(512 * 512 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.data());
    auto alpha_sum = [&](int s0, int t0, int w, int h) {
        int sum = 0;
        for (int t = t0; t < t0 + h; t++)
            for (int s = s0; s < s0 + w; s++) sum += tex[(size_t(t) * 512 + s) * 4 + 3];
        return sum;
    };
    EXPECT_EQ(alpha_sum(0, 0, 4, 10), 0);
    EXPECT_GT(alpha_sum(77, 22, 9, 10), 255 * 8);
    EXPECT_GT(alpha_sum(381 + 11 * 6, 0, 6, 11), 255 * 5);  // A of the cell fonts
    EXPECT_EQ(ren.vram[TEX_INTERFACE_ATLAS], 512 * 512 * 4);
}

TEST_F(DrawTest, PictureOfEveryFontAndTheWidgetPieces)
{
    NEED_GL();
    use_installation();
    load_fonts();
    OGL_fillrect(36, 1, 0, 0, 1024, 768);
    const char *sample = "Wingsmith edits 2,417 airfoils: lift @ 12.5 deg, drag (Cd) = 0.0081; ok? [yes|no] #7 & 100%";
    float y = 745;
    for (int font = 'd'; font <= 'v'; font++) {
        if (font == 'f') continue;  // the two-byte font ships with the Korean texts
        char label[16] = "font  :";
        label[5] = char(font);
        OGL_string(45, 10, y, label, 9999, 'e');
        const char *text = sample;
        if (font == 'p' || font == 'q') text = "0123456789 .-_:";
        if (font == 's') text = "12:45-8C-72F";
        if (font == 't' || font == 'u') text = "0123456789.";
        OGL_string(font >= 'm' ? 46 : 40, 70, y, text, 9999, font);
        y -= font == 'v' ? 28 : 18;
    }
    OGL_string(45, 10, y, "numbers:", 9999, 'e');
    OGL_number(46, 80, y, 12.34f, 4, 2, 0, 'h');
    OGL_number(46, 150, y, -0.04f, 2, 1, 1, 'k');
    OGL_number(46, 210, y, 5, 3, 0, 0, 'm');
    OGL_number(46, 260, y, 123456, 4, 0, 0, 'v');
    // The point of the instrument fonts shows between digit cells that the glyphs fill.
    OGL_number(46, 80, y - 30, 12.34f, 4, 2, 0, 'm');
    OGL_number(46, 150, y - 30, 12.34f, 4, 2, 0, 'p');
    OGL_number(46, 200, y - 30, 12.34f, 4, 2, 0, 't');
    OGL_number(46, 260, y - 30, 123456, 4, 0, 0, 'k');
    OGL_number(46, 300, y - 30, 123456, 4, 0, 0, 'm');
    OGL_string(48, 360, y, "wrapped text breaks at the ends of words when the next one will not fit", 200, 'i');
    // Names with accented letters, in the plain and the bold face.
    const char *names = "S\xC3\xA3o Jo\xC3\xA3o, Bel\xC3\xA9m, \xC3\x81guas, \xC5\x81\xC3\xB3" "d\xC5\xBA, Z\xC3\xBCrich, "
                        "\xC3\x85lesund, Reykjav\xC3\xAD" "k, Bra\xC8\x99ov, \xC4\x8C" "esk\xC3\xA9";
    OGL_string(40, 360, y - 40, names, 9999, 'e');
    OGL_string(40, 360, y - 52, names, 9999, 'i');

    // Widget pieces: bars, buttons, fields, tabs, window and panel tiles, small parts.
    piece(10, 240, 1, 487, 100, 26);
    piece(115, 240, 102, 487, 100, 26);
    piece(220, 240, 304, 486, 52, 26);
    piece(277, 240, 304, 459, 52, 26);
    piece(334, 240, 262, 133, 51, 26);
    piece(390, 240, 357, 487, 68, 26);
    piece(463, 240, 204, 486, 98, 26);
    piece(566, 240, 204, 459, 98, 26);
    piece(669, 245, 112, 161, 28, 16);
    piece(702, 245, 83, 161, 28, 16);
    piece(735, 241, 240, 242, 65, 24);
    piece(805, 245, 289, 219, 16, 16);
    piece(826, 235, 102, 248, 20, 40);
    for (int k = 0; k < 5; k++) piece(10 + 104.0f * k, 120, 1 + 101.0f * k, 358, 100, 100);
    piece(530, 150, 1, 289, 68, 68);
    piece(605, 170, 70, 315, 42, 42);
    float x = 670;
    struct part {
        float s, t, hw, hh;
    };
    for (part p : {part{129, 187, 9, 9}, part{129, 206, 9, 9}, part{148, 187, 9, 9}, part{148, 206, 9, 9},
                   part{92, 132, 9, 9}, part{92, 151, 9, 9}, part{90, 187, 7, 9}, part{90, 206, 7, 9},
                   part{109, 187, 4.5f, 4.5f}, part{109, 206, 4.5f, 4.5f}, part{167, 187, 4.5f, 4.5f},
                   part{92, 277, 10, 10}, part{92, 252, 10, 10}, part{92, 227, 10, 10}, part{221, 146, 13, 13}}) {
        centred_piece(x + p.hw, 190, p.s, p.t, p.hw, p.hh);
        x += 2 * p.hw + 6;
    }
    centred_piece(700, 140, 206, 189, 28, 28);
    centred_piece(760, 140, 225, 115, 15, 9);
    centred_piece(795, 140, 256, 115, 15, 9);
    piece(820, 130, 262, 267, 20, 22);
    for (int k = 0; k < 9; k++) centred_piece(860 + 16.0f * k, 140, 40 + 14.0f * k, 63, 6, 6);
    // The stock instrument fonts as they sit in their atlas.
    const float k = 1.0f / 512.0f;
    OGL_2dquad(TEX_FONT_NEAREST, 0, 1, 10, 10, 0, 0, 10, 100, 0, 90 * k, 512, 100, 1, 90 * k, 512, 10, 1, 0, 1, BLEND_ON);
    OGL_2dquad(TEX_FONT_NEAREST, 0, 1, 520, 10, 0, 130 * k, 520, 100, 0, 220 * k, 1014, 100, 494 * k, 220 * k, 1014, 10, 494 * k,
               130 * k, 1, BLEND_ON);

    const std::vector<unsigned char> shot = draw_test::shoot("drawing_preview.png");
    // The instrument fonts drew in the values colour.
    bool amber = false;
    for (size_t i = 0; i < shot.size(); i += 3)
        if (shot[i] > 240 && shot[i + 1] > 190 && shot[i + 1] < 230 && shot[i + 2] < 140) amber = true;
    EXPECT_TRUE(amber);
}

// Where a glyph's ink lands on the screen when OGL_char puts its cell at (x, y); only the ink
// of the screen rows from `lo` up to `hi` when they are given.
struct ink_box {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

ink_box ink_of(const std::vector<unsigned char> &tex, int font, int ch, float x, float y, float lo = -1e9f,
               float hi = 1e9f)
{
    float s0, t0, w, h;
    font_glyph(font, ch, &s0, &t0, &w, &h);
    ink_box b;
    for (int t = int(t0); t < int(t0 + h); ++t) {
        const float row = y + float(t) - t0;
        if (row < lo || row >= hi) continue;
        for (int s = int(std::floor(s0)); s < int(std::ceil(s0 + w)); ++s)
            if (tex[(size_t(t) * 512 + size_t(s)) * 4 + 3] > 127) {
                b.left = std::min(b.left, x + float(s) - s0);
                b.right = std::max(b.right, x + float(s + 1) - s0);
                b.bottom = std::min(b.bottom, row);
                b.top = std::max(b.top, row + 1.0f);
            }
    }
    return b;
}

// Draws the number in the font and checks its point: it has ink of its own (not the zero's
// cell), on the digits' baseline and in the gap between the digits at `before` and `after`
// (indices of the cells drawn, the point at `at`).
void expect_point_between(int font, float value, int digits, int decimals, size_t cells_drawn, size_t at,
                          size_t before, size_t after)
{
    struct cell {
        float x, y;
        int ch;
    };
    SCOPED_TRACE(std::string(1, char(font)));
    OGL_strtex(font, 0);
    std::vector<unsigned char> tex(512 * 512 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.data());
    std::vector<cell> cells;
    char_test_hook = [&](float x, float y, int ch, int) { cells.push_back({x, y, ch}); };
    OGL_number(46, 100, 200, value, digits, decimals, 0, font);
    char_test_hook = nullptr;
    ASSERT_EQ(cells.size(), cells_drawn);
    ASSERT_EQ(cells[at].ch, '.');
    float s0, t0, w, h, zs, zt;
    font_glyph(font, '.', &s0, &t0, &w, &h);
    font_glyph(font, '0', &zs, &zt, &w, &h);
    EXPECT_FALSE(s0 == zs && t0 == zt) << "the point borrows the zero's cell";
    const ink_box left = ink_of(tex, font, cells[before].ch, cells[before].x, cells[before].y);
    const ink_box right = ink_of(tex, font, cells[after].ch, cells[after].x, cells[after].y);
    const ink_box point = ink_of(tex, font, '.', cells[at].x, cells[at].y);
    ASSERT_LT(point.left, point.right) << "the point cell has no ink";
    EXPECT_EQ(point.bottom, std::min(left.bottom, right.bottom));
    EXPECT_LE(left.right, point.left);
    EXPECT_LE(point.right, right.left);
}

// 12.34 in every cell font that has a point and in the entry fields' proportional font 'h':
// the point's ink sits on the digits' baseline and in the gap between the 2 and the
// 3, so the number reads neither 1234 nor 12,34.
TEST_F(DrawTest, NumbersShowTheirPointOnTheBaselineBetweenTheDigits)
{
    NEED_GL();
    use_installation();
    load_fonts();
    for (int font : {'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v'})
        expect_point_between(font, 12.34f, 4, 2, 5, 1, 2, 3);
}

// Every digit before a point and every one after it, in every font numbers are drawn in: in
// the rows the point takes it stands a clear column after the digit before it (the read-outs'
// and the bold entry fields' "1.5" had the point against the 1's foot) and lies on no ink of the
// digit after it. The plain proportional fonts of a 6-unit pitch leave no column between digits:
// their point keeps off both digits' ink. The bold ones of that pitch ('i', 'j', the replay
// clock's) ink their digits' whole width: their point takes room of its own.
TEST_F(DrawTest, APointStandsClearAfterEveryDigit)
{
    NEED_GL();
    use_installation();
    load_fonts();
    struct cell {
        float x, y;
        int ch;
    };
    std::vector<cell> cells;
    const struct {
        int font;
        bool clear;  // a clear column after the digit before, else only off its ink
    } fonts[] = {{'h', true}, {'i', true}, {'j', true}, {'k', true}, {'l', true},  {'m', true},
                 {'n', true}, {'o', true}, {'p', true}, {'q', true}, {'r', true},  {'s', true},
                 {'t', true}, {'u', true}, {'v', true}, {'d', false}, {'e', false}, {'g', false}};
    for (const auto &row : fonts) {
        const int font = row.font;
        const bool clear = row.clear;
        SCOPED_TRACE(std::string(1, char(font)));
        OGL_strtex(font, 0);
        std::vector<unsigned char> tex(512 * 512 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.data());
        for (int before = 0; before <= 9; ++before)
            for (int after = 0; after <= 9; ++after) {
                cells.clear();
                char_test_hook = [&](float x, float y, int ch, int) { cells.push_back({x, y, ch}); };
                OGL_number(46, 100, 200, float(before) + float(after) / 10.0f, 2, 1, 0, font);
                char_test_hook = nullptr;
                ASSERT_EQ(cells.size(), 3u);
                ASSERT_EQ(cells[0].ch, '.');
                ASSERT_EQ(cells[1].ch, '0' + before);
                ASSERT_EQ(cells[2].ch, '0' + after);
                const ink_box point = ink_of(tex, font, '.', cells[0].x, cells[0].y);
                ASSERT_LT(point.left, point.right);
                const ink_box left = ink_of(tex, font, cells[1].ch, cells[1].x, cells[1].y, point.bottom, point.top);
                const ink_box right = ink_of(tex, font, cells[2].ch, cells[2].x, cells[2].y, point.bottom, point.top);
                if (clear) EXPECT_LT(left.right, point.left) << before << "." << after;
                else EXPECT_LE(left.right, point.left) << before << "." << after;
                EXPECT_LE(point.right, right.left) << before << "." << after;
            }
    }
}

// The panel's fonts give the point a cell of its own: in "1479.7" its ink lies wholly between
// the 9's cell and the 7's, which stand half a cell further apart than two digits do, so the
// reading never runs together as 14797.
TEST_F(DrawTest, APanelFontsPointHasACellOfItsOwn)
{
    NEED_GL();
    use_installation();
    load_fonts();
    struct cell {
        float x, y;
        int ch;
    };
    for (int font : {'m', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v'}) {
        SCOPED_TRACE(std::string(1, char(font)));
        const font_table::font_spec *f = font_table::find_font(font);
        ASSERT_NE(f, nullptr);
        OGL_strtex(font, 0);
        std::vector<unsigned char> tex(512 * 512 * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.data());
        std::vector<cell> cells;
        char_test_hook = [&](float x, float y, int ch, int) { cells.push_back({x, y, ch}); };
        OGL_number(46, 100, 200, 1479.7f, 5, 1, 0, font);
        char_test_hook = nullptr;
        ASSERT_EQ(cells.size(), 6u);
        // Drawn 1, 4, 7, the point, 9, 7.
        ASSERT_EQ(cells[3].ch, '.');
        const cell &nine = cells[4], &seven = cells[5];
        ASSERT_EQ(nine.ch, '9');
        ASSERT_EQ(seven.ch, '7');
        const float pitch = f->pitch;
        EXPECT_FLOAT_EQ(nine.x - cells[2].x, pitch);
        EXPECT_FLOAT_EQ(seven.x - nine.x, pitch + std::floor(pitch / 2));
        const ink_box point = ink_of(tex, font, '.', cells[3].x, cells[3].y);
        ASSERT_LT(point.left, point.right) << "the point cell has no ink";
        EXPECT_GE(point.left, nine.x + pitch) << "the point lies in the 9's cell";
        EXPECT_LE(point.right, seven.x) << "the point lies in the 7's cell";
        // Not against either digit's ink: a clear column on both sides.
        const ink_box left = ink_of(tex, font, '9', nine.x, nine.y, point.bottom, point.top);
        const ink_box right = ink_of(tex, font, '7', seven.x, seven.y, point.bottom, point.top);
        EXPECT_LT(left.right, point.left);
        EXPECT_LT(point.right, std::min(right.left, seven.x + pitch));
    }
}

// A number too wide for its field shows as 1.23x5: in every font the point's ink lies in the
// gap between the 1 and the 2 and on their baseline, as it does in the plain form.
TEST_F(DrawTest, OverflowNumbersPutTheirPointBetweenTheFirstTwoDigits)
{
    NEED_GL();
    use_installation();
    load_fonts();
    for (int font : {'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'r', 'v'})
        expect_point_between(font, 123456, 4, 0, 6, 0, 1, 2);
}

// The letters UTF-8 names bring are drawn in the shipped interface image: each one's cell, in
// the plain and the bold face, holds ink of its own, unlike the cell of its plain letter.
TEST_F(DrawTest, InterfaceImageCarriesTheExtraLetters)
{
    NEED_GL();
    use_installation();
    load_fonts();
    OGL_bind(TEX_INTERFACE_ATLAS, 0);
    std::vector<unsigned char> tex(512 * 512 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.data());
    // The cell's ink as a pattern of texels, from its lower left: solid, faint (a thin accent
    // at this size) or none.
    const auto pattern = [&](int font, int code) {
        float s0, t0, w, h;
        font_glyph(font, code, &s0, &t0, &w, &h);
        std::string p;
        for (int t = 0; t < int(h); ++t)
            for (int s = 0; s < int(w); ++s) {
                const int a = tex[(size_t(t0 + t) * 512 + size_t(s0 + s)) * 4 + 3];
                p += a > 127 ? '#' : a > 40 ? '+' : '.';
            }
        return p;
    };
    for (int font : {'e', 'h'})
        for (int i = 0; i < font_table::EXTRA_COUNT; ++i) {
            const font_table::extra_entry &e = font_table::extra_entries[i];
            const std::string p = pattern(font, font_table::EXTRA_FIRST_CODE + i);
            EXPECT_NE(p.find('#'), std::string::npos) << char(font) << " U+" << std::hex << e.cp << " has no ink";
            if (e.base >= 'A') {
                EXPECT_NE(p, pattern(font, e.base)) << char(font) << " U+" << std::hex << e.cp;
            }
        }
}

// A text list's labels stand clear of its box as the artwork draws it: the left label (two
// lines here) ends and the right one begins at least a unit away from the box's first and last
// drawn columns, for a narrow and a wide list.
TEST_F(DrawTest, TextListLabelsStandClearOfTheirBox)
{
    NEED_GL();
    use_installation();
    load_fonts();
    struct glyph {
        float x, w;
    };
    for (const char *items : {"Off-On", "mean time between failures-when I press the fail key"}) {
        SCOPED_TRACE(items);
        int v = 0;
        glClear(GL_COLOR_BUFFER_BIT);
        BTN_textlist(400, 300, &v, items, "");
        std::vector<unsigned char> row(1024 * 3);
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 305, 1024, 1, GL_RGB, GL_UNSIGNED_BYTE, row.data());
        int first = -1, last = -1;
        for (int x = 0; x < 1024; ++x)
            if (row[size_t(x) * 3] + row[size_t(x) * 3 + 1] + row[size_t(x) * 3 + 2] > 0) {
                if (first < 0) first = x;
                last = x;
            }
        ASSERT_GE(first, 0) << "no box drawn";

        std::vector<glyph> g;
        char_test_hook = [&](float x, float, int ch, int font) {
            float s0, t0, w, h;
            font_glyph(font, ch, &s0, &t0, &w, &h);
            g.push_back({x, w});
        };
        BTN_textlist(400, 300, &v, items, "engine failure|min");
        char_test_hook = nullptr;
        ASSERT_GE(g.size(), 16u);
        float left_end = -1e9f, right_start = 1e9f;
        for (size_t i = 0; i < 13; ++i) left_end = std::max(left_end, g[i].x + g[i].w);  // "engine" "failure"
        for (size_t i = 13; i < 16; ++i) right_start = std::min(right_start, g[i].x);   // "min"
        EXPECT_LE(left_end, float(first) - 1.0f);
        EXPECT_GE(right_start, float(last) + 2.0f);
    }
}

}  // namespace rurirez_atlas_test
