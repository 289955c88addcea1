// Pictures of a window holding every kind of widget and of the file browser, drawn through
// the frame loop with the interface image the build renders, left beside the build
// (widgets.png, file_browser.png) for a person to look at.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "draw_test.H"
#include "gold_header.H"
#include "text_crossings.H"
#include "kv_install.H"
#include "screen_shot.H"
#include "widget_harness.H"
#include "HL_MENUS.H"
#include "HL_SCRATCH.H"
#include "HL_WINDOWS.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "HL_BTN.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_widgets_picture_test {

using draw_test::pixels_of;
using draw_test::shoot;
using widget_test::before_messages;
using widget_test::frame_body;
using widget_test::WidgetFrame;

namespace {

const char *airport_names[] = {"Aberdeen Regional", "Albuquerque Intl", "Amarillo", "Anchorage Intl", "Aspen",
                               "Atlanta Hartsfield", "Austin Bergstrom", "Bakersfield", "Baltimore Washington",
                               "Bangor Intl", "Billings Logan", "Birmingham", "Boise Air Terminal", "Boston Logan",
                               "Bozeman", "Buffalo Niagara", "Burbank", "Burlington", "Casper", "Charleston",
                               "Charlotte Douglas", "Cheyenne", "Chicago Midway", "Chicago O'Hare"};
const char *airport_ids[] = {"KABR", "KABQ", "KAMA", "PANC", "KASE", "KATL", "KAUS", "KBFL", "KBWI", "KBGR", "KBIL", "KBHM",
                             "KBOI", "KBOS", "KBZN", "KBUF", "KBUR", "KBTV", "KCPR", "KCHS", "KCLT", "KCYS", "KMDW", "KORD"};

class WidgetPicture : public WidgetFrame {
protected:
    void SetUp() override
    {
        WidgetFrame::SetUp();
        if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
        if (!scratch_array) scratch_array = draw_test::test_scratch();
        draw_test::fixed_gl_state();
        ASSERT_TRUE(draw_test::load_interface_look());
        for (size_t i = 0; i < sizeof airport_ids / sizeof *airport_ids; ++i) {
            vec_apt_struct apt = zero_apt;
            std::snprintf(apt.id, sizeof apt.id, "%s", airport_ids[i]);
            std::snprintf(apt.name, sizeof apt.name, "%s", airport_names[i]);
            vec_apt.push_back(apt);
        }
    }
    void TearDown() override
    {
        vec_apt.clear();
        WidgetFrame::TearDown();
    }
};

TEST_F(WidgetPicture, AWindowWithEveryKindOfWidget)
{
    wnd.top_win = 50;
    wnd.win_dx = 980;
    wnd.win_dy = 700;
    wnd.win_x = 22;
    wnd.win_y = 34;
    C_to_C("Every widget", wnd.wind_name);

    int tab = 1, lights = 1, strobe = 0, planet = 0, nav_lights = 1, lights_switch = 1, engines = 4, light_level = 5,
        weather = 2, units = 1, airport = 11;
    char beacon = 1, id[5] = "KSBD", tail[24] = "N417KV", search[500] = "bo";
    float flaps = 12.5f, trim = -0.25f, throttle = 72, mixture = 0.8f, pitch = 0.4f, rudder = -0.5f, brakes = 0.3f,
          heading = 40, zoom = 1;
    char file_name[500] = "Kestrel Trainer.acf", file_path[500] = "Aircraft:General Aviation:Kestrel Trainer.acf";
    frame_body() = [&] {
        OGL_plot_background();
        BTN_fillwin(1, 18);
        BTN_tab(0, 0, &tab, "Aircraft");
        BTN_tab(1, 0, &tab, "Controls");
        BTN_tab(2, 0, &tab, "Lists");
        BTN_tab(3, 0, &tab, "Files");
        float nx, ny;

        BTN_subwin(0, 13, 10, 380, 300, 230, "Buttons and flags", &nx, &ny);
        BTN_action(70, 575, 0, 0, "Start");
        BTN_action(170, 575, 1, 0, "Lit button");
        BTN_bool(40, 530, &lights, "|Landing lights{ Lights up the runway ahead of the aircraft.", 0);
        BTN_bool(40, 505, &strobe, "|Strobe lights", 0);
        BTN_xchr(180, 530, &beacon, "|Beacon");
        BTN_xchr(180, 505, reinterpret_cast<char *>(&nav_lights), "|Nav lights");
        BTN_is_int(40, 465, &planet, 0, "|Earth");
        BTN_is_int(40, 440, &planet, 1, "|Mars");
        BTN_bool(270, 410, &lights_switch, "Landing light switch", 0);

        BTN_subwin(0, 14, 320, 380, 330, 230, "Numbers and text", &nx, &ny);
        BTN_flt(450, 565, &flaps, 3, 1, 0, "Flaps|deg{ Sets the flap angle");
        BTN_flt(450, 515, &trim, 3, 2, 1, "Trim|ratio");
        BTN_int_range(450, 465, &engines, 2, 1, 8, "Engines");
        BTN_chars(555, 465, id, 4, "");
        BTN_enterstring(400, 405, tail, 24, 7, "|Tail");

        BTN_subwin(0, 15, 660, 380, 310, 230, "Sliders", &nx, &ny);
        BTN_hor_slider(715, 575, 0, 0, 100, &throttle, 1, "Thr", "72");
        BTN_hor_slider(715, 540, 1, 0, 1, &mixture, 1, "Mix", "0.80");
        BTN_hor_slider(715, 505, 7, 0, 1, &pitch, 0, "Prop", "");
        BTN_hor_slider(715, 470, 5, -1, 1, &rudder, 0, "Rud", "");
        BTN_hor_slider(715, 435, 8, 0, 1, &brakes, 0, "Brk", "");
        BTN_translate(920, 540, &heading, &zoom);
        BTN_frame1(4, 815, 400, 290, 0);  // a progress bar: its track and the part done
        BTN_frame1(5, 815 - 145 + 60, 400, 120, 0);

        BTN_big_name_list(BIG_LIST_AIRPORTS, 20, 230, &airport, 0, 23, search);

        BTN_subwin(0, 17, 360, 170, 290, 160, "Pop-up lists", &nx, &ny);
        BTN_textlist(520, 290, &light_level, "Off-Low-High", "Lights{ Landing lights");
        BTN_textlist(520, 255, &weather, "Clear-Scattered-Broken-Overcast", "Sky");
        BTN_textlist(520, 210, &units, "Feet-Metres-Nautical miles", "Units");

        BTN_select_file(420, 60, file_name, file_path, 4, WIN_FILE_OPEN, "|Aircraft file");
    };
    active_popup_code = BTN_textlist_code(520, 210);  // one pop-up is open
    mnu.entry_field = 7;                               // and one text field is being typed into
    std::strcpy(g_cs_input, "N417KV");
    frame();
    // The mouse rests on a check box long enough for its tool tip.
    post_move(40, 532);
    frame();
    PLAT_script_advance_time(1.5);
    frame();
    const std::vector<unsigned char> shot = shoot("widgets.png");
    EXPECT_EQ(light_level, 2);  // clamped to its items
    EXPECT_STREQ(mnu.help_message, "Lights up the runway ahead of the aircraft.");
    EXPECT_GT(pixels_of(shot, 46), 400);  // values and list rows
    EXPECT_GT(pixels_of(shot, 45), 400);  // labels
}

// A column of rows of check boxes, as the Data page's: the tool tip of the box under the
// pointer leaves that row and the rows below it in sight, to be ticked on down (its box lay
// over the row, the pointer's box among it). At the window's top it stands below the row.
TEST_F(WidgetPicture, AToolTipLeavesTheRowUnderThePointerInSight)
{
    wnd.top_win = 50;
    wnd.win_dx = 980;
    wnd.win_dy = 700;
    wnd.win_x = 22;
    wnd.win_y = 34;
    static int ticks[30][4];
    frame_body() = [] {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int r = 0; r < 30; ++r)
            for (int b = 0; b < 4; ++b)
                BTN_bool(300.0f + 18.0f * b, 680.0f - 18.0f * r, &ticks[r][b], "{ Send this row over the network.", 0);
    };
    // The row pointed at, and how many rows below it stay in sight (at the top, where the tip
    // stands below, none).
    const struct {
        int row, below;
    } cases[] = {{10, 3}, {0, 0}};
    for (const auto &c : cases) {
        const int row = c.row;
        SCOPED_TRACE(row);
        const float y = 680.0f - 18.0f * row;
        post_move(300.0f + 54.0f, y + 4.0f);
        frame();
        const std::vector<unsigned char> plain = draw_test::screen_rgb();
        PLAT_script_advance_time(1.5);
        frame();
        const std::vector<unsigned char> tipped = draw_test::screen_rgb();
        ASSERT_STREQ(mnu.help_message, "Send this row over the network.");
        int changed = 0, changed_here = 0;
        for (size_t k = 0; k < plain.size(); ++k) changed += plain[k] != tipped[k];
        // The boxes of the row under the pointer and of the rows below it kept in sight.
        const int x1 = 22 + 300 - 12, x2 = 22 + 300 + 70;
        const int y1 = 34 + static_cast<int>(y) - c.below * 18 - 6, y2 = 34 + static_cast<int>(y) + 12;
        for (int py = y1; py <= y2; ++py)
            for (int px = x1; px <= x2; ++px)
                for (int c = 0; c < 3; ++c) {
                    const size_t k = (static_cast<size_t>(py) * 1024 + static_cast<size_t>(px)) * 3 + c;
                    changed_here += plain[k] != tipped[k];
                }
        EXPECT_GT(changed, 1000) << "the tool tip shows";
        EXPECT_EQ(changed_here, 0) << "the row under the pointer and the rows below it stay in sight";
        post_move(900.0f, 100.0f);
        frame();
    }
}

TEST_F(WidgetPicture, ALongTabLabelStaysInsideItsTab)
{
    wnd.top_win = 50;
    wnd.win_dx = 980;
    wnd.win_dy = 700;
    wnd.win_x = 22;
    wnd.win_y = 34;
    int tab = 1;
    const auto drawn = [&](const char *label) {
        frame_body() = [&] {
            glClear(GL_COLOR_BUFFER_BIT);
            BTN_tab(0, 0, &tab, label);
        };
        frame();
        return draw_test::screen_rgb();
    };
    const std::vector<unsigned char> plain = drawn("");
    for (const char *label : {"Wings", "Additional Wings"}) {
        const std::vector<unsigned char> shot = drawn(label);
        // The label's ink on the tab, which spans 49 each side of x 62 and 13 each side of its
        // middle row: none within 6 of its right edge nor beyond it, where the next tab stands,
        // and one line of it in the middle, none within 5 of the top or bottom edge (a label that
        // took two lines ran onto both).
        const int right = 22 + 62 + 49, middle = 34 + 700 - 38, top = middle + 13, bottom = middle - 13;
        int text_near_edge = 0, text_near_top_or_bottom = 0, text = 0;
        for (int py = bottom - 3; py <= top + 3; ++py)
            for (int px = 22; px < 22 + 250; ++px) {
                const size_t k = (size_t(py) * 1024 + size_t(px)) * 3;
                if (std::abs(shot[k] - plain[k]) + std::abs(shot[k + 1] - plain[k + 1]) +
                        std::abs(shot[k + 2] - plain[k + 2]) < 60)
                    continue;
                if (px > right - 6) ++text_near_edge;
                else if (py > top - 5 || py < bottom + 5) ++text_near_top_or_bottom;
                else ++text;
            }
        EXPECT_GT(text, 20) << label;
        EXPECT_EQ(text_near_edge, 0) << label;
        EXPECT_EQ(text_near_top_or_bottom, 0) << label;
    }
}

// The start-up box's text stands under its gold header: the version line's second row stood
// across the header's lower edge, in Vantrel and in the tools.
TEST_F(WidgetPicture, TheStartUpBoxsTextStandsUnderItsHeader)
{
    const int app = app_id;
    for (int program : {APP_VANTREL, APP_HULLWRIGHT}) {
        SCOPED_TRACE(program);
        app_id = program;
        plot_init_lights = 1;
        wnd.top_win = WIN_MAIN;
        wnd.win_x = wnd.win_y = 0;
        PLAT_script_advance_time(1.0);  // the screen follows at most every quarter second
        glClear(GL_COLOR_BUFFER_BIT);
        const auto g = kvtest::glyphs_of_frame([] { VEZEZU_showinit("Will init gen."); });
        const std::vector<unsigned char> shot = draw_test::screen_rgb();
        // The box spans 8 .. 318 across, its top at 237; its header found right of the text.
        const auto band = kvtest::gold_rows(shot, 312, 180, 250);
        ASSERT_LT(band.first, band.second) << "no header found";
        ASSERT_GT(g.size(), 40u);
        for (const kvtest::drawn_glyph &e : g) {
            if (e.c == ' ') continue;
            EXPECT_LE(e.y2 - 1.5f, float(band.first)) << "\"" << kvtest::run_text(g, e.run) << "\"";
        }
    }
    app_id = app;
    plot_init_lights = 0;
}

// A window's frame and inner panel with a panel drawn over them: the pieces of the frames under
// a panel that the panel hides with its opaque texels are left out, and every pixel is as it
// was with them drawn, at the layout's own size and scaled down across and up.
TEST_F(WidgetPicture, PanelsLeaveOutWhatTheyHideOfTheFramesUnderThem)
{
    for (int type = 11; type <= 15; ++type) EXPECT_GE(BTN_frame2_opaque_inset(type), 0) << "panel " << type;
    const struct {
        int look, inner, over;
        float x, y, dx, dy;
    } windows[] = {{1, 15, 0, 0, 0, 0, 0},
                   {0, 13, 0, 0, 0, 0, 0},
                   {1, 1, 15, 10, 10, 700, 590},
                   {1, 14, 15, 120, 90, 640, 420}};
    const int screens[][2] = {{1024, 768}, {1000, 700}, {800, 600}, {1024, 600}};
    wnd.top_win = 50;
    C_to_C("Map", wnd.wind_name);
    for (const auto &screen : screens)
        for (const auto &w : windows) {
            draw_test::layout(screen[0], screen[1]);
            wnd.win_dx = 980;
            wnd.win_dy = 700;
            wnd.win_x = 22;
            wnd.win_y = 34;
            std::vector<unsigned char> shots[2];
            for (int cut = 0; cut < 2; ++cut) {
                BTN_covered_pieces = cut == 1;
                frame_body() = [&] {
                    glClearColor(1, 0, 1, 1);
                    glClear(GL_COLOR_BUFFER_BIT);
                    if (w.over) BTN_fillwin_under(w.look, w.inner, w.over, w.x, w.y, w.dx, w.dy);
                    else BTN_fillwin(w.look, w.inner);
                };
                frame();
                shots[cut] = draw_test::screen_rgb();
            }
            BTN_covered_pieces = true;
            EXPECT_TRUE(shots[0] == shots[1]) << screen[0] << " x " << screen[1] << ", panel " << w.inner << " over "
                                              << w.over;
        }
    draw_test::layout(1024, 768);
}

TEST_F(WidgetPicture, TheFileBrowser)
{
    kvtest::temp_dir dir;
    const std::string root = dir.str() + "/";
    C_to_C(root.c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    C_to_C("Cancel", lng.text[606]);
    for (const char *f : {"Aircraft/General Aviation/Kestrel Trainer.acf", "Aircraft/General Aviation/Ridge Cub.acf",
                          "Aircraft/General Aviation/Heron Tourer.acf", "Aircraft/General Aviation/wing.afl",
                          "Aircraft/General Aviation/notes.txt", "Aircraft/General Aviation/Gliders/ASK21.acf",
                          "Aircraft/General Aviation/Seaplanes/Beaver.acf",
                          "Aircraft/General Aviation/A name much too long to fit the slot of the list.acf"})
        kvtest::write_file(dir.path() / f, "x");
    char name[500] = "", path[500] = "";
    std::vector<unsigned char> shot;
    int frames = 0;
    before_messages() = [&] {
        if (++frames == 1) C_to_C("Open", wnd.wind_name);  // the title the language texts give it
        if (frames == 3) {
            shot = shoot("file_browser.png");
            gdone = 1;
        }
    };
    wnd.top_win = WIN_MAIN;
    C_plus_C(app_path, "Aircraft:General Aviation:", acf_path);
    EXPECT_EQ(VEZEZU_opensave(WIN_FILE_OPEN, 4, name, path), 0);
    before_messages() = nullptr;
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(pixels_of(shot, 46), 200);
    // The frame's hooks found the browser's drawing of that frame complete: as the frame
    // left it.
    EXPECT_TRUE(draw_test::screen_rgb() == shot);
}

}  // namespace

}  // namespace rurirez_widgets_picture_test
