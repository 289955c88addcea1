// The flight-test card: each aircraft flown without a window through the figures its type
// publishes (stall speeds, maximum level speed or cruise, best climb, take-off and landing
// distances, best glide), measured against the aircraft maker's table of them.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// One figure of the card.
struct card_line {
    std::string aircraft;   // the aircraft's path below the installation
    std::string figure;     // what was measured
    std::string unit;
    float published = 0.0f;
    float measured = 0.0f;  // not a number when it could not be measured
    float band = 0.0f;      // the share of the published figure the measured one may be off
    std::string why;        // what stopped the measurement, when it stopped
    bool limit = false;     // the published figure is a limit the measured one stays under
    bool least = false;     // the published figure is a least the measured one stays at or above
    bool within() const;    // a line without a published figure (not a number) is only shown
};

// The published figures file: lines of path, name, number and note, tab-separated.
struct card_aircraft {
    std::string path;
    std::vector<std::pair<std::string, float>> figures;
    float get(const char *name) const;  // 0 when the table gives none
};
// Reads the figures file; false (with *error) when it cannot be read or holds a bad line.
bool card_read_figures(const std::string &file, std::vector<card_aircraft> *out, std::string *error);

// Whether a name given for the card means the aircraft at `path`: its whole path below the
// installation or its file's name without the folders and ".acf" ("B-52G NASA").
bool card_names(const std::string &name, const std::string &path);

// Flies the card of one aircraft (the installation already set up as the simulator sees it):
// every figure its table gives, or, short, the ones of `short_figures` ("stall", "climb",
// "takeoff", "glide"). Appends the lines; false when the aircraft cannot be loaded.
bool card_fly(const card_aircraft &a, const std::vector<std::string> &short_figures, std::vector<card_line> *out);

// The card's take-off at the maximum mass: engines run up 10 s on the brakes at full power with
// the take-off flaps, the fuel the run-up burns given back at brake release (a maximum
// take-off mass is a brake-release mass); rotated at 1.1 times the stall speed of that flap to
// 10 degrees of pitch, and once off the ground the climb-out to 50 ft at 1.2 times that stall
// speed at the mass flown (the speed the take-off charts are flown at: the pitch rises while
// faster and falls while slower); the pedals hold the runway's centre line throughout. The
// ground roll and the distances to 35 and 50 ft (m), not numbers where not reached or where the
// aircraft strayed past the half-width of a 45 m runway (*why says which), the mass at brake
// release (kg) and the farthest the aircraft strayed from the centre line (m).
struct card_takeoff_run {
    float roll_m, over35_m, over50_m, release_kg, off_line_m;
};
card_takeoff_run card_takeoff(const card_aircraft &a, std::string *why);

// The best of a sweep of speeds (kt) from `from` up to `to` by `step`: `fly` gives the figure at
// a speed (not a number where it cannot be flown), the best figure is returned and its speed
// put in `best_at`. While the best is the last speed flown the curve has not turned over
// yet, so the sweep goes on past `to`, up to `limit`. Where the speeds either side of the best
// were flown too, the best and its speed are the top of the parabola through the three. Not a
// number when no speed flies.
float card_sweep_best(float from, float to, float step, float limit, const std::function<float(float)> &fly,
                      float *best_at);

// The best vertical speed (m/s) of a rotorcraft's collective steps, given in rising order as
// (engine power W, steady vertical speed m/s): each step's whose power is within `max_w` (every
// step's when it is 0) and the vertical speed at `max_w` read between the last step within it
// and the first beyond. Not a number when no step is within.
float card_best_within_power(const std::vector<std::pair<float, float>> &steps, float max_w);

// What physics allows a steady glide, read from the one slot 0 flies now (trimmed): its
// lift-to-drag ratio; its drag over the least induced drag of its span b, that of an elliptic
// load, L^2 / (q pi b^2) (a rotor's span its disc's diameter), under which no aircraft flies;
// and the ceiling its span and wetted area S put on its lift-to-drag ratio, 0.5 sqrt(pi b^2 /
// (Cf S)), the best that induced drag leaves with the whole wetted surface at a turbulent flat
// plate's skin friction Cf at the Reynolds number of the aircraft's longest body or chord. Not
// numbers where it does not descend.
struct glide_bounds {
    float lift_to_drag, over_least_induced, ceiling;
    float span_m, wetted_m2, skin_friction;
};
glide_bounds card_glide_bounds();

// The best glide of an aircraft at its maximum mass, its engines off (a rotorcraft's at the
// lowest collective that keeps its rotor between its green arc and its red line), in sea
// level's air, over calibrated speeds from 1.2 times its published stall speed (else its
// file's, else the loaded aircraft's estimate) in steps of a tenth of it, on while the last
// is the best: the bounds at the best ratio's speed (kt, in *speed_kts), each speed flown and
// its bounds given to `each`. Not numbers (and *why says why) where no speed glides.
glide_bounds card_best_glide_engines_off(const card_aircraft &a, float *speed_kts, std::string *why,
                                         const std::function<void(float, const glide_bounds &)> &each = nullptr);

// The card as a table: figure, published, measured, deviation, and whether it is in its band.
std::string card_table(const std::vector<card_line> &lines);
