/*
 * Checks the inline maths helpers against values worked out by hand: rounding, interpolation,
 * wrapping, clamping, polygon containment, local-frame conversion and texture coordinates. The
 * simple helpers are pure calls on their arguments, often run from a table of cases. The rest read
 * global state, such as randrat, local_frame_origin_hook, env, prg, con and ren, so those tests
 * set the globals first and call the helper afterwards. Tests that change the hook, env, prg, con
 * or ren put them back at the end, because a value left behind would change the results of later
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HL_TYPES.H"
#include "IN_LINE.H"

namespace {

const float nan_f = std::numeric_limits<float>::quiet_NaN();
const float inf_f = std::numeric_limits<float>::infinity();

TEST(InLine, IntroundHalvesAwayFromZero)
{
    // 1e12 does not fit an int and NaN has no integer value, so a bare cast of either would be
    // undefined; the table expects saturation at INT_MAX or INT_MIN, and 0 for NaN.
    const struct {
        double x;
        int want;
    } cases[] = {{2.5, 3},   {-2.5, -3}, {-0.4, 0},     {0.4, 0},      {0.5, 1},       {-0.5, -1},
                 {1.49, 1},  {-1.5, -2}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {std::nan(""), 0}};
    for (const auto &c : cases) EXPECT_EQ(intround(c.x), c.want) << "x = " << c.x;
    // The value is rounded in units of the step: 7.4 / 5 = 1.48 gives 1 step, and -7.5 / 5 = -1.5
    // goes away from zero to -2 steps, so -10.
    EXPECT_FLOAT_EQ(fltnear(7.4f, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(fltnear(-7.5f, 5.0f), -10.0f);
    EXPECT_EQ(intnear(1234, 100), 1200);
    EXPECT_EQ(intnear(-1250, 100), -1300);
    // A step of 0 must hand the value back instead of dividing by it.
    EXPECT_EQ(intnear(17, 0), 17);
}

TEST(InLine, InterpClampsAndHandlesEqualX)
{
    // The last argument chooses what happens beyond the ends: 0 holds the end value, 1 carries the
    // line on. The slope here is 1, so x = 15 gives 20 when held and 25 when carried on.
    EXPECT_FLOAT_EQ(interp(0, 10, 10, 20, 15, 0), 20.0f);
    EXPECT_FLOAT_EQ(interp(0, 10, 10, 20, 15, 1), 25.0f);
    EXPECT_FLOAT_EQ(interp(0, 10, 10, 20, -5, 0), 10.0f);
    EXPECT_FLOAT_EQ(interp(0, 10, 10, 20, 5, 0), 15.0f);
    // Both ends share x = 5, so there is no slope to divide by; the expected result is the mean of
    // the two values, (1 + 3) / 2 = 2.
    EXPECT_FLOAT_EQ(interp(5, 1, 5, 3, 7, 0), 2.0f);
    // A falling line is clamped between its ends too.
    EXPECT_FLOAT_EQ(interp(0, 20, 10, 10, 30, 0), 10.0f);
    EXPECT_FLOAT_EQ(interp(0, 20, 10, 10, 30, 1), -10.0f);
}

TEST(InLine, WrapsByWholeSpans)
{
    EXPECT_FLOAT_EQ(fltwrap(370, 0, 360), 10.0f);
    EXPECT_FLOAT_EQ(fltwrap(-90, 0, 360), 270.0f);
    // The upper end belongs to the float range, so 360 stays 360 and does not become 0.
    EXPECT_FLOAT_EQ(fltwrap(360, 0, 360), 360.0f);
    EXPECT_FLOAT_EQ(fltwrap(-190, -180, 180), 170.0f);
    // An empty span cannot move a value, so it comes back unchanged even though it lies outside.
    EXPECT_FLOAT_EQ(fltwrap(5, 3, 3), 5.0f);
    // Both integer ends are inside, so 0 to 37 is a span of 38 values, not 37: -77 + 3 * 38 = 37.
    EXPECT_EQ(intwrap(-1, 0, 37), 37);
    EXPECT_EQ(intwrap(38, 0, 37), 0);
    EXPECT_EQ(intwrap(-77, 0, 37), 37);
    // The remainder of a negative number is negative or 0 in C++, hence the added 360 and the
    // second remainder: -128 + 360 = 232. Negating INT_MIN first would overflow.
    EXPECT_EQ(intwrap(INT_MIN, 0, 359), static_cast<int>(((INT_MIN % 360) + 360) % 360));
}

TEST(InLine, WrapsTerminateOnValuesThatCannotWrap)
{
    // NaN compares unequal to itself, so it needs isnan, while infinities can be compared
    // directly.
    EXPECT_TRUE(std::isnan(fltwrap(nan_f, 0, 360)));
    EXPECT_EQ(fltwrap(inf_f, 0, 360), inf_f);
    EXPECT_EQ(fltwrap(-inf_f, 0, 360), -inf_f);
    EXPECT_FLOAT_EQ(fltwrap(10, 360, 0), 10.0f);  // lo above hi
    EXPECT_FLOAT_EQ(fltwrap(10, 0, inf_f), 10.0f);
    // Huge values, where adding a span no longer changes the float, still land inside.
    for (float v : {1e30f, -1e30f, 3.0e9f, -7.2e6f}) {
        // Only the range is checked, not the exact remainder: -7.2e6 is exactly -20000 spans, so 0
        // and 360 would both be right.
        const float w = fltwrap(v, 0, 360);
        EXPECT_TRUE(w >= 0.0f && w <= 360.0f) << v << " -> " << w;
    }
    EXPECT_EQ(intwrap(5, 10, 0), 5);
}

TEST(InLine, ClampsAndBoxes)
{
    EXPECT_EQ(intlim(-3, 0, 10), 0);
    EXPECT_EQ(intlim(13, 0, 10), 10);
    EXPECT_EQ(intlim(5, 10, 0), 10);  // lo tested first
    EXPECT_FLOAT_EQ(fltlim(1.5f, 0, 1), 1.0f);
    EXPECT_TRUE(fltbox(10, 20, 10, 20, 30, 40));  // borders included
    EXPECT_TRUE(fltbox(30, 40, 10, 20, 30, 40));
    EXPECT_FALSE(fltbox(30.01f, 30, 10, 20, 30, 40));
    EXPECT_TRUE(intrange(3, 3, 3));
    EXPECT_FLOAT_EQ(fltmax5(1, 9, 3, -2, 4), 9.0f);
    EXPECT_FLOAT_EQ(fltmin5(1, 9, 3, -2, 4), -2.0f);
    // Zero counts as positive, so the result here is 1 and not 0.
    EXPECT_FLOAT_EQ(sign(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(sign(-0.1f), -1.0f);
    // The third argument is the share of the gap to close: 10 + 0.25 * (20 - 10) = 12.5.
    EXPECT_FLOAT_EQ(closer_assymp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(pythag(3, 4), 5.0f);
    EXPECT_FLOAT_EQ(pythag(2, 3, 6), 7.0f);
    // Turning the point (1, 0) by 90 degrees gives (0, 1); the cosine of 90 degrees is not exactly
    // 0 in floating point, hence the tolerance.
    EXPECT_NEAR(rx3d(1, 0, 90), 0.0f, 1e-6f);
    EXPECT_NEAR(rz3d(1, 0, 90), 1.0f, 1e-6f);
}

TEST(InLine, SeedRandIsRepeatableAndTakesAnySeed)
{
    // The table has to be filled before int_seedrand is called. Its contents are random, so the
    // checks below cover range and repeatability, not particular values.
    for (int i = 0; i < 10000; ++i) randrat[i] = flt_rand(0.0f, 0.9999f);
    for (int seed : {0, 1, 9999, 10000, 123456, -1, -10000, -123457, INT_MIN, INT_MAX}) {
        const int v = int_seedrand(0, 9, seed);
        EXPECT_TRUE(v >= 0 && v <= 9) << seed;
        EXPECT_EQ(int_seedrand(0, 9, seed), v);
    }
    // Seeds that differ by 10000 must meet at the same entry, and negative ones count back from
    // the end: -1 matches 9999.
    EXPECT_EQ(int_seedrand(0, 9, 5), int_seedrand(0, 9, 10005));
    EXPECT_EQ(int_seedrand(0, 99, -1), int_seedrand(0, 99, 9999));
}

// True when the point is inside every edge of the clockwise polygon.
bool inside_region(const float (*pts)[2], int n, float px, float pz, float margin)
{
    for (int i = 0; i < n; ++i) {
        const float *a = pts[i], *b = pts[(i + 1) % n];
        // One rejecting edge settles it, which holds for convex polygons only. A positive margin
        // widens the region: (-1, 5) is outside the square with margin 0 but inside with 2.
        if (!inside_cw_reg(a[0], a[1], b[0], b[1], px, pz, margin)) return false;
    }
    return true;
}

TEST(InLine, InsideClockwiseRegion)
{
    // Regions run clockwise on the map (x east to the right, z south downwards). The square has
    // axis-parallel edges, the flat diamond edges at 45 degrees, the tall one steep edges:
    // between them every direction case of the test is used.
    const float square[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const float diamond[4][2] = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    const float tall[4][2] = {{5, 0}, {7, 10}, {5, 20}, {3, 10}};
    // Worked cases: the diamond's edge from (5, 0) to (10, 5) is at z = 4 when x = 9, so (9, 1)
    // lies north of it and is outside. The tall shape's edge from (7, 10) to (5, 20) is at x = 5.4
    // when z = 18, so (6.5, 18) is outside.
    const struct {
        const float (*pts)[2];
        float px, pz, margin;
        bool want;
    } cases[] = {
        {square, 5, 5, 0, true},    {square, -1, 5, 0, false},   {square, 5, 11, 0, false},
        {square, -1, 5, 2, true},   {square, 5, -0.5f, 1, true}, {diamond, 6, 4, 0, true},
        {diamond, 9, 1, 0, false},  {diamond, 1, 9, 0, false},   {diamond, 9, 9, 0, false},
        {diamond, 1, 1, 0, false},  {tall, 5, 10, 0, true},      {tall, 6.9f, 10, 0, true},
        {tall, 7.1f, 10, 0, false}, {tall, 2.9f, 10, 0, false},  {tall, 2.9f, 10, 0.5f, true},
        {tall, 5, 19, 0, true},     {tall, 6.5f, 18, 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(inside_region(c.pts, 4, c.px, c.pz, c.margin), c.want) << c.px << "," << c.pz << " m " << c.margin;
    EXPECT_FALSE(inside_cw_reg(3, 3, 3, 3, 3, 3, 100));  // a zero-length edge
}

// Local frame conversions on the Earth's sphere.
const double R = 6378145.0;

TEST(InLine, LatLonOriginAndOneDegreeNorth)
{
    float x, y, z;
    xyz_with_latlonel_at(R, 47.0, -122.0, &x, &y, &z, 47.0, -122.0, 0.0);
    EXPECT_NEAR(x, 0.0f, 1e-3f);
    EXPECT_NEAR(y, 0.0f, 1e-3f);
    EXPECT_NEAR(z, 0.0f, 1e-3f);
    xyz_with_latlonel_at(R, 47.0, -122.0, &x, &y, &z, 48.0, -122.0, 0.0);
    // z grows southwards, so a point to the north has a negative z. One degree of arc is about
    // 111,320 m, and its projection on the tangent plane is about 6 m shorter, which the 20 m
    // tolerance covers.
    EXPECT_NEAR(z, -R * M_PI / 180.0, 20.0);
    EXPECT_NEAR(x, 0.0f, 1e-3f);
    EXPECT_LT(y, 0.0f);  // the sphere falls away below the tangent plane
    // Across the date line the longitude difference is the short way round.
    xyz_with_latlonel_at(R, 0.0, 179.5, &x, &y, &z, 0.0, -179.5, 0.0);
    // Plain subtraction would give -359 degrees of longitude; the point is really 1 degree east,
    // so x must be positive.
    EXPECT_NEAR(x, R * M_PI / 180.0, 20.0);
}

TEST(InLine, LatLonRoundTripIncludingThePoles)
{
    const struct {
        double lat0, lon0, lat, lon, el;
    } cases[] = {
        {47.0, -122.0, 47.3, -121.4, 1200.0}, {-33.0, 151.0, -34.1, 149.9, 0.0}, {0.0, 0.0, 0.5, -0.5, 10000.0},
        {89.0, 10.0, 89.9, 40.0, 500.0},      {88.5, 0.0, 89.99, 120.0, 0.0},    {-89.0, -60.0, -89.95, -150.0, 30.0},
        {60.0, 20.0, 61.0, 30.0, -50.0},
    };
    for (const auto &c : cases) {
        float x, y, z, lat, lon, el;
        xyz_with_latlonel_at(R, c.lat0, c.lon0, &x, &y, &z, c.lat, c.lon, c.el);
        latlonel_with_xyz_at(R, c.lat0, c.lon0, &lat, &lon, &el, x, y, z);
        ASSERT_TRUE(std::isfinite(lat) && std::isfinite(lon) && std::isfinite(el));
        EXPECT_NEAR(lat, c.lat, 1e-4) << c.lat0 << "," << c.lon0;
        // Near the pole a degree of longitude is a few metres: compare the ground distance.
        EXPECT_NEAR((lon - c.lon) * std::cos(c.lat * M_PI / 180.0), 0.0, 1e-4) << c.lat0 << "," << c.lon0;
        EXPECT_NEAR(el, c.el, 1.0) << c.lat0 << "," << c.lon0;
    }
    // The pole itself gives finite numbers: latitude 90 and the origin's longitude.
    float x, y, z, lat, lon, el;
    xyz_with_latlonel_at(R, 89.0, 10.0, &x, &y, &z, 90.0, 77.0, 0.0);
    latlonel_with_xyz_at(R, 89.0, 10.0, &lat, &lon, &el, x, y, z);
    EXPECT_NEAR(lat, 90.0f, 1e-4f);
    // All meridians meet at the pole, so the 77 passed in cannot be recovered, and the check is
    // only that no NaN or infinity comes out.
    EXPECT_TRUE(std::isfinite(lon));
    EXPECT_NEAR(el, 0.0f, 1.0f);
}

TEST(InLine, LatLonInTheProgramsFrameFollowsItsOrigin)
{
    // The scenery editor puts the origin at its map cell's centre through the hook.
    local_frame_origin_hook = [](double *lat0, double *lon0) {
        *lat0 = 52.5;
        *lon0 = 4.5;
    };
    float x, y, z, lat, lon, el;
    xyz_with_latlonel(&x, &y, &z, 52.5, 4.5, 0.0);
    EXPECT_NEAR(pythag(x, y, z), 0.0f, 1e-3f);
    xyz_with_latlonel(&x, &y, &z, 52.7, 4.9, 250.0);
    latlonel_with_xyz(&lat, &lon, &el, x, y, z);
    // The hook is global. Left set, it would pull the frame in the next test to 52.5, 4.5.
    local_frame_origin_hook = nullptr;
    EXPECT_NEAR(lat, 52.7f, 1e-4f);
    EXPECT_NEAR(lon, 4.9f, 1e-4f);
    EXPECT_NEAR(el, 250.0f, 1.0f);
}

TEST(InLine, SimulatorFrameStandsAtTheRegionsCentreOnEachPlanet)
{
    const enviro_struct keep_env = env;
    const int keep_planet = prg.planet;
    const float keep_rad = con.planet_rad;
    env.lat_sou = 47;
    env.lon_wes = -123;
    // The corner at 47, -123 is the same for each case but the centre is not: planet 0 expects 1
    // degree north and 1.5 east of it, planet 1 expects 2.5 and 3. A radius of 0 must fall back to
    // 6378145.
    const struct {
        int planet;
        float radius;
        double lat0, lon0, R;
    } cases[] = {
        {0, 6378145.0f, 48.0, -121.5, 6378145.0},
        {1, 3396200.0f, 49.5, -120.0, 3396200.0},
        {0, 0.0f, 48.0, -121.5, 6378145.0},  // before the planet's constants are set
    };
    for (const auto &c : cases) {
        prg.planet = c.planet;
        con.planet_rad = c.radius;
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, c.lat0, c.lon0, 0.0);
        EXPECT_NEAR(pythag(x, y, z), 0.0f, 1e-3f) << c.planet;
        xyz_with_latlonel(&x, &y, &z, c.lat0 + 1.0, c.lon0, 0.0);
        // One per cent of a degree is loose enough for the curvature, yet mixing up the two
        // planets' radii would still fail.
        EXPECT_NEAR(z, -c.R * M_PI / 180.0, 0.01 * c.R * M_PI / 180.0) << c.planet;
    }
    env = keep_env;
    prg.planet = keep_planet;
    con.planet_rad = keep_rad;
}

TEST(InLine, LightPoolAndCloudShadowTextureCoordinates)
{
    const render_struct keep = ren;
    ren.light_x_cen = 100.0f;
    ren.light_z_cen = -50.0f;
    ren.light_ds_dx = 0.01f;
    ren.light_ds_dz = 0.002f;
    ren.light_dt_dx = -0.003f;
    ren.light_dt_dz = 0.02f;
    float st[2];
    const float centre[3] = {100.0f, 7.0f, -50.0f};
    ret_lite_st(centre, st);
    EXPECT_FLOAT_EQ(st[0], 0.5f);
    EXPECT_FLOAT_EQ(st[1], 0.5f);
    const float off[3] = {110.0f, 0.0f, -40.0f};  // 10 m east and 10 m south
    ret_lite_st(off, st);
    // Both offsets are 10 m, so s = 0.5 + 10 * 0.01 + 10 * 0.002 = 0.62 and t = 0.5 - 10 * 0.003 +
    // 10 * 0.02 = 0.67.
    EXPECT_NEAR(st[0], 0.5f + 0.1f + 0.02f, 1e-6f);
    EXPECT_NEAR(st[1], 0.5f - 0.03f + 0.2f, 1e-6f);

    ren.shad_x1 = -1000.0f;
    ren.shad_z1 = -2000.0f;
    ren.shad_dspm = 1.0f / 2000.0f;
    ren.shad_dtpm = 1.0f / 4000.0f;
    ren.shad_yc = 1500.0f;
    ren.tan_azi = 0.5f;
    ren.tan_dec = 0.25f;
    // At the layer's own height the slant adds nothing, leaving the distance from the shadow's
    // corner times the scale: 1000 / 2000 and 2000 / 4000.
    const float on_layer[3] = {0.0f, 1500.0f, 0.0f};
    ret_shadow_st(on_layer, st);
    EXPECT_FLOAT_EQ(st[0], 0.5f);
    EXPECT_FLOAT_EQ(st[1], 0.5f);
    // 1,000 m below the layer the point reads the shadow up the slant of the light.
    const float ground[3] = {0.0f, 500.0f, 0.0f};
    ret_shadow_st(ground, st);
    // The 1,000 m drop times tan_azi shifts x by -500 m, and times tan_dec shifts z by +250 m,
    // giving 0.25 and 0.5625.
    EXPECT_FLOAT_EQ(st[0], (1000.0f - 500.0f) / 2000.0f);
    EXPECT_FLOAT_EQ(st[1], (2000.0f + 250.0f) / 4000.0f);
    ren = keep;
}

}  // namespace
