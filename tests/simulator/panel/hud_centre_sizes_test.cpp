// The head-up display's centre, which the forward views' horizon and the mouse's flying circle
// share, lies half the window's spare height above the aircraft's own. A window resized after the
// aircraft loaded places it as a load at that size does: it once stayed where the window of the
// load had put it, so the same flight showed another view after a resize than after a start.
#include <gtest/gtest.h>

#include <string>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "SHELL.H"
#include "frame_script.H"
#include "resized_window.H"
#include "started_vantrel.H"

namespace panel_hud_centre_sizes_test {

namespace {

using HudCentreSizes = kvtest::StartedVantrel;

TEST_F(HudCentreSizes, AResizedWindowPlacesTheHudAsALoadAtItsSizeDoes)
{
    for (const kvtest::window_size &size : kvtest::resized_window_sizes) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        ASSERT_TRUE(kvtest::resized_to(size, kvtest::scripted_frame));
        const float resized = pln[0].HUD_cntry;
        ASSERT_EQ(load_aircraft(0), 1);
        EXPECT_FLOAT_EQ(resized, pln[0].HUD_cntry);
        // A frame later it stays.
        kvtest::scripted_frame();
        EXPECT_FLOAT_EQ(resized, pln[0].HUD_cntry);
    }
}

}  // namespace

}  // namespace panel_hud_centre_sizes_test
