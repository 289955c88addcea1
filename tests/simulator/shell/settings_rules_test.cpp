// The settings windows' rules that need no drawing: texture slot counts, wind layers, the
// runway condition, the sea state, random weather, the radar map's plane, the terrain seed,
// the failure pages, fuel endurance and spreading, the weapon preview's turning, a damaged
// weapon file, and the planet constants' floors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_PLANET.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "IO_WPN.H"
#include "SHELL.H"
#include "SIM_SETTINGS.H"
#include "english_texts.H"
#include "io_temp_dir.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"
#include "shared_records.H"

namespace {

// These tests check the settings rules as plain functions over shared global records: a test
// writes fields of ren, atm, con, flt or pln, calls one rule, and reads the records or the
// returned value back. The fixture gives each test freshly cleared records on planet 0, and swaps
// the block-reset callback for one that appends to this list, so a reseed can be counted. Since
// the state is global, a value set by one row of a table stays in place for the next row unless
// the test resets it.
std::vector<std::pair<int, int>> blocks;

class SettingsRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::clear_shared_records();
        VEZEZU_set_constants();
        go_to_planet(0, 0);
        // Zeroed here because the tests count non-zero vram entries and rely on an empty map
        // region.
        std::memset(&ren, 0, sizeof ren);
        blocks.clear();
        // The defaults go in first: they replace the whole callback table and would overwrite the
        // recording reset_block set just after.
        settings_call = settings_calls_default();
        settings_call.reset_block = [](int c, int r) { blocks.emplace_back(c, r); };
        // Forgets the rain of the previous frame, so the next runway_condition_frame counts as a
        // first call.
        weather_window_reset();
    }
    void TearDown() override
    {
        // Some tests end on planet 1, and the recording callback would otherwise outlive the test,
        // so both are put back for whatever runs next in the process.
        settings_call = settings_calls_default();
        go_to_planet(0, 0);
    }
};

TEST_F(SettingsRules, TextureSlotsAreCountedByTheirNamedRanges)
{
    // Both ends of the range are filled, which shows that hi is itself a slot of the range and not
    // one past it.
    ren.vram[TEX_CUSTOM_TERRAIN.lo] = ren.vram[TEX_CUSTOM_TERRAIN.lo + 1] = ren.vram[TEX_CUSTOM_TERRAIN.hi] = 4096;
    ren.vram[TEX_CUSTOM_TERRAIN.lo - 1] = ren.vram[TEX_OBJECTS.hi + 1] = 4096;  // outside every range counted
    // One byte is enough for a slot to count as used. 250 slots give 50 percent, so the range
    // holds about 500.
    for (int id = TEX_OBJECTS.lo; id < TEX_OBJECTS.lo + 250; ++id) ren.vram[id] = 1;
    const struct {
        tex_slot_range r;
        int n, pct;
    } rows[] = {{TEX_CUSTOM_TERRAIN, 3, 0}, {TEX_OBJECTS, 250, 50}, {TEX_BORDER_MASKS, 0, 0}};
    for (const auto &row : rows) {
        // Starting from -1 makes a result that was never written differ from a true count of 0.
        int n = -1, pct = -1;
        tex_slots_in_use(row.r, &n, &pct);
        EXPECT_EQ(n, row.n) << row.r.lo;
        EXPECT_EQ(pct, row.pct) << row.r.lo;
    }
    C_to_C("scenery textures: %d slots, %d percent", lng.text[147]);
    char out[500];
    texture_slot_line(147, TEX_CUSTOM_TERRAIN, out, sizeof out);
    EXPECT_STREQ(out, "scenery textures: 3 slots, 0 percent");
    // A text asking for a string is not used as a format.
    C_to_C("%s %d", lng.text[147]);
    // With a %s in the text the line falls back to its own wording, since only integers are passed
    // and a %s would read one as a pointer.
    texture_slot_line(147, TEX_CUSTOM_TERRAIN, out, sizeof out);
    EXPECT_STREQ(out, "3 slots, 0 percent");
}

TEST_F(SettingsRules, WindLayersStandAThousandFeetApartFromAThousand)
{
    // Each layer is raised to at least the one below plus 1000, the lowest to at least 1000. For
    // 3000, 2000, 1000 the first stays, the second becomes 4000 and the third 5000. NaN counts as
    // too low and becomes 1000, and there is no upper limit, so 1e9 stays and pushes the layer
    // above it to 1e9 + 1000.
    const struct {
        float in[3], out[3];
    } rows[] = {
        {{500, 5000, 9000}, {1000, 5000, 9000}},
        {{3000, 2000, 1000}, {3000, 4000, 5000}},  // out of order: pushed up, lowest first
        {{2000, 2500, 9000}, {2000, 3000, 9000}},
        {{0, 0, 0}, {1000, 2000, 3000}},
        {{NAN, 1e9f, -4}, {1000, 1e9f, 1e9f + 1000}},
    };
    for (const auto &r : rows) {
        float ft[3] = {r.in[0], r.in[1], r.in[2]};
        wind_layers_apart(ft);
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(ft[k], r.out[k]) << (&r - rows) << " layer " << k;
    }
}

TEST_F(SettingsRules, RunwaysWetAndDryAsTheRainCrossesItsMarks)
{
    atm.rain_set = 0.3f;
    atm.rway_fric_code = 0;
    runway_condition_frame();  // the first call takes the rain as the previous value
    EXPECT_EQ(atm.rway_fric_code, 0);
    // Each step starts from the rain of the one before: rising through 0.3 to 0.5 gives 1, rising
    // to 0.9 gives 2, falling back to 0.7 gives 1, and falling to 0.2 gives 0.
    const struct {
        float rain;
        int code;
    } steps[] = {{0.5f, 1}, {0.9f, 2}, {0.7f, 1}, {0.2f, 0}};
    for (const auto &s : steps) {
        atm.rain_set = s.rain;
        runway_condition_frame();
        EXPECT_EQ(atm.rway_fric_code, s.code) << s.rain;
    }
    // A condition chosen by hand holds until the next crossing.
    atm.rway_fric_code = 2;
    atm.rain_set = 0.3f;
    runway_condition_frame();
    EXPECT_EQ(atm.rway_fric_code, 2);
    // The same rise from 0.3 to 0.5 set code 1 on a dry runway above. Here the runway is already
    // at 2, and a rise does not make it drier.
    atm.rain_set = 0.5f;
    runway_condition_frame();
    EXPECT_EQ(atm.rway_fric_code, 2);
    atm.rain_set = 0.2f;
    runway_condition_frame();
    EXPECT_EQ(atm.rway_fric_code, 0);
    // The first frame of a run with rain already heavy leaves the choice alone.
    weather_window_reset();
    atm.rain_set = 0.9f;
    atm.rway_fric_code = 0;
    runway_condition_frame();
    EXPECT_EQ(atm.rway_fric_code, 0);
}

TEST_F(SettingsRules, RunwayItemsAndSeaState)
{
    // Zero degrees itself belongs to the freezing side: text 185 at 0 and below, 184 from just
    // above.
    const struct {
        float T;
        int text;
    } rows[] = {{0.0f, 185}, {-10.0f, 185}, {0.1f, 184}, {25.0f, 184}};
    for (const auto &r : rows) {
        con.sl_T_cel = r.T;
        EXPECT_EQ(runway_items_text(), r.text) << r.T;
    }
    // The length is 12 times the height, so 10 ft gives 120 ft, or 36.58 m. The speed agrees with
    // the deep-water formula sqrt(g L / 2 pi): sqrt(9.8 * 36.58 / 6.283) is about 7.55 m/s, or
    // 14.68 knots.
    atm.wave_amp = 10.0f * con.fttomtrs;
    sea_state_derive();
    EXPECT_NEAR(atm.wave_length * con.mtrstoft, 120.0f, 0.01f);
    EXPECT_NEAR(atm.wave_speed * con.msctokts, 14.68f, 0.01f);
}

TEST_F(SettingsRules, RandomWeatherStaysInItsRanges)
{
    // A fixed seed makes the draws the same on each run, so a failure can be repeated.
    kv_srand(7);
    for (int planet : {0, 1}) {
        go_to_planet(planet, 0);
        // The upper limit depends on the planet: 25 nautical miles on planet 0 and 60 on planet 1.
        // The lower limit of 185.2 m is a tenth of a nautical mile on both.
        const float vmax = (planet == 1 ? 60.0f : 25.0f) * 1852.0f;
        for (int i = 0; i < 1000; ++i) {
            randomize_weather();
            ASSERT_GE(atm.vis_rep, 185.2f);
            ASSERT_LE(atm.vis_rep, vmax);
            const float inHg = con.sl_P_pas / con.hg_topas;
            ASSERT_GE(inHg, 29.8f - 1e-4f);
            ASSERT_LE(inHg, 30.2f + 1e-4f);
            ASSERT_GE(con.sl_T_cel, -10.0f);
            ASSERT_LE(con.sl_T_cel, 30.0f);
            ASSERT_GE(atm.rate_change, -1.0f);
            ASSERT_LE(atm.rate_change, 1.0f);
            for (int k = 0; k < 2; ++k) {
                ASSERT_GE(atm.cld_type[k], 0);
                ASSERT_LE(atm.cld_type[k], 4);
                ASSERT_GE(atm.base_h_MSL[k], 15.2f);
                ASSERT_LE(atm.tops_h_MSL[k], 30000.0f * con.fttomtrs + 0.01f);
            }
        }
    }
    // Terrain above 30,000 ft: every layer on the ground, not an inverted range.
    go_to_planet(0, 0);
    // 12000 m is about 39,400 ft, so the 30,000 ft ceiling (9144 m) lies below the ground. Base
    // and top then both end at the lowest height allowed, 15.2 m above the ground: 12015.2.
    env.local_y_cg = 12000.0f;
    randomize_weather();
    for (int k = 0; k < 2; ++k) {
        EXPECT_FLOAT_EQ(atm.base_h_MSL[k], 12015.2f);
        EXPECT_FLOAT_EQ(atm.tops_h_MSL[k], 12015.2f);
    }
}

TEST_F(SettingsRules, PlaneSymbolStaysInTheMapAndReseedRebuildsEveryBlock)
{
    // The region's -1000..1000 maps onto the box 100..200. x runs left to right, but z runs
    // against y: z = -1000 lands at y = 200 and z = 1000 at y = 100. A plane far outside is held
    // at the edge.
    const struct {
        float x, z, sx, sy;
    } rows[] = {{0, 0, 150, 150}, {-1000, -1000, 100, 200}, {1000, 1000, 200, 100}, {9e6f, -9e6f, 200, 200}};
    ren.lox = -1000, ren.hix = 1000, ren.loz = -1000, ren.hiz = 1000;
    for (const auto &r : rows) {
        flt[0].x = r.x, flt[0].z = r.z;
        float x, y;
        plane_symbol_point(100, 100, 200, 200, &x, &y);
        EXPECT_FLOAT_EQ(x, r.sx) << r.x;
        EXPECT_FLOAT_EQ(y, r.sy) << r.z;
    }
    // A region of zero width would mean a division by zero. The plane is still at the last row's
    // far position, so 150 cannot come from holding it at an edge.
    ren.lox = ren.hix = ren.loz = ren.hiz = 0;  // no region yet: the middle
    float x, y;
    plane_symbol_point(100, 100, 200, 200, &x, &y);
    EXPECT_FLOAT_EQ(x, 150.0f);
    EXPECT_FLOAT_EQ(y, 150.0f);

    for (int planet : {0, 1}) {
        go_to_planet(planet, 0);
        blocks.clear();
        reseed_terrain();
        // Planet 0 has 3 by 2 blocks, 6 resets; planet 1 has 6 by 5, 30 resets.
        const int columns = planet ? 6 : 3, rows_n = planet ? 5 : 2;
        ASSERT_EQ(static_cast<int>(blocks.size()), columns * rows_n);
        for (const auto &b : blocks) {
            EXPECT_LT(b.first, columns);
            EXPECT_LT(b.second, rows_n);
        }
        EXPECT_GE(atm.weather_seed, 0);
        EXPECT_LE(atm.weather_seed, 1000);
    }
}

TEST_F(SettingsRules, FailurePagesShowOnlyTheAircraftsEngines)
{
    // Rows are placed downwards from the window's height, so it must be set before any page is
    // asked for.
    wnd.win_dy = 756.0f;
    failure_row rows[60];
    // Page 0 has no failure rows, however many engines there are.
    EXPECT_EQ(failure_page_rows(0, 8, rows), 0);
    // A twin: engines 1 and 2 of each group, the groups of a column one after the other.
    const int n = failure_page_rows(3, 2, rows);
    const int kinds[8] = {FAIL_ENGINE_FIRST,  FAIL_ENGINE_FIRST + 1,  FAIL_SEIZURE_FIRST,  FAIL_SEIZURE_FIRST + 1,
                          FAIL_CLUTCH_FIRST,  FAIL_CLUTCH_FIRST + 1,  FAIL_REVERSER_FIRST, FAIL_REVERSER_FIRST + 1};
    ASSERT_EQ(n, 8);
    for (int i = 0; i < n; ++i) EXPECT_EQ(rows[i].kind, kinds[i]);
    // Rows stand 40 apart, so the fourth is 120 below the first. The clutch group then starts a
    // second column at x = 500, back at the top.
    EXPECT_FLOAT_EQ(rows[0].y, 756.0f - 90.0f);
    EXPECT_FLOAT_EQ(rows[3].y, 756.0f - 90.0f - 120.0f);
    EXPECT_FLOAT_EQ(rows[4].x, 500.0f);
    EXPECT_FLOAT_EQ(rows[4].y, 756.0f - 90.0f);
    EXPECT_EQ(rows[2].text, 335);
    // Every page's kinds, each once, kinds 82-97 on none.
    std::vector<int> seen(FAIL_KINDS, 0);
    for (int page = 1; page <= 5; ++page) {
        const int m = failure_page_rows(page, 8, rows);
        for (int i = 0; i < m; ++i) {
            ++seen[rows[i].kind];
            // Keeps the lowest row of a full page above the window's bottom edge.
            EXPECT_GE(rows[i].y, 20.0f) << rows[i].kind;
        }
    }
    const int unshown_first = FAIL_REVERSER_FIRST + FAIL_ENGINE_GROUP_SIZE, unshown_last = FAIL_OIL_FIRST - 1;
    for (int k = 0; k < FAIL_KINDS; ++k) EXPECT_EQ(seen[k], k >= unshown_first && k <= unshown_last ? 0 : 1) << k;
    failure_page_rows(2, 8, rows);
    // On this page the text number is 284 plus the kind; on page 5 it is -1, meaning the row has
    // no numbered text.
    EXPECT_EQ(rows[0].text, 284 + FAIL_AILERON_JAMMED_RIGHT);
    failure_page_rows(5, 8, rows);
    EXPECT_EQ(rows[0].text, -1);

    // Every mode starts as something other than random, so a kind that clearing skipped would
    // show. The value typed for a kind is kept; only modes and over-speed flags are reset.
    for (int &m : flt[0].fail_stat) m = FAIL_MODE_ABOVE_ALTITUDE;
    flt[0].fail_tm_v[FAIL_SEIZURE_FIRST + 2] = 123.0f;
    flt[0].over_vne = flt[0].over_vle = flt[0].over_vfe = 1;
    failures_clear();
    for (int k = 0; k < FAIL_KINDS; ++k) ASSERT_EQ(flt[0].fail_stat[k], FAIL_MODE_RANDOM) << k;
    EXPECT_EQ(flt[0].over_vne + flt[0].over_vle + flt[0].over_vfe, 0);
    EXPECT_FLOAT_EQ(flt[0].fail_tm_v[FAIL_SEIZURE_FIRST + 2], 123.0f);
}

// A row's words name what failing its kind does: the row the pilot arms as "altimeter" is the
// kind the altimeters hold on, and so on for every kind whose effect the program fixes.
TEST_F(SettingsRules, EachFailureRowIsLabelledByWhatItsKindFails)
{
    kvtest::load_english_texts();
    wnd.win_dy = 756.0f;
    const struct {
        const char *label;
        int kind;
    } rows[] = {
        {"vacuum system", FAIL_VACUUM},
        {"pitot-static system", FAIL_PITOT_STATIC},
        {"altimeter", FAIL_ALTIMETER},
        {"turn coordinator", FAIL_TURN_COORDINATOR},
        {"heading indicator", FAIL_HEADING_GYRO},
        {"vertical speed indicator", FAIL_VERTICAL_SPEED},
        {"glass displays", FAIL_GLASS_DISPLAYS},
        {"moving maps", FAIL_MAP_DISPLAY},
        {"glide slope", FAIL_GLIDE_SLOPE},
        {"left flaps", FAIL_LEFT_FLAPS},
        {"cockpit lights", FAIL_COCKPIT_LIGHTS},
        {"electrical bus", FAIL_ELECTRICAL_BUS},
        {"autopilot", FAIL_AUTOPILOT},
        {"engine failure", FAIL_ENGINE_FIRST},
        {"oil system", FAIL_OIL_FIRST},
        {"generator failure", FAIL_GENERATOR_FIRST},
        {"inverter failure", FAIL_INVERTER_FIRST},
        {"engine control failure", FAIL_FADEC_FIRST},
    };
    for (const auto &r : rows) {
        // Stays -1 if no page carries the label, which then fails against any kind.
        int found = -1;
        failure_row page_rows[60];
        for (int page = 1; page <= 4 && found < 0; ++page) {
            // With one engine, a per-engine label can only match engine 1, the FIRST kind of its
            // group.
            const int n = failure_page_rows(page, 1, page_rows);
            for (int i = 0; i < n; ++i)
                if (page_rows[i].text >= 0 && std::strcmp(lng.text[page_rows[i].text], r.label) == 0)
                    found = page_rows[i].kind;
        }
        EXPECT_EQ(found, r.kind) << r.label;
    }
}

TEST_F(SettingsRules, EnduranceFollowsTheEnginesFuelFlow)
{
    pln_struct &a = pln[0];
    a.power_max = 100000.0f;
    a.thrust_max = 20000.0f;
    a.rock_max_opt = 50000.0f;
    // Every entry is the same, so the expected hours do not depend on which one the rule reads.
    for (float &s : a.SFC) s = 1.0e-7f;
    flt[0].m_fuel[0] = 300.0f;
    flt[0].m_fuel[1] = 200.0f;
    // An afterburner does not shorten the endurance: the estimate takes the engines' rated
    // flow, not the fuel-flow gauge's full scale.
    const float jet_hours = 500.0f / (1.0e-7f * 20000.0f * 3600.0f * 0.35f * 0.75f);
    // Fuel is 300 + 200 = 500. One piston engine burns 1e-7 * 100000 * 3600 * 0.65 = 23.4 an hour,
    // giving about 21.4 hours; the jet burns 7.2 * 0.35 * 0.75 = 1.89, about 265 hours; the rocket
    // burns 18, about 27.8 hours. Two engines halve the time. No engines, electric ones and an
    // unknown type all give 999.9, which also avoids dividing by a zero flow.
    const struct {
        int engines, type;
        float burner, hours;
    } rows[] = {
        {0, ENGN_TYPE_PISTON_CARB, 0.0f, 999.9f},
        {2, ENGN_TYPE_ELECTRIC, 0.0f, 999.9f},
        {1, ENGN_TYPE_PISTON_CARB, 0.0f, 500.0f / (1.0e-7f * 100000.0f * 3600.0f * 0.65f)},
        {2, ENGN_TYPE_TURBOPROP_FIXED, 2.0f, 500.0f / (2.0f * 1.0e-7f * 100000.0f * 3600.0f * 0.65f)},
        {1, ENGN_TYPE_JET_LOW_BYPASS, 0.0f, jet_hours},
        {1, ENGN_TYPE_JET_LOW_BYPASS, 1.5f, jet_hours},
        {2, ENGN_TYPE_JET_HIGH_BYPASS, 3.0f, jet_hours / 2.0f},
        {1, ENGN_TYPE_TIP_ROCKETS, 2.0f, 500.0f / (1.0e-7f * 50000.0f * 3600.0f)},
        {99, ENGN_TYPES, 0.0f, 999.9f},  // a code past the list
    };
    for (const auto &r : rows) {
        a.num_engines = r.engines;
        a.burner_inc = r.burner;
        for (int &t : a.engn_type) t = r.type;
        EXPECT_NEAR(fuel_endurance_hrs(), r.hours, r.hours * 1e-5f)
            << r.engines << " of type " << r.type << " burner " << r.burner;
    }
}

TEST_F(SettingsRules, FuelTotalSplitsByTheTanksShares)
{
    pln_struct &a = pln[0];
    a.m_fuel_tot = 1000.0f;
    a.num_tanks = 2;
    a.tank_rat[0] = 0.75f;
    a.tank_rat[1] = 0.25f;
    a.tank_rat[2] = 0.0f;
    flt[0].m_fuel[2] = 5.0f;  // a tank the aircraft does not have is left alone
    // The total is first held to 0..1000, then shared: 5000 becomes 1000 and splits 750 and 250,
    // while 400 splits 300 and 100. A negative total or NaN empties the tanks.
    const struct {
        float total, t0, t1;
    } rows[] = {{5000.0f, 750.0f, 250.0f}, {400.0f, 300.0f, 100.0f}, {-50.0f, 0.0f, 0.0f}, {NAN, 0.0f, 0.0f}};
    for (const auto &r : rows) {
        fuel_total_spread(r.total);
        EXPECT_FLOAT_EQ(flt[0].m_fuel[0], r.t0) << r.total;
        EXPECT_FLOAT_EQ(flt[0].m_fuel[1], r.t1) << r.total;
        EXPECT_FLOAT_EQ(flt[0].m_fuel[2], 5.0f);
    }
    a.m_empty = 2000.0f;
    a.m_max = 3500.0f;
    flt[0].m_fixed = 300.0f;
    fuel_total_spread(1000.0f);
    weight_derive();
    // 2000 empty + 300 fixed + 750 + 250 fuel, plus the 5 still in the third tank: the sum takes
    // in a tank beyond num_tanks.
    EXPECT_FLOAT_EQ(flt[0].m_total, 3305.0f);
    EXPECT_EQ(mass_slider_type(), 2);
    flt[0].m_fixed = 600.0f;
    weight_derive();
    // 300 more makes 3605, over the 3500 maximum, and the slider type changes from 2 to 4.
    EXPECT_EQ(mass_slider_type(), 4);
}

TEST_F(SettingsRules, WeaponPreviewTurnsToNewTargetsASecondAfterArriving)
{
    weapon_preview_motion m;
    // Draws: heading (below a half), then the sign (below a half: minus).
    static std::vector<float> draws;
    // The first pair turns the heading by -180, the second the roll by +90. Once the list is used
    // up, 0.5 is returned, which is not below a half.
    draws = {0.2f, 0.2f, 0.8f, 0.8f};
    static size_t next;
    next = 0;
    auto r = [] { return next < draws.size() ? draws[next++] : 0.5f; };
    m.next_change = 1.0f;
    weapon_preview_step(m, 0.5f, 0.02f, r);  // settled, but not a second yet
    EXPECT_FLOAT_EQ(m.psi_target, 90.0f);
    weapon_preview_step(m, 1.0f, 0.02f, r);
    EXPECT_FLOAT_EQ(m.psi_target, 270.0f);  // 90 - 180 wrapped into 0..360
    EXPECT_FLOAT_EQ(m.phi_target, 0.0f);
    // Turning: a tenth of the way, at most 30 degrees a second.
    const float before = m.psi;
    weapon_preview_step(m, 1.02f, 0.02f, r);
    // A tenth of the 180 degrees left would be 18, but 30 degrees a second allows only 0.6 in a
    // 0.02 s frame. The wrap keeps the difference right if the heading passes through 0 or 360.
    EXPECT_NEAR(std::fabs(fltwrap(m.psi - before, -180.0f, 180.0f)), 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(m.next_change, 2.02f);  // held a second ahead while turning
    float t = 1.02f, arrived = -1.0f;
    // About 290 frames at 0.6 degrees bring the heading within 6 degrees, about 60 more at a tenth
    // of the rest bring it within 0.01, and a second's wait adds 50. The limit of 2000 only ends
    // the loop if the roll never starts.
    for (int i = 0; i < 2000 && m.phi_target == 0.0f; ++i) {
        weapon_preview_step(m, t += 0.02f, 0.02f, r);
        if (arrived < 0.0f && std::fabs(m.psi - 270.0f) <= 0.01f) arrived = t;
    }
    ASSERT_GT(arrived, 0.0f);
    // Settled, and a second later the next draws turn the roll by +90.
    EXPECT_FLOAT_EQ(m.phi_target, 90.0f);
    EXPECT_NEAR(t - arrived, 1.0f, 0.03f);
    EXPECT_FLOAT_EQ(m.psi_target, 270.0f);
}

TEST_F(SettingsRules, ADamagedWeaponFileLeavesItsStationEmpty)
{
    kvtest::temp_dir dir;
    const std::string bad = (dir.path() / "broken.wpn").string();
    {
        char out[500];
        C_to_C(bad.c_str(), out);
        pln[0].wpn[3].type = 2;
        // A first argument of 1 writes the file and 0 reads it, so the damaged file starts out as
        // a valid one.
        ASSERT_EQ(IO_wpn(1, 0, 3, "broken.wpn", out, 1), 1);
        std::filesystem::resize_file(bad, std::filesystem::file_size(bad) / 2);  // cut short
    }
    // Both stations are loaded beforehand: station 3 must be seen to empty, and its neighbour 4 to
    // stay as it was.
    pln[0].wpn[3].type = 2;
    pln[0].wpn[4].type = 5;
    C_to_C("broken.wpn", pln[0].wpn_name[3]);
    std::vector<std::string> told;
    // The hook's lambda captures nothing, so it reaches the local list through a static pointer.
    static std::vector<std::string> *sink;
    sink = &told;
    alert_test_hook = [](int, const char *const lines[4]) { sink->push_back(std::string(lines[0]) + "|" + lines[1]); };
    char path[500];
    C_to_C(bad.c_str(), path);
    // Through the path given, as the file window hands it over.
    EXPECT_EQ(IO_wpn(0, 0, 3, "broken.wpn", path, 1), 0);
    // A missing file fails like a damaged one. The station's type becomes 0, but its file name is
    // kept.
    EXPECT_EQ(load_weapon_slot(3, "no such weapon.wpn"), 0);
    EXPECT_EQ(pln[0].wpn[3].type, 0);
    EXPECT_EQ(pln[0].wpn[4].type, 5);
    EXPECT_STREQ(pln[0].wpn_name[3], "broken.wpn");
    // Must be removed before the test returns, as the pointer would then refer to a destroyed
    // list.
    alert_test_hook = nullptr;
    ASSERT_FALSE(told.empty());
    EXPECT_NE(told[0].find("broken.wpn"), std::string::npos) << told[0];
}

TEST_F(SettingsRules, PlanetConstantsHaveFloorsAndGravityFollowsMuAndRadius)
{
    go_to_planet(0, 0);
    planet_gravity_derive();
    EXPECT_NEAR(con.lcl_g, 9.8f, 0.05f);
    EXPECT_NEAR(con.planet_mu / 1.0e14f, 3.98601f, 1e-5f);
    const float g = con.lcl_g;
    // Gravity is mu over the radius squared, so a radius 1.1 times as large divides it by 1.21:
    // 9.8 falls to about 8.1.
    con.planet_rad *= 1.1f;
    planet_gravity_derive();
    EXPECT_LT(con.lcl_g, g);

    // The member pointer lets one loop spoil any constant. Each has its own bit in the returned
    // mask, which tells which ones were raised to their floor.
    struct row {
        float cons_struct::*m;
        float bad, floor;
        int bit;
    };
    const row rows[] = {{&cons_struct::planet_mu, 0.0f, 1e9f, 1},        {&cons_struct::planet_rad, 0.0f, 1e5f, 2},
                        {&cons_struct::planet_mu_air, -1.0f, 1e-7f, 4},  {&cons_struct::planet_rho_water, 0.0f, 1.0f, 8},
                        {&cons_struct::sl_T_cel, -500.0f, -273.0f, 16},  {&cons_struct::sl_P_pas, 0.0f, 1.0f, 32},
                        {&cons_struct::sl_r_met, NAN, 0.0001f, 64}};
    for (const auto &r : rows) {
        // Restores the constants the previous row spoiled, so that only this row's bit can be set.
        go_to_planet(0, 0);
        con.*r.m = r.bad;
        EXPECT_EQ(planet_constants_floor(), r.bit);
        EXPECT_FLOAT_EQ(con.*r.m, r.floor);
        // The floors keep gravity usable: a radius of 0 would divide by zero, while 1e5 gives a
        // large but finite value, and the floor for mu keeps it above 0.
        planet_gravity_derive();
        EXPECT_TRUE(std::isfinite(con.lcl_g));
        EXPECT_GT(con.lcl_g, 0.0f);
    }
    go_to_planet(1, 0);
    EXPECT_EQ(planet_constants_floor(), 0);  // the standards are all above their floors
    EXPECT_NEAR(con.planet_rad / 1000.0f, 3396.0f, 0.5f);
    EXPECT_NEAR(con.sl_T_cel, -60.0f, 0.01f);
    EXPECT_NEAR(con.sl_P_pas, 920.0f, 0.5f);
}

}  // namespace
