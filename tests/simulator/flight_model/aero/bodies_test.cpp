// Bodies, gear legs, fuselage speed brakes and the parachute.
#include "aero_fixture.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

#include <cstdio>
#include <string>

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_bodies_test {

namespace {

class Bodies : public AeroTest {
protected:
    // Body c: areas front, side, top; centroid at (x, y, z).
    static void body(int c, float front, float side, float top, float x = 0, float y = 0, float z = 0)
    {
        pln_struct &a = pln[0];
        a.part_eq[c] = 1;
        a.s[c][0] = front, a.s[c][1] = side, a.s[c][2] = top;
        a.X_body_aero[c] = x, a.Y_body_aero[c] = y, a.Z_body_aero[c] = z;
    }
    // A cylinder of radius 0.5 along z from 0 to 11 in the surface points of body c.
    static void cylinder(int c)
    {
        pln_struct &a = pln[0];
        for (int j = 0; j < 20; ++j)
            for (int k = 0; k < 18; ++k) {
                const float t = k * 2.0f * con.pi / 17.0f;
                a.body_X[c][j][k] = 0.5f * std::cos(t);
                a.body_Y[c][j][k] = 0.5f * std::sin(t);
                a.body_Z[c][j][k] = float(j);
            }
    }
    static float q_of(float V) { return 0.5f * con.lcl_r_met * V * V; }
};

TEST_F(Bodies, BodyDragCrossFlowAndMachFactor)
{
    const float pi2 = con.pi / 2;
    const struct {
        float mach, B;
    } machs[] = {{0.5f, 1.1547f}, {0.8f, 1.6667f}, {1.0f, 1.7667f}};
    for (const auto &c : machs) {
        const float V = c.mach * con.lcl_a;
        float lift, side, drag;
        body_drag(1.0f, 4.0f, 5.0f, 0.1f, V, pi2, &lift, 0.0f, &side, pi2, &drag);
        const float q = q_of(V);
        EXPECT_NEAR(lift / (q * 5.0f * 0.27f), c.B, 1e-4f) << c.mach;
        EXPECT_NEAR(side, 0.0f, 1e-3f);
    }
    // Seen head-on the frontal area, broadside the mean of side and top, between them a blend.
    const float cross = 0.27f / std::sqrt(1.0f - sqr(30.0f / con.lcl_a));
    const struct {
        float theta_deg, area, sin_theta;
    } angles[] = {{0, 1.0f, 0.0f}, {90, 4.5f, 1.0f}, {30, 2.75f, 0.5f}, {-90, 4.5f, 1.0f}};
    for (const auto &c : angles) {
        float lift, side, drag;
        body_drag(1.0f, 4.0f, 5.0f, 0.1f, 30.0f, 0.0f, &lift, 0.0f, &side, c.theta_deg * con.degtorad, &drag);
        EXPECT_NEAR(drag, q_of(30.0f) * c.area * (0.1f + cross * c.sin_theta), 1e-2f) << c.theta_deg;
        EXPECT_EQ(lift, 0.0f);
    }
    // At rest: nothing.
    float lift, side, drag;
    body_drag(1.0f, 4.0f, 5.0f, 0.1f, 0.0f, 0.0f, &lift, 0.0f, &side, 0.0f, &drag);
    EXPECT_EQ(lift + side + drag, 0.0f);
}

TEST_F(Bodies, BodiesInTheirFlow)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.fuse_cd = 0.1f;
    body(44, 1.0f, 4.0f, 5.0f, 0, 0.5f, 1.0f);
    con.lcl_a = 1e9f;  // no Mach factor
    fly_at(30.0f);
    bodies_and_gear();
    EXPECT_NEAR(f.faxil_aero, q_of(30.0f) * 0.1f, 1e-3f);
    EXPECT_NEAR(f.M, f.faxil_aero * 0.5f, 1e-3f);  // drag above the centre of gravity: nose up
    EXPECT_EQ(f.force_XYZ[44][0][2], f.faxil_aero);

    // Air from below at 10 degrees: lift on the top area.
    f.faxil_aero = f.M = 0.0f;
    f.vy_air_on_acf = 30.0f * std::sin(10.0f * con.degtorad), f.vz_air_on_acf = 30.0f * std::cos(10.0f * con.degtorad);
    bodies_and_gear();
    EXPECT_NEAR(f.fnrml_aero, q_of(30.0f) * 5.0f * 0.27f * std::sin(10.0f * con.degtorad), 1e-2f);

    // Still air: no force, nothing undefined.
    std::memset(&f.faxil_aero, 0, 3 * sizeof(float));
    f.vy_air_on_acf = f.vz_air_on_acf = 0.0f;
    bodies_and_gear();
    EXPECT_EQ(f.faxil_aero, 0.0f);
    EXPECT_EQ(f.fnrml_aero, 0.0f);
}

TEST_F(Bodies, NacellesByTheirEngine)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.fuse_cd = 0.1f;
    propeller(0, 1.0f, 3.0f, 0, -1.0f, 0.0f);
    body(53, 0.5f, 2.0f, 2.0f, 3.0f, 0, 0);
    fly_at(30.0f);
    const float q = q_of(30.0f);
    const struct {
        int engine_type;
        float body_r, drag;
    } cases[] = {
        {ENGN_TYPE_PISTON_CARB, 1.2f, 0.0f},                // inside the propeller's disc: left to the propeller
        {ENGN_TYPE_TURBOPROP_FREE, 1.2f, 0.0f},             // any propeller engine
        {ENGN_TYPE_PISTON_CARB, 0.8f, q * 0.5f * 0.2f},     // a reciprocating engine's nacelle: twice the body drag
        {ENGN_TYPE_TURBOPROP_FREE, 0.8f, q * 0.5f * 0.1f},  // a turboprop's: the body drag
        {ENGN_TYPE_JET_LOW_BYPASS, 1.2f, 0.0f},             // a jet's: none from the body drag
        {ENGN_TYPE_ROCKET, 1.2f, q * 0.5f * 0.1f},          // a rocket's
    };
    for (const auto &c : cases) {
        a.engn_type[0] = c.engine_type;
        a.body_r[53] = c.body_r;
        f.faxil_aero = f.fnrml_aero = 0.0f;
        bodies_and_gear();
        EXPECT_NEAR(f.faxil_aero, c.drag, 1e-3f) << c.engine_type << " " << c.body_r;
    }
    // The jet's nacelle still lifts.
    a.engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
    f.vy_air_on_acf = 5.0f;
    bodies_and_gear();
    EXPECT_GT(f.fnrml_aero, 0.0f);
    // A failed engine takes its nacelle along.
    a.engn_type[0] = ENGN_TYPE_PISTON_CARB, a.body_r[53] = 0.8f;
    f.fail_stat[FAIL_SEIZURE_FIRST] = FAIL_MODE_FAILED;
    f.faxil_aero = 0.0f;
    bodies_and_gear();
    EXPECT_EQ(f.faxil_aero, 0.0f);
}

TEST_F(Bodies, WashOfAPropellerOrJetAhead)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.fuse_cd = 0.1f;
    body(44, 1.0f, 4.0f, 4.0f, 0, 0, 1.0f);
    fly_at(30.0f);
    propeller(0, 1.0f, 0.5f, 0, -2.0f, 10.0f);
    bodies_and_gear();
    EXPECT_NEAR(f.faxil_aero, q_of(40.0f) * 0.1f, 1e-3f);
    // Out of the disc's reach, or behind the body, it misses.
    for (float x : {1.2f, 0.0f}) {
        a.Xarm[0] = x;
        a.Zarm[0] = x == 0.0f ? 2.0f : -2.0f;
        f.faxil_aero = 0.0f;
        bodies_and_gear();
        EXPECT_NEAR(f.faxil_aero, q_of(30.0f) * 0.1f, 1e-3f) << x;
    }
    // A jet washes within the radius of its intake face.
    a.Xarm[0] = 0.5f, a.Zarm[0] = -2.0f;
    a.engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS, a.prop_type[0] = PROP_TYPE_JET;
    a.face_jet = con.pi * 0.25f;  // radius 0.5: just misses
    f.faxil_aero = 0.0f;
    bodies_and_gear();
    EXPECT_NEAR(f.faxil_aero, q_of(30.0f) * 0.1f, 1e-3f);
    a.face_jet = con.pi;  // radius 1
    f.faxil_aero = 0.0f;
    bodies_and_gear();
    EXPECT_NEAR(f.faxil_aero, q_of(40.0f) * 0.1f, 1e-3f);
}

TEST_F(Bodies, SupersonicFromTheSpeedOfSound)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.fuse_cd = 0.1f;
    body(44, 1.0f, 4.0f, 4.0f);
    fly_at(con.lcl_a);
    const float q = q_of(con.lcl_a);
    // A body whose points enclose nothing gives no panel force.
    bodies_and_gear();
    EXPECT_EQ(f.faxil_aero, 0.0f);
    EXPECT_EQ(f.fnrml_aero, 0.0f);
    // A cylinder head-on: skin friction only.
    cylinder(44);
    bodies_and_gear();
    EXPECT_NEAR(f.faxil_aero, q * 0.0023f * 1.0f, 1e-2f);
    EXPECT_NEAR(f.fnrml_aero, 0.0f, 1e-3f);
    // Nose up into the flow: lift and more drag.
    f.faxil_aero = 0.0f;
    f.vy_air_on_acf = con.lcl_a * std::sin(5.0f * con.degtorad);
    bodies_and_gear();
    EXPECT_GT(f.fnrml_aero, 0.0f);
    EXPECT_GT(f.faxil_aero, q * 0.0023f);
    EXPECT_TRUE(std::isfinite(f.faxil_aero));
}

TEST_F(Bodies, GearLegDrag)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    fly_at(50.0f);
    const float Q = f.Qstatic;
    a.part_eq[67] = 1;
    a.gear_radius[67] = 0.3f;
    a.gear_type[67] = 2;
    a.gear_ynodef[67] = -1.0f;
    const struct {
        int retract, type;
        float leglen, deploy, drag;
    } cases[] = {
        {0, 2, 0.0f, 1.0f, 0.25f * 0.0126f},                                       // a faired tyre alone
        {0, 2, 1.0f, 1.0f, 0.05f * 0.15f + 0.25f * 0.0126f},                       // and its strut
        {1, 2, 1.0f, 1.0f, 0.3f * 0.225f + 0.25f * 0.126f + 0.5f * 0.0375f},       // retractable, with doors
        {1, 7, 1.0f, 0.5f, 0.5f * (0.3f * 0.225f + 0.25f * 0.504f + 0.5f * 0.0375f)},  // a half-out bogie
        {1, 7, 1.0f, 0.01f, 0.0f},                                                 // stowed
    };
    for (const auto &c : cases) {
        a.gear_retract = c.retract, a.gear_type[67] = c.type, a.gear_leglen[67] = c.leglen, a.gear_deploy[67] = c.deploy;
        f.faxil_aero = f.M = 0.0f;
        bodies_and_gear();
        EXPECT_NEAR(f.faxil_aero, c.drag * Q, 1e-3f) << c.retract << c.type << c.deploy;
        EXPECT_NEAR(f.M, -c.drag * Q, 1e-3f);  // below the centre of gravity: nose down
    }
}

TEST_F(Bodies, SpeedBrakesAndParachute)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    fly_at(40.0f);
    a.brake_area = 2.0f, a.brake_Y = 0.5f, a.brake_Z = 3.0f;
    f.sbrk_rat = 0.5f;
    speed_brakes_and_parachute();
    const float brake = 0.5f * f.Qstatic * 2.0f * 1.23f;
    EXPECT_NEAR(f.faxil_aero, brake, 1e-3f);
    EXPECT_NEAR(f.M, brake * 0.5f, 1e-3f);
    EXPECT_EQ(f.force_XYZ[0][0][2], 0.0f);  // not a displayed force

    // The parachute opens over two seconds; switched off it closes at once.
    a.brake_area = 0.0f;
    a.chute_area = 10.0f, a.chute_Y = 0.0f, a.chute_Z = 4.0f;
    set.parachute_on = 1;
    for (int k = 0; k < 20; ++k) speed_brakes_and_parachute();  // one second
    EXPECT_NEAR(set.chute_deploy_rat, 0.5f, 1e-5f);
    f.faxil_aero = 0.0f;
    speed_brakes_and_parachute();
    EXPECT_NEAR(f.faxil_aero, 0.5f * con.lcl_r_met * 1.2f * 10.0f * 0.5f * 1600.0f, 1e-1f);
    EXPECT_NEAR(set.chute_dir[2], 1.0f, 1e-6f);
    for (int k = 0; k < 40; ++k) speed_brakes_and_parachute();
    EXPECT_EQ(set.chute_deploy_rat, 1.0f);
    // Yawing is damped.
    f.N = 0.0f, f.Rrad = 0.5f;
    speed_brakes_and_parachute();
    EXPECT_LT(f.N, 0.0f);
    set.parachute_on = 0;
    speed_brakes_and_parachute();
    EXPECT_EQ(set.chute_deploy_rat, 0.0f);
}

TEST_F(Bodies, DumpOfABody)
{
    std::FILE *out = std::tmpfile();
    vantrel_out = out;
    prg.cycout = 1;
    std::strcpy(lng.text[820 + 44], "fuselage");
    pln[0].fuse_cd = 0.1f;
    body(44, 1.0f, 4.0f, 5.0f);
    con.lcl_a = 1e9f;
    fly_at(20.0f);
    bodies_and_gear();
    std::string s;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) s += static_cast<char>(c);
    std::fclose(out);
    EXPECT_EQ(s.rfind("\nfuselage:\n\n   lat arm of centroid                     =   0.00 m pos right.\n", 0), 0u);
    EXPECT_NE(s.find("   resultant total speed of air on body    =  20.00 m/s.\n"), std::string::npos);
    EXPECT_NE(s.find(" mach multiplication= 1.0000, cd_cylinder=   0.27000, s_top=   5.000, s_sid=   4.000, s_frn=   "
                     "1.000.\n"),
              std::string::npos);
    EXPECT_NE(s.find("   cd     =   0.10000, ref area of    1.000, v=  20.00, rho= 1.2250, force=     24.50.\n\n"),
              std::string::npos);
    EXPECT_NE(s.find("   body drag force=     24.50 N.\n"), std::string::npos);
    // The running totals after the body, and again after the (absent) gear legs.
    size_t n = 0;
    for (size_t at = 0; (at = s.find("RUNNING AERODYNAMIC", at)) != std::string::npos; ++at) ++n;
    EXPECT_EQ(n, 2u);
}

}  // namespace

}  // namespace flight_model_bodies_test
