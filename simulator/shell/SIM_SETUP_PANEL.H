// The rules of the flight set-up panel that hold whatever widget moved the value (private
// to the shell; the panel's tests call them directly).
#pragma once

// A cloud layer edited in feet. Its tops moved: the base follows unless an overcast layer
// (type 4) keeps at least the minimum thickness (none for type 1, else 1,000 ft).
void cloud_tops_moved(int type, float *base_ft, float *tops_ft);
// Its base moved: the tops follow the same way.
void cloud_base_moved(int type, float *base_ft, float *tops_ft);
// Rain moved: storms never exceed it. Storms moved: rain rises to them.
void rain_moved();
void storms_moved();
// Rain and storms only come with an overcast layer.
void weather_needs_overcast();
// The visibility's value text: tenths with the point before the last digit and the word
// for it (language texts 217-224); out holds 500 bytes.
void visibility_text(float nm, char *out);
// The zulu time from the local time, the clock offset and the aircraft's longitude.
float zulu_from_local(float local_s, float offset_hours, float lon);
// A language text's format with one number put in: the first integer conversion takes it,
// any other '%' is written as it stands; out holds 500 bytes.
void format_number(const char *format, int value, char *out);
