// The systems update's own steps: clocks and logbook times, landings and cross-country
// time, the ships' navaids and the frame-rate visibility.
#include "systems_fixture.H"
#include "HL_CLOCK.H"
#include "HL_MENUS.H"
#include "IO_PRF.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

#include <cmath>

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_systems_test {

namespace {

class Systems : public SystemsWorld {};

// The user plane in the air, well clear of the ground, or with its wheels on it.
void in_the_air() { flt[0].onground_any = 0, flt[0].y_agl = 300.0f; }
void on_the_ground() { flt[0].onground_any = 1, flt[0].y_agl = 0.0f; }

// Airports of these ids, in this order, with nothing else.
void airports(std::initializer_list<const char *> ids)
{
    for (const char *id : ids) {
        vec_apt_struct a = zero_apt;
        copy_field(a.id, sizeof a.id, id);
        vec_apt.push_back(a);
    }
}

// Night is logged while the sky is dark: the sun more than 6 degrees below the horizon, as the
// sky draws it (a winter evening is dark at half past six, a summer one still light at a
// quarter past seven).
TEST_F(Systems, LogbookTimesFollowVisibilityAndNight)
{
    struct row {
        float vis_nm, zulu_hour, lat, lon;
        int day;  // since the first of January
        float inst, night;
    } rows[] = {
        {2.0f, 12.0f, 0.0f, 0.0f, 0, 0.01f, 0.0f},        // instrument conditions by day
        {5.0f, 12.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f},         // visual by day
        {5.0f, 20.0f, 0.0f, 0.0f, 0, 0.0f, 0.01f},        // visual at night
        {2.0f, 4.5f, 0.0f, 0.0f, 0, 0.01f, 0.01f},        // instrument before dawn
        {5.0f, 2.5f, 33.94f, -118.4f, 10, 0.0f, 0.01f},   // Los Angeles, 18:30 in January
        {5.0f, 3.25f, 33.94f, -118.4f, 172, 0.0f, 0.0f},  // Los Angeles, 19:15 in June
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.vis_nm << " nm, " << r.zulu_hour << " h Z at " << r.lat << ", " << r.lon
                                        << " on day " << r.day);
        fresh();
        msc.log_index = 3;
        atm.vis_flight = r.vis_nm * con.nmtomtrs;
        flt[0].lat = r.lat, flt[0].lon = r.lon;
        msc.locl_date_jan1 = r.day;
        msc.zulu_time = r.zulu_hour * 3600.0f;
        msc.locl_time = fltwrap(msc.zulu_time + 3600.0f * static_cast<float>(intround(r.lon / 15.0f)), 0.0f, 86400.0f);
        clk.prd = 0.05f;
        frames(720);  // 36 s
        EXPECT_NEAR(msc.log_flit_time[3], 0.01f, 1e-5f);
        EXPECT_NEAR(msc.log_inst_time[3], r.inst, 1e-5f);
        EXPECT_NEAR(msc.log_nigt_time[3], r.night, 1e-5f);
        EXPECT_NEAR(msc.zulu_time, r.zulu_hour * 3600.0f + 36.0f, 3.0f);  // float seconds of the day
    }
}

TEST_F(Systems, NewFlightOpensLogbookLineAndBadIndexIsLeftAlone)
{
    msc.log_index = -1;
    msc.init_time = 0.5f;
    frames(1);
    EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "logbook"), 1);
    msc.init_time = 1.0f;
    frames(1);
    EXPECT_EQ(std::count(calls.log.begin(), calls.log.end(), "logbook"), 1);
    // A line index outside the logbook (a damaged file) writes nowhere.
    for (int bad : {-1, static_cast<int>(LOG_ENTRIES), 1 << 30}) {
        msc.log_index = bad;
        in_the_air();
        frames(2);
        on_the_ground();
        msc.totl_time += 100.0f;
        frames(1);
    }
    EXPECT_EQ(msc.log_flit_time[0], 0.0f);
    EXPECT_EQ(msc.log_numb_land[LOG_ENTRIES - 1], 0);
}

// A new flight opens its logbook line once, at its first frame, from the airport it starts at:
// the airport nearest the aircraft may change under it in its first second (a heliport nearer
// a final than the runway's airport). It starts with the ground state it stands in (a flight
// set on a runway from the air lands nowhere), and its first touchdown counts however early in
// the run it comes.
TEST_F(Systems, ANewFlightOpensItsLineOnceAndStartsAfresh)
{
    std::vector<int> opened_at;  // the current airport each time the line was opened
    static std::vector<int> *seen = nullptr;
    seen = &opened_at;
    fm_services.logbook_new_entry = [] { seen->push_back(msc.loc_apt_wrl); };
    airports({"KLAX", "1CL9"});
    msc.log_index = 0;
    in_the_air();
    frames(10);  // airborne in an old flight
    // The new flight, standing on a runway of the first airport.
    msc.init_time = 0.0f, msc.loc_apt_wrl = 0;
    on_the_ground();
    clk.prd = 0.05f;
    for (int n = 0; n < 30; ++n) {
        update_systems();
        msc.init_time += clk.prd, msc.totl_time += clk.prd;
        if (n == 3) msc.loc_apt_wrl = 1;  // the nearest airport, as the sweep finds it
    }
    EXPECT_EQ(opened_at, std::vector<int>{0});
    EXPECT_EQ(msc.log_numb_land[0], 0) << "standing on the runway at the start is no landing";
    // A run two seconds old: its first touchdown is a landing.
    systems_reset();
    msc.totl_time = 2.0f;
    in_the_air();
    frames(10);
    on_the_ground();
    frames(1);
    EXPECT_EQ(msc.log_numb_land[0], 1);
    // A second flight restarts at once from the air: again one line.
    msc.init_time = 0.0f;
    in_the_air();
    frames(3);
    EXPECT_EQ(opened_at.size(), 2u);
}

// A touchdown is a landing only when the flight climbed clear of the ground (50 ft) since its
// wheels last touched it: the gear settling onto the runway at a start (whose first frame reads
// the wheels off the ground), a hop in a gust on the take-off roll and a hop on the rollout are
// none, and a flight of nothing else never flew, so the next start may take over its line.
TEST_F(Systems, OnlyATouchdownAfterClimbingClearOfTheGroundIsALanding)
{
    const float down = -1.0f;  // the wheels on the ground
    struct leg {
        float seconds, agl;
    };
    const struct {
        const char *name;
        std::vector<leg> legs;
        int landings;
        bool flew;
    } rows[] = {
        {"a start: its first frame before the wheels touch, then at rest", {{0.05f, 0.003f}, {25.0f, down}}, 0, false},
        {"a hop in a gust on the take-off roll", {{40.0f, down}, {2.0f, 1.0f}, {30.0f, down}}, 0, false},
        {"a float at 14 m and down again", {{40.0f, down}, {20.0f, 14.0f}, {10.0f, down}}, 0, false},
        {"a take-off to 16 m and down again", {{40.0f, down}, {20.0f, 16.0f}, {10.0f, down}}, 1, true},
        {"a final start and a landing", {{60.0f, 300.0f}, {10.0f, down}}, 1, true},
        {"a landing and a hop on the rollout", {{60.0f, 300.0f}, {70.0f, down}, {2.0f, 1.0f}, {10.0f, down}}, 1, true},
        {"a landing and a touch-and-go", {{60.0f, 300.0f}, {10.0f, down}, {120.0f, 300.0f}, {10.0f, down}}, 2, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        fresh();
        msc.log_index = 0;
        msc.init_time = 0.0f;
        clk.prd = 0.05f;
        for (const leg &l : r.legs)
            for (float t = 0.0f; t < l.seconds - 0.001f; t += clk.prd) {
                if (l.agl < 0.0f) on_the_ground();
                else flt[0].onground_any = 0, flt[0].y_agl = l.agl;
                update_systems();
                msc.init_time += clk.prd, msc.totl_time += clk.prd;
            }
        EXPECT_EQ(msc.log_numb_land[0], r.landings);
        // The next flight's first frame.
        msc.init_time = 0.0f;
        frames(1);
        EXPECT_EQ(logbook_flight_flew() != 0, r.flew);
    }
}

// The landing's airport is the one whose runway the wheels are on; off the runways (a bounce
// onto the grass beside one), the airport of the nearest runway the aircraft can land on: near
// a big airport the nearest airport by its first runway may be a heliport next door, and a
// touchdown there made a KLAX-KLAX flight 0.1 h cross-country. Cross-country time is flown from
// the airport the flight left to a landing elsewhere, its first landing too.
TEST_F(Systems, ALandingIsLoggedAtTheAirportOfTheRunwayUnderTheWheelsAndCrossCountryFromTheDeparture)
{
    // KLAX's runway a little west of the aircraft, a heliport's pad nearer, KSBD far off.
    const auto add = [](const char *id, int type, const char *pad, float lat, float lon) {
        vec_apt_struct a = zero_apt;
        copy_field(a.id, sizeof a.id, id);
        a.type = type;
        vec_rwy_struct r = zero_rwy;
        copy_field(r.numstr, sizeof r.numstr, pad);
        r.lat = lat, r.lon = lon, r.len = 3000.0f, r.width = 45.0f;
        r.surf_tex = pad[0] == 'H' ? TEX_HELIPAD : TEX_RWY_LINE;
        a.rwy.push_back(r);
        vec_apt.push_back(a);
    };
    const float hour = 1.0f / 3600.0f;
    const struct {
        const char *name, *departed;
        int runway_of[2];  // the airport of the runway under the wheels at each touchdown, -1 none
        const char *dest;
        float cross_country_s;  // airborne seconds logged as cross-country
    } rows[] = {
        {"KLAX to KLAX's runway", "KLAX", {0, 0}, "KLAX", 0.0f},
        {"KLAX to KLAX, bouncing onto its grass", "KLAX", {0, -1}, "KLAX", 0.0f},
        {"KSBD to KLAX, then a touch-and-go there", "KSBD", {0, 0}, "KLAX", 50.0f},
        {"no departure known, to KLAX", "", {0, 0}, "KLAX", 0.0f},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        fresh();
        add("KLAX", 1, "06", 33.95f, -118.42f);
        add("1CL9", 17, "H1", 33.9501f, -118.4101f);
        add("KSBD", 1, "06", 34.09f, -117.24f);
        flt[0].lat = 33.95f, flt[0].lon = -118.41f;
        msc.loc_apt_wrl = 1;  // the heliport is nearest
        msc.log_index = 0;
        copy_field(msc.log_depa[0], sizeof msc.log_depa[0], r.departed);
        for (int touch : r.runway_of) {
            plane_surface[0] = ground_surface{};
            msc.totl_time += 30.0f;
            in_the_air();
            clk.prd = 1.0f;
            frames(50);  // 50 s in the air
            if (touch >= 0) plane_surface[0].rwy_wrl_over = 0, plane_surface[0].apt_wrl_over = touch;
            on_the_ground();
            frames(1);
        }
        EXPECT_STREQ(msc.log_dest[0], r.dest);
        EXPECT_NEAR(msc.log_xcnt_time[0], r.cross_country_s * hour, 1e-5f);
    }
}

TEST_F(Systems, StopwatchAndZuluWrap)
{
    msc.timer_running = 1, msc.timr_time = 3599.9f;
    msc.zulu_time = 86399.9f;
    clk.prd = 0.2f;
    frames(1);
    EXPECT_NEAR(msc.timr_time, 0.1f, 1e-3f);
    EXPECT_NEAR(msc.zulu_time, 0.1f, 1e-2f);
    msc.timer_running = 0;
    frames(1);
    EXPECT_NEAR(msc.timr_time, 0.1f, 1e-3f);
}

TEST_F(Systems, TimeZoneRoundsHalfAwayFromZero)
{
    struct row {
        float lon;
        int hours;
    } rows[] = {{-7.5f, -1}, {7.49f, 0}, {7.5f, 1}, {-7.49f, 0}, {-120.0f, -8}, {172.6f, 12}};
    for (const row &r : rows) {
        msc.zulu_time = 43200.0f;
        flt[0].lon = r.lon;
        clk.prd = 0.0f;
        frames(1);
        EXPECT_FLOAT_EQ(msc.locl_time, 43200.0f + 3600.0f * static_cast<float>(r.hours)) << r.lon;
    }
}

TEST_F(Systems, MidnightMovesTheDayBothWays)
{
    // Forward over midnight: day 359 becomes day 0.
    msc.locl_date_jan1 = 359;
    msc.zulu_time = 86399.0f;
    clk.prd = 0.5f;
    frames(3);  // 86399.5, 86400, 0.5
    EXPECT_NEAR(msc.locl_time, 0.5f, 1e-3f);
    EXPECT_EQ(msc.locl_date_jan1, 0);
    // The time set back over midnight: day 0 becomes day 359.
    msc.zulu_time = 86399.5f - clk.prd;
    frames(1);
    EXPECT_EQ(msc.locl_date_jan1, 359);
    // A day index out of the year comes back into it.
    msc.locl_date_jan1 = 725;
    frames(1);
    EXPECT_EQ(msc.locl_date_jan1, 5);
}

TEST_F(Systems, TouchdownsWithinAMinuteCountOnceAndCrossCountryNeedsAnotherAirport)
{
    airports({"KAAA", "KBBB"});
    msc.log_index = 0;
    clk.prd = 1.0f;
    auto fly = [](int seconds) {
        in_the_air();
        for (int i = 0; i < seconds; ++i) {
            update_systems();
            msc.totl_time += clk.prd;
        }
    };
    auto touch = [] {
        on_the_ground();
        update_systems();
        msc.totl_time += clk.prd;
    };
    const float hour = 1.0f / 3600.0f;

    msc.loc_apt_wrl = 0;
    fly(100);
    touch();  // the first landing of the run: no cross-country time
    EXPECT_EQ(msc.log_numb_land[0], 1);
    EXPECT_STREQ(msc.log_dest[0], "KAAA");
    EXPECT_EQ(msc.log_xcnt_time[0], 0.0f);
    fly(30);
    touch();  // 31 s later: the same landing
    EXPECT_EQ(msc.log_numb_land[0], 1);
    fly(90);
    touch();  // a touch-and-go at the same airport
    EXPECT_EQ(msc.log_numb_land[0], 2);
    EXPECT_EQ(msc.log_xcnt_time[0], 0.0f);
    msc.loc_apt_wrl = 1;
    fly(200);
    touch();  // elsewhere: every airborne second since the first landing counts
    EXPECT_EQ(msc.log_numb_land[0], 3);
    EXPECT_STREQ(msc.log_dest[0], "KBBB");
    EXPECT_NEAR(msc.log_xcnt_time[0], (100.0f + 30.0f + 90.0f + 200.0f) * hour, 1e-5f);
    // No airport: the destination is left empty.
    msc.loc_apt_wrl = 7;
    fly(100);
    touch();
    EXPECT_EQ(msc.log_numb_land[0], 4);
    EXPECT_STREQ(msc.log_dest[0], "");
}

TEST_F(Systems, ShipNavaidsFollowTheShipsOnEarthOnly)
{
    for (int i = 0; i < 6; ++i) add_navaid(i % 3 == 0 ? 4 : i % 3 == 1 ? 6 : 12, 0.0f, 0.0f, 10810 + i, 0.0f, "SHIP");
    env.lat_sou = 34, env.lon_wes = -118;
    env.boat_x[0] = 1000.0f, env.boat_y[0] = 0.0f, env.boat_z[0] = -2000.0f, env.boat_psi[0] = 3.0f;
    env.boat_x[1] = -5000.0f, env.boat_y[1] = 0.0f, env.boat_z[1] = 4000.0f, env.boat_psi[1] = 90.0f;
    ren.view_xyz[0] = 1010.0f, ren.view_xyz[1] = 40.0f, ren.view_xyz[2] = -2020.0f;
    frames(1);
    EXPECT_FLOAT_EQ(view_rel_carrier[0], 10.0f);
    EXPECT_FLOAT_EQ(view_rel_carrier[1], 23.0f);
    EXPECT_FLOAT_EQ(view_rel_carrier[2], -20.0f);
    // The same view from the landing aid in the carrier's frame: the heading of 3 degrees undone.
    const float c3 = std::cos(3.0f * 0.017453292f), s3 = std::sin(3.0f * 0.017453292f);
    EXPECT_NEAR(carrier_eye_rel[0], 10.0f * c3 - 20.0f * s3 - carrier_landing_aid[0], 1e-3f);
    EXPECT_NEAR(carrier_eye_rel[1], 40.0f - carrier_landing_aid[1], 1e-3f);
    EXPECT_NEAR(carrier_eye_rel[2], -10.0f * s3 - 20.0f * c3 - carrier_landing_aid[2], 1e-3f);
    struct row {
        int n;
        float x, y, z, psi;
    } rows[] = {
        {0, 1000.0f, 0.0f, -2000.0f, 355.0f},  // the angled deck
        {1, 1000.0f, 0.0f, -2000.0f, 400355.0f},
        {2, 1000.0f, 0.0f, -2000.0f, 0.0f},
        {3, -5055.0f, 7.0f, 4000.0f, 90.0f},  // 55 m astern of a ship heading east
        {4, -5055.0f, 7.0f, 4000.0f, 400090.0f},
        {5, -5055.0f, 7.0f, 4000.0f, 0.0f},
    };
    for (const row &r : rows) {
        const vec_nav_struct &v = vec_nav[r.n];
        EXPECT_EQ(v.inreg, 1);
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, v.lat, v.lon, v.h);
        EXPECT_NEAR(x, r.x, 1.0f) << r.n;
        EXPECT_NEAR(y, r.y, 1.0f) << r.n;
        EXPECT_NEAR(z, r.z, 1.0f) << r.n;
        EXPECT_NEAR(v.psi_true, r.psi, 0.05f) << r.n;
    }
    // On Mars the ships' entries are not touched.
    go_to_planet(1, 0);
    const vec_nav_struct before = vec_nav[3];
    env.boat_x[1] = 0.0f;
    frames(1);
    EXPECT_EQ(vec_nav[3].lat, before.lat);
    EXPECT_EQ(vec_nav[3].lon, before.lon);
}

// An eye 1,000 m astern of the landing aid on a 4-degree path stays there in the carrier's
// frame whatever the carrier's heading, and the ball then sits on its datum.
TEST_F(Systems, TheEyeFromTheLandingAidIsInTheCarriersFrame)
{
    const float up = 1000.0f * std::tan(4.0f * 0.017453292f);
    for (float psi : {0.0f, 90.0f, 250.0f}) {
        SCOPED_TRACE(psi);
        env.boat_x[0] = 300.0f, env.boat_y[0] = 1.5f, env.boat_z[0] = -700.0f, env.boat_psi[0] = psi;
        // The point (aid x, aid y + up, aid z + 1000) of the carrier's frame in the world.
        const float c = std::cos(psi * 0.017453292f), s = std::sin(psi * 0.017453292f);
        const float x = carrier_landing_aid[0], z = carrier_landing_aid[2] + 1000.0f;
        ren.view_xyz[0] = env.boat_x[0] + x * c - z * s;
        ren.view_xyz[1] = env.boat_y[0] + carrier_landing_aid[1] + up;
        ren.view_xyz[2] = env.boat_z[0] + z * c + x * s;
        frames(1);
        EXPECT_NEAR(carrier_eye_rel[0], 0.0f, 0.01f);
        EXPECT_NEAR(carrier_eye_rel[1], up, 0.01f);
        EXPECT_NEAR(carrier_eye_rel[2], 1000.0f, 0.01f);
    }
}

TEST_F(Systems, FrameRateThinsAndRestoresVisibility)
{
    struct row {
        float prd;
        int peer;  // peer slot in use, -1 none
        float after_one;
    } rows[] = {
        {0.09f, -1, 0.5f * 0.96f},  // slower than 0.85 of the longest frame
        {0.06f, -1, 0.5f * 1.02f},  // faster than 0.85 x 0.85 of it
        {0.08f, -1, 0.5f},          // in between
        {0.09f, 7, 0.5f},           // a visual peer sees the same world
        {0.06f, 8, 0.5f},
        {0.09f, 9, 0.5f * 0.96f},   // slot 9 is no visual peer
    };
    clk.puff1 = 1;
    atm.vis_rep = 200000.0f;  // half of it is far beyond what thinning keeps
    for (const row &r : rows) {
        net.use_ip[6] = net.use_ip[7] = net.use_ip[8] = net.use_ip[9] = 0;
        if (r.peer >= 0) net.use_ip[r.peer] = 1;
        atm.vis_frmult = 0.5f;
        clk.prd = r.prd;
        frames(1);
        EXPECT_FLOAT_EQ(atm.vis_frmult, r.after_one) << r.prd << " " << r.peer;
    }
    // Inside an overcast layer, or with a menu open, nothing changes.
    net.use_ip[9] = 0;
    atm.vis_frmult = 0.5f, clk.prd = 0.09f;
    atm.cld_type[1] = 4, atm.base_h_MSL[1] = -100.0f, atm.tops_h_MSL[1] = 100.0f;
    frames(1);
    EXPECT_FLOAT_EQ(atm.vis_frmult, 0.5f);
    atm.cld_type[1] = 0, prg.menu_up = 3;
    frames(1);
    EXPECT_FLOAT_EQ(atm.vis_frmult, 0.5f);
}

// Slow frames thin the view, never out of sight of the ground nor of a 10 nm final's runway: a
// tenth of a clear night's visibility showed none of the town's and runway's lights on the final.
TEST_F(Systems, SlowFramesThinTheViewButKeepTheGroundAndTheFinalInSight)
{
    const float nm = 1852.0f;
    const struct {
        const char *name;
        float vis_rep, agl;
        bool thins;
    } rows[] = {{"the first flight's 3 nm on the 10 nm final", 3.0f * nm, 970.0f, false},
                {"a clear night on the 10 nm final", 40000.0f, 970.0f, true},
                {"a clear day on the ground", 40000.0f, 2.0f, true},
                {"a clear day at 35,000 ft", 40000.0f, 10670.0f, false}};
    clk.puff1 = 1;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        atm.vis_rep = r.vis_rep, flt[0].y_agl = r.agl, atm.vis_frmult = 1.0f;
        clk.prd = 0.2f;
        frames(120);  // 0.96 to the 120th: a hundredth
        const float seen = atm.vis_rep * atm.vis_frmult;
        // Ahead to the foot of the screen (26 degrees down) and on, and a final's runway with room.
        EXPECT_GE(seen, 2.5f * r.agl);
        EXPECT_GE(seen, std::fmin(r.vis_rep, 15.0f * nm) - 1.0f);
        EXPECT_EQ(atm.vis_frmult < 0.99f, r.thins) << atm.vis_frmult;
    }
}

TEST_F(Systems, LowFrameRateNoticeOnceAfterTenSlowSeconds)
{
    std::strcpy(lng.text[970], "slow 1");
    std::strcpy(lng.text[971], "slow 2");
    std::strcpy(lng.text[972], "slow 3");
    std::strcpy(lng.text[973], "slow 4");
    clk.puff1 = 1, clk.prd = 0.09f;
    set.warn_framerate_low = 0;
    frames(12);
    EXPECT_TRUE(calls.alerts.empty());
    set.warn_framerate_low = 1;
    net.use_ip[9] = 1;  // a peer drives the visuals: no notice
    frames(12);
    EXPECT_TRUE(calls.alerts.empty());
    net.use_ip[9] = 0;
    frames(1);
    ASSERT_EQ(calls.alerts.size(), 1u);
    EXPECT_EQ(calls.alerts[0], (std::vector<std::string>{"slow 1", "slow 2", "slow 3", "slow 4"}));
    EXPECT_EQ(calls.alert_types[0], ALERT_NOTICE);
    frames(30);
    EXPECT_EQ(calls.alerts.size(), 1u);
}

}  // namespace

}  // namespace flight_model_systems_test
