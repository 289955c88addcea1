// The air, magnetic variation, wind, precipitation and lightning at the user plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_PLANET.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "SCENERY.H"
#include "flat_terrain.H"
#include "io_temp_dir.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"
#include "shared_records.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_weather_test {

namespace {

// Runs the two weather steps on a plane placed by hand in the shared records and reads the results
// back from con, atm and prg. local_air_and_weather derives the local air, the magnetic variation
// and the reported or slowly changing weather; wind_and_precipitation moves the wind and works out
// gusts, microbursts, rain, snow and lightning. Both advance by the clock values a test sets, so
// simulated time passes by repeating calls or by moving clk.elapsed_time. Sounds go through a
// replaced service into a list, where a test can see what was played.
struct sound {
    int channel;
    float pitch, volume;
};
// Kept at file level because the recording lambda captures nothing; SetUp empties it so that one
// test never sees another's sounds.
std::vector<sound> sounds;

class Weather : public ::testing::Test {
protected:
    region_kept region;

    void SetUp() override
    {
        kvtest::clear_shared_records();
        VEZEZU_set_constants();
        go_to_planet(0, 0);
        // Set after the move to the planet, so that 15 C holds whatever that call leaves behind.
        con.sl_T_cel = 15.0f;
        level_dry_ground();  // no slope to lift the wind, whatever region was loaded
        // A frame is 0.05 s, so 20 calls make one simulated second. The clock starts at 100 s, the
        // base for the due time in the real weather test.
        clk.prd = 0.05f, clk.elapsed_time = 100.0f, clk.puff1 = clk.puff10 = 0;
        pln[0].est_Vs_msc = 25.0f;
        flt[0].y_agl = 800.0f, flt[0].h = flt[0].y = 800.0f;
        atm.set_wind_alt_mtrs[0] = 1000, atm.set_wind_alt_mtrs[1] = 3000, atm.set_wind_alt_mtrs[2] = 6000;
        weather_reset();
        for (auto &col : precip_grid)
            for (float &v : col) v = 0.5f;  // half a storm in every cell of the region
        sounds.clear();
        fm_services = {};
        fm_services.play_sound = [](int c, int, float p, float v) { sounds.push_back({c, p, v}); };
        // Gusts, microbursts and strikes are random; a fixed seed makes their counts and peaks
        // repeat from run to run.
        kv_srand(7);
    }
    void TearDown() override { fm_services = {}; }
};

TEST_F(Weather, LocalAirAndTotalTemperature)
{
    flt[0].machno = 0.5f;
    con.lcl_sig = 0.0f;  // the first frame of a run: no density yet
    local_air_and_weather();
    EXPECT_NEAR(con.lcl_T_cel, 15.0f - 0.0065f * 800.0f, 0.2f);
    // Without a density from an earlier frame the total temperature falls back to the static one,
    // even at Mach 0.5.
    EXPECT_EQ(con.lcl_T_cel_total, con.lcl_T_cel);
    EXPECT_NEAR(con.lcl_sig, con.lcl_r_met / 1.225f, 1e-6f);
    EXPECT_NEAR(con.lcl_a, std::sqrt(con.R * 1.4f * (con.lcl_T_cel + 273.15f)), 1e-3f);
    EXPECT_NEAR(con.lcl_g, con.planet_mu / std::pow(800.0f + con.planet_rad, 2.0f), 1e-6f);
    EXPECT_NEAR(con.lcl_P_pas, (con.lcl_T_cel + 273.15f) * con.lcl_r_met * con.R, 1e-2f);
    flt[0].h = flt[0].y = 0.0f;
    local_air_and_weather();
    // The second call has a density to work with, so the Mach rise appears: 288.15 K * (1 + 0.2 *
    // 0.5 * 0.5) is 302.56 K, or 29.4 C.
    EXPECT_NEAR(con.lcl_T_cel_total, 29.4f, 0.05f);
}

TEST_F(Weather, MagneticVariationAndHeading)
{
    const struct {
        float lat, lon, variation;
    } table[] = {{40, -75, 12.5f}, {40, 0, 2.0f}, {0, -180, -10.2f}, {-90, -180, -152.3f}, {90, -175, -157.0f}};
    for (const auto &c : table) EXPECT_NEAR(magnetic_variation(c.lat, c.lon), c.variation, 1e-3f) << c.lat << c.lon;
    flt[0].lat = 40, flt[0].lon = -75, flt[0].psi = 355.0f;
    local_air_and_weather();
    EXPECT_FLOAT_EQ(prg.mag_var, 12.5f);
    // The variation is added to the true heading and the sum wrapped: 355 + 12.5 - 360 = 7.5.
    EXPECT_NEAR(flt[0].psi_mag, 7.5f, 1e-4f);
    // Between grid points the values blend; where the polar values turn through 180 the
    // blend goes through 180, not through 0.
    const float mid = magnetic_variation(-90, 152.5f);
    EXPECT_NEAR(mid, -179.8f, 0.01f);  // halfway from 177.7 to 182.7
    const float a = magnetic_variation(40, -75), b = magnetic_variation(45, -75);
    EXPECT_NEAR(magnetic_variation(42.5f, -75), 0.5f * (a + b), 1e-3f);
    // A position that is not a number yields no variation rather than an index taken from it.
    EXPECT_EQ(magnetic_variation(NAN, 10), 0.0f);
    // On Mars there is no variation.
    prg.planet = 1;
    local_air_and_weather();
    EXPECT_EQ(prg.mag_var, 0.0f);
    EXPECT_NEAR(flt[0].psi_mag, 355.0f, 1e-4f);
}

TEST_F(Weather, SteadyWindBlowsFromItsDirection)
{
    // The signs give the axes: a north wind moves air towards +z, which is south, and an east wind
    // towards -x, so +x is east.
    const struct {
        float from, x_sign, z_sign;
    } winds[] = {{0, 0, 1}, {90, -1, 0}, {180, 0, -1}, {270, 1, 0}};
    for (const auto &w : winds) {
        SCOPED_TRACE(w.from);
        weather_reset();
        // Each direction starts from still air, so the wind of the previous row cannot pass for a
        // settled one.
        atm.wind_X_msc = atm.wind_Y_msc = atm.wind_Z_msc = 0;
        for (int k = 0; k < 3; ++k) atm.set_wind_spd_kts[k] = 20.0f, atm.set_wind_dir_true[k] = w.from;
        clk.puff1 = 1;
        wind_and_precipitation();
        clk.puff1 = 0;
        // 2000 frames are 100 s, long enough for the wind to close on its target from zero.
        for (int i = 0; i < 2000; ++i) wind_and_precipitation();
        const float v = 20.0f * con.ktstomsc;
        EXPECT_NEAR(atm.wind_X_msc, w.x_sign * v, 1e-3f);
        EXPECT_NEAR(atm.wind_Z_msc, w.z_sign * v, 1e-3f);
        EXPECT_NEAR(atm.wind_Y_msc, 0.0f, 1e-6f);
        // North may come out just under 360. Adding 0.5 before the remainder and taking it off
        // after turns 359.99 into -0.01, which compares as near 0.
        EXPECT_NEAR(std::fmod(atm.wind_dir_true + 0.5f, 360.0f) - 0.5f, w.from, 0.05f);
        EXPECT_NEAR(atm.wind_spd_msc, v, 1e-3f);
    }
}

TEST_F(Weather, GustsScaleWithTurbulenceAndHeight)
{
    // Calm layers without turbulence: no gusts at all.
    clk.puff1 = 1;
    for (int i = 0; i < 50; ++i) wind_and_precipitation();
    EXPECT_EQ(atm.wind_X_msc, 0.0f);
    EXPECT_EQ(atm.wind_Y_msc, 0.0f);
    // Turbulence makes them; far above the highest layer they are a tenth.
    for (int k = 0; k < 3; ++k) atm.set_turb_inc[k] = 5.0f;
    auto spread = [&](float h) {
        flt[0].h = flt[0].y = flt[0].y_agl = h;
        float most = 0;
        for (int i = 0; i < 200; ++i) {
            weather_reset();
            // The layers have no steady wind, so after one frame from zero the x wind divided by
            // the frame time is the gust's acceleration alone. The largest of 200 such samples
            // stands for the gust strength at that height.
            atm.wind_X_msc = 0;
            wind_and_precipitation();
            most = std::fmax(most, std::fabs(atm.wind_X_msc / clk.prd));
        }
        return most;
    };
    const float low = spread(3000.0f), high = spread(20000.0f);
    EXPECT_GT(low, 1.0f);
    EXPECT_LE(low, 5.0f + 1e-3f);
    // Both peaks are random samples, hence the wide tolerance around a tenth.
    EXPECT_NEAR(high / low, 0.1f, 0.03f);
}

TEST_F(Weather, MicroburstsStartOnlyLow)
{
    atm.burst_prob = 1.0f;
    flt[0].y_agl = 500.0f;
    // Ten simulated minutes at 500 m above the ground, at the highest burst probability, start
    // nothing.
    for (int i = 0; i < 12000; ++i) wind_and_precipitation();
    EXPECT_EQ(atm.inshear, 0);
    pln[0].warn1EQ = 1, set.warn_bb = 1;
    flt[0].y_agl = 100.0f;
    flt[0].cos_psi = 1.0f;
    int frames_in = 0;
    msc.totl_time = 0;
    // Ends at the first frame in the shear, or gives up after 6000 rounds.
    for (int i = 0; i < 6000 && !frames_in; ++i) {
        msc.totl_time += clk.prd;
        wind_and_precipitation();
        wind_and_precipitation();
        frames_in += atm.inshear;
    }
    EXPECT_GT(frames_in, 0);
    // Stops the test here when nothing was played, since the next line indexes the first entry.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0].channel, SND_WIND_SHEAR);
}

TEST_F(Weather, StormRainAndSnowInsideAnOvercastLayer)
{
    atm.cld_type[0] = 4, atm.base_h_MSL[0] = 1000, atm.tops_h_MSL[0] = 3000;
    atm.tstm_set = 1.0f, atm.rain_set = 0.8f;
    ren.view_ele = 2000;
    flt[0].h = 1000.0f;
    // Written straight into the record, because local_air_and_weather would replace it with a
    // value derived from sea level. Its sign picks the form of the precipitation: the same 0.8
    // falls as rain at 5 C and as snow at -5 C.
    con.lcl_T_cel = 5.0f;
    wind_and_precipitation();
    // At the base the storm level is sqrt(0.5) times the cell factor (0.5 over the flat region).
    EXPECT_NEAR(atm.level_rat_amb, std::sqrt(0.5f) * 0.5f, 1e-5f);
    EXPECT_NEAR(atm.rain_rat_amb, 0.8f, 1e-5f);
    EXPECT_EQ(atm.snow_rat_amb, 0.0f);
    con.lcl_T_cel = -5.0f;
    wind_and_precipitation();
    EXPECT_EQ(atm.rain_rat_amb, 0.0f);
    EXPECT_NEAR(atm.snow_rat_amb, 0.8f, 1e-5f);
    // Above the tops at 3000 m both the storm and the snow cease.
    flt[0].h = 3500.0f;
    wind_and_precipitation();
    EXPECT_EQ(atm.level_rat_amb, 0.0f);
    EXPECT_EQ(atm.snow_rat_amb, 0.0f);
}

TEST_F(Weather, LightningNeedsAStormAndAWarmSea)
{
    atm.tstm_set = 1.0f;
    atm.base_h_MSL[0] = 1000, atm.tops_h_MSL[0] = 5000;
    clk.puff1 = 1;
    // A full storm over a sea below freezing gives neither bolts nor thunder in 50 frames.
    con.sl_T_cel = -2.0f;
    for (int i = 0; i < 50; ++i) wind_and_precipitation();
    EXPECT_EQ(atm.strike_distance, 0.0f);
    EXPECT_EQ(atm.strike_stop_time, 0.0f);
    EXPECT_TRUE(sounds.empty());

    con.sl_T_cel = 20.0f;
    int thunder = 0, strikes = 0;
    for (int i = 0; i < 200; ++i) {
        clk.elapsed_time += 1.0f;
        wind_and_precipitation();
        if (atm.strike_stop_time > clk.elapsed_time) ++strikes;
        // The limit is about 16.7: a nearer strike must be heard in the same frame and a farther
        // one must stay silent.
        const bool near = atm.strike_distance < 5.0f / 0.3f;
        EXPECT_EQ(!sounds.empty() && sounds.back().channel == SND_THUNDER, near);
        if (near) {
            ++thunder;
            EXPECT_GE(sounds.back().pitch, 0.3f);
            EXPECT_LE(sounds.back().volume, 1.0f);
        }
        // Emptied on each pass, so that the last entry belongs to the current strike.
        sounds.clear();
    }
    EXPECT_EQ(strikes, 200);
    EXPECT_GT(thunder, 0);
    // Bolts start at the middle of the primary layer and run down.
    EXPECT_FLOAT_EQ(atm.strikeXYZ[0][0][1], 3000.0f);
    EXPECT_LT(atm.strikeXYZ[0][19][1], atm.strikeXYZ[0][0][1]);
    // The second bolt branches off the first at its point 13, so the two heights there must match
    // exactly.
    EXPECT_FLOAT_EQ(atm.strikeXYZ[1][0][1], atm.strikeXYZ[0][13][1]);
    // The stop time is probed from both sides, 0.1 s before and 0.1 s after, so no new strike may
    // move it in between; puff1 is off for both frames.
    clk.puff1 = 0, clk.puff10 = 1;
    clk.elapsed_time = atm.strike_stop_time - 0.1f;
    wind_and_precipitation();
    EXPECT_EQ(atm.lightning_flashing, 1);
    clk.elapsed_time = atm.strike_stop_time + 0.1f;
    wind_and_precipitation();
    EXPECT_EQ(atm.lightning_flashing, 0);
}

TEST_F(Weather, RealWeatherIsReadWhenDueAndBlendedIn)
{
    io_temp_dir tmp;
    const std::string dir = tmp.dir().string() + "/";
    C_to_C(dir.c_str(), app_path);
    std::ofstream(dir + "metar.rwx") << "KXYZ 121200Z 27010G20KT 9999 +TSRA OVC020 20/10 A2992\n";
    vec_apt.clear();
    vec_apt_struct apt{};
    C_to_C("KXYZ", apt.id);
    vec_rwy_struct rwy{};
    rwy.lat = 40.2f, rwy.lon = -75.3f;
    apt.rwy.push_back(rwy);
    vec_apt.push_back(apt);
    // The report is matched to a place through the airport's identifier, so the lookup has to be
    // rebuilt once the list holds KXYZ. The plane is set within a fifth of a degree of it.
    apt_hash_rebuild();
    flt[0].lat = 40.1f, flt[0].lon = -75.2f;
    atm.use_realwxr = 1, atm.vis_rep = 20000, atm.rate_change = 0.5f;
    set.check_real_weather_time_sec = 600, set.real_weather_max_vis_nm = 5;
    env.local_y_cg = 100;
    local_air_and_weather();
    EXPECT_EQ(atm.has_realwxr, 1);
    EXPECT_EQ(atm.rate_change, 0.0f);
    // The next check is due 600 s after this one, which was made at 100 s.
    EXPECT_FLOAT_EQ(atm.realwxr_checktime, 700.0f);
    // A heavy thunderstorm: microbursts and storm at once, the wind layers from the surface wind.
    EXPECT_FLOAT_EQ(atm.burst_prob, 0.75f);
    EXPECT_EQ(atm.rway_fric_code, 2);
    EXPECT_FLOAT_EQ(atm.set_wind_spd_kts[1], 2.0f * atm.set_wind_spd_kts[0]);
    EXPECT_FLOAT_EQ(atm.set_wind_spd_kts[2], 4.0f * atm.set_wind_spd_kts[0]);
    EXPECT_FLOAT_EQ(atm.set_wind_alt_mtrs[2], 12100.0f);
    // The visibility only moves towards the report's (capped at 5 nm): 0.5 % a second.
    EXPECT_NEAR(atm.vis_rep, 20000.0f + (5 * con.nmtomtrs - 20000.0f) * 0.05f * 0.005f, 0.01f);
    // Within the same degree and before the check time nothing is read again.
    atm.burst_prob = 0.1f;
    clk.elapsed_time = 650.0f;
    local_air_and_weather();
    EXPECT_FLOAT_EQ(atm.burst_prob, 0.1f);
    clk.elapsed_time = 701.0f;
    local_air_and_weather();
    EXPECT_FLOAT_EQ(atm.burst_prob, 0.75f);
    // No report near the plane: nothing is taken from the file.
    flt[0].lat = 10.5f;
    local_air_and_weather();
    EXPECT_EQ(atm.has_realwxr, 0);
    // The airports are shared by the whole program, so the list and its lookup are emptied
    // together and no entry for KXYZ outlives the test.
    vec_apt.clear();
    apt_hash_rebuild();
}

TEST_F(Weather, AnImprovingWeatherLiftsTheCloudAndDriesTheRain)
{
    atm.rate_change = 1.0f;
    atm.base_h_MSL[0] = 1000, atm.tops_h_MSL[0] = 2000, atm.vis_rep = 5000, atm.rain_set = 0.5f;
    atm.tstm_set = 0.5f;
    local_air_and_weather();
    // At a rate of 1 the change is 0.1 % a second, or 0.00005 in a frame of 0.05 s. The base rises
    // from 1000 to 1000.05 m while the tops sink from 2000 to 1999.9 m, so the layer thins from
    // both sides.
    const float f = 0.001f * 0.05f;
    EXPECT_FLOAT_EQ(atm.base_h_MSL[0], 1000 * (1 + f));
    EXPECT_FLOAT_EQ(atm.tops_h_MSL[0], 2000 * (1 - f));
    EXPECT_FLOAT_EQ(atm.vis_rep, 5000 * (1 + f));
    EXPECT_FLOAT_EQ(atm.rain_set, 0.5f - f);
    EXPECT_FLOAT_EQ(atm.tstm_set, 0.5f - 0.5f * f);
    // A rate of 0.01 or less changes nothing.
    atm.rate_change = 0.005f;
    // Taken afresh, since the frame above has already moved the base off 1000.
    const float base = atm.base_h_MSL[0];
    local_air_and_weather();
    EXPECT_EQ(atm.base_h_MSL[0], base);
}

}  // namespace

}  // namespace flight_model_weather_test
