// The flying screen's overlays: which bottom text shows (data rows, the spoken line or the
// ATC window), the replay strip's clicks and what they tell the instructor's copy, the
// checklist's arrows, and the pause message drawn over the scene.
#include "draw_test.H"

#include <cstring>
#include <string>
#include <vector>

#include "HL_TYPES_SET.H"
#include "PILOT_IO.H"
#include "RENDERING.H"
#include "screen_shot.H"

namespace {

std::vector<std::string> rows_drawn, sent;

class Overlays : public draw_test::DrawTest {
protected:
    rendering_services keep = ren_services;
    void SetUp() override
    {
        DrawTest::SetUp();
        std::memset(&set, 0, sizeof set);
        std::memset(&net, 0, sizeof net);
        std::memset(&msc, 0, sizeof msc);
        mnw.paused = 0, mnw.mouse_clicked = 0, mnw.movie_in_prog = 0;
        mnw.verbal_timeout = 0.0f, mnw.elapsed_time = 100.0f;
        mnw.has_joy = 1;  // no yoke marker in the way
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
        mnw.has_joy = 0;
        DrawTest::TearDown();
    }
    static void click(float x, float y)
    {
        mnw.mx = x, mnw.my = y;
        mnw.mouse_clicked = 1;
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
        mnw.verbal_timeout = c.spoken_until;
        atc_window_on = c.atc;
        draw_screen_overlays();
        EXPECT_EQ(!rows_drawn.empty(), c.rows) << c.text_out << " " << c.spoken_until << " " << c.atc;
    }
}

TEST_F(Overlays, ReplayStripClicksChooseTheModeAndTellTheInstructor)
{
    NEED_GL();
    set.replay_mode = 1;
    net.use_ip[9] = net.got_ip[9] = 1;
    click(512, 740);  // controls 0 and 5 share the centre: the later one wins
    draw_screen_overlays();
    EXPECT_EQ(set.replay_mode, 5);
    EXPECT_EQ(sent, (std::vector<std::string>{"KSTV 0 str_rep_pause   9"}));

    sent.clear();
    click(428, 740);  // the square: a mode of its own, nothing for the peer
    draw_screen_overlays();
    EXPECT_EQ(set.replay_mode, 1);
    EXPECT_TRUE(sent.empty());

    set.replay_mode = 0;  // no strip while flying
    click(512, 740);
    draw_screen_overlays();
    EXPECT_EQ(set.replay_mode, 0);
}

TEST_F(Overlays, ChecklistArrowsStayWithinTheList)
{
    NEED_GL();
    msc.has_checklist = msc.show_checklist = 1;
    msc.checklist_max = 2;
    std::strcpy(msc.buff_checklist[0], "Fuel selector both");
    std::strcpy(msc.buff_checklist[1], "Mixture rich");
    click(212, 612);  // back at the first line stays there
    draw_screen_overlays();
    EXPECT_EQ(msc.checklist_now, 0);
    click(222, 612);
    draw_screen_overlays();
    EXPECT_EQ(msc.checklist_now, 1);
}

TEST_F(Overlays, PausedTextShowsOnlyWhilePaused)
{
    NEED_GL();
    ASSERT_TRUE(draw_test::load_interface_look());
    std::strcpy(mnw.text[571], "Paused. Press the pause key to go on flying.");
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
        mnw.paused = paused;
        draw_screen_overlays();
        OGL_flush_2d();
        if (paused) EXPECT_GT(bright_near_pause_line(), 40);
        else EXPECT_EQ(bright_near_pause_line(), 0);
    }
}

}  // namespace
