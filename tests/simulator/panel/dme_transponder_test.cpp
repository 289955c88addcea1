// The DME heads' read-outs (nautical miles, truncated tenths, the dashes without a station) and
// the transponder: the keypad, the digit knob, the reply lamp's timing on the seeded source, and
// what works without the avionics.
#include <algorithm>

#include "HL_MATH_FUN.H"
#include "panel_fixture.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_dme_transponder_test {

namespace {

using panel_recorder::calls;

class DmeXpdr : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        xpdr_reply_level = xpdr_reply_time = 0.0f;
        xpdr_digit_sel = xpdr_key_pos = 0;
        kv_srand(7);
        power(true);
    }
    static void click(float x, float y)
    {
        frame(true, 500 + x, 400 + y);
        frame();
    }
    static bool lamp_lit()
    {
        for (const auto &c : panel_recorder::of(panel_recorder::QUAD))
            if (std::fabs(c.v[2] * 512.0f - 160.0f) < 1e-3f && std::fabs(c.v[3] * 512.0f - 325.0f) < 1e-3f) return true;
        return false;
    }
};

TEST_F(DmeXpdr, DmeReadsNauticalMilesInFixedFields)
{
    slot(0, 237);
    const struct {
        const char *name;
        int has;
        float nm, kt, min;
        std::vector<std::string> texts;
    } rows[] = {
        {"12.34 nm", 1, 12.34f, 95.7f, 7.9f, {"012.3", "095", "007"}},
        {"999.95 nm stays 999.9", 1, 999.95f, 1200, 2000, {"999.9", "999", "999"}},
        {"no station", 0, 12.0f, 95, 7, {"-----", "---", "---"}},
        {"a distance that is no number", 1, NAN, 95, 7, {"-----", "---", "---"}},
        {"below zero", 1, -3, -5, -1, {"000.0", "000", "---"}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        nav.has_dme[0] = r.has, nav.dmedist[0] = r.nm, nav.dmesped[0] = r.kt, nav.dmetime[0] = r.min;
        frame();
        EXPECT_EQ(panel_recorder::strings(), r.texts);
    }
    // The source buttons, and the 454's frequency field with the DME receiver's knob.
    nav.has_dme[1] = 1, nav.dmedist[1] = 5;
    click(66, -1);
    EXPECT_EQ(nav.DME_01, 1);
    EXPECT_EQ(panel_recorder::strings()[0], "005.0");
    slot(0, 454);
    nav.Nfreq[5] = 11170, nav.DME_mode = 1;
    click(63 + 10, -1);  // outer ring up: the whole MHz
    EXPECT_EQ(nav.Nfreq[5], 11270);
    EXPECT_EQ(panel_recorder::strings()[0], "112.70");
}

TEST_F(DmeXpdr, KeypadAndKnobsSetTheCode)
{
    slot(0, 241);
    nav.transponder = 1200;
    set.transponder_mode = 2;
    // 7, 7, 0, 0 from a cleared position; columns -30, -16, -2, rows 11, -4, -19.
    click(-2, -19);  // clear
    for (const auto &k : {std::pair<float, float>{-30, -19}, {-30, -19}, {-16, -19}, {-16, -19}}) click(k.first, k.second);
    EXPECT_EQ(nav.transponder, 7700);
    click(-16, 11);  // a fifth key writes the first digit again
    EXPECT_EQ(nav.transponder, 2700);

    // The BC head: the outer ring left from the first digit selects the fourth.
    slot(0, 240);
    nav.transponder = 1200;
    click(16 - 10, -21);
    EXPECT_EQ(xpdr_digit_sel, 3);
    click(16 + 3, -21 + 3);
    EXPECT_EQ(nav.transponder, 1201);
    // The GA head: a knob per digit, wrapping 7 to 0.
    slot(0, 239);
    nav.transponder = 7777;
    click(-37 + 3, -11 + 3);
    EXPECT_EQ(nav.transponder, 777);
}

TEST_F(DmeXpdr, TheIdentLampRisesHoldsAndFades)
{
    slot(0, 239);
    set.transponder_mode = 2;
    clk.prd = 0.0f;  // no interrogations: the ident pulse alone
    msc.totl_time = 100.0f;
    panel_transponder(1);
    EXPECT_EQ(set.transponder_id, 1);
    const float start = msc.totl_time;
    const struct {
        float after;
        bool lit;
        float level;
    } rows[] = {{0.1f, true, 0.44f}, {0.3f, true, 1}, {4.5f, true, 1}, {4.7f, true, 0.44f}, {4.9f, false, 0}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.after);
        msc.totl_time = start + r.after;
        frame();
        EXPECT_EQ(lamp_lit(), r.lit);
        EXPECT_EQ(set.transponder_light, r.lit ? 1 : 0);
        if (r.lit) {
            const auto q = panel_recorder::of(panel_recorder::QUAD);
            EXPECT_NEAR(q.back().alpha, r.level, 0.01f);
        }
    }
    EXPECT_EQ(set.transponder_id, 0);
}

TEST_F(DmeXpdr, RepliesFollowTheSeededSourceAndStandbyNeverLights)
{
    slot(0, 239);
    // The same seed gives the same flashes.
    const auto flashes = [](int mode) {
        kv_srand(11);
        xpdr_reply_level = xpdr_reply_time = 0.0f;
        msc.totl_time = 0.0f;
        set.transponder_mode = mode;
        std::vector<int> lit;
        for (int f = 0; f < 500; ++f) {
            frame();
            lit.push_back(set.transponder_light);
        }
        return lit;
    };
    const std::vector<int> a = flashes(2), b = flashes(2);
    EXPECT_EQ(a, b);
    EXPECT_GT(std::count(a.begin(), a.end(), 1), 0);
    const std::vector<int> standby = flashes(1);
    EXPECT_EQ(std::count(standby.begin(), standby.end(), 1), 0);
    const std::vector<int> test = flashes(3);
    EXPECT_EQ(std::count(test.begin(), test.end(), 1), 500);
}

TEST_F(DmeXpdr, WithoutAvionicsOnlyIdentAndTheModeKnobWork)
{
    slot(0, 241);
    slot(1, 454, 800, 400);
    nav.transponder = 1200, set.transponder_mode = 2;
    power(true, false);
    click(-16, 11);                 // a keypad key
    EXPECT_EQ(nav.transponder, 1200);
    click(50 - 3, -17 - 3);         // the mode knob down
    EXPECT_EQ(set.transponder_mode, 1);
    click(17, -15);                 // IDENT
    EXPECT_EQ(xpdr_reply_level, 2.41f);
    frame();
    ASSERT_EQ(calls.size(), 1u);    // only the knob
    EXPECT_EQ(calls[0].what, panel_recorder::QUAD);
    EXPECT_FLOAT_EQ(calls[0].win_x, 500.0f);
}

}  // namespace

}  // namespace panel_dme_transponder_test
