// The panel pass: which family each code reaches with which instance, the codes that draw
// nothing, the Morse ident, the dead bus, the hobbs meter, the latches and the warning texts.
#include <cmath>
#include <string>
#include <vector>

#include "panel_fixture.H"
#include "HL_CLOCK.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_panel_pass_test {

namespace {

using panel_recorder::calls;

TEST_F(PanelTest, EveryCodeOutsideTheBlankOnesHasAFamily)
{
    auto blank = [](int t) { return (t >= 157 && t <= 165) || t == 391 || t == 392 || t == 434; };
    for (int t = 0; t < INS_CODES; ++t) EXPECT_EQ(panel_dispatch(t).draw != nullptr, !blank(t)) << "code " << t;
    EXPECT_EQ(panel_dispatch(476).draw, nullptr);
    EXPECT_EQ(panel_dispatch(-1).draw, nullptr);
}

// The engine a per-engine lever slot works: its handle pressed, the engine whose mixture, heat
// or cowl flaps moved (-1 none).
int engine_of_lever_slot(int i)
{
    flt_struct &f = flt[0];
    for (int e = 0; e < 8; ++e) f.ENGN_mixt[e] = f.ENGN_heat[e] = f.ENGN_cowl[e] = 0.5f;
    inp.mx = pln[0].ins_x[i], inp.my = pln[0].ins_y[i] + 20;
    inp.mouse_clicked = inp.now_dragging = 1;
    draw_panel();
    inp.mouse_clicked = inp.now_dragging = 0;
    for (int e = 0; e < 8; ++e)
        if (f.ENGN_mixt[e] != 0.5f || f.ENGN_heat[e] != 0.5f || f.ENGN_cowl[e] != 0.5f) return e;
    return -1;
}

TEST_F(PanelTest, InstancesFollowTheirCounters)
{
    struct row {
        const char *what;
        int engines;
        std::vector<int> types;
        std::vector<int> engines_worked;  // one per lever slot, in slot order
    } rows[] = {
        {"one engine counter per group", 3, {52, 52, 52, 52}, {0, 1, 2, 0}},
        {"empty and blank slots move nothing", 3, {52, -1, 157, 52, 434, 52}, {0, 1, 2}},
        {"groups count apart", 2, {52, 52, 54, 54}, {0, 1, 0, 1}},
        {"no engines: counters count up", 0, {55, 55, 55}, {0, 1, 2}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        pln[0].num_engines = r.engines;
        std::vector<int> levers;
        for (size_t i = 0; i < r.types.size(); ++i) {
            slot(int(i), r.types[i], 100.0f + 50.0f * float(i));
            if (r.types[i] >= 51 && r.types[i] <= 55) levers.push_back(int(i));
        }
        std::vector<int> worked;
        for (int i : levers) worked.push_back(engine_of_lever_slot(i));
        EXPECT_EQ(worked, r.engines_worked);
    }
    // The 3-D views alternate between their two instances: the first starts with the world,
    // the second with the map, so the first and third slots show the world.
    for (int &t : pln[0].ins_type) t = INS_EMPTY;
    slot(0, 191), slot(1, 191, 600), slot(2, 191, 700);
    power(true);
    panel_recorder::world_views.clear();
    draw_panel();
    std::vector<float> centres;
    for (const panel_world_view &v : panel_recorder::world_views) centres.push_back(0.5f * (v.box[0] + v.box[2]));
    EXPECT_EQ(centres, (std::vector<float>{500, 700}));
}

// The engine gauges and fuel gauges show which engine or tank their counter gave them: each
// engine and tank holds its own number here, read back from the numbers drawn.
TEST_F(PanelTest, GaugeCountersPickTheEngineOrTankShown)
{
    const int piston = ENGN_TYPE_PISTON_CARB, jet = ENGN_TYPE_JET_LOW_BYPASS;
    struct row {
        const char *what;
        int engines;
        int engine_types[2];
        std::vector<int> types;
        std::vector<float> shown;
    } rows[] = {
        {"a jet-only gauge finds the jet", 2, {piston, jet}, {318, 318}, {1.5f, 1.5f}},
        {"a propeller gauge skips the jet", 2, {jet, piston}, {315, 315}, {200, 200}},
        {"one counter for the round, drum, tape and number of a kind", 2, {piston, piston}, {301, 315, 294, 315},
         {200, 200}},
        {"no engines: the gauge shows engine 0", 0, {piston, piston}, {316}, {10}},
        {"fuel gauges hand on their tank", 1, {piston, piston}, {350, 347, 350}, {1000, 3000}},
    };
    con.rsctorpm = 1.0f, con.kgstolbs = 1.0f;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        pln[0].num_engines = r.engines;
        pln[0].engn_type[0] = r.engine_types[0], pln[0].engn_type[1] = r.engine_types[1];
        set.battery_on = 1, flt[0].ENGN_bat_volt[0] = 1;
        for (int e = 0; e < 2; ++e) {
            flt[0].ENGN_EPR[e] = 1.0f + 0.5f * float(e);
            flt[0].POINT_tacrad[e] = 100.0f * float(e + 1);
            flt[0].ENGN_N1_[e] = 10.0f * float(e + 1);
        }
        pln[0].num_tanks = 3, pln[0].m_fuel_tot = 9000, pln[0].tank_rat[0] = pln[0].tank_rat[1] = pln[0].tank_rat[2] = 1 / 3.0f;
        flt[0].m_fuel[0] = 1000, flt[0].m_fuel[1] = 2000, flt[0].m_fuel[2] = 3000;
        for (size_t i = 0; i < r.types.size(); ++i) slot(int(i), r.types[i], 100.0f + 50.0f * float(i));
        calls.clear();
        draw_panel();
        std::vector<float> shown;
        for (const auto &c : panel_recorder::of(panel_recorder::NUMBER)) shown.push_back(c.value);
        EXPECT_EQ(shown, r.shown);
    }
}

// The calls of each slot, by its origin, in the order they came.
std::vector<std::vector<panel_recorder::call>> calls_by_origin(const std::vector<float> &xs)
{
    std::vector<std::vector<panel_recorder::call>> out(xs.size());
    for (const auto &c : calls)
        for (size_t k = 0; k < xs.size(); ++k)
            if (c.win_x == xs[k] && c.win_y == 300.0f) out[k].push_back(c);
    return out;
}

bool same_call(const panel_recorder::call &a, const panel_recorder::call &b)
{
    if (a.what != b.what || a.colour != b.colour || a.texture != b.texture || a.character != b.character ||
        a.value != b.value || a.alpha != b.alpha)
        return false;
    for (int k = 0; k < 16; ++k)
        if (a.v[k] != b.v[k]) return false;
    return true;
}

TEST_F(PanelTest, ARunOfEngineGaugesDrawsAllItsTicksFirstAndEachSlotInItsOwnOrder)
{
    power(true);
    pln[0].num_engines = 4;
    for (int e = 0; e < 4; ++e) {
        flt[0].ENGN_N1_[e] = 20.0f * float(e + 1);
        flt[0].ENGN_FF_[e] = 0.1f * float(e + 1);
        flt[0].ENGN_EGT[e] = 0.2f * float(e + 1);
    }
    // Three columns of four engines', so a pass that let the counters run on from the ticks'
    // round would show other engines: N1 and fuel flow dials about an exhaust-gas window dial.
    const int column[3] = {295, 324, 299};
    std::vector<float> xs;
    for (int k = 0; k < 9; ++k) xs.push_back(100.0f + 70.0f * float(k));
    // The run: nine engine slots together.
    for (int k = 0; k < 9; ++k) slot(k, column[k % 3], xs[size_t(k)], 300);
    frame();
    const auto together = calls_by_origin(xs);
    int last_tick = -1, first_glyph = -1;
    const int tick_texture = together[0].empty() ? -1 : together[0][0].texture;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].what == panel_recorder::QUAD && calls[i].texture == tick_texture) last_tick = int(i);
        if (calls[i].what == panel_recorder::GLYPH && first_glyph < 0) first_glyph = int(i);
    }
    ASSERT_GE(last_tick, 0);
    ASSERT_GE(first_glyph, 0);
    EXPECT_LT(last_tick, first_glyph) << "a numeral came before the run's last tick";
    // Apart: each engine slot between two g-meters, so no two of them make a run; the counters
    // see the engine slots in the same order.
    for (int &t : pln[0].ins_type) t = INS_EMPTY;
    for (int k = 0; k < 9; ++k) {
        slot(2 * k, column[k % 3], xs[size_t(k)], 300);
        slot(2 * k + 1, 329, xs[size_t(k)], 600);
    }
    frame();
    const auto apart = calls_by_origin(xs);
    for (size_t k = 0; k < xs.size(); ++k) {
        SCOPED_TRACE("engine slot " + std::to_string(k));
        ASSERT_FALSE(apart[k].empty());
        ASSERT_EQ(together[k].size(), apart[k].size());
        for (size_t i = 0; i < apart[k].size(); ++i)
            EXPECT_TRUE(same_call(together[k][i], apart[k][i])) << "call " << i;
    }
    bool window = false;
    for (const auto &c : apart[1]) window = window || c.what == panel_recorder::SCISSORS;
    EXPECT_TRUE(window) << "the exhaust-gas gauge drew no window";
}

TEST_F(PanelTest, BlankCodesDrawNothing)
{
    for (int &t : pln[0].ins_type) t = INS_EMPTY;
    slot(0, 157), slot(1, 391), slot(2, 434);
    draw_panel();
    EXPECT_TRUE(calls.empty());
}

TEST_F(PanelTest, BadSlotsDrawNothingAndAreLoggedOncePerAircraft)
{
    std::strcpy(pln[0].path, "Aircraft:Test:bad.acf");
    const float nan = std::nanf("");
    slot(0, 500), slot(1, 31, nan), slot(2, 31, 100, 100, 0), slot(3, 31, 100, 100, nan), slot(4, 31, 100, 100, -1);
    pln[0].num_engines = 1;
    const auto lines = log_lines_of([] {
        draw_panel();
        draw_panel();
    });
    EXPECT_TRUE(calls.empty());
    for (const std::string &line : lines) EXPECT_NE(line.find("bad.acf"), std::string::npos) << line;
    EXPECT_EQ(lines.size(), 5u);
}

// Morse ------------------------------------------------------------------------------------

// Frames of 0.05 s from 0 to `until`, the sound calls of each frame noted with its time.
std::vector<std::pair<float, int>> key_frames(float until)
{
    std::vector<std::pair<float, int>> heard;
    for (int i = 0; float(i) * 0.05f <= until + 1e-4f; ++i) {
        const float t = float(i) * 0.05f;
        msc.totl_time = t;
        const int before = sound_asked.count;
        draw_panel();
        for (int k = before; k < sound_asked.count; ++k) heard.push_back({t, sound_asked.calls[k].channel});
    }
    return heard;
}

TEST_F(PanelTest, TheSelectedNavaidIsIdentifiedInMorseEveryFiveSeconds)
{
    power(true);
    pln[0].beaconEQ = 1;
    nav.type[0] = 3;
    std::strcpy(nav.nav_id[0], "IAD");
    nav.audio_out = 0;
    const auto heard = key_frames(5.2f);
    // I: dot dot (gap); A: dot dash (gap); D: dash dot dot (gap); the fourth character's gap.
    const float starts[] = {0, 0.2f, 0.75f, 0.95f, 1.65f, 2.0f, 2.2f};
    const int channels[] = {52, 52, 52, 53, 53, 52, 52};
    ASSERT_GE(heard.size(), 8u);
    for (int e = 0; e < 7; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(heard[size_t(e)].second, channels[e]);
        // Each element sounds on the first frame after its start time.
        EXPECT_GT(heard[size_t(e)].first, starts[e]);
        EXPECT_LE(heard[size_t(e)].first, starts[e] + 0.05f + 1e-4f);
    }
    EXPECT_EQ(sound_asked.calls[0].loop, 0);
    EXPECT_FLOAT_EQ(sound_asked.calls[0].pitch, 1.0f);
    // After 5 s the identifier starts again.
    EXPECT_EQ(heard.size(), 8u);
    EXPECT_GT(heard[7].first, 5.0f);
    EXPECT_EQ(heard[7].second, 52);
}

TEST_F(PanelTest, NothingIsKeyedWithoutABeaconReceiverPowerOrAStation)
{
    struct row {
        const char *what;
        int audio_out, beacon, avionics, station;
    } rows[] = {
        {"audio on the GPS", 4, 1, 1, 1}, {"audio on COM1", 10, 1, 1, 1}, {"no beacon audio", 0, 0, 1, 1},
        {"avionics off", 0, 1, 0, 1},     {"nothing received", 0, 1, 1, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        panel_pass_reset();
        sound_asked_clear();
        power(true, r.avionics);
        pln[0].beaconEQ = r.beacon;
        for (int k = 0; k < 6; ++k) nav.type[k] = r.station ? 3 : 0, std::strcpy(nav.nav_id[k], "IAD");
        nav.audio_out = r.audio_out;
        key_frames(1.0f);
        EXPECT_EQ(sound_asked.count, 0);
    }
}

// The dead bus, mechanical needles and the hobbs meter -------------------------------------------

TEST_F(PanelTest, WithTheBusDeadOnlyTheMechanicalInstrumentsWork)
{
    power(false);
    pln[0].m_jettison = 100;
    flt[0].m_jettison = 100;
    flt[0].stallwarning = 1;
    const int types[] = {36, 339, 449, 101, 102, 103, 338, 340};
    for (int i = 0; i < 8; ++i) slot(i, types[i], 100.0f + 100.0f * float(i), 300);
    inp.mx = 100, inp.my = 300, inp.now_dragging = 1;  // holding the starter
    draw_panel();
    EXPECT_EQ(set.starter_duration[0], 0.0f);
    // Turn, turn rate, slip ball, suction and the clock's three hands; no stall light or segment.
    EXPECT_EQ(panel_recorder::of(panel_recorder::QUAD).size(), 7u);
    for (const auto &q : panel_recorder::of(panel_recorder::QUAD)) EXPECT_GE(q.win_x, 400.0f);

    calls.clear();
    power(true);
    draw_panel();
    EXPECT_FLOAT_EQ(set.starter_duration[0], 2.0f * clk.prd);
    EXPECT_EQ(panel_recorder::of(panel_recorder::QUAD).size(), 7u + 1 + 9);  // the stall light, nine segments
}

TEST_F(PanelTest, TheJettisonGaugeShowsItsShareAndNothingWithoutALoad)
{
    power(true);
    slot(0, 449, 200, 200);
    struct row {
        float carried, now;
        size_t segments;
    } rows[] = {{100, 100, 9}, {100, 50, 5}, {100, 5, 0}, {100, 200, 9}, {0, 50, 0}, {-5, 50, 0}, {100, std::nanf(""), 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.now);
        calls.clear();
        pln[0].m_jettison = r.carried, flt[0].m_jettison = r.now;
        draw_panel();
        EXPECT_EQ(panel_recorder::of(panel_recorder::QUAD).size(), r.segments);
        EXPECT_EQ(ins_type_now, 22);
    }
}

TEST_F(PanelTest, TheHobbsMeterStartsAtTheSameReadingInEveryRun)
{
    std::strcpy(pln[0].path, "Aircraft:General Aviation:Trainer:Trainer.acf");
    slot(0, 354);
    draw_panel();
    const auto first = panel_recorder::of(panel_recorder::QUAD);
    panel_pass_reset();
    calls.clear();
    draw_panel();
    const auto again = panel_recorder::of(panel_recorder::QUAD);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(again.size(), 4u);
    for (size_t q = 0; q < 4; ++q)
        for (int k = 0; k < 16; ++k) EXPECT_EQ(first[q].v[k], again[q].v[k]);
}

// Latches and warning texts ------------------------------------------------------------------

TEST_F(PanelTest, WarningTextsShowWhatIsWrongOnlyWithTheWarningsOn)
{
    for (int id = 377; id <= 384; ++id) std::snprintf(lng.text[id], sizeof lng.text[id], "text %d", id);
    pln[0].num_engines = 1;
    pln[0].part_eq[68] = 1;
    flt[0].fail_stat[FAIL_TIRE_FIRST + 1] = FAIL_MODE_FAILED;  // leg 68's tyre
    flt[0].over_vne = 1;
    flt[0].ENGN_crbice[0] = 0.5f;
    set.warn_nonobvious_stuff = 0;
    draw_panel();
    EXPECT_TRUE(panel_recorder::strings().empty());
    set.warn_nonobvious_stuff = 1;
    draw_panel();
    EXPECT_EQ(panel_recorder::strings(), (std::vector<std::string>{"text 379", "text 381", "text 384"}));
    const auto texts = panel_recorder::of(panel_recorder::STRING);
    EXPECT_FLOAT_EQ(texts[0].v[0], 898);
    EXPECT_FLOAT_EQ(texts[0].v[1], 708);
    EXPECT_EQ(texts[0].colour, 48);
    calls.clear();
    net.use_ip[10] = 1;
    draw_panel();
    EXPECT_TRUE(panel_recorder::strings().empty());
    net.use_ip[10] = 0;
}

TEST_F(PanelTest, TheMasterLatchesReArmASecondAfterTheCaution)
{
    set.master_caution_timeout = 10.0f;
    msc.totl_time = 11.0f;
    draw_panel();
    EXPECT_EQ(set.master_caution_on, 0);
    msc.totl_time = 11.01f;
    draw_panel();
    EXPECT_EQ(set.master_caution_on, 1);
    EXPECT_EQ(set.master_accept_on, 1);
}

}  // namespace

}  // namespace panel_panel_pass_test
