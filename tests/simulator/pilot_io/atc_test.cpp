// The air traffic controller: phrases, the flight plan's states, replies and vectors, the
// window, the broadcasts and the carrier calls, with seeded dice and the spoken texts read
// back from speak_text's record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"
#include "SCENERY.H"
#include "runway_fixture.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "frame_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace pilot_io_atc_test {

namespace {

// The tests write the simulator's global records, then drive the controller through tick(),
// choose() or atc_reply(), and read the outcome from the last spoken text, the count of
// transmissions and the atc_ variables. The Atc fixture gives each test empty airport and navaid
// lists, a quiet frequency, fixed dice and still air, and puts the kept records back afterwards.
// AtcVectors adds one airport with a localizer and a glide slope for the approach tests. State
// lasts between calls, so table loops reset the plan's step, the pending request and the next-call
// times before each row. The last test runs the whole chain from filing to taxiing in.
const float NM = 1852.0f, FT = 0.3048f;

class Atc : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The records are kept whole, so a test may change any field of them. The airport and
        // navaid lists are not kept: they are emptied here and again in TearDown.
        keep_frame_.take(), keep_dvc_ = dvc, keep_con_ = con, keep_atm_ = atm, keep_msc_ = msc, keep_env_ = env, keep_ren_ = ren;
        keep_flt_ = flt[0], keep_flt1_ = flt[1];
        keep_pio_ = pio_services;
        std::memcpy(keep_tail_, pln[0].tailnum, sizeof keep_tail_);
        keep_collective_ = pln[0].has_collective;
        keep_show_ships_ = set.show_ships;
        keep_lcl_max_ = apt_lcl_max;
        std::memcpy(keep_lcl_, apt_lcl_to_wrl, sizeof keep_lcl_);
        std::memcpy(keep_lights_, apt_lite_level, sizeof keep_lights_);
        vec_apt.clear();
        vec_nav.clear();
        // This is the index of the last entry in the local list, not a count, so -1 means empty;
        // add_airport() raises it before storing.
        apt_lcl_max = -1;
        // A fixed seed makes the drawn call signs, aircraft types and delays the same on each run.
        kv_srand(7);
        atc_clear_state();
        C_to_C("Skylark", atc_acf_type);
        C_to_C("N123AB", pln[0].tailnum);
        pln[0].has_collective = 0;
        atc_fp_ifr = 1;
        atc_pilot_male = 1;
        con.fttomtrs = FT, con.mtrstoft = 1.0f / FT;
        con.nmtomtrs = NM, con.mtrstonm = 1.0f / NM;
        con.ktstomsc = 0.5144444f, con.msctokts = 1.0f / 0.5144444f;
        // These give the altimeter setting the spoken texts expect: 101325 / 3386.39 is 29.92
        // inches.
        con.sl_P_pas = 101325.0f, con.pasto_hg = 1.0f / 3386.39f, con.hg_tomil = 33.8639f;
        con.metric_press = 0;
        con.sl_T_cel = 15.0f;
        con.planet_rad = 6378145.0f;
        prg.planet = 0;
        prg.mag_var = 0.0f;
        // A timeout of 0 against a clock at 100 means no message is still running, so the
        // frequency starts out quiet. Tests that want no traffic calls push the timeout far ahead
        // instead.
        clk.elapsed_time = 100.0f, dvc.verbal_timeout = 0.0f;
        dvc.verbal_string[0] = 0;
        inp.mx = inp.my = 0.0f;
        atm = atmosphere_struct{};
        msc.totl_time = 1000.0f, msc.zulu_time = 0.0f;
        msc.loc_apt_wrl = 0;
        // The region's corner is at 33 N, 119 W, which puts airports near 34 N, 117.5 W inside it;
        // the tests use 40 N, 100 W for one outside.
        env.lat_sou = 33, env.lon_wes = -119;
        env.local_y_cg = 0.0f;
        flt[0] = flt_struct{};
        pio_services = pilot_io_services{};
        // The other services are left at their defaults. The lambda captures nothing, so it can
        // serve as a plain function pointer, and its record has to live in a static member. An
        // entry reads as the window number, a blank and the reason, such as "24 fram ATC". The
        // list is emptied below because a static member outlives the single test.
        pio_services.start_window = [](int win, const char *why) { windows_opened.push_back(std::to_string(win) + " " + why); };
        windows_opened.clear();
    }
    void TearDown() override
    {
        vec_apt.clear();
        vec_nav.clear();
        atc_clear_state();
        keep_frame_.put_back(), dvc = keep_dvc_, con = keep_con_, atm = keep_atm_, msc = keep_msc_, env = keep_env_, ren = keep_ren_;
        flt[0] = keep_flt_, flt[1] = keep_flt1_;
        pio_services = keep_pio_;
        std::memcpy(pln[0].tailnum, keep_tail_, sizeof keep_tail_);
        pln[0].has_collective = keep_collective_;
        set.show_ships = keep_show_ships_;
        apt_lcl_max = keep_lcl_max_;
        std::memcpy(apt_lcl_to_wrl, keep_lcl_, sizeof keep_lcl_);
        std::memcpy(apt_lite_level, keep_lights_, sizeof keep_lights_);
    }

    // An airport in the region, listed in the region's list (placed by its runways); elevation in metres.
    static int add_airport(const char *id, const char *name, float elev, int tower,
                           std::vector<vec_rwy_struct> rwys)
    {
        // The record starts zeroed, which matters to strncpy: it writes no terminator when the
        // text fills the limit, as the four-letter identifiers here do.
        vec_apt_struct a{};
        std::strncpy(a.id, id, 4);
        std::strncpy(a.name, name, 39);
        a.h = elev;
        a.atc_twr = static_cast<char>(tower);
        a.inreg = 1;
        a.rwy = std::move(rwys);
        vec_apt.push_back(a);
        const int i = static_cast<int>(vec_apt.size()) - 1;
        // The list index is raised first, so the first airport lands in place 0. The value
        // returned is the index in vec_apt, which the tests use as the airport number and for
        // msc.loc_apt_wrl.
        apt_lcl_to_wrl[++apt_lcl_max] = i;
        return i;
    }
    static int add_nav(int type, const char *name, float lat, float lon, float psi, float elev = 0.0f)
    {
        vec_nav_struct n{};
        n.type = type;
        n.lat = lat, n.lon = lon, n.psi_true = psi, n.h = elev;
        std::strncpy(n.name, name, 39);
        n.inreg = 1;
        vec_nav.push_back(n);
        return static_cast<int>(vec_nav.size()) - 1;
    }
    // Puts the aircraft at (x, z) metres of the local frame, h metres high, keeping lat/lon true.
    static void place(float x, float z, float h)
    {
        // The same height goes into y, h and h_ind, so true and indicated altitude agree. The
        // height above ground, the on-ground flag, the speed and the heading are not touched; a
        // test that moves the aircraft sets those itself.
        flt[0].x = x, flt[0].z = z, flt[0].y = h, flt[0].h = h, flt[0].h_ind = h;
        float lat, lon, el;
        latlonel_with_xyz(&lat, &lon, &el, x, 0.0, z);
        flt[0].lat = lat, flt[0].lon = lon;
    }
    static void local(float lat, float lon, float el, float *x, float *y, float *z) { xyz_with_latlonel(x, y, z, lat, lon, el); }
    static std::string said() { return speak_asked_text; }
    // The once-a-second drive of the plan and of a pending request.
    static void tick(float seconds = 1.0f)
    {
        // Both clocks advance together. The plan is stepped before the pending request is fetched,
        // so a request that the step has just ended or started is seen in the same tick. A null
        // from atc_pilot_request() means nothing is pending.
        msc.totl_time += seconds;
        clk.elapsed_time += seconds;
        if (atc_flight_plan_active()) atc_flight_plan_step(0);
        if (const char *r = atc_pilot_request()) atc_reply(r);
    }
    // Chooses menu row r with the keys (the mouse stays put).
    static void choose(int row)
    {
        // An open window keeps its page, so a row can also be chosen from a list page; a closed
        // one starts again from the menu.
        if (!atc_window_on) atc_page = 0;  // Return opens it on the menu
        atc_window_on = 1;
        // Copying the present mouse place tells the window that the mouse has not moved. Without
        // this the highlight would jump to the row under the mouse and atc_row would be lost
        // before the choice is made.
        atc_mouse_x = inp.mx, atc_mouse_y = inp.my;
        atc_row = row;
        atc_window(1);
    }
    static inline std::vector<std::string> windows_opened;

private:
    frame_records_copy keep_frame_;
    devices_struct keep_dvc_{};
    cons_struct keep_con_{};
    atmosphere_struct keep_atm_{};
    misc_struct keep_msc_{};
    enviro_struct keep_env_{};
    render_struct keep_ren_{};
    flt_struct keep_flt_{}, keep_flt1_{};
    pilot_io_services keep_pio_{};
    char keep_tail_[40];
    int keep_collective_ = 0, keep_show_ships_ = 0, keep_lcl_max_ = -1;
    int keep_lcl_[APT_LCL_SLOTS], keep_lights_[200];
};

// ---- Phrases ---------------------------------------------------------------------------------

TEST_F(Atc, HeadingsFrequenciesAndCallSignsReadDigitByDigit)
{
    // The heading is rounded to the step, then wrapped, and north is said as 360 and not 0. So 357
    // by tens becomes 360, 92 and 93 by fives become 090 and 095, -5 becomes 355, and 725 wraps
    // twice to 005.
    const struct {
        int heading, step;
        const char *said;
    } headings[] = {{357, 10, "3 6 0"}, {0, 1, "3 6 0"}, {0, 10, "3 6 0"}, {-5, 5, "3 5 5"},
                    {92, 5, "0 9 0"},   {93, 5, "0 9 5"}, {725, 1, "0 0 5"}};
    for (const auto &c : headings) {
        char out[500] = "";
        atc_say_heading(out, c.heading, c.step);
        EXPECT_STREQ(out, c.said) << c.heading << "/" << c.step;
    }
    // The frequency is appended to the text already there, so the leading "x " must survive, and
    // the decimals are said as two digits. The call sign below instead replaces what its buffer
    // held.
    char f[500] = "x ";
    atc_say_freq(f, 118, 5);
    EXPECT_STREQ(f, "x 1 1 8 point 0 5");

    char cs[500] = "left over";
    atc_callsign(cs, sizeof cs, 1);
    EXPECT_STREQ(cs, "Skylark one two three alpha bravo ");
    // A random call sign: five characters drawn, four spoken, ending in a blank.
    atc_callsign(cs, sizeof cs, 0);
    int words = 0;
    for (const char *c = cs; *c; ++c) words += *c == ' ';
    EXPECT_EQ(words, 4) << cs;
    EXPECT_EQ(cs[std::strlen(cs) - 1], ' ');

    char w[500];
    atc_phonetic('9', w);
    EXPECT_STREQ(w, "niner");
    atc_phonetic('a', w);  // lower case has no word
    EXPECT_STREQ(w, "");
}

TEST_F(Atc, WindPhrases)
{
    // Two knots is the most that is called light and variable; from 3 on the direction is said.
    // The gust is an increase over the steady wind, so 12 with 6 is said as 18, and 6 brings the
    // shear alert where 5 does not. The variation spreads to both sides, 270 with 30 giving 240 to
    // 300, and is left unsaid at 10.
    const struct {
        int dir, speed, var, gust;
        const char *said;
    } cases[] = {
        {270, 0, 0, 0, "Wind calm"},
        {270, 2, 0, 2, "Wind light and variable"},
        {270, 3, 0, 2, "Wind 2 7 0 at 3 gust 5"},
        {270, 12, 0, 0, "Wind 2 7 0 at 12"},
        {270, 12, 30, 0, "Wind 2 7 0 at 12 variable 2 4 0 to 3 0 0"},
        {270, 12, 0, 6, "Wind shear alert. Wind 2 7 0 at 12 gust 18"},
        {270, 12, 10, 5, "Wind 2 7 0 at 12 gust 17"},
    };
    for (const auto &c : cases) {
        char out[500] = "";
        atc_say_wind(out, c.dir, c.speed, c.var, c.gust);
        EXPECT_STREQ(out, c.said);
    }
}

TEST_F(Atc, TheRunwayInUseAndItsSideWord)
{
    // The wind picks the end; a letter of the first end names the side.
    const struct {
        // Runway 06 lies on 60 degrees. A wind from 240 turns the use round to its other end, 24,
        // and seen from there the left runway is the right one, so 06L becomes 24 right; a center
        // runway keeps its word.
        const char *num;
        float wind_from;
        const char *said;
    } cases[] = {
        {"06L", 60.0f, "runway 0 6 left"},   {"06L", 240.0f, "runway 2 4 right"},
        {"06R", 60.0f, "runway 0 6 right"},  {"06R", 240.0f, "runway 2 4 left"},
        {"06C", 240.0f, "runway 2 4 center"}, {"06", 240.0f, "runway 2 4"},
    };
    for (const auto &c : cases) {
        vec_apt.clear();
        // The local list must be emptied together with vec_apt, or it would go on counting
        // airports that are gone. It also lets each row's airport be number 0.
        apt_lcl_max = -1;
        add_airport("KAAA", "Alpha", 0.0f, 1, {test_runway(c.num, 34.0f, -117.5f, 60.0f, 2000.0f)});
        atm.set_wind_dir_true[0] = c.wind_from;
        atm.set_wind_spd_kts[0] = 15.0f;
        char out[500] = "";
        atc_say_runway(out, 0, 1);
        EXPECT_STREQ(out, c.said) << c.num;
    }
    // Taxiways ('x') are never in use; calm with no localizer keeps the first runway's first end.
    vec_apt.clear();
    apt_lcl_max = -1;
    add_airport("KBBB", "Bravo", 0.0f, 1,
                {test_runway("xA", 34.0f, -117.5f, 60.0f, 2000.0f), test_runway("xB", 34.0f, -117.5f, 90.0f, 900.0f)});
    add_airport("KCCC", "Charlie", 0.0f, 1,
                {test_runway("09", 34.2f, -117.5f, 90.0f, 2000.0f), test_runway("18", 34.2f, -117.5f, 180.0f, 3000.0f)});
    atm.set_wind_dir_true[0] = 0.0f;
    // An end of 1 is the one the runway is numbered for and -1 the opposite. The first airport has
    // just taxiways, so its 0 and 1 are the fallback even with wind. At the second, 15 knots from
    // north picks runway 18 used the other way, as 36. The outputs start at values no row expects,
    // so one left unwritten fails.
    const struct {
        int apt;
        float wind;
        int rwy, end;
    } picks[] = {{0, 15.0f, 0, 1}, {1, 0.0f, 0, 1}, {1, 15.0f, 1, -1}};
    for (const auto &p : picks) {
        atm.set_wind_spd_kts[0] = p.wind;
        int rwy = -1, end = 0, ils = 1, nav = -1;
        atc_active_runway(p.apt, &rwy, &end, &ils, &nav, 1);
        EXPECT_EQ(rwy, p.rwy) << p.apt << " " << p.wind;
        EXPECT_EQ(end, p.end) << p.apt << " " << p.wind;
        EXPECT_EQ(ils, 0);
    }
    // An ILS within 5 nm decides against the wind.
    const int n = add_nav(4, "IBRAVO", 34.2f, -117.45f, 270.0f);
    atm.set_wind_spd_kts[0] = 30.0f;
    int rwy, end, ils, nav;
    atc_active_runway(1, &rwy, &end, &ils, &nav, 1);
    EXPECT_EQ(ils, 1);
    EXPECT_EQ(nav, n);
    EXPECT_EQ(rwy, 0);
    EXPECT_EQ(end, -1);
}

TEST_F(Atc, RandomTypesBelowAndAboveTenThousandFeet)
{
    const char *low_only[] = {"Cessna 152", "Piper Warrior", "Glasair"};
    const char *high_only[] = {"Lear 35", "Boeing 767", "Airbus A-300"};
    const struct {
        // The last two numbers are the first and last index of the types that may be drawn: 18 of
        // them below 10,000 ft and 15 from there up, with 11 to 17 in both. The 2000 draws are
        // many enough that a type in the range is hardly missed, so the size of the set can be
        // compared exactly.
        float alt;
        int first, last;
    } cases[] = {{9999.0f, 0, 17}, {10000.0f, 11, 25}};
    for (const auto &c : cases) {
        std::set<std::string> seen;
        for (int i = 0; i < 2000; ++i) {
            char out[500] = "";
            atc_random_type(out, c.alt);
            seen.insert(out);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.last - c.first + 1) << c.alt;
        for (const char *t : c.first == 0 ? high_only : low_only) EXPECT_EQ(seen.count(t), 0u) << c.alt << " " << t;
    }
}

// ---- The flight plan's states ------------------------------------------------------------------

TEST_F(Atc, ClearanceOnTheGroundAtATowerGivesTheInitialAltitude)
{
    add_airport("KAAA", "Alpha", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    // At this sea-level field the first altitude is 2000 ft, or the cruise altitude where that is
    // lower, as with 1000. The cruise altitude is spoken to the nearest 500 ft, so 12340 is said
    // as 12500.
    const struct {
        float cruise;
        int initial;
        const char *part;
    } cases[] = {{2500.0f, 2000, "maintain at or below 2000 expect 2500 10 minutes after departure"},
                 {1000.0f, 1000, "maintain at or below 1000 expect 1000"},
                 {12340.0f, 2000, "expect 12500 "}};
    for (const auto &c : cases) {
        atc_fp_alt_ft = c.cruise;
        // The row before left the plan at step 3, from where no clearance would be given again.
        atc_fp_step = 0;
        atc_plan_filed = atc_plan_active = 1;
        flt[0].onground_all = 1;
        tick();
        EXPECT_EQ(atc_initial_alt, c.initial) << c.cruise;
        EXPECT_EQ(atc_fp_step, 3);
        EXPECT_NE(said().find(c.part), std::string::npos) << said();
        // A find that may begin only at place 0 and returns 0 means that the text starts with this
        // phrase; the same form is used throughout for openings.
        EXPECT_EQ(said().rfind("Skylark one two three alpha bravo cleared as filed", 0), 0u) << said();
        EXPECT_NE(said().find(", advise when ready to taxi."), std::string::npos);
        EXPECT_STREQ(dvc.verbal_string, speak_asked_text);
    }
}

TEST_F(Atc, UntoweredInstrumentClearanceCarriesAVoidTime)
{
    add_airport("KAAA", "Alpha", 0.0f, 0, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    atc_fp_alt_ft = 5000.0f;
    atc_plan_filed = atc_plan_active = 1;
    flt[0].onground_all = 1;
    // This is 9:05. The hours and minutes are spoken without leading zeros, hence "9 5 Z", and the
    // clearance lapses ten minutes later at 9:15.
    msc.zulu_time = 9 * 3600.0f + 5 * 60.0f;
    tick();
    EXPECT_NE(said().find("time now 9 5 Z, clearance void if not off by 9 15 Z."), std::string::npos) << said();
    // With no tower the steps for taxi, take-off and departure are passed over, and the plan waits
    // in step 5 for the pilot to check in with center.
    EXPECT_EQ(atc_fp_step, 5);
    EXPECT_EQ(atc_handoff_wait, 1);
}

TEST_F(Atc, DepartureHandsOffToCenterOnlyAfterTheCheckIn)
{
    add_airport("KAAA", "Alpha", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    atc_plan_filed = atc_plan_active = 1;
    atc_fp_step = 3;
    // Leaving the ground is read from the height above it, which place() does not set. The
    // on-ground flag is already 0 from the fixture's cleared flight record.
    flt[0].y_agl = 250.0f;
    tick();
    EXPECT_EQ(atc_fp_step, 4);
    EXPECT_NE(said().find("contact departure."), std::string::npos);
    // The hand-off to center counts from the check-in and not from the change to departure, so any
    // length of silence must leave the step at 4.
    for (int i = 0; i < 100; ++i) tick();
    EXPECT_EQ(atc_fp_step, 4);  // still waiting for the pilot
    choose(7);
    EXPECT_NE(said().find("radar contact. Climb to"), std::string::npos) << said();
    // After the check-in the change to center may not come within 14 seconds and must have come by
    // 46, which leaves room for a varying delay.
    for (int i = 0; i < 14; ++i) tick();
    EXPECT_EQ(atc_fp_step, 4);
    for (int i = 0; i < 32; ++i) tick();
    EXPECT_EQ(atc_fp_step, 5);
    EXPECT_EQ(said().rfind("Skylark one two three alpha bravo contact center ", 0), 0u) << said();
}

TEST_F(Atc, CenterHandsOffToApproachWithinADistanceGrowingWithHeight)
{
    const int d = add_airport("KDDD", "Delta", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    float X, Y, Z;
    local(34.0f, -117.5f, 0.0f, &X, &Y, &Z);
    // The hand-off distance is about 20 nm at sea level and 100 nm at 30,000 ft. The row at 36,000
    // ft shows that it goes on growing, since 110 nm is still accepted there.
    const struct {
        float nm, height_ft;
        int handed;
    } cases[] = {{19.8f, 0.0f, 1}, {20.2f, 0.0f, 0}, {99.5f, 30000.0f, 1}, {100.5f, 30000.0f, 0}, {110.0f, 36000.0f, 1}};
    for (const auto &c : cases) {
        atc_fp_apt = d;
        atc_fp_step = 5;
        atc_handoff_wait = 0;
        atc_plan_filed = atc_plan_active = 1;
        // The planned altitude is set to the aircraft's own, so no altitude reminder is spoken in
        // the rows that expect silence. The next-call time of 0 below makes center's check due at
        // once.
        atc_fp_alt_ft = c.height_ft;
        atc_center_next_time = 0.0f;
        dvc.verbal_timeout = 1e9f;  // keeps the traffic calls off the frequency
        // In the local frame z grows to the south, so the aircraft is placed due south of the
        // airport at the row's distance.
        place(X, Z + c.nm * NM, c.height_ft * FT);
        const int before = speak_asked_count;
        tick();
        EXPECT_EQ(atc_fp_step, c.handed ? 6 : 5) << c.nm << " " << c.height_ft;
        if (c.handed) EXPECT_NE(said().find("contact Delta approach on "), std::string::npos);
        else EXPECT_EQ(speak_asked_count, before);
    }
}

TEST_F(Atc, CenterRemindsOfAltitudeAndSpeed)
{
    const int d = add_airport("KDDD", "Delta", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    float X, Y, Z;
    local(34.0f, -117.5f, 0.0f, &X, &Y, &Z);
    // An aircraft 300 ft off its altitude is left alone while it is already moving the right way,
    // at -3 or 3, and is reminded when level. The form of address follows the two pilot flags and
    // is dropped when neither is set. The last row is on altitude but at 260 knots below ten
    // thousand feet, so the speed is what is said.
    const struct {
        float off_ft, vs, kts;
        int male, female;
        const char *part;  // null: nothing said
    } cases[] = {
        {300.0f, -3.0f, 200.0f, 1, 0, nullptr},
        {300.0f, 0.0f, 200.0f, 1, 0, "your flight plan calls for 8000 feet while enroute, Sir. I will need you to descend"},
        {-300.0f, 0.0f, 200.0f, 0, 1, "8000 feet while enroute, Madam. I will need you to climb and maintain that altitude."},
        {-300.0f, 3.0f, 200.0f, 0, 1, nullptr},
        {300.0f, 0.0f, 200.0f, 0, 0, "8000 feet while enroute. I will need you to descend and"},
        {0.0f, 0.0f, 260.0f, 1, 0, "I will need you to stay below 2 5 0 knots while below ten thousand feet."},
    };
    for (const auto &c : cases) {
        atc_fp_apt = d;
        atc_fp_step = 5;
        atc_plan_filed = atc_plan_active = 1;
        atc_fp_alt_ft = 8000.0f;
        atc_pilot_male = c.male, atc_pilot_female = c.female;
        atc_center_next_time = 0.0f;
        dvc.verbal_timeout = 1e9f;
        // At 60 nm the aircraft is still center's: with the hand-off distance growing evenly from
        // 20 nm at the ground to 100 nm at 30,000 ft it would be about 41 nm here.
        place(X, Z + 60.0f * NM, (8000.0f + c.off_ft) * FT);
        flt[0].vh_ind = c.vs;
        flt[0].V_ind_kts = c.kts;
        // The count, not the text, proves silence: the last spoken text stays in its buffer until
        // the next one replaces it.
        const int before = speak_asked_count;
        tick();
        if (!c.part) EXPECT_EQ(speak_asked_count, before) << c.off_ft << " " << c.vs;
        else EXPECT_NE(said().find(c.part), std::string::npos) << said();
    }
}

TEST_F(Atc, LandingRollHandsToGroundAndCheckInTextsFollowTheState)
{
    const int d = add_airport("KDDD", "Delta", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    add_airport("KHHH", "Home", 0.0f, 1, {test_runway("06", 34.1f, -117.5f, 60.0f, 2000.0f)});
    // The aircraft's own airport is Home while the plan's is Delta. So the texts below tell them
    // apart: departure is named after the first, and approach, tower and ground after the second.
    msc.loc_apt_wrl = 1;
    atc_fp_apt = d;
    atc_plan_filed = atc_plan_active = 1;
    atc_fp_step = 8;
    flt[0].onground_all = 1;
    // The roll-out ends between 12 and 9, so the tower keeps the aircraft at the first speed and
    // hands it to ground at the second.
    flt[0].V_msc = 12.0f;
    tick();
    EXPECT_EQ(atc_fp_step, 8);
    flt[0].V_msc = 9.0f;
    tick();
    EXPECT_EQ(atc_fp_step, 9);
    EXPECT_NE(said().find("make next turn-off contact ground 1 2 1 point "), std::string::npos) << said();

    const struct {
        int state;
        const char *text;
    } texts[] = {{4, "Home departure N123AB with you."},  {5, "Center, N123AB with you."},
                 {6, "Delta approach N123AB with you inbound."}, {7, "Delta tower N123AB with you inbound."},
                 {9, "Delta ground N123AB clear active."}, {3, "N123AB with you."}};
    for (const auto &t : texts) {
        atc_fp_step = t.state;
        char out[500];
        atc_menu_text(7, out);
        EXPECT_STREQ(out, t.text);
    }
}

// ---- Vectors to final ----------------------------------------------------------------------------

class AtcVectors : public Atc {
protected:
    float X = 0, Y = 0, Z = 0;
    void SetUp() override
    {
        // The base must run first, since it empties the airport and navaid lists that are filled
        // here.
        Atc::SetUp();
        add_airport("KDDD", "Delta", 0.0f, 1, {test_runway("09", 34.0f, -117.5f, 90.0f, 3000.0f)});
        add_nav(4, "IDELTA", 34.0f, -117.5f, 90.0f);  // final course due east onto the navaid
        add_nav(6, "GSDELTA ONE", 34.0f, -117.5f, 300090.0f);
        local(34.0f, -117.5f, 0.0f, &X, &Y, &Z);
        // The high cruise altitude does not limit the vectors' altitudes close in, and it is what
        // is assigned beyond 100 nm.
        atc_fp_alt_ft = 20000.0f;
        dvc.verbal_timeout = 1e9f;  // no traffic calls
    }
    // Aircraft `nm` before the navaid on a line `off` degrees from the final course, heading psi.
    void at(float nm, float off, float psi, float h_ft = 3000.0f)
    {
        const float b = (90.0f + off) / 57.2957795f;  // bearing from the aircraft to the navaid
        // From the navaid the aircraft is set back along the bearing: x falls with the sine and z
        // grows with the cosine, as z points south. With off = 0 the bearing is 90, so it stands
        // due west of the navaid on the final course. Both headings below get the same value, as
        // the fixture sets no magnetic variation.
        place(X - std::sin(b) * nm * NM, Z + std::cos(b) * nm * NM, h_ft * FT);
        flt[0].psi = flt[0].psi_mag = psi;
    }
    static int heading_said()
    {
        const std::string s = said();
        const std::size_t k = s.find(" heading ");
        if (k == std::string::npos) return -1;
        // The searched word with its two blanks is nine characters long, and the three digits are
        // a blank apart, so they stand at 9, 11 and 13 from its start. "2 7 0" gives 270; a text
        // with no heading gives -1 above.
        return (s[k + 9] - '0') * 100 + (s[k + 11] - '0') * 10 + (s[k + 13] - '0');
    }
};

TEST_F(AtcVectors, TheFirstAnswerGivesHeadingAndAltitudeThenEstablishment)
{
    at(10.0f, 0.0f, 90.0f);
    // After "request " come three letters for the kind of approach and then the navaid's name,
    // with nothing between them. The same text is kept as the pending request, which later ticks
    // answer again.
    atc_reply("request ILSIDELTA");
    EXPECT_NE(said().find("turn "), std::string::npos) << said();
    EXPECT_NE(said().find("maintain "), std::string::npos) << said();
    EXPECT_NE(said().find(" vectors IDELTA, if you would like another approach instead just tell me."), std::string::npos);
    EXPECT_EQ(atc_req_active, 1);
    EXPECT_STREQ(atc_req_text, "request ILSIDELTA");

    // The rows stand just either side of the three limits of being established: 8 degrees off the
    // course, 45 degrees between heading and course (134 against 136 on a course of 90), and some
    // 20 nm from the navaid. Each row breaks at most one of them.
    const struct {
        float nm, off, psi;
        int established;
    } cases[] = {{10.0f, 7.5f, 90.0f, 1}, {10.0f, 8.5f, 90.0f, 0}, {10.0f, 0.0f, 134.0f, 1},
                 {10.0f, 0.0f, 136.0f, 0}, {19.5f, 0.0f, 90.0f, 1}, {21.0f, 0.0f, 90.0f, 0}};
    for (const auto &c : cases) {
        // An established row ends the request and moves the plan on to the tower, so both are put
        // back here, and the next approach call is made due at once.
        atc_req_active = 1;
        atc_fp_step = 6;
        C_to_C("request ILSIDELTA", atc_req_text);
        atc_appr_next_time = 0.0f;
        at(c.nm, c.off, c.psi);
        const int before = speak_asked_count;
        tick();
        if (c.established) {
            EXPECT_NE(said().find("intercept localizer altimeter 29.92 cleared IDELTA contact tower."), std::string::npos)
                << c.nm << " " << c.off << " " << c.psi << ": " << said();
            EXPECT_EQ(atc_fp_step, 7);
            EXPECT_EQ(atc_req_active, 0);
            EXPECT_EQ(atc_handoff_wait, 1);
            // The test files no plan itself; handling the approach is expected to leave one filed
            // and active, so that the tower and ground steps can follow.
            EXPECT_EQ(atc_plan_filed + atc_plan_active, 2);
        } else {
            EXPECT_EQ(atc_req_active, 1) << c.nm << " " << c.off << " " << c.psi;
            EXPECT_EQ(said().find("intercept localizer"), std::string::npos);
            (void)before;
        }
    }
}

TEST_F(AtcVectors, TurnRadiusFollowsSpeedAndTheCircleTurnsAway)
{
    // Aircraft south of the course (L < 0): the side heading is 180, the intercept point lies
    // 1.1 r south of the gate; near its centre the vector points away, 180 degrees round.
    const struct {
        float kts, frac_of_r;  // distance from the intercept point as a part of the radius
        int heading;
    } cases[] = {{100.0f, 0.01f, 270}, {60.0f, 0.5f, 315}, {200.0f, 0.5f, 315}, {250.0f, 0.5f, 315}};
    for (const auto &c : cases) {
        // The radius grows from 1.5 nm at 100 knots by 0.025 nm a knot and is held between 1.5 and
        // 4. So 60 knots still gives 1.5, 200 gives exactly 4, and 250, which would be 5.25, gives
        // 4 too.
        const float r = fltlim((c.kts - 100.0f) * 0.025f + 1.5f, 1.5f, 4.0f) * NM;
        const float Xg = X - 9.0f * NM, Zi = Z + 1.1f * r;  // gate, then intercept point south of it
        // West of the intercept point by frac r: the bearing to it is 90, turned 135 (away).
        place(Xg - c.frac_of_r * r, Zi, 3000.0f * FT);
        flt[0].psi = flt[0].psi_mag = 0.0f;
        flt[0].V_ind_kts = c.kts;
        // With no request pending this one counts as new and gets a full answer with a heading in
        // it.
        atc_req_active = 0;
        atc_reply("request ILSIDELTA");
        // Inside the circle the turn away from the bearing is 180 - 90 * distance / radius. At
        // half the radius that is 135, and 90 - 135 is -45, said as 315; at a hundredth of it the
        // 179 degrees give -89, rounded by fives to 270.
        EXPECT_EQ(heading_said(), c.heading) << c.kts << ": " << said();
    }
    // Radius 1.5 nm at 100 kn and 4 nm at 200 kn: the same point is inside one circle, outside the other.
    const float Xg = X - 9.0f * NM;
    const struct {
        float kts;
        int inside;
    } radius[] = {{100.0f, 0}, {200.0f, 1}};
    for (const auto &c : radius) {
        const float r = (c.kts <= 100.0f ? 1.5f : 4.0f) * NM;
        place(Xg - 2.0f * NM, Z + 1.1f * r, 3000.0f * FT);
        flt[0].V_ind_kts = c.kts;
        atc_req_active = 0;
        atc_reply("request ILSIDELTA");
        const float di = 2.0f * NM;
        // Outside the circle the angle is that of the tangent to it, inside it grows from 90 at
        // the rim to 180 at the middle. At 2 nm and a radius of 1.5 it is 49, so the heading is
        // 41, said as 040. With a radius of 4 it is 135 and the heading 315. So an angle above 90
        // tells that the point is inside.
        const int a = di > r ? intround(std::asin(r / di) * 57.2957795f) : static_cast<int>(180.0f - 90.0f * di / r);
        EXPECT_EQ(heading_said(), intwrap(5 * intround((90 - a) / 5.0), 0, 359)) << c.kts << ": " << said();
        EXPECT_EQ(a > 90, c.inside != 0);
    }
}

TEST_F(AtcVectors, AltitudeStepsWithDistanceAndTheTerrainFloor)
{
    // The altitude rises in steps with distance, and beyond 100 nm it is the planned cruise
    // altitude. The ground under the aircraft plus 2000 ft, rounded to the nearest thousand, is
    // the floor: 5400 gives 7400 and so 7000, while 5600 gives 7600 and so 8000.
    const struct {
        float nm, ground_ft;
        int alt;
    } cases[] = {{14.0f, 0.0f, 4000},  {29.0f, 0.0f, 6000},  {59.0f, 0.0f, 10000}, {99.0f, 0.0f, 14000},
                 {101.0f, 0.0f, 20000}, {14.0f, 5000.0f, 7000}, {14.0f, 5400.0f, 7000}, {14.0f, 5600.0f, 8000}};
    for (const auto &c : cases) {
        // Being 30 degrees off the course, the aircraft cannot count as established, so the answer
        // is a vector with an altitude.
        at(c.nm, 30.0f, 0.0f, 3000.0f);
        env.local_y_cg = c.ground_ft * FT;
        atc_req_active = 0;
        atc_reply("request ILSIDELTA");
        EXPECT_NE(said().find("maintain " + std::to_string(c.alt) + " feet"), std::string::npos)
            << c.nm << " " << c.ground_ft << ": " << said();
    }
}

TEST_F(AtcVectors, PrecisionRadarGlideWords)
{
    const struct {
        float glide;
        const char *words;
    } cases[] = {{1.9f, ", well below glide path."},
                 {2.6f, ", slightly below glide path."},
                 {3.0f, ", on glide path."},
                 {3.5f, ", slightly above glide path."},
                 {4.5f, ", well above glide path."}};
    for (const auto &c : cases) {
        const float d = 1.5f * NM;
        // The height is found from the wanted glide angle over 1.5 nm, 2778 m: 3 degrees gives
        // about 146 m, or 478 ft. The aircraft is on the course and heads along it, so the heading
        // is expected to be OK in each row and the glide words alone change.
        at(1.5f, 0.0f, 90.0f, std::tan(c.glide / 57.2957795f) * d / FT);
        atc_req_active = 1;
        C_to_C("request PARGSDELTA ONE", atc_req_text);
        atc_appr_next_time = 0.0f;
        tick();
        EXPECT_NE(said().find(c.words), std::string::npos) << c.glide << ": " << said();
        EXPECT_NE(said().find("heading is OK"), std::string::npos);
    }
}

// ---- Replies ---------------------------------------------------------------------------------

TEST_F(Atc, UnplaceableRequestsAreAskedAgainAndChangeNothing)
{
    add_airport("KAAA", "Alpha", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    // A request that has the right form but names a place not found is written to the log and ends
    // the pending request. A text of no known kind gets the same spoken answer but no log entry.
    // The plan's step stays as it was in both cases.
    const struct {
        const char *request;
        bool logged;
    } cases[] = {{"request ILSNO SUCH", true}, {"request VECNowhere", true}, {"HELLO", false}, {"", false}};
    for (const auto &c : cases) {
        atc_req_active = 1;
        atc_fp_step = 6;
        const int logs = atc_log_count;
        atc_reply(c.request);
        EXPECT_EQ(said(), "Skylark one two three alpha bravo say again please") << c.request;
        EXPECT_EQ(atc_log_count, logs + (c.logged ? 1 : 0)) << c.request;
        if (c.logged) {
            EXPECT_EQ(atc_req_active, 0);
            EXPECT_NE(std::string(atc_log_last).find(c.request), std::string::npos);
        }
        EXPECT_EQ(atc_fp_step, 6);
    }
    // A position the flight lost (NaN) is not vectored from.
    flt[0].x = std::nanf("");
    atc_reply("request VECAlpha");
    EXPECT_EQ(said(), "Skylark one two three alpha bravo say again please");
}

TEST_F(Atc, LightsStepWithinTheirRangeAndNeedALocalAirport)
{
    add_airport("KAAA", "Alpha", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    // Levels run from 0 to 3, with a word of their own at each end. The last row starts from 13,
    // outside the range: it is first brought to 3 and then dimmed by one, which gives 2 and not
    // 12.
    const struct {
        const char *request;
        int from, to;
        const char *reply;
    } cases[] = {{"BRI", 3, 3, "the lights are already on at max!"}, {"BRI", 1, 2, "OK how does this look?"},
                 {"DIM", 0, 0, "the lights are off at this field right now!"},
                 {"DIM", 1, 0, "OK I will turn them off for you!"}, {"DIM", 13, 2, "OK how does this look?"}};
    for (const auto &c : cases) {
        apt_lite_level[0] = c.from;
        atc_reply(c.request);
        EXPECT_EQ(apt_lite_level[0], c.to) << c.request << " " << c.from;
        EXPECT_NE(said().find(c.reply), std::string::npos);
    }
    // Airport 5 has no entry in the local list, so there are no lights to switch. The request is
    // refused and the level of the first airport must stay 1.
    msc.loc_apt_wrl = 5;  // not in the region's list
    apt_lite_level[0] = 1;
    atc_reply("BRI");
    EXPECT_EQ(said(), "Skylark one two three alpha bravo say again please");
    EXPECT_EQ(apt_lite_level[0], 1);
}

TEST_F(Atc, EmergencyVectorsToTheNearestLongRunway)
{
    // The 100 m strip is too short to be offered, so the first call finds no field. The 1000 m one
    // added later is accepted though it has no tower.
    add_airport("KSSS", "Short", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 100.0f)});
    atc_plan_filed = atc_plan_active = atc_req_active = 1;
    atc_fp_step = 5;
    place(0.0f, 0.0f, 1000.0f);
    atc_reply("DEC");
    EXPECT_EQ(said(), "Skylark one two three alpha bravo squawk 7 7 0 0, I have no suitable field near you, say intentions.");
    // An emergency ends the plan, its step and the pending request even when no field can be
    // offered. None of the four goes below zero, so a sum of 0 means that each is 0.
    EXPECT_EQ(atc_plan_filed + atc_plan_active + atc_req_active + atc_fp_step, 0);
    add_airport("KLLL", "Long", 0.0f, 0, {test_runway("06", 34.3f, -117.5f, 60.0f, 1000.0f)});
    atc_reply("DEC");
    EXPECT_NE(said().find("squawk 7 7 0 0 turn "), std::string::npos) << said();
    EXPECT_NE(said().find(" vectors Long, they are about "), std::string::npos) << said();
}

TEST_F(Atc, ACarrierCloseByGetsOnlyTheCallSign)
{
    place(0.0f, 0.0f, 300.0f);
    // North is -z, so the ship lies 0.4 nm ahead and then 12 nm. Boat 0 answers the carrier call
    // and boat 1 the frigate call. Close by there is no vector worth giving, and the reply stops
    // after the call sign.
    env.boat_x[0] = 0.0f, env.boat_y[0] = 0.0f, env.boat_z[0] = -0.4f * NM, env.boat_psi[0] = 0.0f;
    atc_reply("CAR");
    EXPECT_EQ(said(), "Skylark one two three alpha bravo ");
    env.boat_z[0] = -12.0f * NM;
    atc_reply("CAR");
    EXPECT_NE(said().find("vectors for the nearest carrier, he is 12 miles from your current position, heading 3 6 0 degrees at 29 knots true."),
              std::string::npos)
        << said();
    // Asking for vectors to a ship also switches the ships on; the fixture puts the setting back.
    EXPECT_EQ(set.show_ships, 1);
    env.boat_x[1] = 1e8f;  // far outside the region
    atc_reply("FRI");
    EXPECT_NE(said().find(" I could not find any frigates in the area!"), std::string::npos);
}

TEST_F(Atc, LongNamesAreCutNeverOverrun)
{
    std::string name(39, 'W');
    const int a = add_airport("KWWW", name.c_str(), 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    // Filling the whole field leaves no terminator, so the call sign has to be read by the field's
    // size and not up to a zero. The 450 letters below then make the full reply longer than its
    // buffer.
    std::memset(pln[0].tailnum, 'Q', sizeof pln[0].tailnum);  // no terminating zero at all
    C_to_C(std::string(450, 'P').c_str(), atc_acf_type);
    char out[500];
    atc_atis(a, 'C', out, 1);
    EXPECT_EQ(std::string(out).rfind(name + " information charlie. ", 0), 0u);
    atc_reply(("request LAN" + name).c_str());
    // The reply is cut and not refused: 499 characters and the closing zero fill 500, the size of
    // the text buffers used here.
    EXPECT_EQ(std::strlen(speak_asked_text), 499u);
}

// ---- The window ---------------------------------------------------------------------------------

TEST_F(Atc, WindowClicksOnHiddenRowsAndEmptyListPlacesOnlyClose)
{
    add_airport("KAAA", "Alpha", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    flt[0].onground_all = 1;
    const int before = speak_asked_count;
    // These rows are blank or not on offer to an aircraft on the ground with no plan. Choosing one
    // closes the window without a word, and since it is closed choose() opens it afresh on the
    // menu for the next row.
    for (int row : {4, 9, 12, 19, 27}) {
        choose(row);
        EXPECT_EQ(atc_window_on, 0) << row;
        EXPECT_EQ(atc_page, 0) << row;
    }
    flt[0].onground_all = 0;
    choose(12);  // vectors: the airport list
    EXPECT_EQ(atc_window_on, 1);
    EXPECT_EQ(atc_page, 3);
    // One airport fills one place of the list, so the second column is empty there and the choice
    // just closes the window, sending no request.
    atc_col = 1, atc_row = 0;  // no second column
    atc_window(1);
    EXPECT_EQ(atc_window_on, 0);
    EXPECT_EQ(speak_asked_count, before);

    choose(0);
    EXPECT_EQ(windows_opened, (std::vector<std::string>{"24 fram ATC"}));
    EXPECT_STREQ(atc_fp_depart, "KAAA");
}

// The keys work the calls alone: Return opens the window on the expected call, the arrows
// step from one shown call to the next over the blank rows, and Return never spends itself on
// a blank row the mouse left highlighted.
TEST_F(Atc, TheKeysStepFromCallToCallAndReturnMakesOne)
{
    add_airport("KAAA", "Alpha", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    flt[0].onground_all = 1;  // on the ground at a towered airport, no plan filed
    inp.mx = 300.0f, inp.my = 100.0f;
    // This row is not on offer on the ground, so atc_open() has to move the highlight and may not
    // keep the old place.
    atc_row = 17;  // where the last use left it
    atc_open();
    EXPECT_EQ(atc_window_on, 1);
    EXPECT_EQ(atc_row, 0) << "the expected call";
    const struct {
        int from, rows, to;
    } steps[] = {
        {0, 1, 2},    // over the hidden amendment
        {3, 1, 10},   // over the blank row, the hidden pick-up, close and check-in calls
        {10, -1, 3},
        {11, 1, 18},  // over the airborne requests
        {26, 1, 26},  // nothing below the last call
        {0, -1, 0},
        {4, 1, 10},   // from a blank row the mouse left
    };
    for (const auto &s : steps) {
        atc_row = s.from;
        // The first number is the rows to move and the second the columns. The highlight goes on
        // to the next call on offer in that direction and stays where it is when there is none.
        atc_arrow(s.rows, 0);
        EXPECT_EQ(atc_row, s.to) << "from " << s.from << " by " << s.rows;
    }
    // Return on a blank row: the highlight goes to the nearest call and nothing is said.
    const int said_before = speak_asked_count;
    for (int blank : {4, 9, 17, 21, 27}) {
        atc_row = blank;
        // This is where Return differs from atc_window(1), which closes the window on a blank row.
        // Here the window stays open and the highlight moves by at most two rows to a call on
        // offer, so a second Return would make that call.
        atc_return();
        EXPECT_EQ(atc_window_on, 1) << blank;
        EXPECT_NE(atc_row_avail[atc_row], 0) << blank;
        EXPECT_LE(std::abs(atc_row - blank), 2) << blank;
    }
    EXPECT_EQ(speak_asked_count, said_before);
    EXPECT_TRUE(windows_opened.empty());
    // On a call, Return makes it.
    atc_row = 0;
    atc_return();
    EXPECT_EQ(windows_opened, (std::vector<std::string>{"24 fram ATC"}));
}

// "File flight plan" opens the filing window on a plan that can be filed as it stands: from
// the airport here, to an airport (here, unless it already names one), at a cruise altitude
// 3,000 ft above the field unless one was chosen.
TEST_F(Atc, FilingStartsFromHereToAnAirportAtACruiseAltitude)
{
    add_airport("KAAA", "Alpha", 1159.0f * FT, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    add_airport("KBBB", "Bravo", 0.0f, 1, {test_runway("06", 34.5f, -117.5f, 60.0f, 2000.0f)});
    flt[0].onground_all = 1;
    // KMMM is in no list, so like an empty destination it is replaced by the airport here, while
    // the known KBBB stays. The field's 1159 ft plus 3000 is 4159, which is taken up to 4500; an
    // altitude already chosen, 9000, is kept.
    const struct {
        const char *dest_before;
        float alt_before;
        const char *dest;
        float alt;
    } cases[] = {{"KMMM", 0.0f, "KAAA", 4500.0f}, {"", 0.0f, "KAAA", 4500.0f}, {"KBBB", 9000.0f, "KBBB", 9000.0f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dest_before);
        // An outdated departure is put in for each row, so it is seen to be replaced and not just
        // left over from the row before.
        C_to_C("KMMM", atc_fp_depart);
        C_to_C(c.dest_before, atc_fp_dest);
        atc_fp_alt_ft = c.alt_before;
        choose(0);
        EXPECT_STREQ(atc_fp_depart, "KAAA");
        EXPECT_STREQ(atc_fp_dest, c.dest);
        EXPECT_FLOAT_EQ(atc_fp_alt_ft, c.alt);
    }
}

TEST_F(Atc, ListsShowOnlyTheRegionAndCutGlideSlopeNames)
{
    add_airport("KTWR", "Towered", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    add_airport("KOPN", "Open", 0.0f, 0, {test_runway("06", 34.1f, -117.5f, 60.0f, 2000.0f)});
    const int far = add_airport("KFAR", "Far", 0.0f, 1, {test_runway("06", 40.0f, -100.0f, 60.0f, 2000.0f)});
    // add_airport() marks its airport as in the region and lists it, so the mark is taken off by
    // hand. The filter then has to go by the mark, not by the local list.
    vec_apt[far].inreg = 0;
    // Pages 1 and 4 list airports with a tower, 2 those without, and 3 both kinds. Page 5 lists
    // navaids, so no airport may pass there.
    const struct {
        int page;
        std::vector<int> listed;
    } cases[] = {{1, {0}}, {2, {1}}, {3, {0, 1}}, {4, {0}}, {5, {}}};
    for (const auto &c : cases) {
        atc_page = c.page;
        std::vector<int> listed;
        for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a)
            if (atc_apt_filter(a)) listed.push_back(a);
        EXPECT_EQ(listed, c.listed) << c.page;
    }
    add_nav(6, "GS RUNWAY 24 LEFT", 34.0f, -117.5f, 300240.0f);
    add_nav(6, "GS ELSEWHERE", 40.0f, -100.0f, 300240.0f);
    vec_nav[1].inreg = 0;
    atc_window_on = 1;
    atc_page = 7;
    char shown[500];
    atc_list_text(0, shown);
    // The shown name is cut to eight characters, while the request made below carries the full
    // name. It has to, because the navaid is looked up again by the name in the request text.
    EXPECT_STREQ(shown, "GS RUNWA");
    atc_list_text(1, shown);
    EXPECT_STREQ(shown, "");
    atc_mouse_x = inp.mx, atc_mouse_y = inp.my;
    atc_col = atc_row = 0;
    // The request is answered as soon as it is made, so the aircraft needs a place in the air
    // first.
    place(0.0f, 0.0f, 1000.0f);
    atc_window(1);
    EXPECT_STREQ(atc_req_text, "request PARGS RUNWAY 24 LEFT");
}

TEST_F(Atc, HalfAPixelOfMouseLeavesTheKeyHighlight)
{
    // An empty navaid list: a click only closes it, after the highlight has followed the mouse.
    inp.mx = 100.0f, inp.my = 600.0f;
    atc_page = 5;
    atc_window_on = 1;
    // The remembered place differs from the mouse by far more than a pixel, so the highlight
    // follows the mouse, here to row 14 of column 0. That is the mouse's own place the rows below
    // are measured from.
    atc_mouse_x = atc_mouse_y = 0.0f;
    atc_window(1);
    EXPECT_EQ(atc_row, 14);
    EXPECT_EQ(atc_col, 0);
    // A shift of half a pixel leaves the highlight where the keys put it, at 3 and 2. Moving 10.6
    // up reaches the row above, 13, and 200 to the right the next column.
    const struct {
        float dx, dy;
        int row, col;
    } cases[] = {{0.5f, 0.0f, 3, 2}, {0.0f, -0.5f, 3, 2}, {-0.5f, 0.5f, 3, 2}, {0.0f, 10.6f, 13, 0}, {200.0f, 0.0f, 14, 1}};
    for (const auto &c : cases) {
        atc_row = 3, atc_col = 2;  // keys moved it
        inp.mx = 100.0f + c.dx, inp.my = 600.0f + c.dy;
        // The click of the row before closed the window, as the list is empty, so it is opened
        // again by hand.
        atc_window_on = 1;
        atc_window(1);
        EXPECT_EQ(atc_row, c.row) << c.dx << " " << c.dy;
        EXPECT_EQ(atc_col, c.col) << c.dx << " " << c.dy;
        // The mouse and its remembered place go back to the start together, so the next row's
        // shift is measured from 100, 600 and the return itself is not taken for a movement.
        inp.mx = 100.0f, inp.my = 600.0f;
        atc_mouse_x = inp.mx, atc_mouse_y = inp.my;
    }
}

// ---- Broadcasts and traffic ----------------------------------------------------------------------

TEST_F(Atc, WeatherBroadcastCloudsVisibilityAndTemperature)
{
    const int a = add_airport("KAAA", "Alpha", 0.0f, 1, {test_runway("06", 34.0f, -117.5f, 60.0f, 2000.0f)});
    atm.vis_rep = 20000.0f;
    // The cloud base is rounded more coarsely as it gets higher: 850 is said as it is, 2540
    // becomes 2500 and 12300 becomes 12500.
    const struct {
        float base_ft;
        const char *said;
    } clouds[] = {{2540.0f, "Sky conditions 2500 broken "}, {850.0f, "Sky conditions 850 broken "},
                  {12300.0f, "Sky conditions 12500 broken "}};
    for (const auto &c : clouds) {
        atm.cld_type[0] = 3;
        atm.base_h_MSL[0] = c.base_ft * FT;
        char out[500];
        atc_atis(a, 'D', out, 1);
        EXPECT_NE(std::string(out).find(c.said), std::string::npos) << out;
        EXPECT_EQ(std::string(out).rfind("Alpha information delta. 0 hundred zooloo weather. ", 0), 0u) << out;
    }
    atm.cld_type[0] = 0;
    // This is half a nautical mile, or 3038 ft, low enough for the runway visual range to be
    // given, here rounded to 3000.
    atm.vis_rep = 926.0f;
    char out[500];
    atc_atis(a, 'D', out, 1);
    EXPECT_NE(std::string(out).find("Sky clear R V R 3000. "), std::string::npos) << out;
    EXPECT_NE(std::string(out).find("altimeter 29.92. Arriving and departing runway 0 6. Advise on initial contact you have delta."),
              std::string::npos)
        << out;
    // The temperature at the field, 2 degrees a thousand feet below the sea level's; the set
    // weather's dew point as the briefing tells it, 2 degrees below that a mile of visibility:
    // never above the temperature, as the first flight's weather once had it (-7, dewpoint 0).
    const struct {
        float sea_C, field_ft, vis_nm;
        const char *said;
    } temperatures[] = {{15.0f, 5000.0f, 0.5f, "Temperature 5 dewpoint 4. "},
                        {-5.0f, 1159.0f, 3.0f, "Temperature -7 dewpoint -13. "},
                        {20.0f, 0.0f, 10.0f, "Temperature 20 dewpoint 0. "}};
    for (const auto &t : temperatures) {
        con.sl_T_cel = t.sea_C, vec_apt[a].h = t.field_ft * FT, atm.vis_rep = t.vis_nm * 1852.0f;
        atc_atis(a, 'D', out, 1);
        EXPECT_NE(std::string(out).find(t.said), std::string::npos) << out;
    }
}

TEST_F(Atc, TrafficCallsWaitForAQuietFrequency)
{
    dvc.verbal_timeout = clk.elapsed_time + 1.0f;
    const int before = speak_asked_count;
    // The frequency stays busy for another second of a clock that stands still here, so none of
    // the 50 calls may speak, whatever the dice give.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(atc_traffic_advisory(1, 1), 0);
    EXPECT_EQ(speak_asked_count, before);
    // Above 20,000 ft the vector calls are left out; the rest still come.
    dvc.verbal_timeout = 0.0f;
    place(0.0f, 0.0f, 25000.0f * FT);
    int vectors = 0, spoken = 0;
    for (int i = 0; i < 200; ++i) {
        const int n = speak_asked_count;
        // A spoken call makes the frequency busy in its turn, so the timeout is cleared each time
        // round; otherwise the later tries would be blocked and prove nothing.
        dvc.verbal_timeout = 0.0f;
        atc_traffic_advisory(1, 1);
        spoken += speak_asked_count - n;
        vectors += said().find("vectors around") != std::string::npos;
    }
    EXPECT_EQ(vectors, 0);
    EXPECT_GT(spoken, 0);
}

// ---- Carrier calls ----------------------------------------------------------------------------------

TEST_F(Atc, SignalOfficerWindowBallAndCorrections)
{
    env.boat_x[0] = env.boat_y[0] = env.boat_z[0] = 0.0f;
    env.boat_psi[0] = 8.0f;  // the angled deck points north
    // The eye south of the carrier, on the deck's line, at a glide angle and distance.
    auto eye = [](float nm, float glide_deg) {
        // The eye is set 17 m above the ship's origin plus the tangent of the glide angle times
        // the distance. At 2 nm and 3 degrees that is 17 + 194, or 211 m. Positive z is south of
        // the ship, from where the deck is approached.
        const float d = nm * NM;
        ren.view_xyz[0] = 0.0f;
        ren.view_xyz[2] = d;
        ren.view_xyz[1] = 17.0f + std::tan(glide_deg / 57.2957795f) * d;
        flt[0].psi = 0.0f;
    };
    // The window reaches 5 nm out and starts above 0.9 degrees; outside it both calls are silent.
    // The first call inside asks for the ball, the second corrects: low or slow asks for power,
    // high or fast for power off, and close in, at 0.2 nm, these become a wave-off or a call for
    // attitude. With a collective no correction is given.
    const struct {
        float nm, glide, alpha;
        int collective;
        const char *first, *second;  // null: silence
    } cases[] = {
        {5.0f, 3.0f, 8.0f, 0, "Call the ball, I L S 1 0 8 point 0 0, heading 3 6 0", nullptr},
        {2.0f, 1.0f, 8.0f, 0, "Call the ball", "Power"},
        {2.0f, 7.0f, 8.0f, 0, "Call the ball", "Power Off"},
        {2.0f, 3.0f, 4.0f, 0, "Call the ball", "Power Off"},
        {2.0f, 3.0f, 14.0f, 0, "Call the ball", "Power"},
        {0.2f, 7.0f, 8.0f, 0, "Call the ball", "Wave Off!"},
        {0.2f, 3.0f, 4.0f, 0, "Call the ball", "Attitude!"},
        {2.0f, 1.0f, 8.0f, 1, "Call the ball", nullptr},
        {5.1f, 3.0f, 8.0f, 0, nullptr, nullptr},
        {2.0f, 0.9f, 8.0f, 0, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        // With the mark cleared, the first check of each row is again the first one inside the
        // window, and the second gives the correction.
        lso_called = 0;
        eye(c.nm, c.glide);
        flt[0].alpha = c.alpha;
        pln[0].has_collective = c.collective;
        int n = speak_asked_count;
        atc_lso_calls();
        if (c.first) EXPECT_EQ(said().rfind(c.first, 0), 0u) << c.nm << " " << c.glide << ": " << said();
        else EXPECT_EQ(speak_asked_count, n) << c.nm << " " << c.glide;
        n = speak_asked_count;
        atc_lso_calls();
        if (c.second) EXPECT_EQ(said(), c.second) << c.nm << " " << c.glide << " " << c.alpha;
        else EXPECT_EQ(speak_asked_count, n) << c.nm << " " << c.glide << " " << c.alpha;
    }
    // Out of the window for one check, back in: the ball is called again.
    eye(2.0f, 3.0f);
    flt[0].alpha = 8.0f;
    pln[0].has_collective = 0;
    atc_lso_calls();
    // A check made outside the window clears lso_called, which is what lets the next approach
    // begin with the ball call again.
    eye(6.0f, 3.0f);
    atc_lso_calls();
    EXPECT_EQ(lso_called, 0);
    eye(2.0f, 3.0f);
    atc_lso_calls();
    EXPECT_EQ(said().rfind("Call the ball", 0), 0u);
}

// ---- A whole flight -----------------------------------------------------------------------------

// From KSBD to KLAX under an instrument plan: filed and picked up from the window, cleared,
// taxi, take-off, departure, center, approach with vectors onto KLAX's ILS, tower, ground.
// Every transmission is spoken and shown on the message line.
TEST_F(Atc, ScriptedFlightFromKsbdToKlax)
{
    const int ksbd = add_airport("KSBD", "San Bernardino Intl", 353.0f, 1,
                                 {test_runway("06", 34.0954f, -117.235f, 64.0f, 3052.0f)});
    const int klax = add_airport("KLAX", "Los Angeles Intl", 38.0f, 1,
                                 {test_runway("06L", 33.9425f, -118.408f, 69.0f, 2720.0f)});
    // The course of 249 is the 69 degrees of runway 06L turned round, so this localizer serves its
    // other end. That is why the landing clearance later names runway 24 right.
    add_nav(4, "ILAX 24R", 33.9490f, -118.385f, 249.0f, 38.0f);
    msc.loc_apt_wrl = ksbd;
    atc_fp_alt_ft = 8000.0f;
    float X, Y, Z;
    local(34.0954f, -117.235f, 353.0f, &X, &Y, &Z);
    place(X, Z, 353.0f);
    flt[0].onground_all = 1;

    int transmissions = speak_asked_count;
    auto heard = [&](const char *part) {
        // Exactly one new transmission since the last check is required, so a missing reply and an
        // extra one both fail. The count is then taken over for the next step, and the message
        // line must show the spoken text.
        EXPECT_EQ(speak_asked_count, transmissions + 1) << part;
        transmissions = speak_asked_count;
        EXPECT_STREQ(dvc.verbal_string, speak_asked_text);
        EXPECT_NE(said().find(part), std::string::npos) << part << " -- " << said();
    };
    // Runs the clock until the state is reached, checking in again after a traffic hand-off.
    auto until = [&](int state, int seconds) {
        for (int i = 0; i < seconds && atc_fp_step != state; ++i) {
            // A traffic hand-off in the center step leaves the plan waiting for a check-in, which
            // would hold it there for good. When step 5 is itself the goal the loop has ended by
            // then, so nothing is said.
            if (state != 5 && atc_handoff_wait && atc_fp_step == 5) choose(7);
            tick();
        }
        // How many transmissions came while waiting is not known, so the count is taken afresh for
        // the next heard().
        transmissions = speak_asked_count;
        EXPECT_EQ(atc_fp_step, state);
    };

    choose(0);
    EXPECT_EQ(windows_opened, (std::vector<std::string>{"24 fram ATC"}));
    EXPECT_STREQ(atc_fp_depart, "KSBD");
    C_to_C("KLAX", atc_fp_dest);
    // This stands for what the filing window does when its plan is accepted. Filing alone is
    // silent; the plan becomes active by the pick-up call in row 5, and the clearance comes with
    // the next tick.
    atc_file_flight_plan(klax);
    EXPECT_EQ(atc_plan_filed, 1);
    EXPECT_EQ(speak_asked_count, transmissions);
    choose(5);
    EXPECT_EQ(atc_plan_active, 1);
    tick();
    heard("cleared as filed maintain at or below 3000 expect 8000 10 minutes after departure.");
    EXPECT_EQ(atc_fp_step, 3);
    atc_window_on = 1;
    atc_row = 0;
    atc_window(1);  // the hidden row closes the window, and recomputed the expected calls
    // A row's mark is 0 when it is not on offer, and 2 marks the call expected next, here the
    // request to taxi. Row 11 after it is the request for take-off.
    EXPECT_EQ(atc_row_avail[10], 2);
    choose(10);
    heard("taxi runway 0 6.");
    choose(11);
    heard("fly runway heading cleared for take off runway 0 6.");

    flt[0].onground_all = 0;
    // place() sets neither this height nor the on-ground flag, so the take-off needs all three
    // changes before the plan can see that the aircraft has left.
    flt[0].y_agl = 300.0f;
    place(X, Z, 700.0f);
    tick();
    heard("contact departure.");
    choose(7);
    heard("radar contact. Climb to 8000 approved, proceed on course to Los Angeles Intl.");
    until(5, 60);
    EXPECT_NE(said().find("contact center "), std::string::npos) << said();
    choose(7);
    heard("roger proceed on course to Los Angeles Intl altimeter 29.92. ");

    float LX, LY, LZ;
    local(33.9425f, -118.408f, 0.0f, &LX, &LY, &LZ);
    // Fifteen miles east of the airport is inside the hand-off distance at any height, so center
    // passes the aircraft on at its next check.
    place(LX + 15.0f * NM, LZ, 8000.0f * FT);
    flt[0].V_ind_kts = 200.0f;
    until(6, 60);
    EXPECT_NE(said().find("contact Los Angeles Intl approach on "), std::string::npos) << said();
    choose(7);
    // No approach was asked for: checking in with approach is enough, and the controller chooses
    // the localizer by itself and leaves it pending for the steps that follow.
    heard(" vectors ILAX 24R, if you would like another approach instead just tell me.");
    EXPECT_EQ(atc_req_active, 1);

    // On the localizer, 12 nm out on the course of 249 and heading along it.
    float NX, NY, NZ;
    local(33.9490f, -118.385f, 38.0f, &NX, &NY, &NZ);
    const float b = 249.0f / 57.2957795f;
    // The course is 249, so both sine and cosine are negative and the aircraft lands east and a
    // little north of the navaid. Twelve miles, no angle off the course and a matching heading
    // meet the three limits for being established.
    place(NX - std::sin(b) * 12.0f * NM, NZ + std::cos(b) * 12.0f * NM, 3000.0f * FT);
    flt[0].psi = flt[0].psi_mag = 249.0f;
    until(7, 60);
    EXPECT_NE(said().find("intercept localizer altimeter 29.92 cleared ILAX 24R contact tower."), std::string::npos)
        << said();
    EXPECT_EQ(atc_fp_apt, klax);
    char text[500];
    atc_menu_text(7, text);
    EXPECT_STREQ(text, "Los Angeles Intl tower N123AB with you inbound.");
    choose(7);
    // The fixture's zeroed atmosphere gives calm wind, so the localizer decides the runway.
    heard("Wind calm, cleared to land runway 2 4 right Los Angeles Intl.");
    EXPECT_EQ(atc_fp_step, 8);

    flt[0].onground_all = 1;
    flt[0].V_msc = 5.0f;
    tick();
    heard("make next turn-off contact ground 1 2 1 point ");
    choose(7);
    heard("taxi to the ramp.");
    // Checking in with ground ends the flight: the plan is neither filed nor active afterwards.
    EXPECT_EQ(atc_plan_filed + atc_plan_active, 0);
}

}  // namespace

}  // namespace pilot_io_atc_test
