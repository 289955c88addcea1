// The data table: output values and the kind rule, input from the network, the data file's
// bytes, the graph history and the screen boxes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DATA_OUT.H"
#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "LINKS.H"
#include "english_texts.H"
#include "io_temp_dir.H"
#include "panel_recorder.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "shared_records.H"

namespace {

std::string file_text(std::FILE *f)
{
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
}

class DataOut : public ::testing::Test {
protected:
    std::FILE *data_was = nullptr, *log_was = nullptr;
    std::FILE *file = nullptr;
    alert_recorder alerts;

    void SetUp() override
    {
        VEZEZU_clear_frame_records();
        std::memset(&dvc, 0, sizeof dvc);
        kvtest::clear_shared_records();
        app_id = APP_VANTREL;
        VEZEZU_set_constants();
        kvtest::load_english_texts();
        data_was = data_out;
        log_was = vantrel_out;
        vantrel_out = nullptr;
        data_out = file = std::tmpfile();
        data_out_reset_run();
        panel_recorder::install();
        for (float &v : net_data_values) v = -999.0f;
    }
    void TearDown() override
    {
        panel_recorder::restore();
        data_out = data_was;
        vantrel_out = log_was;
        if (file) std::fclose(file);
        std::memset(&set, 0, sizeof set);
        std::memset(flt, 0, sizeof flt);
        for (auto &p : pln) std::memset(&p, 0, sizeof p);
    }

    // An aircraft of `engines` engines of type `type` (thrust points the same), gear parts
    // 67 .. 67 + gears - 1 and wing parts `wings`.
    static void aircraft(int engines, int type, int thrust_points, int gears, std::initializer_list<int> wings)
    {
        pln[0].num_engines = engines;
        pln[0].num_thrustpoints = thrust_points;
        for (int e = 0; e < 8; ++e) pln[0].engn_type[e] = type;
        for (int g = 0; g < gears; ++g) pln[0].part_eq[67 + g] = 1;
        for (int w : wings) pln[0].part_eq[w] = 1;
    }
    static void input(int row, std::initializer_list<std::pair<int, float>> values)
    {
        for (float &v : net_data_values) v = -999.0f;
        for (auto &kv : values) net_data_values[kv.first] = kv.second;
        out_dat(0, row, 0);
    }
};

TEST_F(DataOut, OutputValuesLimitsAndTheNotApplicableVariables)
{
    aircraft(2, ENGN_TYPE_JET_LOW_BYPASS, 2, 3, {8, 9});  // a twin jet
    for (int e = 0; e < 8; ++e) flt[0].ENGN_N1_[e] = 50.0f + e;
    flt[0].AV_msc = 1.0e12f;
    con.lcl_a = 1.0f;
    // UDP: the twin's two engines and six zeros; 1e12 limited.
    out_dat(1, 38, 4);
    EXPECT_EQ(net_data_snd[4].index, 38);
    const float udp[8] = {50, 51, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(net_data_snd[4].data[k], udp[k]) << k;
    out_dat(1, 3, 5);
    EXPECT_FLOAT_EQ(net_data_snd[5].data[0], 9.9e9f);
    // A computed factor of zero (the speed of sound unknown) is not applicable, so sent as 0.
    con.lcl_a = 0.0f;
    out_dat(1, 3, 5);
    EXPECT_FLOAT_EQ(net_data_snd[5].data[0], 0.0f);
    // A NaN is not applicable; an infinity is limited like any value.
    flt[0].g_nrml = NAN;
    flt[0].g_side = -INFINITY;
    out_dat(1, 3, 5);
    EXPECT_FLOAT_EQ(net_data_snd[5].data[1], 0.0f);
    EXPECT_FLOAT_EQ(net_data_snd[5].data[3], -9.9e9f);

    // The file: two values; the screen: two numbers.
    set.data_to_disk[38] = 1;
    reset_data_io();
    out_dat(2, 38, 0);
    const std::string text = file_text(file);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "           50 |            51 | ");
    out_dat(6, 38, 0);
    EXPECT_EQ(panel_recorder::strings(), (std::vector<std::string>{"50.00", "51.00"}));
}

// The frame-rate display a pilot reaches for first: row 0 on the screen shows the frames a
// second of the last frame.
TEST_F(DataOut, TheFrameRateRowShowsOnTheScreen)
{
    clk.prd = 0.025f;
    out_dat(6, 0, 0);
    const auto values = panel_recorder::strings();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values[0], "40.00");
}

// Each value on the screen reads with its point inside its column: four significant digits
// at most, as many as five characters hold (a blank is left before the next column's value),
// a power of ten beyond them, and no sign on a value that shows as nothing.
TEST(DataScreenText, EachValueFitsItsColumnWithItsPoint)
{
    const struct {
        float v;
        const char *shown;
    } cases[] = {
        {0.0696f, "0.070"},  {-0.2252f, "-0.23"}, {34.0916f, "34.09"}, {-118.4f, "-118"},
        {1.662f, "1.662"},   {40.0f, "40.00"},    {11770.0f, "11770"}, {10656.4f, "10656"},
        {-51471.0f, "-5e4"}, {123456.0f, "1.2e5"}, {9.9e9f, "9.9e9"}, {-9.9e9f, "-1e10"},
        {0.0f, "0.000"},     {-0.00001f, "0.000"}, {-3.5f, "-3.50"},
    };
    for (const auto &c : cases) {
        char text[16];
        data_screen_text(c.v, text);
        EXPECT_STREQ(text, c.shown) << c.v;
        EXPECT_LE(std::strlen(text), static_cast<size_t>(DATA_SCREEN_CHARS)) << c.v;
    }
}

TEST_F(DataOut, TheKindRuleOnThreeAircraft)
{
    // Bits k of each mask: variable k applies. Kind 7 looks at the gear, 9 and 10 at wings.
    const struct {
        const char *what;
        int engines, type, thrust_points, gears;
        std::initializer_list<int> wings;
        int failed_disc;  // -1 none
        unsigned kinds[11];
    } cases[] = {
        {"single piston", 1, ENGN_TYPE_PISTON_CARB, 1, 3, {8, 9, 16, 17, 18}, -1,
         {0x01, 0x01, 0x01, 0x00, 0x00, 0x01, 0x01, 0x07, 0xFF, 0x03, 0x07}},
        {"twin jet", 2, ENGN_TYPE_JET_LOW_BYPASS, 2, 3, {8, 9, 10, 11, 16, 17, 18}, -1,
         {0x03, 0x00, 0x00, 0x03, 0x00, 0x03, 0x00, 0x07, 0xFF, 0x0F, 0x07}},
        // A helicopter: a turbine driving the rotor, a second thrust point for the tail rotor.
        {"helicopter", 1, ENGN_TYPE_TURBOPROP_FREE, 2, 2, {16, 18}, -1,
         {0x01, 0x01, 0x00, 0x00, 0x00, 0x03, 0x03, 0x03, 0xFF, 0x00, 0x05}},
        {"twin jet, second engine failed", 2, ENGN_TYPE_JET_LOW_BYPASS, 2, 3, {8}, 1,
         {0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x07, 0xFF, 0x01, 0x00}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (auto &p : pln) std::memset(&p, 0, sizeof p);
        std::memset(flt, 0, sizeof flt);
        aircraft(c.engines, c.type, c.thrust_points, c.gears, c.wings);
        if (c.failed_disc >= 0) flt[0].fail_stat[FAIL_SEIZURE_FIRST + c.failed_disc] = FAIL_MODE_FAILED;
        for (int kind = 0; kind <= 10; ++kind) {
            unsigned got = 0;
            for (int k = 0; k < 8; ++k) got |= data_var_applies(kind, k) ? 1u << k : 0u;
            EXPECT_EQ(got, c.kinds[kind]) << "kind " << kind;
        }
    }
}

TEST_F(DataOut, InputFromTheNetwork)
{
    // -999 (within 0.01) leaves a variable alone; -998.5 is a value.
    flt[0].the = 3.0f, flt[0].phi = 4.0f;
    input(17, {{0, -999.005f}, {1, -998.5f}});
    EXPECT_FLOAT_EQ(flt[0].the, 3.0f);
    EXPECT_FLOAT_EQ(flt[0].phi, -998.5f);
    EXPECT_EQ(net.getting_loc[0], 1);

    // Mask "xxxx....": only variable 6 received sets it and lowers the flag.
    net.getting_loc[0] = 1;
    input(17, {{5, 123.0f}});
    EXPECT_FLOAT_EQ(set.heading_mag, 123.0f);
    EXPECT_EQ(net.getting_loc[0], 0);

    // Row 19: the two distances overwrite the same variable, the second one last.
    input(19, {{0, 10.0f}, {6, 3280.84f}, {7, 2.0f}});
    EXPECT_FLOAT_EQ(flt[0].x, 10.0f);
    EXPECT_NEAR(flt[0].dist, 2.0f / con.mtrstonm, 0.5f);
    EXPECT_EQ(net.getting_loc[0], 1);

    // Row 8 hands the joystick to the network.
    input(8, {{0, 0.25f}, {4, 0.5f}});
    EXPECT_EQ(net.getting_rawjoy[0], 1);
    EXPECT_FLOAT_EQ(ctl_flown.ptch, 0.25f);  // where the next step's inputs start
    EXPECT_FLOAT_EQ(flt[0].vect_rqst, 0.5f);

    // Row 87: a DME radio that does not exist is not taken, and with it none is read.
    nav.DME_01 = 1;
    input(87, {{5, 7.0f}});
    EXPECT_EQ(nav.DME_01, 1);
    nav.DME_01 = 7;  // as a damaged situation might leave it
    nav.dmedist[1] = 5.0f;
    out_dat(1, 87, 0);
    EXPECT_FLOAT_EQ(net_data_snd[0].data[1], 0.0f);
    input(87, {{1, 9.0f}});  // nothing to write into
    for (float d : nav.dmedist) EXPECT_NE(d, 9.0f);

    // An int variable gets the value rounded and held to the int range.
    pln[0].rev_thrust_EQ = 1;  // reverse is a mode this aircraft has
    input(24, {{0, 1e30f}, {1, 2.6f}});  // propeller modes: 0-3 only
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 0);
    EXPECT_EQ(flt[0].ENGN_prop_mode[1], 3);
    input(28, {{0, 1e30f}, {1, -1e30f}, {2, 2.5f}});  // ignition: any int
    EXPECT_EQ(flt[0].ENGN_ignition[0], INT_MAX);
    EXPECT_EQ(flt[0].ENGN_ignition[1], INT_MIN);
    EXPECT_EQ(flt[0].ENGN_ignition[2], 3) << "halves round away from zero";

    // Row 0 is computed at each call: input changes nothing.
    clk.prd = 0.05f;
    input(0, {{0, 99.0f}});
    EXPECT_FLOAT_EQ(clk.prd, 0.05f);
    out_dat(1, 0, 0);
    EXPECT_FLOAT_EQ(net_data_snd[0].data[0], 20.0f);
}

TEST_F(DataOut, IndexLikeIntsOutsideTheirRangeAreRefused)
{
    const struct {
        int row, k;
        float value;
        int *field;
        int before, after;
    } cases[] = {
        {13, 0, 2.0f, &set.gear_handle_status, 1, 1},
        {13, 0, 0.0f, &set.gear_handle_status, 1, 0},
        {90, 1, 10.0f, &set.heading_mode, 9, 9},    // 10 is the autothrottle's code
        {90, 1, 12.0f, &set.heading_mode, 9, 12},
        {90, 4, 9.0f, &set.ap_mode_5, 20, 9},       // off is always a code
        {82, 0, 10800.0f, &nav.Cfreq[0], 12345, 12345},  // a NAV frequency on a COM radio
        {83, 0, 11090.0f, &nav.Nfreq[0], 10800, 11090},
        {88, 1, 3.0f, &nav.gps_use_index, 1, 1},    // the airport list is empty
    };
    auto airports_were = std::move(vec_apt);  // whatever an earlier test left there
    vec_apt.clear();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row * 100 + c.k);
        *c.field = c.before;
        nav.gps_type = 1;
        input(c.row, {{c.k, c.value}});
        EXPECT_EQ(*c.field, c.after);
    }
    vec_apt = std::move(airports_were);
}

TEST_F(DataOut, LeversFromTheNetworkGoThroughTheirPlacers)
{
    // The rows write by address; a lever member among them meets its placer's rule.
    const struct {
        const char *what;
        int reversers, row, k;
        float value;
        float (*field)();
        float before, after;
    } cases[] = {
        {"reverse without reversers", 0, 24, 2, 3.0f, [] { return float(flt[0].ENGN_prop_mode[2]); }, 1.0f, 1.0f},
        {"reverse with reversers", 1, 24, 2, 3.0f, [] { return float(flt[0].ENGN_prop_mode[2]); }, 1.0f, 3.0f},
        {"blade pitch past edge-on", 0, 35, 1, 120.0f, [] { return flt[0].POINT_pitch_deg[1]; }, 10.0f, 90.0f},
        {"blade pitch", 0, 35, 1, 30.0f, [] { return flt[0].POINT_pitch_deg[1]; }, 10.0f, 30.0f},
        {"the gear handle up", 0, 13, 0, 0.0f, [] { return float(set.gear_handle_status); }, 1.0f, 0.0f},
        {"a throttle as sent", 0, 23, 3, 0.8f, [] { return flt[0].ENGN_thro_ref[3]; }, 0.0f, 0.8f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        pln[0].rev_thrust_EQ = c.reversers;
        flt[0].ENGN_prop_mode[2] = 1, flt[0].POINT_pitch_deg[1] = 10.0f, set.gear_handle_status = 1;
        flt[0].ENGN_thro_ref[3] = 0.0f;
        ASSERT_FLOAT_EQ(c.field(), c.before);
        input(c.row, {{c.k, c.value}});
        EXPECT_FLOAT_EQ(c.field(), c.after);
    }
}

TEST_F(DataOut, TheDataFileGoldenBytes)
{
    aircraft(1, ENGN_TYPE_PISTON_CARB, 1, 3, {8, 9});
    con.lcl_a = 340.0f;
    set.data_to_disk[3] = set.data_to_disk[18] = set.data_to_disk[30] = 1;
    reset_data_io();
    for (int tick = 0; tick < 3; ++tick) {
        flt[0].AV_msc = 60.0f + 10.0f * tick;
        flt[0].g_nrml = 1.0f + 0.125f * tick;
        flt[0].g_axil = -0.05f;
        flt[0].g_side = 0.0f;
        flt[0].lat = 47.5f + 0.001f * tick;
        flt[0].lon = -122.25f;
        flt[0].h = 1000.0f + tick;
        flt[0].y_agl = 500.0f;
        flt[0].h_ind = 995.0f;
        env.lat_sou = 47, env.lon_wes = -123;
        flt[0].ENGN_power[0] = 150000.0f * (tick + 1);
        for (int r : {3, 18, 30}) out_dat(2, r, 0);
        std::fputc('\n', data_out);
    }
    const std::string got = file_text(file);
    const std::string golden_path = std::string(KESTOVAR_SOURCE_DIR) + "/tests/simulator/links/data_out.golden";
    if (std::getenv("KESTOVAR_UPDATE_GOLDEN")) std::ofstream(golden_path, std::ios::binary) << got;
    std::ifstream in(golden_path, std::ios::binary);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str());
}

TEST_F(DataOut, TitlesWithoutABarAndTheRowName)
{
    C_to_C("Xspeed kts  ", lng.text[412]);  // no '|': the labels start after the first character
    set.data_to_disk[3] = 1;
    reset_data_io();
    EXPECT_EQ(file_text(file), "\n  speed,kts__ | \n");
    out_dat(8, 3, 120 * 1000 + 300);
    ASSERT_EQ(panel_recorder::strings().size(), 1u);
    EXPECT_EQ(panel_recorder::strings()[0], "");
    panel_recorder::calls.clear();
    out_dat(8, 4, 120 * 1000 + 300);
    const auto s = panel_recorder::of(panel_recorder::STRING);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].text, "alpha, beta, flight paths");
    EXPECT_FLOAT_EQ(s[0].v[0], 120.0f);
    EXPECT_FLOAT_EQ(s[0].v[1], 300.0f);
}

TEST_F(DataOut, EveryTitleKeepsItsColumnsInPlace)
{
    // Labels are read by position: characters 5 and 11 of every column are blanks.
    const int texts[] = {409, 410, 411, 412, 413, 414, 415, 416, 417, 418, 419, 420, 421, 422, 423, 424, 425, 426,
                         427, 428, 429, 430, 431, 432, 433, 434, 435, 436, 437, 438, 439, 440, 441, 522, 442, 443,
                         444, 445, 446, 447, 448, 449, 450, 451, 452, 519, 453, 454, 455, 456, 457, 370, 458, 459,
                         460, 461, 462, 463, 464, 465, 466, 467, 468, 469, 470, 471, 472, 473, 474, 475, 476, 477,
                         478, 479, 480, 481, 482, 483, 484, 485, 486, 487, 488, 489, 490, 491, 492, 493, 494, 495,
                         496, 201, 497, 498, 499, 500, 501, 502, 503, 504, 505, 506, 507, 508, 509, 524, 579};
    ASSERT_EQ(sizeof texts / sizeof texts[0], static_cast<size_t>(DATA_ROWS));
    for (int t : texts) {
        const std::string title = lng.text[t];
        const size_t bar = title.rfind('|');
        ASSERT_NE(bar, std::string::npos) << t;
        const std::string cols = title.substr(bar + 1);
        for (size_t c = 0; c < 8 && 12 * c < cols.size(); ++c)
            for (size_t at : {12 * c + 5, 12 * c + 11}) {
                if (at < cols.size()) {
                    EXPECT_EQ(cols[at], ' ') << "text " << t << " column " << c << ": " << cols;
                }
            }
    }
}

TEST_F(DataOut, TheGraphRing)
{
    aircraft(1, ENGN_TYPE_PISTON_CARB, 1, 3, {8});
    // Six graphed rows numbered directly: the sixth and beyond take no sample.
    msc.init_time = 1.0f;
    data_graph_next = 1798;
    for (int k = 0; k < 8; ++k) out_dat(4, 23 + k, k);  // rows of kind 0: only engine 0 applies
    EXPECT_EQ(data_graph_next, 1799);
    EXPECT_FLOAT_EQ(data_graph_time[1799], 1.0f);
    out_dat(4, 2, 0);
    EXPECT_EQ(data_graph_next, 0) << "the ring wraps";
    out_dat(4, 2, -1);
    out_dat(4, 2, 5);
    out_dat(4, 2, 199);
    EXPECT_FLOAT_EQ(data_graph_history[4][0][1799], flt[0].ENGN_heat[0]);
    EXPECT_FLOAT_EQ(data_graph_history[4][1][1799], -999.0f);
    reset_data_io();
    for (auto &slot : data_graph_history)
        for (auto &var : slot)
            for (float v : var) ASSERT_FLOAT_EQ(v, -999.0f);
}

TEST_F(DataOut, ScreenBoxes)
{
    wnd.xoff = 10.0f, wnd.yoff = 5.0f;
    aircraft(2, ENGN_TYPE_PISTON_CARB, 2, 3, {});
    for (int e = 0; e < 8; ++e) flt[0].ENGN_thro_ref[e] = 0.5f;
    const struct {
        int screen_row;
        float x, y;
    } places[] = {{0, -7.0f, 730.0f}, {7, -7.0f, 464.0f}, {8, 750.0f, 730.0f}, {17, 750.0f, 388.0f}};
    for (const auto &p : places) {
        SCOPED_TRACE(p.screen_row);
        panel_recorder::calls.clear();
        out_dat(7, 23, p.screen_row);
        const auto box = panel_recorder::of(panel_recorder::FILLRECT);
        ASSERT_EQ(box.size(), 1u);
        EXPECT_FLOAT_EQ(box[0].v[0], p.x - 2.0f);
        EXPECT_FLOAT_EQ(box[0].v[1], p.y - 12.0f);
        const auto labels = panel_recorder::strings();
        ASSERT_EQ(labels.size(), 4u) << "two engines, a word and a unit each";
        panel_recorder::calls.clear();
        out_dat(6, 23, p.screen_row);
        const auto n = panel_recorder::of(panel_recorder::STRING);
        ASSERT_EQ(n.size(), 2u);
        EXPECT_EQ(n[1].text, "0.500");
        EXPECT_FLOAT_EQ(n[1].v[0], p.x + 36.0f);
        EXPECT_FLOAT_EQ(n[1].v[1], p.y);
    }
}

TEST_F(DataOut, TheGraphLegendColoursEachValue)
{
    out_dat(5, 3, 56);  // Mach, three g-loads
    const auto s = panel_recorder::of(panel_recorder::STRING);
    ASSERT_EQ(s.size(), 8u);
    const int colours[4] = {60, 66, 50, 49};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(s[2 * k].colour, colours[k]);
        EXPECT_FLOAT_EQ(s[2 * k].v[0], 56.0f);
        EXPECT_FLOAT_EQ(s[2 * k + 1].v[0], 56.0f + 84.0f);
        EXPECT_FLOAT_EQ(s[2 * k].v[1], 94.0f - 10.0f * k);
    }
    EXPECT_EQ(s[0].text, " Mach");
    EXPECT_EQ(s[1].text, "ratio");
}

TEST_F(DataOut, ADataFileThatCannotBeWrittenIsToldOnceAndStaysOff)
{
    std::FILE *full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full here";
    data_out = full;
    set.data_to_disk[2] = 1;
    for (int flight = 0; flight < 3; ++flight) reset_data_io();
    for (int k = 0; k < 2000; ++k) out_dat(2, 2, 0);
    EXPECT_EQ(set.data_disk_on, 0);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_NE(alerts.seen[0].lines[0].find("Data.out"), std::string::npos);
    data_out = nullptr;  // never opened: the same one notice is all
    reset_data_io();
    EXPECT_EQ(alerts.seen.size(), 1u);
    data_out = file;
    std::fclose(full);
    // A mode no caller uses is logged, not fatal.
    out_dat(9, 2, 0);
    out_dat(-1, 2, 0);
}

}  // namespace

namespace {

// The speeds row as the data file shows it: each label with its value. A speed in miles an
// hour is its knots' namesake times 1.1508, and each knots column holds its own speed.
TEST_F(DataOut, TheSpeedsRowsLabelsSayWhatTheValuesAre)
{
    con.lcl_sig = 1.0f;
    flt[0].V_ind_kts = 100.0f;
    flt[0].AV_msc = 120.0f * con.ktstomsc;
    flt[0].V_msc = 140.0f * con.ktstomsc;
    flt[0].vh_ind = 0.0f;
    set.data_to_disk[2] = 1;
    reset_data_io();
    out_dat(2, 2, 0);
    std::istringstream text(file_text(file));
    std::string titles, values;
    std::getline(text, titles);  // the empty first line
    std::getline(text, titles);
    std::getline(text, values);
    std::vector<std::string> names;
    std::vector<float> read;
    std::istringstream t(titles), v(values);
    for (std::string cell; std::getline(t, cell, '|');)
        if (cell.find(',') != std::string::npos) names.push_back(cell.substr(cell.find_first_not_of(' '), 11));
    for (std::string cell; std::getline(v, cell, '|');)
        if (cell.find_first_not_of(' ') != std::string::npos) read.push_back(std::stof(cell));
    ASSERT_EQ(names.size(), read.size()) << titles << "\n" << values;
    auto value = [&](const std::string &label) {
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k] == label) return read[k];
        ADD_FAILURE() << "no column " << label << " in " << titles;
        return 0.0f;
    };
    EXPECT_NEAR(value("_Vind,kias_"), 100.0f, 0.01f);
    EXPECT_NEAR(value("Vtrue,ktas_"), 120.0f, 0.01f);
    EXPECT_NEAR(value("Vtrue,ktgs_"), 140.0f, 0.01f);
    struct pair {
        const char *knots, *mph;
    } pairs[] = {{"_Vind,kias_", "_Vind,mph__"}, {"Vtrue,ktas_", "Vtrue,mph__"}, {"Vtrue,ktgs_", "Vtrue,mphgs"}};
    for (const pair &p : pairs) EXPECT_NEAR(value(p.mph) / value(p.knots), 1.1508f, 0.001f) << p.mph;
}

}  // namespace
