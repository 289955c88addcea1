// What the renderer works out of the sky each frame reaches those below it and the plug-ins,
// as the program starts its services: the traffic flies lit at night and unlit by day, and a
// plug-in reads the share of lights on and the sun's and moon's bearings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "PLUGIN_INTERNAL.H"
#include "RENDERING.H"
#include "SHELL.H"
#include "draw_test.H"
#include "frame_script.H"
#include "kv_install.H"
#include "night_final.H"
#include "sim_window.H"
#include "started_vantrel.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_WINDOWS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace shell_world_values_test {

namespace {

// A compass bearing of the sun at an hour angle and declination from a latitude.
TEST(SunBearing, FromTheHourAngleDeclinationAndLatitude)
{
    const struct {
        float hour, decl;
        double lat;
        float bearing;
        const char *when;
    } cases[] = {
        {0.0f, 0.0f, 34.0, 180.0f, "noon north of the equator: due south"},
        {0.0f, 0.0f, -34.0, 0.0f, "noon south of it: due north"},
        {-90.0f, 0.0f, 34.0, 90.0f, "six in the morning at an equinox: due east"},
        {90.0f, 0.0f, 34.0, 270.0f, "six in the evening: due west"},
        {-90.0f, 23.4f, 34.0, 70.3f, "six in the morning at midsummer: north of east"},
        {180.0f, -23.4f, 34.0, 0.0f, "midnight: due north, under the horizon"},
    };
    for (const auto &c : cases) {
        float b = azimuth_deg(c.hour, c.decl, c.lat);
        if (c.bearing == 0.0f && b > 180.0f) b -= 360.0f;
        EXPECT_NEAR(b, c.bearing, 1.5f) << c.when;
    }
}

float dataref(const char *name)
{
    const dref_row *row = dref_find(name);
    EXPECT_NE(row, nullptr) << name;
    return row ? dref_get_float(row->target) : NAN;
}

class WorldValues : public kvtest::StartedVantrel {
protected:
    // The hour each frame (the shipped weather and the system clock would decide it otherwise)
    // and a traffic aircraft flying 3 km off at 5,000 m, above the height where jets light up
    // by day.
    static void frames_at(float local_hour, int n)
    {
        for (int k = 0; k < n; ++k) {
            night_final::night();
            msc.zulu_time = night_final::zulu_of_local(local_hour, flt[0].lon);
            kvtest::scripted_frame();
        }
    }
};

TEST_F(WorldValues, TrafficIsLitAtNightAndPluginsReadTheSkysValues)
{
    set.draw_aircrafts = 2;
    load_traffic_plane(1);
    ASSERT_NE(pln[1].name[0], 0);
    init_plane_slot(1, 0.0f, flt[0].psi, 0.0f, flt[0].x + 3000.0f, 5000.0f, flt[0].z, 100.0f);
    struct when {
        float hour;
        int lit;
    };
    for (const when w : {when{12.0f, 0}, when{22.0f, 1}, when{12.0f, 0}}) {
        SCOPED_TRACE(w.hour);
        frames_at(w.hour, 4);
        EXPECT_EQ(dark_ratio > 0.25f, w.lit != 0) << dark_ratio;
        const flt_struct &t = flt[1];
        EXPECT_EQ(t.nav_lite + t.bea_lite + t.str_lite + t.lan_lite + t.tax_lite, 5 * w.lit);
        // A plug-in's reads: the frame's darkness and the bearings the sky worked out.
        EXPECT_EQ(dataref("sim/graphics/scenery/percent_lights_on"), dark_ratio);
        const float sun = dataref("sim/graphics/scenery/sun_azimuth");
        EXPECT_FLOAT_EQ(sun, azimuth_deg(sun_hour_deg, sun_decl, flt[0].lat));
        EXPECT_TRUE(sun >= 0.0f && sun < 360.0f) << sun;
        EXPECT_FLOAT_EQ(dataref("sim/graphics/scenery/moon_azimuth"), azimuth_deg(moon_hour_deg, moon_decl, flt[0].lat));
        // Near noon in winter the sun stands in the south.
        if (w.hour == 12.0f) {
            EXPECT_NEAR(sun, 180.0f, 20.0f);
        }
    }
}

}  // namespace

}  // namespace shell_world_values_test
