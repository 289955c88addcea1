// Axes, force accumulators and the attitude quaternion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_CLOCK.H"

namespace {

// Checks the rotations between body and world axes, the sums of forces and moments, and the
// quaternion that carries attitude through time. The tests share the globals flt, env, con and
// clk, which the fixture zeroes or sets in part before each test, so a test fills in just the
// slots and angles it needs. Expected values come from independent arithmetic: a rotation matrix
// built from the quaternion, a written-out cross product, or angles simple enough to work by hand.
// Body axes run x right, y up, z aft; world axes run x east, y up, z south.
class Axes : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(flt, 0, sizeof flt);
        std::memset(&env, 0, sizeof env);
        // The helpers and expected values below convert through these two factors, so they must be
        // set before a test body runs.
        con.degtorad = 3.14159265f / 180.0f;
        con.radtodeg = 180.0f / 3.14159265f;
    }
    // Stores the angles in degrees together with their sines and cosines. The rotations work from
    // the stored sines and cosines, so changing an angle alone would leave them on the old
    // attitude.
    static void set_attitude(int n, float the, float psi, float phi)
    {
        const float d = con.degtorad;
        flt[n].the = the, flt[n].psi = psi, flt[n].phi = phi;
        flt[n].sin_the = std::sin(the * d), flt[n].cos_the = std::cos(the * d);
        flt[n].sin_psi = std::sin(psi * d), flt[n].cos_psi = std::cos(psi * d);
        flt[n].sin_phi = std::sin(phi * d), flt[n].cos_phi = std::cos(phi * d);
    }
    // Body (x right, y up, z aft) through the quaternion as a north-east-down rotation.
    static void quat_rotate(const float *q, float x, float y, float z, float *X, float *Y, float *Z)
    {
        // The matrix below expects forward, right, down, so the body vector is reordered first:
        // the nose (0, 0, -1) becomes (1, 0, 0). At heading 90 that turns to (0, 1, 0),
        // north-east-down, and comes out as X = 1, east.
        const double v[3] = {-z, x, -y};  // forward, right, down
        const double a = q[0], b = q[1], c = q[2], d = q[3];
        const double R[3][3] = {{a * a + b * b - c * c - d * d, 2 * (b * c - a * d), 2 * (b * d + a * c)},
                                {2 * (b * c + a * d), a * a - b * b + c * c - d * d, 2 * (c * d - a * b)},
                                {2 * (b * d - a * c), 2 * (c * d + a * b), a * a - b * b - c * c + d * d}};
        double w[3];
        for (int i = 0; i < 3; ++i) w[i] = R[i][0] * v[0] + R[i][1] * v[1] + R[i][2] * v[2];
        *X = static_cast<float>(w[1]);   // east
        *Y = static_cast<float>(-w[2]);  // up
        *Z = static_cast<float>(-w[0]);  // south
    }
};

TEST_F(Axes, RotationsRoundTripAndMatchTheQuaternion)
{
    // A fixed seed gives the same 200 attitudes on every run, so the k printed with a failure can
    // be reproduced.
    kv_srand(1234);
    for (int k = 0; k < 200; ++k) {
        // Pitch stops a degree short of vertical, while heading and bank cover their full circles.
        const float the = flt_rand(-89.0f, 89.0f), psi = flt_rand(0.0f, 360.0f), phi = flt_rand(-180.0f, 180.0f);
        set_attitude(3, the, psi, phi);
        const float v[3] = {flt_rand(-10, 10), flt_rand(-10, 10), flt_rand(-10, 10)};
        float W[3], b[3], Q[3];
        acf_to_wrl(v[0], v[1], v[2], &W[0], &W[1], &W[2], 3);
        wrl_to_acf(W[0], W[1], W[2], &b[0], &b[1], &b[2], 3);
        // The quaternion is built from the angles alone, not from the stored sines and cosines, so
        // agreement between Q and W ties two separate routes to one convention.
        float q[4];
        euler_to_quat(the, psi, phi, q);
        quat_rotate(q, v[0], v[1], v[2], &Q[0], &Q[1], &Q[2]);
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(b[i], v[i], 1e-4f) << k;
            EXPECT_NEAR(Q[i], W[i], 1e-4f) << k << " " << the << " " << psi << " " << phi;
        }
    }
}

TEST_F(Axes, LevelIdentityNoseEastAndZeroSlot)
{
    float X, Y, Z;
    acf_to_wrl(1, 2, 3, &X, &Y, &Z, 4);  // never set up: all zero
    EXPECT_EQ(X, 0.0f); EXPECT_EQ(Y, 0.0f); EXPECT_EQ(Z, 0.0f);
    set_attitude(0, 0, 0, 0);
    acf_to_wrl(1, 2, 3, &X, &Y, &Z, 0);
    EXPECT_FLOAT_EQ(X, 1); EXPECT_FLOAT_EQ(Y, 2); EXPECT_FLOAT_EQ(Z, 3);
    set_attitude(0, 0, 90, 0);
    // The nose points along -z, so at heading 90 a unit vector ahead must come out due east.
    acf_to_wrl(0, 0, -1, &X, &Y, &Z, 0);
    EXPECT_NEAR(X, 1, 1e-6f); EXPECT_NEAR(Y, 0, 1e-6f); EXPECT_NEAR(Z, 0, 1e-6f);
    // Outputs may alias inputs: the inputs are read first.
    float a = 0, b = 0, c = -1;
    acf_to_wrl(a, b, c, &a, &b, &c, 0);
    EXPECT_NEAR(a, 1, 1e-6f); EXPECT_NEAR(c, 0, 1e-6f);
}

TEST_F(Axes, ShipRotationComputesItsOwnAngles)
{
    env.boat_psi[1] = 90.0f;
    float X, Y, Z;
    // No sines or cosines are stored for the ship, only its heading, so the function has to work
    // them out. Ten units ahead of a ship heading east is X = 10.
    boat_to_wrl(0, 0, -10, &X, &Y, &Z, 1);
    EXPECT_NEAR(X, 10, 1e-4f); EXPECT_NEAR(Y, 0, 1e-4f); EXPECT_NEAR(Z, 0, 1e-4f);
    env.boat_the[0] = 30.0f;
    // Ship 0 still has heading 0 and now pitches up 30 degrees: a unit vector toward the bow rises
    // by sin 30 = 0.5.
    boat_to_wrl(0, 0, -1, &X, &Y, &Z, 0);
    EXPECT_NEAR(Y, 0.5f, 1e-5f);
}

TEST_F(Axes, CantTurnsThrust)
{
    struct Row {
        float side, vert, x, y, z;
    } rows[] = {{0, 90, 0, 1000, 0}, {0, 0, 0, 0, -1000}, {90, 0, 1000, 0, 0}, {0, -90, 0, -1000, 0}};
    for (const Row &r : rows) {
        flt[2].sidecant[5] = r.side;
        flt[2].vertcant[5] = r.vert;
        float x, y, z;
        // Forward thrust is -z. A vertical cant of 90 turns the 1000 straight up and -90 straight
        // down, while a side cant of 90 turns it to the right.
        rotate_by_cant(0, 0, -1000, &x, &y, &z, 2, 5);
        EXPECT_NEAR(x, r.x, 1e-3f) << r.side << " " << r.vert;
        EXPECT_NEAR(y, r.y, 1e-3f) << r.side << " " << r.vert;
        EXPECT_NEAR(z, r.z, 1e-3f) << r.side << " " << r.vert;
    }
}

// Each accumulator against r x F with the moments' senses: L about -z, M about +x, N about -y.
TEST_F(Axes, AccumulatorsAreCrossProducts)
{
    const float r[3] = {1.5f, -0.7f, 2.3f};
    const float f = 120.0f;
    auto expect_moments = [&](const float *F, const char *what) {
        // This is r x F written out. A force along one axis has no moment about that axis, which
        // is why an accumulator needs just two coordinates.
        const float m[3] = {r[1] * F[2] - r[2] * F[1], r[2] * F[0] - r[0] * F[2], r[0] * F[1] - r[1] * F[0]};
        EXPECT_NEAR(flt[1].M, m[0], 1e-3f) << what;
        EXPECT_NEAR(flt[1].N, -m[1], 1e-3f) << what;
        EXPECT_NEAR(flt[1].L, -m[2], 1e-3f) << what;
    };
    struct Acc {
        const char *name;
        void (*add)(int, float, float, float);
        int axis;  // 0 side x, 1 normal y, 2 axial z
        bool gear;
    } accs[] = {{"faxil_gear", add_faxil_gear, 2, true}, {"fside_gear", add_fside_gear, 0, true},
                {"fnrml_gear", add_fnrml_gear, 1, true}, {"faxil_prop", add_faxil_prop, 2, false},
                {"fside_prop", add_fside_prop, 0, false}, {"fnrml_prop", add_fnrml_prop, 1, false}};
    for (const Acc &a : accs) {
        // Cleared for each accumulator, so the moments compared belong to one force alone.
        std::memset(&flt[1], 0, sizeof flt[1]);
        // Each accumulator takes the two coordinates that make moments, in x, y, z order.
        const float u = a.axis == 0 ? r[1] : r[0];
        const float v = a.axis == 2 ? r[1] : r[2];
        a.add(1, f, u, v);
        float F[3] = {0, 0, 0};
        F[a.axis] = f;
        expect_moments(F, a.name);
        const float *sums = a.gear ? &flt[1].faxil_gear : &flt[1].faxil_prop;
        // The three sums are read as neighbouring floats starting at the axial one, so this relies
        // on flt_struct keeping them in the order axial, side, normal.
        EXPECT_FLOAT_EQ(sums[a.axis == 2 ? 0 : a.axis == 0 ? 1 : 2], f) << a.name;
    }
    // The moment pairs agree with the accumulators.
    float l = 0, m = 0, n = 0;
    // Each total gets contributions from two of these calls, so the functions must add to what is
    // there rather than overwrite it.
    moments_of_faxil(f, r[0], r[1], &m, &n);
    moments_of_fside(f, r[1], r[2], &l, &n);
    moments_of_fnrml(f, r[0], r[2], &l, &m);
    std::memset(&flt[1], 0, sizeof flt[1]);
    add_faxil_prop(1, f, r[0], r[1]);
    add_fside_prop(1, f, r[1], r[2]);
    add_fnrml_prop(1, f, r[0], r[2]);
    EXPECT_FLOAT_EQ(l, flt[1].L); EXPECT_FLOAT_EQ(m, flt[1].M); EXPECT_FLOAT_EQ(n, flt[1].N);
    // Thrust above the centre of gravity pitches the nose down.
    std::memset(&flt[1], 0, sizeof flt[1]);
    // Forward thrust is a negative axial force; one unit above the centre, M = 1 x -1000 = -1000,
    // and negative M is nose down.
    add_faxil_prop(1, -1000.0f, 0.0f, 1.0f);
    EXPECT_LT(flt[1].M, 0.0f);
}

TEST_F(Axes, FlightPathForcesAtAPoint)
{
    const float al = 8 * con.degtorad, be = -3 * con.degtorad;
    flt[0].sin_alph = std::sin(al), flt[0].cos_alph = std::cos(al);
    flt[0].sin_beta = std::sin(be), flt[0].cos_beta = std::cos(be);
    const float fa = 50, fs = -20, fn = 900, x = 3, y = 0.4f, z = -1.2f;
    add_force_at_point(fa, fs, fn, x, y, z, 12, 4);
    // The display array keeps the forces as passed in, before any turn through alpha and beta, in
    // the order side, normal, axial.
    EXPECT_EQ(flt[0].force_XYZ[12][4][0], fs);
    EXPECT_EQ(flt[0].force_XYZ[12][4][1], fn);
    EXPECT_EQ(flt[0].force_XYZ[12][4][2], fa);
    float t[6] = {0, 0, 0, 0, 0, 0};
    add_force_with_moments(flt[0].sin_alph, flt[0].cos_alph, flt[0].sin_beta, flt[0].cos_beta, fa, x, fs, y, fn, z,
                           &t[0], &t[1], &t[2], &t[3], &t[4], &t[5]);
    // Exact equality is asked for, so both functions must go through the same arithmetic, starting
    // from sums of zero.
    EXPECT_EQ(t[0], flt[0].faxil_aero); EXPECT_EQ(t[2], flt[0].fside_aero); EXPECT_EQ(t[4], flt[0].fnrml_aero);
    EXPECT_EQ(t[1], flt[0].L); EXPECT_EQ(t[3], flt[0].M); EXPECT_EQ(t[5], flt[0].N);
    // A pure lift at zero angles is a normal force: it rolls and pitches like one.
    std::memset(&flt[0], 0, sizeof flt[0]);
    flt[0].cos_alph = flt[0].cos_beta = 1;
    // With r = (2, 0, -1) and 100 upward, L = -(2 x 100) = -200 and M = -(-1 x 100) = 100. Part
    // and element -1 mean the force is summed but not recorded, as the zero array below confirms.
    add_force_at_point(0, 0, 100, 2, 0, -1, -1, -1);
    EXPECT_FLOAT_EQ(flt[0].L, -200); EXPECT_FLOAT_EQ(flt[0].M, 100); EXPECT_FLOAT_EQ(flt[0].N, 0);
    float zero[73 * 10 * 3] = {};
    EXPECT_EQ(std::memcmp(flt[0].force_XYZ, zero, sizeof zero), 0);
    // A part or element past the display's arrays still counts, but is not kept (the
    // wheel-brake flags that follow the array stay as they were).
    add_force_at_point(0, 0, 100, 2, 0, -1, 72, 10);
    add_force_at_point(0, 0, 100, 2, 0, -1, 73, 0);
    // Three lifts of 100 since the last clearing, none of them dropped from the sum.
    EXPECT_FLOAT_EQ(flt[0].fnrml_aero, 300);
    EXPECT_EQ(std::memcmp(flt[0].force_XYZ, zero, sizeof zero), 0);
    for (int locked : flt[0].tire_locked) EXPECT_EQ(locked, 0);
}

TEST_F(Axes, QuaternionIntegration)
{
    struct Row {
        float the, psi, phi;
    } rows[] = {{0, 0, 0}, {10, 200, -30}, {-45, 359, 170}, {89, 10, 5}, {90, 45, 0}, {-90, 0, 0}};
    clk.prd = 0.05f;
    for (const Row &r : rows) {
        float q[4], the = 0, psi = 0, phi = 0;
        euler_to_quat(r.the, r.psi, r.phi, q);
        // With zero rates this only reads the angles back out of the quaternion; they start at 0,
        // so a right answer cannot come from the inputs.
        integrate_quat(0, 0, 0, &the, &psi, &phi, q);
        ASSERT_TRUE(std::isfinite(the) && std::isfinite(psi) && std::isfinite(phi));
        EXPECT_NEAR(the, r.the, 0.05f);
        // Near vertical, heading and bank turn about almost the same axis and cannot be told
        // apart, so from 89 degrees on only pitch is compared.
        if (std::fabs(r.the) < 89.0f) {
            EXPECT_NEAR(psi, r.psi, 1e-3f);
            EXPECT_NEAR(phi, r.phi, 1e-3f);
        }
        EXPECT_TRUE(psi >= 0 && psi <= 360);
    }
    // Ten degrees a second of yaw for ten seconds: a hundred degrees of heading.
    float q[4], the = 0, psi = 20, phi = 0;
    euler_to_quat(the, psi, phi, q);
    clk.prd = 0.01f;
    const float r = 10 * con.degtorad;
    // 1000 steps of 0.01 s make 10 s, and 20 + 10 x 10 = 120 degrees. The rates are radians per
    // second in the order roll, pitch, yaw.
    for (int i = 0; i < 1000; ++i) integrate_quat(0, 0, r, &the, &psi, &phi, q);
    EXPECT_NEAR(psi, 120, 0.05f);
    EXPECT_NEAR(the, 0, 1e-3f);
    EXPECT_NEAR(phi, 0, 1e-3f);
    // Rolling right and pitching up move bank and pitch the right way.
    float qq[4];
    the = 0, psi = 0, phi = 0;
    euler_to_quat(0, 0, 0, qq);
    for (int i = 0; i < 100; ++i) integrate_quat(0.1f, 0, 0, &the, &psi, &phi, qq);
    EXPECT_NEAR(phi, 0.1f * con.radtodeg, 0.01f);
    // The quaternion goes back to level while phi still holds the 5.73 degrees just rolled; the
    // attitude is carried by the quaternion, not by the angles.
    euler_to_quat(0, 0, 0, qq);
    for (int i = 0; i < 100; ++i) integrate_quat(0, 0.1f, 0, &the, &psi, &phi, qq);
    EXPECT_NEAR(the, 0.1f * con.radtodeg, 0.01f);
}

TEST_F(Axes, ABrokenQuaternionIsRebuiltFromTheAngles)
{
    clk.prd = 0.02f;
    // None of these can be scaled to unit length: one has zero length, the others are not finite.
    for (float bad : {0.0f, NAN, INFINITY}) {
        float q[4] = {bad, 0, 0, 0};
        float the = 12, psi = 250, phi = -20;
        // Here the angles passed in do matter: they are the fallback, and must come back unchanged
        // along with a unit quaternion.
        integrate_quat(0, 0, 0, &the, &psi, &phi, q);
        EXPECT_NEAR(the, 12, 1e-3f) << bad;
        EXPECT_NEAR(psi, 250, 1e-3f) << bad;
        EXPECT_NEAR(phi, -20, 1e-3f) << bad;
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5f);
    }
}

}  // namespace
