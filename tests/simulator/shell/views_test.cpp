// The view commands: the camera kind, the forward view raised on a second choice, and the
// points the spot views start from.
#include <gtest/gtest.h>

#include <cstring>

#include "HL_TYPES.H"
#include "RENDERING.H"
#include "SHELL.H"
#include "HL_GRAPH.H"

namespace {

class Views : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&flt[0], 0, sizeof flt[0]);
        std::memset(&pln[0], 0, sizeof pln[0]);
        wnd.top_win = SIM_WIN_CREDITS;
        wnd.lookup_bol = 0;
        msc.init_time = 5.0f;
        ren.view_type = CMD_VIEW_LEFT_45;
        tracked_wpn_slot = -1;
        vec_apt.clear();
    }
};

TEST_F(Views, KindZoomAndOutsideViews)
{
    for (int code = 1000; code <= 1024; ++code) {
        ren.zoom_act = ren.zoom_req = 3.0f;
        view_command(code);
        EXPECT_EQ(ren.view_type, code);
        EXPECT_FLOAT_EQ(ren.zoom_act, 1.0f);
        EXPECT_FLOAT_EQ(ren.zoom_req, 1.0f);
        const bool outside = code == 1014 || code == 1015 || (code >= 1017 && code <= 1021);
        EXPECT_EQ(ren.view_is_external, outside ? 1 : 0) << code;
    }
    ren.view_type = CMD_VIEW_LEFT_45;
    view_command(999);
    view_command(1025);
    EXPECT_EQ(ren.view_type, CMD_VIEW_LEFT_45);  // not view codes
}

TEST_F(Views, TheForwardViewChosenAgainRaisesItThenLowersIt)
{
    const struct {
        int code;
        float init_time;
        int lookup;
    } steps[] = {{1000, 5.0f, 0}, {1000, 5.0f, 1}, {1000, 5.0f, 0}, {1000, 5.0f, 1}, {1004, 5.0f, 0},
                 {1000, 5.0f, 0}, {1000, 0.5f, 0}};  // too soon after the start: not raised
    for (const auto &s : steps) {
        msc.init_time = s.init_time;
        view_command(s.code);
        EXPECT_EQ(wnd.lookup_bol, s.lookup) << (&s - steps);
    }
}

TEST_F(Views, SpotViewsStartAheadOfWhatTheyFollow)
{
    pln[0].size_x = 10.0f;
    flt[0].x = 100.0f;
    flt[0].y = 50.0f;
    flt[0].z = -20.0f;
    flt[0].vx = 40.0f;
    flt[0].vz = -30.0f;
    flt[0].V_msc = 50.0f;  // 2.5 m a twentieth second: the aircraft's size stands
    view_command(1020);
    EXPECT_FLOAT_EQ(ren.view_xyz[0], 100.0f + 160.0f + 10.0f);
    EXPECT_FLOAT_EQ(ren.view_xyz[1], 50.0f + 10.0f);
    EXPECT_FLOAT_EQ(ren.spot_z, -20.0f - 120.0f + 10.0f);
    flt[0].V_msc = 400.0f;
    view_command(1021);
    EXPECT_FLOAT_EQ(ren.view_xyz[0], 100.0f + 20.0f + 20.0f);
    EXPECT_FLOAT_EQ(ren.spot_vz, -30.0f);
    // A weapon in flight is followed instead.
    tracked_wpn_slot = 2;
    pln[0].wpn[2].x = -500.0f;
    view_command(1021);
    EXPECT_FLOAT_EQ(ren.view_xyz[0], -500.0f + 20.0f);
    tracked_wpn_slot = -1;
}

}  // namespace
