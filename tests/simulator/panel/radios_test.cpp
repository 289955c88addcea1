// The audio panel and the radio heads through the panel pass: knob steps and their wraps on
// every layout, the flip-flops, the shared multi-radio selection, and what power each needs.
#include "panel_fixture.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_radios_test {

namespace {

using panel_recorder::calls;

class Radios : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        radio_head_select = 0;
        adf_cursor = multi_adf_cursor = 1;
        power(true);
    }
    // One click at (x, y) about the slot at (500, 400), then a frame with the button up.
    static void click(float x, float y)
    {
        frame(true, 500 + x, 400 + y);
        frame();
    }
    static std::vector<float> numbers_drawn()
    {
        std::vector<float> out;
        for (const auto &c : panel_recorder::of(panel_recorder::NUMBER)) out.push_back(c.value);
        return out;
    }
};

TEST_F(Radios, KnobsStepAndWrapWithoutCarry)
{
    const struct {
        const char *name;
        int type;
        int *field;
        int from;
        float x, y;
        int to;
    } rows[] = {
        {"NAV outer ring up wraps 117 to 108", 215, &nav.Nfreq[0], 11795, 20, -15, 10895},
        {"NAV inner knob up wraps .97 to .00", 215, &nav.Nfreq[0], 11097, 13, -12, 11000},
        {"NAV inner knob down wraps .00 to .97", 215, &nav.Nfreq[0], 11000, 7, -18, 11097},
        {"COM outer ring up wraps 136 to 118", 219, &nav.Cfreq[0], 13697, 20, -15, 11897},
        {"NAV2 on the side-by-side head", 225, &nav.Nfreq[1], 11330, 61, -15, 11430},
        {"COM2 on the side-by-side head", 225, &nav.Cfreq[1], 12000, -34, -18, 12097},
        {"ADF units up wraps 9 to 0", 227, &nav.Nfreq[2], 359, 21, -7, 350},
        {"ADF hundreds down wraps 0 to 9", 227, &nav.Nfreq[2], 59, -21, -13, 959},
        {"ADF2 tens up", 229, &nav.Nfreq[3], 200, 3, -7, 210},
        {"a GA ADF head drops the thousands while drawn", 227, &nav.Nfreq[2], 1359, 0, 60, 359},
        {"a click outside every square", 215, &nav.Nfreq[0], 11030, 0, 40, 11030},
        {"the flip-flop head tunes the standby, not the active", 216, &nav.Nfreq[0], 11030, 25, -22, 11030},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        slot(0, r.type);
        *r.field = r.from;
        click(r.x, r.y);
        EXPECT_EQ(*r.field, r.to);
    }
}

TEST_F(Radios, FlipFlopHeadsTuneTheStandbyAndSwapOnTheButton)
{
    slot(0, 224);
    nav.Nfreq[0] = 11030, nav.NfreqSTDBY[0] = 10800;
    nav.Cfreq[0] = 12180, nav.CfreqSTDBY[0] = 11800;
    click(56 + 10, -22);  // NAV outer ring up
    click(-24 + 3, -22 + 3);  // COM inner knob up
    EXPECT_EQ(nav.Nfreq[0], 11030);
    EXPECT_EQ(nav.NfreqSTDBY[0], 10900);
    EXPECT_EQ(nav.CfreqSTDBY[0], 11802);
    click(56 + 9, -22 + 42);  // the NAV flip-flop
    EXPECT_EQ(nav.Nfreq[0], 10900);
    EXPECT_EQ(nav.NfreqSTDBY[0], 11030);
    EXPECT_EQ(nav.Cfreq[0], 12180);
    click(-24 + 9, -22 + 42);  // the COM flip-flop
    EXPECT_EQ(nav.Cfreq[0], 11802);
    // Active windows first (NAV, COM), then the standby ones, in MHz.
    const std::vector<float> seen = numbers_drawn();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 109.0f);
    EXPECT_FLOAT_EQ(seen[1], 118.02f);
    EXPECT_FLOAT_EQ(seen[2], 110.3f);
    EXPECT_FLOAT_EQ(seen[3], 121.8f);
    EXPECT_EQ(panel_recorder::of(panel_recorder::NUMBER)[0].font, 'q');
}

TEST_F(Radios, TheAdfCursorWrapsAndStepsTheStandbyDigit)
{
    slot(0, 228);
    nav.Nfreq[2] = 300, nav.NfreqSTDBY[2] = 1359;
    const struct {
        float x, y;
        int cursor, standby;
    } steps[] = {
        {26, -21, 2, 1359},  // outer ring right: tens
        {26, -21, 3, 1359},  // units
        {19, -18, 3, 350},   // inner up: units 9 -> 0, the thousands dropped
        {26, -21, 1, 350},   // right from the units: the hundreds
        {6, -21, 3, 350},    // left from the hundreds: the units
        {13, -24, 3, 359},   // inner down: units 0 -> 9
    };
    for (const auto &s : steps) {
        click(s.x, s.y);
        EXPECT_EQ(adf_cursor, s.cursor);
        EXPECT_EQ(nav.NfreqSTDBY[2], s.standby);
    }
    click(25, 18);
    EXPECT_EQ(nav.Nfreq[2], 359);
    EXPECT_EQ(nav.NfreqSTDBY[2], 300);
    // The cursor mark sits under the edited digit.
    const auto marks = panel_recorder::of(panel_recorder::STRING);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_FLOAT_EQ(marks[0].v[0], 6.0f * 3 - 21);
}

TEST_F(Radios, TheMultiRadioHeadWorksOnTheSelectedReceiver)
{
    slot(0, 231);
    nav.Nfreq[3] = 250, nav.NfreqSTDBY[3] = 400;
    nav.Cfreq[1] = 12000, nav.CfreqSTDBY[1] = 12500;
    click(9, -27);  // ADF2
    EXPECT_EQ(radio_head_select, 5);
    click(54 + 3, -18 + 3);  // inner up: the hundreds of the standby
    EXPECT_EQ(nav.NfreqSTDBY[3], 500);
    click(0, 18);
    EXPECT_EQ(nav.Nfreq[3], 500);
    EXPECT_EQ(nav.NfreqSTDBY[3], 250);
    click(-18, -27);  // COM2
    click(0, 18);
    EXPECT_EQ(nav.Cfreq[1], 12500);
    EXPECT_EQ(nav.CfreqSTDBY[1], 12000);
    EXPECT_EQ(nav.Nfreq[3], 500);
    // A second multi-radio head shows the same selection.
    slot(1, 474, 800, 400);
    frame();
    const auto n = panel_recorder::of(panel_recorder::NUMBER);
    ASSERT_EQ(n.size(), 4u);
    EXPECT_FLOAT_EQ(n[2].value, 125.0f);
    EXPECT_EQ(n[2].font, 'r');
    EXPECT_EQ(radio_head_select, 3);
}

TEST_F(Radios, TheHeadsNeedTheAvionicsAndTheAudioPanelOnlyTheBus)
{
    slot(0, 215);
    slot(1, 211, 800, 400);
    nav.Nfreq[0] = 11030, nav.audio_out = 10, nav.marker_out = 1;
    power(true, false);
    click(20, -15);
    EXPECT_EQ(nav.Nfreq[0], 11030);
    frame(true, 800 + 10, 400 + 6);  // NAV1 on the audio panel
    EXPECT_EQ(nav.audio_out, 0);
    frame();
    for (const auto &c : calls) EXPECT_FLOAT_EQ(c.win_x, 800.0f);  // the head drew nothing
    EXPECT_EQ(panel_recorder::of(panel_recorder::QUAD).size(), 2u);  // NAV1 and marker lamps
    // The marker button twice leaves the tones and the selection as they were.
    frame(true, 800 + 64, 400 - 6);
    frame(true, 800 + 64, 400 - 6);
    EXPECT_EQ(nav.marker_out, 1);
    EXPECT_EQ(nav.audio_out, 0);
    power(false);
    frame(true, 800 - 17, 400 + 6);
    EXPECT_EQ(nav.audio_out, 0);
    EXPECT_TRUE(calls.empty());
}

}  // namespace

}  // namespace panel_radios_test
