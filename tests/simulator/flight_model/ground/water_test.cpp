// The wavy water surface and the water's force on one strip of a hull.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "CONTACT.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"

namespace {

class Water : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        app_id = APP_VANTREL;
        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&flt[0], 0, sizeof flt[0]);
        flt_struct &f = flt[0];
        f.cos_the = f.cos_psi = f.cos_phi = 1.0f;
        f.m_total = 1e6f;
        con.planet_rho_water = 1000.0f;
        env.local_y_cg = 0.0f;
        atm.wave_amp = 0.0f, atm.wave_length = 50.0f, atm.wave_speed = 5.0f, atm.wave_dir = 0;
        msc.totl_time = 0.0f;
    }
    // One strip of body 44 at section 0, point 9: half width w, length dz along the body and a
    // drop dy over that length.
    static void strip(float w, float dz, float dy)
    {
        pln_struct &a = pln[0];
        a.body_X[44][0][8] = w, a.body_X[44][0][10] = -w;
        a.body_Y[44][0][9] = 0.0f, a.body_Y[44][1][9] = dy;
        a.body_Z[44][0][9] = 0.0f, a.body_Z[44][1][9] = dz;
    }
    static void clear_totals()
    {
        flt_struct &f = flt[0];
        f.faxil_gear = f.fside_gear = f.fnrml_gear = f.L = f.M = f.N = 0.0f;
    }
};

TEST_F(Water, LowOrLengthlessWavesLeaveTheSurfaceFlat)
{
    const struct {
        float amp, length;
    } cases[] = {{0.03f, 50.0f}, {0.0f, 50.0f}, {1.0f, 0.0f}, {1.0f, -10.0f}};
    for (const auto &c : cases) {
        atm.wave_amp = c.amp, atm.wave_length = c.length;
        for (float t : {0.0f, 3.3f})
            for (float x : {0.0f, 7.0f, -130.0f}) {
                msc.totl_time = t;
                EXPECT_EQ(wave_height_at(x, 12.5f, 2.0f * x + 1.0f), 12.5f) << c.amp << " " << c.length;
            }
    }
}

TEST_F(Water, WavesRepeatWithTheirPeriodStayWithinHalfTheirHeightAndTravel)
{
    atm.wave_amp = 2.0f, atm.wave_length = 50.0f, atm.wave_speed = 5.0f;
    const float period = 50.0f / 5.0f;
    for (int dir : {0, 30, 135, 359}) {
        atm.wave_dir = dir;
        float lo = 1e9f, hi = -1e9f;
        for (int n = 0; n < 200; ++n) {
            const float t = 0.37f * n, x = 13.0f * (n % 7) - 40.0f, z = 11.0f * (n % 5) - 20.0f;
            msc.totl_time = t;
            const float h = wave_height_at(x, 3.0f, z);
            msc.totl_time = t + period;
            EXPECT_NEAR(wave_height_at(x, 3.0f, z), h, 2e-3f) << dir << " " << t;
            lo = fltmin2(lo, h), hi = fltmax2(hi, h);
        }
        EXPECT_GE(lo, 2.0f - 1e-4f);
        EXPECT_LE(hi, 4.0f + 1e-4f);
        EXPECT_LT(lo, 2.2f);
        EXPECT_GT(hi, 3.8f);
    }
    // From the north they run south: the height found at z is found at z + 5 m one second on.
    atm.wave_dir = 0;
    msc.totl_time = 2.0f;
    const float h = wave_height_at(3.0f, 0.0f, 7.0f);
    msc.totl_time = 3.0f;
    EXPECT_NEAR(wave_height_at(3.0f, 0.0f, 12.0f), h, 1e-4f);
    // Any direction, from the weather, preferences or a peer, wraps into the table.
    for (int dir : {390, -330, 720 + 30}) {
        atm.wave_dir = 30;
        const float want = wave_height_at(4.0f, 0.0f, 9.0f);
        atm.wave_dir = dir;
        EXPECT_NEAR(wave_height_at(4.0f, 0.0f, 9.0f), want, 1e-6f) << dir;
    }
}

TEST_F(Water, AStripAtRestGetsItsBuoyancyAloneAndSinkingIsDamped)
{
    strip(0.3f, 2.0f, 0.0f);
    flt_struct &f = flt[0];
    const float Ab = 0.6f;
    const struct {
        float py, vy;
        int wet;
        float normal;
    } cases[] = {
        {-0.25f, 0.0f, 1, 0.25f * Ab * 1000.0f * con.g},                      // D A rho g, exactly
        {0.0f, 0.0f, 1, 0.0f},                                                  // at the surface: no lift
        {0.1f, 0.0f, 0, 0.0f},                                                  // above it
        {-0.25f, -2.0f, 1, 0.25f * Ab * 1000.0f * con.g + 1000.0f * Ab * 4.0f},  // sinking
        {-0.25f, 2.0f, 1, 0.25f * Ab * 1000.0f * con.g - 1000.0f * Ab * 4.0f},   // rising
    };
    for (const auto &c : cases) {
        clear_totals();
        f.vy = c.vy;
        EXPECT_EQ(body_water_contact(44, 0, 9, 0.5f, c.py, 1.0f), c.wet) << c.py << " " << c.vy;
        EXPECT_NEAR(f.fnrml_gear, c.normal, std::fabs(c.normal) * 1e-5f + 1e-3f) << c.py << " " << c.vy;
        EXPECT_NEAR(f.L, -0.5f * c.normal, std::fabs(c.normal) * 1e-5f + 1e-3f);
        if (c.vy == 0.0f) {
            EXPECT_NEAR(f.M, -1.0f * c.normal, std::fabs(c.normal) * 1e-5f + 1e-3f);
            EXPECT_EQ(f.faxil_gear, 0.0f);
            EXPECT_EQ(f.fside_gear, 0.0f);
        }
    }
    // Waves lift the still water's level at the point.
    clear_totals();
    f.vy = 0.0f;
    atm.wave_amp = 1.0f;
    const float surface = wave_height_at(0.5f, 0.0f, 1.0f);
    body_water_contact(44, 0, 9, 0.5f, -0.25f, 1.0f);
    EXPECT_NEAR(f.fnrml_gear, (surface + 0.25f) * Ab * 1000.0f * con.g, 1.0f);
}

TEST_F(Water, PlaningLiftComesOnlyFromStripsMeetingTheWaterNoseUp)
{
    flt_struct &f = flt[0];
    const float V = 10.0f, q = 0.5f * 1000.0f * V * V;
    const struct {
        float dy, k;
    } cases[] = {
        {0.0f, 0.0f},    // level: no planing lift, no side force
        {-1.0f, -0.5f},  // dropping towards the rear
        {-5.0f, -2.0f},  // steeper than twice its length: taken as 2
        {1.0f, 0.0f},    // rising towards the rear
    };
    for (const auto &c : cases) {
        strip(0.3f, 2.0f, c.dy);
        clear_totals();
        f.vz = -V, f.vy = 0.0f;
        f.psi = 20.0f;  // crabbed 20 degrees right of the track
        ASSERT_EQ(body_water_contact(44, 0, 9, 0.0f, -0.1f, 0.0f), 1);
        const float Ab = 0.6f, Af = 0.3f * std::fabs(c.dy), As = std::fabs(2.0f * c.dy);
        const float B = 0.1f * Ab * 1000.0f * con.g;
        const float P = -1000.0f * V * V * Af * c.k;
        const float S = q * 0.5f * As * std::sin(20.0f * con.degtorad);
        const float drag = q * Ab * 0.0016f - P * fltlim(c.k, -0.05f, 0.05f);
        // Level plane: body and world axes agree.
        EXPECT_NEAR(f.fnrml_gear, B + P, (B + P) * 1e-5f) << c.dy;
        EXPECT_NEAR(f.fside_gear, S, std::fabs(S) * 1e-5f + 1e-3f) << c.dy;
        EXPECT_NEAR(f.faxil_gear, drag, drag * 1e-5f) << c.dy;
    }
    // No component passes the plane's weight.
    f.m_total = 100.0f;
    strip(0.3f, 2.0f, -5.0f);
    clear_totals();
    body_water_contact(44, 0, 9, 0.0f, -0.1f, 0.0f);
    EXPECT_NEAR(f.fnrml_gear, 100.0f * con.g, 1e-2f);
    EXPECT_LE(std::fabs(f.faxil_gear), 100.0f * con.g + 1e-2f);
    // A strip with hardly any length takes 0.01 m for its slope and stays finite.
    strip(0.3f, 0.0f, -0.2f);
    clear_totals();
    body_water_contact(44, 0, 9, 0.0f, -0.1f, 0.0f);
    EXPECT_TRUE(std::isfinite(f.fnrml_gear) && std::isfinite(f.faxil_gear));
}

}  // namespace
