// The layout of the instrument atlas, one table for its maker and the panel: make_instruments
// draws the images by it, make_atlas_tables writes its needle and sprite tables as the header
// the panel compiles in, and both stop on two rectangles that overlap in one image.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "HL_FONT_TABLE.H"
#include "MAKER_FILES.H"

namespace instrument_atlas {

// The two 512 x 512 atlas images the panel draws its moving parts from: the point-sampled one
// (cell fonts, sprites, scale ticks) and the linearly filtered one (needles, compass cards,
// drum and heading strips, the counter fonts). Texel rows count from the image bottom.
enum atlas_image { NEAR = 1, LINEAR = 2 };

// A needle kind: its texel rectangle, the share of its length below the pivot, and whether
// the panel tints it (palette 49, a lit needle) instead of drawing it in palette 0.
struct needle_row {
    int kind;
    float x1, x2, y1, y2, pivot;
    int tinted;
};
inline constexpr float third = 0.3333f;
inline const needle_row needle_rows[] = {
    {6, 88, 99, 0, 98, third, 0},      {7, 101, 110, 0, 98, third, 0},   {8, 112, 121, 0, 98, third, 0},
    {9, 123, 132, 0, 98, third, 0},    {10, 134, 145, 0, 98, third, 0},  {11, 147, 158, 0, 98, third, 0},
    {12, 160, 169, 0, 98, third, 0},   {13, 171, 180, 0, 98, third, 0},  {14, 182, 191, 0, 98, third, 0},
    {15, 193, 220, 0, 88, 0.5f, 0},    {16, 193, 204, 90, 133, 0, 0},    {17, 222, 233, 0, 98, third, 0},
    {18, 235, 244, 0, 98, third, 0},   {19, 246, 255, 0, 98, third, 0},  {20, 257, 266, 0, 98, third, 0},
    {21, 367, 373, 84, 135, 0, 1},     {22, 268, 283, 0, 98, 0.5f, 0},   {23, 285, 300, 0, 98, 0.5f, 0},
    {24, 302, 317, 0, 98, 0.5f, 0},    {25, 438, 451, 146, 161, 0.5f, 0}, {27, 453, 466, 146, 161, 0.5f, 0},
    {29, 468, 481, 146, 161, 0.5f, 0}, {31, 483, 496, 146, 161, 0.5f, 0}, {33, 498, 511, 146, 161, 0.5f, 0},
    {26, 438, 451, 129, 144, 0.5f, 1}, {28, 453, 466, 129, 144, 0.5f, 1}, {30, 468, 481, 129, 144, 0.5f, 1},
    {32, 484, 497, 129, 144, 0.5f, 1}, {34, 499, 512, 129, 144, 0.5f, 1}, {35, 381, 438, 0, 121, 0.5f, 0},
    {37, 440, 445, 0, 121, 0.5f, 0},   {36, 447, 504, 0, 121, 0.5f, 1},  {38, 506, 512, 0, 121, 0.5f, 1},
    {39, 410, 420, 169, 241, 0.5f, 0}, {40, 421, 430, 169, 241, 0.5f, 1}, {41, 319, 326, 0, 47, third, 0},
    {42, 328, 335, 0, 47, third, 0},   {43, 337, 343, 0, 47, third, 0},  {44, 175, 183, 187, 196, 0.5f, 1},
    {45, 375, 379, 84, 135, third, 1}, {46, 6, 22, 1, 16, 0.5f, 1},      {47, 6, 22, 19, 34, 0.5f, 1},
    {48, 6, 22, 37, 52, 0.5f, 1},      {49, 6, 22, 55, 70, 0.5f, 1},     {50, 402, 421, 129, 161, 0.5f, 1},
    {51, 381, 400, 129, 161, 0.5f, 1}, {52, 50, 66, 97, 113, 0.5f, 1},   {53, 66, 78, 97, 113, 0.5f, 1},
    {54, 319, 326, 84, 152, 0, 0},     {55, 423, 436, 128, 144, 0.5f, 1}, {56, 175, 183, 199, 208, 0.5f, 1},
    {57, 352, 357, 84, 117, third, 0}, {58, 359, 365, 84, 117, third, 0}, {59, 206, 213, 90, 133, third, 0},
    {60, 213, 220, 90, 133, third, 0}, {61, 344, 350, 84, 135, 0, 0},    {62, 345, 352, 0, 47, 0, 0},
    {63, 354, 360, 0, 47, 0, 0},       {64, 362, 369, 0, 47, 0, 0},      {65, 371, 378, 0, 47, third, 0},
    {66, 431, 450, 177, 233, 0, 0},    {67, 24, 40, 0, 36, 1, 0},        {69, 56, 72, 0, 36, 1, 0},
    {68, 40, 56, 0, 36, 0, 0},         {70, 72, 88, 0, 36, 0, 0},        {71, 24, 40, 44, 80, 1, 0},
    {73, 56, 72, 44, 80, 1, 0},        {72, 40, 56, 44, 80, 0, 0},       {74, 72, 88, 44, 80, 0, 0},
};

// A sprite row: the types it serves (and one state, or -1 for a bank of `states` cells), its
// centre and half extents in texels, the palette colour and the atlas copy it is read from.
// A bank's cell k lies k x dx to the right and k x dy lower; a run of types steps type_dy lower
// per type after the first.
enum sprite_look { LOOK_SWITCH, LOOK_FRAME, LOOK_BALL, LOOK_ENGAGE, LOOK_TOGGLE_ON, LOOK_SELECTOR, LOOK_GEAR_HANDLE,
                   LOOK_HANDLE_BLACK, LOOK_HANDLE_BLUE, LOOK_HANDLE_RED, LOOK_HANDLE_GREY, LOOK_HANDLE_WHITE, LOOK_POINTER,
                   LOOK_WHEEL_UPRIGHT, LOOK_WHEEL_ACROSS, LOOK_ANNUNCIATOR, LOOK_KEY_LAMP, LOOK_MARKER_LENS, LOOK_MODE_MARK,
                   LOOK_INDICATOR, LOOK_GEAR_LAMP, LOOK_INDEXER, LOOK_SOURCE_MARK, LOOK_GEAR_SYMBOL };
struct sprite_row {
    int type_lo, type_hi, state, states;
    float cx, cy, hw, hh;
    int colour, linear;
    float dx, dy, type_dy;
    sprite_look look;
};
inline const sprite_row sprite_rows[] = {
    // The toggle switches, on: the lever up in its slot over the face's lever down.
    {1, 4, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {7, 10, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {12, 13, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {15, 16, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {29, 33, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {387, 389, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {411, 411, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {436, 436, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {446, 447, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {450, 450, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {456, 456, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {459, 459, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {466, 472, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    // The rotary selectors and the magneto switch: the knob's pointer at each position, 45
    // degrees apart from up and to the left, clockwise.
    {5, 6, -1, 7, 150, 180, 10, 10, 0, 0, 22, 0, 0, LOOK_SELECTOR},
    {24, 28, -1, 7, 150, 180, 10, 10, 0, 0, 22, 0, 0, LOOK_SELECTOR},
    {34, 38, -1, 7, 150, 180, 10, 10, 0, 0, 22, 0, 0, LOOK_SELECTOR},
    {393, 396, -1, 7, 150, 180, 10, 10, 0, 0, 22, 0, 0, LOOK_SELECTOR},
    {398, 398, -1, 7, 150, 180, 10, 10, 0, 0, 22, 0, 0, LOOK_SELECTOR},
    {403, 403, -1, 7, 150, 180, 10, 10, 0, 0, 22, 0, 0, LOOK_SELECTOR},
    {415, 416, -1, 7, 150, 180, 10, 10, 0, 0, 22, 0, 0, LOOK_SELECTOR},
    {422, 433, -1, 7, 150, 180, 10, 10, 0, 0, 22, 0, 0, LOOK_SELECTOR},
    {438, 439, -1, 7, 150, 180, 10, 10, 0, 0, 22, 0, 0, LOOK_SELECTOR},
    // The gear handles: up (0) and down (1).
    {20, 21, -1, 2, 380, 180, 8, 14, 0, 0, 20, 0, 0, LOOK_GEAR_HANDLE},
    // The levers' and flap handles' grips (state 0), drawn a texel a unit, in the levers' colours.
    {47, 48, 0, 1, 372, 150, 11, 6, 0, 0, 0, 0, 0, LOOK_HANDLE_BLACK},
    {49, 50, 0, 1, 396, 150, 11, 6, 0, 0, 0, 0, 0, LOOK_HANDLE_BLUE},
    {51, 52, 0, 1, 420, 150, 11, 6, 0, 0, 0, 0, 0, LOOK_HANDLE_RED},
    {53, 61, 0, 1, 444, 150, 11, 6, 0, 0, 0, 0, 0, LOOK_HANDLE_GREY},
    {458, 458, 0, 1, 444, 150, 11, 6, 0, 0, 0, 0, 0, LOOK_HANDLE_GREY},
    {62, 64, 0, 1, 468, 150, 11, 6, 0, 0, 0, 0, 0, LOOK_HANDLE_WHITE},
    // The pointers: the flap indicator's, the sweep and vector indicators' (state 1 of their
    // levers), the elevator and rotor trim's across their travel, the rudder and aileron trim's.
    {65, 65, 0, 1, 495, 150, 8, 2, 0, 0, 0, 0, 0, LOOK_POINTER},
    {58, 59, 1, 1, 410, 130, 4, 2, 0, 0, 0, 0, 0, LOOK_POINTER},
    {458, 458, 1, 1, 410, 130, 4, 2, 0, 0, 0, 0, 0, LOOK_POINTER},
    {67, 67, 0, 1, 372, 130, 6, 2, 0, 0, 0, 0, 0, LOOK_POINTER},
    {73, 73, 0, 1, 372, 130, 6, 2, 0, 0, 0, 0, 0, LOOK_POINTER},
    {69, 69, 0, 1, 390, 130, 2, 6, 0, 0, 0, 0, 0, LOOK_POINTER},
    {71, 71, 0, 1, 390, 130, 2, 6, 0, 0, 0, 0, 0, LOOK_POINTER},
    // The trim wheels turning: two frames of their ridges, upright (elevator, rotor) and across.
    {66, 66, -1, 2, 470, 180, 6, 24, 0, 0, 16, 0, 0, LOOK_WHEEL_UPRIGHT},
    {72, 72, -1, 2, 470, 180, 6, 24, 0, 0, 16, 0, 0, LOOK_WHEEL_UPRIGHT},
    {68, 68, -1, 2, 330, 150, 14, 6, 0, 0, 0, 14, 0, LOOK_WHEEL_ACROSS},
    {70, 70, -1, 2, 330, 150, 14, 6, 0, 0, 0, 14, 0, LOOK_WHEEL_ACROSS},
    {369, 370, -1, 2, 207, 15, 15, 15, 0, 0, 32, 0, 0, LOOK_SWITCH},
    // The gear lights' lens lit: red while the leg is in transit (0), green down and locked (1),
    // over the face's unlit lens; state 1 is also the load gauge's lit segment.
    {22, 23, -1, 3, 164, 364, 4, 4, 49, 0, 0, 7, 0, LOOK_GEAR_LAMP},
    // The radio stack's key lamps, each cell the size of its key: the lamp along the key's top
    // lit, which the face draws unlit over the key's caption. The audio panels' keys (COM1,
    // COM2, NAV1, NAV2, ADF1, ADF2, DME, marker tones), the multi-radio heads' receiver keys
    // (NAV1, NAV2, COM1, COM2, ADF1, ADF2), the GPS units' mode keys (APT, VOR, NDB, FIX) and the
    // DME heads' mode and receiver keys (one cell for every key).
    {211, 211, -1, 8, 7, 101, 5, 5, 49, 0, 12, 0, 0, LOOK_KEY_LAMP},
    {212, 212, -1, 8, 321, 296, 8, 8, 49, 0, 18, 0, 0, LOOK_KEY_LAMP},
    {231, 231, -1, 6, 328, 370, 8, 8, 49, 0, 18, 0, 0, LOOK_KEY_LAMP},
    // 231's indicators above its receiver keys (states 10-15, one cell), lit over the face's.
    {231, 231, 10, 1, 210, 116, 3, 2, 49, 0, 0, 0, 0, LOOK_INDICATOR},
    {231, 231, 11, 1, 210, 116, 3, 2, 49, 0, 0, 0, 0, LOOK_INDICATOR},
    {231, 231, 12, 1, 210, 116, 3, 2, 49, 0, 0, 0, 0, LOOK_INDICATOR},
    {231, 231, 13, 1, 210, 116, 3, 2, 49, 0, 0, 0, 0, LOOK_INDICATOR},
    {231, 231, 14, 1, 210, 116, 3, 2, 49, 0, 0, 0, 0, LOOK_INDICATOR},
    {231, 231, 15, 1, 210, 116, 3, 2, 49, 0, 0, 0, 0, LOOK_INDICATOR},
    {474, 474, -1, 6, 7, 116, 5, 5, 49, 0, 12, 0, 0, LOOK_KEY_LAMP},
    {232, 233, -1, 4, 90, 116, 5, 5, 49, 0, 12, 0, 0, LOOK_KEY_LAMP},
    {235, 238, 0, 1, 150, 116, 5, 5, 49, 0, 0, 0, 0, LOOK_KEY_LAMP},
    {454, 454, 0, 1, 150, 116, 5, 5, 49, 0, 0, 0, 0, LOOK_KEY_LAMP},
    // The action buttons' lamps (jettison, rockets, rudder and aileron trim reset, brakes), lit
    // while the action goes on, over the key their face draws.
    {11, 11, -1, 1, 482, 298, 12, 12, 49, 0, 0, 0, 0, LOOK_KEY_LAMP},
    {14, 14, -1, 1, 482, 298, 12, 12, 49, 0, 0, 0, 0, LOOK_KEY_LAMP},
    {17, 19, -1, 1, 482, 298, 12, 12, 49, 0, 0, 0, 0, LOOK_KEY_LAMP},
    // The marker beacon lamps: outer (blue), middle (amber), inner (white), each its lens lit
    // with its letter, over the face's unlit lens.
    {213, 214, -1, 3, 399, 214, 9, 6, 49, 0, 18, 0, 0, LOOK_MARKER_LENS},
    {185, 187, 1, 1, 419, 267, 29, 10, 49, 0, 0, 0, 0, LOOK_FRAME},
    {371, 373, 1, 1, 419, 267, 29, 10, 49, 0, 0, 0, 0, LOOK_FRAME},
    // The stall warning's lens lit with its caption, over the face's unlit one.
    {339, 339, -1, 1, 461, 214, 12, 7, 49, 0, 0, 0, 0, LOOK_ANNUNCIATOR},
    // The annunciators lit: each its own lens in the lit colour with its caption, over the
    // picture's unlit lens of the same size and caption.
    {355, 358, -1, 1, 288, 60, 28, 8, 49, 0, 0, 0, 17, LOOK_ANNUNCIATOR},
    {359, 362, -1, 1, 348, 60, 28, 8, 49, 0, 0, 0, 17, LOOK_ANNUNCIATOR},
    {363, 366, -1, 1, 408, 60, 28, 8, 49, 0, 0, 0, 17, LOOK_ANNUNCIATOR},
    {367, 367, -1, 1, 468, 60, 28, 8, 49, 0, 0, 0, 0, LOOK_ANNUNCIATOR},
    {376, 376, -1, 1, 468, 43, 28, 8, 49, 0, 0, 0, 0, LOOK_ANNUNCIATOR},
    {386, 386, -1, 1, 468, 26, 28, 8, 49, 0, 0, 0, 0, LOOK_ANNUNCIATOR},
    {103, 105, -1, 1, 300, 120, 5, 5, 0, 0, 0, 0, 0, LOOK_BALL},
    // The variometer's tone switch and the display pages' lit page button share pictures.
    {337, 337, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    {397, 397, -1, 1, 15, 59, 5, 13, 0, 0, 0, 0, 0, LOOK_TOGGLE_ON},
    // The display pages' buttons: the chosen page's key lamp lit, a cell the size of the key.
    {206, 210, -1, 1, 399, 350, 20, 10, 49, 0, 0, 0, 0, LOOK_KEY_LAMP},
    // The approach indexer's three lights, each over its unlit shape on the face: the green
    // chevron pointing down (angle of attack high), the amber ring (on speed) and the red chevron
    // pointing up (low).
    {437, 437, -1, 3, 330, 320, 9, 7, 49, 0, 20, 0, 0, LOOK_INDEXER},
    // The mode marks lit on the glass: the GPS HM unit's mode (APT, VOR, NDB, FIX) and the DME
    // heads' units after each read-out (1 the frequency, 2 the distance, 3 the speed, 4 the time).
    {234, 234, -1, 4, 120, 100, 9, 4, 49, 0, 20, 0, 0, LOOK_MODE_MARK},
    {235, 238, 1, 1, 170, 116, 4, 3, 49, 0, 0, 0, 0, LOOK_MODE_MARK},
    {454, 454, 1, 1, 170, 116, 4, 3, 49, 0, 0, 0, 0, LOOK_MODE_MARK},
    {235, 238, 2, 1, 180, 116, 4, 3, 49, 0, 0, 0, 0, LOOK_MODE_MARK},
    {454, 454, 2, 1, 180, 116, 4, 3, 49, 0, 0, 0, 0, LOOK_MODE_MARK},
    // The speed's mark a texel narrower each side: on the N12 head the time follows it closely.
    {235, 238, 3, 1, 190, 116, 3, 3, 49, 0, 0, 0, 0, LOOK_MODE_MARK},
    {454, 454, 3, 1, 190, 116, 3, 3, 49, 0, 0, 0, 0, LOOK_MODE_MARK},
    {235, 238, 4, 1, 200, 116, 4, 3, 49, 0, 0, 0, 0, LOOK_MODE_MARK},
    {454, 454, 4, 1, 200, 116, 4, 3, 49, 0, 0, 0, 0, LOOK_MODE_MARK},
    // The transponder's mode knob in its four positions (off, standby, on, test), its index
    // toward the mark the face prints for each, 45 degrees apart from up and to the left.
    {239, 241, -1, 4, 270, 86, 8, 8, 0, 0, 18, 0, 0, LOOK_SELECTOR},
    {475, 475, -1, 4, 270, 86, 8, 8, 0, 0, 18, 0, 0, LOOK_SELECTOR},
    // Autopilot engage buttons' lamp bar: dark, armed, engaged.
    {242, 271, -1, 3, 360, 86, 12, 10, 0, 0, 26, 0, 0, LOOK_ENGAGE},
    {399, 401, -1, 3, 360, 86, 12, 10, 0, 0, 26, 0, 0, LOOK_ENGAGE},
    {441, 443, -1, 3, 360, 86, 12, 10, 0, 0, 26, 0, 0, LOOK_ENGAGE},
    // Autopilot annunciators, lit: each its own lens and caption, as the annunciators above.
    {272, 275, 1, 1, 56, 70, 22, 6, 49, 0, 0, 0, 14, LOOK_ANNUNCIATOR},
    {276, 279, 1, 1, 106, 70, 22, 6, 49, 0, 0, 0, 14, LOOK_ANNUNCIATOR},
    {280, 281, 1, 1, 156, 70, 22, 6, 49, 0, 0, 0, 14, LOOK_ANNUNCIATOR},
    {402, 402, 1, 1, 156, 42, 22, 6, 49, 0, 0, 0, 0, LOOK_ANNUNCIATOR},
    {444, 444, 1, 1, 156, 28, 22, 6, 49, 0, 0, 0, 0, LOOK_ANNUNCIATOR},
    // Lit on the EFIS glass: the DME boxes' source (ADF in the ADF read-out's blue, VOR in the
    // NAV read-out's green) and the gear symbol (UP, then the three legs down in green).
    {176, 177, -1, 2, 20, 205, 9, 6, 49, 0, 20, 0, 0, LOOK_SOURCE_MARK},
    {184, 184, -1, 2, 100, 205, 8, 8, 49, 0, 18, 0, 0, LOOK_GEAR_SYMBOL},
    // The map's layer keys: a shown layer's key lamp lit, a cell the size of the key.
    {192, 192, 0, 1, 100, 228, 6, 7, 49, 0, 0, 0, 0, LOOK_KEY_LAMP},
};

// The rotary selectors' positions, which their faces mark where the knob sprite's index points
// (state k at 45 degrees left of up, then 45 degrees clockwise a step).
struct selector_positions_row {
    int type_lo, type_hi, positions;
};
inline const selector_positions_row selector_positions[] = {
    {5, 5, 6},       {6, 6, 3},       {24, 24, 2},     {25, 25, 3},     {26, 26, 2},     {27, 27, 3},
    {28, 28, 7},     {34, 36, 5},     {37, 37, 3},     {38, 38, 5},     {393, 393, 3},   {394, 394, 5},
    {395, 395, 4},   {396, 396, 5},   {398, 398, 4},   {403, 403, 3},   {415, 416, 2},   {422, 422, 2},
    {423, 428, 3},   {429, 432, 4},   {433, 433, 5},   {438, 439, 4},
};
inline int selector_positions_of(int type)
{
    for (const selector_positions_row &r : selector_positions)
        if (type >= r.type_lo && type <= r.type_hi) return r.positions;
    return 0;
}

// The caption of a radio stack key whose lamp the atlas lights (state k of its bank), or of a mode
// mark; null for none.
inline const char *radio_key_caption(int type, int k)
{
    static const char *const audio[8] = {"COM1", "COM2", "NAV1", "NAV2", "ADF1", "ADF2", "DME", "MKR"};
    static const char *const receivers[6] = {"NAV1", "NAV2", "COM1", "COM2", "ADF1", "ADF2"};
    static const char *const gps[4] = {"APT", "VOR", "NDB", "FIX"};
    static const char *const dme_units[5] = {nullptr, "MHZ", "NM", "KT", "MIN"};
    if (k < 0) return nullptr;
    if ((type == 211 || type == 212) && k < 8) return audio[k];
    if ((type == 231 || type == 474) && k < 6) return receivers[k];
    if (type >= 232 && type <= 234 && k < 4) return gps[k];
    if (((type >= 235 && type <= 238) || type == 454) && k < 5) return dme_units[k];
    return nullptr;
}

// Whether a key's lamp lights warm white (the audio panels' and the action buttons') or green.
inline bool warm_key_lamp(int type) { return type == 211 || type == 212 || type == 11 || type == 14 || (type >= 17 && type <= 19); }

// The look of the sprite a type's state draws, or -1 when it has none.
inline int sprite_look_of(int type, int state)
{
    for (const sprite_row &r : sprite_rows) {
        if (type < r.type_lo || type > r.type_hi) continue;
        if (r.state >= 0 ? state == r.state : (state >= 0 && state < r.states)) return r.look;
    }
    return -1;
}

// The moving map's symbol cells, 14 x 14 texels from their low corner (s1, t1).
enum map_symbol { MAP_NDB, MAP_VOR, MAP_FIX, MAP_AIRPORT, MAP_SHIP };
struct map_symbol_row {
    const char *name;
    int image;
    float s1, t1;
    map_symbol look;
};
inline const map_symbol_row map_symbol_rows[] = {
    {"map NDB", NEAR, 56, 231, MAP_NDB},          {"map VOR", NEAR, 41, 215, MAP_VOR},
    {"map fix", NEAR, 41, 231, MAP_FIX},          {"map airport", NEAR, 56, 215, MAP_AIRPORT},
    {"map ship", LINEAR, 7, 91, MAP_SHIP},
};

// The generated scales' tick cells (near image) and the counter's minus mark (linear image).
struct plain_rect {
    const char *name;
    int image;
    float x1, y1, x2, y2;
};
inline const plain_rect plain_rects[] = {
    {"major tick", NEAR, 330, 98, 333, 108},
    {"minor tick", NEAR, 338, 98, 341, 108},
    {"minus mark", LINEAR, 81, 124, 84, 129},
    {"transponder reply lamp", NEAR, 160, 325, 168, 333},
    {"card 0", LINEAR, 1, 258, 118, 375},
    {"card 1", LINEAR, 122, 258, 239, 375},
    {"drum strip", LINEAR, 246, 266, 252, 366},
    {"compass-card strip", LINEAR, 0, 231, 184, 241},
    {"heading strip", LINEAR, 0, 242, 512, 256},
    // The attitude indicators: horizon cards (sky above row 384, 1.6 texels a degree of pitch,
    // 40 degrees either way), their bank rings, the director's V-bars and the aircraft symbols.
    {"horizon card", LINEAR, 256, 256, 384, 512},
    {"glass horizon card", LINEAR, 384, 256, 512, 512},
    {"bank ring", LINEAR, 0, 384, 128, 512},
    {"glass bank ring", LINEAR, 128, 384, 256, 512},
    {"director bars", LINEAR, 80, 169, 156, 224},
    {"aircraft symbols", LINEAR, 0, 169, 77, 225},
    // Drawn over the attitude indicators last, a texel a unit: the card instruments' bezel ring
    // with the adjustment knob at its lower right, the glass horizons' frame with rounded corners.
    {"attitude bezel", NEAR, 2, 252, 130, 380},
    {"glass mask", NEAR, 178, 252, 306, 380},
};


struct named_rect {
    std::string name;
    int image;
    float x1, y1, x2, y2;
};

inline std::vector<named_rect> atlas_rects()
{
    std::vector<named_rect> r;
    for (const font_table::font_spec &f : font_table::fonts) {
        if (f.image != font_table::IMG_NEAREST && f.image != font_table::IMG_LINEAR) continue;
        const int cells = f.map == font_table::MAP_GENERAL ? font_table::CELLS_GENERAL
                          : f.map == font_table::MAP_PQ    ? font_table::CELLS_PQ
                          : f.map == font_table::MAP_S     ? font_table::CELLS_S
                                                           : font_table::CELLS_TU;
        const int cols = std::min(cells, f.per_row), rows = (cells + f.per_row - 1) / f.per_row;
        r.push_back({std::string("font ") + f.letter, f.image == font_table::IMG_NEAREST ? NEAR : LINEAR, f.s0, f.t0,
                     f.s0 + float(cols * f.w), f.t0 + float(rows * f.h)});
    }
    for (const needle_row &n : needle_rows)
        r.push_back({"needle kind " + std::to_string(n.kind), LINEAR, n.x1, n.y1, n.x2, n.y2});
    for (const sprite_row &s : sprite_rows) {
        const int types = s.type_hi - s.type_lo + 1;
        const float x1 = s.cx - s.hw, x2 = s.cx + s.hw + s.dx * float(s.states - 1);
        const float y2 = s.cy + s.hh, y1 = s.cy - s.hh - s.dy * float(s.states - 1) - s.type_dy * float(types - 1);
        r.push_back({"sprite of types " + std::to_string(s.type_lo) + "-" + std::to_string(s.type_hi) +
                         (s.state >= 0 ? " state " + std::to_string(s.state) : ""),
                     s.linear ? LINEAR : NEAR, x1, y1, x2, y2});
    }
    for (const plain_rect &p : plain_rects) r.push_back({p.name, p.image, p.x1, p.y1, p.x2, p.y2});
    for (const map_symbol_row &m : map_symbol_rows) r.push_back({m.name, m.image, m.s1, m.t1, m.s1 + 14, m.t1 + 14});
    return r;
}

// Two rectangles (texel edges, the far edge not included) sharing an image stop the build.
inline bool atlas_layout_sound(const char *maker)
{
    const std::vector<named_rect> r = atlas_rects();
    bool sound = true;
    for (size_t a = 0; a < r.size(); ++a) {
        if (r[a].x1 < 0 || r[a].y1 < 0 || r[a].x2 > 512 || r[a].y2 > 512) {
            std::fprintf(stderr, "%s: %s leaves the 512 x 512 atlas\n", maker, r[a].name.c_str());
            sound = false;
        }
        for (size_t b = a + 1; b < r.size(); ++b) {
            // Two rows of types sharing one picture name the same cell.
            const bool shared = r[a].name.rfind("sprite", 0) == 0 && r[b].name.rfind("sprite", 0) == 0 &&
                                r[a].x1 == r[b].x1 && r[a].y1 == r[b].y1 && r[a].x2 == r[b].x2 && r[a].y2 == r[b].y2;
            if (!shared && (r[a].image & r[b].image) && r[a].x1 < r[b].x2 && r[b].x1 < r[a].x2 && r[a].y1 < r[b].y2 &&
                r[b].y1 < r[a].y2) {
                std::fprintf(stderr, "%s: %s overlaps %s in the atlas\n", maker, r[a].name.c_str(), r[b].name.c_str());
                sound = false;
            }
        }
    }
    return sound;
}

// The needle and sprite tables as the panel reads them.
inline void write_atlas_header(const char *maker, const std::filesystem::path &path)
{
    std::string h = "// Written by tools/makers/make_instruments from its atlas tables: do not edit.\n#pragma once\n\n";
    h += "struct atlas_needle {\n    int kind;\n    float x1, x2, y1, y2, pivot;\n    int tinted;\n};\n";
    h += "constexpr atlas_needle atlas_needles[] = {\n";
    char line[200];
    for (const needle_row &n : needle_rows) {
        std::snprintf(line, sizeof line, "    {%d, %g, %g, %g, %g, %.4f, %d},\n", n.kind, n.x1, n.x2, n.y1, n.y2,
                      double(n.pivot), n.tinted);
        h += line;
    }
    h += "};\n\nstruct atlas_sprite {\n    int type_lo, type_hi, state, states;  // state -1: a bank of `states` cells\n"
         "    float cx, cy, hw, hh;\n    int colour, linear;\n    float dx, dy, type_dy;\n};\n";
    h += "constexpr atlas_sprite atlas_sprites[] = {\n";
    for (const sprite_row &s : sprite_rows) {
        std::snprintf(line, sizeof line, "    {%d, %d, %d, %d, %g, %g, %g, %g, %d, %d, %g, %g, %g},\n", s.type_lo,
                      s.type_hi, s.state, s.states, s.cx, s.cy, s.hw, s.hh, s.colour, s.linear, s.dx, s.dy, s.type_dy);
        h += line;
    }
    h += "};\n";
    std::filesystem::create_directories(path.parent_path());
    maker_write_file(maker, path, h.data(), h.size());
}

}  // namespace instrument_atlas
