// The autopilot panel: a button runs exactly its own keyboard command, lamps follow the modes and
// the lamp test, and the selector knobs step, run while held and settle inside their limits.
#include "SHELL.H"
#include "panel_fixture.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_autopilot_test {

namespace {

using panel_recorder::calls;

class AutopilotPanel : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        keep_ = pnl_services;
        pnl_services.run_key_command = run_key_command;
        for (int k = 0; k < 96; ++k) set.key_map[k] = static_cast<char>(' ' + 1 + k);
        set.airspeed_mode = set.heading_mode = set.altitude_mode = set.ap_mode_4 = set.ap_mode_5 = 9;
        wnd.top_win = WIN_MAIN;
        power(true);
    }
    void TearDown() override
    {
        pnl_services = keep_;
        PanelTest::TearDown();
    }
    static void click(float x, float y)
    {
        frame(true, 500 + x, 400 + y);
        frame();
    }
    // The sprite states the slot drew, in order, told apart by their atlas cells.
    static std::vector<int> states_drawn(int type)
    {
        std::vector<int> out;
        for (const auto &c : panel_recorder::of(panel_recorder::QUAD))
            for (int k = 0; k < 3; ++k) {
                sprite_cell cell;
                if (panel_sprite_cell(type, k, &cell) && std::fabs(c.v[2] * 512.0f - (cell.cx - cell.hw)) < 1e-3f)
                    out.push_back(k);
            }
        return out;
    }

private:
    panel_services keep_{};
};

TEST_F(AutopilotPanel, AButtonRunsItsOwnCommandOnlyAsItsKeyWould)
{
    // Heading hold and the wing leveller share one key.
    set.key_map[KEY_CMD_AP_WING_LEVELLER] = set.key_map[KEY_CMD_AP_HEADING];
    slot(0, 245);
    const struct {
        int from, to;
    } rows[] = {{9, 11}, {11, 9}, {12, 11}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.from);
        set.heading_mode = r.from;
        click(0, 0);
        EXPECT_EQ(set.heading_mode, r.to);
    }
    // The key itself still fires both commands.
    set.heading_mode = 9;
    APPLICATION_handlekey(0, set.key_map[KEY_CMD_AP_HEADING]);
    EXPECT_EQ(set.heading_mode, 12);
    // The back-course button toggles its flag itself.
    slot(0, 264);
    click(0, 0);
    EXPECT_EQ(set.backcourse_on, 1);
    click(0, 0);
    EXPECT_EQ(set.backcourse_on, 0);
}

TEST_F(AutopilotPanel, LampsFollowTheModesAndTheTestLightsOnlyButtons)
{
    const struct {
        const char *name;
        int type, hnav;
        float test_until;
        std::vector<int> states;
    } rows[] = {
        {"HN armed: the armed light", 251, 18, 0, {0, 1}},
        {"HN captured: the engaged light", 252, 19, 0, {0, 2}},
        {"HN off: dark", 253, 9, 0, {}},
        {"HN armed during the test stays armed", 251, 18, 5, {0, 1}},
        {"ALT off during the test: engaged", 254, 9, 5, {0, 2}},
        {"the HN annunciator while armed", 275, 18, 0, {1}},
        {"an annunciator stays dark in the test", 276, 9, 5, {}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        slot(0, r.type);
        set.ap_mode_4 = r.hnav;
        nav.auto_test_timeout = r.test_until;
        clk.elapsed_time = 1.0f;
        frame();
        EXPECT_EQ(states_drawn(r.type), r.states);
    }
    // Without bus power nothing lights and a click changes nothing.
    slot(0, 245);
    set.heading_mode = 11;
    power(false);
    click(0, 0);
    EXPECT_EQ(set.heading_mode, 11);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AutopilotPanel, KnobsStepWithinTheirLimitsAndSettleOnRelease)
{
    const struct {
        const char *name;
        int type, mach;
        float *target;
        float from, x, y, to;
    } rows[] = {
        {"knots up to the top", 282, 0, &set.airspeed, 998, 3, 3, 999},
        {"Mach up to the top", 290, 1, &set.airspeed, 9.98f, 31, 3, 9.99f},
        {"knots down to zero", 282, 0, &set.airspeed, 3, -7, -7, 0},
        {"heading 359 up reads 360", 283, 0, &set.heading_mag, 359, 3, 3, 360},
        {"heading 0 down wraps to 359", 291, 0, &set.heading_mag, 0, 21, -7, 359},
        {"altitude to its ceiling", 284, 0, &set.altitude, 99850, 3, 3, 99900},
        {"vertical speed to its floor", 293, 0, &set.vertical_velocity, -9950, 21, -7, -9999},
        {"a click off the square", 284, 0, &set.altitude, 5000, 20, 20, 5000},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        slot(0, r.type);
        nav.km_is_mach = r.mach;
        *r.target = r.from;
        click(r.x, r.y);
        EXPECT_NEAR(*r.target, r.to, 1e-4f);
    }
}

TEST_F(AutopilotPanel, AQuickClickWhoseButtonIsUpInTheSameFrameStepsTheKnob)
{
    // At a low frame rate the button's press and release land in one frame: the frame sees the
    // click with the button already up.
    const struct {
        int type;
        float *target, from, x, y, to;
    } rows[] = {{292, &set.altitude, 3000, 31, 3, 3100},
                {292, &set.altitude, 3000, 21, -7, 2900},
                {291, &set.heading_mag, 90, 31, 3, 91},
                {290, &set.airspeed, 250, 21, -7, 245}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.type);
        slot(0, r.type);
        *r.target = r.from;
        inp.mx = 500 + r.x, inp.my = 400 + r.y;
        inp.mouse_clicked = 1, inp.now_dragging = 0;
        draw_panel();
        frame();
        EXPECT_FLOAT_EQ(*r.target, r.to);
    }
}

TEST_F(AutopilotPanel, AHeldAltitudeKnobRunsThenSettlesOnAHundred)
{
    slot(0, 292);
    set.altitude = 3000;
    clk.prd = 0.02f;
    frame(true, 500 + 31, 400 + 3);  // the click: +100
    EXPECT_FLOAT_EQ(set.altitude, 3100);
    inp.delay_dragging = 1;
    for (int f = 0; f < 50; ++f) {
        inp.mx = 500 + 31, inp.my = 400 + 3;
        inp.mouse_clicked = 0, inp.now_dragging = 1;
        draw_panel();
    }
    EXPECT_NEAR(set.altitude, 5100, 1.0f);
    set.altitude += 37;  // off the grid, as a hold can leave it
    inp.delay_dragging = 0;
    frame();
    EXPECT_FLOAT_EQ(set.altitude, 5100);
    const auto n = panel_recorder::of(panel_recorder::NUMBER);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].digits, 5);
}

}  // namespace

}  // namespace panel_autopilot_test
