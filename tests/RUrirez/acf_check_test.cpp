/*
 * Exercises ACF_autoset, which fills in derived settings, and ACF_check, which validates a plane
 * and reports problems as alerts. The check tests start from one aircraft that passes, spoil a
 * field or two, run both calls in that order and compare what the alert recorder caught. The later
 * tests zero plane 2, fill in a handful of fields, call ACF_autoset alone and read the results
 * back. The pln array and app_id are globals that outlive a test, so the fixture rebuilds plane 0
 * and sets app_id before each one, and tests that use another plane prepare it themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ACF_CHECK.H"
#include "HL_PARTS.H"
#include "HL_WINDOWS.H"
#include "io_temp_dir.H"

namespace {

// A single-engine aircraft with flaps, a fuselage and a gear leg that passes every check.
void make_good_aircraft(pln_struct &a)
{
    // Zeroing first wipes whatever an earlier test left in this global record. It also means a
    // field not set below is zero, and several bad records rely on that: the jet and rocket rows
    // simply leave a thrust or area field untouched.
    std::memset(&a, 0, sizeof a);
    std::strcpy(a.path, "Aircraft:Test:good.acf");
    std::strcpy(a.name, "good.acf");
    std::strcpy(a.tailnum, "N1");
    a.num_engines = a.num_thrustpoints = 1;
    // Equal pitches go with prop_type 0, which the checks treat as fixed pitch. Widening the range
    // to 20..25 degrees, or changing the type to 1 without widening it, each raises an alert.
    a.min_pitch[0] = a.max_pitch[0] = 20.0f;
    a.Vne_kts = 200.0f;
    a.m_empty = 1000.0f;
    a.m_max = 1500.0f;
    a.throt_max_FWD = 1.0f;
    a.mp_max = 29.9f;
    a.RSC_idlespeed_ENGN = 600.0f;
    a.RSC_redline_ENGN = 2700.0f;
    a.RSC_mingreen_ENGN = 1000.0f;
    a.RSC_maxgreen_ENGN = 2500.0f;
    a.power_max = 100.0f;
    for (int part : {8, 9}) {
        a.part_eq[part] = 1;
        a.els[part] = 4;
        a.Croot[part] = 2.0f;
        a.Ctip[part] = 1.5f;
        a.semilen_SEG[part] = 5.0f;
        // Flaps take elements 0 and 1 and the aileron takes element 3, so no element carries both.
        // Element 2 stays free, and the aileron-2, spoiler and speed-brake rows use it to avoid an
        // overlap alert.
        a.flap[part][0] = a.flap[part][1] = 1;
        a.ail1[part][3] = 1;
    }
    a.flap_deftime = 3.0f;
    // Detents are indexed from 1 here, so with two detents the last is flap_dn[2]. Zeroing that
    // one entry is what triggers the alert about maximum flap deflection.
    a.flap_detents = 2;
    a.flap_dn[1] = 15.0f;
    a.flap_dn[2] = 30.0f;
    a.part_eq[44] = 1;
    // The sections get stations 0 to 19, all different, because two sections at one station are
    // rejected. Moving section 7 to 6.0 makes it collide with section 6.
    for (int j = 0; j < 20; ++j) a.body_Z[44][j][0] = static_cast<float>(j);
    a.part_eq[67] = 1;
    a.gear_radius[67] = 0.3f;
    a.h_eqlbm = 1.2f;
    a.m_fuel_tot = 100.0f;
    a.num_tanks = 2;
    // The ratios of the tanks in use must add up to 1 within a small tolerance; here 0.5 + 0.5 is
    // exactly 1.
    a.tank_rat[0] = a.tank_rat[1] = 0.5f;
    a.ail2_vmax = a.splr_vmax = 9999.0f;
    // The memset leaves type 0 in each slot, and 0 is a real catalogue entry (the tail number), so
    // an empty panel has to be written explicitly as INS_EMPTY.
    for (int &t : a.ins_type) t = INS_EMPTY;
}

// Shared by both groups of tests. The member order matters: shown is a reference into alerts, so
// alerts must be constructed before it. The reference a is plane 0 of the global array, not a
// copy, so edits through it are what the check sees.
struct AcfCheckTest : ::testing::Test {
    alert_recorder alerts;
    std::vector<alert_recorder::entry> &shown = alerts.seen;
    pln_struct &a = pln[0];

    void SetUp() override
    {
        // The editor identity is the default because the comparison of panel against equipment
        // runs under it; with APP_VANTREL the rows on chutes, speed brakes and the like would
        // raise nothing.
        app_id = APP_HULLWRIGHT;
        make_good_aircraft(a);
    }
    // app_id is global, so it is put back for whatever test runs next in the same program.
    void TearDown() override { app_id = APP_VANTREL; }
    // Settings first, as every read does, then the check in notice mode.
    void check(int p = 0, int mode = 0)
    {
        // Mode 0 records an ALERT_NOTICE and returns to the caller. Mode 1 records an ALERT_FATAL
        // and leaves by throwing fatal_alert, so nothing after the call runs unless the caller
        // catches it.
        ACF_autoset(p);
        ACF_check(p, mode);
    }
};

TEST_F(AcfCheckTest, GoodAircraftPassesEveryCheck)
{
    check();
    // The streamed text is evaluated only when the expectation fails, which means shown has at
    // least one entry, so indexing element 0 is valid there.
    EXPECT_TRUE(shown.empty()) << shown[0].lines[0];
    // A leading blank is accepted as long as something follows it, whereas the table's tail number
    // of three blanks is refused. The check therefore cannot stop at the first character.
    std::strcpy(a.tailnum, " N1");
    check();
    EXPECT_TRUE(shown.empty());
}

// Each bad record is the good one with one thing wrong; the first failing check speaks.
TEST_F(AcfCheckTest, FirstFailingCheckAndItsMessage)
{
    const std::string equipment_l2 = "Make sure the cockpit controls are consistent with the actual aircraft equipment!";
    // One row of the table: spoil edits a fresh good aircraft, l1 is expected in the alert's
    // lines[0] and l3 in lines[2]. The alert's second line is not compared, and the fourth is the
    // same for all rows, so it is tested in the loop instead.
    struct bad_record {
        const char *what;
        std::function<void(pln_struct &)> spoil;
        const char *l1;
        const char *l3;  // null: not compared
    };
    const std::vector<bad_record> table = {
        {"blank tail number", [](pln_struct &b) { std::strcpy(b.tailnum, "   "); }, "This plane has no tail number!",
         "This is needed for ATC, logbooks, etc."},
        {"empty tail number", [](pln_struct &b) { b.tailnum[0] = 0; }, "This plane has no tail number!", nullptr},
        {"variable pitch without range",
         [](pln_struct &b) { b.prop_type[0] = 1; },
         "This design is either a helicopter or a plane with a variable-pitch prop.", nullptr},
        {"fixed pitch with range", [](pln_struct &b) { b.max_pitch[0] = 25.0f; },
         "This design has a fixed-pitch prop, but you entered different fine and coarse pitches in the props screen!",
         ""},
        {"Vne zero", [](pln_struct &b) { b.Vne_kts = 0.0f; }, "You entered a Vne of zero!", ""},
        {"empty weight zero", [](pln_struct &b) { b.m_empty = 0.0f; }, "You have entered an empty weight of zero!",
         "Please do not defy the immutable laws of physics!"},
        {"maximum weight zero (before empty above maximum)", [](pln_struct &b) { b.m_max = 0.0f; },
         "You have entered a maximum weight of zero!", "Please do not defy the immutable laws of physics!"},
        {"empty above maximum", [](pln_struct &b) { b.m_empty = 2000.0f; },
         "You have selected an empty weight that is greater than the maximum weight for this airplane!", ""},
        {"jet without compressor area reported before a prop without power (engine 0 first)",
         [](pln_struct &b) {
             // Two faults are present at once: engine 0 is a jet with zero compressor area, and
             // engine 1 is a prop with zero power. The area alert must win because engine 0 is
             // examined first. The nonzero thrust_max keeps engine 0 from having a second fault,
             // and engine 1 gets the same equal pitches as a fixed-pitch prop needs.
             b.num_engines = b.num_thrustpoints = 2;
             b.engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
             b.thrust_max = 1000.0f;
             b.power_max = 0.0f;
             b.min_pitch[1] = b.max_pitch[1] = 20.0f;
         },
         "Do not enter zero as a compressor area for a jet engine!", nullptr},
        {"reverser without reverse throttle",
         [](pln_struct &b) { b.rev_thrust_EQ = 1; },
         "This aircraft has reverse-thrust capability as decided in the ENGINES screen.",
         "We won't get much reverse thrust when the maximum allowable throttle while in reverse is zero percent!"},
        {"no forward throttle", [](pln_struct &b) { b.throt_max_FWD = 0.0f; },
         "Problem: The max THROTTLE available as decided in Hullwright is ZERO PERCENT! OOPS!", nullptr},
        {"reverse throttle above forward",
         [](pln_struct &b) {
             // Reverse throttle is compared with throt_max_FWD, which is 1.0, so 1.1 is too much.
             // The earlier reverser row leaves throt_max_REV at zero and gets a different third
             // line.
             b.rev_thrust_EQ = 1;
             b.throt_max_REV = 1.1f;
         },
         "This aircraft has reverse-thrust capability as decided in the ENGINES screen.",
         "We can't over-torque the engine like that in reverse! Fix this in the ENGINES screen."},
        {"no manifold pressure", [](pln_struct &b) { b.mp_max = 0.0f; },
         "You have entered a maximum manifold pressure in the ENGINES screen of 0!", nullptr},
        {"zero green arc", [](pln_struct &b) { b.RSC_mingreen_ENGN = 0.5f; },
         "You have entered zero for some of the engine RPM parameters in the ENGINES screen!", ""},
        {"idle above redline", [](pln_struct &b) { b.RSC_idlespeed_ENGN = 3000.0f; },
         "You entered an idle rpm greater then the maximum engine rpm in the ENGINES screen!", "You must fix this."},
        {"prop without power", [](pln_struct &b) { b.power_max = 0.0f; },
         "You requested a reciprocating or turbine engine in the ENGINES screen, but have entered an engine power of "
         "zero!",
         ""},
        {"jet without thrust",
         [](pln_struct &b) {
             b.engn_type[0] = ENGN_TYPE_JET_HIGH_BYPASS;
             // A nonzero area gets the jet past the compressor check, so the thrust_max left at
             // zero is the fault that gets reported.
             b.face_jet = 0.5f;
         },
         "You requested a jet engine in the ENGINES screen, but have entered an engine thrust of zero!", ""},
        {"rocket without vacuum thrust",
         [](pln_struct &b) {
             b.engn_type[0] = ENGN_TYPE_ROCKET;
             // Two of the rocket thrust figures are filled in and the vacuum one stays zero,
             // showing that a single missing figure is enough to fail.
             b.rock_max_sl = b.rock_max_opt = 100.0f;
         },
         "You requested a rocket engine in the ENGINES screen, but have entered an engine thrust of zero!", ""},
        {"instant flaps", [](pln_struct &b) { b.flap_deftime = 0.0f; }, "You entered a flap deflection time of zero!",
         "Enter a reasonable flap deflection time in CONTROLS screen."},
        {"aileron-2 cut out at zero",
         [](pln_struct &b) {
             b.ail2[9][2] = 1;
             // Both edits are needed: the good aircraft has no aileron-2 element, and its cutout
             // speed is 9999. Element 2 of part 9 has neither flap nor aileron, so the cutout
             // speed is the only thing wrong.
             b.ail2_vmax = 0.0f;
         },
         "This aircraft has an 'Aileron-2' set of ailerons. This is no problem. BUT you have entered an 'Aileron-2 "
         "Cutout Speed' of ZERO!",
         nullptr},
        {"spoilers cut out at zero",
         [](pln_struct &b) {
             b.splr[8][2] = 1;
             b.splr_vmax = 0.0f;
         },
         "This aircraft has spoilers. This is no problem. BUT you have entered an Spoiler Cutout Speed of ZERO!",
         nullptr},
        {"flap and aileron on one element", [](pln_struct &b) { b.ail1[9][1] = 1; },
         "You have entered both a flap and aileron for the same section of the wing!", nullptr},
        {"last flap detent at zero", [](pln_struct &b) { b.flap_dn[2] = 0.0f; },
         "You have entered a maximum flap deflection of zero! This is illegal!",
         "Fix this in the controls screen of Hullwright"},
        {"tyre without radius", [](pln_struct &b) { b.gear_radius[67] = 0.0f; },
         "You have entered some landing gear with tire radii of zero!", nullptr},
        {"instant retraction", [](pln_struct &b) { b.gear_retract = 1; },
         "You have entered a gear retraction time of zero!", nullptr},
        {"centre of gravity underground", [](pln_struct &b) { b.h_eqlbm = 0.0f; },
         "Your landing gear is tucked up too close to the CG.", nullptr},
        {"two fuselage sections at one station", [](pln_struct &b) { b.body_Z[44][7][0] = 6.0f; },
         "You have entered a fuselage with at least two sections at the same station!", nullptr},
        {"flying surface without root chord",
         [](pln_struct &b) {
             b.part_eq[30] = 1;
             b.els[30] = 1;
         },
         "This aircraft has a zero root chord for a flying surface!", nullptr},
        {"conventional and slaved ADF",
         [](pln_struct &b) {
             b.ins_type[4] = 133;
             b.ins_type[9] = 150;
         },
         "You have selected a conventional ADF for this panel. This is where you set the heading on the card manually. "
         "This is fine by itself.",
         nullptr},
        {"chute without its button", [](pln_struct &b) { b.chute_area = 2.0f; },
         "Chute disagree between cockpit control and actual equipment on the craft!",
         "I DO have the equipment, but not the instrument."},
        {"speed-brake handle without speed brakes", [](pln_struct &b) { b.ins_type[0] = 56; },
         "MANUAL DEPLOY SPEED-brake disagree between cockpit control and actual equipment on the craft!",
         "I DO have the instrument, but not the equipment."},
        {"automatic speed brakes from a wing element",
         [](pln_struct &b) {
             // A speed brake on a single wing element already counts as equipment. With the
             // automatic flag set and no matching instrument on the panel, the two sides disagree.
             b.sbrk[8][2] = 1;
             b.autosbrkEQ = 1;
         },
         "AUTOMATIC DEPLOY SPEED-brake disagree between cockpit control and actual equipment on the craft!",
         "I DO have the equipment, but not the instrument."},
        {"HUD power button without HUD", [](pln_struct &b) { b.ins_type[7] = 2; },
         "HUD disagree between cockpit control and actual equipment on the craft!", nullptr},
        {"auto-brake without its button", [](pln_struct &b) { b.autofbrkEQ = 1; },
         "Auto-WHEEL-Brake disagree between cockpit control and actual equipment on the craft!", nullptr},
        {"EFIS DME element 1 without selector", [](pln_struct &b) { b.ins_type[3] = 176; },
         "You have selected an EFIS DME VOR/ADF 1 Display Element without a VOR/ADF display selector #1 to control it, "
         "or vice versa!",
         ""},
        {"selector 2 without EFIS DME element", [](pln_struct &b) { b.ins_type[3] = 370; },
         "You have selected an EFIS DME VOR/ADF 2 Display Element without a VOR/ADF display selector #2 to control it, "
         "or vice versa!",
         ""},
        {"HSI on Nav 1 or 2 without selector", [](pln_struct &b) { b.ins_type[11] = 415; },
         "You have an HSI that connects to Nav 1 or 2, but you have no HSI Nav 1 or 2 selector!", ""},
        {"selector without HSI", [](pln_struct &b) { b.ins_type[11] = 25; },
         "You have an HSI Nav 1 or 2 selector, but you have no HSI that connects to Nav 1 or 2!", ""},
        {"round-gauge ECAM with three engines",
         [](pln_struct &b) {
             b.num_engines = b.num_thrustpoints = 3;
             // The added engines need equal fine and coarse pitches like engine 0, leaving the
             // round ECAM with more than two engines as the fault.
             for (int k = 1; k < 3; ++k) b.min_pitch[k] = b.max_pitch[k] = 20.0f;
             b.ins_type[20] = 202;
         },
         "You have selected an ECAM that has ROUND instruments on this plane. This plane has more than 2 engines, "
         "though.",
         "Use an ECAM with LINEAR engine instrumentation."},
        {"HUD without size",
         [](pln_struct &b) {
             b.HUD_type = 1;
             b.ins_type[0] = 40;
             // Just one dimension is given and the rest stay zero from the memset, so a partly
             // sized HUD is refused as well.
             b.HUD_delx = 100.0f;
         },
         "You have specified in the Panel screen that you have a HUD.", "BAD! BAD!"},
        {"fuel split adding up to 1.006",
         [](pln_struct &b) {
             b.num_tanks = 3;
             // 0.5 + 0.5 + 0.006 = 1.006, which is 0.6 percent over and outside the tolerance.
             // FuelSplitWithinHalfAPercentPasses uses 0.004 to cover the accepted side.
             b.tank_rat[2] = 0.006f;
         },
         "Look at the WEIGHT AND BALANCE window. Then look at the RATIO of fuel in each fuel tank.",
         "Your fuel must be 100% distributed across the fuel tanks!"},
    };
    for (const bad_record &r : table) {
        SCOPED_TRACE(r.what);
        // Each row starts from a rebuilt aircraft and an empty recorder, so a fault or alert from
        // the previous row cannot leak into this one.
        make_good_aircraft(a);
        r.spoil(a);
        shown.clear();
        check();
        // Exactly one alert is required, which proves that the check stops at its first failure.
        // ASSERT also protects the indexing below; when it fails, it leaves the whole test and
        // later rows do not run.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].type, ALERT_NOTICE);
        EXPECT_EQ(shown[0].lines[0], r.l1);
        if (r.l3) {
            EXPECT_EQ(shown[0].lines[2], r.l3);
        }
        // In the editor the last line says that the file can still be read and written, and it
        // ends with the path stored in the record. HeaderAndEditorChecksDependOnTheProgram covers
        // how this line changes with app_id.
        EXPECT_EQ(shown[0].lines[3],
                  "I CAN READ AND WRITE THE FILE, but you must fix this before you can fly this aircraft in Vantrel! "
                  "Aircraft:Test:good.acf");
    }
}

TEST_F(AcfCheckTest, FuelSplitWithinHalfAPercentPasses)
{
    a.num_tanks = 3;
    a.tank_rat[2] = 0.004f;
    check();
    EXPECT_TRUE(shown.empty());
}

TEST_F(AcfCheckTest, AnAircraftWithoutAFuselageHasNoStationsToCompare)
{
    a.part_eq[44] = 0;  // a flying wing: the fuselage shape holds zeros
    // With every station at zero, all sections coincide, which would be an alert if the fuselage
    // were present. The pass shows that part_eq[44] is consulted before stations are compared.
    for (auto &section : a.body_Z[44])
        for (float &z : section) z = 0.0f;
    check();
    EXPECT_TRUE(shown.empty());
}

TEST_F(AcfCheckTest, FatalModeEndsAfterTheAlert)
{
    a.Vne_kts = 0.0f;
    // The exception comes after the alert has been recorded, which is why shown can still be
    // inspected here.
    EXPECT_THROW(check(0, 1), fatal_alert);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, ALERT_FATAL);
}

TEST_F(AcfCheckTest, HeaderAndEditorChecksDependOnTheProgram)
{
    a.chute_area = 2.0f;  // only the editor compares panel and equipment
    app_id = APP_VANTREL;
    check();
    EXPECT_TRUE(shown.empty());

    // A zero Vne is refused outside the editor too. The recorder is not cleared between these
    // calls, so the alerts add up: one after this check, two after the next.
    a.Vne_kts = 0.0f;
    check();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lines[3], "Fix this problem in Hullwright. The plane in question is: Aircraft:Test:good.acf");

    app_id = APP_SKYTELLER;
    check();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].lines[3], "");

    // In the editor the panel checks belong to plane 0 alone.
    app_id = APP_HULLWRIGHT;
    // SetUp prepares plane 0 alone, so plane 1 is built here before it gets a chute without a
    // button, the same mismatch that raises an alert on plane 0.
    make_good_aircraft(pln[1]);
    pln[1].chute_area = 2.0f;
    shown.clear();
    check(1);
    EXPECT_TRUE(shown.empty());
}

TEST_F(AcfCheckTest, RetiredInstrumentsLeaveThePanelInOrder)
{
    for (int i = 0; i < 8; ++i) {
        a.ins_type[i] = 100 + i;
        a.ins_x[i] = 10.0f * i;
    }
    // Slots 3 and 4 are adjacent, so removing them must close a gap of two. The retired code in
    // slot 199 has nothing after it to move down and must simply be cleared.
    a.ins_type[3] = 248;
    a.ins_type[4] = 274;
    a.ins_type[199] = 249;
    a.ins_x[199] = 5.0f;
    a.ins_type[150] = 1000;  // a code that names nothing is not retired
    check();
    ASSERT_TRUE(shown.empty());
    const int want[6] = {100, 101, 102, 105, 106, 107};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.ins_type[i], want[i]) << i;
    // Positions travel with their instruments: type 105 moves from slot 5 to slot 3 and keeps its
    // x of 10 * 5 = 50.
    EXPECT_FLOAT_EQ(a.ins_x[3], 50.0f);
    EXPECT_EQ(a.ins_type[6], INS_EMPTY);
    // Two retired entries lay below slot 150, so its contents end up two lower. Three were removed
    // in total, which is why the last three slots, 197 to 199, must be empty with their x reset to
    // zero.
    EXPECT_EQ(a.ins_type[148], 1000);
    for (int i = 197; i < 200; ++i) {
        EXPECT_EQ(a.ins_type[i], INS_EMPTY) << i;
        EXPECT_FLOAT_EQ(a.ins_x[i], 0.0f) << i;
    }
}

TEST_F(AcfCheckTest, APanelOfRetiredInstrumentsEndsEmpty)
{
    // Runs of retired codes are the hard case for removal: whatever slides into a freed slot has
    // to be examined again, or every second entry would survive.
    for (int &t : a.ins_type) t = 250;
    check();
    for (int t : a.ins_type) EXPECT_EQ(t, INS_EMPTY);
}

TEST(InstrumentCatalogue, EntriesAndRetiredCodes)
{
    EXPECT_STREQ(ins_path[0], "cockpit:supplement:tailnum.bmp");
    EXPECT_STREQ(ins_path[333], "cockpit:supplement:radar.bmp");
    EXPECT_STREQ(ins_path[475], "cockpit:radios:rad_Transponder_HM2.bmp");
    int retired = 0;
    // The predicate adds 1 for each retired code, so the sum is their number. INS_CODES is one
    // past the last valid code and must be answered without counting as retired.
    for (int i = 0; i < INS_CODES; ++i) retired += ins_is_retired(i);
    EXPECT_EQ(retired, 4);
    EXPECT_TRUE(ins_is_retired(274));
    EXPECT_FALSE(ins_is_retired(INS_EMPTY));
    EXPECT_FALSE(ins_is_retired(INS_CODES));
    EXPECT_STREQ(ins_path_of(INS_EMPTY), "");
    for (int i = 0; i < INS_CODES; ++i)  // every bitmap is named once
        for (int j = i + 1; j < INS_CODES; ++j)
            if (!ins_is_retired(i)) {
                ASSERT_STRNE(ins_path[i], ins_path[j]) << i << " " << j;
            }
}

// ---------------------------------------------------------------- automatic settings

struct AcfAutosetTest : AcfCheckTest {};

// Part 8 is an untapered wing swept by 60 degrees and part 10 tapers to a point, each split into
// six elements, so the expected values can be worked out by hand. ACF_autoset is called directly,
// without the check, because plane 2 is too incomplete to pass it.
TEST_F(AcfAutosetTest, ElementRangesAreasAndMeanChords)
{
    pln_struct &b = pln[2];
    std::memset(&b, 0, sizeof b);
    b.part_eq[8] = b.part_eq[10] = 1;
    b.els[8] = b.els[10] = 6;
    for (int e = 0; e < 3; ++e) b.flap[8][e] = 1;
    for (int e = 3; e < 6; ++e) b.ail1[8][e] = 1;
    b.Croot[8] = b.Ctip[8] = 2.0f;
    b.semilen_SEG[8] = 6.0f;
    b.sweep1[8] = 60.0f;
    b.Croot[10] = 3.0f;
    b.Ctip[10] = 0.0f;
    b.semilen_SEG[10] = 3.0f;
    b.elev[12][0] = 1;  // an absent part keeps the reset range
    ACF_autoset(2);

    // A range runs from the first element carrying the surface to one past the last: flaps on 0..2
    // give 0 and 3, ailerons on 3..5 give 3 and 6. With no such element the reset values remain,
    // root 10 and tip 0, an inverted range that marks the surface as absent.
    EXPECT_FLOAT_EQ(b.flap_elR[8], 0.0f);
    EXPECT_FLOAT_EQ(b.flap_elT[8], 3.0f);
    EXPECT_FLOAT_EQ(b.ail1_elR[8], 3.0f);
    EXPECT_FLOAT_EQ(b.ail1_elT[8], 6.0f);
    EXPECT_FLOAT_EQ(b.ail1_elR[10], 10.0f);
    EXPECT_FLOAT_EQ(b.ail1_elT[10], 0.0f);
    EXPECT_FLOAT_EQ(b.elev_elR[12], 10.0f);
    EXPECT_FLOAT_EQ(b.elev_elT[12], 0.0f);
    EXPECT_FLOAT_EQ(b.element_len[8], 1.0f);
    EXPECT_FLOAT_EQ(b.mac[8][2], 2.0f);
    // The 0.5 is the cosine of the 60 degree sweep: 0.5 * 6 length * (2 + 2) / 2 mean chord / 6
    // elements = 1.0. The element length above stays at 6 / 6 = 1.0, so sweep reduces the area but
    // not the length.
    EXPECT_NEAR(b.s[8][2], 0.5f * 6.0f * 4.0f / 2.0f / 6.0f, 1e-5f);
    EXPECT_EQ(b.flapEQ, 1);
    // A tapered element: chords 0.5 and 0 at its edges.
    EXPECT_NEAR(b.mac[10][5], (0.5f - 0.0f) * 2.0f / 3.0f, 1e-5f);
}

TEST_F(AcfAutosetTest, DegenerateElementsGiveDefinedValues)
{
    pln_struct &b = pln[2];
    std::memset(&b, 0, sizeof b);
    // Dividing a span by zero elements would give no usable length, so the result must be exactly
    // 0.
    b.part_eq[11] = 1;  // present with no elements, no chord, no span
    b.part_eq[12] = 1;
    b.els[12] = 1;  // chords that cancel over the element
    // The usual mean chord formula divides by the sum of the two edge chords, here 1 + (-1) = 0,
    // so an unguarded division would yield an infinity or NaN. The loop below also reads element
    // 1, one past the single element in use.
    b.Croot[12] = 1.0f;
    b.Ctip[12] = -1.0f;
    ACF_autoset(2);
    EXPECT_EQ(b.element_len[11], 0.0f);
    for (int e = 0; e < 2; ++e) {
        EXPECT_TRUE(std::isfinite(b.mac[12][e])) << e;
        EXPECT_TRUE(std::isfinite(b.s[12][e])) << e;
    }
}

TEST_F(AcfAutosetTest, TrimLimitDefaults)
{
    pln_struct &b = pln[2];
    std::memset(&b, 0, sizeof b);
    // With all six limits at zero, the full defaults are filled in: 0.5 for the elevator and 0.25
    // for the others. Once some are set, a lone zero becomes 0.001 instead, and nonzero values
    // such as 0.3 are kept.
    ACF_autoset(2);
    EXPECT_FLOAT_EQ(b.min_trim_elev, 0.5f);
    EXPECT_FLOAT_EQ(b.max_trim_elev, 0.5f);
    EXPECT_FLOAT_EQ(b.min_trim_ailn, 0.25f);
    EXPECT_FLOAT_EQ(b.max_trim_ailn, 0.25f);
    EXPECT_FLOAT_EQ(b.min_trim_rudd, 0.25f);
    EXPECT_FLOAT_EQ(b.max_trim_rudd, 0.25f);
    EXPECT_FLOAT_EQ(b.spooltime_prop, 0.1f);

    b.max_trim_rudd = 0.0f;  // one unset among set ones
    b.min_trim_elev = 0.3f;
    ACF_autoset(2);
    EXPECT_FLOAT_EQ(b.max_trim_rudd, 0.001f);
    EXPECT_FLOAT_EQ(b.min_trim_elev, 0.3f);
}

TEST_F(AcfAutosetTest, SidesPropellerTypesGearAndSounds)
{
    pln_struct &b = pln[2];
    std::memset(&b, 0, sizeof b);
    b.num_engines = 2;
    // There is one more thrust point than there are engines, so point 2 has no engine behind it.
    // Its prop_type must survive, while point 0 is forced to the jet type and the 12 stored for
    // point 1 comes back as 7.
    b.num_thrustpoints = 3;
    b.engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
    b.engn_type[1] = ENGN_TYPE_TURBOPROP_FREE;
    b.prop_type[1] = 12;
    b.prop_type[2] = 3;  // an unpowered rotor disc
    b.Xarm[2] = -3.0f;
    b.vertcant_init[2] = 7.0f;
    for (int part : {8, 9, 18, 28, 44, 69}) b.part_eq[part] = 1;
    b.Xarm[28] = -0.5f;
    b.Xarm[18] = -5.0f;
    b.is_left[21] = 1;
    b.part_eq[21] = 1;
    b.Vne_kts = 180.0f;
    ACF_autoset(2);

    EXPECT_EQ(b.prop_type[0], PROP_TYPE_JET);
    EXPECT_EQ(b.prop_type[1], 7);
    EXPECT_EQ(b.prop_type[2], 3);
    EXPECT_EQ(b.has_gear, 1);
    const struct {
        // The lateral arm does not settle every part: 8 and 9 both have arm 0 yet fall on opposite
        // sides, and 18 counts as right at -5. Thrust point 2 and part 28 are left with negative
        // arms, and 21 keeps the is_left set beforehand. lat_sign must agree, -1 for left and 1
        // for right.
        int part, left;
    } sides[] = {{2, 1}, {8, 1}, {9, 0}, {18, 0}, {21, 1}, {28, 1}, {44, 0}};
    for (const auto &s : sides) {
        EXPECT_EQ(b.is_left[s.part], s.left) << s.part;
        EXPECT_FLOAT_EQ(b.lat_sign[s.part], s.left ? -1.0f : 1.0f) << s.part;
    }
    EXPECT_FLOAT_EQ(b.vertcant_now[2], 7.0f);
    EXPECT_FLOAT_EQ(b.snd_kias, 180.0f);
    EXPECT_FLOAT_EQ(b.snd_n1, 100.0f);
    EXPECT_FLOAT_EQ(b.snd_rpm_prp, 400.0f);  // the last thrust point, a rotor, decides
    EXPECT_FLOAT_EQ(b.snd_rpm_eng, 1900.0f);
}

TEST_F(AcfAutosetTest, EquipmentFlagsFromThePanel)
{
    pln_struct &b = pln[2];
    std::memset(&b, 0, sizeof b);
    for (int &t : b.ins_type) t = INS_EMPTY;
    b.has_radar = b.has_hdg_set = 1;  // cleared unless the panel says so
    b.has_asi_set = 1;                // only ever raised
    b.ins_type[0] = 231;
    b.ins_type[1] = 213;
    b.ins_type[2] = 51;
    ACF_autoset(2);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(b.has_nav[n], 1) << n;
    EXPECT_EQ(b.beaconEQ, 1);
    EXPECT_EQ(b.has_mixture, 1);
    EXPECT_EQ(b.has_radar, 0);
    EXPECT_EQ(b.has_hdg_set, 0);
    EXPECT_EQ(b.has_asi_set, 1);

    // The second run replaces types 231 and 213 on the same record. Receiver flags are recomputed
    // from the panel, so has_nav[2], raised a moment ago by 231, has to drop again.
    b.ins_type[0] = 145;  // slaved ADF card for receiver 2
    b.ins_type[1] = 115;  // an HSI
    ACF_autoset(2);
    EXPECT_EQ(b.has_nav[2], 0);
    EXPECT_EQ(b.has_nav[3], 1);
    EXPECT_EQ(b.has_hdg_set, 1);
}

// Each rule's instrument types, at the ends of its ranges, raise exactly their own flags.
TEST_F(AcfAutosetTest, EachPanelTypeRaisesItsOwnFlags)
{
    pln_struct &b = pln[2];
    struct flag {
        const char *name;
        // A pointer to member lets one loop check flags of different names; b.*f.member reads the
        // field of b that f.member selects.
        int pln_struct::*member;
    };
    const flag flags[] = {{"radar", &pln_struct::has_radar},       {"SC_fd", &pln_struct::has_SC_fd},
                          {"DC_fd", &pln_struct::has_DC_fd},       {"stallwarn", &pln_struct::has_stallwarn},
                          {"clutch", &pln_struct::has_clutchswitch}, {"prerotate", &pln_struct::has_prerotate},
                          {"idle", &pln_struct::has_idlespeed},    {"FADEC", &pln_struct::has_FADECswitch},
                          {"asi", &pln_struct::has_asi_set},       {"hdg", &pln_struct::has_hdg_set},
                          {"alt", &pln_struct::has_alt_set},       {"mixture", &pln_struct::has_mixture},
                          {"beacon", &pln_struct::beaconEQ}};
    // The digits before the first space list the expected has_nav indexes, and the names after it
    // the other flags: "23" means receivers 2 and 3, " radar" means no receiver. Types 132 and 151
    // lie just outside the ADF codes, and -231 and 743 would pass for 231 if the lookup dropped
    // the sign or wrapped at 512.
    const struct {
        int type;
        const char *raised;  // nav receivers as digits, then flag names
    } cases[] = {
        {215, "0"}, {224, "0"}, {217, "1"}, {226, "1"}, {227, "2"}, {133, "2"}, {135, "2"}, {139, "23"},
        {141, "23"}, {142, "2"}, {144, "2"}, {148, "23"}, {150, "23"}, {136, "3"}, {145, "3"}, {230, "3"},
        {231, "0123"}, {185, " radar"}, {187, " radar"}, {191, " radar"}, {333, " radar"}, {371, " radar"},
        {373, " radar"}, {37, " SC_fd"}, {403, " DC_fd"}, {339, " stallwarn"}, {446, " clutch"},
        {15, " prerotate"}, {411, " idle"}, {9, " FADEC"}, {282, " asi"}, {290, " asi"}, {283, " hdg"},
        {291, " hdg"}, {110, " hdg"}, {121, " hdg"}, {284, " alt"}, {292, " alt"}, {51, " mixture"},
        {52, " mixture"}, {213, " beacon"}, {214, " beacon"}, {132, ""}, {151, ""}, {-231, ""}, {231 + 512, ""},
    };
    for (const auto &c : cases) {
        // A full reset per case is required because some flags, has_asi_set among them, are raised
        // but not cleared by ACF_autoset and would carry over to the next type.
        std::memset(&b, 0, sizeof b);
        for (int &t : b.ins_type) t = INS_EMPTY;
        b.ins_type[7] = c.type;
        ACF_autoset(2);
        const std::string raised = c.raised;
        // Without a space find returns npos and substr takes the whole string; with a leading
        // space it returns 0 and the receiver list is empty.
        const std::string navs = raised.substr(0, raised.find(' '));
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(b.has_nav[n], navs.find(char('0' + n)) != std::string::npos ? 1 : 0) << c.type << " nav " << n;
        // Flags that are not named must be 0, so a type that raises something extra fails too. The
        // space put before the name keeps it from matching in the middle of a longer one.
        for (const flag &f : flags)
            EXPECT_EQ(b.*f.member, raised.find(std::string(" ") + f.name) != std::string::npos ? 1 : 0)
                << c.type << " " << f.name;
    }
}

}  // namespace
