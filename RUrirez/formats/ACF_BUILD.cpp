/*
 * Fills in and maintains the aircraft records pln[p], where the index of a part selects its entry
 * in parallel arrays for position, shape, foils and flags. A record starts from setup_base_acf,
 * takes wings, bodies, gear and engines from the part-by-part functions, and is then brought into
 * agreement by update_plane_specs, which derives presence flags, resting attitude, blade angles
 * and mirrored parts from what was entered. Some of those results settle by small steps over
 * repeated calls, so one call may not reach the final state. The functions that take an aircraft
 * index turn away one outside 0 to PLANE_SLOTS - 1 before touching a record.
 */
#include "ACF_BUILD.H"

#include <cmath>
#include <cstring>

#include "ACF_CHECK.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "IN_LINE.H"
#include "IO_ACF.H"
#include "IO_AFL.H"
#include "IO_WPN.H"
#include "HL_CLOCK.H"

namespace {

const float two_pi = 6.2831853f;

float section_angle(int j, int n) { return acf_section_angle(j, n); }

// A round shape of radius 2 over the part's used sections and points, one unit per section.
void round_shape(pln_struct &a, int body, int S, int R)
{
    // body_r has to agree with the radius of 2 used for the points below.
    a.body_r[body] = 2.0f;
    for (int s = 0; s < S; ++s)
        for (int j = 0; j < R; ++j) {
            a.body_Z[body][s][j] = static_cast<float>(s);
            a.body_X[body][s][j] = 2.0f * std::sin(section_angle(j, R));
            a.body_Y[body][s][j] = 2.0f * std::cos(section_angle(j, R));
        }
}

void set_foils(pln_struct &a, int part, const char *root, const char *tip)
{
    // A null name leaves that end of the part as it was. A given name goes into both the 0 and the
    // 1 field, so the two agree until one is edited separately.
    if (root) {
        C_to_C(root, a.Rafl0[part]);
        C_to_C(root, a.Rafl1[part]);
    }
    if (tip) {
        C_to_C(tip, a.Tafl0[part]);
        C_to_C(tip, a.Tafl1[part]);
    }
}

// The element flags of one surface family.
int (*surface_flags(pln_struct &a, int kind))[ACF_ELEMENTS]
{
    switch (kind) {
    case ACF_AIL1: return a.ail1;
    case ACF_AIL2: return a.ail2;
    case ACF_ELEV: return a.elev;
    case ACF_RUDD: return a.rudd;
    case ACF_SPLR: return a.splr;
    case ACF_YAWB: return a.yawb;
    case ACF_SBRK: return a.sbrk;
    case ACF_FLAP: return a.flap;
    case ACF_SLAT: return a.slat;
    // An unknown kind gives null, which acf_surface checks before it writes.
    default: return nullptr;
    }
}

// Airfoil names of each wing-type part as last loaded by update_plane_specs, per slot.
char loaded_foil[PLANE_SLOTS][ACF_FOIL_PARTS][2][40];

// Zero counts as positive, so a part on the centreline is grouped with those at positive x.
float sign_of(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

float acf_section_angle(int j, int n)
{
    // Two of the n points are repeats, which leaves n - 2 steps round the circle. With n = 18
    // there are 16 steps: points 8 and 9 both fall on half a turn, and point 17 comes back to
    // point 0 after a full turn. Each half thus has its own end points at top and bottom. n must
    // be greater than 2, or the division has no steps to divide by.
    const float steps = static_cast<float>(n - 2);
    return j < n / 2 ? two_pi * j / steps : two_pi * (j - 1) / steps;
}

// ---------------------------------------------------------------- new aircraft

void setup_base_acf(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    // The flag is reached through a pointer that may be null, and is cleared for this one
    // application only.
    if (app_id == APP_HULLWRIGHT && wpn_mod_flag) *wpn_mod_flag = 0;
    pln_struct &a = pln[p];
    // Everything not set below starts as zero. That includes the element counts of parts 20 to 27
    // and the surface flags.
    std::memset(&a, 0, sizeof a);

    a.tailnum[0] = 'N';
    for (int i = 1; i <= 3; ++i) a.tailnum[i] = code_to_char(int_rand(1, 10));
    for (int i = 4; i <= 5; ++i) a.tailnum[i] = code_to_char(int_rand(11, 36));

    a.asi_kts = 1;
    a.HUD_type = 0;
    a.HUD_cntrx = 512, a.HUD_cntry = 555, a.HUD_delx = 240, a.HUD_dely = 110;
    a.yawstringx = 512, a.yawstringy = 431;
    a.lanlite_power = 1, a.lanlite_the = -5;
    a.num_engines = 1;
    a.throt_max_FWD = 1, a.throt_max_REV = 1;
    a.max_mach_eff = 0.85f;
    a.spooltime_jet = 1;
    a.rotor_mi_rat = 1;
    a.jato_sfc = 5;
    a.con_smooth = 1;
    a.flap_detents = 3;
    a.gear_door_size = 3;
    a.ail2_vmax = 9999, a.splr_vmax = 9999;
    a.starter_rat = 1, a.battery_rat = 1;
    a.idle_rat[0] = a.idle_rat[1] = 1;
    a.vect_rate = 15;
    a.lanlite_width = 30;
    a.stall_warn_aoa = 10;

    for (int g = 0; g < 50; ++g) {
        a.cus_rnd_lo_val[g] = 0, a.cus_rnd_hi_val[g] = 1;
        a.cus_rnd_lo_ang[g] = 0, a.cus_rnd_hi_ang[g] = 360;
    }

    // A nonzero gear_type is what makes update_plane_specs mark a leg as present, so a new
    // aircraft stands on these three legs and the other three stay off.
    for (int leg : {67, 68, 69}) {
        a.gear_type[leg] = 2;
        a.gear_cyctim[leg] = 3;
    }
    a.part_eq[PART_FUSELAGE] = 1;
    for (float &r : a.prop_gear_rat) r = 1;

    // Element counts go by part range: 0 to 7 get ten, 8 to 15 six, 16 to 19 four, and 28 to 43
    // one each. A dihedral of 90 stands parts 18, 19 and 28 to 43 upright.
    for (int part = 0; part < 8; ++part) a.els[part] = 10;
    for (int part = 8; part < 16; ++part) a.els[part] = 6;
    for (int part = 16; part < 20; ++part) a.els[part] = 4;
    a.dihed1[18] = a.dihed1[19] = 90;
    for (int part = 28; part < 44; ++part) {
        a.els[part] = 1;
        a.dihed1[part] = 90;
    }

    for (int &t : a.ins_type) t = INS_EMPTY;

    // Each part is filled only as far as its own section and point counts. This has to come before
    // the weapons at the end, which write their shapes into the same body arrays.
    for (int part = 0; part < ACF_PARTS; ++part)
        round_shape(a, part, f_body_s_DIM(p, part, 0), f_body_r_DIM(part, 0));

    for (int k = 0; k < ACF_ENGINES; ++k) {
        a.num_blades[k] = 2;
        a.des_kts_prp[k] = 600;
        a.SFC[k] = 0.5f;
        set_foils(a, k, "Clark-Y (good propeller).afl", "Clark-Y (good propeller).afl");
    }
    for (int part = 8; part < 16; ++part) set_foils(a, part, "NACA 2412 (popular).afl", "NACA 2412 (popular).afl");
    for (int part = 16; part < ACF_FOIL_PARTS; ++part)
        set_foils(a, part, "NACA 0009 (symmetrical).afl", "NACA 0009 (symmetrical).afl");

    // Each door starts as a flat unit square at x = 0, hanging from y = 0 down to y = -1 and
    // reaching half a unit to either side of z = 0.
    for (auto &door : a.gear_door_geo) {
        const float corner[4][3] = {{0, 0, -0.5f}, {0, -1, -0.5f}, {0, -1, 0.5f}, {0, 0, 0.5f}};
        std::memcpy(door, corner, sizeof corner);
    }

    acf_default_view(p);

    // WPN_EDIT_SLOT is itself a valid slot, so the loop includes it.
    for (int slot = 0; slot <= WPN_EDIT_SLOT; ++slot) setup_base_wpn(p, slot);
}

void acf_default_view(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    flt_struct &f = flt[p];
    f.x = 0, f.y = 0, f.z = -10;
    f.the = 0, f.psi = 250, f.phi = -30;
}

// Resets one weapon and, with it, the body shape stored at the same index in the aircraft's own
// arrays. Calling this for slot 3 therefore also overwrites body 3 of pln[p] with a round shape of
// 12 sections by 18 points.
void setup_base_wpn(int p, int slot)
{
    if (p < 0 || p >= PLANE_SLOTS || slot < 0 || slot > WPN_EDIT_SLOT) return;
    pln_struct &a = pln[p];
    std::memset(&a.wpn[slot], 0, sizeof a.wpn[slot]);
    for (auto &foil : a.wpn[slot].mis_afl) C_to_C("NACA 0009 (symmetrical).afl", foil);
    round_shape(a, slot, 12, 18);  // a weapon's shape lives at the body index of its slot
}

// ---------------------------------------------------------------- default panels

namespace {

// One instrument of a layout: its type number and its position on the panel. The row number in the
// table becomes the instrument slot.
struct panel_slot {
    int type;
    float x, y;
};

// The stock layouts, in slot order.
const panel_slot fighter_panel[] = {
    {0, 512, 440}, {339, 100, 319}, {29, 624, 53}, {30, 657, 53}, {151, 355, 167}, {348, 275, 52},
    {19, 178, 11}, {36, 101, 115}, {66, 976, 42}, {67, 1005, 42}, {48, 35, 52}, {52, 96, 53}, {20, 1004, 144},
    {22, 1004, 104}, {98, 665, 316}, {90, 512, 320}, {83, 355, 316}, {214, 779, 355}, {105, 512, 230},
    {116, 512, 140}, {126, 665, 165}, {212, 746, 17}, {224, 823, 297}, {226, 823, 211}, {238, 782, 124},
    {240, 864, 124}, {304, 178, 200}, {1, 746, 53}, {302, 178, 300}, {306, 178, 100}, {346, 86, 229},
    {2, 796, 53}, {1, 710, 53}, {7, 824, 53}, {88, 255, 288}, {351, 86, 287}, {11, 945, 150}, {12, 974, 242},
    {13, 945, 110}, {63, 942, 42}, {65, 917, 42}, {22, 997, 89}, {22, 1012, 89}, {56, 884, 42}, {40, 25, 115},
    {31, 28, 159}, {32, 68, 159}, {33, 108, 159}, {348, 345, 52}, {355, 929, 328}, {358, 929, 312},
    {359, 929, 296}, {360, 929, 280}, {361, 929, 264}, {362, 929, 248}, {363, 929, 232}, {364, 929, 216},
    {365, 929, 200}, {366, 929, 184}, {26, 255, 119}, {10, 982, 197}, {24, 400, 66}, {39, 60, 115},
};
const panel_slot rocket_fighter_panel[] = {
    {206, 192, 329}, {339, 348, 364}, {29, 223, 44}, {30, 263, 44}, {231, 573, 40}, {347, 398, 92},
    {19, 248, 13}, {36, 194, 14}, {66, 310, 110}, {67, 337, 110}, {48, 148, 110}, {52, 148, 48},
    {234, 748, 299}, {192, 567, 99}, {191, 512, 283}, {28, 470, 94}, {374, 748, 154}, {241, 748, 30},
    {65, 208, 110}, {364, 109, 216}, {63, 234, 110}, {57, 273, 110}, {48, 184, 110}, {52, 184, 48},
    {36, 163, 14}, {202, 272, 228}, {20, 313, 34}, {23, 338, 58}, {23, 338, 44}, {23, 338, 30}, {11, 445, 34},
    {13, 385, 34}, {2, 339, 327}, {40, 302, 332}, {39, 263, 332}, {26, 858, 26}, {291, 884, 261}, {42, 850, 69},
    {43, 880, 69}, {290, 884, 292}, {292, 884, 170}, {293, 884, 139}, {244, 858, 323}, {247, 858, 232},
    {256, 858, 201}, {259, 858, 110}, {207, 192, 315}, {208, 213, 329}, {361, 109, 280}, {210, 213, 315},
    {355, 156, 312}, {359, 156, 296}, {361, 156, 280}, {360, 109, 264}, {360, 156, 264}, {362, 109, 248},
    {362, 156, 248}, {363, 109, 232}, {363, 156, 232}, {364, 156, 216}, {365, 109, 200}, {365, 156, 200},
    {366, 109, 184}, {366, 156, 184}, {367, 156, 168}, {368, 108, 155}, {209, 234, 315},
    {24, 440, 130},  // the HSI's selector, under the HSI
};
const panel_slot helicopter_panel[] = {
    {0, 47, 437}, {80, 240, 276}, {29, 141, 26}, {30, 181, 26}, {116, 400, 125}, {347, 686, 66}, {1, 223, 26},
    {322, 686, 235}, {34, 35, 37}, {48, 762, 112}, {101, 240, 125}, {103, 240, 103}, {90, 400, 280},
    {97, 560, 276}, {122, 560, 125}, {211, 86, 370}, {213, 25, 375}, {223, 86, 325}, {225, 86, 269},
    {232, 86, 193}, {239, 86, 124}, {298, 686, 143}, {25, 298, 27},
};
const panel_slot airliner_panel[] = {
    {165, 186, 155}, {187, 411, 155}, {192, 413, 385}, {28, 319, 377}, {166, 180, 218}, {169, 180, 85},
    {170, 102, 218}, {171, 265, 218}, {172, 265, 85}, {180, 111, 144}, {79, 611, 269}, {99, 611, 131},
    {21, 1004, 256}, {23, 994, 181}, {23, 986, 166}, {23, 1002, 166}, {48, 904, 89}, {48, 939, 89},
    {57, 958, 166}, {64, 912, 166}, {65, 882, 165}, {66, 1007, 89}, {67, 979, 89}, {342, 929, 267},
    {214, 493, 320}, {231, 786, 39}, {241, 611, 29}, {244, 494, 380}, {247, 529, 380}, {253, 559, 380},
    {256, 624, 380}, {259, 654, 380}, {262, 684, 380}, {265, 794, 380}, {268, 734, 380}, {271, 764, 380},
    {0, 193, 371}, {282, 482, 414}, {283, 568, 414}, {284, 646, 414}, {285, 740, 414}, {1, 51, 42}, {4, 14, 42},
    {5, 992, 394}, {198, 786, 256}, {206, 363, 364}, {207, 384, 364}, {208, 405, 364}, {209, 426, 364},
    {210, 447, 364}, {19, 36, 13}, {339, 251, 375}, {355, 840, 417}, {356, 840, 400}, {358, 840, 383},
    {359, 840, 366}, {360, 889, 417}, {360, 938, 417}, {361, 889, 400}, {361, 938, 400}, {362, 889, 383},
    {362, 938, 383}, {25, 35, 93}, {366, 889, 366}, {366, 938, 366}, {42, 18, 136}, {43, 54, 136},
    {46, 18, 180}, {41, 54, 180}, {234, 786, 127}, {182, 222, 144}, {286, 522, 418}, {287, 604, 418},
    {288, 690, 418}, {289, 780, 418}, {52, 904, 24}, {52, 939, 24}, {36, 978, 24}, {36, 1007, 24},
    {39, 42, 226}, {108, 938, 653},
};
const panel_slot turboprop_panel[] = {
    {0, 512, 417}, {339, 221, 351}, {95, 477, 281}, {30, 58, 40}, {29, 20, 40}, {294, 598, 330}, {23, 936, 23},
    {34, 444, 33}, {66, 757, 42}, {67, 785, 42}, {48, 576, 40}, {48, 611, 40}, {62, 995, 57}, {65, 966, 58},
    {125, 477, 138}, {90, 322, 289}, {76, 158, 269}, {298, 598, 235}, {154, 158, 122}, {120, 322, 131},
    {34, 511, 33}, {298, 690, 235}, {299, 598, 140}, {299, 690, 140}, {333, 879, 291}, {216, 780, 221},
    {218, 978, 221}, {220, 780, 304}, {222, 978, 304}, {294, 690, 330}, {228, 780, 138}, {50, 647, 40},
    {1, 20, 100}, {3, 58, 150}, {107, 742, 472}, {230, 978, 138}, {240, 879, 193}, {4, 20, 150}, {50, 668, 40},
    {52, 697, 40}, {52, 717, 40}, {1, 58, 100}, {6, 64, 260}, {7, 20, 200}, {8, 58, 200}, {20, 936, 63},
    {19, 995, 10}, {104, 322, 19}, {23, 928, 8}, {23, 945, 8}, {246, 842, 140}, {291, 780, 365},
    {292, 879, 365}, {293, 978, 365}, {252, 867, 140}, {255, 892, 140}, {258, 892, 122}, {261, 892, 104},
    {267, 917, 140}, {270, 917, 122}, {346, 852, 49}, {347, 115, 23}, {347, 196, 23}, {42, 260, 22},
    {43, 387, 22}, {39, 21, 245},
    {24, 240, 131},  // the HSI's selector, left of the HSI
};
const panel_slot general_panel[] = {
    {0, 290, 364}, {339, 189, 345}, {29, 364, 25}, {30, 397, 25}, {338, 39, 195}, {347, 610, 26}, {19, 290, 15},
    {34, 39, 40}, {66, 681, 49}, {67, 710, 49}, {47, 887, 66}, {51, 937, 66}, {62, 772, 48}, {65, 745, 48},
    {94, 446, 270}, {90, 290, 270}, {80, 134, 270}, {131, 586, 270}, {101, 134, 124}, {109, 290, 124},
    {122, 446, 124}, {132, 586, 124}, {211, 740, 364}, {213, 679, 369}, {223, 740, 319}, {225, 740, 263},
    {232, 740, 187}, {239, 740, 118}, {324, 873, 340}, {294, 873, 270}, {345, 970, 270}, {53, 982, 66},
    {1, 438, 25}, {3, 476, 25}, {107, 742, 472}, {351, 970, 340}, {354, 970, 201}, {103, 134, 102},
    {39, 531, 27},
};

// Takes the length from the array type, so a layout can gain or lose rows without a separate count
// to keep in step.
template <int N> constexpr int count_of(const panel_slot (&)[N]) { return N; }

}  // namespace

// Replaces the whole panel with the stock layout that suits the cockpit type and the first engine.
// The cockpit type, engine type and engine count must be set beforehand, as they are read here
// only once.
void set_default_instruments(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    pln_struct &a = pln[p];
    // Clearing all slots first matters because the layouts differ in length: a short one would
    // otherwise leave instruments of the previous panel in the slots after its end.
    for (int k = 0; k < static_cast<int>(sizeof a.ins_type / sizeof a.ins_type[0]); ++k) {
        a.ins_type[k] = INS_EMPTY;
        a.ins_size[k] = 1.0f;
    }
    const panel_slot *slots = general_panel;
    int n = count_of(general_panel);
    // The first match wins, so cockpit types 1, 2 and 4 outrank the engine. A turbine aircraft
    // with cockpit type 1 gets the airliner panel, and the turboprop panel is reached only from
    // the remaining cockpit types. The general panel is what is left when nothing matches.
    if (a.cockpit_type == 2 && a.engn_type[0] != ENGN_TYPE_ROCKET) slots = fighter_panel, n = count_of(fighter_panel);
    else if (a.cockpit_type == 2) slots = rocket_fighter_panel, n = count_of(rocket_fighter_panel);
    else if (a.cockpit_type == 4) slots = helicopter_panel, n = count_of(helicopter_panel);
    else if (a.cockpit_type == 1) slots = airliner_panel, n = count_of(airliner_panel);
    else if (en_is_turbo(p, 0)) slots = turboprop_panel, n = count_of(turboprop_panel);
    const bool airliner = slots == airliner_panel;
    // Rows go straight into slots 0 to n - 1, so a layout must not have more rows than ins_type
    // has entries.
    for (int k = 0; k < n; ++k) {
        a.ins_type[k] = slots[k].type;
        a.ins_x[k] = slots[k].x;
        a.ins_y[k] = slots[k].y;
        // Round engine displays of an ECAM hold only two engines.
        if (airliner && a.ins_type[k] == 198 && a.num_engines > 2) a.ins_type[k] = 197;
        // Both type 52 rows of the airliner table lie at y = 24 and are drawn at half size. The
        // test compares with that literal, so moving those rows in the table means changing it
        // here too.
        if (airliner && a.ins_type[k] == 52 && slots[k].y == 24.0f) a.ins_size[k] = 0.5f;
    }
}

// ---------------------------------------------------------------- copies

void copy_body(int p, int from, int to)
{
    if (p < 0 || p >= PLANE_SLOTS || from < 0 || from >= ACF_PARTS || to < 0 || to >= ACF_PARTS) return;
    pln_struct &a = pln[p];
    a.body_r[to] = a.body_r[from];
    // The size comes from the source part and is used for both. The section count is held to 20,
    // the number of sections that no_gear_height also walks through.
    const int S = intlim(f_body_s_DIM(p, from, 0), 0, 20), R = f_body_r_DIM(from, 0);
    for (int s = 0; s < S; ++s)
        for (int j = 0; j < R; ++j) {
            a.body_X[to][s][j] = a.body_X[from][s][j];
            a.body_Y[to][s][j] = a.body_Y[from][s][j];
            a.body_Z[to][s][j] = a.body_Z[from][s][j];
        }
}

// Makes one foil part a copy of another, including names, geometry and surface flags. With mirror
// set only the sideways position changes sign; angles are copied unchanged. The presence flag is
// not copied, so the target keeps its own.
void copy_foil(int p, int from, int to, int mirror)
{
    if (p < 0 || p >= PLANE_SLOTS || from < 0 || from >= ACF_FOIL_PARTS || to < 0 || to >= ACF_FOIL_PARTS) return;
    pln_struct &a = pln[p];
    C_to_C(a.Rafl0[from], a.Rafl0[to]);
    C_to_C(a.Rafl1[from], a.Rafl1[to]);
    C_to_C(a.Tafl0[from], a.Tafl0[to]);
    C_to_C(a.Tafl1[from], a.Tafl1[to]);
    a.els[to] = a.els[from];
    a.Xarm[to] = mirror ? -a.Xarm[from] : a.Xarm[from];
    a.Yarm[to] = a.Yarm[from];
    a.Zarm[to] = a.Zarm[from];
    a.Croot[to] = a.Croot[from];
    a.Ctip[to] = a.Ctip[from];
    a.vardihed[to] = a.vardihed[from];
    a.dihed1[to] = a.dihed1[from];
    a.dihed2[to] = a.dihed2[from];
    a.varsweep[to] = a.varsweep[from];
    a.sweep1[to] = a.sweep1[from];
    a.sweep2[to] = a.sweep2[from];
    a.semilen_SEG[to] = a.semilen_SEG[from];
    a.varinc[to] = a.varinc[from];
    a.inc2[to] = a.inc2[from];
    a.afl[to].t_rat[0] = a.afl[from].t_rat[0];
    a.afl[to].t_rat[1] = a.afl[from].t_rat[1];
    // Only as many elements as the source uses are copied. Entries of the target beyond that keep
    // their old values.
    for (int e = 0; e < acf_elements(a, from); ++e) {
        a.incidence[to][e] = a.incidence[from][e];
        a.ail1[to][e] = a.ail1[from][e];
        a.ail2[to][e] = a.ail2[from][e];
        a.splr[to][e] = a.splr[from][e];
        a.yawb[to][e] = a.yawb[from][e];
        a.elev[to][e] = a.elev[from][e];
        a.rudd[to][e] = a.rudd[from][e];
        a.flap[to][e] = a.flap[from][e];
        a.slat[to][e] = a.slat[from][e];
        a.sbrk[to][e] = a.sbrk[from][e];
        a.inc_ail1[to][e] = a.inc_ail1[from][e];
        a.inc_ail2[to][e] = a.inc_ail2[from][e];
        a.inc_elev[to][e] = a.inc_elev[from][e];
        a.inc_rudd[to][e] = a.inc_rudd[from][e];
        a.inc_vect[to][e] = a.inc_vect[from][e];
        a.inc_trim[to][e] = a.inc_trim[from][e];
    }
}

// ---------------------------------------------------------------- derived data

namespace {

// The legs 67-72 that are there.
int legs_present(int p, int *legs)
{
    // The array passed in needs room for six entries, one for each possible leg. They are filled
    // from the front in rising order, and the return value says how many are valid.
    int n = 0;
    for (int leg = PART_GEAR0; leg < ACF_PARTS; ++leg)
        if (have_this_part(p, leg, 6)) legs[n++] = leg;
    return n;
}

// Finds the height and pitch at which the legs carry the weight, moving h_eqlbm and the_eqlbm a
// small step closer on each call. On the way it sets the stiffness and damping of the parts, the
// static deflection of each leg and the taildragger flag. Running it before the wheel bodies are
// placed is necessary, as they are raised by the deflection found here.
void gear_balance(int p)
{
    pln_struct &a = pln[p];
    int legs[6];
    const int n = legs_present(p, legs);

    // g is the deflection three equal legs would have under full weight, from 0.1 for a light
    // aircraft to 1 for a heavy one. At m_max = 100000 it is 1, so each part gets a stiffness of
    // 33333, and three legs pressed in by 1 hold the 100000.
    const float g = fltlim(interp(1.0f, 0.1f, 100000.0f, 1.0f, a.m_max, 1), 0.1f, 1.0f);
    float r_mean = 0.0f;
    for (int part = 0; part < ACF_PARTS; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        a.gearcon[part] = a.m_max / g / 3.0f;
        a.geardmp[part] = a.gearcon[part] * 0.1f;
    }
    for (int i = 0; i < n; ++i) r_mean += a.gear_radius[legs[i]];
    if (n > 0) r_mean /= static_cast<float>(n);

    float z_min = 9.9e9f, z_max = -9.9e9f, y_min = 9.9e9f, y_max = -9.9e9f;
    for (int i = 0; i < n; ++i) {
        const int leg = legs[i];
        a.gear_latN[leg] = a.gear_latE[leg];
        a.gear_lonN[leg] = a.gear_lonE[leg];
        a.gear_axiN[leg] = a.gear_axiE[leg];
        a.gear_deploy[leg] = 1.0f;
        const float z = ret_gear_znodef(p, leg), y = a.Yarm[leg];
        z_min = fltmin2(z_min, z), z_max = fltmax2(z_max, z);
        y_min = fltmin2(y_min, y), y_max = fltmax2(y_max, y);
    }
    if (n == 0) return;  // nothing stands on the ground to balance

    // Legs spread more in height than along the body mean the aircraft stands upright. Returning
    // here keeps the 90 degrees: the pitch limit further down would cut it to 30 and then reset it
    // to 0.
    if (y_max - y_min > z_max - z_min) {  // a tail-sitter rests on its tail
        a.h_eqlbm = z_max - a.cgZ;
        a.the_eqlbm = 90.0f;
        return;
    }

    float r_max = 0.0f, z_mean = 0.0f;
    for (int i = 0; i < n; ++i) {
        r_max = fltmax2(r_max, a.gear_radius[legs[i]]);
        z_mean += std::fabs(ret_gear_znodef(p, legs[i]) - a.cgZ);
    }
    z_mean /= static_cast<float>(n);

    // Parts other than legs get a fifth of the stiffness and damping.
    for (int part = 0; part < PART_GEAR0; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        a.gearcon[part] *= 0.2f;
        a.geardmp[part] *= 0.2f;
    }
    int skids = 0;
    for (int i = 0; i < n; ++i) {
        const int leg = legs[i];
        const float dz = ret_gear_znodef(p, leg) - a.cgZ;
        // Wheels off the centreline that are smaller than average are treated as outriggers and
        // carry a quarter. With radii 1, 1 and 0.5 the mean is 0.83, so only the small wheel is
        // softened.
        if (a.gear_type[leg] != 1 && std::fabs(a.Xarm[leg]) > 0.1f && a.gear_radius[leg] < 0.99f * r_mean)
            a.gearcon[leg] *= 0.25f, a.geardmp[leg] *= 0.25f;
        // A centreline wheel far aft is softened like a tailwheel. With mains at dz = -1 and a
        // tail leg at 5 the mean distance is 2.33, and 5 exceeds it. A nose leg at -4 has a
        // negative dz and keeps its stiffness.
        if (a.gear_type[leg] != 1 && std::fabs(a.Xarm[leg]) < 0.1f && dz > z_mean)
            a.gearcon[leg] *= 0.25f, a.geardmp[leg] *= 0.25f;
        if (a.gear_type[leg] == 1) {
            a.gearcon[leg] *= 0.5f, a.geardmp[leg] *= 0.5f;
            ++skids;
        }
        // This comes on top of the factors above. An outrigger of half the largest radius ends at
        // 0.25 times 0.5, an eighth of its first stiffness.
        if (a.gear_type[leg] != 1 && r_max > 0.0f) a.gearcon[leg] *= fltlim(a.gear_radius[leg] / r_max, 0.0f, 1.0f);
    }
    // With more than three legs of which exactly one is a skid, the taildragger test is switched
    // off and the flag stays 0.
    const int q = n > 3 && skids == 1;

    const float th = a.the_eqlbm * acf_degtorad, cth = std::cos(th), sth = std::sin(th);
    float force = 0.0f, moment = 0.0f, a_min = 999.0f, a_max = -999.0f;
    // How force and moment change with height and pitch: the sums over the legs that carry.
    double K = 0.0, S = 0.0, Q = 0.0;
    for (int i = 0; i < n; ++i) {
        const int leg = legs[i];
        const float dy = ret_gear_ynodef(p, leg) - a.cgY, dz = ret_gear_znodef(p, leg) - a.cgZ;
        // Height of the bottom of the wheel above the ground at the present attitude; a negative
        // value means the leg is pressed in by that much. With h_eqlbm = 5, level, dy = -4.5 and
        // radius 1 it is -0.5, which gives a deflection of 0.5.
        const float h = a.h_eqlbm + dy * cth - dz * sth - a.gear_radius[leg];
        a.gearstatdef[leg] = fltlim(-h, 0.0f, 9.9e9f);
        // Horizontal distance of the leg from the centre of gravity, positive aft. It is also the
        // rate at which pitching up presses the leg in, which is why it appears in S and Q.
        const float arm = dz * cth + dy * sth;
        force += a.gearstatdef[leg] * a.gearcon[leg];
        moment += a.gearstatdef[leg] * a.gearcon[leg] * arm;
        if (!q) a_min = fltmin2(a_min, arm), a_max = fltmax2(a_max, arm);
        if (a.gearstatdef[leg] > 0.0f) {
            const double k = a.gearcon[leg];
            K += k, S += k * arm, Q += k * arm * arm;
        }
    }
    // True when the rearmost leg is farther from the centre of gravity than the foremost. Legs
    // from -1 to 5 give 1, legs from -4 to 1 give 0.
    a.is_taildragger = !q && std::fabs(a_max) > std::fabs(a_min);

    // An aircraft of no weight (a new one) has nothing to balance: it stays where it is.
    if (a.m_max > 0.0f) {
        // The exact step to the rest of the legs that carry now (the fixed gain where they cannot
        // hold the pitch alone), at most 0.05 a frame: the gain alone swung a stiff gear across
        // its rest every frame, so a save depended on its frame. Smaller steps than 1e-5 are not
        // taken, so a balanced aircraft stays as it is to the last bit.
        float dh = (force - a.m_max) / a.m_max * 0.05f, dth = -moment / a.m_max * 0.05f;
        const double det = S * S - K * Q;  // never above 0; 0 for one leg or legs in a line
        // The limit is relative to K * Q so that it works for any weight. With no leg touching, K
        // and Q are 0, the test fails, and the fixed gain lowers the aircraft by 0.05 a call until
        // a leg makes contact.
        if (det < -1e-9 * K * Q) {
            const double rest = double(a.m_max) - force;
            // Solves two linear equations: the change in force must make up the missing weight,
            // and the change in moment must cancel the present one. Raising the aircraft by dh
            // takes K * dh off the force, while pitching by dth adds S * dth. For K = 300, S = 0,
            // Q = 1200, no moment and 30 missing, dh is -0.1, which the limit below turns into
            // -0.05.
            dh = static_cast<float>((rest * Q + S * moment) / det);
            dth = static_cast<float>((K * moment + S * rest) / det / acf_degtorad);
        }
        if (std::fabs(dh) >= 1e-5f || std::fabs(dth) >= 1e-5f) {
            a.h_eqlbm += fltlim(dh, -0.05f, 0.05f);
            a.the_eqlbm += fltlim(dth, -0.05f, 0.05f);
        }
    }
    a.the_eqlbm = fltlim(a.the_eqlbm, -30.0f, 30.0f);
    // A pitch that has run to the limit has found no rest, so the search starts again from level.
    if (std::fabs(a.the_eqlbm) > 29.9f) a.the_eqlbm = 0.0f;
    // The range is tested in negated form because comparisons with a NaN are false; a height that
    // is not a number is thus reset to 0 as well.
    if (!(a.h_eqlbm >= -100.0f && a.h_eqlbm <= 100.0f)) a.h_eqlbm = 0.0f;
    if (!(a.the_eqlbm >= -100.0f && a.the_eqlbm <= 100.0f)) a.the_eqlbm = 0.0f;

    int all_skids = 1;
    // Four skid legs are taken as rigid. This has to follow the balance, which needs their
    // deflections to find the height.
    for (int leg = 67; leg <= 70; ++leg) all_skids = all_skids && a.gear_type[leg] == 1;
    if (all_skids)
        for (int leg = 67; leg <= 70; ++leg) a.gearstatdef[leg] = 0.0f;
}

// Bodies 61 and 62 become the skids of an aircraft standing on four skid legs.
void skid_bodies(int p)
{
    pln_struct &a = pln[p];
    a.is_skid_gear = 0;
    // The presence flags of bodies 61 to 66 are left alone unless legs 67 to 70 are all skids.
    for (int leg = 67; leg <= 70; ++leg)
        if (a.gear_type[leg] != 1) return;
    a.is_skid_gear = 1;
    a.part_eq[61] = a.part_eq[62] = 1;
    for (int part = 63; part <= 66; ++part) a.part_eq[part] = 0;
    // Distance from leg 67 to leg 69, which scales the whole tube. update_plane_specs puts the
    // origin of body 61 at leg 67, so the fractions below run from 0.6 L ahead of that leg to 0.2
    // L behind leg 69. For L = 2 the tube goes from -1.2 to 2.4, with its front end bent up by
    // 0.096.
    const float L = ret_gear_znodef(p, 69) - ret_gear_znodef(p, 67);
    const float z[8] = {-0.6f, -0.58f, -0.55f, -0.52f, -0.48f, 0.5f, 1.18f, 1.2f};
    const float yc[8] = {0.048f, 0.03f, 0.013f, 0.005f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int body = 61; body <= 62; ++body) {
        const float R = a.gear_radius[body == 61 ? 67 : 68];
        for (int s = 0; s < 8; ++s) {
            // Zero radius at the first and last section closes the ends of the tube.
            const float radius = (s == 0 || s == 7) ? 0.0f : R;
            for (int j = 0; j < 10; ++j) {
                a.body_Z[body][s][j] = z[s] * L;
                // Ten points over nine steps make the last point meet the first. Unlike
                // section_angle, there is no doubled point halfway round.
                a.body_X[body][s][j] = radius * std::sin(two_pi * j / 9.0f);
                a.body_Y[body][s][j] = yc[s] * L + radius * std::cos(two_pi * j / 9.0f);
            }
        }
    }
}

// Resting height of an aircraft without gear: its lowest body point.
void no_gear_height(int p)
{
    pln_struct &a = pln[p];
    const float th = a.the_eqlbm * acf_degtorad, cth = std::cos(th), sth = std::sin(th);
    float h = 0.0f;
    for (int part = 0; part < ACF_PARTS; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        // Looks for the greatest depth below the origin after turning by the resting pitch.
        // Starting from 0 means the result is never above the origin. When level, a lowest point
        // at Y = -3 gives h = 3, and with cgY = -1 the centre of gravity rests at 2.
        for (int s = 0; s < 20; ++s)
            for (int j = 0; j < 18; ++j) h = fltmax2(h, sth * a.body_Z[part][s][j] - cth * a.body_Y[part][s][j]);
    }
    a.h_eqlbm = h + cth * a.cgY - sth * a.cgZ;
}

// Blade sweep settles where each element meets the design tip speed; the incidence follows
// the flow at the design speed.
void propeller_blades(int p)
{
    pln_struct &a = pln[p];
    for (int k = 0; k < ACF_ENGINES; ++k) {
        if (!have_this_part(p, k, 6)) continue;
        // Types 0 and 6 have no pitch range. They also keep their absolute blade angles at the end
        // of this function.
        if (a.prop_type[k] == 0 || a.prop_type[k] == 6) a.min_pitch[k] = a.max_pitch[k] = 0.0f;
        const float omega = a.des_rpm_prp[k] * con.rpmtorsc;
        const float v_des = a.des_kts_prp[k] * con.ktstomsc, v_acf = a.des_kts_acf[k] * con.ktstomsc;
        // The count is fixed at ten here, so an element count given to acf_engine lasts only until
        // this runs for a part that is present.
        a.els[k] = 10;
        a.element_len[k] = element_length(a, k);
        for (int e = 0; e < 10; ++e) {
            const float x = get_el_base_loc(p, k, e + 0.5f, 'X') * con.fttomtrs;
            const float z = get_el_base_loc(p, k, e + 0.5f, 'Z') * con.fttomtrs;
            const float sw = a.bladesweep[k][e] * acf_degtorad;
            // Turns the element's position back by its sweep to get the radius on which it moves.
            const float r = std::cos(sw) * x + std::sin(sw) * z;
            const float v = omega * r;
            const float speed = std::sqrt(v * v + v_acf * v_acf);
            // Too fast an element is swept back further, too slow a one is straightened, by 5
            // degrees per unit of clk.prd. The sweep therefore approaches its value over many
            // calls and stays put when clk.prd is 0.
            if (speed > v_des) a.bladesweep[k][e] += 5.0f * clk.prd;
            if (speed < v_des) a.bladesweep[k][e] -= 5.0f * clk.prd;
            a.bladesweep[k][e] = fltlim(a.bladesweep[k][e], 0.0f, 90.0f);
            // A blade element that does not move sees the flow head on.
            a.incidence[k][e] = v > 0.0f ? std::atan(v_acf / v) * con.radtodeg : 90.0f;
        }
        if (a.prop_type[k] != 0 && a.prop_type[k] != 6) {
            // For the other types the angles are stored relative to the tip, with the pitch coming
            // on top. With v_acf = 100 and blade speeds of 50 at the root and 200 at the tip, the
            // angles 63.4 and 26.6 become 36.9 and 0.
            const float tip = a.incidence[k][9];
            for (int e = 0; e < 10; ++e) a.incidence[k][e] -= tip;
        }
    }
}

}  // namespace

void acf_flap_increments(pln_struct &a)
{
    // Lift, drag and moment increments of a full-size flap, by flap type: plain, split,
    // single, double and triple slotted, leading edge.
    static const float table[6][3] = {
        {0.83f, 0.14f, -0.25f}, {1.23f, 0.08f, -0.38f}, {1.45f, 0.06f, -0.42f},
        {1.6f, 0.1f, -0.46f},   {1.9f, 0.14f, -0.5f},   {1.0f, 0.14f, -0.29f},
    };
    // A ratio that is not a number counts as 0 rather than spreading into the increments.
    const float root = std::isfinite(a.flap_cratR) ? a.flap_cratR : 0.0f;
    const float tip = std::isfinite(a.flap_cratT) ? a.flap_cratT : 0.0f;
    // The increments grow in proportion to the mean chord ratio and reach the table values at
    // 0.35. A split flap, type 1, with 0.175 at both ends gets half of its row: 0.615, 0.04 and
    // -0.19.
    const float f = interp(0.35f, 1.0f, 0.0f, 0.0f, (root + tip) * 0.5f, 0);
    const float(&row)[3] = table[intlim(a.flap_type, 0, 5)];
    a.flap_cl = row[0] * f;
    a.flap_cd = row[1] * f;
    a.flap_cm = row[2] * f;
}

// Brings the derived fields of one aircraft into line with the entered ones. The order matters:
// presence flags come first because the later steps skip absent parts, the gear is balanced before
// its bodies are placed, and pylons are copied before they are moved to their engines.
void update_plane_specs(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    pln_struct &a = pln[p];

    for (int i = 0; i < ACF_PARTS; ++i) {
        if (i < 8) a.part_eq[i] = i < a.num_engines && engn_type_has_disc(a.engn_type[i]);
        else if (i < 28) a.part_eq[i] = a.semilen_SEG[i] > 0.05f;
        else if (i < 44) a.part_eq[i] = a.part_eq[i] && (i - (i < 36 ? 28 : 36)) < a.num_thrustpoints &&
                                        a.semilen_SEG[i] > 0.05f;
        else if (i >= 53 && i <= 60) a.part_eq[i] = a.part_eq[i] && (i - 53) < a.num_thrustpoints;
        else if (i >= PART_GEAR0) a.part_eq[i] = a.gear_type[i] != 0;
    }

    ACF_autoset(p);

    // At the start of the run the remembered names are cleared, so foils are loaded even if a name
    // matches one kept from before.
    if (clk.cntr <= 1) std::memset(loaded_foil[p], 0, sizeof loaded_foil[p]);
    for (int i = 0; i < ACF_FOIL_PARTS; ++i) {
        if (!have_this_part(p, i, 6)) continue;
        // Foil files are loaded only when a name differs from the one last loaded for this slot
        // and part. Just the 0 names are watched; the 1 names are loaded by acf_load_foils.
        if (std::strcmp(a.Rafl0[i], loaded_foil[p][i][0]) != 0 || std::strcmp(a.Tafl0[i], loaded_foil[p][i][1]) != 0) {
            load_foil_for_part(a.Rafl0[i], p, i, 0, 0);
            load_foil_for_part(a.Tafl0[i], p, i, 1, 0);
            C_to_C(a.Rafl0[i], loaded_foil[p][i][0]);
            C_to_C(a.Tafl0[i], loaded_foil[p][i][1]);
        }
    }

    if (a.has_gear) gear_balance(p);
    if (a.has_gear) skid_bodies(p);
    else no_gear_height(p);

    propeller_blades(p);

    // Keeps the limits in rising order, each test relying on the one before. With a lower green
    // limit of 2000 and the others at 0, the upper green limit becomes 2001 and the redline
    // follows to 2001.
    if (a.RSC_maxgreen_ENGN < a.RSC_mingreen_ENGN) a.RSC_maxgreen_ENGN = a.RSC_mingreen_ENGN + 1.0f;
    if (a.RSC_redline_ENGN < a.RSC_maxgreen_ENGN) a.RSC_redline_ENGN = a.RSC_maxgreen_ENGN;
    if (a.RSC_redline_ENGN < a.RSC_idlespeed_ENGN) a.RSC_redline_ENGN = a.RSC_idlespeed_ENGN + 1.0f;

    // The odd part of each pair is the master, so edits to the even one are overwritten here. The
    // presence flags at the top were worked out from the spans before this copy.
    for (int right = 9; right <= 17; right += 2) copy_foil(p, right, right - 1, 1);
    for (int k = 1; k < ACF_ENGINES; ++k) {
        // Mirrored when the engine lies on the other side of the centreline from engine 0.
        const int m = sign_of(a.Xarm[k]) != sign_of(a.Xarm[0]);
        copy_foil(p, 28, 28 + k, m);
        copy_foil(p, 36, 36 + k, m);
    }
    // Body 61 is the master for 62 to 66, so shapes entered for those do not last.
    for (int body = 62; body <= 66; ++body) copy_body(p, 61, body);

    for (int set = 28; set <= 36; set += 8) {
        // The offset of the first pylon from engine 0 is repeated at the other engines, with its
        // sideways part reversed across the centreline. With engine 0 at x = -10 and its pylon at
        // -9, dx is 1, and the pylon of an engine at 10 goes to 9.
        const float dx = a.Xarm[set] - a.Xarm[0], dy = a.Yarm[set] - a.Yarm[0], dz = a.Zarm[set] - a.Zarm[0];
        for (int k = 1; k < ACF_ENGINES; ++k) {
            const int pylon = set + k;
            if (!have_this_part(p, pylon, 6)) continue;
            a.Xarm[pylon] = a.Xarm[k] + (sign_of(a.Xarm[k]) == sign_of(a.Xarm[0]) ? dx : -dx);
            a.Yarm[pylon] = a.Yarm[k] + dy;
            a.Zarm[pylon] = a.Zarm[k] + dz;
        }
    }
    for (int k = 0; k < ACF_ENGINES; ++k) {
        a.Xarm[53 + k] = a.Xarm[k];
        a.Yarm[53 + k] = a.Yarm[k];
        a.Zarm[53 + k] = a.Zarm[k];
    }
    for (int leg = PART_GEAR0; leg < ACF_PARTS; ++leg) {
        a.gear_latN[leg] = a.gear_latE[leg];
        a.gear_lonN[leg] = a.gear_lonE[leg];
        a.gear_deploy[leg] = 1.0f;
        // Legs 67 to 72 match bodies 61 to 66. The body is raised by the leg's static deflection
        // so that it sits with the compressed wheel.
        const int body = leg - 6;
        a.Xarm[body] = ret_gear_xnodef(p, leg);
        a.Yarm[body] = ret_gear_ynodef(p, leg) + a.gearstatdef[leg];
        a.Zarm[body] = ret_gear_znodef(p, leg);
    }
}

// ---------------------------------------------------------------- part by part

namespace {

// Elliptical sections at their stations into body index `body`, S x R points; body_r reaches
// the farthest point sideways or up and down. The length stays out of it: the section views
// are scaled by body_r, and a long body's sections shrank to a few pixels in them.
void shape_from_stations(pln_struct &a, int body, const acf_station *st, int S, int R)
{
    float reach = 0.0f;
    for (int s = 0; s < S; ++s)
        for (int j = 0; j < R; ++j) {
            const float ang = section_angle(j, R);
            a.body_X[body][s][j] = st[s].half_width * std::sin(ang);
            a.body_Y[body][s][j] = st[s].centre_y + st[s].half_height * std::cos(ang);
            a.body_Z[body][s][j] = st[s].z;
            reach = fltmax3(reach, std::fabs(a.body_X[body][s][j]), std::fabs(a.body_Y[body][s][j]));
        }
    a.body_r[body] = reach;
}

}  // namespace

// Enters a body from its stations and marks it as present. Legs and foil parts are refused.
void acf_body(int p, int part, float x, float y, float z, const acf_station *st, int count)
{
    if (p < 0 || p >= PLANE_SLOTS || part < PART_FUSELAGE || part >= PART_GEAR0 || !st) return;
    pln_struct &a = pln[p];
    const int S = f_body_s_DIM(p, part, 0), R = f_body_r_DIM(part, 0);
    // The station count must equal the section count of the part exactly. The check precedes the
    // first write, so a mismatch leaves the body as it was.
    if (count != S) return;
    a.part_eq[part] = 1;
    a.Xarm[part] = x, a.Yarm[part] = y, a.Zarm[part] = z;
    shape_from_stations(a, part, st, S, R);
}

void acf_weapon_shape(int p, int slot, const acf_station *st)
{
    if (p < 0 || p >= PLANE_SLOTS || slot < 0 || slot > WPN_EDIT_SLOT || !st) return;
    // The caller's array must hold 12 stations. The result lands in the body arrays at the index
    // of the slot, as in setup_base_wpn.
    shape_from_stations(pln[p], slot, st, 12, 18);
}

// Enters one wing panel. Its length must be above 0.05 for parts up to 27, or update_plane_specs
// switches the part off again.
void acf_wing(int p, int part, const acf_wing_spec &w)
{
    if (p < 0 || p >= PLANE_SLOTS || part < PART_WING0 || part >= ACF_FOIL_PARTS) return;
    pln_struct &a = pln[p];
    a.part_eq[part] = 1;
    a.Xarm[part] = w.x, a.Yarm[part] = w.y, a.Zarm[part] = w.z;
    a.Croot[part] = w.croot, a.Ctip[part] = w.ctip;
    a.semilen_SEG[part] = w.semilen;
    a.els[part] = intlim(w.els, 1, ACF_ELEMENTS);
    a.dihed1[part] = a.dihed2[part] = w.dihedral;
    a.sweep1[part] = a.sweep2[part] = w.sweep;
    const int els = a.els[part];
    // The incidence runs evenly from root to tip with both ends met exactly: 3 to 0 over four
    // elements gives 3, 2, 1, 0. A single element takes the root value, which avoids dividing by
    // zero.
    for (int e = 0; e < els; ++e)
        a.incidence[part][e] =
            els > 1 ? w.inc_root + (w.inc_tip - w.inc_root) * static_cast<float>(e) / static_cast<float>(els - 1)
                    : w.inc_root;
    set_foils(a, part, w.root_foil, w.tip_foil);
    a.afl[part].t_rat[0] = w.t_root;
    a.afl[part].t_rat[1] = w.t_tip;
}

void acf_wing_pair(int p, int right_part, const acf_wing_spec &w)
{
    // Right-hand parts have odd numbers and the matching left one is one lower. This is the same
    // pairing that update_plane_specs copies across.
    if (right_part < PART_WING0 || right_part > 17 || right_part % 2 == 0) return;
    acf_wing(p, right_part, w);
    acf_wing_spec left = w;
    left.x = -w.x;
    acf_wing(p, right_part - 1, left);
}

// Marks elements from up to but not including to, so 2 and 4 mark elements 2 and 3. Flags are only
// set, so earlier ones stay in place.
void acf_surface(int p, int part, int kind, int from, int to)
{
    if (p < 0 || p >= PLANE_SLOTS || part < 0 || part >= ACF_FOIL_PARTS) return;
    pln_struct &a = pln[p];
    int(*flags)[ACF_ELEMENTS] = surface_flags(a, kind);
    if (!flags) return;
    // Paired parts are marked together, 9 with 8 for example. A part outside the paired range is
    // its own twin.
    const int twin = part >= PART_WING0 && part < PART_VSTAB0 ? (part % 2 ? part - 1 : part + 1) : part;
    for (int e = intlim(from, 0, ACF_ELEMENTS); e < intlim(to, 0, ACF_ELEMENTS); ++e) flags[part][e] = flags[twin][e] = 1;
}

void acf_gear(int p, int leg, const acf_gear_spec &g)
{
    if (p < 0 || p >= PLANE_SLOTS || leg < PART_GEAR0 || leg >= ACF_PARTS) return;
    pln_struct &a = pln[p];
    a.part_eq[leg] = 1;
    a.Xarm[leg] = g.x, a.Yarm[leg] = g.y, a.Zarm[leg] = g.z;
    // The type is at least 1, since update_plane_specs reads 0 as no leg.
    a.gear_type[leg] = intlim(g.type, 1, ACF_GEAR_TYPES);
    a.gear_leglen[leg] = g.leg;
    a.gear_radius[leg] = g.radius;
    a.gear_swidth[leg] = 0.45f * g.radius;
    a.gear_deploy[leg] = 1.0f;
    a.gear_latE[leg] = a.gear_latR[leg] = a.gear_latN[leg] = g.lat;
    a.gear_lonE[leg] = a.gear_lonN[leg] = g.lon;
    a.gear_lonR[leg] = g.retract_time > 0.0f ? 90.0f : g.lon;  // folds forward into its bay
    a.gear_steers[leg] = static_cast<signed char>(g.steers != 0);
    a.gear_cyctim[leg] = g.retract_time;
    // One retracting leg is enough to make the whole gear retractable; a fixed leg added later
    // does not undo it.
    if (g.retract_time > 0.0f) a.gear_retract = 1;
}

void acf_engine(int p, int k, const acf_engine_spec &e)
{
    if (p < 0 || p >= PLANE_SLOTS || k < 0 || k >= ACF_ENGINES) return;
    pln_struct &a = pln[p];
    // The counts only grow, so engines can be entered in any order. Entering engine 3 first makes
    // the count 4.
    a.num_engines = intmax2(a.num_engines, k + 1);
    a.num_thrustpoints = intmax2(a.num_thrustpoints, k + 1);
    a.engn_type[k] = e.type;
    a.Xarm[k] = e.x, a.Yarm[k] = e.y, a.Zarm[k] = e.z;
    a.vertcant_init[k] = a.vertcant_now[k] = e.vertcant;
    a.sidecant[k] = e.sidecant;
    // An engine without a disc gets zero radius and keeps its old blade data, which this return
    // leaves untouched.
    if (e.radius <= 0.0f) {
        a.semilen_SEG[k] = 0.0f;
        return;
    }
    a.semilen_SEG[k] = e.radius;
    a.els[k] = intlim(e.els, 1, ACF_ELEMENTS);
    a.Croot[k] = e.croot, a.Ctip[k] = e.ctip;
    a.num_blades[k] = static_cast<float>(e.blades);
    a.prop_dir[k] = e.dir < 0.0f ? -1.0f : 1.0f;
    const int els = a.els[k];
    // Same even spread as in acf_wing. For a disc that is present, propeller_blades later replaces
    // these angles with ones worked out from the design speeds.
    for (int i = 0; i < els; ++i)
        a.incidence[k][i] =
            els > 1 ? e.inc_root + (e.inc_tip - e.inc_root) * static_cast<float>(i) / static_cast<float>(els - 1)
                    : e.inc_root;
    set_foils(a, k, e.foil, e.foil);
    a.afl[k].t_rat[0] = e.t_root;
    a.afl[k].t_rat[1] = e.t_tip;
}

// ---------------------------------------------------------------- finishing

void acf_load_foils(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    pln_struct &a = pln[p];
    for (int part = 0; part < ACF_FOIL_PARTS; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        load_foil_for_part(a.Rafl0[part], p, part, 0, 0);
        load_foil_for_part(a.Rafl1[part], p, part, 0, 1);
        load_foil_for_part(a.Tafl0[part], p, part, 1, 0);
        load_foil_for_part(a.Tafl1[part], p, part, 1, 1);
    }
}

int acf_save(int p, const char *path)
{
    if (p < 0 || p >= PLANE_SLOTS || !path) return 0;
    pln_struct &a = pln[p];
    // Path and name go into the record before IO_acf is called on it.
    C_to_C(path, a.path);
    const char *name = path;
    for (const char *c = path; *c; ++c)
        if (*c == ':' || *c == '/') name = c + 1;
    C_to_C(name, a.name);
    return IO_acf(1, p, 0);
}
