// What the first flight's weather (a fresh installation's: overcast from 5,000 ft, the rain
// setting at its top, 3 nm, -5 C at sea level) is told as at two fields of its region, by
// Vantrel's weather window and radio and by Skyteller's briefing from the preferences that
// flight leaves, so the three tell one weather.
#pragma once

#include <string>

namespace kvtest {

struct first_flight_field {
    const char *id;
    const char *sky;  // the overcast's height above the field as told: 5,000 ft less the field's elevation
};
// KSBD stands 1,159 ft high, KLAX 125 ft.
inline const first_flight_field first_flight_fields[] = {{"KSBD", "3800 overcast"}, {"KLAX", "4900 overcast"}};
// The window's step of the rain setting, and what falls at both fields, below freezing there.
inline const char *const first_flight_rain_step = "very heavy";
inline const char *const first_flight_falls = "very heavy snow";
inline const char *const first_flight_visibility = "visibility 3";

// The stored wind's speed and gust as told in whole knots: " at 10 gust 15" for a wind of
// 10.4 kt with 5.6 kt of shear.
inline std::string first_flight_wind(float speed_kts, float shear_kts)
{
    const int speed = static_cast<int>(speed_kts), shear = static_cast<int>(shear_kts);
    return " at " + std::to_string(speed) + " gust " + std::to_string(speed + shear);
}

}  // namespace kvtest
