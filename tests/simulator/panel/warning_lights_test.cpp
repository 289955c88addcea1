// The annunciators and angle-of-attack indicators through the panel pass: per-engine masks,
// the lamp test's timeout, the master latches with and without bus power, the angle of attack
// at rest and at its stops, and the indexer's overlapping bands.
#include <cmath>

#include "panel_fixture.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_warning_lights_test {

namespace {

using panel_recorder::calls;

// The tests place instruments with slot(), write the simulator's global records directly, and run
// one pass with frame(). They then judge by what the panel recorder kept, quads and needles, or by
// the flags and timeouts the pass left in set. A frame given a position stands for a press there,
// and one without it for a released button. The records carry over from frame to frame, so a loop
// has to put back whatever its last row changed.
class WarningLights : public PanelTest {};

// The slots (by their x) that drew a quad.
std::vector<float> lit_slots()
{
    std::vector<float> out;
    // An instrument may draw several quads in a row, so a quad is added just when its window x
    // differs from the last one kept. The result follows drawing order, which the expected lists
    // rely on.
    for (const auto &c : panel_recorder::of(panel_recorder::QUAD))
        if (out.empty() || out.back() != c.win_x) out.push_back(c.win_x);
    return out;
}

TEST_F(WarningLights, PerEngineLightsFollowTheirEnginesBit)
{
    // Engine e sits at x = 100 * (e + 1), so mask 4, which is bit 2, lights the slot at 300, and
    // mask 9, bits 0 and 3, lights 100 and 400. In the last row bit 2 lies past the two engines
    // fitted, so nothing lights.
    const struct {
        const char *name;
        int type, engines, mask;
        int *field;
        std::vector<float> lit;
    } rows[] = {
        {"oil pressure, engine 2 of 4", 361, 4, 4, &set.oil_pressure, {300}},
        {"fire, mask 128 of 8", 366, 8, 128, &set.engine_fire, {800}},
        {"fuel pressure, engines 0 and 3", 360, 4, 9, &set.fuel_pressure, {100, 400}},
        {"auto-ignition, a mask bit past the engines", 386, 2, 4, &set.auto_ignition, {}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // The eight-engine row is followed by a four-engine one; without this clearing, slots 4 to
        // 7 would stay fitted.
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        set.oil_pressure = set.engine_fire = set.fuel_pressure = set.auto_ignition = 0;
        pln[0].num_engines = r.engines;
        set.battery_on = 1;
        for (int e = 0; e < 8; ++e) flt[0].ENGN_bat_volt[e] = 1;
        for (int e = 0; e < r.engines; ++e) slot(e, r.type, 100.0f * float(e + 1));
        *r.field = r.mask;
        frame();
        EXPECT_EQ(lit_slots(), r.lit);
    }
    // With -1 as the mask each bit is set, so the zeros for indices 8 and -1 come from the range
    // check on the index and not from a clear bit.
    EXPECT_EQ(engine_bit_set(1 << 7, 7), 1);
    EXPECT_EQ(engine_bit_set(-1, 8), 0);
    EXPECT_EQ(engine_bit_set(-1, -1), 0);
}

TEST_F(WarningLights, TheLampTestRunsWhileHeldAndEndsWithinATenth)
{
    power(true);
    slot(0, 368, 500, 400);
    for (int i = 0; i < 5; ++i) {
        // Read before the frame, because the timeout is stamped from the clock as it stood when
        // the pass began.
        const float now = clk.elapsed_time;
        frame(true, 500, 400);
        EXPECT_FLOAT_EQ(set.annunciator_test_timeout, now + 0.1f);
        EXPECT_TRUE(calls.empty());  // the button itself draws nothing
    }
    const float last = set.annunciator_test_timeout;
    frame();
    EXPECT_EQ(set.annunciator_test_timeout, last);
    EXPECT_LE(set.annunciator_test_timeout - clk.elapsed_time, 0.1f);
}

TEST_F(WarningLights, MasterLightsClearTheirLatchesOnlyWithPower)
{
    slot(0, 355, 500, 400), slot(1, 376, 700, 400);
    set.master_caution_on = set.master_accept_on = 1;
    set.master_caution = set.master_accept = 1;
    power(false);
    frame(true, 500, 400);
    frame(true, 700, 400);
    EXPECT_EQ(set.master_caution_on, 1);
    EXPECT_EQ(set.master_accept_on, 1);
    EXPECT_TRUE(lit_slots().empty());
    power(true);
    frame(true, 500, 400);
    EXPECT_EQ(set.master_caution_on, 0);
    EXPECT_EQ(set.master_accept_on, 1);
    frame(true, 700, 400);
    EXPECT_EQ(set.master_accept_on, 0);
    EXPECT_EQ(lit_slots(), (std::vector<float>{500, 700}));
    // The pass re-arms both a second after the caution period.
    set.master_caution_timeout = msc.totl_time - 1.5f;
    frame();
    EXPECT_EQ(set.master_caution_on, 1);
    EXPECT_EQ(set.master_accept_on, 1);
}

TEST_F(WarningLights, AngleOfAttackRestsStandingStillAndStopsAtThirty)
{
    slot(0, 378);
    // The needle stands at 90 minus 6 per degree: 10 degrees gives 30, and 40 is held to 30 and
    // gives -90. At a speed of 0.5 the 12 degrees count as 3. Standing still or with NaN it rests
    // at 90.
    const struct {
        float alpha, speed, needle;
    } rows[] = {{12, 0, 90}, {12, 0.5f, 90 - 6 * 3}, {10, 50, 30}, {40, 50, -90}, {-45, 50, 270}, {NAN, 50, 90}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.alpha << " at " << r.speed);
        flt[0].alpha = r.alpha, flt[0].V_msc = r.speed;
        frame();
        const auto n = needles_of_kind(41);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_TRUE(same_angle(n[0].angle, r.needle));
    }
}

TEST_F(WarningLights, TheIndexerLightsOverlapNearTheOnSpeedBand)
{
    slot(0, 437, 500, 400);
    pln[0].stall_warn_aoa = 15, pln[0].Vso_kts = 60;
    flt[0].V_msc = 40;
    // The speed limits are inclusive: 12 and 120 knots light the indexer while 11 and 121 leave it
    // dark, which is 0.2 and 2 times the Vso of 60 set above. At 10.5 and 7.5 degrees two lights
    // show together.
    const struct {
        float alpha, kts;
        std::vector<float> lights;  // heights of the lights drawn
    } rows[] = {
        {10.5f, 80, {19, 0}}, {7.5f, 80, {0, -19}}, {9, 80, {0}}, {14, 80, {19}}, {3, 80, {-19}},
        {9, 11, {}}, {9, 121, {}}, {9, 12, {0}}, {9, 120, {0}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.alpha << " deg at " << r.kts << " kt");
        flt[0].alpha = r.alpha, flt[0].V_ind_kts = r.kts;
        frame();
        std::vector<float> heights;
        for (const auto &q : panel_recorder::of(panel_recorder::QUAD)) heights.push_back(0.5f * (q.v[1] + q.v[5]));
        EXPECT_EQ(heights, r.lights);
    }
}

}  // namespace

}  // namespace panel_warning_lights_test
