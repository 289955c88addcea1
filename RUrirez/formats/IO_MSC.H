// The weather report file ("metar.rwx" in the installation folder): the report of the
// known airport nearest a position, decoded into the system's weather values.
#pragma once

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

// What obscures the view in the report get_METAR last decoded: 0 nothing named, 1 mist (BR),
// 2 fog (FG). Written by get_METAR (main thread), cleared at each call.
extern int metar_obscured;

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

// The weather Vantrel starts with (overcast from 5,000 to 8,000 feet, rain, three miles,
// winds drawn from kv_rand), into atm and con.sl_T_cel: also what Skyteller briefs from when it
// has neither a report file nor Vantrel's preferences.
void start_weather();

// The set weather at a station without a report, as the briefing and the radio tell it: the
// temperature brought up from its sea-level value, 6.5 degrees a kilometre (2 a thousand feet),
// and the dew point 2 degrees below that a nautical mile of visibility (vis_m metres).
float station_temperature(float sea_level_C, float elevation_m);
float dewpoint_without_report(float temperature_C, float vis_m);
