// The engine-monitoring display pages through the panel pass: one page for every display,
// the fuel page's limits, the failure list, the rotorcraft warnings, the hydraulic pumps and
// the dead bus.
#include <cmath>
#include <string>

#include "panel_fixture.H"
#include "HL_CLOCK.H"
#include "HL_ENGINE_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_ecam_test {

namespace {

using panel_recorder::calls;

// Fixture for the display pages. The tests write the aircraft and settings state directly, run a
// frame through the panel pass, then read back the text, colours and positions the recorder
// caught.
class Ecam : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // With the conversion factors at one, the numbers on the pages equal the numbers the tests
        // put in: a V_msc of 200 counts as 200 knots in the range.
        con.kgstolbs = 1.0f, con.msctokts = 1.0f, con.rsctorpm = 1.0f;
        power(true);
    }
    // Matches a whole string, not a part of it, so a padded label must be given with all its
    // blanks.
    static bool shown(const std::string &text)
    {
        for (const std::string &s : panel_recorder::strings())
            if (s == text) return true;
        return false;
    }
    // The strings drawn at one slot origin.
    static std::vector<std::string> strings_at(float win_x)
    {
        std::vector<std::string> out;
        // The origins are compared exactly, so pass the same whole number that was given to
        // slot().
        for (const auto &c : panel_recorder::of(panel_recorder::STRING))
            if (c.win_x == win_x) out.push_back(c.text);
        return out;
    }
};

TEST_F(Ecam, APageButtonLightsAloneAndTurnsEveryDisplay)
{
    // Button type 206 + i selects page i and sits at x = 100 + 40 * i, so a quad's win_x tells
    // which button drew it: 220 is page 3.
    for (int i = 0; i < 5; ++i) slot(i, 206 + i, 100.0f + 40.0f * float(i), 100);
    slot(5, 197, 500, 400), slot(6, 205, 800, 400);
    frame(true, 100 + 3 * 40, 100);  // the HYD button
    EXPECT_EQ(set.ECAM_mode, 3);
    frame();
    const auto lit = panel_recorder::of(panel_recorder::QUAD);
    std::vector<float> lit_at;
    // The two displays sit at y = 400, so keeping only y = 100 leaves the buttons' own quads.
    // Comparing the whole list then proves that one button is lit and the others are dark.
    for (const auto &q : lit)
        if (q.win_y == 100) lit_at.push_back(q.win_x);
    EXPECT_EQ(lit_at, std::vector<float>{220});
    EXPECT_EQ(strings_at(500).front(), "HYDRAULIC PUMP 1");
    EXPECT_EQ(strings_at(800).front(), "HYDRAULIC PUMP 1");

    // A page from outside 0..4 (an old preference file) shows the engines and lights ENG.
    set.ECAM_mode = 7;
    frame();
    // The list still holds 220 from the HYD frame and must be emptied before it is filled again.
    lit_at.clear();
    for (const auto &q : panel_recorder::of(panel_recorder::QUAD))
        if (q.win_y == 100) lit_at.push_back(q.win_x);
    EXPECT_EQ(lit_at, std::vector<float>{100});
    EXPECT_FALSE(shown("HYDRAULIC PUMP 1"));
}

TEST_F(Ecam, TheFuelPageNeverDividesByZeroAndKeepsToItsFields)
{
    slot(0, 205);
    set.ECAM_mode = 1;
    pln[0].num_engines = 2;
    // The two tanks hold 6000 together. At a flow of 0.5 + 0.5 a second that lasts 6000 s, or
    // 1.667 hours, and at 200 knots it covers 333.3 nautical miles.
    flt[0].m_fuel[0] = 3000, flt[0].m_fuel[1] = 3000, flt[0].m_total = 20000;
    flt[0].V_msc = 200;
    const float nan = std::nanf("");
    const struct {
        const char *what;
        float flow0, flow1, hours, range;
    } rows[] = {
        {"no flow", 0, 0, 999.9f, 99999},
        {"a flow that is no number", nan, 0, 999.9f, 99999},
        {"a steady flow", 0.5f, 0.5f, 6000.0f / 3600.0f, 6000.0f / 3600.0f * 200},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        flt[0].ENGN_FF_[0] = r.flow0, flt[0].ENGN_FF_[1] = r.flow1;
        frame();
        const auto nums = panel_recorder::of(panel_recorder::NUMBER);
        const auto labels = panel_recorder::strings();
        // The page draws one number for each label, in the same order, so nums[i] belongs to
        // labels[i]. The loop below indexes both lists with one counter and needs the sizes to
        // agree, hence an assertion that stops the test.
        ASSERT_EQ(nums.size(), labels.size());
        for (const auto &n : nums) EXPECT_TRUE(std::isfinite(n.value));
        for (size_t i = 0; i < labels.size(); ++i) {
            if (labels[i] == "ENDURANCE:       HR") {
                EXPECT_NEAR(nums[i].value, r.hours, 1e-3f);
            }
            if (labels[i] == "RANGE:           NM") {
                EXPECT_NEAR(nums[i].value, r.range, 0.05f);
            }
        }
        EXPECT_EQ(labels.front(), "FUEL 1:          LB");
        EXPECT_EQ(labels[4], "FF #1:           PPH");
        EXPECT_EQ(labels.back(), "WEIGHT:          LB");
    }
}

TEST_F(Ecam, TheFailurePageListsEachEnginesReverserUpToFour)
{
    slot(0, 205);
    set.ECAM_mode = 4;
    for (int engines : {3, 4, 6}) {
        SCOPED_TRACE(engines);
        pln[0].num_engines = engines;
        // The index counts from zero while the label counts from one, so offset 2 is REVERSE #3.
        flt[0].fail_stat[FAIL_REVERSER_FIRST + 2] = FAIL_MODE_FAILED;  // the third reverser
        frame();
        EXPECT_TRUE(shown("REVERSE #3"));
        // Three engines give no fourth row, four give one, and six still stop at the fourth.
        EXPECT_EQ(shown("REVERSE #4"), engines >= 4);
        EXPECT_FALSE(shown("REVERSE #5"));
        for (const auto &c : panel_recorder::of(panel_recorder::STRING)) {
            if (c.text == "REVERSE #3") {
                // Colour 58 marks a failed item and 70 one that has not failed; AILERONS is the
                // row left alone for comparison.
                EXPECT_EQ(c.colour, 58);
            } else if (c.text == "AILERONS") {
                EXPECT_EQ(c.colour, 70);
            }
        }
    }
}

// The flap rows light on the flaps' own failures (a flap overspeed fails them), not on the
// speed brakes' or the spoilers'.
TEST_F(Ecam, TheFlapRowsLightOnTheFlapsFailures)
{
    slot(0, 205);
    set.ECAM_mode = 4;
    pln[0].num_engines = 1;
    const struct {
        int kind;
        bool left, right;
    } rows[] = {
        {FAIL_LEFT_FLAPS, true, false},
        {FAIL_RIGHT_FLAPS, false, true},
        {FAIL_SPEED_BRAKES, false, false},
        {FAIL_SPOILERS, false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.kind);
        // Each row starts with no failure set. Otherwise the left flap failed in the first row
        // would still show 58 while the right one is tested.
        for (int &m : flt[0].fail_stat) m = FAIL_MODE_RANDOM;
        flt[0].fail_stat[r.kind] = FAIL_MODE_FAILED;
        frame();
        for (const auto &c : panel_recorder::of(panel_recorder::STRING)) {
            if (c.text == "L FLAP") {
                EXPECT_EQ(c.colour, r.left ? 58 : 70);
            } else if (c.text == "R FLAP") {
                EXPECT_EQ(c.colour, r.right ? 58 : 70);
            }
        }
        // The colour checks above run only for strings that were drawn, so this makes sure the L
        // FLAP row is there at all.
        EXPECT_TRUE(shown("L FLAP"));
    }
}

TEST_F(Ecam, RotorcraftWarningsTakeTheirOrderAndAreSpokenEveryTwoSeconds)
{
    slot(0, 204);
    clk.elapsed_time = 10;
    // Several rows meet more than one condition, to fix the order. At 60 knots with the gear up
    // the gear warning is due, yet the collective and the 7.5 degree flapping each win over it;
    // 7.5 is also beyond 6, but reads Critical, not Warning.
    const struct {
        const char *what;
        float kts, blade_pitch, rotor_rpm, flapping;
        int gear_down;
        const char *warning;
    } rows[] = {
        {"gear up at 60 knots", 60, 0, 300, 0, 0, "Gear Up"},
        {"gear down at 140 knots", 140, 0, 300, 0, 1, "Gear Down"},
        {"high collective at low rotor speed beats the gear", 60, 8, 200, 0, 0, "Collective High"},
        {"flapping beyond 7 degrees", 60, 0, 300, 7.5f, 0, "Flapping Critical"},
        {"flapping beyond 6 degrees", 100, 0, 300, 6.5f, 1, "Flapping Warning"},
        {"nothing wrong", 100, 0, 300, 0, 1, ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        flt[0].V_ind_kts = r.kts;
        flt[0].POINT_pitch_deg[1] = r.blade_pitch;
        flt[0].POINT_tacrad[1] = r.rotor_rpm;
        flt[0].cyclic_ailn_blad_alph[1] = r.flapping;
        set.gear_handle_status = r.gear_down;
        // The count runs on from row to row, so each row compares with its own starting value.
        const int spoken = speak_asked_count;
        // The flag is raised by hand for a single frame to stand for the two-second mark; the next
        // frame runs with it down.
        clk.puff05 = 1;
        frame();
        clk.puff05 = 0;
        const auto said = panel_recorder::strings();
        if (*r.warning) {
            // A warning takes the whole display: its text is the only string drawn, in place of
            // the nine that appear when nothing is wrong.
            EXPECT_EQ(said, std::vector<std::string>{r.warning});
            EXPECT_EQ(speak_asked_count, spoken + 1);
            EXPECT_STREQ(speak_asked_text, r.warning);
            frame();  // between the two-second marks: shown, not spoken
            EXPECT_EQ(speak_asked_count, spoken + 1);
            EXPECT_GT(set.master_caution_timeout, msc.totl_time);
        } else {
            EXPECT_EQ(said.front(), "Engine RPM        ");  // the page's label rows
            EXPECT_EQ(said.size(), 9u);
            EXPECT_EQ(speak_asked_count, spoken);
        }
    }
    // Suppressed warnings are not looked for.
    flt[0].V_ind_kts = 60, set.gear_handle_status = 0;
    // The state is that of the first row, gear up at 60 knots, which would warn if the suppression
    // did not run for another 30 seconds.
    set.warning_suppression_timeout = clk.elapsed_time + 30;
    frame();
    EXPECT_EQ(set.ECAM_warning_on, 0);
}

TEST_F(Ecam, HydraulicPumpsFollowTheirEngines)
{
    slot(0, 205);
    set.ECAM_mode = 3;
    // Collects the pump labels' colours in drawing order, pump 1 first; 70 is a running pump and
    // 58 a stopped one.
    auto pump_colours = [] {
        std::vector<int> c;
        for (const auto &s : panel_recorder::of(panel_recorder::STRING))
            if (s.text.rfind("HYDRAULIC PUMP", 0) == 0) c.push_back(s.colour);
        return c;
    };
    // With one engine the second N1 must not count: in the second row it is 50, yet both pumps
    // stop with engine one at 5. The rocket's pumps run although its N1 is 0.
    const struct {
        const char *what;
        int engines, type0;
        float n1_0, n1_1;
        std::vector<int> colours;
    } rows[] = {
        {"one engine running drives both", 1, ENGN_TYPE_JET_LOW_BYPASS, 50, 0, {70, 70}},
        {"one engine stopped stops both", 1, ENGN_TYPE_JET_LOW_BYPASS, 5, 50, {58, 58}},
        {"two engines, the second stopped", 2, ENGN_TYPE_JET_LOW_BYPASS, 50, 5, {70, 58}},
        {"a rocket: both run", 1, ENGN_TYPE_ROCKET, 0, 0, {70, 70}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        pln[0].num_engines = r.engines, pln[0].engn_type[0] = r.type0;
        flt[0].ENGN_N1_[0] = r.n1_0, flt[0].ENGN_N1_[1] = r.n1_1;
        frame();
        EXPECT_EQ(pump_colours(), r.colours);
    }
}

TEST_F(Ecam, WithoutPowerTheDisplaysAreBlankAndDead)
{
    slot(0, 197), slot(1, 193, 300, 300), slot(2, 209, 100, 100);
    set.ECAM_mode = 0;
    pln[0].num_engines = 1;
    // SetUp switched the power on, so the only engine's battery is taken to zero volts here.
    flt[0].ENGN_bat_volt[0] = 0;
    frame(true, 100, 100);
    frame(true, 300 + 30, 300 - 70);
    EXPECT_TRUE(calls.empty());
    // The first press lands on button 209, which selects page 3 when powered, so a mode still at 0
    // shows that the press was ignored.
    EXPECT_EQ(set.ECAM_mode, 0);
}

}  // namespace

}  // namespace panel_ecam_test
