// The needle laws of the preset airspeed dials (types 74-79), whose scale is printed on their
// face: the panel turns the needle by them and the instrument maker prints each face's scale by
// the same law, so a face reads what the needle shows. Angles in degrees clockwise from up.
#pragma once

#include <cmath>

// From angle a0 at zero, three segments ending at speeds s, each swept as (fraction ^ e) x
// (its speed span) x k degrees; the last runs on past its end.
struct preset_law {
    float a0, s[3], e[3], k[3];
};

inline constexpr preset_law preset_light200{0, {40, 120, 200}, {1.2f, 1.0f, 0.85f}, {0.75f, 2.2f, 1.425f}};
inline constexpr preset_law preset_light300{0, {60, 140, 300}, {2.0f, 0.95f, 0.95f}, {0.7f, 1.625f, 1.025f}};
inline constexpr preset_law preset_business{0, {60, 200, 400}, {1.2f, 1.0f, 0.86f}, {0.4333f, 1.1f, 0.75f}};
inline constexpr preset_law preset_heavy{-8, {60, 250, 450}, {1.2f, 1.0f, 0.86f}, {0.1333f, 1.2842f, 0.45f}};

// The law of a type; null for a type without one.
inline const preset_law *preset_of(int type)
{
    switch (type) {
    case 74: return &preset_light200;
    case 75: return &preset_light300;
    case 76: case 77: return &preset_business;
    case 78: case 79: return &preset_heavy;
    default: return nullptr;
    }
}

// The needle's angle at speed v (a non-finite speed reads zero), held to 0..360.
inline float preset_angle(const preset_law &l, float v)
{
    if (!std::isfinite(v)) v = 0.0f;
    float angle = l.a0, start = 0.0f;
    for (int seg = 0; seg < 3; ++seg) {
        const float end = l.s[seg];
        if (v >= start) {
            float f = end == start ? 0.5f : (v - start) / (end - start);
            if (seg < 2) f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
            angle += (end - start) * std::pow(f, l.e[seg]) * l.k[seg];
        }
        start = end;
    }
    return angle < 0.0f ? 0.0f : (angle > 360.0f ? 360.0f : angle);
}
