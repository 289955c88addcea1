// One point against the ground: the spring and damper, the catapult's hold, castering,
// friction by runway condition, a grip and a hold the same at every sub-step rate, failed
// tyres, dust and a moving deck.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "CONTACT.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "SCENERY.H"
#include "fm_recorders.H"
#include "flat_terrain.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

namespace {

class ContactPoint : public ::testing::Test {
protected:
    void SetUp() override
    {
        VEZEZU_set_constants();
        init_rand_rat();
        app_id = APP_VANTREL;
        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&flt[0], 0, sizeof flt[0]);
        flt_struct &f = flt[0];
        f.cos_the = f.cos_psi = f.cos_phi = 1.0f;
        pln[0].m_max = 1000.0f;
        pln[0].size_z = 10.0f;
        clk.prd = 0.025f;
        prg.cycout = 0;
        clk.puff20 = 0;
        con.sl_T_cel = 15.0f;
        atm.rway_fric_code = 0;
        atm.rway_patchy = 0;
        set.catapult_hooked = set.catapult_firing = 0;
        env.over_carr = env.over_frig = env.over_obs = 0;
        env.surf_tex = TEX_RWY_LINE;  // pavement: a surface without bumps
        flat_terrain(0.0f);
        level_decks(0.0f, 0.0f, 0.0f);
        ren.lox = ren.hix = ren.loz = ren.hiz = 0.0f;
        vantrel_out = nullptr;
        contact_points_reset();
        fm_services = flight_model_services{};
        fm_recorders::install();
    }
    void TearDown() override { fm_services = flight_model_services{}; }

    // The plane at height y moving at (vx, vy, vz) (level, heading north); the point at
    // body (px, py, pz).
    struct touch {
        int part = 68;
        float y = 0.0f, vx = 0.0f, vy = 0.0f, vz = 0.0f;
        float px = 0.0f, py = 0.0f, pz = 0.0f;
        float spring = 1e5f, damper = 0.0f, mu_side = 0.5f, mu_roll = 0.5f;
        float steer = 0.0f, flat = 0.0f, radius = 0.0f;
        float deflection = -1.0f, tyre_speed = 0.0f;
        float mu_brake = 0.0f, brake_force = 0.0f, mu_held = 0.0f;
    };
    static int run(touch &t)
    {
        return handlecontactpoint(0, t.part, 0.0f, t.vx, t.px, 0.0f, t.y, t.vy, t.py, 0.0f, &t.deflection, 0.0f, t.vz,
                                  t.pz, 0.0f, t.spring, t.damper, t.mu_side, t.mu_roll, &t.steer, t.flat, t.radius,
                                  &t.tyre_speed, t.mu_brake, t.brake_force, t.mu_held);
    }
    static void clear_totals()
    {
        flt_struct &f = flt[0];
        f.faxil_gear = f.fside_gear = f.fnrml_gear = f.L = f.M = f.N = 0.0f;
    }
};

TEST_F(ContactPoint, APointAboveTheSurfaceIsFreeAndLeavesNoDeflection)
{
    touch t;
    t.y = 1.0f;
    EXPECT_EQ(run(t), 0);
    EXPECT_EQ(t.deflection, 0.0f);
    const flt_struct &f = flt[0];
    EXPECT_EQ(f.fnrml_gear, 0.0f);
    EXPECT_EQ(f.faxil_gear, 0.0f);
    EXPECT_EQ(f.L, 0.0f);
    EXPECT_EQ(f.M, 0.0f);
    EXPECT_EQ(f.nrml_force[68], 0.0f);
}

TEST_F(ContactPoint, ARestingPointPushesWithItsSpringUpToTenTimesTheMaximumWeight)
{
    const float cap = 10.0f * con.g * 1000.0f;
    const struct {
        float spring, depth, expected;
    } cases[] = {
        {1e5f, 0.1f, 1e4f},   // 0.1 x spring
        {2e6f, 0.1f, cap},    // capped
        {1e5f, 0.0f, 0.0f},   // touching, no push
    };
    for (const auto &c : cases) {
        clear_totals();
        touch t;
        t.y = -c.depth, t.spring = c.spring, t.px = 1.5f, t.pz = -2.0f;
        EXPECT_EQ(run(t), 1) << c.spring;
        const flt_struct &f = flt[0];
        EXPECT_NEAR(f.nrml_force[68], c.expected, c.expected * 1e-5f + 1e-3f) << c.spring;
        EXPECT_NEAR(f.fnrml_gear, c.expected, c.expected * 1e-5f + 1e-3f) << c.spring;
        EXPECT_NEAR(t.deflection, c.depth, 1e-6f) << c.spring;
        // r x F of an upward force at (1.5, ., -2): rolls left, pitches up.
        EXPECT_NEAR(f.L, -1.5f * c.expected, std::fabs(c.expected) * 1e-4f + 1e-3f) << c.spring;
        EXPECT_NEAR(f.M, 2.0f * c.expected, std::fabs(c.expected) * 1e-4f + 1e-3f) << c.spring;
        EXPECT_NEAR(f.faxil_gear, 0.0f, 1e-3f);
        EXPECT_NEAR(f.fside_gear, 0.0f, 1e-3f);
    }
    // A point sinking at 1 m/s adds its damper; one rising never pulls.
    clear_totals();
    touch sinking;
    sinking.y = -0.1f, sinking.vy = -1.0f, sinking.damper = 3000.0f;
    run(sinking);
    EXPECT_NEAR(flt[0].nrml_force[68], 1e4f + 3000.0f, 0.5f);
    touch rising;
    rising.y = -0.01f, rising.vy = 5.0f, rising.damper = 3000.0f;
    run(rising);
    EXPECT_EQ(flt[0].nrml_force[68], 0.0f);
}

TEST_F(ContactPoint, TheCatapultHoldsOnlyTheNoseGearToTheDeck)
{
    const struct {
        int hooked, firing, part;
        float pz;
        int contact;
    } cases[] = {
        {1, 0, 67, -2.0f, 1},  // nose wheel held while hooked
        {0, 1, 67, -2.0f, 1},  // and during the stroke
        {1, 0, 68, 0.5f, 0},   // a main wheel behind the centre of gravity is free
        {1, 0, 9, -2.0f, 0},   // a wing is never held
        {0, 0, 67, -2.0f, 0},  // no catapult
    };
    for (const auto &c : cases) {
        set.catapult_hooked = c.hooked, set.catapult_firing = c.firing;
        touch t;
        t.part = c.part, t.pz = c.pz, t.y = 1.0f;
        EXPECT_EQ(run(t), c.contact) << c.part;
        EXPECT_EQ(flt[0].nrml_force[c.part], 0.0f);
    }
}

TEST_F(ContactPoint, ACasteringWheelTurnsWithTheMotionAndTakesNoSideForce)
{
    const struct {
        float speed, skid, nosewheel_k, steer;
    } cases[] = {
        {3.0f, 10.0f, 0.0f, -10.0f},
        {3.0f, 10.0f, 500.0f, -10.0f},
        {0.5f, 10.0f, 0.0f, -5.0f},  // below 1 m/s it turns part way
        {3.0f, -20.0f, 0.0f, 20.0f},
    };
    for (const auto &c : cases) {
        clear_totals();
        pln[0].nosewheel_k = c.nosewheel_k;
        touch t;
        t.part = 67, t.y = -0.05f, t.steer = 99.9f;
        // Moving forward and drifting left by the skid angle.
        t.vx = -c.speed * std::sin(c.skid * con.degtorad), t.vz = -c.speed * std::cos(c.skid * con.degtorad);
        EXPECT_EQ(run(t), 1);
        EXPECT_NEAR(t.steer, c.steer, 1e-3f) << c.speed << " " << c.skid;
        EXPECT_NEAR(flt[0].fside_gear, 0.0f, 1e-3f) << c.speed << " " << c.skid;
        EXPECT_NEAR(t.tyre_speed, c.speed * std::cos(c.skid * con.degtorad), 1e-4f);
    }
}

TEST_F(ContactPoint, RunwayConditionScalesBothFrictions)
{
    // Two points of the patchy runway: one on a dry ring, one on a wet one.
    int dry = -1, wet = -1;
    for (int n = 1; n < 200 && (dry < 0 || wet < 0); ++n) (randrat[n] < 0.35f ? dry : wet) = n;
    ASSERT_GE(dry, 0);
    ASSERT_GE(wet, 0);
    const struct {
        int code;
        float temp;
        int patchy;
        int ring;
        float q;
    } cases[] = {
        {0, 15.0f, 0, 0, 1.0f},  {0, -5.0f, 0, 0, 0.8f},   {1, 15.0f, 0, 0, 0.75f}, {1, 0.0f, 0, 0, 0.4f},
        {2, 15.0f, 0, 0, 0.5f},  {2, -5.0f, 0, 0, 0.2f},   {7, -5.0f, 0, 0, 1.0f},  {2, -5.0f, 1, dry, 1.0f},
        {2, -5.0f, 1, wet, 0.2f},
    };
    const float mu_side = 0.6f, mu_roll = 0.3f;
    for (const auto &c : cases) {
        atm.rway_fric_code = c.code, atm.rway_patchy = c.patchy, con.sl_T_cel = c.temp;
        clear_totals();
        contact_points_reset();
        touch t;
        t.y = -0.1f, t.mu_side = mu_side, t.mu_roll = mu_roll;
        // The point 2 n + 1 m east of the origin, sliding forward and to the right at 10 m/s.
        t.px = 2.0f * c.ring + 1.0f;
        t.vx = 10.0f * std::sqrt(0.5f), t.vz = -10.0f * std::sqrt(0.5f);
        ASSERT_EQ(run(t), 1);
        const float F = 1e4f, k = 1.0f - 0.9f * F / (10.0f * con.g * 1000.0f);
        EXPECT_NEAR(flt[0].faxil_gear, F * mu_roll * c.q, 0.5f) << c.code << " " << c.temp << " " << c.ring;
        EXPECT_NEAR(flt[0].fside_gear, -F * mu_side * c.q * k, 0.5f) << c.code << " " << c.temp << " " << c.ring;
    }
}

TEST_F(ContactPoint, TheGripIsTheSameAtEverySubStepRate)
{
    for (float prd : {0.1f, 1.0f / 15.0f, 0.05f, 0.01f}) {
        clk.prd = prd;
        clear_totals();
        contact_points_reset();
        touch t;
        t.y = -0.1f, t.vx = 5.0f;  // sliding right
        run(t);
        const float k = 1.0f - 0.9f * 1e4f / (10.0f * con.g * 1000.0f);
        EXPECT_NEAR(flt[0].fside_gear, -1e4f * 0.5f * k, 0.5f) << prd;
    }
}

TEST_F(ContactPoint, APointAtRestIsHeldBelowItsGripAndSlidesAboveItAtEveryRate)
{
    // The point carries the mass its normal force holds up, pushed forward or sideways for 10 s
    // from rest; each sub-step moves it by the push and the friction the contact gives.
    const float F = 1e4f, mass = F / con.g, k = 1.0f - 0.9f * F / (10.0f * con.g * 1000.0f);
    const float grip[2] = {F * 0.5f * k, F * 0.5f};  // across, along
    for (float prd : {1.0f / 120.0f, 1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 20.0f})
        for (int along = 0; along < 2; ++along)
            for (float share : {0.8f, 1.2f}) {
                SCOPED_TRACE(testing::Message() << "step " << prd << (along ? " along" : " across") << " push "
                                                << share << " of the grip");
                clk.prd = prd;
                contact_points_reset();
                const float push = share * grip[along];
                float v = 0.0f, moved = 0.0f;
                const int steps = static_cast<int>(10.0f / prd + 0.5f);
                for (int n = 0; n < steps; ++n) {
                    clear_totals();
                    touch t;
                    t.y = -0.1f;
                    (along ? t.vz : t.vx) = v;
                    ASSERT_EQ(run(t), 1);
                    const float friction = along ? flt[0].faxil_gear : flt[0].fside_gear;
                    v += (push + friction) / mass * prd;
                    moved += v * prd;
                }
                if (share < 1.0f) {
                    EXPECT_LT(std::fabs(v), 1e-3f) << "crept";
                    EXPECT_LT(std::fabs(moved), 0.05f);
                } else {
                    const float slides = (push - grip[along]) / mass * 10.0f;
                    EXPECT_NEAR(v, slides, 0.03f * slides);
                }
            }
}

TEST_F(ContactPoint, ABrakeHoldsItsWheelWithItsWholeTorqueAndBrakesATurningOneWithFourFifths)
{
    // A braked wheel under 10 kN, its brake's torque 2 kN at the tyre (the grip, 0.5 of the load,
    // takes more): at rest it holds a push of nearly that and the rolling friction for 10 s,
    // at every step; rolling at 5 m/s (tyre speeds between 0.1 and 0.5 m/s blend the two) it
    // brakes with four fifths of the torque. The one force for both braked a landing roll
    // with what a full-power run-up needs held.
    const float F = 1e4f, mass = F / con.g, torque = 2000.0f, roll = 0.02f;
    const auto braked = [&](float vz) {
        touch t;
        t.y = -0.1f, t.vz = vz, t.mu_roll = roll, t.mu_brake = 0.5f, t.brake_force = torque;
        EXPECT_EQ(run(t), 1);
        return flt[0].faxil_gear;
    };
    for (float prd : {1.0f / 60.0f, 1.0f / 15.0f}) {
        SCOPED_TRACE(prd);
        clk.prd = prd;
        contact_points_reset();
        const float push = -0.85f * (F * roll + torque);  // forward, along -z: more than it brakes turning
        float v = 0.0f, moved = 0.0f;
        for (int n = 0; n < static_cast<int>(10.0f / prd + 0.5f); ++n) {
            clear_totals();
            v += (push + braked(v)) / mass * prd;
            moved += v * prd;
        }
        EXPECT_LT(std::fabs(v), 1e-3f) << "crept";
        EXPECT_LT(std::fabs(moved), 0.05f);
    }
    const struct {
        float speed, share;
    } rolling[] = {{5.0f, 0.8f}, {0.5f, 0.8f}, {0.3f, 0.9f}};
    for (const auto &r : rolling) {
        clk.prd = 1.0f / 60.0f;
        contact_points_reset();
        clear_totals();
        EXPECT_NEAR(braked(-r.speed), F * roll + r.share * torque, 0.5f) << r.speed << " m/s";
    }
}

TEST_F(ContactPoint, ATyreHeldStillGripsWithItsStaticFrictionAndASlidingOneWithItsBrakingGrip)
{
    // A braked wheel under 10 kN whose brake's torque outholds its tyre: held still, the tyre
    // grips with its static friction (0.8 of the load), rolling or sliding with the braking
    // grip (0.5); at or below 0 C a dry runway leaves four fifths of each. A push growing over
    // 2 s to nine tenths of the static grip (as engines spool up) is held for 10 s at every
    // step, while a sliding tyre brakes with the braking grip.
    const float F = 1e4f, mass = F / con.g, held = 0.8f, braking = 0.5f, roll = 0.02f;
    const auto braked = [&](float vz) {
        touch t;
        t.y = -0.1f, t.vz = vz, t.mu_roll = roll, t.mu_brake = braking, t.brake_force = 2.0f * F, t.mu_held = held;
        EXPECT_EQ(run(t), 1);
        return flt[0].faxil_gear;
    };
    for (const float sea_level_c : {15.0f, -5.0f}) {
        con.sl_T_cel = sea_level_c;
        const float q = sea_level_c > 0.0f ? 1.0f : 0.8f;
        for (float prd : {1.0f / 60.0f, 1.0f / 15.0f}) {
            SCOPED_TRACE(std::to_string(sea_level_c) + " C at " + std::to_string(prd) + " s a step");
            clk.prd = prd;
            contact_points_reset();
            float v = 0.0f, moved = 0.0f;
            for (int n = 0; n < static_cast<int>(10.0f / prd + 0.5f); ++n) {
                const float push = -0.9f * q * held * F * fltmin2(n * prd / 2.0f, 1.0f);  // forward, along -z
                clear_totals();
                v += (push + braked(v)) / mass * prd;
                moved += v * prd;
            }
            EXPECT_LT(std::fabs(v), 1e-3f) << "crept";
            EXPECT_LT(std::fabs(moved), 0.1f) << "m: no more than the tyre's own give";
        }
        clk.prd = 1.0f / 60.0f;
        contact_points_reset();
        clear_totals();
        EXPECT_NEAR(braked(-5.0f), q * braking * F, 0.5f) << sea_level_c << " C, sliding at 5 m/s";
    }
}

TEST_F(ContactPoint, AFailedTyreBumpsAndDragsAndOneWithoutRadiusStaysStill)
{
    const struct {
        float radius, tyre_speed, turned;
    } cases[] = {
        {0.3f, 6.0f, 6.0f / 0.3f * 57.29578f * 0.025f},
        {0.0f, 6.0f, 0.0f},
    };
    for (const auto &c : cases) {
        contact_points_reset();
        clear_totals();
        touch t;
        t.y = 0.0f, t.flat = 1.0f, t.radius = c.radius, t.tyre_speed = c.tyre_speed, t.mu_roll = 0.02f;
        t.vz = -6.0f;
        run(t);
        EXPECT_NEAR(contact_tire_angle(68), c.turned, 1e-2f);
        EXPECT_TRUE(std::isfinite(flt[0].faxil_gear));
        EXPECT_TRUE(std::isfinite(t.deflection));
    }
    // At angle 0 the bump factor is 0.85: the plane sinks 0.8 - 0.34 of the radius lower before
    // the tyre bears, and it drags 0.85 more.
    contact_points_reset();
    clear_totals();
    touch t;
    t.y = -0.2f, t.flat = 1.0f, t.radius = 0.3f, t.tyre_speed = 0.0f, t.mu_roll = 0.02f, t.vz = -6.0f;
    ASSERT_EQ(run(t), 1);
    EXPECT_NEAR(flt[0].nrml_force[68], 1e5f * (0.2f - 0.3f * 0.46f), 1.0f);
    EXPECT_NEAR(flt[0].faxil_gear, flt[0].nrml_force[68] * 0.87f, 1.0f);
}

TEST_F(ContactPoint, OnlyScrapingWingTipsAndBodiesRaiseDustOnThePulse)
{
    const struct {
        int part, pulse;
        size_t puffs;
    } cases[] = {{9, 1, 1}, {44, 1, 1}, {60, 1, 1}, {68, 1, 0}, {61, 1, 0}, {9, 0, 0}};
    for (const auto &c : cases) {
        fm_recorders::clear();
        clk.puff20 = c.pulse;
        touch t;
        t.part = c.part, t.y = -0.1f, t.vz = -25.0f;
        run(t);
        ASSERT_EQ(fm_recorders::puffs.size(), c.puffs) << c.part;
        if (!c.puffs) continue;
        const auto &p = fm_recorders::puffs[0];
        const float S = 0.1f * 10.0f * 0.5f;
        EXPECT_NEAR(p.size, S, 1e-5f);
        EXPECT_NEAR(p.y, -0.1f + S / 2.0f, 1e-5f);
        EXPECT_NEAR(p.miny, -0.1f - S / 2.0f, 1e-5f);
        EXPECT_EQ(p.agemax, 3.0f);
    }
}

TEST_F(ContactPoint, OnAMovingDeckOnlyTheMotionOverTheDeckRubs)
{
    env.over_carr = 1;
    level_decks(21.0f, 0.0f, -15.0f);
    touch t;
    t.y = 20.9f, t.vz = -15.0f;
    ASSERT_EQ(run(t), 1);
    EXPECT_NEAR(t.tyre_speed, 0.0f, 1e-5f);
    EXPECT_NEAR(flt[0].faxil_gear, 0.0f, 1e-3f);
    EXPECT_NEAR(flt[0].nrml_force[68], 1e4f, 1.0f);
    // Rolling forward over the deck at 5 m/s.
    clear_totals();
    t.vz = -20.0f;
    run(t);
    EXPECT_NEAR(t.tyre_speed, 5.0f, 1e-4f);
    EXPECT_GT(flt[0].faxil_gear, 0.0f);
}

TEST_F(ContactPoint, TheReportNamesThePointAndGivesItsForces)
{
    std::FILE *out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    vantrel_out = out;
    prg.cycout = 1;
    touch t;
    t.y = -0.1f;
    run(t);
    prg.cycout = 0;
    vantrel_out = nullptr;
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    const std::string heading = std::string(3, '=') + "GROUND-CONTACT ON " + partname(68) + ":" +
                                std::string(67, '=') + "\n";
    EXPECT_EQ(text.find(heading), 0u);
    for (const char *line : {"   elev of terrain under this part of aircraft=   0.00 m.\n",
                             "   vertical location of  this part of aircraft=  -0.10 m.\n",
                             "   axilforce=      0.00 N pos aft.\n", "   sideforce=      0.00 N pos right.\n",
                             "   nrmlforce=  10000.00 N pos up.\n\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find("RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS"), std::string::npos);
}

}  // namespace
