// Recorders of what the flight model asks of the subsystems above it: sounds started and
// stopped, smoke puffs, exhaust-trail elements and the air-traffic-control steps, with sound
// lengths and an ATC state the test sets. install() puts them into fm_services (keeping the
// other entries); clear() forgets what was recorded and sets ATC idle, every length 0.
#pragma once

#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"

namespace fm_recorders {

struct sound {
    int channel, loop;
    float pitch, volume;
};
struct puff {
    float x, y, z, vx, vy, vz, miny, size, dsize, agemax;
    int color;
    float alpha;
    int isrev;
};
struct trail {
    float position[3], velocity[3], size, grow, life;
    int engine;
};

inline std::vector<sound> sounds;
inline std::vector<int> stops;
inline std::vector<puff> puffs;
inline std::vector<trail> trails;
// "step 0", "reply <request>", "lso", in call order.
inline std::vector<std::string> atc_calls;
inline int engine_sound_updates;
// Set by the test: seconds of each channel's sound, the flight-plan exchange, the pending request.
inline float sound_lengths[109];
inline int atc_active;
inline std::string atc_request;

inline void clear()
{
    sounds.clear(), stops.clear(), puffs.clear(), trails.clear(), atc_calls.clear();
    engine_sound_updates = 0;
    for (float &l : sound_lengths) l = 0.0f;
    atc_active = 0;
    atc_request.clear();
}

inline void install()
{
    clear();
    fm_services.play_sound = [](int c, int loop, float pitch, float volume) {
        sounds.push_back({c, loop, pitch, volume});
    };
    fm_services.stop_sound = [](int c) { stops.push_back(c); };
    fm_services.add_puff = [](float x, float y, float z, float vx, float vy, float vz, float miny, float size,
                              float dsize, float agemax, int color, float alpha, int isrev) {
        puffs.push_back({x, y, z, vx, vy, vz, miny, size, dsize, agemax, color, alpha, isrev});
    };
    fm_services.emit_exhaust_trail = [](const float *p, const float *v, float size, float grow, float life,
                                        int engine) {
        trails.push_back({{p[0], p[1], p[2]}, {v[0], v[1], v[2]}, size, grow, life, engine});
    };
    fm_services.update_engine_sounds = [](float, float, float) { ++engine_sound_updates; };
    fm_services.sound_length = [](int c) { return c >= 0 && c < 109 ? sound_lengths[c] : 0.0f; };
    fm_services.atc_flight_plan_active = [] { return atc_active; };
    fm_services.atc_pilot_request = []() -> const char * { return atc_request.empty() ? nullptr : atc_request.c_str(); };
    fm_services.atc_flight_plan_step = [](int step) { atc_calls.push_back("step " + std::to_string(step)); };
    fm_services.atc_reply = [](const char *r) { atc_calls.push_back(std::string("reply ") + r); };
    fm_services.atc_lso_calls = [] { atc_calls.push_back("lso"); };
}

}  // namespace fm_recorders
