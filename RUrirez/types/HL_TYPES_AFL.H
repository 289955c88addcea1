// One wing-type part's airfoil: parameters and the lift, drag and moment tables
// of its four curve sets (root and tip, each at a lower and a higher Reynolds number).
#pragma once

enum { AFL_ROWS = 721 };  // -180..+180 degrees, tenths between -20 and +20

struct airfoil_struct {
    float re_num[2][2];  // [rt][re]: rt 0 root, 1 tip; re 0 lower, 1 higher
    float t_rat[2];
    float mach_div[2];
    float clM[2][2];
    float clB[2][2];
    float almin[2][2];
    float almax[2][2];
    float cl[2][2][AFL_ROWS];
    float cd[2][2][AFL_ROWS];
    float cm[2][2][AFL_ROWS];
    float Llinrange;
    float Lpow;
    float Lstall;
    float Ldrop1;
    float Lpowstl;
    float Ldrop2;
    float Dmin;
    float DminCL;
    float Dal10;
    float Dpow;
    float Bloc;
    float Bwidth;
    float Bdepth;
    float Bpower;
    float cmal2, cmal3;
    float cm1, cm2, cm3, cm4;
};
static_assert(sizeof(airfoil_struct) == 34784, "airfoil_struct is stored whole in the aircraft record");
