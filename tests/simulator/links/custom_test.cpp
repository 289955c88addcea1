// Needles and texts an outside program paints over the panel, and the element tables of the
// flight screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "HL_ENGINE_TYPES.H"
#include "HL_TEX_SLOTS.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "panel_recorder.H"
#include "udp_peer.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "Hl_MNW.H"

namespace {

class Custom : public ::testing::Test {
protected:
    std::FILE *log_was = nullptr;
    void SetUp() override
    {
        VEZEZU_clear_frame_records();
        std::memset(&dvc, 0, sizeof dvc);
        log_was = vantrel_out;
        vantrel_out = nullptr;
        custom_tables_clear();
        panel_recorder::install();
    }
    void TearDown() override
    {
        panel_recorder::restore();
        custom_tables_clear();
        vantrel_out = log_was;
    }
    static void needle(int index, int type, float x, float y, float angle, float s1, float t1, float s2, float t2)
    {
        net_cust_rcv = cust_struct{index, type, x, y, angle, s1, t1, s2, t2};
        handle_CUST(0);
    }
    static void text(float x, float y, const char *what, int font = 'k', int colour = 48)
    {
        net_text_rcv = text_struct{};
        net_text_rcv.font = font, net_text_rcv.color = colour, net_text_rcv.x = x, net_text_rcv.y = y;
        std::strncpy(net_text_rcv.text, what, sizeof net_text_rcv.text);
        handle_TEXT(0);
    }
    static std::vector<std::string> drawn_texts()
    {
        panel_recorder::calls.clear();
        handle_TEXT(1);
        return panel_recorder::strings();
    }
};

TEST_F(Custom, NeedlesAreKeptByNumberAndDrawnFromTheCustomPicture)
{
    needle(499, 2, 100.0f, 200.0f, 0.0f, 10.0f, 20.0f, 30.0f, 80.0f);
    needle(500, 2, 1.0f, 1.0f, 0.0f, 0, 0, 10, 10);   // no such needle: dropped
    needle(-1, 2, 1.0f, 1.0f, 0.0f, 0, 0, 10, 10);
    needle(3, 0, 1.0f, 1.0f, 0.0f, 0, 0, 10, 10);     // type 0: kept but not drawn
    handle_CUST(1);
    const auto q = panel_recorder::of(panel_recorder::QUAD);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].texture, TEX_PANEL_CUSTOM.lo);
    EXPECT_EQ(q[0].colour, 49);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int c = 0; c < 4; ++c) {
        x0 = std::fmin(x0, q[0].v[4 * c]), x1 = std::fmax(x1, q[0].v[4 * c]);
        y0 = std::fmin(y0, q[0].v[4 * c + 1]), y1 = std::fmax(y1, q[0].v[4 * c + 1]);
    }
    EXPECT_FLOAT_EQ(x0, 90.0f);
    EXPECT_FLOAT_EQ(x1, 110.0f);
    EXPECT_FLOAT_EQ(y0, 170.0f);
    EXPECT_FLOAT_EQ(y1, 230.0f);
    EXPECT_FLOAT_EQ(q[0].v[2], 10.0f / 512.0f);  // the first corner: (s1, t1)
    EXPECT_FLOAT_EQ(q[0].v[3], 20.0f / 512.0f);

    // A turning needle turns clockwise about its centre.
    panel_recorder::calls.clear();
    needle(499, 1, 100.0f, 200.0f, 90.0f, 0.0f, 0.0f, 20.0f, 60.0f);
    handle_CUST(1);
    const auto r = panel_recorder::of(panel_recorder::QUAD);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].colour, 0);
    // The lower-left corner (-10, -30) about the centre ends at (-30, +10).
    EXPECT_NEAR(r[0].v[0], 70.0f, 1e-3f);
    EXPECT_NEAR(r[0].v[1], 210.0f, 1e-3f);
}

TEST_F(Custom, TextsSharePlacesExpireAndReuseExpiredEntries)
{
    clk.elapsed_time = 10.0f;
    text(50.0f, 60.0f, "first");
    text(50.3f, 59.8f, "second");  // within half a unit: the same place
    EXPECT_EQ(drawn_texts(), std::vector<std::string>{"second"});
    clk.elapsed_time = 11.01f;
    EXPECT_TRUE(drawn_texts().empty()) << "a text lives one second";

    // 250 new places fill the table, the last one taking the expired first entry; the 251st
    // live text is dropped until one expires, then takes the entry that expired longest ago.
    clk.elapsed_time = 20.0f;
    for (int i = 0; i < 250; ++i) text(10.0f * i, 0.0f, "t");
    EXPECT_EQ(drawn_texts().size(), 250u);
    clk.elapsed_time = 20.5f;
    text(-5.0f, -5.0f, "late");
    EXPECT_EQ(drawn_texts().size(), 250u);
    clk.elapsed_time = 21.2f;
    text(-5.0f, -5.0f, "new place");
    EXPECT_EQ(drawn_texts(), std::vector<std::string>{"new place"});

    // Fonts and colours the drawing lacks are dropped; a text ends at 151 characters.
    text(1.0f, 2.0f, "bad font", 'z');
    text(1.0f, 2.0f, "bad colour", 'k', 5000);
    net_text_rcv = text_struct{};
    net_text_rcv.font = 'k', net_text_rcv.x = 3.0f;
    std::memset(net_text_rcv.text, 'a', sizeof net_text_rcv.text);  // no end at all
    handle_TEXT(0);
    const auto all = drawn_texts();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], std::string(151, 'a'));
}

TEST_F(Custom, ThroughTheNetwork)
{
    UDP_close();
    UDP_set_port(0);
    UDP_init();  // the first opening empties the tables
    clk.elapsed_time = 5.0f;
    const cust_struct c{7, 2, 5, 5, 0, 0, 0, 8, 8};
    udp_peer::apply(udp_peer::datagram("CUST", 0, &c, sizeof c));
    text_struct t{};
    t.font = 'k', t.color = 48, t.x = 4.0f, t.y = 9.0f;
    std::strcpy(t.text, "from a peer");
    udp_peer::apply(udp_peer::datagram("TEXT", 0, &t, sizeof t));
    handle_TEXT(1);
    handle_CUST(1);
    EXPECT_EQ(panel_recorder::strings(), std::vector<std::string>{"from a peer"});
    EXPECT_EQ(panel_recorder::of(panel_recorder::QUAD).size(), 1u);
    UDP_close();
}

// ---- Element tables ------------------------------------------------------------------------------

class ElementData : public Custom {
protected:
    void SetUp() override
    {
        Custom::SetUp();
        std::memset(flt, 0, sizeof flt);
        for (auto &p : pln) std::memset(&p, 0, sizeof p);
        app_id = APP_VANTREL;
        element_data_reset();
        pln[0].num_engines = 2;
        pln[0].num_thrustpoints = 2;
        pln[0].engn_type[0] = pln[0].engn_type[1] = ENGN_TYPE_PISTON_CARB;
        for (int p : {8, 9, 16, 18}) pln[0].part_eq[p] = 1;
        for (int p = 0; p < 73; ++p) pln[0].els[p] = 3;
        for (int p = 0; p < 73; ++p) C_to_C(("part " + std::to_string(p)).c_str(), lng.text[820 + p]);
    }
    // The parts named, in drawing order.
    static std::vector<std::string> parts()
    {
        std::vector<std::string> out;
        for (const auto &s : panel_recorder::strings())
            if (s.rfind("part ", 0) == 0) out.push_back(s);
        return out;
    }
    static void frame(int n)
    {
        clk.cntr = n;
        for (int kind = 0; kind < 3; ++kind) draw_element_data(kind);
    }
};

TEST_F(ElementData, TheThreeTablesStackInOrderAndLeaveOutLostDiscs)
{
    frame(1);
    EXPECT_EQ(parts(), (std::vector<std::string>{"part 0", "part 1", "part 8", "part 9", "part 16", "part 18"}));
    // A failed disc, and a disc vectored upright on an aircraft that hides those.
    panel_recorder::calls.clear();
    flt[0].fail_stat[FAIL_SEIZURE_FIRST + 0] = FAIL_MODE_FAILED;
    pln[0].hide_prop_at_90_vect = 1;
    pln[0].vertcant_now[1] = 90.0f;
    frame(2);
    EXPECT_EQ(parts(), (std::vector<std::string>{"part 8", "part 9", "part 16", "part 18"}));
    // Wings show one centre of lift, discs four.
    panel_recorder::calls.clear();
    flt[0].fail_stat[FAIL_SEIZURE_FIRST] = FAIL_MODE_RANDOM;
    pln[0].hide_prop_at_90_vect = 0;
    clk.cntr = 3;
    draw_element_data(0);
    const auto numbers = panel_recorder::of(panel_recorder::NUMBER);
    ASSERT_FALSE(numbers.empty());
    // Per disc: 3 element numbers, 3 x 4 element rows, 4 tip speeds, 4 centres of lift.
    EXPECT_EQ(numbers.size(), 2u * (3 + 3 * 4 + 4 + 4));
}

TEST_F(ElementData, TheGreyBoxLagsOneFrame)
{
    // Each part takes eight lines 10 apart and a gap of 20: two discs, two wings, two fins.
    auto bottoms = [] {
        std::vector<float> out;
        for (const auto &r : panel_recorder::of(panel_recorder::FILLRECT)) out.push_back(r.v[1]);
        return out;
    };
    frame(1);
    EXPECT_EQ(bottoms(), (std::vector<float>{733.0f, 573.0f, 393.0f}));
    panel_recorder::calls.clear();
    frame(2);
    // The first box reaches down to where the last table of the previous frame ended.
    EXPECT_EQ(bottoms(), (std::vector<float>{213.0f, 573.0f, 393.0f}));
}

}  // namespace
