// The text of the flight-management head, of the glass display's number boxes and of the synthetic
// vision's bottom row at the sizes aircraft put them: no glyph runs into another, and none runs
// past its display, however small the slot (the glyphs keep their size when the slot shrinks).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "HL_FONT_TABLE.H"
#include "HL_MATH_FUN.H"
#include "face_bitmap.H"
#include "panel_fixture.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_display_text_test {

namespace {

const float X0 = 500, Y0 = 400;  // the slot origin
const float CELL_W = 6, CELL_H = 9;  // a cell-font glyph's advance and the height its ink takes

// The panel's cell fonts as the build draws them into the atlas.
face_bitmap::picture panel_atlas()
{
    return face_bitmap::read_bmp(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/panel_test_nearest.bmp");
}

// A texel of the atlas carries ink: bright, and not the see-through key colour.
bool atlas_ink(const face_bitmap::picture &atlas, int x, int y)
{
    const std::uint8_t *c = atlas.at(x, y);
    const bool key = c[0] == 255 && c[1] == 0 && c[2] == 255;
    return !key && face_bitmap::brightness(c) > 100;
}

// The lower left texel of cell `n` of a cell font in the atlas.
struct atlas_cell {
    int x0, y0;
};
atlas_cell cell_at(const font_table::font_spec &f, int n)
{
    return {static_cast<int>(f.s0) + (n % f.per_row) * f.w, static_cast<int>(f.t0) + (n / f.per_row) * f.h};
}

// One glyph's cell as drawn, about the slot origin, with what drew it.
struct cell {
    float x, y;
    std::string what;
};

// The cells of every character but blanks of the recorded strings and numbers; the cursor "_"
// underlines a character by design and is left out. A number's decimal point takes half a cell
// of its own: the digits after it stand that much further on.
std::vector<cell> drawn_cells()
{
    std::vector<cell> out;
    for (const auto &c : panel_recorder::calls) {
        const float x = c.v[0], y = c.v[1];
        if (c.what == panel_recorder::STRING && c.text != "_") {
            for (size_t i = 0; i < c.text.size(); ++i)
                if (c.text[i] != ' ') out.push_back({x + CELL_W * float(i), y, "'" + c.text + "'"});
        } else if (c.what == panel_recorder::NUMBER) {
            for (int i = 0; i < c.digits; ++i) {
                const float point = c.decimals > 0 && i >= c.digits - c.decimals ? CELL_W / 2 : 0.0f;
                out.push_back({x + CELL_W * float(i) + point, y, "number " + std::to_string(c.value)});
            }
        }
    }
    return out;
}

// No two glyphs' cells overlap.
void expect_apart(const std::vector<cell> &cells)
{
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j) {
            const cell &a = cells[i], &b = cells[j];
            const bool overlap = std::fabs(a.x - b.x) < CELL_W - 0.01f && std::fabs(a.y - b.y) < CELL_H - 0.01f;
            EXPECT_FALSE(overlap) << a.what << " at " << a.x << ", " << a.y << " and " << b.what << " at " << b.x
                                  << ", " << b.y;
        }
}

class DisplayText : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        power(true);
        con.msctokts = 1.9438f, con.nmtomtrs = 1852.0f;
        flt[0].V_msc = 125.0f, flt[0].AV_msc = 131.0f, flt[0].psi = 40.0f;
        atm.wind_spd_msc = 9.0f, atm.wind_dir_true = 264.0f;
        clk.puff1 = 0;
        std::memcpy(nav.nav_id[0], "ISBD", 4);
        std::memcpy(nav.nav_id[4], "WS43", 4);
        nav.has_dme[0] = 1, nav.dmedist[0] = 16.7f, nav.dmedist[4] = 1479.7f;
        nav.EFIS_1_sel = 2;
        msc.zulu_time = 45000.0f;
        // A plan entry at a latitude and longitude, to fly at 8000 ft, 588 nm away.
        nav.fms_type[0] = 13;
        C_to_C("+33.94 -118.40", nav.fms_idstr[0]);
        C_to_C("8000", nav.fms_altstr[0]);
        nav.fms_lat[0] = 33.94f, nav.fms_lon[0] = -118.40f;
        fms_last_next = 0;
        fms_dist_total = 588.3f, fms_ete_hours = 2, fms_ete_minutes = 41;
    }
};

TEST_F(DisplayText, GlyphsNeitherCrowdNorRunPastTheirDisplay)
{
    const struct {
        int type;
        float half_w, size;
    } rows[] = {
        // The head, on the airliner at 0.78, at its full size and larger; the small head.
        {374, 112, 0.78f}, {374, 112, 1.0f}, {374, 112, 1.5f}, {390, 112, 0.78f},
        // The wind, DME and waypoint boxes, on the airliner at half size, and at full size.
        {175, 64, 0.5f}, {175, 64, 1.0f}, {176, 64, 0.5f}, {176, 64, 1.0f}, {178, 64, 0.5f}, {178, 64, 1.0f},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE("type " + std::to_string(r.type) + " at size " + std::to_string(r.size));
        slot(0, r.type, X0, Y0, r.size, 128, 128);
        frame();
        const std::vector<cell> cells = drawn_cells();
        ASSERT_GE(cells.size(), 8u) << "the display's text is drawn";
        for (size_t i = 0; i < cells.size(); ++i) {
            const cell &a = cells[i];
            EXPECT_GE(a.x, -r.half_w * r.size - 0.01f) << a.what << " runs past the display's left";
            EXPECT_LE(a.x + CELL_W, r.half_w * r.size + 0.01f) << a.what << " runs past the display's right";
        }
        expect_apart(cells);
    }
}

// The synthetic vision's bottom row, "M=" with the Mach number and the altimeter setting, at
// the four-seat aircraft's 0.55 and larger: its glyphs apart and inside the glass its picture
// and head-up symbols take (scaled with the slot, "M=" lay under the Mach's first digit and the
// setting's last digit ran past the glass).
TEST_F(DisplayText, TheSyntheticVisionsBottomRowStaysApartOnItsGlass)
{
    view3d_reset();
    nav.alt_setting_HG = 29.92f;
    flt[0].machno = 0.19f;
    for (float size : {0.55f, 0.78f, 1.0f, 1.5f}) {
        SCOPED_TRACE("size " + std::to_string(size));
        slot(0, 191, X0, Y0, size, 256, 320);
        frame();
        std::vector<cell> row;
        for (const cell &c : drawn_cells())
            if (std::fabs(c.y + 22.0f * size) < 0.01f) row.push_back(c);
        ASSERT_EQ(row.size(), 2u + 5u + 4u) << "M=, the Mach number and the setting";
        for (const cell &c : row) {
            EXPECT_GE(c.x, -114.0f * size - 0.01f) << c.what << " runs past the glass's left";
            EXPECT_LE(c.x + CELL_W, 114.0f * size + 0.01f) << c.what << " runs past the glass's right";
        }
        expect_apart(row);
    }
}

// The GPS units' read-outs at the size the airliner puts them and smaller: no glyph on another,
// and at full size every glyph on the dark glass its face has under the read-outs (the faces
// were once two generic windows the name line and the columns ran across).
TEST_F(DisplayText, TheGpsReadoutsSitOnTheirGlassApart)
{
    nav.gps_type = 13;      // a user fix: the name line is full
    nav.hdefdot[4] = 2.5f;  // the needle's mark between the course bars
    const struct {
        int type;
        const char *face;
    } units[] = {{232, "rad_GPS_GA.bmp"}, {233, "rad_GPS_BC.bmp"}, {234, "rad_GPS_HM.bmp"}};
    for (const auto &u : units) {
        const face_bitmap::picture face =
            face_bitmap::read_bmp(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/cockpit/radios/" + u.face);
        ASSERT_EQ(face.w, 256) << u.face;
        ASSERT_EQ(face.h, 64) << u.face;
        for (float size : {1.0f, 0.6f}) {
            SCOPED_TRACE(std::string(u.face) + " at size " + std::to_string(size));
            slot(0, u.type, X0, Y0, size, 256, 64);
            frame();
            const std::vector<cell> cells = drawn_cells();
            ASSERT_GE(cells.size(), 30u) << "the unit's read-outs are drawn";
            expect_apart(cells);
            if (size != 1.0f) continue;
            for (const cell &c : cells) {
                const int px = 128 + static_cast<int>(c.x) + 3, py = 32 + static_cast<int>(c.y) + 5;
                ASSERT_TRUE(px >= 0 && px < 256 && py >= 0 && py < 64) << c.what << " at " << c.x << ", " << c.y;
                EXPECT_LT(face_bitmap::brightness(face.at(px, py)), 16) << c.what << " at " << c.x << ", " << c.y;
            }
        }
    }
}

// The DME heads in each mode and the keypad transponders: every glyph on the dark window their
// face has under it (they were generic faces whose windows lay elsewhere), and on the keypads
// every key the panel takes a click on is a key of the picture, not the bare housing.
TEST_F(DisplayText, TheDmeAndKeypadTransponderReadoutsSitOnTheirWindows)
{
    nav.Nfreq[5] = 11170, nav.has_dme[1] = 1, nav.dmedist[1] = 8.2f, nav.dmesped[1] = 140, nav.dmetime[1] = 4;
    nav.transponder = 4721;
    set.transponder_mode = 1;
    const struct {
        int type;
        const char *face;
        int first_mode;  // the frequency heads show nothing in mode 0
    } units[] = {{454, "rad_DME_all_GA.bmp", 0},   {235, "rad_DME_frq_GA.bmp", 1},     {236, "rad_DME_frqff_BC.bmp", 1},
                 {237, "rad_DME_n12_GA.bmp", 0},   {238, "rad_DME_n12ff_BC.bmp", 0},   {241, "rad_transponder_HM.bmp", 0},
                 {475, "rad_Transponder_HM2.bmp", 0}};
    for (const auto &u : units) {
        const face_bitmap::picture face =
            face_bitmap::read_bmp(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/cockpit/radios/" + u.face);
        ASSERT_EQ(face.w, 256) << u.face;
        ASSERT_EQ(face.h, 64) << u.face;
        for (int mode = u.first_mode; mode <= 2; ++mode) {
            SCOPED_TRACE(std::string(u.face) + " in mode " + std::to_string(mode));
            nav.DME_mode = mode, nav.DME_01 = 1;
            slot(0, u.type, X0, Y0, 1, 256, 64);
            frame();
            const std::vector<cell> cells = drawn_cells();
            ASSERT_GE(cells.size(), 3u) << "the read-outs are drawn";
            for (const cell &c : cells) {
                const int px = 128 + static_cast<int>(c.x) + 3, py = 32 + static_cast<int>(c.y) + 5;
                ASSERT_TRUE(px >= 0 && px < 256 && py >= 0 && py < 64) << c.what << " at " << c.x << ", " << c.y;
                EXPECT_LT(face_bitmap::brightness(face.at(px, py)), 16) << c.what << " at " << c.x << ", " << c.y;
            }
        }
        if (u.type != 241 && u.type != 475) continue;
        const bool big = u.type == 241;
        const int housing = face_bitmap::brightness(face.at(20, 32));
        for (float kx : {big ? -30.0f : -41.0f, big ? -16.0f : -27.0f, big ? -2.0f : -13.0f})
            for (float ky : {big ? 11.0f : 10.0f, big ? -4.0f : 0.0f, big ? -19.0f : -10.0f}) {
                // Beside the key's cap, which may be as grey as the housing at its centre.
                const int level = face_bitmap::brightness(face.at(128 + int(kx) + 3, 32 + int(ky) - 3));
                EXPECT_GT(std::abs(level - housing), 25) << u.face << ": no key at " << kx << ", " << ky;
            }
    }
}

// The panel's cell fonts as the build draws them into the atlas: in every font a lower-case m
// keeps its three stems and an n and a u their two (shrunk or smoothed into the 6-texel cells,
// their right strokes vanished under the panel's nearest sampling, and "mag" read "..ag").
TEST(CellFonts, TheWideLettersKeepEveryStroke)
{
    const face_bitmap::picture atlas = panel_atlas();
    ASSERT_EQ(atlas.w, 512);
    ASSERT_EQ(atlas.h, 512);
    const auto ink = [&atlas](int x, int y) { return atlas_ink(atlas, x, y); };
    const struct {
        char letter;
        int stems;
    } letters[] = {{'m', 3}, {'n', 2}, {'u', 2}};
    for (int font : {'m', 'n', 'o', 'r'})
        for (const auto &l : letters) {
            const font_table::font_spec &f = *font_table::find_font(font);
            const auto [x0, y0] = cell_at(f, font_table::cell_index(f, l.letter));
            int most = 0;  // the most runs of ink along one row of the cell
            for (int y = y0; y < y0 + f.h; ++y) {
                int runs = 0;
                for (int x = x0; x < x0 + f.w; ++x) runs += ink(x, y) && (x == x0 || !ink(x - 1, y));
                most = std::max(most, runs);
            }
            EXPECT_GE(most, l.stems) << "'" << l.letter << "' of font '" << char(font) << "'";
        }
}

// The runs of ink (first and last column) along each row of a glyph's cell in the atlas that has
// ink, from the top down, and the glyph's leftmost and rightmost columns.
struct glyph_runs {
    std::vector<std::vector<std::pair<int, int>>> rows;
    int left = 99, right = -1;
};
glyph_runs runs_of(const face_bitmap::picture &atlas, const font_table::font_spec &f, int ch)
{
    glyph_runs g;
    const auto [x0, y0] = cell_at(f, font_table::cell_index(f, ch));
    for (int y = y0 + f.h - 1; y >= y0; --y) {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < f.w; ++x) {
            if (!atlas_ink(atlas, x0 + x, y)) continue;
            if (runs.empty() || runs.back().second != x - 1) runs.push_back({x, x});
            else runs.back().second = x;
            g.left = std::min(g.left, x), g.right = std::max(g.right, x);
        }
        if (!runs.empty()) g.rows.push_back(runs);
    }
    return g;
}

// The W of the six-texel cell fonts as the build draws it: the upper half of its ink is its two
// outer strokes alone, from its leftmost to its rightmost column, and its foot two vertices (the
// middle strokes rose to its top, and the GPS's "WS43" showed a W drawn over itself).
TEST(CellFonts, AWKeepsItsMiddleStrokesBelowItsTop)
{
    const face_bitmap::picture atlas = panel_atlas();
    ASSERT_EQ(atlas.w, 512);
    for (int font : {'m', 'n', 'o', 'r'}) {
        SCOPED_TRACE(std::string("font ") + char(font));
        const glyph_runs w = runs_of(atlas, *font_table::find_font(font), 'W');
        ASSERT_GE(w.rows.size(), 5u);
        for (std::size_t r = 0; r < w.rows.size() / 2; ++r) {
            ASSERT_EQ(w.rows[r].size(), 2u) << "row " << r << " from the top";
            EXPECT_EQ(w.rows[r][0].first, w.left) << "row " << r;
            EXPECT_EQ(w.rows[r][1].second, w.right) << "row " << r;
        }
        EXPECT_EQ(w.rows.back().size(), 2u) << "the foot";
    }
}

// The lower-case w of the six-texel cell fonts as the build draws it: each row of its ink mirrors
// about the letter's middle and one row shows its three strokes apart (the panel font 'o' took a
// proportional face's w squeezed into the cell, and its strokes ran together into a jumble).
TEST(CellFonts, ALowerCaseWKeepsItsStrokesApartAndInOrder)
{
    const face_bitmap::picture atlas = panel_atlas();
    ASSERT_EQ(atlas.w, 512);
    for (int font : {'m', 'n', 'o', 'r'}) {
        SCOPED_TRACE(std::string("font ") + char(font));
        const glyph_runs w = runs_of(atlas, *font_table::find_font(font), 'w');
        std::size_t most = 0;
        for (std::size_t r = 0; r < w.rows.size(); ++r) {
            const auto &runs = w.rows[r];
            for (std::size_t k = 0; k < runs.size(); ++k) {
                const auto &mirror = runs[runs.size() - 1 - k];
                EXPECT_EQ(runs[k].first, w.left + w.right - mirror.second) << "row " << r << " from the top";
            }
            most = std::max(most, runs.size());
        }
        EXPECT_EQ(most, 3u);
    }
}

// No glyph of a panel cell font inks its cell's top row: ink past a cell's edge shows in the cell
// beside it, and a bar's foot stood as a stray mark over the large font's x.
TEST(CellFonts, EveryGlyphKeepsToItsOwnCell)
{
    const face_bitmap::picture atlas = panel_atlas();
    ASSERT_EQ(atlas.w, 512);
    for (int font : {'m', 'n', 'o', 'r', 'v'}) {
        const font_table::font_spec &f = *font_table::find_font(font);
        for (int n = 1; n < font_table::CELLS_GENERAL; ++n) {
            const auto [x0, y0] = cell_at(f, n);
            const int top = y0 + f.h - 1;
            for (int x = x0; x < x0 + f.w; ++x)
                EXPECT_FALSE(atlas_ink(atlas, x, top)) << "font '" << char(font) << "' cell " << n << " column " << x - x0;
        }
    }
}

// The cursor mark "_" the GPS, the flight-management head and the radios draw 2 units under a
// character lies under that character's line and leaves a clear row above the capitals of the
// line 10 units below (it fell on their top row, and the GPS's "WS43" showed a bar over its W).
TEST(CellFonts, TheCursorMarkLiesBetweenItsLineAndTheNext)
{
    const face_bitmap::picture atlas = panel_atlas();
    ASSERT_EQ(atlas.w, 512);
    const auto ink = [&atlas](int x, int y) { return atlas_ink(atlas, x, y); };
    // The lowest and highest rows of a glyph's ink, from its cell's bottom.
    const auto rows_of = [&](const font_table::font_spec &f, int ch, int *low, int *high) {
        const auto [x0, y0] = cell_at(f, font_table::cell_index(f, ch));
        *low = f.h, *high = -1;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x)
                if (ink(x0 + x, y0 + y)) *low = std::min(*low, y), *high = std::max(*high, y);
    };
    for (int font : {'m', 'n', 'o', 'r', 'p'}) {
        SCOPED_TRACE(std::string("font ") + char(font));
        const font_table::font_spec &f = *font_table::find_font(font);
        int mark_low, mark_high, base, top;
        rows_of(f, '_', &mark_low, &mark_high);
        rows_of(f, '8', &base, &top);
        ASSERT_LE(mark_low, mark_high);
        EXPECT_LE(mark_high - 2, base - 1) << "under its own line";
        EXPECT_GE(mark_low - 2, top - 10 + 2) << "a clear row above the next line";
    }
}

// A name longer than the display is wide is cut to whole characters at its edge.
TEST_F(DisplayText, ALongNameIsCutAtTheDisplaysEdge)
{
    ins_size_now = 0.5f;
    const panel_text_block b{0.0f, 0.0f, 40.0f, 114};
    panel_recorder::calls.clear();
    b.string(63, -10, 0, "Los Angeles International");
    ASSERT_EQ(panel_recorder::calls.size(), 1u);
    // From x -10 to the edge at 20: five cells.
    EXPECT_EQ(panel_recorder::calls[0].text, "Los A");
    EXPECT_FLOAT_EQ(panel_recorder::calls[0].v[0], -10.0f);
    panel_recorder::calls.clear();
    b.string(63, 25, 0, "past the edge");
    EXPECT_TRUE(panel_recorder::calls.empty());
    ins_size_now = 1.0f;
}

}  // namespace

}  // namespace panel_display_text_test
