#include <cmath>
#include <string>
#include <vector>

#include "HL_FONT_TABLE.H"
#include "draw_test.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_font_test {

using draw_test::DrawTest;
using draw_test::last_alert;

namespace {

struct glyph {
    float x, y;
    int c;
};

// Every glyph the call emits, in order.
template <class F> std::vector<glyph> glyphs_of(F draw)
{
    std::vector<glyph> out;
    char_test_hook = [&](float x, float y, int c, int) { out.push_back({x, y, c}); };
    draw();
    char_test_hook = nullptr;
    return out;
}

std::string chars(const std::vector<glyph> &g)
{
    std::string s;
    for (const glyph &e : g) s += char(e.c);
    return s;
}

}  // namespace

TEST_F(DrawTest, StringWidthsCountTheProportionalGlyphs)
{
    EXPECT_FLOAT_EQ(str_dx("Wing"), 24);
    EXPECT_FLOAT_EQ(str_dx(""), 0);
    EXPECT_FLOAT_EQ(str_dx("a\"b"), 12);
    EXPECT_FLOAT_EQ(str_dx("\xA1"), 4);  // the degree sign
    EXPECT_FLOAT_EQ(str_dx("~{}"), 0);
}

TEST_F(DrawTest, GlyphTablePlacesEveryFont)
{
    struct row {
        int font, ch;
        float s0, t0, w, h;
    };
    for (row r : {row{'e', 'W', 77, 22, 9, 10}, row{'i', 'W', 214, 22, 9, 10}, row{'d', '~', 0, 0, 4, 10},
                  row{'k', 'A', 381 + 11 * 6, 0, 6, 11}, row{'k', 'b', 381 + 14 * 6, 0, 6, 11},
                  row{'k', '`', 381 + (90 % 21) * 6, 44, 6, 11}, row{'m', '0', 1 + 6, 450, 6, 11},
                  row{'p', ':', 1 + 14 * 6, 178, 6, 11}, row{'s', 'F', 1 + 12 * 6, 138, 6, 11},
                  row{'t', '.', 25.5f + 60, 148, 6, 11}, row{'v', 'z', 256 + (62 % 21) * 12, 380 + 2 * 22, 12, 22},
                  row{'f', 129, 117, 39, 13, 13}}) {
        float s0, t0, w, h;
        ASSERT_TRUE(font_glyph(r.font, r.ch, &s0, &t0, &w, &h));
        EXPECT_FLOAT_EQ(s0, r.s0) << char(r.font) << " " << r.ch;
        EXPECT_FLOAT_EQ(t0, r.t0) << char(r.font) << " " << r.ch;
        EXPECT_FLOAT_EQ(w, r.w);
        EXPECT_FLOAT_EQ(h, r.h);
    }
    float s0, t0, w, h;
    EXPECT_FALSE(font_glyph('c', 'A', &s0, &t0, &w, &h));
}

TEST_F(DrawTest, CharAdvancesAndBadFontIsFatal)
{
    NEED_GL();
    glBegin(GL_QUADS);
    EXPECT_EQ(OGL_char(0, 0, 'm', 'e'), 9);
    EXPECT_EQ(OGL_char(0, 0, 'm', 'k'), 6);
    EXPECT_EQ(OGL_char(0, 0, 'm', 'l'), 10);
    EXPECT_EQ(OGL_char(0, 0, '1', 'v'), 12);
    EXPECT_EQ(OGL_char(0, 0, 1, 'f'), 13);
    glEnd();
    EXPECT_THROW(OGL_char(0, 0, 'A', 'w'), fatal_alert);
    EXPECT_EQ(last_alert(), "Asked for a font that does not set it's specs!");
    EXPECT_FLOAT_EQ(OGL_strtex('w', 0), 0);
    EXPECT_FLOAT_EQ(OGL_strtex('h', 0), 10);
    EXPECT_FLOAT_EQ(OGL_strtex('f', 0), 14);
}

TEST_F(DrawTest, NumbersAreZeroPaddedWithThePointOverlaid)
{
    NEED_GL();
    struct row {
        float value;
        int digits, decimals, sign, font;
        const char *cells;
    };
    for (row r : {row{12.34f, 4, 2, 0, 'm', "1.234"}, row{-0.04f, 2, 1, 1, 'k', "-.00"}, row{5, 3, 0, 0, 'k', "005"},
                  row{5, 3, 0, 1, 'k', " 005"}, row{123456, 4, 0, 0, 'k', ".123x5"}, row{-7.5f, 2, 0, 1, 'h', "-08"},
                  row{1.5e12f, 4, 0, 0, 'k', ".150x0"}, row{INFINITY, 3, 0, 1, 'k', " 000"}}) {
        auto g = glyphs_of([&] { OGL_number(46, 100, 200, r.value, r.digits, r.decimals, r.sign, r.font); });
        EXPECT_EQ(chars(g), r.cells) << r.value;
    }
    // 12.34 in 4 digits in a panel font: cells one pitch apart from x, the point's cell of half a
    // pitch after the 2 (its ink at its atlas cell's middle column) and the decimals after it.
    auto g = glyphs_of([] { OGL_number(46, 100, 200, 12.34f, 4, 2, 0, 'm'); });
    ASSERT_EQ(g.size(), 5u);
    EXPECT_FLOAT_EQ(g[0].x, 100);
    EXPECT_FLOAT_EQ(g[0].y, 198);
    EXPECT_FLOAT_EQ(g[1].x, 110);  // the point, drawn before the 2: ink at 113, in 112..115
    EXPECT_FLOAT_EQ(g[1].y, 197);
    EXPECT_FLOAT_EQ(g[2].x, 106);
    EXPECT_FLOAT_EQ(g[3].x, 115);
    EXPECT_FLOAT_EQ(g[4].x, 121);
    // The overflow form: the point after the first of three digits.
    g = glyphs_of([] { OGL_number(46, 100, 200, 123456, 4, 0, 0, 'k'); });
    EXPECT_FLOAT_EQ(g[0].x, 100 - 6 + 9);
    EXPECT_FLOAT_EQ(g[1].x, 100);
    EXPECT_FLOAT_EQ(g[5].x, 124);
    // The bold 6-unit fonts: the digits before the point keep their pitch from x; the point takes
    // its glyph's 3 units after the 2, and the decimals follow it, in both forms.
    const struct {
        float value;
        int decimals;
        const char *cells;
        float x[6];
    } bold[] = {{12.34f, 2, "1.234", {100, 112, 106, 115, 121}}, {123456, 0, ".123x5", {106, 100, 109, 115, 121, 127}}};
    for (int font : {'i', 'j'})
        for (const auto &b : bold) {
            g = glyphs_of([&] { OGL_number(46, 100, 200, b.value, 4, b.decimals, 0, font); });
            ASSERT_EQ(chars(g), b.cells) << char(font);
            for (size_t k = 0; k < g.size(); ++k) EXPECT_FLOAT_EQ(g[k].x, b.x[k]) << char(font) << " cell " << k;
        }
}

TEST_F(DrawTest, StringsWrapAtWordEndsAndNewlines)
{
    NEED_GL();
    auto g = glyphs_of([] { OGL_string(40, 10, 100, "A\nB", 9999, 'e'); });
    ASSERT_EQ(chars(g), "AB");
    EXPECT_FLOAT_EQ(g[1].y, g[0].y);
    EXPECT_FLOAT_EQ(g[1].x, 10 + 7);

    g = glyphs_of([] { OGL_string(40, 10, 100, "A\nB", 200, 'e'); });
    EXPECT_FLOAT_EQ(g[1].x, 10);
    EXPECT_FLOAT_EQ(g[1].y, g[0].y - 10);

    // Each next word is estimated at 10 units a byte: beta still fits at 90, gamma does not.
    g = glyphs_of([] { OGL_string(40, 10, 100, "alpha beta gamma", 90, 'e'); });
    ASSERT_EQ(g.size(), 16u);
    EXPECT_FLOAT_EQ(g[0].y, 98);
    EXPECT_FLOAT_EQ(g[10].y, 98);  // the blank after beta still on the first line
    EXPECT_EQ(char(g[11].c), 'g');
    EXPECT_FLOAT_EQ(g[11].x, 10);
    EXPECT_FLOAT_EQ(g[11].y, 88);
}

TEST_F(DrawTest, TwoByteTextNeverReadsPastItsEnd)
{
    NEED_GL();
    // Three bytes: one full pair, then a lone byte that must not be read as a pair.
    std::vector<char> text = {2, 3, 4, 0, 'Z', 'Z'};
    auto g = glyphs_of([&] { OGL_string(40, 0, 0, text.data(), 9999, 'f'); });
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].c, 129);
}

TEST_F(DrawTest, LettersBeyondAsciiDrawOneGlyphEach)
{
    NEED_GL();
    struct row {
        const char *text;
        std::vector<int> codes;
    };
    // UTF-8 letters the font has draw as themselves, others as one '?', and the language
    // files' own single-byte codes keep their meaning.
    const auto extra = [](unsigned cp) { return font_table::unicode_font_code(cp); };
    for (const row &r : {row{"Fl\xC3\xBCgel \xC3\xA0", {'F', 'l', 159, 'g', 'e', 'l', ' ', 136}},
                         row{"\xE6\x97\xA5 \xC3\x9C", {'?', ' ', extra(0xDC)}},
                         row{"S\xC3\xA3o Jo\xC3\xA3o", {'S', 139, 'o', ' ', 'J', 'o', 139, 'o'}},
                         row{"Bel\xC3\xA9m \xC3\x81gua \xC3\xB5", {'B', 'e', 'l', 142, 'm', ' ', extra(0xC1), 'g', 'u', 'a', ' ', extra(0xF5)}},
                         row{"\xC5\x81\xC3\xB3" "d\xC5\xBA \xC8\x98", {extra(0x141), extra(0xF3), 'd', extra(0x17A), ' ', extra(0x218)}},
                         row{"\xCE\xA9", {'?'}},
                         row{"\xF0\x9F\x9B\xA9!", {'?', '!'}},
                         row{"\x8E" "t\xA1", {142, 't', 161}},
                         row{"\xC3" "A", {0xC3, 'A'}},           // a lead byte without its follower
                         row{"\xE2\x82", {0xE2, 0x82}},          // a sequence cut by the text's end
                         row{"\xC0\xAF\xED\xA0\x80", {0xC0, 0xAF, 0xED, 0xA0, 0x80}}}) {  // overlong, surrogate
        auto g = glyphs_of([&] { OGL_string(40, 0, 0, r.text, 9999, 'e'); });
        std::vector<int> got;
        float width = 0;
        for (const glyph &e : g) {
            got.push_back(e.c);
            width += float(font_table::prop_width(e.c));
        }
        EXPECT_EQ(got, r.codes) << r.text;
        EXPECT_FLOAT_EQ(str_dx(r.text), width) << r.text;
    }
}

// Every letter UTF-8 text may bring has a cell in both faces of the proportional font, its
// own width wide; the cell fonts show its plain letter.
TEST_F(DrawTest, ExtraLettersHaveCellsInBothFacesAndPlainLettersInCells)
{
    using namespace font_table;
    for (int font : {'e', 'h'})
        for (int i = 0; i < EXTRA_COUNT; ++i) {
            const int code = unicode_font_code(extra_entries[i].cp);
            ASSERT_EQ(code, EXTRA_FIRST_CODE + i) << std::hex << extra_entries[i].cp;
            float s0, t0, w, h;
            ASSERT_TRUE(font_glyph(font, code, &s0, &t0, &w, &h));
            EXPECT_EQ(w, extra_entries[i].width);
            EXPECT_LE(s0 + w, 512.0f);
            EXPECT_LE(t0 + h, 512.0f);
        }
    float s0, t0, w, h, bs, bt;
    font_glyph('m', unicode_font_code(0xF5), &s0, &t0, &w, &h);  // o tilde
    font_glyph('m', 'o', &bs, &bt, &w, &h);
    EXPECT_FLOAT_EQ(s0, bs);
    EXPECT_FLOAT_EQ(t0, bt);
    EXPECT_FLOAT_EQ(str_dx("S\xC3\xA3o Lu\xC3\xADs"), str_dx("Sao Luis"));

    // The cell fonts show the proportional font's own accented letters as their plain letters
    // too (a GPS drew "Zurich" with a blank for the u-umlaut), and a character they have no cell
    // for as a '?', never as a blank.
    const struct {
        unsigned cp;
        int shown;
    } cells[] = {{0xFC, 'u'}, {0xE9, 'e'}, {0xE0, 'a'}, {0xE7, 'c'}, {0xF1, 'n'}, {0xDF, 's'},
                 {0xDC, 'U'}, {0xF5, 'o'}, {'~', '?'}, {'"', '?'}, {0x3A9, '?'}, {' ', ' '}};
    for (int font : {'m', 'v'})
        for (const auto &c : cells) {
            font_glyph(font, unicode_font_code(c.cp), &s0, &t0, &w, &h);
            font_glyph(font, c.shown, &bs, &bt, &w, &h);
            EXPECT_FLOAT_EQ(s0, bs) << char(font) << " " << std::hex << c.cp;
            EXPECT_FLOAT_EQ(t0, bt) << char(font) << " " << std::hex << c.cp;
        }
}

}  // namespace rurirez_font_test
