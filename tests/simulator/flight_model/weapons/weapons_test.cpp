// Weapons: firing by the fire key and the firing modes, weapons in flight (ground, guidance,
// roll hold, gravity), projectiles (rate, drag floor, smoke, ground, reuse of the list) and the
// air forces of fins and stores. The armed jet carries the weapons the build ships.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES_SET.H"
#include "armed_jet.H"
#include "flat_terrain.H"
#include "fm_recorders.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_weapons_test {

namespace {

using namespace armed_jet;

const float SUB = 1.0f / 120.0f;  // one sub-step at 60 frames a second

// The tests work on the simulator's globals (flt, pln, set, con, clk, vec_bro), so the fixture
// puts them into a known state before every test: one armed jet in level flight at 3000 m and 200
// m/s, over flat ground at height 0, with its weapons on their pylons.
class Weapons : public ::testing::Test {
protected:
    // Some tests call this again between their cases to get a freshly loaded jet, so it must not
    // count on TearDown having run: it empties the projectile list and lifts the fire key itself.
    void SetUp() override
    {
        load();
        std::memset(&flt[0], 0, sizeof flt[0]);
        std::memset(&set, 0, sizeof set);
        fm_services = {};
        fm_recorders::install();
        vantrel_out = nullptr;
        prg.cycout = 0;
        prg.planet = 0;
        clk.elapsed_time = 1.0f;
        ctl_flown.fire = 0;
        ctl_flown.ptch = ctl_flown.roll = 0.0f;
        // Sea-level air, although the jet flies at 3000 m. With lcl_sig at 1 the drag worked out
        // by hand in the projectile test needs no correction for height.
        con.lcl_sig = 1.0f, con.lcl_r_met = 1.225f, con.lcl_a = 340.0f;
        con.sl_P_pas = 101325.0f, con.sl_T_cel = 15.0f;
        atm.wind_X_msc = atm.wind_Y_msc = atm.wind_Z_msc = 0.0f;
        set.draw_aircrafts = 1;
        set.plane_target_index = -1;
        flat_terrain(0.0f);
        vec_bro.clear();
        weapons_reset();
        // The plane has to be flying before frame() runs, because a weapon on its pylon takes its
        // place and speed from the plane.
        fly_plane(0, 0.0f, 3000.0f, 0.0f, 200.0f);
        frame();  // every weapon onto its pylon
    }
    void TearDown() override
    {
        fm_services = {};
        vec_bro.clear();
        ctl_flown.fire = 0;
    }

    // Plane p level at (x, y, z), heading north at speed v.
    static void fly_plane(int p, float x, float y, float z, float v)
    {
        // North is -z, hence vz = -v. The sines and cosines are stored beside the angles and must
        // agree with them: cosines left at zero by a memset would not describe level flight.
        flt_struct &f = flt[p];
        f.x = x, f.y = y, f.z = z;
        f.vx = 0.0f, f.vy = 0.0f, f.vz = -v;
        f.the = f.psi = f.phi = 0.0f;
        f.sin_the = f.sin_psi = f.sin_phi = 0.0f;
        f.cos_the = f.cos_psi = f.cos_phi = 1.0f;
        f.cos_alph = f.cos_beta = 1.0f;
        f.sin_alph = f.sin_beta = 0.0f;
    }
    // One frame as the time step runs it: two sub-steps, then the weapons' frame.
    static void frame()
    {
        // clk.prd is the length of the step about to run: 1/120 s for each update_weapons, 1/60 s
        // for fly_weapons. A test that calls either one directly has to see to this itself. Time
        // moves on at the end of the frame, so both sub-steps see the same elapsed_time.
        clk.prd = SUB;
        update_weapons();
        update_weapons();
        clk.prd = 2.0f * SUB;
        fly_weapons(0);
        clk.elapsed_time += 2.0f * SUB;
    }
    static int fired(std::initializer_list<int> slots)
    {
        int n = 0;
        for (int s : slots) n += pln[0].wpn[s].is_fired;
        return n;
    }
    // Weapon s released, in level flight at (x, y, z) heading psi at speed v.
    static wpn_struct &release(int s, float y, float v, float psi = 0.0f, float x = 0.0f, float z = 0.0f)
    {
        // The reference leads into pln itself, so the caller sees what later sub-steps do to the
        // weapon.
        wpn_struct &w = pln[0].wpn[s];
        w.is_fired = 1;
        w.x = x, w.y = y, w.z = z;
        w.the = w.phi = 0.0f, w.psi = psi;
        // psi is in degrees, clockwise from north: 0 gives vz = -v, and 90 gives vx = v.
        const float r = psi * con.degtorad;
        w.vx = v * std::sin(r), w.vy = 0.0f, w.vz = -v * std::cos(r);
        w.Prad = w.Qrad = w.Rrad = 0.0f;
        // The quaternion has to match the angles, so a test that changes an angle afterwards must
        // call euler_to_quat again, as the roll test does.
        euler_to_quat(w.the, w.psi, w.phi, w.q);
        return w;
    }
    static int live_projectiles()
    {
        // An element of type 0 is free and stays in the list for reuse, so vec_bro.size() can be
        // larger than the number in flight.
        int n = 0;
        for (const vec_bro_struct &b : vec_bro) n += b.type != 0;
        return n;
    }
};

TEST_F(Weapons, TheShippedWeaponsHangOnMirroredPylons)
{
    const pln_struct &a = pln[0];
    const int types[STATIONS] = {8, 8, 14, 14, 15, 15, 23, 3, 4, 4, 1, 15};
    for (int s = 0; s < STATIONS; ++s) {
        const wpn_struct &w = a.wpn[s];
        EXPECT_EQ(w.type, types[s]) << s;
        // On these stations free_flyer goes with the types above 4: 8, 14, 15 and 23 have it, 1, 3
        // and 4 do not.
        EXPECT_EQ(w.free_flyer, types[s] > 4) << s;
        EXPECT_TRUE(wpn_on_pylon(0, s)) << s;
        EXPECT_FALSE(wpn_in_flight(0, s)) << s;
        // On its pylon the weapon rides with the plane.
        EXPECT_FLOAT_EQ(w.vz, -200.0f) << s;
        // The two attachment points meet, so the weapon's own attachment offset is taken off the
        // height of the pylon.
        EXPECT_NEAR(w.y, 3000.0f + a.Ywpn_att[s] - w.Ywpn_att, 0.01f) << s;
    }
    // The stations of a pair are neighbours, an even slot and the odd one after it, and their
    // offsets differ in sign alone.
    for (int s = 0; s + 1 <= BOMB_L; s += 2) EXPECT_FLOAT_EQ(a.Xwpn_att[s], -a.Xwpn_att[s + 1]);
    const wpn_struct &m = a.wpn[MISSILE_R];
    for (int k = 0; k < 3; ++k) EXPECT_GT(m.mis_duration[k], 0.0f) << "three motor phases";
    EXPECT_NEAR(m.mis_thrust[0], 3000.0f * con.lbstontn, 1.0f);
    EXPECT_GT(m.Jyy_unitmass, 0.0f);
    EXPECT_GT(a.wpn[BEAM].las_range, 1000.0f);
    EXPECT_NEAR(a.wpn[GUN].bul_muzzle_speed, 3400.0f * con.fttomtrs, 1.0f);
}

TEST_F(Weapons, ABeamShinesWhileTheKeyIsHeld)
{
    // The second step shows that holding the key keeps the beam on, unlike a missile, which needs
    // a new press. In the last two steps the key stays down while the guns are armed again: arming
    // is then enough to light the beam.
    struct step {
        int armed, key, shining;
    } steps[] = {{1, 1, 1}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    for (const step &s : steps) {
        set.guns_armed = s.armed;
        ctl_flown.fire = s.key;
        clk.prd = SUB;
        update_weapons();
        EXPECT_EQ(pln[0].wpn[BEAM].is_fired, s.shining) << "armed " << s.armed << " key " << s.key;
        EXPECT_TRUE(wpn_on_pylon(0, BEAM));
    }
}

TEST_F(Weapons, OneMissilePerPress)
{
    set.missiles_armed = 1;
    ctl_flown.fire = 1;
    for (int i = 0; i < 10; ++i) frame();  // held: still one
    EXPECT_EQ(pln[0].wpn[MISSILE_R].is_fired, 1);
    EXPECT_EQ(pln[0].wpn[MISSILE_L].is_fired, 0);
    EXPECT_TRUE(wpn_in_flight(0, MISSILE_R));
    // A frame with the key up has to pass before the key counts as pressed again. The second press
    // then takes the left missile, as the right one is gone.
    ctl_flown.fire = 0;
    frame();
    ctl_flown.fire = 1;
    frame();
    EXPECT_EQ(pln[0].wpn[MISSILE_L].is_fired, 1);
    EXPECT_EQ(fired({BOMB_R, BOMB_L, GUIDED_R, GUIDED_L, TANK}), 0) << "only missiles were armed";
}

TEST_F(Weapons, RippleReleasesOneBombEveryInterval)
{
    set.bombs_armed = 1;
    set.firing_mode = 2;
    set.firing_rate = 2;  // 0.2 s
    // Four guided bombs: slots 4, 5, 11 and the right bomb pylon loaded with one too.
    pln[0].wpn[BOMB_R] = pln[0].wpn[GUIDED_R];
    ctl_flown.fire = 1;
    std::vector<float> times;
    int before = 0;
    // 45 frames are 0.75 s, enough for releases at 0, 0.2, 0.4 and 0.6 s and for any fifth release
    // to be missed only because no guided bomb is left at 0.8 s.
    for (int i = 0; i < 45; ++i) {
        // Read before frame(), which moves the clock on at its end: this is the time the release
        // itself saw.
        const float t = clk.elapsed_time;
        frame();
        // BOMB_L still carries a free-fall bomb, which does not follow the ripple, so it is left
        // out of the count.
        const int now = fired({BOMB_R, GUIDED_R, GUIDED_L, GUIDED_ODD});
        EXPECT_LE(now - before, 1) << "one bomb per call at most";
        if (now > before) times.push_back(t);
        before = now;
    }
    ASSERT_EQ(times.size(), 4u);
    // 0.2 s is 12 frames of 1/60 s. A release can happen only when a frame runs, so rounding of
    // the clock may put it one frame off, which is the tolerance here.
    for (size_t k = 1; k < times.size(); ++k) EXPECT_NEAR(times[k] - times[k - 1], 0.2f, 2.0f * SUB + 1e-4f);
}

TEST_F(Weapons, PairsReleaseAMirroredPartnerOnly)
{
    // With an offset of -0.3 m the left pylon is no longer the mirror image of the right one, so
    // the right bomb goes alone. In the mirrored case the third guided bomb still stays on.
    struct pair_case {
        const char *name;
        float offset;  // m, of the left pylon from the mirror image of the right one
        int released;
    } cases[] = {{"mirrored", 0.0f, 2}, {"not mirrored", -0.3f, 1}};
    for (const pair_case &c : cases) {
        SetUp();
        set.bombs_armed = 1;
        set.firing_mode = 1;
        pln[0].Xwpn_att[GUIDED_L] = -pln[0].Xwpn_att[GUIDED_R] + c.offset;
        ctl_flown.fire = 1;
        frame();
        EXPECT_EQ(pln[0].wpn[GUIDED_R].is_fired, 1) << c.name;
        EXPECT_EQ(fired({GUIDED_R, GUIDED_L, GUIDED_ODD}), c.released) << c.name;
    }
    // The last station has no partner.
    SetUp();
    set.bombs_armed = 1;
    set.firing_mode = 1;
    // With the other guided bombs gone, the one put into slot 23 below is the only candidate.
    for (int s : {GUIDED_R, GUIDED_L, GUIDED_ODD}) pln[0].wpn[s].type = 0;
    pln[0].wpn[23] = pln[0].wpn[BOMB_R];
    // The copy comes from a free-fall bomb of type 14; type 15, as on the guided stations, puts it
    // under the firing modes.
    pln[0].wpn[23].type = 15;
    pln[0].Xwpn_att[23] = 0.0f;
    ctl_flown.fire = 1;
    frame();
    EXPECT_EQ(pln[0].wpn[23].is_fired, 1);
    // Salvo lets every bomb of the firing modes go at once; single only the first.
    for (int mode : {3, 0}) {
        SetUp();
        set.bombs_armed = 1;
        set.firing_mode = mode;
        ctl_flown.fire = 1;
        frame();
        EXPECT_EQ(fired({GUIDED_R, GUIDED_L, GUIDED_ODD}), mode == 3 ? 3 : 1) << "mode " << mode;
        // The same press works on both kinds at once: in salvo it drops three guided bombs and one
        // free-fall bomb, in single one of each.
        EXPECT_EQ(fired({BOMB_R, BOMB_L}), 1) << "free-fall bombs go one per press whatever the mode";
    }
}

// A bomb below the ground ends where it hit; the bomb after it, the gun and the projectiles
// of the same sub-step still run.
TEST_F(Weapons, AnImpactEndsOnlyItsOwnWeapon)
{
    flat_terrain(50.0f);
    wpn_struct &low = release(BOMB_R, 49.0f, 200.0f, 0.0f, 120.0f, -300.0f);
    wpn_struct &high = release(BOMB_L, 800.0f, 200.0f);
    // Zeroed so that the 200 m/s found afterwards must have been worked out in this sub-step,
    // after the lower bomb had hit.
    high.V_msc = 0.0f;
    // The last six numbers are velocity and place: 500 m/s along -z at a height of 900 m, so one
    // sub-step takes it to about z = -4.2.
    vec_bro.push_back({3, 0, 0, 1e-4f, 0.1f, {0, 0, 0}, {0, 0, 0}, 0, 0, -1, 0, 0, -500, 0, 900, 0});
    set.guns_armed = 1;
    ctl_flown.fire = 1;
    clk.prd = SUB;
    update_weapons();
    EXPECT_EQ(low.type, 0);
    EXPECT_EQ(low.impacted, 1);
    EXPECT_FLOAT_EQ(low.impact_xyz[0], 120.0f);
    // The impact is put at the height of the ground, 50 m, not at the 49 m where the bomb was
    // found.
    EXPECT_FLOAT_EQ(low.impact_xyz[1], 50.0f);
    EXPECT_FLOAT_EQ(low.impact_xyz[2], -300.0f);
    EXPECT_FLOAT_EQ(low.impact_time, clk.elapsed_time);
    EXPECT_NEAR(high.V_msc, 200.0f, 0.01f) << "the other bomb's air forces were worked out";
    EXPECT_LT(vec_bro[0].z, 0.0f) << "the projectile moved";
    // One is the projectile put in above, the other is the new round. The list may have grown
    // meanwhile, so elements are reached by index and no reference is kept.
    EXPECT_EQ(live_projectiles(), 2) << "the gun fired";

    // Out of the region, or at no place at all: gone without an impact.
    for (float x : {ren.hix + 1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // A NaN compares false with everything, so a plain "greater than the edge" would not catch
        // it; the case makes sure such a weapon goes as well.
        wpn_struct &away = release(MISSILE_R, 500.0f, 300.0f, 0.0f, x);
        // The pass before emptied the slot by setting its type to 0, so the missile's type has to
        // be put back.
        away.type = 8;
        update_weapons();
        EXPECT_EQ(away.type, 0) << x;
        EXPECT_EQ(away.impacted, 0) << x;
    }
}

TEST_F(Weapons, AWeaponInFlightRollsLevel)
{
    // The roll rate is -phi / 100 in rad/s with a limit of 0.3: -10 degrees gives 0.1, 30 degrees
    // just reaches -0.3, and 75 degrees would give -0.75 but is held at -0.3.
    struct roll_case {
        float phi, rate;
    } cases[] = {{30.0f, -0.3f}, {75.0f, -0.3f}, {-10.0f, 0.1f}, {0.0f, 0.0f}};
    for (const roll_case &c : cases) {
        wpn_struct &w = release(MISSILE_R, 2000.0f, 250.0f);
        w.phi = c.phi;
        euler_to_quat(w.the, w.psi, w.phi, w.q);
        // fly_weapons works with the loads stored in the weapon. They are cleared because no
        // update_weapons runs here to renew them.
        w.fx_axis = w.fy_axis = w.fz_axis = w.L = w.M = w.N = 0.0f;
        clk.prd = 2.0f * SUB;
        fly_weapons(0);
        EXPECT_FLOAT_EQ(w.Prad, c.rate) << c.phi;
    }
}

TEST_F(Weapons, AGuidedMissileTurnsTowardsItsTarget)
{
    set.draw_aircrafts = 2;
    set.plane_target_index = 1;
    fly_plane(1, 120000.0f, 3000.0f, 0.0f, 0.0f);  // far off to the east
    wpn_struct &m = release(MISSILE_R, 3000.0f, 300.0f);
    clk.prd = SUB;
    update_weapons();
    // At 300 m/s the 120 km would take 400 s, so the look-ahead is held at its limit.
    EXPECT_FLOAT_EQ(m.time_point, 10.0f) << "never more than 10 s ahead";
    EXPECT_NEAR(m.del_psi, 90.0f, 0.5f);
    EXPECT_FLOAT_EQ(m.rudd_rat, 1.0f);
    EXPECT_NEAR(m.dist_targ, 120000.0f, 1.0f);

    // In these 3 s the missile covers about 900 m of the 120 km, so the bearing of the target
    // stays near 90 degrees. A heading beyond 20 degrees therefore leaves less than 70 to turn.
    for (int i = 0; i < 180; ++i) frame();
    EXPECT_GT(m.psi, 20.0f) << "turned right, towards the target";
    EXPECT_LT(m.psi, 180.0f);
    EXPECT_LT(std::fabs(m.del_psi), 70.0f);
    EXPECT_TRUE(std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.z));

    // A target index out of range or unused gives no target: the guidance stays as it was.
    for (int t : {-1, 2, 10}) {
        set.plane_target_index = t;
        // No distance is negative, so a -1 that is still there afterwards shows that the guidance
        // did not run. Index 2 is the first one past the two aircraft in use.
        m.dist_targ = -1.0f;
        clk.prd = SUB;
        update_weapons();
        EXPECT_FLOAT_EQ(m.dist_targ, -1.0f) << t;
    }
}

TEST_F(Weapons, ABombWithoutDragFallsOnTheVacuumParabola)
{
    wpn_struct &b = release(BOMB_R, 3000.0f, 200.0f);
    // Without body areas, drag coefficient and fin spans, gravity is the one force left.
    b.s_frn = b.s_sid = b.s_top = b.mis_drag_co = 0.0f;
    for (float &s : b.mis_fin_semilen) s = 0.0f;
    const float t = 300 * 2.0f * SUB;
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_NEAR(b.z, -200.0f * t, 1e-3f * 200.0f * t);
    // After 5 s the fall is about 123 m, and the tolerance about 0.6 m. Steps of 1/60 s can put
    // the height off by some g * t * step / 2, about 0.4 m, which has to fit in.
    EXPECT_NEAR(3000.0f - b.y, 0.5f * con.g * t * t, 0.005f * 0.5f * con.g * t * t);
    EXPECT_NEAR(b.vy, -con.g * t, 0.005f * con.g * t);
}

// Mends: nothing divides by a zero mass or inertia.
TEST_F(Weapons, AWeaponOfNoMassKeepsItsVelocityAndRates)
{
    wpn_struct &w = release(BOMB_R, 3000.0f, 200.0f);
    // Loads are written straight into the weapon and fly_weapons is called without update_weapons,
    // which would replace them.
    w.fx_axis = 100.0f, w.fy_axis = 50.0f, w.fz_axis = 10.0f, w.M = 30.0f, w.N = 20.0f;
    w.Qrad = 0.1f, w.Rrad = 0.2f;
    w.total_weapon_mass_now = 0.0f;
    clk.prd = 2.0f * SUB;
    fly_weapons(0);
    EXPECT_FLOAT_EQ(w.vz, -200.0f);
    EXPECT_FLOAT_EQ(w.vy, 0.0f);
    // Without mass the forces change nothing, but the weapon still moves on at its old speed: 200
    // m/s for 1/60 s, about 3.3 m.
    EXPECT_FLOAT_EQ(w.z, -200.0f * 2.0f * SUB);
    EXPECT_FLOAT_EQ(w.Qrad, 0.1f);
    EXPECT_FLOAT_EQ(w.Rrad, 0.2f);

    wpn_struct &v = release(BOMB_L, 3000.0f, 200.0f);
    v.M = 30.0f, v.Qrad = 0.1f;
    // Jxx_unitmass is the inertia the pitching moment M works against, so M must leave Qrad alone
    // when it is zero.
    v.Jxx_unitmass = 0.0f;
    fly_weapons(0);
    EXPECT_FLOAT_EQ(v.Qrad, 0.1f) << "no inertia in pitch";
    EXPECT_LT(v.vy, 0.0f) << "but it has mass: it falls";
}

TEST_F(Weapons, AGunFiresAtItsRateWhileRoundsLast)
{
    set.guns_armed = 1;
    wpn_struct &g = pln[0].wpn[GUN];
    g.bul_rounds_per_sec = 10.0f;
    g.bul_rounds = 100.0f;
    ctl_flown.fire = 1;
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NEAR(live_projectiles(), 10, 1);
    // Each shot takes one round and adds one projectile. The two counts agree as long as no
    // projectile has come down, and from 3000 m none does in these two seconds.
    EXPECT_FLOAT_EQ(g.bul_rounds, 100.0f - live_projectiles());
    EXPECT_EQ(fm_recorders::puffs.size(), size_t(live_projectiles())) << "a muzzle puff per shot";

    g.bul_rounds = 2.0f;
    const int before = live_projectiles();
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(live_projectiles() - before, 2) << "until the rounds run out";
}

TEST_F(Weapons, AnArmedGunAimsWithTheYoke)
{
    wpn_struct &g = pln[0].wpn[GUN];
    const float most = g.gun_del_the_deg_max;
    ASSERT_GT(most, 0.0f);
    struct aim_case {
        int armed;
        float pitch, roll, the, psi;
    } cases[] = {{1, 0.5f, 0.0f, 0.5f * most, 0.0f},
                 {1, 0.0f, -1.0f, 0.0f, 360.0f - most},
                 {0, 1.0f, 1.0f, 0.0f, 0.0f}};
    for (const aim_case &c : cases) {
        set.guns_armed = c.armed;
        ctl_flown.ptch = c.pitch, ctl_flown.roll = c.roll;
        vec_bro.clear();
        // Lets the gun fire in this frame instead of waiting out the interval after the round of
        // the case before.
        g.next_bull_time = 0.0f;
        ctl_flown.fire = c.armed;
        frame();
        EXPECT_NEAR(g.the, c.the, 1e-3f) << c.pitch << " " << c.roll;
        // Brought into 0 to 360 first, so that a heading stored as -most and one stored as 360 -
        // most compare alike.
        EXPECT_NEAR(std::fmod(g.psi + 360.0f, 360.0f), c.psi, 1e-3f) << c.pitch << " " << c.roll;
        if (!c.armed) continue;
        // The next round leaves along the aim.
        g.next_bull_time = 0.0f;
        // frame() leaves clk.prd at the length of a whole frame, so it goes back to a sub-step.
        // The list held no free element, so the new round is the last one.
        clk.prd = SUB;
        update_weapons();
        ASSERT_FALSE(vec_bro.empty());
        const vec_bro_struct &b = vec_bro.back();
        EXPECT_NEAR(b.raty, std::sin(c.the * con.degtorad), 1e-4f);
        // Heading is measured from -z towards +x, so a full left roll of -1 has to give -most
        // degrees.
        EXPECT_NEAR(std::atan2(b.ratx, -b.ratz) * con.radtodeg, c.roll * most, 1e-3f);
    }
}

TEST_F(Weapons, NoRateOrNoRoundMassFiresNothing)
{
    // A rate of zero has no interval between shots, a negative one would step the time of the next
    // shot back, and an infinite one has an interval of zero. A round without mass would divide
    // its forces by zero.
    struct gun_case {
        float rate, mass;
    } cases[] = {{0.0f, 0.1f}, {-5.0f, 0.1f}, {10.0f, 0.0f}, {std::numeric_limits<float>::infinity(), 0.1f}};
    set.guns_armed = 1;
    ctl_flown.fire = 1;
    for (const gun_case &c : cases) {
        wpn_struct &g = pln[0].wpn[GUN];
        g.bul_rounds_per_sec = c.rate, g.total_weapon_mass_max = c.mass, g.bul_rounds = 10.0f;
        for (int i = 0; i < 30; ++i) frame();
        EXPECT_EQ(live_projectiles(), 0) << c.rate << " " << c.mass;
        // An infinite or NaN time here would spoil the comparison with the clock for the rest of
        // the run, even once the rate was mended.
        EXPECT_TRUE(std::isfinite(g.next_bull_time));
    }
}

TEST_F(Weapons, ProjectilesFlyUnderDragThrustAndGravity)
{
    // Slower than 1 m/s the drag takes 1 m/s: a = -(1 x S x 0.1 x sigma x 0.5) x v/1 / m.
    vec_bro_struct slow{};
    slow.type = 3, slow.S = 2.0f, slow.mass = 0.5f, slow.vx = 0.5f, slow.y = 100.0f;
    vec_bro.push_back(slow);
    clk.prd = SUB;
    update_weapons();
    // The drag is 2 x 0.1 x 1 x 0.5 = 0.1 N, times 0.5 for the speed, over 0.5 kg: 0.1 m/s2, or
    // about 0.0008 m/s in one sub-step.
    EXPECT_NEAR(vec_bro[0].vx, 0.5f - 2.0f * 0.05f * 0.5f / 0.5f * SUB, 1e-6f);
    EXPECT_NEAR(vec_bro[0].vy, -con.g * SUB, 1e-6f);

    // A rocket smokes in every sub-step of its burn and not after.
    vec_bro.clear();
    vec_bro_struct rocket{};
    rocket.type = 4, rocket.S = 0.004f, rocket.mass = 10.0f, rocket.ratz = -1.0f, rocket.vz = -200.0f;
    rocket.y = 500.0f;
    // The half sub-steps keep the end of a phase clear of rounding: 3.5 covers the sub-steps
    // starting at 0, 1, 2 and 3, and 1.5 covers two more. The second phase has no duration and is
    // passed over.
    rocket.burn_duration[0] = 3.5f * SUB, rocket.burn_thrust[0] = 6000.0f;
    rocket.burn_duration[2] = 1.5f * SUB, rocket.burn_thrust[2] = 1000.0f;
    vec_bro.push_back(rocket);
    fm_recorders::clear();
    std::vector<float> speeds;
    for (int i = 0; i < 10; ++i) {
        update_weapons();
        speeds.push_back(-vec_bro[0].vz);
    }
    int smoke = 0;
    for (const auto &p : fm_recorders::puffs) smoke += p.color == 21;
    EXPECT_EQ(smoke, 6) << "four sub-steps of the first phase, two of the third";
    EXPECT_GT(speeds[3], speeds[0]) << "thrust along the firing direction";
    // The burn fills speeds[0] to speeds[5], so both of these come after it.
    EXPECT_LT(speeds[9], speeds[6]) << "drag once burnt out";
}

TEST_F(Weapons, AProjectileAtTheGroundSurvivesAndBelowItIsGone)
{
    flat_terrain(20.0f);
    // Exactly at the ground still counts as above it, and one centimetre below does not. A NaN
    // height is neither above nor below, yet the projectile must go.
    struct ground_case {
        float y;
        int lives;
    } cases[] = {{20.0f, 1}, {19.99f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const ground_case &c : cases) {
        vec_bro.clear();
        vec_bro_struct b{};
        // Held still by a thrust that carries its weight, without drag.
        b.type = 4, b.mass = 2.0f, b.raty = 1.0f, b.burn_duration[0] = 10.0f, b.burn_thrust[0] = 2.0f * con.g;
        b.x = 10.0f, b.y = c.y, b.z = 10.0f;
        vec_bro.push_back(b);
        clk.prd = SUB;
        update_weapons();
        EXPECT_EQ(vec_bro[0].type != 0, c.lives) << c.y;
    }
}

TEST_F(Weapons, AFreeElementIsReusedBeforeTheListGrows)
{
    vec_bro.assign(3, zero_bro);
    vec_bro[0].type = vec_bro[2].type = 3;
    vec_bro[0].mass = vec_bro[2].mass = 0.1f;
    // High enough to stay alive: an element that reached the ground would become free and spoil
    // the choice of the middle one.
    vec_bro[0].y = vec_bro[2].y = 500.0f;
    set.guns_armed = 1;
    pln[0].wpn[GUN].bul_rounds_per_sec = 1.0f;
    ctl_flown.fire = 1;
    clk.prd = SUB;
    update_weapons();
    ASSERT_EQ(vec_bro.size(), 3u);
    EXPECT_EQ(vec_bro[1].type, 3);
    EXPECT_FLOAT_EQ(vec_bro[1].mass, pln[0].wpn[GUN].total_weapon_mass_max);
    // One round a second, so 1.5 s later the next is due. All three elements are now taken and the
    // list has to grow.
    clk.elapsed_time += 1.5f;
    update_weapons();
    EXPECT_EQ(vec_bro.size(), 4u);
}

// The air forces of a missile in flight at 5 degrees angle of attack and 3 of sideslip.
struct forces {
    float fx, fy, fz, L, M, N;
};
forces missile_forces(wpn_struct &w)
{
    w.is_fired = 1;
    w.x = 0.0f, w.y = 3000.0f, w.z = 0.0f;
    w.the = w.psi = w.phi = 0.0f;
    // The nose points north and level while the missile also sinks and drifts to the left. The
    // sinking gives the positive angle of attack, the drift the sideslip.
    w.vx = -300.0f * std::sin(3.0f * con.degtorad), w.vy = -300.0f * std::sin(5.0f * con.degtorad);
    w.vz = -300.0f;
    w.Qrad = 0.1f, w.Rrad = -0.05f;
    // No motor phase, so that fz_axis holds air forces without thrust.
    for (float &d : w.mis_duration) d = 0.0f;
    clk.prd = SUB;
    update_weapons();
    return {w.fx_axis, w.fy_axis, w.fz_axis, w.L, w.M, w.N};
}

TEST_F(Weapons, FinsWithoutSpanOrChordAddNothing)
{
    // A copy by value, taken before anything is changed: each case starts again from the missile
    // as shipped.
    const wpn_struct kept = pln[0].wpn[MISSILE_R];
    wpn_struct &w = pln[0].wpn[MISSILE_R];
    for (int k = 0; k < 4; ++k) w.mis_fin_semilen[k] = 0.0f;
    const forces body = missile_forces(w);
    EXPECT_GT(body.fz, 0.0f) << "body drag";
    EXPECT_GT(body.fy, 0.0f) << "body lift at a positive angle of attack";

    // A value of -1 leaves the shipped size as it is. A span or chords of 0.01 already count as
    // none, while a fin with a root chord of zero and a full tip chord still has area and adds
    // forces.
    struct fin_case {
        const char *name;
        float span, root, tip;
        bool adds;
    } cases[] = {{"whole fins", -1, -1, -1, true},
                 {"no span", 0.01f, -1, -1, false},
                 {"no chords", -1, 0.01f, 0.01f, false},
                 {"a tip chord only", -1, 0.0f, -1, true}};
    for (const fin_case &c : cases) {
        w = kept;
        for (int k = 0; k < 4; ++k) {
            if (c.span >= 0) w.mis_fin_semilen[k] = c.span;
            if (c.root >= 0) w.mis_fin_cr[k] = c.root;
            if (c.tip >= 0) w.mis_fin_ct[k] = c.tip;
        }
        const forces f = missile_forces(w);
        // Compared exactly, since a fin that is passed over must not even change the rounding.
        const bool same = f.fx == body.fx && f.fy == body.fy && f.fz == body.fz && f.L == body.L && f.M == body.M &&
                          f.N == body.N;
        EXPECT_EQ(!same, c.adds) << c.name;
        if (c.adds) {
            EXPECT_LT(f.M, body.M) << c.name << ": tail fins push the nose down into the flow";
            EXPECT_LT(f.N, body.N) << c.name << ": and turn it after its sideways motion";
        }
    }

    // Steering: an up elevator ratio raises the nose, a right rudder ratio turns it right.
    w = kept;
    for (float &d : w.mis_duration) d = 0.0f;
    w.is_fired = 1;
    w.x = 0.0f, w.y = 3000.0f, w.z = 0.0f, w.vx = w.vy = 0.0f, w.vz = -300.0f;
    w.the = w.psi = w.phi = 0.0f, w.Qrad = w.Rrad = 0.0f;
    // The air comes from straight ahead and nothing rotates, so the moments below come from the
    // steering alone. There is no target, so the guidance leaves both ratios as set.
    w.elev_rat = 1.0f, w.rudd_rat = 1.0f;
    update_weapons();
    EXPECT_GT(w.M, 0.0f);
    EXPECT_GT(w.N, 0.0f);
}

TEST_F(Weapons, AStoreAddsItsDragOnlyToTheUsersAircraft)
{
    for (int s = 0; s < STATIONS; ++s)
        if (s != TANK) pln[0].wpn[s].type = 0;
    // Stores add to these sums, so they have to start at zero for the tank's share to be seen.
    flt[0].faxil_aero = flt[0].fside_aero = flt[0].fnrml_aero = 0.0f;
    clk.prd = SUB;
    update_weapons();
    const float own = flt[0].faxil_aero;
    EXPECT_GT(own, 0.0f) << "the tank's drag on the user's aircraft";

    // The same tank on a traffic plane's pylon.
    pln[1] = pln[0];
    // Taken off only after the copy to plane 1, so that a force on the user's aircraft could come
    // only from the other plane's tank.
    pln[0].wpn[TANK].type = 0;
    set.draw_aircrafts = 2;
    fly_plane(1, 500.0f, 3000.0f, 0.0f, 200.0f);
    clk.prd = 2.0f * SUB;
    // Hangs the copied tank on plane 1 at that plane's place and speed before its air forces are
    // worked out.
    fly_weapons(1);
    flt[0].faxil_aero = 0.0f;
    clk.prd = SUB;
    update_weapons();
    EXPECT_EQ(flt[0].faxil_aero, 0.0f);
    EXPECT_NEAR(pln[1].wpn[TANK].V_msc, 200.0f, 0.01f) << "its own air was still worked out";
}

}  // namespace

}  // namespace flight_model_weapons_test
