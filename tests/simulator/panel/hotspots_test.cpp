// Click areas: tried through the panel pass on the mute and jet buttons, and the knob and
// half-square steps about an origin.
#include "panel_fixture.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

namespace {

TEST_F(PanelTest, AClickAreaGrowsWithItsInstrumentAndTakesItsBorder)
{
    slot(0, 377, 300, 200, 2);  // the marker mute: a square of half-size 10
    struct row {
        float dx, dy;
        int menu, muted;
    } rows[] = {{19, 0, -1, 1}, {20, 20, -1, 1}, {-20, -20, -1, 1}, {20.5f, 0, -1, 0}, {0, -21, -1, 0}, {0, 0, 3, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.dx << ", " << r.dy << " menu " << r.menu);
        nav.marker_audio_working = 1;
        inp.mx = 300 + r.dx, inp.my = 200 + r.dy;
        inp.mouse_clicked = 1, prg.menu_up = r.menu;
        draw_panel();
        EXPECT_EQ(nav.marker_audio_working, r.muted ? 0 : 1);
    }
    // A held button after its press frame is no click.
    nav.marker_audio_working = 1;
    inp.mx = 300, inp.my = 200, inp.mouse_clicked = 0, inp.now_dragging = 1, prg.menu_up = -1;
    draw_panel();
    EXPECT_EQ(nav.marker_audio_working, 1);
}

TEST_F(PanelTest, OutlinesShowEvenWithAMenuOpen)
{
    msc.show_hotspots = 1;
    prg.menu_up = 3;
    slot(0, 382, 300, 200, 2);  // a jet button: a held square of half-size 12
    inp.mx = 300, inp.my = 200, inp.now_dragging = 1;
    draw_panel();
    const auto frames = panel_recorder::of(panel_recorder::FRAMERECT);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FLOAT_EQ(frames[0].v[0], -24);
    EXPECT_FLOAT_EQ(frames[0].v[2], 48);
    EXPECT_EQ(frames[0].colour, 59);
    EXPECT_EQ(flt[0].rocket_mode, 0);
    prg.menu_up = -1;
    clk.elapsed_time = 10;
    draw_panel();
    EXPECT_EQ(flt[0].rocket_mode, 382);
    EXPECT_FLOAT_EQ(flt[0].rocket_timeout, 10 + 2 * clk.prd);
}

TEST_F(PanelTest, KnobsStepOnThePressByWhereItLands)
{
    struct row {
        float dx, dy;
        int clicked, held, step;
    } rows[] = {
        {3, 1, 1, 1, 2},    {-3, -1, 1, 1, -2}, {-10, 0, 1, 1, -1}, {10, 2, 1, 1, 1},
        {20, 0, 1, 1, 0},   {3, -3, 1, 1, 0},  // on the diagonal
        {3, 1, 0, 1, 0},    // held after the press: knobs step only on the press
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.dx << ", " << r.dy);
        wnd.win_x = 100, wnd.win_y = 50;
        inp.mx = 100 + r.dx, inp.my = 50 + r.dy;
        inp.mouse_clicked = r.clicked, inp.now_dragging = r.held;
        EXPECT_EQ(panel_knob_dir(0, 0), r.step);
    }
}

TEST_F(PanelTest, AHeldHalfSquareMovesByItsRateAfterHalfASecond)
{
    inp.mx = 5, inp.my = 1, inp.now_dragging = 1;
    struct row {
        int clicked, delayed, use_rate;
        float step;
    } rows[] = {{1, 0, 1, 3}, {0, 0, 1, 0}, {0, 1, 1, 10 * 0.02f}, {0, 1, 0, 0}, {1, 1, 1, 10 * 0.02f}};
    for (const row &r : rows) {
        inp.mouse_clicked = r.clicked, inp.delay_dragging = r.delayed;
        EXPECT_FLOAT_EQ(panel_hotspot_half(0, 0, 10, 3, 10, r.use_rate), r.step);
    }
    inp.mx = -5;  // the other half
    inp.delay_dragging = 0, inp.mouse_clicked = 1;
    EXPECT_FLOAT_EQ(panel_hotspot_half(0, 0, 10, 3, 10, 1), -3);
}

TEST_F(PanelTest, AJetPulseFromAButtonCommandNeedsNoMouse)
{
    clk.elapsed_time = 4;
    roc_button_pulse(0, 384, 0.2f);
    EXPECT_EQ(flt[0].rocket_mode, 384);
    EXPECT_FLOAT_EQ(flt[0].rocket_timeout, 4.2f);
    EXPECT_EQ(ins_type_now, 384);
}

}  // namespace
