// Recorders of what the flight model asks of the subsystems above it: sounds started and
// stopped, smoke puffs and exhaust-trail elements. install() puts them into fm_services
// (keeping the other entries); clear() forgets what was recorded.
#pragma once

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
    float position[3], velocity[3], size, spin, variation;
    int engine;
};

inline std::vector<sound> sounds;
inline std::vector<int> stops;
inline std::vector<puff> puffs;
inline std::vector<trail> trails;

inline void clear()
{
    sounds.clear(), stops.clear(), puffs.clear(), trails.clear();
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
    fm_services.emit_exhaust_trail = [](const float *p, const float *v, float size, float spin, float variation,
                                        int engine) {
        trails.push_back({{p[0], p[1], p[2]}, {v[0], v[1], v[2]}, size, spin, variation, engine});
    };
}

}  // namespace fm_recorders
