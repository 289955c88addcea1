// The user plane's sounds on the recorders of the sound layer and air traffic control: the
// altitude callouts and their re-arming, the ground-proximity limits, the marker beacons, the
// horn, the low-rotor caution, the weather loops, radio chatter, the ATC steps, and how
// little runs without avionics power.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "fm_recorders.H"
#include "HL_CLOCK.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_sounds_test {

namespace {

using fm_recorders::sounds;
using fm_recorders::stops;

// Kept at namespace scope so that the captureless lambda in SetUp can read it; a test sets it to 0
// to cut the power between two updates.
int avionics_on;

// The code under test works on global records, so every test starts from the state SetUp leaves.
// The table-driven tests call SetUp again for each row, which keeps one row's latches, markers and
// recorded sounds out of the next.
class Sounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters at the end: the services are wiped before the recorders go in, and the
        // power answer is assigned last so that nothing before it can replace it.
        VEZEZU_set_constants();
        kv_srand(7);
        kvtest::clear_shared_records();
        vec_nav.clear();
        clk.puff1 = clk.puff02 = clk.puff10 = 0;
        prg.planet = 0, clk.net_time = 0, clk.elapsed_time = 0, dvc.verbal_timeout = 0;
        set.gear_handle_status = 1;
        user_plane_sounds_reset();
        fm_services = flight_model_services{};
        fm_recorders::install();
        avionics_on = 1;
        fm_services.avionics_have_power = [] { return avionics_on; };
    }
    void TearDown() override
    {
        fm_services = flight_model_services{};
        vec_nav.clear();
    }
    static std::vector<int> played()
    {
        std::vector<int> c;
        for (const auto &s : sounds) c.push_back(s.channel);
        return c;
    }
    // One once-a-second check a second after the last, at h feet sinking at vs ft/min.
    static std::vector<int> check(float h_ft, float vs_fpm = 0.0f)
    {
        // The recorders are emptied first, so the list returned holds only what this one update
        // played. A negative vs_fpm is a descent.
        fm_recorders::clear();
        flt[0].y_agl = h_ft / con.mtrstoft;
        flt[0].vy = vs_fpm / con.msctofpm;
        // Time moves before the update, and the once-a-second flag is up for this call alone, so a
        // later direct call of user_plane_sounds() makes no height check by accident.
        msc.totl_time += 1.0f;
        clk.puff1 = 1;
        user_plane_sounds();
        clk.puff1 = 0;
        return played();
    }
    static void ground_proximity_system()
    {
        // Both the equipment and the switch are needed; the call-out test takes away one at a time
        // and expects silence.
        pln[0].warn1EQ = 1;
        set.warn_bb = 1;
    }
};

using channels = std::vector<int>;
// The height call-outs first..last, 0 the 1000 ft call and 10 the 10 ft call.
channels callouts(int first, int last)
{
    // This relies on the call-out channels being numbered consecutively in descending height:
    // callouts(0, 1) is the 1000 ft and the 500 ft call.
    channels c;
    for (int k = first; k <= last; ++k) c.push_back(SND_CALLOUT_1000 + k);
    return c;
}

TEST_F(Sounds, CalloutsPlayOncePerCrossingAndReArmOnlyAboveTheirHeight)
{
    ground_proximity_system();
    EXPECT_EQ(check(1200), channels{});
    EXPECT_EQ(check(450, -500), callouts(0, 1)) << "1000 and 500 ft within one second";
    EXPECT_EQ(check(430, -500), channels{});
    // The climb to 520 ft passes 500 ft but not 1000 ft, so only the 500 ft call is armed again
    // and the descent to 480 ft plays that one alone.
    EXPECT_EQ(check(520), channels{});
    EXPECT_EQ(check(480, -500), callouts(1, 1));
    EXPECT_EQ(check(5, -300), callouts(2, 10));

    // Without the warning switch (or without a ground-proximity system) nothing is called.
    check(1500);
    // The check at 1500 ft has just armed every call again, so the silence at 900 ft comes from
    // the switch and not from a call already spent.
    set.warn_bb = 0;
    EXPECT_EQ(check(900), channels{});
    set.warn_bb = 1;
    pln[0].warn1EQ = 0;
    EXPECT_EQ(check(1500), channels{});
    EXPECT_EQ(check(900), channels{});
}

TEST_F(Sounds, OnTheGroundTheCalloutsAreKeptAsPassedWithoutPlaying)
{
    ground_proximity_system();
    flt[0].onground_all = 1;
    EXPECT_EQ(check(0), channels{});
    // The check on the ground marked all heights as passed. At 15 ft only the 10 ft call is armed
    // again, and it takes the climb to 1500 ft to bring back the 1000 ft call.
    flt[0].onground_all = 0;
    EXPECT_EQ(check(15), channels{});
    EXPECT_EQ(check(5), callouts(10, 10)) << "only 10 ft was re-armed by the climb to 15 ft";
    EXPECT_EQ(check(1500), channels{});
    EXPECT_EQ(check(900), callouts(0, 0));
}

TEST_F(Sounds, GroundProximityLimits)
{
    // Heights are in feet and vs in ft/min, negative down. The row with both systems shows
    // precedence: -3500 is past the first system's pull-up limit of -2820, but under the second it
    // is only past -3400 and short of -4800, so the sink-rate warning is expected.
    struct row {
        const char *what;
        int warn1, warn2;
        float h, vs;
        int gear_handle;
        float ias_kts;
        int channel;  // -1 none
    } rows[] = {
        {"sink past -1960 at 600 ft", 1, 0, 600, -2000, 1, 150, SND_SINK_RATE},
        {"the second system allows -3400", 0, 1, 600, -2000, 1, 150, -1},
        {"the second system takes precedence", 1, 1, 600, -3500, 1, 150, SND_SINK_RATE},
        {"pull up past -2820", 1, 0, 600, -2900, 1, 150, SND_PULL_UP},
        {"second system pull up past -4800", 0, 1, 600, -4900, 1, 150, SND_PULL_UP},
        {"too low with the gear up", 1, 0, 400, -300, 0, 100, SND_TOO_LOW_GEAR},
        {"gear up but faster than the flap limit", 1, 0, 400, -300, 0, 130, -1},
        {"gear up at 600 ft", 1, 0, 600, -300, 0, 100, -1},
        {"gear up but climbing", 1, 0, 400, 300, 0, 100, -1},
        {"above 2500 ft", 1, 0, 2600, -9000, 1, 150, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        pln[0].warn1EQ = r.warn1, pln[0].warn2EQ = r.warn2;
        // The gear rows turn on this limit: 100 kt is below it and warns, 130 kt is above it and
        // does not.
        pln[0].Vfe_kts = 120.0f;
        set.warn_bb = 1;
        set.gear_handle_status = r.gear_handle;
        flt[0].V_ind_kts = r.ias_kts;
        channels warnings;
        // The same check may also play height call-outs, so only the warning channels are kept.
        // The range test needs SND_PULL_UP to lie between the other two.
        for (int c : check(r.h, r.vs))
            if (c >= SND_SINK_RATE && c <= SND_TOO_LOW_GEAR) warnings.push_back(c);
        EXPECT_EQ(warnings, r.channel < 0 ? channels{} : channels{r.channel});
    }
}

TEST_F(Sounds, AWarningRepeatsEveryTwoSecondsWhileItLasts)
{
    ground_proximity_system();
    channels heard;
    for (int k = 0; k < 6; ++k) {
        // With the second that check() adds, each step is 1.01 s. Warnings fall at 1.01, 3.03 and
        // 5.05 s, gaps of 2.02 s, while the checks between come only 1.01 s after a warning and
        // stay silent.
        msc.totl_time += 0.01f;  // the once-a-second frames come a little late
        int sink = 0;
        for (int c : check(600, -2000)) sink += c == SND_SINK_RATE;
        heard.push_back(sink);
    }
    EXPECT_EQ(heard, (channels{1, 0, 1, 0, 1, 0}));
}

TEST_F(Sounds, MarkerLampsBlinkTheirCodeAndSoundAtEachRisingEdge)
{
    struct row {
        const char *what;
        int type;
        // The offset is applied to both axes, so the aircraft stands diagonally off the marker.
        // The two inner rows bracket the edge of the cone: 0.0015 is inside and 0.0021 outside.
        float offset;       // degrees off the marker in latitude and longitude
        const char *lamp;   // over the ten tenths of a second
        channels tones[10];
    } rows[] = {
        {"outer", 7, 0.0075f, "1111100000", {{SND_OUTER_DASH}, {}, {}, {}, {}, {}, {}, {}, {}, {}}},
        {"middle", 8, 0.0035f, "1100111110", {{SND_MIDDLE_DOT}, {}, {}, {}, {SND_MIDDLE_DASH}, {}, {}, {}, {}, {}}},
        {"inner", 9, 0.0015f, "1101101100", {{SND_INNER_DOT}, {}, {}, {SND_INNER_DOT}, {}, {}, {SND_INNER_DOT}, {}, {}, {}}},
        {"just outside the inner cone", 9, 0.0021f, "0000000000", {}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // SetUp also empties vec_nav, so the marker of the row before cannot light its lamp here.
        SetUp();
        vec_nav_struct m{};
        m.type = r.type, m.lat = 34.0f, m.lon = -117.0f, m.inreg = 1;
        vec_nav.push_back(m);
        flt[0].lat = 34.0f + r.offset, flt[0].lon = -117.0f - r.offset;
        nav.marker_out = nav.marker_audio_working = 1;
        // The second pass proves that the code repeats: each pattern ends dark and begins lit, so
        // tenth 0 is a rising edge again and its tone must sound once more.
        for (int second = 0; second < 2; ++second)
            for (int k = 0; k < 10; ++k) {
                SCOPED_TRACE("tenth " + std::to_string(k) + " of second " + std::to_string(second));
                fm_recorders::clear();
                clk.net_time = 100.0f + second + 0.1f * k;
                user_plane_sounds();
                const int lit = r.type == 7 ? nav.OM_lit : r.type == 8 ? nav.MM_lit : nav.IM_lit;
                EXPECT_EQ(lit, r.lamp[k] - '0');
                // A sum equal to the expected lamp means that the other two are dark.
                EXPECT_EQ(nav.OM_lit + nav.MM_lit + nav.IM_lit, lit) << "only its own lamp";
                EXPECT_EQ(played(), r.tones[k]);
            }
    }
}

TEST_F(Sounds, MarkersNeedFlightTheRegionAndUnmutedAudio)
{
    vec_nav_struct m{};
    m.type = 9, m.lat = 34.0f, m.lon = -117.0f, m.inreg = 1;
    vec_nav.push_back(m);
    flt[0].lat = 34.0f, flt[0].lon = -117.0f;
    nav.marker_out = 1;

    // Muted from the panel: the lamp blinks, the tone stays silent while in the cone...
    nav.marker_audio_working = 0;
    // The network clock stays at 0 throughout this test, the first tenth of the code, where the
    // inner lamp is lit. A dark lamp below therefore means that the marker was rejected, not that
    // it was between blinks.
    user_plane_sounds();
    EXPECT_EQ(nav.IM_lit, 1);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(nav.marker_audio_working, 0);
    // ...and sounds again at the next marker.
    flt[0].lat = 35.0f;
    user_plane_sounds();
    EXPECT_EQ(nav.IM_lit, 0);
    EXPECT_EQ(nav.marker_audio_working, 1);

    // On the ground, or with the marker outside the loaded region, no lamp lights.
    flt[0].lat = 34.0f;
    // The audio flag is back at 1 by now, so the silence checked at the end comes from the lamp
    // staying dark and not from muting.
    flt[0].onground_all = 1;
    user_plane_sounds();
    EXPECT_EQ(nav.IM_lit, 0);
    flt[0].onground_all = 0;
    vec_nav[0].inreg = 0;
    user_plane_sounds();
    EXPECT_EQ(nav.IM_lit, 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(Sounds, HornForTheStallAndForTheGearUntilSilencedOrCleared)
{
    pln_struct &a = pln[0];
    // The gear horn needs the gear handle up and the throttle closed; the steps below clear it
    // once by opening the throttle and once by lowering the handle.
    a.gearhornEQ = 1, a.gear_retract = 1;
    user_plane_sounds();  // gear down: the horn's audio is armed
    EXPECT_EQ(nav.gear_audio_working, 1);
    set.gear_handle_status = 0;
    flt[0].ENGN_thro_use[0] = 0.0f;
    user_plane_sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].channel, SND_STALL_HORN);
    EXPECT_EQ(sounds[0].loop, 1);
    user_plane_sounds();
    EXPECT_EQ(sounds.size(), 1u) << "started once";

    nav.gear_audio_working = 0;  // silenced from the panel
    user_plane_sounds();
    EXPECT_EQ(stops, channels{SND_STALL_HORN});
    // The throttle is still closed, so the condition holds and the muted flag must keep the horn
    // from starting again.
    user_plane_sounds();
    EXPECT_EQ(sounds.size(), 1u) << "silenced until the condition clears";

    // Opening the throttle ends the condition, which sets the audio flag again; without that the
    // next closing of the throttle would be silent.
    flt[0].ENGN_thro_use[0] = 0.5f;
    user_plane_sounds();
    EXPECT_EQ(nav.gear_audio_working, 1);
    flt[0].ENGN_thro_use[0] = 0.0f;
    user_plane_sounds();
    EXPECT_EQ(sounds.size(), 2u) << "the throttle closed again";
    set.gear_handle_status = 1;
    user_plane_sounds();
    EXPECT_EQ(stops, (channels{SND_STALL_HORN, SND_STALL_HORN}));

    // The stall warner uses the same horn; an aircraft with neither device stays quiet.
    a.has_stallwarn = 1;
    flt[0].stallwarning = 1;
    user_plane_sounds();
    EXPECT_EQ(sounds.size(), 3u);
    user_plane_sounds_reset();
    fm_recorders::clear();
    // The stall warning is still raised, so only the missing equipment can explain the silence.
    a.has_stallwarn = a.gearhornEQ = 0;
    user_plane_sounds();
    EXPECT_TRUE(sounds.empty());
}

TEST_F(Sounds, LowRotorCautionEveryFiveSecondsAndWeatherLoops)
{
    // The caution compares the rotor speed with this lower limit of 30: 20 raises it and 35 clears
    // it.
    pln[0].lorotorwarnEQ = 1, pln[0].RSC_mingreen_PROP = 30.0f;
    flt[0].POINT_tacrad[0] = 20.0f;
    user_plane_sounds();
    EXPECT_TRUE(sounds.empty()) << "decided only in the 5-second frames";
    clk.puff02 = 1;
    user_plane_sounds();
    EXPECT_EQ(flt[0].lo_rotor_warning, 1);
    EXPECT_EQ(played(), channels{SND_CAUTION});
    flt[0].POINT_tacrad[0] = 35.0f;
    fm_recorders::clear();
    user_plane_sounds();
    EXPECT_EQ(flt[0].lo_rotor_warning, 0);
    EXPECT_TRUE(sounds.empty());
    clk.puff02 = 0;

    // Rain and hail loops start silent and stop as the weather changes, ten times a second.
    atm.rain_rat_amb = 0.5f;
    user_plane_sounds();
    EXPECT_TRUE(sounds.empty());
    // The flag stays up for the rest of the test, yet the rain loop appears once in the list: a
    // loop already running is not started again, and the end of the rain stops that loop alone.
    clk.puff10 = 1;
    user_plane_sounds();
    ASSERT_EQ(played(), channels{SND_RAIN});
    EXPECT_EQ(sounds[0].loop, 1);
    EXPECT_EQ(sounds[0].volume, 0.0f);
    atm.hail_rat_amb = 0.5f;
    user_plane_sounds();
    EXPECT_EQ(played(), (channels{SND_RAIN, SND_HAIL}));
    atm.rain_rat_amb = 0.0f;
    user_plane_sounds();
    EXPECT_EQ(stops, channels{SND_RAIN});
}

TEST_F(Sounds, RadioChatterPacedByTheSoundsAndTheBusyness)
{
    // At busyness 1 the gap is 10 + 2 x 0.5..2, or 11 to 14 s; at 0 it is 10 + 60 x 0.5..2, or 40
    // to 130 s. The upper bounds add one frame of 0.1 s, since a start can only fall on a frame.
    struct row {
        float busy;
        float gap_lo, gap_hi;  // silence between starts: length 10 s + (60 - 58 busy) x 0.5..2
    } rows[] = {{1.0f, 11.0f, 14.1f}, {0.0f, 40.0f, 130.1f}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.busy);
        SetUp();
        set.radio_chatter_on = 1;
        msc.radio_busy_fac = r.busy;
        for (float &l : fm_recorders::sound_lengths) l = 10.0f;
        // This puts the clock past the verbal timeout of 0, so no message counts as still being
        // spoken.
        clk.elapsed_time = 1.0f;
        std::vector<float> starts;
        // The run lasts 600 s. Even the slowest pacing, 30.1 s and then two gaps of 130.1 s, gives
        // the three starts required below.
        for (int k = 0; k < 6000; ++k) {
            msc.totl_time = 0.1f * k;
            const std::size_t before = sounds.size();
            user_plane_sounds();
            for (std::size_t i = before; i < sounds.size(); ++i) {
                EXPECT_GE(sounds[i].channel, SND_CHATTER_FIRST);
                EXPECT_LE(sounds[i].channel, SND_CHATTER_LAST);
                starts.push_back(msc.totl_time);
            }
        }
        ASSERT_GE(starts.size(), 3u);
        EXPECT_GE(starts[0], 5.0f);
        EXPECT_LE(starts[0], 30.1f);
        for (std::size_t i = 1; i < starts.size(); ++i) {
            EXPECT_GE(starts[i] - starts[i - 1], r.gap_lo);
            EXPECT_LE(starts[i] - starts[i - 1], r.gap_hi);
        }
    }
}

TEST_F(Sounds, NoChatterWhileTheRadioIsInUse)
{
    // Each row blocks the chatter by one condition and leaves the others permitting it, so a
    // failure names the rule that broke.
    struct row {
        const char *what;
        int chatter_on, planet, atc_active;
        const char *request;
        float verbal_timeout;
    } rows[] = {
        {"chatter switched off", 0, 0, 0, "", 0},
        {"on Mars", 1, 1, 0, "", 0},
        {"a message still being spoken", 1, 0, 0, "", 1e9f},
        {"a flight-plan exchange", 1, 0, 1, "", 0},
        {"a request waiting", 1, 0, 0, "request taxi", 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        set.radio_chatter_on = r.chatter_on;
        prg.planet = r.planet;
        fm_recorders::atc_active = r.atc_active;
        fm_recorders::atc_request = r.request;
        clk.elapsed_time = 1.0f, dvc.verbal_timeout = r.verbal_timeout;
        // These 100 s run well past the 30.1 s by which the pacing test has heard its first
        // chatter.
        for (int k = 0; k < 1000; ++k) {
            msc.totl_time = 0.1f * k;
            user_plane_sounds();
        }
        EXPECT_TRUE(sounds.empty());
    }
}

TEST_F(Sounds, AirTrafficControlSteps)
{
    user_plane_sounds();
    clk.puff1 = 1;
    user_plane_sounds();
    EXPECT_TRUE(fm_recorders::atc_calls.empty()) << "idle";

    fm_recorders::atc_active = 1;
    fm_recorders::atc_request = "request taxi";
    clk.puff1 = 0;
    user_plane_sounds();
    EXPECT_TRUE(fm_recorders::atc_calls.empty()) << "once a second";
    clk.puff1 = 1;
    user_plane_sounds();
    // The order is part of the check: the step runs first, and the waiting request is answered in
    // the same frame.
    EXPECT_EQ(fm_recorders::atc_calls, (std::vector<std::string>{"step 0", "reply request taxi"}));
    fm_recorders::clear();
    // The five-second flag alone brings the landing call without a step or a reply, so the two
    // rates are independent.
    clk.puff1 = 0, clk.puff02 = 1;
    user_plane_sounds();
    EXPECT_EQ(fm_recorders::atc_calls, std::vector<std::string>{"lso"});
}

TEST_F(Sounds, WithoutAvionicsPowerOnlyTheEnginesAndWeatherSound)
{
    ground_proximity_system();
    pln[0].has_stallwarn = 1;
    flt[0].stallwarning = 1;
    // The horn has to be running before the power goes, so that the test can show it being neither
    // stopped nor restarted.
    user_plane_sounds();
    EXPECT_EQ(played(), channels{SND_STALL_HORN});

    // Everything that could sound: a marker cone, the horn condition gone, chatter due, ATC
    // busy, the low-rotor caution, a callout, a sink warning, and rain starting.
    avionics_on = 0;
    fm_recorders::clear();
    flt[0].stallwarning = 0;
    vec_nav_struct m{};
    m.type = 7, m.inreg = 1;
    vec_nav.push_back(m);
    nav.marker_out = nav.marker_audio_working = 1;
    nav.OM_lit = 1;
    set.radio_chatter_on = 1;
    clk.elapsed_time = 1.0f;
    fm_recorders::atc_active = 1;
    fm_recorders::atc_request = "request taxi";
    pln[0].lorotorwarnEQ = 1, pln[0].RSC_mingreen_PROP = 30.0f;
    atm.rain_rat_amb = 0.5f;
    // All the timing flags stay up, so no silence below can be put down to a step not being due.
    clk.puff10 = clk.puff02 = clk.puff1 = 1;
    // The frames sweep the conditions: 10 s steps make chatter due, 0.35 s steps land on lit and
    // dark parts of the marker code, and the height falls from 1000 to 10 ft at a rate past the
    // pull-up limit.
    for (int k = 0; k < 100; ++k) {
        msc.totl_time = 10.0f * k;
        clk.net_time = 0.35f * k;
        flt[0].y_agl = (1000.0f - 10.0f * k) / con.mtrstoft;
        flt[0].vy = -3000.0f / con.msctofpm;
        user_plane_sounds();
    }
    EXPECT_EQ(played(), channels{SND_RAIN}) << "the rain loop, in the first of those frames";
    EXPECT_EQ(fm_recorders::engine_sound_updates, 100);
    EXPECT_TRUE(fm_recorders::atc_calls.empty());
    EXPECT_TRUE(stops.empty()) << "the horn keeps its state";
    EXPECT_EQ(nav.OM_lit, 1) << "the lamps are left as they were";
    EXPECT_EQ(flt[0].lo_rotor_warning, 0);

    // With power back the horn, whose condition has gone, stops.
    avionics_on = 1;
    atm.rain_rat_amb = 0.0f;
    // The tenth-of-a-second flag is still up, so this one update stops the rain as well as the
    // horn, in that order. Only the stops are compared, because the descent may also bring
    // call-outs and warnings.
    check(450, -3000);
    EXPECT_EQ(stops, (channels{SND_RAIN, SND_STALL_HORN}));
}

}  // namespace

}  // namespace flight_model_sounds_test
