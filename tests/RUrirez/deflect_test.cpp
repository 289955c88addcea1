/*
 * Sets up a small test aircraft in one global plane slot, runs the deflection step on it and
 * compares the resulting angles with numbers that can be worked out by hand. The design goes into
 * the pln slot and the flight state into the flt slot; update_def_angles reads both and writes its
 * results back into them, so a test sets its inputs, calls it once or more, then reads the slots.
 * The fixture rebuilds the slot before each test, as the globals outlive it. Some results use the
 * deflection of the call before, so the number of calls matters. Other cases cover chord ratios, a
 * shape worked out into a separate copy, and the printed incidence listing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ACF_CHECK.H"
#include "HL_DEFLECT.H"
#include "HL_PARTS.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

namespace {

const int PL = 4;  // the plane slot the tests fly

// Wings 8/9, a canard pair 10/11, the horizontal stabiliser 16/17 and a fin 18.
struct Deflect : ::testing::Test {
    // References to the global slots, not copies: what a test writes here is what
    // update_def_angles(PL) reads, and its results show up through the same names.
    pln_struct &a = pln[PL];
    flt_struct &f = flt[PL];

    // Also called by hand for each row of the control table, so it has to rebuild the whole slot
    // from zero and not rely on being run once.
    void SetUp() override
    {
        app_id = APP_VANTREL;
        // Zeroing gives each mixing term, limit and flag a test doesn't set the value 0, so the
        // expected numbers come from the few fields set below and from nothing an earlier test
        // left.
        std::memset(&a, 0, sizeof a);
        std::memset(&f, 0, sizeof f);
        std::memset(&net, 0, sizeof net);
        con.degtorad = 3.1415927f / 180.0f;
        // A frame time above zero gives TheShapeMovesNothingOnInTime its meaning: with 0 here, a
        // value that wrongly followed its lever would not move either.
        clk.prd = 0.1f;
        prg.cycout = 0;
        for (int part : {8, 9, 10, 11, 16, 17, 18}) {
            a.part_eq[part] = 1;
            a.els[part] = 2;
            a.Croot[part] = a.Ctip[part] = 1.0f;
            a.semilen_SEG[part] = 4.0f;
            a.Zarm[part] = 1.0f;
        }
        // The sign of Zarm tells canard from tail: with the same stick the surfaces ahead of the
        // reference point deflect the opposite way to those behind it.
        a.Zarm[10] = a.Zarm[11] = -3.0f;  // ahead of the reference point
        a.Zarm[16] = a.Zarm[17] = 6.0f;
        a.dihed1[18] = 90.0f;
        // Up and down travels differ here and on the elevator, so a result that took the wrong
        // side or the wrong direction shows as 15 instead of 20, or 20 instead of 25.
        a.ail1_up = 20.0f, a.ail1_dn = 15.0f;
        a.ail2_up = 10.0f, a.ail2_dn = 10.0f, a.ail2_vmax = 150.0f;
        a.splr_up = 60.0f, a.splr_vmax = 999.0f;
        a.yawb_ud = 30.0f;
        a.elev_up = 25.0f, a.elev_dn = 20.0f;
        a.rudd_lr = 25.0f;
        a.flap_detents = 2;
        a.flap_dn[1] = 10.0f, a.flap_dn[2] = 40.0f;
        a.Vne_kts = 200.0f;
        // Runs after the geometry is filled in, since it derives its values from it; a test that
        // changes parts or rotors later runs it again.
        ACF_autoset(PL);  // sides of the parts
    }
    // The listing test leaves cycout at 1; without this reset, later code in the same program
    // would still have the listing switched on.
    void TearDown() override { prg.cycout = 0; }

    void controls(float P, float R, float Y, float F, float V)
    {
        f.FC_ptch = P, f.FC_roll = R, f.FC_hdng = Y, f.flap_rat = F, f.V_ind_kts = V;
    }
};

TEST_F(Deflect, SurfacesForControlInputsWithMixingAndLimits)
{
    // One case: the controls, a change to the design applied after SetUp, and the surfaces to
    // check with their angles in degrees. Surfaces a row doesn't name are not checked.
    struct row {
        const char *what;
        float P, R, Y, F, V;
        std::function<void(pln_struct &)> design;
        std::vector<std::pair<float (*)(const flt_struct &), float>> want;
    };
    using get = float (*)(const flt_struct &);
    // Even part numbers are the left side and odd ones the right. The lambdas capture nothing, so
    // they convert to the plain function pointers the rows hold.
    const get ail1_L = [](const flt_struct &s) { return s.ail1_def[8]; };
    const get ail1_R = [](const flt_struct &s) { return s.ail1_def[9]; };
    const get ail2_R = [](const flt_struct &s) { return s.ail2_def[9]; };
    const get splr_L = [](const flt_struct &s) { return s.splr_def[8]; };
    const get splr_R = [](const flt_struct &s) { return s.splr_def[9]; };
    const get yawb_L = [](const flt_struct &s) { return s.yawb_def[8]; };
    const get yawb_R = [](const flt_struct &s) { return s.yawb_def[9]; };
    const get elev_aft = [](const flt_struct &s) { return s.elev_def[17]; };
    const get elev_aftL = [](const flt_struct &s) { return s.elev_def[16]; };
    const get elev_fwd = [](const flt_struct &s) { return s.elev_def[11]; };
    const get rudd_fin = [](const flt_struct &s) { return s.rudd_def[18]; };
    const get flap_L = [](const flt_struct &s) { return s.flap_def[8]; };
    const get flap_R = [](const flt_struct &s) { return s.flap_def[9]; };
    auto none = [](pln_struct &) {};

    // Full right roll raises the right aileron by its up travel, 20, and lowers the left by its
    // down travel, 15; half left roll gives 0.5 * 20 = 10 on the left and -0.5 * 15 = -7.5 on the
    // right. The flaperon row takes 10 off both sides: the right goes from 20 to 10, while the
    // left would reach -25 and is held at -15. With half flaps, 16 and 24 lie 4 either side of 20,
    // which is half of the last detent's 40 and not the 10 of detent 1.
    const std::vector<row> table = {
        {"full right roll", 0, 1, 0, 0, 100, none,
         {{ail1_R, 20}, {ail1_L, -15}, {splr_R, 60}, {splr_L, 0}, {ail2_R, 10}}},
        {"half left roll", 0, -0.5f, 0, 0, 100, none,
         {{ail1_R, -7.5f}, {ail1_L, 10}, {splr_R, 0}, {splr_L, 30}}},
        {"ailerons mixed with pitch", 1, 1, 0, 0, 100, [](pln_struct &b) { b.ail1_pitch = 5; },
         {{ail1_R, 25}, {ail1_L, -10}}},
        {"flaperons held to their travel", 0, 1, 0, 1, 100, [](pln_struct &b) { b.ail1_flaps = 10; },
         {{ail1_R, 10}, {ail1_L, -15}}},
        {"second ailerons and spoilers cut out above their speeds", 0, 1, 0, 0, 160,
         [](pln_struct &b) { b.splr_vmax = 155; }, {{ail2_R, 0}, {ail1_R, 20}, {splr_R, 0}}},
        {"yaw brakes open on the side of the pedal", 0, 0, 1, 0, 100, none, {{yawb_R, 30}, {yawb_L, 0}}},
        {"stick back: tail up, canard down", 1, 0, 0, 0, 100, none, {{elev_aft, 25}, {elev_fwd, -20}}},
        {"stick forward", -1, 0, 0, 0, 100, none, {{elev_aft, -20}, {elev_fwd, 25}}},
        {"elevator with flaps and roll mixing", 0, 1, 0, 1, 100,
         [](pln_struct &b) {
             // Flap mixing changes sign between tail and canard, -5 aft and +5 forward.
             b.elev_with_flap = 5;
             // Roll mixing goes by side instead: +2 on both right-hand surfaces and -2 on the left
             // one. Together they give -3 and -7 on the tail and 7 on the right canard.
             b.stab_roll = 2;
         },
         {{elev_aft, 2 - 5}, {elev_aftL, -2 - 5}, {elev_fwd, 2 + 5}}},
        {"right pedal", 0, 0, 1, 0, 100, none, {{rudd_fin, -25}}},
        {"half flaps with flap roll mixing", 0, 1, 0, 0.5f, 100, [](pln_struct &b) { b.flap_roll = 4; },
         {{flap_R, 16}, {flap_L, 24}}},
        {"flaps held to the last detent", 0, 0, 0, 1.2f, 100, none, {{flap_R, 40}, {flap_L, 40}}},
    };
    for (const row &r : table) {
        SCOPED_TRACE(r.what);
        // Wipes the design changes of the row before; otherwise a mixing term such as ail1_pitch
        // would carry over into the following rows.
        SetUp();
        r.design(a);
        controls(r.P, r.R, r.Y, r.F, r.V);
        update_def_angles(PL);
        for (const auto &w : r.want) EXPECT_NEAR(w.first(f), w.second, 1e-4f);
    }
}

TEST_F(Deflect, TrimIncidenceOnStabilisersAndCanards)
{
    // Full trim, 0.5 of a possible 0.5, gives the tail the whole up travel as -3 degrees and the
    // canard the whole down travel as +2.
    a.hstb_trim_up = 3.0f, a.hstb_trim_dn = 2.0f;
    a.max_trim_elev = 0.5f;
    for (int part : {11, 17}) a.inc_trim[part][0] = a.inc_trim[part][1] = 1;
    update_def_angles(PL);
    EXPECT_EQ(f.elem_inc_inc[17][0], 0.0f);

    f.elev_trim = 0.5f;
    update_def_angles(PL);
    EXPECT_FLOAT_EQ(f.elem_inc_inc[17][1], -3.0f);
    EXPECT_FLOAT_EQ(f.elem_inc_inc[11][0], 2.0f);
    EXPECT_EQ(f.elem_inc_inc[16][0], 0.0f);  // not flagged

    a.max_trim_elev = 0.0f;  // no trim travel: no trim incidence, and nothing undefined
    update_def_angles(PL);
    EXPECT_EQ(f.elem_inc_inc[17][1], 0.0f);
}

TEST_F(Deflect, AllMovingSurfaceFollowsItsDeflectionOneFrameLater)
{
    // With this flag the whole element turns with the elevator. The incidence is taken from the
    // deflection stored by the previous call, so the first call still gives 0 and the second gives
    // -25, opposite in sign to the deflection.
    a.inc_elev[17][0] = 1;
    controls(1, 0, 0, 0, 100);
    update_def_angles(PL);
    EXPECT_FLOAT_EQ(f.elev_def[17], 25.0f);
    EXPECT_EQ(f.elem_inc_inc[17][0], 0.0f);
    update_def_angles(PL);
    EXPECT_FLOAT_EQ(f.elem_inc_inc[17][0], -25.0f);
}

TEST_F(Deflect, SpeedIncidenceOfTheStabiliserWithoutAVne)
{
    // The incidence grows with the share of Vne flown: 2 degrees * 100 / 200 knots = 1 degree.
    // With Vne at 0 that share has no value, and the result must still be finite.
    a.stab_delinc_to_Vne = 2.0f;
    controls(0, 0, 0, 0, 100);
    update_def_angles(PL);
    EXPECT_FLOAT_EQ(f.elem_inc_inc[16][0], 1.0f);
    a.Vne_kts = 0.0f;
    update_def_angles(PL);
    EXPECT_TRUE(std::isfinite(f.elem_inc_inc[16][0]));
}

TEST_F(Deflect, ThrustVectorMixedByTheCantBeforeTheStep)
{
    a.num_engines = a.num_thrustpoints = 1;
    a.engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
    a.vertcant_init[0] = 5.0f;
    a.inc_vect[0][0] = 1;
    a.phase_ptch_tvect_in_at_00 = 1;
    a.tvec_ptch = 10.0f;
    f.POINT_XYZ[0][2] = 4.0f;  // behind the centre of gravity
    // The new cant is 5 + 30 = 35 degrees, but the pitch phase set above is the one for a cant of
    // 0, where this engine starts. The full 10 degrees of pitch vectoring is therefore taken off,
    // leaving 25.
    f.vect_add = 30.0f;
    controls(1, 0, 0, 0, 100);
    update_def_angles(PL);
    EXPECT_FLOAT_EQ(a.vertcant_now[0], 35.0f);
    EXPECT_NEAR(f.vertcant[0], 35.0f - 10.0f, 1e-4f);  // pitch mixed in by the cant before the step
}

// What follows its lever in time is the flight step's: the shape at the controls moves none
// of it, however often it is worked out.
TEST_F(Deflect, TheShapeMovesNothingOnInTime)
{
    a.num_engines = a.num_thrustpoints = 1;
    a.engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
    // Each value starts away from its lever, throttle 0.2 against 1 and speed brake 0.1 against 1,
    // so one step in time would change it. The checks are exact for the same reason.
    a.throt_max_FWD = 1.0f, a.spooltime_prop = 2.0f;
    f.ENGN_thro_ref[0] = 1.0f, f.ENGN_thro_use[0] = 0.2f;
    f.ENGN_burner_on[0] = 1, f.ENGN_burner_rat[0] = 0.3f;
    f.sbrk_rqst = 1.0f, f.sbrk_rat = 0.1f;
    for (int frame = 0; frame < 3; ++frame) update_def_angles(PL);
    EXPECT_EQ(f.ENGN_thro_use[0], 0.2f);
    EXPECT_EQ(f.ENGN_burner_rat[0], 0.3f);
    EXPECT_EQ(f.sbrk_rat, 0.1f);
}

// A picture's shape at controls of its own is worked out into its copy alone: the slot keeps
// every byte, and the copy is what the owner's step leaves in a slot held at those controls.
TEST_F(Deflect, APictureShapesItsOwnCopyAndWritesNoSlot)
{
    const int Q = 5;  // the slot the owner's step is checked on
    for (int g : {67, 68}) {
        a.part_eq[g] = 1;
        a.gear_latE[g] = 10.0f, a.gear_lonR[g] = 80.0f;
        a.gear_leglen[g] = 2.0f, a.strut_comp[g] = 0.5f;
        a.gear_deploy[g] = 0.25f;
    }
    a.Xarm[68] = 3.0f;
    a.gear_door_typ[0] = 2, a.gear_door_ext_ang[0] = 80.0f;
    a.num_engines = a.num_thrustpoints = 1;
    a.vertcant_init[0] = 5.0f, a.inc_vect[0][0] = 1;
    a.sweep1[9] = 30.0f, a.varsweep[9] = 1, a.sweep2[9] = 60.0f;
    a.inc_elev[17][0] = 1;
    controls(0.5f, -0.3f, 0.2f, 0.25f, 100);
    f.vect_add = 10.0f, f.swdi_rat = 0.2f;
    update_def_angles(PL);
    pln[PL].gear_def[67] = 0.1f;  // the strut as the ground left it

    using controls_set = void (*)(flt_struct &, pln_struct &);
    const struct {
        const char *what;
        controls_set set;
    } rows[] = {
        {"the slot's own controls", [](flt_struct &, pln_struct &) {}},
        {"flaps down", [](flt_struct &t, pln_struct &) { t.flap_rat = 1.0f; }},
        {"stick back: the all-moving tail settles", [](flt_struct &t, pln_struct &) { t.FC_ptch = 1.0f; }},
        {"gear down", [](flt_struct &, pln_struct &d) { d.gear_deploy[67] = d.gear_deploy[68] = 1.0f; }},
        {"wings swept and the thrust vectored",
         [](flt_struct &t, pln_struct &) { t.swdi_rat = 1.0f, t.vect_add = 40.0f; }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Q starts as a full copy of PL and alone receives the row's controls, so both ways of
        // working out the shape begin from the same state.
        pln[Q] = pln[PL], flt[Q] = flt[PL];
        r.set(flt[Q], pln[Q]);
        // Taken before Q is stepped, so the picture is given the controls themselves and none of
        // the results.
        const acf_controls c = acf_controls_of(Q);

        const std::string design(reinterpret_cast<const char *>(&pln[PL]), sizeof(pln_struct));
        const std::string flight(reinterpret_cast<const char *>(&flt[PL]), sizeof(flt_struct));
        // Static storage starts out zeroed, padding included, which the byte comparison with
        // memcmp at the end of the loop counts on.
        static acf_shape picture;
        acf_shape_of(PL, &picture);
        acf_shape_settled(PL, c, &picture);
        // Compared as a plain true or false, because EXPECT_EQ would print the bytes of both whole
        // records on a mismatch.
        EXPECT_TRUE(design == std::string(reinterpret_cast<const char *>(&pln[PL]), sizeof(pln_struct)));
        EXPECT_TRUE(flight == std::string(reinterpret_cast<const char *>(&flt[PL]), sizeof(flt_struct)));
        EXPECT_EQ(picture.gear_def[67], 0.1f) << "the struts come as the slot's";

        // Two steps are needed for the all-moving tail to settle. With the stick going from 0.5 to
        // 1, the first still takes its incidence from the old 12.5 degrees and the second from the
        // new 25. The picture has to arrive there in its single call.
        update_def_angles(Q);
        update_def_angles(Q);
        static acf_shape owner;
        acf_shape_of(Q, &owner);
        EXPECT_EQ(std::memcmp(&owner, &picture, sizeof owner), 0);
    }
}

TEST_F(Deflect, GearDoorsFollowTheNearestLeg)
{
    for (int g : {67, 68}) a.part_eq[g] = 1;
    a.Xarm[68] = 3.0f;
    a.gear_door_typ[0] = 3;
    a.gear_door_typ[1] = 1;
    a.gear_door_loc[0][0] = a.gear_door_loc[1][0] = 2.5f;  // both by leg 68
    for (int d : {0, 1}) a.gear_door_ext_ang[d] = 80.0f;
    // Leg 67 stays up, so a door that followed it would never open. The doors at 2.5 are 0.5 from
    // leg 68 and 2.5 from leg 67.
    a.gear_deploy[67] = 0.0f;
    const struct {
        float deploy, door3, door1;
    } steps[] = {{0.1f, 40, 40}, {0.2f, 80, 80}, {0.5f, 80, 80}, {0.9f, 40, 80}, {1.0f, 0, 80}};
    // Both doors open fully over the first 0.2 of the leg's travel, so 0.1 gives half of 80. Type
    // 1 then stays open, while type 3 closes again over the last 0.2: 40 at 0.9 and 0 with the leg
    // down.
    for (const auto &s : steps) {
        a.gear_deploy[68] = s.deploy;
        update_def_angles(PL);
        EXPECT_NEAR(a.gear_door_ang_now[0], s.door3, 1e-3f) << s.deploy;
        EXPECT_NEAR(a.gear_door_ang_now[1], s.door1, 1e-3f) << s.deploy;
    }
}

TEST_F(Deflect, TailRotorPitchByItsOwnTurningDirection)
{
    a.num_engines = 1;
    a.num_thrustpoints = 3;
    a.prop_type[0] = 3;  // the main rotor
    a.min_pitch[0] = 0.0f, a.max_pitch[0] = 20.0f;
    f.POINT_pitch_deg[0] = 10.0f;  // half collective
    // The main rotor stands at 10 of its 20 degrees, so half of this 4 is added to each tail
    // rotor. Full right pedal takes rotor 1 to its minimum, -10, and rotor 2, turning the other
    // way, to its maximum, 30. The addition comes after that range: 32 is expected, above
    // max_pitch.
    a.tail_with_coll = 4.0f;
    for (int k : {1, 2}) {
        a.prop_type[k] = 5;
        a.min_pitch[k] = -10.0f, a.max_pitch[k] = 30.0f;
    }
    a.prop_dir[1] = 1.0f;
    a.prop_dir[2] = -1.0f;
    a.prop_dir[PL] = 1.0f;  // the plane's slot number names no rotor
    controls(0, 0, 1, 0, 0);
    ACF_autoset(PL);
    update_def_angles(PL);
    EXPECT_FLOAT_EQ(f.POINT_pitch_deg[1], -10.0f + 2.0f);
    EXPECT_FLOAT_EQ(f.POINT_pitch_deg[2], 30.0f + 2.0f);
}

TEST_F(Deflect, AttitudeAndPartAnglesForTheDrawing)
{
    a.sweep1[9] = 30.0f;
    a.varsweep[9] = 1;
    a.sweep2[9] = 60.0f;
    // Halfway between 30 and 60 the wing is swept 45 degrees, an increase of 15 over the design,
    // and the sine of 45 degrees is the square root of 0.5.
    f.swdi_rat = 0.5f;
    f.the = 90.0f;
    update_def_angles(PL);
    EXPECT_FLOAT_EQ(a.sweepnow[9], 45.0f);
    EXPECT_FLOAT_EQ(f.foil_swe_inc[9], 15.0f);
    EXPECT_NEAR(f.sin_act_sweep[9], std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(f.sin_the, 1.0f, 1e-6f);
    EXPECT_NEAR(f.cos_act_dihed[18], 0.0f, 1e-6f);
}

TEST_F(Deflect, ChordRatioOfASurface)
{
    a.ail1_cratR = a.ail1_cratT = 0.25f;
    for (float x : {0.0f, 0.5f, 1.7f, 2.0f}) EXPECT_FLOAT_EQ(control_crat(PL, 8, x, CRAT_AIL1), 0.25f) << x;
    EXPECT_EQ(control_crat(PL, 8, 1.0f, 8), 0.0f);

    // A tapered wing with a flap of constant chord: the ratio grows towards the tip.
    a.Ctip[9] = 0.5f;
    a.flap[9][0] = a.flap[9][1] = 1;
    ACF_autoset(PL);
    // The ratios are shares of the local chord: 0.2 of the root's 1.0 and 0.4 of the tip's 0.5 are
    // both 0.2, hence a flap of constant chord. Position 0 is the root and 2, the number of
    // elements, the tip.
    a.flap_cratR = 0.2f, a.flap_cratT = 0.4f;
    EXPECT_FLOAT_EQ(control_crat(PL, 9, 0.0f, CRAT_FLAP), 0.2f);
    EXPECT_FLOAT_EQ(control_crat(PL, 9, 2.0f, CRAT_FLAP), 0.4f);

    a.Croot[10] = a.Ctip[10] = 0.0f;  // no chord, no surface
    EXPECT_EQ(control_crat(PL, 10, 1.0f, CRAT_AIL1), 0.0f);
}

TEST_F(Deflect, IncidenceListingOfTheUsersPlane)
{
    std::FILE *report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    vantrel_out = report;
    // Part names are looked up at 820 plus the part number, so this is the name the heading prints
    // for part 17.
    std::strcpy(lng.text[820 + 17], "Horizontal stabilizer 2");
    pln[0] = a;
    std::memset(&flt[0], 0, sizeof flt[0]);
    pln[0].inc_elev[17][1] = 1;
    // Set before the call because the listing, like the incidence, uses the deflection already
    // stored. The controls are zero, so a deflection worked out in this call would not give
    // -12.50.
    flt[0].elev_def[17] = -12.5f;
    prg.cycout = 1;
    update_def_angles(0);
    // Cleared before the file is closed further down, so that the global doesn't keep pointing at
    // a closed stream.
    vantrel_out = nullptr;

    std::rewind(report);
    std::string text;
    for (int c; (c = std::fgetc(report)) != EOF;) text += static_cast<char>(c);
    std::fclose(report);
    const std::string rule(100, '=');
    const std::string head = "\n" + rule + "\n" + rule.substr(0, 3) + "INCIDENCE-CHANGE FOR Horizontal stabilizer 2" +
                             rule.substr(0, 65) + "\n" + rule + "\n";
    EXPECT_NE(text.find(head + " element # 0 incidence is being increased by    0.00 deg thanks to incidence change "
                               "with speed.\n"),
              std::string::npos);
    EXPECT_NE(text.find(" element # 1 incidence is being increased by  -12.50 deg thanks to elevator.\n"),
              std::string::npos);
    // Element 1 is flagged for the elevator alone, so no aileron line may appear.
    EXPECT_EQ(text.find("thanks to aileron"), std::string::npos);
}

}  // namespace
