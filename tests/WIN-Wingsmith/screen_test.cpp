// A picture of Wingsmith's screen with a shipped airfoil loaded and the read-out line on
// it, drawn through the frame loop into a hidden GL window and left beside the build
// (wingsmith_preview.png) for a person to look at.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "draw_test.H"
#include "gold_header.H"
#include "editor_harness.H"
#include "resized_window.H"
#include "screen_shot.H"
#include "text_crossings.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace wingsmith_screen_test {

using draw_test::pixels_of;
using draw_test::shoot;
using wingsmith_test::Editor;

namespace {

namespace fs = std::filesystem;

class Picture : public Editor {
protected:
    void SetUp() override
    {
        // The context is current before the start-up, which loads the interface image into it.
        const bool gl = draw_test::gl_current();
        Editor::SetUp();
        if (!gl) GTEST_SKIP() << "no display";
    }
    void prepare_install() override
    {
        fs::copy(fs::path(KESTOVAR_INSTALL_DIR) / "Airfoils", dir.path() / "Airfoils",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // A shipped airfoil, as the start-up loads the last one, with the read-out at 8 degrees.
    void shipped_airfoil_read_at_8_degrees()
    {
        C_to_C("NACA 2412 (popular).afl", set.C_file);
        C_plus_C(afl_path, set.C_file, set.C_path);
        ASSERT_EQ(IO_afl(0, 0, 0, 0, 0, set.C_path), 1);
        post_move(screen_x1 + 28.0f / 40.0f * (screen_x2 - screen_x1), 500.0f);
        frame();
    }
};

}  // namespace

TEST_F(Picture, TheEditorWithAnAirfoilLoaded)
{
    shipped_airfoil_read_at_8_degrees();
    ASSERT_EQ(row_at_x(scan_x), 440);
    frame();
    const auto shot = shoot("wingsmith_preview.png");
    EXPECT_GT(pixels_of(shot, 50), 1000);  // the lift curve and its grid
    EXPECT_GT(pixels_of(shot, 51), 300);   // the drag curve
    EXPECT_GT(pixels_of(shot, 59), 300);   // the moment curve
    EXPECT_TRUE(alerts.empty());
}

// The read-out's box has a title band across its top: every glyph of the read-out (the angle,
// the file and the three values) lies wholly in the box's body below the band, so none is
// cut in two by the band's edge or drawn over its colour.
TEST_F(Picture, TheReadOutStandsBelowItsBoxsTitleBand)
{
    shipped_airfoil_read_at_8_degrees();
    struct quad {
        float x, y;
    };
    std::vector<quad> glyphs;
    char_test_hook = [&](float x, float y, int, int) {
        if (x >= 10 && x < 316 && y < 80) glyphs.push_back({x, y});  // the box reaches 76
    };
    frame();
    char_test_hook = nullptr;
    const auto shot = draw_test::screen_rgb();
    // The band's rows, read down the box's middle column where no text is drawn: the gold
    // of its gradient, red well above blue.
    int band_lo = 9999, band_hi = -1;
    for (int y = 0; y < 100; ++y) {
        const unsigned char *p = &shot[(size_t(y) * 1024 + 160) * 3];
        if (p[0] > 90 && p[0] > p[2] + 50) band_lo = std::min(band_lo, y), band_hi = std::max(band_hi, y);
    }
    ASSERT_LE(band_lo, band_hi) << "no title band found";
    ASSERT_GE(glyphs.size(), 20u);
    for (const quad &g : glyphs) {
        // A proportional glyph's cell is 10 units high from its y.
        EXPECT_LE(g.y + 10.0f, float(band_lo)) << g.x << ", " << g.y;
    }
}

// The plot stands under its frame's gold header: the top value's label, the curves that leave
// the plot at its top and the read-out line stood on the gold.
TEST_F(Picture, NothingOfThePlotStandsOnItsFramesHeader)
{
    shipped_airfoil_read_at_8_degrees();
    frame();
    const auto shot = draw_test::screen_rgb();
    // The header across the plot's frame (326 .. 1014 wide, its top at 740), found at its middle.
    const auto band = kvtest::gold_rows(shot, 670, 700, 745);
    ASSERT_LT(band.first, band.second) << "no header found";
    EXPECT_EQ(kvtest::drawn_on_gold(shot, 334, 1006, band.first, band.second), 0);
}

// A file name of the user's own, longer than the read-out's room, ends in "..." left of the
// value column: no letter of it runs under "Cm" and its value or out of the box.
TEST_F(Picture, ALongFileNameStaysLeftOfTheReadOutsValues)
{
    shipped_airfoil_read_at_8_degrees();
    struct row {
        const char *name;
        bool cut;
    } rows[] = {{"NACA 0012 (rotor blade in service).afl", false},
                {"NACA 65-415 (laminar high lift) for the tailplane of my new design.afl", true}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        C_to_C(r.name, set.C_file);
        const auto g = kvtest::glyphs_of_frame([] { frame(); });
        // The name's text: the run that starts at the box's left margin on the name's row.
        int run = -1;
        for (const auto &e : g)
            if (run < 0 && std::fabs(e.x1 - 20.0f) < 2.0f && e.y1 > 15.0f && e.y1 < 30.0f) run = e.run;
        ASSERT_GE(run, 0);
        const std::string shown = kvtest::run_text(g, run);
        float right = 0.0f;
        for (const auto &e : g)
            if (e.run == run) right = std::max(right, e.x2);
        EXPECT_TRUE(kvtest::crossings(g).empty());
        EXPECT_LT(right, 248.0f);  // "Cm" stands at 250
        if (r.cut) {
            EXPECT_EQ(shown.substr(shown.size() - 3), "...") << shown;
            EXPECT_EQ(shown.rfind("NACA 65-415 (laminar", 0), 0u) << shown;
        } else {
            EXPECT_EQ(shown, r.name);
        }
    }
}

// At every size of the window, larger or smaller and wider or taller than the layout, a click at
// the centre of the menu bar's first title, as drawn, opens its menu.
TEST_F(Picture, ClicksLandWhereTheyAreDrawnAtEverySize)
{
    kvtest::expect_clicks_land_where_drawn([] { frame(); });
}

}  // namespace wingsmith_screen_test
