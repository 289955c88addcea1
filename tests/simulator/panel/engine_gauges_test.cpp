// The engine and airspeed gauges: the preset dial law, frozen pitot readings, the aircraft's
// own halving scale and its fallbacks, the rotorcraft tachometers, painted panels, needles at
// rest, the VVI's smoothing and the types that are no gauge.
#include <cmath>
#include <cstdio>
#include <string>

#include "panel_fixture.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_engine_gauges_test {

namespace {

using panel_recorder::calls;

// Shared setup for the gauge tests. A test fills the aircraft, flight and settings globals, calls
// draw, then reads the recorded draw calls or the gauge globals such as asi_needle_deg. The
// helpers are static because some tests call them from lambdas that capture nothing, not even the
// fixture object.
class EngineGauges : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Unit factors of one let the tests write display values straight into the model: a tacrad
        // of 600 reads as 600 rpm, a vh_ind of 1000 as 1000 feet a minute.
        con.rsctorpm = 1.0f;
        con.msctokts = 1.0f;
        con.msctofpm = 1.0f;
        con.lcl_a = 340.0f;
        con.lcl_sig = 1.0f;
        con.kgstolbs = 1.0f;
        pln[0].asi_kts = 1;
    }
    // The gauge as the panel pass draws it: its type and size set first.
    static void draw(int type, int engine = 0, int mode = 0, float x = 0, float y = 0)
    {
        // The type goes into the global as well as the argument, because a_of_v takes only a speed
        // and finds its dial through ins_type_now.
        ins_type_now = type;
        ins_size_now = 1.0f;
        update_eng_asi(type, x, y, engine, mode);
    }
    // The error log of a call, read back.
    static std::string logged(void (*what)())
    {
        // The log stream is swapped for a temporary file only while the call runs, and put back
        // before that file is closed, so xer never points at a closed stream.
        std::FILE *log = std::tmpfile(), *was = xer;
        xer = log;
        what();
        xer = was;
        // A stream that was just written must be repositioned before it is read.
        std::rewind(log);
        std::string text;
        for (int c; (c = std::fgetc(log)) != EOF;) text += char(c);
        std::fclose(log);
        return text;
    }
};

// Counts line ends, so a message counts once it is finished with a newline.
int lines(const std::string &s)
{
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// Each dial has its own slopes: type 76 at 200 knots gives 0.4333 * 60 + 1.1 * 140, about 180
// degrees. Type 74 at 400 knots must stop at a full turn of 360.
TEST_F(EngineGauges, PresetDialsFollowTheirThreeSegmentLaw)
{
    const struct {
        int type;
        float kts, angle;
    } rows[] = {{74, 40, 30}, {74, 120, 206}, {74, 200, 320}, {74, 0, 0}, {75, 60, 42},
                {76, 200, 0.4333f * 60 * 1 + 1.1f * 140}, {78, 0, 0}, {79, 60, 60 * 0.1333f - 8}, {74, 400, 360}};
    for (const auto &r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + " at " + std::to_string(r.kts));
        flt[0].V_ind_kts = r.kts;
        calls.clear();
        draw(r.type);
        EXPECT_NEAR(asi_needle_deg, r.angle, 0.05f);
        // This split holds for the types in this table only; type 80, further down, draws kind 6.
        const int kind = r.type >= 76 ? 7 : 6;
        const auto n = needles_of_kind(kind);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_TRUE(same_angle(n[0].angle, r.angle)) << n[0].angle;
        ins_type_now = r.type;
        EXPECT_NEAR(a_of_v(r.kts), r.angle, 0.05f);
    }
}

// Healthy readings are taken first, so that there is something to hold when the fault comes. The
// speeds then change, and the held values must match exactly, not nearly.
TEST_F(EngineGauges, AFailedOrIcedPitotFreezesTheReadingsWhileTheBarberPoleMoves)
{
    pln[0].Mmo = 0.8f;
    pln[0].Vne_kts = 400;
    const struct {
        const char *what;
        void (*fail)();
    } rows[] = {{"pitot failure", [] { flt[0].fail_stat[FAIL_PITOT_STATIC] = FAIL_MODE_FAILED; }},
                {"pitot ice", [] { flt[0].pitot_ice = 0.2f; }}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Clears the fault of the row before, so that each row tests one cause alone.
        flt[0].fail_stat[FAIL_PITOT_STATIC] = FAIL_MODE_RANDOM, flt[0].pitot_ice = 0;
        // With the knot factor at one, Mmo times the speed of sound is about 140 here and about
        // 123 after the change. Both lie far under the Vne of 400, so the Mach limit is the lower
        // one and the barber pole has to come down.
        flt[0].V_ind_kts = 150, flt[0].machno = 0.4f, con.lcl_a = 340.0f * 0.5144f;
        draw(86);
        const float mach = mach_shown;
        draw(79);
        const float needle = asi_needle_deg, barber = asi_barber_deg;
        r.fail();
        flt[0].V_ind_kts = 250, flt[0].machno = 0.6f, con.lcl_a = 300.0f * 0.5144f;  // faster and higher
        calls.clear();
        draw(79);
        EXPECT_EQ(asi_needle_deg, needle);
        EXPECT_EQ(asi_shown_kias, 150.0f);  // the drum shows the same
        EXPECT_LT(asi_barber_deg, barber);
        draw(86);
        EXPECT_EQ(mach_shown, mach);
    }
}

TEST_F(EngineGauges, TheAircraftsOwnScaleHalvesAboveItsValue)
{
    pln[0].Vso_kts = 50, pln[0].Vne_kts = 200;
    pln[0].cus_rnd_use[0] = 1, pln[0].cus_rnd_lo_val[0] = 0, pln[0].cus_rnd_hi_val[0] = 200;
    pln[0].cus_rnd_lo_ang[0] = 0, pln[0].cus_rnd_hi_ang[0] = 300;
    pln[0].cus_non_lin[0] = 1, pln[0].cus_doub_val[0] = 100;
    // Slope 300 / (100 + 50) = 2 degrees a knot below 100, 1 above.
    const struct {
        float kts, angle;
    } rows[] = {{50, 100}, {100, 200}, {150, 250}, {200, 300}, {260, 300}, {-10, 0}};
    // At 150 knots the needle stands at 200 + 50 * 1 = 250 degrees. Speeds of 260 and -10 lie
    // outside the scale and rest at its ends, 300 and 0.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.kts);
        flt[0].V_ind_kts = r.kts;
        calls.clear();
        draw(80);
        const auto n = needles_of_kind(6);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_TRUE(same_angle(n[0].angle, r.angle)) << n[0].angle;
    }
}

TEST_F(EngineGauges, ABrokenOwnScaleFallsBackToTheUsualOneAndIsLoggedOnce)
{
    std::strcpy(pln[0].path, "Aircraft:Test:broken.acf");
    pln[0].RSC_redline_ENGN = 1000;  // 0..1200 rpm over -135..135
    // Half of the usual scale, so the fallback needle stands at 0 degrees. The broken scales end
    // at 100, far below 600, so a needle held at their upper end would stand at 90 instead.
    flt[0].ENGN_tacrad[0] = 600;
    const float nan = std::nanf("");
    const struct {
        const char *what;
        float lo, hi, doubling;
        int halves;
    } rows[] = {{"an end that is no number", nan, 100, 0, 0},
                {"equal ends", 100, 100, 0, 0},
                {"halving outside the ends", 0, 100, 150, 1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Every row expects its own single log line for the same gauge and aircraft, so the gauges
        // start afresh each time.
        engine_gauges_reset();
        pln[0].cus_rnd_use[4] = 1, pln[0].cus_rnd_lo_val[4] = r.lo, pln[0].cus_rnd_hi_val[4] = r.hi;
        pln[0].cus_rnd_lo_ang[4] = 0, pln[0].cus_rnd_hi_ang[4] = 90;
        pln[0].cus_non_lin[4] = r.halves, pln[0].cus_doub_val[4] = r.doubling;
        const std::string log = logged([] {
            set.has_view_bitmap[0] = 1;
            calls.clear();
            // Drawn twice: two needles are expected, but only one line in the log.
            draw(461), draw(461);
        });
        EXPECT_EQ(lines(log), 1) << log;
        EXPECT_NE(log.find("broken.acf"), std::string::npos);
        const auto n = needles_of_kind(59);
        ASSERT_EQ(n.size(), 2u);
        EXPECT_TRUE(same_angle(n[0].angle, -135 + 270 * 0.5f)) << n[0].angle;
    }
}

TEST_F(EngineGauges, RotorcraftTachometersShowEachEnginesAndEachRotorsOwnSpeed)
{
    set.has_view_bitmap[0] = 1;
    pln[0].RSC_redline_ENGN = 1000;  // 0..1200 over -135..135: 4.44 rpm a degree
    pln[0].num_engines = 2;
    // Different gear ratios show that each engine is divided by its own: 1200 / 2 = 600 and 1600 /
    // 4 = 400. The rotor needle comes first, then the engines in order.
    pln[0].prop_gear_rat[0] = 2, pln[0].prop_gear_rat[1] = 4;
    flt[0].POINT_tacrad[0] = 300;
    flt[0].ENGN_tacrad[0] = 1200, flt[0].ENGN_tacrad[1] = 1600;  // 600 and 400 at the rotor
    auto angle = [](float rpm) { return -135.0f + 270.0f * rpm / 1200.0f; };
    draw(322);
    auto n = needles_of_kind(59);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_TRUE(same_angle(n[0].angle, angle(300)));
    EXPECT_TRUE(same_angle(n[1].angle, angle(600)));
    EXPECT_TRUE(same_angle(n[2].angle, angle(400)));

    // The gyroplane: an engine needle, and a rotor needle only for a working rotor disc.
    // One engine turning a pusher (disc 0) and a second disc, the rotor.
    pln[0].num_engines = 1, pln[0].num_thrustpoints = 2;
    // The rotor needle is expected at 300 on the scale, ten times this speed.
    flt[0].POINT_tacrad[1] = 30;
    const struct {
        const char *what;
        int prop_type1;
        std::vector<float> rotors;
    } rows[] = {{"no rotor disc", 0, {}}, {"a working rotor", 3, {300}}, {"a free rotor", 7, {300}}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        pln[0].prop_type[1] = r.prop_type1;
        calls.clear();
        draw(323);
        ASSERT_EQ(needles_of_kind(60).size(), 1u);
        n = needles_of_kind(59);
        ASSERT_EQ(n.size(), r.rotors.size());
        for (size_t i = 0; i < n.size(); ++i) EXPECT_TRUE(same_angle(n[i].angle, angle(r.rotors[i])));
    }
}

TEST_F(EngineGauges, APaintedPanelGetsNeedlesWithoutTicksAndTheDisplayPageKeepsThem)
{
    flt[0].ENGN_N1_[0] = 50;
    // Counts the quads whose left texel lies between 330 and 341 in the 512 texel wide picture,
    // with a tenth of a texel to spare.
    auto ticks = [] {
        int n = 0;
        for (const auto &c : panel_recorder::of(panel_recorder::QUAD))
            n += c.texture == near_tex() && c.v[2] * 512.0f >= 329.9f && c.v[2] * 512.0f <= 341.1f;
        return n;
    };
    // Mode 1 keeps its ticks even over a painted panel, while mode 2 has none even without one.
    // Both use needle kind 45 in place of 59.
    const struct {
        int painted, mode;
        bool ticks;
        int needle_kind;
    } rows[] = {{0, 0, true, 59}, {1, 0, false, 59}, {1, 1, true, 45}, {0, 2, false, 45}};
    for (const auto &r : rows) {
        SCOPED_TRACE(std::to_string(r.painted) + " mode " + std::to_string(r.mode));
        set.has_view_bitmap[0] = r.painted;
        calls.clear();
        draw(295, 0, r.mode);
        EXPECT_EQ(ticks() > 0, r.ticks);
        const auto n = needles_of_kind(r.needle_kind);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_TRUE(same_angle(n[0].angle, 0));  // half of 0..100 over -135..135
    }
}

// The needle goes to the low end of its scale, and the next good value must show in full: nothing
// of the bad one may linger.
TEST_F(EngineGauges, AValueThatIsNoNumberRestsTheNeedleForTheFrame)
{
    set.has_view_bitmap[0] = 1;
    flt[0].ENGN_N1_[0] = std::nanf("");
    draw(295);
    auto n = needles_of_kind(59);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_TRUE(same_angle(n[0].angle, -135));
    flt[0].ENGN_N1_[0] = 100;
    calls.clear();
    draw(295);
    n = needles_of_kind(59);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_TRUE(same_angle(n[0].angle, 135));
}

TEST_F(EngineGauges, TapesAndNumbersPlaceTheirValue)
{
    set.has_view_bitmap[0] = 1;
    flt[0].ENGN_N1_[0] = 50;
    set.battery_on = 1, flt[0].ENGN_bat_volt[0] = 1, pln[0].num_engines = 1;
    draw(309);  // a tape of 0..100 from -48 to 33 on the panel
    const auto q = panel_recorder::of(panel_recorder::QUAD);
    ASSERT_FALSE(q.empty());
    const auto &bar = q.back();
    EXPECT_FLOAT_EQ(bar.v[1], -48);
    // The bar's second corner is its top: 50 of 100 fills half of the 81 units between -48 and 33.
    EXPECT_FLOAT_EQ(bar.v[5], -48 + 0.5f * 81);
    calls.clear();
    draw(318);  // the EPR number: 3 digits, 2 decimals, white on the panel
    const auto num = panel_recorder::of(panel_recorder::NUMBER);
    ASSERT_EQ(num.size(), 1u);
    EXPECT_EQ(num[0].digits, 3);
    EXPECT_EQ(num[0].decimals, 2);
    EXPECT_EQ(num[0].colour, 0);
    // The battery switch stays on; losing the voltage alone must take the number away.
    flt[0].ENGN_bat_volt[0] = 0;
    calls.clear();
    draw(318);
    EXPECT_TRUE(panel_recorder::of(panel_recorder::NUMBER).empty());  // no bus, no number
}

// Each frame closes the gap by the frame period's share: 0 + 0.25 * 1000 = 250, then 250 + 0.25 *
// 750 = 437.5.
TEST_F(EngineGauges, TheVviSmoothsByTheFramePeriodAndHoldsWhenFailed)
{
    set.has_view_bitmap[0] = 1;
    clk.prd = 0.25f;
    flt[0].vh_ind = 1000;
    draw(440);
    EXPECT_FLOAT_EQ(vvi_smoothed_fpm, 250);
    draw(440);
    EXPECT_FLOAT_EQ(vvi_smoothed_fpm, 437.5f);
    flt[0].fail_stat[FAIL_VERTICAL_SPEED] = FAIL_MODE_FAILED;
    calls.clear();
    draw(440);
    EXPECT_FLOAT_EQ(vvi_smoothed_fpm, 437.5f);
    const auto n = needles_of_kind(17);
    ASSERT_EQ(n.size(), 1u);
    // The dial angle counts from -1000 feet a minute, hence 437.5 + 1000 = 1437.5, about 347
    // degrees.
    EXPECT_TRUE(same_angle(n[0].angle, 110 + 330 * 1437.5f / 2000));
}

TEST_F(EngineGauges, ATypeThatIsNoGaugeDrawsNothingAndIsLoggedOncePerRun)
{
    const std::string log = logged([] {
        draw(500), draw(500), draw(88);
        // Type 80 does draw as a gauge, but a_of_v has no preset law for it and answers 0. The
        // type is set directly because draw would add a needle to the calls that must stay empty.
        ins_type_now = 80;
        EXPECT_EQ(a_of_v(100), 0.0f);
        EXPECT_EQ(a_of_v(100), 0.0f);
    });
    EXPECT_TRUE(calls.empty());
    // One line each for 500, 88 and the a_of_v call with 80; the repeats add none.
    EXPECT_EQ(lines(log), 3) << log;
    EXPECT_NE(log.find("500"), std::string::npos);
    EXPECT_NE(log.find("88"), std::string::npos);
    EXPECT_NE(log.find("80"), std::string::npos);
}

}  // namespace

}  // namespace panel_engine_gauges_test
