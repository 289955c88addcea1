// The engine window: the consumption an engine type brings, the fields a thrust point shows by
// what it has, the propeller's direction list, chords shown in inches, the design-speed floor,
// and a value left alone keeping its exact bits.
#include <cstring>

#include "draw_test.H"
#include "text_crossings.H"
#include "text_ground.H"
#include "window_fields.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_engine_window_test {

using hullwright_test::WindowFields;

namespace {

class EngineWindow : public WindowFields {
protected:
    // The thrust points tab with thrust point 0 as given; its column's fields lie around x = 126.
    void points_tab(int engine_type, int prop_type)
    {
        set.engnW_tab = 1;
        pln[0].num_engines = pln[0].num_thrustpoints = 2;
        pln[0].engn_type[0] = engine_type;
        pln[0].prop_type[0] = prop_type;
        open(404);
    }
    static constexpr float X = 126;
};

}  // namespace

TEST_F(EngineWindow, AnEngineTypeChosenSetsItsConsumption)
{
    const float sfc[ENGN_TYPES] = {0.44f, 0.4f, 0.702f, 0.0f, 0.85f, 0.55f, 9.97f, 13.5f, 0.604f};
    points_tab(ENGN_TYPE_JET_HIGH_BYPASS, 0);
    for (int type = 0; type < ENGN_TYPES; ++type) {
        SCOPED_TRACE(type);
        pln[0].SFC[0] = 1.234f;
        choose(X + 6, 665, type);
        EXPECT_EQ(pln[0].engn_type[0], type);
        EXPECT_EQ(pln[0].SFC[0], sfc[type]);
    }
    // An electric motor has no consumption field: a click where it stood changes nothing.
    choose(X + 6, 665, ENGN_TYPE_ELECTRIC);
    step(X - 54, 515, 1);
    EXPECT_EQ(pln[0].SFC[0], 0.0f);
    choose(X + 6, 665, ENGN_TYPE_JET_LOW_BYPASS);
    step(X - 54, 515, 1);
    EXPECT_FLOAT_EQ(pln[0].SFC[0], 1.85f);
}

TEST_F(EngineWindow, WhatAThrustPointShowsFollowsWhatItHas)
{
    // A propeller of type 6 has no clutch and no gear ratio; another type has both.
    const struct {
        int prop_type;
        bool ratio_shown;
    } cases[] = {{6, false}, {1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.prop_type);
        points_tab(ENGN_TYPE_PISTON_CARB, c.prop_type);  // a disc
        pln[0].prop_gear_rat[0] = 1.0f;
        pln[0].prop_clutch_EQ[0] = 5;  // beyond the clutch list's two items
        step(X + 12, 515, 1);
        EXPECT_FLOAT_EQ(pln[0].prop_gear_rat[0], c.ratio_shown ? 1.1f : 1.0f);
        // Only looked at, the list leaves the value as the aircraft holds it; chosen, it is one
        // of its items.
        EXPECT_EQ(pln[0].prop_clutch_EQ[0], 5);
        if (c.ratio_shown) {
            choose(X - 2, 265, 1);
            EXPECT_EQ(pln[0].prop_clutch_EQ[0], 1);
        } else {
            click(X + 8, 268);
            EXPECT_NE(prg.menu_up, 1019);
        }
    }
    // A point beyond the engines with a disc: propeller fields, but no engine type or consumption.
    points_tab(ENGN_TYPE_PISTON_CARB, 1);
    pln[0].num_engines = 0;
    pln[0].SFC[0] = 0.5f;
    frame();
    step(X - 54, 515, 1);
    EXPECT_EQ(pln[0].SFC[0], 0.5f);
    click(X + 16, 668);
    EXPECT_NE(prg.menu_up, 1019);
    const float blades = pln[0].num_blades[0] = 3.0f;
    step(X - 50, 565, 0);
    EXPECT_EQ(pln[0].num_blades[0], blades + 1.0f);
    // No thrust points: only the two counts.
    pln[0].num_thrustpoints = 0;
    const float z = pln[0].Zarm[0];
    step(X - 10, 465, 2);
    EXPECT_EQ(pln[0].Zarm[0], z);
    // Without a disc its propeller type is 8; with one again the type comes back within 0..7.
    pln[0].num_thrustpoints = 2;
    pln[0].num_engines = 2;
    pln[0].engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;  // no disc
    frame();
    EXPECT_EQ(pln[0].prop_type[0], 8);
    pln[0].engn_type[0] = ENGN_TYPE_PISTON_CARB;
    frame();
    EXPECT_GE(pln[0].prop_type[0], 0);
    EXPECT_LE(pln[0].prop_type[0], 7);
}

TEST_F(EngineWindow, ThePropellerDirectionIsATwoItemList)
{
    points_tab(ENGN_TYPE_PISTON_CARB, 1);
    pln[0].prop_dir[0] = 0.0f;
    frame();
    EXPECT_EQ(pln[0].prop_dir[0], 1.0f);
    choose(X - 14, 565, 1);
    EXPECT_EQ(pln[0].prop_dir[0], -1.0f);
    choose(X - 14, 565, 0);
    EXPECT_EQ(pln[0].prop_dir[0], 1.0f);
}

TEST_F(EngineWindow, BladeChordsAreTypedInInchesAndKeptInFeet)
{
    points_tab(ENGN_TYPE_PISTON_CARB, 1);
    pln[0].Croot[0] = 0.25f;  // shown as 3.0
    pln[0].Ctip[0] = 0.5f;    // shown as 6.0
    steps(X - 38, 215, 1, 3);
    EXPECT_EQ(pln[0].Croot[0], 0.5f);
    steps(X + 10, 215, 1, -3);
    EXPECT_EQ(pln[0].Ctip[0], 0.25f);
}

TEST_F(EngineWindow, AnUntouchedChordKeepsItsBitsOverManyFrames)
{
    points_tab(ENGN_TYPE_PISTON_CARB, 1);
    pln[0].Croot[0] = 0.3f;
    pln[0].Ctip[0] = 0.3f;
    const float want = 0.3f;
    for (int i = 0; i < 10000; ++i) APPLICATION_update();
    EXPECT_EQ(std::memcmp(&pln[0].Croot[0], &want, sizeof want), 0);
    EXPECT_EQ(std::memcmp(&pln[0].Ctip[0], &want, sizeof want), 0);
}

TEST_F(EngineWindow, TheDesignPropellerSpeedHasAFloor)
{
    const struct {
        float aircraft_speed, propeller_speed;
        float want;
    } cases[] = {
        {100, 450, 400},  // 400 at least
        {500, 600, 550},  // and 1.1 times the aircraft's design speed
        {500, 700, 600},  // above the floor a step goes through
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.aircraft_speed);
        points_tab(ENGN_TYPE_PISTON_CARB, 1);
        pln[0].des_kts_acf[0] = c.aircraft_speed;
        pln[0].des_kts_prp[0] = c.propeller_speed;
        frame();
        step(X, 65, 1, false);  // one hundred down
        EXPECT_FLOAT_EQ(pln[0].des_kts_prp[0], c.want);
    }
}

TEST_F(EngineWindow, TheEngineWideAndSoundTabsEditTheirMembers)
{
    const struct {
        int tab;
        float x, y;
        int digit;
        float pln_struct::*member;
        float change;
    } cases[] = {
        {0, 88, 615, 0, &pln_struct::throt_max_FWD, 1.0f},
        {0, 230, 615, 0, &pln_struct::throt_max_REV, 1.0f},
        {0, 400, 115, 0, &pln_struct::rock_max_sl, 1000000.0f},
        {0, 620, 115, 0, &pln_struct::rock_max_opt, 1000000.0f},
        {0, 840, 115, 0, &pln_struct::rock_max_vac, 1000000.0f},
        {0, 400, 615, 1, &pln_struct::power_max, 1000.0f},
        {0, 410, 315, 0, &pln_struct::thrust_max, 100000.0f},
        {0, 620, 65, 1, &pln_struct::face_rocket, 10.0f},
        {2, 250, 215, 0, &pln_struct::snd_kias, 100.0f},
        {2, 230, 65, 4, &pln_struct::snd_n1, 0.01f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        set.engnW_tab = c.tab;
        open(404);
        pln[0].*c.member = 2.0f;
        step(c.x, c.y, c.digit);
        EXPECT_NEAR(pln[0].*c.member, 2.0f + c.change, 1e-3f);
    }
    set.engnW_tab = 0;
    open(404);
    pln[0].props_linked = 0;
    tick(145, 485);
    EXPECT_EQ(pln[0].props_linked, 1);
}

// The two cants of a column stand side by side, and the side cant's box, drawn after the
// vertical cant, covered that one's last digit. Both show 0.0 here, so the last digit of each
// shows the same ink.
TEST_F(EngineWindow, BothCantsShowTheirLastDigitWhole)
{
    if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
    points_tab(ENGN_TYPE_JET_HIGH_BYPASS, 0);
    pln[0].vertcant_init[0] = pln[0].sidecant[0] = 0.0f;
    frame();
    const auto g = kvtest::glyphs_of_frame([] { frame(); });
    const auto shot = draw_test::screen_rgb();
    const auto ink = kvtest::ink_of(shot, {40, 42, 43, 44, 45, 46, 48, 49}, [] { frame(); });
    // The last digit of each cant on the cants' row (y 315) in the first column: the vertical
    // cant's digits start left of the column's x + 10, the side cant's from there.
    kvtest::drawn_glyph last[2] = {};
    bool found[2] = {false, false};
    for (const kvtest::drawn_glyph &e : g) {
        const float x = e.x1 - wnd.win_x, y = e.y1 - wnd.win_y;
        if (e.c < '0' || e.c > '9' || y < 305 || y > 330 || x < X - 60 || x > X + 56) continue;
        const int side = x >= X + 10 ? 1 : 0;
        if (!found[side] || e.x1 > last[side].x1) last[side] = e;
        found[side] = true;
    }
    ASSERT_TRUE(found[0] && found[1]);
    int shown[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const kvtest::drawn_glyph &e = last[i];
        for (int y = static_cast<int>(e.y1); y < static_cast<int>(e.y2); ++y)
            for (int x = static_cast<int>(e.x1); x < static_cast<int>(e.x2); ++x) shown[i] += ink[1024 * y + x];
    }
    EXPECT_GT(shown[1], 0);
    EXPECT_EQ(shown[0], shown[1]);
}

// Every digit of a thrust point's column shows whole: the right field of a pair (tip chord,
// greatest pitch, tip speed, gear ratio), the direction list and the clutch list covered the
// last digit of the field left of them, and the direction list the blade count. One point,
// as a new aircraft has; each digit's ink against the most ink that digit shows anywhere.
TEST_F(EngineWindow, NoFieldOfAThrustPointCoversAnothersDigits)
{
    if (!draw_test::gl_current()) GTEST_SKIP() << "no display";
    set.engnW_tab = 1;
    pln[0].num_engines = pln[0].num_thrustpoints = 1;
    pln[0].engn_type[0] = ENGN_TYPE_PISTON_CARB;
    pln[0].prop_type[0] = 1;
    open(404);
    frame();
    const auto g = kvtest::glyphs_of_frame([] { frame(); });
    const auto shot = draw_test::screen_rgb();
    const auto ink = kvtest::ink_of(shot, {46}, [] { frame(); });
    std::vector<std::pair<const kvtest::drawn_glyph *, int>> digits;
    int most[10] = {};
    for (const kvtest::drawn_glyph &e : g) {
        const float x = e.x1 - wnd.win_x, y = e.y1 - wnd.win_y;
        if (e.c < '0' || e.c > '9' || x < X - 80 || x > X + 70 || y < 40 || y > 600) continue;
        int shown = 0;
        for (int py = static_cast<int>(e.y1); py < static_cast<int>(e.y2); ++py)
            for (int px = static_cast<int>(e.x1); px < static_cast<int>(e.x2); ++px) shown += ink[1024 * py + px];
        digits.push_back({&e, shown});
        most[e.c - '0'] = std::max(most[e.c - '0'], shown);
    }
    ASSERT_GT(digits.size(), 30u);
    for (const auto &d : digits)
        EXPECT_GE(d.second * 10, most[d.first->c - '0'] * 9)
            << "'" << d.first->c << "' at " << d.first->x1 - wnd.win_x << ", " << d.first->y1 - wnd.win_y;
}

}  // namespace hullwright_engine_window_test
