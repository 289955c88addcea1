// The network and data-output window and the data graph window, driven by clicks: the
// selection limits, the peer roles that exclude each other, address cleaning, the rate field,
// the status lines, the graph's scrolling and its wrap segment; and their pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HL_BTN.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "SHELL.H"
#include "SIM_NET_WINDOWS.H"
#include "draw_test.H"
#include "english_texts.H"
#include "panel_recorder.H"
#include "screen_shot.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "IO_UTILS.H"
#include "HL_WINDOWS.H"

namespace {

class NetWindows : public draw_test::DrawTest {
protected:
    std::FILE *log_was = nullptr;
    void SetUp() override
    {
        DrawTest::SetUp();
        std::memset(&set, 0, sizeof set);
        std::memset(&net, 0, sizeof net);
        kvtest::load_english_texts();
        log_was = vantrel_out;
        vantrel_out = nullptr;
        prg.menu_up = -1;
        mnu.entry_field = -1;
        wnd.win_dx = 1024, wnd.win_dy = 758;
        wnd.top_win = SIM_WIN_NET_DATA;
        UDP_close();
        UDP_set_port(0);
    }
    void TearDown() override
    {
        UDP_close();
        vantrel_out = log_was;
        std::memset(&set, 0, sizeof set);
        std::memset(&net, 0, sizeof net);
        wnd.top_win = WIN_MAIN;
        DrawTest::TearDown();
    }
    // One frame of window 3 with a click at (x, y).
    static void click(float x, float y)
    {
        inp.mx = x, inp.my = y;
        inp.mouse_clicked = 1;
        net_data_window();
        inp.mouse_clicked = 0;
        inp.mx = inp.my = -100.0f;
        net_data_window();
    }
    // The check box of row k: 0 network, 1 file, 2 graph, 3 screen.
    static void click_row(int k, int box)
    {
        float x, y;
        data_row_place(k, &x, &y);
        click(x + 18.0f * box, y + 4.0f);
    }
    static void click_slot(int i) { click(PEER_BOX_X, peer_slot_y(i) + 4.0f); }
};

TEST_F(NetWindows, RowsAreSelectedAndASixthGraphRowPushesOutTheLowest)
{
    NEED_GL();
    click_row(30, 0);
    click_row(30, 1);
    click_row(106, 3);
    EXPECT_EQ(set.data_to_internet[30], 1);
    EXPECT_EQ(set.data_to_disk[30], 1);
    EXPECT_EQ(set.data_to_screen[106], 1);
    for (int k : {3, 10, 20, 40, 50}) click_row(k, 2);
    click_row(60, 2);  // the sixth: row 3 goes
    std::vector<int> graphed;
    for (int k = 0; k < 200; ++k)
        if (set.data_to_graph[k]) graphed.push_back(k);
    EXPECT_EQ(graphed, (std::vector<int>{10, 20, 40, 50, 60}));
    click_row(1, 2);  // the new one is the lowest: it goes itself
    EXPECT_EQ(set.data_to_graph[1], 0);
    EXPECT_EQ(set.data_to_graph[10], 1);
    // Seventeen screen rows: the lowest goes.
    for (int k = 0; k < 16; ++k) click_row(k, 3);
    EXPECT_EQ(set.data_to_screen[0], 0);
    EXPECT_EQ(set.data_to_screen[15], 1);
    EXPECT_EQ(set.data_to_screen[106], 1);
    // The element tables' switches.
    click(830.0f, 134.0f);
    EXPECT_EQ(set.dump_parts_props, 1);
}

TEST_F(NetWindows, RowsStandInTheirColumnsAndGroups)
{
    const struct {
        int k;
        float x, y;
    } rows[] = {{0, 60, 680}, {1, 60, 662}, {2, 60, 626}, {22, 60, 158}, {23, 300, 680},
                {30, 300, 536}, {53, 540, 680}, {55, 540, 626}, {82, 780, 680}, {106, 780, 176}};
    for (const auto &r : rows) {
        float x, y;
        data_row_place(r.k, &x, &y);
        EXPECT_FLOAT_EQ(x, r.x) << r.k;
        EXPECT_FLOAT_EQ(y, r.y) << r.k;
    }
}

TEST_F(NetWindows, PeerRolesExcludeEachOther)
{
    NEED_GL();
    set.netW_tab = 1;
    // Enabling the slot in the first column with the slots in the second already on: the
    // slots left on afterwards.
    const struct {
        int toggled;
        std::vector<int> on_before, on_after;
    } cases[] = {
        {1, {6, 0, 11, 12}, {0, 1, 11, 12}},              // a monitor ends every master role
        {10, {7}, {10}},                                  // so does the IOS
        {7, {1, 2, 3, 4, 5, 10, 6, 8, 9, 0, 11, 12}, {0, 7, 11, 12}},  // a master ends all the others
        {0, {1, 7}, {0, 1, 7}},                           // multiplayer, motion and data exclude nothing
        {11, {2}, {2, 11}},
        {12, {8}, {8, 12}},
        {6, {6, 1}, {}},                                  // switching a master off still clears
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.toggled);
        std::memset(net.use_ip, 0, sizeof net.use_ip);
        for (int s : c.on_before) net.use_ip[s] = 1;
        click_slot(c.toggled);
        std::vector<int> on;
        for (int s = 0; s < 20; ++s)
            if (net.use_ip[s]) on.push_back(s);
        EXPECT_EQ(on, c.on_after);
    }
}

TEST_F(NetWindows, AddressesRateFieldAndStatusLines)
{
    NEED_GL();
    set.netW_tab = 1;
    net.use_ip[3] = 1;
    C_to_C("192.168.1.x5", net.str_ipad_them[3]);
    click(-100.0f, -100.0f);
    EXPECT_STREQ(net.str_ipad_them[3], "192.168.1.");
    EXPECT_GT(UDP_port(), 0) << "the page opens the network";

    // The rate field is there only with slot 11 or 12, and keeps its value; 1-50 a second.
    const float units_up_x = PEER_RATE_X + 15.0f, up_y = PEER_RATE_Y + 10.0f;
    set.network_data_rate = 20.0f;
    click(units_up_x, up_y);
    EXPECT_FLOAT_EQ(set.network_data_rate, 20.0f) << "no field without slot 11 or 12";
    net.use_ip[12] = 1;
    click(units_up_x, up_y);
    EXPECT_FLOAT_EQ(set.network_data_rate, 21.0f);
    net.use_ip[12] = 0;
    net.use_ip[11] = 1;
    set.network_data_rate = 80.0f;
    click(-100.0f, -100.0f);
    EXPECT_FLOAT_EQ(set.network_data_rate, 50.0f);
    net.use_ip[11] = 0;
    set.network_data_rate = 21.0f;
    click(units_up_x, up_y);
    EXPECT_FLOAT_EQ(set.network_data_rate, 21.0f) << "kept while both are off";

    // Status lines only for slots that heard from their peer.
    char line[200];
    peer_status_line(4, line, sizeof line);
    EXPECT_STREQ(line, "");
    net.con_test[9] = 1;
    net.con_time[9] = 3.0f;
    clk.elapsed_time = 15.5f;
    peer_status_line(9, line, sizeof line);
    EXPECT_STREQ(line, "Got a test transmission from someone talking to a master machine, is external IOS 12.5 seconds ago.");
}

// ---- Graph window ------------------------------------------------------------------------------

class GraphWindow : public NetWindows {
protected:
    void SetUp() override
    {
        NetWindows::SetUp();
        wnd.top_win = SIM_WIN_DATA_GRAPH;
        wnd.win_dx = 1020, wnd.win_dy = 762;
        reset_data_io();
        data_graph_next = 0;
        for (float &t : data_graph_time) t = 0.0f;
        graph_state_reset();
    }
    // Samples at 20 a second from t0, n of them, into ring positions from `at`.
    static void record(float t0, int n, int at = 0)
    {
        for (int i = 0; i < n; ++i) {
            const int l = (at + i) % DATA_GRAPH_SAMPLES;
            data_graph_time[l] = t0 + 0.05f * i;
            data_graph_history[0][0][l] = 100.0f + i;
        }
    }
};

TEST_F(GraphWindow, ScrollingAndClamping)
{
    float x1, y1, x2, y2;
    graph_plot_box(&x1, &y1, &x2, &y2);
    // No samples: the start time goes to 9.9e9.
    graph_scroll(-100.0f, -100.0f, 0.02f);
    EXPECT_FLOAT_EQ(graph_state.t0, 9.9e9f);

    record(10.0f, 600);  // 10 s .. 39.95 s
    graph_state.t0 = 20.0f;
    // Left of the plot: back 5 s per second of frames; right: forward.
    for (int f = 0; f < 50; ++f) graph_scroll(x1 - 5.0f, 0.5f * (y1 + y2), 0.02f);
    EXPECT_NEAR(graph_state.t0, 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(graph_state.cursor_t, 0.0f);
    for (int f = 0; f < 1000; ++f) graph_scroll(x1 - 5.0f, 0.5f * (y1 + y2), 0.02f);
    EXPECT_FLOAT_EQ(graph_state.t0, 10.0f) << "down to the oldest sample";
    for (int f = 0; f < 1000; ++f) graph_scroll(x2 + 5.0f, 0.5f * (y1 + y2), 0.02f);
    EXPECT_NEAR(graph_state.t0, 39.95f - 5.0f, 1e-3f) << "up to five seconds before the newest";
    // Inside the plot the mouse sets the cursor; above it nothing moves.
    graph_scroll(x1 + 0.5f * (x2 - x1), y1 + 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(graph_state.cursor_t, 2.5f);
    graph_scroll(x1 + 0.1f * (x2 - x1), y2 + 10.0f, 0.02f);
    EXPECT_FLOAT_EQ(graph_state.cursor_t, 2.5f);
}

TEST_F(GraphWindow, TheWrapSegmentIsDrawnOnlyWhenTimeIncreases)
{
    record(50.0f, 10, DATA_GRAPH_SAMPLES - 5);  // 1795 .. 1799, then 0 .. 4
    graph_state.t0 = 50.0f;
    EXPECT_TRUE(graph_segment_drawn(1799));
    EXPECT_TRUE(graph_segment_drawn(0));
    EXPECT_FALSE(graph_segment_drawn(4)) << "sample 5 is not recorded: no time after it";
    // Before the ring has wrapped, sample 0 is older than 1799.
    record(10.0f, 3, 0);
    data_graph_time[1799] = 12.0f;
    graph_state.t0 = 9.0f;
    EXPECT_FALSE(graph_segment_drawn(1799));

    // Drawn: lines clipped to the plot, one per segment within the span, none for a hidden value.
    NEED_GL();
    set.data_to_graph[3] = 1;
    for (float &t : data_graph_time) t = 0.0f;
    reset_data_io();
    record(100.0f, 40);  // 2 s of samples
    graph_state.t0 = 100.0f;
    panel_recorder::install();
    inp.mx = inp.my = -100.0f;
    data_graph_window();
    EXPECT_EQ(panel_recorder::of(panel_recorder::LINE).size(), 39u);
    EXPECT_EQ(panel_recorder::of(panel_recorder::SCISSORS).size(), 1u);
    panel_recorder::calls.clear();
    graph_state.show[0][0] = 0;
    data_graph_window();
    EXPECT_EQ(panel_recorder::of(panel_recorder::LINE).size(), 0u);
    panel_recorder::restore();
}

// ---- Pictures for the README -------------------------------------------------------------------

TEST_F(GraphWindow, PicturesOfBothWindows)
{
    NEED_GL();
    if (!draw_test::load_interface_look()) GTEST_SKIP() << "no interface image";
    kvtest::load_english_texts();
    auto frame = [](void (*window)()) {
        glClear(GL_COLOR_BUFFER_BIT);
        OGL_batch_scope batch;
        inp.mx = inp.my = -100.0f;
        window();
    };
    wnd.win_dx = 1024, wnd.win_dy = 758;
    for (int k : {3, 17, 18, 38}) set.data_to_disk[k] = 1;
    for (int k : {3, 18}) set.data_to_screen[k] = 1;
    set.data_to_graph[3] = set.data_to_graph[17] = 1;
    set.data_to_internet[20] = 1;
    set.netW_tab = 0;
    frame(net_data_window);
    const auto rows = draw_test::shoot("net_window_rows.png");
    set.netW_tab = 1;
    for (int s : {0, 12}) net.use_ip[s] = 1;
    C_to_C("192.168.1.20", net.str_ipad_them[0]);
    C_to_C("49000", net.str_port_them[0]);
    C_to_C("127.0.0.1", net.str_ipad_them[12]);
    C_to_C("49001", net.str_port_them[12]);
    net.con_test[0] = 1;
    clk.elapsed_time = 2.5f;
    frame(net_data_window);
    const auto peers = draw_test::shoot("net_window_peers.png");

    // A climb: the Mach number rising with the g-load's wobble, the pitch raised after 3 s,
    // a gentle bank; the headings left unrecorded.
    wnd.win_dx = 1020, wnd.win_dy = 762;
    reset_data_io();
    for (int l = 0; l < 200; ++l) {
        data_graph_time[l] = 30.0f + 0.05f * l;
        data_graph_history[0][0][l] = 0.20f + 0.0004f * l;
        data_graph_history[0][1][l] = 1.0f + 0.2f * std::sin(0.05f * l);
        data_graph_history[0][2][l] = 0.02f;
        data_graph_history[1][0][l] = l < 60 ? 2.0f : fltmin2(2.0f + 0.1f * (l - 60), 9.0f);
        data_graph_history[1][1][l] = 5.0f * std::sin(0.03f * l);
    }
    graph_state.t0 = 32.0f;
    graph_state.cursor_t = 2.0f;
    frame(data_graph_window);
    const auto graph = draw_test::shoot("graph_window_climb.png");
    EXPECT_GT(draw_test::pixels_of(graph, 60), 100) << "the first value's curve";
    EXPECT_NE(rows, peers);
}

}  // namespace
