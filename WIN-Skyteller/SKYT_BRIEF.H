// Composing the briefing: the request and the three weather sections.
#pragma once

extern char req[500], dep[500], enr[500], arr[500];
// Decoded weather of the last section that the shared records do not hold.
extern float wxr_ztime, wxr_baro;
extern int wxr_obsvis, wxr_obsden;

// Set when prep_plane read the chosen aircraft: the request names it by its tail number and
// name; without one it says that none was found.
extern int plane_read;
// Set when the briefing's weather is the standard day (a fresh installation has neither a
// METAR file nor the simulator's preferences).
extern int standard_weather;

// Loads the chosen aircraft (set.plane_path) into pln[0] and sets the cruise speed from it; 1
// when read. A file that does not read is named in a notice, and the aircraft field goes back to
// the aircraft read before (none: "untitled.acf"), which stays in pln[0].
int prep_plane();
// The standard day: 15 C and 29.92 inches of mercury at sea level, the temperature falling
// 6.5 C per kilometre of a station's elevation; clear skies, 10 nm, no rain, calm.
void standard_day();
// Writes the four texts for the chosen airports, aircraft and altitude; 0 (with a
// notice) when either airport has no runway to brief for.
int make_the_report();
// Appends the weather near (lat, lon) to text; which: 0 departure, 1 en route, 2 destination.
void spit_a_field(float lat, float lon, char *text, int which);
// 1 when pattern occurs in text.
int find_str(const char *pattern, const char *text);
