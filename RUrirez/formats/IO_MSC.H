// The weather report file ("metar.rwx" in the installation folder): the report of the
// known airport nearest a position, decoded into the system's weather values.
#pragma once

#include <string>

// Finds the report whose station (an airport in apt_hash with a runway) lies within one
// degree of (lat, lon) and is the strictly nearest; decodes it into the outputs and
// returns the airport's index in vec_apt. With no file or no such report: -1, and no
// output is touched. cld_type, base and tops hold two layers each. Vantrel reads bases
// above sea level and the temperature brought to sea level; the others as reported. A
// pressure or temperature the atmosphere never has is left as it was, with one notice for
// each such report.
int get_METAR(float lat, float lon, float *ztime, int *cld_type, float *base, float *tops, float *vis, int *obsvis,
              int *obsden, float *temp, float *dewp, float *wind_dir, float *wind_spd, float *gust, float *baro);

// How many lines of the report file at path read as reports of a station (0 for a file that
// is not there, empty or of no report).
int metar_report_lines(const char *path);

// The visibility of the report get_METAR last decoded as the report gives it, so a briefing can
// say it in the report's own words and unit ("1 1/2" statute miles, "4000" metres). Written by
// get_METAR (main thread), cleared at each call: unit none when the report gives no visibility.
enum { METAR_VIS_NONE = 0, METAR_VIS_SM = 1, METAR_VIS_METRES = 2 };
struct metar_visibility {
    int unit;
    float value;   // in that unit
    int bound;     // -1 less than (M), 1 more than (P, or 9999 for ten kilometres), 0 as said
    char said[16];  // the figure as written: "1 1/2", "10", "1/4", "4000"
};
extern metar_visibility metar_vis;

// The cloud groups of the report get_METAR last decoded, as the report gives them, so a briefing
// names every layer (the two-layer outputs hold the first two with a known cover and height).
// Written by get_METAR (main thread), cleared at each call: no layers for a report with none,
// or one that says there is no cloud (SKC, CLR, NSC, NCD, CAVOK).
enum { METAR_FEW = 1, METAR_SCT, METAR_BKN, METAR_OVC, METAR_VV, METAR_COVER_UNKNOWN };
enum { METAR_CLOUD_PLAIN = 0, METAR_CB, METAR_TCU };
enum { METAR_SKY_LAYERS = 8 };
struct metar_layer {
    int cover;  // METAR_FEW .. METAR_VV (vertical visibility: an obscured sky), or unknown ("///")
    int feet;   // height above the station, -1 when the report gives "///"
    int kind;   // METAR_CB, METAR_TCU or plain
};
struct metar_sky_groups {
    int layers;
    metar_layer layer[METAR_SKY_LAYERS];
};
extern metar_sky_groups metar_sky;

// The present weather of the report get_METAR last decoded, as its groups name it, so a briefing
// tells what the report says falls and hides the view. Written by get_METAR (main thread),
// cleared at each call.
enum { METAR_HAZE = 1, METAR_MIST, METAR_SMOKE, METAR_FOG };
enum {
    METAR_RAIN = 1,
    METAR_SNOW,
    METAR_RAIN_AND_SNOW,
    METAR_FREEZING_RAIN,
    METAR_FREEZING_DRIZZLE,
    METAR_ICE_PELLETS,
};
struct metar_present_weather {
    int obscured;        // what hides the view most at the station: METAR_HAZE .. METAR_FOG, 0 none named
    int falls;           // the precipitation named at the station: METAR_RAIN .. METAR_ICE_PELLETS, 0 none
    bool vicinity;       // the heaviest weather kind (the obscuration kind output) is only near it (VC)
    bool variable_wind;  // the wind's direction is variable (VRB): the direction output is drawn at random
};
extern metar_present_weather metar_wx;

// The weather Vantrel starts with (overcast from 5,000 to 8,000 feet, very heavy rain, three
// miles, -5 C at sea level, winds and gusts drawn from kv_rand), into atm and con.sl_T_cel: what
// a fresh installation's first flight flies in and its preferences keep.
void start_weather();

// The set weather at a station without a report, as the briefing and the radio tell it: the
// temperature brought up from its sea-level value, 6.5 degrees a kilometre (2 a thousand feet),
// and the dew point 2 degrees below that a nautical mile of visibility (vis_m metres).
float station_temperature(float sea_level_C, float elevation_m);
float dewpoint_without_report(float temperature_C, float vis_m);

// The weather as Vantrel's weather window, its radio and Skyteller's briefing tell it, so the
// three tell one weather.

// A setting of 0 to 1 (rain, thunderstorms, turbulence, microbursts) in the window's five steps:
// 0 none (0.2 or less), 1 light, 2 moderate, 3 heavy, 4 very heavy (above 0.8).
enum { WX_NONE = 0, WX_LIGHT, WX_MODERATE, WX_HEAVY, WX_VERY_HEAVY };
int weather_step(float setting);

// What falls at a field, in those steps; a report's densities (light, moderate, heavy) are steps
// 1 to 3.
struct weather_fall {
    int precip;     // rain, snow or what the report names
    int storm;      // thunderstorms (and what a report counts with them: hail, squalls, funnel clouds)
    int falls;      // METAR_RAIN .. METAR_ICE_PELLETS
    bool vicinity;  // a report's, seen only near the station
};
// The set weather's rain and thunderstorm settings at a field of field_C: rain above 0 C, snow
// at or below.
weather_fall set_weather_fall(float rain_set, float tstm_set, float field_C);
// A report's: get_METAR's obscuration kind (1 precipitation, 2 thunderstorms) and density, with
// the precipitation its groups named (said, as get_METAR left it), else rain or snow by field_C.
weather_fall report_fall(int obsvis, int obsden, const metar_present_weather &said, float field_C);
// In words, "very heavy snow", "light thunderstorms", "thunderstorms and heavy rain", "freezing
// drizzle", "thunderstorms in the vicinity"; empty when nothing falls.
std::string fall_words(const weather_fall &f);

// A wind speed or gust increment in knots as told: whole knots, truncated.
int told_kts(float kts);
// The gust told with a wind of speed_kts: its speed, the two told figures added, or 0 when the
// increment is less than a knot.
int told_gust_kts(float speed_kts, float increment_kts);
// A cloud base's height above a field (both metres above sea level) as told, in feet: to the
// nearest 500 above 10,000 ft, 100 above 1,000 ft, else 50; never below the field.
int told_cloud_height_ft(float base_m, float field_m);
