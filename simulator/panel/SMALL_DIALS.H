// The needle laws of the small round dials that print their own scale (g-meter, suction, angle
// of attack, radio altimeter, variometers, fuel and flap dials). The panel turns the needle by
// them and the instrument maker prints each face's scale by the same law, so a face reads what
// the needle shows. Angles in degrees clockwise from straight up.
#pragma once

#include <cmath>

// A full vacuum pump's suction, which the suction dial reads in inches of mercury.
inline constexpr float suction_full_inhg = 5.0f;

// One straight piece of a law: the needle at a0 for v0 and at a1 for v1, its ticks every
// `minor`, numbered every `major`.
struct dial_piece {
    float v0, a0, v1, a1, minor, major;
};

struct small_dial {
    int type;
    float pivot_x;      // the needle's pivot from the face's centre, panel units at size 1
    float radius;       // the ticks' outer end from the pivot, as a share of the face's radius
    dial_piece law[2];  // the second piece, where major > 0, takes over from its v0 on
    float shown;        // a numeral is the value times this
    bool absolute;      // numerals without their sign (a variometer's sink reads as its climb)
    const char *names;  // the majors' names, '|' between them, instead of numerals (null: none)
    const char *unit;   // printed under the caption (null: none)
};

inline constexpr small_dial small_dials[] = {
    {329, 0, 1, {{-5, -175, 10, 80, 0.5f, 2}, {}}, 1, false, nullptr, "G"},
    {334, 0, 1, {{0, 0, 500, 165, 50, 100}, {500, 165, 2500, 165 + 2000 * 74 / 1500.0f, 250, 500}}, 0.01f, false,
     nullptr, "FT x100"},
    {337, 0, 1, {{-800, -218, 800, 38, 100, 200}, {}}, 0.01f, true, nullptr, "FPM x100"},
    {338, 0, 1, {{0, -180, suction_full_inhg, 45, 0.5f, 1}, {}}, 1, false, nullptr, "IN HG"},
    {348, 0, 1, {{0, -135, 1, 135, 0.125f, 0.25f}, {}}, 1, false, "E|1/4|1/2|3/4|F", nullptr},
    {349, -34, 0.55f, {{0, 135, 1, 45, 0.25f, 1}, {}}, 1, false, "E|F", nullptr},
    {349, 34, 0.55f, {{0, -135, 1, -45, 0.25f, 1}, {}}, 1, false, "E|F", nullptr},
    {378, 0, 1, {{-30, 270, 30, -90, 5, 10}, {}}, 1, false, nullptr, "DEG"},
    {397, 0, 1, {{-800, -218, 800, 38, 100, 200}, {}}, 0.01f, true, nullptr, "FPM x100"},
    {453, 0, 1, {{0, 0, 1, 135, 0.25f, 1}, {}}, 1, false, "UP|DN", nullptr},
};

// The k-th dial of a type (the twin fuel dial has two needles); null for none.
inline const small_dial *small_dial_of(int type, int k = 0)
{
    for (const small_dial &d : small_dials)
        if (d.type == type && k-- == 0) return &d;
    return nullptr;
}

// The needle's angle at v by the dial's law, each piece carried on past its ends.
inline float small_dial_angle(const small_dial &d, float v)
{
    const dial_piece &p = d.law[1].major > 0 && v >= d.law[1].v0 ? d.law[1] : d.law[0];
    return p.v1 == p.v0 ? p.a0 : p.a0 + (v - p.v0) * (p.a1 - p.a0) / (p.v1 - p.v0);
}
