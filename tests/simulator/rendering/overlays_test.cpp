// The flying screen's overlays: which bottom text shows (data rows, the spoken line or the
// ATC window), the replay strip's clicks and what they tell the instructor's copy, the
// checklist's arrows, and the pause message drawn over the scene.
#include "draw_test.H"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_TYPES_SET.H"
#include "PILOT_IO.H"
#include "RENDERING.H"
#include "screen_shot.H"
#include "HL_CLOCK.H"
#include "HL_MOVIE.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rendering_overlays_test {

namespace {

std::vector<std::string> rows_drawn, sent;

class Overlays : public draw_test::DrawTest {
protected:
    rendering_services keep = ren_services;
    void SetUp() override
    {
        DrawTest::SetUp();
        kvtest::clear_shared_records();
        prg.paused = 0, inp.mouse_clicked = 0, mvi.movie_in_prog = 0;
        dvc.verbal_timeout = 0.0f, clk.elapsed_time = 100.0f;
        dvc.has_joy = 1;  // no yoke marker in the way
        atc_window_on = 0;
        ren.glare_rat = 0.0f;
        rows_drawn.clear();
        sent.clear();
        ren_services = rendering_services{};
        ren_services.out_dat = [](int mode, int row, int slot) {
            rows_drawn.push_back(std::to_string(mode) + " " + std::to_string(row) + " " + std::to_string(slot));
        };
        ren_services.udp_send = [](const char *label, int index, const char *data, int len, int slot) {
            sent.push_back(std::string(label) + " " + std::to_string(index) + " " + std::string(data, len) + " " +
                           std::to_string(slot));
        };
    }
    void TearDown() override
    {
        ren_services = keep;
        dvc.has_joy = 0;
        DrawTest::TearDown();
    }
    static void click(float x, float y)
    {
        inp.mx = x, inp.my = y;
        inp.mouse_clicked = 1;
    }
};

TEST_F(Overlays, BottomAreaShowsDataRowsUnlessASpokenLineOrTheAtcWindowHoldsIt)
{
    NEED_GL();
    set.data_to_screen[0] = set.data_to_screen[17] = set.data_to_screen[3] = 1;
    draw_screen_overlays();
    // Titles then values, rows in order, numbered from 0.
    EXPECT_EQ(rows_drawn, (std::vector<std::string>{"7 0 0", "6 0 0", "7 3 1", "6 3 1", "7 17 2", "6 17 2"}));

    struct row {
        int text_out;
        float spoken_until;
        int atc;
        bool rows;
    } cases[] = {{0, 200.0f, 0, true}, {1, 200.0f, 0, false}, {1, 50.0f, 0, true}, {0, 0.0f, 1, false}};
    for (const row &c : cases) {
        rows_drawn.clear();
        set.text_out = c.text_out;
        dvc.verbal_timeout = c.spoken_until;
        atc_window_on = c.atc;
        draw_screen_overlays();
        EXPECT_EQ(!rows_drawn.empty(), c.rows) << c.text_out << " " << c.spoken_until << " " << c.atc;
    }
}

TEST_F(Overlays, ReplayStripClicksChooseTheModeAndTellTheInstructor)
{
    NEED_GL();
    struct row {
        float x, y;
        int peer;
        int mode;
        std::vector<std::string> sent;
    } cases[] = {
        {512, 740, 1, 5, {"KSTV 0 str_rep_pause   9"}},  // controls 0 and 5 share the centre: 5 wins
        {428, 740, 1, 1, {}},                            // the squares tell the peer nothing
        {596, 740, 1, 9, {}},
        {553, 740, 0, 7, {}},  // no instructor answering: nothing sent
        {553, 740, 1, 7, {"KSTV 0 str_rep_rf      9"}},
        {448, 740, 1, 2, {"KSTV 0 str_rep_fr      9"}},
        {576, 740, 1, 8, {"KSTV 0 str_rep_ff      9"}},
        {512 + 11, 740, 1, 3, {}},  // 11 units off any centre: nothing changes
        {512, 740 - 11, 1, 3, {}},
    };
    for (const row &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        set.replay_mode = 3;
        net.use_ip[9] = net.got_ip[9] = c.peer;
        sent.clear();
        click(c.x, c.y);
        draw_screen_overlays();
        EXPECT_EQ(set.replay_mode, c.mode);
        EXPECT_EQ(sent, c.sent);
    }

    set.replay_mode = 0;  // no strip while flying
    click(512, 740);
    draw_screen_overlays();
    EXPECT_EQ(set.replay_mode, 0);
    set.replay_mode = 3;  // nor while a movie is recorded
    mvi.movie_in_prog = 1;
    click(512, 740);
    draw_screen_overlays();
    EXPECT_EQ(set.replay_mode, 3);
}

TEST_F(Overlays, ChecklistArrowsStayWithinTheListAndSpeakTheNewLine)
{
    NEED_GL();
    msc.has_checklist = msc.show_checklist = 1;
    msc.checklist_max = 1;
    std::strcpy(msc.buff_checklist[0], "Fuel selector both");
    std::strcpy(msc.buff_checklist[1], "Mixture rich");
    const int spoken = speak_asked_count;
    click(212, 612);  // back at the first line stays there and says it again
    draw_screen_overlays();
    EXPECT_EQ(msc.checklist_now, 0);
    EXPECT_STREQ(speak_asked_text, "Fuel selector both");
    click(222, 612);
    draw_screen_overlays();
    EXPECT_EQ(msc.checklist_now, 1);
    EXPECT_STREQ(speak_asked_text, "Mixture rich");
    click(222, 612);  // on at the last line stays there
    draw_screen_overlays();
    EXPECT_EQ(msc.checklist_now, 1);
    EXPECT_EQ(speak_asked_count, spoken + 3);

    // A count beyond the 200 lines, or a line number from nowhere, never reads past the list.
    msc.checklist_max = 500;
    msc.checklist_now = 199;
    click(222, 612);
    draw_screen_overlays();
    EXPECT_EQ(msc.checklist_now, 199);
    msc.checklist_now = -40;
    click(212, 612);
    draw_screen_overlays();
    EXPECT_EQ(msc.checklist_now, 0);

    // An empty list shows its box and says nothing.
    std::memset(msc.buff_checklist, 0, sizeof msc.buff_checklist);
    msc.checklist_max = msc.checklist_now = 0;
    const int before = speak_asked_count;
    click(222, 612);
    draw_screen_overlays();
    EXPECT_EQ(msc.checklist_now, 0);
    EXPECT_EQ(speak_asked_count, before);
}

TEST_F(Overlays, ClicksElsewhereLeaveTheAtcWindowAlone)
{
    NEED_GL();
    // A click on the empty row 14 of the menu (on the ground) closes the window.
    flt[0].onground_all = 1;
    atc_window_on = 1;
    atc_page = 0;
    click(100, 597);
    draw_screen_overlays();
    EXPECT_EQ(atc_window_on, 0);
    atc_window_on = 1;
    click(100, 400);  // below the window
    draw_screen_overlays();
    inp.mouse_clicked = 0;
    draw_screen_overlays();
    EXPECT_EQ(atc_window_on, 1);
    atc_window_on = 0;
    flt[0].onground_all = 0;
}

TEST_F(Overlays, PausedTextShowsOnlyWhilePaused)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    std::strcpy(lng.text[571], "Paused. Press the pause key to go on flying.");
    OGL_assigncolor(86, 1.0f, 1.0f, 1.0f);  // the blink at its brightest
    auto bright_near_pause_line = [] {
        const std::vector<unsigned char> shot = draw_test::screen_rgb();
        int n = 0;
        for (int y = 565; y <= 582; ++y)
            for (int x = 380; x <= 644; ++x) {
                const size_t i = (static_cast<size_t>(y) * 1024 + x) * 3;
                if (shot[i] > 200 && shot[i + 1] > 200 && shot[i + 2] > 200) ++n;
            }
        return n;
    };
    for (int paused : {1, 0}) {
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        prg.paused = paused;
        draw_screen_overlays();
        OGL_flush_2d();
        if (paused) EXPECT_GT(bright_near_pause_line(), 40);
        else EXPECT_EQ(bright_near_pause_line(), 0);
    }
}

// The pause line over a white instrument face and a grey overcast, at the blink's ebb and
// peak: its backing is dark whatever lies behind, and its letters stand out of it.
TEST_F(Overlays, PausedTextHasADarkBackingOverAnyBackground)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    std::strcpy(lng.text[571], "Paused. Press the pause key to go on flying.");
    const float w = str_dx(lng.text[571]);
    const int x0 = static_cast<int>(512 - w / 2), x1 = static_cast<int>(512 + w / 2);
    prg.paused = 1;
    for (float behind : {1.0f, 0.55f})
        for (float blink : {0.2f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "behind " << behind << " blink " << blink);
            OGL_assigncolor(86, blink, blink, blink);
            glClearColor(behind, behind, behind, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            draw_screen_overlays();
            OGL_flush_2d();
            const std::vector<unsigned char> shot = draw_test::screen_rgb();
            auto grey = [&](int x, int y) {
                const size_t i = (static_cast<size_t>(y) * 1024 + x) * 3;
                return (shot[i] + shot[i + 1] + shot[i + 2]) / 3;
            };
            // Under the letters: the backing alone.
            long backing = 0, n = 0;
            for (int y = 564; y <= 566; ++y)
                for (int x = x0; x <= x1; ++x) backing += grey(x, y), ++n;
            backing /= n;
            EXPECT_LT(backing, 40) << "a dark backing";
            int letters = 0;
            for (int y = 568; y <= 580; ++y)
                for (int x = x0; x <= x1; ++x) letters += grey(x, y) > backing + 20;
            EXPECT_GT(letters, 40) << "letters brighter than their backing";
        }
    prg.paused = 0;
}

// Pixels brighter than `level` in all three colours within the layout box x0..x1, y0..y1.
int bright(int x0, int x1, int y0, int y1, int level = 200)
{
    OGL_flush_2d();
    const std::vector<unsigned char> shot = draw_test::screen_rgb();
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t i = (static_cast<size_t>(y) * 1024 + x) * 3;
            if (shot[i] > level && shot[i + 1] > level && shot[i + 2] > level) ++n;
        }
    return n;
}

void clear_screen()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

TEST_F(Overlays, EachWaitingStartShowsItsOwnLineAndTheRunningCatapultNone)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    OGL_assigncolor(86, 1.0f, 1.0f, 1.0f);
    struct row {
        int *flag;
        int line;
    } cases[] = {{&set.catapult_hooked, 565}, {&set.aerotow_on, 566}, {&set.towline_on, 567},
                 {&set.winch_on, 568},        {&set.winch_reeling, 569}, {&set.carried_on_mothership, 570}};
    for (const row &c : cases) {
        SCOPED_TRACE(c.line);
        // Only the expected line has words: any other one would show an empty box.
        for (int l = 565; l <= 571; ++l) lng.text[l][0] = 0;
        std::strcpy(lng.text[c.line], "Release the parking brake to go");
        *c.flag = 1;
        clear_screen();
        draw_screen_overlays();
        EXPECT_GT(bright(380, 644, 695, 712), 40);
        EXPECT_EQ(bright(380, 644, 565, 582), 0);  // not where the pause line goes
        *c.flag = 0;
    }
    for (int l = 565; l <= 570; ++l) std::strcpy(lng.text[l], "Release the parking brake to go");
    set.catapult_firing = 1;
    clear_screen();
    draw_screen_overlays();
    EXPECT_EQ(bright(0, 1023, 0, 767), 0);

    // A line with no terminator is drawn to its buffer's end and no further.
    std::memset(lng.text[565], 'W', sizeof lng.text[565]);
    std::memset(lng.text[566], 0, sizeof lng.text[566]);
    set.catapult_hooked = 1;
    clear_screen();
    draw_screen_overlays();
    EXPECT_GT(bright(0, 1023, 690, 716), 40);
}

TEST_F(Overlays, GlareVeilFollowsTheGlareAndNothingElse)
{
    NEED_GL();
    OGL_assigncolor(49, 1.0f, 1.0f, 1.0f);
    struct row {
        float glare;
        int grey;  // the veil over black, 0-255
    } cases[] = {{0.99f, 189}, {0.5f, 96}, {0.0f, 0}, {-0.2f, 0}, {NAN, 0}, {INFINITY, 0}};
    for (const row &c : cases) {
        SCOPED_TRACE(c.glare);
        ren.glare_rat = c.glare;
        clear_screen();
        draw_screen_overlays();
        OGL_flush_2d();
        const std::vector<unsigned char> shot = draw_test::screen_rgb();
        const size_t mid = (static_cast<size_t>(300) * 1024 + 512) * 3;
        EXPECT_NEAR(shot[mid], c.grey, 2);
    }
    ren.glare_rat = 0.0f;
}

TEST_F(Overlays, YokeMarkerShowsOnlyWhenTheMouseFliesTheAircraft)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    OGL_assigncolor(49, 1.0f, 1.0f, 1.0f);
    pln[0].HUD_cntrx = 512, pln[0].HUD_cntry = 400;
    ctl_flown.roll = 0.5f, ctl_flown.ptch = 0.0f;
    struct row {
        const char *what;
        int has_joy, raw_joy, mouse_is_joy;
        int frame_drawn, plus_drawn;
    } cases[] = {{"mouse as joystick", 0, 0, 1, 1, 0},
                 {"mouse cursor", 0, 0, 0, 0, 1},
                 {"a joystick", 1, 0, 1, 0, 0},
                 {"joystick from the network", 0, 1, 1, 0, 0}};
    for (const row &c : cases) {
        SCOPED_TRACE(c.what);
        dvc.has_joy = c.has_joy;
        net.getting_rawjoy[1] = c.raw_joy;
        inp.mouse_is_joy = c.mouse_is_joy;
        clear_screen();
        draw_screen_overlays();
        // The frame's left edge 100 units left of the centre; the "+" 50 units right of it.
        EXPECT_EQ(bright(410, 414, 350, 450, 20) > 0, c.frame_drawn != 0);
        EXPECT_EQ(bright(552, 570, 392, 410, 100) > 0, c.plus_drawn != 0);
    }
    net.getting_rawjoy[1] = 0;
}

TEST_F(Overlays, ReplayClockShowsZeroForANonsenseTime)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    OGL_assigncolor(48, 1.0f, 1.0f, 1.0f);
    set.replay_mode = 5;
    auto clock_pixels = [] {
        clear_screen();
        draw_screen_overlays();
        return bright(495, 560, 722, 736);
    };
    clk.net_time = 0.0f;
    const int zero = clock_pixels();
    EXPECT_GT(zero, 20);
    clk.net_time = NAN;
    EXPECT_EQ(clock_pixels(), zero);
    clk.net_time = INFINITY;
    EXPECT_EQ(clock_pixels(), zero);
    clk.net_time = 0.0f;
}

// The strip's clock at a few times, read back from the screen as runs of bright columns (one a
// glyph): eight of them, minutes, colon, seconds, point and hundredths, the point a glyph of its
// own at the foot of the line rather than lying over the digits beside it.
TEST_F(Overlays, ReplayClockDrawsItsDecimalPointInACellOfItsOwn)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    OGL_assigncolor(48, 1.0f, 1.0f, 1.0f);
    set.replay_mode = 5;
    for (float t : {83.25f, 0.0f, 599.5f, 3725.07f}) {
        SCOPED_TRACE(t);
        clk.net_time = t;
        clear_screen();
        draw_screen_overlays();
        OGL_flush_2d();
        const std::vector<unsigned char> shot = draw_test::screen_rgb();
        struct run {
            int x0, x1, low, high;  // columns, lowest and highest lit rows
        };
        std::vector<run> runs;
        bool in_run = false;
        for (int x = 485; x <= 575; ++x) {
            int low = 9999, high = -1;
            for (int y = 718; y <= 733; ++y) {
                const size_t i = (static_cast<size_t>(y) * 1024 + x) * 3;
                if (shot[i] > 200 && shot[i + 1] > 200 && shot[i + 2] > 200)
                    low = std::min(low, y), high = std::max(high, y);
            }
            if (high < 0) {
                in_run = false;
                continue;
            }
            if (!in_run) runs.push_back({x, x, low, high});
            in_run = true;
            run &r = runs.back();
            r.x1 = x, r.low = std::min(r.low, low), r.high = std::max(r.high, high);
        }
        std::string seen;
        for (const run &r : runs)
            seen += " " + std::to_string(r.x0) + "-" + std::to_string(r.x1) + "/" + std::to_string(r.low) + "-" +
                    std::to_string(r.high);
        ASSERT_EQ(runs.size(), 8u) << "a glyph per character of mm:ss.hh:" << seen;
        const run &point = runs[5], &digit = runs[4];
        EXPECT_LE(point.high - point.low, 3) << "the point is a dot";
        EXPECT_LE(point.high, digit.low + 3) << "at the foot of the line";
        EXPECT_LE(point.x1 - point.x0, 3);
    }
    clk.net_time = 0.0f;
}

// The strip lights only the running mode's control; a mode no control has lights none.
TEST_F(Overlays, ReplayStripLightsTheRunningControl)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    OGL_assigncolor(48, 1.0f, 1.0f, 1.0f);
    const float centre[10] = {512, 428, 448, 471, 489, 512, 535, 553, 576, 596};
    for (int mode : {1, 2, 4, 5, 7, 8, 9, 12, -3}) {
        SCOPED_TRACE(mode);
        set.replay_mode = mode;
        clear_screen();
        draw_screen_overlays();
        for (int i = 1; i < 10; ++i) {
            const int x = int(centre[i]), lit = bright(x - 4, x + 4, 734, 746);
            if (i == mode) EXPECT_GT(lit, 3) << "control " << i;
            else EXPECT_EQ(lit, 0) << "control " << i;
        }
    }
}

// Writes the layout box x0..x0+w, y0..y0+h of the drawn screen, `scale` times its size, beside the build.
void save_crop(const char *file, int x0, int y0, int w, int h, int scale)
{
    const std::vector<unsigned char> shot = draw_test::screen_rgb();
    std::vector<unsigned char> out(size_t(w) * h * scale * scale * 3);
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x)
            for (int k = 0; k < 3; ++k)
                out[(size_t(y) * w * scale + x) * 3 + k] =
                    shot[(size_t(y0 + y / scale) * 1024 + x0 + x / scale) * 3 + k];
    const std::string path = std::string(KESTOVAR_INSTALL_DIR) + "/../" + file;
    EXPECT_EQ(PLAT_png_write_rgb(path.c_str(), out.data(), w * scale, h * scale), 1);
}

// The strip at 1:23.25 fast-forwarding and a checklist on its second line, over a dusk sky,
// left beside the build for the README.
TEST_F(Overlays, ReplayStripAndChecklistPictures)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    OGL_assigncolor(48, 1.0f, 1.0f, 1.0f);
    set.replay_mode = 8;
    clk.net_time = 83.25f;
    msc.has_checklist = msc.show_checklist = 1;
    C_to_C("Before take-off: flaps 10 degrees, trim set", msc.buff_checklist[0]);
    C_to_C("Line-up: lights on, transponder on, brakes released", msc.buff_checklist[1]);
    msc.checklist_max = 1, msc.checklist_now = 1;
    glClearColor(0.18f, 0.26f, 0.42f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    draw_screen_overlays();
    OGL_flush_2d();
    save_crop("replay_strip.png", 404, 712, 216, 46, 3);
    save_crop("checklist.png", 192, 552, 640, 80, 1);
    EXPECT_GT(bright(576 - 4, 576 + 4, 734, 746), 3);  // fast-forward lit
    EXPECT_GT(bright(210, 800, 590, 606), 20);          // the checklist's line written
    clk.net_time = 0.0f;
}

}  // namespace

}  // namespace rendering_overlays_test
