// The first flight's weather told by Vantrel's weather window and its radio as Skyteller briefs
// it from the preferences that flight leaves (the table of first_flight_weather.H, which the
// briefing's test holds Skyteller to): the rain setting's step, the snow that falls, the
// overcast above each field, the visibility and the gust. The radio told no rain and a gust
// only above 5 knots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "PILOT_IO.H"
#include "SHELL.H"
#include "first_flight_weather.H"
#include "frame_script.H"
#include "sim_window.H"
#include "started_vantrel.H"
#include "text_crossings.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace first_flight_weather_test {

namespace {

class FirstFlightWeather : public kvtest::StartedVantrel {};

// The text the window draws starting nearest (x, y), in layout units.
std::string text_at(const std::vector<kvtest::drawn_glyph> &g, float x, float y)
{
    int run = -1;
    float best = 40.0f;
    for (const kvtest::drawn_glyph &e : g) {
        const float d = std::abs(e.x1 - x) + std::abs(e.y1 - y);
        if (d < best) best = d, run = e.run;
    }
    return run < 0 ? std::string() : kvtest::run_text(g, run);
}

TEST_F(FirstFlightWeather, TheWeatherWindowAndTheRadioTellItAsTheBriefingDoes)
{
    const float speed = atm.set_wind_spd_kts[0], shear = atm.set_shear_spd_kts[0];
    ASSERT_GE(shear, 1.0f) << "the first flight's wind gusts";
    const std::string wind = kvtest::first_flight_wind(speed, shear);

    APPLICATION_handlemenu(607);  // the weather window, its sky page
    set.wxrW_tab = 0;
    kvtest::scripted_frame();
    ASSERT_EQ(wnd.top_win, SIM_WIN_WEATHER);
    const auto g = kvtest::glyphs_of_frame([] { kvtest::scripted_frame(); });
    // The rain slider's step, the visibility, and the lowest wind layer's speed and shear speed
    // beside their sliders, whose sum the radio and the briefing tell as the gust.
    EXPECT_EQ(text_at(g, 201.0f, 249.0f), kvtest::first_flight_rain_step);
    EXPECT_EQ(text_at(g, 195.0f, 299.0f).rfind("3.0 nm", 0), 0u) << text_at(g, 195.0f, 299.0f);
    const int shown_speed = std::atoi(text_at(g, 645.0f, 545.0f).c_str());
    const int shown_shear = std::atoi(text_at(g, 645.0f, 337.0f).c_str());
    EXPECT_EQ(" at " + std::to_string(shown_speed) + " gust " + std::to_string(shown_speed + shown_shear), wind);
    // The overcast's base above the selected field, KSBD, as the window gives it to the foot.
    const int agl = std::atoi(text_at(g, 250.0f, 499.0f).c_str());
    EXPECT_EQ(msc.loc_apt_wrl, apt_hash_find(kvtest::first_flight_fields[0].id));
    EXPECT_NEAR(agl, std::atoi(kvtest::first_flight_fields[0].sky), 50);

    for (const kvtest::first_flight_field &f : kvtest::first_flight_fields) {
        SCOPED_TRACE(f.id);
        char out[500];
        atc_atis(apt_hash_find(f.id), 'A', out, 1);
        const std::string said = out;
        EXPECT_NE(said.find(std::string("Sky conditions ") + f.sky + " " + kvtest::first_flight_visibility + ", " +
                            kvtest::first_flight_falls + ". "),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find(wind + ", "), std::string::npos) << wind << ": " << said;
    }
}

}  // namespace

}  // namespace first_flight_weather_test
