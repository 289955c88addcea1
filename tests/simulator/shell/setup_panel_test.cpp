// The flight set-up panel: the weather couplings, the value texts, the zulu time, and
// pictures of its four modes for a person to look at.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <string>

#include "HL_BTN.H"
#include "HL_MENUS.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_SETUP_PANEL.H"
#include "draw_test.H"
#include "gold_header.H"
#include "screen_shot.H"
#include "text_crossings.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

namespace {

TEST(SetupPanel, CloudLayersKeepTheirThickness)
{
    const struct {
        int type;
        bool tops_moved;
        float base, tops, base_after, tops_after;
    } rows[] = {
        {2, false, 9000.0f, 8000.0f, 9000.0f, 10000.0f},  // base above tops pushes the tops up
        {2, false, 3000.0f, 8000.0f, 3000.0f, 4000.0f},   // not overcast: always 1,000 ft thick
        {4, false, 3000.0f, 8000.0f, 3000.0f, 8000.0f},   // overcast keeps its depth
        {4, false, 7500.0f, 8000.0f, 7500.0f, 8500.0f},   // ... down to 1,000 ft
        {1, false, 8000.0f, 8000.0f, 8000.0f, 8000.0f},   // thin layer: no thickness needed
        {2, true, 3000.0f, 2000.0f, 1000.0f, 2000.0f},    // tops moved: the base follows
        {4, true, 3000.0f, 9000.0f, 3000.0f, 9000.0f},
        {4, true, 3000.0f, 3500.0f, 2500.0f, 3500.0f},
        {1, true, 3000.0f, 2000.0f, 2000.0f, 2000.0f},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        float base = r.base, tops = r.tops;
        if (r.tops_moved) {
            cloud_tops_moved(r.type, &base, &tops);
        } else {
            cloud_base_moved(r.type, &base, &tops);
        }
        EXPECT_FLOAT_EQ(base, r.base_after);
        EXPECT_FLOAT_EQ(tops, r.tops_after);
    }
}

TEST(SetupPanel, RainAndStormsMoveTogetherOnlyUnderOvercast)
{
    atm.cld_type[0] = 4;
    atm.cld_type[1] = 0;
    atm.tstm_set = 0.5f;
    atm.rain_set = 0.3f;
    rain_moved();
    EXPECT_FLOAT_EQ(atm.tstm_set, 0.3f);
    atm.tstm_set = 0.7f;
    storms_moved();
    EXPECT_FLOAT_EQ(atm.rain_set, 0.7f);
    weather_needs_overcast();
    EXPECT_FLOAT_EQ(atm.rain_set, 0.7f);
    atm.cld_type[0] = 3;
    weather_needs_overcast();
    EXPECT_FLOAT_EQ(atm.rain_set, 0.0f);
    EXPECT_FLOAT_EQ(atm.tstm_set, 0.0f);
}

TEST(SetupPanel, ValueTextsAndZuluTime)
{
    for (int t = 217; t <= 224; ++t) C_to_C(("T" + std::to_string(t)).c_str(), lng.text[t]);
    const struct {
        float nm;
        const char *text;
    } rows[] = {{0.4f, ".4 T217"}, {0.5f, ".5 T218"}, {3.5f, "3.5 T221"}, {12.0f, "12.0 T224"}, {0.0f, ".0 T217"}};
    for (const auto &r : rows) {
        char out[500];
        visibility_text(r.nm, out);
        EXPECT_STREQ(out, r.text) << r.nm;
    }
    // Longitude -117.5: a zone of -8 hours.
    EXPECT_FLOAT_EQ(zulu_from_local(36000.0f, 0.0f, -117.5f), 64800.0f);
    EXPECT_FLOAT_EQ(zulu_from_local(72000.0f, 1.0f, -117.5f), 18000.0f);  // past midnight wraps
    // A language text only ever formats one number, whatever else it holds.
    const struct {
        const char *format, *out;
    } formats[] = {{"Local %04d", "Local 0930"}, {"%d %s %n %d", "930 %s %n %d"}, {"100%% %5d", "100%   930"},
                   {"no number", "no number"}};
    for (const auto &f : formats) {
        char out[500];
        format_number(f.format, 930, out);
        EXPECT_STREQ(out, f.out) << f.format;
    }
}

class SetupPanelPicture : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        if (!draw_test::gl_ready()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(draw_test::load_interface_look());
        C_plus_C(app_path, "Resources:menus:", men_path);
        C_plus_C(app_path, "Resources:text:", txt_path);
        lng.lang = 0;
        VEZEZU_setupforlang(0);
        go_to_planet(0, 0);
        env.lat_sou = 33;
        env.lon_wes = -119;
        shift_scenery(1);
        vec_apt.clear();
        const char *names[3][2] = {{"KSBD", "San Bernardino Intl"}, {"KEDW", "Edwards AFB"}, {"L35", "Big Bear City"}};
        for (auto &n : names) {
            vec_apt_struct a{};
            C_to_C(n[0], a.id);
            C_to_C(n[1], a.name);
            a.h = 350.0f;
            vec_rwy_struct r{};
            r.lat = 34.1f;
            r.lon = -117.2f;
            r.len = 2000.0f;
            a.rwy.push_back(r);
            vec_apt.push_back(a);
        }
        msc.loc_apt_wrl = 0;
        msc.locl_time = 45000.0f;
        msc.locl_date_jan1 = 100;
        atm.cld_type[0] = 4;
        atm.base_h_MSL[0] = 1500.0f;
        atm.tops_h_MSL[0] = 2500.0f;
        atm.vis_rep = 3.5f * con.nmtomtrs;
        std::memset(&pln[0], 0, sizeof pln[0]);
        set.draw_aircrafts = 1;  // no traffic: opening a window would fill its slots from the disk
        C_to_C("Trainer.acf", pln[0].name);
        C_to_C("A small trainer", pln[0].descrip);
    }
    void TearDown() override
    {
        vec_apt.clear();
        men_path[0] = txt_path[0] = 0;
        wnd.top_win = WIN_MAIN;
        DrawTest::TearDown();
    }
};

TEST_F(SetupPanelPicture, EachModeDrawsItsControls)
{
    for (int mode : {2, 8, 9, 13}) {
        SCOPED_TRACE(mode);
        SIM_startwind(mode, "picture");
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        OGL_plot_background();
        BTN_fillwin(1, 18);
        ren.view_xyz[0] = 5.0f;
        flight_setup_panel(mode);
        BTN_zap_boxes(0);
        const std::string file = "setup_panel_" + std::to_string(mode) + ".png";
        const auto shot = draw_test::shoot(file.c_str());
        // Something beyond the background was drawn, and the preview left the camera alone.
        EXPECT_LT(draw_test::pixels_of(shot, 36), 1024 * 768 * 9 / 10);
        EXPECT_FLOAT_EQ(ren.view_xyz[0], 5.0f);
    }
    // Drawing nothing for a mode the panel does not know.
    flight_setup_panel(5);
    // No airports: an empty list, and the cloud base may go down to sea level.
    vec_apt.clear();
    atm.cld_type[0] = 2;
    atm.base_h_MSL[0] = 0.0f;
    atm.tops_h_MSL[0] = 1000.0f;
    for (int mode : {2, 13}) {
        SIM_startwind(mode, "picture");
        flight_setup_panel(mode);
    }
    EXPECT_FLOAT_EQ(atm.base_h_MSL[0], 0.0f);
}

// The aircraft's frame in the quick flight window: "About:" on its gold header, the
// description under it; the description's line stood across the gold's lower edge.
TEST_F(SetupPanelPicture, TheAircraftsTextsKeepOffItsHeadersEdge)
{
    SIM_startwind(SIM_WIN_QUICK_FLIGHT, "picture");
    const std::vector<kvtest::drawn_glyph> g = kvtest::glyphs_of_frame([] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        OGL_plot_background();
        BTN_fillwin(1, 18);
        flight_setup_panel(13);
        BTN_zap_boxes(0);
    });
    const auto shot = draw_test::screen_rgb();
    // The gold's lower edge under the frame's right end, where no text stands.
    const int x = static_cast<int>(wnd.win_x + 945.0f), top = static_cast<int>(wnd.win_y + 428.0f);
    int y = top;
    while (y > top - 40 && !kvtest::header_gold(shot, 1024 * y + x)) --y;
    while (y > top - 40 && kvtest::header_gold(shot, 1024 * y + x)) --y;
    const float edge = static_cast<float>(y + 1);
    ASSERT_GT(edge, top - 30.0f) << "no gold header found";
    int texts = 0;
    for (const kvtest::drawn_glyph &e : g) {
        if (e.c == ' ' || e.x1 < wnd.win_x + 667.0f || e.x2 > wnd.win_x + 957.0f || e.y1 < edge - 40.0f) continue;
        ++texts;
        EXPECT_FALSE(e.y1 + 1.5f < edge && e.y2 - 1.5f > edge)
            << "\"" << kvtest::run_text(g, e.run) << "\" stands across the header's lower edge";
    }
    EXPECT_GT(texts, 5);
}

}  // namespace
