// Generated gauge scales: the steps the spread picks, labels, the size's effect, the custom
// halving law and the speed bands; and the weather-radar picture's colours.
#include <cmath>

#include "panel_fixture.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_gauge_scale_test {

namespace {

using panel_recorder::calls;
using panel_recorder::of;

gauge_scale dial(float lo, float hi, float p_lo, float p_hi)
{
    gauge_scale g{};
    g.lo_val = lo, g.hi_val = hi, g.lo_pos = p_lo, g.hi_pos = p_hi;
    g.custom = -1;
    g.full_dial = 1;
    return g;
}

// The labels of a drawn scale: each major tick's glyphs, a point shown as '.'.
std::vector<std::string> labels()
{
    std::vector<std::string> out;
    std::string cur;
    float last_x = -1e9f, last_y = -1e9f;
    for (const auto &g : of(panel_recorder::GLYPH)) {
        const bool next = std::fabs(g.v[1] - last_y) > 3 || g.v[0] - last_x > 6;
        if (next && !cur.empty()) out.push_back(cur), cur.clear();
        cur += char(g.character);
        last_x = g.v[0], last_y = g.v[1];
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

TEST_F(PanelTest, TheSpreadPicksTheTicksAndLabels)
{
    struct row {
        const char *what;
        gauge_scale g;
        float size;
        float minor, major;
        std::vector<std::string> labels;
    };
    gauge_scale asi = dial(0, 300, 0, 330);
    asi.airspeed_style = 1, asi.label_div_one = 1;
    gauge_scale n1 = dial(0, 100, -135, 135);
    n1.label_div_one = 1;
    gauge_scale vvi = dial(-1000, 1000, -165, 165);
    gauge_scale epr = dial(1, 2.3f, -135, 135);
    epr.label_div_one = 1;
    row rows[] = {
        {"airspeed 300 kt over 330 degrees", asi, 1, 10, 50, {"0", "50", "100", "150", "200", "250", "300"}},
        {"N1 over 270 degrees", n1, 1, 5, 20, {"0", "20", "40", "60", "80", "100"}},
        {"VVI -1000..1000", vvi, 1, 100, 500, {"10", "5", "0", "5", "10"}},
        {"EPR 1..2.3", epr, 1, 0.05f, 0.2f, {".100", ".120", ".140", ".160", ".180", ".200"}},
        {"airspeed at size 2: finer", asi, 2, 5, 20, {}},
        {"airspeed at size 0.5: coarser", asi, 0.5f, 20, 100, {}},
    };
    for (row &r : rows) {
        SCOPED_TRACE(r.what);
        calls.clear();
        ins_size_now = r.size;
        gauge_scale g = r.g;
        draw_gauge_scale(g, 0, 0, 0);
        const auto ticks = of(panel_recorder::QUAD);
        ASSERT_GE(ticks.size(), 2u);
        // Ticks one minor step apart: the second tick's angle from the law.
        const float a0 = gauge_value_to_pos(g, g.lo_val), a1 = gauge_value_to_pos(g, g.lo_val + r.minor);
        const float seen0 = std::atan2(ticks[0].v[0] + ticks[0].v[12], ticks[0].v[1] + ticks[0].v[13]) / 0.017453293f;
        const float seen1 = std::atan2(ticks[1].v[0] + ticks[1].v[12], ticks[1].v[1] + ticks[1].v[13]) / 0.017453293f;
        EXPECT_NEAR(seen0, a0, 0.05f);
        EXPECT_NEAR(seen1, a1, 0.05f);
        if (!r.labels.empty()) {
            EXPECT_EQ(labels(), r.labels);
        }
        // The low value snapped to a major step.
        EXPECT_NEAR(g.lo_val / r.major, std::round(g.lo_val / r.major), 1e-5f);
    }
    float minor, major, div;
    gauge_scale_steps(81.8f, &minor, &major, &div);
    EXPECT_EQ(minor, 5.0f);
    EXPECT_EQ(major, 20.0f);
    gauge_scale_steps(0.82f, &minor, &major, &div);
    EXPECT_FLOAT_EQ(minor, 0.05f);
    EXPECT_FLOAT_EQ(div, 0.1f);
    gauge_scale_steps(2000, &minor, &major, &div);
    EXPECT_EQ(div, 100.0f);
}

// A numeral whose ink would reach past its own slot's picture is left out (the engine columns'
// slots abut); outside a slot, or in a slot of no known size, every numeral stays.
TEST_F(PanelTest, TheSlotsPictureBoundsItsNumerals)
{
    const struct {
        const char *what;
        int slot;
        float w, h;
        std::vector<std::string> labels;
    } rows[] = {
        {"no slot", -1, 0, 0, {"0", "20", "40", "60", "80", "100"}},
        {"a picture wider than the scale", 0, 128, 128, {"0", "20", "40", "60", "80", "100"}},
        {"a picture of no known size", 0, 0, 0, {"0", "20", "40", "60", "80", "100"}},
        {"a narrow picture", 0, 40, 128, {"40", "60"}},
        {"a low picture", 0, 128, 50, {"20", "80"}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        slot(0, 295, 500, 400, 1, r.w, r.h);
        ins_slot_now = r.slot, ins_size_now = 1;
        calls.clear();
        gauge_scale g = dial(0, 100, -135, 135);
        g.label_div_one = 1;
        draw_gauge_scale(g, 0, 0, 0);
        EXPECT_EQ(labels(), r.labels);
    }
    ins_slot_now = -1;
}

TEST_F(PanelTest, ACustomHalvingCrowdsTheTicksAboveItsPoint)
{
    pln[0].cus_rnd_use[3] = 1, pln[0].cus_non_lin[3] = 1;
    pln[0].cus_rnd_lo_val[3] = 0, pln[0].cus_rnd_hi_val[3] = 200, pln[0].cus_doub_val[3] = 100;
    gauge_scale g = dial(0, 200, 0, 300);
    g.custom = 3;
    // m = 300 / (100 + 50) = 2 degrees a unit below 100, 1 above.
    EXPECT_FLOAT_EQ(gauge_value_to_pos(g, 50), 100);
    EXPECT_FLOAT_EQ(gauge_value_to_pos(g, 100), 200);
    EXPECT_FLOAT_EQ(gauge_value_to_pos(g, 150), 250);
    EXPECT_FLOAT_EQ(gauge_value_to_pos(g, 400), 300);  // clamped
    // A broken custom range falls back to the straight law.
    pln[0].cus_doub_val[3] = std::nanf("");
    EXPECT_FLOAT_EQ(gauge_value_to_pos(g, 50), 75);
    g.custom = 60;  // outside the aircraft's 50 entries
    EXPECT_FLOAT_EQ(gauge_value_to_pos(g, 100), 150);
}

TEST_F(PanelTest, AirspeedDialsGetTheirBands)
{
    pln[0].asi_kts = 1;
    pln[0].Vso_kts = 50, pln[0].Vs_kts = 60, pln[0].Vfe_kts = 100, pln[0].Vno_kts = 150, pln[0].Vne_kts = 200;
    gauge_scale g = dial(0, 300, 0, 330);
    g.airspeed_bands = g.airspeed_style = g.label_div_one = 1;
    draw_gauge_scale(g, 0, 0, 0);
    std::vector<int> colours;
    for (const auto &q : of(panel_recorder::QUAD))
        if (q.units == 0 && (colours.empty() || colours.back() != q.colour)) colours.push_back(q.colour);
    EXPECT_EQ(colours, (std::vector<int>{3, 1, 0, 9}));  // yellow, green, white, the red line
    // The green band ends at Vno: 165 degrees on this dial, radius 52 outside.
    float far = 0;
    for (const auto &q : of(panel_recorder::QUAD))
        if (q.units == 0 && q.colour == 1) far = std::fmax(far, std::atan2(q.v[8], q.v[9]) / 0.017453293f);
    EXPECT_NEAR(far, 165, 6);
}

TEST_F(PanelTest, TheRadarColoursFollowRainAndStorm)
{
    struct row {
        float rain, storm, field;
        int index;
    } rows[] = {{1, 1, 1, 4},       {1, 1, 0.2f, 0},   {0.5f, 0, 0.81f, 1},         {0.5f, 0, 0.8f, 0},
                {0.5f, 0, 1, 1},    {1, 1, 1.5f, 4},   {1, 1, std::nanf(""), -1}, {1, 1, -3, 0}};
    for (const auto &r : rows) {
        const float level = (r.rain + r.storm) * 0.5f * 4.99f;
        EXPECT_EQ(radar_colour_index(level, r.field), r.index) << r.rain << " " << r.field;
    }
    // The field's first index runs along the picture's columns.
    OGL_fill_palette();
    atm.rain_set = 1, atm.tstm_set = 1;
    for (auto &col : precip_grid)
        for (float &v : col) v = 0;
    precip_grid[10][3] = 1;     // column 10, row 3: red
    precip_grid[20][40] = 0.5f; // 2.495: dark green
    precip_grid[30][5] = std::nanf("");
    static unsigned char image[256 * 256 * 4];
    radar_image(image);
    auto texel = [](int row, int column) { return image + (size_t(row) * 256 + column) * 4; };
    EXPECT_EQ(texel(3, 10)[0], 255);
    EXPECT_EQ(texel(3, 10)[3], 255);
    EXPECT_EQ(texel(10, 3)[3], 0);
    EXPECT_EQ(texel(40, 20)[1], 127);
    EXPECT_EQ(texel(40, 20)[3], 255);
    EXPECT_EQ(texel(5, 30)[3], 0);
    atm.rain_set = atm.tstm_set = 0;
}

}  // namespace

}  // namespace panel_gauge_scale_test
