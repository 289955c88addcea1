// The sound, movie, options, special-start aircraft, credits, airport, quick-flight, logbook,
// text pages and flight service windows: their rules, and clicks on a real display that
// write the fields they name. The flight service, logbook and silent sound pictures are left
// beside the build.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HL_BTN.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "PILOT_IO.H"
#include "SHELL.H"
#include "SIM_SETTINGS.H"
#include "draw_test.H"
#include "gold_header.H"
#include "io_temp_dir.H"
#include "runway_fixture.H"
#include "screen_shot.H"
#include "window_clicks.H"
#include "HL_MOVIE.H"
#include "HL_TYPES_SET.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace small_windows_test {

namespace {

using window_clicks::click;
using window_clicks::differing;
using window_clicks::drag;
using window_clicks::frame;

// ---- Rules without a display ---------------------------------------------------------------

TEST(SmallWindowRules, FileNamePartFollowsTheLastSeparatorOfAnyKind)
{
    // Colon, slash and backslash all count as separators, and the last one of any kind decides:
    // the drive path contains a colon and backslashes and still gives "KC-10.acf". A path that
    // ends in a separator has an empty name, and one without a separator is the name itself.
    const struct {
        const char *path, *name;
    } cases[] = {
        {"Aircraft:Tankers:KC.acf", "KC.acf"},
        {"plain.acf", "plain.acf"},
        {"C:\\Aircraft\\Tankers\\KC-10.acf", "KC-10.acf"},
        {"/home/pilot/Aircraft/tow.acf", "tow.acf"},
        {"Aircraft:", ""},
        {"", ""},
    };
    for (const auto &c : cases) EXPECT_STREQ(path_file_part(c.path), c.name) << c.path;
}

TEST(SmallWindowRules, SoundStatusIsTwoLinesWithoutSpeech)
{
    // With speech there is one line, text 284. Without it there are two, texts 285 and 287, which
    // are not neighbours, so the second index cannot be had by adding one to the first.
    dvc.voice_avail = 1;
    EXPECT_EQ(sound_status_lines(), 1);
    EXPECT_EQ(sound_status_text(0), 284);
    dvc.voice_avail = 0;
    EXPECT_EQ(sound_status_lines(), 2);
    EXPECT_EQ(sound_status_text(0), 285);
    EXPECT_EQ(sound_status_text(1), 287);
}

TEST(SmallWindowRules, LogbookDatesRowsAndTotals)
{
    // A date is the number yymmdd without its leading zeros: 31204 is padded to 031204 and reads
    // "03-12-04". Negative dates read as zeros and those above six digits as nines, so the text
    // stays eight characters long.
    const struct {
        int date;
        const char *text;
    } dates[] = {{31204, "03-12-04"}, {0, "00-00-00"}, {991231, "99-12-31"}, {-5, "00-00-00"}, {12345678, "99-99-99"}};
    for (const auto &d : dates) {
        // Eight characters and the terminating zero.
        char out[9];
        logbook_date_text(d.date, out);
        EXPECT_STREQ(out, d.text) << d.date;
    }
    // 41 entries: rows 0-39 at scroll 0, rows 1-40 at scroll 1; the totals cover all.
    for (int i = 0; i <= 40; ++i) {
        EXPECT_EQ(logbook_row_shown(i, 0), i <= 39) << i;
        EXPECT_EQ(logbook_row_shown(i, 1), i >= 1) << i;
    }
    // log_index is the index of the last entry, not a count: 40 means 41 entries. The sums follow
    // from that, 41 * 2 = 82 landings and 41 * 1.5 = 61.5 hours of flight.
    msc.log_index = 40;
    for (int i = 0; i <= 40; ++i) {
        msc.log_numb_land[i] = 2;
        msc.log_flit_time[i] = 1.5f;
        msc.log_nigt_time[i] = 0.5f;
        msc.log_inst_time[i] = 0.25f;
        msc.log_xcnt_time[i] = 1.0f;
    }
    const logbook_totals t = logbook_sum();
    EXPECT_EQ(t.landings, 82);
    EXPECT_FLOAT_EQ(t.flight, 61.5f);
    EXPECT_FLOAT_EQ(t.night, 20.5f);
    EXPECT_FLOAT_EQ(t.instrument, 10.25f);
    EXPECT_FLOAT_EQ(t.cross_country, 41.0f);
    // -1 stands for a logbook without entries, and its sum must be zero although the arrays still
    // hold the old values.
    msc.log_index = -1;
    EXPECT_EQ(logbook_sum().landings, 0);
}

TEST(SmallWindowRules, TextPagesTakeFourTextsEach)
{
    // Pages 0 to 4 start at texts 901, 905, 909, 913 and 917. Page 7 is held to the last page and
    // so also starts at 917, not at 929.
    for (int page = 0; page < 5; ++page) EXPECT_EQ(text_page_first(page), 901 + 4 * page);
    EXPECT_EQ(text_page_first(7), 917);  // a page past the last shows the last
}

// Each test starts from the same plan: N123KV, a piston Trainer, from KSBD to KLAX at 9:00 local
// and 17:05 Zulu, with neither VFR nor IFR chosen. A test changes one part of it and looks for the
// words that part adds to the call.
class FlightServiceRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before it is filled, so that nothing left by an earlier test, such as other
        // engine types, reaches the call.
        std::memset(&pln[0], 0, sizeof pln[0]);
        C_to_C("N123KV", pln[0].tailnum);
        C_to_C("Trainer.acf", pln[0].name);
        pln[0].Vne_kts = 150.0f;
        pln[0].engn_type[0] = ENGN_TYPE_PISTON_CARB;
        atc_clear_state();
        C_to_C("KSBD", atc_fp_depart);
        C_to_C("KLAX", atc_fp_dest);
        // Both clocks count seconds from midnight: 17 * 3600 + 5 * 60 = 61500 is spoken as 1705.
        msc.locl_time = 9 * 3600.0f;
        msc.zulu_time = 17 * 3600.0f + 5 * 60.0f;
        vec_apt.clear();
    }
    void TearDown() override { vec_apt.clear(); }
    // Builds the whole call anew each time, so a changed plan field shows in the next call()
    // without any other step.
    static std::string call(float alt = 8500.0f)
    {
        char out[2000];
        flight_service_call(out, sizeof out, alt);
        return out;
    }
};

TEST_F(FlightServiceRules, TheCallFollowsTimeRulesAircraftAndFuel)
{
    // The edges belong to the later greeting: 12.0 hours is already afternoon and 18.0 already
    // evening, while 11:59 is still morning and 17.99 still afternoon.
    const struct {
        float hours;
        const char *greeting;
    } times[] = {{11.0f + 59.0f / 60.0f, "Good morning flight service! "},
                 {12.0f, "Good afternoon flight service! "},
                 {17.99f, "Good afternoon flight service! "},
                 {18.0f, "Good evening flight service! "}};
    for (const auto &t : times) {
        msc.locl_time = t.hours * 3600.0f;
        // rfind with position 0 can match only at the start, so a result of 0 means that the call
        // begins with this greeting.
        EXPECT_EQ(call().rfind(t.greeting, 0), 0u) << t.hours;
    }
    // Neither rule set: straight on to the aircraft.
    msc.locl_time = 9 * 3600.0f;
    EXPECT_EQ(call().rfind("Good morning flight service! This is N123KV, a Trainer. True airspeed ", 0), 0u);
    atc_fp_vfr = 1;
    // The search text runs from the end of the greeting to the start of the aircraft sentence, so
    // it also proves that nothing else stands between them. The article changes with the rule: "a
    // VFR" but "an IFR".
    EXPECT_NE(call().find("! I would like to file a VFR plan please. This is "), std::string::npos);
    atc_fp_vfr = 0;
    atc_fp_ifr = 1;
    EXPECT_NE(call().find("! I would like to file an IFR plan please. This is "), std::string::npos);

    // One unbroken piece, so the order of departure, time, altitude, route and remarks is checked
    // along with the values. The altitude is call()'s default of 8500.
    EXPECT_NE(call().find(", departing KSBD. Proposed departure time is 1705 Zulu, cruising at 8500 feet, flying "
                          "direct to KLAX, no remarks. We have "),
              std::string::npos);
}

TEST_F(FlightServiceRules, AirspeedByEngineAndFuelHoursRounded)
{
    // The filed airspeed is Vne times a factor that depends on the first engine's type: 300 gives
    // 402 for the jets, 100 gives 74 for the pistons, 200 gives 201 for the turboprops, and 100
    // gives 67 for the electric and rocket engines.
    const struct {
        int engine;
        float vne;
        int kts;
    } speeds[] = {{ENGN_TYPE_JET_LOW_BYPASS, 300.0f, 402}, {ENGN_TYPE_JET_HIGH_BYPASS, 300.0f, 402},
                  {ENGN_TYPE_PISTON_CARB, 100.0f, 74},     {ENGN_TYPE_PISTON_INJECTED, 100.0f, 74},
                  {ENGN_TYPE_TURBOPROP_FREE, 200.0f, 201}, {ENGN_TYPE_TURBOPROP_FIXED, 200.0f, 201},
                  {ENGN_TYPE_ELECTRIC, 100.0f, 67},        {ENGN_TYPE_ROCKET, 100.0f, 67}};
    for (const auto &s : speeds) {
        pln[0].engn_type[0] = s.engine;
        pln[0].Vne_kts = s.vne;
        EXPECT_EQ(static_cast<int>(std::lround(filed_airspeed_kts())), s.kts) << s.engine;
    }
    pln[0].engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
    pln[0].Vne_kts = 300.0f;
    EXPECT_NE(call().find("True airspeed 402 knots"), std::string::npos);

    // In these rows the result is the full hours plus one: 2.0 and 2.4 both give 3, 1.6 gives 2,
    // and no endurance at all still gives 1.
    const struct {
        float endurance;
        int hours;
    } fuel[] = {{2.0f, 3}, {2.4f, 3}, {1.6f, 2}, {0.0f, 1}, {999.9f, 1000}};
    for (const auto &f : fuel) EXPECT_EQ(filed_fuel_hours(f.endurance), f.hours) << f.endurance;
    // C++ leaves converting NaN to an integer undefined, so the function has to catch it before
    // the cast; it answers 0.
    EXPECT_EQ(filed_fuel_hours(NAN), 0);
}

TEST_F(FlightServiceRules, AircraftNameLosesOnlyItsFileEnding)
{
    // The ending .acf is dropped in either case of letters, while .orb stays. "ab" is shorter than
    // the ending itself and must come through whole, and a bare ".acf" leaves an empty name
    // between "a" and the full stop.
    const struct {
        const char *file, *said;
    } names[] = {{"KC-10.acf", ", a KC-10. "}, {"ab", ", a ab. "}, {"Glider.ACF", ", a Glider. "},
                 {"Shuttle.orb", ", a Shuttle.orb. "}, {".acf", ", a . "}};
    for (const auto &n : names) {
        C_to_C(n.file, pln[0].name);
        EXPECT_NE(call().find(n.said), std::string::npos) << n.file;
    }
}

TEST_F(FlightServiceRules, IdsAreUpperCasedAndOnlyAMatchMovesTheRunway)
{
    // Four letters and the terminating zero; the function changes the array in place.
    char id[5] = "ksbd";
    flight_plan_id_upper(id);
    EXPECT_STREQ(id, "KSBD");
    char five[5] = {'k', 'l', 'a', 'x', 0};
    flight_plan_id_upper(five);
    EXPECT_STREQ(five, "KLAX");

    vec_apt_struct one{};
    C_to_C("KONE", one.id);
    one.rwy.push_back(test_runway("09", 34.0f, -117.0f, 90.0f, 2000.0f));
    vec_apt_struct three{};
    C_to_C("KTRI", three.id);
    // Three runways, so that runway index 2 exists here but not at KONE. The list below puts KTRI
    // at index 0 and KONE at index 1.
    for (const char *n : {"04", "xA", "13"}) three.rwy.push_back(test_runway(n, 33.9f, -117.2f, 40.0f, 2000.0f));
    vec_apt = {three, one};

    // An id that matches nothing keeps the choice.
    C_to_C("ZZZZ", atc_fp_dest);
    // Starts from a choice that a failed match could spoil: airport 0, its third runway, second
    // end. The match returns -1 and must leave all three values as they are.
    atc_fp_apt = 0, atc_fp_rwy = 2, atc_fp_rwy_end = 1;
    EXPECT_EQ(flight_service_match(), -1);
    EXPECT_EQ(atc_fp_apt, 0);
    EXPECT_EQ(atc_fp_rwy, 2);
    EXPECT_EQ(atc_fp_rwy_end, 1);
    // A newly matched airport without that runway: its first runway's first end.
    C_to_C("KONE", atc_fp_dest);
    // KONE has only runway 0, so the chosen runway 2 would point past its list; both runway and
    // end fall back to 0.
    EXPECT_EQ(flight_service_match(), 1);
    EXPECT_EQ(atc_fp_apt, 1);
    EXPECT_EQ(atc_fp_rwy, 0);
    EXPECT_EQ(atc_fp_rwy_end, 0);
    // One that has it keeps it.
    atc_fp_rwy = 2, atc_fp_rwy_end = 1;
    // The airport still stands at 1 from the step before, so this is a change of airport too.
    // Runway 2 exists at KTRI, and so the choice survives.
    C_to_C("KTRI", atc_fp_dest);
    EXPECT_EQ(flight_service_match(), 0);
    EXPECT_EQ(atc_fp_rwy, 2);
    EXPECT_EQ(atc_fp_rwy_end, 1);
}

// ---- On a real display ---------------------------------------------------------------------

struct chooser_state {
    // What the replaced file chooser answers: 0 is a cancel, anything else hands over the name and
    // path below.
    int result = 1;
    std::string name, path;
    std::vector<int> calls;  // win * 100 + file type
};
// At file level because the hooks in SetUp are lambdas without captures. SetUp resets both this
// and notices, so a test sees only its own calls.
chooser_state chooser;
// The first line of each alert that was not fatal, in the order they came.
std::vector<std::string> notices;

// Draws the windows on a real display with the program's own look. Two outside contacts are
// replaced: the file chooser answers from chooser and records who asked, and alerts go into
// notices, so a test never waits for someone to press a button.
class SmallWindows : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // Ends only this SetUp. A fixture derived from this one has to ask IsSkipped() itself
        // before it goes on.
        if (!draw_test::gl_ready()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(draw_test::load_interface_look());
        C_plus_C(app_path, "Resources:menus:", men_path);
        C_plus_C(app_path, "Resources:text:", txt_path);
        lng.lang = 0;
        VEZEZU_setupforlang(0);
        go_to_planet(0, 0);
        vec_apt.clear();
        chooser = chooser_state{};
        notices.clear();
        // The call is recorded before the answer, so a cancelled choice counts too. On a cancel,
        // name and path are left untouched, which lets the tests see that the window keeps its old
        // values.
        shell_opensave = [](int win, int ftype, char *name, char *path) {
            chooser.calls.push_back(win * 100 + ftype);
            if (!chooser.result) return 0;
            C_to_C(chooser.name.c_str(), name, 500);
            C_to_C(chooser.path.c_str(), path, 500);
            return 1;
        };
        // A fatal alert is thrown, so the code that raised it does not carry on; other alerts are
        // noted and the caller continues.
        alert_test_hook = [](int type, const char *const lines[4]) {
            if (type == ALERT_FATAL) throw fatal_alert{type};
            notices.push_back(lines[0]);
        };
        C_to_C(log_path, saved_log_path);
    }
    void TearDown() override
    {
        // The hook is global: without this, later tests in the same program would still get the
        // scripted answers.
        shell_opensave = VEZEZU_opensave;
        C_to_C(saved_log_path, log_path);
        men_path[0] = txt_path[0] = 0;
        wnd.top_win = WIN_MAIN;
        vec_apt.clear();
        DrawTest::TearDown();
    }
    char saved_log_path[500] = {};
};

TEST_F(SmallWindows, EachWindowHasItsRowAndDrawsMoreThanTheEmptyFrame)
{
    const struct {
        int win;
        void (*fn)();
        int least;  // pixels beyond the empty frame
    } windows[] = {{SIM_WIN_CREDITS, credits_window, 2000},
                   {SIM_WIN_AIRPORT, airport_window, 5000},
                   {SIM_WIN_SOUND, sound_window, 2000},
                   {SIM_WIN_MOVIE, movie_window, 2000},
                   {SIM_WIN_OPTIONS, options_window, 2000},
                   {SIM_WIN_QUICK_FLIGHT, quick_flight_window, 5000},
                   {SIM_WIN_SPECIAL_ACF, special_acf_window, 3000},
                   {SIM_WIN_LOGBOOK, logbook_window, 2000},
                   {SIM_WIN_TEXT_PAGES, text_pages_window, 2000},
                   {SIM_WIN_FLIGHT_SERVICE, flight_service_window, 3000}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.win);
        SIM_startwind(w.win, "test");
        EXPECT_EQ(sim_window_row(w.win), w.fn);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        OGL_plot_background();
        BTN_fillwin(1, 18);  // the empty frame
        BTN_zap_boxes(0);
        // Taken anew for each window, because each has its own size and place. What differs from
        // it afterwards is the window's own content, not its frame or background.
        const auto empty = draw_test::screen_rgb();
        frame(w.fn);
        EXPECT_GT(differing(empty, draw_test::screen_rgb()), w.least);
        // Lighting left on by one window would shade whatever is drawn after it.
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    }
    // The joystick window is checked only for its row; its drawing is not part of this test.
    EXPECT_EQ(sim_window_row(SIM_WIN_JOYSTICK), joystick_window);
}

// The airport's diagram in Select Airport stands under its frame's gold header: a long runway
// running north drew its ends over the gold.
TEST_F(SmallWindows, TheAirportDiagramStandsUnderItsHeader)
{
    vec_apt.assign(1, zero_apt);  // no name on the header: what the runway adds is the diagram
    msc.loc_apt_wrl = 0;
    SIM_startwind(SIM_WIN_AIRPORT, "test");
    // The first frame, without a runway, is the reference. The runway is then the only change
    // before the second one, so pixels that differ between the two belong to the diagram.
    frame(airport_window);
    const auto bare = draw_test::screen_rgb();
    vec_apt[0].rwy.push_back(test_runway("36", 34.0f, -117.0f, 0.0f, 3000.0f));
    vec_apt[0].rwy[0].width = 45.0f;
    frame(airport_window);
    const auto shot = draw_test::shoot("airport_window.png");
    // Sizes inside a window are counted from its lower left corner; adding these two turns them
    // into places on the screen picture.
    const int x0 = static_cast<int>(wnd.win_x), y0 = static_cast<int>(wnd.win_y);
    // The diagram's frame: 331 .. 621 across, its top at 300; the header found beside the runway.
    const auto band = kvtest::gold_rows(shot, x0 + 400, y0 + 260, y0 + 310);
    // Without a header the band would be empty and the loop below would count the wrong rows, so
    // the test stops here.
    ASSERT_LT(band.first, band.second) << "no header found";
    // on_gold counts changed pixels in the header's rows, runway those in the 40 rows under it.
    int on_gold = 0, runway = 0;
    for (int y = band.first - 40; y <= band.second; ++y)
        for (int x = x0 + 331; x <= x0 + 621; ++x) {
            // The picture has 1024 pixels to a row and three bytes to a pixel. The three
            // differences are added up and must exceed 30, so slight changes of shade do not
            // count.
            const int p = 3 * (1024 * y + x);
            const bool differs = std::abs(shot[p] - bare[p]) + std::abs(shot[p + 1] - bare[p + 1]) +
                                     std::abs(shot[p + 2] - bare[p + 2]) > 30;
            (y >= band.first ? on_gold : runway) += differs;
        }
    EXPECT_EQ(on_gold, 0);
    // Guards the check above it: a diagram that was not drawn at all would leave the header clean
    // as well.
    EXPECT_GT(runway, 40) << "the runway is drawn up to the header";
}

// The sound window's first check box stands 265 up in a window 306 high, just under the title
// bar: no frame edge may run through its row. Left of the box the row shows the window's own
// background, as the empty window draws it.
TEST_F(SmallWindows, NoFrameRunsThroughTheSoundSwitchesRow)
{
    SIM_startwind(SIM_WIN_SOUND, "test");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_plot_background();
    BTN_fillwin(1, 18);
    BTN_zap_boxes(0);
    // The reference is the same window with frame and background only, drawn at the same place.
    const auto empty = draw_test::screen_rgb();
    frame(sound_window);
    const auto drawn = draw_test::screen_rgb();
    const int x0 = static_cast<int>(wnd.win_x), y0 = static_cast<int>(wnd.win_y);
    // Counts single colour values over 11 rows of 14 pixels, 462 in all. Not one may differ, since
    // even a faint line would be an edge running through the row.
    int changed = 0;
    for (int y = y0 + 262; y < y0 + 273; ++y)
        for (int x = x0 + 16; x < x0 + 30; ++x)
            for (int k = 0; k < 3; ++k) changed += empty[3 * (1024 * y + x) + k] != drawn[3 * (1024 * y + x) + k];
    EXPECT_EQ(changed, 0);
}

// Without a sound device the Sound window says so in the missing-file colour, between the
// volume slider and the speech lines; with one it does not.
TEST_F(SmallWindows, TheSoundWindowSaysWhenThereIsNoSoundDevice)
{
    SIM_startwind(SIM_WIN_SOUND, "test");
    int said[2] = {};
    // Sound first, silence second, so said[1] is the count with a device and said[0] the one
    // without. Only the silent window is saved as a picture.
    for (int avail : {1, 0}) {
        dvc.sound_avail = avail;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        frame(sound_window);
        said[avail] = draw_test::pixels_of(avail ? draw_test::screen_rgb() : draw_test::shoot("sound_window_silent.png"), 58);
    }
    // Put back to 1, since the loop ends with the device missing.
    dvc.sound_avail = 1;
    EXPECT_EQ(said[1], 0);
    EXPECT_GT(said[0], 100);
}

TEST_F(SmallWindows, SoundAndMovieFieldsKeepTheirRanges)
{
    SIM_startwind(SIM_WIN_SOUND, "test");
    // Drawing a frame pulls the volume into 0.01 to 1, so 0 becomes 0.01 and 3 becomes 1. The
    // limit acts on the stored value, not just on the slider's picture.
    dvc.vol_rat = 0.0f;
    frame(sound_window);
    EXPECT_FLOAT_EQ(dvc.vol_rat, 0.01f);
    dvc.vol_rat = 3.0f;
    frame(sound_window);
    EXPECT_FLOAT_EQ(dvc.vol_rat, 1.0f);
    // Without speech the voice box still answers.
    dvc.voice_avail = 0;
    dvc.voice_on = 0;
    click(sound_window, 40.0f, 187.0f);
    EXPECT_EQ(dvc.voice_on, 1);

    SIM_startwind(SIM_WIN_MOVIE, "test");
    // One value under its range and one over it: the width rises from 100 to 160, the height falls
    // from 2000 to 768, and the frame rate rises from 5 to 10.
    mvi.movie_dx = 100;
    mvi.movie_dy = 2000;
    mvi.movie_framerate = 5.0f;
    frame(movie_window);
    EXPECT_EQ(mvi.movie_dx, 160);
    EXPECT_EQ(mvi.movie_dy, 768);
    EXPECT_FLOAT_EQ(mvi.movie_framerate, 10.0f);

    // Choosing the same file again starts the takes again; cancelling keeps them.
    C_to_C("flight.mov", mvi.movie_entered_name);
    C_to_C("/tmp/flight.mov", mvi.movie_entered_path);
    chooser.name = "flight.mov";
    chooser.path = "/tmp/flight.mov";
    // A number other than 0 shows whether the takes were restarted: the choice sets it to 0, and
    // the cancel below leaves the 5.
    mvi.movie_take = 5;
    click(movie_window, 43.0f, 273.0f);
    ASSERT_EQ(chooser.calls.size(), 1u);
    // The chooser was called with window 999 and file type 0, as 999 * 100 + 0 = 99900.
    EXPECT_EQ(chooser.calls[0], 99900);
    EXPECT_EQ(mvi.movie_take, 0);
    EXPECT_STREQ(mvi.movie_entered_path, "/tmp/flight.mov");
    mvi.movie_take = 5;
    chooser.result = 0;
    click(movie_window, 43.0f, 273.0f);
    EXPECT_EQ(mvi.movie_take, 5);
}

TEST_F(SmallWindows, OptionsColumnAndSpecialStartPaths)
{
    SIM_startwind(SIM_WIN_OPTIONS, "test");
    // The eleven boxes at x 26 from 49 below the top, 20 apart, a step left after the 2nd and 7th.
    int *const flags[11] = {&set.startup_on_ramp,       &set.startup_running,     &set.warn_overspeed,
                            &set.warn_overgforce,       &set.warn_overspeed_flaps, &set.warn_overspeed_gear,
                            &set.reset_on_crash,        &set.warn_nonobvious_stuff, &set.warn_framerate_low,
                            &prg.track_net,             &prg.track_cpu};
    // Position of each box in steps of 20; 2 and 8 are left out as the gaps. The third box is at
    // step 3, so it is clicked 49 + 60 = 109 below the top, moved 2 up to land inside it.
    const int steps[11] = {0, 1, 3, 4, 5, 6, 7, 9, 10, 11, 12};
    for (int k = 0; k < 11; ++k) {
        SCOPED_TRACE(k);
        // All flags are cleared before each click, so a click that reaches a neighbour, or sets
        // two flags, fails on the row that did it.
        for (int *f : flags) *f = 0;
        click(options_window, 26.0f, wnd.win_dy - 49.0f - 20.0f * static_cast<float>(steps[k]) + 2.0f);
        for (int j = 0; j < 11; ++j) EXPECT_EQ(*flags[j], j == k ? 1 : 0);
    }
    for (int *f : flags) *f = 0;

    SIM_startwind(SIM_WIN_SPECIAL_ACF, "test");
    C_to_C("Aircraft:Tankers:Old.acf", set.tanker_path);
    chooser.name = "KC.acf";
    chooser.path = "Aircraft:Tankers:KC.acf";
    click(special_acf_window, 55.0f - 17.0f, 300.0f + 3.0f);  // the first tanker's folder button
    ASSERT_EQ(chooser.calls.size(), 1u);
    // Window 998 and file type 4.
    EXPECT_EQ(chooser.calls[0], 99804);
    EXPECT_STREQ(set.tanker_path, "Aircraft:Tankers:KC.acf");
    chooser.result = 0;
    click(special_acf_window, 55.0f - 17.0f, 300.0f + 3.0f);
    EXPECT_STREQ(set.tanker_path, "Aircraft:Tankers:KC.acf");
    // Too large a heading is held at 360 rather than turned round to 40, and a negative speed
    // becomes 0. As with the sound window, drawing the frame does it.
    set.tanker_heading = 400.0f;
    set.mother_speed_kts = -20.0f;
    frame(special_acf_window);
    EXPECT_FLOAT_EQ(set.tanker_heading, 360.0f);
    EXPECT_FLOAT_EQ(set.mother_speed_kts, 0.0f);
}

// Adds a temporary log folder and a logbook named old.txt with 41 entries, one more than the 40
// rows the window shows, so that it can scroll by exactly one row.
class LogbookWindow : public SmallWindows {
protected:
    void SetUp() override
    {
        SmallWindows::SetUp();
        // The base class's skip returns only from its own SetUp; without this line the window
        // would be opened with no display.
        if (IsSkipped()) return;
        // The folder must end in a separator, because file names are put straight behind it.
        C_to_C((dir.dir().string() + "/").c_str(), log_path);
        C_to_C("old.txt", msc.log_pilot);
        logbook_clear();
        for (int i = 0; i <= 40; ++i) {
            // After logbook_clear the first entry is already the current one, so the index moves
            // on only from the second. It ends at 40.
            if (i > 0) ++msc.log_index;
            msc.log_date[i] = 31204;
            C_to_C("N1", msc.log_tail[i]);
            C_to_C("Trainer", msc.log_acft[i]);
            C_to_C("KSBD", msc.log_depa[i]);
            C_to_C("KLAX", msc.log_dest[i]);
            msc.log_numb_land[i] = 1;
            msc.log_flit_time[i] = 1.0f + 0.1f * static_cast<float>(i % 3);
        }
        // The scroll position is global and outlives a window, so it is reset before this one
        // opens.
        logbook_scroll = 0;
        SIM_startwind(SIM_WIN_LOGBOOK, "test");
    }
    io_temp_dir dir;
};

TEST_F(LogbookWindow, SliderScrollsOneRowAndThePictureIsKept)
{
    frame(logbook_window);
    EXPECT_EQ(logbook_scroll, 0);
    draw_test::shoot("logbook_window.png");
    // The slider's track: 0 at its top, 40 at its bottom.
    drag(logbook_window, 806.0f, 577.0f);
    EXPECT_EQ(logbook_scroll, 1);
    frame(logbook_window);
    EXPECT_EQ(logbook_scroll, 1);  // kept between frames
    // With one entry left there is nothing to scroll to, and the next frame brings the position
    // back to 0.
    msc.log_index = 0;
    frame(logbook_window);
    EXPECT_EQ(logbook_scroll, 0);
}

TEST_F(LogbookWindow, OpenSavesTheCurrentLogbookFirstAndNewLeavesItAlone)
{
    dir.write("other.txt", "I\n1 Version\n2  31205  KLAX  KSBD   3   2.0   0.0   0.0   2.0  N2      Glider\n99\n");
    chooser.name = "other.txt";
    chooser.path = dir.str("other.txt");
    // In this window the button at x 80 opens a logbook and the one at x 202 starts a new one.
    click(logbook_window, 80.0f, 600.0f);
    ASSERT_EQ(chooser.calls.size(), 1u);
    EXPECT_EQ(chooser.calls[0], 99808);
    EXPECT_STREQ(msc.log_pilot, "other.txt");
    // Nothing had written old.txt before the click, so finding its entries there shows that the
    // current logbook was saved before the other was read in.
    const std::string saved = dir.read("old.txt");
    EXPECT_NE(saved.find("Trainer"), std::string::npos);
    EXPECT_EQ(logbook_scroll, 0);

    // A new logbook: the old file is not touched, the new one is written at the next save.
    const std::string other = dir.read("other.txt");
    chooser.name = "fresh.txt";
    chooser.path = dir.str("fresh.txt");
    click(logbook_window, 202.0f, 600.0f);
    EXPECT_STREQ(msc.log_pilot, "fresh.txt");
    EXPECT_EQ(dir.read("other.txt"), other);
    // Starting a new logbook only changes the name in use; no file appears until something saves
    // it.
    EXPECT_FALSE(std::filesystem::exists(dir.dir() / "fresh.txt"));
    EXPECT_TRUE(notices.empty());
}

TEST_F(LogbookWindow, NamesThatDoNotFitOrLieElsewhereAreRefused)
{
    dir.write("taken.txt", "I\n1 Version\n99\n");
    const std::string long_name(40, 'n');
    // Open refuses a 40-character name and a file outside the log folder. New refuses the same
    // long name and also a file that already exists, which a later save would overwrite.
    const struct {
        float button_x;
        std::string name, path;
    } refused[] = {
        {80.0f, long_name, dir.str(long_name)},
        {80.0f, "away.txt", "/tmp/away.txt"},
        {202.0f, "taken.txt", dir.str("taken.txt")},
        {202.0f, long_name, dir.str(long_name)},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        notices.clear();
        chooser.name = r.name;
        chooser.path = r.path;
        click(logbook_window, r.button_x, 600.0f);
        // Exactly one notice for each refusal, and the logbook in use keeps both its name and its
        // 41 entries.
        EXPECT_EQ(notices.size(), 1u);
        EXPECT_STREQ(msc.log_pilot, "old.txt");
        EXPECT_EQ(msc.log_index, 40);
    }
    EXPECT_EQ(dir.read("taken.txt"), "I\n1 Version\n99\n");
}

TEST_F(SmallWindows, FlightServiceEditsThePlanAndShowsTheCall)
{
    std::memset(&pln[0], 0, sizeof pln[0]);
    C_to_C("N123KV", pln[0].tailnum);
    C_to_C("KC-10.acf", pln[0].name);
    pln[0].Vne_kts = 300.0f;
    pln[0].engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
    atc_clear_state();
    atc_fp_ifr = 1;
    atc_pilot_male = 1;
    C_to_C("ksbd", atc_fp_depart);
    C_to_C("KLAX", atc_fp_dest);
    atc_fp_alt_ft = 31000.4f;
    // About five and a half hours of fuel at full flow.
    pln[0].num_engines = 1;
    pln[0].SFC[0] = 1.13e-5f;
    pln[0].thrust_max = 1.0e6f;
    std::memset(&flt[0], 0, sizeof flt[0]);
    flt[0].m_fuel[0] = 60000.0f;
    msc.zulu_time = 21 * 3600.0f + 35 * 60.0f;
    msc.locl_time = 14 * 3600.0f;
    vec_apt_struct lax{};
    C_to_C("KLAX", lax.id);
    for (const char *n : {"06L", "07R"}) lax.rwy.push_back(test_runway(n, 33.94f, -118.4f, 70.0f, 3000.0f));
    vec_apt = {lax};
    SIM_startwind(SIM_WIN_FLIGHT_SERVICE, "test");
    // Drawing the window already tidies the plan: "ksbd" becomes KSBD, 31000.4 feet becomes 31000,
    // and the destination is looked up, which gives airport 0.
    frame(flight_service_window);
    EXPECT_STREQ(atc_fp_depart, "KSBD");
    EXPECT_FLOAT_EQ(atc_fp_alt_ft, 31000.0f);
    EXPECT_EQ(atc_fp_apt, 0);

    // VFR turns IFR off; ma'am turns sir off.
    click(flight_service_window, 100.0f, 297.0f);
    EXPECT_EQ(atc_fp_vfr, 1);
    EXPECT_EQ(atc_fp_ifr, 0);
    click(flight_service_window, 200.0f, 297.0f);
    EXPECT_EQ(atc_pilot_female, 1);
    EXPECT_EQ(atc_pilot_male, 0);
    // The second runway's second end: the fourth button down.
    click(flight_service_window, runway_button_at(3).x, runway_button_at(3).y + 2.0f);
    EXPECT_EQ(atc_fp_rwy, 1);
    EXPECT_EQ(atc_fp_rwy_end, 1);
    frame(flight_service_window);
    draw_test::shoot("flight_service_window.png");

    // Resting on a field shows no tool tip over its neighbours: the labels say what they are.
    const struct {
        const char *what;
        float x, y;
    } fields[] = {{"departure", 75.0f, 257.0f},
                  {"cruise", 280.0f, 257.0f},
                  {"destination", 475.0f, 257.0f},
                  {"a runway end", runway_button_at(0).x, runway_button_at(0).y + 2.0f}};
    for (const auto &f : fields) {
        // Emptied before each field, so a tip left from the last one cannot count against this
        // one.
        mnu.help_message[0] = 0;
        inp.mx = f.x, inp.my = f.y;
        frame(flight_service_window);
        EXPECT_STREQ(mnu.help_message, "") << f.what;
    }
    // The window says what filing does, and its button files the plan and closes it.
    EXPECT_NE(std::string(flight_service_says).find("the FMS and the GPS keep their own route"), std::string::npos);
    const flight_service_button file = flight_service_file_button();
    // The file button closes the window through program_hooks.startwind, so the hook must lead to
    // the simulator's own function during the click. The old hooks are put back before the checks,
    // so a failed one cannot leave them changed.
    const program_hooks_struct kept_hooks = program_hooks;
    program_hooks.startwind = SIM_startwind;  // the simulator's windows, as its program sets them
    click(flight_service_window, file.x, file.y);
    program_hooks = kept_hooks;
    EXPECT_EQ(wnd.top_win, WIN_MAIN);
    EXPECT_EQ(atc_plan_filed, 1);
    // Filing only hands the plan in; it does not make it active.
    EXPECT_EQ(atc_plan_active, 0);
    EXPECT_EQ(atc_fp_apt, 0);
}

}  // namespace

}  // namespace small_windows_test
