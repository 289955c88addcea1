// The building-top helipad start on the built installation at KLAX, as a user picks it from
// the menu: Los Angeles's scenery stands its rooftop heliports' decks on their buildings, and
// the start finds the nearest and puts the aircraft a mile south of it, above its deck,
// heading north toward it, in the landing configuration and trimmed down a path toward the
// deck as a final start is: let go, the default airliner flies on down it for 6 s, neither
// diving nor sinking toward the roofs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IO_OBJ.H"
#include "PLAT.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "kv_install.H"
#include "picture_run.H"
#include "scene_run.H"
#include "world_undrawn.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace building_helipad_start_test {

namespace {

constexpr long AT_KLAX = 5, START_AT = 10;
constexpr float FLOWN_PRD = 0.05f;  // each frame after the start flies a long step
constexpr long FLOWN = 120;         // 6 s of flight hands off

struct seen_state {
    std::vector<std::string> notices;
    int decks = 0;  // helipad decks placed in the region
    int how = 0;
    bool a_mile_south_of_a_deck = false;
    float above_deck = -1e9f;
    float psi = -1.0f;
    float deck_y = 0.0f;  // the deck's height in the flat frame
    // Flown on hands off: the lowest over the deck (m), the fastest sink (m/s) and the lowest
    // pitch (degrees).
    float lowest = 1e9f, sink = 0.0f, pitch = 90.0f;
    bool gear_down = false;
    float flaps = 0.0f;
} seen;
scene_calls kept;

bool is_deck(const vec_ins_struct &o)
{
    return o.mod >= 0 && o.mod < static_cast<int>(vec_MOD.size()) &&
           std::strncmp(vec_MOD[o.mod].path, HELIPAD_KEY, std::strlen(HELIPAD_KEY)) == 0;
}

void frame_start(long n)
{
    if (n == AT_KLAX) {
        C_to_C("KLAX", msc.apt_id_str);
        select_airport_by_id();
        shift_scenery(1);
        init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
    }
    if (n != START_AT) return;
    for (const vec_ins_struct &o : vec_INS) seen.decks += is_deck(o);
    APPLICATION_handlemenu(CMD_APPROACH_BUILDING);
    seen.how = init_flt_last_how;
    seen.psi = flt[0].psi;
    for (const vec_ins_struct &o : vec_INS) {
        if (!is_deck(o)) continue;
        if (std::fabs(flt[0].x - o.xyzpsi[0]) > 1.0f || std::fabs(flt[0].z - o.xyzpsi[2] - con.nmtomtrs) > 1.0f) continue;
        float top = 0.0f;
        ASSERT_TRUE(obj_hard_top(o.mod, &top));
        seen.a_mile_south_of_a_deck = true;
        seen.deck_y = o.xyzpsi[1] + top;
        seen.above_deck = flt[0].y - seen.deck_y;
    }
    seen.gear_down = set.gear_handle_status != 0;
    seen.flaps = flt[0].flap_rqst;
}

// After the start the world is not looked at, and each frame flies a long step.
void before(long n)
{
    kept = scene_call;
    if (n <= START_AT) return;
    clk.prd = FLOWN_PRD;
    scene_run::leave_world_undrawn();
}

void after(long n)
{
    scene_call = kept;
    if (n <= START_AT || !seen.a_mile_south_of_a_deck) return;
    seen.lowest = std::fmin(seen.lowest, flt[0].y - seen.deck_y);
    seen.sink = std::fmax(seen.sink, -flt[0].vy);
    seen.pitch = std::fmin(seen.pitch, flt[0].the);
}

TEST(BuildingHelipadStart, AtKlaxTheNearestRooftopPadIsAMileAheadAndTheAircraftFliesDownTowardIt)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    seen = seen_state{};
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_fresh_install(dir, START_AT + 1 + FLOWN, h,
                                              [](const char *const *l) { seen.notices.push_back(l[0]); }),
              0);
    EXPECT_GT(seen.decks, 0) << "Los Angeles's rooftop heliports stand on their buildings";
    for (const std::string &n : seen.notices) EXPECT_EQ(n.find("helipads"), std::string::npos) << n;
    EXPECT_EQ(seen.how, 3200);
    EXPECT_TRUE(seen.a_mile_south_of_a_deck);
    EXPECT_NEAR(seen.above_deck, 0.05f * 1852.0f, 1.0f);
    EXPECT_NEAR(seen.psi, 0.0f, 0.01f);
    EXPECT_TRUE(seen.gear_down);
    EXPECT_GT(seen.flaps, 0.0f);
    // Down the path toward 200 ft over the deck: no lower in 6 s, sinking as a 3-degree path does.
    EXPECT_GT(seen.lowest, 200.0f * 0.3048f) << "m over the deck";
    EXPECT_LT(seen.sink, 1000.0f * 0.3048f / 60.0f) << "m/s sinking";
    EXPECT_GT(seen.pitch, -5.0f) << "degrees of pitch";
}

}  // namespace

}  // namespace building_helipad_start_test
