// Key handling: pause and zoom keys in the windows, the Ctrl table, the keypad yoke, the
// knobs, flaps, speed brake, target plane, Return and Space, the movie key, reversers, radio
// tuning, and the shipped key file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MENUS.H"
#include "HL_PROGRAM.H"
#include "HL_MATH_FUN.H"
#include "IO_UTILS.H"
#include "LINKS.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "PLAT.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "quoted_names.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MOVIE.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "HL_BTN.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace sim_keys_test {

namespace {

struct packet {
    std::string label, text;
    int slot;
};
std::vector<packet> sent;

// Keyboard command k is the character '!' + k here, a test binding of its own.
char key_of(int k) { return static_cast<char>(' ' + 1 + k); }

class Keys : public ::testing::Test {
protected:
    alert_recorder alerts;

    void SetUp() override
    {
        kvtest::clear_shared_records();
        dvc.eq_FLthroquad = 0;
        nav.alt_setting_HG = 29.92f;
        for (int k = 0; k < 96; ++k) set.key_map[k] = key_of(k);
        wnd.top_win = WIN_MAIN;
        prg.paused = 0;
        clk.prd = 0.05f;
        clk.elapsed_time = 100.0f;
        controls_centre();
        mvi.has_movie_encoder = mvi.movie_in_prog = 0;
        inp.fire_key_is_down = 0;
        knob_key_time = 0.0f;
        ren.view_type = CMD_VIEW_FORWARD;
        ren.zoom_req = 1.0f;
        atc_window_on = atc_page = atc_col = atc_row = 0;
        map_window_last = -1;
        map_window_calls = 0;
        sent.clear();
        udp_send_hook = [](const char *label, int, const char *data, int len, int slot) {
            sent.push_back({std::string(label, 4), std::string(data, static_cast<size_t>(len)), slot});
        };
    }
    void TearDown() override
    {
        udp_send_hook = nullptr;
        std::memset(&net, 0, sizeof net);
        std::memset(&set, 0, sizeof set);
        wnd.top_win = WIN_MAIN;
        prg.paused = 0;
    }
    static void press(int k) { APPLICATION_handlekey(0, key_of(k)); }
    static void ctrl(char c) { APPLICATION_handlekey(3, c); }
};

TEST_F(Keys, ThePauseKeyWorksOnTheMainScreenAndTheMapOnly)
{
    const struct {
        int win, paused_after_one, paused_after_two;
    } rows[] = {{0, 1, 0}, {3, 0, 0}, {18, 1, 0}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.win);
        wnd.top_win = r.win;
        prg.paused = 0;
        press(0);
        EXPECT_EQ(prg.paused, r.paused_after_one);
        press(0);
        EXPECT_EQ(prg.paused, r.paused_after_two);
    }
}

TEST_F(Keys, InAMapWindowTheZoomKeysZoomOnlyTheMap)
{
    wnd.top_win = SIM_WIN_MAP;
    press(89);
    EXPECT_EQ(map_window_last, 4);
    press(90);
    EXPECT_EQ(map_window_last, 5);
    press(3);  // the brakes key: no keyboard command while a window is open
    EXPECT_EQ(map_window_calls, 2);
    EXPECT_FLOAT_EQ(ren.zoom_req, 1.0f);
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.0f);

    wnd.top_win = WIN_MAIN;
    press(89);
    EXPECT_FLOAT_EQ(ren.zoom_req, 2.0f);
    EXPECT_FLOAT_EQ(view_key_time, 100.0f);
    EXPECT_EQ(map_window_calls, 2);
}

TEST_F(Keys, IgnitionStaysBetweenOffAndBoth)
{
    const struct {
        char key;
        int from, to;
    } rows[] = {{'Q', 0, 0}, {'A', 3, 3}, {'A', 1, 2}, {'Q', 2, 1}};
    for (const auto &r : rows) {
        flt[0].ENGN_ignition[0] = r.from;
        ctrl(r.key);
        EXPECT_EQ(flt[0].ENGN_ignition[0], r.to) << r.key << " from " << r.from;
    }
    ctrl('K');  // engine 8
    EXPECT_EQ(flt[0].ENGN_ignition[7], 1);
    // The starter turns with the bus powered: the battery on, one engine's battery charged.
    set.battery_on = 1;
    if (pln[0].num_engines < 1) pln[0].num_engines = 1;
    flt[0].ENGN_bat_volt[0] = 1.0f;
    ctrl('3');
    EXPECT_FLOAT_EQ(set.starter_duration[2], 0.2f);
    set.avionics_on = 1;
    nav.gps_type = 1;
    ctrl('f');  // both of its actions: the failure key and the GPS's fix mode
    EXPECT_EQ(fail_now, 1);
    EXPECT_EQ(nav.gps_type, 11);
    fail_now = 0;
}

TEST_F(Keys, TheKeypadYokeEndsExactlyAtItsLimit)
{
    // The keys of a frame move the next step's inputs, in the order they came.
    read_inputs(1);  // what earlier tests left
    for (int k = 0; k < 30; ++k) APPLICATION_handlekey(1, 0x5400);
    read_inputs(1);
    EXPECT_EQ(step_inputs(0).YK_ptch, 1.0f);
    hold_inputs(0, step_inputs(0));  // as the step takes them
    APPLICATION_handlekey(1, 0x5800);
    APPLICATION_handlekey(1, 0x5300);
    APPLICATION_handlekey(1, 0x5700);
    read_inputs(1);
    EXPECT_EQ(step_inputs(0).YK_ptch, 1.0f);
    EXPECT_EQ(step_inputs(0).YK_roll, 0.0f);
    EXPECT_EQ(step_inputs(0).YK_hdng, 0.0f);
    wnd.top_win = SIM_WIN_NET_DATA;  // not in a window
    APPLICATION_handlekey(1, 0x5B00);
    read_inputs(1);
    EXPECT_EQ(step_inputs(0).YK_ptch, 1.0f);
}

TEST_F(Keys, TheHeadingKnobWrapsIntoZeroTo360)
{
    const struct {
        float from;
        int key;
        float to;
    } rows[] = {{0.0f, 24, 359.0f}, {360.0f, 24, 359.0f}, {359.5f, 25, 0.5f}, {359.0f, 25, 360.0f}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.from);
        knob_key_time = 0.0f;
        set.heading_mag = r.from;
        press(r.key);
        EXPECT_FLOAT_EQ(set.heading_mag, r.to);
    }
    // Held down, the key repeats within 0.1 s and turns by 30 degrees a second.
    set.heading_mag = 90.0f;
    knob_key_time = 0.0f;
    press(25);
    clk.elapsed_time += 0.05f;
    press(25);
    EXPECT_FLOAT_EQ(set.heading_mag, 91.0f + 30.0f * 0.05f);
    EXPECT_FLOAT_EQ(knob_key_time, clk.elapsed_time);
}

TEST_F(Keys, TheAltimeterStopsAt35)
{
    nav.alt_setting_HG = 34.995f;
    for (int k = 0; k < 3; ++k) {
        clk.elapsed_time += 1.0f;
        press(27);
    }
    EXPECT_FLOAT_EQ(nav.alt_setting_HG, 35.0f);
}

TEST_F(Keys, FlapsMoveOneDetentFromTheNearest)
{
    pln[0].flap_detents = 3;
    const float dn[4] = {0.0f, 10.0f, 20.0f, 40.0f};
    std::memcpy(pln[0].flap_dn, dn, sizeof dn);
    flt[0].flap_rqst = 0.3f;
    press(63);
    EXPECT_FLOAT_EQ(flt[0].flap_rqst, 0.5f);
    flt[0].flap_rqst = 0.3f;
    press(62);
    EXPECT_FLOAT_EQ(flt[0].flap_rqst, 0.0f);
    press(62);  // not below the first
    EXPECT_FLOAT_EQ(flt[0].flap_rqst, 0.0f);
    flt[0].flap_rqst = 1.0f;
    press(63);
    EXPECT_FLOAT_EQ(flt[0].flap_rqst, 1.0f);
}

TEST_F(Keys, TheSpeedBrakeRetractsToArmedOnlyWithAutoSpeedBrakes)
{
    for (int armed : {0, 1}) {
        pln[0].autosbrkEQ = armed;
        flt[0].sbrk_rqst = 0.0f;
        press(66);
        EXPECT_FLOAT_EQ(flt[0].sbrk_rqst, armed ? -0.5f : 0.0f);
        press(67);
        press(67);
        press(67);
        EXPECT_FLOAT_EQ(flt[0].sbrk_rqst, 1.0f);
    }
}

TEST_F(Keys, TheTargetPlaneWrapsOnlyAmongOtherPlanes)
{
    set.draw_aircrafts = 1;  // no other plane: moves without wrapping
    set.plane_target_index = 0;
    press(23);
    press(23);
    EXPECT_EQ(set.plane_target_index, 2);
    set.draw_aircrafts = 4;
    set.plane_target_index = 1;
    std::vector<int> seen;
    for (int k = 0; k < 3; ++k) {
        press(23);
        seen.push_back(set.plane_target_index);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1}));
    press(22);
    EXPECT_EQ(set.plane_target_index, 3);
}

// The message is typed as the platform takes keys: each key reaches the handler, then the
// text input. The field on the screen shows the text after each pump of the keys, and a letter
// typed in the pump of the Return still goes with the message.
TEST_F(Keys, ReturnTypesAMessageToTheOtherPlayer)
{
    net.use_ip[0] = net.got_ip[0] = 1;
    program_hooks.APPLICATION_handlekey = APPLICATION_handlekey;
    mnu.entry_field = -1;  // no window's field has the keys
    C_to_C("left over", g_cs_input);
    VEZEZU_handlekey_mods(PLAT_VK_RETURN, false, false);
    EXPECT_EQ(net.typing_message, 1);
    press(3);  // while typing, the brakes key is text
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 0.0f);
    for (unsigned vk : {'H', 'I', 'Z'}) VEZEZU_handlekey_mods(vk, false, false);
    SIM_take_typed_message();
    EXPECT_STREQ(net.str_mess_snd, "hiz");
    VEZEZU_handlekey_mods(PLAT_VK_BACK, false, false);
    VEZEZU_handlekey_mods('X', false, false);
    VEZEZU_handlekey_mods(PLAT_VK_RETURN, false, false);
    program_hooks.APPLICATION_handlekey = nullptr;
    EXPECT_EQ(net.typing_message, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].label, "MESS");
    EXPECT_EQ(sent[0].slot, 0);
    EXPECT_EQ(sent[0].text, std::string("hix", 4));  // with its zero
    EXPECT_STREQ(net.str_mess_snd, "");
    EXPECT_STREQ(g_cs_input, "");
}

TEST_F(Keys, WithoutAPlayerReturnOpensAndThenUsesTheATCWindow)
{
    APPLICATION_handlekey(0, 13);
    EXPECT_EQ(atc_window_on, 1);
    EXPECT_EQ(atc_page, 0);
    EXPECT_EQ(atc_row, 0) << "the expected call: file a flight plan";
    APPLICATION_handlekey(1, 0x7D00);  // Down, over the hidden amendment
    EXPECT_EQ(atc_row, 2);
    // The mouse left the highlight on the empty row 4: Return moves it to the nearest call.
    atc_row = 4;
    atc_mouse_x = inp.mx, atc_mouse_y = inp.my;  // the mouse stays put
    return_hit = 1;
    APPLICATION_handlekey(0, 13);
    EXPECT_EQ(atc_window_on, 1);
    EXPECT_EQ(atc_row, 3);
    EXPECT_EQ(return_hit, 0);
    APPLICATION_handlekey(0, 13);  // and makes it: the AWOS list
    EXPECT_EQ(atc_window_on, 1);
    EXPECT_EQ(atc_page, 2);
}

TEST_F(Keys, SpaceReleasesOneThingAtATimeThenFires)
{
    set.towline_on = set.winch_reeling = 1;
    APPLICATION_handlekey(0, ' ');
    EXPECT_EQ(set.towline_on, 0);
    EXPECT_EQ(set.winch_reeling, 1);
    APPLICATION_handlekey(0, ' ');
    EXPECT_EQ(set.winch_reeling, 0);
    EXPECT_EQ(inp.fire_key_is_down, 0);
    APPLICATION_handlekey(0, ' ');
    EXPECT_EQ(inp.fire_key_is_down, 1);
}

TEST_F(Keys, CtrlSpaceStartsAndStopsAMovie)
{
    io_temp_dir dir;
    C_to_C(dir.str("flight.mov").c_str(), mvi.movie_entered_path);
    mvi.movie_take = 0;
    ctrl(' ');
    EXPECT_EQ(mvi.movie_in_prog, 1);
    ctrl(' ');
    EXPECT_EQ(mvi.movie_in_prog, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.dir() / "flight take-1.webm"));
}

TEST_F(Keys, ReversersSkipEnginesWhoseReverserFailed)
{
    pln[0].rev_thrust_EQ = 1;
    pln[0].num_engines = 2;
    flt[0].ENGN_prop_mode[0] = flt[0].ENGN_prop_mode[1] = 1;
    flt[0].ENGN_thro_ref[1] = 0.7f;
    flt[0].fail_stat[FAIL_REVERSER_FIRST + 1] = FAIL_MODE_FAILED;
    press(1);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 3);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 0.01f);
    EXPECT_EQ(flt[0].ENGN_prop_mode[1], 1);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[1], 0.7f);
    press(1);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 1);
}

TEST_F(Keys, RadioKeysStepTheirDigitsAndWrap)
{
    const struct {
        int key;
        int *field;
        int from, to;
    } rows[] = {
        // The hundredths move one 25 kHz channel a press, COM and NAV alike.
        {33, &nav.Cfreq[0], 13690, 11890}, {32, &nav.Cfreq[0], 11800, 13600}, {35, &nav.Cfreq[0], 12195, 12197},
        {37, &nav.Nfreq[0], 11795, 10895}, {39, &nav.Nfreq[0], 11000, 11002}, {38, &nav.Nfreq[0], 11000, 11097},
        {47, &nav.Nfreq[1], 10902, 10905}, {49, &nav.Nfreq[2], 950, 50},    {52, &nav.Nfreq[2], 210, 219},
        {55, &nav.transponder, 7700, 700},   {60, &nav.transponder, 1200, 1207}, {59, &nav.transponder, 1270, 1200},
    };
    for (const auto &r : rows) {
        *r.field = r.from;
        press(r.key);
        EXPECT_EQ(*r.field, r.to) << "key " << r.key << " from " << r.from;
    }
}

TEST_F(Keys, AutopilotKeysEngageAndReleaseTheirModes)
{
    set.altitude_mode = 9;
    press(14);
    EXPECT_EQ(set.altitude_mode, 14);
    press(14);
    EXPECT_EQ(set.altitude_mode, 9);
    set.ap_mode_4 = 19;  // the autopilot's own second value
    press(18);
    EXPECT_EQ(set.ap_mode_4, 9);
    set.heading_mode = 11;
    set.backcourse_on = 1;
    press(9);
    EXPECT_EQ(set.heading_mode, 9);
    EXPECT_EQ(set.backcourse_on, 0);
    // The panel's autopilot buttons press the same keys.
    APPLICATION_handlekey(2, key_of(10));
    EXPECT_EQ(set.airspeed_mode, 10);
}

TEST_F(Keys, FunctionKeysMoveOneLeverOnTheQuadrantOrEveryEngineWithout)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.num_engines = a.num_thrustpoints = 2;
    a.throt_max_FWD = 1.0f;
    a.RSC_mingreen_PROP = 100.0f;
    a.RSC_redline_PROP = 200.0f;  // a propeller step of 5
    a.prop_type[0] = 1;           // governed: its lever
    a.prop_type[1] = 2;           // fixed pitch by hand: its blades
    a.min_pitch[1] = 10.0f;
    a.max_pitch[1] = 40.0f;
    for (int e = 0; e < 2; ++e) {
        f.ENGN_prop_mode[e] = 1;
        f.ENGN_thro_ref[e] = f.ENGN_mixt[e] = 0.5f;
        f.ENGN_prop[e] = 150.0f;
    }
    f.POINT_pitch_deg[1] = 20.0f;

    function_key(51);  // F2: every throttle up
    EXPECT_FLOAT_EQ(f.ENGN_thro_ref[0], 0.55f);
    EXPECT_FLOAT_EQ(f.ENGN_thro_ref[1], 0.55f);
    function_key(54);  // F5: the governed propeller's lever, the other's blades
    EXPECT_FLOAT_EQ(f.ENGN_prop[0], 145.0f);
    EXPECT_FLOAT_EQ(f.ENGN_prop[1], 150.0f);
    EXPECT_FLOAT_EQ(f.POINT_pitch_deg[1], 19.0f);
    function_key(62);  // Shift+F1 does nothing without the quadrant
    EXPECT_FLOAT_EQ(f.ENGN_thro_ref[0], 0.55f);

    dvc.eq_FLthroquad = 1;  // one lever per key
    function_key(62);       // Shift+F1: engine 1's throttle up
    EXPECT_FLOAT_EQ(f.ENGN_thro_ref[0], 0.6f);
    EXPECT_FLOAT_EQ(f.ENGN_thro_ref[1], 0.55f);
    function_key(67);  // Shift+F6: engine 2's propeller up
    EXPECT_FLOAT_EQ(f.ENGN_prop[1], 155.0f);
    function_key(59);  // Insert: engine 2's mixture down
    EXPECT_FLOAT_EQ(f.ENGN_mixt[1], 0.45f);
    EXPECT_FLOAT_EQ(f.ENGN_mixt[0], 0.5f);

    dvc.eq_FLthroquad = 0;
    a.prop_type[1] = 0;  // no propeller control at all
    function_key(54);
    EXPECT_FLOAT_EQ(f.POINT_pitch_deg[1], 19.0f);
}

// The shipped bindings: 96 lines, no character on two commands, and the entries that do
// nothing hold characters no key sends.
TEST(KeyFile, TheShippedBindingsAreDistinctAndTheIdleOnesUnreachable)
{
    std::ifstream f(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/keys/Vantrel.txt", std::ios::binary);
    ASSERT_TRUE(f.good());
    std::string line;
    std::getline(f, line);
    EXPECT_EQ(line, "I");
    std::getline(f, line);
    EXPECT_EQ(line.substr(0, 2), "2 ");
    std::vector<char> keys;
    for (int k = 0; k < 96 && std::getline(f, line); ++k) keys.push_back(line.empty() ? 0 : line[0]);
    ASSERT_EQ(keys.size(), 96u);
    EXPECT_EQ(std::set<char>(keys.begin(), keys.end()).size(), 96u);

    // Every virtual key the platform posts.
    std::vector<unsigned> vks = {8, 9, 13, 16, 17, 18, 19, 20, 27, 45, 46, 106, 107, 109, 110, 111, 144, 145};
    for (unsigned vk = 32; vk <= 40; ++vk) vks.push_back(vk);
    for (unsigned vk = 48; vk <= 57; ++vk) vks.push_back(vk);
    for (unsigned vk = 65; vk <= 90; ++vk) vks.push_back(vk);
    for (unsigned vk = 96; vk <= 105; ++vk) vks.push_back(vk);
    for (unsigned vk = 112; vk <= 123; ++vk) vks.push_back(vk);
    for (unsigned vk = 186; vk <= 192; ++vk) vks.push_back(vk);
    for (unsigned vk = 219; vk <= 222; ++vk) vks.push_back(vk);
    std::set<char> sent_chars;
    for (unsigned vk : vks)
        for (bool shift : {false, true})
            for (int lang = 0; lang < 2; ++lang) {
                const key_press k = key_translate(vk, shift, false, lang);
                if (k.kind == KIND_CHAR && k.character) sent_chars.insert(k.character);
            }
    for (int idle : {19, 21, 94, 95}) EXPECT_EQ(sent_chars.count(keys[static_cast<size_t>(idle)]), 0u) << idle;
    for (int k : {0, 3, 62, 89, 90}) EXPECT_EQ(sent_chars.count(keys[static_cast<size_t>(k)]), 1u) << k;
    EXPECT_EQ(std::count(keys.begin(), keys.end(), ' '), 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), '\r'), 0);
}

}  // namespace

// The key file names every command with the key table's words, in the table's order, and
// then lists the keys the handler fixes: what a user reads is what the keys do.
TEST(KeyFile, NamesEveryKeyAsTheKeyTableDoes)
{
    std::ifstream f(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/keys/Vantrel.txt", std::ios::binary);
    ASSERT_TRUE(f.good());
    std::string line;
    std::getline(f, line);
    std::getline(f, line);
    for (int k = 0; k < KEY_COMMANDS; ++k) {
        ASSERT_TRUE(std::getline(f, line)) << k;
        // The key, blanks, then the name.
        const std::size_t name = line.find_first_not_of(' ', 1);
        ASSERT_NE(name, std::string::npos) << k;
        EXPECT_GE(name, 2u) << k;
        EXPECT_EQ(line.substr(name), key_command_names[k]) << "entry " << k;
    }
    ASSERT_TRUE(std::getline(f, line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(std::getline(f, line));
    EXPECT_EQ(line, "Keys that do not change:");
    for (int k = 0; k < fixed_key_count; ++k) {
        ASSERT_TRUE(std::getline(f, line)) << fixed_keys[k].key;
        EXPECT_EQ(line, std::string(fixed_keys[k].key) + "  " + fixed_keys[k].name);
    }
    EXPECT_FALSE(std::getline(f, line)) << "a line the key table does not have: " << line;

    // The keys a first flight needs are all there, by name.
    std::vector<std::string> all(key_command_names, key_command_names + KEY_COMMANDS);
    for (int k = 0; k < fixed_key_count; ++k) all.push_back(fixed_keys[k].name);
    for (const char *needed : {"throttle forward", "throttle back", "stick back, nose up", "stick left, roll left",
                               "rudder left, yaw left", "flaps down one notch", "landing gear handle",
                               "wheel brakes on or off", "chase view", "pause or resume the flight"})
        EXPECT_NE(std::find(all.begin(), all.end(), needed), all.end()) << needed;
}

// Each keyboard command's name is the key table's entry its comment quotes: a name given the
// wrong slot would run another command than it says.
TEST(KeySlots, EachNameIsTheKeyTableEntryItsCommentQuotes)
{
    const auto names = kvtest::quoted_names("simulator/records/HL_TYPES_SET.H", "KEY_CMD_");
    ASSERT_FALSE(names.empty());
    for (const kvtest::quoted_name &n : names) {
        ASSERT_TRUE(n.code >= 0 && n.code < KEY_COMMANDS) << n.name;
        EXPECT_EQ(key_command_names[n.code], n.quote) << n.name << " = " << n.code;
    }
}

namespace {

// The cells of a README table row; a "\|" stays inside its cell as a '|'.
std::vector<std::string> readme_cells(const std::string &row)
{
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (row[i] == '|') {
            const std::size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
            cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

// The rows of the README's table under the header line `header`.
std::vector<std::vector<std::string>> readme_table(const std::string &header)
{
    std::ifstream in(std::string(KESTOVAR_SOURCE_DIR) + "/README.md");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line) && line != header) {
    }
    std::getline(in, line);  // the rule under the header
    while (std::getline(in, line) && !line.empty() && line[0] == '|') rows.push_back(readme_cells(line));
    return rows;
}

// A key as the README writes it: `p`, `` ` ``, or "byte N" for an entry no key sends.
char readme_key(const std::string &cell)
{
    if (cell.rfind("byte ", 0) == 0) return static_cast<char>(std::atoi(cell.c_str() + 5));
    if (cell == "`` ` ``") return '`';
    return cell.size() == 3 && cell.front() == '`' && cell.back() == '`' ? cell[1] : 0;
}

}  // namespace

// The README's tables of keys say what the key handler does: each of the 96 entries once, with
// the shipped key file's key and the table's words, and every fixed key with its words.
TEST(KeyFile, TheReadmesKeyTablesAreTheHandlers)
{
    std::ifstream f(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/keys/Vantrel.txt", std::ios::binary);
    ASSERT_TRUE(f.good());
    std::string line;
    std::getline(f, line);
    std::getline(f, line);
    std::vector<char> shipped;
    for (int k = 0; k < KEY_COMMANDS && std::getline(f, line); ++k) shipped.push_back(line.empty() ? 0 : line[0]);
    ASSERT_EQ(static_cast<int>(shipped.size()), KEY_COMMANDS);

    std::vector<int> seen(KEY_COMMANDS, 0);
    const auto entries = readme_table("| entry | key | command | entry | key | command |");
    ASSERT_FALSE(entries.empty()) << "no key table in the README";
    for (const auto &row : entries)
        for (std::size_t c = 0; c + 2 < row.size(); c += 3) {
            const int k = std::atoi(row[c].c_str());
            ASSERT_TRUE(k >= 0 && k < KEY_COMMANDS && !row[c].empty()) << row[c];
            ++seen[static_cast<std::size_t>(k)];
            EXPECT_EQ(readme_key(row[c + 1]), shipped[static_cast<std::size_t>(k)]) << "entry " << k;
            EXPECT_EQ(row[c + 2], key_command_names[k]) << "entry " << k;
        }
    for (int k = 0; k < KEY_COMMANDS; ++k) EXPECT_EQ(seen[static_cast<std::size_t>(k)], 1) << "entry " << k;

    std::vector<std::pair<std::string, std::string>> written;
    for (const auto &row : readme_table("| key | command | key | command |"))
        for (std::size_t c = 0; c + 1 < row.size(); c += 2)
            if (!row[c].empty()) written.emplace_back(row[c], row[c + 1]);
    std::vector<std::pair<std::string, std::string>> handled;
    for (int k = 0; k < fixed_key_count; ++k) handled.emplace_back(fixed_keys[k].key, fixed_keys[k].name);
    std::sort(written.begin(), written.end());
    std::sort(handled.begin(), handled.end());
    EXPECT_EQ(written, handled);
}

namespace {

// Ctrl+U raises a lowered gear handle and Ctrl+D lowers a raised one; each from the other
// position only, so a held key never moves the handle back.
TEST_F(Keys, CtrlUAndCtrlDMoveTheGearHandleOnlyFromTheOppositePosition)
{
    pln[0].gear_retract = 1;
    const struct {
        char key;
        int from, to;
    } rows[] = {{'u', 0, 0}, {'u', 1, 0}, {'d', 1, 1}, {'d', 0, 1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.key << " from " << r.from);
        set.gear_handle_status = r.from;
        ctrl(r.key);
        EXPECT_EQ(set.gear_handle_status, r.to);
    }
    pln[0].gear_retract = 0;
}

TEST_F(Keys, ACommandRunAloneIgnoresWhatElseSharesItsKey)
{
    // Heading hold, the wing leveller and the first COM's MHz up all on one key.
    set.key_map[KEY_CMD_AP_WING_LEVELLER] = set.key_map[KEY_CMD_AP_HEADING];
    set.key_map[KEY_CMD_COM1_MHZ_UP] = set.key_map[KEY_CMD_AP_HEADING];
    set.heading_mode = 9;
    nav.Cfreq[0] = 12000;
    run_key_command(KEY_CMD_AP_HEADING);
    EXPECT_EQ(set.heading_mode, 11);
    EXPECT_EQ(nav.Cfreq[0], 12000);
    // The key fires every command bound to it, in the handler's order.
    set.heading_mode = 9;
    press(11);
    EXPECT_EQ(set.heading_mode, 12);
    EXPECT_EQ(nav.Cfreq[0], 12100);
    // Slots outside the table and the handler's own pause slot do nothing.
    for (int slot : {-1, 0, 96, 1000}) run_key_command(slot);
    EXPECT_EQ(prg.paused, 0);
    EXPECT_EQ(set.heading_mode, 12);
}

}  // namespace

}  // namespace sim_keys_test
