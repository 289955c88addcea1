// The settings windows drawn on a real display: each draws its controls (more than the
// empty frame it replaces), and clicks and drags on its controls write the settings they
// name. The weather and failures pictures are left beside the build.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "IO_WPN.H"
#include "PANEL.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_SETTINGS.H"
#include "draw_test.H"
#include "io_temp_dir.H"
#include "screen_shot.H"
#include "window_clicks.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace settings_windows_test {

namespace {

using window_clicks::click;
using window_clicks::differing;
using window_clicks::drag;
using window_clicks::frame;

struct recorded {
    std::vector<int> events;
    int radar = 0, symbols = 0, blocks = 0;
    std::vector<int> commands;
    std::vector<std::string> opened;
    std::vector<std::string> notices;
};
recorded rec;

class SettingsWindows : public draw_test::DrawTest {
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
        kvtest::clear_shared_records();
        go_to_planet(0, 0);
        vec_apt.clear();
        set.draw_aircrafts = 1;  // no traffic: opening a window would fill its slots from the disk
        rec = recorded{};
        settings_call = settings_calls_default();
        settings_call.plugin_event = [](int e, int, int, int, int) { return rec.events.push_back(e), 1; };
        settings_call.radar_image = [](float, float, float, float, float, float, float, float, float, float, float,
                                       float, float) { ++rec.radar; };
        settings_call.plane_symbol = [](float, float, int, int, int type, int) { rec.symbols += type == 99; };
        settings_call.reset_block = [](int, int) { ++rec.blocks; };
        settings_call.startwind = [](int, const char *why) { rec.opened.push_back(why); };
        settings_call.command = [](int code) { rec.commands.push_back(code); };
        alert_test_hook = [](int type, const char *const lines[4]) {
            if (type == ALERT_FATAL) {
                std::fprintf(stderr, "fatal alert: %s | %s\n", lines[0], lines[1]);
                throw fatal_alert{type};
            }
            rec.notices.push_back(lines[0]);
        };
        weather_window_reset();
    }
    void TearDown() override
    {
        settings_call = settings_calls_default();
        men_path[0] = txt_path[0] = 0;
        wnd.top_win = WIN_MAIN;
        vec_apt.clear();
        DrawTest::TearDown();
    }
};

TEST_F(SettingsWindows, EachWindowDrawsMoreThanItsEmptyFrame)
{
    pln[0].num_engines = 2;
    pln[0].m_max = 1000.0f;
    pln[0].m_empty = 600.0f;
    const struct {
        int win;
        void (*fn)();
    } windows[] = {{6, rendering_window}, {8, weather_window},  {9, date_time_window},
                   {10, weapons_window},  {11, failures_window}, {22, planet_consts_window}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.win);
        SIM_startwind(w.win, "test");
        EXPECT_EQ(sim_window_row(w.win), w.fn);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        OGL_plot_background();
        BTN_fillwin(1, 18);  // the empty frame these windows replace
        BTN_zap_boxes(0);
        const auto empty = draw_test::screen_rgb();
        sim_window_frame(w.win);
        frame(w.fn);
        const std::string file = "settings_window_" + std::to_string(w.win) + ".png";
        EXPECT_GT(differing(empty, draw_test::shoot(file.c_str())), 5000);
        // The window leaves the 2-D state as it found it: no lighting, no depth test.
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    }
    EXPECT_EQ(sim_window_row(SIM_WIN_JOYSTICK), joystick_window);
    EXPECT_EQ(sim_window_row(99), nullptr);
}

TEST_F(SettingsWindows, RenderingControlsWriteTheirSettings)
{
    SIM_startwind(SIM_WIN_RENDERING, "test");
    dsp.col_res_req = 24;
    dsp.x_res_req = 900;
    set.draw_aircrafts = 4;
    frame(rendering_window);
    EXPECT_EQ(dsp.col_res_req, 16);
    EXPECT_EQ(dsp.x_res_req, 1024);  // a width below 1024 cannot be entered
    EXPECT_TRUE(rec.events.empty());
    dsp.col_res_req = 32;
    frame(rendering_window);
    EXPECT_EQ(dsp.col_res_req, 32);

    click(rendering_window, 175.0f, 406.0f);  // the aircraft count's units, up
    EXPECT_EQ(set.draw_aircrafts, 5);
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0], 7);
    frame(rendering_window);
    EXPECT_EQ(rec.events.size(), 1u);

    set.draw_vectors = 1;
    set.show_cars = 1;
    click(rendering_window, 270.0f, 578.0f);  // roads off
    EXPECT_EQ(set.draw_vectors, 0);
    EXPECT_EQ(set.show_cars, 0);
    click(rendering_window, 270.0f, 548.0f);  // cars cannot come on without roads
    EXPECT_EQ(set.show_cars, 0);
    set.draw_parked_aircraft = 0;
    click(rendering_window, 470.0f, 488.0f);  // parked aircraft, beside the taxi lines
    EXPECT_EQ(set.draw_parked_aircraft, 1);

    // A language click, also on the current one, reads the texts again.
    C_to_C("scribbled", lng.text[121]);
    click(rendering_window, 40.0f, 599.0f);
    EXPECT_EQ(lng.lang, 0);
    EXPECT_STREQ(lng.text[121], "width|pixels");
    // Korean: English texts and one notice.
    C_to_C("scribbled", lng.text[121]);
    click(rendering_window, 40.0f, 499.0f);
    EXPECT_EQ(lng.lang, 5);
    EXPECT_EQ(lang_loaded, 0);
    EXPECT_STREQ(lng.text[121], "width|pixels");
    EXPECT_EQ(rec.notices.size(), 1u);
    frame(rendering_window);
    EXPECT_EQ(rec.notices.size(), 1u);
    lng.lang = 0;
    VEZEZU_setupforlang(0);
}

// The language buttons name the languages as the first start's chooser does, spelled right.
TEST_F(SettingsWindows, RenderingWindowNamesEachLanguage)
{
    SIM_startwind(SIM_WIN_RENDERING, "test");
    std::string drawn;
    char_test_hook = [&](float, float, int c, int) { drawn += static_cast<char>(c); };
    frame(rendering_window);
    char_test_hook = nullptr;
    for (const char *name : {"English", "French", "German", "Italian", "Spanish", "Korean", "Portuguese"})
        EXPECT_NE(drawn.find(name), std::string::npos) << name;
    EXPECT_EQ(drawn.find("Portugese"), std::string::npos);
}

TEST_F(SettingsWindows, WeatherPageKeepsItsRulesAndDrawsTheRadarOnlyInRain)
{
    SIM_startwind(SIM_WIN_WEATHER, "test");
    set.wxrW_tab = 0;
    atm.set_wind_alt_mtrs[0] = 500.0f * con.fttomtrs;
    atm.set_wind_alt_mtrs[1] = 800.0f * con.fttomtrs;
    atm.set_wind_alt_mtrs[2] = 20000.0f * con.fttomtrs;
    frame(weather_window);
    EXPECT_NEAR(atm.set_wind_alt_mtrs[0] * con.mtrstoft, 1000.0f, 0.1f);
    EXPECT_NEAR(atm.set_wind_alt_mtrs[1] * con.mtrstoft, 2000.0f, 0.1f);
    EXPECT_NEAR(atm.set_wind_alt_mtrs[2] * con.mtrstoft, 20000.0f, 0.5f);
    EXPECT_EQ(rec.radar, 0);
    EXPECT_EQ(rec.symbols, 1);

    atm.cld_type[0] = 4;
    atm.rain_set = 0.3f;
    frame(weather_window);
    EXPECT_EQ(rec.radar, 1);
    atm.rain_set = 0.9f;
    frame(weather_window);
    EXPECT_EQ(atm.rway_fric_code, 2);

    // Dragging a wind slider writes its layer.
    drag(weather_window, 430.0f + 78.0f, 580.0f);  // layer 1's speed, half way
    EXPECT_NEAR(atm.set_wind_spd_kts[1], 50.0f, 1.0f);

    click(weather_window, 833.5f, 35.0f);  // new terrain seed
    EXPECT_EQ(rec.blocks, 6);
    EXPECT_TRUE(rec.opened.empty());
    click(weather_window, 501.0f, 35.0f);  // random weather, and the window closes
    ASSERT_EQ(rec.opened.size(), 1u);
    EXPECT_EQ(rec.opened[0], "from randomize weather");

    // Mars: the page is dry whatever the panel holds.
    go_to_planet(1, 0);
    atm.cld_type[0] = atm.cld_type[1] = 4;
    atm.rain_set = atm.tstm_set = 0.7f;
    atm.use_realwxr = 1;
    frame(weather_window);
    EXPECT_EQ(atm.cld_type[0] + atm.cld_type[1], 0);
    EXPECT_EQ(atm.rain_set + atm.tstm_set, 0.0f);
    EXPECT_EQ(atm.use_realwxr, 0);
    go_to_planet(0, 0);

    // The sea page: 10 ft waves are 120 ft long and run at about 14.7 knots.
    click(weather_window, 62.0f + 88.0f, wnd.win_dy - 38.0f);
    EXPECT_EQ(set.wxrW_tab, 1);
    atm.wave_amp = 10.0f * con.fttomtrs;
    atm.wave_dir = 45;
    frame(weather_window);
    EXPECT_NEAR(atm.wave_length * con.mtrstoft, 120.0f, 0.05f);
    EXPECT_NEAR(atm.wave_speed * con.msctokts, 14.7f, 0.05f);
    EXPECT_EQ(atm.wave_dir, 45);
}

TEST_F(SettingsWindows, WeatherPicture)
{
    SIM_startwind(SIM_WIN_WEATHER, "test");
    set.wxrW_tab = 0;
    atm.cld_type[0] = 4;
    atm.base_h_MSL[0] = 1500.0f;
    atm.tops_h_MSL[0] = 3000.0f;
    atm.rain_set = 0.9f;
    atm.tstm_set = 0.3f;
    atm.vis_rep = 5.0f * con.nmtomtrs;
    atm.rway_fric_code = 2;
    atm.therm_alt_ft = 8000.0f;
    atm.therm_prt = 0.2f;
    atm.therm_vvi_fpm = 600.0f;
    for (int k = 0; k < 3; ++k) {
        atm.set_wind_alt_mtrs[k] = (2000.0f + 8000.0f * k) * con.fttomtrs;
        atm.set_wind_spd_kts[k] = 10.0f + 15.0f * k;
        atm.set_wind_dir_true[k] = 240.0f + 10.0f * k;
    }
    ren.lox = -100000, ren.hix = 100000, ren.loz = -100000, ren.hiz = 100000;
    flt[0].x = 20000.0f, flt[0].z = -30000.0f;
    settings_call.radar_image = settings_calls_default().radar_image;
    settings_call.plane_symbol = settings_calls_default().plane_symbol;
    build_radar_texture();
    frame(weather_window);
    const auto shot = draw_test::shoot("weather_window.png");
    EXPECT_LT(draw_test::pixels_of(shot, 36), 1024 * 768 * 9 / 10);
}

// The radar's picture is built once a second; the same picture still in its slot is not loaded
// again (a load waits for the frame that drew from it), a changed field or a slot taken from it is.
TEST_F(SettingsWindows, TheRadarPictureIsLoadedOnlyWhenItChanges)
{
    OGL_fill_palette();
    atm.rain_set = 1.0f;
    static float kept[256][256];
    std::memcpy(kept, precip_grid, sizeof kept);
    for (auto &col : precip_grid)
        for (float &v : col) v = 0.5f;
    const int slot = TEX_RADAR.lo;
    const GLuint name = GLuint(slot);
    // The slot emptied first: a test before in this process may have left this very picture in it.
    glDeleteTextures(1, &name);
    OGL_forget_bindings();
    const unsigned before = OGL_texture_loads(slot);
    build_radar_texture();
    ASSERT_EQ(OGL_texture_loads(slot), before + 1);
    build_radar_texture();
    EXPECT_EQ(OGL_texture_loads(slot), before + 1) << "the same picture was loaded again";
    precip_grid[7][9] = 1.0f;
    build_radar_texture();
    EXPECT_EQ(OGL_texture_loads(slot), before + 2) << "a changed field was not loaded";
    glDeleteTextures(1, &name);
    OGL_forget_bindings();
    build_radar_texture();
    EXPECT_EQ(OGL_texture_loads(slot), before + 3) << "an emptied slot was not loaded again";
    std::memcpy(precip_grid, kept, sizeof kept);
    atm.rain_set = 0.0f;
}

TEST_F(SettingsWindows, DateAndTimeFollowTheLongitude)
{
    SIM_startwind(SIM_WIN_DATE_TIME, "test");
    msc.locl_time = 23.0f * 3600.0f;
    msc.sys_offset_hours = 0.0f;
    flt[0].lon = -117.5f;
    frame(date_time_window);
    EXPECT_FLOAT_EQ(msc.zulu_time, 7.0f * 3600.0f);
    // The time slider sets the local time.
    drag(date_time_window, 36.0f + 250.0f, 200.0f);
    EXPECT_NEAR(msc.locl_time, 43200.0f, 200.0f);
}

TEST_F(SettingsWindows, FailureRowsShowOnlyWhatTheAircraftHas)
{
    pln[0].num_engines = 2;
    SIM_startwind(SIM_WIN_FAILURES, "test");
    const float top = wnd.win_dy - 90.0f;
    set.failW_tab = 0;
    mean_time_between_failure_hrs = 250.0f;
    click(failures_window, MEAN_TIME_FIELD_X + 25.0f, top + 6.0f);  // page 0's field: hundreds, up
    EXPECT_FLOAT_EQ(mean_time_between_failure_hrs, 350.0f);

    set.failW_tab = 3;
    flt[0].fail_stat[FAIL_ENGINE_FIRST + 2] = FAIL_MODE_ABOVE_SPEED;  // engine 3 of a twin: hidden, kept
    flt[0].fail_stat[FAIL_ENGINE_FIRST] = FAIL_MODE_FAIL_KEY;
    flt[0].fail_tm_v[FAIL_ENGINE_FIRST] = 12.0f;
    flt[0].fail_stat[FAIL_ENGINE_FIRST + 1] = FAIL_MODE_MEAN_TIME;
    flt[0].fail_tm_v[FAIL_ENGINE_FIRST + 1] = 12.0f;
    flt[0].tire_drag_dis[70] = 3.0f;
    frame(failures_window);
    EXPECT_EQ(flt[0].fail_stat[FAIL_ENGINE_FIRST + 2], FAIL_MODE_ABOVE_SPEED);
    EXPECT_EQ(flt[0].tire_drag_dis[70], 0.0f);
    // The value field is there for mode 1 and not for mode 5: a click on its tens goes up only
    // in the first.
    click(failures_window, 200.0f + 78.0f + 15.0f, top + 6.0f);
    EXPECT_FLOAT_EQ(flt[0].fail_tm_v[FAIL_ENGINE_FIRST], 12.0f);
    click(failures_window, 200.0f + 78.0f + 15.0f, top - 40.0f + 6.0f);
    EXPECT_FLOAT_EQ(flt[0].fail_tm_v[FAIL_ENGINE_FIRST + 1], 22.0f);

    const auto shot = draw_test::shoot("failures_window.png");
    EXPECT_LT(draw_test::pixels_of(shot, 36), 1024 * 768 * 9 / 10);

    // Clear: every mode, on every page and of absent engines, and the over-speed flags.
    flt[0].fail_stat[FAIL_NAV2] = FAIL_MODE_FAILED;
    flt[0].over_vne = 1;
    click(failures_window, 918.0f, wnd.win_dy - 35.0f);
    for (int k = 0; k < FAIL_KINDS; ++k) ASSERT_EQ(flt[0].fail_stat[k], FAIL_MODE_RANDOM) << k;
    EXPECT_EQ(flt[0].over_vne, 0);
    EXPECT_FLOAT_EQ(flt[0].fail_tm_v[FAIL_ENGINE_FIRST + 1], 22.0f);

    // A mode that is no mode is shown and kept as 0, with one line in the alert log.
    kvtest::temp_dir dir;
    std::FILE *log = std::fopen((dir.path() / "Error.out").string().c_str(), "w+");
    std::FILE *keep = xer;
    xer = log;
    flt[0].fail_stat[FAIL_ENGINE_FIRST + 1] = 9;
    frame(failures_window);
    frame(failures_window);
    xer = keep;
    EXPECT_EQ(flt[0].fail_stat[FAIL_ENGINE_FIRST + 1], FAIL_MODE_RANDOM);
    const std::string text = read_stream(log);
    std::fclose(log);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("kind " + std::to_string(FAIL_ENGINE_FIRST + 1)), std::string::npos) << text;
    // A kind outside the table draws nothing and changes nothing.
    util_set_fail_sit(FAIL_KINDS, 100.0f, 100.0f, "none");
    util_set_fail_sit(-1, 100.0f, 100.0f, "none");
}

// The mean-time page is more than one field: under the field, where the other pages' rows
// begin, a line on what the mean time does and a row for each mode the rows take.
TEST_F(SettingsWindows, TheMeanTimePageSaysWhatEachModeDoes)
{
    SIM_startwind(SIM_WIN_FAILURES, "test");
    set.failW_tab = 0;
    frame([] {
        BTN_fillwin(1, 18);
        BTN_zap_boxes(0);
    });
    const auto empty = draw_test::screen_rgb();
    frame(failures_window);
    const auto page = draw_test::shoot("failures_mean_time.png");
    // The text drawn in a band of the page (layout units, y up).
    auto drawn = [&](float y1, float y2) {
        int n = 0;
        for (int y = static_cast<int>(y1); y < static_cast<int>(y2); ++y)
            for (int x = 60; x < 1000; ++x) {
                const size_t i = (static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)) * 3;
                n += std::abs(empty[i] - page[i]) + std::abs(empty[i + 1] - page[i + 1]) +
                         std::abs(empty[i + 2] - page[i + 2]) >
                     24;
            }
        return n;
    };
    const float top = wnd.win_dy - 90.0f;
    EXPECT_GT(drawn(top - 5.0f, top + 25.0f), 300) << "the field on the first row";
    EXPECT_GT(drawn(top - 100.0f, top - 30.0f), 300) << "what the mean time does";
    for (int m = 0; m < 7; ++m) {
        const float y = top - 125.0f - 25.0f * static_cast<float>(m);
        EXPECT_GT(drawn(y - 4.0f, y + 16.0f), 200) << "mode " << m;
    }
}

TEST_F(SettingsWindows, WeightSlidersStayWithinTheAircraftsLimits)
{
    pln_struct &a = pln[0];
    a.m_empty = 600.0f;
    a.m_max = 1000.0f;
    a.m_fuel_tot = 300.0f;
    a.num_tanks = 2;
    a.tank_rat[0] = 2.0f / 3.0f;
    a.tank_rat[1] = 1.0f / 3.0f;
    a.m_jettison = 0.1f;
    a.jato_dur = 0.0f;
    SIM_startwind(SIM_WIN_WEAPONS, "test");
    set.wpnW_tab = 0;
    const float x = 300.0f;
    drag(weapons_window, x + 300.0f, 450.0f);  // the fuel total far past the tanks
    EXPECT_FLOAT_EQ(flt[0].m_fuel[0], 200.0f);
    EXPECT_FLOAT_EQ(flt[0].m_fuel[1], 100.0f);
    drag(weapons_window, x + 300.0f, 395.0f);  // the second tank alone
    EXPECT_FLOAT_EQ(flt[0].m_fuel[1], 100.0f);
    drag(weapons_window, x + 20.0f, 395.0f);
    EXPECT_NEAR(flt[0].m_fuel[1], 20.0f / 312.0f * 1500.0f, 0.5f);
    // No jettisonable load worth a slider, nor rockets: nothing there to drag.
    drag(weapons_window, x + 200.0f, 300.0f);
    drag(weapons_window, x + 200.0f, 330.0f);
    EXPECT_EQ(flt[0].m_jettison, 0.0f);
    EXPECT_EQ(flt[0].jato_left, 0.0f);
    a.m_jettison = 50.0f;
    drag(weapons_window, x + 300.0f, 300.0f);
    EXPECT_FLOAT_EQ(flt[0].m_jettison, 50.0f);
    EXPECT_NEAR(flt[0].m_total, 600.0f + 200.0f + flt[0].m_fuel[1] + 50.0f, 0.01f);

    // The weapons page: unloading a station keeps its file name.
    set.wpnW_tab = 1;
    C_to_C("bomb.wpn", a.wpn_name[0]);
    a.wpn[0].type = 5;
    click(weapons_window, 72.0f, 303.0f);
    EXPECT_EQ(a.wpn[0].type, 0);
    EXPECT_STREQ(a.wpn_name[0], "bomb.wpn");
    EXPECT_FLOAT_EQ(a.wpn[0].z, -5.0f);  // the preview's place
}

TEST_F(SettingsWindows, WeaponPreviewDrawsAndPutsTheGlStateBack)
{
    SIM_startwind(SIM_WIN_WEAPONS, "test");
    set.wpnW_tab = 1;
    C_to_C("Missile.wpn", pln[0].wpn_name[0]);
    char path[500];
    C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Weapons/Missile.wpn").c_str(), path);
    ASSERT_EQ(IO_wpn(0, 0, 0, "Missile.wpn", path, 1), 1);
    ASSERT_NE(pln[0].wpn[0].type, 0);
    weapon_preview_slot = 0;
    weapon_preview = weapon_preview_motion{};

    GLint viewport[4], after_viewport[4];
    GLfloat projection[16], after_projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    ren.view_lo_xyz[0] = -7.0f;
    ren.view_hi_xyz[2] = 9.0f;
    frame(weapons_window);
    const auto with = draw_test::shoot("settings_window_weapon.png");
    glGetIntegerv(GL_VIEWPORT, after_viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, after_projection);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(after_viewport[k], viewport[k]);
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(after_projection[k], projection[k]);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), depth);
    EXPECT_FLOAT_EQ(ren.view_lo_xyz[0], -7.0f);
    EXPECT_FLOAT_EQ(ren.view_hi_xyz[2], 9.0f);
    EXPECT_FLOAT_EQ(pln[0].wpn[0].psi, weapon_preview.psi);

    // The same frame with the station empty: the weapon was what differed.
    pln[0].wpn[0].type = 0;
    frame(weapons_window);
    EXPECT_GT(differing(with, draw_test::screen_rgb()), 300);
}

TEST_F(SettingsWindows, HostileValuesEndWithinTheirFieldsRanges)
{
    // Values a damaged preference file, a situation or a peer may leave: huge, negative, not
    // a number. One frame of the window brings each into its field's range.
    const float huge = 3.0e38f, nan = NAN;
    pln[0].m_max = 1000.0f;
    pln[0].m_fuel_tot = 300.0f;
    pln[0].num_tanks = 1;
    pln[0].tank_rat[0] = 1.0f;
    pln[0].m_jettison = 40.0f;
    struct row {
        const char *what;
        int win, tab;
        void (*set)(float v);
        float (*get)();
        float v, lo, hi;
    };
    const row rows[] = {
        {"FOV", 6, 0, [](float v) { ren.FOV = v; }, [] { return ren.FOV; }, huge, 15.0f, 160.0f},
        {"FOV", 6, 0, [](float v) { ren.FOV = v; }, [] { return ren.FOV; }, nan, 15.0f, 160.0f},
        {"frame-rate limit", 6, 0, [](float v) { clk.prd_max = v; }, [] { return clk.prd_max; }, -1.0f, 0.01f, 0.08f},
        {"frame-rate limit", 6, 0, [](float v) { clk.prd_max = v; }, [] { return clk.prd_max; }, nan, 0.01f, 0.08f},
        {"width", 6, 0, [](float v) { dsp.x_res_req = static_cast<int>(v); },
         [] { return static_cast<float>(dsp.x_res_req); }, -5.0f, 1024.0f, 9999.0f},
        {"aircraft", 6, 0, [](float v) { set.draw_aircrafts = static_cast<int>(v); },
         [] { return static_cast<float>(set.draw_aircrafts); }, 2.0e9f, 1.0f, 10.0f},
        {"view offset", 6, 0, [](float v) { ren.off_lat_rat = v; }, [] { return ren.off_lat_rat; }, -huge, -9.9f, 9.9f},
        {"real weather check", 8, 0, [](float v) { set.check_real_weather_time_sec = v; },
         [] { return set.check_real_weather_time_sec; }, huge, 60.0f, 900.0f},
        {"wind layer", 8, 0, [](float v) { atm.set_wind_alt_mtrs[1] = v; }, [] { return atm.set_wind_alt_mtrs[1]; }, nan,
         1000.0f * con.fttomtrs, 99999.0f * con.fttomtrs},
        {"thermal tops", 8, 0, [](float v) { atm.therm_alt_ft = v; }, [] { return atm.therm_alt_ft; }, -huge, 0.0f,
         99999.0f},
        {"wave height", 8, 1, [](float v) { atm.wave_amp = v; }, [] { return atm.wave_amp; }, huge, 0.0f,
         20.0f * con.fttomtrs + 1e-4f},
        {"failure value", 11, 1,
         [](float v) { flt[0].fail_tm_v[FAIL_VACUUM] = v, flt[0].fail_stat[FAIL_VACUUM] = FAIL_MODE_TIMER; },
         [] { return flt[0].fail_tm_v[FAIL_VACUUM]; }, -huge, 0.0f, 999.99f},
        {"failure mode", 11, 1, [](float v) { flt[0].fail_stat[FAIL_PITOT_STATIC] = static_cast<int>(v); },
         [] { return static_cast<float>(flt[0].fail_stat[FAIL_PITOT_STATIC]); }, -7.0f, float(FAIL_MODE_RANDOM),
         float(FAIL_MODE_FAILED)},
        {"payload", 10, 0, [](float v) { flt[0].m_fixed = v; }, [] { return flt[0].m_fixed; }, nan, 0.0f, 1500.0f},
        {"tank", 10, 0, [](float v) { flt[0].m_fuel[0] = v; }, [] { return flt[0].m_fuel[0]; }, huge, 0.0f, 300.0f},
        {"jettison", 10, 0, [](float v) { flt[0].m_jettison = v; }, [] { return flt[0].m_jettison; }, -huge, 0.0f, 40.0f},
        {"sea-level pressure", 22, 0, [](float v) { con.sl_P_pas = v; }, [] { return con.sl_P_pas; }, -huge, 1.0f,
         99999999.0f},
        {"planet radius", 22, 0, [](float v) { con.planet_rad = v; }, [] { return con.planet_rad; }, nan, 1.0e5f,
         999999.0e3f},
    };
    void (*const windows[23])() = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, rendering_window,
                                   nullptr, weather_window, date_time_window, weapons_window, failures_window,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, planet_consts_window};
    kvtest::temp_dir dir;
    std::FILE *log = std::fopen((dir.path() / "Error.out").string().c_str(), "w+");
    std::FILE *keep = xer;
    xer = log;
    for (const row &r : rows) {
        SIM_startwind(r.win, "test");
        set.wxrW_tab = set.wpnW_tab = set.failW_tab = r.tab;
        r.set(r.v);
        frame(windows[r.win]);
        const float got = r.get();
        EXPECT_TRUE(got >= r.lo && got <= r.hi) << r.what << " from " << r.v << " is " << got;
        go_to_planet(0, 0);
        set.draw_aircrafts = 1;  // no traffic for the next window to load
    }
    xer = keep;
    std::fclose(log);
}

TEST_F(SettingsWindows, PlanetStandardsAndTypedConstants)
{
    SIM_startwind(SIM_WIN_PLANET_CONSTS, "test");
    go_to_planet(0, 0);
    prg.planet = 0;
    click(planet_consts_window, 300.0f, 315.0f);  // Mars standard: a switch of planet
    ASSERT_EQ(rec.commands.size(), 1u);
    EXPECT_EQ(rec.commands[0], CMD_FLY_ON_MARS);
    EXPECT_NEAR(con.planet_rad / 1000.0f, 3396.0f, 0.5f);
    EXPECT_FLOAT_EQ(con.sl_T_cel, -60.0f);
    EXPECT_FLOAT_EQ(con.sl_P_pas, 920.0f);
    click(planet_consts_window, 300.0f, 315.0f);  // already there: constants only
    EXPECT_EQ(rec.commands.size(), 1u);

    go_to_planet(0, 0);
    frame(planet_consts_window);
    const float g = con.lcl_g;
    EXPECT_NEAR(g, 9.8f, 0.05f);
    click(planet_consts_window, 100.0f + 25.0f, 321.0f);  // the radius's thousands of km, up
    EXPECT_NEAR(con.planet_rad, 7378145.0f, 1.0e3f);
    frame(planet_consts_window);
    EXPECT_LT(con.lcl_g, g);
    con.lcl_g = 50.0f;  // typed G does not last
    frame(planet_consts_window);
    EXPECT_LT(con.lcl_g, g);

    con.planet_rad = 0.0f;
    frame(planet_consts_window);
    EXPECT_FLOAT_EQ(con.planet_rad, 100000.0f);
    EXPECT_TRUE(std::isfinite(con.lcl_g));
}

}  // namespace

}  // namespace settings_windows_test
