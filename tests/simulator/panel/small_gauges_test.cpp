// The engine readouts and small gauges through the panel pass: mirrored and linear dials, the
// stormscope's range, the radio altimeter's needle, limit and decision-height call, the
// variometer's tones, the timer's buttons and the fuel gauges' tanks.
#include <cmath>

#include "HL_SOUND_CHANNELS.H"
#include "panel_fixture.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_small_gauges_test {

namespace {

using panel_recorder::calls;

class SmallGauges : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // One pound to the kilogram, not the real factor, so a mass has the same figure in both
        // units.
        con.kgstolbs = 1.0f;
        con.mtrstoft = 3.2808f;
        con.mtrstonm = 1.0f / 1852.0f;
        con.g = 9.8f;
        con.msctofpm = 196.85f;
        con.fpmtomsc = 1.0f / 196.85f;
        con.lcl_T_cel = 15.0f;
        con.dgktodgr = 1.8f;
    }
};

// Entry 24 of the aircraft's custom scales drives the ammeters; the oil pressure gauge has no such
// entry and falls back to its built-in window.
TEST_F(SmallGauges, DialsTakeTheAircraftsMirroredScaleOrTheLinearWindow)
{
    power(true);
    pln[0].num_engines = 2;
    slot(0, 328, 100, 100), slot(1, 328, 300, 100);  // engines 0 and 1
    pln[0].cus_rnd_use[24] = 1, pln[0].cus_rnd_lo_val[24] = 0, pln[0].cus_rnd_hi_val[24] = 100;
    pln[0].cus_rnd_lo_ang[24] = 30, pln[0].cus_rnd_hi_ang[24] = 150, pln[0].cus_rnd_mirror[24] = 1;
    // 50 amps is half of 0 to 100, so engine 0 stands at 30 + 0.5 * 120 = 90 and engine 1 mirrors
    // it at 360 - 90 = 270. 200 amps stops at the angle for 100.
    const struct {
        float amps, engine0, engine1;
    } rows[] = {{0, 30, 330}, {50, 90, 270}, {100, 150, 210}, {200, 150, 210}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.amps);
        flt[0].ENGN_bat_amp[0] = flt[0].ENGN_bat_amp[1] = r.amps;
        frame();
        const auto n = needles_of_kind(61);
        ASSERT_EQ(n.size(), 2u);
        EXPECT_TRUE(same_angle(n[0].angle, r.engine0)) << n[0].angle;
        EXPECT_TRUE(same_angle(n[1].angle, r.engine1)) << n[1].angle;
        EXPECT_NEAR(n[1].px, 0, 1e-3f);
    }

    // Oil pressure without the aircraft's scale: the linear window, the needle pivoted below.
    for (int &t : pln[0].ins_type) t = INS_EMPTY;
    // The slots were emptied first because the second ammeter also draws a needle of kind 61 and
    // would spoil the count of one.
    slot(0, 326);
    // The angle is 60 * press - 30, limited to 30: 0.5 gives 0, and both 1 and 3 give 30. Without
    // battery voltage, or with a pressure that is no number, the needle rests at -30.
    const struct {
        float press, angle;
        bool powered;
    } linear[] = {{0.5f, 0, true}, {1, 30, true}, {3, 30, true}, {0.5f, -30, false}, {std::nanf(""), -30, true}};
    for (const auto &r : linear) {
        SCOPED_TRACE(r.press);
        flt[0].ENGN_bat_volt[0] = r.powered ? 1.0f : 0.0f;
        flt[0].ENGN_oil_press[0] = r.press;
        frame();
        const auto n = needles_of_kind(61);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_TRUE(same_angle(n[0].angle, r.angle)) << n[0].angle;
        EXPECT_NEAR(n[0].py, -40, 1e-3f);
        EXPECT_EQ(panel_recorder::of(panel_recorder::SCISSORS).size(), 1u);
    }
}

TEST_F(SmallGauges, TheStormscopeShowsStrikesWithinItsRangeAheadUp)
{
    power(true);
    slot(0, 332);
    // The scope draws 2.5 units to the nautical mile and places the mark 2 units left and down: 10
    // nm ahead gives (0 - 2, 25 - 2). On a heading of 90 the same northern strike lies to the
    // left, at (-25 - 2, 0 - 2).
    const struct {
        float ahead_nm, psi;
        bool drawn;
        float x, y;
    } rows[] = {{10, 0, true, -2, 23}, {18, 0, false, 0, 0}, {10, 90, true, -27, -2}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.ahead_nm);
        // A strike is remembered for a minute, so without the reset the one from the previous row
        // would still be drawn in the 18 nm row.
        small_gauges_reset();
        flt[0].psi = r.psi;
        atm.strikeXYZ[0][0][0] = 0, atm.strikeXYZ[0][0][2] = -r.ahead_nm * 1852.0f;  // north of the aircraft
        atm.strike_stop_time = clk.elapsed_time + 0.5f;
        frame();
        const auto s = panel_recorder::of(panel_recorder::STRING);
        ASSERT_EQ(s.size(), r.drawn ? 1u : 0u);
        if (!r.drawn) continue;
        EXPECT_EQ(s[0].text, "+");
        EXPECT_NEAR(s[0].v[0], r.x, 1e-3f);
        EXPECT_NEAR(s[0].v[1], r.y, 1e-3f);
    }
    // The strike stays for a minute of simulation time.
    small_gauges_reset();
    flt[0].psi = 0;
    atm.strikeXYZ[0][0][2] = -10 * 1852.0f;
    atm.strike_stop_time = clk.elapsed_time + 0.5f;
    frame();
    // Age is counted on msc.totl_time, not on the clock that times the strike itself. At 59
    // seconds the mark is still there; at exactly 60 it is gone.
    msc.totl_time += 59.0f;
    frame();
    EXPECT_EQ(panel_recorder::of(panel_recorder::STRING).size(), 1u);
    msc.totl_time += 1.0f;
    frame();
    EXPECT_TRUE(panel_recorder::of(panel_recorder::STRING).empty());
}

TEST_F(SmallGauges, TheRadioAltimeterLimitsItsHeightAndCallsTheDecisionHeightOncePerDescent)
{
    power(true);
    slot(0, 334, 100, 100), slot(1, 336, 300, 100);
    nav.radalt_bug = 200;
    const float ft = 1.0f / 3.2808f;
    // The needle turns 0.33 degrees a foot up to 500 ft (150 ft gives 49.5), then 74 degrees per
    // 1500 ft. 2600 ft is read as 2500, hence the 2000 in its row, and its digits are hidden. The
    // row order matters: dropping from 1000 to 150 passes the 200 ft marker and calls once, 100
    // adds nothing, and climbing to 250 arms the call for the next descent.
    const struct {
        float feet, needle;
        bool digits_shown;
        int calls_so_far;
    } rows[] = {
        {2600, 165 + 2000 * 74.0f / 1500, false, 0}, {500, 165, true, 0},  {1000, 165 + 500 * 74.0f / 1500, true, 0},
        {150, 49.5f, true, 1}, {100, 33, true, 1},   {250, 82.5f, true, 1},
        {150, 49.5f, true, 2},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.feet);
        flt[0].y_agl = r.feet * ft;
        frame();
        const auto n = needles_of_kind(63);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_TRUE(same_angle(n[0].angle, r.needle)) << n[0].angle;
        EXPECT_EQ(panel_recorder::of(panel_recorder::NUMBER).size(), r.digits_shown ? 2u : 1u);
        int mini = 0;
        // The sound record is not cleared between rows, so this count is a running total.
        for (int i = 0; i < sound_asked.count; ++i) mini += sound_asked.calls[i].channel == SND_MINIMUMS;
        EXPECT_EQ(mini, r.calls_so_far);
    }
    EXPECT_NEAR(189.7f, 165 + 500 * 74.0f / 1500, 0.05f);

    // Already below the marker on the first frame: no call.
    small_gauges_reset();
    // Cleared after the reset, so that the zero expected below counts only the frame at 50 ft.
    sound_asked_clear();
    flt[0].y_agl = 50 * ft;
    frame();
    EXPECT_EQ(sound_asked.count, 0);
}

TEST_F(SmallGauges, TheVariometerTonesFollowTheEnergyRate)
{
    slot(0, 337);
    clk.prd = 0.05f;
    flt[0].V_msc = 60;
    // Only the height changes while V_msc stays at 60, so the energy rate equals the climb rate.
    // One frame at 610 fpm raises the aircraft by 610 / 196.85 * 0.05, about 0.155 m.
    auto climb_at = [](float fpm, int frames) {
        for (int i = 0; i < frames; ++i) {
            flt[0].y += fpm * con.fpmtomsc * clk.prd;
            frame();
        }
    };
    climb_at(610, 5);
    // A reference, so it follows every later frame; `last` below is a copy, which is what makes
    // the comparison between frames possible.
    const sound_channel_state &clim = sound_asked.channel[SND_VARIO_CLIMB];
    EXPECT_TRUE(clim.playing && clim.loop);
    EXPECT_NEAR(clim.pitch, 620.0f / 600.0f, 1e-3f);
    EXPECT_NEAR(clim.volume, 620.0f / 600.0f, 1e-3f);
    EXPECT_FALSE(sound_asked.channel[SND_VARIO_SINK].playing);

    // In rising lift the pitch rises frame by frame.
    float last = clim.pitch;
    // Each rate gets a single frame, so a pitch that lagged or was refreshed only now and then
    // would fail.
    for (float fpm : {700.0f, 800.0f, 900.0f}) {
        climb_at(fpm, 1);
        EXPECT_GT(clim.pitch, last);
        last = clim.pitch;
    }

    // The tone switch off stops the tone on the same frame.
    flt[0].y += 900 * con.fpmtomsc * clk.prd;
    // The height was raised at 900 fpm for this frame too, so the tone can only have stopped
    // because of the switch.
    frame(true, 500 + 44, 400 - 45);
    EXPECT_EQ(te_tone_on, 0);
    EXPECT_FALSE(clim.playing);
    EXPECT_EQ(sound_asked.calls[sound_asked.count - 1].what, 's');

    // Sink: 337 rises with the sink rate, 397 falls with it.
    const struct {
        int type;
        float fpm, pitch;
    } sinks[] = {{337, -300, 310.0f / 600}, {337, -1300, 2}, {397, -300, 0.5f}, {397, -800, 0.01f}};
    for (const auto &r : sinks) {
        SCOPED_TRACE(std::to_string(r.type) + " at " + std::to_string(r.fpm));
        // The tone was switched off above, and these rows expect to hear it, so they depend on the
        // reset to bring it back on.
        small_gauges_reset();
        sound_asked_clear();
        slot(0, r.type);
        climb_at(r.fpm, 3);
        const sound_channel_state &desc = sound_asked.channel[SND_VARIO_SINK];
        EXPECT_TRUE(desc.playing && desc.loop);
        EXPECT_NEAR(desc.pitch, r.pitch, 2e-3f);
        EXPECT_FALSE(sound_asked.channel[SND_VARIO_CLIMB].playing);
    }
}

// One button does three things by state: it starts a stopped timer at zero, stops a running one
// and keeps its time, and clears a stopped one that holds a time.
TEST_F(SmallGauges, TheTimersButtonStartsStopsAndResets)
{
    power(true);
    slot(0, 343);
    msc.timer_running = 0, msc.timr_time = 0;
    frame(true, 500 + 15, 400 - 10);
    EXPECT_EQ(msc.timer_running, 1);
    msc.timr_time = 75.4f;
    frame();
    EXPECT_EQ(panel_recorder::strings(), std::vector<std::string>{"01:15"});
    frame(true, 500 + 15, 400 - 10);
    EXPECT_EQ(msc.timer_running, 0);
    EXPECT_EQ(msc.timr_time, 75.4f);
    frame(true, 500 + 15, 400 - 10);
    EXPECT_EQ(msc.timr_time, 0.0f);
    // The left button shows the time of day; the right one then does nothing.
    msc.locl_time = 13 * 3600 + 7 * 60 + 30;
    // 13 * 3600 + 7 * 60 + 30 shows as 13:07, the seconds dropped.
    frame(true, 500 - 15, 400 - 10);
    frame(true, 500 + 15, 400 - 10);
    EXPECT_EQ(msc.timer_running, 0);
    EXPECT_EQ(panel_recorder::strings(), std::vector<std::string>{"13:07"});

    // A joystick's reset reaches it from anywhere.
    msc.timr_time = 30;
    // The joystick code reaches the timer through this hook. It works here although the display
    // still shows the time of day, where the panel's right button is ignored. The hook is cleared
    // at the end so that later tests do not inherit it.
    pio_services.panel_timer = panel_timer;
    joy_button_down(JOY_BTN_TIMER_RESET);
    EXPECT_EQ(msc.timr_time, 0.0f);
    joy_button_down(JOY_BTN_TIMER_START_STOP);
    EXPECT_EQ(msc.timer_running, 1);
    pio_services.panel_timer = nullptr;
}

TEST_F(SmallGauges, FuelGaugesShowTheTanksAndThenTheDropTanks)
{
    power(true);
    // Each tank holds half of 1000, so 500 is full (135) and 250 is half (0).
    pln[0].num_tanks = 2, pln[0].m_fuel_tot = 1000, pln[0].tank_rat[0] = pln[0].tank_rat[1] = 0.5f;
    flt[0].m_fuel[0] = 500, flt[0].m_fuel[1] = 250;
    wpn_struct &tank = pln[0].wpn[3];
    tank.type = 23, tank.free_flyer = 1, tank.fuel_warhead_mass_max = 400, tank.fuel_warhead_mass_now = 300;
    // Four gauges of one type: their order among the slots decides which tank each shows, the
    // internal tanks first.
    for (int i = 0; i < 4; ++i) slot(i, 348, 100.0f + 100.0f * float(i));
    // Rounding to a tenth of a degree lets whole lists be compared exactly. The drop tank holds
    // 300 of 400, so its needle stands at -135 + 0.75 * 270 = 67.5.
    auto angles = [] {
        std::vector<float> a;
        for (const auto &n : needles_of_kind(57)) a.push_back(std::round(n.angle * 10) / 10);
        return a;
    };
    frame();
    // Full, half, the drop tank at three quarters, and a gauge past every tank: empty.
    EXPECT_EQ(angles(), (std::vector<float>{135, 0, 67.5f, -135}));
    tank.is_fired = 1;  // released
    frame();
    EXPECT_EQ(angles(), (std::vector<float>{135, 0, -135, -135}));
}

}  // namespace

}  // namespace panel_small_gauges_test
