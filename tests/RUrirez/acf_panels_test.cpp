// The stock panel layouts: which one an aircraft gets, each slot as the table lays it, and
// each passing the editor's own checks on an aircraft of its kind with the equipment its
// controls ask for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ACF_BUILD.H"
#include "ACF_CHECK.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES_INS.H"
#include "IO_ACF.H"
#include "io_temp_dir.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_acf_panels_test {

namespace {

struct slot {
    int type;
    float x, y;
};

// The first and last slots of each layout, and its length.
struct layout_case {
    const char *name;
    int cockpit_type, engine_type;
    int length;
    slot first, last;
};
const layout_case layouts[] = {
    {"fighter", 2, ENGN_TYPE_JET_LOW_BYPASS, 63, {0, 512, 440}, {39, 60, 115}},
    {"rocket fighter", 2, ENGN_TYPE_ROCKET, 68, {206, 192, 329}, {24, 440, 130}},
    {"helicopter", 4, ENGN_TYPE_TURBOPROP_FREE, 23, {0, 47, 437}, {25, 298, 27}},
    {"airliner", 1, ENGN_TYPE_JET_LOW_BYPASS, 81, {165, 186, 155}, {108, 938, 653}},
    {"turboprop", 0, ENGN_TYPE_TURBOPROP_FREE, 67, {0, 512, 417}, {24, 240, 131}},
    {"turboprop, fixed turbine", 3, ENGN_TYPE_TURBOPROP_FIXED, 67, {0, 512, 417}, {24, 240, 131}},
    {"general, piston glider", 3, ENGN_TYPE_PISTON_CARB, 39, {0, 290, 364}, {39, 531, 27}},
    {"general, jet", 6, ENGN_TYPE_JET_LOW_BYPASS, 39, {0, 290, 364}, {39, 531, 27}},
};

int used_slots(const pln_struct &a)
{
    int n = 0;
    while (n < 200 && a.ins_type[n] != INS_EMPTY) ++n;
    return n;
}

}  // namespace

TEST(DefaultPanels, EachKindGetsItsLayoutWithTheRestEmpty)
{
    for (const layout_case &c : layouts) {
        SCOPED_TRACE(c.name);
        std::memset(&pln[0], 0, sizeof pln[0]);
        for (int k = 0; k < 200; ++k) pln[0].ins_type[k] = 7, pln[0].ins_size[k] = 3.0f, pln[0].ins_delx[k] = 5.0f;
        pln[0].cockpit_type = c.cockpit_type;
        pln[0].engn_type[0] = c.engine_type;
        // Only the first engine decides.
        pln[0].engn_type[1] = c.engine_type == ENGN_TYPE_ROCKET ? ENGN_TYPE_JET_LOW_BYPASS : c.engine_type;
        set_default_instruments(0);
        const pln_struct &a = pln[0];
        ASSERT_EQ(used_slots(a), c.length);
        EXPECT_EQ(a.ins_type[0], c.first.type);
        EXPECT_EQ(a.ins_x[0], c.first.x);
        EXPECT_EQ(a.ins_y[0], c.first.y);
        const int last = c.length - 1;
        EXPECT_EQ(a.ins_type[last], c.last.type);
        EXPECT_EQ(a.ins_x[last], c.last.x);
        EXPECT_EQ(a.ins_y[last], c.last.y);
        for (int k = c.length; k < 200; ++k) {
            EXPECT_EQ(a.ins_type[k], INS_EMPTY) << k;
            EXPECT_EQ(a.ins_size[k], 1.0f) << k;
        }
        int half = 0;
        for (int k = 0; k < c.length; ++k) {
            EXPECT_FALSE(ins_is_retired(a.ins_type[k])) << k;
            EXPECT_EQ(a.ins_delx[k], 5.0f) << "the drawn size is the panel window's";
            if (a.ins_size[k] == 0.5f) ++half;
            else EXPECT_EQ(a.ins_size[k], 1.0f) << k;
        }
        // The airliner's two small speed-brake handles.
        EXPECT_EQ(half, c.cockpit_type == 1 ? 2 : 0);
    }
}

TEST(DefaultPanels, TheAirlinersEngineDisplayFollowsItsEngineCount)
{
    for (int engines : {1, 2, 3, 4}) {
        std::memset(&pln[0], 0, sizeof pln[0]);
        pln[0].cockpit_type = 1;
        pln[0].num_engines = engines;
        set_default_instruments(0);
        int round = 0, linear = 0;
        for (int k = 0; k < 200; ++k) round += pln[0].ins_type[k] == 198, linear += pln[0].ins_type[k] == 197;
        EXPECT_EQ(round, engines > 2 ? 0 : 1) << engines;
        EXPECT_EQ(linear, engines > 2 ? 1 : 0) << engines;
    }
}

namespace {

std::string install() { return std::string(KESTOVAR_INSTALL_DIR) + "/"; }

// A shipped aircraft read into slot 0 as the editor reads it.
void read_shipped(const char *rel)
{
    std::memset(&pln[0], 0, sizeof pln[0]);
    C_to_C((install() + rel).c_str(), pln[0].path);
    C_to_C(std::strrchr(rel, ':') + 1, pln[0].name);
    ASSERT_EQ(IO_acf(0, 0, ACF_CHECK_QUIET), 1) << rel;
}

// The equipment a layout's controls stand for: a chute, a jettison load, a head-up
// display (the shipped airliner's is taken off when the layout has no control for it), an
// arresting hook, speed brakes deployed by hand or by themselves, auto-brakes.
void equip_for_panel(pln_struct &a)
{
    auto has = [&](int type) {
        for (int k = 0; k < 200; ++k)
            if (a.ins_type[k] == type) return true;
        return false;
    };
    if (has(13)) a.chute_area = 300.0f;
    if (has(11)) a.m_jettison = 2000.0f;
    if (has(2) || has(40)) a.HUD_type = 1, a.HUD_delx = 240.0f, a.HUD_dely = 110.0f;
    else a.HUD_type = 0;
    if (has(10)) a.arrestingEQ = 1;
    if (has(56) || has(57)) a.brake_area = 20.0f, a.autosbrkEQ = has(57);
    if (has(5)) a.autofbrkEQ = 1;
}

}  // namespace

TEST(DefaultPanels, EachLayoutPassesTheEditorsChecksOnAnAircraftOfItsKind)
{
    C_to_C(install().c_str(), app_path);
    C_to_C((install() + "Airfoils:").c_str(), afl_path);
    app_id = APP_HULLWRIGHT;
    alert_recorder alerts;
    const struct {
        const char *name;
        const char *aircraft;
        int cockpit_type;
        int engine_type;  // -1: as shipped
        int engines;      // -1: as shipped
    } fixtures[] = {
        {"general", "Aircraft:General Aviation:Trainer:Trainer.acf", 0, -1, -1},
        {"turboprop", "Aircraft:General Aviation:Trainer:Trainer.acf", 0, ENGN_TYPE_TURBOPROP_FREE, -1},
        {"helicopter", "Aircraft:Helicopters:Helicopter:Helicopter.acf", 4, -1, -1},
        {"airliner, 4 engines", "Aircraft:Heavy Metal:B747-400 United:United-Air.acf", 1, -1, -1},
        {"airliner, 2 engines", "Aircraft:Heavy Metal:B747-400 United:United-Air.acf", 1, -1, 2},
        {"fighter", "Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf", 2, -1, -1},
        {"rocket fighter, two motors", "Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf", 2, ENGN_TYPE_ROCKET, 2},
    };
    for (const auto &f : fixtures) {
        SCOPED_TRACE(f.name);
        read_shipped(f.aircraft);
        pln_struct &a = pln[0];
        a.cockpit_type = f.cockpit_type;
        if (f.engines >= 0) a.num_engines = a.num_thrustpoints = f.engines;
        if (f.engine_type >= 0)
            for (int k = 0; k < 8; ++k) a.engn_type[k] = f.engine_type;
        if (f.engine_type == ENGN_TYPE_ROCKET) a.rock_max_sl = a.rock_max_opt = a.rock_max_vac = 20000.0f;
        set_default_instruments(0);
        equip_for_panel(a);
        ACF_autoset(0);
        EXPECT_EQ(ACF_check(0, ACF_CHECK_NOTICE), 0);
        for (const auto &seen : alerts.seen) ADD_FAILURE() << seen.lines[0] << " " << seen.lines[1];
        alerts.seen.clear();
    }
    app_id = APP_VANTREL;
}

}  // namespace rurirez_acf_panels_test
