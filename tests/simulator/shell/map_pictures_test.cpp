// The map windows in a test installation on a real display, at the default airport with the
// user's aircraft and a recorded track: the local map's tabs, the instructor map with its
// approach profile, the globe and the 3-D terrain window. The pictures are left beside the
// build (map_tab0.png ...) for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "PLAT.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_MAPS.H"
#include "draw_test.H"
#include "frame_script.H"
#include "kv_install.H"
#include "screen_shot.H"
#include "sim_window.H"
#include "started_vantrel.H"
#include "text_crossings.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "IO_ENV.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace map_pictures_test {

namespace {

constexpr float DEG = 0.017453292f;

class MapPictures : public kvtest::StartedVantrel {
protected:
    void TearDown() override
    {
        StartedVantrel::TearDown();
        std::memset(replay_ring, 0, sizeof replay_ring);
        // The run's last window goes with it: the main screen and its origin as they were.
        wnd.top_win = keep_top_win, wnd.win_x = keep_win_x, wnd.win_y = keep_win_y;
    }
    static void frames(int n)
    {
        for (int k = 0; k < n; ++k) kvtest::scripted_frame();
    }
    static void open(int win)
    {
        SIM_startwind(win, "");
        frames(2);
        ASSERT_EQ(wnd.top_win, win);
    }
    // Pixels close to a palette colour as the last frame's light tinted it.
    static int tinted_pixels_of(const std::vector<unsigned char> &shot, int colour)
    {
        const float tint[3] = {r_manual_lighting, g_manual_lighting, b_manual_lighting};
        int n = 0;
        for (size_t i = 0; i < shot.size(); i += 3) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(shot[i + c] - int(col_rgb[colour][c] * tint[c] * 255 + 0.5f));
            if (d < 12) ++n;
        }
        return n;
    }
    // Puts the user's aircraft on a 4 nm final to the start runway with the approach flown so
    // far as its track, beginning with a turn onto the final.
    static void fly_final()
    {
        std::memset(replay_ring, 0, sizeof replay_ring);
        const int a = msc.loc_apt_wrl;
        ASSERT_TRUE(a >= 0 && a < int(vec_apt.size()) && !vec_apt[a].rwy.empty());
        const vec_rwy_struct &r = vec_apt[a].rwy[0];
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, r.lat, r.lon, vec_apt[a].h);
        const float h = r.psi_true * DEG, sh = std::sin(h), ch = std::cos(h);
        auto at = [&](float back_m, float *p) {
            p[0] = x - sh * back_m;
            p[2] = z + ch * back_m;
            p[1] = y + std::tan(3.0f * DEG) * (back_m - r.len * 0.5f + 274.0f);
        };
        const int n = 900;
        for (int k = 0; k < n; ++k) {
            float *p = replay_ring[k].pln_loc;
            const float back = 4.0f * 1852.0f + (n - 1 - k) * 25.0f;
            at(back, p);
            // The first third is a wide turn onto the final.
            if (k < n / 3) {
                const float t = float(n / 3 - k) / float(n / 3);
                p[0] += ch * 6000.0f * t * t;
                p[2] += sh * 6000.0f * t * t;
            }
            replay_ring[k].net_time = 1.0f + 0.1f * k;
        }
        const float *last = replay_ring[n - 1].pln_loc;
        flt[0].x = last[0], flt[0].y = last[1], flt[0].z = last[2];
        flt[0].psi = r.psi_true;
        latlonel_with_xyz(&flt[0].lat, &flt[0].lon, &flt[0].h, flt[0].x, flt[0].y, flt[0].z);
        prg.paused = 1;
        // The region's list keeps its first 200 airports; the start airport is drawn among them.
        bool listed = false;
        for (int k = 0; k <= apt_lcl_max; ++k) listed = listed || apt_lcl_to_wrl[k] == a;
        if (!listed) apt_lcl_to_wrl[0] = a, apt_lcl_max = apt_lcl_max < 0 ? 0 : apt_lcl_max;
    }

    const int keep_top_win = wnd.top_win;
    const float keep_win_x = wnd.win_x, keep_win_y = wnd.win_y;
};

TEST_F(MapPictures, LocalMapShowsTheAircraftWhereItIs)
{
    prg.paused = 1;
    map_last_win = -999;
    set.mapW_tab = 3;
    mapv.map_zoom = 1.0f;
    open(15);
    ASSERT_GT(ren.hix, ren.lox);
    auto spot = [] {
        return std::make_pair(int(wnd.win_x + map_coord_x(flt[0].x)), int(wnd.win_y + map_coord_y(flt[0].z)));
    };
    const auto was = spot();
    const auto before = draw_test::screen_rgb();
    flt[0].x += 20000.0f;
    frames(1);
    const auto moved = spot();
    const auto after = draw_test::screen_rgb();
    auto changed_near = [&](std::pair<int, int> c) {
        int n = 0;
        for (int y = c.second - 8; y <= c.second + 8; ++y)
            for (int x = c.first - 8; x <= c.first + 8; ++x) {
                const size_t i = (size_t(y) * 1024 + size_t(x)) * 3;
                n += std::abs(before[i] - after[i]) + std::abs(before[i + 1] - after[i + 1]) > 40;
            }
        return n;
    };
    EXPECT_GT(changed_near(was), 30);
    EXPECT_GT(changed_near(moved), 30);
    // Nothing else on the map moved.
    EXPECT_EQ(changed_near({was.first, was.second + 60}), 0);
}

// The map just opened over the flight shows its ground on every frame, those drawn afresh
// and those put back from the map's kept picture alike (the flight's 3-D scene leaves state
// behind that the picture must not fall to).
TEST_F(MapPictures, LocalMapShowsTheGroundFromItsFirstFrames)
{
    prg.paused = 1;
    map_last_win = -999;
    set.mapW_tab = 2;  // light ground colours, far from the window's dark panel
    mapv.map_zoom = 1.0f;
    SIM_startwind(SIM_WIN_MAP, "");
    for (int frame = 1; frame <= 3; ++frame) {
        frames(1);
        ASSERT_EQ(wnd.top_win, SIM_WIN_MAP);
        const auto shot = draw_test::screen_rgb();
        // The map's rectangle in screen pixels, rows from the bottom.
        const int x1 = int(wnd.win_x + mapv.map_bound_x1) + 4, x2 = int(wnd.win_x + mapv.map_bound_x2) - 4;
        const int y1 = 768 - int(wnd.win_y + mapv.map_bound_y2) + 4, y2 = 768 - int(wnd.win_y + mapv.map_bound_y1) - 4;
        ASSERT_LT(x1, x2);
        ASSERT_LT(y1, y2);
        int light = 0, all = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x, ++all) {
                const size_t i = (size_t(y) * 1024 + size_t(x)) * 3;
                light += shot[i] + shot[i + 1] + shot[i + 2] > 360;
            }
        EXPECT_GT(light, all / 2) << "frame " << frame << " after opening";
    }
    set.mapW_tab = 0;
}

// The shipped tiles' synthesized roads reach the local map: the lines tab draws them, and
// without them the map's pixels along them go back to the ground beneath.
TEST_F(MapPictures, LocalMapShowsTheRoadsOfTheTiles)
{
    prg.paused = 1;
    map_last_win = -999;
    set.mapW_tab = 2;
    mapv.map_zoom = 4.0f;  // lines drawn opaque
    open(15);
    int roads = 0;
    for (int i = 0; i < REGN_I; ++i)
        for (int j = 0; j < REGN_J; ++j) roads += int(regn_cell_lines(i, j, 0).size());
    ASSERT_GT(roads, 0);
    frames(1);
    const auto with = draw_test::screen_rgb();
    for (int i = 0; i < REGN_I; ++i)
        for (int j = 0; j < REGN_J; ++j) regn_lines[i][j].roads.clear();
    regn_mesh_changed();  // the lines changed: the map's kept picture of them goes
    frames(1);
    const auto without = draw_test::screen_rgb();
    // Pixels of the map itself (not its buttons) that lose a light line.
    int gone = 0;
    for (int y = 20; y < 700; ++y)
        for (int x = 40; x < 880; ++x) {
            const size_t i = (size_t(y) * 1024 + size_t(x)) * 3;
            const int w = with[i] + with[i + 1] + with[i + 2], wo = without[i] + without[i + 1] + without[i + 2];
            gone += w > wo + 60;
        }
    EXPECT_GT(gone, 100);
    set.mapW_tab = 0;
    mapv.map_zoom = 1.0f;
}

TEST_F(MapPictures, OnePlaneButtonForOneAircraft)
{
    prg.paused = 1;
    open(15);
    // A click where the second slot's button sits (right of the map, not on it) chooses
    // that slot only when there is a second slot.
    for (int aircraft : {1, 2}) {
        set.draw_aircrafts = aircraft;
        set.map_place_plane = 0;
        inp.mx = wnd.win_dx - 101.0f, inp.my = wnd.win_dy - 245.0f + 4.0f;
        inp.mouse_clicked = 1;
        map_window(-999);
        inp.mouse_clicked = 0;
        EXPECT_EQ(set.map_place_plane, aircraft - 1) << aircraft;
        EXPECT_EQ(wnd.top_win, SIM_WIN_MAP);
    }
    set.draw_aircrafts = 1;
    set.map_place_plane = 0;
}

// The weather tab shows the radar's returns over the map while it rains (the picture the
// frame builds once a second, half see-through), and none in dry air.
TEST_F(MapPictures, WeatherTabShowsTheRadarInRainOnly)
{
    prg.paused = 1;
    map_last_win = -999;
    set.mapW_tab = 3;
    mapv.map_zoom = 1.0f;
    atm.rain_set = atm.tstm_set = 0.0f;
    open(15);
    frames(2);
    const auto dry = draw_test::screen_rgb();
    auto changed_from_dry = [&](const std::vector<unsigned char> &shot) {
        int n = 0;
        for (size_t i = 0; i + 2 < shot.size(); i += 3)
            n += std::abs(shot[i] - dry[i]) + std::abs(shot[i + 1] - dry[i + 1]) + std::abs(shot[i + 2] - dry[i + 2]) > 40;
        return n;
    };
    // Heavy rain over the region's field: past the next whole second the picture is rebuilt.
    atm.rain_set = 1.0f;
    frames(60);
    const int wet = changed_from_dry(draw_test::shoot("map_tab3_rain.png"));
    atm.rain_set = 0.0f;
    frames(2);
    const int dry_again = changed_from_dry(draw_test::screen_rgb());
    EXPECT_GT(wet, 20000) << "the rain's returns lie over the map";
    EXPECT_LT(dry_again, 200) << "no returns in dry air (the aircraft's blink aside)";
    set.mapW_tab = 0;
}

// The textured tab lays the region's ground at the map's own positions, which move with
// every zoom: a second frame at another zoom must not reuse the first frame's corners.
TEST_F(MapPictures, TexturedTabFollowsTheZoom)
{
    prg.paused = 1;
    map_last_win = -999;
    set.mapW_tab = 4;
    mapv.map_zoom = 2.0f;
    open(15);
    mapv.map_zoom = 3.0f;
    frames(1);
    const auto zoomed = draw_test::screen_rgb();
    // The same zoom drawn with everything built afresh.
    regn_mesh_changed();
    frames(1);
    const auto fresh = draw_test::screen_rgb();
    int changed = 0;
    for (size_t i = 0; i + 2 < zoomed.size(); i += 3)
        changed += std::abs(zoomed[i] - fresh[i]) + std::abs(zoomed[i + 1] - fresh[i + 1]) +
                       std::abs(zoomed[i + 2] - fresh[i + 2]) > 30;
    EXPECT_LT(changed, 200);
    set.mapW_tab = 0;
    mapv.map_zoom = 1.0f;
}

TEST_F(MapPictures, TabsInstructorGlobeAndTerrainPictures)
{
    fly_final();
    mapv.map_zoom = 1.5f * 1.5f * 1.5f * 1.5f;
    map_last_win = -999;  // a new window: the map centres on the aircraft
    for (int tab : {0, 2, 4}) {
        set.mapW_tab = tab;
        if (tab == 0) open(15);
        frames(2);
        char name[40];
        std::snprintf(name, sizeof name, "map_tab%d.png", tab);
        const auto shot = draw_test::shoot(name);
        // The track is drawn in red and yellow, tinted by the scene's light as every window is.
        EXPECT_GT(tinted_pixels_of(shot, 9) + tinted_pixels_of(shot, 10), 200) << tab;
    }

    SIM_startwind(WIN_MAIN, "");
    frames(1);
    std::memset(&net, 0, sizeof net);
    C_to_C(vec_apt[msc.loc_apt_wrl].id, map_ref_id);
    map_ref_apt = msc.plt_apt_wrl = msc.loc_apt_wrl;
    set.mapW_tab = 0;
    open(18);
    frames(2);
    draw_test::shoot("map_instructor.png");

    mapv.map_zoom = 1.0f;
    open(17);
    frames(30);
    draw_test::shoot("map_globe.png");
    SIM_startwind(WIN_MAIN, "");
    frames(1);

    // A high view from the south-west over the region; the sea in the water colour.
    ren.circ_the_rad = 25.0f * DEG;
    ren.circ_psi_rad = 30.0f * DEG;
    view_key_time = clk.elapsed_time + 100.0f;
    ren.rgb_water[0] = 0.16f, ren.rgb_water[1] = 0.27f, ren.rgb_water[2] = 0.38f;
    open(16);
    map3d_zoom = 0.8f;
    frames(60);
    const auto terrain = draw_test::shoot("map_terrain_3d.png");
    // The picture is more than its sky.
    float sky[3];
    map_sky_rgb(sky);
    int ground = 0;
    for (int y = 200; y < 500; ++y)
        for (int x = 200; x < 800; ++x) {
            const size_t i = (size_t(y) * 1024 + size_t(x)) * 3;
            ground += std::abs(terrain[i] - int(sky[0] * 255)) + std::abs(terrain[i + 2] - int(sky[2] * 255)) > 40;
        }
    EXPECT_GT(ground, 1000);
}

}  // namespace

// The instructor map opened from the menu on a final, no reference field typed: the field is the
// flight's airport, and the profile strip below the map shows its final at the profile's own
// scale, whatever the map's zoom (at the whole region's it was a line to 30,000 ft).
std::vector<float> profile_heights;
map_draw_calls kept_map_draw;

TEST_F(MapPictures, TheInstructorMapOpensOnTheFlightsAirportWithItsFinalInTheProfile)
{
    fly_final();
    std::memset(&net, 0, sizeof net);
    map_ref_id[0] = 0;
    map_last_win = -999;
    mapv.map_zoom = 1.0f;  // the whole region
    APPLICATION_handlemenu(CMD_INSTRUCTOR_MAP);
    frames(2);
    ASSERT_EQ(wnd.top_win, SIM_WIN_INSTRUCTOR_MAP);
    EXPECT_STREQ(map_ref_id, vec_apt[msc.loc_apt_wrl].id);
    EXPECT_EQ(msc.plt_apt_wrl, msc.loc_apt_wrl);
    // The height scale's labels, left in the strip (y 15 .. 205).
    profile_heights.clear();
    kept_map_draw = map_draw;
    map_draw.number = [](int colour, float x, float y, float value, int digits, int decimals, int sign, int font) {
        if (font == 105 && y < 210.0f && x < mapv.map_bound_x1 + 40.0f) profile_heights.push_back(value);
        kept_map_draw.number(colour, x, y, value, digits, decimals, sign, font);
    };
    frames(1);
    map_draw = kept_map_draw;
    ASSERT_FALSE(profile_heights.empty());
    const float top = *std::max_element(profile_heights.begin(), profile_heights.end());
    // A 10 nm final at 3 degrees is 3,200 ft up; the strip reaches a little above.
    EXPECT_GE(top, 2000.0f);
    EXPECT_LE(top, 5000.0f);
    draw_test::shoot("map_instructor_profile.png");
}

// The instructor's runway buttons at a heliport: a pad's end ("PAD H1to North") is wider than
// the room left of the "short" button. Every row's first button stays inside the window, its
// text clear of the window's edge, and ends before the "short" button beside it begins.
TEST_F(MapPictures, InstructorRunwayButtonsStayInTheirColumn)
{
    fly_final();
    // A heliport of the loaded region, as the panel lists them.
    int a = -1;
    for (int k = 0; k <= apt_lcl_max && k < APT_LCL_SLOTS && a < 0; ++k) {
        const int i = apt_lcl_to_wrl[k];
        if (i < 0 || i >= int(vec_apt.size()) || !vec_apt[i].inreg) continue;
        for (const vec_rwy_struct &r : vec_apt[i].rwy)
            if (r.numstr[0] == 'H') a = i;
    }
    ASSERT_GE(a, 0) << "no heliport in the region";
    std::memset(&net, 0, sizeof net);
    C_to_C(vec_apt[a].id, map_ref_id);
    map_ref_apt = msc.plt_apt_wrl = a;
    set.mapW_tab = 0;
    open(18);
    struct glyph {
        float x, y;
        int c;
    };
    std::vector<glyph> drawn;
    char_test_hook = [&](float x, float y, int c, int) { drawn.push_back({x, y, c}); };
    frames(1);
    char_test_hook = nullptr;
    int rows = 0;
    for (size_t i = 0; i + 5 <= drawn.size(); ++i) {
        std::string word;
        for (size_t k = i; k < i + 5; ++k) word += char(drawn[k].c);
        if (word != "short" || drawn[i].x - wnd.win_x > 120) continue;
        ++rows;
        // The label is what this row drew before "short", left of it.
        float left = 1e9f, right = -1e9f;
        for (const glyph &g : drawn)
            if (g.y == drawn[i].y && g.x < drawn[i].x) {
                left = std::min(left, g.x);
                right = std::max(right, g.x + str_dx(std::string(1, char(g.c)).c_str()));
            }
        ASSERT_LT(left, right) << "row " << rows << " has no label";
        // Each button reaches 10.5 units past its text on either side.
        EXPECT_GE(left - 10.5f, wnd.win_x) << "row " << rows;
        EXPECT_LE(right + 10.5f, drawn[i].x - 10.5f) << "row " << rows;
    }
    EXPECT_GE(rows, 2);
}

// The instructor map's column heads stand in a band of their own: no letter of "TAKEOFF   FINAL
// APPROACH" lies on the reference field's box above it or on a button of the runway rows below
// (it lay under the first row's buttons), and no two texts of the column cross.
TEST_F(MapPictures, InstructorHeadsStandClearOfTheFieldAndTheButtons)
{
    fly_final();
    std::memset(&net, 0, sizeof net);
    C_to_C(vec_apt[msc.loc_apt_wrl].id, map_ref_id);
    map_ref_apt = msc.plt_apt_wrl = msc.loc_apt_wrl;
    set.mapW_tab = 0;
    open(18);
    std::vector<kvtest::drawn_glyph> g = kvtest::glyphs_of_frame([] { frames(1); });
    // The instructor's column, left of the map.
    g.erase(std::remove_if(g.begin(), g.end(), [](const kvtest::drawn_glyph &e) { return e.x1 - wnd.win_x > 170; }),
            g.end());
    int heads = -1, field = -1;
    for (const kvtest::drawn_glyph &e : g) {
        const std::string text = kvtest::run_text(g, e.run);
        if (text == "TAKEOFF   FINAL APPROACH") heads = e.run;
        if (text == map_ref_id) field = e.run;
    }
    ASSERT_GE(heads, 0);
    ASSERT_GE(field, 0);
    struct box {
        float x1, y1, x2, y2;
        std::string what;
    };
    std::vector<box> boxes;
    auto run_box = [&](int run) {
        box b{1e9f, 1e9f, -1e9f, -1e9f, kvtest::run_text(g, run)};
        for (const kvtest::drawn_glyph &e : g)
            if (e.run == run) b.x1 = std::min(b.x1, e.x1), b.x2 = std::max(b.x2, e.x2), b.y1 = e.y1;
        return b;
    };
    // The field's box is 26 units high about a point 3 above its text.
    box f = run_box(field);
    boxes.push_back({f.x1 - 8, f.y1 - 10, f.x1 + 38, f.y1 + 16, "the reference field"});
    // A button reaches 10.5 units past its label on either side and 13 above and below its
    // centre, 4 above the label; every text below the heads is a button's.
    const float heads_y = run_box(heads).y1;
    for (int run = 0; run <= g.back().run; ++run) {
        box b = run_box(run);
        if (b.x1 > b.x2 || b.y1 >= heads_y) continue;
        boxes.push_back({b.x1 - 10.5f, b.y1 - 9, b.x2 + 10.5f, b.y1 + 17, "the button \"" + b.what + "\""});
    }
    ASSERT_GE(boxes.size(), 3u) << "no runway rows";
    for (const kvtest::drawn_glyph &e : g) {
        if (e.run != heads || e.c == ' ') continue;
        for (const box &b : boxes)
            EXPECT_FALSE(e.x1 < b.x2 && b.x1 < e.x2 && e.y1 < b.y2 && b.y1 < e.y2) << e.c << " on " << b.what;
    }
    for (const std::string &c : kvtest::crossings(g)) ADD_FAILURE() << c;
}

}  // namespace map_pictures_test
