// Knobs, the flap handle and the trim wheels through the panel pass and their keyed calls: the
// OBS wrap, the decision-height knob's two rates and stop, flap detents only with a handle
// drawn, and trim by press and by hold.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "panel_fixture.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_knobs_trim_test {

namespace {

using panel_recorder::calls;

class KnobsTrim : public PanelTest {};

TEST_F(KnobsTrim, CourseKnobsWrapAndLeaveThreeSixtyAlone)
{
    const struct {
        int type;
        float from, dir, to;
        float *field;
    } rows[] = {
        {42, 359.5f, 1, 0.5f, &nav.OBS_mag[0]},   {42, 0.5f, -1, 359.5f, &nav.OBS_mag[0]},
        {43, 359.5f, 1, 0.5f, &nav.OBS_mag[1]},   {44, 0.5f, 1, 359.5f, &nav.card_psi_mag[2]},  // the card runs back
        {45, 359.5f, -1, 0.5f, &nav.card_psi_mag[3]}, {375, 10, 1, 11, &nav.OBS_mag[4]},
    };
    nav.HSIsel = 2;
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << " from " << r.from);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        slot(0, r.type, 500, 400);
        *r.field = r.from;
        frame(true, 500 + 3 * r.dir, 400 + 3 * r.dir);
        EXPECT_NEAR(*r.field, r.to, 1e-3f);
    }
    slot(0, 42, 500, 400);
    nav.OBS_mag[0] = 360;
    frame();
    EXPECT_EQ(nav.OBS_mag[0], 360.0f);
}

TEST_F(KnobsTrim, TheDecisionHeightKnobRunsFasterAboveFiveHundredFeetAndStops)
{
    slot(0, 46, 500, 400);
    nav.radalt_bug = 400;
    inp.delay_dragging = 1;
    clk.prd = 0.5f;
    const float expect[] = {450, 500, 750, 1000, 1250, 1500, 1750, 2000, 2250, 2500, 2500};
    for (float e : expect) {
        frame(true, 503, 403);
        EXPECT_FLOAT_EQ(nav.radalt_bug, e);
    }
    inp.delay_dragging = 0;
    frame(true, 497, 397);
    EXPECT_FLOAT_EQ(nav.radalt_bug, 2490);
}

TEST_F(KnobsTrim, AFlapRequestSnapsOnlyWhereAHandleIsDrawn)
{
    pln[0].flap_detents = 3;
    const float dn[] = {0, 10, 20, 40};
    for (int j = 0; j < 4; ++j) pln[0].flap_dn[j] = dn[j];
    flt[0].flap_rqst = 0.4f;
    slot(0, 65);  // an indicator only
    frame();
    EXPECT_FLOAT_EQ(flt[0].flap_rqst, 0.4f);
    slot(1, 62, 700, 400);
    frame();
    EXPECT_FLOAT_EQ(flt[0].flap_rqst, 0.5f);

    // Tables the snap cannot use leave the request.
    const struct {
        const char *name;
        int detents;
        float dn[4];
        float request, after;
    } rows[] = {
        {"no entries", -1, {0, 10, 20, 40}, 0.4f, 0.4f},
        {"out of order", 3, {0, 20, 10, 40}, 0.4f, 0.4f},
        {"no number", 3, {0, NAN, 20, 40}, 0.4f, 0.4f},
        {"one entry", 0, {10, 0, 0, 0}, 0.4f, 0.5f},
        {"even spacing, halfway keeps the first", 2, {0, 10, 20, 0}, 0.25f, 0.0f},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        pln[0].flap_detents = r.detents;
        for (int j = 0; j < 4; ++j) pln[0].flap_dn[j] = r.dn[j];
        EXPECT_FLOAT_EQ(flap_snap_to_detent(r.request), r.after);
    }
}

TEST_F(KnobsTrim, TheFlapHandleFollowsTheMouseDownItsTrack)
{
    pln[0].flap_detents = -1;
    slot(0, 62, 500, 400);
    const struct {
        float y, request;
    } rows[] = {{400 + 28, 0}, {400, 0.5f}, {400 - 28, 1}, {400 + 14, 0.25f}};
    for (const auto &r : rows) {
        frame(true, 500, r.y);
        EXPECT_NEAR(flt[0].flap_rqst, r.request, 1e-4f);
    }
    prg.menu_up = 3;  // a menu open: the click does nothing
    frame(true, 500, 428);
    EXPECT_NEAR(flt[0].flap_rqst, 0.25f, 1e-4f);
}

TEST_F(KnobsTrim, TrimMovesAThousandthAPressAndFiveHundredthsASecondHeld)
{
    clk.prd = 0.1f;
    const struct {
        int command, held, wheel;
        float elev, rudd, ailn;
    } rows[] = {
        {JOY_BTN_ELEVATOR_TRIM_UP, 0, 66, 0.001f, 0, 0},   {JOY_BTN_ELEVATOR_TRIM_DOWN, 0, 66, -0.001f, 0, 0},
        {JOY_BTN_ELEVATOR_TRIM_UP, 1, 66, 0.005f, 0, 0},   {JOY_BTN_RUDDER_TRIM_LEFT, 0, 68, 0, -0.001f, 0},
        {JOY_BTN_RUDDER_TRIM_RIGHT, 1, 68, 0, 0.005f, 0},  {JOY_BTN_AILERON_TRIM_LEFT, 0, 70, 0, 0, -0.001f},
        {JOY_BTN_AILERON_TRIM_RIGHT, 0, 70, 0, 0, 0.001f}, {JOY_BTN_RUDDER_TRIM_CENTRE, 0, -1, 0, 0, 0},
        {JOY_BTN_AILERON_TRIM_CENTRE, 1, -1, 0, 0, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "command " << r.command << " held " << r.held);
        flt[0].elev_trim = flt[0].rudd_trim = flt[0].ailn_trim = 0;
        ins_type_now = 500;
        panel_trim(r.command, r.held);
        EXPECT_FLOAT_EQ(flt[0].elev_trim, r.elev);
        EXPECT_FLOAT_EQ(flt[0].rudd_trim, r.rudd);
        EXPECT_FLOAT_EQ(flt[0].ailn_trim, r.ailn);
        EXPECT_EQ(ins_type_now, r.wheel < 0 ? 500 : r.wheel);
        EXPECT_TRUE(calls.empty());  // a keyed call draws nothing
    }
    flt[0].rotor_trim = 0.99f;
    panel_trim(JOY_BTN_ROTOR_TRIM_FORWARD, 0);
    EXPECT_FLOAT_EQ(flt[0].rotor_trim, 1.0f);
}

TEST_F(KnobsTrim, ClickingAWheelTrimsAndSpinsIt)
{
    slot(0, 66, 500, 400), slot(1, 67, 700, 400);
    pln[0].max_trim_elev = 0.5f, pln[0].min_trim_elev = 0.25f;
    frame(true, 500, 400 - 15);  // the lower half: nose up
    EXPECT_FLOAT_EQ(flt[0].elev_trim, 0.001f);
    EXPECT_GT(trim_wheel[0].spin_until, clk.elapsed_time);
    // Held past half a second the lower spot trims every frame.
    inp.delay_dragging = 1;
    frame(true, 500, 400 - 15);
    EXPECT_NEAR(flt[0].elev_trim, 0.001f + 0.05f * clk.prd, 1e-6f);
}

}  // namespace

}  // namespace panel_knobs_trim_test
