// The air of Earth and Mars: density, temperature, wind layers and seeded random values.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "IN_LINE.H"
#include "HL_TYPES.H"

namespace {

// Drives the air functions with known sea-level conditions and compares their answers with
// tabulated or hand-worked values. Density takes the planet as an argument, while temperature, the
// sea-level density ratio and the wind layers read the shared prg, con and atm records, so a test
// writes those records before it calls. The random tests work by replay: reseeding with the same
// number gives the same draws, which shows both how many values a call consumes and in what order
// it uses them.
class Atmosphere : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&atm, 0, sizeof atm);
        prg.planet = 0;
        con.fttomtrs = 0.3048f;
        // Turns slugs per cubic foot into kilograms per cubic metre, a factor of about 515.4, so
        // that the density rows can be written in the units of the standard tables.
        con.endtomed = 9.80665f * 0.45359237f / (0.3048f * 0.3048f * 0.3048f * 0.3048f);
        con.sl_T_cel = 15.0f;
        con.sl_P_pas = 101325.0f;
    }
    // The planet is a global that outlives the fixture, and the last row or case of a test may
    // leave it away from Earth.
    void TearDown() override { prg.planet = 0; }
};

TEST_F(Atmosphere, DensityRowsAndEnds)
{
    // 0.0023769 times 515.4 is 1.225; the last check of this test confirms that figure separately,
    // so a wrong conversion factor cannot cancel out of both sides of the rows.
    const float sea = 0.0023769f * con.endtomed;
    struct Row {
        int planet;
        float alt;
        float want;
    } rows[] = {
        {0, 0.0f, sea},
        {0, -100.0f, sea},
        {0, 10000.0f * 0.3048f, 0.001756f * con.endtomed},
        {0, 5000.0f * 0.3048f, (0.0023769f + 0.001756f) * 0.5f * con.endtomed},
        {0, 395000.0f * 0.3048f, 0.0f},
        {0, 500000.0f * 0.3048f, 0.0f},
        {1, -30000.0f, 0.074f},
        {1, -25000.0f, 0.074f},
        {1, 0.0f, 0.01505f},
        {1, 2500.0f, (0.01505f + 0.009861f) * 0.5f},
        {1, 55000.0f, 0.0f},
        {1, 90000.0f, 0.0f},
    };
    // Between table entries the density is linear: 5000 ft lies halfway from 0 to 10000 ft and
    // gets the mean of the two. Below the lowest entry the first value holds, and from the top
    // entry upwards the density is zero.
    for (const Row &r : rows) EXPECT_NEAR(density_at_altitude(r.planet, r.alt), r.want, 1e-6f) << r.planet << " " << r.alt;
    EXPECT_NEAR(sea, 1.225f, 0.001f);
}

TEST_F(Atmosphere, SeaLevelDensityRatio)
{
    EXPECT_FLOAT_EQ(sea_level_density_ratio(), 1.0f);
    con.sl_T_cel = 30.0f;
    // At fixed pressure density goes as the inverse of absolute temperature: 30 C gives 288.15 /
    // 303.15, about 0.95.
    EXPECT_NEAR(sea_level_density_ratio(), 288.15f / 303.15f, 1e-6f);
    prg.planet = 1;
    con.sl_P_pas = 920.0f;
    con.sl_T_cel = -60.0f;
    EXPECT_NEAR(sea_level_density_ratio(), 1.0f, 1e-6f);
    prg.planet = 2;
    // Mars's 920 Pa and -60 C are still set here; measured against Earth's sea level they would
    // give about 0.012, yet this planet answers 1.
    EXPECT_FLOAT_EQ(sea_level_density_ratio(), 1.0f);
}

TEST_F(Atmosphere, TemperatureProfiles)
{
    struct Row {
        int planet;
        float sea, alt, want;
    } rows[] = {
        {0, 15.0f, 0.0f, 15.0f},          {0, 15.0f, 11019.0f, -56.5f},   {0, 15.0f, 20000.0f, -56.5f},
        {0, 15.0f, 25100.0f, -56.5f},     {0, 15.0f, 90000.0f, -92.5f},   {0, 20.0f, 0.0f, 20.0f},
        {0, 20.0f, 15000.0f, -51.5f},     {0, 15.0f, 50000.0f, -2.5f},    {0, 15.0f, -1101.9f, 22.15f},
        {1, -60.15f, -2000.0f, -60.15f},  {1, -60.15f, 5000.0f, -60.15f}, {1, -60.15f, 50000.0f, -131.15f},
        {1, -50.15f, 22500.0f, -85.65f},  {3, 15.0f, 100.0f, 0.0f},
    };
    // The sea-level temperature shifts the whole profile: at 20 C the 15000 m value is -51.5, five
    // degrees above the standard -56.5. Below sea level Earth's lapse carries on, so -1101.9 m, a
    // tenth of 11019 m, adds a tenth of 71.5 degrees and gives 22.15.
    for (const Row &r : rows) {
        prg.planet = r.planet;
        con.sl_T_cel = r.sea;
        EXPECT_NEAR(temperature_at_altitude(r.alt), r.want, 1e-3f) << r.planet << " " << r.alt;
    }
}

TEST_F(Atmosphere, WindBands)
{
    const float alt[3] = {1000.0f, 2000.0f, 4000.0f};
    for (int i = 0; i < 3; ++i) {
        atm.set_wind_alt_mtrs[i] = alt[i];
        atm.set_wind_spd_kts[i] = 10.0f * (i + 1);
        atm.set_wind_dir_true[i] = 100.0f * (i + 1);
        atm.set_shear_spd_kts[i] = 1.0f * (i + 1);
        atm.set_shear_dir[i] = 5.0f * (i + 1);
        atm.set_turb_inc[i] = 2.0f * (i + 1);
    }
    struct Row {
        float alt, spd, dir, sspd, sdir, turb;
    } rows[] = {
        {0.0f, 10, 100, 1, 5, 2},     {1000.0f, 10, 100, 1, 5, 2},  {1500.0f, 15, 150, 1.5f, 7.5f, 3},
        {2000.0f, 20, 200, 2, 10, 4}, {3000.0f, 25, 250, 2.5f, 12.5f, 5}, {4000.0f, 30, 300, 3, 15, 6},
        {9000.0f, 30, 300, 3, 15, 6},
    };
    for (const Row &r : rows) {
        float v[5];
        wind_at_altitude(r.alt, &v[0], &v[1], &v[2], &v[3], &v[4]);
        EXPECT_FLOAT_EQ(v[0], r.spd) << r.alt;
        EXPECT_FLOAT_EQ(v[1], r.dir) << r.alt;
        EXPECT_FLOAT_EQ(v[2], r.sspd) << r.alt;
        EXPECT_FLOAT_EQ(v[3], r.sdir) << r.alt;
        EXPECT_FLOAT_EQ(v[4], r.turb) << r.alt;
    }
    // Two layers at one altitude: the band between them gives their mean.
    atm.set_wind_alt_mtrs[2] = 2000.0f;
    atm.set_wind_alt_mtrs[1] = 2000.0f;
    float v[5];
    wind_at_altitude(1999.0f, &v[0], &v[1], &v[2], &v[3], &v[4]);
    // 1999 m is 0.999 of the way from layer 0 at 1000 m to layer 1 at 2000 m, so the speed is 10 +
    // 0.999 * 10.
    EXPECT_NEAR(v[0], 19.99f, 1e-3f);
}

TEST_F(Atmosphere, RandomWindLayersDrawFifteenValuesInOrder)
{
    for (int i = 0; i < 3; ++i) {
        atm.set_wind_alt_mtrs[i] = 1000.0f * i;
        atm.set_wind_dir_true[i] = 200.0f;
        atm.set_wind_spd_kts[i] = 12.0f;
        atm.set_shear_dir[i] = 20.0f;
        atm.set_turb_inc[i] = 3.0f;
    }
    const atmosphere_struct keep = atm;
    kv_srand(7);
    randomize_wind_layers(0.0f);
    // A blend of zero leaves the record untouched byte for byte but still uses up its draws, so
    // the random sequence after the call does not depend on the blend.
    EXPECT_EQ(std::memcmp(&keep, &atm, sizeof atm), 0);
    const int after_blend_zero = kv_rand();
    kv_srand(7);
    for (int i = 0; i < 15; ++i) kv_rand();
    EXPECT_EQ(kv_rand(), after_blend_zero);

    // No windiness: a full blend calms every layer onto layer 0's direction.
    randomize_wind_layers(1.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(atm.set_wind_dir_true[i], 200.0f);
        EXPECT_EQ(atm.set_wind_spd_kts[i], 0.0f);
        EXPECT_EQ(atm.set_shear_dir[i], 0.0f);
        EXPECT_EQ(atm.set_shear_spd_kts[i], 0.0f);
        EXPECT_EQ(atm.set_turb_inc[i], 0.0f);
    }

    // Full windiness: the draws, replayed by hand, in their order.
    atm = keep;
    atm.wind_tbl = 1.0f;
    kv_srand(99);
    int draws[15];
    for (int &d : draws) d = kv_rand();
    kv_srand(99);
    randomize_wind_layers(1.0f);
    float dir0 = 200.0f;
    for (int i = 0; i < 3; ++i) {
        const int *d = draws + 5 * i;
        // A draw of 0 turns the wind 90 degrees one way and 32767 turns it 90 the other: from 200
        // that is 110 to 290. Layers 1 and 2 turn from layer 0's new direction, not from 200.
        float dir = fltlim(static_cast<float>(d[0] * 2.0 / 32767.0 - 1.0) * 90.0f + dir0, 0.0f, 360.0f);
        if (i == 0) dir0 = dir;
        EXPECT_NEAR(atm.set_wind_dir_true[i], dir, 1e-3f);
        EXPECT_NEAR(atm.set_shear_dir[i], d[1] / 32767.0f * 150.0f, 1e-3f);
        EXPECT_NEAR(atm.set_wind_spd_kts[i], fltmin2(d[2] / 32767.0f * 90.0f, 100.0f), 1e-3f);
        EXPECT_NEAR(atm.set_shear_spd_kts[i], d[3] / 32767.0f * 30.0f, 1e-3f);
        // The limit of 9 is reached at 0.6 of the draw's range, so the larger draws share the
        // strongest turbulence.
        EXPECT_NEAR(atm.set_turb_inc[i], fltmin2(d[4] / 32767.0f * 15.0f, 9.0f), 1e-3f);
    }
}

TEST_F(Atmosphere, SeededRandomIsRepeatableAndWrapsNegativeSeeds)
{
    for (int i = 0; i < 10000; ++i) randrat[i] = i / 10000.0f;
    EXPECT_FLOAT_EQ(flt_seedrand(10.0f, 20.0f, 2500), 12.5f);
    EXPECT_FLOAT_EQ(flt_seedrand(10.0f, 20.0f, 12500), 12.5f);
    EXPECT_FLOAT_EQ(flt_seedrand(10.0f, 20.0f, -7500), 12.5f);
    EXPECT_FLOAT_EQ(flt_seedrand(0.0f, 1.0f, -1), 0.9999f);
    // INT_MIN has no positive counterpart in an int. Its remainder by the 10000 entries is -3648,
    // which wraps to 6352, just as -7500 wraps to 2500.
    EXPECT_FLOAT_EQ(flt_seedrand(0.0f, 1.0f, INT_MIN), randrat[6352]);
}

}  // namespace
