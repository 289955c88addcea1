// The primary flight instruments through the panel pass: the VVI's power law and stop, the
// altimeter's failure freeze (dial, not tape), the airspeed tape's unit, the attitude card's
// window at extreme pitch, the symbol knob and readings that are no number.
#include <cmath>
#include <functional>
#include <utility>

#include "HL_GRAPH.H"
#include "panel_fixture.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_flight_instruments_test {

namespace {

using panel_recorder::calls;

class FlightInstruments : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        con.msctofpm = 196.85f;
        con.hg_tomil = 33.8639f;
        nav.alt_setting_HG = 29.92f;
    }
    static float fpm_to_ms(float fpm) { return fpm / 196.85f; }
};

// Every float a call carries is a number.
bool all_finite()
{
    for (const auto &c : calls)
        for (float v : c.v)
            if (!std::isfinite(v)) return false;
    return true;
}

TEST_F(FlightInstruments, VviDialsFollowTheirLawAndStopAtFullScale)
{
    const struct {
        int type, kind;
        float fpm, angle;  // degrees clockwise from nine o'clock
    } rows[] = {
        {126, 19, 1500, 60 + 110 * std::pow(0.1f, 0.65f)},  // about 84.6
        {126, 19, -1500, -(60 + 110 * std::pow(0.1f, 0.65f))},
        {126, 19, 500, 30},
        {122, 17, 1000, 80},
        {122, 17, 9000, 160},  // the stop
        {122, 17, -9000, -160},
        {123, 17, 2000, 110},  // past the linear part: 70 + 80 x 0.5
        {129, 20, 6000, 170},
        {421, 19, 0, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << " at " << r.fpm);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        slot(0, r.type);
        flt[0].vh_ind = fpm_to_ms(r.fpm);
        frame();
        const auto n = needles_of_kind(r.kind);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_TRUE(same_angle(n[0].angle, r.angle - 90)) << n[0].angle;
        EXPECT_NEAR(vvi_dial_angle(r.type, r.fpm), r.angle, 0.01f);
    }
    EXPECT_NEAR(vvi_dial_angle(126, 1500), 84.6f, 0.05f);
}

TEST_F(FlightInstruments, AFailedVviKeepsItsLastReading)
{
    slot(0, 122);
    flt[0].vh_ind = fpm_to_ms(1000);
    frame();
    flt[0].fail_stat[FAIL_VERTICAL_SPEED] = FAIL_MODE_FAILED;
    flt[0].vh_ind = fpm_to_ms(-2000);
    frame();
    ASSERT_EQ(needles_of_kind(17).size(), 1u);
    EXPECT_NEAR(needles_of_kind(17)[0].angle, 80 - 90, 0.05f);
}

TEST_F(FlightInstruments, FailureThreeFreezesTheDialAltimeterButNotTheTape)
{
    slot(0, 95), slot(1, 100, 700);
    flt[0].h_ind = 12500 / 3.2808f;
    frame();
    const auto hands = [] {
        return std::vector<float>{needles_of_kind(9).at(0).angle, needles_of_kind(10).at(0).angle,
                                  needles_of_kind(11).at(0).angle};
    };
    // One turn of the hundreds hand per thousand feet.
    const std::vector<float> at_12500 = hands();
    EXPECT_TRUE(same_angle(at_12500[0], 180));
    EXPECT_TRUE(same_angle(at_12500[1], 90));
    EXPECT_TRUE(same_angle(at_12500[2], 45));
    std::vector<panel_recorder::call> tape_before;
    for (const auto &c : calls)
        if (c.win_x == 700) tape_before.push_back(c);

    flt[0].fail_stat[FAIL_ALTIMETER] = FAIL_MODE_FAILED;
    flt[0].h_ind = 2500 / 3.2808f;
    frame();
    EXPECT_EQ(hands(), at_12500);
    std::vector<panel_recorder::call> tape_after;
    for (const auto &c : calls)
        if (c.win_x == 700) tape_after.push_back(c);
    ASSERT_FALSE(tape_after.empty());
    bool moved = tape_before.size() != tape_after.size();
    for (size_t i = 0; !moved && i < tape_after.size(); ++i)
        moved = tape_before[i].v[1] != tape_after[i].v[1] || tape_before[i].character != tape_after[i].character;
    EXPECT_TRUE(moved);

    // The setting knob turns the setting and stops at 35.
    flt[0].fail_stat[FAIL_ALTIMETER] = FAIL_MODE_RANDOM;
    nav.alt_setting_HG = 34.995f;
    frame(true, 500 - 47 + 3, 400 - 55 + 3);
    EXPECT_FLOAT_EQ(nav.alt_setting_HG, 35.0f);
    frame(true, 500 - 47 - 3, 400 - 55 - 3);
    EXPECT_NEAR(nav.alt_setting_HG, 34.99f, 1e-4f);
}

TEST_F(FlightInstruments, TheAirspeedTapeReadsMilesPerHourWhenTheAircraftAsks)
{
    slot(0, 87);
    pln[0].asi_kts = 1;
    flt[0].V_ind_kts = 100 * 1.15078f;
    frame();
    const auto in_knots = calls;
    pln[0].asi_kts = 0;
    flt[0].V_ind_kts = 100;  // 115 mph
    frame();
    ASSERT_EQ(calls.size(), in_knots.size());
    ASSERT_FALSE(calls.empty());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].what, in_knots[i].what);
        EXPECT_NEAR(calls[i].v[1], in_knots[i].v[1], 1e-3f);
        EXPECT_EQ(calls[i].character, in_knots[i].character);
    }
}

TEST_F(FlightInstruments, TheDialAirspeedAndAdaptiveVviAreTheGaugeDrawersOwn)
{
    for (int t : {74, 80, 86, 440}) {
        SCOPED_TRACE(t);
        for (int &k : pln[0].ins_type) k = INS_EMPTY;
        slot(0, t);
        frame();
        const auto through_pass = calls;
        EXPECT_FALSE(through_pass.empty());
        for (const std::string &s : panel_recorder::strings()) EXPECT_EQ(s.find("airspeed"), std::string::npos);
        calls.clear();
        ins_type_now = t, ins_size_now = 1, ins_slot_now = 0, wnd.win_x = 500, wnd.win_y = 400;
        update_eng_asi(t, 0, 0, 0, 0);
        wnd.win_x = wnd.win_y = 0, ins_slot_now = -1;
        EXPECT_EQ(calls.size(), through_pass.size());
    }
}

// The rows of the horizon card the quads read (texel units), and whether any read elsewhere.
struct card_rows {
    float lo = 1e9f, hi = -1e9f;
    int quads = 0;
};
card_rows horizon_rows(float column)
{
    card_rows r;
    for (const auto &c : calls) {
        if (c.what != panel_recorder::QUAD || c.texture != lin_tex()) continue;
        const float s = c.v[2] * 512.0f;
        if (s < column - 64.5f || s > column + 64.5f) continue;
        bool card = true;
        for (int k = 0; k < 4; ++k) card = card && std::fabs(c.v[4 * k + 2] * 512.0f - column) <= 64.5f;
        if (!card) continue;
        ++r.quads;
        for (int k = 0; k < 4; ++k) {
            const float t = c.v[4 * k + 3] * 512.0f;
            r.lo = std::min(r.lo, t), r.hi = std::max(r.hi, t);
        }
    }
    return r;
}

TEST_F(FlightInstruments, TheAttitudeCardWindowStaysOnTheCardAtAnyPitch)
{
    power(true);
    set.inverter_on[0] = 1;
    const struct {
        int type;
        float column;
    } kinds[] = {{90, 320}, {448, 320}, {460, 320}, {91, 448}};
    for (const auto &k : kinds)
        for (float pitch : {-80.0f, -40.0f, 0.0f, 40.0f, 80.0f}) {
            SCOPED_TRACE(testing::Message() << k.type << " at pitch " << pitch);
            for (int &t : pln[0].ins_type) t = INS_EMPTY;
            slot(0, k.type);
            nav.the[0] = nav.the[1] = pitch;
            nav.phi[0] = nav.phi[1] = 30;
            frame();
            const card_rows r = horizon_rows(k.column);
            ASSERT_GT(r.quads, 0);
            // Wound clockwise like the panel's boxes: a quad wound the other way faces away and
            // is culled, and the card vanished while its bank ring still turned.
            for (const auto &c : calls) {
                if (c.what != panel_recorder::QUAD || c.texture != lin_tex() || c.v[3] * 512 < 255) continue;
                float twice_area = 0;
                for (int j = 0; j < 4; ++j) {
                    const int n = (j + 1) % 4;
                    twice_area += c.v[4 * j] * c.v[4 * n + 1] - c.v[4 * n] * c.v[4 * j + 1];
                }
                EXPECT_LE(twice_area, 0.0f);
            }
            EXPECT_GE(r.lo, 256.0f);
            EXPECT_LE(r.hi, 512.0f);
            EXPECT_TRUE(all_finite());
        }
}

// The palette's colours above 46 are not dimmed by the cockpit lights: a glass horizon's card
// and bank ring take one of them (the display gives its own light), a card instrument's take the
// panel's light like its face.
TEST_F(FlightInstruments, AGlassHorizonGivesItsOwnLightACardTakesThePanels)
{
    power(true);
    set.inverter_on[0] = 1;
    for (const auto &k : {std::pair<int, bool>{93, true}, {91, true}, {90, false}, {448, false}}) {
        SCOPED_TRACE(k.first);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        slot(0, k.first);
        frame();
        int card = 0;
        for (const auto &c : calls) {
            if (c.what != panel_recorder::QUAD || c.texture != lin_tex() || c.v[3] * 512 < 255) continue;
            ++card;
            EXPECT_EQ(c.colour > 46, k.second) << "colour " << c.colour;
        }
        EXPECT_GT(card, 1) << "the card and its bank ring";
    }
}

TEST_F(FlightInstruments, TheHorizonLiesWherePitchPutsIt)
{
    slot(0, 90, 500, 400);
    nav.phi[0] = 0;
    for (float pitch : {0.0f, 10.0f, -20.0f}) {
        SCOPED_TRACE(pitch);
        nav.the[0] = pitch;
        frame();
        // The card quad's corner rows map to heights; row 384 (the horizon) sits 1.6 units a
        // degree below the centre when nose up.
        bool found = false;
        for (const auto &c : calls) {
            if (c.what != panel_recorder::QUAD || c.texture != lin_tex() || std::fabs(c.v[2] * 512 - 320) > 64.5f) continue;
            const float y0 = c.v[1], t0 = c.v[3] * 512, y1 = c.v[5], t1 = c.v[7] * 512;
            if (std::fabs(t1 - t0) < 1e-3f || y1 == y0) continue;
            const float horizon_y = y0 + (384 - t0) * (y1 - y0) / (t1 - t0);
            EXPECT_NEAR(horizon_y, -1.6f * pitch, 1e-3f);
            EXPECT_EQ(c.win_y, 402.0f);  // the card instruments sit 2 units up
            found = true;
            break;
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(FlightInstruments, TheSymbolKnobStopsAtFiveUnits)
{
    slot(0, 90, 500, 400);
    for (int i = 0; i < 10; ++i) frame(true, 500 + 50 + 4, 400 - 50 + 4);
    EXPECT_FLOAT_EQ(horizon_bar_offset, 5.0f);
    for (int i = 0; i < 3; ++i) frame(true, 500 + 50 - 4, 400 - 50 - 4);
    EXPECT_FLOAT_EQ(horizon_bar_offset, 2.0f);
}

TEST_F(FlightInstruments, ReadingsThatAreNoNumberRestTheNeedlesForTheFrame)
{
    power(true);
    slot(0, 87, 100), slot(1, 95, 200), slot(2, 122, 300), slot(3, 90, 400), slot(4, 91, 500), slot(5, 100, 600);
    slot(6, 88, 700);
    const float nan = std::nanf(""), inf = INFINITY;
    for (float bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        flt[0].V_ind_kts = flt[0].machno = flt[0].h_ind = flt[0].vh_ind = bad;
        nav.the[0] = nav.the[1] = nav.phi[0] = nav.phi[1] = bad;
        frame();
        EXPECT_TRUE(all_finite());
        ASSERT_EQ(needles_of_kind(17).size(), 1u);
        EXPECT_NEAR(needles_of_kind(17)[0].angle, -90, 0.05f);  // level
        EXPECT_NEAR(needles_of_kind(9)[0].angle, 0, 0.05f);
        EXPECT_TRUE(std::isfinite(altimeter_shown_ft));
        EXPECT_TRUE(std::isfinite(vvi_shown_fpm));
    }
}

TEST_F(FlightInstruments, GlassInstrumentsGoBlankWithoutPowerOrUnderFailureSeven)
{
    // The display elements reach these families through the display family; called directly.
    const struct {
        int type;
        void (*draw)();
    } rows[] = {{91, panel_attitude}, {166, panel_attitude}, {170, panel_asi}, {171, panel_altimeter},
                {172, panel_vvi},     {181, panel_vvi}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.type);
        const auto draw = [&] {
            calls.clear();
            ins_type_now = r.type;
            r.draw();
        };
        power(false);
        draw();
        EXPECT_TRUE(calls.empty());
        power(true);
        flt[0].fail_stat[FAIL_GLASS_DISPLAYS] = FAIL_MODE_FAILED;
        draw();
        EXPECT_TRUE(calls.empty());
        flt[0].fail_stat[FAIL_GLASS_DISPLAYS] = FAIL_MODE_RANDOM;
        draw();
        EXPECT_FALSE(calls.empty());
    }
}

TEST_F(FlightInstruments, ASingleCueDirectorParksItsBarsWithTheModeOff)
{
    pln[0].has_SC_fd = 1;
    slot(0, 90, 500, 400);
    nav.fd_pitch = 5;
    set.autopilot_mode = 0;
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_NEAR(fd_pitch_shown, 44.0f, 0.5f);
    set.autopilot_mode = 1, set.altitude_mode = 3;
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_NEAR(fd_pitch_shown, 5.0f, 0.1f);
}

}  // namespace

}  // namespace panel_flight_instruments_test
