/*
 * Checks the functions that answer questions about an aircraft's parts: engine class, whether a
 * part or weapon is present, how finely its shape is divided, and where its stations and gear ends
 * lie. The tests write straight into the global aircraft and flight records, then call the
 * functions with the slot's index, so no aircraft file is loaded. Presence also depends on the
 * global program id and the failure modes, which is why the fixture resets them around each test.
 * Expected positions are worked out by hand from simple lengths and angles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "HL_PARTS.H"

namespace {

// Binds a and f to slot 3 of the global arrays and zeroes both before each test, so a test sets
// just the fields it depends on and all else reads as zero.
struct PartsTest : ::testing::Test {
    pln_struct &a = pln[3];
    flt_struct &f = flt[3];
    void SetUp() override
    {
        std::memset(&a, 0, sizeof a);
        std::memset(&f, 0, sizeof f);
        app_id = APP_VANTREL;
    }
    void TearDown() override
    {
        std::memset(&f, 0, sizeof f);
        app_id = APP_VANTREL;
    }
};

TEST_F(PartsTest, EngineClassesByTypeCode)
{
    // type code: recip, turbo, prop, jet, rocket
    const int table[ENGN_TYPES][5] = {
        {1, 0, 1, 0, 0}, {1, 0, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0},
        {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {0, 1, 1, 0, 0},
    };
    // The engine count stays 0 here, so the classes must follow from the type code alone. Code 3
    // shows that a prop need be neither recip nor turbo.
    for (int code = 0; code < ENGN_TYPES; ++code) {
        a.engn_type[5] = code;
        SCOPED_TRACE(code);
        EXPECT_EQ(en_is_recip(3, 5), table[code][0]);
        EXPECT_EQ(en_is_turbo(3, 5), table[code][1]);
        EXPECT_EQ(en_is_prop(3, 5), table[code][2]);
        EXPECT_EQ(en_is_jet(3, 5), table[code][3]);
        EXPECT_EQ(en_is_roc(3, 5), table[code][4]);
    }
}

TEST_F(PartsTest, PresenceOfDiscsByKind)
{
    // Two engines (0 prop, 1 as given) and four thrust points.
    a.num_engines = 2;
    // With two engines, parts 2 and 3 are thrust points without an engine, and part 4 is the first
    // index out of range.
    a.num_thrustpoints = 4;
    a.engn_type[0] = ENGN_TYPE_PISTON_CARB;
    const int piston = ENGN_TYPE_PISTON_CARB, turboprop = ENGN_TYPE_TURBOPROP_FREE, jet = ENGN_TYPE_JET_LOW_BYPASS;
    const int rocket = ENGN_TYPE_ROCKET, tip_rockets = ENGN_TYPE_TIP_ROCKETS;
    struct Case {
        int engn_type1, part, kind, want;
    } cases[] = {
        {jet, 1, 0, 1}, {jet, 1, 1, 0}, {jet, 1, 3, 1}, {jet, 1, 5, 1}, {jet, 1, 6, 0},  // no disc
        {tip_rockets, 1, 4, 1}, {tip_rockets, 1, 6, 1},                                // the rotor's disc
        {rocket, 1, 6, 0}, {piston, 1, 2, 1}, {turboprop, 1, 2, 0}, {turboprop, 1, 1, 1},
        {piston, 3, 6, 1}, {piston, 3, 0, 0}, {piston, 3, 1, 0}, {piston, 3, 5, 1},  // a point beyond the engines
        {piston, 4, 6, 0}, {piston, 4, 5, 0}, {piston, 3, 9, 0}, {piston, 3, -1, 0}, {piston, 0, 6, 1},
    };
    for (const Case &c : cases) {
        a.engn_type[1] = c.engn_type1;
        SCOPED_TRACE(testing::Message() << "type " << c.engn_type1 << " part " << c.part << " kind " << c.kind);
        EXPECT_EQ(have_this_part(3, c.part, c.kind), c.want);
    }
}

TEST_F(PartsTest, PresenceOfOtherPartsIsTheStoredFlagWhateverTheKind)
{
    a.part_eq[50] = 1;
    for (int kind = -1; kind < 12; ++kind) {
        EXPECT_EQ(have_this_part(3, 50, kind), 1);
        EXPECT_EQ(have_this_part(3, 51, kind), 0);
    }
    // Parts run from 0 to 72; an index just outside at either end answers absent.
    EXPECT_EQ(have_this_part(3, 73, 6), 0);
    EXPECT_EQ(have_this_part(3, -1, 6), 0);
}

TEST_F(PartsTest, SimulatorLosesFailedAndVectoredParts)
{
    a.num_engines = a.num_thrustpoints = 2;
    for (int part = 8; part < 73; ++part) a.part_eq[part] = 1;
    // Slot 2 gets the same aircraft before any failure is set, so a later difference between the
    // slots can come only from slot 3's flight state.
    std::memcpy(&pln[2], &a, sizeof a);
    std::memset(&flt[2], 0, sizeof flt[2]);
    struct Case {
        int kind, part;
    } cases[] = {
        {FAIL_SEIZURE_FIRST + 1, 1}, {FAIL_SEIZURE_FIRST + 1, 54}, {FAIL_PART_BASE + 8, 8}, {FAIL_PART_LAST, 43}};
    for (const Case &c : cases) {
        // One seizure takes two parts: for engine 1 these are its disc, part 1, and part 54, which
        // is 53 + 1. A part failure takes the single part it is numbered for.
        f.fail_stat[c.kind] = FAIL_MODE_FAILED;
        EXPECT_EQ(have_this_part(3, c.part, 6), 0) << c.part;
        EXPECT_EQ(have_this_part(2, c.part, 6), 1) << c.part;  // the same aircraft in a slot that flies on
        app_id = APP_HULLWRIGHT;  // the tools never apply failures
        EXPECT_EQ(have_this_part(3, c.part, 6), 1) << c.part;
        app_id = APP_VANTREL;
        f.fail_stat[c.kind] = FAIL_MODE_FAIL_KEY;  // only the failed mode is a failure
        EXPECT_EQ(have_this_part(3, c.part, 6), 1) << c.part;
        // Puts this kind back to a mode that is no failure, so the next case tests its own kind
        // alone.
        f.fail_stat[c.kind] = FAIL_MODE_RANDOM;
    }
    for (int &mode : f.fail_stat) mode = FAIL_MODE_FAILED;
    for (int part = 44; part < 73; ++part) {  // the other bodies and the gear have no failure kind
        if (part < 53 || part > 60) {
            EXPECT_EQ(have_this_part(3, part, 6), 1) << part;
        }
    }
    // The failures must be gone before the vectoring checks, or a seized engine would hide the
    // disc for the wrong reason.
    for (int &mode : f.fail_stat) mode = FAIL_MODE_RANDOM;
    // The fixture clears only slot 3, so the copy in slot 2 is removed here.
    std::memset(&pln[2], 0, sizeof pln[2]);
    a.hide_prop_at_90_vect = 1;
    a.vertcant_now[0] = 90.0f;
    a.vertcant_now[1] = 89.0f;
    EXPECT_EQ(have_this_part(3, 0, 6), 0);
    EXPECT_EQ(have_this_part(3, 1, 6), 1);
}

TEST_F(PartsTest, WeaponSlots)
{
    // A nonzero type fills a slot. Slot 24 is filled too, so its refusal below must come from its
    // index.
    a.wpn[2].type = 5;
    a.wpn[24].type = 5;
    EXPECT_EQ(have_this_wepn(3, 2), 1);
    EXPECT_EQ(have_this_wepn(3, 3), 0);
    EXPECT_EQ(have_this_wepn(3, 24), 0);  // the editor's slot is no weapon of the aircraft
    EXPECT_EQ(have_this_wepn(3, -1), 0);
}

TEST_F(PartsTest, ShapeDimensionsByPart)
{
    a.els[20] = 4;
    a.els[3] = 10;
    struct Case {
        int part, weapon, sections, points;
    } cases[] = {{20, 0, 8, 14}, {3, 0, 20, 14}, {43, 0, 0, 14}, {44, 0, 12, 18}, {60, 0, 12, 18},
                 {61, 0, 8, 10}, {66, 0, 8, 10}, {67, 0, 0, 0},  {72, 0, 0, 0},   {20, 1, 12, 18},
                 {67, 1, 12, 18}};
    // Parts up to 43 have two sections per element: 4 elements give 8, and none give 0, though the
    // point count stays 14. The weapon flag overrides the part number, as parts 20 and 67 show.
    for (const Case &c : cases) {
        EXPECT_EQ(f_body_s_DIM(3, c.part, c.weapon), c.sections) << c.part;
        EXPECT_EQ(f_body_r_DIM(c.part, c.weapon), c.points) << c.part;
    }
}

TEST_F(PartsTest, BladeStationsFollowTheBladeSweep)
{
    a.els[2] = 3;
    a.element_len[2] = 2.0f;
    a.bladesweep[2][1] = 90.0f;
    EXPECT_FLOAT_EQ(get_el_base_loc(3, 2, 0.0f, 'X'), 0.0f);
    EXPECT_FLOAT_EQ(get_el_base_loc(3, 2, 2.5f, 'Y'), 0.0f);
    EXPECT_FLOAT_EQ(get_el_base_loc(3, 2, 0.5f, 'X'), 1.0f);
    // Element 0 adds its whole length of 2 along X. Half of element 1 is 1 long and, at 90
    // degrees, goes wholly into Z.
    EXPECT_NEAR(get_el_base_loc(3, 2, 1.5f, 'X'), 2.0f, 1e-5);  // element 1 is swept fully aft
    EXPECT_NEAR(get_el_base_loc(3, 2, 1.5f, 'Z'), 1.0f, 1e-5);
    EXPECT_NEAR(get_el_base_loc(3, 2, 9.0f, 'X'), 4.0f, 1e-5);  // beyond the tip: the last element, whole
    // Without elements there is no last one to stop at, and the answer is 0.
    a.els[2] = 0;
    EXPECT_FLOAT_EQ(get_el_base_loc(3, 2, 1.0f, 'X'), 0.0f);
}

TEST_F(PartsTest, WingStationsFollowTheCurrentSweepAndDihedral)
{
    a.Xarm[9] = 1.0f;
    a.Yarm[9] = 2.0f;
    a.Zarm[9] = 3.0f;
    a.element_len[9] = 2.0f;
    a.lat_sign[9] = -1.0f;
    // The flight state holds sweep 30 and dihedral 90 degrees; the record's own angles are not read.
    a.sweepnow[9] = 50.0f;
    a.dihednow[9] = 10.0f;
    f.cos_act_sweep[9] = std::cos(30 * M_PI / 180);
    f.sin_act_sweep[9] = 0.5f;
    f.cos_act_dihed[9] = 0.0f;
    f.sin_act_dihed[9] = 1.0f;
    // One element of length 2 at sweep 30 has 2 x cos 30 across and 2 x 0.5 = 1 along Z. Dihedral
    // 90 turns the across share wholly into Y, so X stays at the arm.
    EXPECT_NEAR(get_el_base_loc(3, 9, 1.0f, 'X'), 1.0f, 1e-5);
    EXPECT_NEAR(get_el_base_loc(3, 9, 1.0f, 'Y'), 2.0f + 2.0f * std::cos(30 * M_PI / 180), 1e-5);
    EXPECT_NEAR(get_el_base_loc(3, 9, 1.0f, 'Z'), 4.0f, 1e-5);
    f.cos_act_sweep[9] = f.cos_act_dihed[9] = 1.0f;  // no sweep, no dihedral
    f.sin_act_sweep[9] = f.sin_act_dihed[9] = 0.0f;
    // 1.5 elements of length 2 reach 3 out, and the lateral sign of -1 takes them towards negative
    // X.
    EXPECT_NEAR(get_el_base_loc(3, 9, 1.5f, 'X'), 1.0f - 3.0f, 1e-5);
    EXPECT_NEAR(get_el_base_loc(3, 9, 1.5f, 'Y'), 2.0f, 1e-5);
    EXPECT_NEAR(get_el_base_loc(3, 9, 1.5f, 'Z'), 3.0f, 1e-5);
}

TEST_F(PartsTest, UndeflectedGearLegEnd)
{
    a.Xarm[68] = 1.0f;
    a.Yarm[68] = -0.5f;
    a.Zarm[68] = 2.0f;
    a.gear_leglen[68] = 1.5f;
    a.gear_deploy[68] = 0.5f;
    a.strut_comp[68] = 1.0f;  // L = 1.5 - 0.5 x 1 = 1
    a.gear_latN[68] = 30.0f;
    a.gear_lonN[68] = 0.0f;
    // The leg of length 1 leans 30 degrees sideways: X gains sin 30 = 0.5 and Y drops by cos 30.
    // Below, 90 degrees lengthwise takes the whole length off Z instead.
    EXPECT_NEAR(ret_gear_xnodef(3, 68), 1.5f, 1e-5);
    EXPECT_NEAR(ret_gear_ynodef(3, 68), -0.5f - std::cos(M_PI / 6), 1e-5);
    EXPECT_NEAR(ret_gear_znodef(3, 68), 2.0f, 1e-5);
    a.gear_latN[68] = 0.0f;
    a.gear_lonN[68] = 90.0f;
    EXPECT_NEAR(ret_gear_xnodef(3, 68), 1.0f, 1e-5);
    EXPECT_NEAR(ret_gear_ynodef(3, 68), -0.5f, 1e-5);
    EXPECT_NEAR(ret_gear_znodef(3, 68), 1.0f, 1e-5);
}

TEST_F(PartsTest, GeneralHelpers)
{
    // A value between the bounds jumps to the nearer one, the midpoint going up; a value outside
    // them is returned unchanged.
    EXPECT_EQ(fallout(5.0f, 0.0f, 10.0f), 10.0f);
    EXPECT_EQ(fallout(4.9f, 0.0f, 10.0f), 0.0f);
    EXPECT_EQ(fallout(-1.0f, 0.0f, 10.0f), -1.0f);
    EXPECT_EQ(fallout(11.0f, 0.0f, 10.0f), 11.0f);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(int_rand(3, 3), 3);
    for (int i = 0; i < 200; ++i) {
        // Drawn once and kept, since both checks must look at the same number.
        const int r = int_rand(-2, 5);
        EXPECT_GE(r, -2);
        EXPECT_LE(r, 5);
    }
    float x = 1.0f, y = 2.0f;
    flt_switch(&x, &y);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 1.0f);
}

}  // namespace
