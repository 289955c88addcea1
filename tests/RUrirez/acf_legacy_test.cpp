/*
 * Checks how a record of the older layout, version 626 or 600, becomes a current one. Some tests
 * write the record to a file and read it with IO_acf; others set a few members and call convert,
 * which copies the record into the global old and runs ACF_old_to_new on a slot of pln. The legacy
 * record starts cleared for each test, so a member left unset is zero. The tests that convert in a
 * loop clear it again for each case.
 */
#include "acf_fixture.H"
#include "HL_ENGINE_TYPES.H"
#include "test_legacy_aircraft.H"
#include "IO_UTILS.H"

#include <cstdio>
#include <memory>

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_acf_legacy_test {

namespace {

struct AcfLegacy : AcfFixture {
    std::unique_ptr<OLD_planestruct> o = std::make_unique<OLD_planestruct>();

    void SetUp() override
    {
        AcfFixture::SetUp();
        std::memset(o.get(), 0, sizeof *o);
    }

    // Converts *o into pln[p] the way the reader does.
    void convert(int p = 0)
    {
        // ACF_old_to_new is given just the slot and finds its source in old. Working on a copy
        // keeps the test's own record untouched, so a test can change one member and convert
        // again, as the collective and cockpit tests do.
        std::memcpy(&old, o.get(), sizeof old);
        ACF_old_to_new(p);
    }

    // A small legacy aircraft: two piston engines, a wing pair, a tail and three gear legs.
    void make_aircraft() { test_legacy_aircraft::build(*o); }

    // A version-600 body ends before the weapons and the members after them.
    void expect_aircraft(const pln_struct &n, bool v600 = false)
    {
        EXPECT_STREQ(n.tailnum, "N-OLD-1");
        EXPECT_STREQ(n.author, "Legacy author");
        EXPECT_STREQ(n.descrip, "A legacy aircraft");
        EXPECT_STREQ(n.Rafl0[5], "root5.afl");
        EXPECT_STREQ(n.Rafl0[28], "root20.afl");
        EXPECT_STREQ(n.Rafl0[71], "root56.afl");
        EXPECT_STREQ(n.Tafl1[44], "fuselage.afl");
        // Legacy part 20 has moved to 28, so the current parts 20 to 27 have no source in the old
        // record and get this stock airfoil name.
        for (int part = 20; part < 28; ++part) EXPECT_STREQ(n.Tafl0[part], "NACA 0009 (symmetrical).afl");
        EXPECT_EQ(n.power_max, 300.0f);
        EXPECT_EQ(n.has_taxilite, 1);
        EXPECT_EQ(n.ail1_cratR, 0.25f);
        EXPECT_EQ(n.ail1_cratT, 0.25f);
        EXPECT_EQ(n.vertcant_init[2], 10.0f);
        // This member lies behind the cut of a version-600 body and so comes out as zero there,
        // like inc_ail1 below, while vectarmZ arrives from both versions.
        EXPECT_EQ(n.vectarmY, v600 ? 0.0f : -1.2f);
        EXPECT_EQ(n.vectarmZ, -0.5f);
        EXPECT_EQ(n.Croot[28], 1.1f);
        EXPECT_EQ(n.Croot[53], 2.2f);
        EXPECT_EQ(n.Croot[45], 3.3f);
        EXPECT_EQ(n.Croot[61], 4.4f);
        EXPECT_EQ(n.part_eq[44], 1);
        EXPECT_EQ(n.els[28], 4);
        EXPECT_EQ(n.body_X[44][3][4], 7.0f);
        EXPECT_EQ(n.incidence[8][2], 3.0f);
        EXPECT_EQ(n.inc_ail1[9][1], v600 ? 0 : 1);
        EXPECT_EQ(n.varsweep[10], 1);
        EXPECT_EQ(n.gear_type[67], 2);
        EXPECT_EQ(n.gear_znodef[68], -1.5f);  // the legacy vertical position, its own dropped
        EXPECT_EQ(n.gear_ynodef[68], 0.0f);
        EXPECT_FLOAT_EQ(n.gear_radius[69], 0.4f);
        EXPECT_FLOAT_EQ(n.gear_swidth[69], 0.14f);
        EXPECT_EQ(n.gear_steers[67], 1);
        EXPECT_EQ(n.gear_steers[68], -1);
        EXPECT_EQ(n.is_hybrid_gear, 1);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(n.gear_cyctim[67 + k], 1.0f + k);
        EXPECT_EQ(n.gear_cyctim[72], 0.0f);
        EXPECT_EQ(n.num_tanks, 2);
        EXPECT_FLOAT_EQ(n.tank_rat[0], 0.5f);
        EXPECT_FLOAT_EQ(n.tank_rat[1], 0.5f);
        EXPECT_EQ(n.tank_X[1], 4.0f);
        EXPECT_EQ(n.tank_Z[0], 3.0f);
        EXPECT_EQ(n.tank_Y[2], 8.0f);
        EXPECT_EQ(n.jett_Z, 3.0f);
        EXPECT_EQ(n.flap_dn[6], 70.0f);
        EXPECT_EQ(n.flap_dn[7], 0.0f);
        EXPECT_EQ(n.phase_ptch_tvect_in_at_90, 1);
        EXPECT_EQ(n.phase_roll_tvect_in_at_90, 1);
        EXPECT_EQ(n.phase_hdng_tvect_in_at_00, 0);
        EXPECT_EQ(n.Vle_kts, 999.0f);
        EXPECT_FLOAT_EQ(n.roll_co, 0.025f);
        EXPECT_EQ(n.brake_co, 0.5f);
        EXPECT_FLOAT_EQ(n.cgZ_fwd, 1.7f);
        EXPECT_FLOAT_EQ(n.cgZ_aft, 2.3f);
        EXPECT_EQ(n.inc_trim[16][9], 1);
        EXPECT_EQ(n.inc_trim[17][0], 1);
        EXPECT_EQ(n.inc_elev[17][5], 1);
        EXPECT_EQ(n.inc_rudd[18][0], 0);
        EXPECT_EQ(n.rev_thrust_EQ, 1);
        EXPECT_EQ(n.reversed_pitch, -10.0f);
        EXPECT_EQ(n.num_engines, 2);
        EXPECT_EQ(n.num_thrustpoints, 2);
        EXPECT_EQ(n.props_linked, 0);
        EXPECT_EQ(n.prop_clutch_EQ[0], 0);
        EXPECT_EQ(n.prop_gear_rat[7], 0.5f);
        // Settings the legacy format did not have.
        EXPECT_EQ(n.jett_is_water, 1);
        EXPECT_EQ(n.starter_rat, 1.0f);
        EXPECT_EQ(n.battery_rat, 1.0f);
        EXPECT_EQ(n.idle_rat[1], 1.0f);
        EXPECT_EQ(n.vect_rate, 15.0f);
        EXPECT_EQ(n.stall_warn_aoa, 10.0f);
        EXPECT_EQ(n.lanlite_width, 20.0f);
        EXPECT_EQ(n.lanlite_the, -7.0f);
        EXPECT_EQ(n.vect_max, 120.0f);
        EXPECT_EQ(n.ail2_vmax, 9999.0f);
        EXPECT_EQ(n.splr_vmax, 9999.0f);
    }
};

TEST_F(AcfLegacy, PartNumbersMoveToTheCurrentLayout)
{
    // The rows sample the ends of each block: 20 to 36 move up by 8, 37 to 44 by 16, 47 to 51 by
    // 14 and 52 to 56 by 15. Parts 45, 46 and 57 stay, as do numbers outside the layout such as -1
    // and 99.
    const int table[][2] = {{0, 0},   {19, 19}, {20, 28}, {35, 43}, {36, 44}, {37, 53}, {44, 60}, {45, 45},
                            {46, 46}, {47, 61}, {51, 65}, {52, 67}, {56, 71}, {57, 57}, {-1, -1}, {99, 99}};
    for (const auto &row : table) EXPECT_EQ(new_en(row[0]), row[1]) << row[0];
}

TEST_F(AcfLegacy, Version626FileConverts)
{
    make_aircraft();
    write_raw(disk_path("Old626.acf"), 'i', 626, o.get(), OLD_BODY_BYTES);
    name_plane(0, "Old626.acf", acf_path("Old626.acf"));
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    expect_aircraft(pln[0]);
    EXPECT_STREQ(pln[0].wpn_name[3], "bomb.wpn");
    EXPECT_EQ(pln[0].Xwpn_att[3], 1.5f);
    EXPECT_STREQ(pln[0].name, "Old626.acf");
    EXPECT_EQ(file_alerts(), 0u);
}

TEST_F(AcfLegacy, Version626FileInTheOtherByteOrderConverts)
{
    make_aircraft();
    o->is_APL = 1;
    std::vector<unsigned char> body(OLD_BODY_BYTES);
    std::memcpy(body.data(), o.get(), body.size());
    to_other_order(body.data(), body.size(), OLD_TEXTS);
    write_raw(disk_path("Swapped.acf"), 'a', 626, body.data(), body.size());
    name_plane(0, "Swapped.acf", acf_path("Swapped.acf"));
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    expect_aircraft(pln[0]);
    EXPECT_STREQ(pln[0].wpn_name[3], "bomb.wpn");
}

TEST_F(AcfLegacy, Version600HasNoWeaponsEvenAfterA626WithWeapons)
{
    make_aircraft();
    write_raw(disk_path("Old626.acf"), 'i', 626, o.get(), OLD_BODY_BYTES);
    write_raw(disk_path("Old600.acf"), 'i', 600, o.get(), OLD_BODY_BYTES_600);
    name_plane(0, "Old626.acf", acf_path("Old626.acf"));
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    // The weapon must be there first, or the empty names after the shorter 600 file would prove
    // nothing about leftovers from the 626 read.
    ASSERT_STREQ(pln[0].wpn_name[3], "bomb.wpn");
    name_plane(0, "Old600.acf", acf_path("Old600.acf"));
    ASSERT_EQ(IO_acf(0, 0, 0), 1);
    expect_aircraft(pln[0], true);
    for (const auto &w : pln[0].wpn_name) EXPECT_EQ(w[0], 0);
    EXPECT_EQ(pln[0].Xwpn_att[3], 0.0f);
}

TEST_F(AcfLegacy, ThrustPointsAndLinkedPropellers)
{
    // The propellers come out linked for ac_type 1 or 2, for vectEQ or for a prerotate button.
    // With ac_type 2 a single engine gives two thrust points, with ac_type 0 just one.
    struct Case {
        int ac_type, engines, vect, prerotate_button, thrustpoints, linked;
    } cases[] = {
        {1, 2, 0, 0, 2, 1}, {0, 2, 0, 0, 2, 0}, {0, 2, 0, 1, 2, 1},
        {0, 2, 1, 0, 2, 1}, {2, 1, 0, 0, 2, 1}, {0, 1, 0, 0, 1, 0},
    };
    for (const Case &c : cases) {
        std::memset(o.get(), 0, sizeof *o);
        o->ac_type = c.ac_type;
        o->num_engines = c.engines;
        o->vectEQ = c.vect;
        o->ins_type[7] = c.prerotate_button ? 15 : 3;
        convert();
        SCOPED_TRACE(testing::Message() << "ac_type " << c.ac_type << " engines " << c.engines);
        EXPECT_EQ(pln[0].num_thrustpoints, c.thrustpoints);
        EXPECT_EQ(pln[0].props_linked, c.linked);
        EXPECT_EQ(pln[0].prop_clutch_EQ[7], c.linked);
    }
}

TEST_F(AcfLegacy, UnpoweredDiscsAndJetsGetTheirPropellerTypes)
{
    o->num_engines = 3;
    o->engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
    o->engn_type[1] = ENGN_TYPE_TURBOPROP_FIXED;  // a disc without power of its own
    o->engn_type[2] = ENGN_TYPE_PISTON_CARB;
    o->prop_type[2] = 12;
    convert();
    // The disc without power counts as a thrust point but not as an engine, so 3 legacy engines
    // become 2 engines and 3 thrust points.
    EXPECT_EQ(pln[0].num_engines, 2);
    EXPECT_EQ(pln[0].num_thrustpoints, 3);
    EXPECT_EQ(pln[0].prop_type[0], 8);
    EXPECT_EQ(pln[0].prop_type[1], 6);
    EXPECT_EQ(pln[0].prop_type[2], 7);
}

TEST_F(AcfLegacy, TailRotorGearing)
{
    // Where omegarat applies, the gearing is 2.0 / 4.0 = 0.5; elsewhere it stays 2.0. The aircraft
    // and propeller types decide: the row with ac_type 1 and a ratio changes the second point
    // alone, while ac_type 2 changes both points for types 3 and 7 and neither for 5 and 1.
    struct Case {
        int ac_type, prop_type0, prop_type1;
        float omegarat, want0, want1;
    } cases[] = {
        {1, 0, 5, 4.0f, 2.0f, 0.5f}, {2, 3, 7, 4.0f, 0.5f, 0.5f}, {2, 5, 1, 4.0f, 2.0f, 2.0f},
        {0, 5, 3, 4.0f, 2.0f, 2.0f}, {1, 5, 5, 0.0f, 2.0f, 2.0f},  // no ratio: left as it is
    };
    for (const Case &c : cases) {
        std::memset(o.get(), 0, sizeof *o);
        o->ac_type = c.ac_type;
        o->prop_type[0] = c.prop_type0;
        o->prop_type[1] = c.prop_type1;
        o->gear_rat = 2.0f;
        o->tail_or_main_omegarat = c.omegarat;
        convert();
        EXPECT_FLOAT_EQ(pln[0].prop_gear_rat[0], c.want0) << c.ac_type;
        EXPECT_FLOAT_EQ(pln[0].prop_gear_rat[1], c.want1) << c.ac_type;
    }
}

TEST_F(AcfLegacy, RotorThrottleBecomesTheCollective)
{
    o->num_engines = 1;
    o->prop_type[0] = 3;
    o->ins_type[4] = 48;
    o->ins_type[9] = 48;
    convert();
    // Two slots hold type 48; the first stays and the later one becomes 60. Once a 60 is present
    // in another slot neither changes, so no second one is made.
    EXPECT_EQ(pln[0].ins_type[4], 48);
    EXPECT_EQ(pln[0].ins_type[9], 60);
    o->ins_type[2] = 60;  // a collective already there
    convert();
    EXPECT_EQ(pln[0].ins_type[9], 48);
}

TEST_F(AcfLegacy, FuelTanks)
{
    o->cgZ = 1.25f;
    convert();
    EXPECT_EQ(pln[0].num_tanks, 1);
    EXPECT_EQ(pln[0].tank_rat[0], 1.0f);
    EXPECT_EQ(pln[0].tank_Z[0], 1.25f);
    o->num_tanks = 3;
    o->tank_rat[0] = o->tank_rat[1] = 0.5f;
    o->tank_rat[2] = 0.004f;
    // The shares add up to 1.004 and are kept as they are; scaled to a sum of 1, the third would
    // be about 0.00398.
    convert();
    EXPECT_EQ(pln[0].tank_rat[2], 0.004f);
}

TEST_F(AcfLegacy, CockpitTypeOfTheUserAircraft)
{
    // In slot 0 the type is folded into range: 9 gives 1 and -3 gives 5, both the value modulo 8.
    // Slot 1 keeps the 9 and leaves its view flag off.
    o->cockpit_type = 9;
    convert(0);
    EXPECT_EQ(pln[0].cockpit_type, 1);
    EXPECT_EQ(pln[0].draw_geo_frnt_views, 1);
    EXPECT_EQ(pln[0].draw_geo_side_views, 1);
    o->cockpit_type = -3;
    convert(0);
    EXPECT_EQ(pln[0].cockpit_type, 5);
    o->cockpit_type = 9;
    convert(1);
    EXPECT_EQ(pln[1].cockpit_type, 9);
    EXPECT_EQ(pln[1].draw_geo_frnt_views, 0);
}

TEST_F(AcfLegacy, HullwrightSizesThePanelSlots)
{
    o->ins_type[0] = 5;
    o->ins_type[1] = -1;
    o->ins_type[3] = 600;  // no such instrument type
    o->ins_delx[1] = o->ins_delx[3] = 2.0f;
    // A lambda without captures converts to a plain function pointer. Its width depends on the
    // type, so type 5 gives 100 + 5 = 105, while the slots with types -1 and 600 keep their 2.
    acf_ins_size_hook = [](int type, float *dx, float *dy) {
        *dx = 100.0f + type;
        *dy = 50.0f;
    };
    convert();
    EXPECT_EQ(pln[0].ins_delx[0], 105.0f);
    EXPECT_EQ(pln[0].ins_dely[0], 50.0f);
    EXPECT_EQ(pln[0].ins_delx[1], 2.0f);
    EXPECT_EQ(pln[0].ins_delx[2], 100.0f);  // type 0 is sized too
    EXPECT_EQ(pln[0].ins_delx[3], 2.0f);
    // The hook is global and would go on resizing panels in later tests. With it gone, the stored
    // width of 1 comes through.
    acf_ins_size_hook = nullptr;
    o->ins_delx[0] = 1.0f;
    convert();
    EXPECT_EQ(pln[0].ins_delx[0], 1.0f);
}

TEST_F(AcfLegacy, CountsAreClampedBeforeTheyIndex)
{
    o->num_engines = 40;
    o->num_tanks = 9;
    // Three shares of 0.1 add up to 0.3, too far from 1 to be kept, so each is scaled to 0.1 / 0.3
    // = 1/3. The 9 tanks count as 3 here.
    o->tank_rat[0] = o->tank_rat[1] = o->tank_rat[2] = 0.1f;
    o->els[3] = 99;
    o->flap_detents = 30;
    convert();
    EXPECT_EQ(pln[0].num_engines, 8);
    EXPECT_EQ(pln[0].num_thrustpoints, 8);
    EXPECT_EQ(pln[0].num_tanks, 3);
    EXPECT_FLOAT_EQ(pln[0].tank_rat[2], 1.0f / 3);
    EXPECT_EQ(pln[0].els[3], 10);
    EXPECT_EQ(pln[0].flap_detents, 7);
}

}  // namespace

}  // namespace rurirez_acf_legacy_test
