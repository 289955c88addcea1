// The lever quadrant through the panel pass: the throttle's guard against a quick click into
// reverse, the group strip moving a twin's throttles together, the speedbrake's detents and
// a lever of each other kind following the mouse.
#include <cmath>
#include <utility>
#include <vector>

#include "SHELL.H"
#include "panel_fixture.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_levers_test {

namespace {

// The centres of the quads drawn from the atlas cell of the type's sprite in a state.
std::vector<std::pair<float, float>> sprite_centres(int type, int state)
{
    std::vector<std::pair<float, float>> out;
    sprite_cell c;
    if (!panel_sprite_cell(type, state, &c)) return out;
    for (const auto &q : panel_recorder::of(panel_recorder::QUAD))
        if (std::fabs(q.v[2] * 512.0f - (c.cx - c.hw)) < 1e-3f && std::fabs(q.v[3] * 512.0f - (c.cy - c.hh)) < 1e-3f)
            out.push_back({0.5f * (q.v[0] + q.v[8]), 0.5f * (q.v[1] + q.v[9])});
    return out;
}

using panel_recorder::calls;

class Quadrant : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        pln[0].num_engines = 1;
        pln[0].throt_max_FWD = 1;
        pln[0].rev_thrust_EQ = 1, pln[0].beta_prop_EQ = 1;
    }
};

TEST_F(Quadrant, AQuickClickStopsAtForwardIdleAndAHeldDragEntersReverse)
{
    slot(0, 48, 500, 400, 1, 20, 100);  // a track of 100 units: the handle runs 45 each way
    flt[0].ENGN_prop_mode[0] = 1, flt[0].ENGN_thro_ref[0] = 0.6f;
    frame(true, 500, 400 - 45);  // the bottom of the track
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 1);
    EXPECT_EQ(flt[0].ENGN_thro_ref[0], 0.0f);
    inp.delay_dragging = 1;
    frame(true, 500, 400 - 45);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 3);
    // Pushed back up the throttle is forward again.
    frame(true, 500, 400 + 45);
    EXPECT_EQ(flt[0].ENGN_prop_mode[0], 1);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 1.0f);
}

TEST_F(Quadrant, TheGroupStripMovesATwinsThrottlesTogether)
{
    pln[0].num_engines = 2;
    slot(0, 48, 480, 400, 1, 20, 100), slot(1, 48, 540, 400, 1, 20, 100);  // the strip at x 510
    frame(true, 510, 400 + 45);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[0], 1.0f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[1], 1.0f);
    frame(true, 480, 400 + 10);  // one lever alone
    EXPECT_LT(flt[0].ENGN_thro_ref[0], 1.0f);
    EXPECT_FLOAT_EQ(flt[0].ENGN_thro_ref[1], 1.0f);
}

TEST_F(Quadrant, TheSpeedbrakeSnapsToItsDetents)
{
    slot(0, 56, 500, 400, 1, 20, 100);
    // The track runs from -0.5 at y L - 8 = 37 down to 1 at 28 - L = -17.
    const auto y_of = [](float v) { return 400 + 37 + (v + 0.5f) / 1.5f * (-17 - 37); };
    const struct {
        float dragged;
        int auto_brake;
        float after;
    } rows[] = {{0.3f, 0, 0.5f}, {-0.4f, 0, 0.0f}, {-0.4f, 1, -0.5f}, {0.8f, 0, 1.0f}, {0.2f, 1, 0.0f}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.dragged << (r.auto_brake ? " with" : " without") << " auto-speedbrake");
        pln[0].autosbrkEQ = r.auto_brake;
        frame(true, 500, y_of(r.dragged));
        EXPECT_FLOAT_EQ(flt[0].sbrk_rqst, r.after);
    }
}

TEST_F(Quadrant, EachLeverSetsItsOwnValue)
{
    flt_struct &f = flt[0];
    pln[0].RSC_redline_PROP = 250, pln[0].RSC_mingreen_PROP = 150;
    pln[0].vect_min = -10, pln[0].vect_max = 90;
    pln[0].num_thrustpoints = 2, pln[0].prop_type[1] = 3, pln[0].min_pitch[1] = 2, pln[0].max_pitch[1] = 12;
    const struct {
        int type;
        float y;  // the press, above the slot centre
        float *field, expect;
    } rows[] = {
        {50, 45, &f.ENGN_prop[0], 250},  {52, 45, &f.ENGN_mixt[0], 1},   {54, -45, &f.ENGN_heat[0], 1},
        {55, 0, &f.ENGN_cowl[0], 0.5f},  {58, 48, &f.swdi_rqst, 0},      {59, -38, &f.vect_rqst, 90},
        {61, 45, &f.displace_rat, 1.05f}, {60, -45, &f.POINT_pitch_deg[1], 12}, {458, -38, &f.swdi_rqst, 1},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.type);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        slot(0, r.type, 500, 400, 1, 20, 100);
        *r.field = -77;
        frame(true, 500, 400 + r.y);
        EXPECT_NEAR(*r.field, r.expect, 1e-4f);
    }
    EXPECT_EQ(f.POINT_pitch_deg[0], 0.0f);  // not a rotor
}

TEST_F(Quadrant, EachHandleIsDrawnWhereItsLeverStands)
{
    // The lever pictures once printed a handle of their own near the foot of the track: every
    // throttle, mixture and flap handle showed there whatever its setting, and the flap and trim
    // indicators showed no pointer of their own. The grips and pointers are atlas sprites.
    pln[0].RSC_redline_PROP = 250, pln[0].RSC_mingreen_PROP = 150;
    pln[0].flap_detents = 1, pln[0].flap_dn[0] = 0, pln[0].flap_dn[1] = 40;  // up and full
    const struct {
        int type;
        float press;   // above the slot centre; none for the indicator
        float flaps;   // the indicator's deployment
        float handle;  // the handle's centre above the slot centre
    } rows[] = {
        // A quick click at the throttle's foot stops at forward idle, the reverse range below it.
        {48, 45, 0, 45},  {48, -45, 0, -9}, {50, 45, 0, 45},   {50, -45, 0, -45}, {52, 45, 0, 45},
        {52, -45, 0, -45}, {62, 28, 0, 28},  {62, -28, 0, -28}, {65, 0, 0, 30},    {65, 0, 1, -26},
        {65, 0, 0.5f, 2},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type << " at " << r.press << ", flaps " << r.flaps);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        slot(0, r.type, 500, 400, 1, 20, 100);
        flt[0].ENGN_prop_mode[0] = 1;
        flt[0].flap_rat = r.flaps;
        if (r.type != 65) frame(true, 500, 400 + r.press);
        frame();  // drawn at the setting the press left
        const auto handles = sprite_centres(r.type, 0);
        ASSERT_EQ(handles.size(), 1u);
        EXPECT_NEAR(handles[0].second, r.handle, 0.01f);
        EXPECT_NEAR(handles[0].first, 0.0f, 0.01f);
    }
    // The trim indicators' pointers, on trim at its limits' shares.
    pln[0].max_trim_elev = pln[0].min_trim_elev = pln[0].max_trim_rudd = pln[0].min_trim_rudd = 1;
    pln[0].max_trim_ailn = pln[0].min_trim_ailn = 1;
    flt[0].elev_trim = 0.5f, flt[0].rudd_trim = -1, flt[0].ailn_trim = 1, flt[0].rotor_trim = 0.25f;
    const struct {
        int type;
        float x, y;
    } pointers[] = {{67, 7, -12.5f}, {69, -15, -6}, {71, 15, -6}, {73, 6, 10}};
    for (const auto &r : pointers) {
        SCOPED_TRACE(testing::Message() << "trim indicator " << r.type);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        slot(0, r.type, 500, 400, 1, 20, 100);
        frame();
        const auto handles = sprite_centres(r.type, 0);
        ASSERT_EQ(handles.size(), 1u);
        EXPECT_NEAR(handles[0].first, r.x, 0.01f);
        EXPECT_NEAR(handles[0].second, r.y, 0.01f);
    }
}

}  // namespace

}  // namespace panel_levers_test
