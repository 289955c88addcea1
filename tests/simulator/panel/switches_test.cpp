// The panel's switches through the panel pass and their keyed calls: every toggle, action and
// selector type clicked and keyed, the selectors' wrap and stops, the fuel and weapon
// selectors' dials, the gear handle and lights, the magnetos, per-engine slots and the slot
// type kept across a keyed call.
#include <cmath>
#include <functional>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_SOUND_CHANNELS.H"
#include "panel_fixture.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_switches_test {

namespace {

using panel_recorder::calls;

// Fixture for the switch tests. It builds on the panel fixture with a one-engine aircraft, so that
// a per-engine switch works on index 0 unless a test raises the count. Most tests place one switch
// with one(), act on it with press() or a direct panel_switches() call, then read the simulator
// field it drives or the sprites drawn.
class Switches : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        pln[0].num_engines = 1;
    }
    // One switch at (500, 400); a press in its upper-right half (+1), lower-left (-1) or centre (0).
    static void one(int type)
    {
        // Every slot is emptied first because the tests call this once per table row. A switch
        // left over from the row before would still be drawn and could take the click.
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        slot(0, type, 500, 400);
    }
    // The offset of 3 on both axes picks the half of the switch that is hit: dir 1 clicks at (503,
    // 403), dir -1 at (497, 397). cx and cy shift the point for switches whose live area is off
    // the slot's centre, so with 4 and -1 an upward press lands at (507, 402).
    static void press(int dir, float cx = 0, float cy = 0) { frame(true, 500 + cx + 3.0f * dir, 400 + cy + 3.0f * dir); }
};

// The sprite states drawn this frame for an atlas type (-1 none).
std::vector<int> states_drawn(int type)
{
    // A state is recognised by where its sprite sits in the atlas. Averaging two opposite texture
    // coordinates of a quad gives the middle of its cell, and times 512 puts it in the units of
    // the cell table. Quads that match no cell of this type add nothing, so an empty result means
    // the switch drew no state sprite of its own.
    std::vector<int> out;
    for (const auto &c : panel_recorder::of(panel_recorder::QUAD))
        for (int k = 0; k < 8; ++k) {
            sprite_cell cell;
            // The states of a type are numbered from 0 without gaps as far as this search goes:
            // the first number that has no cell ends it, and 8 is the upper limit.
            if (!panel_sprite_cell(type, k, &cell)) break;
            if (std::fabs(0.5f * (c.v[3] + c.v[7]) * 512.0f - cell.cy) < 0.01f &&
                std::fabs(0.5f * (c.v[2] + c.v[10]) * 512.0f - cell.cx) < 0.01f)
                out.push_back(k);
        }
    return out;
}

TEST_F(Switches, EveryToggleInvertsOnAClickAndOnItsCode)
{
    // Each row names a switch type and the one integer it inverts. From 0 the field goes to 1 on
    // the first click, stays 1 on a click 13 to the right, returns to 0 on the second click and is
    // 1 again after the keyed call.
    flt_struct &f = flt[0];
    const struct {
        int type;
        int *field;
    } rows[] = {
        {1, &f.lan_lite},           {2, &set.HUD_on},          {3, &set.pitot_heat_on},     {4, &set.anti_ice_on},
        {7, &set.yaw_damper_on},    {8, &set.prop_sync_on},    {9, &set.fadec_on[0]},       {10, &set.arresting_gear},
        {12, &set.dumping_fuel},    {13, &set.parachute_on},   {15, &set.pre_rotating},     {16, &set.pre_rotate_level},
        {29, &set.battery_on},      {30, &set.avionics_on},    {31, &set.generators_on[0]}, {32, &set.inverter_on[0]},
        {33, &set.fuel_pump_on[0]}, {387, &f.nav_lite},        {388, &f.bea_lite},          {389, &set.art_stab_on},
        {411, &set.idle_speed[0]},  {436, &f.str_lite},        {446, &set.clutch_engage},   {447, &set.igniters_on[0]},
        {450, &set.puffers_on},     {456, &f.tax_lite},        {459, &set.water_scoop_on},  {466, &set.anti_ice_auto_ignite},
        {467, &set.anti_ice_inert_sep}, {468, &set.anti_ice_inlet_heat}, {469, &set.anti_ice_prop_heat},
        {470, &set.anti_ice_surf_heat}, {471, &set.anti_ice_surf_boot},  {472, &set.anti_ice_window_heat},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.type);
        one(r.type);
        *r.field = 0;
        press(0);
        EXPECT_EQ(*r.field, 1);
        frame(true, 500 + 13, 400);  // outside the square
        EXPECT_EQ(*r.field, 1);
        press(0);
        EXPECT_EQ(*r.field, 0);
        // 7777 is a marker that differs from the type being keyed. If the call left its own type
        // behind, the check two lines on would find r.type here instead.
        ins_type_now = 7777;
        panel_switches(r.type, 0);
        EXPECT_EQ(*r.field, 1);
        EXPECT_EQ(ins_type_now, 7777);  // the slot type comes back
    }
    // The landing light's lit sprite shows only while on.
    one(1);
    f.lan_lite = 1;
    frame();
    EXPECT_EQ(states_drawn(1), std::vector<int>{0});
    f.lan_lite = 0;
    frame();
    EXPECT_TRUE(states_drawn(1).empty());
}

TEST_F(Switches, ActionButtonsActOnAClickAndOnTheirCodesUnlessSaidOtherwise)
{
    // before puts the state into a condition where done is false, and done tells whether the
    // action took place. A row added here must keep to that, or it passes without the switch doing
    // anything. This is why the spent JATO row starts with jato_on at 1 and expects the press to
    // clear it.
    flt_struct &f = flt[0];
    struct row {
        const char *name;
        int type;
        float cx, cy;
        bool keyed;  // answers a code
        std::function<void()> before;
        std::function<bool()> done;
    };
    // The parking brake has two separate areas, 20 to the right to set it and 20 to the left to
    // release it. A half-set brake of 0.5 is released to 0 in one click.
    const row rows[] = {
        {"jettison drops the load", 11, 0, 0, true, [&] { pln[0].jett_is_water = 0, f.m_jettison = 50; },
         [&] { return f.m_jettison == 0; }},
        {"jettison dumps water", 11, 0, 0, true, [&] { pln[0].jett_is_water = 1, f.m_jettison = 50, f.is_dumping_water = 0; },
         [&] { return f.is_dumping_water == 1 && f.m_jettison == 50; }},
        {"JATO fires with burn left", 14, 0, 0, true, [&] { f.jato_left = 5, set.jato_on = 0; }, [&] { return set.jato_on == 1; }},
        {"JATO spent stays off", 14, 0, 0, true, [&] { f.jato_left = 0, set.jato_on = 1; }, [&] { return set.jato_on == 0; }},
        {"rudder trim reset", 17, 0, 0, true, [&] { f.rudd_trim = 0.3f; }, [&] { return f.rudd_trim == 0; }},
        {"aileron trim reset", 18, 0, 0, true, [&] { f.ailn_trim = -0.3f; }, [&] { return f.ailn_trim == 0; }},
        {"parking brake on", 19, 20, 0, false, [&] { f.parkbrake = 0; }, [&] { return f.parkbrake == 1; }},
        {"parking brake off", 19, -20, 0, false, [&] { f.parkbrake = 0.5f; }, [&] { return f.parkbrake == 0; }},
        {"volts shown", 413, 0, 0, true, [&] { set.volt_display_timeout[0] = 0; },
         [&] { return std::fabs(set.volt_display_timeout[0] - (clk.elapsed_time + 0.1f)) < 0.03f; }},
        {"overspeed test", 414, 0, 0, false, [&] { f.prop_ospeed_test_timeout = 0; },
         [&] { return f.prop_ospeed_test_timeout > clk.elapsed_time; }},
        {"pressure test", 417, 4, -1, true, [&] { set.pressure_test_timeout = 0; },
         [&] { return set.pressure_test_timeout > clk.elapsed_time; }},
        {"autopilot test", 455, 4, -1, true, [&] { nav.auto_test_timeout = 0; },
         [&] { return nav.auto_test_timeout > clk.elapsed_time; }},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        one(r.type);
        r.before();
        frame(true, 500 + r.cx, 400 + r.cy);
        EXPECT_TRUE(r.done());
        // The starting state is restored so that the result of the click cannot pass for the
        // result of the key. For a row with keyed false, done must then still be false after the
        // call.
        r.before();
        ins_type_now = 7777;
        // The click's frame has filled the record, so it is emptied here for the check that the
        // keyed call adds nothing to it.
        calls.clear();
        panel_switches(r.type, 0);
        EXPECT_EQ(r.done(), r.keyed);
        EXPECT_EQ(ins_type_now, 7777);
        EXPECT_TRUE(calls.empty());  // a keyed call draws nothing
    }
}

TEST_F(Switches, SelectorsStepWrapOrStopAndAnswerNoCode)
{
    struct row {
        int type;
        int *field;
        int from, dir, to;
        float cx, cy;
    };
    // Wrapping and stopping belong to the switch type, not to the field. Types 24 and 25 both
    // drive HSIsel, but 24 goes from 1 back to 0 while 25 has a third position and wraps from 2.
    // Type 439 steps through 1, 2, 5, 10 and stops at both ends tested. For an outside value, 40
    // on type 5 counts as 4, and one step up wraps to -1.
    const row rows[] = {
        {5, &set.auto_brake_settings, -1, -1, 4, 0, 0},  {5, &set.auto_brake_settings, 4, 1, -1, 0, 0},
        {5, &set.auto_brake_settings, 2, 1, 3, 0, 0},    {6, &set.auto_feather_mode, 2, 1, 2, 0, 0},
        {6, &set.auto_feather_mode, 0, -1, 0, 0, 0},     {24, &nav.HSIsel, 0, 1, 1, 0, 0},
        {24, &nav.HSIsel, 1, 1, 0, 0, 0},                {25, &nav.HSIsel, 2, 1, 0, 0, 0},
        {26, &nav.RMIsel, 0, -1, 1, 0, 0},               {27, &nav.RMIsel, 0, -1, 2, 0, 0},
        {28, &set.EFIS_map_range_selector, 6, 1, 6, 0, 0}, {37, &set.autopilot_mode, 2, 1, 0, 0, 0},
        {403, &set.autopilot_mode, 0, -1, 2, 0, 0},      {369, &nav.EFIS_1_sel, 2, 1, 0, 4, -1},
        {370, &nav.EFIS_2_sel, 0, -1, 2, 4, -1},         {398, &set.fuel_tank_transfer, 3, 1, 3, 0, 0},
        {415, &set.EFIS_map_mode, 0, 1, 1, 0, 0},        {416, &set.bleed_air_on, 1, 1, 1, 0, 0},
        {438, &set.firing_mode, 0, -1, 0, 0, 0},         {438, &set.firing_mode, 2, 1, 3, 0, 0},
        {439, &set.firing_rate, 1, 1, 2, 0, 0},          {439, &set.firing_rate, 5, 1, 10, 0, 0},
        {439, &set.firing_rate, 10, 1, 10, 0, 0},        {439, &set.firing_rate, 2, -1, 1, 0, 0},
        // Values from a file outside the range step from their nearest position.
        {5, &set.auto_brake_settings, 40, 1, -1, 0, 0},  {24, &nav.HSIsel, -7, 1, 1, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << " from " << r.from << " by " << r.dir);
        one(r.type);
        *r.field = r.from;
        press(r.dir, r.cx, r.cy);
        EXPECT_EQ(*r.field, r.to);
        // The keyed call must leave the field where the click put it, since a selector needs a
        // direction and a code carries none.
        panel_switches(r.type, 0);
        EXPECT_EQ(*r.field, r.to);
    }
    // The display-source switch shows its position less one, nothing at 0.
    one(369);
    nav.EFIS_1_sel = 2;
    frame();
    EXPECT_EQ(states_drawn(369), std::vector<int>{1});
    nav.EFIS_1_sel = 0;
    frame();
    EXPECT_TRUE(states_drawn(369).empty());
    nav.EFIS_1_sel = 9;  // from a file: drawn at the last position, no cell past the table
    frame();
    EXPECT_EQ(states_drawn(369), std::vector<int>{1});
}

TEST_F(Switches, FuelSelectorsRunTheirDials)
{
    // seen lists the setting after each press, and a repeated number marks a stop. The values are
    // not in numeric order on every dial: type 394 runs 0, 1, 4, 2, so three presses up from 0 end
    // at 2, and type 38 goes straight from 0 to 4.
    const struct {
        int type, from;
        std::vector<int> dirs, seen;
    } rows[] = {
        {394, 0, {1, 1, 1, 1}, {1, 4, 2, 2}},
        {394, 2, {-1, -1, -1, -1}, {4, 1, 0, 0}},
        {38, 0, {1, -1, -1}, {4, 0, 0}},
        {393, 0, {1, 1, 1, -1}, {1, 2, 2, 1}},
        {395, 2, {1, 1, -1}, {3, 3, 2}},
        {396, 3, {1, 1, -1}, {4, 4, 3}},
        {394, 17, {1}, {2}},  // from a file: 4 (all), then up to 2
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << " from " << r.from);
        one(r.type);
        set.fuel_tank_selector = r.from;
        std::vector<int> seen;
        for (int d : r.dirs) {
            press(d);
            seen.push_back(set.fuel_tank_selector);
        }
        EXPECT_EQ(seen, r.seen);
    }
}

TEST_F(Switches, WeaponSelectorsArmWhatTheirPositionNames)
{
    // presses counts upward clicks from position 0, and the last four columns are the armed flags
    // expected afterwards. Type 422 arms everything at its single position, so three presses give
    // the same as one. Type 433 reaches the bombs at its fourth.
    const struct {
        int type, presses;
        int guns, rockets, missiles, bombs;
    } rows[] = {
        {422, 1, 1, 1, 1, 1}, {422, 3, 1, 1, 1, 1}, {423, 2, 0, 1, 0, 0}, {425, 2, 0, 0, 0, 1},
        {428, 1, 0, 0, 1, 0}, {430, 3, 0, 0, 0, 1}, {432, 1, 0, 1, 0, 0}, {433, 4, 0, 0, 0, 1},
        {433, 0, 0, 0, 0, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << " up " << r.presses);
        one(r.type);
        weapon_select_pos = 0;
        // A plain frame runs before any press. In the row with no presses it is the only one, and
        // it has to clear the bombs that the row before left armed.
        frame();
        for (int i = 0; i < r.presses; ++i) press(1);
        EXPECT_EQ(set.guns_armed, r.guns);
        EXPECT_EQ(set.rockets_armed, r.rockets);
        EXPECT_EQ(set.missiles_armed, r.missiles);
        EXPECT_EQ(set.bombs_armed, r.bombs);
    }
    weapon_select_pos = 3;
    one(422);
    press(-1);
    EXPECT_EQ(weapon_select_pos, 0);  // 422 has one position: 3 is taken at 1, then down
    EXPECT_EQ(set.guns_armed, 0);
}

TEST_F(Switches, TheGearHandleWorksWithoutPowerWhileItsLightsStayDark)
{
    pln[0].gear_retract = 1;
    slot(0, 20, 500, 400), slot(1, 22, 700, 400);
    // Entry 67 of gear_deploy is the part the first gear light shows, with 1 for fully down and 0
    // for fully up.
    pln[0].gear_deploy[67] = 1;
    set.gear_handle_status = 1;
    power(false);
    frame(true, 500, 400 + 25);
    EXPECT_EQ(set.gear_handle_status, 0);
    ASSERT_EQ(sound_asked.count, 1);
    EXPECT_EQ(sound_asked.calls[0].channel, SND_GEAR);
    frame(true, 700, 400);  // press to test: dark without power
    EXPECT_TRUE(states_drawn(22).empty());

    power(true);
    // With power, the light shows state 1 when the gear is down with the handle down, and state 0
    // while the gear is in between, whichever way the handle points. Gear up with the handle up
    // draws nothing, unless the light is pressed, which tests it with state 1.
    const struct {
        int handle;
        float deploy;
        bool pressed;
        std::vector<int> states;
    } rows[] = {{1, 1, false, {1}}, {1, 0.5f, false, {0}}, {0, 0.5f, false, {0}}, {0, 0, false, {}}, {0, 0, true, {1}}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "handle " << r.handle << " gear " << r.deploy << " pressed " << r.pressed);
        set.gear_handle_status = r.handle, pln[0].gear_deploy[67] = r.deploy;
        // The mouse is set by hand because the light answers to a button being held, without a new
        // click. Clearing mouse_clicked keeps the two apart.
        inp.mx = 700, inp.my = 400;
        inp.now_dragging = r.pressed;
        inp.mouse_clicked = 0;
        calls.clear();
        draw_panel();
        EXPECT_EQ(states_drawn(22), r.states);
    }

    // A key works the handle with a menu open; a click does not. Without retractable gear
    // nothing moves and nothing sounds.
    sound_asked_clear();
    prg.menu_up = 2;
    set.gear_handle_status = 0;
    frame(true, 500, 400);
    EXPECT_EQ(set.gear_handle_status, 0);
    panel_switches(20, 0);
    EXPECT_EQ(set.gear_handle_status, 1);
    pln[0].gear_retract = 0;
    panel_switches(20, 0);
    EXPECT_EQ(set.gear_handle_status, 1);
    EXPECT_EQ(sound_asked.count, 1);
}

// The gear handle shows up or down and a selector's knob points at its setting, counted from
// the knob's lowest position (the autobrake's -1 is its first); a toggle shows its lever up only
// while on, over the picture's lever down.
TEST_F(Switches, HandlesAndKnobsShowWhereTheyStand)
{
    power(true);
    pln[0].gear_retract = 1;
    one(20);
    for (int status : {0, 1}) {
        set.gear_handle_status = status;
        frame();
        EXPECT_EQ(states_drawn(20), std::vector<int>{status}) << "handle " << status;
    }
    // The sprite state is the value less the knob's lowest setting. For the autobrake 4 - (-1)
    // gives state 5, while the other knobs here start at 0 and show their value unchanged.
    const struct {
        int type;
        int *field, value, state;
    } rows[] = {{5, &set.auto_brake_settings, -1, 0}, {5, &set.auto_brake_settings, 4, 5},
                {28, &set.EFIS_map_range_selector, 6, 6}, {38, &set.fuel_tank_selector, 4, 4},
                {34, &flt[0].ENGN_ignition[0], 2, 2}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type << " at " << r.value);
        one(r.type);
        *r.field = r.value;
        frame();
        EXPECT_EQ(states_drawn(r.type), std::vector<int>{r.state});
    }
}

TEST_F(Switches, TheGearLightsShareOnePartCounter)
{
    power(true);
    pln[0].gear_retract = 1;
    set.gear_handle_status = 1;
    slot(0, 22, 100), slot(1, 23, 200), slot(2, 22, 300);
    // Parts 67 and 68 are half way and 69 is down, so the third slot can show state 1 only if the
    // type 23 light between the two type 22 lights has used up a part number. With a counter for
    // each type it would show part 68 and read 0.
    pln[0].gear_deploy[67] = 0.5f, pln[0].gear_deploy[68] = 0.5f, pln[0].gear_deploy[69] = 1;
    frame();
    std::vector<int> by_slot;
    for (const auto &c : panel_recorder::of(panel_recorder::QUAD)) {
        sprite_cell on;
        panel_sprite_cell(22, 1, &on);
        // The type 23 light at x 200 is left out because its quad is not to be compared with a
        // type 22 cell. The others give 1 if their sprite sits at the height of state 1 in the
        // atlas, otherwise 0.
        if (c.win_x != 200) by_slot.push_back(std::fabs(0.5f * (c.v[3] + c.v[7]) * 512 - on.cy) < 0.01f ? 1 : 0);
    }
    EXPECT_EQ(by_slot, (std::vector<int>{0, 1}));  // the third slot shows part 69
}

TEST_F(Switches, PerEngineSlotsTakeTheEnginesInTurn)
{
    pln[0].num_engines = 2;
    // Four slots of one type share two engines, so slots 0 and 2 switch engine 0, and slots 1 and
    // 3 engine 1. The rows build on each other: the first two clicks turn both on, the last two
    // turn them off again.
    for (int i = 0; i < 4; ++i) slot(i, 9, 100.0f + 100.0f * float(i));
    const struct {
        float x;
        int e0, e1;
    } rows[] = {{100, 1, 0}, {200, 1, 1}, {300, 0, 1}, {400, 0, 0}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.x);
        frame(true, r.x, 400);
        EXPECT_EQ(set.fadec_on[0], r.e0);
        EXPECT_EQ(set.fadec_on[1], r.e1);
    }
}

TEST_F(Switches, MagnetosStepAndATurbineSwitchIsOffOrOn)
{
    power(true);
    pln[0].num_engines = 2;
    // Three magneto types stand side by side with two engines. The click at 700 falls on the third
    // slot and must move engine 0, the only engine whose type and ignition the rows set and check.
    slot(0, 34, 500, 400), slot(1, 36, 600, 400), slot(2, 35, 700, 400);
    const struct {
        const char *name;
        int engine_type, from, dir, to;
        float x;
    } rows[] = {
        {"piston up", ENGN_TYPE_PISTON_CARB, 0, 1, 1, 500},
        {"piston stops at both", ENGN_TYPE_PISTON_CARB, 3, 1, 3, 500},
        {"piston down", ENGN_TYPE_PISTON_INJECTED, 2, -1, 1, 500},
        {"turbine up from off", ENGN_TYPE_JET_LOW_BYPASS, 0, 1, 3, 500},
        {"turbine down from on", ENGN_TYPE_JET_LOW_BYPASS, 3, -1, 0, 500},
        {"the third slot is engine 0 again", ENGN_TYPE_PISTON_CARB, 1, 1, 2, 700},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        pln[0].engn_type[0] = r.engine_type;
        flt[0].ENGN_ignition[0] = r.from;
        frame(true, r.x + 3.0f * r.dir, 400 + 3.0f * r.dir);
        EXPECT_EQ(flt[0].ENGN_ignition[0], r.to);
    }
    // Held past half a second on the knob, with power, the starter turns for two frame periods.
    inp.delay_dragging = 1;
    // The duration starts at 0, so the value read after the frame can only come from the held
    // press.
    set.starter_duration[0] = 0;
    frame(true, 500, 400);
    EXPECT_FLOAT_EQ(set.starter_duration[0], 2 * clk.prd);
    panel_switches(34, 0);  // the switch answers no code
}

TEST_F(Switches, AKeyedCallLeavesTheSlotTypeAsItWas)
{
    // The codes mix switches that act on a key with ones that ignore it, such as 5 and 19, so the
    // slot type has to be put back on both paths.
    for (int code : {1, 5, 11, 19, 20, 22, 34, 394, 417, 422, 500, 7777}) {
        SCOPED_TRACE(code);
        ins_type_now = 123;
        panel_switches(code, 0);
        EXPECT_EQ(ins_type_now, 123);
        // The record is not emptied inside the loop, so one code that draws makes the check fail
        // for every code after it as well. Look at the first code reported.
        EXPECT_TRUE(calls.empty());
    }
}

}  // namespace

}  // namespace panel_switches_test
