// The sky colours the simulator samples from "skycolors.bmp": per sky state (0 Earth day,
// 1 sun at 4 degrees, 2 sun at -1 degree, 3 night, 4-7 the same under overcast, 8 Mars day,
// 9 Mars night) the ten elevation bands of the sky from the horizon up, the ambient and
// diffuse light and the water. The picture maker writes them; the tests read them back.
#pragma once

namespace sky_colors {

// Where each value lies in the picture (rows from the bottom, as the loader stores them).
constexpr int block_width = 14;
constexpr int water_x = 7, water_y = 12;
constexpr int ambient_x = 4, diffuse_x = 10, light_y = 19;
constexpr int sky_x = 7;
constexpr int sky_rows[10] = {33, 57, 82, 106, 131, 155, 180, 204, 229, 253};

struct state {
    unsigned char horizon[3], zenith[3];  // the bands blend from the horizon to the zenith
    unsigned char ambient[3], diffuse[3];
    unsigned char water[3];
};

constexpr state states[10] = {
    {{178, 204, 230}, {60, 110, 190}, {110, 110, 120}, {250, 245, 235}, {40, 70, 100}},  // day
    {{235, 180, 130}, {80, 110, 170}, {100, 90, 90}, {240, 190, 140}, {50, 60, 80}},    // low sun
    {{200, 110, 80}, {30, 40, 90}, {60, 50, 60}, {150, 90, 80}, {30, 30, 50}},          // sunset
    {{20, 22, 35}, {2, 3, 10}, {10, 10, 18}, {18, 18, 30}, {5, 6, 12}},                 // night
    {{150, 155, 160}, {120, 125, 130}, {120, 120, 125}, {170, 170, 170}, {50, 60, 70}}, // overcast day
    {{150, 130, 120}, {100, 100, 110}, {100, 95, 95}, {150, 130, 120}, {45, 50, 60}},
    {{90, 75, 75}, {50, 50, 60}, {60, 55, 60}, {90, 75, 75}, {25, 25, 35}},
    {{12, 12, 15}, {4, 4, 6}, {12, 12, 15}, {15, 15, 18}, {4, 4, 6}},
    {{220, 180, 140}, {160, 110, 80}, {120, 100, 90}, {255, 225, 190}, {90, 60, 40}},    // Mars day
    {{30, 20, 20}, {5, 4, 6}, {15, 12, 12}, {25, 20, 18}, {8, 6, 5}},                    // Mars night
};

// Band b (0 horizon .. 9) of state c: one channel.
constexpr unsigned char sky(int c, int b, int ch)
{
    return static_cast<unsigned char>(states[c].horizon[ch] +
                                      (states[c].zenith[ch] - states[c].horizon[ch]) * b / 9);
}

}  // namespace sky_colors
