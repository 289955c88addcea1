// Writes the installation's common airfoils into the folder given on the command line.
// Each comes from the published characteristics of its section (wind-tunnel data of
// smooth models at the Reynolds number given), turned into the parameters of the
// airfoil model; the model then generates the full-circle tables.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IO_AFL.H"

namespace {

struct section {
    const char *file;   // file name in the airfoil folder
    float re_mill;      // Reynolds number of the data, millions
    float thick;        // thickness ratio
    float korn;         // technology factor of the drag-divergence estimate
    float alpha_l0;     // angle of zero lift, degrees
    float slope;        // lift-curve slope, per degree
    float cl_max;       // maximum lift coefficient
    float alpha_stall;  // angle of maximum lift, degrees (10..20)
    float bend;         // how late the lift curve bends over: 1.5 a round top, 3 a sharp one
    float stall_drop;   // lift lost at once past the stall (large for leading-edge stall)
    float cl_20;        // lift at 20 degrees
    float post_pow;     // shape of the further lift loss toward 20 degrees
    float cd_min;       // minimum drag coefficient (inside the laminar bucket if there is one)
    float cl_cd_min;    // lift coefficient at minimum drag
    float cd_10;        // drag coefficient at 10 degrees
    float drag_pow;     // exponent of the drag rise
    float bucket_half;  // half-width of the laminar bucket in lift coefficient (0: none)
    float bucket_depth; // drag the bucket saves at its centre
    float cm_ac;        // moment coefficient about the quarter chord in the linear range
    float cm_stall;     // nose-down moment added past the stall, at +-20 degrees
};

// clang-format off
const section sections[] = {
    // file                                    Re   t/c   K     aL0   slope  clmax  as    bend stall- cl20  post  cdmin   cl@cdmin cd10    dpow bucket depth   cm_ac   cm_st
    //                                                                                        drop
    {"NACA 0006 (thin).afl",                   6.0, 0.06, 0.87,  0.0, 0.108, 0.92, 10.2, 3.0, 0.15, 0.75, 1.0, 0.0050, 0.00, 0.0220, 2.5, 0.00, 0.0000,  0.000, 0.03},
    {"NACA 0009 (symmetrical).afl",            6.0, 0.09, 0.87,  0.0, 0.109, 1.32, 13.5, 2.5, 0.35, 0.85, 0.8, 0.0052, 0.00, 0.0118, 2.3, 0.00, 0.0000,  0.000, 0.04},
    {"NACA 0012 (rotors and tails).afl",       6.0, 0.12, 0.87,  0.0, 0.108, 1.58, 16.0, 2.2, 0.30, 0.95, 0.9, 0.0056, 0.00, 0.0120, 2.3, 0.00, 0.0000,  0.000, 0.04},
    {"NACA 0015 (thick symmetrical).afl",      6.0, 0.15, 0.87,  0.0, 0.104, 1.53, 16.0, 1.6, 0.08, 1.05, 1.3, 0.0063, 0.00, 0.0128, 2.2, 0.00, 0.0000,  0.000, 0.04},
    {"NACA 2412 (popular).afl",                6.0, 0.12, 0.87, -2.1, 0.105, 1.67, 16.0, 1.6, 0.10, 1.10, 1.3, 0.0060, 0.20, 0.0114, 2.3, 0.00, 0.0000, -0.047, 0.05},
    {"NACA 2415 (thick wing root).afl",        6.0, 0.15, 0.87, -2.0, 0.103, 1.63, 16.0, 1.5, 0.06, 1.12, 1.4, 0.0064, 0.20, 0.0122, 2.2, 0.00, 0.0000, -0.045, 0.05},
    {"NACA 4412 (high lift).afl",              6.0, 0.12, 0.87, -4.0, 0.105, 1.67, 14.0, 1.5, 0.06, 1.20, 1.4, 0.0062, 0.40, 0.0145, 2.3, 0.00, 0.0000, -0.093, 0.04},
    {"NACA 4415 (thick high lift).afl",        6.0, 0.15, 0.87, -4.0, 0.103, 1.62, 14.0, 1.4, 0.05, 1.20, 1.4, 0.0066, 0.40, 0.0155, 2.2, 0.00, 0.0000, -0.090, 0.04},
    {"NACA 23012 (fast wing).afl",             6.0, 0.12, 0.87, -1.2, 0.106, 1.75, 17.0, 2.6, 0.45, 0.95, 0.8, 0.0060, 0.15, 0.0115, 2.4, 0.00, 0.0000, -0.012, 0.05},
    {"NACA 23015 (wing root).afl",             6.0, 0.15, 0.87, -1.1, 0.104, 1.70, 17.0, 2.0, 0.25, 1.00, 0.9, 0.0063, 0.15, 0.0125, 2.3, 0.00, 0.0000, -0.008, 0.05},
    {"NACA 23018 (thick wing root).afl",       6.0, 0.18, 0.87, -1.2, 0.102, 1.60, 16.0, 1.6, 0.08, 1.10, 1.3, 0.0067, 0.15, 0.0135, 2.2, 0.00, 0.0000, -0.006, 0.05},
    {"NACA 63-215 (laminar).afl",              6.0, 0.15, 0.89, -1.4, 0.108, 1.55, 15.0, 1.7, 0.10, 1.05, 1.2, 0.0045, 0.20, 0.0125, 2.0, 0.20, 0.0020, -0.035, 0.05},
    {"NACA 64-212 (laminar).afl",              6.0, 0.12, 0.89, -1.3, 0.110, 1.55, 15.0, 2.0, 0.20, 1.00, 1.0, 0.0043, 0.20, 0.0120, 2.0, 0.15, 0.0020, -0.028, 0.05},
    {"NACA 65-415 (laminar high lift).afl",    6.0, 0.15, 0.89, -2.6, 0.108, 1.60, 16.0, 1.7, 0.08, 1.15, 1.3, 0.0045, 0.40, 0.0130, 2.0, 0.20, 0.0022, -0.060, 0.04},
    {"FX 61-163 (glider).afl",                 1.5, 0.163, 0.87, -4.0, 0.105, 1.52, 15.0, 1.8, 0.08, 1.15, 1.3, 0.0062, 0.65, 0.0135, 2.2, 0.45, 0.0020, -0.100, 0.04},
    {"NACA 64A010 (high speed tail).afl",      6.0, 0.10, 0.90,  0.0, 0.110, 1.20, 12.0, 2.5, 0.30, 0.80, 0.8, 0.0040, 0.00, 0.0118, 2.1, 0.15, 0.0015,  0.000, 0.04},
    {"NASA LS(1)-0417 (GA wing).afl",          4.3, 0.17, 0.89, -4.0, 0.108, 1.95, 18.0, 1.6, 0.08, 1.75, 1.4, 0.0075, 0.40, 0.0140, 2.3, 0.00, 0.0000, -0.100, 0.04},
    {"Clark-Y (good propeller).afl",           3.0, 0.117, 0.87, -3.5, 0.100, 1.52, 16.0, 1.8, 0.07, 1.15, 1.3, 0.0068, 0.30, 0.0150, 2.2, 0.00, 0.0000, -0.085, 0.04},
    {"RAF 6 (propeller).afl",                  2.0, 0.10, 0.87, -3.8, 0.098, 1.38, 14.0, 1.8, 0.10, 1.00, 1.2, 0.0075, 0.30, 0.0160, 2.2, 0.00, 0.0000, -0.080, 0.04},
    {"NACA 16-509 (fast propeller).afl",       3.0, 0.09, 0.91, -4.4, 0.100, 1.25, 11.0, 1.8, 0.15, 0.95, 1.0, 0.0048, 0.50, 0.0140, 2.1, 0.15, 0.0010, -0.110, 0.04},
};
// clang-format on

// Fills the parameters of set [0][0] from a section's characteristics; false with the
// reason when they cannot make a sound curve.
bool derive(const section &s, airfoil_struct &a, std::string &why)
{
    const float clM = s.slope;
    const float clB = -s.slope * s.alpha_l0;
    const float almax = s.alpha_stall;
    if (!(almax > 10.0f && almax < 20.0f)) {
        why = "stall angle outside 10..20 degrees";
        return false;
    }
    if (clB + clM * almax <= s.cl_max) {
        why = "maximum lift not below the straight lift line at the stall";
        return false;
    }
    // The linear range ends where a bend of exponent `bend` meets the straight line
    // without a kink and flattens out at the maximum lift.
    float L = (s.bend * (s.cl_max - clB) - clM * almax) / (clM * (s.bend - 1.0f));
    if (L < 2.0f) L = 2.0f;
    if (L > almax - 1.0f) L = almax - 1.0f;
    const float F = clB + clM * L;
    const float Lpow = clM * (almax - L) / (s.cl_max - F);
    if (!(Lpow > 1.0f)) {
        why = "lift curve cannot bend over smoothly";
        return false;
    }
    const float Ldrop2 = s.cl_max - s.stall_drop - s.cl_20;
    if (Ldrop2 < 0.0f) {
        why = "lift at 20 degrees above the lift just past the stall";
        return false;
    }

    a.re_num[0][0] = s.re_mill;
    a.t_rat[0] = s.thick;
    a.mach_div[0] = s.korn - s.thick - s.cl_cd_min / 10.0f;  // Korn's estimate at the design lift
    a.clM[0][0] = clM;
    a.clB[0][0] = clB;
    a.almax[0][0] = almax;
    a.almin[0][0] = -almax;  // the model mirrors the curve about the lift at zero angle
    a.Llinrange = L;
    a.Lpow = Lpow;
    a.Lstall = s.cl_max;
    a.Ldrop1 = s.stall_drop;
    a.Lpowstl = s.post_pow;
    a.Ldrop2 = Ldrop2;
    // Outside the bucket the drag follows the turbulent polar; the bucket takes its
    // depth off around the design lift, ending sharply a little past its half-width. The
    // file's bucket keeps half its depth at half its width and the rest by the power's
    // root inside that: most of the depth to the table's half-width, none soon past it.
    a.Dmin = s.cd_min + s.bucket_depth;
    a.DminCL = s.cl_cd_min;
    a.Dal10 = s.cd_10;
    a.Dpow = s.drag_pow;
    a.Bloc = s.bucket_half > 0.0f ? s.cl_cd_min : 0.0f;
    a.Bwidth = 2.2f * s.bucket_half;
    a.Bdepth = s.bucket_depth;
    a.Bpower = 8.0f;
    // Moment: steady in the linear range, turning nose-down past the positive stall
    // and nose-up past the negative one.
    a.cmal2 = -almax;
    a.cmal3 = almax;
    a.cm1 = s.cm_ac + s.cm_stall;
    a.cm2 = s.cm_ac;
    a.cm3 = s.cm_ac;
    a.cm4 = s.cm_ac - s.cm_stall;
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_airfoils <airfoil folder>\n");
        return 2;
    }
    app_id = APP_WINGSMITH;
    static bool alerted = false;
    alert_test_hook = [](int, const char *const lines[4]) {
        std::fprintf(stderr, "make_airfoils: %s %s %s %s\n", lines[0], lines[1], lines[2], lines[3]);
        alerted = true;
    };

    // Like the airfoil editor: curve set [0][0] of part 0 of plane 0.
    airfoil_struct &afl = pln[0].afl[0];
    int failures = 0;
    for (const section &s : sections) {
        std::memset(&afl, 0, sizeof afl);
        std::string why;
        if (!derive(s, afl, why)) {
            std::fprintf(stderr, "make_airfoils: %s: %s\n", s.file, why.c_str());
            failures++;
            continue;
        }
        alerted = false;
        gen_cl_cd_cm(0, 0, 0, 0);
        const std::string path = std::string(argv[1]) + "/" + s.file;
        if (alerted || !IO_afl(1, 0, 0, 0, 0, path.c_str()) || alerted) {
            std::fprintf(stderr, "make_airfoils: %s was not written\n", s.file);
            failures++;
        }
    }
    return failures ? 1 : 0;
}
