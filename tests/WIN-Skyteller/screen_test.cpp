// Skyteller driven through the frame loop as a user drives it: two airport ids typed into
// the two lists, the aircraft chosen, the button pressed, then the menu command that writes
// "Skyteller.txt". A newcomer's briefing from the shipped airports in the default airliner is
// left beside the build (skyteller_preview.png) for the README.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shipped_data.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "IO_ACF.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "SKYT_BRIEF.H"
#include "SKYT_MAIN.H"
#include "draw_test.H"
#include "frame_script.H"
#include "gold_header.H"
#include "io_temp_dir.H"
#include "kv_install.H"
#include "resized_window.H"
#include "screen_shot.H"
#include "text_crossings.H"
#include "text_ground.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"

namespace {

namespace fs = std::filesystem;

class SkytellerScreen : public ::testing::Test {
protected:
    void SetUp() override { start(false); }
    // Skyteller started in a fresh installation: with three airports of the test's own and their
    // reports, or (shipped) with the shipped airports and no reports, as a newcomer has them.
    void start(bool shipped)
    {
        const bool gl = draw_test::gl_current();
        if (!gl) GTEST_SKIP() << "no display";
        PLAT_use_scripted_backend();
        if (!shipped) write_three_fields();
        kvtest::lay_out_install(dir.path(), false, shipped);
        fs::create_directories(dir.path() / "Aircraft" / "Trainer");
        fs::copy_file(fs::path(KESTOVAR_INSTALL_DIR) / "Aircraft" / "General Aviation" / "Trainer" / "Trainer.acf",
                      dir.path() / "Aircraft" / "Trainer" / "Trainer.acf");
        PLAT_override_exe_folder(dir.str().c_str());
        keep_cwd = fs::current_path();
        fs::current_path(dir.path());  // "Skyteller.txt" goes to the program's current folder
        program_hooks = skyteller_hooks();
        app_id = APP_SKYTELLER;
        VEZEZU_init();
        SKYT_setup();
        PLAT_show_window(wnd.wind, 1);
        kvtest::scripted_frame();
    }
    // Three airports and their reports, written before the installation is laid out.
    void write_three_fields()
    {
        kvtest::write_file(dir.path() / "Resources" / "Earth nav data" / "apt.dat",
                           "I\n715 test\n"
                           " 1    620 0 0 KAAA Alpha Field\n"
                           "10   40.000000  -75.000000  09  90.000  5000    0.0000    0.0000  100        0  1 0 3 0.25 1\n"
                           " 1     20 0 0 KBBB Bravo Field\n"
                           "10   41.000000  -73.000000  09  90.000  5000    0.0000    0.0000  100        0  1 0 3 0.25 1\n"
                           " 1     40 0 0 KCCC Charlie Field\n"
                           "10   40.500000  -74.000000  09  90.000  5000    0.0000    0.0000  100        0  1 0 3 0.25 1\n"
                           "99\n");
        kvtest::write_file(dir.path() / "metar.rwx",
                           "METAR KAAA 121651Z 31016G24KT 10SM FEW030 BKN080 18/09 A3001 RMK AO2\n"
                           "KCCC 121653Z 28010KT 4SM BR SCT012 OVC025 15/13 A2998\n"
                           "KBBB 121656Z 09004KT 1/2SM -RA OVC004 05/04 Q1008\n");
    }
    void TearDown() override
    {
        if (keep_cwd.empty()) return;
        VEZEZU_finishup();
        fs::current_path(keep_cwd);
        program_hooks = program_hooks_struct{};
        PLAT_override_exe_folder(nullptr);
        PLAT_use_system_backend();
        app_id = APP_VANTREL;
    }
    // An id typed key by key into the search field of the list whose left edge is at x, then Return
    // unless `press_return` is false.
    static void type_id(float x, const char *id, bool press_return = true)
    {
        kvtest::scripted_click(x + 260.0f, 524.0f - 128.0f);
        // Ids are typed in capitals, with Shift held.
        PLAT_script_set_key(PLAT_VK_SHIFT, 1);
        for (const char *c = id; *c; ++c) {
            PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, static_cast<long>(*c), 0);
            kvtest::scripted_frame();
        }
        PLAT_script_set_key(PLAT_VK_SHIFT, 0);
        if (!press_return) return;
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, PLAT_VK_RETURN, 0);
        kvtest::scripted_frame();
    }
    // The departure and the arrival typed by id into their lists, the aircraft (its path below the
    // installation) as the chooser leaves it and the cruise altitude as its field does.
    void plan(const char *dep_id, const char *arr_id, const char *acf_name, const char *acf_path, float alt_ft)
    {
        type_id(38.0f, dep_id);
        type_id(350.0f, arr_id);
        ASSERT_LT(set.dep, static_cast<int>(vec_apt.size()));
        EXPECT_STREQ(vec_apt[set.dep].id, dep_id);
        ASSERT_LT(set.arr, static_cast<int>(vec_apt.size()));
        EXPECT_STREQ(vec_apt[set.arr].id, arr_id);
        C_to_C(acf_name, set.plane_name);
        C_to_C((std::string(app_path) + acf_path).c_str(), set.plane_path);
        prep_plane();
        EXPECT_GT(set.Vcruise, 1.0f);
        set.alt = alt_ft;
    }
    kvtest::temp_dir dir;
    alert_recorder recorder;
    fs::path keep_cwd;
};

TEST_F(SkytellerScreen, ABriefingThroughTheWindowAndItsFile)
{
    plan("KAAA", "KBBB", "Trainer.acf", "Aircraft:Trainer:Trainer.acf", 6500.0f);

    kv_srand(11);
    kvtest::scripted_click(589.0f, 684.0f);
    const std::string request = req;
    EXPECT_NE(request.find("a Trainer, planning a flight from Alpha Field to Bravo Field."), std::string::npos)
        << request;
    EXPECT_NE(request.find("at 6500 feet, and requesting a standard."), std::string::npos) << request;
    EXPECT_NE(std::string(dep).find("Alpha Field is reporting skies 3000 scattered, 8000 broken"), std::string::npos);
    EXPECT_NE(std::string(enr).find("Charlie Field is reporting skies 1200 scattered, 2500 overcast"),
              std::string::npos);
    EXPECT_NE(std::string(arr).find("Bravo Field is reporting skies 400 overcast"), std::string::npos);
    for (int i = 0; i < 3; ++i) kvtest::scripted_frame();
    const auto shot = draw_test::shoot("skyteller_three_fields.png");
    EXPECT_GT(draw_test::pixels_of(shot, 48), 2000);  // the four texts

    // The menu command: its notice, then the file with the four texts of a new briefing.
    recorder.seen.clear();
    APPLICATION_handlemenu(SKYT_CMD_WRITE_BRIEFING);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].lines[0], "I will now create a file called 'Skyteller.txt' with this briefing in it.");
    std::ifstream in(dir.path() / "Skyteller.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::string(req) + "\n\n" + dep + "\n\n" + enr + "\n\n" + arr + "\n\n");
}

// Skyteller's commands that write (the briefing, Quit with its preferences) leave the data it
// ships with as it was.
TEST_F(SkytellerScreen, NoCommandWritesTheInstallationsData)
{
    plan("KAAA", "KBBB", "Trainer.acf", "Aircraft:Trainer:Trainer.acf", 6500.0f);
    kvtest::expect_shipped_data_unchanged(
        dir.path(), {{"Write briefing", [] { APPLICATION_handlemenu(SKYT_CMD_WRITE_BRIEFING); }},
                     {"Quit", [] {
                          APPLICATION_handlemenu(SKYT_CMD_QUIT);
                          VEZEZU_finishup();
                      }}});
    EXPECT_TRUE(fs::exists(dir.path() / "Skyteller.txt"));
}

// The request and the briefing start a line under their frames' gold headers: their first
// lines stood on the gold.
// Skyteller on the data that ship, with no weather reports: what a newcomer briefs.
class SkytellerShipped : public SkytellerScreen {
protected:
    void SetUp() override { start(true); }
};

// From KSBD to KLAX in the default airliner at 8,000 ft, the airports found by their ids among
// the shipped ones.
TEST_F(SkytellerShipped, ANewcomersBriefingFromKsbdToKlaxInTheDefaultAirliner)
{
    plan("KSBD", "KLAX", ACF_DEFAULT_NAME, ACF_DEFAULT_PATH, 8000.0f);
    kv_srand(11);
    kvtest::scripted_click(589.0f, 684.0f);
    const std::string request = req;
    EXPECT_NE(request.find("from San Bernardino"), std::string::npos) << request;
    EXPECT_NE(request.find("to Los Angeles"), std::string::npos) << request;
    for (int i = 0; i < 3; ++i) kvtest::scripted_frame();
    const auto shot = draw_test::shoot("skyteller_preview.png");
    EXPECT_GT(draw_test::pixels_of(shot, 48), 2000);  // the four texts
}

TEST_F(SkytellerScreen, TheTextsStandUnderTheFramesHeaders)
{
    type_id(38.0f, "KAAA");
    type_id(350.0f, "KBBB");
    kvtest::scripted_click(589.0f, 684.0f);
    for (int i = 0; i < 3; ++i) kvtest::scripted_frame();
    // The letters of the two frames, below the airport lists.
    std::vector<kvtest::drawn_glyph> g;
    for (const auto &e : kvtest::glyphs_of_frame([] { kvtest::scripted_frame(); }))
        if (e.y2 < wnd.win_y + 380.0f) g.push_back(e);
    const auto shot = draw_test::screen_rgb();
    const std::vector<bool> ink = kvtest::ink_of(shot, {48}, [] { kvtest::scripted_frame(); });
    ASSERT_NE(req[0], 0) << "no briefing made";
    ASSERT_FALSE(g.empty());
    for (const std::string &c : kvtest::texts_on_gold(g, shot, ink)) ADD_FAILURE() << c;
}

// The ids typed into the two lists are the airports briefed, Return or not: the button is
// pressed straight after the typing.
TEST_F(SkytellerScreen, TypedIdsPickTheAirportsWithoutReturn)
{
    set.dep = set.arr = 1;
    type_id(38.0f, "KCCC", false);
    type_id(350.0f, "KAAA", false);
    kvtest::scripted_click(589.0f, 684.0f);
    EXPECT_NE(std::string(req).find("planning a flight from Charlie Field to Alpha Field."), std::string::npos) << req;
}

// Each list's search text stays in its own search box while the other
// list is typed in and after the button: the field state it was drawn by moves on.
TEST_F(SkytellerScreen, ASearchStaysInTheBoxItWasTypedIn)
{
    type_id(38.0f, "KCCC", false);
    type_id(350.0f, "KAAA", false);
    // Where a search text is drawn: the left edge of its letters, below the list's rows.
    auto search_x = [](const char *text) {
        const auto g = kvtest::glyphs_of_frame([] { kvtest::scripted_frame(); });
        for (const auto &e : g)
            if (e.y1 < 524.0f - 110.0f && kvtest::run_text(g, e.run) == text) return e.x1;
        return -1.0f;
    };
    EXPECT_NEAR(search_x("KCCC"), 38.0f + 6.0f, 2.0f);
    EXPECT_NEAR(search_x("KAAA"), 350.0f + 6.0f, 2.0f);
    kvtest::scripted_click(589.0f, 684.0f);
    EXPECT_NEAR(search_x("KCCC"), 38.0f + 6.0f, 2.0f);
    EXPECT_NEAR(search_x("KAAA"), 350.0f + 6.0f, 2.0f);
}

// The aircraft field's folder button opens the in-window browser on the aircraft files; its
// Cancel leaves the chosen aircraft as it was.
namespace browser_run {
int frames_open = 0;
void cancel_when_open()
{
    if (wnd.top_win != WIN_FILE_OPEN) return;
    // Down on Cancel in one frame, up in the next; a browser that stays open is closed.
    if (++frames_open == 2) {
        kvtest::post_mouse_move(45.0f, 28.0f);
        PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
    } else if (frames_open == 3) {
        PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0);
    } else if (frames_open > 40) {
        gdone = 1;
    }
}
}  // namespace browser_run

TEST_F(SkytellerScreen, TheAircraftFolderButtonOpensTheBrowser)
{
    browser_run::frames_open = 0;
    program_hooks.frame_after_menu_slide = browser_run::cancel_when_open;
    kvtest::scripted_click(63.0f - 17.0f, 683.0f);
    program_hooks.frame_after_menu_slide = nullptr;
    EXPECT_GT(browser_run::frames_open, 0) << "the folder button opened no browser";
    EXPECT_LT(browser_run::frames_open, 40) << "Cancel did not close the browser";
    EXPECT_EQ(gdone, 0);
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    EXPECT_STREQ(set.plane_name, "untitled.acf");
}

// At rest, with nothing to do, the editor draws no frame in a scripted minute.
TEST_F(SkytellerScreen, AtRestItDrawsNothing)
{
    EXPECT_GT(kvtest::scripted_rest_seconds(), 60.0);
}

// At every size of the window, larger or smaller and wider or taller than the layout, a click at
// the centre of the menu bar's first title, as drawn, opens its menu.
TEST_F(SkytellerScreen, ClicksLandWhereTheyAreDrawnAtEverySize)
{
    kvtest::expect_clicks_land_where_drawn(kvtest::scripted_frame);
}

}  // namespace
