// The data references: the catalogue written from DATAREFS.txt checked name by name against
// the fields themselves, and the accessors as one table of cases.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_PRF.H"
#include "PANEL.H"
#include "PLUGIN_INTERNAL.H"
#include "RENDERING.H"

#include "DATAREF_CHECKS.H"

namespace {

TEST(DatarefCatalogue, EveryNameIsUniqueAndResolvesToItsFieldWithItsTypeAndCount)
{
    std::set<std::string> names;
    size_t rows = 0;
    // Each table ends with a row whose name is null, so a table without that row would be read
    // past its end.
    for (const dref_row *table : dref_tables)
        for (const dref_row *row = table; row->name; ++row) {
            ++rows;
            EXPECT_TRUE(names.insert(row->name).second) << "twice: " << row->name;
        }
    // Equal counts catch a table row that the catalogue lacks; the loop below goes from catalogue
    // to tables and could not see it.
    EXPECT_EQ(rows, sizeof dref_catalogue / sizeof dref_catalogue[0]);
    // A fixed total, so a reference dropped from both the tables and the catalogue still fails;
    // adding one means raising this number.
    EXPECT_EQ(rows, 1338u);
    for (const dref_expected &e : dref_catalogue) {
        const dref_row *row = dref_find(e.name);
        // Stops the test at a missing name, because the row is read through right after.
        ASSERT_NE(row, nullptr) << e.name;
        EXPECT_EQ(row->kind, e.kind) << e.name;
        EXPECT_EQ(row->target, e.address) << e.name;
        const size_t element = row->kind == DREF_BYTES ? 1 : 4;
        switch (row->kind) {
        case DREF_INT:
        case DREF_FLOAT: EXPECT_GE(e.bytes, 4u) << e.name; break;  // a field or its first element
        case DREF_FLOAT_ARRAY:
        case DREF_INT_ARRAY:
        // An array must cover its field exactly: 73 floats have to be 292 bytes, so a field that
        // grows or shrinks without its row is found here.
        case DREF_BYTES: EXPECT_EQ(row->count * element, e.bytes) << e.name; break;
        // The remaining kinds are computed by an accessor and have no field of their own, so the
        // catalogue gives them zero bytes.
        default: EXPECT_EQ(e.bytes, 0u) << e.name;
        }
    }
}

TEST(DatarefCatalogue, NamesPointWhereTheirRecordsSay)
{
    // Cases where name and field are easy to mismatch: plane3 is slot 3, but ai_loc[8] and nav2
    // count from one and land on indexes 7 and 1, and two different names can share one member in
    // different slots.
    struct {
        const char *name;
        const void *field;
    } cases[] = {
        {"sim/multiplayer/position/plane3_spoiler_ratio", &pln[3].splr_up},
        {"sim/aircraft/controls/acf_splr_up", &pln[0].splr_up},
        {"sim/multiplayer/position/plane3_speedbrake_ratio", &flt[3].sbrk_rat},
        {"sim/private/net_disables/ai_loc[8]", &net.getting_loc[7]},
        {"sim/multiplayer/position/plane9_gear_deploy", &pln[9].gear_deploy[67]},
        {"sim/cockpit/radios/nav2_freq_hz", &nav.Nfreq[1]},
        {"sim/graphics/colors/glass_text_rgb", &col_rgb[48][0]},
        {"sim/network/dataout/network_data_rate", &set.network_data_rate},
    };
    for (const auto &c : cases) {
        const dref_row *row = dref_find(c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->target, c.field) << c.name;
    }
    // Fields whose type differs from the list's: the field's type wins.
    EXPECT_EQ(dref_find("sim/network/dataout/network_data_rate")->kind, DREF_FLOAT);
    EXPECT_EQ(dref_find("sim/cockpit/pressure/cabin_altitude_set_m_msl")->kind, DREF_FLOAT);
    // The row counts bytes, not aircraft: ten pointers make 80 where a pointer takes eight bytes.
    EXPECT_EQ(dref_find("sim/aircraft/acf_struct")->count, static_cast<int>(10 * sizeof(void *)));
}

// Returns a value, so it cannot use an ASSERT, which leaves with a plain return. An unknown name
// is recorded as a failure and null goes back to the caller.
const dref_row *row_of(const char *name)
{
    const dref_row *row = dref_find(name);
    EXPECT_NE(row, nullptr) << name;
    return row;
}

TEST(DatarefAccessors, ArraysAndBytesCopyOnlyWhatLiesInside)
{
    const dref_row *parts = row_of("sim/flightmodel/parts/flap_def");
    const dref_row *engines = row_of("sim/flightmodel/engine/ENGN_N1_");
    const dref_row *colour = row_of("sim/graphics/colors/background_rgb");
    // Each element holds its own index, so the first value copied out tells which offset was
    // really read.
    for (int i = 0; i < 73; ++i) flt[0].flap_def[i] = static_cast<float>(i);
    // The out member is just a flag: null asks for the row's length, and the address 1 stands for
    // a real buffer and is never read or written.
    struct {
        const dref_row *row;
        float *out;
        int offset, max, result, first;
    } cases[] = {
        {parts, nullptr, 0, 0, 73, -1}, {engines, nullptr, 0, 0, 8, -1}, {colour, nullptr, 0, 0, 3, -1},
        {parts, reinterpret_cast<float *>(1), 70, 10, 3, 70},
        {parts, reinterpret_cast<float *>(1), -1, 10, 0, -1}, {parts, reinterpret_cast<float *>(1), 74, 10, 0, -1},
        {parts, reinterpret_cast<float *>(1), 0, -5, 0, -1}, {parts, reinterpret_cast<float *>(1), 73, 10, 0, -1},
    };
    for (const auto &c : cases) {
        float buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), -1.0f);
        float *out = c.out ? buffer : nullptr;
        // The result is the smaller of the room asked for and what is left of the row: offset 70
        // of 73 with room for ten gives 3. A start at 73 or beyond, a negative start or a negative
        // maximum gives 0.
        EXPECT_EQ(dref_get_float_array(const_cast<dref_row *>(c.row), out, c.offset, c.max), c.result)
            << c.row->name << " " << c.offset << " " << c.max;
        // When nothing is copied the buffer keeps the -1 it was filled with, which is why those
        // cases expect -1 here.
        EXPECT_EQ(buffer[0], static_cast<float>(c.first)) << c.row->name << " " << c.offset;
        if (out) {
            EXPECT_EQ(buffer[c.result], -1.0f);  // nothing past what was counted
        }
    }
    // Writes outside the row change nothing; one that starts inside stops at its end.
    float in[10] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
    const float after = flt[0].flap_def[72];
    dref_set_float_array(const_cast<dref_row *>(parts), in, 74, 10);
    dref_set_float_array(const_cast<dref_row *>(parts), in, -1, 10);
    dref_set_float_array(const_cast<dref_row *>(parts), in, 0, -5);
    EXPECT_EQ(flt[0].flap_def[72], after);
    // Starting at 71 leaves two places, so 100 and 101 are written and the other eight values are
    // dropped.
    dref_set_float_array(const_cast<dref_row *>(parts), in, 71, 10);
    EXPECT_EQ(flt[0].flap_def[71], 100.0f);
    EXPECT_EQ(flt[0].flap_def[72], 101.0f);

    // Byte blocks count bytes; the aircraft addresses read but never change.
    const dref_row *tail = row_of("sim/aircraft/view/acf_tailnum");
    std::strcpy(pln[0].tailnum, "N123KV");
    char text[8] = {};
    // With no buffer the answer is the size of the field, 40, and not the length of the text in
    // it.
    EXPECT_EQ(dref_get_bytes(const_cast<dref_row *>(tail), nullptr, 0, 0), 40);
    // Three bytes from offset 1 of "N123KV" are "123". The copy adds no terminator that the test
    // relies on: the buffer was zeroed beforehand.
    EXPECT_EQ(dref_get_bytes(const_cast<dref_row *>(tail), text, 1, 3), 3);
    EXPECT_STREQ(text, "123");
    const dref_row *planes = row_of("sim/aircraft/acf_struct");
    void *addresses[10] = {};
    EXPECT_EQ(dref_get_bytes(const_cast<dref_row *>(planes), addresses, 0, sizeof addresses),
              static_cast<int>(sizeof addresses));
    EXPECT_EQ(addresses[3], &pln[3]);
    void *bogus[10] = {};
    // Ten null pointers are offered; had they been taken, the address table would hand null
    // aircraft to the next reader.
    dref_set_bytes(const_cast<dref_row *>(planes), bogus, 0, sizeof bogus);
    EXPECT_EQ(plugin_plane_addresses[3], &pln[3]);
}

TEST(DatarefAccessors, LeverWritesGoThroughTheirPlacers)
{
    // A plug-in writes by address like any reference; a lever meets its placer's rule.
    std::memset(&flt[0], 0, sizeof flt[0]);
    // A zeroed aircraft has no reversers, which is what the first propeller-mode write depends on.
    std::memset(&pln[0], 0, sizeof pln[0]);
    const dref_row *modes = row_of("sim/flightmodel/engine/ENGN_propmode");
    const dref_row *pitch = row_of("sim/flightmodel/engine/POINT_pitch_deg");
    const dref_row *handle = row_of("sim/cockpit/switches/gear_handle_status");
    const dref_row *throttle = row_of("sim/flightmodel/engine/ENGN_thro");
    int reverse[2] = {3, 2};
    // The setter treats the elements one at a time: mode 3 is refused for engine 0 while mode 2
    // for engine 1 is still stored.
    dref_set_int_array(const_cast<dref_row *>(modes), reverse, 0, 2);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 0) << "no reversers: reverse refused";
    EXPECT_EQ(flt[0].ENGN_prop_mode[1], 2) << "the next element still taken";
    pln[0].rev_thrust_EQ = 1;
    dref_set_int_array(const_cast<dref_row *>(modes), reverse, 0, 1);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 3);
    float pitches[2] = {95.0f, -20.0f};
    // The offset counts elements, so the two values go to 6 and 7: 95 is limited to 90, and -20 is
    // within the range and stays.
    dref_set_float_array(const_cast<dref_row *>(pitch), pitches, 6, 2);
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[6], 90.0f);
    EXPECT_FLOAT_EQ(flt[0].POINT_pitch_deg[7], -20.0f);
    float thro[1] = {0.6f};
    dref_set_float_array(const_cast<dref_row *>(throttle), thro, 4, 1);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[4], 0.6f);
    ASSERT_EQ(handle->kind, DREF_INT);
    // Single values are set through the address of the field, not the row, so the setter has to
    // recognise the lever by its address.
    dref_set_int(handle->target, 5);
    EXPECT_EQ(set.gear_handle_status, 1) << "the handle has two places: any other value is down";
    dref_set_int(handle->target, 0);
    EXPECT_EQ(set.gear_handle_status, 0);
    dref_set_float(row_of("sim/flightmodel/controls/flaprqst")->target, 0.5f);  // a single float too
    EXPECT_FLOAT_EQ(flt[0].flap_rqst, 0.5f);
    // Both records and the handle are global; they go back to zero so that later tests do not
    // inherit reversers or lever positions.
    std::memset(&flt[0], 0, sizeof flt[0]);
    std::memset(&pln[0], 0, sizeof pln[0]);
    set.gear_handle_status = 0;
}

TEST(DatarefAccessors, ComputedValues)
{
    set.airspeed_mode = 9, set.heading_mode = 11, set.altitude_mode = 14, set.ap_mode_4 = 9, set.ap_mode_5 = 9;
    // The state is a sum of bits: 18 is 2 + 16. Selector 3 has no autopilot state and gives 0.
    EXPECT_EQ(dref_get_autopilot_state(dref_selector(2)), 18);
    EXPECT_EQ(dref_get_autopilot_state(dref_selector(3)), 0);
    set.airspeed_mode = 10, set.ap_mode_4 = 19, set.ap_mode_5 = 20;
    // The heading and altitude modes are unchanged and keep their 2 + 16; the three modes set just
    // above together add 1 + 512 + 1024, which makes 1555.
    EXPECT_EQ(dref_get_autopilot_state(dref_selector(2)), 1 + 2 + 16 + 512 + 1024);

    // Magnetic values through the variation.
    prg.mag_var = -10.0f;
    set.heading_mag = 260.0f;
    // Reading subtracts the variation, 260 - (-10) = 270, and writing adds it, 90 + (-10) = 80, so
    // the two directions undo each other.
    EXPECT_EQ(dref_get_special_float(dref_selector(1)), 270.0f);
    dref_set_special_float(dref_selector(3), 90.0f);
    EXPECT_EQ(nav.OBS_mag[0], 80.0f);

    // The throttle override; -2 hands the throttles back and changes nothing.
    pln[0].num_engines = 2;
    flt[0].ENGN_thro_use[0] = flt[0].ENGN_thro_use[1] = flt[0].ENGN_thro_use[2] = 0.3f;
    dref_set_special_float(dref_selector(7), 0.8f);
    EXPECT_EQ(net.getting_thro, 1);
    EXPECT_EQ(flt[0].ENGN_thro_use[1], 0.8f);
    EXPECT_EQ(flt[0].ENGN_thro_use[2], 0.3f);  // no third engine
    // The release clears the flag but keeps the last throttle values, so the engines do not jump
    // at the moment it is given up.
    dref_set_special_float(dref_selector(7), -2.0f);
    EXPECT_EQ(net.getting_thro, 0);
    EXPECT_EQ(flt[0].ENGN_thro_use[0], 0.8f);

    // Local x as a double moves the aircraft and keeps the float copy equal.
    dref_set_special_double(dref_selector(8), 12345.678);
    EXPECT_EQ(flt[0].double_x, 12345.678);
    // 12345.678 has no exact float value, so the float copy is compared with the rounded number
    // and the double with the full one.
    EXPECT_EQ(flt[0].x, static_cast<float>(12345.678));
    EXPECT_EQ(dref_get_special_double(dref_selector(8)), 12345.678);
    // Selector 1 belongs to a float value; asked for as a double it gives 0.
    EXPECT_EQ(dref_get_special_double(dref_selector(1)), 0.0);
}

TEST(DatarefAccessors, IndexLikeWritesOutsideTheirRangeAreIgnored)
{
    // Each field is paired with a value it accepts and one it refuses; the good value is written
    // first, so an unchanged field after the bad one proves a refusal and not a lucky start.
    struct {
        int *field;
        int good, bad;
    } cases[] = {
        {&nav.DME_01, 1, 2}, {&prg.planet, 1, 7}, {&nav.fms_disp_index, 99, 100},
        {&nav.fms_next_index, 0, -1}, {&ren.view_type, CMD_VIEW_LEFT_45, 3}, {&nav.gps_use_index, 5, -2},
        {&set.draw_aircrafts, PLANE_SLOTS, 1630876981},  // the fuzz target's: a plane count past the ten slots
    };
    for (const auto &c : cases) {
        dref_set_int(c.field, c.good);
        EXPECT_EQ(*c.field, c.good);
        dref_set_int(c.field, c.bad);
        EXPECT_EQ(*c.field, c.good) << c.bad;
    }
    // The planet, the view and the aircraft count steer other code, so they are put back before
    // the next test runs.
    prg.planet = 0, ren.view_type = CMD_VIEW_FORWARD, set.draw_aircrafts = 1;
    // Any other reference takes any value.
    const int level = set.autogen_level;
    dref_set_int(&set.autogen_level, 123);
    EXPECT_EQ(set.autogen_level, 123);
    set.autogen_level = level;
}

// A plug-in's infinite or not-a-number value is refused whole: written to the heading it
// reached the gyros, which stop the program on a heading that is no number ("NAN!", "delpsi").
TEST(DatarefAccessors, ValuesThatAreNoFiniteNumberAreRefusedWhole)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Both infinities and the not-a-number value go through every step, because a plain range
    // comparison behaves differently for each: NaN compares false with everything.
    for (float bad : {inf, -inf, nan}) {
        SCOPED_TRACE(bad);
        flt[0].psi = 120.0f, flt[0].the = 3.0f, flt[0].vacuum = 1.0f;
        for (const char *name : {"sim/flightmodel/position/psi", "sim/flightmodel/position/theta",
                                 "sim/cockpit/misc/vacuum"})
            dref_set_float(row_of(name)->target, bad);
        EXPECT_EQ(flt[0].psi, 120.0f);
        EXPECT_EQ(flt[0].the, 3.0f);
        EXPECT_EQ(flt[0].vacuum, 1.0f);

        for (int i = 0; i < 73; ++i) flt[0].flap_def[i] = 1.0f;
        const float in[3] = {5.0f, bad, 7.0f};
        // The bad value is the second of three, so the 5 ahead of it must not be written either:
        // the whole input has to be checked before the first store.
        dref_set_float_array(const_cast<dref_row *>(row_of("sim/flightmodel/parts/flap_def")), const_cast<float *>(in),
                             10, 3);
        EXPECT_EQ(flt[0].flap_def[10], 1.0f);  // nothing of the row written
        EXPECT_EQ(flt[0].flap_def[11], 1.0f);

        nav.OBS_mag[0] = 80.0f;
        dref_set_special_float(dref_selector(3), bad);
        EXPECT_EQ(nav.OBS_mag[0], 80.0f);
        flt[0].double_x = 5.0, flt[0].x = 5.0f;
        // Selector 8 can be set as a double or as a float; both ways must refuse, and the two
        // copies of x must stay equal.
        dref_set_special_double(dref_selector(8), static_cast<double>(bad));
        dref_set_special_float(dref_selector(8), bad);
        EXPECT_EQ(flt[0].double_x, 5.0);
        EXPECT_EQ(flt[0].x, 5.0f);
    }
    // A local position past a float's range is none either.
    dref_set_special_double(dref_selector(8), 1e300);
    // 1e300 is finite as a double but far beyond the float limit of about 3.4e38, so the float
    // copy could not follow it; the 5.0 from the last pass of the loop stays.
    EXPECT_EQ(flt[0].double_x, 5.0);
    // A finite value still goes through, the largest too.
    dref_set_float(row_of("sim/flightmodel/position/psi")->target, std::numeric_limits<float>::max());
    EXPECT_EQ(flt[0].psi, std::numeric_limits<float>::max());
    // Takes the huge heading out of the shared record again.
    flt[0].psi = 0.0f;
}

}  // namespace
