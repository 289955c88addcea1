// The needle laws of the round vertical-speed dials. The panel turns the needle by them and
// the instrument maker prints each dial's scale by the same law, so a face reads what the
// needle shows. Angles in degrees from nine o'clock, a climb clockwise.
#pragma once

#include <cmath>

struct vvi_dial {
    int type;
    float full_fpm, full_deg;      // the needle's stop
    float linear_fpm, linear_deg;  // the even part of the scale about zero (0: none)
    float power;                   // of the rest, beyond the even part
    int kind;                      // the needle drawn
    float x;                       // the pivot's offset from the centre
};

inline constexpr vvi_dial vvi_dials[] = {
    {122, 2000, 160, 0, 0, 1, 17, 0},         {123, 3000, 150, 1000, 70, 1, 17, 0},     {124, 2000, 160, 0, 0, 1, 19, 0},
    {125, 5000, 160, 0, 0, 1, 19, 0},         {126, 6000, 170, 1000, 60, 0.65f, 19, 0}, {127, 2000, 160, 0, 0, 1, 20, 0},
    {128, 5000, 160, 0, 0, 1, 20, 0},         {129, 6000, 170, 1000, 60, 0.65f, 20, 0}, {421, 2000, 160, 0, 0, 1, 19, 0},
    {172, 6000, 70, 1000, 30, 0.65f, 21, 17},
};

// The dial of a type; null for a type without one.
inline const vvi_dial *vvi_dial_of(int type)
{
    for (const vvi_dial &d : vvi_dials)
        if (d.type == type) return &d;
    return nullptr;
}

// The needle's angle at `fpm` (finite), signed as the rate, stopped at the dial's full angle.
inline float vvi_dial_law(const vvi_dial &d, float fpm)
{
    const float m = std::fabs(fpm);
    float a = m < d.linear_fpm ? m / d.linear_fpm * d.linear_deg
                               : d.linear_deg + (d.full_deg - d.linear_deg) *
                                                    std::pow((m - d.linear_fpm) / (d.full_fpm - d.linear_fpm), d.power);
    a = a > d.full_deg ? d.full_deg : a;
    return fpm < 0 ? -a : a;
}
