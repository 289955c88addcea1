// The drawing support: drums, tapes, needles, levers, marks, cards, the radar quad and the
// atlas rows the needles and sprites are cut from.
#include <cmath>

#include "panel_fixture.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_draw_support_test {

namespace {

using panel_recorder::calls;
using panel_recorder::of;

// The t texel at the middle of a drum quad's window.
float drum_centre(const panel_recorder::call &q) { return (q.v[3] + q.v[7]) * 0.5f * 512.0f; }

TEST_F(PanelTest, DrumsRollDuringTheLastUnitOfTheirNeighbour)
{
    struct row {
        float value;
        int digits;
        std::vector<float> drums;  // left to right
        bool minus;
    } rows[] = {
        {129.5f, 4, {0, 1, 2.5f, 9.5f}, false},
        {-7, 4, {0, 0, 0, 7}, true},
        {99.75f, 3, {0.75f, 9.75f, 9.75f}, false},
        {5, 1, {5}, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.value);
        calls.clear();
        panel_draw_counter(10, 20, r.value, r.digits);
        const auto quads = of(panel_recorder::QUAD);
        ASSERT_EQ(quads.size(), r.drums.size() + (r.minus ? 1 : 0));
        // Drawn from the units drum on the right; 7 units apart.
        const size_t n = r.drums.size();
        for (size_t k = 0; k < n; ++k) {
            EXPECT_NEAR(drum_centre(quads[k]), 271 + 9 * r.drums[n - 1 - k], 1e-3f);
            EXPECT_FLOAT_EQ(quads[k].v[0], 10.5f + 7.0f * float(n - 1 - k));
        }
        if (r.minus) {
            EXPECT_NEAR(quads.back().v[2] * 512, 81, 1e-3f);
        }
    }
}

TEST_F(PanelTest, TapesLabelWholeMultiplesAndWrapHeadings)
{
    struct row {
        const char *what;
        float value, step, scale;
        int label_every, orient;
        std::string labels;  // the glyphs that are not ticks
    } rows[] = {
        {"vertical, one every 20 units", 4, 0.5f, 20, 1, 1, "001002003004005006007008"},
        {"heading 355: 360 reads 000", 355, 5, 2, 10, 0, "320330340350000010020030"},
        {"thousands", 1500, 100, 0.1f, 500, 2, "1.0k1.5k2.0k"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        calls.clear();
        panel_draw_readout(0, 9, -13, 9, 0, 60, -999, r.value, r.step, r.label_every, r.scale, r.orient, 0, 'n');
        std::string labels;
        int ticks = 0;
        for (const auto &g : of(panel_recorder::GLYPH)) {
            if (g.character == '|' || g.character == '_') ++ticks;
            else labels += char(g.character);
        }
        EXPECT_EQ(labels, r.labels);
        EXPECT_GT(ticks, 0);
        EXPECT_EQ(of(panel_recorder::SCISSORS).size(), 1u);
        EXPECT_EQ(of(panel_recorder::SCISSORS_END).size(), 1u);
        EXPECT_EQ(of(panel_recorder::LINE).size(), 1u);  // the index
    }
    // Vertical at 4, step 0.5, scale 20: ticks every 10 units, labels every 20.
    calls.clear();
    panel_draw_readout(0, -1, -13, 9, 0, 60, -999, 4, 0.5f, 1, 20, 1, 0, 'n');
    std::vector<float> tick_y;
    for (const auto &g : of(panel_recorder::GLYPH))
        if (g.character == '_') tick_y.push_back(g.v[1]);
    for (size_t i = 1; i < tick_y.size(); ++i) EXPECT_FLOAT_EQ(tick_y[i] - tick_y[i - 1], 10);
    EXPECT_TRUE(of(panel_recorder::LINE).empty());
    // No step or scale draws nothing (and never loops for ever).
    calls.clear();
    panel_draw_readout(0, 9, -13, 9, 0, 60, -999, 4, 0, 1, 20, 1, 0, 'n');
    panel_draw_readout(0, 9, -13, 9, 0, 60, -999, std::nanf(""), 1, 1, 20, 1, 0, 'n');
    EXPECT_TRUE(calls.empty());
}

TEST_F(PanelTest, NeedlesTurnClockwiseAboutTheirPivot)
{
    ins_size_now = 1;
    panel_draw_needle(0, 0, 0, 15);
    panel_draw_needle(0, 0, 90, 15);
    panel_draw_needle(0, 0, 30, 99);  // no such kind
    const auto quads = of(panel_recorder::QUAD);
    ASSERT_EQ(quads.size(), 2u);
    // Kind 15 is 88 texels long, pivoted at its middle: 44 above and below, 13.5 either side.
    const auto &up = quads[0], &right = quads[1];
    EXPECT_NEAR(up.v[1], -44, 1e-4f);
    EXPECT_NEAR(up.v[5], 44, 1e-4f);
    EXPECT_NEAR(up.v[0], -13.5f, 1e-4f);
    EXPECT_NEAR(up.v[8], 13.5f, 1e-4f);
    EXPECT_NEAR(up.v[7] * 512, 88, 1e-3f);  // the top of the needle's texels
    // At 90 degrees the needle's top (corners 2 and 3) points to the right.
    EXPECT_NEAR(right.v[4], 44, 1e-4f);
    EXPECT_NEAR(right.v[5], 13.5f, 1e-4f);
    EXPECT_NEAR(right.v[0], -44, 1e-4f);
    EXPECT_EQ(up.colour, 0);
    // Tinted kinds draw in palette 49; a see-through panel at 0.4.
    set.transparent_panel = 1;
    calls.clear();
    panel_draw_needle(0, 0, 0, 21);
    EXPECT_EQ(of(panel_recorder::QUAD)[0].colour, 49);
    EXPECT_FLOAT_EQ(of(panel_recorder::QUAD)[0].alpha, 0.4f);
}

TEST_F(PanelTest, ALeverWithEqualEndsStaysInTheMiddle)
{
    ins_type_now = 48;
    float v = 0.9f;
    EXPECT_EQ(panel_lever_drag(0.5f, 0.5f, &v, -40, 40, 10, 0), 0);
    ASSERT_EQ(of(panel_recorder::QUAD).size(), 1u);  // the grip, halfway along its travel
    EXPECT_FLOAT_EQ(0.5f * (of(panel_recorder::QUAD)[0].v[1] + of(panel_recorder::QUAD)[0].v[9]), 0.0f);
    // Dragged inside its slot (ends extended by ten units) it follows the mouse.
    inp.now_dragging = 1, inp.mx = 5, inp.my = 20;
    EXPECT_EQ(panel_lever_drag(0, 1, &v, -40, 40, 10, 0), 1);
    EXPECT_FLOAT_EQ(v, 0.75f);
    inp.my = 49;
    EXPECT_EQ(panel_lever_drag(0, 1, &v, -40, 40, 10, 0), 1);
    EXPECT_FLOAT_EQ(v, 1.0f);
    inp.my = 51;
    EXPECT_EQ(panel_lever_drag(0, 1, &v, -40, 40, 10, 0), 0);
    EXPECT_EQ(panel_lever_drag(0, 1, &v, 40, -40, 10, 0), 0);  // ends given high first
    inp.my = -45;
    EXPECT_EQ(panel_lever_drag(0, 1, &v, 40, -40, 10, 0), 1);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(panel_lever_drag(0, 1, &v, -40, 40, 10, 1), 1);  // keep: follows wherever the mouse is
    EXPECT_FLOAT_EQ(v, 0.0f);
}

TEST_F(PanelTest, AMarkShowsOnlyWithinItsRange)
{
    for (float offset : {-9.0f, -8.0f, 0.0f, 8.0f, 9.0f}) panel_draw_mark(5, 3, 10, 10, offset);
    const auto marks = of(panel_recorder::FILLRECT);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_FLOAT_EQ(marks[2].v[1], 10 + 8 - 3);
    EXPECT_FLOAT_EQ(marks[2].v[2], 4);
    EXPECT_FLOAT_EQ(marks[2].v[3], 5);
}

TEST_F(PanelTest, CardsTurnCounterClockwiseAndTheRadarQuadIsClipped)
{
    panel_compass_card(90, 50, 3, 1);
    auto q = of(panel_recorder::QUAD).at(0);
    EXPECT_EQ(q.texture, TEX_COMPASS_ROSE);
    EXPECT_EQ(q.colour, 49);
    EXPECT_NEAR(q.v[0], 50, 1e-4f);  // the lower-left corner turned a quarter to the lower right
    EXPECT_NEAR(q.v[1], -50, 1e-4f);
    calls.clear();
    draw_radar_image(10, 20, 110, 220, 0, 0, 0, 100, 100, 100, 100, 0, 0.5f);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].what, panel_recorder::SCISSORS);
    EXPECT_FLOAT_EQ(calls[0].v[2], 100);
    EXPECT_EQ(calls[1].texture, TEX_RADAR.lo);
    EXPECT_FLOAT_EQ(calls[1].alpha, 0.5f);
    EXPECT_FLOAT_EQ(calls[1].v[7], 1);  // b takes the texture's top edge
    EXPECT_EQ(calls[2].what, panel_recorder::SCISSORS_END);
}

TEST_F(PanelTest, TheAtlasRowsAreTheInstrumentsOwn)
{
    needle_shape n;
    ASSERT_TRUE(panel_needle_shape(36, &n));
    EXPECT_EQ(n.x1, 447);
    EXPECT_EQ(n.x2, 504);
    EXPECT_EQ(n.tinted, 1);
    ASSERT_TRUE(panel_needle_shape(6, &n));
    EXPECT_FLOAT_EQ(n.pivot, 0.3333f);
    EXPECT_FALSE(panel_needle_shape(5, &n));
    const struct {
        int type, state;
        float cx, cy, hw, hh;
        int colour;
    } rows[] = {{1, 0, 15, 59, 5, 13, 0},     {370, 1, 239, 15, 15, 15, 0}, {22, 1, 164, 357, 4, 4, 49},
                {211, 7, 91, 101, 5, 5, 49},   {214, 2, 435, 214, 9, 6, 49}, {186, 1, 419, 267, 29, 10, 49},
                {339, 0, 461, 214, 12, 7, 49}, {366, 0, 408, 9, 28, 8, 49},   {367, 0, 468, 60, 28, 8, 49}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.type);
        sprite_cell c;
        ASSERT_TRUE(panel_sprite_cell(r.type, r.state, &c));
        EXPECT_EQ(c.cx, r.cx);
        EXPECT_EQ(c.cy, r.cy);
        EXPECT_EQ(c.hw, r.hw);
        EXPECT_EQ(c.hh, r.hh);
        EXPECT_EQ(c.colour, r.colour);
    }
    sprite_cell c;
    EXPECT_FALSE(panel_sprite_cell(186, 0, &c));  // the maps' frame is state 1 only
    EXPECT_FALSE(panel_sprite_cell(22, 7, &c));   // past the bank
    EXPECT_FALSE(panel_sprite_cell(22, -1, &c));
}

TEST_F(PanelTest, LabelRowsAndMapGeometry)
{
    panel_text_row(10, 20, "GS", 123, 3, 0);
    const auto n = of(panel_recorder::NUMBER);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_FLOAT_EQ(n[0].v[0], 10 + 6 * 3 + 6 * 1);
    EXPECT_EQ(panel_recorder::strings(), std::vector<std::string>{"GS"});
    EXPECT_NEAR(map_rotate_x(1, 0, 90), 0, 1e-6f);
    EXPECT_NEAR(map_rotate_y(1, 0, 90), 1, 1e-6f);
    EXPECT_NEAR(map_rotate_x(0, 1, 90), -1, 1e-6f);
    EXPECT_EQ(map_in_span(2, 2, 3), 1);
    EXPECT_EQ(map_in_span(3.01f, 2, 3), 0);
}

}  // namespace

}  // namespace panel_draw_support_test
