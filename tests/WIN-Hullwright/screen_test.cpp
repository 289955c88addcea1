// Hullwright as a user meets it, drawn through the frame loop into a hidden GL window: the
// default airliner opened and turning on the empty screen (the picture is left beside the
// build as hullwright_preview.png), a change made in a window, Quit asking about it and
// saving, and the saved aircraft flown by the simulator's headless flight for a minute.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "draw_test.H"
#include "hullwright_harness.H"
#include "resized_window.H"
#include "screen_shot.H"
#include "HL_GRAPH.H"
#include "HL_WINDOWS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_screen_test {

using draw_test::pixels_of;
using draw_test::shoot;
using hullwright_test::Editor;

namespace {

namespace fs = std::filesystem;

const char *const airliner = "Aircraft/Heavy Metal/B747-400 United/United-Air.acf";

class Screen : public Editor {
protected:
    void SetUp() override
    {
        // The context is current before the start-up, which loads the pictures into it.
        const bool gl = draw_test::gl_current();
        Editor::SetUp();
        if (!gl) GTEST_SKIP() << "no display";
    }
};

// Pixels of the shot inside the rectangle (rows from the bottom) that differ from `ref`, and
// the box they span.
struct coverage {
    int count = 0, x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
};
coverage differing(const std::vector<unsigned char> &shot, int x1, int y1, int x2, int y2, std::array<int, 3> ref)
{
    coverage c;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            const unsigned char *p = &shot[3 * (1024 * y + x)];
            if (std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) < 24) continue;
            ++c.count;
            c.x1 = std::min(c.x1, x), c.x2 = std::max(c.x2, x), c.y1 = std::min(c.y1, y), c.y2 = std::max(c.y2, y);
        }
    return c;
}

}  // namespace

TEST_F(Screen, TheDefaultAirlinerOpensTurnsIsChangedSavedAtQuitAndFlies)
{
    // Open: the chooser goes to the airliner's folder and takes its only file.
    menu(PLN_CMD_OPEN, pick_in(installed("Aircraft/Heavy Metal/B747-400 United/")));
    ASSERT_STREQ(pln[0].name, "United-Air.acf");
    ASSERT_EQ(set.acf_mod, 0);
    EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];

    // Drawn on the empty screen, standing on its gear, then turning.
    frames(60);
    const auto shot = shoot("hullwright_preview.png");
    const unsigned char *corner = &shot[3 * (1024 * 45 + 20)];
    const coverage plane = differing(shot, 15, 35, 1009, 733, {corner[0], corner[1], corner[2]});
    EXPECT_GT(plane.count, 20000);
    EXPECT_GT(plane.x2 - plane.x1, 400);  // the wings span most of the screen
    EXPECT_GT(plane.y2 - plane.y1, 100);
    EXPECT_GT(pixels_of(shot, 46), 300);  // the path and the resting attitude in the bars
    EXPECT_NEAR(pln[0].the_eqlbm, 0.0f, 3.0f);
    APPLICATION_handlemenu(PLN_CMD_TURN_ONCE);
    const float psi = flt[0].psi;
    frames(10);
    EXPECT_NE(flt[0].psi, psi);

    // The engines window: its second tab chosen changes nothing; a sound speed raised on the
    // third is a change to the aircraft.
    APPLICATION_handlemenu(PLN_WIN_ENGINES);
    frame();
    click(62 + 88, wnd.win_dy - 38);
    EXPECT_EQ(set.engnW_tab, 1);
    EXPECT_EQ(set.acf_mod, 0);
    click(62 + 88 * 2, wnd.win_dy - 38);
    const float kias = pln[0].snd_kias;
    click(250 + 10 * 2 + 5, 215 + 15);
    EXPECT_EQ(pln[0].snd_kias, kias + 1.0f);
    EXPECT_EQ(set.acf_mod, 1);
    VEZEZU_startwind(WIN_MAIN, "test");

    // Quit asks about the change; saving it ends the program.
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(disk(airliner), long_ago);
    answers = {1};
    PLAT_post_message(wnd.wind, PLAT_MSG_CLOSE, PLAT_CLOSE_WINDOW, 0);
    frame();
    ASSERT_EQ(questions, (std::vector<std::string>{"United-Air.acf"}));
    EXPECT_EQ(gdone, 1);
    EXPECT_EQ(set.acf_mod, 0);
    EXPECT_NE(fs::last_write_time(disk(airliner)), long_ago);  // written again
    EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];

    // The simulator's headless flight flies the saved file for a minute.
    const std::string tool = std::string(KESTOVAR_INSTALL_DIR) + "/../tools/fly_headless";
    ASSERT_TRUE(fs::exists(tool));
    const std::string csv = disk("flight.csv");
    const std::string cmd = "'" + tool + "' --install '" + dir.str() + "' --aircraft 'Aircraft:Heavy Metal:B747-400 " +
                            "United:United-Air.acf' --height 2000 --speed 2.2 --seconds 60 >'" + csv + "' 2>'" +
                            disk("flight.err") + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(status, 0) << kvtest::read_file(disk("flight.err"));
    const std::string trace = kvtest::read_file(csv);
    EXPECT_GT(std::count(trace.begin(), trace.end(), '\n'), 3000);
    EXPECT_EQ(trace.find("nan"), std::string::npos);
    EXPECT_EQ(trace.find("inf"), std::string::npos);
    gdone = 0;
}


// At every size of the window, larger or smaller and wider or taller than the layout, a click at
// the centre of the menu bar's first title, as drawn, opens its menu.
TEST_F(Screen, ClicksLandWhereTheyAreDrawnAtEverySize)
{
    kvtest::expect_clicks_land_where_drawn([] { frame(); });
}

// A new aircraft stands in the middle of the empty screen's view, from above and the side, under the
// view's gold header: it was framed on its centre of gravity, which lies at its nose, and so
// stood off to one side (the picture from the side is left beside the build as
// hullwright_new_aircraft.png).
TEST_F(Screen, ANewAircraftStandsInTheMiddleOfItsView)
{
    menu(PLN_CMD_NEW);
    // The view: the frame's inside under its header, in pixels from the bottom.
    const float x1 = 10.0f, x2 = 1014.0f, y1 = 30.0f, y2 = 768.0f - 30.0f - BTN_VIEW_HEADER;
    for (const int side : {PLN_CMD_VIEW_ABOVE, PLN_CMD_VIEW_SIDE}) {
        SCOPED_TRACE(side);
        menu(side);
        frames(3);
        const auto shot = side == PLN_CMD_VIEW_SIDE ? shoot("hullwright_new_aircraft.png") : draw_test::screen_rgb();
        const unsigned char *corner = &shot[3 * (1024 * 45 + 20)];
        const coverage plane =
            differing(shot, 15, 35, 1009, static_cast<int>(y2) - 2, {corner[0], corner[1], corner[2]});
        ASSERT_GT(plane.count, 500);
        EXPECT_NEAR(0.5f * float(plane.x1 + plane.x2), 0.5f * (x1 + x2), 8.0f);
        EXPECT_NEAR(0.5f * float(plane.y1 + plane.y2), 0.5f * (y1 + y2), 8.0f);
    }
}

}  // namespace hullwright_screen_test
